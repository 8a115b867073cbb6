// The ink widened by a disc (stamped round the ink's edge pixels only: a
// disc round an inner pixel lies within the discs round the edge), and the
// gaps between pieces of ink filled.
#include "picture/trace/LineGaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tv {
namespace {

bool InkAt(const GreyImage& g, std::int32_t x, std::int32_t y, int threshold)
{
    return x >= 0 && y >= 0 && x < g.width && y < g.height &&
           g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] <=
               threshold;
}

// The box's part of the picture, and which of its pixels lie within radius
// of ink.
// Every 32 rows, whether to go on.
bool Asked(const std::function<bool()>& goOn, std::int32_t row)
{
    return row % 32 != 0 || !goOn || goOn();
}

GreyImage WidenedPart(const GreyImage& grey, int threshold, PixelBox& box, int radius, std::vector<std::uint8_t>& widened,
                      const std::function<bool()>& goOn)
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
    const auto ink = [&](std::int32_t x, std::int32_t y) { return InkAt(part, x, y, threshold); };
    widened.assign(part.pixels.size(), 0);
    std::vector<std::int32_t> span(static_cast<std::size_t>(radius) + 1); // the disc's half width per row
    for (int dy = 0; dy <= radius; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius)
            ++dx;
        span[static_cast<std::size_t>(dy)] = dx;
    }
    for (std::int32_t y = 0; y < h; ++y) {
        if (!Asked(goOn, y))
            return {};
        for (std::int32_t x = 0; x < w; ++x) {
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
    }
    return part;
}

} // namespace

GreyImage WidenInk(const GreyImage& grey, int threshold, PixelBox& box, int radius, const std::function<bool()>& goOn)
{
    std::vector<std::uint8_t> widened;
    GreyImage part = WidenedPart(grey, threshold, box, radius, widened, goOn);
    for (std::size_t i = 0; i < widened.size(); ++i)
        if (widened[i] && part.pixels[i] > threshold)
            part.pixels[i] = 0;
    return part;
}

GreyImage BridgeInkGaps(const GreyImage& grey, int threshold, PixelBox& box, int radius,
                        const std::function<bool()>& goOn)
{
    std::vector<std::uint8_t> widened;
    GreyImage part = WidenedPart(grey, threshold, box, radius, widened, goOn);
    if (part.pixels.empty())
        return part;
    const std::int32_t w = part.width, h = part.height;
    // The pixel steps along sixteen directions, both ways, out to radius.
    constexpr int Directions = 16;
    std::vector<std::array<std::int32_t, 2>> steps(static_cast<std::size_t>(Directions * radius));
    for (int k = 0; k < Directions; ++k)
        for (int step = 1; step <= radius; ++step)
            steps[static_cast<std::size_t>(k * radius + step - 1)] = {
                static_cast<std::int32_t>(std::lround(step * std::cos(std::numbers::pi * k / Directions))),
                static_cast<std::int32_t>(std::lround(step * std::sin(std::numbers::pi * k / Directions)))};
    const auto inkAlong = [&](std::int32_t x, std::int32_t y, int k, std::int32_t sign) {
        for (int step = 0; step < radius; ++step) {
            const auto& d = steps[static_cast<std::size_t>(k * radius + step)];
            if (InkAt(part, x + sign * d[0], y + sign * d[1], threshold))
                return true;
        }
        return false;
    };
    std::vector<std::size_t> bridge;
    for (std::int32_t y = 0; y < h; ++y) {
        if (!Asked(goOn, y))
            return {};
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            if (!widened[i] || part.pixels[i] <= threshold)
                continue;
            for (int k = 0; k < Directions; ++k)
                if (inkAlong(x, y, k, 1) && inkAlong(x, y, k, -1)) {
                    bridge.push_back(i);
                    break;
                }
        }
    }
    for (const std::size_t i : bridge)
        part.pixels[i] = 0;
    return part;
}

} // namespace tv
