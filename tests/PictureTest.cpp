// Tests of the picture cut: Otsu's threshold, the paper's evening-out, the ink
// islands, the thinning, the one-bit bitmap and the picture command's state.
#include "picture/GreyImage.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "picture/Thinning.h"
#include "session/PictureCommands.h"
#include "state/AppState.h"
#include "tests/TestSupport.h"
#include "text/PictureTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::UiFixture;

// ---- Helpers: masks drawn from a predicate or from rows of text.

InkMask MaskOf(int w, int h, const std::function<bool(int, int)>& ink)
{
    InkMask m;
    m.width = w;
    m.height = h;
    // One byte per pixel, row after row without padding, 1 for ink and 0 for paper. The width is
    // cast first so that the product is formed in size_t and not in int.
    m.ink.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.ink[static_cast<std::size_t>(y) * w + x] = ink(x, y) ? 1 : 0;
    return m;
}

// The first row sets the width, so there must be at least one row and none may be shorter than it.
// '#' is ink and every other character is paper.
InkMask MaskFromRows(const std::vector<std::string>& rows)
{
    return MaskOf(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                  [&](int x, int y) { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'; });
}

// Outside the mask counts as paper, so callers can ask for neighbours at x - 1 or y + 1 along the
// border. The range tests stand before the lookup and stop it from running with a bad index.
bool At(const InkMask& m, int x, int y)
{
    return x >= 0 && y >= 0 && x < m.width && y < m.height && m.ink[static_cast<std::size_t>(y) * m.width + x];
}

// Adds up the bytes instead of counting the non-zero ones, which gives the number of ink pixels
// only as long as ink is stored as exactly 1.
std::int64_t InkCount(const InkMask& m)
{
    std::int64_t n = 0;
    for (const std::uint8_t v : m.ink)
        n += v;
    return n;
}

// Paper regions, 4-connected, the outside counted as one: a hole opened or
// closed by the thinning changes this count.
int PaperRegions(const InkMask& m)
{
    // The grid is one pixel larger on each side. That frame is all paper, since At answers false
    // out there, and it joins every paper area touching the border into the single outside region.
    const int w = m.width + 2;
    const int h = m.height + 2;
    std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
    // Grid coordinates are shifted by one against the mask: grid (0, 0) is mask (-1, -1), a frame
    // pixel.
    const auto paper = [&](int x, int y) { return !At(m, x - 1, y - 1); };
    int regions = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!paper(x, y) || seen[static_cast<std::size_t>(y) * w + x])
                continue;
            ++regions;
            stack.push_back({x, y});
            // Marked when pushed, not when popped, so that a pixel reached from two neighbours
            // enters the stack only once.
            seen[static_cast<std::size_t>(y) * w + x] = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                // Side steps only. Ink joins across diagonals, so paper must not: with diagonal
                // steps the fill would slip through a one-pixel slanted line, and the inside of a
                // closed outline would merge with the outside.
                const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = cx + dx[k], ny = cy + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !paper(nx, ny) ||
                        seen[static_cast<std::size_t>(ny) * w + nx])
                        continue;
                    seen[static_cast<std::size_t>(ny) * w + nx] = 1;
                    stack.push_back({nx, ny});
                }
            }
        }
    }
    return regions;
}

// Levels outside 0 to 255 are clamped before the cast to a byte, so a predicate may add grain to
// black or white without the value wrapping round to the other end.
GreyImage GreyOf(int w, int h, const std::function<int(int, int)>& level)
{
    GreyImage g;
    g.width = w;
    g.height = h;
    g.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g.pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::clamp(level(x, y), 0, 255));
    return g;
}

// ---- Otsu's threshold.

TEST(OtsuThreshold, SplitsBetweenTheClasses)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint64_t>> levels; // level, count
        int expected;
    };
    // A level equal to the threshold belongs to the dark side. Every cut from 40 to 199 separates
    // 40 from 200 equally well, and the expected one is the middle of that run: (40 + 199) / 2 =
    // 119, rounded down. In the same way 0 to 254 gives 127, and the gap from 30 to 229 gives 129.
    const Case cases[] = {
        {"black and white cut halfway", {{0, 10}, {255, 990}}, 127},
        {"two grey levels cut halfway", {{40, 500}, {200, 500}}, 119},
        {"one level: no ink", {{200, 1000}}, 199},
        {"one black level", {{0, 1000}}, 0},
        {"nothing at all", {}, 127},
        // A spread class: the cut falls between the two groups, whatever
        // their sizes.
        {"tiny dark class", {{20, 3}, {30, 4}, {230, 500}, {240, 900}, {250, 400}}, 129},
    };
    for (const Case& c : cases) {
        GreyHistogram h{};
        for (const auto& [level, count] : c.levels)
            h[static_cast<std::size_t>(level)] = count;
        EXPECT_EQ(OtsuThreshold(h), c.expected) << c.what;
    }
}

