// Tests of the WNG file export and import.
#include "files/WngFile.h"

#include "TestSupport.h"
#include "core/ViewTransform.h"
#include "files/PercentProfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace tv {
namespace {

using test::MakeDrawing;
using test::Points;
using test::ReadFile;
using test::TempDir;
using test::UiFixture;
using test::WriteFile;

// Checks, byte for byte, the text the WNG exporter produces, and the points and .DAT file the
// importer makes from such text. Plain TEST cases feed WngFileText and ParseWngText with small
// tables, while the fixture tests go through real files in a folder of their own and read the
// messages the scripted interface collected. Expected files are joined from Header, rows and
// Closing, so a change of format is made in those pieces. Export and import both rewrite the
// ending of the name they are given, which is why a test that calls one of them twice sets the
// name again first.
constexpr std::int16_t ClientWidth = 800; // with the origin at x = 10, S = 791 and k = 7.91

// The count is that of the drawing's points, not of the rows that follow: the wing below has 4
// points and 3 rows. The same bare file name goes into both header fields.
std::string Header(std::string_view fileName, int count)
{
    std::string s = "Content-Type: application/octet-stream;\r\n    name=\"" + std::string(fileName)
        + "\"\r\ncontent-disposition: attachment;\r\n    filename=\"" + std::string(fileName)
        + "\"\r\ncontent-transfer-encoding: 7bit\r\n\r\n" + std::to_string(count) + "\r\n";
    return s;
}

const std::string Closing = "100\r\n\r\n\r\n------=_NextPart_000_0087_01BF92A8.F1D51D60\r\n";

// The points (200, 0), (100, 20), (0, 0), (100, -15) sorted by x and divided by 7.91: 100 gives
// 12.64, 20 gives 2.53, -15 gives -1.90 and 200 gives 25.28. The two points at x = 100 share a
// row; a star marks a column without a value.
const std::string WingRows = "   0.00,    0.00, *\r\n"
                             "  12.64,    2.53,   -1.90\r\n"
                             "  25.28,    0.00, *\r\n";

// GoogleTest builds a new fixture object for each test, so files, messages and view never carry
// over from one test to the next.
class WngFileTest : public ::testing::Test {
protected:
    UiFixture fx;
    TempDir dir;
    ViewTransform view; // origin x 10
};

TEST_F(WngFileTest, ExportWritesHeaderMergedRowsAndCount)
{
    const Drawing d = MakeDrawing({{200, 0}, {100, 20}, {0, 0}, {100, -15}});
    std::string name = dir.File("wing.bmp");
    EXPECT_TRUE(ExportWngFile(d, view, fx.messenger, name, ClientWidth));
    // The caller's name is changed in place: the .bmp ending it came with is now .WNG.
    EXPECT_EQ(name, dir.File("wing.WNG"));
    EXPECT_EQ(ReadFile(name), Header("wing.WNG", 4) + WingRows + Closing);
    EXPECT_TRUE(fx.ui.messages.empty());
    // Sorting and merging for the rows must leave the order of the caller's points alone.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{200, 0}, {100, 20}, {0, 0}, {100, -15}}));
}

TEST_F(WngFileTest, ExportOfEmptyDrawingHasCountZeroAndNoRows)
{
    std::string name = dir.File("empty.WNG");
    EXPECT_TRUE(ExportWngFile(Drawing{}, view, fx.messenger, name, ClientWidth));
    EXPECT_EQ(ReadFile(name), Header("empty.WNG", 0) + Closing);
}

TEST_F(WngFileTest, HeaderNameIsAfterTheLastSlashOrBackslash)
{
    // On Linux a backslash is an ordinary character of the file name, so this
    // writes "sub\\wing.WNG" in the folder; on Windows it separates the folder
    // sub. Either way the header names wing.WNG.
#ifdef _WIN32
    std::filesystem::create_directory(dir.Path() / "sub");
#endif
    std::string name = dir.File("sub\\wing.bmp");
    EXPECT_TRUE(ExportWngFile(Drawing{}, view, fx.messenger, name, ClientWidth));
    EXPECT_EQ(ReadFile(dir.File("sub\\wing.WNG")), Header("wing.WNG", 0) + Closing);
}

// Rows are placed by a selection sort, which is not stable: of two rows at
// x = 5 with a second-column value, the one it leaves last is written.
TEST(WngFileText, MergesFollowTheSelectionSortOrder)
{
    struct Case {
        const char* what;
        std::vector<DrawingPoint> points;
        std::string rows;
    };
    // The expected columns fit one rule: the first point, and a point whose x is below that of the
    // point before it, goes in the second column; other points go in the third. In the first case
    // the sort swaps (1, 30) with (5, 10), which then lies behind (5, 20), so 10 is written and 20
    // is lost. A stable sort would write 20. In the second case the rows pair up from the top: 1
    // with 2, then 3 alone.
    const Case cases[] = {
        {"swap puts the later point first",
         {{5, 10}, {6, 0}, {5, 20}, {1, 30}},
         "   1.00,   30.00, *\r\n"
         "   5.00,   10.00, *\r\n"
         "   6.00, *,    0.00\r\n"},
        {"three equal x give two rows",
         {{5, 1}, {5, 2}, {5, 3}},
         "   5.00,    1.00,    2.00\r\n"
         "   5.00, *,    3.00\r\n"},
        {"third column only",
         {{0, 0}, {10, -4}},
         "   0.00,    0.00, *\r\n"
         "  10.00, *,   -4.00\r\n"},
        {"a y equal to the marker has no value",
         {{0, 9999}},
         "   0.00, *, *\r\n"},
    };
    for (const Case& c : cases) {
        const Drawing d = MakeDrawing(c.points);
        EXPECT_EQ(WngFileText(d, 1.0f, "t.WNG"), Header("t.WNG", d.count) + c.rows + Closing) << c.what;
    }
}

// Each value is divided by k and held in single precision, then printed as printf
// prints "%7.2f", the sign of a zero included.
TEST(WngFileText, DividesBySingleKAndPrintsLikePrintf)
{
    struct Case {
        const char* what;
        float k;
        std::vector<DrawingPoint> points;
        std::string rows;
    };
    // The first quotient lies on the rounding edge 371.555: as a float it falls just below and
    // prints 371.55, where a double would print 371.56. In the second, -1 / 1000 = -0.001 rounds
    // to zero but keeps its sign. In the third, 0 / -7.9 is a negative zero in both columns.
    const Case cases[] = {
        {"2939 / k held as a float is 371.549..., as a double 371.550...", 7.91f, {{2939, 2939}},
         " 371.55,  371.55, *\r\n"},
        {"a small negative value keeps its sign", 1000.0f, {{0, -1}}, "   0.00,   -0.00, *\r\n"},
        {"zero over a negative scale is -0.00", -7.9f, {{0, 0}}, "  -0.00,   -0.00, *\r\n"},
    };
    for (const Case& c : cases) {
        const Drawing d = MakeDrawing(c.points);
        EXPECT_EQ(WngFileText(d, c.k, "t.WNG"), Header("t.WNG", d.count) + c.rows + Closing) << c.what;
    }
}

TEST_F(WngFileTest, ReadingTheExportBackKeepsTheSecondColumnAndWritesTheDat)
{
    std::string name = dir.File("wing.WNG");
    WriteFile(name, Header("wing.WNG", 4) + WingRows + Closing);
    // An older .DAT is already there, so the test also shows that the import replaces it.
    WriteFile(dir.File("wing.DAT"), "old\r\n");

    Drawing parsed;
    NormalisedProfile profile;
    EXPECT_TRUE(ParseWngText(ReadFile(name), PercentScale(ClientWidth, view), parsed, profile));
    // Values are multiplied by k and truncated: 12.64 * 7.91 = 99.98 gives 99 and 25.28 * 7.91 =
    // 199.96 gives 199, so a round trip can lose a pixel. The row's -1.90 is the sole third-column
    // point, hence the last one, and is left out.
    EXPECT_EQ(Points(parsed), (std::vector<DrawingPoint>{{0, 0}, {99, 20}, {199, 0}}));

    Drawing d = MakeDrawing({{7, 7}});
    ImportWngFile(d, view, fx.messenger, name, ClientWidth);
    EXPECT_EQ(name, dir.File("wing.DAT"));
    // The .DAT takes the percentages divided by 100, not the truncated pixels: 12.64 becomes
    // 0.12640, where 99 pixels would give another number.
    EXPECT_EQ(ReadFile(dir.File("wing.DAT")), "0.00000 0.00000\r\n0.12640 0.02530\r\n0.25280 0.00000\r\n");
    // The heights run from 0 to 20, so centring takes 10 off each y. The earlier point (7, 7) is
    // gone.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, -10}, {99, 10}, {199, -10}})); // centred
    EXPECT_TRUE(fx.ui.messages.empty());
}

TEST(ParseWngText, StarRowsFeedOneListAndTheLastThirdPointIsLeftOut)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<DrawingPoint> expected;
    };
    // Second-column points come first, in file order, then the third-column ones backwards without
    // the last one read. In the first case the third column holds (50, -5) and (100, 0); (100, 0)
    // is dropped and (50, -5) ends the list. With 10, 20 and 30 in the third column alone, 30 is
    // dropped and 20 comes before 10. Lines with a single number, such as the header's count or
    // the closing 100, are not rows.
    const Case cases[] = {
        {"both columns", "0 0 *\r\n50 5 -5\r\n100 0 0\r\n", {{0, 0}, {50, 5}, {100, 0}, {50, -5}}},
        {"commas and header", Header("a.WNG", 3) + "0.00, 0.00, *\r\n50.00, 5.00, -5.00\r\n" + Closing,
         {{0, 0}, {50, 5}}},
        {"second column only", "10, 5, *\n20, 6, *\n", {{10, 5}, {20, 6}}},
        {"third column only", "10, *, 5\n20, *, 6\n30, *, 7\n", {{20, 6}, {10, 5}}},
        {"no rows", "hello\n4\n100\n", {}},
        // "%f %1c %f" takes any character, a digit too: 12.5, '3', .25.
        {"two numbers read as x, any character, a number", "12.5 3.25\n20 * 7\n", {{12, 0}}},
    };
    for (const Case& c : cases) {
        // Starts with a point of its own, so a parse that added to the drawing instead of
        // replacing it would fail, the case without rows included.
        Drawing d = MakeDrawing({{1, 1}});
        NormalisedProfile profile;
        EXPECT_TRUE(ParseWngText(c.text, 1.0f, d, profile)) << c.what;
        EXPECT_EQ(Points(d), c.expected) << c.what;
        EXPECT_EQ(profile.count, d.count) << c.what;
    }
}

