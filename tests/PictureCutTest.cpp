// The picture cut on whole pages at the sizes users have: the automatic
// threshold on a noisy photo, a clean scan and filled shapes.
#include "picture/GreyImage.h"
#include "picture/InkMask.h"
#include "picture/PictureToBitmap.h"
#include "tests/PageChecks.h"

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

    // Grain of 25 levels: six spreads below the paper reach into the ink's
    // own peak; the valley between the two holds.
    GreyHistogram coarse = GaussianPaper(216, 28.0, 1'000'000);
    const GreyHistogram ink = GaussianPaper(76, 20.0, 20'000);
    for (std::size_t level = 0; level < 256; ++level)
        coarse[level] += ink[level];
    EXPECT_GT(AutomaticThreshold(coarse), 100);
    EXPECT_LT(AutomaticThreshold(coarse), 140);

    // Paper so noisy that six spreads reach below black: Otsu's.
    const GreyHistogram snow = GaussianPaper(128, 40.0, 100'000);
    EXPECT_EQ(AutomaticThreshold(snow), OtsuThreshold(snow));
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
         {test::NoisyA4Photo, test::CleanA4Scan, test::GreyA4Scan, test::FilledRibPhoto, test::SolidPrint}) {
        const Page page = make(chords);
        const PreparedPicture prepared = PreparePicture(page.grey);
        const InkMask cut = CutPicture(prepared, choices).value();
        SCOPED_TRACE(std::string(page.what) + ", threshold " + std::to_string(prepared.autoThreshold));
        test::ExpectWholeOutline(page, cut);
    }
}

} // namespace
} // namespace tv
