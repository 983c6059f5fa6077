// The document's image menus, Options and Windows menus, the image palette for the colour chart, and
// the custom brush, pattern and stamp commands, driven through the window's own menu items.
#include "document/imagecommands/frmQuillora_Menus_testkit.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/forms/Forms.h"

#include <QFile>
#include <QMenuBar>

using doctest::DocumentTest;
using doctest::HolderHost;
using doctest::paint;

namespace {

// The main window's side with real holders, whose zoom controls show what the document sets them to.
struct ZoomHost : HolderHost {
    // Both zoom texts take the same decimal form of m, so a magnification of 3 reads "3" in either
    // one.
    void ShowZoom(int16_t m) override { zoomScale = zoomList = QString::number(m); }
};

// Each test drives one document through its own menu items and reads the results from the
// viewport, from global variables and from mw, which stands in for the main window. Dialogs are
// replaced by empty forms from Register, whose work function leaves the globals and pictures that
// the command under test picks up when the form has closed.
class MenusTest : public DocumentTest {
protected:
    // The base set-up runs first, then mw is installed, before a test opens its first document.
    // The very large child limits keep window fitting available until a test lowers one of them.
    void SetUp() override {
        DocumentTest::SetUp();
        SetMainWindowHost(&mw);
        gMaxChildWidth = 100000;
        gMaxChildHeight = 100000;
    }
    // The base tear-down runs while mw is still installed, so whatever it closes can still reach a
    // host. The pointer is cleared afterwards because mw dies with the fixture and would otherwise
    // be left dangling.
    void TearDown() override {
        DocumentTest::TearDown();
        SetMainWindowHost(nullptr);
    }
    // The image size travels through the two globals, so they have to be set before Open. The
    // colour is in GDI order, blue in the high byte: the default 0x2080C0 is red 192, green 128,
    // blue 32. PixelAt reads red in the high byte instead, so a fill of 0x0000FF is read back as
    // 0xFF0000.
    frmQuillora *Doc(int w, int h, int32_t color = 0x2080C0) {
        gImageWidth = w;
        gImageHeight = h;
        frmQuillora *d = Open(4);
        FillRectColor(d->Viewport.DIB.DIBhDC(), color, 0, 0, w, h);
        return d;
    }
    // A form that a command opens by name, counting its openings.
    void Register(const char *name, std::function<void()> work = nullptr) {
        // The factory keeps the pointer name, not a copy of the text, so pass a string literal. It
        // also captures the fixture, whose counter it raises. The work runs while the form is
        // being made, before the command gets it back, so it can only report through globals and
        // picture boxes. Registering a name again puts the new work in place of the old.
        WindowRegistry::setFormFactory(QString::fromLatin1(name), [this, name, work] {
            ++opened[name];
            if (work)
                work();
            return std::make_unique<ui::Form>(QString::fromLatin1(name));
        });
    }
    ZoomHost mw;
    std::map<std::string, int> opened;
};

} // namespace

// ---- image menus ---------------------------------------------------------------------------------

TEST_F(MenusTest, TitlesStandInTheMainWindowsOrder) {
    frmQuillora *d = Doc(20, 20);
    QStringList titles;
    for (QAction *a : d->menuBar()->actions())
        titles << a->text();
    // The texts are compared with their ampersands, so a moved access key fails the test just as a
    // moved, added or missing menu does.
    const QStringList want = {"&File",   "&Icon Editor", "&Animated GIF", "Digi&Photo", "&Edit",
                              "&Rotate", "Te&xt",        "Effe&cts",      "&Layer",     "Resi&ze",
                              "&BPP",    "I&nquiry",     "&Options",      "&Windows",   "&Help"};
    EXPECT_EQ(titles, want);
}

