/*
 * Checks that bitmaps reduced to a palette are written as correct 1-, 4- and 8-bit BMP files and
 * that the 8-bit conversion in memory gives the same result as the way through a file. The path is
 * mostly the same: a synthetic image is built, a palette and a dither object reduce it, and the
 * palette together with the indices kept in the dither object goes to the writer. The reduction
 * must therefore come before the save. Results are compared with raw bytes, with Qt's reader and,
 * where installed, with ImageMagick. Rows need care, as index row 0 is the bottom image row.
 */
#include "core/DIBViews.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A photo-like 32-bit test image: smooth colour gradients, a few soft discs and a little noise.
void PhotoLike(clsDIB &dib, int w, int h, unsigned seed) {
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // whatever bitmap it has.
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF));
    std::mt19937 rng(seed);
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            double r = 255 * fx, g = 255 * (0.5 + 0.5 * std::sin(6 * fy + 2 * fx)), b = 255 * (1 - fy);
            const double d = std::hypot(fx - 0.6, fy - 0.4);
            // Inside radius 0.2 around (0.6, 0.4) the colour fades towards red 240 and green 0. At
            // the centre the gradient has weight 0, at the rim weight 1, so the disc joins its
            // surroundings without an edge.
            if (d < 0.2)
                r = r * (d / 0.2) + 240 * (1 - d / 0.2), g *= d / 0.2;
            // Adds noise from -3 to 3. The draw is unsigned, so it becomes an int before 3 is
            // taken off, or small values would wrap. The clamp has to precede the cast, because
            // converting a double outside 0 to 255 to a byte is undefined.
            auto n = [&](double c) {
                return uint8_t(std::clamp(c + double(int(rng() % 7) - 3), 0.0, 255.0));
            };
            v(x, y) = {n(b), n(g), n(r), 0};
        }
    v.detach();
}

std::vector<uint8_t> ReadAll(const QString &path) {
    // A file that cannot be read yields no bytes, so the size checks of the callers fail instead
    // of the helper.
    return sys::ReadFileBytes(path).value_or(std::vector<uint8_t>{});
}

