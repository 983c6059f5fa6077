// The document's editing surface without a main window: the status texts of the canvas's events,
// the undo push, picked colours, gradient fills through a stand-in gradient window, zoom limits and
// scroll positions, the glass, the region operations' refusals, dropped files and the full-screen
// and desktop-colour hand-overs.
#include "document/frmQuillora_testkit.h"

#include "app/FullScreenViewBitmap.h"
#include "app/basQvMainProUI.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Forms.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using doctest::DocumentTest;

namespace {

// The same question guards dropped files and files returned by the full-screen viewer. It is
// compared exactly, including the two spaces after the full stop.
const QString kAsk = QStringLiteral("Current picture not saved yet.  Proceed still?");

// Tests reach the document's child windows through factories in WindowRegistry: the factory runs
// when the document opens the window, reads what was handed over in the globals and leaves its
// answer there before any real window would appear.
class SurfaceTest : public DocumentTest {
protected:
    // The size of a new image travels through the two globals, so they must be set before Open. A
    // failed open is only recorded here, because gtest's ASSERT macros cannot be used in a
    // function that returns a value; the caller still receives the null pointer.
    frmQuillora *Image(int32_t w, int32_t h) {
        gImageWidth = w;
        gImageHeight = h;
        frmQuillora *doc = Open(4);
        EXPECT_NE(doc, nullptr);
        return doc;
    }
    // Colours given for drawing have red in the low byte, while PixelAt reports red in the high
    // byte: a fill with 0x0000FF is read back as 0xFF0000.
    static void Fill(clsDIB &dib, int32_t color) {
        FillRectColor(dib.DIBhDC(), color, 0, 0, dib.DIBWidth(), dib.DIBHeight());
    }
    // A gradient window that hands back a box of one colour (or cancels).
    void GradientWindowGives(frmQuillora *doc, int32_t color, bool cancel = false, int32_t shrink = 0) {
        // The factory runs after this method has returned, so it holds copies of the arguments. It
        // reads gImageWidth and gImageHeight at that later time, which makes the picture match the
        // box the document asked for, less shrink.
        WindowRegistry::setFormFactory(QStringLiteral("frmQvGradient"), [=, this] {
            gradientCalls++;
            gCancelFlag = cancel ? -1 : 0;
            // A shrink of 1 makes the picture one pixel too narrow for the box, which the document
            // must reject.
            SizeInPixels(doc->picTemp, gImageWidth - shrink, gImageHeight);
            doc->picTemp.Cls();
            FillRectColor(doc->picTemp.hDC(), color, 0, 0, gImageWidth, gImageHeight);
            return std::make_unique<ui::Form>(QStringLiteral("frmQvGradient"));
        });
    }
    // Sizes a borderless picture box of the form (measured in the form's units) to w x h pixels.
    static void SizeInPixels(ui::PictureBox &b, int32_t w, int32_t h) {
        b.setPicture(nullptr);
        // Converts by the box's present ratio of form units to pixels: 1500 units over 100 pixels
        // is 15 per pixel, so 4 pixels need 60 units. A border would spoil the ratio, as it counts
        // in the width but not in the client area. The lower limit of 1 avoids a division by zero.
        const double perX = b.Width() / std::max(1, b.clientWidthPx());
        const double perY = b.Height() / std::max(1, b.clientHeightPx());
        b.Move(b.Left(), b.Top(), w * perX, h * perY);
    }
    QString panel2() const { return host.panels[2]; }
    // Counts the windows opened, which tells a gradient that was refused beforehand from one that
    // was cancelled or rejected afterwards.
    int gradientCalls = 0;
};

} // namespace

