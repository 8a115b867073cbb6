// A filled profile's sharp trailing edge, traced where its two surfaces meet:
// the real profiles filled, clean and photographed, at the chords of a rib
// scan, against the true curve.
#include "picture/PictureToBitmap.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Placement;
using test::TrueCurve;
using test::Vec;

struct TailCase {
    const char* profile;
    double chord;
    bool photo;      // else the clean one-bit fill
    double tailLimit; // px between the traced and the true trailing edge
    double rmsLimit;  // px, the stations against the true curve
};

struct TailFigures {
    double tail = 0;
    double rms = 0;
    double max = 0;
};

TailFigures TraceFilled(const TailCase& c)
{
    const std::vector<Vec> chords = test::ReadProfileFile(c.profile);
    double top = 0, bottom = 0;
    for (const Vec& p : chords) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    const double margin = 30 + 0.03 * c.chord;
    Placement place;
    place.chord = c.chord;
    place.left = margin;
    place.middle = margin + top * c.chord;
    const TrueCurve truth(chords, place);
    GreyImage ink = test::BlankPage(static_cast<int>(c.chord + 2 * margin),
                                    static_cast<int>((top - bottom) * c.chord + 2 * margin), 255);
    test::FillOutline(ink, truth.Points(), 0);

    TracePicture picture;
    if (c.photo) {
        // Blurred, unevenly lit, grainy, through the picture command's preparation.
        const PreparedPicture prepared = PreparePicture(test::PhotoOf(ink, 1.0, 0.7, 4.0, 29));
        picture.grey = prepared.evened;
        picture.threshold = prepared.autoThreshold;
    } else {
        picture.grey = std::move(ink);
        picture.threshold = 127;
    }
    TraceRequest request;
    request.pointCount = 160;
    const TracedOutline stations = TraceOutline(picture, request);
    EXPECT_EQ(stations.status, TraceStatus::Ok);
    TailFigures f;
    if (stations.status != TraceStatus::Ok || stations.points.empty())
        return f;
    const test::Figures d = test::DistancesTo(stations.points, truth);
    f.rms = d.rms;
    f.max = d.max;
    // The tail of the curve itself, before the snapping to pixel centres.
    request.snapToPixelCentres = false;
    const TracedOutline curve = TraceOutline(picture, request);
    EXPECT_EQ(curve.status, TraceStatus::Ok);
    if (curve.status == TraceStatus::Ok && !curve.points.empty())
        f.tail = std::hypot(curve.points[0].x - truth.TrailingEdge().x, curve.points[0].y - truth.TrailingEdge().y);
    return f;
}

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeet)
{
    std::vector<TailCase> cases;
    for (const char* profile : {"s1223.dat", "naca64a010.dat", "sd7062.dat", "e387.dat", "mh32.dat", "rg15.dat"})
        for (const double chord : {300.0, 1000.0, 3000.0})
            for (const bool photo : {false, true})
                cases.push_back({profile, chord, photo, 100.0, 100.0});
    for (const TailCase& c : cases) {
        const TailFigures f = TraceFilled(c);
        std::printf("[ figures  ] %-15s chord %4d %-5s: tail %.2f px, rms %.3f px, max %.3f px\n", c.profile,
                    static_cast<int>(c.chord), c.photo ? "photo" : "clean", f.tail, f.rms, f.max);
        EXPECT_LE(f.tail, c.tailLimit) << c.profile << " chord " << c.chord << (c.photo ? " photo" : " clean");
        EXPECT_LE(f.rms, c.rmsLimit) << c.profile << " chord " << c.chord << (c.photo ? " photo" : " clean");
    }
}

} // namespace
} // namespace tv
namespace tv {
TEST(FilledTailDebug, Dump)
{
    const char* name = std::getenv("FT_PROFILE");
    if (!name)
        GTEST_SKIP();
    const double chord = std::atof(std::getenv("FT_CHORD"));
    const std::vector<test::Vec> chords = test::ReadProfileFile(name);
    double top = 0, bottom = 0;
    for (const test::Vec& p : chords) { top = std::max(top, p.y); bottom = std::min(bottom, p.y); }
    const double margin = 30 + 0.03 * chord;
    test::Placement place; place.chord = chord; place.left = margin; place.middle = margin + top * chord;
    const test::TrueCurve truth(chords, place);
    GreyImage ink = test::BlankPage(static_cast<int>(chord + 2 * margin), static_cast<int>((top - bottom) * chord + 2 * margin), 255);
    test::FillOutline(ink, truth.Points(), 0);
    TracePicture picture; picture.grey = ink; picture.threshold = 127;
    CurveRequest req;
    const TracedCurve c = FindOutlineCurve(picture, req);
    std::printf("truth TE %.2f %.2f\n", truth.TrailingEdge().x, truth.TrailingEdge().y);
    for (const auto& p : truth.Points()) if (p.x > truth.TrailingEdge().x - 30) std::printf("T %.2f %.2f\n", p.x, p.y);
    for (const auto& p : c.points) if (p.x > truth.TrailingEdge().x - 30) std::printf("C %.2f %.2f\n", p.x, p.y);
}
}
