// Timing of the DXF import of a 3000-segment outline, whose joining walk is quadratic.
#include "core/ViewTransform.h"
#include "files/DxfImport.h"
#include "files/NumberFormat.h"
#include "text/Messages.h"
#include "text/SilentUi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A closed profile drawn as MaxDxfSegments LINEs in shuffled order, every
// third one reversed, so the walk has to search for every piece.
std::string ShuffledProfileDxf()
{
    const int n = tv::MaxDxfSegments;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        const double t = 0.5 + 0.5 * std::cos(a);
        // The last term lifts y steadily with i: with 3000 points it adds 0 at the first and 29.99
        // at the last, so the piece that closes the outline is about 30 units high.
        points.emplace_back(100.0 * t, 12.0 * std::sqrt(t) * (1.0 - t) * (std::sin(a) >= 0 ? 1 : -1) + 0.01 * i);
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // The fixed seed repeats the same shuffle on each call, so both benchmarks work on the same
    // segments and runs can be compared.
    std::mt19937 random(12345);
    std::shuffle(order.begin(), order.end(), random);

    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    // Appends one DXF pair, the group code on its own line and the value on the next; it writes
    // into text, so the order of calls is the order in the file.
    auto number = [&](int code, double v) {
        tv::AppendInt(text, code);
        text += "\r\n";
        tv::AppendFixed(text, v, 0, 6);
        text += "\r\n";
    };
    for (int k = 0; k < n; ++k) {
        const int i = order[static_cast<std::size_t>(k)];
        auto p = points[static_cast<std::size_t>(i)];
        // The remainder joins the last point back to point 0, which closes the outline: for n =
        // 3000, i = 2999 gives 0.
        auto q = points[static_cast<std::size_t>((i + 1) % n)];
        // Counts by place in the shuffled file, so the LINEs at k = 0, 3, 6 run backwards; only
        // the local copies are swapped.
        if (k % 3 == 0)
            std::swap(p, q);
        text += "  0\r\nLINE\r\n  8\r\n0\r\n";
        // Codes 10 and 20 hold the start's x and y, 11 and 21 the end's.
        number(10, p.first);
        number(20, p.second);
        number(11, q.first);
        number(21, q.second);
    }
    text += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return text;
}

void BM_ParseDxf3000Segments(benchmark::State& state)
{
    // Built before the loop, so making the text is not timed.
    const std::string text = ShuffledProfileDxf();
    tv::SilentUi ui;
    const int language = 2;
    const tv::Messenger messenger{ui, language};
    const tv::ViewTransform view;
    auto drawing = std::make_unique<tv::Drawing>();
    for (auto _ : state) {
        tv::ParseDxf(*drawing, view, messenger, text, 1280);
        benchmark::DoNotOptimize(drawing->count);
    }
}
BENCHMARK(BM_ParseDxf3000Segments)->Unit(benchmark::kMillisecond);

void BM_JoinDxf3000Segments(benchmark::State& state)
{
    std::vector<tv::DxfSegment> segments;
    // Reading happens once, outside the loop, which leaves only the joining to be timed.
    tv::ReadDxfSegments(ShuffledProfileDxf(), segments);
    auto outline = std::make_unique<tv::NormalisedProfile>();
    for (auto _ : state) {
        tv::JoinDxfSegments(segments, *outline);
        benchmark::DoNotOptimize(outline->count);
    }
}
BENCHMARK(BM_JoinDxf3000Segments)->Unit(benchmark::kMillisecond);

} // namespace
