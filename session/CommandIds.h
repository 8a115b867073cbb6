// Every command of the main window, by the one id that the menu, the
// accelerators and the toolbar send alike.
#pragma once

#include "core/ViewTransform.h" // the zoom and grid ids

#include <optional>
#include <span>
#include <string_view>

namespace tv {

// The zoom and grid items keep the ids of the view mapping (CmdZoomHalf ...
// CmdGrid100).
enum CommandId : int {
    CmdCoordinatesList = 101,
    CmdResetCoordinates = 102,
    CmdOpenImage = 103,
    CmdCloseImage = 104,
    CmdQuit = 106,
    CmdOpenProject = 107,
    CmdExportDat = 108,
    CmdRecognition = 114,
    CmdOpenDat = 115,
    CmdOpenWng = 116,
    CmdOpenKelmora = 117,
    CmdOpenDxf = 118,
    CmdAbout = 119,
    CmdOpenKoo = 120,
    CmdExportWng = 121,
    CmdCentreDrawing = 122,
    CmdDeformations = 123,
    CmdGraphicsParameters = 301,
    CmdUndo = 40005,
    CmdOtherParameters = 40007,
    CmdToggleToolbar = 40032,
    CmdToggleStatusBar = 40033,
    CmdToggleTips = 40034,
    // Any picture the image readers know, cut to black and white in a dialog;
    // an id of its own, outside the ids of the original program's resources.
    CmdOpenPicture = 40100,
    // The project file written by the user, beside the picture.
    CmdSaveProject = 40101,
    CmdSaveProjectAs = 40102,
    // Entry i of the recent files is CmdRecentFile + i (eight of them).
    CmdRecentFile = 40110,
    CmdRecentFileLast = 40117,
    // The picture traced at its full resolution into N points, in a dialog.
    CmdTraceOutline = 40103,
    // The outline at the stations of a .DAT; the rib as DXF or SVG in mm.
    CmdMatchStations = 40104,
    CmdExportRib = 40105,
    CmdRibsBetween = 40106,
    // A photographed page straightened at corners shown or clicked, then
    // opened as the picture command opens it.
    CmdStraightenPage = 40107,
};

// Which part of the program carries a command out; the desktop program
// routes each kind to one of its files.
enum class CommandKind {
    File,      // open, export, reset, close image, quit
    Edit,      // undo, centre
    View,      // zoom and grid choices
    Bars,      // the two toggles of the bars
    Dialog,    // a modal dialog of its own
    Recognition,
    Setting,   // the tips toggle
};

struct CommandInfo {
    int id;
    CommandKind kind;
    bool toolbar;              // has a toolbar button
    std::string_view shortcut; // the accelerator: Ctrl + this key ("O", "Shift+O"), or empty
};

// Whether a command may run while the trace dialog shows its preview in
// place of the outline: only those that change the view, not the work.
bool RunsDuringTrace(const CommandInfo& command);

// The whole table, in the order of the command list.
std::span<const CommandInfo> CommandTable();
// The row of id, or nullopt for an id the table does not know (such ids go to
// the platform's default handling and change nothing).
std::optional<CommandInfo> FindCommand(int id);

} // namespace tv
