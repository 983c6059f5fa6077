// The metafile loader: natural sizes and their caps, both kinds by their content whatever the
// extension, placeable and bare WMF files, Inkscape's pictures, hostile files, and SaveEMF read
// back.
#include "codecs/clsEMF.h"

#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the loader by writing small metafiles into a temporary folder, opening them and comparing
// sizes and single pixels. EmfWithFrame lets the raster layer write an enhanced file, while Wmf
// builds old-style records byte by byte and Placeable puts the 22-byte header before them. The
// fixture gives each test its own folder and resets the global system version, which selects the
// loading path for placeable files. Most tests replace the screen metrics after construction, so
// that their expected sizes do not depend on the machine.
const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/metafiles/");

// An EMF of one stretched copy of a small green-on-white picture with the given frame.
std::vector<uint8_t> EmfWithFrame(const QString &path, gdi::RECT frame) {
    // The source is only 8 x 4 pixels; the natural size on loading comes from the frame, so a tiny
    // picture can claim ten inches.
    gdi::MemorySurface s(8, 4, 0xFFFFFF);
    const gdi::HBRUSH b = gdi::CreateSolidBrush(gdi::RGB(0, 160, 0));
    gdi::RECT r{0, 0, 4, 4};
    gdi::FillRect(s.hDC(), r, b);
    gdi::DeleteObject(b);
    EXPECT_TRUE(gdi::WriteEnhMetaFileFromDC(path, s.hDC(), frame, gdi::RECT{0, 0, 8, 4}, s.hDC(),
                                            gdi::RECT{0, 0, 8, 4}));
    auto bytes = sys::ReadFileBytes(path);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

// A WMF whose window is (0, 0) - (w, h): a red rectangle over its left half.
std::vector<uint8_t> Wmf(int w, int h) {
    // The size in the header is unknown until all records stand, so zero is written first and
    // patched at the end.
    io::ByteWriter x;
    for (int v : {1, 9, 0x300})
        x.u16le(uint16_t(v));
    x.u32le(0);
    // One object slot, for the brush created below and selected as object 0.
    x.u16le(1);
    x.u32le(0);
    x.u16le(0);
    auto rec = [&](uint16_t fn, std::initializer_list<int> words) {
        // A record's size counts 16-bit words and includes its own two and the function number,
        // hence the 3. The closing record has no parameters and is exactly 3 words.
        x.u32le(uint32_t(3 + words.size()));
        x.u16le(fn);
        for (int v : words)
            x.u16le(uint16_t(v));
    };
    rec(0x0103, {gdi::MM_ANISOTROPIC});
    rec(0x020B, {0, 0});
    // WMF parameters are stored in reverse order, so height comes before width here, and the
    // rectangle below is given as bottom, right, top, left.
    rec(0x020C, {h, w});
    rec(0x02FC, {0, 0x00FF, 0x0000, 0}); // red brush
    rec(0x012D, {0});
    rec(0x041B, {h, w / 2, 0, 0});
    rec(0x0000, {});
    std::vector<uint8_t> b = x.buffer();
    io::ByteWriter out;
    out.bytes(b);
    // Offset 6 holds the size in words. The nine header words and 35 words of records make 44, or
    // 88 bytes.
    out.patch32le(6, uint32_t(b.size() / 2));
    return out.buffer();
}

// Builds the header with its box starting at (0, 0) and puts the given metafile after it
// unchanged.
std::vector<uint8_t> Placeable(int16_t right, int16_t bottom, uint16_t inch,
                               const std::vector<uint8_t> &wmf) {
    io::ByteWriter p;
    p.u32le(gdi::kPlaceableKey);
    p.u16le(0);
    for (int16_t v : {int16_t(0), int16_t(0), right, bottom})
        p.i16le(v);
    p.u16le(inch);
    p.u32le(0);
    // The checksum is the exclusive or of the ten words before it; with it the header reaches 22
    // bytes.
    uint16_t sum = 0;
    io::ByteReader r(p.buffer());
    for (int i = 0; i < 10; ++i)
        sum ^= r.u16le();
    p.u16le(sum);
    p.bytes(wmf);
    return p.buffer();
}

bool Write(const QString &path, const std::vector<uint8_t> &b) {
    return sys::WriteFileAtomic(path, b);
}

class EmfLoader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The version is a global that one test lowers to 4. Setting it here keeps a test that
        // stops early from sending the next one down the old path.
        gWinVersion = 20;
    }
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
};

} // namespace

