// The icon editor's region and paste, timed as the user meets them:
// - one accepted step of a region drag on a 128 x 128 icon enlarged to zoom 8 with a hatch grid:
//   the region placed into the planes, ComposeIcon, MagnifyIcon, the marquee frame and the repaint
//   of the canvas widget; the reference is a bare Qt widget that paints the same icon scaled by 8
//   without smoothing with the same grid lines;
// - Paste Transparent (per Screen Color) of a 2000 x 1500 picture (the largest a paste takes), whole,
//   into a 32 x 32 icon; the reference is Qt making the same key colour transparent in the same
//   picture (a mask from the colour and the masked copy).
// bench/icon-region-vs-qt.sh prints our times over the references' (below 1 is faster).
#include "icon/editor/frmQvIconEdit.h"
#include "icon/editor/frmQvIconEdit_benchsupport.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kSide = 128, kZoom = 8, kPasteW = 2000, kPasteH = 1500;

QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "icon_region_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

uint32_t Colour(int x, int y) {
    return uint32_t((x * 3) & 0xFF) | uint32_t((y * 5) & 0xFF) << 8 | uint32_t(((x ^ y) * 7) & 0xFF) << 16;
}
bool Clear(int x, int y) {
    return (x * 7 + y * 3) % 11 < 3;
}

void WaitExposed(QWidget *w) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && !(w->window()->windowHandle() && w->window()->windowHandle()->isExposed()))
        QApplication::processEvents();
    QApplication::processEvents();
}

// An editor with a side x side icon in the editing area.
frmQvIconEdit *NewEditor(int side) {
    App();
    ui::MsgBoxService::setScripted(true);
    auto *e = new frmQvIconEdit();
    e->Show();
    IconContainer &r = e->Containers[0];
    r.Occupied = true;
    r.IconWidth = r.IconHeight = int16_t(side);
    r.BPP = 24;
    r.ColorCount = -1;
    r.FileSpec = QStringLiteral("bench.ico");
    e->SetEditingSize(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            gdi::SetPixelV(e->picImage.hDC(), x, y, Clear(x, y) ? 0 : Colour(x, y));
            gdi::SetPixelV(e->picMask.hDC(), x, y, Clear(x, y) ? 0xFFFFFF : 0);
        }
    e->picImage.setPicture(e->picImage.Image());
    e->picMask.setPicture(e->picMask.Image());
    e->ComposeIcon();
    e->SetEditingContainer();
    return e;
}

void BM_RegionDragStep(benchmark::State &state) {
    // A fresh editor for every run of the case (the run before left its region placed), the one
    // before hidden; all are kept to the end of the program, as the application is.
    static frmQvIconEdit *last = nullptr;
    if (last)
        last->Hide();
    frmQvIconEdit *ed = last = NewEditor(kSide);
    ed->GridStyle = frmQvIconEdit::kGridHatchGray;
    ed->optEnlarge(1).setValue(true);
    ed->BuildGridPicture();
    ed->MagnifyIcon();
    if (gIconCellSize != kZoom || ed->picDisp.ScaleWidth() != kSide * kZoom) {
        state.SkipWithError("the canvas is not 1024 x 1024 at zoom 8");
        return;
    }
    // A 40 x 40 region lifted at (20, 20), pressed inside.
    ed->imgTool_Click(frmQvIconEdit::kToolRegion);
    ed->RegionMouseDown(20 * kZoom + 1, 20 * kZoom + 1);
    ed->RegionMouseMove(0, 24 * kZoom + 1, 24 * kZoom + 1);
    ed->RegionMouseMove(0, 59 * kZoom + 1, 59 * kZoom + 1);
    ed->RegionMouseUp();
    if (!ed->RegionExists) {
        state.SkipWithError("no region");
        return;
    }
    ed->RegionMouseDown(30 * kZoom + 1, 30 * kZoom + 1);
    QWidget *w = ed->picDisp.clientWidget();
    WaitExposed(w);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by one cell: every step is an accepted move.
        const float x = float((31 + (step++ & 1)) * kZoom + 1);
        ed->RegionMouseMove(0, x, 30 * kZoom + 1);
        w->repaint();
    }
    // Checked: the canvas shows the lifted 40 x 40 region where the last step left it (moved by 1
    // or 2 cells to the right) and the icon left of it as it was.
    const int dx = 1 + int((step - 1) & 1);
    std::string d;
    if (!ed->RegionPlaced)
        state.SkipWithError("the region was not placed");
    else if (!(d = CanvasCellsShow(*ed, kZoom, 20, 20, 60, 60, dx, 0, Colour, Clear)).empty() ||
             !(d = CanvasCellsShow(*ed, kZoom, 0, 0, 20, kSide, 0, 0, Colour, Clear)).empty())
        state.SkipWithError(("the canvas does not show the region where it was moved: " + d).c_str());
    ed->RegionMouseUp();
}

