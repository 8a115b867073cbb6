// Long straight strokes taken out of the picture where they are a
// construction line rather than a straight stretch of the outline: each
// line followed along the picture is cut into runs of ink, a run with a
// free end past what it touches is construction, and its ink is planned
// out place by place, keeping what it crosses and the outline beside it.
#include "picture/trace/StraightStrokes.h"

#include "picture/trace/StraightStrokeParts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>

namespace tv {
namespace {

using strokes::Followed;
using strokes::Ink;
using strokes::Line;
using strokes::LineWalk;
using strokes::Section;
using strokes::State;
using strokes::Vec2;

// A least-squares line through (t, o) samples.
struct SlopeFit {
    double n = 0, st = 0, so = 0, stt = 0, sto = 0;

    void Add(double t, double o)
    {
        n += 1;
        st += t;
        so += o;
        stt += t * t;
        sto += t * o;
    }
    bool Enough() const { return n >= 3 && n * stt - st * st > 0; }
    double Slope() const { return (n * sto - st * so) / (n * stt - st * st); }
    double At() const { return (so - Slope() * st) / n; } // at t = 0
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
        SlopeFit fit;
        for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(most); ++k) {
            const std::ptrdiff_t i = edge - k * step;
            if (i < 0 || i >= static_cast<std::ptrdiff_t>(sections.size()) ||
                sections[static_cast<std::size_t>(i)].state != State::Touched)
                break;
            const double o = upper ? sections[static_cast<std::size_t>(i)].up : sections[static_cast<std::size_t>(i)].down;
            if (o <= 0 || o >= reach)
                continue;
            fit.Add(-static_cast<double>(k), o); // toward the alone part
        }
        if (!fit.Enough())
            return 0.0;
        const double slope = fit.Slope(); // reach gained per pixel toward the alone part
        const double at = fit.At();       // at the zone's end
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

// The zones of a run where ink touches the band, each with the side(s)
// it touches from, and the places kept: the zones and, where two surfaces
// close in, the band up to where they meet.
struct RunZones {
    std::vector<std::pair<std::size_t, std::size_t>> zones; // first and last place
    std::vector<char> bothSides;                            // per zone
    std::vector<double> sideOf; // per zone: the side (+1, -1) ink touches it from, 0 for both
    std::vector<char> crossed;  // per zone: a crossing, of both sides or of a slanting surface
    std::vector<char> slantsToNext; // per zone: it and the next are one surface crossing at a slant
    std::vector<char> slantsAlong;  // per zone touched from both sides: a surface crossing it at a shallow angle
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
        double upReach = 0, downReach = 0;
        for (std::size_t k = z0; k <= z1; ++k) {
            upReach += sections[k].up;
            downReach += sections[k].down;
        }
        run.sideOf.push_back(bothSides.back() ? 0.0 : upReach >= downReach ? 1.0 : -1.0);
    }
    // A surface crossing the line at a slant touches one side, then runs
    // hidden in the band, then touches the other: two zones on opposite
    // sides are one crossing when what lies between is short enough to be
    // kept on the straight path between them, and each shows the surface
    // entering the band, reaching less beyond it toward the other by a
    // sample step (0.5 px) or more (where a straight surface runs along a
    // line, a staircase's steps touch it on either side at an even pixel).
    const auto enters = [&](std::size_t z, bool towardEnd) {
        const auto [z0, z1] = zones[z];
        if (z1 == z0)
            return false;
        const double side = run.sideOf[z];
        std::vector<double> reach;
        for (std::size_t k = z0; k <= z1; ++k)
            reach.push_back(side > 0 ? sections[k].up : sections[k].down);
        if (!towardEnd)
            std::reverse(reach.begin(), reach.end());
        const auto half = static_cast<std::ptrdiff_t>(reach.size() / 2);
        std::vector<double> farHalf(reach.begin(), reach.begin() + half), nearHalf(reach.end() - half, reach.end());
        std::nth_element(farHalf.begin(), farHalf.begin() + half / 2, farHalf.end());
        std::nth_element(nearHalf.begin(), nearHalf.begin() + half / 2, nearHalf.end());
        return farHalf[static_cast<std::size_t>(half / 2)] >= nearHalf[static_cast<std::size_t>(half / 2)] + 0.5;
    };
    run.crossed.assign(bothSides.begin(), bothSides.end());
    run.slantsToNext.assign(zones.size(), 0);
    for (std::size_t z = 0; z + 1 < zones.size(); ++z)
        if (run.sideOf[z] * run.sideOf[z + 1] < 0 &&
            static_cast<double>(zones[z + 1].first - zones[z].second - 1) <= tuning.crossingWidths * w &&
            enters(z, true) && enters(z + 1, false))
            run.crossed[z] = run.crossed[z + 1] = run.slantsToNext[z] = 1;
    // Two surfaces closing in on the line both reach less beyond it toward
    // where they meet, one of them maybe touching it alone first. Ink
    // touching one side only at one end of a zone and the other side only at
    // the other, reaching less beyond the first side and more beyond the
    // second, is a surface crossing the line at a shallow angle (a datum line
    // running through a thin tail): keeping the band whole there leaves a
    // stub of line beside the outline.
    run.slantsAlong.assign(zones.size(), 0);
    const auto oneSide = [&](std::size_t k) {
        const bool up = sections[k].up > 0, down = sections[k].down > 0;
        return up == down ? 0 : up ? 1 : -1;
    };
    for (std::size_t z = 0; z < zones.size(); ++z) {
        // Named, not bound: a lambda below reads them.
        const std::size_t z0 = zones[z].first, z1 = zones[z].second;
        if (!bothSides[z] || static_cast<double>(z1 - z0 + 1) < tuning.closingWidths * w)
            continue;
        // The side touched alone at an end, for two places or more and by a
        // surface's line rather than a staircase's step or a blurred edge,
        // or 0.
        const auto endSide = [&](std::size_t from, std::ptrdiff_t step) {
            const int side = oneSide(from);
            std::size_t length = 0;
            double most = 0;
            for (auto k = static_cast<std::ptrdiff_t>(from); side != 0 && k >= static_cast<std::ptrdiff_t>(z0) &&
                                                          k <= static_cast<std::ptrdiff_t>(z1) &&
                                                          oneSide(static_cast<std::size_t>(k)) == side;
                 k += step, ++length)
                most = std::max(most, side > 0 ? sections[static_cast<std::size_t>(k)].up
                                                : sections[static_cast<std::size_t>(k)].down);
            return length >= 2 && most >= tuning.surfaceShowsPixels ? side : 0;
        };
        const auto trend = [&](bool upper) {
            SlopeFit fit;
            for (std::size_t k = z0; k <= z1; ++k) {
                const double o = upper ? sections[k].up : sections[k].down;
                if (o > 0 && o < walk.Reach())
                    fit.Add(static_cast<double>(k - z0), o);
            }
            return fit.Enough() ? fit.Slope() : 0.0;
        };
        run.slantsAlong[z] = endSide(z0, 1) * endSide(z1, -1) < 0 && trend(true) * trend(false) < 0;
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
        // At least while the surfaces' ink still shows beyond the band, if
        // by less than a pixel (a blunt tail's end, a drawn line's round cap).
        const auto showing = [&](std::size_t from, std::ptrdiff_t step) {
            double places = 0;
            for (auto k = static_cast<std::ptrdiff_t>(from) + step;
                 k >= static_cast<std::ptrdiff_t>(r0) && k <= static_cast<std::ptrdiff_t>(r1) && places < w &&
                 (sections[static_cast<std::size_t>(k)].up > 0 || sections[static_cast<std::size_t>(k)].down > 0);
                 k += step)
                places += 1;
            return places;
        };
        const double ahead = std::max(showing(z1, 1), TipBeyond(sections, static_cast<std::ptrdiff_t>(z1), 1, w,
                                                                 walk.Band(), walk.Reach(), most));
        for (std::size_t k = z1 + 1; k <= r1 && static_cast<double>(k - z1) <= std::ceil(ahead); ++k) {
            keep[k - r0] = 1;
            zoneOf[k - r0] = static_cast<int>(z);
        }
        const double behind = std::max(showing(z0, -1), TipBeyond(sections, static_cast<std::ptrdiff_t>(z0), -1, w,
                                                                   walk.Band(), walk.Reach(), most));
        for (std::size_t k = z0; k > r0 && static_cast<double>(z0 - k + 1) <= std::ceil(behind); --k) {
            keep[k - 1 - r0] = 1;
            zoneOf[k - 1 - r0] = static_cast<int>(z);
        }
    }
    return run;
}

struct Span {
    double from, to; // along the line, pixel steps
};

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

// One run of band ink along a followed line (sections r0..r1, split from
// the next where the band is empty for 3 px), with its touched zones.
struct Run {
    const std::vector<Section>& sections;
    std::size_t r0, r1;
    double origin; // along the line, of sections[0]
    const LineWalk& walk;
    double w; // the line's width
    RunZones zones;

