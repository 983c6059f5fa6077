// The conversion windows' loader: the window's formats by name, the dispatch by the format the bytes
// name (by extension where they name none), the size limits from the header and in the decoder, and
// the branches that fill the display image, the raw image, the judged depth and the alpha plane.
#include "files/conversion/ConversionSource.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "codecs/basImageSize.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/basDirDialog.h"
#include "controls/ucViewportA.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <cstring>
#include <exception>

namespace {

// Fail's prompt layouts: kText shows the text alone, kP puts the file's path on a line above it,
// and kP2 sets a blank line after the path and two line breaks after the text.
enum Form { kText = 0, kP = 1, kP2 = 2 };

// The formats the windows take, by the upper-case extension with its dot.
constexpr const char *kFileConvertFormats =
    ".BMP/.GIF/.JPG/.JPEG/.JPE/.WMF/.EMF/.PNG/.TIF/.TIFF/.TGA/.PCX/.ICO/.CUR/.ANI";
// Load splits the list at the slashes and compares whole entries with the upper-cased extension,
// so an entry needs its dot and capitals. The same list bounds the formats that the file's bytes
// may select.
constexpr const char *kBatchFormats =
    ".BMP/.GIF/.JPG/.JPEG/.JPE/.WMF/.EMF/.PNG/.APNG/.TIF/.TIFF/.TGA/.PCX/.ICO/.CUR/.ANI";

// The limits that go into every reader with a load, in every variant: sides 1 to 32760 and at
// most 25,000,000 pixels.
constexpr gdiplus::PixelLimit kFullLimit = kPictureLimit;
// The single-file converter's refusals of a picture beyond them: the graphics library's and the
// bitmap's, and those of our TGA and PCX readers and of the picture loader.
const QString kExceeds = QStringLiteral("Incoming image exceeds max size allowed.");
const QString kSizeExceeds = QStringLiteral("Image size exceed the max allowed");

// Y becomes a blank white 32-bit image of X's size with X painted into it.
bool CopyInto(clsDIB &X, clsDIB &Y) {
    // An empty X is refused before Y is touched, so Y then keeps what it held. X and Y must be two
    // different bitmaps, because Y is made blank before X is painted into it.
    if (X.DIBhDIB() == 0 || !Y.CreateBlankDIB(X.DIBWidth(), X.DIBHeight(), 32, 0xFFFFFF))
        return false;
    Y.PaintFromDIBtoDIB(X, Y);
    return true;
}

// gAlphaPlane sized to w x h and filled from an array stored bottom row first (top row first when
// inTopRowFirst, as the memory rows of a top-down bitmap).
void PlaneFromBottomUp(const Array2D<uint8_t> &inArr, int32_t w, int32_t h, bool inTopRowFirst = false) {
    // The plane gets its size before the array is judged: an array smaller than w x h still leaves
    // a plane of the picture's size, but without the array's values.
    gAlphaPlane.redim(0, w - 1, 0, h - 1);
    if (inArr.count(1) < w || inArr.count(2) < h)
        return;
    // The array may start at any index, so its lower bounds are added. The plane counts from 0
    // with row 0 at the top: with h = 3 and the bottom row first, plane row 0 is read from array
    // row 2 and plane row 2 from array row 0.
    const int32_t x0 = inArr.lbound(1), y0 = inArr.lbound(2);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            gAlphaPlane(x, y) = inArr(x0 + x, y0 + (inTopRowFirst ? y : h - 1 - y));
}

// inDIB becomes a 32-bit image of the picture in one pass, as the picture route paints it: the
// bitmap's bottom row first in memory, the fourth byte the picture's alpha where it has an alpha
// channel and zero where it has none.
bool PictureToDIB(const QImage &inImg, clsDIB &inDIB) {
    // Both target formats store a pixel as one 32-bit word, which is what lets the loop below read
    // the rows as uint32_t. ARGB32 keeps the colours not multiplied by the alpha.
    const bool alpha = inImg.hasAlphaChannel();
    const QImage img = inImg.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int32_t w = img.width(), h = img.height();
    // A failed conversion gives a null image and ends here. The bitmap needs no fill, since the
    // loop writes each of its pixels.
    if (img.isNull() || !inDIB.CreateUnfilledDIB(w, h, 32, 0xFFFFFF) || !inDIB.DIBBitsPtr())
        return false;
    const int64_t stride = inDIB.BytesPerScanline();
    uint8_t *bottom = inDIB.DIBBitsPtr();
    // BottomUp() True would mean top-down rows; the fresh bitmap keeps its bottom row first.
    for (int32_t y = 0; y < h; ++y) {
        // With h = 3 and the bottom row first in memory, picture row 0 goes to memory row 2 and
        // picture row 2 to memory row 0.
        const int32_t row = inDIB.BottomUp() ? y : h - 1 - y;
        auto *out = reinterpret_cast<uint32_t *>(bottom + row * stride);
        const auto *in = reinterpret_cast<const uint32_t *>(img.constScanLine(y));
        // RGB32 carries 0xFF in its top byte, which would read as full alpha. The mask turns
        // 0xFF102030 into 0x00102030, so the fourth byte is zero for a picture without alpha.
        if (alpha)
            std::memcpy(out, in, size_t(w) * 4);
        else
            for (int32_t x = 0; x < w; ++x)
                out[x] = in[x] & 0x00FFFFFFu;
    }
    return true;
}

// An in-place cursor that shows the hourglass and restores the default on every way out.
struct Hourglass {
    Hourglass() { ui::Screen::setMousePointer(ui::vbHourglass); }
    // This sets the default pointer, not the one shown before, so an hourglass that a caller had
    // put up ends with the load too.
    ~Hourglass() { ui::Screen::setMousePointer(ui::vbDefault); }
};

} // namespace

