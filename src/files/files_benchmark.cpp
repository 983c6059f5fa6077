// The batch runs as a user starts them, over a folder of photos (bench/batch-vs-mogrify.sh makes it
// and compares with mogrify in the same run): the batch converter to PNG and to BMP, and the batch
// resize to 640 x 480 through the graphics library (nearest neighbour for photos) and through the
// bitmap class's bilinear resampler. The folder comes in QUILLORA_BENCH_BATCH, the outputs go to
// QUILLORA_BENCH_OUT (a temporary folder by default).
// The GIF/PNG save options window's preview redraw of the standard 12-megapixel photo (4000 x 3000,
// bench-inputs/photo-12mp.ppm from QUILLORA_BENCH_INPUTS, or a photo-like picture of that size),
// plain and with the chessboard: each redraw against the frame of 16 ms (the counter "budget_ms").
// The single-file converter's saves of the same photo (bench/convert-single-vs-convert.sh compares
// them with ImageMagick's convert): PNG (through the options window, as the user saves it), TIFF,
// TGA, PCX and JPEG at 85 %, each a whole menu command from the save dialog's answer to its message.
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basBenchmarkPhoto.h"
#include "core/basGlobals.h"
#include "files/RegisterFileWindows.h"
#include "files/conversion/frmQvBatchConvert.h"
#include "files/conversion/frmQvBatchResize.h"
#include "files/conversion/frmQvFileConvert.h"
#include "files/frmQvFileSaveGIForPNG.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &App() {
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_files_benchmark";
        static char *argv[] = {name, nullptr};
        ui::MsgBoxService::setScripted(true);
        auto *made = new QApplication(argc, argv);
        RegisterFileWindows();
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        static QTemporaryDir data;
        gDataFolder = gProgramFolder = data.path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        return made;
    }();
    return *app;
}

QString Folder(const char *var) {
    const char *v = std::getenv(var);
    return v ? QDir(QString::fromLocal8Bit(v)).absolutePath() + QStringLiteral("/") : QString();
}

// The output folder, emptied.
QString OutFolder() {
    static QTemporaryDir tmp;
    QString out = Folder("QUILLORA_BENCH_OUT");
    if (out.isEmpty())
        out = tmp.path() + QStringLiteral("/");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    return out;
}

void Convert(benchmark::State &state, int16_t mode) {
    App();
    const QString in = Folder("QUILLORA_BENCH_BATCH");
    const QStringList names = QDir(in).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        state.SkipWithError("QUILLORA_BENCH_BATCH names no folder of JPEG files");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = OutFolder();
        state.ResumeTiming();
        gDialogMode = mode;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvBatchConvert &>(f);
            for (const QString &n : names)
                w.lisEntries.AddItem(in + n);
            w.DestinationFolder = out;
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdButton_Click(2);
        });
        WindowRegistry::ShowModal(QStringLiteral("frmQvBatchConvert"));
        ui::Forms::clearModalDriver();
        if (QDir(out).entryList(QDir::Files).size() != names.size())
            state.SkipWithError("not every file was converted");
    }
    state.counters["files"] = double(names.size());
}

void Resize(benchmark::State &state, bool gdip) {
    App();
    const QString in = Folder("QUILLORA_BENCH_BATCH");
    const int n = QDir(in).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    if (n == 0) {
        state.SkipWithError("QUILLORA_BENCH_BATCH names no folder of JPEG files");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = OutFolder();
        state.ResumeTiming();
        gDialogMode = 1;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            auto &w = static_cast<frmQvBatchResize &>(f);
            w.FolList.setPath(in);
            w.txbWidth->setText(QStringLiteral("640"));
            w.txbHeight->setText(QStringLiteral("480"));
            w.ckbUseGDIplus.setValue(gdip ? 1 : 0);
            w.DestinationFolder = out;
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdProceed_Click();
        });
        WindowRegistry::ShowModal(QStringLiteral("frmQvBatchResize"));
        ui::Forms::clearModalDriver();
        if (QDir(out).entryList(QDir::Files).size() != n)
            state.SkipWithError("not every file was resized");
    }
    state.counters["files"] = double(n);
}

void BM_BatchConvertPNG(benchmark::State &state) {
    Convert(state, 1);
}
void BM_BatchConvertBMP(benchmark::State &state) {
    Convert(state, 0);
}
void BM_BatchResizeNearest(benchmark::State &state) {
    Resize(state, true);
}
void BM_BatchResizeBilinear(benchmark::State &state) {
    Resize(state, false);
}

