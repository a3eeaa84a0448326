#include "dsp/FAST/FIRFilter.h"

#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/CpuDispatch.h"
#include "dsp/FAST/FftwPlanning.h"

#include <fftw3.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VARNOK_FAST_X86 1
#endif

// Zero-latency uniformly partitioned convolution.
//
// The kernel h (up to maxTaps taps) is cut into partitions of B = 64 taps.
// Partition 0 (the head, taps 0..63) runs in direct form, sample by sample,
// so the filter has no latency. Partitions 1..T (the tail) run in the
// frequency domain: every completed 64-sample input frame q is transformed
// with a 128-point real FFT of [frame q-1, frame q] and kept in a frequency-
// domain delay line (FDL) of T spectra. The tail's contribution to the next
// frame F uses only input up to the end of frame F-1, so at the start of each
// frame it is computed all at once, by overlap-save:
//     tail(F) = last 64 samples of IFFT( sum_{p=1..T} H_p * X_{F-p} ),
// where H_p is the 128-point spectrum of taps 64p..64p+63 (zero-padded).
// Output = head (direct form on the last 64 inputs) + tail.
//
// The FDL and the head window hold the input history independently of the
// kernel, so a new kernel (new H_p and head taps) applies from the next output
// sample on with the earlier input still contributing: a change in the middle
// of a frame recomputes that frame's tail from the same FDL. Each output
// sample's arithmetic depends only on its position in its frame, never on how
// the signal was cut into blocks, so any blocking gives bit-identical output.
// The result equals the direct-form FIR within single-precision rounding of
// the FFTs (see tests/dsp/FastFirFilterTest.cpp for the stated tolerance).

namespace FAST
{
namespace
{

constexpr int kPart = 64;                 // B: partition and frame length
constexpr int kFft = 2 * kPart;           // FFT length
constexpr int kBins = kFft / 2 + 1;       // 65
constexpr int kBinsPadded = 72;           // a multiple of 8 (and of 24)
constexpr int kWindow = 2 * kPart + 8;    // previous frame, current frame, pad for whole-vector reads
constexpr int kHeadOut = kPart + 8;

using HeadKernel = void (*)(const float* h, const float* win, int pos, int len, float* headOut);
using MacKernel = void (*)(int active, int newest, int slots, const float* kre, const float* kim, const float* xre,
                           const float* xim, float* accRe, float* accIm);

// head[m] = sum_{k<64} h[k] * win[64 + m - k] for m in [pos, pos + len).
// Each m is summed in four interleaved partial sums (k mod 4), combined as
// (s0 + s1) + (s2 + s3), whatever the lane width, so every kernel path gives
// each sample the same arithmetic no matter where its block starts.
void headScalar(const float* h, const float* win, int pos, int len, float* headOut)
{
    for (int m = pos; m < pos + len; ++m)
    {
        const float* w = win + kPart + m;
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
        for (int k = 0; k < kPart; k += 4)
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
void macScalar(int active, int newest, int slots, const float* kre, const float* kim, const float* xre,
               const float* xim, float* __restrict accRe, float* __restrict accIm)
{
    for (int b = 0; b < kBinsPadded; ++b)
    {
        accRe[b] = 0.0f;
        accIm[b] = 0.0f;
    }
    int slot = newest;
    for (int p = 0; p < active; ++p)
    {
        const float* __restrict kr = kre + p * kBinsPadded;
        const float* __restrict ki = kim + p * kBinsPadded;
        const float* __restrict xr = xre + slot * kBinsPadded;
        const float* __restrict xi = xim + slot * kBinsPadded;
        for (int b = 0; b < kBinsPadded; ++b)
        {
            accRe[b] += xr[b] * kr[b] - xi[b] * ki[b];
            accIm[b] += xr[b] * ki[b] + xi[b] * kr[b];
        }
        slot = slot == 0 ? slots - 1 : slot - 1;
    }
}

#if VARNOK_FAST_X86

void headSse2(const float* h, const float* win, int pos, int len, float* headOut)
{
    for (int m = pos; m < pos + len; m += 4)
    {
        const float* w = win + kPart + m;
        __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps(), s3 = _mm_setzero_ps();
        for (int k = 0; k < kPart; k += 4)
        {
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
    int m = pos;
    // Two groups of 8 at once share the tap broadcasts.
    for (; m + 8 < pos + len; m += 16)
    {
        const float* w = win + kPart + m;
        __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();
        __m256 b0 = _mm256_setzero_ps(), b1 = _mm256_setzero_ps(), b2 = _mm256_setzero_ps(), b3 = _mm256_setzero_ps();
        for (int k = 0; k < kPart; k += 4)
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
        const float* w = win + kPart + m;
        __m256 a0 = _mm256_setzero_ps(), a1 = _mm256_setzero_ps(), a2 = _mm256_setzero_ps(), a3 = _mm256_setzero_ps();
        for (int k = 0; k < kPart; k += 4)
        {
            a0 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k), _mm256_loadu_ps(w - k), a0);
            a1 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 1), _mm256_loadu_ps(w - k - 1), a1);
            a2 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 2), _mm256_loadu_ps(w - k - 2), a2);
            a3 = _mm256_fmadd_ps(_mm256_broadcast_ss(h + k + 3), _mm256_loadu_ps(w - k - 3), a3);
        }
        _mm256_storeu_ps(headOut + m, _mm256_add_ps(_mm256_add_ps(a0, a1), _mm256_add_ps(a2, a3)));
    }
}

