// The animated-cursor panel with 70 frames of 48 x 48 at 32 bits: saving (the frame cursor files,
// their reading and the .ani written through the one writer), opening (the reader, every frame
// decoded through the temporary cursor file, the film strip) and one film-strip redraw.
//
// The references read and write the same .ani bytes with plain file calls; the ratio is printed as
// a counter (our time over the plain time). The platform is offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &AniApp() {
    static QApplication *app = []() -> QApplication * {
        if (auto *a = qobject_cast<QApplication *>(QCoreApplication::instance()))
            return a;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "icon_ani_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct AniFixture {
    QTemporaryDir dir;
    frmQvIconEdit *ed = nullptr;
    QString path;
};

// The editor with 70 frames of 48 x 48 at 32 bits, each a pattern with graded alpha, saved once.
AniFixture &Fixture() {
    static AniFixture *f = [] {
        AniApp();
        auto *x = new AniFixture;
        gTempFolder = x->dir.path() + QStringLiteral("/");
        gDataFolder = gTempFolder;
        ui::MsgBoxService::setScripted(true);
        x->ed = new frmQvIconEdit();
        frmQvIconEdit &ed = *x->ed;
        ed.Show();
        ed.mnuANIcursorSub_Click(0);
        ed.cmdANI_Click(4);
        for (int i = 1; i < 70; ++i)
            ed.AddAniFrame(1);
        for (int k = 1; k <= 70; ++k) {
            ed.PutAniFrame(ed.picImageTemp, ed.AniFrameImage[size_t(k)]);
            ed.PutAniFrame(ed.picMaskTemp, ed.AniFrameMask[size_t(k)]);
            ed.PutAniFrame(ed.picTemp, ed.AniFrameAlpha[size_t(k)]);
            const gdi::HDC id = ed.picImageTemp.hDC(), md = ed.picMaskTemp.hDC(), ad = ed.picTemp.hDC();
            for (int y = 0; y < 48; ++y)
                for (int xx = 0; xx < 48; ++xx) {
                    const uint32_t a = uint32_t((xx * 5 + y * 3 + k) & 0xFF);
                    gdi::SetPixelV(id, xx, y,
                                   uint32_t((xx * 4 + k) & 0xFF) | uint32_t((y * 4) & 0xFF) << 8 | 0x400000);
                    gdi::SetPixelV(md, xx, y, a == 0 ? 0xFFFFFF : 0);
                    gdi::SetPixelV(ad, xx, y, a | a << 8 | a << 16);
                }
            ed.AniFrameImage[size_t(k)] = ed.picImageTemp.Image();
            ed.AniFrameMask[size_t(k)] = ed.picMaskTemp.Image();
            ed.AniFrameAlpha[size_t(k)] = ed.picTemp.Image();
            ed.AniFrameInfo[size_t(k - 1)].BPP = 32;
        }
        x->path = gTempFolder + QStringLiteral("bench.ani");
        ed.SaveANIFile(x->path, 0, 0);
        return x;
    }();
    return *f;
}

double PlainCopyMs(const QString &path) {
    QElapsedTimer t;
    t.start();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray b = in.readAll();
    QFile out(path + QStringLiteral(".copy"));
    if (out.open(QIODevice::WriteOnly))
        out.write(b);
    out.close();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_AniSave70x48(benchmark::State &state) {
    AniFixture &f = Fixture();
    double ours = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(f.ed->SaveANIFile(f.path, 0, 0));
        ours += double(t.nsecsElapsed()) / 1e6;
        ++runs;
    }
    const double plain = PlainCopyMs(f.path);
    state.counters["bytes"] = double(QFile(f.path).size());
    state.counters["plain_ms"] = plain;
    state.counters["ratio"] = plain > 0 ? ours / double(runs) / plain : 0;
}

void BM_AniOpen70x48(benchmark::State &state) {
    AniFixture &f = Fixture();
    double ours = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(f.ed->OpenANIFile(f.path));
        ours += double(t.nsecsElapsed()) / 1e6;
        ++runs;
    }
    if (f.ed->AniFrameCount() != 70)
        state.SkipWithError("the animation did not open");
    const double plain = PlainCopyMs(f.path);
    state.counters["plain_ms"] = plain;
    state.counters["ratio"] = plain > 0 ? ours / double(runs) / plain : 0;
}

void BM_AniFilmStripRedraw(benchmark::State &state) {
    AniFixture &f = Fixture();
    for (auto _ : state)
        f.ed->RedrawAniFilmStrip();
}

} // namespace

BENCHMARK(BM_AniSave70x48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AniOpen70x48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AniFilmStripRedraw)->Unit(benchmark::kMillisecond);
