/*
 * Times PVOC::Glitch on noise at several block sizes. Alongside it runs a written-out copy of its
 * frame loop that masks each bin through std::hypot, std::atan2, std::cos and std::sin. Both build
 * a Glitch of 2048 at 48000 with bins 41 to 119 masked, and both refill the buffer from the same
 * noise on every iteration.
 */
#include "dsp/FAST/VectorOps.h"
#include "dsp/PVOC/Glitch.h"

#include "BlockBenchFigures.h"

#include <cmath>

namespace
{
void GlitchBlock(benchmark::State& state)
{
    const unsigned block = static_cast<unsigned>(state.range(0));
    PVOC::Glitch g(2048, 48000);
    for (unsigned k = 0; k < 1024; ++k)
    {
        // Bins 41 through 119 get mask 1 and all others get 0. The complement is 1 minus the mask,
        // so the two split the 1024 bins between them.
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

// The frame loop with the polar round trip of the C library, as the steps are
// written: the plain version of GlitchBlock.
void GlitchPolarSteps(benchmark::State& state)
{
    const unsigned block = static_cast<unsigned>(state.range(0));
    PVOC::Glitch g(2048, 48000);
    for (unsigned k = 0; k < 1024; ++k)
        g.complementMask[k] = (k > 40 && k < 120) ? 0.0f : 1.0f;
    const auto in = benchNoise(block);
    std::vector<float> buf(block);
    const int n = 2048;
    for (auto _ : state)
    {
        buf = in;
        g.input.write(buf.data(), block);
        // A frame runs only when at least 2048 input samples are queued. The loop stops as soon as
        // the output already holds a whole block.
        while (g.input.available() >= n && g.output.available() < static_cast<int>(block))
        {
            g.input.read(g.frame.data(), 2048, 512);
            FAST::multiply(n, g.window.data(), g.frame.data());
            // The spectrum holds 2 * n floats as interleaved re and im values and is cleared
            // before each forward transform.
            FAST::zero(2 * n, g.spectrum.data());
            g.fft.forward(g.frame.data(), g.spectrum.data());
            for (int k = 0; k < n / 2; ++k)
            {
                const float re = g.spectrum[static_cast<size_t>(2 * k)];
                const float im = g.spectrum[static_cast<size_t>(2 * k + 1)];
                // Masked bins get magnitude 0. Kept bins are rebuilt from their own magnitude and
                // phase, so apart from rounding only the masked bins change.
                const float magnitude = std::hypot(re, im) * g.complementMask[static_cast<size_t>(k)];
                const float phase = std::atan2(im, re);
                g.spectrum[static_cast<size_t>(2 * k)] = magnitude * std::cos(phase);
                g.spectrum[static_cast<size_t>(2 * k + 1)] = magnitude * std::sin(phase);
            }
            g.fft.inverse(g.spectrum.data(), g.frame.data());
            FAST::multiply(n, g.window.data(), g.frame.data());
            g.output.overlapAdd(g.frame.data(), 2048, 512);
        }
        g.output.read(buf.data(), block, block);
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, block);
}
} // namespace

BENCHMARK(GlitchBlock)->Arg(64)->Arg(512)->Arg(2048);
BENCHMARK(GlitchPolarSteps)->Arg(512);
