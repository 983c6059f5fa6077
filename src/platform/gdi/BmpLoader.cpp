// The BMP file loader: reads a Windows or OS/2 bitmap file into a new section of the file's own
// depth, its rows in the file's order, with its colour table.
//
// What it takes:
//   headers   core (12 bytes, OS/2 1.x, colour table of RGB triples), OS/2 2.x (16 or 64 bytes, read
//             as an information header whose extra fields are ignored), information (40), V2 (52),
//             V3 (56), V4 (108) and V5 (124); colour profiles are ignored;
//   depths    1, 4, 8, 16, 24 and 32 bits per pixel;
//   encodings uncompressed, RLE8 (8-bit files), RLE4 (4-bit files), bit fields and alpha bit fields
//             (16 and 32 bits), masks in the header or in the 12 (16) bytes after a 40-byte header.
//
// What it yields:
//   - a section of the file's width, height and depth, top-down when the file's height is negative;
//     memory row i holds row i of the file;
//   - at 8 bits or less the colour table of the file (its used-colours count, 0 meaning 2^depth,
//     at most 2^depth entries; entries the file does not give are black, the fourth bytes 0);
//   - RLE files become sections of their depth; pixels the codes skip (delta, early end of line or
//     of bitmap) hold index 0;
//   - 16-bit files stay 16-bit with their masks (bit-field sections) or in the default 5-5-5 layout,
//     except those with an alpha mask (A1R5G5B5, A4R4G4B4 ...) where some pixel's alpha is not 0:
//     these become 32-bit sections of standard blue, green, red, alpha bytes, each channel scaled
//     to 0..255, as 32-bit files with unusual masks do; alpha 0 everywhere keeps them 16-bit and
//     opaque, as a 32-bit file whose fourth bytes are all 0 is shown;
//   - 32-bit files whose masks are the standard blue, green, red bytes (alpha mask none or the top
//     byte) are copied as stored, fourth bytes included; other 32-bit masks are repacked into
//     standard blue, green, red, alpha bytes (each channel scaled to 0..255, alpha 0 when the file
//     has no alpha mask), so every 32-bit section reads the same way.
//
// What it refuses (result 0, nothing left allocated and nothing read outside the data):
//   - a signature other than "BM", a header size not in the list above, a file size field larger
//     than the data, planes other than 1, a depth or compression not in the lists above (or not
//     matching each other), top-down RLE files;
//   - width <= 0, height 0, width or height above 65535, or more than 2^28 pixels;
//   - pixels per metre in one direction more than 1000 times those in the other (both given);
//   - masks that are empty, not contiguous, overlapping or wider than the pixel;
//   - a colour table or masks not wholly in the data, an image size field larger than the bytes
//     after the pixel offset, a pixel offset inside the headers or past the end, uncompressed rows
//     that are not all present;
//   - RLE data that writes outside its rows (beyond the row's padding) or below the last row, moves
//     outside the image by a delta, or ends before the last row without an end-of-bitmap code;
//   - pixel values that index past the colour table the file gives.
// RLE data is checked whole before the section is made, so a malformed file never allocates; the
// one allocation is the section, at most 2^28 pixels, and for uncompressed files never more than
// the rows present in the data.
#include "platform/gdi/gdi.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gdi {

