// Checks of a page's cut against the outline drawn on it (tests/PagePictures.h).
#pragma once

#include "picture/InkMask.h"
#include "tests/PagePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tv::test {

inline double Distance(double x, double y, const std::vector<PagePoint>& outline)
{
    double best = 1e30;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        best = std::min(best, SegmentDistance(x, y, outline[i], outline[i + 1]));
    return best;
}

inline bool Inside(double x, double y, const std::vector<PagePoint>& outline)
{
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const PagePoint a = outline[i], b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// The cut of a page holds its outline whole and alone: a drawn line with
// ink within two pixels of every point of it and nothing farther than three
// pixels off; a filled shape with all its inside ink (no hole) and nothing
// outside it.
inline void ExpectWholeOutline(const Page& page, const InkMask& cut)
{
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cut.width && y < cut.height &&
               cut.ink[static_cast<std::size_t>(y) * cut.width + x] != 0;
    };
    std::int64_t inside = 0, astray = 0, total = 0;
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            if (!ink(x, y))
                continue;
            ++total;
            const double cx = x + 0.5, cy = y + 0.5;
            if (page.filled ? Inside(cx, cy, page.outline) : Distance(cx, cy, page.outline) <= 3.0)
                ++inside;
            else if (!page.filled || Distance(cx, cy, page.outline) > 2.0)
                ++astray;
        }
    }
    EXPECT_EQ(astray, 0);
    if (page.filled) {
        double area = 0;
        for (std::size_t i = 0, j = page.outline.size() - 1; i < page.outline.size(); j = i++)
            area += (page.outline[j].x - page.outline[i].x) * (page.outline[j].y + page.outline[i].y) / 2;
        EXPECT_GT(inside, 0.995 * std::abs(area));
    }
    // Along the whole outline, ink within two pixels of every point.
    std::int64_t gaps = 0;
    for (std::size_t i = 0; i + 1 < page.outline.size(); ++i) {
        const PagePoint a = page.outline[i], b = page.outline[i + 1];
        const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)) + 1;
        for (int k = 0; k < steps; ++k) {
            const int x = static_cast<int>(a.x + (b.x - a.x) * k / steps);
            const int y = static_cast<int>(a.y + (b.y - a.y) * k / steps);
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = ink(x + dx, y + dy);
            gaps += near ? 0 : 1;
        }
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(total, 0);
}

} // namespace tv::test
