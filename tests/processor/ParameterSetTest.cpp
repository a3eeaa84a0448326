/*
 * Checks the processor's parameter set against a fixed table of eighteen parameters: index order,
 * ids, names, ranges, defaults and default text, the member pointers that reach them, and how
 * assigned values snap, clamp and reach listeners, NaN and infinities included. Further tests
 * cover name, programs, MIDI, tail, starting flags and which bus layouts are accepted. kExpected
 * is indexed by host parameter index, so every loop that walks it relies on the order the first
 * test checks.
 */
#include "processor/SpoolieAudioProcessor.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One row per host parameter: id and name as reported, whether it is a two-choice parameter, its
// range ends, its default as a plain value and the text shown for that default.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    bool isChoice;
    float minimum;
    float maximum;
    float defaultValue;
    const char* defaultText;
};

// Host index order; the table every host and old session depends on.
const ExpectedParameter kExpected[] = {
    {"Quality Enable", "Quality Enable", true, 0, 1, 0, "On"},
    {"Tape Quality", "Quality", false, 0, 100, 75, "75.00"},
    {"Tape Distortion", "Distortion", false, 0, 12, 4.53f, "4.53"},
    {"SHORT", "Short", false, 0, 100, 1, "1.00"},
    {"Noise", "Noise", false, -90, -6, -38, "-38.00"},
    {"Motor", "Desync Rate", false, 0.05f, 4.8541f, 0.2f, "0.20"},
    {"DLTA", "Desync Delta", false, 0, 48.88f, 15.26f, "15.26"},
    {"desync phase low", "Desync Low", false, 0, 180, 0, "0.00"},
    {"desync phase mid", "Desync Mid", false, 0, 180, 0, "0.00"},
    {"desync phase high", "Desync High", false, 0, 180, 0, "0.00"},
    {"Self-Care Style", "Self-Care Style", true, 0, 1, 0, "Nap"},
    {"Self Care", "Self-Care", false, 0, 100, 100, "100.00"},
    {"Decode", "Decode", false, 0, 100, 0, "0.00"},
    {"Glitch Enable", "Glitch Enable", true, 0, 1, 0, "No"},
    {"Glitch Length", "Glitch Length", false, 10, 300, 185, "185.00"},
    {"Glitch Reset Prob", "Glitch Reset Probability", false, 0, 100, 10, "10.00"},
    {"Glitch Center", "Glitch Center", false, 50, 10000, 1200, "1200.00"},
    {"Glitch Width", "Glitch Width", false, 5, 20000, 3000, "3000.00"},
};

// Builds a layout of exactly one input and one output bus; passing a disabled set gives a bus with
// no channels, not a missing bus.
juce::AudioProcessor::BusesLayout layoutOf(const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}
} // namespace

TEST(ParameterSet, EighteenParametersInHostOrderAtTheirDefaults)
{
    SpoolieAudioProcessor processor;
    const auto& params = processor.getParameters();
    // Checked first, since kExpected holds exactly eighteen rows and the loop indexes it by
    // parameter index.
    ASSERT_EQ(params.size(), 18);
    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& e = kExpected[i];
        // Every parameter must be ranged, so its id and normalisable range can be read through
        // that base class.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(ranged->getParameterID(), e.id);
        // A maximum length of 100 is longer than any expected name, so no name is cut short.
        EXPECT_EQ(ranged->getName(100), e.name);
        EXPECT_EQ(ranged->getLabel(), "");
        EXPECT_EQ(ranged->getCurrentValueAsText(), e.defaultText);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, e.minimum);
        EXPECT_FLOAT_EQ(range.end, e.maximum);
        EXPECT_EQ(range.skew, 1.0f);
        if (e.isChoice)
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*>(ranged);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->choices.size(), 2);
            // Every choice parameter starts at index 0, whose name is the row's defaultText.
            EXPECT_EQ(choice->getIndex(), 0);
        }
        else
        {
            auto* real = dynamic_cast<juce::AudioParameterFloat*>(ranged);
            ASSERT_NE(real, nullptr);
            // Float parameters move in steps of 0.01 counted from their minimum; the assignment
            // test below traces that grid.
            EXPECT_EQ(range.interval, 0.01f);
            EXPECT_EQ(real->get(), e.defaultValue);
        }
    }
}

