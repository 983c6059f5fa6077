// The desktop capture window over a fixture screen: the rectangle and its region, the view shift,
// saves read back by libjpeg and compared pixel for pixel, the clipboard, the hand-over to the
// canvas, the colour picker, and the hand-over of nothing when the capture fails or is left.
#include "files/files_testkit.h"
#include "files/frmDesktop.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/DesktopCapture.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>

namespace {

// The fixture screen: every pixel tells its place.
QRgb ScreenColor(int x, int y) {
    // Each channel wraps at 256, so (100, 100) gives red 300 & 255 = 44, green 500 & 255 = 244 and
    // blue 300 & 255 = 44. The factors 3 and 5 are odd, so a crop that is off by fewer than 256
    // pixels along one axis shows other colours; the pattern repeats after 256.
    return qRgb((x * 3) & 0xFF, (y * 5) & 0xFF, (x + 2 * y) & 0xFF);
}
// The default size matters to the callers: the toolbar positions and the whole-screen comparisons
// below are worked out for 640 by 400.
QImage FixtureScreen(int w = 640, int h = 400) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, ScreenColor(x, y));
    return img;
}
// True when img equals the fixture's part at (x0, y0) (row offset dy for a shifted view).
bool EqualsCrop(const QImage &img, int x0, int y0, int w, int h, int dy = 0) {
    // The size test comes first so that pixel() stays within the image. It also rejects a file
    // that could not be read, since a null QImage is 0 by 0.
    if (img.width() != w || img.height() != h)
        return false;
    // The mask drops the alpha byte and compares red, green and blue. With y0 = 100 and dy = 47,
    // row 0 of the crop must match screen row 53.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (ScreenColor(x0 + x, y0 + y - dy) & 0xFFFFFF))
                return false;
    return true;
}

// Puts the made-up screen in place of the real one for the length of each test, so expected pixels
// can be computed with ScreenColor.
class DesktopTest : public filestest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        sys::setDesktopGrabber([] { return FixtureScreen(); });
    }
    void TearDown() override {
        // The grabber is set globally, so it is taken out here and does not reach tests that run
        // later.
        sys::setDesktopGrabber(nullptr);
        FilesTest::TearDown();
    }
    // Calls the handlers directly, without the event queue: press, a motion to the halfway point,
    // a motion to the end, and a release at that same end. Coordinates are window pixels, and the
    // end may lie above or left of the start.
    static void Drag(frmDesktop &f, float x1, float y1, float x2, float y2) {
        f.Form_MouseDown(ui::vbLeftButton, 0, x1, y1);
        f.Form_MouseMove(ui::vbLeftButton, 0, (x1 + x2) / 2, (y1 + y2) / 2);
        f.Form_MouseMove(ui::vbLeftButton, 0, x2, y2);
        f.Form_MouseUp(ui::vbLeftButton, 0, x2, y2);
    }
    // Joined without a separator, so gTempFolder has to end in one.
    QString capFile() const { return gTempFolder + QStringLiteral("tmpCapRegion.bmp"); }
};

TEST_F(DesktopTest, RegionLoadedToCanvasIsTheCropInEitherDragDirection) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        // Without this, the file written by the first pass could satisfy the check in the second.
        QFile::remove(capFile());
        // A failing ASSERT inside the body leaves only the lambda; the checks after Run are still
        // reached.
        Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
            ASSERT_FALSE(f.mLoadFailed);
            EXPECT_EQ(f.mScreenWidth, 640);
            EXPECT_TRUE(f.picToolbar.Visible());
            // The toolbar spans the screen (it was hidden when the window took the screen's
            // size) and its buttons end 15 pixels before the right edge.
            EXPECT_EQ(f.picToolbar.ScaleWidth(), 640);
            EXPECT_EQ(f.fraButtons.widget()->geometry(), QRect(640 - 237 - 15, 2, 237, 33));
            EXPECT_EQ(f.imgCaption.widget()->geometry(), QRect(4, 12, 202, 19));
            // The frame starts at 640 - 252 = 388, which is its width of 237 plus the margin of
            // 15, and the button sits 106 pixels into it.
            EXPECT_EQ(f.cmdSave.widget()->mapTo(f.window(), QPoint(0, 0)), QPoint(640 - 252 + 106, 10));
            EXPECT_EQ(f.cboFileFormat.Text(), QStringLiteral("JPG"));
            EXPECT_FALSE(f.cmdUpDown(1).Enabled());
            if (reverse)
                Drag(f, 199, 149, 100, 100);
            else
                Drag(f, 100, 100, 199, 149);
            // The reversed drag starts at (199, 149), yet mX1 must be 100 and mY2 149: the corners
            // are put in order by the time the button is released.
            EXPECT_TRUE(f.mRegionDrawn);
            EXPECT_FLOAT_EQ(f.mX1, 100);
            EXPECT_FLOAT_EQ(f.mY2, 149);
            f.cmdLoadToCanvas_Click();
        });
        EXPECT_EQ(gCancelFlag, 0);
        EXPECT_EQ(gDialogMode, 1);
        EXPECT_EQ(gDialogString, capFile());
        // The crop is the coordinate difference plus two: 199 - 100 + 2 = 101 wide and 149 - 100 +
        // 2 = 51 high. The other tests expect their sizes by the same sum.
        EXPECT_TRUE(EqualsCrop(QImage(capFile()), 100, 100, 101, 51));
    }
}

