// The viewers' timings (bench/slides-vs-reference.sh runs them beside the reference tools):
//   BM_TransitionFrame/STYLE  one transition at 1920 x 1080, each frame composed and painted into
//                             a display surface of that size; the counter "ms_per_frame" against
//                             the aim of 8 ms;
//   BM_PanoramicDragMove      one move of a drag in the panoramic navigator over a 6000 x 4000
//                             image: the document's canvas scrolls and the navigator repaints
//                             (aim 30 ms);
//   BM_NextSlide24MP          the next slide from bench-inputs/photo-24mp.jpg, loaded by the
//                             browse loader and painted in size mode 2 (aim 1.5 x libjpeg's decode).
#include "core/clsDIB.h"
#include "dialogs/StandInImageHost.h"
#include "files/BrowseLoader.h"
#include "files/SlideTransitions.h"
#include "files/frmQvPanoramic.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/MDIForm.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

QApplication &SlidesApp() {
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_files_benchmark";
        static char *argv[] = {name, nullptr};
        ui::MsgBoxService::setScripted(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void Pattern(clsDIB &d, int w, int h, uint32_t seed) {
    d.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
    gdi::BitmapView v;
    gdi::GetBitmapView(gdi::GetSelectedBitmap(d.DIBhDC()), v);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(v.bits + size_t(y) * size_t(v.stride));
        for (int x = 0; x < w; ++x)
            row[x] = (uint32_t(x) * 7 + uint32_t(y) * 13 + seed) * 2654435761u;
    }
}

void BM_TransitionFrame(benchmark::State &state) {
    SlidesApp();
    const int style = int(state.range(0));
    clsDIB P, N, K;
    Pattern(P, 1920, 1080, 1);
    Pattern(N, 1920, 1080, 2);
    K.CreateBlankDIB(1920, 1080, 32, 0xFFFFFF, false);
    gdi::MemorySurface disp(1920, 1080, 0);
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        slides::Run(style, P, N, K, [&] {
            K.StretchPaintFromDIBToPic(K, &disp, true, 0, 0, 1920, 1080);
            ++frames;
            return true;
        });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["ms_per_frame"] = frames ? seconds * 1000.0 / double(frames) : 0;
}
BENCHMARK(BM_TransitionFrame)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PanoramicDragMove(benchmark::State &state) {
    SlidesApp();
    ui::MDIForm frame(QStringLiteral("frmQvMainPro"));
    StandInImageHost host;
    frame.Show();
    host.Move(0, 0, ui::Twips::FromPixelsX(1300), ui::Twips::FromPixelsY(900));
    host.Viewport.Move(0, 0, ui::Twips::FromPixelsX(1200), ui::Twips::FromPixelsY(800));
    host.Show();
    Pattern(host.Viewport.DIB, 6000, 4000, 3);
    host.Viewport.ViewportResize();
    frmQvPanoramic nav;
    host.Viewport.NotifyScroll.connect([&] { nav.Repaint(); });
    nav.Show();
    QApplication::processEvents();
    const float x = float(nav.mViewRect.left + nav.mViewRect.right) / 2, y = float(nav.mViewRect.top + 2);
    nav.Form_MouseDown(1, 0, x, y);
    float dx = 1;
    for (auto _ : state) {
        nav.Form_MouseMove(1, 0, x + dx, y);
        dx = dx > 0 ? -1 : 1; // back and forth inside the rectangle
    }
    nav.Form_MouseUp(1, 0, x, y);
    nav.Unload();
    host.Unload();
}
BENCHMARK(BM_PanoramicDragMove)->Unit(benchmark::kMillisecond);

void BM_NextSlide24MP(benchmark::State &state) {
    SlidesApp();
    const QString file = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs")) +
                         QStringLiteral("/photo-24mp.jpg");
    BrowseLoader loader;
    clsDIB source;
    if (!loader.LoadPicFileToDIBbrowse(file, source, false)) {
        state.SkipWithError("no bench-inputs/photo-24mp.jpg (QUILLORA_BENCH_INPUTS)");
        return;
    }
    // Size mode 2: the start frame fitted into a 1916 x 1026 area.
    int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    source.GetBestFitPointAndSize(1916, 1026, fx, fy, fw, fh, true);
    gdi::MemorySurface disp(fw, fh, 0);
    for (auto _ : state) {
        loader.LoadPicFileToDIBbrowse(file, source, false);
        source.StretchPaintFromDIBToPic(source, &disp, true, 0, 0, fw, fh);
        source.ClearUp();
    }
}
BENCHMARK(BM_NextSlide24MP)->Unit(benchmark::kMillisecond);

} // namespace
