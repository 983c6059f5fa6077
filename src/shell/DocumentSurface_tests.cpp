// The main window's tool palette and toolbar driving a real document: the pressed tool picture
// becomes the canvas tool with its option frame, the frames follow GDI+, palette settings reach the
// canvas one by one and on activation, zoom keeps the chosen tool, and the canvas's region and
// pixel-monitor events reach back into the main window.
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/MainFrameHost.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Forms.h"

#include <QImage>

namespace {

// Fixture that builds a real main window and lets Image() open real documents in it, so a palette
// call runs the same handlers as in the program and its effect can be read on the canvas. The
// window belongs to SetMainWindow; w is only a borrowed pointer and dangles once TearDown has run.
class SurfaceShellTest : public shelltest::ShellTest {
protected:
    // The order matters: the global flags are set before the window is built and loaded, the
    // document factory is registered before Image() can ask for a document, and w is fetched only
    // after SetMainWindow has taken the window. gdip() is called here and not in a constructor, so
    // a derived fixture's override takes effect.
    void SetUp() override {
        ShellTest::SetUp();
        gGdiPlusAvailable = gdip();
        gFreeImageAvailable = false;
        gTempFolder = ProgramTempFolder();
        gScreenModeFlag = 0;
        gAltRegionMarquee = 0;
        WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
        SetMainWindow(std::make_unique<frmQvMainPro>());
        InstallMainWindowHost();
        w = MainWindow();
        w->Load();
        w->Show();
    }
    // The base class tears down while the main window still exists, and the host is withdrawn
    // before the window it serves is destroyed. The GDI+ flag is global, so it goes back to true
    // lest a fixture that cleared it affect tests that run later.
    void TearDown() override {
        ShellTest::TearDown();
        SetMainWindowHost(nullptr);
        SetMainWindow(nullptr);
        gGdiPlusAvailable = true;
    }
    virtual bool gdip() const { return true; }
    // The image size and open mode travel in globals, so they must be set before the document is
    // shown. The new document is also expected to be the main window's active one, because palette
    // changes are then checked on it.
    frmQuillora *Image(int32_t width = 300, int32_t height = 200) {
        gImageWidth = width;
        gImageHeight = height;
        gOpenMode = 4;
        auto *doc =
            dynamic_cast<frmQuillora *>(ShowDocumentInSlot(AllocDocumentSlot(), QStringLiteral("doc")));
        EXPECT_NE(doc, nullptr);
        EXPECT_EQ(w->ActiveDocument(), doc);
        return doc;
    }
    // Calls the picture's click handler directly, without a mouse event. The handler toggles: a
    // second click on the selected tool releases it, so tests that want a tool chosen must not
    // click it twice in a row.
    void click(int16_t tool) { w->palette.imgTools_Click(tool); }
    MainToolPalette &p() { return w->palette; }
    frmQvMainPro *w = nullptr;
};

// The same window and documents with the GDI+ flag off. Overriding gdip() is enough, since SetUp
// reads it before it builds the main window.
class NoGdiPlusShellTest : public SurfaceShellTest {
protected:
    bool gdip() const override { return false; }
};

} // namespace

TEST_F(SurfaceShellTest, EachToolButtonSelectsItsCanvasToolAndFrame) {
    frmQuillora *doc = Image();
    struct Case {
        int16_t button, canvasOp, frame;
    };
    // Button number, canvas tool and option frame are three separate numberings: button 12 gives
    // canvas tool 13 and frame 9. Some frames are shared, as 7 is by buttons 8 and 9. No button
    // follows itself, which would release the tool instead of choosing it.
    const Case cases[] = {{0, 0, 0},    {2, 2, 2},    {3, 3, 3},    {4, 4, 4},    {5, 5, 5},
                          {8, 7, 7},    {9, 8, 7},    {10, 9, 8},   {11, 10, 8},  {12, 13, 9},
                          {13, 14, 10}, {14, 11, 11}, {15, 12, 12}, {16, 15, 13}, {18, 17, 14}};
    for (const Case &c : cases) {
        click(c.button);
        EXPECT_EQ(doc->Viewport.CanvasOp(), c.canvasOp) << c.button;
        EXPECT_EQ(p().VisibleOptionFrame(), c.frame) << c.button;
        EXPECT_EQ(p().SelectedTool(), c.button);
        EXPECT_TRUE(p().shpTool(0).Visible());
    }
    // The replace-colour tool shows no frame.
    click(17);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 16);
    EXPECT_EQ(p().VisibleOptionFrame(), -1);
    // Clicking the pressed tool again releases it.
    click(17);
    // Canvas tool 20 is the state with no tool chosen; the palette shows the same state as
    // selected tool -1.
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_FALSE(p().shpTool(0).Visible());
    // The last button clears whatever was chosen.
    click(8);
    click(19);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_EQ(p().VisibleOptionFrame(), -1);
}

