// Help mode's hover test and tooltip words.

#include "editor/HelpMode.h"
#include "LayoutTestDocuments.h"

#include <gtest/gtest.h>

// Rectangles are {x, y, w, h} with right and bottom edges excluded, so A holds x and y from 10 to
// 29 and B from 20 to 39.
TEST(HelpModeHover, EdgesAndOverlaps)
{
    const HelpRowKeys keys{"A", "B", "C"};
    const LayoutRectangles areas{
        {"A", {10, 10, 20, 20}},
        {"B", {20, 20, 20, 20}}, // overlaps A: A, the lower row, wins there
        {"C", {100, 100, 0, 0}}, // empty: holds no point
    };
    struct Case
    {
        juce::Point<int> p;
        // Index into keys of the expected row, or -1 where no area holds the point.
        int row;
    };
    // (20, 20) lies in both A and B and gives 0; (30, 10) is one past A's right edge and outside
    // B, so -1; (100, 100) is C's corner, but C has no area.
    const Case cases[] = {
        {{10, 10}, 0}, {{29, 29}, 0}, {{30, 10}, -1}, {{10, 30}, -1}, {{9, 10}, -1},    {{20, 20}, 0},
        {{30, 30}, 1}, {{39, 39}, 1}, {{40, 39}, -1}, {{39, 40}, -1}, {{100, 100}, -1}, {{-5, -5}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.p.toString());
        EXPECT_EQ(HelpMode::rowUnderPoint(areas, keys, c.p), c.row);
    }
}

TEST(HelpModeHover, DefaultLayoutFindsEachControlByItsHoverArea)
{
    EditorLayout layout(helpRowKeys());
    layout.load(EditorLayout::defaultDocument());
    const auto& keys = helpRowKeys();
    for (size_t row = 0; row < keys.size(); ++row)
    {
        SCOPED_TRACE(std::string(keys[row]));
        const auto area = layout.componentHoverAreas.at(std::string(keys[row]));
        // Each hover area's top-left corner finds its own row, unless a lower
        // row's area holds that corner too.
        const int found = HelpMode::rowUnderPoint(layout.componentHoverAreas, keys, area.getPosition());
        // A lower-indexed row whose area also holds this corner wins, so the found row may be
        // below row but never above it or missing.
        EXPECT_LE(found, int(row));
        EXPECT_GE(found, 0);
    }
    // The help button lies outside every control's hover area.
    EXPECT_EQ(HelpMode::rowUnderPoint(layout.componentHoverAreas, keys, {580, 740}), -1);
    EXPECT_EQ(HelpMode::rowUnderPoint(layout.componentHoverAreas, keys, {100, 100}), 0);  // "Qualty Knob"
    EXPECT_EQ(HelpMode::rowUnderPoint(layout.componentHoverAreas, keys, {400, 320}), 11); // "Glitch Length Slider"
}

TEST(HelpModeText, SliderValuesWithUnits)
{
    struct Case
    {
        double value;
        int decimals;
        const char* suffixUtf8;
        const char* expectedUtf8;
    };
    // Rounding goes by the stored double, ties to even: 0.25 is exact and gives 0.2, 2999.5 gives
    // 3000, and -0.04 keeps its sign as -0.0; the suffix is appended as given, with no space
    // added.
    const Case cases[] = {
        {-38.0, 1, " dB", "-38.0 dB"},
        {1200.0, 0, " Hz", "1200 Hz"},
        {15.26, 1, " \xCE\x94", "15.3 \xCE\x94"},
        {0.0, 1, " \xE2\x89\xA4", "0.0 \xE2\x89\xA4"},
        {0.0, 1, "\xC2\xB0", "0.0\xC2\xB0"},
        {4.8541, 1, " Hz", "4.9 Hz"},
        {0.25, 1, "%", "0.2%"}, // exactly half: to even
        {0.35, 1, "%", "0.3%"}, // the double lies just below 0.35
        {-0.04, 1, "", "-0.0"},
        {2999.5, 0, " Hz", "3000 Hz"},
        {20000.0, 0, " Hz", "20000 Hz"},
        {1234567.0, 1, "", "1234567.0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expectedUtf8);
        // Both sides go through fromUTF8, so multi-byte suffixes compare as the same characters.
        EXPECT_EQ(HelpMode::sliderText(c.value, c.decimals, juce::String::fromUTF8(c.suffixUtf8)),
                  juce::String::fromUTF8(c.expectedUtf8));
    }
}

TEST(HelpModeText, SwitchWords)
{
    struct Case
    {
        const char* key;
        bool on;
        const char* word;
    };
    // Qualty Enable reads inverted, Glitch Maybe Button gives one word in both states, and keys
    // match by exact case, so an unknown or lower-cased key gives an empty word.
    const Case cases[] = {
        {"Qualty Enable", false, "ENABLED"},
        {"Qualty Enable", true, "DISABLED"},
        {"Glitch Maybe Button", false, "NICE"},
        {"Glitch Maybe Button", true, "NICE"},
        {"Self Care Style", false, "DIE"},
        {"Self Care Style", true, "NAP"},
        {"Help Button", true, ""},
        {"qualty enable", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpMode::buttonText(c.key, c.on), c.word) << c.key << " " << c.on;
}
