#include "dsp/FAST/FIRFilter.h"

#include "dsp/FAST/PartitionedConvolution.h"

#include <algorithm>

// The filter is the partitioned convolution of PartitionedConvolution.h with
// one kernel: a zero-latency direct-form head, then partitions that grow with
// the tap index, scheduled on the absolute sample count.

namespace FAST
{

struct FIRFilter::impl
{
    int maxBlockSize;
    detail::PartitionedConvolution convolution;

    impl(int blockSize, int tapCapacity) : maxBlockSize(std::max(blockSize, 1)), convolution(tapCapacity, 1) {}
};

FIRFilter::FIRFilter(int maxBlockSize, int maxTaps) : pimpl(std::make_shared<impl>(maxBlockSize, maxTaps)) {}

void FIRFilter::setCoefficients(unsigned n, const float* taps)
{
    const int count = static_cast<int>(std::min<unsigned>(n, static_cast<unsigned>(pimpl->convolution.getMaxTaps())));
    pimpl->convolution.setKernel(0, count, taps);
}

void FIRFilter::process(unsigned n, const float* in, float* out)
{
    pimpl->convolution.process(n, in, &out);
}

int FIRFilter::getLatency() const
{
    return (getNumTaps() - 1) >> 1;
}

int FIRFilter::getNumTaps() const
{
    return pimpl->convolution.getNumTaps(0);
}

int FIRFilter::getMaxTaps() const
{
    return pimpl->convolution.getMaxTaps();
}

int FIRFilter::getMaxBlockSize() const
{
    return pimpl->maxBlockSize;
}

} // namespace FAST
