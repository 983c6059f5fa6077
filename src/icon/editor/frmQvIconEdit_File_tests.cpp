// Opening icon and cursor files into the containers: the pixels, masks and alpha that icotool reads
// from the same files, the record each loader writes, the refusals and their words, the multi-item
// hand-over, the recent list, dropped files and the one-item hand-over of the multi-image window.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basINI.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFileInfo>

using namespace icontest;

namespace {

// The planes against icotool's PNG: alpha 0 is transparent (white mask, black colour), every other
// pixel is opaque with the PNG's colour; for 32 bits the stored alpha is the PNG's alpha.
void ExpectPlanesMatch(frmQvIconEdit &ed, const QString &png) {
    const bool alpha = ed.Containers[size_t(ed.CurrentContainer)].HasAlpha;
    QImage ref(png);
    ASSERT_FALSE(ref.isNull()) << png.toStdString();
    ref = ref.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ed.picImage.ScaleWidth(), ref.width());
    ASSERT_EQ(ed.picImage.ScaleHeight(), ref.height());
    const Array2D<uint8_t> &st = ed.StoredAlpha[size_t(ed.CurrentContainer)];
    int bad = 0;
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb c = ref.pixel(x, y);
            const bool clear = qAlpha(c) == 0;
            const uint32_t wantMask = clear ? 0xFFFFFF : 0, wantColor = clear ? 0 : Bgr(c);
            if (Px(ed.picMask, x, y) != wantMask || Px(ed.picImage, x, y) != wantColor)
                ++bad;
            if (alpha && !clear && (!st.inside(x, y) || st(x, y) != qAlpha(c)))
                ++bad;
        }
    EXPECT_EQ(bad, 0) << png.toStdString();
}

} // namespace

// Every depth reads as icotool reads it, and each load writes the record of the open and leaves one
// base snapshot in the undo history.
TEST_F(IconEditTest, EveryDepthLoadsAsIcotoolReadsIt) {
    REQUIRE_FIXTURES();
    struct Case {
        const char *file;
        int16_t bpp;
        int32_t colors;
        bool alpha;
    } cases[] = {{"b1", 1, 2, false},
                 {"b4", 4, 16, false},
                 {"b8", 8, 256, false},
                 {"b24", 24, -1, false},
                 {"b32", 32, -1, true}};
    int16_t slot = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ed->picPanelShow_Click(slot);
        const QString path = Fx().path(c.file) + QStringLiteral(".ico");
        ASSERT_TRUE(ed->LoadIconFile(path, false, false, 1, false));
        const IconContainer &r = ed->Containers[size_t(slot)];
        EXPECT_TRUE(r.Occupied);
        EXPECT_EQ(r.Position, slot);
        EXPECT_EQ(r.Source, QStringLiteral("ICO file"));
        EXPECT_EQ(r.FileSpec, path);
        EXPECT_EQ(r.BPP, c.bpp);
        EXPECT_EQ(r.ColorCount, c.colors);
        EXPECT_EQ(r.HasAlpha, c.alpha);
        EXPECT_FALSE(r.IsCursor);
        EXPECT_FALSE(r.MultiItem);
        EXPECT_TRUE(r.InEditingArea);
        EXPECT_FALSE(r.Changed);
        EXPECT_EQ(ed->lblPanelIcon(slot).Caption(), QStringLiteral("32x32"));
        EXPECT_EQ(ed->UndoList.size(), 1u);
        EXPECT_TRUE(ed->RedoList.empty());
        ExpectPlanesMatch(*ed, Fx().path(c.file) + QStringLiteral(".x.png"));
        // The stored planes of the container are the editing planes.
        EXPECT_EQ(Px(ed->picPanelImage(slot), 3, 3), Px(ed->picImage, 3, 3));
        slot = int16_t((slot + 1) % frmQvIconEdit::kContainers);
    }
    EXPECT_EQ(ed->lblStatusPanel(4).Caption(), QStringLiteral("Alpha"));
}

