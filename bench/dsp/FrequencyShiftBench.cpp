/*
 * Measures the Hilbert allpass pair, the frequency shifter and IMDistortion, each called one
 * sample at a time and on a whole 512-sample block. The pair and the shifter are also run as
 * several instances together through processMany. Their inputs come from benchNoise, with each
 * channel seeded differently, and the pointer arrays that processMany takes are built once. Those
 * figures are scaled by the instance count so they compare with the single-instance runs.
 */
#include "dsp/FrequencyShift.h"
#include "dsp/HilbertAllpassPair.h"
#include "dsp/IMDistortion.h"

#include "BlockBenchFigures.h"

namespace
{
constexpr int kBlock = 512;

void PairPerSample(benchmark::State& state)
{
    HilbertAllpassPair p;
    const auto in = benchNoise(kBlock);
    std::vector<float> o1(kBlock), o2(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            p.process(in[static_cast<size_t>(i)], &o1[static_cast<size_t>(i)], &o2[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(o1.data());
    }
    reportRealTime(state, kBlock);
}

void PairBlock(benchmark::State& state)
{
    HilbertAllpassPair p;
    const auto in = benchNoise(kBlock);
    std::vector<float> o1(kBlock), o2(kBlock);
    for (auto _ : state)
    {
        p.process(kBlock, in.data(), o1.data(), o2.data());
        benchmark::DoNotOptimize(o1.data());
    }
    reportRealTime(state, kBlock);
}

// Per pair: the figure counts the samples of one pair.
void PairManyPerPair(benchmark::State& state)
{
    // The instance count comes from the Arg list: 2, 3 or 6.
    const int count = static_cast<int>(state.range(0));
    std::vector<HilbertAllpassPair> pairs(static_cast<size_t>(count));
    std::vector<std::vector<float>> in, o1, o2;
    std::vector<HilbertAllpassPair*> pp;
    std::vector<const float*> ip;
    std::vector<float*> p1, p2;
    for (int c = 0; c < count; ++c)
    {
        in.push_back(benchNoise(kBlock, static_cast<unsigned>(c + 1)));
        o1.emplace_back(kBlock);
        o2.emplace_back(kBlock);
    }
    // The pointer arrays are built outside the timed loop, so each iteration times only
    // processMany.
    for (int c = 0; c < count; ++c)
    {
        pp.push_back(&pairs[static_cast<size_t>(c)]);
        ip.push_back(in[static_cast<size_t>(c)].data());
        p1.push_back(o1[static_cast<size_t>(c)].data());
        p2.push_back(o2[static_cast<size_t>(c)].data());
    }
    for (auto _ : state)
    {
        HilbertAllpassPair::processMany(count, pp.data(), kBlock, ip.data(), p1.data(), p2.data());
        benchmark::DoNotOptimize(o1[0].data());
    }
    // With 6 pairs one iteration counts 512 * 6 = 3072 samples, so ns/sample is the time per
    // sample of one pair.
    reportRealTime(state, static_cast<std::int64_t>(kBlock) * count);
}

void ShiftPerSample(benchmark::State& state)
{
    FrequencyShift s(48000.0f);
    const auto in = benchNoise(kBlock);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            out[static_cast<size_t>(i)] = s.process(in[static_cast<size_t>(i)], -137.0f);
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void ShiftBlock(benchmark::State& state)
{
    FrequencyShift s(48000.0f);
    const auto in = benchNoise(kBlock);
    const std::vector<float> shift(kBlock, -137.0f);
    std::vector<float> out(kBlock);
    for (auto _ : state)
    {
        s.process(kBlock, in.data(), shift.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    reportRealTime(state, kBlock);
}

void ShiftManyPerShifter(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Every shifter is a copy of one constructed at 48000, so all of them start in the same state.
    std::vector<FrequencyShift> shifters(static_cast<size_t>(count), FrequencyShift(48000.0f));
    std::vector<std::vector<float>> in, out;
    const std::vector<float> shift(kBlock, -137.0f);
    std::vector<FrequencyShift*> sp;
    std::vector<const float*> ip, hp;
    std::vector<float*> op;
    for (int c = 0; c < count; ++c)
    {
        in.push_back(benchNoise(kBlock, static_cast<unsigned>(c + 1)));
        out.emplace_back(kBlock);
    }
    for (int c = 0; c < count; ++c)
    {
        sp.push_back(&shifters[static_cast<size_t>(c)]);
        ip.push_back(in[static_cast<size_t>(c)].data());
        // All shifters share one shift buffer; only the inputs and outputs differ per channel.
        hp.push_back(shift.data());
        op.push_back(out[static_cast<size_t>(c)].data());
    }
    for (auto _ : state)
    {
        FrequencyShift::processMany(count, sp.data(), kBlock, ip.data(), hp.data(), op.data());
        benchmark::DoNotOptimize(out[0].data());
    }
    reportRealTime(state, static_cast<std::int64_t>(kBlock) * count);
}

void IMDistortionPerSample(benchmark::State& state)
{
    IMDistortion d(48000.0);
    auto buf = benchNoise(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            buf[static_cast<size_t>(i)] = d.process(buf[static_cast<size_t>(i)]) * 0.999f + 0.001f;
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}

void IMDistortionBlock(benchmark::State& state)
{
    IMDistortion d(48000.0);
    const auto in = benchNoise(kBlock);
    std::vector<float> buf(kBlock);
    for (auto _ : state)
    {
        // buf is restored from in before each block because process works in place. Without this,
        // the block would reprocess its own output.
        buf = in;
        d.process(kBlock, buf.data());
        benchmark::DoNotOptimize(buf.data());
    }
    reportRealTime(state, kBlock);
}
} // namespace

BENCHMARK(PairPerSample);
BENCHMARK(PairBlock);
BENCHMARK(PairManyPerPair)->Arg(2)->Arg(3)->Arg(6);
BENCHMARK(ShiftPerSample);
BENCHMARK(ShiftBlock);
BENCHMARK(ShiftManyPerShifter)->Arg(3)->Arg(6);
BENCHMARK(IMDistortionPerSample);
BENCHMARK(IMDistortionBlock);