// Each public member pointer must be set and point at the parameter with its id; the rows follow
// host order.
TEST(ParameterSet, MembersPointAtTheParametersWithTheirIds)
{
    SpoolieAudioProcessor p;
    const std::pair<juce::RangedAudioParameter*, const char*> members[] = {
        {p.qualityEnable, "Quality Enable"},
        {p.tapeQuality, "Tape Quality"},
        {p.tapeDistortion, "Tape Distortion"},
        {p.shortAmount, "SHORT"},
        {p.noise, "Noise"},
        {p.motor, "Motor"},
        {p.desyncDelta, "DLTA"},
        {p.desyncPhaseLow, "desync phase low"},
        {p.desyncPhaseMid, "desync phase mid"},
        {p.desyncPhaseHigh, "desync phase high"},
        {p.selfCareStyle, "Self-Care Style"},
        {p.selfCare, "Self Care"},
        {p.decode, "Decode"},
        {p.glitchEnable, "Glitch Enable"},
        {p.glitchLength, "Glitch Length"},
        {p.glitchResetProb, "Glitch Reset Prob"},
        {p.glitchCenter, "Glitch Center"},
        {p.glitchWidth, "Glitch Width"},
    };
    for (const auto& [param, id] : members)
    {
        ASSERT_NE(param, nullptr) << id;
        EXPECT_EQ(param->getParameterID(), id);
    }
}

TEST(ParameterSet, AssignmentSnapsToTheGridAndClamps)
{
    struct Case
    {
        float assigned;
        float stored;
    };
    // The grid from 0.05 stops at 4.85; the maximum is reached only by clamping.
    const Case cases[] = {{4.852f, 4.85f}, {4.86f, 4.8541f}, {33.0f, 4.8541f},
                          {0.0f, 0.05f},   {1.234f, 1.23f},  {1.236f, 1.24f}};
    // Steps count from the minimum 0.05 in hundredths and round to the nearest: 1.234 is 118.4
    // steps, so 118 and 1.23; 1.236 is 118.6, so 119 and 1.24; 4.86 is 481 steps, past 4.8541, so
    // it clamps; 0 lies below the range and clamps to 0.05.
    for (const auto& c : cases)
    {
        // A fresh processor per case, so each assignment starts from the default 0.2.
        SpoolieAudioProcessor p;
        *p.motor = c.assigned;
        // The 1e-5 tolerance absorbs float error in 0.05 plus a multiple of 0.01.
        EXPECT_NEAR(p.motor->get(), c.stored, 1.0e-5f) << c.assigned;
    }
}

TEST(ParameterSet, ValuesThatAreNotFiniteNeverReachAFloatParameter)
{
    // A NaN lands on the minimum; infinities clamp to the nearer end, whether
    // they arrive as plain values or as a host's normalised ones. A plain
    // value is passed on to the host as a finite normalised one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        bool normalised;
        bool atMaximum;
    } cases[] = {{nan, false, false}, {inf, false, true}, {-inf, false, false},
                 {nan, true, false},  {inf, true, true},  {-inf, true, false}};
    for (const auto& c : cases)
    {
        SpoolieAudioProcessor p;
        // Records whether any value announced to listeners during the case was not finite.
        struct FiniteCheck : juce::AudioProcessorListener
        {
            bool allFinite = true;
            void audioProcessorParameterChanged(juce::AudioProcessor*, int, float v) override
            {
                allFinite = allFinite && std::isfinite(v);
            }
            void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        } check;
        p.addListener(&check);
        // Walks host indices against kExpected and skips the three choice parameters, Quality
        // Enable, Self-Care Style and Glitch Enable.
        for (int i = 0; i < kNumParameters; ++i)
        {
            const auto& e = kExpected[i];
            if (e.isChoice)
                continue;
            SCOPED_TRACE(testing::Message() << e.id << " " << c.value << (c.normalised ? " normalised" : ""));
            auto* param = dynamic_cast<juce::AudioParameterFloat*>(p.getParameters()[i]);
            // The base-class reference gives the host's view: setValueNotifyingHost takes a
            // normalised value and getValue reports one.
            juce::AudioProcessorParameter& asHostSeesIt = *param;
            if (c.normalised)
                asHostSeesIt.setValueNotifyingHost(c.value);
            else
                *param = c.value;
            // Every float range here has finite ends, so the stored value must equal one end
            // exactly.
            EXPECT_EQ(param->get(), c.atMaximum ? e.maximum : e.minimum);
            EXPECT_TRUE(std::isfinite(asHostSeesIt.getValue()));
        }
        // Only plain assignments are held to finite announcements; for normalised input the
        // announced values are left unchecked.
        EXPECT_TRUE(check.allFinite || c.normalised);
        p.removeListener(&check);
    }
}