// The palette's SelectTool is the document's rule: each picture's canvas tool, option frame and
// highlights, the Bezier and filter variants.
TEST_F(SurfaceShellTest, SelectToolGivesEachToolItsCanvasToolAndOptionFrame) {
    Image();
    const struct {
        // Goes through SelectTool's return value instead of a click and covers pictures 0 to 18.
        // Tools 6 and 7 give the same canvas tool and the same frame, so the caption and cap
        // checks after the loop are what tells them apart. As with clicks, no row may repeat the
        // tool before it.
        int16_t tool, canvasOp, frame;
    } table[] = {{0, 0, 0},    {1, 1, 1},    {2, 2, 2},    {3, 3, 3},    {4, 4, 4},
                 {5, 5, 5},    {6, 6, 6},    {7, 6, 6},    {8, 7, 7},    {9, 8, 7},
                 {10, 9, 8},   {11, 10, 8},  {12, 13, 9},  {13, 14, 10}, {14, 11, 11},
                 {15, 12, 12}, {16, 15, 13}, {17, 16, -1}, {18, 17, 14}};
    for (const auto &row : table) {
        EXPECT_EQ(p().SelectTool(row.tool), row.canvasOp) << row.tool;
        EXPECT_EQ(p().SelectedTool(), row.tool);
        EXPECT_EQ(p().VisibleOptionFrame(), row.frame) << row.tool;
        EXPECT_TRUE(p().shpTool(0).Visible());
        // Twips land on whole pixels of the frame (15 twips each).
        EXPECT_NEAR(p().shpTool(0).Left(), p().imgTools(row.tool).Left() - 10, 15);
        EXPECT_NEAR(p().shpTool(1).Top(), p().imgTools(row.tool).Top() - 25, 15);
    }
    // The filled Bezier tool hides the cap options.
    p().SelectTool(7);
    EXPECT_EQ(p().fraOption(6).Caption(), QStringLiteral("Filled Bezier options"));
    EXPECT_FALSE(p().optBezierCap(0).Visible());
    p().SelectTool(6);
    EXPECT_EQ(p().fraOption(6).Caption(), QStringLiteral("Bezier options"));
    // The eraser is the filter tool when "Filter pixels" is chosen.
    UnderSettingControls([&] { p().optEraseOrFilterPixels(1).setValue(true); });
    p().SelectTool(2);
    // With the filter option chosen, tool 1 returns 19 where the table above expects 1.
    EXPECT_EQ(p().SelectTool(1), 19);
}

TEST_F(SurfaceShellTest, SelectToolAgainOrTheCancelPictureLeavesNoTool) {
    frmQuillora *doc = Image();
    p().SelectTool(4);
    // The second call with the same tool returns 20, the value for no tool, and takes the
    // highlight shapes away.
    EXPECT_EQ(p().SelectTool(4), 20);
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_EQ(p().VisibleOptionFrame(), -1);
    EXPECT_FALSE(p().shpTool(1).Visible());
    p().SelectTool(8);
    // Picture 19 returns 20 at the first call, whichever tool was selected; it never becomes the
    // selected tool itself.
    EXPECT_EQ(p().SelectTool(19), 20);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_EQ(p().imgTools(19).Appearance(), 1); // never flattened: it is never raised either
}

