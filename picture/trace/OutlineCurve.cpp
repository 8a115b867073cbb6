// Even resampling, curvature-led smoothing and the inward offset of a closed traced curve.
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/TraceTuning.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tv {
namespace {

std::size_t Wrap(std::ptrdiff_t i, std::size_t n)
{
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(n);
    return static_cast<std::size_t>(((i % m) + m) % m);
}

// The same for an index less than n before or after the loop: a compare
// rather than a division, in the loops over every sample.
std::size_t WrapOnce(std::ptrdiff_t i, std::size_t n)
{
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(n);
    return static_cast<std::size_t>(i < 0 ? i + m : i >= m ? i - m : i);
}

template <class Point>
std::vector<CurvePoint> Resample(const std::vector<Point>& loop, double step)
{
    std::vector<CurvePoint> out;
    const std::size_t n = loop.size();
    if (n < 3)
        return out;
    double length = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Point& a = loop[k];
        const Point& b = loop[(k + 1) % n];
        length += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    }
    const std::size_t count = std::max<std::size_t>(8, static_cast<std::size_t>(std::lround(length / step)));
    const double spacing = length / static_cast<double>(count);
    out.reserve(count);
    double along = 0.0; // arc length at the start of segment k
    std::size_t k = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const double wanted = spacing * static_cast<double>(s);
        for (;;) {
            const Point& a = loop[k % n];
            const Point& b = loop[(k + 1) % n];
            const double dx = static_cast<double>(b.x) - a.x;
            const double dy = static_cast<double>(b.y) - a.y;
            const double seg = std::hypot(dx, dy);
            if (along + seg >= wanted || k + 1 >= n) {
                const double t = seg > 0.0 ? std::clamp((wanted - along) / seg, 0.0, 1.0) : 0.0;
                out.push_back({a.x + t * dx, a.y + t * dy});
                break;
            }
            along += seg;
            ++k;
        }
    }
    return out;
}

// Each point replaced by the mean of the 2 * half + 1 around it (running sums,
// relative to the first point so that they stay exact enough).
std::vector<CurvePoint> MeanSmooth(const std::vector<CurvePoint>& loop, std::ptrdiff_t half)
{
    const std::size_t n = loop.size();
    const CurvePoint origin = loop[0];
    std::vector<CurvePoint> out(n);
    double x = 0.0, y = 0.0;
    for (std::ptrdiff_t k = -half; k <= half; ++k) {
        const CurvePoint& p = loop[WrapOnce(k, n)];
        x += p.x - origin.x;
        y += p.y - origin.y;
    }
    const double count = static_cast<double>(2 * half + 1);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = {origin.x + x / count, origin.y + y / count};
        const CurvePoint& enter = loop[WrapOnce(static_cast<std::ptrdiff_t>(i) + half + 1, n)];
        const CurvePoint& leave = loop[WrapOnce(static_cast<std::ptrdiff_t>(i) - half, n)];
        x += enter.x - leave.x;
        y += enter.y - leave.y;
    }
    return out;
}

