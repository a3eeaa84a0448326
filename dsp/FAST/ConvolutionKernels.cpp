/*
 * Supplies the two inner loops of the partitioned convolution at each instruction-set level: a
 * direct-form head over the first 64 taps, and a spectral multiply-accumulate that sums
 * kernel-times-input products over the active tail partitions. Every head path splits each output
 * into four partial sums by k mod 4 and combines them as (s0 + s1) + (s2 + s3). The
 * multiply-accumulate paths walk the ring of input spectra backwards from `first`, one partition
 * per step. convolutionKernels hands back one head and mac pair for the level active at the moment
 * of the call; the caller keeps that pair.
 */
#include "dsp/FAST/ConvolutionKernels.h"

#include "dsp/FAST/CpuDispatch.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Gates every intrinsic below; on other targets only the two scalar kernels are compiled, and
// headScalar is marked maybe_unused because x86 builds never reference it.
#define VARNOK_FAST_X86 1
#endif

namespace FAST::detail
{
namespace
{

// The portable path (outside x86).
[[maybe_unused]] void headScalar(const float* h, const float* win, int pos, int len, float* headOut)
{
    // w points at win[64 + m], so w[-k] is win[64 + m - k]; for m = 0 and k = 63 that reads
    // win[1], the oldest of the previous inputs used.
    for (int m = pos; m < pos + len; ++m)
    {
        const float* w = win + kHeadTaps + m;
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
        // kHeadTaps being a multiple of 4 lets the loop take four taps per step with no remainder;
        // the four sums keep the same k mod 4 split as the SIMD kernels.
        for (int k = 0; k < kHeadTaps; k += 4)
        {
            s0 += h[k] * w[-k];
            s1 += h[k + 1] * w[-k - 1];
            s2 += h[k + 2] * w[-k - 2];
            s3 += h[k + 3] * w[-k - 3];
        }
        headOut[m] = (s0 + s1) + (s2 + s3);
    }
}

// acc = sum over the active tail partitions p of K[p] * X[slot(p)], where
// slot(p) walks the FDL ring backwards from the newest spectrum.
void macScalar(int active, int first, int slots, int bins, const float* kre, const float* kim, const float* xre,
               const float* xim, float* __restrict accRe, float* __restrict accIm)
{
    // The accumulators are cleared first because partitions only add into them; with active = 0
    // the result is all zeros.
    for (int b = 0; b < bins; ++b)
    {
        accRe[b] = 0.0f;
        accIm[b] = 0.0f;
    }
    int slot = first;
    for (int p = 0; p < active; ++p)
    {
        const float* __restrict kr = kre + p * bins;
        const float* __restrict ki = kim + p * bins;
        const float* __restrict xr = xre + slot * bins;
        const float* __restrict xi = xim + slot * bins;
        for (int b = 0; b < bins; ++b)
        {
            // Complex product (xr + i xi)(kr + i ki) added bin by bin.
            accRe[b] += xr[b] * kr[b] - xi[b] * ki[b];
            accIm[b] += xr[b] * ki[b] + xi[b] * kr[b];
        }
        // Ring step backwards with wrap: first = 1 and slots = 4 visit slots 1, 0, 3, 2.
        slot = slot == 0 ? slots - 1 : slot - 1;
    }
}

#if VARNOK_FAST_X86

// Writes whole groups of 4 outputs, so when len is not a multiple of 4 the last group stores up to
// 3 values past pos + len, inside the overrun the header allows.
void headSse2(const float* h, const float* win, int pos, int len, float* headOut)
{
    for (int m = pos; m < pos + len; m += 4)
    {
        const float* w = win + kHeadTaps + m;
        __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps(), s3 = _mm_setzero_ps();
        for (int k = 0; k < kHeadTaps; k += 4)
        {
            // The four lanes are four consecutive outputs m..m+3, each multiplied by the same
            // broadcast tap h[k].
            s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_set1_ps(h[k]), _mm_loadu_ps(w - k)));
            s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_set1_ps(h[k + 1]), _mm_loadu_ps(w - k - 1)));
            s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_set1_ps(h[k + 2]), _mm_loadu_ps(w - k - 2)));
            s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_set1_ps(h[k + 3]), _mm_loadu_ps(w - k - 3)));
        }
        _mm_storeu_ps(headOut + m, _mm_add_ps(_mm_add_ps(s0, s1), _mm_add_ps(s2, s3)));
    }
}

