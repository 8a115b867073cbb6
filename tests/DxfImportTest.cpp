// Tests of the DXF import: the entity handlers, the joining walk, the scaling
// and the ends of reading that a broken file can force.
#include "files/DxfImport.h"

#include "core/ViewTransform.h"
#include "files/NumberFormat.h"
#include "files/FileNames.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Points;

constexpr const char* LimitText = "Pas plus de 3000 points";

std::string Num(double v)
{
    return FormatFixed(v, 0, 6);
}

// Pairs "code\nvalue\n" with the code right-aligned in three columns, as AutoCad writes them.
std::string Pair(int code, const std::string& value)
{
    std::string c = std::to_string(code);
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
}

std::string Entities(const std::string& body)
{
    return Pair(0, "SECTION") + Pair(2, "ENTITIES") + body + Pair(0, "ENDSEC") + Pair(0, "EOF");
}

std::string Line(double x1, double y1, double x2, double y2)
{
    return Pair(0, "LINE") + Pair(8, "0") + Pair(10, Num(x1)) + Pair(20, Num(y1)) + Pair(11, Num(x2))
        + Pair(21, Num(y2));
}

std::string Arc(double cx, double cy, double r, double start, double end)
{
    return Pair(0, "ARC") + Pair(10, Num(cx)) + Pair(20, Num(cy)) + Pair(40, Num(r)) + Pair(50, Num(start))
        + Pair(51, Num(end));
}

std::string Circle(double cx, double cy, double r)
{
    return Pair(0, "CIRCLE") + Pair(10, Num(cx)) + Pair(20, Num(cy)) + Pair(40, Num(r));
}

std::string LwPolyline(const std::vector<std::pair<double, double>>& vertices)
{
    std::string s = Pair(0, "LWPOLYLINE") + Pair(90, std::to_string(vertices.size()));
    for (const auto& [x, y] : vertices)
        s += Pair(10, Num(x)) + Pair(20, Num(y));
    return s;
}

std::vector<DxfSegment> Segments(const std::string& text, DxfReadEnd expectedEnd = DxfReadEnd::EndSec)
{
    std::vector<DxfSegment> segments;
    EXPECT_EQ(ReadDxfSegments(text, segments), expectedEnd);
    return segments;
}

std::vector<ProfilePair> Outline(const std::vector<DxfSegment>& segments)
{
    auto outline = std::make_unique<NormalisedProfile>();
    JoinDxfSegments(segments, *outline);
    return {outline->pairs.begin(), outline->pairs.begin() + outline->count};
}

struct ImportFixture : ::testing::Test {
    test::UiFixture ui;
    ViewTransform view; // origin x 10
    std::unique_ptr<Drawing> drawing = std::make_unique<Drawing>();

    void Parse(const std::string& text, std::int16_t width = 800) { ParseDxf(*drawing, view, ui.messenger, text, width); }
    void SeedDrawing()
    {
        (*drawing)[0] = {5, 6};
        (*drawing)[1] = {7, 8};
        drawing->count = 2;
    }
};

// The point of a circle at an angle in degrees, with an exact pi.
ProfilePair At(double cx, double cy, double r, double degrees)
{
    const double t = degrees * 3.141592653589793 / 180.0;
    return {static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))};
}

// The segments chain p(a0)-p(a0), p(a0)-p(a1), ..., i.e. segment i runs from
// angle i - 1 to angle i (the first of zero length).
void ExpectChain(const std::vector<DxfSegment>& segments, double cx, double cy, double r,
                 const std::vector<double>& angles)
{
    ASSERT_EQ(segments.size(), angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const ProfilePair from = At(cx, cy, r, angles[i == 0 ? 0 : i - 1]);
        const ProfilePair to = At(cx, cy, r, angles[i]);
        EXPECT_NEAR(segments[i].x1, from.x, 1e-4) << i;
        EXPECT_NEAR(segments[i].y1, from.y, 1e-4) << i;
        EXPECT_NEAR(segments[i].x2, to.x, 1e-4) << i;
        EXPECT_NEAR(segments[i].y2, to.y, 1e-4) << i;
    }
}

std::vector<double> Angles(double first, double last, double step)
{
    std::vector<double> a;
    for (double v = first; v <= last + 1e-9; v += step)
        a.push_back(v);
    return a;
}

