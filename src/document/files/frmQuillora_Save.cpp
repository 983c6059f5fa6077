#include "document/files/frmQuillora_Save.h"

#include "app/basQvMainProState.h"
#include "codecs/clsEXIF.h"
#include "codecs/clsJPG.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>

namespace savetext {
QString FailedThisFile() {
    return QStringLiteral("Failed to save this file.");
}
QString FailedToFile() {
    return QStringLiteral("Failed to save to file.");
}
QString FailedToFileNoDot() {
    return QStringLiteral("Failed to save to file");
}
QString FailedTempFile() {
    return QStringLiteral("Failed to save to temp file");
}
QString FailedJPEG() {
    return QStringLiteral("Failed to save file.");
}
QString FailedEXIF() {
    return QStringLiteral("Failed to save file with EXIF data.");
}
QString LoadSavedQuestion(const QString &inPath) {
    return ShortenPathForDisplay(inPath, 80) + "\r\n\r\nLoad the saved file?\r\n";
}
QString AnimatedGIFReminder() {
    return QStringLiteral("Reminder:  Current image is from an animated GIF file.  If you are\r\n"
                          "to avoid overwriting it with a single image, save to a new file spec.\r\n");
}
QString MultiPageTIFFReminder() {
    return QStringLiteral("Reminder:  Current image is from a multi-page TIFF file.  If you are\r\n"
                          "to avoid overwriting it with a single page image, save to a new file spec.\r\n");
}
QString ConvertTo1BPPQuestion() {
    return QStringLiteral("Current image is not of 1-BPP (black & white).\r\n\r\nConvert it to 1-BPP?");
}
QString ImportRegionQuestion() {
    return QStringLiteral(
        "Currently there is a region drawn.  Import the region?\r\n(Otherwise whole picture)");
}
} // namespace savetext

// ---- default name and save copy ------------------------------------------------------------------

bool IsUntitledFileSpec(const QString &inFileSpec) {
    const QString x = inFileSpec.trimmed();
    return x.size() > 8 && x.left(8).toUpper() == QStringLiteral("UNTITLED");
}

QString DefaultSaveBaseName(const QString &inFileSpec) {
    const QString x = inFileSpec.trimmed();
    if (x.isEmpty() || IsUntitledFileSpec(x))
        return QStringLiteral("Untitled");
    return ParseFilePath(x, 5);
}

QString DefaultSaveName(const QString &inFileSpec, const QString &inSuffix) {
    return DefaultSaveBaseName(inFileSpec) + inSuffix;
}

SavedContent SaveCopyContent(const clsDIB &inImage, bool inFitted, int32_t inW, int32_t inH) {
    const bool whole =
        !inFitted || inW < 1 || inH < 1 || (inW == inImage.DIBWidth() && inH == inImage.DIBHeight());
    return whole ? SavedContent::WholePicture : SavedContent::Derived;
}

bool BuildSaveCopy(clsDIB &inImage, bool inFitted, int32_t inW, int32_t inH, clsDIB &outCopy,
                   int32_t inBlankBPP, bool inHighQuality) {
    if (inImage.DIBhDIB() == 0)
        return false;
    const int32_t W = inImage.DIBWidth(), H = inImage.DIBHeight();
    if (SaveCopyContent(inImage, inFitted, inW, inH) == SavedContent::WholePicture) {
        if (!outCopy.CreateBlankDIB(W, H, inBlankBPP, 0xFFFFFF))
            return false;
        inImage.PaintFromDIBtoDIB(inImage, outCopy);
    } else if (gGdiPlusAvailable) {
        if (!outCopy.CreateBlankDIB(W, H, inBlankBPP, 0xFFFFFF))
            return false;
        inImage.PaintFromDIBtoDIB(inImage, outCopy);
        if (!GdipResampleDIB(outCopy, inW, inH, inHighQuality, 0xFFFFFF))
            return false;
    } else {
        if (!outCopy.CreateBlankDIB(inW, inH, inBlankBPP, 0xFFFFFF))
            return false;
        inImage.StretchPaintFromDIBtoDIB(inImage, outCopy, inHighQuality, 0, 0, inW, inH);
    }
    outCopy.setDIBhasAlpha(false);
    return outCopy.DIBhDIB() != 0;
}

