// Tests of the picture brought into view when it opens, and of the count of
// the picture's changes that the window's cache of shown pixels follows.
#include "session/ViewCommands.h"

#include "BmpBuilder.h"
#include "TestSupport.h"
#include "paint/FramePlan.h"
#include "session/ImageCommands.h"
#include "session/PictureCommands.h"
#include "state/AppState.h"
#include "text/SilentUi.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tv {
namespace {

ImageDib Blank(int width, int height)
{
    test::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    return *DecodeImageDib(test::MakeBmp(layout));
}

// The state after a bitmap open in a window of the given client size: the
// offset as the open sets it, origin y as the first paint places it.
AppState Opened(int width, int height, ClientSize client, float zoom = 1.0f)
{
    AppState state;
    state.client = client;
    state.doc.view = {10, client.height / 2, 1.0f};
    ApplyZoomCommand(state.doc.view, state.choices,
                     zoom == 1.0f ? CmdZoomOne : zoom == 2.0f ? CmdZoomTwo : CmdZoomHalf);
    state.image = Blank(width, height);
    state.doc.imageOffset = {state.doc.view.originX, height / 2};
    return state;
}

TEST(FitImageInView, TheLargestZoomShowingThePictureWhole)
{
    struct Case {
        int width, height;
        ClientSize client;
        float zoomBefore;
        int zoomChoice; // after the fit
    };
    const Case cases[] = {
        {4960, 7016, {1085, 740}, 1.0f, CmdZoomSixteenth}, // A4 portrait at 600 dpi
        {7016, 4961, {1085, 740}, 1.0f, CmdZoomEighth},    // the same lying
        {3000, 2000, {1085, 740}, 1.0f, CmdZoomQuarter},   // a phone photo's size
        {1500, 1000, {1085, 740}, 1.0f, CmdZoomHalf},
        {1500, 1000, {1085, 740}, 0.5f, CmdZoomHalf},       // fits where it is after centring
        {400, 300, {1085, 740}, 2.0f, CmdZoomTwo},          // fits at its zoom once moved
        {400, 300, {1085, 740}, 0.5f, CmdZoomHalf},         // shown whole: never made larger
        {65535, 8, {800, 600}, 1.0f, CmdZoomSixteenth},     // fits nowhere: the smallest
    };
    for (const Case& c : cases) {
        AppState state = Opened(c.width, c.height, c.client, c.zoomBefore);
        const ImageOffset offset = state.doc.imageOffset;
        const bool whole = ImageShownWhole(state);
        EXPECT_EQ(FitImageInView(state), !whole);
        EXPECT_EQ(state.choices.zoomChoice, c.zoomChoice) << c.width << "x" << c.height;
        EXPECT_EQ(state.doc.view.zoom, ZoomForCommand(c.zoomChoice));
        EXPECT_EQ(state.doc.imageOffset, offset);
        if (c.width < 65535) {
            EXPECT_TRUE(ImageShownWhole(state)) << c.width << "x" << c.height;
            // The painting shows the whole picture: every source column and row.
            const FramePlan plan = PlanFrame(state, {});
            ASSERT_TRUE(plan.image);
            const float z = state.doc.view.zoom;
            EXPECT_GE(plan.image->sourceWidth, c.width - 1 / z);
            EXPECT_GE(plan.image->sourceHeight, c.height - 1 / z);
            EXPECT_GE(plan.image->left, 0);
            EXPECT_GE(plan.image->top, 0);
        }
    }
}

TEST(FitImageInView, APictureShownWholeKeepsTheView)
{
    AppState state = Opened(600, 400, {1085, 740});
    const ViewTransform before = state.doc.view;
    EXPECT_TRUE(ImageShownWhole(state));
    EXPECT_FALSE(FitImageInView(state));
    EXPECT_EQ(std::tie(state.doc.view.originX, state.doc.view.originY, state.doc.view.zoom),
              std::tie(before.originX, before.originY, before.zoom));

    // Only the axis that does not hold it moves: here the vertical one.
    AppState tall = Opened(600, 1000, {1085, 740});
    EXPECT_TRUE(FitImageInView(tall));
    EXPECT_EQ(tall.doc.view.originX, 10);
    EXPECT_EQ(tall.choices.zoomChoice, CmdZoomHalf);

    AppState none;
    EXPECT_FALSE(FitImageInView(none));
}

// Every change of the picture is counted, so the cache of shown pixels is
// made anew; the view alone does not count (the cache keys on the stretch).
TEST(FitDrawingInView, TheWholeOutlineAtTheLargestZoomThatHoldsItInTheMiddleOfTheArea)
{
    const struct {
        std::int32_t chord;
        float zoom;
    } cases[] = {{3000, 0.25f}, {4400, 0.125f}, {600, 1.0f}, {100, 4.0f}, {90000, 0.0625f}};
    for (const auto& c : cases) {
        AppState state;
        state.client = {900, 700};
        state.doc.drawing =
            test::MakeDrawing({{c.chord, 0}, {c.chord / 2, c.chord / 10}, {0, 0}, {c.chord / 2, -c.chord / 20}});
        FitDrawingInView(state, {0, 40, 900, 460});
        EXPECT_EQ(state.doc.view.zoom, c.zoom) << c.chord;
        EXPECT_EQ(state.choices.zoomChoice, ZoomCommandOf(c.zoom));
        const WindowPoint nose = DrawingToWindow(state.doc.view, 0, 0);
        const WindowPoint tail = DrawingToWindow(state.doc.view, c.chord, 0);
        EXPECT_NEAR((nose.x + tail.x) / 2.0, 450, 2) << c.chord;
        if (c.zoom > 0.0625f) {
            EXPECT_GE(nose.x, 0);
            EXPECT_LE(tail.x, 900);
        }
        const WindowPoint top = DrawingToWindow(state.doc.view, 0, c.chord / 10);
        const WindowPoint bottom = DrawingToWindow(state.doc.view, 0, -c.chord / 20);
        EXPECT_NEAR((top.y + bottom.y) / 2.0, 40 + 230, 2) << c.chord;
    }
}

TEST(RunZoomCommand, TheDescribedZoomsKeepTheOriginTheSmallOnesTheCentre)
{
    AppState state;
    state.client = {900, 700};
    state.doc.view = {10, 350, 1.0f};
    ASSERT_TRUE(RunZoomCommand(state, CmdZoomTwo));
    EXPECT_EQ(state.doc.view.zoom, 2.0f);
    EXPECT_EQ(state.doc.view.originX, 10);
    EXPECT_EQ(state.doc.view.originY, 350);
    ASSERT_TRUE(RunZoomCommand(state, CmdZoomHalf));
    EXPECT_EQ(state.doc.view.originX, 10);
    // To 1/16 and back: the drawing point at the centre stays there.
    const DrawingPos centre = WindowToDrawing(state.doc.view, 450, 350);
    ASSERT_TRUE(RunZoomCommand(state, CmdZoomSixteenth));
    EXPECT_EQ(state.doc.view.zoom, 0.0625f);
    EXPECT_NEAR(WindowToDrawing(state.doc.view, 450, 350).x, centre.x, 16);
    EXPECT_NEAR(WindowToDrawing(state.doc.view, 450, 350).y, centre.y, 16);
    ASSERT_TRUE(RunZoomCommand(state, CmdZoomHalf));
    EXPECT_NEAR(WindowToDrawing(state.doc.view, 450, 350).x, centre.x, 2);
    EXPECT_NEAR(WindowToDrawing(state.doc.view, 450, 350).y, centre.y, 2);
    EXPECT_FALSE(RunZoomCommand(state, CmdGrid20));
}

TEST(ImageGeneration, EveryChangeOfThePictureCounts)
{
    AppState state;
    std::uint64_t seen = state.imageGeneration;
    const auto changed = [&] {
        const bool moved = state.imageGeneration != seen;
        seen = state.imageGeneration;
        return moved;
    };
    PreviewPictureBitmap(state, Blank(40, 30));
    EXPECT_TRUE(changed());
    const StateBeforePicture before = SaveStateBeforePicture(state);
    EXPECT_FALSE(changed());
    PreviewPictureBitmap(state, Blank(50, 30));
    EXPECT_TRUE(changed());
    RestoreStateBeforePicture(state, before);
    EXPECT_TRUE(changed());
    ApplyZoomCommand(state.doc.view, state.choices, CmdZoomTwo);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(CloseImageFile(state));
    EXPECT_TRUE(changed());
    EXPECT_FALSE(CloseImageFile(state)); // nothing to close
    EXPECT_FALSE(changed());
}

} // namespace
} // namespace tv
