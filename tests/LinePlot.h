// A one-pixel, 8-connected straight line between two pixels (integer
// Bresenham), both ends included: how the tests and the screenshot tool draw
// a profile's outline into a picture.
#pragma once

#include <cstdlib>

namespace tv::test {

// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1).
template <class Plot>
void PlotLine(int x0, int y0, int x1, int y1, Plot plot)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

} // namespace tv::test
