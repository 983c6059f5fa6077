// The Inquiry menu (properties report, colour count, palette, EXIF, animation, sizes, path) and
// the Save As BMP submenu.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "app/basQvRegPro.h"
#include "codecs/clsEXIF.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "document/files/frmQuillora_History.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Any depth other than 1, 4 or 8 comes out as "True-color", 0 included, so the caller gets a
// printable text for whatever number it passes.
QString DepthName(int32_t bpp) {
    switch (bpp) {
    case 1:
        return QStringLiteral("  1 BPP");
    case 4:
        return QStringLiteral("  4 BPP");
    case 8:
        return QStringLiteral("  8 BPP");
    default:
        return QStringLiteral("True-color");
    }
}

QString YesNo(bool b) {
    return b ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Takes a colour packed with red in the low byte, then green, then blue. 33023 gives 33023 % 256 =
// 255, 33023 / 256 = 128 and 0 for blue, so "RGB(255, 128, 0)". The value must not be negative,
// because % would then give negative parts; the callers test for 0 to 16777215 first.
QString RGBText(int32_t c) {
    return QStringLiteral("RGB(") + QString::number(c % 256) + QStringLiteral(", ") +
           QString::number((c / 256) % 256) + QStringLiteral(", ") + QString::number((c / 65536) % 256) +
           QLatin1Char(')');
}

// "###,###,##0": digits grouped by thousands.
QString Grouped(qint64 n) {
    QString s = QString::number(n);
    // Commas go in from the right, so an insertion never shifts the positions still to come.
    // "1234567" gets one at 4, then one at 1, and becomes "1,234,567". Stopping at i > 0 keeps a
    // number of three digits from starting with a comma.
    for (int i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

// True for an empty name, or for one of more than 8 characters that starts with "untitled" in any
// letter case. "Untitled1" counts as not from a file, while the bare 8-letter "Untitled" is
// treated as a path. Callers pass the name trimmed.
bool NotFromFile(const QString &spec) {
    return spec.isEmpty() || (spec.size() > 8 && spec.toUpper().startsWith(QLatin1String("UNTITLED")));
}

} // namespace

// Sets which items are enabled as the menu opens. Five items need just an image; the EXIF and
// animation items also need the file on disk and a matching extension.
void frmQuillora::mnuInquiry_Click() {
    const bool has = Viewport.DIB.DIBhDIB() != 0;
    for (ui::Menu *m : {&mnuInquiryOriginal, &mnuInquiryColorCount, &mnuInquiryPalette,
                        &mnuInquiryStartPosCurrentScreen, &mnuInquiryFullFileSpec})
        m->setEnabled(has);
    const QString spec = Info.FileSpec.trimmed(), lower = spec.toLower();
    // The length test asks for more than a dot and three letters, and the disk is not touched when
    // there is no image or the name is too short.
    const bool fileOk = has && spec.size() > 4 && FileExists(spec);
    const bool jpg = lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")) ||
                     lower.endsWith(QLatin1String(".jpe"));
    clsEXIF exif;
    // The order of the tests matters for speed: the file is examined for EXIF data after the cheap
    // tests have shown an existing file with a JPEG extension.
    mnuInquiryEXIF.setEnabled(fileOk && jpg && exif.IsFromDigitalCamera(spec));
    mnuInquiryAnimatedGIF.setEnabled(fileOk && lower.endsWith(QLatin1String(".gif")) &&
                                     Details.GIFAnimated == QLatin1String("Yes"));
}

// Builds the report as one text and shows nothing itself, except the message about a vanished
// file. An empty result means there is nothing to show, either because no image is loaded or
// because that message has already been given.
QString frmQuillora::GeneralPropertiesText() {
    if (!Viewport.DIB.DIBhDIB())
        return QString();
    const QString path = Info.FileSpec.trimmed();
    const bool notFromFile = NotFromFile(path);
    if (!notFromFile && !FileExists(path)) {
        ui::MsgBox(QStringLiteral("Original file no longer found."), ui::vbInformation, kTitle);
        return QString();
    }
    // Set after the early returns, so no path leaves the busy pointer on: from here the code runs
    // through to the reset before the final return.
    ui::Screen::setMousePointer(ui::vbHourglass);
    int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    // In fit-in view with screen mode 0 the size comes from GetCurrentSaveDIBSize instead of the
    // bitmap's own width and height, which serve as the starting values.
    if (Viewport.ViewportScreenMode() == 0 && Viewport.FitInView() == 1)
        Viewport.GetCurrentSaveDIBSize(w, h);
    QString source, size, created, modified, loadedDepth;
    // An image without a file has no size, dates or loaded depth to look up, so these show "N/A",
    // and the format section further down is skipped too.
    if (notFromFile) {
        source = QStringLiteral("(Not directly from existing file)");
        size = created = modified = loadedDepth = QStringLiteral("N/A");
    } else {
        // The source line is the text that panel 0 of the main window's status bar holds at this
        // moment, not the path itself.
        source = MainWindowHost().StatusPanel(0);
        GetFileDates(path, created, modified);
        size = Grouped(Details.FileLength) + QStringLiteral("  bytes");
        loadedDepth = DepthName(Details.LoadedBPP);
    }
    const QString currentDepth = DepthName(Viewport.DIB.BPPperActualDIB(Viewport.DIB, false));
    QString r = source + kCrLf + kCrLf + QStringLiteral("File Size:   ") + size + kCrLf + kCrLf +
                QStringLiteral("File Date (C):   ") + created + kCrLf + QStringLiteral("File Date (M):   ") +
                modified + kCrLf + kCrLf + QStringLiteral("Original Image Size:   ") +
                QString::number(Info.LoadedWidth) + QStringLiteral(" x ") +
                QString::number(Info.LoadedHeight) + QStringLiteral("  pixels      ") + kCrLf +
                QStringLiteral("Current Actual Size:   ") + QString::number(w) + QStringLiteral(" x ") +
                QString::number(h) + QStringLiteral("  pixels") + kCrLf + kCrLf +
                QStringLiteral("Original image color depth:   ") + loadedDepth + QStringLiteral("   ") +
                kCrLf + QStringLiteral("Current color depth:   ") + currentDepth;
    if (!notFromFile) {
        // The facts of the format the file was read as: the one its bytes name, whatever its name.
        const QString ext = ReadingExtension(path, QLatin1Char('.') + Info.FileExt.trimmed()).mid(1);
        // Stays empty when no branch below knows the format, and then no section is added. The
        // branches compare upper-case names without the leading dot, which mid(1) has cut off.
        QString sec;
        if (ext == QLatin1String("BMP")) {
            QFile f(path);
            // The BMP file header takes 14 bytes, so the read starts at the information header
            // that follows it.
            if (f.open(QIODevice::ReadOnly) && f.seek(14)) {
                const QByteArray b = f.read(40);
                // The bit count is a little-endian 16-bit value at offset 14 of the information
                // header: bytes 18 00 in hex give 24. With fewer than 16 bytes read the result is
                // 0, which keeps the indexing inside the array.
                const int bits = b.size() >= 16 ? int(uint8_t(b[14])) | int(uint8_t(b[15])) << 8 : 0;
                sec = QStringLiteral("(BMP)  BPP coded in original file:   ") + QString::number(bits) + kCrLf;
            } else {
                sec = QStringLiteral("(BMP)  BPP coded in original file:  (Unknown)  ") + kCrLf;
            }
        } else if (ext == QLatin1String("GIF")) {
            // The palette count is shown for any GIF; the three further facts appear together, and
            // not at all if one of their texts is still empty.
            sec = QStringLiteral("(GIF Orig)  Palette Entries:   ") +
                  QString::number(Details.GIFPaletteEntries);
            if (!Details.GIFTransparent.isEmpty() && !Details.GIFInterlaced.isEmpty() &&
                !Details.GIFAnimated.isEmpty()) {
                sec += kCrLf + QStringLiteral("(GIF Orig)  Transparent:   ") + Details.GIFTransparent;
                // The colour is added when it lies in the 24-bit range, so RGBText is never handed
                // a negative number here.
                if (Details.GIFTransparent == QLatin1String("Yes") && Details.GIFTransparentColor >= 0 &&
                    Details.GIFTransparentColor <= 16777215)
                    sec += QStringLiteral("    ") + RGBText(Details.GIFTransparentColor);
                sec += kCrLf + QStringLiteral("(GIF Orig)  Interlaced:   ") + Details.GIFInterlaced + kCrLf +
                       QStringLiteral("(GIF Orig)  Animated GIF file:   ") + Details.GIFAnimated + kCrLf;
            }
        } else if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG") ||
                   ext == QLatin1String("JPE")) {
            // The answer comes from reading the file again, not from facts stored in Details as
            // with GIF or PNG.
            clsEXIF exif;
            sec = QStringLiteral("(JPG/JPEG/JPE)   EXIF data in file:   ") +
                  YesNo(exif.IsFromDigitalCamera(path));
        } else if (ext == QLatin1String("ICO") || ext == QLatin1String("CUR") ||
                   ext == QLatin1String("ANI")) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                // The first 64 KB are enough for the headers; the image data is not needed to
                // count images.
                const QByteArray b = f.read(64 * 1024);
                // Icon and cursor files hold their image count as a little-endian 16-bit value at
                // offset 4, so 03 00 means three images. Fewer than 6 bytes give 0.
                int count = b.size() >= 6 ? int(uint8_t(b[4])) | int(uint8_t(b[5])) << 8 : 0;
                if (ext == QLatin1String("ANI")) {
                    // The frame count of an animated cursor is in its "anih" header.
                    count = 0;
                    // After the tag come 4 bytes of chunk size and 4 of the header's own size, so
                    // the frame count starts 12 bytes past the tag. With the tag at 24, it is in
                    // bytes 36 to 39. The bounds test asks for 20 bytes from the tag on, which
                    // covers them; if it fails, the count stays 0.
                    const int at = b.indexOf("anih");
                    if (at >= 0 && at + 8 + 12 <= b.size())
                        count = int(uint8_t(b[at + 12])) | int(uint8_t(b[at + 13])) << 8 |
                                int(uint8_t(b[at + 14])) << 16 | int(uint8_t(b[at + 15])) << 24;
                }
                // A count of 0, from a short file or a missing header, is reported as a single
                // image just like 1.
                const bool multi = count > 1;
                if (multi)
                    sec = QStringLiteral("BPP of current frame coded in orig file:   ") +
                          QString::number(Details.LoadedBPP) + kCrLf + kCrLf +
                          QStringLiteral("Multi-image file:  ") + YesNo(true) + kCrLf;
                else
                    sec = QStringLiteral("BPP coded in orig file:   ") + QString::number(Details.LoadedBPP) +
                          kCrLf + QStringLiteral("Multi-image file:  ") + YesNo(false) + kCrLf;
            } else {
                // Reached when the file can't be opened, although it was found at the start of the
                // report.
                sec = QStringLiteral("Multi-icon file:  (Unknown) ") + kCrLf;
            }
        } else if (ext == QLatin1String("PNG")) {
            // This document's own facts, not those of whichever PNG was scanned last.
            QString t;
            // Colour types 4 and 6 are the PNG types with an alpha channel, so they are tested
            // before the single transparent colour. That colour counts from 0 up because 0 is
            // black, a valid value; anything outside 0 to 16777215 reads as no transparency.
            if (Details.PNGBitDepth >= 8 && (Details.PNGColorType == 4 || Details.PNGColorType == 6))
                t = QStringLiteral("(PNG Orig)   Transparency:  Yes     Alpha");
            else if (Details.PNGTransparentColor >= 0 && Details.PNGTransparentColor <= 16777215)
                t = QStringLiteral("(PNG Orig)   Transparency:  Yes      ") +
                    RGBText(Details.PNGTransparentColor);
            else
                t = QStringLiteral("(PNG orig)   Transparency:  No");
            sec = QStringLiteral("(PNG Orig)   Bit Depth:  ") + QString::number(Details.PNGBitDepth) +
                  QStringLiteral("     Color Type:  ") + QString::number(Details.PNGColorType) +
                  QStringLiteral("   ") + kCrLf + t;
        } else if (ext == QLatin1String("TGA")) {
            sec = QStringLiteral("(TGA Orig)  Compressed:   ") + YesNo(Details.TGACompressed) + kCrLf +
                  QStringLiteral("(TGA Orig)  ColorType:   ") + QString::number(Details.TGAColorType) +
                  kCrLf + QStringLiteral("(TGA Orig)  ImageType:   ") +
                  QString::number(Details.TGAImageType) + kCrLf +
                  QStringLiteral("(TGA Orig)  PixelSize:   ") + QString::number(Details.TGAPixelSize) + kCrLf;
        } else if (ext == QLatin1String("PCX")) {
            // Bits and planes are shown separately because PCX splits a pixel over planes: 8 bits
            // in 3 planes make 24 bits per pixel.
            sec = QStringLiteral("(PCX Orig)  Compressed:   ") + YesNo(Details.PCXCompressed) + kCrLf +
                  QStringLiteral("(PCX Orig)  BitsPP:   ") + QString::number(Details.PCXBitsPerPixel) +
                  kCrLf + QStringLiteral("(PCX Orig)  Planes:   ") + QString::number(Details.PCXPlanes) +
                  kCrLf;
        } else if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF")) {
            // Without a known depth the report is cut down to the multi-page line, leaving out
            // compression and colour space as well.
            if (Details.LoadedBPP < 1)
                sec = QStringLiteral("Multi-page TIFF:   ") + YesNo(Details.TIFFMultiPage) + kCrLf;
            else
                sec = QStringLiteral("(TIFF)  BPP coded in original file:   ") +
                      QString::number(Details.LoadedBPP) + kCrLf + QStringLiteral("(TIFF)  Compression:   ") +
                      Details.TIFFCompressionName + kCrLf + QStringLiteral("(TIFF)  Color space:   ") +
                      Details.TIFFColorSpaceName + kCrLf + QStringLiteral("(TIFF)  Multi-page TIFF:   ") +
                      YesNo(Details.TIFFMultiPage) + kCrLf;
        }
        if (!sec.isEmpty())
            r += kCrLf + kCrLf + sec;
    }
    // Added outside the format section, so images that never came from a file show it too.
    r += kCrLf + kCrLf + QStringLiteral("Change made:  ") + YesNo(Info.Changed);
    ui::Screen::setMousePointer(ui::vbDefault);
    return r + kCrLf + kCrLf;
}

