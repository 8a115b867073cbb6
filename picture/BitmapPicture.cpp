// A one-bit bitmap's rows repacked, 64 pixels to a word, for the tracer.
#include "picture/BitmapPicture.h"

#include "picture/PictureToBitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tv {
namespace {

// Eight bytes as one word, the first in the most significant byte (one
// load and a byte swap once compiled).
std::uint64_t BigEndianWord(const std::uint8_t* bytes)
{
    std::uint64_t word = 0;
    for (int k = 0; k < 8; ++k)
        word = (word << 8) | bytes[k];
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
    // Which colour-table index is ink: either, both or neither.
    const bool inkAt0 = ImageDibColour(image, 0) == 0;
    const bool inkAt1 = ImageDibColour(image, 1) == 0;
    const std::size_t words = page.wordsPerRow;
    const std::uint64_t lastMask = width % 64 == 0 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (width % 64));
    const auto inkOf = [&](std::uint64_t indices) {
        return inkAt1 ? (inkAt0 ? ~std::uint64_t{0} : indices) : (inkAt0 ? ~indices : 0);
    };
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
        for (std::size_t k = 0; k < words; ++k) {
            const std::uint64_t at = rowStart + 8 * static_cast<std::uint64_t>(k);
            std::uint64_t indices = 0;
            if (oneBit && at + 8 <= block.size()) {
                indices = BigEndianWord(block.data() + at);
            } else if (oneBit) {
                // Bytes past the block's end read as index 0.
                for (std::uint64_t b = 0; b < 8; ++b)
                    indices = (indices << 8) | (at + b < block.size() ? block[static_cast<std::size_t>(at + b)] : 0u);
            }
            out[k] = inkOf(indices);
        }
        // Past the width (the row's padding, the next row's bytes) is paper.
        out[words - 1] &= lastMask;
    }
    return picture;
}

} // namespace tv
