// The file browser's loader on real files: every route against ImageMagick's decode composed over
// white, the thumbnail shortcuts against convert -thumbnail, the size limits taken from headers,
// the failures without a reader, and hostile (truncated, oversized) files.
#include "files/browser/BrowseLoader.h"

#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/files_testkit.h"
#include "gif/GIFTestSupport.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"

#include <QDirIterator>

#include <cmath>

#include <unistd.h>

namespace {

using filestest::FilesTest;
using filestest::Magick;

// Pixel (x, y) counted from the top row, as 0xRRGGBB.
uint32_t TopRGB(const clsDIB &d, int x, int y) {
    PixelArrayView v;
    MapDIBToPixelArray(v, d);
    const BGRA p = v(x, d.BottomUp() ? y : d.DIBHeight() - 1 - y); // BottomUp() True: top-down rows
    return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

// ImageMagick's decode of the first frame composed over white, as RGB bytes, top row first.
std::vector<uint8_t> MagickRGB(const QString &path, int &w, int &h) {
    const QString dims = filestest::Identify(path, QStringLiteral("%w %h"));
    const QStringList wh = dims.split(u' ');
    if (wh.size() != 2)
        return {};
    w = wh[0].toInt(), h = wh[1].toInt();
    const auto out = Magick(QStringLiteral("convert"), {path + "[0]", "-auto-orient", "-background", "white",
                                                        "-alpha", "remove", "-depth", "8", "rgb:-"});
    return out ? std::vector<uint8_t>(out->begin(), out->end()) : std::vector<uint8_t>{};
}

// The largest channel difference and the mean one between the bitmap and RGB bytes.
void Compare(const clsDIB &d, const std::vector<uint8_t> &rgb, int &maxDiff, double &meanDiff) {
    maxDiff = 0;
    double sum = 0;
    const int w = d.DIBWidth(), h = d.DIBHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = TopRGB(d, x, y);
            const size_t i = (size_t(y) * w + x) * 3;
            const int dr = std::abs(int(c >> 16) - rgb[i]), dg = std::abs(int((c >> 8) & 0xFF) - rgb[i + 1]),
                      db = std::abs(int(c & 0xFF) - rgb[i + 2]);
            maxDiff = std::max({maxDiff, dr, dg, db});
            sum += dr + dg + db;
        }
    meanDiff = w > 0 && h > 0 ? sum / (3.0 * w * h) : 0;
}

// A copy of a file cut to its first `keep` bytes.
QString Truncated(const QString &from, const QString &to, qint64 keep) {
    QFile f(from);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.read(keep);
    QFile o(to);
    if (!o.open(QIODevice::WriteOnly) || o.write(b) != b.size())
        return {};
    return to;
}

// The bytes of a JPEG whose frame header claims w x h, the rest of a small real file after it.
QByteArray JpegBytesClaiming(const QString &real, uint16_t w, uint16_t h) {
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.readAll();
    for (qsizetype i = 2; i + 9 < b.size(); ++i)
        if (uchar(b[i]) == 0xFF && (uchar(b[i + 1]) == 0xC0 || uchar(b[i + 1]) == 0xC2)) {
            b[i + 5] = char(h >> 8), b[i + 6] = char(h), b[i + 7] = char(w >> 8), b[i + 8] = char(w);
            return b;
        }
    return {};
}

// ... written to a file.
QString JpegClaiming(const QString &real, const QString &to, uint16_t w, uint16_t h) {
    const QByteArray b = JpegBytesClaiming(real, w, h);
    QFile o(to);
    return !b.isEmpty() && o.open(QIODevice::WriteOnly) && o.write(b) == b.size() ? to : QString();
}

// A little-endian TIFF header whose one directory claims w x h, 8-bit RGB, with no strips.
QString TiffClaiming(const QString &to, uint32_t w, uint32_t h) {
    io::ByteWriter b;
    b.u8('I'), b.u8('I'), b.u16le(42), b.u32le(8);
    const struct {
        uint16_t tag, type;
        uint32_t value;
    } entries[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 2}, {277, 3, 3}};
    b.u16le(uint16_t(std::size(entries)));
    for (const auto &e : entries)
        b.u16le(e.tag), b.u16le(e.type), b.u32le(1), b.u32le(e.value);
    b.u32le(0);
    return icotest::WriteBytes(to, b.buffer()) ? to : QString();
}

class BrowseLoaderTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(GdiplusStart(token_));
    }
    void TearDown() override {
        GdiplusStop(token_);
        FilesTest::TearDown();
    }
    uintptr_t token_ = 0;
    BrowseLoader loader;
};

TEST_F(BrowseLoaderTest, EveryRouteMatchesImageMagicksDecodeOverWhite) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QStringList grad = {
        "-size", "37x23", "gradient:red-blue", "-fill", "lime", "-draw", "rectangle 3,3 9,12", "-depth", "8"};
    const QStringList alpha =
        grad + QStringList{"-alpha", "set", "-channel", "A", "-fx", "i<10?0:(i<20?0.5:1)", "+channel"};
    const struct {
        const char *name;
        QStringList args;
        int tolerance; // 0: lossless; half-transparent pixels may round apart
    } cases[] = {
        {"rgb.png", grad, 0},
        {"rgba.png", alpha + QStringList{"-define", "png:color-type=6"}, 2},
        {"pal.gif", grad + QStringList{"-colors", "16"}, 0},
        {"rgb.bmp", grad + QStringList{"-type", "TrueColor"}, 0},
        {"rgb.tga", grad, 0},
        {"rgba.tga", alpha, 2},
        {"rgb.pcx", grad + QStringList{"-type", "TrueColor"}, 0},
        {"rgb.tif", grad, 0},
        {"photo.jpg", grad + QStringList{"-quality", "92"}, 12},
        {"pal.ico", grad + QStringList{"-resize", "32x32!"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = Make(QString::fromLatin1(c.name), c.args);
        ASSERT_FALSE(p.isEmpty());
        int w = 0, h = 0;
        const std::vector<uint8_t> ref = MagickRGB(p, w, h);
        ASSERT_EQ(ref.size(), size_t(w) * h * 3);
        clsDIB d;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(p, d, false)) << filestest::Identify(p).toStdString();
        EXPECT_EQ(d.DIBbpp(), 32);
        ASSERT_EQ(d.DIBWidth(), w);
        ASSERT_EQ(d.DIBHeight(), h);
        int maxDiff = 0;
        double mean = 0;
        Compare(d, ref, maxDiff, mean);
        EXPECT_LE(maxDiff, c.tolerance);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
    }
}

TEST_F(BrowseLoaderTest, GifsWhoseStreamsBeginWithARootCodeShowAsTheyAre) {
    // ImageMagick's GIF and the same file with its stream begun straight with a root code (the
    // first clear code left out): thumbnail and full view both show ImageMagick's decode.
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString p = Make(QStringLiteral("pal.gif"), {"-size", "37x23", "gradient:red-blue", "-fill", "lime",
                                                       "-draw", "rectangle 3,3 9,12", "-colors", "16"});
    ASSERT_FALSE(p.isEmpty());
    QFile in(p);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray b = in.readAll();
    const auto rootFirst = giftest::WithoutFirstClearCodes(std::vector<uint8_t>(b.begin(), b.end()));
    ASSERT_FALSE(rootFirst.empty());
    const QString q = WriteFile(QStringLiteral("root-first.gif"), rootFirst);
    ASSERT_FALSE(q.isEmpty());
    int w = 0, h = 0;
    const std::vector<uint8_t> ref = MagickRGB(p, w, h);
    ASSERT_EQ(ref.size(), size_t(w) * h * 3);
    for (const bool thumbnail : {false, true}) {
        clsDIB d;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(q, d, thumbnail)) << thumbnail;
        ASSERT_EQ(d.DIBWidth(), w);
        ASSERT_EQ(d.DIBHeight(), h);
        int maxDiff = 0;
        double mean = 0;
        Compare(d, ref, maxDiff, mean);
        EXPECT_EQ(maxDiff, 0) << thumbnail;
    }
}

TEST_F(BrowseLoaderTest, PngTransparentColourShowsWithAndWithoutTheGraphicsLibrary) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    // An RGB PNG whose tRNS names dark green: the browser shows that colour, not white.
    const QString p = Make("trns.png", {"-size", "8x8", "xc:#008000", "-fill", "red", "-draw", "point 2,2",
                                        "-transparent", "#008000", "-define", "png:color-type=2"});
    ASSERT_FALSE(p.isEmpty());
    for (const bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        clsDIB d;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(p, d, false));
        EXPECT_EQ(TopRGB(d, 0, 0), 0x008000u);
        EXPECT_EQ(TopRGB(d, 2, 2), 0xFF0000u);
    }
    gZlibAvailable = 0;
    gGdiPlusAvailable = false;
    clsDIB d;
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(p, d, false)) << "neither library";
}

