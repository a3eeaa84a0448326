/*
 * Checks a pair of four-section allpass chains, A and B, that take one input and write two
 * outputs. It covers their stored coefficients, the first impulse samples, a quadrature phase with
 * unit gain from 50 Hz to 20 kHz, and whether the per-sample, block and multi-pair paths give
 * identical floats. The measure helper reads one frequency component from a settled stretch of
 * each output, so the phase and gain of the two outputs can be compared.
 */
#include "dsp/HilbertAllpassPair.h"
#include "tests/dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

// Amplitude and phase of the frequency-f component of y over whole cycles.
void measure(const std::vector<float>& y, size_t start, size_t count, double f, double rate, double& amplitude,
             double& phase)
{
    // re and im form a single DFT bin at f; over a whole number of cycles a pure tone at f puts
    // all of its energy into it.
    double re = 0.0;
    double im = 0.0;
    for (size_t i = start; i < start + count; ++i)
    {
        const double w = 2.0 * kPi * f * static_cast<double>(i) / rate;
        re += y[i] * std::cos(w);
        im -= y[i] * std::sin(w);
    }
    // A sine of amplitude A gives a bin magnitude of A times count over 2, so doubling and
    // dividing by count returns A; a unit sine over 48000 samples gives 24000 and so amplitude 1.
    amplitude = 2.0 * std::hypot(re, im) / static_cast<double>(count);
    phase = std::atan2(im, re);
}
} // namespace

TEST(HilbertAllpassPair, StoresTheSquaredCoefficients)
{
    const HilbertAllpassPair p;
    const float a[4] = {0.47940087f, 0.8762185f, 0.9765976f, 0.9974992f};
    const float b[4] = {0.1617585f, 0.73302895f, 0.9453497f, 0.99059916f};
    ASSERT_EQ(p.chainA.size(), 4u);
    ASSERT_EQ(p.chainB.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(p.chainA[k].coefficient, a[k]) << k;
        EXPECT_FLOAT_EQ(p.chainB[k].coefficient, b[k]) << k;
    }
}

TEST(HilbertAllpassPair, ImpulseResponseStartsWithTheCoefficientProducts)
{
    HilbertAllpassPair p;
    float productA = 1.0f;
    float productB = 1.0f;
    for (size_t k = 0; k < 4; ++k)
    {
        productA *= p.chainA[k].coefficient;
        productB *= p.chainB[k].coefficient;
    }
    float out1 = -1.0f;
    float out2 = -1.0f;
    // After one unit impulse, chain B answers at once with the product of its four coefficients,
    // about 0.11103, and chain A answers a sample later with about 0.40920. EXPECT_EQ demands the
    // exact float product, so each chain's arithmetic must round like the in-order loop above.
    p.process(1.0f, &out1, &out2);
    EXPECT_EQ(out1, 0.0f); // chain A is one sample late
    EXPECT_EQ(out2, productB);
    EXPECT_NEAR(out2, 0.11103, 1e-5);
    p.process(0.0f, &out1, &out2);
    EXPECT_EQ(out1, productA);
    EXPECT_NEAR(out1, 0.40920, 1e-5);
}