// Returns 0 when the first image of the file is drawn into inDIB and -1 otherwise. File type 1 is
// checked as an icon, any other value as a cursor. inICO stays open on success, and IconBranch
// relies on that when it asks for the depth, alpha and mask of entry 0.
int32_t LoadFirstIconToDIB(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType,
                           bool inAcceptPNG, bool inAlphaInTranspArea, bool inNoAlphaEffects) {
    try {
        const int16_t n = inFileType == 1 ? inICO.ValidIcons(inFileSpec) : inICO.ValidCursor(inFileSpec);
        if (n <= 0)
            return -1;
        if (!inICO.OpenICO(inFileSpec, inFileType, inAcceptPNG, inAlphaInTranspArea, false, false, 0xFFFFFF))
            return -1;
        const int32_t w = inICO.IconWidth(0), h = inICO.IconHeight(0);
        if (!inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return -1;
        // Alpha is applied in the drawing just for a 32-bit entry, and not when the caller wants
        // the plain colours. IconBranch calls once each way, first for the raw image and then for
        // the display image.
        const bool effects = inICO.IconBPP(0) == 32 && !inNoAlphaEffects;
        if (!inICO.DrawIcon_To_DIB(inDIB, 0, 0, 0, effects))
            return -1;
        return 0;
    } catch (const std::exception &) {
        // An exception counts as a plain failure. When the failure comes after the blank bitmap
        // was made, inDIB no longer holds its former image, so callers must not go on using it.
        return -1;
    }
}

// The size test shared by the branches, used on header sizes before decoding and on decoded sizes
// after it. The 64-bit arguments take a header's values without cutting them, and zero or negative
// sides are refused first.
bool ConversionSource::WithinLimits(int64_t inW, int64_t inH) {
    return inW >= 1 && inH >= 1 && PassesImageSizeTest(inW, inH);
}

// Records the failure in every variant but shows a message only in the single-file converter, so a
// batch is not stopped by a box. Load reads failed_ when it catches an exception, to avoid a
// second message for the same file.
void ConversionSource::Fail(const QString &inText, int inForm, int32_t inIcon) {
    failed_ = true;
    if (variant_ != Variant::FileConvert)
        return;
    // Load's Hourglass restores the pointer only when Load returns, which is after the box is
    // closed, so the pointer is set back here first.
    ui::Screen::setMousePointer(ui::vbDefault);
    QString prompt = inText;
    if (inForm == kP)
        prompt = path_ + kCrLf + inText;
    else if (inForm == kP2)
        prompt = path_ + kCrLf + kCrLf + inText + kCrLf + kCrLf;
    ui::MsgBox(prompt, inIcon | ui::vbSystemModal, QStringLiteral("Quillora"));
}

// Judges the size the header states, before the caller spends memory on decoding. A header that
// gives no size, a side below 1 and a picture over the limits each get their own message; the last
// text comes from the caller because the branches word it differently.
bool ConversionSource::PeekWithin(const QString &inFileSpec, const QString &inExt,
                                  const QString &inTooLarge) {
    int64_t w = 0, h = 0;
    if (!PeekImageSize(inFileSpec, inExt, w, h)) {
        Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        return false;
    }
    if (!WithinLimits(w, h)) {
        // WithinLimits refuses both kinds, so they are told apart here: 0 x 50 is reported as a
        // picture that could not be retrieved, not as one too large.
        if (w < 1 || h < 1)
            Fail(QStringLiteral("Failed to retrieve incoming image"), kText, ui::vbInformation);
        else
            Fail(inTooLarge, kText, ui::vbInformation);
        return false;
    }
    return true;
}

// inKeepAlpha is only read: it goes on to Load by value and the caller's variable is never
// changed.
bool ConversionSource::LoadImageFileToDIB(const QString &inFileSpec, bool &inKeepAlpha) {
    return Load(inFileSpec, inKeepAlpha);
}

bool ConversionSource::LoadImageFile(const QString &inFileSpec) {
    return Load(inFileSpec, true);
}

// Checks the name, clears the last results, picks the branch by the file's bytes and runs it.
// Results are left in DIBdisp, DIBraw, SourceBPP and the global gAlphaPlane, so a caller must use
// them before the next load. A file refused by its name returns before the clearing, and the
// results of the load before it then remain.
bool ConversionSource::Load(const QString &inFileSpec, bool inKeepAlpha) {
    failed_ = false;
    path_ = inFileSpec;
    const bool fileConvert = variant_ == Variant::FileConvert;
    if (fileConvert) {
        if (!FileExists(inFileSpec)) {
            Fail(QStringLiteral("File not found"), kP, ui::vbInformation);
            return false;
        }
        ui::DoEvents();
        if (inFileSpec.size() <= 4) {
            Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
            return false;
        }
    } else {
        // Waiting events run before Busy is raised, so a handler called from here still sees the
        // value from before this load.
        ui::DoEvents();
        Busy = true;
    }
    // Lowers Busy on every way out of a batch load, the early refusals included. The single-file
    // converter never raises it here, so its value is left alone.
    struct BusyOff {
        ConversionSource &s;
        ~BusyOff() {
            if (s.variant_ != Variant::FileConvert)
                s.Busy = false;
        }
    } busyOff{*this};

    // The length test comes first because it keeps both index reads inside the string: at n = 5
    // the second one reads index 0. The dot must be fourth or fifth from the end, as in "a.png" or
    // "a.jpeg".
    const qsizetype n = inFileSpec.size();
    if (n <= 4 || (inFileSpec.at(n - 4) != u'.' && inFileSpec.at(n - 5) != u'.')) {
        Fail(QStringLiteral("File does not have file extension/file format unknown."), kP, ui::vbInformation);
        return false;
    }
    const QString ext = ParseFilePath(inFileSpec, 6).toUpper();
    // The dot test can be met by an earlier dot: in "a.b.gz" the fifth character from the end is a
    // dot, yet the extension is ".GZ", three characters long, and is refused here.
    if (ext.size() < 4) {
        Fail(QStringLiteral("File does not have file extension/file format unknown."), kP, ui::vbInformation);
        return false;
    }
    // A file whose name is none of the window's formats is refused whatever its bytes (silently
    // in the batches): the single-file converter's fixed list, the batches' the same with APNG.
    if (!QString::fromLatin1(fileConvert ? kFileConvertFormats : kBatchFormats).split(u'/').contains(ext)) {
        Fail(QStringLiteral("File format not allowed for"), kP, ui::vbInformation);
        return false;
    }
    Hourglass hourglass;
    // The plane is global and several branches size it only when the picture has alpha. Without
    // this reset a picture without alpha would keep the plane of the file before it.
    gAlphaPlane.redim(0, 0, 0, 0);
    PNGBelow32BPP = false;
    if (fileConvert) {
        ClearLoadedImage();
    } else {
        // The batches have no shown image to clear, so just the values are reset. White stands for
        // the transparent colour until GdipBranch finds another one.
        SourceBPP = 0;
        if (variant_ == Variant::BatchResize) {
            PNGHasTranspColor = false;
            PNGTranspColor = 0xFFFFFF;
        }
    }
    // Allowed by its name, read by its bytes: the branch of the format they name (the extension's
    // where they name none).
    const QString road = ReadingExtensionWithin(
        inFileSpec, ext, QString::fromLatin1(fileConvert ? kFileConvertFormats : kBatchFormats));
    bool ok = false;
    try {
        // The single-file converter keeps the alpha whatever the caller asked for.
        ok = Dispatch(inFileSpec, road, inKeepAlpha || fileConvert);
    } catch (const std::exception &) {
        ok = false;
        // A branch may already have reported its failure before something threw; the flag keeps
        // the user from seeing two boxes for one file.
        if (!failed_) {
            ui::DoEvents();
            Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        }
    }
    // The format found from the bytes is passed on, not the name's extension, so a PNG file named
    // .BMP is recorded as .PNG.
    if (ok && fileConvert)
        FinishFileConvert(inFileSpec, road);
    return ok;
}

// Sends the file to the branch for its format. PNG goes to the graphics library and falls back to
// the program's own decoder, while TIFF has no fallback. In the resizer PCX, ICO, CUR and ANI
// match none of the tests and fall through to PictureBranch.
bool ConversionSource::Dispatch(const QString &inFileSpec, const QString &inExt, bool inKeepAlpha) {
    const bool resize = variant_ == Variant::BatchResize;
    if (inExt == ".PNG" || inExt == ".APNG") {
        if (gGdiPlusAvailable)
            return GdipBranch(inFileSpec, inExt, inKeepAlpha);
        if (gZlibAvailable)
            return PNGDecoderBranch(inFileSpec, inKeepAlpha);
        Fail(QStringLiteral("zLIB.dll missing in program folder or incorrect version.") + kCrLf +
                 QStringLiteral("Cannot load PNG.") + kCrLf,
             kText, ui::vbInformation);
        return false;
    }
    if (inExt == ".TIF" || inExt == ".TIFF") {
        if (gGdiPlusAvailable)
            return GdipBranch(inFileSpec, inExt, inKeepAlpha);
        // The flag is set directly instead of through Fail, because the missing library has its
        // own report and Fail would add a second box.
        failed_ = true;
        if (variant_ == Variant::FileConvert)
            ReportGdiplusMissing(QString());
        return false;
    }
    if (inExt == ".TGA")
        return TGABranch(inFileSpec);
    if (inExt == ".PCX" && !resize)
        return PCXBranch(inFileSpec);
    if (inExt == ".BMP")
        return BMPBranch(inFileSpec);
    if ((inExt == ".ICO" || inExt == ".CUR") && !resize)
        return IconBranch(inFileSpec, inExt == ".ICO" ? 1 : 2, true);
    if (inExt == ".ANI" && !resize)
        return AniBranch(inFileSpec);
    // The formats below leave the plane at a single cell. Where such a picture has alpha,
    // PictureToDIB puts it in the fourth byte of the display image instead.
    gAlphaPlane.redim(0, 0, 0, 0);
    if (inExt == ".WMF" || inExt == ".EMF")
        return MetafileBranch(inFileSpec);
    return PictureBranch(inFileSpec, inExt);
}

// Reads the file up to three times: over white for the display image, again over the transparent
// colour for some PNG files, and once more for the raw pixels when the source has 32 bits and its
// alpha is kept. DIBdisp is already blended with the background, so the raw colours and the alpha
// cannot be taken from it.
bool ConversionSource::GdipBranch(const QString &inFileSpec, const QString &inExt, bool inKeepAlpha) {
    // The header first: a picture beyond the limits is refused before it is decoded.
    if (!PeekWithin(inFileSpec, inExt, kExceeds))
        return false;
    bool alpha = false, over = false;
    const int32_t cutoff = variant_ == Variant::BatchResize ? 25 : 0;
    // The limits go into the decoder, which tests the size the page states before it allocates.
    const auto overOrFailed = [&] {
        // The lambda holds the flag by reference, so it reports on whichever of the two loads ran
        // last and tells a refused size from a file that could not be read.
        if (over) {
            Fail(kExceeds, kText, ui::vbInformation);
        } else {
            ui::DoEvents();
            Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        }
        return false;
    };
    if (!GdipLoadFileToDIB(inFileSpec, DIBdisp, alpha, kFullLimit, 0xFFFFFF, cutoff, 100, true, 0, 0, -1, -1,
                           true, 0, nullptr, &over))
        return overOrFailed();
    // The decoded size is tested too, since the header's figures alone do not prove what the
    // decoder delivered.
    if (!WithinLimits(DIBdisp.DIBWidth(), DIBdisp.DIBHeight())) {
        Fail(kExceeds, kText, ui::vbInformation);
        return false;
    }
    if (inExt == ".PNG" || inExt == ".APNG") {
        // The scan fills the gPNG globals read below, so it has to come before them and must be of
        // this same file.
        if (!ScanPNGChunks(inFileSpec)) {
            ui::DoEvents();
            Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
            return false;
        }
        if (gPNGBitsPerPixel != 32) {
            PNGBelow32BPP = true;
            if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF) {
                if (variant_ == Variant::BatchResize)
                    PNGHasTranspColor = true;
                // The first load already used white, so a white transparent colour needs no second
                // one. A 24-bit PNG whose transparent colour is 0x00FF00 is loaded again with that
                // colour as the background. A palette with alpha entries keeps white, because its
                // entries can be partly transparent.
                if (gPNGTransparentColor != 0xFFFFFF && gPNGBitsPerPixel != 1) {
                    const bool palette = gPNGColorType == 3;
                    const int32_t bgd = palette && gPNGPaletteAlpha ? 0xFFFFFF : gPNGTransparentColor;
                    if (!GdipLoadFileToDIB(inFileSpec, DIBdisp, alpha, kFullLimit, bgd, 25, 100, true, 0, 0,
                                           -1, -1, true, 0, nullptr, &over))
                        return overOrFailed();
                    if (variant_ == Variant::BatchResize && !palette)
                        PNGTranspColor = gPNGTransparentColor;
                }
            }
        }
    }
    // The batches take the raw image from the display image here, and the 32-bit step below
    // replaces it with the file's own pixels. In the single-file converter DIBraw stays empty, as
    // ClearLoadedImage left it, unless that step runs.
    if (variant_ != Variant::FileConvert && !CopyInto(DIBdisp, DIBraw))
        return false;
    // Alpha reported by the decoder settles the depth at 32; otherwise the depth is judged from
    // the decoded image.
    SourceBPP = alpha ? 32 : DIBdisp.BPPperActualDIB(DIBdisp, true);
    if (SourceBPP == 32 && inKeepAlpha) {
        if (!GdipLoadFileFrameToDIB(inFileSpec, DIBraw, 0xFFFFFF, kFullLimit, 0, &over)) {
            Fail(over ? QStringLiteral("Incoming image exceeds max size allowed.")
                      : QStringLiteral("Failed to retrieve incoming image"),
                 kText, ui::vbInformation);
            return false;
        }
        const int32_t w = DIBraw.DIBWidth(), h = DIBraw.DIBHeight();
        PixelArrayView v;
        MapDIBToPixelArray(v, DIBraw);
        // The plane is indexed with the display image's coordinates, so a raw image of another
        // size cannot be used for it.
        if (!v.attached() || w != DIBdisp.DIBWidth() || h != DIBdisp.DIBHeight())
            return false;
        gAlphaPlane.redim(0, w - 1, 0, h - 1);
        // The bitmap's memory holds its bottom row first (BottomUp() True means top-down rows).
        const bool topDown = DIBraw.BottomUp();
        for (int32_t y = 0; y < h; ++y) {
            // Plane row 0 is the top row of the picture. With h = 100 and the bottom row first, it
            // is read from memory row 99.
            const int32_t row = topDown ? y : h - 1 - y;
            for (int32_t x = 0; x < w; ++x)
                gAlphaPlane(x, y) = v(x, row).a;
        }
    }
    return true;
}

