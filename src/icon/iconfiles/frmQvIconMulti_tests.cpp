// The multi-item window in its six modes: the hand-over of each, the lists and their totals, loading
// an item into a container of a stand-in editor, the add and replace results with their duplicate
// rules, the saves and the conversion, removal, adding from files and reordering (files read back
// by icotool and the byte model), and the choice of an animated cursor's group.
#include "icon/iconfiles/frmQvIconMulti.h"

#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/clsQvDialog.h"
#include "controls/frmDirDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/RegisterIconWindows.h"
#include "icon/iconfiles/IIconMultiTarget.h"
#include "icon/iconfiles/MultiIconLines.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/ui/Constants.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using namespace icotest;

namespace {

// Runs an external program and waits up to 60 seconds for it. A program that cannot be started,
// runs too long, crashes or returns a non-zero code all give false, and out is then left as it
// was. It is filled only after a clean exit, so a caller may read it only when the result is true.
bool Tool(const QString &tool, const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// The stand-in editor: what it was asked, and the one-item file as it was handed over.
struct StandIn : IIconMultiTarget {
    // The vectors grow by one per call, in call order, so index k in loaded, files and entryIndex
    // describes the same hand-over.
    std::vector<int16_t> shown, loaded;
    std::vector<Bytes> files;
    std::vector<int16_t> entryIndex;
    void picPanelShow_Click(int16_t i) override { shown.push_back(i); }
    // The bytes must be read before the file is removed, since the tests examine the one-item file
    // only after the window has closed. The entry index is a global that the next load overwrites,
    // so its value is copied here at the moment of the call.
    void LoadFromMultiIcon(const QString &f, int16_t p) override {
        loaded.push_back(p);
        files.push_back(ReadBytes(f));
        entryIndex.push_back(gMultiIconEntryIndex);
        QFile::remove(f);
    }
    void copyAlphaBytes(int32_t, Array2D<uint8_t> &a) override { a.clear(); }
};

// Builds a square bitmap item whose pixels can be told apart after a save or conversion. Up to 8
// bits it is a checkerboard of palette indices 0 and 1, so black and the given colour; above that
// each pixel is the colour itself. The lambdas capture by value because the entry outlives this
// call.
BmpEntry Square(int32_t s, int32_t bpp, int32_t color = Rgb(200, 30, 40)) {
    BmpEntry e;
    e.w = e.h = s;
    e.bpp = bpp;
    e.palette = {0, color, Rgb(255, 255, 255)};
    e.pixel = [bpp, color](int32_t x, int32_t y) {
        return bpp <= 8 ? uint32_t((x + y) % 2) : uint32_t(color);
    };
    // Only the top left pixel is transparent in the mask. The conversion test counts on it finding
    // alpha 0 there.
    e.transparent = [](int32_t x, int32_t y) { return x == 0 && y == 0; };
    // Alpha depends on the column only and wraps at 256: column 5 gives 35, column 37 gives 259 &
    // 255 = 3.
    e.alpha = [](int32_t x, int32_t) { return uint8_t(x * 7 & 0xFF); };
    return e;
}

DirEntry PngEntry(int32_t s) {
    DirEntry d;
    // The directory stores width and height in one byte each, so 256 does not fit and is written
    // as 0. The tests that read such an entry back therefore expect bWidth to be 0.
    d.w = d.h = uint8_t(s >= 256 ? 0 : s);
    d.bits = 32;
    d.data = PngData(
        s, s, [](int32_t x, int32_t) { return Rgb(x & 255, 10, 20); },
        [](int32_t x, int32_t) { return uint8_t(x & 255); });
    return d;
}

class MultiWindow : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        // File dialogs and message boxes are answered from queues the test fills, so no real
        // dialog waits for a user. The message box service is reset first and only then set to
        // scripted, the same order the add test uses before each of its cases.
        ui::DialogService::setScripted(true);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        gGdiPlusAvailable = true;
        // A folder of this test's own: suites before it may have left gTempFolder on a removed one.
        tempBefore = gTempFolder;
        // The folder name is joined on without a separator, so gDataFolder has to end in a slash.
        // Write depends on the same thing.
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        IIconMultiTarget::setCurrent(&editor);
        dialogBefore = gDialog;
        gDialog = &dialog;
        haveIcotool = !QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty();
    }
    // The editor and the dialog are members of this fixture, so the globals that point to them
    // must be detached before the object goes away. The modal driver is dropped too, as it holds
    // references into a finished Open call. The base class comes last, mirroring SetUp.
    void TearDown() override {
        IIconMultiTarget::setCurrent(nullptr);
        gDialog = dialogBefore;
        gTempFolder = tempBefore;
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        ui::MsgBoxService::Reset();
        AppTest::TearDown();
    }
    // Returns the full path even when the write fails. The failure is recorded by EXPECT, and the
    // test then goes on with a file that may be absent.
    QString Write(const QString &name, const Bytes &b) {
        const QString p = gDataFolder + name;
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    // 16 x 16 at 8 bits, 32 x 32 at 4, 32 x 32 at 8, 48 x 48 at 32 and a 256 x 256 PNG.
    QString Five(const QString &name = QStringLiteral("five.ico")) {
        return Write(name, IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 4)), Entry(Square(32, 8)),
                                        Entry(Square(48, 32)), PngEntry(256)}));
    }
    // Shows the window in a mode as the editor does and lets act work it; the result.
    QString Open(const QString &file, int16_t mode, const QString &handIn,
                 const std::function<void(frmQvIconMulti &)> &act) {
        // Everything passes through globals. The file, the mode and the handed-in text are set
        // before the window is shown, and gDialogString serves both ways: it carries the hand-in
        // on entry and the result once the window is gone. An empty return therefore means that
        // nothing was chosen.
        gFileToOpen = file;
        gIconDialogMode = mode;
        gDialogString = handIn;
        // The driver is called for each modal form, including one opened while act is still
        // running, as the folder dialog is during a split save. It captures act by reference and
        // is valid only during this call, so a test that shows another modal window afterwards
        // must install a driver of its own first.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() == QLatin1String("frmQvIconMulti")) {
                act(static_cast<frmQvIconMulti &>(f));
            } else if (f.Name() == QLatin1String("frmDirDialog")) {
                auto &d = static_cast<frmDirDialog &>(f);
                // folderToPick has to be set, and the folder created, before the action that opens
                // this dialog; otherwise the path cannot be selected.
                EXPECT_TRUE(d.DirListBox1.setPath(folderToPick));
                d.cmdOK.setValue(true);
                // If OK did not close the dialog, Cancel is pressed so that the modal call can
                // still end.
                if (d.IsLoaded())
                    d.cmdCancel.setValue(true);
            }
        });
        EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti")));
        return gDialogString;
    }
    static std::vector<QString> Rows(ui::ListBox &l) {
        std::vector<QString> r;
        for (int32_t i = 0; i < l.ListCount(); ++i)
            r.push_back(l.List(i));
        return r;
    }
    // Reads a file back through the byte model, independently of the window. It uses EXPECT
    // because the fatal ASSERT macros cannot be used in a function that returns a value, so after
    // a failed read the caller still receives a model and should check its count before indexing.
    static MultiIconFile Model(const QString &f) {
        MultiIconFile m;
        EXPECT_TRUE(m.ReadIconFileDirectory(f, [](const QString &) { return false; }));
        return m;
    }
    // icotool -l: one line per entry ("--index=1 --width=16 ...").
    QStringList Listed(const QString &f) {
        QByteArray out;
        if (!Tool(QStringLiteral("icotool"), {QStringLiteral("-l"), f}, &out))
            return {QStringLiteral("icotool failed")};
        return QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    StandIn editor;
    clsQvDialog dialog;
    clsQvDialog *dialogBefore = nullptr;
    QString tempBefore;
    // The checks made with icotool are skipped where the program is not installed; those made
    // through the byte model run everywhere.
    bool haveIcotool = false;
    QString folderToPick;
};

