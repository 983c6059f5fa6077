// The icons list over a small icon theme of the tests' own: its panels, pages and hit test, the
// two sources (a file type's icons, the desktop's files with their links), choosing an icon, the
// Extract menu's refusals and the extraction windows' hand-overs.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>

namespace icontest {
namespace {

// A theme with text-plain at 32 and 16 (red with a transparent column at x = 0, white at (5, 5)),
// image-png only at 24 and a launcher icon "quill-app" at 32 (green).
struct Theme {
    QTemporaryDir dir;
    bool ok = false;
    Theme() {
        const QString root = dir.path() + QStringLiteral("/qtest");
        ok = QDir().mkpath(root + QStringLiteral("/32x32/mimetypes")) &&
             QDir().mkpath(root + QStringLiteral("/16x16/mimetypes")) &&
             QDir().mkpath(root + QStringLiteral("/24x24/mimetypes")) &&
             QDir().mkpath(root + QStringLiteral("/32x32/apps"));
        QFile idx(root + QStringLiteral("/index.theme"));
        ok = ok && idx.open(QIODevice::WriteOnly);
        idx.write(
            "[Icon Theme]\nName=qtest\nDirectories=32x32/mimetypes,16x16/mimetypes,24x24/mimetypes,"
            "32x32/apps\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n\n[16x16/mimetypes]\nSize=16\n"
            "Type=Fixed\n\n[24x24/mimetypes]\nSize=24\nType=Fixed\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
        idx.close();
        const auto icon = [&](const QString &path, int s, QColor c) {
            QImage img(s, s, QImage::Format_ARGB32);
            img.fill(c);
            for (int y = 0; y < s; ++y)
                img.setPixel(0, y, 0);
            img.setPixel(5, 5, qRgb(255, 255, 255));
            return img.save(root + path);
        };
        ok = ok && icon(QStringLiteral("/32x32/mimetypes/text-plain.png"), 32, Qt::red) &&
             icon(QStringLiteral("/16x16/mimetypes/text-plain.png"), 16, Qt::red) &&
             icon(QStringLiteral("/24x24/mimetypes/image-png.png"), 24, Qt::blue) &&
             icon(QStringLiteral("/32x32/apps/quill-app.png"), 32, Qt::green);
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("qtest"));
    }
};

Theme &theme() {
    static Theme t;
    return t;
}

class IconsListTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        // Suites before may have removed the private temporary folder.
        QDir().mkpath(ProgramTempFolder());
        ASSERT_TRUE(theme().ok);
        desk = tmp.path() + QStringLiteral("/Desktop");
        QDir().mkpath(desk);
        ed->DesktopFolder = desk;
    }
    QString file(const QString &name, const QByteArray &bytes = "x") {
        QFile f(desk + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // A desktop list of n copies of one text file.
    void listOf(int n) {
        const QString p = file(QStringLiteral("notes.txt"));
        ed->ShowPanel(1);
        ed->ClearIconsList();
        ed->IconsListItems.assign(size_t(n), frmQvIconEdit::IconsListItem{p, true});
        ed->IconsListLastIndex = int16_t(n - 1);
        ed->FillPanelNumbers(ed->IconsListLastIndex);
        ed->IconsListSource = 2;
        ed->DrawIconsListPage();
    }
    QTemporaryDir tmp;
    QString desk;
};

TEST_F(IconsListTest, PanelsPagesAndTheirButtons) {
    const struct {
        int items, panels;
        QString lastCaption;
        int pagesOfFirst;
    } cases[] = {{12, 1, QStringLiteral("Icons  12/12"), 1},
                 {13, 1, QStringLiteral("Icons  13/13"), 2},
                 {48, 1, QStringLiteral("Icons  48/48"), 4},
                 {49, 2, QStringLiteral("Icons  1/49"), 4},
                 {100, 3, QStringLiteral("Icons  4/100"), 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items);
        listOf(c.items);
        EXPECT_EQ(ed->cboPanelNum.ListCount(), c.panels);
        for (int k = 0; k <= 3; ++k)
            EXPECT_EQ(ed->cmdPageRef(int16_t(k)).Enabled(), k < c.pagesOfFirst) << k;
        EXPECT_EQ(ed->cmdPageRef(0).BackColor(), 0xFFFF80);
        EXPECT_EQ(ed->cmdNextPanel->Enabled(), c.panels > 1);
        ed->cboPanelNum.setListIndex(c.panels - 1);
        EXPECT_EQ(ed->lblExtract(1).Caption(), c.lastCaption);
        EXPECT_TRUE(ed->IconsListItems[size_t(c.items - 1)].Valid);
    }
    // 100 items: page buttons scroll by thirds; a scroll by hand clears the highlight; Next page
    // then goes to page 2, and from page 4 of the last panel to panel 1.
    ed->cboPanelNum.setListIndex(0);
    const int32_t max = ed->VsrIconsList->Max();
    ASSERT_GT(max, 0);
    ed->cmdPageRef_Click(2);
    EXPECT_EQ(ed->VsrIconsList->Value(), 2 * (max / 3));
    EXPECT_EQ(ed->cmdPageRef(2).BackColor(), 0xFFFF80);
    ed->VsrIconsList->setValue(10);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(ed->cmdPageRef(int16_t(k)).BackColor(), 0xC0C0C0);
    {
        // A wheel notch: three lines (the desktop's setting here) of a twentieth of the view.
        const uitest::WheelLines three(3);
        ed->PlaceIconsListControls(true); // as the commands that list icons show it
        ASSERT_EQ(ed->VsrIconsList->Value(), 10);
        uitest::wheel(ed->picIconsList.widget(), {5, 5}, {0, -120});
        EXPECT_NEAR(ed->VsrIconsList->Value(), 10 + 0.15 * ed->picIconsListBase.ScaleHeight(), 0.5);
        EXPECT_EQ(ed->picIconsList.Top(), -ed->VsrIconsList->Value());
    }
    ed->cmdNextPage_Click();
    EXPECT_EQ(ed->cmdPageRef(1).BackColor(), 0xFFFF80);
    ed->cboPanelNum.setListIndex(2);
    ed->cmdNextPage_Click(); // page 1 of 4 items: the only page, so the next panel
    EXPECT_EQ(ed->cboPanelNum.ListIndex(), 0);
    // One panel of 12: Next page comes back to page 1.
    listOf(12);
    ed->cmdNextPage_Click();
    EXPECT_EQ(ed->cmdPageRef(0).BackColor(), 0xFFFF80);
    EXPECT_EQ(ed->VsrIconsList->Value(), 0);
}

TEST_F(IconsListTest, HitTestFindsTheItemOfTheWholeList) {
    listOf(60);
    ed->cboPanelNum.setListIndex(1); // items 49..60
    const double rowH = std::nearbyint(ed->picIconsList.ScaleHeight() / 16);
    ed->HitTestIconsList(80, 5);
    EXPECT_EQ(ed->IconsListHitColumn, 2);
    EXPECT_EQ(ed->IconsListHitItem, 50);
    ed->HitTestIconsList(80, float(rowH * 4 + 1)); // row 5: past the 12 items of this panel
    EXPECT_EQ(ed->IconsListHitItem, 0);
    ed->HitTestIconsList(5, float(rowH * 16 + 2));
    EXPECT_EQ(ed->IconsListHitRow, 17);
    ed->picIconsList.setWidth(199);
    ed->HitTestIconsList(198, 5);
    EXPECT_EQ(ed->IconsListHitColumn, 3);
    ed->HitTestIconsList(131, 5);
    EXPECT_EQ(ed->IconsListHitColumn, 2);
    ed->HitTestIconsList(132, 5);
    EXPECT_EQ(ed->IconsListHitColumn, 3);
}

TEST_F(IconsListTest, TheDesktopListsItsPlainFilesWithLinksResolved) {
    file(QStringLiteral("first.ico"));
    const QString notes = file(QStringLiteral("notes.txt"));
    file(QStringLiteral("Presentation2024.txt"));
    file(QStringLiteral(".hidden.txt"));
    file(QStringLiteral("abc"));
    const QString pic = file(QStringLiteral("pic.png"));
    QDir().mkpath(desk + QStringLiteral("/folder.txt"));
    const QString target = tmp.path() + QStringLiteral("/tools/app.desktop");
    QDir().mkpath(tmp.path() + QStringLiteral("/tools"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=App\nIcon=quill-app\n");
    }
    ASSERT_TRUE(QFile::link(target, desk + QStringLiteral("/App.lnk")));

    ed->mnuExtractSub_Click(6);
    ASSERT_EQ(ed->ShownPanel(), 1);
    EXPECT_EQ(ed->IconsListSource, 2);
    EXPECT_EQ(ed->lblExtract(0).Caption(), QStringLiteral("Desktop Icons"));
    EXPECT_EQ(ed->lblForExtendedFrame.Caption(), QStringLiteral("Source:  ") + desk);
    QStringList got;
    for (const auto &i : ed->IconsListItems)
        got << i.FileSpec;
    got.sort();
    QStringList want{notes, desk + QStringLiteral("/Presentation2024.txt"), pic, target};
    want.sort();
    EXPECT_EQ(got, want);
    for (const auto &i : ed->IconsListItems)
        EXPECT_EQ(i.Valid, i.FileSpec != pic) << i.FileSpec.toStdString();
    EXPECT_FALSE(ed->cmdInvokeFolderOrFileDialog->Visible());
    EXPECT_EQ(ed->ResolveShortcutTarget(desk + QStringLiteral("/App")), target);
    EXPECT_EQ(ed->ResolveShortcutTarget(notes), QString());

    // The screen shows the icons: the window's picture has the theme's red in the list.
    const QImage shot = ed->picIconsList.widget()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GE(red, 2 * 31 * 32 - 64);

    // Again: refused while shown.
    ui::MsgBoxService::ClearLog();
    ed->mnuExtractSub_Click(6);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral("You are already in \"Extract Desktop Icons\" session.\r\n")});

    // A desktop of hidden files only.
    QDir(desk).removeRecursively();
    QDir().mkpath(desk);
    file(QStringLiteral(".x.txt"));
    ed->ShowPanel(0);
    ui::MsgBoxService::ClearLog();
    ed->mnuExtractSub_Click(6);
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{desk + QStringLiteral("\r\nNo icons found in folder")});
    EXPECT_EQ(ed->ShownPanel(), 0);
    ed->DesktopFolder.clear();
    ed->mnuExtractSub_Click(6);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("No desktop shortcut icon files found"));
}

