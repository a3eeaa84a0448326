#include "dsp/BasicDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Feeds 1, 2, 3, ... (continuing from `next`) and returns the outputs.
std::vector<float> feedRamp(BasicDelay& d, int count, float& next)
{
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back(d.process(next++));
    return out;
}
} // namespace

TEST(BasicDelay, NewDelayStartsWithSilenceThenDelaysTheInput)
{
    struct Case
    {
        int size;
        int warmUp;     // samples run at the first delay before the change
        int firstDelay; // -1: no first setDelay
        int delay;
    };
    // warmUp chosen so the read position lands before, after and on the write position.
    const Case cases[] = {
        {8, 0, -1, 4}, {8, 0, -1, 0}, {8, 0, -1, 7}, {16, 11, 2, 5}, {16, 3, 2, 9}, {8, 21, 6, 1}, {8, 5, 3, 0},
    };
    for (const auto& c : cases)
    {
        BasicDelay d(c.size);
        float next = 1.0f;
        if (c.firstDelay >= 0)
            d.setDelay(c.firstDelay);
        feedRamp(d, c.warmUp, next);
        d.setDelay(c.delay);
        EXPECT_EQ(d.delaySamples, c.delay);
        const float firstAfter = next;
        const auto out = feedRamp(d, 3 * c.size, next);
        for (int i = 0; i < static_cast<int>(out.size()); ++i)
        {
            const float expected = i < c.delay ? 0.0f : firstAfter + static_cast<float>(i - c.delay);
            ASSERT_EQ(out[static_cast<size_t>(i)], expected)
                << "size " << c.size << " warm-up " << c.warmUp << " delay " << c.delay << " output " << i;
        }
    }
}

TEST(BasicDelay, FreshLineOfEightWithDelayFourGivesFourZerosThenTheRamp)
{
    BasicDelay d(8);
    d.setDelay(4);
    float next = 1.0f;
    const std::vector<float> expected = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(feedRamp(d, 10, next), expected);
}

TEST(BasicDelay, DelayAtOrBeyondTheSizeKeepsTheDelayButSnapsAndClears)
{
    for (const int tooLong : {8, 9, 100})
    {
        BasicDelay d(8);
        d.delay.coeff = 0.5f;
        d.setDelay(3);
        float next = 1.0f;
        feedRamp(d, 5, next);
        // Mid-glide toward 5 samples: the refused delay lands on the target at once.
        d.delay.current = 4.0f;
        d.delay.target = 5.0f;
        d.setDelay(tooLong);
        EXPECT_EQ(d.delaySamples, 3);
        EXPECT_EQ(d.delay.current, 5.0f);
        EXPECT_TRUE(d.delay.snapNext);
        const float firstAfter = next;
        const auto out = feedRamp(d, 12, next);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(out[static_cast<size_t>(i)], i < 5 ? 0.0f : firstAfter + static_cast<float>(i - 5))
                << "size 8, setDelay(" << tooLong << "), output " << i;
    }
}

TEST(BasicDelay, FractionalDelayInterpolatesBetweenNeighbours)
{
    BasicDelay d(8);
    d.setDelay(0);
    d.delay.current = d.delay.target = 1.5f;
    float next = 1.0f;
    const auto out = feedRamp(d, 12, next);
    // Output k (fed k + 1) lies halfway between inputs k - 1 and k - 2, i.e. k - 0.5.
    for (int k = 2; k < 12; ++k)
        EXPECT_EQ(out[static_cast<size_t>(k)], static_cast<float>(k) - 0.5f) << k;
}

TEST(BasicDelay, BlockProcessMatchesSampleBySample)
{
    struct Case
    {
        int size;
        float current; // delay smoother state at the start
        float target;
        std::vector<int> blocks; // lengths of the block calls, in turn
        int newDelay;            // setDelay before the second half of the blocks (-1: none)
    };
    // Whole and fractional delays, settled and gliding onto a whole delay,
    // 0, 1 and the longest; blocks longer than what one block copy may take
    // (size - delay), ones that wrap the write and read positions, and a new
    // delay set in between.
    const std::vector<Case> cases = {
        {64, 17.0f, 17.0f, {60, 37, 1, 100}, -1},
        {64, 0.0f, 0.0f, {60, 37, 1, 100}, -1},
        {64, 1.0f, 1.0f, {63, 64, 65, 1}, -1},
        {64, 63.0f, 63.0f, {10, 1, 2, 200}, -1},
        {64, 2.5f, 2.5f, {60, 37, 1, 100}, -1},
        {64, 3.0f, 20.0f, {5, 5, 40, 100, 33}, -1}, // glides, then settles on 20 within a block
        {64, 17.0f, 17.0f, {30, 50, 7, 100}, 40},
        {64, 40.0f, 40.0f, {30, 50, 7, 100}, 0},
        {1022, 511.0f, 511.0f, {512, 512, 4096, 1, 300}, -1},
        {10236, 5118.0f, 5118.0f, {4096, 4096, 512, 4096}, -1},
        {8192, 4096.0f, 4096.0f, {4096, 4095, 4097, 64}, 4000},
    };
    for (const auto& c : cases)
    {
        BasicDelay a(c.size);
        BasicDelay b(c.size);
        for (BasicDelay* d : {&a, &b})
        {
            d->delay.coeff = 0.63212055f;
            d->setDelay(0);
            d->delay.current = c.current;
            d->delay.target = c.target;
        }
        size_t total = 0;
        for (int n : c.blocks)
            total += static_cast<size_t>(n);
        std::vector<float> block(total);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = i % 7 == 3 ? -0.0f : static_cast<float>(i % 23) - 11.0f; // negative zeros too
        std::vector<float> expected;
        size_t at = 0;
        for (size_t k = 0; k < c.blocks.size(); ++k)
        {
            if (c.newDelay >= 0 && k == c.blocks.size() / 2)
            {
                a.setDelay(c.newDelay);
                b.setDelay(c.newDelay);
            }
            const auto n = static_cast<size_t>(c.blocks[k]);
            for (size_t i = at; i < at + n; ++i)
                expected.push_back(a.process(block[i]));
            b.process(static_cast<int>(n), block.data() + at);
            at += n;
        }
        for (size_t i = 0; i < block.size(); ++i)
        {
            ASSERT_EQ(block[i], expected[i]) << c.size << " " << c.current << " " << i;
            ASSERT_EQ(std::signbit(block[i]), std::signbit(expected[i])) << c.size << " " << c.current << " " << i;
        }
        EXPECT_EQ(b.writeIndex, a.writeIndex);
        EXPECT_EQ(b.delay.current, a.delay.current);
        EXPECT_EQ(b.delay.snapNext, a.delay.snapNext);
        EXPECT_TRUE(b.buffer == a.buffer) << c.size << " " << c.current;
    }
}

TEST(BasicDelay, DelayLongerThanTheBufferWrapsAround)
{
    // Only reachable by writing the smoother directly: 10 samples in a line
    // of 8 read like 2 (and 9.5 like 1.5).
    struct Case
    {
        float tooLong;
        float equivalent;
    };
    const Case cases[] = {{10.0f, 2.0f}, {9.5f, 1.5f}, {15.0f, 7.0f}};
    for (const auto& c : cases)
    {
        BasicDelay a(8);
        BasicDelay b(8);
        a.delay.current = a.delay.target = c.tooLong;
        b.delay.current = b.delay.target = c.equivalent;
        float next = 1.0f;
        float same = 1.0f;
        const auto outA = feedRamp(a, 30, next);
        const auto outB = feedRamp(b, 30, same);
        EXPECT_EQ(outA, outB) << c.tooLong;
    }
}