bool WriteText(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The real ImageMagick (not a stand-in), when it is there.
bool HaveImageMagick() {
    QProcess p;
    p.start("convert", {"-version"});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return false;
    // A clean exit is not enough: Windows has a system tool of the same name, so the output must
    // name ImageMagick.
    return p.readAllStandardOutput().contains("ImageMagick");
}
bool RunConvert(const QStringList &args) {
    QProcess p;
    p.start("convert", args);
    // The exit code means something only after a normal exit, hence the order of the checks.
    // Arguments go as a list without a shell, so paths with spaces need no quoting.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Reduces dib at the depth with a palette suited to it, leaving the indices in d.
void Reduce(clsDIB &dib, int bpp, clsPal &pal, clsPalDither &d) {
    if (bpp == 1) {
        pal.CreatePalette2();
        // At 1 bit two calls work on the same bitmap, the second on what the first left in it, so
        // they cannot change places.
        ASSERT_TRUE(d.DitherToBW_Stucki(dib, 15));
        ASSERT_TRUE(d.DitherToPalette01(dib, pal));
    } else if (bpp == 4) {
        pal.CreatePalette16();
        ASSERT_TRUE(d.DitherToPalette16(dib, pal, true));
    } else {
        pal.CreateOptimal(dib, 256);
        ASSERT_TRUE(d.DitherToPalette256(dib, pal, true));
    }
}

int IndexAt(const Array2D<uint8_t> &buf, int bpp, int x, int y) {
    if (bpp == 8)
        return buf(x, y);
    // The leftmost pixel sits in the highest bits. At 4 bits x = 5 is the low half of byte 2; at 1
    // bit x = 10 is in byte 1, shifted down by 7 - 2 = 5. The row y counts as in the buffer, from
    // the bottom of the image.
    if (bpp == 4)
        return x % 2 == 0 ? buf(x / 2, y) >> 4 : buf(x / 2, y) & 15;
    return (buf(x / 8, y) >> (7 - x % 8)) & 1;
}

double Psnr(const QImage &a, const QImage &b) {
    double se = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                se += double(d) * d;
        }
    // The squared error is averaged over the three channels and all pixels. If every channel is
    // off by 10, the mean is 100 and the result about 28.1 dB; a higher value means closer images.
    // Both images must have the same size, as the loops follow the first.
    const double mse = se / (3.0 * a.width() * a.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// The image of a bottom-up 32-bit bitmap as a QImage (memory row 0 is the bottom row).
QImage ToQImage(clsDIB &dib) {
    QImage img(dib.DIBWidth(), dib.DIBHeight(), QImage::Format_RGB32);
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    for (int y = 0; y < dib.DIBHeight(); ++y)
        for (int x = 0; x < dib.DIBWidth(); ++x) {
            const BGRA &p = v(x, dib.DIBHeight() - 1 - y);
            img.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    v.detach();
    return img;
}
// The inverse of ToQImage: image row y goes to memory row height - 1 - y, so an image sent through
// both comes back the right way up.
void FromQImage(const QImage &src, clsDIB &dib) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(dib.CreateBlankDIB(img.width(), img.height(), 32));
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            v(x, img.height() - 1 - y) = {uint8_t(qBlue(p)), uint8_t(qGreen(p)), uint8_t(qRed(p)), 0};
        }
    v.detach();
}

} // namespace

TEST(PalettedBMP, FileLayout) {
    struct Case {
        int bpp, w, h, size, offset;
    };
    // The offset is 54 bytes of headers plus 4 for each of the 2^bpp entries, and rows are padded
    // to multiples of 4 bytes. At 8 bits that is 54 + 1024 = 1078, and two rows of 3 pixels padded
    // to 4 make 1086. At 1 bit, 10 pixels need 2 bytes, padded to 4: 62 + 2 x 4 = 70. At 4 bits, 5
    // pixels need 3 bytes: 118 + 4 = 122.
    for (const Case &c : {Case{8, 3, 2, 1086, 1078}, Case{1, 10, 2, 70, 62}, Case{4, 5, 1, 122, 118}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.bmp");
        clsDIB dib;
        PhotoLike(dib, c.w, c.h, 1);
        clsPal pal;
        clsPalDither d;
        Reduce(dib, c.bpp, pal, d);
        ASSERT_TRUE(dib.Save_DIB_To_File_Paletted(path, dib, pal, d, c.bpp));
        const auto f = ReadAll(path);
        ASSERT_EQ(int(f.size()), c.size) << c.bpp;
        io::ByteReader r(f);
        EXPECT_EQ(r.u16le(), 19778); // "BM"
        EXPECT_EQ(r.u32le(), uint32_t(c.size));
        EXPECT_EQ(r.u32le(), 0u); // the two reserved words
        EXPECT_EQ(r.u32le(), uint32_t(c.offset));
        EXPECT_EQ(r.u32le(), 40u);
        EXPECT_EQ(r.i32le(), c.w);
        EXPECT_EQ(r.i32le(), c.h);
        EXPECT_EQ(r.u16le(), 1);
        EXPECT_EQ(r.u16le(), c.bpp);
        // Compression, image size, two resolutions and two colour counts. A zero count of used
        // colours tells readers that the table is complete, with 2^bpp entries.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.u32le(), 0u) << "field " << i;
        for (int i = 0; i < (1 << c.bpp); ++i) {
            EXPECT_EQ(r.u8(), pal.rgbB(uint8_t(i)));
            EXPECT_EQ(r.u8(), pal.rgbG(uint8_t(i)));
            EXPECT_EQ(r.u8(), pal.rgbR(uint8_t(i)));
            EXPECT_EQ(r.u8(), 0);
        }
        const auto buf = d.DataPalettized();
        const auto block = r.bytes(buf.size());
        ASSERT_TRUE(r.ok());
        // The block is the index buffer itself, padding included, and the check after it allows no
        // byte behind it.
        EXPECT_TRUE(std::equal(block.begin(), block.end(), buf.data()));
        EXPECT_EQ(r.remaining(), 0u);
    }
}

// An outside reader shows what we wrote: every pixel's colour and, under Qt, the palette itself.
TEST(PalettedBMP, ReadBackByOutsideReaders) {
    const bool magick = HaveImageMagick();
    // The sizes cover rows with and without padding: 8 pixels fill 8 bytes at 8 bits and 4 bytes
    // at 4 bits, but 1 byte padded to 4 at 1 bit, while 37 pixels need padding at all three
    // depths.
    for (int bpp : {1, 4, 8})
        for (auto [w, h] : {std::pair{37, 21}, std::pair{8, 3}, std::pair{1, 1}}) {
            QTemporaryDir dir;
            const QString path = dir.filePath("p.bmp");
            clsDIB dib;
            PhotoLike(dib, w, h, unsigned(bpp * 100 + w));
            clsPal pal;
            clsPalDither d;
            Reduce(dib, bpp, pal, d);
            ASSERT_TRUE(dib.Save_DIB_To_File_Paletted(path, dib, pal, d, bpp));
            const auto buf = d.DataPalettized();

            QImage q(path, "BMP");
            ASSERT_FALSE(q.isNull()) << bpp << " " << w << "x" << h;
            ASSERT_EQ(q.width(), w);
            ASSERT_EQ(q.height(), h);
            ASSERT_EQ(q.colorCount(), 1 << bpp);
            auto ours = [&](int i) {
                // qRgb sets the alpha to 255; the mask removes it so that plain colours are
                // compared.
                return qRgb(pal.rgbR(uint8_t(i)), pal.rgbG(uint8_t(i)), pal.rgbB(uint8_t(i))) & 0xFFFFFF;
            };
            // Qt keeps a black-and-white table white first, swapping the indices; any other table
            // it takes as it stands.
            const bool swapped = bpp == 1 && ours(0) == 0 && ours(1) == 0xFFFFFF;
            for (int i = 0; i < (1 << bpp); ++i)
                ASSERT_EQ(q.color(i) & 0xFFFFFF, ours(swapped ? 1 - i : i)) << bpp << " bits, entry " << i;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int i = IndexAt(buf, bpp, x, y);
                    // Qt counts rows from the top and the index buffer from the bottom, hence h -
                    // 1 - y. The index is compared after Qt's swap, but the colour below uses the
                    // index as written, since the swap does not change what is shown.
                    ASSERT_EQ(q.pixelIndex(x, h - 1 - y), swapped ? 1 - i : i)
                        << bpp << " at " << x << "," << y;
                    ASSERT_EQ(q.pixel(x, h - 1 - y) & 0xFFFFFF, ours(i));
                }

            if (!magick)
                continue;
            const QString rgb = dir.filePath("p.rgb");
            // The rgb: prefix asks for bare pixels, three bytes each from the top row down, with
            // no header. The offset below follows from that: at 37 x 21 the buffer's pixel (0, 0)
            // is at 3 x 20 x 37 = 2220.
            ASSERT_TRUE(RunConvert({path, "-depth", "8", "rgb:" + rgb}));
            const auto raw = ReadAll(rgb);
            ASSERT_EQ(raw.size(), size_t(3 * w * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int i = IndexAt(buf, bpp, x, y);
                    const size_t o = size_t(3 * ((h - 1 - y) * w + x));
                    ASSERT_EQ(raw[o], pal.rgbR(uint8_t(i)))
                        << "ImageMagick, " << bpp << " bits at " << x << "," << y;
                    ASSERT_EQ(raw[o + 1], pal.rgbG(uint8_t(i)));
                    ASSERT_EQ(raw[o + 2], pal.rgbB(uint8_t(i)));
                }
        }
    // The skip stands at the end so that the checks with Qt have already run when ImageMagick is
    // absent.
    if (!magick)
        GTEST_SKIP() << "ImageMagick is not installed: checked with Qt only";
}

TEST(PalettedBMP, RefusalsLeaveTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.bmp");
    ASSERT_TRUE(WriteText(path, "old contents"));
    clsDIB dib, other, empty;
    PhotoLike(dib, 12, 5, 2);
    PhotoLike(other, 13, 5, 3);
    clsPal pal16, pal256;
    clsPalDither d16, d256, none;
    // The same bitmap is reduced twice, first at 4 bits and then at 8, with separate palette and
    // dither objects. Each pair keeps its own table and indices, which the calls below mix on
    // purpose.
    Reduce(dib, 4, pal16, d16);
    Reduce(dib, 8, pal256, d256);
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, empty, pal256, d256, 8)) << "no bitmap";
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal256, d256, 9)) << "above 8 bits";
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal256, d256, 2)) << "no such depth here";
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal16, d256, 8)) << "a 16-entry table at 8 bits";
    // The stride gives this one away: 13 pixels at 8 bits need 16 bytes a row, but the indices
    // were made for 12 pixels and have rows of 12.
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, other, pal256, d256, 8)) << "indices of another size";
    // Here the size of the image fits but the rows hold 8 bytes, 12 pixels at 4 bits padded, where
    // 8 bits need 12.
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal256, d16, 8)) << "4-bit indices written at 8";
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal256, none, 8)) << "no indices at all";
    EXPECT_EQ(ReadAll(path),
              (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));

    // A target that cannot be replaced: read-only file, missing folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(path, dib, pal256, d256, 8));
    EXPECT_EQ(ReadAll(path).size(), 12u);
    EXPECT_FALSE(dib.Save_DIB_To_File_Paletted(dir.filePath("no/such/folder.bmp"), dib, pal256, d256, 8));
    // Hidden files are listed too, because a temporary file left beside the target could carry a
    // hidden name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.bmp"})
        << "no stray temporary file";

    // A good save replaces the old file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(dib.Save_DIB_To_File_Paletted(path, dib, pal16, d16, 4));
    // 16 entries of 4 bytes, the headers, and 5 rows of 12 pixels, which take 6 bytes padded to 8:
    // 158 bytes in place of the old 12.
    EXPECT_EQ(ReadAll(path).size(), size_t(64 + 54 + 5 * 8));
}

