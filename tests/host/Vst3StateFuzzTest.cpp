// The component state a DAW keeps in its project, damaged a few thousand
// ways and handed back through JUCE's VST3 hosting to the real wrapper: no
// crash, every parameter finite and within its range, audio finite, and a
// state whose framing does not add up changes nothing at all.
#include "../StateMutants.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
class Vst3StateFuzz : public HostedDeliverableTest<HostedVst3>
{
};

// The host's state with the component's chunk replaced.
juce::MemoryBlock hostStateWithChunk(const juce::XmlElement& hostXml, const juce::MemoryBlock& chunk)
{
    auto xml = hostXml;
    if (auto* component = xml.getChildByName("IComponent"))
    {
        component->deleteAllTextElements();
        component->addTextElement(chunk.toBase64Encoding());
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}

void putBigEndian(juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    auto* bytes = static_cast<juce::uint8*>(block.getData()) + offset;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8>(value >> (24 - 8 * i));
}

std::vector<float> valuesOf(juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* p : plugin.getParameters())
        values.push_back(p->getValue());
    return values;
}
} // namespace

TEST_F(Vst3StateFuzz, DamagedComponentStatesNeverCrashOrLeaveAParameterOutOfRange)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    const float moved[] = {1.0f, 0.3f, 0.7f, 0.42f, 0.1f, 0.9f, 0.25f, 0.5f, 0.6f};
    for (int i = 0; i < 9; ++i)
        plugin->getParameters()[i]->setValueNotifyingHost(moved[i]);

    juce::MemoryBlock baseline;
    plugin->getStateInformation(baseline);
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary(baseline.getData(), static_cast<int>(baseline.getSize()));
    ASSERT_NE(hostXml, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE(chunk.fromBase64Encoding(hostXml->getChildByName("IComponent")->getAllSubText()));
    plugin->setStateInformation(baseline.getData(), static_cast<int>(baseline.getSize()));
    const auto before = valuesOf(*plugin); // as the plug-in snapped them

    // 'VstW' header (16), bank header (160), our "VC2!" block, JUCE's private
    // data: a zero word, the data, its 64-bit size and "JUCEPrivateData".
    const size_t bank = 16;
    const size_t content = bank + 160;
    const auto textLength = juce::ByteOrder::littleEndianInt(static_cast<const char*>(chunk.getData()) + content + 4);
    const size_t privateStart = content + 9 + textLength;
    const size_t end = chunk.getSize();
    ASSERT_GT(end, privateStart + 31);
    const std::vector<StateMutants::SizeField> sizeFields = {
        {"VstW header size", 4, 4, true},         {"bank byte size", bank + 4, 4, true},
        {"bank content size", bank + 156, 4, true}, {"text length", content + 4, 4, false},
        {"private data size", end - 23, 8, false}, {"private data size, low word", end - 23, 4, false},
    };
    const std::vector<std::pair<size_t, size_t>> headers = {
        {0, 16}, {bank, bank + 24}, {bank + 152, content + 8}, {privateStart, privateStart + 40}, {end - 23, end}};
    auto mutants = StateMutants::framingMutants(chunk, sizeFields, headers, 1500, 2207);

    // Documents that reach the processor: the framing is rebuilt around each text.
    const juce::MemoryBlock privateTrailer(static_cast<const char*>(chunk.getData()) + privateStart, end - privateStart);
    const auto frame = [&](const juce::String& text) {
        juce::MemoryBlock framed(chunk.getData(), content);
        const auto document = StateMutants::binaryXmlBlock(text);
        framed.append(document.getData(), document.getSize());
        framed.append(privateTrailer.getData(), privateTrailer.getSize());
        const auto contentSize = static_cast<juce::uint32>(framed.getSize() - content);
        putBigEndian(framed, bank + 4, 152 + contentSize);
        putBigEndian(framed, bank + 156, contentSize);
        return framed;
    };
    const auto realText = juce::String::fromUTF8(static_cast<const char*>(chunk.getData()) + content + 8,
                                                 static_cast<int>(textLength));
    for (auto& m : StateMutants::documentMutants(realText, frame))
        mutants.push_back(std::move(m));
    // Content too short for the private data it claims to end with.
    for (size_t contentSize = 15; contentSize < 40; ++contentSize)
    {
        StateMutants::Mutant m{"content of " + std::to_string(contentSize) + " ending in the identifier",
                               juce::MemoryBlock(chunk.getData(), content)};
        juce::MemoryBlock tail(contentSize, true);
        std::memcpy(static_cast<char*>(tail.getData()) + contentSize - 15, "JUCEPrivateData", 15);
        m.block.append(tail.getData(), tail.getSize());
        putBigEndian(m.block, bank + 4, static_cast<juce::uint32>(152 + contentSize));
        putBigEndian(m.block, bank + 156, static_cast<juce::uint32>(contentSize));
        mutants.push_back(std::move(m));
    }
    ASSERT_GT(mutants.size(), 2000u);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (const auto& m : mutants)
    {
        SCOPED_TRACE(m.what);
        plugin->setStateInformation(baseline.getData(), static_cast<int>(baseline.getSize()));
        const auto state = hostStateWithChunk(*hostXml, m.block);
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

        const auto values = valuesOf(*plugin);
        for (const float v : values)
        {
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        }
        // Cut short, the framing no longer adds up: refused as a whole.
        if (m.truncated)
        {
            ASSERT_EQ(values, before);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample(ch, i, std::sin(0.01f * static_cast<float>(i)));
        plugin->processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
            }
        }
    }

    // A well-formed document in well-formed framing still loads.
    auto changed = juce::parseXML(realText);
    changed->setAttribute("sanity", 42.0);
    const auto state = hostStateWithChunk(*hostXml, frame(changed->toString(juce::XmlElement::TextFormat().singleLine())));
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NE(valuesOf(*plugin), before);
    plugin->releaseResources();
}
