// A host that automates with normalised values that are not finite: each
// wrapper drops them, so every parameter keeps its value (the plug-in's saved
// state does not change; a host's own cache may show what it sent) and audio
// goes on.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
template <typename Deliverable> class NonFiniteAutomation : public HostedDeliverableTest<Deliverable>
{
  protected:
    void everyParameterKeepsItsValue()
    {
        auto plugin = HostedDeliverableTest<Deliverable>::load(48000.0, 256);
        ASSERT_NE(plugin, nullptr);
        plugin->prepareToPlay(48000.0, 256);
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        const auto process = [&]
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(ch, i, 0.3f * std::sin(0.05f * static_cast<float>(i)));
            plugin->processBlock(buffer, midi);
        };
        process();

        const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
        const auto& params = plugin->getParameters();
        juce::MemoryBlock before;
        plugin->getStateInformation(before);
        for (int i = 0; i < 18; ++i)
        {
            auto* p = params[i];
            for (const float v : bad)
            {
                SCOPED_TRACE(testing::Message() << p->getName(100) << " set to " << v);
                p->setValueNotifyingHost(v);
                process(); // the change also travels with the next block
                juce::MemoryBlock after;
                plugin->getStateInformation(after);
                EXPECT_EQ(after, before);
                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int s = 0; s < 256; ++s)
                    {
                        ASSERT_TRUE(std::isfinite(buffer.getSample(ch, s)));
                    }
                }
            }
        }
        plugin->releaseResources();
    }
};

using Vst3HostNonFiniteAutomation = NonFiniteAutomation<HostedVst3>;
using Vst2HostNonFiniteAutomation = NonFiniteAutomation<HostedVst2>;
} // namespace

TEST_F(Vst3HostNonFiniteAutomation, EveryParameterKeepsItsValue)
{
    everyParameterKeepsItsValue();
}

TEST_F(Vst2HostNonFiniteAutomation, EveryParameterKeepsItsValue)
{
    everyParameterKeepsItsValue();
}
