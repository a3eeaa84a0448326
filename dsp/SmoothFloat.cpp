/*
 * Turns a glide length into a per-sample coefficient and steps SmoothFloat through smoothStep.
 * Call reset before the first setTarget.
 */
#include "dsp/SmoothFloat.h"

#include <cmath>

float smoothingCoefficient(int n)
{
    if (n < 1)
        return 1.0f;
    // Example: n = 1 gives about 0.632, so each step covers that share of the remaining distance.
    const double samples = static_cast<double>(static_cast<float>(n));
    return static_cast<float>(1.0 - std::exp(-1.0 / samples));
}

void SmoothFloat::reset(double sampleRate, double seconds)
{
    current = 0.0f;
    target = 0.0f;
    snapNext = true;
    coeff = smoothingCoefficient(static_cast<int>(sampleRate * seconds));
}

void SmoothFloat::setTarget(float v)
{
    target = v;
    if (snapNext)
        current = v;
}

float SmoothFloat::getNext()
{
    snapNext = false;
    current = smoothStep(current, target, coeff);
    return current;
}
