// A VST2 host asks whether the plug-in converts text to values at all by
// sending effString2Parameter a null string: the answer is yes, and no
// parameter moves.
#include "RawParameterText.h"

#include <gtest/gtest.h>

TEST(Vst2HostTextProbe, NullTextAnswersSupportedAndChangesNothing)
{
    RawVst2Effect effect;
    ASSERT_TRUE(effect.isReady());

    std::vector<float> before;
    for (int i = 0; i < kHostedParameters; ++i)
        before.push_back(effect.parameter(i));

    for (int i = 0; i < kHostedParameters; ++i)
        EXPECT_EQ(effect.dispatch(effString2Parameter, i, 0, nullptr), 1) << "parameter " << i;

    for (int i = 0; i < kHostedParameters; ++i)
        EXPECT_EQ(effect.parameter(i), before[static_cast<size_t>(i)]) << "parameter " << i;
}
