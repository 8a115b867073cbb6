// Tests of the project file: the exact bytes written, and how each kind of
// line is read back, including malformed and over-long input.
#include "core/Document.h"
#include "core/Numeric.h"
#include "files/ProjectFile.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace tv {
namespace {

using test::Points;

namespace fs = std::filesystem;
using test::TempDir;
using test::UiFixture;
using namespace std::string_literals;

// Checks the project format in both directions: ProjectFileText and SaveProjectFile turn a
// Document into lines, ParseProjectFile and LoadProjectFile turn lines back into a Document.
// Golden and GoldenDocument hold the same content in both forms and must change together. The
// parsing tests pass text directly, while the load and save tests use a temporary folder and also
// check the name, which the call changes to the one it used. Reading replaces just what the file
// provides, so several tests fill the Document beforehand to tell kept values from read ones.
const char* const Golden = "OffsetZero 10 240 200\r\n"
                           "OffsetImage 10 120\r\n"
                           "ECRAN 0 0\r\n"
                           "ECRAN 100 20\r\n"
                           "ECRAN 200 0\r\n";

// The 200 that ends Golden's first line is not set here: it is the chord, worked out on writing as
// 200 - 0.
Document GoldenDocument()
{
    Document doc;
    doc.view.originX = 10;
    doc.view.originY = 240;
    doc.imageOffset = {10, 120};
    doc.drawing = test::MakeDrawing({{0, 0}, {100, 20}, {200, 0}});
    return doc;
}

TEST(SaveProjectFile, GoldenBytesAndRoundTrip)
{
    TempDir dir;
    UiFixture f;
    const Document doc = GoldenDocument();
    EXPECT_EQ(ProjectFileText(doc), Golden);

    // The name is passed by reference: the caller's "wing.Dat" becomes "wing.TVL", and no file
    // appears under the old name.
    std::string name = dir.File("wing.Dat");
    SaveProjectFile(doc, f.messenger, name);
    EXPECT_EQ(name, dir.File("wing.TVL"));
    EXPECT_EQ(test::ReadFile(dir.File("wing.TVL")), Golden);
    EXPECT_FALSE(fs::exists(dir.File("wing.Dat")));
    EXPECT_TRUE(f.ui.messages.empty());

    // Zoom is not in the file, so each starting value must survive the load.
    for (float zoom : {0.5f, 1.0f, 4.0f}) {
        Document back;
        back.view.zoom = zoom;
        std::string again = dir.File("wing.bmp");
        LoadProjectFile(back, f.messenger, again);
        EXPECT_EQ(again, dir.File("wing.TVL"));
        EXPECT_EQ(back.view.originX, 10);
        EXPECT_EQ(back.view.originY, 240);
        EXPECT_EQ(back.view.zoom, zoom);
        EXPECT_EQ(back.imageOffset, (ImageOffset{10, 120}));
        EXPECT_EQ(Points(back.drawing), Points(doc.drawing));
    }
}

TEST(SaveProjectFile, NegativeAndExtremeNumbersRoundTrip)
{
    Document doc;
    doc.view.originX = -5;
    doc.view.originY = -1;
    // Int32Min is the hard case for reading back: its digits, 2147483648, do not fit a positive
    // int32, so they cannot be read as one and negated afterwards.
    doc.imageOffset = {-7, Int32Min};
    doc.drawing = test::MakeDrawing({{-30, -40}, {Int32Max, Int32Min}, {Int32Min, 0}});
    const std::string text = ProjectFileText(doc);
    // The chord spans more than the int32 range; its field keeps to it.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "OffsetZero -5 -1 2147483647\r\n") << text;
    EXPECT_NE(text.find("OffsetImage -7 -2147483648\r\n"), std::string::npos);
    EXPECT_NE(text.find("ECRAN -30 -40\r\n"), std::string::npos);
    EXPECT_NE(text.find("ECRAN 2147483647 -2147483648\r\n"), std::string::npos);

    UiFixture f;
    Document back;
    ParseProjectFile(back, f.messenger, text);
    EXPECT_EQ(back.view.originX, -5);
    EXPECT_EQ(back.view.originY, -1);
    EXPECT_EQ(back.imageOffset, doc.imageOffset);
    EXPECT_EQ(Points(back.drawing), Points(doc.drawing));
}

// Since no file is made and no message shown, a caller that must record an emptied drawing has to
// see to that itself.
TEST(SaveProjectFile, EmptyDrawingWritesNothing)
{
    TempDir dir;
    UiFixture f;
    Document doc;
    std::string name = dir.File("empty.TVL");
    SaveProjectFile(doc, f.messenger, name);
    EXPECT_FALSE(fs::exists(dir.File("empty.TVL")));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(ProjectFileText(doc), "");
}

// The extremes, -20 and 70, are neither first nor last, so the chord is 70 - (-20) = 90, where
// last minus first would give -40. The 10 and -1 are the origin of an untouched Document.
TEST(SaveProjectFile, ChordFromTheFirstPointSeededScan)
{
    Document doc;
    doc.drawing = test::MakeDrawing({{50, 0}, {-20, 0}, {70, 0}, {10, 0}});
    const std::string text = ProjectFileText(doc);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "OffsetZero 10 -1 90");
}