TEST_F(SurfaceTest, MeasurementsAreWrittenInTheirExactTexts) {
    frmQuillora *doc = Image(20, 20);
    ucViewport &v = doc->Viewport;
    struct Case {
        std::function<void()> raise;
        const char *text;
    };
    // Both ends count: 5 to 9 is a height of 5, and -3 to 2 a width of 6. The start is the smaller
    // x and y, whatever the drag direction. The line from 0,0 to 3,4 is 5 long plus 1, so 6.
    // Halves go to the even number: 44.5 gives 44, 45.5 gives 46, radius 2.5 gives 2. Colours have
    // red lowest: 0x00302010 reads as 16, 32, 48.
    const Case cases[] = {
        {[&] { v.DispMeasureRectangle(5, 5, 5, 5); }, ""},
        {[&] { v.DispMeasureRectangle(5, 5, 5, 9); }, "Start [5, 5]   W=1 H=5"},
        {[&] { v.DispMeasureRectangle(5, 9, 5, 5); }, "Start [5, 5]   W=1 H=5"},
        {[&] { v.DispMeasureRectangle(-3, 8, 2, 1); }, "Start [-3, 1]   W=6 H=8"},
        {[&] { v.DispMeasureLine(4, 4, 4, 4, 0.0); }, "[4,4]  [4,4]   L=1   A=0"},
        {[&] { v.DispMeasureLine(0, 0, 3, 4, 44.5); }, "[0,0]  [3,4]   L=6   A=44"},
        {[&] { v.DispMeasureLine(0, 0, 3, 4, 45.5); }, "[0,0]  [3,4]   L=6   A=46"},
        {[&] { v.DispMeasureArc(1, 2, 3, 4, 5, 6, 7); }, "[1,2]  [3,4]  D=[5,6]  R=7"},
        {[&] { v.DispMeasureOval(3, 4, 0.5f, 1, 1); }, ""},
        {[&] { v.DispMeasureOval(3, 4, 2.5f, 5, 6); }, "[3, 4]  Radius 2   w=5  h=6"},
        {[&] { v.DispMeasureOval(3, 4, 3.5f, 7, 8); }, "[3, 4]  Radius 4   w=7  h=8"},
        {[&] { v.DispMeasureOvalRotated(10, 11, 12, -30.5); }, "C=[10, 11]   D=12  A=-30"},
        {[&] { v.DispMeasurePolygonLine(15, 90.0); }, "L=15,   A=90"},
        {[&] { v.DispPointOfClick(7, 8, 0x00302010); }, "[7, 8]   RGB(16, 32, 48)"},
        {[&] { v.MonitorXYdata(7, 8, 0x000000FF); }, "x = 7   y = 8   RGB(255, 0, 0)"},
        {[&] { v.NotifyDragResizeProforma(30, 40); }, "30 x 40"},
    };
    for (const Case &c : cases) {
        // The marker text proves that a case expecting an empty text really cleared the panel
        // instead of leaving it untouched.
        host.panels[2] = QStringLiteral("before");
        c.raise();
        EXPECT_EQ(panel2(), QString::fromLatin1(c.text)) << c.text;
    }
    v.DispMeasureClear();
    EXPECT_TRUE(panel2().isEmpty());
    // Panel 2 is filled again so that its clearing by the fit-in notice can be seen; the displayed
    // size itself goes to panel 4.
    host.panels[2] = QStringLiteral("x");
    v.NotifyFitInDisplaySize(11, 12);
    EXPECT_EQ(host.panels[4], QStringLiteral("11 x 12"));
    EXPECT_TRUE(panel2().isEmpty());
}

TEST_F(SurfaceTest, CanvasChangesAreSnapshotAndMarkTheDocumentChanged) {
    frmQuillora *doc = Image(10, 10);
    doc->MarkDirty(false);
    const int32_t before = doc->UndoPosition();
    // One notice does both things: it moves the undo position by one and marks the document
    // changed.
    doc->Viewport.NotifyToPrepareUndo();
    EXPECT_EQ(doc->UndoPosition(), before + 1);
    EXPECT_TRUE(doc->Info.Changed);
    // Without an image nothing is recorded.
    doc->Viewport.DIB.ClearUp();
    doc->MarkDirty(false);
    doc->Viewport.NotifyToPrepareUndo();
    doc->Viewport.NotifyDragResize();
    // Still one above the start: that is the step recorded while there was an image, and neither
    // later notice added to it.
    EXPECT_EQ(doc->UndoPosition(), before + 1);
    EXPECT_FALSE(doc->Info.Changed);
}

