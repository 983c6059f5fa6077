// The second-image loader of the tile, layer and comparison windows.
#include "dialogs/secondimage/SecondImageLoader.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsCurANI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// The first bytes of a file (fewer when it is shorter).
std::vector<uint8_t> Head(const QString &path, int64_t n) {
    QFile f(path);
    // A file that cannot be opened gives an empty vector, which the length tests of HeaderSizeOf
    // then treat as a header that says nothing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The buffer is clamped between 0 and n: with n = 32, a 10-byte file gets 10 bytes and a large
    // one gets 32.
    std::vector<uint8_t> b(size_t(std::max<int64_t>(0, std::min<int64_t>(n, f.size()))));
    const qint64 got = b.empty() ? 0 : f.read(reinterpret_cast<char *>(b.data()), qint64(b.size()));
    // A failed read returns -1 and a short one less than was asked for; cutting the vector to what
    // arrived keeps zero filler from being read as header fields.
    b.resize(got > 0 ? size_t(got) : 0);
    return b;
}
// Little-endian: the bytes 0x40 0x01 give 0x0140 = 320. A field that would run past the end reads
// as 0 instead of touching memory outside the vector.
uint32_t LE16(const std::vector<uint8_t> &b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(b[at] | (b[at + 1] << 8)) : 0;
}
uint32_t LE32(const std::vector<uint8_t> &b, size_t at) {
    return at + 4 <= b.size() ? LE16(b, at) | (LE16(b, at + 2) << 16) : 0;
}
// PNG stores its sides high byte first. The top byte is made unsigned before the shift, because a
// value of 0x80 or more moved up 24 bits would not fit a signed int.
uint32_t BE32(const std::vector<uint8_t> &b, size_t at) {
    return at + 4 <= b.size() ? (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]
                              : 0;
}

// The size limit, as the graphics library's loads take it: each refuses a picture whose file states
// more before it decodes anything.
constexpr gdiplus::PixelLimit kLoadLimit{32760, 25000000};

// The size the header of the file gives (see HeaderSizeOf).
bool HeaderSize(const QString &path, const QString &ext, int64_t &w, int64_t &h) {
    // The probe covers the furthest field that HeaderSizeOf reads, the BMP height in bytes 22 to
    // 25.
    const std::vector<uint8_t> b = Head(path, SecondImageLoader::kHeaderProbeBytes);
    return SecondImageLoader::HeaderSizeOf(b, ext, w, h);
}

// The pointer is the hourglass for a scope and the default one after it, on every exit.
struct Hourglass {
    // Stays false until start(), so a return before that leaves the pointer as it was.
    bool on = false;
    void start() {
        on = true;
        ui::Screen::setMousePointer(ui::vbHourglass);
    }
    ~Hourglass() {
        if (on)
            ui::Screen::setMousePointer(ui::vbDefault);
    }
};

} // namespace

// Each branch tests the length before it reads a field, and all but TGA also test a signature.
// True means only that the fields were there: the sides may still be zero, negative or huge, so
// callers test them. The extension must arrive in upper case with its dot.
bool SecondImageLoader::HeaderSizeOf(std::span<const uint8_t> inHead, const QString &inExt, int64_t &outW,
                                     int64_t &outH) {
    const std::vector<uint8_t> b(inHead.begin(), inHead.end());
    const QString &ext = inExt;
    int64_t &w = outW, &h = outH;
    // TGA has no signature at its start, so the extension and the 18 bytes of its header are all
    // that is asked for.
    if (ext == ".TGA" && b.size() >= 18) {
        w = LE16(b, 12);
        h = LE16(b, 14);
        return true;
    }
    if (ext == ".PCX" && b.size() >= 12 && b[0] == 0x0A) {
        // PCX stores the corners of its window, both inclusive: 0 to 639 gives 639 - 0 + 1 = 640.
        // The 64-bit subtraction lets reversed corners come out as zero or negative instead of
        // wrapping to a huge unsigned number.
        w = int64_t(LE16(b, 8)) - int64_t(LE16(b, 4)) + 1;
        h = int64_t(LE16(b, 10)) - int64_t(LE16(b, 6)) + 1;
        return true;
    }
    if ((ext == ".PNG" || ext == ".APNG") && b.size() >= 24 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        // The 32-bit unsigned value goes into 64 bits, so a side of 2^31 or more stays positive
        // and fails the limit as too big.
        w = BE32(b, 16);
        h = BE32(b, 20);
        return true;
    }
    if (ext == ".GIF" && b.size() >= 10 && std::memcmp(b.data(), "GIF", 3) == 0) {
        w = LE16(b, 6);
        h = LE16(b, 8);
        return true;
    }
    if (ext == ".BMP" && b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // An info header of 12 bytes is the old core header with 16-bit sides; the longer ones
        // hold signed 32-bit sides.
        if (LE32(b, 14) == 12) {
            w = LE16(b, 18);
            h = LE16(b, 20);
        } else {
            w = int32_t(LE32(b, 18));
            // A negative height marks rows stored top-down, and only its amount counts here. It is
            // widened before the sign is turned, since -2147483648 has no positive counterpart in
            // 32 bits.
            const int64_t hh = int32_t(LE32(b, 22));
            h = hh < 0 ? -hh : hh;
        }
        return true;
    }
    // With no size from the header, the routes go on to their decoder and test the size that it
    // reports.
    return false;
}

