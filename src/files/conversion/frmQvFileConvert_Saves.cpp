// The single-file converter's saves: each format at the smallest depth that holds the image's
// colours, with alpha where the source had a usable alpha plane and the format carries it. The
// loaded image is never changed; only DIBwork and private copies are reduced.
#include "files/conversion/frmQvFileConvert.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>

namespace {

const QString kFailed = QStringLiteral("Failed to save file.");
const QString kFailedThis = QStringLiteral("Failed to save this file.");

struct BusyPointer {
    BusyPointer() { ui::Screen::setMousePointer(ui::vbHourglass); }
    ~BusyPointer() { ui::Screen::setMousePointer(ui::vbDefault); }
};

QString TempFolder() {
    return gTempFolder.isEmpty() ? ProgramTempFolder() : gTempFolder;
}

} // namespace

QString frmQvFileConvert::BaseName() const {
    return ParseFilePath(FileInfo.FileSpec.trimmed(), 5);
}

QString frmQvFileConvert::AskSavePath(const QString &inFilter, const QString &inExt) {
    if (!gDialog)
        return QString();
    QString name = BaseName() + u'.' + inExt;
    return gDialog->ShowSave(int32_t(hWnd()), name, inFilter, inExt, true, QString(), 1, QString(),
                             QString());
}

void frmQvFileConvert::Result(bool inOk, const QString &inFailText, const QString &inPath,
                              const QString &inOkText) {
    ui::Screen::setMousePointer(ui::vbDefault);
    const QString failed = inPath.isEmpty() ? inFailText : sys::SaveFailedMessage(inFailText, inPath);
    ui::MsgBox(inOk ? inOkText : failed, ui::vbOKOnly, kTitle);
}

bool frmQvFileConvert::KeepsAlpha() {
    if (SourceBPP == 32) {
        const bool fits = gAlphaPlane.dimensioned() && gAlphaPlane.lbound(1) == 0 &&
                          gAlphaPlane.lbound(2) == 0 && gAlphaPlane.ubound(1) + 1 == DIBraw.DIBWidth() &&
                          gAlphaPlane.ubound(2) + 1 == DIBraw.DIBHeight() && DIBraw.DIBhDIB() != 0;
        if (!fits)
            SourceBPP = 24; // for the rest of this image's life in the window
    }
    return SourceBPP == 32 && !PNGBelow32BPP;
}

bool frmQvFileConvert::WorkingCopyOf(clsDIB &inFrom) {
    if (!DIBwork.CreateBlankDIB(inFrom.DIBWidth(), inFrom.DIBHeight(), 32, 0xFFFFFF))
        return false;
    DIBwork.PaintFromDIBtoDIB(inFrom, DIBwork);
    return true;
}

bool frmQvFileConvert::AlphaFill() {
    if (!WorkingCopyOf(DIBraw))
        return false;
    const int32_t w = DIBwork.DIBWidth(), h = DIBwork.DIBHeight();
    PixelArrayView v;
    MapDIBToPixelArray(v, DIBwork);
    // The plane's row 0 is the top row (BottomUp() True means top-down rows).
    for (int32_t y = 0; y < h; ++y) {
        BGRA *row = v.row(DIBwork.BottomUp() ? y : h - 1 - y);
        const uint8_t *a = &gAlphaPlane(0, y);
        for (int32_t x = 0; x < w; ++x)
            row[x].a = a[x];
    }
    return true;
}

bool frmQvFileConvert::ReduceTo(int32_t inBits) {
    if (inBits == 8) {
        cPal.CreateOptimal(DIBwork, 256, 8, -1);
        return cPalDither.DitherToPalette256(DIBwork, cPal, true);
    }
    if (inBits == 4) {
        cPal.CreateOptimal(DIBwork, 16, 8, -1);
        return cPalDither.DitherToPalette16(DIBwork, cPal, true);
    }
    cPal.CreatePalette2();
    return cPalDither.DitherToPalette01(DIBwork, cPal);
}

// ---- BMP ----------------------------------------------------------------------------------------------

