#include "dsp/WowDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

std::vector<float> noise(size_t n, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = u(engine);
    return v;
}
} // namespace

TEST(WowDelay, ZeroDepthPassesTheInputThrough)
{
    WowDelay w(48000, 480000);
    const auto in = noise(2000, 1);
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
    const auto in = noise(20000, 2);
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
        {0.0, 0.0f, 90.0f, 0.25},   // fresh
        {0.25, 90.0f, 45.0f, 0.125}, // then 45
        {0.9, 0.0f, 90.0f, 0.15},   // past 1 wraps down
        {0.1, 90.0f, 0.0f, 0.85},   // below 0 wraps up
        {0.75, 0.0f, 90.0f, 0.0},   // exactly 1 wraps to 0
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
