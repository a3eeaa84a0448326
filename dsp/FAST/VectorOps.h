#pragma once

// FAST vector operations on 32-bit floats, in place of IPP's
// ippsAdd/Copy/Move/Mul/Zero. The element count comes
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

} // namespace FAST
