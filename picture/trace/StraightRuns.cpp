// The straight stretches of the ink's loops: where a construction line's
// sides, or a straight part of anything else, run along a loop.
#include "picture/trace/StraightStrokeParts.h"

#include <algorithm>
#include <numbers>

namespace tv::strokes {
namespace {

// The loop cut into its longest straight stretches, each point within
// tolerance of the stretch (the cone of directions from the stretch's first
// point narrowed by each point). Linear in the loop's points.
void StraightStretches(const InkLoop& loop, double tolerance, double minLength, double grainShare,
                       std::vector<Edge>& edges)
{
    const std::size_t n = loop.points.size();
    // No stretch is longer than the loop's box is across (grain's specks),
    // and a loop many times longer than its box is grain grown together
    // (a line's, a letter's or an outline's loop is some times its box).
    const double boxX = static_cast<double>(loop.maxX) - loop.minX, boxY = static_cast<double>(loop.maxY) - loop.minY;
    if (n < 8 || loop.perimeter < minLength || boxX * boxX + boxY * boxY < minLength * minLength ||
        loop.perimeter > grainShare * (boxX + boxY))
        return;
    const auto point = [&](std::size_t i) {
        const ContourPoint& p = loop.points[i % n];
        return Vec2{p.x, p.y};
    };
    // From start, the last index still on one straight stretch.
    const auto stretchEnd = [&](std::size_t start, std::size_t limit) {
        const Vec2 s = point(start);
        double lo = -10.0, hi = 10.0, reference = 0.0;
        bool aimed = false;
        std::size_t last = start;
        for (std::size_t k = start + 1; k < limit; ++k) {
            const Vec2 d = point(k) - s;
            const double r2 = Dot(d, d);
            if (r2 > tolerance * tolerance) {
                const double r = std::sqrt(r2);
                const double angle = std::atan2(d.y, d.x);
                if (!aimed) {
                    reference = angle;
                    aimed = true;
                }
                double relative = angle - reference;
                if (relative > std::numbers::pi)
                    relative -= 2.0 * std::numbers::pi;
                else if (relative < -std::numbers::pi)
                    relative += 2.0 * std::numbers::pi;
                const double half = std::asin(tolerance / r);
                lo = std::max(lo, relative - half);
                hi = std::min(hi, relative + half);
                if (lo > hi)
                    break;
            }
            last = k;
        }
        return last;
    };
    // Start where a stretch ends, so that none is cut in two at index 0.
    const std::size_t first = stretchEnd(0, n);
    for (std::size_t start = first; start < first + n;) {
        const std::size_t end = stretchEnd(start, first + n + 1);
        const Vec2 a = point(start), b = point(end);
        if (Length(b - a) >= minLength)
            edges.push_back({a, b, Length(b - a), &loop, start, end});
        start = std::max(end, start + 1);
    }
}

} // namespace

StraightEdges FindStraightEdges(const std::vector<InkLoop>& loops, const StraightStrokeTuning& tuning,
                                const std::function<bool()>& goOn)
{
    StraightEdges found;
    std::size_t seen = 0;
    for (const InkLoop& loop : loops) {
        seen += loop.points.size();
        if (seen > 200'000) {
            seen = 0;
            if (!goOn()) {
                found.cancelled = true;
                return found;
            }
        }
        StraightStretches(loop, tuning.straightTolerance, tuning.minEdgePixels, tuning.grainLoopShare, found.edges);
    }
    if (static_cast<double>(found.edges.size()) > tuning.mostEdges) {
        found.gaveUp = true;
        found.edges.clear();
        return found;
    }
    std::sort(found.edges.begin(), found.edges.end(), [](const Edge& p, const Edge& q) { return p.length > q.length; });
    return found;
}

} // namespace tv::strokes
