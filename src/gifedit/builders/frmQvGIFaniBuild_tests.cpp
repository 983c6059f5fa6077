// The assembler: slots bound to positions, the frame-list commands and their limits, the drop test,
// the loader's choices, the header probe (with a bounded JPEG walk), the background-size prompt,
// the built file as gifsicle, giftext and ImageMagick read it, the test run and the hand-backs.
#include "gifedit/builders/frmQvGIFaniBuild.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdi/oversize_testkit.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace giftest {
namespace {

// Image files made once by ImageMagick: three small frames of each kind and the probe's cases.
const QString &Images() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made && dir.isValid() && Have("convert")) {
        made = true;
        auto convert = [&](const QStringList &a) { Tool(QStringLiteral("convert"), a, nullptr, dir.path()); };
        convert({"-size", "40x30", "xc:red", "-fill", "blue", "-draw", "rectangle 0,0 19,14", "a.png"});
        convert({"-size", "30x20", "xc:lime", "-fill", "white", "-draw", "rectangle 5,5 14,14", "b.gif"});
        convert({"-size", "36x28", "xc:yellow", "-quality", "95", "c.jpg"});
        convert({"-size", "640x480", "xc:navy", "-quality", "90", "base.jpg"});
        convert({"-size", "64x48", "xc:teal", "-interlace", "JPEG", "prog.jpg"});
        convert({"-size", "300x100", "xc:orange", "wide.png"});
        convert({"-size", "640x480", "gradient:red-blue", "big.gif"});
        QFile t(dir.path() + QStringLiteral("/text.bmp"));
        if (t.open(QIODevice::WriteOnly))
            t.write("not a bitmap\n");
    }
    static const QString path = dir.path() + QStringLiteral("/");
    return path;
}

class BuildTest : public GIFEditTest {
protected:
    void SetUp() override {
        GIFEditTest::SetUp();
        if (IsSkipped())
            return;
        savedGdiPlus = gGdiPlusAvailable;
        savedZlib = gZlibAvailable;
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
    }
    void TearDown() override {
        gGdiPlusAvailable = savedGdiPlus;
        gZlibAvailable = savedZlib;
        GIFEditTest::TearDown();
    }
    bool savedGdiPlus = false;
    int16_t savedZlib = 0;
    void Show(const std::function<void(frmQvGIFaniBuild &)> &act) {
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *w = dynamic_cast<frmQvGIFaniBuild *>(&f)) {
                if (w->FirstActivation)
                    w->Form_Activate();
                act(*w);
                if (w->IsLoaded())
                    w->cmdButton_Click(6);
            }
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniBuild")));
    }
    // Opens a folder and highlights the named files, pressing the first of them (its thumbnail).
    static void Pick(frmQvGIFaniBuild &w, const QString &folder, const QStringList &names) {
        w.cboPattern.setListIndex(1);
        w.FolList.setPath(folder);
        w.FolList_Change();
        for (int32_t i = 0; i < w.lisFiles.ListCount(); ++i)
            w.lisFiles.setSelected(i, names.contains(w.lisFiles.List(i)));
        for (int32_t i = 0; i < w.lisFiles.ListCount(); ++i)
            if (names.contains(w.lisFiles.List(i))) {
                w.lisFiles.setListIndex(i);
                w.lisFiles.setSelected(i, true);
                break;
            }
        w.lisFiles_MouseDown(1);
        w.lisFiles.Drag(0);
    }
    // A click on the file as the frame list's one entry gives the window's message for a picture
    // that does not load, and takes the entry off the list.
    static bool RefusedWhenClicked(frmQvGIFaniBuild &w, const QString &f) {
        w.lisEntries.Clear();
        w.lisEntries.AddItem(f);
        ui::MsgBoxService::ClearLog();
        w.lisEntries.setListIndex(0); // the click
        const QStringList said = Prompts();
        const bool ok =
            said == QStringList{f + "\r\nUnable to load this file, due to size or other reasons.\r\n"} &&
            w.lisEntries.ListCount() == 0;
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(said.join('|')));
        return ok;
    }
    static QStringList Entries(const frmQvGIFaniBuild &w) {
        QStringList l;
        for (int32_t i = 0; i < w.lisEntries.ListCount(); ++i)
            l << w.lisEntries.List(i);
        return l;
    }
};

