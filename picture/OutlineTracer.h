// Tracing a profile's whole outline on a picture at its full resolution, into N points a cutter can follow.
#pragma once

#include "picture/GreyImage.h"

#include <functional>
#include <vector>

namespace tv {

enum class PointSpacing {
    Cosine, // closer at the leading and trailing edges
    Even,   // equal steps along each surface
};

constexpr int MinTracePoints = 20;
constexpr int MaxTracePoints = 3000;
constexpr int DefaultTracePoints = 160;

struct TraceRequest {
    int pointCount = DefaultTracePoints; // MinTracePoints ... MaxTracePoints, in all (brought into that range)
    PointSpacing spacing = PointSpacing::Cosine;
    // Each point is the pixel centre (x = column + 0.5, y = row + 0.5)
    // closest to the traced curve near its station, no two consecutive ones
    // equal, so that the Drawing's integer grid adds no rounding error of its
    // own; off, the points lie on the sub-pixel curve.
    bool snapToPixelCentres = true;
};

// The picture as the tracer reads it: the grey at full resolution with its
// paper evened out, and the cut's threshold (ink at or below it). A one-bit
// bitmap is 0 for ink and 255 for paper with the threshold 127.
struct TracePicture {
    GreyImage grey;
    int threshold = 127;
};

// A point in picture pixels: x to the right, y downward; (0.5, 0.5) is the
// centre of the top-left pixel.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
};

enum class TraceStatus {
    Ok,          // points holds the whole outline
    NoInk,       // nothing dark enough to trace
    NotClosed,   // the largest outline does not close on itself
    TooMuchWork, // the bound on time or memory was reached first
    Cancelled,   // the progress callback asked to stop
};

struct TracedOutline {
    TraceStatus status = TraceStatus::NoInk;
    // When Ok: exactly the requested count, points[0] at the trailing edge,
    // then the upper surface (smaller picture y) to the leading edge and the
    // lower surface back; the trailing edge is not repeated at the end (the
    // .DAT export closes the loop itself). Empty otherwise.
    std::vector<PicturePoint> points;
    int leadingEdgeIndex = 0; // the point farthest from the trailing edge
};

// Called now and then with the share of the work done (0 to 1); returning
// false cancels the trace.
using TraceProgress = std::function<bool(double done)>;

// Finds the profile's outline — the centre of a drawn line of any thickness,
// or the boundary of a filled shape — sub-pixel, and resamples it by the
// request. Runs in time and memory bounded by the picture's size; never
// throws (an allocation failure is TooMuchWork).
TracedOutline TraceOutline(const TracePicture& picture, const TraceRequest& request,
                           const TraceProgress& progress = {});

} // namespace tv
