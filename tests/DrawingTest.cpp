// Tests of the point list and its operations: hit testing, the journalled
// edits, insertion, centring and the thinning of collinear points.
#include "core/Document.h"
#include "core/Numeric.h"
#include "core/Drawing.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"
#include "history/PointEdits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

namespace tv {
namespace {

using test::MakeDrawing;
using test::Points;
using test::UiFixture;

// Runs the point operations on small literal drawings and on full ones, comparing the resulting
// points in order. Append, move and delete go through a Document and a messenger and are expected
// to advance the journal counter, while insertion, translation, centring, pruning and clearing
// take only the Drawing. Slots at or beyond count can hold leftovers, so several tests plant a
// stale point there. FilledDrawing gives each index its own coordinates, which makes a lost,
// repeated or misplaced point show up after a shift.
Drawing FilledDrawing(int n)
{
    Drawing d;
    for (int i = 0; i < n; ++i)
        d[i] = {i, 2 * i + 1};
    d.count = n;
    return d;
}

struct HitCase {
    const char* what;
    std::vector<std::pair<int, DrawingPoint>> placed; // index -> point; other slots far away
    int count;
    int expected;
};

// The reach is measured per axis, first within 1 and then within 2, and inside one reach the
// highest index wins without comparing distances. So (101, 101) at index 3 beats the exact point
// at index 0, while (101, 99) at index 0 beats (102, 100) at index 5.
TEST(HitTestPoint, ToleranceOneBeatsIndexThenHighestIndexWins)
{
    const std::vector<HitCase> cases = {
        {"within 1 wins over a higher index within 2", {{0, {101, 99}}, {5, {102, 100}}}, 6, 0},
        {"only within 2: the point at 2 is found", {{0, {102, 102}}, {5, {98, 100}}}, 6, 5},
        {"nothing within 2", {{0, {103, 100}}}, 1, -1},
        {"a later point at 1 beats an exact one", {{0, {100, 100}}, {3, {101, 101}}}, 4, 3},
        {"square, not circle: corner at (2, 2)", {{0, {102, 98}}}, 1, 0},
        {"one coordinate out of reach", {{0, {100, 103}}}, 1, -1},
        {"two within 1: highest index", {{1, {100, 101}}, {2, {99, 100}}}, 3, 2},
    };
    for (const HitCase& c : cases) {
        Drawing d;
        // The filler points lie at y = -1000, out of reach of (100, 100), so just the placed
        // points can be hit. They must be written first, since the placed points overwrite some of
        // these slots.
        for (int i = 0; i < c.count; ++i)
            d[i] = {1000 + 10 * i, -1000};
        for (const auto& [i, p] : c.placed)
            d[i] = p;
        d.count = c.count;
        EXPECT_EQ(HitTestPoint(d, 100, 100), c.expected) << c.what;
    }
    EXPECT_EQ(HitTestPoint(Drawing{}, 0, 0), -1) << "empty Drawing";
}

TEST(HitTestPoint, IgnoresSlotsBeyondCount)
{
    Drawing d = MakeDrawing({{500, 500}});
    d[1] = {100, 100}; // stale slot
    EXPECT_EQ(HitTestPoint(d, 100, 100), -1);
}

TEST(HitTestPoint, ExtremeCoordinatesDoNotWrap)
{
    Drawing d = MakeDrawing({{Int32Min, Int32Min}});
    // In 32 bits Int32Max - Int32Min wraps to -1, which would pass as a distance within 1. The
    // next query is off by 1 and 2, so it hits through the wider reach.
    EXPECT_EQ(HitTestPoint(d, Int32Max, Int32Max), -1);
    EXPECT_EQ(HitTestPoint(d, Int32Min + 1, Int32Min + 2), 0);
}

// Each test gets a fresh UiFixture and Document, so the counter starts at 0 and the expected
// snapshot numbers can be written as constants.
class JournalledOps : public ::testing::Test {
protected:
    UiFixture f;
    Document doc;
    // Without a path the result is an empty string, so a comparison with expected text fails
    // instead of dereferencing an empty optional.
    std::string SnapshotText(int n)
    {
        const auto path = doc.journal.SnapshotPath(n);
        return path ? test::ReadFile(*path) : std::string();
    }
    bool SnapshotExists(int n)
    {
        const auto path = doc.journal.SnapshotPath(n);
        return path && std::filesystem::exists(*path);
    }
};

TEST_F(JournalledOps, AppendIgnoresNegativeXAndRecordsOtherwise)
{
    doc.view.originX = 10;
    doc.view.originY = 240;
    // An x of -1 is refused and leaves no trace, while the x of 0 below is the smallest one
    // accepted.
    AppendPoint(doc, f.messenger, -1, 50);
    EXPECT_EQ(doc.drawing.count, 0);
    EXPECT_EQ(doc.journal.counter, 0);
    EXPECT_FALSE(SnapshotExists(0));

    AppendPoint(doc, f.messenger, 0, 50);
    ASSERT_EQ(doc.drawing.count, 1);
    EXPECT_EQ(doc.drawing[0], (DrawingPoint{0, 50}));
    EXPECT_EQ(doc.journal.counter, 1);
    // The snapshot takes the counter's value from before the edit: the first edit writes number 0
    // and leaves the counter at 1. The text holds the view origin, the image offset and then the
    // point.
    EXPECT_EQ(SnapshotText(0), "OffsetZero 10 240 0\r\nOffsetImage 0 0\r\nECRAN 0 50\r\n");
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(JournalledOps, AppendStopsAtThreeThousandWithTheLimitMessage)
{
    // One slot is left free, so the first append fills the last slot and the second one meets the
    // limit.
    doc.drawing = FilledDrawing(MaxPoints - 1);
    f.language = 2; // the message is French whatever the language
    AppendPoint(doc, f.messenger, 7, 8);
    ASSERT_EQ(doc.drawing.count, MaxPoints);
    EXPECT_EQ(doc.drawing[MaxPoints - 1], (DrawingPoint{7, 8}));
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_TRUE(f.ui.messages.empty());

    const Drawing before = doc.drawing;
    AppendPoint(doc, f.messenger, 9, 9);
    EXPECT_EQ(doc.drawing.count, MaxPoints);
    EXPECT_EQ(Points(doc.drawing), Points(before));
    EXPECT_EQ(doc.journal.counter, 1) << "a refused append records nothing";
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Pas plus de 3000 points");
    EXPECT_EQ(f.ui.messages[0].caption, "Erreur");
    EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(f.ui.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(JournalledOps, MovePointChangesOnePointAndRecords)
{
    doc.drawing = MakeDrawing({{1, 1}, {2, 2}, {3, 3}});
    MovePoint(doc, f.messenger, 1, -20, 40);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {-20, 40}, {3, 3}}));
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_NE(SnapshotText(0).find("ECRAN -20 40\r\n"), std::string::npos);
}

TEST_F(JournalledOps, DeletePointKeepsOrderAndRecords)
{
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // The three deletions take a middle, the last and the first point. Each index refers to the
    // list as already shortened: index 3 is (4, 4) once (2, 2) is gone.
    DeletePoint(doc, f.messenger, 2);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {3, 3}, {4, 4}}));
    DeletePoint(doc, f.messenger, 3);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {3, 3}}));
    DeletePoint(doc, f.messenger, 0);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 1}, {3, 3}}));
    EXPECT_EQ(doc.journal.counter, 3);
}