namespace {

constexpr int64_t kMaxDensityRatio = 1000;
constexpr int64_t kMaxFileBytes = int64_t(1) << 31;

constexpr uint32_t kAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;

enum class Encoding { Rgb, Rle8, Rle4, Bitfields };

struct BmpInfo {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0; // always positive
    bool topDown = false;
    uint16_t planes = 0;
    uint16_t bpp = 0;
    Encoding encoding = Encoding::Rgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::vector<RGBQUAD> palette;     // the entries the file gives (at most 2^bpp)
    size_t pixelOffset = 0;
    uint64_t stride = 0;
    bool alpha16 = false; // a 16-bit file with alpha, read into a 32-bit section
};

uint64_t StrideOf(uint64_t width, unsigned bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

// A mask may be used when it is one run of set bits within the pixel.
bool MaskIsContiguous(uint32_t m) {
    if (m == 0)
        return false;
    const uint32_t shifted = m >> std::countr_zero(m);
    return (shifted & (shifted + 1)) == 0;
}

bool MasksAreUsable(const uint32_t (&m)[4], unsigned bpp, bool withAlpha) {
    const uint64_t limit = bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    uint32_t seen = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && (!withAlpha || m[3] == 0))
            break;
        if (!MaskIsContiguous(m[i]) || m[i] > limit || (seen & m[i]) != 0)
            return false;
        seen |= m[i];
    }
    return true;
}

