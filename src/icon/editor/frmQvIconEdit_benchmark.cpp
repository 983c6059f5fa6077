// The icon editor's canvas redraw: MagnifyIcon of a 128 x 128 icon enlarged to zoom 8 (a 1024 x 1024
// canvas) for each grid style, with the copy onto the screen widget (the canvas widget repainted at
// once). The region drags redraw this on every pointer move. And one pointer motion over that
// canvas, painting with the pencil or hovering (BM_CanvasMotion).
//
// The reference is a bare Qt widget of the same size that paints the same icon scaled by 8 without
// smoothing (QPainter::drawImage) and the same one-pixel grid lines in its paintEvent, repainted at
// once too; bench/icon-magnify-vs-qt.sh prints our time over its time (below 1 is faster). Checked
// after the timing: every cell of an opaque pixel shows its colour.
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
#include "codecs/icons/basICOaaa.h"
#include "icon/editor/frmQvIconEdit.h"
#include "icon/editor/frmQvIconEdit_benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kSide = 128, kZoom = 8;

QApplication &App() {
    static QApplication *app = []() -> QApplication * {
        // The folder's benchmarks share one application object.
        if (auto *a = qobject_cast<QApplication *>(QCoreApplication::instance()))
            return a;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "icon_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The colour of the test icon's pixel: a pattern with a transparent diagonal band.
uint32_t Colour(int x, int y) {
    return uint32_t((x * 2) & 0xFF) | uint32_t((y * 2) & 0xFF) << 8 | uint32_t(((x + y) * 3) & 0xFF) << 16;
}
bool Clear(int x, int y) {
    return (x + y) % 9 < 3;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int64_t count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Lets the window of a shown widget become exposed, so that a repaint paints.
void WaitExposed(QWidget *w) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && !(w->window()->windowHandle() && w->window()->windowHandle()->isExposed()))
        QApplication::processEvents();
    QApplication::processEvents();
}

// The editor with a 128 x 128 icon in the editing area, enlarged to zoom 8.
frmQvIconEdit &Editor() {
    // Kept to the end of the program, as the application is.
    static frmQvIconEdit *ed = [] {
        App();
        auto *e = new frmQvIconEdit();
        e->Show();
        IconContainer &r = e->Containers[0];
        r.Occupied = true;
        r.IconWidth = r.IconHeight = kSide;
        r.BPP = 24;
        r.ColorCount = -1;
        r.FileSpec = QStringLiteral("bench.ico");
        e->SetEditingSize(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                gdi::SetPixelV(e->picImage.hDC(), x, y, Clear(x, y) ? 0 : Colour(x, y));
                gdi::SetPixelV(e->picMask.hDC(), x, y, Clear(x, y) ? 0xFFFFFF : 0);
            }
        e->picImage.setPicture(e->picImage.Image());
        e->picMask.setPicture(e->picMask.Image());
        e->ComposeIcon();
        e->SetEditingContainer();
        e->optEnlarge(1).setValue(true);
        return e;
    }();
    return *ed;
}

void BM_MagnifyIcon(benchmark::State &state, int32_t style) {
    frmQvIconEdit &ed = Editor();
    ed.GridStyle = style;
    ed.optEnlarge(1).setValue(true);
    ed.BuildGridPicture();
    if (gIconCellSize != kZoom || ed.picDisp.ScaleWidth() != kSide * kZoom) {
        state.SkipWithError("the canvas is not 1024 x 1024 at zoom 8");
        return;
    }
    QWidget *w = ed.picDisp.clientWidget();
    WaitExposed(w);
    PaintCounter paints(w);
    for (auto _ : state) {
        ed.MagnifyIcon();
        w->repaint();
    }
    if (paints.count < int64_t(state.iterations()))
        state.SkipWithError("the canvas widget did not paint on every repaint");
    else if (const std::string d = CanvasCellsShow(ed, kZoom, 0, 0, kSide, kSide, 0, 0, Colour, Clear);
             !d.empty())
        state.SkipWithError(("the canvas does not show the icon's colours: " + d).c_str());
}

// The bare widget: the same icon scaled without smoothing, and the same grid lines.
class BareCanvas : public QWidget {
public:
    explicit BareCanvas(bool grid) : grid_(grid), icon_(kSide, kSide, QImage::Format_RGB32) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t c = Clear(x, y) ? 0xC0C0C0 : Colour(x, y);
                icon_.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
            }
        resize(kSide * kZoom, kSide * kZoom);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(0, 0, kSide * kZoom, kSide * kZoom), icon_);
        if (grid_) {
            p.setPen(QColor(0x60, 0x60, 0x60));
            for (int k = kZoom; k < kSide * kZoom; k += kZoom) {
                p.drawLine(k, 0, k, kSide * kZoom - 1);
                p.drawLine(0, k, kSide * kZoom - 1, k);
            }
        }
    }

