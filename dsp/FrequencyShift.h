#pragma once

#include "dsp/HilbertAllpassPair.h"

// Single-sideband frequency shifter: moves every frequency of its input by a
// number of hertz (not a ratio); the other sideband stays about 49 dB down.
// Allocates only in the constructor (its all-pass pair).
struct FrequencyShift
{
    HilbertAllpassPair pair;
    float sampleRate;   // Hz
    double phase = 0.0; // carrier phase, radians; wrapped upward only
    double increment;   // carrier advance per sample, radians

    explicit FrequencyShift(float sampleRate);

    // One sample; shiftHz > 0 raises, < 0 lowers. Audio thread; O(1), one sine
    // and one cosine in double.
    float process(float x, float shiftHz);

    // n samples with a shift per sample (Hz); the same results as n calls of
    // process, up to the last bit of the carrier's sine and cosine. in and out
    // may be the same buffer. Audio thread; O(n), sine and cosine taken for
    // the whole block, or once per block while the shift is 0.
    void process(int n, const float* in, const float* shiftHz, float* out);

    // `count` independent shifters over n samples each, shifter s reading
    // in[s] and shiftHz[s] and writing out[s] (in place allowed); the same as
    // calling process on each, with the all-pass pairs run in lock-step.
    // Audio thread; O(count * n).
    static void processMany(int count, FrequencyShift* const* shifters, int n, const float* const* in,
                            const float* const* shiftHz, float* const* out);

  private:
    void modulate(int n, const float* shiftHz, const float* out1, const float* out2, float* out);
};
