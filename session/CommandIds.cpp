// The command table of the main window.
#include "session/CommandIds.h"

#include <algorithm>
#include <array>

namespace tv {

namespace {

// Holds one fixed row for each command and answers questions from those rows. A caller either
// walks the whole table through CommandTable or passes an id to FindCommand, and can hand the row
// it gets to RunsDuringTrace. The array is built at compile time and nothing writes to it, so
// there is no state to set up and no order of calls. Lookup compares exact ids, not ranges, so
// each of the eight recent file entries needs its own row, CmdRecentFile to CmdRecentFile + 6 and
// then CmdRecentFileLast; a longer list needs more rows here.
constexpr std::array Commands{
    CommandInfo{CmdOpenImage, CommandKind::File, true, "O"},
    CommandInfo{CmdOpenPicture, CommandKind::File, false, "Shift+O"},
    CommandInfo{CmdCloseImage, CommandKind::File, true, ""},
    CommandInfo{CmdOpenProject, CommandKind::File, false, ""},
    CommandInfo{CmdSaveProject, CommandKind::File, false, "S"},
    CommandInfo{CmdSaveProjectAs, CommandKind::File, false, ""},
    CommandInfo{CmdOpenDat, CommandKind::File, false, ""},
    CommandInfo{CmdExportDat, CommandKind::File, true, ""},
    CommandInfo{CmdResetCoordinates, CommandKind::File, true, ""},
    CommandInfo{CmdQuit, CommandKind::File, true, ""},
    CommandInfo{CmdUndo, CommandKind::Edit, true, "Z"},
    CommandInfo{CmdZoomSixteenth, CommandKind::View, true, ""},
    CommandInfo{CmdZoomEighth, CommandKind::View, true, ""},
    CommandInfo{CmdZoomQuarter, CommandKind::View, true, ""},
    CommandInfo{CmdZoomHalf, CommandKind::View, true, ""},
    CommandInfo{CmdZoomOne, CommandKind::View, true, ""},
    CommandInfo{CmdZoomTwo, CommandKind::View, true, ""},
    CommandInfo{CmdZoomFour, CommandKind::View, true, ""},
    CommandInfo{CmdGridNone, CommandKind::View, true, ""},
    CommandInfo{CmdGrid20, CommandKind::View, true, ""},
    CommandInfo{CmdGrid50, CommandKind::View, true, ""},
    CommandInfo{CmdGrid100, CommandKind::View, true, ""},
    CommandInfo{CmdCentreDrawing, CommandKind::Edit, true, ""},
    CommandInfo{CmdOpenWng, CommandKind::File, true, ""},
    CommandInfo{CmdExportWng, CommandKind::File, false, ""},
    CommandInfo{CmdOpenKelmora, CommandKind::File, true, ""},
    CommandInfo{CmdOpenKoo, CommandKind::File, false, ""},
    CommandInfo{CmdOpenDxf, CommandKind::File, true, ""},
    CommandInfo{CmdCoordinatesList, CommandKind::Dialog, true, "L"},
    CommandInfo{CmdDeformations, CommandKind::Dialog, true, "D"},
    CommandInfo{CmdRecognition, CommandKind::Recognition, true, ""},
    CommandInfo{CmdTraceOutline, CommandKind::Dialog, true, "T"},
    CommandInfo{CmdMatchStations, CommandKind::File, false, ""},
    CommandInfo{CmdExportRib, CommandKind::File, false, ""},
    CommandInfo{CmdRibsBetween, CommandKind::File, false, ""},
    CommandInfo{CmdStraightenPage, CommandKind::File, false, ""},
    CommandInfo{CmdToggleToolbar, CommandKind::Bars, false, ""},
    CommandInfo{CmdToggleStatusBar, CommandKind::Bars, false, ""},
    CommandInfo{CmdToggleTips, CommandKind::Setting, false, ""},
    CommandInfo{CmdGraphicsParameters, CommandKind::Dialog, false, ""},
    CommandInfo{CmdOtherParameters, CommandKind::Dialog, false, ""},
    CommandInfo{CmdAbout, CommandKind::Dialog, false, ""},
    CommandInfo{CmdRecentFile, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 1, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 2, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 3, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 4, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 5, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFile + 6, CommandKind::File, false, ""},
    CommandInfo{CmdRecentFileLast, CommandKind::File, false, ""},
};

} // namespace

// Decides by the kind alone, so giving a row another kind also changes whether it may run during a
// trace. Undo and centre are Edit rows and the tips toggle is a Setting, so all three are refused.
bool RunsDuringTrace(const CommandInfo& command)
{
    return command.kind == CommandKind::View || command.kind == CommandKind::Bars;
}

std::span<const CommandInfo> CommandTable()
{
    // The span refers to the static array without copying it, so it stays valid for the whole run.
    return Commands;
}

// Returns a copy of the row, whose shortcut still views a string literal, so the caller may keep
// it.
std::optional<CommandInfo> FindCommand(int id)
{
    // Scans from the top and stops at the first match: should two rows share an id, the later one
    // would never be found.
    const auto* it = std::find_if(Commands.begin(), Commands.end(), [id](const CommandInfo& c) { return c.id == id; });
    if (it == Commands.end())
        return std::nullopt;
    return *it;
}

} // namespace tv
