/*
 * Tests of what the processor's per-block set-up leaves in its stages: decode targets, the shift
 * glide's coefficient against the host tempo, the wow restart when the transport starts, the sign
 * of the Self-Care shift, and the handling of reset and randomise requests, plus a mono layout
 * that runs one channel. Each test builds a Rig, sets parameters, runs blocks through it, then
 * reads internal state through SpoolieTestAccess. Reset and randomise are flags that one run
 * consumes; when both are set, the host hears the reset's notifications before the random values.
 */
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

// The decode stage's settings as the block set-up leaves them.
TEST(BlockSetup, DecodeSettings)
{
    // Decode 0.24 against 0.25 pins where the mix target switches to 1; levels stay at 2^31 below
    // 70, fall to 2048 at 70 and to 32 at 100; a holdPeriod of -1 marks a row whose hold is left
    // unchecked.
    const struct
    {
        float decode;
        float mixTarget;
        float levels;
        float holdPeriod; // at 48 kHz
    } cases[] = {
        {0.0f, 0.0f, 2147483648.0f, 4.0f},    {0.24f, 0.0f, 2147483648.0f, -1.0f}, {0.25f, 1.0f, 2147483648.0f, -1.0f},
        {69.99f, 1.0f, 2147483648.0f, -1.0f}, {70.0f, 1.0f, 2048.0f, -1.0f},       {100.0f, 1.0f, 32.0f, 64.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.decode);
        Rig rig;
        *rig->decode = c.decode;
        rig.run(64);
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ(SpoolieTestAccess::decodeMix(*rig, ch).target, c.mixTarget);
            auto& smoosher = SpoolieTestAccess::bitSmoosher(*rig, ch);
            EXPECT_EQ(smoosher.levels.target, c.levels);
            // The drive target is 1.1 whatever Decode is.
            EXPECT_EQ(smoosher.drive.target, 1.1f);
            if (c.holdPeriod > 0.0f)
            {
                EXPECT_EQ(smoosher.holdPeriod.target, c.holdPeriod);
            }
        }
    }
}

TEST(BlockSetup, ShiftGlideFollowsTheHostTempo)
{
    // Every host that gives no usable tempo (no play head, no position, no tempo, or tempo 0)
    // falls back to this 24000 coefficient; 120 bpm gives smoothingCoefficient(6).
    const float withoutTempo = smoothingCoefficient(24000);
    const struct
    {
        const char* host;
        bool hasPlayHead;
        bool answers;
        std::optional<double> bpm;
        float coefficient;
    } cases[] = {
        {"no play head", false, true, {}, withoutTempo},
        {"no position", true, false, 120.0, withoutTempo},
        {"no tempo", true, true, {}, withoutTempo},
        {"tempo 0", true, true, 0.0, withoutTempo},
        {"120 bpm", true, true, 120.0, smoothingCoefficient(6)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host);
        Rig rig;
        FakePlayHead head;
        head.answers = c.answers;
        head.bpm = c.bpm;
        if (c.hasPlayHead)
            rig->setPlayHead(&head);
        rig.run(256);
        for (int t = 0; t < 6; ++t)
            EXPECT_EQ(SpoolieTestAccess::selfCareShift(*rig, t).coeff, c.coefficient) << t;
        // The head, declared after the rig, is destroyed first, so the processor must let go of it
        // before the iteration ends.
        rig->setPlayHead(nullptr);
    }
    // Pins the formula behind the expected value: 1 - exp(-1/6).
    EXPECT_EQ(smoothingCoefficient(6), static_cast<float>(1.0 - std::exp(-1.0 / 6.0)));
}

TEST(BlockSetup, StartingTheTransportRestartsEveryWowOnce)
{
    Rig rig;
    FakePlayHead head;
    rig->setPlayHead(&head);
    // Phase advance per sample is the Motor rate over 48 kHz, so at the default 0.2 Hz it is 0.2 /
    // 48000.
    const double increment = 1.0 / static_cast<double>(48000.0f / rig->motor->get()); // "Motor" 0.2 Hz
    auto expectPhase = [&](double samplesSinceStart)
    {
        for (int t = 0; t < 6; ++t)
            EXPECT_NEAR(SpoolieTestAccess::wow(*rig, t).phase, samplesSinceStart * increment, 1.0e-9) << t;
    };

    for (int b = 0; b < 10; ++b)
        rig.run(512);
    // Ten blocks with the transport stopped: no restart, so the phase has run for 5120 samples.
    expectPhase(10 * 512);

    head.playing = true;
    rig.run(512);
    expectPhase(512); // restarted from the offset (0) at the start of the block
    rig.run(512);
    expectPhase(1024); // still playing: no second restart

    head.playing = false;
    rig.run(512);
    head.answers = false; // a block without a position keeps the play state
    head.playing = true;
    rig.run(512);
    // No restart took place in the block without a position, so the phase counts four blocks from
    // the last restart: 1024 + 512 + 512.
    expectPhase(2048);
    head.answers = true;
    rig.run(512);
    // With the position back, playing is seen as a new start after the stopped block, so the phase
    // restarts once more.
    expectPhase(512);
    rig->setPlayHead(nullptr);
}

