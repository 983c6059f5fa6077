// The file browser on a fixture folder of small pictures: its filters and start folder, slide
// combos, placement beside short and tall main windows, previous and next, loads into documents in
// single- and multi-document mode, the popup menu, the launchers with stand-in windows, and the
// thumbnail panels (counts, captions, navigation, invalid tiles, tile clicks).
#include "app/AppTestSupport.h"
#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/MainWindowControls.h"
#include "app/MenuHostStandIn.h"
#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/RegisterFileWindows.h"
#include "files/browser/frmQvFileBrowser.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/painting/Pictures.h"

#include <QCursor>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <QWindow>

#include <gtest/gtest.h>

namespace {

using apptest::FakeDocument;

class FileBrowserTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterFileWindows();
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        gFreeImageAvailable = false;
        gDialogMode = 0;
        gThumbnailsInPanel = 0;
        gSlideSize = gSlideStyle = gSlidePace = 0;
        gSettingControls = 0;
        folder = gDataFolder + QStringLiteral("pics");
        QDir().mkpath(folder);
        gBrowseFolder = folder;
    }
    void TearDown() override {
        browser.reset();
        AppTest::TearDown();
        SetMainWindowHost(nullptr);
    }
    // A small picture file (any format Qt writes).
    void picture(const QString &name, int w = 20, int h = 10) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(qRgb(200, 40, 40));
        const QString fmt = name.section(QLatin1Char('.'), -1).toLower();
        ASSERT_TRUE(
            img.save(folder + QStringLiteral("/") + name, fmt == QLatin1String("jpg") ? "JPG" : "BMP"));
    }
    frmQvFileBrowser &open() {
        browser = std::make_unique<frmQvFileBrowser>();
        browser->Show();
        return *browser;
    }
    QStringList listed() const {
        QStringList out;
        for (int32_t i = 0; i < browser->FilList->ListCount(); ++i)
            out << browser->FilList->List(i);
        return out;
    }
    QString folder;
    std::unique_ptr<frmQvFileBrowser> browser;
};

TEST_F(FileBrowserTest, FiltersFollowTheLibrariesPresent) {
    gGdiPlusAvailable = false;
    gZlibAvailable = 0;
    frmQvFileBrowser &b = open();
    EXPECT_EQ(b.cboPattern->ListCount(), 11);
    EXPECT_EQ(b.cboPattern->List(7), QStringLiteral("*.ico;*.cur"));
    EXPECT_EQ(b.cboPattern->ToolTipText(),
              QStringLiteral("As GDIplus.dll & program-supplied zLIB.dll missing or "
                             "incorrect version, PNG & TIFF not in list"));
    b.Unload();
    gZlibAvailable = -1;
    gFreeImageAvailable = true;
    frmQvFileBrowser &c = open();
    EXPECT_EQ(c.cboPattern->List(7), QStringLiteral("*.png;*.apng"));
    EXPECT_EQ(c.cboPattern->List(8), QStringLiteral("*.ico;*.cur"));
    EXPECT_EQ(c.cboPattern->ListCount(), 19);
    EXPECT_EQ(c.cboPattern->List(18), QStringLiteral("*.exr"));
    EXPECT_EQ(c.cboPattern->ToolTipText(), QStringLiteral("As GDIplus.dll is missing, TIFF not in list"));
}

TEST_F(FileBrowserTest, ListsTheFolderAndTheChosenFilter) {
    picture("b.bmp");
    picture("A.jpg");
    picture("c.JPG");
    QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);
    frmQvFileBrowser &b = open();
    EXPECT_EQ(listed(), (QStringList{"A.jpg", "b.bmp", "c.JPG"}));
    EXPECT_EQ(b.Caption(), QStringLiteral("File Browser - 3 files"));
    b.cboPattern->setListIndex(3);
    EXPECT_EQ(listed(), (QStringList{"A.jpg", "c.JPG"}));
    EXPECT_EQ(b.Caption(), QStringLiteral("File Browser - 2 file"));
    // "(All supported)" lists every format also while the browser serves the photo menu.
    gDialogMode = 1;
    b.cboPattern->setListIndex(0);
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(FileBrowserTest, DigitalPhotoBrowsePreselectsJPEG) {
    picture("b.bmp");
    picture("a.jpg");
    gDialogMode = 1;
    frmQvFileBrowser &b = open();
    EXPECT_EQ(b.cboPattern->ListIndex(), 3);
    EXPECT_EQ(listed(), QStringList{"a.jpg"});
}

