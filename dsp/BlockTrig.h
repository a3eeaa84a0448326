#pragma once

#include "dsp/FAST/CpuDispatch.h"

// Sine and cosine of a block of angles in double precision, within an ulp of
// the standard library's (their users convert the results to float, where
// the difference vanishes). Used where a phase is a running sum, so all
// angles of a block are known before the first is needed. The widest SIMD
// kernel the CPU runs is chosen once, when the library loads (SSE2 when
// VARNOK_SIMD=baseline).
// No allocation; audio-thread safe; O(n).

// out[i] = cos(x[i]).
void blockCos(int n, const double* x, double* out);

// s[i] = sin(x[i]), c[i] = cos(x[i]).
void blockSinCos(int n, const double* x, double* s, double* c);

// What blockSinCos gives for n copies of one angle x, as at most three runs
// of equal values (the kernels take a vector body, then pairs, then a last
// single angle, and the three may round differently): run k covers the
// indices from the previous run's end (0 for the first) to its own end.
// Returns the number of runs, 0 for n <= 0.
struct SinCosRun
{
    int end;
    double s;
    double c;
};
inline constexpr int kMaxSinCosRuns = 3;
int blockSinCosRepeated(int n, double x, SinCosRun* runs);

// Each kernel on its own, for the tests; a kernel whose instructions the CPU
// lacks, or that VARNOK_SIMD=baseline rules out, reports false from available
// and must not be called.
namespace BlockTrigKernels
{
using FAST::detail::SimdLevel;
bool available(SimdLevel level);
// The kernel the block function runs.
SimdLevel chosen();
void sinCos(SimdLevel level, int n, const double* x, double* s, double* c);
void cos(SimdLevel level, int n, const double* x, double* c);
int sinCosRepeated(SimdLevel level, int n, double x, SinCosRun* runs);
} // namespace BlockTrigKernels