TEST_F(IconEditTest, OtherSizesAndTheCursorLoadWithTheirRecords) {
    REQUIRE_FIXTURES();
    for (const char *n : {"s64", "s128"}) {
        ASSERT_TRUE(Load((QString::fromLatin1(n) + QStringLiteral(".ico")).toLatin1().constData()));
        ExpectPlanesMatch(*ed, Fx().path(n) + QStringLiteral(".x.png"));
    }
    // A 16 x 32 icon: asked about first when interactive; No changes nothing.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_FALSE(ed->LoadIconFile(Fx().path("r1632.ico"), true, false, 1, false));
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Width and height are different:   16 by 32\r\nProceed still?"));
    EXPECT_EQ(ed->Containers[0].IconWidth, 128);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ASSERT_TRUE(ed->LoadIconFile(Fx().path("r1632.ico"), true, false, 1, false));
    EXPECT_EQ(ed->Containers[0].IconWidth, 16);
    EXPECT_EQ(ed->Containers[0].IconHeight, 32);
    ExpectPlanesMatch(*ed, Fx().path("r1632.x.png"));

    // The cursor: its hotspot from the directory entry, the cursor record.
    ASSERT_TRUE(ed->LoadIconFile(Fx().path("cur.cur"), false, false, 2, false));
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.Source, QStringLiteral("CUR file"));
    EXPECT_TRUE(r.IsCursor);
    EXPECT_EQ(r.HotspotX, 5);
    EXPECT_EQ(r.HotspotY, 7);
    EXPECT_EQ(r.BPP, 32);
    ExpectPlanesMatch(*ed, Fx().path("cur.x.png"));
    // The cursor loader of the one-item hand-over reads the same.
    ed->picPanelShow_Click(1);
    ASSERT_TRUE(ed->LoadCursorFile(Fx().path("cur.cur"), false));
    EXPECT_EQ(ed->Containers[1].HotspotX, 5);
    EXPECT_EQ(ed->Containers[1].HeaderBPP, ed->Containers[1].BPP);
    ExpectPlanesMatch(*ed, Fx().path("cur.x.png"));
}

// A file that is not an icon gets the loaders' words; a file whose entry cannot be decoded leaves
// the container, its pictures and its alpha as they were (the loader used to empty it first).
TEST_F(IconEditTest, AFailedLoadLeavesTheContainerAsItWas) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    const IconContainer before = ed->Containers[0];
    const Array2D<uint8_t> alphaBefore = ed->StoredAlpha[0];
    const uint32_t pixel = Px(ed->picPanelImage(0), 2, 2);

    // Not an icon at all.
    const QString junk = makeFile(QStringLiteral("junk.ico"), QByteArray("not an icon file"));
    EXPECT_FALSE(ed->LoadIconFile(junk, true, false, 1, true));
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              junk + QStringLiteral("\r\n\r\nInvalid icon/cursor file.\r\n\r\n"));
    EXPECT_FALSE(ed->LoadCursorFile(junk, true));
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), junk + QStringLiteral("\r\nInvalid cursor file"));

    // A file whose directory and bitmap header are whole but whose pixel rows stop early: the
    // summary accepts it, the decode fails.
    QFile f(Fx().path("b8.ico"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString bad = makeFile(QStringLiteral("bad.ico"), f.readAll().left(22 + 40 + 1024 + 100));
    EXPECT_FALSE(ed->LoadIconFile(bad, true, false, 1, true));
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), bad + QStringLiteral("\r\nFailed to load this file"));
    const IconContainer &after = ed->Containers[0];
    EXPECT_TRUE(after.Occupied);
    EXPECT_EQ(after.FileSpec, before.FileSpec);
    EXPECT_EQ(after.BPP, 32);
    EXPECT_TRUE(after.HasAlpha);
    EXPECT_TRUE(after.InEditingArea);
    EXPECT_EQ(ed->StoredAlpha[0], alphaBefore);
    EXPECT_EQ(Px(ed->picPanelImage(0), 2, 2), pixel);
    EXPECT_EQ(Px(ed->picImage, 2, 2), pixel);
    EXPECT_EQ(ed->lblPanelIcon(0).Caption(), QStringLiteral("32x32"));
}

