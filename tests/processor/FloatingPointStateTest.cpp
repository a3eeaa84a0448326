// The processing calls run with subnormals flushed (MXCSR FTZ and DAZ), so
// decaying filter states never take the slow path, and hand the host its own
// floating-point state back.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

namespace
{
constexpr unsigned kFlushToZero = 0x8000u;    // MXCSR bit 15: subnormal results become 0
constexpr unsigned kDenormalsAreZero = 0x40u; // MXCSR bit 6: subnormal operands read as 0
constexpr unsigned kBothFlags = kFlushToZero | kDenormalsAreZero;
// The control bits (rounding, masks, FTZ, DAZ); bits 0 to 5 are sticky
// exception flags that any arithmetic, the test's own included, may raise.
constexpr unsigned kControl = ~0x3fu;

// The processor asks the host's play head for the transport once per block,
// from inside the processing call: the state it runs with is seen there.
struct StateRecordingPlayHead : juce::AudioPlayHead
{
    mutable unsigned seen = 0;
    mutable int calls = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        seen = _mm_getcsr();
        ++calls;
        return {};
    }
};

// Runs with the host's MXCSR set to a given state, and restores the test's.
struct HostState
{
    const unsigned saved = _mm_getcsr();
    explicit HostState(unsigned csr) { _mm_setcsr(csr); }
    ~HostState() { _mm_setcsr(saved); }
};
} // namespace

TEST(FloatingPointState, ProcessingRunsWithSubnormalsFlushedAndTheHostStateComesBack)
{
    const unsigned plain = _mm_getcsr() & kControl & ~kBothFlags;
    for (const bool active : {true, false})
        for (const unsigned host : {plain, plain | kBothFlags, plain | kFlushToZero})
        {
            SCOPED_TRACE(testing::Message() << (active ? "processBlock" : "processBlockBypassed") << ", host MXCSR 0x"
                                            << std::hex << host);
            Rig rig;
            StateRecordingPlayHead head;
            rig->setPlayHead(&head);
            unsigned after = 0;
            {
                const HostState state(host);
                rig.run(512, active);
                after = _mm_getcsr();
            }
            rig->setPlayHead(nullptr);
            ASSERT_EQ(head.calls, 1);
            EXPECT_EQ(head.seen & kBothFlags, kBothFlags);
            EXPECT_EQ(after & kControl, host);
        }
}
