// Loading images through the graphics library into 32-bit bitmaps, and the two pixel passes shared
// with resampling (the alpha-in-use test and the un-premultiplication).
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Stream.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/PagePopulator.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The kind of picture the steps after the decoding go by (alpha, frames): the last four characters
// of the path in capitals, or the extension of the format the file's first bytes name when the name
// is none of that format's (a PNG called .jpg keeps its alpha); empty for a path of four characters
// or fewer.
QString KeyOfReading(const QString &path, const QString &ext, const QString &reading) {
    if (path.size() <= 4)
        return QString();
    return reading != ext ? reading : path.right(4).toUpper();
}
QString ExtensionKey(const QString &path) {
    const QString ext = ParseFilePath(path, 6).toUpper();
    return KeyOfReading(path, ext, ReadingExtension(path, ext));
}
QString ExtensionKey(const QString &path, std::span<const uint8_t> head) {
    const QString ext = ParseFilePath(path, 6).toUpper();
    return KeyOfReading(path, ext, ReadingExtension(head, ext));
}
// The key looked for as a part of the list text (an empty key is found in every list).
bool KeyIn(const QString &key, const char *list) {
    return QString::fromLatin1(list).contains(key);
}

constexpr const char *kMultiFrameKinds = ".TIF/TIFF/.GIF";
constexpr const char *kKindsWithoutAlpha = ".JPG/JPEG/.JPE/.GIF";
constexpr const char *kJPEGKinds = ".JPG/JPEG/.JPE";

// Tells the caller that the limit refused the picture, where it asks.
void Tell(bool *outOverLimit, bool over) {
    if (outOverLimit)
        *outOverLimit = over;
}

bool SelectFrame(gdiplus::Image &img, const gdiplus::GUID &dim, int32_t index, bool *outOverLimit = nullptr) {
    uint32_t count = 0;
    img.GetFrameCount(dim, &count);
    if (count > 0 && uint32_t(index) < count) {
        const gdiplus::Status s = img.SelectActiveFrame(dim, uint32_t(index));
        Tell(outOverLimit, s == gdiplus::Status::ValueOverflow);
        return s == gdiplus::Status::Ok;
    }
    return true; // the default frame stays
}

// Steps 3 to 6 of the whole-image loaders: the destination, the target, the drawing.
bool DrawIntoTarget(gdiplus::Image &img, clsDIB &inDIB, int32_t inBgdColor, bool &inCreate, int32_t inLeft,
                    int32_t inTop, int32_t inWidth, int32_t inHeight, bool inHighQuality,
                    bool inPixelOffset) {
    const int32_t w = int32_t(img.GetWidth()), h = int32_t(img.GetHeight());
    if (!(inWidth >= 32 && inHeight >= 32 && inLeft + inWidth >= 32 && inTop + inHeight >= 32 &&
          inLeft <= inWidth - 32 && inTop <= inHeight - 32)) {
        inLeft = 0, inTop = 0, inWidth = w, inHeight = h;
    }
    if (!inCreate && (inDIB.DIBWidth() != inWidth || inDIB.DIBHeight() != inHeight))
        inCreate = true;
    if (inCreate && !inDIB.CreateBlankDIB(inWidth, inHeight, 32, inBgdColor))
        return false;
    auto g = gdiplus::Graphics::FromHDC(inDIB.DIBhDC());
    if (!g)
        return false;
    using IM = gdiplus::InterpolationMode;
    if (g->SetInterpolationMode(inHighQuality ? IM::HighQualityBicubic : IM::NearestNeighbor) !=
        gdiplus::Status::Ok)
        return false;
    if (inPixelOffset && g->SetPixelOffsetMode(gdiplus::PixelOffsetMode::HighQuality) != gdiplus::Status::Ok)
        return false;
    return g->DrawImage(img, inLeft, inTop, inWidth, inHeight, 0, 0, w, h, gdiplus::Unit::Pixel) ==
           gdiplus::Status::Ok;
}

