/*
 * Checks FrequencyShift against plain references of its steps. The per-sample path must match
 * ReferenceShift bit for bit. The block and lock-step paths must match it to one rounding. When
 * the shift is 0 they must match ReferenceBlockShift bit for bit. Each reference drives its own
 * HilbertAllpassPair and forms out2·cos(phase) − out1·sin(phase) in double, rounding once to
 * float. The phase advances by 2π·shift/rate per sample and wraps only downward from 2π. The tests
 * reach into the phase and increment members directly to seed and compare state.
 */
#include "dsp/FrequencyShift.h"
#include "dsp/BlockTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// The shifter's steps written out plainly, over a pair of its own.
struct ReferenceShift
{
    // Has its own allpass pair, so it must start fresh alongside a fresh FrequencyShift to stay in
    // step with it.
    HilbertAllpassPair pair;
    float sampleRate;
    double phase = 0.0;

    float process(float x, float shiftHz)
    {
        // Radians per sample; 100 Hz at 48 kHz gives about 0.01309.
        const double increment = static_cast<double>(shiftHz) / static_cast<double>(sampleRate) * 6.283185307179586;
        float out1, out2;
        // The carrier uses the phase from before this sample's increment.
        pair.process(x, &out1, &out2);
        const double y = static_cast<double>(out2) * std::cos(phase) - static_cast<double>(out1) * std::sin(phase);
        phase += increment;
        // Only a phase at or above 2π is wrapped; negative shifts push the phase below 0 without
        // limit, which the far negative cases exercise.
        if (phase >= 6.283185307179586)
            phase -= 6.283185307179586;
        return static_cast<float>(y);
    }
};

// Correlates with a cosine and sine at f and returns 2·|sum|/count, so a unit sine at f gives
// about 1; 48000 samples at 48 kHz hold whole cycles of any whole-Hz tone, so 900 Hz barely leaks
// into an 1100 Hz reading.
double amplitudeAt(const std::vector<float>& y, size_t start, size_t count, double f, double rate)
{
    double re = 0.0;
    double im = 0.0;
    for (size_t i = start; i < start + count; ++i)
    {
        const double w = 2.0 * kPi * f * static_cast<double>(i) / rate;
        re += y[i] * std::cos(w);
        im += y[i] * std::sin(w);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(count);
}

// Unit-amplitude sine of n samples at f Hz.
std::vector<float> sine(size_t n, double f, double rate)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(std::sin(2.0 * kPi * f * static_cast<double>(i) / rate));
    return v;
}
} // namespace

TEST(FrequencyShift, MovesASineByTheShiftAndSuppressesTheOtherSideband)
{
    struct Case
    {
        float shift;
        double wanted;
        double mirror;
    };
    // A 1000 Hz tone shifted by +100 Hz should land at 1100 with its mirror at 900; by −300 Hz, at
    // 700 with its mirror at 1300.
    const Case cases[] = {{100.0f, 1100.0, 900.0}, {-300.0f, 700.0, 1300.0}};
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        FrequencyShift s(static_cast<float>(rate));
        // Two seconds: the first lets the allpass chains settle and only the second is measured.
        const auto in = sine(96000, 1000.0, rate);
        std::vector<float> out(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = s.process(in[i], c.shift);

        // Frequency from the zero crossings over the second second.
        int crossings = 0;
        // Sign changes over one second, two per cycle, so half the count is the frequency in Hz.
        for (size_t i = 48001; i < 96000; ++i)
            crossings += (out[i - 1] < 0.0f) != (out[i] < 0.0f);
        EXPECT_NEAR(crossings / 2.0, c.wanted, 1.0) << c.shift;

        const double wanted = amplitudeAt(out, 48000, 48000, c.wanted, rate);
        const double mirror = amplitudeAt(out, 48000, 48000, c.mirror, rate);
        EXPECT_NEAR(wanted, 1.0, 0.01) << c.shift;
        // The mirror sideband must be more than 45 dB below the wanted tone.
        EXPECT_LT(20.0 * std::log10(mirror / wanted), -45.0) << c.shift;
    }
}

TEST(FrequencyShift, ZeroShiftLeavesChainBsOutput)
{
    FrequencyShift s(48000.0f);
    HilbertAllpassPair p;
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i)
    {
        const float x = u(engine);
        float out1, out2;
        p.process(x, &out1, &out2);
        // With a zero shift the phase stays at 0, so cos is 1 and sin is 0, and the output must
        // equal chain B's out2 exactly; the separate pair p runs in step with the shifter's own.
        ASSERT_EQ(s.process(x, 0.0f), out2) << i;
    }
}

TEST(FrequencyShift, SamplePathFollowsTheStepsExactly)
{
    FrequencyShift s(44100.0f);
    ReferenceShift r{HilbertAllpassPair(), 44100.0f};
    const auto in = sine(5000, 523.0, 44100.0);
    for (size_t i = 0; i < in.size(); ++i)
    {
        // The shift ramps from −400 Hz to about 449.8 Hz, crossing zero, and each sample must
        // match bit for bit.
        const float shift = -400.0f + 0.17f * static_cast<float>(i);
        ASSERT_EQ(s.process(in[i], shift), r.process(in[i], shift)) << i;
    }
    // The accumulated phase must also agree exactly after 5000 samples.
    EXPECT_EQ(s.phase, r.phase);
}

