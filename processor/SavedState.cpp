// Saving and restoring the 18 parameter values as one VARNOK_XML element in
// JUCE's binary XML block. Runs on whatever thread the host picks; no locks,
// each value is read and written whole.
#include "processor/SpoolieAudioProcessor.h"
#include "processor/StateAttributes.h"
#include "processor/StateDocument.h"

#include <cmath>

namespace
{
// A real attribute as the parameter receives it. Text that is not a number
// reads as 0, and so does a number that is not finite ("nan", "inf"), so a
// damaged project can never put one into a parameter. The value is clamped to
// the range before it is narrowed, so a huge double never becomes an infinite
// float; within the range this is the plain narrowing.
// An exponent of more than nine significant digits: JUCE's number reading
// would overflow an int on it, and its value is infinite or 0 either way.
bool hasOverlongExponent(const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != 'e' && *p != 'E')
            continue;
        auto digit = p + 1;
        if (*digit == '+' || *digit == '-')
            ++digit;
        while (*digit == '0')
            ++digit;
        int significant = 0;
        for (; juce::CharacterFunctions::isDigit(*digit); ++digit)
            ++significant;
        if (significant > 9)
            return true;
    }
    return false;
}

float realAttribute(const juce::XmlElement& xml, const StateAttribute& row, const juce::AudioParameterFloat& parameter)
{
    double value = 0.0;
    if (!hasOverlongExponent(xml.getStringAttribute(row.name)))
        value = xml.getDoubleAttribute(row.name, row.fallback);
    if (!std::isfinite(value))
        value = 0.0;
    const auto& range = parameter.range;
    return static_cast<float>(juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end), value));
}
} // namespace

void SpoolieAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::XmlElement xml(kStateTag);
    for (const auto& row : kStateAttributes)
    {
        if (row.floatParameter != nullptr)
            xml.setAttribute(row.name, static_cast<double>((this->*row.floatParameter)->get()));
        else
            xml.setAttribute(row.name, (this->*row.choiceParameter)->getIndex());
    }
    copyXmlToBinary(xml, destData);
}

void SpoolieAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    restoreState(data, sizeInBytes);
}

bool SpoolieAudioProcessor::restoreState(const void* data, int sizeInBytes)
{
    // Rejects short blocks, a wrong marker, a length <= 0, text that is not XML
    // and documents nested too deep; a length beyond the data parses only the
    // bytes present.
    const auto xml = parseStateDocument(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(kStateTag))
        return false;

    for (const auto& row : kStateAttributes)
    {
        if (row.floatParameter != nullptr)
        {
            auto& parameter = *(this->*row.floatParameter);
            parameter = realAttribute(*xml, row, parameter);
        }
        else
            *(this->*row.choiceParameter) = xml->getIntAttribute(row.name, static_cast<int>(row.fallback));
    }
    return true;
}
