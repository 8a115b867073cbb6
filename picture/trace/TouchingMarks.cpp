// Cutting marks off an outline: from a drawn line's clean inside, or across
// a filled shape's neck by a curve carried on from both sides.
#include "picture/trace/TouchingMarks.h"

#include "picture/trace/OutlineCurve.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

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
        // Counted into place from the back, each cell's segments in order:
        // no second table of the cells (at a chord of 4000 px they are some
        // hundred thousand).
        start_.assign(cellsX_ * cellsY_ + 1, 0);
        for (const ContourPoint& p : line)
            ++start_[CellOf(p.x, p.y)];
        std::partial_sum(start_.begin(), start_.end(), start_.begin());
        segments_.resize(line.size());
        for (std::size_t k = line.size(); k-- > 0;)
            segments_[--start_[CellOf(line[k].x, line[k].y)]] = static_cast<std::uint32_t>(k);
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
    std::vector<std::uint32_t> start_;
    std::vector<std::uint32_t> segments_;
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
        const bool long_ = neck > neckMost || arc(at, from, to) > arcMost;
        if (long_) {
            // A thin line's width varies with its direction after the blur
            // and the cut (a one-pixel line drawn level comes out a pixel
            // wider than where it slopes): a long run only just past the
            // clean margin is the line's own, not a line along it.
            double most = 0.0;
            for (std::size_t q = (from + 1) % n; q != to; q = (q + 1) % n)
                most = std::max(most, nearest[q].distance);
            if (most - lineWidth < std::max(tuning.markAlongPixels, tuning.markAlongWidths * lineWidth))
                continue;
        }
        ++result.touchedRuns;
        if (long_) {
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

// The turn at each point of a walk 1 px apart, over w px either side.
double TurnAt(const std::vector<CurvePoint>& walk, std::size_t i, std::size_t w)
{
    const std::size_t n = walk.size();
    const CurvePoint& p0 = walk[(i + n - w) % n];
    const CurvePoint& p1 = walk[i];
    const CurvePoint& p2 = walk[(i + w) % n];
    const double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p1.x, by = p2.y - p1.y;
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

// How far either side a corner's turn is read (px): 3, or more on a grainy
// outline, where the grain's jags would read as corners over 3 px. The
// outline's grain is its median turn over 3 px (marks are a small share of
// it); over a wider reach the grain's turns shrink as the reach grows.
std::size_t CornerReach(const std::vector<CurvePoint>& walk, const TraceTuning& tuning)
{
    constexpr std::size_t least = 3;
    const std::size_t n = walk.size();
    if (n < 8 * least)
        return least;
    std::vector<double> turns(n);
    for (std::size_t i = 0; i < n; ++i)
        turns[i] = std::abs(TurnAt(walk, i, least));
    std::nth_element(turns.begin(), turns.begin() + static_cast<std::ptrdiff_t>(n / 2), turns.end());
    const double reach = std::round(static_cast<double>(least) * turns[n / 2] / tuning.markGrainTurn);
    return static_cast<std::size_t>(std::clamp(reach, static_cast<double>(least), tuning.markGrainReachMost));
}

// What the loop shows of marks joined to it: its sharp inward corners, slits,
// spikes and marks standing on it (points and cut left empty), the corners
// read w px either side on its walk 1 px apart. The reach is the outline's
// own as found, before any cut smoothed some of its grain away.
ShapeMarks WhatIsLeft(const std::vector<CurvePoint>& walk, std::size_t w, const std::vector<ContourPoint>& loop,
                      const TraceTuning& tuning, std::vector<CurvePoint>* cornersFound = nullptr)
{
    ShapeMarks result;
    // A piece of a mark left on the outline, or a mark not cut, makes a
    // sharp inward corner where it meets the outline.
    const std::size_t n = walk.size();
    const LoopEnds ends = EndsOfLoop(loop);
    const ContourPoint endA = loop[ends.first], endB = loop[ends.second];
    std::vector<std::size_t> corners;
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint& p1 = walk[i];
        const double turn = TurnAt(walk, i, w);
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
    if (cornersFound)
        for (const std::size_t i : corners)
            cornersFound->push_back(walk[i]);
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

namespace {

// A closed loop with its lengths along: arcs, distances, steps along it.
class LoopWalk {
public:
    explicit LoopWalk(const std::vector<ContourPoint>& loop) : loop_(loop), at_(LengthsAlong(loop)), n_(loop.size()) {}

    std::size_t Size() const { return n_; }
    const ContourPoint& operator[](std::size_t i) const { return loop_[i]; }
    // Along the loop forward from i to j.
    double Arc(std::size_t i, std::size_t j) const
    {
        const double s = at_[j] - at_[i];
        return s >= 0.0 ? s : s + at_.back();
    }
    double Perimeter() const { return at_.back(); }
    double Dist(std::size_t i, std::size_t j) const { return Distance(loop_[i], loop_[j]); }
    std::size_t Step(std::size_t i, int dir) const { return (i + n_ + static_cast<std::size_t>(dir)) % n_; }
    // The point a couple of pixels on from i, forward or back.
    std::size_t Ahead(std::size_t i, int dir) const
    {
        std::size_t j = i;
        do
            j = Step(j, dir);
        while (j != i && (dir > 0 ? Arc(i, j) : Arc(j, i)) < 2.0);
        return j;
    }
    // The direction beside i, from the straight stretch going away from it
    // (up to reach long); none when that stretch is under 3 px.
    std::optional<Unit> Tangent(std::size_t i, int dir, double reach) const
    {
        std::size_t j = i;
        for (std::size_t k = 0; k < n_; ++k) {
            const std::size_t next = Step(j, dir);
            const double s = dir > 0 ? Arc(i, next) : Arc(next, i);
            if (s > reach || s - Dist(i, next) > 0.5)
                break;
            j = next;
        }
        if ((dir > 0 ? Arc(i, j) : Arc(j, i)) < 3.0)
            return std::nullopt;
        return dir > 0 ? Direction(loop_[i], loop_[j]) : Direction(loop_[j], loop_[i]);
    }

private:
    const std::vector<ContourPoint>& loop_;
    std::vector<double> at_;
    std::size_t n_;
};

// Each point's partner across the widest bump it begins: the point within a
// neck of it whose arc from it is longest against the neck, the loop's ends
// never on that arc (none: the loop's size).
struct Partners {
    std::vector<std::size_t> partner;
    std::vector<double> excess;
};

Partners PartnersAcrossNecks(const LoopWalk& walk, const LoopEnds& ends, double neckMost, double arcMost)
{
    const std::size_t n = walk.Size();
    Partners found{std::vector<std::size_t>(n, n), std::vector<double>(n, 0.0)};
    for (std::size_t i = 0; i < n; ++i) {
        if (i == ends.first || i == ends.second)
            continue;
        for (std::size_t k = 1; k < n;) {
            const std::size_t j = (i + k) % n;
            if (j == ends.first || j == ends.second || walk.Arc(i, j) > arcMost)
                break;
            const double d = walk.Dist(i, j);
            if (d <= neckMost) {
                if (walk.Arc(i, j) - d > found.excess[i]) {
                    found.excess[i] = walk.Arc(i, j) - d;
                    found.partner[i] = j;
                }
                ++k;
                continue;
            }
            // Contour points lie at most 1.5 px apart: the next one within
            // the neck is that far on at least.
            const auto skip = std::max<std::size_t>(1, static_cast<std::size_t>((d - neckMost) / 1.5));
            if (OnArc(i, (i + k + skip) % n, ends.first, n) || OnArc(i, (i + k + skip) % n, ends.second, n))
                break;
            k += skip;
        }
    }
    return found;
}

// The bump between a and b cut off by a cubic leaving each end along the
// outline beside it, once its ends are moved onto the neck's corners; none
// when it is no bump of ink on a smooth surface.
std::optional<Replacement> CutAcrossNeck(const LoopWalk& walk, std::size_t a, std::size_t b, const TraceTuning& tuning)
{
    const std::size_t n = walk.Size();
    // Each end moved on while the outline runs toward the other end (into
    // the bump it turns away).
    for (std::size_t next = walk.Ahead(a, 1);
         OnArc(a, b, next, n) && next != b && walk.Dist(next, b) <= walk.Dist(a, b) - 0.7 * walk.Arc(a, next);
         next = walk.Ahead(a, 1))
        a = walk.Step(a, 1);
    for (std::size_t next = walk.Ahead(b, -1);
         OnArc(a, b, next, n) && next != a && walk.Dist(a, next) <= walk.Dist(a, b) - 0.7 * walk.Arc(next, b);
         next = walk.Ahead(b, -1))
        b = walk.Step(b, -1);
    const double neck = walk.Dist(a, b);
    if (walk.Arc(a, b) - neck < tuning.markExcessPixels)
        return std::nullopt;
    // A bump of ink: the arc walks round it with the ink on its left.
    std::vector<CurvePoint> bump;
    for (std::size_t k = a;; k = walk.Step(k, 1)) {
        bump.push_back({walk[k].x, walk[k].y});
        if (k == b)
            break;
    }
    if (SignedArea(bump) <= 0.0)
        return std::nullopt;
    const double reach = std::clamp(neck / 2.0, 4.0, 16.0);
    const std::optional<Unit> ta = walk.Tangent(a, -1, reach), tb = walk.Tangent(b, 1, reach);
    const double agree = std::cos(tuning.markTurnRadians);
    if (!ta || !tb || ta->x * tb->x + ta->y * tb->y < agree)
        return std::nullopt;
    // The neck runs along the surface the tangents carry on: its ends are on
    // one smooth curve, not one of them on the mark.
    if (neck >= 2.0) {
        const Unit u = Direction(walk[a], walk[b]);
        const double len = std::hypot(ta->x + tb->x, ta->y + tb->y);
        const Unit mean{(ta->x + tb->x) / len, (ta->y + tb->y) / len};
        if (u.x * ta->x + u.y * ta->y < agree || u.x * tb->x + u.y * tb->y < agree ||
            std::abs(mean.x * (walk[b].y - walk[a].y) - mean.y * (walk[b].x - walk[a].x)) > tuning.markOffNeckPixels)
            return std::nullopt;
    }
    // A cubic from end to end, leaving each along its tangent.
    Replacement cut{a, b, {}};
    const auto steps = static_cast<int>(std::ceil(neck / 0.7));
    const double pax = walk[a].x, pay = walk[a].y, pbx = walk[b].x, pby = walk[b].y;
    for (int s = 1; s < steps; ++s) {
        const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
        const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        cut.by.push_back({static_cast<float>(h00 * pax + h10 * neck * ta->x + h01 * pbx + h11 * neck * tb->x),
                          static_cast<float>(h00 * pay + h10 * neck * ta->y + h01 * pby + h11 * neck * tb->y)});
    }
    return cut;
}

} // namespace

ShapeMarks CutMarksOffShape(const std::vector<ContourPoint>& boundary, const TraceTuning& tuning)
{
    ShapeMarks result;
    std::vector<ContourPoint>& loop = result.points;
    loop = boundary;
    // A mark's neck makes an inward corner, or a slit where it meets the
    // outline at a shallow angle: a loop with neither has nothing to cut.
    const std::vector<CurvePoint> asFound = ResampleLoop(loop, 1.0);
    const std::size_t reach = CornerReach(asFound, tuning);
    // A mark's neck has an inward corner at each end; elsewhere a bump is
    // the surface's own (its grain, the nose), never cut.
    std::vector<CurvePoint> corners;
    const ShapeMarks before = WhatIsLeft(asFound, reach, loop, tuning, &corners);
    if (!before.cornerLeft) {
        result.spikeLeft = before.spikeLeft;
        return result;
    }
    const auto atCorner = [&](const ContourPoint& p) {
        return std::any_of(corners.begin(), corners.end(), [&](const CurvePoint& c) {
            return std::hypot(c.x - p.x, c.y - p.y) <= static_cast<double>(reach) + tuning.markCornerNearPixels;
        });
    };
    for (int round = 0; round < 32 && loop.size() >= 16; ++round) {
        if (round > 0) {
            corners.clear();
            WhatIsLeft(ResampleLoop(loop, 1.0), reach, loop, tuning, &corners);
        }
        const LoopWalk walk(loop);
        const std::size_t n = walk.Size();
        const LoopEnds ends = EndsOfLoop(loop);
        const Partners found =
            PartnersAcrossNecks(walk, ends, tuning.markNeckChord * ends.chord,
                                std::min(tuning.markArcChord * ends.chord, 0.45 * walk.Perimeter()));
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < n; ++i)
            if (found.partner[i] < n && found.excess[i] >= tuning.markExcessPixels)
                order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return found.excess[a] > found.excess[b]; });
        // The widest first, none overlapping another.
        std::vector<char> taken(n, 0);
        const auto mark = [&](std::size_t a, std::size_t b, bool set) {
            for (std::size_t i = a;; i = (i + 1) % n) {
                if (!set && taken[i])
                    return true;
                taken[i] = taken[i] || set;
                if (i == b)
                    return false;
            }
        };
        std::vector<Replacement> cuts;
        for (const std::size_t i : order) {
            if (mark(i, found.partner[i], false))
                continue;
            std::optional<Replacement> cut = CutAcrossNeck(walk, i, found.partner[i], tuning);
            if (!cut || !atCorner(walk[cut->from]) || !atCorner(walk[cut->to]))
                continue;
            mark(cut->from, cut->to, true);
            cuts.push_back(std::move(*cut));
        }
        if (cuts.empty())
            break;
        std::size_t start = 0;
        while (start < n && taken[start])
            ++start;
        result.cut += static_cast<int>(cuts.size());
        loop = Replaced(loop, std::move(cuts), start);
    }
    const ShapeMarks left = WhatIsLeft(ResampleLoop(loop, 1.0), reach, loop, tuning);
    result.cornerLeft = left.cornerLeft;
    result.slitLeft = left.slitLeft;
    result.spikeLeft = left.spikeLeft;
    result.markLeft = left.markLeft;
    return result;
}

} // namespace tv
