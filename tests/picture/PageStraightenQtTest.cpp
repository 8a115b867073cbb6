// Photos of a printed page taken at an angle (made here from the real profiles, saved as JPEG at quality 70): the
// page found, straightened, and the profile traced from it as from a square scan.
#include "ProfilePictures.h"

#include "core/Numeric.h"
#include "files/CoordinateFile.h"
#include "picture/PageStraighten.h"
#include "picture/trace/OutlineTracer.h"
#include "session/TraceCommands.h"
#include "tests/DatChecks.h"
#include "tests/PagePhoto.h"
#include "tests/ProfileCurve.h"
#include "tests/TestSupport.h"
#include "transform/Transformations.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace tv {
namespace {

using test::Camera;
using test::PageHeight;
using test::PageWidth;
using test::PhotoOfPage;
using test::PrintedPage;
using test::Projection;
using test::TrueCurve;
using test::Vec;

GreyImage ThroughJpeg(const GreyImage& g, const test::TempDir& dir)
{
    QImage image(g.pixels.data(), g.width, g.height, g.width, QImage::Format_Grayscale8);
    const std::string path = dir.File("photo.jpg");
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG", 70));
    DecodedPicture decoded = test::DecodeFile(path);
    EXPECT_EQ(decoded.status, PictureReadStatus::Ok);
    return std::move(decoded.grey);
}

using Fit = test::DatFit;

// The picture traced into 160 points, the chord put on the axis and the
// outline taken in chords as the .DAT holds it; each point put back on the
// true curve through its leading and trailing edges, in page pixels.
Fit TraceInChords(const GreyImage& grey, const TrueCurve& truth)
{
    const PreparedPicture prepared = PreparePicture(grey);
    const TracedOutline traced = TraceOutline(TracePicture{prepared.evened, prepared.autoThreshold}, TraceRequest{});
    EXPECT_EQ(traced.status, TraceStatus::Ok);
    Drawing drawing = DrawingOfTrace(traced, {});
    EXPECT_TRUE(PutChordOnAxis(drawing));
    const NormalisedProfile profile = NormaliseByChord(drawing);
    std::vector<Vec> chords;
    for (int i = 0; i < profile.count; ++i)
        chords.push_back({profile.pairs[static_cast<std::size_t>(i)].x, profile.pairs[static_cast<std::size_t>(i)].y});
    return test::FitInChords(chords, truth);
}

struct AngleCase {
    const char* profile;
    double keystone;
    double turnDegrees;
};

// About 4.5 s: three photos at a phone's scale, each made, saved as JPEG,
// decoded, straightened and traced three ways.
TEST(PageStraighten, APagePhotographedAtAnAngleTracesAsASquareScan)
{
    const AngleCase cases[] = {{"e387.dat", 0.05, 3.0}, {"sd7062.dat", 0.10, -3.0}, {"naca2412.dat", 0.10, 3.0}};
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " keystone " + std::to_string(c.keystone));
        test::Placement place;
        place.chord = 1100;
        place.left = 100;
        place.middle = 900;
        const TrueCurve truth(test::ReadProfileFile(c.profile), place);
        Camera cam;
        cam.keystone = c.keystone;
        cam.turnDegrees = c.turnDegrees;
        const Projection projection(cam);
        test::TempDir dir;
        const GreyImage photo = ThroughJpeg(PhotoOfPage(PrintedPage(truth), projection, 7), dir);

