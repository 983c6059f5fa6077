// Feeds arbitrary bytes, as a private file, to the open dialog's preview pane: ChooseIconEntry and the
// icon-entry preview under ".ico" (the file's own type field tells icon from cursor), and, for bytes
// that begin as a JPEG file, the preview under ".jpg" (its size from any start-of-frame segment, then
// the thumbnail). Transparency over the chessboard is shown for inputs of odd length. The pane is made
// once, as the open dialog makes it; a message box would be answered by the script, never shown.
#include "app/basQvMainProState.h"
#include "controls/frmQvDialogEx.h"
#include "core/basGlobals.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

frmQvDialogEx &Pane() {
    static frmQvDialogEx *pane = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "dialog_preview_fuzz";
        static char *argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
        ui::MsgBoxService::setScripted(true);
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        gShowPreview = -1;
        gShowPreviewTransparency = 0;
        auto *p = new frmQvDialogEx();
        p->Load();
        return p;
    }();
    return *pane;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    frmQvDialogEx &pane = Pane();
    static const QString stem = sys::PrivateTempFolder() + QStringLiteral("preview_fuzz_%1").arg(::getpid());
    const std::span<const uint8_t> bytes(data, size);
    pane.ckbShowTransparency.setValue(size & 1 ? 1 : 0);
    const QString ico = stem + QStringLiteral(".ico");
    if (WriteInput(ico, bytes)) {
        const QStringList f = frmQvDialogEx::ChooseIconEntry(ico).split(QLatin1Char('/'));
        if (f.size() != 10)
            std::abort(); // always ten fields
        pane.LoadPreview(ico);
        QFile::remove(ico);
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        const QString jpg = stem + QStringLiteral(".jpg");
        if (WriteInput(jpg, bytes)) {
            pane.LoadPreview(jpg);
            QFile::remove(jpg);
        }
    }
    ui::MsgBoxService::ClearLog();
    return 0;
}
