// A real saved state damaged a few thousand ways, read straight into the
// processor: nothing crashes, every parameter ends finite and within its
// range, and the chain goes on producing finite audio.
#include "../StateMutants.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
// Normalised values lie in 0 to 1 for every parameter, so one range check covers them all.
std::vector<float> normalisedValues(const juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back(param->getValue());
    return values;
}
} // namespace

TEST(StateFuzz, DamagedStatesLeaveEveryParameterFiniteAndInRange)
{
    Rig rig;
    *rig->tapeQuality = 12.0f;
    *rig->glitchEnable = 1;
    *rig->desyncPhaseMid = 33.0f;
    juce::MemoryBlock real;
    rig->getStateInformation(real);

    // The text lies between the 8-byte header and the final zero byte, hence the offset of 8 and
    // the size minus 9.
    const auto realText =
        juce::String::fromUTF8(static_cast<const char*>(real.getData()) + 8, static_cast<int>(real.getSize()) - 9);
    // The length field sits at byte offset 4 and is 4 bytes wide.
    const std::vector<StateMutants::SizeField> sizeFields = {{"text length", 4, 4, false}};
    auto mutants = StateMutants::framingMutants(real, sizeFields, {{0, 8}, {8, 60}}, 1500, 1301);
    for (auto& m : StateMutants::documentMutants(realText, StateMutants::binaryXmlBlock))
        mutants.push_back(std::move(m));
    ASSERT_GT(mutants.size(), 2000u);

    for (const auto& m : mutants)
    {
        SCOPED_TRACE(m.what);
        // The real state is loaded before each mutant, so a refused mutant is judged from a known
        // start, not from the previous mutant's damage.
        rig->setStateInformation(real.getData(), static_cast<int>(real.getSize()));
        rig->setStateInformation(m.block.getData(), static_cast<int>(m.block.getSize()));
        const auto values = normalisedValues(*rig);
        for (const float v : values)
        {
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        }

        // After each load, 64 samples run through the chain and every one must be finite.
        const auto out = rig.run(64);
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 64; ++i)
            {
                ASSERT_TRUE(std::isfinite(out.getSample(ch, i)));
            }
        }
    }
}
