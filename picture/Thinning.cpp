// Guo-Hall thinning over the ink pixels only, with the staircase clean-up after it.
#include "picture/Thinning.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace tv {
namespace {

// Neighbour bits: 0 north, 1 north-east, 2 east, 3 south-east, 4 south,
// 5 south-west, 6 west, 7 north-west (Guo and Hall's p2 to p9).
constexpr int N = 0, NE = 1, E = 2, SE = 3, S = 4, SW = 5, W = 6, NW = 7;

constexpr bool Bit(unsigned bits, int k)
{
    return (bits >> k) & 1u;
}

// Guo and Hall's deletion rule for one sub-pass: the pixel joins exactly one
// run of ink round it (C = 1), it is neither a line's end nor inside the
// ink (N is 2 or 3), and the sub-pass's own side condition holds.
constexpr bool GuoHallDeletes(unsigned bits, int pass)
{
    const bool p2 = Bit(bits, N), p3 = Bit(bits, NE), p4 = Bit(bits, E), p5 = Bit(bits, SE);
    const bool p6 = Bit(bits, S), p7 = Bit(bits, SW), p8 = Bit(bits, W), p9 = Bit(bits, NW);
    const int c = (!p2 && (p3 || p4)) + (!p4 && (p5 || p6)) + (!p6 && (p7 || p8)) + (!p8 && (p9 || p2));
    const int n1 = (p9 || p2) + (p3 || p4) + (p5 || p6) + (p7 || p8);
    const int n2 = (p2 || p3) + (p4 || p5) + (p6 || p7) + (p8 || p9);
    const int n = std::min(n1, n2);
    const bool m = pass == 0 ? ((p6 || p7 || !p9) && p8) : ((p2 || p3 || !p5) && p4);
    return c == 1 && n >= 2 && n <= 3 && !m;
}

// Yokoi's connectivity number for 8-connected ink: 1 when removing the
// pixel changes neither the islands nor the holes around it.
constexpr int Yokoi8(unsigned bits)
{
    // Counter-clockwise from east, as the formula is written.
    const int order[8] = {E, NE, N, NW, W, SW, S, SE};
    int y[9] = {};
    for (int k = 0; k < 8; ++k)
        y[k] = Bit(bits, order[k]) ? 0 : 1;
    y[8] = y[0];
    int sum = 0;
    for (int k = 0; k < 8; k += 2)
        sum += y[k] - y[k] * y[(k + 1) % 9] * y[(k + 2) % 9];
    return sum;
}

// The corner of a staircase: two of its side neighbours meet at a corner, so
// the line stays 8-connected without it.
constexpr bool StairCorner(unsigned bits)
{
    const bool n = Bit(bits, N), e = Bit(bits, E), s = Bit(bits, S), w = Bit(bits, W);
    const bool corner = (n && e) || (e && s) || (s && w) || (w && n);
    return corner && Yokoi8(bits) == 1;
}

struct Tables {
    std::array<bool, 256> deletes[2]{};
    std::array<bool, 256> stair{};
};

constexpr Tables MakeTables()
{
    Tables t;
    for (unsigned bits = 0; bits < 256; ++bits) {
        t.deletes[0][bits] = GuoHallDeletes(bits, 0);
        t.deletes[1][bits] = GuoHallDeletes(bits, 1);
        t.stair[bits] = StairCorner(bits);
    }
    return t;
}

constexpr Tables Rules = MakeTables();

} // namespace

void ThinLines(InkMask& mask)
{
    const std::size_t w = static_cast<std::size_t>(mask.width);
    const std::size_t h = static_cast<std::size_t>(mask.height);
    if (w == 0 || h == 0 || mask.ink.size() != w * h)
        return;
    // The ink's bounding box, copied with a border of paper so that no
    // neighbour read needs a bounds test.
    std::size_t left = w, right = 0, top = h, bottom = 0;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = mask.ink.data() + y * w;
        const void* first = std::memchr(row, 1, w);
        if (!first)
            continue;
        std::size_t last = w - 1;
        while (row[last] != 1)
            --last;
        left = std::min(left, static_cast<std::size_t>(static_cast<const std::uint8_t*>(first) - row));
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (top == h)
        return;
    const std::size_t bw = right - left + 3;
    const std::size_t bh = bottom - top + 3;
    std::vector<std::uint8_t> buf(bw * bh, 0);
    std::vector<std::size_t> inkAt; // positions in buf, in scan order
    for (std::size_t y = top; y <= bottom; ++y) {
        const std::uint8_t* row = mask.ink.data() + y * w;
        for (std::size_t x = left; x <= right; ++x) {
            if (row[x] == 1) {
                const std::size_t at = (y - top + 1) * bw + (x - left + 1);
                buf[at] = 1;
                inkAt.push_back(at);
            }
        }
    }
    const std::ptrdiff_t offsets[8] = {-static_cast<std::ptrdiff_t>(bw),     -static_cast<std::ptrdiff_t>(bw) + 1, 1,
                                       static_cast<std::ptrdiff_t>(bw) + 1,  static_cast<std::ptrdiff_t>(bw),
                                       static_cast<std::ptrdiff_t>(bw) - 1,  -1,
                                       -static_cast<std::ptrdiff_t>(bw) - 1};
    const auto neighbours = [&](std::size_t at) {
        unsigned bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<unsigned>(buf[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + offsets[k])])
                    << k;
        return bits;
    };

    std::vector<std::size_t> doomed;
    for (bool changed = true; changed;) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            // Parallel: every pixel of a sub-pass is judged on the ink as it
            // stood before the sub-pass.
            doomed.clear();
            for (const std::size_t at : inkAt) {
                if (Rules.deletes[pass][neighbours(at)])
                    doomed.push_back(at);
            }
            if (doomed.empty())
                continue;
            changed = true;
            for (const std::size_t at : doomed)
                buf[at] = 0;
            std::erase_if(inkAt, [&](std::size_t at) { return buf[at] == 0; });
        }
    }
    // Sequential: each corner removed changes what its neighbours see.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::size_t at : inkAt) {
            if (buf[at] && Rules.stair[neighbours(at)]) {
                buf[at] = 0;
                changed = true;
            }
        }
        std::erase_if(inkAt, [&](std::size_t at) { return buf[at] == 0; });
    }

    for (std::size_t y = top; y <= bottom; ++y) {
        std::uint8_t* row = mask.ink.data() + y * w;
        std::memcpy(row + left, buf.data() + (y - top + 1) * bw + 1, right - left + 1);
    }
}

} // namespace tv