TEST_F(BuildTest, JPEGHeaderWalkAndTheProbe) {
    const QString d = Images();
    int32_t w = -1, h = -1;
    ReadJPEGDimensions(d + "base.jpg", w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    w = h = -1;
    ReadJPEGDimensions(d + "prog.jpg", w, h); // progressive: no SOF0
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Not FF D8: unchanged. A segment running past the end, or a header cut short, is never read
    // past the bytes present.
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        int32_t w, h;
    } cases[] = {
        {{0x89, 'P', 'N', 'G'}, false, -1, -1},
        {{0xFF, 0xD8}, true, 0, 0},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 1, 2}, true, 0, 0},
        {{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0x01, 0x02, 0x03, 0x04, 3,
          0,    0,    0,    0,    0,    0,    0, 0,    0,    0,    0,    0},
         true,
         0x0304,
         0x0102},
        {{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0x01}, true, 0, 0},
        // Fill bytes before a marker are passed over.
        {{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x11, 8, 0x01, 0x02, 0x03, 0x04, 3,
          0,    0,    0,    0,    0,    0,    0,    0,    0, 0,    0,    0,    0,    0},
         true,
         0x0304,
         0x0102},
    };
    for (const Case &c : cases) {
        int32_t cw = -1, ch = -1;
        EXPECT_EQ(ReadJPEGDimensionsFromBytes(c.bytes, cw, ch), c.ok);
        EXPECT_EQ(cw, c.w);
        EXPECT_EQ(ch, c.h);
    }
    Show([&](frmQvGIFaniBuild &f) {
        struct P {
            const char *name;
            int32_t w, h;
        } probes[] = {{"wide.png", 300, 100},
                      {"text.bmp", 200, 200},
                      {"base.jpg", 640, 480},
                      {"prog.jpg", 0, 0},
                      {"b.gif", 30, 20}};
        for (const P &p : probes) {
            int32_t pw = -1, ph = -1;
            f.GetImageFileSize(d + p.name, pw, ph);
            EXPECT_EQ(pw, p.w) << p.name;
            EXPECT_EQ(ph, p.h) << p.name;
        }
        int32_t pw = 7, ph = 7;
        f.GetImageFileSize(d + "missing.png", pw, ph);
        EXPECT_EQ(pw, 7);
        // A name ending in no extension the window takes is no picture to the probe and the loader,
        // whatever its bytes; a JPEG whose first marker follows a fill byte, named .png, or a long
        // run of them, named .gif, is the JPEG to both.
        const QString bak = d + "photo.JPG.bak", x = d + "g.x", backup = d + "photo.png.~1~",
                      filled = d + "filled.png", longFilled = d + "long-filled.gif";
        ASSERT_TRUE(misnamed::WriteFile(bak, misnamed::JPEGBytes()) &&
                    misnamed::WriteFile(x, misnamed::GIFBytes()) &&
                    misnamed::WriteFile(backup, misnamed::PNGBytes()) &&
                    misnamed::WriteFile(filled, misnamed::FilledJPEGBytes()) &&
                    misnamed::WriteFile(longFilled, misnamed::FilledJPEGBytes(misnamed::kLongFillRun)));
        for (const QString &p : {bak, x, backup}) {
            pw = ph = 7;
            f.GetImageFileSize(p, pw, ph);
            EXPECT_EQ(pw, 200) << p.toStdString();
            EXPECT_EQ(ph, 200) << p.toStdString();
            EXPECT_FALSE(f.LoadImageFileForFrame(p)) << p.toStdString();
        }
        // A name without an extension is tried as a TIFF file (the graphics library's read).
        const QString bare = d + "scan";
        ASSERT_TRUE(misnamed::WriteFile(bare, misnamed::TIFFBytes(d + "scratch.tif")));
        f.GetImageFileSize(bare, pw, ph);
        EXPECT_EQ(pw, misnamed::kSide);
        EXPECT_TRUE(f.LoadImageFileForFrame(bare));
        EXPECT_EQ(f.LoadedImage.DIBWidth(), misnamed::kSide);
        for (const QString &p : {filled, longFilled}) {
            pw = ph = 7;
            f.GetImageFileSize(p, pw, ph);
            EXPECT_EQ(pw, misnamed::kSide) << p.toStdString();
            EXPECT_EQ(ph, misnamed::kSide) << p.toStdString();
            EXPECT_TRUE(f.LoadImageFileForFrame(p)) << p.toStdString();
            EXPECT_EQ(f.LoadedImage.DIBWidth(), misnamed::kSide) << p.toStdString();
        }
        // The loader: its own size at 32 bits; a text file fails; PNG without the graphics library
        // goes through the PNG codec, TIFF then fails.
        EXPECT_TRUE(f.LoadImageFileForFrame(d + "a.png"));
        EXPECT_EQ(f.LoadedImage.DIBWidth(), 40);
        EXPECT_EQ(f.LoadedImage.DIBbpp(), 32);
        EXPECT_FALSE(f.LoadImageFileForFrame(d + "text.bmp"));
        gGdiPlusAvailable = false;
        EXPECT_TRUE(f.LoadImageFileForFrame(d + "wide.png"));
        EXPECT_EQ(f.LoadedImage.DIBWidth(), 300);
        gZlibAvailable = 0;
        EXPECT_FALSE(f.LoadImageFileForFrame(d + "wide.png"));
        gGdiPlusAvailable = true;
    });
}

