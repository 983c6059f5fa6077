// The comparison window: loads through the open dialog, the difference image and its counts
// against ImageMagick (compare -metric AE, identify -format %k), the base choice, the refusals,
// the zoom limits, the readouts, the BMP and clipboard outputs and the hand-over to the opener.
#include "dialogs/secondimage/SecondImage_testkit.h"
#include "dialogs/secondimage/frmQvImgDiff.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/sys/OutsideTools_testkit.h"
#include "platform/ui/Constants.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>

namespace {

using dlgtest::Rgb;

// Each test writes its pictures with Bmp, opens the window through Run and works it by calling the
// click handlers directly, with dialog and message box answers queued beforehand. What the window
// said is then read back as the list Shown() gives, so the order of the clicks decides the order
// of the expected messages.
class ImgDiff : public sectest::SecondImageTest {
protected:
    void Run(const std::function<void(frmQvImgDiff &)> &act) {
        // Both globals are emptied before the window opens, so a value found in them after Run was
        // put there during this run and not by an earlier test.
        gDialogMode = 0;
        gDialogString.clear();
        DialogTest::Run<frmQvImgDiff>("frmQvImgDiff", act);
    }
    // A w x h BMP, each pixel from fn(x, y) counted from the top-left.
    QString Bmp(const QString &name, int w, int h, const std::function<uint32_t(int, int)> &fn) {
        // Rows are stored bottom-up: with h = 100 the top row y = 0 goes to stored row 99. A
        // colour holds red in its low byte and blue in its third, while the bitmap wants blue
        // first, so c >> 16 fills byte 0 and the plain low byte fills byte 2. The fourth byte
        // stays as CreateBlankDIB made it.
        clsDIB d;
        d.CreateBlankDIB(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = fn(x, y);
                d.DIBBitsPtr()[size_t(h - 1 - y) * size_t(d.BytesPerScanline()) + size_t(x) * 4 + 0] =
                    uint8_t(c >> 16);
                d.DIBBitsPtr()[size_t(h - 1 - y) * size_t(d.BytesPerScanline()) + size_t(x) * 4 + 1] =
                    uint8_t(c >> 8);
                d.DIBBitsPtr()[size_t(h - 1 - y) * size_t(d.BytesPerScanline()) + size_t(x) * 4 + 2] =
                    uint8_t(c);
            }
        // An EXPECT and not an ASSERT, because an ASSERT can only return from a void function.
        // After a failed save the path is still returned and the test goes on.
        EXPECT_TRUE(d.Save_DIB_To_File(Path(name), d));
        return Path(name);
    }
    void Load(frmQvImgDiff &w, int i, const QString &path) {
        // The path has to be queued before the click, since the open dialog takes its answer from
        // the queue while the click is running.
        ui::DialogService::PushPath(path);
        w.cmdLoad_Click(int16_t(i));
    }
};

TEST_F(ImgDiff, FindDiffCountsAsImageMagickAndShowsTheOtherPicturesColours) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    // 100 x 100: 25 pixels differ; three colours against five.
    const QString a = Bmp("a.bmp", 100, 100, [](int x, int) {
        // Columns 0 to 49 are red, 50 to 89 black and 90 to 99 blue, which makes the three
        // colours.
        return x < 50 ? Rgb(255, 0, 0) : x < 90 ? 0u : Rgb(0, 0, 255);
    });
    const QString b = Bmp("b.bmp", 100, 100, [](int x, int y) {
        // A block of 5 x 5 = 25 pixels inside the red half: columns 10 and 11 are green, 12 to 14
        // are (9, 9, 9). With the three colours around it that makes five.
        if (x >= 10 && x < 15 && y >= 20 && y < 25)
            return x < 12 ? Rgb(0, 255, 0) : Rgb(9, 9, 9);
        return x < 50 ? Rgb(255, 0, 0) : x < 90 ? 0u : Rgb(0, 0, 255);
    });
    // compare prints its metric on standard error, so that channel is read and the count is taken
    // out of its text. Its exit code is no measure here, as it is also non-zero when the pictures
    // merely differ.
    const QByteArray ae = [&] {
        QProcess p;
        p.start(QStringLiteral("compare"), {"-metric", "AE", a, b, "null:"});
        p.waitForFinished(60000);
        return testtools::CountOfAE(p.readAllStandardError()).toUtf8();
    }();
    const QByteArray k1 = sectest::ToolOutput("identify", {"-format", "%k", a});
    const QByteArray k2 = sectest::ToolOutput("identify", {"-format", "%k", b});
    Run([&](frmQvImgDiff &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Find differences between two pictures"));
        EXPECT_TRUE(w.optPicBase(0).Value());
        Load(w, 0, a);
        Load(w, 1, b);
        EXPECT_EQ(w.lblSizeBPP(1).Caption(), QStringLiteral("100 x 100"));
        EXPECT_EQ(w.txbFileName(0).Text(), QStringLiteral("Pic 1:   a.bmp"));
        // Button 0 runs the comparison, button 1 reports its stored results and button 2 leaves
        // the window. The report further down therefore needs this click first.
        w.cmdImgDiff_Click(0);
        EXPECT_EQ(QByteArray::number(w.DiffPixelCount), ae);
        EXPECT_EQ(QByteArray::number(w.ColorCount1), k1);
        EXPECT_EQ(QByteArray::number(w.ColorCount2), k2);
        const clsDIB &d = w.ViewportA2.DIB;
        EXPECT_EQ(Px(d, 10, 20), Rgb(0, 255, 0)) << "Pic 2's colour on Pic 1 as base";
        EXPECT_EQ(Px(d, 60, 60), 0xFFFFFFu);
        // Emptying the log makes the next message the first entry, whatever the comparison itself
        // has shown.
        ui::MsgBoxService::ClearLog();
        w.cmdImgDiff_Click(1);
        EXPECT_EQ(Shown().value(0),
                  QStringLiteral("Image 1 has 3 colors and Image 2 has 5 colors.\r\n\r\n"
                                 "Diff in color count: -2\r\n\r\nDiff found at:  25 pixels."));
        // Pic 2 as base: Pic 1's colours at the same places.
        w.optPicBase(1).setValue(true);
        // Choosing the base alone rebuilds the image, with no new comparison click. The two points
        // are opposite corners of the block, green and (9, 9, 9) before, and both are now the red
        // that Pic 1 has there.
        EXPECT_EQ(Px(w.ViewportA2.DIB, 10, 20), Rgb(255, 0, 0));
        EXPECT_EQ(Px(w.ViewportA2.DIB, 14, 24), Rgb(255, 0, 0));
        EXPECT_EQ(Px(w.ViewportA2.DIB, 60, 60), 0xFFFFFFu);
        w.cmdImageDiff_Click(0);
        // With Pic 2 as base all 25 differing pixels are red, so red and the white background give
        // 2 colours.
        EXPECT_TRUE(Shown().last().contains(QStringLiteral("background color of white):    2\r\n\r\n")));
        w.cmdImgDiff_Click(2);
    });
    EXPECT_EQ(gDialogMode, 0) << "Exit hands nothing over";
}

