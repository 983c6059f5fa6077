// The full-screen viewer opened by the file browser, by a document and for a picture without a
// file: its start-up and hand-backs, the extension groups, fitting, steps over unreadable files
// with their prompts, turns, the half-tone choice and a close held back while work runs.
#include "app/AppTestSupport.h"
#include "app/FullScreenViewBitmap.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/RegisterFileWindows.h"
#include "files/browser/BrowseLoader.h"
#include "files/browser/frmQvFileBrowser.h"
#include "files/browser/frmQvFullScreenView.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QImage>

#include <map>

#include <gtest/gtest.h>

namespace {

// A document that reads files as the document window does (through Qt here).
class ReadingDocument : public apptest::FakeDocument {
public:
    bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB) override {
        QImage img(inFileSpec);
        if (img.isNull() || !inDIB.CreateBlankDIB(img.width(), img.height(), 32, 0xFFFFFF))
            return false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                gdi::SetPixelV(inDIB.DIBhDC(), x, y, uint32_t(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16));
            }
        return true;
    }
};

class FullScreenTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterFileWindows();
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        gDialogMode = 0;
        gHalftoneFullView = 0;
        folder = gDataFolder + QStringLiteral("pics");
        QDir().mkpath(folder);
        gBrowseFolder = folder;
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        AppTest::TearDown();
    }
    void picture(const QString &name, int w = 20, int h = 10) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(qRgb(10, 200, 10));
        ASSERT_TRUE(img.save(folder + "/" + name, "BMP"));
    }
    void junk(const QString &name) {
        QFile f(folder + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write("BM junk");
    }
    // Opens the viewer modally; inDrive runs while it is open.
    void view(std::function<void(frmQvFullScreenView &)> inDrive) {
        ui::Forms::setModalDriver([inDrive](ui::Form &f) {
            if (auto *v = dynamic_cast<frmQvFullScreenView *>(&f))
                if (v->IsLoaded()) {
                    try {
                        inDrive(*v);
                    } catch (const std::exception &e) {
                        ADD_FAILURE() << e.what();
                    }
                }
        });
    }
    QString folder;
};

TEST_F(FullScreenTest, ExtensionGroupsAndFitting) {
    EXPECT_EQ(frmQvFullScreenView::GroupPattern(".jpe"), QStringLiteral("*.JPG;*.JPEG;*.JPE"));
    EXPECT_EQ(frmQvFullScreenView::GroupPattern(".Ppm"), QStringLiteral("*.PBM;*.PGM;*.PPM"));
    EXPECT_EQ(frmQvFullScreenView::GroupPattern(".Bmp"), QStringLiteral("*.Bmp"));
    struct Case {
        int32_t w, h, aw, ah;
        int16_t mode;
        int32_t ow, oh;
    } cases[] = {
        {100, 50, 800, 600, 0, 100, 50},    // fits: own size
        {100, 50, 800, 600, 1, 800, 400},   // enlarged to the sides
        {100, 100, 800, 600, 1, 600, 600},  // to top and bottom
        {1600, 300, 800, 600, 0, 800, 150}, // wider: shrunk
        {3, 2, 5, 5, 1, 5, 3},              // 3.33.. rounds to 3
    };
    for (const Case &c : cases) {
        int32_t w = 0, h = 0;
        frmQvFullScreenView::FitSize(c.w, c.h, c.aw, c.ah, c.mode, w, h);
        EXPECT_EQ(w, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.oh) << c.w << "x" << c.h;
    }
}

TEST_F(FullScreenTest, FromTheBrowserStepsAndHandsBackTheRow) {
    for (const char *n : {"a.bmp", "b.bmp", "c.bmp"})
        picture(n);
    auto browser = std::make_unique<frmQvFileBrowser>();
    browser->Show();
    browser->mLoadingThumbnails = true;
    browser->FilList->setListIndex(2);
    browser->mLoadingThumbnails = false;
    QString info;
    view([&](frmQvFullScreenView &v) {
        EXPECT_TRUE(v.FromBrowser);
        EXPECT_EQ(v.filList->ListIndex(), 2);
        v.cmdNext_Click(); // from the last to the first
        info = v.lblInfo->Caption();
        v.cmdNext_Click();
        v.cmdPrev_Click();
        v.cmdExit_Click();
    });
    browser->cmdFullScreenView_Click();
    EXPECT_EQ(info, QStringLiteral("a.bmp    20 x 10      [ 1 / 3 ]"));
    EXPECT_EQ(gDialogString, QStringLiteral("0"));
    EXPECT_EQ(browser->FilList->ListIndex(), 0);
    EXPECT_EQ(CountOpenDocuments(), 0);
    // Escape hands back "": the browser selects row 0.
    browser->mLoadingThumbnails = true;
    browser->FilList->setListIndex(1);
    browser->mLoadingThumbnails = false;
    view([&](frmQvFullScreenView &v) {
        int16_t key = ui::vbKeyEscape;
        v.Form_KeyUp(key, 0);
    });
    browser->cmdFullScreenView_Click();
    EXPECT_EQ(gDialogString, QString());
    EXPECT_EQ(browser->FilList->ListIndex(), 0);
}

