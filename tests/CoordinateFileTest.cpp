// Tests of the coordinate file: the export's rotation, normalisation, closing
// line and naming, the import's scaling, and round trips over real profiles.
#include "core/Document.h"
#include "core/Numeric.h"
#include "files/CoordinateFile.h"
#include "text/Messages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>

namespace tv {
namespace {

using test::MakeDrawing;
using test::Points;

namespace fs = std::filesystem;
using test::TempDir;
using test::UiFixture;

// Checks the export and import of coordinate files against exact bytes, exact points and the
// changes made to the caller's file name. The export tests mostly go through Export, which runs
// one export in a temporary folder and gathers in this struct what it left behind. The import
// tests cover the scale, the conversion of a single number and the parsing of whole texts
// separately before reading files. The last test joins both directions over a folder of profiles
// and compares them with ReferencePairs and ReferenceExport, which compute the expected results on
// their own.
struct ExportResult {
    bool ok;
    std::string bytes;
    std::string name;
    Drawing drawing;
    std::vector<test::ShownMessage> messages;
};

// Exports the points under the chosen name wing.bmp. Two names come out of it: the bytes are read
// from wing.DAT, while r.name holds what the export made of the caller's string. That string is
// reduced to its last part so that tests can compare it without knowing the temporary folder.
ExportResult Export(const std::vector<DrawingPoint>& pts)
{
    TempDir dir;
    UiFixture f;
    ExportResult r;
    r.drawing = MakeDrawing(pts);
    r.name = dir.File("wing.bmp");
    r.ok = ExportDatFile(r.drawing, f.messenger, r.name);
    r.bytes = test::ReadFile(dir.File("wing.DAT"));
    r.name = fs::path(r.name).filename().string();
    r.messages = f.ui.messages;
    return r;
}

TEST(ExportDatFile, ExampleRotatesNormalisesAndCloses)
{
    // The x values run from 0 to 200, so the chord is 200 and both coordinates are divided by it:
    // 20 becomes 0.1 and -15 becomes -0.075. The point (200, 0) comes last in the drawing but
    // starts the file, and its line is repeated at the end to close the outline.
    const ExportResult r = Export({{100, 20}, {0, 0}, {100, -15}, {200, 0}});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "1.00000 0.00000\r\n"
                       "0.50000 0.10000\r\n"
                       "0.00000 0.00000\r\n"
                       "0.50000 -0.07500\r\n"
                       "1.00000 0.00000\r\n");
    EXPECT_EQ(Points(r.drawing), (std::vector<DrawingPoint>{{200, 0}, {100, 20}, {0, 0}, {100, -15}}));
    EXPECT_EQ(r.name, "wing.TVL");
    EXPECT_TRUE(r.messages.empty());
}

TEST(ExportDatFile, OrderAndClosingCases)
{
    struct Case {
        const char* what;
        std::vector<DrawingPoint> in;
        std::string bytes;
        std::vector<DrawingPoint> after;
    };
    // In the zero line case the chord is 30 - 10 = 20, so y = 100 gives 5.0 and not 0. In the last
    // case 999999999 normalises to 0.9999999995, which as a float is exactly 1, so the last pair
    // equals the first and no closing line follows although the points differ.
    const std::vector<Case> cases = {
        {"the first of two points on the largest x starts",
         {{0, 0}, {200, 5}, {100, -5}, {200, -5}},
         "1.00000 0.02500\r\n0.50000 -0.02500\r\n1.00000 -0.02500\r\n0.00000 0.00000\r\n1.00000 0.02500\r\n",
         {{200, 5}, {100, -5}, {200, -5}, {0, 0}}},
        {"already closed: no extra line, order kept",
         {{200, 0}, {0, 10}, {200, 0}},
         "1.00000 0.00000\r\n0.00000 0.05000\r\n1.00000 0.00000\r\n",
         {{200, 0}, {0, 10}, {200, 0}}},
        {"first point already at the largest x keeps its order",
         {{50, 5}, {-50, 0}, {0, -5}},
         "1.00000 0.05000\r\n0.00000 0.00000\r\n0.50000 -0.05000\r\n1.00000 0.05000\r\n",
         {{50, 5}, {-50, 0}, {0, -5}}},
        {"y is measured from the zero line, not the chord line",
         {{10, 110}, {30, 100}},
         "1.00000 5.00000\r\n0.00000 5.50000\r\n1.00000 5.00000\r\n",
         {{30, 100}, {10, 110}}},
        {"closing compares the single-precision pairs, not the points",
         {{1000000000, 0}, {-1000000000, 0}, {999999999, 0}},
         "1.00000 0.00000\r\n0.00000 0.00000\r\n1.00000 0.00000\r\n",
         {{1000000000, 0}, {-1000000000, 0}, {999999999, 0}}},
    };
    for (const Case& c : cases) {
        const ExportResult r = Export(c.in);
        EXPECT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.bytes, c.bytes) << c.what;
        EXPECT_EQ(Points(r.drawing), c.after) << c.what << ": the Drawing never gains a point";
    }
}

