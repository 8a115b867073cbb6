// The folder the open dialogs start in: the default folder of the settings
// (or of the platform), or the folder of the last file opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// "C:\TORVELIN" on Windows; on Linux and macOS the user's home ($HOME when
// it is absolute, else "/"): a Windows path is no folder there.
std::string PlatformDefaultFolder();

// Whether text names a folder the Windows way: a drive ("C:\...", "C:/...",
// "C:") or a share ("\\server\..."). Such a text is never a folder on Linux
// or macOS, whatever the current folder holds.
bool IsWindowsFolderText(std::string_view text);

// The default folder from the stored REP_INSTALL (nullopt when missing): the
// text as stored, cut to 255 bytes (never inside a UTF-8 sequence); the
// platform's default when it is missing, or off Windows when it names a
// Windows folder (a settings file brought over from Windows).
std::string DefaultFolderFrom(const std::optional<std::string>& storedRepInstall);

// The folder an open dialog starts in: the folder of the last file opened
// (recentFiles' first entry) while it is a folder, unless the default folder
// was chosen since (defaultChosenLater); else the default folder.
std::string OpenDialogFolder(const std::vector<std::string>& recentFiles, const std::string& defaultFolder,
                             bool defaultChosenLater);

} // namespace tv
