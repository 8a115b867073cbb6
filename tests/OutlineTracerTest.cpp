// Tests of the outline tracer on pictures of the real profiles drawn as users
// have them, at chords from 300 to 6000 px, against the true curve.
#include "picture/trace/OutlineTracer.h"
#include "picture/PictureToBitmap.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ExpectWholeOutline;
using test::Figures;
using test::Placement;
using test::TrueCurve;
using test::Vec;

enum class Kind {
    OnePixel,   // a one-bit bitmap's one-pixel line
    ThreePixel, // a 3 px round-pen line
    GreyPhoto,  // a 2.5 px grey line, blurred, unevenly lit, with grain, cut by the picture command's threshold
    Filled,     // a photo of a cut rib: the inside filled, blurred, unevenly lit, with grain
    Plot,       // an antialiased 1.5 px line in a plot with a frame, axes with ticks and a title
    Turned,     // the one-pixel line turned by 1.5 degrees
    Broken,     // the one-pixel line with gaps of 4 and 8 px (a pen lift, a scanner's drop-out)
    Thick,      // a 9 px round-pen line
    Mirrored,   // the one-pixel line with the leading edge on the right
    Rib,        // a filled rib with two lightening holes, photographed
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
    case Kind::Broken: return "Broken";
    case Kind::Thick: return "Thick";
    case Kind::Mirrored: return "Mirrored";
    case Kind::Rib: return "Rib";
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
    place.mirrored = c.kind == Kind::Mirrored;
    place.turnDegrees = c.kind == Kind::Turned ? 1.5 : 0.0;
    place.left = margin + band;
    place.middle = margin + band + top * c.chord;
    const int width = static_cast<int>(c.chord + 2 * margin + 2 * band);
    const int height = static_cast<int>((top - bottom) * c.chord + 2 * margin + 2 * band);
    TrueCurve truth(chords, place);

