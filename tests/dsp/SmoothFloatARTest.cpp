/*
 * Checks SmoothFloatAR, a one-pole follower that steps toward its target with the attack
 * coefficient when rising and the release coefficient otherwise. Each coefficient is 1 - exp(-x /
 * halfRate).
 */
#include "dsp/SmoothFloatAR.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SmoothFloatAR, ConstructionSetsBothCoefficientsFromRate100)
{
    SmoothFloatAR s(48000.0f);
    EXPECT_EQ(s.sampleRate, 48000.0f);
    EXPECT_EQ(s.halfRate, 24000.0f);
    EXPECT_EQ(s.attack, 1.0f - std::exp(-100.0f / 24000.0f));
    EXPECT_EQ(s.release, s.attack);
    EXPECT_EQ(s.value, 0.0f);
}

TEST(SmoothFloatAR, SetAttackReleaseUsesHalfRate)
{
    SmoothFloatAR s(44100.0f);
    s.setAttackRelease(3.0f, 0.5f);
    EXPECT_EQ(s.attack, 1.0f - std::exp(-3.0f / 22050.0f));
    EXPECT_EQ(s.release, 1.0f - std::exp(-0.5f / 22050.0f));
}

TEST(SmoothFloatAR, RisesWithAttackFallsWithRelease)
{
    SmoothFloatAR s(48000.0f);
    s.attack = 0.5f;
    s.release = 0.25f;
    EXPECT_EQ(s.getNext(10.0f), 5.0f);
    EXPECT_EQ(s.getNext(1.0f), 4.0f); // 5 + (1 - 5) * 0.25
}

TEST(SmoothFloatAR, JumpsTheLastHundredth)
{
    SmoothFloatAR s(48000.0f);
    s.attack = 0.5f;
    s.release = 0.5f;
    s.value = 1.0f;
    // From 1 toward 1.005, a step of 0.5 would give 1.0025, yet the value lands on the target
    // itself.
    EXPECT_EQ(s.getNext(1.005f), 1.005f);
    EXPECT_EQ(s.getNext(1.005f), 1.005f); // equal target: release, value unchanged
    EXPECT_EQ(s.getNext(0.995f + 0.0f), 0.995f);
}
