// The BMP loader against the BMP conformance suite (pixels compared with Qt's reader and, when it
// is installed, ImageMagick's), and against small files made here for each rule of the loader.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/OutsideTools_testkit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>

using namespace gdi;

namespace {

const QString kSuite = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/");

std::vector<uint8_t> ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// ---- a small BMP writer for hand-made cases -----------------------------------------------------
struct Bmp {
    uint32_t headerSize = 40;
    int32_t width = 1, height = 1;
    uint16_t planes = 1, bpp = 24;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    int32_t xppm = 2835, yppm = 2835;
    uint32_t clrUsed = 0;
    std::vector<uint32_t> masks;  // in the header from 52 bytes on, else after the 40-byte header
    std::vector<uint8_t> palette; // raw entries
    std::vector<uint8_t> pixels;
    std::optional<uint32_t> bfSize, offBits;

    std::vector<uint8_t> bytes() const {
        io::ByteWriter w;
        w.u8('B');
        w.u8('M');
        w.u32le(0);
        w.u32le(0);
        w.u32le(0);
        w.u32le(headerSize);
        if (headerSize == 12) {
            w.u16le(uint16_t(width));
            w.u16le(uint16_t(height));
            w.u16le(planes);
            w.u16le(bpp);
        } else {
            w.i32le(width);
            w.i32le(height);
            w.u16le(planes);
            w.u16le(bpp);
            if (headerSize >= 40) {
                w.u32le(compression);
                w.u32le(sizeImage);
                w.i32le(xppm);
                w.i32le(yppm);
                w.u32le(clrUsed);
                w.u32le(0);
            }
            if (headerSize >= 52)
                for (size_t i = 0; i < (headerSize >= 56 ? 4u : 3u); ++i)
                    w.u32le(i < masks.size() ? masks[i] : 0);
            while (w.size() < 14 + headerSize)
                w.u8(0);
            if (headerSize == 40)
                for (uint32_t m : masks)
                    w.u32le(m);
        }
        w.bytes(palette);
        const uint32_t off = uint32_t(w.size());
        w.bytes(pixels);
        w.patch32le(2, bfSize.value_or(uint32_t(w.size())));
        w.patch32le(10, offBits.value_or(off));
        return w.buffer();
    }
};

uint32_t Stride(int width, int bpp) {
    return uint32_t(((width * bpp + 31) / 32) * 4);
}

// Rows padded to the stride.
std::vector<uint8_t> Rows(int width, int bpp, std::initializer_list<std::vector<uint8_t>> rows) {
    std::vector<uint8_t> out;
    for (const auto &r : rows) {
        std::vector<uint8_t> row = r;
        row.resize(Stride(width, bpp), 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> Palette(int entries) {
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i) {
        p.insert(p.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0x77}); // reserved byte set
    }
    return p;
}

// Loads, and deletes at the end of the scope.
struct Loaded {
    HBITMAP bmp = 0;
    BitmapView v;
    explicit Loaded(std::span<const uint8_t> data) : bmp(LoadBitmapFromMemory(data, kLayerLimit)) {
        if (bmp) {
            EXPECT_TRUE(GetBitmapView(bmp, v));
        }
    }
    explicit Loaded(HBITMAP h) : bmp(h) {
        if (bmp) {
            EXPECT_TRUE(GetBitmapView(bmp, v));
        }
    }
    ~Loaded() {
        if (bmp) {
            EXPECT_TRUE(DeleteObject(bmp));
        }
    }
    Loaded(const Loaded &) = delete;
    Loaded &operator=(const Loaded &) = delete;
    const uint8_t *row(int memRow) const { return v.bits + size_t(memRow) * size_t(v.stride); }
};

// ---- our own reading of a section: top-down 0xAARRGGBB (alpha 255 below 32 bits) ---------------
uint32_t Scale(uint32_t p, uint32_t m) {
    if (!m)
        return 0;
    const int s = std::countr_zero(m);
    const uint64_t max = m >> s;
    return uint32_t((((p & m) >> s) * 255 + max / 2) / max);
}

std::vector<uint32_t> DecodeSection(const BitmapView &v) {
    std::vector<uint32_t> out(size_t(v.width) * size_t(v.height));
    uint32_t m[3] = {v.masks[0], v.masks[1], v.masks[2]};
    if (v.bpp == 16 && !m[0] && !m[1] && !m[2]) {
        m[0] = 0x7C00;
        m[1] = 0x03E0;
        m[2] = 0x001F;
    }
    for (int y = 0; y < v.height; ++y) {
        const uint8_t *row = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        for (int x = 0; x < v.width; ++x) {
            uint32_t c = 0;
            if (v.bpp <= 8) {
                const unsigned i = v.bpp == 1   ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                   : v.bpp == 4 ? ((x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4)
                                                : row[x];
                const RGBQUAD q = i < v.colors.size() ? v.colors[i] : RGBQUAD{};
                c = 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
            } else if (v.bpp == 16) {
                const uint32_t p = row[2 * x] | (row[2 * x + 1] << 8);
                c = 0xFF000000u | (Scale(p, m[0]) << 16) | (Scale(p, m[1]) << 8) | Scale(p, m[2]);
            } else if (v.bpp == 24) {
                c = 0xFF000000u | (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) |
                    row[3 * x];
            } else {
                c = (uint32_t(row[4 * x + 3]) << 24) | (uint32_t(row[4 * x + 2]) << 16) |
                    (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
            }
            out[size_t(y) * size_t(v.width) + size_t(x)] = c;
        }
    }
    return out;
}

// ---- the outside readers -----------------------------------------------------------------------
std::optional<std::vector<uint32_t>> QtDecode(const QString &path, int w, int h) {
    QImage q(path);
    if (q.isNull() || q.width() != w || q.height() != h)
        return std::nullopt;
    q = q.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[size_t(y) * size_t(w) + size_t(x)] = q.pixel(x, y);
    return out;
}

QString ConvertTool() {
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

std::optional<std::vector<uint32_t>> MagickDecode(const QString &path, int w, int h) {
    const QString tool = ConvertTool();
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
    // Warnings (such as an early end of RLE data) give exit code 1 with a whole picture.
    if (!p.waitForFinished(30000))
        return std::nullopt;
    const QByteArray b = p.readAllStandardOutput();
    if (b.size() != qsizetype(w) * h * 4)
        return std::nullopt;
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i) {
        const auto *px = reinterpret_cast<const uint8_t *>(b.constData()) + 4 * i;
        out[i] = (uint32_t(px[3]) << 24) | (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
    }
    return out;
}

// Empty when every channel is within tolerance; else the first difference.
std::string Compare(const std::vector<uint32_t> &ours, const std::vector<uint32_t> &ref, int w, int tolerance,
                    bool alpha) {
    for (size_t i = 0; i < ours.size(); ++i) {
        for (int s = 0; s < (alpha ? 32 : 24); s += 8) {
            const int d = std::abs(int((ours[i] >> s) & 255) - int((ref[i] >> s) & 255));
            if (d > tolerance) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "pixel (%zu, %zu): ours %08X, reference %08X", i % size_t(w),
                              i / size_t(w), ours[i], ref[i]);
                return buf;
            }
        }
    }
    return {};
}

QStringList SuiteFiles(const QString &folder) {
    return QDir(kSuite + folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
}

} // namespace

// ---- the conformance suite ---------------------------------------------------------------------

// Every good file loads as a section of its own depth and row order, with the pixels the outside
// readers see. Both readers truncate or round 16-bit channels in their own way where we scale to
// the full range (a 5-bit 31 is 255, as the suite asks), hence the tolerance of one 5-bit step.
TEST(BmpLoaderSuite, GoodFilesLoadWithTheRightPixels) {
    struct Case {
        const char *file;
        int bpp;
        bool topDown;
    };
    const Case cases[] = {
        {"pal1.bmp", 1, false},          {"pal1bg.bmp", 1, false},        {"pal1wb.bmp", 1, false},
        {"pal4.bmp", 4, false},          {"pal4gs.bmp", 4, false},        {"pal4rle.bmp", 4, false},
        {"pal8-0.bmp", 8, false},        {"pal8.bmp", 8, false},          {"pal8gs.bmp", 8, false},
        {"pal8nonsquare.bmp", 8, false}, {"pal8os2.bmp", 8, false},       {"pal8rle.bmp", 8, false},
        {"pal8topdown.bmp", 8, true},    {"pal8v4.bmp", 8, false},        {"pal8v5.bmp", 8, false},
        {"pal8w124.bmp", 8, false},      {"pal8w125.bmp", 8, false},      {"pal8w126.bmp", 8, false},
        {"rgb16-565.bmp", 16, false},    {"rgb16-565pal.bmp", 16, false}, {"rgb16.bmp", 16, false},
        {"rgb16bfdef.bmp", 16, false},   {"rgb24.bmp", 24, false},        {"rgb24pal.bmp", 24, false},
        {"rgb32.bmp", 32, false},        {"rgb32bf.bmp", 32, false},      {"rgb32bfdef.bmp", 32, false},
    };
    ASSERT_EQ(SuiteFiles("g").size(), qsizetype(std::size(cases))) << "the suite's g/ folder changed";
    const bool magick = !ConvertTool().isEmpty();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = kSuite + "g/" + c.file;
        const auto data = ReadAll(path);
        ASSERT_FALSE(data.empty());
        Loaded l(data);
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.bpp, c.bpp);
        EXPECT_EQ(l.v.topDown, c.topDown);
        EXPECT_TRUE(l.v.isSection);
        EXPECT_EQ(l.v.stride, int32_t(Stride(l.v.width, c.bpp)));
        const auto ours = DecodeSection(l.v);
        const int tolerance = c.bpp == 16 ? 8 : 0;
        const auto qt = QtDecode(path, l.v.width, l.v.height);
        ASSERT_TRUE(qt.has_value()) << "Qt cannot read it or sees another size";
        EXPECT_EQ(Compare(ours, *qt, l.v.width, tolerance, false), "") << "against Qt";
        if (magick) {
            const auto im = MagickDecode(path, l.v.width, l.v.height);
            ASSERT_TRUE(im.has_value())
                << "ImageMagick cannot read it or sees another size " << testtools::ToolRelease("convert");
            EXPECT_EQ(Compare(ours, *im, l.v.width, c.bpp == 16 ? 1 : 0, false), "")
                << "against ImageMagick " << testtools::ToolRelease("convert");
        }
    }
}

TEST(BmpLoaderSuite, BadFilesAreRefusedWithoutLeaks) {
    const QStringList files = SuiteFiles("b");
    ASSERT_GE(files.size(), 20);
    const size_t live = LiveObjectCount();
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const auto data = ReadAll(kSuite + "b/" + f);
        ASSERT_FALSE(data.empty());
        const HBITMAP bmp = LoadBitmapFromMemory(data, kLayerLimit);
        EXPECT_EQ(bmp, 0u);
        if (bmp)
            DeleteObject(bmp);
    }
    EXPECT_EQ(LiveObjectCount(), live);
}