// A single point, or several on the same x, have a chord of 0 and cannot be normalised. The export
// still succeeds and still changes the name to TVL, but it writes no lines and leaves the points
// in their order.
TEST(ExportDatFile, ZeroChordCreatesAnEmptyFile)
{
    for (const std::vector<DrawingPoint>& pts :
         {std::vector<DrawingPoint>{{5, 5}}, std::vector<DrawingPoint>{{7, 1}, {7, -3}, {7, 9}}}) {
        const ExportResult r = Export(pts);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.bytes, "");
        EXPECT_EQ(Points(r.drawing), pts);
        EXPECT_EQ(r.name, "wing.TVL");
        EXPECT_TRUE(r.messages.empty());
    }
}

// Without points the export stops earlier than with a zero chord: no file appears and the caller's
// name keeps its extension.
TEST(ExportDatFile, EmptyDrawingWritesNothing)
{
    TempDir dir;
    UiFixture f;
    Drawing d;
    std::string name = dir.File("wing.bmp");
    ExportDatFile(d, f.messenger, name);
    EXPECT_FALSE(fs::exists(dir.File("wing.DAT")));
    EXPECT_EQ(name, dir.File("wing.bmp"));
    EXPECT_TRUE(f.ui.messages.empty());
}

// The chord here is 4294967295, which does not fit in 32 bits, so the differences have to be taken
// in a wider type. The point with the largest x starts, and its y gives -2147483648 / 4294967295,
// printed as -0.50000.
TEST(ExportDatFile, ExtremeCoordinatesStayFinite)
{
    const ExportResult r = Export({{Int32Min, Int32Max}, {Int32Max, Int32Min}});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "1.00000 -0.50000\r\n0.00000 0.50000\r\n1.00000 -0.50000\r\n");
}

TEST(DatExportName, ReplacesOnlyTheLastExtension)
{
    // The extension is looked for in the last path component only; otherwise "my.profiles/wing"
    // would be cut at the folder's dot. A name without an extension gains .DAT, and an existing
    // one is replaced in capitals whatever its case was.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wing.bmp", "wing.DAT"},
        {"wing.old.dat", "wing.old.DAT"},
        {"wing", "wing.DAT"},
        {"/home/me/my.profiles/wing.bmp", "/home/me/my.profiles/wing.DAT"},
        {"/home/me/my.profiles/wing", "/home/me/my.profiles/wing.DAT"},
        {"rel.d/sub/wing.x.y.z", "rel.d/sub/wing.x.y.DAT"},
        {"wing.DAT", "wing.DAT"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(DatExportName(chosen), expected) << chosen;
}

TEST(ExportDatFile, WritesBesideTheChosenNameInAFolderWithADot)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "my.profiles");
    UiFixture f;
    Drawing d = MakeDrawing({{0, 0}, {10, 1}});
    std::string name = (dir.Path() / "my.profiles" / "wing.old.dat").string();
    EXPECT_TRUE(ExportDatFile(d, f.messenger, name));
    EXPECT_TRUE(fs::exists(dir.Path() / "my.profiles" / "wing.old.DAT"));
    // The name becomes the written one (wing.old.DAT), then its extension becomes TVL.
    EXPECT_EQ(name, (dir.Path() / "my.profiles" / "wing.old.TVL").string());
    // Only the string in memory takes the TVL extension; the export creates no file of that name.
    EXPECT_FALSE(fs::exists(dir.Path() / "my.profiles" / "wing.old.TVL"));
}

