// Marching squares over the pixel centres, one loop at a time from the first
// crossing met in scan order.
#include "picture/trace/InkContours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace tv {
namespace {

// The sides of a cell (the square between four pixel centres).
enum Side : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Per corner configuration (bit 1 top-left, 2 top-right, 4 bottom-right, 8
// bottom-left set for ink), the side a contour entering by a side leaves by.
// Where two diagonal corners are ink (5 and 10) the ink is joined, as 8-
// connected islands are, and the paper corners are cut off one by one.
constexpr std::array<std::array<int, 4>, 16> ExitSides = [] {
    std::array<std::array<int, 4>, 16> table{};
    for (auto& row : table)
        row = {-1, -1, -1, -1};
    const auto join = [&](int config, int a, int b) {
        table[config][a] = b;
        table[config][b] = a;
    };
    join(1, Top, Left);
    join(2, Top, Right);
    join(3, Left, Right);
    join(4, Right, Bottom);
    join(5, Top, Right);
    join(5, Bottom, Left);
    join(6, Top, Bottom);
    join(7, Bottom, Left);
    join(8, Bottom, Left);
    join(9, Top, Bottom);
    join(10, Top, Left);
    join(10, Right, Bottom);
    join(11, Right, Bottom);
    join(12, Left, Right);
    join(13, Top, Right);
    join(14, Top, Left);
    return table;
}();

class Grid {
public:
    Grid(const GreyImage& grey, int threshold)
        : m_grey(grey), m_level(static_cast<float>(threshold) + 0.5f), m_threshold(threshold)
    {
    }

    bool Ink(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < m_grey.width && y < m_grey.height && Raw(x, y) <= m_threshold;
    }

    // Outside the picture counts as paper lighter than any level.
    float Value(std::int32_t x, std::int32_t y) const
    {
        if (x < 0 || y < 0 || x >= m_grey.width || y >= m_grey.height)
            return 256.0f;
        return static_cast<float>(Raw(x, y));
    }

    // Where the level is crossed between centre (x0, y0) and its neighbour
    // (x1, y1), one ink and one paper.
    ContourPoint Crossing(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const
    {
        const float a = Value(x0, y0);
        const float b = Value(x1, y1);
        const float t = (m_level - a) / (b - a);
        return {static_cast<float>(x0) + 0.5f + t * static_cast<float>(x1 - x0),
                static_cast<float>(y0) + 0.5f + t * static_cast<float>(y1 - y0)};
    }

    int Config(std::int32_t i, std::int32_t j) const
    {
        return (Ink(i, j) ? 1 : 0) | (Ink(i + 1, j) ? 2 : 0) | (Ink(i + 1, j + 1) ? 4 : 0) | (Ink(i, j + 1) ? 8 : 0);
    }

private:
    int Raw(std::int32_t x, std::int32_t y) const
    {
        return m_grey.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_grey.width) +
                             static_cast<std::size_t>(x)];
    }

    const GreyImage& m_grey;
    float m_level;
    int m_threshold;
};

// One bit per horizontal segment between centres (x, y) and (x + 1, y), x
// from -1: whether a loop already went through its crossing.
class CrossedMarks {
public:
    CrossedMarks(std::int32_t width, std::int32_t height)
        : m_stride(static_cast<std::size_t>(width) + 1),
          m_bits((m_stride * static_cast<std::size_t>(height) + 63) / 64, 0)
    {
    }
    bool Test(std::int32_t x, std::int32_t y) const
    {
        const std::size_t k = Index(x, y);
        return (m_bits[k / 64] >> (k % 64)) & 1u;
    }
    void Set(std::int32_t x, std::int32_t y)
    {
        const std::size_t k = Index(x, y);
        m_bits[k / 64] |= std::uint64_t{1} << (k % 64);
    }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * m_stride + static_cast<std::size_t>(x + 1);
    }
    std::size_t m_stride;
    std::vector<std::uint64_t> m_bits;
};

// Follows the loop through the crossing of the segment from (x, y) to
// (x + 1, y), ink kept on the same hand all round, marking the horizontal
// crossings it passes. Every crossing belongs to exactly one loop, so the
// walk ends back at its start.
void FollowLoop(const Grid& grid, CrossedMarks& marks, std::int32_t x, std::int32_t y,
                std::vector<ContourPoint>& points)
{
    points.clear();
    marks.Set(x, y);
    points.push_back(grid.Crossing(x, y, x + 1, y));
    std::int32_t i = x;
    std::int32_t j = grid.Ink(x, y) ? y : y - 1;
    int entry = grid.Ink(x, y) ? Top : Bottom;
    for (;;) {
        const int exit = ExitSides[static_cast<std::size_t>(grid.Config(i, j))][static_cast<std::size_t>(entry)];
        switch (exit) {
        case Top:
            if (i == x && j == y)
                return;
            marks.Set(i, j);
            points.push_back(grid.Crossing(i, j, i + 1, j));
            --j;
            entry = Bottom;
            break;
        case Bottom:
            if (i == x && j + 1 == y)
                return;
            marks.Set(i, j + 1);
            points.push_back(grid.Crossing(i, j + 1, i + 1, j + 1));
            ++j;
            entry = Top;
            break;
        case Left:
            points.push_back(grid.Crossing(i, j, i, j + 1));
            --i;
            entry = Right;
            break;
        default: // Right
            points.push_back(grid.Crossing(i + 1, j, i + 1, j + 1));
            ++i;
            entry = Left;
            break;
        }
    }
}

