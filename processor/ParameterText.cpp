#include "processor/ParameterText.h"

#include <charconv>
#include <cmath>

namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Length of the run of digits at the start of text.
std::size_t digitsAt(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}
} // namespace

namespace ParameterText
{
std::optional<double> readNumber(std::string_view text)
{
    text = trimmed(text);

    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const std::size_t numberStart = pos;

    const std::size_t whole = digitsAt(text, pos);
    pos += whole;
    std::size_t fraction = 0;
    if (pos < text.size() && text[pos] == '.')
    {
        fraction = digitsAt(text, pos + 1);
        pos += 1 + fraction;
    }
    if (whole == 0 && fraction == 0)
        return std::nullopt; // no digits: "", "garbage", "nan", "inf", "-", "."

    // An exponent only where digits follow it; otherwise the 'e' starts a unit.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (const auto digits = digitsAt(text, exponent); digits > 0)
            pos = exponent + digits;
    }

    // What follows is a unit or nothing, never the rest of a number.
    const auto rest = trimmed(text.substr(pos));
    if (!rest.empty() && (isDigit(rest.front()) || rest.front() == '.' || rest.front() == ',' || rest.front() == '+' ||
                          rest.front() == '-'))
        return std::nullopt;

    // from_chars ignores the process locale, which a host may have set to one
    // with a decimal comma.
    double value = 0.0;
    const auto* first = text.data() + numberStart;
    const auto* last = text.data() + pos;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt; // overflows to infinity
    return negative ? -value : value;
}

bool namesChoice(std::string_view text, std::string_view choiceName)
{
    text = trimmed(text);
    if (text.size() != choiceName.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(choiceName[i]))
            return false;
    return true;
}
} // namespace ParameterText