// PNG and JPEG bytes decoded straight into a new bitmap when the steps of DrawIntoTarget would
// draw the whole picture at its own size into a new bitmap (holding the background colour): the
// same pixels, with no decoded image in between. Declined when the bytes are of another kind
// or the picture goes another way (the caller then takes that); on a failure the bitmap is kept.
gdiplus::Status DecodeIntoTarget(std::span<const uint8_t> bytes, clsDIB &inDIB, int32_t inBgdColor,
                                 bool &inCreate, int32_t inLeft, int32_t inTop, int32_t inWidth,
                                 int32_t inHeight, const gdiplus::PixelLimit &inLimit,
                                 const DecodeWatcher *inWatcher = nullptr) {
    clsDIB fresh;
    // The new bitmap's pages are made present on other cores ahead of the decoder's rows; gone
    // (its threads stopped) before the bitmap can be.
    std::optional<sys::PagePopulator> populate;
    const auto place = [&](int32_t w, int32_t h, bool alpha, gdiplus::Image::Placement &where) {
        if (inWidth >= 32 && inHeight >= 32 && inLeft + inWidth >= 32 && inTop + inHeight >= 32 &&
            inLeft <= inWidth - 32 && inTop <= inHeight - 32 &&
            (inLeft != 0 || inTop != 0 || inWidth != w || inHeight != h))
            return false; // a part, or another size
        if (!inCreate && inDIB.DIBWidth() == w && inDIB.DIBHeight() == h)
            return false; // drawn over the bitmap's own pixels
        // An opaque picture writes every byte of every pixel: the background is not painted first.
        gdi::BitmapView v;
        const bool made = alpha ? fresh.CreateBlankDIB(w, h, 32, inBgdColor)
                                : fresh.CreateUnfilledDIB(w, h, 32, inBgdColor);
        if (!made || !gdi::GetBitmapView(fresh.DIBhDIB(), v) || !v.bits)
            return false;
        if (!alpha)
            populate.emplace(v.bits, size_t(v.stride) * size_t(h), !v.topDown);
        where.top = v.topDown ? v.bits : v.bits + size_t(h - 1) * size_t(v.stride);
        where.step = v.topDown ? v.stride : -std::ptrdiff_t(v.stride);
        std::memcpy(&where.under, v.bits, 4);
        if (inWatcher && !alpha) {
            if (inWatcher->begin)
                inWatcher->begin(where.top, where.step, w, h);
            where.rowsDone = inWatcher->rows;
        }
        return true;
    };
    const gdiplus::Status s = gdiplus::Image::DecodeInto(bytes, place, inLimit);
    if (s == gdiplus::Status::Ok) {
        inDIB.TakeImageFrom(fresh);
        inCreate = true;
    }
    return s;
}

// The image of the stream within the limit; null when it does not decode or is beyond the limit.
std::unique_ptr<gdiplus::Image> ImageOfStream(const gdiplus::Stream *stream, const gdiplus::PixelLimit &inLimit,
                                              bool *outOverLimit) {
    gdiplus::Status s = gdiplus::Status::OutOfMemory;
    auto img = stream ? gdiplus::Image::FromStream(*stream, inLimit, &s) : nullptr;
    Tell(outOverLimit, s == gdiplus::Status::ValueOverflow);
    return img;
}

// The image of a copy of the bytes; null when they do not decode.
std::unique_ptr<gdiplus::Image> ImageOfBytes(const std::vector<uint8_t> &inBytes, const gdiplus::PixelLimit &inLimit,
                                             bool *outOverLimit) {
    return ImageOfStream(StreamFromBytes(inBytes).get(), inLimit, outOverLimit);
}

