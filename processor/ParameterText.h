#pragma once

// How a host's text reads as a parameter value (text to value only; the
// value text the host shows is JUCE's and unchanged). Plain C++, UTF-8 in.
#include <optional>
#include <string_view>

namespace ParameterText
{
// The number a float parameter's text holds: surrounding spaces, an optional
// sign, digits with an optional point fraction and exponent, then nothing or
// a unit ("12.5 dB", "50 %", "185ms"). Text without such a number, NaN and
// infinity, a number beyond a double's range, and one followed by more of one
// ("12,5", "1.2.3", "12 5") hold no value. A decimal comma is refused, not
// guessed: "1,200" may mean 1.2 or 1200, and the two differ a thousandfold.
// Not clamped: the parameter's range does that. Any thread; no allocation.
std::optional<double> readNumber(std::string_view text);

// Whether the text names the choice: the same letters whatever their case
// (ASCII), with any spaces around them.
bool namesChoice(std::string_view text, std::string_view choiceName);
} // namespace ParameterText
