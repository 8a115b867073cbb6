// Drawing one planned 1280 x 800 frame with 3000 points over an A4 600 dpi
// one-bit scan into an offscreen image with QPainter, at each zoom, as the
// main window's paint does it: a new picture, after an edit, after a scroll.
#include "bench/BenchData.h"
#include "desktop/FramePainter.h"
#include "files/ImageDib.h"
#include "paint/FramePlan.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// The scan in memory.
tv::ImageDib MakeScan()
{
    return *tv::DecodeImageDib(tv::bench::A4ScanFileBytes());
}

enum class Frame {
    Fresh,      // the picture is rendered again (a new picture, or a zoom)
    AfterEdit,  // the picture the previous paint prepared
    AfterScroll // the view moved by a wheel notch, down and up in turn
};

void DrawFrame(benchmark::State& st, Frame kind)
{
    const float zoom = tv::ZoomForCommand(tv::ZoomCommands()[static_cast<std::size_t>(st.range(0))]);
    tv::AppState state;
    state.image = MakeScan();
    tv::bench::SetUpFrameState(state, zoom);
    const tv::Drawing outline = state.doc.drawing;
    const tv::FrameSettings settings;
    tv::FramePainter painter;
    QImage target(1280, 800, QImage::Format_ARGB32_Premultiplied);
    int direction = 1;
    for (auto _ : st) {
        state.doc.drawing = outline; // the paint prunes; every frame starts from the full outline
        if (kind == Frame::Fresh)
            tv::ImageChanged(state);
        if (kind == Frame::AfterScroll) {
            const tv::ScrollBarRange& bar = state.scrollRanges.vertical;
            tv::ReactToWheel(direction, state.doc.view.zoom, bar.min, bar.max, bar.thumb, state.choices.vScrollPos,
                             state.doc.view.originY);
            direction = -direction;
        }
        const tv::FramePlan plan = tv::PlanFrame(state, settings);
        painter.PrepareImage(plan, &*state.image, state.client, state.imageGeneration);
        QPainter p(&target);
        p.fillRect(target.rect(), Qt::white);
        painter.Paint(p, plan);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    st.SetLabel("zoom " + std::to_string(zoom).substr(0, 6));
}

void BM_DrawFrameFreshPicture(benchmark::State& st)
{
    DrawFrame(st, Frame::Fresh);
}
void BM_DrawFrameAfterAnEdit(benchmark::State& st)
{
    DrawFrame(st, Frame::AfterEdit);
}
void BM_DrawFrameAfterAScroll(benchmark::State& st)
{
    DrawFrame(st, Frame::AfterScroll);
}
const auto zoomCount = static_cast<std::int64_t>(tv::ZoomCommands().size());
BENCHMARK(BM_DrawFrameFreshPicture)->DenseRange(0, zoomCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameAfterAnEdit)->DenseRange(0, zoomCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameAfterAScroll)->DenseRange(0, zoomCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
