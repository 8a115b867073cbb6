// The wing commands of the main window that ask something first: the rib's chord, the number of ribs, the corners
// of a photographed page.
#include "desktop/MainWindow.h"

#include "desktop/picture/PageCornersDialog.h"
#include "session/StraightenCommands.h"
#include "session/ViewCommands.h"
#include "session/WingCommands.h"
#include "settings/SettingsStore.h"
#include "text/WingTexts.h"

#include <QInputDialog>

namespace tv {

// Puts a question to the user before a wing or page command goes on. Cancelling either number
// dialog ends that command with nothing run. The chord is kept in m_ribChordMm and offered again
// next time, while the rib count starts from 3 at each call. The page question runs no command
// itself: its answer goes back to the caller.
void MainWindow::ExportRib()
{
    const int language = m_messenger.language;
    bool ok = false;
    const double chord =
        QInputDialog::getDouble(this, QString::fromStdString(WingTextFor(language, WingText::RibCaption)),
                                QString::fromStdString(WingTextFor(language, WingText::RibChord)), m_ribChordMm,
                                MinRibChordMm, MaxRibChordMm, 2, &ok);
    if (!ok)
        return;
    // Stored only after OK, so a cancelled dialog leaves the earlier chord to be offered again.
    m_ribChordMm = chord;
    RunExportRibCommand(m_state, m_messenger, chord);
}

void MainWindow::WriteRibsBetween()
{
    const int language = m_messenger.language;
    bool ok = false;
    const int count = QInputDialog::getInt(this, QString::fromStdString(WingTextFor(language, WingText::RibsCaption)),
                                           QString::fromStdString(WingTextFor(language, WingText::RibsCount)), 3, 1,
                                           MaxRibsBetween, 1, &ok);
    if (ok)
        RunRibsBetweenCommand(m_messenger, OpenDialogStartFolder(), count);
}

// The fit comes first because it changes m_state, from which the scroll ranges are then refreshed
// and applied; the repaint comes last, to show the finished view.
void MainWindow::FitMatchedOutline()
{
    FitDrawingInView(m_state, AreaBesideTraceDialog(), FitZoom::BelowSmallest); // between the toolbar and the status bar
    MarkZoomChoice(true);
    RefreshScrollRanges(m_state);
    ApplyScrollRanges();
    Repaint();
}

std::optional<StraightenChoice> MainWindow::AskPageCorners(const DecodedPicture& decoded, bool askCorners)
{
    StraightenChoice choice;
    choice.mode = StraightenMode::Off;
    const std::optional<PageQuad> page = PageOfPhoto(decoded);
    if (!page && !askCorners)
        return choice; // no page: the photo as it is, as before
    PageCornersDialog dialog(this, m_messenger.language, decoded.grey, page);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting without corners leaves the mode at Off, which the caller can tell from a cancel,
    // as that returns nullopt.
    if (const std::optional<PageQuad> corners = dialog.Corners()) {
        choice.mode = StraightenMode::Corners;
        choice.corners = corners->corners;
        choice.paper = dialog.Paper();
    }
    return choice;
}

} // namespace tv
