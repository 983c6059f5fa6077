// The document window: creation modes, activation, the close question, unload, the File menu's
// enabled states, hand-over in single-document mode, the properties report, the BMP submenu.
#include "app/MainWindowControls.h"
#include "app/basQvRegPro.h"
#include "core/basINI.h"
#include "document/document_testkit.h"
#include "document/files/frmQuillora_History.h"
#include "document/frmQuillora_testkit.h"

#include "platform/sys/EventPump.h"
#include "platform/ui/App.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/forms/Forms.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

using doctest::DocumentTest;

namespace {
const QString kAsk = QStringLiteral("Current picture not saved yet.  Proceed still?");
}

TEST_F(DocumentTest, NewBlankImageIsAChangedUntitledDocument) {
    gImageWidth = 64;
    gImageHeight = 48;
    frmQuillora *doc = Open(4, QString(), QStringLiteral("Untitled_1"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gOpenMode, 0);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 64);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(doc->Info.FileBPP, 0);
    EXPECT_EQ(doc->Info.FileColorCount, 0);
    EXPECT_TRUE(doc->Info.FileExt.isEmpty());
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(gDocSlots[0].Dirty, 0) << "the registry's flag is not changed";
    EXPECT_EQ(doc->Info.FileSpec, QStringLiteral("Untitled_0"));
    EXPECT_EQ(doc->UndoPosition(), 1);
    EXPECT_TRUE(doc->IsImageChanged());
    EXPECT_EQ(host.panels[3], QStringLiteral("64 x 48"));
}

TEST_F(DocumentTest, PasteToNewWindowWithAnEmptyClipboardGivesA320By200WhiteImage) {
    QGuiApplication::clipboard()->clear();
    frmQuillora *doc = Open(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 320);
    EXPECT_EQ(doc->Viewport.DIB.DIBHeight(), 200);
    EXPECT_EQ(PixelAt(doc->Viewport.DIB, 5, 5), 0xFFFFFFu);
}

TEST_F(DocumentTest, UnknownModeCreatesNothingAndDisablesTheFileItems) {
    frmQuillora *doc = Open(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsLoaded());
    EXPECT_EQ(doc->Viewport.DIB.DIBhDIB(), gdi::HBITMAP(0));
    doc->mnuFile_Click();
    for (int16_t i : {0, 1, 2, 4, 6, 7, 8, 10, 11, 12, 13, 15, 22})
        EXPECT_FALSE(doc->mnuFileSub(i).Enabled()) << i;
    EXPECT_TRUE(doc->mnuFileSub(18).Enabled());
    EXPECT_TRUE(doc->mnuFileSub(20).Enabled());
    EXPECT_TRUE(doc->mnuFileSub(17).Enabled()); // GDI+ present
    EXPECT_FALSE(doc->Viewport.AllowDragDropFile());
    gImageWidth = 10;
    gImageHeight = 10;
    frmQuillora *other = Open(4);
    other->mnuFile_Click();
    EXPECT_TRUE(other->mnuFileSub(22).Enabled());
    EXPECT_TRUE(other->Viewport.AllowDragDropFile());
}

TEST_F(DocumentTest, HandOverModesLoadRenameMarkChangedAndDeleteTheirFile) {
    const struct {
        int32_t mode;
        const char *caption;
    } modes[] = {{6, "Untitled_DesktopRegion"}, {8, "Untitled_GIFFrame"}, {9, "Untitled_FromIcon"},
                 {10, "Untitled_FromANI"},      {11, "Untitled_FromAVI"}, {12, "Untitled_ImageDiff"},
                 {13, "Untitled_SelTIFF"}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        const QString file = ProgramTempFolder() + QStringLiteral("tmpHandOver.bmp");
        doctest::Picture(12, 9).save(file, "BMP");
        frmQuillora *doc = Open(m.mode, file);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->IsLoaded());
        EXPECT_EQ(doc->Caption(), QString::fromUtf8(m.caption));
        EXPECT_EQ(doc->Info.FileSpec, QString::fromUtf8(m.caption));
        EXPECT_TRUE(doc->Info.Changed);
        EXPECT_EQ(host.panels[0], QString::fromUtf8(m.caption));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 12);
        EXPECT_TRUE(host.history[0][0].isEmpty()) << "hand-over files stay out of the history";
    }
}

TEST_F(DocumentTest, AHandOverFileOutsideTheTemporaryFolderIsNeverDeleted) {
    const QString file = saveImage(QStringLiteral("photo.bmp"), doctest::Picture(8, 8), "BMP");
    frmQuillora *doc = Open(9, file);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Caption(), QStringLiteral("Untitled_FromIcon"));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DocumentTest, AFailedCaptureLeavesNoWindowAndNoFile) {
    const QString file = ProgramTempFolder() + QStringLiteral("tmpCapture.bmp");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("not a bitmap");
    f.close();
    ui::MsgBoxService::ClearLog();
    frmQuillora *doc = Open(6, file);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsLoaded());
    EXPECT_EQ(gDocSlots[0].Free, -1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(gOpenMode, 0);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << "mode 6 is silent";
    EXPECT_EQ(host.resets, 1) << "the last document's unload resets the main window";
}

TEST_F(DocumentTest, CloseQuestionAndUnloadFreeTheSlotAndTheUndoFiles) {
    gImageWidth = 8;
    gImageHeight = 8;
    frmQuillora *doc = Open(4);
    const QString snapshot = doc->UndoFileName(1);
    EXPECT_TRUE(snapshot.endsWith(QStringLiteral("0001.m_temp")));
    ASSERT_TRUE(QFile::exists(snapshot));
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(doc->Unload());
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_TRUE(doc->IsLoaded());
    ui::MsgBoxService::ClearLog();
    gClosingAll = -1;
    EXPECT_TRUE(doc->Unload());
    gClosingAll = 0;
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_FALSE(QFile::exists(snapshot));
    EXPECT_EQ(gDocSlots[0].Free, -1);
    EXPECT_EQ(host.resets, 1);
    host.panels[1] = QStringLiteral("MDI");
    host.panels[3] = QStringLiteral("8 x 8");
}

TEST_F(DocumentTest, ClosingOneOfTwoDocumentsDoesNotResetTheMainWindow) {
    gImageWidth = 8;
    gImageHeight = 8;
    frmQuillora *a = Open(4);
    frmQuillora *b = Open(4);
    gClosingAll = -1;
    a->Unload();
    EXPECT_EQ(host.resets, 0);
    b->Unload();
    EXPECT_EQ(host.resets, 1);
    gClosingAll = 0;
}

TEST_F(DocumentTest, ActivationReleasesEveryToolAndMarksOnlyTheActiveCanvas) {
    gImageWidth = 8;
    gImageHeight = 8;
    frmQuillora *docs[] = {Open(4), Open(4), Open(4)};
    for (frmQuillora *d : docs)
        d->Viewport.setCanvasOp(1);
    docs[1]->Form_Activate();
    for (frmQuillora *d : docs)
        EXPECT_EQ(d->Viewport.CanvasOp(), 20);
    EXPECT_FALSE(docs[0]->Viewport.FormIsActive());
    EXPECT_TRUE(docs[1]->Viewport.FormIsActive());
    EXPECT_FALSE(docs[2]->Viewport.FormIsActive());
}

TEST_F(DocumentTest, CloseAllAsksOnlyAboutChangedDocuments) {
    const QString p = saveImage(QStringLiteral("c.png"), doctest::Picture(8, 8), "PNG");
    frmQuillora *a = Open(3, p);
    frmQuillora *b = Open(3, p);
    ASSERT_TRUE(a->IsLoaded() && b->IsLoaded());
    ui::MsgBoxService::ClearLog();
    a->mnuFileCloseAll_Click();
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_FALSE(b->IsLoaded());
    frmQuillora *c = Open(3, p);
    c->MarkDirty(true);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    c->mnuFileCloseAll_Click();
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("Changes to one or more files have not been saved yet.\r\n"
                                         "Proceed to close all windows?")});
    EXPECT_TRUE(c->IsLoaded());
}

TEST_F(DocumentTest, NewInSingleDocumentModeAnsweredNoReplacesTheImage) {
    gImageWidth = 30;
    gImageHeight = 20;
    frmQuillora *doc = Open(4);
    gSDIOnly = -1;
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbNo}); // the unsaved question, then "Switch back?"
    doc->mnuFileSub_Click(0);
    EXPECT_EQ(doc->Caption(), QStringLiteral("Untitled_0"));
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 30);
    gSDIOnly = 0;
}