__attribute__((target("avx2,fma"))) void headAvx2(const float* h, const float* win, int pos, int len, float* headOut)
{
    // The paired loop runs while more than 8 outputs remain. With len = 9 one pair covers 16
    // outputs and writes 7 past the end; with len = 8 the pair is skipped and the single-group
    // loop below handles it.
    int m = pos;
    // Two groups of 8 at once share the tap broadcasts.
    for (; m + 8 < pos + len; m += 16)
    {
        const float* w = win + kHeadTaps + m;
        __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();
        __m256 b0 = _mm256_setzero_ps(), b1 = _mm256_setzero_ps(), b2 = _mm256_setzero_ps(), b3 = _mm256_setzero_ps();
        // All eight accumulators reuse the four broadcasts of each step, which is the saving over
        // two separate 8-wide passes.
        for (int k = 0; k < kHeadTaps; k += 4)
        {
            const __m256 h0 = _mm256_broadcast_ss(h + k);
            const __m256 h1 = _mm256_broadcast_ss(h + k + 1);
            const __m256 h2 = _mm256_broadcast_ss(h + k + 2);
            const __m256 h3 = _mm256_broadcast_ss(h + k + 3);
            a0 = _mm256_fmadd_ps(h0, _mm256_loadu_ps(w - k), a0);
            a1 = _mm256_fmadd_ps(h1, _mm256_loadu_ps(w - k - 1), a1);
            a2 = _mm256_fmadd_ps(h2, _mm256_loadu_ps(w - k - 2), a2);
            a3 = _mm256_fmadd_ps(h3, _mm256_loadu_ps(w - k - 3), a3);
            b0 = _mm256_fmadd_ps(h0, _mm256_loadu_ps(w + 8 - k), b0);
            b1 = _mm256_fmadd_ps(h1, _mm256_loadu_ps(w + 8 - k - 1), b1);
            b2 = _mm256_fmadd_ps(h2, _mm256_loadu_ps(w + 8 - k - 2), b2);
            b3 = _mm256_fmadd_ps(h3, _mm256_loadu_ps(w + 8 - k - 3), b3);
        }
        _mm256_storeu_ps(headOut + m, _mm256_add_ps(_mm256_add_ps(a0, a1), _mm256_add_ps(a2, a3)));
        _mm256_storeu_ps(headOut + m + 8, _mm256_add_ps(_mm256_add_ps(b0, b1), _mm256_add_ps(b2, b3)));
    }
    for (; m < pos + len; m += 8)
    {
        const float* w = win + kHeadTaps + m;
        __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();
        for (int k = 0; k < kHeadTaps; k += 4)
        {
            a0 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k), _mm256_loadu_ps(w - k), a0);
            a1 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 1), _mm256_loadu_ps(w - k - 1), a1);
            a2 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 2), _mm256_loadu_ps(w - k - 2), a2);
            a3 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 3), _mm256_loadu_ps(w - k - 3), a3);
        }
        _mm256_storeu_ps(headOut + m, _mm256_add_ps(_mm256_add_ps(a0, a1), _mm256_add_ps(a2, a3)));
    }
}

// One 8-bin step of the spectral multiply-accumulate.
__attribute__((target("avx2,fma"), always_inline)) inline void
macStep8(__m256& re, __m256& im, const float* xr, const float* xi, const float* kr, const float* ki)
{
    // Aligned loads need 32-byte aligned rows. With bins a multiple of 24, each row spans a
    // multiple of 96 bytes, and offsets b, b + 8 and b + 16 stay on 32-byte boundaries.
    __m256 xr0 = _mm256_load_ps(xr), xi0 = _mm256_load_ps(xi);
    __m256 kr0 = _mm256_load_ps(kr), ki0 = _mm256_load_ps(ki);
    // Each value feeds two operations; GCC would fold its load into both and
    // load it twice, which costs the kernel much of its speed.
    __asm__("" : "+v"(xr0), "+v"(xi0), "+v"(kr0), "+v"(ki0));
    // re gets xr*kr added before xi*ki is subtracted, and im gets xr*ki before xi*kr; the AVX-512
    // step repeats exactly this order.
    re = _mm256_fnmadd_ps(xi0, ki0, _mm256_fmadd_ps(xr0, kr0, re));
    im = _mm256_fmadd_ps(xi0, kr0, _mm256_fmadd_ps(xr0, ki0, im));
}

