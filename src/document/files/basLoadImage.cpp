/*
 * Loads an image file in stages: LoadImageFromFileToDIB checks the extension, lets the file's
 * first bytes overrule it and calls DecodeByRoute, which picks one decoder of LoadRun. A route
 * that succeeds leaves the picture in DIBtemp and its size in W and H; only then is the caller's
 * bitmap made anew and painted from it. Failures come back as false, and exceptions end as false
 * too. Besides the caller's bitmap, a load can change the globals gAlphaPlane and
 * gToneMapOperator.
 */
#include "document/files/basLoadImage.h"

#include "codecs/basImageSize.h"

#include "app/basQvMainProState.h"
#include "codecs/clsEMF.h"
#include "codecs/clsPCX.h"
#include "codecs/clsPNG.h"
#include "codecs/clsTGA.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "gif/clsGIF.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

int32_t gToneMapOperator = 0;

namespace {

// In bytes: a GIF of exactly 2,000,000 still goes through clsGIF, one of 2,000,001 goes to
// PictureRoute.
const int64_t kGIFDirectLimit = 2000000;

// One load: the scratch bitmaps live only as long as the call.
struct LoadRun {
    // DIBtemp holds the result of whichever route runs; DIBtemp2 is only the BMP route's source,
    // painted into DIBtemp.
    clsDIB DIBtemp, DIBtemp2;
    int32_t W = 0, H = 0;

    bool FreeImageRoute(const QString &file, const QString &ext) {
        if (!gFreeImageAvailable)
            return false;
        int32_t bpp = 0;
        // DecodeByRoute makes no header test for these formats, so the loader is given the limit
        // itself and the size it reports is tested afterwards.
        if (!FreeImageLoadToDIB(file, DIBtemp, true, W, H, bpp, kPictureLimit, 0xFFFFFF))
            return false;
        (void)ext;
        return PassesImageSizeTest(W, H);
    }

    bool GdipRoute(const QString &file, bool &alpha, int32_t bgd = 0xFFFFFF) {
        if (!gGdiPlusAvailable)
            return false;
        if (!GdipLoadFileToDIB(file, DIBtemp, alpha, kPictureLimit, bgd, 25, 100, true, 0, 0, -1, -1, true,
                               0))
            return false;
        W = DIBtemp.DIBWidth();
        H = DIBtemp.DIBHeight();
        return PassesImageSizeTest(W, H);
    }

    bool PNGRoute(const QString &file) {
        if (gGdiPlusAvailable) {
            bool alpha = false;
            // This pass uses the default white background. ScanPNGChunks has to run before the
            // gPNG values below are read, as they decide whether this bitmap stands or the file is
            // decoded again over another colour.
            if (!GdipRoute(file, alpha) || !ScanPNGChunks(file))
                return false;
            if (alpha && (gPNGColorType == 4 || gPNGColorType == 6))
                return true;
            // A negative value means no single transparent colour; with 0xFFFFFF a second pass
            // would only repeat the one over white.
            if (gPNGTransparentColor < 0 || gPNGTransparentColor >= 0xFFFFFF)
                return true;
            if (gPNGBitsPerPixel == 1)
                return true;
            if (gPNGColorType == 3 && gPNGPaletteAlpha)
                return true;
            // A single transparent colour keeps that colour.
            return GdipRoute(file, alpha, gPNGTransparentColor);
        }
        if (!gZlibAvailable)
            return false;
        clsPNG png;
        png.ClearUp();
        png.setZLib_To_Use_On_Load(1);
        if (!ScanPNGChunks(file))
            return false;
        png.setUseOwnerBkgdColor(true);
        // The background is chosen before OpenPNG here, so one decoding is enough: white for files
        // with alpha, the file's own colour where a single colour is transparent, else white.
        if (gPNGColorType == 4 || gPNGColorType == 6 || (gPNGColorType == 3 && gPNGPaletteAlpha))
            png.setBKGDColorToUse(0xFFFFFF);
        else if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF)
            png.setBKGDColorToUse(gPNGTransparentColor);
        else
            png.setBKGDColorToUse(0xFFFFFF);
        if (png.OpenPNG(file, kPictureLimit, false) != 0)
            return false;
        W = png.Width();
        H = png.Height();
        if (!PassesImageSizeTest(W, H) || !DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return false;
        png.DrawPNG(DIBtemp.DIBhDC(), 0, 0, W, H, false);
        png.ClearUp();
        return true;
    }