// The boxes are kept by reference, so they must outlive the loader.
SecondImageLoader::SecondImageLoader(Window inWindow, ui::PictureBox &picNoAutoRedraw,
                                     ui::PictureBox &picAuto)
    : window_(inWindow), picNoAutoRedraw_(picNoAutoRedraw), picAuto_(picAuto) {}

bool SecondImageLoader::PassesSizeLimit(int64_t inW, int64_t inH) {
    // 5000 x 5000 is exactly 25,000,000 and passes; 5001 x 5000 fails. The product is taken in 64
    // bits, and only after both sides have passed, so it cannot overflow.
    return inW >= 1 && inH >= 1 && inW <= 32760 && inH <= 32760 && inW * inH <= 25000000;
}

QString SecondImageLoader::PatternOfLibraries() {
    if (gGdiPlusAvailable)
        return gLayerPatternGdiPlus;
    if (gZlibAvailable != 0)
        return gLayerPatternZlib;
    return gLayerPatternBasic;
}

// Only builds the message; Announce shows it. The title and icon are reset first, while outText is
// left untouched when the result is false. A false result silences the message but does not undo
// the refusal.
bool SecondImageLoader::RefusalMessage(Refusal inWhy, const QString &inFileSpec, QString &outText,
                                       QString &outTitle, int32_t &outIcon) const {
    const bool tile = window_ == Window::Tile, layer = window_ == Window::Layer;
    const QString failedFile =
        inFileSpec + kCrLf + kCrLf + QStringLiteral("Failed to load this file.") + kCrLf;
    const QString retrieve = QStringLiteral("Failed to retrieve incoming image");
    const QString failedDot = QStringLiteral("Failed to load this file.");
    const QString failed = QStringLiteral("Failed to load this file");
    const QString tooBig = QStringLiteral("Image size too big.");
    const QString tileTooBig = QStringLiteral("Incoming image exceeds max size allowed.");
    outIcon = 0;
    outTitle.clear(); // the application's title
    // The two helpers differ in the title: this one sets kTitle, the other leaves the title empty.
    // Both return true, so a case can return them directly.
    auto quill = [&](const QString &t) {
        outText = t;
        outTitle = kTitle;
        return true;
    };
    auto app = [&](const QString &t) {
        outText = t;
        return true;
    };
    switch (inWhy) {
    case Refusal::InvalidIcon:
    case Refusal::InvalidCursor:
    case Refusal::ChooserCancelled:
        if (tile) {
            outIcon = ui::vbExclamation;
            return quill(inFileSpec + kCrLf + kCrLf +
                         (inWhy == Refusal::InvalidCursor ? QStringLiteral("Invalid cursor file")
                                                          : QStringLiteral("Invalid icon file")) +
                         kCrLf + kCrLf);
        }
        return app(QStringLiteral("Invalid icon/cursor file."));
    case Refusal::NotTGA:
        return tile ? quill(failedFile) : app(QStringLiteral("Not a TGA file."));
    case Refusal::NotPCX:
        return tile ? quill(failedFile) : app(QStringLiteral("Not a PCX file."));
    case Refusal::TGASide:
        return tile ? quill(retrieve) : app(failedDot);
    case Refusal::PCXSide:
        return tile ? quill(retrieve) : app(layer ? failedDot : failed);
    case Refusal::TGAPCXTooBig:
        return tile ? quill(tileTooBig) : app(layer ? QStringLiteral("Image size too big.'") : tooBig);
    case Refusal::PNGScanZlib:
        return quill(retrieve);
    case Refusal::PNGDecode:
    case Refusal::GdipDraw:
        return app(failedDot);
    case Refusal::PNGSide:
    case Refusal::GdipSide:
        return app(failed);
    case Refusal::PNGTooBig:
    case Refusal::GdipTooBig:
        return app(tooBig);
    case Refusal::NoPNGLibrary:
        return app(
            layer ? QStringLiteral(
                        "GDIplus.dll not found and program-supplied zLIB.dll missing or incorrect version.")
                  : QStringLiteral("GDIplus.dll not found and program-supplied zLIB.dll missing."));
    case Refusal::PNGScanAfterGdip:
        return tile ? quill(failedFile) : quill(retrieve);
    // Silent outside the tile window, though the load has failed there too.
    case Refusal::SecondPNGDraw:
        if (tile)
            return quill(failedFile);
        return false;
    case Refusal::BMPSideOrReread:
        return app(failed);
    case Refusal::BMPTooBig:
        return app(tooBig);
    case Refusal::Metafile:
        return tile ? quill(retrieve) : app(retrieve);
    case Refusal::PictureNoHandle:
        return tile ? quill(failedFile) : app(failed);
    case Refusal::PictureSide:
        return tile ? quill(retrieve) : app(failed);
    case Refusal::PictureTooBig:
    case Refusal::GIFTooBig:
        if (tile)
            return quill(tileTooBig);
        return app(layer ? QStringLiteral("Image size too big for current purpose.") : tooBig);
    case Refusal::RunTime:
        if (tile)
            return quill(failedFile);
        return false;
    case Refusal::TIFFNoGdiplus: // shown by the graphics module itself
    case Refusal::BMPNoHandle:
    case Refusal::Silent:
        return false;
    }
    // Every enumerator has its case above, so this is reached only by a value outside the
    // enumeration.
    return false;
}

