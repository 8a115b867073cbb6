// Benchmarks of the outline tracer on an A4 600 dpi one-bit scan of a rib's profile.
#include "bench/BenchData.h"
#include "picture/trace/OutlineTracer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TraceA4Scan(benchmark::State& st)
{
    const tv::TracePicture page{tv::bench::A4ProfilePage(), 127};
    tv::TraceRequest request;
    request.pointCount = static_cast<int>(st.range(0));
    for (auto _ : st) {
        const tv::TracedOutline outline = tv::TraceOutline(page, request);
        if (outline.status != tv::TraceStatus::Ok)
            st.SkipWithError("the profile did not trace");
        benchmark::DoNotOptimize(outline.points.data());
    }
}
BENCHMARK(BM_TraceA4Scan)->Arg(160)->Arg(3000)->Unit(benchmark::kMillisecond);

// A change of the count or the spacing in the trace dialog: the curve of the
// A4 scan found once, only its stations made again.
void BM_RestationA4Curve(benchmark::State& st)
{
    const tv::TracePicture page{tv::bench::A4ProfilePage(), 127};
    const tv::TracedCurve curve = tv::FindOutlineCurve(page, {});
    if (curve.status != tv::TraceStatus::Ok) {
        st.SkipWithError("the profile did not trace");
        return;
    }
    tv::TraceRequest request;
    request.pointCount = static_cast<int>(st.range(0));
    request.spacing = st.range(1) != 0 ? tv::PointSpacing::Even : tv::PointSpacing::Cosine;
    for (auto _ : st) {
        const tv::TracedOutline outline = tv::StationsOnCurve(curve, request);
        if (outline.status != tv::TraceStatus::Ok)
            st.SkipWithError("the curve did not station");
        benchmark::DoNotOptimize(outline.points.data());
    }
}
BENCHMARK(BM_RestationA4Curve)->Args({160, 0})->Args({3000, 0})->Args({3000, 1})->Unit(benchmark::kMillisecond);

// The same scan with the line broken (an 8 px gap in the upper surface) and a
// plot's axes beside it: the gap bridged in the profile's box.
void BM_TraceA4BrokenScan(benchmark::State& st)
{
    tv::TracePicture page{tv::bench::A4ProfilePage(), 127};
    tv::GreyImage& g = page.grey;
    const auto at = [&](int x, int y) -> std::uint8_t& { return g.pixels[static_cast<std::size_t>(y) * g.width + x]; };
    for (int y = 500; y < 6500; ++y)
        at(150, y) = 0;
    for (int x = 150; x < 4900; ++x)
        at(x, 6500) = 0;
    for (int y = 0; y < 3100; ++y)
        for (int x = 2000; x < 2008; ++x)
            at(x, y) = 255;
    for (auto _ : st) {
        const tv::TracedOutline outline = tv::TraceOutline(page, tv::TraceRequest{});
        if (outline.status != tv::TraceStatus::Ok)
            st.SkipWithError("the profile did not trace");
        benchmark::DoNotOptimize(outline.points.data());
    }
}
BENCHMARK(BM_TraceA4BrokenScan)->Unit(benchmark::kMillisecond);

} // namespace