TEST_F(SurfaceTest, PickedColourGoesToTheFirstOrTheSecondColour) {
    frmQuillora *doc = Image(10, 10);
    doc->Viewport.setColorToUse(1);
    doc->Viewport.setSecondColor(2);
    doc->Viewport.NotifyClickData(1, 0, 0, 0x123456);
    EXPECT_EQ(doc->Viewport.ColorToUse(), 0x123456);
    EXPECT_EQ(doc->Viewport.SecondColor(), 2);
    // Adding the button number gives each pass its own colour, 0x654323 and then 0x654325, so the
    // result of the first pass cannot satisfy the second.
    for (int32_t button : {2, 4}) {
        doc->Viewport.NotifyClickData(button, 0, 0, 0x654321 + button);
        EXPECT_EQ(doc->Viewport.SecondColor(), 0x654321 + button);
        EXPECT_EQ(doc->Viewport.ColorToUse(), 0x123456);
    }
}

TEST_F(SurfaceTest, NoStampSaysSo) {
    frmQuillora *doc = Image(10, 10);
    ui::MsgBoxService::ClearLog();
    doc->Viewport.NoStamp();
    // The line break at the end belongs to the message and to the comparison.
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("No stamp loaded yet.\r\n")});
}

TEST_F(SurfaceTest, GradientFillReplacesOrBlendsTheBoxAndRecordsOneStep) {
    frmQuillora *doc = Image(20, 20);
    ucViewport &v = doc->Viewport;
    GradientWindowGives(doc, 0x0000FF); // pure red
    // Narrower than 4 pixels: no window, nothing drawn, no step.
    Fill(v.DIB, 0x000000);
    const int32_t steps = doc->UndoPosition();
    // Both edges count, so 0 to 2 is 3 pixels wide. The height of 50 is ample, which leaves the
    // width as the reason for the refusal.
    v.NotifyToGetGradientRectangle(0, 0, 2, 49);
    EXPECT_EQ(gradientCalls, 0);
    EXPECT_EQ(doc->UndoPosition(), steps);
    // At 100 percent the box is the window's picture.
    v.setRectangleOpacity(100);
    // From 2 to 5 and 3 to 6 is 4 by 4 pixels, the narrowest box that opens the window. The pixels
    // checked below are two opposite corners of the box and two points just outside it.
    v.NotifyToGetGradientRectangle(2, 3, 5, 6);
    EXPECT_EQ(gradientCalls, 1);
    // The mode tells the gradient window which shape is being filled: 1 here, 2 for the oval, 3
    // for the polygon and 4 for a region.
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_EQ(gDialogString, QStringLiteral("0"));
    EXPECT_EQ(gImageWidth, 4);
    EXPECT_EQ(PixelAt(v.DIB, 2, 3), 0xFF0000u);
    EXPECT_EQ(PixelAt(v.DIB, 5, 6), 0xFF0000u);
    EXPECT_EQ(PixelAt(v.DIB, 6, 6), 0x000000u);
    EXPECT_EQ(PixelAt(v.DIB, 2, 2), 0x000000u);
    EXPECT_EQ(doc->UndoPosition(), steps + 1);
    EXPECT_TRUE(doc->Info.Changed);
    // At 50 percent each channel is the mean, halves to even: 0 and 255 give 128, 1 and 2 give 2.
    Fill(v.DIB, 0x010000);              // blue 1
    // Registering again replaces the earlier factory, so the oval receives this colour.
    GradientWindowGives(doc, 0x0200FF); // red 255, blue 2
    v.setOvalOpacity(50);
    v.NotifyToGetGradientOval(0, 0, 9, 9);
    EXPECT_EQ(gDialogMode, 2);
    EXPECT_EQ(PixelAt(v.DIB, 4, 4), 0x800002u);
    // The box ends at 9, so this pixel lies just outside it and keeps its blue of 1.
    EXPECT_EQ(PixelAt(v.DIB, 10, 10), 0x000001u);
}