// Checks the threshold against a plain search over all cuts. The variances are compared, not the
// cuts themselves, so that a tie between two cuts cannot fail the test.
TEST(OtsuThreshold, MaximisesTheBetweenClassVariance)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        GreyHistogram h{};
        std::uniform_int_distribution<int> count(0, 50);
        for (auto& bin : h)
            bin = static_cast<std::uint64_t>(count(rng));
        // The between-class variance without its division by the squared total. That total is the
        // same for every k, so the maximum stays at the same cut.
        const auto variance = [&](int k) {
            double w0 = 0, w1 = 0, s0 = 0, s1 = 0;
            for (int i = 0; i < 256; ++i) {
                (i <= k ? w0 : w1) += static_cast<double>(h[i]);
                (i <= k ? s0 : s1) += static_cast<double>(i) * static_cast<double>(h[i]);
            }
            // A cut that leaves one side empty separates nothing; returning here also avoids
            // dividing by a zero weight.
            if (w0 == 0 || w1 == 0)
                return 0.0;
            const double d = s0 / w0 - s1 / w1;
            return w0 * w1 * d * d;
        };
        double best = 0;
        // The last cut tried is 254, because 255 would leave the upper class empty.
        for (int k = 0; k < 255; ++k)
            best = std::max(best, variance(k));
        EXPECT_NEAR(variance(OtsuThreshold(h)), best, best * 1e-12) << "round " << round;
    }
}

// ---- The paper's evening-out.

// A photo lit from one corner: the paper goes from 110 to 250, and a line
// whose ink is 40 % of the paper's brightness wherever it runs.
TEST(EvenOutPaper, ARawThresholdSplitsTheShadingWhereTheEvenedOneFindsTheLine)
{
    // The paper rises from 110 at the top left to just under 250 at the bottom right. The
    // brightest ink is about 96, close to the darkest paper, so the two groups that stand out in
    // the histogram are shaded and lit paper, not ink and paper.
    const int w = 400, h = 300;
    const auto paper = [&](int x, int y) { return 110.0 + 140.0 * (x + y) / (w + h); };
    // Two strokes that cross: a sloping one 3 pixels high in each column, and an upright one 2
    // pixels wide, at x = 51 and 52. Both run through paper of changing brightness.
    const auto onLine = [&](int x, int y) { return std::abs(y - (60 + x / 2)) <= 1 || (x > 50 && x < 53); };
    const GreyImage grey = GreyOf(w, h, [&](int x, int y) {
        return static_cast<int>(paper(x, y) * (onLine(x, y) ? 0.4 : 1.0));
    });
    const InkMask line = MaskOf(w, h, onLine);

    const InkMask raw = ThresholdGrey(grey, OtsuThreshold(HistogramOf(grey)));
    EXPECT_GT(InkCount(raw), 4 * InkCount(line)) << "the raw cut takes the shadow for ink";

    const PreparedPicture prepared = PreparePicture(grey);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Only paper is held to the near-white bound; the ink is checked by the mask
            // comparison below. ASSERT stops at the first bad pixel instead of reporting
            // thousands.
            if (!onLine(x, y)) {
                ASSERT_GE(prepared.evened.pixels[static_cast<std::size_t>(y) * w + x], 225) << x << "," << y;
            }
        }
    }
    // Comparing the bytes, not the counts, means that no pixel of the line may be missing and none
    // beside it may be added.
    EXPECT_EQ(ThresholdGrey(prepared.evened, prepared.autoThreshold).ink, line.ink);
}

TEST(EvenOutPaper, KeepsThickMarksDarkAndHandlesEveryShape)
{
    // A bold 30-pixel block is wider than a cell: the neighbouring cells'
    // paper keeps it ink.
    const GreyImage grey = GreyOf(200, 120, [](int x, int y) { return x >= 80 && x < 110 && y >= 40 && y < 70 ? 30 : 220; });
    const PreparedPicture prepared = PreparePicture(grey);
    const InkMask cut = ThresholdGrey(prepared.evened, prepared.autoThreshold);
    // The block covers x 80 to 109 and y 40 to 69, so 900 pixels. A hole in its middle, or paper
    // darkened around it, would change the count.
    EXPECT_EQ(InkCount(cut), 30 * 30);

    // Sizes with a side of one or two pixels, or with unequal sides. Only the dimensions are
    // checked here; the digests in the next test pin the bytes for sizes of this kind.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 40}, {40, 1}, {17, 33}, {300, 2}}) {
        const GreyImage g = GreyOf(w, h, [](int x, int y) { return (x * 7 + y * 13) % 256; });
        const GreyImage even = EvenOutPaper(g);
        EXPECT_EQ(even.width, w);
        EXPECT_EQ(even.height, h);
        EXPECT_EQ(even.pixels.size(), g.pixels.size());
    }
    // A picture without pixels must come back empty instead of being indexed.
    EXPECT_TRUE(EvenOutPaper(GreyImage{}).pixels.empty());
}

