// Feeds arbitrary bytes, as a private file, to the open dialog's preview pane: ChooseIconEntry and the
// icon-entry preview under ".ico" (the file's own type field tells icon from cursor), and the
// preview under ".jpg" (for JPEG bytes its size from any start-of-frame segment, then the
// thumbnail), ".png", ".gif" and ".bmp", each a lie for most bytes that are pictures. Transparency
// over the chessboard is shown for inputs of odd length. The pane is made once, as the open dialog
// makes it; a message box would be answered by the script, never shown.
#include "app/basQvMainProState.h"
#include "controls/frmQvDialogEx.h"
#include "core/basGlobals.h"
#include "fuzz_reach.h"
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
        fuzzsupport::EnsureApp<QApplication>();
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
    for (const char *ext : {".jpg", ".png", ".gif", ".bmp"}) {
        const QString named = stem + QLatin1String(ext);
        if (WriteInput(named, bytes)) {
            fuzzreach::Reached(pane.LoadPreview(named));
            QFile::remove(named);
        }
    }
    ui::MsgBoxService::ClearLog();
    return 0;
}