// ---- The fixture: a real drawing, CR LF, a header, blocks, every entity ----

TEST(DxfReadTest, FixtureGivesThePiecesOfEveryEntityKindInFileOrder)
{
    const std::optional<std::string> text = ReadWholeFile(TORVELIN_TEST_DATA "/dxf/profile.dxf");
    ASSERT_TRUE(text);
    const std::vector<DxfSegment> s = Segments(*text);
    // LINE; LWPOLYLINE (10,0) (20,5) (30,5), its bulge passed over; POLYLINE
    // whose header point (0,0) adds nothing; the block's line is not read.
    const std::vector<DxfSegment> straight{{0, 0, 10, 0},  {10, 0, 10, 0}, {10, 0, 20, 5},
                                           {20, 5, 30, 5}, {30, 5, 30, 5}, {30, 5, 40, 0}};
    ASSERT_EQ(s.size(), straight.size() + 12 + 21);
    EXPECT_EQ(std::vector<DxfSegment>(s.begin(), s.begin() + 6), straight);
    // ARC 180 -> 0 (read as 360) of radius 10: every 18 degrees, closing twice at the end.
    std::vector<double> arc = Angles(180, 360, 18);
    arc.push_back(360);
    ExpectChain({s.begin() + 6, s.begin() + 18}, 50, 0, 10, arc);
    // CIRCLE of radius 5: step 360 / 5 / 4 = 18 degrees, then the close at 360.
    std::vector<double> circle = Angles(0, 342, 18);
    circle.push_back(360);
    ExpectChain({s.begin() + 18, s.end()}, 80, 0, 5, circle);
}

TEST_F(ImportFixture, ImportDxfFileFindsTheFileUnderItsForcedNameAndFillsTheWidth)
{
    test::TempDir dir;
    test::WriteFile(dir.File("profile.dxf"), *ReadWholeFile(TORVELIN_TEST_DATA "/dxf/profile.dxf"));
    std::string name = dir.File("profile.bmp");
    SeedDrawing();
    ImportDxfFile(*drawing, view, ui.messenger, name, 800);
    EXPECT_EQ(name, dir.File("profile.DXF"));
    EXPECT_TRUE(ui.ui.messages.empty());
    ASSERT_EQ(drawing->count, 40);
    // s = 788 / 85 = 9.270588f from x = 0 to the circle's right at 85. The
    // vertical extent runs from the arc's bottom (-10 -> -92) to y = 5 (46),
    // so centring adds 23.
    const std::vector<DrawingPoint> start{{0, 23}, {92, 23}, {92, 23}, {185, 69}, {278, 69}, {278, 69}, {370, 23}};
    EXPECT_EQ(std::vector<DrawingPoint>(drawing->begin(), drawing->begin() + 7), start);
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const DrawingPoint& p : *drawing) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 788);
    EXPECT_EQ(minY, -69);
    EXPECT_EQ(maxY, 69);
    EXPECT_EQ(view.originX, 10);
}

TEST_F(ImportFixture, MissingFileChangesNothingAndSaysNothing)
{
    test::TempDir dir;
    std::string name = dir.File("none.dxf");
    SeedDrawing();
    ImportDxfFile(*drawing, view, ui.messenger, name, 800);
    EXPECT_EQ(drawing->count, 2);
    EXPECT_EQ((*drawing)[1], (DrawingPoint{7, 8}));
    EXPECT_TRUE(ui.ui.messages.empty());
}

// ---- Scaling ----------------------------------------------------------------

