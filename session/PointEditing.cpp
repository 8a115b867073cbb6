// Placement and nudging of the point coordinates dialog.
#include "session/PointEditing.h"

#include "core/Numeric.h"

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

} // namespace tv
