#pragma once

// The 284x144 picture panel whose five sprites follow five controls: bats the
// mid desync, rainbow the wow delta, lightning the high desync, unicorn the
// wow rate, fire the low desync. Bats, lightning and fire also step their
// animation each time their value changes, so they move only while the
// control moves. A framing overlay covers the whole panel.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class Tank : public juce::Component
{
  public:
    // Message thread; decodes through the image cache, overlay first.
    Tank();

    // Normalised (0..1) control positions, in parameter order. Each value that
    // differs from the stored one (a NaN always differs) is stored and steps
    // its sprite's counter, where it has one; the panel then repaints once.
    // Nothing happens when all five are unchanged. Message thread; O(1).
    // A NaN draws its sprite as a 0 would.
    void setValues(float desyncLow, float desyncMid, float desyncHigh, float delta, float rate);

    // The sprites, inside a 2-pixel border that they leave free.
    void paint(juce::Graphics& g) override;
    // The overlay, over the whole panel.
    void paintOverChildren(juce::Graphics& g) override;

    static constexpr int numSprites = 5;
    static constexpr int numCounters = 3;

  private:
    // Sprite order: bats, rainbow, lightning, unicorn, fire.
    std::array<juce::Image, numSprites> sprites;
    juce::Image overlay;
    std::array<float, numSprites> values{};
    // Bats, lightning, fire; each 0..15.
    std::array<int, numCounters> counters{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Tank)
};
