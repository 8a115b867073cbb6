// A one-bit bitmap's rows repacked, 64 pixels to a word, for the tracer.
#include "picture/BitmapPicture.h"

#include "picture/PictureToBitmap.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tv {
namespace {

// Eight bytes as one word, the first in the most significant byte.
std::uint64_t BigEndianWord(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
#if defined(__GNUC__) || defined(__clang__)
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
#else
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t swapped = 0;
        for (int k = 0; k < 8; ++k)
            swapped = (swapped << 8) | ((word >> (8 * k)) & 0xFFu);
        word = swapped;
    }
#endif
    return word;
}

} // namespace

TracePicture BitmapTracePicture(const ImageDib& image)
{
    TracePicture picture;
    picture.threshold = 127;
    const std::int32_t width = ImageDibWidth(image);
    const std::int32_t height = ImageDibHeight(image);
    if (width == 0 || height == 0)
        return picture;
    // Bounded before anything is allocated: a header may claim 65535 x 65535
    // pixels in a file of a few bytes.
    if (!PictureSizeAccepted(width, height)) {
        picture.tooLarge = true;
        return picture;
    }
    PackedInkPage& page = picture.bits;
    page = BlankPackedPage(width, height);
    // Which colour-table index is ink, as a mask on the indices: index 1
    // (keep), index 0 (flip), either (force) or neither.
    const bool inkAt0 = ImageDibColour(image, 0) == 0;
    const bool inkAt1 = ImageDibColour(image, 1) == 0;
    const std::uint64_t all = ~std::uint64_t{0};
    const std::uint64_t flip = inkAt0 && !inkAt1 ? all : 0;
    const std::uint64_t keep = inkAt0 != inkAt1 ? all : 0;
    const std::uint64_t force = inkAt0 && inkAt1 ? all : 0;
    const std::size_t words = page.wordsPerRow;
    const std::uint64_t lastMask = width % 64 == 0 ? all : ~(all >> (width % 64));
    const std::vector<std::uint8_t>& block = image.block;
    // Any other depth reads as index 0 everywhere (ImageDibPixel); the
    // bitmap open refuses those anyway.
    const bool oneBit = ImageDibBitCount(image) == 1;
    const std::uint64_t bits = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint64_t* out = page.words.data() + static_cast<std::size_t>(y) * words;
        // Rows are stored bottom-up.
        const std::uint64_t rowStart = bits + static_cast<std::uint64_t>(height - 1 - y) * stride;
        if (oneBit && rowStart + 8 * static_cast<std::uint64_t>(words) <= block.size()) {
            const std::uint8_t* in = block.data() + rowStart;
            for (std::size_t k = 0; k < words; ++k)
                out[k] = ((BigEndianWord(in + 8 * k) ^ flip) & keep) | force;
        } else {
            // Bytes past the block's end read as index 0.
            for (std::size_t k = 0; k < words; ++k) {
                std::uint64_t indices = 0;
                for (std::uint64_t b = 0; b < 8; ++b) {
                    const std::uint64_t at = rowStart + 8 * static_cast<std::uint64_t>(k) + b;
                    indices = (indices << 8) | (oneBit && at < block.size() ? block[static_cast<std::size_t>(at)] : 0u);
                }
                out[k] = ((indices ^ flip) & keep) | force;
            }
        }
        // Past the width (the row's padding, the next row's bytes) is paper.
        out[words - 1] &= lastMask;
    }
    return picture;
}

} // namespace tv
