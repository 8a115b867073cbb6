// The coordinates list and its buttons and keys.
#include "desktop/dialogs/CoordinatesListDialog.h"

#include "core/Document.h"
#include "desktop/dialogs/PointCoordinatesDialog.h"
#include "session/CoordinateList.h"
#include "text/Messages.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace tv {

// Keeps a list box in step with the drawing's points, and the main window's highlight in step with
// the row the user selects. A row number serves as the point's number, with -1 for none. Insert,
// Delete and Edit change the document, and the list is then refilled from it. Since a repaint may
// remove points, a paint of the client area queues a comparison that refills the list if its lines
// differ.
CoordinatesListDialog::CoordinatesListDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                                             int& highlightedPoint, const ViewTransform& view)
    : TemplateDialog(*FindDialogTemplate(CoordinatesListTemplate), owner.window), m_owner(owner), m_doc(doc),
      m_messenger(messenger), m_highlightedPoint(highlightedPoint), m_view(view)
{
    Refill();
    SelectLine(0);
    ApplyLanguage(messenger.language);

    QListWidget* list = List();
    list->installEventFilter(this);
    // Only what the user does to the list highlights a point; refilling and
    // selecting from here is done with the signals blocked.
    connect(list, &QListWidget::currentRowChanged, this, &CoordinatesListDialog::Notified);
    // A press on the row that is already current emits no currentRowChanged, so this signal lets
    // such a click highlight the point again.
    connect(list, &QListWidget::itemPressed, this, &CoordinatesListDialog::Notified);
    connect(list, &QListWidget::itemDoubleClicked, this, &CoordinatesListDialog::Notified);

    OnClicked(ListInsertButton, [this] { Insert(); });
    OnClicked(ListDeleteButton, [this] { Delete(); });
    OnClicked(ListEditButton, [this] { Edit(); });
    SetEscapeButton(ListEndButton);
    OnClicked(ListEndButton, [this] {
        // Set before done, whose closing can send the list a FocusOut: Notified would otherwise
        // put back the highlight cleared on the next line.
        m_closing = true;
        m_highlightedPoint = -1;
        m_owner.Repaint();
        done(1);
    });
    // The paint prunes the Drawing (an inserted copy goes as a duplicate):
    // after each paint of the window the list follows what is left.
    if (owner.client)
        owner.client->installEventFilter(this);
    PlaceFromOwnerClient(owner.client);
}

// Runs after paints, so it compares the texts first: an unchanged list keeps its selection and
// scroll position.
void CoordinatesListDialog::FollowDrawing()
{
    const std::vector<std::string> lines = CoordinateLines(m_doc.drawing);
    QListWidget* list = List();
    bool same = list->count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == QString::fromStdString(lines[static_cast<std::size_t>(i)]);
    if (same)
        return;
    const int line = SelectedLine();
    Refill();
    // The old row may now lie past the end: with row 7 selected and 6 lines left, min(7, 5)
    // selects row 5. An empty list or no earlier selection gives -1, which SelectLine ignores.
    SelectLine(std::min(line, list->count() - 1));
}

QListWidget* CoordinatesListDialog::List() const
{
    return ControlAs<QListWidget>(ListBox);
}

// Asks for the selected items and not the current row, as Qt keeps the two apart and a current row
// need not be selected.
int CoordinatesListDialog::SelectedLine() const
{
    const QList<QListWidgetItem*> selected = List()->selectedItems();
    return selected.isEmpty() ? -1 : List()->row(selected.front());
}

void CoordinatesListDialog::Refill()
{
    QListWidget* list = List();
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& line : CoordinateLines(m_doc.drawing))
        list->addItem(QString::fromStdString(line));
    // No row is selected after a refill; a caller that wants one calls SelectLine afterwards.
    list->setCurrentRow(-1);
}

void CoordinatesListDialog::SelectLine(int line)
{
    QListWidget* list = List();
    if (line < 0 || line >= list->count())
        return;
    const QSignalBlocker blocker(list);
    list->setCurrentRow(line);
}

void CoordinatesListDialog::Notified()
{
    // Closing moves the focus about; the list is no longer the user's then.
    const int line = SelectedLine();
    if (line < 0 || m_closing)
        return;
    m_highlightedPoint = line;
    m_owner.Repaint();
}

// With nothing selected, -1 is passed on as the line. A negative result ends the command without
// refill or repaint; any other is the row to select, which exists only once the list is refilled.
void CoordinatesListDialog::Insert()
{
    const int line = InsertListedPoint(m_doc, m_messenger, SelectedLine());
    if (line < 0)
        return;
    Refill();
    m_owner.Repaint();
    SelectLine(line);
}

void CoordinatesListDialog::Delete()
{
    const int selected = SelectedLine();
    if (selected < 0)
        return;
    const int line = DeleteListedPoint(m_doc, m_messenger, selected);
    Refill();
    SelectLine(line);
    m_owner.Repaint();
}

void CoordinatesListDialog::Edit()
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    const QRect outer = OuterRect();
    // The right and bottom edges are sums because QRect::right() is one less: x 100 and width 300
    // give 400 here, but right() gives 399.
    const ScreenPos place = PointDialogPlaceBeside({outer.x(), outer.y(), outer.x() + outer.width(),
                                                    outer.y() + outer.height()});
    // The point dialog repaints the main window at each step, so the point
    // moves there while it is nudged.
    DialogOwner pointOwner{this, this, m_owner.repaint};
    if (RunPointCoordinatesDialog(pointOwner, m_doc, m_messenger, m_highlightedPoint, m_view, {line, place}) == 1)
        Refill();
    m_owner.Repaint();
}

bool CoordinatesListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner.client && event->type() == QEvent::Paint) {
        // The filter runs before the client area paints, so the check is queued for the event
        // loop, to see the drawing as the paint leaves it. Returning false lets the paint go
        // ahead.
        QTimer::singleShot(0, this, &CoordinatesListDialog::FollowDrawing);
        return false;
    }
    if (watched == List()) {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Insert:
                Insert();
                // Returning true ends the key here, so the list does not also act on it.
                return true;
            case Qt::Key_Delete:
                Delete();
                return true;
            case Qt::Key_Space:
                Edit();
                return true;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The list reports gaining and losing the focus like any other change.
            Notified();
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

void CoordinatesListDialog::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    // The same value is the buttons' top and the list's height, so a list starting at y 0 ends
    // where the buttons begin. Widths and x positions stay as they are.
    const int top = ListButtonsTop(frameGeometry().height());
    for (const int id : {ListInsertButton, ListEndButton, ListDeleteButton, ListEditButton}) {
        QWidget* button = Control(id);
        button->move(button->x(), top);
    }
    QWidget* list = List();
    list->resize(list->width(), top);
}

void CoordinatesListDialog::CloseRequested()
{
    m_highlightedPoint = -1;
}

// The dialog holds references to these arguments; exec blocks until it closes, so they outlive it.
int RunCoordinatesListDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                             int& highlightedPoint, const ViewTransform& view)
{
    CoordinatesListDialog dialog(owner, doc, messenger, highlightedPoint, view);
    return dialog.exec();
}

} // namespace tv