TEST_F(MultiWindow, LoadModeListsItemsAndHandsOneItemFilesToTheEditor) {
    const QString f = Five();
    ui::MsgBoxService::ClearLog();
    const QString r = Open(f, 0, QStringLiteral("2"), [&](frmQvIconMulti &w) {
        EXPECT_EQ(w.Caption(), ShortenPathForDisplay(f, 60));
        EXPECT_TRUE(w.picContainer(0).Visible());
        EXPECT_FALSE(w.picContainer(3).Visible());
        // Five items split into two lists: the four up to 48 pixels can be edited and stand in the
        // upper box, while the 256 pixel PNG goes to the lower one and keeps its number in the
        // file, Ref 5.
        EXPECT_EQ(w.lisIcons(0).ListCount(), 4);
        ASSERT_EQ(w.lisOtherIcons->ListCount(), 1);
        EXPECT_EQ(
            w.lisOtherIcons->List(0),
            QStringLiteral("Ref 5\t32 BPP\t(PNG)\t256 x 256\t(\"Full List\" to view/save/add/convert...)"));
        EXPECT_EQ(w.lisIcons(0).TabStops(), (std::vector<int32_t>{40, 75, 115, 145}));
        EXPECT_EQ(w.lisOtherIcons->TabStops(), (std::vector<int32_t>{30, 55, 80, 95}));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("Total:  5   (4 in box above and 1 in box below)"));
        EXPECT_EQ(w.lisIcons(0).ListIndex(), 2) << "the 32-pixel item of 8 bits first";
        // The handed-in text "2" names the editor's container and becomes the selected entry of
        // this box. It is unrelated to the selected item, which also happens to be index 2 here.
        EXPECT_EQ(w.cboContainerRef->ListIndex(), 2);
        EXPECT_NEAR(w.Height(), frmQvIconMulti::kOpenHeight, 15) << "other sizes shown";
        EXPECT_TRUE(w.picIconInFile(0).Visible());
        EXPECT_EQ(gAlphaPlane.ubound(1), 0) << "the shared alpha plane is reset";
        // The hand-in has already been consumed and cleared by the time the window is up, so
        // leaving without a choice yields an empty result.
        EXPECT_TRUE(gDialogString.isEmpty());

        // The container strip picks by sixths of its width.
        w.picPanelSelect_MouseUp(1, 0, float(w.picPanelSelect->ScaleWidth() - 1), 1);
        EXPECT_EQ(w.cboContainerRef->ListIndex(), 5);
        // Load keeps the window open; the item goes over in a one-item file at offset 22.
        w.cmdLoad_Click(0);
        EXPECT_TRUE(w.IsLoaded());
        // From index 2, the 32-pixel item of 8 bits, Up goes to index 1, the one of 4 bits. The
        // second load then sends that item to container 0, and this time the button with index 1
        // also closes the window.
        w.cmdUp_Click(0);
        EXPECT_EQ(w.lisIcons(0).ListIndex(), 1);
        w.cboContainerRef->setListIndex(0);
        w.cmdLoad_Click(1);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    ASSERT_EQ(editor.loaded.size(), 2u);
    EXPECT_EQ(editor.shown, (std::vector<int16_t>{5, 0}));
    EXPECT_EQ(editor.loaded, (std::vector<int16_t>{5, 0}));
    EXPECT_EQ(editor.entryIndex, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(gFileToOpen, f);
    const MultiIconFile whole = Model(f);
    // The first hand-over was item index 2 and the second item index 1, matching entryIndex above.
    // Each file must hold that item's bytes unchanged behind a directory of one entry: 6 bytes of
    // header plus 16 for the entry give the offset 22.
    for (size_t k = 0; k < 2; ++k) {
        MultiIconFile one;
        ASSERT_TRUE(one.ReadFromBytes(editor.files[k], [](const QString &) { return false; }));
        ASSERT_EQ(one.Count(), 1);
        EXPECT_EQ(one.mEntries[0].dwImageOffset, 22u);
        EXPECT_EQ(one.mHeader.idType, 1);
        EXPECT_EQ(one.mItemBytes[0], whole.mItemBytes[k == 0 ? 2 : 1]);
    }
    EXPECT_FALSE(QFile::exists(ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico")));
}

TEST_F(MultiWindow, NavigationWrapsAndOtherSizesToggle) {
    const QString f = Five();
    Open(f, 0, QString(), [&](frmQvIconMulti &w) {
        EXPECT_FALSE(w.cboContainerRef->Visible()) << "no container handed in";
        ui::ListBox &l = w.lisIcons(0);
        // The upper list has four rows, so Up from row 0 wraps to row 3 and Down from there wraps
        // back to 0. The PNG in the lower list takes no part in this.
        l.setListIndex(0);
        w.cmdUp_Click(0);
        EXPECT_EQ(l.ListIndex(), 3);
        w.cmdDown_Click(0);
        EXPECT_EQ(l.ListIndex(), 0);
        w.imgHideOtherSizes_Click();
        EXPECT_NEAR(w.Height(), frmQvIconMulti::kClosedHeight, 15);
        EXPECT_TRUE(w.imgShowOtherSizes->Visible());
        w.imgShowOtherSizes_Click();
        EXPECT_NEAR(w.Height(), frmQvIconMulti::kOpenHeight, 15);
        w.cmdClose_Click(0);
    });
    EXPECT_TRUE(gDialogString.isEmpty());
}

// Escape leaves the window as its Exit or Close button does, in the load, add and replace modes and
// in the full listing opened on its own; nothing is handed back.
TEST_F(MultiWindow, EscapeLeavesAsTheExitOrCloseButtonDoes) {
    const QString f = Five();
    // These globals describe the icon in the editor, which the add and replace modes compare with
    // the file. The file has 32 x 32 items of 4 and 8 bits but none of 24, so no duplicate rule
    // interferes with the plain exit being tested.
    gIconBPP = 24, gImageWidth = 32, gImageHeight = 32;
    for (const int16_t mode : {0, 1, 2, 3}) {
        bool unloaded = false;
        Open(f, mode, QStringLiteral("2"), [&](frmQvIconMulti &w) {
            uitest::activate(w);
            // The keyboard in the panel's list.
            (mode == 3 ? static_cast<ui::Control &>(*w.lisFullList) : w.lisIcons(mode)).SetFocus();
            QApplication::processEvents();
            uitest::pressKey(Qt::Key_Escape);
            unloaded = !w.IsLoaded();
        });
        EXPECT_TRUE(unloaded) << mode;
        EXPECT_TRUE(gDialogString.isEmpty()) << mode;
    }
}

TEST_F(MultiWindow, OnlyLargeItemsOpenTheFullListingWithItsNotice) {
    const QString f = Write(QStringLiteral("big.ico"), IconFile(1, {PngEntry(256), Entry(Square(256, 8))}));
    Open(f, 0, QStringLiteral("0"), [&](frmQvIconMulti &w) {
        // Mode 0 was asked for, but both items are 256 pixels wide and high, above the 128 limit
        // for editing. The window therefore shows the panel of the full listing and disables the
        // load button, even though the second item is an ordinary bitmap.
        EXPECT_TRUE(w.picContainer(3).Visible());
        EXPECT_EQ(w.lisFullList->ListCount(), 2);
        EXPECT_FALSE(w.cmdLoad(0).Enabled());
        EXPECT_FALSE(w.cmdFullList(0).Enabled());
        EXPECT_TRUE(w.mNoEditableItems);
        w.cmdFullListReturn_Click(); // nothing editable at the start either: closes at once
        EXPECT_FALSE(w.IsLoaded());
    });
    ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(
        QStringLiteral("There is no icon item from 8x8 to 128x128 in file for editing.")));
}

// Icon and cursor files whose entries all name one legal 256 x 256 PNG, stored once: 32767 entries
// of a PNG of one colour (some 700 bytes), 1900 of a PNG of noise (262 KB, a file of 290 KB), and
// 381, the program's 25,000,000 pixels' worth. The window (as the editor opens a multi-item file),
// its full listing and the multi-image picker each run in a child whose resident memory may rise by
// 48 MB and which has half a minute: the cursor's byte model held every entry's copy (the 1900 took
// 509 MB) and listed them all. Beyond the limit the file is one that cannot be opened, with the
// window's message; the 381 list every item.
TEST_F(MultiWindow, FilesNamingOneItemThousandsOfTimesAreNotHeldItemByItem) {
    const Bytes solid = PngData(
        256, 256, [](int32_t, int32_t) { return Rgb(200, 30, 40); },
        [](int32_t, int32_t) { return uint8_t(255); });
    // A fixed seed makes the noise the same on every run. The lowest 8 bits of each step are
    // dropped because they repeat after a short period in this kind of generator and would make
    // the picture easier to compress.
    uint32_t seed = 1;
    const Bytes noise = PngData(
        256, 256,
        [&](int32_t, int32_t) {
            seed = seed * 1103515245u + 12345u;
            return int32_t(seed >> 8) & 0xFFFFFF;
        },
        [](int32_t, int32_t) { return uint8_t(255); });
    // Guards the premise of the noise case. The colours alone come to 65,536 x 3 = 196,608 bytes,
    // so a size above 200,000 shows that the compression gained nothing on them. A small item
    // would not reveal a copy held per entry.
    ASSERT_GT(noise.size(), 200000u);
    // Every entry gives the same size and the same offset just behind the directory, 6 + 16 * n,
    // which is 6102 for 381 entries. Only the first one carries the data, so the item is written
    // once while all the entries point to it.
    const auto naming = [](const Bytes &item, int32_t n, uint16_t type) {
        std::vector<DirEntry> entries(size_t(n),
                                      DirEntry{0, 0, 0, 1, 32, {}, int32_t(item.size()), 6 + 16 * n});
        entries[0].data = item;
        return IconFile(type, entries);
    };
    // The row counts follow from the pixel limit: 381 x 65,536 = 24,969,216 still fits into
    // 25,000,000, while one more entry would make 25,034,752. The other files are far beyond it.
    const struct {
        const char *name;
        Bytes file;
        int32_t rows; // 0: the file cannot be opened
    } cases[] = {
        {"32767.ico", naming(solid, 32767, 1), 0},
        {"32767.cur", naming(solid, 32767, 2), 0},
        {"noise1900.cur", naming(noise, 1900, 2), 0},
        {"381.cur", naming(solid, 381, 2), 381},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString f = Write(QString::fromLatin1(c.name), c.file);
        // Starts at -1 so that a window that never came up is not mistaken for one with an empty
        // list, which is the expected outcome for the refused files.
        int32_t fullRows = -1;
        const bool cheap = gditest::RunsWithinResident(size_t(48) << 20, [&] {
            // The alarm signal ends the child after 30 seconds, so a load that takes too long
            // becomes a failed run instead of a hanging test.
            alarm(30);
            bool picked = false;
            Open(f, 3, QString(), [&](frmQvIconMulti &w) {
                fullRows = w.lisFullList->ListCount();
                if (w.IsLoaded())
                    w.Unload();
            });
            Open(f, 0, QStringLiteral("0"), [&](frmQvIconMulti &w) {
                if (w.IsLoaded())
                    w.Unload();
            });
            gFileToOpen = f;
            gMultiIconPickMode = 0;
            gMultiIconPickOption = true;
            // The driver left by Open acts only on the two forms it knows by name, so the picker
            // needs its own, which notes that it was shown and closes it.
            ui::Forms::setModalDriver([&](ui::Form &picker) {
                picked = true;
                if (picker.IsLoaded())
                    picker.Unload();
            });
            WindowRegistry::ShowModal(QStringLiteral("frmMultiIconEX"));
            // What the child assigns to fullRows stays in the child's memory, so the comparison is
            // made here and only its result goes back. The parent opens the file again below to
            // check the rows and messages itself.
            return picked && fullRows == c.rows;
        });
        EXPECT_TRUE(cheap);
        // A file that failed in the child is not opened in the test process, where its memory or
        // time would burden the whole run.
        if (!cheap)
            continue;
        ui::MsgBoxService::ClearLog();
        Open(f, 0, QStringLiteral("0"), [&](frmQvIconMulti &w) {
            EXPECT_EQ(w.lisFullList->ListCount(), c.rows);
            if (w.IsLoaded())
                w.Unload();
        });
        // A message is due in both situations: the refused files report that they cannot be
        // opened, and the file of 381 items has nothing small enough to edit and brings the notice
        // about that.
        ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
        if (c.rows == 0) {
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      QStringList{f + QStringLiteral("\r\n\r\nFailed to open file")});
        }
    }
}

TEST_F(MultiWindow, AddModeResultsAndTheDuplicateRule) {
    const QString f =
        Write(QStringLiteral("four.ico"), IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 4)),
                                                       Entry(Square(48, 8)), Entry(Square(24, 8))}));
    // No item of the file is 32 x 32 at 24 bits, so the addition is allowed. Item 2 has the size
    // but only 4 bits, and both must agree to make a duplicate.
    gIconBPP = 24, gImageWidth = 32, gImageHeight = 32;
    struct Case {
        int16_t button;
        int32_t position;
        const char *verb, *result;
    } cases[] = {{0, 4, "Append to position ref 5", "1/4"},
                 {1, 4, "Append", "2/4"},
                 {0, 0, "Insert to position ref 1", "1/0"}};
    for (const Case &c : cases) {
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        const QString r = Open(f, 1, QString(), [&](frmQvIconMulti &w) {
            EXPECT_TRUE(w.picContainer(1).Visible());
            EXPECT_NEAR(w.Height(), frmQvIconMulti::kClosedHeight, 15);
            EXPECT_EQ(w.lisIcons(1).ListCount(), 4);
            EXPECT_EQ(w.lisIcons(1).List(1), QStringLiteral("Ref 2  \t04 BPP\t16-Color\t  32 x 32"));
            EXPECT_EQ(w.lisIcons(1).ListIndex(), 3);
            EXPECT_EQ(w.cboAddToPosition->ListCount(), 5);
            EXPECT_EQ(w.cboAddToPosition->ListIndex(), 4);
            EXPECT_EQ(w.lblCurrIcon(1).Caption(), QStringLiteral("BPP: 24   Size: 32 x 32"));
            // The preview takes its size from the item's entry, not from the line's unpadded end.
            w.lisIcons(1).setListIndex(1);
            EXPECT_EQ(w.picIconInFile(1).ScaleWidth(), 32);
            EXPECT_EQ(w.picIconInFile(1).ScaleHeight(), 32);
            w.lisIcons(1).setListIndex(3);
            w.cboAddToPosition->setListIndex(c.position);
            w.cmdSaveAdd_Click(c.button);
        });
        EXPECT_EQ(r, QLatin1String(c.result));
        ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
        EXPECT_TRUE(ui::MsgBoxService::Prompts().last().startsWith(QLatin1String(c.verb)));
    }
    // No to the question keeps the window; Close returns nothing.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    EXPECT_TRUE(Open(f, 1, QString(), [](frmQvIconMulti &w) {
                    w.cmdSaveAdd_Click(0);
                    EXPECT_TRUE(w.IsLoaded());
                    w.cmdClose_Click(1);
                }).isEmpty());

    // The editor's 32 x 32 icon of 4 bits is item 2 already.
    gIconBPP = 4;
    Open(f, 1, QString(), [&](frmQvIconMulti &w) {
        EXPECT_EQ(
            w.lblAddNotice->Caption(),
            QStringLiteral(
                "Item Ref: 2 identical both in BPP and in size already exists.  Addition unallowable."));
        EXPECT_FALSE(w.cmdSaveAdd(0).Enabled());
        EXPECT_FALSE(w.cmdSaveAdd(1).Enabled());
        EXPECT_FALSE(w.cboAddToPosition->Visible());
        EXPECT_EQ(w.lisIcons(1).ListIndex(), 1);
        w.cmdClose_Click(1);
    });
}

