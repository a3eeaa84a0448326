#include "dsp/PVOC/Glitch.h"

#include "dsp/FAST/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace PVOC
{
namespace
{
constexpr std::size_t kFrameCapacity = 16384;
}

Glitch::Glitch(unsigned fftSize_, int sampleRate_)
    : sampleRate(sampleRate_), fftSize(fftSize_), fft(static_cast<int>(fftSize_)), hop(fftSize_ / 4),
      input(4 * fftSize_), output(2 * fftSize_), magnitude(fftSize_), phase(fftSize_), frame(kFrameCapacity),
      window(fftSize_), spectrum(kFrameCapacity), mask(fftSize_), complementMask(fftSize_), binLogFrequency(fftSize_),
      owedGains(static_cast<std::size_t>(kMaxOwedFrames) * (fftSize_ / 2))
{
    output.clearOnRead = true;

    const float step = (1.0f / static_cast<float>(fftSize - 1)) * 6.2831855f;
    for (unsigned i = 0; i < fftSize; ++i)
        window[i] = 0.5f - 0.5f * std::cos(static_cast<float>(i) * step);

    binLogFrequency[0] = -10.0f;
    for (unsigned i = 1; i < fftSize; ++i)
        binLogFrequency[i] =
            std::log(static_cast<float>(sampleRate) * static_cast<float>(i) / static_cast<float>(fftSize));
}

void Glitch::process(unsigned n, float* inout, bool useComplementMask)
{
    // A part longer than a frame would let the tail of a new frame wrap onto
    // output not yet read; parts of at most N keep the exact 2N delay.
    while (n > fftSize)
    {
        processPart(fftSize, inout, useComplementMask);
        inout += fftSize;
        n -= fftSize;
    }
    processPart(n, inout, useComplementMask);
}

void Glitch::skip(unsigned n, const float* in, bool useComplementMask)
{
    // The same parts as process, so the frame schedule is the same.
    while (n > fftSize)
    {
        skipPart(fftSize, in, useComplementMask);
        in += fftSize;
        n -= fftSize;
    }
    skipPart(n, in, useComplementMask);
}

void Glitch::processPart(unsigned n, float* inout, bool useComplementMask)
{
    while (owedCount > 0)
        payOldestOwedFrame();

    const int size = static_cast<int>(fftSize);
    input.write(inout, n);

    // Frames are made only as fast as output is consumed.
    while (input.available() >= size && output.available() < static_cast<int>(n))
    {
        input.read(frame.data(), fftSize, hop);
        makeFrame(useComplementMask ? complementMask.data() : mask.data());
        output.overlapAdd(frame.data(), fftSize, hop);
    }

    output.read(inout, n, n);
    outputConsumed += n;
}

void Glitch::skipPart(unsigned n, const float* in, bool useComplementMask)
{
    const int size = static_cast<int>(fftSize);
    const unsigned bins = fftSize / 2;
    input.write(in, n);

    while (input.available() >= size && output.available() < static_cast<int>(n))
    {
        if (owedCount == kMaxOwedFrames)
            payOldestOwedFrame();
        const unsigned slot = (owedFirst + owedCount) % kMaxOwedFrames;
        // The frame would be added where the write index stands, which the
        // read index reaches after the samples still available.
        owed[slot] = {input.readIndex, output.writeIndex,
                      outputConsumed + static_cast<std::uint64_t>(output.available())};
        const float* gain = useComplementMask ? complementMask.data() : mask.data();
        std::copy(gain, gain + bins, owedGains.data() + static_cast<std::size_t>(slot) * bins);
        ++owedCount;
        input.consume(hop);
        output.advanceWrite(hop);
    }

    output.consume(n);
    outputConsumed += n;
    // Frames whose output has gone by unheard are never needed.
    while (owedCount > 0 && owed[owedFirst].outputStart + fftSize <= outputConsumed)
    {
        owedFirst = (owedFirst + 1) % kMaxOwedFrames;
        --owedCount;
    }
}

void Glitch::makeFrame(const float* gain)
{
    const int size = static_cast<int>(fftSize);
    const int bins = size / 2;
    FAST::multiply(size, window.data(), frame.data());
    fft.forward(frame.data(), spectrum.data());

    // Scaling a bin by its gain keeps its phase: the same as scaling the
    // magnitude of its polar form, without the round trip. The Nyquist bin
    // passes unmasked.
    float* bin = spectrum.data();
    for (int k = 0; k < bins; ++k)
    {
        bin[2 * k] *= gain[k];
        bin[2 * k + 1] *= gain[k];
    }

    fft.inverse(spectrum.data(), frame.data());
    FAST::multiply(size, window.data(), frame.data());
}

void Glitch::payOldestOwedFrame()
{
    const OwedFrame& owedFrame = owed[owedFirst];
    // Its input is still in the ring: a pending frame began at most 3N
    // samples ago, and the ring holds 4N.
    input.copyAt(owedFrame.inputIndex, frame.data(), fftSize);
    makeFrame(owedGains.data() + static_cast<std::size_t>(owedFirst) * (fftSize / 2));

    // The consumed head is gone (read and cleared); the rest is added where
    // the frame would have been, after the frames made before it and before
    // those made after, so every sum keeps its order.
    const auto gone =
        static_cast<unsigned>(outputConsumed > owedFrame.outputStart ? outputConsumed - owedFrame.outputStart : 0);
    int index = owedFrame.outputIndex + static_cast<int>(gone);
    if (index >= output.size)
        index -= output.size;
    output.addAt(index, frame.data() + gone, fftSize - gone);

    owedFirst = (owedFirst + 1) % kMaxOwedFrames;
    --owedCount;
}

} // namespace PVOC
