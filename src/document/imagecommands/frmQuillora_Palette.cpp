// The image's own colours handed to the colour chart as a palette file, when the image has 256
// colours or fewer.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QSaveFile>

namespace {
const QString kChart = QStringLiteral("frmQvColorChart");
} // namespace

// Closes the chart, leaves its instructions in gFileToOpen and gDialogMode, then shows it again.
// An image of at most 8 bits per pixel gives a palette path with mode 1. Otherwise the user is
// asked first, and Yes gives an empty path with mode 2. Another answer returns with the chart
// already closed.
void frmQuillora::do_cmdPalette256Click() {
    UnloadFormByName(kChart);
    if (Viewport.DIB.DIBhDIB()) {
        if (Viewport.DIB.BPPperActualDIB(Viewport.DIB, true) <= 8) {
            // The fixed name lives only inside the program's private temporary folder, which no
            // other user can reach, so it cannot be planted or linked there.
            const QString path = ProgramTempFolder() + QStringLiteral("tmpGIFpal.pal");
            if (FileExists(path))
                DeleteFileIfAllowed(path);
            WriteJASCPaletteFile(path);
            gFileToOpen = path;
            gDialogMode = 1;
        } else {
            if (ui::MsgBox(
                    QStringLiteral("Current image not of 256 or less colors.   Create new/load existing "
                                   "palette file?") +
                        QStringLiteral("\r\n(To reduce colors of current image, use Color Reduction menu.)"),
                    ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
                return;
            gFileToOpen.clear();
            gDialogMode = 2;
        }
    } else {
        if (ui::MsgBox(QStringLiteral("No image loaded yet.  Create new/load existing palette file?"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        gFileToOpen.clear();
        gDialogMode = 2;
    }
    WindowRegistry::ShowModeless(kChart);
}

// Paints the image onto a 32-bit copy, has pal pick the colours from it and writes them as text.
// DIBtemp and Commands().cPAL are shared and are cleared here, so a caller must keep nothing in
// them across the call.
void frmQuillora::WriteJASCPaletteFile(const QString &inPath) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    clsPal &pal = Commands().cPAL;
    QByteArray text;
    // If the copy cannot be created, text stays empty and the write further down is skipped.
    if (DIBtemp.CreateBlankDIB(Viewport.DIB.DIBWidth(), Viewport.DIB.DIBHeight(), 32, 0xFFFFFF)) {
        Viewport.DIB.PaintFromDIBtoDIB(Viewport.DIB, DIBtemp);
        pal.CreateOptimal(DIBtemp, 256, 8, -1);
        text = "JASC-PAL\r\n0100\r\n256\r\n";
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end. The 256 passes must match the count in the header.
        for (int i = 0; i < 256; ++i) {
            const uint8_t n = uint8_t(i);
            // Each channel is padded to three digits: 255, 7 and 0 give "255 007 000".
            text += QStringLiteral("%1 %2 %3\r\n")
                        .arg(pal.rgbR(n), 3, 10, QLatin1Char('0'))
                        .arg(pal.rgbG(n), 3, 10, QLatin1Char('0'))
                        .arg(pal.rgbB(n), 3, 10, QLatin1Char('0'))
                        .toLatin1();
        }
    }
    DIBtemp.ClearUp();
    pal.ClearUp();
    if (!text.isEmpty()) {
        // Written completely or not at all.
        QSaveFile f(inPath);
        // After a short write commit is not reached, and QSaveFile then drops its temporary file
        // and leaves inPath as it was.
        if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size())
            f.commit();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}
