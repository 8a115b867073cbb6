// The profile's outline among the picture's ink: the loop that looks like a
// drawn or filled profile, followed to its line's centre, ordered and resampled.
#include "picture/trace/OutlineTracer.h"

#include "picture/trace/InkContours.h"
#include "picture/trace/LineGaps.h"
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/StraightStrokes.h"

#include <algorithm>
#include <cmath>
#include <functional>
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
// The widest gap in a drawn line that is bridged: 2 * MaxGapRadius pixels.
constexpr int MaxGapRadius = 8;

struct Candidate {
    std::size_t loop = 0;
    bool drawnLine = false; // else a filled shape
    double lineWidth = 0.0;
    double area = 0.0;
};

struct Holes {
    double area = 0.0;
    double perimeter = 0.0;
    std::vector<std::size_t> loops;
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
            holes[owner].loops.push_back(static_cast<std::size_t>(&hole - loops.data()));
        }
    }
    return holes;
}

// The length of the outside that lies farther than reach from every point
// of its holes: a drawn line's round ends and the stretch where its surfaces
// run into one stroke, and any line joined to it from outside.
double LengthAwayFromHoles(const std::vector<InkLoop>& loops, std::size_t outside, const Holes& holes, double reach)
{
    const InkLoop& out = loops[outside];
    const double cell = std::max(4.0, reach);
    const auto cellsX = static_cast<std::size_t>((out.maxX - out.minX) / cell) + 1;
    const auto cellsY = static_cast<std::size_t>((out.maxY - out.minY) / cell) + 1;
    const auto cellOf = [&](const ContourPoint& p) {
        const auto cx = std::min(cellsX - 1, static_cast<std::size_t>(std::max(0.0, (p.x - out.minX) / cell)));
        const auto cy = std::min(cellsY - 1, static_cast<std::size_t>(std::max(0.0, (p.y - out.minY) / cell)));
        return cy * cellsX + cx;
    };
    // The holes' points sorted by cell.
    std::vector<std::size_t> start(cellsX * cellsY + 1, 0);
    for (const std::size_t h : holes.loops)
        for (const ContourPoint& p : loops[h].points)
            ++start[cellOf(p) + 1];
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<ContourPoint> sorted(start.back());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const std::size_t h : holes.loops)
        for (const ContourPoint& p : loops[h].points)
            sorted[fill[cellOf(p)]++] = p;

    double away = 0.0;
    const std::size_t n = out.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ContourPoint& p = out.points[i];
        const std::size_t c = cellOf(p);
        const std::size_t cx = c % cellsX, cy = c / cellsX;
        bool near = false;
        for (std::size_t y = cy > 0 ? cy - 1 : 0; y <= std::min(cellsY - 1, cy + 1) && !near; ++y)
            for (std::size_t x = cx > 0 ? cx - 1 : 0; x <= std::min(cellsX - 1, cx + 1) && !near; ++x)
                for (std::size_t k = start[y * cellsX + x]; k < start[y * cellsX + x + 1] && !near; ++k)
                    near = std::hypot(sorted[k].x - p.x, sorted[k].y - p.y) <= reach;
        if (!near) {
            const ContourPoint& q = out.points[(i + 1) % n];
            away += std::hypot(q.x - p.x, q.y - p.y);
        }
    }
    return away;
}

// How much of the rectangle along its principal axis and across it the
// loop fills: about 0.7 for a profile, 0.79 for an ellipse, near 1 for a box
// or a ruler however turned.
double Boxiness(const InkLoop& loop)
{
    double mx = 0.0, my = 0.0;
    for (const ContourPoint& p : loop.points) {
        mx += p.x;
        my += p.y;
    }
    const double n = static_cast<double>(loop.points.size());
    mx /= n;
    my /= n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (const ContourPoint& p : loop.points) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    double lowU = 0.0, highU = 0.0, lowV = 0.0, highV = 0.0;
    for (const ContourPoint& p : loop.points) {
        const double u = (p.x - mx) * ux + (p.y - my) * uy;
        const double v = -(p.x - mx) * uy + (p.y - my) * ux;
        lowU = std::min(lowU, u);
        highU = std::max(highU, u);
        lowV = std::min(lowV, v);
        highV = std::max(highV, v);
    }
    const double box = (highU - lowU) * (highV - lowV);
    return box > 0.0 ? loop.area / box : 1.0;
}

