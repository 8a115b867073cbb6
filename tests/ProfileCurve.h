// A real profile of tests/data/airfoils as the true curve in picture pixels
// (a spline through the file's points, scaled and placed), its distance to a
// point, and pictures of it drawn as users have them.
#pragma once

#include "picture/GreyImage.h"
#include "tests/LinePlot.h"
#include "tests/PagePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tv::test {

using Vec = PagePoint;

// The (x, y) pairs of a Selig-format file of tests/data/airfoils, in chords,
// a point repeated at once read once (a spline needs distinct knots).
inline std::vector<Vec> ReadProfileFile(const std::string& name)
{
    std::vector<Vec> points;
    for (const PagePoint& p : AirfoilInChords(name))
        if (points.empty() || p.x != points.back().x || p.y != points.back().y)
            points.push_back({p.x, p.y});
    return points;
}

// Where the profile goes in the picture: chord in pixels, turned
// counter-clockwise (as seen) by turnDegrees about the leading edge, which
// sits at (left, middle).
struct Placement {
    double chord = 1000.0;
    double turnDegrees = 0.0;
    double left = 40.0;
    double middle = 200.0;
    bool mirrored = false; // the leading edge on the right, at left + chord
    bool spline = true;    // else straight between the file's points, as a polyline drawing is
};

// The closed true outline: a centripetal Catmull-Rom spline through the
// file's points from the trailing edge round and back, then the straight
// closing of a blunt tail, densely sampled (a quarter pixel or less apart).
class TrueCurve {
public:
    TrueCurve(const std::vector<Vec>& chords, const Placement& place)
    {
        const double a = place.turnDegrees * std::numbers::pi / 180.0;
        std::vector<Vec> p;
        for (const Vec& c : chords) {
            const double x = (place.mirrored ? 1.0 - c.x : c.x) * place.chord, y = c.y * place.chord;
            p.push_back({place.left + x * std::cos(a) + y * std::sin(a), place.middle + x * std::sin(a) - y * std::cos(a)});
        }
        const std::size_t n = p.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec p0 = i > 0 ? p[i - 1] : Vec{2 * p[0].x - p[1].x, 2 * p[0].y - p[1].y};
            const Vec p3 = i + 2 < n ? p[i + 2] : Vec{2 * p[n - 1].x - p[n - 2].x, 2 * p[n - 1].y - p[n - 2].y};
            const int steps = std::max(4, static_cast<int>(std::ceil(4.0 * Length(p[i], p[i + 1]))));
            for (int s = 0; s < steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                m_points.push_back(place.spline ? CatmullRom(p0, p[i], p[i + 1], p3, t)
                                                : Vec{p[i].x + t * (p[i + 1].x - p[i].x), p[i].y + t * (p[i + 1].y - p[i].y)});
            }
        }
        const int closing = static_cast<int>(std::ceil(4.0 * Length(p[n - 1], p[0])));
        for (int s = 0; s < closing; ++s) {
            const double t = static_cast<double>(s) / closing;
            m_points.push_back({p[n - 1].x + t * (p[0].x - p[n - 1].x), p[n - 1].y + t * (p[0].y - p[n - 1].y)});
        }
        m_arc.resize(m_points.size() + 1, 0.0);
        for (std::size_t i = 0; i < m_points.size(); ++i)
            m_arc[i + 1] = m_arc[i] + Length(m_points[i], m_points[(i + 1) % m_points.size()]);
        // A blunt tail (both ends at the chord's end): the middle of its
        // closing; else the first point, the lower surface ending short of it.
        if (std::abs(chords.back().x - chords.front().x) <= 0.0005 && std::abs(chords.back().y - chords.front().y) >= 0.0005) {
            m_trailingEdge = {(p[0].x + p[n - 1].x) / 2, (p[0].y + p[n - 1].y) / 2};
            m_trailingArc = (Perimeter() + m_arc[m_points.size() - static_cast<std::size_t>(closing)]) / 2;
        } else {
            m_trailingEdge = p[0];
            m_trailingArc = 0.0;
        }
        double far = -1;
        for (std::size_t i = 0; i < m_points.size(); ++i)
            if (Length(m_points[i], m_trailingEdge) > far) {
                far = Length(m_points[i], m_trailingEdge);
                m_leadingEdge = m_points[i];
                m_leadingArc = SurfaceArc(m_arc[i]);
            }
        BuildGrid();
    }

    const std::vector<Vec>& Points() const { return m_points; }
    double Perimeter() const { return m_arc.back(); }
    Vec TrailingEdge() const { return m_trailingEdge; }
    Vec LeadingEdge() const { return m_leadingEdge; }
    double MinX() const { return m_minX; }
    double MinY() const { return m_minY; }
    double MaxX() const { return m_maxX; }
    double MaxY() const { return m_maxY; }

    // The distance from (x, y) to the curve and the arc position (from the
    // trailing edge over the upper surface) of the curve's point nearest it.
    double Distance(double x, double y, double* arc = nullptr) const { return Nearest(x, y, arc, Any); }
    double UpperDistance(double x, double y, double* arc = nullptr) const { return Nearest(x, y, arc, Upper); }
    double LowerDistance(double x, double y, double* arc = nullptr) const { return Nearest(x, y, arc, Lower); }
    // The arc position of the leading edge, from the trailing edge.
    double LeadingArc() const { return m_leadingArc; }

