#pragma once

#include "ProcessorTestAccess.h"

#include <cmath>
#include <memory>
#include <optional>

// A play head whose answer the test sets; no answer = the host gives no position.
struct FakePlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;
    bool playing = false;
    bool answers = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!answers)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm(*bpm);
        info.setIsPlaying(playing);
        return info;
    }
};

// Counts the latency reports and parameter changes the host would hear of.
struct HostListener : juce::AudioProcessorListener
{
    int latencyReports = 0;
    std::vector<std::pair<int, float>> parameterChanges;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        parameterChanges.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyReports;
    }
};

// A deterministic test signal: a few sines and a little pseudo-random noise.
inline float testSignal(int channel, long long i)
{
    const auto t = static_cast<double>(i);
    const double tone = 0.3 * std::sin(0.031 * t + channel) + 0.2 * std::sin(0.0029 * t * (channel + 1));
    const auto hash = static_cast<unsigned>((i * 2654435761LL + channel * 40503LL) & 0xffffffffLL);
    return static_cast<float>(tone + 0.05 * (static_cast<double>(hash) / 4294967296.0 - 0.5));
}

// Owns a prepared processor and feeds it the test signal block by block.
struct Rig
{
    std::unique_ptr<SpoolieAudioProcessor> processor = std::make_unique<SpoolieAudioProcessor>();
    long long position = 0;
    juce::MidiBuffer midi;

    explicit Rig(double rate = 48000.0, int block = 512, unsigned seed = 1)
    {
        SpoolieTestAccess::seed(*processor, seed, seed + 1);
        prepare(rate, block);
    }

    void prepare(double rate, int block)
    {
        processor->setRateAndBufferSizeDetails(rate, block);
        processor->prepareToPlay(rate, block);
    }

    // Processes one block of the test signal; returns what the plug-in wrote.
    juce::AudioBuffer<float> run(int numSamples, bool active = true, int channels = 2)
    {
        juce::AudioBuffer<float> buffer(channels, numSamples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample(ch, i, testSignal(ch, position + i));
        position += numSamples;
        if (active)
            processor->processBlock(buffer, midi);
        else
            processor->processBlockBypassed(buffer, midi);
        return buffer;
    }

    SpoolieAudioProcessor& operator*() { return *processor; }
    SpoolieAudioProcessor* operator->() { return processor.get(); }
};
