// torvelin-cli --open-picture on a photo of a printed page taken at an angle: the page found and straightened before
// the trace, or left as it is (--straighten off), or straightened at the corners given.
#include "../BmpBuilder.h"
#include "../DatChecks.h"
#include "../PagePhoto.h"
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
using test::TrueCurve;
using test::Vec;

std::string GreyBmp(const GreyImage& g)
{
    test::BmpLayout layout;
    layout.width = g.width;
    layout.height = g.height;
    layout.bitCount = 8;
    layout.palette.clear();
    for (std::uint32_t v = 0; v < 256; ++v)
        layout.palette.push_back(v * 0x010101u);
    layout.pixel = [&g](int x, int y) {
        return g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)];
    };
    return test::MakeBmp(layout);
}

double RmsOf(const std::string& dat, const TrueCurve& truth)
{
    return test::FitInChords(test::DatPoints(dat), truth).rms;
}

TEST(PageCli, APhotoOfAPageAtAnAngleIsStraightenedBeforeTheTrace)
{
    test::TempDir dir;
    const auto run = [&](const std::vector<std::string>& args) { return test::RunCli(TORVELIN_CLI, dir.Path().string(), args); };
    test::Placement place;
    place.chord = 1100;
    place.left = 100;
    place.middle = 900;
    const TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    test::Camera cam;
    cam.keystone = 0.1;
    cam.turnDegrees = 3.0;
    const test::Projection projection(cam);
    test::WriteFile(dir.File("page.bmp"), GreyBmp(test::PhotoOfPage(test::PrintedPage(truth), projection, 11)));

    const std::vector<std::string> trace{"--trace", "160", "--step", "chord-on-axis", "--export-dat"};
    std::vector<std::string> args{"--open-picture", "page.bmp"};
    args.insert(args.end(), trace.begin(), trace.end());
    args.push_back("auto");
    const CliResult found = run(args);
    ASSERT_EQ(found.status, 0) << found.err;
    EXPECT_NE(found.err.find("torvelin-cli: page.bmp: page found (A4), straightened: corners "), std::string::npos)
        << found.err;
    const double straightened = RmsOf(test::ReadFile(dir.File("auto.DAT")), truth);
    EXPECT_LE(straightened, 0.5);

    // The corners given (those of the page, a little off) do the same.
    std::string corners;
    for (const Vec& c : {projection.Forward({0, 0}), projection.Forward({test::PageWidth, 0}),
                         projection.Forward({test::PageWidth, test::PageHeight}), projection.Forward({0, test::PageHeight})})
        corners += (corners.empty() ? "" : ",") + std::to_string(std::lround(c.x)) + "," + std::to_string(std::lround(c.y));
    args = {"--open-picture", "page.bmp", "--straighten", corners};
    args.insert(args.end(), trace.begin(), trace.end());
    args.push_back("given");
    const CliResult given = run(args);
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_LE(RmsOf(test::ReadFile(dir.File("given.DAT")), truth), 0.6);

    // Off: the photo as taken, the shape bent by the perspective.
    args = {"--open-picture", "page.bmp", "--straighten", "off"};
    args.insert(args.end(), trace.begin(), trace.end());
    args.push_back("off");
    const CliResult off = run(args);
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(off.err.find("page found"), std::string::npos) << off.err;
    EXPECT_GT(RmsOf(test::ReadFile(dir.File("off.DAT")), truth), 3 * straightened);

    // Corners that make no page: nothing is traced.
    const CliResult bad = run({"--open-picture", "page.bmp", "--straighten", "0,0,100,0,200,0,300,0", "--trace", "160",
                               "--export-dat", "bad"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("the corners given make no page"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.DAT")));
    // And corners that are not eight numbers are a usage error before anything runs.
    EXPECT_EQ(run({"--open-picture", "page.bmp", "--straighten", "1,2,3"}).status, 2);
    EXPECT_EQ(run({"--straighten", "auto"}).status, 2);
}

} // namespace
} // namespace tv
