// Grey pages of real profiles at the sizes users have, made in the test: a
// clean scan, a noisy vignetted photo of a drawn line, a photo of a filled rib.
#pragma once

#include "picture/GreyImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tv::test {

struct PagePoint {
    double x;
    double y;
};

// A Selig-format .dat of tests/data/airfoils in chords (x 0 to 1, y up).
inline std::vector<PagePoint> AirfoilInChords(const std::string& file)
{
    std::ifstream in(std::string(TORVELIN_TEST_DATA) + "/airfoils/" + file);
    std::vector<PagePoint> points;
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == ',' || c == '\t')
                c = ' ';
        double x = 0, y = 0;
        char extra = 0;
        if (std::sscanf(line.c_str(), " %lf %lf %c", &x, &y, &extra) == 2 && x >= -0.01 && x <= 1.01)
            points.push_back({x, y});
    }
    return points;
}

// The outline in page pixels: chord pixels long, the leading edge at
// (left, middle), y down as a picture's rows run.
inline std::vector<PagePoint> OnPage(const std::vector<PagePoint>& chords, double chord, double left, double middle)
{
    std::vector<PagePoint> page;
    for (const PagePoint& p : chords)
        page.push_back({left + p.x * chord, middle - p.y * chord});
    return page;
}

inline GreyImage BlankPage(int width, int height, std::uint8_t paper)
{
    GreyImage g;
    g.width = width;
    g.height = height;
    g.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), paper);
    return g;
}

// Distance from (px, py) to the segment a-b.
inline double SegmentDistance(double px, double py, PagePoint a, PagePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

// Darkens the page along the closed polyline: a line of the given width whose
// edge pixels are covered in part (antialiased), ink at level ink.
inline void DrawLine(GreyImage& g, const std::vector<PagePoint>& outline, double width, std::uint8_t ink)
{
    const double half = width / 2.0;
    const int reach = static_cast<int>(std::ceil(half + 1.0));
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const PagePoint a = outline[i], b = outline[i + 1];
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))) - reach);
        const int x1 = std::min(g.width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))) + reach);
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))) - reach);
        const int y1 = std::min(g.height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))) + reach);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double cover = std::clamp(half + 0.5 - SegmentDistance(x + 0.5, y + 0.5, a, b), 0.0, 1.0);
                std::uint8_t& v = g.pixels[static_cast<std::size_t>(y) * g.width + x];
                const double level = 255.0 - cover * (255.0 - ink); // against white, combined by min below
                v = std::min<std::uint8_t>(v, static_cast<std::uint8_t>(std::lround(std::max<double>(level, ink))));
            }
        }
    }
}

// Fills the closed outline with ink (even-odd rule, row by row at pixel centres).
inline void FillOutline(GreyImage& g, const std::vector<PagePoint>& outline, std::uint8_t ink)
{
    double top = 1e30, bottom = -1e30;
    for (const PagePoint& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> cuts;
    for (int y = std::max(0, static_cast<int>(top)); y <= std::min(g.height - 1, static_cast<int>(bottom) + 1); ++y) {
        const double cy = y + 0.5;
        cuts.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const PagePoint a = outline[i], b = outline[(i + 1) % outline.size()];
            if ((a.y <= cy) != (b.y <= cy))
                cuts.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
            const int xa = std::max(0, static_cast<int>(std::ceil(cuts[k] - 0.5)));
            const int xb = std::min(g.width - 1, static_cast<int>(std::floor(cuts[k + 1] - 0.5)));
            for (int x = xa; x <= xb; ++x)
                g.pixels[static_cast<std::size_t>(y) * g.width + x] = ink;
        }
    }
}

// The part of a page that the outline's ink touches, with a margin: where
// the erosion and the blur have work to do.
struct PageBox {
    int x0, y0, x1, y1; // inclusive
};

inline PageBox BoxAround(const GreyImage& g, const std::vector<PagePoint>& outline, int margin)
{
    PageBox b{g.width, g.height, 0, 0};
    for (const PagePoint& p : outline) {
        b.x0 = std::min(b.x0, static_cast<int>(p.x) - margin);
        b.y0 = std::min(b.y0, static_cast<int>(p.y) - margin);
        b.x1 = std::max(b.x1, static_cast<int>(p.x) + margin);
        b.y1 = std::max(b.y1, static_cast<int>(p.y) + margin);
    }
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, g.width - 1), std::min(b.y1, g.height - 1)};
}

// The ink shrunk by one pixel: each pixel takes the brightest of its 3 x 3.
inline void Erode(GreyImage& g, PageBox b)
{
    const GreyImage in = g;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            std::uint8_t v = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, g.width - 1), ny = std::clamp(y + dy, 0, g.height - 1);
                    v = std::max(v, in.pixels[static_cast<std::size_t>(ny) * g.width + nx]);
                }
            g.pixels[static_cast<std::size_t>(y) * g.width + x] = v;
        }
}