TEST_F(ImgDiff, RefusalsOfMissingDifferentAndSamePicturesAndNoDifference) {
    const QString a = Bmp("a.bmp", 64, 48, [](int x, int) { return Rgb(x, 0, 0); });
    // The same pixels as a.bmp under another name. This pair gets past the same-file refusal and
    // reaches the one for pictures without a difference.
    const QString c = Bmp("c.bmp", 64, 48, [](int x, int) { return Rgb(x, 0, 0); });
    const QString tall = Bmp("t.bmp", 48, 64, [](int, int) { return 0u; });
    Run([&](frmQvImgDiff &w) {
        w.cmdImgDiff_Click(0);
        w.cmdImgDiff_Click(1);
        w.cmdImageDiff_Click(1);
        w.cmdColorCount_Click(1);
        Load(w, 0, a);
        Load(w, 1, a);
        w.cmdImgDiff_Click(0);
        Load(w, 1, c);
        w.cmdImgDiff_Click(0);
        EXPECT_EQ(w.ViewportA2.DIB.DIBhDIB(), 0u);
        w.optPicBase(1).setValue(true); // nothing to rebuild
        // 48 x 64 holds as many pixels as 64 x 48, namely 3072, so the refusal has to come from
        // comparing the sides and not the pixel counts.
        Load(w, 1, tall);
        w.cmdImgDiff_Click(0);
        w.cmdColorCount_Click(0);
    });
    // The list is compared whole, which also proves that the loads and the change of base showed
    // no message. The last count is 64 because the red value runs with the column from 0 to 63.
    EXPECT_EQ(Shown(), (QStringList{"Please load two images first.", "No diff processed yet",
                                    "No difference processed yet.", "Pic 2 not loaded yet.",
                                    "Two images are from the same file.",
                                    "No any difference found betweeen two images.",
                                    "Two images are of different sizes", "Color Count of Pic 1:    64"}));
}

