// A loop's chord, sections, turning and border run, against the tuning's limits.
#include "picture/trace/ProfileShape.h"

#include "picture/trace/OutlineCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tv {
namespace {

double Distance(ContourPoint a, ContourPoint b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

std::size_t FarthestFrom(const std::vector<ContourPoint>& points, ContourPoint from)
{
    return FarthestPoint(points, from.x, from.y);
}

// The turn from direction (ax, ay) to (bx, by), signed.
double Turn(double ax, double ay, double bx, double by)
{
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

// Adds up the loop's segments, last point back to first, whose two ends both lie near the border;
// a loop that only touches it at single points gives 0.
double BorderRun(const std::vector<ContourPoint>& points, int width, int height)
{
    const auto onBorder = [&](ContourPoint p) {
        // Within one pixel counts as on the border: in a picture 100 wide, x up to 1 or from 99
        // on.
        return p.x <= 1.0f || p.y <= 1.0f || p.x >= static_cast<float>(width) - 1.0f ||
               p.y >= static_cast<float>(height) - 1.0f;
    };
    double run = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ContourPoint a = points[i], b = points[(i + 1) % points.size()];
        if (onBorder(a) && onBorder(b))
            run += Distance(a, b);
    }
    return run;
}

} // namespace

// An early TooSmall leaves the fields not yet measured at zero, so they mean something only with
// the other verdicts.
ProfileShape MeasureProfileShape(const InkLoop& loop, double lineWidth, double boundaryShare, int width, int height,
                                 const TraceTuning& tuning)
{
    ProfileShape shape;
    const std::vector<ContourPoint>& raw = loop.points;
    if (raw.size() < 8) {
        shape.verdict = ShapeVerdict::TooSmall;
        return shape;
    }
    // The chord: the loop's longest span, found from the point farthest from
    // the centre and the point farthest from that.
    ContourPoint centre;
    for (const ContourPoint& p : raw) {
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<float>(raw.size());
    centre.y /= static_cast<float>(raw.size());
    // This point serves only to find b; the chord runs from b to c, and either end may be the
    // nose.
    const ContourPoint a = raw[FarthestFrom(raw, centre)];
    const ContourPoint b = raw[FarthestFrom(raw, a)];
    const ContourPoint c = raw[FarthestFrom(raw, b)];
    shape.chord = Distance(b, c);
    // The steps below divide by the chord, so the tuning must keep this floor above zero.
    if (shape.chord < std::max(tuning.minChordPixels, tuning.minChordWidths * lineWidth) ||
        boundaryShare < tuning.minInkShare) {
        shape.verdict = ShapeVerdict::TooSmall;
        return shape;
    }

    const double step = std::max({2.0 * lineWidth, shape.chord / 25.0, 1.5});
    const std::vector<CurvePoint> walk = ResampleLoop(raw, step);
    const std::size_t n = walk.size();
    const double ux = (static_cast<double>(c.x) - b.x) / shape.chord, uy = (static_cast<double>(c.y) - b.y) / shape.chord;
    // Runs from 0 at b to the chord's length at c; across is the signed distance to either side of
    // it.
    const auto along = [&](const CurvePoint& p) { return (p.x - b.x) * ux + (p.y - b.y) * uy; };
    const auto across = [&](const CurvePoint& p) { return -(p.x - b.x) * uy + (p.y - b.y) * ux; };

    // Sections across the chord in twenty bins, from the dense loop.
    constexpr int Bins = 20;
    std::array<double, Bins> low, high;
    low.fill(1e300);
    high.fill(-1e300);
    for (const ContourPoint& q : raw) {
        const CurvePoint p{q.x, q.y};
        // The clamp is needed at the ends: c itself gives 20 and goes into bin 19.
        const int bin = std::clamp(static_cast<int>(along(p) / shape.chord * Bins), 0, Bins - 1);
        low[static_cast<std::size_t>(bin)] = std::min(low[static_cast<std::size_t>(bin)], across(p));
        high[static_cast<std::size_t>(bin)] = std::max(high[static_cast<std::size_t>(bin)], across(p));
    }
    std::array<double, Bins> section{};
    std::size_t deepest = 0;
    for (std::size_t k = 0; k < Bins; ++k) {
        // A bin without points still has low above high and counts as 0.
        section[k] = high[k] >= low[k] ? high[k] - low[k] : 0.0;
        if (section[k] > section[deepest])
            deepest = k;
    }
    shape.thickness = section[deepest];
    // The second bins from the ends are compared, smaller over larger, so the chord's direction
    // doesn't matter: 12 and 30 give 0.4. Two empty ones give 1, as alike ends do.
    const double endA = section[1], endB = section[Bins - 2];
    shape.tailToNose = std::max(endA, endB) > 0.0 ? std::min(endA, endB) / std::max(endA, endB) : 1.0;
    // One deepest place: from it toward each end the sections only thin
    // (two profiles end to end have a waist between them).
    bool oneWaist = true;
    const double rise = 0.3 * shape.thickness + lineWidth;
    for (const int dir : {-1, 1}) {
        double thinnest = shape.thickness;
        for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(deepest) + dir; k >= 0 && k < Bins; k += dir) {
            thinnest = std::min(thinnest, section[static_cast<std::size_t>(k)]);
            if (section[static_cast<std::size_t>(k)] > thinnest + rise)
                oneWaist = false;
        }
    }

    // The turning, all round: the swings of the tangent's angle, those
    // under a quarter radian (a staircase's or the grain's jitter) left out.
    constexpr double Jitter = 0.25;
    // anchor is where the current swing began, extreme the farthest it has got. An angle going 0,
    // 1.0, 0.6, 6.28 adds 1.0, 0.4 and 5.68, so the 0.4 dip leaves 0.8 of extra turning.
    double angle = 0.0, anchor = 0.0, extreme = 0.0, turning = 0.0;
    int heading = 0;
    // The pass i = n adds the corner at walk[0], closing the turn.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i > 0) {
            const CurvePoint& p0 = walk[(i + n - 1) % n];
            const CurvePoint& p1 = walk[i % n];
            const CurvePoint& p2 = walk[(i + 1) % n];
            angle += Turn(p1.x - p0.x, p1.y - p0.y, p2.x - p1.x, p2.y - p1.y);
        }
        if (heading == 0) {
            if (std::abs(angle - anchor) > Jitter) {
                heading = angle > anchor ? 1 : -1;
                extreme = angle;
            }
        } else if ((angle - extreme) * heading > 0.0) {
            extreme = angle;
        } else if ((extreme - angle) * heading > Jitter) {
            turning += std::abs(extreme - anchor);
            anchor = extreme;
            extreme = angle;
            heading = -heading;
        }
    }
    // The last swing has no reversal after it to add it.
    turning += std::abs(extreme - anchor);
    shape.extraTurning = std::max(0.0, turning - 2.0 * std::numbers::pi);
    // As step is at least chord / 25, the quotient is at most 1.25 and reach comes out as 1.
    const std::size_t reach = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(shape.chord / 20.0 / step)));
    if (n > 2 * reach + 2) {
        for (std::size_t i = 0; i < n; ++i) {
            const double u = along(walk[i]);
            // The nose and tail bend sharply by nature, so a tenth of the chord at each end is
            // left out.
            if (u < 0.1 * shape.chord || u > 0.9 * shape.chord)
                continue;
            const CurvePoint& p0 = walk[(i + n - reach) % n];
            const CurvePoint& p1 = walk[i];
            const CurvePoint& p2 = walk[(i + reach) % n];
            shape.sharpestBend =
                std::max(shape.sharpestBend, std::abs(Turn(p1.x - p0.x, p1.y - p0.y, p2.x - p1.x, p2.y - p1.y)));
        }
    }
    // Measured on the dense loop, as the walk's long steps could pass over short runs.
    shape.borderRun = BorderRun(raw, width, height);

    const bool elongated = shape.thickness <= tuning.maxThicknessShare * shape.chord;
    const double borderLimit =
        std::max({tuning.edgeRunPixels, tuning.edgeRunWidths * lineWidth, tuning.edgeRunChord * shape.chord});
    // Tested before the profile's other limits, so an elongated loop cut by the border is reported
    // as such even if its ends or turning would fail them.
    if (elongated && shape.borderRun > borderLimit)
        shape.verdict = ShapeVerdict::AlongBorder;
    else if (elongated && oneWaist && shape.tailToNose <= tuning.maxTailToNose &&
             shape.extraTurning <= tuning.maxExtraTurning && shape.sharpestBend <= tuning.maxSurfaceBend)
        shape.verdict = ShapeVerdict::Profile;
    else
        shape.verdict = ShapeVerdict::NotProfile;
    return shape;
}

} // namespace tv