// ---- writers ----------------------------------------------------------------------------------------

namespace {

// Reduces ioCopy for a paletted file of depth d as the BMP and TIFF saves do.
bool ReduceForDepth(clsDIB &ioCopy, int32_t d, clsPal &inPal, clsPalDither &inPalDither, bool inOwnColors8) {
    switch (d) {
    case 8:
        if (inOwnColors8)
            inPal.CreatePalette256(ioCopy, 256);
        else
            inPal.CreateOptimal(ioCopy, 256, 8, -1);
        return inPalDither.DitherToPalette256(ioCopy, inPal, true);
    case 4:
        inPal.CreateOptimal(ioCopy, 16, 8, -1);
        return inPalDither.DitherToPalette16(ioCopy, inPal, true);
    case 1:
        inPal.CreatePalette2();
        return inPalDither.DitherToPalette01(ioCopy, inPal);
    default:
        return false;
    }
}

} // namespace

bool WriteBMPFile(const QString &inPath, clsDIB &ioCopy, int16_t inIndex, clsPal &inPal,
                  clsPalDither &inPalDither, int32_t *outBPP) {
    if (ioCopy.DIBhDIB() == 0)
        return false;
    ioCopy.setDIBhasAlpha(false);
    int32_t d = 24;
    bool ok;
    if (inIndex == 0) {
        ok = ioCopy.Save_DIB_To_File(inPath, ioCopy);
    } else {
        d = ioCopy.BPPperActualDIB(ioCopy, false);
        if (d > 8 && inIndex != 2) {
            d = 24;
            ok = ioCopy.Save_DIB_To_File(inPath, ioCopy);
        } else {
            bool own8 = true;
            if (d > 8) { // option 2 on more than 256 colours: an optimal palette
                d = 8;
                own8 = false;
            }
            ok = ReduceForDepth(ioCopy, d, inPal, inPalDither, own8) &&
                 ioCopy.Save_DIB_To_File_Paletted(inPath, ioCopy, inPal, inPalDither, d);
        }
    }
    if (outBPP)
        *outBPP = d;
    return ok;
}

bool WriteTGAImage(const QString &inPath, clsDIB &inImage, int32_t *outBPP) {
    if (inImage.DIBhDIB() == 0)
        return false;
    clsTGA tga;
    tga.setToCompress(true);
    const int32_t d = inImage.BPPperActualDIB(inImage, true);
    const int32_t w = inImage.DIBWidth(), h = inImage.DIBHeight();
    const bool ok = d <= 8 ? tga.SaveTGA_8BPP(inPath, inImage.DIBhDC(), w, h)
                           : tga.SaveTGA(inPath, inImage.DIBhDC(), w, h);
    if (outBPP)
        *outBPP = d <= 8 ? 8 : 24;
    tga.ClearUp();
    return ok;
}

bool WritePCXImage(const QString &inPath, clsDIB &inImage, int32_t *outBPP) {
    if (inImage.DIBhDIB() == 0)
        return false;
    clsPCX pcx;
    pcx.setToCompress(true);
    const int32_t d = inImage.BPPperActualDIB(inImage, true);
    const int32_t w = inImage.DIBWidth(), h = inImage.DIBHeight();
    bool ok;
    int32_t written;
    if (d == 1) {
        ok = pcx.SavePCX01(inPath, inImage.DIBhDC(), w, h);
        written = 1;
    } else if (d <= 8) {
        ok = pcx.SavePCX08(inPath, inImage.DIBhDC(), w, h);
        written = 8;
    } else {
        ok = pcx.SavePCX24(inPath, inImage.DIBhDC(), w, h);
        written = 24;
    }
    if (outBPP)
        *outBPP = written;
    pcx.ClearUp();
    return ok;
}