// Returns false in every case, so a route can leave with "return Refuse(...)". The load bitmap is
// released before the message opens, so no partly built image is held while the user reads it.
bool SecondImageLoader::Refuse(Refusal inWhy) {
    LoadDIB.ClearUp();
    Announce(inWhy);
    return false;
}

// Uses file_ for the text, so LoadFile must have set it before a route can refuse.
void SecondImageLoader::Announce(Refusal inWhy) {
    if (inWhy == Refusal::TIFFNoGdiplus) {
        ReportGdiplusMissing(QString());
        return;
    }
    QString text, title;
    int32_t icon = 0;
    if (RefusalMessage(inWhy, file_, text, title, icon))
        ui::MsgBox(text, ui::vbOKOnly | icon, title);
}

void SecondImageLoader::EmptyBoxes() {
    picNoAutoRedraw_.setPicture(nullptr);
    picAuto_.setPicture(nullptr);
}

bool SecondImageLoader::LoadFile(const QString &inFileSpec) {
    file_ = inFileSpec;
    // The previous image goes first, so a file turned away by the extension tests below also
    // leaves no old image behind.
    W = H = 0;
    LoadDIB.ClearUp();
    // Declared here but started only after the extension tests, so their messages appear with the
    // ordinary pointer.
    Hourglass hourglass;
    const QString ext = ParseFilePath(inFileSpec, 6).toUpper();
    if (window_ == Window::Tile) {
        // The length includes the dot: ".AB" has 3 characters and is turned away, ".BMP" has 4 and
        // goes on.
        if (ext.size() <= 3) {
            ui::MsgBox(inFileSpec + kCrLf +
                           QStringLiteral("File does not have file extension/file format unknown."),
                       ui::vbOKOnly, kTitle);
            return false;
        }
        // The list is searched as plain text, not entry by entry, so ".TIF" is also found in a
        // list that holds only ".TIFF".
        if (!AllowedExt.toUpper().contains(ext)) {
            ui::MsgBox(inFileSpec + kCrLf + QStringLiteral("File format not allowed for"), ui::vbOKOnly,
                       kTitle);
            return false;
        }
    } else if (inFileSpec.size() <= 4 || ext.isEmpty()) {
        // Four characters cannot hold a name, a dot and a three-letter extension; the shortest
        // such name, "x.bmp", has five.
        ui::MsgBox(QStringLiteral("No file extension"), ui::vbOKOnly, kTitle);
        return false;
    }
    hourglass.start();
    if (BeforeDispatch)
        BeforeDispatch();
    // The name decides whether the window takes the file: the layer and comparison windows take
    // every format of the routes below (a TIFF without the graphics library is then explained by
    // its route; the tile window has tested its own list above), and refuse any other name as a
    // file their picture loader cannot read, whatever its bytes. Among those formats the route is
    // the one of the format the file's first bytes name, whatever the file is called; the
    // extension's where the bytes name none.
    const QString formats = window_ == Window::Tile ? AllowedExt : gLayerPatternGdiPlus;
    if (!formats.toUpper().contains(ext)) {
        Refuse(Refusal::PictureNoHandle);
        EmptyBoxes();
        return false;
    }
    const QString road = ReadingExtensionWithin(inFileSpec, ext, formats);
    bool ok = false;
    try {
        ok = Dispatch(road);
        // In the tile window a BMP comes through PictureRoute first, and a smaller one is then
        // read again straight from the file. 1000 x 1000 is read again; 2000 x 1500 is exactly
        // 3,000,000 and keeps the picture's image.
        if (ok && window_ == Window::Tile && road == ".BMP" && int64_t(W) * H < kDirectPastePixels)
            ok = TileBMPReread();
    } catch (...) {
        // An exception from a codec or a failed allocation ends as an ordinary refusal, with a
        // message in the tile window and none in the others.
        ok = Refuse(Refusal::RunTime);
    }
    if (!ok) {
        LoadDIB.ClearUp();
        EmptyBoxes();
        return false;
    }
    // The picture in the box was only a step on the way; the result is in LoadDIB.
    EmptyBoxes();
    return true;
}

