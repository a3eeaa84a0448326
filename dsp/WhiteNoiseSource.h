#pragma once

#include "dsp/MersenneTwister.h"

// Uniform white noise in [-1, 1]. Seeded once from randomSeed() (the platform's
// random device unless a test fixes it); never reseeded, so each instance's
// sequence differs run to run.
// The engine gives the same sequence as std::mt19937 for the same seed
// (tests seed it through engine.seed).
class WhiteNoiseSource
{
  public:
    WhiteNoiseSource();

    // Writes n samples; one engine step each. Audio thread safe.
    void fill(unsigned n, float* out);

    MersenneTwister engine;
    float lower = -1.0f;
    float upper = 1.0f;
};
