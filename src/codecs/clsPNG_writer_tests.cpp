// The PNG writer: files of every depth read back by libpng (and pngcheck and ImageMagick when they
// are installed), the chunk sequence, filters, Adam7, image-data chunks and the save errors.
#include "codecs/basCodecMessage.h"
#include "codecs/clsPNG.h"
#include "codecs/clsPNG_testkit.h"
#include "core/basGlobals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

using namespace pngtest;
using Peer = clsPNGTestPeer;

namespace {

// A 32-bit bitmap whose pixel (x, y) (y = 0 the top line) is f(x, y).
void Fill(clsDIB &dib, int w, int h, const std::function<Px(int, int)> &f) {
    // ASSERT_TRUE returns from Fill alone, so after a failure here the calling test still runs on
    // with whatever the bitmap holds. Fill returns void because the fatal assertions need that.
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF));
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(dib.DIBhDIB(), v));
    for (int y = 0; y < h; ++y) {
        // A bottom-up bitmap stores its last line first, so with h = 17 the top line y = 0 lies at
        // stored row 16. Stepping by the stride rather than 4 * w makes this independent of how
        // long a stored row is.
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int x = 0; x < w; ++x) {
            const Px p = f(x, y);
            // The bitmap's bytes run blue, green, red, alpha, the reverse colour order of a PNG
            // sample triple.
            row[4 * x] = uint8_t(p.b), row[4 * x + 1] = uint8_t(p.g), row[4 * x + 2] = uint8_t(p.r);
            row[4 * x + 3] = uint8_t(p.a);
        }
    }
}

// The masks keep each channel within a byte, and the different factors per channel make swapped
// channels or shifted rows show up as wrong pixels. Photo(10, 3) has red 403 & 255 = 147, green
// 119 and blue 37. Alpha is a constant 255, so it can be compared directly with the pixels of a
// file without transparency.
Px Photo(int x, int y) {
    return {(x * 37 + y * 11) & 255, (x * 5 + y * 23) & 255, (x * y + 7) & 255, 255};
}
// Four colours, for the paletted saves that must keep every colour exactly.
Px Four(int x, int y) {
    static const Px c[4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {200, 30, 40, 255}, {20, 90, 220, 255}};
    // Integer division gives blocks 3 pixels wide and 2 high that step through the table: Four(4,
    // 3) is entry 1 + 1 = 2, the red one. The top line of a 10-pixel image already holds all four
    // colours, since x / 3 runs from 0 to 3.
    return c[(x / 3 + y / 2) % 4];
}