TEST_F(MultiWindow, ReplaceModeResultsAndDuplicates) {
    const QString f = Write(QStringLiteral("r.ico"),
                            IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 4)), Entry(Square(48, 8)),
                                         Entry(Square(24, 8)), Entry(Square(32, 8))}));
    // No item is 64 x 64, so all five may be replaced. Choosing index 2 returns "2", counted from
    // 0, although the question names it Ref 3.
    gIconBPP = 24, gImageWidth = 64, gImageHeight = 64;
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    EXPECT_EQ(Open(f, 2, QString(),
                   [&](frmQvIconMulti &w) {
                       EXPECT_EQ(w.cboReplace->ListCount(), 5);
                       EXPECT_EQ(w.cboReplace->ListIndex(), 0);
                       w.cboReplace->setListIndex(2);
                       w.cmdSaveReplace_Click();
                   }),
              QStringLiteral("2"));
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Replace Item Ref 3.   \r\n\r\nConfirm?\r\n"));

    // One identical item: only it may be replaced.
    gIconBPP = 8, gImageWidth = 32, gImageHeight = 32;
    Open(f, 2, QString(), [&](frmQvIconMulti &w) {
        ASSERT_EQ(w.cboReplace->ListCount(), 1);
        EXPECT_EQ(w.cboReplace->List(0), QStringLiteral("5"));
        EXPECT_TRUE(w.cmdSaveReplace->Enabled());
        w.cmdClose_Click(3);
    });
    // Two identical items: nothing may be replaced.
    const QString g = Write(QStringLiteral("r2.ico"),
                            IconFile(1, {Entry(Square(32, 8)), Entry(Square(16, 8)), Entry(Square(32, 8))}));
    ui::MsgBoxService::ClearLog();
    Open(g, 2, QString(), [&](frmQvIconMulti &w) {
        EXPECT_FALSE(w.cmdSaveReplace->Enabled());
        EXPECT_FALSE(w.cboReplace->Visible());
        w.cmdClose_Click(3);
    });
    ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
    EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(QStringLiteral("More than one items identical")));
}