TEST(HilbertAllpassPair, OutputsAreInQuadratureWithEqualGainAcrossTheBand)
{
    const double rate = 48000.0;
    for (const double f : {50.0, 100.0, 300.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0})
    {
        HilbertAllpassPair p;
        // Half a second at 48 kHz gives the allpass transients time to die out before the
        // measurement starts.
        const size_t settle = 24000;
        const size_t count = 48000; // whole cycles of every listed frequency
        std::vector<float> y1(settle + count);
        std::vector<float> y2(settle + count);
        for (size_t i = 0; i < y1.size(); ++i)
        {
            const float x = static_cast<float>(std::sin(2.0 * kPi * f * static_cast<double>(i) / rate));
            p.process(x, &y1[i], &y2[i]);
        }
        double a1, p1, a2, p2;
        measure(y1, settle, count, f, rate, a1, p1);
        measure(y2, settle, count, f, rate, a2, p2);
        // Folds the phase difference into 0 to 180 degrees so that a lead and a lag of 90 both
        // pass; a difference of -270 becomes 270 by fabs, then 360 - 270 = 90.
        double diff = std::fmod(std::fabs(p1 - p2) * 180.0 / kPi, 360.0);
        if (diff > 180.0)
            diff = 360.0 - diff;
        EXPECT_NEAR(diff, 90.0, 1.0) << f << " Hz";
        EXPECT_NEAR(a1, 1.0, 1e-3) << f << " Hz";
        EXPECT_NEAR(a2, 1.0, 1e-3) << f << " Hz";
    }
}

TEST(HilbertAllpassPair, BlockAndLockStepPathsMatchTheSamplePathBitForBit)
{
    const int n = 1000;
    for (const int count : {1, 2, 3, 5})
    {
        // For each count, a reference set of pairs is run one sample at a time, then a fresh set
        // goes through processMany; counts 1, 2, 3 and 5 vary how many pairs share one call.
        std::vector<HilbertAllpassPair> reference(static_cast<size_t>(count));
        std::vector<HilbertAllpassPair> many(static_cast<size_t>(count));
        std::vector<std::vector<float>> in, e1, e2, o1, o2;
        for (int p = 0; p < count; ++p)
        {
            // Seeds 10 + p give each pair its own input, so any mix-up between pairs changes the
            // result.
            in.push_back(randomSignal(n, 10u + static_cast<unsigned>(p)));
            e1.emplace_back(n);
            e2.emplace_back(n);
            o1.emplace_back(n);
            o2.emplace_back(n);
            for (int i = 0; i < n; ++i)
                reference[static_cast<size_t>(p)].process(in.back()[static_cast<size_t>(i)], &e1.back()[i],
                                                          &e2.back()[i]);
        }
        std::vector<HilbertAllpassPair*> pairs;
        std::vector<const float*> inputs;
        std::vector<float*> out1, out2;
        for (int p = 0; p < count; ++p)
        {
            pairs.push_back(&many[static_cast<size_t>(p)]);
            inputs.push_back(in[static_cast<size_t>(p)].data());
            out1.push_back(o1[static_cast<size_t>(p)].data());
            out2.push_back(o2[static_cast<size_t>(p)].data());
        }
        // Two calls, so the state handed back between calls is covered too.
        HilbertAllpassPair::processMany(count, pairs.data(), 400, inputs.data(), out1.data(), out2.data());
        for (int p = 0; p < count; ++p)
        {
            // Moves every input and output pointer past the 400 samples already done, so the
            // second call carries on each pair where the first call stopped.
            inputs[static_cast<size_t>(p)] += 400;
            out1[static_cast<size_t>(p)] += 400;
            out2[static_cast<size_t>(p)] += 400;
        }
        HilbertAllpassPair::processMany(count, pairs.data(), n - 400, inputs.data(), out1.data(), out2.data());
        for (int p = 0; p < count; ++p)
        {
            // Comparing float vectors with EXPECT_EQ requires the block path to round exactly like
            // the sample path.
            EXPECT_EQ(o1[static_cast<size_t>(p)], e1[static_cast<size_t>(p)]) << count << " pairs, pair " << p;
            EXPECT_EQ(o2[static_cast<size_t>(p)], e2[static_cast<size_t>(p)]) << count << " pairs, pair " << p;
        }

        HilbertAllpassPair single;
        std::vector<float> s1(n), s2(n);
        // The single-pair block overload, fed pair 0's input, must also reproduce that pair's
        // reference output.
        single.process(n, in[0].data(), s1.data(), s2.data());
        EXPECT_EQ(s1, e1[0]);
        EXPECT_EQ(s2, e2[0]);
    }
}
