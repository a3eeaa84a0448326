#pragma once

// Layout documents built in tests: the smallest document that parses, and the
// embedded default as JSON, both for changing one member at a time.

#include "editor/EditorLayout.h"
#include "editor/HelpRowKeys.h"

#include <nlohmann/json.hpp>

namespace layout_test
{
inline nlohmann::json rectangle(int x, int y, int w, int h)
{
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

inline nlohmann::json minimalDocument()
{
    nlohmann::json doc;
    doc["FileType"] = "LAYOUT";
    doc["Constants"] = {{"UI WIDTH", 608}, {"UI HEIGHT", 773}, {"UI BORING HEIGHT", 95}, {"UI BANNER HEIGHT", 58}};
    auto& help = doc["Help Text"];
    for (auto key : helpRowKeys())
        help[std::string(key)] = "help for " + std::string(key);
    help["Default"] = "default help";
    return doc;
}

inline nlohmann::json defaultDocument()
{
    return nlohmann::json::parse(EditorLayout::defaultDocument());
}
} // namespace layout_test