// Questionable files may load or not; whatever loads is a well-formed section.
TEST(BmpLoaderSuite, QuestionableFilesLoadOrAreRefusedSafely) {
    const QStringList files = SuiteFiles("q");
    ASSERT_GE(files.size(), 40);
    const size_t live = LiveObjectCount();
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const auto data = ReadAll(kSuite + "q/" + f);
        Loaded l(data);
        if (!l.bmp)
            continue;
        EXPECT_GT(l.v.width, 0);
        EXPECT_GT(l.v.height, 0);
        EXPECT_GE(l.v.stride, int32_t(Stride(l.v.width, l.v.bpp)));
        if (l.v.bpp <= 8) {
            EXPECT_EQ(l.v.colors.size(), size_t(1) << l.v.bpp);
        }
    }
    EXPECT_EQ(LiveObjectCount(), live);
}

// Questionable files we do take. Where the suite holds the same picture as a good file (its g/
// folder, which every reader must show as it is), the good file's pixels as Qt and ImageMagick read
// it are the reference: a reader may refuse or read a questionable file as it likes, so its reading
// of one is no reference. Only the files with alpha that have no good twin are compared with
// ImageMagick's reading of the file itself. Neither reader scales odd channel widths to the full
// range, hence the small tolerances for those, and ImageMagick shifts 2- and 4-bit alpha where we
// scale it, so alpha is compared only where it has 8 bits.
// The RLE files skip pixels (deltas, early ends of line and of bitmap): those hold index 0, a
// colour (purple) the picture never uses, and every other pixel is the whole picture's.
TEST(BmpLoaderSuite, QuestionableFilesWeTakeHaveTheRightPixels) {
    struct Case {
        const char *file;
        const char *twin; // the good file of the same picture; null: ImageMagick reads the file itself
        int tolerance;
        bool alpha;
        size_t skipped; // pixels the RLE codes leave out
    };
    const Case cases[] = {
        {"pal4rletrns.bmp", "pal4rle.bmp", 0, false, 416},
        {"pal8rletrns.bmp", "pal8rle.bmp", 0, false, 416},
        {"pal4rlecut.bmp", "pal4rle.bmp", 0, false, 1946},
        {"pal8rlecut.bmp", "pal8rle.bmp", 0, false, 1745},
        {"pal8os2sp.bmp", "pal8.bmp", 0, false, 0},
        {"pal8os2v2.bmp", "pal8.bmp", 0, false, 0},
        {"pal8offs.bmp", "pal8.bmp", 0, false, 0},
        {"pal8os2v2-16.bmp", "pal8.bmp", 0, false, 0},
        {"rgb32-xbgr.bmp", "rgb24.bmp", 0, false, 0},
        {"rgb32h52.bmp", "rgb24.bmp", 0, false, 0},
        {"rgb32-111110.bmp", "rgb24.bmp", 1, false, 0},
        {"rgba32-1.bmp", nullptr, 0, true, 0},
        {"rgba32-2.bmp", nullptr, 0, true, 0},
        {"rgba32h56.bmp", nullptr, 0, true, 0},
        {"rgba32-1010102.bmp", nullptr, 1, false, 0},
        {"rgba32-81284.bmp", nullptr, 1, false, 0},
    };
    const bool magick = !ConvertTool().isEmpty();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = kSuite + "q/" + c.file;
        const auto data = ReadAll(path);
        Loaded l(data);
        ASSERT_NE(l.bmp, 0u);
        const auto ours = DecodeSection(l.v);
        const int w = l.v.width, h = l.v.height;
        struct Reference {
            const char *name;
            std::vector<uint32_t> pixels;
            bool magick;
        };
        std::vector<Reference> refs;
        if (c.twin) {
            const QString twin = kSuite + "g/" + c.twin;
            const auto qt = QtDecode(twin, w, h);
            ASSERT_TRUE(qt.has_value()) << "Qt cannot read " << c.twin;
            refs.push_back({"Qt's reading of the good file", *qt, false});
            if (magick) {
                const auto im = MagickDecode(twin, w, h);
                ASSERT_TRUE(im.has_value())
                    << "ImageMagick cannot read " << c.twin << " " << testtools::ToolRelease("convert");
                refs.push_back({"ImageMagick's reading of the good file", *im, true});
            }
        } else if (magick) {
            const auto im = MagickDecode(path, w, h);
            ASSERT_TRUE(im.has_value()) << "ImageMagick cannot read it " << testtools::ToolRelease("convert");
            refs.push_back({"ImageMagick's reading", *im, true});
        } else {
            continue;
        }
        // the colour of index 0, from the file's colour table (after the 14-byte file header and
        // the information header)
        uint32_t mark = 0;
        if (c.skipped) {
            ASSERT_GE(data.size(), 58u);
            const size_t at = 14 + (data[14] | data[15] << 8);
            ASSERT_GE(data.size(), at + 3);
            mark = 0xFF000000u | uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 1]) << 8 | data[at];
        }
        for (const Reference &r : refs) {
            SCOPED_TRACE(r.name);
            const std::vector<uint32_t> &ref = r.pixels;
            std::vector<uint32_t> want = ref;
            if (c.skipped) {
                ASSERT_EQ(std::count(ref.begin(), ref.end(), mark), 0) << "the picture uses the mark";
                size_t marks = 0;
                for (size_t i = 0; i < ours.size(); ++i)
                    if (ours[i] == mark) {
                        want[i] = mark;
                        ++marks;
                    }
                EXPECT_EQ(marks, c.skipped);
            }
            EXPECT_EQ(Compare(ours, want, w, c.tolerance, c.alpha), "")
                << (r.magick ? testtools::ToolRelease("convert") : std::string());
        }
    }
}

