/*
 * Checks PVOC::Glitch, a spectral masking stage that works in frames. Each frame is windowed,
 * transformed, scaled per bin by mask, or by complementMask when the complement flag is set, then
 * transformed back, windowed again and overlap-added at a hop of N/4. The tests pin the resulting
 * 2N delay and an overlap gain of about 1.4993. They also pin the Nyquist bin's escape from
 * masking, bitwise-exact agreement after skipped stretches, and agreement with ReferenceGlitch,
 * which does the masking in polar form.
 */
#include "dsp/PVOC/Glitch.h"
#include "tests/dsp/TestSignals.h"

#include "dsp/FAST/FASTFFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using PVOC::Glitch;

namespace
{
// Frame size; the delay asserted below is 2 * kN = 4096 samples.
constexpr unsigned kN = 2048;

// The glitch stage written out step by step, with the polar round trip:
// the reference for the class, which scales the complex bins instead.
struct ReferenceGlitch
{
    // Input ring of 4n, output ring of 2n. The window is Hann with an n−1 denominator, so it
    // starts at 0 and ends near 0. The mask covers bins 0..n/2−1 only.
    unsigned n;
    FASTFFT fft;
    PVOC::RingBuffer input;
    PVOC::RingBuffer output;
    std::vector<float> window, frame, spectrum, mask;

    explicit ReferenceGlitch(unsigned size)
        : n(size), fft(static_cast<int>(size)), input(4 * size), output(2 * size), window(size), frame(size + 2),
          spectrum(size + 2), mask(size / 2, 1.0f)
    {
        output.clearOnRead = true;
        const float step = (1.0f / static_cast<float>(n - 1)) * 6.2831855f;
        for (unsigned i = 0; i < n; ++i)
            window[i] = 0.5f - 0.5f * std::cos(static_cast<float>(i) * step);
    }

    void process(unsigned count, float* inout)
    {
        input.write(inout, count);
        // Frames are produced only while a whole frame is buffered and the output holds fewer than
        // count samples, so short calls often produce none.
        while (input.available() >= static_cast<int>(n) && output.available() < static_cast<int>(count))
        {
            // The last argument is the hop n/4, the same one overlapAdd uses.
            input.read(frame.data(), n, n / 4);
            for (unsigned i = 0; i < n; ++i)
                frame[i] *= window[i];
            fft.forward(frame.data(), spectrum.data());
            // The loop stops before bin n/2, so the Nyquist pair at spectrum[n], spectrum[n+1]
            // passes through unscaled.
            for (unsigned k = 0; k < n / 2; ++k)
            {
                const float re = spectrum[2 * k];
                const float im = spectrum[2 * k + 1];
                const float magnitude = std::hypot(re, im) * mask[k];
                const float phase = std::atan2(im, re);
                spectrum[2 * k] = magnitude * std::cos(phase);
                spectrum[2 * k + 1] = magnitude * std::sin(phase);
            }
            fft.inverse(spectrum.data(), frame.data());
            for (unsigned i = 0; i < n; ++i)
                frame[i] *= window[i];
            output.overlapAdd(frame.data(), n, n / 4);
        }
        output.read(inout, count, count);
    }
};

// Sets both masks for every bin below Nyquist; the Nyquist bin has no mask entry.
void setMasks(Glitch& g, float maskValue, float complementValue)
{
    for (unsigned k = 0; k < g.fftSize / 2; ++k)
    {
        g.mask[k] = maskValue;
        g.complementMask[k] = complementValue;
    }
}

// Runs `signal` through in blocks of `block` samples.
template <typename Stage>
std::vector<float> run(Stage& stage, std::vector<float> signal, unsigned block, bool complement = false)
{
    for (size_t start = 0; start < signal.size(); start += block)
    {
        const unsigned count = static_cast<unsigned>(std::min<size_t>(block, signal.size() - start));
        if constexpr (std::is_same<Stage, Glitch>::value)
            stage.process(count, signal.data() + start, complement);
        else
            stage.process(count, signal.data() + start);
    }
    return signal;
}

} // namespace

TEST(Glitch, WindowAndBinFrequencies)
{
    // Hop 2048 / 4 = 512; bin 0 gets −10 in place of log 0, bin k gets log(k·48000/2048), and bin
    // 1024 is log of Nyquist.
    const Glitch g(kN, 48000);
    EXPECT_EQ(g.hop, kN / 4);
    EXPECT_EQ(g.window[0], 0.0f);
    EXPECT_NEAR(g.window[kN - 1], 0.0f, 1e-6f);
    EXPECT_NEAR(g.window[(kN - 1) / 2], 1.0f, 1e-5f);
    EXPECT_EQ(g.binLogFrequency[0], -10.0f);
    EXPECT_FLOAT_EQ(g.binLogFrequency[1], std::log(48000.0f / 2048.0f));
    EXPECT_FLOAT_EQ(g.binLogFrequency[1024], std::log(24000.0f));
}

