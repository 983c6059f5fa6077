// The BMP reader and the two BMP writers, checked against Qt's reader and writer and, when it is
// installed, ImageMagick's.
#include "core/clsDIB.h"
#include "core/clsDIB_testutil.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace dibtest;

namespace {

const QString kSuite = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/");

// A small image with an odd width (padded rows), a different colour in every pixel and, when asked,
// alpha values from 0 to 255.
BGRA Sample(int x, int y, bool alpha) {
    return Px(uint8_t(30 * x + 7), uint8_t(50 * y + 3), uint8_t(11 * x + 17 * y),
              alpha ? uint8_t(40 * x + y) : 0);
}
constexpr int kW = 7, kH = 5;

class DibFiles : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// ImageMagick's convert, or empty when it is not installed.
QString Convert() {
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

// The picture ImageMagick reads from a file of kW x kH pixels, as red, green, blue, alpha bytes, top
// row first.
bool MagickRgba(const QString &file, std::vector<uint8_t> &out) {
    QProcess q;
    q.start(Convert(), {file, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
    if (!q.waitForFinished(30000) || q.exitCode() != 0)
        return false;
    const QByteArray b = q.readAllStandardOutput();
    out.assign(b.begin(), b.end());
    return out.size() == size_t(kW) * kH * 4;
}

bool MagickRun(const QStringList &args) {
    QProcess p;
    p.start(Convert(), args);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// The pixel at image position (x, y) (y = 0 the top row) of a loaded bitmap, through its context.
QRgb ImagePixel(const clsDIB &d, int x, int y) {
    const gdi::COLORREF c = gdi::GetPixel(d.DIBhDC(), x, y);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// ---- reading -----------------------------------------------------------------------------------

TEST_F(DibFiles, SmallestFilesLoad) {
    struct Case {
        const char *name;
        BmpFile file;
        size_t size;
    };
    BmpFile one;
    one.rows = {0x10, 0x20, 0x30, 0};
    BmpFile two = one;
    two.width = 2;
    two.rows = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0};
    BmpFile trailing = one;
    trailing.extra = 7; // 65 bytes: more than the header describes is fine
    BmpFile thirtyTwo = one;
    thirtyTwo.bpp = 32;
    const Case cases[] = {
        {"one.bmp", one, 58}, {"two.bmp", two, 62}, {"trail.bmp", trailing, 65}, {"32.bmp", thirtyTwo, 58}};
    for (const Case &c : cases) {
        const auto bytes = c.file.bytes();
        ASSERT_EQ(bytes.size(), c.size) << c.name;
        ASSERT_TRUE(WriteAll(path(c.name), bytes));
        clsDIB d;
        ASSERT_TRUE(d.CreateDIBFromFile(path(c.name), gdi::kLayerLimit)) << c.name;
        EXPECT_EQ(d.DIBWidth(), c.file.width);
        EXPECT_EQ(d.DIBHeight(), 1);
        EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 0), 0x102030u) << c.name; // red 0x30, blue 0x10
    }
}

TEST_F(DibFiles, MissingShortAndTruncatedFilesAreRefused) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(3, 3, 24, 0x445566));
    // Missing, a folder, shorter than any header: the object keeps its image.
    ASSERT_TRUE(WriteAll(path("tiny.bmp"), std::vector<uint8_t>(25, 'B')));
    for (const QString &p : {path("missing.bmp"), dir.path(), path("tiny.bmp")}) {
        EXPECT_FALSE(d.CreateDIBFromFile(p, gdi::kLayerLimit)) << p.toStdString();
        EXPECT_EQ(d.DIBWidth(), 3);
        EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 1, 1), 0x445566u);
    }
    // Headers that promise more rows than the file holds: refused, no image.
    BmpFile f;
    f.width = 2;
    f.height = 2;
    f.rows.assign(16, 0x7F);
    std::vector<uint8_t> bytes = f.bytes();
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(WriteAll(path("cut.bmp"), bytes));
    const size_t before = gdi::LiveObjectCount();
    d.ClearUp();
    EXPECT_FALSE(d.CreateDIBFromFile(path("cut.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(d.DIBhDIB(), 0u);
    EXPECT_EQ(d.DIBWidth(), 0);
    d.ClearUp();
    EXPECT_LE(gdi::LiveObjectCount(), before);
    // Not a bitmap at all.
    ASSERT_TRUE(WriteAll(path("text.bmp"), std::vector<uint8_t>(100, 'x')));
    EXPECT_FALSE(d.CreateDIBFromFile(path("text.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(d.DIBhDIB(), 0u);
}

TEST_F(DibFiles, RowsAreFlippedUnlessTheImageHasAlpha) {
    // 2 x 3 at 32 bits, alpha all 0; the file's first row is the bottom row.
    BmpFile f;
    f.width = 2;
    f.height = 3;
    f.bpp = 32;
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 2; ++x)
            f.rows.insert(f.rows.end(), {uint8_t(row), uint8_t(x), 0x80, 0});
    ASSERT_TRUE(WriteAll(path("a0.bmp"), f.bytes()));
    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromFile(path("a0.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(d.DIBbpp(), 24);
    EXPECT_FALSE(d.DIBhasAlpha());
    EXPECT_EQ(d.BytesPerScanline(), 8);
    EXPECT_FALSE(d.BottomUp());  // not changed by the reader
    EXPECT_EQ(At(d, 0, 0).b, 2); // memory row 0 holds the file's top row
    EXPECT_EQ(At(d, 1, 2).b, 0);
    EXPECT_EQ(At(d, 1, 2).g, 1);

    ASSERT_TRUE(d.CreateDIBFromFile(path("a0.bmp"), gdi::kLayerLimit, false));
    EXPECT_EQ(At(d, 0, 0).b, 0); // the file's order

    f.rows[4 * 3 + 3] = 0x99; // one alpha byte: pixel 1 of file row 1
    ASSERT_TRUE(WriteAll(path("a1.bmp"), f.bytes()));
    ASSERT_TRUE(d.CreateDIBFromFile(path("a1.bmp"), gdi::kLayerLimit, true, true));
    EXPECT_EQ(d.DIBbpp(), 32);
    EXPECT_TRUE(d.DIBhasAlpha());
    EXPECT_EQ(At(d, 0, 0).b, 0); // never flipped
    EXPECT_TRUE(d.ArrAlphaExist());
    Array2D<uint8_t> plane;
    d.getAlphaByte(plane);
    EXPECT_EQ(plane.count(1), 2);
    EXPECT_EQ(plane.count(2), 3);
    EXPECT_EQ(plane(1, 1), 0x99);
    EXPECT_EQ(plane(0, 1), 0);

    // A top-down file keeps its order in memory; asked for, it is turned over as well.
    BmpFile td = f;
    td.height = -3;
    td.rows[4 * 3 + 3] = 0;
    ASSERT_TRUE(WriteAll(path("td.bmp"), td.bytes()));
    ASSERT_TRUE(d.CreateDIBFromFile(path("td.bmp"), gdi::kLayerLimit, false));
    EXPECT_EQ(d.InfoHeader().biHeight, -3);
    EXPECT_EQ(At(d, 0, 0).b, 0);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 0) >> 16, 0u); // file row 0 is the top row
    ASSERT_TRUE(d.CreateDIBFromFile(path("td.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(At(d, 0, 0).b, 2);
}

// The caller's limit holds for the size the header states, before anything of the picture is
// allocated: an RLE4 bitmap of 120 bytes stating 5000 x 5000 is refused for a limit of 3,000,000
// pixels within a few megabytes, told as over the limit (the object untouched); one of 20 x 10 loads
// at a limit of its size and is refused one side or one pixel less.
TEST_F(DibFiles, TheCallersLimitHoldsForTheStatedSize) {
    ASSERT_TRUE(oversize::Write(path("big.bmp"), oversize::RleBMP(5000, 5000, 4)));
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(16) << 20, [&] {
        clsDIB d;
        bool over = false;
        return !d.CreateDIBFromFile(path("big.bmp"), gdi::PixelLimit{32760, 3000000}, false, false, &over) &&
               over && d.DIBhDIB() == 0;
    }));
    ASSERT_TRUE(oversize::Write(path("small.bmp"), oversize::RleBMP(20, 10, 8)));
    clsDIB d;
    bool over = true;
    EXPECT_TRUE(d.CreateDIBFromFile(path("small.bmp"), gdi::PixelLimit{20, 200}, false, false, &over));
    EXPECT_FALSE(over);
    EXPECT_EQ(d.DIBWidth(), 20);
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{19, 200}, gdi::PixelLimit{20, 199}}) {
        over = false;
        EXPECT_FALSE(d.CreateDIBFromFile(path("small.bmp"), limit, false, false, &over));
        EXPECT_TRUE(over);
    }
}

TEST_F(DibFiles, PaletteFilesKeepTheirTable) {
    BmpFile f;
    f.width = 3;
    f.height = 2;
    f.bpp = 8;
    f.table = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}; // two colours only
    f.rows = {0, 1, 0, 0, 1, 1, 0, 0};
    ASSERT_TRUE(WriteAll(path("p8.bmp"), f.bytes()));
    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromFile(path("p8.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(d.DIBbpp(), 8);
    std::vector<uint8_t> pal(1024, 0xCC);
    d.GetDIBPalette(pal);
    EXPECT_EQ(std::vector<uint8_t>(pal.begin(), pal.begin() + 8), f.table);
    EXPECT_TRUE(std::all_of(pal.begin() + 8, pal.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(d.DIBBitsPtr()[0], 1); // flipped: memory row 0 is the file's top row (1, 1, 0)
    EXPECT_EQ(d.DIBBitsPtr()[4], 0);
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 2, 1), 0x102030u); // memory row 0, through the context
    EXPECT_EQ(gdi::GetPixel(d.DIBhDC(), 0, 1), 0x405060u);
}

TEST_F(DibFiles, LoadingOverAHeldImageLeaksNothing) {
    clsDIB src;
    Make32(src, kW, kH, [](int x, int y) { return Sample(x, y, false); });
    ASSERT_TRUE(src.Save_DIB_To_File(path("s.bmp"), src));
    clsDIB d;
    ASSERT_TRUE(d.CreateDIBFromFile(path("s.bmp"), gdi::kLayerLimit));
    const size_t live = gdi::LiveObjectCount();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(d.CreateDIBFromFile(path("s.bmp"), gdi::kLayerLimit));
    EXPECT_EQ(gdi::LiveObjectCount(), live);
}

TEST(DibSuite, ConformanceImages) {
    if (!QDir(kSuite).exists())
        GTEST_SKIP() << "no bmpsuite";
    int good = 0, bad = 0;
    for (QDirIterator it(kSuite + "g", {"*.bmp"}, QDir::Files); it.hasNext();) {
        const QString f = it.next();
        clsDIB d;
        EXPECT_TRUE(d.CreateDIBFromFile(f, gdi::kLayerLimit)) << f.toStdString();
        const QImage ref(f);
        if (!ref.isNull()) {
            EXPECT_EQ(d.DIBWidth(), ref.width()) << f.toStdString();
            EXPECT_EQ(d.DIBHeight(), ref.height()) << f.toStdString();
        }
        ++good;
    }
    for (QDirIterator it(kSuite + "b", {"*.bmp"}, QDir::Files); it.hasNext();) {
        const QString f = it.next();
        clsDIB d;
        EXPECT_FALSE(d.CreateDIBFromFile(f, gdi::kLayerLimit)) << f.toStdString();
        EXPECT_EQ(d.DIBhDIB(), 0u);
        ++bad;
    }
    for (QDirIterator it(kSuite + "q", {"*.bmp"}, QDir::Files); it.hasNext();) {
        clsDIB d;
        if (d.CreateDIBFromFile(it.next(), gdi::kLayerLimit)) {
            EXPECT_GT(d.DIBSize(), 0);
            EXPECT_EQ(d.DIBSize(), d.BytesPerScanline() * d.DIBHeight());
        }
    }
    EXPECT_GT(good, 20);
    EXPECT_GT(bad, 10);
}

// ---- writing -----------------------------------------------------------------------------------

TEST_F(DibFiles, OnePixelFileByteForByte) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(1, 1, 32, 0x332211));
    ASSERT_TRUE(d.Save_DIB_To_File(path("one.bmp"), d));
    const std::vector<uint8_t> want = {
        'B',  'M',  58,   0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                    // file header
        40,   0,    0,    0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, // info header
        0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, //
        0x33, 0x22, 0x11, 0};                                                  // blue, green, red of 0x332211
    EXPECT_EQ(ReadAll(path("one.bmp")), want);
}

TEST_F(DibFiles, DepthAndSizeFollowTheImage) {
    struct Case {
        int w, h, bpp;
        bool alpha;
        int fileBpp;
        size_t fileSize;
    } cases[] = {
        {3, 5, 24, false, 24, 54 + 12 * 5},
        {3, 5, 32, false, 24, 54 + 12 * 5}, // a 32-bit image without the
                                            // flag is written at 24 bits
        {3, 5, 32, true, 32, 54 + 12 * 5},
        {2, 2, 8, false, 24, 54 + 8 * 2},
        {9, 1, 1, false, 24, 54 + 28},
    };
    for (const Case &c : cases) {
        clsDIB d;
        ASSERT_TRUE(d.CreateBlankDIB(c.w, c.h, c.bpp, 0x0000FF));
        d.setDIBhasAlpha(c.alpha);
        ASSERT_TRUE(d.Save_DIB_To_File(path("f.bmp"), d));
        const auto bytes = ReadAll(path("f.bmp"));
        ASSERT_EQ(bytes.size(), c.fileSize) << c.w << "x" << c.h << "@" << c.bpp;
        io::ByteReader r(bytes);
        r.seek(2);
        EXPECT_EQ(r.u32le(), c.fileSize);
        r.seek(28);
        EXPECT_EQ(r.u16le(), c.fileBpp);
    }
    // The depth follows the flag of the object the member is called on.
    clsDIB img, other;
    ASSERT_TRUE(img.CreateBlankDIB(2, 2));
    img.setDIBhasAlpha(true);
    ASSERT_TRUE(other.Save_DIB_To_File(path("g.bmp"), img));
    EXPECT_EQ(ReadAll(path("g.bmp"))[28], 24);
}

TEST_F(DibFiles, PixelsAreWrittenBottomRowFirst) {
    // An 8-bit image is written in true colour with the colours of its table; rows bottom first,
    // also for a top-down bitmap; the padding is zero.
    for (bool topDown : {false, true}) {
        clsDIB d;
        ASSERT_TRUE(d.CreateBlankDIB(3, 2, 8, 0x0000FF, topDown)); // entry 1 red
        gdi::SetPixel(d.DIBhDC(), 0, 1, 0x0000FF);                 // bottom-left pixel red
        ASSERT_TRUE(d.Save_DIB_To_File(path("p.bmp"), d));
        const auto b = ReadAll(path("p.bmp"));
        ASSERT_EQ(b.size(), 54u + 24u);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.end()),
                  (std::vector<uint8_t>{0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
                                        0, 0, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0}))
            << topDown;
    }
    // 32 bits without the flag: blue, green and red of each pixel, its fourth byte dropped, the rows
    // bottom first whichever way the memory runs; widths with and without padding.
    for (const int w : {3, 4, 9}) {
        for (bool topDown : {false, true}) {
            clsDIB d;
            // Memory row m is image row (topDown ? m : 1 - m); pixel (x, image row y) has red x,
            // green y, blue 9.
            Make32(
                d, w, 2, [&](int x, int m) { return Px(uint8_t(x), uint8_t(topDown ? m : 1 - m), 9, 77); },
                topDown);
            ASSERT_TRUE(d.Save_DIB_To_File(path("t.bmp"), d));
            const auto b = ReadAll(path("t.bmp"));
            const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
            std::vector<uint8_t> want;
            for (int y : {1, 0}) {
                for (int x = 0; x < w; ++x)
                    want.insert(want.end(), {9, uint8_t(y), uint8_t(x)});
                want.resize(want.size() + stride - size_t(w) * 3, 0);
            }
            ASSERT_EQ(b.size(), 54u + want.size());
            EXPECT_EQ(b[28], 24);
            EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.end()), want) << w << " " << topDown;
        }
    }
    clsDIB a;
    Make32(a, 2, 1, [](int x, int) { return Px(1, 2, 3, uint8_t(x ? 200 : 0)); });
    a.setDIBhasAlpha(true);
    ASSERT_TRUE(a.Save_DIB_To_File(path("a.bmp"), a));
    const auto b = ReadAll(path("a.bmp"));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.end()),
              (std::vector<uint8_t>{3, 2, 1, 0, 3, 2, 1, 200}));
}

