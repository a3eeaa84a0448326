#include "dsp/FirDesign.h"
#include "dsp/FAST/FASTFFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Curves in the shape of the processor's: start at 5 or 10 Hz.
const std::vector<CurvePoint> kTapeLike{{10.0f, -12.0f},  {60.0f, 0.0f},      {1000.0f, 1.5f},
                                        {8000.0f, -3.0f}, {16000.0f, -20.0f}, {22000.0f, -40.0f}};
const std::vector<CurvePoint> kNoiseLike{
    {5.0f, -30.0f}, {200.0f, -6.0f}, {3000.0f, 0.0f}, {12000.0f, -9.0f}, {22000.0f, -24.0f}};
const std::vector<CurvePoint> kFlat{{10.0f, 0.0f}, {24000.0f, 0.0f}};

// The sampled magnitude the design should produce, recomputed here from the
// Part's description in double precision (normalised so the loudest bin has
// gain 10^(gainDb/20)).
std::vector<double> expectedMagnitude(int sampleRate, const std::vector<CurvePoint>& curve, float gainDb)
{
    std::vector<double> mag(513, 0.0);
    for (int k = 1; k < 513; ++k)
    {
        const double f = k * static_cast<double>(sampleRate) / 1024.0;
        const double r = std::log(f);
        double prevR = 0.0, prevG = 0.0;
        for (const auto& p : curve)
        {
            const double h = std::log(static_cast<double>(p.hz));
            const double m = std::pow(10.0, p.db * 0.05);
            if (r >= prevR && r <= h)
            {
                mag[static_cast<std::size_t>(k)] = (r - prevR) / (h - prevR) * (m - prevG) + prevG;
            }
            prevR = h;
            prevG = m;
        }
    }
    const double peak = *std::max_element(mag.begin(), mag.end());
    for (auto& v : mag)
        v *= std::pow(10.0, gainDb * 0.05) / peak;
    return mag;
}

// The fold drops the impulse-response sample y[N/2]; removing it changes bin k
// of the spectrum by -y[N/2] * (-1)^k. This gives the spectrum the kernel
// should have, with that sample accounted for.
std::vector<double> withoutMiddleSample(std::vector<double> mag)
{
    double y512 = mag[0] + mag[512];
    for (std::size_t k = 1; k < 512; ++k)
        y512 += 2.0 * mag[k] * (k % 2 == 0 ? 1.0 : -1.0);
    y512 /= 1024.0;
    for (std::size_t k = 0; k < 513; ++k)
        mag[k] -= y512 * (k % 2 == 0 ? 1.0 : -1.0);
    return mag;
}

// The response of a kernel designed with beta 0 (no taper): rotating tap 511
// to index 0 restores the zero-phase impulse response (less the dropped
// sample y[512]), whose spectrum is the sampled magnitude.
std::vector<float> zeroPhaseSpectrum(const std::vector<float>& kernel)
{
    std::vector<float> z(1024);
    for (std::size_t i = 0; i < 1024; ++i)
        z[i] = kernel[(511 + i) % 1024];
    std::vector<float> spec(1026);
    FASTFFT fft(1024);
    fft.forward(z.data(), spec.data());
    return spec;
}

} // namespace

TEST(BesselI0, Values)
{
    struct Case
    {
        double x;
        double expected;
        double relTol;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.0},
        {1.0, 1.2660658777520082, 4e-16},
        {-1.0, 1.2660658777520082, 4e-16},
        {10.0, 2815.716628466254, 1e-14},
        {0.5, 1.0634833707413236, 1e-15},
        {5.0, 27.239871823604442, 1e-14},
        {15.0, 339649.37329791, 1e-12},
    };
    for (const auto& c : cases)
    {
        const double v = besselI0(c.x);
        if (c.relTol == 0.0)
            EXPECT_EQ(v, c.expected) << "x=" << c.x;
        else
            EXPECT_NEAR(v, c.expected, c.relTol * c.expected) << "x=" << c.x;
    }
}

TEST(BesselI0, AgreesWithTheStandardLibraryUpTo15)
{
    for (double x = 0.25; x <= 15.0; x += 0.25)
        EXPECT_NEAR(besselI0(x), std::cyl_bessel_i(0.0, x), 1e-14 * std::cyl_bessel_i(0.0, x)) << "x=" << x;
}

