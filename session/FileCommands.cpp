// The open and export procedures over the shared file-name buffer.
#include "session/FileCommands.h"

#include "core/AsciiCase.h"
#include "core/Drawing.h"
#include "core/UndoJournal.h"
#include "core/ViewTransform.h"
#include "files/CoordinateFile.h"
#include "files/DxfImport.h"
#include "files/FileNames.h"
#include "files/ForeignProfile.h"
#include "files/ProjectFile.h"
#include "files/WngFile.h"
#include "history/Snapshots.h"
#include "session/CommandIds.h"
#include "session/DialogStart.h"
#include "session/ImageCommands.h"
#include "session/RecentFiles.h"
#include "state/AppState.h"
#include "text/Messages.h"

#include <algorithm>
#include <array>

namespace tv {

namespace {

// CmdOpenDat and CmdOpenKelmora share a filter and a pattern, so their dialogs offer the same
// files; only the id, in the switch of OpenChosenFile, decides which reader runs.
constexpr std::array OpenCommands{
    OpenCommand{CmdOpenImage, FilterKind::Image, "*.BMP"},
    OpenCommand{CmdOpenProject, FilterKind::Tvl, "*.TVL"},
    OpenCommand{CmdOpenDat, FilterKind::Dat, "*.DAT"},
    OpenCommand{CmdOpenWng, FilterKind::Wng, "*.WNG"},
    OpenCommand{CmdOpenKelmora, FilterKind::Dat, "*.DAT"},
    OpenCommand{CmdOpenDxf, FilterKind::Dxf, "*.DXF"},
    OpenCommand{CmdOpenKoo, FilterKind::Koo, "*.KOO"},
};

} // namespace

// Computes from the outline, view, choices and client size as they stand, so it must run after a
// change to them. The caller still has to report scrollRangesChanged for the bars to follow.
void RefreshScrollRanges(AppState& state)
{
    state.scrollRanges = UpdateScrollRanges(state.doc.drawing, state.doc.view, state.choices, state.client.width,
                                            state.client.height);
}

std::vector<FileFilter> FiltersFor(FilterKind kind, int language)
{
    const bool french = language == 1;
    switch (kind) {
    case FilterKind::Image:
        if (french)
            return {{"Fichiers Bitmap (*.BMP)", "*.bmp"}, {"Fichiers DIB (*.DIB)", "*.dib"}};
        return {{"Bitmap files (*.BMP)", "*.bmp"}, {"DIB files (*.DIB)", "*.dib"}};
    case FilterKind::Dat: return {{french ? "Fichiers DAT (*.DAT)" : "DAT files (*.DAT)", "*.dat"}};
    case FilterKind::Koo: return {{french ? "Fichiers KOO (*.KOO)" : "KOO files (*.KOO)", "*.koo"}};
    case FilterKind::Tvl: return {{french ? "Fichiers TVL (*.TVL)" : "TVL files (*.TVL)", "*.tvl"}};
    case FilterKind::Wng: return {{french ? "Fichiers WNG (*.WNG)" : "WNG files (*.WNG)", "*.wng"}};
    case FilterKind::Dxf: return {{french ? "Fichiers DXF (*.DXF)" : "DXF files (*.DXF)", "*.dxf"}};
    // Rib offers two formats under one filter kind; no row of OpenCommands uses it.
    case FilterKind::Rib:
        if (french)
            return {{"Fichiers DXF (*.DXF)", "*.dxf"}, {"Fichiers SVG (*.SVG)", "*.svg"}};
        return {{"DXF files (*.DXF)", "*.dxf"}, {"SVG files (*.SVG)", "*.svg"}};
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration.
    return {};
}

// Also serves as the test of whether an id is an open command at all, as RunOpenCommand uses it.
std::optional<OpenCommand> FindOpenCommand(int id)
{
    const auto it = std::find_if(OpenCommands.begin(), OpenCommands.end(), [id](const OpenCommand& c) { return c.id == id; });
    if (it == OpenCommands.end())
        return std::nullopt;
    return *it;
}

std::string OpenStartName(std::string_view defaultFolder, std::string_view pattern)
{
    // With 255 folder characters, a separator and the five of "*.DAT" the name has 261 and is cut
    // to 259, leaving "*.D". A folder of up to 253 characters keeps its whole pattern.
    std::string name(defaultFolder.substr(0, 255));
    name += NativeSeparator;
    name += pattern;
    // A folder of 255 characters would push the pattern past the buffer.
    if (name.size() > FileNameCapacity - 1)
        name.resize(FileNameCapacity - 1);
    return name;
}

// Expects the path in state.fileName already. The readers work on that buffer through a reference,
// so whatever they do to the name stays there after the call.
CommandEffects OpenChosenFile(AppState& state, const Messenger& messenger, int id)
{
    CommandEffects effects;
    std::string& name = state.fileName;
    Drawing& drawing = state.doc.drawing;
    const ViewTransform& view = state.doc.view;
    const std::int16_t width = state.client.width;
    const std::string chosen = name; // the readers force their extension onto name
    bool opened = false;
    switch (id) {
    // The picture leaves here, past the shared ending: the outline is not its concern, so there is
    // no snapshot, and the recent files and a failed load are not handled below for it.
    case CmdOpenImage:
        OpenImageFile(state, messenger, name);
        // The load sets the ranges itself, also for a refused picture.
        effects.scrollRangesChanged = true;
        effects.repaint = true;
        return effects;
    case CmdOpenProject:
        opened = LoadProjectFile(state.doc, messenger, name);
        // Set only on success, so a failed load keeps the current project's name. It takes the
        // name as the reader left it, not the one chosen.
        if (opened)
            state.projectName = name;
        break;
    case CmdOpenDat: opened = ImportDatFile(drawing, view, messenger, name, width); break;
    case CmdOpenWng: opened = ImportWngFile(drawing, view, messenger, name, width); break;
    // The Kelmora and KOO commands share one reader and differ only in the extension passed to it.
    case CmdOpenKelmora: opened = ImportForeignProfile(drawing, view, messenger, name, width, "DAT"); break;
    case CmdOpenKoo: opened = ImportForeignProfile(drawing, view, messenger, name, width, "KOO"); break;
    case CmdOpenDxf: opened = ImportDxfFile(drawing, view, messenger, name, width); break;
    default: return effects;
    }
    if (opened) {
        AddRecentFile(state.recentFiles, chosen); // the bitmap once it is accepted
        // Taken after the reader has filled the Drawing, so the loaded outline becomes the latest
        // state and Undo can go back to the one before. A failed read records nothing.
        RecordSnapshot(state.doc, messenger);
        if (id == CmdOpenProject)
            state.unsavedChanges = false;
    } else {
        messenger.ui.FileNotFound(name);
    }
    // Done after a failure too, so the window and the bars match whatever outline is now in the
    // document.
    effects.repaint = true;
    RefreshScrollRanges(state);
    effects.scrollRangesChanged = true;
    return effects;
}

std::optional<std::string> PickFileToOpen(AppState& state, const Messenger& messenger, int id,
                                          std::string_view defaultFolder)
{
    const std::optional<OpenCommand> command = FindOpenCommand(id);
    if (!command)
        return std::nullopt;
    // The buffer is overwritten before the dialog opens, so after a cancel it holds the starting
    // name, not the file named there earlier.
    state.fileName = OpenStartName(defaultFolder, command->pattern);
    const std::optional<std::string> chosen =
        messenger.ui.PickOpenFile({state.fileName, FiltersFor(command->filter, messenger.language)});
    if (chosen)
        state.fileName = *chosen;
    return chosen;
}

CommandEffects RunOpenCommand(AppState& state, const Messenger& messenger, int id, std::string_view defaultFolder)
{
    // PickFileToOpen answers nullopt both for an unknown id and for a cancelled dialog; testing
    // the id first lets the code below treat nullopt as a cancel.
    if (!FindOpenCommand(id))
        return {};
    if (PickFileToOpen(state, messenger, id, defaultFolder))
        return OpenChosenFile(state, messenger, id);
    if (id == CmdOpenImage)
        return {};
    RefreshScrollRanges(state);
    // No repaint, since nothing was loaded, but new ranges for the bars.
    return {false, true};
}

CommandEffects OpenNamedFile(AppState& state, const Messenger& messenger, int id, const std::string& path)
{
    state.fileName = path;
    return OpenChosenFile(state, messenger, id);
}

std::optional<int> OpenCommandForFile(std::string_view path)
{
    // The folder is cut off first so that a dot in its name is not taken for the extension: a file
    // "wing" in a folder "a.b" has none.
    const std::string_view file = path.substr(FileNameStart(path));
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    // Only the text after the last dot counts: "wing.old.dat" gives "dat". A name ending in a dot
    // gives an empty extension, which matches no row.
    const std::string_view ext = file.substr(dot + 1);
    struct Row {
        std::string_view ext;
        int id;
    };
    constexpr std::array Rows{Row{"bmp", CmdOpenImage}, Row{"dib", CmdOpenImage}, Row{"tvl", CmdOpenProject},
                              Row{"dat", CmdOpenDat},   Row{"wng", CmdOpenWng},   Row{"dxf", CmdOpenDxf},
                              Row{"koo", CmdOpenKoo}};
    for (const Row& row : Rows)
        if (EqualNoCase(ext, row.ext))
            return row.id;
    return std::nullopt;
}

CommandEffects OpenGivenFile(AppState& state, const Messenger& messenger, const std::string& path)
{
    const std::optional<int> id = OpenCommandForFile(path);
    if (!id)
        return {};
    return OpenNamedFile(state, messenger, *id, path);
}

bool RunExportCommand(AppState& state, const Messenger& messenger, int id)
{
    // With any other id refused here, dat being false can only mean .WNG in the choices below.
    if (id != CmdExportDat && id != CmdExportWng)
        return false;
    const bool dat = id == CmdExportDat;
    std::string& name = state.fileName;
    // This changes the shared buffer even when the dialog is then cancelled: with "wing.TVL" in
    // it, a .DAT export leaves "wing.DAT" behind the current folder.
    name = SaveDialogStartName(state, dat ? "DAT" : "WNG", CurrentFolder());
    FileDialogRequest request{name, FiltersFor(dat ? FilterKind::Dat : FilterKind::Wng, messenger.language)};
    request.writtenName = dat ? DatExportName : WngExportName;
    const std::optional<std::string> chosen = messenger.ui.PickSaveFile(request);
    if (!chosen)
        return false;
    return ExportNamedFile(state, messenger, id, *chosen);
}

bool ExportNamedFile(AppState& state, const Messenger& messenger, int id, const std::string& path)
{
    // Tested again because this step can be called without RunExportCommand; otherwise any other
    // id would write a .WNG.
    if (id != CmdExportDat && id != CmdExportWng)
        return false;
    std::string& name = state.fileName;
    name = path;
    const bool written = id == CmdExportDat
                             ? ExportDatFile(state.doc.drawing, messenger, name)
                             : ExportWngFile(state.doc.drawing, state.doc.view, messenger, name, state.client.width);
    // With a project the work is the project: a .DAT or .WNG beside it saves
    // no project, so the question at the close still has something to ask.
    if (written && state.projectName.empty())
        state.unsavedChanges = false;
    return written;
}

void SaveNamedProject(AppState& state, const Messenger& messenger, const std::string& path)
{
    // Only the file-name buffer changes; state.projectName is not set here.
    state.fileName = ProjectSaveName(path);
    WriteProjectFile(state.doc, messenger, state.fileName);
}

void ResetCoordinates(AppState& state, const Messenger& messenger)
{
    // Must come before RecordSnapshot, which would otherwise journal the old outline.
    ClearDrawing(state.doc.drawing);
    // No file for an empty Drawing, but the counter moves: Undo then reloads
    // the outline as it was before the reset.
    RecordSnapshot(state.doc, messenger);
    state.unsavedChanges = false;
}

void RunUndoCommand(AppState& state, const Messenger& messenger)
{
    // The snapshot's name in the buffer is what SaveDialogStartName recognises in order to fall
    // back on the project's name. The unsaved mark is not touched.
    if (const std::optional<int> loaded = UndoLastChange(state.doc, messenger))
        state.fileName = SnapshotName(*loaded);
}

} // namespace tv
