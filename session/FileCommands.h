// The file commands of the main window: the shared file-name buffer, the
// dialogs' filters, the open and export procedures and the closing question.
#pragma once

#include "text/UserInterface.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AppState;
struct Messenger;

// The file-name buffer's size: the starting name an open command builds
// (folder, separator, pattern) keeps at most FileNameCapacity - 1 characters.
constexpr std::size_t FileNameCapacity = 260;

enum class FilterKind { Image, Dat, Koo, Tvl, Wng, Dxf, Rib };
// The filter's pairs; the descriptions in French for language 1, in English
// for any other (as the messages choose).
std::vector<FileFilter> FiltersFor(FilterKind kind, int language);

// The open commands: 103, 107, 115, 116, 117, 118 and 120.
struct OpenCommand {
    int id;
    FilterKind filter;
    std::string_view pattern; // "*.BMP"
};
std::optional<OpenCommand> FindOpenCommand(int id);

// Steps 1-2 of the open procedure: the default folder, the platform's
// separator and the pattern, cut to the buffer's capacity.
std::string OpenStartName(std::string_view defaultFolder, std::string_view pattern);

// What the window does after a command.
struct CommandEffects {
    bool repaint = false;
    bool scrollRangesChanged = false; // state.scrollRanges holds new ranges for the bars
};

// Steps 1-3 of the open procedure of command id: the file-name buffer becomes
// the starting name and the open dialog is shown; the chosen path, put into
// the buffer, or nullopt when the dialog was cancelled or id is no open
// command.
std::optional<std::string> PickFileToOpen(AppState& state, const Messenger& messenger, int id,
                                          std::string_view defaultFolder);

// The open procedure of command id: the file-name buffer becomes the starting
// name, the open dialog is shown, a confirmed choice goes to the command's
// reader; the scroll ranges are updated whether or not a file was chosen
// (command 103 sets them itself when it loads). An id that is not an open
// command does nothing.
CommandEffects RunOpenCommand(AppState& state, const Messenger& messenger, int id, std::string_view defaultFolder);

// Step 4 and 5 of the open procedure for a name already in the buffer, as
// when the dialog has been confirmed. A reader that finds no file tells the
// user interface (FileNotFound) with the name it looked for. What a reader
// gives is one journalled change; an opened project is the work as saved.
CommandEffects OpenChosenFile(AppState& state, const Messenger& messenger, int id);
// The same with path put into the buffer first.
CommandEffects OpenNamedFile(AppState& state, const Messenger& messenger, int id, const std::string& path);

// What every reader but the picture's leaves: the bars' ranges for the
// outline, the view and the client area, into state.scrollRanges.
void RefreshScrollRanges(AppState& state);

// The open command for a file named on the command line, by its extension
// without regard to case (.BMP and .DIB, .TVL, .DAT as a plain coordinate
// file, .WNG, .DXF, .KOO); nullopt for any other.
std::optional<int> OpenCommandForFile(std::string_view path);
// Opens that file as its command would once its dialog is confirmed. A name
// without a known extension does nothing.
CommandEffects OpenGivenFile(AppState& state, const Messenger& messenger, const std::string& path);

// The export procedure of command 108 (.DAT) or 121 (.WNG): the buffer's last
// three characters become the extension, the save dialog is shown, and a
// confirmed choice is written. Without a project, the unsaved-changes state
// is cleared once the file was written completely; with one it is the
// project that is unsaved, and it stays. Returns whether a file was written.
bool RunExportCommand(AppState& state, const Messenger& messenger, int id);
// Its writing step for a chosen path, put into the buffer first: the .DAT
// (CmdExportDat) or .WNG (CmdExportWng) is written, and the unsaved-changes
// state follows as above. Returns whether it was written.
bool ExportNamedFile(AppState& state, const Messenger& messenger, int id, const std::string& path);

// The project file (.TVL) written at path, put into the buffer first (its
// extension is forced there), an empty outline too, as the window's Save
// project writes it; the unsaved-changes state is left alone.
void SaveNamedProject(AppState& state, const Messenger& messenger, const std::string& path);

// Reset (102): the Drawing emptied, as one journalled change (Undo brings
// the outline back), and nothing left unsaved.
void ResetCoordinates(AppState& state, const Messenger& messenger);

// Undo (40005): the snapshot before the latest is reloaded and its name put
// into the file-name buffer, so the next export offers it with the new
// extension. When no snapshot was read the buffer keeps its text.
void RunUndoCommand(AppState& state, const Messenger& messenger);

} // namespace tv
