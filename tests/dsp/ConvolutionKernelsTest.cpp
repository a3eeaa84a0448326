// The partitioned convolution's inner kernels, bit for bit. Every path does
// the same per-sample arithmetic in the same order, so each is compared with
// a plain loop doing that arithmetic: the baseline path multiplies and adds,
// the AVX2 and AVX-512 paths fuse them (one rounding).
// Equal bits on AVX2 and AVX-512 keep the sound the same on every machine.
#include "dsp/FAST/ConvolutionKernels.h"
#include "dsp/FAST/AlignedBuffer.h"
#include "tests/dsp/SimdLevelTest.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using FAST::detail::kHeadTaps;
using FAST::detail::SimdLevel;

bool fusedPath([[maybe_unused]] SimdLevel level)
{
#if defined(__x86_64__) || defined(__i386__)
    return level != SimdLevel::Baseline;
#else
    return false;
#endif
}

// b * c + a, rounded once. The processor's own scalar FMA: MinGW's std::fma
// does not round once.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("fma"))) float fused(float b, float c, float a)
{
    return _mm_cvtss_f32(_mm_fmadd_ss(_mm_set_ss(b), _mm_set_ss(c), _mm_set_ss(a)));
}
#else
float fused(float b, float c, float a)
{
    return std::fma(b, c, a);
}
#endif

// a + b * c, rounded once or twice.
float multiplyAdd(bool fuse, float a, float b, float c)
{
    return fuse ? fused(b, c, a) : a + b * c;
}

void fillRandom(std::mt19937& rng, float* v, int n)
{
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        v[i] = d(rng);
}

// Bits, so that a NaN or a signed zero cannot hide a difference.
std::uint32_t bits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

class ConvolutionKernels : public SimdLevelTest
{
};

INSTANTIATE_TEST_SUITE_P(Paths, ConvolutionKernels, kEverySimdLevel, simdLevelTestName);

} // namespace

// Every run of outputs a frame can ask for, from each start: the values match
// the plain loop exactly, and nothing is written before the run or more than
// seven values after it.
TEST_P(ConvolutionKernels, HeadMatchesThePlainSumsForEveryRun)
{
    const auto head = FAST::detail::convolutionKernels().head;
    const bool fuse = fusedPath(GetParam());
    std::mt19937 rng(7);
    FAST::AlignedBuffer<float> h(kHeadTaps), win(2 * kHeadTaps + 16);
    fillRandom(rng, h.data(), kHeadTaps);
    fillRandom(rng, win.data(), 2 * kHeadTaps + 16);

    constexpr float kUntouched = 1234.5f;
    FAST::AlignedBuffer<float> out(kHeadTaps + 8);
    for (int pos = 0; pos < kHeadTaps; ++pos)
        for (int len = 1; pos + len <= kHeadTaps; ++len)
        {
            std::fill(out.begin(), out.end(), kUntouched);
            head(h.data(), win.data(), pos, len, out.data());
            int failures = 0;
            for (int m = 0; m < kHeadTaps + 8 && failures < 3; ++m)
            {
                if (m >= pos && m < pos + len)
                {
                    const float* w = win.data() + kHeadTaps + m;
                    float s[4] = {};
                    for (int k = 0; k < kHeadTaps; ++k)
                        s[k % 4] = multiplyAdd(fuse, s[k % 4], h[k], w[-k]);
                    const float want = (s[0] + s[1]) + (s[2] + s[3]);
                    if (bits(out[m]) != bits(want))
                    {
                        ADD_FAILURE() << "pos " << pos << " len " << len << " m " << m << ": " << out[m] << " want "
                                      << want;
                        ++failures;
                    }
                }
                else if ((m < pos || m >= pos + len + 8) && out[m] != kUntouched)
                {
                    ADD_FAILURE() << "pos " << pos << " len " << len << ": wrote headOut[" << m << "]";
                    ++failures;
                }
            }
            if (failures > 0)
                return;
        }
}

// Spectrum widths of the partitions the filters use (72 bins for 64 taps,
// 1032 for 1024) and the other multiples of 24 around the kernels' block
// sizes; partition counts from none to a full ring; every start in the ring.
TEST_P(ConvolutionKernels, MacMatchesThePlainSumsForEveryShape)
{
    const auto mac = FAST::detail::convolutionKernels().mac;
    const bool fuse = fusedPath(GetParam());
    std::mt19937 rng(11);
    struct Shape
    {
        int bins, slots, active;
    };
    const Shape shapes[] = {{72, 15, 15}, {72, 16, 1}, {72, 15, 0}, {24, 3, 3},   {48, 4, 2},
                            {96, 5, 5},   {120, 2, 2}, {144, 7, 6}, {1032, 2, 1}, {1032, 3, 2}};
    for (const auto& s : shapes)
    {
        const int n = s.slots * s.bins;
        FAST::AlignedBuffer<float> kre(n), kim(n), xre(n), xim(n);
        fillRandom(rng, kre.data(), n);
        fillRandom(rng, kim.data(), n);
        fillRandom(rng, xre.data(), n);
        fillRandom(rng, xim.data(), n);
        FAST::AlignedBuffer<float> accRe(s.bins), accIm(s.bins);
        for (int first = 0; first < s.slots; ++first)
        {
            std::fill(accRe.begin(), accRe.end(), 99.0f); // the kernel starts its sums from zero
            std::fill(accIm.begin(), accIm.end(), 99.0f);
            mac(s.active, first, s.slots, s.bins, kre.data(), kim.data(), xre.data(), xim.data(), accRe.data(),
                accIm.data());
            int failures = 0;
            for (int b = 0; b < s.bins && failures < 3; ++b)
            {
                float re = 0.0f, im = 0.0f;
                for (int p = 0, slot = first; p < s.active; ++p, slot = slot == 0 ? s.slots - 1 : slot - 1)
                {
                    const float kr = kre[p * s.bins + b], ki = kim[p * s.bins + b];
                    const float xr = xre[slot * s.bins + b], xi = xim[slot * s.bins + b];
                    if (fuse)
                    {
                        re = fused(-xi, ki, fused(xr, kr, re));
                        im = fused(xi, kr, fused(xr, ki, im));
                    }
                    else
                    {
                        re += xr * kr - xi * ki;
                        im += xr * ki + xi * kr;
                    }
                }
                if (bits(accRe[b]) != bits(re) || bits(accIm[b]) != bits(im))
                {
                    ADD_FAILURE() << s.bins << " bins, " << s.active << " of " << s.slots << " from " << first
                                  << ", bin " << b << ": " << accRe[b] << "," << accIm[b] << " want " << re << ","
                                  << im;
                    ++failures;
                }
            }
            if (failures > 0)
                return;
        }
    }
}
