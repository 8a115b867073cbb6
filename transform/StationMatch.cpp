// Matching the stations of two profiles.
#include "transform/StationMatch.h"

#include "core/Numeric.h"
#include "transform/Transformations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {
namespace {

// A point in chords: u along the chord from the leading edge, v across it (up).
struct Chordwise {
    double u = 0.0;
    double v = 0.0;
};

// One surface from the leading edge (0, 0) to the tail, with the point
// before its leading edge: the other surface's first, so that the curve runs
// on round the nose.
struct Surface {
    std::vector<Chordwise> points;
    Chordwise beforeLead;
};

Chordwise PointAt(const Surface& surface, std::ptrdiff_t k)
{
    const std::vector<Chordwise>& p = surface.points;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(p.size());
    if (k < 0)
        return surface.beforeLead;
    if (k >= n) // past the tail: straight on
        return {2 * p[static_cast<std::size_t>(n - 1)].u - p[static_cast<std::size_t>(n - 2)].u,
                2 * p[static_cast<std::size_t>(n - 1)].v - p[static_cast<std::size_t>(n - 2)].v};
    return p[static_cast<std::size_t>(k)];
}

// The centripetal Catmull-Rom curve from b to c (a before, d after) at
// parameter f in [0, 1]: it follows the nose's curvature where straight
// pieces between points some twenty pixels apart would cut it by a pixel or
// more, and never overshoots between unevenly spaced points.
Chordwise CurveAt(Chordwise a, Chordwise b, Chordwise c, Chordwise d, double f)
{
    const auto knot = [](Chordwise p, Chordwise q) { return std::sqrt(std::hypot(q.u - p.u, q.v - p.v)) + 1e-12; };
    const double t0 = 0.0, t1 = t0 + knot(a, b), t2 = t1 + knot(b, c), t3 = t2 + knot(c, d);
    const double t = t1 + f * (t2 - t1);
    const auto mix = [](Chordwise p, Chordwise q, double lo, double hi, double at) {
        const double w = (at - lo) / (hi - lo);
        return Chordwise{p.u + w * (q.u - p.u), p.v + w * (q.v - p.v)};
    };
    const Chordwise a1 = mix(a, b, t0, t1, t), a2 = mix(b, c, t1, t2, t), a3 = mix(c, d, t2, t3, t);
    const Chordwise b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

// The height of the surface at station u: on the first piece from the
// leading edge whose ends straddle u (a surface that turns back along the
// chord is read where it first gets there), on the curve through the points,
// else at the point nearest to u along the chord (a tail that stops short of
// the trailing edge).
double HeightAt(const Surface& surface, double u)
{
    const std::vector<Chordwise>& p = surface.points;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const Chordwise& b = p[k];
        const Chordwise& c = p[k + 1];
        if ((b.u - u) * (c.u - u) > 0.0)
            continue;
        if (b.u == c.u)
            return b.u == u ? b.v : c.v;
        const std::ptrdiff_t i = static_cast<std::ptrdiff_t>(k);
        const Chordwise a = PointAt(surface, i - 1), d = PointAt(surface, i + 2);
        // Bisection on the curve's u, which runs from b.u to c.u.
        double lo = 0.0, hi = 1.0;
        const bool rising = c.u > b.u;
        for (int step = 0; step < 32; ++step) { // to 2^-32 of the piece
            const double mid = (lo + hi) / 2;
            ((CurveAt(a, b, c, d, mid).u < u) == rising ? lo : hi) = mid;
        }
        return CurveAt(a, b, c, d, (lo + hi) / 2).v;
    }
    const auto nearest = std::min_element(p.begin(), p.end(), [u](const Chordwise& a, const Chordwise& b) {
        return std::fabs(a.u - u) < std::fabs(b.u - u);
    });
    return nearest->v;
}

double MeanHeight(const std::vector<Chordwise>& points)
{
    double sum = 0.0;
    for (const Chordwise& p : points)
        sum += p.v;
    return points.empty() ? 0.0 : sum / static_cast<double>(points.size());
}

// The outline in its own chord's frame, split into its two surfaces at the
// leading edge.
struct OutlineSurfaces {
    Surface first;  // the surface the outline runs along first from its tail
    Surface second;
};

std::optional<OutlineSurfaces> SurfacesOf(const Drawing& outline)
{
    const std::optional<ChordLine> chord = FindChordLine(outline);
    const ChordEnds ends = FindChordEnds(outline);
    if (!chord || ends.trailingEdge < 0)
        return std::nullopt;
    const double dx = chord->tailX - chord->leadX;
    const double dy = chord->tailY - chord->leadY;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return std::nullopt;
    const double ax = dx / length, ay = dy / length;
    const int n = outline.count;
    // Round from the tail; an outline that already starts and ends there
    // (one corner of a blunt tail each) keeps its order.
    const DrawingPoint& firstPoint = outline[0];
    const DrawingPoint& lastPoint = outline[n - 1];
    const bool endsAtTail = ends.trailingEdge == n - 1 &&
                            std::hypot(static_cast<double>(firstPoint.x) - lastPoint.x,
                                       static_cast<double>(firstPoint.y) - lastPoint.y) < 0.05 * length;
    const int start = endsAtTail ? 0 : ends.trailingEdge;
    const auto at = [&](int k) {
        const DrawingPoint& p = outline[(start + k) % n];
        const double x = p.x - chord->leadX, y = p.y - chord->leadY;
        return Chordwise{(x * ax + y * ay) / length, (y * ax - x * ay) / length};
    };
    const int lead = (ends.leadingEdge - start + n) % n;
    std::vector<Chordwise> first, second;
    for (int k = lead - 1; k >= 0; --k)
        first.push_back(at(k));
    for (int k = lead + 1; k < n; ++k)
        second.push_back(at(k));
    second.push_back(at(0)); // the closing piece across the tail
    if (first.empty() || second.empty())
        return std::nullopt;
    // The leading-edge point goes to the surface on whose side of the chord
    // it lies: the exact leading edge, between the points, comes before it.
    const Chordwise leadPoint = at(lead);
    const bool firstAbove = MeanHeight(first) >= MeanHeight(second);
    std::vector<Chordwise>& withLead = (leadPoint.v >= 0.0) == firstAbove ? first : second;
    withLead.insert(withLead.begin(), leadPoint);
    OutlineSurfaces s;
    s.first.points.push_back({});
    s.first.points.insert(s.first.points.end(), first.begin(), first.end());
    s.second.points.push_back({});
    s.second.points.insert(s.second.points.end(), second.begin(), second.end());
    s.first.beforeLead = s.second.points[1];
    s.second.beforeLead = s.first.points[1];
    return s;
}

} // namespace

