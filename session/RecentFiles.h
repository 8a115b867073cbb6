// The recent files of the File menu: the list, its settings keys and labels,
// and the choice of an entry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct AppState;

// The recent files: newest first, at most MaxRecentFiles, one path once.
inline constexpr std::size_t MaxRecentFiles = 8;
// The settings key of entry i (0 is the newest): "Recent1" ... "Recent8".
std::string RecentFileKey(std::size_t i);
// The path as the list keeps it: absolute (from the current folder), so that
// a later run started elsewhere still finds the file.
std::string RecentFilePath(const std::string& path);
// Puts path first (as RecentFilePath gives it), dropping an earlier entry of
// the same path and the entries past the eighth.
void AddRecentFile(std::vector<std::string>& list, const std::string& path);
// The menu label of entry i: "&1 wing.bmp  (/home/me/profils)", its '&'s kept.
std::string RecentFileLabel(std::size_t i, const std::string& path);

// Choosing entry i of the menu: the path to open; a file that has gone is
// taken off the list and note says so instead (no path then).
struct RecentChoice {
    std::optional<std::string> path;
    std::string note;
};
RecentChoice ChooseRecentFile(AppState& state, std::size_t i);

} // namespace tv