TEST_F(IconsListTest, AFileTypesIconsLoadIntoTheCurrentContainer) {
    const QString notes = file(QStringLiteral("notes.txt"));
    // An .ico through the menu is refused.
    ui::DialogService::PushPath(file(QStringLiteral("a.ICO")));
    ed->mnuExtractSub_Click(5);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral(
                  "Please run File Open function instead in order to\r\nensure alpha effects, if any, of "
                  "icon file"));
    ui::DialogService::PushPath(notes);
    ed->mnuExtractSub_Click(5);
    ASSERT_EQ(ed->IconsListSource, 1);
    EXPECT_EQ(ed->IconsListLastIndex, 1);
    EXPECT_TRUE(ed->IconsListItems[0].Valid && ed->IconsListItems[1].Valid);
    EXPECT_TRUE(ed->cmdInvokeFolderOrFileDialog->Visible());
    EXPECT_FALSE(ed->cmdNextPanel->Enabled());

    // Item 1 (large) into container 2, item 2 (small) into container 3.
    ed->picPanelShow_Click(1);
    ed->picIconsList_MouseUp(1, 0, 10, 10);
    const IconContainer &a = ed->Containers[1];
    EXPECT_TRUE(a.Occupied);
    EXPECT_EQ(a.IconWidth, 32);
    EXPECT_EQ(a.FileSpec, gDataFolder + QStringLiteral("notes_1"));
    EXPECT_TRUE(a.Unsaved);
    EXPECT_FALSE(a.Changed);
    EXPECT_TRUE(ed->IconsListMarkShown);
    EXPECT_EQ(ed->ShownPanel(), 1);
    // The transparent column is black in the image and white in the mask; white on opaque stays.
    EXPECT_EQ(Px(ed->picPanelImage(1), 0, 3), 0u);
    EXPECT_EQ(Px(ed->picPanelMask(1), 0, 3), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picPanelImage(1), 5, 5), 0xFFFFFFu);
    EXPECT_EQ(Px(ed->picPanelImage(1), 9, 9), 0x0000FFu);

    ed->picPanelShow_Click(2);
    const float colW = float(std::nearbyint(ed->picIconsList.ScaleWidth() / 3));
    ed->picIconsList_MouseUp(2, 0, colW + 5, 10); // right button: load and leave the list
    EXPECT_EQ(ed->Containers[2].IconWidth, 16);
    EXPECT_EQ(ed->Containers[2].FileSpec, gDataFolder + QStringLiteral("notes_2"));
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(ed->IconsListSource, 0);
    EXPECT_TRUE(ed->Containers[2].InEditingArea);
}

