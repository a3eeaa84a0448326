#pragma once

// One layout document read into plain tables: the window size, the help texts
// and the rectangles of every component key. Parsing is whole-or-nothing, and
// nothing here touches a component, so a document can be checked on its own.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Component key (UTF-8, compared byte for byte) to a rectangle in the owner's
// coordinates.
using LayoutRectangles = std::unordered_map<std::string, juce::Rectangle<int>>;
// Component key to the rectangles of that component's own children.
using LayoutChildRectangles = std::unordered_map<std::string, LayoutRectangles>;

// The component keys of the 18 help rows, in row order; their help texts are
// required, followed by "Default".
using HelpRowKeys = std::array<std::string_view, 18>;
constexpr int kHelpTextCount = 19;
constexpr int kDefaultHelpTextIndex = 18;

struct LayoutDocument
{
    int uiWidth = 0;
    int uiHeight = 0;
    // Help rows 0..17, then the "Default" page.
    std::array<std::string, kHelpTextCount> helpTexts;
    LayoutRectangles bounds;
    LayoutRectangles hitboxes;   // the bounds where an entry gives no "hitbox"
    LayoutRectangles hoverAreas; // the bounds where an entry gives no "hover"
    LayoutChildRectangles children;
};

// The document in `text`, or nothing when any part of it is unusable: not
// JSON, a top level that is not an object, a missing constant or help text, a
// number that is not a number. Never throws; the numbers it gives are only
// converted to 32-bit integers, never trusted further.
std::optional<LayoutDocument> parseLayoutDocument(const std::string& text, const HelpRowKeys& helpRowKeys);
