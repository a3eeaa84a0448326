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

// The largest coordinate or size, either way, a layout rectangle may give. A
// 608 x 773 window shows nothing beyond it, and it stays far inside what the
// framework's rasteriser and component arithmetic take.
constexpr int kMaxLayoutExtent = 16384;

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
// number that is not a number, a rectangle ("bounds", "hitbox", "hover", a
// child's "bounds") with a coordinate or size, once converted to a 32-bit
// integer, outside -kMaxLayoutExtent..kMaxLayoutExtent. Never throws.
std::optional<LayoutDocument> parseLayoutDocument(const std::string& text, const HelpRowKeys& helpRowKeys);
