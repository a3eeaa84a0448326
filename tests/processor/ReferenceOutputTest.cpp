#include "ProcessorFixture.h"

#include "dsp/FAST/CpuDispatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

// The chain's sound, pinned: a fixed signal rendered through the whole
// processor for a table of settings is compared with the output that a known
// good build rendered once (data/ReferenceOutput.f32). Speed work may change
// float rounding (another FFT partitioning, another summation order) but not
// the sound, so every output sample must stay within -100 dB of the rendered
// signal's RMS level, on every kernel path this CPU has.
//
// To render the reference again (only after a deliberate change of sound):
//   VARNOK_WRITE_REFERENCE_OUTPUT=1 ./varnok_processor_tests --gtest_filter='ReferenceOutput.*'
namespace
{
constexpr int kRenderedSamples = 24576;
constexpr int kComparedSamples = 2048; // the last ones, well past the 5118-sample latency
constexpr double kLimitDb = -100.0;

struct Setting
{
    const char* name;
    int block;
    std::function<void(SpoolieAudioProcessor&)> atStart;
    int switchBlock; // block before which atSwitch runs (-1: never)
    std::function<void(SpoolieAudioProcessor&)> atSwitch;
};

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> table = {
        {"defaults", 512, [](SpoolieAudioProcessor&) {}, -1, {}},
        {"defaults, 64-sample blocks", 64, [](SpoolieAudioProcessor&) {}, -1, {}},
        {"desync", 512,
         [](SpoolieAudioProcessor& p) {
             *p.selfCare = 20.0f;
             *p.selfCareStyle = 1;
             *p.motor = 1.3f;
             *p.desyncDelta = 25.0f;
             *p.desyncPhaseLow = 30.0f;
             *p.desyncPhaseMid = 90.0f;
             *p.desyncPhaseHigh = 160.0f;
         },
         -1, {}},
        {"decode with Short", 512,
         [](SpoolieAudioProcessor& p) {
             *p.decode = 85.0f;
             *p.shortAmount = 60.0f;
         },
         -1, {}},
        {"quality off", 512, [](SpoolieAudioProcessor& p) { *p.qualityEnable = 1; }, -1, {}},
        // Switched on once there is a whole Glitch Length of history to capture.
        {"glitch on", 512, [](SpoolieAudioProcessor&) {}, 20,
         [](SpoolieAudioProcessor& p) { *p.glitchEnable = 1; }},
    };
    return table;
}

// Both channels' last kComparedSamples, channel 0 first.
std::vector<float> render(const Setting& s)
{
    Rig rig(48000.0, s.block);
    s.atStart(*rig);
    std::vector<float> tail;
    tail.reserve(2 * kComparedSamples);
    std::vector<std::vector<float>> kept(2);
    for (int b = 0; b * s.block < kRenderedSamples; ++b)
    {
        if (b == s.switchBlock)
            s.atSwitch(*rig);
        const auto out = rig.run(s.block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < s.block; ++i)
                if (b * s.block + i >= kRenderedSamples - kComparedSamples)
                    kept[static_cast<size_t>(ch)].push_back(out.getSample(ch, i));
    }
    for (const auto& channel : kept)
        tail.insert(tail.end(), channel.begin(), channel.end());
    return tail;
}

std::string referencePath()
{
    return std::string(VARNOK_PROCESSOR_TEST_DATA) + "/ReferenceOutput.f32";
}

std::vector<float> readReference(size_t count)
{
    std::vector<float> values(count);
    std::ifstream file(referencePath(), std::ios::binary);
    file.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(float)));
    if (static_cast<size_t>(file.gcount()) != count * sizeof(float) || file.peek() != std::char_traits<char>::eof())
        return {};
    return values;
}

double toDb(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-30));
}
} // namespace

TEST(ReferenceOutput, EverySettingSoundsAsRenderedByTheReferenceBuild)
{
    using FAST::detail::SimdLevel;
    const bool writing = std::getenv("VARNOK_WRITE_REFERENCE_OUTPUT") != nullptr;
    std::vector<SimdLevel> levels{FAST::detail::detectedSimdLevel()};
    if (!writing)
        for (const auto lower : {SimdLevel::Avx2, SimdLevel::Baseline})
            if (lower < levels[0])
                levels.push_back(lower);

    for (const auto level : levels)
    {
        FAST::detail::limitSimdLevel(level);
        std::vector<float> rendered;
        for (const auto& s : settings())
        {
            const auto out = render(s);
            rendered.insert(rendered.end(), out.begin(), out.end());
        }
        FAST::detail::limitSimdLevel(FAST::detail::kWidestSimdLevel);

        if (writing)
        {
            std::ofstream file(referencePath(), std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(rendered.data()),
                       static_cast<std::streamsize>(rendered.size() * sizeof(float)));
            ASSERT_TRUE(file.good()) << referencePath();
            GTEST_SKIP() << "wrote " << referencePath();
        }

        const auto reference = readReference(rendered.size());
        ASSERT_EQ(reference.size(), rendered.size()) << "missing or mis-sized " << referencePath();

        const char* path = FAST::detail::simdLevelName(level);
        for (size_t row = 0; row < settings().size(); ++row)
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const size_t first = (2 * row + ch) * kComparedSamples;
                double power = 0.0, worst = 0.0;
                for (size_t i = first; i < first + kComparedSamples; ++i)
                {
                    power += static_cast<double>(reference[i]) * reference[i];
                    worst = std::max(worst, std::fabs(static_cast<double>(rendered[i]) - reference[i]));
                }
                const double level = std::sqrt(power / kComparedSamples);
                SCOPED_TRACE(testing::Message() << settings()[row].name << ", channel " << ch << ", " << path);
                // A silent or broken render would make the comparison meaningless.
                ASSERT_GT(level, 1e-3);
                const double db = toDb(worst / level);
                std::cout << "[ note     ] " << path << ", " << settings()[row].name << ", channel " << ch
                          << ": peak difference " << db << " dB of the RMS level\n";
                EXPECT_LT(db, kLimitDb);
            }
    }
}
