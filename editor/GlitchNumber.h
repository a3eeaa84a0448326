#pragma once

// A number shown as four hexadecimal digits cut from four digit film strips,
// one strip per character place, each shaded for the background under it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class GlitchNumber : public juce::Component
{
  public:
    // index 0..3 picks the readout's row of kGlitchDigitImages: length,
    // probability, centre, width. Message thread; decodes through the image
    // cache, so a reopened editor reuses the strips.
    explicit GlitchNumber(int index);

    // Takes a value in parameter units and repaints only when it differs from
    // the last one (a NaN always differs). The shown text is the four leading
    // characters of the truncated value's low 32 bits in hexadecimal, padded
    // to four, so 0..65535 show whole and -1 shows FFFF. Message thread;
    // an unchanged value costs one comparison.
    void setValue(float value);

    // The digit in each character place, index 0 the leftmost.
    const std::array<int, 4>& getDigits() const noexcept { return digits; }

    void paint(juce::Graphics& g) override;

  private:
    float lastValue = 0.0f;
    std::array<int, 4> digits{};
    // Strip 0 draws the rightmost place, strip 3 the leftmost.
    std::array<juce::Image, 4> digitStrips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlitchNumber)
};