bool WriteJPEGImage(const QString &inPath, clsDIB &inCopy, int32_t inQuality, const QString &inEXIFSource,
                    const QString &inTempFile, bool *outEXIFFailed) {
    if (outEXIFFailed)
        *outEXIFFailed = false;
    if (inCopy.DIBhDIB() == 0)
        return false;
    const bool addBack = !inEXIFSource.isEmpty();
    const QString target = addBack ? inTempFile : inPath;
    bool ok;
    if (gGdiPlusAvailable) {
        ok = GdipSaveDIBAsJPEG(inCopy, target, 2, inQuality);
    } else {
        clsJPG jpg;
        jpg.setQuality(inQuality);
        ok = jpg.SampleHDC(inCopy.DIBhDC(), inCopy.DIBWidth(), inCopy.DIBHeight(), 0, 0) &&
             jpg.SaveJPG(target);
    }
    if (!ok || !addBack)
        return ok;
    clsEXIF exif;
    if (!exif.AddbackEXIFData(inEXIFSource, inTempFile, inPath)) {
        if (outEXIFFailed)
            *outEXIFFailed = true;
        return false;
    }
    QFile::remove(inTempFile);
    return true;
}

bool WriteGIFImage(const QString &inPath, clsDIB &ioCopy, int32_t inColors, int32_t inPreserveColor,
                   bool inTransparent, int32_t inPickX, int32_t inPickY, bool inInterlaced,
                   const QString &inTempFile, clsPal &inPal, clsPalDither &inPalDither,
                   int32_t *outTransparent) {
    if (ioCopy.DIBhDIB() == 0)
        return false;
    const int32_t preserve = (inPreserveColor >= 0 && inPreserveColor <= 0xFFFFFF) ? inPreserveColor : -1;
    inPal.CreateOptimal(ioCopy, inColors < 2 ? 2 : (inColors > 256 ? 256 : inColors), 8, preserve);
    if (!inPalDither.DitherToPalette256(ioCopy, inPal, true))
        return false;
    int32_t transparent = -1;
    if (inTransparent) {
        transparent = int32_t(gdi::GetPixel(ioCopy.DIBhDC(), inPickX, inPickY));
        if (transparent < 0 || transparent > 0xFFFFFF)
            transparent = int32_t(gdi::GetPixel(ioCopy.DIBhDC(), 0, 0));
    }
    if (outTransparent)
        *outTransparent = transparent;
    bool ok = ioCopy.Save_DIB_To_File_Paletted(inTempFile, ioCopy, inPal, inPalDither, 8);
    if (ok) {
        // The indexes are read back with their rows as the file stores them: the GIF writer takes
        // the rows top first by the bitmap's own row order, so rows turned in memory on loading
        // (while the bitmap still says bottom-up) would be written upside down.
        clsDIB indexed;
        ok = indexed.CreateDIBFromFile(inTempFile, kPictureLimit, false, false);
        if (ok) {
            clsGIF gif;
            ok = gif.SaveGIFFrom_BPP8_DIB(inPath, indexed, inPal, inTransparent, transparent, inInterlaced,
                                          QString());
        }
    }
    QFile::remove(inTempFile);
    return ok;
}

bool WritePNGDirect(const QString &inPath, clsDIB &ioCopy, int32_t inDepth, const QString &inTempFile,
                    clsPal &inPal, clsPalDither &inPalDither, int32_t *outBPP) {
    if (ioCopy.DIBhDIB() == 0)
        return false;
    if (inDepth <= 8) {
        if (outBPP)
            *outBPP = 8;
        inPal.CreatePalette256(ioCopy, 256);
        bool ok = inPalDither.DitherToPalette256(ioCopy, inPal, true) &&
                  ioCopy.Save_DIB_To_File_Paletted(inTempFile, ioCopy, inPal, inPalDither, 8) &&
                  GdipConvertFileToPNG(inTempFile, inPath, kPictureLimit);
        QFile::remove(inTempFile);
        return ok;
    }
    if (outBPP)
        *outBPP = 24;
    return GdipSaveDIBAsPNGorTIFF(ioCopy, inPath, 3);
}

