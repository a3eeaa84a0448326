/*
 * Implements the MT19937 engine declared in the header. Seeding fills the 624 state words and sets
 * index_ to 624. Each output tempers the word at index_, and the whole block is rewritten in one
 * pass when index_ reaches 624. generate and fillUniform work in runs that never cross a
 * regeneration and dispatch on kernel_. The AVX2 kernels pass their tails to the SSE2 ones, which
 * pass theirs to scalar loops, so every kernel yields identical bits.
 */
#include "dsp/MersenneTwister.h"

#include "dsp/FAST/CpuDispatch.h"

#include <immintrin.h>

namespace
{
// kN - kM = 227 splits a regeneration: words below it read ahead, the rest read behind.
constexpr unsigned kN = MersenneTwister::kStateSize;
constexpr unsigned kM = 397;
constexpr std::uint32_t kMatrix = 0x9908b0dfu;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7fffffffu;
// 2^-32. Words above 2^32 - 129 round up to 4294967296.0f as float, so u can reach exactly 1.0 and
// fillUniform can return upper.
constexpr float kScale = 1.0f / 4294967296.0f;

inline std::uint32_t twist(std::uint32_t current, std::uint32_t next, std::uint32_t far)
{
    // Top bit from current and low 31 bits from next; the result is xored with the word kM ahead
    // (cyclically), plus kMatrix when y is odd.
    const std::uint32_t y = (current & kUpper) | (next & kLower);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

// Tempering is applied only when a word is read; the stored state stays untempered, as the
// recurrence needs.
inline std::uint32_t temper(std::uint32_t z)
{
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
}

// Words k in [begin, end) of one regeneration, one at a time.
inline void regenerateScalar(std::uint32_t* mt, unsigned begin, unsigned end)
{
    for (unsigned k = begin; k < end; ++k)
    {
        // Below 227 the word 397 ahead is still from the previous block; from 227 on, the word 227
        // behind has already been rewritten in this pass, as the recurrence requires.
        const std::uint32_t far = k < kN - kM ? mt[k + kM] : mt[k + kM - kN];
        // For k = 623, (k + 1) % kN reads word 0, which this pass has already rewritten.
        mt[k] = twist(mt[k], mt[(k + 1) % kN], far);
    }
}

inline void fillScalar(unsigned n, const std::uint32_t* mt, float* out, float lower, float range)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = lower + range * (static_cast<float>(temper(mt[i])) * kScale);
}

inline void generateScalar(unsigned n, const std::uint32_t* mt, std::uint32_t* out)
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = temper(mt[i]);
}

// ---- SSE2: four words at a time.

inline __m128i twist4(__m128i current, __m128i next, __m128i far)
{
    const __m128i y = _mm_or_si128(_mm_and_si128(current, _mm_set1_epi32(static_cast<int>(kUpper))),
                                   _mm_and_si128(next, _mm_set1_epi32(static_cast<int>(kLower))));
    // All ones where y is odd.
    const __m128i odd = _mm_srai_epi32(_mm_slli_epi32(y, 31), 31);
    // Branch-free form of the scalar `(y & 1u) ? kMatrix : 0u`.
    const __m128i mag = _mm_and_si128(odd, _mm_set1_epi32(static_cast<int>(kMatrix)));
    return _mm_xor_si128(_mm_xor_si128(far, _mm_srli_epi32(y, 1)), mag);
}

inline __m128i temper4(__m128i z)
{
    z = _mm_xor_si128(z, _mm_srli_epi32(z, 11));
    z = _mm_xor_si128(z, _mm_and_si128(_mm_slli_epi32(z, 7), _mm_set1_epi32(static_cast<int>(0x9d2c5680u))));
    z = _mm_xor_si128(z, _mm_and_si128(_mm_slli_epi32(z, 15), _mm_set1_epi32(static_cast<int>(0xefc60000u))));
    return _mm_xor_si128(z, _mm_srli_epi32(z, 18));
}

// (float) of unsigned 32-bit words, rounded once as the scalar conversion
// is: both 16-bit halves convert exactly, so only their sum rounds.
inline __m128 toFloat4(__m128i z)
{
    // Example: z = 0x00010001 gives high 1 and low 1, so 1 * 65536 + 1 = 65537 exactly.
    const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(z, 16));
    const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(z, _mm_set1_epi32(0xffff)));
    return _mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low);
}

