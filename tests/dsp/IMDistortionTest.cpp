#include "dsp/IMDistortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(IMDistortion, GainSmootherCoversFiveMilliseconds)
{
    EXPECT_EQ(IMDistortion(48000.0).gain.coeff, smoothingCoefficient(240));
    EXPECT_EQ(IMDistortion(44100.0).gain.coeff, smoothingCoefficient(220));
}

TEST(IMDistortion, SilenceStaysSilent)
{
    IMDistortion d(48000.0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(d.process(0.0f), 0.0f) << i;
    EXPECT_EQ(d.gain.current, 1.0f); // env 0 gives g = 1
}

TEST(IMDistortion, NegativeConstantConvergesToItself)
{
    for (const float x : {-0.5f, -1.0f, -1e-3f})
    {
        IMDistortion d(48000.0);
        float y = 0.0f;
        for (int i = 0; i < 20000; ++i)
            y = d.process(x);
        EXPECT_NEAR(y, x, 1e-6f * std::fabs(x)) << x;
        EXPECT_EQ(d.gain.current, 1.0f) << x;
    }
}

TEST(IMDistortion, FirstRatioIsTakenAtOnce)
{
    IMDistortion d(48000.0);
    const float y = d.process(0.5f);
    // Snapping: gain = x / env straight away, so the output is x (to rounding).
    EXPECT_NEAR(y, 0.5f, 1e-7f);
    EXPECT_FALSE(d.gain.snapNext);
    // From now on the gain glides: a negative sample is not passed as it is.
    const float gBefore = d.gain.current;
    d.process(-0.5f);
    EXPECT_GT(d.gain.current, gBefore);
    EXPECT_LT(d.gain.current, 1.0f);
}

TEST(IMDistortion, BlockPathMatchesSampleBySample)
{
    IMDistortion a(48000.0);
    IMDistortion b(48000.0);
    // A sine mixture, then silence, then a negative constant.
    std::vector<float> x(1500);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(0.8 * std::sin(0.031 * static_cast<double>(i)) + 0.1 * std::sin(0.4 * i));
    x.insert(x.end(), 300, 0.0f);
    x.insert(x.end(), 400, -0.25f);
    // Tiny positive samples against a large envelope: ratios on both sides of 1e-10.
    for (int i = 0; i < 400; ++i)
        x.push_back(i % 5 == 0 ? 0.7f : static_cast<float>(2e-11 * (i % 13)));
    std::vector<float> expected;
    for (float v : x)
        expected.push_back(a.process(v));
    b.process(700, x.data());
    b.process(static_cast<int>(x.size()) - 700, x.data() + 700);
    EXPECT_EQ(x, expected);
}
