// The preview pane: facts of a table of fixture files (every readable format), the size limits,
// damaged files, the icon entry choice, the JPEG size from any start of frame, the file date and
// the three choices of the pane.
#include "app/AppTestSupport.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/basQvDialogExHook.h"
#include "controls/frmQvDialogEx.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/ui/painting/Pictures.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using icotest::BmpEntry;
using icotest::Bytes;

class Preview : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        gShowPreview = -1;
        gShowPreviewTransparency = 0;
        gPreviewFileSpec.clear();
        // The libraries as the start-up finds them.
        gGdiPlusAvailable = true;
        gGdiPlusStartFailed = false;
        gZlibAvailable = -1;
        pane.Load();
    }
    void TearDown() override {
        gPreviewFileSpec.clear();
        pane.Unload();
        gGdiPlusAvailable = false;
        gZlibAvailable = 0;
        AppTest::TearDown();
    }
    // A file made by ImageMagick; empty when the tool is missing.
    QString magick(const QString &name, QStringList args) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("convert"));
        if (tool.isEmpty())
            return QString();
        const QString out = gDataFolder + name;
        // A format prefix ("BMP3:") goes in front of the output's name.
        QString prefix;
        if (!args.isEmpty() && args.back().endsWith(QLatin1Char(':')))
            prefix = args.takeLast();
        QProcess p;
        p.start(tool, args << prefix + out);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        return out;
    }
    QString write(const QString &name, const Bytes &b) {
        return makeFile(name, QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())));
    }
    static BmpEntry entry(int w, int bpp) {
        BmpEntry e;
        e.w = e.h = w;
        e.bpp = bpp;
        e.palette = {icotest::Rgb(0, 0, 0), icotest::Rgb(255, 0, 0), icotest::Rgb(0, 0, 255)};
        e.pixel = [bpp](int32_t x, int32_t) { return bpp <= 8 ? uint32_t(x % 2) : uint32_t(0x204080 + x); };
        e.transparent = [](int32_t x, int32_t y) { return x < 2 && y < 2; };
        return e;
    }
    struct Facts {
        bool ok;
        QString size, depth, remark;
    };
    Facts facts(const QString &path) {
        Facts f;
        f.ok = pane.LoadPreview(path);
        f.size = pane.lblPicSize.Caption();
        f.depth = pane.lblPicColorDepth.Caption();
        f.remark = pane.lblRemarks.Caption();
        return f;
    }
    frmQvDialogEx pane;
};

} // namespace