// A 3 x 3 box blur, rows then columns.
inline void Blur(GreyImage& g, PageBox b)
{
    std::vector<std::uint16_t> rows(g.pixels.size());
    const int w = g.width, h = g.height;
    for (int y = std::max(b.y0 - 1, 0); y <= std::min(b.y1 + 1, h - 1); ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w;
            rows[at + x] = static_cast<std::uint16_t>(g.pixels[at + std::max(x - 1, 0)] + g.pixels[at + x] +
                                                      g.pixels[at + std::min(x + 1, w - 1)]);
        }
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const int up = std::max(y - 1, 0), down = std::min(y + 1, h - 1);
            const int sum = rows[static_cast<std::size_t>(up) * w + x] + rows[static_cast<std::size_t>(y) * w + x] +
                            rows[static_cast<std::size_t>(down) * w + x];
            g.pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((sum + 4) / 9);
        }
}

// A camera's light: full in the middle, falling off with the square of the
// distance to `corner` (0.7) in the corners; then Gaussian grain of sigma
// levels (from a table, so that 35 million pixels take a moment).
inline void Photograph(GreyImage& g, double corner, double sigma, unsigned seed)
{
    std::array<float, 4096> grain{};
    std::uint32_t s = seed * 2654435761u + 1u;
    const auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return (static_cast<double>(s >> 8) + 0.5) / 16777216.0;
    };
    for (float& v : grain) // Box-Muller
        v = static_cast<float>(sigma * std::sqrt(-2.0 * std::log(next())) * std::cos(6.283185307179586 * next()));
    const double cx = g.width / 2.0, cy = g.height / 2.0;
    const double r2max = cx * cx + cy * cy;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const double r2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r2max;
            std::uint8_t& v = g.pixels[static_cast<std::size_t>(y) * g.width + x];
            s = s * 1664525u + 1013904223u;
            const double level = v * (1.0 - (1.0 - corner) * r2) + grain[s >> 20];
            v = static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
        }
}

// The pages the cut is tried on, each with the outline drawn on it.
struct Page {
    const char* what;
    GreyImage grey;
    std::vector<PagePoint> outline;
    bool filled = false;
};

// An A4 photo at 600 dpi (4960 x 7016) of a profile drawn with a 4-pixel
// line, chord 3500: the line eroded and blurred, the light falling off to
// 70 % in the corners, Gaussian grain of 5 levels. Ink is 0.07 % of it.
inline Page NoisyA4Photo(const std::vector<PagePoint>& chords)
{
    Page page{"noisy vignetted A4 photo", BlankPage(4960, 7016, 235), OnPage(chords, 3500, 730, 3508)};
    DrawLine(page.grey, page.outline, 4.0, 30);
    const PageBox box = BoxAround(page.grey, page.outline, 6);
    Erode(page.grey, box);
    Blur(page.grey, box);
    Photograph(page.grey, 0.7, 5.0, 1);
    return page;
}

// The same page scanned: white paper, a black antialiased one-pixel line.
inline Page CleanA4Scan(const std::vector<PagePoint>& chords)
{
    Page page{"clean A4 scan", BlankPage(4960, 7016, 255), OnPage(chords, 3500, 730, 3508)};
    DrawLine(page.grey, page.outline, 1.0, 0);
    return page;
}

// A grey A4 sheet at 600 dpi: paper at 245, a 3-pixel line blurred; no grain yet.
inline Page GreyA4Sheet(const char* what, const std::vector<PagePoint>& chords)
{
    Page page{what, BlankPage(4960, 7016, 245), OnPage(chords, 3500, 730, 3508)};
    DrawLine(page.grey, page.outline, 3.0, 20);
    Blur(page.grey, BoxAround(page.grey, page.outline, 3));
    return page;
}

// The grey sheet scanned: grain of 2 levels.
inline Page GreyA4Scan(const std::vector<PagePoint>& chords)
{
    Page page = GreyA4Sheet("grey A4 scan", chords);
    Photograph(page.grey, 1.0, 2.0, 3);
    return page;
}

// The same sheet scanned under a lid that leaves a light grey border (205)
// round it and a shadow darkening to 150 along its left edge.
inline Page GreyA4ScanWithBorder(const std::vector<PagePoint>& chords)
{
    Page page = GreyA4Sheet("grey A4 scan with a border", chords);
    const int w = page.grey.width, h = page.grey.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t& v = page.grey.pixels[static_cast<std::size_t>(y) * w + x];
            if (x < 120 || y < 120 || x >= w - 120 || y >= h - 120)
                v = 205;
            if (x < 300)
                v = std::min<std::uint8_t>(v, static_cast<std::uint8_t>(150 + 80 * x / 300));
        }
    Photograph(page.grey, 1.0, 2.0, 3);
    return page;
}

// A 4000 x 3000 phone photo of a cut rib lying on paper: the profile
// filled, its edge blurred, the light falling to 75 %, grain of 4 levels.
inline Page FilledRibPhoto(const std::vector<PagePoint>& chords)
{
    Page page{"photo of a filled rib", BlankPage(4000, 3000, 225), OnPage(chords, 3200, 400, 1500), true};
    FillOutline(page.grey, page.outline, 70);
    Blur(page.grey, BoxAround(page.grey, page.outline, 3));
    Photograph(page.grey, 0.75, 4.0, 2);
    return page;
}

// A solid print of the profile on white paper, 4000 x 3000.
inline Page SolidPrint(const std::vector<PagePoint>& chords)
{
    Page page{"solid print", BlankPage(4000, 3000, 240), OnPage(chords, 3000, 500, 1500), true};
    FillOutline(page.grey, page.outline, 20);
    return page;
}

} // namespace tv::test
