/*
 * Compares three ways of filling 512 samples with white noise. The first is std::mt19937 with a
 * float conversion per sample, the second is WhiteNoiseSource::fill on its default kernel, and the
 * third is the same fill forced onto the sse2 kernel. All three are seeded with 1234.
 */
#include "dsp/MersenneTwister.h"
#include "dsp/WhiteNoiseSource.h"

#include "BlockBenchFigures.h"

namespace
{
constexpr unsigned kBlock = 512;

// The fill as it was: one std::mt19937 step and one conversion per sample.
void NoiseFillStdMt19937(benchmark::State& state)
{
    std::mt19937 engine(1234u);
    std::vector<float> out(kBlock);
    // Multiplying by 2^-32 maps the 32-bit draw to about [0, 1], and -1 + 2x then maps that to
    // about [-1, 1].
    constexpr float scale = 1.0f / 4294967296.0f;
    for (auto _ : state)
    {
        for (unsigned i = 0; i < kBlock; ++i)
            out[i] = -1.0f + 2.0f * (static_cast<float>(engine()) * scale);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void NoiseFillBlock(benchmark::State& state)
{
    WhiteNoiseSource source;
    source.engine.seed(1234u);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        source.fill(kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void NoiseFillBlockSse2(benchmark::State& state)
{
    WhiteNoiseSource source;
    source.engine.seed(1234u);
    source.engine.useKernel(MersenneTwister::Kernel::sse2);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        source.fill(kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}
} // namespace

BENCHMARK(NoiseFillStdMt19937);
BENCHMARK(NoiseFillBlock);
BENCHMARK(NoiseFillBlockSse2);
