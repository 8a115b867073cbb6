// The trace command: a dialog beside the window, the curve found on the worker thread, the points previewed in
// place of the outline; the window refuses its other commands while it is open.
#include "desktop/MainWindow.h"

#include "desktop/StatusBar.h"
#include "desktop/picture/TraceDialog.h"
#include "desktop/picture/TraceWorker.h"
#include "session/CommandIds.h"
#include "session/TraceCommands.h"
#include "session/TracePreview.h"
#include "session/ViewCommands.h"
#include "text/PictureTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace tv {

namespace {

QString TraceTextOf(int language, TraceText text)
{
    return QString::fromStdString(TraceTextFor(language, text));
}

} // namespace

TraceWorker& MainWindow::Tracer()
{
    return *m_tracer;
}

TraceDialog* MainWindow::OpenTraceDialog() const
{
    return m_traceDialog;
}

bool MainWindow::RefusedDuringTrace()
{
    if (RefusedWhileStraightening())
        return true; // the same commands wait for a page being straightened
    if (!m_trace)
        return false;
    ShowNote(TraceTextOf(m_state.interfaceLanguage, TraceText::Busy));
    if (m_traceDialog) {
        m_traceDialog->raise();
        m_traceDialog->activateWindow();
    }
    return true;
}

void MainWindow::LockForTrace(bool locked)
{
    // What stays: the view (zoom, grid, the bars), to look at the preview.
    const auto follow = [locked](const std::map<int, QAction*>& actions) {
        for (const auto& [id, action] : actions)
            if (const std::optional<CommandInfo> info = FindCommand(id); info && !RunsDuringTrace(*info))
                action->setEnabled(!locked);
    };
    follow(m_menuActions);
    follow(m_toolActions);
    for (QAction* recent : m_recentActions)
        recent->setEnabled(!locked);
}

void MainWindow::RunTraceDialog()
{
    if (RefusedDuringTrace())
        return; // one trace at a time: the open one is brought forward
    m_trace = BeginTracePreview(m_state, m_messenger);
    if (!m_trace)
        return;
    m_fitOnNextPreview = true;
    m_commitWhenFound = false;
    TraceDialog::Handlers handlers;
    handlers.changed = [this] { TraceChanged(); };
    handlers.accepted = [this] { TraceAccepted(); };
    handlers.rejected = [this] { TraceRejected(); };
    // Not modal: the window shows the preview and takes the click on the rib.
    m_traceDialog = new TraceDialog(this, m_state.interfaceLanguage, m_trace->threshold, std::move(handlers));
    m_traceDialog->setAttribute(Qt::WA_DeleteOnClose);
    LockForTrace(true);
    // Low over the window, so the picture behind it stays in view.
    m_traceDialog->adjustSize();
    m_traceDialog->move(
        mapToGlobal(QPoint((width() - m_traceDialog->width()) / 2, height() - m_traceDialog->height() - 60)));
    m_traceDialog->show();
}

void MainWindow::TraceChanged()
{
    if (!m_trace || !m_traceDialog)
        return; // a change queued before the dialog closed
    if (!ShowThresholdCut(m_state, *m_trace, m_traceDialog->Threshold()))
        m_traceDialog->ShowProblem(QString::fromStdString(
            TraceProblemText(m_state.interfaceLanguage, TraceProblem::TooMuchWork)));
    const TraceRequest request = m_traceDialog->Request();
    if (CurveNeeded(*m_trace, request.curve)) {
        SearchCurve(CurveKeyOf(*m_trace, request.curve));
        Repaint();
        return;
    }
    ShowLatestTrace();
}

void MainWindow::SearchCurve(const CurveKey& key)
{
    if (m_searchingFor && SameCurveKey(*m_searchingFor, key) && m_tracer->Searching())
        return; // already on its way
    m_searchingFor = key;
    m_traceDialog->ShowSearching(true, 0.0);
    const bool started = m_tracer->Find(
        m_trace->picture, key, [this](FoundCurve found) { CurveFound(std::move(found)); },
        [this](double done) {
            if (m_traceDialog)
                m_traceDialog->ShowSearching(true, done);
        });
    if (!started) {
        m_searchingFor.reset();
        m_traceDialog->ShowSearching(false);
        m_traceDialog->ShowProblem(QString::fromStdString(
            TraceProblemText(m_state.interfaceLanguage, TraceProblem::TooMuchWork)));
    }
}

