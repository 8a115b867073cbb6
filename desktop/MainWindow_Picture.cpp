// The picture command: any picture the image readers know, cut to black and
// white in the threshold dialog while the canvas shows the cut behind it.
#include "desktop/MainWindow.h"

#include "desktop/picture/BackgroundWork.h"
#include "desktop/picture/PictureThresholdDialog.h"
#include "picture/PictureDecoder.h"
#include "session/ClosingQuestion.h"
#include "session/PictureCommands.h"
#include "session/StraightenCommands.h"
#include "session/TraceCommands.h"
#include "settings/SettingsStore.h"
#include "text/Messages.h"
#include "text/UserInterface.h"
#include "text/WingTexts.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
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

void MainWindow::RunOpenPicture(bool askCorners)
{
    if (!AskBeforeDiscarding(m_state, m_messenger))
        return;
    FileDialogRequest request = PictureOpenRequest(OpenDialogStartFolder(), m_state.interfaceLanguage);
    // Straightening the picture on show is the likeliest wish: it is offered first.
    if (askCorners && !m_state.picturePath.empty() && IsPictureFileName(m_state.picturePath))
        request.startName = m_state.picturePath;
    if (const std::optional<std::string> chosen = m_ui.PickOpenFile(request))
        OpenPicture(*chosen, askCorners);
}

void MainWindow::PutBackStateBeforePicture(StateBeforePicture before)
{
    // The preview may have fitted the zoom: the marks follow it back.
    const bool fitted = before.choices.zoomChoice != m_state.choices.zoomChoice;
    RestoreStateBeforePicture(m_state, std::move(before));
    if (fitted)
        MarkZoomChoice(true);
}

void MainWindow::OpenPicture(const std::string& path, bool askCorners)
{
    CancelStraightening(); // the latest picture asked for wins
    try {
        DecodedPicture decoded = Decode(path);
        if (!CheckDecodedPicture(m_messenger, path, decoded))
            return;
        // A photographed page, mapped square as the user leaves its corners.
        const std::optional<StraightenChoice> corners = AskPageCorners(decoded, askCorners);
        if (!corners)
            return; // Cancel leaves everything as it was, as the threshold dialog's does
        if (corners->mode == StraightenMode::Corners) {
            StartStraightening(path, std::move(decoded), *corners);
            return;
        }
        CutAndOpenPicture(path, std::move(decoded.grey));
    } catch (const std::bad_alloc&) {
        ShowPictureMemoryProblem(m_messenger, path);
    }
}

