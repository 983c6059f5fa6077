// The main window's menus without a document: their captions, shortcuts and enabled states, the
// commands that start the first document or open other windows, and the Options and Help menus.
#include "shell/mainwindow/MainMenus.h"

#include "app/IMenuHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the menus against a recording host instead of real windows: commands the fake receives
// become text lines in calls, while its plain queries answer from fields and leave no line. The
// fixture builds a new form and MainMenus for each test; a test clicks an item, then compares
// calls, the global option variables and the message-box log. Dialog results travel through
// globals, so the onModal hook plays the user by setting them before ShowModal returns. Lines in
// calls pile up in order until a test clears them, so checks on the last line depend on what was
// clicked before.
class TestMenuHost : public IMenuHost {
public:
    QStringList calls;
    // Names of the forms the fake reports as open. ShowModal and ShowModeless do not add to it, so
    // a test that needs an open window appends the name itself; UnloadForm takes it out again.
    QStringList loaded;
    // The path the open dialog returns. Until a test sets it, it stays empty, which stands for a
    // cancelled dialog.
    QString openAnswer;
    bool fitIn = false, viewMagnify = false, clipboard = false;
    // Which of the two mode buttons shows. It starts as button 0 alone, and cmdMode_Click swaps
    // the pair, so the fake keeps state across clicks.
    bool modeButton[2] = {true, false};
    int16_t state = 0;
    // Runs inside ShowModal, so whatever it writes to the globals is in place when the menu
    // command goes on after the dialog.
    std::function<void(const QString &)> onModal;

    bool IsFormLoaded(const QString &n) override { return loaded.contains(n); }
    void UnloadForm(const QString &n) override {
        loaded.removeAll(n);
        calls << QStringLiteral("UnloadForm ") + n;
    }
    void ActivateForm(const QString &n) override { calls << QStringLiteral("ActivateForm ") + n; }
    void ShowModal(const QString &n) override {
        // gDialogMode is read here, ahead of the hook, so the line shows the mode the command had
        // set when it opened the dialog, even if the hook then overwrites it.
        calls << QStringLiteral("ShowModal ") + n + QStringLiteral(" mode=") + QString::number(gDialogMode);
        // Calling an empty std::function throws std::bad_function_call, and some tests set no
        // hook.
        if (onModal)
            onModal(n);
    }
    void ShowModeless(const QString &n) override { calls << QStringLiteral("ShowModeless ") + n; }
    void FileBrowserDoAlign() override { calls << QStringLiteral("doAlign"); }
    QString ShowOpenDialog(const QString &f) override {
        calls << QStringLiteral("Open ") + f;
        return openAnswer;
    }
    void UnloadToolWindows() override { calls << QStringLiteral("UnloadToolWindows"); }
    void UnloadPanoramicAndColorChart() override { calls << QStringLiteral("UnloadPanoramicAndColorChart"); }
    void CheckLowMemory() override { calls << QStringLiteral("CheckLowMemory"); }
    void StartFirstDocument(int32_t m, const QString &f, const QString &c) override {
        // The number goes in first, then path and caption in a single two-argument call, so a
        // percent sequence inside the path is not taken for a placeholder. An empty path leaves
        // two spaces, as in "Start 4  Untitled:1".
        calls << QStringLiteral("Start %1 %2 %3").arg(m).arg(f, c);
    }
    void MDI_LoadOpenFileIconEditor(const QString &p) override { calls << QStringLiteral("IconEditor ") + p; }
    void OpenGIFEditor(const QString &p) override { calls << QStringLiteral("GIFEditor ") + p; }
    void ReportGdiplusMissing(const QString &) override { calls << QStringLiteral("ReportGdiplusMissing"); }
    void cmdMode_Click(int16_t i) override {
        calls << QStringLiteral("cmdMode_Click %1").arg(i);
        // Click 0 hides button 0, shows button 1 and turns the magnify view on; click 1 reverses
        // all three. The Windows and browse tests rely on this flip.
        modeButton[0] = i == 1;
        modeButton[1] = i == 0;
        viewMagnify = i == 0;
    }
    bool ModeButtonVisible(int16_t i) override { return modeButton[i]; }
    bool ViewMagnifyVisible() override { return viewMagnify; }
    bool FitInChecked() override { return fitIn; }
    void setFitInChecked(bool on) override {
        fitIn = on;
        // Recording gSettingControls with the change lets a test prove that the flag was raised
        // (-1) at the moment the box was set, and not merely at some point during the command.
        calls << QStringLiteral("setFitIn %1 flag=%2").arg(on).arg(gSettingControls);
    }
    void ckbFitIn_Click() override { calls << QStringLiteral("ckbFitIn_Click"); }
    bool ClipboardHasPicture() override { return clipboard; }
    void ClearClipboard() override { calls << QStringLiteral("ClearClipboard"); }
    int16_t FrameWindowState() override { return state; }
    void setFrameWindowState(int16_t s) override { calls << QStringLiteral("state %1").arg(s); }
    void setFrameVisible(bool v) override { calls << QStringLiteral("visible %1").arg(v); }
    // Runs the action at once rather than later, so work a command puts off until the frame has
    // settled is finished before Click returns and can be checked on the next line.
    void WhenFrameSettled(std::function<void()> act) override { act(); }
    void UnloadMainWindow() override { calls << QStringLiteral("UnloadMainWindow"); }
    void SetStatusPanelMode(bool sdi) override {
        calls << (sdi ? QStringLiteral("SDI") : QStringLiteral("MDI"));
    }
    void OpenHelpFile(const QString &p) override { calls << QStringLiteral("Help ") + p; }
};