// A Linux user keeps no pictures beside the executable: without a usable saved folder the browser
// starts in the user's pictures folder.
TEST_F(FileBrowserTest, StartFolderFallsBackToThePicturesFolder) {
    gProgramFolder = folder + "/program/";
    QDir().mkpath(gProgramFolder);
    const QString pictures = gDataFolder + "home/Pictures";
    QDir().mkpath(pictures);
    UsePicturesFolder(gDataFolder + "home");
    for (const QString &saved :
         {QStringLiteral("A:/photos"), QStringLiteral("b:/x"), folder + "/gone", QString()}) {
        gBrowseFolder = saved;
        frmQvFileBrowser &b = open();
        EXPECT_EQ(gBrowseFolder, pictures) << saved.toStdString();
        EXPECT_EQ(b.FolList->Path(), pictures);
        b.Unload();
    }
    gBrowseFolder = folder;
    open();
    EXPECT_EQ(browser->FolList->Path(), folder);
}

TEST_F(FileBrowserTest, SlideCombosTakeTheSavedChoices) {
    gSlideSize = 1;
    gSlideStyle = 5;
    gSlidePace = 8;
    frmQvFileBrowser &b = open();
    EXPECT_EQ(b.cboSlideStyle->Text(), QStringLiteral("Ordinary"));
    EXPECT_FALSE(b.cboSlideStyle->Enabled());
    EXPECT_EQ(b.cboSlidePace->Text(), QStringLiteral("1"));
    EXPECT_EQ(b.cboSlideSize->ToolTipText(),
              QStringLiteral("Orig size projected to full viewport (aspect ratio kept), variable"));
    b.Unload();
    gSlideSize = 2;
    gSlidePace = -1;
    frmQvFileBrowser &c = open();
    EXPECT_EQ(c.cboSlideStyle->Text(), QStringLiteral("Radial"));
    EXPECT_TRUE(c.cboSlideStyle->Enabled());
    EXPECT_EQ(c.cboSlidePace->ListIndex(), 0);
    // The size choice governs the style and is kept for the main window to save.
    c.cboSlideSize->setListIndex(0);
    EXPECT_EQ(gSlideSize, 0);
    EXPECT_EQ(gSlideStyle, 0);
    EXPECT_FALSE(c.cboSlideStyle->Enabled());
    c.cboSlidePace->setListIndex(6);
    EXPECT_EQ(gSlidePace, 6);
    // What the slide show reads.
    EXPECT_EQ(c.SlidePaceCount(), 8);
    c.setSlidePaceIndex(3);
    EXPECT_EQ(c.SlidePaceIndex(), 3);
    EXPECT_EQ(gSlidePace, 3);
    EXPECT_EQ(c.SlideFolder(), folder);
}

TEST_F(FileBrowserTest, PreviousAndNextWrapRound) {
    picture("one.bmp");
    frmQvFileBrowser &b = open();
    EXPECT_FALSE(b.cmdUpDown(0).Enabled());
    EXPECT_FALSE(b.cmdUpDown(1).Enabled());
    picture("two.bmp");
    picture("three.bmp");
    b.cmdRefresh_Click();
    EXPECT_TRUE(b.cmdUpDown(1).Enabled());
    b.FilList->setListIndex(-1);
    b.cmdUpDown_Click(1);
    EXPECT_EQ(b.FilList->ListIndex(), 0);
    b.cmdUpDown_Click(0);
    EXPECT_EQ(b.FilList->ListIndex(), 2);
    b.cmdUpDown_Click(1);
    EXPECT_EQ(b.FilList->ListIndex(), 0);
    EXPECT_EQ(b.SlideFiles(), listed());
}

// ---- placement beside the main window ------------------------------------------------------------

class HostStandIn : public QuietMainWindowHost {
public:
    apptest::MenuHostStandIn menu;
    IMenuHost *MenuHost() override { return &menu; }
};

struct MainWindow {
    ui::Form form{QStringLiteral("frmQvMainProStandIn")};
    ui::PictureBox column{form, QStringLiteral("picContainerLeft")};
    ui::PictureBox toolbar{form, QStringLiteral("picToolBar")};
    ui::PictureBox status{form, QStringLiteral("picStatusBar")};
    ui::PictureBox progress{form, QStringLiteral("Progress")};
    MainWindowControls controls;
    HostStandIn host;
    explicit MainWindow(double columnHeight) {
        form.Move(0, 0, 15000, 12000);
        column.Move(0, 600, 2000, columnHeight);
        toolbar.Move(0, 0, 15000, 450);
        progress.Move(0, 450, 15000, 150);
        status.Move(0, 11000, 15000, 300);
        controls.mainForm = &form;
        controls.picContainerLeft = &column;
        controls.picToolBar = &toolbar;
        controls.picStatusBar = &status;
        controls.Progress = &progress;
        host.controls = &controls;
        SetMainWindowHost(&host);
    }
};

// The browser stands over the tool column, two pixels below the main window's bars, whatever the
// column measures: it never covers the menu or the toolbar.
double BelowTheBars(const MainWindow &main) {
    const QWidget *bar = main.progress.widget();
    return (bar->mapToGlobal(QPoint(0, bar->height())).y() + 2) * ui::Screen::TwipsPerPixelY();
}

