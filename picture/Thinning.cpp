// Guo-Hall thinning over the ink pixels only, with the staircase clean-up after it.
#include "picture/Thinning.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>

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

bool ThinLines(InkMask& mask)
{
    const std::size_t w = static_cast<std::size_t>(mask.width);
    const std::size_t h = static_cast<std::size_t>(mask.height);
    if (w == 0 || h == 0 || mask.ink.size() != w * h)
        return true;
    // The ink's bounding box, copied with a border of paper so that no
    // neighbour read needs a bounds test.
    std::size_t left = w, right = 0, top = h, bottom = 0;
    std::uint64_t inkCount = 0;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = mask.ink.data() + y * w;
        const void* first = std::memchr(row, 1, w);
        if (!first)
            continue;
        std::size_t last = w - 1;
        while (row[last] != 1)
            --last;
        const std::size_t x0 = static_cast<std::size_t>(static_cast<const std::uint8_t*>(first) - row);
        for (std::size_t x = x0; x <= last; ++x)
            inkCount += row[x];
        left = std::min(left, x0);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (top == h)
        return true;
    if (inkCount > MaxThinnedInk)
        return false;
    const std::size_t bw = right - left + 3;
    const std::size_t bh = bottom - top + 3;
    if (bh > std::numeric_limits<std::uint32_t>::max() / bw)
        return false; // positions are kept in 32 bits
    // Bit 0 ink, bits 1 and 2: waiting in the queue of sub-pass 0 or 1.
    std::vector<std::uint8_t> buf(bw * bh, 0);
    for (std::size_t y = top; y <= bottom; ++y)
        std::memcpy(buf.data() + (y - top + 1) * bw + 1, mask.ink.data() + y * w + left, right - left + 1);
    const std::ptrdiff_t offsets[8] = {-static_cast<std::ptrdiff_t>(bw),     -static_cast<std::ptrdiff_t>(bw) + 1, 1,
                                       static_cast<std::ptrdiff_t>(bw) + 1,  static_cast<std::ptrdiff_t>(bw),
                                       static_cast<std::ptrdiff_t>(bw) - 1,  -1,
                                       -static_cast<std::ptrdiff_t>(bw) - 1};
    const auto neighbours = [&](std::size_t at) {
        unsigned bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<unsigned>(buf[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + offsets[k])] &
                                          1u)
                    << k;
        return bits;
    };

    // Each sub-pass judges only the pixels whose neighbourhood changed since
    // that sub-pass last judged them: any other keeps its verdict, which was
    // to stay. Pixels with ink all round are never deleted, so the queues
    // start with the border of the ink, and a deleted pixel puts its ink
    // neighbours back in both. Each sub-pass thus deletes exactly what the
    // whole-ink rescan would, in work proportional to the ink's area.
    std::vector<std::uint32_t> queue[2];
    const auto enqueue = [&](std::size_t at) {
        for (int pass = 0; pass < 2; ++pass) {
            const std::uint8_t flag = static_cast<std::uint8_t>(2u << pass);
            if (!(buf[at] & flag)) {
                buf[at] |= flag;
                queue[pass].push_back(static_cast<std::uint32_t>(at));
            }
        }
    };
    for (std::size_t at = bw; at < bw * (bh - 1); ++at) {
        if ((buf[at] & 1u) && neighbours(at) != 0xFFu)
            enqueue(at);
    }
    std::vector<std::uint32_t> doomed;
    std::vector<std::uint32_t> judged;
    for (int pass = 0; !queue[0].empty() || !queue[1].empty(); pass = 1 - pass) {
        // Parallel: every pixel of a sub-pass is judged on the ink as it
        // stood before the sub-pass.
        judged.swap(queue[pass]);
        queue[pass].clear();
        doomed.clear();
        const std::uint8_t flag = static_cast<std::uint8_t>(2u << pass);
        for (const std::uint32_t at : judged) {
            buf[at] &= static_cast<std::uint8_t>(~flag);
            if ((buf[at] & 1u) && Rules.deletes[pass][neighbours(at)])
                doomed.push_back(at);
        }
        judged.clear();
        for (const std::uint32_t at : doomed)
            buf[at] &= static_cast<std::uint8_t>(~1u);
        for (const std::uint32_t at : doomed)
            for (const std::ptrdiff_t d : offsets) {
                const std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + d);
                if (buf[n] & 1u)
                    enqueue(n);
            }
    }

    // What is left is the centre line, in scan order for the clean-up.
    std::vector<std::uint32_t> inkAt;
    for (std::size_t at = bw; at < bw * (bh - 1); ++at) {
        buf[at] &= 1u;
        if (buf[at])
            inkAt.push_back(static_cast<std::uint32_t>(at));
    }
    // Sequential: each corner removed changes what its neighbours see.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::uint32_t at : inkAt) {
            if (buf[at] && Rules.stair[neighbours(at)]) {
                buf[at] = 0;
                changed = true;
            }
        }
        std::erase_if(inkAt, [&](std::uint32_t at) { return buf[at] == 0; });
    }

    for (std::size_t y = top; y <= bottom; ++y) {
        std::uint8_t* row = mask.ink.data() + y * w;
        std::memcpy(row + left, buf.data() + (y - top + 1) * bw + 1, right - left + 1);
    }
    return true;
}

} // namespace tv
