// The wing commands of the main window that ask something first: the rib's chord.
#include "desktop/MainWindow.h"

#include "session/WingCommands.h"
#include "text/WingTexts.h"

#include <QInputDialog>

namespace tv {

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
    m_ribChordMm = chord;
    RunExportRibCommand(m_state, m_messenger, chord);
}

} // namespace tv
