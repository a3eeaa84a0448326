#pragma once

// Internal to the DSP library: which instruction-set path the kernels take.
//
// The library is compiled for baseline x86-64 (SSE2). Faster AVX, AVX2 + FMA
// and AVX-512 kernels are compiled per function (target attributes) and
// chosen at run time only when the CPU and the operating system support
// them. This is the one place that decides: every kernel that has wider
// paths asks it, and none checks the CPU itself. Tests and benchmarks may
// lower the active level, which the FIR and convolution kernels follow;
// the kernels chosen once when the library loads (block atan, sine and
// cosine, the Mersenne Twister, the Hilbert pairs' lanes) follow the detected
// level only.

namespace FAST::detail
{

enum class SimdLevel
{
    Baseline = 0, // SSE2 on x86-64, plain C++ elsewhere
    Avx2 = 1,     // AVX2 + FMA
    Avx512 = 2,   // AVX2 + FMA + AVX-512F, with the ZMM state enabled by the system
};

// The widest level there is: the default cap, which tests restore.
constexpr SimdLevel kWidestSimdLevel = SimdLevel::Avx512;

// What this CPU supports (detected once), or Baseline when the environment
// variable VARNOK_SIMD is "baseline": lets a test run the baseline paths of a
// built plug-in on any machine. Read once, before any audio runs.
SimdLevel detectedSimdLevel();

// True when VARNOK_SIMD asks for the baseline paths. Then every kernel takes
// its SSE2 (or plain C++) path: those choosing per level, the AVX ones, the
// SLEEF functions (their SSE2 variants, not SLEEF's own dispatch) and FFTW's
// plans (no SIMD codelets).
bool baselineForced();

// For kernels that need AVX (256-bit float) but neither AVX2 nor FMA: true
// when the CPU and system run AVX and the baseline is not forced. Detected
// once; not lowered by limitSimdLevel.
bool avxUsable();

// The level kernels use: the detected one, or lower if limited.
SimdLevel activeSimdLevel();

// Caps the active level (for tests and benchmarks; not for the audio path).
// FIR filters pick their kernels when they are constructed.
void limitSimdLevel(SimdLevel maximum);

const char* simdLevelName(SimdLevel level);

} // namespace FAST::detail
