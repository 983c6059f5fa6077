// The main window: settings read and written, the recent-file menus, the close question, and the
// opening of command-line and handed-over files.
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/ShellPictures.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/ui/App.h"
#include "platform/ui/Screen.h"

#include <QFile>
#include <QIcon>
#include <QSet>

using shelltest::FakeDocument;

namespace {

// Drives a real main window against a settings file of its own and checks the result in three
// places: the menus and controls, the global variables, and the file after an unload. A test
// usually writes keys with put, calls Load on the window and then looks at the outcome, so the
// keys have to be in place before Load. Message boxes are answered from a queue and recorded in a
// log, which lets a test prove that a question was or was not asked. Documents opened by the
// window show up in gDocSlots and gDocWindows, and the globals are shared by all tests.
class MainWindowTest : public shelltest::ShellTest {
protected:
    // Builds the window but does not load it, so a test can still write its keys. The flags and
    // the chart position are cleared because the readers keep the present value when a key is
    // missing, and a value left by an earlier test would show through.
    void SetUp() override {
        ShellTest::SetUp();
        gGdiPlusAvailable = false;
        gFreeImageAvailable = false;
        gColorChartLeft = gColorChartTop = 0;
        gShowPreview = gShowPreviewTransparency = gHalftoneFullView = 0;
        w = std::make_unique<frmQvMainPro>();
    }
    void TearDown() override {
        ShellTest::TearDown();
        w.reset();
    }
    // Writes straight to the file, past the window, so any text can be stored, including text that
    // the window itself would not write.
    void put(const char *section, const char *key, const QString &value) {
        WriteIniString(QString::fromLatin1(section), QString::fromLatin1(key), value, ini());
    }
    // A missing key comes back as empty text, so a match with a non-empty value also proves that
    // the key was written.
    QString get(const char *section, const char *key) {
        return ReadIniString(QString::fromLatin1(section), QString::fromLatin1(key), QString(), ini());
    }
    // Gives the index only if exactly one item is ticked. Otherwise the result is -100 less the
    // count, so -100 for none and -102 for two, which cannot be mistaken for an item and shows in
    // the failure message how many there were.
    int16_t ticked(ui::ControlArray<ui::Menu> &arr) {
        int16_t found = -1, count = 0;
        arr.forEach([&](ui::Menu &m) {
            if (m.Checked())
                found = m.Index(), ++count;
        });
        return count == 1 ? found : int16_t(-100 - count);
    }
    // Owned by the fixture; a test may replace it to start again with a fresh window.
    std::unique_ptr<frmQvMainPro> w;
};

} // namespace

TEST_F(MainWindowTest, WithoutASettingsFileEveryDefaultHolds) {
    w->Load();
    EXPECT_EQ(gSDIOnly, 0);
    EXPECT_EQ(gWatchRAMLevel, 3);
    // On by default, since the empty text of a missing key is not "0". SDIOnly above is off,
    // because the same empty text is not "-1".
    EXPECT_EQ(gRemindColorSetting, -1);
    EXPECT_EQ(gThumbnailsInPanel, 0);
    EXPECT_EQ(gFitInEvenIfSmaller, 0);
    EXPECT_EQ(gAddBackEXIF, -1);
    EXPECT_EQ(gShowPixelRGB, 0);
    EXPECT_EQ(gGripsMode, 0);
    EXPECT_EQ(gNoSlideShowMusic, 0);
    EXPECT_EQ(w->cboBrushSize.ListIndex(), 2);
    EXPECT_EQ(w->picColorToUse(0).BackColor(), 8421631);
    EXPECT_EQ(w->picColorToUse(1).BackColor(), 16777215);
    EXPECT_EQ(gColorChartLeft, 0);
    // No palette folder of its own: the pictures folder, never the program's folder.
    EXPECT_EQ(gPaletteFolder, GetUserPicturesFolder());
    EXPECT_TRUE(gBrowseFolder.isEmpty());
    EXPECT_EQ(gShowPreview, 0);
    EXPECT_EQ(gSlideSize, 0);
    // LoadOptionsFromIni holds this at -1 while it sets the controls; 0 shows that it was lowered
    // again.
    EXPECT_EQ(gSettingControls, 0);
    EXPECT_EQ(w->lblStatusPanel(1).Caption(), QStringLiteral("MDI"));
    EXPECT_TRUE(w->mnuOptionsRulersSub(0).Checked());
    EXPECT_FALSE(w->mnuRotate.Enabled());
    EXPECT_FALSE(w->mnuHelpSub(frmQvMainPro::kHelpAcknowledgeIndex).Visible());
    // rebuildHistory leaves the menus alone when there is no settings file, so the items have to
    // be hidden from the start. Item 0 is included in the check.
    for (int16_t i = 0; i <= 8; ++i)
        EXPECT_FALSE(w->mnuFileHistory(i).Visible());
}

