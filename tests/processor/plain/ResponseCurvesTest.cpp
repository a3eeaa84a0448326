/*
 * Checks the fixed curve tables and the crossover list: their sizes, end frequencies and strictly
 * rising order, and the eight leading points the low-quality tape curve shares with the noise
 * curve. It then designs FIR kernels from all three curves and measures their magnitude at chosen
 * frequencies, to confirm that each curve's shape survives the design.
 */
#include "processor/ResponseCurves.h"

#include "dsp/FirDesign.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ResponseCurves, SizesOrderAndSharedStart)
{
    EXPECT_EQ(kCrossoverFrequencies, (std::vector<float>{400.0f, 2000.0f}));
    // Each row pairs a curve with its expected point count and its first and last frequency, so
    // one loop checks all three tables.
    const struct
    {
        const std::vector<CurvePoint>* curve;
        size_t points;
        float firstHz, lastHz;
    } curves[] = {
        {&kNoiseCurve, 72, 10.0f, 21500.0f},
        {&kTapeQualityLowCurve, 192, 10.0f, 22000.0f},
        {&kTapeQualityHighCurve, 29, 5.0f, 22000.0f},
    };
    for (const auto& c : curves)
    {
        // ASSERT rather than EXPECT: a wrong size ends the test before front(), back() or the
        // indexing below can run on a table of the wrong length.
        ASSERT_EQ(c.curve->size(), c.points);
        EXPECT_EQ(c.curve->front().hz, c.firstHz);
        EXPECT_EQ(c.curve->back().hz, c.lastHz);
        // The order must be strictly rising, so two equal neighbouring frequencies fail as well.
        for (size_t i = 1; i < c.curve->size(); ++i)
            EXPECT_LT((*c.curve)[i - 1].hz, (*c.curve)[i].hz) << c.points << "-point curve, point " << i;
    }
    // The first eight points match in both frequency and gain, and point 8 is the first one whose
    // gain departs from the noise curve.
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(kTapeQualityLowCurve[i].hz, kNoiseCurve[i].hz);
        EXPECT_EQ(kTapeQualityLowCurve[i].db, kNoiseCurve[i].db);
    }
    EXPECT_NE(kTapeQualityLowCurve[8].db, kNoiseCurve[8].db);
}

namespace
{
// Magnitude of a kernel's response at frequency hz.
double responseAt(const std::vector<float>& kernel, double hz, double rate)
{
    // Evaluates the kernel's transfer function directly as the sum of k[i]·e^(-jwi), with w =
    // 2π·hz/rate per tap; for example, 12000 Hz at 48000 Hz gives w = π/2.
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < kernel.size(); ++i)
    {
        const double w = 2.0 * M_PI * hz / rate * static_cast<double>(i);
        re += kernel[i] * std::cos(w);
        im -= kernel[i] * std::sin(w);
    }
    return std::hypot(re, im);
}
} // namespace

// The designed shapes: the noise colour peaks near 100 Hz, and both tape
// curves tilt the top end down, the low-quality end far more.
TEST(ResponseCurves, DesignedKernelsHaveTheCurvesShape)
{
    const double rate = 48000.0;
    const auto noiseKernel = designFirFromCurve(48000, kNoiseCurve, 0.0f, 10.0f);
    const auto low = designFirFromCurve(48000, kTapeQualityLowCurve, 6.0f, 10.0f);
    const auto high = designFirFromCurve(48000, kTapeQualityHighCurve, 2.0f, 10.0f);
    // The magnitude in dB, where unity gain is 0 dB.
    auto db = [&](const std::vector<float>& k, double hz) { return 20.0 * std::log10(responseAt(k, hz, rate)); };

    // The noise kernel must be more than 15 dB louder at 100 Hz than at 10 kHz, and no more than
    // 0.5 dB above unity at 100 Hz.
    EXPECT_GT(db(noiseKernel, 100.0) - db(noiseKernel, 10000.0), 15.0);
    EXPECT_LT(db(noiseKernel, 100.0), 0.5);
    // The high-quality curve puts 10 kHz between 7 and 12 dB below 1 kHz, while the low-quality
    // curve must fall more than 12 dB.
    EXPECT_NEAR(db(high, 10000.0) - db(high, 1000.0), -9.5, 2.5);
    EXPECT_LT(db(low, 10000.0) - db(low, 1000.0), -12.0);
    EXPECT_GT(db(low, 200.0), db(low, 2000.0));
}
