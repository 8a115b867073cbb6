// Tests of the trace command: where the points land, one journalled change, refusals that change nothing,
// and which picture the tracer reads.
#include "session/TraceCommands.h"

#include "core/Drawing.h"
#include "history/Snapshots.h"
#include "picture/BitmapPicture.h"
#include "picture/PictureToBitmap.h"
#include "recognition/Recognition.h"
#include "session/ImageCommands.h"
#include "session/PictureCommands.h"
#include "session/TracePreview.h"
#include "state/AppState.h"
#include "text/PictureTexts.h"
#include "tests/BmpBuilder.h"
#include "tests/ProfileCurve.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace tv {
namespace {

using test::MakeDrawing;
using test::Points;
using test::TempDir;
using test::UiFixture;

// A one-pixel outline of a real profile at chord 600 as a one-bit bitmap:
// about 1300 ink pixels, within the recognition's 3000.
ImageDib ProfileBitmap(const std::vector<test::Vec>& curve, int width, int height, bool closed = true)
{
    GreyImage grey = test::BlankPage(width, height, 255);
    // An empty curve skips the drawing and leaves the page blank, which is how the no-ink case
    // below gets its picture.
    if (!curve.empty())
        test::DrawOnePixelLine(grey, curve, closed);
    InkMask mask;
    mask.width = width;
    mask.height = height;
    mask.ink.resize(grey.pixels.size());
    // Only an exact 0 counts as ink; a pixel of any other grey stays paper.
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        mask.ink[i] = grey.pixels[i] == 0;
    return MakeBlackAndWhiteDib(mask);
}

// Gives a test a fresh state whose journal writes to a temporary directory. The directory is
// declared before the state, so it is destroyed after it. With the view origin at (10, 300), a
// mapping that left out the offset would show in the coordinates.
struct TraceFixture : ::testing::Test {
    TempDir dir;
    UiFixture f;
    AppState state;

    TraceFixture()
    {
        state.doc.journal = UndoJournal(dir.Path());
        state.doc.view.originX = 10;
        state.doc.view.originY = 300;
    }

