// The canvas on a large photo: a 6000 x 4000 image in a 1600 x 1000 canvas. Measured: one repaint
// after a scroll step and after a zoom change at factors 1, 2, 4 and 8, and one drag step of a
// lifted 2000 x 2000 selection. The reference is Qt's own scaled drawing of the same visible part
// (QPainter::drawImage of the source rectangle into a view-sized image, no smoothing); each of our
// bench/viewport-vs-qt.sh prints the ratio of each of our figures to it (below 1 is faster).
//
// The photo is bench-inputs/photo-24mp.bmp (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a synthetic pattern of the same size is used.
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "viewport/ucViewport.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
constexpr int kViewW = 1600, kViewH = 1000;

// The application lives to the end of the program (it is not torn down at exit).
QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "ucViewport_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Bench {
    uitest::TestForm form{QStringLiteral("frmBench")};
    ucViewport vp{form, QStringLiteral("Viewport")};
    Bench() {
        // The canvas may be as large as 2000 x 1500 pixels: 1600 x 1000 fits.
        form.Move(0, 0, ui::Twips::FromPixelsX(kViewW + 40), ui::Twips::FromPixelsY(kViewH + 60));
        vp.Move(0, 0, ui::Twips::FromPixelsX(kViewW), ui::Twips::FromPixelsY(kViewH));
        form.Show();
        const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
        const QString photo = folder + QStringLiteral("/photo-24mp.bmp");
        clsDIB file;
        if (QFileInfo::exists(photo) && file.CreateDIBFromFile(photo, false) && file.DIBWidth() == 6000) {
            vp.DIB.CreateBlankDIB(6000, 4000, 32, 0xFFFFFF, false);
            gdi::BitBlt(vp.DIB.DIBhDC(), 0, 0, 6000, 4000, file.DIBhDC(), 0, 0, gdi::SRCCOPY);
        } else {
            vp.DIB.CreateBlankDIB(6000, 4000, 32, 0xFFFFFF, false);
            auto *p = reinterpret_cast<uint32_t *>(vp.DIB.DIBBitsPtr());
            for (size_t i = 0; i < size_t(6000) * 4000; ++i)
                p[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
        }
        vp.ViewportResize();
    }
    void zoom(int16_t m) {
        vp.setMagnify(m);
        vp.ViewportResize();
    }
};

Bench &B() {
    App();
    static Bench *b = new Bench;
    return *b;
}

void BM_RepaintAfterScrollStep(benchmark::State &state) {
    Bench &b = B();
    const auto m = int16_t(state.range(0));
    b.zoom(m);
    int32_t mx = 0, my = 0;
    b.vp.GetScrollMaxInfo(mx, my);
    int32_t x = 0;
    for (auto _ : state) {
        x += b.vp.HsbDisp.SmallChange() * 10;
        if (x > mx)
            x = 0;
        b.vp.SetScrollValues(x, my / 2);
    }
    state.counters["factor"] = m;
}

void BM_RepaintAfterZoomChange(benchmark::State &state) {
    Bench &b = B();
    const auto m = int16_t(state.range(0));
    // Alternating between the factor and its neighbour, each a relayout and repaint.
    const int16_t other = m == 1 ? 2 : int16_t(m - 1);
    bool flip = false;
    for (auto _ : state) {
        b.zoom(flip ? other : m);
        flip = !flip;
    }
    state.counters["factor"] = m;
}

void BM_QtReferenceScaledDraw(benchmark::State &state) {
    Bench &b = B();
    const int m = int(state.range(0));
    static QImage view(kViewW, kViewH, QImage::Format_RGB32);
    const QImage src(b.vp.DIB.DIBBitsPtr(), 6000, 4000, 6000 * 4, QImage::Format_RGB32);
    const int sw = kViewW / m + 1, sh = kViewH / m + 1;
    for (auto _ : state) {
        QPainter p(&view);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(0, 0, sw * m, sh * m), src, QRect(1000, 1000, sw, sh));
        p.end();
        benchmark::DoNotOptimize(view.constBits());
    }
    state.counters["factor"] = m;
}

void BM_DragStepOfALifted2000Selection(benchmark::State &state) {
    Bench &b = B();
    b.zoom(1);
    b.vp.SetScrollValues(0, 0);
    b.vp.setCanvasOp(11);
    b.vp.picDisp_MouseDown(1, 0, 0, 0);
    b.vp.picDisp_MouseMove(1, 0, 1999, 999);
    b.vp.picDisp_MouseUp(1, 0, 1999, 999);
    // The view is 1598 wide: lift 1598 x 998 this way, then make the region 2000 x 2000 as a host would.
    b.vp.setCanvasOp(20);
    b.vp.setCanvasOp(11);
    b.vp.DIBregion.CreateBlankDIB(2000, 2000, 32, 0x3366CC, false);
    b.vp.setPasteOn(true);
    b.vp.PrepareRegionDragging(0, 0, 1999, 1999);
    b.vp.UpdateRegionDragging();
    b.vp.picDisp_MouseDown(1, 0, 100, 100);
    float x = 100;
    for (auto _ : state) {
        x = x >= 600 ? 100 : x + 7;
        b.vp.picDisp_MouseMove(1, 0, x, 100 + (x - 100) / 2);
    }
    b.vp.picDisp_MouseUp(1, 0, x, 100);
    b.vp.setPasteOn(false);
    b.vp.setCanvasOp(20);
}

} // namespace

BENCHMARK(BM_RepaintAfterScrollStep)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterZoomChange)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtReferenceScaledDraw)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOfALifted2000Selection)->Unit(benchmark::kMillisecond);