TEST_F(MultiWindow, FullListingRowsAndRemovalRewriteTheFileContiguously) {
    // Items stored out of entry order, with a gap: the rewrite lays them out back to back.
    std::vector<DirEntry> d = {Entry(Square(16, 8)), Entry(Square(32, 4)), Entry(Square(48, 24))};
    // The directory of three entries ends at 6 + 48 = 54 and a gap of 10 bytes follows, so the
    // first stored item starts at 64. It is the third entry, followed by the first and then the
    // second.
    const int32_t base = 6 + 16 * 3 + 10;
    d[2].offset = base;
    d[0].offset = base + int32_t(d[2].data.size());
    d[1].offset = d[0].offset + int32_t(d[0].data.size());
    Bytes file;
    {
        io::ByteWriter w;
        // The header and entries are written by hand in the icon format's field order: reserved
        // word, type and count, then 16 bytes per entry with the size and offset last.
        w.u16le(0), w.u16le(1), w.u16le(3);
        for (const DirEntry &e : d) {
            w.u8(e.w), w.u8(e.h), w.u8(e.colors), w.u8(0), w.u16le(e.planes), w.u16le(e.bits);
            w.i32le(int32_t(e.data.size())), w.i32le(e.offset);
        }
        w.fill(0, 10);
        // This order must agree with the offsets worked out above, or the entries would point into
        // the wrong items.
        w.bytes(d[2].data), w.bytes(d[0].data), w.bytes(d[1].data);
        file = w.buffer();
    }
    const QString f = Write(QStringLiteral("gaps.ico"), file);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Open(f, 3, QString(), [&](frmQvIconMulti &w) {
        EXPECT_TRUE(w.picContainer(3).Visible());
        EXPECT_EQ(w.cmdFullListReturn->Caption(), QStringLiteral("Exit"));
        const std::vector<QString> rows = Rows(*w.lisFullList);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], QStringLiteral("Ref 1  \t08 BPP\t256-Color\t   16 x  16"));
        EXPECT_EQ(rows[2], QStringLiteral("Ref 3  \t24 BPP\tTrue-Color\t   48 x  48"));
        EXPECT_EQ(w.lblTotalCount_ForFullList->Caption(), QStringLiteral("Total:  3"));
        EXPECT_TRUE(w.cmdRemoveItem->Enabled());
        EXPECT_TRUE(w.optAddBeforeAfter(1).Value());
        w.lisFullList->setListIndex(2);
        w.cmdRemoveItem_Click();
        EXPECT_EQ(w.lisFullList->ListCount(), 2);
        EXPECT_EQ(w.lisFullList->ListIndex(), 1) << "the new last line";
        w.cmdFullListReturn_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(
        QStringLiteral("Permanently remove the selected icon from the multi-icon file.\r\n") + f));
    const MultiIconFile m = Model(f);
    ASSERT_EQ(m.Count(), 2);
    // Two entries remain, so the data begins at 6 + 2 * 16 = 38 with no gap, and the second item
    // follows directly after the first. The items now lie in entry order, with their bytes
    // untouched.
    EXPECT_EQ(m.mEntries[0].dwImageOffset, 38u);
    EXPECT_EQ(m.mEntries[1].dwImageOffset, 38u + m.mEntries[0].dwBytesInRes);
    EXPECT_EQ(m.mItemBytes[0], d[0].data);
    EXPECT_EQ(m.mItemBytes[1], d[1].data);
    if (haveIcotool) {
        EXPECT_EQ(Listed(f).size(), 2);
    }
}

