// A printed page photographed at an angle, made from a real profile: the page, the camera, the photo.
#pragma once

#include "tests/ProfileCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv::test {

// An A4 page, portrait, 1300 px wide, the profile printed on it with a
// 3-pixel pen, its leading edge at (100, 900).
constexpr int PageWidth = 1300;
constexpr int PageHeight = 1838; // 1300 x sqrt(2)

struct Camera {
    double keystone = 0.0; // 1 - width at the top / width at the bottom
    double turnDegrees = 0.0;
    int width = 2600;
    int height = 3150;
    // Photo pixels per page pixel at the page's middle: a 12-megapixel
    // phone photo of an A4 page holds the page at some 2800 pixels, this one
    // at 2400 (the rib's chord some 1400 pixels).
    double scale = 1.3;
};

// Where a page point lands in the photo: the page tilted away at the top
// about its middle, seen through a pinhole, turned, centred.
struct Projection {
    Camera cam;
    double d = 0.0, sinT = 0.0, cosT = 1.0;

    explicit Projection(const Camera& c) : cam(c)
    {
        // The top and bottom widths go as 1 / (d -+ a), a = (H / 2) sin t.
        d = 4000.0;
        const double a = c.keystone * d / (2.0 - c.keystone);
        sinT = std::min(0.99, a / (PageHeight / 2.0));
        cosT = std::sqrt(1 - sinT * sinT);
    }
    Vec Forward(Vec page) const
    {
        const double X = page.x - PageWidth / 2.0, Y = page.y - PageHeight / 2.0;
        const double z = d - Y * sinT; // the top leans away
        const double x = cam.scale * d * X / z, y = cam.scale * d * Y * cosT / z;
        const double t = cam.turnDegrees * std::numbers::pi / 180.0;
        return {cam.width / 2.0 + x * std::cos(t) - y * std::sin(t), cam.height / 2.0 + x * std::sin(t) + y * std::cos(t)};
    }
    Vec Backward(Vec photo) const
    {
        const double t = cam.turnDegrees * std::numbers::pi / 180.0;
        const double px = photo.x - cam.width / 2.0, py = photo.y - cam.height / 2.0;
        const double x = (px * std::cos(t) + py * std::sin(t)) / cam.scale;
        const double y = (-px * std::sin(t) + py * std::cos(t)) / cam.scale;
        // y (d - Y s) = d Y c  ->  Y = y d / (d c + y s)
        const double Y = y * d / (d * cosT + y * sinT);
        const double X = x * (d - Y * sinT) / d;
        return {X + PageWidth / 2.0, Y + PageHeight / 2.0};
    }
};

GreyImage PrintedPage(const TrueCurve& truth)
{
    GreyImage page = test::BlankPage(PageWidth, PageHeight, 255);
    const std::vector<float> dist = test::DistanceField(PageWidth, PageHeight, truth.Points(), 4.0);
    for (std::size_t i = 0; i < dist.size(); ++i)
        page.pixels[i] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(dist[i] - 1.5 + 0.5, 0.0, 1.0)));
    return page;
}

// The photo as ink levels (the table a dark grey), four samples a pixel,
// then blurred, lit unevenly and grainy.
GreyImage PhotoOfPage(const GreyImage& page, const Projection& p, std::uint32_t seed)
{
    GreyImage ink = test::BlankPage(p.cam.width, p.cam.height, 0);
    for (int r = 0; r < p.cam.height; ++r)
        for (int c = 0; c < p.cam.width; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                const Vec q = p.Backward({c + 0.25 + 0.5 * (k % 2), r + 0.25 + 0.5 * (k / 2)});
                const int x = static_cast<int>(std::floor(q.x)), y = static_cast<int>(std::floor(q.y));
                sum += x >= 0 && y >= 0 && x < PageWidth && y < PageHeight
                           ? page.pixels[static_cast<std::size_t>(y) * PageWidth + static_cast<std::size_t>(x)]
                           : 75.0;
            }
            ink.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(p.cam.width) + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::lround(sum / 4));
        }
    return test::PhotoOf(ink, 1.0, 0.7, 4.0, seed);
}

} // namespace tv::test
