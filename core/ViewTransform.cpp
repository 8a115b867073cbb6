// The view mapping, the zoom and grid choices and the scroll reactions.
#include "core/ViewTransform.h"

#include "core/Drawing.h"
#include "core/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {

// Converts points between window pixels and drawing units, and moves the origin, zoom and stored
// scroll positions in answer to commands, scroll bars and the wheel. The two mappings undo each
// other except for what truncation drops: with zoom 2 and origin (10, 200), pixel (30, 40) is
// drawing point (5, 180) and maps back to (30, 40). Zoom commands are recognised, looked up and
// applied through the one table in ZoomForCommand. ReactToWheel turns whole notches into a thumb
// move and leaves the rest to ReactToScroll. All state belongs to the caller, in the structures
// and references passed in.
DrawingPos WindowToDrawing(const ViewTransform& view, std::int32_t wx, std::int32_t wy)
{
    const double z = view.zoom;
    return {TruncToInt32(wx / z - view.originX), TruncToInt32(view.originY - wy / z)};
}

WindowPoint DrawingToWindow(const ViewTransform& view, std::int32_t x, std::int32_t y)
{
    const double z = view.zoom;
    // Widened before adding, since the sum of two int32 coordinates can overflow; TruncToInt32
    // saturates the scaled result.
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
    case CmdZoomQuarter: return 0.25f;
    case CmdZoomEighth: return 0.125f;
    case CmdZoomSixteenth: return 0.0625f;
    default: return 0.0f;
    }
}

std::span<const int> ZoomCommands()
{
    static constexpr std::array<int, 7> ids{CmdZoomSixteenth, CmdZoomEighth, CmdZoomQuarter, CmdZoomHalf,
                                            CmdZoomOne,       CmdZoomTwo,    CmdZoomFour};
    return ids;
}

int ZoomCommandOf(float zoom)
{
    const std::span<const int> ids = ZoomCommands();
    // Exact comparison works because every zoom in the table is a power of two, which a float
    // holds without rounding.
    const auto it = std::find_if(ids.begin(), ids.end(), [zoom](int id) { return ZoomForCommand(id) == zoom; });
    return it == ids.end() ? 0 : *it;
}

int ZoomCommandStepped(int commandId, int steps)
{
    const std::span<const int> ids = ZoomCommands();
    const auto it = std::find(ids.begin(), ids.end(), commandId);
    if (it == ids.end())
        return commandId;
    // An index past either end stops there: five steps up from CmdZoomOne, index 4, give 9, which
    // becomes 6, CmdZoomFour.
    const std::int64_t at = std::clamp<std::int64_t>(std::int64_t{it - ids.begin()} + steps, 0,
                                                     static_cast<std::int64_t>(ids.size()) - 1);
    return ids[static_cast<std::size_t>(at)];
}

bool ZoomKeepsInk(float zoom)
{
    return zoom > 0.0f && zoom < 0.5f;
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
    // CmdGridNone needs its own test, because its step is 0 just like that of an unknown id.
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

bool ZoomAroundPoint(ViewTransform& view, ViewChoices& choices, int commandId, std::int32_t wx, std::int32_t wy)
{
    // Read first, because ApplyZoomCommand overwrites view.zoom.
    const double before = view.zoom;
    if (!ApplyZoomCommand(view, choices, commandId))
        return false;
    const double after = view.zoom;
    // Drawing x under the pointer is wx / zoom - origin x: keep it.
    view.originX = SaturateToInt32(std::int64_t{view.originX} + std::llround(wx / after - wx / before));
    // Drawing y is origin y - wy / zoom, so the same difference keeps it: at wy 100 and origin y
    // 200, going from zoom 1 to 2 adds -50, and y stays 100.
    view.originY = SaturateToInt32(std::int64_t{view.originY} + std::llround(wy / after - wy / before));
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

ScrollReaction ReactToScroll(int code, std::int32_t thumbPosition, std::int32_t barMin, std::int32_t barMax,
                             std::int32_t barThumb, std::int32_t& position, std::int32_t& origin)
{
    // A page is a tenth of the bar's range, so a range shorter than 10 gives a page of 0.
    const std::int64_t page = (std::int64_t{barMax} - barMin) / 10;
    std::int64_t step = 0;
    switch (code) {
    case ScrollLineBack: step = -1; break;
    case ScrollLineForth: step = 1; break;
    case ScrollPageBack: step = -page; break;
    case ScrollPageForth: step = page; break;
    // The distance from the stored position, so that position lands on thumbPosition and the
    // origin moves by the same amount the other way.
    case ScrollThumbPosition: step = std::int64_t{thumbPosition} - position; break;
    default: break;
    }
    position = SaturateToInt32(position + step);
    origin = SaturateToInt32(origin - step);

    ScrollReaction reaction;
    // Compared with the bar's own thumb, not with the earlier position, so even a code that moves
    // nothing asks for a repaint when the two differ.
    if (barThumb != position) {
        reaction.setThumb = true;
        reaction.thumb = position;
        reaction.repaint = true;
    }
    return reaction;
}

int WheelNotches(int& remainder, int angleDelta)
{
    constexpr int Notch = 120;
    const std::int64_t total = std::int64_t{remainder} + angleDelta;
    const std::int64_t notches = total / Notch; // toward zero: a part of a notch waits
    // The remainder keeps the sign of the turn: 100 left over plus 50 gives one notch and 30, -100
    // and -50 give -1 and -30. It is taken before the clamp below, so notches beyond 1000 are
    // dropped, not carried over.
    remainder = static_cast<int>(total - notches * Notch);
    return static_cast<int>(std::clamp<std::int64_t>(notches, -1000, 1000));
}

ScrollReaction ReactToWheel(int notches, float zoom, std::int32_t barMin, std::int32_t barMax, std::int32_t barThumb,
                            std::int32_t& position, std::int32_t& origin)
{
    // Written as a negation so that a NaN zoom is turned away along with zero and negative ones,
    // before the division.
    if (notches == 0 || !(zoom > 0.0f))
        return {};
    // At least one unit, so that a notch at zoom 4 still moves.
    const std::int64_t units = std::max<std::int64_t>(1, TruncToInt32(WheelNotchPixels / static_cast<double>(zoom)));
    // At zoom 0.5 a notch is 48 / 0.5 = 96 units, so two notches from position 100 aim at 292.
    const std::int32_t target = SaturateToInt32(std::int64_t{position} + units * notches);
    return ReactToScroll(ScrollThumbPosition, target, barMin, barMax, barThumb, position, origin);
}

} // namespace tv
