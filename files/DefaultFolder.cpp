// The default folder and the folder the open dialogs start in.
#include "files/DefaultFolder.h"

#include "core/NativeFile.h"
#include "files/FileNames.h"
#include "files/SettingsKeys.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tv {

// Settles on a folder by falling back in steps. DefaultFolderFrom turns the stored setting into a
// default folder, or uses PlatformDefaultFolder when that text is missing or unusable here.
// OpenDialogFolder prefers the folder of the newest recent file and otherwise returns the default
// it was handed. No state is kept between calls.
std::string PlatformDefaultFolder()
{
#ifdef _WIN32
    return std::string(SettingRepInstall.defaultText);
#else
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string("/");
#endif
}

bool IsWindowsFolderText(std::string_view text)
{
    const bool drive = text.size() >= 2 && text[1] == ':'
                       && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))
                       && (text.size() == 2 || text[2] == '\\' || text[2] == '/');
    return drive || text.starts_with("\\\\");
}

std::string DefaultFolderFrom(const std::optional<std::string>& storedRepInstall)
{
    // Only a missing value falls back here; a stored empty text comes back empty.
    if (!storedRepInstall)
        return PlatformDefaultFolder();
#ifndef _WIN32
    if (IsWindowsFolderText(*storedRepInstall))
        return PlatformDefaultFolder();
#endif
    std::string folder = storedRepInstall->substr(0, 255);
    // With a two-byte character at offsets 254 and 255, byte 255 is a continuation byte, so one
    // pop leaves 254 bytes.
    while (!folder.empty() && folder.size() < storedRepInstall->size()
           && (static_cast<unsigned char>((*storedRepInstall)[folder.size()]) & 0xC0u) == 0x80u)
        folder.pop_back(); // the cut fell inside a character: drop its first bytes too
    return folder;
}

std::string OpenDialogFolder(const std::vector<std::string>& recentFiles, const std::string& defaultFolder,
                             bool defaultChosenLater)
{
    if (!defaultChosenLater && !recentFiles.empty()) {
        const std::string& last = recentFiles.front();
        const std::size_t start = FileNameStart(last);
        if (start > 0) {
            // The separator stays for a file at the root ("/wing.bmp").
            std::string folder = last.substr(0, start - 1);
            // "C:\wing.bmp" has start 3 and would be cut to "C:", which Windows takes as the
            // drive's current folder.
            if (folder.empty() || folder.back() == ':')
                folder = last.substr(0, start);
            std::error_code ec;
            // With ec a failed lookup gives false instead of throwing, so a vanished folder leads
            // to the default.
            if (std::filesystem::is_directory(PathFromUtf8(folder), ec))
                return folder;
        }
    }
    return defaultFolder;
}

} // namespace tv