TEST_F(Preview, FactsOfEveryReadableFormat) {
    struct Case {
        QString file, size, depth, remark;
    };
    std::vector<Case> cases;
    const auto add = [&](const QString &file, const QString &size, const QString &depth,
                         const QString &remark = QString()) {
        if (!file.isEmpty())
            cases.push_back({file, size, depth, remark});
    };
    add(magick(QStringLiteral("bw.bmp"),
               {QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("pattern:checkerboard"),
                QStringLiteral("-monochrome"), QStringLiteral("-type"), QStringLiteral("bilevel"),
                QStringLiteral("BMP3:")}),
        QStringLiteral("40 x 30  Pixels"), QStringLiteral("Actual color depth 1 BPP"));
    const QString grad = QStringLiteral("gradient:red-blue");
    add(magick(QStringLiteral("g24.bmp"),
               {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("plasma:"),
                QStringLiteral("-type"), QStringLiteral("TrueColor"), QStringLiteral("BMP3:")}),
        QStringLiteral("64 x 48  Pixels"), QStringLiteral("Actual color depth 24 BPP"));
    add(magick(QStringLiteral("g8.bmp"),
               {QStringLiteral("-size"), QStringLiteral("64x48"), grad, QStringLiteral("-colors"),
                QStringLiteral("200"), QStringLiteral("-type"), QStringLiteral("Palette"),
                QStringLiteral("BMP3:")}),
        QStringLiteral("64 x 48  Pixels"), QStringLiteral("Actual color depth 8 BPP"));
    add(magick(QStringLiteral("base.jpg"), {QStringLiteral("-size"), QStringLiteral("640x480"), grad}),
        QStringLiteral("640 x 480  Pixels"), QStringLiteral("24 BPP"));
    // Progressive: the size comes from its own start-of-frame segment.
    add(magick(QStringLiteral("prog.jpeg"), {QStringLiteral("-size"), QStringLiteral("320x200"), grad,
                                             QStringLiteral("-interlace"), QStringLiteral("Plane")}),
        QStringLiteral("320 x 200  Pixels"), QStringLiteral("24 BPP"));
    add(magick(QStringLiteral("anim.gif"),
               {QStringLiteral("-size"), QStringLiteral("50x40"), QStringLiteral("xc:red"),
                QStringLiteral("-set"), QStringLiteral("page"), QStringLiteral("200x100+10+10"),
                QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("50x40"),
                QStringLiteral("xc:blue"), QStringLiteral("-set"), QStringLiteral("page"),
                QStringLiteral("200x100+20+20"), QStringLiteral(")"), QStringLiteral("-loop"),
                QStringLiteral("0")}),
        QStringLiteral("200x100 / 50x40  Pixels"), QStringLiteral("8 BPP"),
        QStringLiteral("Animated GIF:  Yes"));
    add(magick(QStringLiteral("one.gif"),
               {QStringLiteral("-size"), QStringLiteral("30x20"), QStringLiteral("xc:green")}),
        QStringLiteral("30 x 20  Pixels"), QStringLiteral("8 BPP"), QStringLiteral("Animated GIF:  No"));
    add(magick(QStringLiteral("two.tif"),
               {QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("xc:red"),
                QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("xc:blue"),
                QStringLiteral("-depth"), QStringLiteral("8")}),
        QStringLiteral("40 x 30  Pixels"), QString(), QStringLiteral("Multi-page TIFF:  Yes"));
    add(magick(QStringLiteral("one.tiff"),
               {QStringLiteral("-size"), QStringLiteral("40x30"), QStringLiteral("plasma:"),
                QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-type"),
                QStringLiteral("TrueColor")}),
        QStringLiteral("40 x 30  Pixels"), QStringLiteral("Actual color depth 24 BPP"),
        QStringLiteral("Multi-page TIFF:  No"));
    add(magick(QStringLiteral("g.pcx"),
               {QStringLiteral("-size"), QStringLiteral("41x31"), QStringLiteral("plasma:"),
                QStringLiteral("-type"), QStringLiteral("TrueColor")}),
        QStringLiteral("41 x 31  Pixels"), QStringLiteral("Actual color depth 24 BPP"));
    add(magick(QStringLiteral("g.tga"),
               {QStringLiteral("-size"), QStringLiteral("43x21"), QStringLiteral("plasma:"),
                QStringLiteral("-type"), QStringLiteral("TrueColor")}),
        QStringLiteral("43 x 21  Pixels"), QStringLiteral("Actual color depth 24 BPP"));
    {
        QImage img(30, 20, QImage::Format_ARGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                img.setPixel(x, y, qRgba(x * 8, y * 10, 90, x < 15 ? 0 : 255));
        const QString p = gDataFolder + QStringLiteral("alpha.png");
        ASSERT_TRUE(img.save(p, "PNG"));
        add(p, QStringLiteral("30 x 20  Pixels"), QStringLiteral("Actual color depth 32 BPP"));
    }
    // Icons and cursors of our own making.
    using icotest::Entry;
    using icotest::IconFile;
    add(write(QStringLiteral("multi.ico"),
              IconFile(1, {Entry(entry(16, 8)), Entry(entry(32, 4)), Entry(entry(32, 8)),
                           Entry(entry(32, 32)), Entry(entry(48, 32))})),
        QStringLiteral("32 x 32  Pixels"), QString(), QStringLiteral("Multi-icon file:  Yes"));
    add(write(QStringLiteral("single.ico"), IconFile(1, {Entry(entry(32, 24))})),
        QStringLiteral("32 x 32  Pixels"), QStringLiteral("Actual color depth 24 BPP"),
        QStringLiteral("Multi-icon file:  No"));
    {
        icotest::DirEntry png;
        png.w = png.h = 24;
        png.bits = 32;
        png.data = icotest::PngData(
            24, 24, [](int32_t x, int32_t) { return x * 9; }, [](int32_t, int32_t) { return 255; });
        add(write(QStringLiteral("png.ico"), IconFile(1, {png})), QStringLiteral("24 x 24  Pixels"),
            QStringLiteral("(PNG item)"), QStringLiteral("Multi-icon file:  No"));
    }
    add(write(QStringLiteral("arrow.cur"), IconFile(2, {Entry(entry(32, 4))})),
        QStringLiteral("32 x 32  Pixels"), QStringLiteral("Actual color depth 4 BPP"),
        QStringLiteral("Multi-cursor file:  No"));
    {
        const Bytes frame = IconFile(2, {Entry(entry(32, 8))});
        add(write(QStringLiteral("spin.ani"),
                  icotest::Riff({icotest::Anih(2, 2, 6), icotest::FrameList({frame, frame})})),
            QStringLiteral("32 x 32  Pixels"), QStringLiteral("Actual color depth 8 BPP"));
    }
    const QString meta =
        QStringLiteral(QUILLORA_SOURCE_DIR) + QStringLiteral("/src/codecs/testdata/metafiles/");
    for (const QString &m : {QStringLiteral("shapes.wmf"), QStringLiteral("shapes.emf")}) {
        const QString copy = gDataFolder + m;
        QFile::copy(meta + m, copy);
        clsDIB probe;
        clsEMF emf;
        gdi::MemorySurface work(8, 8);
        ASSERT_TRUE(emf.Load_EMForWMF(copy, probe, &work)) << m.toStdString();
        add(copy, QStringLiteral("%1 x %2  Pixels").arg(probe.DIBWidth()).arg(probe.DIBHeight()),
            QStringLiteral("Actual color depth %1 BPP").arg(probe.BPPperActualDIB(probe)));
    }
    ASSERT_GE(cases.size(), 10u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Facts f = facts(c.file);
        EXPECT_TRUE(f.ok);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.depth, c.depth);
        EXPECT_EQ(f.remark, c.remark);
        EXPECT_TRUE(pane.HasThumbnail());
        EXPECT_TRUE(pane.lblFileSize.Caption().endsWith(QStringLiteral("  Bytes")));
        EXPECT_FALSE(pane.lblFileDate.Caption().isEmpty());
    }
}