// The evened bytes of pictures made here from integers alone (the same on
// every platform), each with the histogram counted on the way; a change of
// one byte anywhere changes the digest. Among them: an A4 page at 600 dpi
// and a 4000 x 3000 photo lit unevenly and grainy, a clean scan, a filled
// block wider than the cells, paper so dark that the scale is at its
// largest, white paper with a shadow over its right part, and sizes that
// are not a multiple of the cell.
TEST(EvenOutPaper, EveryPictureEvensOutToItsKnownBytes)
{
    // shadePercent stands last and has a default, so that only the case with a shadow needs to
    // give it. A digest depends on every other number in its row: changing one of them calls for a
    // new digest.
    struct Case {
        const char* what;
        int w, h;
        int paper, cornerPercent, grain; // the light falls to cornerPercent in the corners
        std::uint64_t digest;
        int shadePercent = 100; // the light over the right part of the lower two thirds
    };
    const std::vector<Case> cases = {
        {"A4 photo", 4960, 7016, 235, 70, 6, 15219613874210792894ull},
        {"4000 x 3000 photo", 4000, 3000, 225, 60, 12, 631794242088035078ull},
        {"clean A4 scan", 4960, 7016, 255, 100, 0, 4726856823903716291ull},
        {"dark paper", 640, 480, 2, 100, 2, 13900703672922435956ull},
        {"one pixel", 1, 1, 200, 100, 3, 12638352127299873646ull},
        {"one column", 1, 700, 200, 50, 5, 6083385645539034453ull},
        {"one row", 700, 1, 200, 50, 5, 5606031789213957026ull},
        {"odd", 17, 33, 180, 80, 9, 5589958765494165427ull},
        {"two rows", 301, 2, 180, 80, 9, 2412726745045579492ull},
        {"odd, a little under two cells", 1001, 999, 210, 65, 7, 7956034472579556506ull},
        {"wide strip", 4097, 13, 210, 65, 7, 17645756623800920097ull},
        {"white page, shadow on the right", 2480, 3508, 255, 100, 0, 15791720388771966126ull, 80},
    };
    for (const Case& c : cases) {
        // The grain is seeded from the size and the state moves on once per pixel, inside the
        // predicate. The pictures therefore also depend on GreyOf asking for pixels row by row,
        // left to right; another order would change the digests.
        std::uint32_t s = static_cast<std::uint32_t>(c.w * 31 + c.h);
        const std::int64_t r2max = std::int64_t(c.w) * c.w + std::int64_t(c.h) * c.h;
        const GreyImage grey = GreyOf(c.w, c.h, [&](int x, int y) {
            // Doubled coordinates keep the centre exact for odd sizes without fractions. At pixel
            // (0, 0) dx * dx + dy * dy equals r2max, so the whole fall applies there: paper 235 at
            // 70 percent loses 235 * 30 / 100 = 70 and gives 165. The products pass 32 bits on the
            // A4 page, hence the 64-bit type.
            const std::int64_t dx = 2 * x - c.w, dy = 2 * y - c.h;
            int level = c.paper - static_cast<int>(std::int64_t(c.paper) * (100 - c.cornerPercent) *
                                                   (dx * dx + dy * dy) / (100 * r2max));
            // A curved line 5 pixels thick, a filled block, a thin stroke.
            const int curve = c.h / 2 + static_cast<int>(std::int64_t(x - c.w / 2) * (x - c.w / 2) / (4 * c.w + 1));
            // The first mark that matches wins, so a pixel where two marks cross is darkened once.
            // The shadow further down is applied afterwards, to marks and paper alike.
            if (std::abs(y - curve) <= 2)
                level = level * 30 / 100;
            else if (x > c.w / 5 && x < c.w / 5 + c.w / 4 && y > c.h / 8 && y < c.h / 8 + c.h / 5)
                level = level * 25 / 100;
            else if (x == c.w * 3 / 4)
                level = level * 60 / 100;
            if (x > c.w * 3 / 5 && y > c.h / 3)
                level = level * c.shadePercent / 100;
            // Unsigned arithmetic wraps in a defined way, which keeps the grain the same on every
            // platform; the standard distributions do not promise that.
            s = s * 1664525u + 1013904223u;
            const int a = static_cast<int>(s >> 28), b = static_cast<int>((s >> 24) & 15u);
            // a + b runs from 0 to 30, so the term runs from -grain to +grain, with values near
            // zero the most frequent. With grain 6, a sum of 30 adds 6, and a sum of 15 adds
            // nothing.
            return level + (a + b - 15) * c.grain / 15;
        });
        GreyImage even = grey;
        GreyHistogram histogram;
        EvenOutPaperInPlace(even, &histogram);
        ASSERT_EQ(even.pixels.size(), grey.pixels.size()) << c.what;
        // The histogram must describe the evened bytes, not the picture that went in, so it is
        // compared with a fresh count of the result.
        EXPECT_EQ(histogram, HistogramOf(even)) << c.what;
        // The order of the bytes matters as well as their values, since each one is mixed in
        // before the next multiplication; the product wraps at 64 bits by design.
        std::uint64_t digest = 14695981039346656037ull; // FNV-1a
        for (const std::uint8_t v : even.pixels)
            digest = (digest ^ v) * 1099511628211ull;
        EXPECT_EQ(digest, c.digest) << c.what;
    }
}

// ---- Ink islands.

