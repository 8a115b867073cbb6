// Thresholding and the 8-connected ink islands, labelled run by run.
#include "picture/InkMask.h"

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

void ClearRun(InkMask& mask, const Run& run)
{
    std::uint8_t* row = mask.ink.data() + static_cast<std::size_t>(run.y) * static_cast<std::size_t>(mask.width);
    std::memset(row + run.x0, 0, static_cast<std::size_t>(run.x1 - run.x0));
}

} // namespace

InkMask ThresholdGrey(const GreyImage& grey, int threshold)
{
    InkMask mask;
    mask.width = grey.width;
    mask.height = grey.height;
    mask.ink.resize(grey.pixels.size());
    const std::uint8_t* in = grey.pixels.data();
    std::uint8_t* out = mask.ink.data();
    const int t = threshold;
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        out[i] = in[i] <= t ? 1 : 0;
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
    std::size_t largest = 0;
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (islands.size[i] > islands.size[largest])
            largest = i;
    }
    for (std::size_t i = 0; i < islands.runs.size(); ++i) {
        if (islands.root[i] != largest)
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