TEST_F(SurfaceShellTest, EraserAndBezierVariants) {
    frmQuillora *doc = Image();
    p().optEraseOrFilterPixels(1).setValue(true);
    click(1);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 19);
    // The option acts at once on a tool that is already pressed: the canvas goes from 19 to 1
    // without another click.
    p().optEraseOrFilterPixels(0).setValue(true);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 1);
    click(6);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 6);
    EXPECT_EQ(doc->Viewport.BezierType(), 0);
    EXPECT_EQ(p().fraOption(6).Caption(), QStringLiteral("Bezier options"));
    EXPECT_TRUE(p().optBezierCap(1).Visible());
    click(7);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 6);
    // Both Bezier buttons put the canvas in tool 6; BezierType is what separates them, 0 for the
    // plain curve and 1 for the filled one.
    EXPECT_EQ(doc->Viewport.BezierType(), 1);
    EXPECT_EQ(p().fraOption(6).Caption(), QStringLiteral("Filled Bezier options"));
    EXPECT_FALSE(p().optBezierCap(1).Visible());
    // Leaving the Bezier tool; with another tool nothing changes.
    doc->Notify_No_BezierOp_FromMDI();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_EQ(p().SelectedTool(), -1);
    // The rectangle tool is chosen to show that the Bezier notification releases only a Bezier
    // tool: canvas tool 7 and button 8 stay as they were.
    click(8);
    doc->Notify_No_BezierOp_FromMDI();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 7);
    EXPECT_EQ(p().SelectedTool(), 8);
}

TEST_F(SurfaceShellTest, ToolButtonsNeedAnImage) {
    frmQuillora *doc = Image();
    // Empties the document's bitmap while the document stays open, so the click finds an active
    // document but no image and must leave both the palette and the canvas without a tool.
    doc->Viewport.DIB.ClearUp();
    click(8);
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
}

TEST_F(SurfaceShellTest, ChoosingAToolCommitsAFloatingPasteOnce) {
    frmQuillora *doc = Image();
    // Gives a clean starting point: with no floating paste, choosing a tool must neither add an
    // undo step nor mark the document changed.
    doc->MarkDirty(false);
    const int32_t steps = doc->UndoPosition();
    click(8);
    EXPECT_EQ(doc->UndoPosition(), steps);
    EXPECT_FALSE(doc->Info.Changed);
    // A pasted region floats under the region tool.
    click(14);
    ASSERT_TRUE(doc->Viewport.DIBregion.CreateBlankDIB(20, 20));
    // The corners are inclusive, so 5 to 24 is 24 - 5 + 1 = 20 pixels each way, the size of the
    // region bitmap created just before.
    doc->Viewport.PrepareRegionDragging(5, 5, 24, 24);
    doc->Viewport.setPasteOn(true);
    ASSERT_TRUE(doc->Viewport.RegionPastedOrMoved());
    click(9);
    // Leaving the region tool for another one commits the paste as exactly one undo step and marks
    // the document changed, and the newly clicked tool is still selected afterwards.
    EXPECT_EQ(doc->UndoPosition(), steps + 1);
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 8);
}