// ---- files outside writers make ----------------------------------------------------------------

// The BMP copies of the PNG suite (32-bit V5 files with alpha, written by ImageMagick).
TEST(BmpLoaderOutside, PngSuiteCopiesMatchQt) {
    const QString folder = QStringLiteral(QUILLORA_TESTDATA_DIR "/pngsuite/bmp/");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 100);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        Loaded l(ReadAll(folder + f));
        ASSERT_NE(l.bmp, 0u);
        const auto qt = QtDecode(folder + f, l.v.width, l.v.height);
        ASSERT_TRUE(qt.has_value());
        EXPECT_EQ(Compare(DecodeSection(l.v), *qt, l.v.width, 0, true), "");
    }
}

// Qt's own BMP writer, at each depth it writes.
TEST(BmpLoaderOutside, FilesQtWritesMatchTheirImages) {
    QImage src(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgba(x * 19, y * 36, (x * y * 7) & 255, 255));
    for (const QImage::Format fmt :
         {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_RGB32}) {
        SCOPED_TRACE(int(fmt));
        const QImage img = src.convertToFormat(fmt);
        QByteArray bytes;
        QBuffer buf(&bytes);
        ASSERT_TRUE(buf.open(QIODevice::WriteOnly));
        ASSERT_TRUE(img.save(&buf, "BMP"));
        Loaded l(std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
        ASSERT_NE(l.bmp, 0u);
        ASSERT_EQ(l.v.width, 13);
        ASSERT_EQ(l.v.height, 7);
        const QImage ref = img.convertToFormat(QImage::Format_ARGB32);
        std::vector<uint32_t> want;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                want.push_back(ref.pixel(x, y));
        EXPECT_EQ(Compare(DecodeSection(l.v), want, 13, 0, false), "");
    }
}

// ImageMagick's writer: uncompressed 1, 4, 8 and 24 bits, RLE8, the OS/2 header, 5-6-5 and 32 bits
// with alpha in V4 headers; each file also read by Qt as the reference.
TEST(BmpLoaderOutside, FilesImageMagickWritesMatchQt) {
    const QString tool = ConvertTool();
    if (tool.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = QStringLiteral(QUILLORA_TESTDATA_DIR "/pngsuite/png/");
    struct Case {
        const char *name;
        const char *source;
        QStringList args;
        int bpp;
    };
    const Case cases[] = {
        {"1.bmp", "basn3p01.png", {"BMP3:"}, 1},
        {"4.bmp", "basn3p04.png", {"BMP3:"}, 4},
        {"8.bmp", "basn3p08.png", {"-compress", "None", "BMP3:"}, 8},
        {"rle8.bmp", "basn3p08.png", {"-compress", "RLE", "BMP3:"}, 8},
        {"os2.bmp", "basn3p08.png", {"BMP2:"}, 8},
        {"24.bmp", "basn2c08.png", {"BMP3:"}, 24},
        {"565.bmp", "basn2c08.png", {"-define", "bmp:subtype=RGB565", "BMP:"}, 16},
        {"32a.bmp", "basn6a08.png", {"BMP:"}, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(c.name);
        QStringList args{png + c.source};
        args += c.args;
        args.last() += out;
        QProcess p;
        p.start(tool, args);
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        Loaded l(ReadAll(out));
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.bpp, c.bpp);
        const auto qt = QtDecode(out, l.v.width, l.v.height);
        ASSERT_TRUE(qt.has_value());
        EXPECT_EQ(Compare(DecodeSection(l.v), *qt, l.v.width, c.bpp == 16 ? 8 : 0, c.bpp == 32), "");
    }
}

// ---- the smallest files ------------------------------------------------------------------------

TEST(BmpLoader, SmallestFilesOurWriterMakesLoad) {
    // 1 x 1 and 2 x 1 at 24 bits: 58 and 62 bytes.
    Bmp one;
    one.pixels = Rows(1, 24, {{0x10, 0x20, 0x30}});
    const auto b1 = one.bytes();
    ASSERT_EQ(b1.size(), 58u);
    Loaded l1(b1);
    ASSERT_NE(l1.bmp, 0u);
    EXPECT_EQ(l1.v.width, 1);
    EXPECT_EQ(l1.v.height, 1);
    EXPECT_EQ(l1.v.bpp, 24);
    EXPECT_EQ(std::vector<uint8_t>(l1.row(0), l1.row(0) + 3), (std::vector<uint8_t>{0x10, 0x20, 0x30}));

    Bmp two;
    two.width = 2;
    two.pixels = Rows(2, 24, {{1, 2, 3, 4, 5, 6}});
    const auto b2 = two.bytes();
    ASSERT_EQ(b2.size(), 62u);
    Loaded l2(b2);
    ASSERT_NE(l2.bmp, 0u);
    EXPECT_EQ(l2.row(0)[5], 6);

    // A core header file of one 24-bit pixel: 30 bytes.
    Bmp core;
    core.headerSize = 12;
    core.pixels = Rows(1, 24, {{7, 8, 9}});
    const auto b3 = core.bytes();
    ASSERT_EQ(b3.size(), 30u);
    Loaded l3(b3);
    ASSERT_NE(l3.bmp, 0u);
    EXPECT_EQ(l3.row(0)[2], 9);

    // One byte short of the pixel row: refused, as is every shorter prefix.
    for (size_t n = 0; n < b1.size(); ++n)
        EXPECT_EQ(LoadBitmapFromMemory(std::span(b1).first(n), kLayerLimit), 0u) << n << " bytes";
}

// ---- what is refused ---------------------------------------------------------------------------

namespace {

// A small valid 8-bit file (3 x 2, four colours) and a 16-bit bit-field file, the bases of the
// refusal cases.
Bmp Base8() {
    Bmp b;
    b.width = 3;
    b.height = 2;
    b.bpp = 8;
    b.clrUsed = 4;
    b.palette = Palette(4);
    b.pixels = Rows(3, 8, {{0, 1, 2}, {3, 2, 1}});
    return b;
}

Bmp Base16() {
    Bmp b;
    b.width = 2;
    b.bpp = 16;
    b.compression = BI_BITFIELDS;
    b.masks = {0xF800, 0x07E0, 0x001F};
    b.pixels = Rows(2, 16, {{1, 2, 3, 4}});
    return b;
}

// An RLE8 file of the given size holding only the end-of-bitmap code: valid but for its size.
Bmp EmptyRle8(int32_t w, int32_t h) {
    Bmp b = Base8();
    b.width = w;
    b.height = h;
    b.compression = BI_RLE8;
    b.pixels = {0, 1};
    return b;
}

} // namespace

TEST(BmpLoader, MalformedHeadersAreRefused) {
    ASSERT_NE(Loaded(Base8().bytes()).bmp, 0u);
    ASSERT_NE(Loaded(Base16().bytes()).bmp, 0u);
    ASSERT_NE(Loaded(EmptyRle8(300, 200).bytes()).bmp, 0u);

    struct Case {
        const char *what;
        Bmp (*base)();
        void (*change)(Bmp &);
    };
    const Case cases[] = {
        {"header size 66", Base8, [](Bmp &b) { b.headerSize = 66; }},
        {"file size field past the data", Base8, [](Bmp &b) { b.bfSize = 1000; }},
        {"planes 2", Base8, [](Bmp &b) { b.planes = 2; }},
        {"2 bits per pixel", Base8, [](Bmp &b) { b.bpp = 2; }},
        {"7 bits per pixel", Base8, [](Bmp &b) { b.bpp = 7; }},
        {"64 bits per pixel", Base8, [](Bmp &b) { b.bpp = 64; }},
        {"width 0", Base8, [](Bmp &b) { b.width = 0; }},
        {"negative width", Base8, [](Bmp &b) { b.width = -3; }},
        {"height 0", Base8, [](Bmp &b) { b.height = 0; }},
        {"height INT_MIN", Base8, [](Bmp &b) { b.height = INT_MIN; }},
        {"width above 65535", Base8, [](Bmp &b) { b = EmptyRle8(65536, 1); }},
        {"more than 2^28 pixels", Base8, [](Bmp &b) { b = EmptyRle8(20000, 20000); }},
        {"top-down RLE", Base8, [](Bmp &b) { b = EmptyRle8(3, -2); }},
        {"JPEG compression", Base8, [](Bmp &b) { b.compression = 4; }},
        {"PNG compression", Base8, [](Bmp &b) { b.compression = 5; }},
        {"bit fields at 8 bits", Base8, [](Bmp &b) { b.compression = BI_BITFIELDS; }},
        {"RLE4 at 8 bits", Base8, [](Bmp &b) { b.compression = BI_RLE4; }},
        {"RLE8 at 16 bits", Base16, [](Bmp &b) { b.compression = BI_RLE8; }},
        {"bit fields in an OS/2 header", Base16, [](Bmp &b) { b.headerSize = 64; }},
        {"densities 3 : 30000000", Base8, [](Bmp &b) { b.yppm = 30000000, b.xppm = 3; }},
        {"blue mask 0", Base16, [](Bmp &b) { b.masks[2] = 0; }},
        {"mask not contiguous", Base16, [](Bmp &b) { b.masks[2] = 0x0015; }},
        {"masks overlapping", Base16, [](Bmp &b) { b.masks[1] = 0x0FE0; }},
        {"mask wider than 16 bits", Base16, [](Bmp &b) { b.masks[0] = 0x1F800; }},
        {"masks cut off", Base16, [](Bmp &b) { b.masks.resize(2), b.pixels.clear(), b.offBits = 62; }},
        {"colour table past the end", Base8, [](Bmp &b) { b.clrUsed = 100000; }},
        {"core header without colour table", Base8, [](Bmp &b) { b.headerSize = 12, b.palette.clear(); }},
        {"pixel offset past the end", Base8, [](Bmp &b) { b.offBits = 5000; }},
        {"pixel offset inside the headers", Base8, [](Bmp &b) { b.offBits = 40; }},
        {"image size field past the end", Base8, [](Bmp &b) { b.sizeImage = 9; }},
        {"last row cut short", Base8, [](Bmp &b) { b.pixels.pop_back(); }},
        {"index past the colour table", Base8, [](Bmp &b) { b.pixels[1] = 4; }},
    };
    const size_t live = LiveObjectCount();
    for (const Case &c : cases) {
        Bmp b = c.base();
        c.change(b);
        const HBITMAP bmp = LoadBitmapFromMemory(b.bytes(), kLayerLimit);
        EXPECT_EQ(bmp, 0u) << c.what;
        if (bmp)
            DeleteObject(bmp);
    }
    auto wrongSignature = Base8().bytes();
    wrongSignature[1] = 'A';
    EXPECT_EQ(LoadBitmapFromMemory(wrongSignature, kLayerLimit), 0u);
    EXPECT_EQ(LiveObjectCount(), live);
}

// ---- layout of what loads ----------------------------------------------------------------------

TEST(BmpLoader, RowsKeepTheFilesOrder) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        Bmp b;
        b.width = 2;
        b.height = topDown ? -2 : 2;
        b.pixels = Rows(2, 24, {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}});
        Loaded l(b.bytes());
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.topDown, topDown);
        EXPECT_EQ(l.v.height, 2);
        // Memory row 0 is the file's first row either way.
        EXPECT_EQ(l.row(0)[0], 1);
        EXPECT_EQ(l.row(1)[3], 4);
        DIBSECTION ds;
        ASSERT_TRUE(GetObject(l.bmp, ds));
        EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -2 : 2);
    }
}

