// The previews of the Effects panels on a 128 x 128 icon: each shade mode as its panel opens, a
// brightness step, each sharpen and soften strength, the resize on both roads (to 96 x 96), the
// four gradient previews together, each colour reduction and dither, the sphere, the circle border
// in both styles, buttonize, the disabled-button image and one shift step. The references: QImage
// turning the same icon grey and scaling it smoothly (the work of a grayscale and a resize preview
// done by Qt), and QImage reducing it to 256 colours and to black and white with error diffusion.
#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/gdi/gdi.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSide = 128;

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

// The benchmark icon as a Qt image (transparent pixels black, as under the mask).
QImage ReferenceIcon() {
    EnsureApp();
    QImage icon(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Clear(x, y) ? 0 : Colour(x, y);
            icon.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16)));
        }
    return icon;
}

// The editor with a 128 x 128 24-bit icon (a disc, transparent corners) in the editing area.
frmQvIconEdit &Editor() {
    static frmQvIconEdit *ed = [] {
        EnsureApp();
        static uintptr_t token = 0;
        gGdiPlusAvailable = GdiplusStart(token);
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
        e->ResetContainerPictures(kSide, kSide);
        e->StoreEditingToContainer();
        e->SetEditingContainer();
        return e;
    }();
    return *ed;
}

// Each shade mode's preview, computed as its panel opens: Embossed, Engraved, Raised, Shadowed,
// Cast, Grayscale, Invert.
void BM_ShadePreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    static const int16_t items[7] = {9, 10, 11, 12, 14, 15, 16};
    const int16_t item = items[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        ed.ShowPanel(0);
        state.ResumeTiming();
        ed.mnuEffectsSub_Click(item);
    }
    if (ed.ShownPanel() != 14 || ed.picEffectsSample.ScaleWidth() != kSide)
        state.SkipWithError("the shades panel did not open for the 128 x 128 icon");
    ed.ShowPanel(0);
}

void BM_BrightnessStep(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(6);
    if (ed.ShownPanel() != 12) {
        state.SkipWithError("the brightness panel did not open");
        return;
    }
    int16_t i = 1;
    for (auto _ : state) {
        ed.cmdBrightness_Click(i);
        i = i == 1 ? 2 : 1;
    }
    ed.ShowPanel(0);
}

// Strengths 0 (sharpen strong), 1 (sharpen), 3 (soften), 4 (soften strong).
void BM_SharpenSoftenPreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(7);
    if (ed.ShownPanel() != 13) {
        state.SkipWithError("the sharpen panel did not open");
        return;
    }
    const int16_t mode = int16_t(state.range(0));
    for (auto _ : state)
        ed.PreviewSharpenSoften(mode);
    ed.ShowPanel(0);
}

// The resize to 96 x 96: the panel's preview and the planes resampled; road 0 the engine, 1 GDI+.
void BM_ResizePreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(24);
    if (ed.ShownPanel() != 18) {
        state.SkipWithError("the resize panel did not open");
        return;
    }
    const bool gdiplus = state.range(0) == 1;
    if (gdiplus && !gGdiPlusAvailable) {
        state.SkipWithError("no graphics library");
        return;
    }
    ed.ckbResizeIconUseGFIplus.setValue(gdiplus ? 1 : 0);
    ed.cboResizeIcon.setListIndex(5);
    for (auto _ : state) {
        ed.cboResizeIcon_Click();
        if (!ed.ResizePlanesToTemp(kSide, kSide, 96, 96))
            state.SkipWithError("the resize failed");
    }
    ed.ShowPanel(0);
}

void BM_GradientPreviews(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(4);
    if (ed.ShownPanel() != 11 || ed.PicGradient(0).ScaleWidth() != kSide) {
        state.SkipWithError("the gradient panel did not open");
        return;
    }
    for (auto _ : state)
        ed.RedrawGradientPreviews();
    ed.ShowPanel(0);
}