TEST_F(Preview, AThumbnailIsCentredAndFramedOrShrunk) {
    const QString small =
        magick(QStringLiteral("s.bmp"), {QStringLiteral("-size"), QStringLiteral("100x80"),
                                         QStringLiteral("xc:red"), QStringLiteral("BMP3:")});
    if (small.isEmpty())
        GTEST_SKIP() << "ImageMagick is missing";
    ASSERT_TRUE(pane.LoadPreview(small));
    const int bw = pane.picPreview.clientWidthPx(), bh = pane.picPreview.clientHeightPx();
    const int left = (bw - 100) / 2, top = (bh - 80) / 2;
    EXPECT_EQ(pane.picPreview.Point(left, top), 0x0000FF);
    EXPECT_EQ(pane.picPreview.Point(left + 99, top + 79), 0x0000FF);
    EXPECT_EQ(pane.picPreview.Point(left - 1, top + 10), frmQvDialogEx::kFrameColor);
    EXPECT_EQ(pane.picPreview.Point(left + 100, top + 10), frmQvDialogEx::kFrameColor);
    EXPECT_EQ(pane.picPreview.Point(left + 10, top - 1), frmQvDialogEx::kFrameColor);

    const QString wide =
        magick(QStringLiteral("w.bmp"), {QStringLiteral("-size"), QStringLiteral("4000x1000"),
                                         QStringLiteral("xc:blue"), QStringLiteral("BMP3:")});
    ASSERT_TRUE(pane.LoadPreview(wide));
    EXPECT_EQ(pane.picPreview.Point(0, bh / 2), 0xFF0000);
    EXPECT_EQ(pane.picPreview.Point(bw - 1, bh / 2), 0xFF0000);
    EXPECT_EQ(pane.lblPicSize.Caption(), QStringLiteral("4000 x 1000  Pixels"));
}