TEST(ConvertDIB_To_DIB8BPP, RefusesAndKeepsTheTarget) {
    clsDIB src8, dst, empty;
    ASSERT_TRUE(src8.CreateBlankDIB(4, 4, 8, 0xFF0000));
    ASSERT_TRUE(dst.CreateBlankDIB(2, 2, 32, 0x123456));
    clsPal pal;
    clsPalDither d;
    // Both refusals come before the target is touched: the first source already has 8 bits, the
    // second has no bitmap. The target must still show its own size, depth and colour.
    EXPECT_FALSE(dst.ConvertDIB_To_DIB8BPP(src8, dst, pal, d));
    EXPECT_FALSE(dst.ConvertDIB_To_DIB8BPP(empty, dst, pal, d));
    EXPECT_EQ(dst.DIBbpp(), 32);
    EXPECT_EQ(dst.DIBWidth(), 2);
    EXPECT_EQ(gdi::GetPixel(dst.DIBhDC(), 0, 0), 0x123456u);
}

TEST(ConvertDIB_To_DIB8BPP, TwoColours) {
    clsDIB src, dst;
    ASSERT_TRUE(src.CreateBlankDIB(5, 3, 32, 0x00FF00)); // green, with a red column
    // Colours are written with red in the lowest byte, so 0x0000FF is red and 0x00FF00 above is
    // green, while the colour table checked below stores blue first.
    for (int y = 0; y < 3; ++y)
        gdi::SetPixel(src.DIBhDC(), 2, y, 0x0000FF);
    clsPal pal;
    clsPalDither d;
    ASSERT_TRUE(src.ConvertDIB_To_DIB8BPP(src, dst, pal, d));
    EXPECT_EQ(dst.DIBbpp(), 8);
    EXPECT_EQ(dst.DIBWidth(), 5);
    EXPECT_EQ(dst.DIBHeight(), 3);
    std::vector<uint8_t> table;
    EXPECT_EQ(dst.GetPaletteFromDIB8BPP(table), 256);
    ASSERT_EQ(table.size(), 1024u);
    // Entry 0 green, entry 1 red (pool order: green was met first), the other 254 black.
    EXPECT_EQ((std::vector<uint8_t>(table.begin(), table.begin() + 8)),
              (std::vector<uint8_t>{0, 255, 0, 0, 0, 0, 255, 0}));
    for (size_t i = 8; i < 1024; ++i)
        ASSERT_EQ(table[i], 0) << i;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst.PaletteIndex_In_DIB_XY(dst, x, y), x == 2 ? 1 : 0);
    EXPECT_EQ(pal.MaxCount(), 2) << "the palette object keeps the conversion's palette";
    EXPECT_TRUE(d.DataPalettized().dimensioned());
}

