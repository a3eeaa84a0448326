#include "dsp/FAST/FIRFilter.h"

#include "dsp/FAST/AlignedBuffer.h"

#include <algorithm>
#include <cstring>

namespace FAST
{

struct FIRFilter::impl
{
    int maxBlockSize = 0;
    int maxTaps = 0;
    int numTaps = 0;
    AlignedBuffer<float> taps;    // maxTaps
    AlignedBuffer<float> history; // (maxTaps - 1) older inputs, then room for one block

    impl(int blockSize, int tapCapacity)
        : maxBlockSize(std::max(blockSize, 1)),
          maxTaps(std::max(tapCapacity, 1)),
          taps(static_cast<std::size_t>(maxTaps)),
          history(static_cast<std::size_t>(maxTaps - 1 + maxBlockSize))
    {
    }
};

FIRFilter::FIRFilter(int maxBlockSize, int maxTaps) : pimpl(std::make_shared<impl>(maxBlockSize, maxTaps)) {}

void FIRFilter::setCoefficients(unsigned n, const float* taps)
{
    impl& d = *pimpl;
    const int count = std::min(static_cast<int>(n), d.maxTaps);
    if (count == d.numTaps && std::memcmp(d.taps.data(), taps, static_cast<std::size_t>(count) * sizeof(float)) == 0)
        return;
    std::memcpy(d.taps.data(), taps, static_cast<std::size_t>(count) * sizeof(float));
    std::fill(d.taps.begin() + count, d.taps.end(), 0.0f);
    d.numTaps = count;
}

void FIRFilter::process(unsigned n, const float* in, float* out)
{
    impl& d = *pimpl;
    const int hist = d.maxTaps - 1;
    float* x = d.history.data();
    const float* h = d.taps.data();
    unsigned done = 0;
    while (done < n)
    {
        const int len = static_cast<int>(std::min<unsigned>(n - done, static_cast<unsigned>(d.maxBlockSize)));
        std::memcpy(x + hist, in + done, static_cast<std::size_t>(len) * sizeof(float));
        for (int i = 0; i < len; ++i)
        {
            const float* xi = x + hist + i;
            float acc = 0.0f;
            for (int k = 0; k < d.numTaps; ++k)
                acc += h[k] * xi[-k];
            out[done + static_cast<unsigned>(i)] = acc;
        }
        std::memmove(x, x + len, static_cast<std::size_t>(hist) * sizeof(float));
        done += static_cast<unsigned>(len);
    }
}

int FIRFilter::getLatency() const
{
    return (pimpl->numTaps - 1) >> 1;
}

int FIRFilter::getNumTaps() const
{
    return pimpl->numTaps;
}

int FIRFilter::getMaxTaps() const
{
    return pimpl->maxTaps;
}

int FIRFilter::getMaxBlockSize() const
{
    return pimpl->maxBlockSize;
}

} // namespace FAST
