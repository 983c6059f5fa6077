/*
 * Walks the chunks of a PNG, from a file or from memory, and leaves its size, depth and special
 * colours in globals without decoding a pixel. Both entry points test the minimum size, clear the
 * optional results and hand a byte source to one shared loop, which stops at the image data or as
 * soon as the header states an alpha channel. Order matters: the header chunk sets the colour type
 * and depth by which the later chunks are read, and the palette must be stored before a
 * transparent or background index can be looked up in it.
 */
#include "core/basGDIProc.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/Numbers.h"

#include <QFile>

#include <cmath>

int32_t gPNGWidth = 0;
int32_t gPNGHeight = 0;
int32_t gPNGColorType = 0;
int32_t gPNGBitDepth = 0;
int32_t gPNGBitsPerPixel = 0;
int32_t gPNGTransparentColor = -1;
int32_t gPNGBackgroundColor = -1;
bool gPNGPaletteAlpha = false;
std::vector<uint8_t> gPNGTransparency;

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// Shortest file that can hold a whole PNG image.
constexpr int64_t kMinPNGFile = 67;
// Largest chunk data kept for the chunks the scanner reads (a palette needs 768 bytes at most).
constexpr uint32_t kMaxKeptChunk = 65536;

// Red goes in the low byte: (255, 0, 0) gives 0x0000FF and (0, 0, 255) gives 0xFF0000.
int32_t RGBValue(int32_t r, int32_t g, int32_t b) {
    return r | (g << 8) | (b << 16);
}

// A 2-byte sample scaled from the bit depth to 0..255, rounded halves to even.
int32_t ScaleSample(uint32_t s, int32_t bitDepth) {
    if (bitDepth < 1 || bitDepth > 16)
        return -1;
    const double maxv = std::ldexp(1.0, bitDepth) - 1.0;
    // At 16 bits, 32768 / 65535 * 255 is 127.502, so 128. A sample beyond its depth's maximum,
    // such as 16 at 4 bits (272), is cut to 255 below.
    const int32_t v = num::CLng(double(s) / maxv * 255.0);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The caller must have checked that d holds two bytes; the -1 of a bad depth passes through as "no
// colour".
int32_t GreyColor(std::span<const uint8_t> d, int32_t bitDepth) {
    const int32_t v = ScaleSample(uint32_t(d[0]) << 8 | d[1], bitDepth);
    return v < 0 ? -1 : RGBValue(v, v, v);
}

int32_t RGBColor(std::span<const uint8_t> d, int32_t bitDepth) {
    const int32_t r = ScaleSample(uint32_t(d[0]) << 8 | d[1], bitDepth);
    const int32_t g = ScaleSample(uint32_t(d[2]) << 8 | d[3], bitDepth);
    const int32_t b = ScaleSample(uint32_t(d[4]) << 8 | d[5], bitDepth);
    if (r < 0 || g < 0 || b < 0)
        return -1;
    return RGBValue(r, g, b);
}

// Where the scanner's bytes come from: a file read piece by piece, or memory.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    virtual int64_t remaining() const = 0;
    virtual bool read(uint8_t *dst, int64_t n) = 0;
    virtual bool skip(int64_t n) = 0;
};

class FileSource : public ChunkSource {
public:
    explicit FileSource(QFile &f) : f_(f) {}
    int64_t remaining() const override { return f_.size() - f_.pos(); }
    bool read(uint8_t *dst, int64_t n) override { return f_.read(reinterpret_cast<char *>(dst), n) == n; }
    // A seek may succeed beyond the end of a file, so Scan compares remaining() with the length
    // before it skips.
    bool skip(int64_t n) override { return f_.seek(f_.pos() + n); }

private:
    QFile &f_;
};

class MemorySource : public ChunkSource {
public:
    explicit MemorySource(std::span<const uint8_t> d) : r_(d) {}
    int64_t remaining() const override { return int64_t(r_.remaining()); }
    bool read(uint8_t *dst, int64_t n) override { return r_.copy(dst, size_t(n)); }
    bool skip(int64_t n) override { return r_.skip(size_t(n)); }

private:
    io::ByteReader r_;
};