TEST_F(BuildTest, DefaultsSettingsLineAndPositionLists) {
    const QString d = Images();
    Show([&](frmQvGIFaniBuild &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Assemble Frames From Files Into Animated GIF"));
        EXPECT_EQ(w.cboDelay.Text(), QStringLiteral("9"));
        EXPECT_EQ(w.BackgroundWidth, 200);
        EXPECT_EQ(w.lblFileCount.Caption(), QStringLiteral("Frame Count:  0"));
        EXPECT_EQ(w.EntryDelay[119], 9);
        EXPECT_EQ(w.EntryDisposal[0], 2);
        EXPECT_FALSE(w.cmdButton(4).Visible());
        Pick(w, d, {"a.png", "b.gif", "c.jpg"});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries.ListCount(), 3);
        EXPECT_EQ(w.lblFileCount.Caption(), QStringLiteral("Frame Count:  3"));
        w.lisEntries.setListIndex(2);
        w.lisEntries_Click();
        const QString B(6, ' ');
        EXPECT_EQ(w.txbSetting.Text(), QStringLiteral("3") + B + B + "[0, 0]" + B + "Delay:  9" + B +
                                           "Palette:  Local" + B + "To background" + B + "Transp: N");
        EXPECT_EQ(w.EntryHint(1), QStringLiteral("2---> ") + w.lisEntries.List(1));
        // Position lists follow the background: 32 gives one disabled "0", 33 "0" to "13".
        w.BackgroundWidth = 32;
        w.BackgroundHeight = 33;
        w.FillPositionLists();
        EXPECT_EQ(w.cboPosLeft.ListCount(), 1);
        EXPECT_FALSE(w.cboPosLeft.Enabled());
        EXPECT_EQ(w.cboPosTop.ListCount(), 14);
        EXPECT_TRUE(w.cboPosTop.Enabled());
        // The swatch tooltip.
        w.picTranspColor.setBackColor(0x0000FF);
        w.picTranspColor_MouseMove();
        EXPECT_EQ(w.picTranspColor.ToolTipText(), QStringLiteral("hFF    RGB(255, 0, 0)"));
    });
    // The folder is kept for the next time.
    EXPECT_EQ(ReadIniString("Last Folder", "GIFaniBuildLactFolder", "", gDataFolder + "Quillora.ini") + "/",
              d);
}

