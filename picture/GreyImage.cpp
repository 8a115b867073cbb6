// The paper's evening-out and the thresholds over an 8-bit grey picture.
#include "picture/GreyImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace tv {
namespace {

// Wider than the thickest line or plot mark a profile picture carries (about
// ten pixels), narrow enough to follow the light across a photo.
std::int32_t CellSize(std::int32_t width, std::int32_t height)
{
    return std::clamp(std::max(width, height) / 48, 16, 256);
}

// The level below which at most a tenth of the cell's pixels lie when counted
// from the bright end: the paper's brightness while ink covers under nine
// tenths of the cell, and little moved by bright noise.
int BrightLevel(const std::uint32_t* histogram, std::uint64_t count)
{
    const std::uint64_t wanted = std::max<std::uint64_t>(1, count / 10);
    std::uint64_t seen = 0;
    for (int level = 255; level > 0; --level) {
        seen += histogram[level];
        if (seen >= wanted)
            return level;
    }
    return 0;
}

// A pixel's scale in 16.16 fixed point, below 2^24 (255 / 1), kept as its
// low and high 16 bits so that the row is scaled in 16-bit lanes: eight
// pixels a vector, where the 32-bit products would take four and, on plain
// SSE2, several instructions each.
struct RowScale {
    std::vector<std::uint16_t> low;
    std::vector<std::uint16_t> high;
};

// Scales from x0 to x1 going linearly from a by step a pixel; the float
// arithmetic is the same whatever the span's length. A float factor is
// below 2^25, so through int32 it keeps its value (and int32 is the
// conversion the vector units have).
void InterpolateScale(std::uint16_t* __restrict low, std::uint16_t* __restrict high, float a, float step,
                      std::int32_t x0, std::int32_t x1)
{
    for (std::int32_t x = x0; x < x1; ++x) {
        const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(a + step * static_cast<float>(x - x0)));
        low[x] = static_cast<std::uint16_t>(v);
        high[x] = static_cast<std::uint16_t>(v >> 16);
    }
}

void FillScale(RowScale& scale, std::uint32_t v, std::int32_t x0, std::int32_t x1)
{
    std::fill(scale.low.begin() + x0, scale.low.begin() + x1, static_cast<std::uint16_t>(v));
    std::fill(scale.high.begin() + x0, scale.high.begin() + x1, static_cast<std::uint16_t>(v >> 16));
}

// Each pixel times its scale, rounded, at most 255: (p * s + 32768) >> 16
// with s = high * 65536 + low is p * high plus the high half of p * low plus
// its rounding bit (the top bit of its low half). With high at most 255 the
// sum is at most 65280, inside 16 bits.
void ScaleRow(std::uint8_t* __restrict row, const std::uint16_t* __restrict low,
              const std::uint16_t* __restrict high, std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint16_t p = row[x];
        const auto below = static_cast<std::uint16_t>(p * low[x]);
        const auto above = static_cast<std::uint16_t>((static_cast<std::uint32_t>(p) * low[x]) >> 16);
        const auto v = static_cast<std::uint16_t>(p * high[x] + above + (below >> 15));
        row[x] = static_cast<std::uint8_t>(v > 255u ? 255u : v);
    }
}

// Adds the pixels from begin to end to a histogram kept as four tables of
// 256 (to be summed) taken in turn: one counter raised pixel after pixel
// waits on its own last store every time. Runs of eight equal pixels
// (paper, mostly) are counted in a register and added once.
template <class Count>
void CountLevels(const std::uint8_t* begin, const std::uint8_t* end, Count* tables)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    Count run = 0;
    std::uint8_t runLevel = 0;
    std::uint64_t runEight = 0; // eight pixels of runLevel
    const std::uint8_t* p = begin;
    for (; end - p >= 8; p += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, p, sizeof eight);
        if (eight == runEight) {
            run += 8;
            continue;
        }
        if (eight == (eight & 0xFFu) * Ones) {
            tables[runLevel] += run;
            runLevel = p[0];
            runEight = eight;
            run = 8;
            continue;
        }
        for (int k = 0; k < 8; k += 4) {
            ++tables[p[k]];
            ++tables[256 + p[k + 1]];
            ++tables[512 + p[k + 2]];
            ++tables[768 + p[k + 3]];
        }
    }
    tables[runLevel] += run;
    for (; p < end; ++p)
        ++tables[*p];
}