// The outsides that may be the profile: a drawn line round an empty inside,
// or a solid shape, elongated as a profile is (thickness under 40 % of the
// chord), not a frame, a filled box or a ruler. The largest wins, unless a larger
// drawn line has other ink joined to it. openLine is the longest thin line
// with no inside, if any (loops.size() if none).
bool ChooseProfile(const std::vector<InkLoop>& loops, Candidate& chosen, std::size_t& openLine)
{
    openLine = loops.size();
    const std::vector<Holes> holes = HolesOfEachOutside(loops);
    bool found = false;
    double joined = 0.0; // the largest drawn line with something joined to it
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const InkLoop& out = loops[k];
        if (out.area <= 0.0)
            continue;
        const double w = static_cast<double>(out.maxX) - out.minX;
        const double h = static_cast<double>(out.maxY) - out.minY;
        const double boxArea = w * h;
        const double diagonal2 = w * w + h * h;
        if (boxArea <= 0.0 || out.area > 0.9 * boxArea || out.area > 0.3 * diagonal2 || Boxiness(out) > 0.88)
            continue;
        const double ink = out.area - holes[k].area;
        Candidate c;
        c.loop = k;
        c.area = out.area;
        if (holes[k].area >= 0.35 * out.area) {
            c.drawnLine = true;
            c.lineWidth = 2.0 * ink / (out.perimeter + holes[k].perimeter);
            // A drawn line's outside runs round its inside a width away,
            // farther only at its round ends and where the surfaces run into
            // one stroke at the tail (some tens of widths at a cusp). Farther
            // along more, something joins it from outside (an axis, a datum
            // line): tracing that would give a wrong outline.
            if (LengthAwayFromHoles(loops, k, holes[k], 2.0 * c.lineWidth + 2.0) > 60.0 * c.lineWidth + 20.0) {
                joined = std::max(joined, out.area);
                continue;
            }
        } else if (2.0 * ink / out.perimeter < std::max(3.0, 0.02 * std::sqrt(diagonal2))) {
            // A thin open line: no inside to trace round. Elongated as a
            // profile is, it may be one broken by gaps (an axis's L is not).
            if (std::min(w, h) <= 0.5 * std::max(w, h) &&
                (openLine == loops.size() || out.perimeter > loops[openLine].perimeter))
                openLine = k;
            continue;
        }
        if (!found || c.area > chosen.area) {
            chosen = c;
            found = true;
        }
    }
    return found && chosen.area > joined;
}

// Whether some point of the loop lies in the box (an axis's L spans the
// box of a profile beside it without coming near).
bool Overlap(const InkLoop& loop, const PixelBox& box)
{
    if (loop.maxX < static_cast<float>(box.left) || loop.minX > static_cast<float>(box.right) ||
        loop.maxY < static_cast<float>(box.top) || loop.minY > static_cast<float>(box.bottom))
        return false;
    for (const ContourPoint& p : loop.points)
        if (p.x >= static_cast<float>(box.left) && p.x <= static_cast<float>(box.right) &&
            p.y >= static_cast<float>(box.top) && p.y <= static_cast<float>(box.bottom))
            return true;
    return false;
}

// A drawn line broken by small gaps: the box round the longest open line
// and the ink near it, widened by growing discs until a profile's loop goes
// round, as a thicker drawn line. The loop comes back in picture pixels.
enum class Bridged { Yes, No, Cancelled };

