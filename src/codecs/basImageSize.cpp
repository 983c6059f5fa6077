// The sizes of image files read from their headers, before anything is decoded.
#include "codecs/basImageSize.h"

#include "codecs/clsTIFFsupp.h"
#include "core/basGDIProc.h"

#include "platform/gdiplus/PictureFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int64_t kHeaderPeekLimit = int64_t(64) << 20; // icons and GIFs are walked whole

// The first inBytes of the file, or the whole of a shorter one (the buffer is the size of what is
// there, not of the limit).
std::vector<uint8_t> ReadHead(const QString &path, int64_t inBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const int64_t n = std::min<int64_t>(inBytes, f.size());
    if (n <= 0)
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(n));
    const qint64 got = f.read(reinterpret_cast<char *>(out.data()), n);
    out.resize(got > 0 ? size_t(got) : 0);
    return out;
}

uint32_t LE16(const std::vector<uint8_t> &b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(b[at] | (b[at + 1] << 8)) : 0;
}
uint32_t LE32(const std::vector<uint8_t> &b, size_t at) {
    return at + 4 <= b.size()
               ? uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24))
               : 0;
}
uint32_t BE32(const std::vector<uint8_t> &b, size_t at) {
    return at + 4 <= b.size() ? (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]
                              : 0;
}

bool IsPNGAt(const std::vector<uint8_t> &b, size_t at) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return at + 24 <= b.size() && std::memcmp(b.data() + at, sig, 8) == 0;
}

// The logical screen and the first image of a GIF; both must pass.
bool PeekGIF(const std::vector<uint8_t> &b, int64_t &w, int64_t &h) {
    gdiplus::GifFirstImage g;
    if (!gdiplus::ReadGifFirstImage(b, g))
        return false;
    // The larger of the two in each direction bounds what a decoder allocates.
    w = std::max(g.screenWidth, g.width);
    h = std::max(g.screenHeight, g.height);
    return true;
}

// The largest entry of an icon or cursor directory (PNG entries by their own header).
bool PeekICO(const std::vector<uint8_t> &b, int64_t &w, int64_t &h) {
    if (b.size() < 6)
        return false;
    const uint32_t count = LE16(b, 4);
    if (count == 0 || 6 + size_t(count) * 16 > b.size())
        return false;
    w = h = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 6 + size_t(i) * 16;
        int64_t ew = b[e] ? b[e] : 256, eh = b[e + 1] ? b[e + 1] : 256;
        const size_t off = LE32(b, e + 12);
        if (IsPNGAt(b, off)) {
            ew = BE32(b, off + 16);
            eh = BE32(b, off + 20);
        }
        w = std::max(w, ew);
        h = std::max(h, eh);
    }
    return true;
}

} // namespace

bool PassesImageSizeTest(int64_t inW, int64_t inH) {
    return kPictureLimit.Allows(inW, inH);
}

bool PeekImageSize(const QString &inFileSpec, const QString &inExt, int64_t &outW, int64_t &outH) {
    const QString ext = inExt.toUpper();
    if (ext == ".GIF" || ext == ".ICO" || ext == ".CUR") {
        const std::vector<uint8_t> b = ReadHead(inFileSpec, kHeaderPeekLimit);
        return ext == ".GIF" ? PeekGIF(b, outW, outH) : PeekICO(b, outW, outH);
    }
    const std::vector<uint8_t> b = ReadHead(inFileSpec, 64);
    if (ext == ".BMP") {
        if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
            return false;
        if (LE32(b, 14) == 12) {
            outW = LE16(b, 18);
            outH = LE16(b, 20);
        } else {
            outW = int32_t(LE32(b, 18));
            const int64_t hh = int32_t(LE32(b, 22));
            outH = hh < 0 ? -hh : hh;
        }
        return true;
    }
    if (ext == ".TGA") {
        if (b.size() < 18)
            return false;
        outW = LE16(b, 12);
        outH = LE16(b, 14);
        return true;
    }
    if (ext == ".PCX") {
        if (b.size() < 12)
            return false;
        outW = int64_t(LE16(b, 8)) - int64_t(LE16(b, 4)) + 1;
        outH = int64_t(LE16(b, 10)) - int64_t(LE16(b, 6)) + 1;
        return true;
    }
    if (ext == ".PNG" || ext == ".APNG") {
        if (!IsPNGAt(b, 0))
            return false;
        outW = BE32(b, 16);
        outH = BE32(b, 20);
        return true;
    }
    if (ext == ".TIF" || ext == ".TIFF") {
        clsTIFFsupp probe;
        if (!probe.TestTIFF(inFileSpec, false))
            return false;
        outW = probe.Width(0);
        outH = probe.Height(0);
        return true;
    }
    // Any other name: the picture the platform's loader would read, by the file's first bytes
    // (a PNG called .jpg is measured by its own header).
    return gdiplus::PictureFileStatedSize(inFileSpec, outW, outH);
}
