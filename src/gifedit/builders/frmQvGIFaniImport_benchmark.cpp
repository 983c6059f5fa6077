// The import window's video side on the clips named by QUILLORA_BENCH_CLIP (1000 frames of
// 720 x 576) and QUILLORA_BENCH_CLIP120 (120 frames), made by bench/import_avi_bench.sh.
//   BM_ImportRefusesLongClip    the import of the 1000-frame clip, refused from the container alone
//   BM_ImportClip120            the whole import of the 120-frame clip (frames, palettes, masks)
//   BM_DecodeAndReduce120       the reference: decoding the 120 frames and the octree reduction of each
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

QString Env(const char *name) {
    // An unset variable gives an empty string, which the benchmarks report as an error instead of
    // opening a file.
    const char *c = std::getenv(name);
    return c ? QString::fromLocal8Bit(c) : QString();
}

// Builds the window on the first call and returns the same one afterwards, so the benchmarks share
// its state. The application must exist before the window, and the folders are set before it too.
frmQvGIFaniImport *Window() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<frmQvGIFaniImport> w;
    if (!w) {
        // Has to come before the QApplication, which picks its platform when constructed. A value
        // already set in the environment is kept.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QApplication holds on to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        gDialogMode = 2;
        w = std::make_unique<frmQvGIFaniImport>();
        w->Load(); // an import stops once its window is no longer loaded
        // The window goes before the application, since widgets must not outlive it. The lambda
        // needs no capture, as both are static.
        bench::AtEnd([] {
            w.reset();
            app.reset();
        });
    }
    return w.get();
}

void BM_ImportRefusesLongClip(benchmark::State &state) {
    const QString clip = Env("QUILLORA_BENCH_CLIP");
    frmQvGIFaniImport *w = Window();
    for (auto _ : state) {
        // Here the refusal is the success: the import must return false and still have counted
        // more than 120 frames. A clip of 100 frames fails the last test and is reported as the
        // wrong clip.
        if (clip.isEmpty() || w->ImportAVIFramesToGIF(clip) || w->ImportFrameCount <= 120) {
            state.SkipWithError("QUILLORA_BENCH_CLIP names no clip of more than 120 frames");
            return;
        }
    }
}
BENCHMARK(BM_ImportRefusesLongClip)->Unit(benchmark::kMillisecond);

void BM_ImportClip120(benchmark::State &state) {
    const QString clip = Env("QUILLORA_BENCH_CLIP120");
    // Fetched before the timed loop, so building the window isn't measured.
    frmQvGIFaniImport *w = Window();
    for (auto _ : state) {
        if (clip.isEmpty() || !w->ImportAVIFramesToGIF(clip) || w->ImportFrameCount != 120) {
            state.SkipWithError("QUILLORA_BENCH_CLIP120 names no clip of 120 frames");
            return;
        }
    }
}
// Pinned to one pass, so the library doesn't repeat the whole import to steady its figure.
BENCHMARK(BM_ImportClip120)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DecodeAndReduce120(benchmark::State &state) {
    const QString clip = Env("QUILLORA_BENCH_CLIP120");
    media::VideoFrameReader r;
    clsDIB frame, reduced;
    clsPal pal;
    clsPalDither dither;
    for (auto _ : state) {
        // Opening the clip lies inside the loop and is part of the measured time.
        if (clip.isEmpty() || !r.Open(clip, gdi::PixelLimit(2000, 3000000))) {
            state.SkipWithError("QUILLORA_BENCH_CLIP120 names no clip");
            return;
        }
        const int64_t n = r.FrameCount();
        for (int64_t i = 0; i < n; ++i) {
            // The chain stops at the first failure, so the reader writes into the bitmap's memory
            // only once that exists at the clip's size. The same four objects are reused for all
            // frames.
            if (!frame.CreateBlankDIB(r.Width(), r.Height(), 32, 0xFFFFFF, true) ||
                !r.ReadFrame(i, frame.DIBBitsPtr(), frame.BytesPerScanline()) ||
                !frame.ConvertDIB_To_DIB8BPP(frame, reduced, pal, dither)) {
                state.SkipWithError("a frame failed");
                return;
            }
        }
    }
}
BENCHMARK(BM_DecodeAndReduce120)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
