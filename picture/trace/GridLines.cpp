// A printed grid cut as ink, found by its projections and made paper.
#include "picture/trace/GridLines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tv {
namespace {

bool Ink(const TracePicture& p, std::int32_t x, std::int32_t y)
{
    if (p.bits.width > 0)
        return p.bits.Ink(x, y);
    return p.grey.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.grey.width) +
                         static_cast<std::size_t>(x)] <= p.threshold;
}

// How many runs of ink row y holds.
int RunsInRow(const TracePicture& p, std::int32_t y)
{
    int runs = 0;
    if (p.bits.width > 0) {
        // The leftmost pixel is a word's top bit: a pixel's left neighbour
        // is the next higher bit, or the previous word's lowest.
        const std::uint64_t* words = p.bits.words.data() + static_cast<std::size_t>(y) * p.bits.wordsPerRow;
        std::uint64_t before = 0;
        for (std::size_t k = 0; k < p.bits.wordsPerRow; ++k) {
            const std::uint64_t w = words[k];
            runs += std::popcount(w & ~((w >> 1) | (before << 63)));
            before = w & 1u;
        }
        return runs;
    }
    const std::uint8_t* row = p.grey.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.grey.width);
    bool was = false;
    for (std::int32_t x = 0; x < p.grey.width; ++x) {
        const bool ink = row[x] <= p.threshold;
        runs += ink && !was;
        was = ink;
    }
    return runs;
}

// Whether the rows spread over the picture are crossed by many lines (the
// median row).
bool CrossedByMany(const TracePicture& p, const GridTuning& tuning)
{
    const std::int32_t h = p.Height();
    std::vector<int> runs;
    for (int k = 0; k < tuning.probeRows; ++k)
        runs.push_back(RunsInRow(p, static_cast<std::int32_t>((2 * static_cast<std::int64_t>(k) + 1) * h / (2 * tuning.probeRows))));
    std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
    const int median = runs[runs.size() / 2];
    return median >= tuning.minCrossings && median <= p.Width() / tuning.minPitch;
}

// Ink pixels of the sampled rows (or columns): the coordinate across the
// family's lines and the one along them.
struct Samples {
    std::vector<std::int32_t> across;
    std::vector<std::int32_t> along;
    std::vector<std::int32_t> alongAt; // the sampled rows (columns)
    std::int32_t acrossSize = 0;
    std::int32_t alongSize = 0;
};

struct Line {
    double centre = 0.0; // across, at along = 0
    double half = 0.0;
};

// A family of lines: across - along * slope = centre on each.
struct Family {
    double slope = 0.0;
    std::vector<Line> lines;
};

double Sharpness(const Samples& s, double slope, std::size_t every, std::vector<std::uint32_t>& bins)
{
    const auto offset = static_cast<std::int64_t>(std::ceil(std::abs(slope) * s.alongSize)) + 1;
    bins.assign(static_cast<std::size_t>(s.acrossSize + 2 * offset + 1), 0u);
    for (std::size_t i = 0; i < s.across.size(); i += every)
        ++bins[static_cast<std::size_t>(std::lround(s.across[i] - s.along[i] * slope) + offset)];
    double sum = 0.0;
    for (const std::uint32_t b : bins)
        sum += static_cast<double>(b) * b;
    return sum;
}

