// Tests of the outline tracer on pictures of the real profiles drawn as users
// have them, at chords from 300 to 6000 px, against the true curve.
#include "picture/OutlineTracer.h"
#include "picture/PictureToBitmap.h"
#include "tests/ProfileCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Placement;
using test::TrueCurve;
using test::Vec;

enum class Kind {
    OnePixel,   // a one-bit bitmap's one-pixel line
    ThreePixel, // a 3 px round-pen line
    GreyPhoto,  // a 2.5 px grey line, blurred, unevenly lit, with grain, cut by the picture command's threshold
    Filled,     // a photo of a cut rib: the inside filled
    Plot,       // an antialiased 1.5 px line in a plot with a frame, axes with ticks and a title
    Turned,     // the one-pixel line turned by 1.5 degrees
};

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::OnePixel: return "OnePixel";
    case Kind::ThreePixel: return "ThreePixel";
    case Kind::GreyPhoto: return "GreyPhoto";
    case Kind::Filled: return "Filled";
    case Kind::Plot: return "Plot";
    case Kind::Turned: return "Turned";
    }
    return "";
}

struct TraceCase {
    std::string profile;
    Kind kind;
    double chord;
    int points;
};

std::string CaseName(const testing::TestParamInfo<TraceCase>& info)
{
    std::string name = std::string(KindName(info.param.kind)) + "_" + std::to_string(static_cast<int>(info.param.chord)) +
                       "_" + info.param.profile.substr(0, info.param.profile.find('.')) + "_" +
                       std::to_string(info.param.points);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// A picture of the case and the true curve it was drawn from.
struct CasePicture {
    TracePicture picture;
    TrueCurve truth;
};

CasePicture MakeCase(const TraceCase& c)
{
    const std::vector<Vec> chords = test::ReadProfileFile(c.profile);
    double top = 0, bottom = 0;
    for (const Vec& p : chords) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    const double margin = 30 + 0.03 * c.chord;
    const bool plot = c.kind == Kind::Plot;
    const double band = plot ? 60 + 0.05 * c.chord : 0; // room for the title and the axes
    Placement place;
    place.chord = c.chord;
    place.turnDegrees = c.kind == Kind::Turned ? 1.5 : 0.0;
    place.left = margin + band;
    place.middle = margin + band + top * c.chord;
    const int width = static_cast<int>(c.chord + 2 * margin + 2 * band);
    const int height = static_cast<int>((top - bottom) * c.chord + 2 * margin + 2 * band);
    TrueCurve truth(chords, place);

    GreyImage ink = test::WhitePicture(width, height);
    switch (c.kind) {
    case Kind::OnePixel:
    case Kind::Turned:
        test::DrawOnePixelLine(ink, truth.Points());
        break;
    case Kind::ThreePixel:
        test::DrawThickLine(ink, truth.Points(), 3.0);
        break;
    case Kind::GreyPhoto: {
        // Antialiased: the share of each pixel the 2.5 px stroke covers.
        const std::vector<float> d = test::DistanceField(width, height, truth.Points(), 3.0);
        for (std::size_t i = 0; i < d.size(); ++i)
            ink.pixels[i] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(d[i] - 0.75, 0.0, 1.0)));
        break;
    }
    case Kind::Filled:
        test::FillInside(ink, truth.Points());
        break;
    case Kind::Plot: {
        // A plotting program's antialiased 1.5 px line.
        const std::vector<float> d = test::DistanceField(width, height, truth.Points(), 3.0);
        for (std::size_t i = 0; i < d.size(); ++i)
            ink.pixels[i] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(d[i] - 0.25, 0.0, 1.0)));
        const long x0 = static_cast<long>(margin), y0 = static_cast<long>(margin / 2);
        const long x1 = width - x0, y1 = height - y0;
        for (long x = x0; x <= x1; ++x) // the frame round the plot
            for (long t = 0; t < 2; ++t) {
                test::SetInk(ink, x, y0 + t);
                test::SetInk(ink, x, y1 - t);
            }
        for (long y = y0; y <= y1; ++y)
            for (long t = 0; t < 2; ++t) {
                test::SetInk(ink, x0 + t, y);
                test::SetInk(ink, x1 - t, y);
            }
        // Axes inside the frame, clear of the profile, with ticks.
        const long ax = static_cast<long>(place.left - band / 2), ay = static_cast<long>(truth.MaxY() + band / 2);
        for (long x = ax; x < x1 - 20; ++x)
            test::SetInk(ink, x, ay);
        for (long y = y0 + 20; y <= ay; ++y)
            test::SetInk(ink, ax, y);
        for (long x = ax; x < x1 - 20; x += static_cast<long>(c.chord / 10))
            for (long t = 0; t < 8; ++t)
                test::SetInk(ink, x, ay + t);
        // A title of ring and bar "letters" above the profile.
        const long ty = static_cast<long>(y0 + band / 2);
        for (int letter = 0; letter < 12; ++letter) {
            const double cx = place.left + 40 + letter * 30, rx = 11, ry = 15;
            for (long y = ty - 20; y <= ty + 20; ++y)
                for (long x = static_cast<long>(cx - 14); x <= static_cast<long>(cx + 14); ++x) {
                    const double e = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - ty) / ry);
                    if (letter % 3 == 2 ? std::abs(x + 0.5 - cx) < 2 && std::abs(y + 0.5 - ty) < ry
                                        : std::abs(e - 1) < 0.2)
                        test::SetInk(ink, x, y);
                }
        }
        // Specks.
        for (long k = 0; k < 200; ++k)
            test::SetInk(ink, (k * 7919) % width, (k * 104729) % height);
        break;
    }
    }

    CasePicture out{{}, truth};
    if (c.kind == Kind::GreyPhoto || c.kind == Kind::Plot) {
        const PreparedPicture prepared =
            PreparePicture(c.kind == Kind::Plot ? ink : test::PhotoOf(ink, 0.8, 0.7, 5.0, 17));
        out.picture.grey = prepared.evened;
        out.picture.threshold = prepared.autoThreshold;
    } else if (c.kind == Kind::Filled) {
        // An evened-out photo: blurred edge and grain on even light.
        out.picture.grey = test::PhotoOf(ink, 1.0, 1.0, 4.0, 29);
        out.picture.threshold = OtsuThreshold(HistogramOf(out.picture.grey));
    } else {
        out.picture.grey = std::move(ink);
        out.picture.threshold = 127;
    }
    return out;
}

