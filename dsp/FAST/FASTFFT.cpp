#include "dsp/FAST/FASTFFT.h"

#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/FftwPlanning.h"

#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <cstring>

struct FASTFFT::impl
{
    int size = 0;                          // N
    FAST::AlignedBuffer<float> realBuf;    // N floats: forward input / inverse output staging
    FAST::AlignedBuffer<float> complexBuf; // N + 2 floats: forward output / inverse input staging
    fftwf_plan forwardPlan = nullptr;      // r2c, realBuf -> complexBuf
    fftwf_plan inversePlan = nullptr;      // c2r, complexBuf -> realBuf (destroys its input)

    explicit impl(int n) : size(n), realBuf(static_cast<std::size_t>(n)), complexBuf(static_cast<std::size_t>(n) + 2)
    {
        auto* c = reinterpret_cast<fftwf_complex*>(complexBuf.data());
        const auto lock = FAST::detail::lockFftwPlanner();
        forwardPlan = fftwf_plan_dft_r2c_1d(n, realBuf.data(), c, FAST::detail::fftwPlanFlags());
        inversePlan = fftwf_plan_dft_c2r_1d(n, c, realBuf.data(), FAST::detail::fftwPlanFlags());
    }

    ~impl()
    {
        const auto lock = FAST::detail::lockFftwPlanner();
        if (forwardPlan != nullptr)
            fftwf_destroy_plan(forwardPlan);
        if (inversePlan != nullptr)
            fftwf_destroy_plan(inversePlan);
    }

    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;
};

namespace
{

int transformLength(int size)
{
    const int order = static_cast<int>(std::log2(static_cast<double>(size)));
    return 1 << (order < 1 ? 1 : order);
}

// New-array execution needs the same SIMD alignment as the planned arrays
// (which are cache-line aligned, so alignment-of 0).
bool alignedLikePlan(const float* p)
{
    return fftwf_alignment_of(const_cast<float*>(p)) == 0;
}

bool overlaps(const float* a, std::size_t na, const float* b, std::size_t nb)
{
    const auto a0 = reinterpret_cast<std::uintptr_t>(a);
    const auto b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + nb * sizeof(float) && b0 < a0 + na * sizeof(float);
}

} // namespace

FASTFFT::FASTFFT(int size) : pimpl(std::make_shared<impl>(transformLength(size))) {}

FASTFFT::~FASTFFT() = default;

int FASTFFT::getSize() const
{
    return pimpl->size;
}

void FASTFFT::forward(const float* src, float* dst)
{
    impl& d = *pimpl;
    const auto n = static_cast<std::size_t>(d.size);
    if (alignedLikePlan(src) && alignedLikePlan(dst) && !overlaps(src, n, dst, n + 2))
    {
        // Out-of-place r2c preserves its input.
        fftwf_execute_dft_r2c(d.forwardPlan, const_cast<float*>(src), reinterpret_cast<fftwf_complex*>(dst));
        return;
    }
    std::memcpy(d.realBuf.data(), src, n * sizeof(float));
    fftwf_execute_dft_r2c(d.forwardPlan, d.realBuf.data(), reinterpret_cast<fftwf_complex*>(d.complexBuf.data()));
    std::memcpy(dst, d.complexBuf.data(), (n + 2) * sizeof(float));
}

void FASTFFT::inverse(const float* src, float* dst)
{
    impl& d = *pimpl;
    const auto n = static_cast<std::size_t>(d.size);
    // c2r destroys its input, so the spectrum is always staged.
    std::memcpy(d.complexBuf.data(), src, (n + 2) * sizeof(float));
    auto* c = reinterpret_cast<fftwf_complex*>(d.complexBuf.data());
    // N is a power of two, so multiplying by 1/N is exactly dividing by N.
    const float scale = 1.0f / static_cast<float>(d.size);
    float* out = alignedLikePlan(dst) ? dst : d.realBuf.data();
    fftwf_execute_dft_c2r(d.inversePlan, c, out);
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = out[i] * scale;
}
