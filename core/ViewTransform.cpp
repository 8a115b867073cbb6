// The view mapping, the zoom and grid choices and the scroll reactions.
#include "core/ViewTransform.h"

#include "core/Drawing.h"
#include "core/Numeric.h"

#include <algorithm>

namespace tv {

DrawingPos WindowToDrawing(const ViewTransform& view, std::int32_t wx, std::int32_t wy)
{
    const double z = view.zoom;
    return {TruncToInt32(wx / z - view.originX), TruncToInt32(view.originY - wy / z)};
}

WindowPoint DrawingToWindow(const ViewTransform& view, std::int32_t x, std::int32_t y)
{
    const double z = view.zoom;
    const std::int64_t sx = std::int64_t{x} + view.originX;
    const std::int64_t sy = std::int64_t{view.originY} - y;
    return {TruncToInt32(static_cast<double>(sx) * z), TruncToInt32(static_cast<double>(sy) * z)};
}

float ZoomForCommand(int commandId)
{
    switch (commandId) {
    case CmdZoomHalf: return 0.5f;
    case CmdZoomOne: return 1.0f;
    case CmdZoomTwo: return 2.0f;
    case CmdZoomFour: return 4.0f;
    default: return 0.0f;
    }
}

int GridStepForCommand(int commandId)
{
    switch (commandId) {
    case CmdGrid20: return 20;
    case CmdGrid50: return 50;
    case CmdGrid100: return 100;
    default: return 0;
    }
}

bool IsZoomCommand(int commandId)
{
    return ZoomForCommand(commandId) != 0.0f;
}

bool IsGridCommand(int commandId)
{
    return commandId == CmdGridNone || GridStepForCommand(commandId) != 0;
}

bool ApplyZoomCommand(ViewTransform& view, ViewChoices& choices, int commandId)
{
    if (!IsZoomCommand(commandId))
        return false;
    choices.zoomChoice = commandId;
    view.zoom = ZoomForCommand(commandId);
    return true;
}

bool ApplyGridCommand(ViewChoices& choices, int commandId)
{
    if (!IsGridCommand(commandId))
        return false;
    choices.gridChoice = commandId;
    return true;
}

ScrollRanges UpdateScrollRanges(const Drawing& drawing, const ViewTransform& view, ViewChoices& choices,
                                std::int16_t width, std::int16_t height)
{
    // An empty Drawing counts as one point at the origin.
    const auto [minX, maxX, minY, maxY] = ScanBounds(drawing);
    ScrollRanges r;
    const std::int32_t vmax = std::max<std::int32_t>(maxY, height);
    choices.vScrollPos = SaturateToInt32((std::int64_t{vmax} - minY) / 2);
    r.vertical = {minY, vmax, choices.vScrollPos};

    const std::int32_t left = DrawingToWindow(view, minX, 0).x;
    const std::int32_t right = std::max<std::int32_t>(DrawingToWindow(view, maxX, 0).x, width);
    choices.hScrollPos = SaturateToInt32((std::int64_t{right} - left) / 2);
    r.horizontal = {left, right, choices.hScrollPos};
    return r;
}

ScrollReaction ReactToScroll(int code, std::uint16_t thumbPosition, std::int32_t barMin, std::int32_t barMax,
                             std::int32_t barThumb, std::int32_t& position, std::int32_t& origin)
{
    const std::int64_t page = (std::int64_t{barMax} - barMin) / 10;
    std::int64_t step = 0;
    switch (code) {
    case ScrollLineBack: step = -1; break;
    case ScrollLineForth: step = 1; break;
    case ScrollPageBack: step = -page; break;
    case ScrollPageForth: step = page; break;
    case ScrollThumbPosition: step = std::int64_t{thumbPosition} - position; break;
    default: break;
    }
    position = SaturateToInt32(position + step);
    origin = SaturateToInt32(origin - step);

    ScrollReaction reaction;
    if (barThumb != position) {
        reaction.setThumb = true;
        reaction.thumb = position;
        reaction.repaint = true;
    }
    return reaction;
}

} // namespace tv
