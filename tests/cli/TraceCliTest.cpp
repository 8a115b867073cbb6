// Runs torvelin-cli --trace as a child on the pictures users have: a 300 dpi scan, a phone photo, a picture
// without a closed outline; each .DAT checked against the true profile.
#include "../BmpBuilder.h"
#include "../DatChecks.h"
#include "../PagePictures.h"
#include "../ProfileCurve.h"
#include "../TestSupport.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::CliResult;
using test::ReadFile;
using test::TrueCurve;
using test::Vec;
using test::WriteFile;

class TraceCli : public ::testing::Test {
protected:
    test::TempDir dir;

    CliResult Run(const std::vector<std::string>& args)
    {
        return test::RunCli(TORVELIN_CLI, dir.Path().string(), args);
    }
    std::string File(const std::string& name) const { return dir.File(name); }
};

// A grey picture as an 8-bit BMP (the picture open reads it like a photo),
// or as a one-bit one, black at or below 127.
std::string BmpOf(const GreyImage& g, bool oneBit)
{
    test::BmpLayout layout;
    layout.width = g.width;
    layout.height = g.height;
    layout.bitCount = oneBit ? 1 : 8;
    if (!oneBit) {
        layout.palette.clear();
        for (std::uint32_t v = 0; v < 256; ++v)
            layout.palette.push_back(v * 0x010101u);
    }
    layout.pixel = [&g, oneBit](int x, int y) {
        const int v = g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)];
        return oneBit ? (v <= 127 ? 0 : 1) : v;
    };
    return test::MakeBmp(layout);
}

using test::DatPoints;
using Fit = test::DatFit;

Fit FitOf(const std::vector<Vec>& dat, const TrueCurve& truth)
{
    return test::FitInChords(dat, truth);
}

void ExpectWholeProfile(const std::vector<Vec>& dat, const TrueCurve& truth, int points, double worst, double rms)
{
    // The points, then the first again to close the file.
    ASSERT_EQ(dat.size(), static_cast<std::size_t>(points + 1));
    EXPECT_EQ(dat.front().x, dat.back().x);
    EXPECT_EQ(dat.front().x, 1.0) << "the trailing edge first";
    double minX = 1.0;
    for (const Vec& p : dat)
        minX = std::min(minX, p.x);
    EXPECT_EQ(minX, 0.0);
    const Fit fit = FitOf(dat, truth);
    EXPECT_LE(fit.worst, worst);
    EXPECT_LE(fit.rms, rms);
}

