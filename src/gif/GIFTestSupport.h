#pragma once
// Fixtures of the GIF tests: a builder of GIF files block by block (image data coded by our own
// encoder unless raw data is given), 8-bit images from pixel lists, and documents made by loading
// built files.
#include "core/clsDIB.h"
#include "gif/GifLzw.h"
#include "gif/clsGIF.h"
#include "platform/sys/ByteReader.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace giftest {

struct RGB {
    uint8_t r, g, b;
};

// The data of the sub-blocks that start at at (up to the 0 terminator, or the end); at ends past
// the terminator.
inline std::vector<uint8_t> JoinSubBlocks(const std::vector<uint8_t> &b, size_t at, size_t *end = nullptr) {
    std::vector<uint8_t> d;
    while (at < b.size() && b[at] != 0) {
        const size_t n = std::min<size_t>(b[at], b.size() - at - 1);
        d.insert(d.end(), b.begin() + long(at) + 1, b.begin() + long(at + 1 + n));
        at += n + 1;
    }
    if (end)
        *end = std::min(at + 1, b.size());
    return d;
}

// LZW data without its first code (minimum code size + 1 bits, packed from the lowest bit).
inline std::vector<uint8_t> WithoutFirstCode(const std::vector<uint8_t> &data, int minCodeSize) {
    const size_t skip = size_t(minCodeSize) + 1, bits = data.size() * 8;
    std::vector<uint8_t> out((bits > skip ? bits - skip + 7 : 0) / 8, 0);
    for (size_t i = skip; i < bits; ++i)
        if (data[i / 8] & (1u << (i % 8)))
            out[(i - skip) / 8] |= uint8_t(1u << ((i - skip) % 8));
    return out;
}

// A GIF file (as another program wrote it) with every image's stream begun after its first code
// (the clear code an encoder puts first); the rest of the file as it was. Empty when the blocks do
// not walk to the trailer.
inline std::vector<uint8_t> WithoutFirstClearCodes(const std::vector<uint8_t> &gif) {
    auto tableBytes = [](uint8_t packed) { return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0; };
    if (gif.size() < 13)
        return {};
    size_t at = 13 + tableBytes(gif[10]);
    std::vector<uint8_t> out(gif.begin(), gif.begin() + long(std::min(at, gif.size())));
    while (at < gif.size()) {
        const uint8_t kind = gif[at];
        if (kind == 0x3B) {
            out.push_back(kind);
            return out;
        }
        size_t end = 0;
        if (kind == 0x21 && at + 2 < gif.size()) {
            JoinSubBlocks(gif, at + 2, &end);
            out.insert(out.end(), gif.begin() + long(at), gif.begin() + long(end));
        } else if (kind == 0x2C && at + 11 < gif.size()) {
            const size_t codeSizeAt = at + 10 + tableBytes(gif[at + 9]);
            if (codeSizeAt >= gif.size())
                return {};
            out.insert(out.end(), gif.begin() + long(at), gif.begin() + long(codeSizeAt) + 1);
            const auto data = WithoutFirstCode(JoinSubBlocks(gif, codeSizeAt + 1, &end), gif[codeSizeAt]);
            for (size_t k = 0; k < data.size(); k += 255) {
                const size_t n = std::min<size_t>(255, data.size() - k);
                out.push_back(uint8_t(n));
                out.insert(out.end(), data.begin() + long(k), data.begin() + long(k + n));
            }
            out.push_back(0);
        } else {
            return {};
        }
        at = end;
    }
    return {};
}

class GifBuilder {
public:
    explicit GifBuilder(const char *version = "89a") { w_.text(std::string("GIF") + version); }