TEST_F(Preview, SizeLimitsAreTestedBeforeDecoding) {
    // 1-bit bitmaps of the given size (rows of zero bits).
    const auto bmp = [&](const QString &name, int32_t w, int32_t h, bool withRows) {
        const int32_t stride = ((w + 31) / 32) * 4;
        io::ByteWriter b;
        const uint32_t bits = withRows ? uint32_t(stride) * uint32_t(h) : 0;
        b.text("BM");
        b.u32le(62 + bits);
        b.u32le(0);
        b.u32le(62);
        b.u32le(40);
        b.i32le(w);
        b.i32le(h);
        b.u16le(1);
        b.u16le(1);
        b.fill(0, 24);
        b.u32le(0);
        b.u32le(0xFFFFFF);
        b.fill(0, bits);
        return write(name, b.buffer());
    };
    EXPECT_TRUE(pane.LoadPreview(bmp(QStringLiteral("edge.bmp"), 5000, 5000, true)));
    EXPECT_EQ(pane.lblPicSize.Caption(), QStringLiteral("5000 x 5000  Pixels"));
    // Beyond the limits: refused from the header alone (no rows needed).
    EXPECT_FALSE(pane.LoadPreview(bmp(QStringLiteral("over.bmp"), 5001, 5000, false)));
    EXPECT_FALSE(pane.LoadPreview(bmp(QStringLiteral("side.bmp"), 32761, 10, false)));
    // The same for a PNG header that claims 40000 x 40000.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString png = gDataFolder + QStringLiteral("huge.png");
    ASSERT_TRUE(img.save(png, "PNG"));
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(16);
    const char big[8] = {0, 0, char(0x9C), 0x40, 0, 0, char(0x9C), 0x40};
    f.write(big, 8);
    f.close();
    EXPECT_FALSE(pane.LoadPreview(png));
    // A JPEG frame header that claims 6000 x 5000 over a few hundred bytes (the decoder would fill
    // the missing rows): refused before the thumbnail decodes, also where a stray byte before the
    // frame header stops the pane's own walk of the segments.
    QByteArray jpeg;
    {
        QBuffer out(&jpeg);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(img.save(&out, "JPG"));
    }
    ASSERT_TRUE(pane.LoadPreview(makeFile(QStringLiteral("small.jpg"), jpeg)));
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    const char claim[4] = {char(5000 >> 8), char(5000 & 0xFF), char(6000 >> 8), char(6000 & 0xFF)};
    jpeg.replace(sof + 5, 4, claim, 4);
    EXPECT_FALSE(pane.LoadPreview(makeFile(QStringLiteral("claims.jpg"), jpeg)));
    jpeg.insert(sof, '\0');
    EXPECT_FALSE(pane.LoadPreview(makeFile(QStringLiteral("stray.jpg"), jpeg)));
}

