// Thresholding and the 8-connected ink islands, labelled run by run.
#include "picture/InkMask.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tv {
namespace {

// A horizontal stretch of ink in one row: columns x0 to x1 - 1.
struct Run {
    std::int32_t y;
    std::int32_t x0;
    std::int32_t x1;
};

// Every run of the mask and, per run, the first run (in scan order) of its
// island. Runs are labelled rather than pixels: ink is a small share of a
// picture, so the work follows the ink, not the page.
struct Islands {
    std::vector<Run> runs;
    std::vector<std::uint32_t> root;
    std::vector<std::int64_t> size; // pixels of the island, at its root's index
};

std::uint32_t Find(std::vector<std::uint32_t>& parent, std::uint32_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void Unite(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b)
{
    a = Find(parent, a);
    b = Find(parent, b);
    // The smaller index stays the root: the island's first run.
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

Islands LabelIslands(const InkMask& mask)
{
    Islands islands;
    std::vector<std::uint32_t>& parent = islands.root;
    const std::size_t w = static_cast<std::size_t>(mask.width);
    std::size_t prevBegin = 0;
    std::size_t prevEnd = 0;
    for (std::int32_t y = 0; y < mask.height; ++y) {
        const std::uint8_t* row = mask.ink.data() + static_cast<std::size_t>(y) * w;
        const std::size_t begin = islands.runs.size();
        std::size_t x = 0;
        while (x < w) {
            const void* found = std::memchr(row + x, 1, w - x);
            if (!found)
                break;
            const std::size_t x0 = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - row);
            std::size_t x1 = x0 + 1;
            while (x1 < w && row[x1] == 1)
                ++x1;
            islands.runs.push_back({y, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1)});
            parent.push_back(static_cast<std::uint32_t>(parent.size()));
            x = x1;
        }
        const std::size_t end = islands.runs.size();
        // Runs of the row above touch this one's when they overlap or meet at
        // a corner.
        std::size_t j = prevBegin;
        for (std::size_t r = begin; r < end; ++r) {
            const Run& run = islands.runs[r];
            while (j < prevEnd && islands.runs[j].x1 < run.x0)
                ++j;
            for (std::size_t k = j; k < prevEnd && islands.runs[k].x0 <= run.x1; ++k)
                Unite(parent, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(k));
        }
        prevBegin = begin;
        prevEnd = end;
    }
    islands.size.assign(islands.runs.size(), 0);
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        const std::uint32_t r = Find(parent, static_cast<std::uint32_t>(i));
        parent[i] = r;
        islands.size[r] += islands.runs[i].x1 - islands.runs[i].x0;
    }
    return islands;
}