using LevelTables = std::array<std::uint64_t, 4 * 256>;

GreyHistogram SumOf(const LevelTables& tables)
{
    GreyHistogram sum{};
    for (std::size_t level = 0; level < 256; ++level)
        sum[level] = tables[level] + tables[256 + level] + tables[512 + level] + tables[768 + level];
    return sum;
}

// The largest (or smallest) value within radius cells of each cell, along
// one direction of the grid: half of a square window, applied twice.
void SlideExtreme(std::vector<int>& values, std::int32_t cellsX, std::int32_t cellsY, bool along, bool largest,
                  std::int32_t radius)
{
    const std::vector<int> in = values;
    const std::int32_t n = along ? cellsX : cellsY;
    const std::int32_t lines = along ? cellsY : cellsX;
    for (std::int32_t line = 0; line < lines; ++line) {
        for (std::int32_t i = 0; i < n; ++i) {
            int v = largest ? 0 : 255;
            for (std::int32_t j = std::max(0, i - radius); j <= std::min(n - 1, i + radius); ++j) {
                const std::size_t at = along ? static_cast<std::size_t>(line) * cellsX + j
                                             : static_cast<std::size_t>(j) * cellsX + line;
                v = largest ? std::max(v, in[at]) : std::min(v, in[at]);
            }
            const std::size_t at = along ? static_cast<std::size_t>(line) * cellsX + i
                                         : static_cast<std::size_t>(i) * cellsX + line;
            values[at] = v;
        }
    }
}

// The paper's brightness of every cell. A cell whose bright level is the
// paper's (paper shows in a tenth of it or more) keeps its own; a cell that
// ink fills wholly (inside a filled rib, a solid print, a bold title) takes
// the paper of the nearest paper cells round it, however far the ink
// reaches. A cell is ink-filled when it is clearly darker than the paper
// round it (the grey closing of the cells, which bridges shapes up to
// 2 * ClosingRadius + 1 cells across) or than the page's bright cells (for
// wider shapes); a vignette that darkens the corners to 70 % passes both.
std::vector<int> PaperOfCells(const std::vector<int>& bright, std::int32_t cellsX, std::int32_t cellsY)
{
    constexpr std::int32_t ClosingRadius = 6;
    std::vector<int> around = bright;
    SlideExtreme(around, cellsX, cellsY, true, true, ClosingRadius);
    SlideExtreme(around, cellsX, cellsY, false, true, ClosingRadius);
    SlideExtreme(around, cellsX, cellsY, true, false, ClosingRadius);
    SlideExtreme(around, cellsX, cellsY, false, false, ClosingRadius);
    std::vector<int> sorted = bright;
    const std::size_t upper = sorted.size() * 9 / 10;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(upper), sorted.end());
    const int pageBright = sorted[upper];

    std::vector<int> paper(bright.size(), -1);
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < bright.size(); ++i) {
        if (bright[i] * 5 >= around[i] * 4 && bright[i] * 2 >= pageBright) {
            paper[i] = bright[i];
            reached.push_back(i);
        }
    }
    if (reached.empty()) {
        std::fill(paper.begin(), paper.end(), std::max(pageBright, 1));
        return paper;
    }
    // Ring by ring inwards from the paper: each ink cell takes the mean of
    // the cells of the rings before it that touch it.
    std::vector<std::size_t> ring;
    while (!reached.empty()) {
        ring.clear();
        for (const std::size_t i : reached) {
            const std::int32_t cx = static_cast<std::int32_t>(i % static_cast<std::size_t>(cellsX));
            const std::int32_t cy = static_cast<std::int32_t>(i / static_cast<std::size_t>(cellsX));
            for (std::int32_t ny = std::max(0, cy - 1); ny <= std::min(cellsY - 1, cy + 1); ++ny)
                for (std::int32_t nx = std::max(0, cx - 1); nx <= std::min(cellsX - 1, cx + 1); ++nx) {
                    const std::size_t at = static_cast<std::size_t>(ny) * cellsX + nx;
                    if (paper[at] == -1) {
                        paper[at] = -2; // in this ring
                        ring.push_back(at);
                    }
                }
        }
        std::vector<int> mean(ring.size());
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const std::int32_t cx = static_cast<std::int32_t>(ring[k] % static_cast<std::size_t>(cellsX));
            const std::int32_t cy = static_cast<std::int32_t>(ring[k] / static_cast<std::size_t>(cellsX));
            int sum = 0, count = 0;
            for (std::int32_t ny = std::max(0, cy - 1); ny <= std::min(cellsY - 1, cy + 1); ++ny)
                for (std::int32_t nx = std::max(0, cx - 1); nx <= std::min(cellsX - 1, cx + 1); ++nx) {
                    const int v = paper[static_cast<std::size_t>(ny) * cellsX + nx];
                    if (v >= 0) {
                        sum += v;
                        ++count;
                    }
                }
            mean[k] = sum / count;
        }
        for (std::size_t k = 0; k < ring.size(); ++k)
            paper[ring[k]] = mean[k];
        reached.swap(ring);
    }
    return paper;
}

} // namespace

