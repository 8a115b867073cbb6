// Benchmarks of the outline tracer on an A4 600 dpi one-bit scan of a rib's profile.
#include "bench/BenchData.h"
#include "picture/OutlineTracer.h"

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

} // namespace