TEST_F(BrowseLoaderTest, ThumbnailsAreReducedAndCloseToConvertThumbnail) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString jpg = Make(
        "big.jpg", {"-size", "1600x1000", "plasma:fractal", "-seed", "7", "-blur", "0x3", "-quality", "90"});
    const QString tif = Make("big.tif", {"-size", "640x400", "gradient:yellow-navy"});
    ASSERT_FALSE(jpg.isEmpty() || tif.isEmpty());
    for (const QString &p : {jpg, tif}) {
        SCOPED_TRACE(p.toStdString());
        clsDIB d;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(p, d, true));
        EXPECT_EQ(d.DIBWidth(), 100);
        EXPECT_EQ(d.DIBHeight(), 62);
        const QString ref = out + QFileInfo(p).completeBaseName() + "_t.png";
        ASSERT_TRUE(Magick(QStringLiteral("convert"), {p, "-thumbnail", "100x62!", ref}));
        int w = 0, h = 0;
        const std::vector<uint8_t> rgb = MagickRGB(ref, w, h);
        ASSERT_EQ(rgb.size(), size_t(100) * 62 * 3);
        int maxDiff = 0;
        double mean = 0;
        Compare(d, rgb, maxDiff, mean);
        EXPECT_LT(mean, 4.0);
        EXPECT_LT(maxDiff, 60);
        clsDIB full;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(p, full, false));
        EXPECT_EQ(full.DIBWidth(), p == jpg ? 1600 : 640) << "not for a thumbnail: its own size";
    }
    // Without the graphics library a JPEG thumbnail is the whole picture.
    gGdiPlusAvailable = false;
    clsDIB d;
    ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(jpg, d, true));
    EXPECT_EQ(d.DIBWidth(), 1600);
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(tif, d, true)) << "a TIFF needs the graphics library";
}

TEST_F(BrowseLoaderTest, SlideLoadsForABoxDecodeJpegsReducedAndEveryOtherFileWhole) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    // Red above blue (the rows must come out the right way up), a lime block at the left.
    const QStringList pic = {"-size",
                             "800x600",
                             "xc:red",
                             "-fill",
                             "blue",
                             "-draw",
                             "rectangle 0,300 799,599",
                             "-fill",
                             "lime",
                             "-draw",
                             "rectangle 0,0 99,599"};
    const QString jpg = Make("slide.jpg", pic + QStringList{"-quality", "95"});
    const QString gray = Make("slide-gray.jpg", pic + QStringList{"-colorspace", "Gray", "-quality", "95"});
    const QString cmyk = Make("slide-cmyk.jpg", pic + QStringList{"-colorspace", "CMYK", "-quality", "95"});
    const QString png = Make("slide.png", pic);
    ASSERT_FALSE(jpg.isEmpty() || gray.isEmpty() || cmyk.isEmpty() || png.isEmpty());
    const struct {
        QString path;
        int32_t coverW, coverH, wantW, wantH;
    } cases[] = {
        {jpg, 0, 0, 800, 600},     // its own size
        {jpg, 200, 150, 200, 150}, // a quarter covers the box
        {jpg, 201, 150, 300, 225}, // one pixel more: three eighths
        {jpg, 150, 300, 400, 300}, // each axis on its own
        {jpg, 900, 700, 800, 600}, // never enlarged
        {gray, 100, 75, 100, 75},
        {cmyk, 100, 75, 800, 600}, // not RGB for libjpeg: the ordinary loader, whole
        {png, 100, 75, 800, 600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.path + QStringLiteral(" %1x%2").arg(c.coverW).arg(c.coverH)).toStdString());
        clsDIB d;
        int32_t fullW = 0, fullH = 0;
        ASSERT_TRUE(loader.LoadPicFileToDIBcover(c.path, d, c.coverW, c.coverH, fullW, fullH));
        EXPECT_EQ(d.DIBWidth(), c.wantW);
        EXPECT_EQ(d.DIBHeight(), c.wantH);
        EXPECT_EQ(fullW, 800);
        EXPECT_EQ(fullH, 600);
        const auto near = [](uint32_t got, uint32_t want) {
            for (int sh : {0, 8, 16})
                if (std::abs(int((got >> sh) & 0xFF) - int((want >> sh) & 0xFF)) > 40)
                    return false;
            return true;
        };
        const int w = d.DIBWidth(), h = d.DIBHeight();
        const bool grey = c.path == gray;
        EXPECT_TRUE(near(TopRGB(d, w * 3 / 4, h / 4), grey ? 0x363636 : 0xFF0000))
            << std::hex << TopRGB(d, w * 3 / 4, h / 4);
        EXPECT_TRUE(near(TopRGB(d, w * 3 / 4, h * 3 / 4), grey ? 0x121212 : 0x0000FF));
        EXPECT_TRUE(near(TopRGB(d, w / 32, h / 2), grey ? 0xB6B6B6 : 0x00FF00));
    }
    // The full decode is libjpeg's own: the same pixels as the ordinary loader gives.
    clsDIB direct, ordinary;
    int32_t fullW = 0, fullH = 0;
    ASSERT_TRUE(loader.LoadPicFileToDIBcover(jpg, direct, 0, 0, fullW, fullH));
    ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(jpg, ordinary, false));
    int diffs = 0;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7)
            diffs += TopRGB(direct, x, y) != TopRGB(ordinary, x, y);
    EXPECT_EQ(diffs, 0);
    // A truncated JPEG never crashes: the ordinary loader refuses it as File > Open does (the
    // graphics layer's codec reads every JPEG there), the reduced decode shows the rows it holds;
    // a missing file fails.
    const QString cut = Truncated(jpg, out + "cut.jpg", 600);
    clsDIB d;
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(cut, d, false));
    loader.LoadPicFileToDIBcover(cut, d, 100, 75, fullW, fullH);
    EXPECT_FALSE(loader.LoadPicFileToDIBcover(out + "none.jpg", d, 100, 75, fullW, fullH));
}

