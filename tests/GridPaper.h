// A profile drawn on printed grid paper, as a scan or a phone photo of it:
// millimetre squares with a heavier line every fifth, in any colour.
#pragma once

#include "tests/ProfileCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tv::test {

using Rgb = std::array<std::uint8_t, 3>;

struct GridPaper {
    double pitch = 300.0 / 25.4; // 1 mm at 300 dpi
    int majorEvery = 5;          // 5 mm squares of heavier lines
    double fineWidth = 1.2;      // px: 0.1 mm
    double majorWidth = 2.4;     // 0.2 mm
    double turnDegrees = 0.0;    // the sheet turned in the picture
    Rgb colour{200, 200, 200};
};

struct Drawn {
    double lineWidth = 3.0; // 0: filled
    Rgb colour{0, 0, 0};
};

struct Lighting {
    double light = 1.0;  // the far corner's light against the top left's
    double grain = 0.0;  // levels
    double soften = 0.5; // px of edge ramp beyond a pixel's own (a lens's blur)
    std::uint32_t seed = 1;
};

// Three bytes a pixel, rows top to bottom.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The share of a pixel centred at (x, y) the grid covers: the nearer line
// of each direction, the heavier line's share where they cross.
inline double GridCover(const GridPaper& grid, double x, double y, double soften)
{
    const double a = grid.turnDegrees * std::numbers::pi / 180.0;
    const double u = x * std::cos(a) + y * std::sin(a), v = -x * std::sin(a) + y * std::cos(a);
    double cover = 0.0;
    for (const double t : {u, v}) {
        const double k = std::round(t / grid.pitch);
        const double d = std::abs(t - k * grid.pitch);
        const long index = static_cast<long>(k);
        const double half = (index % grid.majorEvery == 0 ? grid.majorWidth : grid.fineWidth) / 2;
        cover = std::max(cover, std::clamp((half - d) / (1.0 + soften) + 0.5, 0.0, 1.0));
    }
    return cover;
}

// The profile in ink over the grid, both printed (their colours multiply
// where they cross), lit and grainy.
inline RgbPicture GridPaperPicture(int width, int height, const TrueCurve& truth, const GridPaper& grid,
                                   const Drawn& drawn, const Lighting& lit)
{
    RgbPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    std::vector<float> ink(static_cast<std::size_t>(width) * height, 0.0f);
    if (drawn.lineWidth > 0) {
        const std::vector<float> d = DistanceField(width, height, truth.Points(), drawn.lineWidth / 2 + 3);
        for (std::size_t i = 0; i < d.size(); ++i)
            ink[i] = static_cast<float>(std::clamp((drawn.lineWidth / 2 - d[i]) / (1.0 + lit.soften) + 0.5, 0.0, 1.0));
    } else {
        GreyImage fill = BlankPage(width, height, 255);
        FillOutline(fill, truth.Points(), 0);
        for (std::size_t i = 0; i < ink.size(); ++i)
            ink[i] = fill.pixels[i] == 0 ? 1.0f : 0.0f;
    }
    Grain noise(lit.seed);
    const double far = std::hypot(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const double g = GridCover(grid, x + 0.5, y + 0.5, lit.soften);
            const double light = 1.0 - (1.0 - lit.light) * std::hypot(x, y) / far;
            const double n = noise.Next(lit.grain);
            for (std::size_t c = 0; c < 3; ++c) {
                const double paper = 250.0 * (1.0 - g * (1.0 - grid.colour[c] / 255.0)) *
                                     (1.0 - ink[i] * (1.0 - drawn.colour[c] / 255.0));
                p.rgb[3 * i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(paper * light + n), 0L, 255L));
            }
        }
    return p;
}

// Rec. 601 luma, as the picture decoders make a colour picture grey.
inline GreyImage LumaOf(const RgbPicture& p)
{
    GreyImage g = BlankPage(p.width, p.height, 255);
    for (std::size_t i = 0; i < g.pixels.size(); ++i)
        g.pixels[i] = static_cast<std::uint8_t>((77u * p.rgb[3 * i] + 150u * p.rgb[3 * i + 1] + 29u * p.rgb[3 * i + 2] + 128u) >> 8);
    return g;
}

} // namespace tv::test
