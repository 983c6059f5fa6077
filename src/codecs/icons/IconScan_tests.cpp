// The icon image scan: each acceptance rule on hand-made headers, the inner-header verdict, the
// one-pass scan against a plain offset-by-offset walk on random and packed bytes, and icotool's and
// wrestool's images found byte for byte inside a blob and inside a DLL.
#include "codecs/icons/IconScan.h"

#include "codecs/icons/MemoryIconPicture.h"
#include "codecs/icons/basICOaaa.h"
#include "platform/sys/FileIO.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes &b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

// A header at p: size byte 40, width w, height field h, planes, bit count.
void Header(Bytes &b, size_t p, int32_t w, int32_t h, uint8_t planes = 1, uint8_t bits = 4) {
    b[p] = 40;
    Put32(b, p + 4, w);
    Put32(b, p + 8, h);
    b[p + 12] = planes;
    b[p + 14] = bits;
}

// The scan as a plain walk over every offset, each candidate checked with the reference inner check.
std::vector<FoundIconEntry> Reference(const Bytes &b, int16_t option) {
    std::vector<FoundIconEntry> found;
    const int64_t L = int64_t(b.size());
    if (L < 124)
        return found;
    int64_t p = 22;
    while (p <= L - 1) {
        int32_t w = 0, bits = 0;
        if (b[size_t(p)] == 40 && p <= L - 42 && IconScanHeaderAt(b, size_t(p), option, w, bits)) {
            const int32_t s = CalcIconEntryBytesByBPP(bits, w, w);
            if (L - p >= s && !(b[size_t(p - 14)] == 0x42 && b[size_t(p - 13)] == 0x4D) &&
                VerifyNoInnerIconHeader(b, int32_t(p), s, option)) {
                found.push_back({int32_t(p), int32_t(p + s - 1), w, w, int16_t(bits), true});
                p += s;
                continue;
            }
        }
        ++p;
    }
    return found;
}

bool Same(const std::vector<FoundIconEntry> &a, const std::vector<FoundIconEntry> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].StartOffset != b[i].StartOffset || a[i].EndOffset != b[i].EndOffset ||
            a[i].Width != b[i].Width || a[i].BPP != b[i].BPP)
            return false;
    return true;
}

TEST(IconScan, AcceptanceRulesOfOneHeader) {
    struct Case {
        const char *what;
        int32_t w, h;
        uint8_t planes, bits;
        int16_t option;
        bool found;
    } cases[] = {
        {"32 x 32 at 4 bits", 32, 64, 1, 4, 1, true},
        {"64 under option 0", 64, 128, 1, 4, 0, false},
        {"64 under option 1", 64, 128, 1, 4, 1, true},
        {"40 under option 1", 40, 80, 1, 4, 1, false},
        {"40 under option 2", 40, 80, 1, 4, 2, true},
        {"8 under option 1", 8, 16, 1, 4, 1, false},
        {"8 under option 2", 8, 16, 1, 4, 2, true},
        {"256 never", 256, 512, 1, 4, 2, false},
        {"height equal to width", 32, 32, 1, 4, 1, false},
        {"odd height field", 32, 65, 1, 4, 2, false},
        {"two planes", 32, 64, 2, 4, 1, false},
        {"2 bits", 32, 64, 1, 2, 1, false},
        {"16 bits", 32, 64, 1, 16, 1, false},
        {"0 bits", 32, 64, 1, 0, 1, false},
        {"1 bit", 32, 64, 1, 1, 1, true},
        {"24 bits", 16, 32, 1, 24, 0, true},
        {"32 bits", 48, 96, 1, 32, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t s = c.w <= 128 ? CalcIconEntryBytesByBPP(c.bits ? c.bits : 4, c.w, c.h / 2) : 100;
        Bytes b(size_t(22 + std::max(s, 200)), 0);
        Header(b, 22, c.w, c.h, c.planes, c.bits);
        const auto found = ScanBytesForIconImages(b, c.option);
        ASSERT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(found[0].StartOffset, 22);
            EXPECT_EQ(found[0].EndOffset, 22 + s - 1);
            EXPECT_EQ(found[0].Height, c.w);
            EXPECT_EQ(found[0].BPP, c.bits);
            EXPECT_TRUE(found[0].Valid);
        }
    }
}

