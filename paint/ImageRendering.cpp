// The one stretch of the bitmap into client pixels, shared by painting and the recognition.
#include "paint/ImageRendering.h"

#include <algorithm>
#include <cstring>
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
        const std::int64_t column = s.sourceLeft + i * s.sourceWidth / s.destWidth;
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

// Where each visible window column finds its block of source columns in a
// row: from byte first, the bits of mask over that byte and the next (the
// block's columns, those past the picture's width left out). Blocks right of
// the picture come last, from column `inside` on. A block over more than two
// bytes (16 columns not on a byte boundary) sets `wide` and its columns keep
// their bounds for the slower test.
struct BlockTable {
    std::vector<std::uint32_t> first;
    std::vector<std::uint16_t> mask;
    std::vector<std::int64_t> begin, end; // source columns, for wide blocks
    std::size_t inside = 0;
    bool wide = false;
};

BlockTable MakeBlockTable(const ImageStretch& s, std::int64_t i0, std::int64_t i1, std::int64_t imageWidth)
{
    BlockTable t;
    const auto n = static_cast<std::size_t>(i1 - i0);
    t.first.resize(n);
    t.mask.resize(n);
    t.begin.resize(n);
    t.end.resize(n);
    for (std::int64_t i = i0; i < i1; ++i) {
        const auto k = static_cast<std::size_t>(i - i0);
        const std::int64_t begin = s.sourceLeft + i * s.sourceWidth / s.destWidth;
        const std::int64_t end =
            std::min<std::int64_t>(std::max(s.sourceLeft + (i + 1) * s.sourceWidth / s.destWidth, begin + 1), imageWidth);
        if (begin >= end)
            break; // the picture ends here
        t.inside = k + 1;
        t.begin[k] = begin;
        t.end[k] = end;
        const std::int64_t byte = begin / 8;
        t.first[k] = static_cast<std::uint32_t>(byte);
        if (end - byte * 8 > 16) {
            t.wide = true;
            continue;
        }
        // Bit 15 is the first byte's leftmost column.
        const auto bits = static_cast<std::uint32_t>(end - begin);
        const auto shift = static_cast<std::uint32_t>(16 - (begin - byte * 8) - bits);
        t.mask[k] = static_cast<std::uint16_t>(((1u << bits) - 1u) << shift);
    }
    return t;
}

// acc |= row ^ flip over n bytes, eight at a time: a page scan's rows are
// read whole at the smallest zooms.
void OrRow(std::uint8_t* acc, const std::uint8_t* row, std::size_t n, std::uint8_t flip)
{
    const std::uint64_t flips = flip * 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a = 0, r = 0;
        std::memcpy(&a, acc + i, 8);
        std::memcpy(&r, row + i, 8);
        a |= r ^ flips;
        std::memcpy(acc + i, &a, 8);
    }
    for (; i < n; ++i)
        acc[i] = static_cast<std::uint8_t>(acc[i] | (row[i] ^ flip));
}

std::uint32_t Brightness(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFFu) * 299 + ((rgb >> 8) & 0xFFu) * 587 + (rgb & 0xFFu) * 114;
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
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    RenderImageInto(image, s, regionLeft, regionTop, pixels.width, pixels.height, pixels.rgb.data(),
                    static_cast<std::size_t>(pixels.width), 0);
}

