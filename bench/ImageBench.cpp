// Benchmarks of loading an A4 600 dpi scan and of planning and drawing one frame over it.
#include "bench/BenchData.h"
#include "files/ImageDib.h"
#include "paint/FramePlan.h"
#include "paint/ImageRendering.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The scan, written once to the temporary folder.
const std::string& ScanPath()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "torvelin-bench-scan.bmp").string();
        std::ofstream(p, std::ios::binary) << tv::bench::A4ScanFileBytes();
        return p;
    }();
    return path;
}

void BM_LoadScan(benchmark::State& st)
{
    const std::string& path = ScanPath();
    std::optional<tv::ImageDib> image;
    for (auto _ : st) {
        tv::LoadImageDib(image, path);
        benchmark::DoNotOptimize(image->block.data());
    }
}
BENCHMARK(BM_LoadScan)->Unit(benchmark::kMillisecond);

// Plans one 1280 x 800 frame with 3000 points and grid 20 over the scan and
// renders the picture into a client buffer, which stands for the drawing.
void BM_PlanAndDrawFrame(benchmark::State& st)
{
    const float zooms[] = {0.5f, 1.0f, 2.0f, 4.0f};
    tv::AppState state;
    tv::LoadImageDib(state.image, ScanPath());
    tv::bench::SetUpFrameState(state, zooms[st.range(0)]);
    const tv::Drawing outline = state.doc.drawing;
    const tv::FrameSettings settings;
    tv::ClientPixels pixels;
    std::size_t lines = 0;
    for (auto _ : st) {
        state.doc.drawing = outline; // the paint prunes; start each frame from the full outline
        const tv::FramePlan plan = tv::PlanFrame(state, settings);
        tv::RenderImageToClient(*state.image, *plan.image, state.client.width, state.client.height, pixels);
        lines = plan.lines.size();
        benchmark::DoNotOptimize(pixels.rgb.data());
    }
    st.counters["lines"] = double(lines);
    st.counters["ink"] = double(std::count(pixels.rgb.begin(), pixels.rgb.end(), 0u)); // the picture did show
    st.SetLabel("zoom " + std::to_string(zooms[st.range(0)]).substr(0, 3));
}
BENCHMARK(BM_PlanAndDrawFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
