#pragma once

#include <cstdint>

// MT19937: the same 624-word state, seeding from one 32-bit seed, recurrence
// and tempering as std::mt19937, so a seed gives the same sequence of 32-bit
// outputs. The state is regenerated and tempered in SIMD blocks: the
// recurrence reads a word 397 ahead of (or 227 behind) the one it writes, so
// 4 or 8 neighbouring words never depend on each other. The widest kernel
// the CPU runs is chosen once, when the library loads (SSE2 when
// VARNOK_SIMD=baseline).
// No allocation; audio-thread safe; plain value type (copy, compare).
class MersenneTwister
{
  public:
    static constexpr unsigned kStateSize = 624;
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    enum class Kernel
    {
        sse2,
        avx2
    };
    // A kernel whose instructions the CPU lacks, or that the forced baseline
    // rules out, reports false.
    static bool available(Kernel kernel);

    explicit MersenneTwister(std::uint32_t seedValue = kDefaultSeed);

    // As std::mt19937::seed: the next output is the first for this seed.
    void seed(std::uint32_t seedValue);

    // One output, as std::mt19937::operator().
    std::uint32_t operator()();

    // out[i] = the next n outputs.
    void generate(unsigned n, std::uint32_t* out);

    // out[i] = lower + (upper - lower) * u, u = (float) x * 2^-32 for the
    // next n outputs x, one each, in that order of operations.
    void fillUniform(unsigned n, float* out, float lower, float upper);

    // For the tests: run a given kernel (it must be available).
    void useKernel(Kernel kernel) { kernel_ = kernel; }
    // The kernel this engine runs.
    Kernel kernel() const { return kernel_; }

    // Same state and position: the same outputs from here on.
    bool operator==(const MersenneTwister& other) const;
    bool operator!=(const MersenneTwister& other) const { return !(*this == other); }

  private:
    void regenerate();

    alignas(32) std::uint32_t state_[kStateSize];
    unsigned index_ = kStateSize;
    Kernel kernel_;
};
