// The editor window as it opens: its 55 children in stacking order with their
// keys, visibility and mouse flags, the switches and help state taken from
// the processor, the build label, and what paint draws.

#include "ComponentImage.h"
#include "EditorFixture.h"
#include "editor/HelpControlTable.h"

#include <VarnokBinaryData.h>

using editor_test::EditorFixture;

namespace
{
struct ChildRow
{
    juce::String key;
    bool visible; // with every parameter at its default and help mode off
    bool takesClicks;
};

std::vector<ChildRow> expectedChildren()
{
    std::vector<ChildRow> rows{
        {"Desync Low Shadow", true, true},     {"Desync Mid Shadow", true, true},
        {"Desync High Shadow", true, true},    {"Self Care Shadow", true, true},
        {"Help Button", true, true},           {"Buy Button", true, true},
        {"Self Care Slider", true, true},      {"Self Care Style", true, true},
        {"Qualty Enable", true, true},         {"Desync Low Slider", true, true},
        {"Desync Mid Slider", true, true},     {"Desync High Slider", true, true},
        {"DLTA Knob", true, true},             {"Short Knob", true, true},
        {"Qualty Knob", true, true},           {"Distortion Knob", true, true},
        {"Rate Knob", true, true},             {"Noise Knob", true, true},
        {"Decode Knob", true, true},           {"Glitch Maybe Button", true, true},
        {"Glitch Length Slider", false, true}, {"Glitch Prob Slider", false, true},
        {"Glitch Center Slider", false, true}, {"Glitch Width Slider", false, true},
        {"Sanity Screen", true, false},        {"Sanity Text", true, false},
        {"Qualty Readout", true, false},       {"Qualty Off Overlay", false, false},
        {"Quality Tooltip Ring", false, true}, {"Tank", true, false},
        {"Glitch Length Readout", false, true}, {"Glitch Prob Readout", false, true},
        {"Glitch Center Readout", false, true}, {"Glitch Width Readout", false, true},
        {"Build String", true, false},         {"Glitch Disable Overlay", true, true},
        {"Help Panel", false, false},
    };
    for (const auto& row : kHelpControlTable)
        rows.push_back({row.tooltipKey, false, false});
    return rows;
}

bool isRed(juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}
} // namespace

class EditorWindowTest : public EditorFixture
{
};

TEST_F(EditorWindowTest, ChildrenInStackingOrderWithKeysVisibilityAndMouseFlags)
{
    open();
    EXPECT_EQ(editor->getWidth(), 608);
    EXPECT_EQ(editor->getHeight(), 773);
    const auto rows = expectedChildren();
    ASSERT_EQ(rows.size(), 55u);
    ASSERT_EQ(editor->getNumChildComponents(), 55);
    for (int i = 0; i < 55; ++i)
    {
        auto* c = editor->getChildComponent(i);
        const auto& row = rows[size_t(i)];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(c->getComponentID(), row.key);
        EXPECT_EQ(c->isVisible(), row.visible);
        bool self = false, children = false;
        c->getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, row.takesClicks);
        EXPECT_EQ(c->getBounds(), editor->getLayout().placementOf(row.key.toStdString()).bounds);
    }
    EXPECT_EQ(child<TextureSlider>("Rate Knob").imageOffset, juce::Point<int>(0, 10));
    EXPECT_EQ(child<TextureSlider>("Decode Knob").imageOffset, juce::Point<int>(4, 0));
    EXPECT_EQ(child("Qualty Knob").getBounds(), juce::Rectangle<int>(94, 95, 93, 89));
    EXPECT_EQ(child("Help Panel").findChildWithID("Text Box")->getBounds(), juce::Rectangle<int>(10, 233, 373, 140));
    EXPECT_EQ(editor->getLayout().statusMessage, "");
}

