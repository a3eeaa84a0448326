#pragma once

// The layout in force in an editor: the tables that place its children, the
// help texts, the window size and the status message, with the embedded
// default document standing in for any document that cannot be used.
// Message thread only.

#include "editor/LayoutDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class EditorLayout
{
  public:
    static constexpr const char* kFailedMessage = "Failed to load file, reset";

    explicit EditorLayout(const HelpRowKeys& helpRowKeys);

    // Uses `text` whole, or else the embedded default document with
    // kFailedMessage as the status. Child rectangles of earlier documents stay
    // in force unless a used document replaces them.
    void load(const std::string& text);

    // The embedded default document.
    static std::string defaultDocument();

    // Where one child goes: its bounds grow to the hitbox when the hitbox
    // holds the layout's "bounds", and the artwork keeps its place through
    // the image offset; hitbox is in the parent's coordinates.
    struct Placement
    {
        juce::Rectangle<int> bounds;
        juce::Point<int> imageOffset;
        juce::Rectangle<int> hitbox;
    };
    Placement placementOf(const std::string& key) const;

    // Component key to the component IDs of that component's own children.
    using ChildKeys = std::unordered_map<std::string, std::unordered_set<std::string>>;
    // The keys of parent's children and of their own children, as place uses them.
    static ChildKeys childKeysOf(const juce::Component& parent);
    // From now on childBounds keeps only rectangles that place can use (those
    // of `keys`), so documents that name ever new children cannot grow it;
    // the others go at once. Until called, every child rectangle is kept.
    void keepChildRectanglesFor(ChildKeys keys);

    // Places every direct child of `parent` by its component ID, then the
    // children's own children named by childBounds. `placeExtras` gets each
    // direct child with its placement, for what only some classes take.
    void place(juce::Component& parent,
               const std::function<void(juce::Component&, const Placement&)>& placeExtras) const;

    LayoutRectangles componentBounds;
    LayoutChildRectangles childBounds; // never emptied; see keepChildRectanglesFor
    LayoutRectangles componentHitboxes;
    LayoutRectangles componentHoverAreas;
    std::array<std::string, kHelpTextCount> helpTexts;
    std::string statusMessage;
    int uiWidth = 0;
    int uiHeight = 0;

  private:
    bool use(const std::string& text);
    bool isUsableChildKey(const std::string& key, const std::string& childKey) const;

    HelpRowKeys helpRowKeys;
    std::optional<ChildKeys> usableChildKeys;
};
