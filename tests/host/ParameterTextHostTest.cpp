// Text a host sends as a parameter value, through each wrapper: text that
// holds no value of the parameter is refused and changes nothing; choice
// names match whatever their case and surrounding spaces; a number reads
// with or without its unit, and out-of-range numbers clamp.
#include "RawParameterText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Host indexes, the order of the parameter table.
enum : int
{
    qualityEnable = 0,
    distortion = 2,
    shortAmount = 3,
    noise = 4,
    selfCareStyle = 10,
    glitchEnable = 13,
    glitchCenter = 16,
};

struct TextCase
{
    int index;
    std::string text;
    const char* shown; // the value text it reads as; null: refused
};

// Each accepted case moves its parameter somewhere other than where the
// previous case left it, so a wrapper that reports success without setting
// (or the reverse) shows.
const TextCase kCases[] = {
    {qualityEnable, "off", "Off"},    {qualityEnable, "on", "On"},
    {qualityEnable, "OFF", "Off"},    {qualityEnable, "On", "On"},
    {qualityEnable, " Off ", "Off"},  {qualityEnable, "maybe", nullptr},
    {qualityEnable, "", nullptr},     {selfCareStyle, "die", "Die"},
    {selfCareStyle, "NAP", "Nap"},    {selfCareStyle, "Dead", nullptr},
    {glitchEnable, "maybe", "Maybe"}, {glitchEnable, "  no", "No"},
    {glitchEnable, "yes", nullptr},   {distortion, "6.5 dB", "6.50"},
    {distortion, "12.5", "12.00"}, // clamped to the maximum
    {distortion, "12,5", nullptr}, // a decimal comma is refused, never cut to 12
    {distortion, "3,25 dB", nullptr}, {noise, "nan", nullptr},
    {noise, "inf", nullptr},          {noise, "-infinity", nullptr},
    {noise, "-200", "-90.00"},        {noise, "-6 dB", "-6.00"},
    {shortAmount, "50 %", "50.00"},   {shortAmount, "garbage", nullptr},
    {shortAmount, " ", nullptr},      {glitchCenter, "1e3 Hz", "1000.00"},
    {glitchCenter, "Hz", nullptr},    {glitchCenter, std::string(100000, 'x'), nullptr},
};

template <typename Host> class ParameterTextHost : public ::testing::Test
{
};

TYPED_TEST_SUITE(ParameterTextHost, ParameterTextHosts, ParameterTextHostNames);
} // namespace

TYPED_TEST(ParameterTextHost, TextWithoutAValueIsRefusedAndChangesNothing)
{
    TypeParam host;
    ASSERT_TRUE(host.isReady());

    for (const auto& c : kCases)
    {
        const auto before = host.values();
        const auto shown = host.readText(c.index, c.text);
        const auto label = "parameter " + std::to_string(c.index) + " text \"" + c.text.substr(0, 40) + '"';
        if (c.shown == nullptr)
        {
            EXPECT_FALSE(shown.has_value()) << label << " read as " << shown.value_or("");
            EXPECT_EQ(host.values(), before) << label;
        }
        else
        {
            EXPECT_EQ(shown.value_or("(refused)"), c.shown) << label;
        }
    }
}

TEST(ParameterTextHostVst3, NullTextAndLoneSurrogatesAreRefused)
{
    Vst3ParameterText host;
    ASSERT_TRUE(host.isReady());
    for (int index = 0; index < kHostedParameters; ++index)
    {
        EXPECT_FALSE(host.readUtf16(index, nullptr).has_value()) << "parameter " << index;
        for (const char16_t unit : {char16_t(0xD800), char16_t(0xDFFF)})
        {
            char16_t text[] = {unit, unit, 0};
            EXPECT_FALSE(host.readUtf16(index, text).has_value()) << "parameter " << index;
        }
    }
}
