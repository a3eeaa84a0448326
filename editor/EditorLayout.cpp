/*
 * Applies parsed layout documents to the editor's tables and places components from them. load
 * tries the given text, then the embedded default. use replaces the window size, help texts and
 * rectangle tables outright but merges child rectangles into childBounds, filtered by the keys set
 * through keepChildRectanglesFor. placementOf turns a key's bounds and hitbox into a Placement,
 * and place applies it to each child of the parent.
 */
#include "editor/EditorLayout.h"

#include <VarnokBinaryData.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace
{
// In 64 bits, so that no corner plus size can overflow.
bool holds(juce::Rectangle<int> outer, juce::Rectangle<int> inner)
{
    // The right and bottom edges are widened to 64 bits, because an x near the int maximum plus a
    // width would overflow int.
    const auto right = [](juce::Rectangle<int> r) { return std::int64_t(r.getX()) + r.getWidth(); };
    const auto bottom = [](juce::Rectangle<int> r) { return std::int64_t(r.getY()) + r.getHeight(); };
    return outer.getX() <= inner.getX() && outer.getY() <= inner.getY() && right(outer) >= right(inner) &&
           bottom(outer) >= bottom(inner);
}

// inner - outer for inner >= outer, held to the int range.
int offsetWithin(int outer, int inner)
{
    // Computed in 64 bits: the difference exceeds the int range only when outer is negative. For
    // example, outer = -2e9 and inner = 2e9 give 4e9, which is clamped to the int maximum.
    return static_cast<int>(std::min<std::int64_t>(std::int64_t(inner) - outer, std::numeric_limits<int>::max()));
}
} // namespace

EditorLayout::EditorLayout(const HelpRowKeys& keys) : helpRowKeys(keys) {}

std::string EditorLayout::defaultDocument()
{
    return std::string(BinaryData::layout_json, static_cast<size_t>(BinaryData::layout_jsonSize));
}

bool EditorLayout::use(const std::string& text)
{
    // Nothing is assigned unless parsing succeeds, so a rejected document leaves the layout as it
    // was.
    auto document = parseLayoutDocument(text, helpRowKeys);
    if (!document)
        return false;
    uiWidth = document->uiWidth;
    uiHeight = document->uiHeight;
    helpTexts = std::move(document->helpTexts);
    // These tables are replaced whole, whereas childBounds is only overwritten key by key, so
    // child rectangles from earlier documents survive.
    componentBounds = std::move(document->bounds);
    componentHitboxes = std::move(document->hitboxes);
    componentHoverAreas = std::move(document->hoverAreas);
    for (auto& [key, children] : document->children)
        for (auto& [childKey, rectangle] : children)
            if (isUsableChildKey(key, childKey))
                childBounds[key][childKey] = rectangle;
    // A used document clears the status; load sets kFailedMessage afterwards when it falls back.
    statusMessage.clear();
    return true;
}

EditorLayout::ChildKeys EditorLayout::childKeysOf(const juce::Component& parent)
{
    ChildKeys keys;
    for (const auto* child : parent.getChildren())
    {
        // operator[] creates an entry for every direct child, even one with no children, leaving
        // it with an empty set.
        auto& own = keys[child->getComponentID().toStdString()];
        for (const auto* grandChild : child->getChildren())
            own.insert(grandChild->getComponentID().toStdString());
    }
    return keys;
}

void EditorLayout::keepChildRectanglesFor(ChildKeys keys)
{
    usableChildKeys = std::move(keys);
    // Erasing returns the next iterator, so each step advances exactly once; a parent whose child
    // map becomes empty is removed as well.
    for (auto entry = childBounds.begin(); entry != childBounds.end();)
    {
        auto& children = entry->second;
        for (auto child = children.begin(); child != children.end();)
            child = isUsableChildKey(entry->first, child->first) ? std::next(child) : children.erase(child);
        entry = children.empty() ? childBounds.erase(entry) : std::next(entry);
    }
}

bool EditorLayout::isUsableChildKey(const std::string& key, const std::string& childKey) const
{
    // No filter has been set yet, so every child key counts as usable.
    if (!usableChildKeys)
        return true;
    const auto own = usableChildKeys->find(key);
    return own != usableChildKeys->end() && own->second.count(childKey) != 0;
}

void EditorLayout::load(const std::string& text)
{
    if (use(text))
        return;
    // If the embedded document failed too, nothing would be assigned and the earlier tables would
    // stay in force.
    const bool defaultUsed = use(defaultDocument());
    jassert(defaultUsed); // the embedded document is the fallback and has none of its own
    juce::ignoreUnused(defaultUsed);
    // This is set after use has cleared the status, so the message survives.
    statusMessage = kFailedMessage;
}

EditorLayout::Placement EditorLayout::placementOf(const std::string& key) const
{
    const auto boundsEntry = componentBounds.find(key);
    // A key with no bounds gets an empty rectangle at the origin.
    const auto b = boundsEntry != componentBounds.end() ? boundsEntry->second : juce::Rectangle<int>();
    const auto hitboxEntry = componentHitboxes.find(key);
    // Without a hitbox the bounds serve as the hitbox, so holds is true and the offset is zero:
    // bounds (10,20,30,40) stay (10,20,30,40) with offset (0,0).
    const auto h = hitboxEntry != componentHitboxes.end() ? hitboxEntry->second : b;
    // For example, hitbox (0,0,100,100) and bounds (10,20,30,30) give bounds equal to the hitbox
    // and an imageOffset of (10,20).
    if (holds(h, b))
        return {h, {offsetWithin(h.getX(), b.getX()), offsetWithin(h.getY(), b.getY())}, h};
    // When the hitbox does not contain the bounds, the bounds stay, the offset is zero, and the
    // hitbox is still passed on for placeExtras.
    return {b, {}, h};
}

void EditorLayout::place(juce::Component& parent,
                         const std::function<void(juce::Component&, const Placement&)>& placeExtras) const
{
    for (auto* child : parent.getChildren())
    {
        const auto key = child->getComponentID().toStdString();
        const auto placement = placementOf(key);
        // placeExtras runs after setBounds, so it sees the child at its final bounds.
        child->setBounds(placement.bounds);
        if (placeExtras)
            placeExtras(*child, placement);

        const auto children = childBounds.find(key);
        if (children == childBounds.end())
            continue;
        // Child keys with no matching grandchild are skipped.
        for (const auto& [childKey, rectangle] : children->second)
            if (auto* grandChild = child->findChildWithID(juce::String::fromUTF8(childKey.c_str())))
                grandChild->setBounds(rectangle);
    }
}
