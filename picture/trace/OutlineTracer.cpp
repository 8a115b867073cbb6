// The profile's outline among the picture's ink: the loop that looks like a
// drawn or filled profile, followed to its line's centre, ordered and resampled.
#include "picture/trace/OutlineTracer.h"

#include "picture/trace/FilledTail.h"
#include "picture/trace/GridLines.h"
#include "picture/trace/InkContours.h"
#include "picture/trace/LineGaps.h"
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/ProfileShape.h"
#include "picture/trace/StraightStrokes.h"
#include "picture/trace/TouchingMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <numeric>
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
    std::vector<std::size_t> insides; // a drawn line's holes
    // With marks cut off it: the outside as cut (empty: the loop's own).
    std::vector<ContourPoint> cutOutside;
};

struct Holes {
    double area = 0.0;
    double perimeter = 0.0;
    std::vector<std::size_t> loops;
};

// The ink island each hole belongs to, as the contour scan found it.
std::vector<Holes> HolesOfEachOutside(const std::vector<InkLoop>& loops)
{
    std::vector<Holes> holes(loops.size());
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const InkLoop& hole = loops[k];
        if (hole.area >= 0.0 || hole.owner < 0 || static_cast<std::size_t>(hole.owner) >= loops.size())
            continue;
        Holes& of = holes[static_cast<std::size_t>(hole.owner)];
        of.area += -hole.area;
        of.perimeter += hole.perimeter;
        of.loops.push_back(k);
    }
    return holes;
}

// The outside that lies farther than reach from every point of its holes:
// a drawn line's round ends and the stretch where its surfaces run into one
// stroke at the tail, and anything joined to it from outside.
struct AwayFromHoles {
    double length = 0.0;
    // Separate stretches of it at least reach long, a gap under reach
    // bridged: a closed drawn outline has one, at its tail; a second is a
    // spike, a leader's stub or a letter joined to the line.
    int stretches = 0;
    // Of them, those reaching neither end of the loop's longest span: not
    // the tail's stroke, something joined (on a blunt tail, the only one).
    int awayFromEnds = 0;
};

AwayFromHoles LengthAwayFromHoles(const InkLoop& out, const std::vector<const std::vector<ContourPoint>*>& holes,
                                  double reach)
{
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
    for (const std::vector<ContourPoint>* hole : holes)
        for (const ContourPoint& p : *hole)
            ++start[cellOf(p) + 1];
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<ContourPoint> sorted(start.back());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const std::vector<ContourPoint>* hole : holes)
        for (const ContourPoint& p : *hole)
            sorted[fill[cellOf(p)]++] = p;

    AwayFromHoles away;
    const std::size_t n = out.points.size();
    std::vector<char> isAway(n, 0);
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
            away.length += std::hypot(q.x - p.x, q.y - p.y);
            isAway[i] = 1;
        }
    }
    // The stretches, walked from a near point so that none is cut in two.
    std::size_t first = 0;
    while (first < n && isAway[first])
        ++first;
    if (first == n)
        return away;
    const LoopEnds ends = EndsOfLoop(out.points);
    double run = 0.0, gap = 0.0;
    bool atEnd = false;
    const auto close = [&] {
        away.stretches += run >= reach;
        away.awayFromEnds += run >= reach && !atEnd;
        run = gap = 0.0;
        atEnd = false;
    };
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = (first + k) % n;
        const ContourPoint &p = out.points[(first + k - 1) % n], &q = out.points[i];
        const double step = std::hypot(q.x - p.x, q.y - p.y);
        if (isAway[i]) {
            run += step + (run > 0.0 ? gap : 0.0);
            gap = 0.0;
            atEnd = atEnd || i == ends.first || i == ends.second;
        } else if (run > 0.0 && (gap += step) >= reach) {
            close();
        }
    }
    close();
    return away;
}

// The loop's extent along its principal axis and across it.
struct Spread {
    double along = 0.0;
    double across = 0.0;
};

Spread SpreadOf(const InkLoop& loop)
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
    return {highU - lowU, highV - lowV};
}

// How much of the rectangle along its principal axis and across it the
// loop fills: about 0.7 for a profile, 0.79 for an ellipse, near 1 for a box
// or a ruler however turned.
double Boxiness(const InkLoop& loop)
{
    const Spread s = SpreadOf(loop);
    const double box = s.along * s.across;
    return box > 0.0 ? loop.area / box : 1.0;
}

