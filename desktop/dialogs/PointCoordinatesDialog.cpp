// Editing one point's coordinates.
#include "desktop/dialogs/PointCoordinatesDialog.h"

#include "desktop/dialogs/StepBar.h"

#include <QEvent>
#include <QShowEvent>
#include <QLineEdit>

namespace tv {
namespace {

// Edits one point of the Drawing by typed or nudged coordinates while it is highlighted. PointEdit
// carries the edit: focus leaving a field passes both fields to Take, a bar step goes to Nudge,
// and the buttons end in Confirm or Cancel. Both buttons call Closing first, so that eventFilter
// disregards the focus change that follows. The dialog is placed in the constructor and again when
// it is shown.
ScreenRect OuterRectOf(const QWidget* w)
{
    if (!w)
        return {};
    const QRect r = w->frameGeometry();
    // Right and bottom lie one past the last pixel: x 10 and width 100 give 110, where
    // QRect::right() would give 109.
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

} // namespace

PointCoordinatesDialog::PointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                                               int& highlightedPoint, const ViewTransform& view,
                                               PointDialogRequest request)
    : TemplateDialog(*FindDialogTemplate(PointCoordinatesTemplate), owner.window), m_owner(owner),
      m_messenger(messenger), m_edit(doc, highlightedPoint, request.editedPointIndex)
{
    const DrawingPoint opening = m_edit.AtOpening();
    // Mapped once, from the opening position, so both calls of Place work from the same spot even
    // if the point has moved since.
    m_pointInWindow = DrawingToWindow(view, opening.x, opening.y);
    m_place = request.pointDialogPlace;
    Place();

    for (const int id : {PointYBar, PointXBar}) {
        StepBar* bar = Bar(id);
        // The thumb is parked in the middle, and its position is never read as a coordinate; only
        // the steps count.
        bar->SetRangeAndThumb(0, 100, 50);
        connect(bar, &StepBar::Stepped, this, [this, id](BarStep step) { Step(id, step); });
    }
    SetControlText(PointXField, QString::number(opening.x));
    SetControlText(PointYField, QString::number(opening.y));
    for (const int id : {PointXField, PointYField})
        Control(id)->installEventFilter(this);
    m_owner.Repaint(); // the point is highlighted
    OnClicked(PointOkButton, [this] {
        Closing();
        // The fields are read again because a button can be triggered from the keyboard while a
        // field still has the focus, before its text has gone to Take.
        m_edit.Confirm(m_messenger, Fields());
        done(1);
    });
    SetEscapeButton(PointCancelButton);
    OnClicked(PointCancelButton, [this] {
        Closing();
        m_edit.Cancel();
        done(0);
    });
    Control(PointXField)->setFocus();
}

void PointCoordinatesDialog::Place()
{
    const QSize outer = frameGeometry().size();
    const ScreenPos at =
        PlacePointDialog(OuterRectOf(m_owner.window), outer.width(), outer.height(), m_pointInWindow, m_place);
    move(at.x, at.y);
}

void PointCoordinatesDialog::showEvent(QShowEvent* event)
{
    TemplateDialog::showEvent(event);
    // The frame is known once the dialog is on screen; its outer size counts.
    Place();
}

DrawingPoint PointCoordinatesDialog::Fields() const
{
    return {ReadDialogInteger(ControlText(PointXField).toStdString()),
            ReadDialogInteger(ControlText(PointYField).toStdString())};
}

bool PointCoordinatesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field moves the point to both fields at once.
    if (event->type() == QEvent::FocusOut && !m_closing) {
        // The filter is installed on the two coordinate fields only, so watched needs no test.
        m_edit.Take(Fields());
        m_owner.Repaint();
    }
    // The event goes on to the field, which still has to handle its own loss of focus.
    return TemplateDialog::eventFilter(watched, event);
}

void PointCoordinatesDialog::Step(int barId, BarStep step)
{
    // When Nudge returns false, neither the field nor the owner is refreshed.
    if (!m_edit.Nudge(barId, step))
        return;
    // Only the field of the stepped axis is rewritten; the other keeps its text.
    if (barId == PointXBar)
        SetControlText(PointXField, QString::number(m_edit.Point().x));
    else
        SetControlText(PointYField, QString::number(m_edit.Point().y));
    m_owner.Repaint();
}

void PointCoordinatesDialog::Closing()
{
    // Hiding the dialog takes the focus from a field; that is no edit.
    m_closing = true;
}

void PointCoordinatesDialog::CloseRequested()
{
    // The base class has already ignored the close event, so the dialog stays open; this neither
    // confirms nor cancels the edit.
    m_edit.EndHighlight();
}

int RunPointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                              int& highlightedPoint, const ViewTransform& view, PointDialogRequest request)
{
    PointCoordinatesDialog dialog(owner, doc, messenger, highlightedPoint, view, request);
    return dialog.exec();
}

} // namespace tv
