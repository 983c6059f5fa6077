// File > Print: the current icon over light grey at a percentage of the canvas, at its own size or
// fitted to the paper, placed at margins or centred, with a caption; and the current panel of the
// icons list as a grid of 6 x 8 cells on one Letter or A4 sheet. Both print through the program's
// printer surface on the printer chosen in the print dialog (the PDF printer writes a file).
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "controls/QvPrinters.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/Printer.h"
#include "platform/ui/painting/Pictures.h"

#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

bool noPrinter() {
    if (!QvPrinters::Installed().isEmpty())
        return false;
    ui::MsgBox(QStringLiteral("No printer found \r\n"), ui::vbOKOnly, kTitle);
    return true;
}

// A new job on the printer of the last print dialog.
std::unique_ptr<ui::Printer> newPrinter() {
    return QvPrinters::NewJob(gDialog);
}

// The value of a margin list's text, in the number format the list was filled in.
double marginValue(const QString &text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        return v;
    const double c = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? c : 0.0;
}

QImage pictureOf(ui::PictureBox &box) {
    const gdi::PicturePtr p = box.Image();
    return ui::Pictures::ToQImage(p.get()).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void frmQvIconEdit::mnuFileSubPrintSub_Click(int16_t Index) {
    if (noPrinter())
        return;
    if (Index == 0) {
        if (Containers[size_t(CurrentContainer)].InEditingArea) {
            if (!fraPanel(0).Visible())
                ShowPanel(0);
            ShowPanel(3);
        }
    } else if (Index == 1) {
        if (fraPanel(1).Visible() && cboPanelNum.ListCount() >= 1)
            PrintIconsList();
    }
}

void frmQvIconEdit::OptPrintSize_Click(int16_t) {
    const bool fit = OptPrintSize(2).Value();
    for (int16_t i = 0; i <= 1; ++i)
        OptPrintMargin(i).setEnabled(!fit);
    cboLeftMargin.setEnabled(!fit);
    cboTopMargin.setEnabled(!fit);
    cboLeftMargin.setListIndex(fit ? 5 : 20);
    cboTopMargin.setListIndex(20);
}

void frmQvIconEdit::doPrintCurrentIcon() {
    if (noPrinter())
        return;
    if (!gDialog || !gDialog->ShowPrinter(int32_t(hWnd()), 1, true, true, true, 0, 1, -1))
        return;
    std::unique_ptr<ui::Printer> printer = newPrinter();
    printer->setOrientation(gDialog->Orientation());
    printer->setPrintQuality(gDialog->Quality());
    printer->setPaperSize(gDialog->PaperSize());
    printer->setCopies(gDialog->Copies());
    printer->setScaleMode(ui::vbTwips);
    if (!RenderIconOnColor(picTemp, 0xC0C0C0)) {
        ShowErrorMessage(QStringLiteral("doPrintCurrentIcon"), 9, QStringLiteral("Subscript out of range"));
        return;
    }
    ui::DoEvents();
    const double iw = picTemp.ScaleWidth(), ih = picTemp.ScaleHeight();
    const double PW = printer->ScaleWidth(), PH = printer->ScaleHeight();
    double W = 0, H = 0, X = 0, Y = 0;
    if (OptPrintSize(0).Value()) {
        const double p = cboPrintSize.Text().toDouble();
        const double k = std::sqrt(p / 100.0);
        W = picDisp.ScaleWidth() * TwipsPerPixelX * k;
        H = picDisp.ScaleHeight() * TwipsPerPixelY * k;
    } else if (OptPrintSize(1).Value()) {
        W = iw * TwipsPerPixelX;
        H = ih * TwipsPerPixelY;
    } else {
        W = 0.9 * PW;
        H = 0.9 * PH;
        const float r = float(ih / iw);
        if (float(H / W) > r) {
            H = r * W;
            X = 0.05 * PW;
            Y = (PH - H) / 2;
        } else {
            W = H / r;
            X = (PW - W) / 2;
            Y = 0.05 * PH;
        }
    }
    if (OptPrintMargin(0).Value()) {
        X = marginValue(cboLeftMargin.Text()) * 1440;
        Y = marginValue(cboTopMargin.Text()) * 1440;
        if (X + W > PW || Y + H > PH) {
            picTemp.setPicture(nullptr);
            ui::MsgBox(QStringLiteral("Image position outside paper size"), ui::vbOKOnly, kTitle);
            return;
        }
    } else {
        if (W > PW || H > PH) {
            picTemp.setPicture(nullptr);
            ui::MsgBox(QStringLiteral("Image size greater than paper size"), ui::vbOKOnly, kTitle);
            return;
        }
        X = (PW - W) / 2;
        Y = (PH - H) / 2;
    }
    LastPrintRect = QRectF(X, Y, W, H);
    printer->setFontName(QStringLiteral("Arial"));
    printer->setFontSize(9);
    printer->setCurrentX(300);
    printer->setCurrentY(120);
    bool ok = printer->Print(lblStatusPanel(0).Caption());
    ok = printer->PaintPicture(pictureOf(picTemp), X, Y, W, H) && ok;
    ok = printer->EndDoc() && ok;
    LastPrintFile = printer->OutputFileName();
    picTemp.setPicture(nullptr);
    if (!ok)
        ShowErrorMessage(QStringLiteral("doPrintCurrentIcon"), 482, QStringLiteral("Printer error"));
}

// ---- the icons list
// ----------------------------------------------------------------------------------------

void frmQvIconEdit::cmdPrintIconsList_Click() {
    PrintIconsList();
}

void frmQvIconEdit::PrintIconsList() {
    if (noPrinter())
        return;
    if (!gDialog || !gDialog->ShowPrinter(int32_t(hWnd()), 1, true, true, true, 0, 1, -1))
        return;
    if (ui::MsgBox(QStringLiteral("We are to print all icons in current panel, on A4 or Letter paper ") +
                       QStringLiteral("and with Portrait setting.\r\n\r\nProceed?\r\n"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    cmdPrintIconsList->setEnabled(false);
    mnuFileSubPrintSub(1).setEnabled(false);
    std::unique_ptr<ui::Printer> printer = newPrinter();
    printer->setOrientation(1);
    printer->setPrintQuality(gDialog->Quality());
    printer->setPaperSize(gDialog->PaperSize());
    printer->setCopies(1);
    PrintIconsListPanel(*printer);
    LastPrintFile = printer->OutputFileName();
    mnuFileSubPrintSub(1).setEnabled(true);
    cmdPrintIconsList->setEnabled(true);
}

void frmQvIconEdit::PrintIconsListPanel(ui::Printer &printer) {
    const int32_t f = int32_t(std::nearbyint((cboPanelNum.Text().toDouble() - 1) * 48));
    IconsOnPanel = int16_t(std::min<int32_t>(48, IconsListLastIndex - f + 1));
    if (IconsListSource == 1) {
        const QString path = IconsListItems.empty() ? QString() : IconsListItems[0].FileSpec.trimmed();
        if (path.isEmpty() || !FileExists(path)) {
            ui::MsgBox(path + QStringLiteral(" missing"), ui::vbOKOnly, kTitle);
            return;
        }
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    printer.setScaleMode(ui::vbPixels);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(9);
    printer.setCurrentX(340);
    printer.setCurrentY(200);
    printer.Print(lblForExtendedFrame.Caption() + QStringLiteral("  (") + QString::number(f + 1) +
                  QStringLiteral(" - ") + QString::number(f + IconsOnPanel) + QStringLiteral(")"));
    printer.setFontSize(7);
    const double tx = printer.TwipsPerPixelX(), ty = printer.TwipsPerPixelY();
    const int32_t colPitch = int32_t(std::nearbyint((12240 / tx - 680) / 6));
    const int32_t rowPitch = int32_t(std::nearbyint((15840 / ty - 800) / 8));
    LastPrintColumnPitch = colPitch;
    LastPrintRowPitch = rowPitch;
    int32_t col = 1, row = 1;
    const int32_t autoBack = picAuto.BackColor();
    picAuto.setBackColor(picIconsList.BackColor());
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    const double textH = printer.TextHeight(QStringLiteral("X"));
    for (int32_t j = f; j <= IconsListLastIndex && j < int32_t(IconsListItems.size()); ++j) {
        if (IconsOnPanel > 0)
            UpdateProgressBar(picProgressContainer, picProgress,
                              int32_t(std::nearbyint((j - f + 1) * 100.0 / IconsOnPanel)), true);
        const double left = (col - 1) * colPitch + 340, top = (row - 1) * rowPitch + 400;
        const double iconTop = top + 2 * textH;
        picAuto.setPicture(nullptr);
        if (j - f > 47)
            break;
        QImage icon;
        bool accepted = false;
        if (IconsListSource == 1) {
            if (IconsListItems[size_t(j)].Valid) {
                icon = GetAssociatedIcon(IconsListItems[0].FileSpec.trimmed(), j == 0 ? 0 : 1);
                accepted = !icon.isNull() && icon.width() == icon.height() &&
                           (icon.width() == 16 || icon.width() == 32);
            }
        } else {
            const QString path = IconsListItems[size_t(j)].FileSpec.trimmed();
            QString caption = ParseFilePath(path, 5);
            if (caption.size() > 10)
                caption = caption.left(10) + QStringLiteral("..");
            printer.setCurrentX(left);
            printer.setCurrentY(top);
            printer.Print(caption);
            if (IconsListItems[size_t(j)].Valid) {
                icon = GetAssociatedIcon(path, 0);
                accepted = !icon.isNull() && icon.width() == 32 && icon.height() == 32;
            }
        }
        if (accepted) {
            // Transparent parts print in the list's background colour.
            QImage on(icon.size(), QImage::Format_RGB32);
            const int32_t b = picIconsList.BackColor();
            on.fill(QColor(b & 0xFF, (b >> 8) & 0xFF, (b >> 16) & 0xFF));
            {
                QPainter p(&on);
                p.drawImage(0, 0, icon);
            }
            const double w = std::nearbyint(icon.width() * 15.0 / tx),
                         h = std::nearbyint(icon.height() * 15.0 / ty);
            printer.PaintPicture(on, left, iconTop, w, h);
        }
        if (++col > 6) {
            col = 1;
            ++row;
        }
        ui::DoEvents();
    }
    printer.EndDoc();
    ResetProgressBar(picProgressContainer, picProgress, false, false);
    picAuto.setBackColor(autoBack);
    ui::Screen::setMousePointer(ui::vbDefault);
}
