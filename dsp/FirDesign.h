#pragma once

// FIR design from response curves (Part 1.103): a frequency-sampling design
// of a 1024-tap linear-phase kernel, the Kaiser window and the modified Bessel
// function I0. Stateless; these run at preparation time and allocate freely.

#include "dsp/CurvePoint.h"

#include <vector>

// Designs a 1024-tap kernel from a curve: the curve is interpolated onto the
// 513 bins of a 1024-point real FFT in log frequency (single precision), the
// loudest bin normalised to 10^(gainDb/20), the zero-phase response taken by
// the inverse FFT, folded symmetrically about tap 511 and Kaiser-windowed
// (beta) over taps 0..1022. Tap 1023 is 0; the delay is 511 samples.
// A curve that reaches no bin (all points above the Nyquist frequency) is
// outside the design; it gives a kernel of zeros.
std::vector<float> designFirFromCurve(int sampleRate, std::vector<CurvePoint> curve, float gainDb, float beta);

// Multiplies the first n taps of h in place by a Kaiser window of length n
// (double precision, each factor rounded to float). For n = 1 the factor is 1.
void applyKaiserWindow(unsigned n, float* h, double beta);

// Modified Bessel function of the first kind, order 0, by a rational
// approximation (about 1e-15 relative for |x| <= 15); exactly 1 at 0.
double besselI0(double x);
