/*
 * Finds icon images lying anywhere in a file's bytes, decodes one of them and draws it over a back
 * colour. The scan looks for bitmap headers that could belong to an icon, works out each image's
 * length and records its byte range. DecodeIconDIB takes such a range with the same file bytes,
 * fills the raw planes and paints the image and mask pictures. DrawIconWithAlpha then combines
 * those pictures with the decoded alpha plane.
 */
#include "codecs/icons/IconScan.h"

#include "codecs/icons/basICOaaa.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFirstOffset = 22; // where the image of a one-image .ico file begins
constexpr size_t kMinFile = 124;

// A BMP file header is 14 bytes long, so "BM" at that distance marks the bitmap of a BMP file, not
// an icon image. The test on q keeps the reads inside the buffer.
bool FollowsBM(std::span<const uint8_t> b, size_t q) {
    return q >= 14 && b[q - 14] == 0x42 && b[q - 13] == 0x4D;
}

} // namespace

// No option accepts a width above 128, so larger images are never reported.
bool IconScanAcceptsWidth(int32_t inWidth, int16_t inSizeOption) {
    switch (inSizeOption) {
    case 0:
        return inWidth == 16 || inWidth == 24 || inWidth == 32 || inWidth == 48;
    case 2:
        return inWidth >= 8 && inWidth <= 128;
    default:
        return inWidth == 16 || inWidth == 24 || inWidth == 32 || inWidth == 48 || inWidth == 64 ||
               inWidth == 96 || inWidth == 128;
    }
}

// Reads the 15 bytes from q on and sets the outputs only when it accepts the header.
bool IconScanHeaderAt(std::span<const uint8_t> inBytes, size_t q, int16_t inSizeOption, int32_t &outWidth,
                      int32_t &outBPP) {
    io::ByteReader r(inBytes);
    if (!r.seek(q) || r.u8() != 40)
        return false;
    r.seek(q + 4);
    const int32_t w = r.i32le();
    const int32_t h = r.i32le();
    const uint8_t planes = r.u8();
    r.skip(1);
    const uint8_t bits = r.u8();
    if (r.failed())
        return false;
    if (h % 2 != 0 || !IconScanAcceptsWidth(w, inSizeOption))
        return false;
    // An icon's header counts the colour rows and the mask rows together, so a 32 x 32 image
    // states a height of 64. Only square images pass, and a negative height cannot.
    if (h / 2 != w || planes != 1)
        return false;
    if (bits != 32 && bits != 24 && bits != 8 && bits != 4 && bits != 1)
        return false;
    outWidth = w;
    outBPP = bits;
    return true;
}

// Applies to one image the rule that ScanBytesForIconImages applies through its header list. Each
// acceptable header overwrites the verdict, so the last one decides: the image fails if that
// header has no "BM" before it. With no inner header it passes.
bool VerifyNoInnerIconHeader(std::span<const uint8_t> inBytes, int32_t p, int32_t s, int16_t inSizeOption) {
    bool verdict = false;
    const int64_t last = int64_t(p) + s - 42;
    for (int64_t q = int64_t(p) + 1; q <= last && q + 15 <= int64_t(inBytes.size()); ++q) {
        int32_t w = 0, b = 0;
        if (inBytes[size_t(q)] == 40 && IconScanHeaderAt(inBytes, size_t(q), inSizeOption, w, b))
            verdict = !FollowsBM(inBytes, size_t(q));
    }
    return !verdict;
}