bool HaveTool(const char *name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// pngcheck's verdict on a file (true when it is not installed).
bool PngcheckAccepts(const QString &path, QString *out = nullptr) {
    if (!HaveTool("pngcheck"))
        return true;
    QProcess p;
    p.start("pngcheck", {"-q", path});
    p.waitForFinished(30000);
    // The caller's string is filled just when the tool has run; without pngcheck it stays as it
    // was. Both output streams are joined so that a failure message shows the complaint whichever
    // stream it went to.
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// ImageMagick's decode of a file as 8-bit RGBA.
bool MagickRGBA(const QString &path, std::vector<uint8_t> &rgba) {
    QProcess p;
    // "rgba:-" sends bare samples to standard output, four bytes per pixel with no header, which
    // is why callers can check the size as width * height * 4.
    p.start("convert", {path, "-depth", "8", "rgba:-"});
    // On a timeout or a failing exit code rgba keeps its earlier contents, so callers must check
    // the result before they look at the pixels.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    const QByteArray b = p.readAllStandardOutput();
    rgba.assign(b.begin(), b.end());
    return true;
}

// The inflated image data of a file written by us (all IDAT chunks joined).
std::vector<uint8_t> InflatedIDAT(const std::vector<uint8_t> &file, size_t expected) {
    std::vector<uint8_t> z;
    // The IDAT chunks carry consecutive pieces of a single zlib stream and may be cut at any byte,
    // so they have to be joined in file order before inflating.
    for (const auto &c : ChunksOf(file))
        if (c.type == "IDAT")
            z.insert(z.end(), c.data.begin(), c.data.end());
    // expected is an upper bound, not an exact size. The 64 spare bytes let data that is a little
    // too long still inflate, so the caller sees the wrong size; anything longer does not fit the
    // buffer and comes back as an empty vector, as does a damaged stream.
    std::vector<uint8_t> out(expected + 64);
    uLongf n = uLongf(out.size());
    if (uncompress(out.data(), &n, z.data(), uLong(z.size())) != Z_OK)
        return {};
    out.resize(n);
    return out;
}

std::vector<std::string> ChunkTypes(const std::vector<uint8_t> &file) {
    std::vector<std::string> t;
    for (const auto &c : ChunksOf(file))
        t.push_back(c.type);
    return t;
}

// Gives each test its own folder for output files and points the global gTempFolder into it, so
// files of one test cannot meet those of another.
class PngWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The closing slash matters because file names are appended to gTempFolder directly, as in
        // the check for tmpSavePNGxx.bmp.
        gTempFolder = dir.path() + "/tmp/";
        QDir().mkpath(gTempFolder);
    }
    // gTempFolder is a global and outlives the fixture, while its folder is deleted along with
    // dir; clearing it keeps a later test from using a path that is gone.
    void TearDown() override { gTempFolder.clear(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

// ---- every depth read back --------------------------------------------------------------------------

TEST_F(PngWriter, TrueColourSavesReadBackByLibpng) {
    clsDIB src;
    // 23 x 17 is no multiple of the 8 x 8 Adam7 block in either direction, so the interlaced saves
    // also have to handle cut-off blocks at the right and bottom edges.
    Fill(src, 23, 17, Photo);
    std::vector<uint8_t> alpha(23 * 17);
    // The product wraps at 256, so the plane holds varied values: byte 36 is 252 and byte 37 is
    // 259 - 256 = 3.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = uint8_t(i * 7);
    for (const int interlace : {0, 1}) {
        for (const int bpp : {24, 32}) {
            for (const bool withPlane : {false, true}) {
                // A 24-bit file has no alpha channel, so a plane is combined with 32 bits only.
                if (bpp == 24 && withPlane)
                    continue;
                SCOPED_TRACE(testing::Message()
                             << bpp << " bpp, interlace " << interlace << ", plane " << withPlane);
                clsPNG png;
                png.setInterlacing(interlace);
                if (withPlane) {
                    ASSERT_TRUE(png.SetAlphaBytes(alpha));
                }
                const QString out = path(QString("tc%1_%2_%3.png").arg(bpp).arg(interlace).arg(withPlane));
                ASSERT_EQ(png.SavePNG(out, src.DIBhDC(), 23, 17, bpp), 0);
                RefImage ref;
                ASSERT_TRUE(LibpngRead(out.toStdString(), ref));
                // PNG colour type 2 is RGB and 6 is RGB with alpha.
                EXPECT_EQ(ref.colorType, bpp == 24 ? 2 : 6);
                EXPECT_EQ(ref.interlace, interlace);
                // Wrong pixels are counted and checked once, so a broken save gives a single
                // failure per case rather than up to 391.
                int bad = 0;
                for (int y = 0; y < 17; ++y)
                    for (int x = 0; x < 23; ++x) {
                        const Px want = Photo(x, y);
                        const Px got = ref.at(x, y);
                        // Without an alpha plane a 32-bit file is opaque.
                        const int a = withPlane ? alpha[size_t(y) * 23 + size_t(x)] : 255;
                        bad += got.r != want.r || got.g != want.g || got.b != want.b || got.a != a;
                    }
                EXPECT_EQ(bad, 0);
                QString msg;
                // The message operand is evaluated after the call and only on failure, so msg
                // already holds pngcheck's output by then.
                EXPECT_TRUE(PngcheckAccepts(out, &msg)) << msg.toStdString();
            }
        }
    }
}

// The rows come from whatever the source context holds: a larger bitmap gives its top-left corner
// in either row order, a smaller one leaves the rest white, a 24-bit one is read through the copy.
TEST_F(PngWriter, TrueColourSavesFromSourcesOfOtherSizesAndLayouts) {
    struct Case {
        const char *name;
        int srcW, srcH, bpp;
        bool topDown;
    };
    const Case cases[] = {{"larger top-down", 30, 21, 32, true},
                          {"larger bottom-up", 30, 21, 32, false},
                          {"smaller", 9, 6, 32, false},
                          {"24-bit", 23, 17, 24, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsDIB src;
        // The white fill is overwritten completely by the loop below; the white expected outside a
        // smaller source therefore has to come from the save itself.
        ASSERT_TRUE(src.CreateBlankDIB(c.srcW, c.srcH, c.bpp, 0xFFFFFF, c.topDown));
        for (int y = 0; y < c.srcH; ++y)
            for (int x = 0; x < c.srcW; ++x) {
                const Px p = Photo(x, y);
                // A COLORREF keeps red in its low byte. Drawing through the context instead of the
                // raw bytes lets the same loop serve both row orders and both depths.
                gdi::SetPixel(src.DIBhDC(), x, y, gdi::COLORREF(p.r | (p.g << 8) | (p.b << 16)));
            }
        for (const int bpp : {24, 32}) {
            clsPNG png;
            // The name carries the depth but not the case, so each case replaces the files of the
            // one before; the read below must follow its own save.
            const QString out = path(QString("src_%1.png").arg(bpp));
            ASSERT_EQ(png.SavePNG(out, src.DIBhDC(), 23, 17, bpp), 0);
            RefImage ref;
            ASSERT_TRUE(LibpngRead(out.toStdString(), ref));
            ASSERT_EQ(ref.w, 23);
            int bad = 0;
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 23; ++x) {
                    // With the 9 x 6 source, pixel (8, 5) is the last one expected from Photo,
                    // while (9, 0) and (0, 6) must be white.
                    const bool inside = x < c.srcW && y < c.srcH;
                    const Px want = inside ? Photo(x, y) : Px{255, 255, 255, 255};
                    const Px got = ref.at(x, y);
                    bad += got.r != want.r || got.g != want.g || got.b != want.b || got.a != 255;
                }
            EXPECT_EQ(bad, 0) << bpp << " bpp";
        }
    }
}

TEST_F(PngWriter, PalettedSavesKeepEveryColour) {
    clsDIB src;
    Fill(src, 10, 9, Four);
    for (const int interlace : {0, 1}) {
        for (const int bpp : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << bpp << " bpp, interlace " << interlace);
            clsPNG png;
            png.setInterlacing(interlace);
            const QString out = path(QString("pal%1_%2.png").arg(bpp).arg(interlace));
            // The four-colour image fits the palette at 2, 4 and 8 bits, so those depths must be
            // exact. At 1 bit there are two entries at most, so for this image the loop checks
            // just the header fields and the file's validity.
            ASSERT_EQ(png.SavePNG_Paletted(out, src, 10, 9, bpp), 0);
            EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpSavePNGxx.bmp"));
            RefImage ref;
            ASSERT_TRUE(LibpngRead(out.toStdString(), ref));
            EXPECT_EQ(ref.colorType, 3);
            EXPECT_EQ(ref.bitDepth, bpp);
            EXPECT_EQ(ref.interlace, interlace);
            if (bpp == 2) {
                EXPECT_LE(ref.palette.size(), 4u);
                // 10 pixels at 2 bits: 3 bytes a row
                if (interlace == 0) {
                    // Ten 2-bit pixels take 20 bits, rounded up to 3 bytes, and the filter byte
                    // makes 4 per row, 36 in all. The 100 passed in is merely a generous limit for
                    // the inflate buffer.
                    EXPECT_EQ(InflatedIDAT(ReadAll(out), 100).size(), 9u * 4u);
                }
            }
            int bad = 0;
            // The bpp > 1 test sits in the loop condition, so at 1 bit the loop never starts and
            // bad stays 0.
            for (int y = 0; y < 9 && bpp > 1; ++y) // 1 bit is black and white: checked below
                for (int x = 0; x < 10; ++x) {
                    const Px want = Four(x, y);
                    const Px got = ref.at(x, y);
                    bad += got.r != want.r || got.g != want.g || got.b != want.b || got.a != 255;
                }
            EXPECT_EQ(bad, 0);
            QString msg;
            EXPECT_TRUE(PngcheckAccepts(out, &msg)) << msg.toStdString();
        }
    }
    // Black and white survive a 1-bit save exactly.
    clsDIB bw;
    // Nine pixels at 1 bit need a second byte in which a single bit is used, so this also covers a
    // row that ends inside a byte.
    Fill(bw, 9, 4, [](int x, int y) { return (x + y) % 3 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255}; });
    clsPNG png;
    png.setInterlacing(1);
    ASSERT_EQ(png.SavePNG_Paletted(path("bw.png"), bw, 9, 4, 1), 0);
    RefImage ref;
    ASSERT_TRUE(LibpngRead(path("bw.png").toStdString(), ref));
    EXPECT_EQ(ref.interlace, 0); // fewer than 5 rows
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(ref.at(x, y).r, (x + y) % 3 ? 255 : 0);
}

TEST_F(PngWriter, SavePNGAtLowDepthsUsesTheLayersColourTables) {
    clsDIB src;
    // White appears only where x and y are both odd; every other pixel is black. Both colours must
    // come back exactly at each depth tried here.
    Fill(src, 13, 7, [](int x, int y) { return (x * y) % 2 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 255}; });
    for (const int bpp : {1, 4, 8}) {
        for (const int interlace : {0, 1}) {
            SCOPED_TRACE(testing::Message() << bpp << " bpp, interlace " << interlace);
            clsPNG png;
            png.setInterlacing(interlace);
            const QString out = path(QString("low%1_%2.png").arg(bpp).arg(interlace));
            ASSERT_EQ(png.SavePNG(out, src.DIBhDC(), 13, 7, bpp), 0);
            RefImage ref;
            ASSERT_TRUE(LibpngRead(out.toStdString(), ref));
            EXPECT_EQ(ref.colorType, 3);
            EXPECT_EQ(ref.bitDepth, bpp);
            // The palette here has its full size, 2, 16 or 256 entries, although the image uses
            // just two colours.
            EXPECT_EQ(ref.palette.size(), size_t(1) << bpp);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x)
                    EXPECT_EQ(ref.at(x, y).g, (x * y) % 2 ? 255 : 0) << x << "," << y;
            // our own reader agrees with libpng
            clsPNG back;
            // Reads the file back through the same class, so a mistake shared by writer and reader
            // would still be caught by the libpng comparison above.
            ASSERT_EQ(back.OpenPNG(out, gdi::kLayerLimit), 0);
            // 3 * 5 = 15 is odd, so this pixel is white.
            EXPECT_EQ(PixelAt(back.Image(), 3, 5).r, 255);
            EXPECT_TRUE(PngcheckAccepts(out));
        }
    }
    // HasAlphaForSave turns any depth into RGBA.
    clsPNG png;
    png.setHasAlphaForSave(true);
    ASSERT_EQ(png.SavePNG(path("a8.png"), src.DIBhDC(), 13, 7, 8), 0);
    const auto chunks = ChunksOf(ReadAll(path("a8.png")));
    ASSERT_FALSE(chunks.empty());
    // In the IHDR data byte 8 is the bit depth and byte 9 the colour type: the 8 bits per pixel
    // asked for became 8 bits per sample in colour type 6.
    EXPECT_EQ(chunks[0].data[8], 8);
    EXPECT_EQ(chunks[0].data[9], 6);
}

