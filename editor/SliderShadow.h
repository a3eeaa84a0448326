#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture drawn behind a fader that slides with the fader's thumb: value 0
// puts it at the top of the component, 1 at the bottom. A picture taller than
// the component travels upwards from y = 0 as the value rises; nothing is
// clamped. Message thread only.
class SliderShadow : public juce::Component
{
  public:
    explicit SliderShadow(juce::Image image);
    ~SliderShadow() override = default;

    // Stores the position only; whoever calls it repaints.
    void setValue(float newValue) noexcept { value = newValue; }

    void paint(juce::Graphics& g) override;

  private:
    float value = 0.0f;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderShadow)
};