// A release that waits in the queue behind a motion (a quick drag) ends the rectangle where that
// motion went.
TEST_F(DesktopTest, AReleaseQueuedBehindAMotionEndsTheRectangleThere) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        QWidget *w = f.clientWidget();
        f.Form_MouseDown(ui::vbLeftButton, 0, 100, 100);
        const QPointF end(220, 180);
        // The release is posted before the motion handler is called, so it is already waiting
        // while that handler runs. postEvent takes ownership of the event, which is why it is
        // created with new and not deleted here.
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, end, w->mapToGlobal(end),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        f.Form_MouseMove(ui::vbLeftButton, 0, float(end.x()), float(end.y()));
        // Delivers the release if it is still queued.
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.mRegionDrawn);
        EXPECT_FLOAT_EQ(f.mX2, 220);
        EXPECT_FLOAT_EQ(f.mY2, 180);
        // A release away from the last reported motion ends the rectangle at the release.
        f.Form_MouseDown(ui::vbLeftButton, 0, 300, 300);
        f.Form_MouseMove(ui::vbLeftButton, 0, 320, 330);
        f.Form_MouseUp(ui::vbLeftButton, 0, 400, 370);
        EXPECT_TRUE(f.mRegionDrawn);
        EXPECT_FLOAT_EQ(f.mX2, 400);
        EXPECT_FLOAT_EQ(f.mY2, 370);
        f.cmdExit_Click();
    });
}

TEST_F(DesktopTest, RectangleIsDashedInTwoGreysAndClearedBackToTheScreen) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        f.Form_MouseDown(ui::vbLeftButton, 0, 100, 100);
        f.Form_MouseMove(ui::vbLeftButton, 0, 180, 160);
        // The two points lie six pixels apart on the top edge and must fall in dashes of different
        // grey. Which grey comes first depends on the dash phase, so both orders are accepted.
        const int32_t a = f.Point(100, 100), b = f.Point(106, 100);
        EXPECT_TRUE((a == 0x606060 && b == 0xC0C0C0) || (a == 0xC0C0C0 && b == 0x606060)) << a << " " << b;
        EXPECT_EQ(f.Point(180, 101), a); // the right column
        f.Form_MouseUp(ui::vbLeftButton, 0, 180, 160);
        // A new press forgets the rectangle: the screen is back under it.
        f.Form_MouseDown(ui::vbLeftButton, 0, 300, 300);
        EXPECT_FALSE(f.mRegionDrawn);
        // Point() packs red into the low byte, the reverse of QRgb, so the expected value is
        // rebuilt channel by channel: red 62, green 244 and blue 50 make 0x32F43E.
        EXPECT_EQ(uint32_t(f.Point(106, 100)),
                  uint32_t(qRed(ScreenColor(106, 100)) | qGreen(ScreenColor(106, 100)) << 8 |
                           qBlue(ScreenColor(106, 100)) << 16));
        f.cmdExit_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(DesktopTest, TinyDragAsksForTheWholeScreenAndNoKeepsTheWindow) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        // One pixel wide and 30 high: being too narrow in one direction is enough for the drag not
        // to count as a rectangle.
        Drag(f, 50, 60, 51, 90);
        EXPECT_FALSE(f.mRegionDrawn);
        // Answers are queued before the click that raises the question, because the click does not
        // return until it has been answered.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        f.cmdSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("No region selected yet.  Take screenful image?")});
        EXPECT_TRUE(ui::DialogService::FileLog().empty());
        EXPECT_TRUE(f.IsLoaded());
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        f.cmdLoadToCanvas_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_TRUE(EqualsCrop(QImage(capFile()), 0, 0, 640, 400));
}