TEST_F(BuildTest, SlotsStayWithPositionsAndTheListCommands) {
    const QString d = Images();
    Show([&](frmQvGIFaniBuild &w) {
        Pick(w, d, {"a.png", "b.gif", "c.jpg", "wide.png", "base.jpg"});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries.ListCount(), 5);
        // Set with "Set current frame only" on the fourth entry; its slots stay at position 3.
        w.ckbSetSingly.setValue(1);
        w.lisEntries.setListIndex(3);
        w.lisEntries_Click();
        w.cboDelay.setListIndex(40);
        w.cboTransparent.setListIndex(0);
        w.cboDisposal.setListIndex(1);
        w.cmdSet_Click();
        EXPECT_EQ(w.EntryDelay[3], 40);
        EXPECT_TRUE(w.EntryTransparent[3]);
        EXPECT_EQ(w.EntryDelay[2], 9);
        const QStringList before = Entries(w);
        for (int32_t j = 0; j < 5; ++j)
            w.lisEntries.setSelected(j, j == 3);
        w.lisEntries.setListIndex(3);
        w.cmdShift_Click(0); // up
        const QStringList after = Entries(w);
        EXPECT_EQ(after[2], before[3]);
        EXPECT_EQ(after[3], before[2]);
        EXPECT_EQ(w.EntryDelay[3], 40);
        EXPECT_EQ(w.EntryDisposal[3], 1);
        EXPECT_EQ(w.lisEntries.ListIndex(), 2);
        // Up on the first, Down on the last: unchanged.
        for (auto [at, dir] : {std::pair{0, 0}, std::pair{4, 1}}) {
            for (int32_t j = 0; j < 5; ++j)
                w.lisEntries.setSelected(j, j == at);
            w.lisEntries.setListIndex(at);
            w.cmdShift_Click(int16_t(dir));
            EXPECT_EQ(Entries(w), after);
        }
        // The colour pick with "Set current frame only" clear gives every slot the colour.
        w.ckbSetSingly.setValue(0);
        w.ucViewportA1_NotifyClickData(2, 1, 1, 0x00FF00);
        EXPECT_EQ(w.EntryTranspColor[0], 0x00FF00);
        EXPECT_EQ(w.EntryTranspColor[119], 0x00FF00);
        EXPECT_TRUE(w.lblSetting(4).Caption().startsWith("RGB(0, 255, 0)  (Right click image)"));
        // Remove the highlighted 0 and 3 of five: three left, position 0 highlighted.
        for (int32_t j = 0; j < 5; ++j)
            w.lisEntries.setSelected(j, j == 0 || j == 3);
        w.cmdButton_Click(1);
        EXPECT_EQ(w.lisEntries.ListCount(), 3);
        EXPECT_TRUE(w.lisEntries.Selected(0));
        EXPECT_EQ(w.lblFileCount.Caption(), QStringLiteral("Frame Count:  3"));
        // Nothing highlighted.
        for (int32_t j = 0; j < 3; ++j)
            w.lisEntries.setSelected(j, false);
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(1);
        w.cmdShift_Click(1);
        EXPECT_EQ(Prompts(), QStringList({"No item selected yet.", "No item selected yet"}));
        // An entry whose file has gone is removed when shown.
        const QString gone = gDataFolder + "gone.png";
        QFile::copy(d + "a.png", gone);
        w.lisEntries_OLEDragDrop({gone});
        EXPECT_EQ(w.lisEntries.ListCount(), 4);
        QFile::remove(gone);
        ui::MsgBoxService::ClearLog();
        w.lisEntries.setListIndex(3);
        w.lisEntries_Click();
        EXPECT_EQ(w.lisEntries.ListCount(), 3);
        EXPECT_EQ(Prompts().value(0), gone + "\r\nFile not found\r\n");
    });
}

TEST_F(BuildTest, AddLimitsDuplicatesAndDrops) {
    const QString d = Images();
    Show([&](frmQvGIFaniBuild &w) {
        // Drops: the types test, the 120 limit, a name without extension.
        QStringList drop;
        for (int i = 0; i < 130; ++i)
            drop << d + "a.png";
        w.lisEntries_OLEDragDrop({"/x/photo.Jpe", "/x/notes.txt", "/x/noext"});
        EXPECT_EQ(Entries(w), QStringList({"/x/photo.Jpe", "/x/noext"}).mid(0, w.lisEntries.ListCount()));
        w.lisEntries.Clear();
        gGdiPlusAvailable = false;
        gZlibAvailable = 0;
        EXPECT_FALSE(frmQvGIFaniBuild::DropTypes().contains(".PNG"));
        gZlibAvailable = -1;
        EXPECT_TRUE(frmQvGIFaniBuild::DropTypes().contains(".PNG"));
        EXPECT_FALSE(frmQvGIFaniBuild::DropTypes().contains(".TIF"));
        gGdiPlusAvailable = true;
        w.lisEntries_OLEDragDrop(drop);
        EXPECT_EQ(w.lisEntries.ListCount(), 120);
        // 118 entries and five highlighted files: two appended, then the full list refuses.
        w.lisEntries.RemoveItem(119);
        w.lisEntries.RemoveItem(118);
        Pick(w, d, {"a.png", "b.gif", "c.jpg", "wide.png", "base.jpg"});
        w.cmdButton_Click(0);
        EXPECT_EQ(w.lisEntries.ListCount(), 120);
        EXPECT_EQ(w.lblFileCount.Caption(), QStringLiteral("Frame Count:  120"));
        Pick(w, d, {"a.png"});
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(0);
        EXPECT_EQ(Prompts().value(0), QStringLiteral("Maximum is 120\r\n"));
        // Duplicates, letter case ignored, when disallowed.
        w.lisEntries.Clear();
        w.ckbDisallowDuplicateFiles.setValue(1);
        w.lisEntries_OLEDragDrop({(d + "A.PNG")});
        Pick(w, d, {"a.png", "b.gif"});
        w.cmdButton_Click(0);
        EXPECT_EQ(w.lisEntries.ListCount(), 2);
        EXPECT_TRUE(IsInListBox(w.lisEntries, d + "b.GIF"));
        EXPECT_FALSE(IsInListBox(w.lisEntries, QString()));
        // The drag from the file list, duplicates allowed: each highlighted file once.
        w.ckbDisallowDuplicateFiles.setValue(0);
        Pick(w, d, {"c.jpg", "wide.png"});
        w.lisEntries_DragDrop(w.lisFiles);
        EXPECT_EQ(w.lisEntries.ListCount(), 4);
        EXPECT_EQ(w.lisEntries.ListIndex(), 3);
        // A file too large for the thumbnail: the Add command then refuses.
        w.FolList_Change();
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(0);
        EXPECT_TRUE(Prompts().value(0).startsWith("No file yet or unable to load the file"));
    });
}

