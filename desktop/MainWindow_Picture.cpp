// The picture command: any picture the image readers know, cut to black and
// white in the threshold dialog while the canvas shows the cut behind it.
#include "desktop/MainWindow.h"

#include "desktop/picture/PictureThresholdDialog.h"
#include "desktop/picture/TraceDialog.h"
#include "desktop/picture/TraceWorker.h"
#include "picture/PictureDecoder.h"
#include "session/PictureCommands.h"
#include "session/StraightenCommands.h"
#include "session/TraceCommands.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

#include <new>
#include <optional>
#include <utility>

namespace tv {

namespace {

DecodedPicture Decode(const std::string& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DecodedPicture decoded = DecodePictureFile(path, tv_decode_grey_picture);
    QApplication::restoreOverrideCursor();
    return decoded;
}

} // namespace

void MainWindow::ShowPictureState()
{
    ApplyScrollRanges();
    Repaint();
}

void MainWindow::RunOpenPicture()
{
    const FileDialogRequest request = PictureOpenRequest(ReadSettingText(m_store, SettingRepInstall));
    if (const std::optional<std::string> chosen = m_ui.PickOpenFile(request))
        OpenPicture(*chosen);
}

void MainWindow::PutBackStateBeforePicture(StateBeforePicture before)
{
    // The preview may have fitted the zoom: the marks follow it back.
    const bool fitted = before.choices.zoomChoice != m_state.choices.zoomChoice;
    RestoreStateBeforePicture(m_state, std::move(before));
    if (fitted)
        MarkZoomChoice(true);
}

void MainWindow::OpenPicture(const std::string& path)
{
    std::optional<StateBeforePicture> before;
    // Memory may run short anywhere on the way (a copy of the state, a
    // preview's bitmap): the command then says so and puts everything back,
    // never ends the program with the unsaved outline.
    try {
        DecodedPicture decoded = Decode(path);
        if (!CheckDecodedPicture(m_messenger, path, decoded))
            return;
        if (!AskPageCorners(decoded)) // a photographed page, mapped square as the user leaves its corners
            return;
        std::optional<PreparedPicture> prepared = PreparePictureFor(m_messenger, path, std::move(decoded.grey));
        if (!prepared)
            return;

        before = SaveStateBeforePicture(m_state);
        const auto preview = [&](const PictureChoices& choices) {
            if (std::optional<ImageDib> bitmap = PreviewCut(*prepared, choices)) {
                PreviewPictureBitmap(m_state, std::move(*bitmap));
                FitPictureInView();
                ShowPictureState();
            }
        };
        PictureThresholdDialog dialog(this, m_state.interfaceLanguage, prepared->autoThreshold, preview);
        PictureChoices shown;
        shown.threshold = prepared->autoThreshold;
        preview(shown);
        // Low over the window, so the picture behind it stays in view.
        dialog.adjustSize();
        const QPoint corner = mapToGlobal(QPoint((width() - dialog.width()) / 2, height() - dialog.height() - 60));
        dialog.move(corner);
        std::optional<ImageDib> accepted;
        if (dialog.exec() == QDialog::Accepted)
            accepted = CutPictureFor(m_messenger, path, *prepared, dialog.Choices());
        if (accepted) {
            m_state.fileName = path;
            OpenPreparedPicture(m_state, m_messenger, m_state.fileName, std::move(*accepted), std::move(*prepared),
                                dialog.Choices());
            FitPictureInView(); // a project file beside it may have moved the view
        } else {
            PutBackStateBeforePicture(std::move(*before));
        }
    } catch (const std::bad_alloc&) {
        if (before)
            PutBackStateBeforePicture(std::move(*before));
        ShowPictureMemoryProblem(m_messenger, path);
    }
    ShowPictureState();
}

void MainWindow::RunTraceDialog()
{
    std::shared_ptr<const TracePicture> picture;
    try {
        picture = PictureToTrace(m_state);
    } catch (const std::bad_alloc&) {
        ShowTraceProblem(m_messenger, TraceProblem::TooMuchWork);
        return;
    }
    if (!picture) {
        ShowTraceProblem(m_messenger, TraceProblem::NoPicture);
        return;
    }
    const int language = m_state.interfaceLanguage;
    const Drawing before = m_state.doc.drawing;
    TracedOutline shown;
    TraceRequest shownFor;
    bool traced = false;
    TraceDialog* dialogSeen = nullptr;
    const auto trace = [&](const TraceRequest& request, QWidget* over) {
        m_tracing = true;
        shown = TraceWithProgress(over, language, picture, request);
        m_tracing = false;
        shownFor = request;
        traced = true;
    };
    // The points are shown in place of the outline while the dialog is open;
    // nothing is journalled until OK.
    const auto preview = [&](const TraceRequest& request) {
        trace(request, dialogSeen);
        const bool ok = shown.status == TraceStatus::Ok;
        m_state.doc.drawing = ok ? DrawingOfTrace(shown, m_state.doc.imageOffset) : before;
        if (dialogSeen) {
            std::optional<TraceProblem> problem;
            if (shown.status == TraceStatus::NoInk)
                problem = TraceProblem::NoInk;
            else if (shown.status == TraceStatus::NotClosed)
                problem = TraceProblem::NotClosed;
            else if (shown.status == TraceStatus::TooMuchWork)
                problem = TraceProblem::TooMuchWork;
            dialogSeen->ShowProblem(problem ? QString::fromStdString(TraceProblemText(language, *problem)) : QString());
        }
        Repaint();
    };
    TraceDialog dialog(this, language, preview);
    dialogSeen = &dialog;
    // Low over the window, so the picture behind it stays in view.
    dialog.adjustSize();
    dialog.move(mapToGlobal(QPoint((width() - dialog.width()) / 2, height() - dialog.height() - 60)));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_state.doc.drawing = before;
    if (accepted) {
        const TraceRequest request = dialog.Request();
        // The points shown are applied as they are; a preview cancelled or
        // left behind by a change is traced again.
        if (!traced || shown.status == TraceStatus::Cancelled || request.pointCount != shownFor.pointCount ||
            request.spacing != shownFor.spacing)
            trace(request, this);
        ApplyTrace(m_state, m_messenger, shown);
    }
    ApplyScrollRanges();
    Repaint();
}

} // namespace tv