TEST_F(EditorWindowTest, SlidersAreBoundWithTheirClickValuesAndShapes)
{
    open();
    struct Row
    {
        const char* key;
        const char* parameterId;
        double doubleClick;
        juce::Slider::SliderStyle style;
    };
    using S = juce::Slider;
    const Row rows[] = {
        {"Self Care Slider", "Self Care", 100, S::LinearVertical},
        {"Desync Low Slider", "desync phase low", 0, S::LinearVertical},
        {"Desync Mid Slider", "desync phase mid", 0, S::LinearVertical},
        {"Desync High Slider", "desync phase high", 0, S::LinearVertical},
        {"DLTA Knob", "DLTA", 15.26, S::RotaryVerticalDrag},
        {"Short Knob", "SHORT", 0, S::RotaryVerticalDrag},
        {"Qualty Knob", "Tape Quality", 75, S::RotaryVerticalDrag},
        {"Distortion Knob", "Tape Distortion", 4.53, S::RotaryVerticalDrag},
        {"Rate Knob", "Motor", 0.2, S::RotaryVerticalDrag},
        {"Noise Knob", "Noise", -38, S::RotaryVerticalDrag},
        {"Decode Knob", "Decode", 0, S::RotaryVerticalDrag},
        {"Glitch Length Slider", "Glitch Length", 185, S::LinearHorizontal},
        {"Glitch Prob Slider", "Glitch Reset Prob", 10, S::LinearHorizontal},
        {"Glitch Center Slider", "Glitch Center", 1200, S::LinearHorizontal},
        {"Glitch Width Slider", "Glitch Width", 3000, S::LinearHorizontal},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        auto& slider = child<TextureSlider>(row.key);
        juce::AudioParameterFloat* parameter = nullptr;
        for (auto* p : processor->getParameters())
            if (auto* f = dynamic_cast<juce::AudioParameterFloat*>(p); f != nullptr && f->paramID == row.parameterId)
                parameter = f;
        ASSERT_NE(parameter, nullptr);
        EXPECT_FLOAT_EQ(float(slider.getDoubleClickReturnValue()), float(row.doubleClick));
        EXPECT_EQ(slider.getSliderStyle(), row.style);
        EXPECT_EQ(slider.getMinimum(), double(parameter->range.start));
        EXPECT_EQ(slider.getMaximum(), double(parameter->range.end));
        EXPECT_NEAR(slider.getValue(), double(parameter->get()), 1e-4);
        EXPECT_EQ(slider.thumbWidth, row.style == S::LinearHorizontal ? 25 : slider.getFrameWidth());
        EXPECT_NE(dynamic_cast<LookAndFeel_Quillon*>(&slider.getLookAndFeel()), nullptr);
        if (std::string(row.key) != "Short Knob")
        {
            EXPECT_FLOAT_EQ(float(row.doubleClick), parameter->get());
        }
    }
    // The mid-point skews of the two band sliders.
    EXPECT_NEAR(child<TextureSlider>("Glitch Center Slider").getSkewFactor(), 0.29510, 1e-5);
    EXPECT_NEAR(child<TextureSlider>("Glitch Width Slider").getSkewFactor(), 0.49973, 1e-5);
    EXPECT_FLOAT_EQ(processor->shortAmount->get(), 1.0f);
}

TEST_F(EditorWindowTest, SwitchesAndHelpStartFromTheProcessor)
{
    struct Case
    {
        int glitch, style, quality;
        bool help;
    };
    for (const Case c : {Case{0, 0, 0, false}, Case{1, 1, 1, true}, Case{1, 0, 1, false}, Case{0, 1, 0, true}})
    {
        SCOPED_TRACE(testing::Message() << c.glitch << c.style << c.quality << c.help);
        setIndex(processor->glitchEnable, c.glitch);
        setIndex(processor->selfCareStyle, c.style);
        setIndex(processor->qualityEnable, c.quality);
        processor->helpVisible = c.help;
        open();
        const bool glitchOn = c.glitch == 1;
        EXPECT_EQ(child<juce::Button>("Glitch Maybe Button").getToggleState(), glitchOn);
        EXPECT_EQ(child<juce::Button>("Self Care Style").getToggleState(), c.style == 0);
        EXPECT_EQ(child<juce::Button>("Qualty Enable").getToggleState(), c.quality == 1);
        EXPECT_EQ(child<juce::Button>("Help Button").getToggleState(), c.help);
        for (const char* key : {"Glitch Length Slider", "Glitch Prob Slider", "Glitch Center Slider",
                                "Glitch Width Slider", "Glitch Length Readout", "Glitch Prob Readout",
                                "Glitch Center Readout", "Glitch Width Readout"})
            EXPECT_EQ(child(key).isVisible(), glitchOn) << key;
        EXPECT_EQ(child("Glitch Disable Overlay").isVisible(), !glitchOn);

        // Added hidden: the first tick shows what the state asks for.
        EXPECT_FALSE(child("Qualty Off Overlay").isVisible());
        EXPECT_FALSE(child("Help Panel").isVisible());
        tick();
        EXPECT_EQ(child("Qualty Off Overlay").isVisible(), c.quality == 1);
        EXPECT_EQ(child("Help Panel").isVisible(), c.help);
        EXPECT_EQ(processor->helpVisible, c.help); // the constructor wrote nothing back
    }
}