// Bins form the outer loop and partitions the inner one, so each 24-bin block's sum stays in six
// registers across all partitions and reaches memory once. The accumulators therefore need no
// clearing, and bins must be a multiple of kBinMultiple.
__attribute__((target("avx2,fma"))) void macAvx2(int active, int first, int slots, int bins, const float* kre,
                                                 const float* kim, const float* xre, const float* xim, float* accRe,
                                                 float* accIm)
{
    // Blocks of 24 bins; each block's six accumulators stay in registers.
    for (int b = 0; b < bins; b += kBinMultiple)
    {
        __m256 r0 = _mm256_setzero_ps(), r1 = _mm256_setzero_ps(), r2 = _mm256_setzero_ps();
        __m256 i0 = _mm256_setzero_ps(), i1 = _mm256_setzero_ps(), i2 = _mm256_setzero_ps();
        int slot = first;
        for (int p = 0; p < active; ++p)
        {
            const float* kr = kre + p * bins + b;
            const float* ki = kim + p * bins + b;
            const float* xr = xre + slot * bins + b;
            const float* xi = xim + slot * bins + b;
            macStep8(r0, i0, xr, xi, kr, ki);
            macStep8(r1, i1, xr + 8, xi + 8, kr + 8, ki + 8);
            macStep8(r2, i2, xr + 16, xi + 16, kr + 16, ki + 16);
            slot = slot == 0 ? slots - 1 : slot - 1;
        }
        // Aligned stores: accRe and accIm must start 32-byte aligned.
        _mm256_store_ps(accRe + b, r0);
        _mm256_store_ps(accRe + b + 8, r1);
        _mm256_store_ps(accRe + b + 16, r2);
        _mm256_store_ps(accIm + b, i0);
        _mm256_store_ps(accIm + b + 8, i1);
        _mm256_store_ps(accIm + b + 16, i2);
    }
}

// The AVX-512 kernels repeat the AVX2 ones' fused operations in the same
// order, only over 16 lanes, so both paths give the same bits. Loads are
// unaligned: spectrum rows of 24-bin multiples start 32-byte aligned only.

// A store mask for the first n lanes (n >= 1; 16 or more: all).
inline __mmask16 firstLanes(int n)
{
    // n = 5 gives 0x1f, the five lowest lanes; the shift is taken only for n below 16.
    return n >= 16 ? __mmask16(0xffff) : __mmask16((1u << n) - 1u);
}

// 16 outputs from m on, as the AVX2 head sums 8.
__attribute__((target("avx512f"), always_inline)) inline __m512 headSum16(const float* h, const float* w)
{
    // Same tap order and the same pairing of the four sums as headAvx2, so a lane gives the bits
    // the 8-wide kernel gives for that output.
    __m512 a0 = _mm512_setzero_ps(), a1 = _mm512_setzero_ps(), a2 = _mm512_setzero_ps(), a3 = _mm512_setzero_ps();
    for (int k = 0; k < kHeadTaps; k += 4)
    {
        a0 = _mm512_fmadd_ps(_mm512_set1_ps(h[k]), _mm512_loadu_ps(w - k), a0);
        a1 = _mm512_fmadd_ps(_mm512_set1_ps(h[k + 1]), _mm512_loadu_ps(w - k - 1), a1);
        a2 = _mm512_fmadd_ps(_mm512_set1_ps(h[k + 2]), _mm512_loadu_ps(w - k - 2), a2);
        a3 = _mm512_fmadd_ps(_mm512_set1_ps(h[k + 3]), _mm512_loadu_ps(w - k - 3), a3);
    }
    return _mm512_add_ps(_mm512_add_ps(a0, a1), _mm512_add_ps(a2, a3));
}