TEST_F(IconsListTest, AClickAsksBeforeItReplacesAnUnsavedIconAndRefusesBadItems) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b4.ico"));
    ed->Containers[0].Changed = true;
    listOf(3);
    const QString gone = desk + QStringLiteral("/gone.txt");
    ed->IconsListItems[1].FileSpec = gone;
    ed->IconsListItems[2].Valid = false;

    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->picIconsList_MouseUp(1, 0, 10, 10);
    ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].contains(QLatin1String("not saved")));
    EXPECT_EQ(ed->Containers[0].FileSpec, Fx().path("b4.ico"));
    EXPECT_FALSE(ed->IconsListMarkShown);

    const float colW = float(std::nearbyint(ed->picIconsList.ScaleWidth() / 3));
    ed->picIconsList_MouseUp(1, 0, colW + 5, 10);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              gone + QStringLiteral(" file missing.\r\n"));
    ed->picIconsList_MouseUp(2, 0, 2 * colW + 5, 10);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("Invalid icon/cursor file.\r\n\r\n"));
    EXPECT_EQ(ed->ShownPanel(), 1);
    // Edges and outside: nothing.
    const size_t n = ui::MsgBoxService::Prompts().size();
    ed->picIconsList_MouseUp(1, 0, 0, 10);
    ed->picIconsList_MouseUp(1, 0, 10, 0);
    ed->picIconsList_MouseUp(1, 0, 10, 60 * 16);
    EXPECT_EQ(size_t(ui::MsgBoxService::Prompts().size()), n);

    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->picIconsList_MouseUp(1, 0, 10, 10);
    EXPECT_EQ(ed->Containers[0].FileSpec, gDataFolder + QStringLiteral("notes_Extract"));
}