// The reductions: 0 the octree palette of 256, 1 the 16 standard colours, 2..5 black and white by
// Stucki, Floyd-Steinberg, Burke and ordered.
// The grey level of a colour (0.299 R + 0.587 G + 0.114 B).
double Grey(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// The black-and-white preview's result, checked after the timing against the dither of the core
// (clsPalDither, method 0 Stucki, 1 Floyd-Steinberg, 2 Burke, 3 ordered, at the window's weight 15)
// run on a copy of the editor's colour plane: the sample of the reduce panel (the temporary image
// plane) holds the same black and white over the disc and black under the mask. The mean grey of
// the icon, of ours and of Qt's reduction over the disc are counters.
bool CheckMonoPreview(benchmark::State &state, frmQvIconEdit &ed, int method,
                      Qt::ImageConversionFlags qtHow) {
    clsDIB work;
    clsPalDither dither;
    gdi::BitmapView v, r;
    const bool made = work.CreateDIBFromPic(ed.picImage.Picture().get(), true) &&
                      (method == 0   ? dither.DitherToBW_Stucki(work, 15)
                       : method == 1 ? dither.DitherToBW_FloydSteinberg(work, 15)
                       : method == 2 ? dither.DitherToBW_Burke(work, 15)
                                     : dither.DitherToBW_Ordered(work));
    if (!made || !gdi::GetBitmapView(work.DIBhDIB(), r) || r.bpp != 32 || r.width < kSide ||
        r.height < kSide || !gdi::GetBitmapView(gdi::GetSelectedBitmap(ed.picImageTemp.hDC()), v) ||
        v.bpp != 32 || v.width < kSide || v.height < kSide) {
        state.SkipWithError(
            "the preview's image plane or the reference dither is no 32-bit bitmap of the icon");
        return false;
    }
    const QImage icon = ReferenceIcon();
    const QImage qt = icon.convertToFormat(QImage::Format_Mono, qtHow);
    double source = 0, ours = 0, theirs = 0;
    int disc = 0, off = 0, notBlack = 0;
    for (int y = 0; y < kSide; ++y) {
        const uint8_t *row = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        const uint8_t *ref = r.bits + size_t(r.topDown ? y : r.height - 1 - y) * size_t(r.stride);
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c =
                uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16;
            const uint32_t want =
                uint32_t(ref[4 * x]) | uint32_t(ref[4 * x + 1]) << 8 | uint32_t(ref[4 * x + 2]) << 16;
            if (Clear(x, y)) {
                notBlack += c != 0;
                continue;
            }
            ++disc;
            off += c != want || (c != 0 && c != 0xFFFFFF);
            source += Grey(icon.pixel(x, y));
            ours += c ? 255 : 0;
            theirs += Grey(qt.pixel(x, y));
        }
    }
    state.counters["mean_grey_icon"] = source / disc;
    state.counters["mean_grey_ours"] = ours / disc;
    state.counters["mean_grey_qt"] = theirs / disc;
    if (off || notBlack) {
        static std::string why;
        why = std::to_string(off) + " pixels of the disc differ from the core's dither, " +
              std::to_string(notBlack) + " under the mask are not black";
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

void BM_ReducePreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    const int k = int(state.range(0));
    ed.mnuEffectsSub3_Click(int16_t(k < 2 ? k : 2));
    if (ed.ShownPanel() != 17) {
        state.SkipWithError("the reduce panel did not open");
        return;
    }
    ed.PanelBusy = true;
    ed.cboConfineColors.setListIndex(k < 2 ? 0 : k - 2);
    ed.PanelBusy = false;
    for (auto _ : state)
        ed.PreviewReduceColors(int16_t(k < 2 ? k : 2));
    // The ratio to Qt's reduction of the same icon (to 256 colours, 16 or black and white), both
    // timed here over the same number of runs; the ordered preview against Qt's ordered dither,
    // the others against its error diffusion.
    const QImage icon = ReferenceIcon();
    const QImage::Format f = k <= 1 ? QImage::Format_Indexed8 : QImage::Format_Mono;
    // For the 16 colours, Qt maps to the same standard table.
    const QList<QRgb> standard16 = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    using Clock = std::chrono::steady_clock;
    constexpr int kRuns = 20;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i)
        ed.PreviewReduceColors(int16_t(k < 2 ? k : 2));
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        const QImage reduced = k == 1   ? icon.convertToFormat(f, standard16, Qt::DiffuseDither)
                               : k == 5 ? icon.convertToFormat(f, Qt::OrderedDither | Qt::MonoOnly)
                                        : icon.convertToFormat(f, Qt::DiffuseDither);
        benchmark::DoNotOptimize(reduced.constBits());
    }
    const Clock::time_point t2 = Clock::now();
    state.counters["x_Qt"] = std::chrono::duration<double>(t1 - t0).count() /
                             std::max(1e-9, std::chrono::duration<double>(t2 - t1).count());
    if (k >= 2 && !CheckMonoPreview(state, ed, k - 2,
                                    k == 5 ? Qt::OrderedDither | Qt::MonoOnly
                                           : Qt::ImageConversionFlags(Qt::DiffuseDither)))
        return;
    ed.ShowPanel(0);
}

// The sphere preview redrawn at the light point, as a click on it does.
void BM_SpherePreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(1);
    if (ed.ShownPanel() != 9 || ed.PicSphere(0).ScaleWidth() != kSide) {
        state.SkipWithError("the sphere panel did not open");
        return;
    }
    for (auto _ : state)
        ed.RedrawSpherePreview();
    ed.ShowPanel(0);
}

