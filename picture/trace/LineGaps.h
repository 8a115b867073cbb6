// Small gaps in a drawn line bridged, so that a line broken by a scanner or a
// pen lift still goes round as one loop.
#pragma once

#include "picture/GreyImage.h"

#include <cstdint>
#include <functional>

namespace tv {

struct TracePicture;

// A rectangle of pixels: columns left to right - 1, rows top to bottom - 1.
struct PixelBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The box's part of the picture with its ink (grey at or below threshold)
// widened by a disc of the given radius, as full ink (0): a line becomes a
// round-pen line 2 * radius wider, and gaps up to 2 * radius wide close. The
// box is clipped to the picture. goOn is asked every few rows; when it
// answers false the part comes back empty.
GreyImage WidenInk(const GreyImage& grey, int threshold, PixelBox& box, int radius,
                   const std::function<bool()>& goOn = {});

// The same part with only the paper between two pieces of ink filled: the
// pixels within radius of ink that have ink within radius both ways along
// one of sixteen directions. A gap up to about 2 * radius wide fills as wide
// as the line's ends, and the line elsewhere keeps its own edge and grey.
GreyImage BridgeInkGaps(const GreyImage& grey, int threshold, PixelBox& box, int radius,
                        const std::function<bool()>& goOn = {});

// The same on the picture the tracer reads (its grey and threshold, or its
// one-bit page as the grey 0 and 255 cut at 127).
GreyImage WidenInk(const TracePicture& picture, PixelBox& box, int radius, const std::function<bool()>& goOn = {});
GreyImage BridgeInkGaps(const TracePicture& picture, PixelBox& box, int radius,
                        const std::function<bool()>& goOn = {});

} // namespace tv
