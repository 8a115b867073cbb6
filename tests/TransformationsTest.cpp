// Tests of the deformations: rounding, scaling, projection, mirror, moves,
// recentring, rotation, the reversal of the cutting order and the chord put on the axis.
#include "transform/Transformations.h"

#include "core/Document.h"
#include "core/Drawing.h"
#include "core/Numeric.h"
#include "core/UndoJournal.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/ProfileCurve.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::MakeDrawing;
using test::Points;
using test::TempDir;
using test::UiFixture;

TEST(Transformations, RoundHalfUpGoesTowardPlusInfinityOnTies)
{
    // The negative ties tell this rule from rounding away from zero: -2.5 gives -2, where
    // std::round would give -3. The two values of 1e300 size lie far outside int32 and must clamp
    // to its ends.
    const struct {
        double v;
        std::int32_t want;
    } cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.51, -3}, {0.5, 1}, {-0.5, 0}, {7.0, 7}, {-7.0, -7}, {2.49, 2}, {-0.0, 0},
        {5.500000000000001, 6}, {1e300, Int32Max}, {-1e300, Int32Min},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.v), c.want) << c.v;
}

TEST(Transformations, ConstantsAndAngleConversion)
{
    // Exact comparison is intended for these doubles. PiApprox stops after ten decimals, and the
    // projection test below depends on that shortfall: a more exact value could turn a result that
    // now rounds down into one that rounds up.
    EXPECT_EQ(LineFactor, 1.1);
    EXPECT_EQ(PageFactor, 1.5);
    EXPECT_EQ(LineShift, 1);
    EXPECT_EQ(PageShift, 10);
    EXPECT_EQ(PiApprox, 3.1415926535);
    // Multiply first, then divide: the two orders differ in the last bit for some angles.
    for (std::int32_t a : {-359, -30, 0, 1, 7, 30, 45, 90, 180, 12345})
        EXPECT_EQ(DegreesToRadians(a), static_cast<double>(a) * PiApprox / 180.0) << a;
}

// Enlarging first is reversible because its rounding error is at most 0.5, and dividing by the
// factor shrinks that to at most 0.5 / 1.1 = 0.4545, which is too little to reach another whole
// number. For example 1 by 1.5 is 1.5, rounded to 2, and 2 / 1.5 = 1.33 goes back to 1.
TEST(Transformations, EnlargeThenShrinkRestoresDrawingSizedCoordinates)
{
    for (double factor : {LineFactor, PageFactor}) {
        for (std::int32_t c = -3000; c <= 3000; ++c) {
            Drawing d = MakeDrawing({{c, -c}});
            ScaleDrawing(d, ScaleAxes::Both, factor, true);
            ScaleDrawing(d, ScaleAxes::Both, factor, false);
            // ASSERT stops at the first mismatch, so a broken rounding rule does not print
            // thousands of failures.
            ASSERT_EQ(d[0], (DrawingPoint{c, -c})) << "factor " << factor;
        }
    }
}

TEST(Transformations, ScalingRoundsEveryStep)
{
    // The expected values by hand: 5 / 1.1 = 4.55 gives 5, 5 * 1.1 = 5.5 gives 6, 3 * 1.5 = 4.5
    // gives 5 while -4.5 gives -4, and 1 / 1.5 = 0.67 gives 1. An axis that is not named keeps its
    // coordinate.
    const struct {
        const char* what;
        DrawingPoint in;
        ScaleAxes axes;
        double factor;
        bool enlarge;
        DrawingPoint want;
    } cases[] = {
        {"shrink 5 by 1.1", {5, 5}, ScaleAxes::X, LineFactor, false, {5, 5}},
        {"enlarge 5 by 1.1", {5, 5}, ScaleAxes::X, LineFactor, true, {6, 5}},
        {"zoom by 1.5, both halves up", {3, -3}, ScaleAxes::Both, PageFactor, true, {5, -4}},
        {"shrink 1 and -1 by 1.5", {1, -1}, ScaleAxes::Both, PageFactor, false, {1, -1}},
        {"vertical stretch only", {4, 4}, ScaleAxes::Y, PageFactor, true, {4, 6}},
        {"origin fixed", {0, 0}, ScaleAxes::Both, PageFactor, true, {0, 0}},
    };
    for (const auto& c : cases) {
        Drawing d = MakeDrawing({c.in});
        ScaleDrawing(d, c.axes, c.factor, c.enlarge);
        EXPECT_EQ(d[0], c.want) << c.what;
    }

    // 5 shrunk then enlarged again is 6, not 5.
    Drawing d = MakeDrawing({{5, 0}});
    // The order matters: shrinking sends neighbouring whole numbers to the same result, so a later
    // enlargement can't tell which one it came from.
    ScaleDrawing(d, ScaleAxes::X, LineFactor, false);
    ScaleDrawing(d, ScaleAxes::X, LineFactor, true);
    EXPECT_EQ(d[0].x, 6);

    // Repeated shrinking never brings 1 to 0.
    Drawing one = MakeDrawing({{1, -1}});
    // 1 / 1.5 = 0.67 rounds back to 1 and -0.67 back to -1, so both are fixed points however often
    // the step is repeated.
    for (int k = 0; k < 50; ++k)
        ScaleDrawing(one, ScaleAxes::Both, PageFactor, false);
    EXPECT_EQ(one[0], (DrawingPoint{1, -1}));
}

