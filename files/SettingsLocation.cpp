// The per-user settings file's place on each platform.
#include "files/SettingsLocation.h"

#include "core/NativeFile.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <cwchar>
#endif

namespace tv {

// Builds the path from environment variables alone, with the platform branch fixed at compile
// time; the folder is neither created nor checked.
std::string UserSettingsFilePath()
{
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData)
        return {};
    return PathToUtf8(std::filesystem::path(appData) / L"TorVelin" / L"TorVelin.ini");
#else
    std::string folder;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the path starts at the root, as in "//.config".
    const std::string homeFolder = home && *home ? home : "/";
#ifdef __APPLE__
    folder = homeFolder + "/Library/Preferences";
#else
    // An empty value counts as unset; used as is, it would give "/TorVelin/TorVelin.ini".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        folder = xdg;
    else
        folder = homeFolder + "/.config";
#endif
    return folder + "/TorVelin/TorVelin.ini";
#endif
}

} // namespace tv
