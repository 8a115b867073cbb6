// The coordinates list: one line per point, highlighting the selected point
// in the main window, with Insert, Delete and Edit.
#pragma once

#include "core/ViewTransform.h"
#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"

class QListWidget;

namespace tv {

struct Document;
struct Messenger;

class CoordinatesListDialog : public TemplateDialog {
    Q_OBJECT
public:
    // view maps points into the main window for the point dialog's placement.
    CoordinatesListDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, int& highlightedPoint,
                          const ViewTransform& view);

    QListWidget* List() const;
    // The selected line, or -1.
    int SelectedLine() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void CloseRequested() override;

private:
    void Refill();
    // Refills when the Drawing no longer matches the lines, keeping the selected line.
    void FollowDrawing();
    void SelectLine(int line);
    void Notified();
    void Insert();
    void Delete();
    void Edit();

    DialogOwner m_owner;
    Document& m_doc;
    const Messenger& m_messenger;
    int& m_highlightedPoint;
    const ViewTransform& m_view;
    bool m_closing = false;
};

// Runs the list modally until Fin; returns 1. Changes made here do not mark
// the unsaved-changes state.
int RunCoordinatesListDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                             int& highlightedPoint, const ViewTransform& view);

} // namespace tv
