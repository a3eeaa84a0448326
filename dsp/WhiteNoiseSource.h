#pragma once

#include <random>

// Uniform white noise in [-1, 1]. Seeded once from the platform's random
// device; never reseeded, so each instance's sequence differs run to run.
class WhiteNoiseSource
{
public:
    WhiteNoiseSource();

    // Writes n samples; one engine step each. Audio thread safe.
    void fill(unsigned n, float* out);

    std::mt19937 engine;
    float lower = -1.0f;
    float upper = 1.0f;
};
