#include "dsp/WowDelay.h"

#include "dsp/BlockTrig.h"
#include "dsp/DelayRead.h"

#include <cfloat>
#include <cmath>

namespace
{
// 2 pi as its single-precision value, widened.
constexpr double kTwoPiFloat = 6.2831854820251465;
constexpr int kChunk = 256;
} // namespace

WowDelay::WowDelay(int sampleRate_, int maxDelaySamples)
    : sampleRate(sampleRate_), size(2 * maxDelaySamples), buffer(static_cast<size_t>(size), 0.0f)
{
    delay.coeff = smoothingCoefficient(static_cast<int>(static_cast<float>(sampleRate) * 0.003f));
}

void WowDelay::setPhaseOffset(float degrees)
{
    const float newOffset = degrees / 360.0f;
    const float oldOffset = phaseOffset;
    phaseOffset = newOffset;
    phase = static_cast<double>(newOffset) + phase - static_cast<double>(oldOffset);
    if (phase >= 1.0)
        phase -= 1.0;
    if (phase < 0.0)
        phase += 1.0;
}

void WowDelay::restart()
{
    delay.snapNext = true;
    delay.current = delay.target;
    phase = static_cast<double>(phaseOffset);
}

// Rate, increment and depth for one sample.
void WowDelay::advance(float rate, float deltaSeconds)
{
    rateHz = rate;
    increment = 1.0 / static_cast<double>(static_cast<float>(sampleRate) / rate);
    float d = static_cast<float>(sampleRate) * deltaSeconds;
    if (d >= static_cast<float>(size))
        d = static_cast<float>(size - 1);
    depth = d / rate;
}

// The rest of one sample once the oscillator's cosine c is known.
float WowDelay::write(float x, double c)
{
    buffer[static_cast<size_t>(writeIndex)] = x;
    const float m = static_cast<float>(1.0 - (c + 1.0) * 0.5);
    delay.setTarget(m * depth);
    const float d = delay.getNext();
    const float y = readDelayed(buffer.data(), size, writeIndex, d);
    if (++writeIndex == size)
        writeIndex = 0;
    return y;
}

float WowDelay::process(float x, float rate, float deltaSeconds)
{
    advance(rate, deltaSeconds);
    const double c = std::cos(phase * kTwoPiFloat);
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
    return write(x, c);
}

void WowDelay::process(int n, const float* in, float* out, const float* rate, const float* deltaSeconds)
{
    double increments[kChunk];
    double angle[kChunk];
    double cosine[kChunk];
    float depths[kChunk];
    float targets[kChunk];
    const float rateF = static_cast<float>(sampleRate);
    const float longest = static_cast<float>(size - 1);
    const float span = static_cast<float>(size);
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        const float* r = rate + start;
        const float* dt = deltaSeconds + start;

        // Increments and depths do not depend on the oscillator: one
        // vectorisable pass over the chunk.
        for (int i = 0; i < count; ++i)
        {
            increments[i] = 1.0 / static_cast<double>(rateF / r[i]);
            float d = rateF * dt[i];
            d = d >= span ? longest : d;
            depths[i] = d / r[i];
        }

        // The phase is a running sum, so every angle of the chunk is known
        // before any cosine is needed.
        double p = phase;
        for (int i = 0; i < count; ++i)
        {
            angle[i] = p * kTwoPiFloat;
            p += increments[i];
            if (p >= 1.0)
                p -= 1.0;
        }
        phase = p;

        // Every angle up to count was written above; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        blockCos(count, angle, cosine);
#pragma GCC diagnostic pop

        // Delay targets: the raised cosine times the depth, again one
        // vectorisable pass.
        for (int i = 0; i < count; ++i)
            targets[i] = static_cast<float>(1.0 - (cosine[i] + 1.0) * 0.5) * depths[i];

        // The delay smoother's setTarget and getNext, kept in registers: the
        // glide is a per-sample recursion and sets the pace of this loop.
        float* buf = buffer.data();
        int w = writeIndex;
        float current = delay.current;
        float target = delay.target;
        bool snap = delay.snapNext;
        const float coeff = delay.coeff;
        for (int i = 0; i < count; ++i)
        {
            buf[w] = in[start + i];
            target = targets[i];
            if (snap)
                current = target;
            snap = false;
            current = smoothStep(current, target, coeff);
            out[start + i] = readDelayed(buf, size, w, current);
            if (++w == size)
                w = 0;
        }
        writeIndex = w;
        delay.current = current;
        delay.target = target;
        delay.snapNext = snap;

        rateHz = r[count - 1];
        increment = increments[count - 1];
        depth = depths[count - 1];
    }
}
