// Fuzz target for the bitmap loader, its pixel test, the stretch into a small
// client area and the tracer's packed page of it, which must hold the pixel
// test's ink.
#include "files/ImageDib.h"
#include "paint/FramePlan.h"
#include "paint/ImageRendering.h"
#include "picture/BitmapPicture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<tv::ImageDib> image =
        tv::DecodeImageDib(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image)
        return 0;
    const std::int32_t w = tv::ImageDibWidth(*image);
    const std::int32_t h = tv::ImageDibHeight(*image);
    const std::int32_t xs[] = {-1, 0, w / 2, w - 1, w};
    const std::int32_t ys[] = {-1, 0, h / 2, h - 1, h};
    int sum = 0;
    for (std::int32_t x : xs)
        for (std::int32_t y : ys)
            sum += tv::ImageDibPixel(image, x, y);
    (void)tv::ImageDibColour(*image, 0);
    (void)tv::ImageDibColour(*image, 1);

    tv::ClientPixels pixels;
    for (const int id : tv::ZoomCommands()) {
        const tv::ViewTransform view{10, 24, tv::ZoomForCommand(id)};
        const tv::ImagePlacement placed = tv::PlaceImage(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                                                         view, {0, h / 2}, {64, 48});
        tv::RenderImageToClient(*image, placed.stretch, 64, 48, pixels);
        sum += static_cast<int>(pixels.rgb[0] & 1);
        tv::RenderImageRegion(*image, placed.stretch, 5, -3, 40, 30, pixels); // a part, as the recognition renders
        sum += static_cast<int>(pixels.rgb[0] & 1);
    }
    // Small pictures only: the page and its contours follow the header's size.
    if (std::int64_t{w} * h <= 1 << 20) {
        const tv::TracePicture picture = tv::BitmapTracePicture(*image);
        for (std::int32_t x : xs)
            for (std::int32_t y : ys) {
                // ImageDibPixel reads index 0 for any depth but one bit.
                const auto index = static_cast<std::uint64_t>(tv::ImageDibPixel(image, x, y));
                const bool black = tv::ImageDibColour(*image, index) == 0;
                const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                if (picture.bits.Ink(x, y) != (inside && black))
                    __builtin_trap();
            }
        const tv::InkContours contours = tv::TraceInkContours(picture, 1, 1 << 20, {});
        sum += static_cast<int>(contours.loops.size() & 1);
    }
    return sum < 0; // keeps the reads from being optimised away
}
