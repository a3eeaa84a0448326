#include "dsp/BitSmoosh.h"

#include <cmath>

namespace
{
// n = sampleRate * ms / 1000, in single precision.
float coefficientForMs(unsigned sampleRate, float ms)
{
    return smoothingCoefficient(static_cast<int>(static_cast<float>(sampleRate) * ms / 1000.0f));
}
} // namespace

BitSmoosh::BitSmoosh(unsigned sampleRate_) : sampleRate(sampleRate_)
{
    levels.coeff = coefficientForMs(sampleRate, 1.5f);
    drive.coeff = coefficientForMs(sampleRate, 25.0f);
    holdPeriod.coeff = coefficientForMs(sampleRate, 55.5f);
}

float BitSmoosh::shape(float q)
{
    const float s = q >= 0.0f ? 1.0f : -1.0f;
    const float u = std::fabs(q);
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float u4 = u2 * u2;
    const float u5 = u2 * u3;
    const double p = 1.001983296502199 - 1.3833119578177586 * u + 1.1618347886407245 * u2 -
                     1.3261159232251056 * u3 + 0.9168845964064644 * u4;
    const double d = 1.0 - 1.2971652673587155 * u + 0.5095674435237996 * u2 + 0.4824763100199537 * u3 -
                     1.1884567077852513 * u4 + 0.8746582703646579 * u5;
    return static_cast<float>(s * u * p / d);
}

void BitSmoosh::process(float* x, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        const float a = levels.getNext();
        const float c = drive.getNext();

        // Cut toward zero on both sides of the grid.
        const float v = x[i] * c;
        const float t = v * a;
        const float q = (v > 0.0f ? std::floor(t) : std::ceil(t)) / a;
        const float y = shape(q);

        const float h = holdPeriod.getNext();
        if (counter > h)
        {
            counter = counter - h;
            held = y;
        }
        x[i] = held;
        counter = counter + 1.0f;
    }
}
