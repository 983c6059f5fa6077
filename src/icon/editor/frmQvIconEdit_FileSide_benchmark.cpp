// The editor's byte-level rewrites of a multi-image file of 8 MB (eight PNG entries of 1 MB and a
// 32 x 32 bitmap entry): inserting the current icon's image (WriteMultiIconFile, which re-reads the
// file and re-indexes the containers) and replacing one image (ReadIconFileRaw and
// WriteReplacedIconFile), against reading and writing the same bytes with plain file calls
// (BM_PlainFileCopy). And a full panel of the icons list: 48 desktop files drawn from an icon theme
// (DrawIconsListPage). bench/icon-fileside.sh prints the ratios.
#include "core/basGlobals.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/ui/dialogs/MsgBox.h"

#include "benchmark_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "icon_benchmark";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QTemporaryDir &Dir() {
    static QTemporaryDir d;
    return d;
}

bool WriteBytes(const QString &path, const QByteArray &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// An eight-megabyte file: a 32 x 32 icon image, then eight "PNG" images of 1 MB of random bytes
// behind the PNG signature (the rewrite never looks inside them).
QString BigFile(const QString &oneImage) {
    const QString path = Dir().path() + QStringLiteral("/big.ico");
    if (QFile::exists(path))
        return path;
    QFile one(oneImage);
    one.open(QIODevice::ReadOnly);
    const QByteArray small = one.readAll().mid(22);
    std::mt19937 rng(7);
    std::vector<QByteArray> items{small};
    for (int i = 0; i < 8; ++i) {
        QByteArray png(1 << 20, '\0');
        for (char &c : png)
            c = char(rng());
        png.replace(0, 8, QByteArray::fromHex("89504E470D0A1A0A"));
        items.push_back(png);
    }
    const int n = int(items.size());
    QByteArray out(6 + 16 * n, '\0');
    out[2] = 1;
    out[4] = char(n);
    uint32_t offset = uint32_t(out.size());
    for (int i = 0; i < n; ++i) {
        char *e = out.data() + 6 + 16 * i;
        e[0] = e[1] = char(i == 0 ? 32 : 0);
        e[4] = 1;
        e[6] = char(i == 0 ? 4 : 32);
        const uint32_t size = uint32_t(items[size_t(i)].size());
        for (int s = 0; s < 4; ++s) {
            e[8 + s] = char(size >> (8 * s));
            e[12 + s] = char(offset >> (8 * s));
        }
        offset += size;
    }
    for (const QByteArray &b : items)
        out += b;
    WriteBytes(path, out);
    return path;
}

struct Editor {
    std::unique_ptr<frmQvIconEdit> ed;
    QString temp, big;
    Editor() {
        EnsureApp();
        ui::MsgBoxService::setScripted(true);
        // The editor's settings and recent files go to the private folder, not the working one.
        gDataFolder = Dir().path() + QStringLiteral("/");
        gTempFolder = Dir().path() + QStringLiteral("/tmp/");
        QDir().mkpath(gTempFolder);
        ed = std::make_unique<frmQvIconEdit>();
        ed->Show();
        ed->mnuFileNewSub_Click(3);
        temp = Dir().path() + QStringLiteral("/one.ico");
        ed->SaveIconFile(temp);
        big = BigFile(temp);
    }
    ~Editor() {
        for (auto &c : ed->Containers)
            c.Changed = c.Unsaved = false;
        ed->Unload();
    }
};

// Made on first use; it goes after the last case, inside main, while the toolkit is whole.
Editor &Ed() {
    static Editor *e = [] {
        auto *made = new Editor;
        bench::AtEnd([made] { delete made; });
        return made;
    }();
    return *e;
}

QByteArray ReadBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_InsertIntoMultiImageFile(benchmark::State &state) {
    Editor &e = Ed();
    const QByteArray original = ReadBytes(e.big), one = ReadBytes(e.temp);
    const QString target = Dir().path() + QStringLiteral("/target.ico");
    const QString temp = Dir().path() + QStringLiteral("/iemulti.ico");
    for (auto _ : state) {
        state.PauseTiming();
        WriteBytes(target, original);
        WriteBytes(temp, one);
        state.ResumeTiming();
        if (!e.ed->WriteMultiIconFile(4, temp, target, 32, 32, 16, 4))
            state.SkipWithError("the insert failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * original.size());
}

void BM_ReplaceInMultiImageFile(benchmark::State &state) {
    Editor &e = Ed();
    const QByteArray original = ReadBytes(e.big);
    const QString target = Dir().path() + QStringLiteral("/replace.ico");
    WriteBytes(target, original);
    const QByteArray one = ReadBytes(e.temp);
    for (auto _ : state) {
        if (e.ed->ReadIconFileRaw(target) == 0) {
            state.SkipWithError("the read failed");
            break;
        }
        e.ed->IcoNewItem.assign(one.begin() + 22, one.end());
        e.ed->IcoNewEntry = e.ed->IcoRawEntries[0];
        if (!e.ed->WriteReplacedIconFile(target, 0))
            state.SkipWithError("the replace failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * original.size());
}

// The reference: the same bytes read and written with plain file calls.
void BM_PlainFileCopy(benchmark::State &state) {
    Editor &e = Ed();
    const QString target = Dir().path() + QStringLiteral("/copy.ico");
    int64_t bytes = 0;
    for (auto _ : state) {
        QFile in(e.big);
        in.open(QIODevice::ReadOnly);
        const QByteArray b = in.readAll();
        QFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(b);
        out.close();
        bytes = b.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

// 48 desktop files of four types whose icons come from a theme of 32 x 32 pictures.
void BM_IconsListPanelOf48(benchmark::State &state) {
    Editor &e = Ed();
    const QString theme = Dir().path() + QStringLiteral("/theme/qbench");
    const char *types[4] = {"text-plain", "image-png", "application-pdf", "text-html"};
    const char *exts[4] = {"txt", "png", "pdf", "html"};
    QDir().mkpath(theme + QStringLiteral("/32x32/mimetypes"));
    QDir().mkpath(theme + QStringLiteral("/16x16/mimetypes"));
    WriteBytes(theme + QStringLiteral("/index.theme"),
               "[Icon Theme]\nName=qbench\nDirectories=32x32/mimetypes,16x16/mimetypes\n\n[32x32/mimetypes]\n"
               "Size=32\nType=Fixed\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
    for (int t = 0; t < 4; ++t)
        for (int s : {16, 32}) {
            QImage img(s, s, QImage::Format_ARGB32);
            img.fill(QColor::fromHsv(t * 80, 200, 220, 230));
            img.save(theme +
                     QStringLiteral("/%1x%1/mimetypes/%2.png").arg(s).arg(QString::fromLatin1(types[t])));
        }
    QIcon::setThemeSearchPaths({Dir().path() + QStringLiteral("/theme")});
    QIcon::setThemeName(QStringLiteral("qbench"));
    const QString desk = Dir().path() + QStringLiteral("/Desktop");
    QDir().mkpath(desk);
    for (int i = 0; i < 48; ++i)
        WriteBytes(desk + QStringLiteral("/file%1.%2").arg(i).arg(QString::fromLatin1(exts[i % 4])), "x");
    e.ed->DesktopFolder = desk;
    e.ed->ExtractDesktopIcons();
    if (e.ed->IconsListLastIndex != 47)
        state.SkipWithError("the desktop list did not fill");
    for (auto _ : state)
        e.ed->DrawIconsListPage();
    e.ed->ShowPanel(0);
}

// The same with the durable write every save here makes: a temporary file flushed to the disk and
// renamed over the target.
void BM_PlainFileCopyDurable(benchmark::State &state) {
    Editor &e = Ed();
    const QString target = Dir().path() + QStringLiteral("/copy2.ico");
    int64_t bytes = 0;
    for (auto _ : state) {
        QFile in(e.big);
        in.open(QIODevice::ReadOnly);
        const QByteArray b = in.readAll();
        QSaveFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(b);
        out.commit();
        bytes = b.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

} // namespace

BENCHMARK(BM_PlainFileCopyDurable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIntoMultiImageFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceInMultiImageFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconsListPanelOf48)->Unit(benchmark::kMillisecond);
