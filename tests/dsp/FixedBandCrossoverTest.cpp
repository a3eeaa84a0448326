/*
 * Checks FixedBandCrossover's band layout, its per-band magnitude curves and FIR kernels, and its
 * streamed band outputs. Each band's curve or kernel comes from calling designMagnitude or
 * designKernel, which fills the shared magnitude or kernel member. The helpers copy that member
 * out once per band. Across the bands, the curves must sum to 1 at every bin and the kernels must
 * sum to a unit impulse at tap 511. The processed band outputs must therefore add back to the
 * input, delayed by the reported latency.
 */
#include "dsp/FixedBandCrossover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// Two crossovers, so three bands (low, mid, high).
const std::vector<float> kProcessorFrequencies{400.0f, 2000.0f};

// designMagnitude(j) overwrites x.magnitude each time, so each band's curve is copied out before
// the next call; index 0 is the lowest band.
std::vector<std::vector<float>> allMagnitudes(FixedBandCrossover& x)
{
    std::vector<std::vector<float>> m;
    for (int j = 0; j < x.getNumBands(); ++j)
    {
        x.designMagnitude(j);
        m.push_back(x.magnitude);
    }
    return m;
}

// Same pattern as allMagnitudes: designKernel(j) refills x.kernel, so it is copied per band before
// the next design.
std::vector<std::vector<float>> allKernels(FixedBandCrossover& x)
{
    std::vector<std::vector<float>> k;
    for (int j = 0; j < x.getNumBands(); ++j)
    {
        x.designKernel(j);
        k.push_back(x.kernel);
    }
    return k;
}

} // namespace

TEST(FixedBandCrossover, BandsAndLatency)
{
    struct Case
    {
        std::vector<float> hz;
        int sampleRate;
        int firLength;
        int bands;
        int latency;
    };
    // Bands are frequencies plus one; latency is firLength/2 - 1 (1024 gives 511, 2048 gives
    // 1023), whatever the sample rate, with block size 512 throughout.
    const Case cases[] = {
        {{400.0f, 2000.0f}, 48000, 1024, 3, 511},          {{400.0f, 2000.0f}, 44100, 1024, 3, 511},
        {{400.0f, 2000.0f}, 96000, 1024, 3, 511},          {{1000.0f}, 48000, 1024, 2, 511},
        {{100.0f, 1000.0f, 5000.0f}, 48000, 1024, 4, 511}, {{400.0f, 2000.0f}, 48000, 2048, 3, 1023},
    };
    for (const auto& c : cases)
    {
        FixedBandCrossover x(c.hz, 512, c.sampleRate, c.firLength);
        EXPECT_EQ(x.getNumBands(), c.bands);
        EXPECT_EQ(x.getLatency(), c.latency);
        EXPECT_EQ(x.filters.getNumFilters(), c.bands);
        EXPECT_EQ(x.filters.getLatency(0), c.latency);
        // One magnitude per bin from DC to Nyquist: 1024 / 2 + 1 = 513.
        EXPECT_EQ(x.magnitude.size(), static_cast<std::size_t>(c.firLength / 2 + 1));
        EXPECT_EQ(x.kernel.size(), static_cast<std::size_t>(c.firLength));
    }
}

TEST(FixedBandCrossover, TransitionHalfWidths)
{
    for (int rate : {44100, 48000})
    {
        // The same half-widths are expected at 44.1 and 48 kHz, so they are asserted not to depend
        // on the rate.
        FixedBandCrossover x(kProcessorFrequencies, 512, rate, 1024);
        ASSERT_EQ(x.halfWidth.size(), 2u);
        EXPECT_NEAR(x.halfWidth[0], 0.0693f, 5e-5f) << rate;
        EXPECT_NEAR(x.halfWidth[1], 0.0805f, 5e-5f) << rate;
        // 373..429 Hz and 1845..2168 Hz
        EXPECT_NEAR(std::exp(x.logCrossover[0] - x.halfWidth[0]), 373.2f, 0.5f);
        // Edges are exp(logCrossover ± halfWidth): 400 * e^0.0693 ≈ 428.7 Hz, 2000 * e^-0.0805 ≈
        // 1845.3 Hz.
        EXPECT_NEAR(std::exp(x.logCrossover[0] + x.halfWidth[0]), 428.7f, 0.5f);
        EXPECT_NEAR(std::exp(x.logCrossover[1] - x.halfWidth[1]), 1845.3f, 0.5f);
        EXPECT_NEAR(std::exp(x.logCrossover[1] + x.halfWidth[1]), 2167.7f, 0.5f);
    }
}

