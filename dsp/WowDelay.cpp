#include "dsp/WowDelay.h"

#include "dsp/BlockTrig.h"
#include "dsp/DelayRead.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// 2 pi as its single-precision value, widened.
constexpr double kTwoPiFloat = 6.2831854820251465;
constexpr int kChunk = 256;

// What a sample's phase advance and swing are formed from, fixed per delay.
struct SweepScale
{
    float sampleRate; // Hz
    float span;       // the ring's length, samples
    float longest;    // the deepest swing allowed, samples
};

inline SweepScale sweepScale(const WowDelay& wow)
{
    return {static_cast<float>(wow.sampleRate), static_cast<float>(wow.size), static_cast<float>(wow.size - 1)};
}

// One sample's phase advance (cycles) for a rate in Hz: it does not depend on the oscillator.
inline double incrementAt(const SweepScale& scale, float rate)
{
    return 1.0 / static_cast<double>(scale.sampleRate / rate);
}

// One sample's swing (samples) for a rate and a depth control in seconds.
inline float depthAt(const SweepScale& scale, float rate, float deltaSeconds)
{
    float d = scale.sampleRate * deltaSeconds;
    d = d >= scale.span ? scale.longest : d;
    return d / rate;
}

// The delay target of one sample: the raised cosine of its phase times the swing.
inline float sweepTarget(double cosine, float depth)
{
    return static_cast<float>(1.0 - (cosine + 1.0) * 0.5) * depth;
}

// Increments and depths of a chunk, one vectorisable pass.
void chunkIncrementsAndDepths(const WowDelay& wow, int count, const float* __restrict rate,
                              const float* __restrict deltaSeconds, double* __restrict increments,
                              float* __restrict depths)
{
    const SweepScale scale = sweepScale(wow);
    for (int i = 0; i < count; ++i)
    {
        increments[i] = incrementAt(scale, rate[i]);
        depths[i] = depthAt(scale, rate[i], deltaSeconds[i]);
    }
}

// Delay targets of a chunk, again one vectorisable pass.
void chunkTargets(int count, const double* __restrict cosine, const float* __restrict depths, float* __restrict targets)
{
    for (int i = 0; i < count; ++i)
        targets[i] = sweepTarget(cosine[i], depths[i]);
}

// One oscillator's chunk from `phase` on, which it advances: increments and
// depths, the angles (the phase is a running sum, so every angle is known
// before any cosine is needed), their cosines and the delay targets.
void chunkSweep(const WowDelay& wow, int count, const float* rate, const float* deltaSeconds, double& phase,
                double* increments, float* depths, float* targets)
{
    double angle[kChunk];
    double cosine[kChunk];
    chunkIncrementsAndDepths(wow, count, rate, deltaSeconds, increments, depths);
    double p = phase;
    for (int i = 0; i < count; ++i)
    {
        angle[i] = p * kTwoPiFloat;
        p += increments[i];
        if (p >= 1.0)
            p -= 1.0;
    }
    phase = p;
    // Every angle up to count was written above; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
    blockCos(count, angle, cosine);
#pragma GCC diagnostic pop
    chunkTargets(count, cosine, depths, targets);
}

// What one sample's step reads and moves: a delay's ring, its write positions
// and its delay smoother, copied into locals for a run of samples so that the
// smoother's per-sample recursion stays in registers.
struct Cursor
{
    float* ring;
    int size;
    int held;
    int w;  // writeIndex
    int rw; // ringWrite
    float current;
    float target;
    bool snap;
    float coeff;
};

inline Cursor cursorOf(WowDelay& wow)
{
    return {wow.ring.data(),   wow.size,         wow.held,           wow.writeIndex, wow.ringWrite,
            wow.delay.current, wow.delay.target, wow.delay.snapNext, wow.delay.coeff};
}

inline void storeCursor(const Cursor& c, WowDelay& wow)
{
    wow.writeIndex = c.w;
    wow.ringWrite = c.rw;
    wow.delay.current = c.current;
    wow.delay.target = c.target;
    wow.delay.snapNext = c.snap;
}

