// Clicks that act: the switches as host gestures, the help button, and the
// context menu's requests and help item.

#include "ComponentImage.h"
#include "EditorFixture.h"

using editor_test::EditorFixture;

namespace
{
// What the host hears of one parameter.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    std::vector<juce::String> events;
    void parameterValueChanged(int, float value) override { events.push_back("value " + juce::String(value)); }
    void parameterGestureChanged(int, bool starting) override { events.push_back(starting ? "begin" : "end"); }
};

// Runs the message loop until `done` or the time is up (no timing is
// asserted: the generous deadline only bounds a failing test).
void runMessagesUntil(const std::function<bool()>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000u;
    while (!done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}
} // namespace

class EditorMenuAndButtonsTest : public EditorFixture
{
  protected:
    void SetUp() override
    {
        open();
        // The message loop runs for the clicks; the refresh tick would mirror
        // the parameters into the switches under the test's feet.
        editor->stopTimer();
    }

    // A click as the framework delivers it: the toggle flips, then the listener hears.
    void click(const char* key)
    {
        auto& button = child<juce::Button>(key);
        bool clicked = false;
        button.onClick = [&] { clicked = true; };
        button.triggerClick();
        runMessagesUntil([&] { return clicked; });
        button.onClick = nullptr;
        ASSERT_TRUE(clicked);
    }
};

TEST_F(EditorMenuAndButtonsTest, SwitchClicksAreHostGestures)
{
    struct Case
    {
        const char* button;
        juce::AudioParameterChoice* SpoolieAudioProcessor::*parameter;
        int indexBefore;
        bool toggleBefore;
        int indexAfter;
        bool valueChanges;
    };
    const Case cases[] = {
        // From off to on: "Maybe", "Nap", "Off".
        {"Glitch Maybe Button", &SpoolieAudioProcessor::glitchEnable, 0, false, 1, true},
        {"Self Care Style", &SpoolieAudioProcessor::selfCareStyle, 1, false, 0, true},
        {"Qualty Enable", &SpoolieAudioProcessor::qualityEnable, 0, false, 1, true},
        // From on to off.
        {"Glitch Maybe Button", &SpoolieAudioProcessor::glitchEnable, 1, true, 0, true},
        {"Self Care Style", &SpoolieAudioProcessor::selfCareStyle, 0, true, 1, true},
        // The parameter already holds what the click asks for (automation not
        // yet mirrored): begin and end all the same, no value.
        {"Qualty Enable", &SpoolieAudioProcessor::qualityEnable, 1, false, 1, false},
        {"Glitch Maybe Button", &SpoolieAudioProcessor::glitchEnable, 0, true, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.button << " from " << c.indexBefore);
        auto* parameter = processor.get()->*(c.parameter);
        setIndex(parameter, c.indexBefore);
        child<juce::Button>(c.button).setToggleState(c.toggleBefore, juce::dontSendNotification);
        GestureLog log;
        parameter->addListener(&log);
        click(c.button);
        parameter->removeListener(&log);
        EXPECT_EQ(parameter->getIndex(), c.indexAfter);
        std::vector<juce::String> expected{"begin"};
        if (c.valueChanges)
            expected.push_back("value " + juce::String(parameter->convertTo0to1(float(c.indexAfter))));
        expected.push_back("end");
        EXPECT_EQ(log.events, expected);
    }
}

TEST_F(EditorMenuAndButtonsTest, HelpButtonAndMenuItemToggleHelpMode)
{
    auto& help = child<juce::Button>("Help Button");
    click("Help Button");
    EXPECT_TRUE(help.getToggleState());
    EXPECT_TRUE(processor->helpVisible);
    EXPECT_TRUE(child("Help Panel").isVisible()); // at once, not at the next tick

    editor->menuItemChosen(6);
    EXPECT_FALSE(help.getToggleState());
    EXPECT_FALSE(processor->helpVisible);
    EXPECT_FALSE(child("Help Panel").isVisible());

    editor->menuItemChosen(6);
    EXPECT_TRUE(help.getToggleState());
    EXPECT_TRUE(processor->helpVisible);
    EXPECT_TRUE(child("Help Panel").isVisible());

    // The next editor starts in help mode.
    open();
    EXPECT_TRUE(child<juce::Button>("Help Button").getToggleState());
}

TEST_F(EditorMenuAndButtonsTest, ResetChosenTwiceBeforeABlockResetsOnce)
{
    processor->setRateAndBufferSizeDetails(48000.0, 64);
    processor->prepareToPlay(48000.0, 64);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;

    setValue(processor->noise, -10.0f);
    editor->menuItemChosen(1);
    editor->menuItemChosen(1);
    EXPECT_TRUE(processor->resetRequested.load());
    buffer.clear();
    processor->processBlock(buffer, midi);
    EXPECT_FALSE(processor->resetRequested.load());
    EXPECT_FLOAT_EQ(processor->noise->get(), -38.0f);

    setValue(processor->noise, -10.0f);
    buffer.clear();
    processor->processBlock(buffer, midi);
    EXPECT_FLOAT_EQ(processor->noise->get(), -10.0f);

    editor->menuItemChosen(2);
    EXPECT_TRUE(processor->randomiseRequested.load());
    processor->processBlock(buffer, midi);
    EXPECT_FALSE(processor->randomiseRequested.load());
}

TEST_F(EditorMenuAndButtonsTest, DismissedOrGreyedChoicesChangeNothing)
{
    for (int id : {0, 3, 4, 5, 7, 8, 13, -1})
    {
        editor->menuItemChosen(id);
        EXPECT_FALSE(processor->resetRequested.load()) << id;
        EXPECT_FALSE(processor->randomiseRequested.load()) << id;
        EXPECT_FALSE(processor->helpVisible) << id;
    }
}

TEST_F(EditorMenuAndButtonsTest, OnlyARightClickOpensTheMenu)
{
    editor->setVisible(true);
    // While the menu runs its modal loop, a timer looks for it and dismisses it.
    struct Dismisser : juce::Timer
    {
        bool sawMenu = false;
        void timerCallback() override
        {
            if (juce::PopupMenu::dismissAllActiveMenus())
            {
                sawMenu = true;
                stopTimer();
            }
        }
    };
    const auto press = [&](juce::ModifierKeys mods)
    {
        Dismisser dismisser;
        dismisser.startTimer(20);
        editor->mouseDown(editor_test::mouseEvent(*editor, {20.0f, 600.0f}, mods));
        dismisser.stopTimer();
        return dismisser.sawMenu;
    };
    EXPECT_FALSE(press(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE(press(juce::ModifierKeys(juce::ModifierKeys::middleButtonModifier)));
    EXPECT_TRUE(press(juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE(processor->resetRequested.load());
    EXPECT_FALSE(processor->helpVisible);
}
