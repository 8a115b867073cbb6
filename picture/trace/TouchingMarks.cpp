// Cutting marks off an outline: from a drawn line's clean inside, or across
// a filled shape's neck by a curve carried on from both sides.
#include "picture/trace/TouchingMarks.h"

#include "picture/trace/OutlineCurve.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tv {
namespace {

double Distance(const ContourPoint& a, const ContourPoint& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// The loop's length from its first point to each point (n + 1 values: the
// last is the whole length).
std::vector<double> LengthsAlong(const std::vector<ContourPoint>& loop)
{
    const std::size_t n = loop.size();
    std::vector<double> at(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        at[i + 1] = at[i] + Distance(loop[i], loop[(i + 1) % n]);
    return at;
}

// Whether k lies on the forward arc from i to j of a loop of n points.
bool OnArc(std::size_t i, std::size_t j, std::size_t k, std::size_t n)
{
    return (k + n - i) % n <= (j + n - i) % n;
}

struct Unit {
    double x = 0.0;
    double y = 0.0;
};

Unit Direction(const ContourPoint& from, const ContourPoint& to)
{
    const double d = Distance(from, to);
    return d > 0.0 ? Unit{(static_cast<double>(to.x) - from.x) / d, (static_cast<double>(to.y) - from.y) / d} : Unit{};
}

// The nearest point of a closed polyline: the segment it lies on and how
// far it is.
struct OnPolyline {
    std::size_t segment = 0;
    double distance = 1e300;
};

// The polyline's segments sorted into square cells, to find the nearest
// one within a cell's size.
class SegmentCells {
public:
    SegmentCells(const std::vector<ContourPoint>& line, double cell) : line_(line), cell_(cell)
    {
        minX_ = maxX_ = line[0].x;
        minY_ = maxY_ = line[0].y;
        for (const ContourPoint& p : line) {
            minX_ = std::min(minX_, static_cast<double>(p.x));
            minY_ = std::min(minY_, static_cast<double>(p.y));
            maxX_ = std::max(maxX_, static_cast<double>(p.x));
            maxY_ = std::max(maxY_, static_cast<double>(p.y));
        }
        cellsX_ = static_cast<std::size_t>((maxX_ - minX_) / cell_) + 1;
        cellsY_ = static_cast<std::size_t>((maxY_ - minY_) / cell_) + 1;
        start_.assign(cellsX_ * cellsY_ + 1, 0);
        for (const ContourPoint& p : line)
            ++start_[CellOf(p.x, p.y) + 1];
        std::partial_sum(start_.begin(), start_.end(), start_.begin());
        segments_.resize(line.size());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t k = 0; k < line.size(); ++k)
            segments_[fill[CellOf(line[k].x, line[k].y)]++] = k;
    }

    // The nearest segment starting within a cell of (x, y), if any.
    OnPolyline Nearest(double x, double y) const
    {
        OnPolyline best;
        if (x < minX_ - cell_ || x > maxX_ + cell_ || y < minY_ - cell_ || y > maxY_ + cell_)
            return best;
        const auto cx = static_cast<std::ptrdiff_t>(std::floor((x - minX_) / cell_));
        const auto cy = static_cast<std::ptrdiff_t>(std::floor((y - minY_) / cell_));
        const std::size_t n = line_.size();
        for (std::ptrdiff_t gy = cy - 1; gy <= cy + 1; ++gy)
            for (std::ptrdiff_t gx = cx - 1; gx <= cx + 1; ++gx) {
                if (gx < 0 || gy < 0 || gx >= static_cast<std::ptrdiff_t>(cellsX_) ||
                    gy >= static_cast<std::ptrdiff_t>(cellsY_))
                    continue;
                const std::size_t c = static_cast<std::size_t>(gy) * cellsX_ + static_cast<std::size_t>(gx);
                for (std::size_t s = start_[c]; s < start_[c + 1]; ++s) {
                    const std::size_t k = segments_[s];
                    const ContourPoint& a = line_[k];
                    const ContourPoint& b = line_[(k + 1) % n];
                    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
                    const double len2 = dx * dx + dy * dy;
                    const double t =
                        len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                    const double d = std::hypot(a.x + t * dx - x, a.y + t * dy - y);
                    if (d < best.distance)
                        best = {k, d};
                }
            }
        return best;
    }

private:
    std::size_t CellOf(double x, double y) const
    {
        const auto gx = std::min(cellsX_ - 1, static_cast<std::size_t>(std::max(0.0, (x - minX_) / cell_)));
        const auto gy = std::min(cellsY_ - 1, static_cast<std::size_t>(std::max(0.0, (y - minY_) / cell_)));
        return gy * cellsX_ + gx;
    }

    const std::vector<ContourPoint>& line_;
    double cell_;
    double minX_, minY_, maxX_, maxY_;
    std::size_t cellsX_ = 1, cellsY_ = 1;
    std::vector<std::size_t> start_;
    std::vector<std::size_t> segments_;
};

// A stretch of a loop to be replaced: from point `from` (kept) to point
// `to` (kept), the points between them giving way to `by`.
struct Replacement {
    std::size_t from = 0;
    std::size_t to = 0;
    std::vector<ContourPoint> by;
};

// The loop with the stretches replaced; they do not overlap, and none
// holds point `start`.
std::vector<ContourPoint> Replaced(const std::vector<ContourPoint>& loop, std::vector<Replacement> cuts,
                                   std::size_t start)
{
    const std::size_t n = loop.size();
    std::sort(cuts.begin(), cuts.end(),
              [&](const Replacement& a, const Replacement& b) { return (a.from + n - start) % n < (b.from + n - start) % n; });
    std::vector<ContourPoint> out;
    out.reserve(n);
    std::size_t next = 0;
    for (std::size_t k = 0; k < n;) {
        const std::size_t i = (start + k) % n;
        out.push_back(loop[i]);
        if (next < cuts.size() && cuts[next].from == i) {
            out.insert(out.end(), cuts[next].by.begin(), cuts[next].by.end());
            k += (cuts[next].to + n - i) % n;
            ++next;
        } else {
            ++k;
        }
    }
    return out;
}

} // namespace

LoopEnds EndsOfLoop(const std::vector<ContourPoint>& points)
{
    LoopEnds ends;
    if (points.empty())
        return ends;
    double cx = 0.0, cy = 0.0;
    for (const ContourPoint& p : points) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    const std::size_t a = FarthestPoint(points, cx, cy);
    ends.first = FarthestPoint(points, points[a].x, points[a].y);
    ends.second = FarthestPoint(points, points[ends.first].x, points[ends.first].y);
    ends.chord = Distance(points[ends.first], points[ends.second]);
    return ends;
}

InkLoop LoopOf(std::vector<ContourPoint> points)
{
    InkLoop loop;
    loop.points = std::move(points);
    const std::vector<ContourPoint>& p = loop.points;
    if (p.empty())
        return loop;
    loop.minX = loop.maxX = p[0].x;
    loop.minY = loop.maxY = p[0].y;
    double area = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const ContourPoint& a = p[i];
        const ContourPoint& b = p[(i + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        loop.perimeter += Distance(a, b);
        loop.minX = std::min(loop.minX, a.x);
        loop.minY = std::min(loop.minY, a.y);
        loop.maxX = std::max(loop.maxX, a.x);
        loop.maxY = std::max(loop.maxY, a.y);
    }
    loop.area = area / 2.0;
    return loop;
}

LineMarks CutMarksOffLine(const std::vector<ContourPoint>& all, const std::vector<ContourPoint>& inside,
                          double lineWidth, bool cutThem, const TraceTuning& tuning)
{
    LineMarks result;
    // Only to find a line along it, every fourth point does (a line along
    // it is longer than a neck, some tens of pixels).
    std::vector<ContourPoint> sampled;
    if (!cutThem)
        for (std::size_t i = 0; i < all.size(); i += 4)
            sampled.push_back(all[i]);
    const std::vector<ContourPoint>& outside = cutThem ? all : sampled;
    const std::size_t n = outside.size(), m = inside.size();
    if (n < 16 || m < 16 || lineWidth <= 0.0)
        return result;
    const LoopEnds ends = EndsOfLoop(outside);
    const double neckMost = tuning.markNeckChord * ends.chord;
    const double arcMost = tuning.markArcChord * ends.chord;
    // How far each point of the outside lies from the inside; farther than
    // the width and the staircases of both edges, something touches it.
    const SegmentCells cells(inside, 2.0 * lineWidth + 4.0);
    const double clean = lineWidth + std::max(tuning.markCleanPixels, tuning.markCleanWidths * lineWidth);
    std::vector<OnPolyline> nearest(n);
    std::vector<char> touched(n);
    std::size_t even = 0, untouched = 0;
    for (std::size_t i = 0; i < n; ++i) {
        nearest[i] = cells.Nearest(outside[i].x, outside[i].y);
        touched[i] = nearest[i].distance > clean;
        untouched += !touched[i];
        even += !touched[i] && nearest[i].distance >= 2.0 * lineWidth - clean;
    }
    result.evenShare = untouched > 0 ? static_cast<double>(even) / static_cast<double>(untouched) : 0.0;
    std::size_t start = 0;
    while (start < n && touched[start])
        ++start;
    if (start == n) {
        result.insideNotClean = true;
        return result;
    }
    const std::vector<double> at = LengthsAlong(outside);
    const std::vector<double> inAt = LengthsAlong(inside);
    const auto arc = [](const std::vector<double>& lengths, std::size_t i, std::size_t j) {
        const double s = lengths[j] - lengths[i];
        return s >= 0.0 ? s : s + lengths.back();
    };
    // The line's width beside a kept point: the mean distance to the inside
    // over a few widths of clean outside going away from the mark.
    const auto widthBeside = [&](std::size_t from, int dir) {
        double sum = 0.0;
        int count = 0;
        for (std::size_t k = 0, i = from; k < n && count < 12; ++k, i = (i + n + static_cast<std::size_t>(dir)) % n) {
            if (touched[i])
                break;
            sum += nearest[i].distance;
            ++count;
        }
        return count > 0 ? sum / count : lineWidth;
    };
    std::vector<Replacement> cuts;
    for (std::size_t k = 1; k < n;) {
        const std::size_t first = (start + k) % n;
        if (!touched[first]) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < n && touched[(start + end) % n])
            ++end;
        const std::size_t from = (start + k - 1) % n, to = (start + end) % n;
        k = end;
        // The line's own ends (the tail's single stroke) are not marks.
        if (OnArc(from, to, ends.first, n) || OnArc(from, to, ends.second, n))
            continue;
        const double neck = Distance(outside[from], outside[to]);
        if (neck > neckMost || arc(at, from, to) > arcMost) {
            result.alongLine = true;
            return result;
        }
        if (!cutThem)
            continue;
        // The inside runs the other way: from beside `to` to beside `from`,
        // about as long as the neck, else it is not clean there.
        const OnPolyline a = nearest[to], b = nearest[from];
        std::size_t count = (b.segment + m - a.segment) % m;
        // A mark touching at a point: its two sides' nearest places may
        // come in either order.
        if (arc(inAt, b.segment, a.segment) < 2.0 && arc(inAt, a.segment, b.segment) > inAt.back() / 2.0)
            count = 0;
        else if (arc(inAt, a.segment, b.segment) > 1.5 * neck + 2.0 * lineWidth + 4.0) {
            result.insideNotClean = true;
            return result;
        }
        // Nor where something reaches across the line into its inside
        // (a bar laid over the whole line): its end makes a corner there.
        for (std::size_t k2 = 0; k2 <= count; ++k2) {
            const std::size_t i = (a.segment + k2) % m;
            const ContourPoint &p0 = inside[(i + m - 4) % m], &p1 = inside[i], &p2 = inside[(i + 4) % m];
            const double ax = static_cast<double>(p1.x) - p0.x, ay = static_cast<double>(p1.y) - p0.y;
            const double bx = static_cast<double>(p2.x) - p1.x, by = static_cast<double>(p2.y) - p1.y;
            if (std::abs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) > tuning.markCornerRadians) {
                result.insideNotClean = true;
                return result;
            }
        }
        const double widthFrom = widthBeside(from, -1), widthTo = widthBeside(to, 1);
        Replacement cut{from, to, {}};
        for (std::size_t s = count; s >= 1; --s) {
            const std::size_t i = (a.segment + s) % m;
            const ContourPoint& p = inside[i];
            const Unit t = Direction(inside[(i + m - 2) % m], inside[(i + 2) % m]);
            const double share = count > 0 ? static_cast<double>(s) / static_cast<double>(count + 1) : 0.5;
            const double w = widthTo + (widthFrom - widthTo) * share;
            // The ink lies on the left of every contour's walk.
            cut.by.push_back({static_cast<float>(p.x - t.y * w), static_cast<float>(p.y + t.x * w)});
        }
        cuts.push_back(std::move(cut));
    }
    result.cut = static_cast<int>(cuts.size());
    if (!cuts.empty())
        result.points = Replaced(outside, std::move(cuts), start);
    return result;
}