// Several entries: interactive opening hands the file to the item chooser; without messages the
// summary's entry loads directly as an item of the file; a lone PNG entry of 256 pixels goes to the
// chooser or is refused by the size rule.
TEST_F(IconEditTest, MultiItemFilesGoToTheChooserOrLoadTheirChosenEntry) {
    REQUIRE_FIXTURES();
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMulti"),
                                   [this] { return std::make_unique<StandInItemChooser>(*ed); });
    ed->picPanelShow_Click(3);
    EXPECT_TRUE(ed->LoadIconFile(Fx().path("multi.ico"), true, false, 1, true));
    EXPECT_EQ(StandInItemChooser::shownWith, QStringLiteral("3"));
    EXPECT_EQ(StandInItemChooser::modeSeen, 0);
    EXPECT_EQ(StandInItemChooser::fileSeen, Fx().path("multi.ico"));
    // The chosen item stands in container 4 as an item of the multi-image file; its one-item file
    // is gone, and the multi-image file heads the recent list.
    const IconContainer &item = ed->Containers[3];
    EXPECT_TRUE(item.Occupied);
    EXPECT_TRUE(item.MultiItem);
    EXPECT_EQ(item.MultiItemIndex, 1);
    EXPECT_EQ(item.FileSpec, Fx().path("multi.ico"));
    EXPECT_EQ(item.IconWidth, 32);
    EXPECT_TRUE(item.InEditingArea);
    EXPECT_FALSE(QFileInfo::exists(ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico")));
    EXPECT_EQ(gFileHistoryIconEditor[0], Fx().path("multi.ico"));

    // Without messages the summary's entry loads directly.
    ed->picPanelShow_Click(4);
    ASSERT_TRUE(Load("multi.ico"));
    EXPECT_TRUE(ed->Containers[4].MultiItem);
    EXPECT_EQ(ed->Containers[4].MultiItemIndex, 0);
    EXPECT_EQ(ed->Containers[4].IconWidth, 32);
    EXPECT_EQ(ed->lblStatusPanel(2).Caption(), QStringLiteral("MIF"));

    // A lone PNG entry of 256 pixels: to the chooser when interactive, refused by the size rule
    // without messages (the container keeps its icon).
    StandInItemChooser::shownWith.clear();
    EXPECT_TRUE(ed->LoadIconFile(Fx().path("png256.ico"), true, false, 1, false));
    EXPECT_EQ(StandInItemChooser::shownWith, QStringLiteral("4"));
    ed->picPanelShow_Click(4);
    EXPECT_FALSE(Load("png256.ico"));
    EXPECT_TRUE(ed->Containers[4].Occupied);
    EXPECT_EQ(ed->Containers[4].IconWidth, 32);
}

// The multi-image window's one-item file: loaded into the current container as an item of the
// multi-image file, and deleted only when it lies in the private temporary folder.
TEST_F(IconEditTest, LoadFromMultiIconDeletesOnlyItsTemporaryFile) {
    REQUIRE_FIXTURES();
    const QString temp = ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico");
    QFile::remove(temp);
    ASSERT_TRUE(QFile::copy(Fx().path("b8.ico"), temp));
    gFileToOpen = Fx().path("multi.ico");
    gMultiIconEntryIndex = 1;
    ed->picPanelShow_Click(2);
    ed->LoadFromMultiIcon(temp, 2);
    const IconContainer &r = ed->Containers[2];
    EXPECT_TRUE(r.Occupied);
    EXPECT_TRUE(r.MultiItem);
    EXPECT_EQ(r.MultiItemIndex, 1);
    EXPECT_EQ(r.FileSpec, Fx().path("multi.ico"));
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), Fx().path("multi.ico"));
    EXPECT_FALSE(QFileInfo::exists(temp));

    // A file of the user's handed in the same way stays where it is.
    const QString own = gDataFolder + QStringLiteral("mine.ico");
    ASSERT_TRUE(QFile::copy(Fx().path("b4.ico"), own));
    ed->LoadFromMultiIcon(own, 2);
    EXPECT_EQ(ed->Containers[2].BPP, 4);
    EXPECT_TRUE(QFileInfo::exists(own));

    // Bad references and missing files do nothing, silently; a file that fails says so.
    ui::MsgBoxService::ClearLog();
    ed->LoadFromMultiIcon(own, 6);
    ed->LoadFromMultiIcon(own, -1);
    ed->LoadFromMultiIcon(gDataFolder + QStringLiteral("gone.ico"), 2);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    ed->LoadFromMultiIcon(makeFile(QStringLiteral("junk.ico"), QByteArray("junk")), 2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Failed to load selected item."));
    EXPECT_EQ(ed->Containers[2].BPP, 4);
}

