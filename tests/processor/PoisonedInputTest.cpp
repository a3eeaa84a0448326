// Samples no audio interface should ever deliver: the chain takes what is
// not finite as silence, holds the rest within its ceiling, and never lets a
// burst of either poison its state.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBurstStart = 48000; // after a second of signal
constexpr int kTotal = 3 * 48000;

struct Poison
{
    const char* name;
    float value;
    int length; // samples
    bool finite;
};

const Poison kPoisons[] = {
    {"one NaN", std::numeric_limits<float>::quiet_NaN(), 1, false},
    {"NaN burst", std::numeric_limits<float>::quiet_NaN(), 4800, false},
    {"+Inf burst", std::numeric_limits<float>::infinity(), 4800, false},
    {"-Inf burst", -std::numeric_limits<float>::infinity(), 4800, false},
    {"1e30 burst", 1.0e30f, 4800, true},
    {"1e9 burst", 1.0e9f, 4800, true},
    {"-FLT_MAX sample", -FLT_MAX, 1, true},
    {"denormal burst", FLT_MIN / 1024.0f, 4800, true},
};

struct Setting
{
    const char* name;
    void (*apply)(SpoolieAudioProcessor&);
};

const Setting kSettings[] = {
    {"defaults", [](SpoolieAudioProcessor&) {}},
    {"glitch, decode, desync",
     [](SpoolieAudioProcessor& p)
     {
         *p.glitchEnable = 1;
         *p.glitchResetProb = 100.0f;
         *p.decode = 100.0f;
         *p.selfCare = 0.0f;
         *p.desyncDelta = 48.88f;
         *p.motor = 4.8541f;
     }},
};

// Channel 0 and 1 of the output for the test signal with samples
// [kBurstStart, kBurstStart + length) replaced by `value`.
std::vector<float> render(const Setting& setting, float value, int length, bool active)
{
    Rig rig(kRate, kBlock);
    setting.apply(*rig);
    std::vector<float> out;
    out.reserve(2 * kTotal);
    juce::AudioBuffer<float> buffer(2, kBlock);
    for (int start = 0; start < kTotal; start += kBlock)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
            {
                const int at = start + i;
                const bool poisoned = at >= kBurstStart && at < kBurstStart + length;
                buffer.setSample(ch, i, poisoned ? value : testSignal(ch, at));
            }
        if (active)
            rig->processBlock(buffer, rig.midi);
        else
            rig->processBlockBypassed(buffer, rig.midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                out.push_back(buffer.getSample(ch, i));
    }
    return out;
}
} // namespace

TEST(PoisonedInput, OutputStaysFiniteAndNonFiniteSamplesEnterAsSilence)
{
    for (const auto& setting : kSettings)
    {
        for (const auto& poison : kPoisons)
        {
            for (const bool active : {true, false})
            {
                SCOPED_TRACE(testing::Message() << setting.name << ", " << poison.name << (active ? "" : ", bypassed"));
                const auto out = render(setting, poison.value, poison.length, active);
                for (size_t i = 0; i < out.size(); ++i)
                {
                    ASSERT_TRUE(std::isfinite(out[i])) << "output index " << i;
                }
                // Dry paths included: the same as the signal with silence there.
                if (!poison.finite)
                {
                    EXPECT_EQ(out, render(setting, 0.0f, poison.length, active));
                }
            }
        }
    }
}
