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
    bool photo;       // else the clean one-bit fill
    double tailLimit; // px between the traced and the true trailing edge
};

struct TailFigures {
    double tail = 0; // px from the true trailing edge
    double past = 0; // px beyond it along the chord (negative: short of it)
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
    {
        f.tail = std::hypot(curve.points[0].x - truth.TrailingEdge().x, curve.points[0].y - truth.TrailingEdge().y);
        f.past = curve.points[0].x - truth.TrailingEdge().x;
    }
    return f;
}

// The tail's bound is what each case reaches now with half a pixel to
// spare; where the wedge's end is still lost (a cusp, a needle thinner than
// the blur), it is today's shortfall, which must not grow.
const TailCase Cases[] = {
    {"s1223.dat", 300, false, 2.5}, {"s1223.dat", 300, true, 10.0},
    {"s1223.dat", 1000, false, 7.0}, {"s1223.dat", 1000, true, 12.0},
    {"s1223.dat", 3000, false, 6.5}, {"s1223.dat", 3000, true, 14.0},
    {"naca64a010.dat", 300, false, 5.0}, {"naca64a010.dat", 300, true, 1.5},
    {"naca64a010.dat", 1000, false, 5.0}, {"naca64a010.dat", 1000, true, 1.5},
    {"naca64a010.dat", 3000, false, 1.0}, {"naca64a010.dat", 3000, true, 1.0},
    {"sd7062.dat", 300, false, 4.5}, {"sd7062.dat", 300, true, 11.5},
    {"sd7062.dat", 1000, false, 7.0}, {"sd7062.dat", 1000, true, 16.5},
    {"sd7062.dat", 3000, false, 6.0}, {"sd7062.dat", 3000, true, 12.0},
    {"e387.dat", 300, false, 7.5}, {"e387.dat", 300, true, 7.0},
    {"e387.dat", 1000, false, 8.0}, {"e387.dat", 1000, true, 15.0},
    {"e387.dat", 3000, false, 8.0}, {"e387.dat", 3000, true, 13.5},
    {"mh32.dat", 300, false, 5.0}, {"mh32.dat", 300, true, 4.0},
    {"mh32.dat", 1000, false, 2.0}, {"mh32.dat", 1000, true, 13.0},
    {"mh32.dat", 3000, false, 4.0}, {"mh32.dat", 3000, true, 12.5},
    {"rg15.dat", 300, false, 4.5}, {"rg15.dat", 300, true, 12.0},
    {"rg15.dat", 1000, false, 3.0}, {"rg15.dat", 1000, true, 14.0},
    {"rg15.dat", 3000, false, 8.0}, {"rg15.dat", 3000, true, 8.0},
    {"clarky.dat", 300, false, 1.0}, {"clarky.dat", 300, true, 3.0},
    {"clarky.dat", 1000, false, 1.5}, {"clarky.dat", 1000, true, 3.0},
    {"clarky.dat", 3000, false, 1.0}, {"clarky.dat", 3000, true, 1.0},
    {"naca64a010.dat", 6000, true, 1.0}, {"sd7062.dat", 6000, true, 12.5}
};

// The cases of chords from..to.
void CheckTails(double from, double to)
{
    for (const TailCase& c : Cases) {
        if (c.chord < from || c.chord > to)
            continue;
        const TailFigures f = TraceFilled(c);
        std::printf("[ figures  ] %-15s chord %4d %-5s: tail %.2f px (%+.2f along), rms %.3f px, max %.3f px\n",
                    c.profile, static_cast<int>(c.chord), c.photo ? "photo" : "clean", f.tail, f.past, f.rms, f.max);
        const std::string name = std::string(c.profile) + " chord " + std::to_string(static_cast<int>(c.chord)) +
                                 (c.photo ? " photo" : " clean");
        EXPECT_LE(f.tail, c.tailLimit) << name;
        // Never carried past the true tail.
        EXPECT_LE(f.past, 1.0) << name;
        EXPECT_LE(f.rms, c.chord < 1000 ? 0.4 : 0.35) << name;
        EXPECT_LE(f.max, c.chord < 1000 ? 2.5 : 1.5) << name;
    }
}

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeetAtSmallChords) { CheckTails(0, 1000); }

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeetAtLargeChords) { CheckTails(3000, 6000); }

} // namespace
} // namespace tv
