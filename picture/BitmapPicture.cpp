// Unpacking a one-bit bitmap into the grey the tracer reads.
#include "picture/BitmapPicture.h"

#include <algorithm>
#include <cstddef>

namespace tv {

TracePicture BitmapTracePicture(const ImageDib& image)
{
    TracePicture picture;
    picture.threshold = 127;
    GreyImage& grey = picture.grey;
    grey.width = ImageDibWidth(image);
    grey.height = ImageDibHeight(image);
    const std::size_t width = static_cast<std::size_t>(grey.width);
    grey.pixels.assign(width * static_cast<std::size_t>(grey.height), 255);
    const std::uint8_t inkOf[2] = {
        static_cast<std::uint8_t>(ImageDibColour(image, 0) == 0 ? 0 : 255),
        static_cast<std::uint8_t>(ImageDibColour(image, 1) == 0 ? 0 : 255),
    };
    if (ImageDibBitCount(image) != 1) {
        // ImageDibPixel reads index 0 for any other depth; the bitmap open
        // refuses those anyway.
        std::fill(grey.pixels.begin(), grey.pixels.end(), inkOf[0]);
        return picture;
    }
    // Row by row from the block rather than ImageDibPixel per pixel: an A4
    // scan at 600 dpi is 35 million pixels.
    const std::vector<std::uint8_t>& block = image.block;
    const std::uint64_t bits = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    for (std::int32_t y = 0; y < grey.height; ++y) {
        const std::uint64_t rowStart = bits + static_cast<std::uint64_t>(grey.height - 1 - y) * stride;
        std::uint8_t* out = grey.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint64_t at = rowStart + x / 8;
            const int index = at < block.size() ? (block[static_cast<std::size_t>(at)] >> (7 - x % 8)) & 1 : 0;
            out[x] = inkOf[index];
        }
    }
    return picture;
}

} // namespace tv
