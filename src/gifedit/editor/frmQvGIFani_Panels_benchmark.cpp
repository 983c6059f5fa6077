// The GIF editor's Extract All and Resize on the standard 120-frame animation (anim-120.gif of
// ../shared/tools/make-bench-inputs), named by QUILLORA_BENCH_GIF; the 140 % case reads
// QUILLORA_BENCH_GIF_SMALL (the same animation cut to fit the editor's 800 x 600 limit at 140 %).
// bench/gifedit_panels_bench.sh runs these against ImageMagick and gifsicle and prints the ratios.
//   BM_ExtractAllAsShown      Extract All, "No" (each frame as the animation shows it) into a folder
//   BM_Resize/60, /140        the Resize panel's Proceed at that percentage (the frames stretched,
//                             mapped to their palettes, written and read back)
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

QString Input(const char *name) {
    const char *p = std::getenv(name);
    return p ? QString::fromLocal8Bit(p) : QString();
}

// One editor window on the given file, made once (the application too, unless one runs).
frmQvGIFani *PanelEditor(const QString &inFile) {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<frmQvGIFani> editor;
    if (!QApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        ui::DialogService::setScripted(true);
    }
    frmQvGIFani *e = frmQvGIFani::Loaded();
    if (!e) {
        gDialogString = inFile;
        gDialogString2.clear();
        editor = std::make_unique<frmQvGIFani>();
        editor->Show();
        e = editor.get();
        bench::AtEnd([] {
            if (editor && editor->IsLoaded())
                editor->Unload();
            editor.reset();
            app.reset();
        });
    }
    if (e->mFileSpec != inFile && !e->OpenAnimationFile(inFile, 0))
        return nullptr;
    return e->mFrameCount > 0 ? e : nullptr;
}

void BM_ExtractAllAsShown(benchmark::State &state) {
    frmQvGIFani *e = PanelEditor(Input("QUILLORA_BENCH_GIF"));
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    const QString folder = gDataFolder + QStringLiteral("frames");
    QDir().mkpath(folder);
    for (auto _ : state) {
        ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbOK});
        ui::DialogService::PushPath(folder);
        e->ExtractAllFrames();
    }
    state.counters["files"] = double(QDir(folder).entryList(QDir::Files).size());
}
BENCHMARK(BM_ExtractAllAsShown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Resize(benchmark::State &state) {
    const int percent = int(state.range(0));
    const QString file = Input(percent > 100 ? "QUILLORA_BENCH_GIF_SMALL" : "QUILLORA_BENCH_GIF");
    frmQvGIFani *e = PanelEditor(file);
    if (!e) {
        state.SkipWithError("the input names no readable GIF");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        e->OpenAnimationFile(file, 0);
        e->OpenResizePanel();
        e->cboResizePercent(0).setListIndex(percent - 10);
        ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbOK});
        state.ResumeTiming();
        e->cmdResize_Click(0);
        state.PauseTiming();
        if (e->cmdResize(3).Enabled() == false)
            state.SkipWithError("the resize was refused");
        state.counters["width"] = e->cGIF.BgdWidth();
        e->mPanelChanged = false;
        e->cmdResize_Click(4);
        e->mChangesCommitted = false;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Resize)->Arg(60)->Arg(140)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