TEST(InkIslands, SpecksUnderTheSizeGoAndDiagonalsJoin)
{
    const InkMask start = MaskFromRows({
        "#.......##",
        ".#......##",
        "..#.......",
        "..........",
        "####...#..",
        "......#...",
    });
    // Islands: the diagonal of 3, the 2 x 2 block, the bar of 4, the
    // diagonal pair of 2.
    EXPECT_EQ(CountIslands(start), 4);
    struct Case {
        std::int64_t minPixels;
        std::int64_t inkLeft;
    };
    // An island of exactly minPixels stays. The 13 pixels are 3 + 4 + 4 + 2: a minimum of 3 drops
    // the pair and leaves 11, 4 drops the diagonal too and leaves 8, and 5 drops everything.
    const Case cases[] = {{0, 13}, {1, 13}, {2, 13}, {3, 11}, {4, 8}, {5, 0}};
    for (const Case& c : cases) {
        // A fresh copy for each case, because RemoveSpecks works in place and would otherwise hand
        // one case's losses to the next.
        InkMask m = start;
        RemoveSpecks(m, c.minPixels);
        EXPECT_EQ(InkCount(m), c.inkLeft) << "min " << c.minPixels;
    }
}

TEST(InkIslands, OnlyTheLargestStaysAndTheFirstWinsATie)
{
    InkMask m = MaskFromRows({
        "##...###",
        "........",
        "#.#.###.",
        ".#......",
    });
    // The other islands of 3 go although one of them is just a single row below the winner: being
    // near is not enough to be kept.
    KeepLargestIsland(m); // islands of 2, 3, 3 (the first, at the top), 3
    EXPECT_EQ(m.ink, MaskFromRows({
                         ".....###",
                         "........",
                         "........",
                         "........",
                     }).ink);

    // A U shape whose arms meet only at the bottom is one island.
    InkMask u = MaskFromRows({
        "#...#..##",
        "#...#....",
        "#####....",
    });
    // Read from the top, the arms look like two islands until the third row joins them, so the
    // count is 2 + 2 + 5 = 9. The two pixels on the right are separate and go.
    KeepLargestIsland(u);
    EXPECT_EQ(InkCount(u), 9);

    // With no ink there is no largest island to pick; both functions must leave such a mask as it
    // is.
    InkMask empty = MaskOf(5, 5, [](int, int) { return false; });
    KeepLargestIsland(empty);
    RemoveSpecks(empty, 10);
    EXPECT_EQ(InkCount(empty), 0);
}

TEST(InkIslands, TheLargestKeepsThePiecesThatContinueItAcrossSmallGaps)
{
    // A line along row 20 broken twice (gaps of 4 and 10 columns) leaves a
    // piece of 142 pixels between the breaks; beside it a speck 3 pixels
    // off, a line 30 rows away, and a piece 11 columns past the line's end.
    const auto line = [](int x, int y) {
        // The pieces are x 10 to 299, 304 to 445 and 456 to 639: 290, 142 and 184 pixels. The last
        // one is 156 columns from the largest, so it can be kept only by way of the middle piece.
        return y == 20 && x >= 10 && x < 640 && !(x >= 300 && x < 304) && !(x >= 446 && x < 456);
    };
    const auto others = [](int x, int y) {
        // The piece from x = 651 lies in the same row as the line, but 11 empty columns separate
        // them. The break of 10 columns is bridged and this one is not, so the test pins the reach
        // from both sides.
        return (y >= 23 && y < 25 && x >= 100 && x < 102) || (y == 50 && x >= 100 && x < 200) ||
               (y == 20 && x >= 651 && x < 700);
    };
    InkMask m = MaskOf(720, 60, [&](int x, int y) { return line(x, y) || others(x, y); });
    KeepLargestIsland(m);
    EXPECT_EQ(m.ink, MaskOf(720, 60, line).ink);
    EXPECT_EQ(InkCount(m), 290 + 142 + 184);
}

// ---- Thinning.

struct Shape {
    const char* what;
    InkMask mask;
};

