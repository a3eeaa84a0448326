#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The phrases the phrase screen types out: 2 to 15 printable ASCII characters
// each, UTF-16 code units. Four rows occur twice, so those phrases come up
// twice as often.
inline constexpr std::size_t kSanityPhraseCount = 696;
extern const std::array<std::u16string_view, kSanityPhraseCount> kSanityPhrases;
