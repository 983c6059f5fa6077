// The viewers' timings (bench/slides-vs-reference.sh runs them beside the reference tools):
//   BM_TransitionFrame/STYLE  one transition at 1920 x 1080, each frame composed and painted into
//                             a display surface of that size; the counters "ms_per_frame" and
//                             "ratio_to_aim" (8 ms);
//   BM_PanoramicDragMove      one move of a drag in the panoramic navigator over a 6000 x 4000
//                             image: the document's canvas scrolls and the navigator repaints
//                             (the counter "ratio_to_aim", 30 ms);
//   BM_NextSlide24MP          the next slide from bench-inputs/photo-24mp.jpg, loaded by the
//                             browse loader for the box of size mode 2 and painted into it; the
//                             counter "ratio_to_libjpeg" against libjpeg's decode of the file in
//                             the same run at the scale the loader decodes at, the smallest of
//                             1/8 .. 8/8 that still covers the box (aim 1.5).
#include "core/clsDIB.h"
#include "dialogs/StandInImageHost.h"
#include "files/browser/BrowseLoader.h"
#include "files/browser/frmQvPanoramic.h"
#include "files/slideshow/SlideTransitions.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/MDIForm.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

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
    state.counters["ratio_to_aim"] = state.counters["ms_per_frame"] / 8.0;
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
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        nav.Form_MouseMove(1, 0, x + dx, y);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        dx = dx > 0 ? -1 : 1; // back and forth inside the rectangle
    }
    // (ImageMagick's box reduction of the same size is timed beside it by bench/slides-vs-reference.sh.)
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["ratio_to_aim"] = state.counters["ms"] / 30.0;
    nav.Form_MouseUp(1, 0, x, y);
    nav.Unload();
    host.Unload();
}
BENCHMARK(BM_PanoramicDragMove)->Unit(benchmark::kMillisecond);

// libjpeg's own decode of the file, as djpeg -scale does it (RGB rows into one row buffer), at the
// smallest scale of 1/8 .. 8/8 whose picture still covers boxW x boxH, in ms.
double LibjpegDecodeMs(const QString &inFile, int32_t boxW, int32_t boxH) {
    QFile f(inFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray raw = f.readAll();
    const auto t0 = std::chrono::steady_clock::now();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(raw.constData()), (unsigned long)raw.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_denom = 8;
    for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num)
        if (int64_t(cinfo.image_width) * cinfo.scale_num >= int64_t(boxW) * 8 &&
            int64_t(cinfo.image_height) * cinfo.scale_num >= int64_t(boxH) * 8)
            break;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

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
    // Size mode 2: the start frame fitted into a 1916 x 1026 area; each later slide is loaded for
    // that box and stretched into it, as the show does.
    int32_t fx = 0, fy = 0, fw = 0, fh = 0, fullW = 0, fullH = 0;
    source.GetBestFitPointAndSize(1916, 1026, fx, fy, fw, fh, true);
    source.ClearUp();
    gdi::MemorySurface disp(fw, fh, 0);
    double reference[3];
    for (double &r : reference)
        r = LibjpegDecodeMs(file, fw, fh);
    std::sort(std::begin(reference), std::end(reference));
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        loader.LoadPicFileToDIBcover(file, source, fw, fh, fullW, fullH);
        source.StretchPaintFromDIBToPic(source, &disp, true, 0, 0, fw, fh);
        source.ClearUp();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    ms /= double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["libjpeg_ms"] = reference[1];
    state.counters["ratio_to_libjpeg"] = reference[1] > 0 ? ms / reference[1] : 0;
}
BENCHMARK(BM_NextSlide24MP)->Unit(benchmark::kMillisecond);

} // namespace
