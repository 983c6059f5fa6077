// The file browser's loader: the browser's formats by name, the dispatch by the format the bytes
// name (by extension where they name none), one route per reader, the size limits taken from each
// file's header before it is decoded (and handed to the decoder), and the reduced JPEG thumbnail
// decoder.
#include "files/browser/BrowseLoader.h"

#include "app/basQvMainProState.h"
#include "codecs/basImageSize.h"
#include "codecs/icons/basICOaux.h"
#include "core/DIBViews.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/gdiplus/Jpeg.h"
#include "platform/gdiplus/PictureFile.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int64_t kPlatformBMPPixels = 3000000;

bool Within(int64_t inW, int64_t inH) {
    return PassesImageSizeTest(inW, inH);
}

// The header's size within the limits; a header that cannot be read fails as well.
bool HeaderWithin(const QString &inFileSpec, const QString &inExt) {
    int64_t w = 0, h = 0;
    return PeekImageSize(inFileSpec, inExt, w, h) && Within(w, h);
}

bool Occurs(const QString &inExt, const char *inList) {
    return QString::fromLatin1(inList).contains(inExt);
}

// The formats the browser lists (its filters' extensions): a file of any other name is no picture
// of the browser, whatever its bytes.
constexpr const char *kBrowsedFormats =
    ".BMP/.GIF/.JPG/.JPEG/.JPE/.WMF/.EMF/.TGA/.PCX/.PNG/.APNG/.TIF/.TIFF/"
    ".ICO/.CUR/.ANI/.JP2/.J2K/.PSD/.PICT/.PCT/.JNG/.PBM/.PGM/.PPM/.HDR/.EXR";

// The upper-case extension of a file the browser takes, or empty for any other name.
QString BrowsedExtension(const QString &inFileSpec) {
    if (inFileSpec.size() <= 4)
        return QString();
    const QString ext = ParseFilePath(inFileSpec, 6).toUpper();
    return ext.size() >= 2 && QString::fromLatin1(kBrowsedFormats).split(u'/').contains(ext) ? ext
                                                                                             : QString();
}

struct Hourglass {
    Hourglass() { ui::Screen::setMousePointer(ui::vbHourglass); }
    ~Hourglass() { ui::Screen::setMousePointer(ui::vbDefault); }
};

// After the header: false for a picture beyond the size limits (nothing is decoded then); else
// sets the smallest DCT scale n/8 whose picture, as libjpeg sizes it, still covers the fit of the
// box, so the thumbnail is only ever shrunk.
bool ChooseThumbnailScale(jpeg_decompress_struct &cinfo, int32_t inBoxW, int32_t inBoxH) {
    if (!Within(cinfo.image_width, cinfo.image_height))
        return false;
    int32_t fw = 0, fh = 0;
    FitSizeInBox(int32_t(cinfo.image_width), int32_t(cinfo.image_height), inBoxW, inBoxH, fw, fh, false);
    cinfo.scale_denom = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        cinfo.scale_num = n;
        jpeg_calc_output_dimensions(&cinfo);
        if (int64_t(cinfo.output_width) >= fw && int64_t(cinfo.output_height) >= fh)
            break;
    }
    return true;
}

// Reads the header of inData and chooses the thumbnail's scale; false when libjpeg cannot read it
// or the picture is beyond the limits. The caller destroys cinfo either way.
bool ReadThumbnailHeader(jpeg_decompress_struct &cinfo, const uint8_t *inData, size_t inSize, int32_t inBoxW,
                         int32_t inBoxH) {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, inData, static_cast<unsigned long>(inSize));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    cinfo.out_color_space = JCS_RGB;
    return ChooseThumbnailScale(cinfo, inBoxW, inBoxH);
}