TEST_F(PngWriter, ImageMagickReadsOurFiles) {
    // Unlike the pngcheck helper, which lets a test pass when its tool is absent, this marks the
    // whole test as skipped, since nothing would be left to compare.
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    clsDIB src;
    Fill(src, 31, 12, Photo);
    std::vector<uint8_t> alpha(31 * 12);
    // There are 372 pixels, so the value falls from 255 to 0 and starts again: byte 256 is 255
    // once more.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = uint8_t(255 - i);
    clsPNG png;
    png.setInterlacing(1);
    ASSERT_TRUE(png.SetAlphaBytes(alpha));
    ASSERT_EQ(png.SavePNG(path("im.png"), src.DIBhDC(), 31, 12, 32), 0);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(MagickRGBA(path("im.png"), rgba));
    ASSERT_EQ(rgba.size(), 31u * 12u * 4u);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 31; ++x) {
            const uint8_t *p = rgba.data() + (size_t(y) * 31 + size_t(x)) * 4;
            const Px want = Photo(x, y);
            // The extra parentheses are needed because the preprocessor would otherwise split the
            // braced values at their commas into separate macro arguments.
            ASSERT_EQ((Px{p[0], p[1], p[2], p[3]}),
                      (Px{want.r, want.g, want.b, alpha[size_t(y) * 31 + size_t(x)]}))
                << x << "," << y;
        }
    clsDIB four;
    Fill(four, 10, 9, Four);
    // The same writer object is reused, so its interlacing setting still applies to this save.
    ASSERT_EQ(png.SavePNG_Paletted(path("im4.png"), four, 10, 9, 4), 0);
    ASSERT_TRUE(MagickRGBA(path("im4.png"), rgba));
    ASSERT_EQ(rgba.size(), 10u * 9u * 4u);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint8_t *p = rgba.data() + (size_t(y) * 10 + size_t(x)) * 4;
            const Px want = Four(x, y);
            // The decoded alpha is replaced by 255 here, so this loop compares colours and says
            // nothing about transparency.
            ASSERT_EQ((Px{p[0], p[1], p[2], 255}), want) << x << "," << y;
        }
}