TEST_F(TraceCli, AScanAtChord3000TurnedAndOffCentreGivesTheProfileInOneCommand)
{
    // 300 dpi, a 250 mm rib drawn with a one-pixel line, turned by 1.5
    // degrees and high on the page: nothing of it fits the default client.
    test::Placement place;
    place.chord = 3000;
    place.turnDegrees = 1.5;
    place.left = 120;
    place.middle = 260;
    const TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    GreyImage scan = test::BlankPage(3300, 1100, 255);
    test::DrawOnePixelLine(scan, truth.Points());
    WriteFile(File("rib.bmp"), BmpOf(scan, true));
    const CliResult r = Run({"--open-image", "rib.bmp", "--trace", "160", "--step", "chord-on-axis", "--export-dat", "rib"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The trace alone is within 0.52 px (0.22 RMS) of the curve; turning
    // whole-unit points and rounding them again adds about 0.29 px RMS
    // (measured 1.00 px, 0.39 RMS).
    ExpectWholeProfile(DatPoints(ReadFile(File("rib.DAT"))), truth, 160, 1.2, 0.45);
}

TEST_F(TraceCli, APhonePhotoWithTheRibOffCentreTracesWhole)
{
    // 3000 x 2000, the rib in the upper rows (about 250 to 600), a 3-pixel
    // pen, blurred, lit unevenly and grainy: the old recipe's worst case.
    test::Placement place;
    place.chord = 2400;
    place.turnDegrees = -1.5;
    place.left = 380;
    place.middle = 420;
    const TrueCurve truth(test::ReadProfileFile("sd7062.dat"), place);
    GreyImage ink = test::BlankPage(3000, 2000, 255);
    test::DrawThickLine(ink, truth.Points(), 3.0);
    WriteFile(File("rib-photo.bmp"), BmpOf(test::PhotoOf(ink, 1.2, 0.7, 5.0, 7), false));
    const CliResult r = Run({"--open-picture", "rib-photo.bmp", "--trace", "160", "--step", "chord-on-axis",
                             "--export-dat", "rib"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The trace alone: 0.48 px, 0.21 RMS; with the turn and the rounding,
    // measured 1.09 px, 0.38 RMS.
    ExpectWholeProfile(DatPoints(ReadFile(File("rib.DAT"))), truth, 160, 1.3, 0.45);

    // Even spacing gives other points of the same curve.
    const CliResult even = Run({"--open-picture", "rib-photo.bmp", "--trace", "120", "--spacing", "even", "--step",
                                "chord-on-axis", "--export-dat", "even"});
    ASSERT_EQ(even.status, 0) << even.err;
    // Some 40 px apart, too few points round the nose for a fit: its
    // farthest point is the leading edge (measured 1.29 px, 0.57 RMS).
    ExpectWholeProfile(DatPoints(ReadFile(File("even.DAT"))), truth, 120, 1.45, 0.62);
}

TEST_F(TraceCli, SeveralRibsOnAPageAreAQuestionThatPickAnswers)
{
    // Two ribs of a tapered wing drawn one above the other, 300 dpi.
    test::Placement root, tip;
    root.chord = 1200;
    root.left = 60;
    root.middle = 160;
    tip.chord = 900;
    tip.left = 60;
    tip.middle = 440;
    const TrueCurve rootCurve(test::ReadProfileFile("sd7062.dat"), root);
    const TrueCurve tipCurve(test::ReadProfileFile("sd7062.dat"), tip);
    GreyImage page = test::BlankPage(1320, 560, 255);
    test::DrawOnePixelLine(page, rootCurve.Points());
    test::DrawOnePixelLine(page, tipCurve.Points());
    WriteFile(File("plan.bmp"), BmpOf(page, true));
    const CliResult asked = Run({"--open-image", "plan.bmp", "--trace", "160", "--export-dat", "rib", "--print"});
    EXPECT_EQ(asked.status, 1);
    const std::string expected =
        "TorVelin: Several outlines (2): choose one (a click on the rib to trace, or --pick X,Y); the drawing stays as "
        "it was.\n";
    EXPECT_EQ(asked.err.substr(asked.err.size() - std::min(asked.err.size(), expected.size())), expected) << asked.err;
    EXPECT_FALSE(std::filesystem::exists(File("rib.DAT")));
    // A pixel inside the tip rib, a third of the way along it.
    const CliResult picked = Run({"--open-image", "plan.bmp", "--trace", "160", "--pick", "360,440", "--step",
                                  "chord-on-axis", "--export-dat", "rib"});
    ASSERT_EQ(picked.status, 0) << picked.err;
    // The other rib lies 280 px away; the Drawing's whole units at a chord
    // of 900 make the rest (measured 1.2 px, 0.68 RMS).
    ExpectWholeProfile(DatPoints(ReadFile(File("rib.DAT"))), tipCurve, 160, 1.5, 0.75);
}

// Letters touching a rib's line are cut off it; a leader lying along the
// line is refused with its own message, exit status 1, and no .DAT.
TEST_F(TraceCli, TextTouchingTheRibIsCutOffALineAlongItIsRefused)
{
    test::Placement place;
    place.chord = 2000;
    place.left = 100;
    place.middle = 200;
    const TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
    const auto below = [&](double x) {
        Vec best{x, -1e9};
        for (const Vec& p : truth.Points())
            if (std::abs(p.x - x) < 0.5 && p.y > best.y)
                best = p;
        return best;
    };
    GreyImage rib = test::BlankPage(2200, 420, 255);
    test::DrawThickLine(rib, truth.Points(), 3.0);
    GreyImage text = rib, leader = rib;
    const Vec at = below(1100);
    for (int k = 0; k < 4; ++k) {
        const double x = at.x + 30 * k, top = below(x).y + 1;
        test::DrawLine(text, {{x, top}, {x, top + 30}}, 4, 0);
        test::DrawLine(text, {{x, top}, {x + 18, top}}, 4, 0);
        test::DrawLine(text, {{x, top + 15}, {x + 14, top + 15}}, 4, 0);
    }
    const Vec from = below(900), to = below(1300);
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    const Vec o{at.x - dy / len * 2.0, at.y + dx / len * 2.0};
    test::DrawLine(leader, {{o.x - dx / len * 150, o.y - dy / len * 150}, {o.x + dx / len * 150, o.y + dy / len * 150}},
                   2, 0);
    WriteFile(File("text.bmp"), BmpOf(text, true));
    WriteFile(File("leader.bmp"), BmpOf(leader, true));

    const CliResult cut = Run({"--open-image", "text.bmp", "--trace", "160", "--step", "chord-on-axis", "--export-dat", "text"});
    ASSERT_EQ(cut.status, 0) << cut.err;
    ExpectWholeProfile(DatPoints(ReadFile(File("text.DAT"))), truth, 160, 1.5, 0.6);

    const CliResult refused = Run({"--open-image", "leader.bmp", "--trace", "160", "--export-dat", "leader"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("A line runs along the outline"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(File("leader.DAT")));
}

TEST_F(TraceCli, NoClosedOutlineSaysSoInOneLineAndWritesNothing)
{
    test::Placement place;
    place.chord = 1000;
    place.middle = 200;
    const TrueCurve truth(test::ReadProfileFile("clarky.dat"), place);
    const std::vector<Vec>& all = truth.Points();
    // 90 % of the outline: the kind of fragment the old recipes wrote as a profile.
    const std::vector<Vec> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() * 9 / 10));
    GreyImage scan = test::BlankPage(1100, 400, 255);
    test::DrawOnePixelLine(scan, part, false);
    WriteFile(File("part.bmp"), BmpOf(scan, true));
    for (const std::vector<std::string>& open : {std::vector<std::string>{"--open-image", "part.bmp"},
                                                 std::vector<std::string>{"--open-picture", "part.bmp"}}) {
        std::vector<std::string> args = open;
        args.insert(args.end(), {"--trace", "160", "--export-dat", "part", "--print"});
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 1);
        const std::string expected = "TorVelin: The outline does not close: a gap in its line is too wide. Close it on "
                                     "the picture, try another threshold or put the points in by hand; the drawing "
                                     "stays as it was.\n";
        EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), expected.size())), expected) << r.err;
        EXPECT_EQ(r.out, "") << "the run stops at the failed trace";
        EXPECT_FALSE(std::filesystem::exists(File("part.DAT")));
    }
}

} // namespace
} // namespace tv
