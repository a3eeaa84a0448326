#include "dsp/BitSmoosh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
BitSmoosh makeSmoosh(float levels, float drive, float hold)
{
    BitSmoosh b(48000);
    b.levels.setTarget(levels);
    b.drive.setTarget(drive);
    b.holdPeriod.setTarget(hold);
    return b;
}

// The shaped value of x alone: a fresh object refreshes only from its second
// sample on (the counter starts at 0, not above the hold), so x goes in twice.
float shapedAlone(float x, float levels)
{
    auto b = makeSmoosh(levels, 1.0f, 0.5f);
    float two[2] = {x, x};
    b.process(two, 2);
    EXPECT_EQ(two[0], 0.0f);
    return two[1];
}

// The steps written out plainly: a shaped value for every sample, floor and
// ceiling as such. The class skips the shaping of samples that are held over.
struct ReferenceSmoosh
{
    SmoothFloat levels, drive, holdPeriod;
    float counter = 0.0f;
    float held = 0.0f;

    float process(float x)
    {
        const float a = levels.getNext();
        const float c = drive.getNext();
        const float v = x * c;
        const float t = v * a;
        float q = v > 0.0f ? std::floor(t) : std::ceil(t);
        q = q / a;
        const float s = q >= 0.0f ? 1.0f : -1.0f;
        const float u = std::fabs(q);
        const float u2 = u * u;
        const float u3 = u2 * u;
        const float u4 = u2 * u2;
        const float u5 = u2 * u3;
        const double p = 1.001983296502199 - 1.3833119578177586 * u + 1.1618347886407245 * u2 -
                         1.3261159232251056 * u3 + 0.9168845964064644 * u4;
        const double d = 1 - 1.2971652673587155 * u + 0.5095674435237996 * u2 + 0.4824763100199537 * u3 -
                         1.1884567077852513 * u4 + 0.8746582703646579 * u5;
        const float y = static_cast<float>(s * u * p / d);
        const float h = holdPeriod.getNext();
        if (counter > h)
        {
            counter = counter - h;
            held = y;
        }
        const float out = held;
        counter = counter + 1.0f;
        return out;
    }
};
} // namespace

TEST(BitSmoosh, SmoothingTimesAreFormedInSinglePrecision)
{
    const BitSmoosh b(48000);
    EXPECT_EQ(b.levels.coeff, smoothingCoefficient(72));       // 1.5 ms
    EXPECT_EQ(b.drive.coeff, smoothingCoefficient(1200));      // 25 ms
    EXPECT_EQ(b.holdPeriod.coeff, smoothingCoefficient(2664)); // 55.5 ms
    EXPECT_EQ(b.sampleRate, 48000u);
}

TEST(BitSmoosh, QuantisesTowardZeroAndSoftClips)
{
    struct Case
    {
        float levels;
        float x;
        float low;
        float high;
    };
    const Case cases[] = {
        {4.0f, 0.3f, 0.2500f, 0.2502f},    // cut to 0.25, shaped to about 0.2501
        {4.0f, -0.3f, -0.2502f, -0.2500f}, // toward zero on the negative side too
        {4.0f, 0.0f, 0.0f, 0.0f},
        {4.0f, 10.0f, 1.03f, 1.05f}, // the clipper levels off near 1.048
        {4.0f, -10.0f, -1.05f, -1.03f},
        {2048.0f, 0.5f, 0.50015f, 0.50017f}, // 0.50016
        {2048.0f, 1.0f, 0.97426f, 0.97428f}, // 0.97427
        {1.0e6f, 1.1f, 1.0186f, 1.0188f},    // 1.0187
        {4.0f, 0.2499f, 0.0f, 0.0f},         // below one step
    };
    for (const auto& c : cases)
    {
        const float x = shapedAlone(c.x, c.levels);
        EXPECT_GE(x, c.low) << c.x << " at " << c.levels << " levels";
        EXPECT_LE(x, c.high) << c.x << " at " << c.levels << " levels";
    }
}

TEST(BitSmoosh, ClipperStaysBelowItsCeilingForLargeInputs)
{
    for (float u = 0.0f; u < 1000.0f; u += 0.37f)
    {
        EXPECT_LT(BitSmoosh::shape(u), 1.05f) << u;
        EXPECT_EQ(BitSmoosh::shape(-u), -BitSmoosh::shape(u)) << u;
    }
}

TEST(BitSmoosh, HoldOfFourHoldsFiveZerosThenRepeatsEachValueFourTimes)
{
    auto b = makeSmoosh(1.0e6f, 1.0f, 4.0f);
    std::vector<float> x(21);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.01f * static_cast<float>(i + 1);
    std::vector<float> shaped(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        shaped[i] = shapedAlone(x[i], 1.0e6f);
    b.process(x.data(), static_cast<unsigned>(x.size()));
    // The counter first exceeds 4 at index 5 (0-based); from there on every
    // fourth sample is refreshed with the shaped value of that very sample.
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float expected = i < 5 ? 0.0f : shaped[5 + 4 * ((i - 5) / 4)];
        EXPECT_EQ(x[i], expected) << "index " << i;
    }
}

