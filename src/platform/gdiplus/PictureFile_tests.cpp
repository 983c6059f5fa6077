// The platform picture loader's reading: the format by the first bytes and the stated size,
// whatever a file is called; the found files that state a huge picture in a few bytes refused
// within a few megabytes; and valid pictures read as their own readers give them.
#include "platform/gdiplus/PictureFile.h"

#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/gdiplus_testkit.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

using gdiplus::PictureFormat;
using Bytes = std::vector<uint8_t>;
// The program's limit of a picture.
constexpr gdiplus::PixelLimit kLimit{32760, 25000000};

std::shared_ptr<const Bytes> Shared(const Bytes &b) {
    return std::make_shared<const Bytes>(b);
}

Bytes Encoded(const gdiplus::PixelStore &px, bool (*encode)(const gdiplus::PixelStore &, Bytes &)) {
    Bytes out;
    EXPECT_TRUE(encode(px, out));
    return out;
}

// A w x h picture of one colour, or of the test pattern.
gdiplus::PixelStore Picture(int32_t w, int32_t h, gdiplus::PixelFormat f, bool pattern) {
    gdiplus::PixelStore px;
    EXPECT_TRUE(px.allocate(w, h, f));
    const int bpp = gdiplus::BitsOf(f) / 8;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c =
                pattern ? gptest::Pattern(x, y, f == gdiplus::PixelFormat32bppARGB) : 0xFF2040C0;
            std::memcpy(px.row(y) + x * bpp, &c, size_t(bpp));
        }
    return px;
}

// A GIF of a w x h screen (background colour index 1 of red, green) and one image of iw x ih at
// (x, y) whose pixels are all index 0, as giflib's encoder gives them for the image alone.
Bytes SmallImageOnScreen(int w, int h, int x, int y, int iw, int ih) {
    const Bytes alone = Encoded(Picture(iw, ih, gdiplus::PixelFormat24bppRGB, false), gdiplus::EncodeGIF);
    io::ByteWriter b;
    for (char c : std::string("GIF89a"))
        b.u8(uint8_t(c));
    b.u16le(uint16_t(w)), b.u16le(uint16_t(h)), b.u8(0x80), b.u8(1), b.u8(0); // two colours
    b.u8(0xFF), b.u8(0), b.u8(0), b.u8(0), b.u8(0xFF), b.u8(0);
    size_t at = 13 + ((alone[10] & 0x80) ? size_t(3) << ((alone[10] & 7) + 1) : 0);
    while (alone[at] != 0x2C)
        at += 2 + alone[at + 2] + 2; // a graphic control extension: introducer, label, block, end
    b.u8(0x2C), b.u16le(uint16_t(x)), b.u16le(uint16_t(y));
    b.bytes(alone.data() + at + 5, alone.size() - at - 5); // its size, table and data, the trailer
    return b.buffer();
}

