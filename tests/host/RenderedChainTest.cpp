// Renders a few seconds through the built VST3 at its defaults and checks
// properties that only hold when each stage is really in the chain.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kLatency = 5118;

// Channel 0 of the output for `seconds` of input(i), both channels fed the same.
std::vector<float> render(juce::AudioPluginInstance& plugin, const std::function<float(int)>& input, double seconds)
{
    const int total = static_cast<int>(seconds * kRate);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(total));
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += kBlock)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample(ch, i, input(start + i));
        plugin.processBlock(buffer, midi);
        for (int i = 0; i < kBlock; ++i)
            out.push_back(buffer.getSample(0, i));
    }
    return out;
}

double rmsFrom(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

double dB(double ratio)
{
    return 20.0 * std::log10(ratio);
}

std::function<float(int)> sine(double hz, double amplitude)
{
    return [=](int i) { return static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / kRate)); };
}

std::unique_ptr<juce::AudioPluginInstance> prepared()
{
    auto plugin = loadHostedPlugin(kRate, kBlock);
    if (plugin != nullptr)
        plugin->prepareToPlay(kRate, kBlock);
    return plugin;
}

// Frequencies of x over successive windows, from its rising zero crossings.
std::vector<double> windowFrequencies(const std::vector<float>& x, size_t from, size_t window)
{
    std::vector<double> frequencies;
    for (size_t start = from; start + window <= x.size(); start += window)
    {
        double first = -1.0, last = -1.0;
        int cycles = -1;
        for (size_t i = start + 1; i < start + window; ++i)
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
                if (first < 0.0)
                    first = t;
                last = t;
                ++cycles;
            }
        if (cycles > 0)
            frequencies.push_back(cycles * kRate / (last - first));
    }
    return frequencies;
}

double largestDeviation(const std::vector<double>& frequencies, double nominal)
{
    double deviation = 0.0;
    for (double f : frequencies)
        deviation = std::max(deviation, std::abs(f / nominal - 1.0));
    return deviation;
}
} // namespace

// Drive and tape filter: a quiet 1 kHz tone comes out louder (drive 10.5 dB,
// output -5 dB, tape curve near +1 dB there); the tape response tilts 10 kHz
// well below 1 kHz.
TEST(RenderedChain, TapeFilterTiltsTheTopEndDown)
{
    const size_t settle = static_cast<size_t>(kLatency + kRate / 2);
    auto silent = prepared();
    ASSERT_NE(silent, nullptr);
    const double floorRms = rmsFrom(render(
                                        *silent, [](int) { return 0.0f; }, 2.0),
                                    settle);

    double gains[2] = {};
    const double frequencies[2] = {1000.0, 10000.0};
    for (int k = 0; k < 2; ++k)
    {
        auto plugin = prepared();
        ASSERT_NE(plugin, nullptr);
        const double amplitude = 0.05;
        const double rms = rmsFrom(render(*plugin, sine(frequencies[k], amplitude), 2.0), settle);
        const double toneRms = std::sqrt(std::max(rms * rms - floorRms * floorRms, 0.0));
        gains[k] = dB(toneRms / (amplitude / std::sqrt(2.0)));
    }
    EXPECT_NEAR(gains[0], 6.2, 2.5) << "1 kHz gain";
    EXPECT_NEAR(gains[1] - gains[0], -10.0, 3.0) << "10 kHz relative to 1 kHz";
}

// The hiss follows the Noise setting dB for dB, and sits well below it (the
// noise colour peaks at 0 dB only around 100 Hz).
TEST(RenderedChain, NoiseFloorFollowsTheNoiseSetting)
{
    const size_t settle = static_cast<size_t>(kLatency + kRate / 4);
    double floors[2] = {};
    const float settings[2] = {-38.0f, -18.0f};
    for (int k = 0; k < 2; ++k)
    {
        auto plugin = prepared();
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(setPlainValue(*plugin, "Noise", settings[k], -90.0f, -6.0f));
        floors[k] = dB(rmsFrom(render(
                                   *plugin, [](int) { return 0.0f; }, 2.0),
                               settle));
    }
    EXPECT_NEAR(floors[1] - floors[0], 20.0, 1.0);
    // White noise in [-1, 1] is -4.8 dB RMS; the colouring (0 dB only near
    // 100 Hz) and the tape response take it about 18 dB lower still.
    EXPECT_LT(floors[0], -38.0 - 18.0);
    EXPECT_GT(floors[0], -38.0 - 28.0);
}

// The wow at its defaults (0.2 Hz, 15.26 ms) swings the pitch by about
// pi x 15.26 ms = 4.8 %; without depth the pitch stays put.
TEST(RenderedChain, WowBendsThePitchOfASine)
{
    const size_t settle = static_cast<size_t>(kLatency + 1000);
    const struct
    {
        float deltaMs;
        double seconds;
        double least, most; // of the largest pitch deviation
    } cases[] = {{15.26f, 5.5, 0.044, 0.052}, {0.0f, 2.0, 0.0, 0.002}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deltaMs);
        auto plugin = loadHostedPlugin(kRate, kBlock);
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(setPlainValue(*plugin, "Desync Delta", c.deltaMs, 0.0f, 48.88f));
        plugin->prepareToPlay(kRate, kBlock);
        const auto out = render(*plugin, sine(1000.0, 0.3), c.seconds);
        const double deviation = largestDeviation(windowFrequencies(out, settle, 2400), 1000.0);
        EXPECT_GE(deviation, c.least);
        EXPECT_LE(deviation, c.most);
    }
}

// The host's own bypass: the whole chain still runs and, once the 10 ms fade
// is over, the output is the input delayed by exactly the reported latency.
TEST(RenderedChain, HostBypassIsTheDelayedInput)
{
    auto plugin = prepared();
    ASSERT_NE(plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    const auto input = [](int i) { return static_cast<float>(0.4 * std::sin(0.0123 * i) + 0.1 * std::sin(0.77 * i)); };

    render(*plugin, input, 0.5);
    bypass->setValueNotifyingHost(1.0f);
    const int start = static_cast<int>(0.5 * kRate) / kBlock * kBlock + kBlock; // first sample after the switch
    const auto out = render(
        *plugin, [&](int i) { return input(start + i); }, 1.0);
    for (size_t i = static_cast<size_t>(kRate / 2); i < out.size(); ++i)
        ASSERT_EQ(out[i], input(start + static_cast<int>(i) - kLatency)) << i;
}