uint32_t BE32(const uint8_t *p) {
    // The casts come before the shifts because a byte of 128 or more, promoted to int, would not
    // fit when shifted by 24.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Depths a PNG may have for its colour type; a file with any other cannot be decoded.
bool ValidDepth(int32_t type, int32_t depth) {
    switch (type) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return true; // the colour type itself is judged next
    }
}

bool IsLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Scan(ChunkSource &src) {
    uint8_t sig[8];
    if (src.remaining() < 8 || !src.read(sig, 8))
        return false;
    if (!std::equal(sig, sig + 8, kSignature))
        return false;

    std::vector<uint8_t> data;
    for (;;) {
        // Fewer than 4 bytes left at a chunk boundary count as the end, so a file without IEND can
        // still succeed.
        if (src.remaining() < 4)
            return true;
        uint8_t head[4];
        if (!src.read(head, 4))
            return false;
        uint32_t length = BE32(head);
        if (length & 0x80000000u)
            length = 0; // counts as an empty chunk
        if (src.remaining() < 4)
            return false;
        uint8_t type[4];
        if (!src.read(type, 4))
            return false;
        for (uint8_t c : type)
            if (!IsLetter(c))
                return false;
        if (src.remaining() < int64_t(length))
            return false;

        const auto is = [&](const char *t) { return std::equal(type, type + 4, t); };
        const bool interpreted = is("IHDR") || is("PLTE") || is("tRNS") || is("bKGD");
        data.clear();
        if (length > 0) {
            if (interpreted) {
                // The part beyond the kept bytes is skipped so that the source still stops at the
                // CRC: of 70000 bytes, 65536 are kept and 4464 skipped.
                const uint32_t keep = std::min(length, kMaxKeptChunk);
                data.resize(keep);
                if (!src.read(data.data(), keep))
                    return false;
                if (length > keep && !src.skip(length - keep))
                    return false;
            } else if (!src.skip(length)) {
                return false;
            }
            // The CRC is stepped over, not verified.
            if (src.remaining() < 4)
                return false;
            if (!src.skip(4))
                return false;
        } else {
            // The result is ignored on purpose of the rule above: an IEND that ends the file
            // without its CRC is accepted.
            src.skip(std::min<int64_t>(4, src.remaining())); // as far as the file goes
        }

        if (is("IHDR")) {
            // The exact length also guarantees that the fixed offsets up to data[9] exist.
            if (length != 13)
                return false;
            gPNGWidth = int32_t(BE32(&data[0]));
            gPNGHeight = int32_t(BE32(&data[4]));
            gPNGBitDepth = data[8];
            gPNGColorType = data[9];
            if (!ValidDepth(gPNGColorType, gPNGBitDepth))
                return false;
            switch (gPNGColorType) {
            case 0:
                // Grey of 16 bits is reported as 24 bits per pixel; 1 to 8 bits are reported as
                // they are.
                gPNGBitsPerPixel = gPNGBitDepth > 8 ? 24 : gPNGBitDepth;
                break;
            case 2:
                gPNGBitsPerPixel = 24;
                break;
            case 3:
                gPNGBitsPerPixel = gPNGBitDepth;
                break;
            case 4:
            case 6:
                gPNGBitsPerPixel = 32;
                return true; // the alpha plane says all: the rest is not read
            default:
                return false;
            }
        } else if (is("PLTE")) {
            // A trailing partial entry is dropped: 770 bytes leave 768, which is 256 entries.
            gPNGTransparency.assign(data.begin(), data.begin() + (data.size() / 3) * 3);
        } else if (is("tRNS")) {
            if (gPNGColorType == 4 || gPNGColorType == 6 || length == 0) {
                gPNGTransparentColor = -1;
            } else {
                const int32_t c = ColorFromTRNS(data, gPNGTransparency, gPNGColorType, gPNGBitDepth);
                gPNGTransparentColor = c < 0 ? -1 : c;
                // Partial alpha is looked for only once a fully transparent entry was found:
                // alphas 0, 128 set the flag, 128, 255 do not.
                if (gPNGTransparentColor >= 0 && gPNGColorType == 3)
                    gPNGPaletteAlpha = TRNSHasPartialAlpha(data, gPNGTransparency);
            }
        } else if (is("bKGD")) {
            gPNGBackgroundColor = ColorFromBKGD(data);
        } else if (is("IDAT") || is("IEND")) {
            // The first IDAT has already been skipped whole here, so one cut short has made the
            // scan false before this point.
            return true;
        }
    }
}

