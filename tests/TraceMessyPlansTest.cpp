// The tracer on the pictures users have besides clean drawings: labels,
// text, grain, several ribs, pencil, a border, more points than pixels. Each
// row is a picture made at its real size and the outcome it must give: the
// profile within the bounds, or the named refusal — never an Ok outline far
// from the true curve.
#include "picture/trace/OutlineTracer.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"
#include "tests/TraceChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Placement;
using test::TrueCurve;
using test::Vec;

TrueCurve Profile(const char* file, double chord, double left, double middle, bool mirrored = false)
{
    Placement place;
    place.chord = chord;
    place.left = left;
    place.middle = middle;
    place.mirrored = mirrored;
    return TrueCurve(test::ReadProfileFile(file), place);
}

// Strokes of a plain capital font in a unit box (y down), drawn as a pen
// of the given width: enough of "RIB 3" and of a page of text.
const std::vector<std::vector<Vec>>& Glyph(char c)
{
    static const std::vector<std::vector<Vec>> R{{{0, 1}, {0, 0}, {0.7, 0}, {0.9, 0.15}, {0.9, 0.35}, {0.7, 0.5}, {0, 0.5}},
                                                 {{0.4, 0.5}, {0.9, 1}}};
    static const std::vector<std::vector<Vec>> I{{{0.5, 0}, {0.5, 1}}};
    static const std::vector<std::vector<Vec>> B{
        {{0, 1}, {0, 0}, {0.7, 0}, {0.85, 0.12}, {0.85, 0.38}, {0.7, 0.5}, {0, 0.5}},
        {{0.7, 0.5}, {0.9, 0.62}, {0.9, 0.88}, {0.7, 1}, {0, 1}}};
    static const std::vector<std::vector<Vec>> Three{
        {{0.1, 0.1}, {0.3, 0}, {0.75, 0}, {0.9, 0.15}, {0.9, 0.35}, {0.7, 0.5}, {0.35, 0.5}},
        {{0.7, 0.5}, {0.9, 0.65}, {0.9, 0.85}, {0.75, 1}, {0.3, 1}, {0.1, 0.9}}};
    static const std::vector<std::vector<Vec>> W{{{0, 0}, {0.25, 1}, {0.5, 0.3}, {0.75, 1}, {1, 0}}};
    static const std::vector<std::vector<Vec>> A{{{0, 1}, {0.5, 0}, {1, 1}}, {{0.25, 0.55}, {0.75, 0.55}}};
    static const std::vector<std::vector<Vec>> O{{{0.5, 0}, {0.85, 0.15}, {1, 0.5}, {0.85, 0.85}, {0.5, 1}, {0.15, 0.85},
                                                  {0, 0.5}, {0.15, 0.15}, {0.5, 0}}};
    static const std::vector<std::vector<Vec>> E{{{0.9, 0}, {0, 0}, {0, 1}, {0.9, 1}}, {{0, 0.5}, {0.7, 0.5}}};
    static const std::vector<std::vector<Vec>> none;
    switch (c) {
    case 'R': return R;
    case 'I': return I;
    case 'B': return B;
    case '3': return Three;
    case 'W': return W;
    case 'A': return A;
    case 'O': return O;
    case 'E': return E;
    default: return none;
    }
}

// The text with its top-left corner at (x, y), letters height high.
void DrawText(GreyImage& g, const std::string& text, double x, double y, double height, double pen)
{
    const double width = 0.7 * height, advance = 0.95 * height;
    for (const char c : text) {
        for (const std::vector<Vec>& stroke : Glyph(c)) {
            std::vector<test::PagePoint> line;
            for (const Vec& p : stroke)
                line.push_back({x + p.x * width, y + p.y * height});
            test::DrawLine(g, line, pen, 0);
        }
        x += advance;
    }
}