TEST(BitSmoosh, FractionalHoldAlternatesGapsAroundItsMean)
{
    auto b = makeSmoosh(1.0e6f, 1.0f, 3.675f);
    const int n = 36750;
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i + 1) / static_cast<float>(n); // every value distinct
    b.process(x.data(), n);
    int refreshes = 0;
    int last = -1;
    for (int i = 1; i < n; ++i)
    {
        if (x[static_cast<size_t>(i)] != x[static_cast<size_t>(i - 1)])
        {
            if (last >= 0)
            {
                const int gap = i - last;
                ASSERT_TRUE(gap == 3 || gap == 4) << "gap " << gap << " at " << i;
            }
            last = i;
            ++refreshes;
        }
    }
    EXPECT_NEAR(refreshes, n / 3.675, 2.0);
}

TEST(BitSmoosh, HoldBelowOneRefreshesEverySample)
{
    auto b = makeSmoosh(1.0e6f, 1.0f, 0.9f);
    std::vector<float> x = {0.1f, 0.2f, 0.3f, 0.4f};
    b.process(x.data(), 4);
    EXPECT_EQ(x[0], 0.0f); // the counter starts at 0, not above the hold
    for (size_t i = 1; i < x.size(); ++i)
        EXPECT_GT(x[i], x[i - 1]);
}

TEST(BitSmoosh, FollowsTheStepsBitForBit)
{
    struct Case
    {
        float levels;
        float drive;
        float hold;
    };
    // Processor-like settings, including 2^31 levels and a glide between blocks.
    const Case cases[] = {{32.0f, 1.1f, 4.0f},
                          {2048.0f, 1.1f, 64.0f},
                          {2147483648.0f, 1.1f, 4.0f},
                          {4.0f, 3.0f, 0.5f},
                          {181.0f, 1.1f, 17.3f}};
    std::mt19937 engine(5);
    std::normal_distribution<float> gauss(0.0f, 0.6f);
    for (const auto& c : cases)
    {
        BitSmoosh b(48000);
        ReferenceSmoosh r{b.levels, b.drive, b.holdPeriod};
        std::vector<float> block(480);
        for (int k = 0; k < 20; ++k)
        {
            // New targets every few blocks, so both the gliding and the settled paths run.
            const float scale = (k / 5) % 2 == 0 ? 1.0f : 0.5f;
            for (SmoothFloat* s : {&b.levels, &r.levels})
                s->setTarget(c.levels * scale);
            for (SmoothFloat* s : {&b.drive, &r.drive})
                s->setTarget(c.drive);
            for (SmoothFloat* s : {&b.holdPeriod, &r.holdPeriod})
                s->setTarget(c.hold * scale);
            for (auto& x : block)
                x = gauss(engine);
            std::vector<float> expected;
            for (float x : block)
                expected.push_back(r.process(x));
            b.process(block.data(), static_cast<unsigned>(block.size()));
            ASSERT_EQ(block, expected) << c.levels << " levels, hold " << c.hold << ", block " << k;
        }
    }
}

// advance leaves every field as process leaves it, while gliding and while
// settled, in calls too short for a refresh and in empty calls.
TEST(BitSmoosh, AdvanceLeavesTheStateProcessLeaves)
{
    struct Case
    {
        float levels;
        float hold;
        std::vector<unsigned> blocks; // cycled
    };
    const Case cases[] = {{32.0f, 4.0f, {480}},
                          {2147483648.0f, 4.0f, {1, 3, 0, 64}},
                          {2048.0f, 64.0f, {7, 50, 2}},
                          {4.0f, 0.5f, {5, 480}},
                          {181.0f, 17.3f, {13}}};
    std::mt19937 engine(6);
    std::normal_distribution<float> gauss(0.0f, 0.6f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hold);
        BitSmoosh processed(44100);
        BitSmoosh advanced(44100);
        std::vector<float> block(480);
        for (int k = 0; k < 60; ++k)
        {
            // New targets now and then: both the gliding and the settled loops run.
            const float scale = (k / 15) % 2 == 0 ? 1.0f : 0.5f;
            for (BitSmoosh* b : {&processed, &advanced})
            {
                b->levels.setTarget(c.levels * scale);
                b->drive.setTarget(1.1f);
                b->holdPeriod.setTarget(c.hold * scale);
            }
            const unsigned n = c.blocks[static_cast<size_t>(k) % c.blocks.size()];
            for (unsigned i = 0; i < n; ++i)
                block[i] = gauss(engine);
            std::vector<float> copy(block.begin(), block.begin() + n);
            processed.process(block.data(), n);
            advanced.advance(copy.data(), n);
            for (const auto& [got, want] :
                 {std::pair{&advanced.levels, &processed.levels}, std::pair{&advanced.drive, &processed.drive},
                  std::pair{&advanced.holdPeriod, &processed.holdPeriod}})
            {
                ASSERT_EQ(got->current, want->current) << "call " << k;
                ASSERT_EQ(got->snapNext, want->snapNext) << "call " << k;
            }
            ASSERT_EQ(advanced.counter, processed.counter) << "call " << k;
            ASSERT_EQ(advanced.held, processed.held) << "call " << k;
        }
    }
}