    // A TGA with an alpha channel is laid over white as the document lays it.
    bool TGARoute(const QString &file) {
        clsTGA tga;
        tga.LoadTGA(file, true, kPictureLimit);
        if (!tga.isTGA())
            return false;
        W = tga.TGAWidth();
        H = tga.TGAHeight();
        if (!PassesImageSizeTest(W, H) || !DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return false;
        tga.DrawTGA(DIBtemp.DIBhDC());
        if (tga.AlphaChannelTGA() && tga.ArrAlphaExistTGA()) {
            Array2D<uint8_t> alpha;
            tga.getAlphaByteTGA(alpha);
            // The alpha flag is raised only around the blend and dropped after it, so DIBtemp no
            // longer counts as having alpha when it is painted into the caller's bitmap.
            DIBtemp.setDIBhasAlpha(true);
            DIBtemp.Display_DIB_With_Alpha_2(DIBtemp, DIBtemp.DIBhDC(), alpha, 0xFFFFFF, false, false, 8,
                                             0xC0C0C0, 0xFFFFFF, 25);
            DIBtemp.setDIBhasAlpha(false);
        }
        tga.ClearUp();
        return true;
    }

    bool PCXRoute(const QString &file) {
        clsPCX pcx;
        pcx.LoadPCX(file, kPictureLimit);
        if (!pcx.IsPCX())
            return false;
        W = pcx.PCXWidth();
        H = pcx.PCXHeight();
        if (!PassesImageSizeTest(W, H) || !DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return false;
        pcx.DrawPCX(DIBtemp.DIBhDC());
        pcx.ClearUp();
        return true;
    }

    bool BMPRoute(const QString &file) {
        DIBtemp2.ClearUp();
        if (!DIBtemp2.CreateDIBFromFile(file, kPictureLimit, false, true))
            return false;
        W = DIBtemp2.DIBWidth();
        H = DIBtemp2.DIBHeight();
        if (!PassesImageSizeTest(W, H) || !DIBtemp.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return false;
        DIBtemp2.PaintFromDIBtoDIB(DIBtemp2, DIBtemp);
        if (DIBtemp2.DIBhasAlpha() && DIBtemp2.ArrAlphaExist()) {
            // Sized to one element a pixel before the bytes are fetched: a 4 x 3 image gives 0..3
            // by 0..2, 12 elements. The plane stays filled after the load, for the caller to read.
            gAlphaPlane.redim(0, W - 1, 0, H - 1);
            DIBtemp2.getAlphaByte(gAlphaPlane);
            DIBtemp.setDIBhasAlpha(true);
            DIBtemp.Display_DIB_With_Alpha(DIBtemp, DIBtemp.DIBhDC(), 0xFFFFFF, false, false, 8, 0xC0C0C0,
                                           0xFFFFFF, 25);
            DIBtemp.setDIBhasAlpha(false);
        }
        DIBtemp2.ClearUp();
        return true;
    }

    bool IconRoute(const QString &file, const QString &ext) {
        clsICO ico;
        int32_t rc = -1;
        if (ext == ".ICO") {
            rc = LoadIconFileToDIB(ico, file, DIBtemp, 1, false, gGdiPlusAvailable, 0, true, false, 0xFFFFFF);
        } else if (ext == ".CUR") {
            rc = LoadIconFileToDIB(ico, file, DIBtemp, 2, false, false, 0, true, false, 0xFFFFFF);
        } else {
            // For an animated cursor, frame 0 is written to a temporary file that is then read as
            // a .CUR. Both ways out below delete that file.
            const QString tmp = ProgramTempFolder() + QStringLiteral("ANI_Tmp_00");
            clsCurANI ani;
            if (!ani.ExtractFrame(tmp, file, 0, -1)) {
                DeleteFileIfAllowed(tmp);
                return false;
            }
            int64_t pw = 0, ph = 0;
            // DecodeByRoute skips the header test for .ANI, so it is made here on the extracted
            // frame. If it fails, rc stays -1 and the route returns false.
            if (PeekImageSize(tmp, QStringLiteral(".CUR"), pw, ph) && PassesImageSizeTest(pw, ph))
                rc = LoadIconFileToDIB(ico, tmp, DIBtemp, 2, false, false, 0, true, false, 0xFFFFFF);
            DeleteFileIfAllowed(tmp);
        }
        if (rc < 0)
            return false;
        W = DIBtemp.DIBWidth();
        H = DIBtemp.DIBHeight();
        return PassesImageSizeTest(W, H);
    }

    bool GIFRoute(const QString &file) {
        clsGIF gif;
        gif.ClearUp();
        if (gif.LoadFirstFrameFromGIFFile(file) != 0)
            return false;
        clsDIB &f1 = gif.FrameDIBXOR(1);
        W = f1.DIBWidth();
        H = f1.DIBHeight();
        if (!PassesImageSizeTest(W, H))
            return false;
        // Where the frame has a transparent colour, the bitmap starts filled with it, so those
        // pixels keep that colour instead of turning white.
        const int32_t bgd = gif.FrameUseTransparentColor(1) ? gif.FrameTransparentColor(1) : 0xFFFFFF;
        if (!DIBtemp.CreateBlankDIB(W, H, 32, bgd))
            return false;
        // The bitmap is only as large as the frame, so the frame's place on the GIF's screen is
        // taken off: a frame at (10, 5) is drawn with offsets -10 and -5.
        gif.FrameDraw(DIBtemp.DIBhDC(), 1, int16_t(-gif.FrameLeft(1)), int16_t(-gif.FrameTop(1)), true,
                      false);
        gif.ClearUp();
        return true;
    }

    bool MetafileRoute(const QString &file) {
        clsEMF emf;
        if (!emf.Load_EMForWMF(file, DIBtemp, nullptr))
            return false;
        W = DIBtemp.DIBWidth();
        H = DIBtemp.DIBHeight();
        return PassesImageSizeTest(W, H);
    }

    bool PictureRoute(const QString &file) {
        const gdi::PicturePtr pic = ui::Pictures::LoadPicture(file, kPictureLimit);
        if (!pic || pic->Handle() == 0)
            return false;
        const QSize s = ui::Pictures::SizeOf(pic.get());
        // Tested on the loaded picture, before a bitmap of that size is made from it.
        if (!PassesImageSizeTest(s.width(), s.height()))
            return false;
        if (!DIBtemp.CreateDIBFromPic(pic.get(), true))
            return false;
        W = DIBtemp.DIBWidth();
        H = DIBtemp.DIBHeight();
        return true;
    }
};

// Decodes the file by the route of an upper-case extension into the run's bitmap.
bool DecodeByRoute(LoadRun &run, const QString &inFileSpec, const QString &ext) {
    // Every route's size test runs on the header before anything of that size is allocated.
    const bool freeImage =
        QStringLiteral(".JP2/.J2K/.PSD/.PICT/.PCT/.JNG/.PBM/.PGM/.PPM/.HDR/.EXR").contains(ext);
    const bool metafile = QStringLiteral(".WMF/.EMF").contains(ext);
    // The formats left out here are tested later: the FreeImage ones and metafiles on the size
    // their loader gives, .ANI on its extracted frame.
    if (!freeImage && !metafile && ext != ".ANI") {
        int64_t pw = 0, ph = 0;
        if (!PeekImageSize(inFileSpec, ext, pw, ph) || !PassesImageSizeTest(pw, ph))
            return false;
    }
    if (freeImage) {
        // The operator is a global that outlasts a load, so it is put back to 0 before each .HDR
        // or .EXR file.
        if (QStringLiteral(".HDR/.EXR").contains(ext))
            gToneMapOperator = 0;
        return run.FreeImageRoute(inFileSpec, ext);
    }
    if (ext == ".APNG" || ext == ".PNG")
        return run.PNGRoute(inFileSpec);
    if (ext == ".TIF" || ext == ".TIFF") {
        bool alpha = false;
        return run.GdipRoute(inFileSpec, alpha);
    }
    if (ext == ".TGA")
        return run.TGARoute(inFileSpec);
    if (ext == ".PCX")
        return run.PCXRoute(inFileSpec);
    if (ext == ".BMP")
        return run.BMPRoute(inFileSpec);
    if (ext == ".CUR" || ext == ".ICO" || ext == ".ANI")
        return run.IconRoute(inFileSpec, ext);
    gAlphaPlane.redim(0, 0, 0, 0);
    if (ext == ".GIF" && QFileInfo(inFileSpec).size() <= kGIFDirectLimit)
        return run.GIFRoute(inFileSpec);
    if (metafile)
        return run.MetafileRoute(inFileSpec);
    // Takes what no branch above claimed, among them GIFs over kGIFDirectLimit.
    return run.PictureRoute(inFileSpec);
}

} // namespace

bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB, const QString &inAllowedExt) {
    ui::DoEvents();
    // The shortest name that can pass has one letter, a dot and three more, such as a.bmp.
    if (inFileSpec.size() < 5)
        return false;
    const QString ext = ParseFilePath(inFileSpec, 6).toUpper();
    // The extension carries its dot, hence at least 4 characters. The list is searched as plain
    // text, so .TIF also passes where only *.tiff is listed.
    if (ext.size() < 4 || !inAllowedExt.toUpper().contains(ext))
        return false;
    // Cut to one element before decoding, so that an image without alpha, or a load that fails
    // early, does not leave the previous image's alpha behind.
    gAlphaPlane.redim(0, 0, 0, 0);
    // The route of the format the file's first bytes name (when that is an allowed one), as in the
    // document's own open: the name's extension chooses only where the bytes name no format.
    const QString road = ReadingExtensionWithin(inFileSpec, ext, inAllowedExt);
    try {
        LoadRun run;
        // The order matters: the caller's bitmap is made anew only once decoding has succeeded, so
        // a file that cannot be decoded leaves the image already in inDIB as it was.
        if (!DecodeByRoute(run, inFileSpec, road) || !inDIB.CreateBlankDIB(run.W, run.H, 32, 0xFFFFFF, false))
            return false;
        run.DIBtemp.PaintFromDIBtoDIB(run.DIBtemp, inDIB);
        return true;
    } catch (...) {
        // An exception thrown by a decoder, such as a failed allocation, counts as an unreadable
        // file and does not reach the caller.
        return false;
    }
}