// Reads the file and information headers, the masks and the colour table, and checks everything
// the pixel decoding relies on.
bool ReadHeaders(io::ByteReader &r, BmpInfo &info, const PixelLimit &inLimit, bool &outOver) {
    const size_t fileSize = r.size();
    if (r.u8() != 'B' || r.u8() != 'M')
        return false;
    const uint32_t bfSize = r.u32le();
    r.skip(4);
    const uint32_t bfOffBits = r.u32le();
    info.headerSize = r.u32le();
    if (r.failed() || bfSize > fileSize)
        return false;

    const uint32_t hs = info.headerSize;
    const bool core = hs == 12;
    const bool os2v2 = hs == 16 || hs == 64;
    const bool windows = hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124;
    if (!core && !os2v2 && !windows)
        return false;
    if (!r.has(hs - 4))
        return false;

    uint32_t compression = BI_RGB;
    int64_t height = 0;
    if (core) {
        info.width = r.u16le();
        height = r.u16le();
        info.planes = r.u16le();
        info.bpp = r.u16le();
    } else {
        info.width = r.i32le();
        height = r.i32le();
        info.planes = r.u16le();
        info.bpp = r.u16le();
        if (hs >= 40) {
            compression = r.u32le();
            info.sizeImage = r.u32le();
            info.xPelsPerMeter = r.i32le();
            info.yPelsPerMeter = r.i32le();
        }
    }
    const uint32_t clrUsed = hs >= 40 ? r.u32le() : 0;
    if (windows && hs >= 52) {
        r.seek(kFileHeaderSize + 40);
        info.masks[0] = r.u32le();
        info.masks[1] = r.u32le();
        info.masks[2] = r.u32le();
        if (hs >= 56)
            info.masks[3] = r.u32le();
    }
    if (!r.seek(kFileHeaderSize + hs))
        return false;

    if (info.planes != 1)
        return false;
    if (info.width <= 0 || height == 0)
        return false;
    info.topDown = height < 0;
    if (info.topDown)
        height = -height;
    // The caller's limit (within the layers' own) before anything of the picture is read.
    if (!inLimit.Allows(info.width, height)) {
        outOver = true;
        return false;
    }
    info.height = static_cast<int32_t>(height);

    // Encoding by header family: OS/2 2.x numbers 3 and 4 are Huffman and RLE24, not bit fields.
    bool alphaBitfields = false;
    switch (compression) {
    case BI_RGB:
        info.encoding = Encoding::Rgb;
        break;
    case BI_RLE8:
        info.encoding = Encoding::Rle8;
        break;
    case BI_RLE4:
        info.encoding = Encoding::Rle4;
        break;
    case BI_BITFIELDS:
        if (!windows)
            return false;
        info.encoding = Encoding::Bitfields;
        break;
    case kAlphaBitfields:
        if (!windows)
            return false;
        info.encoding = Encoding::Bitfields;
        alphaBitfields = true;
        break;
    default:
        return false;
    }
    switch (info.encoding) {
    case Encoding::Rgb:
        if (info.bpp != 1 && info.bpp != 4 && info.bpp != 8 && info.bpp != 16 && info.bpp != 24 &&
            info.bpp != 32)
            return false;
        break;
    case Encoding::Rle8:
        if (info.bpp != 8 || info.topDown)
            return false;
        break;
    case Encoding::Rle4:
        if (info.bpp != 4 || info.topDown)
            return false;
        break;
    case Encoding::Bitfields:
        if (info.bpp != 16 && info.bpp != 32)
            return false;
        break;
    }

    if (info.xPelsPerMeter > 0 && info.yPelsPerMeter > 0) {
        const int64_t hi = std::max(info.xPelsPerMeter, info.yPelsPerMeter);
        const int64_t lo = std::min(info.xPelsPerMeter, info.yPelsPerMeter);
        if (hi > lo * kMaxDensityRatio)
            return false;
    }

    // Masks: in the header from V2 on, else in the bytes after the 40-byte header.
    if (info.encoding == Encoding::Bitfields) {
        if (hs == 40) {
            info.masks[0] = r.u32le();
            info.masks[1] = r.u32le();
            info.masks[2] = r.u32le();
            if (alphaBitfields)
                info.masks[3] = r.u32le();
            if (r.failed())
                return false;
        }
        // A 16-bit alpha mask that is not usable beside the colour masks is ignored: such a file
        // is read without alpha.
        if (info.bpp == 16 && info.masks[3] != 0 && !MasksAreUsable(info.masks, 16, true))
            info.masks[3] = 0;
        if (!MasksAreUsable(info.masks, info.bpp, true))
            return false;
    } else {
        std::fill(std::begin(info.masks), std::end(info.masks), 0u);
    }

    // Colour table: the used-colours count when the header gives one (it must lie in the data);
    // else 2^depth entries at 8 bits or less, as many of them as lie before the pixel offset.
    const size_t paletteStart = r.pos();
    const size_t entrySize = core ? 3 : 4;
    const uint64_t fullCount = info.bpp <= 8 ? (uint64_t(1) << info.bpp) : 0;
    uint64_t count = 0;
    if (clrUsed != 0) {
        count = clrUsed;
        if (count * entrySize > fileSize - paletteStart)
            return false;
    } else if (fullCount != 0) {
        count = fullCount;
        if (bfOffBits != 0 && bfOffBits >= paletteStart)
            count = std::min<uint64_t>(count, (bfOffBits - paletteStart) / entrySize);
        if (count * entrySize > fileSize - paletteStart)
            return false;
    }
    if (fullCount != 0) {
        const uint64_t used = std::min(count, fullCount);
        if (used == 0)
            return false;
        info.palette.resize(size_t(used));
        for (auto &c : info.palette) {
            c.rgbBlue = r.u8();
            c.rgbGreen = r.u8();
            c.rgbRed = r.u8();
            c.rgbReserved = 0;
            if (entrySize == 4)
                r.u8();
        }
        if (r.failed())
            return false;
    }

    // Pixel data: at the offset the file header gives, or right after the colour table when it
    // gives none.
    info.pixelOffset = bfOffBits != 0 ? bfOffBits : paletteStart + size_t(count * entrySize);
    if (info.pixelOffset < paletteStart || info.pixelOffset > fileSize)
        return false;
    const uint64_t available = fileSize - info.pixelOffset;
    if (info.sizeImage > available)
        return false;
    info.stride = StrideOf(uint64_t(info.width), info.bpp);
    if (info.encoding == Encoding::Rgb || info.encoding == Encoding::Bitfields) {
        if (info.stride * uint64_t(info.height) > available)
            return false;
    }
    return true;
}

