// An editor whose window cannot be seen (its host's window unmapped, the way
// a host hides a plug-in window instead of closing it) lets no repaint out to
// its window: not the animated screens', not the polls', not the switches'.
// The refresh tick still mirrors the parameters and stores the display
// values, and the first tick that finds the window viewable again repaints
// the whole editor, so it shows the present state at once.

#include "EditorFixture.h"
#include "ParentXWindow.h"
#include "RepaintCounter.h"

using namespace editor_test;

namespace
{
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
        for (int i = 0; i < 20; ++i)
        {
            child<SanityDisplay>("Sanity Screen").timerCallback();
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
    tick(); // the editor looks at its window once a tick
    auto& reaching = RepaintCounter::attach(window);
    animateAndAutomate();
    EXPECT_EQ(reaching.count(), 0);

    // The values went on being taken.
    EXPECT_FLOAT_EQ(child<QualtyReadout>("Qualty Readout").value, 0.2f);
    EXPECT_TRUE(child<juce::Button>("Glitch Maybe Button").getToggleState());
    EXPECT_TRUE(child("Glitch Length Slider").isVisible());
    EXPECT_TRUE(child("Qualty Off Overlay").isVisible());

    host.setMapped(true);
    tick();
    EXPECT_EQ(reaching.count(), 1);
    EXPECT_EQ(reaching.lastArea(), editor->getBounds());

    // And from then on as before.
    child<SanityDisplay>("Sanity Screen").timerCallback();
    EXPECT_EQ(reaching.count(), 2);
}

TEST_F(HiddenEditor, PaintsAsBeforeWhileItsWindowCanBeSeen)
{
    auto& reaching = RepaintCounter::attach(window);
    animateAndAutomate();
    EXPECT_GT(reaching.count(), 40); // both screens on every one of 20 ticks, and more
}
} // namespace
