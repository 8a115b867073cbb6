// Marching squares over the pixel centres, one loop at a time from the first
// crossing met in scan order.
#include "picture/trace/InkContours.h"

#include "picture/HugePages.h"
#include "picture/trace/OutlineTracer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <queue>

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

// How the grey picture reads as a grid of pixel centres.
class GreyGrid {
public:
    GreyGrid(const GreyImage& grey, int threshold)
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

    float Level() const { return m_level; }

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

// A one-bit page read as the grey 0 (ink) and 255 (paper) cut at 127.
class PackedGrid {
public:
    explicit PackedGrid(const PackedInkPage& page) : m_page(page) {}

    bool Ink(std::int32_t x, std::int32_t y) const { return m_page.Ink(x, y); }

    float Value(std::int32_t x, std::int32_t y) const
    {
        if (x < 0 || y < 0 || x >= m_page.width || y >= m_page.height)
            return 256.0f;
        return m_page.Ink(x, y) ? 0.0f : 255.0f;
    }

    float Level() const { return 127.5f; }

private:
    const PackedInkPage& m_page;
};

// Where the level is crossed between centre (x0, y0) and its neighbour
// (x1, y1), one ink and one paper.
template <class Grid>
ContourPoint Crossing(const Grid& grid, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const float a = grid.Value(x0, y0);
    const float b = grid.Value(x1, y1);
    const float t = (grid.Level() - a) / (b - a);
    return {static_cast<float>(x0) + 0.5f + t * static_cast<float>(x1 - x0),
            static_cast<float>(y0) + 0.5f + t * static_cast<float>(y1 - y0)};
}

template <class Grid>
int Config(const Grid& grid, std::int32_t i, std::int32_t j)
{
    return (grid.Ink(i, j) ? 1 : 0) | (grid.Ink(i + 1, j) ? 2 : 0) | (grid.Ink(i + 1, j + 1) ? 4 : 0) |
           (grid.Ink(i, j + 1) ? 8 : 0);
}

// The horizontal crossings (segment from centre (x, y) to (x + 1, y), x from
// -1) that a loop already went through, with that loop, kept per row: a
// loop is first met at its topmost row, so a row's marks are all made before
// the scan reaches it, or while it scans the row further right. Read in
// order of x while the row is scanned and dropped after it: the memory
// follows the loops that reach below the scan, not the page.
class CrossedMarks {
public:
    explicit CrossedMarks(std::int32_t height) : m_rows(static_cast<std::size_t>(height)) {}

    void Set(std::int32_t x, std::int32_t y, std::int32_t loop)
    {
        if (y == m_row)
            m_later.push({x, loop});
        else
            m_rows[static_cast<std::size_t>(y)].push_back({x, loop});
    }

    void StartRow(std::int32_t y)
    {
        m_row = y;
        std::vector<Mark>& row = m_rows[static_cast<std::size_t>(y)];
        std::sort(row.begin(), row.end(), [](const Mark& a, const Mark& b) { return a.x < b.x; });
        m_next = 0;
    }

    // The loop through the crossing at x of the row being scanned, or -1;
    // x grows from call to call.
    std::int32_t Take(std::int32_t x)
    {
        const std::vector<Mark>& row = m_rows[static_cast<std::size_t>(m_row)];
        while (m_next < row.size() && row[m_next].x < x)
            ++m_next;
        if (m_next < row.size() && row[m_next].x == x)
            return row[m_next++].loop;
        while (!m_later.empty() && m_later.top().x < x)
            m_later.pop();
        if (!m_later.empty() && m_later.top().x == x) {
            const std::int32_t loop = m_later.top().loop;
            m_later.pop();
            return loop;
        }
        return -1;
    }

    void EndRow()
    {
        std::vector<Mark>().swap(m_rows[static_cast<std::size_t>(m_row)]);
        m_later = {};
    }

private:
    struct Mark {
        std::int32_t x;
        std::int32_t loop;
        bool operator>(const Mark& other) const { return x > other.x; }
    };
    std::vector<std::vector<Mark>> m_rows;
    std::priority_queue<Mark, std::vector<Mark>, std::greater<Mark>> m_later;
    std::int32_t m_row = -1;
    std::size_t m_next = 0;
};

// The work done so far (pixels' words scanned, points followed), and the
// progress asked every WorkBetweenAsks of it: a few milliseconds, however
// the work falls between rows and loops.
class Work {
public:
    Work(const std::function<bool(double)>& progress, std::int32_t height) : m_progress(progress), m_height(height) {}

