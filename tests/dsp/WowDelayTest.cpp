#include "dsp/WowDelay.h"
#include "dsp/DelayRead.h"
#include "tests/dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// The wow delay written out step by step, plainly: the reference for the
// class's per-sample and block paths.
struct ReferenceWow
{
    int sampleRate;
    int size;
    std::vector<float> buffer;
    double phase = 0.0;
    int writeIndex = 0;
    SmoothFloat delay;

    ReferenceWow(int rate, int maxDelay) : sampleRate(rate), size(2 * maxDelay), buffer(static_cast<size_t>(size))
    {
        delay.coeff = smoothingCoefficient(static_cast<int>(static_cast<float>(rate) * 0.003f));
    }

    float read(float d) const
    {
        float pos = static_cast<float>(writeIndex) - d;
        if (pos < 0)
            pos += static_cast<float>(size);
        if (pos >= static_cast<float>(size))
            pos -= static_cast<float>(size);
        const float frac = pos - std::floor(pos);
        const int i1 = static_cast<int>(pos + 1.0f) % size;
        const int i0 = static_cast<int>(pos) % size;
        return buffer[static_cast<size_t>(i0)] +
               (buffer[static_cast<size_t>(i1)] - buffer[static_cast<size_t>(i0)]) * frac;
    }

    float process(float x, float rate, float seconds)
    {
        const double increment = 1.0 / static_cast<double>(static_cast<float>(sampleRate) / rate);
        float depth = static_cast<float>(sampleRate) * seconds;
        if (depth >= static_cast<float>(size))
            depth = static_cast<float>(size - 1);
        depth = depth / rate;
        buffer[static_cast<size_t>(writeIndex)] = x;
        const double c = std::cos(phase * 6.2831854820251465);
        const float m = static_cast<float>(1.0 - (c + 1.0) * 0.5);
        phase += increment;
        if (phase >= 1.0)
            phase -= 1.0;
        delay.setTarget(m * depth);
        const float y = read(delay.getNext());
        writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
        return y;
    }
};

} // namespace

TEST(WowDelay, ZeroDepthPassesTheInputThrough)
{
    WowDelay w(48000, 480000);
    const auto in = randomSignal(2000, 1);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(w.process(in[i], 0.7f, 0.0f), in[i]) << i;
}

TEST(WowDelay, OneHertzAndTenMillisecondsSweepsZeroTo480AndBack)
{
    WowDelay w(48000, 480000);
    float lowest = 1e9f;
    float highest = -1e9f;
    float highestTarget = -1e9f;
    int highestAt = -1;
    for (int i = 0; i < 48000; ++i)
    {
        w.process(0.0f, 1.0f, 0.01f);
        if (i == 0)
        {
            EXPECT_EQ(w.delay.current, 0.0f); // phase 0 gives m = 0
        }
        if (w.delay.current > highest)
        {
            highest = w.delay.current;
            highestAt = i;
        }
        lowest = std::min(lowest, w.delay.current);
        highestTarget = std::max(highestTarget, w.delay.target);
    }
    EXPECT_FLOAT_EQ(w.depth, 480.0f);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_NEAR(highestTarget, 480.0f, 1e-3f);
    EXPECT_NEAR(highest, 480.0f, 0.1f); // the smoother rounds the peak off a little
    // The 3 ms smoother lags the peak at phase 0.5 by about 144 samples.
    EXPECT_NEAR(highestAt, 24000 + 144, 30);
    // One cycle per second: the phase is back near 0.
    EXPECT_NEAR(std::fmod(w.phase + 0.5, 1.0) - 0.5, 0.0, 1e-9);
}