TEST_F(SurfaceTest, PolygonBlendLeavesPixelsOutsideItsMask) {
    frmQuillora *doc = Image(10, 10);
    ucViewport &v = doc->Viewport;
    Fill(v.DIB, 0x000000);
    // White in the mask means outside the shape and black inside. The mask has the size of the
    // box, 1 to 4 in both directions, and its own origin at the box's corner.
    ASSERT_TRUE(v.DIBmask.CreateBlankDIB(4, 4, 32, 0xFFFFFF));
    FillRectColor(v.DIBmask.DIBhDC(), 0x000000, 0, 0, 2, 4); // left half inside the shape
    GradientWindowGives(doc, 0xFFFFFF);
    v.setPolygonOpacity(50);
    v.NotifyToGetGradientPolygon(1, 1, 4, 4);
    EXPECT_EQ(gDialogMode, 3);
    // Black and white at 50 percent give 127.5, rounded to 128, or 0x80. Mask columns 0 and 1 are
    // image columns 1 and 2, so the blend stops before column 3.
    EXPECT_EQ(PixelAt(v.DIB, 1, 1), 0x808080u);
    EXPECT_EQ(PixelAt(v.DIB, 2, 4), 0x808080u);
    EXPECT_EQ(PixelAt(v.DIB, 3, 1), 0x000000u);
    EXPECT_EQ(PixelAt(v.DIB, 4, 4), 0x000000u);
}

TEST_F(SurfaceTest, CancelledOrMisSizedGradientChangesNothing) {
    frmQuillora *doc = Image(10, 10);
    ucViewport &v = doc->Viewport;
    Fill(v.DIB, 0x000000);
    doc->MarkDirty(false);
    const int32_t steps = doc->UndoPosition();
    for (bool cancel : {true, false}) {
        // Each pass has a single cause of failure: first a cancel with a picture of the right
        // size, then no cancel but a picture 5 pixels wide for a box of 6.
        GradientWindowGives(doc, 0xFFFFFF, cancel, cancel ? 0 : 1);
        v.NotifyToGetGradientRectangle(0, 0, 5, 5);
        EXPECT_EQ(PixelAt(v.DIB, 2, 2), 0x000000u);
    }
    // Both windows did open, so the unchanged image comes from judging their answers and not from
    // an earlier refusal.
    EXPECT_EQ(gradientCalls, 2);
    EXPECT_EQ(doc->UndoPosition(), steps);
    EXPECT_FALSE(doc->Info.Changed);
    // No gradient window at all counts as a cancel.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGradient"), nullptr);
    v.NotifyToGetGradientRectangle(0, 0, 5, 5);
    EXPECT_EQ(doc->UndoPosition(), steps);
}

TEST_F(SurfaceTest, ZoomStopsAtTheLargestDisplayedSide) {
    // The two widths lie on either side of the limit at factor 8: 4095 times 8 is exactly 32760,
    // while 4096 times 8 is 32768 and is refused, so that image stays at factor 7.
    for (int32_t width : {4095, 4096}) {
        frmQuillora *doc = Image(width, 4);
        // Seven clicks lead from factor 1 to 8. The refused last click still returns true, so
        // success cannot be read from the return value.
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(doc->Do_cmdZoomClick(0));
        EXPECT_EQ(doc->Viewport.Magnify(), width == 4095 ? 8 : 7) << width;
        EXPECT_EQ(int(ui::MsgBoxService::Prompts().size()), width == 4095 ? 0 : 1);
        if (width == 4096) {
            EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
                      QStringLiteral("Will result in width or height exceeding the max 32760 pixels."));
        }
        EXPECT_EQ(host.panels[4], QString::number(width * doc->Viewport.Magnify()) + QStringLiteral(" x ") +
                                      QString::number(4 * doc->Viewport.Magnify()));
        // The next width starts with its own document and an empty message log, since the prompts
        // are counted.
        doc->Unload();
        ui::MsgBoxService::ClearLog();
    }
}

