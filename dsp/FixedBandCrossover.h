#pragma once

// Fixed-band crossover: K crossover frequencies split one signal
// into K + 1 bands, each through its own linear-phase FIR filter (one bank:
// the bands share the input, which is transformed once for all of them). Neighbouring
// bands cross with complementary raised-cosine transitions in log frequency, so
// the sampled band responses sum to 1 at every bin and the band outputs sum to
// the input delayed by getLatency() samples.
//
// All design work happens in the constructor; process allocates nothing.
// One thread at a time.

#include "dsp/FAST/FIRFilterBank.h"

#include <vector>

class FixedBandCrossover
{
  public:
    // crossoverHz: at least one frequency, ascending (below sampleRate / 2).
    // Builds a bank of K + 1 filters of firLength taps for blocks of up to
    // blockSize samples and loads each band's kernel.
    FixedBandCrossover(std::vector<float> crossoverHz, int blockSize, int sampleRate, int firLength, float beta = 10.0f,
                       float transition = 0.1f);

    // Band j (lowest first) of n input samples to bandOutputs[j]. The input
    // is read by every band and never written;
    // bandOutputs holds K + 1 separate buffers of at least n samples, none of
    // them the input. n <= blockSize.
    void process(unsigned n, const float* input, float* const* bandOutputs);

    // (firLength - 1) >> 1: 511 for 1024 taps, whatever the rate or frequencies.
    int getLatency() const;

    int getNumBands() const;

    // Design steps, public for inspection (the constructor runs them for every
    // band). designMagnitude fills `magnitude` with band j's sampled response
    // at bins 0..firLength/2; designKernel fills `magnitude` and `kernel`.
    void designMagnitude(int band);
    void designKernel(int band);

    // Fields in the Part's order.
    float sampleRate;
    int firLength;
    float beta;
    float transition;
    std::vector<float> magnitude; // firLength / 2 + 1
    std::vector<float> kernel;    // firLength
    FAST::FIRFilterBank filters;  // filter j is band j, lowest first

    // Derived at construction (single precision, natural log):
    std::vector<float> logCrossover; // ln f[j], j = 0..K-1
    std::vector<float> centre;       // c[j], j = 0..K
    std::vector<float> halfWidth;    // g[j], j = 0..K-1
};
