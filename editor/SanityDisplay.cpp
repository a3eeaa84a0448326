#include "SanityDisplay.h"

#include "EditorRandom.h"

#include <VarnokBinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFrameWidth = 95;
constexpr int kFrameHeight = 123;
constexpr std::uint32_t kSanityFrames = 91;
constexpr std::uint32_t kSigilFrames = 14;
constexpr std::uint32_t kTicksBetweenSigils = 666; // about 10.7 s
constexpr int kSigilHold = 32;
constexpr double kPhaseStep = 0.39269908169872414; // pi / 8: one wobble per 16 unheld ticks
constexpr double kPhaseLimit = 12.566370614359172; // 4 pi
constexpr float kPhaseWrap = 3.1415927f;
// The hold chance is the single-precision 0.95, compared in double.
constexpr double kHoldThreshold = static_cast<double>(0.95f);
} // namespace

SanityDisplay::SanityDisplay()
{
    sanityStrip =
        juce::ImageCache::getFromMemory(BinaryData::sanity_filmstrip_png, BinaryData::sanity_filmstrip_pngSize);
    sigilStrip = juce::ImageCache::getFromMemory(BinaryData::sigil_filmstrip_14frms_95x123perframe_png,
                                                 BinaryData::sigil_filmstrip_14frms_95x123perframe_pngSize);
    startTimer(16);
}

void SanityDisplay::resized()
{
    // Both strips are RGB, so a frame copied 1:1 covers the screen with opaque
    // pixels and its 16 ms repaints can skip the window background and the
    // children beneath it. Resampled to another size, its edges blend.
    setOpaque(getWidth() == kFrameWidth && getHeight() == kFrameHeight);
}

SanityDisplay::~SanityDisplay()
{
    stopTimer();
}

void SanityDisplay::timerCallback()
{
    const auto shownStrip = sigilShown;
    const auto shownRow = sourceY;
    const float s = std::sin(angle);

    if (hold != 0)
    {
        --hold;
    }
    else
    {
        sigilShown = false;
        frameCount = kSanityFrames;
        angle = static_cast<float>(static_cast<double>(angle) + kPhaseStep);
    }

    // Folding by pi after 4 pi (a multiple of 2 pi) leaves the sine where it was.
    if (static_cast<double>(angle) > kPhaseLimit)
        angle = std::fmod(angle, kPhaseWrap);

    if (unitRandomDistribution(editorRandomEngine) > kHoldThreshold)
        hold = sigilHoldDistribution(editorRandomEngine);

    if (tick % kTicksBetweenSigils == 0)
    {
        sigilShown = true;
        frameCount = kSigilFrames;
        hold = kSigilHold;
    }

    auto v =
        static_cast<float>(2.0 * static_cast<double>(s) / static_cast<double>(frameCount) + static_cast<double>(value));
    v = std::min(v, 1.0f);
    v = std::max(v, 0.0f);
    // A NaN position would survive both clamps and turn the source row into
    // an undefined integer conversion; show the first frame instead.
    if (std::isnan(v))
        v = 0.0f;
    const float frame = std::floor(v * static_cast<float>(frameCount - 1));
    sourceY = frame * static_cast<float>(kFrameHeight);

    ++tick;
    // The picture is the strip and the row; a tick that keeps both (a hold,
    // a sine that stays within a frame) would paint the same pixels again.
    if (sigilShown != shownStrip || sourceY != shownRow)
        repaint();
}

void SanityDisplay::paint(juce::Graphics& g)
{
    const auto& strip = sigilShown ? sigilStrip : sanityStrip;
    g.drawImage(strip, 0, 0, getWidth(), getHeight(), 0, static_cast<int>(sourceY), kFrameWidth, kFrameHeight);
}