TEST(Transformations, HugeEnlargementSaturatesAtTheInt32Range)
{
    Drawing d = MakeDrawing({{1000, -1000}, {3, 0}, {Int32Max, Int32Min}});
    // 1.5 to the 60th power is over 10^10, so even the 3 passes the int32 limit on the way. From
    // then on each step starts at the limit and is clamped to it again, while 0 stays 0.
    for (int k = 0; k < 60; ++k)
        ScaleDrawing(d, ScaleAxes::Both, PageFactor, true);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{Int32Max, Int32Min}, {Int32Max, 0}, {Int32Max, Int32Min}}));
    // Shrinking the saturated values works from the clamped coordinate.
    ScaleDrawing(d, ScaleAxes::X, 2.0, false);
    EXPECT_EQ(d[0].x, 1073741824); // 2147483647 / 2 = 1073741823.5 goes up
}

TEST(Transformations, ProjectionBySineOfTheAngle)
{
    const std::vector<DrawingPoint> outline{{0, 0}, {3, 3}, {100, 100}, {-7, -5}, {250, -41}};
    Drawing d = MakeDrawing(outline);
    // Axis::Y scales y by the sine and leaves x alone. The sine at 90 degrees is 1 in double
    // precision despite the shortened pi, so the outline comes back unchanged.
    ProjectDrawing(d, Axis::Y, 90);
    EXPECT_EQ(Points(d), outline);

    d = MakeDrawing(outline);
    ProjectDrawing(d, Axis::X, 0);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {0, 3}, {0, 100}, {0, -5}, {0, -41}}));

    // sin(30 * PiApprox / 180) is 0.49999999998..., so 1.4999... goes down.
    d = MakeDrawing(outline);
    // Only the 3 shows the sine falling short of one half: 1.4999... gives 1, where an exact 1.5
    // would give 2. The -5 and the -41 give -2 and -20 either way, since negative ties also go up.
    ProjectDrawing(d, Axis::Y, 30);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {3, 1}, {100, 50}, {-7, -2}, {250, -20}}));

    d = MakeDrawing(outline);
    // With the shortened pi this sine is about 9e-11 and not zero; the products are still far
    // below one half and round to 0.
    ProjectDrawing(d, Axis::Y, 180);
    for (const DrawingPoint& p : d)
        EXPECT_EQ(p.y, 0);

    // A negative angle mirrors as well as shortens.
    d = MakeDrawing(outline);
    ProjectDrawing(d, Axis::X, -90);
    EXPECT_EQ(d[4], (DrawingPoint{-250, -41}));
}

