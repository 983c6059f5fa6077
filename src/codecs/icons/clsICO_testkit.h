#pragma once
// Hand-made icon, cursor and animated cursor files for the tests of the icon codecs: bitmap entries
// of any depth with their masks, PNG entries, directories with chosen fields, RIFF chunks, and the
// few readers of results the tests share.
#include "codecs/icons/MemoryIconPicture.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/OutsideTools_testkit.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace icotest {

using Bytes = std::vector<uint8_t>;

// Colours are 0x00BBGGRR, as the program's.
constexpr int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// A bitmap entry: for 8 bits or less `pixel` gives palette indices, above it colours 0x00BBGGRR
// and `alpha` the fourth byte at 32 bits; `transparent` gives the mask bit.
struct BmpEntry {
    int32_t w = 0, h = 0, bpp = 32;
    std::vector<int32_t> palette; // 2^bpp colours at 8 bits or less (missing ones black)
    std::function<uint32_t(int32_t, int32_t)> pixel = [](int32_t, int32_t) { return 0u; };
    std::function<uint8_t(int32_t, int32_t)> alpha = [](int32_t, int32_t) { return uint8_t(255); };
    std::function<bool(int32_t, int32_t)> transparent = [](int32_t, int32_t) { return false; };
    int32_t headerHeight = 0; // biHeight written (0: 2 * h)
    int32_t maskRows = -1;    // mask rows written, the bottom row first (-1: all of them)
};

inline Bytes BitmapData(const BmpEntry &e) {
    io::ByteWriter w;
    w.u32le(40);
    w.i32le(e.w);
    w.i32le(e.headerHeight ? e.headerHeight : 2 * e.h);
    w.u16le(1);
    w.u16le(uint16_t(e.bpp));
    w.fill(0, 24);
    if (e.bpp <= 8) {
        for (int i = 0; i < (1 << e.bpp); ++i) {
            const int32_t c = i < int(e.palette.size()) ? e.palette[size_t(i)] : 0;
            w.u8(uint8_t(c >> 16));
            w.u8(uint8_t(c >> 8));
            w.u8(uint8_t(c));
            w.u8(0);
        }
    }
    const int32_t stride = ((e.bpp * e.w + 31) / 32) * 4;
    for (int32_t y = e.h - 1; y >= 0; --y) {
        Bytes row(size_t(stride), 0);
        for (int32_t x = 0; x < e.w; ++x) {
            const uint32_t v = e.pixel(x, y);
            switch (e.bpp) {
            case 1:
                if (v & 1)
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                break;
            case 4:
                row[size_t(x / 2)] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4));
                break;
            case 8:
                row[size_t(x)] = uint8_t(v);
                break;
            case 24:
                row[size_t(3 * x)] = uint8_t(v >> 16), row[size_t(3 * x + 1)] = uint8_t(v >> 8);
                row[size_t(3 * x + 2)] = uint8_t(v);
                break;
            case 32:
                row[size_t(4 * x)] = uint8_t(v >> 16), row[size_t(4 * x + 1)] = uint8_t(v >> 8);
                row[size_t(4 * x + 2)] = uint8_t(v), row[size_t(4 * x + 3)] = e.alpha(x, y);
                break;
            default:
                break;
            }
        }
        w.bytes(row);
    }
    const int32_t mstride = ((e.w + 31) / 32) * 4;
    const int32_t lastMaskRow = e.maskRows < 0 ? 0 : e.h - e.maskRows;
    for (int32_t y = e.h - 1; y >= lastMaskRow; --y) {
        Bytes row(size_t(mstride), 0);
        for (int32_t x = 0; x < e.w; ++x)
            if (e.transparent(x, y))
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        w.bytes(row);
    }
    return w.buffer();
}

// A PNG file from Qt's writer (straight alpha), pixels 0x00BBGGRR with their alpha.
inline Bytes PngData(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)> &color,
                     const std::function<uint8_t(int32_t, int32_t)> &alpha) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t c = color(x, y);
            img.setPixel(x, y, qRgba(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha(x, y)));
        }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return Bytes(out.begin(), out.end());
}

struct DirEntry {
    uint8_t w = 0, h = 0, colors = 0;
    uint16_t planes = 1, bits = 0; // cursors: hotspot x and y
    Bytes data;
    int32_t bytesInRes = kAuto; // kAuto: the data's size
    int32_t offset = kAuto;     // kAuto: where the data lands
    static constexpr int32_t kAuto = INT32_MIN;
};

