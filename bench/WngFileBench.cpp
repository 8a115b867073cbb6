// Timing of the WNG writer (its selection sort is quadratic) and reader on a full Drawing.
#include "bench/BenchData.h"
#include "files/WngFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void BM_WngFileText(benchmark::State& state)
{
    const auto d = tv::bench::FullProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::WngFileText(*d, 7.91f, "wing.WNG"));
}
BENCHMARK(BM_WngFileText)->Unit(benchmark::kMillisecond);

void BM_ParseWngText(benchmark::State& state)
{
    const std::string text = tv::WngFileText(*tv::bench::FullProfile(), 7.91f, "wing.WNG");
    auto d = std::make_unique<tv::Drawing>();
    auto profile = std::make_unique<tv::NormalisedProfile>();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::ParseWngText(text, 7.91f, *d, *profile));
}
BENCHMARK(BM_ParseWngText)->Unit(benchmark::kMillisecond);

} // namespace
