#pragma once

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