TEST_F(FullScreenTest, TheViewerListsWhatTheBrowserLists) {
    // Without the graphics library the browser's "(All supported)" may take another pattern than
    // the viewer would make of the libraries: the viewer follows the browser's list.
    gGdiPlusAvailable = false;
    gFreeImageAvailable = true;
    InitOpenFileFilters(true);
    picture("a.bmp");
    picture("b.bmp");
    QFile::copy(folder + "/a.bmp", folder + "/0.psd"); // listed only with the FreeImage formats
    auto browser = std::make_unique<frmQvFileBrowser>();
    browser->Show();
    browser->mLoadingThumbnails = true;
    browser->FilList->setListIndex(1); // a.bmp: the library that reads the other is absent here
    browser->mLoadingThumbnails = false;
    QStringList viewed;
    view([&](frmQvFullScreenView &v) {
        for (int32_t i = 0; i < v.filList->ListCount(); ++i)
            viewed << v.filList->List(i);
        v.cmdExit_Click();
    });
    browser->cmdFullScreenView_Click();
    EXPECT_EQ(viewed, browser->SlideFiles());
    gFreeImageAvailable = false;
}

TEST_F(FullScreenTest, StepsOverUnreadableFiles) {
    picture("a.bmp");
    junk("b.bmp");
    auto browser = std::make_unique<frmQvFileBrowser>();
    browser->Show();
    browser->mLoadingThumbnails = true;
    browser->FilList->setListIndex(0);
    browser->mLoadingThumbnails = false;
    view([&](frmQvFullScreenView &v) {
        v.cmdNext_Click(); // two files: one try, silently, then no more stepping
        EXPECT_FALSE(v.cmdNext->Enabled());
        EXPECT_FALSE(v.cmdPrev->Enabled());
        EXPECT_EQ(v.filList->ListIndex(), 0);
        EXPECT_EQ(v.CurrentFile, folder + "/a.bmp");
        v.cmdExit_Click();
    });
    browser->cmdFullScreenView_Click();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());

    junk("c.bmp");
    browser->cmdRefresh_Click();
    browser->mLoadingThumbnails = true;
    browser->FilList->setListIndex(0);
    browser->mLoadingThumbnails = false;
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes, ui::vbOK});
    view([&](frmQvFullScreenView &v) {
        v.cmdNext_Click();
        EXPECT_EQ(v.filList->ListIndex(), 0);
        // The viewer stays on top of every other window: its questions belong to it and stay on
        // top too, so that the window manager shows them in front of it.
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 3u);
        for (const ui::MsgBoxRecord &r : ui::MsgBoxService::Log()) {
            EXPECT_EQ(r.owner.data(), v.window()) << r.prompt.toStdString();
            EXPECT_TRUE(r.onTop) << r.prompt.toStdString();
        }
        v.cmdExit_Click();
    });
    browser->cmdFullScreenView_Click();
    const QStringList p = ui::MsgBoxService::Prompts();
    ASSERT_EQ(p.size(), 3);

    EXPECT_EQ(p[0], "[Seq 2]\r\n" + folder +
                        "/b.bmp\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?");
    EXPECT_TRUE(p[1].startsWith("[Seq 3]"));
    EXPECT_EQ(p[2], QStringLiteral("Current file is the only good one of same file ext in folder."));
    EXPECT_EQ(gDialogString, QStringLiteral("0"));

    // A close asked by the window manager while an unreadable file loads (the load lets events
    // through) ends the stepping there, without the question, and the viewer closes afterwards.
    ui::MsgBoxService::Reset();
    bool loadedAtReturn = false, loadedLater = true;
    view([&](frmQvFullScreenView &v) {
        QTimer::singleShot(0, [&v] { v.window()->close(); });
        v.cmdNext_Click();
        loadedAtReturn = v.IsLoaded();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        loadedLater = v.IsLoaded();
    });
    browser->cmdFullScreenView_Click();
    EXPECT_TRUE(loadedAtReturn) << "the close waits for the step beneath the yield";
    EXPECT_FALSE(loadedLater);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << ui::MsgBoxService::Prompts().join('|').toStdString();
}