// An image of 256 colours or fewer comes out exact, among them neighbours that differ by the one
// level between 0 and 1 (the octree puts those into one leaf); 257 colours still reduce, each pixel
// to a near colour.
TEST(ConvertDIB_To_DIB8BPP, AnImageOfAtMost256ColoursKeepsThemAll) {
    // A small count, the largest that still keeps its colours, and the first that has to give some
    // up.
    for (int n : {2, 256, 257}) {
        SCOPED_TRACE(n);
        // Colour i in column i of both rows: red 200, green i % 2 (0 or 1), blue i / 2.
        clsDIB src, dst;
        ASSERT_TRUE(src.CreateBlankDIB(n, 2, 32, 0xFFFFFF));
        PixelArrayView v;
        MapDIBToPixelArray(v, src);
        // Every i gives a colour of its own, since i = 2 x blue + green: 256 becomes blue 128,
        // green 0. Both rows are filled alike, so the row order of the result plays no part in the
        // comparison.
        auto colour = [](int i) { return BGRA{uint8_t(i / 2), uint8_t(i % 2), 200, 0}; };
        for (int x = 0; x < n; ++x)
            v(x, 0) = v(x, 1) = colour(x);
        v.detach();
        clsPal pal;
        clsPalDither d;
        ASSERT_TRUE(src.ConvertDIB_To_DIB8BPP(src, dst, pal, d));
        if (n <= 256)
            EXPECT_EQ(pal.MaxCount(), n);
        else
            EXPECT_LE(pal.MaxCount(), 256);
        int wrong = 0, far = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < n; ++x) {
                const BGRA c = colour(x);
                const uint8_t i = uint8_t(dst.PaletteIndex_In_DIB_XY(dst, x, y));
                const int dr = pal.rgbR(i) - c.r, dg = pal.rgbG(i) - c.g, db = pal.rgbB(i) - c.b;
                wrong += dr != 0 || dg != 0 || db != 0;
                // The differences of the three channels are added, so up to 6 levels in total
                // count as near. Above 256 colours some pixels must change, which is why wrong is
                // checked just for the smaller counts.
                far += std::abs(dr) + std::abs(dg) + std::abs(db) > 6;
            }
        if (n <= 256) {
            EXPECT_EQ(wrong, 0);
        }
        EXPECT_EQ(far, 0);
    }
}