TEST_F(ImgDiff, OnlyTheFourthByteDiffersOrTheDiffIsAllWhite) {
    clsDIB d1, d2;
    // Columns and rows 6 to 9 are black, 4 x 4 = 16 pixels on white. Pic 2 is white throughout, so
    // the differing pixels take white as the other picture's colour and the difference image ends
    // up in one colour although 16 pixels differ.
    const QString a = Bmp("a.bmp", 20, 20,
                          [](int x, int y) { return x > 5 && x < 10 && y > 5 && y < 10 ? 0u : 0xFFFFFFu; });
    const QString b = Bmp("b.bmp", 20, 20, [](int, int) { return 0xFFFFFFu; });
    Run([&](frmQvImgDiff &w) {
        Load(w, 0, a);
        Load(w, 1, b);
        // Alpha bytes differ everywhere: still no difference.
        w.ViewportA1.DIB.DIBBitsPtr()[3] = 7;
        // The byte just changed belongs to the first stored pixel, the bottom-left one, which is
        // white in both pictures. The count has to stay 16, so the fourth byte takes no part in
        // the comparison.
        w.cmdImgDiff_Click(0);
        EXPECT_EQ(w.DiffPixelCount, 16);
        ui::MsgBoxService::ClearLog();
        w.cmdImageDiff_Click(0);
        w.cmdImageDiff_Click(1);
        // No path is queued for this save. The refusal has to come before the file dialog is
        // opened.
        w.cmdImageDiff_Click(2);
        w.cmdImageDiff_Click(3);
        ASSERT_EQ(Shown().size(), 4);
        EXPECT_TRUE(Shown()[0].contains(QStringLiteral("):    1\r\n")));
        for (int i = 1; i < 4; ++i)
            EXPECT_TRUE(
                Shown()[i].startsWith(QStringLiteral("The image showing diff has only a single color,")));
        w.cmdImgDiff_Click(2);
    });
    EXPECT_EQ(ui::DialogService::PendingAnswers(), 0u);
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(ImgDiff, ZoomSharedByTheViewersAndItsLimits) {
    // The list index is the zoom minus 1. A width of 9000 gives 27000 at zoom 3, within the limit
    // of 32760, and 36000 at zoom 4, beyond it.
    const QString wide = Bmp("w.bmp", 9000, 10, [](int, int) { return 0u; });
    // 3000 x 3000 at zoom 2 is 6000 x 6000 = 36,000,000 pixels. Each side is far below 32760, so
    // only the limit on the area can refuse it.
    const QString big = Bmp("b.bmp", 3000, 3000, [](int, int) { return 0u; });
    Run([&](frmQvImgDiff &w) {
        w.cmdZoom_Click(0);
        w.cmdZoom_Click(0);
        EXPECT_EQ(w.cboMagnify->ListIndex(), 2) << "without pictures only the list moves";
        Load(w, 0, wide);
        EXPECT_EQ(w.cboMagnify->ListIndex(), 0) << "the first picture comes at zoom 1";
        EXPECT_EQ(w.ViewportA0.Magnify(), 1);
        w.cmdZoom_Click(0);
        w.cmdZoom_Click(0);
        w.cmdZoom_Click(0); // 36000 wide: refused silently
        EXPECT_EQ(w.ViewportA0.Magnify(), 3);
        EXPECT_EQ(w.ViewportA2.Magnify(), 3);
        ui::MsgBoxService::ClearLog();
        // Index 3 asks for zoom 4. The list reports the refusal, while the zoom button only leaves
        // things as they are.
        w.cboMagnify->setListIndex(3);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("Will result in W or H exceeding the max 32760")});
        EXPECT_EQ(w.cboMagnify->ListIndex(), 2) << "back to the zoom in force";
        // Button 2 goes from zoom 3 straight back to 1, whereas button 1 takes one step down.
        w.cmdZoom_Click(2);
        EXPECT_EQ(w.ViewportA0.Magnify(), 1);
        w.cmdZoom_Click(1);
        EXPECT_EQ(w.ViewportA0.Magnify(), 1) << "zoom out at 1 does nothing";
        w.cmdZoom_Click(0);
        w.cmdZoom_Click(0);
        Load(w, 1, Bmp("w2.bmp", 9000, 10, [](int, int) { return 1u; }));
        EXPECT_EQ(w.ViewportA1.Magnify(), 3) << "a picture loads at the zoom in force";
        w.cmdImgDiff_Click(2);
    });
    Run([&](frmQvImgDiff &w) {
        // Only Pic 2 is loaded in this new window, so the limits must also hold while the first
        // viewer is empty.
        Load(w, 1, big);
        ui::MsgBoxService::ClearLog();
        // The log was emptied before this click, and the single message expected after the list is
        // used shows that the button refused without one.
        w.cmdZoom_Click(0);
        EXPECT_EQ(w.ViewportA1.Magnify(), 1);
        w.cboMagnify->setListIndex(1);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral(
                               "Will result in W x H exceeding the max set (25,000,000 pixels).")});
        EXPECT_EQ(w.cboMagnify->ListIndex(), 0);
        EXPECT_EQ(w.ViewportA1.Magnify(), 1);
    });
}

