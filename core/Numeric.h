// The one place where floating values become integer coordinates.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Clamps a wide integer into the int32 range.
constexpr std::int32_t SaturateToInt32(std::int64_t v)
{
    return v < Int32Min ? Int32Min : v > Int32Max ? Int32Max : static_cast<std::int32_t>(v);
}

// Truncation toward zero, saturating at the int32 range; NaN gives 0.
// Every float-to-coordinate conversion goes through here so none can overflow.
inline std::int32_t TruncToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(Int32Min))
        return Int32Min;
    if (v >= static_cast<double>(Int32Max))
        return Int32Max;
    return static_cast<std::int32_t>(v);
}

// Nearest integer, a tie going toward +infinity (2.5 -> 3, -2.5 -> -2),
// saturating at the int32 range; NaN gives 0.
inline std::int32_t RoundHalfUp(double v)
{
    if (std::isnan(v))
        return 0;
    const double f = std::floor(v);
    const double c = std::ceil(v);
    return std::fabs(c - v) <= std::fabs(f - v) ? TruncToInt32(c) : TruncToInt32(f);
}

} // namespace tv