TEST_F(BrowseLoaderTest, TilesDecodedAheadAreTheTilesDecodedInPlace) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << Make(QStringLiteral("p%1.jpg").arg(i), {"-size", QStringLiteral("%1x300").arg(200 + 40 * i),
                                                         "gradient:red-blue", "-quality", "85"});
    const QString small = Make("s.jpg", {"-size", "64x48", "xc:orange"});
    files << JpegClaiming(small, src + "p65.jpg", 65000, 65000) << src + "missing.jpg";
    ASSERT_FALSE(files.contains(QString()));
    std::vector<clsDIB> direct(size_t(files.size()));
    std::vector<bool> directOk;
    for (qsizetype i = 0; i < files.size(); ++i)
        directOk.push_back(loader.LoadPicFileToDIBbrowse(files[i], direct[size_t(i)], true));
    EXPECT_EQ(std::count(directOk.begin(), directOk.end(), true), 6);
    loader.Prefetch.Start(files, 3);
    for (qsizetype i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        clsDIB d;
        ASSERT_EQ(loader.LoadPicFileToDIBbrowse(files[i], d, true), directOk[size_t(i)]);
        if (!directOk[size_t(i)])
            continue;
        ASSERT_EQ(d.DIBWidth(), direct[size_t(i)].DIBWidth());
        ASSERT_EQ(d.DIBHeight(), direct[size_t(i)].DIBHeight());
        for (int y = 0; y < d.DIBHeight(); y += 7)
            for (int x = 0; x < d.DIBWidth(); x += 7)
                ASSERT_EQ(TopRGB(d, x, y), TopRGB(direct[size_t(i)], x, y));
    }
    QImage tile;
    EXPECT_EQ(loader.Prefetch.Take(files[0], tile), -1) << "taken once";
    loader.Prefetch.Start(files, 2);
    loader.Prefetch.Clear(); // stops at once, with work still queued
    EXPECT_EQ(loader.Prefetch.Take(files[5], tile), -1);
    // With a yield, the caller never decodes on its own: a file still queued is moved to the head
    // and waited for; a yield that clears everything ends the wait.
    int yields = 0;
    loader.Prefetch.Yield = [&] { ++yields; };
    loader.Prefetch.Start(files, 1);
    EXPECT_EQ(loader.Prefetch.Take(files[5], tile), 1);
    EXPECT_EQ(tile.width(), 100);
    loader.Prefetch.Yield = [&] {
        ++yields;
        loader.Prefetch.Clear();
    };
    EXPECT_NE(loader.Prefetch.Take(files[4], tile), 0);
    loader.Prefetch.Clear();
    loader.Prefetch.Yield = nullptr;
}

