/*
 * Turns host text into a normalised value: numbers through ParameterText::readNumber and the
 * parameter's range, choice names against each choice in turn, and NaN for text that matches
 * nothing.
 */
#include "processor/TextReadingParameters.h"

#include "processor/ParameterText.h"

#include <limits>
#include <string_view>

namespace
{
// Passes the text's UTF-8 bytes with their count, so ParameterText reads exactly those bytes.
std::string_view utf8(const juce::String& text)
{
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}
} // namespace

float TextReadingFloatParameter::getValueForText(const juce::String& text) const
{
    const auto number = ParameterText::readNumber(utf8(text));
    if (!number)
        return std::numeric_limits<float>::quiet_NaN();
    return convertTo0to1(static_cast<float>(*number));
}

float TextReadingChoiceParameter::getValueForText(const juce::String& text) const
{
    // The first choice the text names wins.
    for (int i = 0; i < choices.size(); ++i)
        if (ParameterText::namesChoice(utf8(text), utf8(choices[i])))
            return convertTo0to1(static_cast<float>(i));
    return std::numeric_limits<float>::quiet_NaN();
}
