// Tests of the paint plan: bitmap placement, grid, axes, outline and what a paint records.
#include "paint/FramePlan.h"

#include "BmpBuilder.h"
#include "core/Numeric.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv {
namespace {

std::vector<PlannedLine> LinesOf(const FramePlan& plan, LineKind kind)
{
    std::vector<PlannedLine> out;
    std::copy_if(plan.lines.begin(), plan.lines.end(), std::back_inserter(out),
                 [kind](const PlannedLine& l) { return l.kind == kind; });
    return out;
}

// The x of vertical lines and the y of horizontal ones, in plan order.
std::vector<std::int32_t> Places(const std::vector<PlannedLine>& lines, bool vertical)
{
    std::vector<std::int32_t> out;
    for (const PlannedLine& l : lines)
        if ((l.from.x == l.to.x) == vertical)
            out.push_back(vertical ? l.from.x : l.from.y);
    return out;
}

TEST(FramePlan, FirstPaintPlacesTheOriginAndDrawsTheAxes)
{
    AppState state;
    state.client = {640, 400};
    const FramePlan plan = PlanFrame(state, {});
    EXPECT_EQ(state.doc.view.originY, 200);
    EXPECT_FALSE(plan.image);
    ASSERT_EQ(plan.lines.size(), 2u);
    const PlannedLine vertical{{10, 0}, {10, 400}, AxisPen, LineKind::Axis};
    const PlannedLine horizontal{{0, 200}, {640, 200}, AxisPen, LineKind::Axis};
    for (int k = 0; k < 2; ++k) {
        const PlannedLine& want = k == 0 ? vertical : horizontal;
        EXPECT_EQ(plan.lines[k].from, want.from);
        EXPECT_EQ(plan.lines[k].to, want.to);
        EXPECT_EQ(plan.lines[k].pen, want.pen);
        EXPECT_EQ(plan.lines[k].kind, want.kind);
    }
    EXPECT_EQ(AxisPen, (Pen{PenStyle::DashDot, 1, 0x00FF0000u}));
    EXPECT_EQ(GridPen, (Pen{PenStyle::Dotted, 1, 0x000000FFu}));
}

// The grid comes before the origin is placed, so the first paint draws it
// from origin y = -1 while the axis already sits at the middle.
TEST(FramePlan, FirstPaintDrawsTheGridBeforePlacingTheOrigin)
{
    AppState state;
    state.client = {100, 100};
    state.choices.gridChoice = CmdGrid20;
    const FramePlan plan = PlanFrame(state, {});
    EXPECT_EQ(state.doc.view.originY, 50);
    EXPECT_EQ(Places(LinesOf(plan, LineKind::Grid), false), (std::vector<std::int32_t>{19, 39, 59, 79, 99}));
    EXPECT_EQ(Places(LinesOf(plan, LineKind::Axis), false), (std::vector<std::int32_t>{50}));
    // The next paint draws the grid around the placed axis.
    EXPECT_EQ(Places(LinesOf(PlanFrame(state, {}), LineKind::Grid), false),
              (std::vector<std::int32_t>{70, 90, 30, 10}));
}

TEST(FramePlan, RecognitionLeavesOutGridAndAxesAndTheOriginUnplaced)
{
    AppState state;
    state.client = {640, 400};
    state.choices.gridChoice = CmdGrid20;
    state.recognitionInProgress = true;
    const FramePlan plan = PlanFrame(state, {});
    EXPECT_TRUE(plan.lines.empty());
    EXPECT_EQ(state.doc.view.originY, -1);
}

TEST(FramePlan, ImagePlacementOfThe800By600Picture)
{
    struct Case {
        float zoom;
        PaintedImageRect rect;
        ImageStretch stretch;
    };
    // The picture's corner lies above the window (top -60 at zoom 1), so the
    // painting starts at the first row in view rather than at the corner,
    // which would leave the rows below the picture's top 480 unshown.
    const Case cases[] = {
        {1.0f, {20, 0, 640, 480}, {20, 0, 640, 480, 640, 480, 60}},     // rows 60 to 539
        {0.5f, {10, 0, 400, 270}, {10, 0, 400, 270, 800, 540, 0}},      // rows 60 to 599
        // Enlarged beyond the window: sw = 160, 120 rows from row 60.
        {4.0f, {80, 0, 640, 480}, {80, 0, 640, 480, 160, 120, 420}},
        // Shrunk: all 800 columns and rows 60 to 599 in blocks of 4.
        {0.25f, {5, 0, 200, 135}, {5, 0, 200, 135, 800, 540, 0}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.client = {640, 480};
        state.doc.view = {10, 240, c.zoom};
        state.doc.imageOffset = {10, 300};
        test::BmpLayout layout;
        layout.width = 800;
        layout.height = 600;
        state.image = DecodeImageDib(test::MakeBmp(layout));
        ASSERT_TRUE(state.image);
        const FramePlan plan = PlanFrame(state, {});
        EXPECT_EQ(state.paintedImageRect, c.rect) << c.zoom;
        ASSERT_TRUE(plan.image);
        const ImageStretch& s = *plan.image;
        EXPECT_EQ(std::tie(s.left, s.top, s.destWidth, s.destHeight, s.sourceWidth, s.sourceHeight, s.sourceBottomRow),
                  std::tie(c.stretch.left, c.stretch.top, c.stretch.destWidth, c.stretch.destHeight,
                           c.stretch.sourceWidth, c.stretch.sourceHeight, c.stretch.sourceBottomRow))
            << c.zoom;
        EXPECT_EQ(s.keepInk, c.zoom < 0.5f) << c.zoom;
    }
}

TEST(FramePlan, PaintedRectIsKeptWithoutAPicture)
{
    AppState state;
    state.paintedImageRect = {1, 2, 3, 4};
    PlanFrame(state, {});
    EXPECT_EQ(state.paintedImageRect, (PaintedImageRect{1, 2, 3, 4}));
}

// At zoom 1 the picture's corner is at top = -60, so window row 0 shows
// picture row 60 and the window's last row picture row 539.
TEST(FramePlan, PlannedStretchShowsThePartOfThePictureInView)
{
    AppState state;
    state.client = {640, 480};
    state.doc.view = {10, 240, 1.0f};
    state.doc.imageOffset = {10, 300};
    test::BmpLayout layout;
    layout.width = 800;
    layout.height = 600;
    layout.palette = {0xFFFFFF, 0x000000};
    layout.pixel = [](int x, int y) { return x == 0 && (y % 60 == 0 || y == 539); };
    state.image = DecodeImageDib(test::MakeBmp(layout));
    const FramePlan plan = PlanFrame(state, {});
    ClientPixels out;
    RenderImageToClient(*state.image, *plan.image, 640, 480, out);
    std::vector<int> inkRows;
    for (int y = 0; y < 480; ++y)
        if (out.rgb[std::size_t(y * 640 + 20)] == Black)
            inkRows.push_back(y);
    // Picture rows 60 to 539 fill window rows 0 to 479.
    EXPECT_EQ(inkRows, (std::vector<int>{0, 60, 120, 180, 240, 300, 360, 420, 479}));
    EXPECT_EQ(std::count(out.rgb.begin(), out.rgb.end(), Black), 9);
}

// Below 0.5 the grid keeps only the lines at least 10 pixels apart, still on
// multiples of its step; at 0.5 and above it is the described grid.
TEST(FramePlan, GridLinesAtTheSmallZoomsStayApart)
{
    struct Case {
        float zoom;
        int grid;
        std::int32_t spacing;
    };
    const Case cases[] = {{0.5f, CmdGrid20, 10},       {0.25f, CmdGrid20, 10}, {0.0625f, CmdGrid20, 10},
                          {0.0625f, CmdGrid100, 12},   {0.125f, CmdGrid50, 12}, {0.25f, CmdGrid100, 25}};
    for (const Case& c : cases) {
        AppState state;
        state.client = {640, 400};
        state.doc.view = {0, 0, c.zoom};
        state.choices.gridChoice = c.grid;
        const std::vector<std::int32_t> xs = Places(LinesOf(PlanFrame(state, {}), LineKind::Grid), true);
        ASSERT_GE(xs.size(), 2u) << c.zoom;
        EXPECT_EQ(xs[0], c.spacing) << c.zoom << " grid " << c.grid;
        EXPECT_EQ(xs[1] - xs[0], c.spacing) << c.zoom << " grid " << c.grid;
    }
}

TEST(FramePlan, Grid20AtZoom2)
{
    AppState state;
    state.client = {640, 400};
    state.doc.view = {10, 100, 2.0f}; // window origin (20, 200)
    state.choices.gridChoice = CmdGrid20;
    const std::vector<PlannedLine> grid = LinesOf(PlanFrame(state, {}), LineKind::Grid);
    std::vector<std::int32_t> xs;
    for (int x = 60; x <= 620; x += 40)
        xs.push_back(x);
    EXPECT_EQ(Places(grid, true), xs);
    EXPECT_EQ(Places(grid, false), (std::vector<std::int32_t>{240, 280, 320, 360, 160, 120, 80, 40, 0}));
    for (const PlannedLine& l : grid) {
        EXPECT_EQ(l.pen, GridPen);
        if (l.from.x == l.to.x) {
            EXPECT_EQ(l.from.y, 0);
            EXPECT_EQ(l.to.y, 400);
        } else {
            EXPECT_EQ(l.from.x, 0);
            EXPECT_EQ(l.to.x, 640);
        }
    }
}

TEST(FramePlan, GridStaysInTheClientAreaAndStopsWhateverTheOrigin)
{
    struct Case {
        ViewTransform view;
        int grid;
        std::vector<std::int32_t> xs;
        std::vector<std::int32_t> ys;
    };
    const Case cases[] = {
        // Origin far to the left and below: lines every 50 pixels across the whole area.
        {{-2'000'000'005, 2'000'000'020, 1.0f}, CmdGrid50, {45, 95, 145}, {20, 70}},
        // Origin far to the right and above: no vertical line, horizontal ones below the axis.
        {{2'000'000'000, -2'000'000'000, 1.0f}, CmdGrid100, {}, {0, 100}},
        // A zoom so small that the step truncates to 0 gives no grid at all.
        {{10, 50, 0.01f}, CmdGrid20, {}, {}},
        {{10, 50, 1.0f}, CmdGridNone, {}, {}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.client = {160, 120};
        state.doc.view = c.view;
        state.choices.gridChoice = c.grid;
        const std::vector<PlannedLine> grid = LinesOf(PlanFrame(state, {}), LineKind::Grid);
        std::vector<std::int32_t> ys = Places(grid, false);
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(Places(grid, true), c.xs) << c.view.originX;
        EXPECT_EQ(ys, c.ys) << c.view.originX;
    }
}

TEST(FramePlan, CrossAtZoomHalfAndPens)
{
    AppState state;
    state.client = {640, 480};
    state.doc.view = {10, 240, 0.5f};
    state.doc.drawing = test::MakeDrawing({{190, 40}}); // window (100, 100)
    const FrameSettings settings{5, 0x0000AA, 0x00BB00, 0xCC0000};
    const FramePlan plan = PlanFrame(state, settings);
    const std::vector<PlannedLine> cross = LinesOf(plan, LineKind::Cross);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].from, (WindowPoint{100, 97}));
    EXPECT_EQ(cross[0].to, (WindowPoint{100, 102}));
    EXPECT_EQ(cross[1].from, (WindowPoint{97, 100}));
    EXPECT_EQ(cross[1].to, (WindowPoint{102, 100}));
    EXPECT_EQ(cross[0].pen, (Pen{PenStyle::Solid, 1, 0x0000AA})); // the only point is the last: end pen
    EXPECT_TRUE(LinesOf(plan, LineKind::Outline).empty());
}

TEST(FramePlan, CollinearPointsAreAllShownAndKept)
{
    AppState state;
    state.doc.view = {10, 240, 1.0f};
    state.doc.drawing = test::MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    const FrameSettings settings{5, 1, 2, 3};
    for (int paint = 0; paint < 2; ++paint) {
        const FramePlan plan = PlanFrame(state, settings);
        EXPECT_EQ(test::Points(state.doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
        const std::vector<PlannedLine> outline = LinesOf(plan, LineKind::Outline);
        ASSERT_EQ(outline.size(), 3u);
        EXPECT_EQ(outline[0].from, (WindowPoint{10, 240}));
        EXPECT_EQ(outline[2].to, (WindowPoint{13, 237}));
        EXPECT_EQ(outline[0].pen, (Pen{PenStyle::Solid, 1, 3}));
        EXPECT_EQ(LinesOf(plan, LineKind::Cross).size(), 8u);
    }
}

TEST(FramePlan, MarkPensForPointsEndAndHighlight)
{
    struct Case {
        int highlighted;
        std::vector<Pen> marks; // one per point
    };
    const Pen point{PenStyle::Solid, 1, 0x22};
    const Pen end{PenStyle::Solid, 1, 0x11};
    const Pen thick{PenStyle::Solid, 3, 0x11};
    const Case cases[] = {
        {-1, {point, point, end}},
        {2, {point, point, thick}},
        {1, {point, thick, end}},
        {7, {point, point, end}},
    };
    for (const Case& c : cases) {
        AppState state;
        state.doc.drawing = test::MakeDrawing({{0, 0}, {10, 5}, {20, 0}});
        state.highlightedPoint = c.highlighted;
        const std::vector<PlannedLine> cross = LinesOf(PlanFrame(state, {4, 0x11, 0x22, 0x33}), LineKind::Cross);
        ASSERT_EQ(cross.size(), 6u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(cross[2 * i].pen, c.marks[i]) << c.highlighted << " point " << i;
            EXPECT_EQ(cross[2 * i + 1].pen, c.marks[i]) << c.highlighted << " point " << i;
        }
    }
}

TEST(FramePlan, TrailingEdgeLineFollowsThePreviousPaint)
{
    AppState state;
    state.client = {640, 400};
    state.doc.view = {10, 200, 1.0f};
    state.doc.drawing = test::MakeDrawing({{300, 0}, {0, 20}, {-5, -20}});
    EXPECT_TRUE(LinesOf(PlanFrame(state, {}), LineKind::TrailingEdge).empty());
    EXPECT_EQ(state.outlineMaxX, 300);
    EXPECT_EQ(state.outlineMaxXFloat, 300.0f);

    state.doc.drawing = test::MakeDrawing({{100, 0}, {0, 20}});
    std::vector<PlannedLine> edge = LinesOf(PlanFrame(state, {}), LineKind::TrailingEdge);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge[0].from, (WindowPoint{310, 0}));
    EXPECT_EQ(edge[0].to, (WindowPoint{310, 400}));
    EXPECT_EQ(state.outlineMaxX, 100);

    // An empty Drawing keeps the value; a trailing edge off the window is not drawn.
    state.doc.drawing = test::MakeDrawing({});
    state.doc.view.originX = 600;
    EXPECT_TRUE(LinesOf(PlanFrame(state, {}), LineKind::TrailingEdge).empty());
    EXPECT_EQ(state.outlineMaxX, 100);
}

TEST(FramePlan, HugeCoordinatesSaturate)
{
    AppState state;
    state.doc.view = {Int32Max, Int32Min, 4.0f};
    state.doc.imageOffset = {Int32Max, Int32Max};
    state.image = DecodeImageDib(test::MakeBmp({}));
    state.doc.drawing = test::MakeDrawing({{Int32Max, Int32Min}, {Int32Min, Int32Max}});
    const FramePlan plan = PlanFrame(state, {Int32Max, 0, 0, 0});
    EXPECT_EQ(state.outlineMaxX, Int32Max);
    EXPECT_EQ(LinesOf(plan, LineKind::Cross).size(), 4u);
    ClientPixels out;
    RenderImageToClient(*state.image, *plan.image, 32, 32, out);
    EXPECT_EQ(std::count(out.rgb.begin(), out.rgb.end(), White), 32 * 32);
}

} // namespace
} // namespace tv
