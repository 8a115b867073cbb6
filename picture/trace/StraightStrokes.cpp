// Long straight strokes: found from the straight stretches of the ink's
// loops, followed along the picture, and taken out where they are a
// construction line rather than a straight stretch of the outline.
#include "picture/trace/StraightStrokes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace tv {
namespace {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

class Ink {
public:
    explicit Ink(const TracePicture& p) : m_picture(p) {}

    // The pixel under a point in picture pixels.
    bool At(Vec2 p) const
    {
        const double fx = std::floor(p.x), fy = std::floor(p.y);
        if (fx < 0 || fy < 0 || fx >= Width() || fy >= Height())
            return false;
        const auto x = static_cast<std::int32_t>(fx), y = static_cast<std::int32_t>(fy);
        if (m_picture.bits.width > 0)
            return m_picture.bits.Ink(x, y);
        const GreyImage& g = m_picture.grey;
        return g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] <=
               m_picture.threshold;
    }
    bool Inside(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height(); }
    std::int32_t Width() const { return m_picture.Width(); }
    std::int32_t Height() const { return m_picture.Height(); }

private:
    const TracePicture& m_picture;
};

// A straight stretch of a loop: its ends, and the side the ink lies on.
struct Edge {
    Vec2 a, b;
    double length = 0.0;
    const InkLoop* loop = nullptr;
    std::size_t first = 0, last = 0; // its points, last may pass the loop's end
};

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

// A straight line of ink: its centre line through origin along direction,
// its width, and the stretch of it its edges cover.
struct Line {
    Vec2 origin, along, across; // across = along turned a quarter
    double width = 0.0;
    double from = 0.0, to = 0.0;
    double evidence = 0.0; // the length of its edges
    std::vector<Vec2> samples; // centre points for the fit
};

// The edge's width (median thickness of the ink beside it along its
// normal) and the side of the ink; false when the ink is not of one width.
bool StrokeBeside(const Ink& ink, const Edge& e, double maxWidth, Vec2& inward, double& width)
{
    const Vec2 u = (1.0 / e.length) * (e.b - e.a);
    const Vec2 n{-u.y, u.x};
    // The probes start from the loop's own points: the stretch's chord may
    // stray from them by the tolerance.
    const auto pointAt = [&](double share) {
        const std::size_t n = e.loop->points.size();
        const auto i = static_cast<std::size_t>(static_cast<double>(e.first) +
                                                share * static_cast<double>(e.last - e.first));
        const ContourPoint& p = e.loop->points[i % n];
        return Vec2{p.x, p.y};
    };
    const Vec2 mid = pointAt(0.5);
    const bool plus = ink.At(mid + 0.5 * n), minus = ink.At(mid - 0.5 * n);
    if (plus == minus)
        return false;
    inward = plus ? n : -1.0 * n;
    constexpr int Probes = 9;
    double thick[Probes];
    for (int k = 0; k < Probes; ++k) {
        const Vec2 at = pointAt((k + 1.0) / (Probes + 1.0));
        double s = 0.25;
        while (s <= maxWidth + 1.0 && ink.At(at + s * inward))
            s += 0.25;
        thick[k] = s;
    }
    std::sort(thick, thick + Probes);
    width = std::max(1.0, thick[Probes / 2]);
    if (width > maxWidth)
        return false;
    const double spread = std::max(1.0, 0.25 * width);
    int alike = 0;
    for (const double t : thick)
        alike += std::abs(t - width) <= spread;
    return alike >= 6;
}