TEST_F(MainWindowTest, OptionValuesAreValidated) {
    struct Case {
        const char *section, *key, *value;
        std::function<void(frmQvMainPro &)> check;
    };
    // Covers both sides of each limit. For the brush, "19" is taken and "20" falls back to 2;
    // "123" fails on its length and "-1" on its sign, while "ab" counts as 0 and is accepted.
    // InvokeIconEditorOnProgramStart stays off despite "-1", because a disabled menu item ignores
    // the file.
    const std::vector<Case> cases = {
        {"Options", "WatchRAM", "7", [](frmQvMainPro &) { EXPECT_EQ(gWatchRAMLevel, 3); }},
        {"Options", "WatchRAM", "2.0", [](frmQvMainPro &) { EXPECT_EQ(gWatchRAMLevel, 2); }},
        {"Options", "WatchRAM", "abc", [](frmQvMainPro &) { EXPECT_EQ(gWatchRAMLevel, 0); }},
        {"Options", "SDIOnly", "1", [](frmQvMainPro &) { EXPECT_EQ(gSDIOnly, 0); }},
        {"Options", "SDIOnly", "-1",
         [](frmQvMainPro &f) {
             // The mode must reach the status panel as well as the global.
             EXPECT_EQ(gSDIOnly, -1);
             EXPECT_EQ(f.lblStatusPanel(1).Caption(), QStringLiteral("SDI"));
             EXPECT_EQ(f.lblStatusPanel(1).ForeColor(), 8421504);
         }},
        {"Options", "RemindColorSetting", "1", [](frmQvMainPro &) { EXPECT_EQ(gRemindColorSetting, -1); }},
        {"Options", "RemindColorSetting", "0", [](frmQvMainPro &) { EXPECT_EQ(gRemindColorSetting, 0); }},
        {"Options", "InvokeIconEditorOnProgramStart", "-1",
         [](frmQvMainPro &) { EXPECT_EQ(gAutoLoadIconEditor, 0); }},
        {"Settings", "BrushSizeIndex", "20",
         [](frmQvMainPro &f) { EXPECT_EQ(f.cboBrushSize.ListIndex(), 2); }},
        {"Settings", "BrushSizeIndex", "19",
         [](frmQvMainPro &f) { EXPECT_EQ(f.cboBrushSize.ListIndex(), 19); }},
        {"Settings", "BrushSizeIndex", "123",
         [](frmQvMainPro &f) { EXPECT_EQ(f.cboBrushSize.ListIndex(), 2); }},
        {"Settings", "BrushSizeIndex", "ab",
         [](frmQvMainPro &f) { EXPECT_EQ(f.cboBrushSize.ListIndex(), 0); }},
        {"Settings", "BrushSizeIndex", "-1",
         [](frmQvMainPro &f) { EXPECT_EQ(f.cboBrushSize.ListIndex(), 2); }},
        {"Settings", "FirstColor", "16777216",
         [](frmQvMainPro &f) { EXPECT_EQ(f.picColorToUse(0).BackColor(), 8421631); }},
        {"Settings", "FirstColor", "-1",
         [](frmQvMainPro &f) { EXPECT_EQ(f.picColorToUse(0).BackColor(), 8421631); }},
        {"Settings", "FirstColor", "255",
         [](frmQvMainPro &f) { EXPECT_EQ(f.picColorToUse(0).BackColor(), 255); }},
        {"DialogShowPreview", "ShowPreview", "1", [](frmQvMainPro &) { EXPECT_EQ(gShowPreview, 0); }},
        {"DialogShowPreview", "ShowPreview", "-1", [](frmQvMainPro &) { EXPECT_EQ(gShowPreview, -1); }},
    };
    for (const Case &k : cases) {
        // The previous case's Unload wrote a full set of settings, so the file is removed to let
        // the one key under test stand alone. The globals are not cleared between cases.
        QFile::remove(ini());
        put(k.section, k.key, QString::fromLatin1(k.value));
        // The old window is destroyed first; assigning alone would build the new one while the old
        // one still existed.
        w.reset();
        w = std::make_unique<frmQvMainPro>();
        w->Load();
        // Names the key and value in a failure message, since the checks of all cases run from the
        // same loop.
        SCOPED_TRACE(std::string(k.key) + "=" + k.value);
        k.check(*w);
        w->Unload();
    }
}

