// Planning one paint of the main window: bitmap, grid, axes and outline.
#include "paint/FramePlan.h"

#include "core/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

void AddLine(FramePlan& plan, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Pen pen, LineKind kind)
{
    plan.lines.push_back({{SaturateToInt32(x0), SaturateToInt32(y0)}, {SaturateToInt32(x1), SaturateToInt32(y1)}, pen, kind});
}

// Lines outside the client area would not show, so the loops start at its
// edge rather than walking there from a far-away origin.
void PlanGrid(FramePlan& plan, const ViewTransform& view, int gridChoice, std::int64_t cw, std::int64_t ch)
{
    std::int64_t units = GridStepForCommand(gridChoice);
    // Below a zoom of 0.5 the lines would crowd into a red wash over the
    // picture: every second, fourth... line is kept, so that they stay at
    // least as far apart as the 20 grid's at 0.5.
    if (ZoomKeepsInk(view.zoom) && TruncToInt32(static_cast<float>(units) * view.zoom) > 0)
        while (static_cast<float>(units) * view.zoom < 10.0f)
            units *= 2;
    const std::int64_t s = TruncToInt32(static_cast<float>(units) * view.zoom);
    if (s <= 0)
        return; // no grid, or a step too small to stop the loops
    const WindowPoint g = DrawingToWindow(view, 0, 0);

    // Vertical lines only right of the vertical axis.
    std::int64_t x = std::int64_t{g.x} + s;
    if (x < 0)
        x += (-x + s - 1) / s * s;
    for (; x < cw; x += s)
        AddLine(plan, x, 0, x, ch, GridPen, LineKind::Grid);

    std::int64_t y = std::int64_t{g.y} + s;
    if (y < 0)
        y += (-y + s - 1) / s * s;
    for (; y < ch; y += s)
        AddLine(plan, 0, y, cw, y, GridPen, LineKind::Grid);

    y = std::int64_t{g.y} - s;
    if (y >= ch)
        y -= (y - ch + s) / s * s;
    for (; y >= 0; y -= s)
        AddLine(plan, 0, y, cw, y, GridPen, LineKind::Grid);
}

void PlanAxes(FramePlan& plan, const ViewTransform& view, std::int32_t outlineMaxX, std::int64_t cw, std::int64_t ch)
{
    const WindowPoint g = DrawingToWindow(view, 0, 0);
    if (0 <= g.x && g.x <= cw)
        AddLine(plan, g.x, 0, g.x, ch, AxisPen, LineKind::Axis);
    if (0 <= g.y && g.y <= ch)
        AddLine(plan, 0, g.y, cw, g.y, AxisPen, LineKind::Axis);
    // outlineMaxX is the previous paint's: the axes come before the outline.
    if (outlineMaxX != 0) {
        const std::int32_t c = DrawingToWindow(view, outlineMaxX, 0).x;
        if (0 <= c && c <= cw)
            AddLine(plan, c, 0, c, ch, AxisPen, LineKind::TrailingEdge);
    }
}

void PlanOutline(FramePlan& plan, AppState& state, const FrameSettings& settings)
{
    // Drawn as it is: a repaint never changes the document.
    const Drawing& drawing = state.doc.drawing;
    if (drawing.count == 0)
        return; // outlineMaxX keeps its value
    const Pen linePen{PenStyle::Solid, 1, settings.Couleur_Trait};
    const Pen pointPen{PenStyle::Solid, 1, settings.Couleur_Croix_Point};
    const Pen endPen{PenStyle::Solid, 1, settings.Couleur_Croix_Fin};
    const Pen highlightPen{PenStyle::Solid, 3, settings.Couleur_Croix_Fin};

    const ViewTransform& view = state.doc.view;
    const double r = static_cast<float>(settings.Taille_Croix) * view.zoom; // the half-length, in single precision
    std::int32_t maxX = drawing[0].x;
    WindowPoint current = DrawingToWindow(view, drawing[0].x, drawing[0].y);
    plan.lines.reserve(plan.lines.size() + 3 * static_cast<std::size_t>(drawing.count));
    for (int i = 0; i < drawing.count; ++i) {
        maxX = std::max(maxX, drawing[i].x);
        const WindowPoint p = DrawingToWindow(view, drawing[i].x, drawing[i].y);
        if (i > 0) // point 0's line has no length and draws nothing
            plan.lines.push_back({current, p, linePen, LineKind::Outline});
        Pen mark = i == drawing.count - 1 ? endPen : pointPen;
        if (state.highlightedPoint != -1 && state.highlightedPoint == i)
            mark = highlightPen;
        plan.lines.push_back({{p.x, TruncToInt32(p.y - r)}, {p.x, TruncToInt32(p.y + r)}, mark, LineKind::Cross});
        plan.lines.push_back({{TruncToInt32(p.x - r), p.y}, {TruncToInt32(p.x + r), p.y}, mark, LineKind::Cross});
        current = p;
    }
    state.outlineMaxX = maxX;
    state.outlineMaxXFloat = static_cast<float>(maxX);
}

} // namespace