// Marks as kept every island of at least PieceMinPixels that a chain of
// such islands, each at most PieceGap pixels of paper from the next, links
// to a kept one: the pieces of a line broken by a scan's dropouts,
// however many. In one pass: the islands are widened by half the gap, so
// that two within the gap touch, and the widened ink is labelled again.
void JoinContinuingPieces(const Islands& islands, std::int32_t width, std::int32_t height,
                          std::vector<std::uint8_t>& kept)
{
    // Squares of this radius round two pixels touch (8-connected) when the
    // pixels are 2 * Reach + 1 apart, PieceGap pixels of paper between.
    constexpr std::int32_t Reach = (PieceGap + 1) / 2;
    static_assert(PieceGap % 2 == 0);
    const auto counts = [&](std::size_t i) { return kept[islands.root[i]] || islands.size[islands.root[i]] >= PieceMinPixels; };
    bool anyPiece = false;
    for (std::size_t i = 0; i < islands.runs.size() && !anyPiece; ++i)
        anyPiece = islands.root[i] == i && !kept[i] && counts(i);
    if (!anyPiece)
        return; // the kept ink alone: nothing to widen
    std::int32_t x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (!counts(i))
            continue;
        const Run& r = islands.runs[i];
        x0 = std::min(x0, r.x0);
        x1 = std::max(x1, r.x1);
        y0 = std::min(y0, r.y);
        y1 = std::max(y1, r.y + 1);
    }
    x0 = std::max(0, x0 - Reach);
    y0 = std::max(0, y0 - Reach);
    x1 = std::min(width, x1 + Reach);
    y1 = std::min(height, y1 + Reach);
    InkMask widened;
    widened.width = x1 - x0;
    widened.height = y1 - y0;
    const std::size_t bw = static_cast<std::size_t>(widened.width);
    const std::size_t bh = static_cast<std::size_t>(widened.height);
    std::vector<std::uint8_t> rows(bw * bh, 0);
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (!counts(i))
            continue;
        const Run& r = islands.runs[i];
        const std::int32_t a = std::max(x0, r.x0 - Reach), b = std::min(x1, r.x1 + Reach);
        std::memset(rows.data() + static_cast<std::size_t>(r.y - y0) * bw + static_cast<std::size_t>(a - x0), 1,
                    static_cast<std::size_t>(b - a));
    }
    // Down the columns, each way: ink within Reach rows of a widened row.
    widened.ink.assign(bw * bh, 0);
    std::vector<std::int32_t> last(bw);
    std::fill(last.begin(), last.end(), -2 * Reach - 2);
    for (std::size_t y = 0; y < bh; ++y)
        for (std::size_t x = 0; x < bw; ++x) {
            if (rows[y * bw + x])
                last[x] = static_cast<std::int32_t>(y);
            widened.ink[y * bw + x] = static_cast<std::int32_t>(y) - last[x] <= Reach ? 1 : 0;
        }
    std::fill(last.begin(), last.end(), static_cast<std::int32_t>(bh) + 2 * Reach + 2);
    for (std::size_t y = bh; y-- > 0;)
        for (std::size_t x = 0; x < bw; ++x) {
            if (rows[y * bw + x])
                last[x] = static_cast<std::int32_t>(y);
            widened.ink[y * bw + x] |= last[x] - static_cast<std::int32_t>(y) <= Reach ? 1 : 0;
        }
    rows = {};

    // Each island takes the widened island round its first pixel; a group
    // with a kept island in it keeps all of its own.
    const Islands groups = LabelIslands(widened);
    std::vector<std::size_t> rowStart(bh + 1, groups.runs.size());
    for (std::size_t g = groups.runs.size(); g-- > 0;)
        rowStart[static_cast<std::size_t>(groups.runs[g].y)] = g;
    for (std::size_t y = bh; y-- > 0;)
        rowStart[y] = std::min(rowStart[y], rowStart[y + 1]);
    const auto groupOf = [&](const Run& r) {
        const std::size_t row = static_cast<std::size_t>(r.y - y0);
        const auto first = groups.runs.begin() + static_cast<std::ptrdiff_t>(rowStart[row]);
        const auto end = groups.runs.begin() + static_cast<std::ptrdiff_t>(rowStart[row + 1]);
        const auto g = std::upper_bound(first, end, r.x0 - x0, [](std::int32_t x, const Run& run) { return x < run.x1; });
        return groups.root[static_cast<std::size_t>(g - groups.runs.begin())];
    };
    std::vector<std::uint8_t> groupKept(groups.runs.size(), 0);
    for (std::size_t i = 0; i < islands.runs.size(); ++i)
        if (islands.root[i] == i && kept[i])
            groupKept[groupOf(islands.runs[i])] = 1;
    for (std::size_t i = 0; i < islands.runs.size(); ++i)
        if (islands.root[i] == i && counts(i) && groupKept[groupOf(islands.runs[i])])
            kept[i] = 1;
}

void ClearRun(InkMask& mask, const Run& run)
{
    std::uint8_t* row = mask.ink.data() + static_cast<std::size_t>(run.y) * static_cast<std::size_t>(mask.width);
    std::memset(row + run.x0, 0, static_cast<std::size_t>(run.x1 - run.x0));
}

// 1 where in is at or below threshold, else 0. The count read once and the
// two arrays told apart, the compiler takes sixteen pixels a step (a byte
// store could otherwise change the vector's size or the input).
void CutBytes(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, std::size_t count, int threshold)
{
    if (threshold < 0) {
        std::memset(out, 0, count);
        return;
    }
    const std::uint8_t t = static_cast<std::uint8_t>(std::min(threshold, 255));
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i] <= t ? 1 : 0;
}

} // namespace

InkMask ThresholdGrey(const GreyImage& grey, int threshold)
{
    InkMask mask;
    mask.width = grey.width;
    mask.height = grey.height;
    mask.ink.resize(grey.pixels.size());
    CutBytes(grey.pixels.data(), mask.ink.data(), grey.pixels.size(), threshold);
    return mask;
}

void RemoveSpecks(InkMask& mask, std::int64_t minPixels)
{
    if (minPixels <= 1)
        return;
    const Islands islands = LabelIslands(mask);
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (islands.size[islands.root[i]] < minPixels)
            ClearRun(mask, islands.runs[i]);
    }
}

void KeepLargestIsland(InkMask& mask)
{
    const Islands islands = LabelIslands(mask);
    if (islands.runs.empty())
        return;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (islands.size[i] > islands.size[largest])
            largest = i;
    }
    std::vector<std::uint8_t> kept(islands.runs.size(), 0); // by root
    kept[largest] = 1;
    JoinContinuingPieces(islands, mask.width, mask.height, kept);
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (!kept[islands.root[i]])
            ClearRun(mask, islands.runs[i]);
    }
}

std::int64_t CountIslands(const InkMask& mask)
{
    const Islands islands = LabelIslands(mask);
    std::int64_t count = 0;
    for (std::size_t i = 0; i < islands.runs.size(); ++i)
        count += islands.root[i] == i ? 1 : 0;
    return count;
}

} // namespace tv
