// The one place where the settings' 0x00BBGGRR colours and the engine's
// 0x00RRGGBB pixels meet Qt's colours.
#pragma once

#include <QColor>

#include <cstdint>

namespace tv {

inline QColor ColourFromSetting(std::uint32_t bbggrr)
{
    return QColor(static_cast<int>(bbggrr & 0xFFu), static_cast<int>((bbggrr >> 8) & 0xFFu),
                  static_cast<int>((bbggrr >> 16) & 0xFFu));
}

inline std::uint32_t SettingFromColour(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8
           | static_cast<std::uint32_t>(c.blue()) << 16;
}

// An engine pixel (0x00RRGGBB) as an opaque QRgb.
inline std::uint32_t OpaqueRgb(std::uint32_t rrggbb)
{
    return 0xFF000000u | (rrggbb & 0x00FFFFFFu);
}

} // namespace tv