// The preview redraws of the options window over the photo, with the chessboard or plain.
void Preview(benchmark::State &state, bool inChessboard) {
    App();
    static clsDIB photo;
    if (!photo.DIBhDIB() && !LoadBenchmarkPhoto(photo)) {
        state.SkipWithError("no photo");
        return;
    }
    gDialogMode = 2;
    gDialogFlag = 0;
    gFileToOpen.clear();
    gImageWidth = photo.DIBWidth();
    gImageHeight = photo.DIBHeight();
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvFileSaveGIForPNG &>(f);
        w.ucViewport1.DIB.PaintFromDIBtoDIB(photo, w.ucViewport1.DIB);
        w.Busy = true; // the boxes set without their redraws
        w.ckbPNGSetTransparency->setValue(inChessboard ? 1 : 0);
        w.ckbShowChessboard.setValue(inChessboard ? 1 : 0);
        w.picPNGTranspColor->setBackColor(
            int32_t(gdi::GetPixel(w.ucViewport1.DIB.DIBhDC(), 2000, 1500) & 0xFFFFFF));
        w.Busy = false;
        for (auto _ : state)
            w.RefreshPreview();
        w.Unload();
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileSaveGIForPNG"));
    ui::Forms::clearModalDriver();
    state.counters["budget_ms"] = 16;
}
void BM_SaveOptionsPreviewPlain(benchmark::State &state) {
    Preview(state, false);
}
void BM_SaveOptionsPreviewChessboard(benchmark::State &state) {
    Preview(state, true);
}

// One converter save command of the photo, repeated; the converter holds the photo as its loader
// leaves a 24-bit source.
void ConverterSave(benchmark::State &state, const char *inExt,
                   const std::function<void(frmQvFileConvert &)> &cmd) {
    App();
    static clsDIB photo;
    if (!photo.DIBhDIB() && !LoadBenchmarkPhoto(photo)) {
        state.SkipWithError("no photo");
        return;
    }
    static clsQvDialog dialog;
    gDialog = &dialog;
    ui::DialogService::setScripted(true);
    const QString out = OutFolder() + QStringLiteral("photo.") + QString::fromLatin1(inExt);
    ui::Forms::setModalDriver([&](ui::Form &f) {
        if (f.Name() == QLatin1String("frmQvFileSaveGIForPNG")) {
            static_cast<frmQvFileSaveGIForPNG &>(f).cmdFileSave_Click(0);
            return;
        }
        auto &w = static_cast<frmQvFileConvert &>(f);
        w.DIBdisp.CreateBlankDIB(photo.DIBWidth(), photo.DIBHeight(), 32, 0xFFFFFF);
        w.DIBdisp.PaintFromDIBtoDIB(photo, w.DIBdisp);
        w.Viewport.DIB.CreateBlankDIB(photo.DIBWidth(), photo.DIBHeight(), 32, 0xFFFFFF);
        w.Viewport.DIB.PaintFromDIBtoDIB(photo, w.Viewport.DIB);
        w.SourceBPP = 24;
        w.FileInfo.FileSpec = QStringLiteral("photo.ppm");
        for (auto _ : state) {
            ui::DialogService::PushPath(out);
            cmd(w);
        }
        w.Unload();
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileConvert"));
    ui::Forms::clearModalDriver();
    gDialog = nullptr;
}
void BM_ConverterSavePNG(benchmark::State &state) {
    ConverterSave(state, "png", [](frmQvFileConvert &w) { w.mnuFileSavePNG_Click(); });
}
void BM_ConverterSaveTIFF(benchmark::State &state) {
    ConverterSave(state, "tiff", [](frmQvFileConvert &w) { w.mnuFileSaveTIF_Click(); });
}
void BM_ConverterSaveTGA(benchmark::State &state) {
    ConverterSave(state, "tga", [](frmQvFileConvert &w) { w.mnuFileSaveTGA_Click(); });
}
void BM_ConverterSavePCX(benchmark::State &state) {
    ConverterSave(state, "pcx", [](frmQvFileConvert &w) { w.mnuFileSavePCX_Click(); });
}
void BM_ConverterSaveJPEG85(benchmark::State &state) {
    ConverterSave(state, "jpg", [](frmQvFileConvert &w) { w.mnuFileSaveJPGSub_Click(2); });
}

} // namespace

BENCHMARK(BM_ConverterSavePNG)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConverterSaveTIFF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConverterSaveTGA)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConverterSavePCX)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ConverterSaveJPEG85)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SaveOptionsPreviewPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOptionsPreviewChessboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchConvertPNG)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchConvertBMP)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchResizeNearest)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchResizeBilinear)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
