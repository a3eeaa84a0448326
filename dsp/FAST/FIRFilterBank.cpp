/*
 * Thin front for one PartitionedConvolution that holds one kernel per filter. setCoefficients,
 * process and the getters all forward to it, so every filter shares the single input history it
 * keeps. maxBlockSize is raised to at least 1 and is only stored, for getMaxBlockSize.
 */
#include "dsp/FAST/FIRFilterBank.h"

#include "dsp/FAST/PartitionedConvolution.h"

#include <algorithm>

namespace FAST
{

struct FIRFilterBank::impl
{
    int maxBlockSize;
    detail::PartitionedConvolution convolution;

    impl(int blockSize, int tapCapacity, int count)
        : maxBlockSize(std::max(blockSize, 1)), convolution(tapCapacity, count)
    {
    }
};

FIRFilterBank::FIRFilterBank(int maxBlockSize, int maxTaps, int numFilters)
    : pimpl(std::make_shared<impl>(maxBlockSize, maxTaps, numFilters))
{
}

void FIRFilterBank::setCoefficients(int filter, unsigned n, const float* taps)
{
    // n is clamped to maxTaps while still unsigned, so n = 3000 with 2048 taps loads 2048, and no
    // huge n turns negative on the cast to int.
    const int count = static_cast<int>(std::min<unsigned>(n, static_cast<unsigned>(pimpl->convolution.getMaxTaps())));
    pimpl->convolution.setKernel(filter, count, taps);
}

void FIRFilterBank::process(unsigned n, const float* in, float* const* outs)
{
    pimpl->convolution.process(n, in, outs);
}

int FIRFilterBank::getLatency(int filter) const
{
    // Before a kernel is loaded numTaps is 0, which gives (0 - 1) >> 1 = -1.
    return (getNumTaps(filter) - 1) >> 1;
}

int FIRFilterBank::getNumTaps(int filter) const
{
    return pimpl->convolution.getNumTaps(filter);
}

int FIRFilterBank::getNumFilters() const
{
    return pimpl->convolution.getNumKernels();
}

int FIRFilterBank::getMaxTaps() const
{
    return pimpl->convolution.getMaxTaps();
}

int FIRFilterBank::getMaxBlockSize() const
{
    return pimpl->maxBlockSize;
}

} // namespace FAST