TEST(BmpLoader, ColourTablesAndPaletteRows) {
    // 4 bits, three colours given: the rest black, fourth bytes cleared, padding nibble cleared.
    Bmp b;
    b.width = 3;
    b.bpp = 4;
    b.clrUsed = 3;
    b.palette = Palette(3);
    b.pixels = Rows(3, 4, {{0x12, 0x0F, 0xAB, 0xCD}});
    Loaded l(b.bytes());
    ASSERT_NE(l.bmp, 0u);
    EXPECT_EQ(l.v.bpp, 4);
    ASSERT_EQ(l.v.colors.size(), 16u);
    EXPECT_EQ(l.v.colors[2].rgbBlue, 2);
    EXPECT_EQ(l.v.colors[2].rgbGreen, 4);
    EXPECT_EQ(l.v.colors[2].rgbRed, 6);
    EXPECT_EQ(l.v.colors[2].rgbReserved, 0);
    for (size_t i = 3; i < 16; ++i)
        EXPECT_EQ(l.v.colors[i].rgbRed + l.v.colors[i].rgbGreen + l.v.colors[i].rgbBlue, 0);
    EXPECT_EQ(l.row(0)[0], 0x12);
    EXPECT_EQ(l.row(0)[1], 0x00) << "the nibble beyond the width and the padding bytes are cleared";
    EXPECT_EQ(l.row(0)[2], 0x00);

    // Used-colours 0 means 2^depth; more than 2^depth keeps the first 2^depth.
    Bmp one;
    one.width = 9;
    one.bpp = 1;
    one.palette = Palette(2);
    one.pixels = Rows(9, 1, {{0xA5, 0xFF}});
    Loaded l1(one.bytes());
    ASSERT_NE(l1.bmp, 0u);
    EXPECT_EQ(l1.v.colors[1].rgbRed, 3);
    EXPECT_EQ(l1.row(0)[1], 0x80) << "bits beyond the width are cleared";

    Bmp over;
    over.bpp = 1;
    over.clrUsed = 3;
    over.palette = Palette(3);
    over.pixels = Rows(1, 1, {{0x80}});
    Loaded l2(over.bytes());
    ASSERT_NE(l2.bmp, 0u);
    EXPECT_EQ(l2.v.colors.size(), 2u);

    // A core file whose colour table is cut short by the pixel offset: triples, as many as fit.
    Bmp core;
    core.headerSize = 12;
    core.width = 2;
    core.bpp = 8;
    core.palette = {10, 20, 30, 40, 50, 60};
    core.pixels = Rows(2, 8, {{1, 0}});
    Loaded l3(core.bytes());
    ASSERT_NE(l3.bmp, 0u);
    EXPECT_EQ(l3.v.colors[1].rgbBlue, 40);
    EXPECT_EQ(l3.v.colors[1].rgbRed, 60);
    EXPECT_EQ(l3.v.colors[2].rgbBlue, 0);

    // No pixel offset: the pixels follow the colour table.
    Bmp noOffset = b;
    noOffset.offBits = 0;
    Loaded l4(noOffset.bytes());
    ASSERT_NE(l4.bmp, 0u);
    EXPECT_EQ(l4.row(0)[0], 0x12);
}

