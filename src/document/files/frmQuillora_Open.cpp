// The open dispatcher: an image file becomes this document's image, within the size limits, with
// the document record and the load details filled. The name decides whether the document takes the
// file at all (its extension must be one of the allowed ones); among the allowed formats the file's
// first bytes choose the decoder (a PNG named .jpg is read as a PNG), and the extension chooses
// only where the bytes name none of the formats the signature test knows (TGA, PCX, metafiles,
// animated cursors, the optional library's formats).
#include "core/ProgramText.h"
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/basImageSize.h"
#include "codecs/icons/basICOaux.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const QString kFreeImageList = QStringLiteral(".JP2/.J2K/.PSD/.PICT/.PCT/.JNG/.PBM/.PGM/.PPM/.HDR/.EXR");
const QString kRetrieveFailed = QStringLiteral("Failed to retrieve incoming image");
const QString kTooLarge = QStringLiteral("Incoming image exceeds max size allowed.");

// The accepted sizes: each side 1 to 32760 pixels, at most 25,000,000 pixels in all.
enum class SizeCheck { Ok, Empty, TooLarge };
SizeCheck CheckSize(int64_t w, int64_t h) {
    if (w < 1 || h < 1)
        return SizeCheck::Empty;
    if (w > 32760 || h > 32760 || w * h > 25000000)
        return SizeCheck::TooLarge;
    return SizeCheck::Ok;
}

bool In(const QString &ext, const QString &list) {
    return list.contains(ext);
}

// Little-endian values of the header probes.
uint32_t LE16(const QByteArray &b, int at) {
    return at + 1 < b.size() ? uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 : 0;
}
uint32_t LE32(const QByteArray &b, int at) {
    return at + 3 < b.size() ? LE16(b, at) | LE16(b, at + 2) << 16 : 0;
}

// The largest image an icon or cursor directory announces (PNG entries by their IHDR), before
// anything is decoded; 0, 0 when the directory cannot be read.
void IconDirectorySize(const QString &path, int64_t &w, int64_t &h) {
    w = h = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray dir = f.read(6);
    const uint32_t count = LE16(dir, 4);
    if (dir.size() < 6 || count == 0)
        return;
    const QByteArray entries = f.read(qint64(count) * 16);
    for (uint32_t i = 0; i < count && int(i * 16 + 16) <= entries.size(); ++i) {
        int64_t ew = uint8_t(entries[int(i * 16)]), eh = uint8_t(entries[int(i * 16 + 1)]);
        ew = ew ? ew : 256;
        eh = eh ? eh : 256;
        const uint32_t offset = LE32(entries, int(i * 16 + 12));
        if (f.seek(offset)) {
            const QByteArray png = f.read(24);
            if (png.startsWith("\x89PNG") && png.size() >= 24) {
                auto be = [&](int at) {
                    return int64_t(uint8_t(png[at])) << 24 | int64_t(uint8_t(png[at + 1])) << 16 |
                           int64_t(uint8_t(png[at + 2])) << 8 | int64_t(uint8_t(png[at + 3]));
                };
                ew = be(16);
                eh = be(20);
            }
        }
        w = std::max(w, ew);
        h = std::max(h, eh);
    }
}

// The size a BMP, TGA or PCX header announces, read before the decoder allocates anything (a
// run-length coded file far smaller than its picture would otherwise be expanded first); false
// when the header is too short to say.
bool AnnouncedSize(const QString &path, const QString &ext, int64_t &w, int64_t &h) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(26);
    const auto s16 = [&](int at) { return int64_t(int16_t(LE16(b, at))); };
    if (ext == QLatin1String(".BMP")) {
        if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
            return false;
        if (LE32(b, 14) == 12) { // the old core header: 16-bit sides
            w = LE16(b, 18);
            h = LE16(b, 20);
        } else {
            w = int32_t(LE32(b, 18));
            h = std::abs(int64_t(int32_t(LE32(b, 22))));
        }
        return true;
    }
    if (ext == QLatin1String(".TGA")) {
        if (b.size() < 18)
            return false;
        w = LE16(b, 12);
        h = LE16(b, 14);
        return true;
    }
    if (ext == QLatin1String(".PCX")) {
        if (b.size() < 12 || uint8_t(b[0]) != 10)
            return false;
        w = s16(8) - s16(4) + 1;
        h = s16(10) - s16(6) + 1;
        return true;
    }
    return false;
}

} // namespace