// Each row carries two points, (i, 1) and (i, -1), so n rows count as 2n towards the limit.
std::string FullRows(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::to_string(i) + ", 1, -1\r\n";
    return s;
}

TEST(ParseWngText, LimitCountsBothColumnsAndNeverSplitsARow)
{
    Drawing d;
    NormalisedProfile profile;
    // 1500 full rows are exactly 3000 points: accepted.
    EXPECT_TRUE(ParseWngText(FullRows(1500), 1.0f, d, profile));
    // The limit is tested on the points read, 3000, before the last third-column point is left
    // out, which makes 2999.
    EXPECT_EQ(d.count, 2999);

    // One more point, even a star row, is one too many.
    EXPECT_FALSE(ParseWngText(FullRows(1500) + "5000, 2, *\r\n", 1.0f, d, profile));
    // On refusal the drawing holds the second-column points read so far, without the third-column
    // ones: 1500 of the 3000. The same drawing is passed to all three calls, so each parse must
    // start afresh.
    EXPECT_EQ(d.count, 1500);
    EXPECT_EQ(d[1499], (DrawingPoint{1499, 1}));

    // 2999 points, then a full row: neither of its points is taken.
    EXPECT_FALSE(ParseWngText(FullRows(1499) + "5000, 2, *\r\n6000, 3, -3\r\n", 1.0f, d, profile));
    // 1499 rows give 2998 points and the star row makes 2999. The full row would make 3001, so it
    // is refused whole, although one of its points would still fit.
    EXPECT_EQ(d.count, 1500);
    EXPECT_EQ(d[1499], (DrawingPoint{5000, 2}));
}

