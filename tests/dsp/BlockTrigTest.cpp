#include "dsp/BlockTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

TEST(BlockTrig, EveryKernelThisCpuRunsAgreesWithTheStandardLibrary)
{
    // Carrier and wow phases: small ones, ones just below 2 pi, and the far
    // negative phases a long downward shift runs into; odd counts leave tails.
    std::vector<double> x;
    for (int i = 0; i < 1001; ++i)
        x.push_back(-7.0 + 0.0147 * i);
    for (int i = 0; i < 37; ++i)
        x.push_back(6.283185307179586 - 1e-12 * i);
    for (int i = 0; i < 301; ++i)
        x.push_back(-4.0e8 - 1234.567 * i);
    const int n = static_cast<int>(x.size());

    using FAST::detail::SimdLevel;
    for (const SimdLevel kind : {SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512})
    {
        if (!BlockTrigKernels::available(kind))
            continue;
        std::vector<double> s(x.size()), c(x.size()), c2(x.size());
        BlockTrigKernels::sinCos(kind, n, x.data(), s.data(), c.data());
        BlockTrigKernels::cos(kind, n, x.data(), c2.data());
        for (size_t i = 0; i < x.size(); ++i)
        {
            // Within an ulp or two of a unit value; converted to float they agree.
            ASSERT_NEAR(s[i], std::sin(x[i]), 4e-16) << static_cast<int>(kind) << " x = " << x[i];
            ASSERT_NEAR(c[i], std::cos(x[i]), 4e-16) << static_cast<int>(kind) << " x = " << x[i];
            ASSERT_NEAR(c2[i], std::cos(x[i]), 4e-16) << static_cast<int>(kind) << " x = " << x[i];
        }
    }

    std::vector<double> s(x.size()), c(x.size()), c2(x.size());
    blockSinCos(n, x.data(), s.data(), c.data());
    blockCos(n, x.data(), c2.data());
    for (size_t i = 0; i < x.size(); ++i)
    {
        ASSERT_NEAR(s[i], std::sin(x[i]), 4e-16) << x[i];
        ASSERT_NEAR(c2[i], std::cos(x[i]), 4e-16) << x[i];
    }
}

TEST(BlockTrig, RepeatedAngleRunsAreWhatEveryKernelGivesForTheCopies)
{
    // The kernels round differently from one another for a few per cent of
    // angles, so many of them, and counts that leave every kind of tail.
    std::vector<double> angles = {0.0, 6.283185307179585, 1.0e-300, -3.0e5, -4.0e8 - 0.123};
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> carrier(-7.0, 7.0);
    for (int i = 0; i < 1000; ++i)
        angles.push_back(carrier(engine));
    const int counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 15, 16, 17, 37, 256};
    using FAST::detail::SimdLevel;
    for (const SimdLevel kind : {SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512})
    {
        if (!BlockTrigKernels::available(kind))
            continue;
        for (const double x : angles)
            for (const int n : counts)
            {
                const std::vector<double> copies(static_cast<size_t>(n), x);
                std::vector<double> s(copies.size()), c(copies.size());
                BlockTrigKernels::sinCos(kind, n, copies.data(), s.data(), c.data());
                SinCosRun runs[kMaxSinCosRuns];
                const int count = BlockTrigKernels::sinCosRepeated(kind, n, x, runs);
                int i = 0;
                for (int k = 0; k < count; ++k)
                    for (; i < runs[k].end; ++i)
                    {
                        // Bit for bit: the carrier built from the runs must be the block's.
                        ASSERT_EQ(std::memcmp(&runs[k].s, &s[static_cast<size_t>(i)], sizeof(double)), 0)
                            << static_cast<int>(kind) << " x = " << x << " n = " << n << " i = " << i;
                        ASSERT_EQ(std::memcmp(&runs[k].c, &c[static_cast<size_t>(i)], sizeof(double)), 0)
                            << static_cast<int>(kind) << " x = " << x << " n = " << n << " i = " << i;
                    }
                EXPECT_EQ(i, n) << static_cast<int>(kind) << " n = " << n;
            }
    }
}