void regenerateSse2(std::uint32_t* mt)
{
    // Words 0..226 read 397 ahead (old words); 227..622 read 227 behind
    // (already rewritten, at least 227 > 4 words back); 623 wraps to word 0.
    unsigned k = 0;
    // Stops at k = 224 (block 220..223, whose next reads up to word 224, still old); the scalar
    // loop finishes 224..226.
    for (; k + 4 <= kN - kM; k += 4)
    {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k + 1));
        const __m128i far = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k + kM));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mt + k), twist4(current, next, far));
    }
    regenerateScalar(mt, k, kN - kM);
    // k + 4 <= 623 keeps next below word 624: the last block is 619..622 and the scalar call does
    // only 623, whose next wraps to word 0.
    for (k = kN - kM; k + 4 <= kN - 1; k += 4)
    {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k + 1));
        // At k = 227 this reads words 0..3, rewritten by the first loop; four lanes never read
        // each other, since each far word lies 227 back.
        const __m128i far = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + k + kM - kN));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mt + k), twist4(current, next, far));
    }
    regenerateScalar(mt, k, kN);
}

void fillSse2(unsigned n, const std::uint32_t* mt, float* out, float lower, float range)
{
    const __m128 lo = _mm_set1_ps(lower);
    const __m128 ra = _mm_set1_ps(range);
    const __m128 scale = _mm_set1_ps(kScale);
    unsigned i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128i z = temper4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + i)));
        const __m128 u = _mm_mul_ps(toFloat4(z), scale);
        _mm_storeu_ps(out + i, _mm_add_ps(lo, _mm_mul_ps(ra, u)));
    }
    fillScalar(n - i, mt + i, out + i, lower, range);
}

void generateSse2(unsigned n, const std::uint32_t* mt, std::uint32_t* out)
{
    unsigned i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         temper4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mt + i))));
    generateScalar(n - i, mt + i, out + i);
}

// ---- AVX2: eight words at a time.

__attribute__((target("avx2"))) inline __m256i twist8(__m256i current, __m256i next, __m256i far)
{
    const __m256i y = _mm256_or_si256(_mm256_and_si256(current, _mm256_set1_epi32(static_cast<int>(kUpper))),
                                      _mm256_and_si256(next, _mm256_set1_epi32(static_cast<int>(kLower))));
    const __m256i odd = _mm256_srai_epi32(_mm256_slli_epi32(y, 31), 31);
    const __m256i mag = _mm256_and_si256(odd, _mm256_set1_epi32(static_cast<int>(kMatrix)));
    return _mm256_xor_si256(_mm256_xor_si256(far, _mm256_srli_epi32(y, 1)), mag);
}

__attribute__((target("avx2"))) inline __m256i temper8(__m256i z)
{
    z = _mm256_xor_si256(z, _mm256_srli_epi32(z, 11));
    z = _mm256_xor_si256(z,
                         _mm256_and_si256(_mm256_slli_epi32(z, 7), _mm256_set1_epi32(static_cast<int>(0x9d2c5680u))));
    z = _mm256_xor_si256(z,
                         _mm256_and_si256(_mm256_slli_epi32(z, 15), _mm256_set1_epi32(static_cast<int>(0xefc60000u))));
    return _mm256_xor_si256(z, _mm256_srli_epi32(z, 18));
}

__attribute__((target("avx2"))) inline __m256 toFloat8(__m256i z)
{
    const __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(z, 16));
    const __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(z, _mm256_set1_epi32(0xffff)));
    return _mm256_add_ps(_mm256_mul_ps(high, _mm256_set1_ps(65536.0f)), low);
}

__attribute__((target("avx2"))) void regenerateAvx2(std::uint32_t* mt)
{
    unsigned k = 0;
    // With eight lanes the last block is 216..223; words 224..226 fall to the scalar loop.
    for (; k + 8 <= kN - kM; k += 8)
    {
        const __m256i current = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k + 1));
        const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k + kM));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mt + k), twist8(current, next, far));
    }
    regenerateScalar(mt, k, kN - kM);
    // Blocks start at 227, 235, ..., 611; the block at 619 would need next up to word 627, so
    // 619..623 go to the scalar loop.
    for (k = kN - kM; k + 8 <= kN - 1; k += 8)
    {
        const __m256i current = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k + 1));
        const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + k + kM - kN));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mt + k), twist8(current, next, far));
    }
    regenerateScalar(mt, k, kN);
}

