#include "dsp/BasicDelay.h"

#include "dsp/DelayRead.h"

#include <algorithm>

BasicDelay::BasicDelay(int size_)
    : delaySamples(size_), size(size_), buffer(static_cast<size_t>(size_), 0.0f)
{
}

void BasicDelay::setDelay(int newDelay)
{
    if (newDelay < size)
    {
        delaySamples = newDelay;
        delay.setTarget(static_cast<float>(newDelay));
    }
    delay.snapNext = true;
    delay.current = delay.target;

    // Clear what lies between the new read position and the write position,
    // so the first reads of the new delay are silence rather than stale data.
    const float span = static_cast<float>(size);
    float pos = static_cast<float>(writeIndex) - delay.current;
    if (pos < 0.0f)
        pos += span;
    if (pos >= span)
        pos -= span;
    const int r = static_cast<int>(pos);
    float* b = buffer.data();
    if (r < writeIndex)
    {
        std::fill(b + r, b + writeIndex, 0.0f);
    }
    else if (r > writeIndex)
    {
        std::fill(b, b + writeIndex, 0.0f);
        std::fill(b + r, b + size, 0.0f);
    }
}

float BasicDelay::process(float x)
{
    buffer[static_cast<size_t>(writeIndex)] = x;
    const float d = delay.getNext();
    const float y = readDelayed(buffer.data(), size, writeIndex, d);
    if (++writeIndex == size)
        writeIndex = 0;
    return y;
}

void BasicDelay::process(int n, float* inout)
{
    const float d = delay.current;
    // A settled, whole-sample delay (the alignment delays always are) reads at
    // fixed integer positions: the same arithmetic as the fractional read with
    // frac = 0, without the smoother call and the float index work. Whole
    // floats below 2^24 make the integer positions exact.
    const bool fixed = n > 0 && d == delay.target && d >= 0.0f && d < static_cast<float>(size) &&
                       d == static_cast<float>(static_cast<int>(d)) && size < (1 << 24);
    if (!fixed)
    {
        for (int i = 0; i < n; ++i)
            inout[i] = process(inout[i]);
        return;
    }

    delay.snapNext = false; // what the skipped smoother steps would have done
    float* b = buffer.data();
    int w = writeIndex;
    int r0 = w - static_cast<int>(d);
    if (r0 < 0)
        r0 += size;
    int r1 = r0 + 1 == size ? 0 : r0 + 1;
    for (int i = 0; i < n; ++i)
    {
        b[w] = inout[i];
        const float a = b[r0];
        inout[i] = a + (b[r1] - a) * 0.0f;
        if (++w == size)
            w = 0;
        r0 = r1;
        if (++r1 == size)
            r1 = 0;
    }
    writeIndex = w;
}
