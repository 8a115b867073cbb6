// Colour to grey: Rec. 601 luma in integers, over white.
#include "picture/ColourToGrey.h"

namespace tv {
namespace {

// Each pixel is weighed into a grey and then blended over white by its alpha, in 32-bit integers.
inline std::uint8_t Luma(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF, alpha = argb >> 24;
    // The weights add up to 256, so white stays at 255: (256 * 255 + 128) >> 8.
    const std::uint32_t luma = (77u * r + 150u * g + 29u * b + 128u) >> 8;
    // Alpha 0 gives 255 whatever the colour; black at alpha 128 gives (255 * 127 + 127) / 255 =
    // 127.
    return static_cast<std::uint8_t>((luma * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

} // namespace

void ColourRowsToGrey(const std::uint32_t* argb, std::size_t argbStride, int width, int rows, std::uint8_t* grey,
                      std::size_t greyStride)
{
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* in = argb + static_cast<std::size_t>(y) * argbStride;
        std::uint8_t* out = grey + static_cast<std::size_t>(y) * greyStride;
        for (int x = 0; x < width; ++x)
            out[x] = Luma(in[x]);
    }
}

} // namespace tv
