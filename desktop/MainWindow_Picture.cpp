// The picture command: any picture the image readers know, cut to black and
// white in the threshold dialog while the canvas shows the cut behind it.
#include "desktop/MainWindow.h"

#include "desktop/picture/PictureThresholdDialog.h"
#include "picture/PictureDecoder.h"
#include "session/ClosingQuestion.h"
#include "session/PictureCommands.h"
#include "session/StraightenCommands.h"
#include "session/TraceCommands.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCursor>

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
    if (!AskBeforeDiscarding(m_state, m_messenger))
        return;
    const FileDialogRequest request = PictureOpenRequest(OpenDialogStartFolder(), m_state.interfaceLanguage);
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

} // namespace tv
