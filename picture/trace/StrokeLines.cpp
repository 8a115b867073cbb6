// Straight edges made into lines of ink: each edge's stroke width measured
// across the ink beside it, and the edges of one line gathered together.
#include "picture/trace/StraightStrokeParts.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace tv::strokes {
namespace {

// The side of an edge the ink lies on (a unit normal) and the stroke's width.
struct Stroke {
    Vec2 inward;
    double width = 0.0;
};

// The edge's stroke: the median thickness of the ink beside it along its
// normal; none when the ink is not of one width or wider than maxWidth.
std::optional<Stroke> StrokeBeside(const Ink& ink, const Edge& e, double maxWidth)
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
        return std::nullopt;
    const Vec2 inward = plus ? n : -1.0 * n;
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
    const double width = std::max(1.0, thick[Probes / 2]);
    if (width > maxWidth)
        return std::nullopt;
    const double spread = std::max(1.0, 0.25 * width);
    int alike = 0;
    for (const double t : thick)
        alike += std::abs(t - width) <= spread;
    if (alike < 6)
        return std::nullopt;
    return Stroke{inward, width};
}

// The line through its centre points, least squares across whatever its
// direction, its stretch carried over.
void Refit(Line& line, const std::vector<Vec2>& samples)
{
    Vec2 mean;
    for (const Vec2& p : samples)
        mean = mean + p;
    mean = (1.0 / static_cast<double>(samples.size())) * mean;
    double sxx = 0, syy = 0, sxy = 0;
    for (const Vec2& p : samples) {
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
}

} // namespace

FoundLines GatherLines(const Ink& ink, const std::vector<Edge>& edges, const StraightStrokeTuning& tuning,
                       const std::function<bool()>& goOn)
{
    FoundLines found;
    std::vector<Line>& lines = found.lines;
    std::vector<std::vector<Vec2>> samples; // each line's centre points, for the fit
    // Each line listed in the cells it crosses, so that an edge meets only
    // the lines that pass near it (a page of grid paper has thousands).
    constexpr double Cell = 32.0;
    const auto cellsX = static_cast<std::size_t>(ink.Width() / Cell) + 1;
    const auto cellsY = static_cast<std::size_t>(ink.Height() / Cell) + 1;
    // Each cell's lines as a list through `entries`, the latest first: one
    // word a cell, however few of them a page's lines pass.
    struct Entry {
        std::uint32_t line;
        std::int32_t next;
    };
    std::vector<std::int32_t> cells(cellsX * cellsY, -1);
    std::vector<Entry> entries;
    const auto cellOf = [&](Vec2 p) {
        const auto cx = static_cast<std::size_t>(std::clamp(p.x / Cell, 0.0, static_cast<double>(cellsX - 1)));
        const auto cy = static_cast<std::size_t>(std::clamp(p.y / Cell, 0.0, static_cast<double>(cellsY - 1)));
        return cy * cellsX + cx;
    };
    const auto enlist = [&](std::size_t index) {
        const Line& l = lines[index];
        const double reach = std::hypot(ink.Width(), ink.Height());
        // Only the steps near the picture are looked at: the line's span
        // inside it, a step wider each way.
        double lo = -reach, hi = reach;
        for (const auto& [o, a, size] : {std::tuple{l.origin.x, l.along.x, ink.Width()},
                                         std::tuple{l.origin.y, l.along.y, ink.Height()}}) {
            if (std::abs(a) < 1e-9)
                continue;
            const double t0 = (0.0 - o) / a, t1 = (static_cast<double>(size) - o) / a;
            lo = std::max(lo, std::min(t0, t1) - Cell / 2);
            hi = std::min(hi, std::max(t0, t1) + Cell / 2);
        }
        const double skipped = std::max(0.0, std::floor((lo + reach) / (Cell / 4)));
        std::size_t last = cells.size();
        for (double t = -reach + skipped * (Cell / 4); t <= std::min(reach, hi); t += Cell / 4) {
            const Vec2 p = l.origin + t * l.along;
            if (!ink.Inside(p))
                continue;
            const std::size_t c = cellOf(p);
            if (c != last && (cells[c] < 0 || entries[static_cast<std::size_t>(cells[c])].line != index)) {
                entries.push_back({static_cast<std::uint32_t>(index), cells[c]});
                cells[c] = static_cast<std::int32_t>(entries.size() - 1);
            }
            last = c;
        }
    };
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (k % 512 == 511 && !goOn()) {
            found.cancelled = true;
            return found;
        }
        const Edge& e = edges[k];
        const std::optional<Stroke> stroke = StrokeBeside(ink, e, tuning.maxWidthPixels);
        if (!stroke || e.length < tuning.minEdgeWidths * stroke->width)
            continue;
        const double w = stroke->width;
        const Vec2 ca = e.a + (w / 2) * stroke->inward, cb = e.b + (w / 2) * stroke->inward;
        std::size_t best = lines.size();
        const std::size_t home = cellOf(0.5 * (ca + cb));
        const std::size_t hx = home % cellsX, hy = home / cellsX;
        for (std::size_t y = hy > 0 ? hy - 1 : 0; y <= std::min(cellsY - 1, hy + 1); ++y)
            for (std::size_t x = hx > 0 ? hx - 1 : 0; x <= std::min(cellsX - 1, hx + 1); ++x)
                for (std::int32_t at = cells[y * cellsX + x]; at >= 0; at = entries[static_cast<std::size_t>(at)].next) {
                    const std::uint32_t index = entries[static_cast<std::size_t>(at)].line;
                    const Line& line = lines[index];
                    const double tolerance = std::max(1.0, 0.35 * line.width);
                    // The earliest made (the longest edge's) line wins, as
                    // a scan of all lines in order would have it.
                    if (index < best && std::abs(w - line.width) <= std::max(1.5, 0.35 * line.width) &&
                        std::abs(Dot(ca - line.origin, line.across)) <= tolerance &&
                        std::abs(Dot(cb - line.origin, line.across)) <= tolerance)
                        best = index;
                }
        if (best == lines.size()) {
            Line line;
            line.origin = ca;
            line.along = (1.0 / e.length) * (cb - ca);
            line.across = {-line.along.y, line.along.x};
            line.width = w;
            line.from = 0.0;
            line.to = e.length;
            lines.push_back(line);
            samples.emplace_back();
            enlist(best);
        } else {
            Line& joined = lines[best];
            const double ta = Dot(ca - joined.origin, joined.along), tb = Dot(cb - joined.origin, joined.along);
            joined.from = std::min({joined.from, ta, tb});
            joined.to = std::max({joined.to, ta, tb});
        }
        lines[best].evidence += e.length;
        for (int s = 0; s <= 4; ++s)
            samples[best].push_back(ca + (s / 4.0) * (cb - ca));
    }
    // Each line refitted to all its centre points (the longest edge alone
    // may be a few hundredths of a degree off over a page).
    for (std::size_t i = 0; i < lines.size(); ++i)
        Refit(lines[i], samples[i]);
    return found;
}

} // namespace tv::strokes