void frmQuillora::mnuInquiryOriginal_Click() {
    const QString r = GeneralPropertiesText();
    if (!r.isEmpty())
        ui::MsgBox(r, ui::vbInformation, kTitle);
}

// The pointer goes back to normal before the message box opens, so the user does not answer it
// under a busy pointer.
void frmQuillora::mnuInquiryColorCount_Click() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t n = Viewport.DIB.CountColorsDIB(Viewport.DIB);
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("Color Count: ") + QString::number(n) + QStringLiteral("    ") + kCrLf,
               ui::vbInformation, kTitle);
}

void frmQuillora::mnuInquiryPalette_Click() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    const int32_t depth = Viewport.DIB.BPPperActualDIB(Viewport.DIB, true);
    // Depths 1 to 8 go on to the palette window; 0 and anything above 8 end here with the message.
    if (depth == 0 || depth > 8) {
        ui::MsgBox(QStringLiteral("Not of 1/4/8 BPP,  current image has no palette."), ui::vbOKOnly, kTitle);
        return;
    }
    UnloadToolWindows();
    WindowRegistry::ShowModal(QStringLiteral("frmQvPalette"));
}

void frmQuillora::mnuInquiryEXIF_Click() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // ShowModal receives just the window's name, so the path and the mode are put into globals and
    // must be set before the call. The path is stored even when the file turns out to be missing.
    gFileToOpen = Info.FileSpec.trimmed();
    // Tested again here because the file can disappear between the opening of the menu and the
    // click.
    if (FileExists(gFileToOpen)) {
        gDialogMode = 0;
        UnloadToolWindows();
        WindowRegistry::ShowModal(QStringLiteral("frmQvDigiPhoto"));
    } else {
        ui::MsgBox(gFileToOpen + QStringLiteral(" missing"), ui::vbExclamation, kTitle);
    }
}

