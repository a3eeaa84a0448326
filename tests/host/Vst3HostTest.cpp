// Loads the built VARNOK.vst3 through JUCE's VST3 hosting, the way a DAW does.
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
class Vst3Host : public HostedDeliverableTest<HostedVst3>
{
  protected:
    // What the host shows for each parameter (the plug-in snaps each value to its grid).
    static std::vector<juce::String> valueTexts(juce::AudioPluginInstance& plugin)
    {
        std::vector<juce::String> texts;
        for (const auto& p : kHostedParameters)
        {
            auto* param = findParameter(plugin, p.name);
            texts.push_back(param != nullptr ? param->getCurrentValueAsText() : "missing");
        }
        return texts;
    }
};
} // namespace

TEST_F(Vst3Host, DescribesTheIdentity)
{
    const auto& d = description();
    EXPECT_EQ(d.name, "VARNOK");
    EXPECT_EQ(d.descriptiveName, "VARNOK");
    EXPECT_EQ(d.manufacturerName, "Quillon Works");
    EXPECT_EQ(d.version, "1.0.2");
    EXPECT_EQ(d.pluginFormatName, "VST3");
    EXPECT_EQ(d.category, "Fx");
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);

    // "Can replace VST2": the processor's class ID is "VST", the VST2 ID 'VRNK'
    // and the lower-cased name, as JUCE derives it, so the host's hash of it
    // is fixed: bytes 56 53 54 | 56 52 4E 4B | 76 61 72 6E 6F 6B 00 00 00.
    const juce::uint32 words[] = {0x56535456u, 0x524E4B76u, 0x61726E6Fu, 0x6B000000u};
    juce::uint32 hash = 0;
    for (auto w : words)
        hash = hash * 31u + w;
    EXPECT_EQ(static_cast<juce::uint32>(d.uniqueId), hash);
}

TEST_F(Vst3Host, ShowsTheEighteenParametersAndTheWrappersBypass)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    const auto& params = plugin->getParameters();
    ASSERT_EQ(params.size(), 19); // ours plus the wrapper's own bypass
    for (int i = 0; i < 18; ++i)
    {
        SCOPED_TRACE(i);
        const auto& e = kHostedParameters[i];
        auto* p = params[i];
        EXPECT_EQ(p->getName(100), e.name);
        EXPECT_EQ(p->getCurrentValueAsText(), e.defaultText);
        const float normalisedDefault = (e.defaultValue - e.minimum) / (e.maximum - e.minimum);
        EXPECT_NEAR(p->getDefaultValue(), normalisedDefault, 1.0e-5f);
        EXPECT_NEAR(p->getValue(), normalisedDefault, 1.0e-5f);
        EXPECT_TRUE(p->isAutomatable());
    }
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass, params[18]);

    // Ranges as the host sees them: the text at both ends of the normalised range.
    EXPECT_EQ(params[1]->getText(0.0f, 100), "0.00");
    EXPECT_EQ(params[1]->getText(1.0f, 100), "100.00");
    EXPECT_EQ(params[4]->getText(0.0f, 100), "-90.00");
    EXPECT_EQ(params[13]->getText(1.0f, 100), "Maybe");
    EXPECT_EQ(params[10]->getText(1.0f, 100), "Die");
    EXPECT_EQ(params[0]->getText(1.0f, 100), "Off");
}

