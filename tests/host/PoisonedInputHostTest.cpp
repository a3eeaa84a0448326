// Samples no audio interface should deliver, through the built VST3 as a DAW
// would feed them: the output never stops being finite, so a track can never
// go dead after one bad sample.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iostream>
#include <limits>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBurstStart = 48000;
constexpr int kTotal = 3 * 48000;

// Samples after the last bad input sample until the output is finite again
// for good, as measured: bad samples enter the chain as silence and finite
// ones are held within its ceiling, so the output never stops being finite.
// The chain's latency plus its longest memory (the wow delays, about 1 s at
// the slowest rate and deepest delta) bounds it at 1.5 s.
constexpr int kRecoverySamples = 0;
static_assert(kRecoverySamples < static_cast<int>(1.5 * kRate));

struct Poison
{
    const char* name;
    float value;
    int length;
};

const Poison kPoisons[] = {
    {"one NaN sample", std::numeric_limits<float>::quiet_NaN(), 1},
    {"+Inf burst", std::numeric_limits<float>::infinity(), 2400},
    {"-Inf burst", -std::numeric_limits<float>::infinity(), 2400},
    {"1e30 burst", 1.0e30f, 2400},
    {"1e9 burst", 1.0e9f, 2400},
    {"denormal burst", FLT_MIN / 256.0f, 2400},
};

struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> normalisedValues;
};

const Setting kSettings[] = {
    {"defaults", {}},
    {"glitch, decode and desync on",
     {{"Glitch Enable", 1.0f},
      {"Glitch Reset Probability", 1.0f},
      {"Decode", 1.0f},
      {"Self-Care", 0.0f},
      {"Desync Delta", 1.0f},
      {"Desync Rate", 0.0f}}},
};
} // namespace

TEST(PoisonedInputHost, OutputIsFiniteAgainWithinTheRecoveryTime)
{
    for (const auto& setting : kSettings)
        for (const auto& poison : kPoisons)
        {
            SCOPED_TRACE(testing::Message() << setting.name << ", " << poison.name);
            auto plugin = loadHostedPlugin(kRate, kBlock);
            ASSERT_NE(plugin, nullptr);
            for (const auto& [name, value] : setting.normalisedValues)
            {
                auto* p = findParameter(*plugin, name);
                ASSERT_NE(p, nullptr) << name;
                p->setValueNotifyingHost(value);
            }
            plugin->prepareToPlay(kRate, kBlock);

            const int burstEnd = kBurstStart + poison.length;
            int lastBad = -1;
            int lastLoud = -1; // for the record: when the level is back to that of the signal
            juce::AudioBuffer<float> buffer(2, kBlock);
            juce::MidiBuffer midi;
            float cleanPeak = 0.0f;
            for (int start = 0; start < kTotal; start += kBlock)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlock; ++i)
                    {
                        const int at = start + i;
                        const bool bad = at >= kBurstStart && at < burstEnd;
                        buffer.setSample(ch, i, bad ? poison.value : 0.3f * std::sin(0.02f * static_cast<float>(at)));
                    }
                plugin->processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlock; ++i)
                    {
                        const int at = start + i;
                        const float y = buffer.getSample(ch, i);
                        if (!std::isfinite(y))
                            lastBad = at;
                        else if (at < kBurstStart)
                            cleanPeak = std::max(cleanPeak, std::abs(y));
                        else if (std::abs(y) > 2.0f * cleanPeak)
                            lastLoud = at;
                    }
            }
            EXPECT_LE(lastBad - burstEnd + 1, kRecoverySamples) << "last non-finite output " << lastBad;
            std::cout << setting.name << ", " << poison.name << ": level back within twice the clean peak "
                      << std::max(0, lastLoud - burstEnd + 1) / kRate << " s after the burst\n";
        }
}