void ResetScanResults() {
    // tRNS and bKGD are optional, so without this reset a file lacking them would show the colours
    // of the scan before.
    gPNGTransparentColor = -1;
    gPNGBackgroundColor = -1;
    gPNGPaletteAlpha = false;
}

} // namespace

int32_t ColorFromTRNS(std::span<const uint8_t> inData, const std::vector<uint8_t> &inPalette,
                      int32_t inColorType, int32_t inBitDepth) {
    switch (inColorType) {
    case 0:
        return inData.size() == 2 ? GreyColor(inData, inBitDepth) : -1;
    case 2:
        return inData.size() == 6 ? RGBColor(inData, inBitDepth) : -1;
    case 3: {
        // The first entry with alpha 0 decides and later ones are not looked at. With alphas 255,
        // 0 and a palette of red, green, i = 1 gives green, 0x00FF00. An index beyond the palette
        // gives -1.
        for (size_t i = 0; i < inData.size(); ++i) {
            if (inData[i] != 0)
                continue;
            const size_t entries = inPalette.size() / 3;
            if (i >= entries)
                return -1;
            return RGBValue(inPalette[3 * i], inPalette[3 * i + 1], inPalette[3 * i + 2]);
        }
        return -1;
    }
    default:
        return -1;
    }
}

bool TRNSHasPartialAlpha(std::span<const uint8_t> inData, const std::vector<uint8_t> &inPalette) {
    // tRNS may be shorter than the palette, its missing entries being opaque, and any surplus
    // alphas match no entry.
    const size_t entries = std::min(inData.size(), inPalette.size() / 3);
    for (size_t i = 0; i < entries; ++i)
        if (inData[i] != 0 && inData[i] != 255)
            return true;
    return false;
}

int32_t ColorFromBKGD(std::span<const uint8_t> inData) {
    // Unlike ColorFromTRNS, this takes colour type, depth and palette from the globals, so they
    // must be set for the same image first.
    switch (gPNGColorType) {
    case 0:
    case 4:
        return inData.size() == 2 ? GreyColor(inData, gPNGBitDepth) : -1;
    case 2:
    case 6:
        return inData.size() == 6 ? RGBColor(inData, gPNGBitDepth) : -1;
    case 3: {
        if (inData.size() != 1)
            return -1;
        const size_t i = inData[0];
        // The entry's last byte must exist: with two entries (6 bytes) index 1 needs byte 5 and
        // passes, index 2 needs byte 8 and gives -1.
        if (3 * i + 2 >= gPNGTransparency.size())
            return -1;
        return RGBValue(gPNGTransparency[3 * i], gPNGTransparency[3 * i + 1], gPNGTransparency[3 * i + 2]);
    }
    default:
        return -1;
    }
}

uint32_t SwapLongBytes(uint32_t v) {
    // 0x11223344 becomes 0x44332211; the masks keep just the one byte each middle shift is meant
    // to move.
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
uint16_t SwapIntegerBytes(uint16_t v) {
    // The shift is done in int, so the cast drops the bits above 16: 0x1234 gives 0x123412, then
    // 0x3412.
    return uint16_t((v >> 8) | (v << 8));
}
int32_t UnsignedIntegerValue(int16_t v) {
    // Going through uint16_t prevents sign extension: -1 gives 65535, -32768 gives 32768.
    return int32_t(uint16_t(v));
}

bool ScanPNGChunks(const QString &inFileSpec) {
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    if (f.size() < kMinPNGFile)
        return false;
    // The reset follows the open and size tests, so a file refused by them leaves the earlier
    // results untouched.
    ResetScanResults();
    FileSource src(f);
    return Scan(src);
}

bool ScanPNGChunksInMemory(std::span<const uint8_t> data) {
    if (int64_t(data.size()) < kMinPNGFile)
        return false;
    ResetScanResults();
    MemorySource src(data);
    return Scan(src);
}