    double T(std::size_t k) const { return origin + static_cast<double>(k); }
    bool Holds(std::ptrdiff_t k) const
    {
        return k >= static_cast<std::ptrdiff_t>(r0) && k <= static_cast<std::ptrdiff_t>(r1);
    }
};

// The runs of a followed line worth judging: each at least as long as the
// shortest edge a line is found from (less is no line of its own: the last
// pixels of a straight surface closing into a tail that another outline's
// nose crosses), overlapping the line's edges, and touching something.
std::vector<Run> RunsOf(const Followed& follow, const LineWalk& walk, const StraightStrokeTuning& tuning)
{
    const std::vector<Section>& sections = follow.sections;
    const double w = follow.line.width;
    std::vector<Run> runs;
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
        const double runFrom = follow.origin + static_cast<double>(r0), runTo = follow.origin + static_cast<double>(r1);
        if (runTo < follow.line.from - 1 || runFrom > follow.line.to + 1 ||
            runTo - runFrom < std::max(tuning.minEdgePixels, tuning.minEdgeWidths * w))
            continue;
        RunZones zones = ZonesOf(sections, r0, r1, w, walk, tuning);
        if (zones.zones.empty())
            continue;
        runs.push_back({sections, r0, r1, follow.origin, walk, w, std::move(zones)});
    }
    return runs;
}

