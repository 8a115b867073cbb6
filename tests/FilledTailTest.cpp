// A filled profile's sharp trailing edge, traced where its two surfaces meet:
// the real profiles filled, clean and photographed, at the chords of a rib
// scan, against the true curve.
#include "picture/PictureToBitmap.h"
#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Placement;
using test::TrueCurve;
using test::Vec;

enum class Look {
    Clean, // ink where a pixel's centre is inside (a one-bit fill)
    Photo, // that fill photographed
    Shot,  // the shape itself photographed: each pixel grey by the share of it inside
};

struct TailCase {
    const char* profile;
    double chord;
    Look look;
    double tailLimit; // px between the traced and the true trailing edge
};

// Each pixel darkened by the share of it the closed outline covers (even-odd
// rule), as a lens and a sensor see a printed shape.
void FillCovered(GreyImage& g, const std::vector<Vec>& outline)
{
    constexpr int Rows = 8; // sub-rows a pixel
    struct Edge {
        Vec a, b;
        double top, bottom;
    };
    std::vector<Edge> edges;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec a = outline[i], b = outline[(i + 1) % outline.size()];
        if (a.y != b.y)
            edges.push_back({a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
    if (edges.empty())
        return;
    std::vector<double> cover(static_cast<std::size_t>(g.width));
    std::vector<double> cuts;
    std::vector<const Edge*> active;
    std::size_t next = 0;
    for (int y = std::max(0, static_cast<int>(edges.front().top)); y < g.height; ++y) {
        std::fill(cover.begin(), cover.end(), 0.0);
        bool any = false;
        for (int r = 0; r < Rows; ++r) {
            const double cy = y + (r + 0.5) / Rows;
            while (next < edges.size() && edges[next].top <= cy)
                active.push_back(&edges[next++]);
            active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->bottom < cy; }),
                         active.end());
            cuts.clear();
            for (const Edge* e : active)
                if ((e->a.y <= cy) != (e->b.y <= cy))
                    cuts.push_back(e->a.x + (cy - e->a.y) / (e->b.y - e->a.y) * (e->b.x - e->a.x));
            std::sort(cuts.begin(), cuts.end());
            for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
                const double xa = std::max(0.0, cuts[k]), xb = std::min<double>(g.width, cuts[k + 1]);
                for (int x = static_cast<int>(xa); x < xb && x < g.width; ++x)
                    cover[static_cast<std::size_t>(x)] += (std::min(xb, x + 1.0) - std::max(xa, double(x))) / Rows;
                any = true;
            }
        }
        if (!any && next >= edges.size())
            break;
        for (int x = 0; x < g.width; ++x) {
            const double c = std::clamp(cover[static_cast<std::size_t>(x)], 0.0, 1.0);
            if (c > 0)
                g.pixels[static_cast<std::size_t>(y) * g.width + x] =
                    static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - c)));
        }
    }
}

struct TailFigures {
    double tail = 0; // px from the true trailing edge
    double past = 0; // px beyond it along the chord (negative: short of it)
    double rms = 0;
    double max = 0;
};

// Marks drawn on the ink picture before it is photographed.
using Marks = std::function<void(GreyImage&, const TrueCurve&)>;

