/*
 * Checks SmoothOneShot, a looper with a history ring twice its maximum snippet length. It copies
 * the newest captureLength samples into a playback snippet with raised-cosine fades at both ends.
 * It replays that snippet, interpolating linearly, at a rate of snippet length over requested
 * length. At each loop end a seeded std::mt19937 decides by probability whether to recapture,
 * which needs a full snippet of input written since the last capture. write feeds the history,
 * setCaptureLength sets the rate, capture fills the snippet and resets the written count, and
 * process plays and loops.
 */
#include "dsp/SmoothOneShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<float> ramp(int from, int count)
{
    std::vector<float> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        v[static_cast<size_t>(i)] = static_cast<float>(from + i);
    return v;
}

// A looper holding samples 600..999 of a ramp as its snippet, fades of 10.
SmoothOneShot rampSnippet()
{
    // Maximum 1000 and seed 420; writing 0 to 999 and capturing 400 takes samples 600 to 999.
    SmoothOneShot s(1000, 420);
    s.fadeLength = 10;
    const auto r = ramp(0, 1000);
    s.write(1000, r.data());
    s.setCaptureLength(400);
    s.capture();
    return s;
}

float fadeIn(int i, int f)
{
    // A raised-cosine gain that goes from 0 at i = 0 to 1 at i = f.
    return static_cast<float>(0.5 - 0.5 * std::cos(i * 3.141592653589793 / f));
}
} // namespace

TEST(SmoothOneShot, FreshLooperPlaysSilenceAndStandsStill)
{
    SmoothOneShot s(500, 69);
    std::vector<float> out(2000, 1.0f);
    s.process(2000, out.data());
    // The output starts at 1, so the test sees the looper overwrite it with zeros rather than just
    // leave it.
    EXPECT_EQ(out, std::vector<float>(2000, 0.0f));
    EXPECT_EQ(s.position, 0.0);
}

TEST(SmoothOneShot, CaptureTakesTheNewestSamplesWithFadesAtBothEnds)
{
    const auto s = rampSnippet();
    ASSERT_EQ(s.playback.size(), 400u);
    EXPECT_EQ(s.length, 400);
    // A capture resets the count of samples written since the last capture.
    EXPECT_EQ(s.written, 0);
    EXPECT_EQ(s.playback.front(), 0.0f);
    EXPECT_EQ(s.playback.back(), 0.0f);
    // Samples 11 to 388 lie past both fades and keep their ramp values exactly.
    for (int i = 11; i < 389; ++i)
        ASSERT_EQ(s.playback[static_cast<size_t>(i)], static_cast<float>(600 + i)) << i;
    for (int i = 0; i <= 10; ++i)
    {
        EXPECT_FLOAT_EQ(s.playback[static_cast<size_t>(i)], (600.0f + i) * fadeIn(i, 10)) << i;
        // The fade-out mirrors the fade-in.
        EXPECT_FLOAT_EQ(s.playback[static_cast<size_t>(399 - i)], (999.0f - i) * fadeIn(i, 10)) << i;
    }
}

TEST(SmoothOneShot, TooLittleHistoryLeavesTheSnippet)
{
    auto s = rampSnippet();
    const auto before = s.playback;
    const auto more = ramp(5000, 399);
    // 399 new samples is one short of the 400 needed, so capture leaves the snippet alone and the
    // count keeps growing.
    s.write(399, more.data());
    s.capture();
    EXPECT_EQ(s.playback, before);
    EXPECT_EQ(s.written, 399);
}

TEST(SmoothOneShot, RateOneLoopsTheSnippetAndRestartsAtTheLastSample)
{
    auto s = rampSnippet();
    std::vector<float> out(1000);
    s.process(1000, out.data());
    // The play position wraps to 0 once it reaches index 399. At rate 1 the loop is therefore 399
    // samples long, and index 399 is never played.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], s.playback[static_cast<size_t>(i % 399)]) << i;
}

TEST(SmoothOneShot, ShorterLengthReplaysFaster)
{
    auto s = rampSnippet();
    // 400 held over 200 requested gives rate 2, and the rate still snaps because process has not
    // run yet.
    s.setCaptureLength(200);
    EXPECT_EQ(s.rate.current, 2.0);
    EXPECT_EQ(s.captureLength, 200);
    std::vector<float> out(600);
    s.process(600, out.data());
    // Positions run 0, 2, up to 398, then 400, which is past 399 and wraps to 0: a 200-sample
    // loop.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], s.playback[static_cast<size_t>(2 * (i % 200))]) << i;
}

