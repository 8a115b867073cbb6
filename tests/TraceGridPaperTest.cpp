// The tracer on ribs drawn on grey grid paper at their real sizes: a light
// grid stays paper at the cut, a dark one is cut as ink and its lines are
// taken out; the profile comes out within the usual bounds or is refused.
#include "picture/BitmapPicture.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "picture/trace/GridLines.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/GridPaper.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

using test::Drawn;
using test::GridPaper;
using test::Lighting;

TracedOutline TracePrepared(const GreyImage& grey)
{
    const PreparedPicture prepared = PreparePicture(grey);
    return TraceOutline(TracePicture{prepared.evened, prepared.autoThreshold}, TraceRequest{});
}

// A 300 dpi scan of a rib of chord 3000 on millimetre grid paper.
TEST(TraceGridPaper, ARibOnGreyGridPaperTracesOrIsRefused)
{
    struct Case {
        int grid;         // the grid's grey
        double lineWidth; // 0: filled
        bool mustTrace;   // else a refusal will do
    };
    // A dark grid is taken out, but where the profile's line runs inside a
    // grid line's band (a surface tangent to it) the line is cut there too,
    // longer than a gap is bridged: refused, not yet traced.
    const Case cases[] = {
        {200, 3.0, true},  {200, 0.0, true},  {150, 3.0, false}, {150, 0.0, true},
        {90, 3.0, false},  {90, 0.0, false}, {0, 3.0, false},
    };
    const double chord = 3000;
    test::Placement place;
    place.chord = chord;
    place.left = 200;
    place.middle = 330;
    const test::TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    for (const Case& c : cases) {
        const std::string what = std::string(c.lineWidth > 0 ? "3 px line" : "filled rib") + " on a grid of grey " +
                                 std::to_string(c.grid);
        SCOPED_TRACE(what);
        GridPaper grid;
        grid.colour = {static_cast<std::uint8_t>(c.grid), static_cast<std::uint8_t>(c.grid),
                       static_cast<std::uint8_t>(c.grid)};
        const GreyImage scan =
            test::LumaOf(test::GridPaperPicture(3400, 600, truth, grid, Drawn{c.lineWidth, {0, 0, 0}}, Lighting{}));
        const TracedOutline r = TracePrepared(scan);
        if (c.mustTrace) {
            EXPECT_EQ(r.status, TraceStatus::Ok);
        }
        test::ExpectRightOrRefused(r, truth, chord, what);
    }
}

// A phone's photo of a rib on dark grey grid paper: the sheet turned 2
// degrees, lit unevenly, grainy.
TEST(TraceGridPaper, APhotoOfDarkGridPaperTracesOrIsRefused)
{
    test::Placement place;
    place.chord = 3000;
    place.turnDegrees = 2.0;
    place.left = 500;
    place.middle = 1400;
    const test::TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
    GridPaper grid;
    grid.colour = {110, 110, 110};
    grid.turnDegrees = 2.0;
    const GreyImage photo =
        test::LumaOf(test::GridPaperPicture(4000, 3000, truth, grid, Drawn{}, Lighting{0.7, 4.0, 1.0, 5}));
    const TracedOutline r = TracePrepared(photo);
    test::ExpectRightOrRefused(r, truth, place.chord, "photo of dark grid paper");
}

// What the pass takes out: both families of a turned grid, none on a
// picture with a profile and a few straight lines but no grid.
TEST(TraceGridPaper, TakesOutOnlyAGrid)
{
    test::Placement place;
    place.chord = 1500;
    place.left = 100;
    place.middle = 300;
    const test::TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
    GridPaper grid;
    grid.colour = {60, 60, 60};
    grid.turnDegrees = -3.0;
    GreyImage page = test::LumaOf(test::GridPaperPicture(1700, 600, truth, grid, Drawn{}, Lighting{}));
    const GridCleaning cleaned = TakeOutGrid(TracePicture{page, 127}, [] { return true; });
    ASSERT_TRUE(cleaned.picture);
    // 1700 x 600 px at 11.8 px a line, each way, less the corners the turn cuts.
    EXPECT_GE(cleaned.linesTakenOut, 180);
    // The same page as a one-bit bitmap is cleaned the same, pixel for pixel.
    const GridCleaning packed =
        TakeOutGrid(BitmapTracePicture(MakeBlackAndWhiteDib(ThresholdGrey(page, 127))), [] { return true; });
    ASSERT_TRUE(packed.picture);
    EXPECT_EQ(packed.linesTakenOut, cleaned.linesTakenOut);
    int differ = 0, left = 0;
    for (std::int32_t y = 0; y < page.height; ++y)
        for (std::int32_t x = 0; x < page.width; ++x) {
            const bool ink = cleaned.picture->grey.pixels[static_cast<std::size_t>(y) * page.width + x] <= 127;
            differ += ink != packed.picture->bits.Ink(x, y);
            left += ink;
        }
    EXPECT_EQ(differ, 0);
    // What is left is about the profile's line: 2 x 1500 px of chord, 3 px wide, and its crossings.
    EXPECT_LT(left, 3 * 3100 * 2);
    EXPECT_GT(left, 2 * 3000);

    GridPaper none;
    none.colour = {255, 255, 255};
    GreyImage plain = test::LumaOf(test::GridPaperPicture(1700, 600, truth, none, Drawn{}, Lighting{}));
    for (int x = 50; x < 1650; ++x)
        for (int k = 0; k < 3; ++k)
            plain.pixels[static_cast<std::size_t>(300 + k) * 1700 + static_cast<std::size_t>(x)] = 0; // a chord line
    const GridCleaning untouched = TakeOutGrid(TracePicture{plain, 127}, [] { return true; });
    EXPECT_FALSE(untouched.picture);
    EXPECT_EQ(untouched.linesTakenOut, 0);

    const GridCleaning cancelled = TakeOutGrid(TracePicture{page, 127}, [] { return false; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.picture);
}

} // namespace
} // namespace tv
