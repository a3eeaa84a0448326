// Two builds of the plug-in (the Linux one, and the Windows one under Wine)
// must sound the same and save the same state: one run renders a fixed input
// through the built VST3 and writes the result and both formats' state
// chunks (VARNOK_RENDER_WRITE=<file>, states beside it), another does the same
// and compares (VARNOK_RENDER_COMPARE=<file>). VARNOK_RANDOM_SEED fixes the
// noise and the glitches for both. Without a render file the tests skip.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 480;  // not a power of two: FFT frames straddle blocks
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
    {"Decode", 35.0f, 0.0f, 100.0f},     {"Short", 40.0f, 0.0f, 100.0f},       {"Self-Care Style", 1.0f, 0.0f, 1.0f},
    {"Desync Mid", 90.0f, 0.0f, 180.0f}, {"Desync High", 45.0f, 0.0f, 180.0f}, {"Distortion", 9.0f, 0.0f, 12.0f},
    {"Noise", -30.0f, -90.0f, -6.0f},
};

// Two different channels: a tone pair and a slow chirp, with an envelope.
float input(int channel, int i)
{
    const double t = i / kRate;
    const double envelope = 0.5 + 0.5 * std::sin(2.0 * M_PI * 0.7 * t);
    if (channel == 0)
        return static_cast<float>(envelope *
                                  (0.4 * std::sin(2.0 * M_PI * 220.0 * t) + 0.2 * std::sin(2.0 * M_PI * 3100.0 * t)));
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

template <typename Deliverable> std::unique_ptr<juce::AudioPluginInstance> loadWithTheSettings()
{
    auto plugin = Deliverable::load(kRate, kBlock);
    if (plugin != nullptr)
        for (const auto& s : kSettings)
            if (!setPlainValue(*plugin, s.name, s.plain, s.minimum, s.maximum))
                ADD_FAILURE() << s.name;
    return plugin;
}

// Writes bytes to the file, or checks they equal the file's.
void writeOrCompare(const juce::File& writeTo, const juce::File& compareWith, const juce::MemoryBlock& bytes)
{
    if (writeTo != juce::File())
    {
        ASSERT_TRUE(writeTo.replaceWithData(bytes.getData(), bytes.getSize())) << writeTo.getFullPathName();
        return;
    }
    juce::MemoryBlock other;
    ASSERT_TRUE(compareWith.loadFileAsData(other)) << compareWith.getFullPathName();
    EXPECT_EQ(bytes, other) << compareWith.getFileName() << ": " << bytes.getSize() << " against " << other.getSize()
                            << " bytes";
}
} // namespace

// The VST3 component chunk (bank header, our state block, the wrapper's own
// data) and the VST2 chunk, saved after the same parameter changes.
TEST(CrossBuild, StateBytesMatchTheOtherBuild)
{
    juce::File writeTo = fileFromEnvironment("VARNOK_RENDER_WRITE");
    juce::File compareWith = fileFromEnvironment("VARNOK_RENDER_COMPARE");
    if (writeTo == juce::File() && compareWith == juce::File())
        GTEST_SKIP() << "no render file given";
    const auto beside = [](const juce::File& f, const char* suffix)
    { return f == juce::File() ? f : f.withFileExtension(suffix); };

    auto vst3 = loadWithTheSettings<HostedVst3>();
    ASSERT_NE(vst3, nullptr);
    juce::MemoryBlock hostState;
    vst3->getStateInformation(hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(xml->getChildByName("IComponent"), nullptr);
    juce::MemoryBlock component;
    ASSERT_TRUE(component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText()));
    writeOrCompare(beside(writeTo, "vst3state"), beside(compareWith, "vst3state"), component);

    auto vst2 = loadWithTheSettings<HostedVst2>();
    ASSERT_NE(vst2, nullptr);
    juce::MemoryBlock chunk;
    ASSERT_TRUE(juce::VSTPluginFormat::getChunkData(vst2.get(), chunk, false));
    writeOrCompare(beside(writeTo, "vst2state"), beside(compareWith, "vst2state"), chunk);
}

TEST(CrossBuild, RenderMatchesTheOtherBuild)
{
    const juce::File writeTo = fileFromEnvironment("VARNOK_RENDER_WRITE");
    const juce::File compareWith = fileFromEnvironment("VARNOK_RENDER_COMPARE");
    if (writeTo == juce::File() && compareWith == juce::File())
        GTEST_SKIP() << "no render file given";
    ASSERT_NE(std::getenv("VARNOK_RANDOM_SEED"), nullptr) << "both renders need the same fixed seed";

    auto plugin = loadWithTheSettings<HostedVst3>();
    ASSERT_NE(plugin, nullptr);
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