double Cross(CurvePoint o, CurvePoint a, CurvePoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The intersection of segments ab and cd, if they cross.
bool Intersect(CurvePoint a, CurvePoint b, CurvePoint c, CurvePoint d, CurvePoint& at)
{
    const double d1 = Cross(a, b, c), d2 = Cross(a, b, d);
    const double d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    if (((d1 > 0) == (d2 > 0)) || ((d3 > 0) == (d4 > 0)) || d1 == d2)
        return false;
    const double t = d1 / (d1 - d2);
    at = {c.x + t * (d.x - c.x), c.y + t * (d.y - c.y)};
    return true;
}

// The weights of the sums of p, k p and k^2 p over k = -behind ... ahead
// that give a least-squares quadratic's value at k = 0: the first row of
// the inverse of the moments' matrix, the moments in closed form.
struct QuadraticAtCentre {
    double c0 = 0.0, c1 = 0.0, c2 = 0.0;
    QuadraticAtCentre(long behind, long ahead)
    {
        if (behind == ahead) {
            // The even window's weights (3m^2 + 3m - 1 - 5k^2) / d.
            const double m = static_cast<double>(behind);
            const double d = (4.0 * m * m - 1.0) * (2.0 * m + 3.0) / 3.0;
            c0 = (3.0 * m * m + 3.0 * m - 1.0) / d;
            c2 = -5.0 / d;
            return;
        }
        // Sums of k^j for k = 1 ... m.
        const auto power = [](double m, int j) {
            switch (j) {
            case 1: return m * (m + 1.0) / 2.0;
            case 2: return m * (m + 1.0) * (2.0 * m + 1.0) / 6.0;
            case 3: return m * m * (m + 1.0) * (m + 1.0) / 4.0;
            default: return m * (m + 1.0) * (2.0 * m + 1.0) * (3.0 * m * m + 3.0 * m - 1.0) / 30.0;
            }
        };
        const double l = static_cast<double>(behind), r = static_cast<double>(ahead);
        const double m0 = l + r + 1.0;
        const double m1 = power(r, 1) - power(l, 1), m2 = power(r, 2) + power(l, 2);
        const double m3 = power(r, 3) - power(l, 3), m4 = power(r, 4) + power(l, 4);
        const double a = m2 * m4 - m3 * m3, b = m2 * m3 - m1 * m4, c = m1 * m3 - m2 * m2;
        const double det = m0 * a + m1 * b + m2 * c;
        c0 = a / det;
        c1 = b / det;
        c2 = c / det;
    }
};

// A square corner of the outline: the sample nearest it, the point where
// its two straight sides meet, and the points of those sides' lines at the
// rounded samples' ends.
struct Corner {
    std::size_t at = 0;
    CurvePoint point, before, after;
};

std::ptrdiff_t CornerRoundSamples(double step)
{
    return std::max<std::ptrdiff_t>(1, std::lround(DefaultTraceTuning.cornerRoundPixels / step));
}

// The least-squares line through the samples from ... to (taken round the
// loop), directed along the walk, and how far the samples stray from it.
struct SideLine {
    CurvePoint centre;
    double dx = 1.0, dy = 0.0;
    double rms = 0.0, worst = 0.0;

    CurvePoint Foot(CurvePoint p) const
    {
        const double t = (p.x - centre.x) * dx + (p.y - centre.y) * dy;
        return {centre.x + t * dx, centre.y + t * dy};
    }
};

SideLine FitSide(const std::vector<CurvePoint>& loop, std::ptrdiff_t from, std::ptrdiff_t to)
{
    const std::size_t n = loop.size();
    SideLine line;
    const double count = static_cast<double>(to - from + 1);
    for (std::ptrdiff_t k = from; k <= to; ++k) {
        line.centre.x += loop[Wrap(k, n)].x / count;
        line.centre.y += loop[Wrap(k, n)].y / count;
    }
    double xx = 0.0, yy = 0.0, xy = 0.0;
    for (std::ptrdiff_t k = from; k <= to; ++k) {
        const double x = loop[Wrap(k, n)].x - line.centre.x, y = loop[Wrap(k, n)].y - line.centre.y;
        xx += x * x;
        yy += y * y;
        xy += x * y;
    }
    const double angle = 0.5 * std::atan2(2.0 * xy, xx - yy);
    line.dx = std::cos(angle);
    line.dy = std::sin(angle);
    const CurvePoint a = loop[Wrap(from, n)], b = loop[Wrap(to, n)];
    if ((b.x - a.x) * line.dx + (b.y - a.y) * line.dy < 0.0) {
        line.dx = -line.dx;
        line.dy = -line.dy;
    }
    double sum = 0.0;
    for (std::ptrdiff_t k = from; k <= to; ++k) {
        const double off = (loop[Wrap(k, n)].x - line.centre.x) * line.dy - (loop[Wrap(k, n)].y - line.centre.y) * line.dx;
        sum += off * off;
        line.worst = std::max(line.worst, std::abs(off));
    }
    line.rms = std::sqrt(sum / count);
    return line;
}

// The outline's two ends (the nose and the tail: the farthest pair, found
// from the farthest point from the centre), and whether a point lies so
// near one that a sharp turn there is the end's own.
struct OutlineEnds {
    CurvePoint first, second;
    double zone = 0.0;

    explicit OutlineEnds(const std::vector<CurvePoint>& loop)
    {
        const std::size_t n = loop.size();
        double cx = 0.0, cy = 0.0;
        for (const CurvePoint& p : loop) {
            cx += p.x / static_cast<double>(n);
            cy += p.y / static_cast<double>(n);
        }
        const std::size_t far = FarthestPoint(loop, cx, cy);
        first = loop[FarthestPoint(loop, loop[far].x, loop[far].y)];
        second = loop[FarthestPoint(loop, first.x, first.y)];
        zone = std::max(DefaultTraceTuning.cornerEndPixels,
                        DefaultTraceTuning.cornerEndChord * std::hypot(first.x - second.x, first.y - second.y));
    }
    bool Near(CurvePoint p) const
    {
        return std::hypot(p.x - first.x, p.y - first.y) < zone || std::hypot(p.x - second.x, p.y - second.y) < zone;
    }
};

// The outline's square corners, in order: where the walk turns by a
// notch's angle between two straight sides within a pixel or so, away from
// the nose and the tail, each side long or running to another corner (a
// notch's wall; a bump's sides bend back into the line it sits on). A look
// at each sample's chords, and a few line fits where they turn sharply:
// linear in the loop.
std::vector<Corner> FindCorners(const std::vector<CurvePoint>& loop, double step)
{
    const TraceTuning& tuning = DefaultTraceTuning;
    const std::size_t n = loop.size();
    const std::ptrdiff_t np = static_cast<std::ptrdiff_t>(n);
    const std::ptrdiff_t rounded = CornerRoundSamples(step);
    const std::ptrdiff_t shortest = std::max<std::ptrdiff_t>(2, std::lround(tuning.cornerSidePixels / step));
    const std::ptrdiff_t longest = std::max<std::ptrdiff_t>(shortest, std::lround(tuning.cornerSideLongPixels / step));
    const std::ptrdiff_t chord = rounded + shortest;
    if (np < 8 * (rounded + longest))
        return {};
    const OutlineEnds ends(loop);
    const auto distance = [](CurvePoint a, CurvePoint b) { return std::hypot(a.x - b.x, a.y - b.y); };

    // How far each sample's chords turn, as minus the cosine of the turn
    // (in the order of the angle, without a trigonometric call a sample).
    std::vector<double> turn(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint a = loop[WrapOnce(static_cast<std::ptrdiff_t>(i) - chord, n)];
        const CurvePoint p = loop[i];
        const CurvePoint b = loop[WrapOnce(static_cast<std::ptrdiff_t>(i) + chord, n)];
        const double ux = p.x - a.x, uy = p.y - a.y, vx = b.x - p.x, vy = b.y - p.y;
        const double norms = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
        turn[i] = norms > 0.0 ? -(ux * vx + uy * vy) / norms : -1.0;
    }
    // The chords cut a rounded corner's turn a little: a first look only,
    // at the peaks of the turn.
    const double candidate = -std::cos(0.75 * tuning.cornerMinTurn);
    std::vector<std::ptrdiff_t> peaks;
    for (std::size_t i = 0; i < n; ++i) {
        if (turn[i] < candidate)
            continue;
        const std::ptrdiff_t si = static_cast<std::ptrdiff_t>(i);
        bool peak = true;
        for (std::ptrdiff_t k = 1; k <= chord && peak; ++k)
            peak = turn[Wrap(si - k, n)] < turn[i] && turn[Wrap(si + k, n)] <= turn[i];
        if (peak)
            peaks.push_back(si);
    }
    if (peaks.size() > n / static_cast<std::size_t>(chord)) // grain, not a drawing's corners
        return {};

    struct Candidate {
        Corner corner;
        bool found = false;
        bool longIn = false, longOut = false; // else the side runs to the peak before / after
    };
    std::vector<Candidate> candidates(peaks.size());
    const double reach = tuning.cornerReachPixels;
    const std::ptrdiff_t longSide = std::lround(tuning.cornerLongSidePixels / step);
    for (std::size_t j = 0; j < peaks.size(); ++j) {
        const std::ptrdiff_t si = peaks[j];
        if (ends.Near(loop[Wrap(si, n)]))
            continue;
        // A side ends short of the next peak's rounding: a notch's wall
        // between two corners is a few pixels long.
        const std::ptrdiff_t toNext = peaks.size() == 1 ? np : (peaks[(j + 1) % peaks.size()] - si + np) % np;
        const std::ptrdiff_t toPrevious =
            peaks.size() == 1 ? np : (si - peaks[(j + peaks.size() - 1) % peaks.size()] + np) % np;
        // Each side as long as it stays straight, at least the shortest: its
        // spread about its line followed from running sums as it grows, the
        // worst point checked once at the end (backing off while it strays).
        const auto side = [&](bool after, SideLine& best, bool& isLong) {
            const std::ptrdiff_t room = (after ? toNext : toPrevious) - 2 * rounded;
            const std::ptrdiff_t most = std::min(longest, room);
            if (shortest > most)
                return false;
            const auto sample = [&](std::ptrdiff_t k) {
                return loop[Wrap(after ? si + rounded + k : si - rounded - k, n)];
            };
            const CurvePoint origin = sample(0);
            double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
            std::ptrdiff_t fitted = 0;
            for (std::ptrdiff_t k = 0; k <= most; ++k) {
                const double x = sample(k).x - origin.x, y = sample(k).y - origin.y;
                sx += x;
                sy += y;
                sxx += x * x;
                syy += y * y;
                sxy += x * y;
                if (k < shortest)
                    continue;
                const double count = static_cast<double>(k + 1);
                const double a = sxx / count - sx * sx / count / count, c = syy / count - sy * sy / count / count;
                const double b = sxy / count - sx * sy / count / count;
                const double spread = (a + c) / 2.0 - std::sqrt((a - c) * (a - c) / 4.0 + b * b);
                if (spread > tuning.cornerSideRms * tuning.cornerSideRms)
                    break;
                fitted = k;
            }
            for (; fitted >= shortest; fitted -= std::max<std::ptrdiff_t>(1, fitted / 4)) {
                best = after ? FitSide(loop, si + rounded, si + rounded + fitted)
                             : FitSide(loop, si - rounded - fitted, si - rounded);
                if (best.rms <= tuning.cornerSideRms && best.worst <= tuning.cornerSideWorst)
                    break;
            }
            if (fitted < shortest)
                return false;
            isLong = fitted >= longSide;
            return isLong || fitted == room;
        };
        Candidate& c = candidates[j];
        SideLine in, out;
        if (!side(false, in, c.longIn) || !side(true, out, c.longOut))
            continue;
        const double cross = in.dx * out.dy - in.dy * out.dx;
        const double angle = std::abs(std::atan2(cross, in.dx * out.dx + in.dy * out.dy));
        if (angle < tuning.cornerMinTurn || angle > tuning.cornerMaxTurn)
            continue;
        const double s = ((out.centre.x - in.centre.x) * out.dy - (out.centre.y - in.centre.y) * out.dx) / cross;
        const CurvePoint meet{in.centre.x + s * in.dx, in.centre.y + s * in.dy};
        // Where the sides meet lies between them, at the outline.
        const CurvePoint last = loop[Wrap(si - rounded, n)], first = loop[Wrap(si + rounded, n)];
        const double pastIn = (meet.x - last.x) * in.dx + (meet.y - last.y) * in.dy;
        const double beforeOut = (first.x - meet.x) * out.dx + (first.y - meet.y) * out.dy;
        const double room = static_cast<double>(rounded) * step + reach;
        if (pastIn < -reach || pastIn > room || beforeOut < -reach || beforeOut > room)
            continue;
        std::ptrdiff_t nearest = si;
        for (std::ptrdiff_t k = si - rounded; k <= si + rounded; ++k)
            if (distance(loop[Wrap(k, n)], meet) < distance(loop[Wrap(nearest, n)], meet))
                nearest = k;
        if (distance(loop[Wrap(nearest, n)], meet) > reach)
            continue;
        c.corner.at = Wrap(nearest, n);
        c.corner.point = meet;
        c.corner.before = in.Foot(loop[Wrap(nearest - rounded, n)]);
        c.corner.after = out.Foot(loop[Wrap(nearest + rounded, n)]);
        c.found = true;
    }
    // A short side must end at a corner: drop those whose neighbour is none,
    // until none is left to drop.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t j = 0; j < candidates.size(); ++j) {
            Candidate& c = candidates[j];
            if (!c.found)
                continue;
            const bool before = c.longIn || candidates[(j + candidates.size() - 1) % candidates.size()].found;
            const bool after = c.longOut || candidates[(j + 1) % candidates.size()].found;
            if (!before || !after) {
                c.found = false;
                dropped = true;
            }
        }
    }
    std::vector<Corner> corners;
    for (const Candidate& c : candidates)
        if (c.found)
            corners.push_back(c.corner);
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.at < b.at; });
    // Two corners' squared samples never overlap.
    const std::size_t apart = 2 * static_cast<std::size_t>(rounded) + 1;
    std::vector<Corner> kept;
    for (const Corner& c : corners)
        if (kept.empty() || c.at - kept.back().at >= apart)
            kept.push_back(c);
    if (kept.size() > 1 && kept.front().at + n - kept.back().at < apart)
        kept.pop_back();
    return kept;
}

} // namespace