// "2" names an existing item, "9" names none and falls back to item 0, and WatchRAM has no key and
// takes item 3. In each case the other ticks of the group have to be gone.
TEST_F(MainWindowTest, ChoiceGroupsEndWithExactlyOneTick) {
    put("Options", "ThumbnailsInPanel", QStringLiteral("2"));
    put("Options", "GripsForResizeByEdgeDragging", QStringLiteral("9"));
    w->Load();
    EXPECT_EQ(ticked(w->mnuSubThumbnailsInPanel), 2);
    EXPECT_EQ(ticked(w->mnuOptionsGripsForCanvasResizeSub), 0);
    EXPECT_EQ(ticked(w->mnuSubMonitorRAM), 3);
}

TEST_F(MainWindowTest, SlideShowAndColourChartValues) {
    // "12" is a run of consecutive digits and is read as 12. The same text "10" is valid as a
    // style, where any digits will do, but gives 0 as a pace, because 1 is not followed by 0 in
    // "0123456789".
    put("SlideShow", "SlideSize", QStringLiteral("12"));
    put("SlideShow", "SlideStyle", QStringLiteral("10"));
    put("SlideShow", "SlidePace", QStringLiteral("10"));
    put("ColorChart Pos", "Left", QStringLiteral("30000"));
    put("ColorChart Pos", "Top", QStringLiteral("-5"));
    w->Load();
    EXPECT_EQ(gSlideSize, 12);
    EXPECT_EQ(gSlideStyle, 10);
    EXPECT_EQ(gSlidePace, 0);
    // Load limits the stored position to the screen: 30000 comes down to the largest left and -5
    // goes up to 0.
    EXPECT_EQ(gColorChartLeft, int32_t(ui::Screen::Width() - 2790));
    EXPECT_EQ(gColorChartTop, 0);

    // Starts from an empty file, so that SlideSize is really missing in the next reading.
    QFile::remove(ini());
    put("SlideShow", "SlideStyle", QStringLiteral("3"));
    put("SlideShow", "SlidePace", QStringLiteral("5"));
    // Set to 7 so that the 0 expected for the missing size can only come from the reader.
    int16_t a = 7, b = 7, c = 7;
    w->ReadSlideShowSettings(a, b, c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 5);

    // Positions are kept in 32 bits: a wide screen's 70000 twips read as they are (the clamp
    // follows at load), and only a value beyond 32 bits ends the reading.
    put("ColorChart Pos", "Left", QStringLiteral("70000"));
    put("ColorChart Pos", "Top", QStringLiteral("100"));
    // Set to 1, a value that is in neither key, to tell a position that was read from one that was
    // kept.
    int32_t left = 1, top = 1;
    w->ReadColorChartPos(left, top);
    EXPECT_EQ(left, 70000);
    EXPECT_EQ(top, 100);
    // Beyond the 32-bit limit of 2147483647. Top is still 100 in the file, but the reading ends at
    // Left, so both variables keep 1.
    put("ColorChart Pos", "Left", QStringLiteral("5000000000"));
    left = top = 1;
    w->ReadColorChartPos(left, top);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(top, 1);
}