TEST_F(EmfLoader, NaturalSizeAtAnyDpiAndTheScreenCaps) {
    EmfWithFrame(path("ten.emf"), gdi::RECT{0, 0, 25400, 12700}); // 10 x 5 inches
    // The picture must not grow with the resolution: at 144 per inch the frame gives 1440 screen
    // pixels, and the scale of two thirds brings them back to 960.
    for (int dpi : {96, 120, 144}) {
        clsEMF emf;
        emf.SetScreenMetrics(1920, 1080, dpi, dpi);
        clsDIB dib;
        ASSERT_TRUE(emf.Load_EMForWMF(path("ten.emf"), dib, nullptr)) << dpi;
        EXPECT_EQ(dib.DIBWidth(), 960) << dpi;
        EXPECT_EQ(dib.DIBHeight(), 480) << dpi;
        EXPECT_EQ(dib.DIBbpp(), 32);
    }
    clsEMF narrow;
    // The natural 960 x 480 is wider than this screen, so the width becomes 800 and the height 480
    // * 800 / 960 = 400.
    narrow.SetScreenMetrics(800, 600, 96, 96);
    clsDIB dib;
    ASSERT_TRUE(narrow.Load_EMForWMF(path("ten.emf"), dib, nullptr));
    EXPECT_EQ(dib.DIBWidth(), 800);
    EXPECT_EQ(dib.DIBHeight(), 400);
    // a tall picture is capped by the screen's height
    EmfWithFrame(path("tall.emf"), gdi::RECT{0, 0, 12700, 25400});
    ASSERT_TRUE(narrow.Load_EMForWMF(path("tall.emf"), dib, nullptr));
    EXPECT_EQ(dib.DIBHeight(), 600);
    EXPECT_EQ(dib.DIBWidth(), 300);
}

TEST_F(EmfLoader, TooSmallEmfIsRefused) {
    EmfWithFrame(path("tiny.emf"), gdi::RECT{0, 0, 30, 25400}); // 1.1 pixels wide
    clsEMF emf;
    emf.SetScreenMetrics(1920, 1080, 96, 96);
    clsDIB dib;
    // The width rounds to 1, below the minimum of 2 for enhanced metafiles; the height of 960 does
    // not help.
    EXPECT_FALSE(emf.Load_EMForWMF(path("tiny.emf"), dib, nullptr));
}

TEST_F(EmfLoader, PlaceableAndBareWmf) {
    clsEMF emf;
    emf.SetScreenMetrics(1920, 1080, 96, 96);
    // 1440 x 720 units at 144 per inch are 10 x 5 inches, so 960 x 480 pixels. The red half ends
    // at column 480, between the two columns sampled below.
    ASSERT_TRUE(Write(path("ten.wmf"), Placeable(1440, 720, 144, Wmf(1440, 720))));
    clsDIB dib;
    ASSERT_TRUE(emf.Load_EMForWMF(path("ten.wmf"), dib, nullptr));
    EXPECT_EQ(dib.DIBWidth(), 960);
    EXPECT_EQ(dib.DIBHeight(), 480);
    EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 200, 240), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 700, 240), gdi::RGB(255, 255, 255));
    // the old systems' picture-box path gives the same picture
    gWinVersion = 4;
    // Far smaller than the picture, which shows that the result's size comes from the file and not
    // from this surface.
    gdi::MemorySurface pic(10, 10);
    clsDIB old;
    ASSERT_TRUE(emf.Load_EMForWMF(path("ten.wmf"), old, &pic));
    EXPECT_EQ(old.DIBWidth(), 960);
    EXPECT_EQ(gdi::GetPixel(old.DIBhDC(), 200, 240), gdi::RGB(255, 0, 0));
    gWinVersion = 20;
    // without the placeable header: stretched over half the screen
    ASSERT_TRUE(Write(path("bare.wmf"), Wmf(300, 100)));
    clsDIB bare;
    // Needs the graphics library to be found, as the loader refuses a bare WMF otherwise. The 3:1
    // drawing is stretched to 960 x 540, and its red half again ends at column 480.
    ASSERT_TRUE(emf.Load_EMForWMF(path("bare.wmf"), bare, nullptr));
    EXPECT_EQ(bare.DIBWidth(), 960);
    EXPECT_EQ(bare.DIBHeight(), 540);
    EXPECT_EQ(gdi::GetPixel(bare.DIBhDC(), 100, 270), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(bare.DIBhDC(), 800, 270), gdi::RGB(255, 255, 255));
}

