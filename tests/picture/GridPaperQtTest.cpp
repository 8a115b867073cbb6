// Profiles drawn on coloured grid paper, scanned or photographed, read by the
// Qt decoder: the grid becomes paper, the ink stays ink; a colour picture
// with no grid keeps its plain luma.
#include "ProfilePictures.h"

#include "picture/trace/OutlineTracer.h"
#include "tests/GridPaper.h"
#include "tests/TestSupport.h"
#include "tests/TraceChecks.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace tv {
namespace {

using test::Drawn;
using test::GridPaper;
using test::Lighting;
using test::Rgb;

std::string Saved(const test::RgbPicture& p, const test::TempDir& dir, const char* name, int quality = -1)
{
    const QImage image(p.rgb.data(), p.width, p.height, 3 * p.width, QImage::Format_RGB888);
    const std::string path = dir.File(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), nullptr, quality));
    return path;
}

TracedOutline TraceFile(const std::string& path)
{
    const DecodedPicture decoded = test::DecodeFile(path);
    EXPECT_EQ(decoded.status, PictureReadStatus::Ok);
    const PreparedPicture prepared = PreparePicture(decoded.grey);
    return TraceOutline(TracePicture{prepared.evened, prepared.autoThreshold}, TraceRequest{});
}

constexpr Rgb Blue{120, 170, 235};
constexpr Rgb LightBlue{170, 205, 240};
constexpr Rgb Green{150, 215, 160};
constexpr Rgb PlotBlue{31, 119, 180};

TEST(GridPaper, AColouredGridIsPaperAndTheProfileOnItTraces)
{
    struct Case {
        const char* what;
        Rgb grid;
        Drawn drawn;
    };
    const Case cases[] = {
        {"black 3 px line on a blue grid", Blue, {3.0, {0, 0, 0}}},
        {"black 3 px line on a green grid", Green, {3.0, {0, 0, 0}}},
        {"filled rib on a blue grid", Blue, {0.0, {0, 0, 0}}},
        {"dark blue ballpoint on a light blue grid", LightBlue, {3.0, {35, 45, 125}}},
        {"a plot's blue line on a light blue grid", LightBlue, {3.0, PlotBlue}},
    };
    const double chord = 3000;
    test::Placement place;
    place.chord = chord;
    place.left = 200;
    place.middle = 330;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridPaper grid;
        grid.colour = c.grid;
        const std::string path =
            Saved(test::GridPaperPicture(3400, 600, truth, grid, c.drawn, Lighting{}), dir, "scan.png");
        const TracedOutline r = TraceFile(path);
        EXPECT_EQ(r.status, TraceStatus::Ok);
        test::ExpectRightOrRefused(r, truth, chord, c.what);
    }
}

// A phone's photo of a rib drawn on grid paper: the sheet turned 2 degrees,
// lit unevenly, grainy, saved as JPEG at quality 70. The blue grid is made
// paper by its colour; the dark grey one is cut as ink and taken out by its
// lines, where the profile's line lying inside a grid line's band may leave
// it refused.
TEST(GridPaper, APhotoOfGridPaperTracesOrIsRefused)
{
    test::Placement place;
    place.chord = 3000;
    place.turnDegrees = 2.0;
    place.left = 500;
    place.middle = 1400;
    const test::TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
    struct Case {
        const char* what;
        Rgb grid;
        bool mustTrace;
    };
    const Case cases[] = {{"photo of blue grid paper", Blue, true}, {"photo of dark grey grid paper", {110, 110, 110}, false}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridPaper grid;
        grid.colour = c.grid;
        grid.turnDegrees = 2.0;
        const Lighting lit{0.7, 4.0, 1.0, 5};
        const std::string path =
            Saved(test::GridPaperPicture(4000, 3000, truth, grid, Drawn{}, lit), dir, "photo.jpg", 70);
        const TracedOutline r = TraceFile(path);
        if (c.mustTrace) {
            EXPECT_EQ(r.status, TraceStatus::Ok);
        }
        test::ExpectRightOrRefused(r, truth, place.chord, c.what);
    }
}

