// The tank: where each sprite stands and which frame it shows for its value
// and its animation counter, the border its sprites leave free, and one
// repaint per tick that changed something.

#include "ComponentImage.h"
#include "RepaintCounter.h"
#include "ResourceImage.h"

#include "editor/Tank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace
{
constexpr int kWidth = 284;
constexpr int kHeight = 144;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Strips
{
    juce::Image bats = editor_test::resourceImage("1_bats_4(79x45)_filmstrip.png");
    juce::Image rainbow = editor_test::resourceImage("2_rainbow_55(231x104)_filmstrip.png");
    juce::Image lightning = editor_test::resourceImage("3_lightning_3(95x129)_filmstrip.png");
    juce::Image unicorn = editor_test::resourceImage("4_unicorn_71(270x126)_filmstrip.png");
    juce::Image fire = editor_test::resourceImage("5_fire_4(41x62)_filmstrip.png");
    juce::Image overlay = editor_test::resourceImage("6_rectangle_overlay.png");
};

const Strips& strips()
{
    static const Strips s;
    return s;
}

// What the panel must show: every sprite's offset or frame, and the first
// copy's animation frame for the three counted sprites.
struct Scene
{
    int batsDrop;
    int rainbowFrame;
    int boltDrop;
    int unicornFrame;
    int fireY;
    int batsFrame;
    int boltFrame;
    int fireFrame;
};

// The scene drawn by hand, copy by copy, from the panel's artwork.
juce::Image expectedPicture(const Scene& scene)
{
    const auto& s = strips();
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    juce::Graphics g(image);
    {
        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(2, 2, 280, 140);
        const int batsX[]{-14, 46, 106, 166, 226};
        for (int column = 0; column < 5; ++column)
        {
            const bool high = column == 1 || column == 3;
            for (int row = 0; row < 3; ++row)
            {
                const int y = (high ? -100 : -80) + 30 * row + scene.batsDrop;
                g.drawImageAt(editor_test::stripFrame(s.bats, (scene.batsFrame + row) % 4, 45), batsX[column], y);
            }
        }
        g.drawImageAt(editor_test::stripFrame(s.rainbow, scene.rainbowFrame, 104), 55, 30);
        const int boltX[]{110, 168, 228};
        const int boltY[]{-78, -71, -65};
        for (int i = 0; i < 3; ++i)
            g.drawImageAt(editor_test::stripFrame(s.lightning, (scene.boltFrame + i) % 3, 129), boltX[i],
                          boltY[i] + scene.boltDrop);
        g.drawImageAt(editor_test::stripFrame(s.unicorn, scene.unicornFrame, 126), 3, 8);
        const int fireX[]{-3, 34, 70, 107, 143, 180, 216, 253};
        for (int i = 0; i < 8; ++i)
            g.drawImageAt(editor_test::stripFrame(s.fire, (scene.fireFrame + i) % 4, 62), fireX[i], scene.fireY);
    }
    g.drawImageAt(s.overlay, 0, 0);
    return image;
}

// Values in the parameter order of setValues: low, mid, high, delta, rate.
using Values = std::array<float, 5>;

void feed(Tank& tank, const Values& v)
{
    tank.setValues(v[0], v[1], v[2], v[3], v[4]);
}

struct SceneCase
{
    const char* name;
    // How many ticks change each value, and the value each ends on.
    std::array<int, 5> changes;
    Values final;
    Scene scene;
};

std::ostream& operator<<(std::ostream& os, const SceneCase& c)
{
    return os << c.name;
}

// Ticks in which the values named by `changes` step through small distinct
// positions and land on `final` in their last change.
void play(Tank& tank, const std::array<int, 5>& changes, const Values& final)
{
    Values v{};
    const int ticks = *std::max_element(changes.begin(), changes.end());
    for (int tick = 0; tick < ticks; ++tick)
    {
        for (size_t j = 0; j < v.size(); ++j)
            if (tick < changes[j])
                v[j] = tick + 1 == changes[j] ? final[j] : 0.001f * static_cast<float>(tick + 1);
        feed(tank, v);
    }
}

class TankScenes : public ::testing::TestWithParam<SceneCase>
{
};

const SceneCase kSceneCases[]{
    // Fire stands at trunc((1 - v) x 31 + 84): 115 at 0, 84 at 1.
    {"new panel", {0, 0, 0, 0, 0}, {}, {0, 0, 0, 0, 115, 0, 0, 0}},
    {"all at 1", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 0, 0, 0}},
    {"all at 0.5", {1, 1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {45, 27, 30, 35, 99, 0, 0, 0}},
    {"back to 0 after moving", {2, 2, 2, 2, 2}, {}, {0, 0, 0, 0, 115, 0, 0, 0}},
    // Bats and fire step a frame every 4 changes, lightning every 5.
    {"four changes each", {4, 4, 4, 4, 4}, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {22, 13, 15, 17, 107, 1, 0, 1}},
    {"five changes each", {5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 1, 1, 1}},
    {"counters at 15", {15, 15, 15, 15, 15}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 3, 0, 3}},
    {"counters wrapped to 0", {16, 16, 16, 16, 16}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 0, 0, 0}},
    {"counters at 17", {17, 17, 17, 17, 17}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 0, 0, 0}},
    {"counters at 10", {10, 10, 10, 10, 10}, {1, 1, 1, 1, 1}, {91, 54, 60, 70, 84, 2, 2, 2}},
    // Each counter follows its own control only.
    {"only the mid desync moves", {0, 8, 0, 0, 0}, {0, 1, 0, 0, 0}, {91, 0, 0, 0, 115, 2, 0, 0}},
    {"only the high desync moves", {0, 0, 5, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 60, 0, 115, 0, 1, 0}},
    {"only the low desync moves", {4, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 84, 0, 0, 1}},
    {"only delta and rate move", {0, 0, 0, 12, 12}, {0, 0, 0, 1, 1}, {0, 54, 0, 70, 115, 0, 0, 0}},
    // A NaN stands as a 0 would, and still steps its counter.
    {"NaN values", {4, 4, 5, 1, 1}, {kNaN, kNaN, kNaN, kNaN, kNaN}, {0, 0, 0, 0, 115, 1, 1, 1}},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Scenes, TankScenes, ::testing::ValuesIn(kSceneCases));

