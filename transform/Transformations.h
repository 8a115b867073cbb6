// The deformations of the whole outline applied step by step from the Deformations dialog.
#pragma once

#include <cstdint>

namespace tv {

struct Document;
struct Drawing;
struct Messenger;

constexpr double LineFactor = 1.1; // one small stretch or zoom step
constexpr double PageFactor = 1.5; // one large stretch or zoom step
constexpr std::int32_t LineShift = 1;  // drawing units of one small move step
constexpr std::int32_t PageShift = 10; // drawing units of one large move step
// Ten decimals on purpose: the angles of every deformation are converted with
// this value, and the results (e.g. a projection by 30 degrees) depend on it.
constexpr double PiApprox = 3.1415926535;

enum class ScaleAxes { X, Y, Both };
enum class Axis { X, Y };

// Whole degrees to radians as degrees * PiApprox / 180.0, in that order.
double DegreesToRadians(std::int32_t degrees);

// Every chosen coordinate c becomes RoundHalfUp(c * factor) when enlarging,
// RoundHalfUp(c / factor) when shrinking (a division, not a multiplication by
// the reciprocal); x before y. The origin is the fixed point. Results outside
// the int32 range saturate.
void ScaleDrawing(Drawing& drawing, ScaleAxes axes, double factor, bool enlarge);

// Every coordinate c of the axis becomes RoundHalfUp(c * sin(degrees)).
void ProjectDrawing(Drawing& drawing, Axis axis, std::int32_t degrees);

// y becomes -y (about the horizontal axis through the origin), then a
// snapshot is recorded, also for an empty Drawing. The only deformation that
// is journalled. -INT32_MIN saturates to INT32_MAX.
void MirrorDrawing(Document& doc, const Messenger& messenger);

// x += dx, y += dy for every point, saturating: the dialog's move steps.
void MoveDrawing(Drawing& drawing, std::int32_t dx, std::int32_t dy);

// Moves the lower-left corner of the bounding box to the origin (the two
// minima are taken independently). Saturates rather than wraps.
void RecentreDrawing(Drawing& drawing);

// Centres the outline's bounding box on the origin (centre rounded toward
// zero) and turns it counter-clockwise by degrees about it; the outline is
// not moved back. A point at the centre stays at (0, 0).
void RotateDrawing(Drawing& drawing, std::int32_t degrees);

// Reverses the order of the points; coordinates are unchanged.
void ReverseCuttingOrder(Drawing& drawing);

} // namespace tv