QImage ToolkitRead(const Bytes &b) {
    QByteArray data(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read().convertToFormat(QImage::Format_ARGB32);
}

// An icon directory of one entry holding the bytes.
Bytes IconOf(const Bytes &entry, int side) {
    io::ByteWriter b;
    b.u16le(0), b.u16le(1), b.u16le(1);
    b.u8(uint8_t(side)), b.u8(uint8_t(side)), b.u8(0), b.u8(0), b.u16le(1), b.u16le(32);
    b.u32le(uint32_t(entry.size())), b.u32le(22);
    b.bytes(entry.data(), entry.size());
    return b.buffer();
}

Bytes Found(const char *name) {
    return sys::ReadFileBytes(QStringLiteral(QUILLORA_TESTDATA_DIR "/found/") + QLatin1String(name))
        .value_or(Bytes());
}

TEST(PictureFile, FormatAndStatedSizeComeFromTheBytes) {
    const Bytes jpeg =
        Encoded(Picture(37, 21, gdiplus::PixelFormat24bppRGB, true),
                [](const gdiplus::PixelStore &p, Bytes &o) { return gdiplus::EncodeJPEG(p, 90, o); });
    Bytes filled = jpeg; // a fill byte before the first marker: libjpeg reads on
    filled.insert(filled.begin() + 2, 0xFF);
    const Bytes png = Encoded(Picture(9, 4, gdiplus::PixelFormat32bppARGB, true), gdiplus::EncodePNG);
    Bytes late = png; // a chunk before the header, which the decoder refuses
    const uint8_t gama[] = {0, 0, 0, 4, 'g', 'A', 'M', 'A', 0, 0, 0xB1, 0x8F, 0x0B, 0xFC, 0x61, 0x05};
    late.insert(late.begin() + 8, std::begin(gama), std::end(gama));
    const Bytes bmp = Encoded(Picture(6, 5, gdiplus::PixelFormat24bppRGB, true), gdiplus::EncodeBMP);
    Bytes core = {'B', 'M', 0, 0, 0, 0,    0,    0,    0,    0, 26, 0,  0,
                  0,   12,  0, 0, 0, 0x10, 0x27, 0x20, 0x03, 1, 0,  24, 0};
    const std::string ppm = "P6\n3 2\n255\n" + std::string(18, 'x');
    // Headers that stand past the first 256 KB a file reader looks at: a JPEG's frame header after
    // 300 KB of metadata segments, a GIF's first image after a comment of 300 KB, an icon's PNG
    // entry 300 KB into the file.
    Bytes farJpeg = jpeg;
    for (int k = 0; k < 5; ++k) {
        Bytes app = {0xFF, 0xEF, 0xEA, 0x62}; // 60,002 bytes with the length
        app.resize(60002 + 2, uint8_t(k));
        farJpeg.insert(farJpeg.begin() + 2, app.begin(), app.end());
    }
    Bytes farGif = SmallImageOnScreen(4, 30, 0, 0, 12, 3), comment = {0x21, 0xFE};
    for (int k = 0; k < 1200; ++k) {
        comment.push_back(255);
        comment.insert(comment.end(), 255, uint8_t('c'));
    }
    comment.push_back(0);
    farGif.insert(farGif.begin() + 19, comment.begin(), comment.end()); // after the two-colour table
    Bytes farIcon = IconOf(png, 16);
    farIcon.insert(farIcon.begin() + 22, 300000, 0);
    farIcon[18] = uint8_t((22 + 300000) & 0xFF), farIcon[19] = uint8_t((22 + 300000) >> 8),
    farIcon[20] = uint8_t((22 + 300000) >> 16);
    const Bytes tiff =
        Encoded(Picture(23, 7, gdiplus::PixelFormat24bppRGB, true),
                [](const gdiplus::PixelStore &p, Bytes &o) { return gdiplus::EncodeTIFF(p, 24, o); });
    // A directory of its two sides alone, after the header or after 300 KB; its width of another
    // type (SSHORT, 8), or its width given again after its length (libtiff reads the first).
    const auto tiffOf = [](bool big, uint32_t w, uint32_t h, size_t gap, uint16_t widthType = 4,
                           uint16_t widthAgain = 0) {
        io::ByteWriter b;
        const auto u16 = [&](uint16_t v) { big ? b.u16be(v) : b.u16le(v); };
        const auto u32 = [&](uint32_t v) { big ? b.u32be(v) : b.u32le(v); };
        b.u8(big ? 'M' : 'I'), b.u8(big ? 'M' : 'I'), u16(42), u32(uint32_t(8 + gap));
        b.fill(0, gap);
        u16(widthAgain ? 3 : 2);
        u16(256), u16(widthType), u32(1);
        widthType == 4 ? u32(w) : (u16(uint16_t(w)), u16(0));
        u16(257), u16(3), u32(1), u16(uint16_t(h)), u16(0);
        if (widthAgain)
            u16(256), u16(3), u32(1), u16(widthAgain), u16(0);
        u32(0);
        return b.buffer();
    };
    const Bytes bigTiff = tiffOf(true, 70000, 5, 0), farTiff = tiffOf(false, 23, 7, 300000);
    Bytes longPng = png; // bytes after the end of the picture
    longPng.resize(png.size() + 300000, 0);
    const struct {
        const char *name;
        Bytes bytes;
        PictureFormat format;
        bool stated;
        int64_t w, h;
    } cases[] = {
        {"PNG called .jpg, text chunk claiming 1 GB", Found("png-text-claims-1G-named-jpg.jpg"),
         PictureFormat::PNG, true, 1, 1},
        {"GIF of 44 bytes", Found("gif-5000x5000-frame-44-bytes.gif"), PictureFormat::GIF, true, 5000, 5000},
        {"BMP of 138 bytes", Found("bmp-argb4444-4000x4000-138-bytes.bmp"), PictureFormat::BMP, true, 4000,
         4000},
        {"GIF image wider than its screen", SmallImageOnScreen(4, 30, 0, 0, 12, 3), PictureFormat::GIF, true,
         12, 30},
        {"JPEG", jpeg, PictureFormat::JPEG, true, 37, 21},
        {"JPEG with a fill byte", filled, PictureFormat::JPEG, true, 37, 21},
        {"JPEG cut before its frame header", Bytes(jpeg.begin(), jpeg.begin() + 30), PictureFormat::JPEG,
         false, 0, 0},
        {"PNG", png, PictureFormat::PNG, true, 9, 4},
        {"PNG whose first chunk is not its header", late, PictureFormat::PNG, false, 0, 0},
        {"BMP", bmp, PictureFormat::BMP, true, 6, 5},
        {"core BMP", core, PictureFormat::BMP, true, 10000, 800},
        {"icon of a PNG entry", IconOf(png, 16), PictureFormat::ICO, true, 9, 4},
        {"icon of a bitmap entry", IconOf(Bytes(40, 0), 48), PictureFormat::ICO, true, 48, 48},
        {"icon of such a PNG entry", IconOf(late, 16), PictureFormat::ICO, false, 0, 0},
        {"PPM", Bytes(ppm.begin(), ppm.end()), PictureFormat::None, true, 3, 2},
        {"TIFF without its directory", {'I', 'I', 42, 0, 8, 0, 0, 0}, PictureFormat::TIFF, false, 0, 0},
        {"TIFF", tiff, PictureFormat::TIFF, true, 23, 7},
        {"big-endian TIFF of long sides", bigTiff, PictureFormat::TIFF, true, 70000, 5},
        {"TIFF whose directory is 300 KB in", farTiff, PictureFormat::TIFF, true, 23, 7},
        {"TIFF whose width is given twice", tiffOf(false, 3000, 2000, 0, 4, 1), PictureFormat::TIFF, true,
         3000, 2000},
        {"TIFF of a signed width", tiffOf(false, 3000, 2000, 0, 8), PictureFormat::TIFF, false, 0, 0},
        {"nothing known", Bytes(64, 0x5A), PictureFormat::None, false, 0, 0},
        {"JPEG whose frame header is 300 KB in", farJpeg, PictureFormat::JPEG, true, 37, 21},
        {"GIF whose first image is 300 KB in", farGif, PictureFormat::GIF, true, 12, 30},
        {"icon whose PNG entry is 300 KB in", farIcon, PictureFormat::ICO, true, 9, 4},
        {"PNG followed by 300 KB", longPng, PictureFormat::PNG, true, 9, 4},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(gdiplus::PictureFormatOf(c.bytes), c.format);
        int64_t w = -1, h = -1;
        EXPECT_EQ(gdiplus::PictureStatedSize(c.bytes, w, h), c.stated);
        if (c.stated) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h));
        }
        // A file of the bytes states the same, however far in its header lies.
        const QString file = dir.filePath(QStringLiteral("picture"));
        ASSERT_TRUE(sys::WriteFileAtomic(file, c.bytes));
        int64_t fw = -1, fh = -1;
        EXPECT_EQ(gdiplus::PictureFileStatedSize(file, fw, fh), c.stated);
        if (c.stated) {
            EXPECT_EQ(std::pair(fw, fh), std::pair(c.w, c.h));
        }
    }
}