// Dropped files: only .ico and .cur (any case), only the first; the current icon's edits are
// committed as a click commits them, the icon the file replaces is asked about, then the file loads.
TEST_F(IconEditTest, DroppedFilesCommitTheEditsAndAskAboutTheTarget) {
    REQUIRE_FIXTURES();
    int32_t effect = 1;
    ed->picPanelShow_OLEDragOver(0, {QStringLiteral("/x/a.png"), Fx().path("b4.ico")}, effect);
    EXPECT_EQ(effect, 0);
    effect = 1;
    ed->picPanelShow_OLEDragOver(0, {QStringLiteral("/x/A.ICO")}, effect);
    EXPECT_EQ(effect, 1);

    // Container 1 holds an icon with unsaved changes; container 0 is current with uncommitted edits.
    ed->picPanelShow_Click(1);
    ASSERT_TRUE(Load("b24.ico"));
    ed->Containers[1].Changed = true;
    ed->picPanelShow_Click(0);
    ASSERT_TRUE(Load("b8.ico"));
    gdi::SetPixelV(ed->picImage.hDC(), 0, 0, 0x123456);
    ed->picImage.setPicture(ed->picImage.Image());
    ed->Containers[0].Changed = true;

    // Cancel: nothing is loaded, container 0 comes back with its edits (now committed).
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    ed->picPanelShow_OLEDragDrop(1, {Fx().path("b4.ico")}, effect);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Save current icon to file?")});
    EXPECT_EQ(ed->CurrentContainer, 0);
    EXPECT_EQ(ed->Containers[1].BPP, 24);
    EXPECT_EQ(Px(ed->picPanelImage(0), 0, 0), 0x123456u);
    EXPECT_EQ(Px(ed->picImage, 0, 0), 0x123456u);

    // No: the target's icon is replaced by the file; container 0 keeps its committed edits.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->picPanelShow_OLEDragDrop(1, {Fx().path("b4.ico"), Fx().path("b1.ico")}, effect);
    EXPECT_EQ(ed->CurrentContainer, 1);
    EXPECT_EQ(ed->Containers[1].BPP, 4);
    EXPECT_EQ(ed->Containers[1].FileSpec, Fx().path("b4.ico"));
    EXPECT_EQ(Px(ed->picPanelImage(0), 0, 0), 0x123456u);
    EXPECT_EQ(gFileHistoryIconEditor[0], Fx().path("b4.ico"));

    // A drop on an unchanged target asks nothing; a file that fails leaves the current container.
    ui::MsgBoxService::ClearLog();
    ed->picPanelShow_OLEDragDrop(2, {makeFile(QStringLiteral("junk.ico"), QByteArray("junk"))}, effect);
    EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1); // the loader's own message
    EXPECT_EQ(ed->CurrentContainer, 1);
    EXPECT_FALSE(ed->Containers[2].Occupied);
}