TEST_F(EmfLoader, KindsGoByContentNotExtension) {
    clsEMF emf;
    emf.SetScreenMetrics(1920, 1080, 96, 96);
    // Each file gets the other kind's extension, so a loader going by the name would pick the
    // wrong reader.
    ASSERT_TRUE(QFile::copy(kDir + "shapes.emf", path("really_emf.wmf")));
    ASSERT_TRUE(QFile::copy(kDir + "shapes.wmf", path("really_wmf.emf")));
    for (const char *name : {"really_emf.wmf", "really_wmf.emf"}) {
        SCOPED_TRACE(name);
        clsDIB dib;
        ASSERT_TRUE(emf.Load_EMForWMF(path(name), dib, nullptr));
        // Inkscape's 200 x 100 pixel drawing
        EXPECT_NEAR(dib.DIBWidth(), 200, 2);
        EXPECT_NEAR(dib.DIBHeight(), 100, 2);
        // The size may be off by two pixels, so the sample points are scaled to the actual size.
        const int sx = dib.DIBWidth(), sy = dib.DIBHeight();
        EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 40 * sx / 200, 30 * sy / 100), gdi::RGB(255, 0, 0));
        EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 130 * sx / 200, 35 * sy / 100), gdi::RGB(0, 0, 255));
    }
}

TEST_F(EmfLoader, HostileAndMissingFilesGiveFalse) {
    clsEMF emf;
    clsDIB dib;
    EXPECT_FALSE(emf.Load_EMForWMF(path("missing.emf"), dib, nullptr));
    // 100 bytes are enough to pass the length checks in ReadWMFFile, so the refusal has to come
    // from the content.
    ASSERT_TRUE(Write(path("junk.wmf"), std::vector<uint8_t>(100, 0x41)));
    EXPECT_FALSE(emf.Load_EMForWMF(path("junk.wmf"), dib, nullptr));
    // a metafile header that claims more words than the file has: the bytes present are played
    // (Inkscape counts the placeable header in), nothing is read beyond them
    std::vector<uint8_t> w = Placeable(100, 100, 96, Wmf(100, 100));
    // The size field follows the 22-byte header at offset 6. Its true value of 44 words becomes
    // 0xFFFFFF, about 33 million bytes, which the loader cuts down to the 88 present.
    w[22 + 6] = 0xFF;
    w[22 + 7] = 0xFF;
    w[22 + 8] = 0xFF;
    ASSERT_TRUE(Write(path("long.wmf"), w));
    EXPECT_TRUE(emf.Load_EMForWMF(path("long.wmf"), dib, nullptr));
    EXPECT_EQ(dib.DIBWidth(), 100);
    // a header cut short
    ASSERT_TRUE(Write(path("short.wmf"), std::vector<uint8_t>(w.begin(), w.begin() + 30)));
    // Of the 30 bytes, 8 belong to the metafile, so its size field at offsets 6 to 9 is
    // incomplete.
    EXPECT_FALSE(emf.Load_EMForWMF(path("short.wmf"), dib, nullptr));
    ASSERT_TRUE(Write(path("empty.emf"), {}));
    // With no bytes at all, even the first four-byte read fails.
    EXPECT_FALSE(emf.Load_EMForWMF(path("empty.emf"), dib, nullptr));
}

