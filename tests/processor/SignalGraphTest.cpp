#include "ProcessorFixture.h"

#include "dsp/FirDesign.h"
#include "processor/ResponseCurves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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

    const double rates[] = {0.0,
                            1.0,
                            2.5,
                            10.0,
                            300.0,
                            7999.0,
                            768001.0,
                            1.0e9,
                            -48000.0,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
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

// The wow rings hold about a second, what the sweep reaches with the
// parameters' ranges, not the 20 s their read arithmetic wraps in: at every
// rate, at the deepest swing (slowest rate, largest depth, the peak of the
// sweep reached through a transport restart once the rings are full) and
// through jumps between the extremes, the chain sounds bit for bit as it does
// with rings that keep all 20 s.
TEST(SignalGraph, WowRingsSoundAsWholeRingsAtEveryRateAndExtreme)
{
    const auto deepest = [](SpoolieAudioProcessor& p)
    {
        *p.motor = p.motor->range.start;
        *p.desyncDelta = p.desyncDelta->range.end;
        *p.desyncPhaseLow = p.desyncPhaseLow->range.end;
        *p.desyncPhaseMid = p.desyncPhaseMid->range.end;
        *p.desyncPhaseHigh = p.desyncPhaseHigh->range.end;
    };
    const auto shallowest = [](SpoolieAudioProcessor& p)
    {
        *p.motor = p.motor->range.end;
        *p.desyncDelta = p.desyncDelta->range.start;
        *p.desyncPhaseLow = p.desyncPhaseLow->range.start;
    };
    struct Step
    {
        double seconds;
        std::function<void(SpoolieAudioProcessor&)> set;
        bool restart; // the transport stops for a block and starts again first
    };
    const std::vector<Step> steps = {
        {1.1, [](SpoolieAudioProcessor&) {}, false},
        {0.1, [](SpoolieAudioProcessor&) {}, true},
        {0.1, shallowest, false},
        {0.2, deepest, true},
    };
    const int block = 512;
    for (const double rate : {8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0})
    {
        Rig held(rate, block);
        Rig whole(rate, block);
        deepest(*held);
        deepest(*whole);
        held.prepare(rate, block); // the smoothers start at the extremes
        whole.prepare(rate, block);
        for (int t = 0; t < 6; ++t)
        {
            const WowDelay& built = SpoolieTestAccess::wow(*held, t);
            ASSERT_LT(built.held, built.size / 10) << rate;
            SpoolieTestAccess::wowPointer(*whole, t) = std::make_shared<WowDelay>(built.sampleRate, built.size / 2);
        }
        FakePlayHead head;
        head.playing = true;
        held->setPlayHead(&head);
        whole->setPlayHead(&head);

        long long at = 0;
        for (const auto& step : steps)
        {
            step.set(*held);
            step.set(*whole);
            if (step.restart)
            {
                head.playing = false;
                held.run(block);
                whole.run(block);
                head.playing = true;
            }
            for (long long n = 0; n < static_cast<long long>(step.seconds * rate); n += block, at += block)
            {
                const auto a = held.run(block);
                const auto b = whole.run(block);
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ(std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch), sizeof(float) * block), 0)
                        << rate << " Hz, channel " << ch << ", block at " << at;
            }
        }
        held->setPlayHead(nullptr);
        whole->setPlayHead(nullptr);
    }
}