std::vector<Shape> ThinningShapes()
{
    std::vector<Shape> shapes;
    // Even widths are included because they have no middle row: the thinning has to settle on one
    // side without leaving a double line.
    for (const int width : {1, 2, 3, 5, 10}) {
        const std::string tag = std::to_string(width);
        shapes.push_back({"horizontal bar", MaskOf(80, 20, [=](int x, int y) { return x >= 5 && x < 75 && y >= 5 && y < 5 + width; })});
        shapes.push_back({"vertical bar", MaskOf(20, 80, [=](int x, int y) { return y >= 5 && y < 75 && x >= 5 && x < 5 + width; })});
        // Width 1 keeps only x == y, width 5 allows a difference up to 2 and width 10 up to 5.
        // Widths 2 and 3 both allow 1 and so give the same band.
        shapes.push_back({"diagonal", MaskOf(80, 80, [=](int x, int y) { return x > 4 && x < 75 && std::abs(x - y) * 2 < width + 1; })});
        // A closed ring with half axes of about 40 and 20. Its band is about width pixels thick at
        // the top and bottom and twice that at the sides, so the thinning meets changing thickness
        // around a hole that must stay closed.
        shapes.push_back({"ellipse outline", MaskOf(120, 70, [=](int x, int y) {
                              const double r = std::hypot((x - 60) / 50.0, (y - 35) / 25.0) * 25.0;
                              return std::abs(r - 20.0) * 2 < width;
                          })});
    }
    // The smallest shapes: a lone pixel must not vanish, and the square must lose pixels without
    // disappearing.
    shapes.push_back({"lone pixel", MaskFromRows({"...", ".#.", "..."})});
    shapes.push_back({"2 x 2 square", MaskFromRows({"....", ".##.", ".##.", "...."})});
    shapes.push_back({"filled disc", MaskOf(40, 40, [](int x, int y) { return std::hypot(x - 20, y - 20) < 12; })});
    shapes.push_back({"thick L", MaskOf(50, 50, [](int x, int y) { return (x >= 5 && x < 12 && y >= 5 && y < 45) || (y >= 38 && y < 45 && x >= 5 && x < 45); })});
    // Ink on three borders of the mask, where pixels have neighbours outside it.
    shapes.push_back({"touching the edges", MaskOf(30, 10, [](int, int y) { return y < 4; })});
    // The seed is fixed, but the standard library decides how the distribution turns the engine's
    // numbers into positions, so the blobs may differ between platforms. That is fine here because
    // the tests on them check properties and not exact pixels.
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        // Random blobs: unions of discs, with holes where they leave them.
        std::uniform_int_distribution<int> pos(0, 59), radius(1, 7);
        std::vector<std::array<int, 3>> discs(6);
        for (auto& d : discs)
            d = {pos(rng), pos(rng), radius(rng)};
        shapes.push_back({"random discs", MaskOf(60, 60, [=](int x, int y) {
                              for (const auto& d : discs)
                                  if ((x - d[0]) * (x - d[0]) + (y - d[1]) * (y - d[1]) <= d[2] * d[2])
                                      return true;
                              return false;
                          })});
    }
    return shapes;
}

TEST(ThinLines, KeepsTheShapeOfTheInkAndLeavesOnePixelLines)
{
    for (const Shape& s : ThinningShapes()) {
        InkMask thin = s.mask;
        ThinLines(thin);
        SCOPED_TRACE(s.what);
        // Thinning may only remove ink. Together with the two counts below, this rules out a line
        // that breaks, an island that vanishes and a hole that opens or closes.
        for (std::size_t i = 0; i < thin.ink.size(); ++i)
            ASSERT_LE(thin.ink[i], s.mask.ink[i]) << "thinning added ink at " << i;
        EXPECT_EQ(CountIslands(thin), CountIslands(s.mask));
        EXPECT_EQ(PaperRegions(thin), PaperRegions(s.mask));
        for (int y = 0; y < thin.height; ++y) {
            for (int x = 0; x < thin.width; ++x) {
                // Each block is tested from its top left pixel; At answers paper past the right
                // and bottom edges, so the loops need no special last row or column.
                ASSERT_FALSE(At(thin, x, y) && At(thin, x + 1, y) && At(thin, x, y + 1) && At(thin, x + 1, y + 1))
                    << "a 2 x 2 block at " << x << "," << y;
                // No staircase corner: two side neighbours meeting at a
                // corner would keep the line joined without this pixel,
                // unless the pixel also holds a third branch.
                if (!At(thin, x, y))
                    continue;
                const bool n = At(thin, x, y - 1), e = At(thin, x + 1, y), so = At(thin, x, y + 1), w = At(thin, x - 1, y);
                const int neighbours = n + e + so + w + At(thin, x + 1, y - 1) + At(thin, x + 1, y + 1) +
                                       At(thin, x - 1, y + 1) + At(thin, x - 1, y - 1);
                // With exactly two neighbours, say the ones above and to the right, those two
                // already touch diagonally, so the pixel between them is surplus. Opposite
                // neighbours, such as left and right, do need it and are allowed.
                if (neighbours == 2) {
                    ASSERT_FALSE((n && e) || (e && so) || (so && w) || (w && n)) << "stair corner at " << x << "," << y;
                }
            }
        }
        // The result must be a fixed point: a second run that still removes ink would mean that
        // the first one stopped too early.
        InkMask again = thin;
        ThinLines(again);
        EXPECT_EQ(again.ink, thin.ink) << "thinning twice changed the result";
    }
}