namespace {

// One axis of a picture whose corner lies before the window's edge (start <
// 0): the part before the edge is skipped in whole blocks of source pixels,
// so the rest keeps the stretch it would have, and the painted length covers
// the window from there. Returns {window start, painted length, first source
// pixel, source pixels}.
struct AxisPlacement {
    std::int32_t start, length, firstSource, sources;
};
AxisPlacement PlaceClippedAxis(std::int32_t start, std::int32_t size, double z, std::int32_t client)
{
    const auto skipped = static_cast<std::int64_t>(std::floor(-static_cast<double>(start) / z));
    if (skipped >= size)
        return {0, 0, size, 0};
    const std::int32_t first = TruncToInt32(start + static_cast<double>(skipped) * z);
    const double fits = std::min(static_cast<double>(size - skipped) * z, static_cast<double>(client) - first);
    const std::int32_t length = std::max(TruncToInt32(fits), 0);
    return {first, length, static_cast<std::int32_t>(skipped), TruncToInt32(length / z)};
}

} // namespace

ImagePlacement PlaceImage(std::uint16_t imageWidth, std::uint16_t imageHeight, const ViewTransform& view,
                          ImageOffset offset, ClientSize client)
{
    const float z = view.zoom;
    const float cw = client.width;
    const float ch = client.height;
    // The products are kept in single precision before they are truncated.
    const float wz = static_cast<float>(imageWidth) * z;
    const float hz = static_cast<float>(imageHeight) * z;

    ImagePlacement p;
    const WindowPoint corner = DrawingToWindow(view, offset.x, offset.y);
    p.rect = {corner.x, corner.y, TruncToInt32(std::min(wz, cw)), TruncToInt32(std::min(hz, ch))};

    ImageStretch& s = p.stretch;
    s.left = corner.x;
    s.top = corner.y;
    s.sourceWidth = TruncToInt32(static_cast<float>(p.rect.width) / z);
    s.sourceHeight = TruncToInt32(static_cast<float>(p.rect.height) / z);
    // A picture taller than the window shows its top rows: the source starts
    // that far above the stored bottom row.
    s.sourceBottomRow = hz > ch ? TruncToInt32(static_cast<float>(imageHeight) - ch / z) : 0;

    // A corner scrolled past the window's left or top edge would show the
    // picture's top-left part there, out of sight, and never the part in
    // view: the painting starts at the first block that reaches the window.
    if (corner.x < 0 && z > 0.0f) {
        const AxisPlacement a = PlaceClippedAxis(corner.x, imageWidth, z, client.width);
        p.rect.left = s.left = a.start;
        p.rect.width = a.length;
        s.sourceLeft = a.firstSource;
        s.sourceWidth = a.sources;
    }
    if (corner.y < 0 && z > 0.0f) {
        const AxisPlacement a = PlaceClippedAxis(corner.y, imageHeight, z, client.height);
        p.rect.top = s.top = a.start;
        p.rect.height = a.length;
        s.sourceHeight = a.sources;
        s.sourceBottomRow = imageHeight - a.firstSource - a.sources;
    }
    s.destWidth = TruncToInt32(static_cast<float>(s.sourceWidth) * z);
    s.destHeight = TruncToInt32(static_cast<float>(s.sourceHeight) * z);
    s.keepInk = ZoomKeepsInk(z);
    return p;
}

FramePlan PlanFrame(AppState& state, const FrameSettings& settings)
{
    FramePlan plan;
    ViewTransform& view = state.doc.view;
    const std::int64_t cw = state.client.width;
    const std::int64_t ch = state.client.height;

    if (state.image) {
        const ImagePlacement placed = PlaceImage(ImageDibWidth(*state.image), ImageDibHeight(*state.image), view,
                                                 state.doc.imageOffset, state.client);
        state.paintedImageRect = placed.rect;
        plan.image = placed.stretch;
    }
    if (!state.recognitionInProgress) {
        PlanGrid(plan, view, state.choices.gridChoice, cw, ch);
        if (view.originY == -1)
            view.originY = state.client.height / 2;
        PlanAxes(plan, view, state.outlineMaxX, cw, ch);
    }
    PlanOutline(plan, state, settings);
    return plan;
}

} // namespace tv