// Expects the upper-case extension with its dot, as chosen from the file's first bytes. A route
// that returns true has filled LoadDIB, W and H; one that returns false has already called Refuse,
// unless it set its fall-back flag.
bool SecondImageLoader::Dispatch(const QString &ext) {
    const bool tile = window_ == Window::Tile;
    if (ext == ".ICO" || ext == ".CUR")
        return IconRoute(ext == ".CUR");
    if (ext == ".ANI")
        return AniRoute();
    if (ext == ".TGA")
        return TGARoute();
    if (ext == ".PCX")
        return PCXRoute();
    // The GIF decoder serves the tile window only; in the other two a GIF ends at PictureRoute
    // below.
    if (tile && ext == ".GIF") {
        // The flag tells the two kinds of false apart: refused and already announced, or not
        // handled here and still open to PictureRoute. Without it a refused file would be tried
        // again and could bring a second message.
        bool fallBack = false;
        const bool ok = GIFRoute(fallBack);
        if (!fallBack)
            return ok;
        return PictureRoute();
    }
    if (ext == ".PNG" || ext == ".APNG")
        return PNGRoute();
    if (ext == ".TIF" || ext == ".TIFF") {
        if (!gGdiPlusAvailable)
            return Refuse(Refusal::TIFFNoGdiplus);
        return GdipRoute(false);
    }
    // The tile window's BMP passes this by and takes PictureRoute, after which LoadFile may read
    // it again.
    if (!tile && ext == ".BMP") {
        bool fallBack = false;
        const bool ok = BMPRoute(fallBack);
        return fallBack ? PictureRoute() : ok;
    }
    if (ext == ".WMF" || ext == ".EMF")
        return MetafileRoute();
    // Takes whatever has no route of its own, as well as GIF outside the tile window and BMP
    // inside it.
    return PictureRoute();
}

bool SecondImageLoader::IconRoute(bool inCursor) {
    // Both extras belong to the comparison window's icons; cursors and the other windows load
    // without them.
    const bool chooser = window_ == Window::Comparison && !inCursor;
    const bool png = window_ == Window::Comparison && !inCursor && gGdiPlusAvailable;
    const int32_t rc =
        LoadIconFileToDIB(ico_, file_, LoadDIB, inCursor ? 2 : 1, chooser, png, 0, true, false, 0xFFFFFF);
    if (window_ != Window::Tile)
        ico_.ClearUp();
    // Tested before the general rc < 0, which would otherwise report the cancelled choice as an
    // invalid file.
    if (rc == -2)
        return Refuse(Refusal::ChooserCancelled);
    if (rc < 0 || !LoadDIB.DIBhDIB())
        return Refuse(inCursor ? Refusal::InvalidCursor : Refusal::InvalidIcon);
    // A 32-bit entry is drawn over white already: the image arrives without alpha, as every other.
    LoadDIB.setDIBhasAlpha(false);
    W = LoadDIB.DIBWidth();
    H = LoadDIB.DIBHeight();
    return true;
}