TEST(Transformations, MirrorTwiceRestoresAndRecordsTwoSnapshots)
{
    TempDir dir;
    UiFixture f;
    Document doc;
    doc.journal = UndoJournal(dir.Path());
    // The last point has the one int32 value whose negation does not fit in the type.
    const std::vector<DrawingPoint> outline{{0, 0}, {10, 4}, {-3, -8}, {5, Int32Min}};
    doc.drawing = MakeDrawing(outline);

    MirrorDrawing(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing),
              (std::vector<DrawingPoint>{{0, 0}, {10, -4}, {-3, 8}, {5, Int32Max}})); // -INT32_MIN saturates
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / SnapshotName(0)));

    // The clamped point can't be mirrored back to Int32Min, so the round trip starts again from
    // three points that can. The journal carries on from 1, and two more mirrors bring its counter
    // to 3.
    doc.drawing = MakeDrawing({{0, 0}, {10, 4}, {-3, -8}});
    MirrorDrawing(doc, f.messenger);
    MirrorDrawing(doc, f.messenger);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {10, 4}, {-3, -8}}));
    EXPECT_EQ(doc.journal.counter, 3);
    // Snapshots are numbered from 0, so after three records the newest is number 2.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / SnapshotName(2)));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(Transformations, MoveSaturatesLikeTranslate)
{
    // The second point lies 5 short of both limits and the move is 10, so x and y each have to
    // stop at the limit, in opposite directions.
    Drawing d = MakeDrawing({{0, 0}, {Int32Max - 5, Int32Min + 5}});
    MoveDrawing(d, PageShift, -PageShift);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{10, -10}, {Int32Max, Int32Min}}));
    MoveDrawing(d, -LineShift, LineShift);
    EXPECT_EQ(d[0], (DrawingPoint{9, -9}));
}

TEST(Transformations, RecentreMovesTheBoundingBoxCornerToTheOrigin)
{
    // The corner is (-3, -2), with x from the second point and y from the third; it need not be a
    // point of the outline. (5, 7) becomes (5 + 3, 7 + 2) = (8, 9).
    Drawing d = MakeDrawing({{5, 7}, {-3, 9}, {4, -2}});
    RecentreDrawing(d);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{8, 9}, {0, 11}, {7, 0}}));

    // A span wider than int32 saturates instead of wrapping.
    d = MakeDrawing({{Int32Min, 0}, {Int32Max, Int32Min}, {0, Int32Max}});
    // The smallest x and y are both Int32Min, so subtracting them adds 2^31: a coordinate of 0
    // already lands one past Int32Max and is clamped.
    RecentreDrawing(d);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, Int32Max}, {Int32Max, 0}, {Int32Max, Int32Max}}));
}

TEST(Transformations, RotationCentresOnTheBoundingBoxAndTurns)
{
    // The result stays centred on the origin and is not moved back. In the quarter turn the box
    // centre is (5, 2), so (0, 0) becomes (-5, -2), and 90 degrees takes (x, y) to (-y, x), giving
    // (2, -5). In the rounding case -3 / 2 gives -1, so (-3, -3) becomes (-2, -2) and (0, 0)
    // becomes (1, 1).
    const struct {
        const char* what;
        std::vector<DrawingPoint> in;
        std::int32_t degrees;
        std::vector<DrawingPoint> want;
    } cases[] = {
        {"quarter turn", {{0, 0}, {10, 0}, {10, 4}}, 90, {{2, -5}, {2, 5}, {-2, 5}}},
        {"no turn only centres", {{0, 0}, {100, 0}, {100, 10}}, 0, {{-50, -5}, {50, -5}, {50, 5}}},
        {"centre rounded toward zero", {{-3, -3}, {0, 0}}, 0, {{-2, -2}, {1, 1}}},
        {"point at the centre stays", {{-4, -4}, {0, 0}, {4, 4}}, 37, {{-1, -6}, {0, 0}, {1, 6}}},
        {"half turn", {{0, 0}, {10, 0}, {10, 4}}, 180, {{5, 2}, {-5, 2}, {-5, -2}}},
        {"single point", {{123, -456}}, 45, {{0, 0}}},
    };
    for (const auto& c : cases) {
        Drawing d = MakeDrawing(c.in);
        RotateDrawing(d, c.degrees);
        EXPECT_EQ(Points(d), c.want) << c.what;
    }
}

