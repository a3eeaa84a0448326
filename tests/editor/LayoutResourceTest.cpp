// The default layout document: its text form (CR LF, four-space indent), its
// constants, every component rectangle and child rectangle of the window, and
// the 19 help texts.

#include "ResourceCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace
{
std::string layoutText()
{
    return std::string (BinaryData::layout_json, (size_t) BinaryData::layout_jsonSize);
}

nlohmann::json layout()
{
    return nlohmann::json::parse (layoutText());
}

struct Rect { int x, y, w, h; };
struct ComponentRow { const char* key; Rect bounds; std::optional<Rect> hitbox, hover; };

const std::vector<ComponentRow>& componentTable()
{
    static const std::vector<ComponentRow> rows {
        { "Help Button",            { 557, 722, 48, 48 },  {}, {} },
        { "Buy Button",             { 513, 722, 48, 48 },  {}, {} },
        { "Build String",           { 267, 751, 200, 12 }, {}, {} },
        { "Sanity Screen",          { 386, 39, 95, 123 },  {}, {} },
        { "Sanity Text",            { 365, 210, 141, 39 }, {}, {} },
        { "Tank",                   { 63, 423, 284, 144 }, {}, {} },
        { "Qualty Knob",            { 94, 95, 69, 68 },    Rect { 94, 95, 93, 89 },    Rect { 82, 62, 131, 177 } },
        { "Qualty Readout",         { 96, 202, 86, 33 },   {}, {} },
        { "Qualty Enable",          { 54, 208, 27, 30 },   Rect { 54, 208, 27, 30 },   Rect { 48, 187, 34, 52 } },
        { "Qualty Off Overlay",     { 98, 204, 82, 29 },   {}, {} },
        { "Distortion Knob",        { 226, 72, 37, 37 },   Rect { 226, 72, 49, 51 },   Rect { 213, 62, 127, 63 } },
        { "Rate Knob",              { 226, 311, 37, 37 },  Rect { 226, 301, 51, 48 },  Rect { 210, 294, 130, 59 } },
        { "Noise Knob",             { 226, 185, 37, 37 },  Rect { 226, 185, 49, 50 },  Rect { 213, 182, 127, 57 } },
        { "Desync Low Slider",      { 85, 281, 23, 128 },  Rect { 85, 281, 23, 128 },  Rect { 68, 255, 52, 165 } },
        { "Desync Low Shadow",      { 82, 278, 32, 141 },  {}, {} },
        { "Desync Mid Slider",      { 130, 281, 23, 128 }, Rect { 130, 281, 23, 128 }, Rect { 120, 255, 44, 165 } },
        { "Desync Mid Shadow",      { 127, 278, 32, 141 }, {}, {} },
        { "Desync High Slider",     { 174, 281, 23, 128 }, Rect { 174, 281, 23, 128 }, Rect { 164, 255, 46, 165 } },
        { "Desync High Shadow",     { 171, 278, 32, 141 }, {}, {} },
        { "DLTA Knob",              { 226, 367, 37, 37 },  Rect { 226, 357, 51, 48 },  Rect { 210, 353, 130, 61 } },
        { "Short Knob",             { 226, 128, 37, 37 },  Rect { 226, 128, 49, 50 },  Rect { 213, 125, 127, 57 } },
        { "Self Care Slider",       { 526, 36, 77, 115 },  Rect { 526, 36, 77, 115 },  Rect { 512, 32, 96, 141 } },
        { "Self Care Shadow",       { 522, 44, 71, 172 },  {}, {} },
        { "Self Care Style",        { 511, 11, 24, 20 },   Rect { 511, 11, 24, 20 },   Rect { 511, 11, 24, 21 } },
        { "Decode Knob",            { 517, 214, 28, 28 },  Rect { 513, 214, 32, 29 },  Rect { 506, 206, 66, 44 } },
        { "Glitch Maybe Button",    { 357, 281, 110, 27 }, Rect { 357, 281, 110, 27 }, Rect { 357, 275, 117, 34 } },
        { "Glitch Length Slider",   { 408, 320, 122, 16 }, Rect { 408, 320, 122, 16 }, Rect { 357, 309, 219, 34 } },
        { "Glitch Prob Slider",     { 408, 344, 122, 16 }, Rect { 408, 344, 122, 16 }, Rect { 357, 343, 219, 23 } },
        { "Glitch Center Slider",   { 408, 368, 122, 16 }, Rect { 408, 368, 122, 16 }, Rect { 357, 366, 219, 23 } },
        { "Glitch Width Slider",    { 408, 392, 122, 16 }, Rect { 408, 392, 122, 16 }, Rect { 357, 389, 219, 33 } },
        { "Glitch Disable Overlay", { 366, 320, 204, 88 }, {}, {} },
        { "Glitch Length Readout",  { 531, 320, 36, 16 },  {}, {} },
        { "Glitch Prob Readout",    { 531, 344, 36, 16 },  {}, {} },
        { "Glitch Center Readout",  { 531, 368, 36, 16 },  {}, {} },
        { "Glitch Width Readout",   { 531, 392, 36, 16 },  {}, {} },
        { "QLTY Tooltip",           { 101, 207, 76, 24 },  {}, {} },
        { "Quality Tooltip Ring",   { 101, 207, 76, 24 },  {}, {} },
        { "QLTY Enable Tooltip",    { 101, 207, 76, 24 },  {}, {} },
        { "DIST Tooltip",           { 281, 105, 76, 24 },  {}, {} },
        { "SHORT Tooltip",          { 281, 161, 76, 24 },  {}, {} },
        { "NOISE Tooltip",          { 281, 216, 76, 24 },  {}, {} },
        { "LOW Tooltip",            { 59, 416, 76, 24 },   {}, {} },
        { "MID Tooltip",            { 104, 416, 76, 24 },  {}, {} },
        { "HIGH Tooltip",           { 148, 416, 76, 24 },  {}, {} },
        { "RATE Tooltip",           { 281, 335, 76, 24 },  {}, {} },
        { "DELTA Tooltip",          { 281, 391, 76, 24 },  {}, {} },
        { "GLITCH_MAYBE Tooltip",   { 500, 278, 70, 24 },  {}, {} },
        { "GLITCH_LENGTH Tooltip",  { 534, 319, 70, 24 },  {}, {} },
        { "GLITCH_PROB Tooltip",    { 534, 343, 70, 24 },  {}, {} },
        { "GLITCH_CENTER Tooltip",  { 534, 367, 70, 24 },  {}, {} },
        { "GLITCH_WIDTH Tooltip",   { 534, 390, 70, 24 },  {}, {} },
        { "DECODE Tooltip",         { 432, 217, 76, 24 },  {}, {} },
        { "SELFCARE Tooltip",       { 524, 168, 76, 24 },  {}, {} },
        { "SELFCARE Style Tooltip", { 534, 5, 70, 24 },    {}, {} },
        { "Help Panel",             { 0, 308, 608, 408 },  {}, {} },
    };
    return rows;
}

// Help rows in order, then the page for no control.
const std::vector<std::string> kHelpKeys {
    "Qualty Knob", "Qualty Enable", "Distortion Knob", "Short Knob", "Noise Knob", "Desync Low Slider",
    "Desync Mid Slider", "Desync High Slider", "Rate Knob", "DLTA Knob", "Glitch Maybe Button",
    "Glitch Length Slider", "Glitch Prob Slider", "Glitch Center Slider", "Glitch Width Slider",
    "Decode Knob", "Self Care Slider", "Self Care Style", "Default",
};

::testing::AssertionResult isRect (const nlohmann::json& j, Rect r)
{
    if (! j.is_object())
        return ::testing::AssertionFailure() << "not an object: " << j.dump();
    const nlohmann::json expected { { "x", r.x }, { "y", r.y }, { "w", r.w }, { "h", r.h } };
    if (j != expected)
        return ::testing::AssertionFailure() << j.dump() << " instead of " << expected.dump();
    return ::testing::AssertionSuccess();
}

size_t codePoints (const std::string& utf8)
{
    return (size_t) juce::String::fromUTF8 (utf8.data(), (int) utf8.size()).length();
}
}

