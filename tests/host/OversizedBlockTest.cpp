// Hosts that send more samples per block than they announced (the formats
// forbid it; some hosts do it anyway): through the real VST3 and VST2
// wrappers the output is the same as for the signal fed in blocks of at most
// the announced size.
#include "HostedEffect.h"
#include "HostedPlugin.h"
#include "HostedRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kLatency = 5118;

struct Case
{
    int announced;
    int sent;
};
const Case kCases[] = {{512, 600}, {64, 4096}, {480, 1500}, {1, 7}};

// The pieces a wrapper cuts a host block into: announced-size blocks, then the rest.
std::vector<float> feedInPieces(juce::AudioPluginInstance& plugin, const Case& c, int total)
{
    std::vector<float> out(2 * static_cast<size_t>(total));
    juce::AudioBuffer<float> buffer(2, c.announced);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += c.sent)
        for (int piece = start; piece < std::min(start + c.sent, total); piece += c.announced)
        {
            const int n = std::min({c.announced, start + c.sent - piece, total - piece});
            buffer.setSize(2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample(ch, i, hostedSignal(ch, piece + i));
            plugin.processBlock(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    out[static_cast<size_t>(ch * total + piece + i)] = buffer.getSample(ch, i);
        }
    return out;
}

template <typename Deliverable> class OversizedBlocks : public HostedDeliverableTest<Deliverable>
{
  protected:
    static std::unique_ptr<juce::AudioPluginInstance> prepared(int announced)
    {
        auto plugin = HostedDeliverableTest<Deliverable>::load(kRate, announced);
        if (plugin == nullptr)
            return nullptr;
        // The hiss differs from instance to instance; at -90 dB it stays far below the tolerance.
        setPlainValue(*plugin, "Noise", -90.0f, -90.0f, -6.0f);
        plugin->prepareToPlay(kRate, announced);
        return plugin;
    }

    // Bypassed, the output is the input exactly, delayed by the latency: every
    // sample of an oversized block went through, and in its place.
    void bypassedOutputIsTheDelayedInput()
    {
        for (const auto& c : kCases)
        {
            SCOPED_TRACE(testing::Message() << c.sent << " after announcing " << c.announced);
            auto plugin = prepared(c.announced);
            ASSERT_NE(plugin, nullptr);
            const int total = kLatency + 3 * c.sent + 17;
            const auto out = feedHostedSignal(*plugin, c.sent, total, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < total; ++i)
                    ASSERT_EQ(out[static_cast<size_t>(ch * total + i)],
                              i < kLatency ? 0.0f : hostedSignal(ch, i - kLatency))
                        << "channel " << ch << " sample " << i;
        }
    }

    void activeOutputMatchesAnnouncedSizeBlocks()
    {
        for (const auto& c : kCases)
        {
            SCOPED_TRACE(testing::Message() << c.sent << " after announcing " << c.announced);
            auto oversized = prepared(c.announced);
            auto reference = prepared(c.announced);
            ASSERT_NE(oversized, nullptr);
            ASSERT_NE(reference, nullptr);
            const int total = kLatency + 4800;
            const auto out = feedHostedSignal(*oversized, c.sent, total, false);
            const auto expected = feedInPieces(*reference, c, total);
            double energy = 0.0;
            for (size_t i = 0; i < out.size(); ++i)
            {
                ASSERT_NEAR(out[i], expected[i], 1.0e-3f) << i;
                energy += static_cast<double>(out[i]) * out[i];
            }
            EXPECT_GT(energy, 10.0);
        }
    }
};

using Vst3HostOversizedBlocks = OversizedBlocks<HostedVst3>;
using Vst2HostOversizedBlocks = OversizedBlocks<HostedVst2>;
} // namespace

TEST_F(Vst3HostOversizedBlocks, BypassedOutputIsTheDelayedInput)
{
    bypassedOutputIsTheDelayedInput();
}

TEST_F(Vst3HostOversizedBlocks, ActiveOutputMatchesAnnouncedSizeBlocks)
{
    activeOutputMatchesAnnouncedSizeBlocks();
}

TEST_F(Vst2HostOversizedBlocks, BypassedOutputIsTheDelayedInput)
{
    bypassedOutputIsTheDelayedInput();
}

TEST_F(Vst2HostOversizedBlocks, ActiveOutputMatchesAnnouncedSizeBlocks)
{
    activeOutputMatchesAnnouncedSizeBlocks();
}

// A host that leaves an output channel out makes the VST2 wrapper process
// into a temporary channel of its own: an oversized block must fit there too.
TEST_F(Vst2HostOversizedBlocks, MissingOutputChannelTakesTheWrappersOwnBuffer)
{
    auto plugin = prepared(64);
    ASSERT_NE(plugin, nullptr);
    auto* effect = vst2EffectOf(*plugin);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effSetBypass, 0, 1, nullptr, 0.0f);

    const int block = 4096;
    const int total = kLatency + 3 * block;
    std::vector<float> in0(block), in1(block), out0(block);
    for (int start = 0; start < total; start += block)
    {
        for (int i = 0; i < block; ++i)
        {
            in0[static_cast<size_t>(i)] = hostedSignal(0, start + i);
            in1[static_cast<size_t>(i)] = hostedSignal(1, start + i);
        }
        float* inputs[] = {in0.data(), in1.data()};
        float* outputs[] = {out0.data(), nullptr};
        effect->processReplacing(effect, inputs, outputs, block);
        for (int i = 0; i < block; ++i)
        {
            const int at = start + i;
            ASSERT_EQ(out0[static_cast<size_t>(i)], at < kLatency ? 0.0f : hostedSignal(0, at - kLatency)) << at;
        }
    }
}
