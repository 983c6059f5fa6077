// The text windows' speed: the single-line window's style sample after a change of a setting
// (within a frame, 16 ms: "of_frame"), the largest final renders (a line turned by 45 degrees on
// its 800 x 800 canvas, a multi-line picture cut to 2000 x 1500), each within 50 ms ("of_50ms",
// with Qt drawing the same text alone beside it as "of_qt"), and a drag of a placed translucent
// text over the 12-megapixel photo (bench-inputs/photo-12mp.png from make-bench-inputs), each move
// composited within a frame.
#include "app/basQvMainProState.h"
#include "dialogs/dialogs_benchsupport.h"
#include "dialogs/text/frmQvTextPro.h"
#include "dialogs/text/frmQvTextPro2.h"
#include "platform/gdi/FontFaces.h"
#include "platform/ui/Screen.h"
#include "viewport/ucViewport.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kFrame = 0.016, kRender = 0.050;

template <class Op> double Timed(benchmark::State &state, Op op) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        op();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / double(state.iterations());
}

// Qt alone drawing a text of that font on an image of that size.
double QtAlone(const QString &text, const QFont &font, int w, int h, int repeats = 20) {
    QImage img(w, h, QImage::Format_RGB32);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.drawText(QPointF(2, h / 2), text);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

void OpenSingleLine(frmQvTextPro &w, int16_t style) {
    gDialogMode = 0;
    gTextWriteStyle = style;
    gTextAllowTranslucency = -1;
    gTextColor = 0x0000FF;
    gImageWidth = gImageHeight = 100;
    w.Show();
    w.txbTextEntry.setText(QStringLiteral("Quillora text"));
}

// A toggle of bold: the sample drawn again (Ordinary and Bordered, the slowest path).
void BM_TextStyleSample(benchmark::State &state) {
    BenchApp();
    frmQvTextPro w;
    OpenSingleLine(w, int16_t(state.range(0)));
    state.counters["of_frame"] = Timed(state, [&] { w.imgFontStyle_Click(0); }) / kFrame;
    w.Unload();
}
BENCHMARK(BM_TextStyleSample)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The largest single-line render: 64 points, Bordered, turned by 45 degrees on 800 x 800.
void BM_TextRenderTurned(benchmark::State &state) {
    BenchApp();
    frmQvTextPro w;
    OpenSingleLine(w, 5);
    w.cboFontSize->setListIndex(w.cboFontSize->ListCount() - 1);
    w.txbTextEntry.setText(QStringLiteral("Quillora turns"));
    w.hsrTextWriteSampleAngle.setValue(45);
    const double s = Timed(state, [&] { benchmark::DoNotOptimize(w.RenderText()); });
    QFont f(gdi::FontFamilyFor(w.cboFontName.Text()));
    f.setPixelSize(85);
    state.counters["of_50ms"] = s / kRender;
    state.counters["of_qt"] = s / QtAlone(QStringLiteral("Quillora turns"), f, 800, 800);
    state.counters["picture_w"] = w.picText.ScaleWidth();
    w.Unload();
}
BENCHMARK(BM_TextRenderTurned)->Unit(benchmark::kMillisecond);

// The largest multi-line render: lines of 26 points cut to 2000 x 1500.
void BM_TextRenderMultiLine(benchmark::State &state) {
    BenchApp();
    BenchDoc();
    gImageWidth = gImageHeight = 100;
    frmQvTextPro2 w;
    w.Show();
    w.cboFontSize.setListIndex(19);
    w.cboLineSpacing.setListIndex(4);
    const QString line = QString(QStringLiteral("The quick brown fox jumps over the lazy dog. ")).repeated(4);
    // As many lines as the largest picture holds (about 2000 x 1500).
    for (size_t n = 60; n > 1; --n) {
        w.mLineSlots.assign(n, line);
        if (w.RenderTextLines())
            break;
    }
    const double s = Timed(state, [&] { benchmark::DoNotOptimize(w.RenderTextLines()); });
    QFont f(gdi::FontFamilyFor(w.cboFontName.Text()));
    f.setPointSize(26);
    state.counters["of_50ms"] = s / kRender;
    state.counters["picture_w"] = w.picText.ScaleWidth();
    state.counters["picture_h"] = w.picText.ScaleHeight();
    double qt = 0;
    for (int i = 0; i < 40; ++i)
        qt += QtAlone(line, f, 2000, 40, 1);
    state.counters["of_qt"] = s / qt;
    w.Unload();
}
BENCHMARK(BM_TextRenderMultiLine)->Unit(benchmark::kMillisecond);

// A placed text of 600 x 200 at 50 % dragged over the photo: one pointer move each.
void BM_TextDragTranslucent(benchmark::State &state) {
    BenchDocument &doc = BenchDoc();
    doc.Reset();
    ucViewport &v = doc.host.Viewport;
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    doc.host.Move(0, 0, 1200 * tx, 900 * ty);
    v.Move(0, 0, 1100 * tx, 800 * ty);
    v.setMagnify(1);
    v.ViewportResize();
    v.setCanvasOp(11);
    v.DIBregion.CreateBlankDIB(600, 200, 32, 0);
    v.DIBmask.CreateBlankDIB(600, 200, 32, 0xFFFFFF);
    gdi::HDC r = v.DIBregion.DIBhDC(), m = v.DIBmask.DIBhDC();
    const gdi::HBRUSH red = gdi::CreateSolidBrush(0x0000FF), black = gdi::CreateSolidBrush(0);
    const gdi::RECT inner{20, 20, 580, 180};
    gdi::FillRect(r, inner, red);
    gdi::FillRect(m, inner, black);
    gdi::DeleteObject(red);
    gdi::DeleteObject(black);
    v.setRegionTransparent(false);
    v.setRegionTranslucent(true);
    v.setTranslucentTransparent(true);
    v.setTranslucentPercent(50);
    v.setTransparentColor(0);
    v.setPasteOnText(true);
    v.PrepareRegionDragging(0, 0, 599, 199);
    v.UpdateRegionDragging_Process_Translucent();
    v.picDisp_MouseDown(1, 0, 300, 100);
    int step = 0;
    const double s = Timed(state, [&] {
        ++step;
        const float x = float(300 + (step % 40) * 3), y = float(100 + (step % 25) * 2);
        v.picDisp_MouseMove(1, 0, x, y);
    });
    v.picDisp_MouseUp(1, 0, 300, 100);
    state.counters["of_frame"] = s / kFrame;
    state.counters["moved"] = v.RegionPastedOrMoved();
    v.setPasteOnText(false);
    doc.Reset();
}
BENCHMARK(BM_TextDragTranslucent)->Unit(benchmark::kMillisecond);

} // namespace