TEST_F(DocumentTest, SingleDocumentHandOverAsksFirstAndRenamesOnlyAfterALoad) {
    const QString p = saveImage(QStringLiteral("s.png"), doctest::Picture(8, 8), "PNG");
    frmQuillora *doc = Open(3, p);
    doc->MarkDirty(true);
    gSDIOnly = -1;
    const QString file = ProgramTempFolder() + QStringLiteral("tmpFromAVI.bmp");
    doctest::Picture(6, 6).save(file, "BMP");
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->OpenHandOverDocument(11, file, QStringLiteral("Untitled_FromAVI"),
                              QStringLiteral("Untitled_FromAVI"));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_EQ(doc->Info.FileSpec, p);
    EXPECT_TRUE(QFile::exists(file));
    // A hand-over file that cannot be loaded leaves the caption and the record alone.
    doc->MarkDirty(false);
    const QString bad = ProgramTempFolder() + QStringLiteral("tmpFromANI.bmp");
    QFile b(bad);
    b.open(QIODevice::WriteOnly);
    b.write("junk");
    b.close();
    doc->OpenHandOverDocument(10, bad, QStringLiteral("Untitled_FromANI"),
                              QStringLiteral("Untitled_FromANI"));
    EXPECT_EQ(doc->Info.FileSpec, p);
    EXPECT_FALSE(doc->Info.Changed);
    EXPECT_FALSE(QFile::exists(bad));
    doc->OpenHandOverDocument(11, file, QStringLiteral("Untitled_FromAVI"),
                              QStringLiteral("Untitled_FromAVI"));
    EXPECT_EQ(doc->Caption(), QStringLiteral("Untitled_FromAVI"));
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 6);
    gSDIOnly = 0;
}

TEST_F(DocumentTest, OpenInExistingWindowAsksAboutUnsavedWork) {
    gImageWidth = 8;
    gImageHeight = 8;
    frmQuillora *doc = Open(4);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    bool asked = false;
    WindowRegistry::setOpenDialog([&](const QString &) {
        asked = true;
        return QString();
    });
    doc->mnuFileSub_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_FALSE(asked);
    // In multi-document mode Open asks nothing and opens a new window.
    const QString p = saveImage(QStringLiteral("o.png"), doctest::Picture(8, 8), "PNG");
    WindowRegistry::setOpenDialog([&](const QString &) { return p; });
    ui::MsgBoxService::ClearLog();
    doc->mnuFileSub_Click(1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(CountOpenDocuments(), 2);
    auto *opened = dynamic_cast<frmQuillora *>(gDocWindows[1].get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Info.FileSpec, p);
}

// A stroke or drag still held when the user closes the window, closes them all, ends the program,
// opens another file over the picture or browses, on a picture with no change before it: the gesture is
// finished as its release would finish it, so the question comes; after No the document stays with
// the stroke in its picture and in its undo, the button still held moves nothing more, and Undo
// takes the stroke back.
TEST_F(DocumentTest, AStrokeStillHeldIsAChangeEveryLeavingRoadAsksAbout) {
    constexpr int32_t kBlack = 0x000000, kBlue = 0xFF0000, kGreen = 0x00FF00;
    struct Tool {
        const char *name;
        int32_t op;
        QPointF press;
        std::vector<QPointF> moves;
        QPoint inked;     // an image pixel the gesture puts there
        int32_t ink, was; // its colour then and before
        bool floats;      // a moved region: its undo step comes when it is put down
    };
    const Tool tools[] = {
        {"brush", 0, {10, 30}, {{30, 30}, {50, 30}}, {40, 30}, kBlack, kBlue, false},
        {"line", 4, {10, 30}, {{30, 31}, {50, 30}}, {40, 30}, kBlack, kBlue, false},
        {"filled rectangle", 8, {20, 22}, {{35, 30}, {50, 36}}, {35, 30}, kBlack, kBlue, false},
        // The region lifted from (5, 5) to (25, 15) is dragged 30 right and 20 down: its green corner
        // lands on the blue half.
        {"region move", 11, {10, 10}, {{25, 20}, {40, 30}}, {37, 26}, kGreen, kBlue, true},
    };
    struct Road {
        const char *name;
        std::function<void(frmQuillora *)> run;
        QString question;
    };
    const Road roads[] = {
        {"close current window", [](frmQuillora *d) { d->mnuFileCloseCurrent_Click(); }, kAsk},
        {"close all windows", [](frmQuillora *d) { d->mnuFileCloseAll_Click(); },
         QStringLiteral(
             "Changes to one or more files have not been saved yet.\r\nProceed to close all windows?")},
        {"exit", [](frmQuillora *d) { d->mnuFileExit_Click(); },
         QStringLiteral("Changes to one or more files have not been saved yet.\r\nProceed to exit program?")},
        {"open in existing window", [](frmQuillora *d) { d->mnuFileSub_Click(2); }, kAsk},
        // As its shortcut or the keyboard gets there: the File menu opens, then its Browse submenu.
        {"browse",
         [](frmQuillora *d) {
             d->mnuFile_Click();
             d->mnuFileSub_Click(4);
             d->mnuFileBrowseSub_Click(0);
         },
         kAsk},
        {"digital photo browse",
         [](frmQuillora *d) {
             d->mnuDigitalPhotoSub_Click(0);
             d->mnuDigiPhotoBrowseSub_Click(0);
         },
         kAsk},
    };
    const QString p = saveImage(QStringLiteral("held.png"), doctest::Picture(60, 40), "PNG");
    for (const Tool &t : tools)
        for (const Road &r : roads) {
            SCOPED_TRACE(testing::Message() << t.name << ", " << r.name);
            frmQuillora *doc = Open(3, p);
            ASSERT_TRUE(doc && doc->IsLoaded());
            ucViewport &v = doc->Viewport;
            v.setCanvasOp(t.op);
            v.setColorToUse(kBlack);
            v.setBrushSize(3);
            if (t.floats) {
                v.picDisp_MouseDown(1, 0, 5, 5);
                v.picDisp_MouseMove(1, 0, 25, 15);
                v.picDisp_MouseUp(1, 0, 25, 15);
                ASSERT_TRUE(v.RegionMoveReady());
            }
            ASSERT_FALSE(doc->IsImageChanged());
            const int16_t before = doc->UndoStore.UndoIndex();
            v.picDisp_MouseDown(1, 0, float(t.press.x()), float(t.press.y()));
            for (const QPointF &m : t.moves)
                v.picDisp_MouseMove(1, 0, float(m.x()), float(m.y()));

            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            r.run(doc);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{r.question});
            ASSERT_TRUE(doc->IsLoaded());
            EXPECT_EQ(doctest::Get(v.DIB, t.inked.x(), t.inked.y()), t.ink) << "the stroke is in the picture";
            EXPECT_EQ(doc->UndoStore.UndoIndex(), t.floats ? before : before + 1);
            EXPECT_TRUE(t.floats ? v.RegionPastedOrMoved() : doc->IsImageChanged());

            // The button, still held, moves on and goes up: nothing more is drawn or recorded.
            v.picDisp_MouseMove(1, 0, 55, 38);
            v.picDisp_MouseUp(1, 0, 55, 38);
            EXPECT_EQ(doctest::Get(v.DIB, 55, 38), kBlue);
            EXPECT_EQ(doc->UndoStore.UndoIndex(), t.floats ? before : before + 1);
            if (t.floats) {
                doc->CommitFloatingRegion();
                EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
            }
            doc->mnuEditUndo_Click();
            EXPECT_EQ(doctest::Get(v.DIB, t.inked.x(), t.inked.y()), t.was) << "undone";

            gClosingAll = -1;
            doc->Unload();
            gClosingAll = 0;
        }
}

// File > Exit chosen while a command's work yields, on a picture not yet changed: the question
// waits for the work, so it sees the change the command made; No keeps the program, Yes ends it.
// Brighten yields while it writes its undo step; Add Noise yields before its filter.
TEST_F(DocumentTest, FileExitChosenWhileACommandYieldsAsksAfterTheWork) {
    const QString kExit =
        QStringLiteral("Changes to one or more files have not been saved yet.\r\nProceed to exit program?");
    struct Command {
        const char *name;
        std::function<void(frmQuillora *)> run;
    };
    const Command commands[] = {
        {"brighten", [](frmQuillora *d) { d->mnuEffectsBrightenSub_Click(0); }},
        {"add noise", [](frmQuillora *d) { d->mnuEffectsAddNoiseSub_Click(1); }},
    };
    const QString p = saveImage(QStringLiteral("exit.png"), doctest::Picture(60, 40), "PNG");
    for (const Command &c : commands)
        for (const int16_t answer : {ui::vbNo, ui::vbYes}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answered " << answer);
            frmQuillora *doc = Open(3, p);
            ASSERT_TRUE(doc && doc->IsLoaded());
            ASSERT_FALSE(doc->IsImageChanged());
            doc->UndoStore.yield = [] { ui::DoEvents(); };
            host.exits = 0;
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(answer);
            bool chosenInPump = false;
            // The user's Alt+F, X, queued behind the command: the command's first yield runs it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    chosenInPump = sys::InPump();
                    doc->mnuFileExit_Click();
                },
                Qt::QueuedConnection);
            c.run(doc);
            EXPECT_TRUE(chosenInPump) << "the command did not yield";
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty()) << "asked before the work was done";
            EXPECT_TRUE(doc->IsImageChanged());
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kExit});
            EXPECT_EQ(host.exits, answer == ui::vbYes ? 1 : 0);
            doc->UndoStore.yield = nullptr;
            gClosingAll = -1;
            doc->Unload();
            gClosingAll = 0;
        }
}

