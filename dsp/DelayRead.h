#pragma once

#include <cmath>

// Where a read `delay` samples behind `writeIndex` in a circular buffer of
// `size` floats falls: the two neighbours and the share of the second.
struct DelayPosition
{
    int i0;
    int i1;
    float frac;
};

inline DelayPosition delayPosition(int size, int writeIndex, float delay)
{
    const float span = static_cast<float>(size);
    float pos = static_cast<float>(writeIndex) - delay;
    if (pos < 0.0f)
        pos += span;
    if (pos >= span)
        pos -= span;

    int i0;
    int i1;
    float frac;
    if (pos >= 0.0f)
    {
        // The usual case: truncation is the floor, and both indices lie in
        // [0, size], so the modulo is needed only at the top end.
        i0 = static_cast<int>(pos);
        frac = pos - static_cast<float>(i0);
        i1 = static_cast<int>(pos + 1.0f);
        if (i0 >= size)
            i0 %= size;
        if (i1 >= size)
            i1 %= size;
    }
    else
    {
        // Only a delay longer than the buffer gets here.
        frac = pos - std::floor(pos);
        float next = pos + 1.0f;
        while (next < 0.0f)
            next += span;
        float here = pos;
        while (here < 0.0f)
            here += span;
        i1 = static_cast<int>(next) % size;
        i0 = static_cast<int>(here) % size;
    }
    return {i0, i1, frac};
}

// The linear interpolation at a position found by delayPosition.
inline float readAt(const float* buffer, DelayPosition at)
{
    const float a = buffer[at.i0];
    return a + (buffer[at.i1] - a) * at.frac;
}

// Linear-interpolated read `delay` samples behind `writeIndex` in a circular
// buffer of `size` floats. A delay of 0 reads the sample just written.
// Shared by the delay lines so that both read the same way. O(1).
inline float readDelayed(const float* buffer, int size, int writeIndex, float delay)
{
    return readAt(buffer, delayPosition(size, writeIndex, delay));
}
