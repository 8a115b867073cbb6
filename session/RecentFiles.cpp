// The recent files of the File menu.
#include "session/RecentFiles.h"

#include "core/NativeFile.h"
#include "files/FileNames.h"
#include "state/AppState.h"
#include "text/ProjectTexts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tv {

std::string RecentFileKey(std::size_t i)
{
    return "Recent" + std::to_string(i + 1);
}

std::string RecentFilePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), ec);
    if (ec)
        return path;
    // Normalising works on the text alone: "/home/me/../a.bmp" becomes "/home/a.bmp", but links
    // are not resolved, so two routes to one file remain two entries.
    return PathToUtf8(absolute.lexically_normal());
}

void AddRecentFile(std::vector<std::string>& list, const std::string& path)
{
    if (path.empty())
        return;
    const std::string kept = RecentFilePath(path);
    // Erasing before the insert moves a known path to the front without growing the list, so a
    // full list of eight loses no other entry.
    std::erase(list, kept);
    list.insert(list.begin(), kept);
    if (list.size() > MaxRecentFiles)
        list.resize(MaxRecentFiles);
}

std::string RecentFileLabel(std::size_t i, const std::string& path)
{
    // A single '&' in a menu label marks the next letter; the path keeps its own.
    std::string shown;
    for (const char c : path) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    // Searched in the doubled text, since the cuts below are made there. "/home/me/a&b.bmp" gives
    // start 9 and the label "&1 a&&b.bmp  (/home/me)"; start - 1 leaves out the separator.
    const std::size_t start = FileNameStart(shown);
    std::string label = "&";
    label += std::to_string(i + 1);
    label += ' ';
    label.append(shown, start);
    if (start > 0) {
        label += "  (";
        label.append(shown, 0, start - 1);
        label += ')';
    }
    return label;
}

RecentChoice ChooseRecentFile(AppState& state, std::size_t i)
{
    if (i >= state.recentFiles.size())
        return {};
    // A copy, because the erase below destroys the entry while the note still needs its path.
    const std::string path = state.recentFiles[i];
    if (!CanOpenForReading(path)) {
        state.recentFiles.erase(state.recentFiles.begin() + static_cast<std::ptrdiff_t>(i));
        return {std::nullopt, RecentFileGoneText(state.interfaceLanguage, path)};
    }
    return {path, {}};
}

} // namespace tv
