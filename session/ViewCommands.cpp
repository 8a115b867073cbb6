// Bringing an opened picture into view.
#include "session/ViewCommands.h"

#include "core/Drawing.h"
#include "core/Numeric.h"
#include "state/AppState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace tv {

namespace {

// Window span [start, end) of a picture side at zoom z, with origin o: x
// runs right from the offset, y down from it.
struct Span {
    std::int64_t start, end;
};

Span PictureSpan(std::int64_t originPlusOffset, std::int64_t size, double z)
{
    return {TruncToInt32(static_cast<double>(originPlusOffset) * z),
            TruncToInt32(static_cast<double>(originPlusOffset + size) * z)};
}

bool Inside(Span s, std::int64_t client)
{
    return s.start >= 0 && s.end <= client;
}

// The origin that keeps this axis where it is when the picture fits there,
// else centres the picture in the client; offsetSign is +1 for x (window x
// grows with the origin plus the offset), -1 for y.
std::int32_t PlaceAxis(std::int32_t origin, std::int32_t offset, int offsetSign, std::int64_t size, double z,
                       std::int64_t client)
{
    const std::int64_t at = std::int64_t{origin} + offsetSign * std::int64_t{offset};
    if (Inside(PictureSpan(at, size, z), client))
        return origin;
    const std::int64_t margin = TruncToInt32((static_cast<double>(client) / z - static_cast<double>(size)) / 2);
    return SaturateToInt32(margin - offsetSign * std::int64_t{offset});
}

} // namespace

namespace {

// A rectangle in drawing coordinates: its top-left corner (x right, y up)
// and its size in drawing units.
struct DrawingRect {
    std::int32_t left, top;
    std::int64_t width, height;
};

bool ShownWhole(const AppState& state, const DrawingRect& r)
{
    const ViewTransform& v = state.doc.view;
    const double z = v.zoom;
    const Span x = PictureSpan(std::int64_t{v.originX} + r.left, r.width, z);
    const Span y = PictureSpan(std::int64_t{v.originY} - r.top, r.height, z);
    return Inside(x, state.client.width) && Inside(y, state.client.height);
}

bool FitInView(AppState& state, const DrawingRect& r)
{
    if (ShownWhole(state, r))
        return false;
    const std::int64_t cw = state.client.width;
    const std::int64_t ch = state.client.height;
    const std::span<const int> zooms = ZoomCommands(); // smallest first
    int chosen = zooms.front();
    for (const int id : zooms) {
        const double z = ZoomForCommand(id);
        if (z > state.doc.view.zoom)
            break;
        if (static_cast<double>(r.width) * z <= static_cast<double>(cw) &&
            static_cast<double>(r.height) * z <= static_cast<double>(ch))
            chosen = id;
    }
    ViewTransform& view = state.doc.view;
    ApplyZoomCommand(view, state.choices, chosen);
    const double z = view.zoom;
    view.originX = PlaceAxis(view.originX, r.left, +1, r.width, z, cw);
    view.originY = PlaceAxis(view.originY, r.top, -1, r.height, z, ch);
    return true;
}

DrawingRect PictureRect(const AppState& state)
{
    return {state.doc.imageOffset.x, state.doc.imageOffset.y, ImageDibWidth(*state.image),
            ImageDibHeight(*state.image)};
}

} // namespace

bool ImageShownWhole(const AppState& state)
{
    return !state.image || ShownWhole(state, PictureRect(state));
}

bool FitImageInView(AppState& state)
{
    return state.image && FitInView(state, PictureRect(state));
}

bool FitOutlineInView(AppState& state)
{
    if (state.doc.drawing.count == 0)
        return false;
    FitDrawingInView(state, {0, 0, state.client.width, state.client.height});
    return true;
}

void FitDrawingInView(AppState& state, ViewArea area, FitZoom zooms)
{
    const Drawing& drawing = state.doc.drawing;
    if (drawing.count == 0 || area.width <= 0 || area.height <= 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    const double w = static_cast<double>(b.maxX) - b.minX + 1;
    const double h = static_cast<double>(b.maxY) - b.minY + 1;
    const std::span<const int> ids = ZoomCommands(); // smallest first
    int chosen = ids.front();
    for (const int id : ids) {
        const double z = ZoomForCommand(id);
        if (w * z <= area.width * 0.95 && h * z <= area.height * 0.95)
            chosen = id;
    }
    ViewTransform& view = state.doc.view;
    ApplyZoomCommand(view, state.choices, chosen);
    const double fit = std::min(area.width * 0.95 / w, area.height * 0.95 / h);
    if (zooms == FitZoom::BelowSmallest && fit < view.zoom)
        view.zoom = static_cast<float>(fit);
    const double z = view.zoom;
    // The window x of drawing x is (x + origin x) * z: the middles meet.
    const double middleX = (static_cast<double>(b.minX) + b.maxX) / 2;
    const double middleY = (static_cast<double>(b.minY) + b.maxY) / 2;
    view.originX = SaturateToInt32(std::llround((area.left + area.width / 2.0) / z - middleX));
    view.originY = SaturateToInt32(std::llround((area.top + area.height / 2.0) / z + middleY));
}

bool RunZoomCommand(AppState& state, int commandId)
{
    if (!IsZoomCommand(commandId))
        return false;
    constexpr float SmallestDescribedZoom = 0.5f;
    if (state.doc.view.zoom >= SmallestDescribedZoom && ZoomForCommand(commandId) >= SmallestDescribedZoom)
        return ApplyZoomCommand(state.doc.view, state.choices, commandId);
    return ZoomAroundPoint(state.doc.view, state.choices, commandId, state.client.width / 2, state.client.height / 2);
}

} // namespace tv
