// The tracer's contours read from a one-bit page's packed bits exactly as from
// its grey, each hole's island found in the scan, and the hostile pictures
// that must end in time and memory: rings, cheese, noise, a huge header, a
// comb, and a cancel in the middle of the contours.
#include "files/ImageDib.h"
#include "picture/BitmapPicture.h"
#include "picture/PictureToBitmap.h"
#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"
#include "tests/BmpBuilder.h"
#include "tests/PagePictures.h"
#include "tests/ProfileCurve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// A sanitizer makes the work about three times slower.
constexpr double SecondsAllowed = Sanitized ? 6.0 : 2.0;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pictures of what users have and of what they must not break.
GreyImage ProfileLine(int width, int height)
{
    GreyImage g = test::BlankPage(width, height, 255);
    test::Placement place;
    place.chord = width - 80.0;
    place.left = 40;
    place.middle = height / 2.0;
    test::DrawOnePixelLine(g, test::TrueCurve(test::ReadProfileFile("clarky.dat"), place).Points());
    return g;
}

GreyImage FilledProfileAtTheEdge()
{
    GreyImage g = test::BlankPage(701, 203, 255);
    test::Placement place;
    place.chord = 720;
    place.left = -10; // cut by the left and right edges
    place.middle = 120;
    const test::TrueCurve truth(test::ReadProfileFile("clarky.dat"), place);
    std::vector<test::PagePoint> outline;
    for (const test::Vec& p : truth.Points())
        outline.push_back({p.x, p.y});
    test::FillOutline(g, outline, 0);
    return g;
}

GreyImage LettersAndSpecks()
{
    // Rings with holes in holes, bars touching the edges, specks: every
    // kind of loop, on a width that is no multiple of 64.
    GreyImage g = test::BlankPage(333, 190, 255);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const double r = std::hypot(x - 90.0, y - 95.0);
            const bool ring = (r > 20 && r < 30) || (r > 45 && r < 52) || r < 8;
            const bool bar = (x > 300 && y < 40) || (y == g.height - 1 && x > 150) || x == 0;
            const bool speck = (x * 7 + y * 13) % 97 == 0;
            if (ring || bar || speck)
                test::SetInk(g, x, y);
        }
    return g;
}

// The ink island round a hole by the rule of its definition: the smallest
// outside holding the hole's first point.
std::int32_t SmallestOutsideAround(const std::vector<InkLoop>& loops, const InkLoop& hole)
{
    std::int32_t owner = -1;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const InkLoop& out = loops[k];
        if (out.area <= -hole.area || !LoopContains(out, hole.points[0].x, hole.points[0].y))
            continue;
        if (owner < 0 || loops[static_cast<std::size_t>(owner)].area > out.area)
            owner = static_cast<std::int32_t>(k);
    }
    return owner;
}

void ExpectSameLoops(const InkContours& a, const InkContours& b)
{
    ASSERT_EQ(a.status, b.status);
    EXPECT_EQ(a.anyInk, b.anyInk);
    ASSERT_EQ(a.loops.size(), b.loops.size());
    for (std::size_t k = 0; k < a.loops.size(); ++k) {
        const InkLoop& p = a.loops[k];
        const InkLoop& q = b.loops[k];
        ASSERT_EQ(p.points.size(), q.points.size()) << k;
        for (std::size_t i = 0; i < p.points.size(); ++i) {
            ASSERT_EQ(p.points[i].x, q.points[i].x) << k << " " << i;
            ASSERT_EQ(p.points[i].y, q.points[i].y) << k << " " << i;
        }
        EXPECT_EQ(p.area, q.area);
        EXPECT_EQ(p.perimeter, q.perimeter);
        EXPECT_EQ(p.owner, q.owner);
    }
}