TEST(BlockSetup, SelfCareAtFullLeavesNoShiftWhateverTheStyle)
{
    const struct
    {
        int style;
        float selfCare;
        // The six shifts are the first channel's three bands, then the second's, so t % 3 picks
        // the band.
        int signLow, signMid, signHigh; // of the followed shift
    } cases[] = {
        {0, 100.0f, 0, 0, 0},
        {1, 100.0f, 0, 0, 0},
        {0, 0.0f, 1, -1, -1},
        {1, 50.0f, -1, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", Self Care " << c.selfCare);
        Rig rig;
        *rig->selfCareStyle = c.style;
        *rig->selfCare = c.selfCare;
        // Twenty blocks give the follower time to move off 0 so its sign can be read.
        for (int b = 0; b < 20; ++b)
            rig.run(512);
        const int signs[3] = {c.signLow, c.signMid, c.signHigh};
        for (int t = 0; t < 6; ++t)
        {
            const float v = SpoolieTestAccess::shiftFollower(*rig, t).value;
            const int sign = (v > 0.0f) - (v < 0.0f);
            EXPECT_EQ(sign, signs[t % 3]) << t << ": " << v;
        }
    }
}

namespace
{
bool onGrid(const juce::AudioParameterFloat& p)
{
    const float v = p.get();
    // The range's end is accepted as it is; any other value must lie a whole number of 0.01 steps
    // from the range's start.
    if (v == p.range.end)
        return true;
    // Within a couple of float steps of a grid point (large values carry
    // only a few bits below the hundredths).
    const double steps = (static_cast<double>(v) - p.range.start) / 0.01;
    const double ulp = static_cast<double>(std::nextafter(std::abs(v), INFINITY) - std::abs(v));
    // Example: 15.26 on a range starting at 0 is 1526 steps, off by at most float rounding, which
    // the max of two ulps and 1e-5 allows.
    return std::abs(steps - std::round(steps)) * 0.01 <= std::max(2.0 * ulp, 1.0e-5);
}

// The order in which randomising draws, one value per float parameter; the choices are not drawn.
std::vector<juce::AudioParameterFloat*> randomisedInOrder(SpoolieAudioProcessor& p)
{
    return {p.tapeQuality, p.tapeDistortion, p.shortAmount,     p.noise,           p.motor,
            p.desyncDelta, p.desyncPhaseLow, p.desyncPhaseMid,  p.desyncPhaseHigh, p.selfCare,
            p.decode,      p.glitchLength,   p.glitchResetProb, p.glitchCenter,    p.glitchWidth};
}
} // namespace

TEST(BlockSetup, RandomiseDrawsEachFloatInOrderAndLeavesTheChoices)
{
    Rig rig;
    auto& p = *rig;
    *p.glitchEnable = 1;
    *p.qualityEnable = 1;
    *p.selfCareStyle = 1;
    // A copy taken before the request, so the test can replay the same draws.
    std::mt19937 reference = SpoolieTestAccess::randomEngine(p);

    p.randomiseRequested = true;
    rig.run(128);
    EXPECT_FALSE(p.randomiseRequested.load());

    for (auto* param : randomisedInOrder(p))
    {
        SCOPED_TRACE(param->getParameterID());
        const double a = reference(), b = reference();
        // Two 32-bit draws joined into a 64-bit fraction in [0, 1): the low word plus the high
        // word times 2^32, over 2^64.
        const double u = (a + b * 4294967296.0) / 18446744073709551616.0;
        const double drawn = (static_cast<double>(param->range.end) - param->range.start) * u + param->range.start;
        // 0.0051 allows the draw's rounding onto the 0.01 grid.
        EXPECT_NEAR(param->get(), drawn, 0.0051);
        EXPECT_TRUE(onGrid(*param)) << param->get();
    }
    EXPECT_EQ(p.glitchEnable->getIndex(), 1);
    EXPECT_EQ(p.qualityEnable->getIndex(), 1);
    EXPECT_EQ(p.selfCareStyle->getIndex(), 1);

    // One request, one randomisation.
    const float quality = p.tapeQuality->get();
    // The flag is cleared, so a further block draws nothing.
    rig.run(128);
    EXPECT_EQ(p.tapeQuality->get(), quality);
}

