/*
 * Checks the block arctangent against std::atan. inputs() builds one shared list of edge values, a
 * dense sweep, seeded random draws and random finite bit patterns, and expectCloseToStd requires
 * every output to be within one ulp of the library result, measured by ulpDistance.
 * expectSpecialValues takes any kernel as a function pointer and places zero, infinity and NaN at
 * each position of short blocks. The tests run each kernel this CPU can execute, then the
 * dispatching blockAtan, and also cover in-place and zero-length calls.
 */
#include "dsp/BlockAtan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Distance in representable floats; same-signed finite values only.
std::int64_t ulpDistance(float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Map the sign-magnitude order onto a line so -0 and +0 meet.
    const std::int64_t la = ia < 0 ? -static_cast<std::int64_t>(ia & 0x7fffffff) : ia;
    const std::int64_t lb = ib < 0 ? -static_cast<std::int64_t>(ib & 0x7fffffff) : ib;
    // For example, -0.0f maps to 0 just as +0.0f does, so the distance is 0, while the smallest
    // positive and negative denormals map to 1 and -1, a distance of 2.
    return la > lb ? la - lb : lb - la;
}

std::vector<float> inputs()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> x = {0.0f,  -0.0f,   1e-38f, -1e-38f, 1e-45f,  1e-20f, 1e-7f,   0.001f, 0.1f,    0.4142f, 0.5f,
                            -0.5f, 0.9999f, 1.0f,   -1.0f,   1.0001f, 2.0f,   2.4142f, 3.0f,   10.0f,   -10.0f,  100.0f,
                            1e4f,  1e7f,    -1e7f,  1e20f,   3e38f,   -3e38f, inf,     -inf,   0.7853f, 1.5707f};
    // The drive stage's range (a gained signal, up to a few hundred) densely.
    for (int i = 0; i <= 4000; ++i)
        x.push_back(-200.0f + 0.1f * static_cast<float>(i));
    // A fixed seed gives the same inputs on every run, so any failure reproduces.
    std::mt19937 engine(2024u);
    std::uniform_real_distribution<float> wide(-50.0f, 50.0f);
    std::uniform_real_distribution<float> narrow(-1.5f, 1.5f);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i)
        x.push_back(wide(engine));
    for (int i = 0; i < 20000; ++i)
        x.push_back(narrow(engine));
    // Any finite float at all.
    for (int i = 0; i < 20000; ++i)
    {
        const std::uint32_t b = bits(engine);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Dropping NaN and infinite patterns keeps each expected value a number that ulpDistance
        // can compare; those cases go through expectSpecialValues instead.
        if (std::isfinite(f))
            x.push_back(f);
    }
    // An odd count, so every kernel runs its tail.
    if (x.size() % 2 == 0)
        x.push_back(0.25f);
    return x;
}

void expectCloseToStd(const std::vector<float>& x, const std::vector<float>& out, const char* what)
{
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float expected = std::atan(x[i]);
        ASSERT_LE(ulpDistance(out[i], expected), 1) << what << " x = " << x[i] << " got " << out[i];
    }
}

void expectSpecialValues(void (*run)(int, const float*, float*), const char* what)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The library's float nearest pi/2 is the reference for both infinities, with the sign taken
    // from the input.
    const float halfPi = std::atan(inf);
    // Each value sits in every lane position, among ordinary neighbours.
    for (int len : {1, 3, 4, 5, 8, 9, 16, 17, 33})
        for (int at = 0; at < len; ++at)
        {
            const float specials[] = {0.0f, -0.0f, inf, -inf, nan};
            for (float s : specials)
            {
                // The output is one element longer and prefilled with 42, so the check after the
                // run can catch a write past len, while 0.3 gives the special value ordinary
                // neighbours.
                std::vector<float> x(static_cast<size_t>(len), 0.3f), out(static_cast<size_t>(len) + 1, 42.0f);
                x[static_cast<size_t>(at)] = s;
                run(len, x.data(), out.data());
                const float r = out[static_cast<size_t>(at)];
                if (std::isnan(s))
                    ASSERT_TRUE(std::isnan(r)) << what;
                else if (s == 0.0f)
                {
                    // Equality cannot tell -0 from +0, so the next line compares the sign bits.
                    ASSERT_EQ(r, 0.0f) << what;
                    ASSERT_EQ(std::signbit(r), std::signbit(s)) << what;
                }
                else
                    ASSERT_LE(ulpDistance(r, std::signbit(s) ? -halfPi : halfPi), 1) << what << " " << s;
                ASSERT_EQ(out[static_cast<size_t>(len)], 42.0f) << what << " wrote past " << len;
            }
        }
}
} // namespace

TEST(BlockAtan, EveryKernelThisCpuRunsIsWithinAnUlpOfTheStandardLibrary)
{
    const auto x = inputs();
    const int n = static_cast<int>(x.size());
    using FAST::detail::SimdLevel;
    // Each available kind adds one, and at least one kernel must have run for the test to mean
    // anything.
    int ran = 0;
    for (const SimdLevel kind : {SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512})
    {
        // Kinds this CPU cannot execute are skipped rather than failed.
        if (!BlockAtanKernels::available(kind))
            continue;
        ++ran;
        std::vector<float> out(x.size());
        BlockAtanKernels::atan(kind, n, x.data(), out.data());
        expectCloseToStd(x, out, "kernel");
    }
    EXPECT_GE(ran, 1);

    std::vector<float> out(x.size());
    blockAtan(n, x.data(), out.data());
    expectCloseToStd(x, out, "blockAtan");
}

TEST(BlockAtan, ZeroInfinityAndNaNAtEveryLane)
{
    expectSpecialValues(blockAtan, "blockAtan");
    expectSpecialValues([](int n, const float* x, float* o)
                        { BlockAtanKernels::atan(FAST::detail::SimdLevel::Baseline, n, x, o); },
                        "sse2");
    if (BlockAtanKernels::available(FAST::detail::SimdLevel::Avx2))
        expectSpecialValues([](int n, const float* x, float* o)
                            { BlockAtanKernels::atan(FAST::detail::SimdLevel::Avx2, n, x, o); },
                            "avx2");
    if (BlockAtanKernels::available(FAST::detail::SimdLevel::Avx512))
        expectSpecialValues([](int n, const float* x, float* o)
                            { BlockAtanKernels::atan(FAST::detail::SimdLevel::Avx512, n, x, o); },
                            "avx512");
}

TEST(BlockAtan, InPlaceAndEmptyBlocks)
{
    const auto x = inputs();
    std::vector<float> separate(x.size());
    blockAtan(static_cast<int>(x.size()), x.data(), separate.data());
    std::vector<float> inPlace = x;
    // Input and output share one buffer here, and every element must match the separate-buffer
    // result.
    blockAtan(static_cast<int>(inPlace.size()), inPlace.data(), inPlace.data());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(inPlace[i], separate[i]) << x[i];

    float sentinel = 42.0f;
    // With a count of zero, not even the first output slot may be touched.
    blockAtan(0, x.data(), &sentinel);
    EXPECT_EQ(sentinel, 42.0f);
}
