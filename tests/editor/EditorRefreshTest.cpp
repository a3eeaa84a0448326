// The 16 ms refresh tick: host automation of the three switches shows within
// one tick, the glitch readouts follow their sliders only while the glitch is
// on, and the displays take their values from the sliders.

#include "EditorFixture.h"
#include "RepaintCounter.h"
#include "editor/HelpControlTable.h"

using editor_test::EditorFixture;

class EditorRefreshTest : public EditorFixture
{
  protected:
    void SetUp() override { open(); }

    std::array<int, 4> readoutDigits(const char* key) { return child<GlitchNumber>(key).getDigits(); }
};

TEST_F(EditorRefreshTest, GlitchSwitchFollowsAutomationWithinOneTick)
{
    const char* const glitchControls[] = {"Glitch Length Slider",  "Glitch Prob Slider",    "Glitch Center Slider",
                                          "Glitch Width Slider",   "Glitch Length Readout", "Glitch Prob Readout",
                                          "Glitch Center Readout", "Glitch Width Readout"};
    auto& button = child<juce::Button>("Glitch Maybe Button");

    setIndex(processor->glitchEnable, 1);
    setValue(processor->glitchCenter, 1200.0f);
    child<TextureSlider>("Glitch Center Slider").timerCallback(); // the slider's own poll
    tick();
    EXPECT_TRUE(button.getToggleState());
    for (const char* key : glitchControls)
        EXPECT_TRUE(child(key).isVisible()) << key;
    EXPECT_FALSE(child("Glitch Disable Overlay").isVisible());
    const std::array<int, 4> hex1200{0x0, 0x4, 0xB, 0x0}; // 1200 = 0x04B0
    EXPECT_EQ(readoutDigits("Glitch Center Readout"), hex1200);

    // Off: hidden again, and the readouts keep their digits while the slider moves.
    setIndex(processor->glitchEnable, 0);
    setValue(processor->glitchCenter, 5000.0f);
    child<TextureSlider>("Glitch Center Slider").timerCallback();
    tick();
    EXPECT_FALSE(button.getToggleState());
    for (const char* key : glitchControls)
        EXPECT_FALSE(child(key).isVisible()) << key;
    EXPECT_TRUE(child("Glitch Disable Overlay").isVisible());
    EXPECT_EQ(readoutDigits("Glitch Center Readout"), hex1200);

    setIndex(processor->glitchEnable, 1);
    tick();
    const std::array<int, 4> hex5000{0x1, 0x3, 0x8, 0x8}; // 0x1388
    EXPECT_EQ(readoutDigits("Glitch Center Readout"), hex5000);
}

TEST_F(EditorRefreshTest, QualityAndSelfCareSwitchesFollowAutomation)
{
    auto& quality = child<juce::Button>("Qualty Enable");
    auto& style = child<juce::Button>("Self Care Style");
    struct Case
    {
        int qualityIndex, styleIndex;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}})
    {
        setIndex(processor->qualityEnable, c.qualityIndex);
        setIndex(processor->selfCareStyle, c.styleIndex);
        tick();
        EXPECT_EQ(quality.getToggleState(), c.qualityIndex == 1); // on means the filter is "Off"
        EXPECT_EQ(child("Qualty Off Overlay").isVisible(), c.qualityIndex == 1);
        EXPECT_EQ(style.getToggleState(), c.styleIndex == 0); // on means "Nap"
    }
}

TEST_F(EditorRefreshTest, DisplaysTakeLinearPositionsFromTheSliders)
{
    setValue(processor->selfCare, 25.0f);
    setValue(processor->tapeQuality, 100.0f);
    child<TextureSlider>("Self Care Slider").timerCallback();
    child<TextureSlider>("Qualty Knob").timerCallback();
    tick();
    EXPECT_FLOAT_EQ(child<SanityDisplay>("Sanity Screen").value, 0.25f);
    EXPECT_FLOAT_EQ(child<QualtyReadout>("Qualty Readout").value, 1.0f);

    // The slider, not the parameter: a value the slider holds that the
    // parameter does not yet have reaches the display within the tick.
    auto& selfCare = child<TextureSlider>("Self Care Slider");
    selfCare.setValue(50.0, juce::dontSendNotification);
    tick();
    EXPECT_FLOAT_EQ(child<SanityDisplay>("Sanity Screen").value, 0.5f);
    EXPECT_FLOAT_EQ(processor->selfCare->get(), 25.0f);

    // The glitch band sliders are skewed; their positions here are not.
    auto& width = child<TextureSlider>("Glitch Width Slider");
    EXPECT_NEAR(width.valueToProportionOfLength(5000.0), 0.5, 1e-3);
}

TEST_F(EditorRefreshTest, SwitchingHelpOffHidesPanelTooltipsAndRingWithinOneTick)
{
    auto& help = child<juce::Button>("Help Button");
    editor->menuItemChosen(6);
    ASSERT_TRUE(help.getToggleState());
    juce::Desktop::setMousePosition(child("Qualty Knob").getBounds().getCentre());
    tick();
    EXPECT_TRUE(child("Help Panel").isVisible());
    EXPECT_TRUE(child("Quality Tooltip Ring").isVisible());

    help.setToggleState(false, juce::dontSendNotification); // as a click would leave it
    tick();
    EXPECT_FALSE(child("Help Panel").isVisible());
    EXPECT_FALSE(child("Quality Tooltip Ring").isVisible());
    for (const auto& row : kHelpControlTable)
        EXPECT_FALSE(child(row.tooltipKey).isVisible()) << row.tooltipKey;
}

TEST_F(EditorRefreshTest, DisplaysRepaintOnlyWhenTheirSlidersMove)
{
    tick(); // takes the opening positions
    auto& readout = editor_test::RepaintCounter::attach(child("Qualty Readout"));
    auto& tank = editor_test::RepaintCounter::attach(child("Tank"));
    auto& glitch = editor_test::RepaintCounter::attach(child("Glitch Maybe Button"));
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(readout.count(), 0);
    EXPECT_EQ(tank.count(), 0);
    EXPECT_EQ(glitch.count(), 0); // a switch set to the state it has does nothing

    // Only the rate knob turns: the tank once in each tick that sees a new
    // position, the readout never.
    auto& rate = child<TextureSlider>("Rate Knob");
    for (const double value : {1.0, 2.0, 2.0, 3.0})
    {
        rate.setValue(value, juce::dontSendNotification);
        tick();
    }
    EXPECT_EQ(tank.count(), 3);
    EXPECT_EQ(readout.count(), 0);
}