class MenusTest : public ::testing::Test {
protected:
    // The globals outlive a test, so they are put back here, and this has to come before MainMenus
    // is built because the initial marks are taken from them.
    void SetUp() override {
        ui::MsgBoxService::Reset();
        // Scripted boxes let a test read the prompt back from the log afterwards.
        ui::MsgBoxService::setScripted(true);
        gFreeImageAvailable = false;
        gGdiPlusAvailable = true;
        gSDIOnly = 0;
        gShowRulers = 0;
        gRulerUnit = 0;
        gThumbnailsInPanel = 0;
        gCancelFlag = 0;
        // The toggles start from the options' values, which other tests of this program change.
        gSecondColorAsBkgd = 0;
        gAltRegionMarquee = gSuspendCanvasDrag = gSuspendRegionDrag = gSharpRoundRectCorners = 0;
        form = std::make_unique<ui::Form>(QStringLiteral("frmMenuHost"));
        // MainMenus keeps a reference to the host and builds on the form's menu bar, so both must
        // exist first and outlive it.
        menus = std::make_unique<MainMenus>(*form, host);
    }
    void TearDown() override {
        // The menus go before the form that owns their menu bar.
        menus.reset();
        form.reset();
    }
    TestMenuHost host;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<MainMenus> menus;
};