// The delay smoother's setTarget and getNext: the delay to read, samples.
inline float glide(Cursor& c, float target)
{
    c.target = target;
    if (c.snap)
        c.current = target;
    c.snap = false;
    c.current = smoothStep(c.current, c.target, c.coeff);
    return c.current;
}

// Where in the held ring a position of the arithmetic's ring lies: found by
// its distance behind the write index, whose sample lies at ringWrite. A
// neighbour further back than the ring holds reads the oldest sample kept: a
// control beyond the ranges the ring was sized for gets there, and so does the
// weightless newer neighbour of a whole-sample delay, which lies one ahead of
// the write index, a whole ring back. With the whole ring held, ringWrite is
// writeIndex and the slot is the index itself.
inline int heldSlot(int index, int held, int ringWrite, int size, int writeIndex)
{
    int back = writeIndex - index;
    if (back < 0)
        back += size;
    back = back < held ? back : held - 1;
    const int slot = ringWrite - back;
    return slot < 0 ? slot + held : slot;
}

// The two held slots a delay of d samples reads between, and the share of the second.
struct HeldRead
{
    int slot0;
    int slot1;
    float frac;
};

inline HeldRead heldRead(const Cursor& c, float d)
{
    const DelayPosition at = delayPosition(c.size, c.w, d);
    return {heldSlot(at.i0, c.held, c.rw, c.size, c.w), heldSlot(at.i1, c.held, c.rw, c.size, c.w), at.frac};
}

// Stores x as the newest sample, then reads (a delay of 0 reads x itself).
inline float writeThenRead(float* ring, int ringWrite, HeldRead at, float x)
{
    ring[ringWrite] = x;
    const float a = ring[at.slot0];
    return a + (ring[at.slot1] - a) * at.frac;
}

inline void moveOn(Cursor& c)
{
    if (++c.w == c.size)
        c.w = 0;
    if (++c.rw == c.held)
        c.rw = 0;
}

// One sample of one delay once its delay target is known: every path runs
// this step, or (delays that share a sweep) its parts in this order.
inline float step(Cursor& c, float x, float target)
{
    const HeldRead at = heldRead(c, glide(c, target));
    const float y = writeThenRead(c.ring, c.rw, at, x);
    moveOn(c);
    return y;
}
} // namespace

WowDelay::WowDelay(int sampleRate_, int maxDelaySamples) : WowDelay(sampleRate_, maxDelaySamples, 2 * maxDelaySamples)
{
}

WowDelay::WowDelay(int sampleRate_, int maxDelaySamples, int heldSamples)
    : sampleRate(sampleRate_), size(2 * maxDelaySamples), held(std::clamp(heldSamples, 1, std::max(size, 1))),
      ring(static_cast<size_t>(held), 0.0f)
{
    delay.coeff = smoothingCoefficient(static_cast<int>(static_cast<float>(sampleRate) * 0.003f));
}

int WowDelay::samplesToHold(int sampleRate, int maxDelaySamples, float slowestRateHz, float deepestSeconds)
{
    const int whole = std::max(2 * maxDelaySamples, 1);
    if (!(slowestRateHz > 0.0f) || !std::isfinite(deepestSeconds))
        return whole;
    // The swing is the depth control in samples over the rate. Both arrive
    // through one-pole smoothers, which stay between their targets up to a
    // rounding or two; so does the 3 ms delay smoother, whose glide never
    // passes the largest target it was given (the raised cosine is at most 1).
    // A relative 2^-20 covers those roundings many times over.
    constexpr double kRounding = 1.0 / 1048576.0;
    const double deepest = std::max(static_cast<double>(deepestSeconds), 0.0);
    const double swing = static_cast<double>(sampleRate) * deepest * (1.0 + kRounding) /
                         (static_cast<double>(slowestRateHz) * (1.0 - kRounding));
    // The read position rounds by up to half a sample twice (the subtraction
    // from the write index, the wrap), truncating it to the older neighbour
    // goes back up to one more, the newest sample counts too, and a
    // millisecond of samples is the cushion.
    const double reach = std::ceil(swing) + 3.0 + static_cast<double>(sampleRate / 1000);
    return reach >= static_cast<double>(whole) ? whole : static_cast<int>(reach);
}

