#include "dsp/FrequencyShift.h"

#include "dsp/BlockTrig.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr int kChunk = 256;
constexpr int kMaxLockStep = 8;
} // namespace

FrequencyShift::FrequencyShift(float sampleRate_)
    : sampleRate(sampleRate_), increment(100.0 / static_cast<double>(sampleRate_) * kTwoPi)
{
}

float FrequencyShift::process(float x, float shiftHz)
{
    increment = static_cast<double>(shiftHz) / static_cast<double>(sampleRate) * kTwoPi;
    float out1;
    float out2;
    pair.process(x, &out1, &out2);
    const float y =
        static_cast<float>(static_cast<double>(out2) * std::cos(phase) - static_cast<double>(out1) * std::sin(phase));
    phase += increment;
    if (phase >= kTwoPi)
        phase -= kTwoPi;
    return y;
}

// Carrier over n samples already split by the pair.
void FrequencyShift::modulate(int n, const float* shiftHz, const float* out1, const float* out2, float* out)
{
    double increments[kChunk];
    double angle[kChunk];
    double sine[kChunk];
    double cosine[kChunk];
    const double rate = static_cast<double>(sampleRate);
    // No shift (Self-Care at 100): every increment is a zero (unless the
    // rate makes it NaN, which the last one shows); adding a zero leaves the
    // phase as it is (but for -0, which adding +0 turns into +0) and below
    // 2 pi nothing wraps, so every angle is the phase and one sine and cosine
    // per run of the kernel serve the whole chunk.
    if (n > 0 && !(phase >= kTwoPi) && !(phase == 0.0 && std::signbit(phase)))
    {
        unsigned moving = 0;
        for (int i = 0; i < n; ++i)
            moving |= shiftHz[i] != 0.0f ? 1u : 0u;
        const double last = static_cast<double>(shiftHz[n - 1]) / rate * kTwoPi;
        if (moving == 0 && last == 0.0)
        {
            increment = last;
            SinCosRun runs[kMaxSinCosRuns];
            const int count = blockSinCosRepeated(n, phase, runs);
            int i = 0;
            for (int k = 0; k < count; ++k)
            {
                const double s = runs[k].s;
                const double c = runs[k].c;
                for (; i < runs[k].end; ++i)
                    out[i] = static_cast<float>(static_cast<double>(out2[i]) * c - static_cast<double>(out1[i]) * s);
            }
            return;
        }
    }
    // The increments do not depend on the phase: one vectorisable pass.
    for (int i = 0; i < n; ++i)
        increments[i] = static_cast<double>(shiftHz[i]) / rate * kTwoPi;
    double p = phase;
    for (int i = 0; i < n; ++i)
    {
        angle[i] = p;
        p += increments[i];
        if (p >= kTwoPi)
            p -= kTwoPi;
    }
    phase = p;
    if (n > 0)
        increment = increments[n - 1];
        // Every angle up to n was written above; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    blockSinCos(n, angle, sine, cosine);
#pragma GCC diagnostic pop
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<float>(static_cast<double>(out2[i]) * cosine[i] - static_cast<double>(out1[i]) * sine[i]);
}

void FrequencyShift::process(int n, const float* in, const float* shiftHz, float* out)
{
    float out1[kChunk];
    float out2[kChunk];
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        pair.process(count, in + start, out1, out2);
        modulate(count, shiftHz + start, out1, out2, out + start);
    }
}

void FrequencyShift::processMany(int count, FrequencyShift* const* shifters, int n, const float* const* in,
                                 const float* const* shiftHz, float* const* out)
{
    float out1[kMaxLockStep][kChunk];
    float out2[kMaxLockStep][kChunk];
    for (int first = 0; first < count; first += kMaxLockStep)
    {
        const int group = count - first < kMaxLockStep ? count - first : kMaxLockStep;
        HilbertAllpassPair* pairs[kMaxLockStep];
        float* o1[kMaxLockStep];
        float* o2[kMaxLockStep];
        for (int s = 0; s < group; ++s)
        {
            pairs[s] = &shifters[first + s]->pair;
            o1[s] = out1[s];
            o2[s] = out2[s];
        }
        for (int start = 0; start < n; start += kChunk)
        {
            const int len = n - start < kChunk ? n - start : kChunk;
            const float* inputs[kMaxLockStep];
            for (int s = 0; s < group; ++s)
                inputs[s] = in[first + s] + start;
            HilbertAllpassPair::processMany(group, pairs, len, inputs, o1, o2);
            for (int s = 0; s < group; ++s)
                shifters[first + s]->modulate(len, shiftHz[first + s] + start, out1[s], out2[s],
                                              out[first + s] + start);
        }
    }
}