// How far a pick is from the loop: the distance to its boundary, a loop
// round the pick before any other (of a rib and the sheeting line drawn
// inside it, the one whose line is nearer the click).
double PickDistance(const InkLoop& loop, PicturePoint at)
{
    double best = 1e300;
    for (const ContourPoint& p : loop.points)
        best = std::min(best, std::hypot(static_cast<double>(p.x) - at.x, static_cast<double>(p.y) - at.y));
    const bool inside = LoopContains(loop, static_cast<float>(at.x), static_cast<float>(at.y));
    return inside ? best : best + 1e12;
}

// A drawn line with small marks joined to it from outside (text, a speck):
// its outside cut from its inside, its largest hole (the others are the
// marks' own, a letter's counter); the cut outside must then run round its
// inside as a clean line's does. False when something is joined to it that
// is not cut off, or a line runs along it.
template <class Joined>
bool CutMarksOffDrawnLine(const std::vector<InkLoop>& loops, const Holes& holes, const Joined& isJoined, Candidate& c)
{
    std::size_t inside = loops.size();
    for (const std::size_t h : holes.loops)
        if (inside == loops.size() || loops[h].area < loops[inside].area)
            inside = h;
    if (inside == loops.size())
        return false;
    // Measured from the insides a profile may have (two when ribs touch),
    // not from the holes of marks joined to it (a letter's counter lies
    // beside the letter, which would not look away from them).
    std::vector<const std::vector<ContourPoint>*> insides;
    for (const std::size_t h : holes.loops)
        if (loops[h].area <= DefaultTraceTuning.touchingHoleShare * loops[inside].area)
            insides.push_back(&loops[h].points);
    const bool joined = isJoined(loops[c.loop], insides);
    LineMarks marks = CutMarksOffLine(loops[c.loop].points, loops[inside].points, c.lineWidth, joined);
    const bool even = marks.evenShare >= DefaultTraceTuning.markEvenShare;
    // A line along an even line thickens it there without going far.
    if (marks.alongLine && (joined || even))
        return false;
    // A speck on an even line stays within the reach of joined things, but
    // a bump of it kept by the smoothing (its sides as square as a notch's)
    // would be traced: it is cut off too, where the cut is clean.
    if (!joined && even && marks.touchedRuns > 0) {
        LineMarks cut = CutMarksOffLine(loops[c.loop].points, loops[inside].points, c.lineWidth, true);
        if (cut.cut > 0 && !cut.alongLine && !cut.insideNotClean)
            marks = std::move(cut);
    }
    if (!joined && marks.cut == 0)
        return true;
    if (marks.cut == 0 || marks.insideNotClean)
        return false;
    InkLoop outside = LoopOf(std::move(marks.points));
    // The width again, from the line's own ink only.
    c.lineWidth = 2.0 * (outside.area + loops[inside].area) / (outside.perimeter + loops[inside].perimeter);
    if (c.lineWidth <= 0.0 || isJoined(outside, {&loops[inside].points}))
        return false;
    c.cutOutside = std::move(outside.points);
    c.insides = {inside};
    return true;
}

// The chosen loop's outside (as cut, if marks were cut off it) and insides.
void TakeOutline(const Candidate& chosen, const std::vector<InkLoop>& loops, std::vector<ContourPoint>& outline,
                 std::vector<std::vector<ContourPoint>>& insides)
{
    outline = chosen.cutOutside.empty() ? loops[chosen.loop].points : chosen.cutOutside;
    insides.clear();
    for (const std::size_t h : chosen.insides)
        insides.push_back(loops[h].points);
}

// What the choice among the loops found.
struct Choice {
    TraceStatus status = TraceStatus::NotProfileShaped; // Ok: chosen is the profile
    Candidate chosen;
    int profiles = 0; // with SeveralProfiles
    // The longest thin line with no inside, elongated as a profile is
    // (loops.size() if none), and whether to bridge it before taking chosen.
    std::size_t openLine = 0;
    bool bridgeFirst = false;
};

