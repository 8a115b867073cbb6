// The traced curve ordered from its trailing edge and cut into the stations a cutter follows.
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/TraceTuning.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>

namespace tv {
namespace {

std::size_t Wrap(std::ptrdiff_t i, std::size_t n)
{
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(n);
    return static_cast<std::size_t>(((i % m) + m) % m);
}

double Distance(CurvePoint a, CurvePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::size_t FarthestFrom(const std::vector<CurvePoint>& loop, CurvePoint from)
{
    return FarthestPoint(loop, from.x, from.y);
}

// The angle at loop[i] between the points span samples before and after it:
// small at a tail, wide at a nose.
double OpeningAngle(const std::vector<CurvePoint>& loop, std::size_t i, std::ptrdiff_t span)
{
    const std::size_t n = loop.size();
    const CurvePoint c = loop[i];
    const CurvePoint a = loop[Wrap(static_cast<std::ptrdiff_t>(i) - span, n)];
    const CurvePoint b = loop[Wrap(static_cast<std::ptrdiff_t>(i) + span, n)];
    const double ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
    const double norms = std::hypot(ax, ay) * std::hypot(bx, by);
    if (norms <= 0.0)
        return 0.0;
    return std::acos(std::clamp((ax * bx + ay * by) / norms, -1.0, 1.0));
}

// The trailing edge: of the two ends of the loop's longest span, the sharper
// (the rightmost when both are alike); on a blunt tail, the middle of the
// stretch that lies within a pixel or so of the farthest reach along the chord.
std::size_t TrailingEdge(const std::vector<CurvePoint>& loop, double step, double& span)
{
    const std::size_t n = loop.size();
    CurvePoint centre;
    for (const CurvePoint& p : loop) {
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<double>(n);
    centre.y /= static_cast<double>(n);
    const std::size_t a = FarthestFrom(loop, centre);
    const std::size_t b = FarthestFrom(loop, loop[a]);
    const std::size_t c = FarthestFrom(loop, loop[b]);
    span = Distance(loop[b], loop[c]);
    const std::ptrdiff_t reach =
        std::clamp<std::ptrdiff_t>(std::lround(0.05 * span / step), 2, static_cast<std::ptrdiff_t>(n / 8));
    const double angleB = OpeningAngle(loop, b, reach);
    const double angleC = OpeningAngle(loop, c, reach);
    std::size_t tail = angleB < angleC ? b : c;
    if (std::abs(angleB - angleC) < 0.1 * std::max(angleB, angleC))
        tail = loop[b].x >= loop[c].x ? b : c;
    const std::size_t nose = tail == b ? c : b;

    const double ux = (loop[tail].x - loop[nose].x) / span;
    const double uy = (loop[tail].y - loop[nose].y) / span;
    const auto along = [&](std::ptrdiff_t i) {
        const CurvePoint& p = loop[Wrap(i, n)];
        return p.x * ux + p.y * uy;
    };
    const std::ptrdiff_t limit = static_cast<std::ptrdiff_t>(n / 8);
    std::ptrdiff_t top = static_cast<std::ptrdiff_t>(tail);
    for (std::ptrdiff_t k = 0; k < limit && along(top + 1) > along(top); ++k)
        ++top;
    for (std::ptrdiff_t k = 0; k < limit && along(top - 1) > along(top); ++k)
        --top;
    const double reachMax = along(top);
    const double slack = std::max(1.0, 0.002 * span);
    std::ptrdiff_t lo = top, hi = top;
    while (top - lo < limit && along(lo - 1) >= reachMax - slack)
        --lo;
    while (hi - top < limit && along(hi + 1) >= reachMax - slack)
        ++hi;
    return Wrap((lo + hi) / 2, n);
}

// Arc positions of count + 1 stations over a surface of the given length:
// the cosine rule blended with even steps just enough that no step is
// shorter than minStep.
std::vector<double> SurfaceStations(double length, int count, PointSpacing spacing, double minStep)
{
    const double c1 = (1.0 - std::cos(std::numbers::pi / count)) / 2.0;
    const double even = 1.0 / count;
    double blend = 1.0;
    if (spacing == PointSpacing::Cosine)
        blend = std::clamp((minStep / length - c1) / (even - c1), 0.0, 1.0);
    std::vector<double> at(static_cast<std::size_t>(count) + 1);
    for (int j = 0; j <= count; ++j) {
        const double cosine = (1.0 - std::cos(std::numbers::pi * j / count)) / 2.0;
        at[static_cast<std::size_t>(j)] = length * ((1.0 - blend) * cosine + blend * j * even);
    }
    return at;
}

struct Station {
    CurvePoint at;
    double tx = 1.0, ty = 0.0; // unit tangent
    double arc = 0.0;
};

class EvenCurve {
public:
    EvenCurve(const std::vector<CurvePoint>& loop) : m_loop(loop)
    {
        m_length = 0.0;
        for (std::size_t i = 0; i < loop.size(); ++i)
            m_length += Distance(loop[i], loop[(i + 1) % loop.size()]);
        m_spacing = m_length / static_cast<double>(loop.size());
    }
    double Length() const { return m_length; }

    Station At(double arc) const
    {
        const std::size_t n = m_loop.size();
        const double u = arc / m_spacing;
        const double whole = std::floor(u);
        const std::size_t i = Wrap(static_cast<std::ptrdiff_t>(whole), n);
        const CurvePoint a = m_loop[i];
        const CurvePoint b = m_loop[(i + 1) % n];
        const double t = u - whole;
        Station s;
        s.at = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const CurvePoint before = m_loop[Wrap(static_cast<std::ptrdiff_t>(i) - 1, n)];
        const CurvePoint after = m_loop[(i + 2) % n];
        const double len = Distance(before, after);
        if (len > 0.0) {
            s.tx = (after.x - before.x) / len;
            s.ty = (after.y - before.y) / len;
        }
        s.arc = arc;
        return s;
    }

    // The distance from (x, y) to the curve between two arc positions.
    double DistanceNear(double x, double y, double fromArc, double toArc) const
    {
        const std::size_t n = m_loop.size();
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(std::floor(fromArc / m_spacing));
        const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(std::ceil(toArc / m_spacing));
        double best = std::numeric_limits<double>::max();
        for (std::ptrdiff_t i = first; i <= last; ++i) {
            const CurvePoint a = m_loop[Wrap(i, n)];
            const CurvePoint b = m_loop[Wrap(i + 1, n)];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            const double t = len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
        }
        return best;
    }

private:
    const std::vector<CurvePoint>& m_loop;
    double m_length = 0.0;
    double m_spacing = 1.0;
};

struct Pixel {
    long column = 0;
    long row = 0;
    bool operator==(const Pixel&) const = default;
};

CurvePoint CentreOf(Pixel p)
{
    return {static_cast<double>(p.column) + 0.5, static_cast<double>(p.row) + 0.5};
}

// The pixel centre closest to the curve within a box around the station
// (reach along the tangent, a pixel across), other than the ones to avoid;
// the box grows until it holds one.
Pixel SnapStation(const EvenCurve& curve, const Station& s, double reach, const Pixel* avoid = nullptr,
                  const Pixel* avoidToo = nullptr)
{
    const double nx = -s.ty, ny = s.tx;
    for (double grow = 1.0;; grow *= 2.0) {
        const double along = reach * grow, across = grow;
        const double box = along + across + 1.0;
        const long c0 = static_cast<long>(std::floor(s.at.x - box)), c1 = static_cast<long>(std::ceil(s.at.x + box));
        const long r0 = static_cast<long>(std::floor(s.at.y - box)), r1 = static_cast<long>(std::ceil(s.at.y + box));
        bool found = false;
        Pixel best;
        double bestScore = std::numeric_limits<double>::max();
        for (long r = r0; r <= r1; ++r) {
            for (long c = c0; c <= c1; ++c) {
                const Pixel p{c, r};
                if ((avoid && p == *avoid) || (avoidToo && p == *avoidToo))
                    continue;
                const CurvePoint q = CentreOf(p);
                const double a = (q.x - s.at.x) * s.tx + (q.y - s.at.y) * s.ty;
                const double b = (q.x - s.at.x) * nx + (q.y - s.at.y) * ny;
                if (std::abs(a) > along || std::abs(b) > across)
                    continue;
                const double d = curve.DistanceNear(q.x, q.y, s.arc - along - 2.0, s.arc + along + 2.0);
                // Among pixels as close, the one nearest the station keeps the spacing.
                const double score = d + 0.02 * std::abs(a) / along;
                if (score < bestScore) {
                    bestScore = score;
                    best = p;
                    found = true;
                }
            }
        }
        if (found)
            return best;
    }
}

// A kept corner holds the station nearest it (or the next one, when that
// one is the tail's or the nose's or holds a corner already): the station
// moves onto the corner, between its neighbours, so that the cutter's
// straight runs between stations follow a notch into its corners.
std::vector<std::optional<CurvePoint>> HoldCorners(const std::vector<CurvePoint>& loop, double step,
                                                   const EvenCurve& curve, std::vector<double>& arcs, int upperCount)
{
    std::vector<std::optional<CurvePoint>> held(arcs.size());
    const double spacing = curve.Length() / static_cast<double>(loop.size());
    for (const CurveCorner& corner : CurveCorners(loop, step)) {
        const double arc = spacing * static_cast<double>(corner.at);
        const std::size_t after = static_cast<std::size_t>(std::lower_bound(arcs.begin(), arcs.end(), arc) - arcs.begin());
        std::vector<std::size_t> tries;
        if (after > 0)
            tries.push_back(after - 1);
        if (after < arcs.size())
            tries.push_back(after);
        if (tries.size() == 2 && arc - arcs[tries[0]] > arcs[tries[1]] - arc)
            std::swap(tries[0], tries[1]);
        for (const std::size_t k : tries) {
            const double previous = k > 0 ? arcs[k - 1] : 0.0;
            const double next = k + 1 < arcs.size() ? arcs[k + 1] : curve.Length();
            if (k == 0 || k == static_cast<std::size_t>(upperCount) || held[k] || arc <= previous || arc >= next)
                continue;
            arcs[k] = arc;
            held[k] = corner.point;
            break;
        }
    }
    return held;
}

} // namespace

TracedOutline StationsOnLoop(const std::vector<CurvePoint>& input, double step, const TraceRequest& request)
{
    TracedOutline result;
    result.status = TraceStatus::NotClosed;
    const std::size_t n = input.size();
    const int count = std::clamp(request.pointCount, MinTracePoints, MaxTracePoints);
    if (n < 16)
        return result;

    double span = 0.0;
    const std::size_t tail = TrailingEdge(input, step, span);
    if (span < 8.0)
        return result;
    std::vector<CurvePoint> loop(n);
    for (std::size_t i = 0; i < n; ++i)
        loop[i] = input[(tail + i) % n];
    std::size_t nose = FarthestFrom(loop, loop[0]);

    // The upper surface is the half lying on the side of the chord toward
    // smaller y.
    const double cx = loop[nose].x - loop[0].x, cy = loop[nose].y - loop[0].y;
    double upX = -cy, upY = cx;
    if (upY > 0.0) {
        upX = -upX;
        upY = -upY;
    }
    double first = 0.0, second = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double side = (loop[i].x - loop[0].x) * upX + (loop[i].y - loop[0].y) * upY;
        (i < nose ? first : second) += side;
    }
    if (first / static_cast<double>(std::max<std::size_t>(1, nose)) <
        second / static_cast<double>(std::max<std::size_t>(1, n - nose))) {
        std::reverse(loop.begin() + 1, loop.end());
        nose = n - nose;
    }

    const EvenCurve curve(loop);
    // More points than the curve has pixels would repeat pixels or step
    // back along it.
    const double fits = std::floor(DefaultTraceTuning.pointsPerPixel * curve.Length());
    if (static_cast<double>(count) > fits) {
        result.status = TraceStatus::TooManyPoints;
        result.maxPointCount = static_cast<int>(std::clamp(fits, 0.0, static_cast<double>(MaxTracePoints)));
        return result;
    }
    const double upperLength = curve.Length() * static_cast<double>(nose) / static_cast<double>(n);
    const double lowerLength = curve.Length() - upperLength;
    const int upperCount = count / 2;
    const int lowerCount = count - upperCount;
    const double minStep = request.snapToPixelCentres ? 1.0 : 0.0;
    const std::vector<double> upper = SurfaceStations(upperLength, upperCount, request.spacing, minStep);
    const std::vector<double> lower = SurfaceStations(lowerLength, lowerCount, request.spacing, minStep);
    std::vector<double> arcs(upper);
    for (int j = 1; j < lowerCount; ++j)
        arcs.push_back(upperLength + lower[static_cast<std::size_t>(j)]);

    const std::vector<std::optional<CurvePoint>> held = HoldCorners(loop, step, curve, arcs, upperCount);

    result.points.reserve(arcs.size());
    std::vector<Pixel> pixels;
    pixels.reserve(arcs.size());
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        Station s = curve.At(arcs[k]);
        if (held[k])
            s.at = *held[k];
        if (!request.snapToPixelCentres) {
            result.points.push_back({s.at.x, s.at.y});
            continue;
        }
        const double gapBefore = k > 0 ? arcs[k] - arcs[k - 1] : curve.Length() - arcs.back();
        const double gapAfter = k + 1 < arcs.size() ? arcs[k + 1] - arcs[k] : curve.Length() - arcs[k];
        const double reach = std::clamp(0.15 * std::min(gapBefore, gapAfter), 0.75, 1.5);
        const Pixel* before = pixels.empty() ? nullptr : &pixels.back();
        const Pixel* first = k + 1 == arcs.size() ? &pixels.front() : nullptr;
        // A corner's own pixel: the pixel centre nearest the curve may lie
        // a pixel or two along a side.
        Pixel p = held[k] ? Pixel{static_cast<long>(std::floor(s.at.x)), static_cast<long>(std::floor(s.at.y))}
                          : SnapStation(curve, s, reach);
        if ((before && p == *before) || (first && p == *first))
            p = SnapStation(curve, s, reach, before, first);
        pixels.push_back(p);
        const CurvePoint q = CentreOf(p);
        result.points.push_back({q.x, q.y});
    }
    result.leadingEdgeIndex = upperCount;
    result.status = TraceStatus::Ok;
    return result;
}

} // namespace tv