TEST(ThinLines, ThickLinesBecomeTheirCentreLineWithTheirEnds)
{
    // Odd widths only, since they have one middle row: for width 5 the bar fills rows 10 to 14 and
    // the line must run along row 12.
    for (const int width : {3, 5, 9}) {
        InkMask bar = MaskOf(100, 30, [=](int x, int y) { return x >= 10 && x < 90 && y >= 10 && y < 10 + width; });
        ThinLines(bar);
        // Both start outside the bar, so a bar thinned away completely fails the two checks on the
        // ends.
        int left = 100, right = -1;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (!At(bar, x, y))
                    continue;
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    // Away from the ends the line runs along the middle row.
                    if (x >= 10 + width && x < 90 - width) {
                        EXPECT_EQ(y, 10 + width / 2) << "width " << width << " x " << x;
                    }
                }
            }
        }
        // The ends move in by no more than half the thickness.
        EXPECT_LE(left, 10 + width / 2 + 1) << width;
        // The bar reaches from x = 10 to 89. For width 9 the line may start no later than 15 and
        // must reach at least 84, which is half the thickness plus one pixel of slack.
        EXPECT_GE(right, 89 - width / 2 - 1) << width;
    }
    // A one-pixel 8-connected line is its own centre line.
    InkMask line = MaskFromRows({
        "#.........",
        ".##.......",
        "...###....",
        "......#...",
        ".......###",
    });
    const InkMask before = line;
    ThinLines(line);
    EXPECT_EQ(line.ink, before.ink);
}

// A filled disc across a 4000 x 3000 photo (5.7 million pixels of ink)
// thins to its centre; ink past the bound is refused, the mask untouched.
TEST(ThinLines, HeavyInkThinsOrIsRefusedUntouched)
{
    InkMask disc = MaskOf(4000, 3000, [](int x, int y) { return std::hypot(x - 2000, y - 1500) < 1350; });
    ASSERT_TRUE(ThinLines(disc));
    EXPECT_EQ(CountIslands(disc), 1);
    EXPECT_LT(InkCount(disc), 10);
    // The disc's centre may come out on any of these four pixels, depending on the order in which
    // the sides are peeled.
    EXPECT_TRUE(At(disc, 2000, 1500) || At(disc, 1999, 1499) || At(disc, 2000, 1499) || At(disc, 1999, 1500));

    InkMask page = MaskOf(4200, 4000, [](int x, int y) { return x > 10 || y > 10; });
    const std::vector<std::uint8_t> before = page.ink;
    // Makes sure that the page, 4200 * 4000 less a corner of 121 pixels, really is over the bound.
    // Raising MaxThinnedInk past it then fails here, with a clear cause, and not only at the
    // refusal below.
    EXPECT_GT(InkCount(page), static_cast<std::int64_t>(MaxThinnedInk));
    EXPECT_FALSE(ThinLines(page));
    EXPECT_EQ(page.ink, before);
}

// ---- The one-bit bitmap.

TEST(MakeBlackAndWhiteDib, IsAStandardBitmapWithInkBlack)
{
    // Widths on both sides of a full byte (8 pixels) and of a full 32-bit word, where the packing
    // of bits and the padding of rows change.
    for (const int w : {1, 7, 8, 9, 31, 32, 33, 100}) {
        const int h = 5;
        const InkMask m = MaskOf(w, h, [](int x, int y) { return (x * 3 + y) % 4 == 0; });
        const std::optional<ImageDib> dib = MakeBlackAndWhiteDib(m);
        ASSERT_EQ(ImageDibHeaderSize(*dib), 40u);
        EXPECT_EQ(ImageDibWidth(*dib), w);
        EXPECT_EQ(ImageDibHeight(*dib), h);
        EXPECT_EQ(ImageDibBitCount(*dib), 1);
        // The 40 bytes of the header and two palette entries of 4 bytes each.
        EXPECT_EQ(ImageDibBitsOffset(*dib), 48u);
        // Rows are padded to whole 32-bit words: 31 and 32 pixels take 4 bytes, 33 take 8 and 100
        // take 16.
        EXPECT_EQ(ImageDibStride(*dib), static_cast<std::uint64_t>((w + 31) / 32 * 4));
        EXPECT_EQ(dib->block.size(), 48u + ImageDibStride(*dib) * h);
        // Index 0 is black, so an ink pixel is a 0 bit in the bitmap, the reverse of the mask
        // where ink is 1.
        EXPECT_EQ(ImageDibColour(*dib, 0), 0x000000u);
        EXPECT_EQ(ImageDibColour(*dib, 1), 0xFFFFFFu);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(ImageDibPixel(dib, x, y), At(m, x, y) ? 0 : 1) << w << ": " << x << "," << y;
        }
    }
}