TEST_F(SurfaceTest, ZoomKeepsTheImagePointAtTheTopLeft) {
    frmQuillora *doc = Image(2000, 2000);
    doc->Do_cmdZoomClick(0);
    ASSERT_EQ(doc->Viewport.Magnify(), 2);
    // Odd positions show the rounding on the way from factor 2 to 3: 101 times 3 / 2 is 151.5 and
    // becomes 151, 51 times 3 / 2 is 76.5 and becomes 76, so fractions are cut off.
    doc->Viewport.SetScrollValues(101, 51);
    doc->Do_cmdZoomClick(0);
    int32_t x = 0, y = 0;
    doc->Viewport.GetScrollValues(x, y);
    EXPECT_EQ(doc->Viewport.Magnify(), 3);
    EXPECT_EQ(x, 151);
    EXPECT_EQ(y, 76);
    doc->Do_cmdZoomClick(0);
    // The factor is 4 by now. Going back to 1 divides the position by 4, so 400 and 200 become 100
    // and 50.
    doc->Viewport.SetScrollValues(400, 200);
    doc->Do_cmdZoomClick(2);
    doc->Viewport.GetScrollValues(x, y);
    EXPECT_EQ(doc->Viewport.Magnify(), 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // View-mode buttons end with no tool.
    doc->Viewport.setCanvasOp(7);
    doc->Do_cmdZoomClick(3);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
}

TEST_F(SurfaceTest, GlassIsRefusedWhenMagnifiedOrTooSmallAndToggles) {
    frmQuillora *small = Image(8, 8);
    small->Do_cmdGlassClick();
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Width and/or height of current image is smaller than magnifying "
                                         "glass,\r\nplease use Zoom In to enlarge image instead.")});
    EXPECT_EQ(small->Viewport.CanvasOp(), 20);
    ui::MsgBoxService::ClearLog();
    // This image is large enough for the glass, so the first click sets tool 18 and the second
    // returns to 20, which stands for no tool.
    frmQuillora *doc = Image(1200, 1200);
    doc->Do_cmdGlassClick();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 18);
    doc->Do_cmdGlassClick();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    // At factor 2 the size no longer matters: the glass is refused because the image is magnified.
    doc->Do_cmdZoomClick(0);
    doc->Do_cmdGlassClick();
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral(
                  "Magnifying glass is available only when image is not magnified/magnifiable.")});
    EXPECT_NE(doc->Viewport.CanvasOp(), 18);
}