// Stand-ins for the extraction windows, handing their results back as the real ones do: the library
// extractor hands a file over through the editor's target; the animated-cursor extractor leaves its
// frame's path in gDialogString.
class StandInAniExtract : public ui::Form {
public:
    StandInAniExtract() : Form(QStringLiteral("frmQvIconAniExtract")) {}
    void Form_Activate() override {
        gDialogString.clear();
        if (source.isEmpty())
            return;
        const QString t = ProgramTempFolder() + QStringLiteral("tmpExtractAni.cur");
        QFile::remove(t);
        QFile::copy(source, t);
        gDialogString = t;
    }
    static inline QString source;
};

TEST_F(IconsListTest, ExtractMenuHandOvers) {
    REQUIRE_FIXTURES();
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAniExtract"),
                                   [] { return std::make_unique<StandInAniExtract>(); });
    StandInAniExtract::source.clear();
    ui::MsgBoxService::ClearLog();
    ed->mnuExtractSub_Click(3);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_FALSE(ed->Containers[0].Occupied);
    StandInAniExtract::source = Fx().path("cur.cur");
    ed->mnuExtractSub_Click(3);
    const IconContainer &r = ed->Containers[0];
    EXPECT_TRUE(r.IsCursor);
    EXPECT_EQ(r.FileSpec, QStringLiteral("(Extracted from ANI)"));
    EXPECT_EQ(r.Source, QStringLiteral("ANI frame"));
    EXPECT_TRUE(r.Changed);
    EXPECT_EQ(ed->lblStatusPanel(0).Caption(), QStringLiteral("FromAni"));
    EXPECT_FALSE(QFileInfo::exists(ProgramTempFolder() + QStringLiteral("tmpExtractAni.cur")));

    // A file outside the private temporary folder is loaded but never deleted.
    const QString mine = tmp.path() + QStringLiteral("/mine.ico");
    ASSERT_TRUE(QFile::copy(Fx().path("b8.ico"), mine));
    ed->picPanelShow_Click(4);
    ed->LoadFromExtract(mine, 4);
    EXPECT_EQ(ed->Containers[4].FileSpec, QStringLiteral("(Extracted)"));
    EXPECT_TRUE(QFileInfo::exists(mine));
    ed->LoadFromExtract(mine, 6);
    ed->LoadFromExtract(mine, -1);
    EXPECT_TRUE(QFileInfo::exists(mine));

    // The animated-cursor panel: No stops the command.
    ed->picANIContainer(0).setVisible(true);
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuExtractSub_Click(6);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(ui::MsgBoxService::Prompts().size() - 1),
              QStringLiteral("Terminate current animated cursor panel?\r\n"));
    EXPECT_NE(ed->ShownPanel(), 1);
    EXPECT_TRUE(ed->picANIContainer(0).Visible());
}

