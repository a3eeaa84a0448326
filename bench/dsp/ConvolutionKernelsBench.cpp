// The partitioned convolution's two inner kernels alone, on each path this
// CPU has: the 64-tap head over one whole frame, and the spectral
// multiply-accumulate over the fifteen 64-tap partitions of a 1024-tap kernel
// (72 bins each), the shapes the program's filters run every frame.
#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/ConvolutionKernels.h"
#include "dsp/FAST/CpuDispatch.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
using FAST::detail::kHeadTaps;
using FAST::detail::SimdLevel;

void fillRandom(FAST::AlignedBuffer<float>& v, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (auto& x : v)
        x = d(rng);
}

// The level's kernels, or a skipped benchmark when the CPU lacks it.
bool kernelsFor(benchmark::State& state, FAST::detail::ConvolutionKernels& code)
{
    const auto level = static_cast<SimdLevel>(state.range(0));
    if (level > FAST::detail::detectedSimdLevel())
    {
        state.SkipWithError("CPU lacks this level");
        return false;
    }
    FAST::detail::limitSimdLevel(level);
    code = FAST::detail::convolutionKernels();
    FAST::detail::limitSimdLevel(FAST::detail::kWidestSimdLevel);
    state.SetLabel(FAST::detail::simdLevelName(level));
    return true;
}

void BM_ConvolutionHead(benchmark::State& state)
{
    FAST::detail::ConvolutionKernels code{};
    if (!kernelsFor(state, code))
        return;
    FAST::AlignedBuffer<float> h(kHeadTaps), win(2 * kHeadTaps + 16), out(kHeadTaps + 8);
    fillRandom(h, 1);
    fillRandom(win, 2);
    for (auto _ : state)
    {
        code.head(h.data(), win.data(), 0, kHeadTaps, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_ConvolutionMac(benchmark::State& state)
{
    FAST::detail::ConvolutionKernels code{};
    if (!kernelsFor(state, code))
        return;
    constexpr int kBins = 72, kPartitions = 15, kSlots = 15;
    FAST::AlignedBuffer<float> kre(kBins * kPartitions), kim(kBins * kPartitions), xre(kBins * kSlots),
        xim(kBins * kSlots), accRe(kBins), accIm(kBins);
    fillRandom(kre, 3);
    fillRandom(kim, 4);
    fillRandom(xre, 5);
    fillRandom(xim, 6);
    for (auto _ : state)
    {
        code.mac(kPartitions, 3, kSlots, kBins, kre.data(), kim.data(), xre.data(), xim.data(), accRe.data(),
                 accIm.data());
        benchmark::DoNotOptimize(accRe.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_ConvolutionHead)->DenseRange(0, 2);
BENCHMARK(BM_ConvolutionMac)->DenseRange(0, 2);