TEST(FixedBandCrossover, BinsAt48k)
{
    // At 48 kHz with 1024 taps each bin is 46.875 Hz wide.
    FixedBandCrossover x(kProcessorFrequencies, 512, 48000, 1024);
    const auto m = allMagnitudes(x);
    struct Case
    {
        int bin;
        float low, mid, high;
    };
    // Bin 7 (328.1 Hz) lies below the 373.2 Hz edge, so low only; bins 10 (468.75 Hz) and 38
    // (1781.25 Hz) lie between the transitions, so mid only; bin 512 is Nyquist, 24 kHz, so high
    // only.
    const Case cases[] = {{0, 1, 0, 0},  {1, 1, 0, 0},  {7, 1, 0, 0},  {21, 0, 1, 0},
                          {38, 0, 1, 0}, {10, 0, 1, 0}, {512, 0, 0, 1}};
    for (const auto& c : cases)
    {
        const auto b = static_cast<std::size_t>(c.bin);
        EXPECT_EQ(m[0][b], c.low) << "bin " << c.bin;
        EXPECT_EQ(m[1][b], c.mid) << "bin " << c.bin;
        EXPECT_EQ(m[2][b], c.high) << "bin " << c.bin;
    }
    // Every bin above 2168 Hz is 1 in the high band only, up to Nyquist.
    for (int i = 0; i <= 512; ++i)
    {
        // Bins at or below 2168 Hz are skipped; the first one checked is bin 47 (2203.1 Hz), since
        // bin 46 is 2156.25 Hz.
        if (i * 48000.0 / 1024.0 <= 2168.0)
            continue;
        const auto b = static_cast<std::size_t>(i);
        EXPECT_EQ(m[0][b], 0.0f) << i;
        EXPECT_EQ(m[1][b], 0.0f) << i;
        EXPECT_EQ(m[2][b], 1.0f) << i;
    }
    // Inside the 400 Hz transition (bins 8 and 9 at 375 and 421.875 Hz) the
    // low band falls while the mid band rises.
    EXPECT_GT(m[0][8], m[0][9]);
    EXPECT_LT(m[1][8], m[1][9]);
    // Bin 8 must hold a partial value, so the transition is a slope rather than a step between
    // bins.
    EXPECT_GT(m[0][8], 0.0f);
    EXPECT_LT(m[0][8], 1.0f);
}

namespace
{
// The processor's set-up at two rates, one frequency, and three frequencies at 96 kHz.
struct CrossoverSetup
{
    std::vector<float> hz;
    int sampleRate;
};
// Shared by the magnitude and kernel tests below.
const CrossoverSetup kCrossoverSetups[] = {
    {{400.0f, 2000.0f}, 48000}, {{400.0f, 2000.0f}, 44100}, {{1000.0f}, 48000}, {{100.0f, 1000.0f, 5000.0f}, 96000}};
} // namespace

TEST(FixedBandCrossover, MagnitudesSumToOneAtEveryBin)
{
    for (const auto& c : kCrossoverSetups)
    {
        FixedBandCrossover x(c.hz, 512, c.sampleRate, 1024);
        const auto m = allMagnitudes(x);
        // Per bin: every band in [0, 1], the sum within about one float ulp of 1, and at most two
        // bands non-zero, so neighbouring transitions do not overlap in these setups.
        for (std::size_t i = 0; i < m[0].size(); ++i)
        {
            float sum = 0.0f;
            int nonZero = 0;
            for (const auto& band : m)
            {
                sum += band[i];
                nonZero += band[i] != 0.0f ? 1 : 0;
                EXPECT_GE(band[i], 0.0f);
                EXPECT_LE(band[i], 1.0f);
            }
            EXPECT_NEAR(sum, 1.0f, 1.2e-7f) << "bin " << i;
            EXPECT_LE(nonZero, 2) << "bin " << i;
        }
    }
}