TEST(PictureSize, LimitsOfTheBitmap)
{
    struct Case {
        std::int64_t w, h;
        bool accepted;
    };
    // Two limits, each tested on both sides: 65535 pixels a side, and 200 million in all. 20000 x
    // 10000 is exactly 200 million and passes, while 65535 x 3000 is about 196.6 million with a
    // side at its limit. The last product does not fit in 32 bits.
    const Case cases[] = {{1, 1, true},          {0, 10, false},       {10, 0, false},      {65535, 3000, true},
                          {65536, 1, false},     {1, 65536, false},    {20000, 10000, true}, {20000, 10001, false},
                          {100000, 100000, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PictureSizeAccepted(c.w, c.h), c.accepted) << c.w << " x " << c.h;
}

// ---- The picture command on the run's state.

class PictureCommand : public ::testing::Test {
protected:
    UiFixture f;
    AppState state;
    test::TempDir dir;

    void SetUp() override
    {
        // These values are marks: a refused picture must leave them standing, and an accepted one
        // must replace the Drawing's two points and the vertical maximum of 77.
        state.doc.view.originX = 10;
        state.doc.drawing = test::MakeDrawing({{1, 2}, {3, 4}});
        state.fileName = "before";
        // A bitmap already shown, which a refused picture must leave in place.
        state.image = MakeBlackAndWhiteDib(MaskOf(3, 3, [](int x, int) { return x == 1; }));
        state.scrollRanges.vertical = {0, 77, 5};
    }

    static DecodedPicture Decoded(const GreyImage& grey)
    {
        DecodedPicture d;
        d.status = PictureReadStatus::Ok;
        d.width = grey.width;
        d.height = grey.height;
        d.grey = grey;
        return d;
    }
};

TEST_F(PictureCommand, ARefusedPictureSaysWhyAndChangesNothing)
{
    struct Case {
        PictureReadStatus status;
        std::int64_t w, h;
        const char* english;
    };
    const Case cases[] = {
        {PictureReadStatus::CannotOpen, 0, 0, "Cannot open the picture : /p/wing.png"},
        {PictureReadStatus::Unsupported, 0, 0, "Unknown picture format : /p/wing.png"},
        {PictureReadStatus::Damaged, 0, 0, "Unreadable or truncated picture : /p/wing.png"},
        {PictureReadStatus::Empty, 0, 0, "Empty picture (0 x 0 pixels) : /p/wing.png"},
        {PictureReadStatus::TooLarge, 100000, 100000,
         "Picture too large (100000 x 100000 pixels; at most 65535 pixels a side and 200 million pixels) : "
         "/p/wing.png"},
    };
    // A copy of the bytes, taken before the first refusal, so that drawing over the shown bitmap
    // would be noticed too.
    const std::vector<std::uint8_t> imageBefore = state.image->block;
    for (const Case& c : cases) {
        DecodedPicture d;
        d.status = c.status;
        d.width = c.w;
        d.height = c.h;
        // Set anew for each case because OpenPictureFile takes the name by reference and, on
        // success, puts the project file's path in it.
        std::string name = "/p/wing.png";
        f.ui.messages.clear();
        EXPECT_FALSE(OpenPictureFile(state, f.messenger, name, d, PictureChoices{}));
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, c.english);
        EXPECT_EQ(f.ui.messages[0].caption, "TorVelin");
        EXPECT_EQ(name, "/p/wing.png");
        EXPECT_EQ(state.image->block, imageBefore);
        EXPECT_EQ(state.doc.drawing.count, 2);
        EXPECT_EQ(state.scrollRanges.vertical.max, 77);
    }
    // A decoded picture past the limits is refused the same way.
    GreyImage tall;
    // Only 70000 pixels in all, far below 200 million, so it is the height alone that gets this
    // picture refused although its status is Ok.
    tall.width = 1;
    tall.height = 70000;
    tall.pixels.assign(70000, 255);
    std::string name = "tall.png";
    f.ui.messages.clear();
    EXPECT_FALSE(OpenPictureFile(state, f.messenger, name, Decoded(tall), PictureChoices{}));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with these words.
    EXPECT_EQ(f.ui.messages[0].text.rfind("Picture too large (1 x 70000 pixels", 0), 0u);
    EXPECT_EQ(state.image->block, imageBefore);
}

TEST(PictureFileName, PictureFormatsByTheirExtension)
{
    for (const char* name : {"a.png", "/x/y/B.JPG", "c.jpeg", "d.TIFF", "e.tif", "f.webp", "g.gif", "h.pgm"})
        EXPECT_TRUE(IsPictureFileName(name)) << name;
    // A .BMP stays with the bitmap open, which refuses a grey one as it must.
    for (const char* name : {"a.bmp", "b.DIB", "png", "dir.png/file", "c.dat", "d.", "e.pngx"})
        EXPECT_FALSE(IsPictureFileName(name)) << name;
}

TEST(PictureTexts, FrenchForLanguageOneOnly)
{
    EXPECT_EQ(PictureProblemText(1, PictureProblem::Damaged, "a.png"), "Image illisible ou tronquée : a.png");
    // The size appears in the text when it is passed, even with a zero in it; the calls without a
    // size expect no brackets.
    EXPECT_EQ(PictureProblemText(1, PictureProblem::Empty, "a.png", 0, 3), "Image vide (0 x 3 pixels) : a.png");
    EXPECT_EQ(PictureProblemText(3, PictureProblem::CannotOpen, "a.png"), "Cannot open the picture : a.png");
    EXPECT_EQ(PictureProblemText(1, PictureProblem::NoMemory, "a.png", 14142, 14142),
              "Pas assez de mémoire pour l'image (14142 x 14142 pixels) : a.png");
    EXPECT_EQ(PictureProblemText(2, PictureProblem::NoMemory, "a.png"), "Not enough memory for the picture : a.png");
    EXPECT_EQ(PictureProblemText(1, PictureProblem::TooMuchInk, "a.png"),
              "Trop d'encre pour amincir les traits (plus de 16 millions de pixels noirs) : a.png");
    EXPECT_EQ(PictureTextFor(1, PictureText::Cancel), "Annuler");
    EXPECT_EQ(PictureTextFor(0, PictureText::Thin), "Thin the lines to one pixel");
}