TEST_F(MenusTest, CaptionsShortcutsAndEnabledStates) {
    MainMenus &m = *menus;
    EXPECT_EQ(m.mnuFile.Caption(), QStringLiteral("&File"));
    EXPECT_FALSE(m.mnuRotate.Enabled());
    EXPECT_FALSE(m.mnuInquiry.Enabled());
    EXPECT_TRUE(m.mnuResize.Enabled());
    EXPECT_EQ(m.mnuFileSub.Count(), 23);
    EXPECT_EQ(m.mnuFileSub(0).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_FALSE(m.mnuFileSub(2).Enabled());
    EXPECT_EQ(m.mnuFileSub(10).Caption(), QStringLiteral("Save As JPG "));
    EXPECT_EQ(m.mnuFileSaveJPGSub(0).Caption(), QStringLiteral("Dummy"));
    EXPECT_FALSE(m.mnuFileSaveAsOthersSub(0).Enabled());
    EXPECT_EQ(m.mnuFileBrowseSub(2).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(m.mnuFileBatchConvertSub(6).Caption(), QStringLiteral("Convert To &JPG ...."));
    EXPECT_FALSE(m.mnuFileHistory(3).Visible());
    EXPECT_FALSE(m.mnuFileCloseAll.Enabled());
    EXPECT_EQ(m.mnuFileExit.Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(m.mnuIconEditorSub(2).Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(m.mnuAnimatedGIFOpen.Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_EQ(m.mnuDigitalPhotoSub(7).Caption(),
              QStringLiteral("&Stamp Photos With EXIF Dates (&&/Or Text) ...."));
    EXPECT_FALSE(m.mnuEditUndoAll.Enabled());
    EXPECT_EQ(m.mnuEditCancelToolboxSelection.Shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(m.mnuEditCaptureRegionFromDesktop.Enabled());
    EXPECT_FALSE(m.mnuResizeSub(2).Enabled());
    EXPECT_EQ(m.mnuWindowsSub(0).Shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_FALSE(m.mnuWindowsSub(8).Enabled());
    // This entry carries a mark yet is disabled, so it shows a state that a click cannot change.
    EXPECT_TRUE(m.mnuOptionsSub(15).Checked());
    EXPECT_FALSE(m.mnuOptionsSub(15).Enabled());
    EXPECT_FALSE(m.mnuOptionsSub(8).Enabled());
    EXPECT_EQ(m.mnuOptionsRulersSub(2).Shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(m.mnuHelpSub(0).Shortcut(), QKeySequence(Qt::Key_F1));
    // Without FreeImage neither the acknowledgement item nor its separator shows.
    EXPECT_FALSE(m.mnuHelpSub(2).Visible());
    EXPECT_FALSE(m.mnuHelpSub(3).Visible());
}

// The separators of a menu and its sub-menus that a user would see out of place: a text on one, or
// one first, last or right after another among the shown entries.
void ExpectTidySeparators(QMenu *menu, const QString &path) {
    // Spells the shown entries as text, x for an item and | for a separator. Item, separator, item
    // gives "x|x" and passes; with the middle item of "x|x|x" hidden it becomes "x||x" and fails
    // the last check. A menu with nothing shown gives an empty string and passes.
    QString seen;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            // Stands before the visibility test, so hidden separators must be free of text too.
            EXPECT_TRUE(a->text().isEmpty()) << path.toStdString();
        }
        if (!a->isVisible())
            continue;
        seen += a->isSeparator() ? QLatin1Char('|') : QLatin1Char('x');
        if (a->menu())
            ExpectTidySeparators(a->menu(), path + QStringLiteral(" > ") + a->text());
    }
    EXPECT_FALSE(seen.startsWith(QLatin1Char('|'))) << path.toStdString() << " " << seen.toStdString();
    EXPECT_FALSE(seen.endsWith(QLatin1Char('|'))) << path.toStdString() << " " << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("||"))) << path.toStdString() << " " << seen.toStdString();
}

TEST_F(MenusTest, NoMenuShowsASeparatorWithNothingOnItsOtherSide) {
    // The Options menu's first entry is a separator; the recent-file lists and the Help menu's
    // acknowledgement item are hidden with their neighbours.
    for (bool freeImage : {false, true}) {
        // Set before SetAcknowledgeVisibility, which works from this value; both settings are
        // tried because they show different entries of the Help menu.
        gFreeImageAvailable = freeImage;
        menus->SetAcknowledgeVisibility();
        for (QAction *title : form->menuBar()->actions()) {
            ASSERT_TRUE(title->menu());
            // Qt sends this signal just before a menu is shown, so a refresh tied to opening has
            // run before the entries are inspected, without putting a menu on screen.
            emit title->menu()->aboutToShow();
            ExpectTidySeparators(title->menu(), title->text());
        }
    }
    QAction *first = nullptr;
    for (QAction *a : menus->mnuOptions.submenu()->actions())
        if (a->isVisible() && !first)
            first = a;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), menus->mnuOptionsSub(1).Caption());
}

TEST_F(MenusTest, MenusOpeningRefreshTheirItems) {
    // Entry 17 is off when both libraries are absent, and FreeImage alone is enough to turn it on.
    // The title is clicked after each change because the enabled state is worked out when the menu
    // opens.
    gGdiPlusAvailable = false;
    menus->mnuFile.Click();
    EXPECT_FALSE(menus->mnuFileSub(17).Enabled());
    gFreeImageAvailable = true;
    menus->mnuFile.Click();
    EXPECT_TRUE(menus->mnuFileSub(17).Enabled());
    menus->mnuEdit.Click();
    EXPECT_FALSE(menus->mnuEditPasteNewWindow.Enabled());
    EXPECT_FALSE(menus->mnuEditClearClipboard.Enabled());
    host.clipboard = true;
    menus->mnuEdit.Click();
    EXPECT_TRUE(menus->mnuEditPasteNewWindow.Enabled());
}

TEST_F(MenusTest, NewAndOpenStartTheFirstDocument) {
    host.onModal = [](const QString &) { gCancelFlag = -1; };
    menus->mnuFileSub(0).Click();
    // Comparing the whole list, not just its last line, also proves that no document was started
    // after the cancel.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("UnloadToolWindows"),
                                       QStringLiteral("ShowModal frmQvSizeOfNew mode=0")}));
    // The hook sets nothing but the cancel flag, so the width did not come from the dialog.
    EXPECT_EQ(gImageWidth, 640);
    host.calls.clear();
    host.onModal = [](const QString &) { gCancelFlag = 0; };
    menus->mnuFileSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("Start 4  Untitled:1"));
    host.calls.clear();
    menus->mnuFileSub(1).Click(); // cancelled
    EXPECT_FALSE(host.calls.last().startsWith(QStringLiteral("Start")));
    host.openAnswer = QStringLiteral("/a/b/picture.png");
    menus->mnuFileSub(1).Click();
    // The expected caption comes from the same shortening function, so the test holds however that
    // function abbreviates a path.
    EXPECT_EQ(host.calls.last(), QStringLiteral("Start 3 /a/b/picture.png ") +
                                     ShortenPathForDisplay(QStringLiteral("/a/b/picture.png"), 80));
}