TEST_F(WngFileTest, ImportOverTheLimitShowsTheMessageAndWritesNothing)
{
    std::string name = dir.File("big.WNG");
    WriteFile(name, FullRows(1501));
    Drawing d;
    ImportWngFile(d, view, fx.messenger, name, ClientWidth);
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    // This text is expected in French, while the other messages these tests read with the
    // fixture's language left as it is are in English.
    EXPECT_EQ(fx.ui.messages[0].text, "Pas plus de 3000 points");
    // The refused import still replaces the caller's drawing with the partial list; what it skips
    // is the centring and the .DAT.
    EXPECT_EQ(d.count, 1500);
    EXPECT_EQ(d[0], (DrawingPoint{0, 7})); // trunc(1 * 7.91), not centred
    EXPECT_FALSE(std::filesystem::exists(dir.File("big.DAT")));
}

TEST_F(WngFileTest, MissingFileChangesNothingAndLowerCaseNameIsFound)
{
    Drawing d = MakeDrawing({{3, 4}});
    std::string missing = dir.File("none.WNG");
    ImportWngFile(d, view, fx.messenger, missing, ClientWidth);
    // A file that is not there is no error for the user: no message, and the drawing stays.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{3, 4}}));
    EXPECT_TRUE(fx.ui.messages.empty());

    WriteFile(dir.File("low.wng"), "0 0 *\r\n100 0 *\r\n");
    std::string name = dir.File("low.wng");
    ImportWngFile(d, view, fx.messenger, name, ClientWidth);
    // 790 and not 791, because 7.91 as a float is 7.9099998, so 100 times it stays just below 791
    // and is truncated.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {790, 0}}));
    EXPECT_EQ(ReadFile(dir.File("low.DAT")), "0.00000 0.00000\r\n1.00000 0.00000\r\n");
}