TEST(BmpLoader, SixteenBitFilesKeepTheirPixelsAndMasks) {
    const std::vector<uint8_t> px = {0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
    Bmp plain;
    plain.width = 4;
    plain.bpp = 16;
    plain.pixels = Rows(4, 16, {px});
    Loaded l(plain.bytes());
    ASSERT_NE(l.bmp, 0u);
    EXPECT_EQ(l.v.bpp, 16);
    EXPECT_EQ(std::vector<uint8_t>(l.row(0), l.row(0) + 8), px);
    const uint32_t m = l.v.masks[0] | l.v.masks[1] | l.v.masks[2];
    EXPECT_TRUE(m == 0 || (l.v.masks[0] == 0x7C00 && l.v.masks[1] == 0x03E0 && l.v.masks[2] == 0x001F));

    for (const uint32_t hs : {40u, 124u}) {
        Bmp bf = plain;
        bf.headerSize = hs;
        bf.compression = BI_BITFIELDS;
        bf.masks = {0xF800, 0x07E0, 0x001F, 0xFFFF0000}; // an alpha mask is not kept at 16 bits
        if (hs == 40)
            bf.masks.resize(3);
        Loaded lb(bf.bytes());
        ASSERT_NE(lb.bmp, 0u) << hs;
        EXPECT_EQ(lb.v.masks[0], 0xF800u);
        EXPECT_EQ(lb.v.masks[1], 0x07E0u);
        EXPECT_EQ(lb.v.masks[2], 0x001Fu);
        EXPECT_EQ(std::vector<uint8_t>(lb.row(0), lb.row(0) + 8), px);
    }
}

// 16-bit files with an alpha mask (A1R5G5B5, A4R4G4B4 in V4 and V5 headers, either row order; the
// fixtures of src/codecs/testdata/reference) become 32-bit sections of blue, green, red and alpha,
// each channel scaled to the full range: the samples ImageMagick reads from the PNG written beside
// them. One whose alpha bits are all clear stays 16-bit without alpha, as does a file whose alpha
// mask overlaps a colour; the suite's 16-bit files with alpha take the same road.
TEST(BmpLoader, SixteenBitFilesWithAlphaBecomeThirtyTwoBits) {
    if (ConvertTool().isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QString ref = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/reference/");
    for (const char *kind : {"argb1555", "argb4444"}) {
        const auto expected = MagickDecode(ref + kind + ".png", 13, 7);
        ASSERT_TRUE(expected.has_value());
        for (const char *variant : {"108-bottom", "108-top", "124-bottom", "124-top"}) {
            const QString file = ref + kind + "-" + variant + ".bmp";
            SCOPED_TRACE(file.toStdString());
            Loaded l(ReadAll(file));
            ASSERT_NE(l.bmp, 0u);
            EXPECT_EQ(l.v.bpp, 32);
            EXPECT_EQ(l.v.topDown, QString::fromLatin1(variant).endsWith("top"));
            EXPECT_EQ(l.v.stride, 13 * 4);
            EXPECT_EQ(Compare(DecodeSection(l.v), *expected, 13, 0, true), "");
        }
    }
    {
        Loaded l(ReadAll(ref + "argb1555-108-zero-alpha.bmp"));
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.bpp, 16);
        const auto expected = MagickDecode(ref + "argb1555-opaque.png", 13, 7);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(Compare(DecodeSection(l.v), *expected, 13, 0, true), "");
    }
    Bmp overlap;
    overlap.headerSize = 108;
    overlap.width = 2;
    overlap.bpp = 16;
    overlap.compression = BI_BITFIELDS;
    overlap.masks = {0x7C00, 0x03E0, 0x001F, 0x8001};
    overlap.pixels = {0xFF, 0xFF, 0x00, 0x00};
    Loaded lo(overlap.bytes());
    ASSERT_NE(lo.bmp, 0u);
    EXPECT_EQ(lo.v.bpp, 16);
    // (ImageMagick misreads the 9-bit red of rgba16-1924.bmp: it is only loaded.)
    for (const char *file : {"rgba16-4444.bmp", "rgba16-5551.bmp", "rgba16-1924.bmp"}) {
        SCOPED_TRACE(file);
        const QString path = kSuite + "q/" + file;
        Loaded l(ReadAll(path));
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.bpp, 32);
        if (QString::fromLatin1(file).contains(QLatin1String("1924")))
            continue;
        const auto im = MagickDecode(path, l.v.width, l.v.height);
        ASSERT_TRUE(im.has_value());
        // (ImageMagick shifts narrow channels where we scale them: colours within a step, alpha
        // compared as transparent or not.)
        const auto ours = DecodeSection(l.v);
        EXPECT_EQ(Compare(ours, *im, l.v.width, 36, false), "");
        size_t clearDiffers = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            clearDiffers += ((ours[i] >> 24) == 0) != (((*im)[i] >> 24) == 0);
        EXPECT_EQ(clearDiffers, 0u);
    }
}