TEST(WowDelay, SampleAndBlockPathsFollowTheSteps)
{
    const int rate = 44100;
    const auto in = randomSignal(20000, 2);
    std::vector<float> rates(in.size());
    std::vector<float> depths(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        rates[i] = 0.05f + 4.8f * static_cast<float>(i) / static_cast<float>(in.size());
        depths[i] = 0.04888f * static_cast<float>((i / 3000) % 2);
    }
    ReferenceWow reference(rate, 441000);
    WowDelay perSample(rate, 441000);
    WowDelay block(rate, 441000);
    std::vector<float> expected(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        expected[i] = reference.process(in[i], rates[i], depths[i]);
        ASSERT_EQ(perSample.process(in[i], rates[i], depths[i]), expected[i]) << i;
    }

    std::vector<float> out(in.size());
    for (size_t start = 0; start < in.size(); start += 700) // chunks that are not a multiple of the block's own
    {
        const int n = static_cast<int>(std::min<size_t>(700, in.size() - start));
        block.process(n, in.data() + start, out.data() + start, rates.data() + start, depths.data() + start);
    }
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_NEAR(block.phase, reference.phase, 1e-12);
}

TEST(WowDelay, PhaseOffsetMovesTheOscillatorByTheChange)
{
    struct Case
    {
        double phase;
        float offsetDegrees; // offset already set
        float newDegrees;
        double expected;
    };
    const Case cases[] = {
        {0.0, 0.0f, 90.0f, 0.25},    // fresh
        {0.25, 90.0f, 45.0f, 0.125}, // then 45
        {0.9, 0.0f, 90.0f, 0.15},    // past 1 wraps down
        {0.1, 90.0f, 0.0f, 0.85},    // below 0 wraps up
        {0.75, 0.0f, 90.0f, 0.0},    // exactly 1 wraps to 0
    };
    for (const auto& c : cases)
    {
        WowDelay w(48000, 48000);
        w.phase = c.phase;
        w.phaseOffset = c.offsetDegrees / 360.0f;
        w.setPhaseOffset(c.newDegrees);
        EXPECT_NEAR(w.phase, c.expected, 1e-7) << c.phase << " " << c.offsetDegrees << " -> " << c.newDegrees;
        EXPECT_GE(w.phase, 0.0);
        EXPECT_LT(w.phase, 1.0);
        EXPECT_EQ(w.phaseOffset, c.newDegrees / 360.0f);
    }
}

TEST(WowDelay, RestartRealignsToTheOffsetAndJumpsTheDelay)
{
    WowDelay w(48000, 480000);
    w.setPhaseOffset(90.0f);
    for (int i = 0; i < 5000; ++i)
        w.process(0.0f, 1.3f, 0.01f);
    w.restart();
    EXPECT_EQ(w.phase, static_cast<double>(0.25f));
    w.process(0.0f, 1.0f, 0.01f);
    // m = 0.5 at phase 0.25, and no glide: the delay is at its target.
    EXPECT_FLOAT_EQ(w.delay.current, 0.5f * 480.0f);
    EXPECT_EQ(w.delay.current, w.delay.target);
}