// The scale is width - originX + 1, so 800 and 10 give 791. It is not clamped: an origin at or
// beyond the right edge gives 1, 0 or a negative scale.
TEST(ReadScale, ClientWidthMinusOriginPlusOne)
{
    ViewTransform v;
    v.originX = 10;
    EXPECT_EQ(ReadScale(800, v), 791);
    EXPECT_EQ(ReadScale(10, v), 1);
    EXPECT_EQ(ReadScale(9, v), 0);
    EXPECT_EQ(ReadScale(5, v), -4);
    v.originX = Int32Max;
    // The extremes need more than 32 bits: 32767 with the smallest origin gives 2147516416. The LL
    // suffix keeps the expected value itself from overflowing.
    EXPECT_EQ(ReadScale(-32768, v), -32768LL - Int32Max + 1);
    v.originX = Int32Min;
    EXPECT_EQ(ReadScale(32767, v), 32767LL - Int32Min + 1);
}

TEST(ScaleToPixel, MultipliesInDoubleAndTruncates)
{
    // The percent files use S / 100 as a float: 7.91f is 7.90999984..., so 100
    // of them make 790.99998 in double (a float product would round to 791).
    EXPECT_EQ(ScaleToPixel(100.0f, static_cast<double>(7.91f)), 790);
    // Truncation goes toward zero on both sides: 395.5 gives 395, and -1.5 gives -1 where rounding
    // down would give -2.
    EXPECT_EQ(ScaleToPixel(0.5f, 791), 395);
    EXPECT_EQ(ScaleToPixel(-0.1f, 791), -79);
    EXPECT_EQ(ScaleToPixel(-0.5f, 3), -1);
    // Products outside the 32-bit range stop at its ends and NaN becomes 0, because converting
    // such a double directly to an integer is undefined in C++.
    EXPECT_EQ(ScaleToPixel(1e30f, 791), Int32Max);
    EXPECT_EQ(ScaleToPixel(-1e30f, 791), Int32Min);
    EXPECT_EQ(ScaleToPixel(std::nanf(""), 791), 0);
    EXPECT_EQ(ScaleToPixel(INFINITY, -1), Int32Min);
}

TEST(ParseDatPoints, PointLinesAndEverythingElse)
{
    struct Case {
        const char* what;
        std::string text;
        std::int64_t scale;
        std::vector<DrawingPoint> points;
    };
    // A line gives a point only when it begins with two numbers; anything else is skipped without
    // a message. With "0,5 0,1" the comma ends the first number, so the line is dropped and the
    // next one gives 0.25 * 791 = 197.75, cut to 197. A last line that ends in a lone carriage
    // return still counts.
    const std::vector<Case> cases = {
        {"the example", "0.5 -0.1\n", 791, {{395, -79}}},
        {"title skipped, third number ignored", "NACA 0012\r\n1.0 0.0 0.0\r\n", 791, {{791, 0}}},
        {"decimal commas ignored", "0,5 0,1\n0.25 0.5\n", 791, {{197, 395}}},
        {"leading blanks and tabs", "   0.5\t\t0.25 trailing text\n", 100, {{50, 25}}},
        {"one number is no point", "0.5\n0.5 x\n", 100, {}},
        {"blank and control lines", "\r\n\n \x01\r\n0.1 0.2\r", 1000, {{100, 200}}},
        {"exponents and signs", "1e-1 -2.5E-1\n+.5 -0\n", 1000, {{100, -250}, {500, 0}}},
        {"S of zero collapses", "0.5 0.2\n1 1\n", 0, {{0, 0}, {0, 0}}},
        {"negative S mirrors", "0.5 0.2\n", -5, {{-2, -1}}},
        {"huge values saturate", "1e30 -1e30\n99999999999 0.5\n", 791, {{Int32Max, Int32Min}, {Int32Max, 395}}},
        {"huge S saturates", "0.5 -0.5\n", std::int64_t{1} << 50, {{Int32Max, Int32Min}}},
        {"inf and nan", "inf -inf\nnan 0.5\n", 10, {{Int32Max, Int32Min}, {0, 5}}},
    };
    for (const Case& c : cases) {
        UiFixture f;
        // Starts with a point of its own, so that every case, also the one that yields no points,
        // shows that parsing replaces the old outline.
        Drawing d = MakeDrawing({{9, 9}});
        ParseDatPoints(d, f.messenger, c.text, c.scale);
        EXPECT_EQ(Points(d), c.points) << c.what;
        EXPECT_TRUE(f.ui.messages.empty()) << c.what;
    }
}