// The image of a file read whole; null when it does not read or decode.
std::unique_ptr<gdiplus::Image> ImageOfFile(const QString &inFileSpec, const gdiplus::PixelLimit &inLimit,
                                            bool *outOverLimit) {
    gdiplus::Status s = gdiplus::Status::OutOfMemory;
    auto img = gdiplus::Image::FromFile(inFileSpec, inLimit, &s);
    Tell(outOverLimit, s == gdiplus::Status::ValueOverflow);
    return img;
}

bool FrameIntoTarget(gdiplus::Image &img, clsDIB &inDIB, int32_t inFrameIndex, bool *outOverLimit = nullptr) {
    if (inFrameIndex > 0 && !SelectFrame(img, gdiplus::FrameDimensionPage, inFrameIndex, outOverLimit))
        return false;
    const int32_t w = int32_t(img.GetWidth()), h = int32_t(img.GetHeight());
    if (!inDIB.CreateBlankDIB(w, h, 32, 0))
        return false;
    auto g = gdiplus::Graphics::FromHDC(inDIB.DIBhDC());
    if (!g)
        return false;
    return g->DrawImage(img, 0, 0, w, h, 0, 0, w, h, gdiplus::Unit::Pixel) == gdiplus::Status::Ok;
}

} // namespace

namespace {

// The last steps of GdipLoadFileToDIB once the picture is in the bitmap: the alpha test (not for
// the kinds without alpha) and the background colour under the pixels at or below the threshold.
void FinishFileLoad(const QString &key, clsDIB &inDIB, bool &inAlphaInUse, int32_t inBgdColor,
                    int32_t inAlphaThreshold, int32_t inOpacityPct, bool inCreate) {
    inAlphaInUse = false;
    if (!KeyIn(key, kKindsWithoutAlpha))
        inAlphaInUse = DIBAlphaInUse(inDIB);
    if (inCreate && inOpacityPct == 100 && inAlphaInUse && inAlphaThreshold > 0) {
        PixelArrayView px;
        MapDIBToPixelArray(px, inDIB);
        const uint8_t r = uint8_t(inBgdColor), g = uint8_t(inBgdColor >> 8), b = uint8_t(inBgdColor >> 16);
        for (int32_t y = 0; y < px.height(); ++y) {
            BGRA *row = px.row(y);
            for (int32_t x = 0; x < px.width(); ++x)
                if (row[x].a <= inAlphaThreshold)
                    row[x].b = b, row[x].g = g, row[x].r = r;
        }
    }
}

void UnpremultiplyIfAlpha(const QString &inFileSpec, clsDIB &inDIB, int32_t inColor) {
    if (inFileSpec.size() >= 5 && !KeyIn(ExtensionKey(inFileSpec), kKindsWithoutAlpha) &&
        DIBAlphaInUse(inDIB))
        UnpremultiplyDIB(inDIB, inColor);
}

} // namespace

bool GdipLoadFileToDIB(const QString &inFileSpec, clsDIB &inDIB, bool &inAlphaInUse,
                       const gdiplus::PixelLimit &inLimit, int32_t inBgdColor, int32_t inAlphaThreshold,
                       int32_t inOpacityPct, bool inCreate, int32_t inLeft, int32_t inTop, int32_t inWidth,
                       int32_t inHeight, bool inHighQuality, int32_t inFrameIndex,
                       const DecodeWatcher *inWatcher, bool *outOverLimit) {
    Tell(outOverLimit, false);
    if (!QFileInfo(inFileSpec).isFile())
        return false;
    auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return false;
    const QString key = ExtensionKey(inFileSpec, *bytes);
    const gdiplus::Status direct = DecodeIntoTarget(*bytes, inDIB, inBgdColor, inCreate, inLeft, inTop, inWidth,
                                                    inHeight, inLimit, inWatcher);
    if (direct != gdiplus::Status::Ok) {
        if (direct != gdiplus::Status::Declined) {
            Tell(outOverLimit, direct == gdiplus::Status::ValueOverflow);
            return false;
        }
        auto stream = gdiplus::Stream::Adopt(std::move(*bytes));
        auto img = ImageOfStream(stream.get(), inLimit, outOverLimit);
        if (!img)
            return false;
        if (inFrameIndex > 0 && KeyIn(key, kMultiFrameKinds)) {
            const bool pages = key == ".TIF" || key == "TIFF";
            if (!SelectFrame(*img, pages ? gdiplus::FrameDimensionPage : gdiplus::FrameDimensionTime,
                             inFrameIndex, outOverLimit))
                return false;
        }
        if (!DrawIntoTarget(*img, inDIB, inBgdColor, inCreate, inLeft, inTop, inWidth, inHeight,
                            inHighQuality, true))
            return false;
    }
    FinishFileLoad(key, inDIB, inAlphaInUse, inBgdColor, inAlphaThreshold, inOpacityPct, inCreate);
    return true;
}

