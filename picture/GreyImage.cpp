// The paper's evening-out and Otsu's threshold over an 8-bit grey picture.
#include "picture/GreyImage.h"

#include <algorithm>
#include <cstddef>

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

} // namespace

GreyHistogram HistogramOf(const GreyImage& image)
{
    // Four tables so that runs of equal pixels do not wait on one counter.
    std::array<GreyHistogram, 4> parts{};
    const std::uint8_t* p = image.pixels.data();
    const std::size_t n = image.pixels.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        ++parts[0][p[i]];
        ++parts[1][p[i + 1]];
        ++parts[2][p[i + 2]];
        ++parts[3][p[i + 3]];
    }
    for (; i < n; ++i)
        ++parts[0][p[i]];
    GreyHistogram sum{};
    for (int level = 0; level < 256; ++level)
        sum[level] = parts[0][level] + parts[1][level] + parts[2][level] + parts[3][level];
    return sum;
}

GreyImage EvenOutPaper(const GreyImage& image)
{
    const std::int32_t w = image.width;
    const std::int32_t h = image.height;
    GreyImage out;
    out.width = w;
    out.height = h;
    if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return out;
    out.pixels.resize(image.pixels.size());

    const std::int32_t s = CellSize(w, h);
    const std::int32_t cellsX = (w + s - 1) / s;
    const std::int32_t cellsY = (h + s - 1) / s;

    // The paper's brightness per cell.
    std::vector<int> bright(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY));
    std::vector<std::uint32_t> histograms(static_cast<std::size_t>(cellsX) * 256);
    for (std::int32_t cy = 0; cy < cellsY; ++cy) {
        std::fill(histograms.begin(), histograms.end(), 0u);
        const std::int32_t y1 = std::min(h, (cy + 1) * s);
        for (std::int32_t y = cy * s; y < y1; ++y) {
            const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (std::int32_t cx = 0; cx < cellsX; ++cx) {
                std::uint32_t* hist = histograms.data() + static_cast<std::size_t>(cx) * 256;
                const std::int32_t x1 = std::min(w, (cx + 1) * s);
                for (std::int32_t x = cx * s; x < x1; ++x)
                    ++hist[row[x]];
            }
        }
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            const std::uint64_t count = std::uint64_t(std::min(w, (cx + 1) * s) - cx * s) *
                                        std::uint64_t(y1 - cy * s);
            bright[static_cast<std::size_t>(cy) * cellsX + cx] =
                BrightLevel(histograms.data() + static_cast<std::size_t>(cx) * 256, count);
        }
    }

    // A cell that ink fills (a bold title, a big dot) borrows its neighbours'
    // paper; then each cell's factor 255 / paper in 16.16 fixed point.
    std::vector<float> factor(bright.size());
    for (std::int32_t cy = 0; cy < cellsY; ++cy) {
        for (std::int32_t cx = 0; cx < cellsX; ++cx) {
            int paper = 0;
            for (std::int32_t ny = std::max(0, cy - 1); ny <= std::min(cellsY - 1, cy + 1); ++ny)
                for (std::int32_t nx = std::max(0, cx - 1); nx <= std::min(cellsX - 1, cx + 1); ++nx)
                    paper = std::max(paper, bright[static_cast<std::size_t>(ny) * cellsX + nx]);
            factor[static_cast<std::size_t>(cy) * cellsX + cx] = 255.0f * 65536.0f / static_cast<float>(std::max(paper, 1));
        }
    }

    // Factors between cell centres are interpolated linearly, first down the
    // columns of cells, then along the row.
    const float half = static_cast<float>(s) / 2.0f;
    std::vector<float> rowFactor(static_cast<std::size_t>(cellsX));
    std::vector<std::uint32_t> scale(static_cast<std::size_t>(w));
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
        // Left of the first centre and right of the last the edge cell holds.
        const std::int32_t firstCentre = std::min(w, s / 2);
        for (std::int32_t x = 0; x < firstCentre; ++x)
            scale[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(rowFactor[0]);
        for (std::int32_t cx = 0; cx + 1 < cellsX; ++cx) {
            const std::int32_t x0 = cx * s + s / 2;
            const std::int32_t x1 = std::min(w, x0 + s);
            const float a = rowFactor[static_cast<std::size_t>(cx)];
            const float step = (rowFactor[static_cast<std::size_t>(cx) + 1] - a) / static_cast<float>(s);
            for (std::int32_t x = x0; x < x1; ++x)
                scale[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(a + step * static_cast<float>(x - x0));
        }
        for (std::int32_t x = std::max(firstCentre, (cellsX - 1) * s + s / 2); x < w; ++x)
            scale[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(rowFactor[static_cast<std::size_t>(cellsX) - 1]);

        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        std::uint8_t* o = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t v = (in[x] * scale[static_cast<std::size_t>(x)] + 32768u) >> 16;
            o[x] = static_cast<std::uint8_t>(v > 255u ? 255u : v);
        }
    }
    return out;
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

} // namespace tv