TEST_F(MenusTest, GrayscaleFromTheMenuChangesTheImageWithOneUndoStepAndTheChangedFlag) {
    frmQuillora *d = Doc(30, 20, 0x0000FF); // pure red
    const int32_t before = d->UndoPosition();
    // Clearing the flag after the fill means that a set flag at the end can only come from the
    // menu command.
    d->MarkDirty(false);
    d->mnuEffects.Click();
    d->mnuEffectsSub(11).Click(); // the submenu opens
    EXPECT_TRUE(d->mnuEffectsGrayScaleSub(0).Enabled());
    d->mnuEffectsGrayScaleSub(0).Click();
    // The weighted sum for pure red is 0.299 x 255 = 76.245, stored as 76. The first check
    // compares blue with green, the second pins blue to the value.
    const uint32_t px = PixelAt(d->Viewport.DIB, 5, 5);
    EXPECT_EQ(px & 0xFF, (px >> 8) & 0xFF);
    EXPECT_EQ(px & 0xFF, 76u) << "0.299 x 255";
    EXPECT_EQ(d->UndoPosition(), before + 1);
    EXPECT_TRUE(d->Info.Changed);
    EXPECT_EQ(mw.progress, 0) << "the progress bar goes back to 0";
}

TEST_F(MenusTest, MenusOfferTheirItemsOnlyWithAnImageAndViewModeOnlyFourEffects) {
    frmQuillora *d = Doc(20, 20);
    // With paintMode off the window is in view mode. Enabled states are worked out when the top
    // menu is clicked, so each change of mode or image below needs a fresh click before the items
    // are read.
    mw.paintMode = false;
    d->mnuEffects.Click();
    for (int16_t i = 0; i <= 35; ++i) {
        if (!d->mnuEffectsSub(i).IsSeparator()) {
            EXPECT_EQ(d->mnuEffectsSub(i).Enabled(), i == 0 || i == 1 || i == 3 || i == 4) << i;
        }
    }
    mw.paintMode = true;
    d->mnuEffects.Click();
    EXPECT_TRUE(d->mnuEffectsSub(35).Enabled());

    // ClearUp drops the bitmap, and all four menus are then opened again so that none of them
    // shows the states of the earlier image.
    d->Viewport.DIB.ClearUp();
    d->mnuEffects.Click();
    d->mnuRotate.Click();
    d->mnuResize.Click();
    d->mnuLayer.Click();
    for (int16_t i : {0, 12, 35})
        EXPECT_FALSE(d->mnuEffectsSub(i).Enabled()) << i;
    for (int16_t i : {0, 1, 2, 3, 5})
        EXPECT_FALSE(d->mnuRotateSub(i).Enabled()) << i;
    for (int16_t i : {0, 2, 4})
        EXPECT_FALSE(d->mnuResizeSub(i).Enabled()) << i;
    EXPECT_FALSE(d->mnuLayerSub(0).Enabled());
    // The click is sent to an item that is switched off; the handle staying null shows that the
    // command made no new bitmap.
    d->mnuEffectsSub(12).Click(); // nothing happens without an image
    EXPECT_FALSE(d->Viewport.DIB.DIBhDIB());
}

TEST_F(MenusTest, TurningLeftFromTheMenuOrTheToolbarSwapsTheSidesAndAddsAnUndoStep) {
    frmQuillora *d = Doc(30, 20);
    const int32_t before = d->UndoPosition();
    // A quarter turn makes 20 x 30 out of 30 x 20, and the size panel of the main window has to
    // follow.
    d->mnuRotateSub(2).Click();
    EXPECT_EQ(d->Viewport.DIB.DIBWidth(), 20);
    EXPECT_EQ(d->Viewport.DIB.DIBHeight(), 30);
    EXPECT_EQ(d->UndoPosition(), before + 1);
    EXPECT_EQ(mw.panels[3], QStringLiteral("20 x 30"));
    // This calls the handler directly, as the toolbar does, without going through the menu item.
    // It has to add its own undo step as well.
    d->Do_mnuRotateSubClick(3);
    EXPECT_EQ(d->Viewport.DIB.DIBWidth(), 30);
    EXPECT_EQ(d->UndoPosition(), before + 2);
}