// What lies round or under the drawing in a colour picture that is no grid.
enum class Ground {
    Paper,
    WoodenTable, // the left third: a light wooden table, its grain across the rows
    Noise,       // every sample random
    Photo,       // smooth colour gradients over the whole picture, as a photo's light and background
    Plot,        // three coloured curves of a plot, one of them light
};

// Sets pixel (x, y), if inside the picture.
void Put(test::RgbPicture& p, int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return;
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * p.width + x);
    p.rgb[i] = colour[0], p.rgb[i + 1] = colour[1], p.rgb[i + 2] = colour[2];
}

void Lay(test::RgbPicture& p, Ground ground)
{
    std::uint32_t state = 12345;
    const auto byte = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    };
    const auto level = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    switch (ground) {
    case Ground::Paper:
        break;
    case Ground::WoodenTable:
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width / 3; ++x) {
                const double grain = 18.0 * std::sin(x / 6.0 + 4.0 * std::sin(y / 70.0)) + 6.0 * std::sin(x / 1.7);
                Put(p, x, y, {level(190 + grain), level(140 + grain * 0.8), level(100 + grain * 0.6)});
            }
        break;
    case Ground::Noise:
        for (std::uint8_t& v : p.rgb)
            v = byte();
        break;
    case Ground::Photo:
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::size_t i = 3 * (static_cast<std::size_t>(y) * p.width + x);
                const double tint[3] = {0.85 + 0.15 * std::sin(x / 240.0), 0.75 + 0.2 * std::sin(y / 90.0 + 1.0),
                                        0.6 + 0.35 * std::sin((x + 2 * y) / 310.0)};
                for (int c = 0; c < 3; ++c)
                    p.rgb[i + c] = level(p.rgb[i + c] * tint[c] + (byte() % 7) - 3.0);
            }
        break;
    case Ground::Plot: {
        const Rgb colours[] = {PlotBlue, {255, 127, 14}, {44, 160, 44}};
        for (int k = 0; k < 3; ++k)
            for (int x = 0; x < p.width; ++x) {
                const double period = 180.0 + 70.0 * k;
                const double y0 = p.height * (0.5 + 0.4 * std::sin(2.0 * std::numbers::pi * x / period + k));
                const double y1 = p.height * (0.5 + 0.4 * std::sin(2.0 * std::numbers::pi * (x + 1) / period + k));
                for (int y = static_cast<int>(std::min(y0, y1)) - 1; y <= static_cast<int>(std::max(y0, y1)) + 1; ++y)
                    Put(p, x, y, colours[k]);
            }
        break;
    }
    }
}

// Colour pictures whose coloured ink is the drawing itself, or whose colour
// is no grid (noise, a photo's colours, a plot's curves, a table): the grey
// is the plain luma, byte for byte.
TEST(GridPaper, AColourPictureWithNoGridKeepsItsPlainLuma)
{
    test::Placement place;
    place.chord = 1500;
    place.left = 100;
    place.middle = 200;
    const test::TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
    GridPaper none;
    none.colour = {255, 255, 255};
    struct Case {
        const char* what;
        Drawn drawn;
        Ground ground;
    };
    const Case cases[] = {
        {"a blue ballpoint drawing", {3.0, {35, 45, 125}}, Ground::Paper},
        {"a plot's blue line", {2.0, PlotBlue}, Ground::Paper},
        {"a light blue line", {3.0, LightBlue}, Ground::Paper},
        {"a drawing beside a wooden table", {3.0, {0, 0, 0}}, Ground::WoodenTable},
        {"random colour noise", {3.0, {0, 0, 0}}, Ground::Noise},
        {"a drawing in a colour photo's light", {3.0, {0, 0, 0}}, Ground::Photo},
        {"a colour plot", {2.0, {0, 0, 0}}, Ground::Plot},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RgbPicture p = test::GridPaperPicture(1700, 400, truth, none, c.drawn, Lighting{0.8, 3.0, 0.5, 9});
        Lay(p, c.ground);
        const DecodedPicture decoded = test::DecodeFile(Saved(p, dir, "colour.png"));
        ASSERT_EQ(decoded.status, PictureReadStatus::Ok);
        EXPECT_TRUE(decoded.grey.pixels == test::LumaOf(p).pixels);
    }
}

} // namespace
} // namespace tv
