// Each stage of a trace on its own, on the A4 600 dpi page of a rib's profile:
// the one-bit page from the bitmap, the contours (packed and grey), the
// construction lines' stage, the smoothing, the look for a grid, the whole
// curve; and the photo's page search, evening-out, histogram and cut.
#include "bench/BenchData.h"
#include "picture/BitmapPicture.h"
#include "picture/InkMask.h"
#include "picture/PageStraighten.h"
#include "picture/PictureToBitmap.h"
#include "picture/trace/GridLines.h"
#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineCurve.h"
#include "picture/trace/OutlineTracer.h"
#include "picture/trace/StraightStrokes.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const tv::GreyImage& Page()
{
    static const tv::GreyImage page = tv::bench::A4ProfilePage();
    return page;
}

const tv::ImageDib& PageDib()
{
    static const tv::ImageDib dib = tv::MakeBlackAndWhiteDib(tv::ThresholdGrey(Page(), 127));
    return dib;
}

const tv::TracePicture& PackedPicture()
{
    static const tv::TracePicture picture = tv::BitmapTracePicture(PageDib());
    return picture;
}

// The page as a grey photo of it: the line a little blurred, the light uneven.
const tv::GreyImage& PhotoPage()
{
    static const tv::GreyImage photo = [] {
        tv::GreyImage g = Page();
        for (std::int32_t y = 0; y < g.height; ++y)
            for (std::int32_t x = 0; x < g.width; ++x) {
                std::uint8_t& p = g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                                           static_cast<std::size_t>(x)];
                const int light = 200 + (x + y) * 50 / (g.width + g.height);
                p = static_cast<std::uint8_t>(p == 0 ? 40 : std::min(255, light + (x * 7 + y * 13) % 9));
            }
        return g;
    }();
    return photo;
}

void BM_BitmapTracePicture(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::TracePicture picture = tv::BitmapTracePicture(PageDib());
        benchmark::DoNotOptimize(picture.bits.words.data());
    }
}
BENCHMARK(BM_BitmapTracePicture)->Unit(benchmark::kMillisecond);

void BM_InkContoursPacked(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::InkContours c = tv::TraceInkContours(PackedPicture().bits, 24, 8'000'000, {});
        benchmark::DoNotOptimize(c.loops.data());
    }
}
BENCHMARK(BM_InkContoursPacked)->Unit(benchmark::kMillisecond);

void BM_InkContoursGrey(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::InkContours c = tv::TraceInkContours(Page(), 127, 24, 8'000'000, {});
        benchmark::DoNotOptimize(c.loops.data());
    }
}
BENCHMARK(BM_InkContoursGrey)->Unit(benchmark::kMillisecond);

void BM_StraightStrokesPacked(benchmark::State& st)
{
    // The page holds the profile alone: nothing is taken out, and this is
    // what the stage adds to every trace.
    const tv::InkContours c = tv::TraceInkContours(PackedPicture().bits, 24, 8'000'000, {});
    for (auto _ : st) {
        const tv::StrokeCleaning cleaning = tv::TakeOutStraightStrokes(PackedPicture(), c.loops, {});
        if (cleaning.picture)
            st.SkipWithError("a line was taken out of the clean page");
        benchmark::DoNotOptimize(cleaning.linesTakenOut);
    }
}
BENCHMARK(BM_StraightStrokesPacked)->Unit(benchmark::kMillisecond);

// The look for a printed grid on a page with none: its first rows only.
void BM_GridLookPacked(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::GridCleaning g = tv::TakeOutGrid(PackedPicture(), [] { return true; });
        benchmark::DoNotOptimize(g.linesTakenOut);
    }
}
BENCHMARK(BM_GridLookPacked)->Unit(benchmark::kMillisecond);

void BM_GridLookGrey(benchmark::State& st)
{
    const tv::TracePicture picture{Page(), 127};
    for (auto _ : st) {
        const tv::GridCleaning g = tv::TakeOutGrid(picture, [] { return true; });
        benchmark::DoNotOptimize(g.linesTakenOut);
    }
}
BENCHMARK(BM_GridLookGrey)->Unit(benchmark::kMillisecond);