bool SecondImageLoader::AniRoute() {
    // The first frame drawn at 32 x 32, whatever the cursor's own size; every failure is silent.
    clsCurANI ani;
    if (ani.OpenANI(file_) != 0 || !ani.HasCursor())
        return Refuse(Refusal::Silent);
    // The canvas starts white, so whatever the frame leaves undrawn stays white.
    if (!LoadDIB.CreateBlankDIB(32, 32, 32, 0xFFFFFF))
        return Refuse(Refusal::Silent);
    int32_t w = 32, h = 32;
    if (!ani.FrameDraw(LoadDIB.DIBhDC(), 0, clsCurANI::DI_NORMAL, w, h, 0xFFFFFF))
        return Refuse(Refusal::Silent);
    W = H = 32;
    return true;
}

bool SecondImageLoader::TGARoute() {
    int64_t hw = 0, hh = 0;
    // Only a stated size with both sides positive is refused as too big here. A zero side goes on
    // to the decoder, so that it ends in the message for a bad file or a bad side.
    if (HeaderSize(file_, QStringLiteral(".TGA"), hw, hh) && hw >= 1 && hh >= 1 && !PassesSizeLimit(hw, hh))
        return Refuse(Refusal::TGAPCXTooBig);
    tga_.LoadTGA(file_, true, kLoadLimit);
    if (!tga_.isTGA()) {
        // The codec is a member and outlives this call, so each exit from here on clears it;
        // otherwise its image would stay in memory until a later load.
        tga_.ClearUp();
        return Refuse(Refusal::NotTGA);
    }
    W = tga_.TGAWidth();
    H = tga_.TGAHeight();
    if (W < 1 || H < 1) {
        tga_.ClearUp();
        return Refuse(Refusal::TGASide);
    }
    // Tested again on the decoder's own size, which is the one the bitmap is allocated with.
    if (!PassesSizeLimit(W, H)) {
        tga_.ClearUp();
        return Refuse(Refusal::TGAPCXTooBig);
    }
    if (!LoadDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        tga_.ClearUp();
        return Refuse(Refusal::RunTime);
    }
    tga_.DrawTGA(LoadDIB.DIBhDC());
    // The blend runs only when the file both has an alpha channel and holds alpha values.
    if (tga_.AlphaChannelTGA() && tga_.ArrAlphaExistTGA()) {
        // The bounds are inclusive: for W = 100 the columns run from 0 to 99.
        Array2D<uint8_t> alpha(0, W - 1, 0, H - 1);
        tga_.getAlphaByteTGA(alpha);
        // The flag is raised for the blend over white and lowered after it, because the finished
        // image must count as one without alpha.
        LoadDIB.setDIBhasAlpha(true);
        LoadDIB.Display_DIB_With_Alpha_2(LoadDIB, LoadDIB.DIBhDC(), alpha, 0xFFFFFF, false, false, 8,
                                         0xC0C0C0, 0xFFFFFF, 25);
        LoadDIB.setDIBhasAlpha(false);
    }
    tga_.ClearUp();
    return true;
}

// The same order as TGARoute without the alpha step: stated size, decoding, decoded size, white
// canvas, drawing, with the codec cleared on each exit after loading.
bool SecondImageLoader::PCXRoute() {
    int64_t hw = 0, hh = 0;
    if (HeaderSize(file_, QStringLiteral(".PCX"), hw, hh) && hw >= 1 && hh >= 1 && !PassesSizeLimit(hw, hh))
        return Refuse(Refusal::TGAPCXTooBig);
    pcx_.LoadPCX(file_, kLoadLimit);
    if (!pcx_.IsPCX()) {
        pcx_.ClearUp();
        return Refuse(Refusal::NotPCX);
    }
    W = pcx_.PCXWidth();
    H = pcx_.PCXHeight();
    if (W < 1 || H < 1) {
        pcx_.ClearUp();
        return Refuse(Refusal::PCXSide);
    }
    if (!PassesSizeLimit(W, H)) {
        pcx_.ClearUp();
        return Refuse(Refusal::TGAPCXTooBig);
    }
    if (!LoadDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        pcx_.ClearUp();
        return Refuse(Refusal::RunTime);
    }
    pcx_.DrawPCX(LoadDIB.DIBhDC());
    pcx_.ClearUp();
    return true;
}

