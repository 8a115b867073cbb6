// Unpacking a one-bit bitmap into the grey the tracer reads.
#include "picture/BitmapPicture.h"

#include <algorithm>
#include <array>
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
    grey.pixels.resize(width * static_cast<std::size_t>(grey.height));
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
    // Row by row from the block, a whole byte (eight pixels) at a time
    // through a table, rather than ImageDibPixel per pixel: an A4 scan at
    // 600 dpi is 35 million pixels, and this unpacking was most of a trace.
    std::array<std::array<std::uint8_t, 8>, 256> eightOf{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            eightOf[static_cast<std::size_t>(byte)][static_cast<std::size_t>(bit)] = inkOf[(byte >> (7 - bit)) & 1];
    const std::vector<std::uint8_t>& block = image.block;
    const std::uint64_t bits = ImageDibBitsOffset(image);
    const std::uint64_t stride = ImageDibStride(image);
    const std::size_t rowBytes = (width + 7) / 8;
    for (std::int32_t y = 0; y < grey.height; ++y) {
        const std::uint64_t rowStart = bits + static_cast<std::uint64_t>(grey.height - 1 - y) * stride;
        std::uint8_t* out = grey.pixels.data() + static_cast<std::size_t>(y) * width;
        // Bytes past the block's end read as index 0, as ImageDibPixel does.
        const std::size_t present =
            rowStart >= block.size() ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(rowBytes, block.size() - rowStart));
        for (std::size_t b = 0; b < rowBytes; ++b) {
            const std::uint8_t byte = b < present ? block[static_cast<std::size_t>(rowStart) + b] : 0;
            const std::size_t x = b * 8;
            const std::size_t count = std::min<std::size_t>(8, width - x);
            std::copy_n(eightOf[byte].data(), count, out + x);
        }
    }
    return picture;
}

} // namespace tv