TEST_F(FileBrowserTest, ShortMainWindowLeavesTheBrowserUnstretchedBelowTheBars) {
    const double ty = ui::Screen::TwipsPerPixelY();
    MainWindow main(7935 - 6 * ty + 6 * ty - 1); // below 7846 + 6 pixels
    main.form.Move(600, 450);
    frmQvFileBrowser &b = open();
    EXPECT_EQ(b.mBrowserHeight, 7845);
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    EXPECT_EQ(b.Left(),
              main.form.clientWidget()->mapToGlobal(QPoint(0, 0)).x() * ui::Screen::TwipsPerPixelX());
    EXPECT_GT(b.Left(), 0);
    EXPECT_EQ(b.FilList->Height(), b.mDesignListHeight);
    EXPECT_EQ(main.host.menu.frameState, ui::vbMaximized);
}

TEST_F(FileBrowserTest, TallMainWindowStretchesTheList) {
    const double ty = ui::Screen::TwipsPerPixelY();
    MainWindow main(9000);
    picture("a.bmp");
    auto doc = std::make_unique<FakeDocument>();
    frmQvFileBrowser &b = open();
    // The browser's frame reaches down the column: its client is the column less the frame.
    EXPECT_EQ(b.mBrowserHeight, int32_t(9000 - 6 * ty - (b.OuterHeight() - b.Height())));
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    const int32_t d = int32_t(std::nearbyint((b.mBrowserHeight - 7845) / ty));
    EXPECT_EQ(b.FilList->Height(), b.mDesignListHeight + d);
    EXPECT_EQ(b.picContainer(2).Top(), b.mDesignButtonsTop + d);
    EXPECT_EQ(b.cboSlidePace->Top(), b.mDesignSlideCombosTop + d);
    EXPECT_EQ(b.mDockHeight, int32_t(b.Height()));
    // The moved buttons and combos stay inside the left panel, above the bottom strip, which
    // keeps to the bottom of the window with the progress box under it.
    EXPECT_LE(b.cboSlidePace->Top() + b.cboSlidePace->Height(), b.picContainerLeft->Height());
    EXPECT_LE(b.picContainerLeft->Height(), b.picBottom->Top());
    EXPECT_EQ(b.picBottom->Top() + b.picBottom->Height(), b.picProgressContainer->Top());
    EXPECT_EQ(b.picProgressContainer->Top() + b.picProgressContainer->Height(), b.ScaleHeight());
    // A document opened from the list and docked again stands beside the browser, its frame to the
    // main window's client edge less the area's border: the main window's width is its client's,
    // with no frame of its own to take off.
    b.FilList->setListIndex(0);
    ASSERT_EQ(gDocWindows.size(), 1u);
    gFrameWidthTwips = int32_t(4 * ui::Screen::TwipsPerPixelX());
    b.doAlign();
    gFrameWidthTwips = 0;
    const double tx = ui::Screen::TwipsPerPixelX();
    EXPECT_NEAR(gDocWindows[0]->OuterWidth(), 15000 - 2 * tx - 3230, tx) << "to the nearest pixel";
    EXPECT_EQ(gDocWindows[0]->WindowState(), ui::vbNormal);
}

// The window manager answers the main window's maximise when it gets to it, on a busy machine
// long after the browser has been placed from the small size: the browser is placed again from
// the size that comes, stretched to the taller column, and again at later changes, until the user
// moves it himself.
TEST_F(FileBrowserTest, TheBrowserIsPlacedAgainWhenTheMainWindowsSizeComesLate) {
    const double ty = ui::Screen::TwipsPerPixelY();
    MainWindow main(6000);
    main.form.Show();
    QApplication::processEvents();
    frmQvFileBrowser &b = open();
    QApplication::processEvents();
    ASSERT_EQ(b.mBrowserHeight, 7845);
    // The maximise arrives: the main window lays out its taller column for the new size.
    main.column.setHeight(9000);
    main.form.window()->windowHandle()->setGeometry(QRect(30, 40, 1100, 900));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(b.mBrowserHeight, int32_t(9000 - 6 * ty - (b.OuterHeight() - b.Height())));
    EXPECT_EQ(b.Height(), b.mBrowserHeight);
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    EXPECT_EQ(b.Left(),
              main.form.clientWidget()->mapToGlobal(QPoint(0, 0)).x() * ui::Screen::TwipsPerPixelX());
    const int32_t d = int32_t(std::nearbyint((b.mBrowserHeight - 7845) / ty));
    EXPECT_EQ(b.FilList->Height(), b.mDesignListHeight + d);
    EXPECT_EQ(b.cboSlidePace->Top(), b.mDesignSlideCombosTop + d);
    EXPECT_EQ(b.mDockHeight, int32_t(b.Height()));
    EXPECT_EQ(b.picBottom->Top() + b.picBottom->Height(), b.picProgressContainer->Top());
    // Shorter again: back to the design height and the design lists.
    main.column.setHeight(6000);
    main.form.window()->windowHandle()->setGeometry(QRect(30, 40, 1000, 700));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(b.mBrowserHeight, 7845);
    EXPECT_EQ(b.FilList->Height(), b.mDesignListHeight);
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    // Moved by the user (the pointer on its title bar), it stands; Align docks it and it follows
    // again.
    QCursor::setPos(QPoint(410, 305));
    b.window()->windowHandle()->setFramePosition(QPoint(400, 300));
    QApplication::processEvents();
    const QPoint stood = b.window()->frameGeometry().topLeft();
    main.form.window()->windowHandle()->setGeometry(QRect(0, 0, 1000, 700));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(b.window()->frameGeometry().topLeft(), stood);
    b.doAlign();
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    main.form.window()->windowHandle()->setGeometry(QRect(50, 20, 1000, 700));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(b.Top(), BelowTheBars(main));
    main.form.Unload();
}