TEST_F(BrowseLoaderTest, LimitsComeFromTheHeaderAndThumbnailsOfHugePhotosStillDecodeReduced) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString small = Make("s.jpg", {"-size", "64x48", "xc:orange"});
    ASSERT_FALSE(small.isEmpty());
    clsDIB d;
    // 30 megapixels: refused as a picture and as a tile, before anything is decoded.
    const QString p30 = JpegClaiming(small, src + "p30.jpg", 6000, 5000);
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(p30, d, false));
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(p30, d, true));
    // Nor this one: no tile, and nothing allocated for it.
    const QString p65 = JpegClaiming(small, src + "p65.jpg", 65000, 65000);
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(p65, d, true));
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(p65, d, false));
    // A TIFF whose header breaks the limits is refused before its page is read, for a tile too.
    const QString t = TiffClaiming(src + "huge.tif", 100000, 100000);
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(t, d, true));
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(t, d, false));
    // 25 megapixels load at their size.
    const QString p25 = JpegClaiming(small, src + "p25.jpg", 5000, 5000);
    ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(p25, d, false));
    EXPECT_EQ(d.DIBWidth(), 5000);
    // Headers of the other routes.
    for (const char *kind : {"bmp", "tga", "pcx", "png", "gif"}) {
        SCOPED_TRACE(kind);
        const QString base = Make(QStringLiteral("b.") + kind, {"-size", "4x4", "xc:red"});
        ASSERT_FALSE(base.isEmpty());
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        const std::string k = kind;
        // Width and height fields of each header set to 40000 x 40000.
        auto le16 = [&](int at) { b[at] = char(0x40), b[at + 1] = char(0x9C); };
        auto be32 = [&](int at) { b[at] = 0, b[at + 1] = 0, b[at + 2] = char(0x9C), b[at + 3] = char(0x40); };
        if (k == "bmp")
            b[18] = char(0x40), b[19] = char(0x9C), b[20] = 0, b[21] = 0, b[22] = char(0x40),
            b[23] = char(0x9C), b[24] = 0, b[25] = 0;
        else if (k == "tga")
            le16(12), le16(14);
        else if (k == "pcx")
            le16(8), le16(10);
        else if (k == "png")
            be32(16), be32(20);
        else
            le16(6), le16(8);
        f.seek(0);
        f.write(b);
        f.close();
        EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(base, d, false));
        EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(base, d, true));
    }
}

TEST_F(BrowseLoaderTest, JpegTilesRefuseHugeHeadersAndDecodeAtTheNearestScaleAbove) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    const QString small = Make("s.jpg", {"-size", "64x48", "xc:orange"});
    ASSERT_FALSE(small.isEmpty());
    // The scale n/8 for a tile of 100 x 100: the smallest whose picture still covers the fit (the
    // fit of 300 x 200 is 100 x 67: 2/8 gives 75 x 50, 3/8 gives 113 x 75); 0 is refused.
    const struct {
        uint16_t w, h;
        int32_t scale;
    } cases[] = {{40000, 40000, 0}, {6000, 5000, 0}, {32761, 100, 0}, {5000, 5000, 1},
                 {800, 600, 1},     {799, 600, 1},   {400, 300, 2},   {399, 300, 2},
                 {300, 200, 3},     {120, 90, 7},    {100, 100, 8},   {64, 48, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const QByteArray b = JpegBytesClaiming(small, c.w, c.h);
        ASSERT_FALSE(b.isEmpty());
        const auto *data = reinterpret_cast<const uint8_t *>(b.constData());
        EXPECT_EQ(JPEGThumbnailScale(data, size_t(b.size()), 100, 100), c.scale);
        QImage tile;
        EXPECT_EQ(DecodeJPEGThumbnail(data, size_t(b.size()), 100, 100, tile), c.scale > 0);
    }
    // Bytes that are no JPEG, or only its start, are refused as well.
    const QByteArray b = JpegBytesClaiming(small, 64, 48);
    for (qsizetype keep : {qsizetype(0), qsizetype(2), qsizetype(20)})
        EXPECT_EQ(
            JPEGThumbnailScale(reinterpret_cast<const uint8_t *>(b.constData()), size_t(keep), 100, 100), 0);
}

