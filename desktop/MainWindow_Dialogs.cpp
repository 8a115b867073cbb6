// The modal dialogs the main window opens, one function per dialog. Each runs
// its dialog owned by this window and returns when it has closed; the caller
// repaints afterwards where the command table says so (deformations,
// graphics and other parameters; the point coordinates dialog after a
// Ctrl+click). The state, the settings, the messenger and Repaint() (for the
// live preview) are reached through the public accessors. Until a dialog
// exists its command does nothing.
#include "desktop/MainWindow.h"

namespace tv {

// Command 101, the coordinates list.
void MainWindow::RunCoordinatesListDialog() {}

// Command 123, the deformations.
void MainWindow::RunDeformationsDialog() {}

// Ctrl+click on a point: State().editedPointIndex and State().pointDialogPlace are set.
void MainWindow::RunPointCoordinatesDialog() {}

// Command 301, the graphics parameters.
void MainWindow::RunGraphicsParametersDialog() {}

// Command 40007, the other parameters (they may change State().interfaceLanguage and State().hoverSound).
void MainWindow::RunOtherParametersDialog() {}

// Command 119, the About box.
void MainWindow::RunAboutBox() {}

// The tip of the day, at the first activation when the start-up tips flag is set.
void MainWindow::RunStartupTip() {}

} // namespace tv