GreyHistogram HistogramOf(const GreyImage& image)
{
    LevelTables tables{};
    CountLevels(image.pixels.data(), image.pixels.data() + image.pixels.size(), tables.data());
    return SumOf(tables);
}

GreyImage EvenOutPaper(const GreyImage& image)
{
    GreyImage out = image;
    EvenOutPaperInPlace(out);
    return out;
}

void EvenOutPaperInPlace(GreyImage& image, GreyHistogram* histogram)
{
    if (histogram)
        *histogram = GreyHistogram{};
    const std::int32_t w = image.width;
    const std::int32_t h = image.height;
    if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        image.pixels.clear();
        return;
    }

    const std::int32_t s = CellSize(w, h);
    const std::int32_t cellsX = (w + s - 1) / s;
    const std::int32_t cellsY = (h + s - 1) / s;

    // The paper's brightness per cell.
    std::vector<int> bright(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY));
    std::vector<std::uint32_t> histograms(static_cast<std::size_t>(cellsX) * 4 * 256);
    GreyHistogram whole{}; // the picture's own
    for (std::int32_t cy = 0; cy < cellsY; ++cy) {
        std::fill(histograms.begin(), histograms.end(), 0u);
        const std::int32_t y1 = std::min(h, (cy + 1) * s);
        for (std::int32_t y = cy * s; y < y1; ++y) {
            const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (std::int32_t cx = 0; cx < cellsX; ++cx) {
                CountLevels(row + cx * s, row + std::min(w, (cx + 1) * s),
                            histograms.data() + static_cast<std::size_t>(cx) * 4 * 256);
            }
        }
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            const std::uint64_t count = std::uint64_t(std::min(w, (cx + 1) * s) - cx * s) *
                                        std::uint64_t(y1 - cy * s);
            std::uint32_t* tables = histograms.data() + static_cast<std::size_t>(cx) * 4 * 256;
            for (int level = 0; level < 256; ++level) {
                tables[level] += tables[256 + level] + tables[512 + level] + tables[768 + level];
                whole[static_cast<std::size_t>(level)] += tables[level];
            }
            bright[static_cast<std::size_t>(cy) * cellsX + cx] = BrightLevel(tables, count);
        }
    }

    const std::vector<int> paper = PaperOfCells(bright, cellsX, cellsY);
    // Paper at 255 everywhere (a clean scan) gives every pixel the unit
    // scale: the picture is its own result, and its histogram was counted.
    if (std::all_of(paper.begin(), paper.end(), [](int v) { return v == 255; })) {
        if (histogram)
            *histogram = whole;
        return;
    }
    std::vector<float> factor(bright.size());
    for (std::size_t i = 0; i < factor.size(); ++i)
        factor[i] = 255.0f * 65536.0f / static_cast<float>(std::max(paper[i], 1));

    // Factors between cell centres are interpolated linearly, first down the
    // columns of cells, then along the row.
    const float half = static_cast<float>(s) / 2.0f;
    std::vector<float> rowFactor(static_cast<std::size_t>(cellsX));
    RowScale scale{std::vector<std::uint16_t>(static_cast<std::size_t>(w)),
                   std::vector<std::uint16_t>(static_cast<std::size_t>(w))};
    constexpr std::uint32_t Unit = 65536; // a scale that leaves the pixel as it is
    LevelTables evened{}; // the histogram of the result, counted while each row is in the cache
    for (std::int32_t y = 0; y < h; ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f - half) / static_cast<float>(s), 0.0f,
                                    static_cast<float>(cellsY - 1));
        const std::int32_t cy0 = std::min(static_cast<std::int32_t>(fy), cellsY - 1);
        const std::int32_t cy1 = std::min(cy0 + 1, cellsY - 1);
        const float ty = fy - static_cast<float>(cy0);
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            const float a = factor[static_cast<std::size_t>(cy0) * cellsX + cx];
            const float b = factor[static_cast<std::size_t>(cy1) * cellsX + cx];
            rowFactor[static_cast<std::size_t>(cx)] = a + (b - a) * ty;
        }
        // Left of the first centre and right of the last the edge cell holds;
        // between two equal factors the scale is that factor throughout (the
        // step is exactly 0), on white paper the unit: pixels at the unit are
        // left as they are, so only changedFrom to changedTo is scaled.
        std::int32_t changedFrom = w, changedTo = 0;
        const auto changed = [&](std::int32_t x0, std::int32_t x1) {
            changedFrom = std::min(changedFrom, x0);
            changedTo = std::max(changedTo, x1);
        };
        const auto hold = [&](float f, std::int32_t x0, std::int32_t x1) {
            if (x0 >= x1)
                return;
            const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(f));
            if (v != Unit)
                changed(x0, x1);
            FillScale(scale, v, x0, x1);
        };
        const std::int32_t firstCentre = std::min(w, s / 2);
        hold(rowFactor[0], 0, firstCentre);
        for (std::int32_t cx = 0; cx + 1 < cellsX; ++cx) {
            const std::int32_t x0 = cx * s + s / 2;
            const std::int32_t x1 = std::min(w, x0 + s);
            const float a = rowFactor[static_cast<std::size_t>(cx)];
            const float step = (rowFactor[static_cast<std::size_t>(cx) + 1] - a) / static_cast<float>(s);
            if (step == 0.0f) {
                hold(a, x0, x1);
            } else {
                changed(x0, x1);
                InterpolateScale(scale.low.data(), scale.high.data(), a, step, x0, x1);
            }
        }
        hold(rowFactor[static_cast<std::size_t>(cellsX) - 1], std::max(firstCentre, (cellsX - 1) * s + s / 2), w);

        // Each pixel is read once, then written in its place; the row's
        // bytes and the scales do not overlap, which the compiler is told so
        // that it takes them a vector at a time.
        std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (changedFrom < changedTo)
            ScaleRow(row + changedFrom, scale.low.data() + changedFrom, scale.high.data() + changedFrom,
                     changedTo - changedFrom);
        if (histogram)
            CountLevels(row, row + w, evened.data());
    }
    if (histogram)
        *histogram = SumOf(evened);
}