Bridged BridgeGaps(const TracePicture& picture, const std::vector<InkLoop>& loops, std::size_t openLine,
                   std::vector<ContourPoint>& outline, Candidate& chosen, const std::function<bool()>& goOn)
{
    const int margin = 4 * MaxGapRadius + 2;
    PixelBox box{static_cast<std::int32_t>(loops[openLine].minX) - margin,
                 static_cast<std::int32_t>(loops[openLine].minY) - margin,
                 static_cast<std::int32_t>(loops[openLine].maxX) + margin + 1,
                 static_cast<std::int32_t>(loops[openLine].maxY) + margin + 1};
    // The other pieces of the line reach out of the first one's box.
    for (bool grown = true; grown;) {
        grown = false;
        for (const InkLoop& loop : loops) {
            if (loop.area <= 0.0 || !Overlap(loop, box))
                continue;
            const PixelBox wider{std::min(box.left, static_cast<std::int32_t>(loop.minX) - margin),
                                 std::min(box.top, static_cast<std::int32_t>(loop.minY) - margin),
                                 std::max(box.right, static_cast<std::int32_t>(loop.maxX) + margin + 1),
                                 std::max(box.bottom, static_cast<std::int32_t>(loop.maxY) + margin + 1)};
            if (wider.left != box.left || wider.top != box.top || wider.right != box.right ||
                wider.bottom != box.bottom) {
                box = wider;
                grown = true;
            }
        }
    }
    const auto widenedLoop = [&](int radius, std::vector<ContourPoint>& loop, bool fillGapsOnly) {
        PixelBox clipped = box;
        InkContours widened =
            TraceInkContours(fillGapsOnly ? BridgeInkGaps(picture.grey, picture.threshold, clipped, radius)
                                          : WidenInk(picture.grey, picture.threshold, clipped, radius),
                             picture.threshold, MinLoopCrossings, MaxLoopPoints, {});
        std::size_t stillOpen = 0;
        if (widened.status != ContourStatus::Ok || !ChooseProfile(widened.loops, chosen, stillOpen) ||
            !chosen.drawnLine)
            return false;
        // Filling also fills the inside where the surfaces run closer than
        // the gap: the line's width is then the open line's own.
        if (fillGapsOnly)
            chosen.lineWidth = 2.0 * loops[openLine].area / loops[openLine].perimeter;
        loop = std::move(widened.loops[chosen.loop].points);
        for (ContourPoint& p : loop) {
            p.x += static_cast<float>(clipped.left);
            p.y += static_cast<float>(clipped.top);
        }
        return true;
    };
    // The first width that closes the loop leaves the bridge pinched to a
    // point; half as wide again bridges the gap with a sag of a fifth of
    // it, where the inside is wide enough to stay open (twice: an eighth,
    // but each widening blurs the line's own staircase more).
    // Filling only the gaps keeps the line's own edge; where a gap is too
    // slanted for the sixteen directions, the whole line is widened.
    for (const int radius : {1, 2, 3, 4, 6, MaxGapRadius}) {
        if (!goOn())
            return Bridged::Cancelled;
        if (widenedLoop(radius, outline, true))
            return Bridged::Yes;
    }
    for (const int radius : {1, 2, 3, 4, 6, MaxGapRadius}) {
        if (!goOn())
            return Bridged::Cancelled;
        if (!widenedLoop(radius, outline, false))
            continue;
        for (const int wider : {radius + (radius + 1) / 2, 2 * radius})
            if (widenedLoop(wider, outline, false))
                return Bridged::Yes;
        return widenedLoop(radius, outline, false) ? Bridged::Yes : Bridged::No;
    }
    return Bridged::No;
}

TracedCurve Failed(TraceStatus status)
{
    TracedCurve result;
    result.status = status;
    return result;
}

