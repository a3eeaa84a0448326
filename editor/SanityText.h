#pragma once

#include "editor/ClockedTimer.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

// A row of the phrase table, drawn with the editor random engine; three in
// ten come back in inverse video (every character moved to U+E100 + c, where
// the main font keeps its inverse glyphs). Message thread.
std::u16string pickSanityPhrase();

// What the phrase screen shows of `message`: its first `revealed` characters,
// then one glyph of the pool from `glyphStart` on for each character still
// hidden, moved into the inverse range when the phrase is inverse. As long as
// the phrase; glyphStart is 0..pool length - 20.
std::u16string sanityScreenLine(const std::u16string& message, int revealed, int glyphStart);

// The phrase screen: every 320 ticks of its 16 ms timer it picks a phrase and
// types it out one character every 16 ticks, showing random glyphs where the
// characters are still hidden. The layout places the text through the hidden
// child "sanity text box"; the frame picture lies over the text.
class SanityText : public juce::Component, public ClockedTimer
{
  public:
    // `font` is the editor's main font; the screen draws it at height 10.
    explicit SanityText(juce::Font font);
    ~SanityText() override;

    void timerCallback() override;
    void paint(juce::Graphics& g) override;

    // What a tick changes: the band of the text box that holds the line and
    // its shadow, with a little room for glyph ink; the frame picture and
    // what lies beneath the rest of the screen never change.
    juce::Rectangle<int> lineArea() const;

    const std::u16string& getMessage() const noexcept { return message; }
    int getRevealed() const noexcept { return revealed; }

  private:
    std::u16string message;
    juce::Font font;
    int revealed = 0;
    std::uint32_t tick = 0;
    juce::Image artImage;
    juce::Component textBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SanityText)
};
