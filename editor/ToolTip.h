#pragma once

// The small box that help mode shows over a control: the control's value with
// its unit, or a word for a button's state. Transparent to the mouse, so the
// control beneath stays usable. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

constexpr juce::uint32 kToolTipBackgroundColour = 0xff1b1b21;

class ToolTip : public juce::Component
{
  public:
    // Keeps a copy of `font` (the editor's main font) for the text.
    explicit ToolTip(juce::Font font);

    // Repaints the whole box, even when the text is unchanged: help mode sets
    // the hovered control's text on every tick.
    void setText(juce::String newText);
    const juce::String& getText() const noexcept { return text; }

    void paint(juce::Graphics& g) override;

  private:
    juce::Font font;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToolTip)
};
