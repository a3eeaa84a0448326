#include "dsp/SmoothOneShot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

double SmoothOneShot::Rate::getNext()
{
    snapNext = false;
    if (current == target)
        return current;
    const double old = current;
    double v = current + (target - current) * coeff;
    if (std::fpclassify(v) == FP_SUBNORMAL)
        v = 0.0;
    current = v;
    if (v == old)
    {
        current = target;
        return target;
    }
    return v;
}

SmoothOneShot::SmoothOneShot(int maxLength, unsigned seed)
    : length(maxLength), playback(static_cast<size_t>(maxLength), 0.0f),
      history(2 * static_cast<size_t>(maxLength), 0.0f), captureLength(maxLength), requestedLength(maxLength),
      engine(seed)
{
}

void SmoothOneShot::setCaptureLength(int newLength)
{
    captureLength = newLength;
    if (newLength != requestedLength && newLength > 0)
    {
        requestedLength = newLength;
        rate.target = static_cast<double>(length) / static_cast<double>(newLength);
        if (rate.snapNext)
            rate.current = rate.target;
    }
}

void SmoothOneShot::write(int n, const float* in)
{
    const int size = static_cast<int>(history.size());
    if (written + n >= size)
        written -= std::min(n, written); // drop the oldest n, or all of them when fewer are held
    written += std::min(n, size - written);

    // A ring rather than a list shifted down at every block: the newest
    // samples are the same, without moving the whole history each time.
    const int keep = std::min(n, size);
    const float* src = in + (n - keep);
    int start = static_cast<int>((static_cast<long long>(historyEnd) + (n - keep)) % size);
    const int first = std::min(keep, size - start);
    float* h = history.data();
    std::copy(src, src + first, h + start);
    std::copy(src + first, src + keep, h);
    start += keep;
    historyEnd = start >= size ? start - size : start;
}

void SmoothOneShot::copyNewest(int count, float* dst) const
{
    const int size = static_cast<int>(history.size());
    int start = historyEnd - count;
    if (start < 0)
        start += size;
    const int first = std::min(count, size - start);
    const float* h = history.data();
    std::copy(h + start, h + start + first, dst);
    std::copy(h, h + (count - first), dst + first);
}

void SmoothOneShot::capture()
{
    // A length outside what the constructor reserved, or too short for its
    // two fades, is never taken: capture must not allocate or index past the snippet.
    if (written < captureLength || captureLength > static_cast<int>(playback.capacity()) || captureLength <= fadeLength)
        return;

    playback.resize(static_cast<std::size_t>(captureLength)); // within the first allocation
    copyNewest(captureLength, playback.data());
    rate.snapNext = true;
    rate.target = rate.current = 1.0;
    position = 0.0;
    length = requestedLength = captureLength;
    written = 0;

    // Raised-cosine fades of F + 1 samples: the first and last samples become
    // 0, so the jump from the loop end back to its start is silent.
    const int f = fadeLength;
    const double pi = 3.141592653589793;
    for (int i = 0; i <= f; ++i)
    {
        float& in = playback[static_cast<size_t>(i)];
        in = static_cast<float>(in * (0.5 - 0.5 * std::cos(i * pi / f)));
        float& out = playback[static_cast<size_t>(length - 1 - f + i)];
        out = static_cast<float>(out * (0.5 - 0.5 * std::cos((f + i) * pi / f)));
    }
}

void SmoothOneShot::process(unsigned n, float* out)
{
    for (unsigned s = 0; s < n; ++s)
    {
        if (length == 0)
        {
            out[s] = 0.0f;
            continue;
        }
        if (static_cast<int>(position) >= length - 1)
        {
            position = 0.0;
            if (probability > 0.0)
            {
                const double u = uniform(engine);
                if (probability > u)
                    capture();
            }
        }
        const int i = static_cast<int>(position);
        const float a = playback[static_cast<size_t>(i)];
        const float b = static_cast<size_t>(i) + 1 < playback.size() ? playback[static_cast<size_t>(i) + 1] : 0.0f;
        // The position never goes below 0 (the rate is 0 or above), so its
        // integer part is its floor.
        const float frac = static_cast<float>(position - static_cast<double>(i));
        out[s] = a + (b - a) * frac;
        position += rate.getNext();
    }
}
