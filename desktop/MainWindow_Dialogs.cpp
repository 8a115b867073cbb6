// The modal dialogs the main window opens, one function per dialog. Each runs
// its dialog owned by this window, with the pieces of the run's state it
// edits, and returns when it has closed; the caller repaints afterwards where
// the command table says so (deformations, graphics and other parameters;
// the point coordinates dialog after a Ctrl+click).
#include "desktop/MainWindow.h"

#include "desktop/dialogs/CoordinatesListDialog.h"
#include "desktop/dialogs/DeformationsDialog.h"
#include "desktop/dialogs/GraphicsParametersDialog.h"
#include "desktop/dialogs/OtherParametersDialog.h"
#include "desktop/dialogs/PointCoordinatesDialog.h"
#include "desktop/dialogs/TipAndAboutDialogs.h"
#include "settings/SettingsStore.h"

namespace tv {
namespace {

DialogOwner OwnerOf(MainWindow& window)
{
    return {&window, window.Client(), [&window] { window.Repaint(); }};
}

} // namespace

// Command 101, the coordinates list.
void MainWindow::RunCoordinatesListDialog()
{
    const Drawing before = m_state.doc.drawing;
    tv::RunCoordinatesListDialog(OwnerOf(*this), m_state.doc, m_messenger, m_state.highlightedPoint, m_state.doc.view);
    // Its Insert and Delete are journalled as they are made; the work is unsaved once it changed.
    if (!SameOutline(before, m_state.doc.drawing))
        m_state.unsavedChanges = true;
}

// Command 123, the deformations.
void MainWindow::RunDeformationsDialog()
{
    tv::RunDeformationsDialog(OwnerOf(*this), m_state.doc, m_messenger, m_state.unsavedChanges);
}

// Ctrl+click on a point: State().editedPointIndex and State().pointDialogPlace are set.
void MainWindow::RunPointCoordinatesDialog()
{
    const PointDialogRequest request{m_state.editedPointIndex,
                                     {m_state.pointDialogPlace.x, m_state.pointDialogPlace.y}};
    if (request.editedPointIndex < 0 || request.editedPointIndex >= m_state.doc.drawing.count)
        return;
    tv::RunPointCoordinatesDialog(OwnerOf(*this), m_state.doc, m_messenger, m_state.highlightedPoint,
                                  m_state.doc.view, request);
}

// Command 301, the graphics parameters. Painting reads the marks from the
// settings at every repaint, which the dialog writes as they change.
void MainWindow::RunGraphicsParametersDialog()
{
    FrameSettings marks;
    tv::RunGraphicsParametersDialog(OwnerOf(*this), m_store, m_ui, m_state.interfaceLanguage, marks,
                                    m_state.customColours);
}

// Command 40007, the other parameters (they may change the interface language and the hover sound).
void MainWindow::RunOtherParametersDialog()
{
    const int language = m_state.interfaceLanguage;
    const std::optional<std::string> folder = m_store.Value(SettingRepInstall.key);
    tv::RunOtherParametersDialog(OwnerOf(*this), m_store, m_ui, m_state.interfaceLanguage, m_state.hoverSound);
    if (m_store.Value(SettingRepInstall.key) != folder)
        m_recentWhenFolderChosen = m_state.recentFiles.empty() ? std::string() : m_state.recentFiles.front();
    if (m_state.interfaceLanguage != language)
        FollowLanguageChange();
}

// Command 119, the About box.
void MainWindow::RunAboutBox()
{
    RunAboutDialog(OwnerOf(*this));
}

// The tip of the day, at the first activation when the start-up tips flag is set.
void MainWindow::RunStartupTip()
{
    RunTipOfTheDayDialog(OwnerOf(*this), m_store, m_state.interfaceLanguage);
}

} // namespace tv
