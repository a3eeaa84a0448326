#include "dsp/BlockTrig.h"

#include <sleef.h>

#include <cmath>
#include <immintrin.h>

// sleef.h declares its 256-bit functions only when the whole file is built
// for AVX; this file is built for baseline x86-64 and reaches them through the
// AVX2 functions below, so the two it needs are declared here.
extern "C"
{
    struct SleefPairAvx
    {
        __m256d x;
        __m256d y;
    };
    SleefPairAvx Sleef_sincosd4_u10avx2(__m256d);
    __m256d Sleef_cosd4_u10avx2(__m256d);
}

namespace
{
using Kernel = void (*)(int, const double*, double*, double*);

void sinCosPlain(int n, const double* x, double* s, double* c)
{
    for (int i = 0; i < n; ++i)
    {
        s[i] = std::sin(x[i]);
        c[i] = std::cos(x[i]);
    }
}

void cosPlain(int n, const double* x, double*, double* c)
{
    for (int i = 0; i < n; ++i)
        c[i] = std::cos(x[i]);
}

void sinCosSse2(int n, const double* x, double* s, double* c)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const Sleef___m128d_2 r = Sleef_sincosd2_u10(_mm_loadu_pd(x + i));
        _mm_storeu_pd(s + i, r.x);
        _mm_storeu_pd(c + i, r.y);
    }
    sinCosPlain(n - i, x + i, s + i, c + i);
}

void cosSse2(int n, const double* x, double*, double* c)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(c + i, Sleef_cosd2_u10(_mm_loadu_pd(x + i)));
    cosPlain(n - i, x + i, nullptr, c + i);
}

__attribute__((target("avx2,fma"))) void sinCosAvx2(int n, const double* x, double* s, double* c)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const SleefPairAvx r = Sleef_sincosd4_u10avx2(_mm256_loadu_pd(x + i));
        _mm256_storeu_pd(s + i, r.x);
        _mm256_storeu_pd(c + i, r.y);
    }
    sinCosSse2(n - i, x + i, s + i, c + i);
}

__attribute__((target("avx2,fma"))) void cosAvx2(int n, const double* x, double*, double* c)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(c + i, Sleef_cosd4_u10avx2(_mm256_loadu_pd(x + i)));
    cosSse2(n - i, x + i, nullptr, c + i);
}

bool hasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Chosen once when the library loads, so the audio path never takes the
// guard of a function-local static.
const bool kAvx2 = hasAvx2();
const Kernel kSinCos = kAvx2 ? sinCosAvx2 : sinCosSse2;
const Kernel kCos = kAvx2 ? cosAvx2 : cosSse2;
} // namespace

void blockCos(int n, const double* x, double* out)
{
    kCos(n, x, nullptr, out);
}

void blockSinCos(int n, const double* x, double* s, double* c)
{
    kSinCos(n, x, s, c);
}