TEST_F(MainWindowTest, UnloadWritesTheSettingsBackAndOnlyChangedOptions) {
    put("Options", "WatchRAM", QStringLiteral("7"));
    put("Options", "SDIOnly", QStringLiteral(" -1x"));           // not "-1": off, and rewritten as "0"
    put("Options", "JPGAddBackEXIF", QStringLiteral("garbage")); // on, rewritten as "-1"
    w->Load();
    // The brush and the colour are saved from the controls, the two values below from global
    // variables, so both routes to the file are covered.
    w->cboBrushSize.setListIndex(5);
    w->picColorToUse(1).setBackColor(255);
    // Changed after Load, so the limited value expected in the file shows that the position is
    // clamped again on the way out.
    gColorChartLeft = 30000;
    gSlidePace = 4;
    EXPECT_TRUE(w->Unload());
    // The stored "7" matched no item, Load ticked item 3 instead, and the save writes that tick
    // back.
    EXPECT_EQ(get("Options", "WatchRAM"), QStringLiteral("3"));
    EXPECT_EQ(get("Options", "SDIOnly"), QStringLiteral("0"));
    EXPECT_EQ(get("Options", "JPGAddBackEXIF"), QStringLiteral("-1"));
    // No such key was put in the file; the save creates it.
    EXPECT_EQ(get("Options", "InvokeIconEditorOnProgramStart"), QStringLiteral("0"));
    EXPECT_EQ(get("Settings", "BrushSizeIndex"), QStringLiteral("5"));
    EXPECT_EQ(get("Settings", "SecondColor"), QStringLiteral("255"));
    EXPECT_EQ(get("ColorChart Pos", "Left"), QString::number(int(ui::Screen::Width() - 2790)));
    EXPECT_EQ(get("SlideShow", "SlidePace"), QStringLiteral("4"));
    // The fallback folder chosen at load is stored like a folder picked by the user.
    EXPECT_EQ(get("Last Folder", "PAL"), GetUserPicturesFolder());
}

TEST_F(MainWindowTest, OptionMenusMirrorTheGlobals) {
    w->Load();
    // Changes the variables behind the menus' back; the ticks follow only with
    // MDI_UpdateOptionMenus.
    gSDIOnly = -1;
    gWatchRAMLevel = 1;
    gShowRulers = -1;
    gRulerUnit = 1;
    gSuspendRegionDrag = -1;
    w->MDI_UpdateOptionMenus();
    EXPECT_TRUE(w->mnuOptionsSub(1).Checked());
    EXPECT_EQ(ticked(w->mnuSubMonitorRAM), 1);
    // Two variables decide one group here: with rulers shown and unit 1 the tick is on item 3,
    // while the default state ticks item 0.
    EXPECT_EQ(ticked(w->mnuOptionsRulersSub), 3);
    EXPECT_TRUE(w->mnuOptionsSessionOnlySub(2).Checked());
    // The tick of item 1 is still set, so copying the menus to the globals has to bring back -1.
    // This proves the direction of the copy.
    gSDIOnly = 0;
    w->OptionsMenusToGlobals();
    EXPECT_EQ(gSDIOnly, -1);
    EXPECT_EQ(gSuspendRegionDrag, -1);
}

TEST_F(MainWindowTest, RecentFileListsArePackedAndTrimmed) {
    // The spaces must be trimmed, and the missing key "2." must leave no gap: the paths of keys 3
    // and 4 move up to entries 2 and 3.
    put("File History", "1.", QStringLiteral("  /tmp/a.bmp "));
    put("File History", "3.", QStringLiteral("/tmp/b.bmp"));
    put("File History", "4.", QStringLiteral("/tmp/c.bmp"));
    w->Load();
    EXPECT_EQ(gFileHistory[0], QStringLiteral("/tmp/a.bmp"));
    EXPECT_EQ(gFileHistory[1], QStringLiteral("/tmp/b.bmp"));
    // Three paths fill places 0 to 2, so place 3 is the first that must be empty.
    EXPECT_TRUE(gFileHistory[3].isEmpty());
    EXPECT_TRUE(w->mnuFileHistory(0).Visible());
    // The caption carries the number of the packed place, 3, not the key's number, 4.
    EXPECT_EQ(w->mnuFileHistory(3).Caption(), QStringLiteral("&3 /tmp/c.bmp"));
    EXPECT_TRUE(w->mnuFileHistory(3).Visible());
    EXPECT_FALSE(w->mnuFileHistory(4).Visible());
    EXPECT_FALSE(w->mnuFileHistoryGIFani(0).Visible()); // an empty section hides everything

    // The keys are deleted one by one and the file is kept, because the menus are hidden only when
    // a file exists and its section has no entries.
    DeleteIniKey(QStringLiteral("File History"), QStringLiteral("1."), ini());
    DeleteIniKey(QStringLiteral("File History"), QStringLiteral("3."), ini());
    DeleteIniKey(QStringLiteral("File History"), QStringLiteral("4."), ini());
    w->MDI_List_File_History();
    for (int16_t i = 0; i <= 8; ++i)
        EXPECT_FALSE(w->mnuFileHistory(i).Visible());

    // Without a settings file the menus keep their state.
    put("File History", "1.", QStringLiteral("/tmp/a.bmp"));
    w->MDI_List_File_History();
    // The second call finds no file and returns before changing anything, so the entry shown by
    // the first call stays visible.
    QFile::remove(ini());
    w->MDI_List_File_History();
    EXPECT_TRUE(w->mnuFileHistory(1).Visible());
}

