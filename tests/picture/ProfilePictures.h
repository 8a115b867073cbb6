// Pictures of real profiles made in the tests: the clean one-pixel outline, and photos, scans and plots of it.
#pragma once

#include "files/ImageDib.h"
#include "picture/DecodedPicture.h"
#include "picture/PictureDecoder.h"
#include "picture/PictureToBitmap.h"
#include "tests/LinePlot.h"
#include "tests/PagePictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

// Chord and placement of every profile picture: 600 pixels of chord, the
// leading edge 40 pixels from the left, the chord line across the middle.
constexpr int PictureWidth = 720;
constexpr int PictureHeight = 300;
constexpr double Chord = 600.0;
constexpr double LeftMargin = 40.0;

// A Selig-format .dat of tests/data/airfoils as pixel positions.
inline QPolygonF ProfileOutline(const std::string& file)
{
    QPolygonF outline;
    for (const PagePoint& p : AirfoilInChords(file))
        outline << QPointF(LeftMargin + p.x * Chord, PictureHeight / 2.0 - p.y * Chord);
    return outline;
}

// One-pixel 8-connected line through the outline's points (integer
// Bresenham between rounded vertices): the clean drawing of the profile.
inline std::vector<std::uint8_t> CleanInk(const QPolygonF& outline)
{
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0);
    const auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < PictureWidth && y < PictureHeight)
            ink[static_cast<std::size_t>(y) * PictureWidth + x] = 1;
    };
    for (int i = 0; i + 1 < outline.size(); ++i) {
        const int x0 = static_cast<int>(std::lround(outline[i].x())), y0 = static_cast<int>(std::lround(outline[i].y()));
        const int x1 = static_cast<int>(std::lround(outline[i + 1].x())),
                  y1 = static_cast<int>(std::lround(outline[i + 1].y()));
        PlotLine(x0, y0, x1, y1, plot);
    }
    return ink;
}

// The clean outline as the one-bit bitmap a user would have drawn.
inline ImageDib CleanBitmap(const QPolygonF& outline)
{
    InkMask mask;
    mask.width = PictureWidth;
    mask.height = PictureHeight;
    mask.ink = CleanInk(outline);
    return MakeBlackAndWhiteDib(mask);
}

// Paper lit unevenly (brighter at the top left, a darker corner), ink where
// ink says, Gaussian noise, and dark specks scattered over the page.
inline QImage PhotoOf(const std::vector<std::uint8_t>& ink, QColor paper, QColor inkColour, double noise, int specks,
                      unsigned seed)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    std::normal_distribution<double> grain(0.0, noise);
    for (int y = 0; y < PictureHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PictureWidth; ++x) {
            const double light = 1.0 - 0.45 * std::hypot(x - 60.0, y - 20.0) / std::hypot(PictureWidth, PictureHeight);
            const QColor c = ink[static_cast<std::size_t>(y) * PictureWidth + x] ? inkColour : paper;
            const auto channel = [&](int v) {
                return std::clamp(static_cast<int>(std::lround(v * light + (noise > 0 ? grain(rng) : 0.0))), 0, 255);
            };
            row[x] = qRgb(channel(c.red()), channel(c.green()), channel(c.blue()));
        }
    }
    std::uniform_int_distribution<int> px(0, PictureWidth - 3), py(0, PictureHeight - 3), size(1, 2);
    for (int i = 0; i < specks; ++i) {
        const int x = px(rng), y = py(rng), s = size(rng);
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx)
                image.setPixel(x + dx, y + dy, qRgb(40, 40, 50));
    }
    return image;
}

// The profile drawn by a plotter or a scanner: an antialiased line of the
// given width, optionally with filled dots along it and a title beside the
// trailing edge.
inline QImage DrawnOf(const QPolygonF& outline, double lineWidth, double dotRadius, bool title)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 20, 20), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(outline);
    if (dotRadius > 0) {
        p.setBrush(QColor(20, 20, 20));
        for (int i = 0; i < outline.size(); i += 8)
            p.drawEllipse(outline[i], dotRadius, dotRadius);
    }
    if (title) {
        QFont font;
        font.setPixelSize(14);
        p.setFont(font);
        p.drawText(QPointF(LeftMargin + Chord - 120, PictureHeight - 20.0), "Profile, chord 600 px");
        p.drawText(QPointF(LeftMargin + Chord + 10, PictureHeight / 2.0 + 40), "TE");
    }
    return image;
}

// Decodes a saved file as the program does.
inline DecodedPicture DecodeFile(const std::string& path)
{
    return DecodePictureFile(path, tv_decode_grey_picture);
}

} // namespace tv::test
