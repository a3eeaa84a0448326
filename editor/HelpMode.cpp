/*
 * Finds which help row is under the mouse from the layout's hover rectangles and builds tooltip
 * words: a slider's value in fixed-point notation with its unit, or a switch's word looked up by
 * key. Each function reads only its arguments and the constant word table, so calls need no order.
 */
#include "editor/HelpMode.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace HelpMode
{
const std::array<ButtonStateTexts, 3> kButtonStateTexts{{
    // component key          toggle off  toggle on
    {"Qualty Enable", "ENABLED", "DISABLED"},
    {"Glitch Maybe Button", "NICE", "NICE"},
    {"Self Care Style", "DIE", "NAP"},
}};

int rowUnderPoint(const LayoutRectangles& hoverAreas, const HelpRowKeys& rowKeys, juce::Point<int> p)
{
    for (size_t row = 0; row < rowKeys.size(); ++row)
    {
        const auto area = hoverAreas.find(std::string(rowKeys[row]));
        if (area == hoverAreas.end())
            continue;
        const auto& r = area->second;
        // The right and bottom edges are summed in 64 bits, so an x plus width beyond the int
        // range cannot overflow.
        if (r.getX() <= p.x && p.x < std::int64_t(r.getX()) + r.getWidth() && r.getY() <= p.y &&
            p.y < std::int64_t(r.getY()) + r.getHeight())
            return static_cast<int>(row);
    }
    return -1;
}

juce::String sliderText(double value, int decimals, const juce::String& unitSuffix)
{
    char digits[400]; // room for the widest double in fixed notation
    // to_chars ignores the locale, and the precision is held to 0..17, so 2.345 with -1 decimals
    // prints "2".
    const auto written =
        std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, juce::jlimit(0, 17, decimals));
    // If the value cannot be written, only the unit is shown.
    if (written.ec != std::errc())
        return unitSuffix;
    return juce::String(digits, static_cast<size_t>(written.ptr - digits)) + unitSuffix;
}

juce::String buttonText(const juce::String& componentKey, bool toggleOn)
{
    const auto key = componentKey.toStdString();
    for (const auto& row : kButtonStateTexts)
        if (row.componentKey == key)
        {
            const auto word = toggleOn ? row.whenOn : row.whenOff;
            return juce::String(word.data(), word.size());
        }
    return {};
}
} // namespace HelpMode