// Decodes inData at the scale ChooseThumbnailScale gives into outImage (RGB888).
bool DecodeJPEGReduced(const uint8_t *inData, size_t inSize, int32_t inBoxW, int32_t inBoxH, QImage &outImage,
                       int32_t &outFullW, int32_t &outFullH) {
    jpeg_decompress_struct cinfo;
    gdiplus::JpegErrorTrap err;
    gdiplus::JpegScanBound bound;
    cinfo.err = err.Manager();
    // Everything the jump may skip lives outside this frame or is trivially destructible.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!ReadThumbnailHeader(cinfo, inData, inSize, inBoxW, inBoxH)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    bound.Watch(cinfo);
    outFullW = int32_t(cinfo.image_width);
    outFullH = int32_t(cinfo.image_height);
    outImage = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (outImage.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    outImage.fill(Qt::white);
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = outImage.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

std::span<const uint8_t> BytesOf(const QByteArray &inRaw) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(inRaw.constData()),
                                    size_t(inRaw.size()));
}

// The bytes of a file of 4 bytes to 2 GB for libjpeg: read whole, once, into one buffer of the
// file's size, only when its first two are a start of image (libjpeg reads no other file past
// them), else nothing, as for a file of another size or one that cannot be read. outFormat, where
// given, receives the format the file's first bytes name (for a JPEG, past all its fill bytes;
// None for a file that cannot be read).
QByteArray JPEGSourceBytes(const QString &inFileSpec, gdiplus::PictureFormat *outFormat = nullptr) {
    if (outFormat)
        *outFormat = gdiplus::PictureFormat::None;
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.size() < 4 || f.size() > (int64_t(1) << 31))
        return QByteArray();
    char start[2] = {};
    if (f.read(start, 2) != 2)
        return QByteArray();
    if (uint8_t(start[0]) != 0xFF || uint8_t(start[1]) != 0xD8) {
        if (outFormat && f.seek(0))
            *outFormat = gdiplus::PictureFormatOfDevice(f);
        return QByteArray();
    }
    QByteArray whole(qsizetype(f.size()), Qt::Uninitialized);
    whole[0] = start[0], whole[1] = start[1];
    const qint64 rest = f.read(whole.data() + 2, whole.size() - 2);
    if (rest < 0)
        return QByteArray();
    whole.truncate(qsizetype(2 + rest)); // a file cut since its size was read
    if (outFormat)
        *outFormat = gdiplus::PictureFormatOf(BytesOf(whole));
    return whole;
}