std::vector<FoundIconEntry> ScanBytesForIconImages(std::span<const uint8_t> inBytes, int16_t inSizeOption) {
    std::vector<FoundIconEntry> found;
    const size_t L = inBytes.size();
    // The upper bound keeps offsets within int32_t and leaves the top bit of each list entry free
    // for the "BM" flag.
    if (L < kMinFile || L > size_t(INT32_MAX))
        return found;
    // One pass: every acceptable header from offset 22 to L - 42, with whether "BM" opens a BMP
    // file 14 bytes before it (kept in the top bit). Inner headers always lie in this range.
    const size_t lastQ = L - 42;
    std::vector<uint32_t> headers;
    const uint8_t *base = inBytes.data();
    size_t q = kFirstOffset;
    while (q <= lastQ) {
        // memchr jumps straight to the next byte of value 40, the first byte of a header, so the
        // full test runs on few offsets.
        const void *hit = std::memchr(base + q, 40, lastQ - q + 1);
        if (!hit)
            break;
        q = size_t(static_cast<const uint8_t *>(hit) - base);
        int32_t w = 0, b = 0;
        if (IconScanHeaderAt(inBytes, q, inSizeOption, w, b))
            headers.push_back(uint32_t(q) | (FollowsBM(inBytes, q) ? 0x80000000u : 0u));
        ++q;
    }
    auto offsetOf = [](uint32_t h) { return h & 0x7FFFFFFFu; };
    // The candidates are the same headers, in order; a recorded image is skipped whole.
    size_t next = kFirstOffset;
    for (size_t k = 0; k < headers.size(); ++k) {
        const size_t p = offsetOf(headers[k]);
        if (p < next)
            continue;
        int32_t w = 0, bits = 0;
        IconScanHeaderAt(inBytes, p, inSizeOption, w, bits);
        const int32_t s = CalcIconEntryBytesByBPP(bits, w, w);
        // An image cut off by the end of the file is dropped. Neither this nor the rejections
        // below move next, so headers inside a rejected image still get their own turn.
        if (s <= 0 || int64_t(L - p) < s)
            continue;
        if (headers[k] & 0x80000000u)
            continue;
        // The last acceptable header inside p + 1 .. p + s - 42 decides.
        const int64_t lastInner = int64_t(p) + s - 42;
        bool inner = false;
        if (lastInner > int64_t(p)) {
            // The list ascends by offset, so the entry before end is the last header in range.
            // With p = 100 and s = 2216 the range is 101 to 2274. If that header has no "BM", the
            // outer match is taken as chance and dropped; an embedded BMP file does no harm.
            auto end =
                std::upper_bound(headers.begin() + ptrdiff_t(k) + 1, headers.end(), uint32_t(lastInner),
                                 [&](uint32_t v, uint32_t h) { return v < offsetOf(h); });
            if (end != headers.begin() + ptrdiff_t(k) + 1)
                inner = !((*(end - 1)) & 0x80000000u);
        }
        if (inner)
            continue;
        FoundIconEntry e;
        e.StartOffset = int32_t(p);
        // The end offset is inclusive: p = 100 and s = 2216 give 2315, and the search resumes at
        // 2316.
        e.EndOffset = int32_t(p + size_t(s) - 1);
        e.Width = w;
        e.Height = w;
        e.BPP = int16_t(bits);
        e.Valid = true;
        found.push_back(e);
        next = p + size_t(s);
    }
    return found;
}

bool ScanFileForIconImages(const QString &inPath, int16_t inSizeOption, std::vector<uint8_t> &outFileBytes,
                           std::vector<FoundIconEntry> &outFound) {
    outFound.clear();
    outFileBytes.clear();
    auto bytes = sys::ReadFileBytes(inPath, kIconScanFileLimit - 1);
    if (!bytes || bytes->size() < kMinFile)
        return false;
    outFileBytes = std::move(*bytes);
    // The found offsets index into outFileBytes, so a caller must keep the two together. On
    // failure both are left empty.
    outFound = ScanBytesForIconImages(outFileBytes, inSizeOption);
    if (outFound.empty()) {
        outFileBytes.clear();
        outFileBytes.shrink_to_fit();
        return false;
    }
    return true;
}

// ---- decoding a found image ------------------------------------------------------------------------

