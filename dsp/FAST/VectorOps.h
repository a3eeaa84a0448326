#pragma once

// FAST vector operations on 32-bit floats (Part 1.102), in place of IPP's
// ippsAdd/Copy/Move/Mul/Zero and polar conversion. The element count comes
// first, then the sources, then the destination (an in-place destination
// last). A count of 0 or below does nothing and touches no memory.
// None of these allocate; all are safe on the audio thread.

namespace FAST
{

// srcDst[i] += src[i]
void add(int n, const float* src, float* srcDst);

// dst[i] = src[i]; the ranges must not overlap (use move for that).
void copy(int n, const float* src, float* dst);

// dst[i] = src[i] for ranges that may overlap.
void move(int n, const float* src, float* dst);

// srcDst[i] *= src[i]
void multiply(int n, const float* src, float* srcDst);

// dst[i] = 0
void zero(int n, float* dst);

// n interleaved complex values (re, im, re, im, ...) to magnitude and phase:
// magnitude[i] = hypot(re, im), phase[i] = atan2(im, re) in [-pi, pi].
// Within 1e-5 relative of std::hypot / std::atan2 for finite inputs.
// complexSrc must not overlap magnitude or phase.
void cartToPolar(int n, const float* complexSrc, float* magnitude, float* phase);

// The inverse: complexDst[2i] = magnitude[i] * cos(phase[i]),
// complexDst[2i + 1] = magnitude[i] * sin(phase[i]).
// complexDst must not overlap magnitude or phase.
void polarToCart(int n, const float* magnitude, const float* phase, float* complexDst);

} // namespace FAST
