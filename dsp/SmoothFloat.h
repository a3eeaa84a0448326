#pragma once

#include <cfloat>
#include <cmath>

// One-pole smoother that glides a value toward a target.
// Plain value type: no allocation, no locks; one thread at a time.
struct SmoothFloat
{
    float current = 0.0f; // value most recently produced
    float coeff = 1.0f;   // share of the remaining distance covered per step, (0, 1]
    float target = 0.0f;  // value being approached
    bool snapNext = true; // next setTarget also sets current

    // current = target = 0, snapping on, coeff from a time of `seconds`.
    // n = sampleRate * seconds in double, truncated toward zero.
    void reset(double sampleRate, double seconds);

    // Takes effect at once while snapping (between reset and the first getNext).
    void setTarget(float v);

    // One step; reaches the target exactly after finitely many steps and
    // never stores a subnormal on the way.
    float getNext();
};

// 1 - exp(-1/n) for n >= 1 (computed in double from n as float), else 1.
float smoothingCoefficient(int n);

// The value after one getNext step from `current` toward `target`: the glide
// (difference, times coeff, plus current), a subnormal result flushed to 0,
// and the target itself once a step makes no progress. Inline so that block
// loops can keep a smoother's fields in registers and step them per sample.
inline float smoothStep(float current, float target, float coeff) noexcept
{
    if (current == target) // ordered: a NaN on either side steps
        return current;
    float v = (target - current) * coeff + current;
    if (std::fabs(v) < FLT_MIN && v != 0.0f)
        v = 0.0f;
    return v == current ? target : v;
}