// The straight strokes of the loops, collinear edges (both sides of a line,
// its pieces between the places it crosses) gathered into one line each.
std::vector<Line> FindLines(const Ink& ink, const std::vector<InkLoop>& loops, const StraightStrokeTuning& tuning,
                            const std::function<bool()>& goOn, bool& cancelled, bool& gaveUp)
{
    std::vector<Edge> edges;
    std::size_t seen = 0;
    for (const InkLoop& loop : loops) {
        seen += loop.points.size();
        if (seen > 200'000) {
            seen = 0;
            if (!goOn()) {
                cancelled = true;
                return {};
            }
        }
        StraightStretches(loop, tuning.straightTolerance, tuning.minEdgePixels, tuning.grainLoopShare, edges);
    }
    if (static_cast<double>(edges.size()) > tuning.mostEdges) {
        gaveUp = true;
        return {};
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.length > q.length; });
    std::vector<Line> lines;
    // Each line listed in the cells it crosses, so that an edge meets only
    // the lines that pass near it (a page of grid paper has thousands).
    constexpr double Cell = 32.0;
    const auto cellsX = static_cast<std::size_t>(ink.Width() / Cell) + 1;
    const auto cellsY = static_cast<std::size_t>(ink.Height() / Cell) + 1;
    std::vector<std::vector<std::uint32_t>> cells(cellsX * cellsY);
    const auto cellOf = [&](Vec2 p) {
        const auto cx = static_cast<std::size_t>(std::clamp(p.x / Cell, 0.0, static_cast<double>(cellsX - 1)));
        const auto cy = static_cast<std::size_t>(std::clamp(p.y / Cell, 0.0, static_cast<double>(cellsY - 1)));
        return cy * cellsX + cx;
    };
    const auto enlist = [&](std::size_t index) {
        const Line& l = lines[index];
        const double reach = std::hypot(ink.Width(), ink.Height());
        std::size_t last = cells.size();
        for (double t = -reach; t <= reach; t += Cell / 4) {
            const Vec2 p = l.origin + t * l.along;
            if (!ink.Inside(p))
                continue;
            const std::size_t c = cellOf(p);
            if (c != last && (cells[c].empty() || cells[c].back() != index))
                cells[c].push_back(static_cast<std::uint32_t>(index));
            last = c;
        }
    };
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (k % 512 == 511 && !goOn()) {
            cancelled = true;
            return {};
        }
        const Edge& e = edges[k];
        Vec2 inward;
        double w = 0.0;
        const bool stroke = StrokeBeside(ink, e, tuning.maxWidthPixels, inward, w);
        if (!stroke || e.length < tuning.minEdgeWidths * w)
            continue;
        const Vec2 ca = e.a + (w / 2) * inward, cb = e.b + (w / 2) * inward;
        Line* joined = nullptr;
        std::size_t best = lines.size();
        const std::size_t home = cellOf(0.5 * (ca + cb));
        const std::size_t hx = home % cellsX, hy = home / cellsX;
        for (std::size_t y = hy > 0 ? hy - 1 : 0; y <= std::min(cellsY - 1, hy + 1); ++y)
            for (std::size_t x = hx > 0 ? hx - 1 : 0; x <= std::min(cellsX - 1, hx + 1); ++x)
                for (const std::uint32_t index : cells[y * cellsX + x]) {
                    const Line& line = lines[index];
                    const double tolerance = std::max(1.0, 0.35 * line.width);
                    // The earliest made (the longest edge's) line wins, as
                    // a scan of all lines in order would have it.
                    if (index < best && std::abs(w - line.width) <= std::max(1.5, 0.35 * line.width) &&
                        std::abs(Dot(ca - line.origin, line.across)) <= tolerance &&
                        std::abs(Dot(cb - line.origin, line.across)) <= tolerance)
                        best = index;
                }
        if (best < lines.size())
            joined = &lines[best];
        if (!joined) {
            Line line;
            line.origin = ca;
            line.along = (1.0 / e.length) * (cb - ca);
            line.across = {-line.along.y, line.along.x};
            line.width = w;
            line.from = 0.0;
            line.to = e.length;
            lines.push_back(line);
            enlist(lines.size() - 1);
            joined = &lines.back();
        } else {
            const double ta = Dot(ca - joined->origin, joined->along), tb = Dot(cb - joined->origin, joined->along);
            joined->from = std::min({joined->from, ta, tb});
            joined->to = std::max({joined->to, ta, tb});
        }
        joined->evidence += e.length;
        for (int s = 0; s <= 4; ++s)
            joined->samples.push_back(ca + (s / 4.0) * (cb - ca));
    }
    // Each line refitted to all its centre points (the longest edge alone
    // may be a few hundredths of a degree off over a page).
    for (Line& line : lines) {
        Vec2 mean;
        for (const Vec2& p : line.samples)
            mean = mean + p;
        mean = (1.0 / static_cast<double>(line.samples.size())) * mean;
        double sxx = 0, syy = 0, sxy = 0;
        for (const Vec2& p : line.samples) {
            sxx += (p.x - mean.x) * (p.x - mean.x);
            syy += (p.y - mean.y) * (p.y - mean.y);
            sxy += (p.x - mean.x) * (p.y - mean.y);
        }
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        Vec2 along{std::cos(angle), std::sin(angle)};
        if (Dot(along, line.along) < 0)
            along = -1.0 * along;
        const Vec2 start = line.origin + line.from * line.along, end = line.origin + line.to * line.along;
        line.origin = mean;
        line.along = along;
        line.across = {-along.y, along.x};
        line.from = Dot(start - mean, along);
        line.to = Dot(end - mean, along);
        line.samples.clear();
    }
    return lines;
}