// The PNG route for when the graphics library is not available. A 32-bit file is opened twice with
// the same decoder object: first with its transparency applied for the display image, then with it
// suspended for the raw colours and the alpha bytes.
bool ConversionSource::PNGDecoderBranch(const QString &inFileSpec, bool inKeepAlpha) {
    cPNG.ClearUp();
    cPNG.setZLib_To_Use_On_Load(1);
    if (!ScanPNGChunks(inFileSpec)) {
        Fail(QStringLiteral("Failed to retrieve incoming image"), kText, ui::vbInformation);
        return false;
    }
    // The scanned header is judged before the decoder opens the file, so a picture over the limits
    // is never decoded.
    if (!WithinLimits(gPNGWidth, gPNGHeight)) {
        Fail(kExceeds, kText, ui::vbInformation);
        return false;
    }
    cPNG.setSuspendTransparency(false);
    cPNG.setUseOwnerBkgdColor(true);
    // PNG colour types 4 and 6 carry an alpha channel and type 3 is a palette. Pictures with real
    // alpha are laid over white; one with a single transparent colour gets that colour as its
    // background.
    if (gPNGColorType == 4 || gPNGColorType == 6 || (gPNGColorType == 3 && gPNGPaletteAlpha))
        cPNG.setBKGDColorToUse(0xFFFFFF);
    else if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF)
        cPNG.setBKGDColorToUse(gPNGTransparentColor);
    else
        cPNG.setBKGDColorToUse(0xFFFFFF);
    if (cPNG.OpenPNG(inFileSpec, kFullLimit, false) != 0) {
        // The decoder reports its own error by number, so Fail is not called; the flag still has
        // to be set by hand.
        failed_ = true;
        if (variant_ == Variant::FileConvert && cPNG.ErrorNum() != 0)
            cPNG.FlagErrMsgOpen(cPNG.ErrorNum());
        cPNG.ClearUp();
        return false;
    }
    const int32_t w = cPNG.Width(), h = cPNG.Height();
    if (!WithinLimits(w, h)) {
        Fail(kExceeds, kText, ui::vbInformation);
        cPNG.ClearUp();
        return false;
    }
    if (!DIBdisp.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        cPNG.ClearUp();
        return false;
    }
    cPNG.DrawPNG(DIBdisp.DIBhDC(), 0, 0, w, h, false);
    if (cPNG.BitmapBPP() == 32 && inKeepAlpha) {
        SourceBPP = 32;
        // These settings act on the opening of the file, so they must be made before OpenPNG is
        // called again. The picture drawn earlier is already in DIBdisp and is not affected.
        cPNG.setSuspendTransparency(true);
        cPNG.setUseOwnerBkgdColor(true);
        cPNG.setBKGDColorToUse(0xFFFFFF);
        if (cPNG.OpenPNG(inFileSpec, kFullLimit, false) != 0 || !DIBraw.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
            failed_ = true;
            cPNG.ClearUp();
            return false;
        }
        cPNG.DrawPNG(DIBraw.DIBhDC(), 0, 0, w, h, false);
        Array2D<uint8_t> arr;
        // Without alpha bytes the plane stays the single cell that Load left. The bytes must be
        // fetched before ClearUp empties the decoder.
        if (cPNG.getAlphaBytePNG(arr))
            PlaneFromBottomUp(arr, w, h);
    } else if (cPNG.BitmapBPP() == 32) {
        SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, true);
        CopyInto(DIBdisp, DIBraw);
    } else {
        SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, true);
    }
    cPNG.ClearUp();
    return true;
}

