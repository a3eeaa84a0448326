// Lane-by-lane definitions of the functions sleef.h declares (Windows build).
//
// This file is compiled for baseline x86-64; only the functions that take or
// return 256- and 512-bit vectors carry target attributes, and those only move
// data between registers and memory, so no AVX instruction reaches code the
// baseline path shares. The header is not included here, because it hides the
// wide declarations from a baseline translation unit.

#include <cmath>
#include <immintrin.h>

namespace
{

// Plain arrays with unaligned loads and stores: GCC cannot be trusted to align
// locals beyond 16 bytes on Win64.
template <int N> struct FloatLanes { float v[N]; };
template <int N> struct DoubleLanes { double v[N]; };

// Each lane in double, rounded to float once.
float atanLane(float a) { return static_cast<float>(std::atan(static_cast<double>(a))); }
float atan2Lane(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
float hypotLane(float x, float y) { return static_cast<float>(std::hypot(static_cast<double>(x), static_cast<double>(y))); }
float sinLane(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosLane(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

template <int N, typename F> void eachLane(const float* a, float* out, F f)
{
    for (int i = 0; i < N; ++i)
        out[i] = f(a[i]);
}

template <int N, typename F> void eachLane(const float* a, const float* b, float* out, F f)
{
    for (int i = 0; i < N; ++i)
        out[i] = f(a[i], b[i]);
}

template <int N> void sinCosLanes(const double* a, double* s, double* c)
{
    for (int i = 0; i < N; ++i)
    {
        s[i] = std::sin(a[i]);
        c[i] = std::cos(a[i]);
    }
}

template <int N> void cosLanes(const double* a, double* c)
{
    for (int i = 0; i < N; ++i)
        c[i] = std::cos(a[i]);
}

} // namespace

extern "C"
{

struct SleefF4Pair { __m128 x, y; };
struct SleefD2Pair { __m128d x, y; };
struct SleefF8Pair { __m256 x, y; };
struct SleefD4Pair { __m256d x, y; };
struct SleefD8Pair { __m512d x, y; };

__m128 Sleef_atanf4_u10(__m128 a)
{
    FloatLanes<4> in, out;
    _mm_storeu_ps(in.v, a);
    eachLane<4>(in.v, out.v, atanLane);
    return _mm_loadu_ps(out.v);
}

__m128 Sleef_atan2f4_u35sse2(__m128 y, __m128 x)
{
    FloatLanes<4> ys, xs, out;
    _mm_storeu_ps(ys.v, y);
    _mm_storeu_ps(xs.v, x);
    eachLane<4>(ys.v, xs.v, out.v, atan2Lane);
    return _mm_loadu_ps(out.v);
}

__m128 Sleef_hypotf4_u35sse2(__m128 x, __m128 y)
{
    FloatLanes<4> xs, ys, out;
    _mm_storeu_ps(xs.v, x);
    _mm_storeu_ps(ys.v, y);
    eachLane<4>(xs.v, ys.v, out.v, hypotLane);
    return _mm_loadu_ps(out.v);
}

SleefF4Pair Sleef_sincosf4_u35sse2(__m128 a)
{
    FloatLanes<4> in, s, c;
    _mm_storeu_ps(in.v, a);
    eachLane<4>(in.v, s.v, sinLane);
    eachLane<4>(in.v, c.v, cosLane);
    return {_mm_loadu_ps(s.v), _mm_loadu_ps(c.v)};
}

SleefD2Pair Sleef_sincosd2_u10(__m128d a)
{
    DoubleLanes<2> in, s, c;
    _mm_storeu_pd(in.v, a);
    sinCosLanes<2>(in.v, s.v, c.v);
    return {_mm_loadu_pd(s.v), _mm_loadu_pd(c.v)};
}

__m128d Sleef_cosd2_u10(__m128d a)
{
    DoubleLanes<2> in, c;
    _mm_storeu_pd(in.v, a);
    cosLanes<2>(in.v, c.v);
    return _mm_loadu_pd(c.v);
}

__attribute__((target("avx2"))) __m256 Sleef_atanf8_u10avx2(__m256 a)
{
    FloatLanes<8> in, out;
    _mm256_storeu_ps(in.v, a);
    eachLane<8>(in.v, out.v, atanLane);
    return _mm256_loadu_ps(out.v);
}

__attribute__((target("avx2"))) __m256 Sleef_atan2f8_u35avx2(__m256 y, __m256 x)
{
    FloatLanes<8> ys, xs, out;
    _mm256_storeu_ps(ys.v, y);
    _mm256_storeu_ps(xs.v, x);
    eachLane<8>(ys.v, xs.v, out.v, atan2Lane);
    return _mm256_loadu_ps(out.v);
}

__attribute__((target("avx2"))) __m256 Sleef_hypotf8_u35avx2(__m256 x, __m256 y)
{
    FloatLanes<8> xs, ys, out;
    _mm256_storeu_ps(xs.v, x);
    _mm256_storeu_ps(ys.v, y);
    eachLane<8>(xs.v, ys.v, out.v, hypotLane);
    return _mm256_loadu_ps(out.v);
}

__attribute__((target("avx2"))) SleefF8Pair Sleef_sincosf8_u35avx2(__m256 a)
{
    FloatLanes<8> in, s, c;
    _mm256_storeu_ps(in.v, a);
    eachLane<8>(in.v, s.v, sinLane);
    eachLane<8>(in.v, c.v, cosLane);
    return {_mm256_loadu_ps(s.v), _mm256_loadu_ps(c.v)};
}

__attribute__((target("avx2"))) SleefD4Pair Sleef_sincosd4_u10avx2(__m256d a)
{
    DoubleLanes<4> in, s, c;
    _mm256_storeu_pd(in.v, a);
    sinCosLanes<4>(in.v, s.v, c.v);
    return {_mm256_loadu_pd(s.v), _mm256_loadu_pd(c.v)};
}

__attribute__((target("avx2"))) __m256d Sleef_cosd4_u10avx2(__m256d a)
{
    DoubleLanes<4> in, c;
    _mm256_storeu_pd(in.v, a);
    cosLanes<4>(in.v, c.v);
    return _mm256_loadu_pd(c.v);
}

__attribute__((target("avx512f"))) __m512 Sleef_atanf16_u10avx512f(__m512 a)
{
    FloatLanes<16> in, out;
    _mm512_storeu_ps(in.v, a);
    eachLane<16>(in.v, out.v, atanLane);
    return _mm512_loadu_ps(out.v);
}

__attribute__((target("avx512f"))) SleefD8Pair Sleef_sincosd8_u10avx512f(__m512d a)
{
    DoubleLanes<8> in, s, c;
    _mm512_storeu_pd(in.v, a);
    sinCosLanes<8>(in.v, s.v, c.v);
    return {_mm512_loadu_pd(s.v), _mm512_loadu_pd(c.v)};
}

__attribute__((target("avx512f"))) __m512d Sleef_cosd8_u10avx512f(__m512d a)
{
    DoubleLanes<8> in, c;
    _mm512_storeu_pd(in.v, a);
    cosLanes<8>(in.v, c.v);
    return _mm512_loadu_pd(c.v);
}

} // extern "C"