TEST_F(MenusTest, ACancelledDialogAddsNoUndoStep) {
    frmQuillora *d = Doc(30, 20);
    Register("frmQvRotatePro"); // leaves gCancelFlag at -1
    d->MarkDirty(false);
    const int32_t before = d->UndoPosition();
    d->mnuRotateSub(5).Click();
    EXPECT_EQ(opened["frmQvRotatePro"], 1);
    EXPECT_EQ(d->UndoPosition(), before);
    EXPECT_FALSE(d->Info.Changed);
}

TEST_F(MenusTest, ColourReductionOffersItemsByTheImagesColourDepth) {
    frmQuillora *d = Doc(20, 20, 0x000000);
    FillRectColor(d->Viewport.DIB.DIBhDC(), 0x0000FF, 0, 0, 5, 5); // three colours: at most 16
    // Opening this submenu sets the enabled states of the reduction items, so it has to come
    // before they are read.
    d->mnuBPPSub(0).Click();
    EXPECT_FALSE(d->mnuColorReductionSub(0).Enabled());
    EXPECT_FALSE(d->mnuColorReductionSub(1).Enabled());
    EXPECT_TRUE(d->mnuColorReductionSub(2).Enabled());
    // The answer is queued before the click because the command asks its question while the click
    // is still running.
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    d->mnuColorReductionBWSub(1).Click();
    // The points 0 and 3 lie in the red corner and 10 in the black ground, so both source colours
    // are checked for ending as pure black or white.
    for (int x : {0, 3, 10})
        EXPECT_TRUE(PixelAt(d->Viewport.DIB, x, x) == 0 || PixelAt(d->Viewport.DIB, x, x) == 0xFFFFFFu);
}

TEST_F(MenusTest, WhileTheDocumentIsBusyBrightenDoesNothing) {
    frmQuillora *d = Doc(20, 20, 0x000000);
    FillRectColor(d->Viewport.DIB.DIBhDC(), 0x0000FF, 0, 0, 5, 5);
    const int32_t before = d->UndoPosition();
    d->DocBusy = true; // an undo or a zoom is under way
    d->mnuEffectsBrightenSub(0).Click();
    EXPECT_EQ(PixelAt(d->Viewport.DIB, 10, 10), 0u);
    EXPECT_EQ(d->UndoPosition(), before);
    d->DocBusy = false;
    // The same click now works: the sampled black pixel goes from 0 to 13 (0x0D) in each channel,
    // which proves that the flag alone held it back before.
    d->mnuEffectsBrightenSub(0).Click();
    EXPECT_EQ(PixelAt(d->Viewport.DIB, 10, 10), 0x0D0D0Du);
    EXPECT_FALSE(d->DocBusy) << "brightening clears the flag it set";
}

// ---- Options -------------------------------------------------------------------------------------

TEST_F(MenusTest, SwitchingToSingleDocumentModeIsRefusedWithTwoDocumentsOpen) {
    frmQuillora *d = Doc(20, 20);
    // The options use -1 for on and 0 for off, so the first click gives -1 and the second gives 0.
    d->mnuOptionsSub(1).Click();
    EXPECT_EQ(gSDIOnly, -1) << "one document: allowed";
    d->mnuOptionsSub(1).Click();
    EXPECT_EQ(gSDIOnly, 0) << "switching off is never refused";
    // File New in single-document mode switches back through the same item when the user agrees.
    d->mnuOptionsSub(1).Click();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    d->doFileNew();
    EXPECT_EQ(gSDIOnly, 0);
    EXPECT_FALSE(d->mnuOptionsSub(1).Checked());
    EXPECT_EQ(mw.panels[1], QStringLiteral("MDI"));
    // A second document is now open, so the next click must leave the mode at 0 and log a message.
    Doc(10, 10);
    d->mnuOptionsSub(1).Click();
    EXPECT_EQ(gSDIOnly, 0);
    // Calling back() on an empty log is undefined, so the test stops here if no message came.
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Cannot change to SDI when there are more than one documents currently."));
}

