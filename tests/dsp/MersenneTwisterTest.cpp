/*
 * Checks MersenneTwister against std::mt19937 for each SIMD kernel this CPU offers. It covers
 * single outputs, blocks of awkward sizes that straddle state regenerations, reseeding, copying
 * with equality, and a float fill scaled into a range. kernels() keeps only the kernels that
 * available() reports, so on a CPU with neither kernel the per-kernel loops run no iterations.
 */
#include "dsp/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
// Besides the default 5489 of std::mt19937, the seeds include zero, one, the high bit alone and
// all bits set.
const std::uint32_t kSeeds[] = {0u, 1u, 5489u, 1234u, 0x80000000u, 0xdeadbeefu, 0xffffffffu};

std::vector<MersenneTwister::Kernel> kernels()
{
    std::vector<MersenneTwister::Kernel> k;
    for (auto kernel : {MersenneTwister::Kernel::sse2, MersenneTwister::Kernel::avx2})
        if (MersenneTwister::available(kernel))
            k.push_back(kernel);
    return k;
}
} // namespace

TEST(MersenneTwister, DefaultSeedGivesTheStandardTenThousandthOutput)
{
    // The C++ standard fixes the 10000th output of a default-constructed mt19937.
    for (auto kernel : kernels())
    {
        MersenneTwister engine;
        engine.useKernel(kernel);
        std::uint32_t x = 0;
        for (int i = 0; i < 10000; ++i)
            x = engine();
        EXPECT_EQ(x, 4123659995u);
    }
}

TEST(MersenneTwister, SingleOutputsMatchTheStandardEngine)
{
    for (auto kernel : kernels())
        for (std::uint32_t seed : kSeeds)
        {
            MersenneTwister engine(seed);
            engine.useKernel(kernel);
            std::mt19937 reference(seed);
            for (int i = 0; i < 5000; ++i)
                ASSERT_EQ(engine(), reference()) << "seed " << seed << " output " << i;
        }
}

TEST(MersenneTwister, BlockOutputsMatchTheStandardEngineAcrossRegenerations)
{
    // The sizes sit on both sides of the 624-word state and near twice it, and include 0, 1 and
    // small odd counts. Running the list twice starts each block at a different offset into the
    // state.
    const unsigned sizes[] = {0, 1, 623, 624, 625, 4096, 2, 3, 5, 8, 9, 617, 1247, 1249};
    for (auto kernel : kernels())
        for (std::uint32_t seed : kSeeds)
        {
            MersenneTwister engine(seed);
            engine.useKernel(kernel);
            std::mt19937 reference(seed);
            std::vector<std::uint32_t> out(4096 + 1);
            unsigned total = 0;
            for (int round = 0; round < 2; ++round)
                for (unsigned n : sizes)
                {
                    // A sentinel one past the block shows that generate writes exactly n words;
                    // out has 4097 entries, so even n = 4096 has room for it.
                    out[n] = 0x5a5a5a5au;
                    engine.generate(n, out.data());
                    ASSERT_EQ(out[n], 0x5a5a5a5au) << "wrote past " << n;
                    for (unsigned i = 0; i < n; ++i)
                        ASSERT_EQ(out[i], reference()) << "seed " << seed << " output " << total + i;
                    // total only labels failures with the running output index.
                    total += n;
                }
            // Single steps interleave with blocks.
            for (int i = 0; i < 700; ++i)
                ASSERT_EQ(engine(), reference());
        }
}

TEST(MersenneTwister, ReseedingRestartsTheSequence)
{
    MersenneTwister engine(7u);
    std::vector<std::uint32_t> first(1000), second(1000);
    engine.generate(1000, first.data());
    engine.seed(7u);
    engine.generate(1000, second.data());
    EXPECT_EQ(first, second);
    engine.seed(8u);
    engine.generate(1000, second.data());
    EXPECT_NE(first, second);
}

TEST(MersenneTwister, CopiesCompareEqualAndStayInStep)
{
    MersenneTwister a(99u);
    a.generate(10, std::vector<std::uint32_t>(10).data());
    // The copy takes the full state and position, so a and b give the same outputs until only one
    // of them is stepped.
    MersenneTwister b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a(), b());
    a();
    EXPECT_TRUE(a != b);
    b();
    EXPECT_TRUE(a == b);
    // c differs in seed and stands at 11 outputs, while a stands at 12.
    MersenneTwister c(100u);
    c.generate(11, std::vector<std::uint32_t>(11).data());
    EXPECT_TRUE(a != c);
}

TEST(MersenneTwister, UniformFillIsTheScaledOutputInTheGivenOrderOfOperations)
{
    for (auto kernel : kernels())
    {
        MersenneTwister engine(31u);
        engine.useKernel(kernel);
        std::mt19937 reference(31u);
        const struct
        {
            float lower, upper;
        } ranges[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {-0.3f, 0.7f}, {2.0f, -5.0f}};
        std::vector<float> out(1500);
        for (const auto& r : ranges)
        {
            engine.fillUniform(static_cast<unsigned>(out.size()), out.data(), r.lower, r.upper);
            for (float v : out)
            {
                // u is the raw 32-bit output times 2^-32, which lies in [0, 1). ASSERT_EQ fixes
                // the float expression lower + span times u exactly. One reference stream runs on
                // through all four fills, because each fill takes the next 1500 outputs.
                const float u = static_cast<float>(reference()) * (1.0f / 4294967296.0f);
                ASSERT_EQ(v, r.lower + (r.upper - r.lower) * u);
            }
        }
    }
}