// Decodes RLE8 or RLE4 data into the zeroed rows of a bottom-up section, or only checks it when
// bits is null, so that malformed data is refused before anything is allocated. Pixels the codes
// write must index an entry of the file's colour table.
bool DecodeRle(std::span<const uint8_t> src, const BmpInfo &info, uint8_t *bits) {
    io::ByteReader r(src);
    const bool four = info.encoding == Encoding::Rle4;
    const int64_t width = info.width;
    const int64_t height = info.height;
    const unsigned entries = unsigned(info.palette.size());
    // Runs may spill into a row's padding (dropped); anything beyond is an overflow.
    const int64_t capacity = int64_t(info.stride) * (four ? 2 : 1);
    int64_t x = 0, y = 0;
    bool indicesOk = true;
    auto put = [&](uint8_t value) {
        if (x < width) {
            if (value >= entries)
                indicesOk = false;
        }
        if (x < width && bits) {
            uint8_t *row = bits + size_t(y) * size_t(info.stride);
            if (four) {
                uint8_t &b = row[x / 2];
                b = (x & 1) ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | (value << 4));
            } else {
                row[x] = value;
            }
        }
        ++x;
    };
    while (true) {
        if (r.remaining() == 0) {
            // No end-of-bitmap code: acceptable only when every row has been given.
            return indicesOk && (y >= height || (y == height - 1 && x >= width));
        }
        const uint8_t n = r.u8();
        const uint8_t c = r.u8();
        if (r.failed())
            return false;
        if (n > 0) {
            if (y >= height || x + n > capacity)
                return false;
            for (unsigned i = 0; i < n; ++i)
                put(four ? ((i & 1) ? (c & 0x0F) : (c >> 4)) : c);
        } else if (c == 0) { // end of line
            x = 0;
            ++y;
        } else if (c == 1) { // end of bitmap
            return indicesOk;
        } else if (c == 2) { // delta
            const uint8_t dx = r.u8();
            const uint8_t dy = r.u8();
            if (r.failed())
                return false;
            if (x + dx > width || y + dy > height || (dy == 0 && y >= height))
                return false;
            x += dx;
            y += dy;
        } else { // absolute block of c pixels, padded to a whole number of 16-bit words
            const size_t bytes = four ? (size_t(c) + 1) / 2 : size_t(c);
            auto block = r.bytes(bytes + (bytes & 1));
            if (r.failed())
                return false;
            if (y >= height || x + c > capacity)
                return false;
            for (unsigned i = 0; i < c; ++i)
                put(four ? ((i & 1) ? (block[i / 2] & 0x0F) : (block[i / 2] >> 4)) : block[i]);
        }
    }
}

// A channel of a packed pixel scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = uint64_t(m >> shift);
        }
    }
    uint32_t operator()(uint32_t p) const {
        if (!mask)
            return 0;
        const uint64_t v = (p & mask) >> shift;
        return max == 255 ? uint32_t(v) : uint32_t((v * 255 + max / 2) / max);
    }
};

bool IsStandard32(const uint32_t (&m)[4]) {
    return m[0] == 0x00FF0000 && m[1] == 0x0000FF00 && m[2] == 0x000000FF &&
           (m[3] == 0 || m[3] == 0xFF000000);
}

// True when some pixel of a 16-bit file with an alpha mask has alpha other than 0 (its rows are
// all present, as ReadHeaders checked).
bool AnyAlpha16(std::span<const uint8_t> data, const BmpInfo &info) {
    if (info.bpp != 16 || info.encoding != Encoding::Bitfields || info.masks[3] == 0)
        return false;
    for (int32_t y = 0; y < info.height; ++y) {
        const uint8_t *row = data.data() + info.pixelOffset + size_t(y) * size_t(info.stride);
        for (int32_t x = 0; x < info.width; ++x)
            if ((uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8) & info.masks[3])
                return true;
    }
    return false;
}