        const std::optional<PageQuad> quad = FindPage(photo);
        ASSERT_TRUE(quad);
        const Vec truthCorners[] = {projection.Forward({0, 0}), projection.Forward({PageWidth, 0}),
                                    projection.Forward({PageWidth, PageHeight}), projection.Forward({0, PageHeight})};
        double worstCorner = 0.0;
        for (std::size_t i = 0; i < 4; ++i)
            worstCorner = std::max(worstCorner, std::hypot(quad->corners[i].x - truthCorners[i].x,
                                                           quad->corners[i].y - truthCorners[i].y));
        EXPECT_LT(worstCorner, 1.0);
        const std::optional<StraightenedPage> page = StraightenPage(photo, *quad);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->paper, PaperShape::A4);

        const Fit straight = TraceInChords(page->grey, truth);
        EXPECT_LE(straight.rms, 0.5);
        EXPECT_LE(straight.worst, 2.0);
        // The same page scanned square at its own scale: the whole-pixel points of the
        // trace, rounded again by the chord's turn, are most of either figure
        // (some 0.4 px RMS); the straightening adds at most a tenth.
        const Fit square = TraceInChords(ThroughJpeg(test::PhotoOf(PrintedPage(truth), 1.0, 0.7, 4.0, 7), dir), truth);
        EXPECT_LE(straight.rms, square.rms + 0.1);
        // As the photo was: the perspective bends the shape.
        const Fit asTaken = TraceInChords(photo, truth);
        if (c.keystone >= 0.1) {
            EXPECT_GT(asTaken.rms, 2 * straight.rms);
        }
        std::printf("[ figures  ] %s keystone %.0f %%: corners within %.2f px; straightened max %.2f rms %.3f px, "
                    "square max %.2f rms %.3f px, as taken max %.2f rms %.2f px\n",
                    c.profile, 100 * c.keystone, worstCorner, straight.worst, straight.rms, square.worst, square.rms,
                    asTaken.worst, asTaken.rms);
    }
}

TEST(PageStraighten, NoPageIsFoundWhereNoPageEdgeIsInThePicture)
{
    test::Placement place;
    place.chord = 1100;
    place.left = 100;
    place.middle = 900;
    const TrueCurve truth(test::ReadProfileFile("clarky.dat"), place);
    const GreyImage page = PrintedPage(truth);
    // The page alone (a scan), the page photographed from so close that its
    // sides run out of the frame, and a photo of the table alone.
    Camera close;
    close.scale = 2.2;
    close.turnDegrees = 2.0;
    Camera table;
    table.scale = 0.05;
    const GreyImage pictures[] = {test::PhotoOf(page, 1.0, 0.7, 4.0, 3), PhotoOfPage(page, Projection(close), 5),
                                  PhotoOfPage(page, Projection(table), 9)};
    for (const GreyImage& g : pictures)
        EXPECT_FALSE(FindPage(g));
}

TEST(PageStraighten, ThePaperIsNamedByItsSidesProportion)
{
    struct Case {
        double width, height, keystone; // the top side shorter by the keystone
        PaperShape paper;
        double aspect;
    };
    const Case cases[] = {
        {1000, 1414, 0.0, PaperShape::A4, std::sqrt(2.0)},      {1414, 1000, 0.0, PaperShape::A4, std::sqrt(2.0)},
        {1000, 1414, 0.10, PaperShape::A4, std::sqrt(2.0)},     {850, 1100, 0.0, PaperShape::Letter, 11.0 / 8.5},
        {1100, 850, 0.05, PaperShape::Letter, 11.0 / 8.5},      {1000, 1000, 0.0, PaperShape::Own, 1.0},
        {1000, 1800, 0.0, PaperShape::Own, 1.8},
    };
    for (const Case& c : cases) {
        const double inset = c.width * c.keystone / 2;
        const std::optional<PageQuad> quad = OrderCorners(
            {PicturePoint{100 + inset, 100}, {100 + c.width - inset, 100}, {100 + c.width, 100 + c.height}, {100, 100 + c.height}});
        ASSERT_TRUE(quad);
        double aspect = 0.0;
        EXPECT_EQ(PaperOf(*quad, aspect), c.paper) << c.width << " x " << c.height;
        EXPECT_NEAR(aspect, c.aspect, 0.03) << c.width << " x " << c.height;
    }
}

TEST(PageStraighten, CornersAreOrderedAsSeenAndAFlatQuadrilateralIsRefused)
{
    const std::optional<PageQuad> q = OrderCorners({PicturePoint{900, 1200}, {100, 80}, {120, 1150}, {880, 100}});
    ASSERT_TRUE(q);
    EXPECT_EQ(q->corners[0].x, 100);
    EXPECT_EQ(q->corners[1].x, 880);
    EXPECT_EQ(q->corners[2].x, 900);
    EXPECT_EQ(q->corners[3].x, 120);
    EXPECT_FALSE(OrderCorners({PicturePoint{0, 0}, {100, 0}, {200, 0}, {300, 0}}));
    EXPECT_FALSE(OrderCorners({PicturePoint{0, 0}, {100, 0}, {100, 100}, {60, 40}})); // not convex
}

} // namespace
} // namespace tv
