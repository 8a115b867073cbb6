// Tests of the KOO and Kelmora DAT import.
#include "files/ForeignProfile.h"

#include "TestSupport.h"
#include "core/ViewTransform.h"
#include "files/LinePieces.h"
#include "files/NumberFormat.h"
#include "files/PercentProfile.h"
#include "files/ScanFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tv {
namespace {

using test::Points;
using test::ReadFile;
using test::TempDir;
using test::UiFixture;
using test::WriteFile;

// Checks how a profile given in percent of chord becomes pixel points in a Drawing and a
// coordinate file in chords. Some tests call the parser on text directly. The others write a file
// into a temporary folder and run the whole import, then compare the Drawing, the caller's file
// name, the output on disk and the messages caught by the fixture. Together they pin the order of
// effects: the Drawing is filled first, and it is centred vertically only when the output has been
// written.
constexpr std::int16_t ClientWidth = 800; // with the origin at x = 10, k = 7.91

class ForeignProfileTest : public ::testing::Test {
protected:
    UiFixture fx;
    TempDir dir;
    ViewTransform view;
    // Must stay declared after view, because members are initialised in declaration order and this
    // one reads view.
    float k = PercentScale(ClientWidth, view);
};

TEST_F(ForeignProfileTest, KooPointsInPixelsAndInChords)
{
    // Pixels are truncated toward zero, not rounded: 5 * 7.91 = 39.55 gives 39 and -3 * 7.91 =
    // -23.73 gives -23.
    const std::string text = "100 0\r\n50 5\r\n0 0\r\n50 -3\r\n";
    Drawing parsed;
    NormalisedProfile profile;
    EXPECT_TRUE(ParseForeignProfile(text, k, parsed, profile));
    // 100 * 7.91f is just below 791.
    EXPECT_EQ(Points(parsed), (std::vector<DrawingPoint>{{790, 0}, {395, 39}, {0, 0}, {395, -23}}));

    std::string name = dir.File("wing.koo");
    WriteFile(name, text);
    Drawing d;
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    // The import writes the given extension back into the caller's string, so the name changes
    // case although the file was created as wing.koo.
    EXPECT_EQ(name, dir.File("wing.KOO"));
    // The chords come from the percent values, not from the truncated pixels: 5 / 100 is 0.05000,
    // while 39 / 791 would give about 0.0493.
    EXPECT_EQ(ReadFile(dir.File("wingC.DAT")),
              "1.00000 0.00000\r\n0.50000 0.05000\r\n0.00000 0.00000\r\n0.50000 -0.03000\r\n");
    // The y range -23 to 39 has its middle at 8, so each y drops by 8 and the extremes become -31
    // and 31; x is unchanged.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{790, -8}, {395, 31}, {0, -8}, {395, -31}})); // centred
    EXPECT_TRUE(fx.ui.messages.empty());
}

TEST(ParseForeignProfile, TheProfileBeginsAtTheFirstExactTrailingEdge)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<DrawingPoint> expected; // at k = 1
    };
    const Case cases[] = {
        {"title and a point before it", "WING 12\n0 0\n100 0\n50 5\n", {{100, 0}, {50, 5}}},
        {"decimals", "100.0 0.0\n50 5\n", {{100, 0}, {50, 5}}},
        {"comma separator", "100,0\n50,5\n", {{100, 0}, {50, 5}}},
        {"almost zero does not begin", "100 0.001\n50 5\n", {}},
        {"decimal commas read as more numbers", "100 0\n99,5 0,1\n", {{100, 0}, {99, 5}}},
        {"a later 100 0 is just a point", "100 0\n0 0\n100 0\n", {{100, 0}, {0, 0}, {100, 0}}},
        {"lines without two numbers skipped after it", "100 0\nlower\n25\n0 0\n", {{100, 0}, {0, 0}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        Drawing d;
        // A leftover point shows that parsing clears the Drawing first, even for empty text.
        d[d.count++] = {1, 1};
        NormalisedProfile profile;
        // True does not mean that a profile was found: cases without a trailing edge return it
        // too, with no points.
        EXPECT_TRUE(ParseForeignProfile(c.text, 1.0f, d, profile)) << c.what;
        EXPECT_EQ(Points(d), c.expected) << c.what;
        // The pixel points and the normalised ones must stay in step, one for one.
        EXPECT_EQ(profile.count, d.count) << c.what;
    }
}

TEST(ForeignOutputName, ReplacesTheLastFourCharactersOfTheFileName)
{
    // Four characters are cut whether or not they hold a dot, then "C.DAT" is appended. Both slash
    // and backslash end the folder part, which the cut never enters.
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"C:\\PROFILS\\wing.KOO", "C:\\PROFILS\\wingC.DAT"},
        {"/p/wing.DAT", "/p/wingC.DAT"},
        {"wing.KOO", "wingC.DAT"},
        {"/p/wKOO", "/p/C.DAT"},     // a chosen "wing" with no extension
        {"/p/KOO", "/p/C.DAT"},      // short final component: replaced whole, folder kept
        {"C:\\P\\AB", "C:\\P\\C.DAT"},
        {"KOO", "C.DAT"},
        {"", "C.DAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForeignOutputName(c.input), c.output) << c.input;
}

TEST_F(ForeignProfileTest, KelmoraDatIsLeftUntouched)
{
    const std::string original = "Kelmora\r\n100 0\r\n0 0\r\n";
    std::string name = dir.File("wing.DAT");
    WriteFile(name, original);
    // An output left by an earlier import is replaced, not appended to. The added C is what keeps
    // a .DAT input from being overwritten by its own output.
    WriteFile(dir.File("wingC.DAT"), "old\r\n");
    Drawing d;
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "DAT");
    EXPECT_EQ(ReadFile(dir.File("wing.DAT")), original);
    EXPECT_EQ(ReadFile(dir.File("wingC.DAT")), "1.00000 0.00000\r\n0.00000 0.00000\r\n");
    EXPECT_EQ(name, dir.File("wing.DAT"));
}

