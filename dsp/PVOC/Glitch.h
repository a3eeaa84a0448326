#pragma once

#include "dsp/FAST/AlignedBuffer.h"
#include "dsp/FAST/FASTFFT.h"
#include "dsp/PVOC/RingBuffer.h"

#include <array>
#include <cstdint>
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
    int sampleRate;    // Hz
    unsigned fftSize;  // N, a power of two, at most 8192
    FASTFFT fft;       // N points
    unsigned hop;      // N / 4
    RingBuffer input;  // 4N, samples waiting to be framed
    RingBuffer output; // 2N, overlap-added output, cleared as it is read
    // N each, room for a frame's polar form. Not filled: scaling the complex
    // bins by the mask keeps their phases just as the polar round trip would.
    FAST::AlignedBuffer<float> magnitude;
    FAST::AlignedBuffer<float> phase;
    FAST::AlignedBuffer<float> frame;          // 16384, time-domain frame
    FAST::AlignedBuffer<float> window;         // N, symmetric Hann, zero at both ends
    FAST::AlignedBuffer<float> spectrum;       // 16384, CCS spectrum of the frame
    FAST::AlignedBuffer<float> mask;           // N, gains used without the complement flag; 0 .. N/2 - 1 read
    FAST::AlignedBuffer<float> complementMask; // N, gains used with it; 0 .. N/2 - 1 read
    std::vector<float> binLogFrequency;        // N, ln of each bin's centre frequency (bin 0: -10)

    // fftSize: N, a power of two up to 8192; sampleRate in Hz. The owner
    // writes entries 0 .. N/2 - 1 of both masks before every process.
    // Allocates (and plans the FFT).
    Glitch(unsigned fftSize, int sampleRate);

    // Takes n samples from inout and writes n samples back, the input
    // delayed by exactly 2N samples (blocks longer than N are taken in parts
    // of N). Audio thread; no allocation; one forward and one inverse FFT per
    // hop of output consumed.
    void process(unsigned n, float* inout, bool useComplementMask);

    // For an owner that multiplies the output by 0 for a while: advances the
    // rings and the frame schedule exactly as process(n, a copy of in, ...)
    // would, but makes no frame and no output. Each frame that falls due is
    // owed, with a copy of the gains the masks hold now; the next process
    // first makes the owed frames whose output is still pending, so from
    // then on its output is exactly what process would have given all along.
    // Audio thread; no allocation; a copy of N/2 gains per hop of input.
    void skip(unsigned n, const float* in, bool useComplementMask);

    // The most frames a part of at most N samples can leave pending: their
    // output starts lie a hop apart, strictly within N samples either side
    // of the read position. skip makes the oldest at once should a ninth
    // fall due, so a wrong count could cost time but never exactness.
    static constexpr unsigned kMaxOwedFrames = 8;

  private:
    // A frame skip left unmade: where its input starts in the input ring,
    // where its output starts in the output ring and in the output stream.
    struct OwedFrame
    {
        int inputIndex = 0;
        int outputIndex = 0;
        std::uint64_t outputStart = 0;
    };

    void processPart(unsigned n, float* inout, bool useComplementMask);
    void skipPart(unsigned n, const float* in, bool useComplementMask);
    // The windowed input in frame becomes the windowed, masked output frame.
    void makeFrame(const float* gain);
    // Makes the oldest owed frame and adds the part of it not yet consumed.
    void payOldestOwedFrame();

    std::array<OwedFrame, kMaxOwedFrames> owed{}; // a ring, oldest at owedFirst
    FAST::AlignedBuffer<float> owedGains;         // kMaxOwedFrames rows of N/2 gains
    unsigned owedFirst = 0;
    unsigned owedCount = 0;
    std::uint64_t outputConsumed = 0; // output samples handed out (or skipped) so far
};

} // namespace PVOC