TEST(ParseDatPoints, MoreThanMaxPointsStopsWithTheLimitMessage)
{
    std::string text = "title\n";
    // One line more than fits. With scale 2, line i becomes (2 * i, 1), so the last point kept
    // shows that the surplus line was refused and did not overwrite an earlier one.
    for (int i = 0; i < MaxPoints + 1; ++i)
        text += std::to_string(i) + " 0.5\n";
    UiFixture f;
    Drawing d;
    ParseDatPoints(d, f.messenger, text, 2);
    ASSERT_EQ(d.count, MaxPoints);
    EXPECT_EQ(d[MaxPoints - 1], (DrawingPoint{2 * (MaxPoints - 1), 1}));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Pas plus de 3000 points");
    EXPECT_EQ(f.ui.messages[0].caption, "Erreur");
}

TEST(ImportDatFile, UsesTheReadScaleAndForcesDat)
{
    TempDir dir;
    test::WriteFile(dir.File("prof.DAT"), "prof\r\n0.5 -0.1\r\n1.0 0.0\r\n");
    UiFixture f;
    Drawing d = MakeDrawing({{1, 1}});
    ViewTransform v;
    v.originX = 10;
    // Only originX enters the scale. With a nonzero originY the y of -0.1 still becomes -79, with
    // no offset added.
    v.originY = 123;
    // The file on disk is prof.DAT: the import changes the extension before opening and hands the
    // changed name back.
    std::string name = dir.File("prof.txt");
    ImportDatFile(d, v, f.messenger, name, 800);
    EXPECT_EQ(name, dir.File("prof.DAT"));
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{395, -79}, {791, 0}}));

    std::string missing = dir.File("none.dat");
    ImportDatFile(d, v, f.messenger, missing, 800);
    EXPECT_EQ(d.count, 2) << "a file that cannot be opened changes nothing";
    EXPECT_TRUE(f.ui.messages.empty());
}

// The numeric lines of a profile as the C library reads them.
std::vector<std::pair<float, float>> ReferencePairs(const std::string& bytes)
{
    // sscanf takes its decimal separator from the locale; under one with a decimal comma "0.5"
    // would be read as 0.
    std::setlocale(LC_ALL, "C");
    std::vector<std::pair<float, float>> pairs;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        EXPECT_LT(line.size(), 127u) << "fixture lines are short";
        float x = 0;
        float y = 0;
        // Both numbers must convert. A title such as "NACA 0012" converts none and is left out, as
        // the import does.
        if (std::sscanf(line.c_str(), "%f %f", &x, &y) == 2)
            pairs.emplace_back(x, y);
    }
    return pairs;
}