// The recent list: the newest first, the old eighth pushed out, empty values kept in place, the same
// first entry left alone (case counts), the menu without gaps.
TEST_F(IconEditTest, RecentFilesFollowTheirRules) {
    const QString sec = QStringLiteral("File History Icon Editor");
    WriteIniString(sec, QStringLiteral("1."), QStringLiteral("/a.ico"), ini());
    WriteIniString(sec, QStringLiteral("2."), QString(), ini());
    WriteIniString(sec, QStringLiteral("3."), QStringLiteral("/b.ico"), ini());
    ed->AddToIconFileHistory(QStringLiteral("/c.ico"));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("1."), QString(), ini()), QStringLiteral("/c.ico"));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("2."), QString(), ini()), QStringLiteral("/a.ico"));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("3."), QString(), ini()), QString());
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("4."), QString(), ini()), QStringLiteral("/b.ico"));
    EXPECT_EQ(gFileHistoryIconEditor[0], QStringLiteral("/c.ico"));
    EXPECT_EQ(gFileHistoryIconEditor[1], QStringLiteral("/a.ico"));
    EXPECT_EQ(gFileHistoryIconEditor[2], QStringLiteral("/b.ico"));
    EXPECT_EQ(ed->mnuFileHistoryIconEditor(1).Caption(), QStringLiteral("&1 /c.ico"));
    EXPECT_TRUE(ed->mnuFileHistoryIconEditor(3).Visible());
    EXPECT_FALSE(ed->mnuFileHistoryIconEditor(4).Visible());
    EXPECT_TRUE(ed->mnuFileHistoryIconEditor(0).Visible());

    ed->AddToIconFileHistory(QStringLiteral("/c.ico"));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("2."), QString(), ini()), QStringLiteral("/a.ico"));
    ed->AddToIconFileHistory(QStringLiteral("/C.ico"));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("2."), QString(), ini()), QStringLiteral("/c.ico"));
    for (int i = 0; i < 8; ++i)
        ed->AddToIconFileHistory(QStringLiteral("/n%1.ico").arg(i));
    EXPECT_EQ(ReadIniString(sec, QStringLiteral("8."), QString(), ini()), QStringLiteral("/n0.ico"));
    EXPECT_EQ(gFileHistoryIconEditor[7], QStringLiteral("/n0.ico"));

    // An entry whose file has gone says so and stays.
    ui::MsgBoxService::ClearLog();
    ed->mnuFileHistoryIconEditor_Click(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("/n7.ico\r\nFile not found."));
    EXPECT_EQ(gFileHistoryIconEditor[0], QStringLiteral("/n7.ico"));
}

// File > Open goes through the program's dialog with its filter and loads the chosen file.
TEST_F(IconEditTest, FileOpenUsesTheDialogAndTheMenuFollowsTheContainer) {
    REQUIRE_FIXTURES();
    ui::DialogService::PushPath(Fx().path("b4.ico"));
    ed->mnuFileSub_Click(1);
    EXPECT_TRUE(ed->Containers[0].Occupied);
    EXPECT_EQ(ed->LastIconFile, Fx().path("b4.ico"));
    EXPECT_EQ(gFileHistoryIconEditor[0], Fx().path("b4.ico"));
    const ui::FileDialogRequest req = ui::DialogService::LastFileRequest();
    ASSERT_EQ(req.descriptions.size(), 3);
    EXPECT_EQ(req.descriptions[0], QStringLiteral("Icon/cursor files (*.ico, *.cur)"));
    EXPECT_EQ(req.patterns[0], QStringLiteral("*.ico;*.cur"));
    EXPECT_EQ(req.descriptions[2], QStringLiteral("Cursor files (*.cur)"));
    EXPECT_TRUE(req.fileMustExist);
    EXPECT_FALSE(req.multiSelect);

    ed->mnuFile_Click();
    EXPECT_TRUE(ed->mnuFileSub(6).Enabled());
    EXPECT_FALSE(ed->mnuFileSub(9).Enabled());
    EXPECT_TRUE(ed->mnuFileSub(13).Enabled());
    EXPECT_FALSE(ed->mnuFileSub(11).Enabled());
    // An empty container: the commands that need an icon refuse from the toolbar's side too.
    ed->picPanelShow_Click(4);
    ed->mnuFile_Click();
    for (int16_t i : {6, 7, 9, 10, 11, 13, 15, 16, 17, 18})
        EXPECT_FALSE(ed->mnuFileSub(i).Enabled()) << i;
    ui::MsgBoxService::ClearLog();
    ed->mnuFileSub_Click(7);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon in Editing Area yet"));
    ed->mnuFileSub_Click(22);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon loaded in Editing Area yet."));
}

