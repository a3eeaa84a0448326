// The run-time choice of instruction set, the path each kernel that picks its
// own took, and AVX code on a stack that is not 32-byte aligned (the Windows
// build runs these under Wine). ctest runs this suite a second time with
// VARNOK_SIMD=baseline, where every kernel must take its plain path.
#include "dsp/FAST/CpuDispatch.h"
#include "dsp/BlockAtan.h"
#include "dsp/BlockTrig.h"
#include "dsp/FAST/FftwPlanReport.h"
#include "dsp/HilbertAllpassPair.h"
#include "dsp/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cpuid.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <regex>
#include <string>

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

// AVX (256-bit float) from CPUID, with the YMM state enabled by the system.
bool cpuAndOsRunAvx()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (c & (1u << 27)) == 0 || (c & (1u << 28)) == 0)
        return false;
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 6u) == 6u;
}

bool baselineRequested()
{
    const char* value = std::getenv("VARNOK_SIMD");
    return value != nullptr && std::strcmp(value, "baseline") == 0;
}

// The widest path a kernel may take here: none when the baseline is forced.
enum class Widest
{
    plain,
    avx,
    avx2,
    avx512,
};

Widest widestAllowed()
{
    return baselineRequested()   ? Widest::plain
           : cpuAndOsRunAvx512() ? Widest::avx512
           : cpuAndOsRunAvx2()   ? Widest::avx2
           : cpuAndOsRunAvx()    ? Widest::avx
                                 : Widest::plain;
}

// Codelet names FFTW gives its SIMD variants: n1fv_16_avx2, hc2cfdftv_8_sse2, ...
bool namesSimdCodelets(const std::string& plan)
{
    static const std::regex simd("_(sse2|avx[0-9a-z_]*|kcvi|altivec|vsx|neon|generic_simd[0-9]*)\\b");
    return std::regex_search(plan, simd);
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
    const __m512 a =
        _mm512_setr_ps(7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, seed);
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
    const auto lane = [seed](float a)
    {
        const float b = a * a, c = b + a, d = c * b;
        return ((a + b) + (c + d)) + (seed + 1.0f);
    };
    return lane(7.0f) + lane(seed);
}
} // namespace

TEST(CpuDispatch, DetectsWhatTheCpuAndSystemRun)
{
    const SimdLevel expected = baselineRequested()   ? SimdLevel::Baseline
                               : cpuAndOsRunAvx512() ? SimdLevel::Avx512
                               : cpuAndOsRunAvx2()   ? SimdLevel::Avx2
                                                     : SimdLevel::Baseline;
    std::printf("instruction set: %s\n", FAST::detail::simdLevelName(FAST::detail::detectedSimdLevel()));
    EXPECT_EQ(FAST::detail::detectedSimdLevel(), expected);
    EXPECT_EQ(FAST::detail::baselineForced(), baselineRequested());
}

// Each kernel that chooses its own instruction set reports the path it runs:
// the widest this CPU and system allow, the plain one under the forced baseline.
TEST(CpuDispatch, EveryKernelTakesTheWidestPathAllowed)
{
    const Widest widest = widestAllowed();
    const bool avx2 = widest >= Widest::avx2;
    const bool avx512 = widest >= Widest::avx512;
    const auto trigKind = [](FAST::detail::SimdLevel k) {
        return k == FAST::detail::SimdLevel::Avx512 ? "avx512" : k == FAST::detail::SimdLevel::Avx2 ? "avx2" : "sse2";
    };
    const auto atanKind = [](FAST::detail::SimdLevel k) {
        return k == FAST::detail::SimdLevel::Avx512 ? "avx512" : k == FAST::detail::SimdLevel::Avx2 ? "avx2" : "sse2";
    };
    const std::string widestKind = avx512 ? "avx512" : avx2 ? "avx2" : "sse2";
    const struct
    {
        const char* kernel;
        std::string took, expected;
    } cases[] = {
        {"MersenneTwister", MersenneTwister().kernel() == MersenneTwister::Kernel::avx2 ? "avx2" : "sse2",
         avx2 ? "avx2" : "sse2"},
        {"blockAtan", atanKind(BlockAtanKernels::chosen()), widestKind},
        {"blockSinCos / blockCos", trigKind(BlockTrigKernels::chosen()), widestKind},
        {"HilbertAllpassPair::processMany", HilbertAllpassPair::manyRunOnAvx() ? "avx" : "sse",
         widest >= Widest::avx ? "avx" : "sse"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.took, c.expected) << c.kernel;

    EXPECT_EQ(MersenneTwister::available(MersenneTwister::Kernel::avx2), avx2);
    EXPECT_EQ(BlockAtanKernels::available(FAST::detail::SimdLevel::Avx2), avx2);
    EXPECT_EQ(BlockAtanKernels::available(FAST::detail::SimdLevel::Avx512), avx512);
    EXPECT_EQ(BlockTrigKernels::available(FAST::detail::SimdLevel::Avx2), avx2);
    EXPECT_EQ(BlockTrigKernels::available(FAST::detail::SimdLevel::Avx512), avx512);
}

// FFTW picks its codelets itself; under the forced baseline it is told to
// leave out the SIMD ones (FFTW_NO_SIMD), at every length the shared plans serve.
TEST(CpuDispatch, ForcedBaselineFftPlansUseNoSimdCodelets)
{
    for (const int size : {64, 256, 1024, 2048, 4096})
    {
        const std::string plan = FAST::detail::describeSharedFftPlans(size);
        SCOPED_TRACE(plan);
        ASSERT_NE(plan.find("rdft"), std::string::npos) << size; // a real transform was planned and printed
        if (baselineRequested())
        {
            EXPECT_FALSE(namesSimdCodelets(plan)) << size;
        }
    }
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
