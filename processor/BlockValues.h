#pragma once

#include <random>

// What one processing pass computes once from the parameter values and hands
// to the channel chain. Plain values; the rules that form them are below so
// that each can be checked on its own.
struct BlockValues
{
    int numInputChannels = 0;
    int numSamples = 0;
    float noiseGain = 0.0f;           // shared hiss
    float modulationNoiseGain = 0.0f; // channel noise, scaled by the driven signal
    float driveGain = 0.0f;
    float outputGain = 0.0f;
    float motorHz = 0.0f;
    float phaseLowDegrees = 0.0f;
    float phaseMidDegrees = 0.0f;
    float phaseHighDegrees = 0.0f;
    float deltaSeconds = 0.0f;
    float careAmount = 0.0f;
    bool glitchOn = false;
    bool qualityOff = false;
};

namespace BlockRules
{
// 10^(dB / 20), formed in double from the float level, stored as float.
float decibelsToGain(float decibels);

// The drive stage's fixed make-down, 10^(-0.25).
float outputGain();

// Index into the tape kernel table: (K - 1) scaled by Quality / 100, truncated.
int tapeKernelIndex(int numKernels, float tapeQuality);

// Decode crossfade target from d = Decode / 100: out below 0.25 %, in from there.
float decodeMixTarget(float decodeFraction);

// 2^d - 1, from 0 to 1.
float decodeAmount(float decodeFraction);

// Samples between refreshes of the held value: 4 to 64 at 48 kHz.
float holdPeriodTarget(float sampleRateHz, float amount);

// Quantiser steps per unit: 2^31 below Decode 70, then 12 bits falling to 6.
float decodeLevelsTarget(float decodeValue);

// Per-block coefficient of the Self-Care shift glide from the host tempo
// (0 when the host gives none): the tempo times 60 sets the glide in blocks.
float shiftGlideCoefficient(double sampleRate, double tempoBpm);

// u in [0, 1] from two consecutive 32-bit draws, the first the low word.
double uniformFromTwoDraws(std::mt19937& engine);

// The value a randomised parameter receives for a draw u, before snapping.
float randomValueInRange(float start, float end, double u);

// Self-Care shift targets in Hz for a style index, low / mid / high; null for
// an index that names no style (the targets are then left alone).
const float* selfCareShiftTargets(int styleIndex);
} // namespace BlockRules
