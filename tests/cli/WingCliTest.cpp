// torvelin-cli from the ribs of a wing to its files: root and tip at the same stations, the ribs between, the rib at
// its real size as DXF and SVG (read back by our import, by ezdxf and by rsvg-convert).
#include "../BmpBuilder.h"
#include "../DatChecks.h"
#include "../ProfileCurve.h"
#include "../TestSupport.h"
#include "CliRunner.h"

#include "files/DxfImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::CliResult;
using test::DatPoints;
using test::ReadFile;
using test::TrueCurve;
using test::Vec;

// Runs the command-line program as a separate process and judges it by its exit status, its
// standard error and the files it leaves behind. A fixture holds one folder per test; input files
// are written there, the program is run with names relative to it, and the results are read back
// from it. One test draws two synthetic scans and compares the exported ribs station by station.
// Another measures a rib through outside tools, which are probed first so that a machine lacking
// them skips those checks. The last feeds a table of refused command lines.
class WingCli : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so files of one test are not seen by
    // another; within a test, successive runs share the folder and can read each other's exports.
    test::TempDir dir;

    CliResult Run(const std::vector<std::string>& args) { return test::RunCli(TORVELIN_CLI, dir.Path().string(), args); }
    std::string File(const std::string& name) const { return dir.File(name); }

    // A one-bit scan of the profile drawn with a one-pixel line.
    void Scan(const std::string& name, const char* profile, double chord, double turn, int width, int height)
    {
        test::Placement place;
        place.chord = chord;
        place.turnDegrees = turn;
        place.left = 60;
        place.middle = height / 2.0;
        const TrueCurve truth(test::ReadProfileFile(profile), place);
        GreyImage scan = test::BlankPage(width, height, 255);
        test::DrawOnePixelLine(scan, truth.Points());
        test::BmpLayout layout;
        layout.width = scan.width;
        layout.height = scan.height;
        layout.bitCount = 1;
        // Splits the grey page at its middle: 127 and darker gives index 0, 128 and lighter index
        // 1. The lambda holds scan by reference, so scan must live until MakeBmp has read the
        // pixels.
        layout.pixel = [&scan](int x, int y) {
            return scan.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(scan.width) +
                               static_cast<std::size_t>(x)] <= 127 ? 0 : 1;
        };
        test::WriteFile(File(name), test::MakeBmp(layout));
    }
};