TEST_F(MultiWindow, RemovalRefusesTheLastItemAndServesFilesBeyond99Items) {
    // The sizes repeat after 40 items, but the colour changes with each one, so any two items
    // differ in their bytes and the checks below can tell exactly which one was removed.
    std::vector<DirEntry> many;
    for (int32_t i = 0; i < 105; ++i)
        many.push_back(Entry(Square(8 + (i % 40), 8, Rgb(i, 0, 0))));
    const QString f = Write(QStringLiteral("many.ico"), IconFile(1, many));
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Open(f, 3, QString(), [&](frmQvIconMulti &w) {
        ASSERT_EQ(w.lisFullList->ListCount(), 105);
        w.lisFullList->setListIndex(100); // "Ref 101", never item 10
        w.cmdRemoveItem_Click();
        w.cmdClose_Click(0);
    });
    const MultiIconFile m = Model(f);
    ASSERT_EQ(m.Count(), 104);
    // If only two digits of "Ref 101" were read, item 10 at index 9 would go and index 10 would
    // hold what was at 11. Index 100 would look right in that case too, so it is this line that
    // tells the two apart.
    EXPECT_EQ(m.mItemBytes[10], many[10].data);
    EXPECT_EQ(m.mItemBytes[100], many[101].data);

    const QString two =
        Write(QStringLiteral("two.ico"), IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 8))}));
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    Open(two, 3, QString(), [&](frmQvIconMulti &w) {
        w.cmdRemoveItem_Click();
        EXPECT_EQ(w.lisFullList->ListCount(), 1);
        EXPECT_FALSE(w.cmdRemoveItem->Enabled());
        w.cmdRemoveItem_Click(); // disabled in the window; called all the same it refuses
        w.cmdClose_Click(0);
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Cannot delete last item in file."));
    EXPECT_EQ(Model(two).Count(), 1);
}

TEST_F(MultiWindow, AddingFromFilesFollowsThePNGAndDuplicateRules) {
    const QString f =
        Write(QStringLiteral("add.ico"), IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 8))}));
    // Writes a PNG to be added. In the interlaced case the external program makes a fixed 256 x
    // 256 image, and the width, height and format arguments are not used.
    auto png = [&](const QString &name, int32_t w, int32_t h, QImage::Format fmt, bool interlace = false) {
        const QString p = gDataFolder + name;
        if (interlace) {
            EXPECT_TRUE(Tool(QStringLiteral("convert"),
                             {QStringLiteral("-size"), QStringLiteral("256x256"), QStringLiteral("xc:red"),
                              QStringLiteral("-alpha"), QStringLiteral("on"), QStringLiteral("-interlace"),
                              QStringLiteral("PNG"), QStringLiteral("PNG32:") + p}));
        } else {
            QImage img(w, h, fmt);
            img.fill(qRgba(10, 200, 30, 255));
            // One pixel of alpha 128 gives the image real partial transparency, which the accepted
            // PNG needs for the depth checked at the end. In the RGB32 format the alpha is lost,
            // so that file is saved without an alpha channel and is refused for its colour type.
            img.setPixel(0, 0, qRgba(1, 2, 3, 128));
            EXPECT_TRUE(img.save(p, "PNG"));
        }
        return p;
    };
    struct Case {
        QString file;
        const char *message; // nullptr: added
    };
    const bool haveConvert = !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
    std::vector<Case> cases = {
        {png(QStringLiteral("p128.png"), 128, 128, QImage::Format_ARGB32),
         "Incoming PNG width/height not 256x256"},
        {png(QStringLiteral("rgb.png"), 256, 256, QImage::Format_RGB32),
         "Incoming PNG BitDepth <> 8 or ColorType"},
        {Write(QStringLiteral("fake.png"), Bytes{'n', 'o', 't', 'p', 'n', 'g', 0, 0, 0}),
         "Data does not have PNG signature"},
        {Write(QStringLiteral("dup.ico"), IconFile(1, {Entry(Square(32, 8))})), "32 x 32    8 BPP"},
        {Write(QStringLiteral("multi.ico"), IconFile(1, {Entry(Square(24, 8)), Entry(Square(64, 8))})),
         "Incoming file is a multi-icon file."},
        {png(QStringLiteral("good.png"), 256, 256, QImage::Format_ARGB32), nullptr},
        {Write(QStringLiteral("new48.ico"), IconFile(1, {Entry(Square(48, 4))})), nullptr},
    };
    // The interlaced file goes to the front. It is refused and adds nothing, so the expected
    // positions of the later files are the same whether or not it is present.
    if (haveConvert)
        cases.insert(cases.begin(), {png(QStringLiteral("il.png"), 0, 0, QImage::Format_ARGB32, true),
                                     "Interlaced PNG not allowed in ICO file."});
    // The directory claims four bytes more than the image needs, and the data is lengthened by the
    // same four. The entry therefore stays inside the file, and the mismatch with the image itself
    // is the only thing wrong with it.
    DirEntry wrong = Entry(Square(40, 8));
    wrong.bytesInRes = int32_t(wrong.data.size()) + 4;
    wrong.data.resize(wrong.data.size() + 4);
    cases.push_back({Write(QStringLiteral("wrong.ico"), IconFile(1, {wrong})),
                     "No. of bytes coded in icon directory is incorrect."});
    int32_t expected = 2;
    Open(f, 3, QString(), [&](frmQvIconMulti &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file.toStdString());
            ui::MsgBoxService::ClearLog();
            ui::DialogService::PushPath(c.file);
            // Selecting the first row before each file makes each accepted item land at index 1,
            // because adding after the current item is the default. Without this the position
            // would depend on the case before.
            w.lisFullList->setListIndex(0);
            w.cmdAddItem_Click();
            if (c.message) {
                ASSERT_FALSE(ui::MsgBoxService::Prompts().isEmpty());
                EXPECT_TRUE(ui::MsgBoxService::Prompts().last().contains(QLatin1String(c.message)))
                    << ui::MsgBoxService::Prompts().last().toStdString();
            } else {
                ++expected;
                EXPECT_EQ(w.lisFullList->ListIndex(), 1) << "after the current item";
                EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty())
                    << ui::MsgBoxService::Prompts().join(QStringLiteral("|")).toStdString();
            }
            EXPECT_EQ(w.lisFullList->ListCount(), expected);
            // The list on screen and the model behind it must stay in step after refusals as well
            // as additions.
            EXPECT_EQ(w.mModel.Count(), expected);
        }
        w.cmdClose_Click(0);
    });
    const MultiIconFile m = Model(f);
    // Both accepted files went in at index 1, the later one pushing the earlier down. The order is
    // now 16 pixels, the new 48, the PNG, and the original 32 last.
    ASSERT_EQ(m.Count(), 4);
    EXPECT_TRUE(MultiIconFile::IsPNGItem(m.mItemBytes[2]));
    EXPECT_EQ(m.mEntries[2].bWidth, 0);
    EXPECT_EQ(m.mEntries[2].wBitCount, 32) << "a pixel of alpha 128";
    EXPECT_EQ(m.mEntries[1].bWidth, 48);
    EXPECT_EQ(m.mEntries[1].wBitCount, 4);
    EXPECT_TRUE(m.IsContiguous());
    if (haveIcotool) {
        const QStringList l = Listed(f);
        ASSERT_EQ(l.size(), 4);
        EXPECT_TRUE(l[1].contains(QStringLiteral("--width=48"))) << l[1].toStdString();
        EXPECT_TRUE(l[2].contains(QStringLiteral("--width=256"))) << l[2].toStdString();
    }
}

