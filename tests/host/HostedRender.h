#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The test signal the hosted renders feed: two sines, one a channel's own.
inline float hostedSignal(int channel, int i)
{
    return 0.4f * std::sin(0.0123f * static_cast<float>(i) * static_cast<float>(channel + 1)) +
           0.1f * std::sin(0.77f * static_cast<float>(i));
}

// Feeds `total` samples of the signal in blocks of `block` and returns both
// channels, one after the other.
inline std::vector<float> feedHostedSignal(juce::AudioPluginInstance& plugin, int block, int total, bool bypassed)
{
    std::vector<float> out(2 * static_cast<size_t>(total));
    juce::AudioBuffer<float> buffer(2, block);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += block)
    {
        const int n = std::min(block, total - start);
        buffer.setSize(2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample(ch, i, hostedSignal(ch, start + i));
        if (bypassed)
            plugin.processBlockBypassed(buffer, midi);
        else
            plugin.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                out[static_cast<size_t>(ch * total + start + i)] = buffer.getSample(ch, i);
    }
    return out;
}