TEST_F(SurfaceTest, FitInReturnsToFactorOneAtTheTopLeft) {
    frmQuillora *doc = Image(2000, 2000);
    doc->Do_cmdZoomClick(0);
    doc->Viewport.SetScrollValues(300, 300);
    // The document takes the state of the fit-in box from the main window host, so it is set there
    // before the click is reported.
    host.fitIn = 1;
    doc->Do_ckbFitInClick();
    // Starting from -1 shows that the zeros below were really written by GetScrollValues.
    int32_t x = -1, y = -1;
    doc->Viewport.GetScrollValues(x, y);
    EXPECT_EQ(doc->Viewport.Magnify(), 1);
    EXPECT_EQ(doc->Viewport.FitInView(), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SurfaceTest, RegionOperationsNeedAFittingRegion) {
    frmQuillora *doc = Image(40, 40);
    doc->Do_cmdRegionOperation(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Currently there is no region on image yet.")});
    ui::MsgBoxService::ClearLog();
    doc->Viewport.setCanvasOp(11);
    // A pasted region of 7 x 19 pixels.
    ASSERT_TRUE(doc->Viewport.DIBregion.CreateBlankDIB(7, 19));
    // The corners are inclusive and must agree with the bitmap: 2 to 8 is 7 pixels and 2 to 20 is
    // 19. The same holds for 2 to 9 with the 8 by 8 bitmap further down.
    doc->Viewport.PrepareRegionDragging(2, 2, 8, 20);
    ASSERT_TRUE(doc->Viewport.RegionMoveReady());
    doc->Do_cmdRegionOperation(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Current region too small to apply extra option.")});
    ui::MsgBoxService::ClearLog();
    ASSERT_TRUE(doc->Viewport.DIBregion.CreateBlankDIB(8, 8));
    doc->Viewport.PrepareRegionDragging(2, 2, 9, 9);
    // Operation 2, the drop shadow, needs a gradient fill or a border first. This region has
    // neither, and RegionExtraApplied is what records it.
    doc->Do_cmdRegionOperation(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Not filled gradient colors or created region border yet.")});
    // A gradient fill of the region allows a drop shadow.
    ui::MsgBoxService::ClearLog();
    GradientWindowGives(doc, 0x00FF00);
    doc->Do_cmdRegionOperation(0);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(gDialogMode, 4);
    EXPECT_TRUE(doc->RegionExtraApplied);
    EXPECT_EQ(PixelAt(doc->Viewport.DIBregion, 3, 3), 0x00FF00u);
    // A change of the region state takes that back.
    doc->Viewport.NotifyRegionStatus();
    EXPECT_FALSE(doc->RegionExtraApplied);
}

TEST_F(SurfaceTest, DroppedFileAsksBeforeReplacingAChangedImage) {
    frmQuillora *doc = Image(10, 10);
    const QString png = saveImage(QStringLiteral("drop.png"), doctest::Picture(30, 20), "PNG");
    // A new image counts as changed from the start, which is why the first drop asks.
    ASSERT_TRUE(doc->Info.Changed);
    // Answers are queued before the call, because the message is raised and answered inside it.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    QString spec = png;
    doc->Viewport.doLoadFileByDragDrop(spec);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 10);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->Viewport.doLoadFileByDragDrop(spec);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 30);
    // An unchanged image is replaced without a question.
    ui::MsgBoxService::ClearLog();
    // Loading the file left the document unchanged, so dropping it once more raises no question.
    doc->Viewport.doLoadFileByDragDrop(spec);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
}

// Drags as the window system delivers them: enter, move and drop events sent to the canvas's
// widgets of a shown document window, over the image and over the margin beside it. A refused file
// travels on to the widgets around the canvas and is refused there too; an accepted one is opened.
TEST_F(SurfaceTest, RealDragsOverTheImageAndTheMarginAreRefusedOrOpened) {
    const QString png = saveImage(QStringLiteral("dropped.png"), doctest::Picture(30, 20), "PNG");
    const QString txt = gDataFolder + QStringLiteral("notes.txt");
    const QString bare = gDataFolder + QStringLiteral("README");
    // Enter, move and drop at a point of a widget; true when the enter and the move were accepted.
    auto drag = [](QWidget *w, QPoint at, const QString &file) {
        // The events hold only a pointer to this data, so it has to live until the last of them is
        // sent. sendEvent delivers at once and returns afterwards, which makes a local object
        // sufficient.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDragMoveEvent move(at + QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        // A drop that arrives all the same after a refusal is ignored.
        QDropEvent drop(QPointF(at + QPoint(1, 1)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
        // The drop is left out of the result; what it did is judged by the image width and the
        // file name of the document.
        return enter.isAccepted() && move.isAccepted();
    };
    // The accepted file comes last: it replaces the image.
    const struct {
        const char *name;
        bool allow;
        const QString &file;
        bool accepted;
    } cases[] = {
        {"an extension not listed", true, txt, false},
        {"a name without one", true, bare, false},
        {"drops not allowed", false, png, false},
        {"an accepted file", true, png, true},
    };
    // Each surface gets its own document, because the accepted case at the end of the list has
    // replaced the image of the previous one.
    for (const bool onImage : {true, false}) {
        frmQuillora *doc = Image(10, 10);
        ASSERT_NE(doc, nullptr);
        ucViewport &v = doc->Viewport;
        ASSERT_TRUE(v.AllowDragDropFile());
        // A new image counts as changed and would raise the save question; clearing the mark lets
        // the accepted file open without a prompt.
        doc->Info.Changed = false;
        const QString untitled = doc->Info.FileSpec;
        QWidget *target = onImage ? v.picDisp.clientWidget() : v.clientWidget();
        // Over the image, or at a point of the canvas's own surface that no picture box covers.
        QPoint at(3, 3);
        if (!onImage) {
            at = QPoint(-1, -1);
            // The search goes from the lower right corner towards the upper left in steps of 7 and
            // ends at the first point without a child widget. The x of -1 means that nothing has
            // been found yet.
            for (int y = target->height() - 3; y > 0 && at.x() < 0; y -= 7)
                for (int x = target->width() - 3; x > 0 && at.x() < 0; x -= 7)
                    if (!target->childAt(x, y))
                        at = QPoint(x, y);
            ASSERT_GE(at.x(), 0) << "the canvas shows no margin beside the image";
        }
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onImage ? " over the image" : " over the margin"));
            v.setAllowDragDropFile(c.allow);
            ui::MsgBoxService::ClearLog();
            EXPECT_EQ(drag(target, at, c.file), c.accepted);
            EXPECT_EQ(v.DIB.DIBWidth(), c.accepted ? 30 : 10);
            EXPECT_EQ(doc->Info.FileSpec, c.accepted ? png : untitled);
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
            EXPECT_TRUE(doc->IsLoaded());
        }
    }
}

TEST_F(SurfaceTest, FullScreenOfAnUntitledImageGivesTheViewerNoFile) {
    frmQuillora *doc = Image(12, 9);
    int16_t mode = -5;
    QString file = QStringLiteral("x");
    // The hand-over is noted while the viewer is being created. The starting values -5 and "x" are
    // ones the test does not expect, so a factory that never ran would fail the checks.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFullScreenView"), [&] {
        mode = gDialogMode;
        file = gFileToOpen;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvFullScreenView"));
    });
    doc->do_imgFullScreenViewClick();
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(file.isEmpty());
    // The picture reaches the viewer through this shared bitmap, not through a file.
    EXPECT_EQ(FullScreenViewBitmap().DIBWidth(), 12);
    EXPECT_EQ(FullScreenViewBitmap().DIBHeight(), 9);
}