std::vector<CurvePoint> ResampleLoop(const std::vector<CurvePoint>& loop, double step)
{
    return Resample(loop, step);
}

std::vector<CurvePoint> ResampleLoop(const std::vector<ContourPoint>& loop, double step)
{
    return Resample(loop, step);
}

double SignedArea(const std::vector<CurvePoint>& loop)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const CurvePoint& a = loop[k];
        const CurvePoint& b = loop[(k + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<CurveCorner> CurveCorners(const std::vector<CurvePoint>& loop, double step)
{
    std::vector<CurveCorner> corners;
    for (const Corner& c : FindCorners(loop, step))
        corners.push_back({c.at, c.point});
    return corners;
}

std::vector<CurvePoint> SmoothLoop(const std::vector<CurvePoint>& input, double step)
{
    const std::size_t n = input.size();
    if (n < 16)
        return input;
    // The corners are squared first: their sides' lines carried to where
    // they meet, over the samples a blur or a round pen has rounded.
    const std::vector<Corner> corners = FindCorners(input, step);
    std::vector<CurvePoint> loop = input;
    const std::ptrdiff_t rounded = CornerRoundSamples(step);
    for (const Corner& c : corners) {
        for (std::ptrdiff_t k = -rounded; k <= rounded; ++k) {
            const CurvePoint from = k < 0 ? c.before : c.point, to = k < 0 ? c.point : c.after;
            const double t = static_cast<double>(k < 0 ? k + rounded : k) / static_cast<double>(rounded);
            loop[Wrap(static_cast<std::ptrdiff_t>(c.at) + k, n)] = {from.x + t * (to.x - from.x),
                                                                   from.y + t * (to.y - from.y)};
        }
    }
    // The radius of curvature at the widest scale where the curve still
    // looks like a circle of at least that scale: a staircase's steps, bends
    // at a small scale, vanish at a wider one, where a nose or a tail stays tight.
    constexpr double SmallestScale = 3.0;
    std::vector<double> halfSpan(n, 1.5);
    for (const double scale : {SmallestScale, 6.0, 12.0, 24.0, 48.0}) {
        if (scale * 4.0 > static_cast<double>(n) * step)
            break;
        const std::vector<CurvePoint> blurred = MeanSmooth(loop, std::lround(scale / 2.0 / step));
        const std::ptrdiff_t span = std::lround(scale / step);
        for (std::size_t i = 0; i < n; ++i) {
            const CurvePoint a = blurred[WrapOnce(static_cast<std::ptrdiff_t>(i) - span, n)];
            const CurvePoint b = blurred[i];
            const CurvePoint c = blurred[WrapOnce(static_cast<std::ptrdiff_t>(i) + span, n)];
            const double twiceArea = std::abs(Cross(a, b, c));
            // The product of the three sides under one root.
            const double sides = std::sqrt(((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) *
                                           ((c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y)) *
                                           ((c.x - a.x) * (c.x - a.x) + (c.y - a.y) * (c.y - a.y)));
            const double radius = twiceArea > 1e-12 ? sides / (2.0 * twiceArea) : 1e9;
            // A cubic fit over a third of the radius stays within a few
            // thousandths of a pixel of a circle, and of a nose whose bend
            // eases off along the surfaces.
            if (radius >= 1.5 * scale || scale == SmallestScale)
                halfSpan[i] = std::clamp(0.3 * radius, 1.5, 100.0);
        }
    }
    // A kept corner is no bend of its sides: next to it the smallest scale
    // measured the corner itself, and the windows stop at it anyway.
    const std::ptrdiff_t measuredAcross = std::lround(1.5 * SmallestScale / step);
    for (const Corner& c : corners)
        for (std::ptrdiff_t k = -measuredAcross; k <= measuredAcross; ++k)
            halfSpan[Wrap(static_cast<std::ptrdiff_t>(c.at) + k, n)] = 100.0;
    // No span may reach far past a tight bend: the spans grow at most half a
    // pixel per pixel away from it, all round the loop.
    const double slope = 0.5 * step;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < n; ++i)
            halfSpan[i] = std::min(halfSpan[i], halfSpan[i == 0 ? n - 1 : i - 1] + slope);
        for (std::size_t i = n; i-- > 0;)
            halfSpan[i] = std::min(halfSpan[i], halfSpan[i + 1 == n ? 0 : i + 1] + slope);
    }
    // Each window reaches as far each way as the span says, but never past
    // a kept corner: a point beside one is fitted from its own side only.
    const long maxHalf = std::max(2L, static_cast<long>(n / 4));
    std::vector<long> behind(n), ahead(n);
    long widest = 2;
    for (std::size_t i = 0; i < n; ++i) {
        behind[i] = ahead[i] = std::clamp(std::lround(halfSpan[i] / step), 2L, maxHalf);
        widest = std::max(widest, behind[i]);
    }
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const std::size_t from = corners[k].at;
        const std::size_t to = corners[(k + 1) % corners.size()].at;
        const std::size_t length = to > from ? to - from : to + n - from;
        for (std::size_t d = 0; d < length; ++d) {
            const std::size_t i = (from + d) % n;
            behind[i] = std::min<long>(behind[i], static_cast<long>(d));
            ahead[i] = std::min<long>(ahead[i], static_cast<long>(length - d));
        }
    }
    std::vector<CurvePoint> padded(n + 2 * static_cast<std::size_t>(widest) + 2);
    for (std::size_t k = 0; k < padded.size(); ++k)
        padded[k] = loop[Wrap(static_cast<std::ptrdiff_t>(k) - widest - 1, n)]; // widest may reach past n
    std::vector<CurvePoint> out(n);
    // Savitzky-Golay: the value at the centre of a least-squares quadratic
    // over the window's samples (k from -behind to ahead round the centre).
    // The window's sums of p, k p and k^2 p are slid from one centre to the
    // next and grown or shrunk a sample at a time at each end, so that each
    // point costs a few steps however wide its window; the points are taken
    // from an origin near the window, and the sums made afresh every few
    // points, so that rounding does not build up.
    constexpr std::size_t Fresh = 64;
    CurvePoint origin;
    double s0x = 0.0, s0y = 0.0, s1x = 0.0, s1y = 0.0, s2x = 0.0, s2y = 0.0;
    long lo = 0, hi = -1; // the window's first and last k
    const CurvePoint* base = padded.data() + static_cast<std::size_t>(widest) + 1; // base[i] is loop[i]
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint* centre = base + i;
        const auto take = [&](long k, double sign) {
            const double x = sign * (centre[k].x - origin.x), y = sign * (centre[k].y - origin.y);
            const double kd = static_cast<double>(k);
            s0x += x;
            s0y += y;
            s1x += kd * x;
            s1y += kd * y;
            s2x += kd * kd * x;
            s2y += kd * kd * y;
        };
        if (i % Fresh == 0) {
            origin = *centre;
            s0x = s0y = s1x = s1y = s2x = s2y = 0.0;
            lo = -behind[i];
            hi = ahead[i];
            for (long k = lo; k <= hi; ++k)
                take(k, 1.0);
        } else {
            // One step on: every k drops by one.
            s2x += s0x - 2.0 * s1x;
            s2y += s0y - 2.0 * s1y;
            s1x -= s0x;
            s1y -= s0y;
            --lo;
            --hi;
            // The window holds its centre before and after: neither end
            // passes the other.
            for (; lo < -behind[i]; ++lo)
                take(lo, -1.0);
            for (; lo > -behind[i];)
                take(--lo, 1.0);
            for (; hi > ahead[i]; --hi)
                take(hi, -1.0);
            for (; hi < ahead[i];)
                take(++hi, 1.0);
        }
        const QuadraticAtCentre w(behind[i], ahead[i]);
        out[i] = {origin.x + w.c0 * s0x + w.c1 * s1x + w.c2 * s2x, origin.y + w.c0 * s0y + w.c1 * s1y + w.c2 * s2y};
    }
    for (const Corner& c : corners)
        out[c.at] = c.point;
    return out;
}