TEST_F(MultiWindow, ReorderMovesRowsAndWritesTheNewOrder) {
    const DirEntry a = Entry(Square(16, 8)), b = Entry(Square(32, 4)), c = Entry(Square(48, 24));
    const QString f = Write(QStringLiteral("abc.ico"), IconFile(1, {a, b, c}));
    Open(f, 4, QString(), [&](frmQvIconMulti &w) {
        EXPECT_TRUE(w.picContainer(4).Visible());
        ASSERT_EQ(w.lisReposition->ListCount(), 3);
        EXPECT_EQ(w.lisReposition->ListIndex(), 0);
        EXPECT_FALSE(w.cmdShift(0).Enabled());
        // The three calls are up at the top, which does nothing, then down and up again. The
        // sequence ends as it began, and proceeding must notice this by comparing the order and
        // not by whether a button was used.
        w.cmdShift_Click(0); // the first row up: nothing
        w.cmdShift_Click(1);
        w.cmdShift_Click(0); // down and back up
        ui::MsgBoxService::ClearLog();
        w.cmdRepositionProceed_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
                  QStringLiteral("There is no change in original sequence."));
        w.lisReposition->setListIndex(2);
        // C moves from index 2 to 1 and then to 0, with the selection following it. The row keeps
        // its original number, so the new first row still reads Ref 3, which links it to its item
        // when the file is written.
        w.cmdShift_Click(0);
        w.cmdShift_Click(0); // C, A, B
        EXPECT_EQ(w.lisReposition->ListIndex(), 0);
        EXPECT_EQ(multiicon::RefNumber(w.lisReposition->List(0)), 3);
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cmdRepositionAbort_Click(); // No: the panel stays
        EXPECT_TRUE(w.IsLoaded());
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdRepositionProceed_Click();
        EXPECT_FALSE(w.IsLoaded()) << "mode 4 ends with the write";
    });
    EXPECT_TRUE(
        ui::MsgBoxService::Prompts().last().startsWith(QStringLiteral("Repositioned items sequence in ")));
    const MultiIconFile m = Model(f);
    ASSERT_EQ(m.Count(), 3);
    EXPECT_EQ(m.mItemBytes[0], c.data);
    EXPECT_EQ(m.mItemBytes[1], a.data);
    EXPECT_EQ(m.mItemBytes[2], b.data);
    // The directory still has three entries, so the data starts at 6 + 3 * 16 = 54. C now comes
    // first and A begins right after it.
    EXPECT_EQ(m.mEntries[0].dwImageOffset, 54u);
    EXPECT_EQ(m.mEntries[1].dwImageOffset, 54u + c.data.size());
    if (haveIcotool) {
        const QStringList l = Listed(f);
        ASSERT_EQ(l.size(), 3);
        EXPECT_TRUE(l[0].contains(QStringLiteral("--width=48")));
    }
}