// What the line's band holds at one place along it.
enum class State : std::uint8_t { Empty, Alone, Touched };

struct Section {
    State state = State::Empty;
    double up = 0.0, down = 0.0; // how far ink joined to the band reaches beyond it, each side
    double centre = 0.0;         // of the band's ink, across the line
    double inked = 0.0;          // px of ink across the band
};

class LineWalk {
public:
    LineWalk(const Ink& ink, const Line& line, const StraightStrokeTuning& tuning)
        : m_ink(ink), m_line(line), m_band(line.width / 2 + tuning.bandMargin),
          m_beside(std::max(2.0, tuning.besideWidths * line.width))
    {
    }

    double Band() const { return m_band; }
    double Reach() const { return m_beside; }

    Vec2 At(double t, double s) const { return m_line.origin + t * m_line.along + s * m_line.across; }
    bool InPicture(double t) const { return m_ink.Inside(At(t, 0.0)); }

    // Whether anything is inked across the band and beside it.
    bool AnyInk(double t) const
    {
        for (double s = -(m_band + m_beside); s <= m_band + m_beside + 1e-9; s += 0.5)
            if (m_ink.At(At(t, s)))
                return true;
        return false;
    }

    Section Across(double t) const
    {
        Section section;
        int inked = 0, samples = 0;
        for (double s = -m_line.width / 2; s <= m_line.width / 2 + 1e-9; s += 0.5) {
            const bool on = m_ink.At(At(t, s));
            inked += on;
            ++samples;
        }
        const auto beyond = [&](double sign) {
            double reach = 0.0;
            for (double s = 0.5; s <= m_beside + 1e-9; s += 0.5) {
                if (!m_ink.At(At(t, sign * (m_band + s))))
                    break;
                reach = s;
            }
            return reach;
        };
        section.up = beyond(1.0);
        section.down = beyond(-1.0);
        double sum = 0;
        int count = 0;
        for (double s = -m_band; s <= m_band + 1e-9; s += 0.5)
            if (m_ink.At(At(t, s))) {
                sum += s;
                ++count;
            }
        section.centre = count > 0 ? sum / count : 0.0;
        section.inked = 0.5 * count;
        if (2 * inked < samples)
            section.state = State::Empty;
        else
            section.state = section.up >= 1.0 || section.down >= 1.0 ? State::Touched : State::Alone;
        return section;
    }

private:
    const Ink& m_ink;
    const Line& m_line;
    double m_band;
    double m_beside;
};

// How far past the end of a touched zone (index `edge`, going `step`) the
// band is kept: where the outer edges of the ink closing in on it, followed
// back from the zone, reach the line's own half width.
double TipBeyond(const std::vector<Section>& sections, std::ptrdiff_t edge, std::ptrdiff_t step, double width,
                 double band, double reach, double most)
{
    // Both surfaces must close in; the nearer meeting is taken, so that a
    // surface ending square (a blunt tail) stops the band where it ends.
    double best = most, farthest = 0.0;
    for (const bool upper : {true, false}) {
        double n = 0, st = 0, so = 0, stt = 0, sto = 0;
        for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(most); ++k) {
            const std::ptrdiff_t i = edge - k * step;
            if (i < 0 || i >= static_cast<std::ptrdiff_t>(sections.size()) ||
                sections[static_cast<std::size_t>(i)].state != State::Touched)
                break;
            const double o = upper ? sections[static_cast<std::size_t>(i)].up : sections[static_cast<std::size_t>(i)].down;
            if (o <= 0 || o >= reach)
                continue;
            const double t = -static_cast<double>(k); // toward the alone part
            n += 1;
            st += t;
            so += o;
            stt += t * t;
            sto += t * o;
        }
        if (n < 3)
            return 0.0;
        const double d = n * stt - st * st;
        if (d <= 0)
            return 0.0;
        const double slope = (n * sto - st * so) / d; // reach gained per pixel toward the alone part
        const double at = (so - slope * st) / n;      // at the zone's end
        if (slope >= -0.02)
            return 0.0;
        const double target = width / 2 - band;
        best = std::min(best, std::max(0.0, (target - at) / slope));
        farthest = std::max(farthest, (target - at) / slope);
    }
    // The two surfaces of a sharp tail meet at one point; where one would
    // meet the line far beyond the other, the tail ends square where the
    // ink stops showing (a blunt tail on a slanting line).
    if (farthest > 2.0 * best + 2.0 * width)
        return 0.0;
    return best;
}

