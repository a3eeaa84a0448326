#pragma once

// Single-rate causal FIR filter with a delay line that carries the input
// history across calls and across kernel changes, in place of
// IPP's ippsFIRSR_32f.
//
//   out[t] = sum_{k=0}^{numTaps-1} taps[k] * x[t - k]
//
// over the one continuous signal x formed by every block given to process
// (tap 0 multiplies the newest input; inputs before the first block are 0).
// A new kernel takes effect from the next output sample on; the earlier input
// keeps contributing through the delay line.
//
// Copies share one implementation record. One thread at a time.

#include <memory>

namespace FAST
{

class FIRFilter
{
  public:
    // Allocates every buffer for blocks of up to maxBlockSize samples and
    // kernels of up to maxTaps taps, and zeroes the delay line. No kernel is
    // loaded yet (the filter outputs zeros until setCoefficients).
    FIRFilter(int maxBlockSize, int maxTaps);

    // Loads n <= maxTaps taps (copied). Loading the same kernel again is
    // detected and costs only a comparison. The delay line is kept.
    // Allocates nothing.
    void setCoefficients(unsigned n, const float* taps);

    // Filters n <= maxBlockSize samples (any n, including 1 and 0). in and out
    // may be the same buffer. Allocates nothing, takes no lock.
    void process(unsigned n, const float* in, float* out);

    // (numTaps - 1) >> 1: 511 for 1024 taps, 0 for 1 tap (-1 before the first
    // setCoefficients).
    int getLatency() const;

    int getNumTaps() const;
    int getMaxTaps() const;
    int getMaxBlockSize() const;

    struct impl;

  private:
    std::shared_ptr<impl> pimpl;
};

} // namespace FAST
