// The A4 600 dpi one-bit scan the benchmarks load and draw: white, with a
// black ellipse outline near its top-left corner, the part a frame shows.
#pragma once

#include "tests/BmpBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tv::bench {

constexpr int ScanWidth = 4960;
constexpr int ScanHeight = 7016;

// The bytes of the whole .BMP file.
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

} // namespace tv::bench
