/*
 * Tests RenderRecord and compareRenders on a two-channel sine render of 40000 frames. One test
 * applies a table of mutations, then checks for Exact and ReorderedSum whether each passes and
 * that the exact report names the expected place. The other writes a record, reads it back
 * unchanged, then checks that read() refuses truncated, extended, retagged, empty and missing
 * files.
 */
#include "RenderRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

// The comparison behind the bit-exact renders: what each tolerance lets
// through, and where a difference is reported.
namespace
{
// Past 2048 frames, so only the 16 slices are kept and the render spans 20 chunks.
constexpr long long kFrames = 40000;

std::vector<std::vector<float>> sineRender()
{
    std::vector<std::vector<float>> render(2, std::vector<float>(kFrames));
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < render[ch].size(); ++i)
            render[ch][i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i) + static_cast<double>(ch)));
    return render;
}

// The reference's RMS is that of a 0.5 sine: 0.354.
constexpr double kRms = 0.5 / 1.4142135623730951;

// A frame inside the kept slices, and one in none of them.
long long keptFrame()
{
    // Entry 300 of the kept list lies 44 frames into the third slice (300 = 2 * 128 + 44), which
    // starts at 2 * 39872 / 15 = 5316, giving frame 5360.
    return RenderRecord::of(sineRender()).keptFrames()[300];
}
// Frame 1000 lies after the first slice [0, 128) and before the second at 2658, in chunk 0.
constexpr long long kUnkeptFrame = 1000;

struct Mutation
{
    const char* name;
    std::function<void(std::vector<std::vector<float>>&)> apply;
    bool exactPasses;
    bool reorderedPasses;
    std::string reported; // part of the exact comparison's report
};
} // namespace

TEST(RenderRecord, EachToleranceLetsThroughOnlyWhatItAllows)
{
    const auto k = static_cast<size_t>(keptFrame());
    const auto u = static_cast<size_t>(kUnkeptFrame);
    auto nudge = [](float& x) { x = std::nextafter(x, 2.0f); };
    // A one-ulp step on a value of at most 0.5 is about 3e-8, far under 1e-6 of the 0.354 RMS, so
    // those rows pass ReorderedSum; the 3e-6 shift is above that limit and fails both.
    const std::vector<Mutation> table = {
        {"unchanged", [](auto&) {}, true, true, ""},
        {"one ulp, kept", [&](auto& r) { nudge(r[1][k]); }, false, true, "frame " + std::to_string(k) + ", channel 1"},
        {"-110 dB, kept", [&](auto& r) { r[0][k] += static_cast<float>(3e-6 * kRms); }, false, false,
         "frame " + std::to_string(k) + ", channel 0"},
        {"one ulp, not kept", [&](auto& r) { nudge(r[1][u]); }, false, true,
         "channel 1, frames [0, 2048); the kept frames are identical"},
        {"a chunk 1 % louder, not kept",
         [](auto& r)
         {
             // Frames 4096 to 5119 lie in chunk 2 and between the slices at 2658 and 5316, so only
             // the chunk's RMS, raised by about 0.5 %, can reveal the change.
             for (size_t i = 4096; i < 4096 + 1024; ++i)
                 r[0][i] *= 1.01f;
         },
         false, false, "channel 0, frames [4096, 6144); the kept frames are identical"},
        {"NaN, kept", [&](auto& r) { r[0][k] = std::numeric_limits<float>::quiet_NaN(); }, false, false,
         "frame " + std::to_string(k)},
        {"one frame fewer", [](auto& r) { r[0].pop_back(), r[1].pop_back(); }, false, false,
         "rendered 2 channels of 39999 frames, reference 2 of 40000"},
    };

    const auto reference = RenderRecord::of(sineRender());
    ASSERT_NEAR(reference.rms(0), kRms, 1e-3);
    for (const auto& m : table)
    {
        SCOPED_TRACE(m.name);
        auto render = sineRender();
        m.apply(render);
        const auto rendered = RenderRecord::of(render);
        const auto exact = compareRenders(reference, rendered, Tolerance::Exact);
        EXPECT_EQ(exact.empty(), m.exactPasses) << exact;
        // An empty expected text is always found, so rows without one check nothing here.
        EXPECT_NE(exact.find(m.reported), std::string::npos) << exact;
        const auto reordered = compareRenders(reference, rendered, Tolerance::ReorderedSum);
        EXPECT_EQ(reordered.empty(), m.reorderedPasses) << reordered;
    }
}

TEST(RenderRecord, FileKeepsTheRecordAndRefusesADamagedOne)
{
    const auto record = RenderRecord::of(sineRender());
    const auto path = testing::TempDir() + "render-record.ref";
    ASSERT_TRUE(record.write(path));
    RenderRecord back;
    ASSERT_TRUE(back.read(path));
    EXPECT_EQ(back.digest(), record.digest());
    EXPECT_EQ(compareRenders(record, back, Tolerance::Exact), "");

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        // The written bytes are read whole so that each damaged variant can be built from them.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"a byte too many", bytes + '\0'},
        {"another format", "X" + bytes.substr(1)},
        {"empty", ""},
    };
    for (const auto& [name, content] : damaged)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << content;
        }
        RenderRecord r;
        EXPECT_FALSE(r.read(path)) << name;
    }
    EXPECT_FALSE(RenderRecord().read(path + ".missing"));
}
