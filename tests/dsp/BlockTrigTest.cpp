#include "dsp/BlockTrig.h"

#include <gtest/gtest.h>

#include <cmath>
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

    using BlockTrigKernels::Kind;
    for (const Kind kind : {Kind::sse2, Kind::avx2, Kind::avx512})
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