// The conversion runs in memory; its result equals writing the paletted file and reading it back.
TEST(ConvertDIB_To_DIB8BPP, EqualsTheFileRoute) {
    QTemporaryDir dir, temp;
    const QString savedTemp = gTempFolder;
    // The global temporary folder points to an empty one during the test. If the conversion went
    // through a file there and left it behind, the check at the end would find it. The old value
    // is put back for the tests that follow.
    gTempFolder = temp.path() + "/";
    for (int depth : {32, 24}) {
        clsDIB photo, src;
        PhotoLike(photo, 45, 31, 7);
        ASSERT_TRUE(src.CreateBlankDIB(45, 31, depth));
        gdi::BitBlt(src.DIBhDC(), 0, 0, 45, 31, photo.DIBhDC(), 0, 0, gdi::SRCCOPY);
        clsDIB dst, viaFile;
        clsPal pal;
        clsPalDither d;
        ASSERT_TRUE(src.ConvertDIB_To_DIB8BPP(src, dst, pal, d));
        const QString path = dir.filePath("route.bmp");
        // The writer gets the palette and indices that the conversion left in pal and d, so both
        // routes start from the same reduction and a difference can come only from how the bitmap
        // is built.
        ASSERT_TRUE(src.Save_DIB_To_File_Paletted(path, src, pal, d, 8));
        ASSERT_TRUE(viaFile.CreateDIBFromFile(path, gdi::kLayerLimit, true, false));
        EXPECT_EQ(dst.DIBbpp(), viaFile.DIBbpp());
        EXPECT_EQ(dst.DIBWidth(), viaFile.DIBWidth());
        EXPECT_EQ(dst.DIBHeight(), viaFile.DIBHeight());
        EXPECT_EQ(dst.BytesPerScanline(), viaFile.BytesPerScanline());
        EXPECT_EQ(dst.BottomUp(), viaFile.BottomUp());
        EXPECT_EQ(dst.DIBhasAlpha(), viaFile.DIBhasAlpha());
        EXPECT_EQ(dst.InfoHeader().biHeight, viaFile.InfoHeader().biHeight);
        ASSERT_EQ(dst.DIBSize(), viaFile.DIBSize());
        // The comparison takes in the row padding: 45 pixels occupy 48 bytes.
        EXPECT_TRUE(std::equal(dst.DIBBitsPtr(), dst.DIBBitsPtr() + dst.DIBSize(), viaFile.DIBBitsPtr()));
        std::vector<uint8_t> a(1024), b(1024);
        dst.GetDIBPalette(a);
        viaFile.GetDIBPalette(b);
        EXPECT_EQ(a, b);
    }
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary file";
    gTempFolder = savedTemp;
}

