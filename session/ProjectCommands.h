// The project commands of the window: Save project and Save project as, the
// window title, where the save dialogs start, the recent files and Close
// bitmap's question.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AppState;
struct Messenger;

// "wing — TorVelin" for the project wing.TVL, "TorVelin" without a project;
// " *" follows while there are unsaved changes.
std::string WindowTitle(const AppState& state);

// The name a save dialog starts with for a writer of extension ext: the
// file-name buffer, or the project's name when the buffer holds a snapshot's
// name (after an Undo) or nothing; its last three characters become ext, as
// the export procedure says; a bare name is put in currentFolder.
std::string SaveDialogStartName(const AppState& state, std::string_view ext, const std::string& currentFolder);
// The process's current folder, as the dialogs' fallback.
std::string CurrentFolder();

// Save project as…: the save dialog (TVL filter, starting where the work is),
// then the project written under ProjectSaveName of the choice, which
// becomes the project's name and the buffer. Returns whether it was written;
// a written project clears the unsaved-changes state.
bool SaveProjectAs(AppState& state, const Messenger& messenger);
// Save project (Ctrl+S): to the project's name without a dialog; without
// one, Save project as.
bool SaveProject(AppState& state, const Messenger& messenger);
// The project written to its name, when it has one (the closing question's
// Yes saves it with the .DAT). True when there is none or it was written.
bool SaveProjectIfNamed(AppState& state, const Messenger& messenger);

// Close bitmap (104). With unsaved changes the closing question comes first:
// Yes then a cancelled or failed save keeps the picture and the changes.
// Returns whether a picture was closed, which is when the window repaints.
bool CloseImageCommand(AppState& state, const Messenger& messenger);

// The recent files: newest first, at most MaxRecentFiles, one path once.
inline constexpr std::size_t MaxRecentFiles = 8;
// The settings key of entry i (0 is the newest): "Recent1" ... "Recent8".
std::string RecentFileKey(std::size_t i);
// Puts path first, dropping an earlier entry of the same path and the
// entries past the eighth.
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