// A polygon with an edge drawn is a change the Browse submenu keeps: opening the submenu (by its
// shortcut, the keyboard or the pointer) aborts nothing, its item asks, and after No the polygon
// is still being drawn; after Yes it goes, as the browse leaves the picture.
TEST_F(DocumentTest, TheBrowseSubmenuKeepsAPolygonInProgressForItsQuestion) {
    const QString p = saveImage(QStringLiteral("polygon.png"), doctest::Picture(60, 40), "PNG");
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc && doc->IsLoaded());
    ucViewport &v = doc->Viewport;
    v.setCanvasOp(3);
    v.picDisp_MouseDown(1, 0, 10, 10);
    v.picDisp_MouseUp(1, 0, 10, 10);
    v.picDisp_MouseDown(1, 0, 40, 10);
    v.picDisp_MouseUp(1, 0, 40, 10);
    ASSERT_TRUE(v.PolygonInProgress());
    ASSERT_TRUE(v.ChangePending());
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuFile_Click();
    doc->mnuFileSub_Click(4);
    EXPECT_TRUE(v.PolygonInProgress()) << "the submenu's opening aborted the polygon";
    doc->mnuFileBrowseSub_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_TRUE(v.PolygonInProgress());
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    doc->mnuDigitalPhotoSub_Click(0);
    doc->mnuDigiPhotoBrowseSub_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), (QStringList{kAsk, kAsk}));
    EXPECT_TRUE(v.PolygonInProgress());
    gClosingAll = -1;
    doc->Unload();
    gClosingAll = 0;
}

// A window kept for its slot serves the slot's next document: its canvas tells it of a stroke once,
// so the stroke is one undo step and one Undo takes it back.
TEST_F(DocumentTest, AWindowReusedForItsSlotRecordsAStrokeOnce) {
    const QString p = saveImage(QStringLiteral("again.png"), doctest::Picture(60, 40), "PNG");
    frmQuillora *first = Open(3, p);
    gClosingAll = -1;
    first->Unload();
    gClosingAll = 0;
    frmQuillora *doc = Open(3, p);
    ASSERT_EQ(doc, first) << "the slot's window is used again";
    ucViewport &v = doc->Viewport;
    v.setCanvasOp(0);
    v.setColorToUse(0);
    const int16_t before = doc->UndoStore.UndoIndex();
    v.picDisp_MouseDown(1, 0, 10, 30);
    v.picDisp_MouseMove(1, 0, 50, 30);
    v.picDisp_MouseUp(1, 0, 50, 30);
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
    doc->mnuEditUndo_Click();
    EXPECT_EQ(doctest::Get(v.DIB, 30, 30), 0xFF0000);
}

// A release and a close in the same instant: the close arrives while the release writes its undo
// step (the writing lets queued input run). The picture already counts as changed then, so the
// question comes, and No keeps the stroke.
TEST_F(DocumentTest, ACloseThatArrivesDuringTheReleaseAsksToo) {
    const QString p = saveImage(QStringLiteral("release.png"), doctest::Picture(60, 40), "PNG");
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc && doc->IsLoaded());
    ucViewport &v = doc->Viewport;
    v.setCanvasOp(0);
    v.setColorToUse(0);
    bool closed = false;
    doc->UndoStore.yield = [&] {
        if (closed)
            return;
        closed = true;
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        doc->mnuFileCloseCurrent_Click();
    };
    struct Unhook {
        frmQuillora *d;
        ~Unhook() { d->UndoStore.yield = nullptr; }
    } unhook{doc};
    ui::MsgBoxService::ClearLog();
    v.picDisp_MouseDown(1, 0, 10, 30);
    v.picDisp_MouseMove(1, 0, 50, 30);
    v.picDisp_MouseUp(1, 0, 50, 30);
    ASSERT_TRUE(closed);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_TRUE(doc->IsLoaded());
    EXPECT_EQ(doctest::Get(v.DIB, 30, 30), 0);
    EXPECT_TRUE(doc->IsImageChanged());
}

// What the main window asks before a handed-over file replaces the image: nothing while the
// image is unchanged; the unsaved-picture question otherwise, whose No keeps the image.
TEST_F(DocumentTest, ConfirmReplaceImageAsksOnlyAboutAChangedImage) {
    gImageWidth = 8;
    gImageHeight = 8;
    frmQuillora *doc = Open(4);
    doc->MarkDirty(false); // as after a save
    ui::MsgBoxService::ClearLog();
    EXPECT_TRUE(doc->ConfirmReplaceImage());
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    doc->MarkDirty(true);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(doc->ConfirmReplaceImage());
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    EXPECT_TRUE(doc->ConfirmReplaceImage());
    EXPECT_EQ(ui::MsgBoxService::Prompts(), (QStringList{kAsk, kAsk}));
}

TEST_F(DocumentTest, GeneralPropertiesReportForAFileAndForAnUntitledImage) {
    const QString p = saveImage(QStringLiteral("r.bmp"), doctest::Picture(40, 30), "BMP");
    frmQuillora *doc = Open(3, p);
    const QString r = doc->GeneralPropertiesText();
    EXPECT_TRUE(r.startsWith(ShortenPathForDisplay(p, 80) + QStringLiteral("\r\n\r\nFile Size:   ")));
    EXPECT_TRUE(r.contains(QStringLiteral("Original Image Size:   40 x 30  pixels      \r\n")));
    EXPECT_TRUE(r.contains(QStringLiteral("Original image color depth:     4 BPP   \r\n")));
    EXPECT_TRUE(r.contains(QStringLiteral("(BMP)  BPP coded in original file:   ")));
    EXPECT_TRUE(r.endsWith(QStringLiteral("Change made:  No\r\n\r\n")));
    gImageWidth = 5;
    gImageHeight = 5;
    frmQuillora *blank = Open(4);
    const QString u = blank->GeneralPropertiesText();
    EXPECT_TRUE(u.startsWith(QStringLiteral("(Not directly from existing file)\r\n\r\nFile Size:   N/A")));
    EXPECT_TRUE(u.contains(QStringLiteral("Current color depth:     1 BPP")));
    EXPECT_TRUE(u.endsWith(QStringLiteral("Change made:  Yes\r\n\r\n")));
}

TEST_F(DocumentTest, PngFactsBelongToTheDocumentThatLoadedThem) {
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(QColor(10, 20, 30, 128));
    const QString a = saveImage(QStringLiteral("alpha.png"), alpha, "PNG");
    const QString plain = saveImage(QStringLiteral("plain.png"),
                                    doctest::Picture(4, 4).convertToFormat(QImage::Format_RGB888), "PNG");
    frmQuillora *first = Open(3, a);
    frmQuillora *second = Open(3, plain);
    ASSERT_TRUE(first->IsLoaded() && second->IsLoaded());
    EXPECT_TRUE(
        first->GeneralPropertiesText().contains(QStringLiteral("(PNG Orig)   Transparency:  Yes     Alpha")));
    EXPECT_TRUE(second->GeneralPropertiesText().contains(QStringLiteral("(PNG orig)   Transparency:  No")));
}

TEST_F(DocumentTest, AnimatedCursorPropertiesCountFramesFromItsHeader) {
    const QString p = makeFile(QStringLiteral("m.ani"), doctest::AniBytes(3));
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc->IsLoaded());
    EXPECT_TRUE(doc->GeneralPropertiesText().contains(QStringLiteral("Multi-image file:  Yes")));
    const QString one = makeFile(QStringLiteral("o.ani"), doctest::AniBytes(1));
    ASSERT_TRUE(doc->LoadOpenFile(one, 1));
    EXPECT_TRUE(doc->GeneralPropertiesText().contains(QStringLiteral("Multi-image file:  No")));
}

TEST_F(DocumentTest, SaveAsBmpOptionsFollowTheImagesActualDepth) {
    const QString photo = saveImage(
        QStringLiteral("grad.png"),
        [] {
            QImage img(64, 64, QImage::Format_RGB32);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
            return img;
        }(),
        "PNG");
    frmQuillora *doc = Open(3, photo);
    doc->mnuFileSaveBMPSub_Click(1);
    EXPECT_FALSE(doc->mnuFileSaveBMPSubSub(0).Enabled());
    EXPECT_TRUE(doc->mnuFileSaveBMPSubSub(2).Enabled());
    const QString few = saveImage(QStringLiteral("few.png"), doctest::Picture(16, 16), "PNG");
    ASSERT_TRUE(doc->LoadOpenFile(few, 1));
    doc->mnuFileSaveBMPSub_Click(1);
    EXPECT_TRUE(doc->mnuFileSaveBMPSubSub(0).Enabled());
    EXPECT_FALSE(doc->mnuFileSaveBMPSubSub(2).Enabled());
}

