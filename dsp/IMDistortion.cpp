#include "dsp/IMDistortion.h"

#include <cmath>

namespace
{
constexpr int kChunk = 256;
}

IMDistortion::IMDistortion(double sampleRate)
{
    gain.coeff = smoothingCoefficient(static_cast<int>(sampleRate * 5.0 / 1000.0));
}

float IMDistortion::shape(float x, float a, float b)
{
    const float m = std::sqrt(a * a + b * b);
    float env = std::sqrt(m * m + x * x);
    // Negative, zero and negligible positive samples become their own envelope.
    if (static_cast<double>(x / std::fabs(env)) < 1e-10)
        env = x;
    const float g = static_cast<double>(std::fabs(env)) > 1e-10 ? x / env : 1.0f;
    gain.setTarget(g);
    return gain.getNext() * env;
}

float IMDistortion::process(float x)
{
    float a;
    float b;
    pair.process(x, &a, &b);
    return shape(x, a, b);
}

void IMDistortion::process(int n, float* inout)
{
    float a[kChunk];
    float b[kChunk];
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        float* x = inout + start;
        pair.process(count, x, a, b);
        for (int i = 0; i < count; ++i)
            x[i] = shape(x[i], a[i], b[i]);
    }
}
