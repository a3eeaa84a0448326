#pragma once

#include "dsp/FAST/CpuDispatch.h"

// Arctangent of a block of floats, within an ulp of std::atan (SLEEF's
// 1-ulp kernels), so a saturating curve costs a few vector steps per sample
// instead of a libm call. The widest SIMD kernel the CPU runs is chosen
// once, when the library loads (SSE2 when VARNOK_SIMD=baseline). In place
// (out == x) is allowed.
// No allocation; audio-thread safe; O(n).

// out[i] = atan(x[i]).
void blockAtan(int n, const float* x, float* out);

// Each kernel on its own, for the tests; a kernel whose instructions the CPU
// lacks, or that VARNOK_SIMD=baseline rules out, reports false from available
// and must not be called.
namespace BlockAtanKernels
{
using FAST::detail::SimdLevel;
bool available(SimdLevel level);
// The kernel the block function runs.
SimdLevel chosen();
void atan(SimdLevel level, int n, const float* x, float* out);
} // namespace BlockAtanKernels