TEST_F(PictureCommand, OpensTheBitmapAndTheProjectFileBesideIt)
{
    // wing.jpeg's project file is wing.TVL, not wing.jTVL.
    test::WriteFile(dir.File("wing.TVL"), "OffsetZero 10 300 2\r\nOffsetImage 5 6\r\nECRAN 7 8\r\n");
    // The line is already one pixel thick, so the default thinning has nothing to take from its
    // middle, where it is checked below.
    const GreyImage grey = GreyOf(60, 40, [](int x, int y) { return y == 20 && x > 5 && x < 55 ? 0 : 230; });
    std::string name = dir.File("wing.jpeg");
    state.client = {800, 600};
    const std::optional<int> t = OpenPictureFile(state, f.messenger, name, Decoded(grey), PictureChoices{});
    ASSERT_TRUE(t);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(name, dir.File("wing.TVL"));
    ASSERT_TRUE(state.image);
    EXPECT_EQ(ImageDibWidth(*state.image), 60);
    EXPECT_EQ(ImageDibHeight(*state.image), 40);
    EXPECT_EQ(ImageDibPixel(state.image, 30, 20), 0);
    EXPECT_EQ(ImageDibPixel(state.image, 30, 21), 1);
    // The picture, 60 x 40, is smaller than the window, and the ranges follow the window's 800 x
    // 600.
    EXPECT_EQ(state.scrollRanges.vertical.max, 600);
    EXPECT_EQ(state.scrollRanges.horizontal.max, 800);
    // One point, read from the ECRAN line: the two points of SetUp are replaced, not added to.
    ASSERT_EQ(state.doc.drawing.count, 1);
    EXPECT_EQ(state.doc.drawing[0], (DrawingPoint{7, 8}));
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{5, 6}));

    // Without a project file: an empty Drawing, the picture's middle on the zero line.
    std::string other = dir.File("other.png");
    // The same state is used again on purpose: the point loaded with the first picture must be
    // gone, and the picture's height of 40 gives the offset 40 / 2 = 20.
    ASSERT_TRUE(OpenPictureFile(state, f.messenger, other, Decoded(grey), PictureChoices{}));
    EXPECT_EQ(state.doc.drawing.count, 0);
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{10, 20}));
    EXPECT_EQ(other, dir.File("other.TVL"));
}

TEST_F(PictureCommand, TheChoicesChangeTheCut)
{
    // A thick bar, a speck and a lighter line.
    const GreyImage grey = GreyOf(80, 60, [](int x, int y) {
        if (x >= 10 && x < 70 && y >= 10 && y < 15)
            return 0;
        if (x == 40 && y == 40)
            return 0;
        if (y == 50 && x >= 10 && x < 30)
            return 150;
        return 250;
    });
    // Opens the picture from its grey levels each time, with a new name, so one set of choices
    // cannot influence the next.
    const auto inkOf = [&](const PictureChoices& c) {
        std::string name = "x.png";
        EXPECT_TRUE(OpenPictureFile(state, f.messenger, name, Decoded(grey), c));
        int n = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 80; ++x)
                n += ImageDibPixel(state.image, x, y) == 0;
        }
        return n;
    };
    PictureChoices all;
    all.keepLargest = false;
    all.thin = false;
    all.threshold = 200;
    EXPECT_EQ(inkOf(all), 300 + 1 + 20);
    all.threshold = 100; // the lighter line is paper now
    EXPECT_EQ(inkOf(all), 300 + 1);
    // The threshold of 100 still holds, so the lighter line stays out and only the single-pixel
    // speck is left to drop.
    all.minSpeck = 2;
    EXPECT_EQ(inkOf(all), 300);
    PictureChoices defaults; // keep the largest, thin
    defaults.threshold = 200;
    const int thin = inkOf(defaults);
    // One pixel per column of the bar gives at most 60, and the ends may draw in by 5 in all.
    // Keeping the lighter line or leaving the bar thick would go past the upper bound.
    EXPECT_GE(thin, 55);
    EXPECT_LE(thin, 60);
}

TEST_F(PictureCommand, PreviewLeavesTheDrawing)
{
    PreviewPictureBitmap(state, MakeBlackAndWhiteDib(MaskOf(50, 900, [](int, int) { return false; })));
    EXPECT_EQ(ImageDibHeight(*state.image), 900);
    EXPECT_EQ(state.scrollRanges.vertical.max, 900);
    // Half of the height, 900 / 2 = 450, puts the picture's middle on the zero line, as when a
    // picture is opened without a project file.
    EXPECT_EQ(state.doc.imageOffset, (ImageOffset{10, 450}));
    // Unlike OpenPictureFile, the preview replaces the bitmap and its placing only; the two points
    // and the file name set in SetUp must survive it.
    EXPECT_EQ(state.doc.drawing.count, 2);
    EXPECT_EQ(state.fileName, "before");
}

} // namespace
} // namespace tv
