#include "ProcessorFixture.h"

#include "dsp/FirDesign.h"
#include "processor/ResponseCurves.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(SignalGraph, ReportsTheSameLatencyAtEveryRateAndBlockSize)
{
    const double rates[] = {44100.0, 48000.0, 96000.0};
    const int blocks[] = {1, 64, 512, 2048, 8192};
    for (double rate : rates)
        for (int block : blocks)
        {
            SpoolieAudioProcessor p;
            p.prepareToPlay(rate, block);
            EXPECT_EQ(p.getLatencySamples(), 5118) << rate << " Hz, " << block;
        }
}

TEST(SignalGraph, PreparingAgainDoesNotReportTheLatencyAgain)
{
    SpoolieAudioProcessor p;
    HostListener host;
    p.addListener(&host);
    p.prepareToPlay(48000.0, 512);
    p.prepareToPlay(48000.0, 512);
    p.prepareToPlay(96000.0, 128);
    EXPECT_EQ(host.latencyReports, 1);
    p.removeListener(&host);
}

TEST(SignalGraph, TapeKernelsBlendTheTwoDesigns)
{
    for (double rate : {44100.0, 48000.0})
    {
        SpoolieAudioProcessor p;
        p.prepareToPlay(rate, 256);
        const auto& kernels = SpoolieTestAccess::tapeKernels(p);
        ASSERT_EQ(kernels.size(), 500u);
        const auto low = designFirFromCurve(static_cast<int>(rate), kTapeQualityLowCurve, 6.0f, 10.0f);
        const auto high = designFirFromCurve(static_cast<int>(rate), kTapeQualityHighCurve, 2.0f, 10.0f);
        ASSERT_EQ(kernels[0].size(), 1024u);
        EXPECT_EQ(kernels[0], low);
        for (size_t i = 0; i < low.size(); ++i)
        {
            ASSERT_EQ(kernels[250][i], 0.5f * high[i] + 0.5f * low[i]) << i;
            ASSERT_EQ(kernels[499][i], 0.998f * high[i] + (1.0f - 0.998f) * low[i]) << i;
        }
    }
}

namespace
{
// Runs `blocks` blocks bypassed and checks every output sample from `from`
// on against the input `latency` samples earlier (0 before the delay filled).
void expectDelayedDry(Rig& rig, int blocks, long long from, long long startOfDelay)
{
    for (int b = 0; b < blocks; ++b)
    {
        const long long first = rig.position;
        const auto out = rig.run(512, false);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                const long long n = first + i;
                if (n < from)
                    continue;
                const long long source = n - 5118;
                const float expected = source >= startOfDelay ? testSignal(ch, source) : 0.0f;
                ASSERT_EQ(out.getSample(ch, i), expected) << "channel " << ch << ", sample " << n;
            }
    }
}
} // namespace

TEST(SignalGraph, HostBypassGivesTheInputDelayedByTheLatency)
{
    Rig rig;
    for (int b = 0; b < 30; ++b)
        rig.run(512);

    // Fade (10 ms time constant), then bit-exact dry.
    const long long fadeStart = rig.position;
    expectDelayedDry(rig, 100, fadeStart + 24000, 0);
    EXPECT_EQ(SpoolieTestAccess::bypass(*rig, 0).current, 1.0f);

    // Re-preparing while bypassed stays on the (fresh) dry path without a fade.
    rig.prepare(48000.0, 512);
    expectDelayedDry(rig, 30, rig.position, rig.position);
}

// Rates the chain is not built for build nothing: silence on every channel,
// the same latency, and a later preparation sounds as a fresh one does.
TEST(SignalGraph, UnsupportedRatesGiveSilenceUntilPreparedAgain)
{
    Rig fresh(48000.0, 512, 7);
    std::vector<juce::AudioBuffer<float>> expected;
    for (int b = 0; b < 16; ++b)
        expected.push_back(fresh.run(512));

    const double rates[] = {0.0, 1.0, 2.5, 10.0, 300.0, 7999.0, 768001.0, 1.0e9, -48000.0,
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        Rig rig(rate, 512, 7);
        EXPECT_EQ(rig->getLatencySamples(), 5118);
        for (int b = 0; b < 4; ++b)
        {
            const auto out = rig.run(b == 0 ? 4096 : 512, b % 2 == 0);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    ASSERT_EQ(out.getSample(ch, i), 0.0f) << "channel " << ch << ", sample " << i;
        }

        rig.prepare(48000.0, 512);
        rig.position = 0;
        EXPECT_EQ(rig->getLatencySamples(), 5118);
        for (const auto& want : expected)
        {
            const auto out = rig.run(512);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ(out.getSample(ch, i), want.getSample(ch, i)) << "channel " << ch << ", sample " << i;
        }
    }
}