bool SecondImageLoader::GIFRoute(bool &outFallBack) {
    outFallBack = false;
    // Files above 2,000,000 bytes are left to PictureRoute. No message is shown, as nothing has
    // failed yet.
    if (QFileInfo(file_).size() > kGIFOwnDecoderBytes) {
        outFallBack = true;
        return false;
    }
    // The logical screen, which becomes the bitmap's size, is tested before anything is decoded:
    // a header may name up to 65535 pixels a side.
    int64_t sw = 0, sh = 0;
    if (HeaderSize(file_, QStringLiteral(".GIF"), sw, sh) && !PassesSizeLimit(sw, sh)) {
        // A header that fails the limit does so for one of two reasons: 40000 x 10 is too big,
        // while 0 x 10 has no usable side and gets the other message.
        if (sw >= 1 && sh >= 1)
            return Refuse(Refusal::GIFTooBig);
        return Refuse(Refusal::PictureSide);
    }
    gif_.ClearUp();
    if (gif_.LoadFirstFrameFromGIFFile(file_) != 0) {
        gif_.ClearUp();
        ui::Screen::setMousePointer(ui::vbDefault);
        outFallBack = true;
        return false;
    }
    // The casts turn a side that arrives negative from 16 signed bits back into its real value:
    // -25536 becomes 40000, which is then refused as too big and not as an empty side.
    W = uint16_t(gif_.BgdWidth());
    H = uint16_t(gif_.BgdHeight());
    if (!PassesSizeLimit(W, H)) {
        gif_.ClearUp();
        return Refuse(W >= 1 && H >= 1 ? Refusal::GIFTooBig : Refusal::PictureSide);
    }
    if (!LoadDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        gif_.ClearUp();
        return Refuse(Refusal::RunTime);
    }
    gif_.FrameDraw(LoadDIB.DIBhDC(), 1, int16_t(-gif_.FrameLeft(1)), int16_t(-gif_.FrameTop(1)), true, true);
    gif_.ClearUp();
    return true;
}

// With GDI+ present GdipRoute does the work; otherwise the program's own decoder does, which needs
// zlib. The size from the header is read once and tested on both ways, each with its own refusal.
bool SecondImageLoader::PNGRoute() {
    int64_t hw = 0, hh = 0;
    // Asked under .PNG for an APNG too, since both names share one branch in HeaderSizeOf.
    const bool sized = HeaderSize(file_, QStringLiteral(".PNG"), hw, hh);
    if (gGdiPlusAvailable) {
        if (sized && hw >= 1 && hh >= 1 && !PassesSizeLimit(hw, hh))
            return Refuse(Refusal::GdipTooBig);
        return GdipRoute(true);
    }
    if (gZlibAvailable == 0)
        return Refuse(Refusal::NoPNGLibrary);
    png_.ClearUp();
    png_.setZLib_To_Use_On_Load(1);
    // Must come before the choice of background, which reads the colour type and transparent
    // colour of this file from the gPNG globals.
    if (!ScanPNGChunks(file_))
        return Refuse(Refusal::PNGScanZlib);
    if (sized && hw >= 1 && hh >= 1 && !PassesSizeLimit(hw, hh))
        return Refuse(Refusal::PNGTooBig);
    png_.setUseOwnerBkgdColor(true);
    // Colour types 4 and 6 are grey and RGB with a full alpha channel, so they are laid over
    // white.
    if (gPNGColorType == 4 || gPNGColorType == 6)
        png_.setBKGDColorToUse(0xFFFFFF);
    else if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF)
        png_.setBKGDColorToUse(gPNGTransparentColor);
    else
        png_.setBKGDColorToUse(0xFFFFFF);
    if (png_.OpenPNG(file_, kLoadLimit, false) != 0) {
        png_.ClearUp();
        return Refuse(Refusal::PNGDecode);
    }
    W = png_.Width();
    H = png_.Height();
    if (W < 1 || H < 1) {
        png_.ClearUp();
        return Refuse(Refusal::PNGSide);
    }
    if (!PassesSizeLimit(W, H)) {
        png_.ClearUp();
        return Refuse(Refusal::PNGTooBig);
    }
    if (!LoadDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        png_.ClearUp();
        return Refuse(Refusal::RunTime);
    }
    png_.DrawPNG(LoadDIB.DIBhDC(), 0, 0, 0, 0, false);
    png_.ClearUp();
    return true;
}