    GreyImage ink = test::BlankPage(width, height, 255);
    switch (c.kind) {
    case Kind::OnePixel:
    case Kind::Turned:
    case Kind::Mirrored:
        test::DrawOnePixelLine(ink, truth.Points());
        break;
    case Kind::Broken: {
        test::DrawOnePixelLine(ink, truth.Points());
        const std::vector<Vec>& all = truth.Points();
        for (const auto& [share, gap] : {std::pair{0.3, 4.0}, std::pair{0.75, 8.0}}) {
            const Vec at = all[static_cast<std::size_t>(share * static_cast<double>(all.size()))];
            for (long y = static_cast<long>(at.y) - 8; y <= static_cast<long>(at.y) + 8; ++y)
                for (long x = static_cast<long>(at.x) - 8; x <= static_cast<long>(at.x) + 8; ++x)
                    if (std::hypot(x + 0.5 - at.x, y + 0.5 - at.y) < gap / 2)
                        test::SetInk(ink, x, y, 255);
        }
        break;
    }
    case Kind::Thick:
        test::DrawThickLine(ink, truth.Points(), 9.0);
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
        test::FillOutline(ink, truth.Points(), 0);
        break;
    case Kind::Rib: {
        test::FillOutline(ink, truth.Points(), 0);
        // Lightening holes on the mean line, a third of the rib's depth there.
        for (const double at : {0.3, 0.55}) {
            const long column = static_cast<long>(place.left + at * c.chord);
            long first = height, last = 0;
            for (long y = 0; y < height; ++y)
                if (ink.pixels[static_cast<std::size_t>(y * width + column)] == 0) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
            const double cy = (first + last + 1) / 2.0, radius = (last - first) / 6.0;
            for (long y = first; y <= last; ++y)
                for (long x = column - static_cast<long>(radius) - 1; x <= column + static_cast<long>(radius) + 1; ++x)
                    if (std::hypot(x - column, y + 0.5 - cy) < radius)
                        test::SetInk(ink, x, y, 255);
        }
        break;
    }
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
    const bool line = c.kind == Kind::GreyPhoto || c.kind == Kind::Plot;
    if (line || c.kind == Kind::Filled || c.kind == Kind::Rib) {
        // Through the picture command's own preparation: the paper evened out, the automatic threshold.
        const PreparedPicture prepared = PreparePicture(
            c.kind == Kind::Plot ? ink : test::PhotoOf(ink, line ? 0.8 : 1.0, 0.7, line ? 5.0 : 4.0, line ? 17 : 29));
        out.picture.grey = prepared.evened;
        out.picture.threshold = prepared.autoThreshold;
    } else {
        out.picture.grey = std::move(ink);
        out.picture.threshold = 127;
    }
    return out;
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
    const Figures g = test::DistancesTo(curve.points, pic.truth);
    EXPECT_LE(g.max, small ? 2.5 : 1.5);
    EXPECT_LE(g.rms, small ? 0.65 : 0.35);
    std::printf("[ figures  ] %s chord %d: max %.3f px, rms %.3f px (curve: max %.3f, rms %.3f)\n", KindName(c.kind),
                static_cast<int>(c.chord), f.max, f.rms, g.max, g.rms);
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
    for (const Kind kind : {Kind::Broken, Kind::Thick, Kind::Mirrored, Kind::Rib})
        for (const double chord : {300.0, 1000.0, 3000.0}) {
            cases.push_back({profiles[k % 16], kind, chord, 160});
            ++k;
        }
    // Every real profile as a one-bit line at the chord of a rib scan.
    for (const char* p : profiles)
        cases.push_back({p, Kind::OnePixel, 1000.0, 100});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, TraceCases, testing::ValuesIn(AllCases()), CaseName);

// ---- The picture cut's own pages (an A4 scan, the noisy vignetted A4 photo,
// a phone photo of a filled rib, a solid print), prepared as the picture
// command does and traced with its automatic threshold.

struct PageCase {
    const char* name;
    test::Page (*make)(const std::vector<test::PagePoint>&);
    double chord, left, middle; // where the page draws the profile
};

class CutPages : public testing::TestWithParam<PageCase> {};

TEST_P(CutPages, TraceWhole)
{
    const PageCase& c = GetParam();
    const char* profile = "naca2412.dat";
    const test::Page page = c.make(test::AirfoilInChords(profile));
    Placement place;
    place.chord = c.chord;
    place.left = c.left;
    place.middle = c.middle;
    place.spline = false; // the pages draw the polyline through the file's points
    const TrueCurve truth(test::ReadProfileFile(profile), place);
    const PreparedPicture prepared = PreparePicture(page.grey);
    const TracedOutline r = TraceOutline({prepared.evened, prepared.autoThreshold}, TraceRequest{});
    // These pages draw straight segments between the file's points, corners
    // a smooth tracer rounds (about 30 px apart round the nose at chord
    // 3500), and leave a blunt tail open, a gap to bridge: bounds looser
    // than the smooth profiles' above.
    const Figures f = ExpectWholeOutline(r, truth, DefaultTracePoints, c.chord, 2.5);
    EXPECT_LE(f.max, 2.5);
    EXPECT_LE(f.rms, 0.5);
    std::printf("[ figures  ] %s: max %.3f px, rms %.3f px\n", page.what, f.max, f.rms);
}

INSTANTIATE_TEST_SUITE_P(Pages, CutPages,
                         testing::Values(PageCase{"CleanA4Scan", test::CleanA4Scan, 3500, 730, 3508},
                                         PageCase{"NoisyA4Photo", test::NoisyA4Photo, 3500, 730, 3508},
                                         PageCase{"GreyA4Scan", test::GreyA4Scan, 3500, 730, 3508},
                                         PageCase{"GreyA4ScanWithBorder", test::GreyA4ScanWithBorder, 3500, 730, 3508},
                                         PageCase{"FilledRibPhoto", test::FilledRibPhoto, 3200, 400, 1500},
                                         PageCase{"SolidPrint", test::SolidPrint, 3000, 500, 1500}),
                         [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// ---- The same tracer on the cases that must not give an outline, and on its choices.

// The one-pixel line of a profile at chord 1000, or of the part of its curve
// between two shares of its samples (an open line when not the whole).
TracePicture OnePixelPicture(const TrueCurve& truth, double from = 0.0, double to = 1.0)
{
    TracePicture p;
    p.grey = test::BlankPage(static_cast<int>(truth.MaxX() + 60), static_cast<int>(truth.MaxY() + 60), 255);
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

TEST(OutlineTracer, NoClosedOutlineIsNeverOkAndOtherInkIsNeverTraced)
{
    const TrueCurve truth = Clarky1000();
    struct Row {
        const char* what;
        TracePicture picture;
        TraceStatus expected;
    };
    std::vector<Row> rows;
    rows.push_back({"white page", {test::BlankPage(800, 400, 255), 127}, TraceStatus::NoInk});
    rows.push_back({"no pixels", {GreyImage{}, 127}, TraceStatus::NoInk});
    TracePicture specks{test::BlankPage(800, 400, 255), 127};
    for (int k = 0; k < 40; ++k)
        test::SetInk(specks.grey, (k * 37) % 800, (k * 53) % 400);
    rows.push_back({"specks only", specks, TraceStatus::NoInk});
    TracePicture allInk = OnePixelPicture(truth);
    allInk.threshold = 255;
    rows.push_back({"every pixel ink (threshold 255)", allInk, TraceStatus::NotClosed});
    rows.push_back({"the upper surface alone", OnePixelPicture(truth, 0.0, 0.5), TraceStatus::NotClosed});
    rows.push_back({"a fragment of 80 %", OnePixelPicture(truth, 0.1, 0.9), TraceStatus::NotClosed});
    TracePicture gap = OnePixelPicture(truth);
    for (int y = 0; y < gap.grey.height; ++y)
        for (int x = 500; x < 540; ++x)
            test::SetInk(gap.grey, x, y, 255);
    rows.push_back({"broken by gaps of 40 px", gap, TraceStatus::NotClosed});
    // Other lines joined to the outline: never traced as part of it.
    TracePicture datum = OnePixelPicture(truth);
    for (int x = 0; x < 1120; ++x)
        test::SetInk(datum.grey, x, 150); // the chord line drawn out past both edges
    rows.push_back({"a datum line through the profile", datum, TraceStatus::LineAlongOutline});
    TracePicture axes = OnePixelPicture(truth);
    const long axisX = static_cast<long>(std::floor(truth.MinX()));
    for (int y = 10; y < axes.grey.height; ++y)
        test::SetInk(axes.grey, axisX, y); // the nose on the y axis
    for (int x = static_cast<int>(axisX); x < 1100; ++x)
        test::SetInk(axes.grey, x, axes.grey.height - 10);
    rows.push_back({"axes touching the nose", axes, TraceStatus::LineAlongOutline});
    // A ruler laid beside a filled rib, turned: the rib is traced, not the ruler.
    TracePicture ruler{test::BlankPage(1400, 700, 255), 127};
    test::FillOutline(ruler.grey, truth.Points(), 0);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1400; ++x) {
            const double along = (x - 100) * std::cos(0.1) + (y - 400) * std::sin(0.1);
            const double across = -(x - 100) * std::sin(0.1) + (y - 400) * std::cos(0.1);
            if (along > 0 && along < 1250 && across > 0 && across < 120)
                test::SetInk(ruler.grey, x, y);
        }
    const TracedOutline rib = TraceOutline(ruler, TraceRequest{});
    ASSERT_EQ(rib.status, TraceStatus::Ok);
    EXPECT_LE(test::DistancesTo(rib.points, truth).max, 1.5);
    // A line broken by a 6 px gap beside a plot's axes, longer than it: the
    // gap is bridged, the axes left out.
    TracePicture plot{test::BlankPage(1200, 700, 255), 127};
    test::DrawOnePixelLine(plot.grey, truth.Points());
    for (int y = 0; y < 120; ++y)
        for (int x = 600; x < 606; ++x)
            test::SetInk(plot.grey, x, y, 255);
    for (int y = 20; y < 650; ++y)
        test::SetInk(plot.grey, 15, y);
    for (int x = 15; x < 1180; ++x)
        test::SetInk(plot.grey, x, 650);
    const TracedOutline bridged = TraceOutline(plot, TraceRequest{});
    ASSERT_EQ(bridged.status, TraceStatus::Ok);
    EXPECT_LE(test::DistancesTo(bridged.points, truth).max, 1.5);
    TracePicture frame{test::BlankPage(800, 400, 255), 127};
    for (int x = 20; x < 780; ++x)
        for (int y : {20, 21, 379, 380})
            test::SetInk(frame.grey, x, y);
    for (int y = 20; y <= 380; ++y)
        for (int x : {20, 21, 778, 779})
            test::SetInk(frame.grey, x, y);
    rows.push_back({"a frame", frame, TraceStatus::NotProfileShaped});
    TracePicture disc{test::BlankPage(400, 400, 255), 127};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (std::hypot(x - 200, y - 200) < 150)
                test::SetInk(disc.grey, x, y);
    rows.push_back({"a filled disc", disc, TraceStatus::NotProfileShaped});
    for (const Row& row : rows) {
        const TracedOutline r = TraceOutline(row.picture, TraceRequest{});
        EXPECT_EQ(r.status, row.expected) << row.what;
        EXPECT_TRUE(r.points.empty()) << row.what;
    }
}

TEST(OutlineTracer, ProgressRunsUpToTheEndAndCancelStopsAnywhere)
{
    // A clean line, and one with a gap bridged after the first look.
    TracePicture broken = OnePixelPicture(Clarky1000());
    for (int y = 0; y < broken.grey.height; ++y)
        for (int x = 500; x < 506; ++x)
            test::SetInk(broken.grey, x, y, 255);
    for (const TracePicture& picture : {OnePixelPicture(Clarky1000()), broken}) {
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
        int offCentre = 0;
        for (const PicturePoint& p : r.points)
            offCentre += p.x - 0.5 != std::floor(p.x) || p.y - 0.5 != std::floor(p.y);
        const Figures f = test::DistancesTo(r.points, truth);
        EXPECT_LE(f.max, snap ? 1.5 : 1.0);
        EXPECT_LE(f.rms, snap ? 0.35 : 0.25);
        if (snap)
            EXPECT_EQ(offCentre, 0);
        else
            EXPECT_GT(offCentre, 150);
    }
}

// More points than the outline has pixels (3000 on a chord of 300 px): a
// refusal naming the most it holds; that many are each at a pixel centre
// near the curve, none equal to the one before, none stepping back along it.
TEST(OutlineTracer, MorePointsThanTheOutlineHoldsAreRefusedWithTheMostThatFit)
{
    Placement place;
    place.chord = 300;
    place.left = 30;
    place.middle = 60;
    const TrueCurve truth(test::ReadProfileFile("e387.dat"), place);
    TracePicture picture{test::BlankPage(380, 120, 255), 127};
    test::DrawOnePixelLine(picture.grey, truth.Points());
    TraceRequest request;
    request.pointCount = MaxTracePoints;
    const TracedOutline refused = TraceOutline(picture, request);
    ASSERT_EQ(refused.status, TraceStatus::TooManyPoints);
    EXPECT_TRUE(refused.points.empty());
    // About one point per pixel of an outline of some 610 px.
    EXPECT_GT(refused.maxPointCount, 300);
    EXPECT_LT(refused.maxPointCount, 620);
    request.pointCount = refused.maxPointCount;
    const TracedOutline r = TraceOutline(picture, request);
    ASSERT_EQ(r.status, TraceStatus::Ok);
    ASSERT_EQ(r.points.size(), static_cast<std::size_t>(refused.maxPointCount));
    double lastArc = -1.0;
    int backwards = 0;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const PicturePoint a = r.points[i], b = r.points[(i + 1) % r.points.size()];
        EXPECT_FALSE(a.x == b.x && a.y == b.y) << i;
        double arc = 0.0;
        truth.Distance(a.x, a.y, &arc);
        if (i > 0 && arc < lastArc - 0.25 && arc > 0.05 * truth.Perimeter())
            ++backwards;
        lastArc = arc;
    }
    EXPECT_EQ(backwards, 0);
    EXPECT_LE(test::DistancesTo(r.points, truth).max, 2.5);
    request.pointCount = refused.maxPointCount + 1;
    EXPECT_EQ(TraceOutline(picture, request).status, TraceStatus::TooManyPoints);
}

// A 4000 x 3000 picture of nested one-pixel frames two pixels apart: twenty
// million pixels of boundary, more than any profile picture holds.
TEST(OutlineTracer, AHostilePictureEndsInTooMuchWork)
{
    TracePicture maze{test::BlankPage(4000, 3000, 255), 127};
    for (int k = 0; 2 * k < 1500; ++k) {
        const int x0 = 2 * k, y0 = 2 * k, x1 = 3999 - 2 * k, y1 = 2999 - 2 * k;
        for (int x = x0; x <= x1; ++x) {
            test::SetInk(maze.grey, x, y0);
            test::SetInk(maze.grey, x, y1);
        }
        for (int y = y0; y <= y1; ++y) {
            test::SetInk(maze.grey, x0, y);
            test::SetInk(maze.grey, x1, y);
        }
    }
    const TracedOutline r = TraceOutline(maze, TraceRequest{});
    EXPECT_EQ(r.status, TraceStatus::TooMuchWork);
    EXPECT_TRUE(r.points.empty());
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define TORVELIN_MEMORY_LIMIT_TEST 1
#elif defined(__linux__) && defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define TORVELIN_MEMORY_LIMIT_TEST 1
#endif
#endif

#if defined(TORVELIN_MEMORY_LIMIT_TEST)
// With the address space capped at what the A4 page already takes, the
// trace's own allocations fail: a status, not an abort.
[[noreturn]] void TraceUnderAMemoryCap(const TracePicture& page)
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    rlimit cap;
    cap.rlim_cur = cap.rlim_max = pages * 4096ul;
    setrlimit(RLIMIT_AS, &cap);
    const TracedOutline r = TraceOutline(page, TraceRequest{});
    std::_Exit(r.status == TraceStatus::TooMuchWork && r.points.empty() ? 0 : 1);
}

TEST(OutlineTracerDeathTest, AnAllocationFailureIsTooMuchWork)
{
    TracePicture page{test::BlankPage(4960, 7016, 255), 127};
    test::DrawOnePixelLine(page.grey, Clarky1000().Points());
    EXPECT_EXIT(TraceUnderAMemoryCap(page), testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace tv