TEST(KaiserWindow, OddLengthKeepsTheCentreAndScalesTheEnds)
{
    struct Case
    {
        unsigned n;
        double beta;
    };
    const Case cases[] = {{1023, 10.0}, {1023, 5.0}, {7, 10.0}, {3, 10.0}};
    for (const auto& c : cases)
    {
        std::vector<float> h(c.n + 1, 1.0f); // one extra tap that must stay untouched
        applyKaiserWindow(c.n, h.data(), c.beta);
        EXPECT_EQ(h[c.n / 2], 1.0f) << "n=" << c.n;
        const float ends = static_cast<float>(1.0 / besselI0(c.beta));
        EXPECT_EQ(h[0], ends);
        EXPECT_EQ(h[c.n - 1], ends);
        EXPECT_EQ(h[c.n], 1.0f);
        for (unsigned i = 0; i < c.n; ++i)
            EXPECT_EQ(h[i], h[c.n - 1 - i]) << "n=" << c.n << " i=" << i;
        for (unsigned i = 0; i + 1 < c.n / 2 + 1; ++i)
            EXPECT_LT(h[i], h[i + 1]) << "rising towards the centre, i=" << i;
    }
    // 1 / I0(10), about 3.55e-4
    std::vector<float> h(1023, 1.0f);
    applyKaiserWindow(1023, h.data(), 10.0);
    EXPECT_NEAR(h[0], 3.5515e-4f, 1e-7f);
}

TEST(KaiserWindow, EvenLengthGivesBothMiddleTapsTheirOwnFactor)
{
    std::vector<float> h(8, 1.0f);
    applyKaiserWindow(8, h.data(), 10.0);
    const double c = 3.5;
    for (unsigned i = 0; i < 4; ++i)
    {
        const double t = (i - c) / c;
        const float f = static_cast<float>(besselI0(10.0 * std::sqrt(1.0 - t * t)) / besselI0(10.0));
        EXPECT_EQ(h[i], f) << i;
        EXPECT_EQ(h[7 - i], f) << i;
    }
    EXPECT_LT(h[3], 1.0f);
}

TEST(KaiserWindow, DegenerateLengths)
{
    float h[2] = {2.0f, 3.0f};
    applyKaiserWindow(0, h, 10.0);
    EXPECT_EQ(h[0], 2.0f);
    applyKaiserWindow(1, h, 10.0);
    EXPECT_EQ(h[0], 2.0f);
    EXPECT_EQ(h[1], 3.0f);
}

