#pragma once

// A test suite that runs once per kernel path: every level this CPU has; the
// levels it lacks are skipped. Instantiate with
//     INSTANTIATE_TEST_SUITE_P(Paths, Suite, kEverySimdLevel, simdLevelTestName);
#include "dsp/FAST/CpuDispatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace FAST::detail
{
// Test names and failure messages name the level.
inline void PrintTo(SimdLevel level, std::ostream* os)
{
    *os << simdLevelName(level);
}
} // namespace FAST::detail

class SimdLevelTest : public ::testing::TestWithParam<FAST::detail::SimdLevel>
{
  protected:
    void SetUp() override
    {
        if (GetParam() > FAST::detail::detectedSimdLevel())
            GTEST_SKIP() << "CPU lacks " << FAST::detail::simdLevelName(GetParam());
        FAST::detail::limitSimdLevel(GetParam());
    }
    void TearDown() override { FAST::detail::limitSimdLevel(FAST::detail::kWidestSimdLevel); }
};

inline const auto kEverySimdLevel = ::testing::Values(FAST::detail::SimdLevel::Baseline, FAST::detail::SimdLevel::Avx2,
                                                      FAST::detail::SimdLevel::Avx512);

inline std::string simdLevelTestName(const ::testing::TestParamInfo<FAST::detail::SimdLevel>& info)
{
    switch (info.param)
    {
    case FAST::detail::SimdLevel::Avx512:
        return "Avx512";
    case FAST::detail::SimdLevel::Avx2:
        return "Avx2Fma";
    case FAST::detail::SimdLevel::Baseline:
        break;
    }
    return "Baseline";
}
