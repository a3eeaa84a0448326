#include "dsp/BasicDelay.h"

#include "dsp/DelayRead.h"

#include <algorithm>

BasicDelay::BasicDelay(int size_) : delaySamples(size_), size(size_), buffer(static_cast<size_t>(size_), 0.0f) {}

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

namespace
{
// out[i] = the fractional read at frac 0 of b[j] and b[j + 1], j = (r + i)
// wrapped into the buffer: b[j] + (b[j + 1] - b[j]) * 0, which is b[j] itself
// but for a -0 there (it becomes +0 when the neighbour is not negative), so
// the sum is kept. Contiguous runs, split where the neighbour wraps.
void readWhole(const float* __restrict b, int size, int r, int n, float* __restrict out)
{
    int i = 0;
    while (i < n)
    {
        const int run = std::min(n - i, size - 1 - r); // j + 1 stays inside
        for (int k = 0; k < run; ++k)
        {
            const float a = b[r + k];
            out[i + k] = a + (b[r + k + 1] - a) * 0.0f;
        }
        i += run;
        r += run;
        if (i < n)
        {
            const float a = b[r]; // r == size - 1: the neighbour is b[0]
            out[i++] = a + (b[0] - a) * 0.0f;
            r = 0;
        }
    }
}

// n samples into the ring from w on, wrapping.
void writeRing(float* b, int size, int w, int n, const float* in)
{
    const int first = std::min(n, size - w);
    std::copy(in, in + first, b + w);
    std::copy(in + first, in + n, b);
}
} // namespace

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
    const int whole = static_cast<int>(d);
    if (whole > 0)
    {
        // Block copies: a run's reads lie at least one sample behind its
        // writes, so all of them may be written first as long as they do not
        // reach the oldest sample a read still needs (run <= size - whole).
        const int longest = size - whole;
        for (int start = 0; start < n; start += longest)
        {
            const int run = std::min(n - start, longest);
            writeRing(b, size, w, run, inout + start);
            int r = w - whole;
            if (r < 0)
                r += size;
            readWhole(b, size, r, run, inout + start);
            w += run;
            if (w >= size)
                w -= size;
        }
        writeIndex = w;
        return;
    }

    // Delay 0 reads the sample just written and its successor, still the
    // oldest one: sample by sample.
    for (int i = 0; i < n; ++i)
    {
        b[w] = inout[i];
        const int next = w + 1 == size ? 0 : w + 1;
        const float a = b[w];
        inout[i] = a + (b[next] - a) * 0.0f;
        w = next;
    }
    writeIndex = w;
}