TEST_F(MenusTest, ResultWindowsOpenADocumentOnlyForAnExistingFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("diff.bmp"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    host.onModal = [&](const QString &) {
        // Mode and path are set as a successful result in both runs; the sole difference is
        // whether the file exists on disk.
        gDialogMode = 1;
        gDialogString = dir.filePath(QStringLiteral("missing.bmp"));
    };
    menus->mnuFileSub(18).Click();
    EXPECT_FALSE(host.calls.last().startsWith(QStringLiteral("Start")));
    host.onModal = [&](const QString &) {
        gDialogMode = 1;
        gDialogString = file;
    };
    menus->mnuFileSub(18).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("Start 12 %1 Untitle1_ImageDiff").arg(file));
    // Import from AVI that produces no file opens nothing.
    host.calls.clear();
    host.onModal = [&](const QString &) { gFileToOpen.clear(); };
    menus->mnuAnimatedGIFImportSub(1).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvGIFaniImport mode=2"));
    host.onModal = [&](const QString &) {
        gFileToOpen = file;
        gDialogFlag = -1;
    };
    menus->mnuAnimatedGIFImportSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("Start 10 %1 Untitled1_ANI").arg(file));
}

TEST_F(MenusTest, BatchConversionTargetsAndTiffWithoutGdiPlus) {
    // The index is handed on as the dialog mode, 6 as 6 and 7 as 7. Further down, entry 9 of the
    // digital-photo menu arrives as mode 4, so that menu does translate its index.
    menus->mnuFileBatchConvertSub(6).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvBatchConvert mode=6"));
    menus->mnuFileBatchConvertSub(7).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvBatchConvert mode=7"));
    gGdiPlusAvailable = false;
    host.calls.clear();
    menus->mnuFileBatchConvertSub(2).Click();
    // The report being the entire list shows that the conversion dialog was not opened.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("ReportGdiplusMissing")});
    menus->mnuResizeSubStreamlineSub(1).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvBatchResize mode=1"));
    menus->mnuDigitalPhotoSub(9).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvDigiPhoto mode=4"));
}

