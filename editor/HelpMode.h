#pragma once

// The pure part of help mode: which help row lies under the mouse, and the
// words a row's tooltip shows. The editor's refresh timer applies them.

#include "editor/LayoutDocument.h"

#include <juce_core/juce_core.h>

#include <array>
#include <string_view>

namespace HelpMode
{
// The words of a switch's tooltip, by the button's component key.
struct ButtonStateTexts
{
    std::string_view componentKey;
    std::string_view whenOff;
    std::string_view whenOn;
};
extern const std::array<ButtonStateTexts, 3> kButtonStateTexts;

// The first row (in row order) whose hover rectangle holds p, or -1. Left and
// top edges are inside, right and bottom edges outside; a row with no
// rectangle is never hovered.
int rowUnderPoint(const LayoutRectangles& hoverAreas, const HelpRowKeys& rowKeys, juce::Point<int> p);

// A slider's value in fixed-point notation with exactly `decimals` digits
// (rounded to nearest on the exact value, "." as the point whatever the
// locale), then the unit.
juce::String sliderText(double value, int decimals, const juce::String& unitSuffix);

// The word for a switch in the given toggle state; empty for a key that has
// none.
juce::String buttonText(const juce::String& componentKey, bool toggleOn);
} // namespace HelpMode
