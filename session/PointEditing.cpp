// Placement and nudging of the point coordinates dialog.
#include "session/PointEditing.h"

#include "core/Document.h"
#include "core/Numeric.h"
#include "history/Snapshots.h"

namespace tv {

ScreenPos PlacePointDialog(const ScreenRect& owner, int dialogWidth, int dialogHeight, WindowPoint pointInWindow,
                           ScreenPos place)
{
    if (place.x != 0 || place.y != 0)
        return place;
    const std::int64_t wx = pointInWindow.x;
    const std::int64_t wy = pointInWindow.y;
    // The point is relative to the client area and the owner's rectangle is
    // its outer one, so the dialog sits off by the owner's frame; kept so.
    const std::int64_t x = wx < (owner.right - owner.left) / 2 ? owner.left + wx + 15
                                                                : owner.left + wx - 10 - dialogWidth;
    const std::int64_t y = wy < (owner.bottom - owner.top) / 2 ? owner.top + wy + 5 : owner.top + wy - 5 - dialogHeight;
    return {SaturateToInt32(x), SaturateToInt32(y)};
}

bool NudgePoint(DrawingPoint& point, int barId, BarStep step)
{
    if (step == BarStep::Other)
        return false;
    const std::int64_t delta = StepDelta(step, 10);
    if (barId == PointXBar)
        point.x = SaturateToInt32(std::int64_t{point.x} + delta);
    else if (barId == PointYBar)
        point.y = SaturateToInt32(std::int64_t{point.y} - delta); // up is back and raises y
    else
        return false;
    return true;
}

PointEdit::PointEdit(Document& doc, int& highlightedPoint, int index)
    : m_doc(doc), m_highlightedPoint(highlightedPoint), m_index(index), m_atOpening(doc.drawing[index])
{
    m_highlightedPoint = index;
}

const DrawingPoint& PointEdit::Point() const
{
    return m_doc.drawing[m_index];
}

void PointEdit::Take(DrawingPoint typed)
{
    m_doc.drawing[m_index] = typed;
}

bool PointEdit::Nudge(int barId, BarStep step)
{
    return NudgePoint(m_doc.drawing[m_index], barId, step);
}

void PointEdit::Confirm(const Messenger& messenger, DrawingPoint typed)
{
    Take(typed);
    RecordSnapshot(m_doc, messenger);
    EndHighlight();
}

void PointEdit::Cancel()
{
    Take(m_atOpening);
    EndHighlight();
}

void PointEdit::EndHighlight()
{
    m_highlightedPoint = -1;
}

} // namespace tv
