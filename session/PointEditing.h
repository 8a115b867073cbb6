// The point coordinates dialog's rules: where it opens and how its bars nudge
// the point.
#pragma once

#include "core/Drawing.h"
#include "core/ViewTransform.h"
#include "session/CoordinateList.h"
#include "session/DialogSteps.h"

namespace tv {

struct Document;
struct Messenger;

enum : int {
    PointXField = 101,
    PointYField = 102,
    PointOkButton = 103,
    PointCancelButton = 104,
    PointYBar = 1007,
    PointXBar = 1008,
};

// Top-left corner of the dialog on the screen. owner is the owner's outer
// rectangle, dialogWidth and dialogHeight the dialog's outer size, and
// pointInWindow the point's position in the main window's client area.
// The dialog goes to the side of the point that faces the owner's middle;
// a place other than (0, 0) is taken as it is.
ScreenPos PlacePointDialog(const ScreenRect& owner, int dialogWidth, int dialogHeight, WindowPoint pointInWindow,
                           ScreenPos place);

// One step of a bar on the point: the horizontal bar moves x by 1 or 10 to
// the left or right, the vertical bar moves y up (back) or down (forth).
// Returns false, changing nothing, for BarStep::Other or another control.
// Saturates at the int32 range.
bool NudgePoint(DrawingPoint& point, int barId, BarStep step);

// The dialog's session over one point of the outline (index must name one):
// the point is highlighted while it is edited and moves live; OK takes the
// typed coordinates and records one snapshot, Cancel puts the point back as
// it was at opening. Both end the highlight, as does the close request,
// which keeps the point as it stands.
class PointEdit {
public:
    PointEdit(Document& doc, int& highlightedPoint, int index);

    const DrawingPoint& Point() const;
    const DrawingPoint& AtOpening() const { return m_atOpening; }
    // Leaving a field: the point takes both fields at once.
    void Take(DrawingPoint typed);
    bool Nudge(int barId, BarStep step);
    void Confirm(const Messenger& messenger, DrawingPoint typed);
    void Cancel();
    void EndHighlight();

private:
    Document& m_doc;
    int& m_highlightedPoint;
    int m_index;
    DrawingPoint m_atOpening;
};

} // namespace tv
