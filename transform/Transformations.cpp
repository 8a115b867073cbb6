// The deformations of the whole outline: each is one pass over the points in index order.
#include "transform/Transformations.h"

#include "core/Document.h"
#include "core/Drawing.h"
#include "core/Numeric.h"
#include "core/UndoJournal.h"
#include "history/Snapshots.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv {

double DegreesToRadians(std::int32_t degrees)
{
    return degrees * PiApprox / 180.0;
}

void ScaleDrawing(Drawing& drawing, ScaleAxes axes, double factor, bool enlarge)
{
    const bool doX = axes != ScaleAxes::Y;
    const bool doY = axes != ScaleAxes::X;
    const auto scale = [&](std::int32_t c) {
        const double v = static_cast<double>(c);
        return RoundHalfUp(enlarge ? v * factor : v / factor);
    };
    for (int i = 0; i < drawing.count; ++i) {
        if (doX)
            drawing[i].x = scale(drawing[i].x);
        if (doY)
            drawing[i].y = scale(drawing[i].y);
    }
}

void ProjectDrawing(Drawing& drawing, Axis axis, std::int32_t degrees)
{
    const double s = std::sin(DegreesToRadians(degrees));
    for (int i = 0; i < drawing.count; ++i) {
        std::int32_t& c = axis == Axis::X ? drawing[i].x : drawing[i].y;
        c = RoundHalfUp(static_cast<double>(c) * s);
    }
}

void MirrorPoints(Drawing& drawing)
{
    for (int i = 0; i < drawing.count; ++i)
        drawing[i].y = SaturateToInt32(-std::int64_t{drawing[i].y});
}

void MirrorDrawing(Document& doc, const Messenger& messenger)
{
    MirrorPoints(doc.drawing);
    RecordSnapshot(doc, messenger);
}

void MoveDrawing(Drawing& drawing, std::int32_t dx, std::int32_t dy)
{
    TranslateDrawing(drawing, dx, dy);
}

