// The run-time choice of instruction set, and AVX code on a stack that is not
// 32-byte aligned (the Windows build runs these under Wine).
#include "dsp/FAST/CpuDispatch.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>

namespace
{
using FAST::detail::SimdLevel;

// AVX2 + FMA from CPUID, and the YMM state enabled by the operating system,
// checked without libgcc's feature bits that the dispatcher uses.
bool cpuAndOsRunAvx2()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool fma = (c & (1u << 12)) != 0, osxsave = (c & (1u << 27)) != 0, avx = (c & (1u << 28)) != 0;
    if (!(fma && osxsave && avx) || !__get_cpuid_count(7, 0, &a, &b, &c, &d) || (b & (1u << 5)) == 0)
        return false;
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 6u) == 6u; // XMM and YMM state saved on context switches
}

// AVX-512F on top, with the opmask and ZMM state enabled by the operating system.
bool cpuAndOsRunAvx512()
{
    unsigned a, b, c, d;
    if (!cpuAndOsRunAvx2() || !__get_cpuid_count(7, 0, &a, &b, &c, &d) || (b & (1u << 16)) == 0)
        return false;
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0xe6u) == 0xe6u;
}

bool baselineRequested()
{
    const char* value = std::getenv("VARNOK_SIMD");
    return value != nullptr && std::strcmp(value, "baseline") == 0;
}

// Four 8-wide vectors stay live across a call the compiler cannot see into.
// The Win64 convention keeps only the low halves of some vector registers
// across calls, so they are spilled to the stack; GCC assumes those slots are
// 32-byte aligned without aligning the stack (GCC bug 54412), so unless every
// aligned move is made unaligned, this faults at every other stack depth.
float (*volatile opaque)(float) = [](float x) { return x + 1.0f; };

__attribute__((target("avx2"), noinline)) float spillAcrossACall(float seed)
{
    const __m256 a = _mm256_set_ps(seed, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
    const __m256 b = _mm256_mul_ps(a, a);
    const __m256 c = _mm256_add_ps(b, a);
    const __m256 d = _mm256_mul_ps(c, b);
    const float bump = opaque(seed);
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(a, b), _mm256_add_ps(c, d)), _mm256_set1_ps(bump));
    float lanes[8];
    _mm256_storeu_ps(lanes, sum);
    _mm256_zeroupper();
    return lanes[0] + lanes[7]; // lane 0 holds 7, lane 7 the seed
}

// The same with 16-wide vectors, which GCC spills to slots it takes to be
// 64-byte aligned.
__attribute__((target("avx512f"), noinline)) float spillAcrossACall512(float seed)
{
    const __m512 a = _mm512_setr_ps(7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                    1.0f, 1.0f, seed);
    const __m512 b = _mm512_mul_ps(a, a);
    const __m512 c = _mm512_add_ps(b, a);
    const __m512 d = _mm512_mul_ps(c, b);
    const float bump = opaque(seed);
    const __m512 sum = _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(a, b), _mm512_add_ps(c, d)), _mm512_set1_ps(bump));
    float lanes[16];
    _mm512_storeu_ps(lanes, sum);
    _mm256_zeroupper();
    return lanes[0] + lanes[15]; // lane 0 holds 7, lane 15 the seed
}

// spill (one of the two above) with the stack pushed down by depth * 16 bytes more.
__attribute__((noinline)) float atDepth(int depth, float seed, float (*spill)(float))
{
    volatile char pad[16];
    pad[0] = static_cast<char>(depth);
    return depth > 0 ? atDepth(depth - 1, seed, spill) + pad[0] * 0.0f : spill(seed);
}

float expectedSpillResult(float seed)
{
    const auto lane = [seed](float a) {
        const float b = a * a, c = b + a, d = c * b;
        return ((a + b) + (c + d)) + (seed + 1.0f);
    };
    return lane(7.0f) + lane(seed);
}
} // namespace

TEST(CpuDispatch, DetectsWhatTheCpuAndSystemRun)
{
    const SimdLevel expected = baselineRequested()    ? SimdLevel::Baseline
                               : cpuAndOsRunAvx512() ? SimdLevel::Avx512
                               : cpuAndOsRunAvx2()   ? SimdLevel::Avx2
                                                     : SimdLevel::Baseline;
    std::printf("instruction set: %s\n", FAST::detail::simdLevelName(FAST::detail::detectedSimdLevel()));
    EXPECT_EQ(FAST::detail::detectedSimdLevel(), expected);
    EXPECT_EQ(FAST::detail::baselineForced(), baselineRequested());
}

TEST(CpuDispatch, AvxSpillsSurviveEveryStackDepth)
{
    if (!cpuAndOsRunAvx2())
        GTEST_SKIP() << "no AVX2 on this machine";
    for (int depth = 0; depth < 4; ++depth)
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(atDepth(depth, 0.5f, spillAcrossACall), expectedSpillResult(0.5f));
    }
}

TEST(CpuDispatch, Avx512SpillsSurviveEveryStackDepth)
{
    if (!cpuAndOsRunAvx512())
        GTEST_SKIP() << "no AVX-512 on this machine";
    for (int depth = 0; depth < 4; ++depth)
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(atDepth(depth, 0.5f, spillAcrossACall512), expectedSpillResult(0.5f));
    }
}
