// The windows with a second image on the 12-megapixel photo (4000 x 3000): bench-inputs/
// photo-12mp.png (the folder from QUILLORA_BENCH_INPUTS, default ./bench-inputs, made by
// make-bench-inputs).
// - Layer window: Load Source blending a tiled 400 x 300 source at 30 % and texturizing with it,
//   each beside ImageMagick's composite -blend 30 of the photo and the source tiled to its size, on
//   one thread
//   ("vs_magick": ours / theirs, below 1 is faster; ImageMagick's figure is its run less a run
//   that only reads the two inputs). One drag step of a 400 x 300 texture region: the clean copy
//   back and the rectangle re-textured, as a share of a frame (16 ms).
// - Tile window: a 4000 x 3000 canvas tiled from a 100 x 80 source, share of a frame.
// - Drop-shadow window: one Refresh (three passes and the sample), share of a quarter second.
// - Comparison window: Find Diff with both colour counts against compare -metric AE.
#include "app/basQvMainProState.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/effects/frmQvAddShadow.h"
#include "dialogs/secondimage/frmQvImgDiff.h"
#include "dialogs/secondimage/frmQvLayerOp.h"
#include "dialogs/secondimage/frmQvTile.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr double kFrameSeconds = 0.016;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The photo's top-left w x h corner as a bitmap.
void Crop(clsDIB &out, int w, int h) {
    clsDIB &photo = BenchDoc().photo;
    out.CreateBlankDIB(w, h);
    gdi::BitBlt(out.DIBhDC(), 0, 0, w, h, photo.DIBhDC(), 0, 0, gdi::SRCCOPY);
}

// ImageMagick, on inputs written once as its own memory-mapped cache files.
struct Magick {
    QTemporaryDir dir;
    bool ok = false;
    QString photo, photo2, source, tiled;
    Magick() {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
            return;
        clsDIB &p = BenchDoc().photo;
        clsDIB crop;
        Crop(crop, 400, 300);
        const QString bmp = dir.filePath(QStringLiteral("p.bmp")),
                      cbmp = dir.filePath(QStringLiteral("c.bmp"));
        p.Save_DIB_To_File(bmp, p);
        crop.Save_DIB_To_File(cbmp, crop);
        photo = dir.filePath(QStringLiteral("p.mpc"));
        photo2 = dir.filePath(QStringLiteral("p2.mpc"));
        source = dir.filePath(QStringLiteral("c.mpc"));
        tiled = dir.filePath(QStringLiteral("t.mpc"));
        ok = Run({bmp, photo}) && Run({cbmp, source}) &&
             Run({cbmp, "-write", "mpr:t", "+delete", "-size", "4000x3000", "tile:mpr:t", tiled}) &&
             Run({bmp, "-fill", "red", "-draw", "rectangle 100,100 600,400", photo2});
    }
    static bool Run(const QStringList &args, const QString &tool = QStringLiteral("convert")) {
        QProcess p;
        p.start(tool, args);
        return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit;
    }
    // The best of three runs of a command less the best of three runs of convert reading its inputs.
    static double Net(const QString &tool, const QStringList &args, const QStringList &baseline) {
        auto best = [&](const QStringList &a, const QString &t) {
            double b = 1e9;
            for (int i = 0; i < 3; ++i) {
                const auto t0 = Clock::now();
                Run(QStringList{"-limit", "thread", "1"} + a, t);
                b = std::min(b, Seconds(t0));
            }
            return b;
        };
        return std::max(1e-6, best(args, tool) - best(baseline, QStringLiteral("convert")));
    }
};

Magick &IM() {
    static Magick *m = new Magick;
    return *m;
}

void Report(benchmark::State &state, const char *what, double ours, double theirs) {
    state.counters["ours_ms"] = ours * 1000;
    state.counters["magick_ms"] = theirs * 1000;
    state.counters["vs_magick"] = theirs > 0 ? ours / theirs : 0;
    std::printf("%-28s ours %8.1f ms   ImageMagick %8.1f ms   ratio %.2f\n", what, ours * 1000, theirs * 1000,
                theirs > 0 ? ours / theirs : 0.0);
}

