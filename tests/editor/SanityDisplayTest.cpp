// The sanity screen: the frame it shows for a Self Care position, the wobble
// around it, the holds that freeze the wobble, and the sigil that takes over
// at the first tick and every 666 ticks. The frames are read back from the
// painted picture, so each check is of what the user sees.

#include "ComponentImage.h"
#include "RepaintCounter.h"

#include "editor/EditorRandom.h"
#include "editor/SanityDisplay.h"

#include <VarnokBinaryData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace
{
constexpr int kFrameHeight = 123;
constexpr double kHoldThreshold = double(0.95f);

struct Shown
{
    bool sigil;
    int frame;
    bool operator==(const Shown& o) const { return sigil == o.sigil && frame == o.frame; }
};

std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << (s.sigil ? "sigil " : "sanity ") << s.frame;
}

const juce::Image& sanityStrip()
{
    static const auto strip =
        juce::ImageCache::getFromMemory(BinaryData::sanity_filmstrip_png, BinaryData::sanity_filmstrip_pngSize);
    return strip;
}

const juce::Image& sigilStrip()
{
    static const auto strip =
        juce::ImageCache::getFromMemory(BinaryData::sigil_filmstrip_14frms_95x123perframe_png,
                                        BinaryData::sigil_filmstrip_14frms_95x123perframe_pngSize);
    return strip;
}

bool showsFrame(const juce::Image::BitmapData& picture, const juce::Image::BitmapData& strip, int k)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.getPixelColour(x, y) != strip.getPixelColour(x, k * kFrameHeight + y))
                return false;
    return true;
}

// Which frame of which strip the screen's picture is, pixel for pixel; frame
// -1 when none.
Shown readBack(SanityDisplay& display, const char* pictureName = nullptr)
{
    const auto picture = editor_test::paintComponent(display);
    if (pictureName != nullptr)
        editor_test::savePicture(picture, pictureName, 2);
    const juce::Image::BitmapData shown(picture, juce::Image::BitmapData::readOnly);
    for (const auto* strip : {&sanityStrip(), &sigilStrip()})
    {
        const juce::Image::BitmapData frames(*strip, juce::Image::BitmapData::readOnly);
        for (int k = 0; k < strip->getHeight() / kFrameHeight; ++k)
            if (showsFrame(shown, frames, k))
                return {strip == &sigilStrip(), k};
    }
    return {false, -1};
}

// The holds the screen's own random draws will set, tick by tick, for the
// engine as it stands: tick -> drawn hold, or -1 for none.
std::vector<int> drawnHolds(std::mt19937 engine, int ticks)
{
    std::vector<int> holds;
    for (int t = 0; t < ticks; ++t)
        holds.push_back(unitRandomDistribution(engine) > kHoldThreshold ? sigilHoldDistribution(engine) : -1);
    return holds;
}

// Seeds the engine with the first seed whose draws suit `wanted`.
template <typename Predicate> void seedWhere(int ticks, Predicate wanted)
{
    for (unsigned seed = 1;; ++seed)
    {
        editorRandomEngine.seed(seed);
        if (wanted(drawnHolds(editorRandomEngine, ticks)))
            return;
    }
}

bool calm(const std::vector<int>& holds, int from, int to)
{
    for (int t = from; t < to; ++t)
        if (holds[std::size_t(t)] >= 0)
            return false;
    return true;
}

// Seeds so that no random hold comes in the first `ticks` ticks.
void seedCalm(int ticks)
{
    seedWhere(ticks, [ticks](const std::vector<int>& h) { return calm(h, 0, ticks); });
}

struct SanityScreen : ::testing::Test
{
    SanityScreen() { display.setSize(95, 123); }

    Shown tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            display.timerCallback();
        return readBack(display);
    }

    SanityDisplay display;
};

// Frames of one wobble period, step k showing sin(k pi / 8); 0.505 and 0.25
// keep frame boundaries away from the sine's zeros.
constexpr std::array<int, 16> kPeriod505 = {45, 46, 46, 47, 47, 47, 46, 46, 45, 44, 44, 43, 43, 43, 44, 44};
constexpr std::array<int, 16> kPeriod25 = {22, 23, 23, 24, 24, 24, 23, 23, 22, 21, 21, 20, 20, 20, 21, 21};
constexpr std::array<int, 16> kPeriod0 = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Ticks 0 to 32 show the sigil; tick 33 is the first of the normal strip.
// Tick 33 + j shows the sine of step j + 1.
constexpr int kSigilTicks = 33;
} // namespace

TEST_F(SanityScreen, SigilHoldsForThirtyThreeTicksWhenNoRandomHoldComes)
{
    // Tick 0 still sees phase 0 and moves it one step; the sigil then holds
    // that step's sine until the normal strip returns.
    seedCalm(kSigilTicks + 2);
    display.value = 0.5f;
    EXPECT_EQ(tick(), (Shown{true, 6})) << "tick 0";
    for (int t = 1; t < kSigilTicks; ++t)
        EXPECT_EQ(tick(), (Shown{true, 7})) << "tick " << t;
    EXPECT_EQ(tick(), (Shown{false, 45})) << "tick 33";
    EXPECT_EQ(tick(), (Shown{false, 46})) << "tick 34: the phase has moved";
}

