// The file commands of the main window: open, export, save the project,
// reset, close the picture, quit, and a file named on the command line.
#include "desktop/MainWindow.h"

#include "session/CommandIds.h"
#include "session/ImageCommands.h"
#include "session/PictureCommands.h"
#include "session/ProjectCommands.h"
#include "session/WingCommands.h"
#include "settings/SettingsStore.h"

#include <QTimer>

namespace tv {

void MainWindow::ApplyEffects(const CommandEffects& effects)
{
    if (effects.scrollRangesChanged)
        ApplyScrollRanges();
    if (effects.repaint)
        Repaint();
}

void MainWindow::RunFileCommand(int id)
{
    switch (id) {
    case CmdExportDat:
    case CmdExportWng: RunExportCommand(m_state, m_messenger, id); return; // no repaint
    case CmdResetCoordinates:
        ResetCoordinates(m_state);
        Repaint();
        return;
    case CmdSaveProject: SaveProject(m_state, m_messenger); return;
    case CmdSaveProjectAs: SaveProjectAs(m_state, m_messenger); return;
    case CmdCloseImage:
        if (CloseImageCommand(m_state, m_messenger))
            Repaint();
        return;
    case CmdOpenPicture: RunOpenPicture(); return;
    case CmdMatchStations:
        if (RunMatchStationsCommand(m_state, m_messenger, ReadSettingText(m_store, SettingRepInstall)))
            ApplyEffects({true, true});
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
    if (!FindOpenCommand(id))
        return;
    const std::string folder = ReadSettingText(m_store, SettingRepInstall);
    const std::uint64_t picture = m_state.imageGeneration;
    const CommandEffects effects = RunOpenCommand(m_state, m_messenger, id, folder);
    if (m_state.imageGeneration != picture)
        FitPictureInView();
    ApplyEffects(effects);
}

void MainWindow::OpenGivenFile(const std::string& path)
{
    if (!m_painted) {
        m_fileAfterFirstPaint = path;
        return;
    }
    if (IsPictureFileName(path)) {
        OpenPicture(path);
    } else {
        const std::uint64_t picture = m_state.imageGeneration;
        const CommandEffects effects = tv::OpenGivenFile(m_state, m_messenger, path);
        if (m_state.imageGeneration != picture)
            FitPictureInView();
        ApplyEffects(effects);
    }
    ShowState();
}

} // namespace tv
