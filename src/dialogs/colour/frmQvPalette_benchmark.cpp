// The palette window's opening on a 4000 x 3000 image of 256 colours (palette-interlaced.png of
// the benchmark inputs, from QUILLORA_BENCH_INPUTS, default ./bench-inputs; without it the
// standard photo reduced to 256 colours here): the image copied, its palette scanned and the grid
// drawn, within 0.2 s ("of_budget"). Set beside ImageMagick counting the colours of the same file
// (convert FILE -format %k info:, less reading the file alone), as "of_imagemagick" (ours over
// theirs: below 1 means we are faster).
#include "dialogs/colour/frmQvPalette.h"
#include "dialogs/dialogs_benchsupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

QString Inputs() {
    const QByteArray env = qgetenv("QUILLORA_BENCH_INPUTS");
    return env.isEmpty() ? QStringLiteral("bench-inputs") : QString::fromLocal8Bit(env);
}

QString PaletteFile() {
    return Inputs() + QStringLiteral("/palette-interlaced.png");
}

// The canvas holds the 256-colour image.
bool Prepare() {
    StandInImageHost &host = BenchDoc().host;
    clsDIB &d = host.Viewport.DIB;
    const QImage img = QImage(PaletteFile()).convertToFormat(QImage::Format_RGB32);
    if (img.width() == BenchDocument::kW && img.height() == BenchDocument::kH) {
        gdi::BitmapView v;
        if (!gdi::GetBitmapView(d.DIBhDIB(), v) || !v.bits)
            return false;
        for (int y = 0; y < img.height(); ++y) {
            uint8_t *dst = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
            const auto *src = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                dst[4 * x] = uint8_t(qBlue(src[x]));
                dst[4 * x + 1] = uint8_t(qGreen(src[x]));
                dst[4 * x + 2] = uint8_t(qRed(src[x]));
                dst[4 * x + 3] = 255;
            }
        }
        return true;
    }
    std::fprintf(stderr, "%s not found: the photo with its colours cut to 256 stands in\n",
                 qPrintable(PaletteFile()));
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(d.DIBhDIB(), v) || !v.bits)
        return false;
    for (int y = 0; y < v.height; ++y) {
        uint8_t *row = v.bits + size_t(y) * size_t(v.stride);
        for (int x = 0; x < v.width; ++x) {
            row[4 * x] &= 0xE0;
            row[4 * x + 1] &= 0xE0;
            row[4 * x + 2] &= 0xC0;
        }
    }
    return true;
}

// The wall time of convert with these arguments, in seconds (negative when it failed).
double ConvertSeconds(const QStringList &args) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("convert"),
            QStringList{QStringLiteral("-limit"), QStringLiteral("thread"), QStringLiteral("1")} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_PaletteWindowOpen(benchmark::State &state) {
    if (!Prepare()) {
        state.SkipWithError("no canvas image");
        return;
    }
    double total = 0;
    int32_t colours = 0;
    for (auto _ : state) {
        frmQvPalette w;
        w.Load();
        const auto t0 = std::chrono::steady_clock::now();
        w.Form_Activate();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        colours = w.mColorsUsed;
        w.Unload();
    }
    const double ours = total / double(state.iterations());
    state.counters["colours"] = colours;
    state.counters["of_budget"] = ours / 0.2;
    const QString file = PaletteFile();
    const double count =
        ConvertSeconds({file, QStringLiteral("-format"), QStringLiteral("%k"), QStringLiteral("info:")});
    const double read = ConvertSeconds({file, QStringLiteral("-format"), QString(), QStringLiteral("info:")});
    if (count > 0 && read > 0 && count > read) {
        state.counters["imagemagick_ms"] = (count - read) * 1000;
        state.counters["of_imagemagick"] = ours / (count - read);
    }
}
BENCHMARK(BM_PaletteWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
