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
    fresh.reset(48000.0, 0.01);
    fresh.setTarget(1.0f);
    states.push_back(fresh);
    states.push_back({std::nextafter(1.0f, 0.0f), 0.5f, 1.0f, true});
    return states;
}

std::vector<float> ramp(unsigned n, float start, float step)
{
    std::vector<float> v(n);
    for (unsigned i = 0; i < n; ++i)
        v[i] = start + step * static_cast<float>(i);
    return v;
}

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
        SmootherRuns::bypassCrossfade(n, a.data(), got.data(), fast);
        for (unsigned i = 0; i < n; ++i)
        {
            const float g = plain.getNext();
            want[i] = g * a[i] + (1.0f - g) * want[i];
        }
        EXPECT_EQ(got, want);
        expectSameSmoother(fast, plain);

        fast = plain = state;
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
    } cases[] = {{0.0f, 0.0f},  {0.0f, -0.0f},   {-0.0f, 0.0f}, {90.0f, 90.0f},
                 {0.0f, 90.0f}, {-300.0f, 0.0f}, {5.0f, 5.004f}};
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
            ASSERT_EQ(std::signbit(got[i]), std::signbit(want[i])) << i;
        }
        EXPECT_EQ(fast.value, plain.value);
        EXPECT_EQ(std::signbit(fast.value), std::signbit(plain.value));
    }
}

// What the idle stages rely on: a crossfade standing at 0 returns its first
// input bit for bit, whatever finite value the other side holds, for every
// block yieldsFirstAtZero passes; a -0 meeting a positive other side comes
// out +0, so a block holding one must not pass.
TEST(SmootherRuns, CrossfadeAtZeroReturnsItsFirstInputWhereThatIsVouchedFor)
{
    const float firsts[] = {0.0f, -0.0f, 1.0e-40f, -1.0e-40f, 0.3f, -0.3f, 1000.0f, -1000.0f, 3.0e38f};
    const float others[] = {0.0f, -0.0f, 1.0f, -1.0f, 1.0e-40f, -1.0e-40f, 2.0e38f, -2.0e38f};
    for (const float a : firsts)
    {
        for (const float b : others)
        {
            SmoothFloat g{0.0f, 0.01f, 0.0f, false};
            ASSERT_TRUE(SmootherRuns::settledAtZero(g));
            const std::vector<float> first(5, a);
            const std::vector<float> other(5, b);
            std::vector<float> out(5);
            SmootherRuns::crossfade(5, first.data(), other.data(), out.data(), g);
            const bool same = std::signbit(out[2]) == std::signbit(a) && out[2] == a;
            if (SmootherRuns::yieldsFirstAtZero(5, first.data()))
                EXPECT_TRUE(same) << a << " against " << b;
            else
                EXPECT_TRUE(std::signbit(a) && a == 0.0f) << a; // vouches for all but -0
        }
    }
    // One -0 anywhere in a block is enough to refuse it.
    std::vector<float> block(37, 0.5f);
    block[36] = -0.0f;
    EXPECT_FALSE(SmootherRuns::yieldsFirstAtZero(37, block.data()));
    EXPECT_TRUE(SmootherRuns::yieldsFirstAtZero(36, block.data()));
    // A crossfade at -0 is not one at 0: -0 * b flips the sign of a zero result.
    EXPECT_FALSE(SmootherRuns::settledAtZero(SmoothFloat{-0.0f, 0.01f, 0.0f, false}));
    EXPECT_FALSE(SmootherRuns::settledAtZero(SmoothFloat{1.0e-30f, 0.01f, 0.0f, false}));
}