TEST_F(DocumentTest, AClipboardPasteEndedByItsQuestionLeavesTheNewWindowWithoutAnImage) {
    QGuiApplication::clipboard()->setImage(doctest::Picture(30, 20));
    host.fitIn = 1; // "Cannot paste in Fit-In screen ..." answered No
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    frmQuillora *doc = Open(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsLoaded());
    EXPECT_EQ(doc->Viewport.DIB.DIBhDIB(), gdi::HBITMAP(0)) << "no blank image in place of the refused paste";
    EXPECT_EQ(gOpenMode, 0);
    host.fitIn = 0;
    frmQuillora *pasted = Open(1);
    EXPECT_EQ(pasted->Viewport.DIB.DIBWidth(), 30);
    EXPECT_EQ(pasted->Viewport.DIB.DIBHeight(), 20);
    QGuiApplication::clipboard()->clear();
}

namespace {
class HelpRecordingHost : public QuietMainWindowHost {
public:
    std::vector<int16_t> help;
    void mnuHelpSub_Click(int16_t i) override { help.push_back(i); }
};
} // namespace

TEST_F(DocumentTest, HelpItemsStandAsInTheMainWindowAndForwardTheirOwnIndex) {
    HelpRecordingHost rec;
    SetMainWindowHost(&rec);
    const bool freeImage = gFreeImageAvailable;
    for (bool fi : {false, true}) {
        gFreeImageAvailable = fi;
        frmQuillora *doc = Blank();
        ASSERT_EQ(doc->mnuHelpSub.UBound(), 3);
        EXPECT_EQ(doc->mnuHelpSub(0).Caption(), QStringLiteral("&Help ...."));
        EXPECT_EQ(doc->mnuHelpSub(1).Caption(), QStringLiteral("&About ...."));
        EXPECT_EQ(doc->mnuHelpSub(2).Caption(), QStringLiteral("-"));
        EXPECT_EQ(doc->mnuHelpSub(3).Caption(), QStringLiteral("Ac&knowledgement ...."));
        EXPECT_EQ(doc->mnuHelpSub(2).Visible(), fi);
        EXPECT_EQ(doc->mnuHelpSub(3).Visible(), fi);
        doc->Unload();
    }
    frmQuillora *doc = Blank();
    doc->mnuHelpTop_Click();
    EXPECT_TRUE(doc->mnuHelpSub(3).Enabled());
    for (int16_t i : {0, 1, 3})
        doc->mnuHelpSub(i).Click();
    EXPECT_EQ(rec.help, (std::vector<int16_t>{0, 1, 3})) << "the acknowledgement is the main window's item 3";
    doc->Unload();
    gFreeImageAvailable = freeImage;
    SetMainWindowHost(&host);
}

TEST_F(DocumentTest, ScreenInfoReportsThePictureTheDisplayAndTheVisiblePart) {
    const QString p = saveImage(QStringLiteral("s.png"), doctest::Picture(40, 30), "PNG");
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc->IsLoaded());
    doc->setWidth(9000);
    doc->setHeight(7000);
    const QString r = doc->CurrentScreenInfoText();
    EXPECT_TRUE(r.startsWith(
        QStringLiteral("CURRENT SCREEN INFO\r\n\r\n\r\nProgram window size:  \r\n\r\n    w = ")));
    EXPECT_TRUE(r.contains(QStringLiteral("\r\n\r\n\r\nDocument window size:  \r\n\r\n    Gross:   600 x ")));
    EXPECT_TRUE(r.contains(QStringLiteral("Net of borders, scrollbars, rulers & margins:   ")));
    EXPECT_TRUE(r.contains(QStringLiteral("Picture size:   \r\n\r\n    w = 40   h = 30\r\n\r\n")));
    EXPECT_FALSE(r.contains(QStringLiteral("Fit-In View")));
    EXPECT_TRUE(
        r.contains(QStringLiteral("Size of unmagnified pixels displayed:   w = 40   h = 30     \r\n")));
    EXPECT_TRUE(r.endsWith(
        QStringLiteral("Current display starts at:   [ 0,  0 ]  in memory         \r\n\r\n\r\n\r\n")));
    doc->Viewport.setFitInView(1);
    doc->Viewport.ViewportResize();
    EXPECT_TRUE(
        doc->CurrentScreenInfoText().contains(QStringLiteral("   h = 30      [ Fit-In View:    w = ")));
    ui::MsgBoxService::ClearLog();
    doc->mnuInquiryStartPosCurrentScreen_Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons & 0x70, ui::vbInformation);
    // The full path: a plain box holding the path alone.
    doc->mnuInquiryFullFileSpec_Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].prompt, p);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].buttons, ui::vbOKOnly);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].title, QStringLiteral("Quillora"));
    frmQuillora *none = Open(0);
    EXPECT_TRUE(none->CurrentScreenInfoText().isEmpty());
}

// The window's three recent-file menus come from the settings file on activation, and a path the
// document adds goes to "1." of [File History] with the menu rebuilt at once.
TEST_F(DocumentTest, RecentFileMenusFollowTheSettingsFile) {
    WriteIniString("File History", "2.", "  /a/two.png", ini());
    WriteIniString("File History", "5.", "/a/five.png", ini());
    WriteIniString("File History Icon Editor", "3.", "/i/x.ico", ini());
    frmQuillora *d = Blank();
    ASSERT_NE(d, nullptr);
    d->Form_Activate();
    EXPECT_TRUE(d->mnuFileHistory(0).Visible());
    EXPECT_EQ(d->mnuFileHistory(1).Caption(), "&1 /a/two.png");
    EXPECT_EQ(d->mnuFileHistory(2).Caption(), "&2 /a/five.png");
    EXPECT_TRUE(d->mnuFileHistory(2).Enabled());
    EXPECT_FALSE(d->mnuFileHistory(3).Visible());
    EXPECT_FALSE(d->mnuFileHistory(3).Enabled());
    EXPECT_EQ(host.FileHistory(0)[1], "/a/five.png");
    EXPECT_EQ(d->mnuFileHistoryIconEditor(1).Caption(), "&1 /i/x.ico");
    EXPECT_FALSE(d->mnuFileHistoryGIFani(0).Visible());

    // A path already further down moves to the top and stands there once; the gaps close up.
    d->AddToFileHistory("/a/five.png");
    EXPECT_EQ(ReadIniString("File History", "1.", QString(), ini()), "/a/five.png");
    EXPECT_EQ(d->mnuFileHistory(1).Caption(), "&1 /a/five.png");
    EXPECT_EQ(d->mnuFileHistory(2).Caption(), "&2 /a/two.png");
    EXPECT_FALSE(d->mnuFileHistory(3).Visible());
    d->AddToFileHistory("/b/new.png");
    EXPECT_EQ(ReadIniString("File History", "2.", QString(), ini()), "/a/five.png");
    EXPECT_EQ(host.FileHistory(0)[0], "/b/new.png");
}

// The general-properties report and the window's own date service give the same dates, in the
// window's date order.
TEST_F(DocumentTest, FileDatesOfTheWindow) {
    frmQuillora *d = Blank();
    ASSERT_NE(d, nullptr);
    QString c = "c", m = "m";
    d->GetFileDates(gDataFolder + "missing.bmp", c, m);
    EXPECT_EQ(c, "c");
    EXPECT_EQ(m, "m");
    const QString f = makeFile("dated.bmp");
    d->GetFileDates(f, c, m);
    EXPECT_EQ(m, FormatFileDate(QFileInfo(f).lastModified(), GetDateOrderPattern()));
}