MatchedOutline MatchStations(const Drawing& outline, std::span<const ProfilePair> profile, double blend)
{
    MatchedOutline result;
    const std::optional<OutlineSurfaces> surfaces = SurfacesOf(outline);
    if (!surfaces)
        return result;
    result.problem = StationProblem::NoProfile;
    if (profile.size() < 3 || profile.size() > static_cast<std::size_t>(MaxPoints))
        return result;
    double minX = profile[0].x, maxX = profile[0].x;
    std::size_t lead = 0;
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const ProfilePair& p = profile[j];
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return result;
        if (p.x < minX) {
            minX = p.x;
            lead = j;
        }
        maxX = std::max(maxX, static_cast<double>(p.x));
    }
    const double extent = maxX - minX;
    if (!(extent > 0.0))
        return result;

    // Which of the outline's surfaces answers the profile's first one: the
    // one on the same side of the chord.
    std::vector<Chordwise> profileFirst, profileSecond;
    for (std::size_t j = 0; j < profile.size(); ++j) {
        // Heights as the file has them: a .DAT's chord is its x axis.
        const Chordwise p{(profile[j].x - minX) / extent, profile[j].y / extent};
        (j <= lead ? profileFirst : profileSecond).push_back(p);
    }
    const bool sameSides = (MeanHeight(profileFirst) >= MeanHeight(profileSecond)) ==
                           (MeanHeight(surfaces->first.points) >= MeanHeight(surfaces->second.points));
    const Surface& forFirst = sameSides ? surfaces->first : surfaces->second;
    const Surface& forSecond = sameSides ? surfaces->second : surfaces->first;

    const double t = std::clamp(blend, 0.0, 1.0);
    Drawing drawing;
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const Chordwise p = j <= lead ? profileFirst[j] : profileSecond[j - lead - 1];
        const double own = j == lead ? 0.0 : HeightAt(j <= lead ? forFirst : forSecond, p.u);
        const double v = t == 1.0 ? p.v : own + t * (p.v - own);
        drawing[drawing.count++] = {RoundHalfUp(p.u * MatchedChord), RoundHalfUp(v * MatchedChord)};
    }
    // A profile closed by a copy of its first pair stays closed: the copy is
    // read on the other surface, a hair away, and would open the tail.
    const std::size_t last = profile.size() - 1;
    if (profile[last] == profile[0])
        drawing[drawing.count - 1] = drawing[0];
    result.drawing = drawing;
    return result;
}

} // namespace tv