bool ConversionSource::TGABranch(const QString &inFileSpec) {
    if (!PeekWithin(inFileSpec, QStringLiteral(".TGA"), kSizeExceeds))
        return false;
    cTGA.LoadTGA(inFileSpec, true, kFullLimit);
    if (!cTGA.isTGA()) {
        Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        cTGA.ClearUp();
        return false;
    }
    const int32_t w = cTGA.TGAWidth(), h = cTGA.TGAHeight();
    if (!WithinLimits(w, h) || !DIBdisp.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        Fail(kSizeExceeds, kText, ui::vbInformation);
        cTGA.ClearUp();
        return false;
    }
    cTGA.DrawTGA(DIBdisp.DIBhDC());
    // The raw copy is taken before the blending below, which changes the colours of DIBdisp for
    // good.
    CopyInto(DIBdisp, DIBraw);
    if (cTGA.AlphaChannelTGA() && cTGA.ArrAlphaExistTGA()) {
        SourceBPP = 32;
        Array2D<uint8_t> arr;
        cTGA.getAlphaByteTGA(arr);
        // The alpha flag is raised just for the blending and lowered right after it: from then on
        // the display image is an opaque picture over white, and its alpha lives in gAlphaPlane.
        DIBdisp.setDIBhasAlpha(true);
        DIBdisp.Display_DIB_With_Alpha_2(DIBdisp, DIBdisp.DIBhDC(), arr, 0xFFFFFF, false, false, 8, 0xC0C0C0,
                                         0xFFFFFF, 25);
        DIBdisp.setDIBhasAlpha(false);
        PlaneFromBottomUp(arr, w, h);
    } else {
        SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, true);
    }
    cTGA.ClearUp();
    return true;
}

