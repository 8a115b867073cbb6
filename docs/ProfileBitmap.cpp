// Tool: draws the outline of a Selig-format coordinate file (a name line, then
// "x y" pairs in chords) as a black-and-white 1-bit .BMP, the kind of scan the
// program traces. Used by the screenshot script and the benchmarks.
//
//   torvelin-profile-bmp PROFILE.dat OUT.bmp WIDTH HEIGHT CHORD
//
// The chord runs CHORD pixels from a margin on the left, the zero line across
// the middle; the outline is one pixel wide, closed from the last point to
// the first.
#include "tests/LinePlot.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Pair {
    double x, y;
};

std::vector<Pair> ReadProfile(const char* path)
{
    std::ifstream in(path);
    std::vector<Pair> pairs;
    std::string line;
    std::getline(in, line); // the name
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == ',' || c == '\t' || c == '\r')
                c = ' ';
        std::istringstream s(line);
        s.imbue(std::locale::classic());
        Pair p{};
        if (s >> p.x >> p.y)
            pairs.push_back(p);
    }
    return pairs;
}

void Put(std::vector<std::uint8_t>& bits, int stride, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Rows are stored bottom-up; the most significant bit is the leftmost pixel.
    bits[static_cast<std::size_t>(height - 1 - y) * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void Le(std::string& out, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PROFILE.dat OUT.bmp WIDTH HEIGHT CHORD\n", argv[0]);
        return 2;
    }
    const std::vector<Pair> pairs = ReadProfile(argv[1]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const double chord = std::atof(argv[5]);
    if (pairs.size() < 2 || width <= 0 || height <= 0 || chord <= 0) {
        std::fprintf(stderr, "nothing to draw\n");
        return 1;
    }
    const int stride = (width + 31) / 32 * 4;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height, 0);
    const double left = (width - chord) / 2;
    const auto px = [&](const Pair& p) { return static_cast<int>(std::lround(left + p.x * chord)); };
    const auto py = [&](const Pair& p) { return static_cast<int>(std::lround(height / 2.0 - p.y * chord)); };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& a = pairs[i];
        const Pair& b = pairs[(i + 1) % pairs.size()];
        tv::test::PlotLine(px(a), py(a), px(b), py(b), [&](int x, int y) { Put(bits, stride, width, height, x, y); });
    }

    // Index 0 white, 1 black: the ink is the set bits.
    std::string dib;
    Le(dib, 40, 4);
    Le(dib, static_cast<std::uint32_t>(width), 4);
    Le(dib, static_cast<std::uint32_t>(height), 4);
    Le(dib, 1, 2);
    Le(dib, 1, 2);
    Le(dib, 0, 4);
    Le(dib, static_cast<std::uint32_t>(bits.size()), 4);
    Le(dib, 23622, 4); // 600 dpi
    Le(dib, 23622, 4);
    Le(dib, 2, 4);
    Le(dib, 0, 4);
    Le(dib, 0x00FFFFFF, 4);
    Le(dib, 0x00000000, 4);
    dib.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    std::string file = "BM";
    Le(file, static_cast<std::uint32_t>(14 + dib.size()), 4);
    Le(file, 0, 4);
    Le(file, 14 + 40 + 8, 4);
    std::ofstream out(argv[2], std::ios::binary);
    out << file << dib;
    return out ? 0 : 1;
}