TEST_F(DibFiles, FailedOrRefusedSavesLeaveTheOldFile) {
    const std::vector<uint8_t> old(500, 0xAB);
    ASSERT_TRUE(WriteAll(path("old.bmp"), old));
    clsDIB empty;
    EXPECT_FALSE(empty.Save_DIB_To_File(path("old.bmp"), empty));
    EXPECT_EQ(ReadAll(path("old.bmp")), old);

    EXPECT_FALSE(empty.Save_Bytes_To_32BPP_BMP(path("old.bmp"), 2, 2, std::vector<uint8_t>(15)));
    EXPECT_EQ(ReadAll(path("old.bmp")), old);
    EXPECT_FALSE(empty.Save_Bytes_To_32BPP_BMP(path("new.bmp"), 2, 2, std::vector<uint8_t>(15)));
    EXPECT_FALSE(QFile::exists(path("new.bmp")));
    EXPECT_FALSE(empty.Save_Bytes_To_32BPP_BMP(path("new.bmp"), -1, -1, std::vector<uint8_t>(4)));
    EXPECT_FALSE(QFile::exists(path("new.bmp")));

    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(2, 2));
    // Read-only: refused, untouched.
    ASSERT_TRUE(WriteAll(path("ro.bmp"), old));
    ::chmod(QFile::encodeName(path("ro.bmp")).constData(), 0444);
    EXPECT_FALSE(d.Save_DIB_To_File(path("ro.bmp"), d));
    EXPECT_FALSE(d.Save_Bytes_To_32BPP_BMP(path("ro.bmp"), 1, 1, std::vector<uint8_t>(4)));
    EXPECT_EQ(ReadAll(path("ro.bmp")), old);
    // A folder of that name, or a folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.bmp"));
    EXPECT_FALSE(d.Save_DIB_To_File(path("sub.bmp"), d));
    EXPECT_TRUE(QFileInfo(path("sub.bmp")).isDir());
    EXPECT_FALSE(d.Save_DIB_To_File(path("nowhere/x.bmp"), d));
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(DibFiles, SavingReplacesOldFilesWhole) {
    clsDIB d;
    ASSERT_TRUE(d.CreateBlankDIB(1, 1, 24, 0x010203));
    // An ordinary file and a hidden one: both replaced completely, no old bytes behind the new.
    for (const char *name : {"plain.bmp", ".hidden.bmp"}) {
        ASSERT_TRUE(WriteAll(path(name), std::vector<uint8_t>(300, 0xEE)));
        ASSERT_TRUE(d.Save_DIB_To_File(path(name), d));
        EXPECT_EQ(ReadAll(path(name)).size(), 58u) << name;
    }
    const std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(d.Save_Bytes_To_32BPP_BMP(path("plain.bmp"), 2, 1, px));
    const auto b = ReadAll(path("plain.bmp"));
    ASSERT_EQ(b.size(), 62u);
    EXPECT_EQ(b[2], 62);
    EXPECT_EQ(b[28], 32);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.end()), px);
    clsDIB back;
    ASSERT_TRUE(back.CreateDIBFromFile(path("plain.bmp"), gdi::kLayerLimit, false));
    EXPECT_TRUE(back.DIBhasAlpha());
    EXPECT_EQ(Bytes(back), px);
}