TEST_F(Vst3Host, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    using S = juce::AudioChannelSet;
    const struct
    {
        S in, out;
        bool accepted;
    } cases[] = {
        {S::stereo(), S::stereo(), true},
        {S::mono(), S::mono(), true},
        {S::mono(), S::stereo(), false},
        {S::stereo(), S::mono(), false},
        {S::quadraphonic(), S::quadraphonic(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(plugin->checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F(Vst3Host, AudioPassesWithTheReportedLatency)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 512);
    // The wrapper reports the change through the host's run loop. 4096 for
    // the two spectral glitch frames, 511 each for the crossover and the tape filter.
    pumpMessagesUntil([&] { return plugin->getLatencySamples() != 0; }, 2000);
    EXPECT_EQ(plugin->getLatencySamples(), 5118);

    const int blocks = 40;
    juce::AudioBuffer<float> input(2, 512 * blocks);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample(ch, i, 0.25f * std::sin(0.013f * static_cast<float>(i) * static_cast<float>(ch + 1)));

    juce::AudioBuffer<float> output(2, input.getNumSamples());
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block(2, 512);
    double energy = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom(ch, 0, input, ch, b * 512, 512);
        plugin->processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
        {
            output.copyFrom(ch, b * 512, block, ch, 0, 512);
            for (int i = 0; i < 512; ++i)
            {
                ASSERT_TRUE(std::isfinite(block.getSample(ch, i)));
                energy += block.getSample(ch, i) * block.getSample(ch, i);
            }
        }
    }
    EXPECT_GT(energy, 1.0);
    plugin->releaseResources();
}

TEST_F(Vst3Host, StateCarriesTheVst2BankHeaderAndRestoresInASecondInstance)
{
    auto first = load();
    ASSERT_NE(first, nullptr);

    // Move every parameter away from its default, as a host's automation would.
    const float targets[] = {1.0f,  0.3f, 0.7f, 0.42f, 0.1f, 0.9f,  0.25f, 0.5f,  0.6f,
                             0.75f, 1.0f, 0.2f, 0.8f,  1.0f, 0.33f, 0.05f, 0.45f, 0.15f};
    for (int i = 0; i < 18; ++i)
        first->getParameters()[i]->setValueNotifyingHost(targets[i]);
    const auto saved = valueTexts(*first);

    juce::MemoryBlock hostState;
    first->getStateInformation(hostState);

    // JUCE's host keeps the component's own state, base64, under "IComponent".
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    ASSERT_NE(xml, nullptr);
    auto* component = xml->getChildByName("IComponent");
    ASSERT_NE(component, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE(chunk.fromBase64Encoding(component->getAllSubText()));

    const auto* bytes = static_cast<const unsigned char*>(chunk.getData());
    auto be = [bytes](size_t offset) { return juce::ByteOrder::bigEndianInt(bytes + offset); };
    ASSERT_GT(chunk.getSize(), 16u + 160u + 9u);
    EXPECT_EQ(std::memcmp(bytes, "VstW", 4), 0);
    EXPECT_EQ(be(4), 8u);
    EXPECT_EQ(be(8), 1u);
    EXPECT_EQ(be(12), 0u); // not bypassed

    const auto* bank = bytes + 16;
    auto bankField = [bank](size_t offset) { return juce::ByteOrder::bigEndianInt(bank + offset); };
    EXPECT_EQ(std::memcmp(bank, "CcnK", 4), 0);
    EXPECT_EQ(std::memcmp(bank + 8, "FBCh", 4), 0);
    EXPECT_EQ(bankField(12), 2u);
    EXPECT_EQ(std::memcmp(bank + 16, "VRNK", 4), 0);
    EXPECT_EQ(bankField(20), 0x00010002u);
    const auto contentSize = bankField(156);
    EXPECT_EQ(bankField(4), 152u + contentSize);
    for (size_t i = 24; i < 156; ++i)
        ASSERT_EQ(bank[i], 0) << "bank byte " << i;
    ASSERT_EQ(16u + 160u + contentSize, chunk.getSize());

    // The content starts with our own block: "VC2!", length, one-line XML, zero.
    const auto* content = bank + 160;
    EXPECT_EQ(std::memcmp(content, "VC2!", 4), 0);
    const auto textLength = juce::ByteOrder::littleEndianInt(content + 4);
    ASSERT_LT(textLength + 9, contentSize);
    EXPECT_EQ(content[8 + textLength], 0);
    const auto ours = juce::parseXML(
        juce::String::fromUTF8(reinterpret_cast<const char*>(content + 8), static_cast<int>(textLength)));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->getTagName(), "VARNOK_XML");
    EXPECT_EQ(ours->getNumAttributes(), 18);
    // ... followed by the wrapper's private data.
    EXPECT_EQ(std::memcmp(content + contentSize - 15, "JUCEPrivateData", 15), 0);

    auto second = load();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(valueTexts(*second), saved);
    second->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
    const auto restored = valueTexts(*second);
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(restored[i], saved[i]) << kHostedParameters[i].name;
}
