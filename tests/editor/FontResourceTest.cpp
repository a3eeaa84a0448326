// The main font as the editor makes it (a typeface from the embedded block):
// its name, a real glyph for every character it promises, and inverse-video
// glyphs that are exactly their character cell with the letter cut out.

#include "ResourceCatalogue.h"

#include "editor/HelpControlTable.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
juce::Typeface::Ptr mainTypeface()
{
    return juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf,
                                                   (size_t)BinaryData::PrintChar21_ttfSize);
}

juce::Path outline(juce::Typeface& face, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
    juce::Path p;
    if (glyphs.size() == 1)
        face.getOutlineForGlyph(glyphs[0], p);
    return p;
}

// A character the font does not have: its outline is the font's missing-glyph box.
constexpr juce::juce_wchar kAbsent = 0x4E00;

std::vector<juce::juce_wchar> promisedCharacters()
{
    std::vector<juce::juce_wchar> cs;
    for (juce::juce_wchar c = 0x20; c <= 0x7E; ++c)
        cs.push_back(c);
    for (juce::juce_wchar c = 0xA0; c <= 0xFF; ++c)
        cs.push_back(c);
    for (juce::juce_wchar c = 0xE110; c <= 0xE117; ++c)
        cs.push_back(c);
    for (juce::juce_wchar c = 0xE120; c <= 0xE2FF; ++c)
        cs.push_back(c);
    // Every sign a tooltip puts after a value (the units beyond Latin-1 among them).
    for (const auto& row : kHelpControlTable)
        for (auto* c = row.unitSuffix; *c != 0; ++c)
            cs.push_back((juce::juce_wchar)*c);
    return cs;
}
} // namespace

TEST(MainFont, BlockIsTheCommittedFile)
{
    EXPECT_TRUE(blockMatchesFile(VARNOK_REF("PrintChar21.ttf", PrintChar21_ttf)));
}

TEST(MainFont, LoadsAsPrintChar21Medium)
{
    auto face = mainTypeface();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getName(), "Print Char 21");
    EXPECT_EQ(face->getStyle(), "Medium");
}

TEST(MainFont, HasAGlyphForEveryPromisedCharacter)
{
    auto face = mainTypeface();
    ASSERT_NE(face, nullptr);
    const auto missing = outline(*face, kAbsent).toString();
    ASSERT_TRUE(missing.isNotEmpty());
    for (auto c : promisedCharacters())
    {
        EXPECT_NE(outline(*face, c).toString(), missing) << "U+" << juce::String::toHexString((int)c).toStdString();
        EXPECT_GT(face->getStringWidth(juce::String::charToString(c)), 0.0f);
    }
}

TEST(MainFont, InverseGlyphIsTheCellWithTheLetterCutOut)
{
    auto face = mainTypeface();
    ASSERT_NE(face, nullptr);
    // The cell: the solid block that the inverse space shows.
    const auto cell = outline(*face, 0xE120).getBounds();
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_NEAR(cell.getHeight(), 1.0f, 1.0e-4f); // ascent plus descent: the whole line
    EXPECT_NEAR(cell.getWidth(), face->getStringWidth(" "), 1.0e-4f);

    // Sample points kept off the pixel grid, so none falls on an outline.
    constexpr int nx = 31, ny = 53;
    for (juce::juce_wchar c = 0x20; c <= 0x7E; ++c)
    {
        const auto normal = outline(*face, c);
        const auto inverse = outline(*face, 0xE100 + c);
        int mismatches = 0;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
            {
                const float x = cell.getX() + cell.getWidth() * ((float)i + 0.37f) / (float)nx;
                const float y = cell.getY() + cell.getHeight() * ((float)j + 0.37f) / (float)ny;
                if (inverse.contains(x, y) == normal.contains(x, y))
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "'" << (char)c << "'";
        if (c != ' ')
        {
            EXPECT_NE(normal.toString(), inverse.toString());
        }
    }
}