TEST(IconScan, SizeFieldFitBMAndFileLength) {
    // 32 x 32 at 4 bits takes 744 bytes: {22, 765, 32, 32, 4} in a file that ends with it.
    Bytes b(22 + 744, 0);
    Header(b, 22, 32, 64);
    b[23] = 1; // the size field reads 296: only its first byte counts
    auto found = ScanBytesForIconImages(b, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].EndOffset, 765);
    // One byte short of the image: nothing.
    b.pop_back();
    EXPECT_TRUE(ScanBytesForIconImages(b, 1).empty());
    // "BM" 14 bytes before: a BMP file, nothing.
    Bytes bmp(100 + 744, 0);
    Header(bmp, 100, 32, 64);
    bmp[86] = 'B';
    bmp[87] = 'M';
    EXPECT_TRUE(ScanBytesForIconImages(bmp, 1).empty());
    // The smallest image (8 x 8 at 1 bit, 112 bytes) at offset 22 fills a file of 134 bytes.
    Bytes small(134, 0);
    Header(small, 22, 8, 16, 1, 1);
    EXPECT_EQ(ScanBytesForIconImages(small, 2).size(), 1u);
    small.pop_back();
    EXPECT_TRUE(ScanBytesForIconImages(small, 2).empty());
    // A header before offset 22 is never looked at.
    Bytes early(200, 0);
    Header(early, 10, 8, 16, 1, 1);
    EXPECT_TRUE(ScanBytesForIconImages(early, 2).empty());
}

TEST(IconScan, InnerHeadersDecideByTheLastOne) {
    const int32_t s = CalcIconEntryBytesByBPP(4, 32, 32);
    Bytes b(size_t(22 + s + 100), 0);
    Header(b, 22, 32, 64);
    // An acceptable header inside refuses the outer candidate; the scan then finds the inner one.
    Header(b, 200, 16, 32);
    EXPECT_FALSE(VerifyNoInnerIconHeader(b, 22, s, 1));
    auto found = ScanBytesForIconImages(b, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].StartOffset, 200);
    // When the last inner header follows "BM", the outer image stands.
    Header(b, 400, 16, 32);
    b[386] = 'B';
    b[387] = 'M';
    EXPECT_TRUE(VerifyNoInnerIconHeader(b, 22, s, 1));
    found = ScanBytesForIconImages(b, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].StartOffset, 22);
    // An inner header of a size the option refuses does not count.
    Bytes c(size_t(22 + s), 0);
    Header(c, 22, 32, 64);
    Header(c, 300, 64, 128);
    EXPECT_TRUE(VerifyNoInnerIconHeader(c, 22, s, 0));
    EXPECT_FALSE(VerifyNoInnerIconHeader(c, 22, s, 1));
}

TEST(IconScan, OnePassAgreesWithThePlainWalk) {
    std::mt19937 rng(7);
    const uint8_t depths[] = {1, 4, 8, 24, 32, 2};
    const int32_t widths[] = {8, 16, 24, 32, 40, 48, 64, 96, 128, 130};
    for (int round = 0; round < 60; ++round) {
        Bytes b(size_t(2000 + rng() % 30000));
        for (auto &x : b)
            x = uint8_t(rng() % 4 == 0 ? 40 : rng());
        // Headers at random spots and densely packed, some after "BM".
        const int n = int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            const size_t at = 22 + rng() % (b.size() - 80);
            const int32_t w = widths[rng() % 10];
            Header(b, at, w, rng() % 8 ? 2 * w : w, 1, depths[rng() % 6]);
            if (rng() % 5 == 0 && at >= 14) {
                b[at - 14] = 'B';
                b[at - 13] = 'M';
            }
        }
        for (int16_t option : {int16_t(0), int16_t(1), int16_t(2)})
            ASSERT_TRUE(Same(ScanBytesForIconImages(b, option), Reference(b, option)))
                << "round " << round << " option " << option;
    }
    // Headers every 16 bytes: each candidate holds inner headers, the last one decides.
    Bytes packed(40000, 0);
    for (size_t at = 22; at + 16 < packed.size(); at += 16)
        Header(packed, at, 8, 16, 1, (at / 16) % 3 == 0 ? 1 : 4);
    for (int16_t option : {int16_t(1), int16_t(2)})
        EXPECT_TRUE(Same(ScanBytesForIconImages(packed, option), Reference(packed, option)));
}

bool Tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray Slice(const std::vector<uint8_t> &b, const FoundIconEntry &e) {
    return QByteArray(reinterpret_cast<const char *>(b.data()) + e.StartOffset,
                      qsizetype(e.EndOffset - e.StartOffset + 1));
}

