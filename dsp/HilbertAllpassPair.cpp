/*
 * Runs a pair of four-section all-pass chains on the same input: out1 is chain A's output one
 * sample late and out2 is chain B's output. The single-sample process steps the sections directly.
 * The block paths copy section state into float vector lanes, with chain A and chain B of each
 * pair side by side, and run the recursion lane-wise. They then write the state and the pending
 * delayed A sample back to the pairs, so block and single-sample calls can be mixed. processMany
 * packs up to four pairs per 256-bit register when AVX is usable, else two per 128-bit register.
 */
#include "dsp/HilbertAllpassPair.h"

#include "dsp/FAST/CpuDispatch.h"

#include <cstddef>

namespace
{
// Section coefficients, in processing order, handed to each AllpassSection at construction.
constexpr double kChainA[4] = {0.6923878, 0.9360654322959, 0.988229522686, 0.9987488452737};
constexpr double kChainB[4] = {0.4021921162426, 0.856171088242, 0.9722909545651, 0.9952884791278};

// Single-precision lanes holding chain A and chain B of several pairs side by
// side, [A0, B0, A1, B1, ...]. Each lane performs exactly the scalar section
// step, so the results are bit-identical to the scalar path.
typedef float Lanes4 __attribute__((vector_size(16)));
typedef float Lanes8 __attribute__((vector_size(32)));

template <typename V, int Width, int Pairs>
__attribute__((always_inline)) inline void runLanes(HilbertAllpassPair* const* pairs, int n, const float* const* in,
                                                    float* const* out1, float* const* out2)
{
    // slots is how many pairs fit in one register, and Pairs may be fewer. Example: Lanes8 with
    // Pairs = 3 has four slots and slot 3 repeats pair 2; only the lanes of pairs 0 to 2 are
    // written out or stored back.
    constexpr int slots = Width / 2;
    // A missing pair repeats the last one; its lanes are discarded.
    const auto pick = [](int p) { return p < Pairs ? p : Pairs - 1; };
    V c[4], y1[4], y2[4], x1[4], x2[4];
    for (int k = 0; k < 4; ++k)
    {
        for (int p = 0; p < slots; ++p)
        {
            const HilbertAllpassPair& pair = *pairs[pick(p)];
            const AllpassSection& a = pair.chainA[static_cast<std::size_t>(k)];
            const AllpassSection& b = pair.chainB[static_cast<std::size_t>(k)];
            c[k][2 * p] = a.coefficient;
            c[k][2 * p + 1] = b.coefficient;
            y1[k][2 * p] = a.y1;
            y1[k][2 * p + 1] = b.y1;
            y2[k][2 * p] = a.y2;
            y2[k][2 * p + 1] = b.y2;
            x1[k][2 * p] = a.x1;
            x1[k][2 * p + 1] = b.x1;
            x2[k][2 * p] = a.x2;
            x2[k][2 * p + 1] = b.x2;
        }
    }
    float delayed[Pairs];
    const float* source[slots];
    for (int p = 0; p < Pairs; ++p)
        delayed[p] = pairs[p]->delayedA;
    for (int p = 0; p < slots; ++p)
        source[p] = in[pick(p)];

    // Inputs are spread into lanes, and outputs gathered from them, in passes
    // of their own, so the section loop only loads and stores whole registers.
    constexpr int chunk = 128;
    // Each input sample goes to both its pair's A and B lanes, since both chains filter the same
    // signal.
    alignas(32) float spread[chunk * Width];
    alignas(32) float gathered[chunk * Width];
    for (int start = 0; start < n; start += chunk)
    {
        const int len = n - start < chunk ? n - start : chunk;
        for (int i = 0; i < len; ++i)
        {
            for (int p = 0; p < slots; ++p)
            {
                const float x = source[p][start + i];
                spread[i * Width + 2 * p] = x;
                spread[i * Width + 2 * p + 1] = x;
            }
        }
        for (int i = 0; i < len; ++i)
        {
            V v;
            __builtin_memcpy(&v, spread + i * Width, sizeof(V));
            for (int k = 0; k < 4; ++k)
            {
                // Second-order all-pass step y = c * (x + y[-2]) - x[-2]. Each section's output is
                // the next section's input, so the four run in order for every sample.
                const V y = c[k] * (v + y2[k]) - x2[k];
                y2[k] = y1[k];
                y1[k] = y;
                x2[k] = x1[k];
                x1[k] = v;
                v = y;
            }
            __builtin_memcpy(gathered + i * Width, &v, sizeof(V));
        }
        for (int p = 0; p < Pairs; ++p)
        {
            float* o1 = out1[p] + start;
            float* o2 = out2[p] + start;
            float d = delayed[p];
            for (int i = 0; i < len; ++i)
            {
                // out1 gets the previous A output, so chain A lags one sample; d carries that
                // sample across chunks and, through delayedA, across calls.
                o1[i] = d;
                d = gathered[i * Width + 2 * p];
                o2[i] = gathered[i * Width + 2 * p + 1];
            }
            delayed[p] = d;
        }
    }

    for (int p = 0; p < Pairs; ++p)
    {
        HilbertAllpassPair& pair = *pairs[p];
        for (int k = 0; k < 4; ++k)
        {
            AllpassSection& a = pair.chainA[static_cast<std::size_t>(k)];
            AllpassSection& b = pair.chainB[static_cast<std::size_t>(k)];
            a.y1 = y1[k][2 * p];
            b.y1 = y1[k][2 * p + 1];
            a.y2 = y2[k][2 * p];
            b.y2 = y2[k][2 * p + 1];
            a.x1 = x1[k][2 * p];
            b.x1 = x1[k][2 * p + 1];
            a.x2 = x2[k][2 * p];
            b.x2 = x2[k][2 * p + 1];
        }
        pair.delayedA = delayed[p];
    }
}

template <int Pairs>
void runSse(HilbertAllpassPair* const* pairs, int n, const float* const* in, float* const* out1, float* const* out2)
{
    runLanes<Lanes4, 4, Pairs>(pairs, n, in, out1, out2);
}

// Four pairs in one 256-bit register: the recursion of each section sets the
// pace, so a wider register runs more pairs in the same time.
template <int Pairs>
__attribute__((target("avx"))) void runAvx(HilbertAllpassPair* const* pairs, int n, const float* const* in,
                                           float* const* out1, float* const* out2)
{
    // target(avx) lets only this function use 256-bit instructions; processMany calls it only when
    // kAvx is true.
    runLanes<Lanes8, 8, Pairs>(pairs, n, in, out1, out2);
}

// Chosen once when the library loads, so the audio path takes no guard.
const bool kAvx = FAST::detail::avxUsable();
} // namespace