// ---- the chunk sequence -------------------------------------------------------------------------------

TEST_F(PngWriter, OptionalChunksInOrder) {
    clsDIB src;
    Fill(src, 10, 9, Four);
    clsPNG png;
    png.setsRGB(1);
    png.setSRGBrenderingIntent(2);
    png.setHasTranspColor(true);
    png.setHasBKGDChunk(true);
    // A tEXt chunk separates keyword and text with a zero byte. It is added as a QChar because a
    // plain string literal would end at that byte.
    png.setCommentText(QString("Comment") + QChar(0) + "text");
    png.setTranspColor(0x2814C8);    // one of the four colours: red 200, green 20, blue 40
    png.setBKGDColorToUse(0x123456); // in no entry
    ASSERT_EQ(png.SavePNG_Paletted(path("seq.png"), src, 10, 9, 8), 0);
    const auto file = ReadAll(path("seq.png"));
    // The order is part of the format: sRGB, gAMA and cHRM must precede PLTE, while tRNS and bKGD
    // must follow PLTE and precede IDAT. The numbered chunks checked below rely on this exact
    // list.
    EXPECT_EQ(ChunkTypes(file), (std::vector<std::string>{"IHDR", "sRGB", "gAMA", "cHRM", "PLTE", "tRNS",
                                                          "bKGD", "IDAT", "tEXt", "IEND"}));
    const auto chunks = ChunksOf(file);
    EXPECT_EQ(chunks[1].data, (std::vector<uint8_t>{2}));
    // gAMA stores the gamma times 100000 as a big-endian number: 0xB18F is 45455, about 1 / 2.2.
    EXPECT_EQ(chunks[2].data, (std::vector<uint8_t>{0, 0, 0xB1, 0x8F}));
    // The vector is sized beforehand for cHRM's eight 4-byte numbers: x and y of the white point,
    // red, green and blue.
    std::vector<uint8_t> chrm(32);
    Peer::BuildCHRMData(chrm);
    EXPECT_EQ(chunks[3].data, chrm);
    // Comparing with BuildCHRMData alone would not notice wrong values in that function, so the
    // white point is also checked against fixed bytes: 0x7A26 is 31270 and 0x8084 is 32900, that
    // is 0.3127 and 0.3290.
    EXPECT_EQ(std::vector<uint8_t>(chrm.begin(), chrm.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0x7A, 0x26, 0, 0, 0x80, 0x84}));
    EXPECT_EQ(chunks[6].data, (std::vector<uint8_t>{0})); // no entry is the background colour
    // The length is given explicitly, 7 + 1 + 4 = 12, because the constructor without it would
    // stop at the zero byte.
    const std::string text("Comment\0text", 12);
    EXPECT_EQ(chunks[8].data, std::vector<uint8_t>(text.begin(), text.begin() + 12));
    EXPECT_EQ(chunks[8].data.size(), 12u);
    // the last 12 bytes: the empty IEND chunk
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 12, file.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
    EXPECT_TRUE(PngcheckAccepts(path("seq.png")));

    // sRGB at -1 (a Boolean true) writes none of the three
    png.setsRGB(-1);
    // Options stay set on the object from one save to the next, so each one used above has to be
    // switched off before the plain file is written.
    png.setHasTranspColor(false);
    png.setHasBKGDChunk(false);
    png.setCommentText("");
    ASSERT_EQ(png.SavePNG(path("plain.png"), src.DIBhDC(), 10, 9, 24), 0);
    EXPECT_EQ(ChunkTypes(ReadAll(path("plain.png"))), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // RGB: tRNS and bKGD as three 16-bit samples; RGBA: bKGD only
    png.setHasTranspColor(true);
    png.setHasBKGDChunk(true);
    // The low byte is red, so 0x030201 means red 1, green 2 and blue 3. Each sample is written as
    // two bytes with the high one first, giving 0, 1, 0, 2, 0, 3 in the file.
    png.setTranspColor(0x030201);
    png.setBKGDColorToUse(0x0C0B0A);
    ASSERT_EQ(png.SavePNG(path("rgb.png"), src.DIBhDC(), 10, 9, 24), 0);
    auto c = ChunksOf(ReadAll(path("rgb.png")));
    // IHDR, tRNS, bKGD, IDAT and IEND. The fatal check guards the indexing below.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1].type, "tRNS");
    EXPECT_EQ(c[1].data, (std::vector<uint8_t>{0, 1, 0, 2, 0, 3}));
    EXPECT_EQ(c[2].type, "bKGD");
    EXPECT_EQ(c[2].data, (std::vector<uint8_t>{0, 10, 0, 11, 0, 12}));
    // The transparent colour is still set, but PNG does not allow tRNS in a file that has an alpha
    // channel, so the chunk must be left out.
    ASSERT_EQ(png.SavePNG(path("rgba.png"), src.DIBhDC(), 10, 9, 32), 0);
    EXPECT_EQ(ChunkTypes(ReadAll(path("rgba.png"))),
              (std::vector<std::string>{"IHDR", "bKGD", "IDAT", "IEND"}));
}