void frmQvFileConvert::mnuFileSaveBMP_Click() {
    if (!HasImage())
        return;
    const QString path = AskSavePath(QStringLiteral("(*.bmp)|*.bmp|"), QStringLiteral("bmp"));
    if (path.isEmpty())
        return;
    BusyPointer busy;
    KeepsAlpha();
    int32_t d = PNGBelow32BPP ? 24 : SourceBPP;
    if (d == 32) {
        const int16_t a = ui::MsgBox(
            QStringLiteral("Source file is of 32-BPP.  Since alpha channel in a BMP is usually ") +
                QStringLiteral(
                    "not being honored in display, you may wish to convert the image to 24-BPP or below. ") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("Merge alpha values into image and save BMP as 24-BPP or below?") +
                QStringLiteral("\r\n"),
            ui::vbYesNoCancel, kTitle);
        if (a == ui::vbCancel)
            return;
        if (a == ui::vbYes)
            d = 24;
    }
    bool ok = false;
    if (d == 32) {
        if (AlphaFill()) {
            DIBwork.setDIBhasAlpha(true);
            ok = DIBwork.Save_DIB_To_File(path, DIBwork);
        }
        DIBwork.ClearUp();
    } else if (WorkingCopyOf(Viewport.DIB)) {
        const int32_t bits = DIBwork.BPPperActualDIB(DIBwork, true);
        if (bits <= 8) {
            ok = ReduceTo(bits) && DIBwork.Save_DIB_To_File_Paletted(path, DIBwork, cPal, cPalDither, bits);
            cPal.ClearUp();
        } else {
            ok = DIBwork.Save_DIB_To_File(path, DIBwork);
        }
        DIBwork.ClearUp();
    }
    Result(ok, kFailedThis, path);
}

// ---- TGA and PCX -----------------------------------------------------------------------------------------

void frmQvFileConvert::mnuFileSaveTGA_Click() {
    if (!HasImage())
        return;
    const QString path = AskSavePath(QStringLiteral("(*.tga)|*.tga|"), QStringLiteral("tga"));
    if (path.isEmpty())
        return;
    ui::DoEvents();
    BusyPointer busy;
    cTGA.setToCompress(true);
    const int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    KeepsAlpha();
    const int32_t d = PNGBelow32BPP ? 24 : SourceBPP;
    bool ok = false;
    if (d == 32 && DIBraw.DIBWidth() == w && DIBraw.DIBHeight() == h) {
        // The writer takes the alpha with the bottom row first.
        Array2D<uint8_t> a(0, w - 1, 0, h - 1);
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(&gAlphaPlane(0, h - 1 - y), w, &a(0, y));
        ok = cTGA.SaveTGA_32BPP(path, DIBraw.DIBhDC(), w, h, a);
    } else if (Viewport.DIB.BPPperActualDIB(Viewport.DIB, false) <= 8) {
        ok = cTGA.SaveTGA_8BPP(path, Viewport.DIB.DIBhDC(), w, h);
    } else {
        ok = cTGA.SaveTGA(path, Viewport.DIB.DIBhDC(), w, h);
    }
    cTGA.ClearUp();
    Result(ok, kFailed, path);
}

void frmQvFileConvert::mnuFileSavePCX_Click() {
    if (!HasImage())
        return;
    const QString path = AskSavePath(QStringLiteral("(*.pcx)|*.pcx|"), QStringLiteral("pcx"));
    if (path.isEmpty())
        return;
    ui::DoEvents();
    BusyPointer busy;
    cPCX.setToCompress(true);
    const int32_t w = Viewport.DIB.DIBWidth(), h = Viewport.DIB.DIBHeight();
    const int32_t d = Viewport.DIB.BPPperActualDIB(Viewport.DIB, true);
    const bool ok = d == 1   ? cPCX.SavePCX01(path, Viewport.DIB.DIBhDC(), w, h)
                    : d <= 8 ? cPCX.SavePCX08(path, Viewport.DIB.DIBhDC(), w, h)
                             : cPCX.SavePCX24(path, Viewport.DIB.DIBhDC(), w, h);
    cPCX.ClearUp();
    Result(ok, kFailed, path);
}