TEST_F(SurfaceTest, FullScreenLoadAsksBeforeReplacingAChangedImage) {
    const QString png = saveImage(QStringLiteral("shown.png"), doctest::Picture(30, 20), "PNG");
    // Opened from a file, so the document has a file name, unlike the untitled image of the test
    // before.
    frmQuillora *doc = Open(3, png);
    ASSERT_NE(doc, nullptr);
    int16_t mode = -5;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFullScreenView"), [&] {
        mode = gDialogMode;
        // The viewer's answer: no cancel, and in gDialogString the file to load into the document.
        gCancelFlag = 0;
        gDialogString = png;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvFullScreenView"));
    });
    // A 5 by 5 image replaces the loaded one, so its width tells whether the file of width 30 was
    // loaded again.
    doc->Viewport.DIB.CreateBlankDIB(5, 5);
    doc->MarkDirty(true);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->do_imgFullScreenViewClick();
    EXPECT_EQ(mode, 1) << "a saved file lets the viewer step through its folder";
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 5);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->do_imgFullScreenViewClick();
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 30);
}

TEST_F(SurfaceTest, DesktopColourGoesToTheChosenColourOrNowhere) {
    frmQuillora *doc = Image(10, 10);
    struct Pick {
        int16_t cancel, mode;
        int32_t color;
    };
    Pick pick{};
    // The factory refers to pick itself, so a new value assigned to it becomes the answer of the
    // next window without another registration.
    WindowRegistry::setFormFactory(QStringLiteral("frmDesktop"), [&] {
        gCancelFlag = pick.cancel;
        gDialogMode = pick.mode;
        gPickedColor = pick.color;
        return std::make_unique<ui::Form>(QStringLiteral("frmDesktop"));
    });
    doc->Viewport.setColorToUse(1);
    doc->Viewport.setSecondColor(2);
    // The returned mode selects the target: 2 is the second colour, 1 the first.
    pick = {0, 2, 0x111111};
    doc->Do_cmdColorPickDesktop();
    EXPECT_EQ(doc->Viewport.SecondColor(), 0x111111);
    EXPECT_EQ(doc->Viewport.ColorToUse(), 1);
    pick = {0, 1, 0x222222};
    doc->Do_cmdColorPickDesktop();
    EXPECT_EQ(doc->Viewport.ColorToUse(), 0x222222);
    // Two answers that must be ignored: a cancelled one, and one not cancelled whose colour is
    // 0x1000000, the first value above the 24-bit range.
    for (Pick p : {Pick{-1, 1, 0x333333}, Pick{0, 1, 0x1000000}}) {
        pick = p;
        doc->Do_cmdColorPickDesktop();
        EXPECT_EQ(doc->Viewport.ColorToUse(), 0x222222);
    }
}

