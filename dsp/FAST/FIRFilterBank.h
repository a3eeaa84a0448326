#pragma once

// Several single-rate causal FIR filters fed the same input signal:
//
//   out_j[t] = sum_{k=0}^{numTaps_j-1} taps_j[k] * x[t - k]
//
// with the behaviour of FIRFilter for each filter (zero latency, history kept
// across calls and kernel changes, output independent of the blocking), but
// the input is buffered and transformed once for all of them, so a bank of K
// filters costs less than K separate FIRFilters. One thread at a time.

#include <memory>

namespace FAST
{

class FIRFilterBank
{
  public:
    // numFilters >= 1 filters for blocks of up to maxBlockSize samples and
    // kernels of up to maxTaps taps. Allocates; no kernel is loaded (every
    // output is zero until its setCoefficients).
    FIRFilterBank(int maxBlockSize, int maxTaps, int numFilters);

    // Loads n <= maxTaps taps (copied) into filter j; the same kernel again
    // costs only a comparison. Applies from the next output sample on.
    // Allocates nothing.
    void setCoefficients(int filter, unsigned n, const float* taps);

    // Filters n <= maxBlockSize samples of in into outs[0..numFilters-1]. An
    // output may be the input buffer. Allocates nothing, takes no lock.
    void process(unsigned n, const float* in, float* const* outs);

    // (numTaps - 1) >> 1 of filter j: 511 for 1024 taps.
    int getLatency(int filter) const;

    int getNumTaps(int filter) const;
    int getNumFilters() const;
    int getMaxTaps() const;
    int getMaxBlockSize() const;

  private:
    struct impl;
    std::shared_ptr<impl> pimpl;
};

} // namespace FAST
