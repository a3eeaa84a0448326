#include "dsp/BlockAtan.h"

#include "dsp/FAST/CpuDispatch.h"

#include <sleef.h>

#include <cmath>
#include <immintrin.h>

// sleef.h declares its 256- and 512-bit functions only when the whole file is
// built for AVX; this file is built for baseline x86-64 and reaches them from
// functions compiled for those instruction sets. The target on each
// declaration says which vector registers it takes (clang requires it).
extern "C"
{
    __attribute__((target("avx2"))) __m256 Sleef_atanf8_u10avx2(__m256);
    __attribute__((target("avx512f"))) __m512 Sleef_atanf16_u10avx512f(__m512);
}

namespace
{
using Kernel = void (*)(int, const float*, float*);

// SLEEF's unsuffixed 128-bit functions pick SSE2, SSE4.1 or AVX2 + FMA code
// themselves; the baseline kernel names the SSE2 one, so the forced baseline
// reaches it too.
void atanSse2(int n, const float* x, float* out)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, Sleef_atanf4_u10sse2(_mm_loadu_ps(x + i)));
    // The last few through the same kernel, so every sample has the same
    // error whatever the block length.
    if (i < n)
    {
        alignas(16) float in[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        alignas(16) float res[4];
        for (int j = 0; i + j < n; ++j)
            in[j] = x[i + j];
        _mm_store_ps(res, Sleef_atanf4_u10sse2(_mm_load_ps(in)));
        for (int j = 0; i + j < n; ++j)
            out[i + j] = res[j];
    }
}

__attribute__((target("avx2,fma"))) void atanAvx2(int n, const float* x, float* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(out + i, Sleef_atanf8_u10avx2(_mm256_loadu_ps(x + i)));
    // Legacy SSE code after dirty upper halves pays on every instruction.
    _mm256_zeroupper();
    atanSse2(n - i, x + i, out + i);
}

__attribute__((target("avx512f"))) void atanAvx512(int n, const float* x, float* out)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_ps(out + i, Sleef_atanf16_u10avx512f(_mm512_loadu_ps(x + i)));
    _mm256_zeroupper();
    atanSse2(n - i, x + i, out + i);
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
const Kernel kAtan = hasAvx512() ? atanAvx512 : hasAvx2() ? atanAvx2 : atanSse2;
} // namespace

void blockAtan(int n, const float* x, float* out)
{
    kAtan(n, x, out);
}

namespace BlockAtanKernels
{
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
    return kAtan == atanAvx512 ? SimdLevel::Avx512 : kAtan == atanAvx2 ? SimdLevel::Avx2 : SimdLevel::Baseline;
}

void atan(SimdLevel level, int n, const float* x, float* out)
{
    (level == SimdLevel::Avx512 ? atanAvx512 : level == SimdLevel::Avx2 ? atanAvx2 : atanSse2)(n, x, out);
}
} // namespace BlockAtanKernels