void RecentreDrawing(Drawing& drawing)
{
    if (drawing.count == 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    for (int i = 0; i < drawing.count; ++i) {
        drawing[i].x = SaturateToInt32(std::int64_t{drawing[i].x} - b.minX);
        drawing[i].y = SaturateToInt32(std::int64_t{drawing[i].y} - b.minY);
    }
}

void RotateDrawing(Drawing& drawing, std::int32_t degrees)
{
    if (drawing.count == 0)
        return;
    const DrawingBounds b = ScanBounds(drawing);
    // Integer quotients rounded toward zero; the sums need 64 bits.
    const std::int64_t cx = (std::int64_t{b.minX} + b.maxX) / 2;
    const std::int64_t cy = (std::int64_t{b.minY} + b.maxY) / 2;
    const double turn = DegreesToRadians(degrees);
    for (int i = 0; i < drawing.count; ++i) {
        // The centred coordinates stay exact in 64 bits (and as doubles); only
        // the rotated result is brought back into the int32 range.
        const double x = static_cast<double>(drawing[i].x - cx);
        const double y = static_cast<double>(drawing[i].y - cy);
        const double rho = std::sqrt(x * x + y * y);
        if (rho == 0.0) {
            drawing[i] = {0, 0};
            continue;
        }
        const double phi = turn + std::atan2(y, x);
        drawing[i].x = RoundHalfUp(rho * std::cos(phi));
        drawing[i].y = RoundHalfUp(rho * std::sin(phi));
    }
}

void ReverseCuttingOrder(Drawing& drawing)
{
    for (int i = 0; i < drawing.count / 2; ++i)
        std::swap(drawing[i], drawing[drawing.count - 1 - i]);
}

namespace {

double SquaredDistance(DrawingPoint a, DrawingPoint b)
{
    // Exact as doubles for any drawing-sized outline; no int64 overflow for
    // coordinates spread over the whole int32 range.
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// How far the outline spreads across the line a -> b among the points within
// a twentieth of its length from end: a profile's nose is rounded and thick
// there, its tail a few hundredths of the chord at most.
double ThicknessNear(const Drawing& drawing, DrawingPoint end, DrawingPoint a, DrawingPoint b)
{
    const double ux = static_cast<double>(b.x) - a.x;
    const double uy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(ux, uy);
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < drawing.count; ++i) {
        const double px = static_cast<double>(drawing[i].x) - end.x;
        const double py = static_cast<double>(drawing[i].y) - end.y;
        if (std::hypot(px, py) > length / 20.0)
            continue;
        const double across = (px * uy - py * ux) / length;
        low = std::min(low, across);
        high = std::max(high, across);
    }
    return high - low;
}

} // namespace

ChordEnds FindChordEnds(const Drawing& drawing)
{
    // The longest span is the chord whatever the turn of the outline, where
    // the largest x is the tail only for an outline that is already level;
    // and neither the order nor the first point of a clicked outline says
    // where its tail is. Quadratic, at most MaxPoints squared / 2 pairs.
    int a = 0;
    int b = 0;
    double longest = 0.0;
    for (int i = 0; i < drawing.count; ++i) {
        for (int j = i + 1; j < drawing.count; ++j) {
            const double d = SquaredDistance(drawing[i], drawing[j]);
            if (d > longest) {
                longest = d;
                a = i;
                b = j;
            }
        }
    }
    if (longest == 0.0)
        return {};
    const double atA = ThicknessNear(drawing, drawing[a], drawing[a], drawing[b]);
    const double atB = ThicknessNear(drawing, drawing[b], drawing[a], drawing[b]);
    int tail = a;
    if (atB < atA || (atB == atA && drawing[b].x > drawing[a].x))
        tail = b;
    // The point farthest from the tail: the other end of the span, or the
    // first point as far.
    ChordEnds ends{tail, -1};
    double farthest = -1.0;
    for (int i = 0; i < drawing.count; ++i) {
        const double d = SquaredDistance(drawing[i], drawing[tail]);
        if (d > farthest) {
            farthest = d;
            ends.leadingEdge = i;
        }
    }
    return ends;
}

namespace {

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec Of(DrawingPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Solves the n x n system m x = t in place (partial pivoting); false when
// it is singular.
template <int N>
bool Solve(double (&m)[N][N], double (&t)[N])
{
    for (int i = 0; i < N; ++i) {
        int pivot = i;
        for (int r = i + 1; r < N; ++r)
            if (std::abs(m[r][i]) > std::abs(m[pivot][i]))
                pivot = r;
        if (!(std::abs(m[pivot][i]) > 1e-12))
            return false;
        std::swap(m[i], m[pivot]);
        std::swap(t[i], t[pivot]);
        for (int r = 0; r < N; ++r) {
            if (r == i)
                continue;
            const double f = m[r][i] / m[i][i];
            for (int k = i; k < N; ++k)
                m[r][k] -= f * m[i][k];
            t[r] -= f * t[i];
        }
    }
    for (int i = 0; i < N; ++i)
        t[i] /= m[i][i];
    return true;
}

// The leading edge between the grid points: on a round nose the distance
// from the tail hardly changes over several points, so the farthest grid
// point is uncertain by about the square root of the nose radius, which
// turns the chord by a visible angle. A quintic fitted across the front
// span (a share of the chord), in the frame of the chord, gives its farthest
// point to a fraction of a unit: lower degrees are pulled off by the
// camber's asymmetry (a cubic by 0.5 to 1.7 px on traced noses), a shorter
// span holds too few points for the noise of whole-unit coordinates.
Vec RefinedLeadingEdge(const Drawing& drawing, Vec tail, Vec lead, double span)
{
    constexpr int Terms = 6;
    for (int pass = 0; pass < 3; ++pass) {
        const double length = std::hypot(lead.x - tail.x, lead.y - tail.y);
        const Vec along{(lead.x - tail.x) / length, (lead.y - tail.y) / length};
        const Vec across{-along.y, along.x};
        const double depth = std::max(3.0, length * span);
        // Least squares of u = sum c_k w^k over the nose's points, w = v /
        // depth, of the order of one, keeping the normal equations' powers
        // to w^10 well conditioned.
        double m[Terms][Terms] = {};
        double t[Terms] = {};
        double lowV = 0.0;
        double highV = 0.0;
        int n = 0;
        for (int i = 0; i < drawing.count; ++i) {
            const Vec p = Of(drawing[i]);
            const double u = (p.x - lead.x) * along.x + (p.y - lead.y) * along.y;
            const double v = (p.x - lead.x) * across.x + (p.y - lead.y) * across.y;
            if (u < -depth)
                continue;
            double powers[2 * Terms - 1];
            powers[0] = 1.0;
            for (int k = 1; k < 2 * Terms - 1; ++k)
                powers[k] = powers[k - 1] * v / depth;
            for (int r = 0; r < Terms; ++r) {
                for (int c = 0; c < Terms; ++c)
                    m[r][c] += powers[r + c];
                t[r] += powers[r] * u;
            }
            lowV = std::min(lowV, v);
            highV = std::max(highV, v);
            ++n;
        }
        // Some points to spare, or the fit follows the grid's noise.
        if (n < Terms + 4 || !Solve(m, t))
            return lead;
        // The fit's point farthest from the tail (at u = -length, v = 0)
        // across the nose's own span: on a drooped nose (S1223) the point
        // farthest ahead along the chord lies some pixels round from it.
        double bestU = -1e300;
        double bestV = 0.0;
        double bestReach = -1.0;
        int bestS = 0;
        for (int s = 0; s <= 400; ++s) {
            const double v = lowV + (highV - lowV) * s / 400.0;
            double u = 0.0;
            for (int k = Terms - 1; k >= 0; --k)
                u = u * v / depth + t[k];
            const double reach = (u + length) * (u + length) + v * v;
            if (reach > bestReach) {
                bestReach = reach;
                bestU = u;
                bestV = v;
                bestS = s;
            }
        }
        // A fit rising to an end of the span has no nose in it: the last
        // estimate stands.
        if (bestS == 0 || bestS == 400)
            return lead;
        lead = {lead.x + bestU * along.x + bestV * across.x, lead.y + bestU * along.y + bestV * across.y};
    }
    return lead;
}

// The distance from a point to the closed polyline through the points.
double DistanceToOutline(const Drawing& drawing, Vec at)
{
    double best = 1e300;
    for (int i = 0; i < drawing.count; ++i) {
        const Vec a = Of(drawing[i]), b = Of(drawing[(i + 1) % drawing.count]);
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * dx - at.x, a.y + t * dy - at.y));
    }
    return best;
}

// The middle of a blunt tail: of the points within a few units of the tail
// along the chord, halfway between the two extremes across it, as airfoil
// tools take it. A sharp tail stays where it is, to a fraction of a unit.
Vec TailMiddle(const Drawing& drawing, Vec tail, Vec lead)
{
    const double length = std::hypot(tail.x - lead.x, tail.y - lead.y);
    const Vec along{(tail.x - lead.x) / length, (tail.y - lead.y) / length};
    const Vec across{-along.y, along.x};
    const double depth = std::max(2.0, length / 500.0);
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < drawing.count; ++i) {
        const Vec p = Of(drawing[i]);
        const double u = (p.x - tail.x) * along.x + (p.y - tail.y) * along.y;
        if (u < -depth)
            continue;
        const double v = (p.x - tail.x) * across.x + (p.y - tail.y) * across.y;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const double middle = (low + high) / 2.0;
    return {tail.x + middle * across.x, tail.y + middle * across.y};
}

} // namespace