bool frmQuillora::LoadOpenFile(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory) {
    // One load at a time: a drop or a command arriving while this one yields is refused.
    if (DocBusy)
        return false;
    // Another file takes the picture's place: a changed picture is not given up without the
    // question, whichever road (menu, toolbar, browser, drop, hand-over) brought the file.
    if (!MayReplacePicture())
        return false;
    DocBusy = true;
    const bool ok = loadOpenFileWork(inFileSpec, inType, inUpdateFileHistory);
    DocBusy = false;
    // A resize that arrived while the load yielded was passed over: the canvas follows it now.
    if (resizeSkipped_ && IsLoaded())
        Form_Resize();
    return ok;
}

bool frmQuillora::loadOpenFileWork(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory) {
    const QString path = inFileSpec;
    const bool interactive = inType != 2;
    const int32_t bgd = gSecondColorAsBkgd != 0 ? MainWindowHost().SwatchColor(1) : 0xFFFFFF;
    auto say = [&](const QString &text, int32_t icon = ui::vbInformation) {
        if (interactive)
            ui::MsgBox(text, ui::vbOKOnly | icon | ui::vbSystemModal, kTitle);
    };
    auto endQuietly = [&] {
        ui::Screen::setMousePointer(ui::vbDefault);
        Viewport.RemoveLoadingMsg();
    };
    auto fail = [&](const QString &text, int32_t icon = ui::vbInformation) {
        ui::Screen::setMousePointer(ui::vbDefault);
        say(text, icon);
        endQuietly();
        DIBtemp.ClearUp();
        return false;
    };
    auto generic = [&] {
        ui::DoEvents();
        endQuietly();
        if (IsLoaded()) // (a window closed meanwhile says nothing more)
            say(path + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf);
        DIBtemp.ClearUp();
        return false;
    };
    auto sized = [&](int64_t w, int64_t h) -> std::optional<bool> {
        switch (CheckSize(w, h)) {
        case SizeCheck::Empty:
            return fail(kRetrieveFailed);
        case SizeCheck::TooLarge:
            return fail(kTooLarge);
        default:
            return std::nullopt;
        }
    };

    UnloadPanoramicAndColorChart();
    if (!FileExists(path)) {
        say(path + kCrLf + QStringLiteral("File not found"));
        return false;
    }
    ui::DoEvents();
    // Each yield may have let a close of the window through: the load then stops there.
    if (!IsLoaded())
        return false;
    if (Viewport.DIB.DIBhDIB())
        Viewport.ViewportResize();
    ResetZoomToActualSize();
    DIBtemp.ClearUp();
    if (path.size() < 5)
        return false;
    const QString ext = ParseFilePath(path, 6).toUpper();
    if (ext.size() < 4) {
        say(path + kCrLf + QStringLiteral("File does not have file extension/file format unknown."));
        return false;
    }
    if (!AllowedExtensions.toUpper().contains(ext)) {
        if (!In(ext, kFreeImageList))
            say(path + kCrLf + QStringLiteral("File format not allowed for"));
        else if (gWinVersion >= 5)
            say(path + kCrLf + kCrLf +
                QStringLiteral(
                    "To open file with ext JP2, J2K, PSD, PICT, PCT, JNG, PBM, PGM, PPM, HDR or EXR, "
                    "please download free supplement Ploverkit first."));
        else
            say(QStringLiteral("Unable to load this file on a system prior to Windows XP."));
        return false;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (!Viewport.DIB.DIBhDIB())
        Viewport.ShowLoadingMsg();
    ui::DoEvents();
    if (!IsLoaded()) {
        endQuietly();
        return false;
    }

    const qint64 length = QFileInfo(path).size();
    auto resetDetails = [&] {
        Details.FileLength = int32_t(std::min<qint64>(length, INT32_MAX));
        Details.GIFPaletteEntries = -1;
        Details.GIFTransparent.clear();
        Details.GIFInterlaced.clear();
        Details.GIFAnimated.clear();
        Details.TIFFCompressionName.clear();
        Details.TIFFColorSpaceName.clear();
        Details.GIFTransparentColor = -1;
        Details.TIFFMultiPage = false;
        Details.LoadedBPP = 0;
    };
    // The decoder is the one of the format the file's first bytes name, whatever the file is called
    // (a PNG downloaded as .jpg is read as a PNG, with the PNG's limits and details); the name's
    // extension chooses where the bytes name none of those formats, or one not allowed here.
    const QString road = ReadingExtensionWithin(path, ext, AllowedExtensions);
    bool multiImage = false;
    bool pngScanned = false;
    // The GDI+ load of PNG and TIFF files (a TIFF passes its compression code).
    auto gdipLoad = [&](bool isTIFF, int32_t code) -> std::optional<bool> {
        int32_t back = 0xFFFFFF;
        if (!isTIFF) {
            if (!ScanPNGChunks(path))
                return generic();
            pngScanned = true;
            if (gPNGColorType == 4 || gPNGColorType == 6)
                back = bgd;
        } else if (Details.LoadedBPP == 32) {
            back = bgd;
        }
        // The PNG header's size is known before decoding: the limits come first.
        if (!isTIFF)
            if (auto r = sized(gPNGWidth, gPNGHeight))
                return r;
        if (isTIFF)
            if (auto r = sized(cTIFF_.Width(0), cTIFF_.Height(0)))
                return r;
        bool alpha = false;
        if (!GdipLoadFileToDIB(path, DIBtemp, alpha, kPictureLimit, back, 25, 100, true, 0, 0, -1, -1, true,
                               0, nullptr)) {
            if (!isTIFF)
                return generic();
            const int32_t c = code;
            if (c == 1 || c == 2 || c == 4 || c == 5 || c == 32773 || c == -32763 || !interactive)
                return generic();
            const QString codeText =
                c < 0 ? QString::number(c) + QStringLiteral(" or ") + QString::number(c + 65536)
                      : QString::number(c);
            return fail(QStringLiteral("This file uses an unknown compression code ") + codeText +
                        QStringLiteral(".  ") + QStringLiteral(" Try to run ") + QLatin1Char('"') +
                        QStringLiteral("Convert TIFF File To LZW Compression") + QLatin1Char('"') +
                        QStringLiteral(" submenu in free supplement program Ploverkit.") + kCrLf);
        }
        if (alpha)
            Details.LoadedBPP = 32;
        if (auto r = sized(DIBtemp.DIBWidth(), DIBtemp.DIBHeight()))
            return r;
        if (isTIFF && interactive && cTIFF_.PhotoMetricInterpretation(0) > 4)
            ui::MsgBox(QStringLiteral("Reminder:  ") +
                           QStringLiteral("This file is not using RGB color space, but ") +
                           Details.TIFFColorSpaceName +
                           QStringLiteral(
                               ".  To ensure the image is correctly displayed in general systems, it is ") +
                           QStringLiteral("advisable to run ") + QLatin1Char('"') +
                           QStringLiteral("Convert TIFF File To RGB Color Space") + QLatin1Char('"') +
                           QStringLiteral(" in free supplement program Ploverkit.") + kCrLf + kCrLf,
                       ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal, kTitle);
        if (!isTIFF && gPNGBitsPerPixel != 32 && gPNGBitsPerPixel != 1 && gPNGTransparentColor >= 0 &&
            gPNGTransparentColor <= 16777214) {
            const int32_t key = (gPNGColorType == 3 && gPNGPaletteAlpha) ? 0xFFFFFF : gPNGTransparentColor;
            bool a2 = false;
            if (!GdipLoadFileToDIB(path, DIBtemp, a2, kPictureLimit, key, 25, 100, true, 0, 0, -1, -1, true,
                                   0))
                return generic();
        }
        return std::nullopt;
    };

    // The size the header of a BMP, TGA or PCX file announces is tested before its decoder runs.
    auto announcedTooLarge = [&] {
        int64_t aw = 0, ah = 0;
        return AnnouncedSize(path, road, aw, ah) && CheckSize(aw, ah) == SizeCheck::TooLarge;
    };

    // Decodes the file into DIBtemp by the road's decoder: nothing when it did, else the result.
    auto decode = [&]() -> std::optional<bool> {
        if (In(road, kFreeImageList)) {
            // Formats only the optional image library reads.
            if (!gFreeImageAvailable)
                return fail(
                    QStringLiteral("File FreeImage.dll missing in program folder or version incorrect."));
            // The size the header announces is held to the limits before the pixels are read.
            int32_t w = 0, h = 0, bpp = 0;
            bool over = false;
            if (!FreeImageLoadToDIB(path, DIBtemp, true, w, h, bpp, kPictureLimit, bgd, &over))
                return fail(over ? kTooLarge : QStringLiteral("Failed to load this file."));
            Details.LoadedBPP = bpp;
            if (auto r = sized(w, h))
                return *r;
        } else if (In(road, QStringLiteral(".CUR/.ICO"))) {
            // Icons and cursors: the directory's sizes are tested before any image is decoded.
            int64_t dw = 0, dh = 0;
            IconDirectorySize(path, dw, dh);
            if (CheckSize(dw, dh) == SizeCheck::TooLarge)
                return fail(kTooLarge);
            const bool isICO = road == QLatin1String(".ICO");
            const int32_t r =
                LoadIconFileToDIB(cICO, path, DIBtemp, isICO ? 1 : 2, interactive,
                                  isICO && interactive && gGdiPlusAvailable, 0, true, false, bgd);
            if (r == -1)
                return fail(path + kCrLf + kCrLf + QStringLiteral("Invalid icon/cursor file") + kCrLf + kCrLf,
                            ui::vbExclamation);
            if (r < 0) {
                endQuietly();
                cICO.ClearUp();
                return false;
            }
            if (auto s = sized(DIBtemp.DIBWidth(), DIBtemp.DIBHeight())) {
                cICO.ClearUp();
                return *s;
            }
            Details.LoadedBPP = cICO.IconBPP(int16_t(r));
            multiImage = cICO.IconCount() > 1;
            cICO.ClearUp();
        } else if (road == QLatin1String(".ANI")) {
            // Animated cursors: the first frame, through a temporary icon file
            const QString tmp = ProgramTempFolder() + QStringLiteral("ANI_Tmp_00");
            auto aniFail = [&] {
                QFile::remove(tmp);
                return fail(path + kCrLf + kCrLf + QStringLiteral("Invalid animated cursor file") + kCrLf +
                                kCrLf,
                            ui::vbExclamation);
            };
            const bool extracted = cANI_.ExtractFrame(tmp, path, 0, -1);
            cANI_.ClearUp(); // the cursor file's bytes are not kept past the extraction
            if (!extracted)
                return aniFail();
            int64_t dw = 0, dh = 0;
            IconDirectorySize(tmp, dw, dh);
            if (CheckSize(dw, dh) == SizeCheck::TooLarge) {
                QFile::remove(tmp);
                return fail(kTooLarge);
            }
            const int32_t r = LoadIconFileToDIB(cICO, tmp, DIBtemp, 2, false, false, 0, true, false, bgd);
            if (r < 0) {
                cICO.ClearUp();
                return aniFail();
            }
            DeleteFileIfAllowed(tmp);
            Details.LoadedBPP = cICO.IconBPP(int16_t(r));
            cICO.ClearUp();
            if (Details.LoadedBPP != 32)
                Details.LoadedBPP = DIBtemp.BPPperActualDIB(DIBtemp, true);
            if (auto s = sized(DIBtemp.DIBWidth(), DIBtemp.DIBHeight()))
                return *s;
        } else if (road == QLatin1String(".TGA")) {
            // TGA files through our own reader, any alpha laid over the background.
            if (announcedTooLarge())
                return fail(kTooLarge);
            if (!cTGA_.LoadTGA(path, true, kPictureLimit) || !cTGA_.isTGA()) {
                cTGA_.ClearUp();
                return generic();
            }
            if (auto s = sized(cTGA_.TGAWidth(), cTGA_.TGAHeight())) {
                cTGA_.ClearUp();
                return *s;
            }
            DIBtemp.CreateBlankDIB(cTGA_.TGAWidth(), cTGA_.TGAHeight(), 32, 0xFFFFFF);
            cTGA_.DrawTGA(DIBtemp.DIBhDC());
            if (cTGA_.AlphaChannelTGA() && cTGA_.ArrAlphaExistTGA()) {
                Array2D<uint8_t> alpha;
                cTGA_.getAlphaByteTGA(alpha);
                DIBtemp.setDIBhasAlpha(true);
                DIBtemp.Display_DIB_With_Alpha_2(DIBtemp, DIBtemp.DIBhDC(), alpha, bgd, false, false, 8,
                                                 0xC0C0C0, 0xFFFFFF, 25);
                DIBtemp.setDIBhasAlpha(false);
            }
            Details.LoadedBPP = Details.TGAPixelSize = cTGA_.BPP();
            Details.TGACompressed = cTGA_.TGAcompressed();
            Details.TGAColorType = cTGA_.TGAColorType();
            Details.TGAImageType = cTGA_.TGAImageType();
            cTGA_.ClearUp();
        } else if (road == QLatin1String(".PCX")) {
            // PCX files through our own reader.
            if (announcedTooLarge())
                return fail(kTooLarge);
            if (!cPCX_.LoadPCX(path, kPictureLimit) || !cPCX_.IsPCX()) {
                cPCX_.ClearUp();
                return generic();
            }
            if (auto s = sized(cPCX_.PCXWidth(), cPCX_.PCXHeight())) {
                cPCX_.ClearUp();
                return *s;
            }
            DIBtemp.CreateBlankDIB(cPCX_.PCXWidth(), cPCX_.PCXHeight(), 32, 0xFFFFFF);
            cPCX_.DrawPCX(DIBtemp.DIBhDC());
            Details.LoadedBPP = cPCX_.BPP();
            Details.PCXCompressed = cPCX_.PCXcompressed();
            Details.PCXBitsPerPixel = cPCX_.PCXBitsPP();
            Details.PCXPlanes = cPCX_.PCXPlanes();
            cPCX_.ClearUp();
        } else if (road == QLatin1String(".APNG") || road == QLatin1String(".PNG")) {
            // PNG files: through the graphics library, else through our own reader over zlib.
            if (gGdiPlusAvailable) {
                if (auto r = gdipLoad(false, 0))
                    return *r;
            } else if (gZlibAvailable) {
                cPNG_.ClearUp();
                cPNG_.setZLib_To_Use_On_Load(1);
                if (!ScanPNGChunks(path))
                    return generic();
                pngScanned = true;
                if (auto r = sized(gPNGWidth, gPNGHeight))
                    return *r;
                cPNG_.setUseOwnerBkgdColor(true);
                cPNG_.setSuspendTransparency(false);
                int32_t key = gPNGTransparentColor;
                if (gPNGColorType == 4 || gPNGColorType == 6)
                    key = bgd;
                else if (key < 0 || key > 16777215 || (gPNGColorType == 3 && (key == 0 || gPNGPaletteAlpha)))
                    key = 0xFFFFFF;
                cPNG_.setBKGDColorToUse(key);
                if (cPNG_.OpenPNG(path, kPictureLimit, false) != 0) {
                    if (cPNG_.ErrorNum() != 0 && interactive)
                        cPNG_.FlagErrMsgOpen(cPNG_.ErrorNum());
                    cPNG_.ClearUp();
                    endQuietly();
                    return false;
                }
                if (auto s = sized(cPNG_.Width(), cPNG_.Height())) {
                    cPNG_.ClearUp();
                    return *s;
                }
                DIBtemp.CreateBlankDIB(cPNG_.Width(), cPNG_.Height(), 32, 0xFFFFFF);
                cPNG_.DrawPNG(DIBtemp.DIBhDC(), 0, 0, 0, 0, false);
                if (cPNG_.BitmapBPP() == 32)
                    Details.LoadedBPP = 32;
                cPNG_.ClearUp();
            } else {
                return fail(QStringLiteral("zLIB.dll missing in program folder or incorrect version.") +
                            kCrLf + QStringLiteral("Cannot load PNG.") + kCrLf);
            }
        } else if (In(road, QStringLiteral(".TIF/.TIFF"))) {
            // TIFF files through the graphics library, once their first page's header is read.
            if (!gGdiPlusAvailable) {
                if (interactive)
                    ReportGdiplusMissing(QString());
                endQuietly();
                return false;
            }
            if (!cTIFF_.TestTIFF(path, false))
                return generic();
            Details.LoadedBPP = cTIFF_.BPP(0);
            Details.TIFFCompressionName = cTIFF_.CompressionString(0);
            Details.TIFFColorSpaceName = cTIFF_.PhotoMetricInterpretationString(0);
            Details.TIFFMultiPage = cTIFF_.PageCount() > 1;
            const int32_t code = cTIFF_.Compression(0);
            if (code == 7 || code == 8)
                return fail(QStringLiteral("This file uses obsolete JPEG/ZIP compression.  You may ") +
                            QStringLiteral("try to run ") + QLatin1Char('"') +
                            QStringLiteral("Convert TIFF File To LZW Compression") + QLatin1Char('"') +
                            QStringLiteral(" submenu in free supplement program Ploverkit.") + kCrLf);
            if (auto r = gdipLoad(true, code))
                return *r;
        } else if (road == QLatin1String(".GIF") && length <= 2000000) {
            // GIF files of up to 2 MB: the first frame; the logical screen and the first frame's size
            // are tested first. A file without the GIF signature holds no screen size: it is a file
            // that fails to load.
            QFile head(path);
            const QByteArray screen = head.open(QIODevice::ReadOnly) ? head.read(10) : QByteArray();
            if (ImageSignatureOf(std::span(reinterpret_cast<const uint8_t *>(screen.constData()),
                                           size_t(screen.size()))) != ImageSignature::GIF)
                return generic();
            if (screen.size() == 10 && CheckSize(LE16(screen, 6), LE16(screen, 8)) == SizeCheck::TooLarge)
                return fail(kTooLarge);
            cGIF_.ClearUp();
            if (cGIF_.LoadFromGIFFile2(path) != 0) {
                cGIF_.ClearUp();
                return fail(kRetrieveFailed);
            }
            if (auto s = sized(cGIF_.StaticFirstFrameWidth(), cGIF_.StaticFirstFrameHeight())) {
                cGIF_.ClearUp();
                return *s;
            }
            cGIF_.ClearUp();
            if (cGIF_.LoadFirstFrameFromGIFFile(path) != 0) {
                cGIF_.ClearUp();
                return fail(kRetrieveFailed);
            }
            const bool transparent = cGIF_.FrameUseTransparentColor(1);
            Details.GIFPaletteEntries = cGIF_.LocalPaletteEntries(1);
            Details.GIFTransparent = transparent ? QStringLiteral("Yes") : QStringLiteral("No");
            if (transparent)
                Details.GIFTransparentColor = cGIF_.FrameTransparentColor(1);
            Details.GIFInterlaced = cGIF_.FrameInterlaced(1) ? QStringLiteral("Yes") : QStringLiteral("No");
            Details.GIFAnimated = cGIF_.FramesCount() > 1 ? QStringLiteral("Yes") : QStringLiteral("No");
            const int32_t w = cGIF_.FrameDIBXOR(1).DIBWidth(), h = cGIF_.FrameDIBXOR(1).DIBHeight();
            if (auto s = sized(w, h)) {
                cGIF_.ClearUp();
                return *s;
            }
            DIBtemp.CreateBlankDIB(w, h, 32, transparent ? cGIF_.FrameTransparentColor(1) : 0xFFFFFF);
            cGIF_.FrameDraw(DIBtemp.DIBhDC(), 1, int16_t(-cGIF_.FrameLeft(1)), int16_t(-cGIF_.FrameTop(1)),
                            true, false);
            cGIF_.ClearUp();
        } else if (road == QLatin1String(".BMP")) {
            // BMP files through the bitmap's own reader, any alpha laid over the background.
            if (announcedTooLarge())
                return fail(kTooLarge);
            scratch_.ClearUp();
            if (!scratch_.CreateDIBFromFile(path, kPictureLimit, false, false))
                return fail(kRetrieveFailed);
            if (auto s = sized(scratch_.DIBWidth(), scratch_.DIBHeight())) {
                picNoAutoRedraw.setPicture(nullptr);
                scratch_.ClearUp();
                return *s;
            }
            if (scratch_.DIBhasAlpha()) {
                Details.LoadedBPP = 32;
                scratch_.Display_DIB_With_Alpha(scratch_, scratch_.DIBhDC(), bgd, false, false, 8, 0xC0C0C0,
                                                0xFFFFFF, 25);
                scratch_.setDIBhasAlpha(false);
            } else {
                Details.LoadedBPP = scratch_.BPPperActualDIB(scratch_, false);
            }
            DIBtemp.CreateBlankDIB(scratch_.DIBWidth(), scratch_.DIBHeight(), 32, 0xFFFFFF);
            scratch_.PaintFromDIBtoDIB(scratch_, DIBtemp, 0, 0, scratch_.DIBWidth(), scratch_.DIBHeight());
            scratch_.ClearUp();
        } else if (In(road, QStringLiteral(".WMF/.EMF"))) {
            // Metafiles: played at their natural size, fitted to the screen by the loader.
            if (!cEMF_.Load_EMForWMF(path, DIBtemp, &picNoAutoRedraw))
                return fail(kRetrieveFailed);
            if (auto s = sized(DIBtemp.DIBWidth(), DIBtemp.DIBHeight()))
                return *s;
        } else {
            // The rest: a JPEG (its bytes name it, or, where they name no format, its extension
            // does) and a GIF file over 2 MB, through the graphics library or the platform's
            // picture loader. The size the header of the format being read states is tested before
            // the picture is decoded.
            if (int64_t pw = 0, ph = 0; PeekImageSize(path, road, pw, ph))
                if (auto s = sized(pw, ph))
                    return *s;
            const bool isGIF = road == QLatin1String(".GIF");
            // With the graphics library a JPEG file decodes straight into the new bitmap's rows (no
            // decoded picture in between); the toolkit's reader is the way without it.
            if (isGIF || gGdiPlusAvailable) {
                bool alpha = false;
                if (!GdipLoadFileToDIB(path, DIBtemp, alpha, kPictureLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1,
                                       -1, true, 0, nullptr))
                    return generic();
            } else {
                // (JPEG through the graphics layer's codec all the same, which bounds its scans.)
                const QImage img = ui::Pictures::ReadImage(path, kPictureLimit);
                if (img.isNull())
                    return generic();
                if (auto s = sized(img.width(), img.height()))
                    return *s;
                if (!DIBtemp.CreateBlankDIB(img.width(), img.height(), 32, 0xFFFFFF, false))
                    return generic();
                const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
                const int32_t stride = DIBtemp.BytesPerScanline();
                uint8_t *bits = DIBtemp.DIBBitsPtr();
                const size_t rowBytes = size_t(img.width()) * 4;
                for (int y = 0; y < img.height(); ++y) {
                    // A section made without the flag lies in memory bottom row first.
                    const int row = DIBtemp.BottomUp() ? y : img.height() - 1 - y;
                    std::memcpy(bits + size_t(row) * size_t(stride), rgb.constScanLine(y), rowBytes);
                }
            }
            if (auto s = sized(DIBtemp.DIBWidth(), DIBtemp.DIBHeight()))
                return *s;
        }
        return std::nullopt;
    };

    resetDetails();
    if (const std::optional<bool> refused = decode())
        return *refused;

    // The window was closed while the load yielded: nothing of the file is taken into it.
    if (!IsLoaded()) {
        DIBtemp.ClearUp();
        endQuietly();
        return false;
    }

    // ---- common finish ----------------------------------------------------------------------------
    const int32_t W = DIBtemp.DIBWidth(), H = DIBtemp.DIBHeight();
    if (!DIBtemp.DIBhDIB())
        return generic();
    if (road == QLatin1String(".TGA") || road == QLatin1String(".PNG") || road == QLatin1String(".APNG") ||
        road == QLatin1String(".TIF") || road == QLatin1String(".TIFF")) {
        if (Details.LoadedBPP != 32)
            Details.LoadedBPP = DIBtemp.BPPperActualDIB(DIBtemp, false);
    } else if (road == QLatin1String(".CUR") || road == QLatin1String(".ICO") ||
               road == QLatin1String(".ANI") || road == QLatin1String(".BMP") || In(road, kFreeImageList)) {
        // the branch's value
    } else if (road == QLatin1String(".GIF")) {
        Details.LoadedBPP = 8;
    } else if (In(road, QStringLiteral(".JPG/.JPEG/.JPE"))) {
        Details.LoadedBPP = 24;
    } else {
        Details.LoadedBPP = DIBtemp.BPPperActualDIB(DIBtemp, false);
    }
    if (pngScanned) {
        Details.PNGScanned = true;
        Details.PNGBitDepth = gPNGBitDepth;
        Details.PNGColorType = gPNGColorType;
        Details.PNGTransparentColor = gPNGTransparentColor;
    }
    Info.FileColorCount = Info.ImageColorCount = BPPToColorCount(Details.LoadedBPP);
    Info.FileBPP = Info.ImageBPP = Details.LoadedBPP;
    Info.CurrentWidth = Info.LoadedWidth = W;
    Info.CurrentHeight = Info.LoadedHeight = H;
    Info.FileSpec = path;
    Info.FileExt = ext.mid(1);
    Info.MultiImage = multiImage;
    Info.Changed = false;
    MarkDirty(false);
    picNoAutoRedraw.setPicture(nullptr);
    picAuto.setPicture(nullptr);
    // A loaded bitmap of the canvas's own kind (32 bits, no bit fields, rows bottom-up in memory,
    // no alpha) becomes the canvas image as it is; any other is painted onto a new white one.
    const gdi::BITMAPINFOHEADER &loaded = DIBtemp.InfoHeader();
    if (loaded.biBitCount == 32 && loaded.biCompression == gdi::BI_RGB && DIBtemp.DIBbpp() == 32 &&
        !DIBtemp.BottomUp() && !DIBtemp.DIBhasAlpha() && DIBtemp.DIBBitsPtr()) {
        Viewport.DIB.TakeImageFrom(DIBtemp);
        Viewport.DIB.setDIBBackColor(0xFFFFFF);
    } else {
        Viewport.DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF);
        DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB, 0, 0, W, H);
    }
    DIBtemp.ClearUp();
    newPictureShown();
    Viewport.ViewportCleanse();
    ResetUndoHistory();
    prepareFirstRedo(); // the picture shows without waiting for its snapshot's file
    if (inUpdateFileHistory)
        AddToFileHistory(path);
    Viewport.setFitInView(MainWindowHost().FitInValue());
    Viewport.ViewportResize();
    UpdateZoomControls();
    if (Viewport.HasScrollBarVisible())
        Viewport.SetScrollValues(0, 0, true, false);
    const QString shown = ShortenPathForDisplay(path, 80);
    MainWindowHost().setStatusPanel(0, shown);
    setCaption(shown);
    UpdateSizeStatus();
    endQuietly();
    return true;
}
