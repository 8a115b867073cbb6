// Tests of the outline recognition: ink collection, the start, the chaining
// rules, the limits, and agreement with a step-by-step reference chain.
#include "recognition/Recognition.h"

#include "BmpBuilder.h"
#include "core/Numeric.h"
#include "tests/TestSupport.h"
#include "paint/FramePlan.h"
#include "paint/ImageRendering.h"
#include "text/PictureTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace tv {
namespace {

using test::UiFixture;
using Points = std::vector<DrawingPoint>;

// ---- The reference: the recognition exactly as the step-by-step definition reads.

double RefDistance(DrawingPoint p, DrawingPoint l)
{
    const std::int64_t dx = std::int64_t{p.x} - l.x;
    const std::int64_t dy = std::int64_t{p.y} - l.y;
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    const Wide ax = static_cast<Wide>(dx < 0 ? -dx : dx);
    const Wide ay = static_cast<Wide>(dy < 0 ? -dy : dy);
    const Wide sum = ax * ax + ay * ay;
#else
    const long double sum = static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy;
#endif
    return std::sqrt(static_cast<double>(sum));
}

Points RefChain(Points ink, std::optional<DrawingPoint> last = std::nullopt)
{
    Points out;
    if (last) {
        out.push_back(*last);
    } else {
        if (ink.empty())
            return out;
        std::size_t start = 0;
        for (std::size_t i = 1; i < ink.size(); ++i)
            if (ink[i].x > ink[start].x || (ink[i].x == ink[start].x && ink[i].y < ink[start].y))
                start = i;
        out.push_back(ink[start]);
        ink.erase(ink.begin() + static_cast<std::ptrdiff_t>(start));
    }
    while (!ink.empty()) {
        const DrawingPoint l = out.back();
        std::size_t choice = 0;
        double best = RefDistance(ink[0], l);
        for (std::size_t k = 1; k < ink.size(); ++k) {
            const double d = RefDistance(ink[k], l);
            if (d < best || (d == best && (ink[k].y > l.y || ink[k].x == l.x))) {
                choice = k;
                best = d;
            }
        }
        if (best < 100.0)
            out.push_back(ink[choice]);
        ink.erase(ink.begin() + static_cast<std::ptrdiff_t>(choice));
    }
    return out;
}

// Scan order over the client buffer; nullopt for more than 3000 black pixels.
std::optional<Points> RefCollect(const ClientPixels& px, const PaintedImageRect& rect, const ViewTransform& view)
{
    Points ink;
    for (std::int64_t r = rect.top; r < std::int64_t{rect.top} + rect.height; ++r)
        for (std::int64_t c = rect.left; c < std::int64_t{rect.left} + rect.width; ++c) {
            if (r < 0 || c < 0 || r >= px.height || c >= px.width)
                continue;
            if ((px.rgb[static_cast<std::size_t>(r * px.width + c)] & 0xFFFFFF) != 0)
                continue;
            if (ink.size() == MaxPoints)
                return std::nullopt;
            const DrawingPos p = WindowToDrawing(view, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r));
            ink.push_back({p.x, p.y});
        }
    return ink;
}

// ---- Helpers.

InkCandidates MakeInk(const Points& pts)
{
    InkCandidates ink;
    for (const DrawingPoint& p : pts)
        ink.points[static_cast<std::size_t>(ink.count++)] = p;
    return ink;
}

Points Chain(const Points& ink)
{
    Drawing d;
    d.points[0] = {-7, -7}; // replaced, whatever it held
    d.count = 1;
    ChainInkCandidates(MakeInk(ink), d);
    return {d.begin(), d.end()};
}

Points Continue(DrawingPoint last, const Points& remaining)
{
    Drawing d;
    d[0] = last;
    d.count = 1;
    ContinueChain(MakeInk(remaining), d);
    return {d.begin(), d.end()};
}

// A white client buffer in which drawing point (x, y) at zoom 1 is window
// pixel (x + 50, 250 - y).
struct Canvas {
    ClientPixels px;
    ViewTransform view{50, 250, 1.0f};
    PaintedImageRect rect;