TEST_F(JournalledOps, DeletingTheOnlyPointAdvancesWithoutAFile)
{
    doc.drawing = MakeDrawing({{5, 6}});
    DeletePoint(doc, f.messenger, 0);
    EXPECT_EQ(doc.drawing.count, 0);
    // The counter still moves from 0 to 1 although an empty drawing leaves no snapshot 0, so a
    // number below the counter does not prove that its file exists.
    EXPECT_EQ(doc.journal.counter, 1);
    EXPECT_FALSE(SnapshotExists(0));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(InsertPointAfter, ShiftsTheTailAndRecordsNothing)
{
    UiFixture f;
    Document doc;
    doc.drawing = MakeDrawing({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // The return value is the index passed in, not the slot of the new point: inserting after 2
    // returns 2 and puts (7, 7) in slot 3.
    EXPECT_EQ(InsertPointAfter(doc.drawing, 2, 7, 7), 2);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{0, 0}, {1, 1}, {2, 2}, {7, 7}, {3, 3}, {4, 4}}));
    EXPECT_EQ(doc.journal.counter, 0);

    EXPECT_EQ(InsertPointAfter(doc.drawing, 5, 9, 9), 5);
    EXPECT_EQ(doc.drawing.count, 7);
    EXPECT_EQ(doc.drawing[6], (DrawingPoint{9, 9})) << "after the last point: the new point is last";
}