namespace
{
// The state one block leaves behind, compared field by field.
void expectSameState(const WowDelay& a, const WowDelay& b, const std::string& where)
{
    EXPECT_EQ(a.phase, b.phase) << where;
    EXPECT_EQ(a.writeIndex, b.writeIndex) << where;
    EXPECT_EQ(a.delay.current, b.delay.current) << where;
    EXPECT_EQ(a.delay.target, b.delay.target) << where;
    EXPECT_EQ(a.delay.snapNext, b.delay.snapNext) << where;
    EXPECT_EQ(a.rateHz, b.rateHz) << where;
    EXPECT_EQ(a.increment, b.increment) << where;
    EXPECT_EQ(a.depth, b.depth) << where;
    EXPECT_EQ(a.ringWrite, b.ringWrite) << where;
    EXPECT_TRUE(a.ring == b.ring) << where;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST(WowDelay, ProcessManyMatchesSeparateBlocksBitForBit)
{
    // What happens before a block: nothing, a restart of one delay or of all,
    // a new phase offset for one delay, another rate or depth for one delay
    // over the block, or its delay smoother moved.
    enum class Before
    {
        nothing,
        restart,
        restartAll,
        offset,
        otherRate,
        otherDepth,
        otherDelay
    };
    struct Step
    {
        int length;
        Before before;
        int which; // delay touched by `before`
        float degrees;
    };
    struct Case
    {
        const char* name;
        int sampleRate;
        int maxDelay; // small ones wrap the write index and clamp the depth
        int count;
        std::vector<Step> steps;
        // Same offsets, rates and depths for every delay (the inputs still
        // differ): they sweep alike until a step sets one apart.
        bool alike = false;
    };
    const std::vector<Case> cases = {
        {"three, odd lengths",
         48000,
         48000,
         3,
         {{1, Before::nothing, 0, 0},
          {37, Before::nothing, 0, 0},
          {512, Before::nothing, 0, 0},
          {37, Before::restart, 1, 0},
          {1, Before::offset, 2, 135.0f},
          {512, Before::offset, 0, 10.0f},
          {511, Before::restart, 2, 0},
          {257, Before::nothing, 0, 0}}},
        {"three, short buffers",
         44100,
         300,
         3,
         {{512, Before::nothing, 0, 0},
          {37, Before::offset, 1, 180.0f},
          {1, Before::restart, 0, 0},
          {512, Before::nothing, 0, 0},
          {255, Before::restart, 1, 0},
          {512, Before::nothing, 0, 0}}},
        {"one",
         48000,
         4800,
         1,
         {{37, Before::nothing, 0, 0},
          {512, Before::restart, 0, 0},
          {1, Before::offset, 0, 90.0f},
          {512, Before::nothing, 0, 0}}},
        {"two",
         96000,
         9600,
         2,
         {{512, Before::offset, 1, 60.0f},
          {37, Before::nothing, 0, 0},
          {1, Before::restart, 1, 0},
          {512, Before::nothing, 0, 0}}},
        {"six, more than one group",
         48000,
         2400,
         6,
         {{512, Before::nothing, 0, 0},
          {37, Before::restart, 5, 0},
          {1, Before::offset, 4, 45.0f},
          {512, Before::restart, 0, 0},
          {300, Before::nothing, 0, 0}}},
        {"empty block",
         48000,
         4800,
         3,
         {{37, Before::nothing, 0, 0}, {0, Before::restart, 1, 0}, {37, Before::nothing, 0, 0}}},
        // One delay's phase moves away and back, then its rate, its depth and
        // its delay smoother differ for a block; a restart of all brings the
        // delays together again each time.
        {"three alike, one phase apart and back",
         48000,
         48000,
         3,
         {{512, Before::nothing, 0, 0},
          {37, Before::nothing, 0, 0},
          {512, Before::offset, 1, 90.0f},
          {300, Before::offset, 1, 45.0f},
          {512, Before::restartAll, 0, 0},
          {512, Before::nothing, 0, 0},
          {1, Before::nothing, 0, 0},
          {257, Before::otherRate, 2, 0},
          {512, Before::nothing, 0, 0},
          {512, Before::restartAll, 0, 0},
          {700, Before::nothing, 0, 0},
          {300, Before::otherDepth, 0, 0},
          {512, Before::restartAll, 0, 0},
          {512, Before::nothing, 0, 0},
          {200, Before::otherDelay, 1, 0},
          {512, Before::nothing, 0, 0}},
         true},
        {"four alike, short buffers",
         44100,
         300,
         4,
         {{512, Before::nothing, 0, 0},
          {512, Before::restart, 3, 0},
          {512, Before::nothing, 0, 0},
          {37, Before::otherRate, 0, 0},
          {512, Before::restartAll, 0, 0},
          {512, Before::nothing, 0, 0}},
         true},
        {"two alike",
         96000,
         9600,
         2,
         {{512, Before::nothing, 0, 0}, {100, Before::offset, 0, 30.0f}, {512, Before::nothing, 0, 0}},
         true},
    };

    for (const auto& c : cases)
    {
        const auto count = static_cast<size_t>(c.count);
        std::vector<WowDelay> separate;
        std::vector<WowDelay> together;
        for (size_t s = 0; s < count; ++s)
        {
            separate.emplace_back(c.sampleRate, c.maxDelay);
            together.emplace_back(c.sampleRate, c.maxDelay);
            const float degrees = c.alike ? 45.0f : 180.0f * static_cast<float>(s) / static_cast<float>(count);
            separate.back().setPhaseOffset(degrees);
            together.back().setPhaseOffset(degrees);
        }

        size_t total = 0;
        for (const auto& step : c.steps)
            total += static_cast<size_t>(step.length);
        // Per delay: its own input, rate ramp and depth, the depth stepping
        // between two values (the second beyond a short buffer) every 700 samples.
        std::vector<std::vector<float>> input(count), rates(count), deltas(count);
        for (size_t s = 0; s < count; ++s)
        {
            input[s] = randomSignal(total, static_cast<unsigned>(10 + s));
            rates[s].resize(total);
            deltas[s].resize(total);
            const float spread = c.alike ? 0.0f : static_cast<float>(s);
            for (size_t i = 0; i < total; ++i)
            {
                rates[s][i] = 0.3f + 1.7f * spread + 6.0f * static_cast<float>(i) / static_cast<float>(total);
                deltas[s][i] = ((i / 700) % 2 == 0 ? 0.002f : 0.03f) * (1.0f + 0.5f * spread);
            }
        }

        size_t at = 0;
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            const Step& step = c.steps[k];
            const auto which = static_cast<size_t>(step.which);
            if (step.before == Before::restart)
            {
                separate[which].restart();
                together[which].restart();
            }
            else if (step.before == Before::restartAll)
            {
                for (size_t s = 0; s < count; ++s)
                {
                    separate[s].restart();
                    together[s].restart();
                }
            }
            else if (step.before == Before::offset)
            {
                separate[which].setPhaseOffset(step.degrees);
                together[which].setPhaseOffset(step.degrees);
            }

            const auto len = static_cast<size_t>(step.length);
            if (step.before == Before::otherRate)
                for (size_t i = at; i < at + len; ++i)
                    rates[which][i] *= 1.25f;
            if (step.before == Before::otherDepth)
                for (size_t i = at; i < at + len; ++i)
                    deltas[which][i] *= 0.5f;
            if (step.before == Before::otherDelay)
            {
                separate[which].delay.current += 3.0f;
                together[which].delay.current += 3.0f;
            }
            std::vector<std::vector<float>> expected(count, std::vector<float>(len));
            std::vector<std::vector<float>> actual(count);
            for (size_t s = 0; s < count; ++s)
            {
                separate[s].process(step.length, input[s].data() + at, expected[s].data(), rates[s].data() + at,
                                    deltas[s].data() + at);
                actual[s].assign(input[s].begin() + static_cast<std::ptrdiff_t>(at),
                                 input[s].begin() + static_cast<std::ptrdiff_t>(at + len)); // in place
            }
            std::vector<WowDelay*> delays;
            std::vector<const float*> ins, rs, ds;
            std::vector<float*> outs;
            for (size_t s = 0; s < count; ++s)
            {
                delays.push_back(&together[s]);
                ins.push_back(actual[s].data());
                outs.push_back(actual[s].data());
                rs.push_back(rates[s].data() + at);
                ds.push_back(deltas[s].data() + at);
            }
            WowDelay::processMany(c.count, delays.data(), step.length, ins.data(), outs.data(), rs.data(), ds.data());

            for (size_t s = 0; s < count; ++s)
            {
                const std::string where =
                    std::string(c.name) + ", block " + std::to_string(k) + ", delay " + std::to_string(s);
                for (size_t i = 0; i < len; ++i)
                    ASSERT_TRUE(sameBits(actual[s][i], expected[s][i]))
                        << where << ", sample " << i << ": " << actual[s][i] << " vs " << expected[s][i];
                expectSameState(together[s], separate[s], where);
            }
            at += len;
        }
    }
}

namespace
{
// One stretch of a drive: the rate and depth controls glide toward their
// targets through 120 ms smoothers as the processor's do, the phase offset
// jumps, and a restart may come first.
struct Stretch
{
    float rateHz;
    float deltaSeconds;
    float phaseDegrees;
    bool restartFirst;
    double seconds;
};

// How far behind the newest sample the farthest neighbour that a read
// weighs lies (the newer one has no weight on a whole-sample delay).
int distanceOf(const WowDelay& w, int writeIndex, float delay)
{
    const DelayPosition at = delayPosition(w.size, writeIndex, delay);
    const auto behind = [&](int i) { return writeIndex - i < 0 ? writeIndex - i + w.size : writeIndex - i; };
    return at.frac == 0.0f ? behind(at.i0) : std::max(behind(at.i0), behind(at.i1));
}
} // namespace

// A ring that holds what the sweep can reach reads, at the extremes of the
// rate and depth controls and of the phase, through restarts and jumps between
// them, only samples it still holds, and gives what the whole ring gives.
TEST(WowDelay, HeldRingReadsOnlyWhatItHoldsAtEveryExtreme)
{
    // The processor's control ranges: 0.05 to 4.8541 Hz, 0 to 48.88 ms.
    const float slowest = 0.05f;
    const float fastest = 4.8541f;
    const float deepest = 48.88f / 1000.0f;
    struct Drive
    {
        const char* name;
        bool reachesDeepest; // ends up reading about as far back as the ring holds
        std::vector<Stretch> stretches;
    };
    const std::vector<Drive> drives = {
        {"deepest, restarted at the peak once the ring is full",
         true,
         {{slowest, deepest, 180.0f, false, 1.1}, {slowest, deepest, 180.0f, true, 0.05}}},
        {"jumps between the extremes",
         false,
         {{fastest, 0.0f, 0.0f, false, 0.2},
          {slowest, deepest, 180.0f, false, 1.2}, // rate and depth glide to the deepest swing
          {fastest, deepest, 0.0f, true, 0.1},
          {slowest, deepest, 180.0f, true, 0.1}, // depth at its deepest, the rate still gliding down
          {slowest, 0.0f, 90.0f, false, 0.2},
          {slowest, deepest, 180.0f, false, 0.6},
          {slowest, deepest, 0.0f, true, 0.05},
          {slowest, deepest, 180.0f, false, 0.1},
          {fastest, 0.0f, 180.0f, true, 0.05}}},
    };
    const int rates[] = {8000, 44100, 48000, 96000, 192000, 768000};

    for (const int rate : rates)
        for (const auto& drive : drives)
        {
            const int maxDelay = 10 * rate;
            const int held = WowDelay::samplesToHold(rate, maxDelay, slowest, deepest);
            SCOPED_TRACE(std::string(drive.name) + " at " + std::to_string(rate) + " Hz, " + std::to_string(held) +
                         " held");
            ASSERT_LT(held, 2 * maxDelay / 10); // about a second, not the whole 20 s
            WowDelay short_(rate, maxDelay, held);
            WowDelay whole(rate, maxDelay);
            SmoothFloat rateSmoother;
            SmoothFloat deltaSmoother;
            rateSmoother.reset(rate, static_cast<double>(0.12f));
            deltaSmoother.reset(rate, static_cast<double>(0.12f));
            rateSmoother.setTarget(drive.stretches[0].rateHz);
            deltaSmoother.setTarget(drive.stretches[0].deltaSeconds);

            std::minstd_rand random(static_cast<unsigned>(rate));
            std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
            int furthest = 0;
            long long written = 0;
            for (const auto& stretch : drive.stretches)
            {
                short_.setPhaseOffset(stretch.phaseDegrees);
                whole.setPhaseOffset(stretch.phaseDegrees);
                if (stretch.restartFirst)
                {
                    short_.restart();
                    whole.restart();
                }
                rateSmoother.setTarget(stretch.rateHz);
                deltaSmoother.setTarget(stretch.deltaSeconds);
                const auto n = static_cast<long long>(stretch.seconds * rate);
                for (long long i = 0; i < n; ++i, ++written)
                {
                    const float x = uniform(random);
                    const float r = rateSmoother.getNext();
                    const float d = deltaSmoother.getNext();
                    const int writeIndex = short_.writeIndex;
                    const float y = short_.process(x, r, d);
                    const float expected = whole.process(x, r, d);
                    const int back = distanceOf(short_, writeIndex, short_.delay.current);
                    furthest = std::max(furthest, back);
                    ASSERT_LT(back, held) << "sample " << written;
                    ASSERT_TRUE(sameBits(y, expected)) << "sample " << written << ": " << y << " vs " << expected;
                }
            }
            // Within the millisecond's cushion and the rounding allowance.
            if (drive.reachesDeepest)
            {
                EXPECT_GT(furthest, held - rate / 1000 - 8);
            }
        }
}