    Canvas(int w = 400, int h = 400) : rect{0, 0, w, h}
    {
        px.width = w;
        px.height = h;
        px.rgb.assign(static_cast<std::size_t>(w) * h, White);
    }
    std::uint32_t& At(int x, int y) { return px.rgb[static_cast<std::size_t>((250 - y) * px.width + x + 50)]; }
    void Ink(const Points& pts)
    {
        for (const DrawingPoint& p : pts)
            At(p.x, p.y) = Black;
    }
};

// A recognition over an AppState with a one-bit picture, and the same done by the reference.
struct PictureCase {
    AppState state;
    UiFixture f;

    PictureCase(int w, int h, test::PixelPattern ink, float zoom, std::int16_t cw = 800, std::int16_t ch = 600)
    {
        test::BmpLayout layout;
        layout.width = w;
        layout.height = h;
        layout.palette = {0xFFFFFF, 0x000000}; // index 1 is black ink
        layout.pixel = std::move(ink);
        state.image = DecodeImageDib(test::MakeBmp(layout));
        state.client = {cw, ch};
        state.doc.view = {10, 300, zoom};
        state.doc.imageOffset = {0, 290};
    }

    std::optional<Points> Reference() const
    {
        const ImagePlacement placed = PlaceImage(ImageDibWidth(*state.image), ImageDibHeight(*state.image),
                                                 state.doc.view, state.doc.imageOffset, state.client);
        ClientPixels px;
        RenderImageToClient(*state.image, placed.stretch, state.client.width, state.client.height, px);
        const std::optional<Points> ink = RefCollect(px, placed.rect, state.doc.view);
        if (!ink)
            return std::nullopt;
        return RefChain(*ink);
    }

    Points Run()
    {
        RunRecognitionCommand(state, f.messenger);
        return {state.doc.drawing.begin(), state.doc.drawing.end()};
    }
};

// ---- The chaining rules.