// Decodes a JPEG file straight into inDIB (32 bits, opaque), at the smallest scale n/8 whose
// picture still covers inCoverW x inCoverH (the whole picture for 0 x 0). False, inDIB untouched,
// for a file libjpeg cannot read or give as RGB and for a header whose size breaks the limits;
// false as well for a file cut short (inDIB may then hold part of the picture). outTooManyScans
// tells a file refused for its scans, which no other reader is to be given.
bool DecodeJPEGIntoDIB(const QString &inFileSpec, clsDIB &inDIB, int32_t inCoverW, int32_t inCoverH,
                       int32_t &outFullW, int32_t &outFullH, bool &outTooManyScans) {
    outTooManyScans = false;
    const QByteArray raw = JPEGSourceBytes(inFileSpec);
    if (raw.isEmpty())
        return false;
    jpeg_decompress_struct cinfo;
    gdiplus::JpegErrorTrap err;
    gdiplus::JpegScanBound bound;
    cinfo.err = err.Manager();
    // Everything the jump may skip is trivially destructible.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        outTooManyScans = bound.Exceeded();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    bound.Watch(cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(raw.constData()),
                 static_cast<unsigned long>(raw.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !Within(cinfo.image_width, cinfo.image_height) ||
        (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
         cinfo.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int32_t fullW = int32_t(cinfo.image_width), fullH = int32_t(cinfo.image_height);
    unsigned num = 8;
    if (inCoverW > 0 && inCoverH > 0)
        for (unsigned n = 1; n < 8; ++n)
            if ((uint64_t(fullW) * n + 7) / 8 >= uint64_t(inCoverW) &&
                (uint64_t(fullH) * n + 7) / 8 >= uint64_t(inCoverH)) {
                num = n;
                break;
            }
    cinfo.scale_num = num;
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_BGRA; // the bitmap's byte order, opaque
    jpeg_calc_output_dimensions(&cinfo);
    const int32_t w = int32_t(cinfo.output_width), h = int32_t(cinfo.output_height);
    PixelArrayView px;
    if (w < 1 || h < 1 || !inDIB.CreateBlankDIB(w, h, 32, kWhite) ||
        (MapDIBToPixelArray(px, inDIB), !px.attached()) || px.width() != w || px.height() != h) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The bitmap's memory holds its bottom row first unless it is top-down.
    const bool topDown = inDIB.BottomUp();
    jpeg_start_decompress(&cinfo);
    // A file cut short is refused, as File > Open refuses it: its bytes end while the decoder
    // still wants picture data, or, for a picture of several scans, before the scans are all there.
    const bool cutInScans = err.CutInScans();
    while (!cutInScans && cinfo.output_scanline < cinfo.output_height) {
        const int32_t y = int32_t(cinfo.output_scanline);
        JSAMPROW row = reinterpret_cast<JSAMPROW>(px.row(topDown ? y : h - 1 - y));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cutInScans || err.CutInRows()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    px.detach();
    outFullW = fullW;
    outFullH = fullH;
    return true;
}

} // namespace

int32_t JPEGThumbnailScale(const uint8_t *inData, size_t inSize, int32_t inBoxW, int32_t inBoxH) {
    jpeg_decompress_struct cinfo;
    gdiplus::JpegErrorTrap err;
    cinfo.err = err.Manager();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    const int32_t n =
        ReadThumbnailHeader(cinfo, inData, inSize, inBoxW, inBoxH) ? int32_t(cinfo.scale_num) : 0;
    jpeg_destroy_decompress(&cinfo);
    return n;
}

bool DecodeJPEGThumbnail(const QString &inFileSpec, int32_t inBoxW, int32_t inBoxH, QImage &outTile) {
    const QByteArray raw = JPEGSourceBytes(inFileSpec);
    return !raw.isEmpty() &&
           DecodeJPEGThumbnail(BytesOf(raw).data(), size_t(raw.size()), inBoxW, inBoxH, outTile);
}

bool DecodeJPEGThumbnail(const uint8_t *inData, size_t inSize, int32_t inBoxW, int32_t inBoxH,
                         QImage &outTile) {
    QImage reduced;
    int32_t fullW = 0, fullH = 0;
    if (!DecodeJPEGReduced(inData, inSize, inBoxW, inBoxH, reduced, fullW, fullH))
        return false;
    int32_t fw = 0, fh = 0;
    FitSizeInBox(fullW, fullH, inBoxW, inBoxH, fw, fh, false);
    if (fw < 1 || fh < 1)
        return false;
    outTile = (reduced.width() == fw && reduced.height() == fh)
                  ? reduced.convertToFormat(QImage::Format_RGB32)
                  : reduced.scaled(fw, fh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
    return !outTile.isNull();
}

bool TileToDIB(const QImage &inTile, clsDIB &inDIB) {
    const int32_t w = inTile.width(), h = inTile.height();
    if (inTile.format() != QImage::Format_RGB32 || w < 1 || h < 1 || !inDIB.CreateBlankDIB(w, h, 32, kWhite))
        return false;
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached() || px.width() != w || px.height() != h)
        return false;
    // The bitmap's memory holds its bottom row first unless it is top-down.
    const bool topDown = inDIB.BottomUp();
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(px.row(topDown ? y : h - 1 - y), inTile.constScanLine(y), size_t(w) * 4);
    return true;
}

bool LoadJPEGThumbnail(const QString &inFileSpec, clsDIB &inDIB, int32_t inBoxW, int32_t inBoxH) {
    QImage tile;
    return DecodeJPEGThumbnail(inFileSpec, inBoxW, inBoxH, tile) && TileToDIB(tile, inDIB);
}

// ---- the decoding ahead ---------------------------------------------------------------------------

ThumbnailPrefetch::~ThumbnailPrefetch() {
    Stop();
}

void ThumbnailPrefetch::Start(const QStringList &inFiles, int inWorkers) {
    Stop();
    size_t queued = 0; // counted under the lock: the first worker takes from the queue at once
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        for (const QString &f : inFiles)
            if (IsJPEGName(f) && !done_.count(f))
                queue_.push_back(f);
        stop_ = false;
        queued = queue_.size();
    }
    for (int i = 0; i < inWorkers && size_t(i) < queued; ++i)
        workers_.emplace_back([this] { Work(); });
}

void ThumbnailPrefetch::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    ready_.notify_all();
    for (std::thread &t : workers_)
        t.join();
    workers_.clear();
}

