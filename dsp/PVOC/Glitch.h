#pragma once

#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/FASTFFT.h"
#include "dsp/PVOC/RingBuffer.h"

#include <vector>

namespace PVOC
{

// Short-time Fourier stage that scales the magnitude of every bin below
// Nyquist by a per-bin gain from one of two masks, keeps the phases and
// resynthesises by overlap-add (Hann window applied twice, hop N/4, not
// normalised: unit masks give the input times about 1.4993 for N = 2048).
// The output is the processed input delayed by exactly 2N samples.
// Allocates only in the constructor.
struct Glitch
{
    int sampleRate;                      // Hz
    unsigned fftSize;                    // N, a power of two, at most 8192
    FASTFFT fft;                         // N points
    unsigned hop;                        // N / 4
    RingBuffer input;                    // 4N, samples waiting to be framed
    RingBuffer output;                   // 2N, overlap-added output, cleared as it is read
    // N each, room for a frame's polar form. Not filled: scaling the complex
    // bins by the mask keeps their phases just as the polar round trip would.
    FAST::AlignedBuffer<float> magnitude;
    FAST::AlignedBuffer<float> phase;
    FAST::AlignedBuffer<float> frame;     // 16384, time-domain frame
    FAST::AlignedBuffer<float> window;    // N, symmetric Hann, zero at both ends
    FAST::AlignedBuffer<float> spectrum;  // 16384, CCS spectrum of the frame
    FAST::AlignedBuffer<float> mask;      // N, gains used without the complement flag; 0 .. N/2 - 1 read
    FAST::AlignedBuffer<float> complementMask; // N, gains used with it; 0 .. N/2 - 1 read
    std::vector<float> binLogFrequency;  // N, ln of each bin's centre frequency (bin 0: -10)

    // fftSize: N, a power of two up to 8192; sampleRate in Hz. The owner
    // writes entries 0 .. N/2 - 1 of both masks before every process.
    // Allocates (and plans the FFT).
    Glitch(unsigned fftSize, int sampleRate);

    // Takes n samples from inout and writes n samples back, the input
    // delayed by exactly 2N samples (blocks longer than N are taken in parts
    // of N). Audio thread; no allocation; one forward and one inverse FFT per
    // hop of output consumed.
    void process(unsigned n, float* inout, bool useComplementMask);

private:
    void processPart(unsigned n, float* inout, bool useComplementMask);
};

} // namespace PVOC