// Copies the uncompressed rows into the section (padding bits and bytes left zero), repacking
// 32-bit pixels with unusual masks and 16-bit pixels with alpha into standard 32-bit pixels.
bool CopyRows(io::ByteReader &r, const BmpInfo &info, const BitmapView &v) {
    const size_t rowBits = size_t(info.width) * info.bpp;
    const size_t rowBytes = (rowBits + 7) / 8;
    const uint8_t lastMask = (rowBits % 8) ? uint8_t(0xFF << (8 - rowBits % 8)) : 0xFF;
    const bool repack =
        info.alpha16 || (info.bpp == 32 && info.encoding == Encoding::Bitfields && !IsStandard32(info.masks));
    const Channel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]), alpha(info.masks[3]);
    if (!r.seek(info.pixelOffset))
        return false;
    for (int32_t y = 0; y < info.height; ++y) {
        auto row = r.bytes(size_t(info.stride));
        if (r.failed())
            return false;
        uint8_t *dst = v.bits + size_t(y) * size_t(v.stride);
        if (repack) {
            io::ByteReader px(row);
            for (int32_t x = 0; x < info.width; ++x) {
                const uint32_t p = info.alpha16 ? px.u16le() : px.u32le();
                dst[4 * x + 0] = uint8_t(blue(p));
                dst[4 * x + 1] = uint8_t(green(p));
                dst[4 * x + 2] = uint8_t(red(p));
                dst[4 * x + 3] = uint8_t(alpha(p));
            }
        } else {
            std::memcpy(dst, row.data(), rowBytes);
            dst[rowBytes - 1] &= lastMask;
        }
    }
    return true;
}

// True when every pixel of a palette image indexes an entry the file gave.
bool IndicesInPalette(const BmpInfo &info, const BitmapView &v) {
    const unsigned entries = unsigned(info.palette.size());
    if (info.bpp > 8 || entries >= (1u << info.bpp))
        return true;
    for (int32_t y = 0; y < info.height; ++y) {
        const uint8_t *row = v.bits + size_t(y) * size_t(v.stride);
        for (int32_t x = 0; x < info.width; ++x) {
            unsigned idx;
            switch (info.bpp) {
            case 1:
                idx = (row[x >> 3] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                idx = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
                break;
            default:
                idx = row[x];
                break;
            }
            if (idx >= entries)
                return false;
        }
    }
    return true;
}

} // namespace

HBITMAP LoadBitmapFromMemory(std::span<const uint8_t> data, const PixelLimit &inLimit, bool *outOverLimit) {
    io::ByteReader r(data);
    BmpInfo info;
    bool over = false;
    const bool read = ReadHeaders(r, info, inLimit, over);
    if (outOverLimit)
        *outOverLimit = over;
    if (!read)
        return 0;

    info.alpha16 = AnyAlpha16(data, info);
    const unsigned sectionBpp = info.alpha16 ? 32 : info.bpp;
    const uint64_t sectionStride = StrideOf(uint64_t(info.width), sectionBpp);

    BITMAPINFO bmi;
    bmi.bmiHeader.biSize = 40;
    bmi.bmiHeader.biWidth = info.width;
    bmi.bmiHeader.biHeight = info.topDown ? -info.height : info.height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = uint16_t(sectionBpp);
    bmi.bmiHeader.biSizeImage = uint32_t(sectionStride * uint64_t(info.height));
    bmi.bmiHeader.biXPelsPerMeter = info.xPelsPerMeter;
    bmi.bmiHeader.biYPelsPerMeter = info.yPelsPerMeter;
    if (sectionBpp == 16 && info.encoding == Encoding::Bitfields) {
        bmi.bmiHeader.biCompression = BI_BITFIELDS;
        std::copy(info.masks, info.masks + 3, bmi.masks);
    }
    if (info.bpp <= 8) {
        bmi.bmiColors = info.palette;
        bmi.bmiColors.resize(size_t(1) << info.bpp); // entries the file does not give are black
    }

    uint8_t *bits = nullptr;
    const bool rle = info.encoding == Encoding::Rle8 || info.encoding == Encoding::Rle4;
    std::span<const uint8_t> rleData;
    if (rle) {
        rleData = r.at(info.pixelOffset, info.sizeImage ? info.sizeImage : data.size() - info.pixelOffset);
        if (!DecodeRle(rleData, info, nullptr))
            return 0;
    }

    const HBITMAP bmp = CreateDIBSection(0, bmi, DIB_RGB_COLORS, &bits);
    if (!bmp)
        return 0;
    BitmapView v;
    if (!bits || !GetBitmapView(bmp, v) || v.bits != bits || v.width != info.width ||
        v.height != info.height || v.bpp != int(sectionBpp) || uint64_t(v.stride) != sectionStride ||
        v.topDown != info.topDown) {
        DeleteObject(bmp);
        return 0;
    }

    const bool ok =
        rle ? DecodeRle(rleData, info, v.bits) : CopyRows(r, info, v) && IndicesInPalette(info, v);
    if (!ok) {
        DeleteObject(bmp);
        return 0;
    }
    return bmp;
}