TEST_F(SurfaceShellTest, OptionFramesKeepTheirChoicesConsistent) {
    frmQuillora *doc = Image();
    // Brush styles 0 and 1 have no translucency.
    p().cboBrushTranslucencyPercent.setListIndex(3);
    p().optBrushStyle(1).setValue(true);
    click(0);
    EXPECT_FALSE(p().cboBrushTranslucencyPercent.Enabled());
    EXPECT_EQ(doc->Viewport.BrushTranslucencyPercent(), 100);
    p().optBrushStyle(3).setValue(true);
    EXPECT_TRUE(p().cboBrushTranslucencyPercent.Enabled());
    // A parallelogram type turns a chosen automatic polygon back to manual.
    p().cboPolygonOperationType.setListIndex(5);
    p().optPolygonDrawMethod(1).setValue(true);
    p().cboPolygonOperationType.setListIndex(1);
    click(3);
    EXPECT_FALSE(p().optPolygonDrawMethod(1).Enabled());
    EXPECT_TRUE(p().optPolygonDrawMethod(0).Value());
    EXPECT_FALSE(p().cboPolygonSetting(0).Enabled());
    EXPECT_FALSE(p().picPolygonAutoSpecimen.Visible());
    EXPECT_EQ(doc->Viewport.PolygonOperationType(), 1);
    EXPECT_EQ(doc->Viewport.PolygonDrawMethod(), 0);
    // The shade types belong to the filled oval only.
    click(11);
    p().optOvalType(3).setValue(true);
    click(10);
    EXPECT_TRUE(p().optOvalType(0).Value());
    EXPECT_FALSE(p().optOvalType(3).Enabled());
    // Opacities reach the canvas when the tool is chosen.
    p().cboRectangleOpacity.setListIndex(30);
    click(8);
    EXPECT_EQ(doc->Viewport.RectangleOpacity(), 70);
    // The lasso under the alternative marquee emphasises its mark pen.
    gAltRegionMarquee = -1;
    click(16);
    EXPECT_EQ(p().cboLassoMarkPen.ListIndex(), 1);
    EXPECT_EQ(doc->Viewport.LassoMarkPen(), 1);
}

TEST_F(NoGdiPlusShellTest, WithoutGdiPlusOpacitiesAreOneHundredAndGdiPlusChoicesFallBack) {
    frmQuillora *doc = Image();
    // Pairs each shape's button with its opacity list. Entry 20 would mean 80 percent; clicking
    // the button must disable the list and return it to entry 0, which is 100 percent.
    for (const auto &c : {std::pair<int16_t, ui::ComboBox *>{8, &p().cboRectangleOpacity},
                          {10, &p().cboOvalOpacity},
                          {3, &p().cboPolygonOpacity},
                          {5, &p().cboArcOpacity},
                          {6, &p().cboBezierOpacity}}) {
        const int16_t button = c.first;
        ui::ComboBox *const list = c.second;
        UnderSettingControls([&] { list->setListIndex(20); });
        click(button);
        EXPECT_FALSE(list->Enabled()) << button;
        EXPECT_EQ(list->ListIndex(), 0) << button;
    }
    EXPECT_EQ(doc->Viewport.RectangleOpacity(), 100);
    EXPECT_EQ(doc->Viewport.OvalOpacity(), 100);
    EXPECT_EQ(doc->Viewport.PolygonOpacity(), 100);
    EXPECT_EQ(doc->Viewport.ArcOpacity(), 100);
    EXPECT_EQ(doc->Viewport.BezierOpacity(), 100);
    // The antialiased line types become their plain counterparts.
    click(4);
    // Line types 0 and 1 become 8 and 9 here. With GDI+ available, type 0 stays 0, as
    // PaletteChangesReachTheCanvasWhenTheyMay checks.
    doc->Notify_LineType_FromMDI(0);
    EXPECT_EQ(doc->Viewport.LineType(), 8);
    doc->Notify_LineType_FromMDI(1);
    EXPECT_EQ(doc->Viewport.LineType(), 9);
    EXPECT_FALSE(p().optLineType(10).Enabled());
}

