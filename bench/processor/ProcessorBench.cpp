// Whole-plug-in figures: stereo at 48 kHz. "xRealTime" is seconds of audio
// per second of CPU on one core; "prepare" times one prepareToPlay, again in
// one process or first in a fresh one; the memory figure is the heap one
// prepared instance holds.
#include "processor/SpoolieAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace
{
constexpr double kRate = 48000.0;

enum class Setting
{
    defaults,
    glitchAndDecode, // Glitch "Maybe", Decode 100
    phaseApart,      // the defaults but the mid band's desync phase at 90 degrees
};

void apply(SpoolieAudioProcessor& p, Setting setting)
{
    if (setting == Setting::glitchAndDecode)
    {
        *p.glitchEnable = 1;
        *p.decode = 100.0f;
    }
    if (setting == Setting::phaseApart)
        *p.desyncPhaseMid = 90.0f;
}

// What the blocks carry, cycled: a sine or noise throughout, or a second of
// noise and then silence, in which the filter states decay toward 0.
enum class Input
{
    sine,
    noise,
    noiseThenSilence,
};

void fillSignal(juce::AudioBuffer<float>& buffer, long long& position, Input kind, std::minstd_rand& random)
{
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float phase = 0.0173f * static_cast<float>((position + i) % 100000) + static_cast<float>(ch);
            const bool silent = kind == Input::noiseThenSilence && position + i >= static_cast<long long>(kRate);
            buffer.setSample(ch, i, kind == Input::sine ? 0.3f * std::sin(phase) : silent ? 0.0f : uniform(random));
        }
    position += buffer.getNumSamples();
}

void processAt(benchmark::State& state, Setting setting, Input kind = Input::sine, int seconds = 1)
{
    const int block = static_cast<int>(state.range(0));
    SpoolieAudioProcessor p;
    apply(p, setting);
    p.setRateAndBufferSizeDetails(kRate, block);
    p.prepareToPlay(kRate, block);

    // The input made beforehand and cycled, so it costs nothing in the loop.
    const int blocksPerSecond = static_cast<int>(kRate) / block;
    std::vector<juce::AudioBuffer<float>> input;
    long long position = 0;
    std::minstd_rand random(12345);
    for (int b = 0; b < blocksPerSecond * seconds; ++b)
    {
        input.emplace_back(2, block);
        fillSignal(input.back(), position, kind, random);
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
// Noise for the second argument's seconds, and one second of noise followed
// by silence for the rest of them: the two must cost about the same (no
// subnormal slow path in the decaying states).
void BM_ProcessDefaultsNoise(benchmark::State& state)
{
    processAt(state, Setting::defaults, Input::noise, static_cast<int>(state.range(1)));
}
void BM_ProcessDefaultsNoiseThenSilence(benchmark::State& state)
{
    processAt(state, Setting::defaults, Input::noiseThenSilence, static_cast<int>(state.range(1)));
}
// The bands no longer sweep alike: each wow delay runs its own oscillator,
// the worst case once the phases have moved apart.
void BM_ProcessPhaseApart(benchmark::State& state)
{
    processAt(state, Setting::phaseApart);
}
// The glitch's worst moment: the block that switches it on after its work
// has waited at mix 0 (the frames it owes are made in that block). Each
// iteration lets the mix settle untimed and times the switch-on block alone.
void BM_ProcessGlitchSwitchOn(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    SpoolieAudioProcessor p;
    p.setRateAndBufferSizeDetails(kRate, block);
    p.prepareToPlay(kRate, block);
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    long long position = 0;
    std::minstd_rand random(12345);
    auto next = [&]
    {
        fillSignal(buffer, position, Input::sine, random);
        p.processBlock(buffer, midi);
    };
    // The 10 ms glide reaches exactly 0 in under a second.
    const int settleBlocks = static_cast<int>(1.2 * kRate) / block;
    for (auto _ : state)
    {
        *p.glitchEnable = 0;
        for (int b = 0; b < settleBlocks; ++b)
            next();
        *p.glitchEnable = 1;
        fillSignal(buffer, position, Input::sine, random);
        const auto start = std::chrono::steady_clock::now();
        p.processBlock(buffer, midi);
        const auto stop = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}

BENCHMARK(BM_ProcessDefaults)->Arg(512)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessPhaseApart)->Arg(512)->Arg(64)->Unit(benchmark::kMicrosecond);
// Each iteration also runs over a second of audio untimed.
BENCHMARK(BM_ProcessGlitchSwitchOn)->Arg(512)->Arg(64)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessDefaultsNoise)->Args({512, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessDefaultsNoiseThenSilence)->Args({512, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessGlitchDecode100)->Arg(512)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_Prepare(benchmark::State& state)
{
    SpoolieAudioProcessor p;
    const double rate = static_cast<double>(state.range(0));
    for (auto _ : state)
        p.prepareToPlay(rate, 512);
}
BENCHMARK(BM_Prepare)->Arg(48000)->Arg(96000)->Unit(benchmark::kMillisecond);

// The first preparation in a fresh process, where every page, plan and table
// is new: each iteration starts the varnok_first_prepare program and takes
// the time it reports for its one prepareToPlay (elapsed as the iteration's
// time, the thread's CPU time as "cpu_ms"). False when it did not run.
bool firstPrepare(double rate, int block, double& seconds, double& cpuSeconds)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const std::string rateText = std::to_string(rate);
    const std::string blockText = std::to_string(block);
    char* const argv[] = {const_cast<char*>(VARNOK_FIRST_PREPARE_PROGRAM), const_cast<char*>(rateText.c_str()),
                          const_cast<char*>(blockText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, VARNOK_FIRST_PREPARE_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char chunk[64];
    for (ssize_t got; spawned == 0 && (got = read(out[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(text.c_str(), "%lf %lf", &seconds, &cpuSeconds) == 2;
}

void BM_FirstPrepareInFreshProcess(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    double cpuTotal = 0.0;
    for (auto _ : state)
    {
        double seconds = 0.0;
        double cpuSeconds = 0.0;
        if (!firstPrepare(rate, 512, seconds, cpuSeconds))
        {
            state.SkipWithError("varnok_first_prepare did not run");
            break;
        }
        state.SetIterationTime(seconds);
        cpuTotal += cpuSeconds;
    }
    state.counters["cpu_ms"] =
        1000.0 * cpuTotal / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FirstPrepareInFreshProcess)->Arg(48000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_PreparedInstanceMemory)->Arg(48000)->Arg(96000)->Arg(192000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