TEST(DesignFirFromCurve, KernelIsSymmetricWithLastTapZero)
{
    struct Case
    {
        int sampleRate;
        const std::vector<CurvePoint>* curve;
        float gainDb;
    };
    const Case cases[] = {{48000, &kTapeLike, 6.0f},
                          {44100, &kTapeLike, 2.0f},
                          {96000, &kNoiseLike, 0.0f},
                          {48000, &kNoiseLike, 2.0f},
                          {44100, &kFlat, 0.0f}};
    for (const auto& c : cases)
    {
        const auto k = designFirFromCurve(c.sampleRate, *c.curve, c.gainDb, 10.0f);
        ASSERT_EQ(k.size(), 1024u);
        EXPECT_EQ(k[1023], 0.0f);
        for (int j = 1; j <= 511; ++j)
            EXPECT_EQ(k[static_cast<std::size_t>(511 - j)], k[static_cast<std::size_t>(511 + j)]) << "j=" << j;
        for (float v : k)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(DesignFirFromCurve, SampledResponseFollowsTheCurve)
{
    struct Case
    {
        int sampleRate;
        const std::vector<CurvePoint>* curve;
        float gainDb;
    };
    const Case cases[] = {
        {48000, &kTapeLike, 6.0f}, {44100, &kTapeLike, 2.0f}, {96000, &kNoiseLike, 0.0f}, {48000, &kFlat, 0.0f}};
    for (const auto& c : cases)
    {
        // beta 0: the window is 1 everywhere, so the response is the sampled magnitude.
        const auto k = designFirFromCurve(c.sampleRate, *c.curve, c.gainDb, 0.0f);
        const auto spec = zeroPhaseSpectrum(k);
        const auto want = withoutMiddleSample(expectedMagnitude(c.sampleRate, *c.curve, c.gainDb));
        for (std::size_t b = 0; b < 513; ++b)
        {
            EXPECT_NEAR(spec[2 * b], want[b], 2e-4) << c.sampleRate << " Hz, bin " << b;
            EXPECT_NEAR(spec[2 * b + 1], 0.0, 2e-4) << c.sampleRate << " Hz, bin " << b;
        }
    }
}

TEST(DesignFirFromCurve, LoudestBinGetsTheRequestedGain)
{
    struct Case
    {
        float gainDb;
        double gain;
    };
    const Case cases[] = {{6.0f, 1.9952623149688795}, {2.0f, 1.2589254117941673}, {0.0f, 1.0}};
    for (const auto& c : cases)
    {
        const auto k = designFirFromCurve(48000, kTapeLike, c.gainDb, 0.0f);
        const auto spec = zeroPhaseSpectrum(k);
        float peak = 0.0f;
        for (std::size_t b = 0; b < 513; ++b)
            peak = std::max(peak, spec[2 * b]);
        // The dropped middle sample y[512] moves each bin by about 1.3e-3.
        EXPECT_NEAR(peak, c.gain, 3e-3) << c.gainDb << " dB";
    }
}

TEST(DesignFirFromCurve, FirstBinAt48kIsInterpolatedBetweenTheSurroundingPoints)
{
    // 46.875 Hz lies between 10 Hz (-12 dB) and 60 Hz (0 dB).
    const auto k = designFirFromCurve(48000, kTapeLike, 0.0f, 0.0f);
    const auto spec = zeroPhaseSpectrum(k);
    const auto want = withoutMiddleSample(expectedMagnitude(48000, kTapeLike, 0.0f));
    EXPECT_GT(want[1], std::pow(10.0, -12 * 0.05) / 1.2);
    EXPECT_NEAR(spec[2], want[1], 2e-4);
}

TEST(DesignFirFromCurve, BinsEndInsideTheLastSegmentWhenItPassesNyquist)
{
    const std::vector<CurvePoint> curve{{10.0f, 0.0f}, {30000.0f, -20.0f}};
    const auto k = designFirFromCurve(44100, curve, 0.0f, 0.0f);
    const auto spec = zeroPhaseSpectrum(k);
    const auto want = withoutMiddleSample(expectedMagnitude(44100, curve, 0.0f));
    EXPECT_GT(want[512], 0.1);
    EXPECT_NEAR(spec[1024], want[512], 2e-4);
}

TEST(DesignFirFromCurve, CurveReachingNoBinGivesZeros)
{
    // Every point below the first bin (46.875 Hz at 48 kHz): no bin is
    // reached, there is no loudest bin, and the design returns zeros.
    const std::vector<CurvePoint> curve{{5.0f, 0.0f}, {20.0f, -6.0f}};
    const auto k = designFirFromCurve(48000, curve, 6.0f, 10.0f);
    ASSERT_EQ(k.size(), 1024u);
    for (float v : k)
        EXPECT_EQ(v, 0.0f);
}

TEST(DesignFirFromCurve, FirstSegmentRampsFromOneHzAtGainZero)
{
    // Step 2 of the Part: the first point's segment starts at ln 1 Hz = 0 with
    // gain 0. A curve whose points all lie above Nyquist therefore still
    // reaches every bin through that ramp (the Part's edge-case note that such
    // a curve "leaves every bin at 0" does not follow from its algorithm,
    // which is what is implemented).
    const std::vector<CurvePoint> curve{{30000.0f, 0.0f}, {40000.0f, -6.0f}};
    const auto k = designFirFromCurve(48000, curve, 0.0f, 0.0f);
    const auto spec = zeroPhaseSpectrum(k);
    const auto want = withoutMiddleSample(expectedMagnitude(48000, curve, 0.0f));
    for (std::size_t b = 0; b < 513; ++b)
        EXPECT_NEAR(spec[2 * b], want[b], 2e-4) << "bin " << b;
}

TEST(DesignFirFromCurve, DesignLengthIsFixedAndTheCurveIsCopied)
{
    auto curve = kTapeLike;
    const auto a = designFirFromCurve(48000, curve, 6.0f, 10.0f);
    EXPECT_EQ(curve.size(), kTapeLike.size());
    EXPECT_EQ(curve[0].hz, kTapeLike[0].hz);
    const auto b = designFirFromCurve(192000, curve, 6.0f, 10.0f);
    EXPECT_EQ(a.size(), 1024u);
    EXPECT_EQ(b.size(), 1024u);
    const auto again = designFirFromCurve(48000, curve, 6.0f, 10.0f);
    EXPECT_EQ(a, again);
}
