// The picture command's cut: evened-out grey, threshold, island clean-up, thinning, one-bit DIB.
#include "picture/PictureToBitmap.h"

#include "picture/Thinning.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tv {
namespace {

// Stores the low bytes of value lowest first, whatever the machine's own byte order. Nothing
// checks the range, so block must already reach at + bytes.
void PutLe(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        block[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

} // namespace

bool PictureSizeAccepted(std::int64_t width, std::int64_t height)
{
    // The sides are checked before the product, so width * height is only formed from two sides
    // within the limit.
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

PreparedPicture PreparePicture(const GreyImage& grey)
{
    // The explicit copy is a temporary, which picks the overload below; the caller's grey stays as
    // it was.
    return PreparePicture(GreyImage(grey));
}

PreparedPicture PreparePicture(GreyImage&& grey)
{
    PreparedPicture picture;
    picture.evened = std::move(grey);
    GreyHistogram evened;
    EvenOutPaperInPlace(picture.evened, &evened);
    // Taken from the histogram of the evened grey, the same pixels CutPicture later compares with
    // it.
    picture.autoThreshold = AutomaticThreshold(evened);
    return picture;
}

int ChosenThreshold(const PreparedPicture& picture, const PictureChoices& choices)
{
    // A threshold in choices wins over the automatic one; 300 becomes 255 and -5 becomes 0.
    return std::clamp(choices.threshold.value_or(picture.autoThreshold), 0, 255);
}

std::optional<InkMask> CutPicture(const PreparedPicture& picture, const PictureChoices& choices)
{
    InkMask mask = ThresholdGrey(picture.evened, ChosenThreshold(picture, choices));
    // Islands are cleaned up before thinning, while strokes still have their full width and pixel
    // count.
    RemoveSpecks(mask, choices.minSpeck);
    if (choices.keepLargest)
        KeepLargestIsland(mask);
    if (choices.thin && !ThinLines(mask))
        return std::nullopt;
    return mask;
}

ImageDib MakeBlackAndWhiteDib(const InkMask& mask)
{
    constexpr std::size_t HeaderSize = 40;
    constexpr std::size_t PaletteSize = 8;
    const std::size_t w = static_cast<std::size_t>(std::max(mask.width, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(mask.height, 0));
    // Rows are padded to 32 bits: 33 pixels give 64 / 32 * 4 = 8 bytes.
    const std::size_t stride = (w + 31) / 32 * 4;
    ImageDib image;
    std::vector<std::uint8_t>& block = image.block;
    // The zero fill also sets the fields not written below, among them compression (none) and
    // palette entry 0.
    block.assign(HeaderSize + PaletteSize + stride * h, 0);
    PutLe(block, 0, HeaderSize, 4);
    PutLe(block, 4, static_cast<std::uint32_t>(w), 4);
    PutLe(block, 8, static_cast<std::uint32_t>(h), 4); // positive: bottom row first
    PutLe(block, 12, 1, 2);                            // planes
    PutLe(block, 14, 1, 2);                            // bits per pixel
    PutLe(block, 20, static_cast<std::uint32_t>(stride * h), 4);
    PutLe(block, 24, 2835, 4); // 72 dpi, as a drawing program writes
    PutLe(block, 28, 2835, 4);
    PutLe(block, 32, 2, 4); // colours used
    PutLe(block, 36, 2, 4);
    // Entry 0 black, entry 1 white (blue, green, red, reserved).
    PutLe(block, HeaderSize + 4, 0x00FFFFFFu, 4);

    // An ink array of another size is not read; the rows stay zero, which is black in this
    // palette.
    if (mask.ink.size() != w * h)
        return image;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = mask.ink.data() + y * w;
        std::uint8_t* out = block.data() + HeaderSize + PaletteSize + (h - 1 - y) * stride;
        std::size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            // The leftmost pixel goes to the top bit. Ink must be 0 or 1, or it would spill into
            // neighbouring bits. Inverting turns ink into entry 0, black: 1,0,0,0,0,0,0,1 gives
            // 0x81, stored as 0x7E.
            const unsigned inkBits = (unsigned{in[x]} << 7) | (unsigned{in[x + 1]} << 6) | (unsigned{in[x + 2]} << 5) |
                                     (unsigned{in[x + 3]} << 4) | (unsigned{in[x + 4]} << 3) |
                                     (unsigned{in[x + 5]} << 2) | (unsigned{in[x + 6]} << 1) | unsigned{in[x + 7]};
            out[x / 8] = static_cast<std::uint8_t>(~inkBits);
        }
        if (x < w) {
            // Starting from all ones keeps the unused low bits white: with w = 10, a last pair 1,0
            // gives 0x7F.
            unsigned bits = 0xFF;
            for (std::size_t k = 0; x + k < w; ++k)
                bits &= ~(unsigned{in[x + k]} << (7 - k));
            out[x / 8] = static_cast<std::uint8_t>(bits);
        }
    }
    return image;
}

} // namespace tv
