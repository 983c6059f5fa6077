// Printing the document's image on one page: fitted to the paper, or at an area percentage of its
// screen size, centred or at margins, with the document's caption in a line above.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/QvPrinters.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/Printer.h"
#include "platform/ui/forms/Forms.h"

#include <QImage>

#include <cmath>
#include <cstring>

namespace {

// The section's pixels as an image (white where the section has no pixels).
QImage ToImage(clsDIB &dib) {
    QImage img(dib.DIBWidth(), dib.DIBHeight(), QImage::Format_RGB32);
    const int32_t stride = dib.BytesPerScanline();
    for (int y = 0; y < img.height(); ++y) {
        const int row = dib.BottomUp() ? y : img.height() - 1 - y; // unflagged sections are bottom row first
        std::memcpy(img.scanLine(y), dib.DIBBitsPtr() + size_t(row) * size_t(stride),
                    size_t(img.width()) * 4);
    }
    return img;
}

} // namespace

void frmQuillora::PrintImage() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // The toolkit's printers, among which the PDF printer always is.
    if (QvPrinters::Installed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No printer found \r\n"), ui::vbOKOnly, kTitle);
        return;
    }
    UnloadToolWindows();
    CommitFloatingRegion();
    Viewport.GetCurrentSaveDIBSize(gImageWidth, gImageHeight);
    gCancelFlag = 0;
    const bool shown = WindowRegistry::ShowModal(QStringLiteral("frmQvPrint"));
    ui::DoEvents();
    if (!shown || gCancelFlag == -1)
        return;

    const int32_t iw = Viewport.DIB.DIBWidth(), ih = Viewport.DIB.DIBHeight();
    int32_t W = 0, H = 0;
    if (gPrintSizeMode != 0) {
        if (gPrintOrientation == 1)
            FitSizeInBox(iw, ih, 850, 1150, W, H, true);
        else
            FitSizeInBox(iw, ih, 1150, 850, W, H, true);
    } else {
        W = gImageWidth;
        H = gImageHeight;
        if (int64_t(W) * H > 3000000) {
            ui::MsgBox(
                QStringLiteral("Too big to print an actual size of width x height over 3 mega piexls.\r\n"
                               "Please reset print size."),
                ui::vbOKOnly, kTitle);
            return;
        }
    }
    if (W < 1 || H < 1)
        return;

    // The printer dialog: the PDF printer's file is chosen there, or asked for after it.
    if (!gDialog || !gDialog->ShowPrinter(int32_t(hWnd()), gPrintOrientation, true, true, true, 0, 1))
        return;
    const std::unique_ptr<ui::Printer> printer = QvPrinters::NewJob(gDialog);
    printer->setOrientation(gDialog->Orientation());
    printer->setPrintQuality(gDialog->Quality());
    printer->setPaperSize(gDialog->PaperSize());
    printer->setCopies(gDialog->Copies());
    printer->setScaleMode(ui::vbTwips);

    // The print bitmap.
    if (gGdiPlusAvailable) {
        DIBtemp.CreateBlankDIB(iw, ih, 32, 0xFFFFFF);
        Viewport.DIB.PaintFromDIBtoDIB(Viewport.DIB, DIBtemp, 0, 0, iw, ih);
        if (!GdipResampleDIB(DIBtemp, W, H, true, 0xFFFFFF)) {
            DIBtemp.ClearUp();
            return;
        }
    } else {
        DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF);
        Viewport.DIB.StretchPaintFromDIBtoDIB(Viewport.DIB, DIBtemp, true, 0, 0, W, H, 0, 0, iw, ih);
    }
    const QImage image = ToImage(DIBtemp);
    DIBtemp.ClearUp();
    ui::DoEvents();

    // The page in twips.
    const double SW = printer->ScaleWidth(), SH = printer->ScaleHeight();
    double pw = W * ui::Screen::TwipsPerPixelX(), ph = H * ui::Screen::TwipsPerPixelY();
    if (gPrintSizeMode != 0) {
        const double aspect = double(H) / double(W);
        pw = 0.9 * SW;
        ph = 0.9 * SH;
        if (ph / pw > aspect)
            ph = aspect * pw;
        else
            pw = ph / aspect;
    } else if (gPrintSizePercent != 100) {
        const double k = std::sqrt(gPrintSizePercent / 100.0);
        pw *= k;
        ph *= k;
    }
    double x = 0, y = 0;
    if (gPrintSizeMode != 0 || gPrintCentered != 0) {
        x = SW > pw ? (SW - pw) / 2 : 1;
        y = SH > ph ? (SH - ph) / 2 : 1;
    } else {
        x = gPrintLeftMargin * 1440.0;
        y = gPrintTopMargin * 1440.0;
    }

    printer->setFontName(QStringLiteral("Arial"));
    printer->setFontSize(9);
    printer->setCurrentX(300);
    printer->setCurrentY(120);
    // A printer that cannot start its document (a file that cannot be written) prints nothing, and
    // says so.
    const bool drawn =
        printer->Print(MainWindowHost().StatusPanel(0)) && printer->PaintPicture(image, x, y, pw, ph);
    if (!printer->EndDoc() || !drawn) {
        const QString file = printer->OutputFileName();
        ui::MsgBox(QStringLiteral("Failed to print.") +
                       (file.isEmpty() ? QString() : QStringLiteral("\r\n") + file),
                   ui::vbExclamation, kTitle);
        return;
    }
    LastPrint = PrintLayout{W, H, x, y, pw, ph, SW, SH};
}