bool GdipLoadBytesToDIB(const std::vector<uint8_t> &inBytes, clsDIB &inDIB, bool &inAlphaInUse,
                        const gdiplus::PixelLimit &inLimit, int32_t inBgdColor, int32_t, int32_t,
                        bool inCreate, int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight,
                        bool inHighQuality, int32_t inFrameIndex, bool *outOverLimit) {
    Tell(outOverLimit, false);
    const gdiplus::Status direct =
        DecodeIntoTarget(inBytes, inDIB, inBgdColor, inCreate, inLeft, inTop, inWidth, inHeight, inLimit);
    if (direct != gdiplus::Status::Ok) {
        if (direct != gdiplus::Status::Declined) {
            Tell(outOverLimit, direct == gdiplus::Status::ValueOverflow);
            return false;
        }
        auto img = ImageOfBytes(inBytes, inLimit, outOverLimit);
        if (!img)
            return false;
        if (inFrameIndex > 0 && !SelectFrame(*img, gdiplus::FrameDimensionPage, inFrameIndex, outOverLimit))
            return false;
        if (!DrawIntoTarget(*img, inDIB, inBgdColor, inCreate, inLeft, inTop, inWidth, inHeight,
                            inHighQuality, false))
            return false;
    }
    inAlphaInUse = DIBAlphaInUse(inDIB);
    return true;
}

bool GdipLoadFileFrameToDIB(const QString &inFileSpec, clsDIB &inDIB, int32_t inColor,
                            const gdiplus::PixelLimit &inLimit, int32_t inFrameIndex, bool *outOverLimit) {
    auto img = ImageOfFile(inFileSpec, inLimit, outOverLimit);
    if (!img)
        return false;
    if (!FrameIntoTarget(*img, inDIB, inFrameIndex, outOverLimit))
        return false;
    UnpremultiplyIfAlpha(inFileSpec, inDIB, inColor);
    return true;
}

bool GdipLoadBytesFrameToDIB(const std::vector<uint8_t> &inBytes, clsDIB &inDIB, int32_t inColor,
                             const gdiplus::PixelLimit &inLimit, int32_t inFrameIndex, bool *outOverLimit) {
    auto img = ImageOfBytes(inBytes, inLimit, outOverLimit);
    if (!img)
        return false;
    if (!FrameIntoTarget(*img, inDIB, inFrameIndex, outOverLimit))
        return false;
    if (DIBAlphaInUse(inDIB))
        UnpremultiplyDIB(inDIB, inColor);
    return true;
}