    // False when the progress asked to stop.
    bool Add(std::int64_t units, std::int32_t row)
    {
        m_done += units;
        if (m_done < m_nextAsk)
            return true;
        m_nextAsk = m_done + WorkBetweenAsks;
        if (!m_progress)
            return true;
        return m_progress(static_cast<double>(row) / static_cast<double>(m_height));
    }

private:
    static constexpr std::int64_t WorkBetweenAsks = std::int64_t{1} << 16;
    const std::function<bool(double)>& m_progress;
    std::int32_t m_height;
    std::int64_t m_done = 0;
    std::int64_t m_nextAsk = 0;
};

enum class Followed { Whole, TooLong, Cancelled };

// Follows the loop through the crossing of the segment from (x, y) to
// (x + 1, y), ink kept on the same hand all round, marking the horizontal
// crossings it passes with loop. Every crossing belongs to exactly one
// loop, so the walk ends back at its start, unless it grows past limit
// points first.
template <class Grid>
Followed FollowLoop(const Grid& grid, CrossedMarks& marks, std::int32_t x, std::int32_t y, std::int32_t loop,
                    std::size_t limit, Work& work, std::vector<ContourPoint>& points)
{
    constexpr std::size_t PointsBetweenAsks = 1u << 13;
    points.clear();
    points.push_back(Crossing(grid, x, y, x + 1, y));
    std::int32_t i = x;
    std::int32_t j = grid.Ink(x, y) ? y : y - 1;
    int entry = grid.Ink(x, y) ? Top : Bottom;
    for (;;) {
        if (points.size() % PointsBetweenAsks == 0) {
            if (points.size() > limit)
                return Followed::TooLong;
            if (!work.Add(PointsBetweenAsks, y))
                return Followed::Cancelled;
        }
        const int exit = ExitSides[static_cast<std::size_t>(Config(grid, i, j))][static_cast<std::size_t>(entry)];
        switch (exit) {
        case Top:
            if (i == x && j == y)
                return Followed::Whole;
            marks.Set(i, j, loop);
            points.push_back(Crossing(grid, i, j, i + 1, j));
            --j;
            entry = Bottom;
            break;
        case Bottom:
            if (i == x && j + 1 == y)
                return Followed::Whole;
            marks.Set(i, j + 1, loop);
            points.push_back(Crossing(grid, i, j + 1, i + 1, j + 1));
            ++j;
            entry = Top;
            break;
        case Left:
            points.push_back(Crossing(grid, i, j, i, j + 1));
            --i;
            entry = Right;
            break;
        default: // Right
            points.push_back(Crossing(grid, i + 1, j, i + 1, j + 1));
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

// The rows of a grey picture: the first column from x on where row y turns
// to (ink) or away from (!ink) ink, or width.
class GreyRows {
public:
    GreyRows(const GreyImage& grey, int threshold) : m_grey(grey), m_threshold(threshold) {}

    std::int32_t NextChange(std::int32_t y, std::int32_t x, bool ink) const
    {
        const std::int32_t width = m_grey.width;
        const std::uint8_t* row = m_grey.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (; x + 8 <= width; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            if (ink ? AnyInk(word, m_threshold) : AnyPaper(word, m_threshold))
                break;
        }
        for (; x < width; ++x)
            if ((row[x] <= m_threshold) == ink)
                return x;
        return width;
    }
    // The work of scanning a row.
    std::int64_t RowWork() const { return m_grey.width / 8 + 1; }

private:
    const GreyImage& m_grey;
    int m_threshold;
};

// The rows of a one-bit page, 64 pixels at a time.
class PackedRows {
public:
    explicit PackedRows(const PackedInkPage& page) : m_page(page) {}

    std::int32_t NextChange(std::int32_t y, std::int32_t x, bool ink) const
    {
        const std::uint64_t* row = m_page.words.data() + static_cast<std::size_t>(y) * m_page.wordsPerRow;
        std::size_t k = static_cast<std::size_t>(x) >> 6;
        if (k >= m_page.wordsPerRow)
            return m_page.width;
        // The bits past the width are paper, as the right edge counts.
        std::uint64_t word = (ink ? row[k] : ~row[k]) & (~std::uint64_t{0} >> (x & 63));
        while (word == 0) {
            if (++k >= m_page.wordsPerRow)
                return m_page.width;
            word = ink ? row[k] : ~row[k];
        }
        const std::size_t change = k * 64 + static_cast<std::size_t>(std::countl_zero(word));
        return std::min(m_page.width, static_cast<std::int32_t>(change));
    }
    std::int64_t RowWork() const { return static_cast<std::int64_t>(m_page.wordsPerRow) / 8 + 1; }

private:
    const PackedInkPage& m_page;
};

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

// Row by row, each change between paper and ink along the row (the right
// edge counting as paper) is a crossing of some loop; a loop is followed
// from the first of its crossings met. Entering ink there, it is an island's
// outside; entering paper, a hole of the island whose ink run the row was in.
template <class Grid, class Rows>
InkContours ScanContours(const Grid& grid, const Rows& rows, std::int32_t w, std::int32_t h, int minCrossings,
                         std::int64_t maxPoints, const std::function<bool(double)>& progress)
{
    InkContours result;
    CrossedMarks marks(h);
    Work work(progress, h);
    std::vector<ContourPoint> points;
    std::int64_t kept = 0;
    // Per loop followed (kept or not): its island's outside, and its index
    // among the kept loops (-1 if not kept).
    std::vector<std::int32_t> islandOf;
    std::vector<std::int32_t> keptAs;
    const auto fail = [&](ContourStatus status) {
        result.status = status;
        result.loops.clear();
        return result;
    };
    for (std::int32_t y = 0; y < h; ++y) {
        if (!work.Add(rows.RowWork(), y))
            return fail(ContourStatus::Cancelled);
        marks.StartRow(y);
        bool inside = false;
        std::int32_t runLoop = -1; // the loop at the left end of the ink run the row is in
        for (std::int32_t x = 0; x < w;) {
            x = rows.NextChange(y, x, !inside);
            if (x >= w && !inside)
                break;
            inside = !inside;
            result.anyInk = true;
            std::int32_t loop = marks.Take(x - 1);
            if (loop < 0) {
                if (islandOf.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
                    return fail(ContourStatus::TooMuchWork);
                loop = static_cast<std::int32_t>(islandOf.size());
                // Beyond the bound, this loop would be kept (no shorter
                // than minCrossings) and too many.
                const std::int64_t room = std::max<std::int64_t>(maxPoints - kept, minCrossings - 1);
                const Followed followed =
                    FollowLoop(grid, marks, x - 1, y, loop, static_cast<std::size_t>(room), work, points);
                if (followed == Followed::Cancelled)
                    return fail(ContourStatus::Cancelled);
                if (followed == Followed::TooLong)
                    return fail(ContourStatus::TooMuchWork);
                if (!work.Add(static_cast<std::int64_t>(points.size() % (1u << 13)), y))
                    return fail(ContourStatus::Cancelled);
                islandOf.push_back(inside || runLoop < 0 ? loop : islandOf[static_cast<std::size_t>(runLoop)]);
                keptAs.push_back(-1);
                if (static_cast<int>(points.size()) >= minCrossings) {
                    kept += static_cast<std::int64_t>(points.size());
                    if (kept > maxPoints)
                        return fail(ContourStatus::TooMuchWork);
                    keptAs.back() = static_cast<std::int32_t>(result.loops.size());
                    InkLoop found;
                    // A long loop is handed over rather than copied.
                    if (points.size() > 4096)
                        found.points = std::move(points);
                    else
                        found.points.assign(points.begin(), points.end());
                    MeasureLoop(found);
                    if (!inside)
                        found.owner = keptAs[static_cast<std::size_t>(islandOf.back())];
                    result.loops.push_back(std::move(found));
                }
            }
            if (inside)
                runLoop = loop;
        }
        marks.EndRow();
    }
    return result;
}

} // namespace

PackedInkPage BlankPackedPage(std::int32_t width, std::int32_t height)
{
    PackedInkPage page;
    page.width = std::max(0, width);
    page.height = std::max(0, height);
    page.wordsPerRow = (static_cast<std::size_t>(page.width) + 63) / 64;
    ResizeInHugePages(page.words, page.wordsPerRow * static_cast<std::size_t>(page.height));
    return page;
}

PackedInkPage PackedPageOf(const GreyImage& grey, int threshold)
{
    if (grey.width <= 0 || grey.height <= 0 ||
        grey.pixels.size() != static_cast<std::size_t>(grey.width) * static_cast<std::size_t>(grey.height))
        return {};
    PackedInkPage page = BlankPackedPage(grey.width, grey.height);
    const std::size_t w = static_cast<std::size_t>(grey.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(grey.height); ++y) {
        const std::uint8_t* row = grey.pixels.data() + y * w;
        std::uint64_t* out = page.words.data() + y * page.wordsPerRow;
        for (std::size_t x = 0; x < w; ++x)
            if (row[x] <= threshold)
                out[x >> 6] |= std::uint64_t{1} << (63 - (x & 63));
    }
    return page;
}

InkContours TraceInkContours(const GreyImage& grey, int threshold, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress)
{
    const std::int32_t w = grey.width;
    const std::int32_t h = grey.height;
    if (w <= 0 || h <= 0 || grey.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return {};
    if (threshold < 0)
        return {};
    const int level = std::min(threshold, 254);
    return ScanContours(GreyGrid(grey, level), GreyRows(grey, level), w, h, minCrossings, maxPoints, progress);
}

InkContours TraceInkContours(const PackedInkPage& page, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress)
{
    const std::int32_t w = page.width;
    const std::int32_t h = page.height;
    if (w <= 0 || h <= 0 || page.wordsPerRow != (static_cast<std::size_t>(w) + 63) / 64 ||
        page.words.size() != page.wordsPerRow * static_cast<std::size_t>(h))
        return {};
    return ScanContours(PackedGrid(page), PackedRows(page), w, h, minCrossings, maxPoints, progress);
}

InkContours TraceInkContours(const TracePicture& picture, int minCrossings, std::int64_t maxPoints,
                             const std::function<bool(double)>& progress)
{
    if (picture.tooLarge) {
        InkContours refused;
        refused.status = ContourStatus::TooMuchWork;
        return refused;
    }
    if (picture.bits.width > 0)
        return TraceInkContours(picture.bits, minCrossings, maxPoints, progress);
    return TraceInkContours(picture.grey, picture.threshold, minCrossings, maxPoints, progress);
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