// ---- loading into documents -----------------------------------------------------------------------

TEST_F(FileBrowserTest, AClickWithoutDocumentsMakesOneInASlot) {
    picture("a.bmp");
    frmQvFileBrowser &b = open();
    b.FilList->setListIndex(0);
    ASSERT_EQ(gDocWindows.size(), 1u);
    auto *doc = dynamic_cast<FakeDocument *>(gDocWindows[0].get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gOpenMode, 5);
    EXPECT_EQ(gFileToOpen, folder + "/a.bmp");
    EXPECT_EQ(doc->Caption(), ShortenPathForDisplay(folder + "/a.bmp", 80));
    EXPECT_EQ(doc->Tag(), QStringLiteral("0"));
    EXPECT_EQ(doc->WindowState(), ui::vbNormal);
    // A second click loads into that document.
    picture("b.bmp");
    b.cmdRefresh_Click();
    b.FilList->setListIndex(1);
    EXPECT_EQ(doc->loaded, std::vector<QString>{folder + "/b.bmp|1"});
    EXPECT_EQ(gDocWindows.size(), 1u);
}

// A click that loads into the active document asks it first whether its picture may go (a changed
// one asks the user); No leaves the picture, and the browser, as they are.
TEST_F(FileBrowserTest, AClickIntoTheActiveDocumentAsksBeforeItsPictureGoes) {
    picture("a.bmp");
    picture("b.bmp");
    frmQvFileBrowser &b = open();
    b.FilList->setListIndex(0);
    ASSERT_EQ(gDocWindows.size(), 1u);
    auto *doc = dynamic_cast<FakeDocument *>(gDocWindows[0].get());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->callsOf(QStringLiteral("ConfirmReplaceImage")).isEmpty())
        << "a new window replaces no picture";
    for (const int16_t sdi : {int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(sdi);
        gSDIOnly = sdi;
        doc->clear();
        doc->loaded.clear();
        doc->replaceAnswer = false;
        b.FilList->setListIndex(1);
        EXPECT_EQ(doc->callsOf(QStringLiteral("ConfirmReplaceImage")).size(), 1);
        EXPECT_TRUE(doc->loaded.empty());
        EXPECT_EQ(doc->calls, QStringList{QStringLiteral("ConfirmReplaceImage")})
            << "after No the browser left the document alone";
        EXPECT_EQ(b.FilList->ListIndex(), 0) << "the row of the picture shown is selected again";
        // The refused row clicked again asks again; Yes loads it.
        doc->replaceAnswer = true;
        b.FilList->setListIndex(1);
        EXPECT_EQ(doc->callsOf(QStringLiteral("ConfirmReplaceImage")).size(), 2);
        EXPECT_EQ(doc->loaded, std::vector<QString>{folder + "/b.bmp|1"});
        doc->loaded.clear();
        b.FilList->setListIndex(0);
        EXPECT_EQ(doc->loaded, std::vector<QString>{folder + "/a.bmp|1"});
    }
    gSDIOnly = 0;
}

TEST_F(FileBrowserTest, NewWindowOnlyInMultiDocumentMode) {
    picture("a.bmp");
    picture("b.bmp");
    frmQvFileBrowser &b = open();
    b.FilList->setListIndex(0);
    ASSERT_EQ(CountOpenDocuments(), 1);
    b.mLoadingThumbnails = true;
    b.FilList->setListIndex(1);
    b.mLoadingThumbnails = false;
    b.UpdateBrowserPopupMenu();
    EXPECT_TRUE(b.mnuPopUpSub(1).Enabled());
    EXPECT_FALSE(b.mnuPopUpSub(9).Enabled());
    EXPECT_EQ(b.mnuPopUpSub(9).Caption(), QStringLiteral("Delete &Floder"));
    b.mnuPopUpSub_Click(1);
    EXPECT_EQ(CountOpenDocuments(), 2);
    gSDIOnly = -1;
    b.UpdateBrowserPopupMenu();
    EXPECT_FALSE(b.mnuPopUpSub(1).Enabled());
    b.mnuPopUpSub_Click(1);
    EXPECT_EQ(CountOpenDocuments(), 2);
}

