#pragma once

#include <cstddef>
#include <random>
#include <vector>

// Uniform white noise in [-amplitude, amplitude], the same for the same seed
// on every run, for tests that compare paths on arbitrary signals.
inline std::vector<float> randomSignal(std::size_t n, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}
