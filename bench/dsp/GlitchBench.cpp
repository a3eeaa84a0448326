#include "dsp/PVOC/Glitch.h"

#include "BlockBenchFigures.h"

namespace
{
void GlitchBlock(benchmark::State& state)
{
    const unsigned block = static_cast<unsigned>(state.range(0));
    PVOC::Glitch g(2048, 48000);
    for (unsigned k = 0; k < 1024; ++k)
    {
        g.mask[k] = (k > 40 && k < 120) ? 1.0f : 0.0f;
        g.complementMask[k] = 1.0f - g.mask[k];
    }
    const auto in = benchNoise(block);
    std::vector<float> buf(block);
    for (auto _ : state)
    {
        buf = in;
        g.process(block, buf.data(), true);
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, block);
}
} // namespace

BENCHMARK(GlitchBlock)->Arg(64)->Arg(512)->Arg(2048);
