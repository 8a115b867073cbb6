// The deformations of the whole outline applied step by step from the Deformations dialog.
#pragma once

#include <cstdint>
#include <optional>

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
// is journalled by itself. -INT32_MIN saturates to INT32_MAX.
void MirrorDrawing(Document& doc, const Messenger& messenger);
// The same without the snapshot, for a session of steps journalled as one.
void MirrorPoints(Drawing& drawing);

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

// The two ends of a profile's chord, as point indices.
struct ChordEnds {
    int trailingEdge = -1;
    int leadingEdge = -1; // the point farthest from the trailing edge
};

// The trailing edge is the tail end of the outline's longest span (the pair
// of points farthest apart): of its two ends, the one around which the
// outline is thinner, and where both are alike the one of larger x (then the
// first). Both -1 when the outline has fewer than two distinct points.
ChordEnds FindChordEnds(const Drawing& drawing);

// The chord between the grid points: from the farthest point of the nose
// (a curve fitted across the nose's points) to the middle of the tail (of a
// blunt tail, halfway between its corners), in drawing units.
struct ChordLine {
    double leadX = 0.0;
    double leadY = 0.0;
    double tailX = 0.0;
    double tailY = 0.0;
};
std::optional<ChordLine> FindChordLine(const Drawing& drawing);

// Turns and moves the outline so that its chord lies on the x axis, the
// leading edge at the origin and the trailing edge on +x, by the exact
// (sub-unit) angle of the chord; each coordinate rounded half up. The chord
// runs from the middle of the tail (FindChordEnds' trailing edge, or the
// middle of a blunt tail) to the farthest point of the nose, both found
// between the grid points. Returns false, changing nothing, when there is
// no chord (fewer than two distinct points). No point is left more than a
// unit ahead of the leading edge or behind the tail, so the .DAT export's
// chord is this one.
bool PutChordOnAxis(Drawing& drawing);

} // namespace tv