TEST(BmpLoader, ThirtyTwoBitFilesBecomeBlueGreenRedAlpha) {
    // Standard layout: copied as stored, fourth bytes included.
    Bmp plain;
    plain.width = 2;
    plain.bpp = 32;
    plain.pixels = {1, 2, 3, 0, 4, 5, 6, 0x80};
    Loaded l(plain.bytes());
    ASSERT_NE(l.bmp, 0u);
    EXPECT_EQ(l.v.bpp, 32);
    EXPECT_EQ(std::vector<uint8_t>(l.row(0), l.row(0) + 8), plain.pixels);

    // Red, green, blue, alpha bytes in memory order (masks after a 40-byte header, alpha bit fields).
    Bmp rgba = plain;
    rgba.compression = 6;
    rgba.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    rgba.pixels = {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x00, 0xFF};
    Loaded l2(rgba.bytes());
    ASSERT_NE(l2.bmp, 0u);
    EXPECT_EQ(std::vector<uint8_t>(l2.row(0), l2.row(0) + 8),
              (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x40, 0x00, 0x00, 0xFF, 0xFF}));

    // 10-10-10-2 in a V5 header: channels scaled to 0..255.
    Bmp wide = plain;
    wide.headerSize = 124;
    wide.compression = BI_BITFIELDS;
    wide.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    const uint32_t p0 = (3u << 30) | (1023u << 20) | (512u << 10) | 0u;
    const uint32_t p1 = (1u << 30) | (0u << 20) | (1u << 10) | 4u;
    wide.pixels.clear();
    for (uint32_t p : {p0, p1})
        for (int s = 0; s < 32; s += 8)
            wide.pixels.push_back(uint8_t(p >> s));
    Loaded l3(wide.bytes());
    ASSERT_NE(l3.bmp, 0u);
    EXPECT_EQ(std::vector<uint8_t>(l3.row(0), l3.row(0) + 8),
              (std::vector<uint8_t>{0, 128, 255, 255, 1, 0, 0, 85}));

    // Unusual masks without an alpha mask: alpha 0.
    Bmp noAlpha = plain;
    noAlpha.compression = BI_BITFIELDS;
    noAlpha.masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
    noAlpha.pixels = {0x99, 0x30, 0x20, 0x10, 0x00, 0x00, 0x00, 0x00};
    Loaded l4(noAlpha.bytes());
    ASSERT_NE(l4.bmp, 0u);
    EXPECT_EQ(std::vector<uint8_t>(l4.row(0), l4.row(0) + 4), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0x00}));
}