TEST_F(Preview, DamagedFilesAreAFailedPreview) {
    using icotest::Entry;
    using icotest::IconFile;
    std::vector<QString> bad;
    // An entry whose bytes run past the end of the file.
    {
        icotest::DirEntry e = Entry(entry(32, 8));
        e.bytesInRes = 100000;
        bad.push_back(write(QStringLiteral("past.ico"), IconFile(1, {e})));
        icotest::DirEntry o = Entry(entry(32, 8));
        o.offset = 90000;
        bad.push_back(write(QStringLiteral("offset.ico"), IconFile(1, {Entry(entry(16, 8)), o})));
    }
    // A 32-bit entry shorter than width x height x 4.
    {
        icotest::DirEntry e = Entry(entry(32, 32));
        e.data.resize(40 + 32 * 32 * 2);
        bad.push_back(write(QStringLiteral("short32.ico"), IconFile(1, {e})));
    }
    // A PNG entry out of bounds.
    {
        icotest::DirEntry png;
        png.w = png.h = 16;
        png.data = icotest::PngData(
            16, 16, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return 255; });
        png.bytesInRes = int32_t(png.data.size()) + 500;
        bad.push_back(write(QStringLiteral("png.ico"), IconFile(1, {png})));
    }
    // A cursor whose only entry is 16-bit.
    bad.push_back(write(QStringLiteral("deep.cur"), IconFile(2, {Entry(entry(32, 16))})));
    bad.push_back(makeFile(QStringLiteral("noise.jpg"), QByteArray(300, '\x11')));
    bad.push_back(makeFile(QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    bad.push_back(makeFile(QStringLiteral("empty.gif")));
    bad.push_back(makeFile(QStringLiteral("junk.tif"), QByteArray("II*\0\xff\xff\xff\x7f", 8)));
    bad.push_back(makeFile(QStringLiteral("junk.tga"), QByteArray(10, '\x02')));
    bad.push_back(makeFile(QStringLiteral("junk.pcx"), QByteArray(20, '\x0a')));
    bad.push_back(makeFile(QStringLiteral("junk.ani"), QByteArray("RIFF\x04\0\0\0ACON", 12)));
    bad.push_back(makeFile(QStringLiteral("junk.wmf"), QByteArray(40, '\x01')));
    for (const QString &p : bad) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_FALSE(pane.LoadPreview(p));
    }
    // Names the pane does not take.
    for (const QString &p :
         {gDataFolder + QStringLiteral("photo.jp"), gDataFolder + QStringLiteral("archive.gz"),
          gDataFolder + QStringLiteral("noextension")})
        EXPECT_FALSE(pane.LoadPreview(makeFile(QFileInfo(p).fileName())));
}

// Each of PNG, JPEG, GIF, BMP, TIFF and ICO under each of the others' names previews by its bytes:
// the picture and the facts it has under its own name. Bytes that are no picture and pictures cut
// short are a failed preview.
TEST_F(Preview, PicturesUnderOtherFormatsNamesPreviewAsUnderTheirOwn) {
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(gDataFolder.chopped(1));
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    const auto shown = [&] { return ui::Pictures::ToQImage(pane.picPreview.Picture().get()); };
    for (const misnamed::Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Facts want = facts(c.right);
        ASSERT_TRUE(want.ok);
        EXPECT_EQ(want.size, QStringLiteral("16 x 16  Pixels"));
        const QImage picture = shown();
        ASSERT_FALSE(picture.isNull());
        const Facts got = facts(c.path);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.depth, want.depth);
        EXPECT_EQ(got.remark, want.remark);
        EXPECT_EQ(shown(), picture);
    }
    for (const misnamed::Refused &r : misnamed::WriteRefused(gDataFolder.chopped(1))) {
        SCOPED_TRACE(r.label);
        EXPECT_FALSE(pane.LoadPreview(r.path));
    }
}

// A picture whose name has no extension the dialog offers gets no preview, whatever its bytes: the
// name decides whether the pane takes a file, the bytes only which reader reads one it takes.
TEST_F(Preview, PicturesUnderNamesWithoutAKnownExtensionGetNoPreview) {
    const QString dir = gDataFolder.chopped(1);
    const struct {
        const char *name;
        misnamed::Format format;
    } files[] = {{"photo.JPG.bak", misnamed::Format::JPEG},
                 {"g.x", misnamed::Format::GIF},
                 {"photo.png.~1~", misnamed::Format::PNG}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(f.name);
        ASSERT_TRUE(
            misnamed::WriteFile(path, misnamed::PictureBytes(f.format, dir + QStringLiteral("/s.tif"))));
        pane.showScanning();
        EXPECT_FALSE(pane.LoadPreview(path));
        EXPECT_TRUE(pane.lblPicSize.Caption().isEmpty());
    }
}

