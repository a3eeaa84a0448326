#pragma once

#include <vector>

namespace PVOC
{

// Circular float buffer carrying the glitch stage's input and output from one
// block to the next. Holds at most size - 1 unread samples.
// Allocates only in the constructor; counts never exceed size.
struct RingBuffer
{
    int writeIndex = 0;
    int readIndex = 0;
    std::vector<float> data;
    int size;
    bool clearOnRead = false; // consuming reads also zero what they consume

    // size samples, zeroed. Allocates.
    explicit RingBuffer(unsigned size);

    // Copies n samples in at writeIndex (wrapping) and moves writeIndex on.
    // Audio thread; O(n).
    void write(const float* src, unsigned n);

    // Copies n samples out from readIndex (wrapping), then moves readIndex on
    // by consume (zeroing those samples first when clearOnRead). n may exceed
    // consume: a whole frame is read while only a hop is consumed.
    // Audio thread; O(n + consume).
    void read(float* dst, unsigned n, unsigned consume);

    // Unread samples, 0 .. size - 1. O(1).
    int available() const;

    // Adds n samples in at writeIndex (wrapping), then moves writeIndex on by
    // advance. Audio thread; O(n).
    void overlapAdd(const float* src, unsigned n, unsigned advance);

    // The pieces of read and overlapAdd, for callers that keep the indices
    // moving without the data (or the data without the indices).
    // copyAt: n samples out from index (wrapping); no index moves. O(n).
    void copyAt(int index, float* dst, unsigned n) const;
    // consume: what read does after its copy. O(count).
    void consume(unsigned count);
    // addAt: n samples added in at index (wrapping); no index moves. O(n).
    void addAt(int index, const float* src, unsigned n);
    // advanceWrite: what overlapAdd does after its sum. O(1).
    void advanceWrite(unsigned advance);
};

} // namespace PVOC