void ThumbnailPrefetch::Clear() {
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    done_.clear();
    busy_.clear();
}

bool ThumbnailPrefetch::IsJPEGName(const QString &inFileSpec) {
    const QString e = ParseFilePath(inFileSpec, 6).toUpper();
    return e == ".JPG" || e == ".JPEG" || e == ".JPE";
}

void ThumbnailPrefetch::Work() {
    for (;;) {
        QString f;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_ || queue_.empty())
                return;
            f = queue_.front();
            queue_.pop_front();
            busy_.insert(f);
        }
        // Queued by its name, decoded only when its first bytes are a JPEG's (or name no other
        // format): a PNG called .jpg leaves no result, its load goes the PNG's way. The file is read
        // whole only to be decoded.
        gdiplus::PictureFormat format = gdiplus::PictureFormat::None;
        const QByteArray raw = JPEGSourceBytes(f, &format);
        const bool jpeg = format == gdiplus::PictureFormat::JPEG || format == gdiplus::PictureFormat::None;
        Result r;
        r.ok = jpeg && !raw.isEmpty() &&
               DecodeJPEGThumbnail(BytesOf(raw).data(), size_t(raw.size()), 100, 100, r.tile);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_.erase(f);
            if (jpeg)
                done_[f] = std::move(r);
        }
        ready_.notify_all();
    }
}

int ThumbnailPrefetch::Take(const QString &inFileSpec, QImage &outTile) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto queued = [&] { return std::find(queue_.begin(), queue_.end(), inFileSpec); };
    if (const auto q = queued(); q != queue_.end()) {
        queue_.erase(q);
        if (!Yield || stop_ || workers_.empty())
            return -1; // not begun: the caller decodes it itself
        queue_.push_front(inFileSpec);
    }
    // One that a worker is decoding (or is about to) is waited for.
    const auto pending = [&] { return busy_.count(inFileSpec) != 0 || queued() != queue_.end(); };
    if (!Yield) {
        ready_.wait(lock, [&] { return !pending(); });
    } else {
        while (pending()) {
            if (ready_.wait_for(lock, std::chrono::milliseconds(8), [&] { return !pending(); }))
                break;
            lock.unlock();
            Yield();
            lock.lock();
        }
    }
    const auto it = done_.find(inFileSpec);
    if (it == done_.end())
        return -1;
    const int ok = it->second.ok ? 1 : 0;
    outTile = std::move(it->second.tile);
    done_.erase(it);
    return ok;
}

bool BrowseLoader::LoadPicFileToDIBbrowse(const QString &inFileSpec, clsDIB &inDIB, bool inForThumbnail) {
    ui::DoEvents();
    Hourglass hourglass;
    const QString ext = BrowsedExtension(inFileSpec);
    if (ext.isEmpty())
        return false;
    try {
        // Taken by its name, read by its bytes: the route of the format they name.
        return Dispatch(inFileSpec,
                        ReadingExtensionWithin(inFileSpec, ext, QString::fromLatin1(kBrowsedFormats)), inDIB,
                        inForThumbnail);
    } catch (const std::exception &) {
        return false;
    }
}