TEST(Transformations, RotationOfAnOutlineSpanningTheInt32RangeDoesNotWrap)
{
    Drawing d = MakeDrawing({{Int32Min, 0}, {Int32Max, 0}});
    RotateDrawing(d, 0);
    // Centre (-1) / 2 = 0; the points keep their places.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{Int32Min, 0}, {Int32Max, 0}}));
    // The cosine of the shortened right angle is about 4.5e-11; times 2^31 that is about 0.1, so x
    // still rounds to 0 even at the ends of the range.
    RotateDrawing(d, 90);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, Int32Min}, {0, Int32Max}}));
}

TEST(Transformations, ReverseCuttingOrder)
{
    // Three different points make a wrong order visible. The cases cover odd and even counts, a
    // single point, and a closed outline, whose repeated first point stays at both ends.
    const DrawingPoint p{1, 2}, q{3, 4}, r{5, 6};
    const struct {
        std::vector<DrawingPoint> in;
        std::vector<DrawingPoint> want;
    } cases[] = {{{p, q, r}, {r, q, p}}, {{p, q}, {q, p}}, {{p}, {p}}, {{p, q, r, p}, {p, r, q, p}}};
    for (const auto& c : cases) {
        Drawing d = MakeDrawing(c.in);
        ReverseCuttingOrder(d);
        EXPECT_EQ(Points(d), c.want);
    }
}

TEST(Transformations, EmptyDrawingStaysEmptyAndMirrorStillRecords)
{
    const std::function<void(Drawing&)> ops[] = {
        [](Drawing& d) { ScaleDrawing(d, ScaleAxes::Both, PageFactor, true); },
        [](Drawing& d) { ScaleDrawing(d, ScaleAxes::Both, PageFactor, false); },
        [](Drawing& d) { ProjectDrawing(d, Axis::Y, 30); },
        [](Drawing& d) { MoveDrawing(d, 10, 10); },
        [](Drawing& d) { RecentreDrawing(d); },
        [](Drawing& d) { RotateDrawing(d, 90); },
        [](Drawing& d) { ReverseCuttingOrder(d); },
    };
    // Each operation gets its own drawing, so a change made by one can't hide or cause a failure
    // in the next.
    for (const auto& op : ops) {
        Drawing d;
        d.points[0] = {7, 7}; // a slot beyond the count is not touched
        op(d);
        EXPECT_EQ(d.count, 0);
        EXPECT_EQ(d.points[0], (DrawingPoint{7, 7}));
    }

    TempDir dir;
    UiFixture f;
    Document doc;
    doc.journal = UndoJournal(dir.Path());
    // Mirroring records its snapshot even when there is nothing to mirror, so the counter still
    // goes up by one.
    MirrorDrawing(doc, f.messenger);
    EXPECT_EQ(doc.drawing.count, 0);
    EXPECT_EQ(doc.journal.counter, 1);
}

// A real profile at the given chord, turned by degrees about its leading
// edge, moved by (dx, dy), its points rounded to the grid.
Drawing TurnedProfile(const std::string& file, double chord, double degrees, double dx, double dy)
{
    // Pi comes from acos at full double precision and not from PiApprox, so the test's turn does
    // not share the conversion of the code it checks.
    const double a = degrees * std::acos(-1.0) / 180.0;
    Drawing d;
    for (const test::Vec& p : test::ReadProfileFile(file)) {
        const double x = p.x * chord;
        const double y = p.y * chord;
        // The turn and the move are done in doubles and rounded once at the end, so a coordinate
        // is at most half a unit off the true one.
        d[d.count++] = {RoundHalfUp(x * std::cos(a) - y * std::sin(a) + dx),
                        RoundHalfUp(x * std::sin(a) + y * std::cos(a) + dy)};
    }
    return d;
}