// A tool's output, or nullopt when it could not run.
std::optional<std::string> Output(const std::string& command)
{
    // Only standard output comes through the pipe. popen succeeds once the shell starts, so a
    // missing tool shows up as a non-zero status from pclose, not as a null pipe.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buf[4096];
    // fread returns 0 at the end of the output, which ends the loop. The buffer is not
    // null-terminated, hence the append by length.
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

bool HasCommand(const std::string& test) { return std::system((test + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(WingCli, RootAndTipFromPicturesOfDifferentSizesWriteTheSameStationsAndTheRibsBetween)
{
    // A 300 dpi root rib of 250 mm and a tip of another section, smaller
    // and photographed from closer: nothing alike but the wing they make.
    Scan("root.bmp", "e387.dat", 2950, 1.5, 3100, 700);
    Scan("tip.bmp", "sd7062.dat", 1200, -2.0, 1350, 400);
    const CliResult root = Run({"--open-image", "root.bmp", "--trace", "160", "--step", "chord-on-axis", "--export-dat", "root"});
    ASSERT_EQ(root.status, 0) << root.err;
    // The first undo takes back the station match and the second the half blend, so both blends
    // start from the tip as traced. A blend must therefore land on the root's stations by itself.
    const CliResult tip = Run({"--open-image", "tip.bmp", "--trace", "120", "--step", "chord-on-axis", "--match-stations",
                               "root.DAT", "--export-dat", "tip", "--undo", "--blend", "root.DAT,0.5", "--export-dat",
                               "middle", "--undo", "--blend", "root.DAT,1", "--export-dat", "again"});
    ASSERT_EQ(tip.status, 0) << tip.err;

    const std::vector<Vec> r = DatPoints(ReadFile(File("root.DAT")));
    const std::vector<Vec> t = DatPoints(ReadFile(File("tip.DAT")));
    const std::vector<Vec> m = DatPoints(ReadFile(File("middle.DAT")));
    const std::vector<Vec> a = DatPoints(ReadFile(File("again.DAT")));
    ASSERT_EQ(r.size(), 161u);
    // The tip was traced with 120, yet must come out with the root's 161 points: the count follows
    // the matched file, not the trace.
    ASSERT_EQ(t.size(), r.size());
    ASSERT_EQ(m.size(), r.size());
    ASSERT_EQ(a.size(), r.size());
    double thickest = 0.0;
    for (std::size_t j = 0; j < r.size(); ++j) {
        EXPECT_NEAR(t[j].x, r[j].x, 1e-6) << j;
        EXPECT_NEAR(m[j].x, r[j].x, 1e-6) << j;
        // Half way in shape, and the root itself at the far end.
        EXPECT_NEAR(m[j].y, (t[j].y + r[j].y) / 2, 1.5e-5) << j;
        EXPECT_NEAR(a[j].x, r[j].x, 1e-6) << j;
        EXPECT_NEAR(a[j].y, r[j].y, 1e-6) << j;
        thickest = std::max(thickest, std::fabs(t[j].y - r[j].y));
    }
    // This is the largest gap in y between tip and root. Without it, a tip that was merely a copy
    // of the root would pass every comparison above.
    EXPECT_GT(thickest, 0.01) << "the tip keeps its own section";
}

TEST_F(WingCli, TheRibAtItsRealSizeAsDxfAndSvg)
{
    const std::string dat = ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/naca2412.dat");
    test::WriteFile(File("rib.dat"), dat);
    // Blended all the way, the outline is the file's profile to a millionth.
    const CliResult r = Run({"--open-dat", "rib.dat", "--blend", "rib.dat,1", "--export-dxf", "rib.dxf", "--chord-mm",
                             "187.5", "--export-svg", "rib", "--chord-mm", "30", "--print"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The extension is written in capitals whether the name was given as rib.dxf or as plain rib;
    // on a case-sensitive file system the exact spelling matters.
    ASSERT_TRUE(std::filesystem::exists(File("rib.DXF")));
    ASSERT_TRUE(std::filesystem::exists(File("rib.SVG")));
    // Skips the title line so that only coordinates are parsed.
    const std::vector<Vec> profile = DatPoints(dat.substr(dat.find('\n') + 1));

    // Our own import's pieces, in the file's units: the profile in mm.
    std::vector<DxfSegment> segments;
    ASSERT_EQ(ReadDxfSegments(ReadFile(File("rib.DXF")), segments), DxfReadEnd::EndSec);
    NormalisedProfile outline;
    JoinDxfSegments(segments, outline);
    ASSERT_GE(outline.count, static_cast<int>(profile.size()) - 1);
    double minX = 1e9, maxX = -1e9;
    for (int i = 0; i < outline.count; ++i) {
        minX = std::min(minX, static_cast<double>(outline.pairs[static_cast<std::size_t>(i)].x));
        maxX = std::max(maxX, static_cast<double>(outline.pairs[static_cast<std::size_t>(i)].x));
    }
    EXPECT_NEAR(minX, 0.0, 1e-4);
    EXPECT_NEAR(maxX, 187.5, 1e-4);
    for (int i = 0; i < outline.count; ++i) {
        const ProfilePair& p = outline.pairs[static_cast<std::size_t>(i)];
        // Points are matched by distance, not by index, so the import may start elsewhere or run
        // the other way round. A millionth of the chord is about 0.0002 mm here, well inside the
        // 0.001 allowed.
        double nearest = 1e9;
        for (const Vec& q : profile)
            nearest = std::min(nearest, std::hypot(p.x - q.x * 187.5, p.y - q.y * 187.5));
        EXPECT_LT(nearest, 0.001) << i;
    }
    // And the whole chain through the program: read back, it is the outline.
    const CliResult back = Run({"--open-dxf", "rib.DXF", "--export-dat", "back"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_GE(DatPoints(ReadFile(File("back.DAT"))).size(), profile.size() - 1);

    // ezdxf (Debian's python3-ezdxf): one closed polyline in mm of the chord asked.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    if (HasCommand(python + " -c 'import ezdxf'")) {
        // The script stands in double quotes for the shell, so the dollar of $INSUNITS is escaped
        // or the shell would expand it. A failed Python assert exits non-zero, which Output turns
        // into nullopt.
        const std::optional<std::string> out = Output(
            python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); e=list(d.modelspace()); "
                     "assert len(e)==1 and e[0].dxftype()=='POLYLINE' and e[0].is_closed; "
                     "xs=[v.dxf.location.x for v in e[0].vertices]; ys=[v.dxf.location.y for v in e[0].vertices]; "
                     "print(d.dxfversion, d.header.get('\\$INSUNITS'), len(xs), min(xs), max(xs), max(ys)-min(ys))\" " +
            File("rib.DXF"));
        ASSERT_TRUE(out) << "ezdxf could not read the rib";
        std::istringstream in(*out);
        std::string version;
        int units = 0, count = 0;
        double lo = 0, hi = 0, height = 0;
        in >> version >> units >> count >> lo >> hi >> height;
        EXPECT_EQ(version, "AC1009");
        EXPECT_EQ(units, 4) << "millimetres";
        EXPECT_EQ(count, static_cast<int>(profile.size())) << "a blunt tail: the closed flag draws it";
        EXPECT_NEAR(lo, 0.0, 1e-6);
        EXPECT_NEAR(hi, 187.5, 1e-6);
        // A section 12% thick is about 22.5 mm high at this chord, above the 18.75 asked; a
        // flattened or wrongly scaled y would fall short.
        EXPECT_GT(height, 0.1 * 187.5);
    } else {
        // Printed rather than reported with GTEST_SKIP, which would return from the test and lose
        // the SVG checks below.
        std::printf("ezdxf missing: its check skipped\n");
    }

    // rsvg-convert at 100 pixels a millimetre: the outline's ink spans the
    // chord asked plus the hairline's width (0.1 mm).
    if (!HasCommand("rsvg-convert --version"))
        GTEST_SKIP() << "rsvg-convert missing (librsvg2-bin)";
    // 2540 dots per inch over 25.4 mm is 100 pixels a millimetre, so 34 mm of page makes 3400
    // pixels.
    ASSERT_EQ(std::system(("rsvg-convert --dpi-x 2540 --dpi-y 2540 -b white -f png -o " + File("rib.png") + " " +
                           File("rib.SVG") + " && convert " + File("rib.png") + " -colorspace Gray -depth 8 " +
                           File("rib.pgm"))
                              .c_str()),
              0);
    const std::string pgm = ReadFile(File("rib.pgm"));
    std::istringstream header(pgm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    ASSERT_EQ(magic, "P5");
    EXPECT_NEAR(width, 3400, 1) << "30 mm and a margin of 2 mm each side";
    // At one byte a pixel, the raster is the last width times height bytes; counting from the end
    // avoids finding where the header stops.
    const std::size_t start = pgm.size() - static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Each column's ink as a share of a pixel: the edges to a tenth of one.
    std::vector<double> column(static_cast<std::size_t>(width), 0.0);
    // Keeps the darkest pixel of each column, 0 for white and 1 for black. The unsigned cast
    // matters because a signed char would turn light greys negative.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            column[static_cast<std::size_t>(x)] = std::max(
                column[static_cast<std::size_t>(x)],
                (255 - static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y) * width + x])) / 255.0);
    int first = 0, last = width - 1;
    while (first < width && column[static_cast<std::size_t>(first)] == 0.0)
        ++first;
    while (last > 0 && column[static_cast<std::size_t>(last)] == 0.0)
        --last;
    // On a blank page first reaches width and last falls to 0; stopping here keeps column[first]
    // from being read past the end.
    ASSERT_LT(first, last);
    // A partly inked edge column counts by its share: with first 195 and ink 0.25, the outline
    // starts at 195.75.
    const double left = first + 1 - column[static_cast<std::size_t>(first)];
    const double right = last + column[static_cast<std::size_t>(last)];
    // Ink from 195 to 3205 spans 3010 pixels, or 30.1 mm; less the hairline, half of which lies
    // outside each end, that is 30.0.
    EXPECT_NEAR((right - left) / 100.0 - 0.1, 30.0, 0.01);
}

TEST_F(WingCli, MissingArgumentsAndProfilesAreRefusedAndStopTheRun)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // the end of standard error
    };
    // Status 2 goes with a command line that is itself wrong, status 1 with a well-formed one that
    // fails while running. The appended points span 10 to 100 in x, giving an outline with a
    // chord, so those two cases fail on the named file alone.
    const std::vector<Case> cases{
        {{"--export-dxf", "a"}, 2, "--export-dxf needs --chord-mm N after it\n"},
        {{"--chord-mm", "10"}, 2, "--chord-mm must follow --export-dxf F or --export-svg F\n"},
        {{"--export-svg", "a", "--chord-mm", "0"}, 2, "malformed argument of --chord-mm: 0\n"},
        {{"--export-svg", "a", "--chord-mm", "-5"}, 2, "malformed argument of --chord-mm: -5\n"},
        {{"--blend", "root.dat,1.5"}, 2, "malformed argument of --blend: root.dat,1.5\n"},
        {{"--blend", "root.dat"}, 2, "malformed argument of --blend: root.dat\n"},
        {{"--append", "10,10", "--append", "100,0", "--append", "10,-10", "--match-stations", "none", "--export-dat", "x"},
         1, "torvelin-cli: none.DAT: cannot open\n"},
        {{"--append", "10,10", "--append", "100,0", "--append", "10,-10", "--match-stations", "flat", "--export-dat", "x"},
         1, "TorVelin: flat.DAT holds no profile (at least three points and a chord); the drawing stays as it was.\n"},
        {{"--match-stations", "root", "--export-dat", "x"}, 1,
         "TorVelin: No outline with a chord: trace or open a profile first; nothing has changed.\n"},
        {{"--export-dxf", "x", "--chord-mm", "100"}, 1,
         "TorVelin: No outline with a chord: trace or open a profile first; nothing has changed.\n"},
    };
    // Three points, but all at x = 1.0: enough of them, and no chord. The file none.DAT is
    // deliberately left unwritten.
    test::WriteFile(File("flat.DAT"), "1.0 0.0\r\n1.0 0.1\r\n1.0 -0.1\r\n");
    // A usable profile, so the case that matches against it is refused for its empty drawing and
    // not for the file.
    test::WriteFile(File("root.DAT"), "1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.1\r\n1.0 0.0\r\n");
    for (const Case& c : cases) {
        const CliResult r = Run(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, c.status) << r.err;
        // The text may stand anywhere in standard error; its closing newline still pins the end of
        // the message.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // The cases share one folder, so an x.DAT left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(File("x.DAT"))) << "the run stops before the export";
        EXPECT_FALSE(std::filesystem::exists(File("x.DXF")));
    }
}

} // namespace
} // namespace tv