bool BrowseLoader::LoadPicFileToDIBcover(const QString &inFileSpec, clsDIB &inDIB, int32_t inCoverW,
                                         int32_t inCoverH, int32_t &outFullW, int32_t &outFullH) {
    const QString ext = BrowsedExtension(inFileSpec);
    if (!ext.isEmpty() && Occurs(ReadingExtension(inFileSpec, ext), ".JPG/.JPEG/.JPE")) {
        ui::DoEvents();
        Hourglass hourglass;
        bool tooManyScans = false;
        if (DecodeJPEGIntoDIB(inFileSpec, inDIB, inCoverW, inCoverH, outFullW, outFullH, tooManyScans))
            return true;
        if (tooManyScans)
            return false;
    }
    if (!LoadPicFileToDIBbrowse(inFileSpec, inDIB, false))
        return false;
    outFullW = inDIB.DIBWidth();
    outFullH = inDIB.DIBHeight();
    return true;
}

bool BrowseLoader::Dispatch(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB,
                            bool inForThumbnail) {
    if (Occurs(inExt, ".JP2/.J2K/.PSD/.PICT/.PCT/.JNG/.PBM/.PGM/.PPM/.HDR/.EXR"))
        return gFreeImageAvailable && FreeImageRoute(inFileSpec, inDIB);
    if (inExt == ".CUR" || inExt == ".ICO")
        return IconRoute(inFileSpec, inDIB, inExt == ".ICO" ? 1 : 2);
    if (inExt == ".ANI")
        return AniRoute(inFileSpec, inDIB);
    if (inExt == ".TGA")
        return TGARoute(inFileSpec, inDIB);
    if (inExt == ".PCX")
        return PCXRoute(inFileSpec, inDIB);
    if (inExt == ".APNG" || inExt == ".PNG")
        return PNGRoute(inFileSpec, inExt, inDIB);
    if (Occurs(inExt, ".TIF/.TIFF"))
        return TIFFRoute(inFileSpec, inExt, inDIB, inForThumbnail);
    if (inExt == ".BMP")
        return BMPRoute(inFileSpec, inDIB);
    return PictureRoute(inFileSpec, inExt, inDIB, inForThumbnail);
}

bool BrowseLoader::FreeImageRoute(const QString &inFileSpec, clsDIB &inDIB) {
    // The library's reader holds the size the header announces to the limit before the pixels.
    int32_t w = 0, h = 0, bpp = 0;
    return FreeImageLoadToDIB(inFileSpec, inDIB, true, w, h, bpp, kPictureLimit, kWhite) && Within(w, h) &&
           inDIB.DIBhDIB() != 0;
}

bool BrowseLoader::IconRoute(const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType) {
    const int32_t r = LoadIconFileToDIB(cICO, inFileSpec, inDIB, inFileType, false, gGdiPlusAvailable, 0,
                                        true, false, kWhite);
    if (r == -1 || r == -2 || inDIB.DIBhDIB() == 0)
        return false;
    cICO.ClearUp();
    return true;
}

bool BrowseLoader::AniRoute(const QString &inFileSpec, clsDIB &inDIB) {
    if (cCurANI.OpenANI(inFileSpec) != 0 || !cCurANI.HasCursor())
        return false;
    int32_t w = 0, h = 0;
    cCurANI.GetFrameWidthAndHeight(inFileSpec, w, h, 0);
    if (!(w == h && w >= 32 && w <= 48))
        w = h = 32;
    // The cursor's drawing knows the two standard sides; every other side is drawn at 32.
    if (w != 48)
        w = h = 32;
    // The cursor loaded by the open above draws (the size query reads only the file's bytes).
    if (!inDIB.CreateBlankDIB(w, h, 32, kWhite)) {
        cCurANI.ClearUp();
        return false;
    }
    const bool ok = cCurANI.FrameDraw(inDIB.DIBhDC(), 0, clsCurANI::DI_NORMAL, w, h, -1);
    cCurANI.ClearUp();
    return ok;
}

