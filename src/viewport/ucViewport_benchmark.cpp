// The canvas on a large photo: a 6000 x 4000 image in a 1600 x 1000 canvas, on a shown window.
// Every figure is the time from the call (a scroll step, a zoom change, a drag step of a lifted
// 2000 x 2000 selection) until picDisp's paint has run: after the call the event loop runs until
// picDisp's widget has painted, and the time is taken when its paintEvent returns. So the figure
// holds the zoomed draw, every copy between the surfaces, the repaints of the window that come
// before picDisp's, and Qt's paint of picDisp. The counter update_ms is the time until the whole
// update of the window is done (the scroll bars, which paint after picDisp, and the flush).
//
// The reference is a bare Qt widget of picDisp's size in a window of its own, painting the same
// visible part of the same image in its paintEvent (QPainter::drawImage of the source rectangle
// scaled by the factor, no smoothing), timed the same way from its scroll step (its source moves,
// update()) until its paintEvent has returned. bench/viewport-vs-qt.sh prints the ratio of each of
// our figures to it (below 1 is faster).
//
// The photo is bench-inputs/photo-24mp.bmp (folder from QUILLORA_BENCH_INPUTS, default
// ./bench-inputs, made by make-bench-inputs); without it a synthetic pattern of the same size is used.
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb works too).
#include "platform/ui/Twips.h"
#include "platform/ui/UiTestInput.h"
#include "viewport/ucViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {
constexpr int kViewW = 1600, kViewH = 1000;
constexpr int kImageW = 6000, kImageH = 4000;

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

using Clock = std::chrono::steady_clock;

// Watches the paints of a widget: it hands each paint event to the widget itself, notes when the
// widget's paintEvent has returned and counts the paints.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget *w) : widget_(w) { w->installEventFilter(this); }
    int count() const { return count_; }
    Clock::time_point painted() const { return painted_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o != widget_ || e->type() != QEvent::Paint)
            return false;
        o->event(e);
        painted_ = Clock::now();
        ++count_;
        return true;
    }

private:
    QObject *widget_;
    int count_ = 0;
    Clock::time_point painted_;
};

// Runs the event loop until the widget of the probe has painted after `before` paints (the last
// processEvents returns when the whole update is done); false when no paint came within two
// seconds.
bool WaitForPaint(const PaintProbe &c, int before) {
    QElapsedTimer t;
    t.start();
    while (c.count() == before) {
        QCoreApplication::processEvents();
        if (t.elapsed() > 2000)
            return false;
    }
    return true;
}

// Lets every pending update finish (nothing left to paint) before a measurement starts.
void Settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Brings a top-level window over every other before a benchmark's rounds: under a window manager
// the canvas window and the bare widget's window lie at the same place, and the one below paints
// only what is uncovered, which makes its paint cheaper than the other's.
void Raise(QWidget *top) {
    top->raise();
    top->activateWindow();
    Settle();
}

struct Bench {
    uitest::TestForm form{QStringLiteral("frmBench")};
    ucViewport vp{form, QStringLiteral("Viewport")};
    PaintProbe *paints = nullptr;
    Bench() {
        // The canvas may be as large as 2000 x 1500 pixels: 1600 x 1000 fits.
        form.Move(0, 0, ui::Twips::FromPixelsX(kViewW + 40), ui::Twips::FromPixelsY(kViewH + 60));
        vp.Move(0, 0, ui::Twips::FromPixelsX(kViewW), ui::Twips::FromPixelsY(kViewH));
        form.Show();
        const QString folder = qEnvironmentVariable("QUILLORA_BENCH_INPUTS", QStringLiteral("bench-inputs"));
        const QString photo = folder + QStringLiteral("/photo-24mp.bmp");
        clsDIB file;
        vp.DIB.CreateBlankDIB(kImageW, kImageH, 32, 0xFFFFFF, false);
        if (QFileInfo::exists(photo) && file.CreateDIBFromFile(photo, kPictureLimit, false) &&
            file.DIBWidth() == kImageW && file.DIBHeight() == kImageH) {
            gdi::BitBlt(vp.DIB.DIBhDC(), 0, 0, kImageW, kImageH, file.DIBhDC(), 0, 0, gdi::SRCCOPY);
        } else {
            auto *p = reinterpret_cast<uint32_t *>(vp.DIB.DIBBitsPtr());
            for (size_t i = 0; i < size_t(kImageW) * kImageH; ++i)
                p[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
        }
        paints = new PaintProbe(vp.picDisp.clientWidget());
        vp.ViewportResize();
        Settle();
    }
    void zoom(int16_t m) {
        vp.setMagnify(m);
        vp.ViewportResize();
    }
};

// Times one iteration: the call, then the event loop until the probe's widget has painted. The
// iteration's time ends when the widget's paintEvent returned; `update` adds the time until the
// update was done. False (and the benchmark skipped) when no paint came.
template <class F>
bool TimedPaint(benchmark::State &state, const PaintProbe &probe, double &update, F &&call) {
    const int before = probe.count();
    const Clock::time_point t0 = Clock::now();
    call();
    if (!WaitForPaint(probe, before)) {
        state.SkipWithError("the widget did not paint");
        return false;
    }
    const Clock::time_point done = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(probe.painted() - t0).count());
    update += std::chrono::duration<double, std::milli>(done - t0).count();
    return true;
}

