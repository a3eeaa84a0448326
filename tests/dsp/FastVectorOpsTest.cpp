/*
 * Tests FAST::AlignedBuffer (aligned to kAlignment, zero-filled, movable) and the FAST
 * element-wise routines. In add and multiply the second pointer is both an operand and the
 * destination, so each result is written over that buffer. The checks cover lengths around
 * vector-width boundaries, move with overlapping ranges in both directions, and counts of zero or
 * below, which must neither read nor write.
 */
#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/VectorOps.h"

#include <gtest/gtest.h>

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
    // Lengths just off multiples of 8 and of 1024 exercise both full-width steps and the leftover
    // elements after them.
    const Case cases[] = {{1}, {3}, {7}, {8}, {17}, {1024}, {1027}};
    for (const auto& c : cases)
    {
        const auto a = randomVector(static_cast<std::size_t>(c.n), 1);
        const auto b = randomVector(static_cast<std::size_t>(c.n), 2);

        auto sum = b;
        // sum starts as a copy of b, so the expected result is b + a element by element.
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
            // Exact equality holds because one float add or multiply rounds the same way whatever
            // path computes it.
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
    // The destination starts five floats after the source, so copying front to back would
    // overwrite src[5..9] before reading them.
    FAST::move(10, up.data(), up.data() + 5); // forward overlap
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(up[static_cast<std::size_t>(i + 5)], static_cast<float>(i));
    auto down = v;
    // Here the destination lies before the source, the opposite overlap, which copying back to
    // front would corrupt.
    FAST::move(10, down.data() + 5, down.data()); // backward overlap
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(down[static_cast<std::size_t>(i)], static_cast<float>(i + 5));
}

TEST(VectorOps, CountZeroTouchesNothing)
{
    // Null source pointers prove nothing is read; the sentinels prove nothing is written.
    const float sentinel = 42.0f;
    // -1 checks that a negative count is treated like zero.
    for (int n : {0, -1})
    {
        float dst[4] = {sentinel, sentinel, sentinel, sentinel};
        FAST::add(n, nullptr, dst);
        FAST::copy(n, nullptr, dst);
        FAST::move(n, nullptr, dst);
        FAST::multiply(n, nullptr, dst);
        FAST::zero(n, dst);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dst[i], sentinel) << "n=" << n;
    }
}
