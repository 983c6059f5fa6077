// The main window as a frame: its size rules and status panels, minimising, the switch between
// paint and view mode, the reset of the paint options, the toolbar's file buttons reaching the
// frame's own commands, the Help command and the GIF editor's file test.
#include "shell/ShellTestSupport.h"
#include "shell/basMessageHooks.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/HtmlHelp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolButton>

using shelltest::FakeDocument;

namespace {

void pump() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class FrameTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gGdiPlusAvailable = false;
        gFreeImageAvailable = false;
        gRemindColorSetting = 0;
        gSettingControls = 0;
        w = std::make_unique<frmQvMainPro>();
        w->Load();
        w->Move(0, 0, 12000, 9200);
        w->Show();
        pump();
        ui::MsgBoxService::ClearLog();
    }
    void TearDown() override {
        ShellTest::TearDown();
        w.reset();
        ui::setHtmlHelpHandler({});
    }
    // Opens a document window in slot 0 and makes it the active one.
    FakeDocument &openDocument() {
        w->StartFirstDocument(3, makeFile(QStringLiteral("doc.bmp")), QStringLiteral("doc.bmp"));
        pump();
        auto *doc = dynamic_cast<FakeDocument *>(gDocWindows.at(0).get());
        EXPECT_NE(doc, nullptr);
        doc->SetFocus();
        pump();
        EXPECT_EQ(w->ActiveDocument(), static_cast<IDocumentWindow *>(doc));
        doc->clear();
        return *doc;
    }
    std::unique_ptr<frmQvMainPro> w;
};

TEST_F(FrameTest, MinimumSizeRotateButtonsAndStatusPanels) {
    w->Move(0, 0, 11000, 8000);
    pump();
    // Sizes are kept in whole pixels (15 twips).
    EXPECT_NEAR(w->Width(), 12000, 15);
    EXPECT_NEAR(w->Height(), 9200, 15);
    EXPECT_FALSE(w->toolbar.picContainer(8).Visible()); // 12000 is not past 14000
    EXPECT_NEAR(w->toolbar.picContainer(8).Left(), 11000, 15);
    for (int16_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(w->picStatusPanel(i).Visible()) << i;

    // 933 pixels are 13995 twips, 934 are 14010.
    w->setWidth(13995);
    pump();
    EXPECT_FALSE(w->toolbar.picContainer(8).Visible());
    w->setWidth(14010);
    pump();
    EXPECT_TRUE(w->toolbar.picContainer(8).Visible());

    // Restored: the grip shows at the right end and panels 1 to 4 stand left of it, 30 apart.
    const double bar = w->picStatusBar.ScaleWidth();
    const double w4 = w->picStatusPanel(4).Width(), w5 = w->picStatusPanel(5).Width();
    EXPECT_NEAR(w->picStatusPanel(5).Left(), bar - w5, 15);
    EXPECT_NEAR(w->picStatusPanel(4).Left(), bar - w4 - (w5 + 50) - 30, 15);
    EXPECT_NEAR(w->picStatusPanel(3).Left(), w->picStatusPanel(4).Left() - w->picStatusPanel(3).Width() - 30,
                15);
    EXPECT_NEAR(w->picStatusPanel(0).Width(), bar - (w->mStatusPanelsWidth + w5 + 50) - 180, 15);
    EXPECT_EQ(w->mStatusPanelsWidth, 6300);

    // At the minimum width every menu title is on the bar, none behind the overflow button.
    w->Move(0, 0, 12000, 9200);
    pump();
    QMenuBar *menuBar = w->menuBar();
    EXPECT_LE(ui::Menu::MenuBarWidthNeeded(menuBar), frmQvMainPro::MenuBarRoomAtMinimumWidth());
    EXPECT_LE(ui::Menu::MenuBarWidthNeeded(menuBar), menuBar->width());
    auto *overflow = menuBar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || overflow->isHidden());
}