// The outsides that may be the profile: a drawn line round an empty inside,
// or a solid shape, profile-shaped (ProfileShape), not a frame, a filled box
// or a ruler, with nothing joined to it. Several comparable ones are a
// question for the user unless the request picks one.
Choice ChooseProfile(const std::vector<InkLoop>& loops, const CurveRequest& request, int width, int height,
                     const std::function<bool()>& goOn, bool& cancelled)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    Choice choice;
    choice.openLine = loops.size();
    cancelled = false;
    const std::vector<Holes> holes = HolesOfEachOutside(loops);
    double boundary = 0.0;
    for (const InkLoop& loop : loops)
        boundary += loop.perimeter;
    std::vector<Candidate> found;
    std::vector<double> chords;
    double joined = 0.0;      // the largest drawn line with something joined to it
    double lineAlong = 0.0;   // the largest of those, drawn or filled, shaped as a profile but for it
    double alongBorder = 0.0; // the longest chord of a profile-like loop cut by the border
    double touching = 0.0;    // the largest drawn line round two insides
    double openExtent = 0.0;
    bool openCurved = false;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        if (k % 256 == 0 && !goOn()) {
            cancelled = true;
            return choice;
        }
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
            // line, text): tracing that would give a wrong outline. Small
            // marks are cut off it; a line along it is refused.
            const auto isJoined = [&](const InkLoop& outside, const std::vector<const std::vector<ContourPoint>*>& in) {
                const AwayFromHoles away = LengthAwayFromHoles(outside, in, 2.0 * c.lineWidth + 2.0);
                return away.length > 60.0 * c.lineWidth + 20.0 || away.stretches > 1 || away.awayFromEnds > 0;
            };
            if (!CutMarksOffDrawnLine(loops, holes[k], isJoined, c)) {
                joined = std::max(joined, out.area);
                // A profile's clean inside: a line or a label joined to it.
                const double share = boundary > 0.0 ? (out.perimeter + holes[k].perimeter) / boundary : 0.0;
                for (const std::size_t h : holes[k].loops)
                    if (loops[h].area <= -0.5 * holes[k].area &&
                        MeasureProfileShape(loops[h], c.lineWidth, share, width, height, tuning).verdict ==
                            ShapeVerdict::Profile)
                        lineAlong = std::max(lineAlong, out.area);
                continue;
            }
            // Round two insides alike: two profiles drawn touching.
            double first = 0.0, second = 0.0;
            for (const std::size_t hole : holes[k].loops) {
                const double a = -loops[hole].area;
                if (a > first) {
                    second = first;
                    first = a;
                } else {
                    second = std::max(second, a);
                }
            }
            if (second >= tuning.touchingHoleShare * first &&
                std::sqrt(second) >= 0.25 * std::max(tuning.minChordPixels, tuning.minChordWidths * c.lineWidth)) {
                touching = std::max(touching, out.area);
                continue;
            }
        } else if (2.0 * ink / out.perimeter < std::max(3.0, 0.02 * std::sqrt(diagonal2))) {
            // A thin open line: no inside to trace round. Elongated as a
            // profile is, it may be one broken by gaps (an axis's L is not).
            // Long enough to be one, and a real share of the ink (grain is not).
            const double lineWidth = 2.0 * ink / out.perimeter;
            if (std::min(w, h) <= 0.5 * std::max(w, h) &&
                std::max(w, h) >= std::max(tuning.minChordPixels, tuning.minChordWidths * lineWidth) &&
                out.perimeter >= tuning.minOpenLineShare * boundary &&
                (choice.openLine == loops.size() || out.perimeter > loops[choice.openLine].perimeter)) {
                choice.openLine = k;
                const Spread s = SpreadOf(out);
                openExtent = s.along;
                openCurved = s.across >= tuning.curvedOpenWidths * lineWidth + 2.0;
            }
            continue;
        }
        const double share = boundary > 0.0 ? (out.perimeter + holes[k].perimeter) / boundary : 0.0;
        ProfileShape shape = MeasureProfileShape(c.cutOutside.empty() ? out : LoopOf(c.cutOutside),
                                                 c.drawnLine ? c.lineWidth : 0.0, share, width, height, tuning);
        // A filled shape with small marks joined to it: the shape cut free
        // of them must pass on its own. Something joined that is not cut
        // off leaves a sharp inward corner where it meets the outline.
        if (!c.drawnLine && (shape.verdict == ShapeVerdict::Profile || shape.verdict == ShapeVerdict::NotProfile)) {
            ShapeMarks marks = CutMarksOffShape(out.points, tuning);
            const bool wasProfile = shape.verdict == ShapeVerdict::Profile;
            if (marks.cut > 0) {
                shape = MeasureProfileShape(LoopOf(marks.points), 0.0, share, width, height, tuning);
                if (marks.cornerLeft || marks.slitLeft || marks.spikeLeft || shape.verdict != ShapeVerdict::Profile) {
                    if (wasProfile || shape.verdict == ShapeVerdict::Profile)
                        lineAlong = std::max(lineAlong, out.area);
                    continue;
                }
                c.cutOutside = std::move(marks.points);
            } else if ((marks.slitLeft || marks.spikeLeft || (wasProfile && marks.markLeft)) &&
                       (wasProfile || (shape.thickness <= tuning.maxThicknessShare * shape.chord &&
                                       shape.tailToNose <= tuning.maxTailToNose))) {
                lineAlong = std::max(lineAlong, out.area);
                continue;
            }
        }
        if (shape.verdict == ShapeVerdict::AlongBorder)
            alongBorder = std::max(alongBorder, shape.chord);
        if (shape.verdict != ShapeVerdict::Profile)
            continue;
        if (c.drawnLine && c.cutOutside.empty())
            c.insides = holes[k].loops;
        found.push_back(c);
        chords.push_back(shape.chord);
    }

    if (found.empty()) {
        if (touching > 0.0)
            choice.status = TraceStatus::ProfilesTouch;
        else if (alongBorder > 0.0 && alongBorder >= openExtent)
            choice.status = TraceStatus::TouchesEdge;
        else if (choice.openLine < loops.size())
            choice.status = TraceStatus::NotClosed;
        else if (lineAlong > 0.0)
            choice.status = TraceStatus::LineAlongOutline;
        else
            choice.status = TraceStatus::NotProfileShaped;
        return choice;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < found.size(); ++i)
        if (chords[i] > chords[best])
            best = i;
    // A letter beside a broken profile: the profile is the open line.
    choice.bridgeFirst = choice.openLine < loops.size() && openCurved && openExtent > tuning.openLineFirst * chords[best];
    if (request.pick) {
        double nearest = 1e300;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const double d = PickDistance(loops[found[i].loop], *request.pick);
            if (d < nearest) {
                nearest = d;
                best = i;
            }
        }
        choice.bridgeFirst = false;
    } else {
        int comparable = 0;
        for (const double chord : chords)
            comparable += chord >= tuning.comparableChordShare * chords[best];
        if (comparable > 1) {
            choice.status = TraceStatus::SeveralProfiles;
            choice.profiles = comparable;
            return choice;
        }
    }
    choice.chosen = found[best];
    if (choice.chosen.area <= joined || choice.chosen.area <= lineAlong || choice.chosen.area <= touching) {
        choice.status = choice.chosen.area <= touching    ? TraceStatus::ProfilesTouch
                        : choice.chosen.area <= lineAlong ? TraceStatus::LineAlongOutline
                                                          : TraceStatus::NotProfileShaped;
        return choice;
    }
    choice.status = TraceStatus::Ok;
    return choice;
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