TEST_F(MultiWindow, SplitSaveSingleSaveAndConversion) {
    const QString f = Write(QStringLiteral("app.ico"),
                            IconFile(1, {Entry(Square(16, 8)), Entry(Square(32, 32)), PngEntry(256)}));
    folderToPick = gDataFolder + QStringLiteral("out");
    ASSERT_TRUE(QDir().mkpath(folderToPick));
    const QString png = gDataFolder + QStringLiteral("conv.png");
    Open(f, 0, QStringLiteral("0"), [&](frmQvIconMulti &w) {
        // Two questions come up during the split save, and both are answered yes in advance. The
        // folder dialog that opens as well is served by the driver in Open.
        ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes});
        w.cmdSplitSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("3 file(s) saved."));
        // The single save suggests the depth; the same path as the open file is refused.
        w.lisIcons(0).setListIndex(1);
        // The same path with its letter case changed must still be recognised as the source file.
        // Without this the test would cover only an exact match of the text.
        ui::DialogService::PushPath(f.toUpper() == f ? f.toLower() : f.toUpper());
        w.cmdSaveSingle_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("app_32x32_32bpp.ico"));
        EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
                  QStringLiteral("Cannot extract to the original source file spec."));
        // A target in a folder that is not there: the file and the reason are named.
        const QString lost = gDataFolder + QStringLiteral("no/such/folder/one.ico");
        ui::DialogService::PushPath(lost);
        w.cmdSaveSingle_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
                  "Failed to save to file.\r\n" + lost + ": No such file or directory");
        // Converting an 8-bit item is refused; the 32-bit one becomes a PNG with its alpha.
        w.lisIcons(0).setListIndex(0);
        w.cmdConvertICOToPNG_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Selected item is not of 32-BPP."));
        w.lisIcons(0).setListIndex(1);
        ui::DialogService::PushPath(png);
        w.cmdConvertICOToPNG_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("app_32x32_32bpp.png"));
        w.cmdClose_Click(0);
    });
    // The names are made of the item's index from 0 in two digits, the source file's base name and
    // the size. Bitmap items add their depth, while a PNG item keeps its own format and has none
    // in its name.
    for (const char *name : {"00_app_16x16_8bpp.ico", "01_app_32x32_32bpp.ico", "02_app_256x256.png"})
        EXPECT_TRUE(QFile::exists(folderToPick + QLatin1Char('/') + QLatin1String(name))) << name;
    const MultiIconFile whole = Model(f);
    const Bytes pngItem = ReadBytes(folderToPick + QStringLiteral("/02_app_256x256.png"));
    // A PNG item is written out byte for byte, not decoded and encoded again.
    EXPECT_EQ(pngItem, whole.mItemBytes[2]);
    if (haveIcotool) {
        EXPECT_EQ(Listed(folderToPick + QStringLiteral("/01_app_32x32_32bpp.ico")).size(), 1);
    }
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.hasAlphaChannel());
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "transparent in the mask";
    // Column 5 of the test picture has alpha 5 * 7 = 35, so the item's own alpha was carried over
    // and not replaced by full opacity.
    EXPECT_EQ(qAlpha(img.pixel(5, 3)), 35);
    EXPECT_EQ(qRed(img.pixel(5, 3)), 200);
}