TEST_F(WngFileTest, ExportFailuresNameThePath)
{
    const Drawing d = MakeDrawing({{0, 0}, {10, 1}});
    std::string name = dir.File("nofolder/wing.WNG");
    EXPECT_FALSE(ExportWngFile(d, view, fx.messenger, name, ClientWidth));
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].text, "Creation failed : " + name);

#ifndef _WIN32
    const std::string full = dir.File("full.WNG");
    // /dev/full opens normally and fails on writing, so this reaches the write error after a
    // successful creation. The link gives the device a name that ends in .WNG.
    std::filesystem::create_symlink("/dev/full", full);
    name = full;
    EXPECT_FALSE(ExportWngFile(d, view, fx.messenger, name, ClientWidth));
    // The messages add up over both exports, so the second failure is at index 1.
    ASSERT_EQ(fx.ui.messages.size(), 2u);
    EXPECT_EQ(fx.ui.messages[1].text, "Write failed : " + full);
#endif
}

#ifndef _WIN32
// Caps the size of files this process may write, so a write fails part way.
class FileSizeLimit {
public:
    // The limit holds for the whole process, including test output sent to a file, so keep the
    // object's scope as small as the call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead,
        // so this must come before the limit is set.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers the soft limit alone. The hard limit stays as it was, since a process without
        // privileges could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first; with the old handler restored under the low limit, a write
        // could still kill the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(WngFileTest, WriteFailingPartWayLeavesTheEarlierFileIntact)
{
    Drawing d;
    // 2000 different x give 2000 rows of 21 bytes, about 42 KB, well past the 4096-byte limit.
    for (int i = 0; i < 2000; ++i)
        d[d.count++] = {i, i % 50};
    std::string name = dir.File("wing.WNG");
    WriteFile(name, "earlier file");
    {
        // Lifted at the end of the block, before the checks below can print anything.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(ExportWngFile(d, view, fx.messenger, name, ClientWidth));
    }
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].text, "Write failed : " + name);
    EXPECT_EQ(ReadFile(name), "earlier file");
}

#endif

TEST_F(WngFileTest, DatThatCannotBeWrittenLeavesTheDrawingUncentred)
{
    std::string name = dir.File("wing.WNG");
    WriteFile(name, WingRows);
    // A folder that bears the .DAT's name makes its creation fail whatever the user's rights.
    std::filesystem::create_directory(dir.File("wing.DAT"));
    Drawing d;
    ImportWngFile(d, view, fx.messenger, name, ClientWidth);
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].text, "Creation failed : " + dir.File("wing.DAT"));
    // The points have been taken over by now, but centring comes after the .DAT is written: the
    // heights are 0, 20, 0 and not -10, 10, -10.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {99, 20}, {199, 0}}));

#ifndef _WIN32
    // The folder must go first, for the link takes its name.
    std::filesystem::remove(dir.File("wing.DAT"));
    std::filesystem::create_symlink("/dev/full", dir.File("wing.DAT"));
    name = dir.File("wing.WNG");
    ImportWngFile(d, view, fx.messenger, name, ClientWidth);
    ASSERT_EQ(fx.ui.messages.size(), 2u);
    EXPECT_EQ(fx.ui.messages[1].text, "Write failed : " + dir.File("wing.DAT"));
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{0, 0}, {99, 20}, {199, 0}}));
#endif
}

} // namespace
} // namespace tv