TEST(FrequencyShift, BlockPathsMatchTheStepsToSinglePrecision)
{
    struct Case
    {
        double startPhase; // a far negative phase: a long run of downward shifts
        float shiftFrom;
        float shiftTo;
    };
    // A constant shift, a ramp through zero, and an all-negative ramp from a phase of −3e7.
    const Case cases[] = {{0.0, 100.0f, 100.0f}, {0.0, -300.0f, 250.0f}, {-3.0e7, -900.0f, -10.0f}};
    const int n = 3000;
    const int count = 3;
    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> in, shift, expected;
        // Copies of one prototype: each shifter gets its own allpass state and phase.
        std::vector<FrequencyShift> block(count, FrequencyShift(48000.0f));
        std::vector<FrequencyShift> many(count, FrequencyShift(48000.0f));
        for (int t = 0; t < count; ++t)
        {
            in.push_back(sine(n, 200.0 + 900.0 * t, 48000.0));
            shift.emplace_back(n);
            for (int i = 0; i < n; ++i)
                shift.back()[static_cast<size_t>(i)] =
                    c.shiftFrom + (c.shiftTo - c.shiftFrom) * static_cast<float>(i) / static_cast<float>(n);
            // Each reference starts from the same phase as the shifters it checks.
            ReferenceShift r{HilbertAllpassPair(), 48000.0f, c.startPhase};
            expected.emplace_back(n);
            for (int i = 0; i < n; ++i)
                expected.back()[static_cast<size_t>(i)] =
                    r.process(in.back()[static_cast<size_t>(i)], shift.back()[static_cast<size_t>(i)]);
            block[static_cast<size_t>(t)].phase = c.startPhase;
            many[static_cast<size_t>(t)].phase = c.startPhase;
        }

        std::vector<std::vector<float>> manyOut(count, std::vector<float>(n));
        std::vector<FrequencyShift*> shifters;
        std::vector<const float*> inputs, shifts;
        std::vector<float*> outputs;
        for (int t = 0; t < count; ++t)
        {
            shifters.push_back(&many[static_cast<size_t>(t)]);
            inputs.push_back(in[static_cast<size_t>(t)].data());
            shifts.push_back(shift[static_cast<size_t>(t)].data());
            outputs.push_back(manyOut[static_cast<size_t>(t)].data());
        }
        // Runs all count shifters over n samples in one call, each with its own input, shift and
        // output arrays.
        FrequencyShift::processMany(count, shifters.data(), n, inputs.data(), shifts.data(), outputs.data());

        for (int t = 0; t < count; ++t)
        {
            // In place, in two calls of uneven length.
            std::vector<float> buf = in[static_cast<size_t>(t)];
            auto& b = block[static_cast<size_t>(t)];
            // Output written over the input, split 1234 + 1766 so that the state must carry across
            // calls.
            b.process(1234, buf.data(), shift[static_cast<size_t>(t)].data(), buf.data());
            b.process(n - 1234, buf.data() + 1234, shift[static_cast<size_t>(t)].data() + 1234, buf.data() + 1234);
            for (int i = 0; i < n; ++i)
            {
                const float e = expected[static_cast<size_t>(t)][static_cast<size_t>(i)];
                // One rounding of a unit-level result: half an ulp of 1 either way.
                ASSERT_NEAR(buf[static_cast<size_t>(i)], e, 1.2e-7f) << "shifter " << t << " sample " << i;
                ASSERT_NEAR(manyOut[static_cast<size_t>(t)][static_cast<size_t>(i)], e, 1.2e-7f)
                    << "lock-step shifter " << t << " sample " << i;
            }
        }
    }
}

namespace
{
// The block path's general steps for one call of at most one chunk (256
// samples): increments, the running phase, the block sine and cosine of
// every angle, the carrier. The reference for the shortcut taken while the
// shift is 0.
struct ReferenceBlockShift
{
    // Filters the whole block with the block form of the pair. It records each sample's angle
    // before adding that sample's increment, wraps as ReferenceShift does, and gets all sines and
    // cosines from one blockSinCos call.
    HilbertAllpassPair pair;
    float sampleRate;
    double phase = 0.0;