enum class Bridged { Yes, No, Cancelled };

// The drawn profile in a part of the picture (box: where it lies), its
// outside and insides back in picture pixels.
bool ProfileInPart(const GreyImage& part, const PixelBox& box, int threshold, const std::function<bool()>& goOn,
                   Candidate& chosen, std::vector<ContourPoint>& outline, std::vector<std::vector<ContourPoint>>& insides)
{
    InkContours contours =
        TraceInkContours(part, threshold, MinLoopCrossings, MaxLoopPoints, [&](double) { return goOn(); });
    if (contours.status != ContourStatus::Ok)
        return false;
    bool cancelled = false;
    const Choice choice = ChooseProfile(contours.loops, CurveRequest{}, part.width, part.height, goOn, cancelled);
    if (cancelled || choice.status != TraceStatus::Ok || !choice.chosen.drawnLine)
        return false;
    chosen = choice.chosen;
    TakeOutline(chosen, contours.loops, outline, insides);
    const auto shift = [&](std::vector<ContourPoint>& points) {
        for (ContourPoint& p : points) {
            p.x += static_cast<float>(box.left);
            p.y += static_cast<float>(box.top);
        }
    };
    shift(outline);
    for (std::vector<ContourPoint>& inside : insides)
        shift(inside);
    return true;
}

