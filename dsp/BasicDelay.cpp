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
    for (int i = 0; i < n; ++i)
        inout[i] = process(inout[i]);
}
