// Square corners in a traced outline: a rib template's spar notches, drawn
// and filled, clean and photographed, at the chords of small and large
// scans, kept square by the smoothing and held by the stations; a rounded
// nose and a photo's grain gain no corner.
#include "picture/PictureToBitmap.h"
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Placement;
using test::TrueCurve;
using test::Vec;

// A Clark Y rib with two spar notches in each surface, 4 % of the chord wide
// and 1.2 % + 2 px deep, and the notches' sixteen corners.
struct NotchedRib {
    std::vector<Vec> outline;
    std::vector<Vec> corners;
};

NotchedRib MakeNotchedRib(double chord, double left, double middle)
{
    Placement place;
    place.chord = chord;
    place.left = left;
    place.middle = middle;
    const TrueCurve truth(test::ReadProfileFile("clarky.dat"), place);
    NotchedRib rib;
    const auto inNotch = [&](const Vec& p) {
        for (const double at : {0.3, 0.65})
            if (p.x >= left + at * chord && p.x <= left + (at + 0.04) * chord)
                return true;
        return false;
    };
    const double depth = 0.012 * chord + 2;
    const std::vector<Vec>& curve = truth.Points();
    const std::size_t n = curve.size();
    const auto moved = [&](const Vec& p) {
        return inNotch(p) ? Vec{p.x, p.y + (p.y < middle ? 1 : -1) * depth} : p;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec a = moved(curve[i]);
        rib.outline.push_back(a);
        // A wall joins a point in a notch to one outside it: its two ends
        // are corners, and it is sampled as densely as the curve.
        if (inNotch(curve[i]) != inNotch(curve[(i + 1) % n])) {
            const Vec b = moved(curve[(i + 1) % n]);
            rib.corners.push_back(a);
            rib.corners.push_back(b);
            const int steps = static_cast<int>(std::ceil(4 * std::hypot(b.x - a.x, b.y - a.y)));
            for (int s = 1; s < steps; ++s)
                rib.outline.push_back({a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps});
        }
    }
    return rib;
}

double DistanceToPolyline(double x, double y, const std::vector<Vec>& line)
{
    double best = 1e300;
    for (std::size_t k = 0; k < line.size(); ++k)
        best = std::min(best, test::SegmentDistance(x, y, line[k], line[(k + 1) % line.size()]));
    return best;
}

enum class Drawing { Line3Clean, Line3Photo, FilledClean, FilledPhoto };

const char* DrawingName(Drawing d)
{
    switch (d) {
    case Drawing::Line3Clean: return "3 px line";
    case Drawing::Line3Photo: return "3 px line, photo";
    case Drawing::FilledClean: return "filled";
    case Drawing::FilledPhoto: return "filled, photo";
    }
    return "";
}

TracePicture Picture(const std::vector<Vec>& outline, int width, int height, Drawing d, double grain = 0)
{
    GreyImage ink = test::BlankPage(width, height, 255);
    const bool line = d == Drawing::Line3Clean || d == Drawing::Line3Photo;
    if (line)
        test::DrawThickLine(ink, outline, 3.0);
    else
        test::FillOutline(ink, outline, 0);
    TracePicture p;
    if (d == Drawing::Line3Photo || d == Drawing::FilledPhoto) {
        const PreparedPicture prepared = PreparePicture(test::PhotoOf(ink, line ? 0.8 : 1.0, 0.7, grain > 0 ? grain : line ? 5.0 : 4.0, 23));
        p.grey = prepared.evened;
        p.threshold = prepared.autoThreshold;
    } else {
        p.grey = std::move(ink);
        p.threshold = 127;
    }
    return p;
}

struct CornerCase {
    double chord;
    Drawing drawing;
    double bound; // px from the drawn outline near a corner
};

class NotchCorners : public testing::TestWithParam<CornerCase> {};

// The curve, densely stationed, follows the notches into their corners:
// within the bounds of a clean trace along the middle of the chord (the
// nose and the tail are other tests' matter), near the corners too; and
// the default stations hold every corner.
TEST_P(NotchCorners, StaySquare)
{
    const CornerCase c = GetParam();
    const double margin = 40;
    const NotchedRib rib = MakeNotchedRib(c.chord, margin, margin + 0.15 * c.chord);
    ASSERT_EQ(rib.corners.size(), 16u);

    const TracePicture picture = Picture(rib.outline, static_cast<int>(c.chord + 2 * margin),
                                         static_cast<int>(0.3 * c.chord + 2 * margin), c.drawing);
    const std::string what = std::string(DrawingName(c.drawing)) + ", chord " + std::to_string(static_cast<int>(c.chord));

    TraceRequest dense;
    dense.snapToPixelCentres = false;
    dense.pointCount = std::min(MaxTracePoints, static_cast<int>(0.6 * 2.2 * c.chord));
    const TracedOutline curve = TraceOutline(picture, dense);
    ASSERT_EQ(curve.status, TraceStatus::Ok) << what;
    double max = 0, nearCorners = 0, sum2 = 0;
    int middle = 0;
    for (const PicturePoint& p : curve.points) {
        if (p.x < margin + 0.1 * c.chord || p.x > margin + 0.9 * c.chord)
            continue;
        ++middle;
        const double d = DistanceToPolyline(p.x, p.y, rib.outline);
        max = std::max(max, d);
        sum2 += d * d;
        for (const Vec& k : rib.corners)
            if (std::hypot(p.x - k.x, p.y - k.y) < 6)
                nearCorners = std::max(nearCorners, d);
    }
    const double rms = std::sqrt(sum2 / middle);
    EXPECT_LE(nearCorners, c.bound) << what;
    EXPECT_LE(max, c.chord >= 3000 ? 1.0 : 1.5) << what;
    EXPECT_LE(rms, c.chord >= 3000 ? 0.3 : 0.5) << what;

    // The default 160 stations hold every corner: on the corner itself, or
    // snapped to the pixel centre it lies in.
    double held = 0, snapped = 0;
    for (const bool snap : {false, true}) {
        TraceRequest request;
        request.snapToPixelCentres = snap;
        const TracedOutline stations = TraceOutline(picture, request);
        ASSERT_EQ(stations.status, TraceStatus::Ok) << what;
        ASSERT_EQ(stations.points.size(), 160u) << what;
        for (const Vec& k : rib.corners) {
            double nearest = 1e300;
            for (const PicturePoint& p : stations.points)
                nearest = std::min(nearest, std::hypot(p.x - k.x, p.y - k.y));
            (snap ? snapped : held) = std::max(snap ? snapped : held, nearest);
        }
    }
    // Where the sides meet: a little farther from the drawn corner than the
    // sides are from the drawn sides.
    EXPECT_LE(held, c.bound + 0.35) << what;
    EXPECT_LE(snapped, held + 0.71) << what;
    std::printf("[ figures  ] %s: near the corners %.3f px, max %.3f, rms %.3f; a corner %.2f px from a station "
                "(%.2f snapped)\n",
                what.c_str(), nearCorners, max, rms, held, snapped);
}