TEST_F(DesktopTest, ShiftedViewGivesShiftedRegionsButTheWholeScreenUnshifted) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        // The first row of the band, 46 + 1 = 47. It is also the distance by which the shifted
        // view moves the screen down.
        const int y0 = f.mToolbarBottom + 1;
        EXPECT_EQ(f.mToolbarBottom, 46);
        Drag(f, 10, 100, 60, 140);
        f.cmdUpDown_Click(0);
        EXPECT_FALSE(f.mRegionDrawn) << "an arrow forgets the rectangle";
        // The rows above the band are cleared, not left from the view before.
        EXPECT_EQ(f.Point(5, float(y0 - 1)), int32_t(gdi::ResolveColor(gdi::COLORREF(f.BackColor()))));
        const QRgb first = ScreenColor(5, 0);
        EXPECT_EQ(f.Point(5, float(y0)), int32_t(qRed(first) | qGreen(first) << 8 | qBlue(first) << 16))
            << "the screen's first row shown at the band's top";
        EXPECT_TRUE(f.cmdUpDown(1).Enabled());
        EXPECT_FALSE(f.cmdUpDown(0).Enabled());
        Drag(f, 10, 100, 60, 140);
        ASSERT_TRUE(f.CaptureSelectedRegion());
        // In the shifted view, window row 100 shows screen row 100 - 47 = 53, so y0 goes in as the
        // row offset.
        EXPECT_TRUE(EqualsCrop(ui::Pictures::ToQImage(f.picRegion.Picture().get()), 10, 100, 52, 42, y0));
        // Without a rectangle the hand-over is the screen at its true place.
        f.cmdUpDown_Click(1);
        // Neither arrow uses up this answer; it waits for the hand-over, which asks because the
        // arrows have left no rectangle.
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        f.cmdUpDown_Click(0);
        f.cmdLoadToCanvas_Click();
    });
    EXPECT_TRUE(EqualsCrop(QImage(capFile()), 0, 0, 640, 400));
}

TEST_F(DesktopTest, SavesWriteJpegAndBmpAndKeepTheWindowOpen) {
    UsePicturesFolder(out);
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        Drag(f, 20, 60, 119, 109);
        ui::DialogService::PushPath(out + "cap.jpg");
        f.cmdSave_Click();
        ASSERT_FALSE(ui::DialogService::FileLog().empty());
        const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
        EXPECT_EQ(r.initDir, out);
        EXPECT_EQ(r.defaultExt, QStringLiteral("jpg"));
        EXPECT_TRUE(f.IsLoaded());
        f.cboFileFormat.setListIndex(1);
        // The rectangle is not drawn again: the first save must leave it in place for this one to
        // write the same region.
        ui::DialogService::PushPath(out + "cap.bmp");
        f.cmdSave_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().defaultExt, QStringLiteral("bmp"));
        // The whole screen, asked for.
        Drag(f, 5, 60, 5, 60);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(out + "all.bmp");
        f.cmdSave_Click();
        f.cmdExit_Click();
    });
    // JPEG is lossy, so only its size is checked, while the BMP files are compared pixel for
    // pixel.
    const filestest::JpegInfo j = filestest::ReadJpeg(out + "cap.jpg");
    EXPECT_TRUE(j.ok);
    EXPECT_EQ(j.w, 101);
    EXPECT_EQ(j.h, 51);
    EXPECT_TRUE(EqualsCrop(QImage(out + "cap.bmp"), 20, 60, 101, 51));
    EXPECT_TRUE(EqualsCrop(QImage(out + "all.bmp"), 0, 0, 640, 400));
    if (filestest::HaveMagick()) {
        EXPECT_EQ(filestest::Identify(out + "cap.jpg", "%m %w %h %Q"), QStringLiteral("JPEG 101 51 75"));
    }
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(DesktopTest, ClipboardGetsTheRegionAndTheOpenerNothing) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        Drag(f, 300, 200, 339, 229);
        f.cmdClipboard_Click();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);
    sys::ClipImage clip;
    ASSERT_TRUE(sys::OpenClipboard(7));
    // The outcome is kept and asserted after the clipboard is closed, since a failing ASSERT
    // returns at once and would leave it open.
    const bool got = sys::GetClipboardImage(clip);
    sys::CloseClipboard();
    ASSERT_TRUE(got);
    ASSERT_EQ(clip.width, 41);
    ASSERT_EQ(clip.height, 31);
    // Column 7 of row 5 in rows of 41 four-byte pixels: (5 * 41 + 7) * 4 = byte 848. With the
    // region's corner at (300, 200) that is screen pixel (307, 205). The bytes run blue, green,
    // red, hence p[2] first.
    const uint8_t *p = clip.bgra.data() + (size_t(5) * 41 + 7) * 4;
    EXPECT_EQ(qRgb(p[2], p[1], p[0]), ScreenColor(307, 205));
}

