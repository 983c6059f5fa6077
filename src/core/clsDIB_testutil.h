#pragma once
// Helpers shared by the bitmap tests: filling and reading 32-bit images, building BMP files byte by
// byte, and reading files back.
#include "core/DIBViews.h"
#include "core/clsDIB.h"
#include "platform/sys/ByteReader.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

inline bool operator==(const BGRA &p, const BGRA &q) {
    return p.b == q.b && p.g == q.g && p.r == q.r && p.a == q.a;
}
inline std::ostream &operator<<(std::ostream &os, const BGRA &p) {
    return os << "(r " << int(p.r) << ", g " << int(p.g) << ", b " << int(p.b) << ", a " << int(p.a) << ")";
}

namespace dibtest {

inline BGRA Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0) {
    return BGRA{b, g, r, a};
}
inline int32_t Rgb(const BGRA &p) {
    return p.r | (p.g << 8) | (p.b << 16);
}

// A 32-bit image (bottom-up unless topDown) whose pixel (x, memory row y) is f(x, y).
inline void Make32(clsDIB &d, int w, int h, const std::function<BGRA(int, int)> &f, bool topDown = false) {
    d.CreateBlankDIB(w, h, 32, 0xFFFFFF, topDown);
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v(x, y) = f(x, y);
}

inline BGRA At(const clsDIB &d, int x, int y) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    return v(x, y);
}
inline void Set(clsDIB &d, int x, int y, BGRA p) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    v(x, y) = p;
}

// The whole pixel memory of a bitmap.
inline std::vector<uint8_t> Bytes(const clsDIB &d) {
    return std::vector<uint8_t>(d.DIBBitsPtr(), d.DIBBitsPtr() + d.DIBSize());
}

inline std::vector<uint8_t> ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}
inline bool WriteAll(const QString &path, const std::vector<uint8_t> &data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) == qint64(data.size());
}

// An uncompressed BMP file with a 40-byte header: rows as given (file order), a colour table of
// blue, green, red, 0 entries, and `extra` zero bytes after the pixel rows.
struct BmpFile {
    int32_t width = 1, height = 1; // negative height: top-down rows
    int bpp = 24;
    std::vector<uint8_t> table;
    std::vector<uint8_t> rows;
    size_t extra = 0;
    std::vector<uint8_t> bytes() const {
        io::ByteWriter w;
        const uint32_t off = uint32_t(54 + table.size());
        w.u8('B');
        w.u8('M');
        w.u32le(uint32_t(off + rows.size() + extra));
        w.u32le(0);
        w.u32le(off);
        w.u32le(40);
        w.i32le(width);
        w.i32le(height);
        w.u16le(1);
        w.u16le(uint16_t(bpp));
        w.u32le(0);
        w.u32le(uint32_t(rows.size()));
        w.u32le(0);
        w.u32le(0);
        w.u32le(uint32_t(bpp <= 8 ? table.size() / 4 : 0));
        w.u32le(0);
        w.bytes(table.data(), table.size());
        w.bytes(rows.data(), rows.size());
        w.fill(0, extra);
        return w.buffer();
    }
};

} // namespace dibtest