inline DirEntry Entry(const BmpEntry &e, uint16_t planes = 1, int colorsOverride = -1) {
    DirEntry d;
    d.w = uint8_t(e.w >= 256 ? 0 : e.w);
    d.h = uint8_t(e.h >= 256 ? 0 : e.h);
    d.colors = uint8_t(colorsOverride >= 0 ? colorsOverride : e.bpp == 1 ? 2 : e.bpp == 4 ? 16 : 0);
    d.planes = planes;
    d.bits = uint16_t(e.bpp);
    d.data = BitmapData(e);
    return d;
}

inline Bytes IconFile(uint16_t type, const std::vector<DirEntry> &entries) {
    io::ByteWriter w;
    w.u16le(0);
    w.u16le(type);
    w.u16le(uint16_t(entries.size()));
    int64_t at = 6 + 16 * int64_t(entries.size());
    for (const auto &e : entries) {
        w.u8(e.w);
        w.u8(e.h);
        w.u8(e.colors);
        w.u8(0);
        w.u16le(e.planes);
        w.u16le(e.bits);
        w.i32le(e.bytesInRes != DirEntry::kAuto ? e.bytesInRes : int32_t(e.data.size()));
        w.i32le(e.offset != DirEntry::kAuto ? e.offset : int32_t(at));
        at += int64_t(e.data.size());
    }
    for (const auto &e : entries)
        w.bytes(e.data);
    return w.buffer();
}

// RIFF chunks of animated cursors.
inline Bytes Chunk(const std::string &id, const Bytes &data, bool pad = true) {
    io::ByteWriter w;
    w.text(id);
    w.u32le(uint32_t(data.size()));
    w.bytes(data);
    if (pad && (data.size() & 1))
        w.u8(0);
    return w.buffer();
}
inline Bytes U32s(const std::vector<uint32_t> &v) {
    io::ByteWriter w;
    for (uint32_t x : v)
        w.u32le(x);
    return w.buffer();
}
inline Bytes Concat(const std::vector<Bytes> &parts) {
    Bytes out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes Anih(uint32_t frames, uint32_t steps, uint32_t jifRate, uint32_t flags = 1) {
    return Chunk("anih", U32s({36, frames, steps, 0, 0, 0, 0, jifRate, flags}));
}
inline Bytes FrameList(const std::vector<Bytes> &frames) {
    io::ByteWriter w;
    w.text("fram");
    for (const auto &f : frames)
        w.bytes(Chunk("icon", f));
    return Chunk("LIST", w.buffer());
}
inline Bytes Riff(const std::vector<Bytes> &chunks, const std::string &form = "ACON") {
    io::ByteWriter body;
    body.text(form);
    for (const auto &c : chunks)
        body.bytes(c);
    return Chunk("RIFF", body.buffer());
}

// ---- animated cursors of many legal entries -------------------------------------------------------
// A frame's directory may list up to 255 entries (the byte the group counts read), and every entry
// may name the same few bytes of one small PNG picture: a legal file of a few kilobytes a frame that
// holds 255 pictures a frame.

// One 256 x 256 PNG of one colour (some 700 bytes).
inline Bytes SolidPng256(int32_t inColor = Rgb(30, 120, 200)) {
    return PngData(
        256, 256, [inColor](int32_t, int32_t) { return inColor; },
        [](int32_t, int32_t) { return uint8_t(255); });
}

// A cursor (type 2, hotspot (hx, hy)) or icon of `entries` entries that all name the one `png`,
// but for entry `firstAt`, which holds `first` when it has a size.
inline Bytes ManyEntryFile(const BmpEntry &first, const Bytes &png, int32_t entries, int32_t firstAt = 0,
                           uint16_t type = 2, uint16_t hx = 3, uint16_t hy = 4) {
    const bool withFirst = first.w > 0;
    const Bytes firstData = withFirst ? BitmapData(first) : Bytes{};
    // The data lies in entry order: the bitmap and the one copy of the PNG (the first PNG entry's).
    const int32_t pngCarrier = withFirst && firstAt == 0 ? 1 : 0;
    const int32_t dirEnd = 6 + 16 * entries;
    const int32_t pngAt = dirEnd + (withFirst && firstAt < pngCarrier ? int32_t(firstData.size()) : 0);
    std::vector<DirEntry> d;
    for (int32_t i = 0; i < entries; ++i) {
        if (withFirst && i == firstAt) {
            d.push_back(Entry(first, type == 2 ? hx : 1));
            if (type == 2)
                d.back().bits = hy;
            continue;
        }
        DirEntry e;
        e.planes = type == 2 ? hx : 1;
        e.bits = type == 2 ? hy : 32;
        e.bytesInRes = int32_t(png.size());
        e.offset = pngAt;
        if (i == pngCarrier)
            e.data = png;
        d.push_back(e);
    }
    return IconFile(type, d);
}

// The 32 x 32 bitmap of frame k of the cursors below: 24 bits, a colour of its own a frame, a
// transparent corner.
inline BmpEntry ManyEntryFirst(int32_t k) {
    BmpEntry e;
    e.w = e.h = 32, e.bpp = 24;
    e.pixel = [k](int32_t x, int32_t y) {
        return uint32_t(Rgb(7 * k % 256, 255 - 2 * k % 256, (x + y) * 4));
    };
    e.transparent = [](int32_t x, int32_t y) { return x + y < 6; };
    return e;
}

// An animated cursor of `frames` frames (as many steps, `jiffies` each) of `entries` entries: the
// frame's own 32 x 32 bitmap at entry `bitmapAt` (none when it is -1), every other entry naming one
// 256 x 256 PNG. With one entry and the bitmap, an ordinary cursor of the same pictures.
inline Bytes ManyEntryCursor(int32_t frames, int32_t entries = 255, int32_t bitmapAt = 0,
                             uint32_t jiffies = 8) {
    const Bytes png = SolidPng256();
    std::vector<Bytes> list;
    for (int32_t k = 0; k < frames; ++k)
        list.push_back(ManyEntryFile(bitmapAt >= 0 ? ManyEntryFirst(k) : BmpEntry{}, png, entries, bitmapAt));
    return Riff({Anih(uint32_t(frames), uint32_t(frames), jiffies), FrameList(list)});
}

inline bool WriteBytes(const QString &path, const Bytes &b) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size())) == qint64(b.size());
}
inline Bytes ReadBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// A pixel of a bitmap at image coordinates (y = 0 the top row), 0x00BBGGRR.
inline int32_t Px(const clsDIB &d, int32_t x, int32_t y) {
    return int32_t(gdi::GetPixel(d.DIBhDC(), x, y) & 0xFFFFFF);
}
inline uint8_t AlphaByte(const clsDIB &d, int32_t x, int32_t y) {
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(d.DIBhDIB(), v) || v.bpp != 32)
        return 0;
    const int32_t row = v.topDown ? y : v.height - 1 - y;
    return v.bits[size_t(row) * size_t(v.stride) + size_t(x) * 4 + 3];
}