TEST_F(EmfLoader, EmptyMetafilesAreWhitePicturesOfTheirHeadersSize) {
    // a header and an end record: an EMF whose frame is 2048 x 2048 pixels at 96 per inch, and a
    // placeable WMF whose box is 2048 x 2048 units at 96 per inch
    io::ByteWriter e;
    e.u32le(1), e.u32le(88);
    // The frame of 54187 hundredths of a millimetre is 54187 * 96 / 2540 = 2048.01 pixels, which
    // rounds to 2048.
    for (int v : {0, 0, 2047, 2047, 0, 0, 54187, 54187})
        e.i32le(v);
    // The file length of 108 is the 88-byte header plus the 20-byte end record, the two records
    // counted here.
    e.u32le(0x464D4520), e.u32le(0x10000), e.u32le(108), e.u32le(2);
    e.u16le(1), e.u16le(0), e.u32le(0), e.u32le(0), e.u32le(0);
    e.i32le(960), e.i32le(480), e.i32le(254), e.i32le(127);
    e.u32le(14), e.u32le(20), e.u32le(0), e.u32le(16), e.u32le(20);
    io::ByteWriter w;
    for (int v : {1, 9, 0x300})
        w.u16le(uint16_t(v));
    // 12 words are the nine of the header and the three of the end record.
    w.u32le(12), w.u16le(0), w.u32le(3), w.u16le(0);
    w.u32le(3), w.u16le(0);
    ASSERT_TRUE(Write(path("empty-frame.emf"), e.buffer()));
    ASSERT_TRUE(Write(path("empty-box.wmf"), Placeable(2048, 2048, 96, w.buffer())));
    const size_t picture = size_t(2048) * 2048 * 4;
    for (const char *name : {"empty-frame.emf", "empty-box.wmf"}) {
        SCOPED_TRACE(name);
        clsEMF emf;
        // A screen larger than the picture keeps the size cap out of play.
        emf.SetScreenMetrics(8192, 8192, 96, 96);
        clsDIB dib;
        ASSERT_TRUE(emf.Load_EMForWMF(path(name), dib, nullptr));
        EXPECT_EQ(dib.DIBWidth(), 2048);
        EXPECT_EQ(dib.DIBHeight(), 2048);
        for (auto [x, y] : {std::pair{0, 0}, {2047, 2047}, {1024, 1000}})
            EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), x, y), gdi::RGB(255, 255, 255));
        // Releases the first picture so that it is not held during the measured load. One picture
        // takes 16 MiB, and the limit allows 8 MiB more.
        dib.ClearUp();
        // the picture is the only large allocation
        EXPECT_TRUE(gditest::RunsWithinMemory(picture + (size_t(8) << 20), [&] {
            clsEMF again;
            again.SetScreenMetrics(8192, 8192, 96, 96);
            clsDIB d;
            return again.Load_EMForWMF(path(name), d, nullptr) && d.DIBWidth() == 2048;
        }));
    }
}

TEST_F(EmfLoader, HugelyScaledFilesLoadInBoundedMemory) {
    // 40 x 40 pixel pictures whose headers scale the records by tens of thousands
    gditest::ExpectFoundMetafilesWithinMemory(size_t(16) << 20, [](const QString &file) {
        clsEMF emf;
        emf.SetScreenMetrics(1920, 1080, 96, 96);
        clsDIB dib;
        // Checking the size as well as the result means a load that stays small by giving a wrong
        // picture does not pass.
        return emf.Load_EMForWMF(file, dib, nullptr) && dib.DIBWidth() == 40 && dib.DIBHeight() == 40;
    });
}

TEST_F(EmfLoader, SaveEmfReadsBack) {
    clsEMF emf;
    emf.SetScreenMetrics(1920, 1080, 96, 96);
    gdi::MemorySurface pic(120, 80, 0xFFFFFF);
    const gdi::HBRUSH b = gdi::CreateSolidBrush(gdi::RGB(0, 0, 200));
    gdi::RECT r{0, 0, 60, 80};
    gdi::FillRect(pic.hDC(), r, b);
    gdi::DeleteObject(b);
    ASSERT_TRUE(emf.SaveEMF(path("saved.emf"), &pic));
    EXPECT_FALSE(emf.SaveEMF(path("none.emf"), nullptr));
    const gdi::HENHMETAFILE h = gdi::GetEnhMetaFile(path("saved.emf"));
    ASSERT_NE(h, 0u);
    gdi::ENHMETAHEADER hd;
    gdi::GetEnhMetaFileHeader(h, &hd);
    // The height of 80 pixels is 2116.67 in the same unit and rounds to 2117, which still reads
    // back as 80 below.
    EXPECT_EQ(hd.rclFrame.right, 3175); // 120 pixels in hundredths of a millimetre
    EXPECT_EQ(hd.rclFrame.bottom, 2117);
    gdi::DeleteEnhMetaFile(h);
    clsDIB dib;
    ASSERT_TRUE(emf.Load_EMForWMF(path("saved.emf"), dib, nullptr));
    EXPECT_EQ(dib.DIBWidth(), 120);
    EXPECT_EQ(dib.DIBHeight(), 80);
    // The blue fill covers columns 0 to 59, so one sample lies on each side of its edge and would
    // reveal a shifted or mirrored copy.
    EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 20, 40), gdi::RGB(0, 0, 200));
    EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), 100, 40), gdi::RGB(255, 255, 255));
}
