#include "dsp/PVOC/Glitch.h"

#include "dsp/FAST/VectorOps.h"

#include <cmath>

namespace PVOC
{
namespace
{
constexpr std::size_t kFrameCapacity = 16384;
}

Glitch::Glitch(unsigned fftSize_, int sampleRate_)
    : sampleRate(sampleRate_),
      fftSize(fftSize_),
      fft(static_cast<int>(fftSize_)),
      hop(fftSize_ / 4),
      input(4 * fftSize_),
      output(2 * fftSize_),
      magnitude(fftSize_),
      phase(fftSize_),
      frame(kFrameCapacity),
      window(fftSize_),
      spectrum(kFrameCapacity),
      mask(fftSize_),
      complementMask(fftSize_),
      binLogFrequency(fftSize_)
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

void Glitch::processPart(unsigned n, float* inout, bool useComplementMask)
{
    const int size = static_cast<int>(fftSize);
    const int bins = size / 2;
    input.write(inout, n);

    // Frames are made only as fast as output is consumed.
    while (input.available() >= size && output.available() < static_cast<int>(n))
    {
        input.read(frame.data(), fftSize, hop);
        FAST::multiply(size, window.data(), frame.data());
        fft.forward(frame.data(), spectrum.data());

        // Scaling a bin by its gain keeps its phase: the same as scaling the
        // magnitude of its polar form, without the round trip. The Nyquist
        // bin passes unmasked.
        const float* gain = useComplementMask ? complementMask.data() : mask.data();
        float* bin = spectrum.data();
        for (int k = 0; k < bins; ++k)
        {
            bin[2 * k] *= gain[k];
            bin[2 * k + 1] *= gain[k];
        }

        fft.inverse(spectrum.data(), frame.data());
        FAST::multiply(size, window.data(), frame.data());
        output.overlapAdd(frame.data(), fftSize, hop);
    }

    output.read(inout, n, n);
}

} // namespace PVOC
