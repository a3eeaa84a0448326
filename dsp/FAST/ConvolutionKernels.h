#pragma once

// Internal to the FAST layer: the inner loops of the partitioned convolution,
// one set per instruction-set path (see CpuDispatch.h).
//
// Head (direct form, the first kHeadTaps taps):
//     headOut[m] = sum_{k<64} h[k] * win[64 + m - k]   for m in [pos, pos + len),
// win holding the previous 64 inputs and then the current frame. Each m is
// summed in four interleaved partial sums (k mod 4), combined as
// (s0 + s1) + (s2 + s3), on every path and whatever the lane width, so a
// sample's arithmetic never depends on where its block starts. May read up to
// 16 values past win[64 + pos + len] and write up to headOut[pos + len + 7].
//
// Spectral multiply-accumulate over one partition group:
//     acc = sum_{p < active} K[p] * X[slot(p)],
// K and X in split re/im planes of `bins` floats each (a multiple of
// kBinMultiple), slot(p) walking the ring of `slots` input spectra backwards
// from `first`.
//
// All allocate nothing; audio thread.

namespace FAST::detail
{

constexpr int kHeadTaps = 64;
constexpr int kBinMultiple = 24;

using HeadKernel = void (*)(const float* h, const float* win, int pos, int len, float* headOut);
using MacKernel = void (*)(int active, int first, int slots, int bins, const float* kre, const float* kim,
                           const float* xre, const float* xim, float* accRe, float* accIm);

struct ConvolutionKernels
{
    HeadKernel head;
    MacKernel mac;
};

// The kernels of the active level (CpuDispatch); chosen when a filter is built.
ConvolutionKernels convolutionKernels();

} // namespace FAST::detail