TEST_F(SurfaceTest, ModeChangeActsOnlyWhenTheModeDiffers) {
    frmQuillora *doc = Image(10, 10);
    // A flag of 0 goes with screen mode 1 of the canvas and a flag of -1 with mode 0. Here they
    // agree, so tool and panel text have to survive the call.
    gScreenModeFlag = 0;
    doc->Viewport.setViewportScreenMode(1);
    doc->Viewport.setCanvasOp(7);
    host.panels[2] = QStringLiteral("keep");
    doc->Do_UpdateModeChange();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 7);
    EXPECT_EQ(panel2(), QStringLiteral("keep"));
    gScreenModeFlag = -1;
    doc->Do_UpdateModeChange();
    EXPECT_EQ(doc->Viewport.ViewportScreenMode(), 0);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_TRUE(panel2().isEmpty());
    EXPECT_EQ(host.panels[4], QStringLiteral("10 x 10"));
    // The flag is global and outlives this document, so it is put back to 0.
    gScreenModeFlag = 0;
}

TEST_F(SurfaceTest, QuickScrollGoesToTheCorners) {
    frmQuillora *doc = Image(2000, 1500);
    int32_t maxX = 0, maxY = 0, x = -1, y = -1;
    doc->Viewport.GetScrollMaxInfo(maxX, maxY);
    // Without any room to scroll, both corners would be the same position and the test would prove
    // nothing.
    ASSERT_GT(maxX, 0);
    doc->Do_imgLowerRightClick(0);
    doc->Viewport.GetScrollValues(x, y);
    EXPECT_EQ(x, maxX);
    EXPECT_EQ(y, maxY);
    doc->Do_imgUpperLeftClick(0);
    doc->Viewport.GetScrollValues(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SurfaceTest, BorderThenOneDropShadow) {
    frmQuillora *doc = Image(40, 40);
    ucViewport &v = doc->Viewport;
    v.setCanvasOp(11);
    ASSERT_TRUE(v.DIBregion.CreateBlankDIB(10, 10));
    v.PrepareRegionDragging(5, 5, 14, 14);
    ASSERT_TRUE(v.RegionMoveReady());
    int16_t mode = -5;
    // One window serves both operations and learns from gDialogMode which one is meant. It returns
    // its picture in the document's DIBtemp.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvRegionOp"), [&] {
        mode = gDialogMode;
        gCancelFlag = 0;
        // The border: the region's size; the drop shadow: the whole image.
        const bool shadow = gDialogMode == 1;
        doc->DIBtemp.CreateBlankDIB(shadow ? 40 : 10, shadow ? 40 : 10, 32, shadow ? 0x00FF00 : 0x0000FF);
        return std::make_unique<ui::Form>(QStringLiteral("frmQvRegionOp"));
    });
    doc->MarkDirty(false);
    const int32_t steps = doc->UndoPosition();
    doc->Do_cmdRegionOperation(1);
    EXPECT_EQ(mode, 0);
    // The border goes into the region's own bitmap, so the document is marked changed although the
    // image and its undo position stay as they are.
    EXPECT_EQ(PixelAt(v.DIBregion, 4, 4), 0xFF0000u);
    EXPECT_TRUE(doc->RegionExtraApplied);
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(doc->UndoPosition(), steps) << "the region alone changed";
    doc->Do_cmdRegionOperation(2);
    EXPECT_EQ(mode, 1);
    // The point lies outside the region, which spans 5 to 14, so it shows that the shadow picture
    // replaced the whole image. This does record an undo step.
    EXPECT_EQ(PixelAt(v.DIB, 30, 30), 0x00FF00u);
    EXPECT_EQ(doc->UndoPosition(), steps + 1);
    EXPECT_FALSE(doc->RegionExtraApplied);
    ui::MsgBoxService::ClearLog();
    // The shadow used up the mark left by the border, so a second one is refused until the region
    // is filled or bordered again.
    doc->Do_cmdRegionOperation(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Not filled gradient colors or created region border yet.")});
}
