#include "dsp/FAST/PartitionedConvolution.h"

#include "dsp/FAST/FftwPlanning.h"

#include <algorithm>
#include <cstring>

namespace FAST::detail
{
namespace
{

// Partition lengths grow by this factor once their first tap has reached the
// new length (so the longer partition still needs only complete frames), and
// stop growing at kLongestPartition. A real FFT costs about the same per
// sample at every length from 128 to 2048 points, so a longer partition pays
// only where it replaces many spectral multiplies: for the program's 1024-tap
// kernels the measured best is the 64-tap head and fifteen 64-tap partitions
// (lengths growing by 2, 4 or 8 measured 20 to 50 % slower); a 2048-tap kernel
// adds one 1024-tap partition.
constexpr int kGrowth = 16;
constexpr int kLongestPartition = 1024;

int paddedBins(int length)
{
    return (length + 1 + kBinMultiple - 1) / kBinMultiple * kBinMultiple;
}

void deinterleave(int bins, const float* c, float* re, float* im)
{
    for (int b = 0; b < bins; ++b)
    {
        re[b] = c[2 * b];
        im[b] = c[2 * b + 1];
    }
}

void interleave(int bins, const float* re, const float* im, float* c)
{
    for (int b = 0; b < bins; ++b)
    {
        c[2 * b] = re[b];
        c[2 * b + 1] = im[b];
    }
}

float* slice(AlignedBuffer<float>& buffer, int index, int length)
{
    return buffer.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(length);
}

} // namespace

PartitionedConvolution::PartitionedConvolution(int tapCapacity, int numKernels)
    : maxTaps(std::max(tapCapacity, 1)), kernels(static_cast<std::size_t>(std::max(numKernels, 1)))
{
    // The partition plan: lengths grow with the tap index.
    int length = kHeadTaps;
    for (int offset = kHeadTaps; offset < maxTaps; offset += length)
    {
        if (length * kGrowth <= kLongestPartition && offset >= length * kGrowth)
            length *= kGrowth;
        if (groups.empty() || groups.back().length != length)
        {
            Group g;
            g.length = length;
            g.offset = offset;
            g.count = 0;
            g.bins = paddedBins(length);
            groups.push_back(std::move(g));
        }
        ++groups.back().count;
    }
    for (auto& g : groups)
    {
        g.slots = g.offset / g.length + g.count - 1;
        g.xre = AlignedBuffer<float>(static_cast<std::size_t>(g.slots * g.bins));
        g.xim = AlignedBuffer<float>(static_cast<std::size_t>(g.slots * g.bins));
        g.plans = &sharedFftPlans(2 * g.length);
        longest = std::max(longest, g.length);
    }

    for (auto& k : kernels)
    {
        k.taps = AlignedBuffer<float>(static_cast<std::size_t>(maxTaps));
        k.head = AlignedBuffer<float>(kHeadTaps);
        k.headOut = AlignedBuffer<float>(kHeadTaps + 8);
        for (const auto& g : groups)
        {
            k.kre.emplace_back(static_cast<std::size_t>(g.count * g.bins));
            k.kim.emplace_back(static_cast<std::size_t>(g.count * g.bins));
            k.tails.emplace_back(static_cast<std::size_t>(g.length));
        }
        k.active.assign(groups.size(), 0);
        k.tailValid.assign(groups.size(), 0);
    }

    // Two frames of the longest partition before the write position, room to
    // write two more, and padding for the head kernels' whole-vector reads.
    history = AlignedBuffer<float>(static_cast<std::size_t>(4 * longest + 32));
    frameStart = 2 * longest;
    fftReal = AlignedBuffer<float>(static_cast<std::size_t>(2 * longest));
    fftComplex = AlignedBuffer<float>(static_cast<std::size_t>(2 * longest + 2));
    const int widest = groups.empty() ? kBinMultiple : paddedBins(longest);
    accRe = AlignedBuffer<float>(static_cast<std::size_t>(widest));
    accIm = AlignedBuffer<float>(static_cast<std::size_t>(widest));
    code = convolutionKernels();
}

PartitionedConvolution::~PartitionedConvolution() = default;

void PartitionedConvolution::setKernel(int j, int count, const float* src)
{
    Kernel& k = kernels[static_cast<std::size_t>(j)];
    count = std::clamp(count, 0, maxTaps);
    // The processor reloads the same kernel every block: a comparison is all that costs.
    if (count == k.numTaps && std::memcmp(k.taps.data(), src, static_cast<std::size_t>(count) * sizeof(float)) == 0)
        return;

    std::memcpy(k.taps.data(), src, static_cast<std::size_t>(count) * sizeof(float));
    std::fill(k.taps.begin() + count, k.taps.end(), 0.0f);
    k.numTaps = count;
    std::memcpy(k.head.data(), k.taps.data(), static_cast<std::size_t>(std::min(maxTaps, kHeadTaps)) * sizeof(float));

    auto* complex = reinterpret_cast<fftwf_complex*>(fftComplex.data());
    for (std::size_t gi = 0; gi < groups.size(); ++gi)
    {
        const Group& g = groups[gi];
        const int used = std::clamp((count - g.offset + g.length - 1) / g.length, 0, g.count);
        // A power of two: scaling by 1 / (2L) here saves the inverse's scaling exactly.
        const float scale = 1.0f / static_cast<float>(2 * g.length);
        for (int p = 0; p < used; ++p)
        {
            const int first = g.offset + p * g.length;
            const int n = std::min(g.length, count - first);
            for (int i = 0; i < n; ++i)
                fftReal[static_cast<std::size_t>(i)] = k.taps[static_cast<std::size_t>(first + i)] * scale;
            std::fill(fftReal.begin() + n, fftReal.begin() + 2 * g.length, 0.0f);
            fftwf_execute_dft_r2c(g.plans->forward, fftReal.data(), complex);
            deinterleave(g.length + 1, fftComplex.data(), slice(k.kre[gi], p, g.bins), slice(k.kim[gi], p, g.bins));
        }
        // Partitions the previous kernel used beyond the new one.
        for (int p = used; p < k.active[gi]; ++p)
        {
            std::fill_n(slice(k.kre[gi], p, g.bins), g.bins, 0.0f);
            std::fill_n(slice(k.kim[gi], p, g.bins), g.bins, 0.0f);
        }
        k.active[gi] = used;
        k.tailValid[gi] = 0;
    }
}

void PartitionedConvolution::computeTail(Kernel& k, int gi)
{
    Group& g = groups[static_cast<std::size_t>(gi)];
    float* tail = k.tails[static_cast<std::size_t>(gi)].data();
    const int active = k.active[static_cast<std::size_t>(gi)];
    if (active == 0)
    {
        std::fill_n(tail, g.length, 0.0f);
    }
    else
    {
        // The first partition (tap offset o) pairs with the spectrum of input
        // frame F - o / L, which is o / L - 1 slots behind the newest.
        const int behind = g.offset / g.length - 1;
        const int first = (g.newest - behind + g.slots) % g.slots;
        code.mac(active, first, g.slots, g.bins, k.kre[static_cast<std::size_t>(gi)].data(),
                 k.kim[static_cast<std::size_t>(gi)].data(), g.xre.data(), g.xim.data(), accRe.data(), accIm.data());
        interleave(g.length + 1, accRe.data(), accIm.data(), fftComplex.data());
        fftwf_execute_dft_c2r(g.plans->inverse, reinterpret_cast<fftwf_complex*>(fftComplex.data()), fftReal.data());
        std::memcpy(tail, fftReal.data() + g.length, static_cast<std::size_t>(g.length) * sizeof(float));
    }
    k.tailValid[static_cast<std::size_t>(gi)] = 1;
}

// A head frame of 64 samples is complete: every partition length whose frame
// also ends here transforms its last two frames of input.
void PartitionedConvolution::completeFrame()
{
    const int end = frameStart + kHeadTaps;
    phase = (phase + kHeadTaps) & (longest - 1);
    auto* complex = reinterpret_cast<fftwf_complex*>(fftComplex.data());
    for (std::size_t gi = 0; gi < groups.size(); ++gi)
    {
        Group& g = groups[gi];
        if ((phase & (g.length - 1)) != 0)
            continue;
        std::memcpy(fftReal.data(), history.data() + end - 2 * g.length,
                    static_cast<std::size_t>(2 * g.length) * sizeof(float));
        fftwf_execute_dft_r2c(g.plans->forward, fftReal.data(), complex);
        g.newest = g.newest + 1 == g.slots ? 0 : g.newest + 1;
        deinterleave(g.length + 1, fftComplex.data(), slice(g.xre, g.newest, g.bins), slice(g.xim, g.newest, g.bins));
        for (auto& k : kernels)
            k.tailValid[gi] = 0;
    }

    frameStart = end;
    if (frameStart + kHeadTaps > 4 * longest)
    {
        // Keep the last two longest frames; the move happens once every 2 * longest samples.
        std::memmove(history.data(), history.data() + frameStart - 2 * longest,
                     static_cast<std::size_t>(2 * longest) * sizeof(float));
        frameStart = 2 * longest;
    }
    pos = 0;
}

void PartitionedConvolution::process(unsigned n, const float* in, float* const* outs)
{
    unsigned done = 0;
    while (done < n)
    {
        const int len = static_cast<int>(std::min<unsigned>(n - done, static_cast<unsigned>(kHeadTaps - pos)));
        // The input is taken before any output is written: an output may be the input.
        std::memcpy(history.data() + frameStart + pos, in + done, static_cast<std::size_t>(len) * sizeof(float));
        const float* win = history.data() + frameStart - kHeadTaps;
        for (std::size_t j = 0; j < kernels.size(); ++j)
        {
            Kernel& k = kernels[j];
            code.head(k.head.data(), win, pos, len, k.headOut.data());
            float* o = outs[j] + done;
            const float* hp = k.headOut.data() + pos;
            if (groups.empty())
            {
                std::memcpy(o, hp, static_cast<std::size_t>(len) * sizeof(float));
                continue;
            }
            // Head, then each length's tail, indexed by the position within its own frame.
            for (std::size_t gi = 0; gi < groups.size(); ++gi)
            {
                if (!k.tailValid[gi])
                    computeTail(k, static_cast<int>(gi));
                const float* tp = k.tails[gi].data() + ((phase & (groups[gi].length - 1)) + pos);
                if (gi == 0)
                    for (int i = 0; i < len; ++i)
                        o[i] = hp[i] + tp[i];
                else
                    for (int i = 0; i < len; ++i)
                        o[i] += tp[i];
            }
        }
        pos += len;
        done += static_cast<unsigned>(len);
        if (pos == kHeadTaps)
            completeFrame();
    }
}

int PartitionedConvolution::getNumTaps(int j) const
{
    return kernels[static_cast<std::size_t>(j)].numTaps;
}

int PartitionedConvolution::getMaxTaps() const
{
    return maxTaps;
}

int PartitionedConvolution::getNumKernels() const
{
    return static_cast<int>(kernels.size());
}

} // namespace FAST::detail
