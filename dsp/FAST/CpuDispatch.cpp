#include "dsp/FAST/CpuDispatch.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace FAST::detail
{
namespace
{

#if defined(__x86_64__) || defined(__i386__)
// AVX-512F from CPUID, and the opmask and both halves of the ZMM state saved
// by the operating system on context switches (XCR0 bits 1, 2, 5, 6, 7): a
// system that leaves them out would lose the upper register halves.
bool cpuAndOsRunAvx512()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || (c & (1u << 27)) == 0) // OSXSAVE: XGETBV usable
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d) || (b & (1u << 16)) == 0)
        return false;
    unsigned lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0xe6u) == 0xe6u;
}
#endif

SimdLevel detect()
{
    if (baselineForced())
        return SimdLevel::Baseline;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // libgcc's feature bits include the OS check (XSAVE state) for AVX.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return cpuAndOsRunAvx512() ? SimdLevel::Avx512 : SimdLevel::Avx2;
#endif
    return SimdLevel::Baseline;
}

std::atomic<int> limit{static_cast<int>(kWidestSimdLevel)};

} // namespace

bool baselineForced()
{
    static const bool forced = []
    {
        const char* value = std::getenv("VARNOK_SIMD");
        return value != nullptr && std::strcmp(value, "baseline") == 0;
    }();
    return forced;
}

bool avxUsable()
{
    static const bool usable = []
    {
        if (baselineForced())
            return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
#else
        return false;
#endif
    }();
    return usable;
}

SimdLevel detectedSimdLevel()
{
    static const SimdLevel level = detect();
    return level;
}

SimdLevel activeSimdLevel()
{
    const int detected = static_cast<int>(detectedSimdLevel());
    const int cap = limit.load(std::memory_order_relaxed);
    return static_cast<SimdLevel>(detected < cap ? detected : cap);
}

void limitSimdLevel(SimdLevel maximum)
{
    limit.store(static_cast<int>(maximum), std::memory_order_relaxed);
}

const char* simdLevelName(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::Avx512:
        return "avx512";
    case SimdLevel::Avx2:
        return "avx2+fma";
    case SimdLevel::Baseline:
        break;
    }
    return "baseline";
}

} // namespace FAST::detail
