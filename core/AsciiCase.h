// Letter case as the file formats and file names know it: ASCII only, so no
// locale and no byte of a UTF-8 or Latin-1 letter is ever changed.
#pragma once

#include <cstddef>
#include <string_view>

namespace tv {

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace tv