// No point found: the Drawing is emptied, and no coordinate file is written
// over a good one of that name.
TEST_F(ForeignProfileTest, NoTrailingEdgeEmptiesTheDrawingAndWritesNothing)
{
    std::string name = dir.File("flat.KOO");
    WriteFile(name, "0 0\n50 5\n");
    WriteFile(dir.File("flatC.DAT"), "1.00000 0.00000\r\n");
    Drawing d;
    // This point must vanish, whereas the same point survives when the file cannot be opened.
    d[d.count++] = {5, 5};
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(ReadFile(dir.File("flatC.DAT")), "1.00000 0.00000\r\n");
    EXPECT_TRUE(fx.ui.messages.empty());
}

TEST_F(ForeignProfileTest, MissingFileChangesNothing)
{
    std::string name = dir.File("none.KOO");
    Drawing d;
    d[d.count++] = {5, 5};
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    // The Drawing is cleared only once there is text to parse, so a missing file leaves it as it
    // was, without a message.
    EXPECT_EQ(Points(d), (std::vector<DrawingPoint>{{5, 5}}));
    EXPECT_TRUE(fx.ui.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("noneC.DAT")));
}

TEST_F(ForeignProfileTest, MoreThanMaxPointsStopsWithoutAFile)
{
    std::string text = "100 0\n";
    // Starts at 1 because the trailing edge is already the first point, so the text holds exactly
    // MaxPoints points, which still parses as a success.
    for (int i = 1; i < MaxPoints; ++i)
        text += "1 2\n";
    Drawing d;
    NormalisedProfile profile;
    EXPECT_TRUE(ParseForeignProfile(text, 1.0f, d, profile));
    EXPECT_EQ(d.count, MaxPoints);

    // One point too many makes the import stop with a message, keeping the first MaxPoints points.
    text += "3 4\n";
    std::string name = dir.File("big.KOO");
    WriteFile(name, text);
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    // This text is French even under the fixture's default language, in which a write failure is
    // reported in English.
    EXPECT_EQ(fx.ui.messages[0].text, "Pas plus de 3000 points");
    EXPECT_EQ(fx.ui.messages[0].caption, "Erreur");
    EXPECT_EQ(d.count, MaxPoints);
    EXPECT_EQ(d[0], (DrawingPoint{790, 0})); // not centred
    EXPECT_FALSE(std::filesystem::exists(dir.File("bigC.DAT")));
}