int OtsuThreshold(const GreyHistogram& histogram)
{
    double total = 0.0;
    double sumAll = 0.0;
    for (int level = 0; level < 256; ++level) {
        total += static_cast<double>(histogram[level]);
        sumAll += static_cast<double>(level) * static_cast<double>(histogram[level]);
    }
    if (total == 0.0)
        return 127;
    double w0 = 0.0;
    double sum0 = 0.0;
    double best = 0.0;
    int first = -1;
    int last = -1;
    for (int k = 0; k < 255; ++k) {
        w0 += static_cast<double>(histogram[k]);
        sum0 += static_cast<double>(k) * static_cast<double>(histogram[k]);
        const double w1 = total - w0;
        if (w0 == 0.0)
            continue;
        if (w1 == 0.0)
            break;
        const double d = sum0 / w0 - (sumAll - sum0) / w1;
        const double variance = w0 * w1 * d * d;
        if (variance > best) {
            best = variance;
            first = last = k;
        } else if (k == last + 1 && histogram[k] == 0 && first >= 0) {
            last = k; // an empty level: the same split, one level higher
        }
    }
    if (first < 0) {
        int only = 0;
        while (histogram[only] == 0)
            ++only;
        return only > 0 ? only - 1 : 0;
    }
    // Empty levels between the classes all split alike: take their middle,
    // so that a clean two-level picture is cut halfway between its levels.
    return (first + last) / 2;
}

