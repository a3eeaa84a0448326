// The help-mode tooltip box: a rounded dark box with an amber outline and
// the value centred in it, cut off (never ellipsised) when it is too wide,
// and transparent to the mouse.

#include "ComponentImage.h"
#include "InkMeasure.h"
#include "RepaintCounter.h"

#include "editor/ToolTip.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>

namespace
{
// The editor's main font: Print Char 21 from the embedded block, height 10.
juce::Font mainFont()
{
    juce::Font f(
        juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf, (size_t)BinaryData::PrintChar21_ttfSize));
    f.setHeight(10.0f);
    return f;
}

struct ToolTipBox
{
    ToolTip tip{mainFont()};

    explicit ToolTipBox(int width, int height = 24) { tip.setBounds(0, 0, width, height); }

    juce::Image paintWith(const juce::String& text)
    {
        tip.setText(text);
        return editor_test::paintComponent(tip);
    }

    // The ink that `text` adds to the empty box, inside the outline.
    editor_test::InkMask textInk(const juce::String& text)
    {
        const auto empty = paintWith({});
        const auto drawn = paintWith(text);
        return editor_test::inkMask(drawn, empty, tip.getLocalBounds().reduced(3));
    }
};

juce::String withSuffix(const char* value, const wchar_t* suffix)
{
    return juce::String(value) + juce::String(suffix);
}
} // namespace

TEST(ToolTip, LetsClicksThroughToTheControlBeneath)
{
    ToolTip tip(mainFont());
    bool self = true, children = true;
    tip.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    EXPECT_TRUE(tip.getText().isEmpty());
}

TEST(ToolTip, DrawsADarkRoundedBoxWithAnAmberOutline)
{
    ToolTipBox box(76);
    const auto image = box.paintWith({});
    const juce::Image::BitmapData d(image, juce::Image::BitmapData::readOnly);

    EXPECT_EQ(d.getPixelColour(38, 12).getARGB(), kToolTipBackgroundColour);
    EXPECT_EQ(d.getPixelColour(4, 4).getARGB(), kToolTipBackgroundColour);
    // Rounded corners leave the very corner pixel partly transparent.
    EXPECT_LT(d.getPixelColour(0, 0).getAlpha(), 255);
    EXPECT_EQ(d.getPixelColour(0, 12).getAlpha(), 255);

    // The 1.5-wide outline runs along x = 1 and y = 1 and their mirrors.
    for (auto p :
         {juce::Point<int>(1, 12), juce::Point<int>(74, 12), juce::Point<int>(38, 1), juce::Point<int>(38, 22)})
    {
        const auto c = d.getPixelColour(p.x, p.y);
        EXPECT_GT(c.getRed(), 0xb0) << p.toString();
        EXPECT_LT(c.getBlue(), 0x80) << p.toString();
    }

    // An empty text leaves the inside bare.
    for (int x = 3; x < 73; ++x)
        for (int y = 3; y < 21; ++y)
            ASSERT_EQ(d.getPixelColour(x, y).getARGB(), kToolTipBackgroundColour) << x << "," << y;
}

struct CentredCase
{
    juce::String text;
    int width;
};

TEST(ToolTip, CentresTheValueInTheBoxBothWays)
{
    const std::vector<CentredCase> cases{
        {"-38.0 dB", 76},
        {"1200 Hz", 70},
        {withSuffix("0.0", L"\u00b0"), 76},
        {withSuffix("4.5", L" \u00fc"), 76},
        {"DISABLED", 76},
        {"NICE", 70},
        {"0", 76},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ToolTipBox box(c.width);
        const auto ink = box.textInk(c.text).bounds();
        ASSERT_FALSE(ink.isEmpty());
        // Horizontally: ink is centred to within a pixel of side bearing.
        EXPECT_NEAR(ink.getX() + ink.getWidth() / 2.0, c.width / 2.0, 1.5);
        // Vertically: inside the text band (0, 3, w, h - 7) and about its middle.
        EXPECT_GE(ink.getY(), 3);
        EXPECT_LE(ink.getBottom(), 3 + 17);
        EXPECT_NEAR(ink.getY() + ink.getHeight() / 2.0, 3 + 17 / 2.0, 2.0);
    }
}

TEST(ToolTip, CutsOffATooWideValueWithoutAnEllipsis)
{
    ToolTipBox box(70);
    const juce::String text("12345678901234567890 Hz");
    const auto mask = box.textInk(text);
    const auto ink = mask.bounds();
    ASSERT_FALSE(ink.isEmpty());

    const auto runs = mask.columnRuns();
    // Some glyphs were dropped, the rest stay whole inside the outline...
    EXPECT_LT(runs.size(), (size_t)text.removeCharacters(" ").length());
    EXPECT_GE(ink.getX(), 3);
    EXPECT_LE(ink.getRight(), 67);
    // ...and the last of them is a digit, not the dots of an ellipsis.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_FALSE(editor_test::looksLikeDot(runs.back()));
    EXPECT_FALSE(editor_test::looksLikeDot(runs[runs.size() - 2]));
}

TEST(ToolTip, SetTextRepaintsTheWholeBoxEvenWhenUnchanged)
{
    ToolTip tip(mainFont());
    tip.setBounds(0, 0, 76, 24);
    tip.setVisible(true);
    auto& probe = editor_test::RepaintCounter::attach(tip);

    tip.setText("15.3");
    EXPECT_EQ(probe.wholeCount(), 1);
    tip.setText("15.3");
    EXPECT_EQ(probe.wholeCount(), 2);
    EXPECT_EQ(probe.count(), probe.wholeCount());
    EXPECT_EQ(tip.getText(), "15.3");
    tip.setCachedComponentImage(nullptr);
}

TEST(ToolTip, PicturesForALook)
{
    struct Shot
    {
        const char* name;
        juce::String text;
        int width;
    };
    const std::vector<Shot> shots{
        {"tooltip_noise", "-38.0 dB", 76},
        {"tooltip_delta", withSuffix("15.3", L" \u0394"), 76},
        {"tooltip_decode", withSuffix("0.0", L" \u2264"), 76},
        {"tooltip_center", "1200 Hz", 70},
        {"tooltip_disabled", "DISABLED", 76},
        {"tooltip_cut_off", "12345678901234567890 Hz", 70},
    };
    for (const auto& s : shots)
    {
        ToolTipBox box(s.width);
        EXPECT_TRUE(editor_test::savePicture(box.paintWith(s.text), s.name, 6)) << s.name;
    }
}