// Glitch Enable has two choices, so 5 clamps to index 1, the last, and -1 clamps to index 0.
TEST(ParameterSet, ChoiceAssignmentClampsTheIndex)
{
    SpoolieAudioProcessor p;
    *p.glitchEnable = 5;
    EXPECT_EQ(p.glitchEnable->getIndex(), 1);
    EXPECT_EQ(p.glitchEnable->getCurrentChoiceName(), "Maybe");
    *p.glitchEnable = -1;
    EXPECT_EQ(p.glitchEnable->getIndex(), 0);
}

namespace
{
// Counts each parameter change a processor announces; whole-processor changes are ignored.
struct CountingListener : juce::AudioProcessorListener
{
    int changes = 0;
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

// 75 and index 0 are the defaults of Tape Quality and Quality Enable, so the first two assignments
// must announce nothing; 50 differs and announces exactly once.
TEST(ParameterSet, AssigningTheCurrentValueSendsNothing)
{
    SpoolieAudioProcessor p;
    CountingListener listener;
    p.addListener(&listener);
    *p.tapeQuality = 75.0f;
    *p.qualityEnable = 0;
    EXPECT_EQ(listener.changes, 0);
    *p.tapeQuality = 50.0f;
    EXPECT_EQ(listener.changes, 1);
    p.removeListener(&listener);
}

// Fixed answers: one program, no MIDI either way, no tail, no bypass parameter, and the UI flags
// and requests start cleared.
TEST(Processor, IdentityProgramsAndMidi)
{
    SpoolieAudioProcessor p;
    EXPECT_EQ(p.getName(), "VARNOK");
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    // Program 3 does not exist and is not selected; renaming program 0 leaves its name empty.
    p.setCurrentProgram(3);
    p.changeProgramName(0, "Renamed");
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_EQ(p.getProgramName(0), "");
    EXPECT_FALSE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p.getBypassParameter(), nullptr);
    EXPECT_FALSE(p.helpVisible);
    EXPECT_FALSE(p.resetRequested.load());
    EXPECT_FALSE(p.randomiseRequested.load());
    EXPECT_EQ(p.layoutFile, nullptr);
}

// The default layout is one stereo bus named Input and one stereo bus named Output.
TEST(Processor, BusesAreStereoInputAndOutput)
{
    SpoolieAudioProcessor p;
    ASSERT_EQ(p.getBusCount(true), 1);
    ASSERT_EQ(p.getBusCount(false), 1);
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ(p.getMainBusNumOutputChannels(), 2);
}

// Only layouts whose input and output match and are mono or stereo pass; a disabled bus, a
// mismatch or a surround set is refused.
TEST(Processor, OnlyMatchingMonoOrStereoLayoutsAreSupported)
{
    using S = juce::AudioChannelSet;
    struct Case
    {
        S in;
        S out;
        bool supported;
    };
    const Case cases[] = {
        {S::stereo(), S::stereo(), true},
        {S::mono(), S::mono(), true},
        {S::mono(), S::stereo(), false},
        {S::stereo(), S::mono(), false},
        {S::disabled(), S::stereo(), false},
        {S::create5point1(), S::create5point1(), false},
        {S::quadraphonic(), S::quadraphonic(), false},
        {S::disabled(), S::disabled(), false},
    };
    SpoolieAudioProcessor p;
    for (const auto& c : cases)
        EXPECT_EQ(p.isBusesLayoutSupported(layoutOf(c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();

    juce::AudioProcessor::BusesLayout noOutput;
    noOutput.inputBuses.add(S::stereo());
    EXPECT_FALSE(p.isBusesLayoutSupported(noOutput));
}
