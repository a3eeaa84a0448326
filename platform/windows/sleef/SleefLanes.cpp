// Lane-by-lane definitions of the functions sleef.h declares (Windows build).
//
// This file is compiled for baseline x86-64; only the functions that take or
// return 256- and 512-bit vectors carry target attributes, and they only copy
// their vectors to and from plain arrays, so no AVX instruction reaches code
// the baseline path shares. The header is not included here, because it hides
// the wide declarations from a baseline translation unit.

#include <cmath>
#include <cstring>
#include <immintrin.h>

namespace
{

// Each float lane in double, rounded to float once.
float atanLane(float a)
{
    return static_cast<float>(std::atan(static_cast<double>(a)));
}
double sinLaneD(double a)
{
    return std::sin(a);
}
double cosLaneD(double a)
{
    return std::cos(a);
}

// f over each of the N lanes of the vector at a, into the vector at
// out. Vectors go through memcpy, so nothing here needs their alignment or
// their instruction set.
template <typename T, int N, typename F> void eachLane(const void* a, void* out, F f)
{
    T in[N], res[N];
    std::memcpy(in, a, sizeof in);
    for (int i = 0; i < N; ++i)
        res[i] = f(in[i]);
    std::memcpy(out, res, sizeof res);
}

} // namespace

extern "C"
{

    struct SleefD2Pair
    {
        __m128d x, y;
    };
    struct SleefD4Pair
    {
        __m256d x, y;
    };
    struct SleefD8Pair
    {
        __m512d x, y;
    };

    __m128 Sleef_atanf4_u10sse2(__m128 a)
    {
        __m128 r;
        eachLane<float, 4>(&a, &r, atanLane);
        return r;
    }

    SleefD2Pair Sleef_sincosd2_u10sse2(__m128d a)
    {
        SleefD2Pair r;
        eachLane<double, 2>(&a, &r.x, sinLaneD);
        eachLane<double, 2>(&a, &r.y, cosLaneD);
        return r;
    }

    __m128d Sleef_cosd2_u10sse2(__m128d a)
    {
        __m128d r;
        eachLane<double, 2>(&a, &r, cosLaneD);
        return r;
    }

    __attribute__((target("avx2"))) __m256 Sleef_atanf8_u10avx2(__m256 a)
    {
        __m256 r;
        eachLane<float, 8>(&a, &r, atanLane);
        return r;
    }

    __attribute__((target("avx2"))) SleefD4Pair Sleef_sincosd4_u10avx2(__m256d a)
    {
        SleefD4Pair r;
        eachLane<double, 4>(&a, &r.x, sinLaneD);
        eachLane<double, 4>(&a, &r.y, cosLaneD);
        return r;
    }

    __attribute__((target("avx2"))) __m256d Sleef_cosd4_u10avx2(__m256d a)
    {
        __m256d r;
        eachLane<double, 4>(&a, &r, cosLaneD);
        return r;
    }

    __attribute__((target("avx512f"))) __m512 Sleef_atanf16_u10avx512f(__m512 a)
    {
        __m512 r;
        eachLane<float, 16>(&a, &r, atanLane);
        return r;
    }

    __attribute__((target("avx512f"))) SleefD8Pair Sleef_sincosd8_u10avx512f(__m512d a)
    {
        SleefD8Pair r;
        eachLane<double, 8>(&a, &r.x, sinLaneD);
        eachLane<double, 8>(&a, &r.y, cosLaneD);
        return r;
    }

    __attribute__((target("avx512f"))) __m512d Sleef_cosd8_u10avx512f(__m512d a)
    {
        __m512d r;
        eachLane<double, 8>(&a, &r, cosLaneD);
        return r;
    }

} // extern "C"
