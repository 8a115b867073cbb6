// Timing of the WNG writer (its selection sort is quadratic) and reader on a full Drawing.
#include "files/WngFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A closed profile of MaxPoints points, trailing edge first, upper surface then lower.
std::unique_ptr<tv::Drawing> FullProfile()
{
    auto d = std::make_unique<tv::Drawing>();
    const int half = tv::MaxPoints / 2;
    for (int i = 0; i < tv::MaxPoints; ++i) {
        const double t = i < half ? 1.0 - double(i) / half : double(i - half) / half;
        const double y = 60.0 * std::sqrt(t) * (1.0 - t) * (i < half ? 1 : -1);
        (*d)[d->count++] = {static_cast<std::int32_t>(t * 790), static_cast<std::int32_t>(y)};
    }
    return d;
}

void BM_WngFileText(benchmark::State& state)
{
    const auto d = FullProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::WngFileText(*d, 7.91f, "wing.WNG"));
}
BENCHMARK(BM_WngFileText)->Unit(benchmark::kMillisecond);

void BM_ParseWngText(benchmark::State& state)
{
    const std::string text = tv::WngFileText(*FullProfile(), 7.91f, "wing.WNG");
    auto d = std::make_unique<tv::Drawing>();
    auto profile = std::make_unique<tv::NormalisedProfile>();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::ParseWngText(text, 7.91f, *d, *profile));
}
BENCHMARK(BM_ParseWngText)->Unit(benchmark::kMillisecond);

} // namespace