TEST_F(MenusTest, BrowseAtFitInViewMode) {
    // The order matters: view mode first, then the Fit-In box set with the flag raised, then its
    // click handler called once explicitly, and the browser last.
    menus->mnuFileBrowseSub(0).Click();
    EXPECT_EQ(
        host.calls,
        (QStringList{QStringLiteral("cmdMode_Click 0"), QStringLiteral("setFitIn 1 flag=-1"),
                     QStringLiteral("ckbFitIn_Click"), QStringLiteral("UnloadPanoramicAndColorChart"),
                     QStringLiteral("CheckLowMemory"), QStringLiteral("ShowModeless frmQvFileBrowser")}));
    EXPECT_EQ(gDialogMode, 0);
    host.calls.clear();
    // The fake does not note shown windows as open, so the test does it by hand; the command then
    // realigns the existing browser.
    host.loaded << QStringLiteral("frmQvFileBrowser");
    menus->mnuFileBrowseSub(0).Click(); // already in view mode with Fit-In: only the browser
    EXPECT_EQ(host.calls.last(), QStringLiteral("doAlign"));
    EXPECT_FALSE(host.calls.contains(QStringLiteral("cmdMode_Click 0")));
    // The earlier browse left the fake in view mode with button 1 showing, so this command has to
    // switch back with click 1.
    menus->mnuDigiPhotoBrowseSub(1).Click();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("cmdMode_Click 1")));
    EXPECT_EQ(gDialogMode, 1);
}

TEST_F(MenusTest, GifAndIconCommands) {
    // With the animation window already open, the command must unload it before opening the chosen
    // file.
    host.loaded << QStringLiteral("frmQvGIFani");
    host.openAnswer = QStringLiteral("/x/anim.gif");
    menus->mnuAnimatedGIFOpen.Click();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Open (gif)|*.gif|")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("UnloadForm frmQvGIFani")));
    EXPECT_EQ(host.calls.last(), QStringLiteral("GIFEditor /x/anim.gif"));
    menus->mnuIconEditorSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("IconEditor "));
    host.openAnswer = QStringLiteral("/x/a.ico");
    menus->mnuIconEditorSub(2).Click();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Open (ico,cur)|*.ico;*.cur|(ico)|*.ico|(cur)|*.cur|")));
    EXPECT_EQ(host.calls.last(), QStringLiteral("IconEditor /x/a.ico"));
}

TEST_F(MenusTest, CaptureRestoresTheFrameAndOpensNothingWhenCancelled) {
    host.state = 2;
    host.onModal = [](const QString &) { gCancelFlag = -1; };
    menus->mnuEditCaptureRegionFromDesktop.Click();
    const int modal = host.calls.indexOf(QStringLiteral("ShowModal frmDesktop mode=2"));
    ASSERT_GE(modal, 0);
    // Just the calls after the dialog are compared, leaving the steps before it free. The exact
    // match also shows that no document starts after a cancel.
    EXPECT_EQ(host.calls.mid(modal + 1),
              (QStringList{QStringLiteral("visible 1"), QStringLiteral("state 2")}));
}