// A press on a broken file among highlighted ones: the message, and the highlighting stays, so that
// a press on a good one previews it and Add takes them all (the build reports the broken one).
TEST_F(BuildTest, AFailedPreviewKeepsTheHighlightedFiles) {
    const QString d = Images();
    Show([&](frmQvGIFaniBuild &w) {
        w.cboPattern.setListIndex(1); // all supported formats
        w.FolList.setPath(d);
        w.FolList_Change();
        const QStringList names = {"a.png", "b.gif", "text.bmp"};
        int32_t broken = -1, good = -1;
        for (int32_t i = 0; i < w.lisFiles.ListCount(); ++i) {
            const QString n = w.lisFiles.List(i);
            w.lisFiles.setSelected(i, names.contains(n));
            broken = n == "text.bmp" ? i : broken;
            good = n == "a.png" ? i : good;
        }
        ASSERT_GE(broken, 0);
        ASSERT_GE(good, 0);
        ASSERT_EQ(w.lisFiles.SelCount(), 3);
        w.lisFiles.setListIndex(broken);
        w.lisFiles.setSelected(broken, true);
        ui::MsgBoxService::ClearLog();
        w.lisFiles_MouseDown(1);
        EXPECT_EQ(Prompts().value(0),
                  d + "text.bmp\r\nUnable to load this file, due to size or other reasons.\r\n");
        EXPECT_EQ(w.lisFiles.SelCount(), 3);
        w.lisFiles.setListIndex(good);
        w.lisFiles.setSelected(good, true);
        w.lisFiles_MouseDown(1);
        w.lisFiles.Drag(0);
        w.cmdButton_Click(0);
        EXPECT_EQ(w.lisEntries.ListCount(), 3);
    });
}

TEST_F(BuildTest, BuildWritesTheFramesAndHandsTheFileBack) {
    if (!Have("gifsicle"))
        GTEST_SKIP();
    const QString d = Images();
    const QString out = gDataFolder + "built.gif";
    Show([&](frmQvGIFaniBuild &w) {
        Pick(w, d, {"a.png", "b.gif", "c.jpg"});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries.ListCount(), 3);
        // Frame 2 (b.gif) transparent on white, delay 25, disposal none; the others the defaults.
        w.ckbSetSingly.setValue(1);
        w.lisEntries.setListIndex(1);
        w.lisEntries_Click();
        w.cboDelay.setListIndex(25);
        w.cboTransparent.setListIndex(0);
        w.cboDisposal.setListIndex(1);
        w.picTranspColor.setBackColor(0xFFFFFF);
        w.cmdSet_Click();
        // The prompt offers the largest frame, 40 x 30; Cancel ends the command.
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbCancel);
        w.cmdButton_Click(5);
        ASSERT_FALSE(Prompts().isEmpty());
        EXPECT_TRUE(
            Prompts()[0].startsWith("Background size set is 200 x 200, but the largest frame per listed "
                                    "files is 40 x 30."));
        EXPECT_TRUE(Prompts()[0].endsWith("Set to 40 x 30?\r\n"));
        // Saving onto one of the listed files, spelled differently, is refused.
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes});
        ui::DialogService::PushPath(d + "./a.png");
        w.cmdButton_Click(5);
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("You are not allowed to overwrite one of the files to build animated GIF."));
        EXPECT_EQ(w.BackgroundWidth, 40);
        // A failed build leaves an existing target whole.
        QFile::copy(Fixture("ten.gif"), out);
        const QString tmp = gTempFolder;
        gTempFolder = gDataFolder + "no-such-folder/";
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(out);
        w.cmdButton_Click(5);
        gTempFolder = tmp;
        EXPECT_TRUE(Tool("gifsicle", {"--info", out}).contains("10 images"));
        EXPECT_TRUE(w.IsLoaded());
        // The whole build.
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(out);
        gDialogMode = 0;
        w.cmdButton_Click(5);
        EXPECT_TRUE(Prompts().last().startsWith("File created:\r\n" + out))
            << Prompts().join('|').toStdString();
    });
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_EQ(gFileToOpen, out);
    bool ok = false;
    const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", out}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(info.contains("3 images")) << info.toStdString();
    EXPECT_TRUE(info.contains("logical screen 40x30")) << info.toStdString();
    EXPECT_TRUE(info.contains("delay 0.25s")) << info.toStdString();
    EXPECT_TRUE(info.contains("disposal asis")) << info.toStdString();
    EXPECT_TRUE(info.contains("transparent")) << info.toStdString();
    EXPECT_FALSE(info.contains("global color table")) << info.toStdString();
    if (Have("giftext")) {
        Tool("giftext", {out}, &ok);
        EXPECT_TRUE(ok);
    }
    // Frame 2 is b.gif's own pixels (it fits); frame 1 is a.png within the quantisation.
    const QByteArray got = Tool("convert", {out + "[1]", "-alpha", "off", "-depth", "8", "rgb:-"});
    const QByteArray want = Tool("convert", {d + "b.gif", "-alpha", "off", "-depth", "8", "rgb:-"});
    EXPECT_EQ(got, want);
    const QByteArray f1 = Tool("convert", {out + "[0]", "-alpha", "off", "-depth", "8", "rgb:-"});
    const QByteArray s1 = Tool("convert", {d + "a.png", "-alpha", "off", "-depth", "8", "rgb:-"});
    ASSERT_EQ(f1.size(), s1.size());
    int worst = 0;
    for (int i = 0; i < f1.size(); ++i)
        worst = std::max(worst, std::abs(int(uint8_t(f1[i])) - int(uint8_t(s1[i]))));
    EXPECT_LE(worst, 8);
}