// A blunt tail left open: the open line's two ends (where its outside
// turns straight back within a width or two) joined by a straight line of
// its width, when they lie close enough for a tail.
Bridged CloseOpenTail(const TracePicture& picture, const InkLoop& open, std::vector<ContourPoint>& outline,
                      std::vector<std::vector<ContourPoint>>& insides, Candidate& chosen,
                      const std::function<bool()>& goOn)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    const double lineWidth = 2.0 * open.area / open.perimeter;
    const std::vector<CurvePoint> walk = ResampleLoop(open.points, 1.0);
    const std::size_t n = walk.size();
    const auto k = static_cast<std::size_t>(std::ceil(2.0 * lineWidth + 2.0));
    if (n < 4 * k + 8)
        return Bridged::No;
    // The ends: where the points k before and k after lie within the
    // line's width of each other; the sharpest of each run.
    std::vector<std::pair<std::size_t, double>> ends;
    bool inRun = false;
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint a = walk[(i + n - k) % n], b = walk[(i + k) % n];
        const double gap = std::hypot(a.x - b.x, a.y - b.y);
        if (gap <= lineWidth + 1.5) {
            if (!inRun)
                ends.push_back({i, gap});
            else if (gap < ends.back().second)
                ends.back() = {i, gap};
            inRun = true;
        } else {
            inRun = false;
        }
    }
    // A run across the walk's start is one end.
    if (ends.size() == 3 && inRun && ends.front().first < k)
        ends.erase(ends.begin());
    if (ends.size() != 2)
        return Bridged::No;
    const CurvePoint a = walk[ends[0].first], b = walk[ends[1].first];
    const Spread spread = SpreadOf(open);
    if (std::hypot(a.x - b.x, a.y - b.y) > tuning.openTailShare * spread.along)
        return Bridged::No;
    if (!goOn())
        return Bridged::Cancelled;
    const int margin = static_cast<int>(4 * lineWidth) + 8;
    PixelBox box{static_cast<std::int32_t>(open.minX) - margin, static_cast<std::int32_t>(open.minY) - margin,
                 static_cast<std::int32_t>(open.maxX) + margin + 1, static_cast<std::int32_t>(open.maxY) + margin + 1};
    GreyImage part = WidenInk(picture, box, 0, goOn); // a copy of the box
    if (part.pixels.empty())
        return Bridged::Cancelled;
    const double half = std::max(0.75, lineWidth / 2.0);
    const CurvePoint pa{a.x - box.left, a.y - box.top}, pb{b.x - box.left, b.y - box.top};
    const auto x0 = static_cast<std::int32_t>(std::floor(std::min(pa.x, pb.x) - half - 1));
    const auto x1 = static_cast<std::int32_t>(std::ceil(std::max(pa.x, pb.x) + half + 1));
    const auto y0 = static_cast<std::int32_t>(std::floor(std::min(pa.y, pb.y) - half - 1));
    const auto y1 = static_cast<std::int32_t>(std::ceil(std::max(pa.y, pb.y) + half + 1));
    const double dx = pb.x - pa.x, dy = pb.y - pa.y, len2 = dx * dx + dy * dy;
    for (std::int32_t y = std::max(0, y0); y <= std::min(part.height - 1, y1); ++y)
        for (std::int32_t x = std::max(0, x0); x <= std::min(part.width - 1, x1); ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double t = len2 > 0.0 ? std::clamp(((cx - pa.x) * dx + (cy - pa.y) * dy) / len2, 0.0, 1.0) : 0.0;
            if (std::hypot(pa.x + t * dx - cx, pa.y + t * dy - cy) <= half)
                part.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(part.width) +
                            static_cast<std::size_t>(x)] = 0;
        }
    if (!ProfileInPart(part, box, picture.threshold, goOn, chosen, outline, insides))
        return Bridged::No;
    chosen.lineWidth = lineWidth;
    return Bridged::Yes;
}

// A drawn line broken by small gaps: the box round the longest open line
// and the ink near it, widened by growing discs until a profile's loop goes
// round, as a thicker drawn line. The loop comes back in picture pixels.

