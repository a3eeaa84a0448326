// Hosts that announce a maximum block size that is not positive or absurdly
// large (VST3 setupProcessing, VST2 effSetBlockSize): preparing through the
// real wrappers throws nothing, what it allocates stays bounded, and the
// output for the same 512-sample host blocks is the output after announcing 512.
#include "HostedEffect.h"
#include "HostedPlugin.h"
#include "HostedRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kTotal = 5118 + 4 * kBlock;
const juce::int64 kAnnounced[] = {-512, 0, 1 << 24, 1 << 30};

// Instances made while it lives draw the same noise, so two renders can be
// compared bit for bit.
struct FixedNoiseSeed
{
    FixedNoiseSeed() { set("2718281"); }
    ~FixedNoiseSeed() { set(nullptr); }

    static void set(const char* value)
    {
#if JUCE_WINDOWS
        // an empty value removes the variable
        _putenv((std::string("VARNOK_RANDOM_SEED=") + (value != nullptr ? value : "")).c_str());
#else
        if (value != nullptr)
            setenv("VARNOK_RANDOM_SEED", value, 1);
        else
            unsetenv("VARNOK_RANDOM_SEED");
#endif
    }
};

// How much the process's peak resident memory grows while `prepare` runs, in
// MB; 0 where the system does not tell.
template <typename Prepare> double peakGrowthMb(Prepare&& prepare)
{
#if JUCE_LINUX
    const auto statusKb = [](const char* field)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0)
                return std::atof(line.c_str() + std::strlen(field));
        return 0.0;
    };
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from the present
    const auto before = statusKb("VmRSS:");
    prepare();
    return (statusKb("VmHWM:") - before) / 1024.0;
#else
    prepare();
    return 0.0;
#endif
}

template <typename Deliverable> class AnnouncedBlockSizes : public HostedDeliverableTest<Deliverable>
{
  protected:
    // Prepares a new instance as a host that announced this maximum would.
    static void prepareAnnouncing(juce::AudioPluginInstance& plugin, juce::int64 announced);

    void hugeOrNonPositiveMaximaPrepareLikeTheUsualOne()
    {
        const FixedNoiseSeed seed;
        const auto render = [](juce::int64 announced, double& growthMb) -> std::vector<float>
        {
            auto plugin = HostedDeliverableTest<Deliverable>::load(kRate, kBlock);
            if (plugin == nullptr)
                return {};
            try
            {
                growthMb = peakGrowthMb([&] { prepareAnnouncing(*plugin, announced); });
            }
            catch (const std::exception& e)
            {
                ADD_FAILURE() << "preparing threw " << e.what();
                return {};
            }
            return feedHostedSignal(*plugin, kBlock, kTotal, false);
        };

        double usualGrowthMb = 0.0;
        const auto expected = render(kBlock, usualGrowthMb);
        ASSERT_FALSE(expected.empty());
        for (const auto announced : kAnnounced)
        {
            SCOPED_TRACE(testing::Message() << "announced " << announced);
            double growthMb = 0.0;
            const auto got = render(announced, growthMb);
            const auto firstDifference = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
            EXPECT_TRUE(firstDifference.first == got.end() && firstDifference.second == expected.end())
                << "the output differs from sample " << (firstDifference.first - got.begin()) << " of " << got.size();
            // preparing for 512 samples takes some tens of MB; 2^24 took more than a GB
            EXPECT_LT(growthMb, usualGrowthMb + 64.0);
        }
    }
};

// JUCE's VST3 host hands the announced maximum to setupProcessing as it is.
template <>
void AnnouncedBlockSizes<HostedVst3>::prepareAnnouncing(juce::AudioPluginInstance& plugin, juce::int64 announced)
{
    plugin.prepareToPlay(kRate, static_cast<int>(announced));
}

// JUCE's VST2 host raises a small size to 16 and sizes its own buffers by it,
// so the effect is resumed with the announced size directly, as a host of its
// own would.
template <>
void AnnouncedBlockSizes<HostedVst2>::prepareAnnouncing(juce::AudioPluginInstance& plugin, juce::int64 announced)
{
    plugin.prepareToPlay(kRate, kBlock);
    auto* effect = vst2EffectOf(plugin);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, static_cast<VstIntPtr>(announced), nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
}

using Vst3HostAnnouncedBlockSizes = AnnouncedBlockSizes<HostedVst3>;
using Vst2HostAnnouncedBlockSizes = AnnouncedBlockSizes<HostedVst2>;
} // namespace

TEST_F(Vst3HostAnnouncedBlockSizes, HugeOrNonPositiveMaximaPrepareLikeTheUsualOne)
{
    hugeOrNonPositiveMaximaPrepareLikeTheUsualOne();
}

TEST_F(Vst2HostAnnouncedBlockSizes, HugeOrNonPositiveMaximaPrepareLikeTheUsualOne)
{
    hugeOrNonPositiveMaximaPrepareLikeTheUsualOne();
}