// The close box pressed while Build reads the frames (they yield) waits for it: the build ends
// before its next frame, nothing is written or handed back, and the window closes once Build has
// returned.
TEST_F(BuildTest, ACloseWhileBuildYieldsWritesNothing) {
    const QString d = Images();
    const QString out = gDataFolder + "built.gif";
    bool loadedAfter = false, loadedAtLast = true;
    Show([&](frmQvGIFaniBuild &w) {
        Pick(w, d, {"a.png", "b.gif", "c.jpg"});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries.ListCount(), 3);
        QPointer<QWidget> window = w.window();
        QTimer::singleShot(0, window, [window] { window->close(); });
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes}); // the background's size, the build
        ui::DialogService::PushPath(out);
        gDialogMode = 0;
        w.cmdButton_Click(5);
        EXPECT_EQ(Prompts().size(), 2) << Prompts().join('|').toStdString();
        EXPECT_EQ(w.cGIFBuild.FramesCount(), 0);
        loadedAfter = w.IsLoaded();
        for (int i = 0; i < 5 && w.IsLoaded(); ++i)
            QCoreApplication::processEvents();
        loadedAtLast = w.IsLoaded();
    });
    EXPECT_TRUE(loadedAfter) << "the close ran inside the build";
    EXPECT_FALSE(loadedAtLast);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(gTempFolder + "tmpConvGIFtmp.gif"));
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(BuildTest, TestRunFollowsTheDelaysAndExitHandsNothingBack) {
    const QString d = Images();
    Show([&](frmQvGIFaniBuild &w) {
        Pick(w, d, {"a.png", "c.jpg"});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries.ListCount(), 2);
        w.ckbSetSingly.setValue(1);
        w.lisEntries.setListIndex(1);
        w.lisEntries_Click();
        w.cboDelay.setListIndex(0);
        w.cmdSet_Click();
        ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbYes});
        w.cmdButton_Click(3);
        ASSERT_TRUE(w.Timer1.Enabled());
        EXPECT_FALSE(w.cmdButton(3).Visible());
        EXPECT_EQ(w.cGIFBuild.FramesCount(), 2);
        w.Timer1_Timer();
        EXPECT_EQ(w.TestRunFrame, 1);
        EXPECT_EQ(w.Timer1.Interval(), 90);
        w.Timer1_Timer();
        EXPECT_EQ(w.TestRunFrame, 2);
        EXPECT_EQ(w.Timer1.Interval(), 0); // delay 0: stays on this frame
        w.cmdButton_Click(4);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_EQ(w.cGIFBuild.FramesCount(), 0);
        EXPECT_EQ(w.lisEntries.ListIndex(), 1);
        gFileToOpen = "something";
        gDialogMode = 1;
    });
    EXPECT_EQ(gDialogMode, 0);
}

// The found files that state a huge picture in a few bytes (a PNG called .jpg whose text chunk
// claims a gigabyte, a GIF and a BMP that hold a few bytes of their millions of pixels) load as no
// frame, within 64 MB.
TEST_F(BuildTest, FilesStatingHugePicturesLoadAsNoFrameWithinBoundedMemory) {
    Show([&](frmQvGIFaniBuild &w) {
        gditest::ExpectFoundFilesWithinResident(
            gditest::FoundHugeClaims(), size_t(64) << 20,
            [&](const QString &f) { return !w.LoadImageFileForFrame(f); });
    });
}