struct Span {
    double from, to; // along the line, pixel steps
};

// The zones of a run where ink touches the band, each with the side(s)
// it touches from, and the places kept: the zones and, where two surfaces
// close in, the band up to where they meet.
struct RunZones {
    std::vector<std::pair<std::size_t, std::size_t>> zones; // first and last place
    std::vector<char> bothSides;                            // per zone
    std::vector<char> keep;                                 // per place from r0
    std::vector<int> zoneOf;                                // per place from r0, -1 for none
};

RunZones ZonesOf(const std::vector<Section>& sections, std::size_t r0, std::size_t r1, double w, const LineWalk& walk,
                 const StraightStrokeTuning& tuning)
{
    RunZones run;
    std::vector<char>& keep = run.keep;
    std::vector<std::pair<std::size_t, std::size_t>>& zones = run.zones;
    keep.assign(r1 - r0 + 1, 0);
    for (std::size_t k = r0; k <= r1; ++k) {
        if (sections[k].state != State::Touched)
            continue;
        std::size_t e = k;
        while (e + 1 <= r1 && sections[e + 1].state != State::Alone)
            ++e;
        // A line crossing at a slant touches one side, then the
        // other, with a pixel or two between.
        if (!zones.empty() && static_cast<double>(k - zones.back().second) <= std::max(2.0, w / 2) + 1)
            zones.back().second = e;
        else
            zones.emplace_back(k, e);
        k = e;
    }
    if (zones.empty())
        return run;
    const double most = tuning.tipWidths * w;
    // Which zone each kept place belongs to, and whether ink
    // touches the zone from both sides (a crossing, two surfaces
    // closing in) or from one (the outline beside the line).
    std::vector<int>& zoneOf = run.zoneOf;
    std::vector<char>& bothSides = run.bothSides;
    zoneOf.assign(r1 - r0 + 1, -1);
    for (const auto& [z0, z1] : zones) {
        int up = 0, down = 0;
        for (std::size_t k = z0; k <= z1; ++k) {
            up += sections[k].up >= 1.0;
            down += sections[k].down >= 1.0;
        }
        const double least = std::max(2.0, 0.2 * static_cast<double>(z1 - z0 + 1));
        bothSides.push_back(up >= least && down >= least);
    }
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const auto [z0, z1] = zones[z];
        for (std::size_t k = z0; k <= z1; ++k) {
            keep[k - r0] = 1;
            zoneOf[k - r0] = static_cast<int>(z);
        }
        // Two surfaces closing in touch the band for many widths; a
        // line crossing it, about its own width (a nose's round
        // would pass for closing in).
        if (static_cast<double>(z1 - z0 + 1) < tuning.closingWidths * w)
            continue;
        const double ahead = TipBeyond(sections, static_cast<std::ptrdiff_t>(z1), 1, w, walk.Band(),
                                       walk.Reach(), most);
        for (std::size_t k = z1 + 1; k <= r1 && static_cast<double>(k - z1) <= std::ceil(ahead); ++k) {
            keep[k - r0] = 1;
            zoneOf[k - r0] = static_cast<int>(z);
        }
        const double behind = TipBeyond(sections, static_cast<std::ptrdiff_t>(z0), -1, w, walk.Band(),
                                        walk.Reach(), most);
        for (std::size_t k = z0; k > r0 && static_cast<double>(z0 - k + 1) <= std::ceil(behind); --k) {
            keep[k - 1 - r0] = 1;
            zoneOf[k - 1 - r0] = static_cast<int>(z);
        }
    }
    return run;
}

// A part of a line's band made paper: along it from..to, across it from
// low to high.
struct Erase {
    const Line* line;
    Span span;
    double low, high;
};

// The picture with the parts of the bands made paper, pixel by pixel
// (those whose centre lies in a part).
TracePicture PaintedOut(const TracePicture& picture, const std::vector<Erase>& erases)
{
    TracePicture cleaned = picture;
    GreyImage& g = cleaned.grey;
    PackedInkPage& bits = cleaned.bits;
    const bool packed = bits.width > 0;
    const std::int32_t width = cleaned.Width(), height = cleaned.Height();
    for (const Erase& e : erases) {
        const Line& l = *e.line;
        const double t0 = e.span.from - 0.5, t1 = e.span.to + 0.5;
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const double t : {t0, t1})
            for (const double s : {e.low, e.high}) {
                const Vec2 p = l.origin + t * l.along + s * l.across;
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        const auto x0 = static_cast<std::int32_t>(std::max(0.0, std::floor(minX)));
        const auto y0 = static_cast<std::int32_t>(std::max(0.0, std::floor(minY)));
        const auto x1 = static_cast<std::int32_t>(std::min<double>(width - 1, std::ceil(maxX)));
        const auto y1 = static_cast<std::int32_t>(std::min<double>(height - 1, std::ceil(maxY)));
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) {
                const Vec2 c = Vec2{x + 0.5, y + 0.5} - l.origin;
                const double t = Dot(c, l.along), s = Dot(c, l.across);
                if (t < t0 || t > t1 || s < e.low || s >= e.high)
                    continue;
                if (packed)
                    bits.words[static_cast<std::size_t>(y) * bits.wordsPerRow + (static_cast<std::size_t>(x) >> 6)] &=
                        ~(std::uint64_t{1} << (63 - (x & 63)));
                else
                    g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                             static_cast<std::size_t>(x)] = 255;
            }
    }
    return cleaned;
}