TEST(SmoothOneShot, LengthsThatDoNotRequestANewRateLeaveItAlone)
{
    // 400 equals the snippet length, and 0 and -5 are not positive. All three leave the rate at 1
    // and requestedLength at 400, though captureLength stores the value given.
    for (const int length : {400, 0, -5})
    {
        auto s = rampSnippet();
        s.setCaptureLength(length);
        EXPECT_EQ(s.rate.target, 1.0) << length;
        EXPECT_EQ(s.rate.current, 1.0) << length;
        EXPECT_EQ(s.requestedLength, 400) << length;
        EXPECT_EQ(s.captureLength, length) << length;
    }
}

TEST(SmoothOneShot, LengthChangeAfterTheFirstStepGlidesAtOnce)
{
    // The rate's coefficient is 1: after the snapping state a new target is
    // still reached at the next step.
    auto s = rampSnippet();
    std::vector<float> out(10);
    s.process(10, out.data());
    s.setCaptureLength(100);
    // 400 over 100 sets the target to 4, but process has already used up the snap, so current
    // stays 1 until the next step.
    EXPECT_EQ(s.rate.current, 1.0);
    EXPECT_EQ(s.rate.target, 4.0);
    s.process(1, out.data());
    EXPECT_EQ(s.rate.current, 4.0);
}

TEST(SmoothOneShot, ProbabilityDecidesAtEachLoopEnd)
{
    struct Case
    {
        double probability;
        bool recaptures;
        int drawsAtFirstEnd; // engine outputs used at the first loop end
    };
    // With probability 0 a loop end draws nothing; with probability 1 it uses two engine outputs
    // and recaptures.
    const Case cases[] = {{0.0, false, 0}, {1.0, true, 2}};
    for (const auto& c : cases)
    {
        auto s = rampSnippet();
        s.probability = c.probability;
        const auto fresh = ramp(2000, 400);
        s.write(400, fresh.data());
        std::vector<float> out(399);
        s.process(399, out.data()); // up to just before the first loop end
        std::mt19937 engine(420);
        EXPECT_EQ(s.engine, engine);
        s.process(1, out.data());
        engine.discard(static_cast<unsigned long long>(c.drawsAtFirstEnd));
        EXPECT_EQ(s.engine, engine) << c.probability;
        // A recapture takes the newest 400 samples, 2000 to 2399, so index 200 holds 2200; without
        // one, the old 600 + 200 remains. Position 1 means the loop end wrapped to 0 and then
        // advanced one step at rate 1.
        EXPECT_EQ(s.playback[200], c.recaptures ? 2200.0f : 800.0f) << c.probability;
        EXPECT_EQ(s.position, 1.0);
    }
}

TEST(SmoothOneShot, ProbabilityOneRecapturesOnlyWithAFullSnippetOfNewInput)
{
    auto s = rampSnippet();
    s.probability = 1.0;
    std::vector<float> out(399);
    const auto little = ramp(3000, 100);
    s.write(100, little.data());
    s.process(399, out.data());
    s.process(1, out.data()); // loop end: only 100 new samples
    // Still 600 + 200: the failed attempt does not reset the count, so the 300 written next bring
    // it to 400.
    EXPECT_EQ(s.playback[200], 800.0f);
    const auto more = ramp(4000, 300);
    s.write(300, more.data());
    s.process(399, out.data()); // next loop end: 400 new samples
    // The new snippet is 3000 to 3099 followed by 4000 to 4299, so index 100 holds 4000.
    EXPECT_EQ(s.playback[100], 4000.0f);
}

TEST(SmoothOneShot, FullHistoryKeepsTheNewestSamples)
{
    // History of 2000 samples; blocks from small to longer than the history.
    for (const int block : {100, 700, 1500, 1999, 2000, 5000})
    {
        SmoothOneShot s(1000, 1);
        int next = 0;
        // At least seven writes and more than 3000 samples overflow the 2000-sample history, and
        // blocks of 2000 and 5000 fill or exceed it on their own.
        const int writes = std::max(7, 3000 / block + 1);
        for (int k = 0; k < writes; ++k)
        {
            const auto r = ramp(next, block);
            s.write(block, r.data());
            next += block;
            // After a write the count stays above 0 and never exceeds the history.
            ASSERT_LE(s.written, 2000) << block;
            ASSERT_GT(s.written, 0) << block;
            // The history ends with the newest samples, in order.
            std::vector<float> newest(static_cast<size_t>(s.written));
            s.copyNewest(s.written, newest.data());
            for (int i = 0; i < s.written; ++i)
                ASSERT_EQ(newest[static_cast<size_t>(i)], static_cast<float>(next - s.written + i))
                    << "block " << block << " write " << k << " index " << i;
        }
        // At least the last block (or the whole history) is kept.
        EXPECT_GE(s.written, std::min(block, 2000)) << block;
        s.fadeLength = 10;
        s.setCaptureLength(1000);
        s.capture();
        // The last 1000 samples end at next - 1, and index 500 lies past the 10-sample fades, so
        // it holds the raw ramp value next - 500.
        EXPECT_EQ(s.playback[500], static_cast<float>(next - 1000 + 500)) << block;
    }
}