__attribute__((target("avx2,fma,avx512f"))) void headAvx512(const float* h, const float* win, int pos, int len,
                                                            float* headOut)
{
    const int end = pos + len;
    // Unlike headAvx2, the paired loop never stores past end, because the second group is masked.
    // With end - m = 20, the first 16 are stored whole and then 4 masked; m then passes end, and
    // both tail branches are skipped.
    int m = pos;
    // Two groups of 16 at once share the tap broadcasts.
    for (; m + 16 < end; m += 32)
    {
        // w + 16 - k + 15 reads as far as win[64 + m + 31], up to 14 values beyond the last
        // output's window.
        const float* w = win + kHeadTaps + m;
        __m512 a0 = _mm512_setzero_ps(), a1 = _mm512_setzero_ps(), a2 = _mm512_setzero_ps(), a3 = _mm512_setzero_ps();
        __m512 b0 = _mm512_setzero_ps(), b1 = _mm512_setzero_ps(), b2 = _mm512_setzero_ps(), b3 = _mm512_setzero_ps();
        for (int k = 0; k < kHeadTaps; k += 4)
        {
            const __m512 h0 = _mm512_set1_ps(h[k]);
            const __m512 h1 = _mm512_set1_ps(h[k + 1]);
            const __m512 h2 = _mm512_set1_ps(h[k + 2]);
            const __m512 h3 = _mm512_set1_ps(h[k + 3]);
            a0 = _mm512_fmadd_ps(h0, _mm512_loadu_ps(w - k), a0);
            a1 = _mm512_fmadd_ps(h1, _mm512_loadu_ps(w - k - 1), a1);
            a2 = _mm512_fmadd_ps(h2, _mm512_loadu_ps(w - k - 2), a2);
            a3 = _mm512_fmadd_ps(h3, _mm512_loadu_ps(w - k - 3), a3);
            b0 = _mm512_fmadd_ps(h0, _mm512_loadu_ps(w + 16 - k), b0);
            b1 = _mm512_fmadd_ps(h1, _mm512_loadu_ps(w + 16 - k - 1), b1);
            b2 = _mm512_fmadd_ps(h2, _mm512_loadu_ps(w + 16 - k - 2), b2);
            b3 = _mm512_fmadd_ps(h3, _mm512_loadu_ps(w + 16 - k - 3), b3);
        }
        _mm512_storeu_ps(headOut + m, _mm512_add_ps(_mm512_add_ps(a0, a1), _mm512_add_ps(a2, a3)));
        // The second group may run past the end: only its first end - m - 16 outputs are stored.
        _mm512_mask_storeu_ps(headOut + m + 16, firstLanes(end - m - 16),
                              _mm512_add_ps(_mm512_add_ps(b0, b1), _mm512_add_ps(b2, b3)));
    }
    // Up to 8 outputs left (one-sample host blocks): the AVX2 kernel's 8-wide sum costs less.
    if (end - m > 8)
        _mm512_mask_storeu_ps(headOut + m, firstLanes(end - m), headSum16(h, win + kHeadTaps + m));
    else if (m < end)
        headAvx2(h, win, m, end - m, headOut);
}

// macStep8 over 16 lanes.
__attribute__((target("avx512f"), always_inline)) inline void
macStep16(__m512& re, __m512& im, const float* xr, const float* xi, const float* kr, const float* ki)
{
    __m512 xr0 = _mm512_loadu_ps(xr), xi0 = _mm512_loadu_ps(xi);
    __m512 kr0 = _mm512_loadu_ps(kr), ki0 = _mm512_loadu_ps(ki);
    __asm__("" : "+v"(xr0), "+v"(xi0), "+v"(kr0), "+v"(ki0));
    re = _mm512_fnmadd_ps(xi0, ki0, _mm512_fmadd_ps(xr0, kr0, re));
    im = _mm512_fmadd_ps(xi0, kr0, _mm512_fmadd_ps(xr0, ki0, im));
}