private:
    enum Part { Any, Upper, Lower };

    double SurfaceArc(double arc) const
    {
        const double a = arc - m_trailingArc;
        return a < 0 ? a + Perimeter() : a;
    }

    double Nearest(double x, double y, double* arc, Part part) const
    {
        const long cx = Cell(x - m_minX), cy = Cell(y - m_minY);
        double best = std::numeric_limits<double>::max();
        std::size_t bestSegment = 0;
        double bestT = 0;
        for (long ring = 0; ring < 64; ++ring) {
            for (long gy = cy - ring; gy <= cy + ring; ++gy)
                for (long gx = cx - ring; gx <= cx + ring; ++gx) {
                    if (std::max(std::abs(gx - cx), std::abs(gy - cy)) != ring || gx < 0 || gy < 0 ||
                        gx >= m_cellsX || gy >= m_cellsY)
                        continue;
                    for (std::size_t s : m_grid[static_cast<std::size_t>(gy * m_cellsX + gx)]) {
                        if (part != Any && (SurfaceArc(m_arc[s]) < m_leadingArc) != (part == Upper))
                            continue;
                        const Vec a = m_points[s], b = m_points[(s + 1) % m_points.size()];
                        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
                        const double t =
                            len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                        const double d = std::hypot(a.x + t * dx - x, a.y + t * dy - y);
                        if (d < best) {
                            best = d;
                            bestSegment = s;
                            bestT = t;
                        }
                    }
                }
            // Every segment within ring cells has been seen.
            if (best <= ring * CellSize)
                break;
        }
        if (arc)
            *arc = SurfaceArc(m_arc[bestSegment] + bestT * (m_arc[bestSegment + 1] - m_arc[bestSegment]));
        return best;
    }

    static constexpr double CellSize = 4.0;

    static double Length(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y); }

    static Vec CatmullRom(Vec p0, Vec p1, Vec p2, Vec p3, double u)
    {
        const double t0 = 0, t1 = t0 + std::sqrt(Length(p0, p1)), t2 = t1 + std::sqrt(Length(p1, p2)),
                     t3 = t2 + std::sqrt(Length(p2, p3));
        const double t = t1 + u * (t2 - t1);
        const auto mix = [](Vec a, Vec b, double ta, double tb, double tt) {
            const double w = (tt - ta) / (tb - ta);
            return Vec{a.x + w * (b.x - a.x), a.y + w * (b.y - a.y)};
        };
        const Vec a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
        const Vec b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
        return mix(b1, b2, t1, t2, t);
    }

    long Cell(double v) const { return static_cast<long>(std::floor(v / CellSize)); }

    void BuildGrid()
    {
        m_minX = m_maxX = m_points[0].x;
        m_minY = m_maxY = m_points[0].y;
        for (const Vec& q : m_points) {
            m_minX = std::min(m_minX, q.x);
            m_maxX = std::max(m_maxX, q.x);
            m_minY = std::min(m_minY, q.y);
            m_maxY = std::max(m_maxY, q.y);
        }
        m_cellsX = Cell(m_maxX - m_minX) + 1;
        m_cellsY = Cell(m_maxY - m_minY) + 1;
        m_grid.assign(static_cast<std::size_t>(m_cellsX * m_cellsY), {});
        for (std::size_t s = 0; s < m_points.size(); ++s) {
            const Vec a = m_points[s], b = m_points[(s + 1) % m_points.size()];
            for (long gy = Cell(std::min(a.y, b.y) - m_minY); gy <= Cell(std::max(a.y, b.y) - m_minY); ++gy)
                for (long gx = Cell(std::min(a.x, b.x) - m_minX); gx <= Cell(std::max(a.x, b.x) - m_minX); ++gx)
                    m_grid[static_cast<std::size_t>(gy * m_cellsX + gx)].push_back(s);
        }
    }

    std::vector<Vec> m_points;
    std::vector<double> m_arc;
    Vec m_trailingEdge, m_leadingEdge;
    double m_trailingArc = 0, m_leadingArc = 0;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    long m_cellsX = 0, m_cellsY = 0;
    std::vector<std::vector<std::size_t>> m_grid;
};