TEST_F(Preview, TheIconEntryChoice) {
    using icotest::Entry;
    using icotest::IconFile;
    const QString multi = write(QStringLiteral("m.ico"),
                                IconFile(1, {Entry(entry(16, 8)), Entry(entry(32, 4)), Entry(entry(32, 8)),
                                             Entry(entry(32, 32)), Entry(entry(48, 32))}));
    EXPECT_EQ(frmQvDialogEx::ChooseIconEntry(multi), QStringLiteral("2/1/2/32/32/256/8/256/8/0"));
    const QString single = write(QStringLiteral("s.ico"), IconFile(1, {Entry(entry(24, 4))}));
    EXPECT_EQ(frmQvDialogEx::ChooseIconEntry(single), QStringLiteral("1/1/0/24/24/16/4/16/4/0"));
    EXPECT_EQ(frmQvDialogEx::ChooseIconEntry(makeFile(QStringLiteral("z.ico"))),
              QStringLiteral("0/0/0/0/0/0/0/0/0/0"));
}

TEST_F(Preview, JpegSizeFromAnyStartOfFrame) {
    const auto jpeg = [&](uint8_t marker) {
        const Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, marker, 0x00, 0x0B,
                         0x08, 0x01, 0xE0, 0x02, 0x80, 0x03, 0x01, 0x11, 0x00, 0xFF,   0xD9};
        return write(QStringLiteral("m%1.jpg").arg(marker, 2, 16), b);
    };
    for (uint8_t m : {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
        int32_t w = 0, h = 0;
        EXPECT_TRUE(frmQvDialogEx::ReadJpegSize(jpeg(m), w, h)) << int(m);
        EXPECT_EQ(w, 640) << int(m);
        EXPECT_EQ(h, 480) << int(m);
    }
    // Fill bytes (FF) before a marker, as the decoder passes over them: before the first one and
    // before the frame's.
    const Bytes filled = {0xFF, 0xD8, 0xFF, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xC0,
                          0x00, 0x0B, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03, 0x01, 0x11, 0x00, 0xFF, 0xD9};
    int32_t fw = 0, fh = 0;
    EXPECT_TRUE(frmQvDialogEx::ReadJpegSize(write(QStringLiteral("filled.jpg"), filled), fw, fh));
    EXPECT_EQ(fw, 640);
    EXPECT_EQ(fh, 480);
    for (uint8_t m : {0xC4, 0xC8, 0xCC, 0xDB}) {
        int32_t w = 1, h = 1;
        EXPECT_FALSE(frmQvDialogEx::ReadJpegSize(jpeg(m), w, h)) << int(m);
        EXPECT_EQ(w, 0);
    }
}

