#include "dsp/BitSmoosh.h"

#include <cmath>

namespace
{
// floor for positive driven samples, ceil otherwise: with levels above 0 both
// are truncation toward zero. Floats of 2^23 and more are whole already;
// below that the integer conversion truncates without a library call (the
// sign of a zero result may differ, which the clipper maps to +0 either way).
inline float towardZero(float t)
{
    return std::fabs(t) < 8388608.0f ? static_cast<float>(static_cast<int>(t)) : t;
}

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
    const double p = 1.001983296502199 - 1.3833119578177586 * u + 1.1618347886407245 * u2 - 1.3261159232251056 * u3 +
                     0.9168845964064644 * u4;
    const double d = 1.0 - 1.2971652673587155 * u + 0.5095674435237996 * u2 + 0.4824763100199537 * u3 -
                     1.1884567077852513 * u4 + 0.8746582703646579 * u5;
    return static_cast<float>(s * u * p / d);
}

namespace
{
// Drive, cut toward zero onto the grid of 1 / a, and shape.
inline float decode(float x, float a, float c)
{
    const float v = x * c;
    const float t = v * a;
    return BitSmoosh::shape(towardZero(t) / a);
}
} // namespace

void BitSmoosh::process(float* x, unsigned n)
{
    if (n == 0)
        return;

    // A shaped value is only ever seen when it refreshes the held output, so
    // it is computed only then (every hold period, at least four samples in
    // the processor); the output is the same as shaping every sample.
    const bool settled =
        levels.current == levels.target && drive.current == drive.target && holdPeriod.current == holdPeriod.target;
    if (settled)
    {
        // Settled smoothers return their value unchanged at every step.
        levels.snapNext = drive.snapNext = holdPeriod.snapNext = false;
        const float a = levels.current;
        const float c = drive.current;
        const float h = holdPeriod.current;
        float count = counter;
        float value = held;
        for (unsigned i = 0; i < n; ++i)
        {
            if (count > h)
            {
                count = count - h;
                value = decode(x[i], a, c);
            }
            x[i] = value;
            count = count + 1.0f;
        }
        counter = count;
        held = value;
        return;
    }

    for (unsigned i = 0; i < n; ++i)
    {
        const float a = levels.getNext();
        const float c = drive.getNext();
        const float h = holdPeriod.getNext();
        if (counter > h)
        {
            counter = counter - h;
            held = decode(x[i], a, c);
        }
        x[i] = held;
        counter = counter + 1.0f;
    }
}

void BitSmoosh::advance(const float* x, unsigned n)
{
    if (n == 0)
        return;

    // Only the last refresh of the call survives in held: the counter runs
    // as in process, and the sample that refreshed last is shaped once, with
    // the smoothers' values at that sample.
    const bool settled =
        levels.current == levels.target && drive.current == drive.target && holdPeriod.current == holdPeriod.target;
    unsigned last = n;
    float lastLevels = levels.current;
    float lastDrive = drive.current;
    if (settled)
    {
        levels.snapNext = drive.snapNext = holdPeriod.snapNext = false;
        const float h = holdPeriod.current;
        float count = counter;
        for (unsigned i = 0; i < n; ++i)
        {
            if (count > h)
            {
                count = count - h;
                last = i;
            }
            count = count + 1.0f;
        }
        counter = count;
    }
    else
    {
        for (unsigned i = 0; i < n; ++i)
        {
            const float a = levels.getNext();
            const float c = drive.getNext();
            const float h = holdPeriod.getNext();
            if (counter > h)
            {
                counter = counter - h;
                last = i;
                lastLevels = a;
                lastDrive = c;
            }
            counter = counter + 1.0f;
        }
    }
    if (last < n)
        held = decode(x[last], lastLevels, lastDrive);
}
