// The GIF editor window on the standard 120-frame 640 x 480 animation (anim-120.gif of
// ../shared/tools/make-bench-inputs), named by the environment variable QUILLORA_BENCH_GIF.
// bench/gifedit_bench.sh runs this and prints the ratios.
//   BM_LoadOnly / BM_OpenToFirstFrame   LoadFromGIFFile alone / the editor's Open: the load, the lists,
//                                       the display buffers, frame 1 shown and the film strip drawn
//   BM_PlaybackTick                     one playback tick: a frame composed over the running canvas and
//                                       shown (the frames in turn, looping)
//   BM_Playback500                      500 ticks on the window's timer in real time; counters: when
//                                       the 500th frame was shown against the sum of the delays before
//                                       it (ms), and the largest tick
//   BM_SaveOnly / BM_SaveWithRepair     Save alone / the Save command's palette repair, then Save
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/RegisterGifEditWindows.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

QString Input() {
    const char *p = std::getenv("QUILLORA_BENCH_GIF");
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The application, the folders and one editor window shown on the input, made once.
frmQvGIFani *Editor() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<frmQvGIFani> editor;
    if (!editor) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        // The other benchmarks of this program may have made the application already.
        if (!QApplication::instance())
            app = std::make_unique<QApplication>(argc, argv);
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        gDialogString = Input();
        gDialogString2.clear();
        editor = std::make_unique<frmQvGIFani>();
        editor->Show();
        // The window goes after the last case, while the toolkit is whole, and before the
        // application object it needs.
        bench::AtEnd([] {
            if (editor && editor->IsLoaded())
                editor->Unload();
            editor.reset();
            app.reset();
        });
    }
    return editor->mFrameCount > 0 ? editor.get() : nullptr;
}

void BM_LoadOnly(benchmark::State &state) {
    // The editor's own document, so that both cases load over the same memory.
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    for (auto _ : state)
        e->cGIF.LoadFromGIFFile(Input());
    e->OpenAnimationFile(Input(), 1); // the window shows the document again
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenToFirstFrame(benchmark::State &state) {
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    for (auto _ : state) {
        if (!e->OpenAnimationFile(Input(), 1)) {
            state.SkipWithError("the editor refused the file");
            return;
        }
    }
    state.counters["frames"] = e->mFrameCount;
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PlaybackTick(benchmark::State &state) {
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    e->cmdGIFaniMain_Click(16);
    e->Timer1.setEnabled(false); // the ticks are called here, not by the timer
    for (auto _ : state)
        e->Timer1_Timer();
    e->cmdGIFaniMain_Click(17);
}
BENCHMARK(BM_PlaybackTick)->Unit(benchmark::kMillisecond);

void BM_Playback500(benchmark::State &state) {
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    for (auto _ : state) {
        int ticks = 0;
        double due = 0, shownAt = 0, longest = 0;
        QElapsedTimer clock;
        QEventLoop loop;
        auto conn = e->Timer1.Tick.connect([&] {
            // Runs after the window's own tick handler: the frame of this tick is shown.
            const double now = double(clock.nsecsElapsed()) / 1e6;
            ++ticks;
            if (ticks == 500) {
                shownAt = now;
                loop.quit();
            } else {
                due += GIFaniPlaybackInterval(e->cGIF.FrameDelay(e->mCurrentFrame));
            }
        });
        QElapsedTimer tick;
        e->cmdGIFaniMain_Click(16);
        clock.start();
        due = 50; // the first tick comes after the design interval
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        e->Timer1.Tick.disconnect(conn);
        e->cmdGIFaniMain_Click(17);
        // The largest tick, measured apart from the timer.
        e->Timer1.setEnabled(false);
        for (int i = 0; i < 120; ++i) {
            tick.start();
            e->Timer1_Timer();
            longest = std::max(longest, double(tick.nsecsElapsed()) / 1e6);
        }
        state.counters["frame500_ms"] = shownAt;
        state.counters["delays_ms"] = due;
        state.counters["late_ms"] = shownAt - due;
        state.counters["longest_tick_ms"] = longest;
    }
}
BENCHMARK(BM_Playback500)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SaveOnly(benchmark::State &state) {
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    std::vector<uint8_t> bytes;
    e->cGIF.SaveToBytes(bytes, 0, e->cGIF.CommentText()); // warm: the output's memory once
    for (auto _ : state) {
        state.PauseTiming();
        e->cGIF.LoadFromGIFFile(Input()); // as for the repair case
        state.ResumeTiming();
        bytes.clear();
        benchmark::DoNotOptimize(e->cGIF.SaveToBytes(bytes, 0, e->cGIF.CommentText()));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveWithRepair(benchmark::State &state) {
    frmQvGIFani *e = Editor();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    std::vector<uint8_t> bytes;
    e->cGIF.SaveToBytes(bytes, 0, e->cGIF.CommentText()); // warm, as for Save alone
    for (auto _ : state) {
        state.PauseTiming();
        e->cGIF.LoadFromGIFFile(Input()); // the repair works on the animation as opened
        state.ResumeTiming();
        e->RepairBeforeSave();
        bytes.clear();
        benchmark::DoNotOptimize(e->cGIF.SaveToBytes(bytes, 0, e->cGIF.CommentText()));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveWithRepair)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