inline void SetInk(GreyImage& g, long x, long y, std::uint8_t level = 0)
{
    if (x >= 0 && y >= 0 && x < g.width && y < g.height)
        g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] =
            level;
}

// The one-pixel 8-connected line a one-bit bitmap holds: the pixel under
// each sample of the curve, joined.
inline void DrawOnePixelLine(GreyImage& g, const std::vector<Vec>& curve, bool closed = true)
{
    const std::size_t n = curve.size();
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
        const Vec a = curve[i], b = curve[(i + 1) % n];
        PlotLine(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::floor(b.x)),
                 static_cast<int>(std::floor(b.y)), [&](int x, int y) { SetInk(g, x, y); });
    }
}

// Each pixel's distance from its centre to the curve, up to reach (beyond:
// reach), from discs stamped along the dense samples.
inline std::vector<float> DistanceField(int width, int height, const std::vector<Vec>& curve, double reach)
{
    std::vector<float> field(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                             static_cast<float>(reach));
    const int r = static_cast<int>(std::ceil(reach)) + 1;
    for (const Vec& p : curve) {
        const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
        for (int y = std::max(0, cy - r); y <= std::min(height - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(width - 1, cx + r); ++x) {
                float& d = field[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                d = std::min(d, static_cast<float>(std::hypot(x + 0.5 - p.x, y + 0.5 - p.y)));
            }
    }
    return field;
}

// A round-pen line of the given width: ink where the centre lies within half
// the width of the curve.
inline void DrawThickLine(GreyImage& g, const std::vector<Vec>& curve, double width)
{
    const std::vector<float> d = DistanceField(g.width, g.height, curve, width / 2 + 1);
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] <= width / 2)
            g.pixels[i] = 0;
}

// A cheap repeatable noise, roughly Gaussian of the given spread (sum of
// four uniform draws).
class Grain {
public:
    explicit Grain(std::uint32_t seed) : m_state(seed | 1u) {}
    double Next(double spread)
    {
        double sum = 0;
        for (int k = 0; k < 4; ++k) {
            m_state ^= m_state << 13;
            m_state ^= m_state >> 17;
            m_state ^= m_state << 5;
            sum += static_cast<double>(m_state) / 4294967296.0 - 0.5;
        }
        return sum * spread * 1.732; // four uniforms on (-0.5, 0.5): variance 1/3
    }

private:
    std::uint32_t m_state;
};

// In-place Gaussian blur of a float picture (separable, radius 3 sigma).
inline void Blur(std::vector<float>& v, int width, int height, double sigma)
{
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * r + 1));
    float total = 0;
    for (int i = -r; i <= r; ++i)
        total += k[static_cast<std::size_t>(i + r)] = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& w : k)
        w /= total;
    std::vector<float> line;
    for (int pass = 0; pass < 2; ++pass) {
        const int n = pass == 0 ? width : height, lines = pass == 0 ? height : width;
        const std::size_t stride = pass == 0 ? 1 : static_cast<std::size_t>(width);
        for (int l = 0; l < lines; ++l) {
            const std::size_t base = pass == 0 ? static_cast<std::size_t>(l) * width : static_cast<std::size_t>(l);
            line.assign(static_cast<std::size_t>(n), 0.0f);
            for (int i = 0; i < n; ++i) {
                float s = 0;
                for (int j = -r; j <= r; ++j) {
                    const int q = std::clamp(i + j, 0, n - 1);
                    s += k[static_cast<std::size_t>(j + r)] * v[base + static_cast<std::size_t>(q) * stride];
                }
                line[static_cast<std::size_t>(i)] = s;
            }
            for (int i = 0; i < n; ++i)
                v[base + static_cast<std::size_t>(i) * stride] = line[static_cast<std::size_t>(i)];
        }
    }
}

// A photo of an ink picture (0 ink, 255 paper): blurred by sigma, lit from
// the top left down to light at the far corner, paper at 235 and ink at 45,
// grain of the given spread.
inline GreyImage PhotoOf(const GreyImage& ink, double sigma, double light, double grain, std::uint32_t seed)
{
    std::vector<float> v(ink.pixels.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = ink.pixels[i] / 255.0f;
    if (sigma > 0)
        Blur(v, ink.width, ink.height, sigma);
    Grain noise(seed);
    GreyImage out = ink;
    const double far = std::hypot(ink.width, ink.height);
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * ink.width + x;
            const double lit = 1.0 - (1.0 - light) * std::hypot(x, y) / far;
            const double level = (45.0 + 190.0 * v[i]) * lit + noise.Next(grain);
            out.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
        }
    return out;
}

} // namespace tv::test
