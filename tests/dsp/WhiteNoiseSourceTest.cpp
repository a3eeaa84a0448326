#include "dsp/WhiteNoiseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(WhiteNoiseSource, FillZeroWritesNothingAndKeepsTheEngine)
{
    WhiteNoiseSource source;
    const std::mt19937 before = source.engine;
    float sentinel = 42.0f;
    source.fill(0, &sentinel);
    EXPECT_EQ(sentinel, 42.0f);
    EXPECT_TRUE(source.engine == before);
}

TEST(WhiteNoiseSource, EachSampleIsMinusOnePlusTwiceOneEngineOutputScaled)
{
    WhiteNoiseSource source;
    source.engine.seed(1234u);
    std::mt19937 reference(1234u);

    std::vector<float> out(4096);
    source.fill(static_cast<unsigned>(out.size()), out.data());
    double sum = 0.0;
    for (float v : out)
    {
        const float u = static_cast<float>(reference()) * (1.0f / 4294967296.0f);
        EXPECT_EQ(v, -1.0f + 2.0f * u);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / out.size(), 0.0, 0.05);
}

TEST(WhiteNoiseSource, InstancesAreSeededIndependently)
{
    WhiteNoiseSource a;
    WhiteNoiseSource b;
    float x[8], y[8];
    a.fill(8, x);
    b.fill(8, y);
    bool allEqual = true;
    for (int i = 0; i < 8; ++i)
        allEqual = allEqual && x[i] == y[i];
    EXPECT_FALSE(allEqual);
}
