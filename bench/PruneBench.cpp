// Cost of thinning out collinear points on a full Drawing, for the shapes that
// make the pass do the most work. Every removal shifts the tail down by one,
// so the worst case removes as many points as possible while they are near
// the front: one straight run of 3000 points removes 2998 points, all at
// index 1, moving about n * n / 2 points in all when the tail is shifted at
// each removal. The other shapes bound a pass that compacts in one sweep,
// whose cost is the number of collinearity tests.
#include "core/Drawing.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using tv::Drawing;
using tv::MaxPoints;

Drawing StraightRun()
{
    Drawing d;
    for (int i = 0; i < MaxPoints; ++i)
        d[i] = {i, i};
    d.count = MaxPoints;
    return d;
}

// All on one vertical: every slope is the largest float, so all collinear too.
Drawing VerticalRun()
{
    Drawing d;
    for (int i = 0; i < MaxPoints; ++i)
        d[i] = {0, (i % 2 ? -i : i)};
    d.count = MaxPoints;
    return d;
}

// Two straight halves: half the removals happen after the corner.
Drawing TwoRuns()
{
    Drawing d;
    for (int i = 0; i < MaxPoints; ++i)
        d[i] = i < MaxPoints / 2 ? tv::DrawingPoint{i, 0} : tv::DrawingPoint{MaxPoints / 2, i - MaxPoints / 2};
    d.count = MaxPoints;
    return d;
}

// A strictly convex curve, no three points collinear: only the tests, no removal.
Drawing Parabola()
{
    Drawing d;
    for (int i = 0; i < MaxPoints; ++i)
        d[i] = {i, i * i};
    d.count = MaxPoints;
    return d;
}

void Run(benchmark::State& state, const Drawing& input)
{
    Drawing d;
    for (auto _ : state) {
        state.PauseTiming();
        d = input; // restore the input; not timed
        state.ResumeTiming();
        tv::PruneCollinearPoints(d);
        benchmark::DoNotOptimize(d.count);
        benchmark::ClobberMemory();
    }
    state.counters["points_left"] = d.count;
}

void BM_PruneStraightRun(benchmark::State& state) { Run(state, StraightRun()); }
void BM_PruneVerticalRun(benchmark::State& state) { Run(state, VerticalRun()); }
void BM_PruneTwoRuns(benchmark::State& state) { Run(state, TwoRuns()); }
void BM_PruneNoCollinear(benchmark::State& state) { Run(state, Parabola()); }

BENCHMARK(BM_PruneStraightRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneVerticalRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneTwoRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneNoCollinear)->Unit(benchmark::kMillisecond);

} // namespace
