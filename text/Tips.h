// The fifteen tips of the day, in French and in English.
#pragma once

#include <string_view>

namespace tv {

constexpr int TipCount = 15;

// Tip number (0 ... TipCount - 1) in the interface language: French for
// exactly 1, English for exactly 2, and no text for any other language or
// number.
std::string_view TipText(int language, int number);

} // namespace tv