// The editor opened by name as its openers open it, with a hand-over file in any letter case.
TEST_F(IconEditTest, TheRegisteredEditorOpensItsHandOverFile) {
    REQUIRE_FIXTURES();
    const QString upper = gDataFolder + QStringLiteral("HAND.ICO");
    ASSERT_TRUE(QFile::copy(Fx().path("b4.ico"), upper));
    gFileToOpen = upper;
    bool loaded = false;
    QString caption;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &e = static_cast<frmQvIconEdit &>(f);
        loaded = e.Containers[0].Occupied && e.Containers[0].FileSpec == upper;
        caption = e.Caption();
    });
    EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconEdit")));
    ui::Forms::clearModalDriver();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(caption, QStringLiteral("Icon Editor of Quillora"));

    // Any other file is ignored: six empty containers.
    gFileToOpen = makeFile(QStringLiteral("x.bmp"));
    bool empty = false;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &e = static_cast<frmQvIconEdit &>(f);
        empty = true;
        for (const auto &c : e.Containers)
            empty = empty && !c.Occupied;
    });
    EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconEdit")));
    ui::Forms::clearModalDriver();
    EXPECT_TRUE(empty);
}

// The extractor's hand-over: the open editor is the target; the item lands in the chosen container
// as an extracted icon and the temporary file goes; a file that fails says so and stays.
TEST_F(IconEditTest, LoadFromExtractThroughTheExtractorTarget) {
    REQUIRE_FIXTURES();
    ASSERT_NE(IIconExtractTarget::Current(), nullptr);
    // An earlier test may have removed the temporary folder or left none.
    if (gTempFolder.isEmpty())
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
    ASSERT_TRUE(QDir().mkpath(gTempFolder)) << gTempFolder.toStdString();
    const QString temp = gTempFolder + QStringLiteral("tmpDLLExtractIco.ico");
    QFile::remove(temp);
    ASSERT_TRUE(QFile::copy(Fx().path("b8.ico"), temp));
    IIconExtractTarget::Current()->picPanelShow_Click(3);
    IIconExtractTarget::Current()->LoadFromExtract(temp, 3);
    const IconContainer &r = ed->Containers[3];
    EXPECT_TRUE(r.Occupied);
    EXPECT_EQ(r.BPP, 8);
    EXPECT_EQ(r.Source, QStringLiteral("Extracted"));
    EXPECT_EQ(r.FileSpec, QStringLiteral("(Extracted)"));
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), QStringLiteral("(Extracted)"));
    EXPECT_FALSE(QFileInfo::exists(temp));

    ui::MsgBoxService::ClearLog();
    ed->LoadFromExtract(temp, 3); // gone: silent
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    const QString junk = makeFile(QStringLiteral("tmpDLLExtractCur.cur"), QByteArray("junkjunk"));
    ed->LoadFromExtract(junk, 3);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Failed to load selected item."));
    EXPECT_TRUE(QFileInfo::exists(junk));
    EXPECT_EQ(ed->Containers[3].BPP, 8);
}