TEST_F(SanityScreen, FrameFollowsTheValue)
{
    struct Case
    {
        float value;
        int sigilFrame; // at tick 0: sine 0
        int frame;      // at tick 33: sine of pi / 8
        const char* picture = nullptr;
    };
    const Case cases[] = {
        {0.0f, 0, 0, "sanity_screen_value_0"},
        {0.25f, 3, 23},
        {0.3f, 3, 27},
        {0.5f, 6, 45, "sanity_screen_value_0.5"},
        {0.999f, 12, 90},
        {1.0f, 13, 90, "sanity_screen_value_1"},
        {1.5f, 13, 90},
        {-0.5f, 0, 0},
        {std::numeric_limits<float>::infinity(), 13, 90},
        {-std::numeric_limits<float>::infinity(), 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases)
    {
        SanityDisplay screen;
        screen.setSize(95, 123);
        screen.value = c.value;
        seedCalm(kSigilTicks + 1);
        screen.timerCallback();
        const auto sigilPicture = c.picture ? juce::String(c.picture).replace("screen", "sigil") : juce::String();
        EXPECT_EQ(readBack(screen, c.picture ? sigilPicture.toRawUTF8() : nullptr), (Shown{true, c.sigilFrame}))
            << "value " << c.value;
        for (int t = 1; t <= kSigilTicks; ++t)
            screen.timerCallback();
        EXPECT_EQ(readBack(screen, c.picture), (Shown{false, c.frame})) << "value " << c.value;
    }
}

TEST_F(SanityScreen, WobblesAboutTwoFramesAndKeepsItsPeriodAcrossTheWrap)
{
    // One sine period is 16 unheld ticks. The phase folds back after 4 pi,
    // which the 96 ticks here cross three times; the frames must not notice.
    struct Case
    {
        float value;
        std::array<int, 16> period;
    };
    const Case cases[] = {{0.505f, kPeriod505}, {0.25f, kPeriod25}, {0.0f, kPeriod0}};
    constexpr int periods = 6;
    seedCalm(kSigilTicks + 16 * periods);
    const auto calmEngine = editorRandomEngine;
    for (const auto& c : cases)
    {
        editorRandomEngine = calmEngine;
        SanityDisplay screen;
        screen.setSize(95, 123);
        screen.value = c.value;
        for (int t = 0; t < kSigilTicks; ++t)
            screen.timerCallback();
        for (int k = 0; k < 16 * periods; ++k)
        {
            screen.timerCallback();
            EXPECT_EQ(readBack(screen), (Shown{false, c.period[std::size_t((k + 1) % 16)]}))
                << "value " << c.value << ", step " << k;
        }
    }
}

TEST_F(SanityScreen, FullValueDipsOnlyWhileTheSineIsNegative)
{
    seedCalm(kSigilTicks + 16);
    display.value = 1.0f;
    tick(kSigilTicks);
    const int firstPeriod[16] = {90, 90, 90, 90, 90, 90, 90, 90, 90, 89, 88, 88, 88, 88, 88, 89};
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(tick(), (Shown{false, firstPeriod[k % 16]})) << "step " << k;
}

TEST_F(SanityScreen, RandomHoldFreezesThePhaseButNotTheValue)
{
    // A hold of h drawn at tick T freezes the sine of step T - 31 from tick
    // T + 1 to tick T + h + 1; the phase moves on after that.
    constexpr int from = 40, to = 60;
    int holdTick = -1, hold = -1;
    seedWhere(to + 60,
              [&](const std::vector<int>& h)
              {
                  if (!calm(h, 0, from))
                      return false;
                  for (int t = from; t < to; ++t)
                      if (h[std::size_t(t)] >= 0)
                      {
                          holdTick = t;
                          hold = h[std::size_t(t)];
                          return hold >= 6 && calm(h, t + 1, t + hold + 8);
                      }
                  return false;
              });
    const auto frozenStep = std::size_t(holdTick - 31) % 16;
    display.value = 0.505f;
    EXPECT_EQ(tick(holdTick + 2), (Shown{false, kPeriod505[frozenStep]})) << "tick " << holdTick + 1;
    int t = holdTick + 2;
    for (; t <= holdTick + hold / 2; ++t)
        EXPECT_EQ(tick(), (Shown{false, kPeriod505[frozenStep]})) << "tick " << t;
    display.value = 0.25f;
    for (; t <= holdTick + hold + 1; ++t)
        EXPECT_EQ(tick(), (Shown{false, kPeriod25[frozenStep]})) << "tick " << t;
    EXPECT_EQ(tick(), (Shown{false, kPeriod25[(frozenStep + 1) % 16]})) << "tick " << t;
}

TEST_F(SanityScreen, ShortRandomHoldEndsTheSigilEarly)
{
    // A new hold replaces the one still running, the sigil's too.
    int holdTick = -1, hold = -1;
    seedWhere(kSigilTicks + 40,
              [&](const std::vector<int>& h)
              {
                  for (int t = 1; t < 20; ++t)
                      if (h[std::size_t(t)] >= 0)
                      {
                          holdTick = t;
                          hold = h[std::size_t(t)];
                          return hold <= 3 && calm(h, 0, t) && calm(h, t + 1, kSigilTicks + 40);
                      }
                  return false;
              });
    for (int t = 0; t <= holdTick + hold; ++t)
        EXPECT_TRUE(tick().sigil) << "tick " << t;
    EXPECT_FALSE(tick().sigil) << "tick " << holdTick + hold + 1;
}

TEST_F(SanityScreen, SigilReturnsEvery666Ticks)
{
    editorRandomEngine.seed(666);
    display.value = 0.5f;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        const auto first = tick();
        EXPECT_TRUE(first.sigil) << "tick " << cycle * 666;
        // Anywhere on its wobble, the value picks the sigil frame too.
        EXPECT_GE(first.frame, 4);
        EXPECT_LE(first.frame, 8);
        EXPECT_FALSE(tick(664).sigil) << "tick " << cycle * 666 + 664;
        tick();
    }
}

