// The picture cut on whole pages at the sizes users have: the automatic
// threshold on a noisy photo, a clean scan and filled shapes.
#include "picture/GreyImage.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "tests/PagePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tv {
namespace {

using test::Page;
using test::PagePoint;

GreyHistogram GaussianPaper(int level, double sigma, std::uint64_t pixels)
{
    GreyHistogram h{};
    std::mt19937 rng(3);
    std::normal_distribution<double> grain(level, sigma);
    for (std::uint64_t i = 0; i < pixels; ++i)
        ++h[static_cast<std::size_t>(std::clamp(std::lround(grain(rng)), 0L, 255L))];
    return h;
}

TEST(AutomaticThreshold, StaysOutOfThePapersGrainAndIsOtsusElsewhere)
{
    // A thin line, 0.07 % of the page, on paper of grain 5: Otsu splits the
    // grain; the automatic threshold stays six spreads below the paper.
    GreyHistogram faint = GaussianPaper(240, 5.0, 1'000'000);
    faint[150] += 700;
    EXPECT_GT(OtsuThreshold(faint), 225);
    EXPECT_LE(AutomaticThreshold(faint), 240 - 6 * 5 + 1);
    EXPECT_GE(AutomaticThreshold(faint), 150);

    // Where Otsu already cuts between ink and paper it is kept.
    GreyHistogram filled = GaussianPaper(240, 5.0, 1'000'000);
    filled[60] += 300'000;
    EXPECT_EQ(AutomaticThreshold(filled), OtsuThreshold(filled));
    GreyHistogram clean{};
    clean[0] = 10;
    clean[255] = 990;
    EXPECT_EQ(AutomaticThreshold(clean), 127);
    EXPECT_EQ(AutomaticThreshold(GreyHistogram{}), 127);

    // Paper so noisy that six spreads reach below black: Otsu's.
    const GreyHistogram snow = GaussianPaper(128, 40.0, 100'000);
    EXPECT_EQ(AutomaticThreshold(snow), OtsuThreshold(snow));
}

double Distance(double x, double y, const std::vector<PagePoint>& outline)
{
    double best = 1e30;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        best = std::min(best, test::SegmentDistance(x, y, outline[i], outline[i + 1]));
    return best;
}

bool Inside(double x, double y, const std::vector<PagePoint>& outline)
{
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const PagePoint a = outline[i], b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Each page cut with the picture command's defaults before the thinning
// (threshold automatic, only the largest island): a drawn line stays whole
// and alone (nothing of the grain kept, no gap along it), a filled shape
// keeps all its ink (no hole where the paper estimate took it for paper).
TEST(PictureCut, EveryPageKeepsItsWholeOutlineWithTheAutomaticThreshold)
{
    const std::vector<PagePoint> chords = test::AirfoilInChords("clarky.dat");
    PictureChoices choices;
    choices.thin = false;
    for (Page (*make)(const std::vector<PagePoint>&) :
         {test::NoisyA4Photo, test::CleanA4Scan, test::FilledRibPhoto, test::SolidPrint}) {
        const Page page = make(chords);
        const PreparedPicture prepared = PreparePicture(page.grey);
        const InkMask cut = CutPicture(prepared, choices).value();
        SCOPED_TRACE(std::string(page.what) + ", threshold " + std::to_string(prepared.autoThreshold));
        const auto ink = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < cut.width && y < cut.height &&
                   cut.ink[static_cast<std::size_t>(y) * cut.width + x] != 0;
        };
        std::int64_t inside = 0, astray = 0, total = 0;
        for (int y = 0; y < cut.height; ++y) {
            for (int x = 0; x < cut.width; ++x) {
                if (!ink(x, y))
                    continue;
                ++total;
                const double cx = x + 0.5, cy = y + 0.5;
                if (page.filled ? Inside(cx, cy, page.outline) : Distance(cx, cy, page.outline) <= 3.0)
                    ++inside;
                else if (!page.filled || Distance(cx, cy, page.outline) > 2.0)
                    ++astray;
            }
        }
        EXPECT_EQ(astray, 0);
        if (page.filled) {
            double area = 0;
            for (std::size_t i = 0, j = page.outline.size() - 1; i < page.outline.size(); j = i++)
                area += (page.outline[j].x - page.outline[i].x) * (page.outline[j].y + page.outline[i].y) / 2;
            EXPECT_GT(inside, 0.995 * std::abs(area));
        }
        // Along the whole outline, ink within two pixels of every point.
        std::int64_t gaps = 0;
        for (std::size_t i = 0; i + 1 < page.outline.size(); ++i) {
            const PagePoint a = page.outline[i], b = page.outline[i + 1];
            const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)) + 1;
            for (int k = 0; k < steps; ++k) {
                const int x = static_cast<int>(a.x + (b.x - a.x) * k / steps);
                const int y = static_cast<int>(a.y + (b.y - a.y) * k / steps);
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx)
                        near = ink(x + dx, y + dy);
                gaps += near ? 0 : 1;
            }
        }
        EXPECT_EQ(gaps, 0);
        EXPECT_GT(total, 0);
    }
}

} // namespace
} // namespace tv
