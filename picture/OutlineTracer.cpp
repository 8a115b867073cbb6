// The profile's outline among the picture's ink: the loop that looks like a
// drawn or filled profile, followed to its line's centre, ordered and resampled.
#include "picture/OutlineTracer.h"

#include "picture/InkContours.h"
#include "picture/OutlineCurve.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace tv {
namespace {

// Loops shorter than this cannot be a profile (a chord of about 10 px); they
// are specks, grain, letters' holes, and are not kept.
constexpr int MinLoopCrossings = 24;
// The points of all kept loops, in all (8 bytes each).
constexpr std::int64_t MaxLoopPoints = 8'000'000;
// The spacing of the curve between the contour and the stations.
constexpr double CurveStep = 0.5;

struct Candidate {
    std::size_t loop = 0;
    bool drawnLine = false; // else a filled shape
    double lineWidth = 0.0;
    double area = 0.0;
};

struct Holes {
    double area = 0.0;
    double perimeter = 0.0;
};

// The ink island each hole belongs to: the smallest outside that holds it.
std::vector<Holes> HolesOfEachOutside(const std::vector<InkLoop>& loops)
{
    std::vector<Holes> holes(loops.size());
    for (const InkLoop& hole : loops) {
        if (hole.area >= 0.0)
            continue;
        std::size_t owner = loops.size();
        for (std::size_t k = 0; k < loops.size(); ++k) {
            const InkLoop& out = loops[k];
            if (out.area <= -hole.area || out.minX > hole.minX || out.maxX < hole.maxX || out.minY > hole.minY ||
                out.maxY < hole.maxY)
                continue;
            if (owner < loops.size() && loops[owner].area <= out.area)
                continue;
            if (LoopContains(out, hole.points[0].x, hole.points[0].y))
                owner = k;
        }
        if (owner < loops.size()) {
            holes[owner].area += -hole.area;
            holes[owner].perimeter += hole.perimeter;
        }
    }
    return holes;
}

// The outsides that may be the profile: a drawn line round an empty inside,
// or a solid shape, elongated as a profile is (thickness under 40 % of the
// chord), not a frame or a filled box. The largest wins.
bool ChooseProfile(const std::vector<InkLoop>& loops, Candidate& chosen)
{
    const std::vector<Holes> holes = HolesOfEachOutside(loops);
    bool found = false;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const InkLoop& out = loops[k];
        if (out.area <= 0.0)
            continue;
        const double w = static_cast<double>(out.maxX) - out.minX;
        const double h = static_cast<double>(out.maxY) - out.minY;
        const double boxArea = w * h;
        const double diagonal2 = w * w + h * h;
        if (boxArea <= 0.0 || out.area > 0.9 * boxArea || out.area > 0.3 * diagonal2)
            continue;
        const double ink = out.area - holes[k].area;
        Candidate c;
        c.loop = k;
        c.area = out.area;
        if (holes[k].area >= 0.35 * out.area) {
            c.drawnLine = true;
            c.lineWidth = 2.0 * ink / (out.perimeter + holes[k].perimeter);
        } else if (2.0 * ink / out.perimeter < std::max(3.0, 0.02 * std::sqrt(diagonal2))) {
            continue; // a thin open line: no inside to trace round
        }
        if (!found || c.area > chosen.area) {
            chosen = c;
            found = true;
        }
    }
    return found;
}

TracedOutline Failed(TraceStatus status)
{
    TracedOutline result;
    result.status = status;
    return result;
}

TracedOutline Trace(const TracePicture& picture, const TraceRequest& request, const TraceProgress& progress)
{
    const auto stepDone = [&](double done) { return !progress || progress(done); };
    const InkContours contours = TraceInkContours(picture.grey, picture.threshold, MinLoopCrossings, MaxLoopPoints,
                                                  [&](double done) { return stepDone(0.8 * done); });
    if (contours.status == ContourStatus::Cancelled)
        return Failed(TraceStatus::Cancelled);
    if (contours.status == ContourStatus::TooMuchWork)
        return Failed(TraceStatus::TooMuchWork);
    // Ink only in specks too small to be a profile is no ink to trace.
    if (!contours.anyInk || contours.loops.empty())
        return Failed(TraceStatus::NoInk);

    Candidate chosen;
    if (!ChooseProfile(contours.loops, chosen))
        return Failed(TraceStatus::NotClosed);
    if (!stepDone(0.85))
        return Failed(TraceStatus::Cancelled);

    std::vector<CurvePoint> curve =
        SmoothLoop(ResampleLoop(contours.loops[chosen.loop].points, CurveStep), CurveStep);
    // A drawn line's outside lies half its width outside its centre, all
    // round, even where the two surfaces run into one stroke at the tail.
    if (chosen.drawnLine)
        curve = OffsetInward(curve, chosen.lineWidth / 2.0, CurveStep);
    if (!stepDone(0.95))
        return Failed(TraceStatus::Cancelled);
    TracedOutline result = StationsOnLoop(curve, CurveStep, request);
    if (result.status == TraceStatus::Ok && !stepDone(1.0))
        return Failed(TraceStatus::Cancelled);
    return result;
}

} // namespace

TracedOutline TraceOutline(const TracePicture& picture, const TraceRequest& request, const TraceProgress& progress)
{
    try {
        return Trace(picture, request, progress);
    } catch (const std::bad_alloc&) {
        return Failed(TraceStatus::TooMuchWork);
    } catch (const std::length_error&) {
        return Failed(TraceStatus::TooMuchWork);
    }
}

} // namespace tv