std::optional<ChordLine> FindChordLine(const Drawing& drawing)
{
    const ChordEnds ends = FindChordEnds(drawing);
    if (ends.trailingEdge < 0)
        return std::nullopt;
    const Vec tailPoint = Of(drawing[ends.trailingEdge]);
    Vec tail = tailPoint;
    Vec lead = Of(drawing[ends.leadingEdge]);
    for (int pass = 0; pass < 2; ++pass) {
        // The front fiftieth, unless its fit leaves the outline where the
        // front two-hundredth's stays on it: a drooped nose's lower surface
        // (S1223) bends the longer fit ahead of the nose and 10 units round
        // it, turning the chord by a quarter of a degree.
        const Vec wide = RefinedLeadingEdge(drawing, tail, lead, 1.0 / 50.0);
        const Vec close = RefinedLeadingEdge(drawing, tail, lead, 1.0 / 200.0);
        lead = DistanceToOutline(drawing, wide) > DistanceToOutline(drawing, close) + 0.5 ? close : wide;
        tail = TailMiddle(drawing, tailPoint, lead);
    }
    return ChordLine{lead.x, lead.y, tail.x, tail.y};
}

bool PutChordOnAxis(Drawing& drawing)
{
    const std::optional<ChordLine> chord = FindChordLine(drawing);
    if (!chord)
        return false;
    Vec lead{chord->leadX, chord->leadY};
    Vec tail{chord->tailX, chord->tailY};
    // A rib drawn with its nose to the right is mirrored, not turned over:
    // the side that is up in the picture stays up. (One photographed upside
    // down is put right by the mirror step first.)
    if (tail.x - lead.x < -0.2 * std::hypot(tail.x - lead.x, tail.y - lead.y)) {
        for (int i = 0; i < drawing.count; ++i)
            drawing[i].x = SaturateToInt32(-std::int64_t{drawing[i].x});
        lead.x = -lead.x;
        tail.x = -tail.x;
    }
    const double angle = std::atan2(tail.y - lead.y, tail.x - lead.x);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < drawing.count; ++i) {
        const double x = static_cast<double>(drawing[i].x) - lead.x;
        const double y = static_cast<double>(drawing[i].y) - lead.y;
        drawing[i].x = RoundHalfUp(x * c + y * s);
        drawing[i].y = RoundHalfUp(y * c - x * s);
    }
    // From the trailing edge over the upper surface: the point nearest the
    // tail first, then round counter-clockwise (y up).
    const double length = std::hypot(tail.x - lead.x, tail.y - lead.y);
    int first = 0;
    double nearest = 1e300;
    double twiceArea = 0.0;
    for (int i = 0; i < drawing.count; ++i) {
        const double d = std::hypot(drawing[i].x - length, static_cast<double>(drawing[i].y));
        if (d < nearest) {
            nearest = d;
            first = i;
        }
        const DrawingPoint a = drawing[i], b = drawing[(i + 1) % drawing.count];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    DrawingPoint* points = &drawing[0];
    std::rotate(points, points + first, points + drawing.count);
    if (twiceArea < 0.0)
        std::reverse(points + 1, points + drawing.count);
    return true;
}

} // namespace tv
