/*
 * Checks smoothingCoefficient and SmoothFloat, a one-pole glide whose coefficient comes from a
 * sample count. It covers the count taken by reset, targets that snap until the first getNext,
 * exact landing on the target, and the handling of NaN and subnormal values.
 */
#include "dsp/SmoothFloat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(SmoothingCoefficient, FollowsOneMinusExpOfMinusOneOverN)
{
    struct Case
    {
        int n;
        float expected;
    };
    // Counts of zero or below give 1, which is a jump in one step; n = 1 gives 1 - 1/e, about
    // 0.632.
    const Case cases[] = {
        {-3, 1.0f},
        {0, 1.0f},
        {1, static_cast<float>(1.0 - std::exp(-1.0))},
        {479, static_cast<float>(1.0 - std::exp(-1.0 / 479.0))},
        {5759, static_cast<float>(1.0 - std::exp(-1.0 / 5759.0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smoothingCoefficient(c.n), c.expected) << "n = " << c.n;
}

TEST(SmoothFloat, DefaultStateSnapsToFirstTarget)
{
    SmoothFloat s;
    EXPECT_EQ(s.current, 0.0f);
    EXPECT_EQ(s.coeff, 1.0f);
    EXPECT_EQ(s.target, 0.0f);
    EXPECT_TRUE(s.snapNext);
}

TEST(SmoothFloat, ResetTruncatesTheSampleCountOfAWidenedFloatTime)
{
    struct Case
    {
        double rate;
        float seconds;
        int n;
    };
    // 0.01f widens to just above 0.01, 0.12f to just below: 479 and 5759 at 48 kHz.
    const Case cases[] = {
        {48000.0, 0.01f, 479}, {48000.0, 0.12f, 5759}, {44100.0, 0.33f, 14553}, {48000.0, 0.00001f, 0}};
    // The count is the truncated product of rate and widened seconds: 44100 times 0.33f is just
    // over 14553, so n = 14553. 48000 times 0.00001f is about 0.48, which truncates to 0 and gives
    // coefficient 1.
    for (const auto& c : cases)
    {
        SmoothFloat s;
        s.current = 3.0f;
        s.target = 4.0f;
        s.snapNext = false;
        // reset also clears current and target and sets snapNext again, whatever the earlier state
        // was.
        s.reset(c.rate, static_cast<double>(c.seconds));
        EXPECT_EQ(s.current, 0.0f);
        EXPECT_EQ(s.target, 0.0f);
        EXPECT_TRUE(s.snapNext);
        EXPECT_EQ(s.coeff, smoothingCoefficient(c.n)) << c.rate << " " << c.seconds;
    }
}

TEST(SmoothFloat, TargetsSnapUntilTheFirstStep)
{
    SmoothFloat s;
    s.reset(48000.0, 0.01);
    s.setTarget(0.5f);
    EXPECT_EQ(s.current, 0.5f);
    // While snapNext is set, each setTarget moves current along with the target.
    s.setTarget(1.0f);
    EXPECT_EQ(s.current, 1.0f);
    EXPECT_EQ(s.getNext(), 1.0f);
    EXPECT_FALSE(s.snapNext);
    // The first getNext uses up the snap, so a new target now leaves current alone and later steps
    // glide.
    s.setTarget(2.0f);
    EXPECT_EQ(s.current, 1.0f);
    const float next = s.getNext();
    EXPECT_GT(next, 1.0f);
    EXPECT_LT(next, 2.0f);
}

TEST(SmoothFloat, CoefficientOneReachesEachTargetInOneStep)
{
    SmoothFloat s;
    s.reset(48000.0, 0.00001); // under one sample
    // This first getNext uses up the snap; after it, coefficient 1 still lands on each new target
    // in one step.
    s.setTarget(0.0f);
    s.getNext();
    s.setTarget(0.7f);
    EXPECT_EQ(s.getNext(), 0.7f);
    s.setTarget(-3.0f);
    EXPECT_EQ(s.getNext(), -3.0f);
}

TEST(SmoothFloat, GlideHalvesTheDistanceAndLandsExactly)
{
    SmoothFloat s;
    s.coeff = 0.5f;
    s.snapNext = false;
    s.target = 1.0f;
    // Each step adds coeff times (target - current), which halves the gap: 0.5, 0.75, 0.875.
    EXPECT_EQ(s.getNext(), 0.5f);
    EXPECT_EQ(s.getNext(), 0.75f);
    EXPECT_EQ(s.getNext(), 0.875f);

    int steps = 3;
    float previous = 0.875f;
    // Once a halved step no longer changes the float, the glide must take the target outright; the
    // 100-step cap ends the loop if that never happens.
    while (s.current != 1.0f && steps < 100)
    {
        const float v = s.getNext();
        EXPECT_GT(v, previous);
        previous = v;
        ++steps;
    }
    EXPECT_EQ(s.current, 1.0f);
    EXPECT_LT(steps, 100);
}

TEST(SmoothFloat, EqualValueReturnsUnchanged)
{
    SmoothFloat s;
    s.coeff = 0.25f;
    s.current = s.target = 0.3f;
    s.snapNext = false;
    // With current equal to target, the value comes back untouched.
    EXPECT_EQ(s.getNext(), 0.3f);
    EXPECT_EQ(s.current, 0.3f);
}

TEST(SmoothFloat, NaNTargetIsNeverEqual)
{
    SmoothFloat s;
    s.coeff = 0.5f;
    s.snapNext = false;
    s.target = std::nanf("");
    // NaN compares unequal to everything, so the equal-value shortcut is skipped and the step
    // carries NaN into the result.
    EXPECT_TRUE(std::isnan(s.getNext()));
}

TEST(SmoothFloat, SubnormalStepsFlushToZeroThenJumpToTarget)
{
    // From 0 toward a tiny target: the step is subnormal, flushes to 0, and
    // counts as no progress, so the target is taken exactly.
    SmoothFloat s;
    s.coeff = 0.5f;
    s.snapNext = false;
    s.current = 0.0f;
    s.target = FLT_MIN * 1.5f;
    EXPECT_EQ(s.getNext(), s.target);
    EXPECT_EQ(s.current, s.target);

    // From a normal value toward 0: values on the way are never subnormal.
    SmoothFloat d;
    d.coeff = 0.5f;
    d.snapNext = false;
    d.current = FLT_MIN * 4.0f;
    d.target = 0.0f;
    // Halving from 4 times FLT_MIN passes 2 times FLT_MIN and FLT_MIN. The next half would be
    // subnormal, so the value must go to 0 instead. Ten steps bound the loop.
    for (int i = 0; i < 10 && d.current != 0.0f; ++i)
    {
        const float v = d.getNext();
        EXPECT_NE(std::fpclassify(v), FP_SUBNORMAL);
    }
    EXPECT_EQ(d.current, 0.0f);
}
