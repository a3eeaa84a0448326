#pragma once

#include "editor/ClockedTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The sanity screen: one frame of the 91-frame strip picked by the Self Care
// position, wobbling about two frames either side on a sine that freezes now
// and then; every 666 ticks of its 16 ms timer the 14-frame sigil takes over
// for about half a second. It repaints itself on every tick that changes
// its frame.
class SanityDisplay : public juce::Component, public ClockedTimer
{
  public:
    SanityDisplay();
    ~SanityDisplay() override;

    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    // Opaque at its frame size, 95x123, where paint covers it 1:1.
    void resized() override;

    // Normalised Self Care position, 0..1; written by the editor's refresh
    // timer on the message thread and read on this screen's next tick.
    float value = 0.0f;

  private:
    juce::Image sanityStrip;
    juce::Image sigilStrip;
    float sourceY = 0.0f;
    float angle = 0.0f;
    int hold = 0;
    std::uint32_t tick = 0;
    bool sigilShown = false;
    std::uint32_t frameCount = 91;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SanityDisplay)
};
