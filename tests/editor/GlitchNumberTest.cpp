// The glitch readouts: which hexadecimal digits a value gives, that each
// place shows its own strip's frame, and that only a changed value repaints.

#include "ComponentImage.h"
#include "RepaintCounter.h"
#include "ResourceImage.h"

#include "editor/GlitchNumber.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int kDigitWidth = 9;
constexpr int kDigitHeight = 16;

// The strips of each readout, leftmost place first.
std::array<juce::Image, 4> stripsOfReadout(int index)
{
    static const char* const prefixes[]{"lngth", "prob", "cntr", "spwid"};
    static const char* const places[]{"thou", "hund", "tens", "ones"};
    std::array<juce::Image, 4> strips;
    for (size_t place = 0; place < strips.size(); ++place)
        strips[place] = editor_test::resourceImage(
            (juce::String(prefixes[index]) + "-val-" + places[place] + "_filmstrip_16frame_9x16framesize.png")
                .toRawUTF8());
    return strips;
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

std::string shownText(const GlitchNumber& readout)
{
    std::string text;
    for (int d : readout.getDigits())
        text += "0123456789ABCDEF"[d];
    return text;
}

// The readout painted at the layout's 36x16 shows, in every place, the frame
// of that place's strip for the expected character.
void expectShows(int index, GlitchNumber& readout, const std::string& text)
{
    const auto strips = stripsOfReadout(index);
    const auto painted = editor_test::paintComponent(readout);
    for (int place = 0; place < 4; ++place)
    {
        const auto frame = editor_test::stripFrame(strips[static_cast<size_t>(place)],
                                                   hexValue(text[static_cast<size_t>(place)]), kDigitHeight);
        EXPECT_EQ(editor_test::maxPixelDifference(painted, {place * kDigitWidth, 0, kDigitWidth, kDigitHeight}, frame),
                  0)
            << "readout " << index << ", place " << place;
    }
}

struct HexCase
{
    float value;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const HexCase& c)
{
    return os << c.value << " -> " << c.text;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class GlitchNumberHex : public ::testing::TestWithParam<HexCase>
{
};

const HexCase kHexCases[]{
    {0.0f, "0000"},
    {15.99f, "000F"},
    {99.9f, "0063"},
    {185.0f, "00B9"},
    {1200.0f, "04B0"},
    {20000.0f, "4E20"},
    {65535.0f, "FFFF"},
    // Past four digits the leading four show: 0x10000, 0x11170.
    {65536.0f, "1000"},
    {70000.0f, "1117"},
    // Negative values show their 32-bit two's complement: 0xFFFFFFFF.
    {-1.0f, "FFFF"},
    {-0.5f, "0000"},
    // 2^32 has no low bits set; NaN and values past 64 bits give 0.
    {4294967296.0f, "0000"},
    {kNaN, "0000"},
    {kInfinity, "0000"},
    {-kInfinity, "0000"},
    {1.0e30f, "0000"},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Values, GlitchNumberHex, ::testing::ValuesIn(kHexCases));

TEST_P(GlitchNumberHex, ShowsTheLeadingFourHexDigits)
{
    GlitchNumber readout(0);
    readout.setSize(36, 16);
    // A first value so that 0 is a change too.
    readout.setValue(0xABCD);
    readout.setValue(GetParam().value);
    EXPECT_EQ(shownText(readout), GetParam().text);
    expectShows(0, readout, GetParam().text);
}

TEST(GlitchNumber, NewReadoutShowsZeros)
{
    for (int index = 0; index < 4; ++index)
    {
        GlitchNumber readout(index);
        readout.setSize(36, 16);
        expectShows(index, readout, "0000");
    }
}

TEST(GlitchNumber, EachReadoutDrawsItsOwnStripsInTheirPlaces)
{
    // Four different characters, so a swapped strip or place shows.
    for (int index = 0; index < 4; ++index)
    {
        GlitchNumber readout(index);
        readout.setSize(36, 16);
        readout.setValue(0x4E2A);
        expectShows(index, readout, "4E2A");
    }
}

TEST(GlitchNumber, OtherSizesSampleTheStripsWithTheirOwnSize)
{
    // 40x20: places 10 wide, source rows digit x 20; a 9-wide strip leaves the
    // tenth column of each place empty.
    GlitchNumber readout(0);
    readout.setSize(40, 20);
    readout.setValue(0x1000);
    const auto painted = editor_test::paintComponent(readout);
    const auto thousands = stripsOfReadout(0)[0];
    const auto source = thousands.getClippedImage({0, 20, kDigitWidth, 20}).createCopy();
    EXPECT_EQ(editor_test::maxPixelDifference(painted, {0, 0, kDigitWidth, 20}, source), 0);
    EXPECT_TRUE(editor_test::isFullyTransparent(painted, {kDigitWidth, 0, 1, 20}));
}

namespace
{
using RepaintCase = editor_test::RepaintCase<float>;

class GlitchNumberRepaints : public ::testing::TestWithParam<RepaintCase>
{
};

const RepaintCase kRepaintCases[]{
    {"the initial zero", {0.0f}, 0},
    {"a new value", {185.0f}, 1},
    {"the same value again", {185.0f, 185.0f, 185.0f}, 1},
    {"a different value with the same digits", {185.0f, 185.5f}, 2},
    {"each NaN", {kNaN, kNaN, kNaN}, 3},
    {"back and forth", {1.0f, 2.0f, 1.0f}, 3},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Sequences, GlitchNumberRepaints, ::testing::ValuesIn(kRepaintCases));

TEST_P(GlitchNumberRepaints, RepaintsOnlyOnAChange)
{
    GlitchNumber readout(1);
    readout.setSize(36, 16);
    EXPECT_EQ(editor_test::repaintsOf(readout, GetParam(), [&](float v) { readout.setValue(v); }), GetParam().repaints);
}
