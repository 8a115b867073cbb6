// Fixed-point and integer formatting through to_chars, so no locale is ever seen.
#include "files/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace tv {

void AppendFixed(std::string& out, double value, int width, int precision)
{
    char buf[400]; // a double's largest fixed form has 309 digits before the point
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    std::string_view text = r.ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))
                                                : std::string_view("0");
    if (std::isnan(value))
        text = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        text = value < 0 ? "-inf" : "inf";
    if (static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out.append(text);
}

std::string FormatFixed(double value, int width, int precision)
{
    std::string s;
    AppendFixed(s, value, width, precision);
    return s;
}

void AppendInt(std::string& out, std::int64_t value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

} // namespace tv
