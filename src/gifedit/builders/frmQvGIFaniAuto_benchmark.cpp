// The automatic builder on a 720 x 540 base (bench/gifedit_auto_bench.sh makes two from
// photo-2mp.png of ../shared/tools/make-bench-inputs), named by QUILLORA_BENCH_AUTO_BASE1 and
// QUILLORA_BENCH_AUTO_BASE2.
//   BM_AutoCreate/E          Create of 40 frames by effect E (list index 0 .. 11; the revolve makes
//                            41, as Create raises its even count), the commit once a frame
//   BM_TestPlayerTick        one tick of the test player over the series of effect 1
//   BM_TestPlayerPlayback500 500 ticks on the player's timer in real time; counters: when the 500th
//                            frame was shown against the sum of the intervals before it (ms)
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "gifedit/RegisterGifEditWindows.h"
#include "gifedit/builders/GIFaniAutoSeries.h"
#include "gifedit/builders/frmQvGIFaniAuto.h"
#include "gifedit/builders/frmQvGIFaniTestAuto.h"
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

QString Env(const char *name) {
    const char *p = std::getenv(name);
    return p ? QString::fromLocal8Bit(p) : QString();
}

struct Bench {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<frmQvGIFaniAuto> builder;
    std::unique_ptr<frmQvGIFaniTestAuto> player;
    uintptr_t token = 0;
    bool ready = false;
};

// The application, a builder with both bases loaded (not shown), made once.
Bench &State() {
    static Bench b;
    static bool made = false;
    if (made)
        return b;
    made = true;
    if (!QApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        b.app = std::make_unique<QApplication>(argc, argv);
    }
    b.dir = std::make_unique<QTemporaryDir>();
    gDataFolder = b.dir->path() + QStringLiteral("/");
    gTempFolder = gDataFolder;
    ui::MsgBoxService::setScripted(true);
    GdiplusStart(b.token);
    RegisterGifEditWindows();
    b.builder = std::make_unique<frmQvGIFaniAuto>();
    b.builder->Show();
    const QString b1 = Env("QUILLORA_BENCH_AUTO_BASE1"), b2 = Env("QUILLORA_BENCH_AUTO_BASE2");
    if (!b1.isEmpty() && !b2.isEmpty() && b.builder->LoadBaseGIF(b1, false) &&
        b.builder->LoadBaseGIF(b2, true)) {
        b.builder->BaseFileSpec1 = b1;
        b.builder->BaseFileSpec2 = b2;
        b.ready = true;
    }
    bench::AtEnd([] {
        State().player.reset();
        if (State().builder && State().builder->IsLoaded())
            State().builder->Unload();
        State().builder.reset();
        // The application object is left to the end of the process: taking it down after the
        // windows' registries crashes in Qt's own clean-up.
        (void)State().app.release();
    });
    return b;
}

// Create's work for effect E and N frames: the series prepared from base 1's file and generated.
bool Create(frmQvGIFaniAuto &w, int32_t inEffect, int16_t N) {
    w.FramesToMake = N;
    w.DelayToUse = 15;
    w.BaseWidth = w.ucViewport1.DIB.DIBWidth();
    w.BaseHeight = w.ucViewport1.DIB.DIBHeight();
    w.cboRotateBaseSize.setListIndex(0); // the 720 x 540 base turns on its own canvas (902 is refused)
    w.TmpFrameBmp = gTempFolder + QStringLiteral("tmpEditImg.bmp");
    w.TmpFrameGif = gTempFolder + QStringLiteral("tmpEditImg.gif");
    if (GIFaniAutoSeries::PrepareSeries(w.cGIF, w.BaseFileSpec1, N) != 0)
        return false;
    return w.RunGenerator(int16_t(inEffect));
}

void BM_AutoCreate(benchmark::State &state) {
    Bench &b = State();
    if (!b.ready) {
        state.SkipWithError("QUILLORA_BENCH_AUTO_BASE1 and _BASE2 name no usable 720 x 540 GIF files");
        return;
    }
    const int32_t effect = int32_t(state.range(0));
    const int16_t N = effect == 6 ? 41 : 40;
    for (auto _ : state)
        if (!Create(*b.builder, effect, N)) {
            state.SkipWithError("Create failed");
            return;
        }
    state.counters["frames"] = b.builder->cGIF.FramesCount();
}
BENCHMARK(BM_AutoCreate)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->Iterations(1);

frmQvGIFaniTestAuto *Player() {
    Bench &b = State();
    if (!b.ready)
        return nullptr;
    if (!b.player) {
        if (!Create(*b.builder, 0, 40))
            return nullptr;
        // The shortest interval (80 ms), so 500 frames take 40 s.
        for (int16_t i = 1; i <= b.builder->cGIF.FramesCount(); ++i)
            b.builder->cGIF.setFrameDelay(i, 8);
        b.player = std::make_unique<frmQvGIFaniTestAuto>();
        b.player->Show();
    }
    return b.player->IsLoaded() && b.player->mFrameCount > 0 ? b.player.get() : nullptr;
}

void BM_TestPlayerTick(benchmark::State &state) {
    frmQvGIFaniTestAuto *p = Player();
    if (!p) {
        state.SkipWithError("no series to play");
        return;
    }
    p->Timer1.setEnabled(false); // the ticks are called here
    for (auto _ : state)
        p->Timer1_Timer();
    state.counters["display_w"] = p->picDisp.clientWidthPx();
}
BENCHMARK(BM_TestPlayerTick)->Unit(benchmark::kMillisecond);

void BM_TestPlayerPlayback500(benchmark::State &state) {
    frmQvGIFaniTestAuto *p = Player();
    if (!p) {
        state.SkipWithError("no series to play");
        return;
    }
    for (auto _ : state) {
        int ticks = 0;
        double due = 0, shownAt = 0;
        int16_t frame = 0;
        QElapsedTimer clock;
        QEventLoop loop;
        auto conn = p->Timer1.Tick.connect([&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (++ticks == 500) {
                shownAt = now;
                loop.quit();
            } else {
                frame = int16_t(frame % p->mFrameCount + 1);
                due += GIFaniPlaybackInterval(State().builder->cGIF.FrameDelay(frame));
            }
        });
        due = 100; // the first tick comes after the activation's interval
        p->cmdAction_Click(1);
        clock.start();
        QTimer::singleShot(900000, &loop, &QEventLoop::quit);
        loop.exec();
        p->Timer1.Tick.disconnect(conn);
        p->cmdAction_Click(0);
        state.counters["frame500_ms"] = shownAt;
        state.counters["intervals_ms"] = due;
        state.counters["late_ms"] = shownAt - due;
    }
}
BENCHMARK(BM_TestPlayerPlayback500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