// Serves TIFF and PNG. A TIFF is finished after one load; a PNG is scanned afterwards and may be
// loaded a second time over another background.
bool SecondImageLoader::GdipRoute(bool inPNG) {
    bool alpha = false, over = false;
    // The library tests the size the file states for the page or frame before it decodes: a
    // picture over the limit gets the message of one found too big, any other failure the one of
    // a file that does not load.
    if (!GdipLoadFileToDIB(file_, LoadDIB, alpha, kLoadLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1, true, 0,
                           nullptr, &over))
        return Refuse(over ? Refusal::GdipTooBig : Refusal::GdipDraw);
    W = LoadDIB.DIBWidth();
    H = LoadDIB.DIBHeight();
    if (W < 1 || H < 1)
        return Refuse(Refusal::GdipSide);
    if (!PassesSizeLimit(W, H))
        return Refuse(Refusal::GdipTooBig);
    if (!inPNG)
        return true;
    if (!ScanPNGChunks(file_))
        return Refuse(Refusal::PNGScanAfterGdip);
    // The range stops at 0xFFFFFE because white is what the first load already used, so a second
    // one would change nothing. 32-bit images carry alpha for each pixel and are left as they are,
    // as are those of 1 bit.
    if (gPNGBitsPerPixel != 32 && gPNGBitsPerPixel != 1 && gPNGTransparentColor >= 0 &&
        gPNGTransparentColor <= 0xFFFFFE) {
        // The pixels of the single transparent colour keep their own colour, unless a palette's
        // table holds partial alpha.
        const int32_t bgd = gPNGColorType == 3 && gPNGPaletteAlpha ? 0xFFFFFF : gPNGTransparentColor;
        if (!GdipLoadFileToDIB(file_, LoadDIB, alpha, kLoadLimit, bgd, 25, 100, true, 0, 0, -1, -1, true, 0,
                               nullptr))
            return Refuse(Refusal::SecondPNGDraw);
        // The second load has replaced the bitmap, so the size is taken from it anew.
        W = LoadDIB.DIBWidth();
        H = LoadDIB.DIBHeight();
    }
    return true;
}

// Used by the layer and comparison windows. The file is loaded twice: as a picture, which checks
// that it is readable and how large it is, and into bmp_, which supplies the pixels.
bool SecondImageLoader::BMPRoute(bool &outFallBack) {
    outFallBack = false;
    picNoAutoRedraw_.setPicture(nullptr);
    int64_t hw = 0, hh = 0;
    const bool sized = HeaderSize(file_, QStringLiteral(".BMP"), hw, hh);
    if (sized && hw >= 1 && hh >= 1 && !PassesSizeLimit(hw, hh))
        return Refuse(Refusal::BMPTooBig);
    // Settled from the header alone, before any decoding. Exactly 3,000,000 pixels still stay on
    // this route.
    if (sized && hw * hh > kDirectPastePixels) {
        outFallBack = true;
        return false;
    }
    const gdi::PicturePtr pic = ui::Pictures::LoadPicture(file_, kLoadLimit);
    if (!pic || pic->Handle() == 0)
        return Refuse(Refusal::BMPNoHandle);
    picNoAutoRedraw_.setPicture(pic);
    const QSize s = ui::Pictures::SizeOf(pic.get());
    if (s.width() < 1 || s.height() < 1)
        return Refuse(Refusal::BMPSideOrReread);
    // Repeats the test on the loaded picture, for files whose header gave no size.
    if (int64_t(s.width()) * s.height() > kDirectPastePixels) {
        outFallBack = true;
        return false;
    }
    bmp_.ClearUp();
    if (!bmp_.CreateDIBFromFile(file_, kLoadLimit, false, false) || bmp_.DIBWidth() < 1 ||
        bmp_.DIBHeight() < 1) {
        bmp_.ClearUp();
        return Refuse(Refusal::BMPSideOrReread);
    }
    W = bmp_.DIBWidth();
    H = bmp_.DIBHeight();
    if (!PassesSizeLimit(W, H)) {
        bmp_.ClearUp();
        picNoAutoRedraw_.setPicture(nullptr);
        return Refuse(Refusal::BMPTooBig);
    }
    // Laid over white inside bmp_ first, so that the copy below takes finished colours and no
    // alpha.
    if (bmp_.DIBhasAlpha()) {
        bmp_.Display_DIB_With_Alpha(bmp_, bmp_.DIBhDC(), 0xFFFFFF, false, false, 8, 0xC0C0C0, 0xFFFFFF, 25);
        bmp_.setDIBhasAlpha(false);
    }
    if (!LoadDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        bmp_.ClearUp();
        return Refuse(Refusal::RunTime);
    }
    // Painting into the 32-bit canvas brings every BMP to the same depth, whatever the file's own.
    LoadDIB.PaintFromDIBtoDIB(bmp_, LoadDIB);
    bmp_.ClearUp();
    return true;
}

