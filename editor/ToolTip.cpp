#include "editor/ToolTip.h"

namespace
{
constexpr juce::uint32 kToolTipInkColour = 0xfff6b145;
constexpr float kCornerSize = 3.0f;
constexpr float kOutlineInset = 1.0f;
constexpr float kOutlineThickness = 1.5f;
constexpr float kTextTop = 3.0f;
constexpr float kTextHeightTrim = 7.0f; // the text band ends this far above the bottom edge
} // namespace

ToolTip::ToolTip(juce::Font f) : font(std::move(f))
{
    setInterceptsMouseClicks(false, false);
}

void ToolTip::setText(juce::String newText)
{
    text = std::move(newText);
    repaint();
}

void ToolTip::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();

    g.setColour(juce::Colour(kToolTipBackgroundColour));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, kCornerSize);

    g.setColour(juce::Colour(kToolTipInkColour));
    g.drawRoundedRectangle(kOutlineInset, kOutlineInset, w - 2.0f * kOutlineInset, h - 2.0f * kOutlineInset,
                           kCornerSize, kOutlineThickness);

    // No ellipsis: a value too wide for the box is cut off at the last whole glyph that fits.
    g.setFont(font);
    const auto textHeight = (float)(int)(h - kTextHeightTrim);
    g.drawText(text, juce::Rectangle<float>(0.0f, kTextTop, w, textHeight), juce::Justification::centred, false);
}