inline void Paint(MemoryIconPicture &p, const std::function<int32_t(int32_t, int32_t)> &fn) {
    for (int32_t y = 0; y < p.Height(); ++y)
        for (int32_t x = 0; x < p.Width(); ++x)
            p.SetPixelColor(x, y, fn(x, y));
}

inline bool HaveTool(const char *name) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Whether a line of what `icotool -l` lists (one line an entry) holds every option of inWant
// ("--width=32 --height=32"). An entry is listed as options, whose order, and the others beside
// them, a release may choose.
inline bool ListsOptions(const QString &inListing, const QString &inWant) {
    const QStringList want = inWant.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &line : inListing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList options = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (std::all_of(want.begin(), want.end(), [&](const QString &o) { return options.contains(o); }))
            return true;
    }
    return false;
}
inline bool ListsOptions(const QByteArray &inListing, const QString &inWant) {
    return ListsOptions(QString::fromLatin1(inListing), inWant);
}

// Runs a tool; its standard output, or nothing when it failed.
inline std::optional<QByteArray> RunTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// ---- 32-bit entries without their mask ----------------------------------------------------------
// Some writers give a 32-bit entry only its header and colour rows (the directory's byte count
// stops there); its alpha alone says what is transparent.

// Entry k of 16 x 16 pixels at 32 bits: no two pixels of the entries alike (pixel (0, 0) of entry
// 0 black), alpha 0 on the top row, 255 on the bottom row and values from 1 to 254 between;
// maskRows as in BmpEntry, the mask bits set on the diagonal.
inline BmpEntry DistinctEntry32(int32_t k, int32_t maskRows = -1) {
    BmpEntry e;
    e.w = e.h = 16, e.bpp = 32, e.maskRows = maskRows;
    e.pixel = [k](int32_t x, int32_t y) {
        return uint32_t(Rgb(16 * x + 5 * k, 16 * y + 3 * k, (x ^ y) + 40 * k));
    };
    e.alpha = [k](int32_t x, int32_t y) {
        return uint8_t(y == 0 ? 0 : y == 15 ? 255 : 1 + (16 * (y - 1) + x + 97 * k) % 254);
    };
    e.transparent = [](int32_t x, int32_t y) { return x == y; };
    return e;
}

