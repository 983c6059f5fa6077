// The save writers read back by the outside libraries, the default names, and the frame of the
// commands: the old file kept on failure, the undo history restarted only after a written file.
#include "document/files/frmQuillora_Save.h"

#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "document/document_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QProcess>

#include <functional>

using namespace doctest;

namespace {

// Common ground of the tests that write files: a temporary folder, a started graphics library,
// scripted message boxes, and the palette and dither objects the writers take as arguments.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Set anew before each test, because several tests switch this flag off for a while to
        // reach the code that works without the library.
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        // The result is kept so that TearDown shuts down only a library that really started, with
        // the token handed out here.
        started = GdiplusStart(token);
        // Reset comes before the switch to scripted mode; the loops further down that reset the
        // service per case keep the same order.
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
    }
    void TearDown() override {
        if (started)
            GdiplusStop(token);
    }
    // Names are relative to the temporary folder, which QTemporaryDir deletes together with the
    // fixture.
    QString Path(const char *name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
    uintptr_t token = 0;
    bool started = false;
    clsPal pal;
    clsPalDither dither;
};

// Reads the bit count from bytes 28 and 29 of the file, low byte first: 18 00 gives 24. A missing
// file or one shorter than 30 bytes gives -1, which matches no expected depth.
int BmpDepth(const QString &path) {
    const QByteArray b = ReadFile(path);
    return b.size() > 29 ? uint8_t(b[28]) | (uint8_t(b[29]) << 8) : -1;
}

