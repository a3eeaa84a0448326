#pragma once

#include "dsp/AllpassSection.h"

#include <vector>

// 90-degree phase splitter: two chains of four all-pass sections whose outputs
// (chain A one sample late) are in quadrature within about a degree from
// 50 Hz to 20 kHz at 48 kHz, with equal gain.
// Allocates only in the constructor; no allocation afterwards.
struct HilbertAllpassPair
{
    std::vector<AllpassSection> chainA;
    std::vector<AllpassSection> chainB;
    float delayedA = 0.0f; // chain A's output of the previous sample

    HilbertAllpassPair();

    // One sample in, two out: out1 from chain A (delayed one sample), out2 from
    // chain B. Audio thread; eight all-pass sections.
    void process(float x, float* out1, float* out2);

    // n samples; the same results as n calls of process. `in` may alias neither
    // output. Audio thread; O(n), both chains run side by side in SIMD lanes.
    void process(int n, const float* in, float* out1, float* out2);

    // Runs `count` independent pairs over n samples each in lock-step, pair p
    // reading in[p] and writing out1[p], out2[p]; the same results as running
    // each pair on its own, only faster. Audio thread; O(count * n).
    static void processMany(int count, HilbertAllpassPair* const* pairs, int n, const float* const* in,
                            float* const* out1, float* const* out2);

    // True when processMany runs four pairs per 256-bit AVX register, false
    // when it runs two per SSE register (no AVX, or VARNOK_SIMD=baseline).
    static bool manyRunOnAvx();
};
