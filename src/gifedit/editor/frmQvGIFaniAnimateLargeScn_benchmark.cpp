// The large-screen player on a 1920 x 1080 animation (the largest background the GIF windows
// accept; bench/gifedit_player_bench.sh makes it from anim-120.gif of ../shared/tools/make-bench-inputs),
// named by QUILLORA_BENCH_GIF_1080.
//   BM_PlayerTick              one playback tick with its halftone stretch into a full-screen display
//   BM_ComposeTick             the composition module's tick alone (ComposeAnimationFrame), no stretch
//   BM_StretchToDisplay        the halftone stretch of the frame into the display alone
//   BM_QtSmoothScale           the reference: Qt's smooth scale of a frame of the same size to the
//                              display's size (32-bit pixels)
//   BM_StretchUp/BM_QtSmoothScaleUp   a 400 x 300 frame enlarged to 1920 x 1080, ours and Qt's
//   BM_PlayerPlayback500       500 ticks on the window's timer in real time; counters: when the 500th
//                              frame was shown against the sum of the intervals before it (ms)
#include "core/basGlobals.h"
#include "gifedit/RegisterGifEditWindows.h"
#include "gifedit/basGIFaniCompose.h"
#include "gifedit/editor/frmQvGIFaniAnimateLargeScn.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

QString Input1080() {
    const char *p = std::getenv("QUILLORA_BENCH_GIF_1080");
    return p ? QString::fromLocal8Bit(p) : QString();
}

// The application and one player shown on the input with a full-screen display, made once.
frmQvGIFaniAnimateLargeScn *Player() {
    static std::unique_ptr<QApplication> app;
    static std::unique_ptr<QTemporaryDir> dir;
    static std::unique_ptr<frmQvGIFaniAnimateLargeScn> player;
    if (!player) {
        if (!QApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            static int argc = 1;
            static char name[] = "quillora_gifedit_benchmark";
            static char *argv[] = {name, nullptr};
            app = std::make_unique<QApplication>(argc, argv);
        }
        dir = std::make_unique<QTemporaryDir>();
        gDataFolder = dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
        gFileToOpen = Input1080();
        player = std::make_unique<frmQvGIFaniAnimateLargeScn>();
        player->Show();
        if (player->IsLoaded()) {
            // A full-screen window: the display area 1920 x 1000, the frame stretched into it.
            player->cmdAction_Click(0);
            const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
            player->Move(0, 0, (1920 + 10995 / tx - 715) * tx, (1000 + 8400 / ty - 454) * ty);
            player->Form_Resize();
        }
        bench::AtEnd([] {
            if (player && player->IsLoaded())
                player->Unload();
            player.reset();
            app.reset();
        });
    }
    return player->IsLoaded() && player->FrameTotal > 0 ? player.get() : nullptr;
}

void BM_PlayerTick(benchmark::State &state) {
    frmQvGIFaniAnimateLargeScn *p = Player();
    if (!p) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no playable GIF");
        return;
    }
    p->cmdAction_Click(1);
    p->Timer1.setEnabled(false); // the ticks are called here
    for (auto _ : state)
        p->Timer1_Timer();
    state.counters["display_w"] = p->picDisp.clientWidthPx();
    state.counters["display_h"] = p->picDisp.clientHeightPx();
    p->cmdAction_Click(0);
}
BENCHMARK(BM_PlayerTick)->Unit(benchmark::kMillisecond);

void BM_ComposeTick(benchmark::State &state) {
    frmQvGIFaniAnimateLargeScn *p = Player();
    if (!p) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no playable GIF");
        return;
    }
    int16_t n = 0;
    for (auto _ : state) {
        n = int16_t(n % p->FrameTotal + 1);
        ComposeAnimationFrame(p->cGIFPlay, n, p->Backdrop(), p->DIBFrame, p->DIBCanvas);
    }
}
BENCHMARK(BM_ComposeTick)->Unit(benchmark::kMillisecond);

void BM_StretchToDisplay(benchmark::State &state) {
    frmQvGIFaniAnimateLargeScn *p = Player();
    if (!p) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no playable GIF");
        return;
    }
    for (auto _ : state)
        StretchHalftone(p->picDisp.hDC(), 0, 0, p->picDisp.clientWidthPx(), p->picDisp.clientHeightPx(),
                        p->picFrame.hDC(), p->picFrame.clientWidthPx(), p->picFrame.clientHeightPx());
    state.counters["display_w"] = p->picDisp.clientWidthPx();
    state.counters["display_h"] = p->picDisp.clientHeightPx();
}
BENCHMARK(BM_StretchToDisplay)->Unit(benchmark::kMillisecond);

// A frame-like picture of w x h (bands of colour with noise, as a GIF frame holds).
QImage FrameImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] =
                0xFF000000u | (uint32_t(x * 255 / w) << 16) | (uint32_t(y * 255 / h) << 8) | (seed >> 24);
        }
    }
    return img;
}

void BM_QtSmoothScale(benchmark::State &state) {
    frmQvGIFaniAnimateLargeScn *p = Player();
    if (!p) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no playable GIF");
        return;
    }
    const QImage frame = FrameImage(p->picFrame.clientWidthPx(), p->picFrame.clientHeightPx());
    const int w = p->picDisp.clientWidthPx(), h = p->picDisp.clientHeightPx();
    for (auto _ : state) {
        const QImage scaled = frame.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QtSmoothScale)->Unit(benchmark::kMillisecond);

// Enlarging: a 400 x 300 frame in 32-bit and 24-bit bitmaps (range 32, 24) to 1920 x 1080.
void BM_StretchUp(benchmark::State &state) {
    const int bpp = int(state.range(0));
    clsDIB src, dst;
    src.CreateBlankDIB(400, 300, bpp, 0xFFFFFF, true);
    dst.CreateBlankDIB(1920, 1080, bpp, 0xFFFFFF, true);
    const QImage frame = FrameImage(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; x += 7)
            gdi::SetPixelV(src.DIBhDC(), x, y, frame.pixel(x, y) & 0xFFFFFF);
    for (auto _ : state)
        StretchHalftone(dst.DIBhDC(), 0, 0, 1920, 1080, src.DIBhDC(), 400, 300);
}
BENCHMARK(BM_StretchUp)->Arg(32)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_QtSmoothScaleUp(benchmark::State &state) {
    const QImage frame = FrameImage(400, 300);
    for (auto _ : state) {
        const QImage scaled = frame.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QtSmoothScaleUp)->Unit(benchmark::kMillisecond);

void BM_PlayerPlayback500(benchmark::State &state) {
    frmQvGIFaniAnimateLargeScn *p = Player();
    if (!p) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1080 names no playable GIF");
        return;
    }
    for (auto _ : state) {
        int ticks = 0;
        double due = 0, shownAt = 0;
        QElapsedTimer clock;
        QEventLoop loop;
        auto conn = p->Timer1.Tick.connect([&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (++ticks == 500) {
                shownAt = now;
                loop.quit();
            } else {
                due += p->mFrameInterval;
            }
        });
        due = 100; // the first tick comes after the interval at load
        p->mFrameInterval = 100;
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
BENCHMARK(BM_PlayerPlayback500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