TEST(PictureFile, FilesStatingHugePicturesInAFewBytesAreRefusedWithinAFewMegabytes) {
    // Before, the toolkit's reader took these: a gigabyte of text chunk for the PNG, the stated
    // pictures made up whole for the GIF (100 MB and more) and the BMP.
    gditest::ExpectFoundFilesWithinResident(
        gditest::FoundHugeClaims(), size_t(16) << 20, [](const QString &f) {
            int64_t w = 0, h = 0;
            const auto b = sys::ReadFileBytes(f);
            return gdiplus::PictureFileStatedSize(f, w, h) && b &&
                   gdiplus::ReadPicture(Shared(*b), kLimit).isNull();
        });
    // The layer's GIF decoder is not handed the image either.
    gditest::ExpectFoundFilesWithinResident({QStringLiteral("gif-5000x5000-frame-44-bytes.gif")},
                                            size_t(16) << 20, [](const QString &f) {
                                                const auto b = sys::ReadFileBytes(f);
                                                return b && !gdiplus::OpenGIF(Shared(*b), kLimit);
                                            });
}

// A large file whose first bytes name no format is answered from those bytes: its size is not
// stated, and no more of it is read. Before, 64 MB of it were read in (and copied) to look for a
// header further in.
TEST(PictureFile, ALargeFileOfNoFormatIsAnsweredFromItsFirstBytes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zeros.jpg"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(256) << 20)); // sparse
    }
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(8) << 20, [&] {
        int64_t w = 0, h = 0;
        return !gdiplus::PictureFileStatedSize(file, w, h);
    }));
}

