// The wing files' work at users' sizes: re-stationing 3000 traced points at a profile's 3000 stations, finding and
// straightening the page of a 4000 x 3000 photo, and looking for a page on an A4 scan that has none.
#include "core/Numeric.h"
#include "picture/PageStraighten.h"
#include "tests/PagePhoto.h"
#include "transform/StationMatch.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A closed profile-like loop of n points in chords: a cosine-spaced
// NACA-style thickness round a flat chord.
std::vector<tv::ProfilePair> Loop(int n)
{
    std::vector<tv::ProfilePair> pairs;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * std::numbers::pi * i / n;
        const double x = (1.0 + std::cos(t)) / 2.0;
        const double thickness = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
        pairs.push_back({static_cast<float>(x), static_cast<float>(t < std::numbers::pi ? thickness : -thickness)});
    }
    return pairs;
}

void MatchStations3000(benchmark::State& state)
{
    const std::vector<tv::ProfilePair> profile = Loop(3000);
    tv::Drawing outline;
    for (const tv::ProfilePair& p : Loop(3000))
        outline[outline.count++] = {tv::RoundHalfUp(300 + 2400 * p.x), tv::RoundHalfUp(-900 + 2400 * p.y)};
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::MatchStations(outline, profile, 0.5));
}
BENCHMARK(MatchStations3000)->Unit(benchmark::kMillisecond);

tv::GreyImage PagePhoto()
{
    tv::test::Placement place;
    place.chord = 1100;
    place.left = 100;
    place.middle = 900;
    const tv::test::TrueCurve truth(tv::test::ReadProfileFile("e387.dat"), place);
    tv::test::Camera cam;
    cam.keystone = 0.08;
    cam.width = 4000;
    cam.height = 3000;
    cam.turnDegrees = 93.0; // the page across the landscape photo
    cam.scale = 1.5;
    return tv::test::PhotoOfPage(tv::test::PrintedPage(truth), tv::test::Projection(cam), 3);
}

void FindPage4000x3000(benchmark::State& state)
{
    const tv::GreyImage photo = PagePhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::FindPage(photo));
}
BENCHMARK(FindPage4000x3000)->Unit(benchmark::kMillisecond);

// The price every picture pays: an A4 page at 600 dpi, no page edge in it.
void FindPageOnAnA4Scan(benchmark::State& state)
{
    tv::GreyImage scan = tv::test::BlankPage(4960, 7016, 250);
    for (int x = 500; x < 4500; ++x)
        scan.pixels[static_cast<std::size_t>(3508) * 4960 + static_cast<std::size_t>(x)] = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::FindPage(scan));
}
BENCHMARK(FindPageOnAnA4Scan)->Unit(benchmark::kMillisecond);

void StraightenPage4000x3000(benchmark::State& state)
{
    const tv::GreyImage photo = PagePhoto();
    const std::optional<tv::PageQuad> quad = tv::FindPage(photo);
    if (!quad) {
        state.SkipWithError("no page found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::StraightenPage(photo, *quad));
}
BENCHMARK(StraightenPage4000x3000)->Unit(benchmark::kMillisecond);

// As the window runs it: the share done told after every row, a cancel asked.
void StraightenPage4000x3000Told(benchmark::State& state)
{
    const tv::GreyImage photo = PagePhoto();
    const std::optional<tv::PageQuad> quad = tv::FindPage(photo);
    if (!quad) {
        state.SkipWithError("no page found");
        return;
    }
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false};
    const tv::TraceProgress progress = [&](double share) {
        done = static_cast<int>(share * 1000.0);
        return !cancel.load();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::StraightenPage(photo, *quad, progress));
}
BENCHMARK(StraightenPage4000x3000Told)->Unit(benchmark::kMillisecond);

} // namespace