// Makes no image test of its own and relies on the menu item being enabled for an existing
// animated GIF. Tool windows are closed and the floating region is committed before the path is
// tested, so both happen even if the file is gone.
void frmQuillora::mnuInquiryAnimatedGIF_Click() {
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    const QString path = Info.FileSpec.trimmed();
    if (!path.isEmpty() && FileExists(path))
        LoadOpenFileGIFani(path);
}

// Returns the report as text, empty when there is no image. Window and screen measures arrive in
// twips and are divided by the twips per pixel, so 15360 at 15 twips gives 1024 pixels; the Scale
// values are printed as they come.
QString frmQuillora::CurrentScreenInfoText() {
    if (!Viewport.DIB.DIBhDIB())
        return QString();
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Under the default rounding mode nearbyint takes halves to the even neighbour: 2.5 becomes 2
    // and 3.5 becomes 4.
    const auto round = [](double v) { return int32_t(std::nearbyint(v)); };
    const auto num = [](int32_t v) { return QString::number(v); };
    const int32_t screenW = round(ui::Screen::Width() / tx), screenH = round(ui::Screen::Height() / ty);
    // The program window: its size in whole twips, divided by the whole twips per pixel.
    int32_t mainW = 0, mainH = 0;
    // Without a main frame the program window is reported as 0 x 0.
    if (const ui::MDIForm *frame = ui::Forms::MDI()) {
        // Whole-number division drops the rest: 15370 / 15 gives 1024, where rounding would give
        // 1025. The max keeps the divisor from being 0, and the min limits a frame larger than the
        // screen to the screen's size.
        mainW = std::min(screenW, round(frame->Width()) / std::max(1, round(tx)));
        mainH = std::min(screenH, round(frame->Height()) / std::max(1, round(ty)));
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The corners are inclusive image coordinates, which is why the report adds 1 to the
    // differences: x1 = 0 and x2 = 639 make a width of 640.
    Viewport.GetVisibleInfo(x1, y1, x2, y2);
    QString fitted;
    // Outside fit-in view this stays empty and the picture size line ends after the bitmap's own
    // width and height.
    if (Viewport.FitInView() == 1)
        fitted = QStringLiteral("      [ Fit-In View:    w = ") + num(Viewport.picDispScaleWidth()) +
                 QStringLiteral("   h = ") + num(Viewport.picDispScaleHeight()) + QStringLiteral(" ]");
    return QStringLiteral("CURRENT SCREEN INFO") + kCrLf + kCrLf + kCrLf +
           QStringLiteral("Program window size:  ") + kCrLf + kCrLf + QStringLiteral("    w = ") +
           num(mainW) + QStringLiteral("   h = ") + num(mainH) + QStringLiteral("  pixels") + kCrLf + kCrLf +
           kCrLf + QStringLiteral("Document window size:  ") + kCrLf + kCrLf +
           QStringLiteral("    Gross:   ") + num(round(Width() / tx)) + QStringLiteral(" x ") +
           num(round(Height() / ty)) + kCrLf + kCrLf + kCrLf + QStringLiteral("Viewport size:  ") + kCrLf +
           kCrLf + QStringLiteral("    Gross:   ") + num(round(Viewport.ViewportWidth() / tx)) +
           QStringLiteral(" x ") + num(round(Viewport.ViewportHeight() / ty)) + kCrLf + kCrLf +
           QStringLiteral("    ") + QStringLiteral("Net of borders:   ") +
           num(Viewport.ViewportScaleWidth()) + QStringLiteral(" x ") + num(Viewport.ViewportScaleHeight()) +
           kCrLf + kCrLf + QStringLiteral("    ") +
           QStringLiteral("Net of borders, scrollbars, rulers & margins:   ") +
           num(Viewport.ViewportNetScaleWidth()) + QStringLiteral(" x ") +
           num(Viewport.ViewportNetScaleHeight()) + kCrLf + kCrLf + kCrLf +
           QStringLiteral("Picture size:   ") + kCrLf + kCrLf + QStringLiteral("    w = ") +
           num(Viewport.DIB.DIBWidth()) + QStringLiteral("   h = ") + num(Viewport.DIB.DIBHeight()) + fitted +
           kCrLf + kCrLf + QStringLiteral("    Viewport space reserved for display:   ") +
           QStringLiteral("w = ") + num(Viewport.picDispScaleWidth()) + QStringLiteral("   h = ") +
           num(Viewport.picDispScaleHeight()) + QStringLiteral("     ") + kCrLf + kCrLf +
           QStringLiteral("    Size of unmagnified pixels displayed:   ") + QStringLiteral("w = ") +
           num(x2 - x1 + 1) + QStringLiteral("   h = ") + num(y2 - y1 + 1) + QStringLiteral("     ") + kCrLf +
           kCrLf + QStringLiteral("    Current display starts at:   ") + QStringLiteral("[ ") + num(x1) +
           QStringLiteral(",  ") + num(y1) + QStringLiteral(" ]") + QStringLiteral("  in memory         ") +
           kCrLf + kCrLf + kCrLf + kCrLf;
}

void frmQuillora::mnuInquiryStartPosCurrentScreen_Click() {
    // An empty text means no image is loaded, and no box is shown.
    const QString r = CurrentScreenInfoText();
    if (!r.isEmpty())
        ui::MsgBox(r, ui::vbInformation, kTitle);
}

void frmQuillora::mnuInquiryFullFileSpec_Click() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // Shows the stored name without testing the disk, so a document that was never saved shows
    // whatever name it carries.
    ui::MsgBox(Info.FileSpec.trimmed(), ui::vbOKOnly, kTitle);
}

// ---- Save As BMP ---------------------------------------------------------------------------------

void frmQuillora::mnuFileSaveBMPSub_Click(int16_t Index) {
    // Comes first so that the floating region is part of the image before it is saved or its depth
    // is measured.
    CommitFloatingRegion();
    if (Index == 0) {
        // Index 0 has no submenu to prepare and goes straight to the handler of item 4.
        mnuFileSaveBMPSubSub_Click(4);
    } else if (Index == 1 && Viewport.DIB.DIBhDIB()) {
        ui::Screen::setMousePointer(ui::vbHourglass);
        const int32_t depth = Viewport.DIB.BPPperActualDIB(Viewport.DIB, true);
        // The two items exclude each other: depth 8 enables item 0 and disables item 2, depth 24
        // does the reverse. A depth of 0 falls on the side of item 0. The other items keep their
        // state, and without an image none is changed.
        mnuFileSaveBMPSubSub(0).setEnabled(depth < 9);
        mnuFileSaveBMPSubSub(2).setEnabled(depth > 8);
        ui::Screen::setMousePointer(ui::vbDefault);
    }
}