__attribute__((target("avx2,fma"))) void macAvx2(int active, int newest, int slots, const float* kre,
                                                 const float* kim, const float* xre, const float* xim, float* accRe,
                                                 float* accIm)
{
    // Three blocks of 24 bins; each block's six accumulators stay in registers.
    for (int b = 0; b < kBinsPadded; b += 24)
    {
        __m256 r0 = _mm256_setzero_ps(), r1 = _mm256_setzero_ps(), r2 = _mm256_setzero_ps();
        __m256 i0 = _mm256_setzero_ps(), i1 = _mm256_setzero_ps(), i2 = _mm256_setzero_ps();
        int slot = newest;
        for (int p = 0; p < active; ++p)
        {
            const float* kr = kre + p * kBinsPadded + b;
            const float* ki = kim + p * kBinsPadded + b;
            const float* xr = xre + slot * kBinsPadded + b;
            const float* xi = xim + slot * kBinsPadded + b;
            __m256 xr0 = _mm256_load_ps(xr), xi0 = _mm256_load_ps(xi);
            __m256 kr0 = _mm256_load_ps(kr), ki0 = _mm256_load_ps(ki);
            r0 = _mm256_fnmadd_ps(xi0, ki0, _mm256_fmadd_ps(xr0, kr0, r0));
            i0 = _mm256_fmadd_ps(xi0, kr0, _mm256_fmadd_ps(xr0, ki0, i0));
            __m256 xr1 = _mm256_load_ps(xr + 8), xi1 = _mm256_load_ps(xi + 8);
            __m256 kr1 = _mm256_load_ps(kr + 8), ki1 = _mm256_load_ps(ki + 8);
            r1 = _mm256_fnmadd_ps(xi1, ki1, _mm256_fmadd_ps(xr1, kr1, r1));
            i1 = _mm256_fmadd_ps(xi1, kr1, _mm256_fmadd_ps(xr1, ki1, i1));
            __m256 xr2 = _mm256_load_ps(xr + 16), xi2 = _mm256_load_ps(xi + 16);
            __m256 kr2 = _mm256_load_ps(kr + 16), ki2 = _mm256_load_ps(ki + 16);
            r2 = _mm256_fnmadd_ps(xi2, ki2, _mm256_fmadd_ps(xr2, kr2, r2));
            i2 = _mm256_fmadd_ps(xi2, kr2, _mm256_fmadd_ps(xr2, ki2, i2));
            slot = slot == 0 ? slots - 1 : slot - 1;
        }
        _mm256_store_ps(accRe + b, r0);
        _mm256_store_ps(accRe + b + 8, r1);
        _mm256_store_ps(accRe + b + 16, r2);
        _mm256_store_ps(accIm + b, i0);
        _mm256_store_ps(accIm + b + 8, i1);
        _mm256_store_ps(accIm + b + 16, i2);
    }
}

