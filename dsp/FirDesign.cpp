#include "dsp/FirDesign.h"

#include "dsp/FAST/FASTFFT.h"

#include <cmath>
#include <cstddef>

namespace
{

constexpr int kDesignLength = 1024;                // N
constexpr int kDesignBins = kDesignLength / 2 + 1; // K

// 10^(db * 0.05) in double, stored as float.
float dbToGain(float db)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(db) * 0.05));
}

} // namespace

std::vector<float> designFirFromCurve(int sampleRate, std::vector<CurvePoint> curve, float gainDb, float beta)
{
    constexpr int n = kDesignLength;
    constexpr int bins = kDesignBins;

    // 1. Log frequency of every bin, in single precision.
    std::vector<float> r(bins);
    r[0] = -10.0f;
    for (int k = 1; k < bins; ++k)
        r[static_cast<std::size_t>(k)] =
            std::log(static_cast<float>(k) * static_cast<float>(sampleRate) / static_cast<float>(n));

    // 2. Segments between consecutive points (the first from 1 Hz at gain 0).
    std::vector<float> mag(bins, 0.0f);
    for (std::size_t i = 0; i < curve.size(); ++i)
    {
        const float prevHz = i > 0 ? curve[i - 1].hz : 0.0f;
        const float prevDb = i > 0 ? curve[i - 1].db : 0.0f;
        const float e = prevHz > 0.0f ? std::log(prevHz) : 0.0f;
        const float l = prevHz > 0.0f ? dbToGain(prevDb) : 0.0f;
        const float h = std::log(curve[i].hz);
        const float m = dbToGain(curve[i].db);
        for (int k = 0; k < bins; ++k)
        {
            const float rk = r[static_cast<std::size_t>(k)];
            if (e > rk)
                continue;
            if (rk > h)
                break;
            mag[static_cast<std::size_t>(k)] = (rk - e) / (h - e) * (m - l) + l;
        }
    }

    // 3. Normalise the first loudest bin to the requested gain.
    std::size_t loudest = 0;
    for (std::size_t k = 1; k < mag.size(); ++k)
        if (mag[k] > mag[loudest])
            loudest = k;
    std::vector<float> kernel(n, 0.0f);
    if (!(mag[loudest] > 0.0f))
        return kernel; // outside the design: nothing to normalise
    const float scale = dbToGain(gainDb) / mag[loudest];
    for (auto& v : mag)
        v *= scale;

    // 4. Zero-phase CCS spectrum; 5. inverse FFT (scaled by 1/N).
    std::vector<float> spectrum(n + 2, 0.0f);
    for (int k = 0; k < bins; ++k)
        spectrum[2 * static_cast<std::size_t>(k)] = mag[static_cast<std::size_t>(k)];
    std::vector<float> y(n);
    FASTFFT fft(n);
    fft.inverse(spectrum.data(), y.data());

    // 6. Fold about the centre tap; y[N/2] is dropped and tap N - 1 is 0.
    constexpr int c = (n - 1) / 2;
    kernel[c] = y[0];
    for (int i = 0; i < c; ++i)
    {
        const float v = (y[static_cast<std::size_t>(i + 1)] + y[static_cast<std::size_t>(n - 1 - i)]) * 0.5f;
        kernel[static_cast<std::size_t>(c + 1 + i)] = v;
        kernel[static_cast<std::size_t>(c - 1 - i)] = v;
    }
    kernel[n - 1] = 0.0f;

    // 7. Kaiser window over taps 0..N-2.
    applyKaiserWindow(n - 1, kernel.data(), static_cast<double>(beta));
    return kernel;
}

void applyKaiserWindow(unsigned n, float* h, double beta)
{
    if (n == 0)
        return;
    const double c = (n - 1) * 0.5;
    const double g = 1.0 / besselI0(beta);
    for (unsigned i = 0; i < (n + 1) / 2; ++i)
    {
        // Length 1: c = 0, the single tap is the window's centre (t = 0).
        const double t = c > 0.0 ? (static_cast<double>(i) - c) / c : 0.0;
        const double arg = beta * std::sqrt(1.0 - t * t);
        const double w = arg == 0.0 ? 1.0 : besselI0(arg);
        const float f = static_cast<float>(w * g);
        h[i] *= f;
        if (i < n / 2)
            h[n - 1 - i] *= f;
    }
}

double besselI0(double x)
{
    if (x == 0.0)
        return 1.0;
    static constexpr double kP[] = {
        2.10580722890567e-23, 3.80715242345326e-20, 4.794402575483e-17,  4.35125971262668e-14, 3.0093112711296e-11,
        1.60224679395361e-08, 6.54858370096785e-06, 0.00202591084143397, 0.463076284721,       75.4337328948189,
        8307.92541809429,     571661.130563785,     21641557.2361227,    356644482.244025,     1440482982.27235,
    };
    const double t = x * x;
    double p = kP[0];
    for (std::size_t i = 1; i < sizeof(kP) / sizeof(kP[0]); ++i)
        p = p * t + kP[i];
    const double q = ((t - 3076.46912682801) * t + 3476263.32405882) * t - 1440482982.27235;
    return -p / q;
}
