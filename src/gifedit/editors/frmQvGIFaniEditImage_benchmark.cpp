// The frame image editor's write-backs and undo store. bench/gifedit_editimage_bench.sh runs them
// and prints the ratios against ImageMagick and the plain steps.
//   BM_WriteBackManyColours   an edited 1000 x 1000 frame of many colours written back (optimal
//                             palette, error diffusion), QUILLORA_BENCH_GIF_1000 naming a one-frame
//                             1000 x 1000 GIF
//   BM_ApplyToTickedFrames    Proceed over every frame of anim-120.gif (QUILLORA_BENCH_GIF) with a
//                             change in frame 1's corner that reaches every frame
//   BM_SingleWriteBacks120    120 single write-backs of the same frames, each changed as the
//                             apply changes it
//   BM_UndoPush1920 / BM_PlainWrite1920   an undo push of a 1920 x 1080 canvas / writing the same
//                             bitmap file
//   BM_FullStoreRotation      the renames of a full store (snapshot 2 dropped, 3 to 11 moved down)
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

QString Env(const char *name) {
    const char *p = std::getenv(name);
    return p ? QString::fromLocal8Bit(p) : QString();
}

struct Session {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<frmQvGIFani> gif;
    std::unique_ptr<frmQvGIFaniEditImage> editor;
};

Session &S() {
    static Session &s = *new Session; // never torn down (see Open)
    if (!s.dir) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_gifedit_benchmark";
        static char *argv[] = {name, nullptr};
        // The other benchmarks of this program may have made the application already.
        if (!QCoreApplication::instance())
            s.app = std::make_unique<QApplication>(argc, argv);
        s.dir = std::make_unique<QTemporaryDir>();
        gDataFolder = s.dir->path() + QStringLiteral("/");
        gTempFolder = gDataFolder;
        ui::MsgBoxService::setScripted(true);
    }
    return s;
}

// The GIF editor on a file and the frame image editor on its frame 1 (both shown, not modal).
frmQvGIFaniEditImage *Open(const QString &inFile) {
    Session &s = S();
    if (s.editor && s.editor->IsLoaded())
        s.editor->Unload();
    s.editor.reset();
    if (!s.gif) {
        gDialogString = inFile;
        s.gif = std::make_unique<frmQvGIFani>();
        s.gif->Show();
    } else {
        s.gif->OpenAnimationFile(inFile, 1);
    }
    if (s.gif->mFrameCount <= 0)
        return nullptr;
    gFrameNumberText = QStringLiteral("1");
    gDialogString2 = QStringLiteral("bench");
    s.editor = std::make_unique<frmQvGIFaniEditImage>();
    s.editor->Show();
    // The windows stay to the end of the process: tearing them down from an exit handler would meet
    // the toolkit's own statics already gone.
    return s.editor->Viewport.DIB.DIBhDIB() ? s.editor.get() : nullptr;
}

// Many colours: a smooth two-way ramp with a fine pattern over it.
void ManyColours(clsDIB &d) {
    for (int32_t y = 0; y < d.DIBHeight(); ++y) {
        uint8_t *p = clsGIF::PixelRow(d, y);
        for (int32_t x = 0; x < d.DIBWidth(); ++x, p += 4) {
            p[0] = uint8_t((x * 255) / std::max(1, d.DIBWidth() - 1));
            p[1] = uint8_t((y * 255) / std::max(1, d.DIBHeight() - 1));
            p[2] = uint8_t(((x ^ y) * 7) & 0xFF);
        }
    }
}

void BM_WriteBackManyColours(benchmark::State &state) {
    frmQvGIFaniEditImage *e = Open(Env("QUILLORA_BENCH_GIF_1000"));
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF_1000 names no readable GIF");
        return;
    }
    ManyColours(e->Viewport.DIB);
    for (auto _ : state)
        benchmark::DoNotOptimize(e->ApplyEditToFrame(e->Viewport.DIB, 1));
}
BENCHMARK(BM_WriteBackManyColours)->Unit(benchmark::kMillisecond)->Iterations(3);