TracedCurve FindCurve(const TracePicture& picture, const TraceProgress& progress)
{
    const auto stepDone = [&](double done) { return !progress || progress(done); };
    // Every pixel ink: one block, no outline in it.
    if (picture.threshold >= 255 && !picture.grey.pixels.empty())
        return Failed(TraceStatus::NotClosed);
    InkContours contours = TraceInkContours(picture.grey, picture.threshold, MinLoopCrossings, MaxLoopPoints,
                                            [&](double done) { return stepDone(0.8 * done); });
    if (contours.status == ContourStatus::Cancelled)
        return Failed(TraceStatus::Cancelled);
    if (contours.status == ContourStatus::TooMuchWork)
        return Failed(TraceStatus::TooMuchWork);
    // Straight construction lines touching the outline are taken out first.
    const StrokeCleaning cleaning = TakeOutStraightStrokes(picture, contours.loops, [&] { return stepDone(0.8); });
    if (cleaning.cancelled)
        return Failed(TraceStatus::Cancelled);
    if (cleaning.picture)
        contours = TraceInkContours(cleaning.picture->grey, picture.threshold, MinLoopCrossings, MaxLoopPoints,
                                    [&](double) { return stepDone(0.8); });
    if (contours.status != ContourStatus::Ok)
        return Failed(contours.status == ContourStatus::Cancelled ? TraceStatus::Cancelled : TraceStatus::TooMuchWork);
    // Ink only in specks too small to be a profile is no ink to trace.
    if (!contours.anyInk || contours.loops.empty())
        return Failed(TraceStatus::NoInk);

    Candidate chosen;
    std::size_t openLine = 0;
    std::vector<ContourPoint> outline;
    if (ChooseProfile(contours.loops, chosen, openLine)) {
        outline = contours.loops[chosen.loop].points;
    } else {
        if (openLine == contours.loops.size())
            return Failed(TraceStatus::NotClosed);
        const Bridged bridged = BridgeGaps(cleaning.picture ? *cleaning.picture : picture, contours.loops, openLine,
                                           outline, chosen, [&] { return stepDone(0.8); });
        if (bridged != Bridged::Yes)
            return Failed(bridged == Bridged::Cancelled ? TraceStatus::Cancelled : TraceStatus::NotClosed);
    }
    if (!stepDone(0.85))
        return Failed(TraceStatus::Cancelled);

    TracedCurve result;
    result.step = CurveStep;
    result.drawnLine = chosen.drawnLine;
    result.lineWidth = chosen.lineWidth;
    result.points = SmoothLoop(ResampleLoop(outline, CurveStep), CurveStep);
    // A drawn line's outside lies half its width outside its centre, all
    // round, even where the two surfaces run into one stroke at the tail.
    if (chosen.drawnLine)
        result.points = OffsetInward(result.points, chosen.lineWidth / 2.0, CurveStep);
    if (!stepDone(0.95))
        return Failed(TraceStatus::Cancelled);
    result.status = TraceStatus::Ok;
    return result;
}

TracedOutline FailedOutline(TraceStatus status)
{
    TracedOutline result;
    result.status = status;
    return result;
}

} // namespace

TracedCurve FindOutlineCurve(const TracePicture& picture, const CurveRequest& request, const TraceProgress& progress)
{
    (void)request;
    try {
        return FindCurve(picture, progress);
    } catch (const std::bad_alloc&) {
        return Failed(TraceStatus::TooMuchWork);
    } catch (const std::length_error&) {
        return Failed(TraceStatus::TooMuchWork);
    }
}

TracedOutline StationsOnCurve(const TracedCurve& curve, const TraceRequest& request)
{
    if (curve.status != TraceStatus::Ok)
        return FailedOutline(curve.status);
    try {
        return StationsOnLoop(curve.points, curve.step, request);
    } catch (const std::bad_alloc&) {
        return FailedOutline(TraceStatus::TooMuchWork);
    } catch (const std::length_error&) {
        return FailedOutline(TraceStatus::TooMuchWork);
    }
}

TracedOutline TraceOutline(const TracePicture& picture, const TraceRequest& request, const TraceProgress& progress)
{
    const TracedCurve curve = FindOutlineCurve(picture, request.curve, progress);
    if (curve.status != TraceStatus::Ok)
        return FailedOutline(curve.status);
    TracedOutline result = StationsOnCurve(curve, request);
    if (result.status == TraceStatus::Ok && progress && !progress(1.0))
        return FailedOutline(TraceStatus::Cancelled);
    return result;
}

} // namespace tv