TEST_F(Preview, FileDateInTheUsersOrder) {
    const QString p = makeFile(QStringLiteral("dated.bmp"));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime(QDate(2003, 12, 25), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(frmQvDialogEx::FormatFileDate(p, QStringLiteral("mm/dd/yy")),
              QStringLiteral("12/25/2003  14:05:09"));
    for (const QString &order : {QStringLiteral("dd/mm/yy"), QStringLiteral("yy/mm/dd"), QString()})
        EXPECT_EQ(frmQvDialogEx::FormatFileDate(p, order), QStringLiteral("25/12/2003  14:05:09"));
    EXPECT_TRUE(frmQvDialogEx::FormatFileDate(gDataFolder + QStringLiteral("gone.bmp"), QString()).isEmpty());
}

TEST_F(Preview, TheChoicesOfThePane) {
    // Loaded with preview on and transparency off; loading drew nothing.
    EXPECT_EQ(pane.ckbShowPreview.Value(), 1);
    EXPECT_EQ(pane.ckbShowTransparency.Value(), 0);
    EXPECT_FALSE(pane.HasThumbnail());
    // Transparency with an empty box changes nothing, not even the setting.
    pane.ckbShowTransparency.setValue(1);
    EXPECT_EQ(gShowPreviewTransparency, 0);
    pane.ckbShowTransparency.setValue(0);

    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 255, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, qRgba(0, 0, 255, 0));
    gPreviewFileSpec = gDataFolder + QStringLiteral("clear.png");
    ASSERT_TRUE(img.save(gPreviewFileSpec, "PNG"));
    pane.ckbShowPreview.setValue(0);
    EXPECT_FALSE(pane.HasThumbnail());
    EXPECT_EQ(gShowPreview, 0);
    pane.ckbShowPreview.setValue(1);
    EXPECT_TRUE(pane.HasThumbnail());
    EXPECT_EQ(gShowPreview, -1);
    EXPECT_EQ(pane.lblPicSize.Caption(), QStringLiteral("20 x 20  Pixels"));

    // Over the chessboard, in each of the three colours in turn.
    pane.ckbShowTransparency.setValue(1);
    EXPECT_EQ(gShowPreviewTransparency, -1);
    const auto shows = [&](int32_t color) {
        const int bw = pane.picPreview.clientWidthPx(), bh = pane.picPreview.clientHeightPx();
        for (int y = (bh - 20) / 2; y < (bh + 20) / 2; ++y)
            for (int x = (bw - 20) / 2; x < (bw + 20) / 2; ++x)
                if (pane.picPreview.Point(x, y) == color)
                    return true;
        return false;
    };
    EXPECT_TRUE(shows(13750783));
    pane.picBgdPattern_Click();
    EXPECT_EQ(pane.ChessboardColor(), 15658649);
    EXPECT_TRUE(shows(15658649));
    pane.picBgdPattern_Click();
    pane.picBgdPattern_Click();
    EXPECT_EQ(pane.PatternIndex(), 0);
    EXPECT_EQ(pane.ChessboardColor(), 13750783);

    // The file went away: a reload empties the box.
    QFile::remove(gPreviewFileSpec);
    pane.picBgdPattern_Click();
    EXPECT_FALSE(pane.HasThumbnail());
    EXPECT_TRUE(pane.lblPicSize.Caption().isEmpty());
}

TEST_F(Preview, StatusPicturesClearTheFactLines) {
    const QString p = makeFile(QStringLiteral("x.gif"), QByteArray("not a gif"));
    EXPECT_FALSE(pane.LoadPreview(p));
    pane.showNoPreview();
    EXPECT_TRUE(pane.HasThumbnail());
    EXPECT_TRUE(pane.lblFileSize.Caption().isEmpty());
    pane.showScanning();
    EXPECT_TRUE(pane.HasThumbnail());
    pane.clearThumbnail();
    EXPECT_FALSE(pane.HasThumbnail());
}

// The status pictures (78 x 18 and 102 x 25) hold their whole caption: the lettering ends before
// the picture's right edge, where a caption wider than its picture is cut ("(No preview" without
// its parenthesis, as the open dialog showed it).
TEST_F(Preview, StatusPicturesHoldTheirWholeCaption) {
    for (ui::PictureBox *box : {&pane.picNoPreview, &pane.picScanning}) {
        const QImage img = ui::Pictures::ToQImage(box->Picture().get());
        ASSERT_FALSE(img.isNull());
        int right = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 128)
                    right = std::max(right, x);
        EXPECT_GT(right, img.width() / 2) << qPrintable(box->Name());
        EXPECT_LT(right, img.width() - 1) << qPrintable(box->Name()) << ": lettering up to the right edge";
    }
}