TEST_F(PngWriter, PaletteTransparencyBytes) {
    clsDIB src;
    Fill(src, 10, 9, Four);
    clsPNG png;
    png.setHasTranspColor(true);
    png.setHasBKGDChunk(true);
    // The order of the palette is not known in advance, so a first save is made just to read it;
    // the colours for the real cases are then taken from its entries.
    ASSERT_EQ(png.SavePNG_Paletted(path("probe.png"), src, 10, 9, 8), 0);
    const auto plte = ChunksOf(ReadAll(path("probe.png")))[1].data;
    // Twelve bytes are four entries of three, enough for entry(3) below.
    ASSERT_GE(plte.size(), 12u);
    // Packs an entry with red in the low byte, the form that setTranspColor and setBKGDColorToUse
    // take.
    const auto entry = [&](size_t i) {
        return int32_t(plte[3 * i]) | (plte[3 * i + 1] << 8) | (plte[3 * i + 2] << 16);
    };
    // The tRNS bytes stop at the transparent entry, as PNG treats palette entries beyond the end
    // of the chunk as opaque. Entry 3 gives three opaque bytes and a 0, entry 0 gives a lone 0,
    // and a colour found in no entry gives a single 255.
    const struct {
        int32_t color;
        std::vector<uint8_t> trns;
    } cases[] = {{entry(3), {255, 255, 255, 0}}, {entry(0), {0}}, {0x010203, {255}}};
    for (const auto &c : cases) {
        png.setTranspColor(c.color);
        png.setBKGDColorToUse(entry(2));
        ASSERT_EQ(png.SavePNG_Paletted(path("t.png"), src, 10, 9, 8), 0);
        const auto chunks = ChunksOf(ReadAll(path("t.png")));
        ASSERT_EQ(chunks[1].data, plte); // the same palette every time
        EXPECT_EQ(chunks[2].type, "tRNS");
        EXPECT_EQ(chunks[2].data, c.trns);
        // For a paletted file bKGD holds the index of the entry, here 2, rather than a colour.
        EXPECT_EQ(chunks[3].data, (std::vector<uint8_t>{2}));
    }
}

// ---- filters, interlacing, image-data chunks ----------------------------------------------------------