TEST_F(FrameTest, MaximisingHidesTheGripAndRestoringBringsItBack) {
    w->setWindowState(ui::vbMaximized);
    pump();
    if (w->WindowState() != ui::vbMaximized)
        GTEST_SKIP() << "this platform does not maximise windows";
    const double bar = w->picStatusBar.ScaleWidth();
    const double w4 = w->picStatusPanel(4).Width();
    EXPECT_FALSE(w->picStatusPanel(5).Visible());
    EXPECT_NEAR(w->picStatusPanel(4).Left(), bar - w4 - 30, 15);
    const double maxLeft1 = w->picStatusPanel(1).Left();

    w->setWindowState(ui::vbNormal);
    w->Move(0, 0, 13005, 9200);
    pump();
    EXPECT_TRUE(w->picStatusPanel(5).Visible());
    const double bar2 = w->picStatusBar.ScaleWidth();
    // Panels 1 to 4 shift left by the grip's width + 50 (measured from the right edge).
    EXPECT_NEAR(bar2 - w->picStatusPanel(1).Left(), (bar - maxLeft1) + w->picStatusPanel(5).Width() + 50, 15);
}

TEST_F(FrameTest, MinimisingDropsTheToolAndClosesToolWindows) {
    FakeDocument &doc = openDocument();
    ui::Form chart(QStringLiteral("frmQvColorChart"));
    chart.Load();
    w->setWindowState(ui::vbMinimized);
    pump();
    if (w->WindowState() != ui::vbMinimized)
        GTEST_SKIP() << "this platform does not minimise windows";
    EXPECT_FALSE(chart.IsLoaded());
    EXPECT_EQ(doc.callsOf(QStringLiteral("Do_imgToolsClick")),
              QStringList{QStringLiteral("Do_imgToolsClick(19)")});
}

TEST_F(FrameTest, ViewModeWithoutADocument) {
    w->cmdMode_Click(0);
    EXPECT_EQ(gScreenModeFlag, -1);
    EXPECT_FALSE(w->picContainerLeft.Visible());
    EXPECT_FALSE(w->toolbar.cmdMode(0).Visible());
    EXPECT_TRUE(w->toolbar.cmdMode(1).Visible());
    EXPECT_FALSE(w->toolbar.fraPaintMagnify.Visible());
    EXPECT_TRUE(w->toolbar.fraViewMagnify.Visible());
    EXPECT_EQ(w->toolbar.ckbFitIn.Value(), 1);
    EXPECT_EQ(w->toolbar.txbZoomScale.Text(), QStringLiteral("1"));
    EXPECT_FALSE(w->toolbar.cmdGlass.Enabled());
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_FALSE(w->toolbar.cmdZoom(k).Enabled()) << k;
    EXPECT_EQ(gSettingControls, 0);
    // The work area takes the palette's strip.
    pump();
    EXPECT_EQ(w->area()->geometry().left(), 0);

    w->cmdMode_Click(1);
    EXPECT_EQ(gScreenModeFlag, 0);
    EXPECT_TRUE(w->picContainerLeft.Visible());
    EXPECT_TRUE(w->toolbar.fraPaintMagnify.Visible());
    EXPECT_EQ(w->toolbar.ckbFitIn.Value(), 0);
    EXPECT_EQ(w->toolbar.cboMagnify.ListIndex(), 0);
    pump();
    EXPECT_EQ(w->area()->geometry().left(), w->picContainerLeft.widget()->width());
    EXPECT_GT(w->area()->geometry().left(), 0);
}