// The name loses its blanks, folder and extension, then takes the suffix, which may be more than
// an extension: "/pics/anim.gif" with "_x.gif" becomes "anim_x.gif". A numbered "Untitled_3" falls
// back to plain "Untitled".
TEST(SaveNames, DefaultNameFromTheFileSpec) {
    const struct {
        const char *spec, *suffix, *name;
    } cases[] = {
        {"", ".bmp", "Untitled.bmp"},
        {"Untitled_3", ".bmp", "Untitled.bmp"},
        {"  /pics/Sea view.jpg ", ".bmp", "Sea view.bmp"},
        {"Untitled", ".bmp", ".bmp"}, // exactly eight characters: no full path, no base name
        {"/pics/anim.gif", "_x.gif", "anim_x.gif"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultSaveName(c.spec, c.suffix), c.name) << c.spec;
}

TEST_F(SaveTest, BMPOptionsChooseTheDepth) {
    // Index 4 takes the smallest depth that holds the colours, 2 reduces to a palette and 0 writes
    // 24 bits: 300 colours give 24 bits with index 4 but 8 with index 2. One bit is kept for black
    // and white, so two other colours take 4 bits.
    const struct {
        int colours;
        bool blackWhite;
        int16_t index;
        int depth;
    } cases[] = {
        {2, true, 4, 1},    {2, false, 4, 4},  {200, false, 4, 8}, {300, false, 4, 24},
        {300, false, 2, 8}, {12, false, 2, 4}, {12, false, 0, 24},
    };
    for (const auto &c : cases) {
        clsDIB img;
        if (c.blackWhite)
            Make(img, 40, 20, [](int x, int) { return x % 2 ? 0xFFFFFF : 0; });
        else
            MakeColours(img, 40, 20, c.colours);
        const QString p = Path("out.bmp");
        // The depth is checked twice, as reported through this variable and as stored in the
        // header, so the two cannot drift apart unnoticed.
        int32_t d = 0;
        ASSERT_TRUE(WriteBMPFile(p, img, c.index, pal, dither, &d)) << c.colours;
        EXPECT_EQ(d, c.depth) << c.colours << " " << c.index;
        EXPECT_EQ(BmpDepth(p), c.depth) << c.colours << " " << c.index;
        // Every case uses the same name; removing the file keeps a later case from reading an
        // earlier result.
        QFile::remove(p);
    }
}

// The header bytes are read by position, so these checks do not depend on the program's own
// readers.
TEST_F(SaveTest, TGAAndPCXDepthsFollowTheColours) {
    clsDIB few, many, bw, redBlue;
    MakeColours(few, 30, 10, 12);
    MakeColours(many, 30, 10, 300);
    Make(bw, 30, 10, [](int x, int) { return x % 3 ? 0xFFFFFF : 0; });
    // Two colours that are not black and white: the PCX writer must choose 8 bits for them, while
    // the black and white picture gets 1.
    Make(redBlue, 30, 10, [](int x, int) { return x % 2 ? 0x0000FF : 0xFF0000; });
    int32_t d = 0;
    ASSERT_TRUE(WriteTGAImage(Path("a.tga"), few, &d));
    EXPECT_EQ(d, 8);
    EXPECT_EQ(uint8_t(ReadFile(Path("a.tga"))[1]), 1); // colour-mapped
    ASSERT_TRUE(WriteTGAImage(Path("b.tga"), many, &d));
    // Byte 16 of a TGA header holds the bits a pixel.
    EXPECT_EQ(uint8_t(ReadFile(Path("b.tga"))[16]), 24);
    clsDIB runs;
    // Each row is ten runs of six equal pixels, with colour numbers 300 to 309, so coding the runs
    // is shorter than storing the pixels.
    Make(runs, 60, 10, [](int x, int) { return Colour(x / 6 + 300); });
    ASSERT_TRUE(WriteTGAImage(Path("c.tga"), runs, &d));
    // Bit 3 of the image type marks run-length coding: type 2 is plain true colour, and 2 + 8 = 10
    // is the coded form.
    EXPECT_EQ(uint8_t(ReadFile(Path("c.tga"))[2]) & 8, 8); // run-length coded where it pays
    ASSERT_TRUE(WritePCXImage(Path("a.pcx"), bw, &d));
    // Byte 3 of a PCX header holds the bits a pixel in one plane; byte 65, used below, holds the
    // number of planes.
    EXPECT_EQ(uint8_t(ReadFile(Path("a.pcx"))[3]), 1);
    ASSERT_TRUE(WritePCXImage(Path("b.pcx"), redBlue, &d));
    EXPECT_EQ(d, 8);
    EXPECT_EQ(uint8_t(ReadFile(Path("b.pcx"))[3]), 8);
    ASSERT_TRUE(WritePCXImage(Path("c.pcx"), many, &d));
    EXPECT_EQ(uint8_t(ReadFile(Path("c.pcx"))[65]), 3); // three planes of 8 bits
}

TEST_F(SaveTest, JPEGReadByLibjpegAndEXIFPutBackAfterItsJfifHeader) {
    clsDIB img;
    // A smooth gradient that stays inside its channels: x * 4 ends at 252 and y * 5 at 235. Sharp
    // edges would make the loss of JPEG larger than the tolerance below.
    Make(img, 64, 48, [](int x, int y) { return (x * 4) | ((y * 5) << 8) | (0x80 << 16); });
    ASSERT_TRUE(WriteJPEGImage(Path("plain.jpg"), img, 85, QString(), Path("tmp.jpg")));
    Decoded d;
    ASSERT_TRUE(ReadJPEG(Path("plain.jpg"), d));
    EXPECT_EQ(d.w, 64);
    EXPECT_EQ(d.h, 48);
    // JPEG is lossy, so the pixel is only required to be close.
    EXPECT_LE(ChannelDiff(d.at(20, 20), Get(img, 20, 20)), 12);

    const QString photo = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/exif/le-thumb-gps.jpg");
    ASSERT_TRUE(WriteJPEGImage(Path("exif.jpg"), img, 85, photo, Path("tmp.jpg")));
    // The segments before the image: one JFIF header first, the photo's EXIF segment after it.
    const QByteArray b = ReadFile(Path("exif.jpg"));
    QStringList segments;
    // Walks the segments from just behind the two-byte start marker. It stops at the start of scan
    // (0xDA), where coded image data follows, at a byte that is not 0xFF, or when fewer than four
    // bytes are left for marker and length.
    for (qsizetype at = 2; at + 4 <= b.size() && uint8_t(b[at]) == 0xFF && uint8_t(b[at + 1]) != 0xDA;) {
        const int marker = uint8_t(b[at + 1]);
        // Application segments are named with the first four letters of their content, as in "APP1
        // Exif" for 0xE1; other markers are named by their hexadecimal value, as in "db".
        segments << (marker >= 0xE0 && marker <= 0xEF
                         ? QStringLiteral("APP%1 ").arg(marker - 0xE0) + QString::fromLatin1(b.mid(at + 4, 4))
                         : QStringLiteral("%1").arg(marker, 2, 16));
        // The length is stored high byte first and counts its own two bytes but not the marker's.
        // A JFIF segment of length 16 at offset 2 therefore leads to the next one at 2 + 2 + 16 =
        // 20.
        at += 2 + (uint8_t(b[at + 2]) << 8 | uint8_t(b[at + 3]));
    }
    ASSERT_GE(segments.size(), 3);
    EXPECT_EQ(segments.mid(0, 2), QStringList({"APP0 JFIF", "APP1 Exif"}));
    EXPECT_EQ(segments.count(QStringLiteral("APP0 JFIF")), 1) << segments.join(", ").toStdString();
    // The intermediate file passed to the writer must be gone after a successful save.
    EXPECT_FALSE(QFile::exists(Path("tmp.jpg")));
    // Decoding again shows that putting in the EXIF segment did not break the image data.
    ASSERT_TRUE(ReadJPEG(Path("exif.jpg"), d));
    if (HaveTool("exiftool")) {
        const QString src = RunTool("exiftool", {"-s3", "-DateTimeOriginal", photo});
        // Without this check two empty answers would compare equal and the test would prove
        // nothing.
        EXPECT_FALSE(src.trimmed().isEmpty());
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-DateTimeOriginal", Path("exif.jpg")}), src);
    }
    // An add-back from a file without EXIF fails and leaves the old file.
    QFile::copy(Path("plain.jpg"), Path("keep.jpg"));
    bool exifFailed = false;
    // The EXIF source named here is a path the test never creates. The flag tells the caller that
    // the add-back failed, as distinct from the write of the image.
    EXPECT_FALSE(
        WriteJPEGImage(Path("keep.jpg"), img, 85, Path("plain.jpg.none"), Path("tmp.jpg"), &exifFailed));
    EXPECT_TRUE(exifFailed);
    EXPECT_EQ(ReadFile(Path("keep.jpg")), ReadFile(Path("plain.jpg")));
}

TEST_F(SaveTest, GIFReadByGiflib) {
    clsDIB ten;
    MakeColours(ten, 20, 10, 10);
    // Collected before the write, because the writer reduces the picture it is given; each pixel
    // read back must be one of these colours.
    std::set<int32_t> colours = ColoursOf(ten);
    ASSERT_TRUE(WriteGIFImage(Path("a.gif"), ten, 256, -1, false, 0, 0, false, Path("t.bmp"), pal, dither));
    GifDecoded g;
    ASSERT_TRUE(ReadGIF(Path("a.gif"), g));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(colours.count(g.at(x, y)));
    EXPECT_EQ(g.at(3, 2), Get(ten, 3, 2)); // before the reduction: the copy is reduced in place
    EXPECT_EQ(g.transparentIndex, -1);
    EXPECT_FALSE(QFile::exists(Path("t.bmp")));

    clsDIB many;
    MakeColours(many, 50, 40, 1000);
    // Starts at a value that is no colour, so the palette check at the end fails if the writer
    // leaves it untouched.
    int32_t t = -2;
    ASSERT_TRUE(WriteGIFImage(Path("b.gif"), many, 16, -1, true, 0, 0, true, Path("t.bmp"), pal, dither, &t));
    GifDecoded h;
    ASSERT_TRUE(ReadGIF(Path("b.gif"), h));
    // 1,000 colours were asked down to 16, and the palette has to keep to that limit with a
    // transparent colour in it.
    EXPECT_LE(h.paletteSize, 16);
    EXPECT_TRUE(h.interlaced);
    EXPECT_GE(h.transparentIndex, 0);
    EXPECT_TRUE(h.palette.count(t)); // the transparent colour is a palette colour
}

TEST_F(SaveTest, PNGDirectRoadPalettedOrTrueColour) {
    // Forty colours fit a palette, so this road must write a paletted file without transparency
    // and without interlacing, and the reduction must lose nothing.
    clsDIB forty;
    MakeColours(forty, 40, 10, 40);
    clsDIB copy40;
    ASSERT_TRUE(BuildSaveCopy(forty, false, 0, 0, copy40));
    // The depth is taken from the original picture, whose colours are counted here, and handed
    // over beside the copy that is written.
    ASSERT_TRUE(WritePNGDirect(Path("a.png"), copy40, forty.BPPperActualDIB(forty, true), Path("t.bmp"), pal,
                               dither));
    Decoded d;
    ASSERT_TRUE(ReadPNG(Path("a.png"), d));
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_FALSE(d.trns);
    EXPECT_EQ(d.interlace, 0);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(d.at(x, 3), Get(forty, x, 3));

    clsDIB many, copy;
    // 300 colours are too many for a palette of 256, so the same writer must give true colour
    // here.
    MakeColours(many, 40, 20, 300);
    ASSERT_TRUE(BuildSaveCopy(many, false, 0, 0, copy, 24));
    ASSERT_TRUE(WritePNGDirect(Path("b.png"), copy, 24, Path("t.bmp"), pal, dither));
    // The assignment clears the results of the first file before the read, so no field from it can
    // satisfy the checks below.
    ASSERT_TRUE(ReadPNG(Path("b.png"), d = Decoded()));
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(d.at(17, 13), Get(many, 17, 13));
}

TEST_F(SaveTest, PNGOwnWriterInterlacedAndTransparent) {
    clsDIB img;
    MakeColours(img, 33, 17, 50);
    // The 3 is the PNG colour type for a palette, and 2 in the second call is true colour. Passing
    // a transparent colour must produce a transparency chunk, which the read-back checks.
    ASSERT_TRUE(WritePNGOwn(Path("o.png"), img, 3, true, Colour(3), pal, dither));
    Decoded d;
    ASSERT_TRUE(ReadPNG(Path("o.png"), d));
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(d.interlace, 1);
    EXPECT_TRUE(d.trns);
    EXPECT_EQ(d.at(5, 9), Get(img, 5, 9));
    // The second call passes -1 for the transparent colour, meaning none.
    ASSERT_TRUE(WritePNGOwn(Path("p.png"), img, 2, false, -1, pal, dither));
    ASSERT_TRUE(ReadPNG(Path("p.png"), d = Decoded()));
    EXPECT_EQ(d.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(d.at(30, 16), Get(img, 30, 16));
}

TEST_F(SaveTest, TIFFAutomaticDepthReadUprightByLibtiff) {
    // For the coloured cases x / 3 runs from 0 to 33 and each row adds 34, so the 60 rows count
    // from 0 to 2039. Modulo 9 or 200 that leaves 9 or 200 values; modulo 5000 all 2,040 remain,
    // too many for a palette.
    const struct {
        int colours;
        int depth;
    } cases[] = {{2, 1}, {9, 4}, {200, 8}, {5000, 24}};
    for (const auto &c : cases) {
        clsDIB img;
        if (c.colours == 2)
            Make(img, 24, 16, [](int x, int y) { return (x + 2 * y) % 3 ? 0xFFFFFF : 0; });
        else
            Make(img, 100, 60, [&](int x, int y) { return Colour((x / 3 + y * 34) % c.colours); });
        const QString p = Path("a.tif");
        ASSERT_TRUE(WriteTIFFAutoDepth(p, img, Path("xxBPP08.bmp"), pal, dither)) << c.colours;
        Decoded d;
        ASSERT_TRUE(ReadTIFF(p, d));
        EXPECT_EQ(d.depth, c.depth) << c.colours;
        // Upright: the top row of the file is the top row of the image.
        int worst = 0;
        // Keeps the largest difference along the row, so one wrong pixel is enough to fail.
        for (int x = 0; x < d.w; ++x)
            worst = std::max(worst, ChannelDiff(d.at(x, 0), Get(img, x, 0)));
        // Only the 4-bit file may shift its colours, by up to 40 a channel; the other depths must
        // match exactly.
        EXPECT_LE(worst, c.depth == 4 ? 40 : 0) << c.colours;
        // The writer goes by way of an intermediate bitmap, which it must remove.
        EXPECT_FALSE(QFile::exists(Path("xxBPP08.bmp")));
        QFile::remove(p);
    }
    clsDIB photo;
    // x * 30 + y is different for every pixel, so 1,200 colour numbers have to come down to a
    // 1-bit file.
    Make(photo, 40, 30, [](int x, int y) { return Colour(x * 30 + y); });
    ASSERT_TRUE(WriteTIFF1BPP(Path("bw.tif"), photo, Path("xxBPP01.bmp"), pal, dither));
    Decoded d;
    ASSERT_TRUE(ReadTIFF(Path("bw.tif"), d));
    EXPECT_EQ(d.depth, 1);
}

TEST_F(SaveTest, AFailedWriteLeavesTheOldFile) {
    clsDIB img;
    MakeColours(img, 10, 10, 5);
    const QString p = Path("old.png");
    {
        // The inner block closes the file, which also flushes it, before its permissions change
        // and the writers try it.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // Takes the write permission away, so that each writer below meets an existing file it may not
    // replace.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    clsDIB copy;
    // Made in memory before the attempts, so that the write itself is the step that fails.
    BuildSaveCopy(img, false, 0, 0, copy, 24);
    EXPECT_FALSE(WritePNGDirect(p, copy, 24, Path("t.bmp"), pal, dither));
    EXPECT_FALSE(WriteTGAImage(p, img));
    EXPECT_FALSE(WriteBMPFile(p, copy, 0, pal, dither));
    // One comparison after three failed writers: none of them may have truncated or changed the
    // file.
    EXPECT_EQ(ReadFile(p), QByteArray("old contents"));
}

TEST_F(SaveTest, FittedViewWritesTheDisplayedSize) {
    clsDIB img, copy;
    MakeColours(img, 160, 120, 7);
    ASSERT_TRUE(BuildSaveCopy(img, true, 80, 60, copy));
    EXPECT_EQ(copy.DIBWidth(), 80);
    EXPECT_EQ(copy.DIBHeight(), 60);
    EXPECT_FALSE(copy.DIBhasAlpha());
    // With the fitted flag off, the size passed in is ignored and the picture keeps its 160
    // columns.
    ASSERT_TRUE(BuildSaveCopy(img, false, 80, 60, copy));
    EXPECT_EQ(copy.DIBWidth(), 160);
    // The displayed size keeps the picture's way up and its sides, resampled by the graphics
    // library or stretched without it.
    clsDIB quarters;
    // Four quarters in four colours, as 0x00BBGGRR: yellow top left, red top right, cyan bottom
    // left, blue bottom right. A copy that is upside down or mirrored puts a wrong colour at each
    // probe.
    Make(quarters, 160, 120,
         [](int x, int y) { return (y < 60 ? 0x0000FF : 0xFF0000) | (x < 80 ? 0x00FF00 : 0); });
    for (bool gdip : {true, false}) {
        gGdiPlusAvailable = gdip;
        ASSERT_TRUE(BuildSaveCopy(quarters, true, 80, 60, copy)) << gdip;
        // At half size the quarters meet at x = 40 and y = 30. The probes at 10 and 70, and at 10
        // and 50, stay far enough away for the blending at the borders not to reach them.
        EXPECT_LE(ChannelDiff(Get(copy, 10, 10), 0x00FFFF), 8) << gdip;
        EXPECT_LE(ChannelDiff(Get(copy, 70, 10), 0x0000FF), 8) << gdip;
        EXPECT_LE(ChannelDiff(Get(copy, 10, 50), 0xFFFF00), 8) << gdip;
        EXPECT_LE(ChannelDiff(Get(copy, 70, 50), 0xFF0000), 8) << gdip;
    }
    // The flag is global, so it is put back once both ways have been tried.
    gGdiPlusAvailable = true;
}

// ---- the frame of the commands on a stand-in document ---------------------------------------------

class Host : public DocumentSaveHost {
public:
    // Real pictures, since the save commands read and write them; the rest of the document is
    // reduced to fixed answers and a log.
    clsDIB image, copy, scratch, region, mask;
    // The test sets chosen before each command: it is the dialog's answer, and empty means the
    // user cancelled.
    QString chosen, fileSpec;
    // What the command asked the document to do, in order, as short texts with the path or name
    // appended. It is never cleared, so a host used for several saves collects them all.
    std::vector<QString> calls;
    clsDIB &SaveImage() override { return image; }
    clsDIB &SaveCopy() override { return copy; }
    clsDIB &SaveScratch() override { return scratch; }
    bool SaveFitted() override { return false; }
    void DisplayedSize(int32_t &w, int32_t &h) override { w = image.DIBWidth(), h = image.DIBHeight(); }
    QString SaveFileSpec() override { return fileSpec; }
    bool SaveMultiImage() override { return false; }
    QString SaveExtension() override { return QString(); }
    bool OpenedAnimatedGIF() override { return false; }
    bool OpenedMultiPageTIFF() override { return false; }
    bool AddBackEXIFChecked() override { return true; }
    // Logs the suggested name, so that a test can check it, and ignores filter and extension.
    QString ShowSaveDialog(const QString &name, const QString &, const QString &) override {
        calls.push_back("dialog " + name);
        return chosen;
    }
    void SetBusyCursor(bool) override {}
    void ShowSavingStatus() override { calls.push_back("status"); }
    void ClearSavingStatus() override { calls.push_back("clear"); }
    void ReleaseTools() override {}
    void UnloadToolWindows() override {}
    void RestartUndoHistory() override { calls.push_back("restart"); }
    void AddToFileHistory(const QString &p) override { calls.push_back("history " + p); }
    // "clean" in the log means that the command cleared the changed flag.
    void MarkDirty(bool d) override { calls.push_back(d ? "dirty" : "clean"); }
    bool AnyDocumentOpen() override { return true; }
    bool IsFormLoaded(const QString &) override { return false; }
    bool LoadOpenFile(const QString &p, int16_t, bool) override {
        calls.push_back("load " + p);
        return true;
    }
    // Answers as if the window could not be shown; the hosts derived from this one override it to
    // play an options window.
    bool ShowWindowModal(const QString &) override { return false; }
    clsDIB *IconSavePicture() override { return nullptr; }
    bool RegionMoveReady() override { return false; }
    bool RectangleRegionToolPressed() override { return false; }
    clsDIB &RegionPicture() override { return region; }
    clsDIB &RegionMask() override { return mask; }
    // Looks for the exact text anywhere in the log. It says that a call was made, not when or how
    // often.
    bool Called(const QString &c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

TEST_F(SaveTest, SuccessRestartsTheHistoryAfterTheWriteAndOffersTheReload) {
    Host host;
    MakeColours(host.image, 40, 10, 300);
    host.fileSpec = "/pics/Sea view.jpg";
    host.chosen = Path("s.bmp");
    clsDocumentSaver saver(host);
    // The answer is queued first, because the command asks its question before it returns.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    // Option 4 fits the depth to the colours, and 300 of them need the 24 bits checked below.
    saver.mnuFileSaveBMPSubSub_Click(4);
    EXPECT_TRUE(host.Called("dialog Sea view.bmp"));
    EXPECT_TRUE(host.Called("restart"));
    EXPECT_TRUE(host.Called("history " + host.chosen));
    EXPECT_TRUE(host.Called("clean"));
    EXPECT_TRUE(host.Called("load " + host.chosen));
    // The file is there and readable under the chosen name, not just announced to the history.
    EXPECT_EQ(BmpDepth(host.chosen), 24);
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    EXPECT_TRUE(ui::MsgBoxService::Log().back().prompt.contains("Load the saved file?"));
}

TEST_F(SaveTest, FailureOrCancelKeepsTheHistoryAndTheChangedFlag) {
    Host host;
    MakeColours(host.image, 20, 10, 3);
    clsDocumentSaver saver(host);
    host.chosen.clear(); // cancelled
    // A cancelled dialog must end the command before the saving notice appears.
    saver.SaveAsPCX();
    EXPECT_FALSE(host.Called("restart"));
    EXPECT_FALSE(host.Called("status"));

    host.chosen = Path("ro.tga");
    {
        QFile f(host.chosen);
        f.open(QIODevice::WriteOnly);
        f.write("keep");
    }
    // Read-only for its owner, so the save fails on a file that exists and whose contents can be
    // compared afterwards.
    QFile::setPermissions(host.chosen, QFile::ReadOwner);
    saver.SaveAsTGA();
    EXPECT_FALSE(host.Called("restart"));
    EXPECT_FALSE(host.Called("clean"));
    EXPECT_EQ(ReadFile(host.chosen), QByteArray("keep"));
    // The message names the file and the reason on a line of its own.
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              savetext::FailedToFile() + "\r\n" + host.chosen + ": the file is read-only");

    // The table is built while host.chosen still names the read-only file. Appending "/a.tga" to
    // it uses a file as a folder, which gives "Not a directory". The paths are stored as strings,
    // so changing host.chosen in the loop does not affect them.
    const struct {
        QString path, why;
        std::function<void()> save;
        QString message = savetext::FailedToFile();
    } cases[] = {
        {Path("no/such/folder/a.pcx"), "No such file or directory", [&] { saver.SaveAsPCX(); }},
        {host.chosen + "/a.tga", "Not a directory", [&] { saver.SaveAsTGA(); }},
        // The other writers keep their own messages and add the same line.
        {Path("no/such/folder/a.bmp"), "No such file or directory",
         [&] { saver.mnuFileSaveBMPSubSub_Click(4); }, savetext::FailedThisFile()},
        {Path("no/such/folder/a.jpg"), "No such file or directory", [&] { saver.SaveAsJPG(85, false); },
         savetext::FailedJPEG()},
        {"/sys/a.jpg", "Permission denied", [&] { saver.SaveAsJPG(85, false); }, savetext::FailedJPEG()},
        {host.chosen + "/a.gif", "Not a directory", [&] { saver.mnuFileSaveGIFSub_Click(2); },
         savetext::FailedThisFile()},
    };
    for (const auto &c : cases) {
        // Set before the save, because the lambdas refer to the host and its dialog answers with
        // this path.
        host.chosen = c.path;
        c.save();
        EXPECT_EQ(ui::MsgBoxService::Log().back().prompt, c.message + "\r\n" + c.path + ": " + c.why);
        // The host and its log are shared by all the attempts, so this also covers every failure
        // before the current one.
        EXPECT_FALSE(host.Called("restart"));
    }
}

// ---- what counts as saving the picture -------------------------------------------------------------

// A document whose view may fit the picture at another size, with the options window (it writes the
// PNG itself; the GIF is written after it) and the icon and cursor window (it writes the icon), and
// optionally a floating region.
class ContentHost : public Host {
public:
    // Two switches the test sets for each case: whether the view is fitted, and whether a region
    // floats over the picture.
    bool fitted = false, floating = false;
    int32_t shownW = 0, shownH = 0;
    clsDIB iconPicture;
    bool SaveFitted() override { return fitted; }
    // A size of 0 means the picture's own, so a fitted view shows it unscaled unless the test sets
    // a size.
    void DisplayedSize(int32_t &w, int32_t &h) override {
        w = shownW ? shownW : image.DIBWidth();
        h = shownH ? shownH : image.DIBHeight();
    }
    // Writes a placeholder text instead of an image and hands over path and options through the
    // globals. Tests with this host can therefore check that a file exists and what was logged,
    // but not the contents of a file the window wrote.
    bool ShowWindowModal(const QString &name) override {
        calls.push_back("window " + name);
        QFile f(chosen);
        if (!f.open(QIODevice::WriteOnly) || f.write("written by the window") < 0)
            return false;
        // Closed before the path is handed over, so the text is on disk when the command goes on.
        f.close();
        gFileToOpen = chosen;
        gDialogFlag = -1;
        gDialogString = QStringLiteral("0");
        gDialogString2 = QStringLiteral("256");
        return true;
    }
    clsDIB *IconSavePicture() override { return &iconPicture; }
    bool RegionMoveReady() override { return floating; }
    // Constant, so that the floating switch alone decides whether a region can be taken.
    bool RectangleRegionToolPressed() override { return true; }
};

// Every save command: a file that holds the whole picture as it is (in any format, whatever colours
// it keeps) clears the changed flag; the picture fitted into the view at another size, into an icon
// or a cursor, or a floating region of it leaves the picture changed. Each is offered for reloading.
TEST_F(SaveTest, OnlyTheWholePictureAsItIsCountsAsSavingIt) {
    using Save = std::function<void(clsDocumentSaver &)>;
    // FittedSameSize tells a fitted view as such from one that really changes the size: only the
    // second makes the file differ from the picture.
    enum View { Actual, FittedSmaller, FittedSameSize };
    const Save bmp = [](auto &s) { s.mnuFileSaveBMPSubSub_Click(4); };
    const Save bmp8 = [](auto &s) { s.mnuFileSaveBMPSubSub_Click(2); };
    const Save tga = [](auto &s) { s.SaveAsTGA(); };
    const Save pcx = [](auto &s) { s.SaveAsPCX(); };
    const Save jpg = [](auto &s) { s.mnuFileSaveJPGSub_Click(3); };
    // The flag is switched off only around the command, so that the cases after it use the
    // graphics library again.
    const Save jpgOwn = [](auto &s) {
        gGdiPlusAvailable = false; // our own encoder, the picture stretched without the library
        s.mnuFileSaveJPGSub_Click(3);
        gGdiPlusAvailable = true;
    };
    const Save gif = [](auto &s) { s.mnuFileSaveGIFSub_Click(2); };
    const Save gifPanel = [](auto &s) { s.mnuFileSaveGIFSub_Click(0); };
    const Save png = [](auto &s) { s.mnuFileSavePNGSub_Click(2); };
    const Save pngPanel = [](auto &s) { s.mnuFileSavePNGSub_Click(0); };
    const Save tif = [](auto &s) { s.mnuFileSaveTIFFSub_Click(0); };
    const Save tif1 = [](auto &s) { s.mnuFileSaveTIFFSub_Click(2); };
    const Save ico = [](auto &s) { s.mnuFileSaveAsOthersSub_Click(0); };
    const Save cur = [](auto &s) { s.mnuFileSaveAsOthersSub_Click(1); };
    const struct {
        const char *name;
        Save save;
        View view;
        bool region; // a floating region, taken for the icon
        bool saved;
        // Follows the region column unless a sixth value is given: the icon of a region asks
        // because region is true, while the 1-bit TIFF rows state true themselves, having no
        // region.
        bool asks = region; // a question before the write
    } cases[] = {
        {"a.bmp", bmp, Actual, false, true},
        {"b.bmp", bmp8, Actual, false, true}, // reduced to 256 colours: the format's choice
        {"c.bmp", bmp, FittedSmaller, false, false},
        {"d.bmp", bmp, FittedSameSize, false, true},
        {"a.tga", tga, Actual, false, true},
        {"b.tga", tga, FittedSmaller, false, false},
        {"a.pcx", pcx, Actual, false, true},
        {"b.pcx", pcx, FittedSmaller, false, false},
        {"a.jpg", jpg, Actual, false, true},
        {"b.jpg", jpg, FittedSmaller, false, false},
        {"c.jpg", jpgOwn, FittedSmaller, false, false},
        {"d.jpg", jpgOwn, FittedSameSize, false, true},
        {"a.gif", gif, Actual, false, true},
        {"b.gif", gifPanel, Actual, false, true},
        {"c.gif", gifPanel, FittedSmaller, false, false},
        {"a.png", png, Actual, false, true},
        {"b.png", png, FittedSmaller, false, false},
        {"c.png", pngPanel, Actual, false, true},
        {"d.png", pngPanel, FittedSmaller, false, false},
        {"a.tif", tif, Actual, false, true},
        {"b.tif", tif, FittedSmaller, false, false},
        {"c.tif", tif1, Actual, false, true, true}, // made black and white after its question
        {"d.tif", tif1, FittedSmaller, false, false, true},
        {"a.ico", ico, Actual, false, false},
        {"b.ico", ico, Actual, true, false},
        {"a.cur", cur, Actual, false, false},
        {"b.cur", cur, Actual, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, since an earlier "clean" in the log would answer for a later
        // one.
        ContentHost host;
        MakeColours(host.image, 40, 30, 300);
        // The region has a size of its own, 10 by 8, unlike the 40 by 30 picture.
        MakeColours(host.region, 10, 8, 5);
        // True for both fitted views. Only the smaller one also gets a size, 20 by 15, half of the
        // picture's; the other leaves zeros, which DisplayedSize turns into 40 by 30.
        host.fitted = c.view != Actual;
        if (c.view == FittedSmaller)
            host.shownW = 20, host.shownH = 15;
        host.floating = c.region;
        host.chosen = Path(c.name);
        clsDocumentSaver saver(host);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        // Yes to the question before the write (the region rather than the whole picture; black
        // and white), then No to "Load the saved file?".
        if (c.asks)
            ui::MsgBoxService::PushAnswer(ui::vbYes);
        // Queued after the optional Yes, because the answers are used in the order of the
        // questions.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        c.save(saver);
        ASSERT_TRUE(QFile::exists(host.chosen)) << ui::MsgBoxService::Prompts().join('|').toStdString();
        // The offer to reload must be the last prompt, whether or not the save counts as saving
        // the picture.
        EXPECT_TRUE(ui::MsgBoxService::Prompts().last().contains("Load the saved file?"))
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_EQ(host.Called("clean"), c.saved);
        // The answer was No, so the file must not be opened.
        EXPECT_FALSE(host.Called("load " + host.chosen));
    }
}

// ---- every save command, read back by ImageMagick -------------------------------------------------

// A number scattered over the positions.
int32_t Scatter(int x, int y) {
    // Unsigned on purpose: these products pass 32 bits and wrap by rule, where signed ones would
    // overflow without a defined result.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Clearing the top bit keeps the number from being negative, so that the remainder taken by
    // the caller is a valid index.
    return int32_t(h & 0x7FFFFFFF);
}
// A w x h picture of n colours (0: more than 256, a smooth gradient of distinct colours) whose rows
// all differ and whose columns all differ, so a file stored upside down or mirrored cannot pass.
void MakeDistinct(clsDIB &d, int w, int h, int n) {
    static const int32_t kSixteen[16] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF,
                                         0xFFFF00, 0xFFFFFF, 0x000080, 0x008000, 0x800000, 0x808080,
                                         0x0080FF, 0xFF8000, 0x80FF00, 0x404040};
    // The gradient needs a width of at most 43 and a height of at most 31: x = 42 gives 252 and y
    // = 30 gives 250, but one step more passes 255 and spills into the next channel. At 40 by 30
    // all 1,200 colours differ.
    Make(d, w, h, [&](int x, int y) {
        if (n == 0)
            return (x * 6) | ((y * 8 + 10) << 8) | (((x * 3 + y * 5) & 0xFF) << 16);
        // The index lies between 0 and n - 1. Two colours are black and white, up to sixteen come
        // from the table, and more come from Colour.
        const int i = Scatter(x, y) % n;
        return n == 2 ? (i ? 0xFFFFFF : 0) : n <= 16 ? kSixteen[i] : Colour(i);
    });
}
// Compares each pair of rows and then each pair of columns, and gives false at the first equal
// pair. The cost grows fast with the size, which is fine for small test pictures.
bool RowsAndColumnsDiffer(const clsDIB &d) {
    const int w = d.DIBWidth(), h = d.DIBHeight();
    for (int a = 0; a < h; ++a)
        for (int b = a + 1; b < h; ++b) {
            // Runs to the first differing pixel; reaching the width means that the two rows are
            // equal.
            int x = 0;
            while (x < w && Get(d, x, a) == Get(d, x, b))
                ++x;
            if (x == w)
                return false;
        }
    for (int a = 0; a < w; ++a)
        for (int b = a + 1; b < w; ++b) {
            int y = 0;
            while (y < h && Get(d, a, y) == Get(d, b, y))
                ++y;
            if (y == h)
                return false;
        }
    return true;
}

// The bits a pixel as the file stores them (BMP, TIFF, PNG, PCX, TGA).
int StoredDepth(const QString &p) {
    // The extension chooses where the depth is read. A format without a rule here, such as GIF or
    // JPEG, or a file that cannot be read gives -1.
    const QByteArray b = ReadFile(p);
    Decoded d;
    if (p.endsWith(".bmp"))
        return BmpDepth(p);
    if (p.endsWith(".tif"))
        return ReadTIFF(p, d) ? d.depth : -1;
    if (p.endsWith(".png"))
        return ReadPNG(p, d) ? d.depth : -1;
    // PCX spreads a pixel over planes, so the depth is a product: 8 bits in 3 planes give 24.
    if (p.endsWith(".pcx") && b.size() > 65)
        return uint8_t(b[3]) * uint8_t(b[65]);
    if (p.endsWith(".tga") && b.size() > 16)
        return uint8_t(b[16]);
    return -1;
}

// ImageMagick's decoding of files of one size in one run, top row first (each file's orientation
// applied), as 0x00BBGGRR values, one list a file; empty lists when it failed.
std::vector<std::vector<int32_t>> MagickPixels(const QStringList &files, int w, int h) {
    QStringList args;
    // The "[0]" takes only the first image of a file, so each file adds exactly one frame to the
    // output.
    for (const QString &f : files)
        args << f + "[0]";
    // Alpha is dropped and the samples are set to 8 bits, so each pixel arrives on standard output
    // as three plain bytes: red, green, blue.
    args << "-auto-orient"
         << "-alpha"
         << "off"
         << "-depth"
         << "8"
         << "rgb:-";
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    // Sized before anything can fail, so the caller gets one list a file even then and sees the
    // failure as a list without pixels.
    std::vector<std::vector<int32_t>> out(size_t(files.size()));
    const qsizetype frame = qsizetype(w) * h * 3;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return out;
    const QByteArray raw = p.readAllStandardOutput();
    // The frames come without separators. If one file had another size, every frame after it would
    // be shifted, so a wrong total is treated as failure.
    if (raw.size() != frame * files.size())
        return out;
    // The byte offset names the file: at 40 by 30 a frame is 3,600 bytes, so byte 3,600 starts the
    // second file's list.
    for (qsizetype i = 0; i < raw.size(); i += 3)
        out[size_t(i / frame)].push_back(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8) |
                                         (uint8_t(raw[i + 2]) << 16));
    return out;
}

// The options window's hand-over as the panel saves expect it: the chosen path, transparent and
// interlaced ("3"), 256 colours.
class PanelHost : public Host {
public:
    // Writes no file, unlike ContentHost, so a file found afterwards was written by the command
    // itself.
    bool ShowWindowModal(const QString &name) override {
        calls.push_back("window " + name);
        gFileToOpen = chosen;
        gDialogString = QStringLiteral("3");
        gDialogString2 = QStringLiteral("256");
        return true;
    }
};

TEST_F(SaveTest, EverySaveCommandWritesThePictureUprightAndUnmirrored) {
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    using Run = std::function<void(clsDocumentSaver &, Host &, const QString &)>;
    // Exact: every pixel. Either: every pixel, or every pixel black for white (a 1-bit PCX file: the
    // format's readers and ours take a set bit as white, ImageMagick 6 as black, whatever the
    // header's colour map says; which a release takes is its own choice). Near: within a small mean
    // difference, and far from the picture upside down and from its mirror image.
    enum class Compare { Exact, Either, Near };
    constexpr Compare Exact = Compare::Exact, Near = Compare::Near;
    // Wraps a menu command: the path becomes the answer of the dialog or the options window, so
    // the whole way from the menu to the file is run.
    auto command = [](auto call) -> Run {
        return [call](clsDocumentSaver &s, Host &h, const QString &p) {
            h.chosen = p;
            call(s, h);
        };
    };
    // Wraps a writer called directly, for the PNG writer that these cases reach without a menu
    // command; dialog and history are left out.
    auto writer = [](auto call) -> Run {
        return [call](clsDocumentSaver &s, Host &h, const QString &p) { call(s, h.image, p); };
    };
    const struct {
        const char *name;
        int colours; // of the picture (0: a gradient of 1,200 colours)
        Run run;
        int depth; // the bits a pixel stored (0: not checked)
        Compare compare;
    } cases[] = {
        {"s1.bmp", 2, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(4); }), 1, Exact},
        {"s4.bmp", 16, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(4); }), 4, Exact},
        {"s8.bmp", 200, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(4); }), 8, Exact},
        {"s8b.bmp", 200, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(2); }), 8, Exact},
        {"s24.bmp", 0, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(0); }), 24, Exact},
        {"s24b.bmp", 0, command([](auto &s, auto &) { s.mnuFileSaveBMPSubSub_Click(4); }), 24, Exact},
        {"direct.gif", 200, command([](auto &s, auto &) { s.mnuFileSaveGIFSub_Click(2); }), 0, Exact},
        {"panel.gif", 200, command([](auto &s, auto &) { s.mnuFileSaveGIFSub_Click(0); }), 0, Exact},
        {"q55.jpg", 0, command([](auto &s, auto &) { s.mnuFileSaveJPGSub_Click(0); }), 0, Near},
        {"q95.jpg", 0, command([](auto &s, auto &) { s.mnuFileSaveJPGSub_Click(4); }), 0, Near},
        {"own.jpg", 0, command([](auto &s, auto &) {
             gGdiPlusAvailable = false; // our own encoder
             s.mnuFileSaveJPGSub_Click(3);
             gGdiPlusAvailable = true;
         }),
         0, Near},
        {"p8.png", 200, command([](auto &s, auto &) { s.mnuFileSavePNGSub_Click(2); }), 8, Exact},
        {"p24.png", 0, command([](auto &s, auto &) { s.mnuFileSavePNGSub_Click(2); }), 24, Exact},
        {"own8.png", 200, writer([](auto &s, clsDIB &img, const QString &p) {
             // Uses the saver's own palette and dither objects, as handed out by its accessors.
             ASSERT_TRUE(WritePNGOwn(p, img, 3, true, -1, s.Pal(), s.PalDither()));
         }),
         8, Exact},
        {"own24.png", 0, writer([](auto &s, clsDIB &img, const QString &p) {
             ASSERT_TRUE(WritePNGOwn(p, img, 2, false, -1, s.Pal(), s.PalDither()));
         }),
         24, Exact},
        {"t1.tif", 2, command([](auto &s, auto &) { s.mnuFileSaveTIFFSub_Click(0); }), 1, Exact},
        {"t4.tif", 16, command([](auto &s, auto &) { s.mnuFileSaveTIFFSub_Click(0); }), 4, Exact},
        {"t8.tif", 200, command([](auto &s, auto &) { s.mnuFileSaveTIFFSub_Click(0); }), 8, Exact},
        {"t24.tif", 0, command([](auto &s, auto &) { s.mnuFileSaveTIFFSub_Click(0); }), 24, Exact},
        {"bw.tif", 2, command([](auto &s, auto &) { s.mnuFileSaveTIFFSub_Click(2); }), 1, Exact},
        {"s8.tga", 200, command([](auto &s, auto &) { s.SaveAsTGA(); }), 8, Exact},
        {"s24.tga", 0, command([](auto &s, auto &) { s.SaveAsTGA(); }), 24, Exact},
        {"s1.pcx", 2, command([](auto &s, auto &) { s.SaveAsPCX(); }), 1, Compare::Either},
        {"s8.pcx", 200, command([](auto &s, auto &) { s.SaveAsPCX(); }), 8, Exact},
        {"s24.pcx", 0, command([](auto &s, auto &) { s.SaveAsPCX(); }), 24, Exact},
    };
    // Within the limits of MakeDistinct's gradient, and unequal, so that swapped sides would show.
    const int W = 40, H = 30;
    QStringList files;
    // Every file is written first and all are decoded together afterwards, which starts the
    // outside program once instead of once for each case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PanelHost host;
        MakeDistinct(host.image, W, H, c.colours);
        // A condition for the test itself: with equal rows or columns a flipped file might pass
        // unseen.
        ASSERT_TRUE(RowsAndColumnsDiffer(host.image));
        clsDocumentSaver saver(host);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        ui::MsgBoxService::PushAnswer(ui::vbNo); // "Load the saved file?"
        // A global the saves may read, set again so that no case inherits it from the one before.
        gPickedColor = -1;
        const QString p = Path(c.name);
        c.run(saver, host, p);
        ASSERT_TRUE(QFile::exists(p)) << ui::MsgBoxService::Prompts().join('|').toStdString();
        if (c.depth) {
            EXPECT_EQ(StoredDepth(p), c.depth);
        }
        // Added in the order of the table, which is what lets read[k] be matched with cases[k]
        // below.
        files << p;
    }
    const auto read = MagickPixels(files, W, H);
    for (size_t k = 0; k < read.size(); ++k) {
        const auto &c = cases[k];
        const auto &px = read[k];
        SCOPED_TRACE(c.name);
        // Catches the empty lists of a failed decoding before the pixels are indexed.
        ASSERT_EQ(px.size(), size_t(W * H));
        clsDIB original;
        // Built again from the same recipe: the host of the first loop is gone, and a writer may
        // have reduced its picture in place.
        MakeDistinct(original, W, H, c.colours);
        if (c.compare != Near) {
            // The first pixel decides for the whole file. If it differs in an Either case, all
            // pixels are compared inverted: 0x000000 ^ 0xFFFFFF is 0xFFFFFF. A file that is only
            // partly inverted still fails.
            const int32_t flip = c.compare == Compare::Either && px[0] != Get(original, 0, 0) ? 0xFFFFFF : 0;
            // Counts every wrong pixel but remembers the place of the first, since the position is
            // stored only while the count is still 0.
            int wrong = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if ((px[size_t(y * W + x)] ^ flip) != Get(original, x, y) && wrong++ == 0)
                        firstX = x, firstY = y;
            EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY
                                << (flip ? " (as its negative)" : "");
        } else {
            // Mean channel differences to the picture, to it upside down and to its mirror image.
            double same = 0, flipped = 0, mirrored = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int32_t v = px[size_t(y * W + x)];
                    same += ChannelDiff(v, Get(original, x, y));
                    // Row 0 of the file is set against row 29 of the picture; the mirrored sum
                    // does the same with columns 0 and 39.
                    flipped += ChannelDiff(v, Get(original, x, H - 1 - y));
                    mirrored += ChannelDiff(v, Get(original, W - 1 - x, y));
                }
            // Averages over 1,200 pixels. A small first value alone could come from a picture that
            // looks much the same when flipped, so the other two must also be clearly large.
            EXPECT_LT(same / (W * H), 6);
            EXPECT_GT(flipped / (W * H), 40);
            EXPECT_GT(mirrored / (W * H), 40);
        }
    }
}

