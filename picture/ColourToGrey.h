// How a colour picture's pixels become the grey the tracer reads: the one rule every picture decoder calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv {

// Rows of 32-bit pixels 0xAARRGGBB (alpha not premultiplied, as Qt's
// QImage::Format_ARGB32 holds them) to luma, 0 black to 255 white, each
// pixel composited over white paper by its alpha. rows rows of width
// pixels; argbStride and greyStride are the distances between rows, in
// pixels and in bytes.
void ColourRowsToGrey(const std::uint32_t* argb, std::size_t argbStride, int width, int rows, std::uint8_t* grey,
                      std::size_t greyStride);

} // namespace tv