TEST_F(EditorWindowTest, BuildLabelNamesTheFormat)
{
    using P = juce::AudioProcessor;
    const std::pair<P::WrapperType, const char*> cases[] = {
        {P::wrapperType_VST, "v1.03.288 VST"},          {P::wrapperType_VST3, "v1.03.288 VST3"},
        {P::wrapperType_AudioUnit, "v1.03.288 AU"},     {P::wrapperType_AudioUnitv3, "v1.03.288 AU"},
        {P::wrapperType_AAX, "v1.03.288 AAX"},          {P::wrapperType_Standalone, "v1.03.288 "},
        {P::wrapperType_Undefined, "v1.03.288 "},       {P::wrapperType_LV2, "v1.03.288 "},
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(SpoolieAudioProcessorEditor::buildLabelText(type), text) << text;

    open();
    auto& label = child<juce::Label>("Build String");
    EXPECT_EQ(label.getName(), "Build String");
    EXPECT_EQ(label.getText(), SpoolieAudioProcessorEditor::buildLabelText(processor->wrapperType));
    EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::right));
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 10.0f);
    EXPECT_EQ(label.getFont().getTypefaceName(), "arial");
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
}

TEST_F(EditorWindowTest, PaintsTheBackgroundAndTheFailureMessageOnlyWhenThereIsOne)
{
    open();
    child("Sanity Text").setVisible(false); // its hidden characters are new glyphs on every paint
    const auto background = juce::ImageCache::getFromMemory(BinaryData::background_png, BinaryData::background_pngSize);
    auto picture = editor_test::paintComponent(*editor);
    // The top-left corner lies under no child: it is the background picture.
    EXPECT_LE(editor_test::maxPixelDifference(picture, {0, 0, 60, 30}, background), 1);

    editor->parseLayout("{ not a layout");
    EXPECT_EQ(editor->getLayout().statusMessage, "Failed to load file, reset");
    const auto failed = editor_test::paintComponent(*editor);
    int red = 0;
    const juce::Image::BitmapData pixels(failed, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x)
            if (isRed(pixels.getPixelColour(x, y)))
            {
                ++red;
                EXPECT_LT(x, 300);
                EXPECT_TRUE(y > 10 && y < 40) << y; // vertically centred in 50 pixels
            }
    EXPECT_GT(red, 20);
    editor_test::savePicture(picture, "editor_default");
    editor_test::savePicture(failed, "editor_layout_failed");
    // Everything outside the message's box is as before.
    EXPECT_EQ(editor_test::maxPixelDifference(failed, {0, 50, 608, 723}, picture, {0, 50}), 0);
    EXPECT_EQ(editor_test::maxPixelDifference(failed, {300, 0, 308, 50}, picture, {300, 0}), 0);

    editor->parseLayout(EditorLayout::defaultDocument());
    EXPECT_EQ(editor_test::maxPixelDifference(editor_test::paintComponent(*editor), {0, 0, 608, 773}, picture), 0);
}

TEST_F(EditorWindowTest, ClicksPassThroughDisplaysAndStopAtReadoutsAndOverlays)
{
    setIndex(processor->glitchEnable, 0);
    open();
    editor->setVisible(true); // only a shown component finds children at a point
    // Points inside each component's rectangle where nothing else lies.
    const std::pair<const char*, juce::Point<int>> passThrough[] = {
        {"Sanity Screen", {430, 100}}, {"Sanity Text", {380, 240}}, {"Qualty Readout", {170, 230}},
        {"Tank", {200, 500}},          {"Build String", {300, 757}},
    };
    for (const auto& [key, p] : passThrough)
    {
        ASSERT_TRUE(child(key).getBounds().contains(p)) << key;
        EXPECT_EQ(editor->getComponentAt(p), editor.get()) << key;
    }
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(450, 360)), &child("Glitch Disable Overlay"));
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(100, 415)), &child("Desync Low Shadow"));

    setIndex(processor->glitchEnable, 1);
    tick();
    EXPECT_EQ(editor->getComponentAt(juce::Point<int>(540, 325)), &child("Glitch Length Readout"));
}

TEST_F(EditorWindowTest, EveryOpenedEditorIsBuiltAfreshAndGoesWithoutLeaks)
{
    for (int i = 0; i < 5; ++i)
    {
        open();
        tick();
        ASSERT_EQ(processor->getActiveEditor(), editor.get());
        close();
        EXPECT_EQ(processor->getActiveEditor(), nullptr);
    }
}
