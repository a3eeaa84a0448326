#pragma once

// Internal to the FAST layer: zero-latency, non-uniformly partitioned
// convolution of one input signal with one or more kernels (the engine behind
// FIRFilter and FIRFilterBank).
//
//   out_j[t] = sum_{k=0}^{numTaps_j-1} h_j[k] * x[t - k]
//
// Taps 0..63 (the head) run in direct form, sample by sample, so there is no
// latency. The later taps are cut into partitions whose length L grows with
// the tap index (64-tap partitions up to tap 1024, 1024-tap ones beyond). A
// partition starting at tap o >= L needs only input frames of L samples that
// are already complete, so its contribution to a whole frame is computed by
// overlap-save when the frame starts:
//     tail_L(F) = last L samples of IFFT( sum_p H_p * X_{F - o_p / L} ),
// X_q the 2L-point spectrum of input frames q-1 and q, kept in a frequency-
// domain delay line per partition length. Frames are counted from the first
// sample ever processed, so every output sample's arithmetic depends only on
// its absolute position and never on how the signal was cut into blocks.
//
// The input history (head window and spectra) does not depend on the kernels:
// a new kernel applies from the next output sample on, its tails recomputed
// from the same history, and the earlier input keeps contributing. The kernels
// share the history, so the input is transformed once for all of them.
//
// Everything is allocated at construction; setKernel and process allocate
// nothing and take no lock. One thread at a time.

#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/ConvolutionKernels.h"

#include <vector>

namespace FAST::detail
{

struct FftPlanPair;

class PartitionedConvolution
{
  public:
    // Kernels of up to maxTaps taps each, for numKernels >= 1 outputs. Plans
    // the FFTs (under the planner lock) and allocates. No kernel is loaded:
    // every output is zero until its kernel is set.
    PartitionedConvolution(int maxTaps, int numKernels);
    ~PartitionedConvolution();

    PartitionedConvolution(const PartitionedConvolution&) = delete;
    PartitionedConvolution& operator=(const PartitionedConvolution&) = delete;

    // Loads count <= maxTaps taps (copied) as kernel j; the same kernel again
    // costs only a comparison. Applies from the next output sample on.
    void setKernel(int j, int count, const float* taps);

    // Filters n samples of in into outs[0..numKernels-1]. Any output may be
    // the input buffer (the input is read ahead of every write).
    void process(unsigned n, const float* in, float* const* outs);

    int getNumTaps(int j) const;
    int getMaxTaps() const;
    int getNumKernels() const;

  private:
    // Partitions of one length L: taps [offset, offset + count * L).
    struct Group
    {
        int length = 0; // L, a power of two >= 64
        int offset = 0; // first tap, a multiple of L and >= L
        int count = 0;  // partitions
        int bins = 0;   // L + 1 complex bins, padded to kBinMultiple
        int slots = 0;  // input spectra kept: offset / L + count - 1
        int newest = 0; // ring slot of the newest input spectrum
        const FftPlanPair* plans = nullptr;
        AlignedBuffer<float> xre, xim; // slots x bins
    };

    struct Kernel
    {
        int numTaps = 0;
        AlignedBuffer<float> taps;                  // maxTaps, compared on reload
        AlignedBuffer<float> head;                  // kHeadTaps, zero-padded
        AlignedBuffer<float> headOut;               // one 64-sample frame + padding
        std::vector<AlignedBuffer<float>> kre, kim; // per group: count x bins, scaled by 1 / (2L)
        std::vector<AlignedBuffer<float>> tails;    // per group: L outputs of its current frame
        std::vector<int> active;                    // per group: partitions holding taps
        std::vector<unsigned char> tailValid;       // per group
    };

    void computeTail(Kernel& k, int g);
    void completeFrame();

    int maxTaps;
    int longest = kHeadTaps; // largest partition length (or the head's)
    std::vector<Group> groups;
    std::vector<Kernel> kernels;

    // Input history: the last 2 * longest samples before the current head
    // frame, then the frame; moved back to the front when it runs out.
    AlignedBuffer<float> history;
    int frameStart; // index in history of the current head frame's first sample
    int pos = 0;    // samples of the current head frame already filtered
    int phase = 0;  // absolute sample count at the frame start, modulo `longest`

    AlignedBuffer<float> fftReal;    // 2 * longest
    AlignedBuffer<float> fftComplex; // 2 * (longest + 1)
    AlignedBuffer<float> accRe, accIm;
    ConvolutionKernels code;
};

} // namespace FAST::detail
