#include "dsp/FAST/CpuDispatch.h"
#include "dsp/FAST/FIRFilter.h"
#include "dsp/FAST/FIRFilterBank.h"
#include "tests/dsp/SimdLevelTest.h"
#include "tests/dsp/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

// The reference for every comparison below is the plain direct-form causal FIR
// evaluated in double precision:
//     ref[t] = sum_k h_t[k] * x[t - k],
// where h_t is the kernel loaded when sample t was filtered. The tolerance is
// stated relative to the sample's own scale
//     bound[t] = sum_k |h_t[k]| * |x[t - k]|,
// and is kTolerance * bound[t] = 1e-6 * bound[t]. The partitioned FFT
// convolution measures at most about 1.5e-7 * bound[t] (about one float
// rounding unit; the suite prints the worst ratio it saw), so the tolerance
// leaves a margin of several times while any structural error (a lost or
// misplaced partition, stale history, a kernel applied a sample early or late)
// is orders of magnitude above it.
namespace
{

constexpr double kTolerance = 1e-6;

struct Segment
{
    std::size_t start; // first output sample filtered with this kernel
    std::vector<float> kernel;
};

struct Reference
{
    std::vector<double> value;
    std::vector<double> bound;
};

Reference directFormReference(const std::vector<float>& x, const std::vector<Segment>& segments)
{
    Reference r{std::vector<double>(x.size(), 0.0), std::vector<double>(x.size(), 0.0)};
    for (std::size_t s = 0; s < segments.size(); ++s)
    {
        const std::size_t end = s + 1 < segments.size() ? segments[s + 1].start : x.size();
        const auto& h = segments[s].kernel;
        for (std::size_t t = segments[s].start; t < end; ++t)
        {
            double acc = 0.0, mag = 0.0;
            for (std::size_t k = 0; k < h.size() && k <= t; ++k)
            {
                const double p = static_cast<double>(h[k]) * static_cast<double>(x[t - k]);
                acc += p;
                mag += std::fabs(p);
            }
            r.value[t] = acc;
            r.bound[t] = mag;
        }
    }
    return r;
}

// Runs x through a filter in blocks of the given sizes (cycled), loading the
// kernel of each segment before the first block that reaches it. Segment
// starts must fall on block boundaries.
std::vector<float> runFilter(FAST::FIRFilter& f, const std::vector<float>& x,
                             const std::vector<std::size_t>& blockSizes, const std::vector<Segment>& segments,
                             bool reloadEveryBlock = false, bool inPlace = false)
{
    std::vector<float> y(x.size(), 0.0f);
    std::vector<float> scratch(x.begin(), x.end());
    std::size_t pos = 0, b = 0, seg = 0;
    while (pos < x.size())
    {
        while (seg < segments.size() && segments[seg].start == pos)
        {
            f.setCoefficients(static_cast<unsigned>(segments[seg].kernel.size()), segments[seg].kernel.data());
            ++seg;
        }
        if (reloadEveryBlock && seg > 0)
            f.setCoefficients(static_cast<unsigned>(segments[seg - 1].kernel.size()), segments[seg - 1].kernel.data());
        std::size_t n = std::min(blockSizes[b++ % blockSizes.size()], x.size() - pos);
        if (seg < segments.size())
            n = std::min(n, segments[seg].start - pos);
        if (inPlace)
        {
            f.process(static_cast<unsigned>(n), scratch.data() + pos, scratch.data() + pos);
            std::copy(scratch.begin() + static_cast<long>(pos), scratch.begin() + static_cast<long>(pos + n),
                      y.begin() + static_cast<long>(pos));
        }
        else
        {
            f.process(static_cast<unsigned>(n), x.data() + pos, y.data() + pos);
        }
        pos += n;
    }
    return y;
}

double worstRatio = 0.0; // largest error / bound seen, printed at the end

void expectNearReference(const std::vector<float>& y, const Reference& ref, const char* what)
{
    int failures = 0;
    for (std::size_t t = 0; t < y.size() && failures < 10; ++t)
    {
        const double err = std::fabs(static_cast<double>(y[t]) - ref.value[t]);
        if (ref.bound[t] > 0.0)
            worstRatio = std::max(worstRatio, err / ref.bound[t]);
        if (err > kTolerance * ref.bound[t] + 1e-30)
        {
            ADD_FAILURE() << what << ": t=" << t << " got " << y[t] << " want " << ref.value[t] << " (bound "
                          << ref.bound[t] << ")";
            ++failures;
        }
    }
}

} // namespace