TEST(Glitch, ImpulseComesOutExactlyTwoFramesLateAndNothingElse)
{
    // Block sizes from one sample to just under a frame.
    for (const unsigned block : {1u, 64u, 512u, 1000u, 2047u})
    {
        Glitch g(kN, 48000);
        setMasks(g, 1.0f, 1.0f);
        std::vector<float> in(12000, 0.0f);
        // Expected back at 3000 + 4096 = 7096, scaled by the overlap gain of about 1.49925.
        in[3000] = 1.0f;
        const auto out = run(g, in, block);
        EXPECT_NEAR(out[7096], 1.49925f, 5e-5f) << "block " << block;
        for (size_t i = 0; i < out.size(); ++i)
        {
            if (i != 7096)
            {
                ASSERT_LT(std::fabs(out[i]), 1e-6f) << "block " << block << " sample " << i;
            }
        }
        // The first 4096 outputs must be exactly 0, not merely small.
        for (size_t i = 0; i < 4096; ++i)
            ASSERT_EQ(out[i], 0.0f) << "block " << block << " sample " << i;
    }
}

TEST(Glitch, ImpulseAtTheFirstSampleIsLost)
{
    Glitch g(kN, 48000);
    setMasks(g, 1.0f, 1.0f);
    std::vector<float> in(10000, 0.0f);
    in[0] = 1.0f;
    // Unlike the impulse at 3000 above, nothing of this one must show anywhere.
    const auto out = run(g, in, 256);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_LT(std::fabs(out[i]), 1e-6f) << i;
}

TEST(Glitch, ConstantInputSettlesAtTheOverlapGain)
{
    Glitch g(kN, 48000);
    setMasks(g, 1.0f, 1.0f);
    // Constant input in blocks of 480, checked from 6144 on, after the delay and one more frame.
    const auto out = run(g, std::vector<float>(16000, 1.0f), 480);
    for (size_t i = 4096 + 2048; i < out.size(); ++i)
    {
        ASSERT_GE(out[i], 1.49923f - 2e-6f) << i;
        ASSERT_LE(out[i], 1.49930f + 2e-6f) << i;
    }
}

TEST(Glitch, ComplementaryMasksAddUpToTheUnitMaskPlusTheNyquistBin)
{
    // The Nyquist bin passes unmasked through both instances, so their sum is
    // the unit-mask output plus one more Nyquist component (the output of a
    // zero mask).
    Glitch keep(kN, 48000);
    Glitch remove(kN, 48000);
    Glitch whole(kN, 48000);
    Glitch nyquist(kN, 48000);
    std::mt19937 engine(7);
    for (unsigned k = 0; k < kN / 2; ++k)
    {
        const float m = static_cast<float>(engine() % 2);
        keep.mask[k] = m;
        keep.complementMask[k] = 1.0f - m;
        remove.mask[k] = m;
        remove.complementMask[k] = 1.0f - m;
    }
    setMasks(whole, 1.0f, 1.0f);
    setMasks(nyquist, 0.0f, 0.0f);
    // Seeded noise from TestSignals.
    const auto in = randomSignal(20000, 8);
    const auto a = run(keep, in, 512, false);
    const auto b = run(remove, in, 512, true);
    const auto all = run(whole, in, 512);
    const auto top = run(nyquist, in, 512);
    double nyquistEnergy = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        // Both instances pass the Nyquist bin, so one extra copy of it (top) is on the right-hand
        // side.
        ASSERT_NEAR(a[i] + b[i], all[i] + top[i], 2e-6f) << i;
        nyquistEnergy += static_cast<double>(top[i]) * top[i];
    }
    EXPECT_GT(nyquistEnergy, 0.1); // the extra component is really there
    // The unit mask gives the delayed input at the overlap gain.
    for (size_t i = 8192; i < in.size(); ++i)
        ASSERT_NEAR(all[i], 1.49927f * in[i - 4096], 1e-4f) << i;
}

TEST(Glitch, ZeroMaskLeavesOnlyTheNyquistComponent)
{
    Glitch g(kN, 48000);
    setMasks(g, 0.0f, 1.0f);
    std::vector<float> in(20000);
    // A sine plus a 0.2 offset plus ±0.5 alternating at Nyquist; only the alternating part should
    // survive a zero mask.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.3f * static_cast<float>(std::sin(0.13 * static_cast<double>(i))) + 0.2f + (i % 2 == 0 ? 0.5f : -0.5f);
    const auto out = run(g, in, 333);
    // Each frame's Nyquist bin carries the window's sum; the overlap adds
    // about twice the window: 0.5 * sum(w) / N * 2, the sign alternating.
    // The sine and the offset (0.3, 0.2) would show far above the tolerance.
    double windowSum = 0.0;
    for (unsigned i = 0; i < kN; ++i)
        windowSum += g.window[i];
    // For this window the sum is N/2 − 0.5 = 1023.5, so the expected level is 0.5 · 1023.5 / 2048
    // · 2 ≈ 0.4998.
    const double expected = 0.5 * windowSum / kN * 2.0;
    for (size_t i = 8192; i < out.size(); ++i)
    {
        // Even samples carry +, odd samples −.
        const double sign = (i % 2 == 0) ? 1.0 : -1.0;
        ASSERT_NEAR(out[i] * sign, expected, 1e-3) << i;
    }
}