struct ParseCase {
    const char* what;
    // A std::string, so that a case can hold NUL bytes; its literal then needs the s suffix, as a
    // plain one would end at the first NUL.
    std::string text;
    std::vector<DrawingPoint> points;
    // Expected values after parsing; 1 and 2 here, like {3, 4} in offset, mean that no valid line
    // changed them.
    std::int32_t originX, originY;
    ImageOffset offset;
};

TEST(ParseProjectFile, LineKinds)
{
    // The document starts with points (9, 9), origin (1, 2), offset (3, 4).
    const std::vector<ParseCase> cases = {
        {"only ECRAN lines keep origin and offset", "ECRAN 5 6\r\nECRAN 7 8\r\n", {{5, 6}, {7, 8}}, 1, 2, {3, 4}},
        {"chord is ignored", "OffsetZero 10 240 99999\nECRAN 0 0\nECRAN 5 0\n", {{0, 0}, {5, 0}}, 10, 240, {3, 4}},
        {"OffsetZero with two numbers is ignored", "OffsetZero 10 240\nECRAN 1 1\n", {{1, 1}}, 1, 2, {3, 4}},
        {"ECRAN with a third number is still a point", "ECRAN 4 5 6\n", {{4, 5}}, 1, 2, {3, 4}},
        {"OffsetImage with extra fields", "OffsetImage -8 9 junk\n", {}, 1, 2, {-8, 9}},
        {"keywords are case-sensitive", "ecran 1 1\nEcran 2 2\noffsetzero 5 5 5\nOFFSETIMAGE 6 6\nECRAN 3 3\n",
         {{3, 3}}, 1, 2, {3, 4}},
        {"a word needs its numbers", "ECRAN 1\nECRAN x 2\nECRAN\nOffsetImage 7\n", {}, 1, 2, {3, 4}},
        {"last keyword line wins", "OffsetZero 1 1 0\nOffsetImage 2 2\nOffsetZero 5 6 0\nOffsetImage 7 8\n", {}, 5,
         6, {7, 8}},
        {"lines in any order", "ECRAN 1 2\nOffsetImage 5 5\nECRAN 3 4\nOffsetZero 6 7 8\n", {{1, 2}, {3, 4}}, 6, 7,
         {5, 5}},
        {"LF, CR LF, blank and control-ended lines", "\r\n\nECRAN 1 2\x01\x1f\r\n\t\nECRAN 3 4", {{1, 2}, {3, 4}}, 1,
         2, {3, 4}},
        {"leading blanks and signs", "   ECRAN   -1   +2\n", {{-1, 2}}, 1, 2, {3, 4}},
        {"absurd numbers saturate", "ECRAN 99999999999 -99999999999\nOffsetZero 99999999999 -99999999999 0\n",
         {{Int32Max, Int32Min}}, Int32Max, Int32Min, {3, 4}},
        {"NUL inside a line ends it", "ECRAN 1 2\nECR\0AN 3 4\nECRAN 5\0 6\n"s, {{1, 2}}, 1, 2,
         {3, 4}},
        {"empty file", "", {}, 1, 2, {3, 4}},
    };
    for (const ParseCase& c : cases) {
        UiFixture f;
        Document doc;
        // This point must be gone after every case, even the empty file: reading replaces the
        // drawing, whereas origin and offset stay unless a line sets them.
        doc.drawing = test::MakeDrawing({{9, 9}});
        doc.view.originX = 1;
        doc.view.originY = 2;
        doc.view.zoom = 2.0f;
        doc.imageOffset = {3, 4};
        ParseProjectFile(doc, f.messenger, c.text);
        EXPECT_EQ(Points(doc.drawing), c.points) << c.what;
        EXPECT_EQ(doc.view.originX, c.originX) << c.what;
        EXPECT_EQ(doc.view.originY, c.originY) << c.what;
        EXPECT_EQ(doc.imageOffset, c.offset) << c.what;
        EXPECT_EQ(doc.view.zoom, 2.0f) << c.what;
        EXPECT_TRUE(f.ui.messages.empty()) << c.what;
        // Reading a project must not advance the journal.
        EXPECT_EQ(doc.journal.counter, 0) << c.what;
    }
}

