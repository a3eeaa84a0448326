// AVX2 + FMA polar kernels on SLEEF's 8-wide functions.
//
// This one translation unit is compiled with -mavx2 -mfma (dsp/CMakeLists.txt)
// so that SLEEF's AVX2 declarations are visible; its functions are called only
// after the run-time CPU check (CpuDispatch). It deliberately includes no C++
// library header, so it emits no inline library function that the linker
// could share with baseline code.

#include "dsp/FAST/PolarKernels.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include <immintrin.h>
#include <sleef.h>

namespace FAST::detail
{
namespace
{

// 8 interleaved complex values (16 floats) to 8 real and 8 imaginary parts.
inline void deinterleave8(const float* c, __m256& re, __m256& im)
{
    const __m256 a = _mm256_loadu_ps(c);     // r0 i0 r1 i1 | r2 i2 r3 i3
    const __m256 b = _mm256_loadu_ps(c + 8); // r4 i4 r5 i5 | r6 i6 r7 i7
    const __m256 r = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)); // r0 r1 r4 r5 | r2 r3 r6 r7
    const __m256 i = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    re = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(r), _MM_SHUFFLE(3, 1, 2, 0)));
    im = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(i), _MM_SHUFFLE(3, 1, 2, 0)));
}

inline void interleave8(__m256 re, __m256 im, float* c)
{
    const __m256 lo = _mm256_unpacklo_ps(re, im); // r0 i0 r1 i1 | r4 i4 r5 i5
    const __m256 hi = _mm256_unpackhi_ps(re, im); // r2 i2 r3 i3 | r6 i6 r7 i7
    _mm256_storeu_ps(c, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(c + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
}

// sqrt(re^2 + im^2) when every lane's larger component lies in [2^-60, 2^60]
// or is 0 (no overflow, no harmful underflow: about 1.5 ulp), else SLEEF's
// hypot (3.5 ulp), which handles every range.
inline __m256 magnitude8(__m256 re, __m256 im)
{
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 larger = _mm256_max_ps(_mm256_and_ps(re, absMask), _mm256_and_ps(im, absMask));
    const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(larger, _mm256_set1_ps(0x1p60f), _CMP_LE_OQ),
                                         _mm256_cmp_ps(larger, _mm256_set1_ps(0x1p-60f), _CMP_GE_OQ));
    const __m256 ok = _mm256_or_ps(inRange, _mm256_cmp_ps(larger, _mm256_setzero_ps(), _CMP_EQ_OQ));
    if (_mm256_movemask_ps(ok) == 0xff)
        return _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(re, re), _mm256_mul_ps(im, im)));
    return Sleef_hypotf8_u35avx2(re, im);
}

inline void cartToPolar8(const float* c, float* mag, float* ph)
{
    __m256 re, im;
    deinterleave8(c, re, im);
    _mm256_storeu_ps(mag, magnitude8(re, im));
    _mm256_storeu_ps(ph, Sleef_atan2f8_u35avx2(im, re));
}

inline void polarToCart8(const float* mag, const float* ph, float* c)
{
    const __m256 m = _mm256_loadu_ps(mag);
    const Sleef___m256_2 sc = Sleef_sincosf8_u35avx2(_mm256_loadu_ps(ph)); // x = sin, y = cos
    interleave8(_mm256_mul_ps(m, sc.y), _mm256_mul_ps(m, sc.x), c);
}

} // namespace

void cartToPolarAvx2(int n, const float* c, float* mag, float* ph)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        cartToPolar8(c + 2 * i, mag + i, ph + i);
    if (i < n)
    {
        // The last few values go through the same vector code via a padded copy.
        alignas(32) float cp[16] = {}, mp[8], pp[8];
        for (int k = 0; k < n - i; ++k)
        {
            cp[2 * k] = c[2 * (i + k)];
            cp[2 * k + 1] = c[2 * (i + k) + 1];
        }
        cartToPolar8(cp, mp, pp);
        for (int k = 0; k < n - i; ++k)
        {
            mag[i + k] = mp[k];
            ph[i + k] = pp[k];
        }
    }
}

void polarToCartAvx2(int n, const float* mag, const float* ph, float* c)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        polarToCart8(mag + i, ph + i, c + 2 * i);
    if (i < n)
    {
        alignas(32) float mp[8] = {}, pp[8] = {}, cp[16];
        for (int k = 0; k < n - i; ++k)
        {
            mp[k] = mag[i + k];
            pp[k] = ph[i + k];
        }
        polarToCart8(mp, pp, cp);
        for (int k = 0; k < 2 * (n - i); ++k)
            c[2 * i + k] = cp[k];
    }
}

bool havePolarKernelsAvx2()
{
    return true;
}

} // namespace FAST::detail

#else

namespace FAST::detail
{
void cartToPolarAvx2(int, const float*, float*, float*) {}
void polarToCartAvx2(int, const float*, const float*, float*) {}
bool havePolarKernelsAvx2()
{
    return false;
}
} // namespace FAST::detail

#endif