// Whether the run ends free at `end` (its first or last place, going
// `step` outward): alone ink the outline's end did not hide, of the line's
// own width to its end, then paper along the line's path (or the picture's
// edge).
bool FreeEnd(const Run& run, std::size_t end, std::ptrdiff_t step, const StraightStrokeTuning& tuning)
{
    const std::vector<Section>& sections = run.sections;
    const double w = run.w;
    if (sections[end].state != State::Alone)
        return false;
    const RunZones& zones = run.zones;
    double alone = 0;
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(end);
    for (; run.Holds(k) && sections[static_cast<std::size_t>(k)].state != State::Touched &&
           !zones.keep[static_cast<std::size_t>(k) - run.r0];
         k -= step)
        alone += 1;
    // A line runs on past what it crosses or past two surfaces closing in
    // on it; ink touching one side only is most often the outline's own
    // straight stretch with the other surface beside it (a tail hiding its
    // end in the band), or an open end of the outline's line.
    const bool closingIn = run.Holds(k) && zones.zoneOf[static_cast<std::size_t>(k) - run.r0] >= 0 &&
                           zones.crossed[static_cast<std::size_t>(zones.zoneOf[static_cast<std::size_t>(k) - run.r0])];
    const bool crossesElsewhere = std::find(zones.crossed.begin(), zones.crossed.end(), 1) != zones.crossed.end();
    if (!closingIn && !crossesElsewhere)
        return false;
    // Past ink touching one side, only a line that crosses something
    // elsewhere, and runs on longer than the other surface of a straight
    // stretch's tail could hide, is a line.
    const double stub = std::max(6.0, tuning.stubWidths * w);
    const double loneStub = std::max(tuning.loneStubPixels, tuning.loneStubWidths * w);
    if (alone < (closingIn ? stub : loneStub))
        return false;
    // A line keeps its width to its end; a profile's thin tail (a filled
    // cusp, the drawn surfaces run into one stroke) thins out toward it.
    // The ragged last pixels are left out.
    std::vector<double> widths;
    const auto ragged = static_cast<std::ptrdiff_t>(std::ceil(w / 2)) + 1;
    for (std::ptrdiff_t m = static_cast<std::ptrdiff_t>(end) - ragged * step; alone > static_cast<double>(ragged) && m != k;
         m -= step)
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
    const double endT = run.T(end);
    // From past the line's round or ragged end.
    for (double d = std::ceil(w / 2) + 2; d <= tuning.clearPixels; d += 1) {
        const double t = endT + static_cast<double>(step) * d;
        if (!run.walk.InPicture(t))
            return true;
        if (run.walk.AnyInk(t))
            return false;
    }
    return true;
}

// What is taken out of one construction run, and the places where a
// surface may run hidden in it.
struct RunTakeOut {
    std::vector<Erase> erases;
    std::vector<StrokeCleaning::Box> hidden;
};

