// Timing of the deformations on a full Drawing of 3000 points.
#include "transform/Transformations.h"

#include "core/Drawing.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

tv::Drawing FullDrawing()
{
    tv::Drawing d;
    for (int i = 0; i < tv::MaxPoints; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / tv::MaxPoints;
        // The casts cut towards zero, so neighbours can coincide: point 0 is (600, 0), while
        // points 1 to 5 all become (599, 0).
        d[i] = {static_cast<std::int32_t>(600 * std::cos(a)), static_cast<std::int32_t>(80 * std::sin(a))};
    }
    d.count = tv::MaxPoints;
    return d;
}

void BM_RotateDrawing(benchmark::State& bench)
{
    const tv::Drawing start = FullDrawing();
    tv::Drawing d = start;
    for (auto _ : bench) {
        // The rotation changes d in place, so each pass starts again from the same outline instead
        // of turning the last result further; this copy is part of the measured time.
        d = start;
        tv::RotateDrawing(d, 7);
        benchmark::DoNotOptimize(d.points[0]);
    }
}
BENCHMARK(BM_RotateDrawing)->Unit(benchmark::kMicrosecond);

void BM_ScaleDrawing(benchmark::State& bench)
{
    const tv::Drawing start = FullDrawing();
    tv::Drawing d = start;
    for (auto _ : bench) {
        // Restored for the same reason: without it the scale factor would compound from pass to
        // pass.
        d = start;
        tv::ScaleDrawing(d, tv::ScaleAxes::Both, tv::LineFactor, false);
        benchmark::DoNotOptimize(d.points[0]);
    }
}
BENCHMARK(BM_ScaleDrawing)->Unit(benchmark::kMicrosecond);

} // namespace
