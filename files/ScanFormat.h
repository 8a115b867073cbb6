// A small scanf and the number parsers behind it, always in the "C" locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tv {

// isspace in the "C" locale: blank, tab, newline, vertical tab, form feed, CR.
bool IsCSpace(char c);

// A subset of sscanf in the "C" locale: whitespace directives, literal
// characters, %d, %f (single precision, consuming its input item as the C
// library does), %s and %c / %1c. Returns the number of values assigned; -1
// when the input ended before the first conversion. One deliberate
// difference: a %d beyond the int32 range saturates, where sscanf is undefined.
using ScanTarget = std::variant<std::int32_t*, float*, std::string*, char*>;
int ScanFormat(std::string_view input, std::string_view format, std::initializer_list<ScanTarget> targets);

// Parses a float as strtof does in the "C" locale (leading blanks, sign,
// decimal, hex, inf, nan; out of range gives +-inf or 0). Returns the number of
// characters used, 0 when no number starts here.
std::size_t ParseFloat(std::string_view text, float& value);
// Leading blanks, optional sign, decimal digits; saturating. Used characters, 0 if none.
std::size_t ParseInt(std::string_view text, std::int32_t& value);

} // namespace tv