TEST(Recognition, StepsOfTheGapLimitOrMoreAreNotTaken)
{
    EXPECT_EQ(ChainGapLimit, 100.0);
    const struct {
        const char* what;
        Points ink;
        Points want;
    } cases[] = {
        {"exactly 100 away", {{0, 0}, {60, 80}}, {{60, 80}}},
        {"99 away", {{0, 0}, {99, 0}}, {{99, 0}, {0, 0}}},
        {"just under 100 diagonally", {{0, 0}, {70, 71}}, {{70, 71}, {0, 0}}}, // sqrt(9941)
        {"single pixel", {{5, 5}}, {{5, 5}}},
        {"exact duplicates", {{3, 3}, {3, 3}, {3, 3}}, {{3, 3}, {3, 3}, {3, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chain(c.ink), c.want) << c.what;
    EXPECT_EQ(Chain({}), Points{});
}

TEST(Recognition, StartIsTheRightmostThenLowestThenFirst)
{
    // Scan order: top row first, so the higher points come first.
    EXPECT_EQ(Chain({{50, 20}, {20, 5}, {50, 10}, {50, 5}, {30, 500}})[0], (DrawingPoint{50, 5}));
    // From the start the chain goes up its column when it can.
    EXPECT_EQ(Chain({{9, 11}, {10, 11}, {9, 10}, {10, 10}}), (Points{{10, 10}, {10, 11}, {9, 11}, {9, 10}}));
}

TEST(Recognition, EqualDistancesFollowTheLastPlacedPoint)
{
    const DrawingPoint l{10, 10};
    const struct {
        const char* what;
        Points remaining; // in scan order
        DrawingPoint want;
    } cases[] = {
        {"four neighbours: below", {{10, 11}, {9, 10}, {11, 10}, {10, 9}}, {10, 9}},
        {"left and right: left", {{9, 10}, {11, 10}}, {9, 10}},
        {"four diagonals: upper right", {{9, 11}, {11, 11}, {9, 9}, {11, 9}}, {11, 11}},
        {"above and left: above", {{10, 11}, {9, 10}}, {10, 11}},
        {"above and right: above", {{10, 11}, {11, 10}}, {10, 11}},
        {"left and above in reverse list order: above", {{9, 10}, {10, 11}}, {10, 11}},
        // The rule looks at L, not at the provisional choice: (14, 13) replaces
        // (10, 15) although it is lower, being above L; (14, 7) does not
        // replace (7, 6) although it is higher (a list out of scan order).
        {"above L, below the choice", {{10, 15}, {14, 13}}, {14, 13}},
        {"below L, above the choice", {{7, 6}, {14, 7}}, {7, 6}},
        {"a nearer one wins whatever its place", {{10, 13}, {11, 10}, {10, 12}}, {11, 10}},
        {"duplicates of L: the last", {{10, 10}, {10, 11}, {10, 10}}, {10, 10}},
    };
    for (const auto& c : cases) {
        const Points chain = Continue(l, c.remaining);
        ASSERT_GE(chain.size(), 2u) << c.what;
        EXPECT_EQ(chain[1], c.want) << c.what;
        EXPECT_EQ(chain, RefChain(c.remaining, l)) << c.what;
    }
}

TEST(Recognition, TwoLinesFarApartKeepOnlyTheRightmostLine)
{
    Canvas cv;
    Points lower, upper, want;
    for (int x = 0; x <= 200; ++x)
        lower.push_back({x, 0});
    for (int x = 0; x <= 180; ++x)
        upper.push_back({x, 150});
    for (int x = 200; x >= 0; --x)
        want.push_back({x, 0});
    cv.Ink(lower);
    cv.Ink(upper);
    UiFixture f;
    Drawing d;
    RecogniseFromPixels(d, cv.px, cv.rect, cv.view, f.messenger);
    EXPECT_EQ(Points(d.begin(), d.end()), want);
    EXPECT_EQ(f.ui.sounds, std::vector<SystemSound>{SystemSound::Exclamation});
    EXPECT_TRUE(f.ui.messages.empty());
    // Every taken pixel now shows white, the dropped line included.
    for (std::uint32_t p : cv.px.rgb)
        ASSERT_EQ(p, White);
}

TEST(Recognition, OnlyExactBlackWithinTheRectangleIsInk)
{
    Canvas cv;
    cv.At(10, 10) = Black;
    cv.At(12, 10) = 0x010101; // dark grey
    cv.At(14, 10) = 0xFF000000u; // black colour bits under a stray top byte
    cv.At(20, 10) = Black;
    cv.rect = {0, 0, 20 + 50, 400}; // column of x = 20 is just outside
    UiFixture f;
    Drawing d;
    RecogniseFromPixels(d, cv.px, cv.rect, cv.view, f.messenger);
    EXPECT_EQ(Points(d.begin(), d.end()), (Points{{14, 10}, {10, 10}}));
    EXPECT_EQ(cv.At(12, 10), 0x010101u);
    EXPECT_EQ(cv.At(20, 10), Black);

    // A rectangle reaching past the buffer on every side reads nothing there.
    Canvas wide;
    wide.Ink({{-50, 250}, {349, -149}});
    wide.rect = {-100, -100, 700, 700};
    RecogniseFromPixels(d, wide.px, wide.rect, wide.view, f.messenger);
    EXPECT_EQ(Points(d.begin(), d.end()), (Points{{349, -149}}));
}

TEST(Recognition, ThreeThousandInkPixelsAreAcceptedNotOneMore)
{
    for (int extra : {0, 1}) {
        Canvas cv;
        Points block;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                block.push_back({x, y});
        if (extra)
            block.push_back({0, -5});
        cv.Ink(block);
        UiFixture f;
        Drawing d;
        d.count = 3;
        RecogniseFromPixels(d, cv.px, cv.rect, cv.view, f.messenger);
        if (!extra) {
            EXPECT_EQ(d.count, 3000);
            EXPECT_TRUE(f.ui.messages.empty());
            EXPECT_EQ(f.ui.sounds.size(), 1u);
        } else {
            EXPECT_EQ(d.count, 0);
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, "Too many points in the picture (>3000)");
            EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::Ok);
            EXPECT_TRUE(f.ui.sounds.empty());
            EXPECT_EQ(cv.At(0, -5), White); // the 3001st was painted before the count was seen
        }
    }
}

// ---- The command and the picture as displayed.

TEST(Recognition, CommandWithoutImageEmptiesTheDrawingSilently)
{
    AppState state;
    state.doc.drawing.count = 2;
    UiFixture f;
    bool called = false;
    RunRecognitionCommand(state, f.messenger, [&] {
        called = true;
        EXPECT_TRUE(state.recognitionInProgress);
        EXPECT_EQ(state.doc.drawing.count, 0);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(state.doc.drawing.count, 0);
    EXPECT_TRUE(state.unsavedChanges);
    EXPECT_FALSE(state.recognitionInProgress);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.ui.sounds.empty());
}

TEST(Recognition, CommandOnAPictureWithoutInkPlaysTheSound)
{
    PictureCase pc(64, 32, [](int, int) { return 0; }, 1.0f);
    pc.state.doc.drawing.count = 5;
    EXPECT_EQ(pc.Run(), Points{});
    EXPECT_EQ(pc.f.ui.sounds, std::vector<SystemSound>{SystemSound::Exclamation});
    EXPECT_TRUE(pc.state.unsavedChanges);
    EXPECT_EQ(pc.state.paintedImageRect, (PaintedImageRect{10, 10, 64, 32}));
}

TEST(Recognition, ZoomTwoGivesRepeatedPoints)
{
    PictureCase pc(16, 8, [](int x, int y) { return (x == 3 && y == 2) || (x == 4 && y == 2); }, 2.0f);
    const Points chain = pc.Run();
    // Window rows 24 and 25 show image row 2 and convert to y = 288 and 287.5,
    // truncated to 287; columns 26 to 29 to x = 3, 3, 4, 4.
    EXPECT_EQ(chain, (Points{{4, 287}, {4, 287}, {4, 288}, {4, 288}, {3, 288}, {3, 288}, {3, 287}, {3, 287}}));
    EXPECT_EQ(std::optional<Points>(chain), pc.Reference());
}

TEST(Recognition, ZoomHalfFindsOnlyTheDisplayedPixels)
{
    // Odd columns are never shown at zoom 0.5.
    PictureCase odd(32, 16, [](int x, int) { return x % 2; }, 0.5f);
    EXPECT_EQ(odd.Run(), Points{});
    PictureCase even(32, 16, [](int x, int y) { return x % 2 == 0 && y == 4; }, 0.5f);
    const Points chain = even.Run();
    EXPECT_EQ(chain.size(), 16u);
    EXPECT_EQ(std::optional<Points>(chain), even.Reference());
}

TEST(Recognition, PictureBeyondTheClientAreaIsNotScanned)
{
    // A 200-pixel-wide picture in a 100-pixel-wide client: the right half is not shown.
    PictureCase pc(200, 20, [](int x, int y) { return y == 10 && (x == 50 || x == 150); }, 1.0f, 100, 100);
    EXPECT_EQ(pc.Run(), (Points{{50, 280}}));
}

TEST(Recognition, TooManyBlackPixelsInThePicture)
{
    PictureCase pc(100, 40, [](int x, int y) { return (x + y) % 2; }, 1.0f); // 2000 pixels
    const Points chain = pc.Run();
    EXPECT_GT(chain.size(), 1000u);
    EXPECT_EQ(std::optional<Points>(chain), pc.Reference());
    PictureCase zoomed(100, 40, [](int x, int y) { return (x + y) % 2; }, 2.0f); // 8000 window pixels
    EXPECT_EQ(zoomed.Run(), Points{});
    EXPECT_EQ(zoomed.f.ui.messages.size(), 1u);
    EXPECT_TRUE(zoomed.f.ui.sounds.empty());
    EXPECT_FALSE(zoomed.state.recognitionInProgress);
}

// ---- Agreement with the reference.

// A rough airfoil: upper and lower surfaces of a symmetric section.
int Airfoil(int x, int y, int chord, int cy, double thickness)
{
    if (x < 0 || x >= chord)
        return 0;
    const auto halfThickness = [&](int c) {
        const double t = static_cast<double>(c) / chord;
        const double poly = 0.2969 * std::sqrt(t) - t * (0.1260 + t * (0.3516 - t * (0.2843 - t * 0.1015)));
        return 5.0 * thickness * chord * poly;
    };
    const double half = halfThickness(x);
    const double half1 = halfThickness(x + 1);
    const int lo = static_cast<int>(std::floor(std::min(half, half1)));
    const int hi = static_cast<int>(std::ceil(std::max(half, half1)));
    const int dy = std::abs(y - cy);
    return dy >= lo && dy <= std::max(lo, hi - 1);
}

// Only the scanned part of the client area is rendered, so the largest
// client size costs no more than the picture it shows.
TEST(Recognition, LargestClientAreaGivesTheSameChain)
{
    const auto ink = [](int x, int y) { return Airfoil(x, y, 90, 15, 0.15); };
    PictureCase small(100, 30, ink, 2.0f);
    PictureCase huge(100, 30, ink, 2.0f, 32767, 32767);
    const Points chain = small.Run();
    EXPECT_GT(chain.size(), 100u);
    EXPECT_EQ(huge.Run(), chain);
    EXPECT_EQ(huge.state.paintedImageRect, (PaintedImageRect{20, 20, 200, 60}));
}

// The command tells when its chain did not come back to its start: the
// Drawing is then a piece of an outline.
TEST(Recognition, AChainThatEndsFarFromItsStartIsNotClosed)
{
    const auto airfoil = [](int x, int y) { return Airfoil(x, y, 690, 60, 0.12); };
    const struct {
        const char* what;
        test::PixelPattern ink;
        bool open;
    } cases[] = {
        {"whole airfoil", airfoil, false},
        // Broken for 120 columns on one surface: the chain turns back at the break.
        {"broken airfoil", [&](int x, int y) { return airfoil(x, y) && !(x >= 300 && x < 420 && y < 60); }, true},
        {"a straight line", [](int x, int y) { return y == 50 && x >= 20 && x < 600; }, true},
        {"a lone pixel", [](int x, int y) { return y == 50 && x == 20; }, false},
    };
    for (const auto& c : cases) {
        PictureCase pc(700, 120, c.ink, 1.0f);
        const RecognitionOutcome outcome = RunRecognitionCommand(pc.state, pc.f.messenger);
        EXPECT_EQ(outcome.notClosed, c.open) << c.what;
        EXPECT_EQ(outcome.notClosed, ChainIsOpen(pc.state.doc.drawing)) << c.what;
        EXPECT_EQ(outcome.endGap, ChainEndGap(pc.state.doc.drawing)) << c.what;
    }
    EXPECT_EQ(OpenOutlineNote(1, 42), "Contour non fermé (écart 42)");
    EXPECT_EQ(OpenOutlineNote(2, 42), "Outline not closed (gap 42)");
}

TEST(Recognition, PicturesAgreeWithTheReference)
{
    const struct {
        const char* what;
        int w, h;
        test::PixelPattern ink;
        float zoom;
    } cases[] = {
        {"airfoil zoom 1", 700, 120, [](int x, int y) { return Airfoil(x, y, 690, 60, 0.12); }, 1.0f},
        {"airfoil zoom 2", 200, 60, [](int x, int y) { return Airfoil(x, y, 190, 30, 0.15); }, 2.0f},
        {"airfoil zoom 4", 70, 30, [](int x, int y) { return Airfoil(x, y, 60, 15, 0.15); }, 4.0f},
        {"airfoil zoom 0.5", 700, 120, [](int x, int y) { return Airfoil(x, y, 690, 60, 0.12); }, 0.5f},
        {"circles", 300, 300,
         [](int x, int y) {
             const int r2 = (x - 150) * (x - 150) + (y - 150) * (y - 150);
             return std::abs(r2 - 100 * 100) < 100 || std::abs(r2 - 40 * 40) < 40;
         },
         1.0f},
        {"dashes", 500, 100, [](int x, int y) { return y % 30 == 0 && x % 40 < 20; }, 1.0f},
        {"speckle zoom 4", 20, 20, [](int x, int y) { return test::Speckle(x, y); }, 4.0f},
    };
    for (const auto& c : cases) {
        PictureCase pc(c.w, c.h, c.ink, c.zoom);
        const std::optional<Points> want = pc.Reference();
        const Points got = pc.Run();
        ASSERT_TRUE(want) << c.what;
        EXPECT_GT(got.size(), 10u) << c.what;
        EXPECT_EQ(got, *want) << c.what;
    }
}

TEST(Recognition, RandomCandidatesAgreeWithTheReference)
{
    std::mt19937 rng(12345);
    const struct {
        const char* what;
        int count;
        std::int32_t spread;
    } cases[] = {
        {"dense with duplicates", 3000, 30},
        {"dense", 3000, 200},
        {"scattered", 800, 1500},
        {"sparse", 300, 3000},
        {"tiny", 5, 3},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 4; ++round) {
            std::uniform_int_distribution<std::int32_t> coord(-c.spread, c.spread);
            Points ink;
            for (int i = 0; i < c.count; ++i)
                ink.push_back({coord(rng), coord(rng)});
            ASSERT_EQ(Chain(ink), RefChain(ink)) << c.what << " round " << round;
        }
    }
}

// Many candidates at exactly the same distance, on lattice circles around a
// few centres, so that ties fall in different cells of any bucketing; mixed
// with exact duplicates, steps just under, at and over the gap limit, and
// clusters pushed against the int32 range.
TEST(Recognition, LatticeTiesAcrossCellsAgreeWithTheReference)
{
    std::vector<std::pair<int, int>> offsets;
    for (int r2 : {1, 2, 5, 25, 65, 325, 1105, 5525, 9997, 10000, 10001})
        for (int a = -101; a <= 101; ++a)
            for (int b = -101; b <= 101; ++b)
                if (a * a + b * b == r2)
                    offsets.push_back({a, b});
    std::mt19937 rng(2024);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 600; ++round) {
        const std::int64_t base = round % 3 == 0 ? 0 : round % 3 == 1 ? Int32Max - 150 : Int32Min + 150;
        std::vector<DrawingPoint> centres;
        for (int c = 0, nc = 1 + pick(4); c < nc; ++c)
            centres.push_back({SaturateToInt32(base + pick(300) - 150), SaturateToInt32(-base + pick(300) - 150)});
        Points ink;
        for (int i = 0, n = 2 + pick(250); i < n; ++i) {
            const DrawingPoint c = centres[static_cast<std::size_t>(pick(static_cast<int>(centres.size())))];
            const auto [dx, dy] =
                pick(4) == 0 ? std::pair{0, 0} : offsets[static_cast<std::size_t>(pick(static_cast<int>(offsets.size())))];
            ink.push_back({SaturateToInt32(std::int64_t{c.x} + dx), SaturateToInt32(std::int64_t{c.y} + dy)});
        }
        std::shuffle(ink.begin(), ink.end(), rng);
        ASSERT_EQ(Chain(ink), RefChain(ink)) << "round " << round;
        const DrawingPoint last = centres[0];
        ASSERT_EQ(Continue(last, ink), RefChain(ink, last)) << "round " << round;
    }
}

