// Builds .BMP files byte by byte for the bitmap and painting tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv::test {

inline void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Pixel value (colour index) at (x, y) from the top-left corner.
using PixelPattern = std::function<int(int x, int y)>;

struct BmpLayout {
    int width = 8;
    int height = 8;
    bool core = false;                 // 12-byte core header, else 40-byte info header
    std::uint16_t bitCount = 1;
    std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF}; // 0x00RRGGBB per entry
    std::uint32_t coloursUsed = 0;     // info header only
    std::uint32_t headerSize = 0;      // 0: the kind's usual size
    std::string signature = "BM";
    PixelPattern pixel = [](int, int) { return 0; };
};

inline std::uint64_t StrideOf(int width, int bitCount)
{
    return (std::uint64_t(width) * bitCount + 31) / 32 * 4;
}

// The whole file: file header, bitmap header, colour table, rows bottom-up.
// Pixels are packed for 1-bit and 8-bit images; other depths get zero rows.
inline std::string MakeBmp(const BmpLayout& s)
{
    const std::uint32_t hs = s.headerSize ? s.headerSize : (s.core ? 12u : 40u);
    std::string dib;
    PutLe(dib, hs, 4);
    if (s.core) {
        PutLe(dib, std::uint32_t(s.width), 2);
        PutLe(dib, std::uint32_t(s.height), 2);
        PutLe(dib, 1, 2);
        PutLe(dib, s.bitCount, 2);
    } else {
        PutLe(dib, std::uint32_t(s.width), 4);
        PutLe(dib, std::uint32_t(s.height), 4);
        PutLe(dib, 1, 2);
        PutLe(dib, s.bitCount, 2);
        for (int k = 0; k < 4; ++k)
            PutLe(dib, 0, 4); // compression, image size, resolutions
        PutLe(dib, s.coloursUsed, 4);
        PutLe(dib, 0, 4);
    }
    dib.resize(hs, '\0');
    for (std::uint32_t rgb : s.palette) {
        PutLe(dib, rgb & 0xFF, 1);
        PutLe(dib, (rgb >> 8) & 0xFF, 1);
        PutLe(dib, (rgb >> 16) & 0xFF, 1);
        if (!s.core)
            PutLe(dib, 0, 1);
    }
    const std::uint64_t stride = StrideOf(s.width, s.bitCount);
    for (int y = s.height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < s.width; ++x) {
            const int v = s.pixel(x, y);
            if (s.bitCount == 1 && v)
                row[std::size_t(x / 8)] = char(row[std::size_t(x / 8)] | (0x80 >> (x % 8)));
            else if (s.bitCount == 8)
                row[std::size_t(x)] = char(v);
        }
        dib += row;
    }
    std::string file = s.signature.substr(0, 2);
    file.resize(2, '\0');
    PutLe(file, std::uint32_t(14 + dib.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, 14 + hs + std::uint32_t(s.palette.size()) * (s.core ? 3 : 4), 4);
    return file + dib;
}

// A pattern with no period that lines up with bytes or rows.
inline int Speckle(int x, int y)
{
    return ((x * 7 + y * 13 + (x * y) % 5) % 3) == 0;
}

} // namespace tv::test
