#pragma once

// Real FFT of power-of-two size N, in place of IPP's
// ippsFFTFwd_RToCCS_32f / ippsFFTInv_CCSToR_32f, on FFTW3 (single precision).
//
// Spectra are in CCS packing: N + 2 floats Re0, Im0, Re1, Im1, ..., Re(N/2),
// Im(N/2); bin k is the pair at floats 2k and 2k + 1, Im0 = Im(N/2) = 0.
// forward is not scaled; inverse is scaled by 1/N, so forward then inverse
// returns the input and the inverse of a flat unit spectrum is a unit impulse.
//
// Construction plans the transforms (under a process-wide lock: FFTW's planner
// is not thread-safe) and allocates every buffer; forward and inverse
// allocate nothing and take no lock. One thread at a time per object.

#include <memory>

class FASTFFT
{
  public:
    // size must be a power of two, at least 2; order = log2(size) computed in
    // double precision and truncated, so the transform length is 2^order.
    explicit FASTFFT(int size);
    ~FASTFFT();

    FASTFFT(const FASTFFT&) = delete;
    FASTFFT& operator=(const FASTFFT&) = delete;
    FASTFFT(FASTFFT&&) noexcept = default;
    FASTFFT& operator=(FASTFFT&&) noexcept = default;

    // N real samples to N + 2 floats in CCS order, unscaled. src and dst may
    // be the same buffer (of N + 2 floats) or any other unaligned buffers.
    void forward(const float* src, float* dst);

    // N + 2 CCS floats to N real samples, scaled by 1/N. The imaginary parts
    // of bins 0 and N/2 are ignored. src is not modified; src and dst may be
    // the same buffer.
    void inverse(const float* src, float* dst);

    // N, the transform length.
    int getSize() const;

    struct impl;

  private:
    std::shared_ptr<impl> pimpl;
};