Bridged BridgeGaps(const TracePicture& picture, const std::vector<InkLoop>& loops, std::size_t openLine,
                   std::vector<ContourPoint>& outline, std::vector<std::vector<ContourPoint>>& insides,
                   Candidate& chosen, const std::function<bool()>& goOn)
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
        const GreyImage part = fillGapsOnly ? BridgeInkGaps(picture, clipped, radius, goOn)
                                            : WidenInk(picture, clipped, radius, goOn);
        if (part.pixels.empty())
            return false;
        if (!ProfileInPart(part, clipped, picture.threshold, goOn, chosen, loop, insides))
            return false;
        // Filling also fills the inside where the surfaces run closer than
        // the gap: the line's width is then the open line's own.
        if (fillGapsOnly)
            chosen.lineWidth = 2.0 * loops[openLine].area / loops[openLine].perimeter;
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

// Half the drawn line's width at each point of its outside: half the
// distance to its inside where that lies within two widths, half the mean
// width elsewhere (the round ends, the tail's single stroke), smoothed over
// two widths along the line. A line of even width (a pen, a print) keeps
// its mean half width all round: only an uneven one (pencil) follows it.
std::vector<double> HalfWidths(const std::vector<CurvePoint>& outside,
                               const std::vector<std::vector<ContourPoint>>& insides, double lineWidth, double step)
{
    const std::size_t n = outside.size();
    std::vector<double> half(n, lineWidth / 2.0);
    if (n < 8 || insides.empty())
        return half;
    const double reach = 2.0 * lineWidth + 2.0;
    double minX = outside[0].x, minY = outside[0].y, maxX = minX, maxY = minY;
    for (const CurvePoint& p : outside) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const auto cellsX = static_cast<std::size_t>((maxX - minX) / reach) + 1;
    const auto cellsY = static_cast<std::size_t>((maxY - minY) / reach) + 1;
    const auto cellOf = [&](double x, double y) {
        const auto cx = std::min(cellsX - 1, static_cast<std::size_t>(std::max(0.0, (x - minX) / reach)));
        const auto cy = std::min(cellsY - 1, static_cast<std::size_t>(std::max(0.0, (y - minY) / reach)));
        return cy * cellsX + cx;
    };
    // The inside's segments by the cell of their first point, in one array
    // counted into place (a vector a cell cost 24 bytes each of some hundred
    // thousand cells at a chord of 4000 px).
    using Segment = std::pair<ContourPoint, ContourPoint>;
    std::vector<std::uint32_t> start(cellsX * cellsY + 1, 0);
    std::size_t segmentCount = 0;
    for (const std::vector<ContourPoint>& inside : insides) {
        for (const ContourPoint& p : inside)
            ++start[cellOf(p.x, p.y)];
        segmentCount += inside.size();
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<Segment> segments(segmentCount);
    for (std::size_t j = insides.size(); j-- > 0;) {
        const std::vector<ContourPoint>& inside = insides[j];
        for (std::size_t k = inside.size(); k-- > 0;)
            segments[--start[cellOf(inside[k].x, inside[k].y)]] = {inside[k], inside[(k + 1) % inside.size()]};
    }
    // Half the distance to the inside straight across, or -1.
    const auto measure = [&](std::size_t i) {
        const CurvePoint p = outside[i];
        const std::size_t c = cellOf(p.x, p.y);
        const std::size_t cx = c % cellsX, cy = c / cellsX;
        double best2 = reach * reach, bestX = 0.0, bestY = 0.0;
        for (std::size_t y = cy > 0 ? cy - 1 : 0; y <= std::min(cellsY - 1, cy + 1); ++y)
            for (std::size_t x = cx > 0 ? cx - 1 : 0; x <= std::min(cellsX - 1, cx + 1); ++x)
                for (std::uint32_t at = start[y * cellsX + x]; at < start[y * cellsX + x + 1]; ++at) {
                    const auto& [a, b] = segments[at];
                    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
                    const double len2 = dx * dx + dy * dy;
                    const double t = len2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
                    if (ex * ex + ey * ey < best2) {
                        best2 = ex * ex + ey * ey;
                        bestX = ex;
                        bestY = ey;
                    }
                }
        const double best = std::sqrt(best2);
        // Straight across the line, not toward the inside's far tip (at the
        // tail, where the surfaces run into one stroke).
        const CurvePoint before = outside[(i + n - 2) % n], after = outside[(i + 2) % n];
        const double tx = after.x - before.x, ty = after.y - before.y;
        const double across = best > 0.0 ? std::abs(tx * bestX + ty * bestY) / (std::hypot(tx, ty) * best) : 1.0;
        return best < reach && across < 0.5 ? best / 2.0 : -1.0;
    };
    // Even or not, from every eighth point; an even line is done there.
    double sum = 0.0, sum2 = 0.0;
    int count = 0, tried = 0;
    for (std::size_t i = 0; i < n; i += 8, ++tried) {
        const double v = measure(i);
        if (v >= 0.0) {
            sum += v;
            sum2 += v * v;
            ++count;
        }
    }
    if (count < tried / 2)
        return half;
    const double mean = sum / count;
    const double spread = std::sqrt(std::max(0.0, sum2 / count - mean * mean));
    if (spread <= std::max(0.25 * mean, 0.4))
        return half;
    std::vector<double> measured(n);
    for (std::size_t i = 0; i < n; ++i)
        measured[i] = measure(i);
    const auto span = static_cast<std::ptrdiff_t>(std::max(2.0, std::round(2.0 * lineWidth / step)));
    const auto m = static_cast<std::ptrdiff_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        double total = 0.0;
        int seen = 0;
        for (std::ptrdiff_t k = -span; k <= span; ++k) {
            const double v = measured[static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(i) + k) % m + m) % m)];
            if (v >= 0.0) {
                total += v;
                ++seen;
            }
        }
        if (seen > span)
            half[i] = total / seen;
    }
    return half;
}