namespace {

// What the loop shows of marks joined to it: its sharp inward corners, slits,
// spikes and marks standing on it (points and cut left empty).
ShapeMarks WhatIsLeft(const std::vector<ContourPoint>& loop, const TraceTuning& tuning)
{
    ShapeMarks result;
    // A piece of a mark left on the outline, or a mark not cut, makes a
    // sharp inward corner where it meets the outline.
    const std::vector<CurvePoint> walk = ResampleLoop(loop, 1.0);
    const std::size_t n = walk.size();
    const std::size_t w = 3;
    const LoopEnds ends = EndsOfLoop(loop);
    const ContourPoint endA = loop[ends.first], endB = loop[ends.second];
    std::vector<std::size_t> corners;
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint& p0 = walk[(i + n - w) % n];
        const CurvePoint& p1 = walk[i];
        const CurvePoint& p2 = walk[(i + w) % n];
        const double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p1.x, by = p2.y - p1.y;
        const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        if (turn > tuning.markSpikeRadians &&
            std::min(std::hypot(p1.x - endA.x, p1.y - endA.y), std::hypot(p1.x - endB.x, p1.y - endB.y)) >
                tuning.markSpikeEndChord * ends.chord)
            result.spikeLeft = true;
        if (turn < -tuning.markCornerRadians) {
            result.cornerLeft = true;
            if (corners.empty() || i > corners.back() + w)
                corners.push_back(i);
            // Folded back on itself: its two sides a few pixels on run
            // side by side (a notch's corner is square).
            const CurvePoint& q0 = walk[(i + n - 2 * w) % n];
            const CurvePoint& q2 = walk[(i + 2 * w) % n];
            if (std::hypot(q2.x - q0.x, q2.y - q0.y) < 0.35 * 2 * w)
                result.slitLeft = true;
        }
    }
    // Two such corners a few necks apart with a bump of ink between them: a
    // mark standing on the outline, too wide a neck to cut (a spar notch is
    // paper between its corners).
    if (corners.size() >= 2 && corners.size() <= 200) {
        std::size_t nearA = 0, nearB = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::hypot(walk[i].x - endA.x, walk[i].y - endA.y) <
                std::hypot(walk[nearA].x - endA.x, walk[nearA].y - endA.y))
                nearA = i;
            if (std::hypot(walk[i].x - endB.x, walk[i].y - endB.y) <
                std::hypot(walk[nearB].x - endB.x, walk[nearB].y - endB.y))
                nearB = i;
        }
        // Twice the area walked from the first point to each.
        std::vector<double> swept(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            swept[i + 1] = swept[i] + walk[i].x * walk[(i + 1) % n].y - walk[(i + 1) % n].x * walk[i].y;
        const double widest = tuning.markStandingNecks * tuning.markNeckChord * ends.chord;
        for (const std::size_t a : corners)
            for (const std::size_t b : corners) {
                if (a == b || OnArc(a, b, nearA, n) || OnArc(a, b, nearB, n))
                    continue;
                const double neck = std::hypot(walk[b].x - walk[a].x, walk[b].y - walk[a].y);
                const double along = static_cast<double>((b + n - a) % n); // the walk steps 1 px
                if (neck > widest || along - neck < tuning.markExcessPixels)
                    continue;
                const double area = (b >= a ? swept[b] - swept[a] : swept[n] - swept[a] + swept[b]) +
                                    walk[b].x * walk[a].y - walk[a].x * walk[b].y;
                if (area > 0.0)
                    result.markLeft = true;
            }
    }
    return result;
}

} // namespace

