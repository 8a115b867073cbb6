// The ink widened by a disc, stamped round the ink's edge pixels only: a
// disc round an inner pixel lies within the discs round the edge.
#include "picture/LineGaps.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tv {

// Cuts the box out of the grey picture and turns paper within radius pixels of its ink to 0, so
// that strokes with small gaps between them join. The box is clipped to the picture in place,
// which tells the caller where the returned part lies. Discs are stamped into a separate mask
// first and reach the grey copy only at the end. Ink outside the box has no effect.
GreyImage WidenInk(const GreyImage& grey, int threshold, PixelBox& box, int radius)
{
    box.left = std::max(0, box.left);
    box.top = std::max(0, box.top);
    box.right = std::min(grey.width, box.right);
    box.bottom = std::min(grey.height, box.bottom);
    GreyImage part;
    part.width = std::max(0, box.right - box.left);
    part.height = std::max(0, box.bottom - box.top);
    const std::int32_t w = part.width, h = part.height;
    part.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* from = grey.pixels.data() +
                                   static_cast<std::size_t>(y + box.top) * static_cast<std::size_t>(grey.width) +
                                   static_cast<std::size_t>(box.left);
        std::copy(from, from + w, part.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w));
    }
    const auto ink = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               part.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] <=
                   threshold;
    };
    std::vector<std::uint8_t> widened(part.pixels.size(), 0);
    std::vector<std::int32_t> span(static_cast<std::size_t>(radius) + 1); // the disc's half width per row
    // The largest dx with dx * dx + dy * dy within radius * radius: radius 2 gives half widths 2,
    // 1, 0.
    for (int dy = 0; dy <= radius; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius)
            ++dx;
        span[static_cast<std::size_t>(dy)] = dx;
    }
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Beyond the cut-out ink() answers false, so ink on its border counts as edge and is
            // stamped too.
            if (!ink(x, y) || (ink(x - 1, y) && ink(x + 1, y) && ink(x, y - 1) && ink(x, y + 1)))
                continue;
            for (std::int32_t dy = -radius; dy <= radius; ++dy) {
                const std::int32_t row = y + dy;
                if (row < 0 || row >= h)
                    continue;
                const std::int32_t half = span[static_cast<std::size_t>(std::abs(dy))];
                const std::int32_t x0 = std::max(0, x - half), x1 = std::min(w - 1, x + half);
                std::fill(widened.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * w + x0),
                          widened.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * w + x1 + 1),
                          std::uint8_t{1});
            }
        }
    // Done after all stamping, because ink() reads these pixels and a fresh 0 would be widened in
    // turn. Pixels that were already ink keep their grey level.
    for (std::size_t i = 0; i < widened.size(); ++i)
        if (widened[i] && part.pixels[i] > threshold)
            part.pixels[i] = 0;
    return part;
}

} // namespace tv