void MainWindow::CurveFound(FoundCurve found)
{
    m_searchingFor.reset();
    // The worker delivers only the latest search, never after a cancel; a
    // result for a state that has moved on is dropped all the same.
    if (!m_trace || !m_traceDialog || !TracePreviewUntouched(m_state, *m_trace))
        return;
    const bool newCurve = !m_trace->found || !SameCurveKey(m_trace->found->key, found.key);
    m_trace->found = std::move(found);
    if (newCurve)
        m_fitOnNextPreview = true;
    const TraceRequest request = m_traceDialog->Request();
    if (CurveNeeded(*m_trace, request.curve)) {
        SearchCurve(CurveKeyOf(*m_trace, request.curve)); // asked for another meanwhile
        return;
    }
    m_traceDialog->ShowSearching(false);
    if (m_commitWhenFound) {
        TraceAccepted();
        return;
    }
    ShowLatestTrace();
}

ViewArea MainWindow::AreaBesideTraceDialog() const
{
    // The canvas between the toolbar and the dialog (or the status bar).
    const int top = m_toolbar && m_toolbar->isVisible() ? m_toolbar->height() : 0;
    int bottom = m_state.client.height - (m_status && m_status->isVisible() ? m_status->height() : 0);
    if (m_traceDialog && m_traceDialog->isVisible()) {
        const int dialogTop = m_canvas->mapFromGlobal(m_traceDialog->frameGeometry().topLeft()).y();
        if (dialogTop - top > m_state.client.height / 3)
            bottom = std::min(bottom, dialogTop);
    }
    return {0, top, m_state.client.width, std::max(bottom - top, 1)};
}

void MainWindow::ShowLatestTrace()
{
    const std::optional<ShownTrace> shown = ShowTracePreview(m_state, *m_trace, m_traceDialog->Request());
    if (!shown)
        return;
    const int language = m_state.interfaceLanguage;
    QString line;
    if (shown->status == TraceStatus::SeveralProfiles)
        line = TraceTextOf(language, TraceText::PickRib);
    else if (shown->problem)
        line = QString::fromStdString(TraceProblemText(language, *shown->problem, shown->problemCount));
    m_traceDialog->ShowProblem(line);
    if (shown->status == TraceStatus::Ok && std::exchange(m_fitOnNextPreview, false)) {
        FitDrawingInView(m_state, AreaBesideTraceDialog());
        MarkZoomChoice(true);
    }
    Repaint();
}

void MainWindow::TraceAccepted()
{
    if (!m_trace || !m_traceDialog)
        return;
    const TraceRequest request = m_traceDialog->Request();
    if (CurveNeeded(*m_trace, request.curve)) {
        // The curve asked for is still being found: OK waits for it.
        m_commitWhenFound = true;
        m_traceDialog->OkButton()->setEnabled(false);
        SearchCurve(CurveKeyOf(*m_trace, request.curve));
        return;
    }
    const bool applied = CommitTracePreview(m_state, m_messenger, *m_trace, request);
    const int count = m_state.doc.drawing.count;
    EndTrace(true);
    if (applied) {
        FitDrawingInView(m_state, AreaBesideTraceDialog());
        MarkZoomChoice(true);
        ShowNote(QString::fromStdString(TracedPointsNote(m_state.interfaceLanguage, count)));
    }
    ApplyScrollRanges();
    Repaint();
    ShowState();
}

void MainWindow::TraceRejected()
{
    if (!m_trace)
        return;
    m_tracer->Cancel();
    // The preview may have fitted the zoom: the marks follow it back.
    const bool fitted = m_state.choices.zoomChoice != m_trace->choicesBefore.zoomChoice;
    AbortTracePreview(m_state, *m_trace);
    EndTrace(false);
    MarkZoomChoice(fitted);
    ApplyScrollRanges();
    Repaint();
    ShowState();
}

void MainWindow::EndTrace(bool accepted)
{
    m_tracer->Cancel();
    m_trace.reset();
    m_searchingFor.reset();
    m_commitWhenFound = false;
    LockForTrace(false);
    if (TraceDialog* dialog = std::exchange(m_traceDialog, nullptr))
        dialog->Finish(accepted); // deleted on close
}

bool MainWindow::PickDuringTrace(QPoint at)
{
    if (!m_trace || !m_traceDialog)
        return false;
    // A click picks the rib once the page has shown several, or to pick again.
    const bool asked = m_trace->found && m_trace->found->curve.status == TraceStatus::SeveralProfiles;
    if (asked || m_traceDialog->HasPick())
        m_traceDialog->SetPick(PicturePointAt(m_state, {at.x(), at.y()}));
    else
        RefusedDuringTrace();
    return true;
}

} // namespace tv