// This import reports an output it cannot create as not written.
TEST_F(ForeignProfileTest, OutputFailuresShowCannotWriteAndLeaveTheDrawingUncentred)
{
    std::string name = dir.File("wing.KOO");
    WriteFile(name, "100 0\n50 5\n0 0\n50 -3\n");
    const std::vector<DrawingPoint> uncentred{{790, 0}, {395, 39}, {0, 0}, {395, -23}};
    // A directory bearing the output's name makes creating the file fail.
    std::filesystem::create_directory(dir.File("wingC.DAT"));
    Drawing d;
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    ASSERT_EQ(fx.ui.messages.size(), 1u);
    EXPECT_EQ(fx.ui.messages[0].text, "Write failed : " + dir.File("wingC.DAT"));
    EXPECT_EQ(Points(d), uncentred);

#ifndef _WIN32
    // The directory has to go first, since a symlink cannot be created over an existing path.
    std::filesystem::remove(dir.File("wingC.DAT"));
    // /dev/full opens normally but fails on writing for lack of space, so this covers an error
    // that appears only after the output was opened.
    std::filesystem::create_symlink("/dev/full", dir.File("wingC.DAT"));
    fx.language = 1;
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    ASSERT_EQ(fx.ui.messages.size(), 2u);
    EXPECT_EQ(fx.ui.messages[1].text, "Impossible d'écrire : " + dir.File("wingC.DAT"));
    EXPECT_EQ(Points(d), uncentred);
#endif
}

TEST_F(ForeignProfileTest, RealAirfoilInPercentReadsBack)
{
    // clarky.dat in chords, turned into a KOO file in percent.
    const std::string chords = ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/clarky.dat");
    ASSERT_FALSE(chords.empty());
    std::string koo = "CLARK Y\r\n";
    LineReader lines(chords);
    // Counts only the lines that scan as two numbers; the Drawing and the output file must both
    // match it.
    int points = 0;
    while (std::optional<std::string_view> line = lines.Next()) {
        float x = 0, y = 0;
        if (ScanFormat(*line, "%f %f", {&x, &y}) == 2) {
            // The fixture's trailing edge is not at y = 0: make it so.
            koo += (points == 0 ? std::string("100 0") : FormatFixed(x * 100.0, 0, 4) + " " + FormatFixed(y * 100.0, 0, 4))
                + "\r\n";
            ++points;
        }
    }
    std::string name = dir.File("clarky.KOO");
    WriteFile(name, koo);
    Drawing d;
    ImportForeignProfile(d, view, fx.messenger, name, ClientWidth, "KOO");
    EXPECT_TRUE(fx.ui.messages.empty());
    EXPECT_EQ(d.count, points);
    const XExtent e = ScanXExtent(d);
    EXPECT_EQ(e.min, 0);
    // The trailing edge at 100 percent lands on 790, as 100 * 7.91f falls just short of 791.
    EXPECT_EQ(e.max, 790);
    const std::string dat = ReadFile(dir.File("clarkyC.DAT"));
    EXPECT_EQ(std::count(dat.begin(), dat.end(), '\n'), points);
    // The first line is 17 characters long: two numbers of 7, a space and the line end of 2.
    EXPECT_EQ(dat.substr(0, 17), "1.00000 0.00000\r\n");
}

} // namespace
} // namespace tv
