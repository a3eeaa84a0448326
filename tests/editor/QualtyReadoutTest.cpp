// The quality readout: the frame each knob position shows, and repaints only
// on a changed position.

#include "ComponentImage.h"
#include "RepaintCounter.h"
#include "ResourceImage.h"

#include "editor/QualtyReadout.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// 86 is the readout strip's width and 33 its frame height: 12012 rows over 364 frames.
constexpr int kWidth = 86;
constexpr int kHeight = 33;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FrameCase
{
    float value;
    int frame; // -1: nothing drawn
};

std::ostream& operator<<(std::ostream& os, const FrameCase& c)
{
    return os << c.value << " -> frame " << c.frame;
}

class QualtyReadoutFrames : public ::testing::TestWithParam<FrameCase>
{
};

// The expected frames match the value times 363 rounded down, 363 being the last of 364 frames:
// 0.5 gives 181.5 and frame 181, and 0.999 gives 362.6 and frame 362.
const FrameCase kFrameCases[]{
    {0.0f, 0},
    {0.5f, 181},
    {0.999f, 362},
    {1.0f, 363},
    // Outside 0..1 the source falls off the strip.
    {-0.01f, -1},
    {1.01f, -1},
    {kNaN, 0},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Positions, QualtyReadoutFrames, ::testing::ValuesIn(kFrameCases));

TEST_P(QualtyReadoutFrames, ShowsTheFrameOfThePosition)
{
    QualtyReadout readout;
    readout.setSize(kWidth, kHeight);
    readout.setValue(GetParam().value);
    const auto painted = editor_test::paintComponent(readout);
    // With nothing drawn, every pixel of the painted image must be fully transparent.
    if (GetParam().frame < 0)
    {
        EXPECT_TRUE(editor_test::isFullyTransparent(painted, painted.getBounds()));
        return;
    }
    const auto strip = juce::ImageFileFormat::loadFrom(
        BinaryData::qualty_readout_filmstrip_png, static_cast<size_t>(BinaryData::qualty_readout_filmstrip_pngSize));
    // Frame cut from the strip at kHeight rows per frame; the painting must match it pixel for
    // pixel.
    const auto expected = editor_test::stripFrame(strip, GetParam().frame, kHeight);
    EXPECT_EQ(editor_test::maxPixelDifference(painted, painted.getBounds(), expected), 0);
}

TEST(QualtyReadout, TheTimerMayWriteTheValueDirectly)
{
    QualtyReadout readout;
    readout.setSize(kWidth, kHeight);
    // Assigns the public field without setValue and without a repaint, then paints directly, so
    // the drawing must read the field itself.
    readout.value = 1.0f;
    const auto strip = juce::ImageFileFormat::loadFrom(
        BinaryData::qualty_readout_filmstrip_png, static_cast<size_t>(BinaryData::qualty_readout_filmstrip_pngSize));
    EXPECT_EQ(editor_test::maxPixelDifference(editor_test::paintComponent(readout), {0, 0, kWidth, kHeight},
                                              editor_test::stripFrame(strip, 363, kHeight)),
              0);
}

namespace
{
using RepaintCase = editor_test::RepaintCase<float>;

class QualtyReadoutRepaints : public ::testing::TestWithParam<RepaintCase>
{
};

// Repaints follow the value, not the frame: 0.5 then 0.5001 both show frame 181 yet repaint twice.
// NaN compares unequal to itself, so a second NaN counts as a change, while setting the starting
// zero causes no repaint.
const RepaintCase kRepaintCases[]{
    {"the initial zero", {0.0f}, 0},
    {"a new position", {0.5f}, 1},
    {"the same position again", {0.5f, 0.5f}, 1},
    {"a move inside one frame", {0.5f, 0.5001f}, 2},
    {"each NaN", {kNaN, kNaN}, 2},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Sequences, QualtyReadoutRepaints, ::testing::ValuesIn(kRepaintCases));

TEST_P(QualtyReadoutRepaints, RepaintsOnlyOnAChange)
{
    QualtyReadout readout;
    readout.setSize(kWidth, kHeight);
    // Counting starts inside repaintsOf, after RepaintCounter::attach has reset the repaint that
    // installing the counter causes.
    EXPECT_EQ(editor_test::repaintsOf(readout, GetParam(), [&](float v) { readout.setValue(v); }), GetParam().repaints);
}