TEST(IconScan, IcotoolImagesInABlobAndWrestoolImagesInADll) {
    if (QStandardPaths::findExecutable("icotool").isEmpty() ||
        QStandardPaths::findExecutable("convert").isEmpty() ||
        QStandardPaths::findExecutable("wrestool").isEmpty())
        GTEST_SKIP() << "icotool, ImageMagick or wrestool missing";
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/";
    QStringList args = {"-c", "-o", d + "all.ico"};
    int k = 0;
    for (int w : {16, 24, 32, 48, 64})
        for (int bits : {1, 4, 8, 24, 32}) {
            if (w == 64 && bits == 24)
                continue;
            const QString png = d + QStringLiteral("p%1.png").arg(k++);
            QImage im(w, w, QImage::Format_ARGB32);
            im.fill(QColor(200, 30, 40));
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; x += 3)
                    im.setPixelColor(x, y, QColor(10, 20, 230));
            ASSERT_TRUE(im.save(png, "PNG"));
            args << "-b" << QString::number(bits) << png;
        }
    ASSERT_TRUE(Tool("icotool", args));
    auto ico = sys::ReadFileBytes(d + "all.ico");
    ASSERT_TRUE(ico);
    // The images inside a blob of other bytes, with a BMP file of the same size among them.
    ASSERT_TRUE(Tool("convert", {"-size", "32x32", "xc:red", "BMP3:" + d + "x.bmp"}));
    auto bmp = sys::ReadFileBytes(d + "x.bmp");
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(ScanBytesForIconImages(*bmp, 2).empty());
    Bytes blob(5000, 0x11);
    blob.insert(blob.end(), bmp->begin(), bmp->end());
    blob.insert(blob.end(), ico->begin(), ico->end());
    blob.insert(blob.end(), 3000, 0x22);
    const auto found = ScanBytesForIconImages(blob, 1);
    ASSERT_EQ(found.size(), size_t(k));
    // icotool's own directory gives each image's place in its file.
    const auto u32 = [&](size_t at) {
        return uint32_t((*ico)[at]) | uint32_t((*ico)[at + 1]) << 8 | uint32_t((*ico)[at + 2]) << 16 |
               uint32_t((*ico)[at + 3]) << 24;
    };
    ASSERT_EQ(int((*ico)[4] | (*ico)[5] << 8), k);
    for (int i = 0; i < k; ++i) {
        const size_t entry = 6 + 16 * size_t(i);
        const QByteArray image(reinterpret_cast<const char *>(ico->data()) + u32(entry + 12),
                               qsizetype(u32(entry + 8)));
        EXPECT_EQ(Slice(blob, found[size_t(i)]), image) << "image " << i;
        EXPECT_EQ(found[size_t(i)].StartOffset, int32_t(5000 + bmp->size() + u32(entry + 12)));
    }
    EXPECT_EQ(ScanBytesForIconImages(blob, 0).size(), size_t(k - 4));

    // The DLL: every bitmap icon image wrestool takes out, and the one cursor image besides.
    const QString dll = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/icons64.dll");
    ASSERT_TRUE(QDir().mkpath(d + "wr"));
    ASSERT_TRUE(Tool("wrestool", {"-x", "--raw", "-t", "3", "-o", d + "wr", dll}));
    auto lib = sys::ReadFileBytes(dll);
    ASSERT_TRUE(lib);
    const auto inDll = ScanBytesForIconImages(*lib, 1);
    QList<QByteArray> images;
    for (const FoundIconEntry &e : inDll)
        images << Slice(*lib, e);
    int bitmaps = 0;
    for (const QString &f : QDir(d + "wr").entryList(QDir::Files)) {
        QFile raw(d + "wr/" + f);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray img = raw.readAll();
        if (img.startsWith("\x89PNG"))
            continue;
        ++bitmaps;
        EXPECT_TRUE(images.contains(img)) << f.toStdString();
    }
    EXPECT_EQ(inDll.size(), size_t(bitmaps + 1));
}

TEST(IconScan, FilesOfTheLimitAndShortFiles) {
    QTemporaryDir tmp;
    std::vector<uint8_t> bytes;
    std::vector<FoundIconEntry> found;
    EXPECT_FALSE(ScanFileForIconImages(tmp.path() + "/missing", 1, bytes, found));
    Bytes b(22 + 744, 0);
    Header(b, 22, 32, 64);
    const QString f = tmp.path() + "/one.bin";
    ASSERT_TRUE(sys::WriteFileAtomic(f, b));
    ASSERT_TRUE(ScanFileForIconImages(f, 1, bytes, found));
    EXPECT_EQ(bytes, b);
    ASSERT_EQ(found.size(), 1u);
    Bytes none(500, 0);
    ASSERT_TRUE(sys::WriteFileAtomic(f, none));
    EXPECT_FALSE(ScanFileForIconImages(f, 1, bytes, found));
    EXPECT_TRUE(bytes.empty());
}

} // namespace