    // Puts the picture at the view's left origin with its middle row near the axis: a picture 300
    // high gets the offset (10, 150). The height has to be read before the move hands the image
    // over. A trace picture already held by the state is left alone, so a test that opens several
    // pictures must reset it.
    void OpenBitmap(ImageDib image)
    {
        state.doc.imageOffset = {state.doc.view.originX, ImageDibHeight(image) / 2};
        state.image = std::move(image);
    }
};

TEST_F(TraceFixture, TracedPointsLandOnThePixelsTheRecognitionGives)
{
    // The chord of 600 starts at x = 40, so the tail is at picture x = 640; the view's 10 brings
    // it to about 649 in the drawing, the place expected of point 0 below.
    const test::TrueCurve curve(test::ReadProfileFile("e387.dat"), {600.0, 0.0, 40.0, 150.0});
    OpenBitmap(ProfileBitmap(curve.Points(), 720, 300));
    state.client = {800, 600};
    RunRecognitionCommand(state, f.messenger);
    ASSERT_GT(state.doc.drawing.count, 1000);
    // The trace replaces the drawing, so the recognised points are copied out first. A set makes
    // the neighbour lookups below cheap and order-free.
    std::set<std::pair<int, int>> recognised;
    for (const DrawingPoint& p : state.doc.drawing)
        recognised.insert({p.x, p.y});

    TraceRequest request;
    request.pointCount = 200;
    ASSERT_TRUE(RunTraceCommand(state, f.messenger, request));
    ASSERT_EQ(state.doc.drawing.count, 200);
    int onInk = 0;
    for (const DrawingPoint& p : state.doc.drawing) {
        // A point may miss the recognised ink by one pixel in either axis, diagonals included; the
        // count after this loop then limits how many use that allowance to 10 of 200.
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || recognised.count({p.x + dx, p.y + dy});
        EXPECT_TRUE(near) << p.x << ", " << p.y;
        onInk += static_cast<int>(recognised.count({p.x, p.y}));
    }
    // The line's centre is its pixels' centres: nearly every point is one.
    EXPECT_GE(onInk, 190);
    // Point 0 is the trailing edge: the recognition starts at the rightmost ink.
    EXPECT_NEAR(state.doc.drawing[0].x, 10 + 640 - 1, 2);
    // Neither the recognition nor the trace may report anything when it succeeds.
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(TraceFixture, OneUndoTakesTheTraceBack)
{
    const test::TrueCurve curve(test::ReadProfileFile("n0012.dat"), {600.0, 0.0, 40.0, 150.0});
    OpenBitmap(ProfileBitmap(curve.Points(), 720, 300));
    // The drawing starts with three points, so the undo has to bring back real content and not
    // merely empty the drawing.
    state.doc.drawing = MakeDrawing({{5, 5}, {50, 5}, {50, 40}});
    const Drawing before = state.doc.drawing;
    // Cleared here so that finding the flag set afterwards proves that the trace set it.
    state.unsavedChanges = false;
    ASSERT_TRUE(RunTraceCommand(state, f.messenger, TraceRequest{}));
    EXPECT_EQ(state.doc.drawing.count, DefaultTracePoints);
    EXPECT_TRUE(state.unsavedChanges);
    // The ranges follow the new outline.
    EXPECT_LE(state.scrollRanges.vertical.min, state.doc.drawing[0].y);
    ASSERT_TRUE(UndoLastChange(state.doc, f.messenger));
    EXPECT_EQ(Points(state.doc.drawing), Points(before));
}

TEST_F(TraceFixture, ATraceThatIsNotOkChangesNothingAndSaysWhy)
{
    const test::TrueCurve curve(test::ReadProfileFile("n0012.dat"), {600.0, 0.0, 40.0, 150.0});
    // The upper surface alone: an open line from the tail to the nose.
    const std::vector<test::Vec>& all = curve.Points();
    // The first half of the curve's points, drawn without the closing line, leaves a gap from nose
    // to tail.
    const std::vector<test::Vec> upper(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2));
    const struct {
        std::optional<ImageDib> image;
        TraceProblem problem;
    } cases[] = {
        {std::nullopt, TraceProblem::NoPicture},
        {ProfileBitmap({}, 300, 200), TraceProblem::NoInk},
        {ProfileBitmap(upper, 720, 300, false), TraceProblem::NotClosed},
    };
    for (const auto& c : cases) {
        // Both resets are needed: PictureToTrace hands back a trace picture the state already
        // holds, so one left from the previous case would be traced in place of the new image.
        state.image.reset();
        state.tracePicture.reset();
        if (c.image)
            OpenBitmap(*c.image);
        state.doc.drawing = MakeDrawing({{1, 2}, {3, 4}});
        state.unsavedChanges = false;
        // Taken before the call: a refused trace must not record a snapshot, or the next undo
        // would step back to an identical drawing.
        const int counter = state.doc.journal.counter;
        f.ui.messages.clear();
        EXPECT_FALSE(RunTraceCommand(state, f.messenger, TraceRequest{}));
        EXPECT_EQ(Points(state.doc.drawing), (std::vector<DrawingPoint>{{1, 2}, {3, 4}}));
        EXPECT_FALSE(state.unsavedChanges);
        EXPECT_EQ(state.doc.journal.counter, counter);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, TraceProblemText(2, c.problem));
    }
    // A cancelled trace says nothing.
    f.ui.messages.clear();
    // ApplyTrace is called directly with a finished outline, so the cancelled status is tested
    // without having to interrupt a running trace.
    EXPECT_FALSE(ApplyTrace(state, f.messenger, TracedOutline{TraceStatus::Cancelled, {}, 0}));
    EXPECT_TRUE(f.ui.messages.empty());
}