TEST(InsertPointAfter, FullDrawingRefusesSilently)
{
    Drawing d = FilledDrawing(MaxPoints);
    const Drawing before = d;
    InsertPointAfter(d, 10, 7, 7);
    // count sits right after the array: a write past the last slot would show here.
    EXPECT_EQ(d.count, MaxPoints);
    EXPECT_EQ(Points(d), Points(before));
    // The last index is tried separately because there is no tail to shift; the new point itself
    // would land in slot MaxPoints, one past the end.
    InsertPointAfter(d, MaxPoints - 1, 7, 7);
    EXPECT_EQ(d.count, MaxPoints);
    EXPECT_EQ(Points(d), Points(before));
}

TEST(InsertPointAfter, FillsTheLastSlot)
{
    Drawing d = FilledDrawing(MaxPoints - 1);
    InsertPointAfter(d, 0, -5, -5);
    EXPECT_EQ(d.count, MaxPoints);
    EXPECT_EQ(d[1], (DrawingPoint{-5, -5}));
    // The former last point, from index MaxPoints - 2, has moved up by one, which shows that the
    // shift carried the tail to the very end without losing a point.
    EXPECT_EQ(d[MaxPoints - 1], (DrawingPoint{MaxPoints - 2, 2 * (MaxPoints - 2) + 1}));
}

TEST(TranslateDrawing, MovesValidPointsAndSaturates)
{
    Drawing d = MakeDrawing({{1, 2}, {Int32Max - 1, Int32Min + 1}});
    d[2] = {100, 100}; // stale slot, must not matter
    // The second point would leave the 32-bit range on both axes: Int32Max - 1 + 5 stops at
    // Int32Max and Int32Min + 1 - 5 stops at Int32Min.
    TranslateDrawing(d, 5, -5);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{6, -3}, {Int32Max, Int32Min}}));
}