TEST(Glitch, MatchesThePolarStepsToSinglePrecision)
{
    const auto in = randomSignal(30000, 9);
    std::mt19937 engine(10);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (const unsigned block : {100u, 512u, 2000u})
    {
        Glitch g(kN, 44100);
        ReferenceGlitch r(kN);
        for (unsigned k = 0; k < kN / 2; ++k)
        {
            // Random levels go in complementMask, and mask is zeroed; with complement set, only
            // the complement mask can produce the match.
            const float m = u(engine);
            g.complementMask[k] = m;
            g.mask[k] = 0.0f;
            r.mask[k] = m;
        }
        const auto expected = run(r, in, block);
        const auto got = run(g, in, block, true);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_NEAR(got[i], expected[i], 2e-6f) << "block " << block << " sample " << i;
    }
}

TEST(Glitch, LongBlocksKeepTheDelayOfTwoFrames)
{
    // Blocks longer than a frame are taken in parts of at most a frame, so
    // the output keeps its 2N delay and its level.
    for (const unsigned block : {2048u, 3000u, 4095u, 4096u, 9000u})
    {
        for (const size_t impulse : {3000u, 9000u, 20000u, 30001u})
        {
            Glitch g(kN, 48000);
            setMasks(g, 1.0f, 1.0f);
            std::vector<float> in(40000, 0.0f);
            in[impulse] = 1.0f;
            const auto out = run(g, in, block);
            for (size_t i = 0; i < out.size(); ++i)
            {
                // The impulse must arrive exactly 4096 samples later at the usual gain, with
                // nothing elsewhere.
                if (i == impulse + 4096)
                    EXPECT_NEAR(out[i], 1.4993f, 1e-4f) << "block " << block << " impulse " << impulse;
                else
                    ASSERT_LT(std::fabs(out[i]), 1e-6f) << "block " << block << " impulse " << impulse << " at " << i;
            }
        }
    }
}

// Skipping a stretch and processing again gives, from then on, exactly the
// output of processing throughout, with the masks changing on the way (each
// owed frame keeps the masks of its own block).
TEST(Glitch, SkippedStretchesAreMadeUpExactly)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned> blocks;                   // call lengths, cycled
        // Whether a call is skipped depends on where it starts, so a skipped call can run past
        // `to`.
        std::vector<std::pair<size_t, size_t>> skipped; // calls starting in [from, to) skip
    };
    const Case cases[] = {
        {"shorter than a hop", {64}, {{10000, 10300}}},
        {"long", {512}, {{8000, 30000}}},
        {"from the first sample", {512}, {{0, 9000}}},
        {"several, odd blocks", {37, 511, 1, 300, 2047}, {{5000, 5600}, {9000, 20000}, {20500, 21000}, {30000, 45000}}},
        {"blocks of a frame and longer", {2048, 3000, 4096}, {{10000, 30000}, {40000, 41000}}},
        {"single samples", {1}, {{6000, 6700}, {7000, 12000}}},
    };
    const auto in = randomSignal(60000, 11);
    for (const auto& c : cases)
    {
        for (const bool complement : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (complement ? ", complement" : ", mask"));
            Glitch throughout(kN, 48000);
            Glitch skipping(kN, 48000);
            std::mt19937 engine(12);
            size_t calls = 0;
            // Both instances receive the same calls; only the skipping one swaps process for skip.
            for (size_t start = 0; start < in.size(); ++calls)
            {
                const auto count =
                    static_cast<unsigned>(std::min<size_t>(c.blocks[calls % c.blocks.size()], in.size() - start));
                // Every third call both instances get a new band, including during skipped
                // stretches, so owed frames must use the masks current at their own call.
                if (calls % 3 == 0)
                {
                    // A band of bins passes, as the processor's masks do.
                    const unsigned lo = engine() % (kN / 2);
                    // hi ranges over [lo, N/2], so the band can be empty when hi equals lo.
                    const unsigned hi = lo + engine() % (kN / 2 - lo + 1);
                    for (unsigned k = 0; k < kN / 2; ++k)
                    {
                        const float m = k >= lo && k < hi ? 1.0f : 0.0f;
                        for (Glitch* g : {&throughout, &skipping})
                        {
                            g->mask[k] = m;
                            g->complementMask[k] = 1.0f - m;
                        }
                    }
                }
                std::vector<float> a(in.begin() + static_cast<long>(start),
                                     in.begin() + static_cast<long>(start + count));
                std::vector<float> b = a;
                throughout.process(count, a.data(), complement);
                bool skip = false;
                for (const auto& [from, to] : c.skipped)
                    skip = skip || (start >= from && start < to);
                if (skip)
                {
                    // The skipped output is neither used nor compared.
                    skipping.skip(count, b.data(), complement);
                }
                else
                {
                    skipping.process(count, b.data(), complement);
                    // Outside skipped calls, outputs must agree bit for bit.
                    for (unsigned i = 0; i < count; ++i)
                        ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(float)), 0)
                            << "sample " << start + i << ": " << a[i] << " against " << b[i];
                }
                start += count;
            }
        }
    }
}