TEST_F(FrameTest, ModeSwitchWithADocument) {
    FakeDocument &doc = openDocument();
    doc.regionPastedOrMoved = true;
    w->palette.imgTools(3).Click(); // a tool is selected: view mode drops it
    w->cmdMode_Click(0);
    EXPECT_EQ(
        doc.calls.mid(doc.calls.indexOf(QStringLiteral("Do_ckbFitInClick"))),
        (QStringList{QStringLiteral("Do_ckbFitInClick"), QStringLiteral("MarkDirty(true)"),
                     QStringLiteral("prepareRedo"), QStringLiteral("Notify_SetScrollOp_FromMDI"),
                     QStringLiteral("updateEditButtons"), QStringLiteral("UpdateAllowableMenusForScreenMode"),
                     QStringLiteral("Do_UpdateGlassButton"), QStringLiteral("Do_UpdateModeChange")}));
    EXPECT_EQ(w->palette.SelectedTool(), -1);
    for (int16_t k = 3; k < 6; ++k) // Fit-In is checked
        EXPECT_FALSE(w->toolbar.cmdZoom(k).Enabled()) << k;

    // Back to paint mode: a document far to the right comes to 60 % of the frame's width, and
    // no document stays fitted.
    doc.clear();
    doc.regionPastedOrMoved = false;
    doc.left = w->Width() * 0.9;
    doc.fitInView = true;
    w->cmdMode_Click(1);
    EXPECT_EQ(doc.callsOf(QStringLiteral("setDocumentLeft")),
              QStringList{QStringLiteral("setDocumentLeft(%1)").arg(w->Width() * 0.6)});
    EXPECT_TRUE(doc.callsOf(QStringLiteral("MarkDirty")).isEmpty());
    EXPECT_EQ(doc.callsOf(QStringLiteral("setFitInView")),
              QStringList{QStringLiteral("setFitInView(false)")});
    EXPECT_EQ(doc.callsOf(QStringLiteral("ViewportResize")).size(), 1);
    EXPECT_TRUE(w->toolbar.cmdZoom(0).Enabled());
    EXPECT_FALSE(w->toolbar.cmdZoom(1).Enabled());
    EXPECT_FALSE(w->toolbar.cmdZoom(2).Enabled());
}

TEST_F(FrameTest, ModeSwitchRestoresAndAlignsAMinimisedFileBrowser) {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileBrowser"), [] {
        return std::make_unique<ui::Form>(QStringLiteral("frmQvFileBrowser"));
    });
    QStringList seen;
    WindowRegistry::setFileBrowserHooks(
        {[&seen](int16_t i) { seen << QStringLiteral("button %1 (%2)").arg(i).arg(gSettingControls); },
         [&seen] { seen << QStringLiteral("doAlign"); }});
    ui::Form *browser = WindowRegistry::ShowModeless(QStringLiteral("frmQvFileBrowser"));
    ASSERT_NE(browser, nullptr);
    browser->setWindowState(ui::vbMinimized);
    pump();
    w->cmdMode_Click(0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("button 1 (-1)"), QStringLiteral("button 1 (-1)"),
                                 QStringLiteral("doAlign")}));
    EXPECT_EQ(browser->WindowState(), ui::vbNormal);
}

TEST_F(FrameTest, LoadLeavesTheToolbarDisabledAndTheTwinsInPlace) {
    EXPECT_FALSE(w->toolbar.cmdEditTB(0).Enabled());
    EXPECT_FALSE(w->toolbar.cmdRotate(3).Enabled());
    EXPECT_FALSE(w->toolbar.imgPanoramic(0).Visible());
    EXPECT_TRUE(w->toolbar.imgPanoramic(1).Visible());
    for (auto *arr : {&w->toolbar.imgUpperLeft, &w->toolbar.imgLowerRight, &w->toolbar.imgPanoramic,
                      &w->toolbar.imgFullScreenView}) {
        EXPECT_EQ((*arr)(1).Left(), (*arr)(0).Left());
        EXPECT_EQ((*arr)(1).Top(), (*arr)(0).Top());
    }
    EXPECT_TRUE(w->toolbar.fraPaintMagnify.Visible());
    EXPECT_EQ(w->lblStatusPanel(1).Caption(), QStringLiteral("MDI"));
    EXPECT_FALSE(w->palette.picGridContainer.Visible());
    // The pixel readout: the channel boxes after the colour box, 2 apart.
    const auto &p = w->palette;
    EXPECT_NEAR(p.picGridColor.Left(), 130.0 / 6, 1);
    EXPECT_NEAR(
        p.PicRGB(0).Left(),
        (130.0 * 4 / 5 - 3 * p.PicRGB(0).Width()) / 2 + p.picGridColor.Left() + p.picGridColor.Width(), 1);
    EXPECT_NEAR(p.PicRGB(2).Left(), p.PicRGB(1).Left() + p.PicRGB(1).Width() + 2, 1);
    EXPECT_EQ(p.picGrid.Width(), 130);
}

