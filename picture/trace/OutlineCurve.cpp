// Even resampling, curvature-led smoothing and the inward offset of a closed traced curve.
#include "picture/trace/OutlineCurve.h"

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

std::vector<CurvePoint> SmoothLoop(const std::vector<CurvePoint>& loop, double step)
{
    const std::size_t n = loop.size();
    if (n < 16)
        return loop;
    // The radius of curvature at the widest scale where the curve still
    // looks like a circle of at least that scale: a staircase's steps, bends
    // at a small scale, vanish at a wider one, where a nose or a tail stays tight.
    std::vector<double> halfSpan(n, 1.5);
    for (const double scale : {3.0, 6.0, 12.0, 24.0, 48.0}) {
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
            if (radius >= 1.5 * scale || scale == 3.0)
                halfSpan[i] = std::clamp(0.3 * radius, 1.5, 100.0);
        }
    }
    // No span may reach far past a tight bend: the spans grow at most half a
    // pixel per pixel away from it, all round the loop.
    const double slope = 0.5 * step;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < n; ++i)
            halfSpan[i] = std::min(halfSpan[i], halfSpan[i == 0 ? n - 1 : i - 1] + slope);
        for (std::size_t i = n; i-- > 0;)
            halfSpan[i] = std::min(halfSpan[i], halfSpan[i + 1 == n ? 0 : i + 1] + slope);
    }
    // Savitzky-Golay: the centre of a least-squares quadratic (exact for
    // cubics) over 2m + 1 samples, weights (3m^2 + 3m - 1 - 5k^2) / d; the
    // loop is laid out with its ends repeated so that no index wraps.
    const long maxHalf = std::max(2L, static_cast<long>(n / 4));
    std::vector<long> half(n);
    long widest = 2;
    for (std::size_t i = 0; i < n; ++i) {
        half[i] = std::clamp(std::lround(halfSpan[i] / step), 2L, maxHalf);
        widest = std::max(widest, half[i]);
    }
    std::vector<CurvePoint> padded(n + 2 * static_cast<std::size_t>(widest) + 2);
    for (std::size_t k = 0; k < padded.size(); ++k)
        padded[k] = loop[Wrap(static_cast<std::ptrdiff_t>(k) - widest - 1, n)]; // widest may reach past n
    std::vector<CurvePoint> out(n);
    // The window's sums of p, k p and k^2 p (k from -m to m round the
    // centre), slid from one centre to the next and widened or narrowed by
    // a sample each side as m changes, so that each point costs a few steps
    // however wide its window; the points are taken from an origin near the
    // window, and the sums made afresh every few points, so that rounding
    // does not build up.
    constexpr std::size_t Fresh = 64;
    CurvePoint origin;
    double s0x = 0.0, s0y = 0.0, s1x = 0.0, s1y = 0.0, s2x = 0.0, s2y = 0.0;
    long m = 0;
    const CurvePoint* base = padded.data() + static_cast<std::size_t>(widest) + 1; // base[i] is loop[i]
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint* centre = base + i;
        if (i % Fresh == 0) {
            origin = *centre;
            m = half[i];
            s0x = s0y = s1x = s1y = s2x = s2y = 0.0;
            for (long k = -m; k <= m; ++k) {
                const double x = centre[k].x - origin.x, y = centre[k].y - origin.y;
                const double kd = static_cast<double>(k);
                s0x += x;
                s0y += y;
                s1x += kd * x;
                s1y += kd * y;
                s2x += kd * kd * x;
                s2y += kd * kd * y;
            }
        } else {
            // One step on: the sample m before the old centre leaves, the
            // one m + 1 after it enters, and every k drops by one.
            const CurvePoint& out0 = centre[-1 - m];
            const CurvePoint& in0 = centre[m];
            const double ox = out0.x - origin.x, oy = out0.y - origin.y;
            const double ix = in0.x - origin.x, iy = in0.y - origin.y;
            const double md = static_cast<double>(m);
            const double t1x = s1x + md * ox + (md + 1.0) * ix, t1y = s1y + md * oy + (md + 1.0) * iy;
            const double t2x = s2x - md * md * ox + (md + 1.0) * (md + 1.0) * ix;
            const double t2y = s2y - md * md * oy + (md + 1.0) * (md + 1.0) * iy;
            s0x += ix - ox;
            s0y += iy - oy;
            s2x = t2x - 2.0 * t1x + s0x;
            s2y = t2y - 2.0 * t1y + s0y;
            s1x = t1x - s0x;
            s1y = t1y - s0y;
            // Then the window's half width to this point's.
            for (; m < half[i]; ++m) {
                const CurvePoint& lo = centre[-m - 1];
                const CurvePoint& hi = centre[m + 1];
                const double lx = lo.x - origin.x, ly = lo.y - origin.y;
                const double hx = hi.x - origin.x, hy = hi.y - origin.y;
                const double k = static_cast<double>(m + 1);
                s0x += lx + hx;
                s0y += ly + hy;
                s1x += k * (hx - lx);
                s1y += k * (hy - ly);
                s2x += k * k * (lx + hx);
                s2y += k * k * (ly + hy);
            }
            for (; m > half[i]; --m) {
                const CurvePoint& lo = centre[-m];
                const CurvePoint& hi = centre[m];
                const double lx = lo.x - origin.x, ly = lo.y - origin.y;
                const double hx = hi.x - origin.x, hy = hi.y - origin.y;
                const double k = static_cast<double>(m);
                s0x -= lx + hx;
                s0y -= ly + hy;
                s1x -= k * (hx - lx);
                s1y -= k * (hy - ly);
                s2x -= k * k * (lx + hx);
                s2y -= k * k * (ly + hy);
            }
        }
        const double md = static_cast<double>(m);
        const double a = 3.0 * md * md + 3.0 * md - 1.0;
        const double d = (4.0 * md * md - 1.0) * (2.0 * md + 3.0) / 3.0;
        out[i] = {origin.x + (a * s0x - 5.0 * s2x) / d, origin.y + (a * s0y - 5.0 * s2y) / d};
    }
    return out;
}

std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& loop, double distance, double step)
{
    if (distance <= 0.0)
        return loop;
    return OffsetInward(loop, std::vector<double>(loop.size(), distance), step);
}

std::vector<CurvePoint> OffsetInward(const std::vector<CurvePoint>& loop, const std::vector<double>& distances,
                                     double step)
{
    const std::size_t n = loop.size();
    if (n < 8 || distances.size() != n)
        return loop;
    const double distance = *std::max_element(distances.begin(), distances.end());
    const double side = SignedArea(loop) > 0.0 ? 1.0 : -1.0;
    std::vector<CurvePoint> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CurvePoint a = loop[Wrap(static_cast<std::ptrdiff_t>(i) - 2, n)];
        const CurvePoint b = loop[Wrap(static_cast<std::ptrdiff_t>(i) + 2, n)];
        double tx = b.x - a.x, ty = b.y - a.y;
        const double len = std::hypot(tx, ty);
        if (len > 0.0) {
            tx /= len;
            ty /= len;
        }
        // The inside is on the left of the walk when the area is positive.
        moved[i] = {loop[i].x - side * ty * distances[i], loop[i].y + side * tx * distances[i]};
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
