// The one dispatch of the main window's commands.
#include "desktop/MainWindow.h"

#include "desktop/StatusBar.h"
#include "session/CommandIds.h"
#include "session/EditCommands.h"

#include <QToolBar>

namespace tv {

// Takes a command id from its lookup to the code that carries it out. The command found first
// passes the checks for an open trace or a running straightening, then goes by its kind to one
// handler, and the title and recent files are brought up to date last. An unknown or refused id
// stops before that last step.
void MainWindow::RunCommand(int id)
{
    const std::optional<CommandInfo> command = FindCommand(id);
    if (!command)
        return; // not a command of the table: default processing, nothing changes
    // SupersedesStraightening cancels a running straightening as it answers, so it is asked only
    // of commands barred during a trace, and a true answer skips the refusal.
    if (!RunsDuringTrace(*command) && !SupersedesStraightening(id) && RefusedDuringTrace())
        return;
    RunCommandOnly(*command);
    ShowState();
}

void MainWindow::RunCommandOnly(const CommandInfo& command)
{
    const int id = command.id;
    switch (command.kind) {
    case CommandKind::File: RunFileCommand(id); return;
    case CommandKind::View: RunViewCommand(id); return;
    case CommandKind::Bars:
        if (id == CmdToggleToolbar)
            ToggleBar(id, ToolBar());
        else
            ToggleBar(id, Status());
        return;
    case CommandKind::Setting: ToggleTipsSetting(); return;
    case CommandKind::Recognition: RunRecognition(); return;
    case CommandKind::Edit:
        RunEditCommand(m_state, m_messenger, id);
        Repaint();
        return;
    case CommandKind::Dialog:
        switch (id) {
        case CmdCoordinatesList: RunCoordinatesListDialog(); return;
        case CmdDeformations: RunDeformationsDialog(); Repaint(); return;
        case CmdGraphicsParameters: RunGraphicsParametersDialog(); Repaint(); return;
        case CmdOtherParameters: RunOtherParametersDialog(); Repaint(); return;
        case CmdAbout: RunAboutBox(); return;
        case CmdTraceOutline: RunTraceDialog(); return;
        default: return;
        }
    }
}

} // namespace tv