// Paper cleared in a disc of the given diameter round the curve's sample
// at that share of it: a gap in the line.
void Gap(GreyImage& g, const TrueCurve& truth, double share, double gap)
{
    const Vec at = truth.Points()[static_cast<std::size_t>(share * static_cast<double>(truth.Points().size()))];
    const long r = static_cast<long>(gap);
    for (long y = static_cast<long>(at.y) - r; y <= static_cast<long>(at.y) + r; ++y)
        for (long x = static_cast<long>(at.x) - r; x <= static_cast<long>(at.x) + r; ++x)
            if (std::hypot(x + 0.5 - at.x, y + 0.5 - at.y) < gap / 2)
                test::SetInk(g, x, y, 255);
}

struct Row {
    std::string what;
    TracePicture picture;
    std::optional<TrueCurve> truth; // for Ok: the curve the outline must follow
    TraceRequest request;
    TraceStatus expected;
    int count = 0; // profilesFound or maxPointCount when the refusal names one
    std::vector<Vec> drawn; // for Ok without a truth: the closed polyline drawn
};

using RowMaker = std::function<Row()>;

// A one-bit page with the one-pixel outlines of the given profiles.
TracePicture LinePage(int width, int height, const std::vector<const TrueCurve*>& curves)
{
    TracePicture p{test::BlankPage(width, height, 255), 127};
    for (const TrueCurve* c : curves)
        test::DrawOnePixelLine(p.grey, c->Points());
    return p;
}

