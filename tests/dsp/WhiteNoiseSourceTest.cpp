/*
 * Checks that WhiteNoiseSource turns each output of a standard 32-bit Mersenne Twister into
 * exactly one float. It must match bit for bit for every seed, for each SIMD kernel the CPU
 * offers, and across fill sizes that straddle the 624-word regeneration. The tests seed the public
 * engine and switch its kernel before filling.
 */
#include "dsp/WhiteNoiseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
float referenceSample(std::mt19937& reference)
{
    // The 2^-32 scale puts u in [0, 1], not [0, 1): 4294967295 rounds to 4294967296.0f, so u can
    // reach 1.0 and the sample 1.0.
    const float u = static_cast<float>(reference()) * (1.0f / 4294967296.0f);
    return -1.0f + 2.0f * u;
}
} // namespace

TEST(WhiteNoiseSource, FillZeroWritesNothingAndKeepsTheEngine)
{
    WhiteNoiseSource source;
    const MersenneTwister before = source.engine;
    float sentinel = 42.0f;
    source.fill(0, &sentinel);
    EXPECT_EQ(sentinel, 42.0f);
    // Engine equality compares the whole state, so consuming even one word on an empty fill would
    // fail here.
    EXPECT_TRUE(source.engine == before);

    // Also part-way through a state: a copy taken there keeps step with it.
    float some[5];
    source.fill(5, some);
    MersenneTwister copy = source.engine;
    source.fill(0, &sentinel);
    EXPECT_EQ(sentinel, 42.0f);
    EXPECT_TRUE(source.engine == copy);
    // Equal next outputs show the copy and the source are still in step after the empty fill.
    EXPECT_EQ(source.engine(), copy());
}

TEST(WhiteNoiseSource, EachSampleIsMinusOnePlusTwiceOneEngineOutputScaled)
{
    WhiteNoiseSource source;
    source.engine.seed(1234u);
    std::mt19937 reference(1234u);

    std::vector<float> out(4096);
    source.fill(static_cast<unsigned>(out.size()), out.data());
    double sum = 0.0;
    for (float v : out)
    {
        EXPECT_EQ(v, referenceSample(reference));
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / out.size(), 0.0, 0.05);
}

// Fill sizes that start and end on every side of the 624-word regeneration,
// for each kernel the CPU runs.
TEST(WhiteNoiseSource, MatchesTheStandardEngineBitForBitAcrossOddFillSizes)
{
    // Three rounds of these sizes total 41850 samples, which the final check relies on.
    const unsigned sizes[] = {0, 1, 623, 624, 625, 4096, 3, 621, 1, 1248, 7, 0, 2000, 5, 4096};
    const MersenneTwister::Kernel kernels[] = {MersenneTwister::Kernel::sse2, MersenneTwister::Kernel::avx2};
    for (auto kernel : kernels)
    {
        if (!MersenneTwister::available(kernel))
            continue;
        for (unsigned seed : {1234u, 5489u, 0u, 0xffffffffu})
        {
            WhiteNoiseSource source;
            source.engine.seed(seed);
            source.engine.useKernel(kernel);
            std::mt19937 reference(seed);
            // The 8 spare slots keep the guard at out[n] in bounds for the largest size, 4096.
            std::vector<float> out(4096 + 8);
            unsigned total = 0;
            for (int round = 0; round < 3; ++round)
                for (unsigned n : sizes)
                {
                    // A guard after the block catches a write past n.
                    out[n] = 42.0f;
                    source.fill(n, out.data());
                    ASSERT_EQ(out[n], 42.0f) << n;
                    for (unsigned i = 0; i < n; ++i)
                    {
                        const float expected = referenceSample(reference);
                        ASSERT_EQ(out[i], expected) << "seed " << seed << " sample " << total + i << " fill " << n;
                        ASSERT_GE(out[i], -1.0f);
                        ASSERT_LE(out[i], 1.0f);
                    }
                    total += n;
                }
            EXPECT_GT(total, 40000u);
        }
    }
}

TEST(WhiteNoiseSource, InstancesAreSeededIndependently)
{
    WhiteNoiseSource a;
    WhiteNoiseSource b;
    float x[8], y[8];
    a.fill(8, x);
    b.fill(8, y);
    bool allEqual = true;
    for (int i = 0; i < 8; ++i)
        allEqual = allEqual && x[i] == y[i];
    // Two default instances must not start from the same state, or all 8 samples would match.
    EXPECT_FALSE(allEqual);
}