namespace {

// A new section of the same kind as src, cx x cy pixels, with src stretched into it.
HBITMAP StretchedCopy(HBITMAP src, int cx, int cy) {
    DIBSECTION ds;
    BitmapView v;
    if (!GetObject(src, ds) || !GetBitmapView(src, v))
        return 0;
    BITMAPINFO bmi;
    bmi.bmiHeader = ds.dsBmih;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = v.topDown ? -cy : cy;
    bmi.bmiHeader.biSizeImage = uint32_t(StrideOf(uint64_t(cx), unsigned(v.bpp)) * uint64_t(cy));
    std::copy(std::begin(ds.dsBitfields), std::end(ds.dsBitfields), bmi.masks);
    bmi.bmiColors.assign(v.colors.begin(), v.colors.end());
    uint8_t *bits = nullptr;
    HBITMAP dst = CreateDIBSection(0, bmi, DIB_RGB_COLORS, &bits);
    if (!dst)
        return 0;
    const HDC srcDC = CreateCompatibleDC(0);
    const HDC dstDC = CreateCompatibleDC(0);
    bool ok = false;
    if (srcDC && dstDC) {
        const HGDIOBJ oldSrc = SelectObject(srcDC, src);
        const HGDIOBJ oldDst = SelectObject(dstDC, dst);
        if (oldSrc && oldDst) {
            SetStretchBltMode(dstDC, COLORONCOLOR);
            ok = StretchBlt(dstDC, 0, 0, cx, cy, srcDC, 0, 0, v.width, v.height, SRCCOPY);
        }
        if (oldSrc)
            SelectObject(srcDC, oldSrc);
        if (oldDst)
            SelectObject(dstDC, oldDst);
    }
    if (srcDC)
        DeleteDC(srcDC);
    if (dstDC)
        DeleteDC(dstDC);
    if (!ok) {
        DeleteObject(dst);
        return 0;
    }
    return dst;
}

} // namespace

HBITMAP LoadImage(const QString &path, uint32_t type, int cx, int cy, uint32_t flags,
                  const PixelLimit &inLimit, bool *outOverLimit) {
    if (outOverLimit)
        *outOverLimit = false;
    // Only bitmap files are loaded here (resources of executables and icons have their own
    // readers); the result is always a section, with or without LR_CREATEDIBSECTION.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || cx < 0 || cy < 0)
        return 0;
    const auto bytes = sys::ReadFileBytes(path, kMaxFileBytes);
    if (!bytes)
        return 0;
    const HBITMAP bmp = LoadBitmapFromMemory(*bytes, inLimit, outOverLimit);
    if (!bmp || (cx == 0 && cy == 0))
        return bmp;
    BitmapView v;
    if (!GetBitmapView(bmp, v)) {
        DeleteObject(bmp);
        return 0;
    }
    const int w = cx ? cx : v.width;
    const int h = cy ? cy : v.height;
    if (w == v.width && h == v.height)
        return bmp;
    if (!inLimit.Allows(w, h)) {
        if (outOverLimit)
            *outOverLimit = true;
        DeleteObject(bmp);
        return 0;
    }
    const HBITMAP stretched = StretchedCopy(bmp, w, h);
    DeleteObject(bmp);
    return stretched;
}

} // namespace gdi