TEST(TraceBounds, APackedPageTracesExactlyAsItsGreyAndEachHoleKnowsItsIsland)
{
    struct Row {
        const char* what;
        GreyImage grey;
    };
    std::vector<Row> rows;
    rows.push_back({"one-pixel line, chord 1200", ProfileLine(1280, 400)});
    rows.push_back({"filled, cut by the edges", FilledProfileAtTheEdge()});
    rows.push_back({"rings, bars and specks", LettersAndSpecks()});
    rows.push_back({"one pixel", test::BlankPage(1, 1, 0)});
    rows.push_back({"all ink, 130 x 3", test::BlankPage(130, 3, 0)});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const GreyImage& grey = row.grey;
        // The bitmap open's page of the same ink is the same page.
        const InkMask mask = ThresholdGrey(grey, 127);
        const TracePicture bitmap = BitmapTracePicture(MakeBlackAndWhiteDib(mask));
        const PackedInkPage packed = PackedPageOf(grey, 127);
        EXPECT_TRUE(bitmap.grey.pixels.empty());
        EXPECT_EQ(bitmap.bits.words, packed.words);

        const InkContours fromGrey = TraceInkContours(grey, 127, 1, 8'000'000, {});
        const InkContours fromBits = TraceInkContours(packed, 1, 8'000'000, {});
        ExpectSameLoops(fromGrey, fromBits);
        for (const InkLoop& loop : fromBits.loops) {
            if (loop.area < 0.0) {
                EXPECT_EQ(loop.owner, SmallestOutsideAround(fromBits.loops, loop));
            } else {
                EXPECT_EQ(loop.owner, -1);
            }
        }

        const TracedOutline a = TraceOutline(TracePicture{grey, 127}, TraceRequest{});
        const TracedOutline b = TraceOutline(bitmap, TraceRequest{});
        EXPECT_EQ(a.status, b.status);
        ASSERT_EQ(a.points.size(), b.points.size());
        for (std::size_t i = 0; i < a.points.size(); ++i) {
            EXPECT_EQ(a.points[i].x, b.points[i].x) << i;
            EXPECT_EQ(a.points[i].y, b.points[i].y) << i;
        }
    }
    // The profile itself traces (the table is not all refusals).
    EXPECT_EQ(TraceOutline(BitmapTracePicture(MakeBlackAndWhiteDib(ThresholdGrey(rows[0].grey, 127))), {}).status,
              TraceStatus::Ok);
}

// ---- Hostile pictures: an answer within SecondsAllowed, in bounded memory.

#if defined(__linux__)
// The process's resident memory and its peak since the last reset, in bytes.
std::int64_t StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            std::int64_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    return -1;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
#endif

// One byte per pixel made once, turned into the bitmap's packed page.
TracePicture PackedPicture(std::int32_t width, std::int32_t height, const std::function<bool(int, int)>& ink)
{
    TracePicture picture;
    picture.bits = BlankPackedPage(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (ink(x, y))
                picture.bits.words[static_cast<std::size_t>(y) * picture.bits.wordsPerRow +
                                   static_cast<std::size_t>(x) / 64] |= std::uint64_t{1} << (63 - x % 64);
    return picture;
}

// A .BMP's bitmap from its header and rows: black index 0, white index 1.
ImageDib BitmapOf(std::int32_t width, std::int32_t height, const std::string& rows)
{
    test::BmpLayout layout;
    std::string file = test::MakeBmp(layout); // 8 x 8, black and white
    file.resize(62);                          // the headers and the colour table
    for (int k = 0; k < 4; ++k) {
        file[18 + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(width) >> (8 * k)) & 0xFF);
        file[22 + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(height) >> (8 * k)) & 0xFF);
    }
    const std::optional<ImageDib> dib = DecodeImageDib(file + rows);
    EXPECT_TRUE(dib);
    return dib ? *dib : ImageDib{};
}

struct Hostile {
    const char* what;
    std::function<TracePicture()> make;
    bool refused; // must end in TooMuchWork
};

class HostilePictures : public testing::TestWithParam<Hostile> {};