// The main window's quick-scroll buttons follow the scroll bars whenever the document window is
// resized, and moving over the window outside a tool-less canvas hides the pixel magnifier.
TEST_F(DocumentTest, ResizeOffersQuickScrollByTheScrollBarsAndMouseMoveHidesTheMagnifier) {
    ui::Form mainForm(QStringLiteral("frmMainStandIn"));
    ui::ControlArray<ui::Image> upperLeft{QStringLiteral("imgUpperLeft")},
        lowerRight{QStringLiteral("imgLowerRight")}, panoramic{QStringLiteral("imgPanoramic")},
        fullScreen{QStringLiteral("imgFullScreenView")};
    for (ui::ControlArray<ui::Image> *a : {&upperLeft, &lowerRight, &panoramic, &fullScreen})
        for (int16_t i : {0, 1})
            a->Add(i, mainForm);
    ui::PictureBox grid(mainForm, QStringLiteral("picGridContainer"));
    MainWindowControls mc;
    mc.mainForm = &mainForm;
    mc.imgUpperLeft = &upperLeft;
    mc.imgLowerRight = &lowerRight;
    mc.imgPanoramic = &panoramic;
    mc.imgFullScreenView = &fullScreen;
    mc.picGridContainer = &grid;
    host.controls = &mc;

    // A picture opened in a new window that the frame enlarges while the picture loads: laid out
    // in the final size it shows no scroll bars, and quick scrolling is off.
    QTimer duringLoad;
    duringLoad.setInterval(0);
    WindowRegistry::setDocumentFactory([&duringLoad] {
        auto d = std::make_unique<frmQuillora>();
        d->setWidth(1200);
        d->setHeight(900);
        frmQuillora *raw = d.get();
        QObject::connect(&duringLoad, &QTimer::timeout, [raw, &duringLoad] {
            if (!raw->DocBusy)
                return;
            duringLoad.stop();
            raw->setWidth(9000);
            raw->setHeight(7000);
            raw->Form_Resize();
        });
        duringLoad.start();
        return d;
    });
    const QString tiny = saveImage(QStringLiteral("tiny.png"), doctest::Picture(400, 300), "PNG");
    frmQuillora *first = Open(3, tiny);
    duringLoad.stop();
    WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
    ASSERT_TRUE(first->IsLoaded());
    ASSERT_FALSE(first->Viewport.HasScrollBarVisible());
    EXPECT_FALSE(upperLeft(0).Visible());
    EXPECT_TRUE(upperLeft(1).Visible());
    first->Unload();

    const QString p = saveImage(QStringLiteral("q.png"), doctest::Picture(300, 200), "PNG");
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc->IsLoaded());
    doc->setWidth(9000);
    doc->setHeight(7000);
    doc->Form_Resize();
    ASSERT_FALSE(doc->Viewport.HasScrollBarVisible());
    EXPECT_FALSE(upperLeft(0).Visible());
    EXPECT_TRUE(upperLeft(1).Visible());
    EXPECT_TRUE(fullScreen(0).Visible()) << "the canvas holds an image";
    doc->setWidth(3000);
    doc->setHeight(2400);
    doc->Form_Resize();
    ASSERT_TRUE(doc->Viewport.HasScrollBarVisible());
    for (ui::ControlArray<ui::Image> *a : {&upperLeft, &lowerRight, &panoramic}) {
        EXPECT_TRUE((*a)(0).Visible());
        EXPECT_FALSE((*a)(1).Visible());
    }
    // A window resized behind the active one leaves the active one's buttons as they are.
    gImageWidth = gImageHeight = 8;
    frmQuillora *small = Open(4);
    ASSERT_FALSE(small->Viewport.HasScrollBarVisible());
    doc->Form_Activate();
    ASSERT_TRUE(upperLeft(0).Visible());
    small->Form_Resize();
    EXPECT_TRUE(upperLeft(0).Visible());
    grid.setVisible(true);
    doc->Form_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(grid.Visible());
    doc->Unload();
    host.controls = nullptr;
}

// The window keeps its smallest size, and minimising it releases the current tool.
TEST_F(DocumentTest, ResizeKeepsTheSmallestSizeAndMinimisingReleasesTheTool) {
    ui::Form mainForm(QStringLiteral("frmMainStandIn")); // the tool palette acts while a main window stands
    mainForm.Load();
    frmQuillora *doc = Blank();
    ASSERT_GT(doc->MinWindowWidth, 0);
    doc->setWindowState(ui::vbNormal);
    doc->setWidth(doc->MinWindowWidth / 2);
    doc->setHeight(doc->MinWindowHeight / 3);
    doc->Form_Resize();
    // The window's smallest size is its frame's.
    EXPECT_EQ(doc->OuterWidth(), doc->MinWindowWidth);
    EXPECT_EQ(doc->OuterHeight(), doc->MinWindowHeight);
    doc->Viewport.setCanvasOp(3);
    doc->setWindowState(ui::vbMinimized);
    doc->Form_Resize();
    EXPECT_EQ(doc->Viewport.CanvasOp(), 20);
    doc->Unload();
    mainForm.Unload();
}

namespace {
// A stand-in tool window: its work runs when it is shown, as the real window's hand-over command.
void StandIn(const char *name, std::function<void()> work) {
    WindowRegistry::setFormFactory(QString::fromLatin1(name), [name, work] {
        if (work)
            work();
        return std::make_unique<ui::Form>(QString::fromLatin1(name));
    });
}
// The newest document window other than inNot.
frmQuillora *NewestDocument(frmQuillora *inNot) {
    for (auto it = gDocWindows.rbegin(); it != gDocWindows.rend(); ++it)
        if (auto *d = dynamic_cast<frmQuillora *>(it->get()); d && d != inNot && d->IsLoaded())
            return d;
    return nullptr;
}
} // namespace

// Each tool window hands its image back through a file in the temporary folder and the program-wide
// variables; in multi-document mode it opens as a new, changed document of its own caption and the
// file is gone. Variables a previous dialog left set never open anything on their own.
TEST_F(DocumentTest, ToolWindowsHandTheirImageToANewDocument) {
    const QString temp = ProgramTempFolder();
    const auto bmp = [&](const char *name) {
        const QString f = temp + QString::fromLatin1(name);
        doctest::Picture(14, 7).save(f, "BMP");
        return f;
    };
    const auto copy = [&](const QString &from, const char *name) {
        const QString f = temp + QString::fromLatin1(name);
        QFile::remove(f);
        QFile::copy(from, f);
        return f;
    };
    const QString gif = convertTo(QStringLiteral("anim.gif"), doctest::Picture(14, 7));
    const QString tif = convertTo(QStringLiteral("page.tif"), doctest::Picture(14, 7));
    const struct {
        const char *window;
        std::function<void()> work;
        std::function<void(frmQuillora *)> command;
        const char *caption;
        const char *file;
    } cases[] = {
        {"frmQvIconEdit",
         [&] {
             gFileToOpen = bmp("tmpFromIconEdit.bmp");
             gDialogFlag = -1;
             gOpenMode = 9;
         },
         [](frmQuillora *d) { d->mnuIconEditorSub_Click(0); }, "Untitled_FromIcon", "tmpFromIconEdit.bmp"},
        {"frmQvGIFaniImport",
         [&] {
             gFileToOpen = bmp(gDialogMode == 1 ? "tmpFromANI.bmp" : "tmpFromAVI.bmp");
             gDialogFlag = -1;
         },
         [](frmQuillora *d) { d->mnuAnimatedGIFImportSub_Click(0); }, "Untitled_FromANI", "tmpFromANI.bmp"},
        {"frmQvGIFaniImport",
         [&] {
             gFileToOpen = bmp(gDialogMode == 1 ? "tmpFromANI.bmp" : "tmpFromAVI.bmp");
             gDialogFlag = -1;
         },
         [](frmQuillora *d) { d->mnuAnimatedGIFImportSub_Click(1); }, "Untitled_FromAVI", "tmpFromAVI.bmp"},
        {"frmQvSplitSaveTIFF",
         [&] {
             gFileToOpen = copy(tif, "tmpSelFrame.tif");
             gDialogMode = 1;
         },
         [](frmQuillora *d) { d->mnuFileMultiPageTIFFSub_Click(0); }, "Untitled_SelTIFF", "tmpSelFrame.tif"},
        {"frmQvImgDiff",
         [&] {
             gDialogString = bmp("tmpFromImgDiff.bmp");
             gDialogMode = 1;
         },
         [](frmQuillora *d) { d->mnuFileSub_Click(18); }, "Untitled_ImageDiff", "tmpFromImgDiff.bmp"},
        {"frmQvGIFani",
         [&] {
             gFileToOpen = copy(gif, "tmpFrame.gif");
             gDialogString = QStringLiteral("2");
         },
         [&](frmQuillora *d) { d->LoadOpenFileGIFani(gif); }, "Untitled_GIFFrame", "tmpFrame.gif"},
    };
    frmQuillora *doc = Blank();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        StandIn(c.window, c.work);
        c.command(doc);
        frmQuillora *made = NewestDocument(doc);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(made->Info.FileSpec, QString::fromLatin1(c.caption));
        EXPECT_TRUE(made->Info.Changed);
        EXPECT_EQ(made->Viewport.DIB.DIBWidth(), 14);
        if (c.file) {
            EXPECT_FALSE(QFile::exists(temp + QString::fromLatin1(c.file)));
        }
        EXPECT_EQ(gOpenMode, 0);
        made->Unload();

        // The same window closed without handing anything over, after another dialog left its
        // variables set: nothing opens.
        StandIn(c.window, nullptr);
        gDialogFlag = -1;
        gDialogMode = 1;
        gFileToOpen = gDialogString = bmp("tmpStale.bmp");
        c.command(doc);
        EXPECT_EQ(NewestDocument(doc), nullptr);
        EXPECT_TRUE(QFile::exists(temp + QStringLiteral("tmpStale.bmp")));
    }

    // In single-document mode the animated GIF editor's frame replaces this window's changed image
    // once the question is answered Yes, as "Untitled_" + slot + "_Frame".
    gSDIOnly = -1;
    doc->MarkDirty(true);
    StandIn("frmQvGIFani", cases[5].work);
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    doc->LoadOpenFileGIFani(gif);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
    EXPECT_EQ(doc->Caption(), QStringLiteral("Untitled_0_Frame"));
    EXPECT_EQ(doc->Info.FileSpec, QStringLiteral("Untitled_0_Frame"));
    EXPECT_TRUE(doc->Info.Changed);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 14);
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("tmpFrame.gif")));
    EXPECT_EQ(NewestDocument(doc), nullptr);
    gSDIOnly = 0;
}