bool ConversionSource::PCXBranch(const QString &inFileSpec) {
    if (!PeekWithin(inFileSpec, QStringLiteral(".PCX"), kSizeExceeds))
        return false;
    cPCX.LoadPCX(inFileSpec, kFullLimit);
    if (!cPCX.IsPCX()) {
        Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        cPCX.ClearUp();
        return false;
    }
    const int32_t w = cPCX.PCXWidth(), h = cPCX.PCXHeight();
    if (!WithinLimits(w, h) || !DIBdisp.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        Fail(kSizeExceeds, kText, ui::vbInformation);
        cPCX.ClearUp();
        return false;
    }
    cPCX.DrawPCX(DIBdisp.DIBhDC());
    cPCX.ClearUp();
    // The batch converter judges a PCX without the standard-16 check; the single-file converter's
    // finish judges it again with the check.
    SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, false);
    return CopyInto(DIBdisp, DIBraw);
}

// Decodes into the bitmap that the derived class supplies through ScratchDIB, whose former content
// is lost. The raw image is copied from it before the alpha is applied and the display image
// after, so the order of the two copies matters.
bool ConversionSource::BMPBranch(const QString &inFileSpec) {
    if (!PeekWithin(inFileSpec, QStringLiteral(".BMP"), kExceeds))
        return false;
    clsDIB &work = ScratchDIB();
    work.ClearUp();
    if (!work.CreateDIBFromFile(inFileSpec, kFullLimit, false, true)) {
        Fail(QStringLiteral("Failed to retrieve incoming image"), kText, ui::vbInformation);
        return false;
    }
    const int32_t w = work.DIBWidth(), h = work.DIBHeight();
    if (!WithinLimits(w, h)) {
        Fail(kExceeds, kText, ui::vbInformation);
        return false;
    }
    SourceBPP = work.DIBbpp();
    gAlphaPlane.redim(0, 0, 0, 0);
    if (!CopyInto(work, DIBraw))
        return false;
    if (work.DIBhasAlpha() && work.ArrAlphaExist()) {
        Array2D<uint8_t> arr;
        work.getAlphaByte(arr);
        // A negative height in a BMP header means that the rows are stored top first, so a
        // biHeight of -80 fills the plane without turning the rows over. The alpha is read before
        // the blending and before the flag is lowered.
        PlaneFromBottomUp(arr, w, h, work.InfoHeader().biHeight < 0);
        work.Display_DIB_With_Alpha(work, work.DIBhDC(), 0xFFFFFF, false, false, 8, 0xC0C0C0, 0xFFFFFF, 25);
        work.setDIBhasAlpha(false);
    }
    if (!CopyInto(work, DIBdisp))
        return false;
    // A 32-bit file keeps its stated depth. For any other the depth in the file is replaced by the
    // one judged from the display image.
    if (SourceBPP != 32)
        SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, false);
    return true;
}

