// Where the save dialogs start.
#pragma once

#include <string>
#include <string_view>

namespace tv {

struct AppState;

// The name a save dialog starts with for a writer of extension ext: the
// file-name buffer, or the project's name when the buffer holds a snapshot's
// name (after an Undo) or nothing; its last three characters become ext, as
// the export procedure says; a bare name is put in currentFolder.
std::string SaveDialogStartName(const AppState& state, std::string_view ext, const std::string& currentFolder);
// The process's current folder, as the dialogs' fallback.
std::string CurrentFolder();

} // namespace tv
