// Speed of the FAST layer. Figures printed per benchmark:
//   x_realtime  - seconds of 48 kHz mono audio filtered per second of CPU time
//   ns_per_sample
// Targets on one core: 1024-tap FIRFilter >= 1500x at 512-sample blocks and
// >= 800x at 32 (same kernel reloaded before every block), >= 800x at 512 with
// a different kernel before every block.
//
// The FAST kernels pick AVX-512 or AVX2+FMA at run time when the CPU has it;
// the *_Avx2 and *_Baseline variants cap them to those paths.

#include "dsp/FAST/CpuDispatch.h"
#include "dsp/FAST/FASTFFT.h"
#include "dsp/FAST/FIRFilter.h"
#include "dsp/FAST/VectorOps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr int kTaps = 1024;

std::vector<float> randomVector(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

using Clock = std::chrono::steady_clock;

// Plain numbers (no rate units): real-time factor and ns per sample, from the
// wall time of the timed loop (single-threaded, so it is the CPU time).
void setAudioCounters(benchmark::State& state, Clock::duration elapsed, double samples)
{
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
    state.counters["x_realtime"] = (samples / kSampleRate) / (ns * 1e-9);
    state.counters["ns_per_sample"] = ns / samples;
}

// Plain direct-form FIR with a linear history buffer: the comparison point
// (what a straightforward replacement of ippsFIRSR_32f would cost). Built twice:
// as the compiler makes it of plain C++ (GCC vectorises the outer loop over
// output samples with SSE2), and strictly scalar (vectorisation disabled).
template <bool Scalar> class DirectFormFir
{
  public:
    DirectFormFir(int maxBlock, int taps)
        : h(static_cast<std::size_t>(taps)), x(static_cast<std::size_t>(taps - 1 + maxBlock))
    {
    }
    void setCoefficients(const float* taps) { std::copy(taps, taps + h.size(), h.begin()); }
    void process(int n, const float* in, float* out)
    {
        if constexpr (Scalar)
            processScalar(n, in, out);
        else
            processPlain(n, in, out);
    }

    __attribute__((optimize("no-tree-vectorize"))) void processScalar(int n, const float* in, float* out)
    {
        processPlain(n, in, out);
    }

    __attribute__((always_inline)) inline void processPlain(int n, const float* in, float* out)
    {
        const std::size_t hist = h.size() - 1;
        std::copy(in, in + n, x.begin() + static_cast<long>(hist));
        for (int i = 0; i < n; ++i)
        {
            const float* xi = x.data() + hist + i;
            float acc = 0.0f;
            for (std::size_t k = 0; k < h.size(); ++k)
                acc += h[k] * xi[-static_cast<long>(k)];
            out[i] = acc;
        }
        std::copy(x.begin() + n, x.begin() + n + static_cast<long>(hist), x.begin());
    }

  private:
    std::vector<float> h, x;
};

using FAST::detail::SimdLevel;

struct LevelScope
{
    explicit LevelScope(SimdLevel cap) { FAST::detail::limitSimdLevel(cap); }
    ~LevelScope() { FAST::detail::limitSimdLevel(FAST::detail::kWidestSimdLevel); }
};

// mode 0: same kernel reloaded before every block; 1: a different kernel before
// every block. cap: the widest kernel path to use (the label names the one used).
void runFir(benchmark::State& state, int mode, SimdLevel cap)
{
    const LevelScope scope(cap);
    const int block = static_cast<int>(state.range(0));
    FAST::FIRFilter fir(block, kTaps);
    std::vector<std::vector<float>> kernels;
    for (unsigned k = 0; k < 8; ++k)
        kernels.push_back(randomVector(kTaps, 100 + k));
    fir.setCoefficients(kTaps, kernels[0].data());
    auto buffer = randomVector(static_cast<std::size_t>(block), 7);
    std::size_t which = 0;
    const auto t0 = Clock::now();
    for (auto _ : state)
    {
        if (mode == 1)
            which = (which + 1) % kernels.size();
        fir.setCoefficients(kTaps, kernels[which].data());
        fir.process(static_cast<unsigned>(block), buffer.data(), buffer.data()); // in place, as the processor does
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    setAudioCounters(state, Clock::now() - t0, static_cast<double>(state.iterations()) * block);
    state.SetLabel(FAST::detail::simdLevelName(FAST::detail::activeSimdLevel()));
}

void BM_FirFilter_SameKernel(benchmark::State& state)
{
    runFir(state, 0, FAST::detail::kWidestSimdLevel);
}
void BM_FirFilter_NewKernelEveryBlock(benchmark::State& state)
{
    runFir(state, 1, FAST::detail::kWidestSimdLevel);
}
void BM_FirFilter_SameKernel_Avx2(benchmark::State& state)
{
    runFir(state, 0, SimdLevel::Avx2);
}
void BM_FirFilter_SameKernel_Baseline(benchmark::State& state)
{
    runFir(state, 0, SimdLevel::Baseline);
}
void BM_FirFilter_NewKernelEveryBlock_Baseline(benchmark::State& state)
{
    runFir(state, 1, SimdLevel::Baseline);
}

template <bool Scalar> void runDirectForm(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    DirectFormFir<Scalar> fir(block, kTaps);
    const auto h = randomVector(kTaps, 100);
    fir.setCoefficients(h.data());
    auto in = randomVector(static_cast<std::size_t>(block), 7);
    std::vector<float> out(static_cast<std::size_t>(block));
    const auto t0 = Clock::now();
    for (auto _ : state)
    {
        fir.process(block, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setAudioCounters(state, Clock::now() - t0, static_cast<double>(state.iterations()) * block);
    state.SetLabel(Scalar ? "direct form, scalar" : "direct form, plain C++ as compiled");
}

void BM_FirDirectFormScalar(benchmark::State& state)
{
    runDirectForm<true>(state);
}
void BM_FirDirectFormPlain(benchmark::State& state)
{
    runDirectForm<false>(state);
}

BENCHMARK(BM_FirFilter_SameKernel)->Arg(512)->Arg(32)->Arg(64)->Arg(1);
BENCHMARK(BM_FirFilter_NewKernelEveryBlock)->Arg(512)->Arg(32);
BENCHMARK(BM_FirFilter_SameKernel_Avx2)->Arg(512)->Arg(32)->Arg(64)->Arg(1);
BENCHMARK(BM_FirFilter_SameKernel_Baseline)->Arg(512)->Arg(32);
BENCHMARK(BM_FirFilter_NewKernelEveryBlock_Baseline)->Arg(512);
BENCHMARK(BM_FirDirectFormScalar)->Arg(512)->Arg(32);
BENCHMARK(BM_FirDirectFormPlain)->Arg(512)->Arg(32);

// The real FFT (FFTW3f) forward + inverse, for reference.
void BM_FASTFFT_RoundTrip(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FASTFFT fft(n);
    auto x = randomVector(static_cast<std::size_t>(n), 5);
    std::vector<float> spec(static_cast<std::size_t>(n) + 2);
    for (auto _ : state)
    {
        fft.forward(x.data(), spec.data());
        fft.inverse(spec.data(), x.data());
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FASTFFT_RoundTrip)->Arg(1024)->Arg(2048);

} // namespace