TEST(CentreDrawing, Examples)
{
    struct Case {
        std::vector<DrawingPoint> in, out;
    };
    // The smallest x moves to 0, and y drops by half the sum of its extremes. In the first row the
    // extremes are -7 and 9, so s = 2 / 2 = 1 and y = 4 becomes 3.
    const std::vector<Case> cases = {
        {{{10, 4}, {30, -7}, {20, 9}}, {{0, 3}, {20, -8}, {10, 8}}},
        {{{5, -7}, {9, 2}}, {{0, -5}, {4, 4}}}, // s = -5 / 2 = -2, toward zero
        {{{-3, 7}}, {{0, 0}}},
        {{{0, Int32Max}, {1, Int32Max}}, {{0, 0}, {1, 0}}}, // the sum of the extremes needs more than 32 bits
        {{{0, Int32Min}, {4, Int32Min}}, {{0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        Drawing d = MakeDrawing(c.in);
        CentreDrawing(d);
        EXPECT_EQ(Points(d), c.out);
    }
    // An empty drawing has no extremes to take; the call must leave it empty.
    Drawing empty;
    CentreDrawing(empty);
    EXPECT_EQ(empty.count, 0);
}

TEST(PointsCollinear, SlopesFromTheFirstPointInSinglePrecision)
{
    struct Case {
        DrawingPoint p, q, r;
        bool expected;
        const char* what;
    };
    // The slopes of PQ and PR are compared, so R may lie on either side of P. In the last row the
    // x difference of P and Q is -(2^32 - 1), which would wrap to 1 and give slope 1, the same as
    // PR; the true slope is almost 0.
    const std::vector<Case> cases = {
        {{0, 0}, {1, 1}, {2, 2}, true, "on a line"},
        {{0, 0}, {5, 0}, {2, 0}, true, "doubling back along the line"},
        {{0, 0}, {0, 0}, {1, 0}, false, "Q equal to P, R not above it"},
        {{0, 0}, {0, 5}, {0, -3}, true, "vertical pair and vertical third point"},
        {{3, 1}, {3, 100}, {3, -100}, true, "all on one vertical, any y"},
        {{0, 0}, {1, 2}, {1, 3}, false, "different slopes"},
        {{0, 0}, {2, 1}, {4, 2}, true, "slope one half"},
        {{0, 0}, {100000000, 1}, {100000001, 1}, true, "slopes differ in double, equal in float"},
        {{Int32Max, 0}, {Int32Min, 1}, {Int32Max - 1, -1}, false, "differences beyond 32 bits"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsCollinear(c.p, c.q, c.r), c.expected) << c.what;
}

TEST(PruneCollinearPoints, Examples)
{
    struct Case {
        std::vector<DrawingPoint> in, out;
    };
    // After a removal the same first point is tested again with the next pair. In the sixth row
    // (1, 1) goes, (2, 2) stays as the corner, then (3, 0) and (4, -2) go in turn. In the second
    // row the far point (5, 0) is dropped although the line turns back there.
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {3, 3}}},
        {{{0, 0}, {5, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
        {{{0, 0}, {0, 0}, {1, 0}}, {{0, 0}, {0, 0}, {1, 0}}},
        {{{0, 0}, {0, 5}, {0, -3}}, {{0, 0}, {0, -3}}},
        {{{0, 0}, {2, 1}, {4, 2}, {1, 7}}, {{0, 0}, {4, 2}, {1, 7}}},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, -2}, {5, -4}}, {{0, 0}, {2, 2}, {5, -4}}},
        {{{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {{{4, 4}}, {{4, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Drawing d = MakeDrawing(c.in);
        PruneCollinearPoints(d);
        EXPECT_EQ(Points(d), c.out);
    }
}

TEST(PruneCollinearPoints, FullStraightRunCollapsesToItsEnds)
{
    Drawing d;
    // Every later point has slope -1/3 from the first, and the quotient rounds to the same float
    // each time, so all the inner points are removed.
    for (int i = 0; i < MaxPoints; ++i)
        d[i] = {3 * i, -i};
    d.count = MaxPoints;
    PruneCollinearPoints(d);
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {3 * (MaxPoints - 1), -(MaxPoints - 1)}}));
}

// The pass as defined step by step: test (i, i + 1, i + 2), remove i + 1 with
// a shift of the tail and test the same i again, else move on.
void PruneStepByStep(Drawing& d)
{
    int i = 0;
    // A triple needs three points, so shorter drawings are left alone. Each pass either lowers
    // count or raises i, which guarantees an end.
    while (i < d.count - 2) {
        if (PointsCollinear(d[i], d[i + 1], d[i + 2])) {
            for (int j = i + 1; j < d.count - 1; ++j)
                d[j] = d[j + 1];
            --d.count;
        } else {
            ++i;
        }
    }
}

TEST(PruneCollinearPoints, SameResultAsTheStepByStepDefinition)
{
    // The fixed seed makes a failing round number repeatable with the same standard library.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> small(-3, 3);
    std::uniform_int_distribution<int> size(0, 60);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int round = 0; round < 20000; ++round) {
        Drawing d;
        // Round 0 compares the two on a full drawing; the others use 0 to 60 points, including
        // sizes too short to hold a triple. The shifting version is slow on long lists, so one
        // full round is enough.
        d.count = round == 0 ? MaxPoints : size(rng);
        DrawingPoint p{0, 0};
        const int k = kind(rng);
        // Integer division cuts the steps toward zero: of the seven values -3 to 3, three give an
        // x step of 0 and five a y step of 0. Unless k is 0, every seventh point, starting with
        // the first, jumps to a new place.
        for (int i = 0; i < d.count; ++i) {
            // Small steps, repeats and straight stretches make collinear runs common.
            if (k == 0 || i % 7 != 0)
                p = {p.x + small(rng) / 2, p.y + small(rng) / 3};
            else
                p = {small(rng), small(rng)};
            d[i] = p;
        }
        // Both versions work in place, so the input is copied before either runs.
        Drawing expected = d;
        PruneStepByStep(expected);
        PruneCollinearPoints(d);
        ASSERT_EQ(Points(d), Points(expected)) << "round " << round;
    }
}

TEST(ClearDrawing, EmptiesOnlyTheDrawing)
{
    Document doc;
    doc.drawing = MakeDrawing({{1, 2}, {3, 4}});
    // These fields get values of their own beforehand, so that a clear reaching beyond the point
    // list would show.
    doc.view.originX = 33;
    doc.imageOffset = {5, 6};
    doc.journal.counter = 4;
    ClearDrawing(doc.drawing);
    EXPECT_EQ(doc.drawing.count, 0);
    EXPECT_EQ(doc.view.originX, 33);
    EXPECT_EQ(doc.imageOffset, (ImageOffset{5, 6}));
    EXPECT_EQ(doc.journal.counter, 4);
}

TEST(ScanXExtent, FirstPointSeedsBoth)
{
    EXPECT_EQ(ScanXExtent(MakeDrawing({{5, 0}, {-2, 0}, {9, 0}, {1, 0}})).min, -2);
    EXPECT_EQ(ScanXExtent(MakeDrawing({{5, 0}, {-2, 0}, {9, 0}, {1, 0}})).max, 9);
    // With a single point both ends are its x. Starting from 0 instead would give a minimum of 0
    // here.
    const XExtent one = ScanXExtent(MakeDrawing({{7, 1}}));
    EXPECT_EQ(one.min, 7);
    EXPECT_EQ(one.max, 7);
}

} // namespace
} // namespace tv