void BM_SmoothLoop(benchmark::State& st)
{
    const tv::InkContours c = tv::TraceInkContours(PackedPicture().bits, 24, 8'000'000, {});
    const auto longest = std::max_element(c.loops.begin(), c.loops.end(),
                                          [](const tv::InkLoop& a, const tv::InkLoop& b) {
                                              return a.points.size() < b.points.size();
                                          });
    const std::vector<tv::CurvePoint> loop = tv::ResampleLoop(longest->points, 0.5);
    for (auto _ : st) {
        const std::vector<tv::CurvePoint> smooth = tv::SmoothLoop(loop, 0.5);
        benchmark::DoNotOptimize(smooth.data());
    }
    st.counters["samples"] = static_cast<double>(loop.size());
}
BENCHMARK(BM_SmoothLoop)->Unit(benchmark::kMillisecond);

void BM_OutlineCurvePacked(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::TracedCurve curve = tv::FindOutlineCurve(PackedPicture(), {});
        if (curve.status != tv::TraceStatus::Ok)
            st.SkipWithError("the profile did not trace");
        benchmark::DoNotOptimize(curve.points.data());
    }
}
BENCHMARK(BM_OutlineCurvePacked)->Unit(benchmark::kMillisecond);

// A scan, which has no page edge: the search that every photo's open runs.
void BM_FindPageNoPage(benchmark::State& st)
{
    for (auto _ : st) {
        const std::optional<tv::PageQuad> quad = tv::FindPage(PhotoPage());
        benchmark::DoNotOptimize(quad);
    }
}
BENCHMARK(BM_FindPageNoPage)->Unit(benchmark::kMillisecond);

void BM_EvenOutPaper(benchmark::State& st)
{
    tv::GreyImage work = PhotoPage();
    for (auto _ : st) {
        st.PauseTiming();
        std::copy(PhotoPage().pixels.begin(), PhotoPage().pixels.end(), work.pixels.begin());
        st.ResumeTiming();
        tv::EvenOutPaperInPlace(work);
        benchmark::DoNotOptimize(work.pixels.data());
    }
}
BENCHMARK(BM_EvenOutPaper)->Unit(benchmark::kMillisecond);

// As the picture command evens out: with the result's histogram; on the
// photo, and on the clean scan (white paper everywhere).
void EvenOutWithHistogram(benchmark::State& st, const tv::GreyImage& picture)
{
    tv::GreyImage work = picture;
    tv::GreyHistogram histogram{};
    for (auto _ : st) {
        st.PauseTiming();
        std::copy(picture.pixels.begin(), picture.pixels.end(), work.pixels.begin());
        st.ResumeTiming();
        tv::EvenOutPaperInPlace(work, &histogram);
        benchmark::DoNotOptimize(histogram.data());
    }
}

void BM_EvenOutPaperAndHistogram(benchmark::State& st)
{
    EvenOutWithHistogram(st, PhotoPage());
}
BENCHMARK(BM_EvenOutPaperAndHistogram)->Unit(benchmark::kMillisecond);

void BM_EvenOutPaperAndHistogramScan(benchmark::State& st)
{
    EvenOutWithHistogram(st, Page());
}
BENCHMARK(BM_EvenOutPaperAndHistogramScan)->Unit(benchmark::kMillisecond);

void BM_HistogramOf(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::GreyHistogram h = tv::HistogramOf(PhotoPage());
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(BM_HistogramOf)->Unit(benchmark::kMillisecond);

void BM_ThresholdGrey(benchmark::State& st)
{
    for (auto _ : st) {
        const tv::InkMask mask = tv::ThresholdGrey(PhotoPage(), 127);
        benchmark::DoNotOptimize(mask.ink.data());
    }
}
BENCHMARK(BM_ThresholdGrey)->Unit(benchmark::kMillisecond);

} // namespace
