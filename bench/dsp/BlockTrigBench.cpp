/*
 * Compares sine and cosine over a block of 512 phases: std::sin and std::cos per element against
 * blockSinCos, and blockCos on its own. Each reports figures per 512 samples.
 */
#include "dsp/BlockTrig.h"

#include "BlockBenchFigures.h"

namespace
{
constexpr int kBlock = 512;

std::vector<double> phases()
{
    std::vector<double> x(kBlock);
    // Phases start at -1234.5 and step by 0.013, so the last one is -1234.5 + 0.013 * 511 =
    // -1227.857. The arguments are large in magnitude and span about 6.6 radians, a little over
    // one period.
    for (int i = 0; i < kBlock; ++i)
        x[static_cast<size_t>(i)] = -1234.5 + 0.013 * i;
    return x;
}

void SinCosPlain(benchmark::State& state)
{
    const auto x = phases();
    std::vector<double> s(kBlock), c(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            s[static_cast<size_t>(i)] = std::sin(x[static_cast<size_t>(i)]);
            c[static_cast<size_t>(i)] = std::cos(x[static_cast<size_t>(i)]);
        }
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(c.data());
    }
    reportRealTime(state, kBlock);
}

void SinCosBlock(benchmark::State& state)
{
    const auto x = phases();
    std::vector<double> s(kBlock), c(kBlock);
    for (auto _ : state)
    {
        blockSinCos(kBlock, x.data(), s.data(), c.data());
        benchmark::DoNotOptimize(s.data());
    }
    reportRealTime(state, kBlock);
}

void CosBlock(benchmark::State& state)
{
    const auto x = phases();
    std::vector<double> c(kBlock);
    for (auto _ : state)
    {
        blockCos(kBlock, x.data(), c.data());
        benchmark::DoNotOptimize(c.data());
    }
    reportRealTime(state, kBlock);
}
} // namespace

BENCHMARK(SinCosPlain);
BENCHMARK(SinCosBlock);
BENCHMARK(CosBlock);
