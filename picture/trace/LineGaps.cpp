// The ink widened by a disc (stamped round the ink's edge pixels only: a
// disc round an inner pixel lies within the discs round the edge), and the
// gaps between pieces of ink filled.
#include "picture/trace/LineGaps.h"

#include "picture/trace/OutlineTracer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

namespace tv {
namespace {

// Coordinates outside the picture read as paper, so callers can look at neighbours and step along
// rays without clipping first. Given a cut-out part, this also holds beyond the part's own edge,
// whatever the picture has there.
bool InkAt(const GreyImage& g, std::int32_t x, std::int32_t y, int threshold)
{
    return x >= 0 && y >= 0 && x < g.width && y < g.height &&
           g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] <=
               threshold;
}

// Every 32 rows, whether to go on.
bool Asked(const std::function<bool()>& goOn, std::int32_t row)
{
    // Row 0 asks too, so a goOn that already answers false stops a pass at its first row. An empty
    // goOn lets every row through.
    return row % 32 != 0 || !goOn || goOn();
}

void ClipBox(PixelBox& box, std::int32_t width, std::int32_t height)
{
    // A box lying wholly outside comes out reversed: columns 120 to 150 in a picture 100 wide
    // become 120 to 100. BlankPart turns that negative width into 0.
    box.left = std::max(0, box.left);
    box.top = std::max(0, box.top);
    box.right = std::min(width, box.right);
    box.bottom = std::min(height, box.bottom);
}

GreyImage BlankPart(const PixelBox& box)
{
    GreyImage part;
    part.width = std::max(0, box.right - box.left);
    part.height = std::max(0, box.bottom - box.top);
    // The new pixels are 0, which would read as ink, so both PartOf overloads write every one of
    // them.
    part.pixels.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    return part;
}

// The box's part of the picture, the box clipped to it.
GreyImage PartOf(const GreyImage& grey, PixelBox& box)
{
    // The caller's box is changed in place and afterwards tells where the part's pixel (0, 0) lies
    // in the picture.
    ClipBox(box, grey.width, grey.height);
    GreyImage part = BlankPart(box);
    const std::int32_t w = part.width, h = part.height;
    for (std::int32_t y = 0; y < h; ++y) {
        // The source advances by the picture's width, the part by its own: with a picture 100 wide
        // and a box at left 10, top 2, the first copy starts at index 210.
        const std::uint8_t* from = grey.pixels.data() +
                                   static_cast<std::size_t>(y + box.top) * static_cast<std::size_t>(grey.width) +
                                   static_cast<std::size_t>(box.left);
        std::copy(from, from + w, part.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w));
    }
    return part;
}

// A one-bit page's part as the grey 0 for ink, 255 for paper.
GreyImage PartOf(const PackedInkPage& page, PixelBox& box)
{
    ClipBox(box, page.width, page.height);
    GreyImage part = BlankPart(box);
    const std::int32_t w = part.width, h = part.height;
    for (std::int32_t y = 0; y < h; ++y) {
        std::uint8_t* out = part.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (std::int32_t x = 0; x < w; ++x)
            out[x] = page.Ink(x + box.left, y + box.top) ? 0 : 255;
    }
    return part;
}

// Which of the part's pixels lie within radius of ink; empty when goOn
// answers false.
std::vector<std::uint8_t> WidenedPixels(const GreyImage& part, int threshold, int radius,
                                        const std::function<bool()>& goOn)
{
    const std::int32_t w = part.width, h = part.height;
    const auto ink = [&](std::int32_t x, std::int32_t y) { return InkAt(part, x, y, threshold); };
    std::vector<std::uint8_t> widened(part.pixels.size(), 0);
    // For radius 2 the half widths are 2, 1, 0: at dy = 1, 1 + 1 fits within 4 but 4 + 1 does not.
    // The radius must not be negative, as it sizes this table.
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
            // Ink with ink on all four sides is skipped, so ink deeper than radius stays 0 in the
            // result. Both callers read the result for paper pixels alone. Ink on the part's
            // border counts as edge.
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
    return widened;
}

GreyImage Widen(GreyImage part, int threshold, int radius, const std::function<bool()>& goOn)
{
    const std::vector<std::uint8_t> widened = WidenedPixels(part, threshold, radius, goOn);
    // A cancelled pass returns an empty vector, which the size tells apart from a finished one. An
    // empty part matches at size 0 and passes through unchanged.
    if (widened.size() != part.pixels.size())
        return {};
    // Pixels that are already ink keep their grey.
    for (std::size_t i = 0; i < widened.size(); ++i)
        if (widened[i] && part.pixels[i] > threshold)
            part.pixels[i] = 0;
    return part;
}

GreyImage Bridge(GreyImage part, int threshold, int radius, const std::function<bool()>& goOn)
{
    const std::vector<std::uint8_t> widened = WidenedPixels(part, threshold, radius, goOn);
    if (widened.size() != part.pixels.size())
        return {};
    const std::int32_t w = part.width, h = part.height;
    // The pixel steps along sixteen directions, both ways, out to radius.
    constexpr int Directions = 16;
    // Laid out direction by direction, radius entries each. The angles cover half a turn, and
    // inkAlong's sign gives the other half. For radius 3 at 45 degrees, rounding gives (1, 1), (1,
    // 1), (2, 2); the repeat is harmless.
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
    // Collected first and filled after the scan: inkAlong reads part, so a pixel filled at once
    // would count as ink for later ones and the filling would spread.
    std::vector<std::size_t> bridge;
    for (std::int32_t y = 0; y < h; ++y) {
        if (!Asked(goOn, y))
            return {};
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            // The disc also limits what rounding lets through: at radius 1 the diagonal step
            // reaches (1, 1), farther than 1, so a pixel touching ink just at a corner is left
            // alone.
            if (!widened[i] || part.pixels[i] <= threshold)
                continue;
            // Both ways must meet ink along the same direction. With radius 3 and ink at columns
            // 10 and 14 of a row, the paper at 11, 12 and 13 qualifies.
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

} // namespace

GreyImage WidenInk(const GreyImage& grey, int threshold, PixelBox& box, int radius, const std::function<bool()>& goOn)
{
    return Widen(PartOf(grey, box), threshold, radius, goOn);
}

GreyImage BridgeInkGaps(const GreyImage& grey, int threshold, PixelBox& box, int radius,
                        const std::function<bool()>& goOn)
{
    return Bridge(PartOf(grey, box), threshold, radius, goOn);
}

GreyImage WidenInk(const TracePicture& picture, PixelBox& box, int radius, const std::function<bool()>& goOn)
{
    // A packed page takes precedence over the grey. Its part holds just 0 and 255, so 127
    // separates them and picture.threshold plays no role.
    if (picture.bits.width > 0)
        return Widen(PartOf(picture.bits, box), 127, radius, goOn);
    return WidenInk(picture.grey, picture.threshold, box, radius, goOn);
}

GreyImage BridgeInkGaps(const TracePicture& picture, PixelBox& box, int radius, const std::function<bool()>& goOn)
{
    if (picture.bits.width > 0)
        return Bridge(PartOf(picture.bits, box), 127, radius, goOn);
    return BridgeInkGaps(picture.grey, picture.threshold, box, radius, goOn);
}

} // namespace tv
