// Whole-plug-in figures: stereo at 48 kHz. "xRealTime" is seconds of audio
// per second of CPU on one core; "prepare" times one prepareToPlay; the
// memory figure is the heap one prepared instance holds.
#include "processor/SpoolieAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>

namespace
{
constexpr double kRate = 48000.0;

enum class Setting
{
    defaults,
    glitchAndDecode, // Glitch "Maybe", Decode 100
};

void apply(SpoolieAudioProcessor& p, Setting setting)
{
    if (setting == Setting::glitchAndDecode)
    {
        *p.glitchEnable = 1;
        *p.decode = 100.0f;
    }
}

void fillSignal(juce::AudioBuffer<float>& buffer, long long& position)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(ch, i, 0.3f * std::sin(0.0173f * static_cast<float>((position + i) % 100000) + static_cast<float>(ch)));
    position += buffer.getNumSamples();
}

void processAt(benchmark::State& state, Setting setting)
{
    const int block = static_cast<int>(state.range(0));
    SpoolieAudioProcessor p;
    apply(p, setting);
    p.setRateAndBufferSizeDetails(kRate, block);
    p.prepareToPlay(kRate, block);

    // A second of signal, cycled, so the input costs nothing in the loop.
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    std::vector<juce::AudioBuffer<float>> input;
    long long position = 0;
    for (int b = 0; b < blocksPerSecond; ++b)
    {
        input.emplace_back(2, block);
        fillSignal(input.back(), position);
    }
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    // Past the latency and the first glitch frames before timing.
    for (int b = 0; b < blocksPerSecond; ++b)
    {
        buffer.makeCopyOf(input[static_cast<size_t>(b)], true);
        p.processBlock(buffer, midi);
    }

    size_t next = 0;
    for (auto _ : state)
    {
        // Copying the input costs well under a microsecond; pausing the timer costs more.
        const auto& source = input[next];
        next = (next + 1) % input.size();
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom(ch, 0, source, ch, 0, block);
        p.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block / kRate, benchmark::Counter::kIsRate);
}

void BM_ProcessDefaults(benchmark::State& state)
{
    processAt(state, Setting::defaults);
}
void BM_ProcessGlitchDecode100(benchmark::State& state)
{
    processAt(state, Setting::glitchAndDecode);
}
BENCHMARK(BM_ProcessDefaults)->Arg(512)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessGlitchDecode100)->Arg(512)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_Prepare(benchmark::State& state)
{
    SpoolieAudioProcessor p;
    const double rate = static_cast<double>(state.range(0));
    for (auto _ : state)
        p.prepareToPlay(rate, 512);
}
BENCHMARK(BM_Prepare)->Arg(48000)->Arg(96000)->Unit(benchmark::kMillisecond);

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap held by one prepared instance (allocation and touch are both counted:
// the work buffers and delay lines are zero-filled when built).
void BM_PreparedInstanceMemory(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    double megabytes = 0.0;
    for (auto _ : state)
    {
        const size_t before = heapInUse();
        auto p = std::make_unique<SpoolieAudioProcessor>();
        p->prepareToPlay(rate, 512);
        megabytes = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
    }
    state.counters["MiB"] = megabytes;
}
BENCHMARK(BM_PreparedInstanceMemory)->Arg(48000)->Arg(96000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