// ---- RLE ---------------------------------------------------------------------------------------

TEST(BmpLoader, RleCodesAreDecoded) {
    // RLE8, 5 x 3: a run, an absolute block (padded), end of line, a delta, one pixel, end of bitmap.
    Bmp r8;
    r8.width = 5;
    r8.height = 3;
    r8.bpp = 8;
    r8.compression = BI_RLE8;
    r8.palette = Palette(256);
    r8.pixels = {2, 5, 0, 3, 6, 7, 8, 0, 0, 0, 0, 2, 2, 1, 1, 9, 0, 1};
    Loaded l(r8.bytes());
    ASSERT_NE(l.bmp, 0u);
    EXPECT_EQ(l.v.bpp, 8);
    EXPECT_FALSE(l.v.topDown);
    EXPECT_EQ(std::vector<uint8_t>(l.row(0), l.row(0) + 5), (std::vector<uint8_t>{5, 5, 6, 7, 8}));
    EXPECT_EQ(std::vector<uint8_t>(l.row(1), l.row(1) + 5), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(l.row(2), l.row(2) + 5), (std::vector<uint8_t>{0, 0, 9, 0, 0}));

    // RLE4, 5 x 2: a run of alternating nibbles, an absolute block of three, end of line, one pixel.
    Bmp r4;
    r4.width = 5;
    r4.height = 2;
    r4.bpp = 4;
    r4.compression = BI_RLE4;
    r4.palette = Palette(16);
    r4.pixels = {2, 0x12, 0, 3, 0x34, 0x50, 0, 0, 1, 0xF0, 0, 1};
    Loaded l4(r4.bytes());
    ASSERT_NE(l4.bmp, 0u);
    EXPECT_EQ(l4.v.bpp, 4);
    EXPECT_EQ(std::vector<uint8_t>(l4.row(0), l4.row(0) + 4), (std::vector<uint8_t>{0x12, 0x34, 0x50, 0}));
    EXPECT_EQ(l4.row(1)[0], 0xF0);

    // Data that stops after the last row without an end-of-bitmap code is whole.
    Bmp noEnd = r8;
    noEnd.height = 1;
    noEnd.pixels = {5, 1};
    EXPECT_NE(Loaded(noEnd.bytes()).bmp, 0u);
    // A run may spill into the row's padding (5 pixels fill 8 bytes); the spill is dropped.
    Bmp spill = noEnd;
    spill.pixels = {8, 3, 0, 1};
    Loaded ls(spill.bytes());
    ASSERT_NE(ls.bmp, 0u);
    EXPECT_EQ(std::vector<uint8_t>(ls.row(0), ls.row(0) + 8), (std::vector<uint8_t>{3, 3, 3, 3, 3, 0, 0, 0}));
}