// Draws the first entry without alpha effects and copies it as the raw image. A 32-bit entry is
// then drawn again with them for the display image. Entries of lower depth need one drawing and
// leave the plane at a single cell.
bool ConversionSource::IconBranch(const QString &inFileSpec, int16_t inFileType, bool inAcceptPNG) {
    if (LoadFirstIconToDIB(cICO, inFileSpec, DIBdisp, inFileType, inAcceptPNG, false, true) != 0) {
        Fail(QStringLiteral("Invalid file"), kP2, ui::vbExclamation);
        return false;
    }
    const int32_t w = DIBdisp.DIBWidth(), h = DIBdisp.DIBHeight();
    if (w < 1 || h < 1) {
        Fail(QStringLiteral("Failed to retrieve first item of file"), kText, ui::vbInformation);
        return false;
    }
    if (!CopyInto(DIBdisp, DIBraw))
        return false;
    SourceBPP = cICO.IconBPP(0);
    if (SourceBPP == 32) {
        // The array is given the icon's size first, since the mask loop below writes to it at each
        // pixel.
        Array2D<uint8_t> arr(0, w - 1, 0, h - 1);
        cICO.GetAlphaBytes(0, arr);
        // The mask drawn to a surface of the icon's size and read back: white is transparent.
        clsDIB mask;
        if (!mask.CreateBlankDIB(w, h, 32, 0x000000, true))
            return false;
        cICO.DrawMask(mask.DIBhDC(), 0, 0, 0);
        PixelArrayView mv;
        MapDIBToPixelArray(mv, mask);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const BGRA p = mv(x, y); // top-down: row y is the top row y
                // The mask overrules the alpha channel: a pixel of alpha 200 under a white mask
                // pixel becomes 0, and under a black one stays 200.
                if (p.r == 255 && p.g == 255 && p.b == 255)
                    arr(x, y) = 0;
            }
        gAlphaPlane = arr;
        // This opens the file again in cICO and replaces DIBdisp, so the raw copy, the depth, the
        // alpha and the mask had to be taken before it.
        if (LoadFirstIconToDIB(cICO, inFileSpec, DIBdisp, inFileType, inAcceptPNG, false, false) != 0) {
            Fail(QStringLiteral("Failed to load first item of file."), kP2, ui::vbExclamation);
            return false;
        }
    }
    return true;
}

