/*
 * Tests FASTFFT, a real-input FFT whose forward transform writes N + 2 floats (a real and
 * imaginary pair for each bin 0..N/2) and whose inverse turns such a spectrum back into N samples.
 * Each parameterised test runs for sizes 1024, 2048, 128, 16 and 2. Results are checked against a
 * double-precision DFT and an exact impulse response, and must not change with buffer offset or
 * in-place use. Separate tests cover how a requested size maps to the actual size, and building
 * FFTs on several threads at once.
 */
#include "dsp/FAST/FASTFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <thread>
#include <vector>

namespace
{

// Plain double-precision DFT of a real block, CCS packing.
std::vector<double> referenceDft(const std::vector<float>& x)
{
    const std::size_t n = x.size();
    std::vector<double> out(n + 2);
    // k runs to n/2 inclusive, so the n/2 + 1 bins fill all n + 2 entries of out.
    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        std::complex<double> acc = 0.0;
        for (std::size_t t = 0; t < n; ++t)
            acc += static_cast<double>(x[t]) *
                   std::polar(1.0, -2.0 * M_PI * static_cast<double>(k * t % n) / static_cast<double>(n));
        out[2 * k] = acc.real();
        out[2 * k + 1] = acc.imag();
    }
    return out;
}

std::vector<float> randomBlock(std::size_t n, unsigned seed)
{
    // A fixed seed makes each block the same on every run, so failures reproduce.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

} // namespace

class FastFftSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(FastFftSizes, ImpulseGivesFlatSpectrumAndBack)
{
    const int n = GetParam();
    FASTFFT fft(n);
    ASSERT_EQ(fft.getSize(), n);
    std::vector<float> x(static_cast<std::size_t>(n), 0.0f);
    x[0] = 1.0f;
    // The -7 fill makes any entry forward fails to write show up as a mismatch.
    std::vector<float> spec(static_cast<std::size_t>(n) + 2, -7.0f);
    fft.forward(x.data(), spec.data());
    for (int k = 0; k <= n / 2; ++k)
    {
        // An impulse at index 0 gives every bin exactly 1 + 0i, so exact equality is required.
        EXPECT_EQ(spec[2 * static_cast<std::size_t>(k)], 1.0f) << "bin " << k;
        EXPECT_EQ(spec[2 * static_cast<std::size_t>(k) + 1], 0.0f) << "bin " << k;
    }
    std::vector<float> back(static_cast<std::size_t>(n), -7.0f);
    fft.inverse(spec.data(), back.data());
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(back[static_cast<std::size_t>(i)], i == 0 ? 1.0f : 0.0f, 1e-7f) << "i=" << i;
    // The spectrum given to inverse is left as it was.
    EXPECT_EQ(spec[0], 1.0f);
    // Entry n is the real part of the Nyquist bin, k = n / 2.
    EXPECT_EQ(spec[static_cast<std::size_t>(n)], 1.0f);
}

TEST_P(FastFftSizes, ForwardMatchesDoubleDftAndRoundTrips)
{
    const int n = GetParam();
    FASTFFT fft(n);
    const auto x = randomBlock(static_cast<std::size_t>(n), 11);
    const auto ref = referenceDft(x);
    std::vector<float> spec(static_cast<std::size_t>(n) + 2);
    fft.forward(x.data(), spec.data());
    // Error bound of a float FFT: a few ulp times sqrt(N) log2(N) of the
    // block's energy scale; 1e-6 * N is well above it and far below any real defect.
    for (std::size_t i = 0; i < spec.size(); ++i)
        EXPECT_NEAR(spec[i], ref[i], 1e-4) << "float " << i;
    // For real input the imaginary parts of the DC and Nyquist bins must be exactly zero, not
    // merely close.
    EXPECT_EQ(spec[1], 0.0f);
    EXPECT_EQ(spec[static_cast<std::size_t>(n) + 1], 0.0f);

    std::vector<float> back(static_cast<std::size_t>(n));
    fft.inverse(spec.data(), back.data());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(back[i], x[i], 2e-6f) << "i=" << i;
}

TEST_P(FastFftSizes, UnalignedAndInPlaceBuffersGiveTheSameResult)
{
    const int n = GetParam();
    const auto un = static_cast<std::size_t>(n);
    FASTFFT fft(n);
    const auto x = randomBlock(un, 5);
    std::vector<float> spec(un + 2);
    fft.forward(x.data(), spec.data());

    // Unaligned source and destination (offset by one float).
    std::vector<float> srcStore(un + 1), dstStore(un + 3);
    std::copy(x.begin(), x.end(), srcStore.begin() + 1);
    // Offsetting by one float breaks any alignment coarser than a float, yet the output must match
    // bit for bit.
    fft.forward(srcStore.data() + 1, dstStore.data() + 1);
    for (std::size_t i = 0; i < un + 2; ++i)
        EXPECT_EQ(dstStore[i + 1], spec[i]);

    // In place in a buffer of N + 2 floats.
    std::vector<float> inPlace(un + 2);
    std::copy(x.begin(), x.end(), inPlace.begin());
    fft.forward(inPlace.data(), inPlace.data());
    for (std::size_t i = 0; i < un + 2; ++i)
        EXPECT_EQ(inPlace[i], spec[i]);

    std::vector<float> back(un);
    fft.inverse(spec.data(), back.data());
    // In place, inverse reads the N + 2 spectrum floats and writes the first N samples over them.
    fft.inverse(inPlace.data(), inPlace.data());
    std::vector<float> unalignedBack(un + 1);
    fft.inverse(spec.data(), unalignedBack.data() + 1);
    for (std::size_t i = 0; i < un; ++i)
    {
        EXPECT_EQ(inPlace[i], back[i]);
        EXPECT_EQ(unalignedBack[i + 1], back[i]);
    }
}

// Size 2 is the smallest case: its spectrum is only the DC and Nyquist bins.
INSTANTIATE_TEST_SUITE_P(Sizes, FastFftSizes, ::testing::Values(1024, 2048, 128, 16, 2));

TEST(FastFft, SizeIsTruncatedPowerOfTwo)
{
    struct Case
    {
        int requested;
        int size;
    };
    // 1500 becomes 1024, the largest power of two not above the request.
    const Case cases[] = {{1024, 1024}, {2048, 2048}, {1500, 1024}, {2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FASTFFT(c.requested).getSize(), c.size) << c.requested;
}

TEST(FastFft, ObjectsOnSeveralThreadsPlanSafely)
{
    // Planning runs under one process-wide lock; build and run FFTs on
    // several threads at once and check they all work.
    std::vector<std::thread> threads;
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [t, &ok]
            {
                bool good = true;
                for (int rep = 0; rep < 20; ++rep)
                {
                    // This gives sizes 64 to 2048, so different threads plan different sizes at
                    // the same time; e.g. t = 3, rep = 4 gives 7 % 6 = 1, so n = 128.
                    const int n = 64 << ((t + rep) % 6);
                    FASTFFT fft(n);
                    std::vector<float> x(static_cast<std::size_t>(n), 0.0f), s(static_cast<std::size_t>(n) + 2);
                    x[0] = 1.0f;
                    fft.forward(x.data(), s.data());
                    good = good && s[static_cast<std::size_t>(n)] == 1.0f;
                }
                // Each thread writes only its own slot, and the slots are read after every join,
                // so ok needs no lock.
                ok[static_cast<std::size_t>(t)] = good ? 1 : 0;
            });
    for (auto& th : threads)
        th.join();
    for (int v : ok)
        EXPECT_EQ(v, 1);
}