// Large files of no picture named .jpg (zeros that name no format, as a JPEG cut to nothing would)
// are told from their first bytes, which no JPEG begins with: neither the decoding ahead nor the
// tile decoded in place reads them whole (before, each of the three workers held one whole, up to
// 2 GB, for libjpeg to refuse at its second byte).
TEST_F(BrowseLoaderTest, FilesOfNoPictureAreToldFromTheirFirstBytesWithoutBeingReadWhole) {
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        QFile f(src + QStringLiteral("zeros%1.jpg").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(256) << 20)); // sparse: no disk
        files << f.fileName();
    }
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(32) << 20, [&] {
        ThumbnailPrefetch prefetch;
        prefetch.Yield = [] {}; // a file still queued is waited for, not handed back
        prefetch.Start(files, 3);
        bool ok = true;
        for (const QString &f : files) {
            QImage tile;
            ok = ok && prefetch.Take(f, tile) == 0;
        }
        clsDIB tile;
        return ok && !LoadJPEGThumbnail(files[0], tile, 100, 100);
    }));
}

// A JPEG is read once into one buffer of its size for libjpeg, whether its tile is decoded ahead
// or in place, or its picture for a slide's box: a photo of 64 MB (a small JPEG and the rest of the
// file after its end of image) costs one copy of the file. Before, the first bytes were joined to
// a second read of the whole file, two copies for each.
TEST_F(BrowseLoaderTest, JpegFilesAreReadOnceForTheirTilesAndSlides) {
    const QString photo = src + QStringLiteral("long.jpg");
    QFile f(photo);
    const std::vector<uint8_t> jpeg = jpegtest::FlatGreyJPEG(320, 240, false);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) &&
                f.write(reinterpret_cast<const char *>(jpeg.data()), qint64(jpeg.size())) ==
                    qint64(jpeg.size()) &&
                f.resize(qint64(64) << 20)); // the rest sparse: no disk
    f.close();
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(96) << 20, [&] {
        ThumbnailPrefetch prefetch;
        prefetch.Yield = [] {};
        prefetch.Start({photo}, 1);
        QImage ahead;
        clsDIB tile, slide;
        int32_t w = 0, h = 0;
        return prefetch.Take(photo, ahead) == 1 && ahead.width() == 100 &&
               LoadJPEGThumbnail(photo, tile, 100, 100) && tile.DIBWidth() == 100 &&
               loader.LoadPicFileToDIBcover(photo, slide, 160, 120, w, h) && w == 320;
    }));
}

// Every road of the browser reads a progressive JPEG of scans up to the bound and refuses one past
// it: the thumbnail (in place and decoded ahead), the full view and the slide
// show's picture for a box; the found file of 5,000 scans over 4000 x 4000 within its picture's
// memory.
TEST_F(BrowseLoaderTest, JpegsOfMoreScansThanTheBoundAreRefusedOnEveryRoad) {
    const auto roads = [this](const QString &path) {
        clsDIB tile, view, slide;
        int32_t fw = 0, fh = 0;
        QImage ahead;
        ThumbnailPrefetch prefetch;
        prefetch.Start({path}, 1);
        const int took = prefetch.Take(path, ahead);
        return std::array<bool, 4>{loader.LoadPicFileToDIBbrowse(path, tile, true),
                                   loader.LoadPicFileToDIBbrowse(path, view, false),
                                   loader.LoadPicFileToDIBcover(path, slide, 400, 300, fw, fh),
                                   took == -1 ? DecodeJPEGThumbnail(path, 100, 100, ahead) : took == 1};
    };
    constexpr std::array<bool, 4> kAll{true, true, true, true}, kNone{false, false, false, false};
    for (const char *name : {"scans.jpg", "scans.jpe"}) {
        SCOPED_TRACE(name);
        const QString at = WriteFile(name, jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans));
        EXPECT_EQ(roads(at), kAll);
        const QString past = WriteFile(QStringLiteral("past-") + name,
                                       jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans + 1));
        EXPECT_EQ(roads(past), kNone);
    }
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20,
                                          [&] { return roads(jpegtest::FoundManyScans()) == kNone; }));
}