namespace {

// The decode of icotool's images at every depth and at odd widths (row padding) gives the source
// pixels; an image cut short fails.
TEST(IconScanDecode, EveryDepthGivesTheSourcePixels) {
    if (QStandardPaths::findExecutable("icotool").isEmpty())
        GTEST_SKIP() << "icotool missing";
    QTemporaryDir tmp;
    const QString d = tmp.path() + "/";
    QStringList args = {"-c", "-o", d + "odd.ico"};
    std::vector<QImage> sources;
    for (int w : {9, 13, 16, 30})
        for (int bits : {1, 4, 8, 24, 32}) {
            QImage im(w, w, QImage::Format_ARGB32);
            im.fill(QColor(200, 30, 40));
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x * 3 + y) % 5 == 0)
                        im.setPixelColor(x, y, QColor(10, 20, 230));
            const QString png = d + QStringLiteral("s%1.png").arg(sources.size());
            ASSERT_TRUE(im.save(png, "PNG"));
            sources.push_back(im);
            args << "-b" << QString::number(bits) << png;
        }
    ASSERT_TRUE(Tool("icotool", args));
    auto ico = sys::ReadFileBytes(d + "odd.ico");
    ASSERT_TRUE(ico);
    const auto found = ScanBytesForIconImages(*ico, 2);
    ASSERT_EQ(found.size(), sources.size());
    FoundIconPlanes planes;
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        MemoryIconPicture image(1, 1), mask(1, 1, 0);
        int16_t w = 0, h = 0, bpp = 0;
        ASSERT_TRUE(DecodeIconDIB(*ico, found[i], image, mask, planes, w, h, bpp));
        EXPECT_EQ(w, sources[i].width());
        EXPECT_EQ(h, sources[i].height());
        EXPECT_EQ(bpp, found[i].BPP);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QColor c = sources[i].pixelColor(x, y);
                if (image.Pixel(x, y) != (c.red() | c.green() << 8 | c.blue() << 16) || mask.Pixel(x, y) != 0)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        if (bpp == 32) {
            EXPECT_EQ(planes.DecodedAlpha(0, 0), 255);
            // Over grey, an opaque image is itself.
            MemoryIconPicture target(w, h);
            DrawIconWithAlpha(mask, image, target, 0x808080, planes.DecodedAlpha);
            EXPECT_EQ(target.Pixel(1, 0), image.Pixel(1, 0));
        }
    }
    // A table entry promising more than the file holds fails the decode.
    FoundIconEntry cut = found[0];
    cut.EndOffset -= 1;
    MemoryIconPicture image(1, 1), mask(1, 1, 0);
    int16_t w = 0, h = 0, bpp = 0;
    EXPECT_FALSE(DecodeIconDIB(*ico, cut, image, mask, planes, w, h, bpp));
    cut = found.back();
    cut.EndOffset = int32_t(ico->size());
    EXPECT_FALSE(DecodeIconDIB(*ico, cut, image, mask, planes, w, h, bpp));
}

TEST(IconScanDecode, TransparencyAndHalfAlpha) {
    // A 8 x 8 image at 32 bits, hand-made: left half transparent by the mask, one pixel of alpha 128.
    Bytes b(22 + CalcIconEntryBytesByBPP(32, 8, 8), 0);
    Header(b, 22, 8, 16, 1, 32);
    const size_t px = 22 + 40;
    for (int i = 0; i < 64; ++i) {
        b[px + 4 * size_t(i)] = 255; // blue
        b[px + 4 * size_t(i) + 3] = 255;
    }
    b[px + 4 * (7 * 8 + 7) + 3] = 128; // the top right pixel (rows are stored bottom first)
    const size_t maskAt = px + 256;
    for (int r = 0; r < 8; ++r)
        b[maskAt + 4 * size_t(r)] = 0xF0;
    const auto found = ScanBytesForIconImages(b, 2);
    ASSERT_EQ(found.size(), 1u);
    MemoryIconPicture image(1, 1), mask(1, 1, 0), target(8, 8);
    FoundIconPlanes planes;
    int16_t w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(DecodeIconDIB(b, found[0], image, mask, planes, w, h, bpp));
    EXPECT_EQ(mask.Pixel(0, 0), 0xFFFFFF);
    EXPECT_EQ(image.Pixel(0, 0), 0);
    EXPECT_EQ(mask.Pixel(7, 0), 0);
    EXPECT_EQ(image.Pixel(7, 7), 0xFF0000);
    EXPECT_EQ(planes.DecodedAlpha(7, 0), 128);
    DrawIconWithAlpha(mask, image, target, 0xFFFFFF, planes.DecodedAlpha);
    EXPECT_EQ(target.Pixel(0, 3), 0xFFFFFF);
    EXPECT_EQ(target.Pixel(7, 3), 0xFF0000);
    // p = 50: each channel (50 * 255 + 50 * pixel) / 100.
    EXPECT_EQ(target.Pixel(7, 0), 127 | 127 << 8 | 255 << 16);
}

} // namespace
