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
// row: the bytes first..last with the masks of their first and last bytes
// (columns past the picture's width masked off), or first == NoByte for a
// block right of the picture.
struct BlockTable {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> last;
    std::vector<std::uint8_t> firstMask;
    std::vector<std::uint8_t> lastMask;
};

BlockTable MakeBlockTable(const ImageStretch& s, std::int64_t i0, std::int64_t i1, std::int64_t imageWidth)
{
    BlockTable t;
    const auto n = static_cast<std::size_t>(i1 - i0);
    t.first.resize(n);
    t.last.resize(n);
    t.firstMask.resize(n);
    t.lastMask.resize(n);
    for (std::int64_t i = i0; i < i1; ++i) {
        const auto k = static_cast<std::size_t>(i - i0);
        const std::int64_t begin = s.sourceLeft + i * s.sourceWidth / s.destWidth;
        const std::int64_t end =
            std::min<std::int64_t>(std::max(s.sourceLeft + (i + 1) * s.sourceWidth / s.destWidth, begin + 1), imageWidth);
        if (begin >= end) {
            t.first[k] = NoByte;
            continue;
        }
        t.first[k] = static_cast<std::uint32_t>(begin / 8);
        t.last[k] = static_cast<std::uint32_t>((end - 1) / 8);
        t.firstMask[k] = static_cast<std::uint8_t>(0xFFu >> (begin % 8));
        t.lastMask[k] = static_cast<std::uint8_t>(0xFFu << (7 - (end - 1) % 8));
        if (t.first[k] == t.last[k])
            t.firstMask[k] = t.lastMask[k] = static_cast<std::uint8_t>(t.firstMask[k] & t.lastMask[k]);
    }
    return t;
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
    const std::uint32_t ink[2] = {ImageDibColour(image, 0), ImageDibColour(image, 1)};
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
        std::uint32_t b0 = NoByte;
        std::uint32_t b1 = 0;
        for (std::size_t k = 0; k < visible; ++k) {
            if (blocks.first[k] != NoByte) {
                b0 = std::min(b0, blocks.first[k]);
                b1 = std::max(b1, blocks.last[k] + 1);
            }
        }
        if (b0 == NoByte)
            return;
        std::vector<std::uint8_t> any(b1 - b0);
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
                for (std::uint32_t b = b0; b < end; ++b)
                    any[b - b0] |= static_cast<std::uint8_t>(bytes[b] ^ flip);
            }
            if (!held)
                continue; // rows the block does not hold stay white
            std::uint32_t* out = pixels.rgb.data()
                                 + static_cast<std::size_t>(top + j) * static_cast<std::size_t>(pixels.width)
                                 + static_cast<std::size_t>(left + i0);
            for (std::size_t k = 0; k < visible; ++k) {
                const std::uint32_t f = blocks.first[k];
                if (f == NoByte)
                    continue;
                const std::uint32_t l = blocks.last[k];
                bool hit = (any[f - b0] & blocks.firstMask[k]) != 0;
                for (std::uint32_t b = f + 1; !hit && b < l; ++b)
                    hit = any[b - b0] != 0;
                if (!hit && l != f)
                    hit = (any[l - b0] & blocks.lastMask[k]) != 0;
                out[k] = ink[hit == inkIsOne ? 1 : 0];
            }
        }
        return;
    }

    const ColumnTable columns = MakeColumnTable(s, i0, i1, imageWidth);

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
