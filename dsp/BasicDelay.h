#pragma once

#include "dsp/SmoothFloat.h"

#include <vector>

// Circular delay line with a smoothed fractional delay, used to line dry
// paths up with the latency of the processed path.
// Allocates only in the constructor; every other method is audio-thread safe.
struct BasicDelay
{
    int delaySamples;          // delay last set, samples
    int size;                  // buffer length, samples
    std::vector<float> buffer; // stored samples
    int writeIndex = 0;        // next write position, 0 <= writeIndex < size
    SmoothFloat delay;         // delay actually read, samples

    // Silent line of `size` samples; delay 0 until setDelay. Allocates.
    explicit BasicDelay(int size);

    // New delay in samples, 0 <= delaySamples < size; a value of size or more
    // keeps the previous delay. Applies at once (no glide) and silences what
    // would be read before the new delay has filled. Audio thread; O(size) worst case.
    void setDelay(int delaySamples);

    // One sample in, one out. Audio thread; O(1).
    float process(float x);

    // n samples in place, the same as n calls of process; block copies
    // while the delay stands on a whole sample. Audio thread; O(n).
    void process(int n, float* inout);
};