bool GdipLoadThumbnail(const QString &inFileSpec, clsDIB &inDIB, int32_t &inBoxWidth, int32_t &inBoxHeight,
                       int32_t &inBgdColor, bool inDirect, const gdiplus::PixelLimit &inLimit, bool,
                       bool *outOverLimit) {
    if (inBoxWidth < 16)
        inBoxWidth = 16;
    if (inBoxHeight < 16)
        inBoxHeight = 16;
    if (inBgdColor < 0 || inBgdColor > 0xFFFFFF)
        inBgdColor = 0xFFFFFF;
    auto img = ImageOfFile(inFileSpec, inLimit, outOverLimit);
    if (!img)
        return false;
    const QString key = ExtensionKey(inFileSpec);
    const bool jpeg = KeyIn(key, kJPEGKinds);
    int32_t w = int32_t(img->GetWidth()), h = int32_t(img->GetHeight());
    if (w == 0 || h == 0) {
        // The library could not size it: the platform's own picture loader gets a try at JPEG files,
        // within the same limit.
        if (!jpeg)
            return false;
        auto bytes = sys::ReadFileBytes(inFileSpec);
        QImage pic = bytes ? gdiplus::ReadPicture(
                                 std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), inLimit)
                           : QImage();
        if (pic.isNull() || !inLimit.Allows(pic.width(), pic.height()) ||
            !inDIB.CreateBlankDIB(pic.width(), pic.height(), 32, 0xFFFFFF))
            return false;
        pic = pic.convertToFormat(QImage::Format_RGB32);
        PixelArrayView px;
        MapDIBToPixelArray(px, inDIB);
        for (int32_t y = 0; y < px.height(); ++y) // bottom-up memory
            std::memcpy(px.row(px.height() - 1 - y), pic.constScanLine(y), size_t(px.width()) * 4);
        img = gdiplus::Image::FromHBITMAP(inDIB.DIBhDIB(), 0);
        if (!img)
            return false;
        w = inDIB.DIBWidth(), h = inDIB.DIBHeight();
    }
    int32_t fw = 0, fh = 0;
    FitSizeInBox(w, h, inBoxWidth, inBoxHeight, fw, fh, false);
    if (!inDIB.CreateBlankDIB(fw, fh, 32, inBgdColor))
        return false;
    auto g = gdiplus::Graphics::FromHDC(inDIB.DIBhDC());
    if (!g)
        return false;
    const auto direct = [&]() {
        g->SetInterpolationMode(gdiplus::InterpolationMode::HighQualityBicubic);
        return g->DrawImage(*img, 0, 0, fw, fh, 0, 0, w, h, gdiplus::Unit::Pixel) == gdiplus::Status::Ok;
    };
    if (inDirect)
        return direct();
    auto thumb = img->GetThumbnail(uint32_t(fw), uint32_t(fh));
    if (!thumb)
        return jpeg ? direct() : false;
    return g->DrawImage(*thumb, 0.0f, 0.0f, float(fw), float(fh)) == gdiplus::Status::Ok;
}

void FitSizeInBox(int32_t inWidth, int32_t inHeight, int32_t inBoxWidth, int32_t inBoxHeight,
                  int32_t &outWidth, int32_t &outHeight, bool inForce) {
    if (inWidth <= 0 || inHeight <= 0)
        return;
    if (inBoxWidth < inWidth || inBoxHeight < inHeight || inForce) {
        const float rw = num::Sng(double(inBoxWidth) / inWidth);
        const float rh = num::Sng(double(inBoxHeight) / inHeight);
        if (rw >= rh) {
            outHeight = inBoxHeight;
            outWidth = num::CLng(double(inWidth) * double(rh));
        } else {
            outWidth = inBoxWidth;
            outHeight = num::CLng(double(rw) * double(inHeight));
        }
    } else {
        outWidth = inWidth;
        outHeight = inHeight;
    }
}

bool DIBAlphaInUse(clsDIB &inDIB) {
    if (inDIB.DIBhDIB() == 0 || int64_t(inDIB.DIBSize()) != int64_t(inDIB.DIBWidth()) * inDIB.DIBHeight() * 4)
        return false;
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return false;
    // In use when some alpha byte is neither 0 nor 255, or both occur. Blocks of pixels are taken
    // whole: one whose alpha bytes are all 255 or all 0 says which occurs; any other holds a
    // value between or both, and decides.
    bool seen0 = false, seen255 = false;
    constexpr int32_t kBlock = 64;
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *row = px.row(y);
        for (int32_t x0 = 0; x0 < px.width(); x0 += kBlock) {
            const int32_t n = std::min(kBlock, px.width() - x0);
            uint32_t all = 0xFFFFFFFFu, any = 0;
            for (int32_t x = 0; x < n; ++x) {
                uint32_t p;
                std::memcpy(&p, &row[x0 + x], 4);
                all &= p, any |= p;
            }
            if ((all >> 24) == 255)
                seen255 = true;
            else if ((any >> 24) == 0)
                seen0 = true;
            else
                return true;
            if (seen0 && seen255)
                return true;
        }
    }
    return false;
}

