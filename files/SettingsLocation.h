// Where each user's settings file lives.
#pragma once

#include <string>

namespace tv {

// The per-user settings file: $XDG_CONFIG_HOME/TorVelin/TorVelin.ini, or
// ~/.config/... when that is unset or empty (~/Library/Preferences/... on
// macOS); %APPDATA%\TorVelin\TorVelin.ini on Windows. UTF-8; empty when the
// folder is not known.
std::string UserSettingsFilePath();

} // namespace tv
