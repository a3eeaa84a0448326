#pragma once

// JUCE's float and choice parameters with a stricter reading of host text:
// getValueForText answers NaN for text that holds none of the parameter's
// values, so that the format wrappers refuse it and change nothing. JUCE's
// own reading took any text as a value (garbage as the minimum, "off" as the
// first choice). What the host is shown for a value stays JUCE's.
#include <juce_audio_processors/juce_audio_processors.h>

class TextReadingFloatParameter : public juce::AudioParameterFloat
{
  public:
    using juce::AudioParameterFloat::AudioParameterFloat;

    // The number of the text, clamped and normalised by the parameter's
    // range; NaN when the text holds no number (ParameterText::readNumber).
    float getValueForText(const juce::String& text) const override;
};

class TextReadingChoiceParameter : public juce::AudioParameterChoice
{
  public:
    using juce::AudioParameterChoice::AudioParameterChoice;

    // The choice the text names, whatever its case and surrounding spaces;
    // NaN when it names none.
    float getValueForText(const juce::String& text) const override;
};