// The family's slope (its sharpest projection) and its lines, or no lines
// when they are not a grid's.
Family FindFamily(const Samples& s, const GridTuning& tuning)
{
    Family family;
    if (s.across.empty() || s.alongAt.empty())
        return family;
    std::vector<std::uint32_t> bins;
    const double most = tuning.mostTurnDegrees;
    double bestDegrees = 0.0, best = -1.0;
    const std::size_t coarse = std::max<std::size_t>(1, s.across.size() / 200'000);
    for (double d = -most; d <= most + 1e-9; d += 0.25) {
        const double v = Sharpness(s, std::tan(d * std::numbers::pi / 180.0), coarse, bins);
        if (v > best) {
            best = v;
            bestDegrees = d;
        }
    }
    for (const double step : {0.05, 0.01}) {
        const double around = bestDegrees;
        for (double d = around - 5 * step; d <= around + 5 * step + 1e-9; d += step) {
            const double v = Sharpness(s, std::tan(d * std::numbers::pi / 180.0), 1, bins);
            if (v > best) {
                best = v;
                bestDegrees = d;
            }
        }
    }
    family.slope = std::tan(bestDegrees * std::numbers::pi / 180.0);
    Sharpness(s, family.slope, 1, bins);
    // The sampled rows each bin's place crosses inside the picture.
    const auto offset = static_cast<std::int64_t>(std::ceil(std::abs(family.slope) * s.alongSize)) + 1;
    std::vector<std::int64_t> crossing(bins.size() + 1, 0);
    for (const std::int32_t b : s.alongAt) {
        const std::int64_t first = std::lround(-b * family.slope) + offset;
        const std::int64_t last = std::lround((s.acrossSize - 1) - b * family.slope) + offset;
        ++crossing[static_cast<std::size_t>(std::max<std::int64_t>(0, first))];
        --crossing[static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(bins.size()), last + 1))];
    }
    std::vector<double> cover(bins.size(), 0.0);
    std::int64_t rows = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        rows += crossing[i];
        cover[i] = rows > 0 ? static_cast<double>(bins[i]) / static_cast<double>(rows) : 0.0;
    }
    // The other family's lines lay ink across every place: what a quarter
    // of the places hold at least is that floor, not a line.
    std::vector<double> held;
    for (std::size_t i = 0; i < cover.size(); ++i)
        if (bins[i] > 0 || cover[i] > 0.0)
            held.push_back(cover[i]);
    if (!held.empty()) {
        std::nth_element(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(held.size() / 4), held.end());
        const double floor = held[held.size() / 4];
        for (double& v : cover)
            v = std::max(0.0, v - floor);
    }
    // Lines: runs of bins over the edge's cover holding the line's (a thin
    // line's ink falls in two bins, by its pixels' phase).
    for (std::size_t i = 0; i < cover.size();) {
        if (cover[i] < tuning.edgeCover) {
            ++i;
            continue;
        }
        std::size_t end = i;
        double mass = 0.0, moment = 0.0;
        for (; end < cover.size() && cover[end] >= tuning.edgeCover; ++end) {
            mass += cover[end];
            moment += cover[end] * (static_cast<double>(end) - static_cast<double>(offset));
        }
        const auto width = static_cast<double>(end - i);
        if (mass >= tuning.minCover && width <= tuning.maxLineWidth)
            family.lines.push_back({moment / mass, width / 2.0 + tuning.bandMargin});
        i = end;
    }
    // Evenly spaced, as a grid's are.
    if (static_cast<int>(family.lines.size()) < tuning.minLines) {
        family.lines.clear();
        return family;
    }
    std::vector<double> gaps;
    for (std::size_t k = 1; k < family.lines.size(); ++k)
        gaps.push_back(family.lines[k].centre - family.lines[k - 1].centre);
    std::vector<double> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double pitch = sorted[sorted.size() / 2];
    if (pitch < tuning.minPitch) {
        family.lines.clear();
        return family;
    }
    const auto regular = std::count_if(gaps.begin(), gaps.end(), [&](double g) {
        return std::abs(g - pitch) <= tuning.pitchSpread * pitch + 1.0;
    });
    if (static_cast<double>(regular) < tuning.regularShare * static_cast<double>(gaps.size()))
        family.lines.clear();
    return family;
}

// The band's pixels across the line at along = b: [first, last], clamped.
struct Span {
    std::int32_t first;
    std::int32_t last;
};

Span BandAt(const Line& line, double slope, std::int32_t b, std::int32_t size)
{
    const double c = line.centre + b * slope;
    return {std::max<std::int32_t>(0, static_cast<std::int32_t>(std::ceil(c - line.half))),
            std::min<std::int32_t>(size - 1, static_cast<std::int32_t>(std::floor(c + line.half)))};
}