TEST_F(PngWriter, FilterListsAndTypes) {
    clsDIB src;
    Fill(src, 8, 6, Photo);
    clsPNG png;
    png.setToSetFilter(true);
    // One filter type per row. PNG defines types 0 to 4, and the 7 for the last row must be
    // written as 0.
    ASSERT_TRUE(png.SetFilterBytes({0, 1, 2, 3, 4, 7}));
    ASSERT_EQ(png.SavePNG(path("f.png"), src.DIBhDC(), 8, 6, 24), 0);
    // Each row is 1 filter byte plus 8 pixels of 3 bytes, hence 25, and the filter byte of row y
    // is at y * 25.
    auto raw = InflatedIDAT(ReadAll(path("f.png")), 6 * 25);
    ASSERT_EQ(raw.size(), 6u * 25u);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(raw[size_t(y) * 25], y < 5 ? y : 0) << y;
    RefImage ref;
    ASSERT_TRUE(LibpngRead(path("f.png").toStdString(), ref));
    // libpng undoes the filter named by each row's first byte, so exact pixels show that the
    // stored type and the arithmetic applied belong together.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(ref.at(x, y), Photo(x, y)) << x << "," << y;

    // the same filters interlaced
    png.setInterlacing(1);
    ASSERT_EQ(png.SavePNG(path("fi.png"), src.DIBhDC(), 8, 6, 32), 0);
    ASSERT_TRUE(LibpngRead(path("fi.png").toStdString(), ref));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(ref.at(x, y), Photo(x, y)) << x << "," << y;
    EXPECT_TRUE(PngcheckAccepts(path("fi.png")));

    // a list one short: every row 0 and raw
    png.setInterlacing(0);
    ASSERT_TRUE(png.SetFilterBytes({1, 1, 1, 1, 1}));
    ASSERT_EQ(png.SavePNG(path("f0.png"), src.DIBhDC(), 8, 6, 24), 0);
    raw = InflatedIDAT(ReadAll(path("f0.png")), 6 * 25);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(raw[size_t(y) * 25], 0);
        // The byte after the filter byte is the red sample of the row's first pixel, unchanged
        // because filter 0 stores rows raw.
        EXPECT_EQ(raw[size_t(y) * 25 + 1], Photo(0, y).r);
    }
    // ToSetFilter off: the list is not used
    png.setToSetFilter(false);
    // This list has the right length for six rows, so the switch alone decides that it is ignored.
    ASSERT_TRUE(png.SetFilterBytes({4, 4, 4, 4, 4, 4}));
    ASSERT_EQ(png.SavePNG(path("off.png"), src.DIBhDC(), 8, 6, 24), 0);
    raw = InflatedIDAT(ReadAll(path("off.png")), 6 * 25);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(raw[size_t(y) * 25], 0);

    // the filter arithmetic on a known row pair (bpp 3): Sub, Up, Average, Paeth
    std::vector<uint8_t> rows{0, 10, 20, 30, 40, 50, 60, 4, 15, 25, 35, 45, 55, 65};
    png.setToSetFilter(true);
    // The filters work in place. In the Paeth row the first byte 15 has 0 to its left, 10 above
    // and 0 above left, so the predictor is 10 and 5 remains. The fourth byte 45 has 15, 40 and
    // 10; the estimate 15 + 40 - 10 = 45 is nearest to 40, which again leaves 5. Neighbours are
    // the unfiltered values, so a row must not be predicted from bytes already rewritten.
    Peer::ApplyRowFilters(png, rows, 2, 2, 8);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 10, 20, 30, 40, 50, 60, 4, 5, 5, 5, 5, 5, 5}));
    std::vector<uint8_t> sub{1, 10, 20, 30, 40, 50, 60};
    // Sub takes away the byte one pixel, 3 bytes, to the left: 40 - 10, 50 - 20 and 60 - 30 all
    // give 30. The first pixel has nothing to its left and stays.
    Peer::ApplyRowFilters(png, sub, 1, 2, 8);
    EXPECT_EQ(sub, (std::vector<uint8_t>{1, 10, 20, 30, 30, 30, 30}));
    std::vector<uint8_t> avg{3, 10, 20, 30, 40, 50, 60};
    // In a first row the line above counts as zero, so Average subtracts half the left byte: 40 -
    // 5 = 35, 50 - 10 = 40 and 60 - 15 = 45.
    Peer::ApplyRowFilters(png, avg, 1, 2, 8);
    EXPECT_EQ(avg, (std::vector<uint8_t>{3, 10, 20, 30, 35, 40, 45}));
}

