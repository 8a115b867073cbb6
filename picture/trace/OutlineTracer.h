// Tracing a profile's whole outline on a picture at its full resolution, into N points a cutter can follow.
#pragma once

#include "picture/GreyImage.h"
#include "picture/trace/InkContours.h"
#include "state/TracePicture.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tv {

// A point in picture pixels: x to the right, y downward; (0.5, 0.5) is the
// centre of the top-left pixel.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
};

enum class PointSpacing {
    Cosine, // closer at the leading and trailing edges
    Even,   // equal steps along each surface
};

// What the slow part of a trace reads besides the picture: where the user
// pointed when the page holds several profiles.
struct CurveRequest {
    std::optional<PicturePoint> pick; // picture pixels; none: the page must hold one profile
};

constexpr int MinTracePoints = 20;
constexpr int MaxTracePoints = 3000;
constexpr int DefaultTracePoints = 160;

struct TraceRequest {
    CurveRequest curve;
    int pointCount = DefaultTracePoints; // MinTracePoints ... MaxTracePoints, in all (brought into that range)
    PointSpacing spacing = PointSpacing::Cosine;
    // Each point is the pixel centre (x = column + 0.5, y = row + 0.5)
    // closest to the traced curve near its station, no two consecutive ones
    // equal, so that the Drawing's integer grid adds no rounding error of its
    // own; off, the points lie on the sub-pixel curve.
    bool snapToPixelCentres = true;
};

enum class TraceStatus {
    Ok,          // points holds the whole outline
    NoInk,       // nothing dark enough to trace
    NotClosed,   // the largest outline does not close on itself
    TooMuchWork, // the bound on time or memory was reached first
    Cancelled,   // the progress callback asked to stop
    NotProfileShaped, // ink enough, but no outline has a profile's shape
    TouchesEdge,      // the outline runs along the picture's edge (cut by it)
    SeveralProfiles,  // several comparable profiles and none picked (profilesFound says how many)
    TooManyPoints,    // more points asked than the outline holds (maxPointCount says how many fit)
    ProfilesTouch,    // outlines drawn touching: one loop round several profiles
    LineAlongOutline, // a line runs along the outline, or more than a small mark is joined to it
};

// The profile's outline as a smooth closed curve, before it is cut into
// stations: found once per picture and threshold, re-stationed for each
// count and spacing in milliseconds.
struct TracedCurve {
    TraceStatus status = TraceStatus::NoInk;
    std::vector<PicturePoint> points; // when Ok: closed, evenly spaced step apart
    double step = 0.5;
    bool drawnLine = false; // the centre of a drawn line, else a filled shape's boundary
    double lineWidth = 0.0; // of a drawn line, in pixels
    int profilesFound = 0;  // with SeveralProfiles: how many
};

struct TracedOutline {
    TraceStatus status = TraceStatus::NoInk;
    // When Ok: exactly the requested count, points[0] at the trailing edge,
    // then the upper surface (smaller picture y) to the leading edge and the
    // lower surface back; the trailing edge is not repeated at the end (the
    // .DAT export closes the loop itself). Empty otherwise.
    std::vector<PicturePoint> points;
    int leadingEdgeIndex = 0; // the point farthest from the trailing edge
    int maxPointCount = 0;    // with TooManyPoints: the largest count the outline holds
    int profilesFound = 0;    // with SeveralProfiles: how many
};

// Called now and then with the share of the work done (0 to 1); returning
// false cancels the trace.
using TraceProgress = std::function<bool(double done)>;

// The slow part: the profile's curve among the picture's ink, sub-pixel.
// Bounded in time and memory by the picture's size; never throws.
TracedCurve FindOutlineCurve(const TracePicture& picture, const CurveRequest& request,
                             const TraceProgress& progress = {});

// The fast part: an Ok curve ordered from its trailing edge and cut into the
// request's stations (request.curve is not read). Never throws.
TracedOutline StationsOnCurve(const TracedCurve& curve, const TraceRequest& request);

// Both parts: finds the profile's outline — the centre of a drawn line of any thickness,
// or the boundary of a filled shape — sub-pixel, and resamples it by the
// request. Runs in time and memory bounded by the picture's size; never
// throws (an allocation failure is TooMuchWork).
TracedOutline TraceOutline(const TracePicture& picture, const TraceRequest& request,
                           const TraceProgress& progress = {});

} // namespace tv