bool BrowseLoader::TGARoute(const QString &inFileSpec, clsDIB &inDIB) {
    if (!HeaderWithin(inFileSpec, QStringLiteral(".TGA")))
        return false;
    cTGA.LoadTGA(inFileSpec, true, kPictureLimit);
    if (!cTGA.isTGA())
        return false;
    const int32_t w = cTGA.TGAWidth(), h = cTGA.TGAHeight();
    if (!Within(w, h) || !inDIB.CreateBlankDIB(w, h, 32, kWhite))
        return false;
    cTGA.DrawTGA(inDIB.DIBhDC());
    if (cTGA.AlphaChannelTGA() && cTGA.ArrAlphaExistTGA()) {
        Array2D<uint8_t> plane;
        cTGA.getAlphaByteTGA(plane);
        inDIB.setDIBhasAlpha(true);
        inDIB.Display_DIB_With_Alpha_2(inDIB, inDIB.DIBhDC(), plane, kWhite, false, false, 8, 0xC0C0C0,
                                       kWhite, 25);
        inDIB.setDIBhasAlpha(false);
    }
    cTGA.ClearUp();
    return true;
}

bool BrowseLoader::PCXRoute(const QString &inFileSpec, clsDIB &inDIB) {
    if (!HeaderWithin(inFileSpec, QStringLiteral(".PCX")))
        return false;
    cPCX.LoadPCX(inFileSpec, kPictureLimit);
    if (!cPCX.IsPCX())
        return false;
    const int32_t w = cPCX.PCXWidth(), h = cPCX.PCXHeight();
    if (!Within(w, h) || !inDIB.CreateBlankDIB(w, h, 32, kWhite))
        return false;
    cPCX.DrawPCX(inDIB.DIBhDC());
    cPCX.ClearUp();
    return true;
}

bool BrowseLoader::PNGRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB) {
    if (gGdiPlusAvailable)
        return GdipLoad(inFileSpec, inExt, inDIB);
    if (!gZlibAvailable)
        return false;
    cPNG.ClearUp();
    cPNG.setZLib_To_Use_On_Load(1);
    if (!ScanPNGChunks(inFileSpec) || !Within(gPNGWidth, gPNGHeight))
        return false;
    cPNG.setUseOwnerBkgdColor(true);
    if (gPNGColorType == 4 || gPNGColorType == 6)
        cPNG.setBKGDColorToUse(kWhite);
    else if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= kWhite)
        cPNG.setBKGDColorToUse(gPNGTransparentColor);
    else
        cPNG.setBKGDColorToUse(kWhite);
    if (cPNG.OpenPNG(inFileSpec, kPictureLimit, false) != 0)
        return false;
    const int32_t w = cPNG.Width(), h = cPNG.Height();
    if (!Within(w, h) || !inDIB.CreateBlankDIB(w, h, 32, kWhite))
        return false;
    cPNG.DrawPNG(inDIB.DIBhDC(), 0, 0, w, h, false);
    cPNG.ClearUp();
    return true;
}

bool BrowseLoader::TIFFRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB,
                             bool inForThumbnail) {
    if (!gGdiPlusAvailable)
        return false;
    if (!inForThumbnail)
        return GdipLoad(inFileSpec, inExt, inDIB);
    // A thumbnail decodes the whole page: a header beyond the limits is an invalid tile.
    if (!HeaderWithin(inFileSpec, inExt))
        return false;
    int32_t bw = 100, bh = 100, bg = kWhite;
    return GdipLoadThumbnail(inFileSpec, inDIB, bw, bh, bg, false, kPictureLimit, false);
}

