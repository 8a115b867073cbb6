// Mouse and keyboard editing, the status bar that follows the pointer, and
// the recognition command.
#include "desktop/MainWindow.h"

#include "desktop/StatusBar.h"
#include "desktop/resources/Artwork.h"
#include "recognition/Recognition.h"
#include "session/PointerEditing.h"
#include "session/StatusBarTexts.h"
#include "text/PictureTexts.h"

#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>

namespace tv {

namespace {

WindowPoint ToWindow(QPoint p)
{
    return {p.x(), p.y()};
}

EditKey KeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up: return EditKey::Up;
    case Qt::Key_Down: return EditKey::Down;
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Escape: return EditKey::Escape;
    case Qt::Key_Delete: return EditKey::Delete;
    case Qt::Key_Space: return EditKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return EditKey::Enter;
    default: return EditKey::Other;
    }
}

} // namespace

void MainWindow::LeftPressed(QPoint at, Qt::KeyboardModifiers modifiers)
{
    if (PickDuringTrace(at) || RefusedWhileStraightening())
        return; // the outline shown is the trace's preview, or the picture about to be opened: nothing is edited
    const PointerResult r = LeftButtonDown(m_state, m_messenger, ToWindow(at), modifiers & Qt::ControlModifier);
    if (r.repaint)
        Repaint();
    if (r.openPointDialog) {
        RunPointCoordinatesDialog();
        Repaint();
    }
    ShowState();
}

void MainWindow::LeftReleased(QPoint at, Qt::KeyboardModifiers modifiers)
{
    if (m_trace || m_straighteningPath)
        return;
    if (LeftButtonUp(m_state, m_messenger, ToWindow(at), modifiers & Qt::ShiftModifier).repaint)
        Repaint();
    ShowState();
}

void MainWindow::RightPressed(QPoint at)
{
    if (RefusedDuringTrace())
        return;
    if (RightButtonDown(m_state, m_messenger, ToWindow(at)).repaint)
        Repaint();
    ShowState();
}

void MainWindow::PointerMoved(QPoint at)
{
    UpdateStatus(at);
}

void MainWindow::UpdateStatus(QPoint at)
{
    const StatusTexts texts = StatusUpdate(m_state, at.x(), at.y());
    if (m_status) {
        if (QDateTime::currentMSecsSinceEpoch() >= m_noteUntil)
            m_status->SetPartText(0, QString());
        m_status->SetPartText(1, QString::fromStdString(texts.part1));
        if (texts.part2)
            m_status->SetPartText(2, QString::fromStdString(*texts.part2));
        m_status->SetPartText(3, QString::fromUtf8(texts.part3.c_str()));
    }
    // Played at every move over a point, shown bar or not.
    if (texts.hitPoint != -1)
        if (const std::optional<SystemSound> sound = HoverSoundFor(m_state.hoverSound))
            m_ui.PlaySound(*sound);
}

void MainWindow::KeyPressed(QKeyEvent* event)
{
    const EditKey key = KeyOf(event->key());
    if (key == EditKey::Other || RefusedDuringTrace()) {
        event->ignore();
        return;
    }
    const QPoint pointer = m_canvas->mapFromGlobal(QCursor::pos());
    const Qt::KeyboardModifiers m = event->modifiers();
    const KeyResult r =
        KeyDown(m_state, m_messenger, key, m & Qt::ControlModifier, m & Qt::ShiftModifier, ToWindow(pointer));
    if (r.movePointer) {
        const QPoint p(r.movePointer->x, r.movePointer->y);
        QCursor::setPos(m_canvas->mapToGlobal(p));
        // Some platforms send no move event for a pointer moved by the
        // program (and Wayland does not move it at all).
        UpdateStatus(p);
    }
    if (r.repaint)
        Repaint();
    ShowState();
}

void MainWindow::RunRecognition()
{
    m_canvas->setCursor(RecognitionCursor());
    const RecognitionOutcome outcome = RunWindowRecognitionCommand(
        m_state, m_messenger, [this] { m_canvas->repaint(); },
        [this](std::int32_t row, std::span<const std::int32_t> columns) {
            // The pixels go white on the screen as the scan takes them.
            m_painter.WhitenPixels(row, columns);
            m_canvas->repaint(0, row, m_canvas->width(), 1);
        });
    m_canvas->setCursor(DrawingCursor());
    Repaint();
    // In the message part, until the pointer moves on.
    if (outcome.notClosed && m_status)
        m_status->SetPartText(0, QString::fromStdString(OpenOutlineNote(m_state.interfaceLanguage, outcome.endGap)));
}

} // namespace tv
