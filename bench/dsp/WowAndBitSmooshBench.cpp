/*
 * Benchmarks the delay and lo-fi stages over 512-sample blocks. WowDelay runs one sample at a
 * time, as a block, and as three delays run separately or in lock step through processMany.
 * BitSmoosh is timed against its quantise, shape and hold steps written out, BasicDelay per sample
 * and as a block, and SmoothOneShot writing and replaying. Each benchmark builds its object and
 * input outside the timed loop, and the three-delay figures are scaled to one delay.
 */
#include "dsp/BasicDelay.h"
#include "dsp/BitSmoosh.h"
#include "dsp/SmoothOneShot.h"
#include "dsp/WowDelay.h"

#include "BlockBenchFigures.h"

namespace
{
constexpr int kBlock = 512;

void WowPerSample(benchmark::State& state)
{
    WowDelay w(48000, 480000);
    const auto in = benchNoise(kBlock);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            out[static_cast<size_t>(i)] = w.process(in[static_cast<size_t>(i)], 0.2f, 0.01526f);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void WowBlock(benchmark::State& state)
{
    WowDelay w(48000, 480000);
    const auto in = benchNoise(kBlock);
    const std::vector<float> rate(kBlock, 0.2f);
    const std::vector<float> depth(kBlock, 0.01526f);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        w.process(kBlock, in.data(), out.data(), rate.data(), depth.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

// Three delays as one channel's bands run them, each a different rate and
// depth; figures per delay, so they compare with WowBlock.
struct ThreeWows
{
    std::vector<WowDelay> wows;
    std::vector<std::vector<float>> in, out, rate, depth;

    ThreeWows()
    {
        for (int s = 0; s < 3; ++s)
        {
            wows.emplace_back(48000, 480000);
            // The three delays differ: phase offsets 0, 60 and 120, rates 0.2, 0.35 and 0.5, and
            // depth 0.01526 scaled by 1, 1.3 and 1.6.
            wows.back().setPhaseOffset(60.0f * static_cast<float>(s));
            in.push_back(benchNoise(kBlock, static_cast<unsigned>(s + 1)));
            out.emplace_back(kBlock);
            rate.emplace_back(kBlock, 0.2f + 0.15f * static_cast<float>(s));
            depth.emplace_back(kBlock, 0.01526f * (1.0f + 0.3f * static_cast<float>(s)));
        }
    }
};

void WowThreeSeparate(benchmark::State& state)
{
    ThreeWows t;
    for (auto _ : state)
    {
        for (size_t s = 0; s < 3; ++s)
            t.wows[s].process(kBlock, t.in[s].data(), t.out[s].data(), t.rate[s].data(), t.depth[s].data());
        benchmark::DoNotOptimize(t.out.data());
    }
    // Three delays per iteration count 3 * 512 = 1536 samples, so ns/sample is per sample of one
    // delay.
    reportRealTime(state, 3 * kBlock);
}

void WowThreeLockStep(benchmark::State& state)
{
    ThreeWows t;
    WowDelay* wows[3];
    const float* in[3];
    float* out[3];
    const float* rate[3];
    const float* depth[3];
    for (size_t s = 0; s < 3; ++s)
    {
        wows[s] = &t.wows[s];
        in[s] = t.in[s].data();
        out[s] = t.out[s].data();
        rate[s] = t.rate[s].data();
        depth[s] = t.depth[s].data();
    }
    for (auto _ : state)
    {
        WowDelay::processMany(3, wows, kBlock, in, out, rate, depth);
        benchmark::DoNotOptimize(t.out.data());
    }
    reportRealTime(state, 3 * kBlock);
}

void BitSmooshBlock(benchmark::State& state)
{
    BitSmoosh b(48000);
    b.levels.setTarget(32.0f);
    b.drive.setTarget(1.5f);
    // The argument is in quarter samples: 16 gives a hold target of 4, 147 gives 36.75, and 2
    // gives 0.5.
    b.holdPeriod.setTarget(static_cast<float>(state.range(0)) * 0.25f);
    const auto in = benchNoise(kBlock);
    std::vector<float> buf(kBlock);
    for (auto _ : state)
    {
        buf = in;
        b.process(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}

// The decode steps as written, shaping every sample with floor and ceiling:
// the plain version of BitSmooshBlock.
void BitSmooshPlainSteps(benchmark::State& state)
{
    SmoothFloat levels, drive, hold;
    levels.setTarget(32.0f);
    drive.setTarget(1.5f);
    hold.setTarget(static_cast<float>(state.range(0)) * 0.25f);
    float counter = 0.0f;
    float held = 0.0f;
    const auto in = benchNoise(kBlock);
    std::vector<float> buf(kBlock);
    for (auto _ : state)
    {
        buf = in;
        for (auto& x : buf)
        {
            const float a = levels.getNext();
            const float c = drive.getNext();
            const float v = x * c;
            const float t = v * a;
            // v > 0 takes the floor and otherwise the ceiling, so t is truncated toward zero. With
            // a = 32, t = 10.7 gives q = 10/32 and t = -10.7 gives q = -10/32.
            const float q = (v > 0.0f ? std::floor(t) : std::ceil(t)) / a;
            const float h = hold.getNext();
            const float y = BitSmoosh::shape(q);
            // The counter rises by one per sample and takes a new held value once it passes h,
            // keeping the remainder. From a counter of 0 with h = 4, updates come at counts of 5,
            // then every fourth sample. With h = 0.5, every sample after the first updates.
            if (counter > h)
            {
                counter -= h;
                held = y;
            }
            x = held;
            counter += 1.0f;
        }
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}

void BasicDelayPerSample(benchmark::State& state)
{
    BasicDelay d(10236);
    // The per-sample and block runs share this setup, a delay of 5118 in a BasicDelay of 10236, so
    // the two compare.
    d.delay.coeff = 0.63212055f;
    d.setDelay(5118);
    auto buf = benchNoise(kBlock);
    for (auto _ : state)
    {
        for (auto& x : buf)
            x = d.process(x);
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}

void BasicDelayBlock(benchmark::State& state)
{
    BasicDelay d(10236);
    d.delay.coeff = 0.63212055f;
    d.setDelay(5118);
    auto buf = benchNoise(kBlock);
    for (auto _ : state)
    {
        // process runs in place and buf is never restored, so each block feeds the previous output
        // back in, the same as the per-sample loop above.
        d.process(kBlock, buf.data());
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}

void OneShotWriteAndReplay(benchmark::State& state)
{
    SmoothOneShot s(16000, 420);
    s.fadeLength = 144;
    const auto in = benchNoise(kBlock);
    std::vector<float> out(kBlock);
    // Forty blocks, 20480 samples in all, are written before the first capture of 8880 samples.
    for (int k = 0; k < 40; ++k)
        s.write(kBlock, in.data());
    s.setCaptureLength(8880);
    s.capture();
    s.probability = 0.1;
    for (auto _ : state)
    {
        s.write(kBlock, in.data());
        // Each iteration writes a fresh block and sets the capture length before process, the same
        // order used before the loop.
        s.setCaptureLength(8880);
        s.process(kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}
} // namespace

BENCHMARK(WowPerSample);
BENCHMARK(WowBlock);
BENCHMARK(WowThreeSeparate);
BENCHMARK(WowThreeLockStep);
// Hold periods in quarter samples: the processor's shortest (4 at 48 kHz), a longer one, and every sample.
BENCHMARK(BitSmooshBlock)->Arg(16)->Arg(147)->Arg(2);
// The written-out steps run only the 16 and 2 hold cases, to compare with those runs of
// BitSmooshBlock.
BENCHMARK(BitSmooshPlainSteps)->Arg(16)->Arg(2);
BENCHMARK(BasicDelayPerSample);
BENCHMARK(BasicDelayBlock);
BENCHMARK(OneShotWriteAndReplay);