HilbertAllpassPair::HilbertAllpassPair()
{
    chainA.reserve(4);
    chainB.reserve(4);
    for (int k = 0; k < 4; ++k)
    {
        chainA.emplace_back(kChainA[k]);
        chainB.emplace_back(kChainB[k]);
    }
}

void HilbertAllpassPair::process(float x, float* out1, float* out2)
{
    float a = x;
    for (auto& s : chainA)
        a = s.process(a);
    *out1 = delayedA;
    // out1 is written before delayedA is replaced, which gives the one-sample lag that the block
    // path also keeps.
    delayedA = a;
    float b = x;
    for (auto& s : chainB)
        b = s.process(b);
    *out2 = b;
}

void HilbertAllpassPair::process(int n, const float* in, float* out1, float* out2)
{
    HilbertAllpassPair* self = this;
    // One pair through the 4-wide path: its second slot duplicates the pair and is discarded.
    runSse<1>(&self, n, &in, &out1, &out2);
}

bool HilbertAllpassPair::manyRunOnAvx()
{
    return kAvx;
}

void HilbertAllpassPair::processMany(int count, HilbertAllpassPair* const* pairs, int n, const float* const* in,
                                     float* const* out1, float* const* out2)
{
    int p = 0;
    // Example: count = 7 with AVX runs a group of four, then a group of three; without AVX it runs
    // three groups of two and then a single pair. count = 6 with AVX runs four, then two on SSE.
    if (kAvx)
    {
        for (; p + 4 <= count; p += 4)
            runAvx<4>(pairs + p, n, in + p, out1 + p, out2 + p);
        if (count - p == 3)
        {
            runAvx<3>(pairs + p, n, in + p, out1 + p, out2 + p);
            p += 3;
        }
    }
    for (; p + 2 <= count; p += 2)
        runSse<2>(pairs + p, n, in + p, out1 + p, out2 + p);
    if (p < count)
        runSse<1>(pairs + p, n, in + p, out1 + p, out2 + p);
}
