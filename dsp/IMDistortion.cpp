#include "dsp/IMDistortion.h"

#include <cfloat>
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
    float env[kChunk];
    float ratio[kChunk];
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        float* x = inout + start;
        pair.process(count, x, a, b);

        // Envelopes and ratios do not depend on the smoother: one
        // vectorisable pass.
        for (int i = 0; i < count; ++i)
        {
            const float m = std::sqrt(a[i] * a[i] + b[i] * b[i]);
            float e = std::sqrt(m * m + x[i] * x[i]);
            e = static_cast<double>(x[i] / std::fabs(e)) < 1e-10 ? x[i] : e;
            env[i] = e;
            ratio[i] = static_cast<double>(std::fabs(e)) > 1e-10 ? x[i] / e : 1.0f;
        }

        // The gain smoother's setTarget and getNext, kept in registers: the
        // glide is a per-sample recursion.
        float current = gain.current;
        float target = gain.target;
        bool snap = gain.snapNext;
        const float coeff = gain.coeff;
        for (int i = 0; i < count; ++i)
        {
            target = ratio[i];
            if (snap)
                current = target;
            snap = false;
            if (!(current == target))
            {
                const float old = current;
                float v = (target - current) * coeff + current;
                if (std::fabs(v) < FLT_MIN && v != 0.0f)
                    v = 0.0f;
                current = v == old ? target : v;
            }
            x[i] = current * env[i];
        }
        gain.current = current;
        gain.target = target;
        gain.snapNext = snap;
    }
}