TEST_F(ImgDiff, ReadoutsOverThePicturesAndTheDifference) {
    const QString a = Bmp("a.bmp", 30, 30, [](int, int) { return Rgb(255, 0, 0); });
    const QString b =
        Bmp("b.bmp", 30, 30, [](int x, int) { return x < 15 ? Rgb(0, 0, 255) : Rgb(255, 0, 0); });
    Run([&](frmQvImgDiff &w) {
        Load(w, 0, a);
        Load(w, 1, b);
        w.cmdImgDiff_Click(0);
        // The readout handler is called directly with viewer, x, y and colour, in place of a real
        // pointer over the picture.
        w.Viewport_MonitorXYdata(0, 3, 4, int32_t(Rgb(255, 0, 0)));
        EXPECT_EQ(w.lblXYdisp(0).Caption(), QStringLiteral("x = 3   y = 4   RGB(255, 0, 0)"));
        // Column 10 lies in the blue part of Pic 2, so the two pictures differ there and both
        // colours are read out, Pic 1's red beside Pic 2's blue.
        w.Viewport_MonitorXYdata(2, 10, 20, int32_t(Rgb(0, 0, 255)));
        EXPECT_EQ(
            w.lblXYdisp(2).Caption(),
            QStringLiteral("  x = 10   y = 20     [Diff)     Pic1  RGB(255, 0, 0)     Pic2  RGB(0, 0, 255)"));
        EXPECT_TRUE(w.picColor(0).Visible());
        EXPECT_EQ(w.picColor(1).BackColor(), int32_t(Rgb(0, 0, 255)));
        // Column 20 is red in both pictures. The white passed in is only the difference image's
        // mark for agreement, and the readout gives the pictures' own red instead.
        w.Viewport_MonitorXYdata(2, 20, 20, 0xFFFFFF);
        EXPECT_EQ(w.lblXYdisp(2).Caption(),
                  QStringLiteral("  x = 20   y = 20     [Same)     RGB(255, 0, 0)"));
        w.Viewport_NotifyViewportMouseMove();
        EXPECT_EQ(w.lblXYdisp(0).Caption(), QString());
        EXPECT_FALSE(w.picColor(0).Visible());
        // Picking a new file empties the difference image before it is decoded, even if that fails.
        Load(w, 1, WriteBytes("broken.bmp", "BM"));
        EXPECT_EQ(w.ViewportA2.DIB.DIBhDIB(), 0u);
        EXPECT_EQ(w.ViewportA1.DIB.DIBWidth(), 30) << "the failed load keeps Pic 2";
    });
}