bool WritePNGOwn(const QString &inPath, clsDIB &inCopy, int16_t inMode, bool inInterlaced,
                 int32_t inTransparent, clsPal &inPal, clsPalDither &inPalDither) {
    if (inCopy.DIBhDIB() == 0)
        return false;
    clsPNG png;
    png.setZLib_To_Use_On_Save(1);
    png.setInterlacing(inInterlaced ? 1 : 0);
    if (inTransparent >= 0 && inTransparent <= 0xFFFFFF) {
        png.setHasTranspColor(true);
        png.setTranspColor(inTransparent);
    }
    const int32_t w = inCopy.DIBWidth(), h = inCopy.DIBHeight();
    int32_t rc;
    if (inMode == 3) {
        // The image's own colours (at most 256): an exact palette, no dithering needed.
        clsDIB work;
        if (!work.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return false;
        inCopy.PaintFromDIBtoDIB(inCopy, work);
        rc = png.SavePNG_Paletted(inPath, work, w, h, 8);
    } else {
        rc = png.SavePNG(inPath, inCopy.DIBhDC(), w, h, 24);
    }
    (void)inPal;
    (void)inPalDither;
    return rc == 0;
}

bool WriteTIFFAutoDepth(const QString &inPath, clsDIB &inCopy, const QString &inTempFile, clsPal &inPal,
                        clsPalDither &inPalDither, int32_t *outBPP, bool *outTempFailed) {
    if (outTempFailed)
        *outTempFailed = false;
    if (inCopy.DIBhDIB() == 0)
        return false;
    const int32_t d = inCopy.BPPperActualDIB(inCopy, false);
    const int32_t w = inCopy.DIBWidth(), h = inCopy.DIBHeight();
    clsDIB work;
    bool ok = false;
    if (d <= 8) {
        if (outBPP)
            *outBPP = d;
        if (!work.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return false;
        inCopy.PaintFromDIBtoDIB(inCopy, work);
        ReduceForDepth(work, d, inPal, inPalDither, true);
        if (!work.Save_DIB_To_File_Paletted(inTempFile, work, inPal, inPalDither, d)) {
            if (outTempFailed)
                *outTempFailed = true;
            QFile::remove(inTempFile);
            return false;
        }
        clsDIB indexed;
        if (indexed.CreateDIBFromFile(inTempFile, kPictureLimit, true, false)) {
            if (d == 8)
                ok = GdipSaveDIBAsFormat(indexed, inPath, 4);
            else if (d == 4)
                ok = GdipSaveDIBAsPNG(indexed, inPath, 4);
            else
                ok = GdipSaveDIBAsTIFF(indexed, inPath, 4);
        }
        QFile::remove(inTempFile);
    } else {
        if (outBPP)
            *outBPP = 24;
        if (!work.CreateBlankDIB(w, h, 24, 0xFFFFFF))
            return false;
        inCopy.PaintFromDIBtoDIB(inCopy, work);
        ok = GdipSaveDIBAsPNGorTIFF(work, inPath, 4);
    }
    return ok;
}

bool WriteTIFF1BPP(const QString &inPath, clsDIB &ioCopy, const QString &inTempFile, clsPal &inPal,
                   clsPalDither &inPalDither, bool *outTempFailed) {
    if (outTempFailed)
        *outTempFailed = false;
    if (ioCopy.DIBhDIB() == 0)
        return false;
    if (ioCopy.BPPperActualDIB(ioCopy, false) != 1)
        inPalDither.DitherToBW_Stucki(ioCopy, 15);
    inPal.CreatePalette2();
    inPalDither.DitherToPalette01(ioCopy, inPal);
    if (!ioCopy.Save_DIB_To_File_Paletted(inTempFile, ioCopy, inPal, inPalDither, 1)) {
        if (outTempFailed)
            *outTempFailed = true;
        QFile::remove(inTempFile);
        return false;
    }
    clsDIB indexed;
    bool ok = indexed.CreateDIBFromFile(inTempFile, kPictureLimit, true, false) &&
              GdipSaveDIBAsTIFF(indexed, inPath, 4);
    QFile::remove(inTempFile);
    return ok;
}
