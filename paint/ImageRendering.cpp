// The one stretch of the bitmap into client pixels, shared by painting and the recognition.
#include "paint/ImageRendering.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

constexpr std::uint32_t NoByte = std::numeric_limits<std::uint32_t>::max();

// Where each visible window column finds its pixel in a row: the byte and the
// bit mask, or NoByte for a column right of the picture.
struct ColumnTable {
    std::vector<std::uint32_t> byte;
    std::vector<std::uint8_t> mask;
};

ColumnTable MakeColumnTable(const ImageStretch& s, std::int64_t i0, std::int64_t i1, std::int64_t imageWidth)
{
    ColumnTable table;
    table.byte.resize(static_cast<std::size_t>(i1 - i0));
    table.mask.resize(table.byte.size());
    for (std::int64_t i = i0; i < i1; ++i) {
        const std::int64_t column = i * s.sourceWidth / s.destWidth;
        const auto k = static_cast<std::size_t>(i - i0);
        if (column >= imageWidth) {
            table.byte[k] = NoByte;
            table.mask[k] = 0;
        } else {
            table.byte[k] = static_cast<std::uint32_t>(column / 8);
            table.mask[k] = static_cast<std::uint8_t>(0x80u >> (column % 8));
        }
    }
    return table;
}

} // namespace

void RenderImageToClient(const ImageDib& image, const ImageStretch& s, std::int32_t width, std::int32_t height,
                         ClientPixels& pixels)
{
    RenderImageRegion(image, s, 0, 0, width, height, pixels);
}

void RenderImageRegion(const ImageDib& image, const ImageStretch& s, std::int32_t regionLeft, std::int32_t regionTop,
                       std::int32_t width, std::int32_t height, ClientPixels& pixels)
{
    pixels.left = regionLeft;
    pixels.top = regionTop;
    pixels.width = std::max<std::int32_t>(width, 0);
    pixels.height = std::max<std::int32_t>(height, 0);
    pixels.rgb.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height), White);

    // Only one-bit pictures are shown. A bit count of 0 passes the black-and-white
    // check but holds no pixel bits, so it shows as white, like nothing at all.
    if (ImageDibBitCount(image) != 1)
        return;
    if (s.destWidth <= 0 || s.destHeight <= 0 || s.sourceWidth <= 0 || s.sourceHeight <= 0)
        return;

    // The destination rectangle's corner in the region, and the part of the
    // rectangle the region holds, in the rectangle's own coordinates.
    const std::int64_t left = std::int64_t{s.left} - regionLeft;
    const std::int64_t top = std::int64_t{s.top} - regionTop;
    const std::int64_t i0 = std::max<std::int64_t>(0, -left);
    const std::int64_t i1 = std::min<std::int64_t>(s.destWidth, pixels.width - left);
    const std::int64_t j0 = std::max<std::int64_t>(0, -top);
    const std::int64_t j1 = std::min<std::int64_t>(s.destHeight, pixels.height - top);
    if (i0 >= i1 || j0 >= j1)
        return;

    const std::int64_t imageWidth = ImageDibWidth(image);
    const std::int64_t imageHeight = ImageDibHeight(image);
    const ColumnTable columns = MakeColumnTable(s, i0, i1, imageWidth);
    const std::uint32_t ink[2] = {ImageDibColour(image, 0), ImageDibColour(image, 1)};
    const std::uint64_t bitsOffset = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    const std::uint64_t blockSize = image.block.size();
    const auto visible = static_cast<std::size_t>(i1 - i0);

    std::int64_t previousRow = -1;
    std::uint32_t* previousOut = nullptr;
    for (std::int64_t j = j0; j < j1; ++j) {
        std::uint32_t* out = pixels.rgb.data() + static_cast<std::size_t>(top + j) * static_cast<std::size_t>(pixels.width)
                             + static_cast<std::size_t>(left + i0);
        // Source rows are counted from the top of the source rectangle; the block stores them bottom-up.
        const std::int64_t row = std::int64_t{s.sourceBottomRow} + s.sourceHeight - 1 - j * s.sourceHeight / s.destHeight;
        if (row < 0 || row >= imageHeight)
            continue;
        if (row == previousRow) { // enlarging repeats rows
            std::copy(previousOut, previousOut + visible, out);
            continue;
        }
        previousRow = row;
        previousOut = out;
        const std::uint64_t rowStart = bitsOffset + static_cast<std::uint64_t>(row) * stride;
        if (rowStart >= blockSize)
            continue; // a row past the end of a truncated file stays white
        const std::uint64_t available = std::min(stride, blockSize - rowStart);
        const std::uint8_t* bytes = image.block.data() + rowStart;
        for (std::size_t k = 0; k < visible; ++k) {
            const std::uint32_t b = columns.byte[k];
            if (b < available)
                out[k] = ink[(bytes[b] & columns.mask[k]) != 0];
        }
    }
}

} // namespace tv