TEST_F(Preview, WithoutTheGraphicsLibrary) {
    // PNG files decode through the program's own reader; TIFF files and PNG-only icons fail.
    QImage img(12, 10, QImage::Format_RGB32);
    img.fill(qRgb(10, 200, 30));
    const QString png = gDataFolder + QStringLiteral("plain.png");
    ASSERT_TRUE(img.save(png, "PNG"));
    const QString tif = magick(QStringLiteral("plain.tif"),
                               {QStringLiteral("-size"), QStringLiteral("12x10"), QStringLiteral("xc:green"),
                                QStringLiteral("-depth"), QStringLiteral("8")});
    if (tif.isEmpty())
        GTEST_SKIP() << "ImageMagick is missing";
    icotest::DirEntry e;
    e.w = e.h = 16;
    e.data = icotest::PngData(
        16, 16, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return 255; });
    const QString ico = write(QStringLiteral("p.ico"), icotest::IconFile(1, {e}));
    ASSERT_TRUE(pane.LoadPreview(tif));
    ASSERT_TRUE(pane.LoadPreview(ico));
    gGdiPlusAvailable = false;
    EXPECT_TRUE(pane.LoadPreview(png));
    EXPECT_EQ(pane.lblPicSize.Caption(), QStringLiteral("12 x 10  Pixels"));
    EXPECT_FALSE(pane.LoadPreview(tif));
    EXPECT_FALSE(pane.LoadPreview(ico));
    gZlibAvailable = 0;
    EXPECT_FALSE(pane.LoadPreview(png));
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels, and a TIFF
// whose tags make its one Deflate strip a gigabyte, under its own name and others) get no preview,
// within 64 MB: before, the JPEG preview's size check spent a gigabyte on the PNG, and the preview
// a gigabyte on the TIFF named .tif, .jpg or .png.
TEST_F(Preview, FilesStatingHugePicturesGetNoPreviewWithinBoundedMemory) {
    gditest::ExpectFoundFilesWithinResident(gditest::FoundHugeClaims() + gditest::FoundTiffUnderNames(),
                                            size_t(64) << 20,
                                            [&](const QString &f) { return !pane.LoadPreview(f); });
    // The hostile TIFFs (a first page over the limits in a few kilobytes: codings without a bound,
    // tiles that share their bytes, high ratios, a BigTIFF), under their own name and others, get
    // no preview within 150 MB, and the fact lines (cleared by the scanning picture, as the dialog
    // shows it first) name no size: the preview shows no page size of a page it does not show.
    gditest::ExpectFoundFilesWithinResident(
        tifftest::HostileTiffs(true), size_t(150) << 20, [&](const QString &f) {
            pane.showScanning();
            const bool shown = pane.LoadPreview(f);
            if (shown || !pane.lblPicSize.Caption().isEmpty())
                std::fprintf(stderr, "previewed %d: \"%s\"\n", shown, qPrintable(pane.lblPicSize.Caption()));
            return !shown && pane.lblPicSize.Caption().isEmpty();
        });
}

// The preview of a progressive JPEG of scans up to the bound shows, with the graphics library and
// without it; one past the bound, and the found file of 5,000 scans over 4000 x 4000, show none,
// within the memory of its picture.
TEST_F(Preview, JpegsOfMoreScansThanTheBoundShowNoPreview) {
    const QString at =
        write(QStringLiteral("at.jpg"), jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans));
    const QString past =
        write(QStringLiteral("past.jpg"), jpegtest::ProgressiveJPEG(48, 40, gdiplus::kMaxJpegScans + 1));
    for (const bool gdip : {true, false}) {
        SCOPED_TRACE(gdip);
        gGdiPlusAvailable = gdip;
        EXPECT_TRUE(pane.LoadPreview(at));
        EXPECT_FALSE(pane.LoadPreview(past));
    }
    gGdiPlusAvailable = true;
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20,
                                          [&] { return !pane.LoadPreview(jpegtest::FoundManyScans()); }));
}