// Two such entries without masks: the first one's bytes are followed by the second's header, the
// second's end the file.
inline Bytes TwoEntriesWithoutMasks() {
    return IconFile(1, {Entry(DistinctEntry32(0, 0)), Entry(DistinctEntry32(1, 0))});
}
// An entry with its mask first, one without it last in the file.
inline Bytes MaskedThenMaskless() {
    return IconFile(1, {Entry(DistinctEntry32(2)), Entry(DistinctEntry32(3, 0))});
}
// One without its mask first, followed by one with it (whose first bytes lie where the first one's
// mask would be).
inline Bytes MasklessThenMasked() {
    return IconFile(1, {Entry(DistinctEntry32(0, 0)), Entry(DistinctEntry32(3))});
}

// Entry k of an icon file as a file of that entry alone (its directory entry and bytes as they
// stand, as the multi-item window hands a chosen item on); empty when the file has no entry k.
inline Bytes SingleEntryOf(const Bytes &inFile, int32_t k) {
    io::ByteReader r(inFile);
    r.seek(4);
    if (k < 0 || k >= int32_t(r.u16le()))
        return {};
    const auto dir = r.at(6 + 16 * size_t(k), 16);
    if (dir.empty())
        return {};
    io::ByteReader d(dir);
    d.seek(8);
    const uint32_t n = d.u32le(), at = d.u32le();
    const auto data = r.at(at, n);
    if (data.empty())
        return {};
    io::ByteWriter w;
    w.u16le(0);
    w.u16le(uint16_t(inFile[2] | inFile[3] << 8));
    w.u16le(1);
    w.bytes(Bytes(dir.begin(), dir.begin() + 8));
    w.u32le(n);
    w.u32le(22);
    w.bytes(Bytes(data.begin(), data.end()));
    return w.buffer();
}

