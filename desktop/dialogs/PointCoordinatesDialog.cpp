// Editing one point's coordinates.
#include "desktop/dialogs/PointCoordinatesDialog.h"

#include "core/Document.h"
#include "desktop/dialogs/StepBar.h"
#include "history/Snapshots.h"
#include "session/PointEditing.h"

#include <QEvent>
#include <QShowEvent>
#include <QLineEdit>

namespace tv {
namespace {

ScreenRect OuterRectOf(const QWidget* w)
{
    if (!w)
        return {};
    const QRect r = w->frameGeometry();
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

} // namespace

PointCoordinatesDialog::PointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                                               int& highlightedPoint, const ViewTransform& view,
                                               PointDialogRequest request)
    : TemplateDialog(*FindDialogTemplate(PointCoordinatesTemplate), owner.window), m_owner(owner), m_doc(doc),
      m_messenger(messenger), m_highlightedPoint(highlightedPoint), m_index(request.editedPointIndex),
      m_saved(doc.drawing[request.editedPointIndex])
{
    m_pointInWindow = DrawingToWindow(view, m_saved.x, m_saved.y);
    m_place = request.pointDialogPlace;
    Place();

    for (const int id : {PointYBar, PointXBar}) {
        StepBar* bar = Bar(id);
        bar->SetRangeAndThumb(0, 100, 50);
        connect(bar, &StepBar::Stepped, this, [this, id](BarStep step) { Step(id, step); });
    }
    SetControlText(PointXField, QString::number(m_saved.x));
    SetControlText(PointYField, QString::number(m_saved.y));
    for (const int id : {PointXField, PointYField})
        Control(id)->installEventFilter(this);
    m_highlightedPoint = m_index;
    m_owner.Repaint();
    OnClicked(PointOkButton, [this] {
        TakeFields();
        RecordSnapshot(m_doc, m_messenger);
        Finish(1);
    });
    OnClicked(PointCancelButton, [this] {
        Point() = m_saved;
        Finish(0);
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

DrawingPoint& PointCoordinatesDialog::Point()
{
    return m_doc.drawing[m_index];
}

void PointCoordinatesDialog::TakeFields()
{
    Point() = {ReadDialogInteger(ControlText(PointXField).toStdString()),
               ReadDialogInteger(ControlText(PointYField).toStdString())};
}

bool PointCoordinatesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a field moves the point to both fields at once.
    if (event->type() == QEvent::FocusOut && !m_closing) {
        TakeFields();
        m_owner.Repaint();
    }
    return TemplateDialog::eventFilter(watched, event);
}

void PointCoordinatesDialog::Step(int barId, BarStep step)
{
    if (!NudgePoint(Point(), barId, step))
        return;
    if (barId == PointXBar)
        SetControlText(PointXField, QString::number(Point().x));
    else
        SetControlText(PointYField, QString::number(Point().y));
    m_owner.Repaint();
}

void PointCoordinatesDialog::Finish(int result)
{
    // Hiding the dialog takes the focus from a field; that is no edit.
    m_closing = true;
    m_highlightedPoint = -1;
    done(result);
}

void PointCoordinatesDialog::CloseRequested()
{
    m_highlightedPoint = -1;
}

int RunPointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                              int& highlightedPoint, const ViewTransform& view, PointDialogRequest request)
{
    PointCoordinatesDialog dialog(owner, doc, messenger, highlightedPoint, view, request);
    return dialog.exec();
}

} // namespace tv
