// Where the save dialogs start.
#include "session/DialogStart.h"

#include "core/NativeFile.h"
#include "core/UndoJournal.h"
#include "files/FileNames.h"
#include "state/AppState.h"

#include <filesystem>
#include <system_error>

namespace tv {

std::string CurrentFolder()
{
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : PathToUtf8(here);
}

std::string SaveDialogStartName(const AppState& state, std::string_view ext, const std::string& currentFolder)
{
    // A snapshot lives in the run's private folder: its name would put the
    // user's file in whatever folder the process happens to be in.
    std::string name = state.fileName.empty() || IsSnapshotName(state.fileName) ? state.projectName : state.fileName;
    if (name.size() >= 3)
        ForceExtension(name, ext);
    if (FileNameStart(name) == 0) {
        std::string folder = currentFolder;
        if (folder.empty() || folder.back() != NativeSeparator)
            folder += NativeSeparator;
        name = folder + name;
    }
    return name;
}

} // namespace tv
