#include "dsp/FAST/CpuDispatch.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace FAST::detail
{
namespace
{

SimdLevel detect()
{
    if (baselineForced())
        return SimdLevel::Baseline;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    // libgcc's feature bits include the OS check (XSAVE state) for AVX.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return SimdLevel::Avx2;
#endif
    return SimdLevel::Baseline;
}

std::atomic<int> limit{static_cast<int>(SimdLevel::Avx2)};

} // namespace

bool baselineForced()
{
    static const bool forced = [] {
        const char* value = std::getenv("VARNOK_SIMD");
        return value != nullptr && std::strcmp(value, "baseline") == 0;
    }();
    return forced;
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
    return level == SimdLevel::Avx2 ? "avx2+fma" : "baseline";
}

} // namespace FAST::detail
