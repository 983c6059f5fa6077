/*
 * Finds icon images embedded in arbitrary bytes by looking for their 40-byte bitmap headers. The
 * file scan loads the bytes and hands them to the byte scan, which first gathers the acceptable
 * headers in ascending order and then decides which of them begin an image. A header that belongs
 * to a BMP file, or whose image would enclose another icon header, is passed over. The offsets
 * reported index the byte buffer that was scanned, so the two must be kept together.
 */
#include "codecs/IconScan.h"

#include "codecs/basICOaaa.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFirstOffset = 22; // where the image of a one-image .ico file begins
// Also keeps L - 42 in the byte scan from wrapping below zero.
constexpr size_t kMinFile = 124;

// A BMP file header is 14 bytes long and starts with "BM", so a header found right behind one is a
// bitmap's. The test on q keeps the subtraction from wrapping.
bool FollowsBM(std::span<const uint8_t> b, size_t q) {
    return q >= 14 && b[q - 14] == 0x42 && b[q - 13] == 0x4D;
}

} // namespace

bool IconScanAcceptsWidth(int32_t inWidth, int16_t inSizeOption) {
    switch (inSizeOption) {
    case 0:
        return inWidth == 16 || inWidth == 24 || inWidth == 32 || inWidth == 48;
    case 2:
        return inWidth >= 8 && inWidth <= 128;
    // Any option other than 0 and 2 lands here, not just 1.
    default:
        return inWidth == 16 || inWidth == 24 || inWidth == 32 || inWidth == 48 || inWidth == 64 ||
               inWidth == 96 || inWidth == 128;
    }
}

// Reads the 15 bytes from q to q + 14 and sets the outputs only on success.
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
    // One check after the reads covers a header cut off by the end of the data.
    if (r.failed())
        return false;
    if (h % 2 != 0 || !IconScanAcceptsWidth(w, inSizeOption))
        return false;
    // An icon's height counts the colour rows and the mask rows together, so a 32 x 32 image
    // states 64.
    if (h / 2 != w || planes != 1)
        return false;
    if (bits != 32 && bits != 24 && bits != 8 && bits != 4 && bits != 1)
        return false;
    outWidth = w;
    outBPP = bits;
    return true;
}

// True when p + 1 to p + s - 42 holds no acceptable header or when the last one there follows
// "BM"; a later header overrides an earlier one.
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
    // Offsets must fit in 31 bits: results store them as int32_t and the header list uses the top
    // bit as a flag.
    if (L < kMinFile || L > size_t(INT32_MAX))
        return found;
    // One pass: every acceptable header from offset 22 to L - 42, with whether "BM" opens a BMP
    // file 14 bytes before it (kept in the top bit). Inner headers always lie in this range.
    const size_t lastQ = L - 42;
    std::vector<uint32_t> headers;
    const uint8_t *base = inBytes.data();
    size_t q = kFirstOffset;
    while (q <= lastQ) {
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
        // Lies inside an image already recorded. Rejected candidates leave next alone, so headers
        // within their span still get their turn.
        if (p < next)
            continue;
        int32_t w = 0, bits = 0;
        IconScanHeaderAt(inBytes, p, inSizeOption, w, bits);
        const int32_t s = CalcIconEntryBytesByBPP(bits, w, w);
        // The whole image must fit in the data that remain.
        if (s <= 0 || int64_t(L - p) < s)
            continue;
        if (headers[k] & 0x80000000u)
            continue;
        // The last acceptable header inside p + 1 .. p + s - 42 decides.
        const int64_t lastInner = int64_t(p) + s - 42;
        bool inner = false;
        if (lastInner > int64_t(p)) {
            // The list is sorted by offset once the flag is masked off, so the entry before end is
            // the last header not beyond lastInner.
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
        // Inclusive: p = 22 and s = 1000 give 1021, and the search resumes at 1022.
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
    outFound = ScanBytesForIconImages(outFileBytes, inSizeOption);
    // On failure both outputs are left empty, and the buffer's memory is given back too.
    if (outFound.empty()) {
        outFileBytes.clear();
        outFileBytes.shrink_to_fit();
        return false;
    }
    return true;
}
