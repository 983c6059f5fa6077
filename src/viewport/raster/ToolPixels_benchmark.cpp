// The tool routines on a 24-megapixel image: a 200-dab brush stroke at size 20 (opaque and at 50 %),
// and a 2000-pixel antialiased line of width 1 and 9; Qt's antialiased painter doing the same work
// on an image of the same size is the reference.
#include "viewport/raster/ToolPixels.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kW = 6000, kH = 4000;

struct Image {
    Image() { dib.CreateBlankDIB(kW, kH, 32, 0xFFFFFF, false); }
    clsDIB dib, snap, scratch;
    ToolPixels tp{dib, snap, scratch};
};

Image &Shared() {
    static Image img;
    return img;
}

// One stroke: the views taken (with the whole-image snapshot), 200 dabs a pixel apart, released.
void BM_BrushStroke200(benchmark::State &state) {
    Image &im = Shared();
    const int style = int(state.range(0)), percent = int(state.range(1));
    for (auto _ : state) {
        im.tp.LockDIBBits(0x3366CC);
        for (int i = 0; i < 200; ++i)
            im.tp.PaintBrushDab(1000 + i, 2000 + i / 3, 20, style, percent);
        im.tp.UnlockDIBBits();
    }
}
BENCHMARK(BM_BrushStroke200)->Args({0, 100})->Args({2, 50})->Unit(benchmark::kMillisecond);

// The dabs alone (the views held across the stroke, as the tool holds them from press to release).
void BM_BrushDabs200(benchmark::State &state) {
    Image &im = Shared();
    const int style = int(state.range(0)), percent = int(state.range(1));
    im.tp.LockDIBBits(0x3366CC);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i)
            im.tp.PaintBrushDab(1000 + i, 2000 + i / 3, 20, style, percent);
    im.tp.UnlockDIBBits();
}
BENCHMARK(BM_BrushDabs200)->Args({0, 100})->Args({2, 50})->Unit(benchmark::kMicrosecond);

void BM_QtDabs200(benchmark::State &state) {
    static QImage img(kW, kH, QImage::Format_ARGB32);
    const int alpha = state.range(0) == 100 ? 255 : 128;
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xCC, 0x66, 0x33, alpha));
        for (int i = 0; i < 200; ++i)
            p.drawEllipse(QPointF(1000 + i, 2000 + i / 3), 10, 10);
    }
}
BENCHMARK(BM_QtDabs200)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_AALine2000(benchmark::State &state) {
    Image &im = Shared();
    const int width = int(state.range(0));
    for (auto _ : state)
        im.tp.DrawWideAALine(500, 500, 2100, 1700, 0x3366CC, width, true, true); // 2000 pixels long
}
BENCHMARK(BM_AALine2000)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_QtAALine2000(benchmark::State &state) {
    static QImage img(kW, kH, QImage::Format_ARGB32);
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xCC, 0x66, 0x33), double(state.range(0)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(500, 500), QPointF(2100, 1700));
    }
}
BENCHMARK(BM_QtAALine2000)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

} // namespace