// Whatever road brings a file into a container whose icon is changed (the extraction windows'
// hand-overs, the multi-item window's Load into a container other than the current one, File > Open
// of a multi-item file whose item the chooser loads), the editor's question comes once: Cancel keeps
// the icon with its edit, No lets the file in; a road that asked before its dialog is not asked again.
TEST_F(IconsListTest, EveryLoadOverAChangedIconAsksFirstAndOnce) {
    REQUIRE_FIXTURES();
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconAniExtract"),
                                   [] { return std::make_unique<StandInAniExtract>(); });
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconMulti"),
                                   [this] { return std::make_unique<StandInItemChooser>(*ed); });
    const QString ask = QStringLiteral("Save current icon to file?");
    const auto handOver = [](const QString &temp) {
        QFile::remove(temp);
        EXPECT_TRUE(QFile::copy(Fx().path("b8.ico"), temp));
        return temp;
    };
    struct Road {
        const char *name;
        int16_t current, target; // the current container before the road, the one it loads
        std::function<void()> run;
        std::function<bool(const IconContainer &)> arrived;
    };
    const Road roads[] = {
        {"the library extractor's Select", 0, 3,
         [&] {
             const QString t = handOver(ProgramTempFolder() + QStringLiteral("tmpDLLExtractIco.ico"));
             IIconExtractTarget::Current()->picPanelShow_Click(3);
             IIconExtractTarget::Current()->LoadFromExtract(t, 3);
         },
         [](const IconContainer &r) { return r.FileSpec == QLatin1String("(Extracted)"); }},
        {"Extract > Cursors From ANI", 2, 2,
         [&] {
             StandInAniExtract::source = Fx().path("cur.cur");
             ed->mnuExtractSub_Click(3);
         },
         [](const IconContainer &r) { return r.IsCursor; }},
        {"the multi-item window's Load", 0, 2,
         [&] {
             const QString t = handOver(ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico"));
             gFileToOpen = Fx().path("multi.ico");
             IIconMultiTarget::Current()->picPanelShow_Click(2);
             IIconMultiTarget::Current()->LoadFromMultiIcon(t, 2);
         },
         [](const IconContainer &r) { return r.MultiItem; }},
        {"File > Open of a multi-item file", 1, 1,
         [&] {
             ui::DialogService::PushPath(Fx().path("multi.ico"));
             ed->mnuFileSub_Click(1);
         },
         [](const IconContainer &r) { return r.MultiItem; }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // The target holds an icon with an edit of its own; the road starts from the current one.
        ed->picPanelShow_Click(road.target);
        for (IconContainer &c : ed->Containers)
            c.Changed = c.Unsaved = false;
        ASSERT_TRUE(Load("b4.ico"));
        gdi::SetPixelV(ed->picImage.hDC(), 0, 0, 0x123456);
        ed->picImage.setPicture(ed->picImage.Image());
        ed->Containers[size_t(road.target)].Changed = true;
        ed->CommitEditsToContainer();
        ed->picPanelShow_Click(road.current);

        for (const int16_t answer : {ui::vbCancel, ui::vbNo}) {
            ui::MsgBoxService::Reset();
            ui::MsgBoxService::PushAnswer(answer);
            road.run();
            ui::DialogService::Reset();
            ui::DialogService::setScripted(true);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{ask}) << "answer " << answer;
            EXPECT_EQ(ui::MsgBoxService::PendingAnswers(), 0u);
            const IconContainer &r = ed->Containers[size_t(road.target)];
            if (answer == ui::vbCancel) {
                EXPECT_EQ(r.BPP, 4) << "the icon stays";
                EXPECT_TRUE(r.Changed);
                EXPECT_EQ(Px(ed->picPanelImage(road.target), 0, 0), 0x123456u) << "with its edit";
            } else {
                EXPECT_TRUE(road.arrived(r)) << "No lets the file in";
            }
        }
    }
}

