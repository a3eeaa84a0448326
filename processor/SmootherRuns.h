#pragma once

// Per-sample smoother loops over a block, for the channel chain. A smoother
// that stands on its target only repeats its value, so each loop then runs
// with a constant instead; the results are exactly those of stepping per
// sample. Audio thread; no allocation.

#include "dsp/SmoothFloat.h"
#include "dsp/SmoothFloatAR.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SmootherRuns
{
inline bool settled(const SmoothFloat& smoother)
{
    return smoother.current == smoother.target;
}

// out = a * (1 - g) + g * b, g stepped per sample; a is what g = 0 selects.
// out may be b.
inline void crossfade(unsigned n, const float* a, const float* b, float* out, SmoothFloat& smoother)
{
    if (settled(smoother))
    {
        smoother.snapNext = false;
        const float g = smoother.current;
        for (unsigned i = 0; i < n; ++i)
            out[i] = a[i] * (1.0f - g) + g * b[i];
        return;
    }
    for (unsigned i = 0; i < n; ++i)
    {
        const float g = smoother.getNext();
        out[i] = a[i] * (1.0f - g) + g * b[i];
    }
}

// The bypass crossfade, written g * dry + (1 - g) * x (g = 1 is dry), in place on x.
inline void bypassCrossfade(unsigned n, const float* dry, float* x, SmoothFloat& smoother)
{
    if (settled(smoother))
    {
        smoother.snapNext = false;
        const float g = smoother.current;
        for (unsigned i = 0; i < n; ++i)
            x[i] = g * dry[i] + (1.0f - g) * x[i];
        return;
    }
    for (unsigned i = 0; i < n; ++i)
    {
        const float g = smoother.getNext();
        x[i] = g * dry[i] + (1.0f - g) * x[i];
    }
}

// True while a crossfade stands at g = +0 and stays there. It then yields
// a * 1 + 0 * b, which is a itself for every finite b, except where a is -0
// and b positive (the sum is +0): see yieldsFirstAtZero.
inline bool settledAtZero(const SmoothFloat& smoother)
{
    return smoother.target == 0.0f && smoother.current == 0.0f && !std::signbit(smoother.current);
}

// Whether a crossfade settled at 0 returns a exactly whatever the (finite)
// other side is: true unless a holds a -0. One pass the compiler vectorises.
inline bool yieldsFirstAtZero(unsigned n, const float* a)
{
    bool negativeZero = false;
    for (unsigned i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &a[i], sizeof bits);
        negativeZero |= bits == 0x80000000u;
    }
    return !negativeZero;
}

// n steps of a smoother, one value per sample.
inline void smootherSteps(unsigned n, SmoothFloat& smoother, float* out)
{
    if (settled(smoother))
    {
        smoother.snapNext = false;
        std::fill(out, out + n, smoother.current);
        return;
    }
    for (unsigned i = 0; i < n; ++i)
        out[i] = smoother.getNext();
}

// n steps of a shift follower toward one target. Once on the target it stays
// there (a step from the target lands on target + 0).
inline void followerSteps(unsigned n, SmoothFloatAR& follower, float target, float* out)
{
    if (follower.value == target)
    {
        follower.value = target + 0.0f;
        std::fill(out, out + n, follower.value);
        return;
    }
    for (unsigned i = 0; i < n; ++i)
        out[i] = follower.getNext(target);
}

} // namespace SmootherRuns