TEST_F(ImportFixture, ScalingFillsTheWidthFromTheOrigin)
{
    struct Case {
        const char* what;
        std::string text;
        std::int16_t width;
        std::vector<DrawingPoint> expected;
    };
    const Case cases[] = {
        {"s = 788 / 100", Entities(Line(0, 0, 100, 0)), 800, {{0, 0}, {788, 0}}},
        {"negative x only", Entities(Line(-100, 0, -50, 0)), 800, {{0, 0}, {788, 0}}},
        // y is cut straight from s * y: 7.88f * 10 = 78.80000114
        {"y scaled too, middle to 0", Entities(Line(0, -10, 100, 10)), 800, {{0, -78}, {788, 78}}},
        // s = 262.666656f and s * 3 = 787.99997: x rounds to 788 before the
        // cut, y is cut to 787; the middle of 0 ... 787 is 393.
        {"x rounded to single precision first, y not", Entities(Line(0, 0, 3, 3)), 800, {{0, -393}, {788, 394}}},
        // 0.75f - -0.432f taken exactly gives s = 666.666687f, so the far end
        // lands on 788; subtracted in single precision, 666.666626f and 787.
        {"extent subtracted exactly", Entities(Line(-0.432, 0, 0.75, 0)), 800, {{0, 0}, {788, 0}}},
        // Every end point at one x: no scale can fill a width, the file's units stay.
        {"vertical line keeps scale 1", Entities(Line(5, 0, 5, 100)), 800, {{0, -50}, {0, 50}}},
        // 788 / 1e-44 overflows single precision: treated as one x.
        {"scale beyond single precision keeps scale 1",
         Entities(Pair(0, "LINE") + Pair(10, "0") + Pair(20, "0") + Pair(11, "1e-44") + Pair(21, "3")), 800,
         {{0, -1}, {0, 2}}},
        // W - 2 - Ox below zero mirrors, as the scale says.
        {"narrow window mirrors", Entities(Line(0, 0, 10, 0)), 2, {{10, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Parse(c.text, c.width);
        EXPECT_EQ(Points(*drawing), c.expected) << c.what;
    }
    EXPECT_TRUE(ui.ui.messages.empty());
}

TEST_F(ImportFixture, NoSegmentEmptiesTheDrawing)
{
    for (const std::string& text : {Entities(""), Entities(Line(3, 4, 3, 4)), Entities(Pair(0, "TEXT") + Pair(1, "x"))}) {
        SeedDrawing();
        Parse(text);
        EXPECT_EQ(drawing->count, 0);
    }
    EXPECT_TRUE(ui.ui.messages.empty());
}

// ---- Joining walk -------------------------------------------------------------

TEST(DxfJoinTest, WalkFollowsEachSegmentInTheDirectionThatContinues)
{
    struct Case {
        const char* what;
        std::vector<DxfSegment> segments;
        std::vector<ProfilePair> expected;
    };
    const Case cases[] = {
        {"second line walked from its second end", {{0, 0, 50, 10}, {100, 0, 50, 10}}, {{0, 0}, {50, 10}, {100, 0}}},
        {"nearest first, not file order",
         {{0, 0, 1, 0}, {9, 0, 10, 0}, {2, 0, 3, 0}},
         {{0, 0}, {1, 0}, {3, 0}, {10, 0}}},
        {"a gap is bridged by the walk", {{0, 0, 1, 1}, {5, 5, 6, 6}}, {{0, 0}, {1, 1}, {6, 6}}},
        {"equal distances: lowest segment wins",
         {{0, 0, 0, 1}, {1, 1, 5, 5}, {-1, 1, 7, 7}},
         {{0, 0}, {0, 1}, {5, 5}, {-1, 1}}},
        {"equal distances in one segment: its first end wins", {{0, 0, 0, 1}, {1, 1, -1, 1}}, {{0, 0}, {0, 1}, {-1, 1}}},
        // 4096^2 + 1 and 4096^2 are one float apart from a tie: the nearer end
        // wins although the farther one belongs to the lower segment.
        {"distances that differ below single precision",
         {{-1, 0, 0, 0}, {4096, 1, 5000, 1}, {4096, 0, 5000, 0}},
         {{-1, 0}, {0, 0}, {5000, 0}, {4096, 1}}},
        {"one segment", {{2, 3, 4, 5}}, {{2, 3}, {4, 5}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outline(c.segments), c.expected) << c.what;
}

// The plain definition: scan every remaining end point, strictly nearer wins;
// the squared distances of these small integers are exact in double precision.
std::vector<ProfilePair> PlainWalk(std::vector<DxfSegment> rest)
{
    std::vector<ProfilePair> out{{rest[0].x1, rest[0].y1}, {rest[0].x2, rest[0].y2}};
    rest.erase(rest.begin());
    while (!rest.empty()) {
        const ProfilePair last = out.back();
        double best = INFINITY;
        std::size_t index = 0;
        bool second = false;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const double ends[2][2] = {{rest[i].x1, rest[i].y1}, {rest[i].x2, rest[i].y2}};
            for (int e = 0; e < 2; ++e) {
                const double dx = ends[e][0] - last.x, dy = ends[e][1] - last.y;
                const double d = dx * dx + dy * dy;
                if (d < best) {
                    best = d;
                    index = i;
                    second = e == 1;
                }
            }
        }
        out.push_back(second ? ProfilePair{rest[index].x1, rest[index].y1} : ProfilePair{rest[index].x2, rest[index].y2});
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return out;
}

TEST(DxfJoinTest, WalkEqualsThePlainDefinitionOnCrowdedGrids)
{
    // Small integer grids make ties common; the sizes cross the lane widths.
    std::mt19937 random(7);
    for (int size : {2, 7, 8, 9, 17, 64, 301}) {
        std::uniform_int_distribution<int> coordinate(-6, 6);
        std::vector<DxfSegment> segments;
        for (int i = 0; i < size; ++i)
            segments.push_back({float(coordinate(random)), float(coordinate(random)), float(coordinate(random)),
                                float(coordinate(random))});
        EXPECT_EQ(Outline(segments), PlainWalk(segments)) << size;
    }
}

// ---- Entities --------------------------------------------------------------------

TEST(DxfReadTest, ArcsRunCounterClockwiseInStepsOfSweepOverRadius)
{
    struct Case {
        const char* what;
        double start, end;
        std::vector<double> angles; // where each piece ends
    };
    auto chain = [](double first, double last, double step) {
        std::vector<double> a = Angles(first, last, step);
        a.push_back(last);
        return a;
    };
    const Case cases[] = {
        {"90 -> 270 every 18 degrees", 90, 270, chain(90, 270, 18)},
        {"270 -> 90 runs through 0", 270, 90, chain(270, 450, 18)},
        {"end angle 0 ends at 360", 180, 0, chain(180, 360, 18)},
        // Sweep 100 over r 10: step 10 ends exactly at 100.
        {"start 0", 0, 100, chain(0, 100, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectChain(Segments(Entities(Arc(3, 4, 10, c.start, c.end))), 3, 4, 10, c.angles);
    }
    // An arc whose steps do not land on its end closes with the short piece to it.
    std::vector<double> a = Angles(0, 9, 10 / 3.5);
    a.push_back(10);
    ExpectChain(Segments(Entities(Arc(0, 0, 3.5, 0, 10))), 0, 0, 3.5, a);
    EXPECT_TRUE(Segments(Entities(Arc(0, 0, 10, 45, 45))).empty());
}

TEST(DxfReadTest, CircleOfRadiusTenGivesAPointEveryNineDegrees)
{
    std::vector<double> a = Angles(0, 351, 9);
    a.push_back(360);
    ExpectChain(Segments(Entities(Circle(-2, 1, 10))), -2, 1, 10, a);
}

TEST(DxfReadTest, PolylinesEndAtTheNextEntityWhateverItIs)
{
    struct Case {
        const char* what;
        std::string body;
        std::vector<DxfSegment> expected;
    };
    const std::string polyline = Pair(0, "POLYLINE") + Pair(66, "1") + Pair(10, "0.0") + Pair(20, "0.0")
        + Pair(0, "VERTEX") + Pair(10, "1") + Pair(20, "1") + Pair(0, "VERTEX") + Pair(10, "2") + Pair(20, "1")
        + Pair(0, "SEQEND");
    const Case cases[] = {
        {"LWPOLYLINE then LINE", LwPolyline({{1, 1}, {2, 2}}) + Line(5, 5, 6, 6),
         {{1, 1, 1, 1}, {1, 1, 2, 2}, {5, 5, 6, 6}}},
        {"LWPOLYLINE then LWPOLYLINE", LwPolyline({{1, 1}, {2, 2}}) + LwPolyline({{3, 3}, {4, 3}}),
         {{1, 1, 1, 1}, {1, 1, 2, 2}, {3, 3, 3, 3}, {3, 3, 4, 3}}},
        {"POLYLINE header point adds nothing", polyline, {{1, 1, 1, 1}, {1, 1, 2, 1}}},
        {"POLYLINE then LINE after SEQEND", polyline + Line(5, 5, 6, 6), {{1, 1, 1, 1}, {1, 1, 2, 1}, {5, 5, 6, 6}}},
        {"repeated vertex adds nothing", LwPolyline({{1, 1}, {1, 1}, {2, 1}}), {{1, 1, 1, 1}, {1, 1, 2, 1}}},
        // The (0, 0) a polyline starts from cannot be told from a vertex there.
        {"vertex at the origin gets no piece to the next", LwPolyline({{1, 0}, {0, 0}, {0, 1}}),
         {{1, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}}},
        {"TEXT between is skipped", Pair(0, "TEXT") + Pair(10, "7") + Pair(20, "7") + Pair(1, "rib") + Line(1, 2, 3, 4),
         {{1, 2, 3, 4}}},
        // Only a line that starts with VERTEX goes on with the polyline; the
        // indented one ends it, and its pairs are skipped line by line.
        {"indented VERTEX ends the polyline",
         Pair(0, "POLYLINE") + Pair(0, "VERTEX") + Pair(10, "1") + Pair(20, "1") + Pair(0, " VERTEX") + Pair(10, "2")
             + Pair(20, "1") + Pair(0, "SEQEND"),
         {{1, 1, 1, 1}}},
        // Skipping looks at every line: a layer named LINES starts a LINE there.
        {"skipped line beginning with a keyword", Pair(0, "TEXT") + Pair(8, "LINES") + Pair(10, "1") + Pair(20, "2")
             + Pair(11, "3") + Pair(21, "4"),
         {{1, 2, 3, 4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments(Entities(c.body)), c.expected) << c.what;
}

TEST(DxfReadTest, NamesAndCodesAreReadLooselyAsTheFormatAllows)
{
    // Leading blanks before codes and names, a name followed by more words,
    // codes written with a sign or trailing text.
    const std::string text = Pair(0, "SECTION") + Pair(2, "ENTITIES") + "0\n  LINE extra\n" + "+10\n1\n 20 x\n2\n"
        + "11\n3\n21\n4\n0\nENDSEC\n";
    EXPECT_EQ(Segments(text), (std::vector<DxfSegment>{{1, 2, 3, 4}}));
    // A code line without a number is passed over with its value.
    const std::string odd = Entities(Pair(0, "LINE") + "ab\n21\n" + Pair(11, "3") + Pair(21, "4"));
    EXPECT_EQ(Segments(odd), (std::vector<DxfSegment>{{0, 0, 3, 4}}));
}

// ---- Choices for what the format leaves open ------------------------------------------

TEST(DxfReadTest, EmptyValueLinesArePairsOfTheirOwn)
{
    // An empty header string and an unnamed layer: skipping them would pair
    // every later code with the wrong line and lose the entities.
    const std::string text = Pair(0, "SECTION") + Pair(2, "HEADER") + Pair(9, "$DIMBLK") + Pair(1, "")
        + Pair(0, "ENDSEC") + Pair(0, "SECTION") + Pair(2, "ENTITIES") + Pair(0, "LINE") + Pair(8, "")
        + Pair(10, "1") + Pair(20, "2") + Pair(11, "3") + Pair(21, "4") + Pair(0, "ENDSEC");
    EXPECT_EQ(Segments(text), (std::vector<DxfSegment>{{1, 2, 3, 4}}));
}

TEST(DxfReadTest, ALineFillingAWholePieceLeavesNoEmptyLineBehind)
{
    // The newline (or CR LF) left over from a line that filled a 255-character
    // piece is no empty line: counted as one, it would shift every later pair.
    const std::string rest = Pair(0, "ENDSEC") + Entities(Line(1, 2, 3, 4));
    for (const std::string& value : {std::string(254, 'x') + "\r", std::string(255, 'x'), std::string(255, 'x') + "\r"}) {
        const std::string text = Pair(0, "SECTION") + Pair(2, "HEADER") + Pair(1, value) + rest;
        EXPECT_EQ(Segments(text), (std::vector<DxfSegment>{{1, 2, 3, 4}})) << value.size();
    }
    // A longer line goes on as the next line: here the name of a LINE.
    const std::string body = Pair(0, "TEXT") + Pair(1, std::string(255, 'x') + "LINE") + Pair(10, "1") + Pair(20, "2")
        + Pair(11, "3") + Pair(21, "4");
    EXPECT_EQ(Segments(Entities(body)), (std::vector<DxfSegment>{{1, 2, 3, 4}}));
}

TEST(DxfReadTest, CodesAnEntityLacksKeepThePreviousEntityOfItsKind)
{
    // The first entity of a kind starts from zeros.
    EXPECT_EQ(Segments(Entities(Pair(0, "LINE") + Pair(11, "3") + Pair(21, "4"))),
              (std::vector<DxfSegment>{{0, 0, 3, 4}}));
    const std::vector<DxfSegment> lines =
        Segments(Entities(Line(1, 2, 3, 4) + Pair(0, "LINE") + Pair(20, "9") + Pair(21, "8")));
    EXPECT_EQ(lines, (std::vector<DxfSegment>{{1, 2, 3, 4}, {1, 9, 3, 8}}));
    // An ARC without a radius takes the previous ARC's, not the CIRCLE's.
    const std::string body = Arc(0, 0, 2, 0, 90) + Circle(0, 0, 50) + Pair(0, "ARC") + Pair(50, "0") + Pair(51, "90");
    const std::vector<DxfSegment> s = Segments(Entities(body));
    ASSERT_GT(s.size(), 2u);
    EXPECT_NEAR(s.back().x2, 0.0f, 1e-5);
    EXPECT_NEAR(s.back().y2, 2.0f, 1e-5);
    // A value that is no finite number counts as not given.
    EXPECT_EQ(Segments(Entities(Line(1, 2, 3, 4) + Pair(0, "LINE") + Pair(10, "nan") + Pair(20, "inf")
                                + Pair(11, "1e39") + Pair(21, "abc"))),
              (std::vector<DxfSegment>{{1, 2, 3, 4}, {1, 2, 3, 4}}));
}

TEST(DxfReadTest, AbsurdCirclesEndPromptlyAndAddNoMadeUpPoint)
{
    struct Case {
        const char* what;
        std::string body;
        std::size_t segments;
        DxfReadEnd end;
    };
    const Case cases[] = {
        // A radius of 0 makes the step infinite: one piece and the close.
        {"circle radius 0", Circle(1, 1, 0), 2, DxfReadEnd::EndSec},
        {"circle radius -0", Circle(1, 1, -0.0), 2, DxfReadEnd::EndSec},
        {"arc radius 0", Arc(1, 1, 0, 0, 90), 2, DxfReadEnd::EndSec},
        // A negative radius would step backward for ever: no piece.
        {"circle radius negative", Circle(1, 1, -5), 0, DxfReadEnd::EndSec},
        {"arc radius negative", Arc(1, 1, -5, 0, 90), 0, DxfReadEnd::EndSec},
        // Points beyond single precision: the circle is left out.
        {"radius too large", Circle(3e38, 0, 1e38), 0, DxfReadEnd::EndSec},
        // About 4 r pieces: 4000 for r = 1000, stopped by the segment limit;
        // r = 0.001 steps 90000 degrees, one piece and the close.
        {"large radius", Circle(0, 0, 1000), MaxDxfSegments, DxfReadEnd::SegmentLimit},
        {"tiny radius", Circle(0, 0, 0.001), 2, DxfReadEnd::EndSec},
        // A step of 0.2 degree does not move an angle of 1e8: the walk stops
        // after the first point and closes at the end.
        {"step that does not advance", Arc(0, 0, 1000, 1e8, 1e8 + 200), 2, DxfReadEnd::EndSec},
        // A start beyond 360 leaves the end below it: one piece start -> end.
        {"start beyond the end", Arc(0, 0, 10, 800, 10), 1, DxfReadEnd::EndSec},
        {"huge radius, tiny step", Arc(0, 0, 1e30, 0, 90), MaxDxfSegments, DxfReadEnd::SegmentLimit},
    };
    for (const Case& c : cases) {
        std::vector<DxfSegment> s;
        EXPECT_EQ(ReadDxfSegments(Entities(c.body), s), c.end) << c.what;
        EXPECT_EQ(s.size(), c.segments) << c.what;
        for (const DxfSegment& g : s)
            EXPECT_TRUE(std::isfinite(g.x1) && std::isfinite(g.y1) && std::isfinite(g.x2) && std::isfinite(g.y2)) << c.what;
    }
    const std::vector<DxfSegment> centre{{1, 2, 1, 2}, {1, 2, 1, 2}};
    EXPECT_EQ(Segments(Entities(Circle(1, 2, 0))), centre);
    EXPECT_EQ(Segments(Entities(Arc(1, 2, 0, 30, 60))), centre);
}

TEST(DxfReadTest, PieceCountsFollowAnglesSummedInSinglePrecision)
{
    // Each step is added to a single-precision angle; summed in double
    // precision these would give 30, 53, 17 and 20 pieces.
    struct Case {
        const char* what;
        std::string body;
        std::size_t segments;
    };
    const Case cases[] = {
        {"circle r 7: 28 steps sum to 360.00006", Circle(0, 0, 7), 29},
        {"circle r 13: 52 steps sum to 359.9999, one more point", Circle(0, 0, 13), 54},
        {"arc r 17: 17 steps sum to 90.000008", Arc(0, 0, 17, 0, 90), 18},
        {"arc r 19: 19 steps sum to 89.99999, one more point", Arc(0, 0, 19, 0, 90), 21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Segments(Entities(c.body)).size(), c.segments) << c.what;
}

TEST_F(ImportFixture, TextEndingEarlyStopsReadingAndKeepsWhatWasRead)
{
    const std::string full = Entities(Line(0, 0, 100, 0) + Line(100, 0, 100, 50));
    struct Case {
        const char* what;
        std::string text;
        std::vector<DrawingPoint> expected;
    };
    const Case cases[] = {
        {"no ENTITIES", Pair(0, "SECTION") + Pair(2, "HEADER") + Pair(9, "$ACADVER"), {}},
        {"cut inside the header", Pair(0, "SECTION") + "  2\n", {}},
        {"empty", "", {}},
        {"no ENDSEC", full.substr(0, full.find("  0\nENDSEC")), {{0, -197}, {788, -197}, {788, 197}}},
        {"cut in the second LINE's pairs", full.substr(0, full.find(" 21\n50")), {{0, 0}, {788, 0}}},
        {"cut after a name", Pair(0, "SECTION") + Pair(2, "ENTITIES") + Pair(0, "TEXT"), {}},
    };
    for (const Case& c : cases) {
        SeedDrawing();
        Parse(c.text);
        EXPECT_EQ(Points(*drawing), c.expected) << c.what;
    }
    EXPECT_TRUE(ui.ui.messages.empty());
}

std::string ManyLines(int count)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        body += Line(i, 0, i + 1, i % 2);
    return Entities(body);
}

TEST_F(ImportFixture, SegmentLimitShowsTheMessageAndLeavesTheDrawingEmpty)
{
    for (const std::string& text : {ManyLines(MaxDxfSegments + 1), Entities(Line(0, 0, 1, 1) + Circle(0, 0, 1000))}) {
        SeedDrawing();
        ui.ui.messages.clear();
        Parse(text);
        EXPECT_EQ(drawing->count, 0);
        ASSERT_EQ(ui.ui.messages.size(), 1u);
        EXPECT_EQ(ui.ui.messages[0].text, LimitText);
        EXPECT_EQ(ui.ui.messages[0].caption, "Erreur");
    }
}

TEST_F(ImportFixture, ThreeThousandSegmentsKeepTheFirstThreeThousandPointsOfTheWalk)
{
    const std::string text = ManyLines(MaxDxfSegments);
    const std::vector<ProfilePair> walk = Outline(Segments(text));
    ASSERT_EQ(walk.size(), static_cast<std::size_t>(MaxPoints + 1));
    Parse(text, 3012); // s = (3012 - 12) / 3000 = 1
    ASSERT_EQ(ui.ui.messages.size(), 1u);
    EXPECT_EQ(ui.ui.messages[0].text, LimitText);
    ASSERT_EQ(drawing->count, MaxPoints);
    // The outline zigzags between y = 0 and 1; centring moves y by 0.
    for (int i = 0; i < MaxPoints; ++i)
        ASSERT_EQ((*drawing)[i], (DrawingPoint{static_cast<std::int32_t>(walk[std::size_t(i)].x),
                                               static_cast<std::int32_t>(walk[std::size_t(i)].y)}))
            << i;
    EXPECT_EQ((*drawing)[MaxPoints - 1].x, 2999);
}

TEST_F(ImportFixture, JustBelowTheLimitImportsWithoutMessage)
{
    Parse(ManyLines(MaxDxfSegments - 1), 3011); // 2999 segments, s = 1
    EXPECT_TRUE(ui.ui.messages.empty());
    EXPECT_EQ(drawing->count, MaxPoints);
}

} // namespace
} // namespace tv