TEST_F(MenusTest, TogglesWriteTheirVariablesAndPushTheCanvasOptions) {
    frmQuillora *d = Doc(20, 20);
    gShowPixelRGB = 0;
    gFitInEvenIfSmaller = 0;
    // The globals were written directly, so the check marks are brought into line with them before
    // the clicks toggle anything.
    d->SyncOptionsMenuChecks();
    d->mnuOptionsSub(14).Click();
    d->mnuOptionsSub(10).Click();
    EXPECT_EQ(gShowPixelRGB, -1);
    EXPECT_TRUE(d->Viewport.ToShowPixelRGB());
    EXPECT_EQ(gFitInEvenIfSmaller, -1);
    EXPECT_TRUE(d->Viewport.FitInEvenIfSmaller());
    // The grips items exclude one another: choosing 1 sets the global and the viewport to 1,
    // checks item 1 and unchecks item 0.
    d->mnuOptionsGripsForCanvasResizeSub(1).Click();
    EXPECT_EQ(gGripsMode, 1);
    EXPECT_EQ(d->Viewport.GripsForViewportResizeByDragging(), 1);
    EXPECT_TRUE(d->mnuOptionsGripsForCanvasResizeSub(1).Checked());
    EXPECT_FALSE(d->mnuOptionsGripsForCanvasResizeSub(0).Checked());
    // The thumbnails per panel cannot change while the file browser is open.
    gThumbnailsInPanel = 0;
    {
        // An open form with this name is enough to count as the file browser. Once it is unloaded,
        // the same click goes through.
        ui::Form browser(QStringLiteral("frmQvFileBrowser"));
        browser.Show();
        d->mnuSubThumbnailsInPanel(2).Click();
        EXPECT_EQ(gThumbnailsInPanel, 0);
        EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
                  QStringLiteral("Cannot reset this option while File Browser is in use currently."));
        browser.Unload();
    }
    d->mnuSubThumbnailsInPanel(2).Click();
    EXPECT_EQ(gThumbnailsInPanel, 2);
    // Items 8 and 15 cannot be chosen; 15 always shows checked.
    EXPECT_FALSE(d->mnuOptionsSub(8).Enabled());
    EXPECT_FALSE(d->mnuOptionsSub(15).Enabled());
    EXPECT_TRUE(d->mnuOptionsSub(15).Checked());
    // Another document's menu follows the variables when it is next activated.
    gWatchRAMLevel = 4;
    gShowRulers = -1;
    gRulerUnit = 1;
    // With the rulers shown, the checked item is the unit plus 2, so unit 1 checks item 3. Item 0
    // is checked only when they are hidden.
    d->SyncOptionsMenuChecks();
    EXPECT_TRUE(d->mnuSubMonitorRAM(4).Checked());
    EXPECT_TRUE(d->mnuOptionsRulersSub(3).Checked());
    EXPECT_FALSE(d->mnuOptionsRulersSub(0).Checked());
}

TEST_F(MenusTest, ChoosingARulerItemBringsTheZoomBackToOneAndDontShowKeepsTheUnit) {
    frmQuillora *d = Doc(400, 300);
    d->Viewport.setMagnify(3);
    mw.zoomList = QStringLiteral("3");
    gRulerUnit = 2;
    // Item 0 hides the rulers and leaves the unit at 2, so the earlier choice survives. The zoom
    // goes back to 1 through the main window's zoom selection, which mw counts.
    d->mnuOptionsRulersSub(0).Click();
    EXPECT_EQ(mw.firstZoomSelections, 1);
    EXPECT_EQ(d->Viewport.Magnify(), 1);
    EXPECT_EQ(gShowRulers, 0);
    EXPECT_EQ(gRulerUnit, 2);
    d->mnuOptionsRulersSub(3).Click();
    EXPECT_EQ(gShowRulers, -1);
    EXPECT_EQ(gRulerUnit, 1);
    EXPECT_TRUE(d->Viewport.ShowRulers());
    // The busy flag must be down again at the end, since commands such as brighten do nothing
    // while it is set.
    EXPECT_FALSE(d->DocBusy);
}

