// What the benchmarks work on: the A4 600 dpi one-bit scan, a full profile,
// and the state of a 1280 x 800 frame over the scan.
#pragma once

#include "core/Drawing.h"
#include "state/AppState.h"
#include "tests/BmpBuilder.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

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