TEST (DefaultLayout, BlockIsTheCommittedFile)
{
    EXPECT_TRUE (blockMatchesFile (VARNOK_REF ("layout.json", layout_json)));
}

TEST (DefaultLayout, HasCrLfLinesIndentedByFourSpaces)
{
    const auto text = layoutText();
    ASSERT_FALSE (text.empty());
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++lines;
            EXPECT_TRUE (i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r')
        {
            EXPECT_TRUE (i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    EXPECT_GT (lines, 100u);
    // The first member of the top-level object, and one level deeper.
    EXPECT_EQ (text.substr (0, 8), "{\r\n    \"");
    EXPECT_NE (text.find ("\"Constants\": {\r\n        \"UI WIDTH\": 608"), std::string::npos);
}

TEST (DefaultLayout, IsALayoutWithTheWindowConstants)
{
    const auto doc = layout();
    EXPECT_EQ (doc.at ("FileType"), "LAYOUT");
    const nlohmann::json constants { { "UI WIDTH", 608 }, { "UI HEIGHT", 773 }, { "UI BORING HEIGHT", 95 }, { "UI BANNER HEIGHT", 58 } };
    EXPECT_EQ (doc.at ("Constants"), constants);
}

TEST (DefaultLayout, GivesEveryComponentItsRectanglesExactly)
{
    const auto components = layout().at ("Components");
    ASSERT_TRUE (components.is_object());
    EXPECT_EQ (components.size(), componentTable().size());
    for (const auto& row : componentTable())
    {
        SCOPED_TRACE (row.key);
        ASSERT_TRUE (components.contains (row.key));
        const auto& entry = components.at (row.key);
        EXPECT_TRUE (isRect (entry.at ("bounds"), row.bounds));
        EXPECT_EQ (entry.contains ("hitbox"), row.hitbox.has_value());
        if (row.hitbox)
        {
            EXPECT_TRUE (isRect (entry.at ("hitbox"), *row.hitbox));
        }
        EXPECT_EQ (entry.contains ("hover"), row.hover.has_value());
        if (row.hover)
        {
            EXPECT_TRUE (isRect (entry.at ("hover"), *row.hover));
        }
        EXPECT_FALSE (entry.contains ("handle offset"));
        const bool hasChildren = std::string (row.key) == "Sanity Text" || std::string (row.key) == "Help Panel";
        EXPECT_EQ (entry.contains ("children"), hasChildren);
    }
}

TEST (DefaultLayout, GivesTheChildRectangles)
{
    const auto components = layout().at ("Components");
    const auto& sanity = components.at ("Sanity Text").at ("children");
    EXPECT_EQ (sanity.size(), 1u);
    EXPECT_TRUE (isRect (sanity.at ("sanity text box").at ("bounds"), { 6, 4, 140, 30 }));
    const auto& help = components.at ("Help Panel").at ("children");
    EXPECT_EQ (help.size(), 2u);
    EXPECT_TRUE (isRect (help.at ("Param Name Box").at ("bounds"), { 10, 195, 383, 11 }));
    EXPECT_TRUE (isRect (help.at ("Text Box").at ("bounds"), { 10, 233, 373, 140 }));
}

TEST (DefaultLayout, HasEveryHelpTextWithinItsLength)
{
    const auto help = layout().at ("Help Text");
    ASSERT_TRUE (help.is_object());
    EXPECT_EQ (help.size(), kHelpKeys.size());
    for (const auto& key : kHelpKeys)
    {
        SCOPED_TRACE (key);
        ASSERT_TRUE (help.contains (key));
        ASSERT_TRUE (help.at (key).is_string());
        const auto text = help.at (key).get<std::string>();
        if (key == "Glitch Maybe Button")
        {
            EXPECT_EQ (text, "NICE");
            continue;
        }
        EXPECT_GE (codePoints (text), 230u);
        EXPECT_LE (codePoints (text), 410u);
        // One to four paragraphs, separated by one empty line.
        size_t breaks = 0;
        for (size_t at = text.find ("\n\n"); at != std::string::npos; at = text.find ("\n\n", at + 2))
            ++breaks;
        EXPECT_LE (breaks, 3u);
        EXPECT_EQ (text.find ("\n\n\n"), std::string::npos);
        EXPECT_NE (text.front(), '\n');
        EXPECT_NE (text.back(), '\n');
    }
}