// The screen tells the window it is opaque, so the window paints nothing
// beneath it; that may hold only while every pixel it paints is opaque. At its
// frame size it is, on both strips and at every value; stretched or squeezed,
// resampling leaves its edges part-transparent, so it must say it is not.
TEST_F(SanityScreen, OpaqueOnlyWhileEveryPixelItPaintsIsOpaque)
{
    struct Case
    {
        const char* what;
        int width, height;
        float value;
        bool opaque;
    };
    const Case cases[] = {{"frame size, middle", 95, 123, 0.5f, true},
                          {"empty", 95, 123, 0.0f, true},
                          {"full", 95, 123, 1.0f, true},
                          {"below the range", 95, 123, -1.0f, true},
                          {"above the range", 95, 123, 2.0f, true},
                          {"stretched", 131, 170, 0.7f, false},
                          {"squeezed", 40, 51, 0.3f, false},
                          {"one row short", 95, 122, 0.5f, false}};
    for (const auto& c : cases)
    {
        SanityDisplay screen;
        screen.setSize(c.width, c.height);
        screen.value = c.value;
        EXPECT_EQ(screen.isOpaque(), c.opaque) << c.what;
        // Ticks 0 to 32 are the sigil; the rest run through the wobble, the
        // holds and the sigil's return at tick 666.
        int mostClearPixels = 0;
        for (int t = 0; t < 700; ++t)
        {
            screen.timerCallback();
            if (t % 5 != 0 && t != 32 && t != 666)
                continue;
            const auto picture = editor_test::paintComponent(screen);
            const juce::Image::BitmapData d(picture, juce::Image::BitmapData::readOnly);
            int clearPixels = 0;
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    clearPixels += d.getPixelColour(x, y).getAlpha() != 255 ? 1 : 0;
            mostClearPixels = std::max(mostClearPixels, clearPixels);
        }
        if (c.opaque)
        {
            EXPECT_EQ(mostClearPixels, 0) << c.what;
        }
    }
    // Back at its frame size it is opaque again.
    SanityDisplay screen;
    screen.setSize(131, 170);
    screen.setSize(95, 123);
    EXPECT_TRUE(screen.isOpaque());
}

// A tick asks for a repaint only when the picture changes, and never misses
// one that does: a tick that asks for none leaves every pixel as it was. The
// value moves during the sigil, whose hold keeps the phase still, and while
// the wobble runs; the held sigil at a steady value asks for nothing.
TEST_F(SanityScreen, RepaintsWheneverItsPictureChangesAndOnlyThen)
{
    editorRandomEngine.seed(77);
    auto before = editor_test::paintComponent(display);
    int quietTicks = 0;
    int quietSigilTicks = 0;
    for (int t = 0; t < 700; ++t)
    {
        display.value = t < 20 || (t >= 100 && t < 200) ? ((t / 3) % 2 == 0 ? 0.2f : 0.8f) : 0.5f;
        auto& probe = editor_test::RepaintCounter::attach(display);
        display.timerCallback();
        const auto asked = probe.count();
        display.setCachedComponentImage(nullptr);
        const auto after = editor_test::paintComponent(display);
        const bool changed = editor_test::maxPixelDifference(before, before.getBounds(), after) != 0;
        if (changed)
        {
            ASSERT_EQ(asked, 1) << "tick " << t;
        }
        else if (asked == 0)
        {
            ++quietTicks;
            quietSigilTicks += t > 20 && t < kSigilTicks ? 1 : 0;
        }
        before = after;
    }
    EXPECT_GE(quietSigilTicks, kSigilTicks - 21);
    EXPECT_GT(quietTicks, 100);
}
