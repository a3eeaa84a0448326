/*
 * Converts interleaved complex floats (re, im pairs) to separate magnitude and phase arrays and
 * back. A plain std loop serves any platform. On x86-64 an SSE2 path runs SLEEF's 4-wide functions
 * in blocks of four. polarKernels switches to the AVX2 table when the CPU level and
 * havePolarKernelsAvx2 both allow it. The vector paths send a leftover of one to three values
 * through the same block code on a zero-padded copy, so every value gets the vector result.
 */
#include "dsp/FAST/PolarKernels.h"

#include "dsp/FAST/CpuDispatch.h"

#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#include <sleef.h>
#endif

namespace FAST::detail
{

// In PolarKernelsAvx2.cpp (compiled for AVX2; call only after the CPU check).
void cartToPolarAvx2(int n, const float* c, float* mag, float* ph);
void polarToCartAvx2(int n, const float* mag, const float* ph, float* c);
// False when the AVX2 unit was compiled without __AVX2__; its two kernels are then empty stubs.
bool havePolarKernelsAvx2();

namespace
{

void cartToPolarScalar(int n, const float* c, float* mag, float* ph)
{
    for (int i = 0; i < n; ++i)
    {
        const float re = c[2 * i];
        const float im = c[2 * i + 1];
        mag[i] = std::hypot(re, im);
        ph[i] = std::atan2(im, re);
    }
}

void polarToCartScalar(int n, const float* mag, const float* ph, float* c)
{
    for (int i = 0; i < n; ++i)
    {
        c[2 * i] = mag[i] * std::cos(ph[i]);
        c[2 * i + 1] = mag[i] * std::sin(ph[i]);
    }
}

#if defined(__x86_64__)

// SSE2 (the x86-64 baseline) on SLEEF's 4-wide functions.

// sqrt(re^2 + im^2) when every lane's larger component lies in [2^-60, 2^60]
// or is 0 (about 1.5 ulp), else SLEEF's hypot (3.5 ulp, any range).
inline __m128 magnitude4(__m128 re, __m128 im)
{
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 larger = _mm_max_ps(_mm_and_ps(re, absMask), _mm_and_ps(im, absMask));
    // Example: re = 3, im = 4 gives larger = 4, inside the range, so the lane's result is sqrt(9 +
    // 16) = 5.
    const __m128 inRange =
        _mm_and_ps(_mm_cmple_ps(larger, _mm_set1_ps(0x1p60f)), _mm_cmpge_ps(larger, _mm_set1_ps(0x1p-60f)));
    // A zero lane counts as in range, so the tail's zero padding does not force the slower hypot
    // path. A NaN fails every comparison, so one NaN lane sends all four lanes to hypot.
    const __m128 ok = _mm_or_ps(inRange, _mm_cmpeq_ps(larger, _mm_setzero_ps()));
    if (_mm_movemask_ps(ok) == 0xf)
        return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
    return Sleef_hypotf4_u35sse2(re, im);
}

inline void cartToPolar4(const float* c, float* mag, float* ph)
{
    const __m128 a = _mm_loadu_ps(c);     // r0 i0 r1 i1
    const __m128 b = _mm_loadu_ps(c + 4); // r2 i2 r3 i3
    // Even elements of a and b give r0 r1 r2 r3; odd elements give i0 i1 i2 i3.
    const __m128 re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 im = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    _mm_storeu_ps(mag, magnitude4(re, im));
    _mm_storeu_ps(ph, Sleef_atan2f4_u35sse2(im, re));
}

inline void polarToCart4(const float* mag, const float* ph, float* c)
{
    const __m128 m = _mm_loadu_ps(mag);
    const Sleef___m128_2 sc = Sleef_sincosf4_u35sse2(_mm_loadu_ps(ph)); // x = sin, y = cos
    const __m128 re = _mm_mul_ps(m, sc.y);
    const __m128 im = _mm_mul_ps(m, sc.x);
    // unpacklo and unpackhi re-interleave to r0 i0 r1 i1 and r2 i2 r3 i3.
    _mm_storeu_ps(c, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(c + 4, _mm_unpackhi_ps(re, im));
}

void cartToPolarSse2(int n, const float* c, float* mag, float* ph)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        cartToPolar4(c + 2 * i, mag + i, ph + i);
    if (i < n)
    {
        // cp is zeroed, so unused lanes hold 0 + 0i; their results land in mp and pp and are
        // dropped. Example: n = 6 runs one block, then copies 4 floats for the last 2 values.
        float cp[8] = {}, mp[4], pp[4];
        for (int k = 0; k < 2 * (n - i); ++k)
            cp[k] = c[2 * i + k];
        cartToPolar4(cp, mp, pp);
        for (int k = 0; k < n - i; ++k)
        {
            mag[i + k] = mp[k];
            ph[i + k] = pp[k];
        }
    }
}

void polarToCartSse2(int n, const float* mag, const float* ph, float* c)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        polarToCart4(mag + i, ph + i, c + 2 * i);
    if (i < n)
    {
        float mp[4] = {}, pp[4] = {}, cp[8];
        for (int k = 0; k < n - i; ++k)
        {
            mp[k] = mag[i + k];
            pp[k] = ph[i + k];
        }
        polarToCart4(mp, pp, cp);
        for (int k = 0; k < 2 * (n - i); ++k)
            c[2 * i + k] = cp[k];
    }
}

const PolarKernels kSse2{"sse2 (SLEEF)", cartToPolarSse2, polarToCartSse2};
const PolarKernels kAvx2{"avx2 (SLEEF)", cartToPolarAvx2, polarToCartAvx2};

#endif

const PolarKernels kScalar{"scalar (std)", cartToPolarScalar, polarToCartScalar};

} // namespace

const PolarKernels& scalarPolarKernels()
{
    return kScalar;
}

const PolarKernels& polarKernels()
{
#if defined(__x86_64__)
    // Evaluated on every call; the AVX2 table is taken only when the CPU reports AVX2 and the AVX2
    // unit holds real kernels.
    if (activeSimdLevel() >= SimdLevel::Avx2 && havePolarKernelsAvx2())
        return kAvx2;
    return kSse2;
#else
    return kScalar;
#endif
}

} // namespace FAST::detail
