// One step of the "Rotate image" panel's preview on a 128 x 128 icon with antialias and centring
// (the scroll bar moved by one degree: the engine over the 183 x 183 work size and the drawn 1:1
// preview), and the press of the hold-to-view button on a 128 x 128 icon with alpha at zoom 8 (the
// blend over grey, the planes swapped, the 1024 x 1024 canvas stretched and its grid drawn).
//
// The references: QImage::transformed turning the same icon with smoothing into a new image and
// composing it onto a 128 x 128 grey picture, and QPainter blending the same alpha icon over grey
// and drawing it enlarged by 8 into a 1024 x 1024 image. bench/icon-rotate-vs-qt.sh prints the ratios.
#include "codecs/icons/basICOaaa.h"
#include "icon/editor/frmQvIconEdit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kSide = 128, kZoom = 8;

void EnsureApp() {
    if (QApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "icon_benchmark";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

uint32_t Colour(int x, int y) {
    return uint32_t((x * 2) & 0xFF) | uint32_t((y * 2) & 0xFF) << 8 | uint32_t(((x + y) * 3) & 0xFF) << 16;
}
bool Clear(int x, int y) {
    return (x - 64) * (x - 64) + (y - 64) * (y - 64) > 60 * 60;
}
uint8_t AlphaAt(int x, int y) {
    return uint8_t(128 + (x + y) % 128);
}

// The editor with a 128 x 128 32-bit icon with alpha in the editing area at zoom 8.
frmQvIconEdit &Editor() {
    static frmQvIconEdit *ed = [] {
        EnsureApp();
        auto *e = new frmQvIconEdit();
        e->Show();
        IconContainer &r = e->Containers[0];
        r.Occupied = true;
        r.IconWidth = r.IconHeight = kSide;
        r.BPP = 32;
        r.ColorCount = -1;
        r.HasAlpha = true;
        r.FileSpec = QStringLiteral("bench.ico");
        e->SetEditingSize(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                gdi::SetPixelV(e->picImage.hDC(), x, y, Clear(x, y) ? 0 : Colour(x, y));
                gdi::SetPixelV(e->picMask.hDC(), x, y, Clear(x, y) ? 0xFFFFFF : 0);
            }
        e->picImage.setPicture(e->picImage.Image());
        e->picMask.setPicture(e->picMask.Image());
        e->WorkingAlpha[0].redim(0, kSide - 1, 0, kSide - 1);
        e->StoredAlpha[0].redim(0, kSide - 1, 0, kSide - 1);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                e->WorkingAlpha[0](x, y) = e->StoredAlpha[0](x, y) = Clear(x, y) ? 255 : AlphaAt(x, y);
        e->RebuildAlphaPlane();
        e->ComposeIcon();
        e->SetEditingContainer();
        e->optEnlarge(1).setValue(true);
        return e;
    }();
    return *ed;
}

void BM_RotatePreviewStep(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuRotateSub_Click(5);
    ed.ckbRotateImageAntiAlias.setValue(1);
    ed.ckbRotateImageCenterImage.setValue(1);
    if (!ed.fraPanel(4).Visible() || ed.picRotateImageSample.ScaleWidth() != kSide) {
        state.SkipWithError("the rotate panel did not open for the 128 x 128 icon");
        return;
    }
    int angle = 1;
    for (auto _ : state) {
        ed.hsrRotateImageAngle.setValue(angle);
        angle = angle >= 89 ? 1 : angle + 1;
    }
    ed.ShowPanel(0);
}

void BM_AlphaHoldPress(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    if (gIconCellSize != kZoom || ed.picDisp.ScaleWidth() != kSide * kZoom) {
        state.SkipWithError("the canvas is not 1024 x 1024 at zoom 8");
        return;
    }
    for (auto _ : state) {
        ed.cmdAlphaHoldView_MouseDown(1, 0, 2, 2);
        state.PauseTiming();
        if (!ed.AlphaHoldActive)
            state.SkipWithError("the hold did not start");
        ed.cmdAlphaHoldView_MouseUp(1, 0, 2, 2);
        state.ResumeTiming();
    }
}

QImage ReferenceIcon() {
    QImage img(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Colour(x, y);
            img.setPixel(
                x, y,
                Clear(x, y) ? 0 : qRgba(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16), AlphaAt(x, y)));
        }
    return img;
}

void BM_QtRotateReference(benchmark::State &state) {
    EnsureApp();
    const QImage icon = ReferenceIcon();
    QImage out(kSide, kSide, QImage::Format_RGB32);
    int angle = 1;
    for (auto _ : state) {
        const QImage turned = icon.transformed(QTransform().rotate(-angle), Qt::SmoothTransformation);
        out.fill(QColor(192, 192, 192));
        QPainter p(&out);
        p.drawImage((kSide - turned.width()) / 2, (kSide - turned.height()) / 2, turned);
        p.end();
        benchmark::DoNotOptimize(out.constBits());
        angle = angle >= 89 ? 1 : angle + 1;
    }
}

void BM_QtHoldReference(benchmark::State &state) {
    EnsureApp();
    const QImage icon = ReferenceIcon();
    QImage blended(kSide, kSide, QImage::Format_RGB32),
        canvas(kSide * kZoom, kSide * kZoom, QImage::Format_RGB32);
    for (auto _ : state) {
        blended.fill(QColor(192, 192, 192));
        QPainter b(&blended);
        b.drawImage(0, 0, icon);
        b.end();
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(0, 0, kSide * kZoom, kSide * kZoom), blended);
        p.setPen(QColor(0x60, 0x60, 0x60));
        for (int k = kZoom; k < kSide * kZoom; k += kZoom) {
            p.drawLine(k, 0, k, kSide * kZoom - 1);
            p.drawLine(0, k, kSide * kZoom - 1, k);
        }
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

} // namespace

BENCHMARK(BM_RotatePreviewStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtRotateReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaHoldPress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtHoldReference)->Unit(benchmark::kMillisecond);
