// A one-bit page packed 64 pixels to a word: what the state keeps of a
// one-bit bitmap for the tracer, and what the tracer's contour scan reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

// A one-bit page as the tracer reads it: rows top to bottom, each of
// wordsPerRow 64-bit words, the leftmost pixel in a word's most significant
// bit, 1 for ink; the bits past the width are 0. A quarter of a byte-per-pixel
// grey page's memory at most (an eighth with the padding of 64 pixels), and a
// word of paper is skipped in one step.
struct PackedInkPage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t wordsPerRow = 0;
    std::vector<std::uint64_t> words; // height * wordsPerRow

    bool Ink(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ((words[static_cast<std::size_t>(y) * wordsPerRow + (static_cast<std::size_t>(x) >> 6)] >>
                 (63 - (x & 63))) &
                1u) != 0;
    }
};

} // namespace tv
