// Help mode in the open editor: the control under the mouse gets its tooltip
// (the ring for the quality knob) and its page; glitch rows stay silent while
// the glitch is off; a held mouse button keeps the row.

#include "EditorFixture.h"
#include "editor/HelpControlTable.h"

using editor_test::EditorFixture;

class EditorHelpModeTest : public EditorFixture
{
  protected:
    // Help mode is switched on through the processor before open(), so the editor starts in it.
    void SetUp() override
    {
        processor->helpVisible = true;
        open();
    }

    void TearDown() override
    {
        // Some tests fake a held button by writing the global modifier state; it is cleared here
        // so it cannot leak into later tests.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        EditorFixture::TearDown();
    }

    // The editor lies at the desktop's origin, so its points are screen points.
    void hover(juce::Point<int> p)
    {
        juce::Desktop::setMousePosition(p);
        // Hover results are read back only after a refresh tick.
        tick();
    }

    void hoverOver(const char* controlKey)
    {
        // Aims at the centre of the control's hover area in the live layout, so the test follows
        // whatever rectangles the editor holds.
        hover(editor->getLayout().componentHoverAreas.at(controlKey).getCentre());
    }

    std::vector<juce::String> shownTips()
    {
        std::vector<juce::String> shown;
        // Visible tooltip children in table order, then the ring, which is checked separately; the
        // tests expect one entry or none.
        for (const auto& row : kHelpControlTable)
            if (child(row.tooltipKey).isVisible())
                shown.push_back(row.tooltipKey);
        if (child("Quality Tooltip Ring").isVisible())
            shown.push_back("Quality Tooltip Ring");
        return shown;
    }

    HelpPanel& panel() { return child<HelpPanel>("Help Panel"); }
    // Indexes the help table unchecked, so row must be a valid table index.
    ToolTip& tip(int row) { return child<ToolTip>(kHelpControlTable[size_t(row)].tooltipKey); }
};

TEST_F(EditorHelpModeTest, HoveredControlShowsItsTooltipAndPage)
{
    setValue(processor->noise, -38.0f);
    setValue(processor->desyncDelta, 15.26f);
    setValue(processor->decode, 0.0f);
    setValue(processor->desyncPhaseLow, 0.0f);
    setIndex(processor->glitchEnable, 1);
    setIndex(processor->qualityEnable, 1);
    setIndex(processor->selfCareStyle, 1);
    // open() closes the editor from SetUp and builds a new one with these values already set.
    open();
    struct Case
    {
        const char* control;
        int row;
        const char* textUtf8;
    };
    // Non-ASCII expected texts are written as UTF-8 byte escapes and read with fromUTF8. Values
    // show with one decimal, so 15.26 is expected as 15.3.
    const Case cases[] = {
        {"Noise Knob", 4, "-38.0 dB"},           {"DLTA Knob", 9, "15.3 \xCE\x94"},
        {"Decode Knob", 15, "0.0 \xE2\x89\xA4"}, {"Desync Low Slider", 5, "0.0\xC2\xB0"},
        {"Glitch Center Slider", 13, "1200 Hz"}, {"Qualty Enable", 1, "DISABLED"},
        {"Self Care Style", 17, "DIE"},          {"Glitch Maybe Button", 10, "NICE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.control);
        hoverOver(c.control);
        EXPECT_EQ(editor->getHoveredRow(), c.row);
        EXPECT_EQ(tip(c.row).getText(), juce::String::fromUTF8(c.textUtf8));
        // Exactly one tooltip, the hovered row's, may be visible.
        EXPECT_EQ(shownTips(), std::vector<juce::String>{kHelpControlTable[size_t(c.row)].tooltipKey});
        EXPECT_EQ(panel().getRow(), c.row);
        EXPECT_TRUE(panel().isVisible());
    }
}

TEST_F(EditorHelpModeTest, QualityKnobShowsTheRingInPlaceOfItsTooltip)
{
    setValue(processor->tapeQuality, 75.0f);
    hoverOver("Qualty Knob");
    EXPECT_EQ(editor->getHoveredRow(), 0);
    EXPECT_EQ(shownTips(), std::vector<juce::String>{"Quality Tooltip Ring"});
    EXPECT_EQ(tip(0).getText(), "75.0%"); // kept up to date all the same
    EXPECT_EQ(panel().getRow(), 0);
}

TEST_F(EditorHelpModeTest, GlitchRowsAreSilentWhileTheGlitchIsOff)
{
    setIndex(processor->glitchEnable, 0);
    for (const char* control :
         {"Glitch Length Slider", "Glitch Prob Slider", "Glitch Center Slider", "Glitch Width Slider"})
    {
        SCOPED_TRACE(control);
        // Hovering the noise knob first makes each glitch control a change of row, rather than the
        // row already shown.
        hoverOver("Noise Knob");
        hoverOver(control);
        // The glitch row is still reported as hovered; only its tip and page are held back.
        EXPECT_GE(editor->getHoveredRow(), 11);
        EXPECT_TRUE(shownTips().empty());
        EXPECT_EQ(panel().getRow(), kHelpDefaultRow);
    }
    setIndex(processor->glitchEnable, 1);
    // With the mouse still on the last glitch control, one tick is enough for its tip and page to
    // appear.
    tick();
    EXPECT_EQ(shownTips().size(), 1u);
    EXPECT_NE(panel().getRow(), kHelpDefaultRow);
}

TEST_F(EditorHelpModeTest, NothingUnderTheMouseShowsTheDefaultPage)
{
    hoverOver("Noise Knob");
    const auto noise = editor->getLayout().componentHoverAreas.at("Noise Knob");
    // With the default noise hover area of 213, 182, 127, 57, this point is (340, 183), one past
    // its last column.
    hover({noise.getRight(), noise.getY() + 1}); // the right edge lies outside
    EXPECT_EQ(editor->getHoveredRow(), -1);
    EXPECT_TRUE(shownTips().empty());
    EXPECT_EQ(panel().getRow(), kHelpDefaultRow);
    hover({noise.getX(), noise.getY()}); // the top-left corner inside
    EXPECT_EQ(editor->getHoveredRow(), 4);
}

TEST_F(EditorHelpModeTest, HeldButtonKeepsTheRowWhileTheMouseWanders)
{
    hoverOver("Noise Knob");
    // Stands in for a held left button without sending any mouse event.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    setValue(processor->noise, -20.0f);
    // The knob's own refresh is run directly, so its value is current before the editor's tick
    // fills the tip.
    child<TextureSlider>("Noise Knob").timerCallback();
    // (590, 760) lies inside the Help Button's default bounds, 557 to 605 by 722 to 770, yet the
    // noise row stays.
    hover({590, 760});
    EXPECT_EQ(editor->getHoveredRow(), 4);
    EXPECT_EQ(tip(4).getText(), "-20.0 dB");
    EXPECT_EQ(panel().getRow(), 4);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    tick();
    EXPECT_EQ(editor->getHoveredRow(), -1);
}