__attribute__((target("avx2,fma,avx512f"))) void macAvx512(int active, int first, int slots, int bins, const float* kre,
                                                           const float* kim, const float* xre, const float* xim,
                                                           float* accRe, float* accIm)
{
    // Blocks of 72 bins, a 64-tap partition's whole spectrum: each partition
    // is read in one sweep, and ten independent accumulators keep the bins'
    // chains of fused operations overlapped.
    int b = 0;
    // bins is a multiple of 24, so after the 72-bin blocks, 0, 24 or 48 bins remain. The
    // accumulators are r0..r4 and i0..i4, ten in all.
    for (; b + 72 <= bins; b += 72)
    {
        __m512 r0 = _mm512_setzero_ps(), r1 = _mm512_setzero_ps(), r2 = _mm512_setzero_ps(), r3 = _mm512_setzero_ps();
        __m512 i0 = _mm512_setzero_ps(), i1 = _mm512_setzero_ps(), i2 = _mm512_setzero_ps(), i3 = _mm512_setzero_ps();
        __m256 r4 = _mm256_setzero_ps(), i4 = _mm256_setzero_ps();
        int slot = first;
        for (int p = 0; p < active; ++p)
        {
            const float* kr = kre + p * bins + b;
            const float* ki = kim + p * bins + b;
            const float* xr = xre + slot * bins + b;
            const float* xi = xim + slot * bins + b;
            macStep16(r0, i0, xr, xi, kr, ki);
            macStep16(r1, i1, xr + 16, xi + 16, kr + 16, ki + 16);
            macStep16(r2, i2, xr + 32, xi + 32, kr + 32, ki + 32);
            macStep16(r3, i3, xr + 48, xi + 48, kr + 48, ki + 48);
            // macStep8 loads with alignment; b is a multiple of 72 and b + 64 a multiple of 8
            // floats, so these addresses stay 32-byte aligned when the rows are.
            macStep8(r4, i4, xr + 64, xi + 64, kr + 64, ki + 64);
            slot = slot == 0 ? slots - 1 : slot - 1;
        }
        _mm512_storeu_ps(accRe + b, r0);
        _mm512_storeu_ps(accRe + b + 16, r1);
        _mm512_storeu_ps(accRe + b + 32, r2);
        _mm512_storeu_ps(accRe + b + 48, r3);
        // The aligned 256-bit store at b + 64 holds for the same reason; the 512-bit stores stay
        // unaligned.
        _mm256_store_ps(accRe + b + 64, r4);
        _mm512_storeu_ps(accIm + b, i0);
        _mm512_storeu_ps(accIm + b + 16, i1);
        _mm512_storeu_ps(accIm + b + 32, i2);
        _mm512_storeu_ps(accIm + b + 48, i3);
        _mm256_store_ps(accIm + b + 64, i4);
    }
    // The rest is 24 or 48 bins.
    for (; b < bins; b += kBinMultiple)
    {
        // Each 24-bin block takes one 16-lane step and one 8-lane step; for bins = 120 there is
        // one 72-bin block, then this loop runs at b = 72 and b = 96.
        __m512 r0 = _mm512_setzero_ps(), i0 = _mm512_setzero_ps();
        __m256 r1 = _mm256_setzero_ps(), i1 = _mm256_setzero_ps();
        int slot = first;
        for (int p = 0; p < active; ++p)
        {
            const float* kr = kre + p * bins + b;
            const float* ki = kim + p * bins + b;
            const float* xr = xre + slot * bins + b;
            const float* xi = xim + slot * bins + b;
            macStep16(r0, i0, xr, xi, kr, ki);
            macStep8(r1, i1, xr + 16, xi + 16, kr + 16, ki + 16);
            slot = slot == 0 ? slots - 1 : slot - 1;
        }
        _mm512_storeu_ps(accRe + b, r0);
        // b + 16 is a multiple of 8 floats, so the aligned 256-bit store is valid here too.
        _mm256_store_ps(accRe + b + 16, r1);
        _mm512_storeu_ps(accIm + b, i0);
        _mm256_store_ps(accIm + b + 16, i1);
    }
}

#endif // VARNOK_FAST_X86

} // namespace

ConvolutionKernels convolutionKernels()
{
#if VARNOK_FAST_X86
    // activeSimdLevel applies the cap set by limitSimdLevel and the VARNOK_SIMD override. Calls
    // made after a cap change get the new pair, while pairs already returned stay as they were.
    switch (activeSimdLevel())
    {
    case SimdLevel::Avx512:
        return {headAvx512, macAvx512};
    case SimdLevel::Avx2:
        return {headAvx2, macAvx2};
    case SimdLevel::Baseline:
        break;
    }
    // Baseline x86 pairs the SSE2 head with the scalar multiply-accumulate.
    return {headSse2, macScalar};
#else
    // Outside x86, both loops are the portable scalar ones.
    return {headScalar, macScalar};
#endif
}

} // namespace FAST::detail