void SetUpdateCounter(benchmark::State &state, double update) {
    state.counters["update_ms"] = state.iterations() ? update / double(state.iterations()) : 0.0;
}

// The canvas window, raised over the bare widget's.
Bench &B() {
    App();
    static Bench *b = new Bench;
    Raise(b->form.window());
    return *b;
}

// The bare widget: paints the visible part of the image at the factor from a QImage over the
// image's own pixels, as the canvas lays it out (source columns and rows from the scroll position,
// a partly visible first pixel shifted left and up).
class BareView : public QWidget {
public:
    QImage src;
    int factor = 1, scrollX = 0, scrollY = 0;
    explicit BareView(const QImage &image) : src(image) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override {
        const int m = factor;
        const int sw = width() / m + (width() % m ? 1 : 0), sh = height() / m + (height() % m ? 1 : 0);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(-(scrollX % m), -(scrollY % m), sw * m, sh * m), src,
                    QRect(scrollX / m, scrollY / m, sw, sh));
    }
};

struct Bare {
    BareView view;
    PaintProbe paints{&view};
    explicit Bare(Bench &b)
        : view(QImage(b.vp.DIB.DIBBitsPtr(), kImageW, kImageH, kImageW * 4, QImage::Format_RGB32)) {
        view.resize(b.vp.picDisp.clientWidthPx(), b.vp.picDisp.clientHeightPx());
        view.move(0, 0);
        view.show();
        Settle();
    }
};

void BM_RepaintAfterScrollStep(benchmark::State &state) {
    Bench &b = B();
    const auto m = int16_t(state.range(0));
    b.zoom(m);
    int32_t mx = 0, my = 0;
    b.vp.GetScrollMaxInfo(mx, my);
    int32_t x = 0;
    double update = 0;
    Settle();
    for (auto _ : state) {
        x += b.vp.HsbDisp.SmallChange() * 10;
        if (x > mx)
            x = 0;
        if (!TimedPaint(state, *b.paints, update, [&] { b.vp.SetScrollValues(x, my / 2); }))
            break;
    }
    state.counters["factor"] = m;
    SetUpdateCounter(state, update);
}

void BM_BareWidgetScrollStep(benchmark::State &state) {
    Bench &b = B();
    const auto m = int(state.range(0));
    b.zoom(int16_t(m));
    int32_t mx = 0, my = 0;
    b.vp.GetScrollMaxInfo(mx, my);
    static Bare *bare = new Bare(b);
    Raise(&bare->view);
    bare->view.resize(b.vp.picDisp.clientWidthPx(), b.vp.picDisp.clientHeightPx());
    bare->view.factor = m;
    bare->view.scrollY = my / 2;
    Settle();
    int32_t x = 0;
    double update = 0;
    for (auto _ : state) {
        x += m * 10;
        if (x > mx)
            x = 0;
        if (!TimedPaint(state, bare->paints, update, [&] {
                bare->view.scrollX = x;
                bare->view.update();
            }))
            break;
    }
    state.counters["factor"] = m;
    SetUpdateCounter(state, update);
}

void BM_RepaintAfterZoomChange(benchmark::State &state) {
    Bench &b = B();
    const auto m = int16_t(state.range(0));
    // Alternating between the factor and its neighbour, each a relayout and repaint.
    const int16_t other = m == 1 ? 2 : int16_t(m - 1);
    bool flip = false;
    double update = 0;
    Settle();
    for (auto _ : state) {
        if (!TimedPaint(state, *b.paints, update, [&] { b.zoom(flip ? other : m); }))
            break;
        flip = !flip;
    }
    state.counters["factor"] = m;
    SetUpdateCounter(state, update);
}