void UnpremultiplyDIB(clsDIB &inDIB, int32_t inColor) {
    if (inDIB.DIBhDIB() == 0 || int64_t(inDIB.DIBSize()) != int64_t(inDIB.DIBWidth()) * inDIB.DIBHeight() * 4)
        return;
    PixelArrayView px;
    MapDIBToPixelArray(px, inDIB);
    if (!px.attached())
        return;
    const uint8_t r = uint8_t(inColor), g = uint8_t(inColor >> 8), b = uint8_t(inColor >> 16);
    // Each pixel depends on itself only, so working in place is working from a copy.
    for (int32_t y = 0; y < px.height(); ++y) {
        BGRA *row = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x) {
            BGRA &p = row[x];
            if (p.a >= 1 && p.a <= 254) {
                const auto un = [&](uint8_t c) {
                    const int32_t v = num::CLng(double(c) * 255.0 / p.a);
                    return uint8_t(v > 255 ? 255 : v);
                };
                p.b = un(p.b), p.g = un(p.g), p.r = un(p.r);
            } else if (p.a == 0 && p.b == 0 && p.g == 0 && p.r == 0) {
                p.b = b, p.g = g, p.r = r;
            }
        }
    }
}

std::unique_ptr<gdiplus::Stream> StreamFromBytes(const std::vector<uint8_t> &inBytes) {
    return gdiplus::Stream::FromBytes(inBytes);
}

// ---- a multi-page file read once ------------------------------------------------------------

namespace {

// The smallest depth that holds the colours of an opaque page (the rule of
// clsDIB::BPPperActualDIB without the 16-colour test): 1, 4, 8 or 24; 0 for a page with alpha or
// with a palette entry in use that is not opaque.
int32_t DepthOfColours(const gdiplus::PixelStore &px) {
    using namespace gdiplus;
    std::vector<uint32_t> colours;
    const auto depth = [&] {
        if (colours.size() <= 2 &&
            std::all_of(colours.begin(), colours.end(), [](uint32_t c) { return c == 0 || c == 0xFFFFFF; }))
            return 1;
        return colours.size() <= 16 ? 4 : colours.size() <= 256 ? 8 : 24;
    };
    if (IsIndexed(px.format())) {
        const size_t entries = size_t(1) << BitsOf(px.format());
        std::vector<uint8_t> used(entries, 0);
        for (int32_t y = 0; y < px.height(); ++y)
            for (int32_t x = 0; x < px.width(); ++x)
                used[px.index(x, y)] = 1;
        for (size_t i = 0; i < entries; ++i) {
            if (!used[i])
                continue;
            const ARGB c = i < px.palette.size() ? px.palette[i] : MakeARGB(255, 0, 0, 0);
            if ((c >> 24) != 255)
                return 0;
            if (std::find(colours.begin(), colours.end(), c & 0xFFFFFF) == colours.end())
                colours.push_back(c & 0xFFFFFF);
        }
        return depth();
    }
    if (px.format() != PixelFormat24bppRGB)
        return 0;
    // Presence tables as BPPperActualDIB keeps them: a pair number for each (blue, red) met and a
    // flag for each (green, pair number); 257 colours settle it.
    constexpr size_t kMax = 256;
    std::vector<uint16_t> pairOf(256 * 256, 0);
    std::vector<uint8_t> seen(256 * (kMax + 2), 0);
    uint16_t pairs = 0;
    for (int32_t y = 0; y < px.height(); ++y) {
        const uint8_t *p = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x, p += 3) {
            uint16_t &pair = pairOf[size_t(p[0]) * 256 + p[2]];
            if (pair == 0) {
                if (colours.size() == kMax)
                    return 24;
                pair = ++pairs;
            }
            uint8_t &flag = seen[size_t(p[1]) * (kMax + 2) + pair];
            if (flag)
                continue;
            if (colours.size() == kMax)
                return 24;
            flag = 1;
            colours.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    }
    return depth();
}

} // namespace

