#pragma once

// The vector maths the DSP library calls, for the Windows build.
//
// Debian's SLEEF source package cannot be fetched for the MinGW build, so the
// Windows deliverables carry this small stand-in: the same C names and types,
// each lane computed in double precision by the C library and rounded once,
// which is at least as accurate as the 1.0-ulp functions the names
// promise. Like the real header, the 256- and 512-bit functions are declared
// only where the translation unit is built for those instruction sets.

#include <immintrin.h>

#ifdef __cplusplus
extern "C"
{
#endif

    typedef struct
    {
        __m128d x, y;
    } Sleef___m128d_2;

    __m128 Sleef_atanf4_u10sse2(__m128 a);
    Sleef___m128d_2 Sleef_sincosd2_u10sse2(__m128d a);
    __m128d Sleef_cosd2_u10sse2(__m128d a);

#ifdef __AVX2__
    typedef struct
    {
        __m256d x, y;
    } Sleef___m256d_2;

    __m256 Sleef_atanf8_u10avx2(__m256 a);
    Sleef___m256d_2 Sleef_sincosd4_u10avx2(__m256d a);
    __m256d Sleef_cosd4_u10avx2(__m256d a);
#endif

#ifdef __AVX512F__
    typedef struct
    {
        __m512d x, y;
    } Sleef___m512d_2;

    __m512 Sleef_atanf16_u10avx512f(__m512 a);
    Sleef___m512d_2 Sleef_sincosd8_u10avx512f(__m512d a);
    __m512d Sleef_cosd8_u10avx512f(__m512d a);
#endif

#ifdef __cplusplus
}
#endif