// A click on an entry of the frame list loads its picture. The hostile TIFFs (codings whose bytes
// bound nothing, blocks sharing their bytes, pages of a quarter gigapixel in a few kilobytes) under
// their names and others', and a legal page of 5000 x 5000 (within the program's limit, over the
// frame's 3,000,000 pixels), are refused on the size they state before anything of it is decoded:
// the window's message, the entry taken off the list, within 150 MB (the page of 5000 x 5000 within
// 40 MB). A BigTIFF is no picture of any reader: the same message.
TEST_F(BuildTest, HostileTiffsClickedInTheFrameListAreRefusedOnTheSizeTheyState) {
    static QTemporaryDir dir;
    const QString over = dir.filePath(QStringLiteral("over-5000.tif"));
    ASSERT_TRUE(
        tifftest::WriteFlatPage(over, {5000, 5000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 64}));
    Show([&](frmQvGIFaniBuild &w) {
        const auto refused = [&](const QString &f) { return RefusedWhenClicked(w, f); };
        gditest::ExpectFoundFilesWithinResident(tifftest::HostileTiffs(true), size_t(150) << 20, refused);
        gditest::ExpectFoundFilesWithinResident({over}, size_t(40) << 20, refused);
    });
}

// Pictures that state more than the frame's 3,000,000 pixels in a few bytes, in every format the
// window takes (a GIF screen, a cut baseline and a progressive JPEG, RLE4 and RLE8 bitmaps, a PNG,
// a TIFF, an icon named .gif or .bmp), clicked in the frame list: each is refused on the size it
// states within 32 MB, with the window's message, the entry taken off the list.
TEST_F(BuildTest, PicturesStatingMoreThanTheFrameLimitAreRefusedBeforeTheyAreDecoded) {
    static QTemporaryDir dir;
    const oversize::Bytes png = oversize::FlatPNG(5000, 5000);
    const struct {
        const char *name;
        oversize::Bytes bytes;
    } cases[] = {
        {"gif-screen-5000.gif", oversize::GIFScreen(5000, 5000)},
        {"gif-screen-2000.gif", oversize::GIFScreen(2000, 2000)},
        {"jpeg-cut-5000.jpg", oversize::StatedJPEG(5000, 5000, false)},
        {"jpeg-cut-2000.jpeg", oversize::StatedJPEG(2000, 2000, false)},
        {"jpeg-progressive-5000.jpe", oversize::StatedJPEG(5000, 5000, true)},
        {"bmp-rle4-5000.bmp", oversize::RleBMP(5000, 5000, 4)},
        {"bmp-rle8-5000.bmp", oversize::RleBMP(5000, 5000, 8)},
        {"png-5000.png", png},
        {"png-5000.apng", png},
        {"ico-png-5000.gif", oversize::IconOfPNG(png)},
        {"ico-png-5000.bmp", oversize::IconOfPNG(png)},
    };
    QStringList files;
    for (const auto &c : cases) {
        files << dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(oversize::Write(files.last(), c.bytes)) << c.name;
    }
    for (const char *name : {"tiff-5000.tif", "tiff-5000.tiff"}) {
        files << dir.filePath(QLatin1String(name));
        ASSERT_TRUE(tifftest::WriteFlatPage(files.last(),
                                            {5000, 5000, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 64}));
    }
    Show([&](frmQvGIFaniBuild &w) {
        gditest::ExpectFoundFilesWithinResident(files, size_t(32) << 20,
                                                [&](const QString &f) { return RefusedWhenClicked(w, f); });
    });
}