void WowDelay::setPhaseOffset(float degrees)
{
    const float newOffset = degrees / 360.0f;
    const float oldOffset = phaseOffset;
    phaseOffset = newOffset;
    phase = static_cast<double>(newOffset) + phase - static_cast<double>(oldOffset);
    if (phase >= 1.0)
        phase -= 1.0;
    if (phase < 0.0)
        phase += 1.0;
}

void WowDelay::restart()
{
    delay.snapNext = true;
    delay.current = delay.target;
    phase = static_cast<double>(phaseOffset);
}

float WowDelay::process(float x, float rate, float deltaSeconds)
{
    rateHz = rate;
    const SweepScale scale = sweepScale(*this);
    increment = incrementAt(scale, rate);
    depth = depthAt(scale, rate, deltaSeconds);
    const double c = std::cos(phase * kTwoPiFloat);
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
    Cursor cursor = cursorOf(*this);
    const float y = step(cursor, x, sweepTarget(c, depth));
    storeCursor(cursor, *this);
    return y;
}

namespace
{
constexpr int kMaxLockStep = 4;

// WowDelay::process on G delays at once, each step of each pass taken in the
// same order and precision as there; only the order across delays changes.
template <int G>
void lockStep(WowDelay* const* delays, int n, const float* const* in, float* const* out, const float* const* rate,
              const float* const* deltaSeconds)
{
    double increments[G][kChunk];
    double angle[G][kChunk];
    double cosine[G][kChunk];
    float depths[G][kChunk];
    float targets[G][kChunk];
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;

        for (int s = 0; s < G; ++s)
            chunkIncrementsAndDepths(*delays[s], count, rate[s] + start, deltaSeconds[s] + start, increments[s],
                                     depths[s]);

        // The phase sums are recursions too: interleaved, unrolled likewise.
        double p[G];
        for (int s = 0; s < G; ++s)
            p[s] = delays[s]->phase;
        for (int i = 0; i < count; ++i)
#pragma GCC unroll 4
            for (int s = 0; s < G; ++s)
            {
                angle[s][i] = p[s] * kTwoPiFloat;
                p[s] += increments[s][i];
                if (p[s] >= 1.0)
                    p[s] -= 1.0;
            }
        for (int s = 0; s < G; ++s)
            delays[s]->phase = p[s];

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        // A full chunk is a multiple of every kernel's width, so one call over
        // all the delays takes each angle through the same kernel as a call
        // per delay would; a short chunk is not, and gets a call per delay.
        if (count == kChunk)
            blockCos(G * kChunk, angle[0], cosine[0]);
        else
            for (int s = 0; s < G; ++s)
                blockCos(count, angle[s], cosine[s]);
#pragma GCC diagnostic pop

        for (int s = 0; s < G; ++s)
            chunkTargets(count, cosine[s], depths[s], targets[s]);

        Cursor cursor[G];
        for (int s = 0; s < G; ++s)
            cursor[s] = cursorOf(*delays[s]);
        // Unrolled across the delays so that each one's state stays in registers.
        for (int i = 0; i < count; ++i)
#pragma GCC unroll 4
            for (int s = 0; s < G; ++s)
                out[s][start + i] = step(cursor[s], in[s][start + i], targets[s][i]);
        for (int s = 0; s < G; ++s)
        {
            WowDelay& wow = *delays[s];
            storeCursor(cursor[s], wow);
            wow.rateHz = rate[s][start + count - 1];
            wow.increment = increments[s][count - 1];
            wow.depth = depths[s][count - 1];
        }
    }
}
} // namespace

void WowDelay::process(int n, const float* in, float* out, const float* rate, const float* deltaSeconds)
{
    WowDelay* self = this;
    lockStep<1>(&self, n, &in, &out, &rate, &deltaSeconds);
}

