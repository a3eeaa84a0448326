#pragma once

// Follower with separate rise and fall coefficients, stepped once per sample.
// A rate r gives a time constant of 1 / (2r) seconds at any sample rate.
struct SmoothFloatAR
{
    float sampleRate; // Hz, as constructed
    float halfRate;   // 0.5 * sampleRate
    float attack;     // coefficient while the target is above the value
    float release;    // coefficient while the target is at or below the value
    float value;      // current output

    explicit SmoothFloatAR(float sampleRateHz);

    void setAttackRelease(float attackRate, float releaseRate);

    // One step toward target; jumps the last hundredth of a unit.
    float getNext(float target);
};
