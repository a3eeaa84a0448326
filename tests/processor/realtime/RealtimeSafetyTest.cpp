// The audio path allocates and frees nothing: blocks at the defaults, then
// thousands with every parameter moving, the editor's requests, the transport
// toggling, host bypass switching, host blocks of every awkward length, and
// the glitch and decode stages waiting at 0 and coming back.
#include "AllocationHooks.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A host's listener that keeps nothing (JUCE calls it from the audio thread
// when reset and randomise notify the host).
struct QuietHost : juce::AudioProcessorListener
{
    long changes = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST(RealtimeSafety, ProcessingAllocatesNothing)
{
    constexpr int kPrepared = 128;
    Rig rig(48000.0, kPrepared);
    auto& p = *rig;
    QuietHost host;
    p.addListener(&host);
    FakePlayHead head;
    head.bpm = 120.0;
    p.setPlayHead(&head);

    const int sizes[] = {kPrepared, 64, 1, 0, 4 * kPrepared, 37, kPrepared};
    std::vector<juce::AudioBuffer<float>> buffers;
    for (int n : sizes)
    {
        buffers.emplace_back(2, std::max(n, 1));
        buffers.back().setSize(2, n, false, false, true);
    }
    juce::MidiBuffer midi;
    const auto& params = p.getParameters();

    long blocks = 0;
    {
        AllocationHooks::CountingScope scope;
        // First the defaults, at which the bands sweep alike and the carriers
        // stand still, until one band's phase moves away.
        for (int b = 0; b < 60; ++b)
        {
            if (b == 40)
                *p.desyncPhaseMid = 90.0f;
            if (b % 7 == 0)
                head.playing = !head.playing;
            auto& buffer = buffers[static_cast<size_t>(b) % buffers.size()];
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample(ch, i, testSignal(ch, b * 131 + i));
            p.processBlock(buffer, midi);
        }
        for (int b = 0; b < 3000; ++b)
        {
            // Automation: each parameter on its own slow triangle.
            for (int k = 0; k < params.size(); ++k)
            {
                const float cycle = static_cast<float>((b * (k + 3)) % 400) / 200.0f;
                params[k]->setValue(cycle <= 1.0f ? cycle : 2.0f - cycle);
            }
            if (b % 10 == 0)
                params[b % params.size()]->setValueNotifyingHost(0.25f);
            if (b % 100 == 0)
                p.resetRequested = true;
            if (b % 70 == 0)
                p.randomiseRequested = true;
            if (b % 37 == 0)
                head.playing = !head.playing;
            if (b % 53 == 0)
                head.answers = !head.answers;
            head.bpm = 60.0 + (b % 120);

            auto& buffer = buffers[static_cast<size_t>(b) % buffers.size()];
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample(ch, i, testSignal(ch, b * 131 + i));
            if ((b / 50) % 2 == 0)
                p.processBlock(buffer, midi);
            else
                p.processBlockBypassed(buffer, midi);
            ++blocks;
        }

        // Glitch and decode standing at 0, so their work waits, then the
        // glitch back on (its owed frames made within one block), again
        // mid-fade, and decode back in.
        auto& buffer = buffers.front();
        auto idleThenOn = [&](int idleBlocks)
        {
            for (int b = 0; b < idleBlocks; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample(ch, i, testSignal(ch, b * 131 + i));
                if (b == 0)
                {
                    *p.glitchEnable = 0;
                    *p.decode = 0.0f;
                }
                if (b == 1) // decode's 0.3 s glide would take half a minute to end
                    for (int ch = 0; ch < 2; ++ch)
                        SpoolieTestAccess::decodeMix(p, ch).current = 0.0f;
                if (b == idleBlocks - 3)
                    *p.glitchEnable = 1;
                if (b == idleBlocks - 2)
                    *p.decode = 50.0f;
                p.processBlock(buffer, midi);
                ++blocks;
            }
        };
        idleThenOn(400); // well past the glitch mix settling at 0
        idleThenOn(20);  // switched on while still fading out
        EXPECT_EQ(scope.allocations(), 0);
        EXPECT_EQ(scope.releases(), 0);
    }
    EXPECT_EQ(blocks, 3420);
    EXPECT_GT(host.changes, 0); // the requests really notified the host
    p.setPlayHead(nullptr);
    p.removeListener(&host);
}

// Prepared at a rate the chain is not built for, the processor builds
// nothing that grows with the rate (nothing at all), and its silent blocks
// allocate nothing either.
TEST(RealtimeSafety, UnsupportedRatesAllocateNothing)
{
    const double rates[] = {0.0,
                            2.0,
                            7999.0,
                            768001.0,
                            1.0e9,
                            -48000.0,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    // One buffer per size, made outside the counting.
    const int sizes[] = {4096, 1, 0, 777};
    std::vector<juce::AudioBuffer<float>> buffers;
    for (int n : sizes)
    {
        buffers.emplace_back(2, std::max(n, 1));
        buffers.back().setSize(2, n, false, false, true);
    }
    juce::MidiBuffer midi;
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        SpoolieAudioProcessor p;
        p.setRateAndBufferSizeDetails(rate, 4096);
        AllocationHooks::CountingScope scope;
        p.prepareToPlay(rate, 4096);
        for (auto& buffer : buffers)
            for (const bool active : {true, false})
            {
                const int n = buffer.getNumSamples();
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample(ch, i, testSignal(ch, i));
                if (active)
                    p.processBlock(buffer, midi);
                else
                    p.processBlockBypassed(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(buffer.getSample(ch, i), 0.0f) << n << (active ? " active" : " bypassed");
            }
        EXPECT_EQ(scope.allocations(), 0);
        EXPECT_EQ(scope.releases(), 0);
    }
}

// The hooks themselves see an allocation (so a zero above means something).
TEST(RealtimeSafety, HooksCountAllocations)
{
    static void* volatile sink = nullptr; // keeps the calls from being elided
    AllocationHooks::CountingScope scope;
    sink = std::malloc(10);
    std::free(sink);
    sink = ::operator new(16);
    ::operator delete(sink);
    EXPECT_EQ(scope.allocations(), 2);
    EXPECT_EQ(scope.releases(), 2);
}
