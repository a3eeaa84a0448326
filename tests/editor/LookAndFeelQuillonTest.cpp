// The look-and-feel draws each TextureSlider as exactly one picture from its
// strip: the value's frame for knobs and glitch sliders, the thumb at its
// offset for faders.

#include "BoundSlider.h"
#include "ComponentImage.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>

using namespace editor_test;

namespace
{
struct DrawCase
{
    const char* key;
    float value;
    int frame;                 // the strip's frame that must show
    juce::Point<int> at;       // where, in the component
    juce::Rectangle<int> size; // the component's size; empty: the layout's
};

class DrawsItsFrame : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(DrawsItsFrame, AndNothingElse)
{
    const auto& c = GetParam();
    BoundSlider bound(c.key);
    if (!c.size.isEmpty())
        bound.slider->setBounds(c.size);
    bound.follow(c.value);

    const auto strip = sliderImage(bound.setup);
    const int frameHeight = strip.getHeight() / bound.setup.frames;
    const auto expected = stripFrame(strip, c.frame, frameHeight);
    const auto painted = paintComponent(*bound.slider);
    const auto area = expected.getBounds().withPosition(c.at);

    EXPECT_EQ(maxPixelDifference(painted, area, expected), 0) << c.key << " at " << c.value;
    // Nothing outside the picture: clear the picture's area and check the rest.
    auto rest = painted.createCopy();
    rest.clear(area);
    EXPECT_TRUE(isFullyTransparent(rest, rest.getBounds())) << c.key << " at " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, DrawsItsFrame,
    ::testing::Values(
        // a knob grown to its hit area keeps its frame at the image offset (0, 10)
        DrawCase{"DLTA Knob", 0.0f, 0, {0, 10}, {}}, DrawCase{"DLTA Knob", 48.88f, 89, {0, 10}, {}},
        DrawCase{"DLTA Knob", 15.26f, 28, {0, 10}, {}},
        // hit area wider than the frame, offset (0, 0): the frame at the top-left corner
        DrawCase{"Qualty Knob", 75.0f, 67, {0, 0}, {}}, DrawCase{"Qualty Knob", 100.0f, 89, {0, 0}, {}},
        // a knob whose hit area equals its bounds
        DrawCase{"Noise Knob", -90.0f, 0, {0, 0}, {0, 0, 37, 37}}, DrawCase{"Decode Knob", 100.0f, 89, {4, 0}, {}},
        // faders: the thumb's bottom edge on the bottom at the minimum, its top edge on the top at the maximum
        DrawCase{"Self Care Slider", 0.0f, 0, {0, 93}, {}}, DrawCase{"Self Care Slider", 100.0f, 0, {0, 0}, {}},
        DrawCase{"Self Care Slider", 50.0f, 0, {0, 46}, {}}, DrawCase{"Desync Low Slider", 0.0f, 0, {0, 88}, {}},
        DrawCase{"Desync High Slider", 180.0f, 0, {0, 0}, {}},
        // glitch sliders: one whole frame per value, frame 0 at the minimum and 96 at the maximum
        DrawCase{"Glitch Length Slider", 10.0f, 0, {0, 0}, {}},
        DrawCase{"Glitch Length Slider", 300.0f, 96, {0, 0}, {}},
        DrawCase{"Glitch Center Slider", 1000.0f, 48, {0, 0}, {}},
        DrawCase{"Glitch Width Slider", 20000.0f, 96, {0, 0}, {}}));

TEST(LookAndFeelQuillon, GlitchFrameIsScaledToTheComponent)
{
    BoundSlider bound("Glitch Prob Slider");
    bound.slider->setBounds(0, 0, 244, 32);
    const auto painted = paintComponent(*bound.slider);
    // The strips are opaque, so a frame that fills the component leaves no clear
    // pixel; only the last column and row are blended with the edge by the resampling.
    const juce::Image::BitmapData d(painted, juce::Image::BitmapData::readOnly);
    int notOpaque = 0;
    int clear = 0;
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
        {
            const auto alpha = d.getPixelColour(x, y).getAlpha();
            clear += alpha == 0 ? 1 : 0;
            const bool edge = x == painted.getWidth() - 1 || y == painted.getHeight() - 1;
            notOpaque += !edge && alpha < 255 ? 1 : 0;
        }
    EXPECT_EQ(clear, 0);
    EXPECT_EQ(notOpaque, 0);
}

TEST(LookAndFeelQuillon, DrawsNothingForOtherSliders)
{
    LookAndFeel_Quillon lookAndFeel;
    for (auto style : {juce::Slider::LinearHorizontal, juce::Slider::LinearVertical, juce::Slider::RotaryVerticalDrag})
    {
        juce::Slider plain(style, juce::Slider::NoTextBox);
        plain.setLookAndFeel(&lookAndFeel);
        plain.setBounds(0, 0, 60, 60);
        plain.setValue(5.0);
        const auto painted = paintComponent(plain);
        EXPECT_TRUE(isFullyTransparent(painted, painted.getBounds())) << int(style);
        plain.setLookAndFeel(nullptr);
    }
}

TEST(LookAndFeelQuillon, NullStripDrawsNothing)
{
    LookAndFeel_Quillon lookAndFeel;
    SpoolieAudioProcessor processor;
    for (auto style : {juce::Slider::LinearHorizontal, juce::Slider::LinearVertical, juce::Slider::RotaryVerticalDrag})
    {
        TextureSlider slider(processor.decode, 0.0f, 0.01f, style);
        slider.setFilmstrip(juce::Image(), 91);
        slider.setLookAndFeel(&lookAndFeel);
        slider.setBounds(0, 0, 40, 40);
        const auto painted = paintComponent(slider);
        EXPECT_TRUE(isFullyTransparent(painted, painted.getBounds())) << int(style);
        slider.setLookAndFeel(nullptr);
    }
}

TEST(LookAndFeelQuillon, NoThumbIndentSoTheTrackIsTheWholeComponent)
{
    LookAndFeel_Quillon lookAndFeel;
    juce::Slider plain;
    EXPECT_EQ(lookAndFeel.getSliderThumbRadius(plain), 0);
    plain.setSliderStyle(juce::Slider::LinearVertical);
    plain.setTextBoxStyle(juce::Slider::NoTextBox, false, 90, 0);
    plain.setBounds(0, 0, 77, 115);
    EXPECT_EQ(lookAndFeel.getSliderLayout(plain).sliderBounds, juce::Rectangle<int>(0, 0, 77, 115));
}

TEST(LookAndFeelQuillon, EveryFontGetsTheEmbeddedTypeface)
{
    LookAndFeel_Quillon lookAndFeel;
    const auto embedded =
        juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf, size_t(BinaryData::PrintChar21_ttfSize));
    ASSERT_NE(embedded, nullptr);
    for (const auto& font :
         {juce::Font(10.0f), juce::Font("arial", 24.0f, juce::Font::bold), juce::Font("Hack", 8.0f, 0)})
    {
        const auto typeface = lookAndFeel.getTypefaceForFont(font);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), embedded->getName());
    }
    EXPECT_NE(lookAndFeel.getTypefaceForFont(juce::Font()).get(), lookAndFeel.getTypefaceForFont(juce::Font()).get());
}
} // namespace
