// File > Export To Other File Formats: the current icon as a PNG, TIFF or TGA file (with its alpha
// when it has one), or as a JPEG or GIF file of the icon as it shows on white. The export changes
// nothing of the icon, its container or the file history.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/clsJPG.h"
#include "codecs/clsTGA.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// The values index filters and exts in mnuFileExportSub_Click, so the order here and in both
// tables must stay the same.
enum ExportFormat { kPNG, kTIFF, kTGA, kJPEG, kGIF };

// Keeps the low 24 bits only, so a mask pixel can be compared directly with 0xFFFFFF, which marks
// it transparent.
uint32_t px(ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

} // namespace

// Runs in stages: start GDI+ if the format needs it, ask for a path, build the picture in dib,
// then let the switch write it with the codec of the format. The ok flag carries success from
// stage to stage and picks the closing message. Index 3, like any value other than 0, 1, 2 and 4,
// exports a GIF.
void frmQvIconEdit::mnuFileExportSub_Click(int16_t Index) {
    const ExportFormat fmt = Index == 0   ? kPNG
                             : Index == 1 ? kTIFF
                             : Index == 2 ? kTGA
                             : Index == 4 ? kJPEG
                                          : kGIF;
    static const char *filters[5] = {"(*.png)|*.png|", "(*.tif/*.tiff)|*.tif;*.tiff|", "(*.tga)|*.tga|",
                                     "(*.jpg)|*.jpg|", "(*.gif)|*.gif|"};
    static const char *exts[5] = {"png", "tiff", "tga", "jpg", "gif"};
    uintptr_t token = 0;
    bool started = false;
    // Only PNG and TIFF are written through GDI+; the other formats leave started false and work
    // without it.
    if (fmt == kPNG || fmt == kTIFF) {
        if (!gGdiPlusAvailable) {
            ReportGdiplusMissing(QString());
            return;
        }
        if (!GdiplusStart(token)) {
            ui::MsgBox(QStringLiteral("Failed to process GDIplus.dll.\r\n"), ui::vbOKOnly, kTitle);
            // Clearing gGdiPlusAvailable sends the next PNG or TIFF export to the
            // ReportGdiplusMissing branch instead of another start.
            gGdiPlusStartFailed = true;
            gGdiPlusAvailable = false;
            return;
        }
        started = true;
    }
    // GDI+ is shut down on every way out once started here.
    struct Stop {
        // Declared ahead of dib and dib2, so it is destroyed after them and GDI+ is still running
        // while they are released.
        bool on;
        uintptr_t token;
        ~Stop() {
            if (on)
                GdiplusStop(token);
        }
    } stop{started, token};

    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    if (!r.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    const int32_t w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    // Both calls come before the dialog, so they have taken effect even when the user cancels, and
    // before HasAlpha and WorkingAlpha are read below.
    CommitEditsToContainer();
    ResetToolState();
    // A FileSpec without a dot, or one that yields an empty name, is offered as Untitled plus the
    // extension, for example Untitled.png.
    QString name =
        r.FileSpec.trimmed().contains(QLatin1Char('.')) ? ParseFilePath(r.FileSpec.trimmed(), 5) : QString();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    name += QLatin1Char('.') + QString::fromLatin1(exts[fmt]);
    const QString path =
        gDialog ? gDialog->ShowSave(int32_t(hWnd()), name, QString::fromLatin1(filters[fmt]),
                                    QString::fromLatin1(exts[fmt]), true, QString(), 1, QString())
                : QString();
    // A cancelled dialog and a null gDialog both give an empty path, and the export ends without a
    // message.
    if (path.isEmpty())
        return;

    // The alpha plane is used only when its bounds match the icon exactly: a 32 x 32 icon needs 0
    // to 31 in both dimensions, x first. Otherwise the icon is exported without alpha, on white.
    const Array2D<uint8_t> &wa = WorkingAlpha[c];
    const bool withAlpha = (fmt == kPNG || fmt == kTIFF || fmt == kTGA) && r.HasAlpha && wa.dimensioned() &&
                           wa.lbound(1) == 0 && wa.lbound(2) == 0 && wa.ubound(1) == w - 1 &&
                           wa.ubound(2) == h - 1;
    clsDIB dib, dib2;
    bool ok = false;
    Array2D<uint8_t> alpha;
    if (withAlpha) {
        alpha.redim(0, w - 1, 0, h - 1);
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                // The mask overrides the stored alpha: a transparent pixel gets 0 whatever wa
                // holds.
                const uint8_t v = px(picMask, x, y) == 0xFFFFFF ? uint8_t(0) : wa(x, y);
                // TGA takes its alpha rows bottom first: with h = 32, row 0 of the icon goes to
                // row 31 of the array. PNG and TIFF keep the order top first.
                alpha(x, fmt == kTGA ? h - 1 - y : y) = v;
            }
        SizePictureBoxClient(picTemp, w, h);
        gdi::BitBlt(picTemp.hDC(), 0, 0, w, h, picImage.hDC(), 0, 0, gdi::SRCCOPY);
        // Pixels under the mask are painted white in the scratch copy, leaving picImage untouched.
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y)
                if (px(picMask, x, y) == 0xFFFFFF)
                    gdi::SetPixelV(picTemp.hDC(), x, y, 0xFFFFFF);
        ok = dib.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
        if (ok)
            gdi::BitBlt(dib.DIBhDC(), 0, 0, w, h, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
        // Must follow the blit, which writes over the DIB's pixels. For TGA the array is handed to
        // SaveTGA_32BPP separately.
        if (ok && (fmt == kPNG || fmt == kTIFF))
            dib.Fill_DIB_With_AlphaValues(dib, alpha, true);
    } else {
        ok = RenderIconOnColor(picTemp, 0xFFFFFF);
        if (!ok) {
            // An alpha plane that does not fit the icon: the icon on white without it.
            SizePictureBoxClient(picTemp, w, h);
            gdi::BitBlt(picTemp.hDC(), 0, 0, w, h, picImage.hDC(), 0, 0, gdi::SRCCOPY);
            for (int32_t x = 0; x < w; ++x)
                for (int32_t y = 0; y < h; ++y)
                    if (px(picMask, x, y) == 0xFFFFFF)
                        gdi::SetPixelV(picTemp.hDC(), x, y, 0xFFFFFF);
            picTemp.setPicture(picTemp.Image());
            ok = true;
        }
        if (ok) {
            // Holding the PicturePtr in a local keeps the picture alive while CreateDIBFromPic
            // works on the raw pointer.
            const gdi::PicturePtr pic = picTemp.Image();
            ok = dib.CreateDIBFromPic(pic.get(), false);
        }
    }
    if (ok) {
        switch (fmt) {
        case kPNG:
        case kTIFF:
            if (withAlpha) {
                ok = GdipSaveDIBAs(dib, path, fmt == kPNG ? 3 : 4);
            } else {
                // Without alpha the picture is first copied to a 24-bit DIB, which has no fourth
                // byte that could be read as alpha.
                ok = dib2.CreateBlankDIB(w, h, 24, 0xFFFFFF, false);
                if (ok) {
                    gdi::BitBlt(dib2.DIBhDC(), 0, 0, w, h, dib.DIBhDC(), 0, 0, gdi::SRCCOPY);
                    ok = GdipSaveDIBAsPNGorTIFF(dib2, path, fmt == kPNG ? 3 : 4);
                }
            }
            break;
        case kTGA: {
            clsTGA tga;
            tga.setToCompress(true);
            // Without alpha the colour count decides: up to 256 colours go to the 8-bit writer,
            // 257 or more to SaveTGA.
            if (withAlpha)
                ok = tga.SaveTGA_32BPP(path, dib.DIBhDC(), w, h, alpha);
            else if (dib.CountColorsDIB(dib) < 257)
                ok = tga.SaveTGA_8BPP(path, dib.DIBhDC(), w, h);
            else
                ok = tga.SaveTGA(path, dib.DIBhDC(), w, h);
            break;
        }
        case kJPEG: {
            clsJPG jpg;
            jpg.setQuality(85);
            ok = jpg.SampleHDC(dib.DIBhDC(), w, h, 0, 0) && jpg.SaveJPG(path);
            break;
        }
        case kGIF: {
            // GIF takes a detour: the picture is dithered to a palette of at most 256 colours,
            // saved as an 8-bit bitmap, and loaded back into dib, replacing the picture there.
            // SaveGIFFrom_BPP8_DIB then gets that DIB with the same pal.
            const QString temp = ProgramTempFolder() + QStringLiteral("tmpSaveBMPtmp.bmp");
            clsPal pal;
            clsPalDither dither;
            ok = dib2.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
            if (ok) {
                gdi::BitBlt(dib2.DIBhDC(), 0, 0, w, h, dib.DIBhDC(), 0, 0, gdi::SRCCOPY);
                pal.CreateOptimal(dib2, 256, 8, 0xFFFFFF);
                ok = dither.DitherToPalette256(dib2, pal, true) &&
                     dib2.Save_DIB_To_File_Paletted(temp, dib2, pal, dither, 8);
            }
            // This branch reports its own message and returns, so it has to release picTemp
            // itself; a failure after the temp file is written falls through to the common ending.
            if (!ok) {
                picTemp.setPicture(nullptr);
                ui::MsgBox(QStringLiteral("Failed to create a temp file for export to GIF."), ui::vbOKOnly,
                           kTitle);
                return;
            }
            clsGIF gif;
            ok = dib.CreateDIBFromFile(temp, kPictureLimit, false, false) &&
                 gif.SaveGIFFrom_BPP8_DIB(path, dib, pal, false, -1, false, QString());
            break;
        }
        }
    }
    // The scratch picture is dropped on success and failure alike, before the message box waits
    // for the user.
    picTemp.setPicture(nullptr);
    if (ok)
        ui::MsgBox(QStringLiteral("Export successful."), ui::vbOKOnly | ui::vbInformation, kTitle);
    else
        ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to export to file."), path), ui::vbOKOnly);
}