// The File menu's commands in multi-document mode: New proposes the image's size (640 x 480
// without one) and opens "Untitled_" + (slot + 1) unless the size dialog is cancelled; Open and a
// recent file open a new window captioned with the path; a recent paint file that is gone says so,
// a recent icon file that is gone is passed over; batch conversion to TIFF needs the graphics
// library.
TEST_F(DocumentTest, FileCommandsOpenNewWindowsInMultiDocumentMode) {
    gImageWidth = 30;
    gImageHeight = 20;
    frmQuillora *doc = Open(4);
    frmQuillora *none = Open(0);
    int32_t proposedW = 0, proposedH = 0;
    bool cancel = true;
    StandIn("frmQvSizeOfNew", [&] {
        proposedW = gImageWidth;
        proposedH = gImageHeight;
        gImageWidth = 12;
        gImageHeight = 9;
        gCancelFlag = cancel ? -1 : 0;
    });
    doc->doFileNew();
    EXPECT_EQ(proposedW, 30);
    EXPECT_EQ(proposedH, 20);
    EXPECT_EQ(NewestDocument(none), doc) << "a cancelled size dialog opens nothing";
    none->doFileNew();
    EXPECT_EQ(proposedW, 640);
    EXPECT_EQ(proposedH, 480);
    cancel = false;
    doc->doFileNew();
    frmQuillora *made = NewestDocument(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Caption(), QStringLiteral("Untitled_") + QString::number(made->Slot() + 1));
    EXPECT_EQ(made->Viewport.DIB.DIBWidth(), 12);
    EXPECT_TRUE(made->Info.Changed);

    const QString p = saveImage(QStringLiteral("opened.png"), doctest::Picture(10, 6), "PNG");
    WindowRegistry::setOpenDialog([&](const QString &) { return p; });
    doc->doFileOpen();
    made = NewestDocument(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Caption(), ShortenPathForDisplay(p, 80));
    EXPECT_EQ(made->Viewport.DIB.DIBWidth(), 10);
    EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 30) << "this window keeps its image";

    const QString gone = gDataFolder + QStringLiteral("gone.png");
    host.history[0][0] = gone;
    host.history[1][0] = gDataFolder + QStringLiteral("gone.ico");
    doc->mnuFileHistory(1).setCaption(QStringLiteral("&1 ") + gone);
    doc->mnuFileHistoryIconEditor(1).setCaption(QStringLiteral("&1 gone.ico"));
    int editor = 0;
    StandIn("frmQvIconEdit", [&] { ++editor; });
    ui::MsgBoxService::ClearLog();
    doc->mnuFileHistory_Click(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{gone + QStringLiteral("\r\nFile not found.")});
    ui::MsgBoxService::ClearLog();
    doc->mnuFileHistoryIconEditor_Click(1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_EQ(editor, 0);

    int converter = 0;
    StandIn("frmQvBatchConvert", [&] { ++converter; });
    QString gdiplusSaid;
    SetGdiplusMessageHook([&](const QString &text, const QString &, int32_t) { gdiplusSaid = text; });
    gGdiPlusAvailable = false;
    doc->mnuFileBatchConvertSub_Click(2);
    EXPECT_EQ(converter, 0);
    EXPECT_FALSE(gdiplusSaid.isEmpty());
    doc->mnuFileBatchConvertSub_Click(1);
    EXPECT_EQ(converter, 1);
    EXPECT_EQ(gDialogMode, 1);
    gGdiPlusAvailable = true;
    SetGdiplusMessageHook(nullptr);
}

// The two builders of a new animation hand their saved GIF to the animated GIF editor; closed
// without saving (whatever an earlier dialog left), they open nothing.
TEST_F(DocumentTest, AnimationBuildersOpenTheirSavedFileInTheEditor) {
    const QString gif = convertTo(QStringLiteral("built.gif"), doctest::Picture(6, 4));
    frmQuillora *doc = Blank();
    QStringList edited;
    StandIn("frmQvGIFani", [&] { edited << gDialogString; });
    for (const int16_t item : {0, 1}) {
        SCOPED_TRACE(item);
        const char *builder = item == 0 ? "frmQvGIFaniBuild" : "frmQvGIFaniBlankFirst";
        edited.clear();
        StandIn(builder, [&] {
            gFileToOpen = gif;
            gDialogMode = 1;
        });
        doc->mnuAnimatedGIFNewSub_Click(item);
        EXPECT_EQ(edited, QStringList{gif});
        edited.clear();
        StandIn(builder, nullptr);
        gFileToOpen = gif;
        gDialogMode = 1;
        doc->mnuAnimatedGIFNewSub_Click(item);
        EXPECT_TRUE(edited.isEmpty());
    }
}

namespace {
const QString kExitAsk =
    QStringLiteral("Changes to one or more files have not been saved yet.\r\nProceed to exit program?");
const QString kCloseAllAsk =
    QStringLiteral("Changes to one or more files have not been saved yet.\r\nProceed to close all windows?");

// The document windows loaded now (with no main window CountOpenDocuments counts none).
int LoadedDocuments() {
    int n = 0;
    for (const auto &w : gDocWindows)
        n += w && w->IsLoaded() ? 1 : 0;
    return n;
}

// Runs Effects > Brighten on the document with CHOOSE queued behind it, as keys pressed at once
// after F3 arrive: the command's first yield (its undo step being written) runs CHOOSE, so what
// CHOOSE picks waits for the work. The queued acts have all run when this returns.
void ChooseDuringBrighten(frmQuillora *doc, const std::function<void()> &choose) {
    doc->UndoStore.yield = [] { ui::DoEvents(); };
    bool inPump = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            inPump = sys::InPump();
            choose();
        },
        Qt::QueuedConnection);
    doc->mnuEffectsBrightenSub_Click(0);
    EXPECT_TRUE(inPump) << "the command did not yield";
    if (doc->IsLoaded())
        doc->UndoStore.yield = nullptr;
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}
} // namespace

// Whatever road brings another picture (a load from any caller, the toolbar's New and Open in the
// single-document mode), a changed picture goes only after the question; No keeps it whole, and a
// command that asked first (before its open dialog) is not asked twice.
TEST_F(DocumentTest, AChangedPictureIsReplacedOnlyAfterTheQuestionOnEveryRoad) {
    const QString p = saveImage(QStringLiteral("first.png"), doctest::Picture(60, 40), "PNG");
    const QString q = saveImage(QStringLiteral("second.png"), doctest::Picture(20, 10), "PNG");
    WindowRegistry::setOpenDialog([&](const QString &) { return q; });
    struct Road {
        const char *name;
        bool sdi;
        std::function<void(frmQuillora *)> run;
        int questionsAfterYes; // the single-document New asks "Switch back to MDI?" as well
    };
    const Road roads[] = {
        {"a load asked for by another window (the browser's click)", false,
         [&](frmQuillora *d) { d->LoadOpenFile(q, 1); }, 1},
        {"the toolbar's Open", true, [](frmQuillora *d) { d->doFileOpen(); }, 1},
        {"the toolbar's New", true, [](frmQuillora *d) { d->doFileNew(); }, 2},
        {"File > Open", true, [](frmQuillora *d) { d->mnuFileSub_Click(1); }, 1},
        {"File > Open In Existing Window", false, [](frmQuillora *d) { d->mnuFileSub_Click(2); }, 1},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        gSDIOnly = r.sdi ? -1 : 0;
        frmQuillora *doc = Open(3, p);
        ASSERT_TRUE(doc && doc->IsLoaded());
        doc->mnuEffectsBrightenSub_Click(0);
        ASSERT_TRUE(doc->IsImageChanged());
        const uint32_t brightened = PixelAt(doc->Viewport.DIB, 30, 30);
        const int16_t undo = doc->UndoStore.UndoIndex();

        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        r.run(doc);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
        EXPECT_EQ(doc->Info.FileSpec, p);
        EXPECT_EQ(doc->Viewport.DIB.DIBWidth(), 60);
        EXPECT_EQ(PixelAt(doc->Viewport.DIB, 30, 30), brightened);
        EXPECT_TRUE(doc->IsImageChanged());
        EXPECT_EQ(doc->UndoStore.UndoIndex(), undo) << "the change can still be undone";

        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        if (r.questionsAfterYes == 2)
            ui::MsgBoxService::PushAnswer(ui::vbNo); // stay in the single-document mode
        r.run(doc);
        EXPECT_EQ(ui::MsgBoxService::PendingAnswers(), 0u);
        EXPECT_EQ(ui::MsgBoxService::Prompts().size(), r.questionsAfterYes)
            << ui::MsgBoxService::Prompts().join('|').toStdString();
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), kAsk);
        EXPECT_NE(doc->Info.FileSpec, p) << "Yes let another picture in";
        gClosingAll = -1;
        doc->Unload();
        gClosingAll = 0;
    }
    gSDIOnly = 0;
}