TEST(Transformations, ChordOnAxisUndoesAnyTurnAndPlace)
{
    const struct {
        const char* file;
        double degrees;
        double dx, dy;
        bool reversed;
    } cases[] = {
        {"e387.dat", 1.5, 350.0, -170.0, false},
        {"e387.dat", -1.5, -20.0, 900.0, true},
        {"n0012.dat", 12.0, 0.0, 0.0, false},
        {"sd7062.dat", 90.0, 40.0, 40.0, false},
        {"mh32.dat", 181.5, 3000.0, 10.0, false}, // photographed upside down
        {"goe398.dat", -30.0, 5.0, -5.0, true},   // 33 points only
    };
    for (const auto& c : cases) {
        Drawing level = TurnedProfile(c.file, 2000.0, 0.0, 0.0, 0.0);
        Drawing turned = TurnedProfile(c.file, 2000.0, c.degrees, c.dx, c.dy);
        if (c.reversed) {
            ReverseCuttingOrder(level);
            ReverseCuttingOrder(turned);
        }
        // Turned over (photographed upside down): the mirror step first, as
        // the guide says; the chord on the axis then mirrors the nose-right
        // rib into place.
        if (std::abs(c.degrees) > 100.0)
            for (int i = 0; i < turned.count; ++i)
                turned[i].y = -turned[i].y;
        ASSERT_TRUE(PutChordOnAxis(level));
        ASSERT_TRUE(PutChordOnAxis(turned)) << c.file;
        // The nose at the origin, the middle of the tail on +x, nothing
        // ahead of the one nor behind the other: the export's chord is this one.
        std::int32_t minX = turned[0].x, maxX = turned[0].x;
        for (int i = 0; i < turned.count; ++i) {
            minX = std::min(minX, turned[i].x);
            maxX = std::max(maxX, turned[i].x);
        }
        // The leading edge lies between the nose's points, a file's points
        // a few units apart there: the frontmost points straddle the axis.
        std::int32_t noseLow = 1, noseHigh = -1;
        for (int i = 0; i < turned.count; ++i) {
            if (turned[i].x <= minX + 2) {
                noseLow = std::min(noseLow, turned[i].y);
                noseHigh = std::max(noseHigh, turned[i].y);
            }
        }
        EXPECT_LE(minX, 2) << c.file << " " << c.degrees;
        EXPECT_TRUE(noseLow <= 0 && noseHigh >= 0) << c.file << " " << c.degrees;
        EXPECT_GE(minX, -1) << c.file << " " << c.degrees;
        EXPECT_NEAR(maxX, 2000, 2) << c.file << " " << c.degrees;
        std::int32_t tailLow = 0, tailHigh = 0;
        for (int i = 0; i < turned.count; ++i) {
            if (turned[i].x >= maxX - 2) {
                tailLow = std::min(tailLow, turned[i].y);
                tailHigh = std::max(tailHigh, turned[i].y);
            }
        }
        EXPECT_LE(std::abs(tailLow + tailHigh), 2) << c.file << " " << c.degrees;
        // From the tail over the upper surface, whatever the order given.
        EXPECT_GE(turned[0].x, maxX - 2) << c.file << " " << c.degrees;
        EXPECT_GT(turned[turned.count / 4].y, 0) << c.file << " " << c.degrees;
        EXPECT_LT(turned[3 * turned.count / 4].y, 0) << c.file << " " << c.degrees;
        for (int i = 0; i < turned.count; ++i) {
            // Two roundings to the grid, and a nose found on whole-unit
            // points: within two units (a thousandth of the chord) of the
            // same point of the level one (the tail's point may be the
            // one beside it).
            const int j = std::clamp(i, 0, level.count - 1);
            double nearest = 1e9;
            for (int k = std::max(0, j - 1); k <= std::min(level.count - 1, j + 1); ++k)
                nearest = std::min(nearest, std::hypot(turned[i].x - level[k].x, turned[i].y - level[k].y));
            EXPECT_LE(nearest, 2.9) << c.file << " " << c.degrees << " point " << i;
        }
    }
}

// A rib drawn with its nose on the right is mirrored onto the axis: the
// cambered side that was up stays up, and the list runs from the tail over it.
TEST(Transformations, ChordOnAxisMirrorsARibDrawnNoseRight)
{
    const Drawing level = [] {
        Drawing d = TurnedProfile("s1223.dat", 2000.0, 0.0, 0.0, 0.0);
        PutChordOnAxis(d);
        return d;
    }();
    Drawing noseRight = TurnedProfile("s1223.dat", 2000.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < noseRight.count; ++i)
        noseRight[i].x = 2500 - noseRight[i].x;
    ASSERT_TRUE(PutChordOnAxis(noseRight));
    ASSERT_EQ(noseRight.count, level.count);
    for (int i = 0; i < noseRight.count; ++i) {
        double nearest = 1e9;
        for (int k = 0; k < level.count; ++k)
            nearest = std::min(nearest, std::hypot(noseRight[i].x - level[k].x, noseRight[i].y - level[k].y));
        EXPECT_LE(nearest, 2.9) << "point " << i;
    }
    EXPECT_GT(noseRight[noseRight.count / 4].y, 100); // S1223's upper surface, well above the chord
}