std::vector<RowMaker> Rows()
{
    std::vector<RowMaker> rows;
    // A broken line with a label under it: bridged when the gap is small,
    // refused when it is not, the letters never traced.
    for (const double gap : {8.0, 30.0})
        rows.push_back([gap] {
            TrueCurve truth = Profile("clarky.dat", 1000, 40, 150);
            TracePicture p = LinePage(1100, 400, {&truth});
            Gap(p.grey, truth, 0.3, gap);
            DrawText(p.grey, "RIB 3", 400, 260, 30, 3);
            const bool ok = gap < 16;
            return Row{"label beside a line broken by " + std::to_string(static_cast<int>(gap)) + " px", p,
                       ok ? std::optional<TrueCurve>(truth) : std::nullopt, {},
                       ok ? TraceStatus::Ok : TraceStatus::NotClosed};
        });
    rows.push_back([] {
        // An A4 page of text at 300 dpi: 10 pt capitals, 3000 letters.
        TracePicture p{test::BlankPage(2480, 3508, 255), 127};
        const std::string line = "WAR OBE IRA WOE BAR ORE WIRE BOA ";
        for (int row = 0; row < 80; ++row)
            for (int k = 0; k < 3; ++k)
                DrawText(p.grey, line, 150 + k * 700.0, 150 + row * 40.0, 28, 3);
        return Row{"an A4 page of text", p, std::nullopt, {}, TraceStatus::NotProfileShaped};
    });
    rows.push_back([] {
        // A small whole profile (a plan's detail, chord 200) beside a large
        // one broken by a gap: the broken line is bridged first.
        TrueCurve big = Profile("clarky.dat", 1000, 40, 150);
        const TrueCurve small = Profile("e387.dat", 200, 400, 330);
        TracePicture p = LinePage(1100, 400, {&big, &small});
        Gap(p.grey, big, 0.3, 8.0);
        return Row{"a small whole profile beside a broken large one", p, big, {}, TraceStatus::Ok};
    });
    rows.push_back([] {
        // A plan page: the same text above a rib of chord 1500.
        const TrueCurve truth = Profile("clarky.dat", 1500, 400, 2900);
        TracePicture p = LinePage(2480, 3508, {&truth});
        const std::string line = "WAR OBE IRA WOE BAR ORE WIRE BOA ";
        for (int row = 0; row < 60; ++row)
            for (int k = 0; k < 3; ++k)
                DrawText(p.grey, line, 150 + k * 700.0, 150 + row * 40.0, 28, 3);
        return Row{"a rib below an A4 page of text", p, truth, {}, TraceStatus::Ok};
    });
    rows.push_back([] {
        TracePicture p{test::BlankPage(2000, 2000, 255), 127};
        for (int y = 10; y + 10 < 2000; y += 14)
            for (int x = 10; x + 20 < 2000; x += 25)
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -8; dx <= 8; ++dx)
                        if (std::hypot(dx / 7.5, dy / 2.5) < 1)
                            test::SetInk(p.grey, x + dx + (y / 14) % 5, y + dy);
        return Row{"a page of 15 x 5 px blobs", p, std::nullopt, {}, TraceStatus::NotProfileShaped};
    });
    for (const std::pair<int, double> noise : {std::pair{2000, 0.30}, std::pair{3000, 0.42}})
        rows.push_back([side = noise.first, share = noise.second] {
            TracePicture p{test::BlankPage(side, side, 255), 127};
            std::uint32_t state = 12345;
            for (std::uint8_t& v : p.grey.pixels) {
                state = state * 1664525u + 1013904223u;
                v = static_cast<double>(state >> 8) / 16777216.0 < share ? 0 : 255;
            }
            return Row{"salt and pepper noise at " + std::to_string(static_cast<int>(share * 100)) + " %", p,
                       std::nullopt, {}, TraceStatus::NotProfileShaped};
        });
    rows.push_back([] {
        // A filled rib whose lower surface runs past the bottom of the photo.
        const TrueCurve truth = Profile("naca2412.dat", 1500, 60, 120);
        TracePicture p{test::BlankPage(1620, 150, 255), 127};
        test::FillOutline(p.grey, truth.Points(), 0);
        return Row{"a filled profile cut by the border", p, std::nullopt, {}, TraceStatus::TouchesEdge};
    });
    // The second rib's nose over the first one's tail, on the first one's
    // flat lower surface (which is no construction line).
    for (const double chord : {800.0, 1600.0})
        rows.push_back([chord] {
            const TrueCurve a = Profile("clarky.dat", chord, 40, 0.19 * chord),
                            b = Profile("e387.dat", chord, 30 + chord, 0.19 * chord);
            return Row{"two touching profiles, chord " + std::to_string(static_cast<int>(chord)),
                       LinePage(static_cast<int>(2 * chord + 100), static_cast<int>(0.375 * chord), {&a, &b}),
                       std::nullopt, {}, TraceStatus::ProfilesTouch};
        });
    // Several ribs of a tapered wing on one page, with and without a pick.
    for (const int ribs : {2, 5})
        for (const bool pick : {false, true})
            rows.push_back([ribs, pick] {
                std::vector<TrueCurve> curves;
                for (int k = 0; k < ribs; ++k)
                    curves.push_back(Profile("sd7062.dat", 1200 - 120 * k, 60, 150 + 260.0 * k));
                std::vector<const TrueCurve*> all;
                for (const TrueCurve& c : curves)
                    all.push_back(&c);
                Row row{std::to_string(ribs) + " profiles on a page" + (pick ? ", one picked" : ""),
                        LinePage(1320, 260 * ribs + 40, all), std::nullopt, {}, TraceStatus::SeveralProfiles, ribs};
                if (pick) {
                    // A click inside the last rib, and one just beside the first.
                    const TrueCurve& chosen = curves[static_cast<std::size_t>(ribs - 1)];
                    row.request.curve.pick = PicturePoint{chosen.MinX() + 300, (chosen.MinY() + chosen.MaxY()) / 2};
                    row.truth = chosen;
                    row.expected = TraceStatus::Ok;
                    row.count = 0;
                }
                return row;
            });
    rows.push_back([] {
        // A pick beside the first rib, outside every loop: the nearest.
        const TrueCurve a = Profile("sd7062.dat", 1000, 60, 150), b = Profile("sd7062.dat", 900, 60, 420);
        Row row{"a pick beside a rib", LinePage(1200, 560, {&a, &b}), a, {}, TraceStatus::Ok};
        row.request.curve.pick = PicturePoint{500, a.MinY() - 20};
        return row;
    });
    rows.push_back([] {
        // Pencil: a grey line 2 to 6 px wide along its length, with gaps.
        const TrueCurve truth = Profile("naca2412.dat", 2000, 60, 330);
        TracePicture p{test::BlankPage(2120, 480, 255), 127};
        const std::vector<Vec>& all = truth.Points();
        const std::size_t n = all.size();
        for (std::size_t i = 0; i + 1 < n; i += 8) {
            const double width = 4.0 + 2.0 * std::sin(static_cast<double>(i) / static_cast<double>(n) * 37.0);
            test::DrawLine(p.grey, {{all[i].x, all[i].y}, {all[std::min(n - 1, i + 8)].x, all[std::min(n - 1, i + 8)].y}},
                           width, 90);
        }
        for (const double at : {0.15, 0.4, 0.62, 0.85})
            Gap(p.grey, truth, at, 5.0);
        p.threshold = 170;
        return Row{"a pencil line 2 to 6 px wide with gaps", p, truth, {}, TraceStatus::Ok};
    });
    rows.push_back([] {
        // A blunt tail of 0.6 % of the chord (25 px) left open, wider than
        // any gap bridged: closed by the straight line between its ends.
        const TrueCurve truth = Profile("a18.dat", 4000, 50, 380);
        TracePicture p{test::BlankPage(4100, 560, 255), 127};
        std::vector<Vec> open = truth.Points();
        while (open.back().x > 50 + 4000 - 0.01)
            open.pop_back();
        test::DrawOnePixelLine(p.grey, open, false);
        return Row{"a blunt tail left open", p, truth, {}, TraceStatus::Ok};
    });
    for (const double chord : {1000.0, 3000.0})
        rows.push_back([chord] {
            // A rib template's outline with four spar notches, 4 % of the
            // chord wide: traced with them, as drawn, their corners square.
            const TrueCurve truth = Profile("clarky.dat", chord, 40, 40 + 0.15 * chord);
            std::vector<Vec> drawn = truth.Points();
            for (Vec& p : drawn)
                for (const double at : {0.3, 0.65})
                    if (p.x >= 40 + at * chord && p.x <= 40 + (at + 0.04) * chord)
                        p.y += (p.y < 40 + 0.15 * chord ? 1 : -1) * (0.012 * chord + 2);
            TracePicture p{test::BlankPage(static_cast<int>(chord + 80), static_cast<int>(0.3 * chord + 80), 255), 127};
            test::DrawOnePixelLine(p.grey, drawn);
            Row row{"a rib with four spar notches, chord " + std::to_string(static_cast<int>(chord)), p, std::nullopt,
                    {}, TraceStatus::Ok};
            row.drawn = drawn;
            return row;
        });
    rows.push_back([] {
        const TrueCurve truth = Profile("e387.dat", 300, 30, 60);
        Row row{"1000 points on a chord of 300 px", LinePage(380, 120, {&truth}), std::nullopt, {},
                TraceStatus::TooManyPoints};
        row.request.pointCount = 1000;
        row.count = -1; // some 430: checked by the tracer's own test
        return row;
    });
    return rows;
}