// A stroke or shape still held while a command that keeps the picture runs (opening another
// window, a save, a tool change, an image command, a window that takes the pointer) is finished as
// its release would finish it: it is in the picture, one undo step, and the document is changed;
// the button, still held, draws nothing more, and Undo takes the stroke back.
TEST_F(DocumentTest, AStrokeStillHeldSurvivesTheCommandsThatKeepThePicture) {
    constexpr int32_t kBlack = 0x000000, kBlue = 0xFF0000;
    struct Tool {
        const char *name;
        int32_t op;
        QPointF press;
        std::vector<QPointF> moves;
        QPoint inked;
    };
    const Tool tools[] = {
        {"brush", 0, {10, 30}, {{30, 30}, {50, 30}}, {40, 30}},
        {"filled rectangle", 8, {20, 22}, {{35, 30}, {50, 36}}, {35, 30}},
        {"oval", 9, {20, 22}, {{35, 30}, {50, 38}}, {35, 22}},
    };
    const QString other = saveImage(QStringLiteral("other.png"), doctest::Picture(8, 8), "PNG");
    struct Road {
        const char *name;
        std::function<void(frmQuillora *)> run;
        bool brightens = false; // an undo step of its own after the stroke's
    };
    const Road roads[] = {
        {"File > Open (a new window)",
         [&](frmQuillora *d) {
             WindowRegistry::setOpenDialog([](const QString &) { return QString(); });
             d->mnuFile_Click();
             d->mnuFileSub_Click(1);
         }},
        {"File > New (a new window)",
         [](frmQuillora *d) {
             StandIn("frmQvSizeOfNew", [] { gCancelFlag = -1; });
             d->mnuFileSub_Click(0);
         }},
        {"the Save As submenu", [](frmQuillora *d) { d->mnuFileSub_Click(6); }},
        {"a save", [](frmQuillora *d) { d->Saver(); }},
        {"Icon Editor > Invoke", [](frmQuillora *d) { d->mnuIconEditorSub_Click(0); }},
        {"a recent file (a new window)",
         [&](frmQuillora *d) {
             host.history[0][0] = other;
             d->mnuFileHistory(1).setCaption(QStringLiteral("&1 ") + other);
             d->mnuFileHistory_Click(1);
         }},
        {"another tool", [](frmQuillora *d) { d->Viewport.setCanvasOp(4); }},
        {"Effects > Brighten", [](frmQuillora *d) { d->mnuEffectsBrightenSub_Click(0); }, true},
        {"a modal window opening", [](frmQuillora *) { const sys::NestedLoop modal; }},
    };
    StandIn("frmQvIconEdit", nullptr);
    const QString p = saveImage(QStringLiteral("keep.png"), doctest::Picture(60, 40), "PNG");
    for (const Tool &t : tools)
        for (const Road &r : roads) {
            SCOPED_TRACE(testing::Message() << t.name << ", " << r.name);
            frmQuillora *doc = Open(3, p);
            ASSERT_TRUE(doc && doc->IsLoaded());
            ucViewport &v = doc->Viewport;
            v.setCanvasOp(t.op);
            v.setColorToUse(kBlack);
            v.setBrushSize(3);
            ASSERT_FALSE(doc->IsImageChanged());
            const int16_t before = doc->UndoStore.UndoIndex();
            v.picDisp_MouseDown(1, 0, float(t.press.x()), float(t.press.y()));
            for (const QPointF &m : t.moves)
                v.picDisp_MouseMove(1, 0, float(m.x()), float(m.y()));
            ASSERT_EQ(doctest::Get(v.DIB, t.inked.x(), t.inked.y()), kBlue) << "not in the picture yet";

            r.run(doc);
            ASSERT_TRUE(doc->IsLoaded());
            EXPECT_FALSE(v.GestureInFlight());
            EXPECT_EQ(doc->UndoStore.UndoIndex(), before + (r.brightens ? 2 : 1));
            EXPECT_TRUE(doc->IsImageChanged());
            if (r.brightens)
                doc->mnuEditUndo_Click(); // the brighten's step: the stroke's is beneath it
            EXPECT_EQ(doctest::Get(v.DIB, t.inked.x(), t.inked.y()), kBlack)
                << "the stroke is in the picture";

            // The button, still held, moves on and goes up: nothing more is drawn.
            const int16_t after = doc->UndoStore.UndoIndex();
            v.picDisp_MouseMove(1, 0, 55, 5);
            v.picDisp_MouseUp(1, 0, 55, 5);
            EXPECT_EQ(doc->UndoStore.UndoIndex(), after);
            while (doc->UndoStore.UndoIndex() > before)
                doc->mnuEditUndo_Click();
            EXPECT_EQ(doctest::Get(v.DIB, t.inked.x(), t.inked.y()), kBlue) << "undone";

            for (frmQuillora *d = NewestDocument(nullptr); d; d = NewestDocument(nullptr)) {
                gClosingAll = -1;
                d->Unload();
                gClosingAll = 0;
            }
        }
}

// A stroke still held when the user chooses a menu item (by the pointer or its key) or opens a menu
// ends first, as its release would end it; Undo chosen then takes back the stroke, not the change
// before it, and Redo brings the stroke back.
TEST_F(DocumentTest, AStrokeStillHeldEndsBeforeAMenuCommandAndBeforeUndo) {
    const QString p = saveImage(QStringLiteral("menus.png"), doctest::Picture(60, 40), "PNG");
    struct Road {
        const char *name;
        std::function<void(frmQuillora *)> run;
    };
    const Road roads[] = {
        {"an item chosen", [](frmQuillora *d) { d->mnuInquiryOriginal.action()->trigger(); }},
        {"a menu opened", [](frmQuillora *d) { emit d->mnuEdit.submenu()->aboutToShow(); }},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        frmQuillora *doc = Open(3, p);
        ASSERT_TRUE(doc && doc->IsLoaded());
        ucViewport &v = doc->Viewport;
        v.setCanvasOp(0);
        v.setColorToUse(0);
        v.setBrushSize(3);
        const int16_t before = doc->UndoStore.UndoIndex();
        v.picDisp_MouseDown(1, 0, 10, 30);
        v.picDisp_MouseMove(1, 0, 50, 30);
        r.run(doc);
        EXPECT_FALSE(v.GestureInFlight());
        EXPECT_EQ(doctest::Get(v.DIB, 40, 30), 0);
        EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
        gClosingAll = -1;
        doc->Unload();
        gClosingAll = 0;
    }

    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc && doc->IsLoaded());
    ucViewport &v = doc->Viewport;
    doc->mnuEffectsBrightenSub_Click(0);
    const int16_t brightened = doc->UndoStore.UndoIndex();
    const int32_t was = doctest::Get(v.DIB, 40, 30);
    v.setCanvasOp(0);
    v.setColorToUse(0);
    v.setBrushSize(3);
    v.picDisp_MouseDown(1, 0, 10, 30);
    v.picDisp_MouseMove(1, 0, 50, 30);
    doc->mnuEditUndo_Click(); // the edit toolbar's button comes here directly
    EXPECT_EQ(doc->UndoStore.UndoIndex(), brightened);
    EXPECT_EQ(doctest::Get(v.DIB, 40, 30), was) << "the brightened picture without the stroke";
    v.picDisp_MouseUp(1, 0, 55, 30);
    doc->mnuEditRedo_Click();
    EXPECT_EQ(doctest::Get(v.DIB, 40, 30), 0) << "Redo brings the stroke back";
    gClosingAll = -1;
    doc->Unload();
    gClosingAll = 0;
}

// A press whose release never reached the canvas (a window took the pointer meanwhile): the next
// motion, with the button up, ends the stroke as its release would have, at the last place reported.
TEST_F(DocumentTest, AStrokeWhoseReleaseWentElsewhereIsKept) {
    const QString p = saveImage(QStringLiteral("lost.png"), doctest::Picture(60, 40), "PNG");
    frmQuillora *doc = Open(3, p);
    ASSERT_TRUE(doc && doc->IsLoaded());
    ucViewport &v = doc->Viewport;
    v.setCanvasOp(0);
    v.setColorToUse(0);
    v.setBrushSize(3);
    const int16_t before = doc->UndoStore.UndoIndex();
    v.picDisp_MouseDown(1, 0, 10, 30);
    v.picDisp_MouseMove(1, 0, 50, 30);
    v.picDisp_MouseMove(0, 0, 58, 36);
    EXPECT_FALSE(v.GestureInFlight());
    EXPECT_EQ(doctest::Get(v.DIB, 40, 30), 0);
    EXPECT_EQ(doctest::Get(v.DIB, 56, 35), 0xFF0000) << "the motion without the button drew nothing";
    EXPECT_EQ(doc->UndoStore.UndoIndex(), before + 1);
    EXPECT_TRUE(doc->IsImageChanged());
}

