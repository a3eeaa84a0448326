// Two builds of the plug-in (the Linux one, and the Windows one under Wine)
// must sound the same: one run renders a fixed input through the built VST3
// and writes the result (VARNOK_RENDER_WRITE=<file>), another renders it again
// and compares (VARNOK_RENDER_COMPARE=<file>). VARNOK_RANDOM_SEED fixes the
// noise and the glitches for both. Without a render file the test is skipped.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 480; // not a power of two: FFT frames straddle blocks
constexpr int kBlocks = 400; // 4 s, well past the 5118-sample latency

// Every stage but the spectral glitch doing something audible. The glitch's
// phase vocoder carries each frame's phase into the next, so rounding
// differences between instruction sets add up: its baseline and AVX2 paths
// drift apart to about -90 dB, more than float rounding, on one machine too.
const struct
{
    const char* name;
    float plain, minimum, maximum;
} kSettings[] = {
    {"Decode", 35.0f, 0.0f, 100.0f},
    {"Short", 40.0f, 0.0f, 100.0f},
    {"Self-Care Style", 1.0f, 0.0f, 1.0f},
    {"Desync Mid", 90.0f, 0.0f, 180.0f},
    {"Desync High", 45.0f, 0.0f, 180.0f},
    {"Distortion", 9.0f, 0.0f, 12.0f},
    {"Noise", -30.0f, -90.0f, -6.0f},
};

// Two different channels: a tone pair and a slow chirp, with an envelope.
float input(int channel, int i)
{
    const double t = i / kRate;
    const double envelope = 0.5 + 0.5 * std::sin(2.0 * M_PI * 0.7 * t);
    if (channel == 0)
        return static_cast<float>(envelope * (0.4 * std::sin(2.0 * M_PI * 220.0 * t) + 0.2 * std::sin(2.0 * M_PI * 3100.0 * t)));
    return static_cast<float>(0.5 * envelope * std::sin(2.0 * M_PI * (300.0 + 900.0 * t) * t));
}

// Both channels, interleaved, for the whole run.
std::vector<float> render(juce::AudioPluginInstance& plugin)
{
    std::vector<float> out;
    out.reserve(static_cast<size_t>(2 * kBlock * kBlocks));
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (int b = 0; b < kBlocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample(ch, i, input(ch, b * kBlock + i));
        plugin.processBlock(buffer, midi);
        for (int i = 0; i < kBlock; ++i)
            for (int ch = 0; ch < 2; ++ch)
                out.push_back(buffer.getSample(ch, i));
    }
    return out;
}

juce::File fileFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? juce::File(juce::String::fromUTF8(value)) : juce::File();
}
} // namespace

TEST(CrossBuild, RenderMatchesTheOtherBuild)
{
    const juce::File writeTo = fileFromEnvironment("VARNOK_RENDER_WRITE");
    const juce::File compareWith = fileFromEnvironment("VARNOK_RENDER_COMPARE");
    if (writeTo == juce::File() && compareWith == juce::File())
        GTEST_SKIP() << "no render file given";
    ASSERT_NE(std::getenv("VARNOK_RANDOM_SEED"), nullptr) << "both renders need the same fixed seed";

    auto plugin = loadHostedPlugin(kRate, kBlock);
    ASSERT_NE(plugin, nullptr);
    for (const auto& s : kSettings)
        ASSERT_TRUE(setPlainValue(*plugin, s.name, s.plain, s.minimum, s.maximum)) << s.name;
    plugin->prepareToPlay(kRate, kBlock);
    const std::vector<float> out = render(*plugin);
    plugin->releaseResources();

    if (writeTo != juce::File())
    {
        ASSERT_TRUE(writeTo.replaceWithData(out.data(), out.size() * sizeof(float)));
        return;
    }

    juce::MemoryBlock bytes;
    ASSERT_TRUE(compareWith.loadFileAsData(bytes)) << compareWith.getFullPathName();
    ASSERT_EQ(bytes.getSize(), out.size() * sizeof(float));
    const auto* reference = static_cast<const float*>(bytes.getData());

    double signal = 0.0, error = 0.0, largest = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double d = static_cast<double>(out[i]) - reference[i];
        signal += static_cast<double>(reference[i]) * reference[i];
        error += d * d;
        largest = std::max(largest, std::abs(d));
    }
    ASSERT_GT(signal, 0.0);
    const double errorDb = error > 0.0 ? 10.0 * std::log10(error / signal) : -400.0;
    std::printf("difference %.1f dB of the signal level, largest %.3g\n", errorDb, largest);
    EXPECT_LT(errorDb, -100.0);
}