class BareCanvas : public QWidget {
public:
    BareCanvas() : icon_(kSide, kSide, QImage::Format_RGB32) {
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
        p.setPen(QColor(0x60, 0x60, 0x60));
        for (int k = kZoom; k < kSide * kZoom; k += kZoom) {
            p.drawLine(k, 0, k, kSide * kZoom - 1);
            p.drawLine(0, k, kSide * kZoom - 1, k);
        }
    }

private:
    QImage icon_;
};

void BM_BareQtCanvasWithLines(benchmark::State &state) {
    App();
    BareCanvas w;
    w.show();
    WaitExposed(&w);
    for (auto _ : state)
        w.repaint();
}

// The picture of the paste: key grey in a checker of 8-pixel squares, colours elsewhere.
sys::ClipImage PastePicture() {
    sys::ClipImage ci;
    ci.width = kPasteW;
    ci.height = kPasteH;
    ci.bgra.resize(size_t(kPasteW) * kPasteH * 4);
    for (int y = 0; y < kPasteH; ++y)
        for (int x = 0; x < kPasteW; ++x) {
            uint8_t *p = &ci.bgra[(size_t(y) * kPasteW + x) * 4];
            const bool key = ((x / 8) + (y / 8)) % 2 == 0;
            const uint32_t c = key ? 0xC0C0C0 : Colour(x, y);
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = 255;
        }
    return ci;
}

void BM_PasteTransparentLargest(benchmark::State &state) {
    static frmQvIconEdit *ed = NewEditor(32);
    const sys::ClipImage ci = PastePicture();
    if (!sys::OpenClipboard(0) || !sys::EmptyClipboard() || !sys::SetClipboardImage(ci)) {
        sys::CloseClipboard();
        state.SkipWithError("the clipboard took no picture");
        return;
    }
    sys::CloseClipboard();
    for (auto _ : state) {
        ui::MsgBoxService::PushAnswer(ui::vbYes); // the whole picture comes in
        ed->mnuEditSub_Click(10);
        state.PauseTiming();
        const bool whole = ed->RegionExists && ed->picImageRegion.ScaleWidth() == kPasteW;
        ed->Containers[0].Changed = false;
        ed->DeselectAllTools();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the picture did not come in whole");
            break;
        }
    }
}

void BM_QtKeyColourTransparent(benchmark::State &state) {
    App();
    const sys::ClipImage ci = PastePicture();
    const QImage src(ci.bgra.data(), ci.width, ci.height, ci.width * 4, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage mask = src.createMaskFromColor(qRgb(0xC0, 0xC0, 0xC0), Qt::MaskOutColor);
        QImage out = src.convertToFormat(QImage::Format_ARGB32);
        out.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
        benchmark::DoNotOptimize(out.constBits());
    }
}

} // namespace

BENCHMARK(BM_RegionDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQtCanvasWithLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTransparentLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtKeyColourTransparent)->Unit(benchmark::kMillisecond);
