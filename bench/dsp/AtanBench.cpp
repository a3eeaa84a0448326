/*
 * Times arctangent over a 512-sample block three ways: a scalar std::atan loop, the dispatching
 * blockAtan, and each BlockAtanKernels path picked by the argument. Every benchmark uses the same
 * scaled noise as input, writes to its own output vector and reports real-time figures per 512
 * samples.
 */
#include "dsp/BlockAtan.h"

#include "BlockBenchFigures.h"

namespace
{
constexpr int kBlock = 512;

// A driven signal: mostly within a few units, as the drive stage sees it.
std::vector<float> driven()
{
    // benchNoise gives values in [-0.5, 0.5); multiplied by 8 they span [-4, 4).
    auto x = benchNoise(kBlock);
    for (auto& v : x)
        v *= 8.0f;
    return x;
}

void AtanStdLoop(benchmark::State& state)
{
    const auto x = driven();
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            out[static_cast<size_t>(i)] = std::atan(x[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void AtanBlock(benchmark::State& state)
{
    const auto x = driven();
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        blockAtan(kBlock, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void AtanBlockKernel(benchmark::State& state)
{
    // The argument maps straight onto a SimdLevel. The kernel is checked against this CPU before
    // any timing, and a missing one ends the run with an error instead of timing something else.
    const auto kind = static_cast<FAST::detail::SimdLevel>(state.range(0));
    if (!BlockAtanKernels::available(kind))
    {
        state.SkipWithError("kernel not available on this CPU");
        return;
    }
    const auto x = driven();
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        BlockAtanKernels::atan(kind, kBlock, x.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}
} // namespace

BENCHMARK(AtanStdLoop);
BENCHMARK(AtanBlock);
// 0 = SSE2, 1 = AVX2, 2 = AVX-512.
BENCHMARK(AtanBlockKernel)->Arg(0)->Arg(1)->Arg(2);
