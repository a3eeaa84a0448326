#pragma once

#include <string_view>

// The 384 glyphs a phrase screen shows in place of characters not yet
// revealed: upper-case letters without I and O, lower-case letters without
// i, l and o, the digits 2 to 9 and the symbols @ ! # $ % & * + - = ? ^ _,
// in a fixed irregular order. UTF-16 code units.
extern const std::u16string_view kGlitchGlyphPool;
