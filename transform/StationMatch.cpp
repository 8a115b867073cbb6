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

// One surface from the leading edge to the trailing edge.
using Surface = std::vector<Chordwise>;

double MeanHeight(const Surface& surface)
{
    double sum = 0.0;
    for (const Chordwise& p : surface)
        sum += p.v;
    return surface.empty() ? 0.0 : sum / static_cast<double>(surface.size());
}

// The height of the surface at station u: on the first piece from the leading
// edge that reaches u (a surface that turns back along the chord is read
// where it first gets there), else at the point nearest to u along the chord
// (a tail that stops short of the trailing edge).
double HeightAt(const Surface& surface, double u)
{
    for (std::size_t k = 0; k + 1 < surface.size(); ++k) {
        const Chordwise& a = surface[k];
        const Chordwise& b = surface[k + 1];
        if ((a.u - u) * (b.u - u) > 0.0)
            continue;
        if (a.u == b.u)
            return a.u == u ? a.v : b.v;
        const double t = (u - a.u) / (b.u - a.u);
        return a.v + t * (b.v - a.v);
    }
    const auto nearest = std::min_element(surface.begin(), surface.end(), [u](const Chordwise& a, const Chordwise& b) {
        return std::fabs(a.u - u) < std::fabs(b.u - u);
    });
    return nearest->v;
}

// The outline in its own chord's frame, split into its two surfaces at the
// leading edge, each from the exact leading edge (0, 0) to the tail; false
// without a chord.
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
                            std::hypot(static_cast<double>(firstPoint.x) - lastPoint.x, static_cast<double>(firstPoint.y) - lastPoint.y) <
                                0.05 * length;
    const int start = endsAtTail ? 0 : ends.trailingEdge;
    const auto at = [&](int k) {
        const DrawingPoint& p = outline[(start + k) % n];
        const double x = p.x - chord->leadX, y = p.y - chord->leadY;
        return Chordwise{(x * ax + y * ay) / length, (y * ax - x * ay) / length};
    };
    const int lead = (ends.leadingEdge - start + n) % n;
    OutlineSurfaces s;
    s.first.push_back({});
    for (int k = lead; k >= 0; --k)
        s.first.push_back(at(k));
    s.second.push_back({});
    for (int k = lead; k < n; ++k)
        s.second.push_back(at(k));
    s.second.push_back(at(0)); // the closing piece across the tail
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
    const double leadY = profile[lead].y;

    // Which of the outline's surfaces answers the profile's first one: the
    // one on the same side of the chord.
    Surface profileFirst, profileSecond;
    for (std::size_t j = 0; j < profile.size(); ++j) {
        const Chordwise p{(profile[j].x - minX) / extent, (profile[j].y - leadY) / extent};
        (j <= lead ? profileFirst : profileSecond).push_back(p);
    }
    const bool sameSides = (MeanHeight(profileFirst) >= MeanHeight(profileSecond)) ==
                           (MeanHeight(surfaces->first) >= MeanHeight(surfaces->second));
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
    result.drawing = drawing;
    return result;
}

} // namespace tv