// Import: the import window leaves the planes in picTemp and picTemp2.
class StandInImport : public ui::Form {
public:
    explicit StandInImport(frmQvIconEdit &ed) : Form(QStringLiteral("frmQvIconImport")), ed_(ed) {}
    void Form_Activate() override {
        modeSeen = gDialogMode;
        if (cancel) {
            gCancelFlag = -1;
            return;
        }
        SizePictureBoxClient(ed_.picTemp, 48, 48);
        SizePictureBoxClient(ed_.picTemp2, 48, 48);
        ed_.picTemp.Line(0, 0, 48, 48, 0x00FF00, ui::Canvas::LineKind::BoxFill);
        ed_.picTemp2.Line(0, 0, 48, 48, 0, ui::Canvas::LineKind::BoxFill);
        ed_.picTemp.setPicture(ed_.picTemp.Image());
        ed_.picTemp2.setPicture(ed_.picTemp2.Image());
        gAlphaPlane.redim(0, 47, 0, 47);
        for (int x = 0; x < 48; ++x)
            for (int y = 0; y < 48; ++y)
                gAlphaPlane(x, y) = uint8_t(x * 5);
        gDialogString = QStringLiteral("48/48");
    }
    static inline bool cancel = false;
    static inline int16_t modeSeen = -1;

private:
    frmQvIconEdit &ed_;
};

TEST_F(IconsListTest, ImportTakesTheWindowsPlanesAndAlpha) {
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconImport"),
                                   [this] { return std::make_unique<StandInImport>(*ed); });
    StandInImport::cancel = true;
    ed->mnuFileSubImportSub_Click(1);
    EXPECT_EQ(StandInImport::modeSeen, 1);
    EXPECT_FALSE(ed->Containers[0].Occupied);
    StandInImport::cancel = false;
    ed->mnuFileSubImportSub_Click(0);
    EXPECT_EQ(StandInImport::modeSeen, 0);
    const IconContainer &r = ed->Containers[0];
    EXPECT_TRUE(r.Occupied);
    EXPECT_EQ(r.Source, QStringLiteral("Imported"));
    EXPECT_EQ(r.FileSpec, QStringLiteral("(Imported)"));
    EXPECT_EQ(r.BPP, 32);
    EXPECT_EQ(r.ColorCount, -1);
    EXPECT_TRUE(r.HasAlpha);
    EXPECT_TRUE(r.Unsaved);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(r.IconWidth, 48);
    EXPECT_EQ(ed->lblStatusPanel(3).Caption(), QStringLiteral("48 x 48"));
    // 0..25 become 255; the rest keep their value.
    EXPECT_EQ(ed->WorkingAlpha[0](0, 0), 255);
    EXPECT_EQ(ed->WorkingAlpha[0](5, 0), 255);
    EXPECT_EQ(ed->WorkingAlpha[0](6, 0), 30);
    EXPECT_EQ(ed->WorkingAlpha[0](47, 9), 235);
    EXPECT_TRUE(ed->LastIconFile.isEmpty());
}

} // namespace
} // namespace icontest
