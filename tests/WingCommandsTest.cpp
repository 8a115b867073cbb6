// The ribs between two .DATs: each at the second's stations, a step of the same size from one to the next; a file
// that is missing or holds no profile stops it.
#include "DatChecks.h"
#include "TestSupport.h"

#include "session/ViewCommands.h"
#include "session/WingCommands.h"
#include "state/AppState.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace tv {
namespace {

using Pair = test::Vec;

std::vector<Pair> Pairs(const std::string& text) { return test::DatPoints(text); }

// After a match the outline is seen whole, even at a million units long;
// an outline the zoom commands hold keeps their zoom.
TEST(FitDrawingInView, AMatchedOutlineWholeInTheAreaBelowTheSmallestZoom)
{
    test::TempDir dir;
    test::UiFixture f;
    test::WriteFile(dir.File("naca2412.dat"), test::ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/naca2412.dat"));
    for (const bool matched : {true, false}) {
        SCOPED_TRACE(matched);
        AppState state;
        state.client = {900, 700};
        state.doc.drawing = test::MakeDrawing({{2400, 300}, {1200, 420}, {400, 330}, {1200, 230}});
        std::string name = dir.File("naca2412.dat");
        if (matched)
            ASSERT_TRUE(MatchStationsCommand(state, f.messenger, name));
        const ViewArea area{0, 40, 900, 460};
        FitDrawingInView(state, area, FitZoom::BelowSmallest);
        const DrawingBounds b = ScanBounds(state.doc.drawing);
        const WindowPoint low = DrawingToWindow(state.doc.view, b.minX, b.minY);
        const WindowPoint high = DrawingToWindow(state.doc.view, b.maxX, b.maxY);
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, 900);
        EXPECT_GE(high.y, 40);
        EXPECT_LE(low.y, 500);
        EXPECT_NEAR((low.x + high.x) / 2.0, 450, 2);
        EXPECT_EQ(state.choices.zoomChoice, matched ? CmdZoomSixteenth : CmdZoomQuarter);
        if (matched)
            EXPECT_GT(high.x - low.x, 0.9 * 900) << "as large as the area holds";
        else
            EXPECT_EQ(state.doc.view.zoom, 0.25f);
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(RibsBetween, EachRibAtTheSecondsStationsEvenlyOnTheWay)
{
    test::TempDir dir;
    test::UiFixture f;
    const std::string root = test::ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/naca2412.dat");
    const std::string tip = test::ReadFile(std::string(TORVELIN_TEST_DATA) + "/airfoils/e387.dat");
    test::WriteFile(dir.File("root.dat"), root);
    test::WriteFile(dir.File("tip.dat"), tip);
    const std::vector<std::string> written = WriteRibsBetween(f.messenger, dir.File("root.dat"), dir.File("tip"), 3);
    ASSERT_EQ(written, (std::vector<std::string>{dir.File("root-rib1.DAT"), dir.File("root-rib2.DAT"), dir.File("root-rib3.DAT")}));
    EXPECT_TRUE(f.ui.messages.empty());
    // Its x from its smallest, in units of its extent: e387's leading edge
    // lies a little ahead of x = 0.
    std::vector<Pair> stations = Pairs(tip.substr(tip.find('\n') + 1));
    double lo = 1, hi = 0;
    for (const Pair& p : stations) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    for (Pair& p : stations)
        p.x = (p.x - lo) / (hi - lo);
    std::vector<std::vector<Pair>> ribs;
    for (const std::string& name : written)
        ribs.push_back(Pairs(test::ReadFile(name)));
    for (const std::vector<Pair>& rib : ribs) {
        // The tip's points, closed by a copy of the first as every .DAT is.
        ASSERT_EQ(rib.size(), stations.size() + 1);
        for (std::size_t j = 0; j < stations.size(); ++j)
            EXPECT_NEAR(rib[j].x, stations[j].x, 1e-5) << j;
    }
    for (std::size_t j = 0; j < stations.size(); ++j)
        EXPECT_NEAR(ribs[1][j].y, (ribs[0][j].y + ribs[2][j].y) / 2, 2e-5) << j;
    // A quarter of the way from the root: three quarters of it remain.
    EXPECT_GT(ribs[0][30].y, ribs[2][30].y) << "the root is the thicker";
}

TEST(RibsBetween, AMissingFileOrOneWithoutAProfileWritesNothing)
{
    test::TempDir dir;
    test::UiFixture f;
    test::WriteFile(dir.File("root.DAT"), "1.0 0.0\r\n0.5 0.1\r\n0.0 0.0\r\n0.5 -0.1\r\n1.0 0.0\r\n");
    test::WriteFile(dir.File("flat.DAT"), "0.5 0.0\r\n0.5 0.1\r\n");
    EXPECT_TRUE(WriteRibsBetween(f.messenger, dir.File("root"), dir.File("none"), 2).empty());
    ASSERT_EQ(f.ui.notFound.size(), 1u);
    EXPECT_EQ(f.ui.notFound[0].name, dir.File("none.DAT"));
    EXPECT_TRUE(WriteRibsBetween(f.messenger, dir.File("root"), dir.File("flat"), 2).empty());
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_NE(f.ui.messages[0].text.find("flat.DAT holds no profile"), std::string::npos) << f.ui.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(dir.File("root-rib1.DAT")));
}

} // namespace
} // namespace tv