TEST_F(SurfaceShellTest, PaletteChangesReachTheCanvasWhenTheyMay) {
    frmQuillora *doc = Image();
    // Each list has its own mapping from entry to value: brush size is the index plus one (6 gives
    // 7), spray density is the index itself, and amplitude entry 0 gives 2.
    p().cboBrushSize.setListIndex(6);
    EXPECT_EQ(doc->Viewport.BrushSize(), 7);
    p().cboSprayDensity.setListIndex(2);
    EXPECT_EQ(doc->Viewport.SprayDensity(), 2);
    p().cboAmplitude.setListIndex(0);
    EXPECT_EQ(doc->Viewport.WavyLineAmplitude(), 2);
    p().cboStampTextureWeight.setListIndex(2);
    EXPECT_FLOAT_EQ(doc->Viewport.StampTextureWeight(), 0.3f);
    p().cboPolygonSetting(2).setListIndex(1);
    EXPECT_FLOAT_EQ(doc->Viewport.PolygonConcaveFactor(), 0.9f);
    doc->Notify_OvalType_FromMDI(1);
    EXPECT_EQ(doc->Viewport.OvalType(), 1);
    EXPECT_TRUE(doc->Viewport.OvalEnhancement());
    EXPECT_TRUE(doc->Viewport.OvalRotatedEnhancement());
    doc->Notify_LineType_FromMDI(0);
    EXPECT_EQ(doc->Viewport.LineType(), 0);
    // Without an image only the settings that need none get through.
    doc->Viewport.DIB.ClearUp();
    p().cboBrushSize.setListIndex(1);
    p().cboSprayDensity.setListIndex(0);
    EXPECT_EQ(doc->Viewport.BrushSize(), 2);
    EXPECT_EQ(doc->Viewport.SprayDensity(), 2);
    doc->Notify_PolygonSetting_FromMDI(7); // no such list: nothing
}

TEST_F(SurfaceShellTest, ActivationPushesEverySetting) {
    frmQuillora *doc = Image();
    UnderSettingControls([&] {
        p().cboBrushSize.setListIndex(9);
        p().cboSprayTranslucencyPercent.setListIndex(2);
        p().cboOvalSpanWidth.setListIndex(0);
        p().optFillPattern(9).setValue(true); // custom without a pattern picture
    });
    p().picColorToUse(0).setBackColor(0x010203);
    // Puts a tool on the canvas directly, so that the 20 expected after activation proves a
    // release and not merely an untouched start value.
    doc->Viewport.setCanvasOp(7);
    doc->Form_Activate();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20) << "activation releases the tools";
    EXPECT_EQ(doc->Viewport.BrushSize(), 10);
    EXPECT_EQ(doc->Viewport.SprayTranslucencyPercent(), 90);
    EXPECT_EQ(doc->Viewport.OvalSpanWidth(), 10);
    EXPECT_EQ(doc->Viewport.ColorToUse(), 0x010203);
    // The custom pattern chosen above has no picture to build from, so activation falls back to
    // pattern 0 on the canvas and in the palette's option buttons alike.
    EXPECT_EQ(doc->Viewport.FillPattern(), 0);
    EXPECT_TRUE(p().optFillPattern(0).Value());
    // The first entry of the glass list stands for factor 2, hence the offset.
    EXPECT_EQ(doc->Viewport.MagnifyGlassFactor(), w->toolbar.cboGlass.ListIndex() + 2);
}

TEST_F(SurfaceShellTest, PaintModeZoomKeepsTheToolAndSetsTheButtons) {
    frmQuillora *doc = Image(400, 300);
    click(8);
    w->toolbar.cmdZoom_Click(0);
    EXPECT_EQ(doc->Viewport.Magnify(), 2);
    // The list's index is the factor minus one, so factor 2 is entry 1, and entry 3 below gives
    // factor 4 and a status of 400 x 4 by 300 x 4.
    EXPECT_EQ(w->toolbar.cboMagnify.ListIndex(), 1);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 7);
    EXPECT_EQ(p().SelectedTool(), 8);
    EXPECT_TRUE(w->toolbar.cmdZoom(1).Enabled());
    EXPECT_FALSE(w->toolbar.cmdGlass.Enabled()) << "no glass while zoomed or with a tool";
    // The list zooms too, and a refused factor puts the list back.
    w->toolbar.cboMagnify.setListIndex(3);
    EXPECT_EQ(doc->Viewport.Magnify(), 4);
    EXPECT_EQ(p().SelectedTool(), 8);
    EXPECT_EQ(w->lblStatusPanel(4).Caption(), QStringLiteral("1600 x 1200"));
}

