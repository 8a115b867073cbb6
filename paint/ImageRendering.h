// The picture as the main window shows it: one stretch routine used by
// painting and by the outline recognition, so both see the same pixels.
#pragma once

#include "files/ImageDib.h"

#include <cstdint>
#include <vector>

namespace tv {

// Which part of the bitmap goes where: window rectangle (left, top) of
// destWidth x destHeight pixels shows the source rectangle of sourceWidth
// columns from column sourceLeft and sourceHeight rows starting
// sourceBottomRow rows above the stored picture's bottom row. With keepInk
// each window pixel stands for a block of source pixels and shows ink when
// any of them is ink, so thin lines survive a strong shrink.
struct ImageStretch {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t destWidth = 0;
    std::int32_t destHeight = 0;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::int32_t sourceBottomRow = 0;
    std::int32_t sourceLeft = 0;
    bool keepInk = false;
    friend bool operator==(const ImageStretch&, const ImageStretch&) = default;
};

// Displayed colours, 0x00RRGGBB, of a window region of width x height pixels
// whose top-left pixel is window pixel (left, top); row-major.
struct ClientPixels {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> rgb;
};

constexpr std::uint32_t White = 0x00FFFFFFu;
constexpr std::uint32_t Black = 0x00000000u;

// Fills pixels (made the window region left, top, width x height) with white,
// then stretches the image into it: window pixel (stretch.left + i,
// stretch.top + j) shows source column sourceLeft + floor(i * sourceWidth /
// destWidth) and, from the top of the source rectangle, source row
// floor(j * sourceHeight / destHeight), in its colour-table colour (with
// keepInk: the ink colour when any pixel of the block from that column and
// row to the next window pixel's is ink, the colour of a white pixel otherwise). Rows and
// colours the block does not hold, columns and rows outside the picture, and
// any picture whose bit count is not 1 show white; window pixels outside the
// region are skipped.
void RenderImageRegion(const ImageDib& image, const ImageStretch& stretch, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height, ClientPixels& pixels);

// The same into rows the caller holds: row y of the region starts at
// rows + y * rowPitch, and every colour written carries alpha in its top byte
// (0xFF000000 for an opaque 32-bit image), so a display buffer is filled
// with no copy between.
void RenderImageInto(const ImageDib& image, const ImageStretch& stretch, std::int32_t left, std::int32_t top,
                     std::int32_t width, std::int32_t height, std::uint32_t* rows, std::size_t rowPitch,
                     std::uint32_t alpha);

// The same over the whole client area of width x height pixels.
void RenderImageToClient(const ImageDib& image, const ImageStretch& stretch, std::int32_t width, std::int32_t height,
                         ClientPixels& pixels);

} // namespace tv