TEST_F(PngWriter, Adam7Layout) {
    clsDIB src;
    Fill(src, 100, 4, Photo);
    clsPNG png;
    // 4 x 100 interlaced is written exactly like the same image not interlaced
    clsDIB tall;
    Fill(tall, 4, 100, Photo);
    png.setInterlacing(1);
    ASSERT_EQ(png.SavePNG(path("i.png"), tall.DIBhDC(), 4, 100, 24), 0);
    png.setInterlacing(0);
    ASSERT_EQ(png.SavePNG(path("n.png"), tall.DIBhDC(), 4, 100, 24), 0);
    // The second Adam7 pass starts at column 4, so an image 4 pixels wide has nothing in it.
    // Comparing whole files covers the header's interlace field as well as the image data.
    EXPECT_EQ(ReadAll(path("i.png")), ReadAll(path("n.png")));
    // 3 x 300: interlace method 0 in the header
    clsDIB narrow;
    Fill(narrow, 3, 300, Photo);
    png.setInterlacing(1);
    ASSERT_EQ(png.SavePNG(path("3x300.png"), narrow.DIBhDC(), 3, 300, 24), 0);
    // Byte 12 of the IHDR data is the interlace method.
    EXPECT_EQ(ChunksOf(ReadAll(path("3x300.png")))[0].data[12], 0);
    // any other request is written as Adam7
    clsDIB five;
    Fill(five, 5, 5, Four);
    png.setInterlacing(2);
    ASSERT_EQ(png.SavePNG_Paletted(path("5x5.png"), five, 5, 5, 8), 0);
    const auto file = ReadAll(path("5x5.png"));
    EXPECT_EQ(ChunksOf(file)[0].data[12], 1);
    // passes of 1x1, 1x1, 2x1, 1x2, 3x1, 2x3 and 5x2 pixels, one byte each
    EXPECT_EQ(InflatedIDAT(file, 100).size(), size_t(2 + 2 + 3 + 2 * 2 + 4 + 3 * 3 + 6 * 2));
    RefImage ref;
    ASSERT_TRUE(LibpngRead(path("5x5.png").toStdString(), ref));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(ref.at(x, y), Four(x, y));

    // 1 bit, 9 wide, interlaced: pass 7 rows hold 9 pixels in 2 bytes, padded with zero bits
    std::vector<uint8_t> rows;
    // A row is the filter byte, then nine set bits in two bytes: 0xFF holds eight pixels and the
    // top bit of 0x80 the ninth.
    for (int y = 0; y < 6; ++y)
        rows.insert(rows.end(), {0, 0xFF, 0x80});
    Peer::InterlaceAdam7(png, rows, 9, 6, 3, 1);
    // passes: 2x1, 1x1, 3x1, 2x2, 5x1, 4x3, 9x3 pixels -> 1-byte rows except pass 7
    const size_t pass7 = rows.size() - 3 * 3;
    // The last pass takes up the final 9 bytes, three rows of 3. Its second data byte must be
    // 0x80: the ninth pixel, followed by seven zero bits.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[pass7 + size_t(r) * 3 + 1], 0xFF);
        EXPECT_EQ(rows[pass7 + size_t(r) * 3 + 2], 0x80);
    }
    EXPECT_EQ(rows.size(), size_t(2 + 2 + 2 + 2 * 2 + 2 + 3 * 2 + 3 * 3));
}

TEST_F(PngWriter, ImageDataChunkSplits) {
    clsDIB src;
    Fill(src, 40, 30, Photo);
    clsPNG png;
    // A limit far above the size of this image keeps the data in a single chunk, whose length n
    // then serves to choose the splits below.
    png.setIDATchunkSplitSize(1 << 30);
    ASSERT_EQ(png.SavePNG(path("one.png"), src.DIBhDC(), 40, 30, 24), 0);
    size_t n = 0;
    for (const auto &c : ChunksOf(ReadAll(path("one.png"))))
        if (c.type == "IDAT")
            n += c.data.size();
    ASSERT_GT(n, 10u);
    // Sets the limit on the shared writer and overwrites split.png at each call. It uses EXPECT_EQ
    // because a fatal assertion cannot be used in a lambda that returns a value.
    const auto idatSizes = [&](int32_t split) {
        png.setIDATchunkSplitSize(split);
        EXPECT_EQ(png.SavePNG(path("split.png"), src.DIBhDC(), 40, 30, 24), 0);
        std::vector<size_t> s;
        for (const auto &c : ChunksOf(ReadAll(path("split.png"))))
            if (c.type == "IDAT")
                s.push_back(c.data.size());
        return s;
    };
    // A limit equal to the data length must not leave an empty chunk at the end; one byte less
    // must put the last byte in a chunk of its own.
    EXPECT_EQ(idatSizes(int32_t(n)), (std::vector<size_t>{n}));
    EXPECT_EQ(idatSizes(int32_t(n - 1)), (std::vector<size_t>{n - 1, 1}));
    // Integer division drops the half, so for an odd length such as 101 the split of 50 gives 50,
    // 50 and 1.
    if (n % 2 == 0)
        EXPECT_EQ(idatSizes(int32_t(n / 2)), (std::vector<size_t>{n / 2, n / 2}));
    else
        EXPECT_EQ(idatSizes(int32_t(n / 2)), (std::vector<size_t>{n / 2, n / 2, 1}));
    RefImage ref;
    // split.png comes from the last call above, so libpng is reading image data spread over
    // several chunks. The bottom-right pixel is right only if the pieces join up to the end.
    ASSERT_TRUE(LibpngRead(path("split.png").toStdString(), ref));
    EXPECT_EQ(ref.at(39, 29), Photo(39, 29));
}

// ---- errors -------------------------------------------------------------------------------------------