TEST_F(SurfaceShellTest, ZoomListRefusesTooLargeAndReturnsToThePreviousFactor) {
    // The width is picked to straddle the limit: factor 3 gives 12288 pixels and is accepted,
    // while factor 8 (entry 7) gives 32768, just over 32760. The height stays far below it in both
    // cases.
    frmQuillora *doc = Image(4096, 4);
    w->toolbar.cboMagnify.setListIndex(2);
    ASSERT_EQ(doc->Viewport.Magnify(), 3);
    ui::MsgBoxService::ClearLog();
    w->toolbar.cboMagnify.setListIndex(7);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Will result in width or height exceeding the max 32760 pixels.")});
    EXPECT_EQ(doc->Viewport.Magnify(), 3);
    EXPECT_EQ(w->toolbar.cboMagnify.ListIndex(), 2);
}

TEST_F(SurfaceShellTest, EndOfAPasteReleasesTheRegionTools) {
    frmQuillora *doc = Image();
    click(14);
    doc->Viewport.setPasteOn(true);
    // The paste flag decides what the status notification does: with it on, the tool and this
    // extra flag are released; with it off, the region tool stays selected.
    doc->RegionExtraApplied = true;
    doc->Viewport.NotifyRegionStatus();
    EXPECT_EQ(p().SelectedTool(), -1);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    EXPECT_FALSE(doc->RegionExtraApplied);
    // A region that was not a paste keeps its tool.
    doc->Viewport.setPasteOn(false);
    click(14);
    doc->Viewport.NotifyRegionStatus();
    EXPECT_EQ(p().SelectedTool(), 14);
}

