// The file commands of the main window: open, export, save the project,
// reset, close the picture, quit, and a file named on the command line.
#include "desktop/MainWindow.h"

#include "files/DefaultFolder.h"
#include "picture/PictureDecoder.h"
#include "session/ClosingQuestion.h"
#include "session/CommandIds.h"
#include "session/ImageCommands.h"
#include "session/PictureCommands.h"
#include "session/ProjectCommands.h"
#include "session/WingCommands.h"
#include "settings/SettingsStore.h"

#include <QTimer>

namespace tv {

// Carries out the file commands and opens a path handed to the window. The reset and the openings
// here first ask AskBeforeDiscarding; the session functions then change m_state, and the openings
// hand back CommandEffects, which ApplyEffects turns into scroll ranges and a repaint. Comparing
// m_state.imageGeneration before and after tells whether a picture was opened: if so it is fitted
// in view before the effects are applied, otherwise a project's outline is fitted after them.
void MainWindow::ApplyEffects(const CommandEffects& effects)
{
    if (effects.scrollRangesChanged)
        ApplyScrollRanges();
    if (effects.repaint)
        Repaint();
}

// Commands that are complete in the switch return from it; recent files and the open commands are
// handled below it. RunCommand calls ShowState afterwards, so no branch here does.
void MainWindow::RunFileCommand(int id)
{
    switch (id) {
    case CmdExportDat:
    case CmdExportWng: RunExportCommand(m_state, m_messenger, id); return; // no repaint
    case CmdResetCoordinates:
        if (!AskBeforeDiscarding(m_state, m_messenger))
            return;
        ResetCoordinates(m_state, m_messenger);
        Repaint();
        return;
    case CmdSaveProject: SaveProject(m_state, m_messenger); return;
    case CmdSaveProjectAs: SaveProjectAs(m_state, m_messenger); return;
    case CmdCloseImage:
        if (CloseImageCommand(m_state, m_messenger))
            Repaint();
        return;
    case CmdOpenPicture: RunOpenPicture(); return;
    case CmdStraightenPage: RunOpenPicture(true); return;
    case CmdMatchStations:
        if (RunMatchStationsCommand(m_state, m_messenger, OpenDialogStartFolder())) {
            ApplyEffects({true, true});
            FitMatchedOutline(); // the matched outline no longer lies over the picture
        }
        return;
    case CmdExportRib: ExportRib(); return;
    case CmdRibsBetween: WriteRibsBetween(); return;
    case CmdQuit:
        // Posted, so that the close question comes after the menu has gone.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    default: break;
    }
    if (id >= CmdRecentFile && id <= CmdRecentFileLast) {
        OpenRecentFile(id);
        return;
    }
    // The lookup comes first, so an id that is no open command never raises the question about
    // unsaved work.
    if (!FindOpenCommand(id) || !AskBeforeDiscarding(m_state, m_messenger))
        return;
    const std::uint64_t picture = m_state.imageGeneration;
    CommandEffects effects;
    if (id == CmdOpenProject) {
        if (const std::optional<std::string> chosen = PickFileToOpen(m_state, m_messenger, id, OpenDialogStartFolder())) {
            effects = OpenProjectWithPicture(m_state, m_messenger, *chosen, tv_decode_grey_picture);
        } else {
            // With no file chosen, the scroll ranges are still refreshed and passed on to the
            // bars.
            RefreshScrollRanges(m_state);
            effects.scrollRangesChanged = true;
        }
    } else {
        effects = RunOpenCommand(m_state, m_messenger, id, OpenDialogStartFolder());
    }
    const bool pictureOpened = m_state.imageGeneration != picture;
    if (pictureOpened)
        FitPictureInView();
    ApplyEffects(effects);
    if (!pictureOpened && id == CmdOpenProject && effects.repaint)
        FitOutlineInView();
}

// m_recentWhenFolderChosen holds the newest recent file as it was when the folder changed. If that
// was a.dat and a.dat still heads the list, chosenLater is true; once b.dat heads it, false.
std::string MainWindow::OpenDialogStartFolder() const
{
    // A default folder chosen in this run counts until the next file is opened.
    const bool chosenLater = m_recentWhenFolderChosen
                             && (m_state.recentFiles.empty() ? std::string() : m_state.recentFiles.front())
                                    == *m_recentWhenFolderChosen;
    return OpenDialogFolder(m_state.recentFiles, DefaultFolderFrom(m_store.Value(SettingRepInstall.key)), chosenLater);
}

void MainWindow::OpenGivenFile(const std::string& path)
{
    if (!m_painted) {
        // Only one path is kept: another call before the first paint replaces it.
        m_fileAfterFirstPaint = path;
        return;
    }
    if (RefusedDuringTrace())
        return; // a file dropped while the trace shows its preview
    if (!AskBeforeDiscarding(m_state, m_messenger)) {
        // A path can arrive here without going through RunCommand, so ShowState is called on this
        // exit and at the end.
        ShowState();
        return;
    }
    if (IsPictureFileName(path)) {
        OpenPicture(path);
    } else {
        const std::uint64_t picture = m_state.imageGeneration;
        const bool project = OpenCommandForFile(path) == CmdOpenProject;
        // The tv:: prefix is needed: inside the class the plain name finds this one-argument
        // member, which hides the free function.
        const CommandEffects effects = project
                                           ? OpenProjectWithPicture(m_state, m_messenger, path, tv_decode_grey_picture)
                                           : tv::OpenGivenFile(m_state, m_messenger, path);
        const bool pictureOpened = m_state.imageGeneration != picture;
        if (pictureOpened)
            FitPictureInView();
        ApplyEffects(effects);
        if (!pictureOpened && project)
            FitOutlineInView();
    }
    ShowState();
}

} // namespace tv
