/*
 * Checks PVOC::RingBuffer, a fixed-size float ring with separate write and read indices. It covers
 * writes and reads that wrap, a read that copies a whole frame but advances only by the hop and
 * can zero the consumed span, and overlap-add that sums a frame in and moves the write index by
 * the hop.
 */
#include "dsp/PVOC/RingBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using PVOC::RingBuffer;

TEST(RingBuffer, WritesAndReadsAcrossTheEnd)
{
    RingBuffer r(8);
    const float a[6] = {1, 2, 3, 4, 5, 6};
    float out[6] = {};
    r.write(a, 6);
    EXPECT_EQ(r.available(), 6);
    r.read(out, 6, 6);
    EXPECT_EQ(r.available(), 0);
    const float b[5] = {7, 8, 9, 10, 11};
    r.write(b, 5); // positions 6, 7, 0, 1, 2
    EXPECT_EQ(r.writeIndex, 3);
    EXPECT_EQ(r.available(), 5); // write index below read index
    float got[5] = {};
    r.read(got, 5, 5);
    EXPECT_EQ(std::vector<float>(got, got + 5), std::vector<float>(b, b + 5));
    EXPECT_EQ(r.readIndex, 3);
}

TEST(RingBuffer, SpanEndingExactlyAtTheEndNeedsNoWrap)
{
    RingBuffer r(4);
    const float a[4] = {1, 2, 3, 4};
    r.write(a, 4);
    EXPECT_EQ(r.writeIndex, 0);
    EXPECT_EQ(r.data, std::vector<float>(a, a + 4));
}

TEST(RingBuffer, ReadingAFrameConsumesOnlyTheHop)
{
    struct Case
    {
        bool clearOnRead;
        unsigned consume;
        std::vector<float> dataAfter;
        int readIndexAfter;
    };
    // In every case read(skip, 3, 3) leaves the read index at 3. With clearOnRead it also zeroes
    // positions 0 to 2, which is why positions 1 and 2 read 0 in the clearing cases. Without
    // clearing, consuming 2 moves the read index from 3 to 5 and leaves the data as written.
    const Case cases[] = {
        {false, 2, {7, 2, 3, 4, 5, 6}, 5},
        {true, 4, {0, 0, 0, 0, 0, 0}, 1}, // the cleared span wraps: positions 3, 4, 5 and 0
        {true, 0, {7, 0, 0, 4, 5, 6}, 3}, // consume 0: copy only, no clearing, no move
    };
    for (const auto& c : cases)
    {
        RingBuffer r(6);
        r.clearOnRead = c.clearOnRead;
        const float a[7] = {1, 2, 3, 4, 5, 6, 7};
        r.write(a, 3);
        float skip[3];
        r.read(skip, 3, 3);
        r.write(a + 3, 4); // 4, 5, 6, 7 at positions 3, 4, 5, 0
        float frame[4] = {};
        r.read(frame, 4, c.consume);
        const std::vector<float> expectedFrame = {4, 5, 6, 7};
        EXPECT_EQ(std::vector<float>(frame, frame + 4), expectedFrame);
        EXPECT_EQ(r.data, c.dataAfter) << c.clearOnRead << " " << c.consume;
        EXPECT_EQ(r.readIndex, c.readIndexAfter) << c.clearOnRead << " " << c.consume;
    }
}

TEST(RingBuffer, OverlapAddAccumulatesAndAdvancesByTheHop)
{
    RingBuffer r(8);
    r.writeIndex = 6;
    const float ones[4] = {1, 1, 1, 1};
    r.overlapAdd(ones, 4, 2); // positions 6, 7, 0, 1
    r.overlapAdd(ones, 4, 2); // positions 0, 1, 2, 3
    // The first add puts 1 at 6, 7, 0 and 1, and the index moves 6 + 2 = 0 mod 8. The second add
    // lands on 0 to 3, so 0 and 1 sum to 2, and the index ends at 2.
    const std::vector<float> expected = {2, 2, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(r.data, expected);
    EXPECT_EQ(r.writeIndex, 2);
}
