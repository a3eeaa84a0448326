#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ChannelChain, SwitchingTheGlitchOnCapturesTheNewestGlitchLength)
{
    Rig rig;
    auto& p = *rig;
    *p.glitchResetProb = 0.0f; // no capture by chance in between
    for (int b = 0; b < 40; ++b)
        rig.run(512);

    const struct
    {
        float lengthMs;
        int samples;
    } captures[] = {{185.0f, 8880}, {100.0f, 4800}};
    for (const auto& c : captures)
    {
        SCOPED_TRACE(c.lengthMs);
        *p.glitchLength = c.lengthMs;
        *p.glitchEnable = 1;
        rig.run(512);
        const long long end = rig.position; // the capture ends with the block just written
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& shot = SpoolieTestAccess::oneShot(p, ch);
            EXPECT_EQ(SpoolieTestAccess::glitchMix(p, ch).target, 1.0f);
            ASSERT_EQ(shot.length, c.samples);
            ASSERT_EQ(static_cast<int>(shot.playback.size()), c.samples);
            const int fade = shot.fadeLength;
            EXPECT_EQ(fade, 144);
            for (int i = fade + 1; i < c.samples - fade - 1; ++i)
                ASSERT_EQ(shot.playback[static_cast<size_t>(i)], testSignal(ch, end - c.samples + i)) << i;
        }

        // Off again, with enough new input for the next capture.
        *p.glitchEnable = 0;
        for (int b = 0; b < 20; ++b)
            rig.run(512);
        EXPECT_EQ(SpoolieTestAccess::glitchMix(p, 0).target, 0.0f);
    }
}

TEST(ChannelChain, GlitchBandMasks)
{
    const struct
    {
        float centre, width;
        int firstBin, lastBin; // inclusive, at 48 kHz with 2048-point frames
    } cases[] = {
        {1200.0f, 3000.0f, 0, 115},   // centre - width / 2 < 0: the band starts at bin 0, ends at 2700 Hz
        {5000.0f, 2000.0f, 171, 256}, // 4000 to 6000 Hz; 6000 Hz falls exactly on bin 256
        {50.0f, 5.0f, 1, 0},          // 47.5 to 52.5 Hz lies between bins 2 and 3: no bin
        {10000.0f, 20000.0f, 0, 853}, // from 0 (c - half = 0 gives -20) to 20000 Hz
    };
    // One processor through all cases: each change of band rewrites the
    // masks, and so does re-preparing (fresh glitch objects).
    Rig rig;
    auto expectMasks = [&](const auto& c)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (auto* glitch : {&SpoolieTestAccess::replayGlitch(*rig, ch), &SpoolieTestAccess::liveGlitch(*rig, ch)})
                for (int j = 0; j < 1024; ++j)
                {
                    const bool inBand = j >= c.firstBin && j <= c.lastBin;
                    ASSERT_EQ(glitch->mask[static_cast<size_t>(j)], inBand ? 1.0f : 0.0f) << j;
                    ASSERT_EQ(glitch->complementMask[static_cast<size_t>(j)], inBand ? 0.0f : 1.0f) << j;
                }
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.centre);
        *rig->glitchCenter = c.centre;
        *rig->glitchWidth = c.width;
        rig.run(256);
        expectMasks(c);
        rig.run(256);
        expectMasks(c);
    }
    rig.prepare(48000.0, 512);
    rig.run(256);
    expectMasks(cases[3]);
}

namespace
{
// Every stage moved off its default so each one shapes the output.
void setBusyParameters(SpoolieAudioProcessor& p)
{
    *p.glitchEnable = 1;
    *p.glitchResetProb = 60.0f;
    *p.glitchLength = 40.0f;
    *p.decode = 85.0f;
    *p.shortAmount = 40.0f;
    *p.selfCare = 30.0f;
    *p.selfCareStyle = 1;
    *p.tapeQuality = 33.0f;
    *p.desyncPhaseMid = 90.0f;
    *p.motor = 2.0f;
}

struct SplitCase
{
    int prepared;                // block size given to prepareToPlay
    int hostBlock;               // what one processor receives at once
    std::vector<int> passBlocks; // what the other receives for the same stretch
};
} // namespace