TEST_F(PngWriter, SaveErrors) {
    clsDIB src;
    Fill(src, 6, 6, Photo);
    clsPNG png;
    // an unsupported depth leaves the target alone
    const QString target = path("keep.png");
    ASSERT_TRUE(WriteAll(target, {1, 2, 3}));
    EXPECT_EQ(png.SavePNG(target, src.DIBhDC(), 6, 6, 16), clsPNG::SaveErrBitDepth);
    EXPECT_EQ(png.ErrorNum(), 2);
    EXPECT_EQ(png.SavePNG_Paletted(target, src, 6, 6, 24), clsPNG::SaveErrBitDepth);
    EXPECT_EQ(ReadAll(target), (std::vector<uint8_t>{1, 2, 3}));

    // a read-only target: code 3, unchanged
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    EXPECT_EQ(png.SavePNG(target, src.DIBhDC(), 6, 6, 24), clsPNG::SaveErrReadOnly);
    // The permissions are restored after this check because the same file is replaced by a
    // successful save further down.
    EXPECT_EQ(ReadAll(target), (std::vector<uint8_t>{1, 2, 3}));
    ::chmod(QFile::encodeName(target).constData(), 0644);
    // a folder in the way: code 3
    QDir().mkpath(path("folder.png"));
    EXPECT_EQ(png.SavePNG(path("folder.png"), src.DIBhDC(), 6, 6, 24), clsPNG::SaveErrReadOnly);
    // a folder that does not exist: code 99, nothing left behind
    EXPECT_EQ(png.SavePNG(path("none/x.png"), src.DIBhDC(), 6, 6, 24), clsPNG::SaveErrUnexpected);
    // an existing file is replaced whole, and no temporary file stays beside it
    ASSERT_EQ(png.SavePNG(target, src.DIBhDC(), 6, 6, 24), 0);
    RefImage ref;
    ASSERT_TRUE(LibpngRead(target.toStdString(), ref));
    // Only files are listed, so the tmp folder and folder.png do not count. The single name also
    // shows that the failed saves above left no file in this folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.png"});

    // rows that do not fit the height
    std::vector<uint8_t> out;
    // The arguments are the raw rows, the result, the filter list and the height. Ten bytes cannot
    // be divided into 3 rows; the next two calls fail on a list shorter than the height and on
    // empty input.
    EXPECT_FALSE(Peer::AddFilterBytes(png, std::vector<uint8_t>(10), out, std::vector<uint8_t>(3), 3));
    EXPECT_FALSE(Peer::AddFilterBytes(png, std::vector<uint8_t>(9), out, std::vector<uint8_t>(2), 3));
    EXPECT_FALSE(Peer::AddFilterBytes(png, {}, out, {}, 3));
    // Nine bytes make three rows of 3. ToSetFilter has not been switched on for this writer, so
    // the 4s in the list are not used and each row gets a 0 in front.
    EXPECT_TRUE(Peer::AddFilterBytes(png, std::vector<uint8_t>(9, 5), out, std::vector<uint8_t>(3, 4), 3));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 5, 5, 5, 0, 5, 5, 5, 0, 5, 5, 5}));

    // a compression failure is a code, never a message box
    std::vector<uint8_t> dst{9};
    int shown = 0;
    // The hook counts messages instead of displaying them, so shown must still be 0 after the
    // failing call.
    const auto prev =
        codecs::SetMessageHook([&](const QString &, const QString &, codecs::MsgIcon) { ++shown; });
    // zlib accepts compression levels from -1 to 9, so 42 makes the call fail.
    EXPECT_NE(Peer::ZlibCompress(std::vector<uint8_t>(100, 1), dst, 42), 0);
    dst = {9};
    EXPECT_EQ(Peer::ZlibCompress({}, dst, 9), 0); // nothing to compress: the destination stays
    EXPECT_EQ(dst, (std::vector<uint8_t>{9}));
    EXPECT_EQ(shown, 0);
    // The hook refers to the local variable shown, so it must be removed before the test returns.
    codecs::SetMessageHook(prev);
}

TEST(clsPNGSaveMessages, TextsAndHook) {
    const std::pair<int, const char *> table[] = {{1, "No zLib file name supplied yet."},
                                                  {2, "Not of allowable bit depth."},
                                                  {3, "File exists and read only."},
                                                  {4, "Data bytes not of multiples of height."},
                                                  {99, "Unexpected error occurred on save file."},
                                                  {5, ""}};
    // A code without a text, such as 5, still gives the number and the three spaces after it.
    for (const auto &[code, text] : table)
        EXPECT_EQ(clsPNG::SaveErrorMessage(code), QString("Error: %1   %2").arg(code).arg(text));
    QString got, title;
    const auto prev = codecs::SetMessageHook(
        [&](const QString &t, const QString &ti, codecs::MsgIcon) { got = t, title = ti; });
    clsPNG png;
    png.FlagErrMsgSave(3);
    // The previous hook is put back before the checks because this one writes to the local strings
    // got and title.
    codecs::SetMessageHook(prev);
    EXPECT_EQ(got, "Error: 3   File exists and read only.");
    EXPECT_EQ(title, "Quillora");

    // Both buffers are filled with 7 so that bytes left untouched can be told from zeros written
    // by the call.
    std::vector<uint8_t> four(4, 7), three(3, 7);
    clsPNG::ValueToBytesBE(45455, four);
    EXPECT_EQ(four, (std::vector<uint8_t>{0, 0, 0xB1, 0x8F}));
    // A 4-byte value does not fit, so the 3-byte buffer must be left entirely alone rather than
    // partly filled.
    clsPNG::ValueToBytesBE(45455, three);
    EXPECT_EQ(three, (std::vector<uint8_t>(3, 7)));
    EXPECT_EQ(clsPNG::BigEndianLong(0x01020304u), 0x04030201u);
    io::ByteWriter w;
    // An empty chunk is 12 bytes: a zero length, the four letters of the type, and a CRC that
    // covers the type and the data but not the length.
    clsPNG::WritePNGChunk(w, "IEND", {}, 0);
    EXPECT_EQ(w.buffer(), (std::vector<uint8_t>{0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
}