// The case traced; a clean one as a one-bit bitmap's packed ink when packed.
TailFigures TraceFilled(const TailCase& c, const Marks& marks = {}, bool packed = false)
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
    if (c.look == Look::Shot)
        FillCovered(ink, truth.Points());
    else
        test::FillOutline(ink, truth.Points(), 0);
    if (marks)
        marks(ink, truth);

    TracePicture picture;
    if (c.look != Look::Clean) {
        // Blurred, unevenly lit, grainy, through the picture command's preparation.
        const PreparedPicture prepared = PreparePicture(test::PhotoOf(ink, 1.0, 0.7, 4.0, 29));
        picture.grey = prepared.evened;
        picture.threshold = prepared.autoThreshold;
    } else if (packed) {
        picture.bits = PackedPageOf(ink, 127);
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
    {"s1223.dat", 300, Look::Clean, 2.5}, {"s1223.dat", 300, Look::Photo, 10.0},
    {"s1223.dat", 1000, Look::Clean, 7.0}, {"s1223.dat", 1000, Look::Photo, 12.0},
    {"s1223.dat", 3000, Look::Clean, 6.5}, {"s1223.dat", 3000, Look::Photo, 5.5},
    {"naca64a010.dat", 300, Look::Clean, 5.0}, {"naca64a010.dat", 300, Look::Photo, 1.5},
    {"naca64a010.dat", 1000, Look::Clean, 5.0}, {"naca64a010.dat", 1000, Look::Photo, 1.5},
    {"naca64a010.dat", 3000, Look::Clean, 1.0}, {"naca64a010.dat", 3000, Look::Photo, 1.0},
    {"sd7062.dat", 300, Look::Clean, 4.5}, {"sd7062.dat", 300, Look::Photo, 6.5},
    {"sd7062.dat", 1000, Look::Clean, 7.0}, {"sd7062.dat", 1000, Look::Photo, 16.5},
    {"sd7062.dat", 3000, Look::Clean, 6.0}, {"sd7062.dat", 3000, Look::Photo, 12.0},
    {"e387.dat", 300, Look::Clean, 7.5}, {"e387.dat", 300, Look::Photo, 7.0},
    {"e387.dat", 1000, Look::Clean, 8.0}, {"e387.dat", 1000, Look::Photo, 15.0},
    {"e387.dat", 3000, Look::Clean, 8.0}, {"e387.dat", 3000, Look::Photo, 13.5},
    {"mh32.dat", 300, Look::Clean, 5.0}, {"mh32.dat", 300, Look::Photo, 4.0},
    {"mh32.dat", 1000, Look::Clean, 2.0}, {"mh32.dat", 1000, Look::Photo, 13.0},
    {"mh32.dat", 3000, Look::Clean, 4.0}, {"mh32.dat", 3000, Look::Photo, 1.0},
    {"rg15.dat", 300, Look::Clean, 4.5}, {"rg15.dat", 300, Look::Photo, 6.5},
    {"rg15.dat", 1000, Look::Clean, 3.0}, {"rg15.dat", 1000, Look::Photo, 14.0},
    {"rg15.dat", 3000, Look::Clean, 8.0}, {"rg15.dat", 3000, Look::Photo, 7.0},
    {"clarky.dat", 300, Look::Clean, 1.0}, {"clarky.dat", 300, Look::Photo, 3.0},
    {"clarky.dat", 1000, Look::Clean, 1.5}, {"clarky.dat", 1000, Look::Photo, 3.0},
    {"clarky.dat", 3000, Look::Clean, 1.0}, {"clarky.dat", 3000, Look::Photo, 1.0},
    {"naca64a010.dat", 6000, Look::Photo, 1.5}, {"sd7062.dat", 6000, Look::Photo, 12.5},
    // The shape itself photographed: the tail measured from the grey. S1223's
    // last 0.6 % of chord is under 0.3 px thick at chord 1000: no picture
    // holds it, and at chord 300 its end is left as traced. Clark Y's blunt
    // end at chord 1000 is left as traced.
    {"s1223.dat", 300, Look::Shot, 31.5}, {"s1223.dat", 1000, Look::Shot, 3.5}, {"s1223.dat", 3000, Look::Shot, 3.0},
    {"naca64a010.dat", 300, Look::Shot, 1.5}, {"naca64a010.dat", 1000, Look::Shot, 1.0},
    {"naca64a010.dat", 3000, Look::Shot, 1.5}, {"naca64a010.dat", 6000, Look::Shot, 1.0},
    {"sd7062.dat", 300, Look::Shot, 3.0}, {"sd7062.dat", 1000, Look::Shot, 2.5}, {"sd7062.dat", 3000, Look::Shot, 1.0},
    {"sd7062.dat", 6000, Look::Shot, 1.5},
    {"e387.dat", 300, Look::Shot, 1.5}, {"e387.dat", 1000, Look::Shot, 5.0}, {"e387.dat", 3000, Look::Shot, 1.5},
    {"e387.dat", 6000, Look::Shot, 3.5},
    {"mh32.dat", 300, Look::Shot, 2.5}, {"mh32.dat", 1000, Look::Shot, 1.5}, {"mh32.dat", 3000, Look::Shot, 1.5},
    {"rg15.dat", 300, Look::Shot, 2.5}, {"rg15.dat", 1000, Look::Shot, 3.0}, {"rg15.dat", 3000, Look::Shot, 1.5},
    {"clarky.dat", 300, Look::Shot, 1.5}, {"clarky.dat", 1000, Look::Shot, 2.5}, {"clarky.dat", 3000, Look::Shot, 1.0},
};