// The viewer steps through the files named .png: pictures of the other formats under that name
// (JPEGs whose first marker follows a fill byte or a long run of them among them) show as the loader shows
// them under their own names, without a question; bytes that are no picture and a JPEG cut short named .png
// get the question of a file that fails to load.
TEST_F(FullScreenTest, PicturesUnderOtherFormatsNamesShowAsUnderTheirOwn) {
    uintptr_t token = 0;
    ASSERT_TRUE(GdiplusStart(token));
    // The folder holds the files named .png; the others lie in a folder of their own.
    const QString all = folder + QStringLiteral("/all");
    ASSERT_TRUE(QDir().mkpath(all));
    const std::vector<misnamed::Case> cases = misnamed::WriteCases(all);
    std::map<QString, QString> ownOf; // the .png names and the files under their own names
    for (const misnamed::Case &c : cases)
        if (c.path.endsWith(QLatin1String(".png")))
            ownOf[folder + "/" + ParseFilePath(c.path, 4)] = c.right;
    ownOf[folder + "/png.png"] = all + "/png.png";
    for (const misnamed::Refused &r : misnamed::WriteRefused(all))
        if (r.path.endsWith(QLatin1String(".png")))
            ownOf[folder + "/" + ParseFilePath(r.path, 4)] = QString();
    for (const auto &[name, own] : ownOf)
        ASSERT_TRUE(QFile::copy(all + "/" + ParseFilePath(name, 4), name));
    const auto pixels = [](clsDIB &d) { return misnamed::PixelsOf(d.DIBhDC(), d.DIBWidth(), d.DIBHeight()); };
    auto browser = std::make_unique<frmQvFileBrowser>();
    browser->Show();
    browser->mLoadingThumbnails = true;
    ASSERT_EQ(browser->FilList->ListCount(), 10);
    browser->FilList->setListIndex(0);
    browser->mLoadingThumbnails = false;
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes});
    QStringList shown;
    view([&](frmQvFullScreenView &v) {
        BrowseLoader loader;
        for (int step = 0; step < 8; ++step) {
            if (step > 0)
                v.cmdNext_Click();
            SCOPED_TRACE(v.CurrentFile.toStdString());
            shown << ParseFilePath(v.CurrentFile, 4);
            ASSERT_FALSE(ownOf[v.CurrentFile].isEmpty());
            clsDIB want;
            ASSERT_TRUE(loader.LoadPicFileToDIBbrowse(ownOf[v.CurrentFile], want, false));
            ASSERT_EQ(v.cDIB.DIBWidth(), misnamed::kSide);
            EXPECT_EQ(pixels(v.cDIB), pixels(want));
        }
        v.cmdExit_Click();
    });
    browser->cmdFullScreenView_Click();
    EXPECT_EQ(shown, (QStringList{"bmp-as.png", "gif-as.png", "ico-as.png", "jpg-as.png", "jpg-filled-as.png",
                                  "jpg-long-filled-as.png", "png.png", "tif-as.png"}));
    const QStringList p = ui::MsgBoxService::Prompts();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0],
              "[Seq 2]\r\n" + folder +
                  "/garbage.png\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?");
    EXPECT_EQ(p[1],
              "[Seq 5]\r\n" + folder +
                  "/jpeg-cut.png\r\nFailed to load this file.\r\n\r\nContinue to try next file, if any?");
    browser.reset();
    GdiplusStop(token);
}