bool BrowseLoader::GdipLoad(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB) {
    if (!HeaderWithin(inFileSpec, inExt))
        return false;
    bool alpha = false;
    if (!GdipLoadFileToDIB(inFileSpec, inDIB, alpha, kPictureLimit, kWhite, 25, 100, true, 0, 0, -1, -1, true,
                           0, nullptr) ||
        !Within(inDIB.DIBWidth(), inDIB.DIBHeight()))
        return false;
    if (inExt != ".PNG" && inExt != ".APNG")
        return true;
    if (!ScanPNGChunks(inFileSpec))
        return false;
    if (gPNGBitsPerPixel == 32 || gPNGTransparentColor < 0 || gPNGTransparentColor >= kWhite ||
        gPNGBitsPerPixel == 1)
        return true;
    const int32_t bgd = gPNGColorType == 3 && gPNGPaletteAlpha ? kWhite : gPNGTransparentColor;
    return GdipLoadFileToDIB(inFileSpec, inDIB, alpha, kPictureLimit, bgd, 25, 100, true, 0, 0, -1, -1, true,
                             0, nullptr);
}

bool BrowseLoader::BMPRoute(const QString &inFileSpec, clsDIB &inDIB) {
    int64_t w = 0, h = 0;
    if (!PeekImageSize(inFileSpec, QStringLiteral(".BMP"), w, h) || w <= 0 || h <= 0)
        return false;
    if (w * h > kPlatformBMPPixels)
        return PlatformPicture(inFileSpec, QStringLiteral(".BMP"), inDIB);
    if (!Within(w, h))
        return false;
    mWorkDIB.ClearUp();
    if (!mWorkDIB.CreateDIBFromFile(inFileSpec, kPictureLimit, false, false) ||
        !Within(mWorkDIB.DIBWidth(), mWorkDIB.DIBHeight())) {
        mWorkDIB.ClearUp();
        return false;
    }
    if (mWorkDIB.DIBhasAlpha()) {
        mWorkDIB.Display_DIB_With_Alpha(mWorkDIB, mWorkDIB.DIBhDC(), kWhite, false, false, 8, 0xC0C0C0,
                                        kWhite, 25);
        mWorkDIB.setDIBhasAlpha(false);
    }
    const bool ok = inDIB.CreateBlankDIB(mWorkDIB.DIBWidth(), mWorkDIB.DIBHeight(), 32, kWhite);
    if (ok)
        inDIB.PaintFromDIBtoDIB(mWorkDIB, inDIB);
    mWorkDIB.ClearUp();
    return ok;
}

bool BrowseLoader::PictureRoute(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB,
                                bool inForThumbnail) {
    if (Occurs(inExt, ".WMF/.EMF"))
        return cEMF.Load_EMForWMF(inFileSpec, inDIB, nullptr) && inDIB.DIBhDIB() != 0;
    if (Occurs(inExt, ".JPG/.JPEG/.JPE") && gGdiPlusAvailable && inForThumbnail) {
        QImage tile;
        const int ahead = Prefetch.Take(inFileSpec, tile);
        if (ahead == 0)
            return false;
        if (ahead == 1)
            return TileToDIB(tile, inDIB);
        return LoadJPEGThumbnail(inFileSpec, inDIB, 100, 100);
    }
    return PlatformPicture(inFileSpec, inExt, inDIB);
}

bool BrowseLoader::PlatformPicture(const QString &inFileSpec, const QString &inExt, clsDIB &inDIB) {
    // The header's size is judged before the picture is decoded.
    if (!HeaderWithin(inFileSpec, inExt))
        return false;
    const gdi::PicturePtr pic = ui::Pictures::LoadPicture(inFileSpec, kPictureLimit);
    if (!pic || pic->Handle() == 0)
        return false;
    const QSize s = ui::Pictures::SizeOf(pic.get());
    if (s.width() <= 0 || s.height() <= 0 || !Within(s.width(), s.height()))
        return false;
    return inDIB.CreateDIBFromPic(pic.get(), true);
}
