#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/VectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The polar conversions agree with the plain std:: loop within 1e-5 relative
// (phase: 1e-5 relative or 1e-6 absolute near 0; magnitude: 1e-5 relative).
TEST(VectorOps, PolarConversionsMatchStdWithin1e5Relative)
{
    for (int n : {1, 5, 8, 13, 1024, 1025})
    {
        const auto c = randomVector(2 * static_cast<std::size_t>(n), 7, -100.0f, 100.0f);
        std::vector<float> mag(static_cast<std::size_t>(n)), ph(static_cast<std::size_t>(n));
        FAST::cartToPolar(n, c.data(), mag.data(), ph.data());
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<std::size_t>(i);
            const float re = c[2 * k], im = c[2 * k + 1];
            const float m = std::hypot(re, im);
            const float p = std::atan2(im, re);
            EXPECT_NEAR(mag[k], m, 1e-5f * m) << "i=" << i;
            EXPECT_NEAR(ph[k], p, std::max(1e-5f * std::fabs(p), 1e-6f)) << "i=" << i;
        }

        std::vector<float> back(2 * static_cast<std::size_t>(n));
        FAST::polarToCart(n, mag.data(), ph.data(), back.data());
        for (int i = 0; i < n; ++i)
        {
            const auto k = static_cast<std::size_t>(i);
            const float re = mag[k] * std::cos(ph[k]);
            const float im = mag[k] * std::sin(ph[k]);
            // Relative to the magnitude: cos/sin of a component near zero.
            EXPECT_NEAR(back[2 * k], re, 1e-5f * mag[k]) << "i=" << i;
            EXPECT_NEAR(back[2 * k + 1], im, 1e-5f * mag[k]) << "i=" << i;
        }
    }
}

TEST(VectorOps, PolarSpecialValues)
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
}
