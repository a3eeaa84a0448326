// Fixed amounts of audio work for instruction counting and profiling: no
// timing of its own. Under callgrind only the work itself is counted:
//   valgrind --tool=callgrind --collect-atstart=no varnok_profile process defaults 512 94
//   valgrind --tool=callgrind --collect-atstart=no varnok_profile fir 32 new 1500
//   varnok_profile prepare        (first prepareToPlay in this process, timed)
// Instruction counts do not move with the machine's load, so before/after
// comparisons of a change use them beside the benchmarks' medians.
#include "dsp/FAST/FIRFilter.h"
#include "processor/SpoolieAudioProcessor.h"

#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

int usage()
{
    std::fprintf(stderr, "usage: varnok_profile process <defaults|glitch-decode> <block> <blocks>\n"
                         "       varnok_profile fir <block> <same|new> <blocks>\n"
                         "       varnok_profile prepare\n");
    return 2;
}

int process(const std::string& setting, int block, int blocks)
{
    SpoolieAudioProcessor p;
    if (setting == "glitch-decode")
    {
        *p.glitchEnable = 1;
        *p.decode = 100.0f;
    }
    else if (setting != "defaults")
        return usage();
    p.setRateAndBufferSizeDetails(kRate, block);
    p.prepareToPlay(kRate, block);

    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    long long position = 0;
    auto fill = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample(ch, i,
                                 0.3f * std::sin(0.0173f * static_cast<float>(position + i) + static_cast<float>(ch)));
        position += block;
    };
    // Past the latency and the first glitch frames first, as the benchmark does.
    for (int b = 0; b < static_cast<int>(kRate) / block; ++b)
    {
        fill();
        p.processBlock(buffer, midi);
    }
    double sum = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        fill();
        CALLGRIND_TOGGLE_COLLECT;
        p.processBlock(buffer, midi);
        CALLGRIND_TOGGLE_COLLECT;
        sum += static_cast<double>(buffer.getSample(0, 0));
    }
    std::printf("%d blocks of %d, checksum %.9g\n", blocks, block, sum);
    return 0;
}

int fir(int block, bool newKernel, int blocks)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<std::vector<float>> kernels(8, std::vector<float>(1024));
    for (auto& k : kernels)
        for (auto& v : k)
            v = dist(rng);
    std::vector<float> x(static_cast<size_t>(block));
    for (auto& v : x)
        v = dist(rng);
    FAST::FIRFilter filter(block, 1024);
    filter.setCoefficients(1024, kernels[0].data());
    size_t which = 0;
    for (int b = 0; b < blocks; ++b)
    {
        if (newKernel)
            which = (which + 1) % kernels.size();
        CALLGRIND_TOGGLE_COLLECT;
        filter.setCoefficients(1024, kernels[which].data());
        filter.process(static_cast<unsigned>(block), x.data(), x.data());
        CALLGRIND_TOGGLE_COLLECT;
    }
    std::printf("%d blocks of %d, checksum %.9g\n", blocks, block, static_cast<double>(x[0]));
    return 0;
}

int prepare()
{
    const auto t0 = std::chrono::steady_clock::now();
    SpoolieAudioProcessor p;
    p.setRateAndBufferSizeDetails(kRate, 512);
    const auto t1 = std::chrono::steady_clock::now();
    p.prepareToPlay(kRate, 512);
    const auto t2 = std::chrono::steady_clock::now();
    p.prepareToPlay(kRate, 512);
    const auto t3 = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("construct %.2f ms, first prepareToPlay %.2f ms, second %.2f ms\n", ms(t1 - t0), ms(t2 - t1),
                ms(t3 - t2));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "process") == 0)
        return process(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc >= 5 && std::strcmp(argv[1], "fir") == 0)
        return fir(std::atoi(argv[2]), std::strcmp(argv[3], "new") == 0, std::atoi(argv[4]));
    if (argc >= 2 && std::strcmp(argv[1], "prepare") == 0)
        return prepare();
    return usage();
}
