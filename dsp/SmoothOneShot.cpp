#include "dsp/SmoothOneShot.h"

#include <algorithm>
#include <cmath>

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
    : length(maxLength),
      playback(static_cast<size_t>(maxLength), 0.0f),
      history(2 * static_cast<size_t>(maxLength), 0.0f),
      captureLength(maxLength),
      requestedLength(maxLength),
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
    float* h = history.data();
    if (written + n >= size)
    {
        // Drop the oldest n samples, or all of them when fewer are held.
        const int drop = std::min(n, written);
        std::copy(h + drop, h + written, h);
        written -= drop;
    }
    // A block longer than the history keeps only its newest samples.
    const int keep = std::min(n, size - written);
    std::copy(in + (n - keep), in + n, h + written);
    written += keep;
}

void SmoothOneShot::capture()
{
    if (written < captureLength)
        return;

    const float* newest = history.data() + (written - captureLength);
    playback.assign(newest, newest + captureLength);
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
        const float frac = static_cast<float>(position - std::floor(position));
        out[s] = a + (b - a) * frac;
        position += rate.getNext();
    }
}