// The caller's limit holds for the stated size, its pixels and its sides, and a refusal for it is
// told; a picture that does not decode is not over the limit.
TEST(PictureFile, ThePixelLimitHoldsForTheStatedSize) {
    const Bytes png = Encoded(Picture(300, 200, gdiplus::PixelFormat24bppRGB, true), gdiplus::EncodePNG);
    bool over = false;
    EXPECT_TRUE(gdiplus::ReadPicture(Shared(png), gdiplus::PixelLimit{65535, 300 * 200 - 1}, &over).isNull());
    EXPECT_TRUE(over);
    EXPECT_TRUE(gdiplus::ReadPicture(Shared(png), gdiplus::PixelLimit{299, 300 * 200}, &over).isNull());
    EXPECT_TRUE(over);
    EXPECT_EQ(gdiplus::ReadPicture(Shared(png), gdiplus::PixelLimit{300, 300 * 200}, &over).width(), 300);
    EXPECT_FALSE(over);
    const Bytes cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    over = true;
    EXPECT_TRUE(gdiplus::ReadPicture(Shared(cut), kLimit, &over).isNull());
    EXPECT_FALSE(over);
    // An icon's PNG entry is an icon item, 256 a side at most whatever the caller takes.
    for (const auto &[w, h, loads] : {std::tuple{256, 256, true}, {257, 1, false}, {1, 257, false}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Bytes entry = Encoded(Picture(w, h, gdiplus::PixelFormat32bppARGB, true), gdiplus::EncodePNG);
        const QImage img = gdiplus::ReadPicture(Shared(IconOf(entry, 0)), kLimit, &over);
        EXPECT_EQ(img.size(), loads ? QSize(w, h) : QSize(0, 0));
        EXPECT_EQ(over, !loads);
    }
}

TEST(PictureFile, ValidPicturesReadAsTheirOwnReadersGiveThem) {
    // A GIF whose first image covers part of its screen: the toolkit's reading, background and all.
    const Bytes gif = SmallImageOnScreen(50, 40, 5, 7, 10, 10);
    const QImage byToolkit = ToolkitRead(gif);
    const QImage read = gdiplus::ReadPicture(Shared(gif), kLimit);
    ASSERT_EQ(read.size(), QSize(50, 40));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), byToolkit);
    // A GIF of one colour over 9,000,000 pixels, as compressed as giflib writes it, is not taken
    // for a file cut short.
    const Bytes flat = Encoded(Picture(3000, 3000, gdiplus::PixelFormat24bppRGB, false), gdiplus::EncodeGIF);
    gdiplus::GifFirstImage first;
    ASSERT_TRUE(gdiplus::ReadGifFirstImage(flat, first));
    EXPECT_TRUE(first.complete);
    EXPECT_TRUE(gdiplus::GifDataCanFill(first)) << flat.size() << " bytes";
    const QImage big = gdiplus::ReadPicture(Shared(flat), kLimit);
    ASSERT_EQ(big.size(), QSize(3000, 3000));
    EXPECT_EQ(big.pixel(2999, 2999), 0xFF2040C0u);
    // PNG bytes under any name, and a PNG icon entry, through the layer's PNG decoder.
    const gdiplus::PixelStore rgba = Picture(13, 7, gdiplus::PixelFormat32bppARGB, true);
    const Bytes png = Encoded(rgba, gdiplus::EncodePNG);
    for (const Bytes &b : {png, IconOf(png, 13)}) {
        const QImage img = gdiplus::ReadPicture(Shared(b), kLimit);
        ASSERT_EQ(img.format(), QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(13, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(img.pixel(x, y), gptest::Pattern(x, y, true)) << x << "," << y;
    }
    // JPEG: the layer's decoder, opaque.
    const gdiplus::PixelStore rgb = Picture(24, 16, gdiplus::PixelFormat24bppRGB, true);
    Bytes jpeg;
    ASSERT_TRUE(gdiplus::EncodeJPEG(rgb, 95, jpeg));
    gdiplus::PixelStore decoded;
    ASSERT_TRUE(gdiplus::OpenJPEG(Shared(jpeg))->Decode(0, decoded));
    const QImage photo = gdiplus::ReadPicture(Shared(jpeg), kLimit);
    ASSERT_EQ(photo.format(), QImage::Format_RGB32);
    EXPECT_EQ(photo.pixel(5, 9), gptest::At(decoded, 5, 9));
    // Plain formats only the toolkit reads, in the loader's 32-bit form (a bitmap of one bit too).
    const std::string ppm = "P6\n2 1\n255\n\x10\x20\x30\x40\x50\x60", pbm = "P1\n2 1\n0 1\n";
    const QImage plain = gdiplus::ReadPicture(Shared(Bytes(ppm.begin(), ppm.end())), kLimit);
    ASSERT_EQ(plain.size(), QSize(2, 1));
    EXPECT_EQ(plain.format(), QImage::Format_RGB32);
    EXPECT_EQ(plain.pixel(1, 0), 0xFF405060u);
    const QImage mono = gdiplus::ReadPicture(Shared(Bytes(pbm.begin(), pbm.end())), kLimit);
    EXPECT_EQ(mono.format(), QImage::Format_RGB32);
    EXPECT_EQ(std::pair(mono.pixel(0, 0), mono.pixel(1, 0)), std::pair(0xFFFFFFFFu, 0xFF000000u));
    // A TIFF: the layer's decoder, its first page, within the pixel limit.
    const Bytes tiff =
        Encoded(rgb, [](const gdiplus::PixelStore &p, Bytes &o) { return gdiplus::EncodeTIFF(p, 24, o); });
    gdiplus::PixelStore page;
    ASSERT_TRUE(gdiplus::OpenTIFF(Shared(tiff))->Decode(0, page));
    const QImage scan = gdiplus::ReadPicture(Shared(tiff), kLimit);
    ASSERT_EQ(scan.size(), QSize(24, 16));
    EXPECT_EQ(scan.pixel(5, 9), gptest::At(page, 5, 9));
    EXPECT_EQ(scan.pixel(5, 9), gptest::At(rgb, 5, 9));
    EXPECT_TRUE(gdiplus::ReadPicture(Shared(tiff), gdiplus::PixelLimit{65535, 24 * 16 - 1}).isNull());
    // A bitmap the raster layer refuses is no picture of this loader's.
    Bytes bmp = Encoded(rgb, gdiplus::EncodeBMP);
    bmp.resize(bmp.size() - 40);
    EXPECT_TRUE(gdiplus::ReadPicture(Shared(bmp), kLimit).isNull());
}

TEST(PictureFile, AGifImageItsBytesCannotFillEndsTheAnimationBeforeIt) {
    // Two images: a whole 2 x 2 one, then one stating 4000 x 4000 with two bytes of data. The
    // decoder keeps the first and never makes room for the second (16 MB).
    Bytes gif = Encoded(Picture(2, 2, gdiplus::PixelFormat24bppRGB, false), gdiplus::EncodeGIF);
    ASSERT_EQ(gif.back(), 0x3B);
    gif.pop_back();
    for (uint8_t v : {0x2C, 0, 0, 0, 0, 0xA0, 0x0F, 0xA0, 0x0F, 0, 2, 2, 0x4C, 0x01, 0, 0x3B})
        gif.push_back(v);
    const auto bytes = Shared(gif);
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(8) << 20, [&] {
        auto d = gdiplus::OpenGIF(bytes, kLimit);
        gdiplus::PixelStore px;
        return d && d->FrameCount() == 1 && d->Decode(0, px) && px.width() == 2;
    }));
}

} // namespace