GdipPagedFile::GdipPagedFile() = default;
GdipPagedFile::~GdipPagedFile() = default;

bool GdipPagedFile::Open(const QString &inFileSpec, const gdiplus::PixelLimit &inLimit) {
    m_Image.reset();
    m_FileSpec.clear();
    m_OverLimit = false;
    if (!QFileInfo(inFileSpec).isFile())
        return false;
    auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return false;
    auto stream = gdiplus::Stream::Adopt(std::move(*bytes));
    m_Image = ImageOfStream(stream.get(), inLimit, &m_OverLimit);
    if (!m_Image)
        return false;
    m_FileSpec = inFileSpec;
    return true;
}

int32_t GdipPagedFile::PageCount() const {
    uint32_t n = 0;
    if (m_Image)
        m_Image->GetFrameCount(m_Image->FrameDimension(), &n);
    return int32_t(n);
}

bool GdipPagedFile::SelectPage(int32_t inIndex) {
    m_OverLimit = false;
    if (!m_Image || inIndex < 0)
        return false;
    const gdiplus::Status s = m_Image->SelectActiveFrame(m_Image->FrameDimension(), uint32_t(inIndex));
    m_OverLimit = s == gdiplus::Status::ValueOverflow;
    return s == gdiplus::Status::Ok;
}

int32_t GdipPagedFile::PageWidth() const {
    return m_Image ? int32_t(m_Image->GetWidth()) : 0;
}

int32_t GdipPagedFile::PageHeight() const {
    return m_Image ? int32_t(m_Image->GetHeight()) : 0;
}

bool GdipPagedFile::LoadPageToDIB(clsDIB &inDIB, bool &inAlphaInUse, int32_t inBgdColor,
                                  int32_t inAlphaThreshold, bool inHighQuality) {
    if (!m_Image)
        return false;
    bool create = true;
    if (!DrawIntoTarget(*m_Image, inDIB, inBgdColor, create, 0, 0, -1, -1, inHighQuality, true))
        return false;
    FinishFileLoad(ExtensionKey(m_FileSpec), inDIB, inAlphaInUse, inBgdColor, inAlphaThreshold, 100, create);
    return true;
}

bool GdipPagedFile::LoadPageFrameToDIB(clsDIB &inDIB, int32_t inColor) {
    if (!m_Image || !FrameIntoTarget(*m_Image, inDIB, 0))
        return false;
    UnpremultiplyIfAlpha(m_FileSpec, inDIB, inColor);
    return true;
}

GdipPagedFile::Written GdipPagedFile::SaveOpaquePageAsTIFF(const QString &inFileSpec) {
    if (!m_Image)
        return Written::Failed;
    const int32_t depth = DepthOfColours(m_Image->pixels());
    if (depth == 0)
        return Written::Declined;
    gdiplus::CLSID clsid;
    if (GetEncoderClsid(QStringLiteral("image/tiff"), clsid) < 0)
        return Written::Failed;
    int32_t value = depth;
    gdiplus::EncoderParameters params;
    params.Count = 1;
    params.Parameter[0].Guid = gdiplus::EncoderColorDepth;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = gdiplus::EncoderParameterValueType::Long;
    params.Parameter[0].Value = &value;
    return m_Image->Save(inFileSpec, clsid, &params) == gdiplus::Status::Ok ? Written::Ok : Written::Failed;
}
