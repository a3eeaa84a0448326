/*
 * Pins the BlockRules arithmetic to exact numbers: the kernel index from quality, decibel gains,
 * the tempo-driven glide coefficient, and uniform draws.
 */
#include "processor/BlockValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

TEST(BlockRules, TapeKernelIndexFromQuality)
{
    const struct
    {
        float quality;
        int kernel;
    } cases[] = {{0.0f, 0}, {50.0f, 249}, {75.0f, 374}, {100.0f, 499}};
    // With 500 kernels, quality 50 gives 249, not 250, so q / 100 * 499 = 249.5 is truncated.
    // Likewise 75 gives 374.25, which becomes 374.
    for (const auto& c : cases)
        EXPECT_EQ(BlockRules::tapeKernelIndex(500, c.quality), c.kernel) << c.quality;
}

TEST(BlockRules, GainsFromDecibels)
{
    EXPECT_EQ(BlockRules::decibelsToGain(0.0f), 1.0f);
    EXPECT_EQ(BlockRules::decibelsToGain(-40.0f), static_cast<float>(std::pow(10.0, -2.0)));
    EXPECT_EQ(BlockRules::outputGain(), 0.56234133f);
}

TEST(BlockRules, ShiftGlideCoefficientFromTheTempo)
{
    // 120 BPM at 48 kHz expects exp(-1/6). A tempo of 0 expects exp(-1/24000) rather than failing.
    EXPECT_EQ(BlockRules::shiftGlideCoefficient(48000.0, 120.0), static_cast<float>(1.0 - std::exp(-1.0 / 6.0)));
    EXPECT_NEAR(BlockRules::shiftGlideCoefficient(48000.0, 120.0), 0.1535f, 1.0e-4f);
    EXPECT_EQ(BlockRules::shiftGlideCoefficient(48000.0, 0.0), static_cast<float>(1.0 - std::exp(-1.0 / 24000.0)));
    // A tempo so fast that the glide is under one block: no glide.
    EXPECT_EQ(BlockRules::shiftGlideCoefficient(48000.0, 1000.0), 1.0f);
}

TEST(BlockRules, UniformDrawTakesTheFirstDrawAsTheLowWord)
{
    std::mt19937 engine(7), reference(7);
    const double a = reference(), b = reference();
    // The first draw is the low 32 bits and the second the high, divided by 2^64.
    EXPECT_EQ(BlockRules::uniformFromTwoDraws(engine), (a + b * 4294967296.0) / 18446744073709551616.0);
    // The value is low + u * (high - low): 10 + 0.5 * 290 = 155, and u = 1 gives the top, -6.
    EXPECT_EQ(BlockRules::randomValueInRange(10.0f, 300.0f, 0.5), 155.0f);
    EXPECT_EQ(BlockRules::randomValueInRange(-90.0f, -6.0f, 1.0), -6.0f);
}