TEST_F(SurfaceShellTest, PixelMonitorShowsTheMagnifierOnlyWithoutATool) {
    frmQuillora *doc = Image(64, 64);
    // The colour holds blue in the high byte and red in the low one: 0x00FF8040 is red 0x40 = 64,
    // green 0x80 = 128 and blue 0xFF = 255. PicRGB(1) shows the green part alone, 0x008000.
    doc->Viewport.MonitorXYdata(10, 12, 0x00FF8040);
    EXPECT_TRUE(p().picGridContainer.Visible());
    EXPECT_EQ(p().lblRGB.Caption(), QStringLiteral("RGB(64, 128, 255)"));
    EXPECT_EQ(p().picGridColor.BackColor(), 0x00FF8040);
    EXPECT_EQ(p().PicRGB(1).BackColor(), 0x008000);
    // The magnified pixels on a grid of 8 screen pixels, the pointed pixel framed.
    const gdi::HDC g = p().picGrid.hDC();
    // Grid lines lie on multiples of 8: x = 8 is a grey line, x = 12 is inside the cell from 8 to
    // 15, and x = 56 = 7 x 8 is an edge of the pointed pixel's frame. The mask drops the high byte
    // before comparing.
    EXPECT_EQ(gdi::GetPixel(g, 8, 3) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(gdi::GetPixel(g, 12, 3) & 0xFFFFFF, 0xFFFFFFu) << "the white image inside a cell";
    EXPECT_EQ(gdi::GetPixel(g, 56, 60) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(gdi::GetPixel(g, 55, 60) & 0xFFFFFF, 0x00FFFFu);
    doc->Viewport.MonitorXYdataCtrlOff();
    EXPECT_FALSE(p().picGridContainer.Visible());
    click(0);
    doc->Viewport.MonitorXYdata(1, 2, 0);
    EXPECT_FALSE(p().picGridContainer.Visible());
    // With a tool chosen the magnifier stays hidden, but the position and colour still reach the
    // status panel.
    EXPECT_EQ(w->lblStatusPanel(2).Caption(), QStringLiteral("x = 1   y = 2   RGB(0, 0, 0)"));
}

TEST_F(SurfaceShellTest, CustomBrushIsCutFromItsMaskAndPatternBuiltOnActivation) {
    frmQuillora *doc = Image();
    QImage brush(32, 32, QImage::Format_RGB32);
    brush.fill(QColor(255, 0, 0));
    QImage mask(32, 32, QImage::Format_RGB32);
    mask.fill(Qt::white);
    // The black part of the mask spans x 4 to 9 and y 6 to 11, so the brush cut out of it is 6 by
    // 6 pixels.
    for (int y = 6; y <= 11; ++y)
        for (int x = 4; x <= 9; ++x)
            mask.setPixel(x, y, 0xFF000000);
    // Relative to the cut's corner at (4, 6) this pixel is (1, 1), which is where the brush and
    // its mask are read below.
    mask.setPixel(5, 7, 0xFFFFFFFF); // a transparent pixel inside the brush
    p().SetOptionFrame(0);
    p().picCustomBrush.setPicture(ShellPictures::Picture(brush));
    p().picCustomBrushMask.setBackColor(0xFFFFFF);
    p().picCustomBrushMask.setPicture(ShellPictures::Picture(mask));
    p().optBrushStyle(8).setValue(true);
    ASSERT_TRUE(p().optBrushStyle(8).Value());
    EXPECT_EQ(doc->Viewport.BrushStyle(), 8);
    clsDIB &b = doc->Viewport.DIBCustomBrush;
    ASSERT_EQ(b.DIBWidth(), 6);
    EXPECT_EQ(b.DIBHeight(), 6);
    // GDI colours keep red in the low byte, so pure red reads as 0x0000FF here, while QImage
    // writes it as 0xFFFF0000.
    EXPECT_EQ(gdi::GetPixel(b.DIBhDC(), 0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(gdi::GetPixel(b.DIBhDC(), 1, 1) & 0xFFFFFF, 0u) << "outside the mask the brush is black";
    EXPECT_EQ(gdi::GetPixel(doc->Viewport.DIBCustomBrushMask.DIBhDC(), 1, 1) & 0xFFFFFF, 0xFFFFFFu);
    // A custom pattern in the palette is built when the document is activated, once.
    QImage pattern(32, 32, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    // The part that isn't white spans x 3 to 7 and y 2 to 9, so the pattern built from it is 5
    // wide and 8 high.
    for (int y = 2; y <= 9; ++y)
        for (int x = 3; x <= 7; ++x)
            pattern.setPixel(x, y, 0xFF00FF00);
    p().SetOptionFrame(2);
    p().picCustomPattern.setPicture(ShellPictures::Picture(pattern));
    UnderSettingControls([&] { p().optFillPattern(9).setValue(true); });
    doc->Form_Activate();
    EXPECT_EQ(doc->Viewport.FillPattern(), 9);
    EXPECT_EQ(doc->Viewport.DIBCustomPattern.DIBWidth(), 5);
    EXPECT_EQ(doc->Viewport.DIBCustomPattern.DIBHeight(), 8);
    // A 3 by 3 bitmap serves as a marker: if the second activation built the pattern again, the
    // width would return to 5.
    doc->Viewport.DIBCustomPattern.CreateBlankDIB(3, 3);
    doc->Form_Activate();
    EXPECT_EQ(doc->Viewport.DIBCustomPattern.DIBWidth(), 3) << "a canvas that has a pattern keeps it";
}

TEST_F(SurfaceShellTest, ViewModeWithFitInDisablesZoomAndGlass) {
    frmQuillora *doc = Image(2000, 1500);
    w->cmdMode_Click(0);
    ASSERT_EQ(gScreenModeFlag, -1);
    EXPECT_EQ(doc->Viewport.ViewportScreenMode(), 0);
    w->toolbar.ckbFitIn.setValue(1);
    EXPECT_EQ(doc->Viewport.FitInView(), 1);
    for (int16_t i = 3; i <= 5; ++i)
        EXPECT_FALSE(w->toolbar.cmdZoom(i).Enabled()) << i;
    EXPECT_FALSE(w->toolbar.cmdGlass.Enabled());
    EXPECT_FALSE(w->toolbar.imgUpperLeft(0).Visible());
    EXPECT_TRUE(w->toolbar.imgUpperLeft(1).Visible());
    w->toolbar.ckbFitIn.setValue(0);
    // Turning fit-in off doesn't enable everything: zoom button 3 and the glass come back, while
    // button 4 stays disabled.
    EXPECT_TRUE(w->toolbar.cmdZoom(3).Enabled());
    EXPECT_FALSE(w->toolbar.cmdZoom(4).Enabled());
    EXPECT_TRUE(w->toolbar.cmdGlass.Enabled());
    w->cmdMode_Click(1);
}

TEST_F(SurfaceShellTest, GradientWindowsOpacityChoiceStaysForTheNextShapes) {
    frmQuillora *doc = Image(40, 40);
    click(9);
    // Plays the user's part in the gradient window. The lambda runs when the document asks for
    // that form, so its checks see the globals the caller has prepared, and its writes are the
    // answers the caller reads afterwards: not cancelled, list entry 50.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvGradient"), [doc] {
        gCancelFlag = 0;
        EXPECT_EQ(gDialogString2, QStringLiteral("0"));
        EXPECT_EQ(gGradientColor1, MainWindow()->picColorToUse(0).BackColor());
        gDialogString2 = QStringLiteral("50"); // 50 percent
        doc->picTemp.setPicture(nullptr);
        // Container units per pixel of picTemp, used to size it to gImageWidth by gImageHeight
        // pixels. The max keeps the divisor from being zero when the client area is empty.
        const double perX = doc->picTemp.Width() / std::max(1, doc->picTemp.clientWidthPx());
        const double perY = doc->picTemp.Height() / std::max(1, doc->picTemp.clientHeightPx());
        doc->picTemp.Move(0, 0, gImageWidth * perX, gImageHeight * perY);
        return std::make_unique<ui::Form>(QStringLiteral("frmQvGradient"));
    });
    doc->Viewport.NotifyToGetGradientRectangle(0, 0, 9, 9);
    EXPECT_EQ(p().cboRectangleOpacity.ListIndex(), 50);
    EXPECT_EQ(doc->Viewport.RectangleOpacity(), 50);
    // Coming back from the gradient window leaves the filled rectangle chosen.
    EXPECT_EQ(p().SelectedTool(), 9);
    EXPECT_EQ(doc->Viewport.CanvasOp(), 8);
}

TEST_F(SurfaceShellTest, AToolClickTakesBackTheRegionExtra) {
    frmQuillora *doc = Image();
    doc->RegionExtraApplied = true;
    click(4);
    EXPECT_FALSE(doc->RegionExtraApplied);
    EXPECT_TRUE(w->lblStatusPanel(2).Caption().isEmpty());
}

// The main window's close box (and its File > Exit, which closes the main window) while a brush
// stroke is still held on a picture with no change yet: the document finishes the stroke first, so
// the question about unsaved files comes, and No keeps the stroke in the picture.
TEST_F(SurfaceShellTest, TheMainWindowsCloseBoxAsksAboutAStrokeStillHeld) {
    frmQuillora *doc = Image(80, 60);
    doc->MarkDirty(false); // as a picture just opened
    click(0);              // the paint brush
    ucViewport &v = doc->Viewport;
    v.setColorToUse(0);
    // Button down, then two moves and no button up: the stroke is still open when the main window
    // is asked to close.
    v.picDisp_MouseDown(1, 0, 10, 30);
    v.picDisp_MouseMove(1, 0, 40, 30);
    v.picDisp_MouseMove(1, 0, 60, 30);
    ui::MsgBoxService::ClearLog();
    // The answer has to be queued before the query, which puts up its message box inside the call.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    int16_t cancel = 0;
    w->Form_QueryUnload(cancel, ui::vbFormControlMenu);
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral(
                  "Changes to one or more files have not been saved yet.\r\nProceed to close all windows?")});
    EXPECT_EQ(gDocSlots[0].Dirty, -1);
    // Row 30 at x = 50 lies between the last two moves, 40 and 60, so the pixel is black only if
    // the stroke was drawn through to its end and kept.
    EXPECT_EQ(gdi::GetPixel(v.DIB.DIBhDC(), 50, 30), 0u) << "the stroke is in the picture";
    EXPECT_EQ(gClosingAll, 0);
}