// Load Source on the photo with a 400 x 300 source: blend (mode "0") or texturize ("1").
void LayerLoadSource(benchmark::State &state, const char *mode) {
    BenchDocument &doc = BenchDoc();
    doc.Reset();
    gDialogString = QString::fromLatin1(mode);
    frmQvLayerOp w;
    w.Show();
    Crop(w.ucViewportA1.DIB, 400, 300);
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.cmdLoadSource_Click();
        ours += Seconds(t0);
        state.PauseTiming();
        w.cmdUndo_Click();
        state.ResumeTiming();
    }
    ours /= double(state.iterations());
    double theirs = 0;
    if (IM().ok)
        // The source already tiled to the photo's size: composite's own -tile takes many seconds.
        theirs = Magick::Net(QStringLiteral("composite"), {"-blend", "30", IM().tiled, IM().photo, "null:"},
                             {IM().tiled, IM().photo, "null:"});
    Report(state, mode[0] == '0' ? "layer blend 30 % (tiled)" : "layer texturize (tiled)", ours, theirs);
    w.Unload();
}
void BM_LayerBlendLoadSource(benchmark::State &state) {
    LayerLoadSource(state, "0");
}
void BM_LayerTexturizeLoadSource(benchmark::State &state) {
    LayerLoadSource(state, "1");
}
BENCHMARK(BM_LayerBlendLoadSource)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayerTexturizeLoadSource)->Unit(benchmark::kMillisecond)->Iterations(5);

// One drag step of a 400 x 300 texture region.
void BM_LayerTextureRegionDragStep(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    doc.Reset();
    gDialogString = QStringLiteral("1");
    frmQvLayerOp w;
    w.Show();
    Crop(w.ucViewportA1.DIB, 400, 300);
    w.ckbTextureAtLocaitionOnly->setValue(ui::vbChecked);
    w.cmdLoadSource_Click();
    ucViewport &v = w.ucViewport1;
    v.picDisp_MouseDown(1, 0, 10, 10);
    int x = 10;
    double total = 0;
    for (auto _ : state) {
        x = x == 10 ? 60 : 10;
        const auto t0 = Clock::now();
        v.picDisp_MouseMove(1, 0, float(x), 10);
        total += Seconds(t0);
    }
    v.picDisp_MouseUp(1, 0, float(x), 10);
    state.counters["of_frame"] = total / double(state.iterations()) / kFrameSeconds;
    w.Unload();
}
BENCHMARK(BM_LayerTextureRegionDragStep)->Unit(benchmark::kMillisecond);

// The tile window's Proceed: a 4000 x 3000 canvas from a 100 x 80 source.
void BM_TileCanvasFrom100x80(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    doc.Reset();
    clsDIB source;
    Crop(source, 100, 80);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frmQvTile::TileInto(source, doc.host.Viewport.DIB);
        total += Seconds(t0);
    }
    state.counters["of_frame"] = total / double(state.iterations()) / kFrameSeconds;
    doc.Reset();
}
BENCHMARK(BM_TileCanvasFrom100x80)->Unit(benchmark::kMillisecond);

// The drop-shadow window's Refresh on the photo, with white taken as the background.
void BM_ShadowRefresh(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    doc.Reset();
    frmQvAddShadow w;
    w.Show();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.cmdRefresh_Click();
        total += Seconds(t0);
    }
    state.counters["of_quarter_second"] = total / double(state.iterations()) / 0.25;
    w.Unload();
}
BENCHMARK(BM_ShadowRefresh)->Unit(benchmark::kMillisecond)->Iterations(5);

// Find Diff with both colour counts against compare -metric AE.
void BM_ImgDiffFindDiff(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    frmQvImgDiff w;
    w.Show();
    for (ucViewportA *v : {&w.ViewportA0, &w.ViewportA1}) {
        v->DIB.CreateBlankDIB(4000, 3000);
        v->DIB.PaintFromDIBtoDIB(doc.photo, v->DIB);
    }
    gdi::RECT r;
    gdi::SetRect(r, 100, 100, 601, 401);
    const gdi::HBRUSH red = gdi::CreateSolidBrush(0x0000FF);
    gdi::FillRect(w.ViewportA1.DIB.DIBhDC(), r, red);
    gdi::DeleteObject(red);
    w.Pic1FileSpec = QStringLiteral("1");
    w.Pic2FileSpec = QStringLiteral("2");
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        w.cmdImgDiff_Click(0);
        ours += Seconds(t0);
    }
    ours /= double(state.iterations());
    state.counters["diff_pixels"] = w.DiffPixelCount;
    double theirs = 0;
    if (IM().ok)
        theirs = Magick::Net(QStringLiteral("compare"), {"-metric", "AE", IM().photo, IM().photo2, "null:"},
                             {IM().photo, IM().photo2, "null:"});
    Report(state, "find diff + colour counts", ours, theirs);
    w.Unload();
}
BENCHMARK(BM_ImgDiffFindDiff)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
