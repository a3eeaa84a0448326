// The phrase screen's data as the screens rely on it: every phrase fits the
// screen and has inverse glyphs, four phrases and only four come twice, the
// glyph pool has its fixed composition, and the distributions' bounds come
// from the data.

#include "editor/EditorRandom.h"
#include "editor/GlitchGlyphPool.h"
#include "editor/SanityPhrases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
// Narrows each UTF-16 unit to char for failure messages; exact only for the ASCII text the table
// is checked to hold.
std::string ascii(std::u16string_view s)
{
    return {s.begin(), s.end()};
}
} // namespace

TEST(PhraseTable, EveryRowIsTwoToFifteenPrintableAsciiCharacters)
{
    // 696 rows, the count behind the phrase distribution's upper bound of 695 below.
    ASSERT_EQ(kSanityPhrases.size(), 696u);
    for (std::size_t row = 0; row < kSanityPhrases.size(); ++row)
    {
        const auto phrase = kSanityPhrases[row];
        EXPECT_GE(phrase.size(), 2u) << "row " << row;
        EXPECT_LE(phrase.size(), 15u) << "row " << row << " \"" << ascii(phrase) << "\"";
        // 0x20 to 0x7E is printable ASCII, space through tilde.
        for (auto c : phrase)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "row " << row << " has U+" << std::hex << int(c);
    }
}

TEST(PhraseTable, ExactlyFourPhrasesOccurTwice)
{
    std::map<std::u16string_view, int> counts;
    for (auto phrase : kSanityPhrases)
        ++counts[phrase];
    int twice = 0;
    for (const auto& [phrase, n] : counts)
    {
        EXPECT_LE(n, 2) << "\"" << ascii(phrase) << "\"";
        twice += n == 2 ? 1 : 0;
    }
    EXPECT_EQ(twice, 4);
    // 696 rows with four phrases appearing twice leave 696 − 4 = 692 distinct phrases.
    EXPECT_EQ(counts.size(), 692u);
}

TEST(PhraseTable, ReadsAsShortLowerCaseEnglish)
{
    std::size_t characters = 0, lower = 0, upper = 0, digits = 0;
    for (auto phrase : kSanityPhrases)
        for (auto c : phrase)
        {
            ++characters;
            // Spaces count with the lower-case letters, so the ratio is held down only by
            // capitals, digits and punctuation.
            lower += (c >= u'a' && c <= u'z') || c == u' ' ? 1 : 0;
            upper += c >= u'A' && c <= u'Z' ? 1 : 0;
            digits += c >= u'0' && c <= u'9' ? 1 : 0;
        }
    const double average = double(characters) / double(kSanityPhrases.size());
    // 11.5 ± 0.25 characters per phrase allows between 7830 and 8178 characters over the 696 rows.
    EXPECT_NEAR(average, 11.5, 0.25);
    EXPECT_GT(double(lower) / double(characters), 0.95);
    EXPECT_LE(upper, 6u);
    EXPECT_LE(digits, 2u);
}

TEST(GlyphPool, HasItsFixedComposition)
{
    ASSERT_EQ(kGlitchGlyphPool.size(), 384u);
    // The alphabets leave out I, O, i, l, o, 0 and 1; with 24, 23, 8 and 13 members they total the
    // 68 asserted below.
    const std::u16string_view upperCase = u"ABCDEFGHJKLMNPQRSTUVWXYZ";
    const std::u16string_view lowerCase = u"abcdefghjkmnpqrstuvwxyz";
    const std::u16string_view digits = u"23456789";
    const std::u16string_view symbols = u"@!#$%&*+-=?^_";
    ASSERT_EQ(upperCase.size() + lowerCase.size() + digits.size() + symbols.size(), 68u);

    struct Class
    {
        const char* name;
        std::u16string_view alphabet;
        int expected;
        int found = 0;
    };
    // 126 + 126 + 57 + 75 = 384, the pool size asserted above, so every glyph must fall into some
    // class.
    Class classes[] = {{"upper case", upperCase, 126},
                       {"lower case", lowerCase, 126},
                       {"digits", digits, 57},
                       {"symbols", symbols, 75}};
    for (auto c : kGlitchGlyphPool)
    {
        // The four alphabets share no character, so each glyph lands in exactly one class.
        auto* cls = std::find_if(std::begin(classes), std::end(classes),
                                 [c](const Class& k) { return k.alphabet.find(c) != std::u16string_view::npos; });
        if (cls == std::end(classes))
            ADD_FAILURE() << "U+" << std::hex << int(c) << " is not in the glyph alphabet";
        else
            ++cls->found;
    }
    for (const auto& cls : classes)
        EXPECT_EQ(cls.found, cls.expected) << cls.name;
}

TEST(EditorRandom, DistributionBoundsComeFromTheData)
{
    // 695 is the index of the last of the 696 phrases.
    EXPECT_EQ(phraseIndexDistribution.a(), 0);
    EXPECT_EQ(phraseIndexDistribution.b(), 695);
    EXPECT_EQ(glyphWindowDistribution.a(), 0);
    EXPECT_EQ(glyphWindowDistribution.b(), 364);
    EXPECT_EQ(sigilHoldDistribution.a(), 0);
    EXPECT_EQ(sigilHoldDistribution.b(), 32);
    EXPECT_EQ(unitRandomDistribution.a(), 0.0);
    EXPECT_EQ(unitRandomDistribution.b(), 1.0);
}
