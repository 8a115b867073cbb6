// Benchmarks of the construction lines' stage of the tracer: on a clean A4
// 600 dpi scan (what it costs when there is nothing to take out), on the
// same scan with a datum line and station lines crossing the profile, and
// on a 4000 x 3000 photo of a rib template.
#include "bench/BenchData.h"
#include "picture/PictureToBitmap.h"
#include "picture/trace/InkContours.h"
#include "picture/trace/OutlineTracer.h"
#include "picture/trace/StraightStrokes.h"
#include "tests/ProfileCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

// A straight one-pixel-or-more stroke, as a printer puts it.
void Stroke(tv::GreyImage& g, double x0, double y0, double x1, double y1, double width)
{
    const double len = std::hypot(x1 - x0, y1 - y0);
    for (double t = 0; t <= len; t += 0.25)
        for (double s = -width / 2; s <= width / 2; s += 0.25)
            tv::test::SetInk(g, static_cast<long>(std::floor(x0 + (x1 - x0) * t / len - (y1 - y0) * s / len)),
                             static_cast<long>(std::floor(y0 + (y1 - y0) * t / len + (x1 - x0) * s / len)));
}

tv::TracePicture A4WithLines()
{
    tv::TracePicture page{tv::bench::A4ProfilePage(), 127};
    Stroke(page.grey, 130, 3000, 4830, 3000, 3); // the datum line, 150 px past both ends
    for (int k = 1; k < 10; ++k)
        Stroke(page.grey, 280 + 440 * k, 2500, 280 + 440 * k, 3500, 2);
    return page;
}

tv::TracePicture PhotoOfTemplate()
{
    tv::test::Placement place;
    place.chord = 3200;
    place.left = 400;
    place.middle = 1500;
    const tv::test::TrueCurve truth(tv::test::ReadProfileFile("naca2412.dat"), place);
    tv::GreyImage ink = tv::test::BlankPage(4000, 3000, 255);
    tv::test::DrawThickLine(ink, truth.Points(), 4.0);
    Stroke(ink, 250, 1500, 3750, 1500, 3);
    const tv::PreparedPicture prepared = tv::PreparePicture(tv::test::PhotoOf(ink, 0.8, 0.8, 4.0, 11));
    return {prepared.evened, prepared.autoThreshold};
}

void StageOn(benchmark::State& st, const tv::TracePicture& picture)
{
    const tv::InkContours contours = tv::TraceInkContours(picture.grey, picture.threshold, 24, 8'000'000, {});
    for (auto _ : st) {
        const tv::StrokeCleaning cleaning = tv::TakeOutStraightStrokes(picture, contours.loops, {});
        benchmark::DoNotOptimize(cleaning.linesTakenOut);
        st.counters["lines"] = cleaning.linesTakenOut;
    }
}

void BM_StrokesCleanA4(benchmark::State& st)
{
    static const tv::TracePicture page{tv::bench::A4ProfilePage(), 127};
    StageOn(st, page);
}
BENCHMARK(BM_StrokesCleanA4)->Unit(benchmark::kMillisecond);

void BM_StrokesA4WithLines(benchmark::State& st)
{
    static const tv::TracePicture page = A4WithLines();
    StageOn(st, page);
}
BENCHMARK(BM_StrokesA4WithLines)->Unit(benchmark::kMillisecond);

void BM_StrokesTemplatePhoto(benchmark::State& st)
{
    static const tv::TracePicture photo = PhotoOfTemplate();
    StageOn(st, photo);
}
BENCHMARK(BM_StrokesTemplatePhoto)->Unit(benchmark::kMillisecond);

// The whole slow part on the page with lines, for comparison with
// BM_TraceA4Scan (TraceBench) on the clean page.
void BM_TraceA4WithLines(benchmark::State& st)
{
    static const tv::TracePicture page = A4WithLines();
    for (auto _ : st) {
        const tv::TracedOutline outline = tv::TraceOutline(page, tv::TraceRequest{});
        if (outline.status != tv::TraceStatus::Ok)
            st.SkipWithError("the profile did not trace");
        benchmark::DoNotOptimize(outline.points.data());
    }
}
BENCHMARK(BM_TraceA4WithLines)->Unit(benchmark::kMillisecond);

} // namespace