TEST_F(FileBrowserTest, MissingFilesAndUnreadableFormatsLoadNothing) {
    picture("a.bmp");
    QFile(folder + "/p.apng").open(QIODevice::WriteOnly);
    frmQvFileBrowser &b = open();
    QFile::remove(folder + "/a.bmp");
    b.FilList->setListIndex(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), folder + "/a.bmp\r\nFile missing.");
    EXPECT_TRUE(gDocWindows.empty() || !gDocWindows[0]);
    gGdiPlusAvailable = false;
    gZlibAvailable = 0;
    ui::MsgBoxService::ClearLog();
    b.FilList->setListIndex(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral(
                  "GDIplus.dll not found and program-supplied zLIB.dll missing, cannot load this file."));
    EXPECT_EQ(CountOpenDocuments(), 0);
    gZlibAvailable = -1;
    b.mLoadingThumbnails = true; // a panel is loading: clicks do nothing
    b.FilList->setListIndex(-1);
    b.FilList->setListIndex(1);
    EXPECT_EQ(CountOpenDocuments(), 0);
    b.mLoadingThumbnails = false;
    b.FilList_Click();
    EXPECT_EQ(CountOpenDocuments(), 1);
}

// A stand-in for a window the browser opens by name: it records what it saw and hands back a row.
class StandIn : public ui::Form {
public:
    StandIn(const QString &name, QString answer) : Form(name), answer_(std::move(answer)) {}
    void Form_Activate() override {
        seenMode = gDialogMode;
        seenIndex = gDialogString;
        gDialogString = answer_;
        Unload();
    }
    static inline int16_t seenMode = 0;
    static inline QString seenIndex;

private:
    QString answer_;
};

TEST_F(FileBrowserTest, LaunchersHandTheRowThereAndBack) {
    for (const char *n : {"a.bmp", "b.bmp", "c.bmp"})
        picture(n);
    frmQvFileBrowser &b = open();
    QString answer = QStringLiteral("2");
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileBrowserSlide"), [&] {
        return std::make_unique<StandIn>("frmQvFileBrowserSlide", answer);
    });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFullScreenView"),
                                   [&] { return std::make_unique<StandIn>("frmQvFullScreenView", answer); });
    gNoSlideShowMusic = -1;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    b.cmdSlideShow_Click();
    EXPECT_EQ(StandIn::seenIndex, QStringLiteral("0"));
    EXPECT_EQ(
        ui::MsgBoxService::Prompts().value(0),
        QStringLiteral("Selected settings:  \r\n\r\n   Size:   Original size(s).\r\n   Display style:   "
                       "Ordinary\r\n   Pace factor:   1\r\n   Background music:   Don't play music (per "
                       "Options set).\r\n\r\nProceed to slide show?"));
    EXPECT_EQ(b.FilList->ListIndex(), 2);
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(CountOpenDocuments(), 0); // the row is selected, nothing loads
    // The viewer closed with Escape hands back "": row 0; an index beyond the list keeps the row.
    answer.clear();
    b.cmdFullScreenView_Click();
    EXPECT_EQ(StandIn::seenMode, 2);
    EXPECT_EQ(b.FilList->ListIndex(), 0);
    answer = QStringLiteral("7");
    b.cmdFullScreenView_Click();
    EXPECT_EQ(b.FilList->ListIndex(), 0);
    EXPECT_EQ(CountOpenDocuments(), 0);
    // "No" ends the launcher.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    StandIn::seenIndex = QStringLiteral("none");
    b.cmdSlideShow_Click();
    EXPECT_EQ(StandIn::seenIndex, QStringLiteral("none"));
}

TEST_F(FileBrowserTest, SlideShowWithoutTheGraphicsLibraryNeedsAReadableFile) {
    QFile(folder + "/a.png").open(QIODevice::WriteOnly);
    QFile(folder + "/b.tif").open(QIODevice::WriteOnly);
    gGdiPlusAvailable = false;
    gZlibAvailable = 0;
    gFreeImageAvailable = true;
    QStringList shown;
    SetGdiplusMessageHook([&](const QString &text, const QString &, int32_t) { shown << text; });
    frmQvFileBrowser &b = open();
    ASSERT_EQ(b.FilList->ListCount(), 2);
    WindowRegistry::setFormFactory(QStringLiteral("frmQvFileBrowserSlide"),
                                   [] { return std::make_unique<StandIn>("frmQvFileBrowserSlide", "0"); });
    b.cmdSlideShow_Click();
    SetGdiplusMessageHook(nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("Currently listed files all require GDIplus.dll or zLIB.dll")));
    picture("c.bmp");
    b.cmdRefresh_Click();
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    b.cmdSlideShow_Click();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).startsWith(QStringLiteral("Selected settings:")));
}

