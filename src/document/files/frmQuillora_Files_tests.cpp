// The shared loader's refusals and routes, the crops, the recent-file lists and the file dates.
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "document/document_testkit.h"
#include "document/files/basLoadImage.h"
#include "document/files/frmQuillora_History.h"
#include "document/files/frmQuillora_Save.h"
#include "document/imagecommands/frmQuillora_Crop.h"
#include "platform/gdi/gdi_testkit.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

using namespace doctest;

namespace {

const QString kAllowed =
    QStringLiteral("*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.pcx;*.ico;*.cur;*.tif;*.tiff");

// Each test gets a temporary directory of its own, deleted with the fixture, so tests can reuse
// names such as a.png without meeting each other's files.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gGdiPlusAvailable = true;
        started = GdiplusStart(token);
    }
    // GoogleTest calls this even when an ASSERT in SetUp has failed. In that case started is still
    // false, and no token is handed to GdiplusStop that GdiplusStart did not give.
    void TearDown() override {
        if (started)
            GdiplusStop(token);
    }
    QString Path(const QString &name) const { return dir.path() + "/" + name; }
    // The QFile goes out of scope on return, which flushes and closes it, so the caller can hand
    // the returned path straight to a loader. A file already there under that name is overwritten.
    QString Write(const QString &name, const QByteArray &bytes) const {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return Path(name);
    }
    QTemporaryDir dir;
    uintptr_t token = 0;
    bool started = false;
};

// Low byte first, so 40000 (0x9C40) becomes 40 9C. Each byte is made as a one-character array
// because a zero byte in a plain string literal would end it.
QByteArray LE16(int v) {
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}
QByteArray LE32(int v) {
    return LE16(v & 0xFFFF) + LE16((v >> 16) & 0xFFFF);
}

// Two limits apply together: 5000 x 5000 = 25,000,000 pixels passes and one more row does not,
// while 32760 x 763 = 24,995,880 passes with a side at its greatest length. 32761 x 1 has few
// pixels but fails on its side alone, and a zero side fails too.
TEST(LoaderSizes, TheSizeTest) {
    EXPECT_TRUE(PassesImageSizeTest(5000, 5000));
    EXPECT_FALSE(PassesImageSizeTest(5000, 5001));
    EXPECT_TRUE(PassesImageSizeTest(32760, 763));
    EXPECT_FALSE(PassesImageSizeTest(32761, 1));
    EXPECT_FALSE(PassesImageSizeTest(0, 10));
}

TEST_F(FilesTest, RefusalsLeaveTheCallersBitmap) {
    clsDIB keep;
    // A 3 x 2 red bitmap stands in the output argument. Reading its width and a pixel back
    // afterwards shows that a refused load has not cleared or replaced it.
    Make(keep, 3, 2, [](int, int) { return 0x0000FF; });
    EXPECT_FALSE(LoadImageFromFileToDIB("a.bm", keep, kAllowed));
    EXPECT_FALSE(LoadImageFromFileToDIB(Path("x.psd"), keep, kAllowed));
    EXPECT_EQ(keep.DIBWidth(), 3);
    EXPECT_EQ(Get(keep, 1, 1), 0x0000FF);
}

