/*
 * Runs the rig with Glitch Enable at 1 and Decode at 100 through sample rates from 8 to 192 kHz,
 * announced block sizes including 1 and 0, and host blocks that are empty, smaller or larger than
 * announced. It asserts that every sample of both output channels is finite and that the reported
 * latency stays 5118 samples.
 */
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

// Whatever the host sends, the processor keeps producing finite audio.
TEST(OddInput, RatesAndBlockSizesNeverBreakTheChain)
{
    const struct
    {
        double rate;
        int prepared;
        std::vector<int> blocks;
    } cases[] = {
        {8000.0, 7, {7, 1, 0, 30, 7}},       {22050.0, 1, {1, 2, 5}}, {44100.0, 333, {333, 2048, 4096, 17}},
        {192000.0, 4096, {4096, 8192, 100}}, {48000.0, 0, {64, 1}}, // a host that announced no block size
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, prepared " << c.prepared);
        Rig rig(c.rate, c.prepared);
        *rig->glitchEnable = 1;
        *rig->decode = 100.0f;
        // Three passes, so state left by one odd block, such as an empty one after a single
        // sample, carries into the next cycle.
        for (int repeat = 0; repeat < 3; ++repeat)
            for (int n : c.blocks)
            {
                const auto out = rig.run(n);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(std::isfinite(out.getSample(ch, i))) << n << " " << i;
            }
        EXPECT_EQ(rig->getLatencySamples(), 5118);
    }
}