TEST(FixedBandCrossover, OneFrequencyGivesTwoBands)
{
    // A block size of 256 here; the band curves are checked without processing.
    FixedBandCrossover x({1000.0f}, 256, 48000, 1024);
    const auto m = allMagnitudes(x);
    ASSERT_EQ(m.size(), 2u);
    // Low band: no lower transition, flat 1 from DC up to its falling edge.
    for (int i = 0; i * 46.875 < 1000.0 * std::exp(-x.halfWidth[0]) - 1.0; ++i)
    {
        // The loop stops at least 1 Hz below the lower edge of the only transition.
        EXPECT_EQ(m[0][static_cast<std::size_t>(i)], 1.0f) << i;
        EXPECT_EQ(m[1][static_cast<std::size_t>(i)], 0.0f) << i;
    }
    // High band: no upper transition, 1 up to and including the Nyquist bin.
    EXPECT_EQ(m[1][512], 1.0f);
    EXPECT_EQ(m[0][512], 0.0f);
    EXPECT_EQ(m[0][0], 1.0f);
    EXPECT_EQ(m[1][0], 0.0f);
}

TEST(FixedBandCrossover, KernelsAreSymmetricAndSumToAUnitImpulse)
{
    for (const auto& c : kCrossoverSetups)
    {
        FixedBandCrossover x(c.hz, 512, c.sampleRate, 1024);
        const auto k = allKernels(x);
        for (const auto& kernel : k)
        {
            // The last tap is 0 and taps 0..1022 mirror around tap 511, so each kernel is
            // symmetric with its centre at the 511-sample latency.
            EXPECT_EQ(kernel[1023], 0.0f);
            for (int j = 1; j <= 511; ++j)
                EXPECT_EQ(kernel[static_cast<std::size_t>(511 - j)], kernel[static_cast<std::size_t>(511 + j)]);
        }
        // Summed over bands, each tap is 1 at 511 and 0 elsewhere, which is what makes the band
        // outputs add back to a delayed input.
        for (std::size_t t = 0; t < 1024; ++t)
        {
            float sum = 0.0f;
            for (const auto& kernel : k)
                sum += kernel[t];
            EXPECT_NEAR(sum, t == 511 ? 1.0f : 0.0f, 2e-7f) << "tap " << t;
        }
    }
}

TEST(FixedBandCrossover, BandOutputsSumToTheInputDelayedBy511)
{
    struct Case
    {
        std::vector<float> hz;
        int sampleRate;
        unsigned block;
    };
    // Block 37 does not divide 6000: 162 full calls cover 5994 samples and the last call takes 6.
    const Case cases[] = {{{400.0f, 2000.0f}, 48000, 512},
                          {{400.0f, 2000.0f}, 44100, 37},
                          {{1000.0f}, 48000, 128},
                          {{100.0f, 1000.0f, 5000.0f}, 96000, 64}};
    for (const auto& c : cases)
    {
        FixedBandCrossover x(c.hz, static_cast<int>(c.block), c.sampleRate, 1024);
        const std::size_t total = 6000;
        // Fixed seed, so every run sees the same noise.
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        std::vector<float> in(total);
        for (auto& v : in)
            v = dist(rng);
        const auto bands = static_cast<std::size_t>(x.getNumBands());
        std::vector<std::vector<float>> out(bands, std::vector<float>(total));
        for (std::size_t pos = 0; pos < total; pos += c.block)
        {
            const auto n = static_cast<unsigned>(std::min<std::size_t>(c.block, total - pos));
            std::vector<float*> ptrs;
            for (auto& o : out)
                ptrs.push_back(o.data() + pos);
            // Kept so that the check after process can confirm the input buffer is only read.
            const std::vector<float> inputCopy(in.begin() + static_cast<long>(pos),
                                               in.begin() + static_cast<long>(pos + n));
            x.process(n, in.data() + pos, ptrs.data());
            for (unsigned i = 0; i < n; ++i)
                ASSERT_EQ(in[pos + i], inputCopy[i]) << "input written";
        }
        for (std::size_t t = 0; t < total; ++t)
        {
            float sum = 0.0f;
            for (const auto& o : out)
                sum += o[t];
            // The first 511 outputs are compared against silence, later ones against the input 511
            // samples earlier.
            const float want = t >= 511 ? in[t - 511] : 0.0f;
            ASSERT_NEAR(sum, want, 2e-5f) << "t=" << t;
        }
    }
}