struct Figures {
    double max = 0;
    double rms = 0;
};

// Whole, closed, in order from the trailing edge over the upper surface and
// back along the lower one, no hop between the surfaces, at distinct pixel
// centres, cosine-spaced; returns the distances to the true curve.
Figures ExpectWholeOutline(const TracedOutline& r, const TrueCurve& truth, int count, double chord, double limit)
{
    Figures f;
    EXPECT_EQ(r.status, TraceStatus::Ok);
    EXPECT_EQ(static_cast<int>(r.points.size()), count);
    if (r.status != TraceStatus::Ok || r.points.size() != static_cast<std::size_t>(count))
        return f;
    const std::size_t n = r.points.size();
    const std::size_t le = static_cast<std::size_t>(r.leadingEdgeIndex);
    EXPECT_EQ(le, n / 2);

    double sum2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = truth.Distance(r.points[i].x, r.points[i].y);
        f.max = std::max(f.max, d);
        sum2 += d * d;
        EXPECT_DOUBLE_EQ(r.points[i].x - 0.5, std::floor(r.points[i].x)) << i;
        EXPECT_DOUBLE_EQ(r.points[i].y - 0.5, std::floor(r.points[i].y)) << i;
        const PicturePoint& next = r.points[(i + 1) % n];
        EXPECT_FALSE(r.points[i].x == next.x && r.points[i].y == next.y) << "points " << i << " and next equal";
    }
    f.rms = std::sqrt(sum2 / static_cast<double>(n));

    // Each point on its own surface (a hop between the surfaces near the
    // tail would put an upper point on the lower surface), each a step on
    // from the one before, the surfaces covered end to end.
    const auto near = [](PicturePoint p, Vec q) { return std::hypot(p.x - q.x, p.y - q.y); };
    double previous = 0, worstBack = 0, widest = 0;
    for (std::size_t i = 1; i < n; ++i) {
        // Round the nose, which side the farthest point from the tail
        // falls on is a matter of a pixel's noise.
        const bool nose = near(r.points[i], truth.LeadingEdge()) < 0.02 * chord;
        double arc = truth.LeadingArc();
        const double d = nose     ? truth.Distance(r.points[i].x, r.points[i].y, &arc)
                         : i < le ? truth.UpperDistance(r.points[i].x, r.points[i].y, &arc)
                                  : truth.LowerDistance(r.points[i].x, r.points[i].y, &arc);
        EXPECT_LE(d, limit) << "point " << i << (i < le ? " off the upper surface" : " off the lower surface");
        worstBack = std::min(worstBack, arc - previous);
        widest = std::max(widest, arc - previous);
        previous = arc;
    }
    widest = std::max(widest, truth.Perimeter() - previous);
    EXPECT_GT(worstBack, -1.0);
    EXPECT_LT(widest, truth.Perimeter() / 6);
    // A photo's blur wipes out the last pixels of a sharp filled tail.
    EXPECT_LT(near(r.points[0], truth.TrailingEdge()), 3 + 0.015 * chord);
    EXPECT_LT(near(r.points[le], truth.LeadingEdge()), 3 + 0.01 * chord);

    // Closer at both edges of each surface than in its middle.
    const auto step = [&](std::size_t i) { return near(r.points[i], {r.points[(i + 1) % n].x, r.points[(i + 1) % n].y}); };
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, le}, std::pair<std::size_t, std::size_t>{le, n}}) {
        const std::size_t m = to - from;
        const double edges = (step(from) + step(from + 1) + step(from + 2) + step(to - 3) + step(to - 2) + step(to - 1)) / 6;
        double middle = 0;
        for (std::size_t i = from + m / 3; i < from + 2 * m / 3; ++i)
            middle += step(i);
        middle /= static_cast<double>(from + 2 * m / 3 - (from + m / 3));
        EXPECT_LT(edges, 0.6 * middle) << "surface from point " << from;
    }
    return f;
}

