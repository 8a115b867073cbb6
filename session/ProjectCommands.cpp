// Saving the project, the title, the save dialogs' start and the recent files.
#include "session/ProjectCommands.h"

#include "core/NativeFile.h"
#include "core/UndoJournal.h"
#include "files/FileNames.h"
#include "files/ProjectFile.h"
#include "session/FileCommands.h"
#include "session/ImageCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"
#include "text/ProjectTexts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tv {

std::string WindowTitle(const AppState& state)
{
    std::string title;
    if (!state.projectName.empty()) {
        std::string file = state.projectName.substr(FileNameStart(state.projectName));
        if (const std::size_t dot = file.rfind('.'); dot != std::string::npos && dot > 0)
            file.resize(dot);
        title = file + " — ";
    }
    title += ProgramName;
    if (state.unsavedChanges)
        title += " *";
    return title;
}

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

namespace {

bool WriteProjectAs(AppState& state, const Messenger& messenger, const std::string& path)
{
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
    state.fileName = ProjectSaveName(*chosen);
    return WriteProjectAs(state, messenger, state.fileName);
}

bool SaveProject(AppState& state, const Messenger& messenger)
{
    if (state.projectName.empty())
        return SaveProjectAs(state, messenger);
    return WriteProjectAs(state, messenger, std::string(state.projectName));
}

bool SaveProjectIfNamed(AppState& state, const Messenger& messenger)
{
    return state.projectName.empty() || WriteProjectFile(state.doc, messenger, state.projectName);
}

bool CloseImageCommand(AppState& state, const Messenger& messenger)
{
    if (!state.image || !ConfirmClose(state, messenger))
        return false;
    return CloseImageFile(state);
}

std::string RecentFileKey(std::size_t i)
{
    return "Recent" + std::to_string(i + 1);
}

void AddRecentFile(std::vector<std::string>& list, const std::string& path)
{
    if (path.empty())
        return;
    std::erase(list, path);
    list.insert(list.begin(), path);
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
    const std::string path = state.recentFiles[i];
    if (!CanOpenForReading(path)) {
        state.recentFiles.erase(state.recentFiles.begin() + static_cast<std::ptrdiff_t>(i));
        return {std::nullopt, RecentFileGoneText(state.interfaceLanguage, path)};
    }
    return {path, {}};
}

} // namespace tv