// The AND mask of bitmap entry k of an icon file as its writer wrote it, the top row first (true a
// transparent pixel); nothing when the entry holds no whole mask. (At 32 bits ImageMagick and
// icotool read the alpha alone.)
inline std::optional<std::vector<bool>> AndMaskOf(const Bytes &inFile, int32_t k) {
    io::ByteReader r(inFile);
    r.seek(6 + 16 * size_t(k) + 12);
    const uint32_t at = r.u32le();
    io::ByteReader e(r.at(at, inFile.size() - std::min<size_t>(at, inFile.size())));
    const uint32_t head = e.u32le();
    const int32_t w = e.i32le(), h = e.i32le() / 2;
    e.u16le();
    const int32_t bpp = e.u16le();
    if (r.failed() || e.failed() || w < 1 || h < 1 || bpp < 1 || bpp > 32)
        return std::nullopt;
    const size_t colours = size_t((bpp * w + 31) / 32 * 4) * size_t(h);
    const size_t stride = size_t((w + 31) / 32 * 4);
    if (!e.seek(head + (bpp <= 8 ? size_t(4) << bpp : 0) + colours) || !e.has(stride * size_t(h)))
        return std::nullopt;
    const size_t start = e.pos();
    std::vector<bool> bits(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            bits[size_t(y) * size_t(w) + size_t(x)] =
                (inFile[at + start + size_t(h - 1 - y) * stride + size_t(x / 8)] >> (7 - x % 8)) & 1;
    return bits;
}

#ifdef QUILLORA_TESTDATA_DIR
// The icon of two 16 x 16 entries without masks met in the wild.
inline QString FoundIconWithoutMasks() {
    return QStringLiteral(QUILLORA_TESTDATA_DIR "/found/ico-32bit-entries-without-mask.ico");
}

// The icons whose first entry is a 32-bit one without its mask: the found one, and written into
// `dir` (no trailing "/") two without masks, one alone that ends the file, and one followed by an
// entry with its mask. Empty when a file cannot be written.
inline std::vector<QString> IconsWithMasklessFirstEntry(const QString &dir) {
    const struct {
        const char *name;
        Bytes bytes;
    } written[] = {{"two.ico", TwoEntriesWithoutMasks()},
                   {"one.ico", IconFile(1, {Entry(DistinctEntry32(1, 0))})},
                   {"first.ico", MasklessThenMasked()}};
    std::vector<QString> files{FoundIconWithoutMasks()};
    for (const auto &w : written) {
        files.push_back(dir + QLatin1Char('/') + QLatin1String(w.name));
        if (!WriteBytes(files.back(), w.bytes))
            return {};
    }
    return files;
}
#endif

// ImageMagick's reading of entry inIndex of a file: straight RGBA, the top row first; nothing when
// ImageMagick is missing or gave another size.
inline std::optional<Bytes> ImageMagickRGBA(const QString &inFile, int32_t inIndex, int32_t inW,
                                            int32_t inH) {
    const auto out = RunTool(QStringLiteral("convert"),
                             {inFile + QStringLiteral("[%1]").arg(inIndex), QStringLiteral("-depth"),
                              QStringLiteral("8"), QStringLiteral("rgba:-")});
    if (!out || out->size() != qsizetype(inW) * inH * 4)
        return std::nullopt;
    return Bytes(out->begin(), out->end());
}

// An icon file whose 32-bit bitmap entries that lack their AND mask, wholly or in part, have it made
// whole: the rows the file gives kept, the missing ones set where the alpha is 0 (as writers make
// them). The same pictures as a whole file, which every reader must read; empty when the bytes are
// no icon directory or an entry's colour rows are not all there.
inline Bytes WithWholeMasks(const Bytes &inFile) {
    io::ByteReader r(inFile);
    r.seek(2);
    const uint16_t type = r.u16le(), count = r.u16le();
    if (r.failed())
        return {};
    std::vector<DirEntry> entries;
    for (uint16_t k = 0; k < count; ++k) {
        r.seek(6 + 16 * size_t(k));
        DirEntry d;
        d.w = r.u8(), d.h = r.u8(), d.colors = r.u8();
        r.u8();
        d.planes = r.u16le(), d.bits = r.u16le();
        const uint32_t n = r.u32le(), at = r.u32le();
        const auto data = r.at(at, n);
        if (r.failed() || data.size() != n)
            return {};
        d.data.assign(data.begin(), data.end());
        io::ByteReader e(data);
        const uint32_t head = e.u32le();
        const int32_t w = e.i32le(), h = e.i32le() / 2;
        e.u16le();
        const uint16_t bpp = e.u16le();
        const bool bitmap = n >= 40 && head >= 40 && !e.failed() && w > 0 && h > 0;
        const size_t colours = size_t(w) * 4 * size_t(h), stride = size_t((w + 31) / 32 * 4);
        if (bitmap && bpp == 32 && n < head + colours + stride * size_t(h)) {
            if (n < head + colours)
                return {};
            const size_t given = (n - head - colours) / stride; // the bottom rows
            d.data.resize(head + colours + stride * given);
            for (size_t row = given; row < size_t(h); ++row) { // rows from the bottom
                Bytes bits(stride, 0);
                for (int32_t x = 0; x < w; ++x)
                    if (data[head + row * size_t(w) * 4 + size_t(x) * 4 + 3] == 0)
                        bits[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                d.data.insert(d.data.end(), bits.begin(), bits.end());
            }
        }
        entries.push_back(std::move(d));
    }
    return IconFile(type, entries);
}

// ImageMagick's reading of entry inIndex of an icon whose 32-bit entries may lack their mask: its
// reading of the same pictures as a whole file (WithWholeMasks). How a release reads an entry cut
// short, or whether it reads it at all, is its own choice; a whole entry it must read. Fails the
// test when ImageMagick reads nothing.
inline std::optional<Bytes> ImageMagickRGBAOfWhole(const QString &inFile, int32_t inIndex, int32_t inW,
                                                   int32_t inH) {
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.ico"));
    const Bytes bytes = WithWholeMasks(ReadBytes(inFile));
    if (bytes.empty() || !WriteBytes(whole, bytes)) {
        ADD_FAILURE() << inFile.toStdString() << " cannot be made whole";
        return std::nullopt;
    }
    auto rgba = ImageMagickRGBA(whole, inIndex, inW, inH);
    if (!rgba)
        ADD_FAILURE() << "ImageMagick did not read the whole copy of " << inFile.toStdString() << " ["
                      << inIndex << "] " << testtools::ToolRelease(QStringLiteral("convert"));
    return rgba;
}

// A straight RGBA pixel laid over a colour as the program's alpha display does (the percentage of
// the alpha, none at or below the cut-off), 0x00BBGGRR.
inline int32_t OverColour(const uint8_t *inRGBA, int32_t inBack, int32_t inCutOff = 25) {
    const int p = inRGBA[3] <= inCutOff ? 0 : inRGBA[3] * 100 / 255;
    auto mix = [p](int c, int b) { return (c * p + (100 - p) * b) / 100; };
    return Rgb(mix(inRGBA[0], inBack & 0xFF), mix(inRGBA[1], (inBack >> 8) & 0xFF),
               mix(inRGBA[2], (inBack >> 16) & 0xFF));
}

} // namespace icotest