// The circle border preview: 0 the default style, 1 the simple single ring.
void BM_CircleBorderPreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    if (!gGdiPlusAvailable) {
        state.SkipWithError("no graphics library");
        return;
    }
    ed.mnuEffectsSub_Click(0);
    if (ed.ShownPanel() != 8) {
        state.SkipWithError("the circle border panel did not open");
        return;
    }
    ed.PanelBusy = true;
    ed.optCircleBorder(int16_t(state.range(0))).setValue(true);
    ed.PanelBusy = false;
    for (auto _ : state)
        ed.PreviewCircleBorder();
    if (!ed.CircleBorderReady)
        state.SkipWithError("the preview did not complete");
    ed.ShowPanel(0);
}

void BM_DisabledButtonPreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(18);
    if (ed.ShownPanel() != 15) {
        state.SkipWithError("the disabled-button panel did not open");
        return;
    }
    for (auto _ : state)
        ed.PreviewDisabledButton();
    ed.ShowPanel(0);
}

// Buttonize has no preview: its Proceed, pattern 3, with the planes put back between runs.
void BM_ButtonizeProceed(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    for (auto _ : state) {
        state.PauseTiming();
        ed.ShowPanel(0);
        CopyPictureBoxImage(ed.picPanelImage(0), ed.picImage);
        CopyPictureBoxImage(ed.picPanelMask(0), ed.picMask);
        ed.mnuEffectsSub_Click(3);
        ed.cboButtonizePattern.setListIndex(2);
        state.ResumeTiming();
        ed.cmdProceed_Click(10);
    }
    CopyPictureBoxImage(ed.picPanelImage(0), ed.picImage);
    CopyPictureBoxImage(ed.picPanelMask(0), ed.picMask);
    ed.ComposeIcon();
    ed.Containers[0].Changed = false;
}

// One click on the pad's right arrow: the planes redrawn from the copies, composed and magnified.
void BM_ShiftStep(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(22);
    if (ed.ShownPanel() != 16) {
        state.SkipWithError("the shift panel did not open");
        return;
    }
    const float t = float(ed.imgShiftDirBase.Width()) / 3.0f;
    for (auto _ : state)
        ed.imgShiftDirBase_MouseUp(1, 0, 2.5f * t, 1.5f * t);
    ed.cmdShiftRestore_Click();
    ed.Containers[0].Changed = false;
    ed.ShowPanel(0);
}

// Qt reducing the same icon to 256 colours (0) and to black and white (1), with error diffusion,
// and to black and white with its ordered dither (2), the reference of the ordered preview.
void BM_QtReduceReference(benchmark::State &state) {
    const QImage icon = ReferenceIcon();
    const QImage::Format f = state.range(0) == 0 ? QImage::Format_Indexed8 : QImage::Format_Mono;
    const Qt::ImageConversionFlags how =
        state.range(0) == 2 ? Qt::OrderedDither | Qt::MonoOnly : Qt::ImageConversionFlags(Qt::DiffuseDither);
    for (auto _ : state) {
        const QImage reduced = icon.convertToFormat(f, how);
        benchmark::DoNotOptimize(reduced.constBits());
    }
}

// Each gradient preview alone: 0 linear, 1 symmetric (at 30 degrees), 2 square, 3 spherical.
void BM_GradientPreview(benchmark::State &state) {
    frmQvIconEdit &ed = Editor();
    ed.ShowPanel(0);
    ed.mnuEffectsSub_Click(4);
    if (ed.ShownPanel() != 11) {
        state.SkipWithError("the gradient panel did not open");
        return;
    }
    const int16_t kind = int16_t(state.range(0));
    const int32_t a = ed.cmdGradientColor(0).BackColor(), b = ed.cmdGradientColor(1).BackColor();
    for (auto _ : state) {
        if (kind <= 1)
            ed.DrawAngledGradient(kind, ed.PicGradient(kind), 30, a, b);
        else if (kind == 2)
            frmQvIconEdit::DrawSquareGradient(ed.PicGradient(2), a, b);
        else
            ed.PicGradient_MouseUp(3, 1, 0, 64, 64);
    }
    ed.ShowPanel(0);
}

void BM_QtGreyAndScaleReference(benchmark::State &state) {
    EnsureApp();
    QImage icon(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t c = Colour(x, y);
            icon.setPixel(x, y,
                          Clear(x, y) ? 0 : qRgba(int(c & 0xFF), int((c >> 8) & 0xFF), int(c >> 16), 255));
        }
    for (auto _ : state) {
        const QImage grey = icon.convertToFormat(QImage::Format_Grayscale8);
        const QImage scaled = icon.scaled(96, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(grey.constBits());
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

} // namespace

BENCHMARK(BM_ShadePreview)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrightnessStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharpenSoftenPreview)->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizePreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientPreviews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientPreview)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtGreyAndScaleReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReducePreview)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpherePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleBorderPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisabledButtonPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonizeProceed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtReduceReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
