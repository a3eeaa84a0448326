#pragma once

#include "dsp/SmoothFloat.h"

#include <vector>

// Delay line swept by a raised-cosine oscillator: the wow of a tape transport.
// The swing in samples is depth time / rate, which keeps the peak pitch
// deviation at pi * depth time whatever the rate.
// Allocates only in the constructor; every other method is audio-thread safe.
struct WowDelay
{
    int sampleRate;           // Hz
    float depth = 0.0f;       // peak delay swing of the last sample, samples
    int size;                 // ring length the read arithmetic wraps in, twice the maximum delay
    int held;                 // samples kept: the newest `held` of that ring, held <= size
    std::vector<float> ring;  // those samples, ring[ringWrite] the newest
    double phase = 0.0;       // oscillator phase, cycles, [0, 1)
    float phaseOffset = 0.0f; // offset last set, cycles
    double increment = 0.0;   // phase advance per sample, cycles
    float rateHz = 1.0f;      // oscillator rate of the last sample, Hz
    int writeIndex = 0;       // next write position in the arithmetic's ring, [0, size)
    int ringWrite = 0;        // where that sample goes in `ring`, [0, held)
    SmoothFloat delay;        // delay actually read, samples, smoothed over 3 ms

    // sampleRate in Hz; the read arithmetic of a ring of 2 * maxDelaySamples,
    // of which the newest heldSamples (1 .. 2 * maxDelaySamples, all when
    // omitted) are kept. A read further back than that takes the oldest
    // sample kept. Allocates.
    WowDelay(int sampleRate, int maxDelaySamples);
    WowDelay(int sampleRate, int maxDelaySamples, int heldSamples);

    // The samples to hold so that no read at a rate of at least slowestRateHz
    // and a depth control of at most deepestSeconds reaches past them, never
    // more than the whole ring of 2 * maxDelaySamples. O(1).
    static int samplesToHold(int sampleRate, int maxDelaySamples, float slowestRateHz, float deepestSeconds);

    // Phase offset in degrees (the processor passes 0..180); shifts the running
    // oscillator by the change of offset. Audio thread; O(1).
    void setPhaseOffset(float degrees);

    // Realigns the oscillator to its offset and lets the delay jump to its
    // target on the next sample. Audio thread; O(1).
    void restart();

    // One sample in, one out. rateHz > 0 is the oscillator rate, deltaSeconds
    // >= 0 the depth control in seconds. Audio thread; O(1), one cosine.
    float process(float x, float rateHz, float deltaSeconds);

    // n samples, each with its own rate (Hz) and depth control (s); the same
    // results as n calls of process. in and out may be the same buffer.
    // Audio thread; O(n), the cosines taken for the whole block at once.
    void process(int n, const float* in, float* out, const float* rateHz, const float* deltaSeconds);

    // `count` distinct delays over n samples each, delay s reading in[s],
    // rateHz[s] and deltaSeconds[s] and writing out[s] (in[s] == out[s]
    // allowed; no other overlap between the delays' buffers). The same
    // results, bit for bit, as calling process on each in turn; the
    // smoother recursions of up to four delays run interleaved so that
    // their latencies overlap, and delays that sweep alike (equal phase,
    // rates, depths, smoother and write position, bit for bit) share one
    // oscillator, one smoother and their read positions. Audio thread;
    // O(count * n).
    static void processMany(int count, WowDelay* const* delays, int n, const float* const* in, float* const* out,
                            const float* const* rateHz, const float* const* deltaSeconds);
};