TEST_F(MenusTest, AlternativeMarqueeIsRefusedWhileARegionFloats) {
    frmQuillora *d = Doc(40, 40);
    d->Viewport.setCanvasOp(11);
    d->Viewport.picDisp_MouseDown(1, 0, 5, 5); // a rectangle lifted with the region tool
    // The pointer moves in several steps from 5,5 to 20,20 before the button is released, as in a
    // real drag, so that a region is there to float.
    for (float p : {10.f, 15.f, 20.f})
        d->Viewport.picDisp_MouseMove(1, 0, p, p);
    d->Viewport.picDisp_MouseUp(1, 0, 20, 20);
    // Without a floating region the refusal below would have no cause, so the test stops here if
    // the drag did not produce one.
    ASSERT_TRUE(d->Viewport.RegionMoveReady());
    gAltRegionMarquee = 0;
    d->mnuOptionsSessionOnlySub(0).Click();
    EXPECT_EQ(gAltRegionMarquee, 0);
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Cannot reset this option when there is a region currently."));
    d->mnuOptionsSessionOnlySub(2).Click();
    EXPECT_EQ(gSuspendRegionDrag, -1) << "the other three can change at any time";
}

// ---- Windows ------------------------------------------------------------------------------------

TEST_F(MenusTest, FittingTheWindowIsOfferedOnlyWithinTheLimitsAndArrangingGoesToTheMainWindow) {
    frmQuillora *d = Doc(100, 80);
    d->mnuWindows.Click();
    EXPECT_FALSE(d->mnuWindowsSub(8).Enabled()) << "below 280 x 210 pixels";
    frmQuillora *big = Doc(600, 500);
    big->mnuWindows.Click();
    EXPECT_TRUE(big->mnuWindowsSub(8).Enabled());
    int32_t w = 0, h = 0, wr = 0, hr = 0;
    // The size is computed once without and once with rulers. They add 17 pixels in each
    // direction, and since sizes are in twips the difference is 17 times the twips per pixel, or
    // 255 at 15 twips.
    big->Viewport.setShowRulers(false); // whatever the session's option put on at activation
    big->ComputeWindowSizeForImage(w, h);
    big->Viewport.setShowRulers(true);
    big->ComputeWindowSizeForImage(wr, hr);
    EXPECT_EQ(wr - w, int32_t(17 * ui::Screen::TwipsPerPixelX()));
    EXPECT_EQ(hr - h, int32_t(17 * ui::Screen::TwipsPerPixelY()));
    // The limit is one twip below the width needed without rulers, so the rulers go off again to
    // make the boundary exact. The item must then be disabled.
    gMaxChildWidth = w - 1;
    big->Viewport.setShowRulers(false);
    big->mnuWindows.Click();
    EXPECT_FALSE(big->mnuWindowsSub(8).Enabled()) << "larger than the main window's client area";
    big->mnuWindowsSub(5).Click();
    EXPECT_EQ(mw.arranged, 2);
}

// ---- the image palette ------------------------------------------------------------------------------

TEST_F(MenusTest, ATwoColourImageGivesAPaletteFileInThePrivateTemporaryFolder) {
    frmQuillora *d = Doc(16, 16, 0x000000);
    FillRectColor(d->Viewport.DIB.DIBhDC(), 0xFFFFFF, 0, 0, 8, 16);
    Register("frmQvColorChart");
    d->do_cmdPalette256Click();
    const QString path = ProgramTempFolder() + QStringLiteral("tmpGIFpal.pal");
    EXPECT_EQ(gFileToOpen, path);
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_EQ(opened["frmQvColorChart"], 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line. Three header lines come
    // first, then 256 entries at indexes 3 to 258, hence at least 259 parts.
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 259);
    EXPECT_EQ(lines[0], QByteArray("JASC-PAL\r"));
    EXPECT_EQ(lines[2], QByteArray("256\r"));
    // The two colours are compared as a set because their order in the palette does not matter.
    // The remaining 254 entries are filled with black.
    const QSet<QByteArray> firstTwo = {lines[3], lines[4]};
    EXPECT_EQ(firstTwo, (QSet<QByteArray>{"000 000 000\r", "255 255 255\r"}));
    for (int i = 5; i < 259; ++i)
        EXPECT_EQ(lines[i], QByteArray("000 000 000\r")) << i;
}