    void process(int n, const float* in, const float* shiftHz, float* out)
    {
        const auto count = static_cast<size_t>(n);
        std::vector<float> out1(count), out2(count);
        pair.process(n, in, out1.data(), out2.data());
        std::vector<double> angle(count), s(count), c(count);
        for (size_t i = 0; i < count; ++i)
        {
            angle[i] = phase;
            phase += static_cast<double>(shiftHz[i]) / static_cast<double>(sampleRate) * 6.283185307179586;
            if (phase >= 6.283185307179586)
                phase -= 6.283185307179586;
        }
        // Angles are those of samples 0..n−1; the phase member already holds the angle for the
        // next call.
        blockSinCos(n, angle.data(), s.data(), c.data());
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<float>(static_cast<double>(out2[i]) * c[i] - static_cast<double>(out1[i]) * s[i]);
    }
};

// Compares bit patterns, so +0 and −0 count as different, which == would not distinguish.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

TEST(FrequencyShift, StillCarrierGivesTheBlockPathsResultsBitForBit)
{
    // The shift leaves 0 and comes back (once as -0), so the carrier stands
    // still at 0 and later at whatever phase the shift left it; a phase of
    // -0 or of 2 pi and more, which adding 0 would change, takes the general
    // steps.
    struct Case
    {
        const char* name;
        double startPhase;
    };
    const Case cases[] = {{"from 0", 0.0},
                          {"from 2.5", 2.5},
                          {"far negative", -3.0e5},
                          {"from -0", -0.0},
                          {"from 2 pi", 6.283185307179586},
                          {"beyond 2 pi", 9.0}};
    // Calls of at most 256 samples, fitting the reference's one-chunk limit, totalling 1467; the
    // shift changes at 300, 700, 900 and 1000 fall inside calls (300 inside the 255-sample call
    // covering 297..551).
    const int lengths[] = {256, 37, 1, 3, 255, 128, 256, 2, 256, 200, 64, 9};
    int total = 0;
    for (int n : lengths)
        total += n;
    const auto shiftAt = [](int i) {
        // 0 up to 300, 35 Hz to 700, −0 to 900, −20 Hz to 1000, then 0 again.
        return i < 300 ? 0.0f : i < 700 ? 35.0f : i < 900 ? -0.0f : i < 1000 ? -20.0f : 0.0f;
    };
    constexpr int count = 3;
    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> in, shift;
        for (int t = 0; t < count; ++t)
        {
            in.push_back(sine(static_cast<size_t>(total), 300.0 + 700.0 * t, 48000.0));
            shift.emplace_back(static_cast<size_t>(total));
            for (int i = 0; i < total; ++i)
                shift.back()[static_cast<size_t>(i)] = shiftAt(i);
        }
        // Each shifter gets a copy of one reference with a fresh pair and the case's start phase.
        std::vector<ReferenceBlockShift> reference(count,
                                                   ReferenceBlockShift{HilbertAllpassPair(), 48000.0f, c.startPhase});
        std::vector<FrequencyShift> single(count, FrequencyShift(48000.0f));
        std::vector<FrequencyShift> many(count, FrequencyShift(48000.0f));
        for (int t = 0; t < count; ++t)
            single[static_cast<size_t>(t)].phase = many[static_cast<size_t>(t)].phase = c.startPhase;

        int at = 0;
        for (int n : lengths)
        {
            std::vector<std::vector<float>> expected(count, std::vector<float>(static_cast<size_t>(n)));
            std::vector<std::vector<float>> manyOut = expected;
            std::vector<FrequencyShift*> shifters;
            std::vector<const float*> inputs, shifts;
            std::vector<float*> outputs;
            for (int t = 0; t < count; ++t)
            {
                const auto u = static_cast<size_t>(t);
                // Each reference produces its expected block before the shifters run on the same
                // slice.
                reference[u].process(n, in[u].data() + at, shift[u].data() + at, expected[u].data());
                shifters.push_back(&many[u]);
                inputs.push_back(in[u].data() + at);
                shifts.push_back(shift[u].data() + at);
                outputs.push_back(manyOut[u].data());
            }
            FrequencyShift::processMany(count, shifters.data(), n, inputs.data(), shifts.data(), outputs.data());
            for (int t = 0; t < count; ++t)
            {
                const auto u = static_cast<size_t>(t);
                std::vector<float> out(static_cast<size_t>(n));
                single[u].process(n, in[u].data() + at, shift[u].data() + at, out.data());
                for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                {
                    ASSERT_TRUE(sameBits(out[i], expected[u][i]))
                        << c.name << ", shifter " << t << ", sample " << at + static_cast<int>(i);
                    ASSERT_TRUE(sameBits(manyOut[u][i], expected[u][i]))
                        << c.name << ", lock-step shifter " << t << ", sample " << at + static_cast<int>(i);
                }
                ASSERT_EQ(single[u].phase, reference[u].phase) << c.name << " after sample " << at + n;
                // Equality cannot tell −0 from +0, so the sign bit is compared as well; in
                // round-to-nearest, −0.0 + 0.0 gives +0.0.
                ASSERT_EQ(std::signbit(single[u].phase), std::signbit(reference[u].phase)) << c.name;
                ASSERT_EQ(many[u].phase, reference[u].phase) << c.name << " after sample " << at + n;
                // The shifter's increment must be the one from the last shift of this call.
                ASSERT_EQ(single[u].increment,
                          static_cast<double>(shift[u][static_cast<size_t>(at + n - 1)]) / 48000.0 * 6.283185307179586);
            }
            at += n;
        }
    }
}