// A line followed on the picture: what its band holds at each pixel step
// along it, from origin on.
struct Followed {
    enum Outcome { Ok, Cancelled, TooMuch };
    Line line; // refitted
    std::vector<Section> sections;
    double origin = 0.0;
    Outcome outcome = Ok;
};

// The band followed from its edges' stretch out both ways to where it holds
// no ink for a few pixels; then the line refitted to the middle of its lone
// ink there and followed again, as the edges' fit may be a few hundredths
// of a degree off. walked counts the places followed, against the tuning's
// bound, over all lines.
Followed FollowLine(const Ink& ink, Line line, const StraightStrokeTuning& tuning, std::size_t& walked,
                    const std::function<bool()>& keepOn)
{
    std::vector<Section> sections;
    double origin = 0.0;
    Line previous = line;
    std::vector<Section> previousSections;
    double previousOrigin = 0.0;
    std::size_t previousInk = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const LineWalk walk(ink, line, tuning);
        const auto first = static_cast<std::ptrdiff_t>(std::floor(line.from));
        const auto last = static_cast<std::ptrdiff_t>(std::ceil(line.to));
        std::vector<Section> middle;
        for (std::ptrdiff_t t = first; t <= last; ++t)
            middle.push_back(walk.Across(static_cast<double>(t)));
        const auto extend = [&](std::ptrdiff_t from, std::ptrdiff_t step, std::vector<Section>& out) {
            int empty = 0;
            for (std::ptrdiff_t t = from; walk.InPicture(static_cast<double>(t)) && empty < 3; t += step) {
                out.push_back(walk.Across(static_cast<double>(t)));
                empty = out.back().state == State::Empty ? empty + 1 : 0;
            }
            while (!out.empty() && out.back().state == State::Empty)
                out.pop_back();
        };
        std::vector<Section> before, after;
        extend(first - 1, -1, before);
        extend(last + 1, 1, after);
        walked += middle.size() + before.size() + after.size();
        if (walked / 100'000 != (walked - middle.size() - before.size() - after.size()) / 100'000 && !keepOn())
            return {line, {}, 0.0, Followed::Cancelled};
        // More line than any plan holds (a page of grid paper cut as
        // ink): the picture is left as it is.
        if (static_cast<double>(walked) > tuning.mostLinePixels)
            return {line, {}, 0.0, Followed::TooMuch};
        sections.assign(before.rbegin(), before.rend());
        sections.insert(sections.end(), middle.begin(), middle.end());
        sections.insert(sections.end(), after.begin(), after.end());
        origin = static_cast<double>(first) - static_cast<double>(before.size());
        // A refit that follows the line less far is undone.
        const auto inked = static_cast<std::size_t>(
            std::count_if(sections.begin(), sections.end(), [](const Section& c) { return c.state != State::Empty; }));
        if (pass > 0 && inked <= previousInk) {
            line = previous;
            sections = std::move(previousSections);
            origin = previousOrigin;
            break;
        }
        previous = line;
        previousSections = sections;
        previousOrigin = origin;
        previousInk = inked;
        double n = 0, st = 0, sc = 0, stt = 0, stc = 0;
        for (std::size_t k = 0; k < sections.size(); ++k)
            if (sections[k].state == State::Alone && sections[k].up == 0 && sections[k].down == 0) {
                const double t = origin + static_cast<double>(k), c = sections[k].centre;
                n += 1;
                st += t;
                sc += c;
                stt += t * t;
                stc += t * c;
            }
        const double d = n * stt - st * st;
        if (n < 8 || d <= 0)
            break;
        const double slope = (n * stc - st * sc) / d, at = (sc - slope * st) / n;
        const double ends = std::max(std::abs(at + slope * origin),
                                     std::abs(at + slope * (origin + static_cast<double>(sections.size()))));
        if (ends < 0.25 || pass == 2)
            break;
        line.origin = line.origin + at * line.across;
        const Vec2 along = line.along + slope * line.across;
        line.along = (1.0 / Length(along)) * along;
        line.across = {-line.along.y, line.along.x};
    }
    return {line, std::move(sections), origin, Followed::Ok};
}


} // namespace

