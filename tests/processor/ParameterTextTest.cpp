// How host text reads as a parameter value: the rule on its own, then the
// processor's parameters, which answer NaN (no value) through getValueForText
// for text that holds none of their values.
#include "processor/ParameterText.h"
#include "processor/SpoolieAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace
{
struct NumberCase
{
    std::string text;
    std::optional<double> number; // none: the text holds no number
};

const NumberCase kNumberCases[] = {
    {"12.5", 12.5},
    {"12.5 dB", 12.5},
    {"  -6 dB  ", -6.0},
    {"50 %", 50.0},
    {"50%", 50.0},
    {"185ms", 185.0},
    {"+3", 3.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3 Hz", 1000.0},
    {"2E-2", 0.02},
    {"1e", 1.0}, // an 'e' without digits is a unit, not an exponent
    {"3 each", 3.0},
    {"1e999", std::nullopt}, // beyond a double
    {"", std::nullopt},
    {" ", std::nullopt},
    {"garbage", std::nullopt},
    {"dB 12", std::nullopt},
    {"nan", std::nullopt},
    {"NaN", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+-5", std::nullopt},
    {"12,5", std::nullopt}, // a decimal comma is refused, never cut
    {"12,5 dB", std::nullopt},
    {"1,200", std::nullopt},
    {"1.2.3", std::nullopt},
    {"12 5", std::nullopt},
    {"12 -5", std::nullopt},
    {std::string("12\0 5", 5), 12.0}, // an embedded NUL is just a unit
    {"\xed\xa0\x80", std::nullopt},   // a lone surrogate in UTF-8
};

TEST(ParameterText, ReadsOnlyTheNumberTheTextHolds)
{
    for (const auto& c : kNumberCases)
    {
        const auto number = ParameterText::readNumber(c.text);
        ASSERT_EQ(number.has_value(), c.number.has_value()) << '"' << c.text << '"';
        if (number)
        {
            EXPECT_DOUBLE_EQ(*number, *c.number) << '"' << c.text << '"';
        }
    }
}

TEST(ParameterText, ReadsALongTextWithoutANumberAsNone)
{
    EXPECT_FALSE(ParameterText::readNumber(std::string(100000, 'x')));
    EXPECT_EQ(ParameterText::readNumber(std::string(100000, '0') + "7"), 7.0);
}

TEST(ParameterText, NamesAChoiceWhateverItsCaseAndSpaces)
{
    for (const char* text : {"Off", "off", "OFF", " Off ", "\toFf\n"})
        EXPECT_TRUE(ParameterText::namesChoice(text, "Off")) << '"' << text << '"';
    for (const char* text : {"", "Of", "Offf", "O ff", "On", "1", "0ff"})
        EXPECT_FALSE(ParameterText::namesChoice(text, "Off")) << '"' << text << '"';
}

juce::AudioProcessorParameter& parameterNamed(SpoolieAudioProcessor& processor, const juce::String& name)
{
    for (auto* p : processor.getParameters())
        if (p->getName(100) == name)
            return *p;
    ADD_FAILURE() << "no parameter " << name;
    return *processor.getParameters().getFirst();
}

struct ParameterCase
{
    const char* parameter;
    const char* text;
    const char* valueText; // what the parameter then shows; null: no value
};

const ParameterCase kParameterCases[] = {
    {"Quality Enable", "off", "Off"},
    {"Quality Enable", "OFF", "Off"},
    {"Quality Enable", " Off ", "Off"},
    {"Quality Enable", "on", "On"},
    {"Quality Enable", "maybe", nullptr},
    {"Quality Enable", "1", nullptr},
    {"Self-Care Style", "die", "Die"},
    {"Self-Care Style", "Dies", nullptr},
    {"Glitch Enable", "MAYBE", "Maybe"},
    {"Glitch Enable", "maybe not", nullptr},
    {"Distortion", "12.5 dB", "12.00"}, // clamped by the range, as before
    {"Distortion", "3.25 dB", "3.25"},
    {"Distortion", "12,5", nullptr},
    {"Noise", "nan", nullptr},
    {"Noise", "-200", "-90.00"},
    {"Short", "50 %", "50.00"},
    {"Glitch Center", "garbage", nullptr},
    {"Glitch Center", "", nullptr},
};

TEST(ParameterText, ParametersAnswerNaNForTextWithoutAValue)
{
    SpoolieAudioProcessor processor;
    for (const auto& c : kParameterCases)
    {
        auto& parameter = parameterNamed(processor, c.parameter);
        const auto value = parameter.getValueForText(c.text);
        if (c.valueText == nullptr)
            EXPECT_TRUE(std::isnan(value)) << c.parameter << " \"" << c.text << "\" read as " << value;
        else
            EXPECT_EQ(parameter.getText(value, 100), c.valueText) << c.parameter << " \"" << c.text << '"';
    }
}
} // namespace
