#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/CpuDispatch.h"
#include "dsp/FAST/VectorOps.h"
#include "tests/dsp/SimdLevelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

std::vector<float> randomVector(std::size_t n, std::uint32_t seed, float lo = -1.0f, float hi = 1.0f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(lo, hi);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

} // namespace

TEST(AlignedBuffer, IsAlignedAndZeroed)
{
    for (std::size_t n : {1u, 3u, 64u, 1025u})
    {
        FAST::AlignedBuffer<float> b(n);
        ASSERT_EQ(b.size(), n);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % FAST::kAlignment, 0u);
        for (float v : b)
            EXPECT_EQ(v, 0.0f);
    }
    FAST::AlignedBuffer<float> empty;
    EXPECT_TRUE(empty.empty());
    FAST::AlignedBuffer<float> moved(FAST::AlignedBuffer<float>(8));
    EXPECT_EQ(moved.size(), 8u);
}

TEST(VectorOps, ElementwiseResults)
{
    struct Case
    {
        int n;
    };
    const Case cases[] = {{1}, {3}, {7}, {8}, {17}, {1024}, {1027}};
    for (const auto& c : cases)
    {
        const auto a = randomVector(static_cast<std::size_t>(c.n), 1);
        const auto b = randomVector(static_cast<std::size_t>(c.n), 2);

        auto sum = b;
        FAST::add(c.n, a.data(), sum.data());
        auto prod = b;
        FAST::multiply(c.n, a.data(), prod.data());
        std::vector<float> copied(static_cast<std::size_t>(c.n), 5.0f);
        FAST::copy(c.n, a.data(), copied.data());
        auto zeroed = a;
        FAST::zero(c.n, zeroed.data());

        for (int i = 0; i < c.n; ++i)
        {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(sum[k], b[k] + a[k]) << "n=" << c.n << " i=" << i;
            EXPECT_EQ(prod[k], b[k] * a[k]) << "n=" << c.n << " i=" << i;
            EXPECT_EQ(copied[k], a[k]);
            EXPECT_EQ(zeroed[k], 0.0f);
        }
    }
}

TEST(VectorOps, MoveHandlesOverlapBothWays)
{
    std::vector<float> v(20);
    for (int i = 0; i < 20; ++i)
        v[static_cast<std::size_t>(i)] = static_cast<float>(i);
    auto up = v;
    FAST::move(10, up.data(), up.data() + 5); // forward overlap
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(up[static_cast<std::size_t>(i + 5)], static_cast<float>(i));
    auto down = v;
    FAST::move(10, down.data() + 5, down.data()); // backward overlap
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(down[static_cast<std::size_t>(i)], static_cast<float>(i + 5));
}

TEST(VectorOps, CountZeroTouchesNothing)
{
    // Null source pointers prove nothing is read; the sentinels prove nothing is written.
    const float sentinel = 42.0f;
    for (int n : {0, -1})
    {
        float dst[4] = {sentinel, sentinel, sentinel, sentinel};
        float dst2[4] = {sentinel, sentinel, sentinel, sentinel};
        FAST::add(n, nullptr, dst);
        FAST::copy(n, nullptr, dst);
        FAST::move(n, nullptr, dst);
        FAST::multiply(n, nullptr, dst);
        FAST::zero(n, dst);
        FAST::cartToPolar(n, nullptr, dst, dst2);
        FAST::polarToCart(n, nullptr, nullptr, dst);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(dst[i], sentinel) << "n=" << n;
            EXPECT_EQ(dst2[i], sentinel) << "n=" << n;
        }
    }
}

// The polar conversions run on each path this CPU has.
class FastPolar : public SimdLevelTest
{
};

INSTANTIATE_TEST_SUITE_P(Paths, FastPolar, kEverySimdLevel, simdLevelTestName);

