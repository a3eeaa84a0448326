#include "dsp/BlockTrig.h"

#include "dsp/FAST/CpuDispatch.h"

#include <sleef.h>

#include <cmath>
#include <immintrin.h>

// sleef.h declares its 256- and 512-bit functions only when the whole file is
// built for AVX; this file is built for baseline x86-64 and reaches them from
// functions compiled for those instruction sets, so the few it needs are
// declared here, each with the target whose vector registers it takes
// (clang requires it).
extern "C"
{
    struct SleefPairAvx
    {
        __m256d x;
        __m256d y;
    };
    struct SleefPairAvx512
    {
        __m512d x;
        __m512d y;
    };
    __attribute__((target("avx2"))) SleefPairAvx Sleef_sincosd4_u10avx2(__m256d);
    __attribute__((target("avx2"))) __m256d Sleef_cosd4_u10avx2(__m256d);
    __attribute__((target("avx512f"))) SleefPairAvx512 Sleef_sincosd8_u10avx512f(__m512d);
    __attribute__((target("avx512f"))) __m512d Sleef_cosd8_u10avx512f(__m512d);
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

// SLEEF's unsuffixed 128-bit functions pick SSE2, SSE4.1 or AVX2 + FMA code
// themselves; the baseline kernels name the SSE2 ones, so the forced baseline
// reaches them too.
void sinCosSse2(int n, const double* x, double* s, double* c)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const Sleef___m128d_2 r = Sleef_sincosd2_u10sse2(_mm_loadu_pd(x + i));
        _mm_storeu_pd(s + i, r.x);
        _mm_storeu_pd(c + i, r.y);
    }
    sinCosPlain(n - i, x + i, s + i, c + i);
}

void cosSse2(int n, const double* x, double*, double* c)
{
    int i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(c + i, Sleef_cosd2_u10sse2(_mm_loadu_pd(x + i)));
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

__attribute__((target("avx512f"))) void sinCosAvx512(int n, const double* x, double* s, double* c)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const SleefPairAvx512 r = Sleef_sincosd8_u10avx512f(_mm512_loadu_pd(x + i));
        _mm512_storeu_pd(s + i, r.x);
        _mm512_storeu_pd(c + i, r.y);
    }
    sinCosSse2(n - i, x + i, s + i, c + i);
}

__attribute__((target("avx512f"))) void cosAvx512(int n, const double* x, double*, double* c)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm512_storeu_pd(c + i, Sleef_cosd8_u10avx512f(_mm512_loadu_pd(x + i)));
    cosSse2(n - i, x + i, nullptr, c + i);
}

bool hasAvx2()
{
    return FAST::detail::detectedSimdLevel() >= FAST::detail::SimdLevel::Avx2;
}

bool hasAvx512()
{
    return FAST::detail::detectedSimdLevel() >= FAST::detail::SimdLevel::Avx512;
}

// Chosen once when the library loads, so the audio path never takes the
// guard of a function-local static.
const bool kAvx512 = hasAvx512();
const bool kAvx2 = hasAvx2();
const Kernel kSinCos = kAvx512 ? sinCosAvx512 : kAvx2 ? sinCosAvx2 : sinCosSse2;
const Kernel kCos = kAvx512 ? cosAvx512 : kAvx2 ? cosAvx2 : cosSse2;

int kernelWidth(Kernel kernel)
{
    return kernel == sinCosAvx512 ? 8 : kernel == sinCosAvx2 ? 4 : 2;
}

// The kernel itself run on one body's worth of copies, on a pair and on a
// single angle gives the value of each of its runs.
int sinCosRepeatedWith(Kernel kernel, int n, double x, SinCosRun* runs)
{
    if (n <= 0)
        return 0;
    const int width = kernelWidth(kernel);
    const int body = n / width * width;
    const int pairs = (n - body) / 2 * 2;
    const int ends[kMaxSinCosRuns] = {body, body + pairs, n};
    const int lengths[kMaxSinCosRuns] = {width, 2, 1};
    double xs[8];
    double s[8];
    double c[8];
    for (double& v : xs)
        v = x;
    int count = 0;
    int done = 0;
    for (int k = 0; k < kMaxSinCosRuns; ++k)
    {
        if (ends[k] == done)
            continue;
        kernel(lengths[k], xs, s, c);
        runs[count++] = {ends[k], s[0], c[0]};
        done = ends[k];
    }
    return count;
}
} // namespace

void blockCos(int n, const double* x, double* out)
{
    kCos(n, x, nullptr, out);
}

void blockSinCos(int n, const double* x, double* s, double* c)
{
    kSinCos(n, x, s, c);
}

int blockSinCosRepeated(int n, double x, SinCosRun* runs)
{
    return sinCosRepeatedWith(kSinCos, n, x, runs);
}

namespace BlockTrigKernels
{
namespace
{
Kernel sinCosKernel(SimdLevel level)
{
    return level == SimdLevel::Avx512 ? sinCosAvx512 : level == SimdLevel::Avx2 ? sinCosAvx2 : sinCosSse2;
}
} // namespace

bool available(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::Baseline:
        return true;
    case SimdLevel::Avx2:
        return hasAvx2();
    case SimdLevel::Avx512:
        return hasAvx512();
    }
    return false;
}

SimdLevel chosen()
{
    return kSinCos == sinCosAvx512 ? SimdLevel::Avx512 : kSinCos == sinCosAvx2 ? SimdLevel::Avx2 : SimdLevel::Baseline;
}

void sinCos(SimdLevel level, int n, const double* x, double* s, double* c)
{
    sinCosKernel(level)(n, x, s, c);
}

void cos(SimdLevel level, int n, const double* x, double* c)
{
    (level == SimdLevel::Avx512 ? cosAvx512 : level == SimdLevel::Avx2 ? cosAvx2 : cosSse2)(n, x, nullptr, c);
}

int sinCosRepeated(SimdLevel level, int n, double x, SinCosRun* runs)
{
    return sinCosRepeatedWith(sinCosKernel(level), n, x, runs);
}
} // namespace BlockTrigKernels
