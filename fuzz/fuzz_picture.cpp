// Fuzz target for the picture cut: grey pixels of any size and content, any threshold, speck size and choices.
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "picture/Thinning.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Input: width (2 bytes), threshold (1 byte, 255 and up read as automatic
// when the flag says so), speck size (2 bytes), flags (1 byte), then the
// pixels, as many whole rows as there are.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const std::int32_t width = (data[0] | (data[1] << 8)) % 700;
    const std::uint8_t flags = data[5];
    tv::PictureChoices choices;
    if (!(flags & 1))
        choices.threshold = data[2];
    choices.minSpeck = data[3] | (data[4] << 8);
    choices.keepLargest = flags & 2;
    choices.thin = flags & 4;
    data += 6;
    size -= 6;

    tv::GreyImage grey;
    grey.width = width;
    grey.height = width == 0 ? 0 : static_cast<std::int32_t>(size / static_cast<std::size_t>(width));
    grey.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(grey.height));

    const tv::PreparedPicture prepared = tv::PreparePicture(grey);
    if (prepared.evened.pixels.size() != grey.pixels.size() || prepared.autoThreshold < 0 ||
        prepared.autoThreshold > 255)
        std::abort();
    const std::optional<tv::InkMask> thinned = tv::CutPicture(prepared, choices);
    if (!thinned)
        std::abort(); // no input this small has that much ink
    const tv::InkMask& cut = *thinned;
    const std::optional<tv::ImageDib> dib = tv::MakeBlackAndWhiteDib(cut);
    if (ImageDibWidth(*dib) != static_cast<std::uint16_t>(width) ||
        ImageDibHeight(*dib) != static_cast<std::uint16_t>(grey.height))
        std::abort();
    for (std::int32_t y = 0; y < grey.height; y += 7)
        for (std::int32_t x = 0; x < width; x += 5)
            if (tv::ImageDibPixel(dib, x, y) != (cut.ink[static_cast<std::size_t>(y) * width + x] ? 0 : 1))
                std::abort();

    // Thinning keeps the islands, adds no ink and is done after one run.
    if (!choices.thin) {
        tv::InkMask thin = cut;
        tv::ThinLines(thin);
        if (tv::CountIslands(thin) != tv::CountIslands(cut))
            std::abort();
        for (std::size_t i = 0; i < thin.ink.size(); ++i)
            if (thin.ink[i] > cut.ink[i])
                std::abort();
        tv::InkMask again = thin;
        tv::ThinLines(again);
        if (again.ink != thin.ink)
            std::abort();
    }
    return 0;
}