int AutomaticThreshold(const GreyHistogram& histogram)
{
    std::uint64_t total = 0;
    for (const std::uint64_t count : histogram)
        total += count;
    const int otsu = OtsuThreshold(histogram);
    if (total == 0)
        return otsu;
    int median = 0;
    for (std::uint64_t seen = histogram[0]; seen * 2 < total; seen += histogram[++median]) {
    }
    // The paper's level: its fullest grey at or above the median (ink is
    // less than half a page). Level 255 counts only for paper that is white
    // through and through: on a photo it holds the brightest tenth of the
    // grain that the evening-out pushed past white.
    int paper = 255;
    if (median < 255) {
        paper = median;
        for (int level = median; level < 255; ++level)
            if (histogram[level] > histogram[paper])
                paper = level;
    }
    // Its spread from the half height of its dark side, where no clipping
    // reaches and ink is too rare to count: a Gaussian falls to half at
    // 1.1774 sigma.
    int half = paper;
    while (half > 0 && histogram[half] * 2 > histogram[paper])
        --half;
    const double sigma = std::max(1.0, (paper - half) / 1.1774);
    const int grainFloor = static_cast<int>(std::floor(paper - 6.0 * sigma));
    if (grainFloor < 0 || grainFloor >= otsu)
        return grainFloor < 0 ? otsu : std::min(otsu, grainFloor);
    // On grain so coarse that six spreads reach into the ink itself (a
    // phone photo's 25 levels) the floor would cut the line in pieces:
    // there the valley between the ink's own peak and the paper's grain
    // holds, on the histogram smoothed over nine levels.
    // The ink's peak is looked for below four spreads (the grain's tail
    // outnumbers a thin line's ink above), the valley up to three.
    const int grainEdge = static_cast<int>(std::floor(paper - 3.0 * sigma));
    const int peakEdge = static_cast<int>(std::floor(paper - 4.0 * sigma));
    if (peakEdge <= 0)
        return std::min(otsu, grainFloor);
    const auto smoothed = [&](int level) {
        std::uint64_t sum = 0;
        for (int k = std::max(0, level - 4); k <= std::min(255, level + 4); ++k)
            sum += histogram[static_cast<std::size_t>(k)];
        return sum;
    };
    int inkPeak = 0;
    for (int level = 1; level <= peakEdge; ++level)
        if (smoothed(level) > smoothed(inkPeak))
            inkPeak = level;
    if (grainFloor >= inkPeak || smoothed(inkPeak) == 0)
        return std::min(otsu, grainFloor);
    int valley = inkPeak;
    for (int level = inkPeak; level <= grainEdge; ++level)
        if (smoothed(level) < smoothed(valley))
            valley = level;
    return std::min(otsu, valley);
}

} // namespace tv
