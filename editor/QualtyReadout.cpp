#include "editor/QualtyReadout.h"

#include "editor/TruncateToInt.h"

#include <VarnokBinaryData.h>

#include <cmath>

namespace
{
constexpr float kLastFrame = 363.0f;
}

QualtyReadout::QualtyReadout()
    : strip(juce::ImageCache::getFromMemory(BinaryData::qualty_readout_filmstrip_png,
                                            BinaryData::qualty_readout_filmstrip_pngSize))
{
}

void QualtyReadout::setValue(float newValue)
{
    // A NaN equals nothing, so it always counts as a change.
    if (newValue == value)
        return;
    value = newValue;
    repaint();
}

void QualtyReadout::paint(juce::Graphics& g)
{
    // Single precision throughout, so 0.999 still lands on frame 362.
    const float frame = std::floor(value * kLastFrame);
    const int sourceY = truncateToInt(frame * static_cast<float>(getHeight()));
    g.drawImage(strip, 0, 0, getWidth(), getHeight(), 0, sourceY, getWidth(), getHeight());
}