std::vector<CornerCase> Cases()
{
    std::vector<CornerCase> cases;
    for (const double chord : {300.0, 1000.0, 3000.0})
        for (const Drawing d : {Drawing::Line3Clean, Drawing::Line3Photo, Drawing::FilledClean, Drawing::FilledPhoto}) {
            // A 3 px pen's pixels lie up to 0.4 px off the drawn centre, and
            // a photo's threshold thins a wall's line: 0.8 px at a chord of
            // 3000 where a fill keeps 0.5.
            const bool line = d == Drawing::Line3Clean || d == Drawing::Line3Photo;
            cases.push_back({chord, d, chord < 3000 ? 1.0 : line ? 0.9 : 0.6});
        }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<CornerCase>& info)
{
    std::string name = std::string(DrawingName(info.param.drawing)) + "_" + std::to_string(static_cast<int>(info.param.chord));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Ribs, NotchCorners, testing::ValuesIn(Cases()), CaseName);

// A profile without notches keeps no corner: neither a thin nose at a small
// chord, nor a sharp or cusped tail, nor a photo's heavy grain, nor a
// pencil's uneven line; the notched rib keeps its sixteen.
TEST(KeptCorners, OnlyWhereTheDrawingHasThem)
{
    struct Row {
        const char* profile;
        double chord;
        Drawing drawing;
        double grain; // a photo's grain, in levels
    };
    const Row rows[] = {
        {"naca64a010.dat", 300, Drawing::Line3Clean, 0},  {"naca64a010.dat", 300, Drawing::FilledClean, 0},
        {"rg15.dat", 1000, Drawing::Line3Clean, 0},       {"sd7062.dat", 1000, Drawing::FilledPhoto, 25},
        {"e387.dat", 3000, Drawing::Line3Photo, 25},      {"mh32.dat", 3000, Drawing::FilledPhoto, 25},
        {"naca2412.dat", 300, Drawing::FilledPhoto, 25},  {"clarky.dat", 1000, Drawing::Line3Clean, 0},
    };
    for (const Row& row : rows) {
        Placement place;
        place.chord = row.chord;
        place.left = 40;
        place.middle = 40 + 0.15 * row.chord;
        const TrueCurve truth(test::ReadProfileFile(row.profile), place);
        const int width = static_cast<int>(row.chord + 80), height = static_cast<int>(0.3 * row.chord + 80);
        TracePicture picture = Picture(truth.Points(), width, height, row.drawing, row.grain);
        const TracedCurve curve = FindOutlineCurve(picture, {});
        ASSERT_EQ(curve.status, TraceStatus::Ok) << row.profile << " " << row.chord;
        EXPECT_TRUE(CurveCorners(curve.points, curve.step).empty())
            << row.profile << " " << row.chord << " " << DrawingName(row.drawing);
    }
    // A pencil line 2 to 6 px wide, grey.
    {
        Placement place;
        place.chord = 2000;
        place.left = 60;
        place.middle = 330;
        const TrueCurve truth(test::ReadProfileFile("naca2412.dat"), place);
        TracePicture p{test::BlankPage(2120, 480, 255), 170};
        const std::vector<Vec>& all = truth.Points();
        for (std::size_t i = 0; i + 8 < all.size(); i += 8) {
            const double width = 4.0 + 2.0 * std::sin(static_cast<double>(i) / static_cast<double>(all.size()) * 37.0);
            test::DrawLine(p.grey, {{all[i].x, all[i].y}, {all[i + 8].x, all[i + 8].y}}, width, 90);
        }
        const TracedCurve curve = FindOutlineCurve(p, {});
        ASSERT_EQ(curve.status, TraceStatus::Ok);
        EXPECT_TRUE(CurveCorners(curve.points, curve.step).empty()) << "pencil";
    }
    const NotchedRib rib = MakeNotchedRib(1000, 40, 190);
    const TracedCurve notched = FindOutlineCurve(Picture(rib.outline, 1080, 380, Drawing::FilledPhoto), {});
    ASSERT_EQ(notched.status, TraceStatus::Ok);
    EXPECT_EQ(CurveCorners(notched.points, notched.step).size(), 16u);
}

} // namespace
} // namespace tv