// ---- outside readers and writers ---------------------------------------------------------------

TEST_F(DibFiles, QtReadsOurFiles) {
    for (bool alpha : {false, true}) {
        clsDIB d;
        Make32(d, kW, kH, [&](int x, int y) { return Sample(x, y, alpha); });
        d.setDIBhasAlpha(alpha);
        const QString f = path(alpha ? "a.bmp" : "o.bmp");
        ASSERT_TRUE(d.Save_DIB_To_File(f, d));
        QImage img(f);
        ASSERT_FALSE(img.isNull()) << alpha;
        ASSERT_EQ(img.size(), QSize(kW, kH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const BGRA p = Sample(x, kH - 1 - y, alpha); // memory row 0 is the bottom row
                const QRgb q = img.pixel(x, y);
                ASSERT_EQ(qRed(q), p.r) << x << "," << y;
                ASSERT_EQ(qGreen(q), p.g);
                ASSERT_EQ(qBlue(q), p.b);
            }
    }
}

TEST_F(DibFiles, WeReadQtsFiles) {
    QImage src(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BGRA p = Sample(x, y, false);
            src.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    struct Case {
        const char *name;
        QImage img;
    } cases[] = {{"rgb.bmp", src},
                 {"idx.bmp", src.convertToFormat(QImage::Format_Indexed8)},
                 {"mono.bmp", src.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)}};
    for (const Case &c : cases) {
        ASSERT_TRUE(c.img.save(path(c.name), "BMP")) << c.name;
        clsDIB d;
        ASSERT_TRUE(d.CreateDIBFromFile(path(c.name), gdi::kLayerLimit, false))
            << c.name; // rows as the file holds them
        ASSERT_EQ(d.DIBWidth(), kW);
        ASSERT_EQ(d.DIBHeight(), kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(ImagePixel(d, x, y), (c.img.pixel(x, y) & 0xFFFFFF) | 0xFF000000)
                    << c.name << " " << x << "," << y;
    }
}

TEST_F(DibFiles, ImageMagickReadsOurFiles) {
    if (Convert().isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    for (bool alpha : {false, true}) {
        clsDIB d;
        Make32(d, kW, kH, [&](int x, int y) { return Sample(x, y, alpha); });
        d.setDIBhasAlpha(alpha);
        const QString f = path(alpha ? "a.bmp" : "o.bmp");
        ASSERT_TRUE(d.Save_DIB_To_File(f, d));
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(MagickRgba(f, rgba));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const BGRA p = Sample(x, kH - 1 - y, alpha);
                const uint8_t *q = &rgba[size_t(y * kW + x) * 4];
                ASSERT_EQ(q[0], p.r) << alpha << " " << x << "," << y;
                ASSERT_EQ(q[1], p.g);
                ASSERT_EQ(q[2], p.b);
                ASSERT_EQ(q[3], alpha ? p.a : 255); // the fourth byte is alpha in a file that uses it
            }
    }
}

TEST_F(DibFiles, WeReadImageMagicksFiles) {
    if (Convert().isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    // A source picture with alpha, from our own writer.
    clsDIB s;
    Make32(s, kW, kH, [](int x, int y) { return Sample(x, y, true); });
    s.setDIBhasAlpha(true);
    ASSERT_TRUE(s.Save_Bytes_To_32BPP_BMP(path("src.bmp"), kW, kH, Bytes(s)));
    struct Case {
        const char *name;
        QStringList args;
        bool alpha;
        int bpp;
    } cases[] = {
        {"bmp3-24.bmp", {"-alpha", "off", "-type", "TrueColor"}, false, 24},
        {"bmp3-8.bmp", {"-alpha", "off", "+dither", "-colors", "30"}, false, 8},
        {"bmp3-4.bmp", {"-alpha", "off", "+dither", "-colors", "12"}, false, 4},
        {"bmp3-1.bmp", {"-alpha", "off", "+dither", "-colors", "2"}, false, 1},
        {"bmp3-rle8.bmp", {"-alpha", "off", "+dither", "-colors", "30", "-compress", "RLE"}, false, 8},
        {"bmp-32.bmp", {"-alpha", "on", "-type", "TrueColorAlpha"}, true, 32}, // a V5 header with bit fields
    };
    for (const Case &c : cases) {
        const QString prefix = QString::fromLatin1(c.name).startsWith("bmp3") ? "BMP3:" : "BMP:";
        QStringList args = {path("src.bmp")};
        args << c.args << prefix + path(c.name);
        ASSERT_TRUE(MagickRun(args)) << c.name;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(MagickRgba(path(c.name), rgba)) << c.name;
        clsDIB d;
        ASSERT_TRUE(d.CreateDIBFromFile(path(c.name), gdi::kLayerLimit, false)) << c.name;
        ASSERT_EQ(QSize(d.DIBWidth(), d.DIBHeight()), QSize(kW, kH));
        EXPECT_EQ(d.DIBhasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(d.DIBbpp(), c.bpp) << c.name;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t *q = &rgba[size_t(y * kW + x) * 4];
                ASSERT_EQ(ImagePixel(d, x, y), qRgb(q[0], q[1], q[2])) << c.name << " " << x << "," << y;
                if (c.alpha) {
                    ASSERT_EQ(At(d, x, kH - 1 - y).a, q[3]); // not flipped: bottom row first
                }
            }
    }
}

} // namespace