TEST_F(MainWindowTest, RecentPaintEntryOpensADocumentInSlotZeroOrSaysFileNotFound) {
    const QString pic = makeFile(QStringLiteral("pic.bmp"));
    // One path exists and one does not, so a single load serves both outcomes.
    put("File History", "1.", pic);
    put("File History", "2.", gDataFolder + QStringLiteral("gone.bmp"));
    w->Load();
    // A window unrelated to the file, opened only to see whether the click unloads it.
    ui::Form other(QStringLiteral("frmQvColorChart"));
    other.Load();
    w->mnuFileHistory(2).Click();
    EXPECT_FALSE(other.IsLoaded()); // every other window went first
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt,
              gDataFolder + QStringLiteral("gone.bmp\r\nFile not found."));
    // The handler returned after the message, before a document was made.
    EXPECT_TRUE(gDocSlots.empty());

    w->mnuFileHistory(1).Click();
    ASSERT_EQ(gDocWindows.size(), 1u);
    ASSERT_TRUE(gDocWindows[0]);
    // The tag holds the slot number as text, and a recent file goes to slot 0.
    EXPECT_EQ(gDocWindows[0]->Tag(), QStringLiteral("0"));
    EXPECT_EQ(gOpenMode, 3);
    // The global carries the full path, not the shortened one used for display.
    EXPECT_EQ(gFileToOpen, pic);
}

TEST_F(MainWindowTest, CloseQuestionOnlyForUnsavedDocuments) {
    w->Load();
    w->Show();
    ui::MsgBoxService::ClearLog();
    // Two open documents without changes: closing needs no question.
    AllocDocumentSlot();
    AllocDocumentSlot();
    int16_t cancel = 0;
    w->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());

    // Lowered so that the question can appear; the last step of this test shows that -1 suppresses
    // it.
    gClosingAll = 0;
    // The second slot is the changed one, so looking at the first alone would miss it.
    gDocSlots[1].Dirty = -1;
    // The answer is queued before the call, because the box is answered inside it.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    w->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, -1);
    // A refused close must not count as permission for the next one.
    EXPECT_EQ(gClosingAll, 0);
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt,
              QStringLiteral(
                  "Changes to one or more files have not been saved yet.\r\nProceed to close all windows?"));

    // Still -1 from the refused close, so it is cleared to make the result of the next call
    // visible.
    cancel = 0;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    w->Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(gClosingAll, -1);
    w->Form_QueryUnload(cancel, 0); // already closing: no second question
    // One box for No and one for Yes; the third call added none.
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 2u);
}

// An exit the user allowed (gClosingAll -1) whose unload a window then refuses leaves nothing
// behind that would skip the next close's or exit's question.
TEST_F(MainWindowTest, AnUnloadThatAWindowRefusesLeavesNoAllowedExitBehind) {
    w->Load();
    w->Show();
    // An MDI child whose consent can be switched: a Cancel of -1 refuses the unload, 0 allows it.
    struct Refusing : ui::Form {
        Refusing() : ui::Form(QStringLiteral("frmRefusing")) { setMDIChild(true); }
        void Form_QueryUnload(int16_t &Cancel, int16_t) override { Cancel = refuse ? -1 : 0; }
        bool refuse = true;
    } child;
    child.Show();
    // Sets the state that follows a Yes to the close question, without going through the box.
    gClosingAll = -1;
    EXPECT_FALSE(w->Unload());
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(gClosingAll, 0);
    // Consent is given so that the child can be unloaded before it goes out of scope.
    child.refuse = false;
    child.Unload();
}

