// Benchmarks of the picture cut on an A4 600 dpi grey page: evening-out with Otsu, then the cut to the one-bit bitmap.
#include "picture/PictureToBitmap.h"
#include "picture/Thinning.h"
#include "tests/PagePictures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;

// A photographed page: paper lit from one corner with grain, a profile's
// outline three pixels thick, a caption and scattered specks.
const tv::GreyImage& Page()
{
    static const tv::GreyImage page = [] {
        tv::GreyImage g;
        g.width = PageWidth;
        g.height = PageHeight;
        g.pixels.resize(static_cast<std::size_t>(PageWidth) * PageHeight);
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> grain(-6, 6);
        for (int y = 0; y < PageHeight; ++y)
            for (int x = 0; x < PageWidth; ++x)
                g.pixels[static_cast<std::size_t>(y) * PageWidth + x] =
                    static_cast<std::uint8_t>(170 + 70 * (PageWidth - x + PageHeight - y) / (PageWidth + PageHeight) +
                                              grain(rng));
        const auto ink = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < PageWidth && y < PageHeight)
                g.pixels[static_cast<std::size_t>(y) * PageWidth + x] = 50;
        };
        for (int k = 0; k < 40000; ++k) {
            const double t = 2 * 3.14159265358979 * k / 40000;
            const int cx = static_cast<int>(2480 + 2000 * std::cos(t)), cy = static_cast<int>(3000 + 400 * std::sin(t));
            for (int d = -1; d <= 1; ++d)
                for (int e = -1; e <= 1; ++e)
                    ink(cx + d, cy + e);
        }
        for (int y = 4000; y < 4040; ++y)
            for (int x = 600; x < 1800; ++x)
                if ((x / 12 + y / 8) % 3 == 0)
                    ink(x, y);
        std::uniform_int_distribution<int> px(0, PageWidth - 1), py(0, PageHeight - 1);
        for (int k = 0; k < 3000; ++k)
            ink(px(rng), py(rng));
        return g;
    }();
    return page;
}

void BM_PreparePicture(benchmark::State& st)
{
    const tv::GreyImage& page = Page();
    for (auto _ : st)
        benchmark::DoNotOptimize(tv::PreparePicture(page));
}
BENCHMARK(BM_PreparePicture)->Unit(benchmark::kMillisecond);

// What the dialog redoes at each change of the threshold or the choices.
void BM_CutToBitmap(benchmark::State& st)
{
    const tv::PreparedPicture prepared = tv::PreparePicture(Page());
    tv::PictureChoices choices;
    choices.minSpeck = st.range(0);
    for (auto _ : st)
        benchmark::DoNotOptimize(tv::MakeBlackAndWhiteDib(*tv::CutPicture(prepared, choices)));
}
BENCHMARK(BM_CutToBitmap)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

// The whole cut of an A4 600 dpi page with the automatic threshold, as the
// picture command makes it: a clean scan, and a noisy vignetted photo whose
// ink is 0.07 % of the page (its cut must cost no more than the clean one's).
void BM_CutA4Page(benchmark::State& st)
{
    const std::vector<tv::test::PagePoint> chords = tv::test::AirfoilInChords("clarky.dat");
    const tv::test::Page page = st.range(0) == 0 ? tv::test::CleanA4Scan(chords) : tv::test::NoisyA4Photo(chords);
    st.SetLabel(page.what);
    for (auto _ : st) {
        const tv::PreparedPicture prepared = tv::PreparePicture(page.grey);
        benchmark::DoNotOptimize(tv::CutPicture(prepared, tv::PictureChoices{}));
    }
}
BENCHMARK(BM_CutA4Page)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Thinning a filled disc across a 4000 x 3000 photo (5.7 million pixels of
// ink): the work follows the ink's border, pass after pass.
void BM_ThinFilledDisc(benchmark::State& st)
{
    tv::InkMask disc;
    disc.width = 4000;
    disc.height = 3000;
    disc.ink.resize(std::size_t{4000} * 3000);
    for (int y = 0; y < 3000; ++y)
        for (int x = 0; x < 4000; ++x)
            disc.ink[std::size_t(y) * 4000 + x] = std::hypot(x - 2000, y - 1500) < 1350 ? 1 : 0;
    for (auto _ : st) {
        tv::InkMask thin = disc;
        benchmark::DoNotOptimize(tv::ThinLines(thin));
    }
}
BENCHMARK(BM_ThinFilledDisc)->Unit(benchmark::kMillisecond);

} // namespace