class TraceCases : public testing::TestWithParam<TraceCase> {};

TEST_P(TraceCases, WholeOutlineWithinTheBounds)
{
    const TraceCase& c = GetParam();
    const CasePicture pic = MakeCase(c);
    TraceRequest request;
    request.pointCount = c.points;
    const TracedOutline r = TraceOutline(pic.picture, request);
    const bool small = c.chord < 1000;
    const Figures f = ExpectWholeOutline(r, pic.truth, c.points, c.chord, small ? 2.5 : 1.5);
    EXPECT_LE(f.max, small ? 2.5 : 1.5);
    EXPECT_LE(f.rms, small ? 0.65 : 0.35);
    // The curve itself, before the snapping to pixel centres.
    request.snapToPixelCentres = false;
    const TracedOutline curve = TraceOutline(pic.picture, request);
    ASSERT_EQ(curve.status, TraceStatus::Ok);
    double worst = 0, sum2 = 0;
    for (const PicturePoint& p : curve.points) {
        const double d = pic.truth.Distance(p.x, p.y);
        worst = std::max(worst, d);
        sum2 += d * d;
    }
    const double rms = std::sqrt(sum2 / static_cast<double>(curve.points.size()));
    EXPECT_LE(worst, small ? 2.5 : 1.5);
    EXPECT_LE(rms, small ? 0.65 : 0.35);
    std::printf("[ figures  ] %s chord %d: max %.3f px, rms %.3f px (curve: max %.3f, rms %.3f)\n", KindName(c.kind),
                static_cast<int>(c.chord), f.max, f.rms, worst, rms);
}

std::vector<TraceCase> AllCases()
{
    const char* profiles[] = {"naca2412.dat", "clarky.dat", "e387.dat",      "s1223.dat", "mh32.dat",   "a18.dat",
                              "rg15.dat",     "ag35.dat",   "naca64a010.dat", "sd7062.dat", "goe398.dat", "n0012.dat",
                              "cap21c.dat",   "lrn1007.dat", "mi-strut1.dat", "n0011sc.dat"};
    std::vector<TraceCase> cases;
    int k = 0;
    for (const Kind kind : {Kind::OnePixel, Kind::ThreePixel, Kind::GreyPhoto, Kind::Filled, Kind::Plot, Kind::Turned})
        for (const double chord : {300.0, 1000.0, 3000.0, 6000.0}) {
            const int points = chord == 300.0 ? (k % 2 ? 20 : 160) : chord >= 3000.0 && k % 3 == 0 ? 3000 : 160;
            cases.push_back({profiles[k % 16], kind, chord, points});
            ++k;
        }
    // Every real profile as a one-bit line at the chord of a rib scan.
    for (const char* p : profiles)
        cases.push_back({p, Kind::OnePixel, 1000.0, 100});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, TraceCases, testing::ValuesIn(AllCases()), CaseName);

// ---- The same tracer on the cases that must not give an outline, and on its choices.

// The one-pixel line of a profile at chord 1000, or of the part of its curve
// between two shares of its samples (an open line when not the whole).
TracePicture OnePixelPicture(const TrueCurve& truth, double from = 0.0, double to = 1.0)
{
    TracePicture p;
    p.grey = test::WhitePicture(static_cast<int>(truth.MaxX() + 60), static_cast<int>(truth.MaxY() + 60));
    const std::vector<Vec>& all = truth.Points();
    const std::vector<Vec> part(all.begin() + static_cast<std::ptrdiff_t>(from * static_cast<double>(all.size())),
                                all.begin() + static_cast<std::ptrdiff_t>(to * static_cast<double>(all.size())));
    test::DrawOnePixelLine(p.grey, part, from == 0.0 && to == 1.0);
    return p;
}

TrueCurve Clarky1000()
{
    Placement place;
    place.chord = 1000;
    place.left = 40;
    place.middle = 150;
    return TrueCurve(test::ReadProfileFile("clarky.dat"), place);
}