TEST_F(MainWindowTest, CommandLineFilesAreCheckedThenOpened) {
    w->Load();
    w->Show();
    ui::MsgBoxService::ClearLog();
    const QString pic = makeFile(QStringLiteral("my pic.png"));
    const QString text = makeFile(QStringLiteral("notes.txt"));
    // A file that exists but is no picture must be passed over.
    w->OpenFileFromCommand(text);
    w->OpenFileFromCommand(pic + QStringLiteral(" ") + pic); // two files are one missing path
    w->OpenFileFromCommand(QStringLiteral("/x.b"));
    // None of the three calls opened anything, and the empty log checked further down shows that
    // they were also passed over without a message.
    EXPECT_TRUE(gDocSlots.empty());
    // Surrounding quotes are taken off, and the space inside the name does not split the path.
    w->OpenFileFromCommand(QStringLiteral("\"") + pic + QStringLiteral("\""));
    ASSERT_EQ(gDocSlots.size(), 1u);
    EXPECT_EQ(gFileToOpen, pic);
    w->OpenFileFromCommand(pic); // several documents allowed: a second window
    ASSERT_EQ(gDocSlots.size(), 2u);
    EXPECT_EQ(gDocWindows[1]->Tag(), QStringLiteral("1"));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());

    // Single-document mode with a document open: its image is replaced, no window is added.
    gSDIOnly = -1;
    // Gives the focus to the second document, so that the active one is known.
    gDocWindows[1]->SetFocus();
    // The cast gives null if the active window is not a FakeDocument, and the assertion then ends
    // the test before the pointer is used.
    auto *active = dynamic_cast<FakeDocument *>(w->ActiveForm());
    ASSERT_NE(active, nullptr);
    w->OpenFileFromCommand(pic);
    // Still two slots: the picture went into the active document.
    EXPECT_EQ(gDocSlots.size(), 2u);
    ASSERT_EQ(active->loaded.size(), 1u);
    EXPECT_EQ(active->loaded[0], pic + QStringLiteral("|2"));
    // An unsaved picture the user keeps (No to the question) is not replaced.
    active->replaceAnswer = false;
    w->OpenFileFromCommand(pic);
    // Still the one load from before, so the refusal prevented a second.
    EXPECT_EQ(active->loaded.size(), 1u);
    // The document was asked both times, before the replacement it allowed and before the one it
    // refused.
    EXPECT_EQ(active->callsOf(QStringLiteral("ConfirmReplaceImage")).size(), 2);
}

TEST_F(MainWindowTest, HandedOverTextOpensAndEmptiesTheHiddenBox) {
    w->Load();
    w->Show();
    ui::MsgBoxService::ClearLog();
    const QString pic = makeFile(QStringLiteral("handed.gif"));
    // Setting the text is enough to start the opening; no other call is made.
    w->txbCommandHidden.setText(QStringLiteral("\"") + pic + QStringLiteral("\""));
    EXPECT_TRUE(w->txbCommandHidden.Text().isEmpty());
    ASSERT_EQ(gDocSlots.size(), 1u);
    // The box was emptied after the first opening, so the same path is a change of text once more.
    w->txbCommandHidden.setText(pic); // the same path again opens again
    EXPECT_EQ(gDocSlots.size(), 2u);
}

TEST_F(MainWindowTest, IconEditorHandsAnImageBack) {
    const QString pic = makeFile(QStringLiteral("fromicon.bmp"));
    QString seen;
    // Takes the place of the icon editor and plays its part while it is being created: it notes
    // the path it was given, then leaves another path and the flags in the globals. The path must
    // be noted first, because the next line overwrites it.
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconEdit"), [&seen, pic] {
        seen = gFileToOpen;
        gFileToOpen = pic;
        gDialogFlag = -1;
        gOpenMode = 9;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvIconEdit"));
    });
    w->Load();
    w->Show();
    ui::MsgBoxService::ClearLog();
    w->MDI_LoadOpenFileIconEditor(QStringLiteral("/some/icon.ico"));
    EXPECT_EQ(seen, QStringLiteral("/some/icon.ico"));
    ASSERT_EQ(gDocSlots.size(), 1u);
    // The document shows the path that was handed back, not the icon path that was passed in.
    EXPECT_EQ(gDocWindows[0]->Caption(), pic);
    // A global that SetUp does not clear here, so it is put back for the tests that follow.
    gDialogFlag = 0;
}

TEST_F(MainWindowTest, TheMainWindowCarriesTheProgramsIcon) {
    const QIcon icon = w->window()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Each size must be present in the icon itself, so that none has to be scaled from another.
    for (int size : {16, 32, 48})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    // Drawn, not blank: clear corners, an opaque sheet, and several colours on it.
    const QImage img = ShellPictures::ProgramIcon(32);
    EXPECT_EQ(qAlpha(img.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(img.pixel(16, 20)), 255);
    // Only fully opaque pixels are collected, so soft edges that are partly transparent do not
    // raise the number of colours.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 5);
}
