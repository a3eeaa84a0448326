// Content scale factors a host hands the editor through each wrapper: the
// VST3 view's IPlugViewContentScaleSupport and VST2's effVendorSpecific
// 'PreS' 'AeCs'. A factor that is not a number, not finite or far outside
// any screen's scale is ignored: the editor keeps its size, and a valid
// factor afterwards scales it as it would have.
#include "RawPlugins.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
const float kIgnoredFactors[] = {
    std::numeric_limits<float>::quiet_NaN(), 0.0f,   -1.0f, std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(), 1.0e9f, 0.1f,  9.0f,
};

template <typename Plugin> class ContentScale : public ::testing::Test
{
};

TYPED_TEST_SUITE(ContentScale, RawPlugins, RawPluginNames);
} // namespace

TYPED_TEST(ContentScale, FactorsOutsideTheScreensRangeAreIgnored)
{
    TypeParam plugin;
    ASSERT_TRUE(plugin.isReady());
    ASSERT_EQ(plugin.editorSize(), "608 x 773");

    for (const auto scale : {1.0f, 2.0f})
    {
        plugin.setContentScale(scale);
        const auto expected =
            std::to_string(juce::roundToInt(608 * scale)) + " x " + std::to_string(juce::roundToInt(773 * scale));
        ASSERT_EQ(plugin.editorSize(), expected) << "at the valid factor " << scale;
        for (const auto factor : kIgnoredFactors)
        {
            plugin.setContentScale(factor);
            EXPECT_EQ(plugin.editorSize(), expected) << "factor " << factor << " after " << scale;
        }
    }

    plugin.setContentScale(1.0f);
    EXPECT_EQ(plugin.editorSize(), "608 x 773");
}