TEST(BmpLoader, RleOverflowsAreRefused) {
    auto make = [](std::vector<uint8_t> codes, uint16_t bpp = 8) {
        Bmp b;
        b.width = 5;
        b.height = 2;
        b.bpp = bpp;
        b.compression = bpp == 8 ? BI_RLE8 : BI_RLE4;
        b.palette = Palette(1 << bpp);
        b.pixels = std::move(codes);
        return b.bytes();
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"run past the row's padding", make({9, 1, 0, 1})},
        {"absolute block past the row's padding", make({0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1})},
        {"RLE4 run past the row's padding", make({9, 0x11, 0, 1}, 4)},
        {"delta past the row's end", make({2, 1, 0, 2, 4, 0, 0, 1})},
        {"delta below the last row", make({0, 2, 0, 3, 0, 1})},
        {"run below the last row", make({0, 0, 0, 0, 1, 1, 0, 1})},
        {"absolute block cut short", make({0, 5, 1, 2})},
        {"code cut short", make({0, 2, 1})},
        {"data ends before the last row", make({5, 1, 0, 0})},
        {"index past the colour table",
         [] {
             Bmp b;
             b.width = 2;
             b.bpp = 8;
             b.compression = BI_RLE8;
             b.clrUsed = 2;
             b.palette = Palette(2);
             b.pixels = {2, 7, 0, 1};
             return b.bytes();
         }()},
    };
    for (const Case &c : cases) {
        const HBITMAP bmp = LoadBitmapFromMemory(c.data, kLayerLimit);
        EXPECT_EQ(bmp, 0u) << c.what;
        if (bmp)
            DeleteObject(bmp);
    }
}

// The caller's limit holds for the size the header states, before anything is allocated: RLE4 and
// RLE8 bitmaps whose data is the end-of-bitmap code alone load at the limit and are refused one side
// or one pixel over it, told as over the limit; one of 120 bytes stating 5000 x 5000 is refused
// within a few megabytes of address space (and loads within the layers' own limit); a bitmap
// refused for its bytes is not over the limit. LoadImage holds the file and a size asked for to it.
TEST(BmpLoader, TheCallersLimitHoldsForTheStatedSize) {
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        const auto small = oversize::RleBMP(20, 10, bits);
        bool over = true;
        HBITMAP bmp = LoadBitmapFromMemory(small, PixelLimit{20, 200}, &over);
        EXPECT_NE(bmp, 0u);
        EXPECT_FALSE(over);
        DeleteObject(bmp);
        for (const PixelLimit limit : {PixelLimit{19, 200}, PixelLimit{20, 199}}) {
            over = false;
            EXPECT_EQ(LoadBitmapFromMemory(small, limit, &over), 0u);
            EXPECT_TRUE(over);
        }
        const auto big = oversize::RleBMP(5000, 5000, bits);
        EXPECT_TRUE(gditest::RunsWithinMemory(size_t(8) << 20, [&] {
            bool refused = false;
            return LoadBitmapFromMemory(big, PixelLimit{32760, 3000000}, &refused) == 0 && refused;
        }));
        bmp = LoadBitmapFromMemory(big, kLayerLimit, &over);
        EXPECT_NE(bmp, 0u);
        EXPECT_FALSE(over);
        DeleteObject(bmp);
    }
    auto cut = oversize::RleBMP(20, 10, 8);
    cut.resize(30);
    bool over = true;
    EXPECT_EQ(LoadBitmapFromMemory(cut, PixelLimit{20, 200}, &over), 0u);
    EXPECT_FALSE(over);

    QTemporaryDir dir;
    const QString path = dir.filePath("rle.bmp");
    ASSERT_TRUE(oversize::Write(path, oversize::RleBMP(20, 10, 8)));
    const uint32_t flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    over = false;
    EXPECT_EQ(LoadImage(path, IMAGE_BITMAP, 0, 0, flags, PixelLimit{19, 200}, &over), 0u);
    EXPECT_TRUE(over);
    over = false;
    EXPECT_EQ(LoadImage(path, IMAGE_BITMAP, 40, 20, flags, PixelLimit{32, 400}, &over), 0u);
    EXPECT_TRUE(over);
    const HBITMAP stretched = LoadImage(path, IMAGE_BITMAP, 40, 10, flags, PixelLimit{40, 400}, &over);
    EXPECT_NE(stretched, 0u);
    EXPECT_FALSE(over);
    DeleteObject(stretched);
}

// ---- loading from a file -----------------------------------------------------------------------

TEST(BmpLoader, LoadImageFromFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Bmp b;
    b.width = 2;
    b.pixels = Rows(2, 24, {{0, 0, 255, 255, 0, 0}}); // red, blue
    const auto bytes = b.bytes();
    const QString path = dir.filePath("two.bmp");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    }
    const uint32_t flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
    {
        Loaded l(LoadImage(path, IMAGE_BITMAP, 0, 0, flags, kLayerLimit));
        ASSERT_NE(l.bmp, 0u);
        EXPECT_EQ(l.v.width, 2);
        EXPECT_EQ(l.row(0)[2], 255);
    }
    EXPECT_EQ(LoadImage(path, 1 /* an icon */, 0, 0, flags, kLayerLimit), 0u);
    EXPECT_EQ(LoadImage(path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION, kLayerLimit), 0u);
    EXPECT_EQ(LoadImage(dir.filePath("missing.bmp"), IMAGE_BITMAP, 0, 0, flags, kLayerLimit), 0u);

    // A size asked for: the picture stretched to it, depth kept.
    Loaded big(LoadImage(path, IMAGE_BITMAP, 4, 3, flags, kLayerLimit));
    ASSERT_NE(big.bmp, 0u);
    EXPECT_EQ(big.v.width, 4);
    EXPECT_EQ(big.v.height, 3);
    EXPECT_EQ(big.v.bpp, 24);
    const auto px = DecodeSection(big.v);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFFFF0000u);
    EXPECT_EQ(px[2], 0xFF0000FFu);
    EXPECT_EQ(px[11], 0xFF0000FFu);
}
