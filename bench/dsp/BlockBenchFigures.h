#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Figures for one channel at 48 kHz: "xRealTime" is seconds of audio per
// second of processing, "ns/sample" the processing time of one sample.
inline void reportRealTime(benchmark::State& state, std::int64_t samplesPerIteration)
{
    const double samples = static_cast<double>(samplesPerIteration) * static_cast<double>(state.iterations());
    state.counters["xRealTime"] = benchmark::Counter(samples / 48000.0, benchmark::Counter::kIsRate);
    state.counters["ns/sample"] =
        benchmark::Counter(samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline std::vector<float> benchNoise(std::size_t n, unsigned seed = 1)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = u(engine);
    return v;
}
