// The traced outline as a smooth closed curve: evenly resampled, smoothed to
// sub-pixel, moved inward to a line's centre, then cut into stations.
#pragma once

#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"

#include <cstddef>
#include <vector>

namespace tv {

// The curve's points are the picture's points.
using CurvePoint = PicturePoint;

// The index of the loop's point farthest from (x, y) (the first of equals).
template <class Point>
std::size_t FarthestPoint(const std::vector<Point>& loop, double x, double y)
{
    std::size_t best = 0;
    double bestDistance = -1.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const double dx = static_cast<double>(loop[i].x) - x, dy = static_cast<double>(loop[i].y) - y;
        const double d = dx * dx + dy * dy;
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Points about step apart along the closed polyline (at least 8), the first
// at its first point.
std::vector<CurvePoint> ResampleLoop(const std::vector<CurvePoint>& loop, double step);
std::vector<CurvePoint> ResampleLoop(const std::vector<ContourPoint>& loop, double step);

// Smooths an evenly spaced closed curve (step apart) by local cubic fits
// whose span follows the curvature: wide on flat stretches, where a one-bit
// staircase needs it, narrow at the nose and at a sharp tail. A square
// corner between two straight sides (a spar notch's; not the nose nor the
// tail) is kept: each side is fitted up to it and not across, and the
// corner's vertex is where the two sides' lines meet. Linear in the loop.
std::vector<CurvePoint> SmoothLoop(const std::vector<CurvePoint>& loop, double step);

// A corner SmoothLoop kept square: the vertex nearest it and the point
// where its two sides meet.
struct CurveCorner {
    std::size_t at = 0;
    CurvePoint point;
};

// The kept corners of a smoothed, evenly spaced curve (step apart), in
// order: found as SmoothLoop finds them, its straight sides making them
// plain. Linear in the loop.
std::vector<CurveCorner> CurveCorners(const std::vector<CurvePoint>& loop, double step);

// Twice the signed area: positive when the inside is on the left of the walk
// (the winding of an ink island's outside, see InkLoop).
double SignedArea(const std::vector<CurvePoint>& loop);

// The curve moved by distance toward its inside along its normals, with the
// little loops a sharp convex corner makes cut away, evenly resampled; at a
// kept corner each side is moved along its own normal and the corner to
// where the moved sides meet.
std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& loop, double distance, double step);
// The same with a distance for each point (a line of uneven width).
std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& loop, const std::vector<double>& distances,
                                     double step);

// The closed curve (evenly spaced) ordered from its trailing edge over the
// upper surface (smaller y) and resampled by the request; Ok with exactly
// request.pointCount points, or NotClosed when the curve has no profile's
// shape (too short for the points asked, no distinct ends).
TracedOutline StationsOnLoop(const std::vector<CurvePoint>& loop, double step, const TraceRequest& request);

} // namespace tv