TEST_F(FrameTest, ResetPaintOptionsChoosesBrushStyleZero) {
    w->palette.optBrushStyle(2).setValue(true);
    w->MDI_ResetPaintOptions();
    EXPECT_TRUE(w->palette.optBrushStyle(0).Value());
}

TEST_F(FrameTest, FileButtonsWithoutADocumentRunTheFrameCommands) {
    const QString pic = makeFile(QStringLiteral("a-picture-with-a-rather-long-name-for-the-caption-limit-of-"
                                                "eighty-characters.bmp"));
    QString filter;
    WindowRegistry::setOpenDialog([&](const QString &f) {
        filter = f;
        return pic;
    });
    w->toolbar.cmdOpen.Click();
    EXPECT_EQ(filter, gOpenFilter);
    ASSERT_EQ(gDocWindows.size(), 1u);
    EXPECT_EQ(gFileToOpen, pic);
    EXPECT_EQ(gOpenMode, 3);
    EXPECT_EQ(gDocWindows[0]->Caption(), ShortenPathForDisplay(pic, 80));

    // With the document open the button goes to the document instead.
    FakeDocument &doc = openDocument();
    w->toolbar.cmdOpen.Click();
    EXPECT_EQ(doc.callsOf(QStringLiteral("doFileOpen")).size(), 1);
    EXPECT_EQ(gDocWindows.size(), 1u);
}

TEST_F(FrameTest, HelpOpensTheHelpFileOrSaysItIsMissing) {
    QStringList seen;
    ui::setHtmlHelpHandler([&](uint32_t owner, const QString &file, uint32_t command, uintptr_t data) {
        seen << QStringLiteral("%1 %2 %3 %4").arg(owner == w->hWnd()).arg(file).arg(command).arg(data);
        return 1;
    });
    w->mnuHelpSub(0).Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QStringLiteral("Quillora.chm missing in current folder."));
    EXPECT_TRUE(seen.isEmpty());

    const QString chm = makeFile(QStringLiteral("Quillora.chm"));
    w->mnuHelpSub(0).Click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("1 %1 0 0").arg(chm)});
}

TEST_F(FrameTest, GIFEditorOpensOnlyForAFileThatPassesTheTest) {
    InstallMessageHooks();
    QStringList opened;
    WindowRegistry::setGIFEditorOpener([&](const QString &p) { opened << p; });
    const QString bad = makeFile(QStringLiteral("bad.gif"), QByteArray("this is not a GIF file at all"));
    w->OpenGIFEditor(bad);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));

    // A 1 x 1 GIF; the editor hands a frame back to paint ("2" and an existing file).
    static const unsigned char gif[] = {'G', 'I', 'F', '8', '9',  'a',  1,    0,    1, 0, 0x80, 0,
                                        0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0,    0,
                                        1,   0,   1,   0,   0,    2,    2,    0x44, 1, 0, 0x3B};
    const QString good =
        makeFile(QStringLiteral("good.gif"), QByteArray(reinterpret_cast<const char *>(gif), sizeof gif));
    const QString frame = makeFile(QStringLiteral("frame.bmp"));
    WindowRegistry::setGIFEditorOpener([&](const QString &p) {
        opened << p + QStringLiteral("|") + gDialogString;
        gDialogString = QStringLiteral("2");
        gFileToOpen = frame;
    });
    w->OpenGIFEditor(good);
    EXPECT_EQ(opened, QStringList{good + QStringLiteral("|") + good});
    ASSERT_EQ(gDocWindows.size(), 1u);
    EXPECT_EQ(gOpenMode, 8);
    EXPECT_EQ(gDocWindows[0]->Caption(), QStringLiteral("Untitled1_GIFFrame"));
}

} // namespace