TEST_F(MultiWindow, CursorFilesShowHotspotsAndLoadAsCursors) {
    // In a cursor's directory the two words that hold planes and bit count for an icon give the
    // hotspot instead, here x = 5 and y = 7. The depth shown in the list must therefore come from
    // the image itself, which is why the row reads 08 BPP and not 07.
    DirEntry e = Entry(Square(32, 8), 5);
    e.bits = 7;
    const QString f = Write(QStringLiteral("c.cur"), IconFile(2, {e, Entry(Square(48, 24), 1)}));
    Open(f, 0, QStringLiteral("1"), [&](frmQvIconMulti &w) {
        ASSERT_EQ(w.lisIcons(0).ListCount(), 2);
        EXPECT_EQ(w.lisIcons(0).List(0), QStringLiteral("Ref 1  \t08 BPP\tHotspot [5, 7]\t 32 x  32"));
        EXPECT_FALSE(w.cmdConvertICOToPNG->Enabled());
        EXPECT_FALSE(w.cmdReposition->Enabled());
        EXPECT_TRUE(w.picIconInFile(0).Visible());
        w.lisIcons(0).setListIndex(0);
        w.cmdLoad_Click(1);
    });
    ASSERT_EQ(editor.files.size(), 1u);
    MultiIconFile one;
    ASSERT_TRUE(one.ReadFromBytes(editor.files[0], [](const QString &) { return false; }));
    // The one-item file has to keep type 2. As an icon, its two hotspot words would be read as
    // planes and depth.
    EXPECT_EQ(one.mHeader.idType, 2);
    EXPECT_EQ(one.mEntries[0].wPlanes, 5);
    EXPECT_EQ(one.mEntries[0].wBitCount, 7);
}

TEST_F(MultiWindow, AnimatedCursorGroupsOf32And48Only) {
    // Both frames hold the same two sizes. The list offers one row per size, not per frame, so
    // four images give two rows.
    std::vector<Bytes> frames;
    for (int32_t k = 0; k < 2; ++k) {
        std::vector<DirEntry> d;
        for (int32_t s : {32, 48}) {
            DirEntry de = Entry(Square(s, 24), 2);
            de.bits = 3;
            d.push_back(de);
        }
        frames.push_back(IconFile(2, d));
    }
    const QString f = Write(QStringLiteral("a.ani"), Riff({Anih(2, 2, 10), FrameList(frames)}));
    EXPECT_EQ(Open(f, 5, QStringLiteral("2"),
                   [&](frmQvIconMulti &w) {
                       EXPECT_TRUE(w.picContainer(5).Visible());
                       ASSERT_EQ(w.lisANI->ListCount(), 2);
                       EXPECT_EQ(w.lisANI->List(0), QStringLiteral("Ref 1  \t32 x 32"));
                       EXPECT_EQ(w.lisANI->List(1), QStringLiteral("Ref 2  \t48 x 48"));
                       EXPECT_TRUE(w.cmdANIselect->Enabled());
                       w.lisANI->setListIndex(1);
                       EXPECT_EQ(w.picFrameImage->ScaleWidth(), 48);
                       // The result is the chosen row counted from 0, followed by the size of its
                       // images, so the second row gives "1/48/48".
                       w.cmdANIselect_Click();
                   }),
              QStringLiteral("1/48/48"));
    EXPECT_TRUE(Open(f, 5, QStringLiteral("2"), [](frmQvIconMulti &w) { w.cmdClose_Click(2); }).isEmpty());
    // A file that is no animated cursor: its message and an empty result.
    const QString bad = Write(QStringLiteral("bad.ani"), Bytes(400, 7));
    ui::MsgBoxService::ClearLog();
    EXPECT_TRUE(Open(bad, 5, QStringLiteral("2"), [](frmQvIconMulti &) {}).isEmpty());
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), bad + QStringLiteral("\r\n\r\nFailed to open file"));
}

} // namespace