// Computes the expected file from a drawing that already starts at its largest x. It needs at
// least one point and a chord other than 0, since it reads the first element and divides by c.
std::string ReferenceExport(const Drawing& rotated)
{
    std::int32_t lo = rotated[0].x;
    std::int32_t hi = rotated[0].x;
    for (const DrawingPoint& p : rotated) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    // One side is made double before the subtraction, so a wide outline cannot overflow an int.
    const double c = static_cast<double>(hi) - lo;
    std::vector<std::pair<float, float>> pairs;
    for (const DrawingPoint& p : rotated)
        pairs.emplace_back(static_cast<float>((p.x - static_cast<double>(lo)) / c), static_cast<float>(p.y / c));
    // Compared after narrowing to float, the precision at which the export decides whether the
    // outline is already closed.
    if (pairs.back() != pairs.front())
        pairs.push_back(pairs.front());
    std::string out;
    char buf[64];
    for (const auto& [x, y] : pairs) {
        // Width 7 is just the length of "0.50000", so these values get no padding, and a negative
        // one such as -0.07500 simply takes eight characters.
        std::snprintf(buf, sizeof buf, "%7.5f %7.5f\r\n", x, y);
        out += buf;
    }
    return out;
}

// Each profile is imported, checked point by point, exported and checked byte by byte. Origin 10
// and width 800 give the scale 791 used in the expected points.
TEST(CoordinateFileRoundTrip, RealProfiles)
{
    const fs::path folder = fs::path(TORVELIN_TEST_DATA) / "airfoils";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    const std::regex lineFormat(R"(-?\d+\.\d{5} -?\d+\.\d{5})");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".dat")
            continue;
        ++files;
        const std::string label = entry.path().filename().string();
        const auto reference = ReferencePairs(test::ReadFile(entry.path().string()));
        ASSERT_GE(reference.size(), 10u) << label;

        UiFixture f;
        Drawing d;
        ViewTransform v;
        v.originX = 10;
        std::string name = entry.path().string(); // lower-case .dat: found without regard to case
        ImportDatFile(d, v, f.messenger, name, 800);
        ASSERT_EQ(d.count, static_cast<int>(reference.size())) << label;
        for (int i = 0; i < d.count; ++i) {
            const auto [x, y] = reference[static_cast<std::size_t>(i)];
            ASSERT_EQ(d[i], (DrawingPoint{static_cast<std::int32_t>(std::trunc(791.0 * x)),
                                          static_cast<std::int32_t>(std::trunc(791.0 * y))}))
                << label << " line " << i;
        }

        // Expected rotation: start at the first point of largest x.
        const Drawing imported = d;
        // The strict comparison keeps the first of several points on the largest x, the same
        // choice the export makes.
        int start = 0;
        for (int i = 1; i < imported.count; ++i)
            if (imported[i].x > imported[start].x)
                start = i;
        Drawing rotated;
        for (int i = 0; i < imported.count; ++i)
            rotated[i] = imported[(start + i) % imported.count];
        rotated.count = imported.count;

        // The export goes to a temporary folder, so the profiles used as input are never
        // overwritten.
        TempDir out;
        std::string outName = out.File(label);
        ASSERT_TRUE(ExportDatFile(d, f.messenger, outName)) << label;
        EXPECT_EQ(Points(d), Points(rotated)) << label;
        const std::string bytes = test::ReadFile(out.File(fs::path(label).stem().string() + ".DAT"));
        EXPECT_EQ(bytes, ReferenceExport(rotated)) << label;
        // The first line belongs to the largest x, which normalises to exactly 1.
        ASSERT_EQ(bytes.rfind("1.00000 ", 0), 0u) << label;
        std::size_t pos = 0;
        int lines = 0;
        while (pos < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos) << label;
            EXPECT_TRUE(std::regex_match(bytes.substr(pos, end - pos), lineFormat)) << label;
            pos = end + 2;
            ++lines;
        }
        // There is one line for each point, plus the closing line when the outline was not closed
        // already.
        EXPECT_GE(lines, d.count) << label;
        EXPECT_LE(lines, d.count + 1) << label;
        EXPECT_TRUE(f.ui.messages.empty()) << label;
    }
    // A folder without profiles would run the loop zero times and pass, so the number of files is
    // pinned.
    EXPECT_EQ(files, 16);
}

} // namespace
} // namespace tv