// The change: a 40 x 40 square of a new colour in the corner of frame 1, which every frame of the
// animation covers.
void Change(frmQvGIFaniEditImage &e) {
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            gdi::SetPixel(e.Viewport.DIB.DIBhDC(), x, y, gdi::COLORREF(0x123456));
}

void BM_ApplyToTickedFrames(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        frmQvGIFaniEditImage *e = Open(Env("QUILLORA_BENCH_GIF"));
        if (!e) {
            state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
            return;
        }
        Change(*e);
        e->mnuFileApplyToMultiFrames_Click();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        state.ResumeTiming();
        e->cmdApplyToMultiFrames_Click(1);
    }
}
BENCHMARK(BM_ApplyToTickedFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SingleWriteBacks120(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        frmQvGIFaniEditImage *e = Open(Env("QUILLORA_BENCH_GIF"));
        if (!e) {
            state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
            return;
        }
        clsGIF &g = *frmQvGIFaniEditImage::Animation();
        // Each frame drawn and changed as the apply does it, before the clock runs.
        std::vector<std::unique_ptr<clsDIB>> frames;
        for (int16_t i = 1; i <= g.FramesCount(); ++i) {
            auto d = std::make_unique<clsDIB>();
            d->CreateBlankDIB(g.FrameWidth(i), g.FrameHeight(i), 32, 0xFFFFFF);
            g.FrameDraw(d->DIBhDC(), i, int16_t(-g.FrameLeft(i)), int16_t(-g.FrameTop(i)), true, true);
            for (int32_t y = 0; y < 40 - g.FrameTop(i); ++y)
                for (int32_t x = 0; x < 40 - g.FrameLeft(i); ++x)
                    if (x < d->DIBWidth() && y < d->DIBHeight())
                        gdi::SetPixel(d->DIBhDC(), x, y, gdi::COLORREF(0x123456));
            frames.push_back(std::move(d));
        }
        state.ResumeTiming();
        for (int16_t i = 1; i <= int16_t(frames.size()); ++i)
            e->ApplyEditToFrame(*frames[size_t(i - 1)], i);
    }
}
BENCHMARK(BM_SingleWriteBacks120)->Unit(benchmark::kMillisecond)->Iterations(2);

frmQvGIFaniEditImage *Canvas1920() {
    frmQvGIFaniEditImage *e = Open(Env("QUILLORA_BENCH_GIF"));
    if (!e)
        return nullptr;
    e->Viewport.DIB.CreateBlankDIB(1920, 1080, 32, 0xFFFFFF);
    ManyColours(e->Viewport.DIB);
    return e;
}

void BM_UndoPush1920(benchmark::State &state) {
    frmQvGIFaniEditImage *e = Canvas1920();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        e->ResetUndoStore();
        state.ResumeTiming();
        e->PushUndoSnapshot();
    }
}
BENCHMARK(BM_UndoPush1920)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainWrite1920(benchmark::State &state) {
    frmQvGIFaniEditImage *e = Canvas1920();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    const QString file = gTempFolder + QStringLiteral("plain.bmp");
    for (auto _ : state)
        e->Viewport.DIB.Save_DIB_To_File(file, e->Viewport.DIB);
    QFile::remove(file);
}
BENCHMARK(BM_PlainWrite1920)->Unit(benchmark::kMillisecond)->Iterations(20);

// The renames alone: a full store's push less a plain push.
void BM_FullStoreRotation(benchmark::State &state) {
    frmQvGIFaniEditImage *e = Canvas1920();
    if (!e) {
        state.SkipWithError("QUILLORA_BENCH_GIF names no readable GIF");
        return;
    }
    e->Viewport.DIB.CreateBlankDIB(4, 4, 32, 0xFFFFFF); // tiny snapshots: the renames dominate
    e->ResetUndoStore();
    for (int i = 0; i < 11; ++i)
        e->PushUndoSnapshot();
    for (auto _ : state)
        e->PushUndoSnapshot(); // full every time: 9 renames, one small write
}
BENCHMARK(BM_FullStoreRotation)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