// Headers claiming sizes past the limits are refused on every route before anything is decoded.
TEST_F(FilesTest, OversizedHeadersAreRefusedOnEveryRoute) {
    clsDIB out;
    // BMP 5000 x 5001
    const QByteArray bmp = "BM" + LE32(54) + LE32(0) + LE32(54) + LE32(40) + LE32(5000) + LE32(5001) +
                           LE16(1) + LE16(24) + QByteArray(24, 0);
    // The file is 54 bytes, a 14-byte file header and a 40-byte info header with no pixels behind
    // them. 5000 x 5001 is 25,005,000 pixels, one row over the limit.
    EXPECT_FALSE(LoadImageFromFileToDIB(Write("big.bmp", bmp), out, kAllowed));
    // TGA 32761 x 1
    QByteArray tga(18, 0);
    // Byte 2 is the image type, 2 being uncompressed true colour. Bytes 12 to 15 hold width and
    // height, and byte 16 the bits per pixel.
    tga[2] = 2;
    // Four bytes replace four, so the header keeps its 18 bytes and the depth byte stays at index
    // 16.
    tga.replace(12, 4, LE16(32761) + LE16(1));
    tga[16] = 24;
    EXPECT_FALSE(LoadImageFromFileToDIB(Write("big.tga", tga), out, kAllowed));
    // GIF whose first image is 40000 x 1000 on a small screen
    const QByteArray gif = QByteArray("GIF89a") + LE16(10) + LE16(10) + QByteArray(3, 0) + "," + LE16(0) +
                           LE16(0) + LE16(40000) + LE16(1000) + QByteArray(1, 0) + QByteArray(1, 2) +
                           QByteArray(1, 0) + ";";
    // The 10 x 10 screen would pass the size test by itself, so this refusal depends on the loader
    // looking at the size in the image descriptor as well.
    EXPECT_FALSE(LoadImageFromFileToDIB(Write("big.gif", gif), out, kAllowed));
    // ICO with one PNG entry of 40000 x 40000
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The lengths are passed explicitly because these literals contain zero bytes. 13 is the
    // length of the IHDR data that follows, whose first eight bytes are 40000 twice, high byte
    // first.
    png += QByteArray("\0\0\0\rIHDR", 8);
    png += QByteArray("\0\0\x9c\x40\0\0\x9c\x40\x08\x06\0\0\0", 13);
    // The 6-byte header and one 16-byte directory entry put the PNG at offset 22. The entry's own
    // size bytes are zero, which in an icon means 256, so the 40000 can be learnt only from the
    // PNG header inside.
    const QByteArray ico = LE16(0) + LE16(1) + LE16(1) + QByteArray(8, 0) + LE32(png.size()) + LE32(22) + png;
    EXPECT_FALSE(LoadImageFromFileToDIB(Write("big.ico", ico), out, kAllowed));
    // One bitmap went through all four refusals and still has no handle, so no route left a partly
    // built image in it.
    EXPECT_EQ(out.DIBhDIB(), 0u);
}

TEST_F(FilesTest, ATinyGifAnnouncingAHugeEmptyFrameCostsLittle) {
    // 34 bytes: a 2 x 2 screen and a 5000 x 5000 first image whose one data byte holds a clear code
    // and the end code. The size probe reads what the file has, and the load is refused without
    // making the announced image.
    const QByteArray gif = QByteArray("GIF89a") + LE16(2) + LE16(2) + QByteArray("\x80\0\0", 3) +
                           QByteArray(3, 0) + QByteArray(3, char(0xFF)) + "," + LE16(0) + LE16(0) +
                           LE16(5000) + LE16(5000) + QByteArray(1, 0) + QByteArray("\x02\x01\x2C\0;", 5);
    // Guards the hand-built bytes, zeros included. The data byte 0x2C is 00101100 in binary; read
    // from the low end in 3-bit codes it gives 4, the clear code for a minimum code size of 2,
    // then 5, the end code, so it yields no pixel.
    ASSERT_EQ(gif.size(), 34);
    const QString path = Write("tiny.gif", gif);
    // At 32 bits a pixel the announced frame would take 100,000,000 bytes, far past the 8 MB
    // allowed here. The probe therefore has to find the size without allocating the frame. Width
    // and height are compared inside the lambda, since its bool is the result that comes back.
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(8) << 20, [&] {
        int64_t w = 0, h = 0;
        return PeekImageSize(path, ".gif", w, h) && w == 5000 && h == 5000;
    }));
    clsDIB out;
    // 5000 x 5000 is exactly the largest area the size test accepts, so the refusal has to come
    // from the empty frame data and not from the limits.
    const bool loaded = LoadImageFromFileToDIB(path, out, kAllowed);
    EXPECT_FALSE(loaded);
    // the same answer in a process that may grow by no more than 8 MB
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(8) << 20, [&] {
        clsDIB again;
        return LoadImageFromFileToDIB(path, again, kAllowed) == loaded;
    }));
}

TEST_F(FilesTest, RoutesGiveThirtyTwoBitsOverWhite) {
    clsDIB img, copy, out;
    MakeColours(img, 30, 20, 50);
    clsPal pal;
    clsPalDither dither;
    BuildSaveCopy(img, false, 0, 0, copy, 24);
    ASSERT_TRUE(WritePNGDirect(Path("a.png"), copy, 24, Path("t.bmp"), pal, dither));
    ASSERT_TRUE(WriteTGAImage(Path("a.tga"), img));
    ASSERT_TRUE(WritePCXImage(Path("a.pcx"), img));
    ASSERT_TRUE(img.Save_DIB_To_File(Path("a.bmp"), img));
    // The same out is reused for all four formats, so each load must also replace the picture left
    // by the one before.
    for (const char *name : {"a.png", "a.tga", "a.pcx", "a.bmp"}) {
        ASSERT_TRUE(LoadImageFromFileToDIB(Path(name), out, kAllowed + ";*.pcx")) << name;
        EXPECT_EQ(out.InfoHeader().biBitCount, 32) << name;
        EXPECT_EQ(out.DIBWidth(), 30) << name;
        // These formats are lossless, so the pixel must match exactly. Row 11 of 20 lies off the
        // middle: an image loaded upside down would show row 8 here.
        EXPECT_EQ(Get(out, 7, 11), Get(img, 7, 11)) << name;
    }
    // JPEG changes pixel values even at quality 95, so only the size is compared.
    ASSERT_TRUE(WriteJPEGImage(Path("a.jpg"), img, 95, QString(), Path("t.jpg")));
    ASSERT_TRUE(LoadImageFromFileToDIB(Path("a.jpg"), out, kAllowed));
    EXPECT_EQ(out.DIBHeight(), 20);
}