// Legal pictures within the frame limit load in every format the window takes, pixel for pixel as
// ImageMagick reads the same file: its rose (70 x 46) written by it as a bitmap of 24 bits and in
// RLE8, a GIF, a JPEG (under each of its names), a PNG and an APNG, a TIFF under both its names and
// an icon named .gif; the suite's RLE4 and RLE8 bitmaps; and a bitmap of 2000 x 1500 (the frame's
// 3,000,000 pixels), while one of 2000 x 1501 does not load.
TEST_F(BuildTest, LegalPicturesLoadInEveryFormatAsImageMagickReadsThem) {
    if (!Have("convert"))
        GTEST_SKIP() << "ImageMagick's convert is needed";
    static QTemporaryDir dir;
    const auto made = [&](const QStringList &args, const QString &name, const QString &coder = {}) {
        const QString path = dir.filePath(name);
        bool ok = false;
        Tool(QStringLiteral("convert"), args + QStringList{coder + path}, &ok);
        EXPECT_TRUE(ok) << name.toStdString();
        return path;
    };
    struct Case {
        QString file, reference; // what ImageMagick reads (the icon by its own coder)
    };
    const QStringList rose{"rose:"};
    const QString gif = made(rose, "rose.gif"), jpg = made(rose + QStringList{"-quality", "90"}, "rose.jpg"),
                  png = made(rose, "rose.png"), tif = made(rose, "rose.tif"),
                  bmp = made(rose + QStringList{"-type", "TrueColor"}, "rose.bmp"),
                  rle8 = made(rose + QStringList{"-colors", "200", "-compress", "RLE"}, "rose-rle8.bmp",
                              "BMP3:");
    const auto copy = [&](const QString &from, const char *name) {
        const QString to = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(QFile::copy(from, to));
        return to;
    };
    std::vector<Case> cases = {{gif, gif},
                               {jpg, jpg},
                               {copy(jpg, "rose.jpeg"), jpg},
                               {copy(jpg, "rose.jpe"), jpg},
                               {png, png},
                               {copy(png, "rose.apng"), png},
                               {tif, tif},
                               {copy(tif, "rose.tiff"), tif},
                               {bmp, bmp},
                               {rle8, rle8}};
    const QString icon = made(rose + QStringList{"-resize", "48x48!"}, "rose.ico");
    cases.push_back({copy(icon, "icon.gif"), QStringLiteral("ico:") + icon});
    for (const char *name : {"pal4rle.bmp", "pal8rle.bmp"}) {
        const QString suite = QStringLiteral(QUILLORA_TESTDATA_DIR "/bmpsuite/g/") + QLatin1String(name);
        cases.push_back({suite, suite});
    }
    const QString limit =
        made({"-size", "2000x1500", "gradient:red-blue", "-type", "TrueColor"}, "limit.bmp");
    const QString over = made({"-size", "2000x1501", "xc:red", "-type", "TrueColor"}, "over.bmp");
    cases.push_back({limit, limit});
    Show([&](frmQvGIFaniBuild &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file.toStdString());
            ASSERT_TRUE(w.LoadImageFileForFrame(c.file));
            const int32_t wd = w.LoadedImage.DIBWidth(), ht = w.LoadedImage.DIBHeight();
            QProcess p;
            p.start(QStringLiteral("convert"), {c.reference, "-depth", "8", "rgb:-"});
            ASSERT_TRUE(p.waitForFinished(60000));
            const QByteArray rgb = p.readAllStandardOutput();
            ASSERT_EQ(rgb.size(), qsizetype(wd) * ht * 3);
            const gdi::HDC dc = w.LoadedImage.DIBhDC();
            int wrong = 0;
            for (int32_t y = 0; y < ht; ++y)
                for (int32_t x = 0; x < wd; ++x) {
                    const auto *q =
                        reinterpret_cast<const uint8_t *>(rgb.constData()) + (qsizetype(y) * wd + x) * 3;
                    wrong += (gdi::GetPixel(dc, x, y) & 0xFFFFFF) !=
                             (uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
                }
            EXPECT_EQ(wrong, 0);
        }
        EXPECT_FALSE(w.LoadImageFileForFrame(over));
    });
}

// A legal TIFF of 2000 x 1500 pixels (the frame limit) loads with its own pixels.
TEST_F(BuildTest, ATiffAtTheFrameLimitLoadsPixelExact) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.tif"));
    ASSERT_TRUE(tifftest::Write16BitRGB(path, 2000, 1500, COMPRESSION_LZW));
    Show([&](frmQvGIFaniBuild &w) {
        ASSERT_TRUE(w.LoadImageFileForFrame(path));
        ASSERT_EQ(w.LoadedImage.DIBWidth(), 2000);
        ASSERT_EQ(w.LoadedImage.DIBHeight(), 1500);
        const gdi::HDC dc = w.LoadedImage.DIBhDC();
        int wrong = 0;
        for (int32_t y = 0; y < 1500; ++y)
            for (int32_t x = 0; x < 2000; ++x)
                wrong += (gdi::GetPixel(dc, x, y) & 0xFFFFFF) !=
                         (uint32_t(tifftest::Channel(x, y, 2)) << 16 |
                          uint32_t(tifftest::Channel(x, y, 1)) << 8 | tifftest::Channel(x, y, 0));
        EXPECT_EQ(wrong, 0);
    });
}

} // namespace
} // namespace giftest