// ---- JPEG
// ---------------------------------------------------------------------------------------------------

void frmQvFileConvert::mnuFileSaveJPGSub_Click(int16_t Index) {
    if (!HasImage())
        return;
    if (gGdiPlusAvailable)
        SaveJPEGWithGdiplus(Index);
    else
        SaveJPEGWithEncoder(Index);
}

// Neither route deletes an existing target: the writers replace it whole once the new file is
// complete, so a failed save leaves it as it was.
void frmQvFileConvert::SaveJPEGWithGdiplus(int16_t Index) {
    const int32_t q = std::min(Index * 10 + 65, 95);
    const QString path =
        AskSavePath(QStringLiteral("(*.jpg, *.jpeg, *.jpe)|*.jpg;*.jpeg;*.jpe|"), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    Result(SaveDIBAsJPEG(path, Viewport.DIB, true, q), kFailed, path);
}

void frmQvFileConvert::SaveJPEGWithEncoder(int16_t Index) {
    const int32_t q = std::min(Index * 10 + 65, 95);
    const QString path =
        AskSavePath(QStringLiteral("(*.jpg, *.jpeg, *.jpe)|*.jpg;*.jpeg;*.jpe|"), QStringLiteral("jpg"));
    if (path.isEmpty())
        return;
    BusyPointer busy;
    Result(SaveDIBAsJPEG(path, Viewport.DIB, false, q), kFailedThis, path);
}

// ---- GIF
// ------------------------------------------------------------------------------------------------------

void frmQvFileConvert::mnuFileSaveGIF_Click() {
    if (!HasImage())
        return;
    gPickedPixelX = 0;
    gPickedPixelY = 0;
    SaveAsGIF();
}

void frmQvFileConvert::SaveAsGIF() {
    ui::DoEvents();
    if (!WorkingCopyOf(Viewport.DIB))
        return;
    gFileToOpen = BaseName() + QStringLiteral(".gif");
    gImageWidth = DIBwork.DIBWidth();
    gImageHeight = DIBwork.DIBHeight();
    gDialogMode = 0;
    gDialogFlag = 0;
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileSaveGIForPNG"));
    ui::DoEvents();
    static const QStringList kModes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3")};
    if (!kModes.contains(gDialogString) || gFileToOpen.isEmpty()) {
        DIBwork.ClearUp();
        return;
    }
    const int m = gDialogString.toInt();
    const bool transparent = m == 1 || m == 3, interlaced = m == 2 || m == 3;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const QString tmp = TempFolder() + QStringLiteral("xxGIF256.bmp");
    const int32_t preserve = gPickedColor >= 0 && gPickedColor <= 0xFFFFFF ? gPickedColor : -1;
    cPal.CreateOptimal(DIBwork, 256, 8, preserve);
    cPalDither.DitherToPalette256(DIBwork, cPal, true);
    if (transparent) {
        const gdi::COLORREF c = gdi::GetPixel(DIBwork.DIBhDC(), gPickedPixelX, gPickedPixelY);
        gDesignatedColor = c == gdi::CLR_INVALID ? 0 : int32_t(c);
    }
    QString msg;
    if (!DIBwork.Save_DIB_To_File_Paletted(tmp, DIBwork, cPal, cPalDither, 8)) {
        msg = kFailedThis;
    } else {
        // Read back with the rows as written: the GIF writers take them in that order.
        bool ok = DIBwork.CreateDIBFromFile(tmp, kPictureLimit, false, false);
        if (ok) {
            if (transparent || interlaced)
                ok = cGIF.SaveGIFFrom_BPP8_DIB(gFileToOpen, DIBwork, cPal, transparent, gDesignatedColor,
                                               interlaced, QString(), false);
            else if (gGdiPlusAvailable)
                ok = GdipSaveDIBAsFormat(DIBwork, gFileToOpen, 1);
            else
                ok =
                    cGIF.SaveGIFFrom_BPP8_DIB(gFileToOpen, DIBwork, cPal, false, -1, false, QString(), false);
        }
        msg = ok ? QStringLiteral("Successfully saved the file") : sys::SaveFailedMessage(kFailed, gFileToOpen);
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(msg, ui::vbOKOnly, kTitle);
    DIBwork.ClearUp();
    cPal.ClearUp();
    cPalDither.ClearUp();
    DeleteFileIfAllowed(tmp);
}

// ---- PNG and TIFF
// ----------------------------------------------------------------------------------------------

void frmQvFileConvert::mnuFileSavePNG_Click() {
    if (!HasImage())
        return;
    KeepsAlpha();
    const int32_t d = PNGBelow32BPP ? 24 : SourceBPP;
    gFileToOpen = BaseName() + QStringLiteral(".png");
    gImageWidth = Viewport.DIB.DIBWidth();
    gImageHeight = Viewport.DIB.DIBHeight();
    if (d == 32) {
        if (!gGdiPlusAvailable) {
            ReportGdiplusMissing(QString());
            return;
        }
        const QString path = AskSavePath(QStringLiteral("(*.png)|*.png|"), QStringLiteral("png"));
        if (path.isEmpty())
            return;
        const bool ok = AlphaFill() && GdipSaveDIBAs(DIBwork, path, 3);
        DIBwork.ClearUp();
        Result(ok, kFailed, path, QStringLiteral("Successfully saved the file."));
        return;
    }
    gDialogMode = Viewport.DIB.BPPperActualDIB(Viewport.DIB, false) <= 8 ? 3 : 2;
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileSaveGIForPNG"));
    if (gDialogFlag == 0)
        return;
    // The options window hands back the file it could not write in gDialogString.
    Result(!gFileToOpen.isEmpty(), kFailed, gDialogString, QStringLiteral("Successfully saved the file."));
}

void frmQvFileConvert::mnuFileSaveTIF_Click() {
    if (!HasImage())
        return;
    if (!gGdiPlusAvailable) {
        ReportGdiplusMissing(QString());
        return;
    }
    const QString path = AskSavePath(QStringLiteral("(*.tif,*.tiff)|*.tif;*.tiff|"), QStringLiteral("tiff"));
    if (path.isEmpty())
        return;
    KeepsAlpha();
    const int32_t d = PNGBelow32BPP ? 24 : SourceBPP;
    const int32_t w = DIBdisp.DIBWidth(), h = DIBdisp.DIBHeight();
    bool ok = false;
    if (d == 32) {
        ok = DIBraw.DIBWidth() == w && DIBraw.DIBHeight() == h && AlphaFill() &&
             GdipSaveDIBAs(DIBwork, path, 4);
        DIBwork.ClearUp();
    } else {
        const int32_t bits = Viewport.DIB.BPPperActualDIB(Viewport.DIB, false);
        if (bits <= 8) {
            const QString tmp = TempFolder() + QStringLiteral("xxConv256.bmp");
            if (WorkingCopyOf(DIBdisp)) {
                // The image read back from the scratch file has its rows turned; every one of
                // these writers (1 bit included) turns them back.
                if (ReduceTo(bits) &&
                    DIBwork.Save_DIB_To_File_Paletted(tmp, DIBwork, cPal, cPalDither, bits)) {
                    clsDIB image;
                    if (image.CreateDIBFromFile(tmp, kPictureLimit, true, false))
                        ok = bits == 8   ? GdipSaveDIBAsFormat(image, path, 4)
                             : bits == 4 ? GdipSaveDIBAsPNG(image, path, 4)
                                         : GdipSaveDIBAsTIFF(image, path, 4);
                    image.ClearUp();
                }
                QFile::remove(tmp); // the hand-over is done
                cPal.ClearUp();
            }
            DIBwork.ClearUp();
        } else {
            if (DIBwork.CreateBlankDIB(w, h, 24, 0xFFFFFF)) {
                DIBwork.PaintFromDIBtoDIB(Viewport.DIB, DIBwork);
                ok = GdipSaveDIBAsPNGorTIFF(DIBwork, path, 4);
            }
            DIBwork.ClearUp();
        }
    }
    Result(ok, kFailed, path, QStringLiteral("Successfully saved the file."));
}
