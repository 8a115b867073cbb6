// The point operations on the Drawing.
#include "core/Drawing.h"

#include "core/Numeric.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tv {

bool SameOutline(const Drawing& a, const Drawing& b)
{
    return a.count == b.count && std::equal(a.begin(), a.end(), b.begin());
}

int HitTestPoint(const Drawing& drawing, std::int32_t x, std::int32_t y)
{
    for (std::int64_t t = 1; t <= 2; ++t) {
        for (int i = drawing.count - 1; i >= 0; --i) {
            const std::int64_t dx = std::int64_t{drawing[i].x} - x;
            const std::int64_t dy = std::int64_t{drawing[i].y} - y;
            if (std::llabs(dx) <= t && std::llabs(dy) <= t)
                return i;
        }
    }
    return -1;
}

int InsertPointAfter(Drawing& drawing, int index, std::int32_t x, std::int32_t y)
{
    if (drawing.count == MaxPoints)
        return index;
    for (int j = drawing.count; j >= index + 2; --j)
        drawing[j] = drawing[j - 1];
    ++drawing.count;
    drawing[index + 1] = {x, y};
    return index;
}

void TranslateDrawing(Drawing& drawing, std::int32_t dx, std::int32_t dy)
{
    for (int i = 0; i < drawing.count; ++i) {
        drawing[i].x = SaturateToInt32(std::int64_t{drawing[i].x} + dx);
        drawing[i].y = SaturateToInt32(std::int64_t{drawing[i].y} + dy);
    }
}

void CentreDrawing(Drawing& drawing)
{
    if (drawing.count == 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    // Integer quotient rounded toward zero, as C division does.
    const std::int64_t s = (std::int64_t{b.minY} + b.maxY) / 2;
    for (int i = 0; i < drawing.count; ++i) {
        drawing[i].x = SaturateToInt32(std::int64_t{drawing[i].x} - b.minX);
        drawing[i].y = SaturateToInt32(drawing[i].y - s);
    }
}

namespace {

// The slope from p to q in single precision; a vertical pair (or q == p) gives FLT_MAX.
float Slope(DrawingPoint p, DrawingPoint q)
{
    const std::int64_t dx = std::int64_t{q.x} - p.x;
    if (dx == 0)
        return std::numeric_limits<float>::max();
    return static_cast<float>(static_cast<double>(std::int64_t{q.y} - p.y) / static_cast<double>(dx));
}

} // namespace

bool PointsCollinear(DrawingPoint p, DrawingPoint q, DrawingPoint r)
{
    return Slope(p, q) == Slope(p, r);
}

void PruneCollinearPoints(Drawing& drawing)
{
    // One pass in place: the points kept so far are pts[0, out), the last two
    // being the i and i + 1 of the step-by-step rule, and pts[next] is point
    // i + 2. A removed point i + 1 just gives its slot to the next point, which
    // is what shifting the tail at every removal gives, in linear time.
    const int count = drawing.count;
    if (count < 3)
        return;
    DrawingPoint* pts = drawing.points.data();
    int out = 2;
    for (int next = 2; next < count; ++next) {
        if (PointsCollinear(pts[out - 2], pts[out - 1], pts[next]))
            pts[out - 1] = pts[next];
        else
            pts[out++] = pts[next];
    }
    drawing.count = out;
}

void ClearDrawing(Drawing& drawing)
{
    drawing.count = 0;
}

DrawingBounds ScanBounds(const Drawing& drawing)
{
    if (drawing.count == 0)
        return {};
    DrawingBounds b{drawing[0].x, drawing[0].x, drawing[0].y, drawing[0].y};
    for (const DrawingPoint& p : drawing) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

XExtent ScanXExtent(const Drawing& drawing)
{
    if (drawing.count == 0)
        return {};
    XExtent e{drawing[0].x, drawing[0].x};
    for (const DrawingPoint& p : drawing) {
        if (p.x > e.max)
            e.max = p.x;
        else if (p.x < e.min)
            e.min = p.x;
    }
    return e;
}

} // namespace tv
