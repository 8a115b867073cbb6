// Scanning numbers and words as the C library's scanf does in the "C" locale.
#include "files/ScanFormat.h"

#include "core/AsciiCase.h"
#include "core/Numeric.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>

namespace tv {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t SkipSpace(std::string_view s, std::size_t i)
{
    while (i < s.size() && IsCSpace(s[i]))
        ++i;
    return i;
}

// The value of an out-of-range literal: overflow or underflow, told apart by
// whether a double holds it, and beyond that by its order of magnitude (the
// place of its first nonzero digit plus its exponent), not by the sign of the
// exponent alone: 0.000...1 with 400 zeros and no exponent is an underflow.
float OutOfRangeValue(std::string_view body, bool hex)
{
    double d = 0.0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), d,
                                   hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc())
        return static_cast<float>(d);
    const std::size_t e = std::min(body.find_first_of(hex ? "pP" : "eE"), body.size());
    // Digits of the mantissa before the point (from the first nonzero one),
    // or zeros after the point before the first nonzero one.
    std::int64_t order = 0;
    bool nonzero = false;
    bool afterPoint = false;
    for (std::size_t i = 0; i < e; ++i) {
        const char c = body[i];
        if (c == '.') {
            if (nonzero)
                break;
            afterPoint = true;
        } else if (c != '0' || nonzero) {
            nonzero = true;
            if (afterPoint) {
                order -= 1;
                break;
            }
            ++order;
        } else if (afterPoint) {
            --order;
        }
    }
    if (!nonzero)
        return 0.0f;
    std::int64_t exponent = 0;
    std::size_t i = e + 1;
    const bool negativeExponent = i < body.size() && body[i] == '-';
    if (i < body.size() && (body[i] == '-' || body[i] == '+'))
        ++i;
    for (; i < body.size() && IsDigit(body[i]); ++i) {
        if (exponent < (std::int64_t{1} << 40)) // far beyond any digit count that fits in memory
            exponent = exponent * 10 + (body[i] - '0');
    }
    const std::int64_t magnitude = order * (hex ? 4 : 1) + (negativeExponent ? -exponent : exponent);
    return magnitude <= 0 ? 0.0f : std::numeric_limits<float>::infinity();
}

bool StartsNoCase(std::string_view s, std::size_t at, std::string_view word)
{
    if (s.size() - std::min(at, s.size()) < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (LowerAscii(s[at + k]) != word[k])
            return false;
    return true;
}

// The input item that scanf's %f reads, as the C library collects it before
// converting: greedy and with one character of look-ahead, so an exponent mark
// or its sign without digits is taken ("1e" in "1e 5"), a "0x" without a hex
// digit or an unfinished "infinity" fails, and "nan(...)" stops after "nan".
// Returns the item's length, 0 for a matching failure.
std::size_t FloatItemLength(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t signEnd = i;
    if (StartsNoCase(s, i, "nan"))
        return i + 3;
    if (StartsNoCase(s, i, "inf")) {
        i += 3;
        if (i < s.size() && LowerAscii(s[i]) == 'i')
            return StartsNoCase(s, i, "inity") ? i + 5 : 0;
        return i;
    }
    const bool hex = StartsNoCase(s, i, "0x");
    if (hex)
        i += 2;
    const char expMark = hex ? 'p' : 'e';
    bool digit = false, dot = false, exponent = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c) || (hex && !exponent && IsHexDigit(c)))
            digit = true;
        else if (exponent && LowerAscii(s[i - 1]) == expMark && (c == '+' || c == '-'))
            continue;
        else if (digit && !exponent && LowerAscii(c) == expMark)
            exponent = dot = true;
        else if (!dot && c == '.')
            dot = true;
        else
            break;
    }
    return i == signEnd || (hex && i == signEnd + 2) ? 0 : i;
}

} // namespace

std::size_t ParseFloat(std::string_view text, float& value)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign and no "0x"; strtof takes both.
    bool hex = false;
    std::size_t bodyStart = i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && i + 2 < text.size() && (IsHexDigit(text[i + 2]) || (text[i + 2] == '.' && i + 3 < text.size() && IsHexDigit(text[i + 3])))) {
        hex = true;
        bodyStart = i + 2;
    }
    const std::string_view body = text.substr(bodyStart);
    if (!body.empty() && body[0] == '-')
        return 0; // "--1" or "+-1" is no number
    float v = 0.0f;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v,
                                   hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ptr == body.data())
        return 0;
    if (r.ec == std::errc::result_out_of_range)
        v = OutOfRangeValue(body.substr(0, static_cast<std::size_t>(r.ptr - body.data())), hex);
    value = negative ? -v : v;
    return bodyStart + static_cast<std::size_t>(r.ptr - body.data());
}

std::size_t ParseInt(std::string_view text, std::int32_t& value)
{
    std::size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return 0;
    std::int64_t v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (v <= std::int64_t{1} << 40) // enough to know it saturates
            v = v * 10 + (text[i] - '0');
    }
    value = SaturateToInt32(negative ? -v : v);
    return i;
}

int ScanFormat(std::string_view input, std::string_view format, std::initializer_list<ScanTarget> targets)
{
    const ScanTarget* target = targets.begin();
    std::size_t in = 0;
    int assigned = 0;
    auto inputEnded = [&] { return assigned == 0 ? -1 : assigned; };

    for (std::size_t f = 0; f < format.size(); ++f) {
        const char fc = format[f];
        if (IsCSpace(fc)) {
            in = SkipSpace(input, in);
            continue;
        }
        if (fc != '%') {
            if (in >= input.size())
                return inputEnded();
            if (input[in] != fc)
                return assigned;
            ++in;
            continue;
        }
        // A conversion: optional width (only "%1c" is used), then its letter.
        ++f;
        while (f < format.size() && IsDigit(format[f]))
            ++f;
        if (f >= format.size() || target == targets.end())
            return assigned;
        const char conv = format[f];
        if (conv != 'c') {
            in = SkipSpace(input, in);
            if (in >= input.size())
                return inputEnded();
        }
        const std::string_view rest = input.substr(std::min(in, input.size()));
        bool ok = false;
        std::visit(
            [&](auto* out) {
                using T = std::remove_pointer_t<decltype(out)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    if (conv == 'd') {
                        std::int32_t v = 0;
                        if (std::size_t used = ParseInt(rest, v)) {
                            *out = v;
                            in += used;
                            ok = true;
                        }
                    }
                } else if constexpr (std::is_same_v<T, float>) {
                    if (conv == 'f') {
                        // The whole item is consumed, even where its value
                        // ends sooner ("1e" reads as 1).
                        const std::size_t item = FloatItemLength(rest);
                        float v = 0.0f;
                        if (item > 0 && ParseFloat(rest.substr(0, item), v) > 0) {
                            *out = v;
                            in += item;
                            ok = true;
                        }
                    }
                } else if constexpr (std::is_same_v<T, std::string>) {
                    if (conv == 's') {
                        std::size_t n = 0;
                        while (n < rest.size() && !IsCSpace(rest[n]))
                            ++n;
                        out->assign(rest.substr(0, n));
                        in += n;
                        ok = n > 0;
                    }
                } else if constexpr (std::is_same_v<T, char>) {
                    if (conv == 'c' && !rest.empty()) {
                        *out = rest[0];
                        in += 1;
                        ok = true;
                    }
                }
            },
            *target);
        if (!ok)
            return conv == 'c' && rest.empty() ? inputEnded() : assigned;
        ++assigned;
        ++target;
    }
    return assigned;
}

} // namespace tv