// Each refusal maps to a message of its own in both languages, each saying
// that the drawing is left as it was; Ok and a cancel say nothing.
TEST(TraceRefusals, EachHasAMessageOfItsOwnInBothLanguages)
{
    EXPECT_FALSE(TraceProblemOf(TraceStatus::Ok));
    EXPECT_FALSE(TraceProblemOf(TraceStatus::Cancelled));
    std::set<std::string> seen;
    for (const TraceStatus status :
         {TraceStatus::NoInk, TraceStatus::NotClosed, TraceStatus::TooMuchWork, TraceStatus::NotProfileShaped,
          TraceStatus::TouchesEdge, TraceStatus::SeveralProfiles, TraceStatus::TooManyPoints,
          TraceStatus::ProfilesTouch, TraceStatus::LineAlongOutline}) {
        const std::optional<TraceProblem> problem = TraceProblemOf(status);
        ASSERT_TRUE(problem) << static_cast<int>(status);
        for (const int language : {1, 2}) {
            const std::string text = TraceProblemText(language, *problem, 3);
            EXPECT_TRUE(seen.insert(text).second) << text;
            EXPECT_NE(text.find(language == 1 ? "le dessin reste tel quel" : "the drawing stays as it was"),
                      std::string::npos)
                << text;
        }
    }
    EXPECT_EQ(TraceProblemOf(TraceStatus::LineAlongOutline), TraceProblem::LineAlongOutline);
    EXPECT_EQ(TraceProblemText(2, TraceProblem::LineAlongOutline).rfind("A line runs along the outline", 0), 0u);
    EXPECT_EQ(TraceProblemText(1, TraceProblem::LineAlongOutline).rfind("Un trait longe le contour", 0), 0u);
}