TEST_F(ImgDiff, SaveWritesABMPBesideAndAProtectedFileStays) {
    if (!dlgtest::HaveConvert())
        GTEST_SKIP();
    const QString a = Bmp("a.bmp", 20, 10, [](int, int) { return 0u; });
    const QString b = Bmp("b.bmp", 20, 10, [](int x, int) { return x < 5 ? Rgb(0, 128, 255) : 0u; });
    const QString out = Path("ImgDiff.bmp"), locked = Path("locked.bmp");
    WriteBytes("ImgDiff.bmp", "old");
    WriteBytes("locked.bmp", "old");
    // Without write permission the save has to stop with a message. The content is checked again
    // once the window is closed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    Run([&](frmQvImgDiff &w) {
        Load(w, 0, a);
        Load(w, 1, b);
        w.cmdImgDiff_Click(0);
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(out);
        w.cmdImageDiff_Click(2);
        // The old ImgDiff.bmp is replaced without a question from the window, as this is the first
        // message. A question comes only when the window itself has changed the name, as with
        // diff.png below.
        EXPECT_EQ(Shown().value(0), QStringLiteral("Save to ") + out);
        EXPECT_EQ(ui::DialogService::LastFileRequest().defaultExt, QStringLiteral("bmp"));
        ui::DialogService::PushPath(locked);
        w.cmdImageDiff_Click(2);
        EXPECT_EQ(Shown().value(1), QStringLiteral("File is read only."));
        // A name typed with another extension: the BMP data goes under that name with ".bmp" after
        // it; a file of that name is replaced only when the user agrees.
        ui::DialogService::PushPath(Path("diff.png"));
        w.cmdImageDiff_Click(2);
        EXPECT_EQ(Shown().value(2), QStringLiteral("Save to ") + Path("diff.png.bmp"));
        EXPECT_FALSE(QFileInfo::exists(Path("diff.png")));
        QFile bmp(Path("diff.png.bmp"));
        EXPECT_TRUE(bmp.open(QIODevice::ReadOnly) && bmp.read(2) == "BM");
        // diff.png.bmp now exists from the save before, so the same typed name leads to the
        // question, and No must end the save.
        ui::DialogService::PushPath(Path("diff.png"));
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdImageDiff_Click(2);
        EXPECT_EQ(Shown().value(3),
                  Path("diff.png.bmp") + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
        // The question is the fourth message. A save after it would have added a fifth.
        EXPECT_EQ(Shown().size(), 4) << "nothing saved";
        // Copy to the clipboard.
        w.cmdImageDiff_Click(1);
    });
    // ImageMagick reads what was written: 24 bits, the difference at the left.
    EXPECT_EQ(sectest::ToolOutput("identify", {"-format", "%w %h %[bit-depth]", out}), QByteArray("20 10 8"));
    // Takes the single pixel at column 2, row 3 as raw RGB bytes. The expected array is given its
    // length of 3 because its first byte is zero and would otherwise end the string.
    const QByteArray px = sectest::ToolOutput("convert", {out, "-crop", "1x1+2+3", "-depth", "8", "RGB:-"});
    EXPECT_EQ(px, QByteArray("\x00\x80\xff", 3));
    QFile f(locked);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".ImgDiff")).size(), 0)
        << "no file is left beside";
    sys::ClipImage clip;
    ASSERT_TRUE(sys::OpenClipboard(0));
    ASSERT_TRUE(sys::GetClipboardImage(clip));
    sys::CloseClipboard();
    EXPECT_EQ(clip.width, 20);
    // The clipboard image has four bytes a pixel in the order blue, green, red, alpha. Column 2 of
    // row 3 at width 20 starts at (3 * 20 + 2) * 4 = 248, so red is byte 250 and blue byte 248.
    EXPECT_EQ(clip.bgra[(3 * 20 + 2) * 4 + 2], 0x00) << "red of a differing pixel";
    EXPECT_EQ(clip.bgra[(3 * 20 + 2) * 4 + 0], 0xFF) << "blue of a differing pixel";
}