void BM_DragStepOfALifted2000Selection(benchmark::State &state) {
    Bench &b = B();
    b.zoom(1);
    b.vp.SetScrollValues(0, 0);
    b.vp.setCanvasOp(11);
    b.vp.picDisp_MouseDown(1, 0, 0, 0);
    b.vp.picDisp_MouseMove(1, 0, 1999, 999);
    b.vp.picDisp_MouseUp(1, 0, 1999, 999);
    // The view is narrower than 2000: lift what it shows this way, then make the region 2000 x 2000
    // as a host would.
    b.vp.setCanvasOp(20);
    b.vp.setCanvasOp(11);
    b.vp.DIBregion.CreateBlankDIB(2000, 2000, 32, 0x3366CC, false);
    b.vp.setPasteOn(true);
    b.vp.PrepareRegionDragging(0, 0, 1999, 1999);
    b.vp.UpdateRegionDragging();
    b.vp.picDisp_MouseDown(1, 0, 100, 100);
    Settle();
    float x = 100;
    double update = 0;
    for (auto _ : state) {
        x = x >= 600 ? 100 : x + 7;
        if (!TimedPaint(state, *b.paints, update,
                        [&] { b.vp.picDisp_MouseMove(1, 0, x, 100 + (x - 100) / 2); }))
            break;
    }
    SetUpdateCounter(state, update);
    b.vp.picDisp_MouseUp(1, 0, x, 100);
    b.vp.setPasteOn(false);
    b.vp.setCanvasOp(20);
}

// One motion of a quick stroke, sent through picDisp's widget as the window system hands it over, on
// to the next pixel of a zig-zag: at zoom 1 the pencil (the paint brush at one pixel, drawn on the
// view), the round paint brush at 9 pixels, the eraser at 9 pixels, a motion with no button held
// (the pointer and the rulers' marks); the round brush at zoom 2 (drawn into the image), the
// translucent brush (50 %) at zoom 1, and the line tool's rubber band (args 0 to 6). The time is the handler's alone: a quick drag hands the canvas
// every motion, and the motions that wait together are handled back to back with one repaint after
// them; paint_ms is the time of the event loop's turn after the handler (the repaint it asked for).
// Checked after the timing: the strokes left their colour on the pixels they went over (the
// eraser white), the motion without a button none.
void BM_StrokeMotion(benchmark::State &state) {
    Bench &b = B();
    const int64_t kind = state.range(0);
    b.zoom(kind == 4 ? 2 : 1);
    b.vp.SetScrollValues(0, 0);
    b.vp.setCanvasOp(kind == 2 ? 1 : kind == 6 ? 4 : 0);
    b.vp.setBrushStyle(kind == 5 ? 2 : 0);
    b.vp.setBrushTranslucencyPercent(50);
    b.vp.setBrushSize(kind == 0 ? 1 : 9);
    b.vp.setColorToUse(0x0000FF);
    b.vp.setErasePaintColorRef(0);
    QWidget *w = b.vp.picDisp.widget();
    const bool held = kind != 3;
    auto send = [w](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Right one pixel a motion, and up and down 200 pixels in steps of one.
    auto at = [](int64_t i) {
        const int64_t k = i % 400;
        return QPoint(100 + int(i % 1200), 100 + int(k < 200 ? k : 400 - k));
    };
    const QPoint probe = at(300);
    const gdi::COLORREF before = gdi::GetPixel(b.vp.DIB.DIBhDC(), probe.x(), probe.y());
    if (held)
        send(QEvent::MouseButtonPress, at(0), Qt::LeftButton);
    Settle();
    double paint = 0;
    int64_t i = 0;
    for (auto _ : state) {
        ++i;
        const Clock::time_point t0 = Clock::now();
        send(QEvent::MouseMove, at(i), held ? Qt::LeftButton : Qt::NoButton);
        const Clock::time_point t1 = Clock::now();
        QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        paint += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    }
    if (held)
        send(QEvent::MouseButtonRelease, at(i), Qt::NoButton);
    Settle();
    state.counters["paint_ms"] = state.iterations() ? paint / double(state.iterations()) : 0.0;
    const gdi::COLORREF after = gdi::GetPixel(b.vp.DIB.DIBhDC(), probe.x(), probe.y());
    const gdi::COLORREF want = !held ? before : kind == 2 ? 0xFFFFFF : 0x0000FF;
    if ((i > 300 || !held) && kind < 4 && after != want)
        state.SkipWithError("the stroke did not leave its colour on the pixels it went over");
    b.vp.setCanvasOp(20);
}

} // namespace

BENCHMARK(BM_StrokeMotion)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAfterScrollStep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWidgetScrollStep)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterZoomChange)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepOfALifted2000Selection)->UseManualTime()->Unit(benchmark::kMillisecond);
