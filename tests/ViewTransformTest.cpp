// Tests of the view mapping: both conversions at every zoom, the zoom and grid
// commands, the scroll ranges and the reactions to the scroll bars.
#include "core/Drawing.h"
#include "core/Numeric.h"
#include "core/ViewTransform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using test::MakeDrawing;

// The origin is in drawing units and is scaled with the rest: window x is (x + origin x) * zoom,
// window y is (origin y - y) * zoom, since drawing y grows upwards.
ViewTransform View(std::int32_t ox, std::int32_t oy, float zoom)
{
    ViewTransform v;
    v.originX = ox;
    v.originY = oy;
    v.zoom = zoom;
    return v;
}

TEST(ViewTransform, StartsAtTheWindowCreationValues)
{
    const ViewTransform v;
    EXPECT_EQ(v.originX, 10);
    EXPECT_EQ(v.originY, -1);
    EXPECT_EQ(v.zoom, 1.0f);
    const ViewChoices c;
    // 109 is the command for zoom 1 and 105 the one for grid step 0, so the ticked choices agree
    // with the starting view.
    EXPECT_EQ(c.zoomChoice, 109);
    EXPECT_EQ(c.gridChoice, 105);
    EXPECT_EQ(c.hScrollPos, 0);
    EXPECT_EQ(c.vScrollPos, 0);
}