// The run's ink planned out: lone places become paper over the band, zones
// touched from both sides are kept; beside ink touching one side only the
// line is taken out up to where the outline's own line begins; where the
// outline crosses the band at a shallow angle, hidden in it, its line is
// kept on the straight path between its traces on the two sides.
RunTakeOut PlanTakeOut(const Run& run, const Line& line, const StraightStrokeTuning& tuning)
{
    RunTakeOut out;
    const std::vector<Section>& sections = run.sections;
    const LineWalk& walk = run.walk;
    const std::size_t r0 = run.r0, r1 = run.r1;
    const double w = run.w;
    const auto& zones = run.zones.zones;
    const auto& bothSides = run.zones.bothSides;
    const auto& keep = run.zones.keep;
    const auto& zoneOf = run.zones.zoneOf;
    const auto& sideOf = run.zones.sideOf;
    // The outline's own line is as wide as the middle of what is seen of it
    // beyond the band beside a zone, at least as wide as the line.
    std::vector<double> widthOf;
    std::vector<double> reaches;
    for (std::size_t z = 0; z < zones.size(); ++z) {
        reaches.clear();
        for (std::size_t k = zones[z].first; k <= zones[z].second; ++k)
            reaches.push_back(sideOf[z] > 0 ? sections[k].up : sections[k].down);
        // The middle, not the most: where two surfaces merge at a tail their
        // ink is wider than either line, and where a concave surface leaves
        // the line tangent to it the reach holds its distance from the band
        // as well as its width.
        const auto at = reaches.begin() + static_cast<std::ptrdiff_t>(reaches.size() / 2);
        std::nth_element(reaches.begin(), at, reaches.end());
        widthOf.push_back(std::max(w, *at + 0.25));
    }
    // Where the outline's own line is centred across the band, from how far
    // its ink reaches beyond the band on its side.
    const auto centreAt = [&](std::size_t k, double side, double width) {
        // The last inked sample lies up to half a step inside the edge.
        const double reach = (side > 0 ? sections[k].up : sections[k].down) + 0.25;
        return side * (walk.Band() + reach - width / 2);
    };
    // The line's ink taken out up to where the outline's own line begins on
    // that side.
    const auto erasePartly = [&](std::size_t k, double side, double width) {
        const double c = centreAt(k, side, width);
        const double t = run.T(k);
        if (side > 0)
            out.erases.push_back({&line, {t, t}, -walk.Band(), std::min(walk.Band(), c - width / 2)});
        else
            out.erases.push_back({&line, {t, t}, std::max(-walk.Band(), c + width / 2), walk.Band()});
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
        const double sideBefore = before >= 0 ? sideOf[static_cast<std::size_t>(before)] : 0.0;
        const double sideAfter = after >= 0 ? sideOf[static_cast<std::size_t>(after)] : 0.0;
        const double length = static_cast<double>(e - k + 1);
        // Ink touching opposite sides is one surface crossing only where
        // both show it entering the band; else it is two surfaces closing
        // in on a tail hidden in the line (the lower surface sliding in,
        // the upper one coming down onto it).
        const bool crossing =
            before >= 0 && after >= 0 && sideBefore != 0 && sideAfter != 0 &&
            (sideBefore == sideAfter ? length <= tuning.dipWidths * w
                                     : run.zones.slantsToNext[static_cast<std::size_t>(before)] != 0);
        if (!crossing) {
            // Alone between two places the outline touches, one of them from
            // one side: a surface tangent to the line may run hidden in it (a
            // concave tail on its chord line). A surface slides into the band
            // at a shallow angle, touching it for some widths; a mark across
            // the line (a plot's tick) touches it for about its own width.
            const auto slidesIn = [&](int z, double side) {
                return side != 0 && static_cast<double>(zones[static_cast<std::size_t>(z)].second -
                                                        zones[static_cast<std::size_t>(z)].first + 1) >=
                                        tuning.closingWidths * w;
            };
            // Nor does one hide between two places where surfaces cross the
            // line at a slant.
            const auto slantCrossing = [&](int z) {
                return run.zones.crossed[static_cast<std::size_t>(z)] && !bothSides[static_cast<std::size_t>(z)];
            };
            // Two places the outline touches a few widths apart, one of them
            // from one side, each for longer than a mark across the line
            // would (a plot's tick), are two surfaces close together crossing
            // the line (a thin cusp): what joins them in the band is a guess.
            const auto longer = [&](int z) {
                return static_cast<double>(zones[static_cast<std::size_t>(z)].second -
                                           zones[static_cast<std::size_t>(z)].first + 1) > tuning.markWidths * w;
            };
            const bool closeBy = before >= 0 && after >= 0 && (sideBefore != 0 || sideAfter != 0) && longer(before) &&
                                 longer(after) && length <= tuning.tipWidths * w;
            if (before >= 0 && after >= 0 &&
                (slidesIn(before, sideBefore) || slidesIn(after, sideAfter) || closeBy) &&
                !(slantCrossing(before) && slantCrossing(after))) {
                StrokeCleaning::Box box{1e300, 1e300, -1e300, -1e300};
                for (const double t : {run.T(k) - 1, run.T(e) + 1})
                    for (const double side : {-walk.Band(), walk.Band()}) {
                        const Vec2 p = line.origin + t * line.along + side * line.across;
                        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                               std::max(box.maxY, p.y)};
                    }
                out.hidden.push_back(box);
            }
            // Next to ink touching one side, the outline's line goes on
            // showing a little beyond the band.
            const auto reachOn = [&](std::size_t m, double side) { return side > 0 ? sections[m].up : sections[m].down; };
            std::size_t from = k, to = e + 1;
            for (; from < to && sideBefore != 0 && reachOn(from, sideBefore) > 0; ++from)
                erasePartly(from, sideBefore, widthOf[static_cast<std::size_t>(before)]);
            for (; to > from && sideAfter != 0 && reachOn(to - 1, sideAfter) > 0; --to)
                erasePartly(to - 1, sideAfter, widthOf[static_cast<std::size_t>(after)]);
            if (from < to)
                out.erases.push_back({&line, {run.T(from), run.T(to - 1)}, -walk.Band(), walk.Band()});
        } else {
            const double w0 = widthOf[static_cast<std::size_t>(before)], w1 = widthOf[static_cast<std::size_t>(after)];
            const double c0 = centreAt(k - 1, sideBefore, w0);
            const double c1 = centreAt(e + 1, sideAfter, w1);
            for (std::size_t m = k; m <= e; ++m) {
                const double share = static_cast<double>(m - k + 1) / (length + 1);
                const double c = c0 + share * (c1 - c0), half = (w0 + share * (w1 - w0)) / 2;
                const double t = run.T(m);
                out.erases.push_back({&line, {t, t}, -walk.Band(), c - half});
                out.erases.push_back({&line, {t, t}, c + half, walk.Band()});
            }
        }
        k = e + 1;
    }
    // Ink touching one side only is the outline running beside the line (a
    // surface tangent to it, closing in on it at a tail): there the line's
    // ink is taken out up to where the surface's own line begins.
    for (std::size_t z = 0; z < zones.size(); ++z)
        if (sideOf[z] != 0)
            for (std::size_t k = zones[z].first; k <= zones[z].second; ++k)
                erasePartly(k, sideOf[z], widthOf[z]);
    // Where the outline crosses the line at a slant, from its trace on one
    // edge of the band to its trace on the other, the band beside that path
    // is the line's alone (a nose crossed off its tip): the path between
    // the traces, a place wider each way, is kept and the rest taken out.
    // Two surfaces closing in touch the band for longer and are kept whole,
    // unless a surface runs across it at a shallow angle there.
    for (std::size_t z = 0; z < zones.size(); ++z) {
        const auto [z0, z1] = zones[z];
        if (sideOf[z] != 0 ||
            (static_cast<double>(z1 - z0 + 1) >= tuning.closingWidths * w && !run.zones.slantsAlong[z]))
            continue;
        std::ptrdiff_t u0 = -1, u1 = -1, d0 = -1, d1 = -1;
        for (std::size_t k = z0; k <= z1; ++k) {
            const auto at = static_cast<std::ptrdiff_t>(k);
            if (sections[k].up >= 1.0) {
                u0 = u0 < 0 ? at : u0;
                u1 = at;
            }
            if (sections[k].down >= 1.0) {
                d0 = d0 < 0 ? at : d0;
                d1 = at;
            }
        }
        if (u0 < 0 || d0 < 0)
            continue;
        const double band = walk.Band();
        // Across the band from its down edge (s = -band) to its up edge, the
        // path's sides run from d0 to u0 and from d1 to u1, a place of margin
        // outside each: at place k the path holds the s between them.
        for (std::size_t k = z0; k <= z1; ++k) {
            const double at = static_cast<double>(k);
            double low = -band, high = band;
            const double a0 = static_cast<double>(d0) - 1, a1 = static_cast<double>(u0) - 1;
            const double b0 = static_cast<double>(d1) + 1, b1 = static_cast<double>(u1) + 1;
            for (const auto& [from, to, after] : {std::tuple{a0, a1, true}, std::tuple{b0, b1, false}}) {
                if (std::abs(to - from) < 1e-9) {
                    if (after ? at < from : at > from)
                        low = band, high = -band;
                    continue;
                }
                const double cut = -band + 2 * band * (at - from) / (to - from); // where the side passes k
                // The path lies past the first side and short of the second.
                const bool upward = after ? to > from : to < from;
                if (upward)
                    high = std::min(high, cut);
                else
                    low = std::max(low, cut);
            }
            const double t = run.T(k);
            if (low >= high) {
                out.erases.push_back({&line, {t, t}, -band, band});
                continue;
            }
            if (low > -band)
                out.erases.push_back({&line, {t, t}, -band, low});
            if (high < band)
                out.erases.push_back({&line, {t, t}, high, band});
        }
    }
    return out;
}

} // namespace

