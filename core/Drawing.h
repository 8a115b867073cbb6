// The outline being digitised: an ordered list of integer points in cutting order.
#pragma once

#include <array>
#include <cstdint>

namespace tv {

constexpr int MaxPoints = 3000;

struct DrawingPoint {
    std::int32_t x = 0; // drawing units right of the origin
    std::int32_t y = 0; // drawing units above the origin
    friend bool operator==(const DrawingPoint&, const DrawingPoint&) = default;
};

// Slots from count on hold no point; nothing may rely on their contents.
struct Drawing {
    std::array<DrawingPoint, MaxPoints> points{};
    int count = 0;

    const DrawingPoint* begin() const { return points.data(); }
    const DrawingPoint* end() const { return points.data() + count; }
    DrawingPoint& operator[](int i) { return points[static_cast<std::size_t>(i)]; }
    const DrawingPoint& operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};

// The same points in the same order (the slots past count do not count).
bool SameOutline(const Drawing& a, const Drawing& b);

// Index of the point within 1, then within 2 units of (x, y) (square
// neighbourhood, highest index first), or -1.
int HitTestPoint(const Drawing& drawing, std::int32_t x, std::int32_t y);

// Not journalled. A full Drawing refuses the insertion silently: the point has
// no slot, and the callers (drag with Shift, the list's Insert button) have
// nothing better to tell the user than the append message would.
int InsertPointAfter(Drawing& drawing, int index, std::int32_t x, std::int32_t y);

// Integer moves saturate at the int32 range rather than wrap.
void TranslateDrawing(Drawing& drawing, std::int32_t dx, std::int32_t dy);
// Leftmost point to x = 0, vertical middle (rounded toward zero) to y = 0.
void CentreDrawing(Drawing& drawing);
bool PointsCollinear(DrawingPoint p, DrawingPoint q, DrawingPoint r);
// Removes the middle of every three consecutive collinear points, in place.
void PruneCollinearPoints(Drawing& drawing);
void ClearDrawing(Drawing& drawing);

// The smallest and largest coordinates of the points; all 0 when empty.
struct DrawingBounds {
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
};
DrawingBounds ScanBounds(const Drawing& drawing);

// Smallest and largest x with the first point seeding both; a greater x
// replaces the maximum, otherwise a smaller one the minimum. Empty: 0, 0.
struct XExtent {
    std::int32_t min = 0;
    std::int32_t max = 0;
};
XExtent ScanXExtent(const Drawing& drawing);

} // namespace tv
