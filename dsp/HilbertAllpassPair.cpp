#include "dsp/HilbertAllpassPair.h"

#include <cstddef>

namespace
{
constexpr double kChainA[4] = {0.6923878, 0.9360654322959, 0.988229522686, 0.9987488452737};
constexpr double kChainB[4] = {0.4021921162426, 0.856171088242, 0.9722909545651, 0.9952884791278};

// Four single-precision lanes: chain A and chain B of up to two pairs side by
// side, [A0, B0, A1, B1]. Each lane performs exactly the scalar section step,
// so the results are bit-identical to the scalar path.
typedef float Lanes __attribute__((vector_size(16)));

template <int Pairs>
void runLanes(HilbertAllpassPair* const* pairs, int n, const float* const* in, float* const* out1,
              float* const* out2)
{
    Lanes c[4], y1[4], y2[4], x1[4], x2[4];
    for (int k = 0; k < 4; ++k)
    {
        for (int p = 0; p < 2; ++p)
        {
            // A missing second pair repeats the first; its lanes are discarded.
            const HilbertAllpassPair& pair = *pairs[p < Pairs ? p : 0];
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
    float delayed[2] = {pairs[0]->delayedA, pairs[Pairs - 1]->delayedA};

    const float* in0 = in[0];
    const float* in1 = in[Pairs - 1];
    for (int i = 0; i < n; ++i)
    {
        Lanes v = {in0[i], in0[i], in1[i], in1[i]};
        for (int k = 0; k < 4; ++k)
        {
            const Lanes y = c[k] * (v + y2[k]) - x2[k];
            y2[k] = y1[k];
            y1[k] = y;
            x2[k] = x1[k];
            x1[k] = v;
            v = y;
        }
        out1[0][i] = delayed[0];
        delayed[0] = v[0];
        out2[0][i] = v[1];
        if (Pairs == 2)
        {
            out1[1][i] = delayed[1];
            delayed[1] = v[2];
            out2[1][i] = v[3];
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
    delayedA = a;
    float b = x;
    for (auto& s : chainB)
        b = s.process(b);
    *out2 = b;
}

void HilbertAllpassPair::process(int n, const float* in, float* out1, float* out2)
{
    HilbertAllpassPair* self = this;
    runLanes<1>(&self, n, &in, &out1, &out2);
}

void HilbertAllpassPair::processMany(int count, HilbertAllpassPair* const* pairs, int n, const float* const* in,
                                     float* const* out1, float* const* out2)
{
    int p = 0;
    for (; p + 2 <= count; p += 2)
        runLanes<2>(pairs + p, n, in + p, out1 + p, out2 + p);
    if (p < count)
        runLanes<1>(pairs + p, n, in + p, out1 + p, out2 + p);
}