TracedCurve Failed(TraceStatus status)
{
    TracedCurve result;
    result.status = status;
    return result;
}

TracedCurve FindCurve(const TracePicture& given, const CurveRequest& request, const TraceProgress& progress)
{
    const auto stepDone = [&](double done) { return !progress || progress(done); };
    // A printed grid cut as ink is made paper before anything else reads it.
    const GridCleaning grid = TakeOutGrid(given, [&] { return stepDone(0.0); });
    if (grid.cancelled)
        return Failed(TraceStatus::Cancelled);
    const TracePicture& picture = grid.picture ? *grid.picture : given;
    // Every pixel ink: one block, no outline in it.
    if (picture.threshold >= 255 && !picture.grey.pixels.empty())
        return Failed(TraceStatus::NotClosed);
    InkContours contours = TraceInkContours(picture, MinLoopCrossings, MaxLoopPoints,
                                            [&](double done) { return stepDone(0.8 * done); });
    if (contours.status == ContourStatus::Cancelled)
        return Failed(TraceStatus::Cancelled);
    if (contours.status == ContourStatus::TooMuchWork)
        return Failed(TraceStatus::TooMuchWork);
    // Straight construction lines touching the outline are taken out first.
    const StrokeCleaning cleaning = TakeOutStraightStrokes(picture, contours.loops, [&] { return stepDone(0.8); });
    if (cleaning.cancelled)
        return Failed(TraceStatus::Cancelled);
    // What follows reads the picture with those lines made paper.
    const TracePicture& cleaned = cleaning.picture ? *cleaning.picture : picture;
    if (cleaning.picture)
        contours = TraceInkContours(cleaned, MinLoopCrossings, MaxLoopPoints, [&](double) { return stepDone(0.8); });
    if (contours.status != ContourStatus::Ok)
        return Failed(contours.status == ContourStatus::Cancelled ? TraceStatus::Cancelled : TraceStatus::TooMuchWork);
    // Ink only in specks too small to be a profile is no ink to trace.
    if (!contours.anyInk || contours.loops.empty())
        return Failed(TraceStatus::NoInk);

    const auto goOn = [&] { return stepDone(0.8); };
    bool cancelled = false;
    const Choice choice =
        ChooseProfile(contours.loops, request, picture.Width(), picture.Height(), goOn, cancelled);
    if (cancelled)
        return Failed(TraceStatus::Cancelled);
    Candidate chosen;
    std::vector<ContourPoint> outline;
    std::vector<std::vector<ContourPoint>> insides;
    if (choice.status == TraceStatus::Ok && !choice.bridgeFirst) {
        chosen = choice.chosen;
        TakeOutline(chosen, contours.loops, outline, insides);
    } else if (choice.openLine < contours.loops.size() && (choice.status == TraceStatus::NotClosed || choice.bridgeFirst)) {
        const Bridged bridged = BridgeGaps(cleaned, contours.loops, choice.openLine, outline, insides, chosen, goOn);
        if (bridged == Bridged::Cancelled)
            return Failed(TraceStatus::Cancelled);
        if (bridged == Bridged::No) {
            const Bridged closed =
                CloseOpenTail(cleaned, contours.loops[choice.openLine], outline, insides, chosen, goOn);
            if (closed == Bridged::Cancelled)
                return Failed(TraceStatus::Cancelled);
            // Left open where a line taken out may hide a surface of it (a
            // tail hidden in its chord line): the line is the cause.
            const InkLoop& open = contours.loops[choice.openLine];
            if (closed == Bridged::No && std::any_of(cleaning.hiddenSurfaces.begin(), cleaning.hiddenSurfaces.end(),
                                                     [&](const StrokeCleaning::Box& box) {
                                                         return box.minX <= open.maxX + 2 && box.maxX >= open.minX - 2 &&
                                                                box.minY <= open.maxY + 2 && box.maxY >= open.minY - 2;
                                                     }))
                return Failed(TraceStatus::LineAlongOutline);
            if (closed == Bridged::No)
                return Failed(TraceStatus::NotClosed);
        }
        // Closed across a gap the lines' taking-out made: a guess.
        const InkLoop& line = contours.loops[choice.openLine];
        const double width = 2.0 * line.area / line.perimeter;
        if (BridgedOverTakenOut(picture, cleaning, outline, width + 1.0, 2.0 * width + 2.0))
            return Failed(TraceStatus::LineAlongOutline);
    } else {
        TracedCurve refused = Failed(choice.status);
        refused.profilesFound = choice.profiles;
        return refused;
    }
    // Through a line that may hide a surface of it, the outline is a guess.
    for (const StrokeCleaning::Box& box : cleaning.hiddenSurfaces)
        if (std::any_of(outline.begin(), outline.end(), [&](const ContourPoint& p) {
                return p.x >= box.minX - 2 && p.x <= box.maxX + 2 && p.y >= box.minY - 2 && p.y <= box.maxY + 2;
            }))
            return Failed(TraceStatus::LineAlongOutline);
    if (!stepDone(0.85))
        return Failed(TraceStatus::Cancelled);

    TracedCurve result;
    result.step = CurveStep;
    result.drawnLine = chosen.drawnLine;
    result.lineWidth = chosen.lineWidth;
    result.points = SmoothLoop(ResampleLoop(outline, CurveStep), CurveStep);
    if (!stepDone(0.9))
        return Failed(TraceStatus::Cancelled);
    // A drawn line's outside lies half its width outside its centre, all
    // round, even where the two surfaces run into one stroke at the tail.
    if (chosen.drawnLine)
        result.points = OffsetInward(result.points, HalfWidths(result.points, insides, chosen.lineWidth, CurveStep),
                                     CurveStep);
    else
        result.points = ExtendFilledTail(result.points, CurveStep, cleaned);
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
    try {
        return FindCurve(picture, request, progress);
    } catch (const std::bad_alloc&) {
        return Failed(TraceStatus::TooMuchWork);
    } catch (const std::length_error&) {
        return Failed(TraceStatus::TooMuchWork);
    }
}

TracedOutline StationsOnCurve(const TracedCurve& curve, const TraceRequest& request)
{
    if (curve.status != TraceStatus::Ok) {
        TracedOutline refused = FailedOutline(curve.status);
        refused.profilesFound = curve.profilesFound;
        return refused;
    }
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
    if (curve.status != TraceStatus::Ok) {
        TracedOutline refused = FailedOutline(curve.status);
        refused.profilesFound = curve.profilesFound;
        return refused;
    }
    TracedOutline result = StationsOnCurve(curve, request);
    if (result.status == TraceStatus::Ok && progress && !progress(1.0))
        return FailedOutline(TraceStatus::Cancelled);
    return result;
}

} // namespace tv