TEST(SmoothOneShot, RingHistoryMatchesTheShiftedList)
{
    // The history kept as a list, oldest first, shifted down when it fills
    // (drop the oldest n, or all when fewer are held; keep the newest of an
    // overlong block), against the class's ring.
    const int maxLength = 1000;
    const int size = 2 * maxLength;
    std::vector<float> list(static_cast<size_t>(size), 0.0f);
    int listWritten = 0;

    SmoothOneShot s(maxLength, 3);
    s.fadeLength = 10;
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> blockSize(1, 2600);
    int next = 0;
    for (int k = 0; k < 300; ++k)
    {
        const int n = blockSize(engine);
        const auto block = ramp(next, n);
        next += n;

        // The model drops old samples whenever a write would reach or pass the end. For example,
        // 1500 held and 500 arriving drops 500 and ends at 1500, not 2000.
        if (listWritten + n >= size)
        {
            const int drop = std::min(n, listWritten);
            std::copy(list.begin() + drop, list.begin() + listWritten, list.begin());
            listWritten -= drop;
        }
        // An overlong block keeps only its newest samples: 300 held and 2600 arriving drops all
        // 300, then copies the last 2000.
        const int keep = std::min(n, size - listWritten);
        std::copy(block.end() - keep, block.end(), list.begin() + listWritten);
        listWritten += keep;

        s.write(n, block.data());
        ASSERT_EQ(s.written, listWritten) << "write " << k;
        std::vector<float> newest(static_cast<size_t>(s.written));
        s.copyNewest(s.written, newest.data());
        ASSERT_TRUE(std::equal(newest.begin(), newest.end(), list.begin())) << "write " << k;

        if (k % 7 == 3)
        {
            // Every seventh write tries a capture of 20 to 999 samples, which succeeds only when
            // that many have been written since the last capture.
            const int length = 20 + (k * 37) % (maxLength - 20);
            s.setCaptureLength(length);
            const bool enough = listWritten >= length;
            s.capture();
            if (enough)
            {
                ASSERT_EQ(s.playback.size(), static_cast<size_t>(length));
                // The middle of the snippet lies past the fades, so it equals the model sample
                // exactly.
                ASSERT_EQ(s.playback[static_cast<size_t>(length / 2)],
                          list[static_cast<size_t>(listWritten - length + length / 2)]);
                listWritten = 0; // a capture starts the count afresh, the data stays
            }
            ASSERT_EQ(s.written, listWritten) << "capture " << k;
        }
    }
}

TEST(SmoothOneShot, StretchedReplayInterpolatesBetweenSnippetSamples)
{
    for (const int newLength : {200, 300, 399, 800})
    {
        auto s = rampSnippet();
        s.setCaptureLength(newLength);
        // The rate is snippet length over requested length: 2, about 1.33, about 1.003 and 0.5.
        const double rate = 400.0 / newLength;
        ASSERT_EQ(s.rate.current, rate);
        const std::vector<float> snippet = s.playback;
        std::vector<float> out(2500);
        s.process(static_cast<unsigned>(out.size()), out.data());

        // The reference replays the loop the way the class does: wrap at 399, interpolate linearly
        // between neighbouring snippet samples, and step by rate. ASSERT_EQ requires the same
        // float expression.
        double position = 0.0;
        for (size_t k = 0; k < out.size(); ++k)
        {
            if (static_cast<int>(position) >= 399)
                position = 0.0;
            const int i = static_cast<int>(position);
            const float a = snippet[static_cast<size_t>(i)];
            const float b = i + 1 < 400 ? snippet[static_cast<size_t>(i) + 1] : 0.0f;
            const float frac = static_cast<float>(position - std::floor(position));
            ASSERT_EQ(out[k], a + (b - a) * frac) << "length " << newLength << " sample " << k;
            position += rate;
        }
    }
}

TEST(SmoothOneShot, CaptureLengthsItCannotHoldAreNeverTaken)
{
    // Longer than the constructor reserved, too short for the two fades, or
    // not positive: the snippet stays as it was and nothing is reallocated.
    for (const int length : {1001, 2000, 1 << 30, 10, 3, 0, -7})
    {
        SCOPED_TRACE(length);
        auto s = rampSnippet();
        const auto before = s.playback;
        // Keeping the buffer pointer checks that a rejected length never reallocates the snippet.
        const float* storage = s.playback.data();
        const auto more = ramp(5000, 2000);
        // 2000 fresh samples cover any length up to the maximum of 1000, so only the length itself
        // can block the capture.
        s.write(2000, more.data());
        s.setCaptureLength(length);
        s.capture();
        EXPECT_EQ(s.playback, before);
        EXPECT_EQ(s.playback.data(), storage);
        EXPECT_EQ(s.length, 400);
    }
}