TEST(Recognition, FarApartCandidatesAgreeWithTheReference)
{
    // Spans beyond 2^24 (a view zoomed far out), up to the whole int32 range.
    std::mt19937 rng(777);
    for (std::int32_t spread : {1 << 25, Int32Max}) {
        std::uniform_int_distribution<std::int32_t> centre(-spread, spread);
        std::uniform_int_distribution<std::int32_t> near(-60, 60);
        Points ink;
        for (int cluster = 0; cluster < 6; ++cluster) {
            const std::int64_t cx = centre(rng), cy = centre(rng);
            for (int i = 0; i < 80; ++i)
                ink.push_back({SaturateToInt32(cx + near(rng)), SaturateToInt32(cy + near(rng))});
        }
        ink.push_back({Int32Min, Int32Min});
        ink.push_back({Int32Max, Int32Max});
        ink.push_back({Int32Max - 99, Int32Max});
        EXPECT_EQ(Chain(ink), RefChain(ink)) << spread;
    }

    // The same through the pixels, at a zoom that spreads them that far.
    Canvas cv(300, 300);
    for (int k = 0; k < 300; k += 7)
        cv.px.rgb[static_cast<std::size_t>(k * 300 + (k * 13) % 300)] = Black;
    cv.view = {0, 0, 1e-6f};
    const std::optional<Points> ink = RefCollect(cv.px, cv.rect, cv.view);
    UiFixture f;
    Drawing d;
    RecogniseFromPixels(d, cv.px, cv.rect, cv.view, f.messenger);
    ASSERT_TRUE(ink);
    EXPECT_EQ(Points(d.begin(), d.end()), RefChain(*ink));
}

} // namespace
} // namespace tv
