// The black-and-white cut of a grey picture and the clean-up of its ink islands.
#pragma once

#include "picture/GreyImage.h"

#include <cstdint>
#include <vector>

namespace tv {

// One byte per pixel, exactly 1 for ink and 0 for paper, rows top to bottom.
struct InkMask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> ink; // width * height bytes
};

// Ink where the grey level is at or below threshold (0 to 255).
InkMask ThresholdGrey(const GreyImage& grey, int threshold);

// Ink islands: pixels joined through any of their eight neighbours.
// Turns every island of fewer than minPixels pixels to paper (0 or 1 keeps all).
void RemoveSpecks(InkMask& mask, std::int64_t minPixels);

// Keeps only the island with the most pixels (the first in scan order among
// equals, scan order meaning the island's topmost, then leftmost pixel) and
// the pieces that continue it across small gaps: islands of PieceMinPixels
// or more linked to it by a chain of such islands, each at most PieceGap
// pixels of paper (in x and in y) from the next, as a line broken by a
// scan's dropouts; specks beside it stay out. Work and memory follow the
// bounding box of the islands that count.
void KeepLargestIsland(InkMask& mask);

constexpr std::int32_t PieceGap = 10;
constexpr std::int64_t PieceMinPixels = 20;

// Number of islands (for the tests and the fuzz target's checks).
std::int64_t CountIslands(const InkMask& mask);

} // namespace tv
