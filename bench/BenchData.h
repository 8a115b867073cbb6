// What the benchmarks work on: the A4 600 dpi one-bit scan, a full profile,
// and the state of a 1280 x 800 frame over the scan.
#pragma once

#include "core/Drawing.h"
#include "picture/GreyImage.h"
#include "state/AppState.h"
#include "tests/BmpBuilder.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv::bench {

constexpr int ScanWidth = 4960;
constexpr int ScanHeight = 7016;

// The bytes of the whole .BMP file of the scan: white, with a black ellipse
// outline near its top-left corner, the part a frame shows.
inline std::string A4ScanFileBytes()
{
    using tv::test::PutLe;
    const std::uint32_t stride = (ScanWidth + 31) / 32 * 4;
    std::string file = "BM";
    PutLe(file, 14 + 48 + stride * ScanHeight, 4);
    PutLe(file, 0, 4);
    PutLe(file, 14 + 48, 4);
    for (std::uint32_t v : {40u, std::uint32_t(ScanWidth), std::uint32_t(ScanHeight)})
        PutLe(file, v, 4);
    PutLe(file, 1, 2);
    PutLe(file, 1, 2);
    for (int k = 0; k < 6; ++k)
        PutLe(file, 0, 4);
    PutLe(file, 0x000000, 4); // 0 = black
    PutLe(file, 0xFFFFFF, 4); // 1 = white
    std::string rows(std::size_t(stride) * ScanHeight, '\xFF');
    for (int k = 0; k < 20000; ++k) {
        const double t = 2 * 3.14159265358979 * k / 20000;
        const int x = int(640 + 600 * std::cos(t));
        const int row = ScanHeight - 1 - int(400 + 300 * std::sin(t));
        rows[std::size_t(row) * stride + std::size_t(x / 8)] &= char(~(0x80 >> (x % 8)));
    }
    return file + rows;
}

// The A4 scan of a 250 mm rib's profile at 600 dpi, as the tracer reads a
// one-bit picture (0 ink, 255 paper): a NACA 2412 of chord 4400 px as a
// one-pixel line across the page, with scattered specks.
inline GreyImage A4ProfilePage()
{
    GreyImage g;
    g.width = ScanWidth;
    g.height = ScanHeight;
    g.pixels.assign(static_cast<std::size_t>(ScanWidth) * ScanHeight, 255);
    const auto ink = [&](double x, double y) {
        const long c = static_cast<long>(std::floor(x)), r = static_cast<long>(std::floor(y));
        if (c >= 0 && r >= 0 && c < ScanWidth && r < ScanHeight)
            g.pixels[static_cast<std::size_t>(r) * ScanWidth + static_cast<std::size_t>(c)] = 0;
    };
    const double chord = 4400, left = 280, middle = 3000;
    for (const int side : {1, -1})
        for (int k = 0; k <= 400000; ++k) {
            const double u = static_cast<double>(k) / 400000, x = u * u; // dense at the nose
            const double t = 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                    0.1036 * x * x * x * x);
            const double camber = x < 0.4 ? 0.02 / 0.16 * (0.8 * x - x * x) : 0.02 / 0.36 * (0.2 + 0.8 * x - x * x);
            ink(left + chord * x, middle - chord * (camber + side * t));
        }
    for (int k = 0; k < 2000; ++k)
        ink((k * 7919) % ScanWidth, (k * 104729) % ScanHeight);
    return g;
}

// A closed profile of MaxPoints points, trailing edge first, upper surface then lower.
inline std::unique_ptr<Drawing> FullProfile()
{
    auto d = std::make_unique<Drawing>();
    const int half = MaxPoints / 2;
    for (int i = 0; i < MaxPoints; ++i) {
        const double t = i < half ? 1.0 - double(i) / half : double(i - half) / half;
        const double y = 60.0 * std::sqrt(t) * (1.0 - t) * (i < half ? 1 : -1);
        (*d)[d->count++] = {static_cast<std::int32_t>(t * 790), static_cast<std::int32_t>(y)};
    }
    return d;
}

// A 1280 x 800 client with grid 20 at zoom, the scan's corner at the window's
// top so that it fills the client area, and an outline of MaxPoints points;
// the picture is the caller's to give.
inline void SetUpFrameState(AppState& state, float zoom)
{
    state.client = {1280, 800};
    state.doc.view = {10, 400, zoom};
    state.doc.imageOffset = {10, 400};
    state.choices.gridChoice = CmdGrid20;
    Drawing& outline = state.doc.drawing;
    for (int i = 0; i < MaxPoints; ++i) {
        const double t = 2 * 3.14159265358979 * i / MaxPoints;
        outline[i] = {std::int32_t(1200 + 1200 * std::cos(t)), std::int32_t(300 * std::sin(t) + (i % 3))};
    }
    outline.count = MaxPoints;
}

} // namespace tv::bench
