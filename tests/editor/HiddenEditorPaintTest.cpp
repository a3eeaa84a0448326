// An editor whose window cannot be seen (its host's window unmapped, the way
// a host hides a plug-in window instead of closing it) stops its timers and
// lets no repaint out to its window: not the animated screens', not the
// polls', not the switches', even when they are run by hand. Those still
// mirror the parameters and store the display values; once the window is
// mapped again the editor repaints the whole of it, so it shows the present
// state at once, and its timers run again. The editor learns of the
// unmapping from the X server's events, which reach it through the message
// loop.

#include "EditorFixture.h"
#include "ParentXWindow.h"
#include "RepaintCounter.h"

#include <functional>

using namespace editor_test;

namespace
{
// Runs the message loop until `done` holds, or a generous deadline passes.
bool pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 20000u;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

class HiddenEditor : public EditorFixture
{
  protected:
    void SetUp() override
    {
        open();
        ASSERT_NE(host.id(), 0u);
        window.setBounds(editor->getLocalBounds());
        window.addAndMakeVisible(*editor);
        window.addToDesktop(0, host.nativeHandle());
        window.setVisible(true);
        ASSERT_NE(window.getPeer(), nullptr);
        // Mapped once the server says so.
        ASSERT_TRUE(pumpUntil([this] { return editor->isTimerRunning(); }));
        tick();
    }

    void TearDown() override
    {
        close();
        window.removeFromDesktop();
    }

    // Everything that repaints while the editor is open and idle, or while
    // the host changes parameters: the two animated screens, a knob's poll,
    // the readouts and the glitch switch fed by the refresh tick.
    void animateAndAutomate()
    {
        auto& sanity = child<SanityDisplay>("Sanity Screen");
        for (int i = 0; i < 20; ++i)
        {
            // A value that moves, so the screen's picture changes on every tick.
            sanity.value = i % 2 == 0 ? 0.1f : 0.9f;
            sanity.timerCallback();
            child<SanityText>("Sanity Text").timerCallback();
            tick();
        }
        setValue(processor->tapeQuality, 20.0f);
        child<TextureSlider>("Qualty Knob").timerCallback();
        setIndex(processor->glitchEnable, 1);
        setIndex(processor->qualityEnable, 1);
        tick();
    }

    ParentXWindow host{608, 773};
    juce::Component window; // the plug-in wrapper's window, inside the host's
};

TEST_F(HiddenEditor, PaintsNothingWhileItsWindowCannotBeSeen)
{
    host.setMapped(false);
    ASSERT_TRUE(pumpUntil([this] { return !editor->isTimerRunning(); })) << "still ticking";
    EXPECT_FALSE(child<SanityDisplay>("Sanity Screen").isTimerRunning());
    EXPECT_FALSE(child<SanityText>("Sanity Text").isTimerRunning());
    EXPECT_FALSE(child<TextureSlider>("Qualty Knob").isTimerRunning());
    auto& reaching = RepaintCounter::attach(window);
    animateAndAutomate();
    EXPECT_EQ(reaching.count(), 0);

    // The values went on being taken.
    EXPECT_FLOAT_EQ(child<QualtyReadout>("Qualty Readout").value, 0.2f);
    EXPECT_TRUE(child<juce::Button>("Glitch Maybe Button").getToggleState());
    EXPECT_TRUE(child("Glitch Length Slider").isVisible());
    EXPECT_TRUE(child("Qualty Off Overlay").isVisible());

    host.setMapped(true);
    ASSERT_TRUE(pumpUntil([this] { return editor->isTimerRunning(); })) << "not ticking again";
    // The timers start again last of all, after the whole window was repainted.
    EXPECT_GE(reaching.count(), 1);
    EXPECT_EQ(reaching.lastArea(), editor->getBounds());
    EXPECT_TRUE(child<SanityDisplay>("Sanity Screen").isTimerRunning());
    EXPECT_TRUE(child<TextureSlider>("Qualty Knob").isTimerRunning());

    // And from then on as before.
    const auto before = reaching.count();
    auto& sanity = child<SanityDisplay>("Sanity Screen");
    sanity.value = sanity.value < 0.5f ? 1.0f : 0.0f;
    sanity.timerCallback();
    EXPECT_EQ(reaching.count(), before + 1);
}

TEST_F(HiddenEditor, PaintsAsBeforeWhileItsWindowCanBeSeen)
{
    auto& reaching = RepaintCounter::attach(window);
    animateAndAutomate();
    EXPECT_GT(reaching.count(), 20); // the sanity screen on every one of 20 ticks, and more
}
} // namespace