TEST_F(MenusTest, AManyColourImageAsksFirstAndNoLeavesTheChartClosed) {
    frmQuillora *d = Doc(32, 32);
    // Red takes i x 8 and green j x 8, up to 248, which gives 32 x 32 = 1024 different colours,
    // well over 256.
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            gdi::SetPixelV(d->Viewport.DIB.DIBhDC(), i, j, gdi::COLORREF(i * 8 + (j * 8 << 8)));
    Register("frmQvColorChart");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    d->do_cmdPalette256Click();
    // Indexing the map creates a missing count as 0, so a form that was never opened compares
    // correctly.
    EXPECT_EQ(opened["frmQvColorChart"], 0);
    EXPECT_TRUE(ui::MsgBoxService::Log().back().prompt.startsWith(
        QStringLiteral("Current image not of 256 or less colors.")));
}

// ---- custom brush, pattern and stamp ------------------------------------------------------------------

TEST_F(MenusTest, TheCustomBrushIsBuiltFromItsMaskContentWithBlackOutsideTheMask) {
    frmQuillora *d = Doc(20, 20);
    // The loader window leaves a 2 x 2 brush mask with one grey pixel in it.
    Register("frmQvStampOrBrush", [this] {
        paint(mw.brush, 0x0000FF, 10, 10, 2, 2);
        paint(mw.brushMask, 0x000000, 10, 10, 2, 2);
        // The mask is black where the brush paints. This pixel lies inside the 2 x 2 content, so
        // it still counts for the size but not as part of the brush.
        gdi::SetPixelV(mw.brushMask.hDC(), 11, 11, 0x808080);
        // SetPixelV changes only the drawn image, after paint had already made its picture, so the
        // picture has to be set once more to include the grey pixel.
        mw.brushMask.setPicture(mw.brushMask.Image());
        // The text "1" is how this loader reports success; the text dialog reports through
        // gCancelFlag instead.
        gDialogString = QStringLiteral("1");
    });
    d->Do_cmdCustomBrushClick();
    // The size is asserted first because the pixel reads below need an existing bitmap.
    ASSERT_EQ(d->Viewport.DIBCustomBrush.DIBWidth(), 2);
    EXPECT_EQ(d->Viewport.DIBCustomBrush.DIBHeight(), 2);
    EXPECT_EQ(PixelAt(d->Viewport.DIBCustomBrush, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(d->Viewport.DIBCustomBrush, 1, 1), 0u) << "a grey mask pixel is not opaque";
    EXPECT_EQ(PixelAt(d->Viewport.DIBCustomBrushMask, 0, 0), 0u);
    EXPECT_EQ(d->Viewport.BrushStyle(), 8);
    EXPECT_EQ(mw.brushStyleSelections, 1);
}

TEST_F(MenusTest, ABrushMaskNarrowerThanTwoPixelsBuildsNothing) {
    frmQuillora *d = Doc(20, 20);
    Register("frmQvStampOrBrush", [this] {
        // The content is 1 pixel wide and 5 high, so the width alone stops the build: no bitmap is
        // made and the brush style is not selected.
        paint(mw.brush, 0x0000FF, 4, 4, 1, 5);
        paint(mw.brushMask, 0x000000, 4, 4, 1, 5);
        gDialogString = QStringLiteral("1");
    });
    d->Do_cmdCustomBrushClick();
    EXPECT_FALSE(d->Viewport.DIBCustomBrush.DIBhDIB());
    EXPECT_EQ(mw.brushStyleSelections, 0);
    Register("frmQvStampOrBrush"); // closed without success
    d->Do_cmdCustomPatternClick();
    EXPECT_EQ(mw.patternSelections, 0);
}

TEST_F(MenusTest, ThePatternTileIsItsContentRectangleCopiedUnchanged) {
    frmQuillora *d = Doc(20, 20);
    Register("frmQvStampOrBrush", [this] {
        // The pattern has no mask; its own non-white area, 10 x 10 starting at 11,11, sets the
        // tile. Pixel 9,9 is therefore the tile's last corner.
        paint(mw.pattern, 0x00FF00, 11, 11, 10, 10);
        gDialogString = QStringLiteral("1");
    });
    d->Do_cmdCustomPatternClick();
    EXPECT_EQ(d->Viewport.DIBCustomPattern.DIBWidth(), 10);
    EXPECT_EQ(d->Viewport.DIBCustomPattern.DIBHeight(), 10);
    EXPECT_EQ(PixelAt(d->Viewport.DIBCustomPattern, 9, 9), 0x00FF00u);
    EXPECT_EQ(d->Viewport.FillPattern(), 9);
}

TEST_F(MenusTest, ATextStampIsCentredInTheStampBoxHalvesToEven) {
    struct Case {
        int w, h, x, y;
    };
    // The left edge is (96 - width) / 2 with halves rounded to the even number: 41 gives 27.5 and
    // so 28, 43 gives 26.5 and so 26. A width of 120 would give -12 and is held at 0. The top is
    // (96 - 20) / 2 = 38 each time.
    for (const Case c :
         {Case{40, 20, 28, 38}, Case{41, 20, 28, 38}, Case{43, 20, 26, 38}, Case{120, 20, 0, 38}}) {
        frmQuillora *d = Doc(200, 200);
        // The text dialog leaves its result in the document's two temporary boxes, picture and
        // mask, both sized to the text. The work captures d of this round, so it is registered
        // anew for each case.
        Register("frmQvTextPro", [d, c] {
            SizePictureBoxClient(d->picTemp, c.w, c.h);
            SizePictureBoxClient(d->picTempMask, c.w, c.h);
            paint(d->picTemp, 0x0000FF, 0, 0, c.w, c.h);
            paint(d->picTempMask, 0x000000, 0, 0, c.w, c.h);
            // Zero means the dialog was accepted.
            gCancelFlag = 0;
        });
        d->Do_cmdStampLoadClick(0);
        int16_t l = 0, t = 0, r = 0, b = 0;
        // The bounds are those of the non-white area and include the last column and row, so the
        // width is r - l + 1.
        GetContentBounds(mw.stampMask, l, t, r, b, 0xFFFFFF);
        EXPECT_EQ(l, c.x) << c.w;
        EXPECT_EQ(t, c.y) << c.w;
        EXPECT_EQ(r - l + 1, std::min(c.w, 96)) << "a wider text keeps its leftmost 96 columns";
        EXPECT_EQ(d->Viewport.DIBStamp.DIBWidth(), std::min(c.w, 96));
        EXPECT_EQ(PixelAt(d->Viewport.DIBStamp, 0, 0), 0xFF0000u);
        // The document is closed before the next round opens its own.
        d->Unload();
    }
}

TEST_F(MenusTest, ATextStampReplacesTheEarlierStampMaskWhole) {
    frmQuillora *d = Doc(200, 200);
    paint(mw.stamp, 0x00FF00, 0, 0, 96, 96);
    paint(mw.stampMask, 0x000000, 0, 0, 96, 96); // an earlier stamp filling the whole box
    Register("frmQvTextPro", [d] {
        SizePictureBoxClient(d->picTemp, 40, 20);
        SizePictureBoxClient(d->picTempMask, 40, 20);
        paint(d->picTemp, 0x0000FF, 0, 0, 40, 20);
        paint(d->picTempMask, 0x000000, 0, 0, 40, 20);
        gCancelFlag = 0;
    });
    d->Do_cmdStampLoadClick(0);
    int16_t l = 0, t = 0, r = 0, b = 0;
    // A 40 x 20 text covers columns 28 to 67 and rows 38 to 57. Any remnant of the earlier mask
    // would widen these bounds towards 0 and 95.
    GetContentBounds(mw.stampMask, l, t, r, b, 0xFFFFFF);
    EXPECT_EQ(l, 28);
    EXPECT_EQ(t, 38);
    EXPECT_EQ(r, 67);
    EXPECT_EQ(b, 57);
    EXPECT_EQ(d->Viewport.DIBStampMask.DIBWidth(), 40);
    EXPECT_EQ(d->Viewport.DIBStamp.DIBHeight(), 20);
}

TEST_F(MenusTest, AnImageStampLoaderClosedWithAbortRebuildsTheEarlierStamp) {
    frmQuillora *d = Doc(20, 20);
    // The holders keep a 5 x 6 stamp while the document has not built one yet, so the sizes
    // checked at the end can only come from the holders.
    paint(mw.stamp, 0x0000FF, 0, 0, 5, 6);
    paint(mw.stampMask, 0x000000, 0, 0, 5, 6);
    Register("frmQvStampOrBrush"); // Abort: gDialogString stays empty
    d->Do_cmdStampLoadClick(1);
    EXPECT_EQ(opened["frmQvStampOrBrush"], 1);
    EXPECT_EQ(d->Viewport.DIBStamp.DIBWidth(), 5);
    EXPECT_EQ(d->Viewport.DIBStampMask.DIBHeight(), 6);
}

TEST_F(MenusTest, FittingTheWindowBringsTheZoomBackToOneAndPutsTheWindowAtTheTopLeft) {
    frmQuillora *d = Doc(600, 500);
    d->Viewport.setMagnify(3);
    // A maximized window cannot take a size of its own, so the command has to restore it to normal
    // first.
    d->setWindowState(ui::vbMaximized);
    d->mnuWindowsSub(8).Click();
    EXPECT_EQ(mw.firstZoomSelections, 1);
    EXPECT_EQ(d->Viewport.Magnify(), 1);
    EXPECT_EQ(d->WindowState(), ui::vbNormal);
    int32_t w = 0, h = 0;
    d->ComputeWindowSizeForImage(w, h);
    EXPECT_EQ(d->Left(), 0);
    EXPECT_EQ(d->Top(), 0);
    // The computed size is the outer one, frame included. The allowance of 15 twips is one pixel
    // at 96 dots per inch.
    EXPECT_NEAR(d->OuterWidth(), w, 15);
    EXPECT_NEAR(d->OuterHeight(), h, 15);
    EXPECT_LT(d->Width(), w) << "the client is not the room inside the frame";
}

TEST_F(MenusTest, AnImageOfExactly256ColoursGives256DistinctEntries) {
    frmQuillora *d = Doc(16, 16);
    // Steps of 17 take red and green from 0 to 255 in 16 values each, with blue fixed at 64, so
    // all 256 pixels differ. This is the largest count that needs no question, and no answer is
    // queued.
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            gdi::SetPixelV(d->Viewport.DIB.DIBhDC(), i, j,
                           gdi::COLORREF(i * 17 | (j * 17) << 8 | 0x40 << 16));
    Register("frmQvColorChart");
    d->do_cmdPalette256Click();
    QFile f(ProgramTempFolder() + QStringLiteral("tmpGIFpal.pal"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 259);
    // The 256 entries are put in a set, which would come out smaller if one colour were listed
    // twice.
    EXPECT_EQ(QSet<QByteArray>(lines.begin() + 3, lines.begin() + 259).size(), 256);
    EXPECT_TRUE(lines.contains("255 255 064\r")) << "each line is red, green and blue in three digits";
}

TEST_F(MenusTest, InViewModeARulerItemRunsTheActualSizeZoomAndEndsAtZoomOne) {
    frmQuillora *d = Doc(400, 300);
    // With paintMagnify off the zoom is not reset through the main window's zoom selection, so
    // that counter stays 0 while the magnification still ends at 1. Item 2 stands for unit 0.
    mw.paintMagnify = false;
    mw.zoomScale = QStringLiteral("4");
    d->Viewport.setMagnify(4);
    d->mnuOptionsRulersSub(2).Click();
    EXPECT_EQ(mw.firstZoomSelections, 0);
    EXPECT_EQ(d->Viewport.Magnify(), 1);
    EXPECT_EQ(gRulerUnit, 0);
}