// Replaces the image PictureRoute made. That image is dropped first, so a failure here fails the
// whole load, without a message.
bool SecondImageLoader::TileBMPReread() {
    LoadDIB.ClearUp();
    if (!LoadDIB.CreateDIBFromFile(file_, kLoadLimit, false, false) || LoadDIB.DIBWidth() < 1 ||
        LoadDIB.DIBHeight() < 1)
        return Refuse(Refusal::Silent);
    W = LoadDIB.DIBWidth();
    H = LoadDIB.DIBHeight();
    if (LoadDIB.DIBhasAlpha()) {
        LoadDIB.Display_DIB_With_Alpha(LoadDIB, LoadDIB.DIBhDC(), 0xFFFFFF, false, false, 8, 0xC0C0C0,
                                       0xFFFFFF, 25);
        LoadDIB.setDIBhasAlpha(false);
    }
    return true;
}

bool SecondImageLoader::MetafileRoute() {
    if (!emf_.Load_EMForWMF(file_, LoadDIB, &picNoAutoRedraw_) || !LoadDIB.DIBhDIB())
        return Refuse(Refusal::Metafile);
    W = LoadDIB.DIBWidth();
    H = LoadDIB.DIBHeight();
    // The size is tested on the bitmap already drawn, as HeaderSizeOf knows no metafiles. The
    // refusal differs by window only to pick the right text.
    if (!PassesSizeLimit(W, H))
        return Refuse(window_ == Window::Tile ? Refusal::PictureTooBig : Refusal::GdipTooBig);
    return true;
}

bool SecondImageLoader::PictureRoute() {
    picNoAutoRedraw_.setPicture(nullptr);
    // The size the file states is tested before the picture is decoded.
    if (const QSize s = ui::Pictures::StatedSize(file_);
        s.isValid() && s.width() >= 1 && s.height() >= 1 && !PassesSizeLimit(s.width(), s.height()))
        return Refuse(Refusal::PictureTooBig);
    const gdi::PicturePtr pic = ui::Pictures::LoadPicture(file_, kLoadLimit);
    if (!pic || pic->Handle() == 0)
        return Refuse(Refusal::PictureNoHandle);
    picNoAutoRedraw_.setPicture(pic);
    const QSize s = ui::Pictures::SizeOf(pic.get());
    W = s.width();
    H = s.height();
    if (W < 1 || H < 1)
        return Refuse(Refusal::PictureSide);
    // The decoded picture is tested as well, because the stated size may have been missing or
    // different.
    if (!PassesSizeLimit(W, H)) {
        picNoAutoRedraw_.setPicture(nullptr);
        return Refuse(Refusal::PictureTooBig);
    }
    if (!LoadDIB.CreateDIBFromPic(pic.get(), true))
        return Refuse(Refusal::RunTime);
    // From here W and H describe the bitmap that was built, not the picture it came from.
    W = LoadDIB.DIBWidth();
    H = LoadDIB.DIBHeight();
    return true;
}

// Works apart from LoadFile: LoadDIB, W, H and file_ keep their values. Whatever goes wrong leaves
// ok false and ends in the one message at the end.
bool SecondImageLoader::PasteInto(clsDIB &ioTarget) {
    Hourglass hourglass;
    hourglass.start();
    bool ok = false;
    try {
        if (PasteClipboardPicture(picAuto_) && picAuto_.Picture()) {
            const QSize s = ui::Pictures::SizeOf(picAuto_.Picture().get());
            const int64_t w = s.width(), h = s.height();
            if (w != 0 && h != 0 && PassesSizeLimit(w, h)) {
                // Made aside and moved in only when whole, so a failure keeps the old source.
                clsDIB fresh;
                // Large pictures are read from the clipboard straight into the bitmap: 2000 x 1600
                // = 3,200,000 goes that way, while 1600 x 1200 = 1,920,000 is made from the
                // picture in the box.
                if (w * h > kDirectPastePixels)
                    ok = fresh.PasteFromClipboard(fresh) && fresh.DIBhDIB();
                else
                    ok = fresh.CreateDIBFromPic(picAuto_.Picture().get(), true);
                if (ok)
                    ioTarget.TakeImageFrom(fresh);
            }
        }
    } catch (...) {
        ok = false;
    }
    // Emptied on success and failure alike, so the hidden box does not keep a second copy of the
    // image.
    picAuto_.setPicture(nullptr);
    if (!ok) {
        // The hourglass is put back only when the function returns, which is after the message
        // closes; without this line the message would be shown under it.
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
    }
    return ok;
}