TEST_F(BrowseLoaderTest, FailuresWithoutAReaderAndShortPaths) {
    clsDIB d;
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(QStringLiteral("/a.b"), d, false));
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(src + "missing.png", d, false));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
    gFreeImageAvailable = false;
    const QString psd = WriteFile("x.psd", icotest::Bytes{'8', 'B', 'P', 'S', 0, 1});
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(psd, d, false));
}

TEST_F(BrowseLoaderTest, AnimatedCursorsAndIconsWithoutAsking) {
    using namespace icotest;
    auto cursor = [](int side) {
        BmpEntry e;
        e.w = e.h = side;
        e.bpp = 8;
        e.palette = {Rgb(0, 0, 255)};
        return IconFile(2, {Entry(e)});
    };
    const struct { int side, drawn; } cases[] = {{32, 32}, {48, 48}, {64, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.side);
        const Bytes cur = cursor(c.side);
        const QString ani =
            WriteFile(QStringLiteral("a%1.ani").arg(c.side), Riff({Anih(2, 2, 10), FrameList({cur, cur})}));
        clsDIB d;
        ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(ani, d, false));
        EXPECT_EQ(d.DIBWidth(), c.drawn);
        EXPECT_EQ(d.DIBHeight(), c.drawn);
        EXPECT_EQ(TopRGB(d, c.drawn / 2, c.drawn / 2), 0x0000FFu);
    }
    BmpEntry a, b;
    a.w = a.h = 16;
    a.bpp = 8;
    a.palette = {Rgb(255, 0, 0)};
    b.w = b.h = 24;
    b.bpp = 8;
    b.palette = {Rgb(0, 255, 0)};
    const QString ico = WriteFile("two.ico", IconFile(1, {Entry(a), Entry(b)}));
    int shown = 0;
    ui::Forms::setModalDriver([&](ui::Form &) { ++shown; });
    clsDIB d;
    ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(ico, d, false));
    EXPECT_GT(d.DIBWidth(), 0);
    EXPECT_EQ(shown, 0) << "no chooser for a file of several images";
    ui::Forms::clearModalDriver();
    EXPECT_FALSE(loader.LoadPicFileToDIBbrowse(WriteFile("bad.ani", Bytes{'R', 'I', 'F', 'F'}), d, false));
}

// Icon and cursor files whose 32767 entries all name one legal 256 x 256 PNG of one colour (a file
// of 525 KB): the tile and the full view refuse them in a child whose resident memory may rise by
// 32 MB, since the icon reader counts the pixels of every entry before it decodes one; two such
// entries show the PNG.
TEST_F(BrowseLoaderTest, IconsNamingOneItemThousandsOfTimesCostLittle) {
    using namespace icotest;
    const Bytes png = PngData(
        256, 256, [](int32_t, int32_t) { return Rgb(200, 30, 40); },
        [](int32_t, int32_t) { return uint8_t(255); });
    const auto naming = [&](int32_t n, uint16_t type) {
        std::vector<DirEntry> entries(size_t(n),
                                      DirEntry{0, 0, 0, 1, 32, {}, int32_t(png.size()), 6 + 16 * n});
        entries[0].data = png;
        return IconFile(type, entries);
    };
    const QString ico = WriteFile("many.ico", naming(32767, 1)),
                  cur = WriteFile("many.cur", naming(32767, 2));
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(32) << 20, [&] {
        alarm(30);
        clsDIB tile, view;
        return !loader.LoadPicFileToDIBbrowse(ico, tile, true) &&
               !loader.LoadPicFileToDIBbrowse(ico, view, false) &&
               !loader.LoadPicFileToDIBbrowse(cur, tile, true) &&
               !loader.LoadPicFileToDIBbrowse(cur, view, false);
    }));
    clsDIB d;
    ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(WriteFile("two.ico", naming(2, 1)), d, false));
    EXPECT_EQ(d.DIBWidth(), 256);
    EXPECT_EQ(TopRGB(d, 128, 128), 0xC81E28u);
}