TEST_F(MenusTest, OptionsTogglesChoicesAndRulers) {
    MainMenus &m = *menus;
    m.mnuOptionsSub(1).Click();
    // On is stored as -1 and off as 0, so toggles are compared with these values and not with 1.
    EXPECT_EQ(gSDIOnly, -1);
    EXPECT_EQ(host.calls.last(), QStringLiteral("SDI"));
    m.mnuOptionsSub(1).Click();
    EXPECT_EQ(gSDIOnly, 0);
    EXPECT_EQ(host.calls.last(), QStringLiteral("MDI"));
    m.mnuOptionsSub(22).Click();
    EXPECT_EQ(gSecondColorAsBkgd, -1);
    m.mnuSubMonitorRAM(4).Click();
    EXPECT_EQ(gWatchRAMLevel, 4);
    EXPECT_TRUE(m.mnuSubMonitorRAM(4).Checked());
    EXPECT_FALSE(m.mnuSubMonitorRAM(3).Checked());
    // Entries 2 and 3 show the rulers in unit 0 and unit 1; entry 0 hides them and leaves the unit
    // alone.
    m.mnuOptionsRulersSub(3).Click();
    EXPECT_EQ(gShowRulers, -1);
    EXPECT_EQ(gRulerUnit, 1);
    m.mnuOptionsRulersSub(0).Click(); // F11: off, the unit kept
    EXPECT_EQ(gShowRulers, 0);
    EXPECT_EQ(gRulerUnit, 1);
    m.mnuOptionsRulersSub(2).Click(); // F12
    EXPECT_EQ(gRulerUnit, 0);
    EXPECT_TRUE(m.mnuOptionsRulersSub(2).Checked());
    m.mnuOptionsSessionOnlySub(2).Click();
    EXPECT_EQ(gSuspendRegionDrag, -1);
    EXPECT_TRUE(m.mnuOptionsSessionOnlySub(2).Checked());
    // The thumbnails cannot change while the file browser is open.
    host.loaded << QStringLiteral("frmQvFileBrowser");
    m.mnuSubThumbnailsInPanel(2).Click();
    EXPECT_EQ(gThumbnailsInPanel, 0);
    // A refused choice must also leave the mark where it was, or the menu would disagree with the
    // variable.
    EXPECT_TRUE(m.mnuSubThumbnailsInPanel(0).Checked());
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Cannot reset this option while File Browser is in use currently."));
    host.loaded.clear();
    m.mnuSubThumbnailsInPanel(2).Click();
    EXPECT_EQ(gThumbnailsInPanel, 2);
}

TEST_F(MenusTest, HelpCommands) {
    const QString before = gProgramFolder;
    QTemporaryDir dir;
    // The slash is added because QTemporaryDir::path() ends without one. The old folder is saved
    // above and put back below, since this global outlives the test.
    gProgramFolder = dir.path() + QStringLiteral("/");
    menus->mnuHelpSub(0).Click();
    EXPECT_EQ(host.calls.first(), QStringLiteral("UnloadToolWindows"));
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Quillora.chm missing in current folder."));
    QFile f(dir.filePath(QStringLiteral("Quillora.chm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file will do, as the command needs it to exist and the fake never reads it.
    f.close();
    menus->mnuHelpSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("Help ") + dir.filePath(QStringLiteral("Quillora.chm")));
    gProgramFolder = before;
    host.loaded << QStringLiteral("frmQvAboutPro");
    menus->mnuHelpSub(1).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ActivateForm frmQvAboutPro"));
    host.loaded.clear();
    // Starts from -1 so that the 0 checked next must have been written by the command.
    gSplashMode = -1;
    menus->mnuHelpSub(1).Click();
    EXPECT_EQ(gSplashMode, 0);
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowModal frmQvAboutPro mode=%1").arg(gDialogMode));
    gFreeImageAvailable = true;
    menus->SetAcknowledgeVisibility();
    menus->mnuHelpTop.Click();
    EXPECT_TRUE(menus->mnuHelpSub(3).Visible());
    EXPECT_TRUE(menus->mnuHelpSub(3).Enabled());
    menus->mnuHelpSub(3).Click();
    EXPECT_TRUE(host.calls.last().startsWith(QStringLiteral("ShowModal frmQvAcknowledge")));
}

TEST_F(MenusTest, WindowsToggleAndExit) {
    // The same entry is clicked twice: the fake swaps its buttons on the first click, so the
    // second one asks for the other mode.
    menus->mnuWindowsSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("cmdMode_Click 0"));
    menus->mnuWindowsSub(0).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("cmdMode_Click 1"));
    menus->mnuFileExit.Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("UnloadMainWindow"));
    menus->mnuEditPasteNewWindow.Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("Start 1  Untitled:1"));
}

} // namespace
