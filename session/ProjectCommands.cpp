// Saving the project and the title.
#include "session/ProjectCommands.h"

#include "files/FileNames.h"
#include "files/ProjectFile.h"
#include "session/DialogStart.h"
#include "session/FileCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/ProjectTexts.h"

namespace tv {

std::string WindowTitle(const AppState& state)
{
    std::string title;
    if (!state.projectName.empty()) {
        std::string file = state.projectName.substr(FileNameStart(state.projectName));
        // Only the last extension goes: "wing.v2.TVL" shows as "wing.v2". A dot in first place is
        // kept, so a file named ".TVL" does not end up with an empty title.
        if (const std::size_t dot = file.rfind('.'); dot != std::string::npos && dot > 0)
            file.resize(dot);
        title = file + " — ";
    }
    title += ProgramName;
    if (state.unsavedChanges)
        title += " *";
    return title;
}

namespace {

bool WriteProjectAs(AppState& state, const Messenger& messenger, const std::string& path)
{
    // The name and the flag change only after a successful write, so a failed save keeps the old
    // project name and the star in the title.
    if (!WriteProjectFile(state.doc, messenger, path))
        return false;
    state.projectName = path;
    state.unsavedChanges = false;
    return true;
}

} // namespace

bool SaveProjectAs(AppState& state, const Messenger& messenger)
{
    FileDialogRequest request{SaveDialogStartName(state, "TVL", CurrentFolder()), FiltersFor(FilterKind::Tvl, messenger.language)};
    request.defaultSuffix = "TVL";
    request.writtenName = ProjectSaveName;
    const std::optional<std::string> chosen = messenger.ui.PickSaveFile(request);
    if (!chosen)
        return false;
    // fileName takes the new name before the write, while projectName waits for its success.
    state.fileName = ProjectSaveName(*chosen);
    return WriteProjectAs(state, messenger, state.fileName);
}

bool SaveProject(AppState& state, const Messenger& messenger)
{
    if (state.projectName.empty())
        return SaveProjectAs(state, messenger);
    // Passes a copy because WriteProjectAs takes a reference and assigns projectName from it.
    return WriteProjectAs(state, messenger, std::string(state.projectName));
}

} // namespace tv