TEST(Transformations, ChordOnAxisOfASmallOutline)
{
    // A lens from (10, 20) to (410, 320), thick at the first end: the tail
    // is the thin end although the order starts at the nose.
    Drawing d = MakeDrawing({{10, 20}, {0, 40}, {20, 60}, {200, 210}, {410, 320}, {230, 200}, {40, 10}, {30, 0}});
    ASSERT_TRUE(PutChordOnAxis(d));
    // From the tail, (410, 320), over the upper surface (the side of (20, 60)).
    EXPECT_EQ(d[0], (DrawingPoint{500, 0}));
    EXPECT_EQ(d[4], (DrawingPoint{0, 0}));
    // (20, 60) - (10, 20) = (10, 40) turned by -atan(3/4): (32, 26).
    EXPECT_EQ(d[2], (DrawingPoint{32, 26}));

    // No chord: nothing changes.
    for (const std::vector<DrawingPoint>& points :
         {std::vector<DrawingPoint>{}, {{5, 5}}, {{5, 5}, {5, 5}, {5, 5}}}) {
        Drawing same = MakeDrawing(points);
        EXPECT_FALSE(PutChordOnAxis(same));
        EXPECT_EQ(Points(same), points);
    }
    // Two points: the tail is the one of larger x.
    Drawing two = MakeDrawing({{100, 0}, {0, 100}});
    ASSERT_TRUE(PutChordOnAxis(two));
    EXPECT_EQ(Points(two), (std::vector<DrawingPoint>{{141, 0}, {0, 0}}));
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// On a traced 3000 px rib the leading edge is the point farthest from the
// tail to three pixels, also on S1223's drooped nose (where the point
// farthest ahead along the chord lay 10 px round from it, turning the
// chord by a quarter of a degree).
TEST(Transformations, TheChordRunsToTheNosePointFarthestFromTheTail)
{
    for (const char* file : {"s1223.dat", "e387.dat", "clarky.dat", "mh32.dat", "naca2412.dat", "ag35.dat"}) {
        test::Placement place;
        place.chord = 3000;
        place.left = 50;
        place.middle = 550;
        const test::TrueCurve truth(test::ReadProfileFile(file), place);
        TracePicture picture{test::BlankPage(3100, 900, 255), 127};
        test::DrawOnePixelLine(picture.grey, truth.Points());
        const TracedOutline traced = TraceOutline(picture, TraceRequest{});
        ASSERT_EQ(traced.status, TraceStatus::Ok) << file;
        Drawing d;
        for (const PicturePoint& p : traced.points)
            d[d.count++] = {RoundHalfUp(p.x - 0.5), RoundHalfUp(0.5 - p.y)}; // drawing y up
        const std::optional<ChordLine> chord = FindChordLine(d);
        ASSERT_TRUE(chord) << file;
        const test::Vec le{truth.LeadingEdge().x - 0.5, 0.5 - truth.LeadingEdge().y};
        const test::Vec te{truth.TrailingEdge().x - 0.5, 0.5 - truth.TrailingEdge().y};
        EXPECT_LE(std::hypot(chord->leadX - le.x, chord->leadY - le.y), 3.0) << file;
        const double turn = std::atan2(chord->tailY - chord->leadY, chord->tailX - chord->leadX) -
                            std::atan2(te.y - le.y, te.x - le.x);
        // S1223's lower surface ends 5 px short and 3 px above the tail:
        // the tail's middle, and with it the chord, lies a little above.
        EXPECT_LE(std::abs(turn) * 180.0 / std::acos(-1.0), 0.1) << file;
        std::printf("[ figures  ] %s: leading edge %.2f px off, chord turned %.3f degrees\n", file,
                    std::hypot(chord->leadX - le.x, chord->leadY - le.y), turn * 180.0 / std::acos(-1.0));
    }
}

} // namespace
} // namespace tv