TEST_F(FullScreenTest, DocumentModeLoadsToCanvas) {
    picture("a.bmp", 30, 20);
    picture("b.bmp", 40, 10);
    QFile::copy(folder + "/a.bmp", folder + "/x.jpg"); // another group: not listed
    ResetDocumentRegistry();
    gDocWindows[0] = std::make_unique<ReadingDocument>();
    gDocWindows[0]->Show();
    FullScreenViewBitmap().CreateBlankDIB(30, 20, 32, 0xFFFFFF);
    gDialogMode = 1;
    gFileToOpen = folder + "/a.bmp";
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    view([&](frmQvFullScreenView &v) {
        EXPECT_EQ(v.FileCount, 2);
        EXPECT_FALSE(v.cmdLoad->Enabled());
        v.cmdNext_Click();
        EXPECT_EQ(v.ImageWidth, 40);
        EXPECT_TRUE(v.cmdLoad->Enabled());
        v.cmdNext_Click();
        EXPECT_FALSE(v.cmdLoad->Enabled());
        v.cmdNext_Click();
        v.cmdLoad_Click();
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDialogString, folder + "/b.bmp");
}

TEST_F(FullScreenTest, AFailedStartUpLeavesNoEarlierAnswer) {
    picture("a.bmp");
    FullScreenViewBitmap().CreateBlankDIB(30, 20, 32, 0xFFFFFF);
    gDialogMode = 1;
    gFileToOpen = folder + "/gone.bmp"; // not among the listed files
    gDialogString = QStringLiteral("/old/choice.bmp");
    gCancelFlag = 0;
    bool driven = false;
    view([&](frmQvFullScreenView &) { driven = true; });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
    EXPECT_FALSE(driven); // closed at its first activation
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(gDialogString, QString());
}

TEST_F(FullScreenTest, APictureWithoutFileTurnsAndKeepsItsLine) {
    FullScreenViewBitmap().CreateBlankDIB(30, 20, 32, 0xFFFFFF);
    gDialogMode = 0;
    gHalftoneFullView = 0;
    view([&](frmQvFullScreenView &v) {
        EXPECT_FALSE(v.cmdNext->Enabled());
        EXPECT_FALSE(v.cmdLoad->Enabled());
        v.cmdRotateRight_Click();
        EXPECT_EQ(v.lblInfo->Caption(),
                  QStringLiteral("(Source not directly from a file in disk)    20 x 30"));
        for (int i = 0; i < 3; ++i)
            v.cmdRotateRight_Click();
        EXPECT_EQ(v.ImageWidth, 30);
        EXPECT_EQ(v.ImageHeight, 20);
        v.cmdHalfTone_Click();
        // A close while work runs waits for its end.
        v.Busy = true;
        v.cmdExit_Click();
        EXPECT_TRUE(v.IsLoaded());
        v.EndWork();
        EXPECT_FALSE(v.IsLoaded());
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
    EXPECT_NE(gHalftoneFullView, 0); // kept for the next opening
}

} // namespace

TEST_F(FullScreenTest, PictureButtonsShowTheirOwnPicturesAndTheHalfToneState) {
    picture("a.bmp", 30, 20);
    ResetDocumentRegistry();
    gDocWindows[0] = std::make_unique<ReadingDocument>();
    gDocWindows[0]->Show();
    FullScreenViewBitmap().CreateBlankDIB(30, 20, 32, 0xFFFFFF);
    gDialogMode = 1;
    gFileToOpen = folder + "/a.bmp";
    bool ran = false;
    view([&](frmQvFullScreenView &v) {
        ran = true;
        QList<QImage> faces;
        for (ui::CommandButton *b :
             {v.cmdLoad.get(), v.cmdHalfTone.get(), v.cmdPrev.get(), v.cmdNext.get(), v.cmdRotateLeft.get(),
              v.cmdRotateRight.get(), &v.cmdSize(0), &v.cmdSize(1)}) {
            SCOPED_TRACE(b->Name().toStdString());
            EXPECT_TRUE(b->Caption().isEmpty());
            EXPECT_EQ(b->Style(), 1);
            ASSERT_TRUE(b->Picture());
            const QImage face = ui::Pictures::ToQImage(b->Picture().get());
            EXPECT_FALSE(faces.contains(face));
            faces << face;
        }
        EXPECT_EQ(v.cmdRotateLeft->ToolTipText(), QStringLiteral("Rotate left"));
        EXPECT_EQ(v.cmdExit->Caption(), QStringLiteral("X"));
        // Half tone starts off; each toggle shows the picture of the new state.
        const gdi::PicturePtr off = v.cmdHalfTone->Picture();
        v.cmdHalfTone_Click();
        ASSERT_TRUE(v.cmdHalfTone->Picture());
        EXPECT_NE(ui::Pictures::ToQImage(v.cmdHalfTone->Picture().get()), ui::Pictures::ToQImage(off.get()));
        v.cmdHalfTone_Click();
        EXPECT_EQ(v.cmdHalfTone->Picture(), off);
        v.cmdExit_Click();
    });
    WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
    EXPECT_TRUE(ran);
}
