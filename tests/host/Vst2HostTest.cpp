// Loads the built VARNOK.so through JUCE's VST2 hosting, the way a DAW does,
// and reads the effect structure and the chunk calls directly as well. This
// host is built with our own interface declarations, so identity values are
// written out here as literals of the binary interface; the Ardour scan checks
// the same module with a host built from other declarations.
#include "../StateMutants.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
// Flags a 2.4 effect with an editor and without a tail advertises: has-editor
// (0x1), can-replace (0x10), program chunks (0x20), no sound in stop (0x200).
// Never double replacing (0x1000) or synth (0x100).
constexpr int kExpectedFlags = 0x231;

// Attribute order of the saved element, each with the index of its parameter.
struct StateAttribute
{
    const char* name;
    int parameterIndex;
    bool isChoice;
};

const StateAttribute kStateAttributes[] = {
    {"sanity", 11, false},
    {"desync_phase_low", 7, false},
    {"desync_phase_mid", 8, false},
    {"desync_phase_high", 9, false},
    {"desync_amount", 6, false},
    {"decode", 12, false},
    {"tape_quality", 1, false},
    {"tape_dist", 2, false},
    {"wow_speed", 5, false},
    {"noise", 4, false},
    {"glitch_enable", 13, true},
    {"glitch_length", 14, false},
    {"glitch_center", 16, false},
    {"glitch_width", 17, false},
    {"glitch_reset_prob", 15, false},
    {"short", 3, false},
    {"tape_filter_bypass", 0, true},
    {"self_care_direction", 10, true},
};

class Vst2Host : public HostedDeliverableTest<HostedVst2>
{
  protected:
    // The instance's own effect structure, as JUCE's host hands it out.
    static AEffect& effectOf(juce::AudioPluginInstance& plugin)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVSTClient(const VSTClient& client) override
            {
                effect = reinterpret_cast<AEffect*>(client.getAEffectPtr());
            }
            AEffect* effect = nullptr;
        } visitor;
        plugin.getExtensions(visitor);
        if (visitor.effect == nullptr)
            throw std::runtime_error("not a VST2 instance");
        return *visitor.effect;
    }

    static VstIntPtr dispatch(AEffect& effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                              void* ptr = nullptr)
    {
        return effect.dispatcher(&effect, opcode, index, value, ptr, 0.0f);
    }

    static juce::String stringFrom(AEffect& effect, VstInt32 opcode)
    {
        char text[256] = {};
        dispatch(effect, opcode, 0, 0, text);
        return juce::String::fromUTF8(text);
    }

    static std::vector<juce::String> valueTexts(juce::AudioPluginInstance& plugin)
    {
        std::vector<juce::String> texts;
        for (auto* p : plugin.getParameters())
            texts.push_back(p->getCurrentValueAsText());
        return texts;
    }
};
} // namespace

TEST_F(Vst2Host, DescribesTheIdentity)
{
    const auto& d = description();
    EXPECT_EQ(d.descriptiveName, "VARNOK");
    EXPECT_EQ(d.manufacturerName, "Quillon Works");
    EXPECT_EQ(d.version, "1.0.2.0"); // JUCE's host shows all four bytes of 0x00010002
    EXPECT_EQ(d.pluginFormatName, "VST");
    EXPECT_EQ(d.category, "Effect");
    EXPECT_EQ(d.uniqueId, 0x56524E4B); // 'VRNK'
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);
}

TEST_F(Vst2Host, EffectStructureAndQueriesCarryTheIdentity)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    auto& effect = effectOf(*plugin);

    EXPECT_EQ(effect.magic, 0x56737450); // 'VstP'
    EXPECT_EQ(effect.uniqueID, 0x56524E4B);
    EXPECT_EQ(effect.version, 0x00010002);
    EXPECT_EQ(effect.numPrograms, 1);
    EXPECT_EQ(effect.numParams, 18);
    EXPECT_EQ(effect.numInputs, 2);
    EXPECT_EQ(effect.numOutputs, 2);
    EXPECT_EQ(effect.flags, kExpectedFlags) << std::hex << "flags 0x" << effect.flags;
    EXPECT_EQ(effect.initialDelay, plugin->getLatencySamples());
    EXPECT_NE(effect.processReplacing, nullptr);

    EXPECT_EQ(dispatch(effect, effGetPlugCategory), 1); // effect
    EXPECT_EQ(dispatch(effect, effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(effect, effGetVendorVersion), 0x00010002);
    EXPECT_EQ(stringFrom(effect, effGetEffectName), "VARNOK");
    EXPECT_EQ(stringFrom(effect, effGetProductString), "VARNOK");
    EXPECT_EQ(stringFrom(effect, effGetVendorString), "Quillon Works");
}

TEST_F(Vst2Host, ListsTheEighteenParametersByIndexAndOneProgram)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    const auto& params = plugin->getParameters();
    ASSERT_EQ(params.size(), 18); // VST2 has no parameter for the wrapper's bypass
    for (int i = 0; i < 18; ++i)
    {
        SCOPED_TRACE(i);
        const auto& e = kHostedParameters[i];
        EXPECT_EQ(params[i]->getName(100), e.name);
        EXPECT_EQ(params[i]->getCurrentValueAsText(), e.defaultText);
        EXPECT_NEAR(params[i]->getValue(), (e.defaultValue - e.minimum) / (e.maximum - e.minimum), 1.0e-5f);
    }

    EXPECT_EQ(plugin->getNumPrograms(), 1);
    EXPECT_EQ(plugin->getCurrentProgram(), 0);
    EXPECT_EQ(plugin->getProgramName(0), "");
}

