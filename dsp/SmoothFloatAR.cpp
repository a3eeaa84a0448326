/*
 * Maps each rate r to 1 - exp(-r / halfRate) and steps toward the target. The attack coefficient
 * is used when the target is above the value, and release otherwise.
 */
#include "dsp/SmoothFloatAR.h"

#include <cmath>

// Both coefficients start at a rate of 100.
SmoothFloatAR::SmoothFloatAR(float sampleRateHz)
    : sampleRate(sampleRateHz), halfRate(0.5f * sampleRateHz), attack(1.0f - std::exp(-100.0f / halfRate)),
      release(attack), value(0.0f)
{
}

void SmoothFloatAR::setAttackRelease(float attackRate, float releaseRate)
{
    attack = 1.0f - std::exp(-attackRate / halfRate);
    release = 1.0f - std::exp(-releaseRate / halfRate);
}

float SmoothFloatAR::getNext(float target)
{
    float v = value;
    // Once the value is snapped, the step below adds zero and lands exactly on the target.
    if (std::fabs(target - v) < 0.01f)
        v = target;
    const float c = target > v ? attack : release;
    value = v + (target - v) * c;
    return value;
}