// Exits and closes chosen together while a command works: once one exit is answered Yes the
// program ends without asking again; a No leaves nothing behind that ends the program or skips a
// later question.
TEST_F(DocumentTest, ExitsChosenTogetherAskOnceAndANoLeavesNothingBehind) {
    const QString p = saveImage(QStringLiteral("exits.png"), doctest::Picture(60, 40), "PNG");
    struct Case {
        const char *name;
        std::function<void(frmQuillora *)> second;
        std::vector<int16_t> answers;
        QStringList asked;
        int exits;
    };
    const Case cases[] = {
        {"exit Yes, exit", [](frmQuillora *d) { d->mnuFileExit_Click(); }, {ui::vbYes}, {kExitAsk}, 1},
        {"exit Yes, close all",
         [](frmQuillora *d) { d->mnuFileCloseAll_Click(); },
         {ui::vbYes},
         {kExitAsk},
         1},
        {"exit No, exit Yes",
         [](frmQuillora *d) { d->mnuFileExit_Click(); },
         {ui::vbNo, ui::vbYes},
         {kExitAsk, kExitAsk},
         1},
        {"exit No, close all No",
         [](frmQuillora *d) { d->mnuFileCloseAll_Click(); },
         {ui::vbNo, ui::vbNo},
         {kExitAsk, kCloseAllAsk},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmQuillora *doc = Open(3, p);
        ASSERT_TRUE(doc && doc->IsLoaded());
        host.exits = 0;
        ui::MsgBoxService::ClearLog();
        for (const int16_t a : c.answers)
            ui::MsgBoxService::PushAnswer(a);
        ChooseDuringBrighten(doc, [&] {
            doc->mnuFileExit_Click();
            c.second(doc);
        });
        EXPECT_EQ(ui::MsgBoxService::Prompts(), c.asked);
        EXPECT_EQ(ui::MsgBoxService::PendingAnswers(), 0u);
        EXPECT_EQ(host.exits, c.exits);
        EXPECT_TRUE(doc->IsLoaded()) << "the exit takes the windows, not Close All";
        if (c.exits == 0) {
            // Nothing left set: the next close asks.
            EXPECT_EQ(gClosingAll, 0);
            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            doc->mnuFileCloseCurrent_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
            EXPECT_TRUE(doc->IsLoaded());
        }
        gClosingAll = -1;
        doc->Unload();
        gClosingAll = 0;
    }
}

// Commands chosen together while a command works act on the picture they were chosen on: a close
// of a window that has closed meanwhile, or that shows another picture now, is dropped; an open
// chosen on such a window still opens the file the user picks, in a window of its own.
TEST_F(DocumentTest, WaitingCommandsActOnThePictureTheyWereChosenOn) {
    const QString p = saveImage(QStringLiteral("chosen.png"), doctest::Picture(60, 40), "PNG");
    const QString picked = saveImage(QStringLiteral("picked.png"), doctest::Picture(20, 10), "PNG");
    const QString recent = saveImage(QStringLiteral("recent.png"), doctest::Picture(30, 16), "PNG");
    WindowRegistry::setOpenDialog([&](const QString &) { return picked; });
    struct Case {
        const char *name;
        std::function<void(frmQuillora *)> choose;
        QString open; // the file open afterwards, in one window
    };
    const Case cases[] = {
        {"close, open in existing window",
         [](frmQuillora *d) {
             d->mnuFileCloseCurrent_Click();
             d->mnuFileSub_Click(2);
         },
         picked},
        {"close, recent file, close",
         [&](frmQuillora *d) {
             host.history[0][0] = recent;
             d->mnuFileHistory(1).setCaption(QStringLiteral("&1 ") + recent);
             d->mnuFileCloseCurrent_Click();
             d->mnuFileHistory_Click(1);
             d->mnuFileCloseCurrent_Click();
         },
         recent},
        {"close, open, close",
         [](frmQuillora *d) {
             d->mnuFileCloseCurrent_Click();
             d->mnuFileSub_Click(1);
             d->mnuFileCloseCurrent_Click();
         },
         picked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmQuillora *doc = Open(3, p);
        ASSERT_TRUE(doc && doc->IsLoaded());
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes); // the close's question about the brightened picture
        ChooseDuringBrighten(doc, [&] { c.choose(doc); });
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{kAsk});
        ASSERT_EQ(LoadedDocuments(), 1);
        frmQuillora *shown = NewestDocument(nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Info.FileSpec, c.open);
        gClosingAll = -1;
        shown->Unload();
        gClosingAll = 0;
    }
    // The same commands on a picture that stays: they act on it.
    frmQuillora *doc = Open(3, p);
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbYes});
    ChooseDuringBrighten(doc, [&] {
        doc->mnuFileCloseCurrent_Click();
        doc->mnuFileSub_Click(2);
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts(), (QStringList{kAsk, kAsk}));
    EXPECT_EQ(doc->Info.FileSpec, picked);
    EXPECT_EQ(LoadedDocuments(), 1);
    gClosingAll = -1;
    doc->Unload();
    gClosingAll = 0;
}

// The main window closed while a command works (Alt+F4 during a load), and New, Open, a recent
// file or Browse chosen just after: the close runs first once the work has returned, and the
// program's end begins with it. The commands that waited then make no window and open no dialog,
// whether the picture they were chosen on has gone with the others or is still there: the
// registry has let its windows go for good, and nothing would release a new one before the
// program's statics go.
TEST_F(DocumentTest, WaitingCommandsMakeNoWindowOnceTheProgramsEndHasBegun) {
    const QString p = saveImage(QStringLiteral("ending.png"), doctest::Picture(60, 40), "PNG");
    const QString recent = saveImage(QStringLiteral("recent.png"), doctest::Picture(30, 16), "PNG");
    const QString gone = gDataFolder + QStringLiteral("gone.png");
    int sized = 0, dialogs = 0, browsers = 0;
    StandIn("frmQvSizeOfNew", [&] {
        ++sized;
        gCancelFlag = 0;
    });
    StandIn("frmQvFileBrowser", [&] { ++browsers; });
    WindowRegistry::setOpenDialog([&](const QString &) {
        ++dialogs;
        return recent;
    });
    const auto chooseRecent = [&](frmQuillora *d, const QString &path) {
        host.history[0][0] = path;
        d->mnuFileHistory(1).setCaption(QStringLiteral("&1 ") + path);
        d->mnuFileHistory_Click(1);
    };
    struct Case {
        const char *name;
        std::function<void(frmQuillora *)> choose;
    };
    const Case cases[] = {
        {"File > New", [](frmQuillora *d) { d->mnuFileSub_Click(0); }},
        {"the toolbar's New", [](frmQuillora *d) { d->doFileNew(); }},
        {"File > Open", [](frmQuillora *d) { d->mnuFileSub_Click(1); }},
        {"the toolbar's Open", [](frmQuillora *d) { d->doFileOpen(); }},
        {"Open In Existing Window", [](frmQuillora *d) { d->mnuFileSub_Click(2); }},
        {"a recent file", [&](frmQuillora *d) { chooseRecent(d, recent); }},
        {"a recent file that has gone", [&](frmQuillora *d) { chooseRecent(d, gone); }},
        {"File > Browse", [](frmQuillora *d) { d->mnuFileBrowseSub_Click(2); }},
        {"Digital Photo > Browse", [](frmQuillora *d) { d->mnuDigiPhotoBrowseSub_Click(2); }},
    };
    for (const bool windowsGo : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (windowsGo ? ", the windows gone" : ", the window still there"));
            frmQuillora *doc = Open(3, p);
            ASSERT_TRUE(doc && doc->IsLoaded());
            sized = dialogs = browsers = 0;
            ui::MsgBoxService::ClearLog();
            ChooseDuringBrighten(doc, [&] {
                // The main window's close, which waited for the same work: its unload lets the
                // documents go.
                sys::AfterHandlersReturn([&] {
                    ui::App::BeginEnd();
                    if (windowsGo) {
                        gClosingAll = -1;
                        doc->Unload();
                        ClearDocumentRegistry();
                        gClosingAll = 0;
                    }
                });
                c.choose(doc);
            });
            EXPECT_EQ(sys::ActsAfterHandlersWaiting(), 0);
            EXPECT_EQ(sized, 0) << "the size of a new picture was asked";
            EXPECT_EQ(dialogs, 0) << "the open dialog came";
            EXPECT_EQ(browsers, 0) << "the file browser came";
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
                << ui::MsgBoxService::Prompts().join(" | ").toStdString();
            EXPECT_EQ(LoadedDocuments(), windowsGo ? 0 : 1);
            if (windowsGo) {
                EXPECT_TRUE(gDocWindows.empty()) << "a window was made after the registry let its windows go";
            } else {
                EXPECT_EQ(doc->Info.FileSpec, p) << "the picture was replaced";
                EXPECT_EQ(NewestDocument(doc), nullptr);
            }
            ui::App::ResetEnd();
            ClearDocumentRegistry();
        }
    }
}
