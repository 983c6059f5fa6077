// The save-as-icon window's refresh of a 6000 x 4000 document into a 128 x 128 icon
// (RefreshForSize: the halftone fit, the transparent colour, the previews, the pick copy and the
// depth test), aim under 0.2 s. The source is read once by the fit; nothing copies the whole image.
// The platform is offscreen unless QT_QPA_PLATFORM says otherwise.
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "icon/iconfiles/frmQvFileSaveICOorCUR.h"
#include "platform/ui/Constants.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QApplication &App() {
    static QApplication *app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "save_icon_benchmark";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_SaveIcon_Refresh6000x4000To128(benchmark::State &state) {
    App();
    ui::MsgBoxService::setScripted(true);
    clsDIB &src = frmQvFileSaveICOorCUR::SharedDIBtemp();
    if (!src.CreateBlankDIB(6000, 4000, 32, 0xFFFFFF)) {
        state.SkipWithError("no 6000 x 4000 bitmap");
        return;
    }
    uint8_t *bits = src.DIBBitsPtr();
    for (size_t i = 0; i < size_t(src.DIBSize()); ++i)
        bits[i] = uint8_t(i * 2654435761u >> 24);
    gDialogString = QStringLiteral("0");
    gDialogMode = 0;
    gDialogFlag = 0;
    gFileToOpen = QStringLiteral("big.ico");
    frmQvFileSaveICOorCUR w;
    w.Form_Load();
    w.cboIconSize->setListIndex(8); // 128 x 128
    w.ckbUseTransparent->setValue(ui::vbChecked);
    for (auto _ : state) {
        w.RefreshForSize();
        benchmark::DoNotOptimize(w.mFitWidth);
    }
    state.counters["icon side"] = w.mIconWidth;
    src.ClearUp();
}
BENCHMARK(BM_SaveIcon_Refresh6000x4000To128)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