// Every test runs on each kernel path this CPU has.
class FastFirFilter : public SimdLevelTest
{
  protected:
    static void TearDownTestSuite()
    {
        std::cout << "[ note     ] worst |error| / sum|h||x| against the double direct form: " << worstRatio
                  << " (tolerance " << kTolerance << ")\n";
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, FastFirFilter, kEverySimdLevel, simdLevelTestName);

TEST_P(FastFirFilter, LatencyIsHalfTheKernelLength)
{
    struct Case
    {
        int taps;
        int latency;
    };
    const Case cases[] = {{1024, 511}, {1, 0}, {2, 0}, {3, 1}, {1023, 511}, {65, 32}};
    for (const auto& c : cases)
    {
        FAST::FIRFilter f(512, 1024);
        const std::vector<float> h(static_cast<std::size_t>(c.taps), 0.5f);
        f.setCoefficients(static_cast<unsigned>(c.taps), h.data());
        EXPECT_EQ(f.getLatency(), c.latency) << c.taps << " taps";
        EXPECT_EQ(f.getNumTaps(), c.taps);
    }
    FAST::FIRFilter unloaded(512, 1024);
    EXPECT_EQ(unloaded.getNumTaps(), 0);
    EXPECT_EQ(unloaded.getMaxTaps(), 1024);
    EXPECT_EQ(unloaded.getMaxBlockSize(), 512);
}

TEST_P(FastFirFilter, OutputsZerosBeforeTheFirstKernel)
{
    FAST::FIRFilter f(64, 1024);
    const auto x = randomSignal(64, 3);
    std::vector<float> y(64, 9.0f);
    f.process(64, x.data(), y.data());
    for (float v : y)
        EXPECT_EQ(v, 0.0f);
}

TEST_P(FastFirFilter, MatchesDoubleDirectFormOnRandomSignalsAndKernels)
{
    struct Case
    {
        int maxTaps;
        int taps;
        int maxBlock;
        std::vector<std::size_t> blocks;
        float amplitude;
    };
    const Case cases[] = {
        {1024, 1024, 512, {512}, 1.0f},
        {1024, 1024, 32, {32}, 1.0f},
        {1024, 1024, 512, {1, 37, 512, 64, 63, 65, 200}, 1.0f},
        {1024, 1000, 256, {100, 256, 3}, 1.0f},
        {1024, 1, 512, {512, 7}, 1.0f},
        {1024, 63, 128, {128, 5}, 1.0f},
        {1024, 64, 128, {128, 5}, 1.0f},
        {1024, 65, 128, {128, 5}, 1.0f},
        {1, 1, 16, {16, 3}, 1.0f},
        {5, 5, 16, {16, 3}, 1.0f},
        {2048, 2048, 512, {512, 333}, 1.0f},
        {1024, 1024, 512, {512, 77}, 1e-3f},
        {1024, 1024, 512, {512, 77}, 3e4f},
    };
    unsigned seed = 100;
    for (const auto& c : cases)
    {
        const auto x = randomSignal(6000, seed++, c.amplitude);
        const std::vector<Segment> segs{{0, randomSignal(static_cast<std::size_t>(c.taps), seed++)}};
        FAST::FIRFilter f(c.maxBlock, c.maxTaps);
        const auto y = runFilter(f, x, c.blocks, segs);
        const auto ref = directFormReference(x, segs);
        expectNearReference(y, ref, ("taps " + std::to_string(c.taps) + "/" + std::to_string(c.maxTaps)).c_str());
    }
}

TEST_P(FastFirFilter, InPlaceEqualsOutOfPlace)
{
    const std::vector<std::vector<std::size_t>> blockings{{512}, {1}, {37}, {32, 64, 1, 100}};
    for (const auto& blocks : blockings)
    {
        const auto x = randomSignal(4000, 21);
        const std::vector<Segment> segs{{0, randomSignal(1024, 22)}};
        FAST::FIRFilter a(512, 1024), b(512, 1024);
        const auto outOfPlace = runFilter(a, x, blocks, segs);
        const auto inPlace = runFilter(b, x, blocks, segs, false, true);
        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_EQ(inPlace[t], outOfPlace[t]) << "t=" << t;
    }
}

TEST_P(FastFirFilter, AnyBlockingGivesTheSameOutputAsOneLongBlock)
{
    const auto x = randomSignal(5000, 31);
    const std::vector<Segment> segs{{0, randomSignal(1024, 32)}};
    FAST::FIRFilter whole(5000, 1024);
    const auto ref = runFilter(whole, x, {5000}, segs);

    const std::vector<std::vector<std::size_t>> blockings{{1}, {37}, {512}, {1, 37, 512}, {64}, {63, 65}, {500, 12}};
    for (const auto& blocks : blockings)
    {
        FAST::FIRFilter f(512, 1024);
        const auto y = runFilter(f, x, blocks, segs);
        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_EQ(y[t], ref[t]) << "first block size " << blocks[0] << ", t=" << t;
    }
}

TEST_P(FastFirFilter, ReloadingTheSameKernelChangesNothing)
{
    const auto x = randomSignal(4000, 41);
    const std::vector<Segment> segs{{0, randomSignal(1024, 42)}};
    for (std::size_t block : {32u, 37u, 512u})
    {
        FAST::FIRFilter a(512, 1024), b(512, 1024);
        const auto once = runFilter(a, x, {block}, segs);
        const auto reloaded = runFilter(b, x, {block}, segs, true);
        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_EQ(reloaded[t], once[t]) << "block " << block << ", t=" << t;
    }
}

TEST_P(FastFirFilter, KernelChangeKeepsTheEarlierInputContributing)
{
    // An impulse at t = 10, kernel A up to t = 300, kernel B afterwards:
    // from t = 300 on the output is B's tap (t - 10).
    std::vector<float> x(1500, 0.0f);
    x[10] = 1.0f;
    const auto a = randomSignal(1024, 51);
    const auto b = randomSignal(1024, 52);
    for (std::size_t block : {1u, 37u, 100u, 300u})
    {
        FAST::FIRFilter f(512, 1024);
        const auto y = runFilter(f, x, {block}, {{0, a}, {300, b}});
        for (std::size_t t = 0; t < 1034; ++t)
        {
            const float want = t < 10 ? 0.0f : (t < 300 ? a[t - 10] : b[t - 10]);
            ASSERT_NEAR(y[t], want, 1e-6f) << "block " << block << ", t=" << t;
        }
        for (std::size_t t = 1034; t < x.size(); ++t)
            ASSERT_NEAR(y[t], 0.0f, 1e-6f) << "t=" << t;
    }
}

TEST_P(FastFirFilter, KernelChangesAgainstTimeVaryingReference)
{
    struct Case
    {
        std::vector<std::size_t> blocks;
        std::vector<std::size_t> changeAt; // block-aligned sample positions
        std::vector<int> lengths;          // taps of each kernel
    };
    const Case cases[] = {
        {{512}, {0, 512, 1024, 1536, 2048}, {1024, 1024, 1024, 1024, 1024}},
        {{32}, {0, 32, 96, 160, 800}, {1024, 1024, 1024, 1024, 1024}},
        {{37}, {0, 37, 74, 370, 740}, {1024, 100, 1024, 1, 700}},
        {{1}, {0, 5, 63, 64, 65, 129}, {1024, 1024, 64, 65, 3, 1024}},
        {{512, 1, 37}, {0, 513, 550, 1063}, {1024, 512, 1024, 1024}},
    };
    unsigned seed = 500;
    for (const auto& c : cases)
    {
        const auto x = randomSignal(4000, seed++);
        std::vector<Segment> segs;
        for (std::size_t i = 0; i < c.changeAt.size(); ++i)
            segs.push_back({c.changeAt[i], randomSignal(static_cast<std::size_t>(c.lengths[i]), seed++)});
        // Make the segment starts fall on the block boundaries of this blocking.
        std::vector<std::size_t> boundaries{0};
        for (std::size_t pos = 0, b = 0; pos < x.size(); pos += c.blocks[b++ % c.blocks.size()])
            boundaries.push_back(pos);
        for (auto& s : segs)
            ASSERT_TRUE(std::find(boundaries.begin(), boundaries.end(), s.start) != boundaries.end()) << s.start;

        FAST::FIRFilter f(512, 1024);
        const auto y = runFilter(f, x, c.blocks, segs);
        expectNearReference(y, directFormReference(x, segs), "time-varying kernel");
    }
}

TEST_P(FastFirFilter, BankFiltersMatchSeparateFilters)
{
    // Each filter of a bank gives exactly what a FIRFilter with its kernels
    // gives on the same input, whatever the blocking, with kernel changes of
    // one filter not touching the others, and with the first output written
    // over the input.
    const auto x = randomSignal(5000, 81);
    const std::vector<std::vector<Segment>> kernels{
        {{0, randomSignal(1024, 82)}},
        {{0, randomSignal(700, 83)}, {1036, randomSignal(1024, 84)}, {2072, randomSignal(64, 85)}},
        {{0, randomSignal(1, 86)}, {1036, randomSignal(1000, 87)}},
    };
    const std::vector<std::size_t> blocks{1, 37, 512, 64, 422};
    FAST::FIRFilterBank bank(512, 1024, 3);
    EXPECT_EQ(bank.getNumFilters(), 3);
    std::vector<std::vector<float>> y(3, std::vector<float>(x.size()));
    std::vector<float> aliased = x;
    std::vector<std::size_t> next(3, 0);
    for (std::size_t pos = 0, b = 0; pos < x.size(); ++b)
    {
        for (std::size_t j = 0; j < 3; ++j)
            while (next[j] < kernels[j].size() && kernels[j][next[j]].start == pos)
            {
                const auto& k = kernels[j][next[j]++].kernel;
                bank.setCoefficients(static_cast<int>(j), static_cast<unsigned>(k.size()), k.data());
            }
        const std::size_t n = std::min(blocks[b % blocks.size()], x.size() - pos);
        float* outs[3] = {aliased.data() + pos, y[1].data() + pos, y[2].data() + pos};
        bank.process(static_cast<unsigned>(n), aliased.data() + pos, outs);
        pos += n;
    }
    y[0] = aliased;
    for (std::size_t j = 0; j < 3; ++j)
    {
        FAST::FIRFilter single(512, 1024);
        const auto want = runFilter(single, x, blocks, kernels[j]);
        for (std::size_t t = 0; t < x.size(); ++t)
            ASSERT_EQ(y[j][t], want[t]) << "filter " << j << ", t=" << t;
        EXPECT_EQ(bank.getNumTaps(static_cast<int>(j)), static_cast<int>(kernels[j].back().kernel.size()));
    }
    EXPECT_EQ(bank.getLatency(0), 511);
}

TEST(FastFirFilterRecord, CopiesShareOneRecord)
{
    // Copies share the implementation record: the delay line and the kernel.
    const auto x = randomSignal(300, 61);
    const std::vector<Segment> segs{{0, randomSignal(1024, 62)}};
    FAST::FIRFilter a(128, 1024);
    const auto ref = runFilter(a, x, {100}, segs);

    FAST::FIRFilter b(128, 1024);
    b.setCoefficients(1024, segs[0].kernel.data());
    FAST::FIRFilter copy = b;
    std::vector<float> y(300);
    b.process(100, x.data(), y.data());
    copy.process(100, x.data() + 100, y.data() + 100);
    b.process(100, x.data() + 200, y.data() + 200);
    for (std::size_t t = 0; t < y.size(); ++t)
        ASSERT_EQ(y[t], ref[t]) << t;
    EXPECT_EQ(copy.getNumTaps(), 1024);
}

TEST(FastFirFilterRecord, FiltersBuiltOnSeveralThreadsAtOnceWork)
{
    // Construction plans FFTs under the process-wide planner lock; several
    // plug-in instances may prepare on different threads at the same time.
    const auto x = randomSignal(2000, 71);
    const std::vector<Segment> segs{{0, randomSignal(1024, 72)}};
    FAST::FIRFilter single(512, 1024);
    const auto ref = runFilter(single, x, {512}, segs);

    std::vector<int> ok(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < ok.size(); ++t)
        threads.emplace_back(
            [&, t]
            {
                bool good = true;
                for (int rep = 0; rep < 10; ++rep)
                {
                    FAST::FIRFilter f(512, 1024);
                    good = good && runFilter(f, x, {512}, segs) == ref;
                }
                ok[t] = good ? 1 : 0;
            });
    for (auto& th : threads)
        th.join();
    for (int v : ok)
        EXPECT_EQ(v, 1);
}