// The trace as the window runs it: a preview changes nothing journalled,
// OK is the command line's trace as one change, Cancel puts back only what
// nobody else has changed since.
TEST_F(TraceFixture, APreviewCommitsAsTheCommandLinesTraceOrPutsEverythingBack)
{
    const test::TrueCurve curve(test::ReadProfileFile("n0012.dat"), {600.0, 0.0, 40.0, 150.0});
    OpenBitmap(ProfileBitmap(curve.Points(), 720, 300));
    state.doc.drawing = MakeDrawing({{5, 5}, {50, 5}, {50, 40}});
    const Drawing before = state.doc.drawing;
    const int counter = state.doc.journal.counter;
    TraceRequest request;
    request.pointCount = 240;
    request.spacing = PointSpacing::Even;

    std::optional<TracePreview> preview = BeginTracePreview(state, f.messenger);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(CurveNeeded(*preview, request.curve));
    preview->found = FindCurveFor(preview->picture, CurveKeyOf(*preview, request.curve), {});
    EXPECT_FALSE(CurveNeeded(*preview, request.curve));
    const std::optional<ShownTrace> shown = ShowTracePreview(state, *preview, request);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, TraceStatus::Ok);
    EXPECT_EQ(state.doc.drawing.count, 240);
    EXPECT_EQ(state.doc.journal.counter, counter);
    // A darker cut is shown behind, and put back with the rest.
    const std::uint64_t generation = state.imageGeneration;
    ASSERT_TRUE(ShowThresholdCut(state, *preview, 40));
    EXPECT_NE(state.imageGeneration, generation);
    EXPECT_TRUE(CurveNeeded(*preview, request.curve)) << "another threshold is another curve";
    EXPECT_TRUE(AbortTracePreview(state, *preview));
    EXPECT_EQ(Points(state.doc.drawing), Points(before));
    EXPECT_EQ(state.doc.journal.counter, counter);

    // Something else changed the outline: Cancel leaves it.
    preview = BeginTracePreview(state, f.messenger);
    preview->found = FindCurveFor(preview->picture, CurveKeyOf(*preview, request.curve), {});
    ASSERT_TRUE(ShowTracePreview(state, *preview, request));
    state.doc.drawing = MakeDrawing({{7, 7}});
    EXPECT_FALSE(ShowTracePreview(state, *preview, request));
    EXPECT_FALSE(AbortTracePreview(state, *preview));
    EXPECT_FALSE(CommitTracePreview(state, f.messenger, *preview, request));
    EXPECT_EQ(Points(state.doc.drawing), (std::vector<DrawingPoint>{{7, 7}}));
    state.doc.drawing = before;

    // OK with another count than the one shown: that count, as the command line traces it.
    preview = BeginTracePreview(state, f.messenger);
    preview->found = FindCurveFor(preview->picture, CurveKeyOf(*preview, request.curve), {});
    ASSERT_TRUE(ShowTracePreview(state, *preview, request));
    request.pointCount = 300;
    ASSERT_TRUE(CommitTracePreview(state, f.messenger, *preview, request));
    const TracedOutline direct = TraceOutline(*state.tracePicture, request);
    EXPECT_EQ(Points(state.doc.drawing), Points(DrawingOfTrace(direct, state.doc.imageOffset)));
    ASSERT_TRUE(UndoLastChange(state.doc, f.messenger));
    EXPECT_EQ(Points(state.doc.drawing), Points(before));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(TracePreview, APickIsThePicturePixelUnderTheClick)
{
    AppState state;
    state.doc.view = {10, 300, 2.0f};
    state.doc.imageOffset = {10, 150};
    // Window (120, 340) is drawing (50, 130), where pixel (40, 20)'s centre shows.
    const PicturePoint centre = PicturePointAt(state, {120, 340});
    EXPECT_DOUBLE_EQ(centre.x, 40.5);
    EXPECT_DOUBLE_EQ(centre.y, 20.5);
    EXPECT_EQ(DrawingPointOf(centre, state.doc.imageOffset), (DrawingPoint{50, 130}));
    // Half a drawing unit on, sub-pixel.
    const PicturePoint next = PicturePointAt(state, {121, 341});
    EXPECT_DOUBLE_EQ(next.x, 41.0);
    EXPECT_DOUBLE_EQ(next.y, 21.0);
}

// The picture's y runs down and the drawing's y runs up, so x is added to the offset and y is
// subtracted from it, both after taking off the half that marks a pixel's centre.
TEST(TraceCommands, PixelCentresMapToTheDrawingPointsTheWindowShowsThemAt)
{
    const ImageOffset offset{10, 150};
    EXPECT_EQ(DrawingPointOf({0.5, 0.5}, offset), (DrawingPoint{10, 150}));
    // x: 10 + 639 = 649; y: 150 - 150 = 0.
    EXPECT_EQ(DrawingPointOf({639.5, 150.5}, offset), (DrawingPoint{649, 0}));
    // Between centres: half up, on both axes.
    EXPECT_EQ(DrawingPointOf({1.0, 1.0}, offset), (DrawingPoint{11, 150}));
    // x: 10 + 0.7 = 10.7 gives 11; y: 150 - 1.7 = 148.3 gives 148.
    EXPECT_EQ(DrawingPointOf({1.2, 2.2}, offset), (DrawingPoint{11, 148}));
}

