#include "editor/Tank.h"

#include "editor/TruncateToInt.h"
#include "resources/ResourceTables.h"

#include <VarnokBinaryData.h>

#include <cmath>

// clang-format off
#define TANK_RESOURCE(id) EmbeddedResource { BinaryData::id, BinaryData::id##Size }
// clang-format on

namespace
{
// Where one copy of a sprite stands before its value moves it, and how many
// frames its animation runs ahead of the sprite's first copy.
struct SpriteCopy
{
    int x;
    int y;
    int phase;
};

// sink: y + trunc(value × travel); rise: trunc((1 − value) × travel + y).
enum class Motion
{
    none,
    sink,
    rise
};

struct SpriteLayout
{
    EmbeddedResource image;
    int frameCount;
    Motion motion;
    float travel;
    // Frame trunc(value × frameScale) when the sprite has no counter, else
    // ((counter / counterStep) + phase) mod frameCount.
    float frameScale;
    int counterIndex; // -1: no counter
    int counterStep;
    const SpriteCopy* copies;
    int numCopies;
};

// clang-format off
// Five columns of three, column by column; columns 1 and 3 fly higher.
constexpr SpriteCopy kBats[] {
    {-14, -80, 0}, {-14, -50, 1}, {-14, -20, 2},
    {46, -100, 0}, {46, -70, 1},  {46, -40, 2},
    {106, -80, 0}, {106, -50, 1}, {106, -20, 2},
    {166, -100, 0}, {166, -70, 1}, {166, -40, 2},
    {226, -80, 0}, {226, -50, 1}, {226, -20, 2},
};
constexpr SpriteCopy kRainbow[] {{55, 30, 0}};
constexpr SpriteCopy kLightning[] {{110, -78, 0}, {168, -71, 1}, {228, -65, 2}};
constexpr SpriteCopy kUnicorn[] {{3, 8, 0}};
constexpr SpriteCopy kFire[] {
    {-3, 84, 0}, {34, 84, 1}, {70, 84, 2}, {107, 84, 3},
    {143, 84, 4}, {180, 84, 5}, {216, 84, 6}, {253, 84, 7},
};

constexpr int kCounterWrap = 16;

// In drawing order, which is also the order of the panel's values.
const std::array<SpriteLayout, Tank::numSprites> kSprites {{
    {TANK_RESOURCE(_1_bats_479x45_filmstrip_png), 4, Motion::sink, 91.0f, 0.0f, 0, 4, kBats, 15},
    {TANK_RESOURCE(_2_rainbow_55231x104_filmstrip_png), 55, Motion::none, 0.0f, 54.0f, -1, 0, kRainbow, 1},
    {TANK_RESOURCE(_3_lightning_395x129_filmstrip_png), 3, Motion::sink, 60.0f, 0.0f, 1, 5, kLightning, 3},
    {TANK_RESOURCE(_4_unicorn_71270x126_filmstrip_png), 71, Motion::none, 0.0f, 70.0f, -1, 0, kUnicorn, 1},
    {TANK_RESOURCE(_5_fire_441x62_filmstrip_png), 4, Motion::rise, 31.0f, 0.0f, 2, 4, kFire, 8},
}};
// clang-format on

constexpr int kBorder = 2;

int copyY(const SpriteLayout& layout, const SpriteCopy& copy, float value)
{
    switch (layout.motion)
    {
    case Motion::sink:
        return copy.y + truncateToInt(value * layout.travel);
    case Motion::rise:
        return truncateToInt((1.0f - value) * layout.travel + static_cast<float>(copy.y));
    case Motion::none:
        break;
    }
    return copy.y;
}
} // namespace

#undef TANK_RESOURCE

Tank::Tank()
    : overlay(juce::ImageCache::getFromMemory(BinaryData::_6_rectangle_overlay_png,
                                              BinaryData::_6_rectangle_overlay_pngSize))
{
    for (size_t s = 0; s < sprites.size(); ++s)
        sprites[s] = juce::ImageCache::getFromMemory(kSprites[s].image.data, kSprites[s].image.size);
}

void Tank::setValues(float desyncLow, float desyncMid, float desyncHigh, float delta, float rate)
{
    const std::array<float, numSprites> incoming{desyncMid, delta, desyncHigh, rate, desyncLow};
    bool changed = false;
    for (size_t s = 0; s < incoming.size(); ++s)
    {
        // A NaN equals nothing, so it always counts as a change.
        if (incoming[s] == values[s])
            continue;
        values[s] = incoming[s];
        changed = true;
        if (const int c = kSprites[s].counterIndex; c >= 0)
        {
            auto& counter = counters[static_cast<size_t>(c)];
            counter = (counter + 1) % kCounterWrap;
        }
    }
    if (changed)
        repaint();
}

void Tank::paint(juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(getLocalBounds().reduced(kBorder));

    for (size_t s = 0; s < sprites.size(); ++s)
    {
        const auto& layout = kSprites[s];
        const auto& image = sprites[s];
        const int frameWidth = image.getWidth();
        const int frameHeight = image.getHeight() / layout.frameCount;
        const int counter = layout.counterIndex >= 0 ? counters[static_cast<size_t>(layout.counterIndex)] : 0;
        const float value = std::isnan(values[s]) ? 0.0f : values[s];

        for (int i = 0; i < layout.numCopies; ++i)
        {
            const auto& copy = layout.copies[i];
            const int frame = layout.counterIndex >= 0 ? (counter / layout.counterStep + copy.phase) % layout.frameCount
                                                       : truncateToInt(value * layout.frameScale);
            // A position outside 0..1 can ask for a frame the strip lacks.
            if (!juce::isPositiveAndBelow(frame, layout.frameCount))
                continue;
            g.drawImage(image, copy.x, copyY(layout, copy, value), frameWidth, frameHeight, 0, frame * frameHeight,
                        frameWidth, frameHeight);
        }
    }
}

void Tank::paintOverChildren(juce::Graphics& g)
{
    g.drawImage(overlay, 0, 0, getWidth(), getHeight(), 0, 0, getWidth(), getHeight());
}