TEST(ChannelChain, LongBlocksGiveTheOutputOfTheirPasses)
{
    const SplitCase cases[] = {
        {256, 1024, {256, 256, 256, 256}},
        {4096, 4096, {2047, 2047, 2}},
        {1000, 4000, {1000, 1000, 1000, 0, 1000}}, // a zero-length block changes nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hostBlock);
        Rig whole(48000.0, c.prepared, 5), split(48000.0, c.prepared, 5);
        for (auto* rig : {&whole, &split})
        {
            setBusyParameters(**rig);
            rig->prepare(48000.0, c.prepared);
        }
        FakePlayHead head;
        head.bpm = 100.0;
        head.playing = true;
        whole->setPlayHead(&head);
        split->setPlayHead(&head);

        for (int b = 0; b < 4; ++b)
        {
            if (b == 2)
            {
                *whole->tapeQuality = 90.0f;
                *split->tapeQuality = 90.0f;
            }
            const auto expected = whole.run(c.hostBlock);
            int offset = 0;
            for (int n : c.passBlocks)
            {
                const auto got = split.run(n);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(got.getSample(ch, i), expected.getSample(ch, offset + i))
                            << "block " << b << ", channel " << ch << ", sample " << offset + i;
                offset += n;
            }
        }
        whole->setPlayHead(nullptr);
        split->setPlayHead(nullptr);
    }
}

// The longest pass the chain runs at 48 kHz; the work buffers hold one pass.
constexpr int kLongestPass = 2047;

TEST(ChannelChain, LongBlocksNeverWritePastAWorkBuffer)
{
    constexpr float kSentinel = 12345.0f;
    constexpr size_t kGuard = 4096;
    for (int prepared : {64, 512, 3000})
    {
        SCOPED_TRACE(prepared);
        Rig rig(48000.0, prepared);
        setBusyParameters(*rig);
        rig.prepare(48000.0, prepared);
        auto buffers = SpoolieTestAccess::workBuffers(*rig);
        std::vector<size_t> sizes;
        for (auto* b : buffers)
        {
            sizes.push_back(b->size());
            EXPECT_EQ(b->size(), static_cast<size_t>(std::min(prepared, kLongestPass)));
            b->resize(b->size() + kGuard, kSentinel);
        }
        for (int block : {4 * prepared, 3 * prepared + 1, 8191})
            rig.run(block);
        for (size_t k = 0; k < buffers.size(); ++k)
            for (size_t i = sizes[k]; i < buffers[k]->size(); ++i)
                ASSERT_EQ((*buffers[k])[i], kSentinel) << "buffer " << k << " written at " << i;
    }
}

// A host may announce any maximum block size, or none: beyond the longest
// pass, the work buffers stay one pass long and the output for the same host
// blocks is bit for bit the output after announcing 512.
TEST(ChannelChain, AnnouncedMaximaBeyondTheLongestPassChangeNeitherBuffersNorOutput)
{
    constexpr int kBlock = 512;
    constexpr int kTotal = 5118 + 4 * kBlock;
    // Both channels of every block, one after the other.
    const auto render = [](int announced)
    {
        Rig rig(48000.0, announced);
        setBusyParameters(*rig);
        rig.prepare(48000.0, announced);
        size_t longest = 0;
        for (const auto* b : SpoolieTestAccess::workBuffers(*rig))
            longest = std::max(longest, b->size());
        EXPECT_LE(longest, static_cast<size_t>(kLongestPass)) << "work buffers after announcing " << announced;
        std::vector<float> out;
        for (int done = 0; done < kTotal; done += kBlock)
        {
            const auto block = rig.run(kBlock);
            for (int ch = 0; ch < 2; ++ch)
                out.insert(out.end(), block.getReadPointer(ch), block.getReadPointer(ch) + kBlock);
        }
        return out;
    };
    const auto expected = render(kBlock);
    for (int announced : {-512, 0, kLongestPass + 1, 1 << 24, 1 << 30})
    {
        SCOPED_TRACE(announced);
        const auto got = render(announced);
        const auto difference = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
        EXPECT_TRUE(difference.first == got.end() && difference.second == expected.end())
            << "the output differs from sample " << (difference.first - got.begin());
    }
}
