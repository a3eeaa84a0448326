#pragma once


#include <cmath>
// Linear-interpolated read `delay` samples behind `writeIndex` in a circular
// buffer of `size` floats. A delay of 0 reads the sample just written.
// Shared by the delay lines so that both read the same way. O(1).
inline float readDelayed(const float* buffer, int size, int writeIndex, float delay)
{
    const float span = static_cast<float>(size);
    float pos = static_cast<float>(writeIndex) - delay;
    if (pos < 0.0f)
        pos += span;
    if (pos >= span)
        pos -= span;

    const float frac = pos - std::floor(pos);

    // Only a delay longer than the buffer leaves these negative.
    float next = pos + 1.0f;
    while (next < 0.0f)
        next += span;
    float here = pos;
    while (here < 0.0f)
        here += span;

    const int i1 = static_cast<int>(next) % size;
    const int i0 = static_cast<int>(here) % size;
    const float a = buffer[i0];
    return a + (buffer[i1] - a) * frac;
}