std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& loop, double distance, double step)
{
    if (distance <= 0.0)
        return loop;
    return OffsetInward(loop, std::vector<double>(loop.size(), distance), step);
}

std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& input, const std::vector<double>& given,
                                     double step)
{
    const std::size_t n = input.size();
    if (n < 8 || given.size() != n)
        return input;
    // The little loops are cut walking on from each sample, never across
    // the loop's first one: the walk starts midway along the longest
    // stretch between kept corners (a contour often starts at one).
    const std::vector<CurveCorner> corners = CurveCorners(input, step);
    std::size_t start = 0, longest = 0;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const std::size_t from = corners[k].at, to = corners[(k + 1) % corners.size()].at;
        const std::size_t length = to > from ? to - from : to + n - from;
        if (length > longest) {
            longest = length;
            start = (from + length / 2) % n;
        }
    }
    std::vector<CurvePoint> loop(n);
    std::vector<double> distances(n);
    std::vector<char> corner(n, 0); // the tangents stop at a kept corner: a side's normal is its own
    for (std::size_t i = 0; i < n; ++i) {
        loop[i] = input[(start + i) % n];
        distances[i] = given[(start + i) % n];
    }
    for (const CurveCorner& c : corners)
        corner[(c.at + n - start) % n] = 1;
    const double distance = *std::max_element(distances.begin(), distances.end());
    const double side = SignedArea(loop) > 0.0 ? 1.0 : -1.0;
    const auto unit = [](CurvePoint a, CurvePoint b) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        return len > 0.0 ? CurvePoint{dx / len, dy / len} : CurvePoint{0.0, 0.0};
    };
    std::vector<CurvePoint> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::ptrdiff_t si = static_cast<std::ptrdiff_t>(i);
        const std::size_t before = corner[Wrap(si - 1, n)] ? Wrap(si - 1, n) : Wrap(si - 2, n);
        const std::size_t after = corner[Wrap(si + 1, n)] ? Wrap(si + 1, n) : Wrap(si + 2, n);
        // The inside is on the left of the walk when the area is positive.
        const auto inward = [&](CurvePoint t) { return CurvePoint{-side * t.y, side * t.x}; };
        CurvePoint shift = inward(unit(loop[before], loop[after]));
        if (corner[i]) {
            // Where the two sides, each moved along its normal, meet (the
            // miter), within a few distances for a sharp turn.
            const CurvePoint na = inward(unit(loop[before], loop[i])), nb = inward(unit(loop[i], loop[after]));
            const double cosine = na.x * nb.x + na.y * nb.y;
            if (cosine > -0.75)
                shift = {(na.x + nb.x) / (1.0 + cosine), (na.y + nb.y) / (1.0 + cosine)};
        }
        moved[i] = {loop[i].x + shift.x * distances[i], loop[i].y + shift.y * distances[i]};
    }
    // At a convex corner sharper than the offset the moved curve crosses
    // itself: keep the path through the crossing, drop the little loop.
    const std::size_t window =
        std::min<std::size_t>(n / 3, static_cast<std::size_t>(std::ceil(8.0 * distance / step)) + 8);
    std::vector<CurvePoint> kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        kept.push_back(moved[i]);
        if (i + 1 >= n)
            break;
        const std::size_t last = std::min(n - 2, i + window);
        for (std::size_t j = last; j >= i + 2; --j) {
            CurvePoint at;
            if (Intersect(moved[i], moved[i + 1], moved[j], moved[j + 1], at)) {
                kept.push_back(at);
                i = j; // continues at j + 1
                break;
            }
        }
    }
    return ResampleLoop(kept, step);
}

} // namespace tv