// Reducing a photo-like image to 256 colours with diffusion, against ImageMagick's
// "-dither FloydSteinberg -colors 256" on the same image (PSNR against the original).
// The whole reduction (octree palette and diffusion) stays within 2.5 dB of it: the octree keeps
// the first colour that reached a leaf and does not weigh colours by frequency, which costs about
// 1.5 dB on such images (29.4 against 31.0 dB on this one). The diffusion itself, given the palette
// ImageMagick chose, is within 1 dB of ImageMagick's (in fact above it: 32.4 dB).
TEST(ConvertDIB_To_DIB8BPP, QualityAgainstImageMagick) {
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    const QString in = dir.filePath("photo.ppm"), out = dir.filePath("im.ppm");
    // The seed fixes the generated picture, and the blur smooths it. It is stored without loss, so
    // both programs reduce the same pixels.
    ASSERT_TRUE(
        RunConvert({"-seed", "7", "-size", "256x192", "plasma:fractal", "-blur", "0x2", "-depth", "8", in}));
    const QImage original(in);
    ASSERT_FALSE(original.isNull());
    ASSERT_TRUE(RunConvert({in, "-dither", "FloydSteinberg", "-colors", "256", out}));
    const QImage theirs(out);
    ASSERT_EQ(theirs.size(), original.size());
    const double im = Psnr(original, theirs);

    clsDIB dib, dst;
    FromQImage(original, dib);
    clsPal pal;
    clsPalDither d;
    ASSERT_TRUE(dib.ConvertDIB_To_DIB8BPP(dib, dst, pal, d));
    // The 8-bit result as an image: its memory row 0 holds the top row.
    QImage ours(dst.DIBWidth(), dst.DIBHeight(), QImage::Format_RGB32);
    for (int y = 0; y < dst.DIBHeight(); ++y)
        for (int x = 0; x < dst.DIBWidth(); ++x) {
            // No row is flipped here, unlike in ToQImage, because the converted bitmap stores the
            // top row first.
            const int i = dst.PaletteIndex_In_DIB_XY(dst, x, y);
            ours.setPixel(x, y, qRgb(pal.rgbR(uint8_t(i)), pal.rgbG(uint8_t(i)), pal.rgbB(uint8_t(i))));
        }
    const double whole = Psnr(original, ours);

    clsDIB theirsDIB, work;
    FromQImage(theirs, theirsDIB);
    FromQImage(original, work);
    clsPal theirPalette;
    // The reduced picture has at most 256 colours, so collecting them gives ImageMagick's palette.
    // Using it here separates the quality of the diffusion from that of the palette.
    theirPalette.CreatePalette256(theirsDIB);
    // The dither object is used again and its earlier indices are replaced; the first result has
    // already been read out. The call also changes work to the reduced colours, which is why the
    // next line can measure it directly.
    ASSERT_TRUE(d.DitherToPalette256(work, theirPalette, true));
    const double diffusion = Psnr(original, ToQImage(work));

    // Printed before the checks, so the figures are there when one of them fails.
    std::printf("PSNR against the original: ImageMagick %.2f dB; ours %.2f dB; our diffusion with "
                "ImageMagick's palette %.2f dB\n",
                im, whole, diffusion);
    // With ImageMagick at 31.0 dB the limits are 28.5 dB for the whole reduction and 30.0 dB for
    // the diffusion. The bounds are relative, so they move along with ImageMagick's own result.
    EXPECT_GE(whole, im - 2.5);
    EXPECT_GE(diffusion, im - 1.0);
}