TEST(WindowToDrawing, TruncatesTowardZeroAfterSubtractingTheOrigin)
{
    struct Case {
        float zoom;
        std::int32_t ox, oy, wx, wy;
        DrawingPos expected;
    };
    // The window position is divided by the zoom before the origin comes in. For 23, 475 at zoom 2
    // that gives 11.5 - 10 = 1.5 and 240 - 237.5 = 2.5, cut to 1 and 2. Negative results tell
    // truncation from rounding down: -9.5 becomes -9, not -10.
    const std::vector<Case> cases = {
        {1.0f, 10, 240, 10, 240, {0, 0}},
        {1.0f, 10, 240, 110, 140, {100, 100}},
        {2.0f, 10, 240, 23, 475, {1, 2}},    // 1.5 and 2.5
        {2.0f, 10, 0, 1, 1, {-9, 0}},        // -9.5 and -0.5
        {0.5f, 10, 240, 3, 0, {-4, 240}},
        {4.0f, 10, 240, 43, 963, {0, -0}},   // 10.75 - 10, 240 - 240.75
        {4.0f, 0, 0, -5, 5, {-1, -1}},       // -1.25 and -1.25
        {0.5f, 0, 0, -3, -3, {-6, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowToDrawing(View(c.ox, c.oy, c.zoom), c.wx, c.wy), c.expected)
            << "zoom " << c.zoom << " window (" << c.wx << ", " << c.wy << ")";
}

TEST(DrawingToWindow, TruncatesTheProductTowardZero)
{
    struct Case {
        float zoom;
        std::int32_t ox, oy, x, y;
        WindowPoint expected;
    };
    // The origin is added first, then the sum is scaled, and the cut comes last. At zoom 0.5, x =
    // 1 gives (1 + 10) * 0.5 = 5.5, so 5; x = -13 gives -1.5, so -1.
    const std::vector<Case> cases = {
        {1.0f, 10, 240, 100, 100, {110, 140}},
        {1.0f, 10, 240, 0, 0, {10, 240}},
        {2.0f, 10, 240, 1, 2, {22, 476}},
        {0.5f, 10, 240, -4, 240, {3, 0}},
        {0.5f, 10, 240, 1, 1, {5, 119}},    // 5.5 and 119.5
        {0.5f, 10, 0, -11, 1, {0, 0}},      // -0.5 and -0.5
        {0.5f, 10, 0, -13, 3, {-1, -1}},    // -1.5 and -1.5
        {4.0f, 10, 240, 5, 10, {60, 920}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawingToWindow(View(c.ox, c.oy, c.zoom), c.x, c.y), c.expected)
            << "zoom " << c.zoom << " drawing (" << c.x << ", " << c.y << ")";
}

TEST(ViewConversions, AbsurdValuesSaturate)
{
    // Here x is (max + max) * 4 and y is (min - max) * 4, both far outside 32 bits. Converting
    // such a floating value to an integer is undefined in C++, so the clamp has to come before the
    // conversion.
    EXPECT_EQ(DrawingToWindow(View(Int32Max, Int32Min, 4.0f), Int32Max, Int32Max), (WindowPoint{Int32Max, Int32Min}));
    EXPECT_EQ(DrawingToWindow(View(Int32Min, Int32Max, 4.0f), Int32Min, Int32Min), (WindowPoint{Int32Min, Int32Max}));
    // The halved zoom doubles the window position before the origin is subtracted, which drives
    // the inverse mapping past both ends too.
    EXPECT_EQ(WindowToDrawing(View(Int32Min, Int32Min, 0.5f), Int32Max, Int32Max), (DrawingPos{Int32Max, Int32Min}));
    EXPECT_EQ(WindowToDrawing(View(Int32Max, Int32Max, 0.5f), Int32Min, Int32Min), (DrawingPos{Int32Min, Int32Max}));
}

TEST(ZoomAndGridCommands, TablesAndChoices)
{
    // All these factors are powers of two, which a float holds exactly, so plain equality is
    // enough in the checks.
    const std::vector<std::pair<int, float>> zooms = {{113, 0.5f},           {109, 1.0f},
                                                      {202, 2.0f},           {203, 4.0f},
                                                      {CmdZoomQuarter, 0.25f}, {CmdZoomEighth, 0.125f},
                                                      {CmdZoomSixteenth, 0.0625f}};
    for (const auto& [id, zoom] : zooms) {
        EXPECT_TRUE(IsZoomCommand(id));
        EXPECT_EQ(ZoomForCommand(id), zoom);
        ViewTransform v = View(33, 44, 1.0f);
        ViewChoices c;
        // A grid choice other than the default is set, so that a zoom command resetting it to 105
        // would show.
        c.gridChoice = 112;
        EXPECT_TRUE(ApplyZoomCommand(v, c, id));
        EXPECT_EQ(v.zoom, zoom);
        EXPECT_EQ(c.zoomChoice, id);
        EXPECT_EQ(c.gridChoice, 112);
        EXPECT_EQ(v.originX, 33) << "zooming keeps the origin";
        EXPECT_EQ(v.originY, 44);
    }
    const std::vector<std::pair<int, int>> grids = {{105, 0}, {111, 20}, {112, 50}, {110, 100}};
    for (const auto& [id, step] : grids) {
        EXPECT_TRUE(IsGridCommand(id));
        EXPECT_EQ(GridStepForCommand(id), step);
        ViewChoices c;
        c.zoomChoice = 203;
        EXPECT_TRUE(ApplyGridCommand(c, id));
        EXPECT_EQ(c.gridChoice, id);
        EXPECT_EQ(c.zoomChoice, 203);
    }
    // 105 is a grid command and stands here to show that the two sets of ids do not mix. A refused
    // id leaves view and choice as they were, and 0 is the answer for no zoom.
    for (int other : {0, 105, 108, 40005}) {
        ViewTransform v = View(1, 2, 2.0f);
        ViewChoices c;
        c.zoomChoice = 202;
        EXPECT_FALSE(ApplyZoomCommand(v, c, other));
        EXPECT_EQ(v.zoom, 2.0f);
        EXPECT_EQ(c.zoomChoice, 202);
        EXPECT_EQ(ZoomForCommand(other), 0.0f);
    }
    ViewChoices c;
    c.gridChoice = 111;
    EXPECT_FALSE(ApplyGridCommand(c, 109));
    EXPECT_EQ(c.gridChoice, 111);
    // Step 0 is also the answer for 105, a valid grid command, so the step alone does not tell
    // whether an id was accepted.
    EXPECT_EQ(GridStepForCommand(109), 0);
}

TEST(UpdateScrollRanges, VerticalInDrawingUnitsHorizontalInWindowPixels)
{
    const Drawing d = MakeDrawing({{40, 120}, {-20, -150}, {300, 0}});
    const ViewTransform v = View(10, 240, 2.0f);
    ViewChoices c;
    const ScrollRanges r = UpdateScrollRanges(d, v, c, 640, 400);
    // The outline reaches from -150 to 120, and the upper end is raised to the client height 400.
    // The thumb is half the span, (400 + 150) / 2 = 275, not the midpoint 125 of the range.
    EXPECT_EQ(r.vertical, (ScrollBarRange{-150, 400, 275}));
    EXPECT_EQ(c.vScrollPos, 275);
    // left = (-20 + 10) * 2, right = max((300 + 10) * 2, 640)
    EXPECT_EQ(r.horizontal, (ScrollBarRange{-20, 640, 330}));
    EXPECT_EQ(c.hScrollPos, 330);
    EXPECT_EQ(v.originX, 10);
}

TEST(UpdateScrollRanges, OutlineBeyondTheClientArea)
{
    const Drawing d = MakeDrawing({{100, 900}, {1000, 50}});
    ViewChoices c;
    const ScrollRanges r = UpdateScrollRanges(d, View(10, 240, 1.0f), c, 640, 400);
    // The lower ends stay at the outline, 50 and 100 + 10 = 110, and are not pulled down to 0. The
    // upper ends exceed the client area, so its size plays no part.
    EXPECT_EQ(r.vertical, (ScrollBarRange{50, 900, 425}));
    EXPECT_EQ(r.horizontal, (ScrollBarRange{110, 1010, 450}));
}

TEST(UpdateScrollRanges, EmptyDrawingCountsAsOnePointAtTheOrigin)
{
    ViewChoices c;
    // Stale positions are set first to show that both are replaced by the new thumbs, even with
    // nothing drawn.
    c.hScrollPos = 99;
    c.vScrollPos = 99;
    const ScrollRanges r = UpdateScrollRanges(Drawing{}, View(10, 240, 2.0f), c, 640, 400);
    EXPECT_EQ(r.vertical, (ScrollBarRange{0, 400, 200}));
    // The single point at 0 gives left = (0 + 10) * 2 = 20. The right end is the client width 640,
    // and half the span of 620 is 310.
    EXPECT_EQ(r.horizontal, (ScrollBarRange{20, 640, 310}));
    EXPECT_EQ(c.vScrollPos, 200);
    EXPECT_EQ(c.hScrollPos, 310);
}

TEST(UpdateScrollRanges, ExtremeOutlineDoesNotOverflow)
{
    const Drawing d = MakeDrawing({{Int32Min, Int32Min}, {Int32Max, Int32Max}});
    ViewChoices c;
    const ScrollRanges r = UpdateScrollRanges(d, View(Int32Max, 0, 4.0f), c, 32767, 32767);
    EXPECT_EQ(r.vertical.min, Int32Min);
    EXPECT_EQ(r.vertical.max, Int32Max);
    // The span does not fit in 32 bits, so it has to be computed in a wider type before it is
    // halved.
    EXPECT_EQ(r.vertical.thumb, Int32Max); // (2^32 - 1) / 2
    EXPECT_LE(r.horizontal.min, r.horizontal.max);
    EXPECT_GE(r.horizontal.thumb, 0);
}

TEST(ReactToScroll, LineAndPageStepsMoveOriginAgainstPosition)
{
    struct Case {
        int code;
        std::int32_t expectPos, expectOrigin;
    };
    // Range 0..639: page 63. Start at position 100, origin 10.
    const std::vector<Case> cases = {
        {ScrollLineBack, 99, 11},
        {ScrollLineForth, 101, 9},
        {ScrollPageBack, 37, 73},
        {ScrollPageForth, 163, -53},
        {5, 100, 10}, // thumb tracking
        {6, 100, 10},
        {8, 100, 10}, // end of scrolling
    };
    for (const Case& c : cases) {
        std::int32_t pos = 100;
        std::int32_t origin = 10;
        const ScrollReaction r = ReactToScroll(c.code, 0, 0, 639, 100, pos, origin);
        EXPECT_EQ(pos, c.expectPos) << "code " << c.code;
        EXPECT_EQ(origin, c.expectOrigin) << "code " << c.code;
        const bool moved = c.expectPos != 100;
        EXPECT_EQ(r.repaint, moved) << "code " << c.code;
        EXPECT_EQ(r.setThumb, moved) << "code " << c.code;
        // With nothing to set, the thumb value carries no meaning and is not checked.
        if (moved) {
            EXPECT_EQ(r.thumb, c.expectPos);
        }
    }
}

TEST(ReactToScroll, NarrowRangeGivesPageZero)
{
    // A page is a tenth of the span in whole numbers, and 9 / 10 is 0. The position then equals
    // what the bar shows, so no repaint is asked for.
    for (int code : {ScrollPageBack, ScrollPageForth}) {
        std::int32_t pos = 4;
        std::int32_t origin = 10;
        const ScrollReaction r = ReactToScroll(code, 0, 0, 9, 4, pos, origin);
        EXPECT_EQ(pos, 4);
        EXPECT_EQ(origin, 10);
        EXPECT_FALSE(r.repaint);
    }
    std::int32_t pos = 0;
    std::int32_t origin = 0;
    // The span counts from the negative end: (400 + 150) / 10 = 55.
    ReactToScroll(ScrollPageForth, 0, -150, 400, 0, pos, origin); // page 55
    EXPECT_EQ(pos, 55);
    EXPECT_EQ(origin, -55);
}

TEST(ReactToScroll, ThumbReleaseMovesOriginByTheDifference)
{
    std::int32_t pos = 250;
    std::int32_t originY = 240;
    // The origin moves by the way from the old position to the released one: 240 - (300 - 250) =
    // 190.
    const ScrollReaction r = ReactToScroll(ScrollThumbPosition, 300, -150, 400, 250, pos, originY);
    EXPECT_EQ(pos, 300);
    EXPECT_EQ(originY, 190);
    EXPECT_TRUE(r.repaint);
    EXPECT_EQ(r.thumb, 300);

    // The bar already showing the released position: nothing to set or repaint.
    pos = 250;
    originY = 240;
    // The stored position is still 250 though the bar shows 300. The origin is corrected all the
    // same, while repaint and thumb depend on the comparison with the bar.
    const ScrollReaction same = ReactToScroll(ScrollThumbPosition, 300, -150, 400, 300, pos, originY);
    EXPECT_EQ(originY, 190);
    EXPECT_FALSE(same.repaint);
    EXPECT_FALSE(same.setThumb);

    pos = 0;
    originY = 0;
    // A release at 65535 must arrive whole; cut to a signed 16-bit number it would become -1.
    ReactToScroll(ScrollThumbPosition, 65535, 0, 70000, 0, pos, originY);
    EXPECT_EQ(pos, 65535);
    EXPECT_EQ(originY, -65535);

    // A release in the negative part of the range moves there, not 65 536 units away.
    pos = 315;
    originY = 333;
    ReactToScroll(ScrollThumbPosition, -37, -37, 667, 315, pos, originY);
    EXPECT_EQ(pos, -37);
    // The move is -37 - 315 = -352, and subtracting it raises the origin to 685.
    EXPECT_EQ(originY, 333 + 315 + 37);
}

TEST(ZoomLevels, OrderedStepsAndInkKeepingBelowAHalf)
{
    const std::vector<int> ids(ZoomCommands().begin(), ZoomCommands().end());
    // The list runs from the smallest zoom to the largest. Stepping relies on this order, since a
    // step is a move to a neighbour in it.
    EXPECT_EQ(ids, (std::vector<int>{CmdZoomSixteenth, CmdZoomEighth, CmdZoomQuarter, 113, 109, 202, 203}));
    // Each level doubles the one before, with no gap or repeat.
    for (std::size_t k = 1; k < ids.size(); ++k)
        EXPECT_EQ(ZoomForCommand(ids[k]), 2 * ZoomForCommand(ids[k - 1]));
    EXPECT_EQ(ZoomCommandStepped(109, 1), 202);
    // Steps are counted along the list, so three down from 109 pass 113 and the quarter and end at
    // the eighth. Too many steps stop at the last level instead of failing.
    EXPECT_EQ(ZoomCommandStepped(109, -3), CmdZoomEighth);
    EXPECT_EQ(ZoomCommandStepped(203, 5), 203);
    EXPECT_EQ(ZoomCommandStepped(CmdZoomEighth, -9), CmdZoomSixteenth);
    EXPECT_EQ(ZoomCommandStepped(105, 1), 105); // not a zoom
    EXPECT_EQ(ZoomCommandOf(0.125f), CmdZoomEighth);
    // A factor that is not in the table gives 0 and is not rounded to the nearest level.
    EXPECT_EQ(ZoomCommandOf(0.3f), 0);
    // The limit is strict: one half itself does not count as keeping ink, the three levels below
    // it do.
    for (const int id : ids)
        EXPECT_EQ(ZoomKeepsInk(ZoomForCommand(id)), ZoomForCommand(id) < 0.5f) << id;
}

// The drawing point under the pointer stays under it, within a unit of the
// coarser zoom, through every level in and back out.
TEST(ZoomAroundPoint, KeepsThePointUnderThePointer)
{
    for (const WindowPoint pointer : {WindowPoint{0, 0}, WindowPoint{517, 333}, WindowPoint{1279, 799}}) {
        ViewTransform v = View(10, 400, 1.0f);
        ViewChoices c;
        // Every later position is compared with this first one, not with the one before, so small
        // errors adding up from level to level would be noticed.
        const DrawingPos start = WindowToDrawing(v, pointer.x, pointer.y);
        // Four steps go down to the sixteenth, six go up to zoom 4 and two lead back to 1. The
        // walk thus touches both ends of the list and finishes where it began.
        for (const int steps : {-1, -1, -1, -1, 1, 1, 1, 1, 1, 1, -1, -1}) {
            const int id = ZoomCommandStepped(c.zoomChoice, steps);
            ASSERT_TRUE(ZoomAroundPoint(v, c, id, pointer.x, pointer.y));
            EXPECT_EQ(c.zoomChoice, id);
            const DrawingPos now = WindowToDrawing(v, pointer.x, pointer.y);
            // One window pixel covers 1 / zoom drawing units, and cutting to whole units adds up
            // to one more. That allows 17 units at a sixteenth but just 1.25 at zoom 4.
            const double slack = 1.0 + 1.0 / v.zoom;
            EXPECT_LE(std::abs(now.x - start.x), slack) << v.zoom << " at " << pointer.x;
            EXPECT_LE(std::abs(now.y - start.y), slack) << v.zoom << " at " << pointer.y;
        }
        // Back at zoom 1 the origin is where it started.
        EXPECT_EQ(v.zoom, 1.0f);
        EXPECT_EQ(std::tie(v.originX, v.originY), std::make_tuple(10, 400));
    }
    ViewTransform v = View(10, 400, 1.0f);
    ViewChoices c;
    // 105 is a grid command, so the call is refused and neither origin nor zoom may move.
    EXPECT_FALSE(ZoomAroundPoint(v, c, 105, 50, 50));
    EXPECT_EQ(std::tie(v.originX, v.originY, v.zoom), std::make_tuple(10, 400, 1.0f));
}

TEST(Wheel, NotchesAddUpAndMoveTheViewByAFixedScreenDistance)
{
    // The remainder belongs to the caller and carries what is short of a full notch of 120. Two
    // turns of 60 make one notch, and -100 makes none but is kept for the next turn.
    int remainder = 0;
    EXPECT_EQ(WheelNotches(remainder, 60), 0);
    EXPECT_EQ(WheelNotches(remainder, 60), 1);
    EXPECT_EQ(WheelNotches(remainder, -240), -2);
    EXPECT_EQ(WheelNotches(remainder, -100), 0);
    EXPECT_EQ(remainder, -100);

    struct Case {
        float zoom;
        int notches;
        std::int32_t units; // drawing units the view moves
    };
    // A notch is 48 window pixels, turned into drawing units by the zoom: 48 / 0.0625 = 768 and 48
    // / 4 = 12.
    const Case cases[] = {{1.0f, 1, 48}, {1.0f, -2, -96}, {0.0625f, 1, 768}, {4.0f, 1, 12}, {0.5f, 0, 0}};
    for (const Case& k : cases) {
        std::int32_t position = -37;
        std::int32_t origin = 333;
        // The position starts at the lower end of the range. Two notches back take it to -37 - 96
        // = -133, so the wheel is not held at the range's end.
        const ScrollReaction r = ReactToWheel(k.notches, k.zoom, -37, 667, -37, position, origin);
        EXPECT_EQ(position, -37 + k.units) << k.zoom;
        EXPECT_EQ(origin, 333 - k.units) << k.zoom;
        EXPECT_EQ(r.repaint, k.units != 0);
        if (k.units != 0) {
            EXPECT_EQ(r.thumb, position);
        }
    }
}

TEST(ReactToScroll, ArrowsPastTheEndKeepMovingAndRepaint)
{
    std::int32_t pos = 100;
    std::int32_t origin = 0;
    for (int step = 1; step <= 3; ++step) {
        // The bar clamps its thumb to the range end.
        const ScrollReaction r = ReactToScroll(ScrollLineForth, 0, 0, 100, 100, pos, origin);
        EXPECT_EQ(pos, 100 + step);
        EXPECT_EQ(origin, -step);
        EXPECT_TRUE(r.repaint);
        EXPECT_TRUE(r.setThumb);
        EXPECT_EQ(r.thumb, pos);
    }
    pos = 0;
    origin = 0;
    // The lower end behaves the same way: the position goes to -1, below the range, and the origin
    // follows in the other direction.
    const ScrollReaction r = ReactToScroll(ScrollLineBack, 0, 0, 100, 0, pos, origin);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(origin, 1);
    EXPECT_TRUE(r.repaint);
}

TEST(ReactToScroll, AbsurdValuesSaturate)
{
    std::int32_t pos = Int32Max;
    std::int32_t origin = Int32Min;
    // One step further would overflow both values at once, position upwards and origin downwards.
    // Each is held at its limit, as signed overflow is undefined.
    ReactToScroll(ScrollLineForth, 0, 0, 10, 10, pos, origin);
    EXPECT_EQ(pos, Int32Max);
    EXPECT_EQ(origin, Int32Min);

    pos = Int32Min;
    origin = Int32Max;
    ReactToScroll(ScrollLineBack, 0, 0, 10, 0, pos, origin);
    EXPECT_EQ(pos, Int32Min);
    EXPECT_EQ(origin, Int32Max);

    pos = Int32Min;
    origin = Int32Min;
    // The position takes the released value directly, but the distance from the lowest integer to
    // 65535 is itself beyond 32 bits. It has to be computed wider, and the origin then stays at
    // its lower limit.
    ReactToScroll(ScrollThumbPosition, 65535, 0, 10, 0, pos, origin);
    EXPECT_EQ(pos, 65535);
    EXPECT_EQ(origin, Int32Min);

    pos = 0;
    origin = 0;
    ReactToScroll(ScrollPageForth, 0, Int32Min, Int32Max, 0, pos, origin); // page (2^32 - 1) / 10
    EXPECT_EQ(pos, 429496729);
    EXPECT_EQ(origin, -429496729);
}

} // namespace
} // namespace tv
