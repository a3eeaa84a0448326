/*
 * Splits one signal into bands with linear-phase FIR filters held in one bank. The constructor
 * derives log crossover frequencies, band centres and transition half-widths. For each band it
 * then designs a sampled magnitude, turns it into a kernel by inverse FFT, symmetric folding and a
 * Kaiser window, and loads that kernel into the bank. magnitude and kernel are shared scratch that
 * each designKernel call overwrites, so after construction they hold the top band's design.
 */
#include "dsp/FixedBandCrossover.h"

#include "dsp/FAST/FASTFFT.h"
#include "dsp/FirDesign.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

FixedBandCrossover::FixedBandCrossover(std::vector<float> crossoverHz, int blockSize, int sampleRateHz, int length,
                                       float kaiserBeta, float transitionFraction)
    : sampleRate(static_cast<float>(sampleRateHz)), firLength(length), beta(kaiserBeta), transition(transitionFraction),
      magnitude(static_cast<std::size_t>(length / 2 + 1), 0.0f), kernel(static_cast<std::size_t>(length), 0.0f),
      filters(blockSize, length, static_cast<int>(crossoverHz.size()) + 1)
{
    const std::size_t k = crossoverHz.size();

    logCrossover.resize(k);
    for (std::size_t j = 0; j < k; ++j)
        logCrossover[j] = std::log(crossoverHz[j]);

    // Band centres in log frequency.
    centre.resize(k + 1);
    // Band 0's centre lies one octave below the first crossover.
    centre[0] = std::log(crossoverHz[0] / 2.0f);
    for (std::size_t j = 1; j < k; ++j)
        centre[j] = (logCrossover[j - 1] + logCrossover[j]) / 2.0f;
    centre[k] = (logCrossover[k - 1] + std::log(sampleRate / 2.0f)) / 2.0f;

    // Transition half-widths, shared by the two bands meeting at each crossover.
    halfWidth.resize(k);
    // Example at 48 kHz, one crossover at 1000 Hz, transition 0.1: ln 1000 = 6.908 and the centres
    // are ln 500 = 6.215 and (6.908 + ln 24000 = 10.086) / 2 = 8.497. The distances are 0.693 and
    // 1.589, so the half-width is 0.0693.
    for (std::size_t j = 0; j < k; ++j)
        halfWidth[j] = transition * std::min(centre[j + 1] - logCrossover[j], logCrossover[j] - centre[j]);

    for (std::size_t j = 0; j <= k; ++j)
    {
        designKernel(static_cast<int>(j));
        // setCoefficients runs straight after each design because designing the next band
        // overwrites kernel.
        filters.setCoefficients(static_cast<int>(j), static_cast<unsigned>(firLength), kernel.data());
    }
}

void FixedBandCrossover::designMagnitude(int band)
{
    const auto j = static_cast<std::size_t>(band);
    const std::size_t k = logCrossover.size();
    constexpr double pi = 3.14159265358979323846;

    // Lower transition (none for band 0) and upper transition (none for band K).
    const bool hasLower = j > 0;
    const bool hasUpper = j < k;
    const float gLow = hasLower ? halfWidth[j - 1] : 0.0f;
    const float gHigh = hasUpper ? halfWidth[j] : 0.0f;
    // With no lower transition lo = hi = -10, the value used for bin 0, so hi <= r holds at every
    // bin and the passband reaches DC. HUGE_VALF likewise carries the top band up to Nyquist.
    const float lo = hasLower ? logCrossover[j - 1] - gLow : -10.0f;
    const float hi = hasLower ? logCrossover[j - 1] + gLow : -10.0f;
    const float u1 = hasUpper ? logCrossover[j] - gHigh : HUGE_VALF;
    const float u2 = hasUpper ? logCrossover[j] + gHigh : HUGE_VALF;

    const int bins = firLength / 2 + 1;
    for (int i = 0; i < bins; ++i)
    {
        const float r = i == 0 ? -10.0f : std::log(static_cast<float>(i) * sampleRate / static_cast<float>(firLength));
        float m;
        // Both neighbours at crossover L use half-width g and the same cosine argument, one as 0.5
        // - 0.5 cos and the other as 0.5 + 0.5 cos, so they sum to 1. At r = L each is 0.5.
        if (hi <= r && r <= u1)
            m = 1.0f;
        else if (r <= lo || r >= u2)
            m = 0.0f;
        else if (lo <= r && r <= hi)
            m = 0.5f - 0.5f * std::cos(static_cast<float>(pi * (r - lo) / (2 * gLow)));
        else
            m = 0.5f + 0.5f * std::cos(static_cast<float>(pi * (r - u1) / (2 * gHigh)));
        magnitude[static_cast<std::size_t>(i)] = m;
    }
}

void FixedBandCrossover::designKernel(int band)
{
    designMagnitude(band);

    const auto n = static_cast<std::size_t>(firLength);
    std::vector<float> spectrum(n + 2, 0.0f);
    for (std::size_t i = 0; i < magnitude.size(); ++i)
        spectrum[2 * i] = magnitude[i];
    std::vector<float> y(n);
    FASTFFT fft(firLength);
    fft.inverse(spectrum.data(), y.data());

    // For 1024 taps c = 511. Each side tap averages y[i + 1] and y[N - 1 - i], which keeps the
    // kernel symmetric and the phase linear.
    const int c = (firLength - 1) >> 1;
    kernel[static_cast<std::size_t>(c)] = y[0];
    for (int i = 0; i < c; ++i)
    {
        const float v = (y[static_cast<std::size_t>(i + 1)] + y[static_cast<std::size_t>(firLength - 1 - i)]) * 0.5f;
        kernel[static_cast<std::size_t>(c + 1 + i)] = v;
        kernel[static_cast<std::size_t>(c - 1 - i)] = v;
    }
    kernel[n - 1] = 0.0f;

    applyKaiserWindow(static_cast<unsigned>(firLength - 1), kernel.data(), static_cast<double>(beta));
}

void FixedBandCrossover::process(unsigned n, const float* input, float* const* bandOutputs)
{
    filters.process(n, input, bandOutputs);
}

int FixedBandCrossover::getLatency() const
{
    return (firLength - 1) >> 1;
}

int FixedBandCrossover::getNumBands() const
{
    return filters.getNumFilters();
}