TEST_F(FileBrowserTest, ClosingInViewModeReturnsToPaintMode) {
    MainWindow main(7000);
    main.host.menu.mode1Visible = true;
    frmQvFileBrowser &b = open();
    EXPECT_TRUE(b.cmdMode(1).Visible());
    EXPECT_FALSE(b.cmdMode(0).Visible());
    b.Unload();
    EXPECT_EQ(main.host.menu.modeClicks, QList<int16_t>{1});
    // The mode buttons mirror each other and call the main window, unless it is setting them.
    main.host.menu.modeClicks.clear();
    frmQvFileBrowser &c = open();
    c.cmdMode_Click(1);
    EXPECT_TRUE(c.cmdMode(0).Visible());
    EXPECT_FALSE(c.cmdMode(1).Visible());
    UnderSettingControls([&] { c.cmdMode_Click(0); });
    EXPECT_EQ(main.host.menu.modeClicks, QList<int16_t>{1});
}

// ---- thumbnail panels -----------------------------------------------------------------------------

TEST_F(FileBrowserTest, CaptionsAreCutByLengthAndWidth) {
    auto all = [](const QString &) { return true; };
    struct Case {
        const char *name, *caption;
    } cases[] = {
        {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqr .."}, // 22, no dot in 16..18
        {"abcdefghijklmnop.jp", "abcdefghijklmnop.jp"},      // 19 with its dot as 17th: whole
        {"abcdefghijklmnop.jpeg", "abcdefghijklmnop.jpeg"},  // 21: whole
        {"abcdefghijklmnop.jpegx", "abcdefghijklmnop.j .."}, // 22 with a dot: cut
        {"short.bmp", "short.bmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frmQvFileBrowser::ThumbnailCaption(QString::fromUtf8(c.name), all),
                  QString::fromUtf8(c.caption));
    // By width: the longest prefix that fits, never below 8 characters.
    auto ten = [](const QString &s) { return s.size() <= 10; };
    EXPECT_EQ(frmQvFileBrowser::ThumbnailCaption(QStringLiteral("photograph.jpg"), ten),
              QStringLiteral("photograph"));
    auto none = [](const QString &) { return false; };
    EXPECT_EQ(frmQvFileBrowser::ThumbnailCaption(QStringLiteral("photograph.jpg"), none),
              QStringLiteral("photograph.jpg"));
}

TEST_F(FileBrowserTest, PanelsCountTilesAndNavigate) {
    for (int i = 0; i < 33; ++i)
        picture(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')), 30, 10);
    frmQvFileBrowser &b = open();
    b.cmdViewStyle_Click();
    ASSERT_TRUE(b.ThumbnailView());
    EXPECT_EQ(b.Width(), 11295);
    EXPECT_EQ(b.lblPanelCount->Caption(), QStringLiteral("Total:  2 panels"));
    EXPECT_EQ(b.mPanelThumbCount, 32);
    EXPECT_EQ(b.optThumbnail.Count(), 32);
    EXPECT_TRUE(b.cmdNext->Enabled());
    EXPECT_FALSE(b.cmdPrev->Enabled());
    EXPECT_FALSE(b.fraCover->Visible());
    EXPECT_GE(b.mThumbColumns, 1);
    EXPECT_EQ(b.ThumbCaption(5), QStringLiteral("p05.bmp"));
    {
        // The wheel over the panel (a real wheel over a tile reaches it too) scrolls it: three
        // lines (the desktop's setting here) of a twentieth of the view a notch.
        const uitest::WheelLines three(3);
        ASSERT_TRUE(b.vsbThumbnail->Enabled());
        uitest::wheel(b.picThumbDisp->widget(), {5, 5}, {0, -120});
        EXPECT_NEAR(b.vsbThumbnail->Value(), 0.15 * b.picContainerRight->ScaleHeight(), 0.5);
        EXPECT_EQ(b.picThumbDisp->Top(), -b.vsbThumbnail->Value());
        b.vsbThumbnail->setValue(0);
    }
    // The tile shows the picture fitted and framed: red inside, a black border.
    b.cmdNext_Click();
    EXPECT_EQ(b.mCurrentPanel, 2);
    EXPECT_EQ(b.mPanelThumbCount, 1);
    EXPECT_EQ(b.optThumbnail.Count(), 1);
    EXPECT_EQ(b.ThumbCaption(0), QStringLiteral("p32.bmp"));
    b.cmdNext_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("This is the last panel."));
    // A number outside the panels draws nothing, silently.
    b.txbPanelNum->setText(QStringLiteral("9"));
    ui::MsgBoxService::ClearLog();
    b.cmdGo_Click();
    EXPECT_EQ(b.mPanelThumbCount, 0);
    EXPECT_FALSE(b.optThumbnail(0).Visible());
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    b.doAlign();
    // Align returns to the list view: the lists' column.
    EXPECT_NEAR(b.Width(), 3120, ui::Screen::TwipsPerPixelX());
}

TEST_F(FileBrowserTest, TileClicksSelectTheirFile) {
    gThumbnailsInPanel = 1; // 40 a panel
    for (int i = 0; i < 45; ++i)
        picture(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
    QFile bad(folder + "/p44.bmp");
    bad.open(QIODevice::WriteOnly);
    bad.write("BM not a bitmap");
    bad.close();
    frmQvFileBrowser &b = open();
    b.cmdViewStyle_Click();
    EXPECT_EQ(b.optThumbnail.Count(), 40);
    b.cmdNext_Click();
    ASSERT_EQ(b.mPanelThumbCount, 5);
    // The unreadable file's tile says so.
    const double x0 = (b.optThumbnail(0).ScaleWidth() - 100) / 2;
    // Never enlarged: the 20 x 10 picture stands at its own size in the middle of the square.
    EXPECT_EQ(b.optThumbnail(3).Point(x0 + 50, 4 + 50) & 0xFFFFFF, 0x2828C8); // red, as BGR
    EXPECT_EQ(b.optThumbnail(3).Point(x0 + 30, 4 + 50) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(b.optThumbnail(4).Point(x0 + 10, 4 + 50) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(b.optThumbnail(4).Point(x0, 4 + 50) & 0xFFFFFF, 0x000000); // the frame
    // Right: selected, popup, nothing loads.
    int popups = 0;
    ui::Forms::setPopupDriver([&](ui::Menu &) { ++popups; });
    b.optThumbnail_MouseUp(3, ui::vbRightButton);
    EXPECT_EQ(b.FilList->ListIndex(), 43);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(CountOpenDocuments(), 0);
    EXPECT_EQ(b.mHighlightedThumb, 3);
    // Left: loads the tile's file and highlights it.
    b.optThumbnail_MouseUp(2, ui::vbLeftButton);
    EXPECT_EQ(b.FilList->ListIndex(), 42);
    EXPECT_EQ(CountOpenDocuments(), 1);
    EXPECT_EQ(gFileToOpen, folder + "/p42.bmp");
    ui::Forms::setPopupDriver(nullptr);
}

// The close button pressed while a panel loads (at the loader's first yield, or between tiles):
// the loading stops, the window unloads, and nothing runs on the released loader.
// Listed by their names, shown by their bytes: the tile of each of PNG, JPEG, GIF, BMP, TIFF and
// ICO under each of the others' names, and of a JPEG whose first marker follows a fill byte under
// the GIF's and the PNG's (the JPEG-named ones decoded ahead on the worker threads), shows the
// picture as the tile of the file under its own name does; a file that is no picture, or is cut
// short, shows the invalid tile of a broken bitmap. A picture whose name is no format the browser
// takes ("photo.JPG.bak", "g.x", "photo.png.~1~") is not listed, and handed to the browser's loader
// it loads neither as a tile nor as a picture (it did, by its bytes).
TEST_F(FileBrowserTest, TilesOfPicturesUnderOtherFormatsNamesShowThePictures) {
    gThumbnailsInPanel = 2; // 48 a panel
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(folder);
    const std::vector<misnamed::Refused> refused = misnamed::WriteRefused(folder);
    const QStringList unknown = filestest::WriteUnknownNames(folder);
    ASSERT_EQ(cases.size(), misnamed::kCaseCount);
    ASSERT_EQ(unknown.size(), 3);
    const QString broken = folder + QStringLiteral("/broken.bmp");
    ASSERT_TRUE(misnamed::WriteFile(
        broken, {'B', 'M', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'}));
    frmQvFileBrowser &b = open();
    b.cmdViewStyle_Click();
    // Each case, each picture under its own name, the refused ones and the broken bitmap.
    ASSERT_EQ(b.mPanelThumbCount, int32_t(cases.size() + misnamed::kFormats.size() + refused.size() + 1));
    for (const QString &u : unknown) {
        SCOPED_TRACE(u.toStdString());
        EXPECT_LT(b.FilList->FindStringExact(ParseFilePath(u, 4)), 0);
        for (const bool thumbnail : {true, false}) {
            clsDIB d;
            EXPECT_FALSE(b.LoadPicFileToDIBbrowse(u, d, thumbnail));
        }
    }
    // The 100 x 100 square of the tile of a file, as 0xBBGGRR values.
    const auto square = [&](const QString &path) {
        const QString name = ParseFilePath(path, 4);
        std::vector<uint32_t> px;
        for (int16_t k = 0; k < b.mPanelThumbCount; ++k)
            if (b.FilList->List(k) == name) {
                const double x0 = (b.optThumbnail(k).ScaleWidth() - 100) / 2;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 100; ++x)
                        px.push_back(b.optThumbnail(k).Point(x0 + x, 4 + y) & 0xFFFFFF);
            }
        return px;
    };
    // The picture stands at its own size in the middle: its lower right block's yellow there.
    const uint32_t yellow = misnamed::Colour(15, 15);
    const uint32_t bgr = (yellow & 0xFF) << 16 | (yellow & 0xFF00) | yellow >> 16;
    const auto near = [](uint32_t a, uint32_t c) {
        int most = 0;
        for (int s = 0; s < 24; s += 8)
            most = std::max(most, std::abs(int((a >> s) & 0xFF) - int((c >> s) & 0xFF)));
        return most <= 12;
    };
    for (const misnamed::Case &c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint32_t> want = square(c.right);
        ASSERT_EQ(want.size(), 10000u);
        EXPECT_TRUE(near(want[55 * 100 + 55], bgr)) << std::hex << want[55 * 100 + 55];
        EXPECT_EQ(square(c.path), want);
    }
    const std::vector<uint32_t> invalid = square(broken);
    ASSERT_EQ(invalid.size(), 10000u);
    EXPECT_GT(std::count(invalid.begin() + 20 * 100, invalid.end() - 20 * 100, 0u), 0) << "its text";
    for (const misnamed::Refused &r : refused) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(square(r.path), invalid);
    }
}

// A close while a panel loads stops it before its next tile: Close (the window unloads at once),
// and the close box of the browser or of the main window, which come while the loading yields and
// wait for it; the window they close goes once the loading has returned to the event loop.
TEST_F(FileBrowserTest, CloseWhileAPanelLoadsStopsIt) {
    for (int i = 0; i < 12; ++i)
        picture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 40, 30);
    struct Case {
        const char *how;
        int yields; // the loading yield that closes
        bool mainWindow, closeBox;
    } cases[] = {{"Close", 1, false, false},
                 {"Close", 4, false, false},
                 {"the browser's close box", 2, false, true},
                 {"the main window's close box", 2, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << " at yield " << c.yields);
        std::unique_ptr<ui::MDIForm> frame;
        if (c.mainWindow) {
            frame = std::make_unique<ui::MDIForm>(QStringLiteral("frmMain"));
            frame->Show();
        }
        frmQvFileBrowser &b = open();
        ui::Form &closed = c.mainWindow ? static_cast<ui::Form &>(*frame) : b;
        int seen = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (!b.mLoadingThumbnails || ++seen != c.yields)
                return;
            if (c.closeBox)
                closed.window()->close();
            else
                b.cmdClose_Click();
        });
        ticker.start();
        b.cmdViewStyle_Click();
        ticker.stop();
        EXPECT_LT(b.optThumbnail.Count(), 12);
        EXPECT_EQ(closed.IsLoaded(), c.closeBox) << "a close box's close waits for the loading";
        for (int i = 0; i < 5 && closed.IsLoaded(); ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(closed.IsLoaded());
        browser.reset();
    }
}

TEST_F(FileBrowserTest, EmptyFolderDisablesNavigation) {
    frmQvFileBrowser &b = open();
    b.cmdViewStyle_Click();
    EXPECT_TRUE(b.lblPanelCount->Caption().isEmpty());
    EXPECT_TRUE(b.txbPanelNum->Text().isEmpty());
    for (ui::CommandButton *c :
         {b.cmdUp.get(), b.cmdDown.get(), b.cmdGo.get(), b.cmdNext.get(), b.cmdPrev.get()})
        EXPECT_FALSE(c->Enabled());
    b.mPanelThumbCount = 3;
    b.picContainerRight->setWidth(60); // narrower than a tile: still one column
    b.picContainerRight_Resize();
    EXPECT_EQ(b.mThumbColumns, 1);
}

} // namespace

TEST_F(FileBrowserTest, PictureButtonsShowTheirOwnPictures) {
    frmQvFileBrowser &b = open();
    struct Face {
        ui::CommandButton *b;
        const char *tip;
    };
    const Face faces[] = {
        {b.cmdRefresh.get(), "Refresh file listing"},
        {b.cmdAlign.get(), "Align viewport next to file listing"},
        {&b.cmdMode(0), "Switch to View screen "},
        {&b.cmdMode(1), "Switch to Paint screen"},
        {&b.cmdUpDown(0), "Previous item"},
        {&b.cmdUpDown(1), "Next item"},
        {b.cmdFullScreenView.get(), "At full screen view, manually browse images per listing"},
        {b.cmdClose.get(), "Close file browser"},
        {b.cmdCloseThumbnail.get(), "Close thumbnail list"}};
    QList<QImage> seen;
    for (const Face &f : faces) {
        SCOPED_TRACE(f.b->Name().toStdString());
        EXPECT_TRUE(f.b->Caption().isEmpty());
        EXPECT_EQ(f.b->Style(), 1);
        EXPECT_EQ(f.b->ToolTipText(), QString::fromLatin1(f.tip));
        ASSERT_TRUE(f.b->Picture());
        const QImage face = ui::Pictures::ToQImage(f.b->Picture().get());
        EXPECT_FALSE(seen.contains(face));
        seen << face;
    }
    // The panel steppers wear the up and down arrows of the item steppers.
    EXPECT_TRUE(b.cmdUp->Caption().isEmpty() && b.cmdDown->Caption().isEmpty());
    EXPECT_EQ(ui::Pictures::ToQImage(b.cmdUp->Picture().get()), seen[4]);
    EXPECT_EQ(ui::Pictures::ToQImage(b.cmdDown->Picture().get()), seen[5]);
}