constexpr std::uint8_t InUpright = 1; // a band of the lines crossing rows
constexpr std::uint8_t InLevel = 4;   // of those crossing columns
constexpr std::uint8_t InBand = InUpright | InLevel;
constexpr std::uint8_t Kept = 2;

} // namespace

GridCleaning TakeOutGrid(const TracePicture& picture, const std::function<bool()>& goOn, const GridTuning& tuning)
{
    GridCleaning cleaning;
    const std::int32_t w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0 || (picture.bits.width <= 0 && picture.grey.pixels.empty()) ||
        !CrossedByMany(picture, tuning))
        return cleaning;

    // The ink of every sampleStep-th row, for the lines crossing rows, and
    // of every sampleStep-th column, for those crossing columns.
    Samples down, side;
    down.acrossSize = side.alongSize = w;
    down.alongSize = side.acrossSize = h;
    const int step = std::max(1, tuning.sampleStep);
    for (std::int32_t y = 0; y < h; y += step)
        down.alongAt.push_back(y);
    for (std::int32_t x = 0; x < w; x += step)
        side.alongAt.push_back(x);
    for (std::int32_t y = 0; y < h; ++y) {
        if (y % 4096 == 0 && !goOn()) {
            cleaning.cancelled = true;
            return cleaning;
        }
        const bool sampledRow = y % step == 0;
        for (std::int32_t x = 0; x < w; ++x) {
            if ((!sampledRow && x % step != 0) || !Ink(picture, x, y))
                continue;
            if (sampledRow) {
                down.across.push_back(x);
                down.along.push_back(y);
            }
            if (x % step == 0) {
                side.across.push_back(y);
                side.along.push_back(x);
            }
        }
        if (sampledRow && static_cast<double>(down.across.size()) >
                              tuning.mostInkShare * static_cast<double>(y / step + 1) * static_cast<double>(w) +
                                  static_cast<double>(w))
            return cleaning; // far more ink than a grid's: bounded before it grows
    }
    const Family upright = FindFamily(down, tuning);
    if (upright.lines.empty())
        return cleaning;
    if (!goOn()) {
        cleaning.cancelled = true;
        return cleaning;
    }
    const Family level = FindFamily(side, tuning);
    if (level.lines.empty())
        return cleaning;
    if (!goOn()) {
        cleaning.cancelled = true;
        return cleaning;
    }

    // Every band's pixels, then those kept: where ink in no band lies just
    // beside a band, across from the line.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const auto at = [&](std::int32_t x, std::int32_t y) -> std::uint8_t& {
        return mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (const Line& line : upright.lines) {
            const Span s = BandAt(line, upright.slope, y, w);
            for (std::int32_t x = s.first; x <= s.last; ++x)
                at(x, y) |= InUpright;
        }
    for (std::int32_t x = 0; x < w; ++x)
        for (const Line& line : level.lines) {
            const Span s = BandAt(line, level.slope, x, h);
            for (std::int32_t y = s.first; y <= s.last; ++y)
                at(x, y) |= InLevel;
        }
    const int beside = std::max(1, tuning.besidePixels);
    const auto otherInk = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && (at(x, y) & InBand) == 0 && Ink(picture, x, y);
    };
    // A line's own ink across its band, place by place, where the other
    // family's bands do not cross it: where more lies there, the profile's
    // line runs inside the band.
    // -1 where the other family's band covers it all (a crossing of the
    // grid: nothing to tell there).
    const auto inkAcross = [&](const Line& line, double slope, std::int32_t b, bool rows) {
        const Span s = BandAt(line, slope, b, rows ? w : h);
        int n = 0;
        bool seen = false;
        for (std::int32_t a = s.first; a <= s.last; ++a) {
            const std::int32_t x = rows ? a : b, y = rows ? b : a;
            if ((at(x, y) & (rows ? InLevel : InUpright)) != 0)
                continue;
            seen = true;
            n += Ink(picture, x, y);
        }
        return seen ? n : -1;
    };
    const auto ownWidths = [&](const Family& family, std::int32_t length, bool rows) {
        std::vector<int> own;
        for (const Line& line : family.lines) {
            std::vector<int> counts;
            for (std::int32_t b = 0; b < length; b += 3)
                if (const int n = inkAcross(line, family.slope, b, rows); n > 0)
                    counts.push_back(n);
            // Its widest usual: a thin line's ink is one pixel or two across
            // by its phase, grain adds one here and there.
            const std::size_t at = counts.size() * 9 / 10;
            std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(at), counts.end());
            own.push_back(counts.empty() ? 0 : counts[at]);
        }
        return own;
    };
    // Kept: places with ink in no band just beside the band, or with more
    // ink across it than the line's own width by extraInkPixels, and the
    // places next to them along the line with any more ink than its own
    // (where the profile's line runs inside the band, up to where the
    // grid's other lines cross it: nothing can be told there).
    const auto keepAlong = [&](const Family& family, bool rows) {
        const std::vector<int> own = ownWidths(family, rows ? h : w, rows);
        const std::int32_t length = rows ? h : w, size = rows ? w : h;
        std::vector<std::uint8_t> state(static_cast<std::size_t>(length));
        for (std::size_t l = 0; l < family.lines.size(); ++l) {
            const Line& line = family.lines[l];
            for (std::int32_t b = 0; b < length; ++b) {
                const Span s = BandAt(line, family.slope, b, size);
                const int n = inkAcross(line, family.slope, b, rows);
                bool strong = n > own[l] + tuning.extraInkPixels;
                for (std::int32_t r = b - 1; r <= b + 1 && !strong; ++r)
                    for (int k = 1; k <= beside && !strong; ++k)
                        strong = rows ? otherInk(s.first - k, r) || otherInk(s.last + k, r)
                                      : otherInk(r, s.first - k) || otherInk(r, s.last + k);
                state[static_cast<std::size_t>(b)] = strong ? 2 : n > own[l] ? 1 : 0;
            }
            for (std::int32_t b = 1; b < length; ++b)
                if (state[static_cast<std::size_t>(b)] == 1 && state[static_cast<std::size_t>(b - 1)] == 2)
                    state[static_cast<std::size_t>(b)] = 2;
            for (std::int32_t b = length - 2; b >= 0; --b)
                if (state[static_cast<std::size_t>(b)] == 1 && state[static_cast<std::size_t>(b + 1)] == 2)
                    state[static_cast<std::size_t>(b)] = 2;
            for (std::int32_t b = 0; b < length; ++b) {
                if (state[static_cast<std::size_t>(b)] != 2)
                    continue;
                const Span s = BandAt(line, family.slope, b, size);
                for (std::int32_t a = s.first; a <= s.last; ++a)
                    (rows ? at(a, b) : at(b, a)) |= Kept;
            }
        }
    };
    keepAlong(upright, true);
    if (!goOn()) {
        cleaning.cancelled = true;
        return cleaning;
    }
    keepAlong(level, false);
    if (!goOn()) {
        cleaning.cancelled = true;
        return cleaning;
    }

    TracePicture cleaned = picture;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            if ((at(x, y) & InBand) == 0 || (at(x, y) & Kept) != 0)
                continue;
            if (cleaned.bits.width > 0)
                cleaned.bits.words[static_cast<std::size_t>(y) * cleaned.bits.wordsPerRow + static_cast<std::size_t>(x >> 6)] &=
                    ~(std::uint64_t{1} << (63 - (x & 63)));
            else
                cleaned.grey.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = 255;
        }
    cleaning.linesTakenOut = static_cast<int>(upright.lines.size() + level.lines.size());
    cleaning.picture = std::move(cleaned);
    return cleaning;
}

} // namespace tv
