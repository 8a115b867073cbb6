// The deformations of the whole outline: each is one pass over the points in index order.
#include "transform/Transformations.h"

#include "core/Document.h"
#include "core/Drawing.h"
#include "core/Numeric.h"
#include "core/UndoJournal.h"
#include "history/Snapshots.h"

#include <cmath>
#include <utility>

namespace tv {

double DegreesToRadians(std::int32_t degrees)
{
    return degrees * PiApprox / 180.0;
}

void ScaleDrawing(Drawing& drawing, ScaleAxes axes, double factor, bool enlarge)
{
    const bool doX = axes != ScaleAxes::Y;
    const bool doY = axes != ScaleAxes::X;
    const auto scale = [&](std::int32_t c) {
        const double v = static_cast<double>(c);
        return RoundHalfUp(enlarge ? v * factor : v / factor);
    };
    for (int i = 0; i < drawing.count; ++i) {
        if (doX)
            drawing[i].x = scale(drawing[i].x);
        if (doY)
            drawing[i].y = scale(drawing[i].y);
    }
}

void ProjectDrawing(Drawing& drawing, Axis axis, std::int32_t degrees)
{
    const double s = std::sin(DegreesToRadians(degrees));
    for (int i = 0; i < drawing.count; ++i) {
        std::int32_t& c = axis == Axis::X ? drawing[i].x : drawing[i].y;
        c = RoundHalfUp(static_cast<double>(c) * s);
    }
}

void MirrorDrawing(Document& doc, const Messenger& messenger)
{
    Drawing& drawing = doc.drawing;
    for (int i = 0; i < drawing.count; ++i)
        drawing[i].y = SaturateToInt32(-std::int64_t{drawing[i].y});
    RecordSnapshot(doc, messenger);
}

void MoveDrawing(Drawing& drawing, std::int32_t dx, std::int32_t dy)
{
    TranslateDrawing(drawing, dx, dy);
}

void RecentreDrawing(Drawing& drawing)
{
    if (drawing.count == 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    for (int i = 0; i < drawing.count; ++i) {
        drawing[i].x = SaturateToInt32(std::int64_t{drawing[i].x} - b.minX);
        drawing[i].y = SaturateToInt32(std::int64_t{drawing[i].y} - b.minY);
    }
}

void RotateDrawing(Drawing& drawing, std::int32_t degrees)
{
    if (drawing.count == 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    // Integer quotients rounded toward zero; the sums need 64 bits.
    const std::int64_t cx = (std::int64_t{b.minX} + b.maxX) / 2;
    const std::int64_t cy = (std::int64_t{b.minY} + b.maxY) / 2;
    const double turn = DegreesToRadians(degrees);
    for (int i = 0; i < drawing.count; ++i) {
        // The centred coordinates stay exact in 64 bits (and as doubles); only
        // the rotated result is brought back into the int32 range.
        const double x = static_cast<double>(drawing[i].x - cx);
        const double y = static_cast<double>(drawing[i].y - cy);
        const double rho = std::sqrt(x * x + y * y);
        if (rho == 0.0) {
            drawing[i] = {0, 0};
            continue;
        }
        const double phi = turn + std::atan2(y, x);
        drawing[i].x = RoundHalfUp(rho * std::cos(phi));
        drawing[i].y = RoundHalfUp(rho * std::sin(phi));
    }
}

void ReverseCuttingOrder(Drawing& drawing)
{
    for (int i = 0; i < drawing.count / 2; ++i)
        std::swap(drawing[i], drawing[drawing.count - 1 - i]);
}

} // namespace tv