TEST(OutlineTracer, NothingToTraceOrNoClosedOutlineIsNeverOk)
{
    const TrueCurve truth = Clarky1000();
    struct Row {
        const char* what;
        TracePicture picture;
        TraceStatus expected;
    };
    std::vector<Row> rows;
    rows.push_back({"white page", {test::WhitePicture(800, 400), 127}, TraceStatus::NoInk});
    rows.push_back({"no pixels", {GreyImage{}, 127}, TraceStatus::NoInk});
    TracePicture specks{test::WhitePicture(800, 400), 127};
    for (int k = 0; k < 40; ++k)
        test::SetInk(specks.grey, (k * 37) % 800, (k * 53) % 400);
    rows.push_back({"specks only", specks, TraceStatus::NoInk});
    rows.push_back({"the upper surface alone", OnePixelPicture(truth, 0.0, 0.5), TraceStatus::NotClosed});
    rows.push_back({"a fragment of 80 %", OnePixelPicture(truth, 0.1, 0.9), TraceStatus::NotClosed});
    TracePicture frame{test::WhitePicture(800, 400), 127};
    for (int x = 20; x < 780; ++x)
        for (int y : {20, 21, 379, 380})
            test::SetInk(frame.grey, x, y);
    for (int y = 20; y <= 380; ++y)
        for (int x : {20, 21, 778, 779})
            test::SetInk(frame.grey, x, y);
    rows.push_back({"a frame", frame, TraceStatus::NotClosed});
    TracePicture disc{test::WhitePicture(400, 400), 127};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (std::hypot(x - 200, y - 200) < 150)
                test::SetInk(disc.grey, x, y);
    rows.push_back({"a filled disc", disc, TraceStatus::NotClosed});
    for (const Row& row : rows) {
        const TracedOutline r = TraceOutline(row.picture, TraceRequest{});
        EXPECT_EQ(r.status, row.expected) << row.what;
        EXPECT_TRUE(r.points.empty()) << row.what;
    }
}

TEST(OutlineTracer, ProgressRunsUpToTheEndAndCancelStopsAnywhere)
{
    const TracePicture picture = OnePixelPicture(Clarky1000());
    std::vector<double> seen;
    const TracedOutline whole = TraceOutline(picture, TraceRequest{}, [&](double done) {
        seen.push_back(done);
        return true;
    });
    ASSERT_EQ(whole.status, TraceStatus::Ok);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
    for (std::size_t stopAt = 0; stopAt < seen.size(); ++stopAt) {
        std::size_t calls = 0;
        const TracedOutline r = TraceOutline(picture, TraceRequest{}, [&](double) { return calls++ < stopAt; });
        EXPECT_EQ(r.status, TraceStatus::Cancelled) << "stopped at call " << stopAt;
        EXPECT_TRUE(r.points.empty());
    }
}

TEST(OutlineTracer, EvenSpacingAndPointsOffThePixelCentres)
{
    const TrueCurve truth = Clarky1000();
    const TracePicture picture = OnePixelPicture(truth);
    for (const bool snap : {true, false}) {
        TraceRequest request;
        request.spacing = PointSpacing::Even;
        request.snapToPixelCentres = snap;
        const TracedOutline r = TraceOutline(picture, request);
        ASSERT_EQ(r.status, TraceStatus::Ok);
        ASSERT_EQ(r.points.size(), 160u);
        const std::size_t le = static_cast<std::size_t>(r.leadingEdgeIndex);
        for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, le}, std::pair<std::size_t, std::size_t>{le, 160}}) {
            std::vector<double> steps;
            for (std::size_t i = from; i < to; ++i) {
                const PicturePoint a = r.points[i], b = r.points[(i + 1) % 160];
                steps.push_back(std::hypot(a.x - b.x, a.y - b.y));
            }
            const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
            // Steps of about 13 px along the curve: their chords differ by
            // under a pixel round the nose, and a snapped point may move
            // 1.5 px along the curve and 1 px across.
            EXPECT_LT(*hi - *lo, snap ? 6.0 : 1.0) << "snapped " << snap;
        }
        double worst = 0, sum2 = 0;
        int offCentre = 0;
        for (const PicturePoint& p : r.points) {
            const double d = truth.Distance(p.x, p.y);
            worst = std::max(worst, d);
            sum2 += d * d;
            offCentre += p.x - 0.5 != std::floor(p.x) || p.y - 0.5 != std::floor(p.y);
        }
        EXPECT_LE(worst, snap ? 1.5 : 1.0);
        EXPECT_LE(std::sqrt(sum2 / 160), snap ? 0.35 : 0.25);
        if (snap)
            EXPECT_EQ(offCentre, 0);
        else
            EXPECT_GT(offCentre, 150);
    }
}

} // namespace
} // namespace tv
