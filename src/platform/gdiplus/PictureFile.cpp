// The platform picture loader's reading of a file: the format by the first bytes, the stated size
// before anything is decoded, and each format by the reader that knows its limits.
#include "platform/gdiplus/PictureFile.h"

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Jpeg.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <functional>

namespace gdiplus {

namespace {

bool Starts(std::span<const uint8_t> b, const char *sig, size_t n) {
    return b.size() >= n && std::memcmp(b.data(), sig, n) == 0;
}

uint32_t LE16(std::span<const uint8_t> b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 : 0;
}
uint32_t LE32(std::span<const uint8_t> b, size_t at) {
    return at + 4 <= b.size() ? LE16(b, at) | LE16(b, at + 2) << 16 : 0;
}
uint32_t BE32(std::span<const uint8_t> b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
                                    uint32_t(b[at + 3])
                              : 0;
}

// An image allocation of the toolkit's reader may be at most this many MiB: a picture of the
// stated size fits (25,000,000 pixels at four bytes are 96 MiB), a bigger one is refused there.
constexpr int kToolkitAllocationMiB = 128;

// ---- the headers ---------------------------------------------------------------------------------

// The frame header's size as libjpeg reads it before decoding (the markers before the first scan).
bool JpegStatedSize(std::span<const uint8_t> b, int64_t &w, int64_t &h) {
    jpeg_decompress_struct cinfo;
    JpegErrorTrap err;
    cinfo.err = err.Manager();
    // Only trivially destructible values live in this frame past the jump.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, b.data(), static_cast<unsigned long>(b.size()));
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    if (ok)
        w = cinfo.image_width, h = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

bool BmpStatedSize(std::span<const uint8_t> b, int64_t &w, int64_t &h) {
    if (b.size() < 26 || !Starts(b, "BM", 2))
        return false;
    if (LE32(b, 14) == 12) { // the core header: 16-bit sides
        w = LE16(b, 18), h = LE16(b, 20);
    } else {
        w = int32_t(LE32(b, 18));
        const int64_t hh = int32_t(LE32(b, 22));
        h = hh < 0 ? -hh : hh;
    }
    return true;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool PngStatedSize(std::span<const uint8_t> b, int64_t &w, int64_t &h) {
    // The header chunk comes first, as the decoder requires.
    if (b.size() < 24 || std::memcmp(b.data(), kPngSignature, 8) != 0 ||
        std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    w = BE32(b, 16), h = BE32(b, 20);
    return true;
}

// A TIFF's first page's size: the width and length tags of its first directory, whose bytes
// `fetch(at, n)` gives (fewer when the file holds fewer).
bool TiffStatedSize(const std::function<std::vector<uint8_t>(uint64_t, size_t)> &fetch, int64_t &w,
                    int64_t &h) {
    const std::vector<uint8_t> head = fetch(0, 8);
    if (head.size() < 8 || (head[0] != 'I' && head[0] != 'M'))
        return false;
    const bool big = head[0] == 'M';
    const auto u16 = [big](const uint8_t *p) {
        return big ? uint32_t(p[0]) << 8 | p[1] : uint32_t(p[1]) << 8 | p[0];
    };
    const auto u32 = [&](const uint8_t *p) {
        return big ? u16(p) << 16 | u16(p + 2) : u16(p + 2) << 16 | u16(p);
    };
    const uint64_t at = u32(head.data() + 4);
    const std::vector<uint8_t> count = fetch(at, 2);
    if (count.size() < 2)
        return false;
    const size_t n = u16(count.data());
    const std::vector<uint8_t> dir = fetch(at + 2, n * 12);
    if (dir.size() < n * 12)
        return false;
    // The first entry of each tag is the one libtiff reads (it passes over later ones); one of a
    // type or count other than a SHORT's or a LONG's states nothing this reader trusts.
    bool width = false, length = false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *e = dir.data() + i * 12;
        const uint32_t tag = u16(e), type = u16(e + 2);
        if ((tag != 256 && tag != 257) || (tag == 256 ? width : length))
            continue;
        if ((type != 3 && type != 4) || u32(e + 4) != 1)
            return false;
        const int64_t v = type == 3 ? u16(e + 8) : u32(e + 8);
        (tag == 256 ? w : h) = v;
        (tag == 256 ? width : length) = true;
    }
    return width && length;
}

bool TiffStatedSize(std::span<const uint8_t> b, int64_t &w, int64_t &h) {
    const auto fetch = [b](uint64_t at, size_t n) {
        if (at >= b.size())
            return std::vector<uint8_t>();
        const auto from = b.begin() + std::ptrdiff_t(at);
        return std::vector<uint8_t>(from, from + std::ptrdiff_t(std::min<uint64_t>(n, b.size() - at)));
    };
    return TiffStatedSize(fetch, w, h);
}

// An icon or cursor directory's first entry (the one the toolkit's reader reads): its bytes and
// whether they are a PNG; false for bytes that are no such directory, and for a PNG entry without
// its header chunk first.
struct IconEntry {
    std::span<const uint8_t> data;
    int64_t width = 0, height = 0;
    bool png = false;
};
bool FirstIconEntry(std::span<const uint8_t> b, IconEntry &e) {
    const uint32_t type = LE16(b, 2), count = LE16(b, 4);
    if (b.size() < 22 || LE16(b, 0) != 0 || (type != 1 && type != 2) || count == 0)
        return false;
    const size_t size = LE32(b, 14), offset = LE32(b, 18);
    const size_t dirEnd = 6 + size_t(count) * 16;
    if (dirEnd > b.size() || offset < dirEnd || offset >= b.size())
        return false;
    e.data = b.subspan(offset, std::min(size, b.size() - offset));
    e.width = b[6] ? b[6] : 256;
    e.height = b[7] ? b[7] : 256;
    // A PNG entry is the layer's PNG decoder's, which needs its header.
    e.png = e.data.size() >= 8 && std::memcmp(e.data.data(), kPngSignature, 8) == 0;
    return !e.png || PngStatedSize(e.data, e.width, e.height);
}

// Bytes of a format only the toolkit reads; its reader, or nothing for any other format (those
// that this layer reads, and those that hold pictures of other formats inside them).
std::unique_ptr<QImageReader> PlainFormatReader(QBuffer &buffer) {
    auto reader = std::make_unique<QImageReader>(&buffer);
    reader->setDecideFormatFromContent(true);
    reader->setAllocationLimit(kToolkitAllocationMiB);
    static const QList<QByteArray> plain = {"pbm", "pgm", "ppm", "xbm", "xpm"};
    if (!reader->canRead() || !plain.contains(reader->format().toLower()))
        return nullptr;
    return reader;
}

QByteArray Unowned(std::span<const uint8_t> b) {
    return QByteArray::fromRawData(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// ---- the pictures --------------------------------------------------------------------------------

QImage ImageOfPixels(const PixelStore &px) {
    if (!px.valid())
        return QImage();
    bool alpha = HasAlpha(px.format());
    if (IsIndexed(px.format()))
        alpha = std::any_of(px.palette.begin(), px.palette.end(), [](ARGB c) { return (c >> 24) != 0xFF; });
    QImage img(px.width(), px.height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return img;
    for (int32_t y = 0; y < px.height(); ++y)
        px.readStraight(y, img.scanLine(y)); // blue, green, red, alpha: the 32-bit layout in memory
    return img;
}

QImage Decoded(std::unique_ptr<Decoder> decoder, const PixelLimit &limit) {
    PixelStore px;
    if (!decoder)
        return QImage();
    decoder->SetLimit(limit);
    if (!decoder->Decode(0, px))
        return QImage();
    return ImageOfPixels(px);
}

// The toolkit's picture in the 32-bit forms of this reader: straight alpha when it has any.
QImage ThirtyTwoBit(const QImage &img) {
    if (img.isNull())
        return img;
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage ByToolkit(std::span<const uint8_t> b, const char *format) {
    QByteArray data = Unowned(b);
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kToolkitAllocationMiB);
    return ThirtyTwoBit(reader.read());
}

} // namespace

PictureFormat PictureFormatOf(std::span<const uint8_t> b) {
    if (Starts(b, "\x89PNG\r\n\x1A\n", 8))
        return PictureFormat::PNG;
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        // The first marker, after any fill bytes (0xFF), as libjpeg finds it.
        size_t m = 3;
        while (m < b.size() && b[m] == 0xFF)
            ++m;
        if (m < b.size() && b[m] != 0)
            return PictureFormat::JPEG;
    }
    if (Starts(b, "GIF87a", 6) || Starts(b, "GIF89a", 6))
        return PictureFormat::GIF;
    if (Starts(b, "II*\0", 4) || Starts(b, "MM\0*", 4))
        return PictureFormat::TIFF;
    if (Starts(b, "BM", 2) && b.size() >= 18) {
        // Two letters alone name too many files: the header that follows must be one of the
        // bitmap headers (core, info, the two Adobe ones, OS/2 2, v4, v5).
        const uint32_t header = LE32(b, 14);
        for (uint32_t known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (header == known)
                return PictureFormat::BMP;
    }
    // An icon or cursor directory: four bytes (0, 0, 1 or 2, 0) name too many files as well, so the
    // first entry must be one. A cursor's entry (its hot spot where an icon's has planes and bits)
    // holds less than 512 KB, more than a 256 x 256 entry takes: an uncompressed true-colour TGA
    // begins 0, 0, 2, 0 too, and its pixel depth (8 to 32) stands in the third byte of that size.
    if (b.size() >= kPictureFormatBytes && LE16(b, 0) == 0 && (LE16(b, 2) == 1 || LE16(b, 2) == 2)) {
        const uint32_t count = LE16(b, 4), planes = LE16(b, 10), bits = LE16(b, 12);
        const bool cursor = LE16(b, 2) == 2;
        const bool known = cursor ? LE32(b, 14) < (uint32_t(1) << 19)
                                  : planes <= 1 && (bits == 0 || bits == 1 || bits == 4 || bits == 8 ||
                                                    bits == 16 || bits == 24 || bits == 32);
        if (count > 0 && b[9] == 0 && known && LE32(b, 14) > 0 && LE32(b, 18) >= 6 + 16 * count)
            return cursor ? PictureFormat::CUR : PictureFormat::ICO;
    }
    return PictureFormat::None;
}

PictureFormat PictureFormatOfDevice(QIODevice &device) {
    std::array<uint8_t, kPictureFormatBytes> head{};
    const qint64 got = device.read(reinterpret_cast<char *>(head.data()), qint64(head.size()));
    if (got <= 0)
        return PictureFormat::None;
    const std::span<const uint8_t> b(head.data(), size_t(got));
    const PictureFormat format = PictureFormatOf(b);
    // A start of image whose fill bytes run to the end of the head: the marker after them decides.
    if (format != PictureFormat::None || b.size() < kPictureFormatBytes || b[0] != 0xFF || b[1] != 0xD8 ||
        !std::all_of(b.begin() + 2, b.end(), [](uint8_t c) { return c == 0xFF; }))
        return format;
    std::array<uint8_t, 4096> piece;
    for (;;) {
        const qint64 n = device.read(reinterpret_cast<char *>(piece.data()), qint64(piece.size()));
        if (n <= 0)
            return PictureFormat::None;
        const auto end = piece.begin() + n;
        const auto marker = std::find_if(piece.begin(), end, [](uint8_t c) { return c != 0xFF; });
        if (marker != end)
            return *marker != 0 ? PictureFormat::JPEG : PictureFormat::None;
    }
}

PictureFormat PictureFormatOfFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? PictureFormatOfDevice(f) : PictureFormat::None;
}

bool ReadGifImageAt(std::span<const uint8_t> b, size_t at, GifFirstImage &out) {
    if (at + 10 > b.size() || b[at] != 0x2C)
        return false;
    const uint8_t packed = b[at + 9];
    out.width = LE16(b, at + 5), out.height = LE16(b, at + 7);
    out.dataBytes = 0;
    // descriptor, local table, minimum code size, then the sub-blocks
    size_t q = at + 10 + ((packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0) + 1;
    while (q < b.size() && b[q] != 0) {
        out.dataBytes += std::min<size_t>(b[q], b.size() - q - 1);
        q += size_t(b[q]) + 1;
    }
    out.complete = q < b.size();
    return true;
}

bool ReadGifFirstImage(std::span<const uint8_t> b, GifFirstImage &out) {
    if (b.size() < 13 || !Starts(b, "GIF", 3))
        return false;
    GifFirstImage g;
    g.screenWidth = LE16(b, 6), g.screenHeight = LE16(b, 8);
    size_t p = 13 + ((b[10] & 0x80) ? size_t(3) << ((b[10] & 7) + 1) : 0);
    while (p < b.size()) {
        const uint8_t tag = b[p];
        if (tag == 0x2C) {
            if (!ReadGifImageAt(b, p, g))
                return false;
            out = g;
            return true;
        }
        if (tag != 0x21 || p + 2 > b.size())
            return false;
        p += 2; // introducer and label, then sub-blocks
        while (p < b.size() && b[p] != 0)
            p += size_t(b[p]) + 1;
        ++p;
    }
    return false;
}

bool GifDataCanFill(const GifFirstImage &image) {
    return image.width * image.height <= int64_t(image.dataBytes) * 16384;
}

bool PictureStatedSize(std::span<const uint8_t> b, int64_t &w, int64_t &h) {
    switch (PictureFormatOf(b)) {
    case PictureFormat::PNG:
        return PngStatedSize(b, w, h);
    case PictureFormat::BMP:
        return BmpStatedSize(b, w, h);
    case PictureFormat::GIF: {
        GifFirstImage g;
        if (!ReadGifFirstImage(b, g))
            return false;
        w = std::max(g.screenWidth, g.width), h = std::max(g.screenHeight, g.height);
        return true;
    }
    case PictureFormat::TIFF:
        return TiffStatedSize(b, w, h);
    case PictureFormat::JPEG:
    case PictureFormat::ICO:
    case PictureFormat::CUR:
    case PictureFormat::None:
        break;
    }
    // A start of image followed by fill bytes is a JPEG to libjpeg as well.
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8)
        return JpegStatedSize(b, w, h);
    if (IconEntry e; FirstIconEntry(b, e)) {
        w = e.width, h = e.height;
        return true;
    }
    QByteArray data = Unowned(b);
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const auto reader = PlainFormatReader(buffer);
    const QSize s = reader ? reader->size() : QSize();
    if (!s.isValid())
        return false;
    w = s.width(), h = s.height();
    return true;
}

bool PictureFileStatedSize(const QString &path, int64_t &w, int64_t &h) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const auto bytesOf = [](const QByteArray &a) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(a.constData()), size_t(a.size()));
    };
    // The file's first bytes hold the header of most pictures: a PNG's or a bitmap's at the start,
    // a JPEG's frame header after its metadata segments and a GIF's first image after its
    // extensions, which seldom run long. Where the first bytes end before those, and for formats
    // whose header may stand anywhere (an icon's entries), the file is read on, up to 64 MB.
    constexpr qint64 kHead = qint64(256) << 10, kMost = qint64(64) << 20;
    QByteArray bytes = f.read(std::min(f.size(), kHead));
    const std::span<const uint8_t> head = bytesOf(bytes);
    const PictureFormat format = PictureFormatOf(head);
    if (format == PictureFormat::TIFF) {
        // A TIFF's first directory may stand anywhere, often at the end: read where it is.
        const auto fetch = [&f](uint64_t at, size_t n) {
            const QByteArray part = f.seek(qint64(at)) ? f.read(qint64(n)) : QByteArray();
            return std::vector<uint8_t>(part.begin(), part.end());
        };
        return TiffStatedSize(fetch, w, h);
    }
    if (bytes.size() < f.size()) {
        const bool jpeg = head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8;
        // The first bytes answer for a PNG or a bitmap whatever follows, and for bytes of no format
        // that may keep its header further in (the plain formats state theirs at the start).
        if (format == PictureFormat::PNG || format == PictureFormat::BMP || (format == PictureFormat::None && !jpeg))
            return PictureStatedSize(head, w, h);
        if ((format == PictureFormat::GIF || jpeg) && PictureStatedSize(head, w, h))
            return true; // a header found whole in the first bytes is the file's
        bytes += f.read(std::min(f.size(), kMost) - bytes.size());
    }
    return PictureStatedSize(bytesOf(bytes), w, h);
}

QImage ReadPicture(const std::shared_ptr<const std::vector<uint8_t>> &bytes, const PixelLimit &inLimit,
                   bool *outOverLimit) {
    if (outOverLimit)
        *outOverLimit = false;
    if (!bytes || bytes->empty())
        return QImage();
    const std::span<const uint8_t> b(*bytes);
    int64_t w = 0, h = 0;
    if (!PictureStatedSize(b, w, h))
        return QImage();
    // An icon's or a cursor's entry is an icon item, at most 256 a side whatever its PNG states.
    IconEntry icon;
    const bool isIcon = FirstIconEntry(b, icon);
    const PixelLimit limit = isIcon ? PixelLimit{std::min(inLimit.maxSide, gdi::kIconItemLimit.maxSide),
                                                 std::min(inLimit.maxPixels, gdi::kIconItemLimit.maxPixels)}
                                    : inLimit;
    if (!limit.Allows(w, h)) {
        if (outOverLimit)
            *outOverLimit = w >= 1 && h >= 1;
        return QImage();
    }
    try {
        switch (PictureFormatOf(b)) {
        case PictureFormat::PNG:
            return Decoded(OpenPNG(bytes), inLimit);
        case PictureFormat::BMP: {
            // The raster layer's loader, which refuses a bitmap whose pixels are not all there.
            const gdi::HBITMAP bmp = gdi::LoadBitmapFromMemory(b, inLimit);
            if (!bmp)
                return QImage();
            PixelStore px;
            const bool ok = BitmapToPixels(bmp, px);
            gdi::DeleteObject(bmp);
            return ok ? ImageOfPixels(px) : QImage();
        }
        case PictureFormat::GIF: {
            GifFirstImage g;
            if (!ReadGifFirstImage(b, g) || !GifDataCanFill(g))
                return QImage();
            return ByToolkit(b, "gif");
        }
        case PictureFormat::TIFF:
            // The layer's TIFF decoder (the first page), with its own bounds.
            return Decoded(OpenTIFF(bytes), inLimit);
        case PictureFormat::JPEG:
        case PictureFormat::ICO:
        case PictureFormat::CUR:
        case PictureFormat::None:
            break;
        }
        // The codec's JPEG decoding, with its bound on scans and its refusal of a file cut short.
        if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8)
            return DecodeJPEGToImage(b, inLimit);
        if (isIcon) {
            if (icon.png)
                return Decoded(
                    OpenPNG(std::make_shared<const std::vector<uint8_t>>(icon.data.begin(), icon.data.end())),
                    limit);
            return ByToolkit(b, LE16(b, 2) == 2 ? "cur" : "ico");
        }
        QByteArray data = Unowned(b);
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::ReadOnly))
            return QImage();
        const auto reader = PlainFormatReader(buffer);
        return reader ? ThirtyTwoBit(reader->read()) : QImage();
    } catch (const std::bad_alloc &) {
        return QImage();
    }
}

} // namespace gdiplus