// Takes the first frame out to a temporary file and reads that as an ordinary cursor, without
// accepting PNG entries. The temporary name has no extension, which does no harm because
// IconBranch is told the type and never looks at the name.
bool ConversionSource::AniBranch(const QString &inFileSpec) {
    const QString tmp = ProgramTempFolder() + QStringLiteral("ANI_Tmp_00");
    clsCurANI probe;
    if (probe.GetFrameCount(inFileSpec) <= 0 || !cCurANI.ExtractFrame(tmp, inFileSpec, 0, -1)) {
        Fail(QStringLiteral("Invalid animated cursor file"), kP2, ui::vbExclamation);
        return false;
    }
    const QString path = path_;
    const bool ok = IconBranch(tmp, 2, false);
    path_ = path;
    if (!ok)
        return false;
    if (variant_ == Variant::FileConvert || FileExists(tmp))
        DeleteFileIfAllowed(tmp);
    return true;
}

bool ConversionSource::MetafileBranch(const QString &inFileSpec) {
    if (!cEMF.Load_EMForWMF(inFileSpec, DIBdisp, nullptr)) {
        Fail(QStringLiteral("Failed to retrieve incoming image"), kText, ui::vbInformation);
        return false;
    }
    PictureTail(ParseFilePath(inFileSpec, 6).toUpper());
    return true;
}

// Handles GIF and JPEG in every variant, and in the resizer also the PCX, icon and cursor files
// that Dispatch lets through. A JPEG comes to the general loader further down only when the
// graphics library is not available.
bool ConversionSource::PictureBranch(const QString &inFileSpec, const QString &inExt) {
    // The header's size is judged before the picture is decoded.
    if (!PeekWithin(inFileSpec, inExt, kSizeExceeds))
        return false;
    // A JPEG file goes through the graphics library's decoder, as File > Open reads it: a file cut
    // short is refused there, where the toolkit's reader would make up the missing rows.
    const bool jpeg = inExt == ".JPG" || inExt == ".JPEG" || inExt == ".JPE";
    if (jpeg && gGdiPlusAvailable) {
        bool alpha = false, over = false;
        if (!GdipLoadFileToDIB(inFileSpec, DIBdisp, alpha, kFullLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1,
                               true, 0, nullptr, &over)) {
            if (over)
                Fail(kSizeExceeds, kText, ui::vbInformation);
            else
                Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
            return false;
        }
        if (!WithinLimits(DIBdisp.DIBWidth(), DIBdisp.DIBHeight())) {
            Fail(kSizeExceeds, kText, ui::vbInformation);
            return false;
        }
        // The fourth bytes zero, as the picture route leaves a picture without alpha.
        PixelArrayView v;
        MapDIBToPixelArray(v, DIBdisp);
        // An unattached view ends the loop at once, so no row is asked of it.
        for (int32_t y = 0; v.attached() && y < v.height(); ++y) {
            BGRA *row = v.row(y);
            for (int32_t x = 0; x < v.width(); ++x)
                row[x].a = 0;
        }
        // The view on the bitmap's memory is given up before PictureTail paints from the same
        // bitmap.
        v.detach();
        PictureTail(inExt);
        return true;
    }
    // The platform's picture loader, which reads the format the bytes name within its limits.
    const QImage img = ui::Pictures::ReadImage(inFileSpec, kFullLimit);
    // A null image is how the loader says that it could not read the file, so it must be tested
    // before the size.
    if (img.isNull()) {
        Fail(QStringLiteral("Failed to load this file."), kP, ui::vbInformation);
        return false;
    }
    if (!WithinLimits(img.width(), img.height())) {
        Fail(kSizeExceeds, kText, ui::vbInformation);
        return false;
    }
    if (!PictureToDIB(img, DIBdisp)) {
        Fail(QStringLiteral("Failed to retrieve incoming image"), kText, ui::vbInformation);
        return false;
    }
    PictureTail(inExt);
    return true;
}

void ConversionSource::PictureTail(const QString &inExt) {
    // The batch converter reads the raw image only for a source of 32 bits, which a picture of
    // this route never is: it keeps no copy.
    if (variant_ == Variant::BatchConvert)
        DIBraw.ClearUp();
    else
        CopyInto(DIBdisp, DIBraw);
    // GIF and JPEG have a depth fixed by their format: a JPEG with four colours still counts as 24
    // bits. Other pictures are judged by their pixels.
    if (inExt == ".GIF")
        SourceBPP = 8;
    else if (inExt == ".JPG" || inExt == ".JPEG" || inExt == ".JPE")
        SourceBPP = 24;
    else
        SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, true);
}

