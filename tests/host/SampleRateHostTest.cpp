// Sample rates no sane host sends (a host fault, a damaged project setting)
// handed to the real VST3 and VST2 wrappers. The chain runs from 8 kHz to
// 768 kHz; any other rate, and one that is not a number, gives silence
// without a crash, keeps the latency the host knows, and a later preparation
// at a rate the chain runs at sounds as a fresh instance does.
#include "HostedPlugin.h"
#include "HostedRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr int kBlock = 512;
constexpr int kLatency = 5118;
// Past the latency by a few blocks: 768 kHz renders are expensive.
constexpr int kRenderedSamples = kLatency + 8 * kBlock;

struct RateCase
{
    double rate;
    bool sounds;
};
const RateCase kRates[] = {
    {0.0, false},
    {1.0, false},
    {2.5, false},
    {10.0, false},
    {300.0, false},
    {7999.0, false},
    {8000.0, true},
    {768000.0, true},
    {768001.0, false},
    {1.0e9, false},
    {-48000.0, false},
    {std::numeric_limits<double>::quiet_NaN(), false},
    {std::numeric_limits<double>::infinity(), false},
};

template <typename Deliverable> class SampleRates : public HostedDeliverableTest<Deliverable>
{
  protected:
    static std::unique_ptr<juce::AudioPluginInstance> loaded()
    {
        auto plugin = HostedDeliverableTest<Deliverable>::load(48000.0, kBlock);
        // The hiss differs from instance to instance; at -90 dB it stays far below the tolerance.
        if (plugin != nullptr)
            setPlainValue(*plugin, "Noise", -90.0f, -90.0f, -6.0f);
        return plugin;
    }

    // The host hears of the latency through its run loop.
    static int latencyOf(juce::AudioPluginInstance& plugin)
    {
        pumpMessagesUntil([&] { return plugin.getLatencySamples() == kLatency; }, 2000);
        return plugin.getLatencySamples();
    }

    void eachRateGivesFiniteSoundOrSilenceAndRecovers()
    {
        auto reference = loaded();
        ASSERT_NE(reference, nullptr);
        reference->prepareToPlay(48000.0, kBlock);
        const auto expected = feedHostedSignal(*reference, kBlock, kRenderedSamples, false);

        for (const auto& c : kRates)
        {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz");
            auto plugin = loaded();
            ASSERT_NE(plugin, nullptr);
            plugin->prepareToPlay(c.rate, kBlock);
            EXPECT_EQ(latencyOf(*plugin), kLatency);

            const auto out = feedHostedSignal(*plugin, kBlock, kRenderedSamples, false);
            double energy = 0.0;
            for (size_t i = 0; i < out.size(); ++i)
            {
                ASSERT_TRUE(std::isfinite(out[i])) << i;
                if (!c.sounds)
                {
                    ASSERT_EQ(out[i], 0.0f) << i;
                }
                energy += static_cast<double>(out[i]) * out[i];
            }
            if (c.sounds)
            {
                EXPECT_GT(energy, 10.0);
            }

            // Hosts suspend the plug-in around a change of rate.
            plugin->releaseResources();
            plugin->prepareToPlay(48000.0, kBlock);
            EXPECT_EQ(latencyOf(*plugin), kLatency);
            const auto again = feedHostedSignal(*plugin, kBlock, kRenderedSamples, false);
            for (size_t i = 0; i < again.size(); ++i)
                ASSERT_NEAR(again[i], expected[i], 1.0e-3f) << i;
            plugin->releaseResources();
        }
    }
};

using Vst3HostSampleRates = SampleRates<HostedVst3>;
using Vst2HostSampleRates = SampleRates<HostedVst2>;
} // namespace

TEST_F(Vst3HostSampleRates, EachRateGivesFiniteSoundOrSilenceAndRecovers)
{
    eachRateGivesFiniteSoundOrSilenceAndRecovers();
}

TEST_F(Vst2HostSampleRates, EachRateGivesFiniteSoundOrSilenceAndRecovers)
{
    eachRateGivesFiniteSoundOrSilenceAndRecovers();
}