TEST(BlockSetup, ResetThenRandomiseInTheSameBlock)
{
    Rig rig;
    auto& p = *rig;
    *p.tapeQuality = 10.0f;
    *p.glitchEnable = 1;
    *p.qualityEnable = 1;
    HostListener host;
    p.addListener(&host);

    p.resetRequested = true;
    p.randomiseRequested = true;
    rig.run(128);
    p.removeListener(&host);

    EXPECT_FALSE(p.resetRequested.load());
    EXPECT_FALSE(p.randomiseRequested.load());
    // The host hears the reset first (in reset order), then the 15 random values.
    ASSERT_EQ(host.parameterChanges.size(), 3u + 15u);
    EXPECT_EQ(host.parameterChanges[0].first, 1); // "Tape Quality" back to 75
    EXPECT_FLOAT_EQ(host.parameterChanges[0].second, 0.75f);
    EXPECT_EQ(host.parameterChanges[1].first, 13); // "Glitch Enable" back to "No"
    EXPECT_EQ(host.parameterChanges[2].first, 0);  // "Quality Enable" back to "On"
    EXPECT_EQ(host.parameterChanges[3].first, 1);  // randomised, starting with "Tape Quality"
    EXPECT_EQ(p.glitchEnable->getIndex(), 0);
    EXPECT_EQ(p.qualityEnable->getIndex(), 0);
    for (auto* param : randomisedInOrder(p))
        EXPECT_TRUE(onGrid(*param)) << param->getParameterID();
}

TEST(BlockSetup, ResetRestoresEveryDefaultInItsOrder)
{
    // The reset's order and values, as the product defines them (host index, value).
    const struct
    {
        int index;
        float value;
    } expected[] = {{1, 75.0f},   {2, 4.53f},  {3, 1.0f},     {4, -38.0f},   {5, 0.2f},  {6, 15.26f},
                    {7, 0.0f},    {8, 0.0f},   {9, 0.0f},     {11, 100.0f},  {12, 0.0f}, {13, 0.0f},
                    {14, 185.0f}, {15, 10.0f}, {16, 1200.0f}, {17, 3000.0f}, {0, 0.0f},  {10, 0.0f}};

    Rig rig;
    auto& p = *rig;
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost(0.87f);
    HostListener host;
    p.addListener(&host);
    p.resetRequested = true;
    rig.run(32);
    p.removeListener(&host);

    ASSERT_EQ(host.parameterChanges.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k)
    {
        const auto* param = dynamic_cast<juce::RangedAudioParameter*>(p.getParameters()[expected[k].index]);
        ASSERT_NE(param, nullptr);
        SCOPED_TRACE(param->getParameterID());
        EXPECT_EQ(host.parameterChanges[k].first, expected[k].index);
        // convertFrom0to1 turns the normalised value back into the parameter's own units for
        // comparison with the table.
        EXPECT_FLOAT_EQ(param->convertFrom0to1(param->getValue()), expected[k].value);
    }
}

TEST(BlockSetup, MonoRunsOnlyTheFirstChannel)
{
    Rig rig;
    auto& p = *rig;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(juce::AudioChannelSet::mono());
    mono.outputBuses.add(juce::AudioChannelSet::mono());
    ASSERT_TRUE(p.setBusesLayout(mono));
    *p.selfCare = 0.0f;
    // Prepared again after the layout change so the stages are set up for one channel.
    rig.prepare(48000.0, 512);
    for (int b = 0; b < 20; ++b)
    {
        const auto out = rig.run(512, true, 1);
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE(std::isfinite(out.getSample(0, i)));
    }
    EXPECT_NE(SpoolieTestAccess::dryDelay(p, 0).writeIndex, 0);
    // The second channel's dry delay has never been written, so its write index is still 0.
    EXPECT_EQ(SpoolieTestAccess::dryDelay(p, 1).writeIndex, 0);
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ(SpoolieTestAccess::selfCareShift(p, b).coeff, smoothingCoefficient(24000));
        // 1.0 is the value of a shift whose set-up has never run; the second channel's shifts keep
        // it.
        EXPECT_EQ(SpoolieTestAccess::selfCareShift(p, 3 + b).coeff, 1.0f); // never set up
        EXPECT_NE(SpoolieTestAccess::shiftFollower(p, b).value, 0.0f);
        EXPECT_EQ(SpoolieTestAccess::shiftFollower(p, 3 + b).value, 0.0f);
    }
}