StrokeCleaning TakeOutStraightStrokes(const TracePicture& picture, const std::vector<InkLoop>& loops,
                                      const std::function<bool()>& goOn, const StraightStrokeTuning& tuning)
{
    StrokeCleaning result;
    const auto keepOn = [&] { return !goOn || goOn(); };
    const Ink ink(picture);
    const strokes::StraightEdges edges = strokes::FindStraightEdges(loops, tuning, keepOn);
    if (edges.cancelled || edges.gaveUp) {
        result.cancelled = edges.cancelled;
        result.gaveUp = edges.gaveUp;
        return result;
    }
    const strokes::FoundLines found = strokes::GatherLines(ink, edges.edges, tuning, keepOn);
    if (found.cancelled) {
        result.cancelled = true;
        return result;
    }
    std::vector<Erase> erases;
    std::vector<Line> followed;
    followed.reserve(found.lines.size()); // erases point into it
    std::size_t walked = 0;
    for (const Line& line : found.lines) {
        Followed follow = strokes::FollowLine(ink, line, tuning, walked, keepOn);
        if (follow.outcome == Followed::Cancelled) {
            result.cancelled = true;
            return result;
        }
        if (follow.outcome == Followed::TooMuch) {
            result.linesTakenOut = 0;
            result.gaveUp = true;
            return result;
        }
        followed.push_back(follow.line);
        const LineWalk walk(ink, followed.back(), tuning);
        // A line with one run that is construction is taken out along all
        // of them: a grid line's pieces inside the outline have no free end.
        const std::vector<Run> runs = RunsOf(follow, walk, tuning);
        if (std::none_of(runs.begin(), runs.end(), [&](const Run& run) {
                return FreeEnd(run, run.r0, -1, tuning) || FreeEnd(run, run.r1, 1, tuning);
            }))
            continue;
        for (const Run& run : runs) {
            ++result.linesTakenOut;
            RunTakeOut out = PlanTakeOut(run, followed.back(), tuning);
            erases.insert(erases.end(), out.erases.begin(), out.erases.end());
            result.hiddenSurfaces.insert(result.hiddenSurfaces.end(), out.hidden.begin(), out.hidden.end());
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

bool BridgedOverTakenOut(const TracePicture& original, const StrokeCleaning& cleaning,
                         const std::vector<ContourPoint>& outline, double reach, double longest)
{
    if (!cleaning.picture || outline.empty())
        return false;
    const Ink before(original), after(*cleaning.picture);
    // Within `reach` px of the point: any ink left, any ink taken out.
    const auto around = [&](Vec2 p, bool taken, double reach) {
        for (double dy = -reach; dy <= reach; dy += 1)
            for (double dx = -reach; dx <= reach; dx += 1) {
                const Vec2 q{p.x + dx, p.y + dy};
                if (taken ? before.At(q) && !after.At(q) : after.At(q))
                    return true;
            }
        return false;
    };
    double run = 0;
    // Twice round, so that a stretch across the loop's start counts whole.
    for (std::size_t i = 0; i < 2 * outline.size(); ++i) {
        const ContourPoint& a = outline[i % outline.size()];
        const ContourPoint& b = outline[(i + 1) % outline.size()];
        const Vec2 p{a.x, a.y};
        const bool over = !around(p, false, 1) && around(p, true, reach);
        run = over ? run + std::hypot(b.x - a.x, b.y - a.y) : 0;
        if (run > longest)
            return true;
    }
    return false;
}

} // namespace tv
