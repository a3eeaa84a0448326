// The default layout document: its text form (CR LF, four-space indent), its
// constants, every component rectangle and child rectangle of the window, and
// the 19 help texts.

#include "DefaultLayoutTable.h"
#include "ResourceCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace
{
std::string layoutText()
{
    // The size is passed explicitly, so the bytes are taken whole rather than up to a first NUL.
    return std::string(BinaryData::layout_json, (size_t)BinaryData::layout_jsonSize);
}

nlohmann::json layout()
{
    // parse throws on malformed JSON, and that fails the test that called it.
    return nlohmann::json::parse(layoutText());
}

// Help rows in order, then the page for no control.
const std::vector<std::string> kHelpKeys{
    "Qualty Knob",
    "Qualty Enable",
    "Distortion Knob",
    "Short Knob",
    "Noise Knob",
    "Desync Low Slider",
    "Desync Mid Slider",
    "Desync High Slider",
    "Rate Knob",
    "DLTA Knob",
    "Glitch Maybe Button",
    "Glitch Length Slider",
    "Glitch Prob Slider",
    "Glitch Center Slider",
    "Glitch Width Slider",
    "Decode Knob",
    "Self Care Slider",
    "Self Care Style",
    "Default",
};

::testing::AssertionResult isRect(const nlohmann::json& j, Rect r)
{
    if (!j.is_object())
        return ::testing::AssertionFailure() << "not an object: " << j.dump();
    const nlohmann::json expected{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    // The comparison is with the whole object, so a missing or extra member fails as well as a
    // wrong number.
    if (j != expected)
        return ::testing::AssertionFailure() << j.dump() << " instead of " << expected.dump();
    return ::testing::AssertionSuccess();
}

size_t codePoints(const std::string& utf8)
{
    // This counts code points, not bytes, so multi-byte characters in a help text use up the
    // limits at one each: "ü" is two bytes but one code point.
    return (size_t)juce::String::fromUTF8(utf8.data(), (int)utf8.size()).length();
}
} // namespace

TEST(DefaultLayout, BlockIsTheCommittedFile)
{
    EXPECT_TRUE(blockMatchesFile(VARNOK_REF("layout.json", layout_json)));
}

TEST(DefaultLayout, HasCrLfLinesIndentedByFourSpaces)
{
    const auto text = layoutText();
    ASSERT_FALSE(text.empty());
    size_t lines = 0;
    // Every LF must come right after a CR, and every CR must come right before an LF.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ++lines;
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r')
        {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
    // More than 100 lines rules out a compact, single-line dump.
    EXPECT_GT(lines, 100u);
    // The first member of the top-level object, and one level deeper.
    EXPECT_EQ(text.substr(0, 8), "{\r\n    \"");
    // The nested member is indented by eight, and UI WIDTH comes first in Constants.
    EXPECT_NE(text.find("\"Constants\": {\r\n        \"UI WIDTH\": 608"), std::string::npos);
}

TEST(DefaultLayout, IsALayoutWithTheWindowConstants)
{
    const auto doc = layout();
    EXPECT_EQ(doc.at("FileType"), "LAYOUT");
    const nlohmann::json constants{
        {"UI WIDTH", 608}, {"UI HEIGHT", 773}, {"UI BORING HEIGHT", 95}, {"UI BANNER HEIGHT", 58}};
    // The whole object is compared, so any extra constant fails too.
    EXPECT_EQ(doc.at("Constants"), constants);
}

TEST(DefaultLayout, GivesEveryComponentItsRectanglesExactly)
{
    const auto components = layout().at("Components");
    ASSERT_TRUE(components.is_object());
    // An equal count, together with every table key being present, means that the key sets are
    // exactly the same.
    EXPECT_EQ(components.size(), componentTable().size());
    for (const auto& row : componentTable())
    {
        SCOPED_TRACE(row.key);
        ASSERT_TRUE(components.contains(row.key));
        const auto& entry = components.at(row.key);
        EXPECT_TRUE(isRect(entry.at("bounds"), row.bounds));
        // A hitbox or hover member is present exactly when the table row has one.
        EXPECT_EQ(entry.contains("hitbox"), row.hitbox.has_value());
        if (row.hitbox)
        {
            EXPECT_TRUE(isRect(entry.at("hitbox"), *row.hitbox));
        }
        EXPECT_EQ(entry.contains("hover"), row.hover.has_value());
        if (row.hover)
        {
            EXPECT_TRUE(isRect(entry.at("hover"), *row.hover));
        }
        EXPECT_FALSE(entry.contains("handle offset"));
        // Only these two entries may carry children.
        const bool hasChildren = std::string(row.key) == "Sanity Text" || std::string(row.key) == "Help Panel";
        EXPECT_EQ(entry.contains("children"), hasChildren);
    }
}

TEST(DefaultLayout, GivesTheChildRectangles)
{
    const auto components = layout().at("Components");
    const auto& sanity = components.at("Sanity Text").at("children");
    EXPECT_EQ(sanity.size(), 1u);
    EXPECT_TRUE(isRect(sanity.at("sanity text box").at("bounds"), {6, 4, 140, 30}));
    const auto& help = components.at("Help Panel").at("children");
    EXPECT_EQ(help.size(), 2u);
    EXPECT_TRUE(isRect(help.at("Param Name Box").at("bounds"), {10, 195, 383, 11}));
    EXPECT_TRUE(isRect(help.at("Text Box").at("bounds"), {10, 233, 373, 140}));
}

TEST(DefaultLayout, HasEveryHelpTextWithinItsLength)
{
    const auto help = layout().at("Help Text");
    ASSERT_TRUE(help.is_object());
    EXPECT_EQ(help.size(), kHelpKeys.size());
    for (const auto& key : kHelpKeys)
    {
        SCOPED_TRACE(key);
        ASSERT_TRUE(help.contains(key));
        ASSERT_TRUE(help.at(key).is_string());
        const auto text = help.at(key).get<std::string>();
        // This key's text is four characters long, so it is exempt from the length and paragraph
        // rules that follow.
        if (key == "Glitch Maybe Button")
        {
            EXPECT_EQ(text, "NICE");
            continue;
        }
        // Every other help text must be between 230 and 410 code points long.
        EXPECT_GE(codePoints(text), 230u);
        EXPECT_LE(codePoints(text), 410u);
        // One to four paragraphs, separated by one empty line.
        size_t breaks = 0;
        // Each search starts two past the last match, so overlapping matches are not counted
        // twice; up to three breaks gives one to four paragraphs.
        for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2))
            ++breaks;
        EXPECT_LE(breaks, 3u);
        // A triple line break would be an empty line of more than one.
        EXPECT_EQ(text.find("\n\n\n"), std::string::npos);
        EXPECT_NE(text.front(), '\n');
        EXPECT_NE(text.back(), '\n');
    }
}