TEST_F(ImgDiff, HandOverWritesTheTemporaryFileAndAFailureLeavesNothingToOpen) {
    const QString a = Bmp("a.bmp", 20, 10, [](int, int) { return 0u; });
    const QString b = Bmp("b.bmp", 20, 10, [](int x, int) { return x < 5 ? Rgb(0, 128, 255) : 0u; });
    const QString temp = ProgramTempFolder() + QStringLiteral("tmpFromImgDiff.bmp");
    QFile::remove(temp);
    Run([&](frmQvImgDiff &w) {
        Load(w, 0, a);
        Load(w, 1, b);
        w.cmdImgDiff_Click(0);
        // Answering No must leave the window open and the mode at 0, so the opener finds nothing
        // to fetch.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdImageDiff_Click(3);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(gDialogMode, 0);
        // A folder in the way of the temporary file: the hand-over fails and names nothing.
        ASSERT_TRUE(QDir().mkpath(temp));
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdImageDiff_Click(3);
        EXPECT_EQ(Shown().last(), QStringLiteral("Failed to save to temp file."));
        EXPECT_EQ(gDialogMode, 0);
        EXPECT_EQ(gDialogString, QString());
        EXPECT_TRUE(QDir(ProgramTempFolder())
                        .entryList(QDir::Hidden | QDir::Files)
                        .filter(QStringLiteral("tmpFromImgDiff"))
                        .isEmpty())
            << "no partial file is left";
        EXPECT_TRUE(w.IsLoaded());
        // With the folder gone the same click can succeed. It closes the window itself, so no exit
        // click follows.
        ASSERT_TRUE(QDir().rmdir(temp));
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdImageDiff_Click(3);
    });
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_EQ(gDialogString, temp);
    clsDIB back;
    ASSERT_TRUE(back.CreateDIBFromFile(temp, kPictureLimit, false));
    EXPECT_EQ(back.DIBbpp(), 24) << "the difference image carries no alpha";
    clsDIB shown;
    // The file comes back with 24 bits a pixel, so it is painted into a blank bitmap of its size
    // and Px reads that one.
    ASSERT_TRUE(shown.CreateBlankDIB(back.DIBWidth(), back.DIBHeight()));
    shown.PaintFromDIBtoDIB(back, shown);
    EXPECT_EQ(Px(shown, 2, 3), Rgb(0, 128, 255));
    EXPECT_EQ(Px(shown, 12, 3), 0xFFFFFFu);
    QFile::remove(temp);
}

} // namespace

namespace {

// A write that fails part-way (files capped at 100 bytes in a child process) reports the failure
// and leaves the old file whole: the new one is written beside it first.
TEST_F(ImgDiff, AFailedSaveKeepsTheOldFile) {
    // In this style the child runs the test binary afresh up to the death test, so the pictures
    // are written in the child as well, before any limit is set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString a = Bmp("a.bmp", 20, 10, [](int, int) { return 0u; });
    const QString b = Bmp("b.bmp", 20, 10, [](int x, int) { return x < 5 ? Rgb(0, 128, 255) : 0u; });
    const QString out = Path("ImgDiff.bmp");
    WriteBytes("ImgDiff.bmp", "old");
    EXPECT_EXIT(
        {
            Run([&](frmQvImgDiff &w) {
                Load(w, 0, a);
                Load(w, 1, b);
                w.cmdImgDiff_Click(0);
                // By default this signal ends a process that writes beyond its size limit.
                // Ignored, it lets the write fail with an error that the window can report, here
                // as "File too large".
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit cap{};
                // The pixels alone need 20 x 10 x 3 = 600 bytes, so the write breaks off part-way.
                // The cap comes after the loads and dies with the child.
                cap.rlim_cur = cap.rlim_max = 100;
                if (setrlimit(RLIMIT_FSIZE, &cap) != 0)
                    std::_Exit(3);
                ui::MsgBoxService::ClearLog();
                ui::DialogService::PushPath(out);
                w.cmdImageDiff_Click(2);
                QFile f(out);
                const bool kept = f.open(QIODevice::ReadOnly) && f.readAll() == "old";
                const bool told = Shown() == QStringList{QStringLiteral("Failed to save to file.\r\n") + out +
                                                         QStringLiteral(": File too large")};
                const bool clean = QDir(dir.path())
                                       .entryList(QDir::Hidden | QDir::Files)
                                       .filter(QStringLiteral(".ImgDiff"))
                                       .isEmpty();
                // The exit code names what failed: 1 the old file was lost, 2 the message was
                // wrong, 4 a partial file stayed, 3 the cap could not be set, 5 the window
                // returned before reaching this line.
                std::_Exit(!kept ? 1 : !told ? 2 : !clean ? 4 : 0);
            });
            std::_Exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
