// Drawing one planned 1280 x 800 frame with 3000 points over an A4 600 dpi
// one-bit scan into an offscreen image with QPainter, at each zoom, as the
// main window's paint does it.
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

// fresh: the picture is rendered again at every frame (after a scroll or a
// zoom); otherwise it is the one the previous paint prepared (after an edit).
void DrawFrame(benchmark::State& st, bool fresh)
{
    const float zooms[] = {0.5f, 1.0f, 2.0f, 4.0f};
    tv::AppState state;
    state.image = MakeScan();
    tv::bench::SetUpFrameState(state, zooms[st.range(0)]);
    const tv::Drawing outline = state.doc.drawing;
    const tv::FrameSettings settings;
    tv::FramePainter painter;
    QImage target(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        state.doc.drawing = outline; // the paint prunes; every frame starts from the full outline
        if (fresh)
            painter.ForgetImage();
        const tv::FramePlan plan = tv::PlanFrame(state, settings);
        painter.PrepareImage(plan, &*state.image, state.client);
        QPainter p(&target);
        p.fillRect(target.rect(), Qt::white);
        painter.Paint(p, plan);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    st.SetLabel("zoom " + std::to_string(zooms[st.range(0)]).substr(0, 3));
}

void BM_DrawFrameFreshPicture(benchmark::State& st)
{
    DrawFrame(st, true);
}
void BM_DrawFrameAfterAnEdit(benchmark::State& st)
{
    DrawFrame(st, false);
}
BENCHMARK(BM_DrawFrameFreshPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameAfterAnEdit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