namespace
{
template <typename T> bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameSamples(int n, const float* a, const float* b)
{
    return a == b || std::memcmp(a, b, static_cast<size_t>(n) * sizeof(float)) == 0;
}

// Whether G delays sweep alike over the next n samples: everything their read
// positions are computed from, bit for bit (a float that compares equal may
// still differ, as 0 and -0 do). Then the oscillator, the targets and the
// smoother give every one the same delays, and equal write positions the same
// read positions.
template <int G>
bool sweepAlike(WowDelay* const* delays, int n, const float* const* rate, const float* const* deltaSeconds)
{
    const WowDelay& lead = *delays[0];
    for (int s = 1; s < G; ++s)
    {
        const WowDelay& wow = *delays[s];
        if (wow.sampleRate != lead.sampleRate || wow.size != lead.size || wow.writeIndex != lead.writeIndex ||
            wow.held != lead.held || wow.ringWrite != lead.ringWrite || !sameBits(wow.phase, lead.phase) ||
            !sameBits(wow.delay.current, lead.delay.current) || !sameBits(wow.delay.target, lead.delay.target) ||
            !sameBits(wow.delay.coeff, lead.delay.coeff) || wow.delay.snapNext != lead.delay.snapNext ||
            !sameSamples(n, rate[s], rate[0]) || !sameSamples(n, deltaSeconds[s], deltaSeconds[0]))
            return false;
    }
    return true;
}

// lockStep for G delays that sweep alike: the oscillator, the targets and the
// smoother run once, for the first, in the same order and precision as
// WowDelay::process; each delay then writes its own input and reads its own
// buffer at the shared positions.
template <int G>
void sharedSweep(WowDelay* const* delays, int n, const float* const* in, float* const* out, const float* const* rate,
                 const float* const* deltaSeconds)
{
    WowDelay& lead = *delays[0];
    double increments[kChunk];
    float depths[kChunk];
    float targets[kChunk];
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        double p = lead.phase;
        chunkSweep(lead, count, rate[0] + start, deltaSeconds[0] + start, p, increments, depths, targets);

        float* ring[G];
        for (int s = 0; s < G; ++s)
            ring[s] = delays[s]->ring.data();
        Cursor cursor = cursorOf(lead);
        for (int i = 0; i < count; ++i)
        {
            // step, with the write and read done for every delay at the lead's slots.
            const HeldRead at = heldRead(cursor, glide(cursor, targets[i]));
#pragma GCC unroll 4
            for (int s = 0; s < G; ++s)
                out[s][start + i] = writeThenRead(ring[s], cursor.rw, at, in[s][start + i]);
            moveOn(cursor);
        }
        for (int s = 0; s < G; ++s)
        {
            WowDelay& wow = *delays[s];
            wow.phase = p;
            storeCursor(cursor, wow);
            wow.rateHz = rate[0][start + count - 1];
            wow.increment = increments[count - 1];
            wow.depth = depths[count - 1];
        }
    }
}

// Delays that sweep alike share one sweep; any difference, and each runs its own.
template <int G>
void lockStepOrShared(WowDelay* const* delays, int n, const float* const* in, float* const* out,
                      const float* const* rate, const float* const* deltaSeconds)
{
    if (n > 0 && sweepAlike<G>(delays, n, rate, deltaSeconds))
        sharedSweep<G>(delays, n, in, out, rate, deltaSeconds);
    else
        lockStep<G>(delays, n, in, out, rate, deltaSeconds);
}
} // namespace

void WowDelay::processMany(int count, WowDelay* const* delays, int n, const float* const* in, float* const* out,
                           const float* const* rate, const float* const* deltaSeconds)
{
    for (int first = 0; first < count; first += kMaxLockStep)
    {
        const int group = count - first < kMaxLockStep ? count - first : kMaxLockStep;
        WowDelay* const* d = delays + first;
        const float* const* i = in + first;
        float* const* o = out + first;
        const float* const* r = rate + first;
        const float* const* t = deltaSeconds + first;
        switch (group)
        {
        case 1:
            lockStep<1>(d, n, i, o, r, t);
            break;
        case 2:
            lockStepOrShared<2>(d, n, i, o, r, t);
            break;
        case 3:
            lockStepOrShared<3>(d, n, i, o, r, t);
            break;
        default:
            lockStepOrShared<4>(d, n, i, o, r, t);
            break;
        }
    }
}
