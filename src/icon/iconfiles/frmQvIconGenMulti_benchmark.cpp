// The generate-multi-items window on a 256 x 256 32-bit PNG master: all 24 items to one file and to
// separate files (aim: each run under half a second), and the 32-bit column alone against
// ImageMagick's `convert master.png -define icon:auto-resize=256,128,96,64,48,32,24,16 out.ico` in
// the same run (aim: no slower). The master is bench-inputs/rgba-24mp.png (the folder from
// QUILLORA_BENCH_INPUTS, default ./bench-inputs, made by make-bench-inputs) brought to 256 x 256 by
// ImageMagick; without it a picture of varying colour and alpha is made here.
#include "core/basGlobals.h"
#include "icon/iconfiles/frmQvIconGenMulti.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Built on first use and kept until the process ends, because widgets need a living application.
// argc, name and argv are static since QApplication goes on referring to them after its
// constructor returns. The platform variable has to be set before the construction to have an
// effect.
QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "gen_multi_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

QTemporaryDir &Work() {
    static QTemporaryDir dir;
    return dir;
}

QString Master() {
    static const QString path = [] {
        const QString out = Work().path() + QStringLiteral("/master.png");
        const char *env = std::getenv("QUILLORA_BENCH_INPUTS");
        const QString src =
            QString::fromLocal8Bit(env ? env : "bench-inputs") + QStringLiteral("/rgba-24mp.png");
        if (QFile::exists(src) && !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) {
            QProcess p;
            // The "!" makes ImageMagick drop the aspect ratio, so a source of any shape comes out
            // at exactly 256 x 256, a side the window accepts.
            p.start(QStringLiteral("convert"),
                    {src, QStringLiteral("-resize"), QStringLiteral("256x256!"), out});
            p.waitForFinished(120000);
        }
        // The file itself is tested, not the tool's exit code: with no input, no `convert` or a
        // run that wrote nothing, the picture is drawn here instead.
        if (!QFile::exists(out)) {
            QImage q(256, 256, QImage::Format_ARGB32);
            // At x = 10, y = 20 blue is 200 & 255 = 200 and alpha is (10 + 40) % 256 = 50, so the
            // alpha takes far more values than 0 and 255.
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    q.setPixel(x, y, qRgba(x, y, (x * y) & 255, (x + 2 * y) % 256));
            q.save(out);
        }
        return out;
    }();
    return path;
}

frmQvIconGenMulti &Window() {
    static frmQvIconGenMulti *w = [] {
        // The application must exist before the form is constructed, and the temp folder before an
        // item is generated. The form is never shown; Form_Load is called by hand.
        App();
        ui::MsgBoxService::setScripted(true);
        gGdiPlusAvailable = true;
        gTempFolder = Work().path() + QStringLiteral("/tmp/");
        QDir().mkpath(gTempFolder);
        auto *f = new frmQvIconGenMulti;
        f->Form_Load();
        f->LoadMasterImage(Master());
        return f;
    }();
    return *w;
}

// Ticks all 24 boxes, then clears the two paletted columns unless they are wanted. mTickedCount is
// recounted from the boxes because the generating methods are called directly, without
// cmdGenerate_Click: 24 with the paletted depths, 8 without.
void Tick(frmQvIconGenMulti &w, bool inPaletted) {
    w.cmdTickUntick_Click(1);
    if (!inPaletted)
        for (int16_t i = 0; i < 8; ++i) {
            w.ckb04BPP(i).setValue(ui::vbUnchecked);
            w.ckb08BPP(i).setValue(ui::vbUnchecked);
        }
    int32_t n = 0;
    for (int32_t bits : {4, 8, 32})
        for (int16_t i = 0; i < 8; ++i)
            n += w.Column(bits)(i).Value() == ui::vbChecked;
    w.mTickedCount = n;
}

// Nanoseconds per run of the 32-bit column, left by BM_GenMulti_32BitColumn for
// BM_ImageMagick_AutoResize, which is registered after it. It stays 0 when a filter leaves the
// first one out, and the ratio is then not reported.
double gOurs32 = 0;

void BM_GenMulti_All24_OneFile(benchmark::State &state) {
    frmQvIconGenMulti &w = Window();
    // The Generate button is enabled by a successful master load, so it serves here as the test
    // for one.
    if (!w.cmdGenerate->Enabled()) {
        state.SkipWithError("no master");
        return;
    }
    Tick(w, true);
    const QString out = Work().path() + QStringLiteral("/all.ico");
    for (auto _ : state)
        w.AssembleMultiIconFile(out);
    state.counters["file bytes"] = double(QFile(out).size());
}
BENCHMARK(BM_GenMulti_All24_OneFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GenMulti_All24_SeparateFiles(benchmark::State &state) {
    frmQvIconGenMulti &w = Window();
    Tick(w, true);
    const QString out = Work().path() + QStringLiteral("/items");
    QDir().mkpath(out);
    for (auto _ : state)
        w.GenerateIndividualFiles(out);
    state.counters["files"] = double(QDir(out).entryList(QDir::Files).size());
}
BENCHMARK(BM_GenMulti_All24_SeparateFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GenMulti_32BitColumn(benchmark::State &state) {
    frmQvIconGenMulti &w = Window();
    Tick(w, false);
    const QString out = Work().path() + QStringLiteral("/col32.ico");
    QElapsedTimer t;
    int64_t n = 0;
    t.start();
    for (auto _ : state) {
        w.AssembleMultiIconFile(out);
        ++n;
    }
    gOurs32 = double(t.nsecsElapsed()) / double(n);
}
BENCHMARK(BM_GenMulti_32BitColumn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImageMagick_AutoResize(benchmark::State &state) {
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) {
        state.SkipWithError("ImageMagick convert not found");
        return;
    }
    const QString out = Work().path() + QStringLiteral("/im.ico");
    QElapsedTimer t;
    int64_t n = 0;
    t.start();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("convert"),
                {Master(), QStringLiteral("-define"),
                 QStringLiteral("icon:auto-resize=256,128,96,64,48,32,24,16"), out});
        p.waitForFinished(60000);
        ++n;
    }
    // Both times are nanoseconds per run, so the ratio has no unit: 30 ms against 60 ms gives 0.5,
    // and 1 or less meets the aim.
    const double theirs = double(t.nsecsElapsed()) / double(n);
    if (gOurs32 > 0)
        state.counters["ours/ImageMagick"] = gOurs32 / theirs;
}
BENCHMARK(BM_ImageMagick_AutoResize)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