TEST_F(FilesTest, RGBPNGWithARedTransparentColourShowsItRed) {
    clsDIB img, out;
    // The left half has the very colour that is passed as transparent below. If the loader
    // honoured the transparency and blended over white, pixel (1, 1) would come back white instead
    // of red.
    Make(img, 8, 8, [](int x, int) { return x < 4 ? 0x0000FF : 0x00FF00; });
    clsPal pal;
    clsPalDither dither;
    ASSERT_TRUE(WritePNGOwn(Path("t.png"), img, 2, false, 0x0000FF, pal, dither));
    ASSERT_TRUE(LoadImageFromFileToDIB(Path("t.png"), out, kAllowed));
    EXPECT_EQ(Get(out, 1, 1), 0x0000FF);
    EXPECT_EQ(Get(out, 6, 1), 0x00FF00);
}

// A file whose extension lies opens by the format its first bytes name, once its extension's route
// has refused it, as the document opens it; bytes that no route reads stay refused.
TEST_F(FilesTest, AFileWhoseExtensionLiesLoadsByItsFirstBytes) {
    clsDIB img, out, direct;
    MakeColours(img, 30, 20, 50);
    clsPal pal;
    clsPalDither dither;
    clsDIB copy;
    BuildSaveCopy(img, false, 0, 0, copy, 24);
    ASSERT_TRUE(WritePNGDirect(Path("a.png"), copy, 24, Path("t.bmp"), pal, dither));
    ASSERT_TRUE(WriteJPEGImage(Path("a.jpg"), img, 95, QString(), Path("t.jpg")));
    ASSERT_TRUE(img.Save_DIB_To_File(Path("a.bmp"), img));
    // Each pair is the true file and the false name its bytes are copied to. The false extensions
    // are all in the allowed list, so the name alone does not get the file refused.
    const struct {
        const char *from, *to;
    } cases[] = {{"a.png", "png.tga"}, {"a.jpg", "jpg.png"}, {"a.bmp", "bmp.gif"}, {"a.png", "png.pcx"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        const QString liar = Write(c.to, ReadFile(Path(c.from)));
        // The reference is the same bytes loaded under their true name, not img. That way the JPEG
        // case can demand equal pixels too, since both loads decode the same lossy data.
        ASSERT_TRUE(LoadImageFromFileToDIB(Path(c.from), direct, kAllowed + ";*.pcx"));
        ASSERT_TRUE(LoadImageFromFileToDIB(liar, out, kAllowed + ";*.pcx"));
        ASSERT_EQ(out.DIBWidth(), 30);
        ASSERT_EQ(out.DIBHeight(), 20);
        // Every third row and column gives 7 x 10 = 70 sample points, enough to catch a shift or a
        // flip without reading all 600 pixels.
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 30; x += 3)
                ASSERT_EQ(Get(out, x, y), Get(direct, x, y)) << x << "," << y;
    }
    // The format the bytes name must be an allowed one; text is no picture by any name.
    clsDIB keep;
    Make(keep, 3, 2, [](int, int) { return 0x0000FF; });
    // The .png name is allowed, but the bytes are a JPEG and this list has no JPEG pattern.
    // Falling back on the first bytes must not widen what the caller permits.
    EXPECT_FALSE(LoadImageFromFileToDIB(Write("jpg2.png", ReadFile(Path("a.jpg"))), keep, "*.png;*.bmp"));
    EXPECT_FALSE(
        LoadImageFromFileToDIB(Write("notes.gif", "Hello world, these are the minutes."), keep, kAllowed));
    EXPECT_EQ(keep.DIBWidth(), 3);
}

// ---- crops ------------------------------------------------------------------------------------------