__attribute__((target("avx2"))) void fillAvx2(unsigned n, const std::uint32_t* mt, float* out, float lower, float range)
{
    const __m256 lo = _mm256_set1_ps(lower);
    const __m256 ra = _mm256_set1_ps(range);
    const __m256 scale = _mm256_set1_ps(kScale);
    unsigned i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i z = temper8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + i)));
        const __m256 u = _mm256_mul_ps(toFloat8(z), scale);
        _mm256_storeu_ps(out + i, _mm256_add_ps(lo, _mm256_mul_ps(ra, u)));
    }
    // The compiler leaves the upper halves dirty on a tail call; legacy SSE
    // code after that pays a transition penalty on every instruction.
    _mm256_zeroupper();
    // The remaining fewer than eight words run through SSE2 in blocks of four, and any last one to
    // three are scalar.
    fillSse2(n - i, mt + i, out + i, lower, range);
}

__attribute__((target("avx2"))) void generateAvx2(unsigned n, const std::uint32_t* mt, std::uint32_t* out)
{
    unsigned i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            temper8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mt + i))));
    _mm256_zeroupper();
    generateSse2(n - i, mt + i, out + i);
}

bool hasAvx2()
{
    return FAST::detail::detectedSimdLevel() >= FAST::detail::SimdLevel::Avx2;
}

// Chosen once when the library loads, so no instance pays for the check.
const bool kAvx2 = hasAvx2();
} // namespace

bool MersenneTwister::available(Kernel kernel)
{
    // SSE2 reports true unconditionally; only AVX2 depends on the detected SIMD level.
    return kernel == Kernel::sse2 || (kernel == Kernel::avx2 && hasAvx2());
}

// The kernel is taken from the value fixed at load, so constructing an engine does no CPU check.
MersenneTwister::MersenneTwister(std::uint32_t seedValue) : kernel_(kAvx2 ? Kernel::avx2 : Kernel::sse2)
{
    seed(seedValue);
}

void MersenneTwister::seed(std::uint32_t seedValue)
{
    state_[0] = seedValue;
    for (unsigned i = 1; i < kN; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    // Marks the block as used up, so the first output triggers a regeneration, as std::mt19937
    // does after seeding.
    index_ = kN;
}

void MersenneTwister::regenerate()
{
    if (kernel_ == Kernel::avx2)
        regenerateAvx2(state_);
    else
        regenerateSse2(state_);
    // Runs after the whole block is rewritten; the caller then reads from word 0.
    index_ = 0;
}

std::uint32_t MersenneTwister::operator()()
{
    if (index_ >= kN)
        regenerate();
    return temper(state_[index_++]);
}

void MersenneTwister::generate(unsigned n, std::uint32_t* out)
{
    while (n > 0)
    {
        if (index_ >= kN)
            regenerate();
        // The smaller of n and the words left in this block. Example: index_ 600 and n 100 give a
        // run of 24, then a regeneration, then 76.
        const unsigned run = n < kN - index_ ? n : kN - index_;
        if (kernel_ == Kernel::avx2)
            generateAvx2(run, state_ + index_, out);
        else
            generateSse2(run, state_ + index_, out);
        // Advancing by the run keeps the position identical to n calls of operator(), so bulk and
        // single outputs can be mixed.
        index_ += run;
        out += run;
        n -= run;
    }
}

void MersenneTwister::fillUniform(unsigned n, float* out, float lower, float upper)
{
    // Computed once, so every element uses the same range, as the header's order of operations
    // states.
    const float range = upper - lower;
    while (n > 0)
    {
        if (index_ >= kN)
            regenerate();
        const unsigned run = n < kN - index_ ? n : kN - index_;
        if (kernel_ == Kernel::avx2)
            fillAvx2(run, state_ + index_, out, lower, range);
        else
            fillSse2(run, state_ + index_, out, lower, range);
        index_ += run;
        out += run;
        n -= run;
    }
}

// kernel_ is not compared: engines that differ only in kernel produce the same outputs and compare
// equal.
bool MersenneTwister::operator==(const MersenneTwister& other) const
{
    // Position matters as well as the words: with equal state but different index_, the next
    // outputs come from different words.
    if (index_ != other.index_)
        return false;
    for (unsigned i = 0; i < kN; ++i)
        if (state_[i] != other.state_[i])
            return false;
    return true;
}