TEST_F(SaveTest, AnAbandonedPNGPanelLeavesTheHistory) {
    Host host; // no options window registered: the panel cannot run
    MakeColours(host.image, 20, 10, 3);
    clsDocumentSaver saver(host);
    // The window answers false, which the command must treat as given up: nothing written, no
    // history restarted.
    saver.mnuFileSavePNGSub_Click(0);
    EXPECT_FALSE(host.Called("restart"));
    gGdiPlusAvailable = false;
    // The direct save needs the graphics library, so without it the user must get a message that
    // says so.
    saver.mnuFileSavePNGSub_Click(2);
    EXPECT_TRUE(ui::MsgBoxService::Log().back().prompt.startsWith("GDIplus.dll not found."));
    gGdiPlusAvailable = true;
}

// The options window after a write that failed: no file handed back, the one it was meant for in
// gDialogString.
class FailingPanelHost : public Host {
public:
    // Returns true although nothing was written, since the window did run. The empty gFileToOpen
    // is what tells the command that there is no file, and gDialogString carries the path for the
    // message.
    bool ShowWindowModal(const QString &) override {
        gFileToOpen.clear();
        gDialogString = chosen;
        gDialogFlag = -1;
        return true;
    }
};

TEST_F(SaveTest, APNGPanelThatCouldNotWriteNamesTheFileAndTheReason) {
    FailingPanelHost host;
    MakeColours(host.image, 20, 10, 3);
    clsDocumentSaver saver(host);
    // The folders in this path are never created, which gives the reason expected in the message.
    host.chosen = Path("no/such/folder/p.png");
    saver.mnuFileSavePNGSub_Click(0);
    EXPECT_FALSE(host.Called("restart"));
    // The window failed, but the command reports it, in the same two-line form as a failure of its
    // own writers.
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              savetext::FailedToFile() + "\r\n" + host.chosen + ": No such file or directory");
}

} // namespace