#endif // VARNOK_FAST_X86

void deinterleave(const float* c, float* re, float* im)
{
    for (int b = 0; b < kBins; ++b)
    {
        re[b] = c[2 * b];
        im[b] = c[2 * b + 1];
    }
}

void interleave(const float* re, const float* im, float* c)
{
    for (int b = 0; b < kBins; ++b)
    {
        c[2 * b] = re[b];
        c[2 * b + 1] = im[b];
    }
}

} // namespace

struct FIRFilter::impl
{
    int maxBlockSize;
    int maxTaps;
    int numTaps = 0;
    int slots;          // T: tail partitions the capacity needs (FDL length)
    int activeTail = 0; // tail partitions holding taps of the current kernel
    int pos = 0;        // samples of the current frame already filtered
    int newest = 0;     // FDL slot of the newest input spectrum
    bool tailValid = false;

    AlignedBuffer<float> taps;    // maxTaps: the current kernel (compared on reload)
    AlignedBuffer<float> head;    // 64: taps 0..63, zero-padded
    AlignedBuffer<float> win;     // previous frame, current frame
    AlignedBuffer<float> headOut; // head outputs of the current frame
    AlignedBuffer<float> tail;    // tail outputs of the current frame
    AlignedBuffer<float> kre, kim; // slots x 72: tail partition spectra, scaled by 1/128
    AlignedBuffer<float> xre, xim; // slots x 72: FDL of input spectra
    AlignedBuffer<float> accRe, accIm;
    AlignedBuffer<float> fftReal;    // 128
    AlignedBuffer<float> fftComplex; // 130 (65 interleaved bins)
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan inversePlan = nullptr;
    HeadKernel headKernel = headScalar;
    MacKernel macKernel = macScalar;

    impl(int blockSize, int tapCapacity)
        : maxBlockSize(std::max(blockSize, 1)),
          maxTaps(std::max(tapCapacity, 1)),
          slots((maxTaps + kPart - 1) / kPart - 1),
          taps(static_cast<std::size_t>(maxTaps)),
          head(kPart),
          win(kWindow),
          headOut(kHeadOut),
          tail(kPart),
          kre(static_cast<std::size_t>(slots) * kBinsPadded),
          kim(static_cast<std::size_t>(slots) * kBinsPadded),
          xre(static_cast<std::size_t>(slots) * kBinsPadded),
          xim(static_cast<std::size_t>(slots) * kBinsPadded),
          accRe(kBinsPadded),
          accIm(kBinsPadded),
          fftReal(kFft),
          fftComplex(kFft + 2)
    {
#if VARNOK_FAST_X86
        if (detail::activeSimdLevel() == detail::SimdLevel::Avx2)
        {
            headKernel = headAvx2;
            macKernel = macAvx2;
        }
        else
        {
            headKernel = headSse2;
            macKernel = macScalar;
        }
#endif
        if (slots > 0)
        {
            auto* c = reinterpret_cast<fftwf_complex*>(fftComplex.data());
            const auto lock = detail::lockFftwPlanner();
            forwardPlan = fftwf_plan_dft_r2c_1d(kFft, fftReal.data(), c, FFTW_ESTIMATE);
            inversePlan = fftwf_plan_dft_c2r_1d(kFft, c, fftReal.data(), FFTW_ESTIMATE);
        }
    }

    ~impl()
    {
        if (slots > 0)
        {
            const auto lock = detail::lockFftwPlanner();
            fftwf_destroy_plan(forwardPlan);
            fftwf_destroy_plan(inversePlan);
        }
    }

    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;

