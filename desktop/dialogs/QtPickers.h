// The colour chooser and the folder browser on Qt, for the desktop program's
// user interface, and the one conversion between stored and Qt colours.
#pragma once

#include <QColor>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace tv {

// Stored colours are 0x00BBGGRR (red in the low byte).
QColor ColourFromSetting(std::uint32_t bgr);
std::uint32_t SettingFromColour(const QColor& colour);

// The widget-based colour dialog opened on initial, with the run's custom
// colours set before and read back after (so the colours Qt remembers from
// earlier runs never show). Returns the chosen colour, or initial after Cancel.
std::uint32_t RunColourChooser(QWidget* owner, std::uint32_t initial, std::array<std::uint32_t, 16>& customColours);

// A folder chosen in the widget-based folder dialog, or nullopt.
std::optional<std::string> RunFolderBrowser(QWidget* owner);

} // namespace tv