// An animated cursor of 100 frames of 255 legal entries (the frame's own 32 x 32 bitmap, then 254
// entries naming one 256 x 256 PNG): its tile, full view and slide load in a child whose resident
// memory may rise by 32 MB and which is ended after 30 s (a tile took 79 s), each the picture of the
// same cursor of one-entry frames, pixel for pixel.
TEST_F(BrowseLoaderTest, AnAnimatedCursorOfManyLegalEntriesLoadsAsItsOrdinaryTwin) {
    const QString many = WriteFile("many.ani", icotest::ManyEntryCursor(100));
    const QString plain = WriteFile("plain.ani", icotest::ManyEntryCursor(100, 1));
    auto roads = [&](const QString &path) {
        clsDIB tile, view, slide;
        int32_t w = 0, h = 0;
        std::vector<uint32_t> shown;
        if (!loader.LoadPicFileToDIBbrowse(path, tile, true) ||
            !loader.LoadPicFileToDIBbrowse(path, view, false) ||
            !loader.LoadPicFileToDIBcover(path, slide, 400, 300, w, h))
            return shown;
        for (const clsDIB *d : {&tile, &view, &slide}) {
            shown.push_back(uint32_t(d->DIBWidth()));
            for (int y = 0; y < d->DIBHeight(); ++y)
                for (int x = 0; x < d->DIBWidth(); ++x)
                    shown.push_back(TopRGB(*d, x, y));
        }
        return shown;
    };
    const std::vector<uint32_t> want = roads(plain);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(want[0], 32u);
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(32) << 20, [&] {
        alarm(30);
        return roads(many) == want;
    }));
}

TEST_F(BrowseLoaderTest, TruncatedFilesAndConformanceSuitesNeverCrash) {
    if (!filestest::HaveMagick())
        GTEST_SKIP() << "ImageMagick missing";
    for (const char *name : {"t.png", "t.jpg", "t.gif", "t.bmp", "t.tga", "t.pcx", "t.tif", "t.ico"}) {
        SCOPED_TRACE(name);
        const QString p = Make(QString::fromLatin1(name), {"-size", "40x30", "plasma:", "-seed", "3"});
        ASSERT_FALSE(p.isEmpty());
        const qint64 n = QFileInfo(p).size();
        for (const qint64 keep : {qint64(8), n / 3, n - 3}) {
            const QString cut = Truncated(p, src + "cut_" + QString::number(keep) + name, keep);
            for (const bool thumb : {false, true}) {
                clsDIB d;
                if (loader.LoadPicFileToDIBbrowse(cut, d, thumb)) {
                    EXPECT_GT(d.DIBWidth(), 0);
                    EXPECT_EQ(d.DIBbpp(), 32);
                }
            }
        }
    }
    const QString root = QStringLiteral(QUILLORA_TESTDATA_DIR "/");
    int corrupt = 0, refused = 0;
    for (const QString &dir : {root + "pngsuite/png", root + "bmpsuite/b", root + "bmpsuite/q"}) {
        QDirIterator it(dir, QDir::Files);
        while (it.hasNext()) {
            const QString p = it.next();
            clsDIB d;
            const bool ok = loader.LoadPicFileToDIBbrowse(p, d, true);
            if (QFileInfo(p).fileName().startsWith('x') && p.endsWith(QStringLiteral(".png"))) {
                ++corrupt;
                refused += ok ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(refused, corrupt) << "the corrupt PNGs are refused";
    EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) and the
// hostile TIFFs (codings without a bound, blocks sharing their bytes, a page one row or one column
// over the limits, a BigTIFF), under their own names and others, are refused as thumbnails, in the
// full view and as slides, within 150 MB: before, the full view and the slides gave the PNG to the
// toolkit's reader (a gigabyte) and the thumbnails too made up the GIF and the BMP at their stated
// sizes (over 100 MB each).
TEST_F(BrowseLoaderTest, FilesStatingHugePicturesAreRefusedOnEveryRoadWithinBoundedMemory) {
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims() + gditest::FoundTiffUnderNames() + tifftest::HostileTiffs(true),
        size_t(150) << 20, [&](const QString &f) {
            clsDIB thumb, full, slide;
            int32_t w = 0, h = 0;
            return !loader.LoadPicFileToDIBbrowse(f, thumb, true) &&
                   !loader.LoadPicFileToDIBbrowse(f, full, false) &&
                   !loader.LoadPicFileToDIBcover(f, slide, 640, 480, w, h) &&
                   !loader.LoadPicFileToDIBcover(f, slide, 0, 0, w, h);
        });
}

} // namespace
