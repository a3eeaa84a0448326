#include "editor/GlitchNumber.h"

#include "resources/ResourceTables.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr int kPlaces = 4;

// The low 32 bits of v truncated toward zero; 0 where a 64-bit integer cannot
// hold it (NaN, infinities, |v| >= 2^63), whose conversion C++ leaves undefined.
std::uint32_t lowBitsOfTruncated(float v)
{
    constexpr float twoTo63 = 9223372036854775808.0f;
    if (!(v >= -twoTo63 && v < twoTo63))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}
} // namespace

GlitchNumber::GlitchNumber(int index)
{
    jassert(juce::isPositiveAndBelow(index, 4));
    const auto row = static_cast<size_t>(juce::jlimit(0, 3, index));
    for (size_t k = 0; k < digitStrips.size(); ++k)
    {
        const auto& resource = kGlitchDigitImages[row * kPlaces + k];
        digitStrips[k] = juce::ImageCache::getFromMemory(resource.data, resource.size);
    }
}

void GlitchNumber::setValue(float value)
{
    // A NaN equals nothing, so it always counts as a change.
    if (value == lastValue)
        return;
    lastValue = value;

    // Eight hex characters at most, so the text fits without allocating.
    char text[16]{};
    std::snprintf(text, sizeof(text), "%04X", static_cast<unsigned int>(lowBitsOfTruncated(value)));
    for (size_t i = 0; i < digits.size(); ++i)
        digits[i] = hexDigitValue(text[i]);

    repaint();
}

void GlitchNumber::paint(juce::Graphics& g)
{
    // Frames are measured with the component's own size, so the layout's 36x16
    // draws the strips' 9x16 frames unscaled.
    const int w4 = getWidth() / kPlaces;
    const int h = getHeight();
    for (int k = 0; k < kPlaces; ++k)
    {
        const int digit = digits[static_cast<size_t>(kPlaces - 1 - k)];
        g.drawImage(digitStrips[static_cast<size_t>(k)], (kPlaces - 1 - k) * w4, 0, w4, h, 0, digit * h, w4, h);
    }
}
