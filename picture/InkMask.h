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
// equals, scan order meaning the island's topmost, then leftmost pixel).
void KeepLargestIsland(InkMask& mask);

// Number of islands (for the tests and the fuzz target's checks).
std::int64_t CountIslands(const InkMask& mask);

} // namespace tv