// Runs after a successful load in the single-file converter. It settles the depth first, because
// the colour count, the file record and the status panel are all taken from SourceBPP.
void ConversionSource::FinishFileConvert(const QString &inFileSpec, const QString &inExt) {
    static const QStringList kOwnDepth = {".PNG", ".APNG", ".TIF", ".TIFF", ".ICO",
                                          ".CUR", ".ANI",  ".TGA", ".BMP"};
    // For the listed formats the branch's own depth stands. The others, such as PCX and the
    // metafiles, get theirs here.
    if (!kOwnDepth.contains(inExt)) {
        if (inExt == ".GIF")
            SourceBPP = 8;
        else if (inExt == ".JPG" || inExt == ".JPEG" || inExt == ".JPE")
            SourceBPP = 24;
        else
            SourceBPP = DIBdisp.BPPperActualDIB(DIBdisp, true);
    }
    // The colour count is given for palette depths alone: 4 bits give 16 and 8 bits give 256,
    // while 24 and 32 bits give -1.
    const int32_t colors = SourceBPP == 1 ? 2 : SourceBPP == 4 ? 16 : SourceBPP == 8 ? 256 : -1;
    FileInfo.Colors = FileInfo.ColorsUsed = colors;
    FileInfo.BPP = FileInfo.BitCount = SourceBPP;
    FileInfo.Width = DIBdisp.DIBWidth();
    FileInfo.Height = DIBdisp.DIBHeight();
    FileInfo.FileSpec = inFileSpec.left(255);
    // The record holds at most four characters of the extension, so ".JPEG" is stored as ".JPE"
    // and ".TIFF" as ".TIF". The path is cut at 255, but ShowLoadedImage gets it whole.
    FileInfo.FileExt = inExt.left(4);
    FileInfo.Reserved1 = FileInfo.Reserved2 = 0;
    ShowLoadedImage(inFileSpec);
}

// Empties what the window shows of the last file before the new one is read, so a failed load
// leaves no old picture beside the new name. The labels and the canvas are optional, hence the
// null tests.
void ConversionSource::ClearLoadedImage() {
    for (ui::Label *l : lblStatusPanel)
        if (l)
            l->setCaption(QString());
    if (Viewport) {
        Viewport->DIB.ClearUp();
        // The canvas is laid out again after its image is cleared; ShowLoadedImage does the same
        // once it has a new one.
        Viewport->ViewportResize();
    }
    FileInfo = ConvertFileInfo();
    DIBraw.ClearUp();
    gAlphaPlane.redim(0, 0, 0, 0);
}

void ConversionSource::ShowLoadedImage(const QString &inFileSpec) {
    const int32_t w = DIBdisp.DIBWidth(), h = DIBdisp.DIBHeight();
    // The canvas gets a bitmap of its own, so later changes to DIBdisp do not reach the screen by
    // themselves.
    if (Viewport && Viewport->DIB.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        Viewport->DIB.PaintFromDIBtoDIB(DIBdisp, Viewport->DIB);
    if (lblStatusPanel[0])
        lblStatusPanel[0]->setCaption(ShortenPathForDisplay(inFileSpec, 80));
    if (lblStatusPanel[2])
        lblStatusPanel[2]->setCaption(QString::number(w) + QStringLiteral(" x ") + QString::number(h));
    if (lblStatusPanel[3])
        lblStatusPanel[3]->setCaption(QString::number(SourceBPP) + QStringLiteral(" BPP"));
    for (ui::PictureBox *p : ClearedPictures)
        if (p)
            p->setPicture(nullptr);
    if (Viewport) {
        Viewport->ViewportResize();
        // When the image exceeds the canvas in either direction, the view goes back to the top
        // left corner. This follows ViewportResize, so that the layout already belongs to the new
        // image.
        if (Viewport->widget()->width() < w || Viewport->widget()->height() < h)
            Viewport->SetScrollValues(0, 0);
    }
}

// Refuses an empty bitmap, then writes it with the graphics library or with the program's own JPEG
// writer. The writer's quality is set before the pixels are sampled and stays set in cJPG
// afterwards.
bool ConversionSource::SaveDIBAsJPEG(const QString &inFileSpec, clsDIB &inDIB, bool inUseGdiPlus,
                                     int32_t inQuality) {
    if (inDIB.DIBhDIB() == 0)
        return false;
    if (inUseGdiPlus)
        return GdipSaveDIBAsJPEG(inDIB, inFileSpec, 2, inQuality);
    cJPG.setQuality(inQuality);
    cJPG.SampleHDC(inDIB.DIBhDC(), inDIB.DIBWidth(), inDIB.DIBHeight(), 0, 0);
    return cJPG.SaveJPG(inFileSpec);
}

QString ConversionSource::TypedDestinationFolder(const QString &inText) {
    const QString typed = inText.trimmed();
    if (typed.isEmpty())
        return QString();
    // A relative entry is resolved against the current folder and tidied: with /data as the
    // current folder, "pics/../out/" becomes "/data/out". Tidying drops the last slash except at
    // the root, so one is added where it is lacking. Whether the folder exists is not tested here.
    QString folder = QDir::cleanPath(QFileInfo(typed).absoluteFilePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ConversionSource::ChooseDestinationFolder(uint32_t inOwner) {
    QString chosen = BrowseForFolder(int32_t(inOwner), QString(), UserStartFolder(QDir::currentPath()));
    // An empty choice stays empty; with a slash added it would name the root folder instead of no
    // folder.
    if (!chosen.isEmpty() && !chosen.endsWith(u'/'))
        chosen += u'/';
    return chosen;
}
