#pragma once

// The "Qualty Knob" position shown as one frame of a 364-frame strip.

#include <juce_gui_basics/juce_gui_basics.h>

class QualtyReadout : public juce::Component
{
  public:
    // Message thread; decodes through the image cache.
    QualtyReadout();

    // Stores a knob position (0..1) and repaints, only when it differs from
    // `value` (a NaN always differs). Message thread; one comparison when
    // unchanged.
    void setValue(float newValue);

    void paint(juce::Graphics& g) override;

    // Knob position normalised to 0..1; the editor's refresh timer writes it.
    // Values outside 0..1 fall outside the strip and show nothing; NaN shows
    // frame 0.
    float value = 0.0f;

  private:
    juce::Image strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QualtyReadout)
};