    GifBuilder &screen(int w, int h, const std::vector<RGB> &global = {}, uint8_t bgd = 0, uint8_t aspect = 0,
                       bool sorted = false) {
        w_.u16le(uint16_t(w));
        w_.u16le(uint16_t(h));
        uint8_t packed = 0;
        if (!global.empty())
            packed = uint8_t(0x80 | 0x70 | (sorted ? 8 : 0) | SizeBits(global.size()));
        w_.u8(packed);
        w_.u8(bgd);
        w_.u8(aspect);
        if (!global.empty())
            table(global);
        return *this;
    }
    GifBuilder &gce(int disposal, int delay, bool transparent = false, uint8_t index = 0, bool user = false) {
        const uint8_t b[] = {
            0x21,           0xF9,
            0x04,           uint8_t((disposal << 2) | (user ? 2 : 0) | (transparent ? 1 : 0)),
            uint8_t(delay), uint8_t(delay >> 8),
            index,          0};
        w_.bytes(b, sizeof b);
        return *this;
    }
    GifBuilder &comment(const std::vector<uint8_t> &text) {
        w_.u8(0x21);
        w_.u8(0xFE);
        subBlocks(text);
        return *this;
    }
    GifBuilder &netscape(std::vector<uint8_t> data) {
        const uint8_t head[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        w_.bytes(head, sizeof head);
        subBlocks(data);
        return *this;
    }
    // An image of w x h pixels (row by row); local palette when given.
    GifBuilder &image(int left, int top, int w, int h, const std::vector<uint8_t> &pixels,
                      const std::vector<RGB> &local = {}, bool interlaced = false, int minCodeSize = 8) {
        descriptor(left, top, w, h, local, interlaced);
        w_.u8(uint8_t(minCodeSize));
        std::vector<uint8_t> px = pixels;
        px.resize(size_t(w) * size_t(h));
        GifLzw::Target t{px.data(), w, w, h, true};
        GifLzw::Encode(w_, t, minCodeSize + 1, interlaced);
        w_.u8(0);
        return *this;
    }
    // The same image with its stream begun straight with a root code: the encoder's leading clear
    // code left out, as some encoders write it.
    GifBuilder &imageRootFirst(int left, int top, int w, int h, const std::vector<uint8_t> &pixels,
                               const std::vector<RGB> &local = {}, bool interlaced = false,
                               int minCodeSize = 8) {
        descriptor(left, top, w, h, local, interlaced);
        w_.u8(uint8_t(minCodeSize));
        std::vector<uint8_t> px = pixels;
        px.resize(size_t(w) * size_t(h));
        io::ByteWriter coded;
        GifLzw::Encode(coded, GifLzw::Target{px.data(), w, w, h, true}, minCodeSize + 1, interlaced);
        subBlocks(WithoutFirstCode(JoinSubBlocks(coded.buffer(), 0), minCodeSize));
        return *this;
    }
    // An image whose data sub-blocks are given (the joined data; empty gives a bare terminator).
    GifBuilder &rawImage(int left, int top, int w, int h, const std::vector<uint8_t> &data,
                         int minCodeSize = 8, const std::vector<RGB> &local = {}) {
        descriptor(left, top, w, h, local, false);
        w_.u8(uint8_t(minCodeSize));
        subBlocks(data);
        return *this;
    }
    GifBuilder &bytes(std::initializer_list<uint8_t> b) {
        for (uint8_t v : b)
            w_.u8(v);
        return *this;
    }
    GifBuilder &trailer() {
        w_.u8(0x3B);
        return *this;
    }
    std::vector<uint8_t> data() const { return w_.buffer(); }

private:
    static uint8_t SizeBits(size_t n) {
        uint8_t k = 0;
        while ((size_t(2) << k) < n)
            ++k;
        return k;
    }
    void table(const std::vector<RGB> &pal) {
        const size_t n = size_t(2) << SizeBits(pal.size());
        for (size_t i = 0; i < n; ++i) {
            const RGB c = i < pal.size() ? pal[i] : RGB{0, 0, 0};
            w_.u8(c.r);
            w_.u8(c.g);
            w_.u8(c.b);
        }
    }
    void descriptor(int left, int top, int w, int h, const std::vector<RGB> &local, bool interlaced) {
        w_.u8(0x2C);
        w_.u16le(uint16_t(left));
        w_.u16le(uint16_t(top));
        w_.u16le(uint16_t(w));
        w_.u16le(uint16_t(h));
        uint8_t packed = interlaced ? 0x40 : 0;
        if (!local.empty())
            packed |= uint8_t(0x80 | SizeBits(local.size()));
        w_.u8(packed);
        if (!local.empty())
            table(local);
    }
    void subBlocks(const std::vector<uint8_t> &d) {
        size_t at = 0;
        while (at < d.size()) {
            const size_t n = std::min<size_t>(255, d.size() - at);
            w_.u8(uint8_t(n));
            w_.bytes(d.data() + at, n);
            at += n;
        }
        w_.u8(0);
    }
    io::ByteWriter w_;
};

inline std::vector<RGB> Ramp(int n) {
    std::vector<RGB> p;
    for (int i = 0; i < n; ++i)
        p.push_back(RGB{uint8_t(i * 7 + 1), uint8_t(255 - i), uint8_t(i * 3)});
    return p;
}

// Loads built bytes into a document; the load's code.
inline int16_t Load(clsGIF &g, const std::vector<uint8_t> &bytes, bool decode = true) {
    std::vector<uint8_t> copy = bytes;
    return g.LoadStream(copy, decode);
}

// Pixels of an 8-bit image, top row first.
inline std::vector<uint8_t> PixelsOf(const clsDIB &d) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < d.DIBHeight(); ++y) {
        const uint8_t *row = clsGIF::PixelRow(d, y);
        out.insert(out.end(), row, row + d.DIBWidth());
    }
    return out;
}
inline void SetPixels(clsDIB &d, const std::vector<uint8_t> &px) {
    for (int32_t y = 0; y < d.DIBHeight(); ++y)
        for (int32_t x = 0; x < d.DIBWidth(); ++x)
            clsGIF::PixelRow(d, y)[x] = px[size_t(y) * size_t(d.DIBWidth()) + size_t(x)];
}
inline bool MaskBit(const clsDIB &mask, int32_t x, int32_t y) {
    return (clsGIF::PixelRow(mask, y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}
// Colour table entry i of an 8-bit bitmap as RGB.
inline int32_t TableColour(clsDIB &d, int i) {
    std::vector<uint8_t> pal;
    d.GetPaletteFromDIB8BPP(pal);
    if (pal.size() < size_t(4 * i + 4))
        return -1;
    return pal[size_t(4 * i + 2)] | (pal[size_t(4 * i + 1)] << 8) | (pal[size_t(4 * i)] << 16);
}

// The frames as a viewer shows them: transparent pixels keep what is below, disposal 2 clears to
// transparent (0), 3 restores the state before the frame. Pixels are
// 0xFF000000 | RGB (red in the low byte); 0 is transparent.
inline std::vector<std::vector<uint32_t>> Composite(clsGIF &g) {
    const int W = g.BgdWidth(), H = g.BgdHeight();
    std::vector<uint32_t> canvas(size_t(W) * size_t(H), 0);
    std::vector<std::vector<uint32_t>> out;
    for (int16_t f = 1; f <= g.FramesCount(); ++f) {
        const auto before = canvas;
        clsDIB &img = g.FrameDIBXOR(f);
        const int L = g.FrameLeft(f), T = g.FrameTop(f);
        for (int y = 0; y < img.DIBHeight(); ++y)
            for (int x = 0; x < img.DIBWidth(); ++x) {
                const int cx = L + x, cy = T + y;
                if (cx < 0 || cy < 0 || cx >= W || cy >= H)
                    continue;
                const uint8_t p = clsGIF::PixelRow(img, y)[x];
                if (g.FrameUseTransparentColor(f) && p == g.FrameTransparentColorIndex(f))
                    continue;
                canvas[size_t(cy) * size_t(W) + size_t(cx)] =
                    0xFF000000u | uint32_t(g.LocalPaletteColor(f, p));
            }
        out.push_back(canvas);
        if (g.FrameDisposalMethod(f) == 2) {
            for (int y = std::max(T, 0); y < std::min(T + img.DIBHeight(), H); ++y)
                for (int x = std::max(L, 0); x < std::min(L + img.DIBWidth(), W); ++x)
                    canvas[size_t(y) * size_t(W) + size_t(x)] = 0;
        } else if (g.FrameDisposalMethod(f) == 3) {
            canvas = before;
        }
    }
    return out;
}

inline bool HaveTool(const char *name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a tool; its exit code (-1 when it could not start), with stdout and stderr.
inline int RunTool(const QString &program, const QStringList &args, QByteArray *out = nullptr,
                   QByteArray *err = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace giftest