// The polar conversions agree with the plain std:: loop within 1e-5 relative:
// magnitude relative to itself, phase relative to itself (or 1e-6 rad near 0),
// the Cartesian components relative to the magnitude (a component near zero
// is cos or sin near its zero crossing).
TEST_P(FastPolar, MatchesStdWithin1e5Relative)
{
    struct Case
    {
        int n;
        float scale; // components uniform in [-scale, scale]
    };
    const Case cases[] = {{1, 1.0f},     {5, 100.0f},   {8, 1.0f},    {13, 1e-20f}, {1024, 1.0f},
                          {1025, 1e20f}, {4097, 3e-3f}, {64, 1e-35f}, {64, 1e37f}};
    for (const auto& c : cases)
    {
        const auto un = static_cast<std::size_t>(c.n);
        const auto z = randomVector(2 * un, 7 + static_cast<std::uint32_t>(c.n), -c.scale, c.scale);
        std::vector<float> mag(un + 1, -5.0f), ph(un + 1, -5.0f);
        FAST::cartToPolar(c.n, z.data(), mag.data(), ph.data());
        EXPECT_EQ(mag[un], -5.0f) << "wrote past the end";
        EXPECT_EQ(ph[un], -5.0f) << "wrote past the end";
        for (std::size_t k = 0; k < un; ++k)
        {
            const float re = z[2 * k], im = z[2 * k + 1];
            const float m = std::hypot(re, im);
            const float p = std::atan2(im, re);
            ASSERT_NEAR(mag[k], m, 1e-5f * m) << "n=" << c.n << " k=" << k;
            ASSERT_NEAR(ph[k], p, std::max(1e-5f * std::fabs(p), 1e-6f)) << "n=" << c.n << " k=" << k;
        }

        std::vector<float> back(2 * un + 1, -5.0f);
        FAST::polarToCart(c.n, mag.data(), ph.data(), back.data());
        EXPECT_EQ(back[2 * un], -5.0f) << "wrote past the end";
        for (std::size_t k = 0; k < un; ++k)
        {
            const float re = mag[k] * std::cos(ph[k]);
            const float im = mag[k] * std::sin(ph[k]);
            ASSERT_NEAR(back[2 * k], re, 1e-5f * mag[k]) << "n=" << c.n << " k=" << k;
            ASSERT_NEAR(back[2 * k + 1], im, 1e-5f * mag[k]) << "n=" << c.n << " k=" << k;
            // And the round trip returns the input.
            ASSERT_NEAR(back[2 * k], z[2 * k], 2e-6f * mag[k]);
            ASSERT_NEAR(back[2 * k + 1], z[2 * k + 1], 2e-6f * mag[k]);
        }
    }
}

TEST_P(FastPolar, PhasesOverSeveralTurns)
{
    // polarToCart accepts any phase, as the phase vocoder accumulates them.
    const int n = 1000;
    std::vector<float> mag(n, 2.0f), ph(n), c(2 * n);
    for (int i = 0; i < n; ++i)
        ph[static_cast<std::size_t>(i)] = -50.0f + 0.1f * static_cast<float>(i);
    FAST::polarToCart(n, mag.data(), ph.data(), c.data());
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    {
        ASSERT_NEAR(c[2 * i], 2.0f * std::cos(ph[i]), 2e-5f) << i;
        ASSERT_NEAR(c[2 * i + 1], 2.0f * std::sin(ph[i]), 2e-5f) << i;
    }
}

TEST_P(FastPolar, MixedMagnitudesInOneVector)
{
    // Each group of lanes mixes huge, tiny, zero and ordinary values, so the
    // fast magnitude path and its full-range fallback both run.
    const float values[] = {3e38f, 1e-40f, 0.0f, 1.0f, -2e-30f, 5e25f, -7.0f, 1e-20f};
    std::vector<float> c;
    for (float a : values)
        for (float b : values)
        {
            c.push_back(a);
            c.push_back(b);
        }
    const int n = static_cast<int>(c.size() / 2);
    std::vector<float> mag(static_cast<std::size_t>(n)), ph(static_cast<std::size_t>(n));
    FAST::cartToPolar(n, c.data(), mag.data(), ph.data());
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
    {
        const float m = std::hypot(c[2 * k], c[2 * k + 1]);
        const float p = std::atan2(c[2 * k + 1], c[2 * k]);
        // Subnormal components (1e-40) are exact only to their own precision;
        // 3e38 twice overflows to infinity in both.
        if (std::isinf(m))
            EXPECT_EQ(mag[k], m) << c[2 * k] << ", " << c[2 * k + 1];
        else
            EXPECT_NEAR(mag[k], m, 1e-5f * m + 1e-44f) << c[2 * k] << ", " << c[2 * k + 1];
        EXPECT_NEAR(ph[k], p, std::max(1e-5f * std::fabs(p), 1e-6f)) << c[2 * k] << ", " << c[2 * k + 1];
    }
}

TEST_P(FastPolar, SpecialValues)
{
    const float c[] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, -2.0f, 3.0f, 4.0f};
    float mag[5], ph[5];
    FAST::cartToPolar(5, c, mag, ph);
    EXPECT_EQ(mag[0], 0.0f);
    EXPECT_EQ(ph[0], 0.0f);
    EXPECT_NEAR(ph[1], static_cast<float>(M_PI), 1e-6f);
    EXPECT_NEAR(ph[2], static_cast<float>(M_PI / 2), 1e-6f);
    EXPECT_NEAR(ph[3], static_cast<float>(-M_PI / 2), 1e-6f);
    EXPECT_NEAR(mag[3], 2.0f, 1e-6f);
    EXPECT_NEAR(mag[4], 5.0f, 5e-6f);
    float back[10];
    FAST::polarToCart(5, mag, ph, back);
    EXPECT_EQ(back[0], 0.0f);
    EXPECT_EQ(back[1], 0.0f);
}
