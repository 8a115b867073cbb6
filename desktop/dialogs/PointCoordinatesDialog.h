// The point coordinates dialog: typing or nudging one point's coordinates,
// with OK recording one snapshot and CANCEL putting the point back.
#pragma once

#include "core/Drawing.h"
#include "core/ViewTransform.h"
#include "desktop/dialogs/DialogOwner.h"
#include "desktop/dialogs/TemplateDialog.h"
#include "session/CoordinateList.h"
#include "session/PointEditing.h"

namespace tv {

struct Document;
struct Messenger;

// The inputs the caller sets before opening: the point to edit (an index of
// the Drawing) and a screen place, (0, 0) asking the dialog to sit beside
// the point.
struct PointDialogRequest {
    int editedPointIndex = 0;
    ScreenPos pointDialogPlace;
};

class PointCoordinatesDialog : public TemplateDialog {
    Q_OBJECT
public:
    // owner.window is the window the dialog is placed by (the main window or
    // the coordinates list); view maps the point into the main window's
    // client area for that placement.
    PointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger, int& highlightedPoint,
                           const ViewTransform& view, PointDialogRequest request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void CloseRequested() override;

private:
    DrawingPoint Fields() const;
    void Place();
    void Step(int barId, BarStep step);
    void Closing();

    DialogOwner m_owner;
    const Messenger& m_messenger;
    PointEdit m_edit;
    WindowPoint m_pointInWindow;
    ScreenPos m_place;
    bool m_closing = false;
};

// Runs the dialog modally; returns 1 after OK, 0 after CANCEL. The index must
// name a point of the Drawing.
int RunPointCoordinatesDialog(const DialogOwner& owner, Document& doc, const Messenger& messenger,
                              int& highlightedPoint, const ViewTransform& view, PointDialogRequest request);

} // namespace tv