TEST_F(DesktopTest, ColourPickerHandsBackTheColourUnderThePointer) {
    struct Case {
        int16_t button, shift;
        int16_t cancel, mode;
    };
    // A plain left click hands back mode 1, a left click with Shift mode 2, and a right click
    // cancels.
    for (const Case c : {Case{ui::vbLeftButton, 0, 0, 1}, Case{ui::vbLeftButton, ui::vbShiftMask, 0, 2},
                         Case{ui::vbRightButton, 0, -1, 0}}) {
        // No packed colour is negative, so a value left untouched cannot pass for a picked one.
        gPickedColor = -5;
        Run<frmDesktop>("frmDesktop", 1, [&](frmDesktop &f) {
            EXPECT_FALSE(f.picToolbar.Visible());
            f.Form_MouseDown(c.button, c.shift, 33, 44); // does nothing in this mode
            EXPECT_TRUE(f.IsLoaded());
            f.Form_MouseUp(c.button, c.shift, 33, 44);
        });
        EXPECT_EQ(gCancelFlag, c.cancel);
        EXPECT_EQ(gDialogMode, c.mode);
        if (c.cancel == 0) {
            const QRgb s = ScreenColor(33, 44);
            // For (33, 44) the channels are 99, 220 and 121, packed as 0x79DC63.
            EXPECT_EQ(gPickedColor, int32_t(qRed(s) | qGreen(s) << 8 | qBlue(s) << 16));
        }
    }
}

TEST_F(DesktopTest, FailedCaptureLostFocusAndEscHandBackNothing) {
    // What an earlier opening left must not count as a result.
    auto stale = [] {
        // A cancel flag of 0 reads as success, so the -1 checked after each opening must have been
        // set by that opening.
        gCancelFlag = 0;
        gPickedColor = 0x123456;
    };
    // A null image stands for a capture that failed.
    sys::setDesktopGrabber([] { return QImage(); });
    stale();
    bool ran = false;
    Run<frmDesktop>("frmDesktop", 1, [&](frmDesktop &f) { ran = f.IsLoaded(); });
    EXPECT_FALSE(ran) << "a failed capture closes at its first activation";
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);

    sys::setDesktopGrabber([] { return FixtureScreen(); });
    stale();
    Run<frmDesktop>("frmDesktop", 1, [&](frmDesktop &f) {
        f.Form_Deactivate();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);

    stale();
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        // Form_KeyDown takes the key code by reference, so it needs a variable; 27 is Esc.
        int16_t key = 27;
        f.Form_KeyDown(key, 0);
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(DesktopTest, HelpTellsTheFiveRules) {
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        f.cmdHelp_Click();
        f.cmdExit_Click();
    });
    const QStringList p = ui::MsgBoxService::Prompts();
    // Has to stop the test on failure, because p[0] is read next.
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].startsWith(QStringLiteral("CAPTURE REGION FROM DESKTOP\r\n\r\n\r\n(A)   To form")));
    EXPECT_TRUE(
        p[0].endsWith(QStringLiteral("       due to web page refreshing), close and re-try.\r\n\r\n")));
}

TEST_F(DesktopTest, AFailedHandOverFileIsSaidAndNothingIsLoaded) {
    // The temporary folder is gone: the stale file of an earlier capture must not be loaded.
    QDir(gTempFolder).removeRecursively();
    // Dropping the trailing separator gives the folder's own path. A plain file there keeps the
    // folder from being created again, so writing the BMP must fail.
    QFile blocker(gTempFolder.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder was
    blocker.close();
    Run<frmDesktop>("frmDesktop", 2, [&](frmDesktop &f) {
        Drag(f, 100, 100, 199, 149);
        f.cmdLoadToCanvas_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogMode, 0);
    // The failure message must be the only prompt; the drawn rectangle means the whole-screen
    // question is not asked.
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Failed to save image to BMP file.")});
    // The file has to go first, as mkpath cannot create a folder where a file has the same name.
    // Later tests need the folder back.
    QFile::remove(gTempFolder.chopped(1));
    QDir().mkpath(gTempFolder);
}

} // namespace