void MainWindow::CutAndOpenPicture(const std::string& path, GreyImage grey)
{
    std::optional<StateBeforePicture> before;
    // Memory may run short anywhere on the way (a copy of the state, a
    // preview's bitmap): the command then says so and puts everything back,
    // never ends the program with the unsaved outline.
    try {
        std::optional<PreparedPicture> prepared = PreparePictureFor(m_messenger, path, std::move(grey));
        if (!prepared)
            return;

        before = SaveStateBeforePicture(m_state);
        const auto preview = [&](const PictureChoices& choices) {
            if (std::optional<PreviewLayers> layers = PreviewCut(*prepared, choices)) {
                m_inkBeneath = std::move(layers->ink);
                PreviewPictureBitmap(m_state, std::move(layers->cut)); // a new generation: the layers go together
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
        const bool chosen = dialog.exec() == QDialog::Accepted;
        m_inkBeneath.reset(); // the picture shown next is the cut alone
        if (chosen)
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
        m_inkBeneath.reset();
        if (before)
            PutBackStateBeforePicture(std::move(*before));
        ShowPictureMemoryProblem(m_messenger, path);
    }
    ShowPictureState();
}

namespace {

// What the straightening's two threads share: the worker writes it, the
// window reads it once the worker has stopped.
struct StraightenJob {
    DecodedPicture decoded;
    StraightenChoice choice;
    StraightenOutcome outcome;
    bool ran = false;
};

QString WingNote(int language, WingText text)
{
    return QString::fromStdString(WingTextFor(language, text));
}

} // namespace

void MainWindow::StartStraightening(const std::string& path, DecodedPicture decoded, const StraightenChoice& choice)
{
    if (!m_straightener)
        m_straightener = std::make_unique<BackgroundWork>();
    if (!m_cancelStraightening) {
        m_cancelStraightening = new QAction(this);
        m_cancelStraightening->setShortcut(Qt::Key_Escape);
        m_cancelStraightening->setShortcutContext(Qt::WindowShortcut);
        m_cancelStraightening->setEnabled(false);
        connect(m_cancelStraightening, &QAction::triggered, this, [this] {
            if (!m_straighteningPath)
                return;
            CancelStraightening();
            ShowNote(WingNote(m_state.interfaceLanguage, WingText::StraightenCancelled));
        });
        addAction(m_cancelStraightening);
    }
    auto job = std::make_shared<StraightenJob>();
    job->decoded = std::move(decoded);
    job->choice = choice;
    const BackgroundWork::Work work = [job](const std::function<bool(double)>& progress) {
        job->outcome = StraightenPicture(job->decoded, job->choice, progress);
        job->ran = true;
    };
    const BackgroundWork::Done done = [this, job, path] {
        EndStraightening();
        const StraightenOutcome::Kind kind = job->ran ? job->outcome.kind : StraightenOutcome::Kind::NoMemory;
        if (kind == StraightenOutcome::Kind::Cancelled)
            return;
        if (kind != StraightenOutcome::Kind::Straightened) {
            m_ui.ShowMessageBox(WingTextFor(m_state.interfaceLanguage, WingText::StraightenFailed), ProgramName,
                                MessageButtons::Ok, MessageIcon::Exclamation);
            return;
        }
        // Out of the worker's poll: the threshold dialog runs a loop of its own.
        QTimer::singleShot(0, this, [this, job, path] { CutAndOpenPicture(path, std::move(job->decoded.grey)); });
    };
    m_straighteningPath = path;
    m_straightenedPercent = -1;
    if (!m_straightener->Run(work, done, [this](double share) { StraighteningProgress(share); })) {
        m_straighteningPath.reset();
        m_ui.ShowMessageBox(WingTextFor(m_state.interfaceLanguage, WingText::StraightenFailed), ProgramName,
                            MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    LockForTrace(true);
    // The picture commands stay: a new one supersedes the straightening.
    for (const int id : {int(CmdOpenPicture), int(CmdStraightenPage)})
        if (QAction* action = MenuAction(id))
            action->setEnabled(true);
    m_cancelStraightening->setEnabled(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    StraighteningProgress(0.0);
}

void MainWindow::StraighteningProgress(double done)
{
    const int percent = std::clamp(static_cast<int>(done * 100.0), 0, 100);
    if (percent == m_straightenedPercent)
        return;
    m_straightenedPercent = percent;
    ShowNote(QString::fromStdString(StraighteningNote(m_state.interfaceLanguage, percent)));
}

void MainWindow::EndStraightening()
{
    if (!m_straighteningPath)
        return;
    m_straighteningPath.reset();
    m_cancelStraightening->setEnabled(false);
    LockForTrace(false);
    QApplication::restoreOverrideCursor();
    ShowNote({});
}

void MainWindow::CancelStraightening()
{
    if (!m_straighteningPath)
        return;
    m_straightener->Cancel();
    EndStraightening();
}

bool MainWindow::RefusedWhileStraightening()
{
    if (!m_straighteningPath)
        return false;
    ShowNote(WingNote(m_state.interfaceLanguage, WingText::StraighteningBusy));
    return true;
}

bool MainWindow::SupersedesStraightening(int id)
{
    if (!m_straighteningPath || (id != CmdOpenPicture && id != CmdStraightenPage))
        return false;
    CancelStraightening();
    return true;
}

} // namespace tv