ShapeMarks CutMarksOffShape(const std::vector<ContourPoint>& boundary, const TraceTuning& tuning)
{
    ShapeMarks result;
    std::vector<ContourPoint>& loop = result.points;
    loop = boundary;
    int& marks = result.cut;
    // A mark's neck makes an inward corner, or a slit where it meets the
    // outline at a shallow angle: a loop with neither has nothing to cut.
    const ShapeMarks before = WhatIsLeft(loop, tuning);
    if (!before.cornerLeft) {
        result.spikeLeft = before.spikeLeft;
        return result;
    }
    for (int round = 0; round < 32; ++round) {
        const std::size_t n = loop.size();
        if (n < 16)
            return result;
        const LoopEnds ends = EndsOfLoop(loop);
        const std::vector<double> at = LengthsAlong(loop);
        const double perimeter = at.back();
        const auto arc = [&](std::size_t i, std::size_t j) {
            const double s = at[j] - at[i];
            return s >= 0.0 ? s : s + perimeter;
        };
        const auto dist = [&](std::size_t i, std::size_t j) { return Distance(loop[i], loop[j]); };
        const double neckMost = tuning.markNeckChord * ends.chord;
        const double arcMost = std::min(tuning.markArcChord * ends.chord, 0.45 * perimeter);
        // Each point's partner across the widest bump it begins: the point
        // within a neck of it whose arc from it is longest against the
        // neck, the loop's ends never on that arc.
        std::vector<std::size_t> partner(n, n);
        std::vector<double> excess(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == ends.first || i == ends.second)
                continue;
            for (std::size_t k = 1; k < n;) {
                const std::size_t j = (i + k) % n;
                if (j == ends.first || j == ends.second || arc(i, j) > arcMost)
                    break;
                const double d = dist(i, j);
                if (d <= neckMost) {
                    if (arc(i, j) - d > excess[i]) {
                        excess[i] = arc(i, j) - d;
                        partner[i] = j;
                    }
                    ++k;
                    continue;
                }
                // Contour points lie at most 1.5 px apart: the next one
                // within the neck is that far on at least.
                const auto skip = std::max<std::size_t>(1, static_cast<std::size_t>((d - neckMost) / 1.5));
                if (OnArc(i, (i + k + skip) % n, ends.first, n) || OnArc(i, (i + k + skip) % n, ends.second, n))
                    break;
                k += skip;
            }
        }
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < n; ++i)
            if (partner[i] < n && excess[i] >= tuning.markExcessPixels)
                order.push_back(i);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return excess[a] > excess[b]; });
        std::vector<char> taken(n, 0);
        std::vector<Replacement> cuts;
        const auto anyTaken = [&](std::size_t a, std::size_t b) {
            for (std::size_t i = a;; i = (i + 1) % n) {
                if (taken[i])
                    return true;
                if (i == b)
                    return false;
            }
        };
        // The point a couple of pixels on from i, forward or back.
        const auto ahead = [&](std::size_t i, int dir) {
            std::size_t j = i;
            do
                j = (j + n + static_cast<std::size_t>(dir)) % n;
            while (j != i && (dir > 0 ? arc(i, j) : arc(j, i)) < 2.0);
            return j;
        };
        // The tangent beside a neck's end, from the straight stretch of
        // outline going away from the bump.
        const auto tangent = [&](std::size_t i, int dir, double reach, bool& straight) {
            std::size_t j = i;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t next = (j + n + static_cast<std::size_t>(dir)) % n;
                const double s = dir > 0 ? arc(i, next) : arc(next, i);
                if (s > reach || s - dist(i, next) > 0.5)
                    break;
                j = next;
            }
            const double s = dir > 0 ? arc(i, j) : arc(j, i);
            straight = s >= 3.0;
            return dir > 0 ? Direction(loop[i], loop[j]) : Direction(loop[j], loop[i]);
        };
        for (const std::size_t i : order) {
            std::size_t a = i, b = partner[i];
            if (anyTaken(a, b))
                continue;
            // Each end moved onto the neck's corner: on, while the outline
            // runs toward the other end (into the bump it turns away).
            for (std::size_t next = ahead(a, 1); OnArc(a, b, next, n) && next != b &&
                                                 dist(next, b) <= dist(a, b) - 0.7 * arc(a, next);
                 next = ahead(a, 1))
                a = (a + 1) % n;
            for (std::size_t next = ahead(b, -1); OnArc(a, b, next, n) && next != a &&
                                                 dist(a, next) <= dist(a, b) - 0.7 * arc(next, b);
                 next = ahead(b, -1))
                b = (b + n - 1) % n;
            const double neck = dist(a, b);
            if (arc(a, b) - neck < tuning.markExcessPixels)
                continue;
            // A bump of ink: the arc walks round it with the ink on its left.
            std::vector<CurvePoint> bump;
            for (std::size_t k = a;; k = (k + 1) % n) {
                bump.push_back({loop[k].x, loop[k].y});
                if (k == b)
                    break;
            }
            if (SignedArea(bump) <= 0.0)
                continue;
            const double reach = std::clamp(neck / 2.0, 4.0, 16.0);
            bool straightA = false, straightB = false;
            const Unit ta = tangent(a, -1, reach, straightA);
            const Unit tb = tangent(b, 1, reach, straightB);
            if (!straightA || !straightB || ta.x * tb.x + ta.y * tb.y < std::cos(tuning.markTurnRadians))
                continue;
            // The neck runs along the surface the tangents carry on: its
            // ends are on one smooth curve, not one of them on the mark.
            if (neck >= 2.0) {
                const Unit u = Direction(loop[a], loop[b]);
                Unit mean{ta.x + tb.x, ta.y + tb.y};
                const double len = std::hypot(mean.x, mean.y);
                mean = {mean.x / len, mean.y / len};
                if (u.x * ta.x + u.y * ta.y < std::cos(tuning.markTurnRadians) ||
                    u.x * tb.x + u.y * tb.y < std::cos(tuning.markTurnRadians) ||
                    std::abs(mean.x * (loop[b].y - loop[a].y) - mean.y * (loop[b].x - loop[a].x)) >
                        tuning.markOffNeckPixels)
                    continue;
            }
            // A cubic from end to end, leaving each along its tangent.
            Replacement cut{a, b, {}};
            const auto steps = static_cast<int>(std::ceil(neck / 0.7));
            const double pax = loop[a].x, pay = loop[a].y, pbx = loop[b].x, pby = loop[b].y;
            for (int s = 1; s < steps; ++s) {
                const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
                const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
                cut.by.push_back({static_cast<float>(h00 * pax + h10 * neck * ta.x + h01 * pbx + h11 * neck * tb.x),
                                  static_cast<float>(h00 * pay + h10 * neck * ta.y + h01 * pby + h11 * neck * tb.y)});
            }
            for (std::size_t k = a;; k = (k + 1) % n) {
                taken[k] = 1;
                if (k == b)
                    break;
            }
            cuts.push_back(std::move(cut));
        }
        if (cuts.empty())
            break;
        std::size_t start = 0;
        while (start < n && taken[start])
            ++start;
        marks += static_cast<int>(cuts.size());
        loop = Replaced(loop, std::move(cuts), start);
    }
    const ShapeMarks left = WhatIsLeft(loop, tuning);
    result.cornerLeft = left.cornerLeft;
    result.slitLeft = left.slitLeft;
    result.spikeLeft = left.spikeLeft;
    result.markLeft = left.markLeft;
    return result;
}

} // namespace tv