TEST(TraceCommands, TheTracerReadsTheEvenedGreyOrTheBitmapsBlack)
{
    // Index 0 white and index 1 black: ink follows the colour, not the index.
    test::BmpLayout layout;
    layout.width = 9;
    layout.height = 3;
    layout.palette = {0xFFFFFF, 0x000000};
    layout.pixel = [](int x, int y) { return x == y + 2 ? 1 : 0; };
    const std::optional<ImageDib> dib = DecodeImageDib(test::MakeBmp(layout));
    ASSERT_TRUE(dib);
    const TracePicture picture = BitmapTracePicture(*dib);
    ASSERT_EQ(picture.bits.width, 9);
    ASSERT_EQ(picture.bits.height, 3);
    EXPECT_TRUE(picture.grey.pixels.empty()); // no grey page beside the bits
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(picture.bits.Ink(x, y), x == y + 2) << x << "," << y;

    // The picture command keeps the evened grey and its threshold; closing
    // or replacing the bitmap drops it.
    UiFixture f;
    AppState state;
    DecodedPicture decoded;
    decoded.status = PictureReadStatus::Ok;
    decoded.width = 40;
    decoded.height = 20;
    decoded.grey = test::BlankPage(40, 20, 255);
    for (int x = 5; x < 35; ++x)
        test::SetInk(decoded.grey, x, 10, 30);
    std::string name = "photo.png";
    PictureChoices choices;
    choices.threshold = 90;
    ASSERT_TRUE(OpenPictureFile(state, f.messenger, name, decoded, choices));
    ASSERT_TRUE(state.tracePicture);
    EXPECT_EQ(state.tracePicture->threshold, 90);
    EXPECT_EQ(state.tracePicture->grey.width, 40);
    EXPECT_EQ(PictureToTrace(state), state.tracePicture);
    const StateBeforePicture before = SaveStateBeforePicture(state);
    PreviewPictureBitmap(state, *dib);
    EXPECT_FALSE(state.tracePicture);
    RestoreStateBeforePicture(state, before);
    EXPECT_EQ(state.tracePicture, before.tracePicture);
    EXPECT_TRUE(CloseImageFile(state));
    EXPECT_FALSE(state.tracePicture);
    EXPECT_FALSE(PictureToTrace(state));

    // A bitmap opened by the bitmap open is read when a trace asks.
    state.image = *dib;
    const std::shared_ptr<const TracePicture> made = PictureToTrace(state);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bits.words, picture.bits.words);
    EXPECT_EQ(PictureToTrace(state), made); // made once
}

// A picture opened only to be traced is not cut: no bitmap, but the trace
// picture, the ranges and the offset of its size, and the same trace.
TEST(TraceCommands, APictureOpenedOnlyToBeTracedIsNotCut)
{
    test::Placement place;
    place.chord = 600;
    place.left = 30;
    place.middle = 120;
    GreyImage grey = test::BlankPage(700, 240, 250);
    test::DrawThickLine(grey, test::TrueCurve(test::ReadProfileFile("clarky.dat"), place).Points(), 3.0);
    DecodedPicture decoded;
    decoded.status = PictureReadStatus::Ok;
    decoded.width = grey.width;
    decoded.height = grey.height;
    decoded.grey = grey;

    UiFixture f;
    AppState cut, uncut;
    cut.client = uncut.client = ClientSize{800, 600};
    std::string name = "photo.png", other = "photo.png";
    const std::optional<int> a = OpenPictureFile(cut, f.messenger, name, decoded, PictureChoices{});
    const std::optional<int> b =
        OpenPictureFile(uncut, f.messenger, other, decoded, PictureChoices{}, PictureCut::NotNeeded);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_TRUE(cut.image);
    EXPECT_FALSE(uncut.image);
    ASSERT_TRUE(uncut.tracePicture);
    EXPECT_EQ(uncut.tracePicture->grey.pixels, cut.tracePicture->grey.pixels);
    EXPECT_EQ(uncut.doc.imageOffset.y, 120);
    EXPECT_EQ(uncut.scrollRanges.vertical.max, cut.scrollRanges.vertical.max);
    EXPECT_EQ(uncut.scrollRanges.horizontal.max, cut.scrollRanges.horizontal.max);
    ASSERT_TRUE(RunTraceCommand(cut, f.messenger, TraceRequest{}));
    ASSERT_TRUE(RunTraceCommand(uncut, f.messenger, TraceRequest{}));
    EXPECT_EQ(Points(uncut.doc.drawing), Points(cut.doc.drawing));
}

} // namespace
} // namespace tv
