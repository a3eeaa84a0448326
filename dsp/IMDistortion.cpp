#include "dsp/IMDistortion.h"

#include <cfloat>
#include <cmath>
#include <emmintrin.h>

namespace
{
constexpr int kChunk = 256;

// The smallest float not below 1e-10: for a float v, (double)v < 1e-10 holds
// exactly when v < kTiny, and (double)v > 1e-10 exactly when v >= kTiny.
float smallestFloatNotBelowTiny()
{
    float t = static_cast<float>(1e-10);
    if (static_cast<double>(t) < 1e-10)
        t = std::nextafter(t, 1.0f);
    return t;
}
const float kTiny = smallestFloatNotBelowTiny();

// Envelope and input-to-envelope ratio of n samples, four at a time: the same
// single-precision steps as the per-sample path, with the two comparisons
// against 1e-10 done in float through kTiny.
void envelopes(int n, const float* x, const float* a, const float* b, float* env, float* ratio)
{
    const __m128 tiny = _mm_set1_ps(kTiny);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 one = _mm_set1_ps(1.0f);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 vx = _mm_loadu_ps(x + i);
        const __m128 va = _mm_loadu_ps(a + i);
        const __m128 vb = _mm_loadu_ps(b + i);
        const __m128 m = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(va, va), _mm_mul_ps(vb, vb)));
        __m128 e = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(m, m), _mm_mul_ps(vx, vx)));
        const __m128 replace = _mm_cmplt_ps(_mm_div_ps(vx, _mm_and_ps(e, absMask)), tiny);
        e = _mm_or_ps(_mm_and_ps(replace, vx), _mm_andnot_ps(replace, e));
        const __m128 divide = _mm_cmpge_ps(_mm_and_ps(e, absMask), tiny);
        const __m128 g = _mm_or_ps(_mm_and_ps(divide, _mm_div_ps(vx, e)), _mm_andnot_ps(divide, one));
        _mm_storeu_ps(env + i, e);
        _mm_storeu_ps(ratio + i, g);
    }
    for (; i < n; ++i)
    {
        const float m = std::sqrt(a[i] * a[i] + b[i] * b[i]);
        float e = std::sqrt(m * m + x[i] * x[i]);
        e = static_cast<double>(x[i] / std::fabs(e)) < 1e-10 ? x[i] : e;
        env[i] = e;
        ratio[i] = static_cast<double>(std::fabs(e)) > 1e-10 ? x[i] / e : 1.0f;
    }
}
} // namespace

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

        // Envelopes and ratios do not depend on the smoother: one pass.
        envelopes(count, x, a, b, env, ratio);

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
            current = smoothStep(current, target, coeff);
            x[i] = current * env[i];
        }
        gain.current = current;
        gain.target = target;
        gain.snapNext = snap;
    }
}