    void load(int count, const float* src)
    {
        std::memcpy(taps.data(), src, static_cast<std::size_t>(count) * sizeof(float));
        std::fill(taps.begin() + count, taps.end(), 0.0f);
        numTaps = count;
        std::memcpy(head.data(), taps.data(), static_cast<std::size_t>(std::min(maxTaps, kPart)) * sizeof(float));

        const int used = count <= kPart ? 0 : (count + kPart - 1) / kPart - 1;
        constexpr float scale = 1.0f / static_cast<float>(kFft); // exact: a power of two
        for (int p = 0; p < used; ++p)
        {
            const int first = (p + 1) * kPart;
            const int n = std::min(kPart, count - first);
            for (int i = 0; i < n; ++i)
                fftReal[static_cast<std::size_t>(i)] = taps[static_cast<std::size_t>(first + i)] * scale;
            std::fill(fftReal.begin() + n, fftReal.end(), 0.0f);
            fftwf_execute(forwardPlan);
            deinterleave(fftComplex.data(), kre.data() + p * kBinsPadded, kim.data() + p * kBinsPadded);
        }
        // Partitions the previous kernel used beyond the new one.
        for (int p = used; p < activeTail; ++p)
        {
            std::fill(kre.begin() + p * kBinsPadded, kre.begin() + (p + 1) * kBinsPadded, 0.0f);
            std::fill(kim.begin() + p * kBinsPadded, kim.begin() + (p + 1) * kBinsPadded, 0.0f);
        }
        activeTail = used;
        tailValid = false;
    }

    void computeTail()
    {
        if (activeTail == 0)
        {
            tail.clear();
        }
        else
        {
            macKernel(activeTail, newest, slots, kre.data(), kim.data(), xre.data(), xim.data(), accRe.data(),
                      accIm.data());
            interleave(accRe.data(), accIm.data(), fftComplex.data());
            fftwf_execute(inversePlan);
            std::memcpy(tail.data(), fftReal.data() + kPart, kPart * sizeof(float));
        }
        tailValid = true;
    }

    void completeFrame()
    {
        if (slots > 0)
        {
            std::memcpy(fftReal.data(), win.data(), kFft * sizeof(float));
            fftwf_execute(forwardPlan);
            newest = newest + 1 == slots ? 0 : newest + 1;
            deinterleave(fftComplex.data(), xre.data() + newest * kBinsPadded, xim.data() + newest * kBinsPadded);
        }
        std::memcpy(win.data(), win.data() + kPart, kPart * sizeof(float));
        pos = 0;
        tailValid = false;
    }

    void process(unsigned n, const float* in, float* out)
    {
        unsigned done = 0;
        while (done < n)
        {
            if (!tailValid)
                computeTail();
            const int len = static_cast<int>(std::min<unsigned>(n - done, static_cast<unsigned>(kPart - pos)));
            // The input is taken before the output is written: in == out is fine.
            std::memcpy(win.data() + kPart + pos, in + done, static_cast<std::size_t>(len) * sizeof(float));
            headKernel(head.data(), win.data(), pos, len, headOut.data());
            const float* hp = headOut.data() + pos;
            const float* tp = tail.data() + pos;
            float* o = out + done;
            for (int i = 0; i < len; ++i)
                o[i] = hp[i] + tp[i];
            pos += len;
            done += static_cast<unsigned>(len);
            if (pos == kPart)
                completeFrame();
        }
    }
};

FIRFilter::FIRFilter(int maxBlockSize, int maxTaps) : pimpl(std::make_shared<impl>(maxBlockSize, maxTaps)) {}

void FIRFilter::setCoefficients(unsigned n, const float* taps)
{
    impl& d = *pimpl;
    const int count = static_cast<int>(std::min<unsigned>(n, static_cast<unsigned>(d.maxTaps)));
    // The processor reloads the same kernel every block: a comparison is all that costs.
    if (count == d.numTaps && std::memcmp(d.taps.data(), taps, static_cast<std::size_t>(count) * sizeof(float)) == 0)
        return;
    d.load(count, taps);
}

void FIRFilter::process(unsigned n, const float* in, float* out)
{
    pimpl->process(n, in, out);
}

int FIRFilter::getLatency() const
{
    return (pimpl->numTaps - 1) >> 1;
}

int FIRFilter::getNumTaps() const
{
    return pimpl->numTaps;
}

int FIRFilter::getMaxTaps() const
{
    return pimpl->maxTaps;
}

int FIRFilter::getMaxBlockSize() const
{
    return pimpl->maxBlockSize;
}

} // namespace FAST
