// Timing of the outline recognition on an airfoil outline of about 3000 ink
// pixels as displayed, at zoom 1 and zoom 4.
#include "recognition/Recognition.h"
#include "text/Messages.h"
#include "tests/BmpBuilder.h"
#include "paint/FramePlan.h"
#include "paint/ImageRendering.h"
#include "text/SilentUi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A symmetric 12 % section outline, one pixel thick, chord pixels long.
bool OnOutline(int x, int y, int chord, int cy)
{
    const auto half = [chord](int c) {
        const double t = static_cast<double>(c) / chord;
        return 0.6 * chord * (0.2969 * std::sqrt(t) - t * (0.1260 + t * (0.3516 - t * (0.2843 - t * 0.1015))));
    };
    if (x < 0 || x >= chord)
        return false;
    const int lo = static_cast<int>(std::floor(std::min(half(x), half(x + 1))));
    const int hi = static_cast<int>(std::ceil(std::max(half(x), half(x + 1))));
    const int d = std::abs(y - cy);
    return d >= lo && d <= std::max(lo, hi - 1);
}

std::string OutlineBmp(int width, int height, int chord)
{
    tv::test::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.palette = {0xFFFFFF, 0x000000}; // index 0 white, 1 black
    layout.pixel = [=](int x, int y) { return OnOutline(x, y, chord, height / 2) ? 1 : 0; };
    return tv::test::MakeBmp(layout);
}

int CountInk(const tv::AppState& s)
{
    const tv::ImagePlacement placed = tv::PlaceImage(tv::ImageDibWidth(*s.image), tv::ImageDibHeight(*s.image),
                                                     s.doc.view, s.doc.imageOffset, s.client);
    tv::ClientPixels px;
    tv::RenderImageToClient(*s.image, placed.stretch, s.client.width, s.client.height, px);
    int n = 0;
    for (std::uint32_t p : px.rgb)
        n += p == tv::Black;
    return n;
}

// The largest outline whose rendering holds at most 3000 ink pixels.
tv::AppState OutlineState(float zoom)
{
    tv::AppState s;
    s.client = {1280, 800};
    s.doc.view = {10, 0, zoom};
    for (int chord = static_cast<int>(1400 / zoom); chord > 10; chord -= 1) {
        const int width = chord + 10;
        const int height = static_cast<int>(0.2 * chord) + 10;
        s.image = tv::DecodeImageDib(OutlineBmp(width, height, chord));
        s.doc.imageOffset = {0, height / 2};
        s.doc.view.originY = height / 2 + 10; // the picture's top 10 units below the window's
        if (CountInk(s) <= tv::MaxPoints)
            break;
    }
    s.paintedImageRect = tv::PlaceImage(tv::ImageDibWidth(*s.image), tv::ImageDibHeight(*s.image), s.doc.view,
                                        s.doc.imageOffset, s.client)
                             .rect;
    return s;
}

void BM_RecogniseOutline(benchmark::State& bench, float zoom)
{
    tv::AppState s = OutlineState(zoom);
    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    const int ink = CountInk(s);
    for (auto _ : bench) {
        tv::RecogniseOutline(s, messenger);
        benchmark::DoNotOptimize(s.doc.drawing.count);
    }
    bench.counters["ink"] = ink;
    bench.counters["points"] = s.doc.drawing.count;
}
BENCHMARK_CAPTURE(BM_RecogniseOutline, zoom1, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecogniseOutline, zoom4, 4.0f)->Unit(benchmark::kMillisecond);

// The chaining alone on the worst spread for it: 3000 candidates packed in a
// 60 x 50 block, every one of them within reach of every other.
void BM_ChainDenseBlock(benchmark::State& bench)
{
    tv::InkCandidates ink;
    for (int y = 49; y >= 0; --y)
        for (int x = 0; x < 60; ++x)
            ink.points[static_cast<std::size_t>(ink.count++)] = {x, y};
    tv::Drawing d;
    for (auto _ : bench) {
        tv::ChainInkCandidates(ink, d);
        benchmark::DoNotOptimize(d.count);
    }
    bench.counters["points"] = d.count;
}
BENCHMARK(BM_ChainDenseBlock)->Unit(benchmark::kMillisecond);

// 3000 candidates scattered at random over 2000 x 2000 units: long searches.
void BM_ChainScattered(benchmark::State& bench)
{
    tv::InkCandidates ink;
    std::uint32_t r = 12345;
    const auto next = [&r] { r = r * 1103515245u + 12345u; return static_cast<std::int32_t>((r >> 8) % 2000); };
    for (int i = 0; i < tv::MaxPoints; ++i)
        ink.points[static_cast<std::size_t>(ink.count++)] = {next(), next()};
    tv::Drawing d;
    for (auto _ : bench) {
        tv::ChainInkCandidates(ink, d);
        benchmark::DoNotOptimize(d.count);
    }
    bench.counters["points"] = d.count;
}
BENCHMARK(BM_ChainScattered)->Unit(benchmark::kMillisecond);

} // namespace
