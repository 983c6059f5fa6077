// The digital-photo window's two heavy paths, run as the window runs them (bench/digiphoto-vs-exiv2.sh
// compares them with the reference tools on the same files):
//   BM_DigiPhoto_Entries: the entries of a folder of photos (each photo's EXIF date), the folder
//     from QUILLORA_BENCH_PHOTO_DIR;
//   BM_DigiPhoto_Stamp: one photo stamped with its date (decode, stamp, JPEG at 85, EXIF block put
//     back), the photo from QUILLORA_BENCH_STAMP_PHOTO; the copy goes to QUILLORA_BENCH_OUT (a
//     folder) when it is set, else to a temporary folder.
// Each is skipped without its input.
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "files/photo/frmQvDigiPhoto.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &BenchApp() {
    static QApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "quillora_files_benchmark";
        static char *argv[] = {name, nullptr};
        ui::MsgBoxService::setScripted(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The pictures folder the window lists when it loads, made the benchmark's own (the user's own
// folder may hold anything, or nothing the benchmark needs): a user-dirs file in a configuration
// folder of the benchmark names it.
void UsePicturesFolder(const QString &folder) {
    static QTemporaryDir config;
    QFile dirs(config.path() + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dirs.write("XDG_PICTURES_DIR=\"" + QDir(folder).absolutePath().toUtf8() + "\"\n");
        dirs.close();
    }
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
}

// The window loaded in a batch mode, its set-up run on `folder`, which is also the pictures folder
// it lists first.
std::unique_ptr<frmQvDigiPhoto> BatchWindow(int16_t mode, const QString &folder) {
    BenchApp();
    UsePicturesFolder(folder);
    gDialogMode = mode;
    gProgramFolder = folder;
    auto w = std::make_unique<frmQvDigiPhoto>();
    w->Load(); // a batch stops once its window is no longer loaded
    w->Form_Activate();
    return w;
}

void BM_DigiPhoto_Entries(benchmark::State &state) {
    const QString folder = qEnvironmentVariable("QUILLORA_BENCH_PHOTO_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        state.SkipWithError("QUILLORA_BENCH_PHOTO_DIR names no folder");
        return;
    }
    QTemporaryDir empty;
    auto w = BatchWindow(2, empty.path());
    int32_t n = 0;
    for (auto _ : state) {
        // A change of folder builds the entries anew; the list box is filled too.
        w->folList(0).setPath(empty.path());
        w->folList(0).setPath(folder);
        n = w->lisEntries->ListCount();
    }
    state.counters["photos"] = n;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_DigiPhoto_Entries)->Unit(benchmark::kMillisecond);

void BM_DigiPhoto_Stamp(benchmark::State &state) {
    const QString photo = qEnvironmentVariable("QUILLORA_BENCH_STAMP_PHOTO");
    if (photo.isEmpty() || !QFileInfo(photo).isFile()) {
        state.SkipWithError("QUILLORA_BENCH_STAMP_PHOTO names no photo");
        return;
    }
    QTemporaryDir outDir;
    const QString out = qEnvironmentVariable("QUILLORA_BENCH_OUT", outDir.path());
    gGdiPlusAvailable = true;
    auto w = BatchWindow(3, QFileInfo(photo).absolutePath());
    w->txbSaveToFolder->setText(QDir(out).absolutePath() + QStringLiteral("/"));
    w->cboFontSize->setListIndex(48 - 8);
    if (w->lisEntries->ListCount() == 0) {
        state.SkipWithError("the photo's folder lists no JPEG file");
        return;
    }
    for (int32_t i = 0; i < w->lisEntries->ListCount(); ++i)
        w->lisEntries->setSelected(i, QFileInfo(photo).fileName() == w->lisEntries->List(i).mid(11));
    for (auto _ : state) {
        ui::MsgBoxService::PushAnswer(6); // Yes to the question
        w->StampPhotosBatch();
        if (w->lisUnprocessed->ListCount() > 0) {
            state.SkipWithError(w->lisUnprocessed->List(0).toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_DigiPhoto_Stamp)->Unit(benchmark::kMillisecond);

} // namespace
