#pragma once
// Pictures that state a size in a few bytes, for the tests of every road that reads a picture and
// of every reader: a run-length grey TGA and a run-length PCX (a few bytes a row), a GIF whose
// logical screen is large and whose one image is a pixel, BMPs in RLE4 and RLE8 whose data is the
// end-of-bitmap code alone, a baseline JPEG cut right after its start of scan and a progressive one
// of a single DC scan, a PNG of one colour, and an icon whose one entry is a PNG. Each decodes, at
// the size it states, with the pixels its format makes of the bytes missing; a reader that tests the
// stated size before it allocates refuses it in a few kilobytes.
#include <QImage>
#include <QString>

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace oversize {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes &b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Put16be(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// An 8-bit grey TGA (image type 11), top row first, every row packets of runs of up to 128 of grey.
inline Bytes RleGreyTGA(int w, int h, uint8_t grey = 0x80) {
    Bytes b(18, 0);
    b[2] = 11;
    b[12] = uint8_t(w), b[13] = uint8_t(w >> 8);
    b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
    b[16] = 8;
    b[17] = 0x20;
    b.reserve(18 + size_t(h) * size_t((w + 127) / 128) * 2);
    for (int y = 0; y < h; ++y)
        for (int left = w; left > 0; left -= 128) {
            b.push_back(uint8_t(0x80 | (std::min(left, 128) - 1)));
            b.push_back(grey);
        }
    return b;
}

// An 8-bit PCX of one plane, run-length coded in runs of up to 63 of index, with a 256-entry grey
// palette at its end.
inline Bytes RlePCX(int w, int h, uint8_t index = 0x80) {
    Bytes b(128, 0);
    const int line = (w + 1) & ~1;
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
    b[8] = uint8_t(w - 1), b[9] = uint8_t((w - 1) >> 8);
    b[10] = uint8_t(h - 1), b[11] = uint8_t((h - 1) >> 8);
    b[12] = 72, b[14] = 72;
    b[65] = 1;
    b[66] = uint8_t(line), b[67] = uint8_t(line >> 8);
    b[68] = 1;
    b.reserve(128 + size_t(h) * size_t(line / 63 + 1) * 2 + 769);
    for (int y = 0; y < h; ++y)
        for (int left = line; left > 0; left -= 63) {
            b.push_back(uint8_t(0xC0 | std::min(left, 63)));
            b.push_back(index);
        }
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        b.insert(b.end(), 3, uint8_t(i));
    return b;
}

// A GIF of 35 bytes: a logical screen of w x h with a two-colour table and one image of one pixel
// (index 0) at its corner.
inline Bytes GIFScreen(int w, int h) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, uint32_t(w));
    Put16(b, uint32_t(h));
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    // LZW of minimum code size 2: clear (4), index 0, end (5) in three-bit codes.
    b.insert(b.end(), {2, 2, 0x44, 0x01, 0, 0x3B});
    return b;
}

// A bitmap of w x h in RLE4 (bits 4, 16 colours: 120 bytes) or RLE8 (bits 8, two colours) whose
// data is the end-of-bitmap code alone.
inline Bytes RleBMP(int w, int h, int bits) {
    const uint32_t colours = bits == 4 ? 16 : 2;
    const uint32_t offset = 14 + 40 + 4 * colours;
    Bytes b{'B', 'M'};
    Put32(b, offset + 2);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, uint32_t(bits));
    Put32(b, bits == 4 ? 2 : 1);
    Put32(b, 2);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, 0);
    for (uint32_t i = 0; i < colours; ++i)
        Put32(b, i * 0x111111u);
    b.insert(b.end(), {0, 1});
    return b;
}

// A grey JPEG of w x h with one-code Huffman tables: baseline, cut a few bytes after its start of
// scan; or progressive, one DC scan of a few bytes and the end of image.
inline Bytes StatedJPEG(int w, int h, bool progressive) {
    Bytes b{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    b.insert(b.end(), 64, 1);
    b.insert(b.end(), {0xFF, uint8_t(progressive ? 0xC2 : 0xC0), 0x00, 0x0B, 0x08});
    Put16be(b, uint32_t(h));
    Put16be(b, uint32_t(w));
    b.insert(b.end(), {0x01, 0x01, 0x11, 0x00});
    for (uint8_t table : {uint8_t(0x00), uint8_t(0x10)}) {
        if (progressive && table == 0x10)
            break; // a DC scan needs no AC table
        b.insert(b.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
        b.insert(b.end(), 15, 0);
        b.push_back(0x00);
    }
    b.insert(b.end(),
             {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, uint8_t(progressive ? 0x00 : 0x3F), 0x00});
    b.insert(b.end(), 8, 0x00);
    if (progressive)
        b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A PNG of w x h of one black, one bit a pixel (Qt's writer).
inline Bytes FlatPNG(int w, int h) {
    QImage img(w, h, QImage::Format_Mono);
    img.fill(0);
    QByteArray a;
    QBuffer buf(&a);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return Bytes(a.begin(), a.end());
}

// An icon file whose one entry is the PNG (its directory's sizes 0, as for 256 and more).
inline Bytes IconOfPNG(const Bytes &png) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.insert(b.end(), {0, 0, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, uint32_t(png.size()));
    Put32(b, 22);
    b.insert(b.end(), png.begin(), png.end());
    return b;
}

inline bool Write(const QString &path, const Bytes &b) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size())) == qint64(b.size());
}

} // namespace oversize
