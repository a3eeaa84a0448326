#include "editor/LayoutDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace
{
using json = nlohmann::json;

struct UnusableDocument : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

const json& member(const json& object, const char* name)
{
    if (!object.is_object())
        throw UnusableDocument("not an object");
    const auto found = object.find(name);
    if (found == object.end())
        throw UnusableDocument(name);
    return *found;
}

// A boolean counts as 0 or 1, an integer keeps its low 32 bits, a float is
// truncated toward zero (and held within the 32-bit range, where a plain
// conversion would be undefined).
int toLayoutInteger(const json& value)
{
    switch (value.type())
    {
    case json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case json::value_t::number_integer:
        return static_cast<int>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    case json::value_t::number_unsigned:
        return static_cast<int>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    case json::value_t::number_float:
    {
        const double truncated = std::trunc(value.get<double>());
        if (!(truncated > double(std::numeric_limits<int>::min())))
            return std::numeric_limits<int>::min();
        if (!(truncated < double(std::numeric_limits<int>::max())))
            return std::numeric_limits<int>::max();
        return static_cast<int>(truncated);
    }
    default:
        throw UnusableDocument("not a number");
    }
}

// A layout is used whole or not at all, so a rectangle beyond any window
// fails the document rather than being clamped into one nobody wrote.
int toLayoutExtent(const json& value)
{
    const int converted = toLayoutInteger(value);
    if (converted < -kMaxLayoutExtent || converted > kMaxLayoutExtent)
        throw UnusableDocument("rectangle out of range");
    return converted;
}

juce::Rectangle<int> toRectangle(const json& value)
{
    return {toLayoutExtent(member(value, "x")), toLayoutExtent(member(value, "y")), toLayoutExtent(member(value, "w")),
            toLayoutExtent(member(value, "h"))};
}

// Members of an object in ascending byte order of their names; an array reads
// as an object keyed by its decimal element indexes.
template <typename Visit> void forEachMember(const json& value, Visit&& visit)
{
    if (value.is_object())
        for (const auto& [name, item] : value.items())
            visit(name, item);
    else if (value.is_array())
        for (size_t i = 0; i < value.size(); ++i)
            visit(std::to_string(i), value[i]);
}

void readChildren(const json& children, LayoutRectangles& into)
{
    if (children.is_null())
        return;
    if (!children.is_object() && !children.is_array())
        throw UnusableDocument("children");
    forEachMember(children, [&](const std::string& childKey, const json& child)
                  { into[childKey] = toRectangle(member(child, "bounds")); });
}

void readComponent(const std::string& key, const json& entry, LayoutDocument& document)
{
    if (!entry.is_object())
        return;
    const auto bounds = entry.find("bounds");
    if (bounds != entry.end())
        document.bounds[key] = toRectangle(*bounds);
    for (auto [name, table] : {std::pair{"hitbox", &document.hitboxes}, std::pair{"hover", &document.hoverAreas}})
    {
        const auto area = entry.find(name);
        if (area != entry.end())
            (*table)[key] = toRectangle(*area);
        else if (bounds != entry.end())
            (*table)[key] = document.bounds[key];
    }
    const auto children = entry.find("children");
    if (children != entry.end())
        readChildren(*children, document.children[key]);
    const auto handleOffset = entry.find("handle offset");
    if (handleOffset != entry.end())
        toLayoutInteger(*handleOffset);
}

LayoutDocument readDocument(const json& root, const HelpRowKeys& helpRowKeys)
{
    LayoutDocument document;

    const auto& constants = member(root, "Constants");
    document.uiWidth = toLayoutInteger(member(constants, "UI WIDTH"));
    document.uiHeight = toLayoutInteger(member(constants, "UI HEIGHT"));
    toLayoutInteger(member(constants, "UI BORING HEIGHT"));
    toLayoutInteger(member(constants, "UI BANNER HEIGHT"));

    const auto& helpText = member(root, "Help Text");
    for (size_t row = 0; row < helpRowKeys.size(); ++row)
        document.helpTexts[row] = member(helpText, std::string(helpRowKeys[row]).c_str()).get<std::string>();
    document.helpTexts[kDefaultHelpTextIndex] = member(helpText, "Default").get<std::string>();

    const auto components = root.find("Components");
    if (components != root.end())
        forEachMember(*components,
                      [&](const std::string& key, const json& entry) { readComponent(key, entry, document); });
    return document;
}
} // namespace

std::optional<LayoutDocument> parseLayoutDocument(const std::string& text, const HelpRowKeys& helpRowKeys)
{
    try
    {
        const auto root = json::parse(text);
        return readDocument(root, helpRowKeys);
    }
    catch (const std::exception&)
    {
        // Syntax errors, wrong types and missing members alike: the document
        // is not used at all.
        return std::nullopt;
    }
}
