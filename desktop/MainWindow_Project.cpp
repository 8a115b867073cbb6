// The project side of the window: the title, the recent files in the File
// menu and the settings, files dropped on the window, the recovery offer at
// start, and Qt's own texts in the interface language.
#include "desktop/MainWindow.h"

#include "desktop/StatusBar.h"
#include "picture/PictureDecoder.h"
#include "session/CommandIds.h"
#include "session/PictureCommands.h"
#include "session/ProjectCommands.h"
#include "session/RecentFiles.h"
#include "session/Recovery.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QTranslator>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace tv {

namespace {

// The length is passed along, so the text is not cut at an embedded zero byte.
QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The first local file of a drop, or an empty string.
QString DroppedFile(const QMimeData* mime)
{
    // A missing payload and one without URLs both give the empty string, which the drag and drop
    // handlers take as nothing to open.
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

// Safe to call after any change: the recent files and Qt's texts are compared with what was last
// shown and left alone if equal.
void MainWindow::ShowState()
{
    setWindowTitle(FromUtf8(WindowTitle(m_state)));
    ShowRecentFiles();
    FollowLanguageInQt();
}

void MainWindow::ReadRecentFiles()
{
    m_state.recentFiles.clear();
    for (std::size_t i = 0; i < MaxRecentFiles; ++i) {
        // Empty slots and repeats are skipped, so stored a, "", a, b becomes the list a, b.
        const std::string path = ReadSettingText(m_store, RecentFileKey(i), "", 4096);
        if (!path.empty() && std::find(m_state.recentFiles.begin(), m_state.recentFiles.end(), path)
                                 == m_state.recentFiles.end())
            m_state.recentFiles.push_back(path);
    }
    // Marking the list as already shown keeps ShowRecentFiles from writing it back to the
    // settings; the emptied actions still make it build the menu.
    m_shownRecent = m_state.recentFiles;
    m_recentActions.clear();
    ShowRecentFiles();
}

void MainWindow::ShowRecentFiles()
{
    const std::vector<std::string>& list = m_state.recentFiles;
    // A list without actions has not reached the menu yet, even if it equals the shown one; an
    // empty list needs no actions.
    const bool built = !m_recentActions.empty() || list.empty();
    if (list == m_shownRecent && built)
        return;
    // Only slots that differ are written. Going from a, b to b writes b to slot 0 and an empty
    // text to slot 1, which clears it.
    for (std::size_t i = 0; i < MaxRecentFiles; ++i) {
        const std::string now = i < list.size() ? list[i] : std::string();
        const std::string before = i < m_shownRecent.size() ? m_shownRecent[i] : std::string();
        if (now != before)
            WriteSetting(m_store, RecentFileKey(i), now);
    }
    m_shownRecent = list;
    // Deleting an action also takes it out of the menu. Its id must leave m_menuActions as well,
    // or lookups there would find a dangling pointer.
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();
    for (int id = CmdRecentFile; id <= CmdRecentFileLast; ++id)
        m_menuActions.erase(id);
    if (!m_fileMenu || !m_recentAnchor || list.empty())
        return;
    auto* separator = new QAction(m_fileMenu);
    separator->setSeparator(true);
    // Everything goes in just before the anchor, so the separator comes first and the files follow
    // in list order.
    m_fileMenu->insertAction(m_recentAnchor, separator);
    m_recentActions.push_back(separator);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* action = new QAction(FromUtf8(RecentFileLabel(i, list[i])), m_fileMenu);
        // The id carries the list index; OpenRecentFile subtracts CmdRecentFile to get it back.
        const int id = CmdRecentFile + static_cast<int>(i);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_fileMenu->insertAction(m_recentAnchor, action);
        m_recentActions.push_back(action);
        m_menuActions[id] = action;
    }
}

// Expects an id from CmdRecentFile up; a lower one would wrap to a huge index in the unsigned
// cast.
void MainWindow::OpenRecentFile(int id)
{
    const RecentChoice choice = ChooseRecentFile(m_state, static_cast<std::size_t>(id - CmdRecentFile));
    if (choice.path)
        OpenGivenFile(*choice.path);
    else if (!choice.note.empty())
        ShowNote(FromUtf8(choice.note));
}

void MainWindow::OfferRecovery()
{
    if (!m_painted) {
        // The window comes up painted first; the question follows at once.
        m_offerAfterFirstPaint = true;
        return;
    }
    // Compared after the recovery: a changed generation means a new picture came with it, so the
    // view fits the picture, otherwise the outline.
    const std::uint64_t picture = m_state.imageGeneration;
    const auto openPicture = [this](AppState& state, const std::string& path) {
        return OpenPictureWithoutDialog(state, m_messenger, path, tv_decode_grey_picture);
    };
    // The tv:: is needed, as the plain name would find this member function.
    if (tv::OfferRecovery(m_state, m_messenger, FindRecoveryOffers(), openPicture)) {
        ApplyScrollRanges();
        if (m_state.imageGeneration != picture)
            FitPictureInView();
        else
            FitOutlineInView();
        Repaint();
    }
    ShowState();
}

// An empty note clears the part; without a status bar the note is dropped.
void MainWindow::ShowNote(const QString& note)
{
    if (!m_status)
        return;
    m_status->SetPartText(0, note);
    // The pointer's next move empties part 0; a note stays a few seconds.
    m_noteUntil = QDateTime::currentMSecsSinceEpoch() + 6000;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has finished: the picture's dialog is modal.
    const std::string path = file.toStdString();
    // The path is captured by value because the event's data is gone by the time this runs.
    QTimer::singleShot(0, this, [this, path] {
        OpenGivenFile(path);
        ShowState();
    });
}

void MainWindow::FollowLanguageInQt()
{
    const bool french = m_state.interfaceLanguage == 1;
    if (m_qtTextsLanguage == m_state.interfaceLanguage)
        return;
    // Recorded before loading, so a missing catalogue is not tried again on each ShowState, only
    // after the language changes.
    m_qtTextsLanguage = m_state.interfaceLanguage;
    if (m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts);
        delete m_qtTexts;
        m_qtTexts = nullptr;
    }
    if (!french)
        return;
    // Qt's own buttons and dialogs: Yes/No, the file and colour dialogs.
    auto* texts = new QTranslator(this);
    if (texts->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts);
        m_qtTexts = texts;
    } else {
        delete texts; // without the catalogue Qt's texts stay English
    }
}

} // namespace tv