TEST(Crop, ToTheSelectionByItsKind) {
    clsDIB image, region, mask, out;
    // Every pixel gets its own number: 0 to 199 in the image and 500 to 523 in the region. A
    // colour read from the result thus tells which bitmap it came from and from where.
    Make(image, 20, 10, [](int x, int y) { return Colour(x + 20 * y); });
    Make(region, 6, 4, [](int x, int y) { return Colour(500 + x + 6 * y); });
    // White in the mask means outside the shape, here the top left corner alone.
    Make(mask, 6, 4, [](int x, int y) { return (x == 0 && y == 0) ? 0xFFFFFF : 0; });
    CropSelection sel;
    sel.placeX = 3;
    sel.placeY = 2;
    sel.rectangleTool = true;
    ASSERT_TRUE(CropToSelection(image, region, mask, sel, out));
    EXPECT_EQ(out.DIBWidth(), 6);
    // Pixel (5, 3) is number 5 + 6 * 3 = 23 of the region, so an opaque rectangle takes the
    // selection's own pixels.
    EXPECT_EQ(Get(out, 5, 3), Colour(500 + 5 + 18));
    sel.transparent = true; // the image as shown under the selection
    ASSERT_TRUE(CropToSelection(image, region, mask, sel, out));
    // The result's corner is image pixel (3, 2), number 3 + 20 * 2 = 43. The mask is white at that
    // point, yet the rectangle tool ignores it.
    EXPECT_EQ(Get(out, 0, 0), Colour(3 + 40));
    sel.rectangleTool = false; // oval or lasso: white outside the shape
    ASSERT_TRUE(CropToSelection(image, region, mask, sel, out));
    EXPECT_EQ(Get(out, 0, 0), 0xFFFFFF);
    // transparent is still true here, but inside the shape the pixel is 501 from the region, not
    // 44 from the image beneath it.
    EXPECT_EQ(Get(out, 1, 0), Colour(501));
}

TEST(Crop, StencilKeepsTheImageUnderTheShapeAndIsCutByTheImage) {
    clsDIB image, snap, region, mask, out;
    Make(image, 20, 10, [](int x, int y) { return Colour(x + 20 * y); });
    Make(snap, 20, 10, [](int x, int y) { return Colour(x + 20 * y); });
    // Text: black pixels inside the letters (mask black), transparent elsewhere (region black, mask white).
    Make(region, 8, 4, [](int, int) { return 0; });
    // Even columns are inside the letters and odd ones outside, so neighbouring pixels test both
    // cases.
    Make(mask, 8, 4, [](int x, int) { return x % 2 ? 0xFFFFFF : 0; });
    ASSERT_EQ(StencilCrop(image, snap, region, mask, 2, 1, out), StencilCropResult::Done);
    EXPECT_EQ(out.DIBWidth(), 8);
    // Placed at (2, 1), the result's corner is image pixel 2 + 20 * 1 = 22. The region is black
    // there, so its colour is not what gets kept.
    EXPECT_EQ(Get(out, 0, 0), Colour(2 + 20));
    EXPECT_EQ(Get(out, 1, 0), 0xFFFFFF);
    // Hanging over the right edge: only the part on the image.
    ASSERT_EQ(StencilCrop(image, snap, region, mask, 15, 1, out), StencilCropResult::Done);
    // From x = 15 the 20-pixel image has room for 5 of the region's 8 columns.
    EXPECT_EQ(out.DIBWidth(), 5);
    // Wholly outside: refused, the result untouched.
    clsDIB keep;
    Make(keep, 2, 2, [](int, int) { return 0x00FF00; });
    EXPECT_EQ(StencilCrop(image, snap, region, mask, 25, 1, keep), StencilCropResult::OutsideImage);
    // The 8-wide region at x = -9 ends before column 0, and the 4-high region at y = -20 ends
    // above row 0.
    EXPECT_EQ(StencilCrop(image, snap, region, mask, -9, -20, keep), StencilCropResult::OutsideImage);
    EXPECT_EQ(keep.DIBWidth(), 2);
    // This 5 x 5 bitmap serves twice: as a snapshot that does not match the 20 x 10 image, then as
    // a mask that does not match the 8 x 4 region. Both calls place the region at (0, 0), on the
    // image, so the size mismatch is what gets reported.
    clsDIB smallSnap;
    Make(smallSnap, 5, 5, [](int, int) { return 0; });
    EXPECT_EQ(StencilCrop(image, smallSnap, region, mask, 0, 0, keep),
              StencilCropResult::SnapshotSizeDiscrepant);
    EXPECT_EQ(StencilCrop(image, snap, region, smallSnap, 0, 0, keep), StencilCropResult::MaskSizeDiscrepant);
}

// ---- recent files and dates ---------------------------------------------------------------------------

