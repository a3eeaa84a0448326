// The channel chain's crossfade over a 512-sample block with a settled
// smoother: the constant-gain loop against stepping the smoother per sample.
#include "processor/SmootherRuns.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned kBlock = 512;

void BM_CrossfadeSettled(benchmark::State& state)
{
    std::vector<float> a(kBlock, 0.25f), b(kBlock, -0.5f);
    SmoothFloat g{1.0f, 0.002f, 1.0f, false};
    for (auto _ : state)
    {
        SmootherRuns::crossfade(kBlock, a.data(), b.data(), b.data(), g);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_CrossfadeSettled);

void BM_CrossfadeStepwise(benchmark::State& state)
{
    std::vector<float> a(kBlock, 0.25f), b(kBlock, -0.5f);
    SmoothFloat g{1.0f, 0.002f, 1.0f, false};
    for (auto _ : state)
    {
        for (unsigned i = 0; i < kBlock; ++i)
        {
            const float v = g.getNext();
            b[i] = a[i] * (1.0f - v) + v * b[i];
        }
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_CrossfadeStepwise);
} // namespace
