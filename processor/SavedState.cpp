// Saving and restoring the 18 parameter values as one VARNOK_XML element in
// JUCE's binary XML block. Runs on whatever thread the host picks; no locks,
// each value is read and written whole.
#include "processor/SpoolieAudioProcessor.h"
#include "processor/StateAttributes.h"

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
    // Rejects short blocks, a wrong marker, a length <= 0 and text that is not XML;
    // a length beyond the data parses only the bytes present.
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(kStateTag))
        return;

    for (const auto& row : kStateAttributes)
    {
        if (row.floatParameter != nullptr)
            *(this->*row.floatParameter) = static_cast<float>(xml->getDoubleAttribute(row.name, row.fallback));
        else
            *(this->*row.choiceParameter) = xml->getIntAttribute(row.name, static_cast<int>(row.fallback));
    }
}
