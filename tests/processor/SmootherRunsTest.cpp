/*
 * Checks that each SmootherRuns block loop gives bit-identical samples, and leaves the smoother in
 * an identical state, compared with one getNext call per sample. The fixed states cover settled,
 * gliding, freshly reset, and one float step from the target. The follower test also compares
 * signed zeros.
 */
#include "processor/SmootherRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Smoother states: settled at 0, at 1 and in between, gliding, just reset
// (snapping), and one a single step from its target.
std::vector<SmoothFloat> smootherStates()
{
    std::vector<SmoothFloat> states;
    for (float v : {0.0f, 1.0f, 0.37f})
        states.push_back({v, 0.01f, v, false});
    states.push_back({0.2f, 0.01f, 0.9f, false});
    SmoothFloat fresh;
    // Reset at 48 kHz and then given target 1, this is the freshly reset state that snaps.
    fresh.reset(48000.0, 0.01);
    fresh.setTarget(1.0f);
    states.push_back(fresh);
    // The current value here sits one float below the target of 1.
    states.push_back({std::nextafter(1.0f, 0.0f), 0.5f, 1.0f, true});
    return states;
}

// Gives n values, start + step * i.
std::vector<float> ramp(unsigned n, float start, float step)
{
    std::vector<float> v(n);
    for (unsigned i = 0; i < n; ++i)
        v[i] = start + step * static_cast<float>(i);
    return v;
}

// All four fields must match exactly, so a block loop cannot drift in its coefficient or snap
// flag.
void expectSameSmoother(const SmoothFloat& a, const SmoothFloat& b)
{
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.coeff, b.coeff);
    EXPECT_EQ(a.snapNext, b.snapNext);
}
} // namespace

// Each block loop against stepping the smoother once per sample.
TEST(SmootherRuns, MatchStepwiseSmoothing)
{
    constexpr unsigned n = 300;
    const auto a = ramp(n, -1.0f, 0.007f), b0 = ramp(n, 0.5f, -0.003f);
    for (const auto& state : smootherStates())
    {
        SCOPED_TRACE(testing::Message() << state.current << " -> " << state.target);
        SmoothFloat fast = state, plain = state;
        auto got = b0, want = b0;
        // The same buffer is passed as input and output, so crossfade must work in place. Its
        // reference weights a by 1 - g.
        SmootherRuns::crossfade(n, a.data(), got.data(), got.data(), fast);
        for (unsigned i = 0; i < n; ++i)
        {
            const float g = plain.getNext();
            want[i] = a[i] * (1.0f - g) + g * want[i];
        }
        EXPECT_EQ(got, want);
        expectSameSmoother(fast, plain);

        fast = plain = state;
        got = want = b0;
        // bypassCrossfade weights the other way: a by g and the buffer by 1 - g.
        SmootherRuns::bypassCrossfade(n, a.data(), got.data(), fast);
        for (unsigned i = 0; i < n; ++i)
        {
            const float g = plain.getNext();
            want[i] = g * a[i] + (1.0f - g) * want[i];
        }
        EXPECT_EQ(got, want);
        expectSameSmoother(fast, plain);

        fast = plain = state;
        // smootherSteps writes each smoothed value itself, one per sample.
        SmootherRuns::smootherSteps(n, fast, got.data());
        for (unsigned i = 0; i < n; ++i)
            want[i] = plain.getNext();
        EXPECT_EQ(got, want);
        expectSameSmoother(fast, plain);
    }
}

TEST(SmootherRuns, FollowerMatchesStepwiseFollowing)
{
    constexpr unsigned n = 200;
    const struct
    {
        float value, target;
    } cases[] = {{0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, 0.0f}, {90.0f, 90.0f}, {0.0f, 90.0f}, {-300.0f, 0.0f}, {5.0f, 5.004f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " -> " << c.target);
        SmoothFloatAR fast(48000.0f), plain(48000.0f);
        fast.setAttackRelease(3.0000029f, 1.8541038f);
        plain.setAttackRelease(3.0000029f, 1.8541038f);
        fast.value = plain.value = c.value;
        std::vector<float> got(n), want(n);
        SmootherRuns::followerSteps(n, fast, c.target, got.data());
        for (unsigned i = 0; i < n; ++i)
            want[i] = plain.getNext(c.target);
        for (unsigned i = 0; i < n; ++i)
        {
            ASSERT_EQ(got[i], want[i]) << i;
            // The signbit check tells -0 from 0, which == treats as equal, so the cases with 0 and
            // -0 must keep the stepwise sign.
            ASSERT_EQ(std::signbit(got[i]), std::signbit(want[i])) << i;
        }
        EXPECT_EQ(fast.value, plain.value);
        EXPECT_EQ(std::signbit(fast.value), std::signbit(plain.value));
    }
}