StrokeCleaning TakeOutStraightStrokes(const TracePicture& picture, const std::vector<InkLoop>& loops,
                                      const std::function<bool()>& goOn, const StraightStrokeTuning& tuning)
{
    StrokeCleaning result;
    const auto keepOn = [&] { return !goOn || goOn(); };
    const Ink ink(picture);
    bool cancelled = false;
    const std::vector<Line> lines = FindLines(ink, loops, tuning, keepOn, cancelled, result.gaveUp);
    if (cancelled || result.gaveUp) {
        result.cancelled = cancelled;
        return result;
    }
    std::vector<Erase> erases;
    std::vector<Line> followed;
    followed.reserve(lines.size()); // erases point into it
    std::size_t walked = 0;
    for (const Line& found : lines) {
        followed.push_back(found);
        Line& line = followed.back();
        const double w = line.width;
        Followed follow = FollowLine(ink, line, tuning, walked, keepOn);
        if (follow.outcome == Followed::Cancelled) {
            result.cancelled = true;
            return result;
        }
        if (follow.outcome == Followed::TooMuch) {
            result.linesTakenOut = 0;
            result.gaveUp = true;
            return result;
        }
        line = follow.line;
        const std::vector<Section>& sections = follow.sections;
        const double origin = follow.origin;
        const LineWalk walk(ink, line, tuning);
        // Runs of band ink, split where the band is empty for 3 px. A line
        // with one run that is construction (a free end past what it
        // touches) is taken out along all of them: a grid line's pieces
        // inside the outline have no free end.
        bool construction = false;
        for (int phase = 0; phase < 2 && (phase == 0 || construction); ++phase)
        for (std::size_t i = 0; i < sections.size();) {
            while (i < sections.size() && sections[i].state == State::Empty)
                ++i;
            std::size_t j = i, lastInk = i;
            int empty = 0;
            for (; j < sections.size() && empty < 3; ++j) {
                if (sections[j].state == State::Empty)
                    ++empty;
                else {
                    empty = 0;
                    lastInk = j;
                }
            }
            if (i >= sections.size())
                break;
            const std::size_t r0 = i, r1 = lastInk;
            i = lastInk + 1;
            const double runFrom = origin + static_cast<double>(r0), runTo = origin + static_cast<double>(r1);
            // A run shorter than the shortest edge a line is found from is
            // no line of its own: the last pixels of a straight surface
            // closing into a tail that another outline's nose crosses.
            if (runTo < line.from - 1 || runFrom > line.to + 1 ||
                runTo - runFrom < std::max(tuning.minEdgePixels, tuning.minEdgeWidths * w))
                continue;
            const RunZones run = ZonesOf(sections, r0, r1, w, walk, tuning);
            if (run.zones.empty())
                continue;
            const auto& zones = run.zones;
            const auto& bothSides = run.bothSides;
            const auto& keep = run.keep;
            const auto& zoneOf = run.zoneOf;
            // A free end: alone ink the outline's end did not hide, then
            // paper along the line's path (or the picture's edge).
            const double stub = std::max(6.0, tuning.stubWidths * w);
            // Past ink touching one side, only a line that crosses something
            // elsewhere, and runs on longer than the other surface of a
            // straight stretch's tail could hide, is a line.
            const double loneStub = std::max(tuning.loneStubPixels, tuning.loneStubWidths * w);
            const bool crossesElsewhere = std::find(bothSides.begin(), bothSides.end(), 1) != bothSides.end();
            std::vector<double> widths;
            const auto freeEnd = [&](std::size_t end, std::ptrdiff_t step) {
                if (sections[end].state != State::Alone)
                    return false;
                double alone = 0;
                std::ptrdiff_t k = static_cast<std::ptrdiff_t>(end);
                for (; k >= static_cast<std::ptrdiff_t>(r0) && k <= static_cast<std::ptrdiff_t>(r1) &&
                       sections[static_cast<std::size_t>(k)].state != State::Touched &&
                       !keep[static_cast<std::size_t>(k) - r0];
                     k -= step)
                    alone += 1;
                // A line runs on past what it crosses or past two surfaces
                // closing in on it; ink touching one side only is most often
                // the outline's own straight stretch with the other surface
                // beside it (a tail hiding its end in the band), or an open
                // end of the outline's line.
                const bool closingIn = k >= static_cast<std::ptrdiff_t>(r0) && k <= static_cast<std::ptrdiff_t>(r1) &&
                                       zoneOf[static_cast<std::size_t>(k) - r0] >= 0 &&
                                       bothSides[static_cast<std::size_t>(zoneOf[static_cast<std::size_t>(k) - r0])];
                if (!closingIn && !crossesElsewhere)
                    return false;
                if (alone < (closingIn ? stub : loneStub))
                    return false;
                // A line keeps its width to its end; a profile's thin tail
                // (a filled cusp, the drawn surfaces run into one stroke)
                // thins out toward it. The ragged last pixels are left out.
                widths.clear();
                const auto ragged = static_cast<std::ptrdiff_t>(std::ceil(w / 2)) + 1;
                for (std::ptrdiff_t m = static_cast<std::ptrdiff_t>(end) - ragged * step;
                     alone > static_cast<double>(ragged) && m != k; m -= step)
                    widths.push_back(sections[static_cast<std::size_t>(m)].inked);
                if (widths.size() >= 8) {
                    const auto half = static_cast<std::ptrdiff_t>(widths.size() / 2);
                    std::nth_element(widths.begin(), widths.begin() + half / 2, widths.begin() + half);
                    const double far = widths[static_cast<std::size_t>(half / 2)];
                    std::nth_element(widths.begin() + half, widths.begin() + half + half / 2, widths.end());
                    const double near = widths[static_cast<std::size_t>(half + half / 2)];
                    if (far < near - std::max(tuning.taperPixels, tuning.taperWidths * w))
                        return false;
                }
                const double endT = origin + static_cast<double>(end);
                // From past the line's round or ragged end.
                for (double d = std::ceil(w / 2) + 2; d <= tuning.clearPixels; d += 1) {
                    const double t = endT + static_cast<double>(step) * d;
                    if (!walk.InPicture(t))
                        return true;
                    if (walk.AnyInk(t))
                        return false;
                }
                return true;
            };
            if (phase == 0) {
                construction = construction || freeEnd(r0, -1) || freeEnd(r1, 1);
                continue;
            }
            ++result.linesTakenOut;
            // The side (+1, -1) ink touches a zone from, 0 for both.
            std::vector<double> sideOf;
            for (std::size_t z = 0; z < zones.size(); ++z) {
                double up = 0, down = 0;
                for (std::size_t k = zones[z].first; k <= zones[z].second; ++k) {
                    up += sections[k].up;
                    down += sections[k].down;
                }
                sideOf.push_back(bothSides[z] ? 0.0 : up >= down ? 1.0 : -1.0);
            }
            // The outline's own line is as wide as the middle of what is
            // seen of it beyond the band beside a zone, at least as wide as
            // the line.
            std::vector<double> widthOf;
            std::vector<double> reaches;
            for (std::size_t z = 0; z < zones.size(); ++z) {
                reaches.clear();
                for (std::size_t k = zones[z].first; k <= zones[z].second; ++k)
                    reaches.push_back(sideOf[z] > 0 ? sections[k].up : sections[k].down);
                // The middle, not the most: where two surfaces merge at a
                // tail their ink is wider than either line, and where a
                // concave surface leaves the line tangent to it the reach
                // holds its distance from the band as well as its width.
                const auto at = reaches.begin() + static_cast<std::ptrdiff_t>(reaches.size() / 2);
                std::nth_element(reaches.begin(), at, reaches.end());
                widthOf.push_back(std::max(w, *at + 0.25));
            }
            // Where the outline's own line is centred across the band, from
            // how far its ink reaches beyond the band on its side.
            const auto centreAt = [&](std::size_t k, double side, double width) {
                // The last inked sample lies up to half a step inside the edge.
                const double reach = (side > 0 ? sections[k].up : sections[k].down) + 0.25;
                return side * (walk.Band() + reach - width / 2);
            };
            // The line's ink taken out up to where the outline's own line
            // begins on that side.
            const auto erasePartly = [&](std::size_t k, double side, double width) {
                const double c = centreAt(k, side, width);
                const double t = origin + static_cast<double>(k);
                if (side > 0)
                    erases.push_back({&line, {t, t}, -walk.Band(), std::min(walk.Band(), c - width / 2)});
                else
                    erases.push_back({&line, {t, t}, std::max(-walk.Band(), c + width / 2), walk.Band()});
            };
            for (std::size_t k = r0; k <= r1;) {
                if (keep[k - r0] || sections[k].state != State::Alone) {
                    ++k;
                    continue;
                }
                std::size_t e = k;
                while (e + 1 <= r1 && !keep[e + 1 - r0] && sections[e + 1].state != State::Touched)
                    ++e;
                const int before = k > r0 ? zoneOf[k - 1 - r0] : -1, after = e < r1 ? zoneOf[e + 1 - r0] : -1;
                const double length = static_cast<double>(e - k + 1);
                const bool crossing = before >= 0 && after >= 0 && sideOf[static_cast<std::size_t>(before)] != 0 &&
                                      sideOf[static_cast<std::size_t>(after)] != 0 &&
                                      length <= (sideOf[static_cast<std::size_t>(before)] ==
                                                         sideOf[static_cast<std::size_t>(after)]
                                                     ? tuning.dipWidths
                                                     : tuning.crossingWidths) *
                                                    w;
                if (!crossing) {
                    // Alone between two places the outline touches, one of
                    // them from one side: a surface tangent to the line may
                    // run hidden in it (a concave tail on its chord line).
                    if (before >= 0 && after >= 0 &&
                        (sideOf[static_cast<std::size_t>(before)] != 0 || sideOf[static_cast<std::size_t>(after)] != 0)) {
                        StrokeCleaning::Box box{1e300, 1e300, -1e300, -1e300};
                        for (const double t : {origin + static_cast<double>(k) - 1, origin + static_cast<double>(e) + 1})
                            for (const double side : {-walk.Band(), walk.Band()}) {
                                const Vec2 p = line.origin + t * line.along + side * line.across;
                                box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                                       std::max(box.maxY, p.y)};
                            }
                        result.hiddenSurfaces.push_back(box);
                    }
                    // Next to ink touching one side, the outline's line
                    // goes on showing a little beyond the band.
                    const auto reachOn = [&](std::size_t m, double side) {
                        return side > 0 ? sections[m].up : sections[m].down;
                    };
                    std::size_t from = k, to = e + 1;
                    const double sideBefore = before >= 0 ? sideOf[static_cast<std::size_t>(before)] : 0.0;
                    const double sideAfter = after >= 0 ? sideOf[static_cast<std::size_t>(after)] : 0.0;
                    for (; from < to && sideBefore != 0 && reachOn(from, sideBefore) > 0; ++from)
                        erasePartly(from, sideBefore, widthOf[static_cast<std::size_t>(before)]);
                    for (; to > from && sideAfter != 0 && reachOn(to - 1, sideAfter) > 0; --to)
                        erasePartly(to - 1, sideAfter, widthOf[static_cast<std::size_t>(after)]);
                    if (from < to)
                        erases.push_back({&line, {origin + static_cast<double>(from), origin + static_cast<double>(to - 1)},
                                          -walk.Band(), walk.Band()});
                } else {
                    // The outline crosses (or dips into) the band at a
                    // shallow angle, hidden in it: its line is kept where
                    // it runs from one side's last trace to the other's.
                    const double w0 = widthOf[static_cast<std::size_t>(before)], w1 = widthOf[static_cast<std::size_t>(after)];
                    const double c0 = centreAt(k - 1, sideOf[static_cast<std::size_t>(before)], w0);
                    const double c1 = centreAt(e + 1, sideOf[static_cast<std::size_t>(after)], w1);
                    for (std::size_t m = k; m <= e; ++m) {
                        const double share = static_cast<double>(m - k + 1) / (length + 1);
                        const double c = c0 + share * (c1 - c0), half = (w0 + share * (w1 - w0)) / 2;
                        const double t = origin + static_cast<double>(m);
                        erases.push_back({&line, {t, t}, -walk.Band(), c - half});
                        erases.push_back({&line, {t, t}, c + half, walk.Band()});
                    }
                }
                k = e + 1;
            }
            // Ink touching one side only is the outline running beside the
            // line (a surface tangent to it, closing in on it at a tail):
            // there the line's ink is taken out up to where the surface's
            // own line begins.
            for (std::size_t z = 0; z < zones.size(); ++z)
                if (sideOf[z] != 0)
                    for (std::size_t k = zones[z].first; k <= zones[z].second; ++k)
                        erasePartly(k, sideOf[z], widthOf[z]);
        }
    }
    if (erases.empty())
        return result;
    if (!keepOn()) {
        result.cancelled = true;
        return result;
    }
    result.picture = PaintedOut(picture, erases);
    return result;
}

} // namespace tv