// The distances from the points to a closed polyline drawn densely.
test::Figures DistancesTo(const std::vector<PicturePoint>& points, const std::vector<Vec>& drawn)
{
    test::Figures f;
    for (const PicturePoint& q : points) {
        double best = 1e300;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            best = std::min(best, test::SegmentDistance(q.x, q.y, drawn[k], drawn[(k + 1) % drawn.size()]));
        f.max = std::max(f.max, best);
        f.rms += best * best;
    }
    f.rms = std::sqrt(f.rms / static_cast<double>(points.size()));
    return f;
}

class MessyPlans : public testing::TestWithParam<std::size_t> {};

TEST_P(MessyPlans, TheProfileOrTheNamedRefusal)
{
    const Row row = Rows()[GetParam()]();
    const auto start = std::chrono::steady_clock::now();
    const TracedOutline r = TraceOutline(row.picture, row.request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Generous for a sanitizer build on a small machine; a few tenths here.
    EXPECT_LT(seconds, 6.0) << row.what;
    EXPECT_EQ(r.status, row.expected) << row.what;
    if (r.status == TraceStatus::Ok) {
        ASSERT_TRUE(row.truth || !row.drawn.empty()) << row.what << ": traced what is not a profile";
        const test::Figures f = row.truth ? test::DistancesTo(r.points, *row.truth) : DistancesTo(r.points, row.drawn);
        EXPECT_LE(f.max, 1.5) << row.what;
        EXPECT_LE(f.rms, 0.5) << row.what;
        std::printf("[ figures  ] %s: max %.3f px, rms %.3f px, %.2f s\n", row.what.c_str(), f.max, f.rms, seconds);
    } else {
        EXPECT_TRUE(r.points.empty()) << row.what;
        if (row.expected == TraceStatus::SeveralProfiles)
            EXPECT_EQ(r.profilesFound, row.count) << row.what;
        if (row.expected == TraceStatus::TooManyPoints)
            EXPECT_GT(r.maxPointCount, 0) << row.what;
        std::printf("[ refused  ] %s: status %d, %.2f s\n", row.what.c_str(), static_cast<int>(r.status), seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, MessyPlans, testing::Range<std::size_t>(0, Rows().size()));

} // namespace
} // namespace tv

namespace tv {
namespace {

// A cancel is honoured at the next progress call: in every stage (the
// contours, the choice, the bridging of gaps, the curve) the calls come
// less than 100 ms apart, and a cancel at any of them ends the trace at once.
TEST(TraceCancel, EveryStageAsksOftenAndStopsAtOnce)
{
    using Clock = std::chrono::steady_clock;
    // A broken line at the chord of a 600 dpi rib (bridged), and a blunt
    // tail left open (closed after the bridging fails).
    std::vector<TracePicture> pictures;
    {
        const TrueCurve truth = Profile("naca2412.dat", 6000, 60, 900);
        TracePicture p = LinePage(6120, 1300, {&truth});
        Gap(p.grey, truth, 0.3, 6.0);
        pictures.push_back(p);
    }
    for (const RowMaker& make : Rows())
        if (Row row = make(); row.what == "a blunt tail left open")
            pictures.push_back(row.picture);
    ASSERT_EQ(pictures.size(), 2u);
    for (const TracePicture& picture : pictures) {
        std::vector<std::pair<double, Clock::time_point>> calls;
        const TracedOutline whole = TraceOutline(picture, TraceRequest{}, [&](double done) {
            calls.push_back({done, Clock::now()});
            return true;
        });
        ASSERT_EQ(whole.status, TraceStatus::Ok);
        double widest = 0.0;
        for (std::size_t k = 1; k < calls.size(); ++k)
            widest = std::max(widest, std::chrono::duration<double>(calls[k].second - calls[k - 1].second).count());
        std::printf("[ figures  ] %zu progress calls, at most %.0f ms apart\n", calls.size(), widest * 1000);
        EXPECT_LT(widest, 0.1);
        // Cancel at the first call of each stage, and half-way through it.
        std::vector<std::size_t> stops;
        for (std::size_t k = 0; k < calls.size(); ++k)
            if (k == 0 || calls[k].first != calls[k - 1].first || k == calls.size() / 2)
                stops.push_back(k);
        for (const std::size_t stop : stops) {
            std::size_t seen = 0;
            Clock::time_point asked;
            const TracedOutline r = TraceOutline(picture, TraceRequest{}, [&](double) {
                if (seen++ < stop)
                    return true;
                asked = Clock::now();
                return false;
            });
            const double after = std::chrono::duration<double>(Clock::now() - asked).count();
            EXPECT_EQ(r.status, TraceStatus::Cancelled) << "stopped at call " << stop;
            EXPECT_LT(after, 0.1) << "stopped at call " << stop;
        }
    }
}

} // namespace
} // namespace tv