const char* LookName(Look look) { return look == Look::Clean ? "clean" : look == Look::Photo ? "photo" : "shot"; }

// The cases of chords from..to.
void CheckTails(double from, double to)
{
    for (const TailCase& c : Cases) {
        if (c.chord < from || c.chord > to)
            continue;
        const TailFigures f = TraceFilled(c);
        std::printf("[ figures  ] %-15s chord %4d %-5s: tail %.2f px (%+.2f along), rms %.3f px, max %.3f px\n",
                    c.profile, static_cast<int>(c.chord), LookName(c.look), f.tail, f.past, f.rms, f.max);
        const std::string name = std::string(c.profile) + " chord " + std::to_string(static_cast<int>(c.chord)) +
                                 " " + LookName(c.look);
        EXPECT_LE(f.tail, c.tailLimit) << name;
        // Never carried past the true tail.
        EXPECT_LE(f.past, 1.0) << name;
        EXPECT_LE(f.rms, c.chord < 1000 ? 0.4 : 0.35) << name;
        EXPECT_LE(f.max, c.chord < 1000 ? 2.5 : 1.5) << name;
    }
}

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeetAtSmallChords) { CheckTails(0, 1000); }

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeetAtChord3000) { CheckTails(3000, 3000); }

TEST(FilledTail, SharpTailsEndWhereTheSurfacesMeetAtChord6000) { CheckTails(6000, 6000); }

// A one-bit bitmap holds no grey to measure a tail by: it traces as the same
// ink given as hard-edged grey, whose thin tail is scattered pixels.
TEST(FilledTail, AOneBitPictureTracesAsItsHardEdgedGrey)
{
    for (const TailCase& c :
         {TailCase{"e387.dat", 1000, Look::Clean, 0}, TailCase{"naca64a010.dat", 3000, Look::Clean, 0}}) {
        const TailFigures grey = TraceFilled(c), bits = TraceFilled(c, {}, true);
        EXPECT_DOUBLE_EQ(bits.tail, grey.tail) << c.profile;
        EXPECT_DOUBLE_EQ(bits.rms, grey.rms) << c.profile;
        EXPECT_DOUBLE_EQ(bits.max, grey.max) << c.profile;
    }
}

// Ink running on past the tail (a line drawn out of it) is no taper ending:
// the tail is never carried out along it.
TEST(FilledTail, ALineRunningOnFromTheTailIsNotTakenForIt)
{
    for (const double width : {1.5, 3.0}) {
        const Marks line = [&](GreyImage& ink, const TrueCurve& truth) {
            const Vec tail = truth.TrailingEdge();
            test::DrawLine(ink, {tail, Vec{tail.x + 80, tail.y}}, width, 0);
        };
        const TailFigures f = TraceFilled({"e387.dat", 1000, Look::Shot, 0}, line);
        std::printf("[ figures  ] e387 chord 1000 shot, a %.1f px line on: tail %.2f px (%+.2f along), max %.3f px\n",
                    width, f.tail, f.past, f.max);
        EXPECT_LE(f.past, 1.0) << width;
        EXPECT_LE(f.max, 1.5) << width;
    }
}

} // namespace
} // namespace tv