TEST(ParseProjectFile, LongLinesAreReadInPiecesOf127)
{
    // A 127-character piece ending in blanks, then a second piece on the same line.
    std::string first = "ECRAN 1 2";
    // Nine characters are padded with 118 blanks, so that "ECRAN 3 4" starts exactly on the second
    // piece and counts as a line of its own. Read whole, the line would give only (1, 2).
    first.resize(127, ' ');
    std::string text = first + "ECRAN 3 4\r\n";
    // A line of thousands of digits: the first piece saturates, the rest are no points.
    text += "ECRAN 5 " + std::string(5000, '9') + "\r\n";
    // Shows that reading finds its place again after the 5000 digits: 119 of them fit the first
    // piece after "ECRAN 5 ", and the other 4881 come without a keyword.
    text += "ECRAN 6 7\r\n";
    UiFixture f;
    Document doc;
    ParseProjectFile(doc, f.messenger, text);
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{1, 2}, {3, 4}, {5, Int32Max}, {6, 7}}));
}

TEST(ParseProjectFile, MoreThanMaxPointsStopsWithTheLimitMessage)
{
    std::string text = "OffsetZero 4 5 0\r\n";
    for (int i = 0; i < MaxPoints + 5; ++i)
        text += "ECRAN " + std::to_string(i) + " " + std::to_string(-i) + "\r\n";
    text += "OffsetImage 77 77\r\n"; // after the stop: never read
    UiFixture f;
    // Selects the French texts expected below.
    f.language = 2;
    Document doc;
    ParseProjectFile(doc, f.messenger, text);
    ASSERT_EQ(doc.drawing.count, MaxPoints);
    // The points read before the limit are kept, the last being (2999, -2999).
    EXPECT_EQ(doc.drawing[MaxPoints - 1], (DrawingPoint{MaxPoints - 1, -(MaxPoints - 1)}));
    EXPECT_EQ(doc.view.originX, 4);
    EXPECT_EQ(doc.imageOffset, (ImageOffset{0, 0}));
    // Five lines are over the limit but only one message appears, because reading stops at the
    // first of them.
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Pas plus de 3000 points");
    EXPECT_EQ(f.ui.messages[0].caption, "Erreur");
}

// The other side of the limit: the message belongs to the point after the last allowed one, not to
// the last itself.
TEST(ParseProjectFile, ExactlyMaxPointsIsFine)
{
    std::string text;
    for (int i = 0; i < MaxPoints; ++i)
        text += "ECRAN " + std::to_string(i) + " 0\n";
    UiFixture f;
    Document doc;
    ParseProjectFile(doc, f.messenger, text);
    EXPECT_EQ(doc.drawing.count, MaxPoints);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(LoadProjectFile, FindsALowerCaseNameOnACaseSensitiveSystem)
{
    TempDir dir;
    test::WriteFile(dir.File("wing.tvl"), "ECRAN 12 34\r\n");
    UiFixture f;
    Document doc;
    std::string name = dir.File("wing.bmp");
    LoadProjectFile(doc, f.messenger, name);
    // The name comes back with the forced upper-case extension, although the file on disk is
    // "wing.tvl".
    EXPECT_EQ(name, dir.File("wing.TVL"));
    EXPECT_EQ(Points(doc.drawing), (std::vector<DrawingPoint>{{12, 34}}));
}

TEST(LoadProjectFile, MissingFileChangesNothing)
{
    TempDir dir;
    UiFixture f;
    Document doc = GoldenDocument();
    std::string name = dir.File("absent.bmp");
    LoadProjectFile(doc, f.messenger, name);
    // The name changes even though nothing was read. The drawing stays, unlike with an empty file,
    // which clears it.
    EXPECT_EQ(name, dir.File("absent.TVL"));
    EXPECT_EQ(Points(doc.drawing), Points(GoldenDocument().drawing));
    EXPECT_EQ(doc.view.originX, 10);
    EXPECT_EQ(doc.imageOffset, (ImageOffset{10, 120}));
    EXPECT_TRUE(f.ui.messages.empty());

    // It already ends in TVL, so forcing the extension still leads to this folder.
    std::string folder = dir.File("sub.TVL"); // a folder cannot be opened as a file
    fs::create_directory(folder);
    LoadProjectFile(doc, f.messenger, folder);
    EXPECT_EQ(doc.drawing.count, 3);
}

} // namespace
} // namespace tv