// Eight pixels at once, SWAR: whether any byte is below n (0 <= n <= 128),
// or above n (0 <= n <= 127).
constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;
bool AnyBelow(std::uint64_t x, int n)
{
    return ((x - Ones * static_cast<std::uint64_t>(n)) & ~x & Highs) != 0;
}
bool AnyAbove(std::uint64_t x, int n)
{
    return (((x + Ones * static_cast<std::uint64_t>(127 - n)) | x) & Highs) != 0;
}

// Whether eight pixels hold some ink (at or below threshold) or some paper;
// a byte b is at or below t exactly when 255 - b is above 254 - t.
bool AnyInk(std::uint64_t x, int threshold)
{
    return threshold <= 127 ? AnyBelow(x, threshold + 1) : AnyAbove(~x, 254 - threshold);
}
bool AnyPaper(std::uint64_t x, int threshold)
{
    return threshold <= 127 ? AnyAbove(x, threshold) : AnyBelow(~x, 255 - threshold);
}

// The first column from x on where the row turns to (ink) or away from
// (!ink) ink, or width.
std::int32_t NextChange(const std::uint8_t* row, std::int32_t x, std::int32_t width, bool ink, int threshold)
{
    for (; x + 8 <= width; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (ink ? AnyInk(word, threshold) : AnyPaper(word, threshold))
            break;
    }
    for (; x < width; ++x)
        if ((row[x] <= threshold) == ink)
            return x;
    return width;
}

void MeasureLoop(InkLoop& loop)
{
    const std::vector<ContourPoint>& p = loop.points;
    double area = 0.0;
    double length = 0.0;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const ContourPoint& a = p[k];
        const ContourPoint& b = p[(k + 1) % p.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        length += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
    }
    // Walked with the ink on one hand, an island's outside and its holes wind
    // opposite ways: the outside gives the positive shoelace sum.
    loop.area = area / 2.0;
    loop.perimeter = length;
    loop.minX = minX;
    loop.maxX = maxX;
    loop.minY = minY;
    loop.maxY = maxY;
}

} // namespace

InkContours TraceInkContours(const GreyImage& grey, int threshold, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress)
{
    InkContours result;
    const std::int32_t w = grey.width;
    const std::int32_t h = grey.height;
    if (w <= 0 || h <= 0 || grey.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return result;
    if (threshold < 0)
        return result;
    const Grid grid(grey, std::min(threshold, 254));
    CrossedMarks marks(w, h);
    std::vector<ContourPoint> points;
    std::int64_t kept = 0;
    const int thresholdByte = std::min(threshold, 254);
    for (std::int32_t y = 0; y < h; ++y) {
        if (progress && y % 128 == 0 && !progress(static_cast<double>(y) / h)) {
            result.status = ContourStatus::Cancelled;
            result.loops.clear();
            return result;
        }
        const std::uint8_t* row = grey.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // Each change between paper and ink along the row (the right edge
        // counting as paper) is a crossing of some loop.
        bool inside = false;
        for (std::int32_t x = 0; x < w;) {
            x = NextChange(row, x, w, !inside, thresholdByte);
            if (x >= w && !inside)
                break;
            inside = !inside;
            result.anyInk = true;
            if (marks.Test(x - 1, y))
                continue;
            FollowLoop(grid, marks, x - 1, y, points);
            if (static_cast<int>(points.size()) < minCrossings)
                continue;
            kept += static_cast<std::int64_t>(points.size());
            if (kept > maxPoints) {
                result.status = ContourStatus::TooMuchWork;
                result.loops.clear();
                return result;
            }
            InkLoop loop;
            loop.points = points;
            MeasureLoop(loop);
            result.loops.push_back(std::move(loop));
        }
    }
    return result;
}

bool LoopContains(const InkLoop& loop, float x, float y)
{
    bool inside = false;
    const std::vector<ContourPoint>& p = loop.points;
    for (std::size_t k = 0, m = p.size() - 1; k < p.size(); m = k++) {
        if ((p[k].y > y) != (p[m].y > y) && x < (p[m].x - p[k].x) * (y - p[k].y) / (p[m].y - p[k].y) + p[k].x)
            inside = !inside;
    }
    return inside;
}

} // namespace tv
