// The entry picker's list building (FillPickerItemLists) over files of 250, 500 and 1,000 items
// (bitmap items of 32 x 32 at 8 bits, and 48 x 48 at 32 bits), to show that it grows linearly
// with the number of items (the complexity fit printed at the end). The platform is offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include "codecs/icons/MultiIconFile.h"
#include "core/basGlobals.h"
#include "icon/iconfiles/frmMultiIconEX.h"
#include "platform/sys/ByteReader.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &App() {
    static QApplication *app = []() -> QApplication * {
        // The folder's benchmarks share one application object.
        if (auto *a = qobject_cast<QApplication *>(QCoreApplication::instance()))
            return a;
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "picker_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::vector<uint8_t> Item(int side, int bits) {
    io::ByteWriter w;
    w.u32le(40);
    w.i32le(side);
    w.i32le(2 * side);
    w.u16le(1);
    w.u16le(uint16_t(bits));
    w.fill(0, 24);
    if (bits == 8)
        for (int i = 0; i < 256; ++i)
            w.u32le(uint32_t(i * 0x010101));
    const int row = bits == 8 ? (side + 3) / 4 * 4 : side * 4;
    for (int i = 0; i < row * side; ++i)
        w.u8(uint8_t(i * 7));
    w.fill(0, size_t(side) * size_t((side + 31) / 32 * 4));
    return w.buffer();
}

void BM_Picker_FillLists(benchmark::State &state) {
    App();
    ui::MsgBoxService::setScripted(true);
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.ico"));
    MultiIconFile m;
    m.mHeader.idType = 1;
    for (int i = 0; i < n; ++i) {
        IconDirEntry e;
        const bool small = i % 2;
        e.bWidth = e.bHeight = small ? 32 : 48;
        e.wPlanes = 1;
        e.wBitCount = small ? 8 : 32;
        m.InsertItem(i, e, Item(small ? 32 : 48, small ? 8 : 32));
    }
    m.WriteMultiItemFile(path);
    gFileToOpen = path;
    gMultiIconPickMode = 0;
    gMultiIconPickOption = true;
    frmMultiIconEX w;
    w.Form_Load();
    w.mICO.OpenICO(path, 1, true, true, false, false, 0xFFFFFF);
    if (w.mICO.IconCount() != n) {
        state.SkipWithError("the file was not decoded whole");
        return;
    }
    for (auto _ : state) {
        w.FillPickerItemLists();
        benchmark::DoNotOptimize(w.lisIcons->ListCount());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Picker_FillLists)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