TEST_F(Vst2Host, AudioPassesThroughProcessReplacing)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block(2, 512);
    double energy = 0.0;
    for (int b = 0; b < 40; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample(
                    ch, i, 0.25f * std::sin(0.013f * static_cast<float>(b * 512 + i) * static_cast<float>(ch + 1)));
        plugin->processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE(std::isfinite(block.getSample(ch, i)));
                energy += block.getSample(ch, i) * block.getSample(ch, i);
            }
    }
    EXPECT_GT(energy, 1.0);
    plugin->releaseResources();
}

// The chunk calls carry the processor's state block whole, for the bank and
// for the current program alike.
TEST_F(Vst2Host, ChunkIsTheStateBlockAndRestoresInASecondInstance)
{
    const float targets[] = {1.0f,  0.3f, 0.7f, 0.42f, 0.1f, 0.9f,  0.25f, 0.5f,  0.6f,
                             0.75f, 1.0f, 0.2f, 0.8f,  1.0f, 0.33f, 0.05f, 0.45f, 0.15f};
    for (const bool isPreset : {false, true})
    {
        SCOPED_TRACE(isPreset ? "program chunk" : "bank chunk");
        auto first = load();
        ASSERT_NE(first, nullptr);
        const auto& params = first->getParameters();
        for (int i = 0; i < 18; ++i)
            params[i]->setValueNotifyingHost(targets[i]);
        const auto saved = valueTexts(*first);

        juce::MemoryBlock chunk;
        ASSERT_TRUE(juce::VSTPluginFormat::getChunkData(first.get(), chunk, isPreset));

        // "VC2!", n little-endian, n bytes of one-line XML, a zero: n + 9 bytes.
        const auto* bytes = static_cast<const char*>(chunk.getData());
        ASSERT_GT(chunk.getSize(), 9u);
        EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
        const auto n = juce::ByteOrder::littleEndianInt(bytes + 4);
        ASSERT_EQ(chunk.getSize(), n + 9u);
        EXPECT_EQ(bytes[8 + n], 0);
        const juce::String text = juce::String::fromUTF8(bytes + 8, static_cast<int>(n));
        ASSERT_EQ(static_cast<juce::uint32>(text.getNumBytesAsUTF8()), n) << "a zero inside the text";
        EXPECT_FALSE(text.containsAnyOf("\r\n"));
        EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML ")) << text;

        const auto xml = juce::parseXML(text);
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getNumChildElements(), 0);
        ASSERT_EQ(xml->getNumAttributes(), 18);
        for (int a = 0; a < 18; ++a)
        {
            const auto& row = kStateAttributes[a];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(xml->getAttributeName(a), row.name);
            auto* p = params[row.parameterIndex];
            if (row.isChoice)
                EXPECT_EQ(xml->getAttributeValue(a).getIntValue(), juce::roundToInt(p->getValue()));
            else
                EXPECT_EQ(juce::String(xml->getAttributeValue(a).getDoubleValue(), 2), p->getCurrentValueAsText());
        }

        auto second = load();
        ASSERT_NE(second, nullptr);
        EXPECT_NE(valueTexts(*second), saved);
        ASSERT_TRUE(juce::VSTPluginFormat::setChunkData(second.get(), chunk.getData(),
                                                        static_cast<int>(chunk.getSize()), isPreset));
        EXPECT_EQ(valueTexts(*second), saved);

        juce::MemoryBlock again;
        ASSERT_TRUE(juce::VSTPluginFormat::getChunkData(second.get(), again, isPreset));
        EXPECT_EQ(again, chunk);
    }
}

// A chunk saved whole but read back cut short, inside its XML text: with its
// length field rebuilt around the cut text, or still counting the whole text.
// Nothing changes. A whole element without attributes, and a length field
// running past the data, still load.
TEST_F(Vst2Host, ChunksCutShortInsideTheirTextChangeNothing)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE(juce::VSTPluginFormat::getChunkData(plugin.get(), chunk, false));
    ASSERT_GT(chunk.getSize(), 9u);
    const auto before = valueTexts(*plugin);

    const auto mutants = StateMutants::cutStateBlocks(chunk, [](const juce::MemoryBlock& b) { return b; });
    ASSERT_GT(mutants.size(), 800u);

    const auto restore = [&](const juce::MemoryBlock& block)
    {
        return juce::VSTPluginFormat::setChunkData(plugin.get(), block.getData(), static_cast<int>(block.getSize()),
                                                   false);
    };
    std::vector<std::string> accepted;
    for (const auto& m : mutants)
    {
        restore(m.block);
        if (valueTexts(*plugin) != before)
        {
            accepted.push_back(m.what);
            restore(chunk);
        }
    }
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << mutants.size() << " accepted, the first "
                                  << (accepted.empty() ? "" : accepted.front());

    auto* glitchCenter = findParameter(*plugin, "Glitch Center");
    ASSERT_NE(glitchCenter, nullptr);
    ASSERT_TRUE(restore(StateMutants::binaryXmlBlock("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VARNOK_XML/>")));
    EXPECT_EQ(glitchCenter->getCurrentValueAsText(), "10000.00");

    auto longer = StateMutants::binaryXmlBlock("<VARNOK_XML glitch_center=\"4321\"/>");
    static_cast<juce::uint32*>(longer.getData())[1] = juce::ByteOrder::swapIfBigEndian(juce::uint32{100000});
    ASSERT_TRUE(restore(longer));
    EXPECT_EQ(glitchCenter->getCurrentValueAsText(), "4321.00");
}