private:
    bool grid_;
    QImage icon_;
};

void BM_BareQtCanvas(benchmark::State &state, bool grid) {
    App();
    BareCanvas w(grid);
    w.show();
    WaitExposed(&w);
    PaintCounter paints(&w);
    for (auto _ : state)
        w.repaint();
    if (paints.count < int64_t(state.iterations()))
        state.SkipWithError("the bare widget did not paint on every repaint");
}

// One motion over the canvas of the same editor, sent through the canvas widget as the window system
// hands it over, with a tool held down: the pencil (the cell painted on the planes and the canvas,
// the icon composed), Restore/Copy Pixel (the panel's pixel taken back), the line (its rubber band);
// or with no tool and no button held (the pointer and the read-out). A quick drag hands the canvas
// every motion, so one must cost far less than the time between two (1 ms at a mouse's 1000 reports
// a second); the full redraw of the canvas and its repaint follow once for the motions handled
// together (redraw_ms: the event loop's turn after the motion). Checked after the timing: the
// pencil's cells are painted.
void BM_CanvasMotion(benchmark::State &state, int16_t tool) {
    frmQvIconEdit &ed = Editor();
    ed.optEnlarge(1).setValue(true);
    ed.ShowToolsFrame(true);
    if (tool >= 0)
        ed.imgTool_Click(tool);
    ed.ColorToUse = 0x123456;
    ed.cboBrushSize.setListIndex(0);
    QWidget *w = ed.picDisp.widget();
    WaitExposed(w);
    auto send = [w](QEvent::Type type, int col, int row, Qt::MouseButtons held) {
        const QPointF p(col * kZoom + kZoom / 2, row * kZoom + kZoom / 2);
        QMouseEvent e(type, p, QPointF(w->mapToGlobal(p.toPoint())),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const bool held = tool >= 0;
    if (held)
        send(QEvent::MouseButtonPress, 0, 0, Qt::LeftButton);
    QApplication::processEvents();
    int64_t n = 0;
    double redraw = 0;
    for (auto _ : state) {
        ++n;
        // Along the rows, one cell a motion, a row down at the end of each.
        send(QEvent::MouseMove, int(n % kSide), int((n / kSide) % kSide), held ? Qt::LeftButton : Qt::NoButton);
        state.PauseTiming();
        QElapsedTimer t;
        t.start();
        QApplication::processEvents();
        redraw += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    if (held)
        send(QEvent::MouseButtonRelease, int(n % kSide), int((n / kSide) % kSide), Qt::NoButton);
    QApplication::processEvents();
    state.counters["redraw_ms"] = n ? redraw / double(n) : 0.0;
    if (tool == frmQvIconEdit::kToolPaint && n > 2 && gdi::GetPixel(ed.picImage.hDC(), 1, 0) != 0x123456)
        state.SkipWithError("the pencil did not paint the cells it went over");
    if (held)
        ed.imgTool_Click(tool); // dropped again
}

} // namespace

BENCHMARK_CAPTURE(BM_CanvasMotion, pencil, frmQvIconEdit::kToolPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CanvasMotion, restore, frmQvIconEdit::kToolRestore)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CanvasMotion, line, frmQvIconEdit::kToolLine)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CanvasMotion, hover, int16_t(-1))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, none, frmQvIconEdit::kGridNone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, light_lines, frmQvIconEdit::kGridLight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, dark_lines, frmQvIconEdit::kGridDark)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, dots, frmQvIconEdit::kGridDotted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, hatch_gray, frmQvIconEdit::kGridHatchGray)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, hatch_blue, frmQvIconEdit::kGridHatchBlue)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MagnifyIcon, hatch_turquoise, frmQvIconEdit::kGridHatchTurquoise)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareQtCanvas, no_grid, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareQtCanvas, lines, true)->Unit(benchmark::kMillisecond);