void RenderImageInto(const ImageDib& image, const ImageStretch& s, std::int32_t regionLeft, std::int32_t regionTop,
                     std::int32_t width, std::int32_t height, std::uint32_t* rows, std::size_t rowPitch,
                     std::uint32_t alpha)
{
    const std::int64_t regionWidth = std::max<std::int32_t>(width, 0);
    const std::int64_t regionHeight = std::max<std::int32_t>(height, 0);
    for (std::int64_t y = 0; y < regionHeight; ++y)
        std::fill_n(rows + static_cast<std::size_t>(y) * rowPitch, static_cast<std::size_t>(regionWidth), White | alpha);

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
    const std::int64_t i1 = std::min<std::int64_t>(s.destWidth, regionWidth - left);
    const std::int64_t j0 = std::max<std::int64_t>(0, -top);
    const std::int64_t j1 = std::min<std::int64_t>(s.destHeight, regionHeight - top);
    if (i0 >= i1 || j0 >= j1)
        return;

    const std::int64_t imageWidth = ImageDibWidth(image);
    const std::int64_t imageHeight = ImageDibHeight(image);
    const std::uint32_t ink[2] = {ImageDibColour(image, 0) | alpha, ImageDibColour(image, 1) | alpha};
    const std::uint64_t bitsOffset = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    const std::uint64_t blockSize = image.block.size();
    const auto visible = static_cast<std::size_t>(i1 - i0);

    if (s.keepInk) {
        // Ink is the darker of the two colours; the rows of a block are ORed
        // a byte at a time (bits of the ink index set), then each window
        // column tests its block's bits.
        const bool inkIsOne = Brightness(ink[1]) < Brightness(ink[0]);
        const std::uint8_t flip = inkIsOne ? 0x00u : 0xFFu;
        const BlockTable blocks = MakeBlockTable(s, i0, i1, imageWidth);
        if (blocks.inside == 0)
            return;
        const std::uint32_t b0 = blocks.first[0];
        const std::uint32_t b1 = static_cast<std::uint32_t>((blocks.end[blocks.inside - 1] + 7) / 8);
        std::vector<std::uint8_t> any(b1 - b0 + 1); // and a spare byte for the pairs
        const std::uint32_t shown[2] = {ink[inkIsOne ? 0 : 1], ink[inkIsOne ? 1 : 0]}; // paper, ink
        for (std::int64_t j = j0; j < j1; ++j) {
            const std::int64_t t0 = j * s.sourceHeight / s.destHeight;
            const std::int64_t t1 = std::max((j + 1) * s.sourceHeight / s.destHeight, t0 + 1);
            std::fill(any.begin(), any.end(), std::uint8_t{0});
            bool held = false;
            for (std::int64_t t = t0; t < t1; ++t) {
                const std::int64_t row = std::int64_t{s.sourceBottomRow} + s.sourceHeight - 1 - t;
                if (row < 0 || row >= imageHeight)
                    continue;
                const std::uint64_t rowStart = bitsOffset + static_cast<std::uint64_t>(row) * stride;
                if (rowStart >= blockSize)
                    continue;
                held = true;
                const std::uint64_t available = std::min(stride, blockSize - rowStart);
                const std::uint8_t* bytes = image.block.data() + rowStart;
                const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(b1, available));
                if (end > b0)
                    OrRow(any.data(), bytes + b0, end - b0, flip);
            }
            if (!held)
                continue; // rows the block does not hold stay white
            std::uint32_t* out = rows + static_cast<std::size_t>(top + j) * rowPitch + static_cast<std::size_t>(left + i0);
            const std::uint8_t* a = any.data() - b0;
            if (!blocks.wide) {
                for (std::size_t k = 0; k < blocks.inside; ++k) {
                    const std::uint32_t f = blocks.first[k];
                    const auto pair = static_cast<std::uint16_t>((a[f] << 8) | a[f + 1]);
                    out[k] = shown[(pair & blocks.mask[k]) != 0];
                }
                continue;
            }
            for (std::size_t k = 0; k < blocks.inside; ++k) {
                bool hit = false;
                for (std::int64_t c = blocks.begin[k]; c < blocks.end[k] && !hit; ++c)
                    hit = (a[c / 8] & (0x80u >> (c % 8))) != 0;
                out[k] = shown[hit];
            }
        }
        return;
    }

    const ColumnTable columns = MakeColumnTable(s, i0, i1, imageWidth);

    std::int64_t previousRow = -1;
    std::uint32_t* previousOut = nullptr;
    for (std::int64_t j = j0; j < j1; ++j) {
        std::uint32_t* out = rows + static_cast<std::size_t>(top + j) * rowPitch + static_cast<std::size_t>(left + i0);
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
