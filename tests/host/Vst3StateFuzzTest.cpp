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

// A hosted instance's saved state taken apart. JUCE's host keeps the
// component's chunk in its own XML; the chunk is the 'VstW' header (16), the
// bank header (160), our "VC2!" block, then JUCE's private data: a zero word,
// the data, its 64-bit size and "JUCEPrivateData".
struct ComponentState
{
    static constexpr size_t bank = 16;
    static constexpr size_t content = bank + 160;

    std::unique_ptr<juce::XmlElement> hostXml;
    juce::MemoryBlock chunk;
    size_t textLength = 0;
    size_t privateStart = 0;

    explicit ComponentState(const juce::MemoryBlock& hostState)
        : hostXml(juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize())))
    {
        if (auto* component = hostXml != nullptr ? hostXml->getChildByName("IComponent") : nullptr)
            chunk.fromBase64Encoding(component->getAllSubText());
        if (chunk.getSize() > content + 8)
            textLength = juce::ByteOrder::littleEndianInt(static_cast<const char*>(chunk.getData()) + content + 4);
        privateStart = content + 9 + textLength;
    }

    bool isWhole() const { return hostXml != nullptr && chunk.getSize() > privateStart + 31; }

    juce::String text() const
    {
        return juce::String::fromUTF8(static_cast<const char*>(chunk.getData()) + content + 8,
                                      static_cast<int>(textLength));
    }

    // Our state block exactly as the plug-in wrote it.
    juce::MemoryBlock block() const
    {
        return juce::MemoryBlock(static_cast<const char*>(chunk.getData()) + content, privateStart - content);
    }

    // The chunk around another block of ours, with the bank's sizes made to fit.
    juce::MemoryBlock chunkWithBlock(const juce::MemoryBlock& ours) const
    {
        juce::MemoryBlock framed(chunk.getData(), content);
        framed.append(ours.getData(), ours.getSize());
        framed.append(static_cast<const char*>(chunk.getData()) + privateStart, chunk.getSize() - privateStart);
        const auto contentSize = static_cast<juce::uint32>(framed.getSize() - content);
        putBigEndian(framed, bank + 4, 152 + contentSize);
        putBigEndian(framed, bank + 156, contentSize);
        return framed;
    }

    // The host's state with the component's chunk replaced.
    juce::MemoryBlock hostStateWithChunk(const juce::MemoryBlock& newChunk) const
    {
        auto xml = *hostXml;
        if (auto* component = xml.getChildByName("IComponent"))
        {
            component->deleteAllTextElements();
            component->addTextElement(newChunk.toBase64Encoding());
        }
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary(xml, state);
        return state;
    }
};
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
    const ComponentState saved(baseline);
    ASSERT_TRUE(saved.isWhole());
    const auto& chunk = saved.chunk;
    plugin->setStateInformation(baseline.getData(), static_cast<int>(baseline.getSize()));
    const auto before = valuesOf(*plugin); // as the plug-in snapped them

    const size_t bank = ComponentState::bank;
    const size_t content = ComponentState::content;
    const size_t privateStart = saved.privateStart;
    const size_t end = chunk.getSize();
    const std::vector<StateMutants::SizeField> sizeFields = {
        {"VstW header size", 4, 4, true},           {"bank byte size", bank + 4, 4, true},
        {"bank content size", bank + 156, 4, true}, {"text length", content + 4, 4, false},
        {"private data size", end - 23, 8, false},  {"private data size, low word", end - 23, 4, false},
    };
    const std::vector<std::pair<size_t, size_t>> headers = {
        {0, 16}, {bank, bank + 24}, {bank + 152, content + 8}, {privateStart, privateStart + 40}, {end - 23, end}};
    auto mutants = StateMutants::framingMutants(chunk, sizeFields, headers, 1500, 2207);

    // Documents that reach the processor: the framing is rebuilt around each text.
    const auto frame = [&](const juce::String& text)
    { return saved.chunkWithBlock(StateMutants::binaryXmlBlock(text)); };
    const auto realText = saved.text();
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
        const auto state = saved.hostStateWithChunk(m.block);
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
    const auto state = saved.hostStateWithChunk(frame(changed->toString(juce::XmlElement::TextFormat().singleLine())));
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NE(valuesOf(*plugin), before);
    plugin->releaseResources();
}

// A project saved whole but read back cut short, inside the XML text of our
// block: the wrapper hands the processor a document whose root element never
// ends. Nothing changes, whether the framing was rebuilt around the cut text
// or our block's length field still counts the whole text. A whole element
// without attributes, and a length field running past the data, still load.
TEST_F(Vst3StateFuzz, StatesCutShortInsideTheirTextChangeNothing)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock baseline;
    plugin->getStateInformation(baseline);
    const ComponentState saved(baseline);
    ASSERT_TRUE(saved.isWhole());
    const auto before = valuesOf(*plugin);

    const auto inChunk = [&](const juce::MemoryBlock& ours) { return saved.chunkWithBlock(ours); };
    const auto mutants = StateMutants::cutStateBlocks(saved.block(), inChunk);
    ASSERT_GT(mutants.size(), 800u);

    std::vector<std::string> accepted;
    for (const auto& m : mutants)
    {
        const auto state = saved.hostStateWithChunk(m.block);
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        if (valuesOf(*plugin) != before)
        {
            accepted.push_back(m.what);
            plugin->setStateInformation(baseline.getData(), static_cast<int>(baseline.getSize()));
        }
    }
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << mutants.size() << " accepted, the first "
                                  << (accepted.empty() ? "" : accepted.front());

    auto* glitchCenter = findParameter(*plugin, "Glitch Center");
    ASSERT_NE(glitchCenter, nullptr);
    const auto restore = [&](const juce::MemoryBlock& ourBlock)
    {
        const auto state = saved.hostStateWithChunk(saved.chunkWithBlock(ourBlock));
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    };
    restore(StateMutants::binaryXmlBlock("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML/>"));
    EXPECT_EQ(glitchCenter->getCurrentValueAsText(), "10000.00");

    auto longer = StateMutants::binaryXmlBlock("<VARNOK_XML glitch_center=\"4321\"/>");
    static_cast<juce::uint32*>(longer.getData())[1] = juce::ByteOrder::swapIfBigEndian(juce::uint32{100000});
    restore(longer);
    EXPECT_EQ(glitchCenter->getCurrentValueAsText(), "4321.00");
}
