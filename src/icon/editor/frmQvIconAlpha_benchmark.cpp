// A painted stroke in the alpha window on a 128 x 128 icon with alpha (8-pixel cells, a 1024 x 1024
// display): each iteration moves the pointer, button down, into the next cell, which writes the
// value and redraws the alpha plane, the effects rendering and the display with its grid and hatch
// (the redraw of a motion handled alone; motions handled together share one).
// Aim: under 10 ms a cell, in both display modes. The reference is Qt's own work for the same
// picture: the 128 x 128 icon blended over the screen colour, scaled to 1024 x 1024 and its grid
// drawn, with the ratio printed. The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "icon/editor/frmQvIconAlpha.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "alpha_window_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

constexpr int kSide = 128;

uint32_t Colour(int x, int y) {
    return uint32_t((x * 2) | (y * 2) << 8 | ((x + y) & 0xFF) << 16);
}

// The editor's planes of a 128 x 128 icon: a transparent corner, alpha rising left to right.
struct EditorPlanes {
    ui::Form holder{QStringLiteral("alphaBenchHolder")};
    ui::PictureBox icon{holder, QStringLiteral("PicIcon")}, mask{holder, QStringLiteral("picMask")},
        image{holder, QStringLiteral("picImage")};
    EditorPlanes() {
        for (ui::PictureBox *p : {&icon, &mask, &image}) {
            p->setScaleMode(ui::vbPixels);
            p->setAutoRedraw(true);
            p->setBorderStyle(0);
            SizePictureBoxClient(*p, kSide, kSide);
        }
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool opaque = x + y > 20;
                gdi::SetPixelV(image.hDC(), x, y, opaque ? Colour(x, y) : 0);
                gdi::SetPixelV(mask.hDC(), x, y, opaque ? 0 : 0xFFFFFF);
                gdi::SetPixelV(icon.hDC(), x, y, opaque ? Colour(x, y) : 0xC0C0C0);
            }
        for (ui::PictureBox *p : {&icon, &mask, &image})
            p->setPicture(p->Image());
        gImageWidth = gImageHeight = kSide;
        gAlphaPlane.redim(0, kSide - 1, 0, kSide - 1);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                gAlphaPlane(x, y) = uint8_t(x * 2);
    }
};

// Qt's part for the same cell: the blend of the whole icon over the screen colour, a plain scale to
// the display and the grid lines; milliseconds a redraw, over 20 redraws.
double QtReferenceMs() {
    QImage icon(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Colour(x, y);
            icon.setPixel(x, y, qRgba(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16), x * 2));
        }
    QImage disp(kSide * 8, kSide * 8, QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    constexpr int kReps = 20;
    for (int i = 0; i < kReps; ++i) {
        QImage blended(kSide, kSide, QImage::Format_RGB32);
        blended.fill(QColor(192, 192, 192));
        {
            QPainter p(&blended);
            p.drawImage(0, 0, icon);
        }
        QPainter p(&disp);
        p.drawImage(QRect(0, 0, disp.width(), disp.height()), blended);
        p.setPen(QColor(0x60, 0x60, 0x60));
        for (int k = 8; k < disp.width(); k += 8) {
            p.drawLine(k, 0, k, disp.height() - 1);
            p.drawLine(0, k, disp.width() - 1, k);
        }
        p.end();
        benchmark::DoNotOptimize(disp.constBits());
    }
    return double(t.nsecsElapsed()) / 1e6 / kReps;
}

void Stroke(benchmark::State &state, int16_t mode) {
    App();
    ui::MsgBoxService::setScripted(true);
    EditorPlanes planes;
    gIconDialogMode = 0;
    frmQvIconAlpha w;
    w.EditorPicIcon = &planes.icon;
    w.EditorPicMask = &planes.mask;
    w.EditorPicImage = &planes.image;
    w.Show();
    if (!w.HasAlpha || w.CellSize != 8) {
        state.SkipWithError("the window holds no alpha channel");
        return;
    }
    w.optEditMode(mode).setValue(true);
    w.cboAlphaValue->setListIndex(60);
    const float half = float(w.CellSize) / 2;
    w.picDisp_MouseDown(1, 0, half, half);
    int cell = 1;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        const int x = cell % kSide, y = (cell / kSide) % kSide;
        w.picDisp_MouseMove(1, 0, float(x * w.CellSize) + half, float(y * w.CellSize) + half);
        w.StrokeRedrawWork.flush(); // the motion handled alone: its own redraw
        ++cell;
    }
    w.picDisp_MouseUp(1, 0, half, half);
    const double ours = double(t.nsecsElapsed()) / 1e6 / double(std::max<int64_t>(1, state.iterations()));
    const double qt = QtReferenceMs();
    state.counters["ms a cell"] = ours;
    state.counters["Qt ms"] = qt;
    state.counters["ratio to Qt"] = qt > 0 ? ours / qt : 0;
    w.Changed = false;
    w.Unload();
    gAlphaPlane.redim(0, 0, 0, 0);
}

void BM_AlphaWindow_StrokeCell_EffectsView(benchmark::State &state) {
    Stroke(state, 0);
}
BENCHMARK(BM_AlphaWindow_StrokeCell_EffectsView)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_AlphaWindow_StrokeCell_AlphaValueView(benchmark::State &state) {
    Stroke(state, 1);
}
BENCHMARK(BM_AlphaWindow_StrokeCell_AlphaValueView)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