TEST_P(HostilePictures, EndInTimeAndInBoundedMemory)
{
    const Hostile& c = GetParam();
    TracePicture picture = c.make();
#if defined(__linux__)
    ResetPeakMemory();
#endif
    const Clock::time_point start = Clock::now();
    const TracedOutline r = TraceOutline(picture, TraceRequest{});
    const double seconds = SecondsSince(start);
    EXPECT_LE(seconds, SecondsAllowed) << c.what;
    if (c.refused) {
        EXPECT_EQ(r.status, TraceStatus::TooMuchWork) << c.what;
    }
    if (r.status != TraceStatus::Ok) {
        EXPECT_TRUE(r.points.empty());
    }
#if defined(__linux__)
    if (!Sanitized) {
        // The whole test process, the picture and the test's own data in it.
        const std::int64_t peak = StatusBytes("VmHWM:");
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, std::int64_t{300} << 20) << c.what;
        std::printf("[ figures  ] %s: %.2f s, peak %.0f MiB\n", c.what, seconds, static_cast<double>(peak) / 1048576.0);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Traces, HostilePictures,
    testing::Values(
        // 9.7 Mpx of concentric rings 3 px wide, 6 px apart: 260 islands
        // nested in each other's holes.
        Hostile{"rings",
                [] {
                    return PackedPicture(3120, 3120, [](int x, int y) {
                        return static_cast<int>(std::hypot(x - 1560.0, y - 1560.0)) % 6 < 3;
                    });
                },
                false},
        // 14.5 Mpx of ink with 36 000 round holes: one island, every hole its.
        Hostile{"cheese",
                [] {
                    return PackedPicture(4400, 3300, [](int x, int y) {
                        return std::hypot(x % 20 - 10.0, y % 20 - 10.0) > 6.0;
                    });
                },
                false},
        // 3000 x 3000 salt and pepper at 42 % ink.
        Hostile{"noise",
                [] {
                    return PackedPicture(3000, 3000, [](int x, int y) {
                        const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^
                                                (static_cast<std::uint32_t>(y) * 19349663u);
                        return (h * 2654435761u >> 8) % 100 < 42;
                    });
                },
                false},
        // A 62-byte file whose header claims 65535 x 65535 pixels, every one
        // black (index 0 past the block's end).
        Hostile{"huge header", [] { return BitmapTracePicture(BitmapOf(65535, 65535, "")); }, true},
        // A 24.5 MB bitmap of 14000 x 14000: one-pixel teeth joined at the
        // top, one outline of 200 million points.
        Hostile{"comb",
                [] {
                    const std::size_t stride = 1752;
                    std::string rows(stride * 14000, '\x55'); // even columns black
                    std::fill(rows.end() - static_cast<std::ptrdiff_t>(stride), rows.end(), '\0'); // the top row
                    return BitmapTracePicture(BitmapOf(14000, 14000, rows));
                },
                true}),
    [](const testing::TestParamInfo<Hostile>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// A cancel asked from another thread while the contours are being followed
// (of a comb that takes them long) is honoured within 100 ms.
TEST(TraceBounds, ACancelInTheContoursIsHonouredWithin100Ms)
{
    // Teeth two pixels apart, 6000 rows: islands of 12 000 points each,
    // 20 million points in all, far past the bound, only the scan stops it.
    const TracePicture comb = PackedPicture(6000, 6000, [](int x, int y) { return x % 4 == 0 || y % 1000 == 0; });
    std::atomic<bool> cancel{false};
    std::atomic<int> asked{0};
    Clock::time_point cancelledAt{};
    const auto progress = [&](double) {
        ++asked;
        return !cancel.load();
    };
    std::thread canceller([&] {
        while (asked.load() < 3)
            std::this_thread::yield();
        cancelledAt = Clock::now();
        cancel = true;
    });
    const InkContours contours = TraceInkContours(comb.bits, 1 << 30, std::int64_t{1} << 40, progress);
    const Clock::time_point returned = Clock::now();
    canceller.join();
    EXPECT_EQ(contours.status, ContourStatus::Cancelled);
    EXPECT_TRUE(contours.loops.empty());
    const double ms = std::chrono::duration<double, std::milli>(returned - cancelledAt).count();
    EXPECT_LE(ms, 100.0);
    std::printf("[ figures  ] cancel honoured after %.2f ms\n", ms);
}

} // namespace
} // namespace tv
