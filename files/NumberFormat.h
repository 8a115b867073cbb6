// printf-style number formatting in the "C" locale, whatever the user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// printf's "%W.Pf" and "%d", in the "C" locale.
void AppendFixed(std::string& out, double value, int width, int precision);
std::string FormatFixed(double value, int width, int precision);
void AppendInt(std::string& out, std::int64_t value);

} // namespace tv