TEST_P(TankScenes, ShowsEverySpriteWhereItsValueAndCounterPutIt)
{
    Tank tank;
    tank.setSize(kWidth, kHeight);
    play(tank, GetParam().changes, GetParam().final);
    const auto painted = editor_test::paintComponent(tank);
    EXPECT_EQ(editor_test::maxPixelDifference(painted, painted.getBounds(), expectedPicture(GetParam().scene)), 0);
}

TEST(Tank, SpritesLeaveTheTwoPixelBorderToTheOverlay)
{
    // At 0.5 bats, lightning and fire all cross the border somewhere.
    Tank tank;
    tank.setSize(kWidth, kHeight);
    feed(tank, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    const auto painted = editor_test::paintComponent(tank);
    const auto& overlay = strips().overlay;
    const juce::Rectangle<int> border[]{
        {0, 0, kWidth, 2}, {0, kHeight - 2, kWidth, 2}, {0, 0, 2, kHeight}, {kWidth - 2, 0, 2, kHeight}};
    for (const auto& band : border)
        EXPECT_EQ(editor_test::maxPixelDifference(painted, band, overlay, band.getPosition()), 0) << band.toString();
    // Inside the border the sprites do show.
    EXPECT_GT(editor_test::maxPixelDifference(painted, {2, 2, 280, 140}, overlay, {2, 2}), 0);
}

namespace
{
using RepaintCase = editor_test::RepaintCase<Values>;

class TankRepaints : public ::testing::TestWithParam<RepaintCase>
{
};

const RepaintCase kRepaintCases[]{
    {"five unchanged zeros", {{0, 0, 0, 0, 0}}, 0},
    {"one changed value", {{0, 0, 0, 0, 0.3f}}, 1},
    {"five changed values in one tick", {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}}, 1},
    {"a tick that repeats the last", {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}}, 1},
    {"a different value each tick", {{0.1f, 0, 0, 0, 0}, {0.1f, 0.2f, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 0, 0}}, 3},
    {"a NaN on every tick", {{0, kNaN, 0, 0, 0}, {0, kNaN, 0, 0, 0}}, 2},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Ticks, TankRepaints, ::testing::ValuesIn(kRepaintCases));

TEST_P(TankRepaints, RepaintsOncePerTickThatChangedAValue)
{
    Tank tank;
    tank.setSize(kWidth, kHeight);
    EXPECT_EQ(editor_test::repaintsOf(tank, GetParam(), [&](const Values& tick) { feed(tank, tick); }),
              GetParam().repaints);
}