TEST_F(FilesTest, HistoryListsPackTheirEntries) {
    const QString ini = Path("Quillora.ini");
    // Keys 1., 3. and 4. are left out and the first path has leading blanks. Loading must close
    // the gaps and trim the text.
    WriteIniString("File History", "2.", "  /a/two.png", ini);
    WriteIniString("File History", "5.", "/a/five.png", ini);
    FileHistoryArray arr;
    HistoryMenuItems items;
    LoadHistoryList(ini, FileHistorySection(), arr, items);
    EXPECT_EQ(arr[0], "/a/two.png");
    EXPECT_EQ(arr[1], "/a/five.png");
    EXPECT_EQ(arr[2], "");
    // Menu items run one ahead of the array: items[1] shows arr[0]. The digit is the place in the
    // packed list, so the path stored under 5. gets number 2.
    EXPECT_EQ(items[1].Caption, "&1 /a/two.png");
    EXPECT_EQ(items[2].Caption, "&2 /a/five.png");
    EXPECT_TRUE(items[0].Visible);
    for (int i = 3; i <= 8; ++i)
        EXPECT_FALSE(items[size_t(i)].Visible);
    // A missing INI file must leave the array as it was, not empty it.
    FileHistoryArray untouched;
    untouched[0] = "kept";
    LoadHistoryList(Path("none.ini"), FileHistorySection(), untouched, items);
    EXPECT_EQ(untouched[0], "kept");
}

TEST_F(FilesTest, AddingShiftsTheListAndMovesAListedPathToTheTop) {
    const QString ini = Path("Quillora.ini");
    auto key = [&](int k) { return ReadIniString("File History", QString::number(k) + ".", QString(), ini); };
    // Each new path goes to the top, so after eight additions the list is in reverse order and
    // full.
    for (int n = 1; n <= 8; ++n)
        AddPathToFileHistory(ini, QString("/f%1.png").arg(n));
    EXPECT_EQ(key(1), "/f8.png");
    EXPECT_EQ(key(8), "/f1.png");
    AddPathToFileHistory(ini, "/f8.png"); // already first: nothing written
    EXPECT_EQ(key(2), "/f7.png");
    AddPathToFileHistory(ini, "/F8.png"); // another letter case is another path
    EXPECT_EQ(key(1), "/F8.png");
    EXPECT_EQ(key(2), "/f8.png");
    EXPECT_EQ(key(8), "/f2.png");         // the oldest went
    AddPathToFileHistory(ini, "/f6.png"); // standing at 4.: moves to 1., never twice
    // Before this call the list ran /F8, /f8, /f7, /f6, /f5 and on to /f2. Lifting /f6 from 4.
    // moves just the three above it down, so /f5 stays at 5. and /f2 is not pushed out.
    EXPECT_EQ(key(1), "/f6.png");
    EXPECT_EQ(key(4), "/f7.png");
    EXPECT_EQ(key(5), "/f5.png");
    EXPECT_EQ(key(8), "/f2.png");
    const QString longPath = "/" + QString(100, 'x') + ".png";
    AddPathToFileHistory(ini, longPath);
    FileHistoryArray arr;
    HistoryMenuItems items;
    LoadHistoryList(ini, FileHistorySection(), arr, items);
    EXPECT_EQ(arr[0], longPath);
    // The 105-character path is stored whole, and only its caption is shortened: "&1 " takes 3
    // characters and the path at most 80.
    EXPECT_LE(items[1].Caption.size(), 3 + 80);
}

TEST_F(FilesTest, FileDatesInTheLocalesOrder) {
    const QDateTime t(QDate(2021, 2, 3), QTime(9, 5, 7), Qt::LocalTime);
    EXPECT_EQ(FormatFileDate(t, "mm/dd/yy"), "02/03/2021  09:05:07");
    EXPECT_EQ(FormatFileDate(t, "dd/mm/yy"), "03/02/2021  09:05:07");
    // Any pattern other than mm/dd/yy gives the day first, this one included, and the year has
    // four digits whatever the pattern says.
    EXPECT_EQ(FormatFileDate(t, "yy/mm/dd"), "03/02/2021  09:05:07");
    QString a = "a", b = "b";
    GetFileDates(Path("missing"), "dd/mm/yy", a, b);
    EXPECT_EQ(a, "a");
    const QString f = Write("x.txt", "x");
    GetFileDates(f, "dd/mm/yy", a, b);
    EXPECT_EQ(b, FormatFileDate(QFileInfo(f).lastModified(), "dd/mm/yy"));
    // Ten characters of date, two blanks and eight of time.
    EXPECT_EQ(a.size(), 20);
}

} // namespace