bool DecodeIconDIB(std::span<const uint8_t> inFileBytes, const FoundIconEntry &inEntry, IconPicture &inImage,
                   IconPicture &inMask, FoundIconPlanes &ioPlanes, int16_t &outWidth, int16_t &outHeight,
                   int16_t &outBPP) {
    if (inEntry.StartOffset < 0 || inEntry.EndOffset < inEntry.StartOffset ||
        size_t(inEntry.EndOffset) >= inFileBytes.size())
        return false;
    // Only the image's own bytes are read: a header claiming more fails the decode.
    const std::span<const uint8_t> image =
        inFileBytes.subspan(size_t(inEntry.StartOffset), size_t(inEntry.EndOffset - inEntry.StartOffset) + 1);
    io::ByteReader r(image);
    r.seek(4);
    const int32_t w = r.i32le();
    const int32_t h = r.i32le() / 2;
    r.seek(14);
    const int32_t bits = r.u8();
    if (r.failed() || w < 1 || h < 1 || w > 256 || h > 256)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // Up to this test neither the pictures nor the planes have been changed.
    if (int64_t(image.size()) < int64_t(CalcIconEntryBytesByBPP(bits, w, h)))
        return false;
    inImage.ResizePixels(w, h);
    inMask.ResizePixels(w, h);
    // The palette is read at full length for the depth: 2, 16 or 256 entries of four bytes.
    const int32_t entries = bits <= 8 ? (1 << bits) : 0;
    r.seek(40);
    if (entries) {
        ioPlanes.DecodedPalette.assign(size_t(entries), 0);
        for (int32_t i = 0; i < entries; ++i) {
            const uint8_t b = r.u8(), g = r.u8(), rr = r.u8();
            r.skip(1);
            // The file stores blue, green, red; the planes hold 0x00BBGGRR, so bytes 10 20 30
            // (hex) become 0x102030.
            ioPlanes.DecodedPalette[size_t(i)] = rr | (g << 8) | (b << 16);
        }
        ioPlanes.DecodedIndexes.redim(0, w - 1, 0, h - 1);
    } else {
        // Only the planes of the image's own kind are filled; the palette and indexes keep what
        // they held before.
        ioPlanes.DecodedColors.redim(0, w - 1, 0, h - 1);
        ioPlanes.DecodedAlpha.redim(0, w - 1, 0, h - 1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ioPlanes.DecodedAlpha(x, y) = 255;
    }
    // Rows are padded to four bytes: 17 pixels of 24 bits take 51 bytes and are stored in 52. They
    // run from the bottom up, hence the descending y.
    const size_t rowBytes = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    for (int32_t y = h - 1; y >= 0; --y) {
        const size_t start = r.pos();
        for (int32_t x = 0; x < w; ++x) {
            switch (bits) {
            case 1: {
                r.seek(start + size_t(x / 8));
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 5.
                ioPlanes.DecodedIndexes(x, y) = uint8_t((r.u8() >> (7 - x % 8)) & 1);
                break;
            }
            case 4: {
                r.seek(start + size_t(x / 2));
                const uint8_t v = r.u8();
                ioPlanes.DecodedIndexes(x, y) = uint8_t(x % 2 == 0 ? v >> 4 : v & 15);
                break;
            }
            case 8:
                ioPlanes.DecodedIndexes(x, y) = r.u8();
                break;
            default: {
                const uint8_t b = r.u8(), g = r.u8(), rr = r.u8();
                ioPlanes.DecodedColors(x, y) = rr | (g << 8) | (b << 16);
                if (bits == 32) {
                    const uint8_t a = r.u8();
                    // Alpha 0 leaves the 255 set above, so a 32-bit image without any alpha comes
                    // out opaque and its mask alone makes pixels transparent.
                    if (a > 0)
                        ioPlanes.DecodedAlpha(x, y) = a;
                }
                break;
            }
            }
        }
        // Seeking from the row's start skips the padding, whatever position the pixel reads ended
        // at.
        r.seek(start + rowBytes);
    }
    ioPlanes.DecodedMask.redim(0, w - 1, 0, h - 1);
    // The mask follows the colour rows at one bit per pixel with its own padding: 48 pixels take 8
    // bytes.
    const size_t maskRow = (size_t(w) + 31) / 32 * 4;
    for (int32_t y = h - 1; y >= 0; --y) {
        const size_t start = r.pos();
        for (int32_t x = 0; x < w; ++x) {
            r.seek(start + size_t(x / 8));
            ioPlanes.DecodedMask(x, y) = uint8_t((r.u8() >> (7 - x % 8)) & 1);
        }
        r.seek(start + maskRow);
    }
    // One test covers all the reads above. By now the pictures have their new size and the planes
    // may be partly filled, but nothing has been painted.
    if (r.failed())
        return false;
    if (entries) {
        if (!PaintIndexedPixelsToPicture(ioPlanes.DecodedIndexes, ioPlanes.DecodedPalette, w, h, inImage))
            return false;
    } else {
        PaintRGBPixelsToPicture(ioPlanes.DecodedColors, w, h, inImage);
    }
    PaintMaskBitsToPicture(ioPlanes.DecodedMask, w, h, inMask);
    // Works on the pair, so both pictures must be painted first.
    NormalizeImageAndMask(inImage, inMask, bits == 1);
    outWidth = int16_t(w);
    outHeight = int16_t(h);
    outBPP = int16_t(bits);
    return true;
}

void DrawIconWithAlpha(IconPicture &inMask, IconPicture &inImage, IconPicture &inTarget, int32_t inBackColor,
                       const Array2D<uint8_t> &inAlpha) {
    const int32_t w = int32_t(inMask.ScaleWidth()), h = int32_t(inMask.ScaleHeight());
    for (int32_t y = 0; y <= w && y < int32_t(inTarget.ScaleHeight()); ++y)
        for (int32_t x = 0; x <= w && x < int32_t(inTarget.ScaleWidth()); ++x)
            gdi::SetPixel(inTarget.hDC(), x, y, uint32_t(inBackColor));
    const int32_t br = inBackColor & 0xFF, bg = (inBackColor >> 8) & 0xFF, bb = (inBackColor >> 16) & 0xFF;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Pixels with a mask that is not black, or without an alpha value, keep the back
            // colour.
            if ((gdi::GetPixel(inMask.hDC(), x, y) & 0xFFFFFF) != 0 || !inAlpha.inside(x, y))
                continue;
            // Alpha becomes a whole percentage: 128 gives 50, so a back value of 200 and an image
            // value of 100 mix to 150. Alpha 1 and 2 round down to 0, and only 255 gives 100.
            const int32_t p = inAlpha(x, y) * 100 / 255;
            const uint32_t c = gdi::GetPixel(inImage.hDC(), x, y);
            const int32_t r = ((100 - p) * br + p * int32_t(c & 0xFF)) / 100;
            const int32_t g = ((100 - p) * bg + p * int32_t((c >> 8) & 0xFF)) / 100;
            const int32_t b = ((100 - p) * bb + p * int32_t((c >> 16) & 0xFF)) / 100;
            gdi::SetPixel(inTarget.hDC(), x, y, uint32_t(r | (g << 8) | (b << 16)));
        }
    inTarget.CommitDrawing();
}
