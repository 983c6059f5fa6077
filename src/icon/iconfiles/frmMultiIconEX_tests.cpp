// The entry picker: its rows and the row chosen first, the excluded items of cursor files and
// refused PNG items, the pick and its result through the icon loader, the saves read back by
// icotool, and the removal that leaves icotool a file one entry shorter in the contiguous layout.
#include "icon/iconfiles/frmMultiIconEX.h"

#include "app/AppTestSupport.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/RegisterIconWindows.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

// True needs a normal exit with code 0 within 60 seconds. A program that cannot be started fails
// the wait as well, so a missing tool and a failed run look the same to the caller. Output is
// handed over on success alone; after a failure the caller's array stays as it was.
bool Tool(const QString &tool, const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}

class Picker : public apptest::AppTest {
protected:
    // The skip returns from SetUp and keeps the test body from running, but gtest still calls
    // TearDown, so TearDown has to cope with a fixture that was only half set up. The windows must
    // be registered here because Open shows the picker by name through the registry.
    void SetUp() override {
        AppTest::SetUp();
        if (!HaveTools())
            GTEST_SKIP() << "icotool or ImageMagick missing";
        RegisterIconWindows();
        ui::DialogService::setScripted(true);
        gGdiPlusAvailable = true;
    }
    // The driver left by Open captures that call's own locals by reference, so it must not outlive
    // the test. The global gGdiPlusAvailable is put back because one test clears it and the next
    // would inherit the value.
    void TearDown() override {
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        gGdiPlusAvailable = true;
        AppTest::TearDown();
    }
    QString Png(int w, int h, const char *color) {
        // Size and colour are part of the name, so the images of one test do not overwrite each
        // other: 16, 16, red gives p16x16red.png. Asking twice for the same image writes the same
        // file again.
        const QString p =
            gDataFolder + QStringLiteral("p%1x%2%3.png").arg(w).arg(h).arg(QString::fromLatin1(color));
        // Fills the image with one colour and draws a white square over pixels 0 to 3 in the top
        // left corner. Tests that look for the fill colour must sample outside that corner.
        EXPECT_TRUE(Tool(QStringLiteral("convert"),
                         {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(w).arg(h),
                          QStringLiteral("xc:") + QString::fromLatin1(color), QStringLiteral("-fill"),
                          QStringLiteral("white"), QStringLiteral("-draw"),
                          QStringLiteral("rectangle 0,0 3,3"), QStringLiteral("PNG32:") + p}));
        return p;
    }
    // icotool -c with the arguments given per image ("-b 8 file", "-r file", ...).
    QString Make(const QString &name, const QStringList &images, bool cursor = false) {
        // The order of the images is the order of the items in the file, and so fixes the Ref
        // numbers and result indexes the tests expect. Returns the full path even if icotool
        // failed; the failure shows up through the expectation.
        const QString out = gDataFolder + name;
        QStringList args = {QStringLiteral("-c"), QStringLiteral("-o"), out};
        if (cursor)
            args << QStringLiteral("--cursor");
        args << images;
        EXPECT_TRUE(Tool(QStringLiteral("icotool"), args));
        return out;
    }
    // Items by zero-based index: 0 is 16 x 16 at 8 bits, 1 is 32 x 32 at 4 bits, 2 is 32 x 32 at 8
    // bits, 3 is 48 x 48 at 8 bits. Several tests rely on these positions, so a change of order
    // breaks their expected rows, file names and results.
    QString Four() {
        return Make(QStringLiteral("four.ico"),
                    {"-b", "8", Png(16, 16, "red"), "-b", "4", Png(32, 32, "blue"), "-b", "8",
                     Png(32, 32, "green"), "-b", "8", Png(48, 48, "yellow")});
    }
    // Shows the picker for a file as the icon loader does and lets act work it; the result.
    QString Open(const QString &file, const std::function<void(frmMultiIconEX &)> &act, int32_t mode = 0,
                 bool png = true) {
        // The request travels in globals and the answer comes back in gDialogString, so all of
        // them are set before the window is shown. Clearing the string first keeps the result of
        // an earlier Open from passing as this one's.
        gFileToOpen = file;
        gMultiIconPickMode = mode;
        gMultiIconPickOption = png;
        gDialogString.clear();
        // Capturing act by reference works because the modal call returns before Open does. The
        // cast is unchecked, so this driver must meet no window but the picker.
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmMultiIconEX &>(f)); });
        EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmMultiIconEX")));
        return gDialogString;
    }
    static std::vector<QString> Rows(ui::ListBox &l) {
        std::vector<QString> r;
        for (int32_t i = 0; i < l.ListCount(); ++i)
            r.push_back(l.List(i));
        return r;
    }
    // icotool -l prints one line per image, so the number of line ends is the number of entries. A
    // file the tool refuses gives -1, which no expected count can match by accident.
    static int Entries(const QString &file) {
        QByteArray out;
        if (!Tool(QStringLiteral("icotool"), {QStringLiteral("-l"), file}, &out))
            return -1;
        return int(out.count('\n'));
    }
};

TEST_F(Picker, ListsEveryItemAndPrefersThe32PixelOneOf8Bits) {
    const QString f = Four();
    const QString r = Open(f, [](frmMultiIconEX &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Multi-Icon File"));
        EXPECT_EQ(w.lblFileToEdit(3).Caption(), QStringLiteral("Total: 4"));
        const std::vector<QString> rows = Rows(*w.lisIcons);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], QStringLiteral("Ref 1  \t8 BPP\t256-Color\t 16 x  16"));
        EXPECT_EQ(rows[1], QStringLiteral("Ref 2  \t4 BPP\t16-Color\t 32 x  32"));
        EXPECT_EQ(w.lisIcons->TabStops(), (std::vector<int32_t>{40, 85, 150, 200}));
        // Rows 1 and 2 are both 32 x 32; the one with 8 bits wins over the one with 4, which is
        // why the third row is chosen first.
        EXPECT_EQ(w.lisIcons->ListIndex(), 2);
        EXPECT_NEAR(w.Height(), frmMultiIconEX::kClosedHeight, 15);
        EXPECT_EQ(w.lblExclusionCount->Caption(), QStringLiteral("Exclusion count:  0"));
        EXPECT_TRUE(w.cmdRemove->Enabled());
        EXPECT_FALSE(w.cmdSavePNG->Enabled());
        // The preview shows the green item at its own size.
        EXPECT_EQ(w.picIconInFile->ScaleWidth(), 32);
        // The point 20,20 lies clear of the white corner square. The colour named green is
        // 0,128,0, which reads 0x008000 whichever end red is stored at.
        EXPECT_EQ(gdi::GetPixel(w.picIconInFile->hDC(), 20, 20) & 0xFFFFFF, 0x008000u);
        // Navigation wraps round.
        w.cmdDown->Click();
        w.cmdDown->Click();
        EXPECT_EQ(w.lisIcons->ListIndex(), 0);
        w.cmdUp->Click();
        EXPECT_EQ(w.lisIcons->ListIndex(), 3);
        w.cmdUp->Click();
        w.cmdSelect->Click();
    });
    // The second field is the zero-based item index in two digits, followed by width, height,
    // number of colours and bits per pixel: the green item is index 02, 32 by 32, 256 colours, 8
    // bits.
    EXPECT_EQ(r, QStringLiteral("0/02/32/32/256/8/0"));

    // Through the icon loader of the other windows: the picked item is drawn.
    ui::Forms::setModalDriver([](ui::Form &f) {
        auto &w = static_cast<frmMultiIconEX &>(f);
        EXPECT_EQ(w.lblFileToEdit(0).Caption(), ShortenPathForDisplay(gFileToOpen, 80));
        w.lisIcons->setListIndex(3);
        w.cmdSelect->Click();
    });
    clsICO ico;
    clsDIB dib;
    // The loader opens the picker itself, so the driver set above answers it. The returned 3 is
    // the picked index, and the width of 48 proves that the fourth item was drawn, not the
    // 32-pixel one preferred at first.
    EXPECT_EQ(LoadIconFileToDIB(ico, f, dib, 1, true, true, 0, true, false, 0xFFFFFF), 3);
    EXPECT_EQ(dib.DIBWidth(), 48);
}

TEST_F(Picker, CursorFilesListOnly32And48PixelItems) {
    const QString c =
        Make(QStringLiteral("three.cur"),
             {"-b", "8", Png(16, 16, "red"), "-b", "8", Png(32, 32, "blue"), "-b", "32", Png(48, 48, "lime")},
             true);
    const QString r = Open(
        c,
        [](frmMultiIconEX &w) {
            const std::vector<QString> rows = Rows(*w.lisIcons);
            // The 16-pixel item moves to the other list, yet the remaining rows keep the reference
            // numbers of their places in the file, so the first row here reads Ref 2.
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Ref 2  \t")));
            EXPECT_EQ(rows[1], QStringLiteral("Ref 3  \t32 BPP\tWith Alpha\t 48 x  48"));
            ASSERT_EQ(w.lisOtherIcons->ListCount(), 1);
            EXPECT_EQ(w.lisOtherIcons->List(0), QStringLiteral("Ref 1  \t  \t8 BPP\t256-Color\t 16 x  16"));
            EXPECT_EQ(w.lblExclusionCount->Caption(), QStringLiteral("Exclusion count:  1"));
            EXPECT_NEAR(w.Height(), frmMultiIconEX::kClosedHeight, 15);
            EXPECT_TRUE(w.imgShowOtherSizes->Visible());
            w.imgShowOtherSizes->Click();
            EXPECT_NEAR(w.Height(), frmMultiIconEX::kOpenHeight, 15);
            EXPECT_TRUE(w.imgHideOtherSizes->Visible());
            w.lisIcons->setListIndex(1);
            w.cmdSelect->Click();
        },
        3, false);
    // Row 1 of the shortened list was picked, but the result holds index 02, the place in the
    // file. A 32-bit item reports -1 as its number of colours.
    EXPECT_EQ(r, QStringLiteral("0/02/48/48/-1/32/0"));
}

TEST_F(Picker, RefusedPNGItemsGoToThePanelAndTheirNeighboursArePicked) {
    // Open still passes its default of true for the PNG option, so it is this flag alone that
    // sends the PNG item to the other list.
    gGdiPlusAvailable = false;
    const QString f =
        Make(QStringLiteral("png.ico"), {"-r", Png(64, 64, "red"), "-b", "8", Png(32, 32, "blue")});
    const QString r = Open(f, [](frmMultiIconEX &w) {
        ASSERT_EQ(w.lisOtherIcons->ListCount(), 1);
        EXPECT_EQ(w.lisOtherIcons->List(0),
                  QStringLiteral("Ref 1  \t(PNG)\tGDIplus.dll not found / PNG unallowed in this session"));
        ASSERT_EQ(w.lisIcons->ListCount(), 1);
        EXPECT_TRUE(w.cmdSaveSingleICO->Enabled());
        EXPECT_FALSE(w.cmdSavePNG->Enabled());
        EXPECT_FALSE(w.cmdRemove->Enabled());
        w.cmdSelect->Click();
    });
    // The list has a single row, row 0, but the item is the second in the file, so the result must
    // say 01. Taking the row for the index would give 00, the refused PNG item.
    EXPECT_EQ(r, QStringLiteral("0/01/32/32/256/8/0"));
}

TEST_F(Picker, ARefusedFileClosesWithNothingPicked) {
    // The explicit length is needed because the data contains zero bytes; without it the array
    // would end at the first one and be empty.
    const QString bad = makeFile(QStringLiteral("bad.ico"), QByteArray("\0\0\1\0\0\0", 6));
    bool driven = false;
    EXPECT_EQ(Open(bad, [&](frmMultiIconEX &w) { driven = w.IsLoaded(); }), QString());
    // The flag would turn true only if the driver met a loaded window. Together with the empty log
    // below, this pins down that the picker gives up without showing itself or a message.
    EXPECT_FALSE(driven);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

TEST_F(Picker, SavesOneItemAndSplitsTheFileIntoFilesIcotoolReads) {
    const QString f = Four();
    const QString one = gDataFolder + QStringLiteral("one.ico");
    const QString split = gDataFolder + QStringLiteral("split");
    QDir().mkpath(split);
    // Queued paths and answers are used up in the order the window asks: the first path goes to
    // the single save and the second to the split. Likewise the first OK closes the saved message,
    // Yes starts the split and the last OK closes its count.
    ui::DialogService::PushPath(one);
    ui::DialogService::PushPath(split);
    ui::MsgBoxService::PushAnswers({ui::vbOK, ui::vbYes, ui::vbOK});
    Open(f, [&](frmMultiIconEX &w) {
        w.lisIcons->setListIndex(3);
        w.cmdSaveSingleICO->Click();
        w.cmdSplitSave->Click();
        w.cmdClose->Click();
    });
    const QStringList prompts = ui::MsgBoxService::Prompts();
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0], QStringLiteral("Saved to ") + one);
    EXPECT_EQ(prompts[1],
              QStringLiteral("Individual files will be saved as four_(Size)_(Color), ...\r\nTotally 4 "
                             "items on list.\r\n\r\nProceed?"));
    EXPECT_EQ(prompts[2], QStringLiteral("4 file(s) saved."));
    EXPECT_EQ(Entries(one), 1);
    const QStringList names = QDir(split).entryList(QDir::Files, QDir::Name);
    // The leading number is the item index, so sorting by name gives the order of the items in the
    // file. The bit depth keeps the two 32 x 32 items apart.
    EXPECT_EQ(names, (QStringList{"00_four_16x16_8bpp.ico", "01_four_32x32_4bpp.ico",
                                  "02_four_32x32_8bpp.ico", "03_four_48x48_8bpp.ico"}));
    for (const QString &n : names)
        EXPECT_EQ(Entries(split + QLatin1Char('/') + n), 1) << n.toStdString();
}

TEST_F(Picker, RemovingRewritesTheFileOneEntryShorterAndSelectsTheNextRow) {
    const QString f = Four();
    ui::MsgBoxService::PushAnswers({ui::vbYes});
    Open(f, [&](frmMultiIconEX &w) {
        w.lisIcons->setListIndex(1);
        w.cmdRemove->Click();
        ASSERT_EQ(w.lisIcons->ListCount(), 3);
        EXPECT_EQ(w.lisIcons->ListIndex(), 1);
        // The 4-bit item at row 1 is gone and the green one has moved up, from Ref 3 to Ref 2. The
        // selection stays on row 1 and so lands on the item that followed the removed one.
        EXPECT_TRUE(w.lisIcons->List(1).startsWith(QStringLiteral("Ref 2  \t8 BPP\t256-Color\t 32 x  32")));
        EXPECT_EQ(w.mModel.Count(), 3);
        EXPECT_TRUE(w.mModel.IsContiguous());
        w.cmdClose->Click();
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0),
              QStringLiteral("Permanently remove the selected item from file.\r\n") + f +
                  QStringLiteral("\r\n\r\nSure to remove this item?\r\n\r\n"));
    EXPECT_EQ(Entries(f), 3);

    // A file that cannot be written is left as it was, and the model still holds it.
    const QByteArray before = [&] {
        QFile in(f);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }();
    QFile::setPermissions(f, QFile::ReadOwner);
    // The log still holds the question of the first removal; emptying it makes entry 0 the new
    // question and entry 1 the failure message.
    ui::MsgBoxService::ClearLog();
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbOK});
    Open(f, [&](frmMultiIconEX &w) {
        w.cmdRemove->Click();
        EXPECT_EQ(w.lisIcons->ListCount(), 3);
        EXPECT_EQ(w.mModel.Count(), 3);
        w.cmdClose->Click();
    });
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].prompt, QStringLiteral("Failed to update the file for this icon."));
    EXPECT_EQ(ui::MsgBoxService::Log()[1].title, QStringLiteral("Quillora Icon Editor"));
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

TEST_F(Picker, RowsOfFilesBeyond99ItemsPickTheirOwnItem) {
    // 120 items of 8 x 8 at 32 bits, each its own colour; the lines are read back by their whole
    // reference number (item 100 is not item 10).
    std::vector<icotest::DirEntry> entries;
    for (int i = 0; i < 120; ++i) {
        icotest::BmpEntry b;
        b.w = b.h = 8;
        b.bpp = 32;
        // The index is captured by value so that each item keeps its own colour. With i up to 119
        // the parts stay within a byte: the last item gets 238, 17, 7.
        b.pixel = [i](int32_t, int32_t) { return uint32_t(icotest::Rgb(i * 2, 255 - i * 2, 7)); };
        entries.push_back(icotest::Entry(b));
    }
    const QString f = gDataFolder + QStringLiteral("many.ico");
    ASSERT_TRUE(icotest::WriteBytes(f, icotest::IconFile(1, entries)));
    // These rows read Ref 10, Ref 100 and Ref 120. A reader that took just two digits of the
    // reference would confuse the second with the first.
    for (const int row : {9, 99, 119}) {
        SCOPED_TRACE(row);
        const QString r = Open(f, [row](frmMultiIconEX &w) {
            ASSERT_EQ(w.lisIcons->ListCount(), 120);
            w.lisIcons->setListIndex(row);
            EXPECT_EQ(gdi::GetPixel(w.picIconInFile->hDC(), 3, 3) & 0xFFFFFF,
                      uint32_t(icotest::Rgb(row * 2, 255 - row * 2, 7)));
            w.cmdSelect->Click();
        });
        // Two digits are a minimum width, not a limit: row 9 gives 09, row 99 gives 99 and row 119
        // gives 119.
        EXPECT_EQ(r, QStringLiteral("0/%1/8/8/-1/32/0").arg(row, 2, 10, QLatin1Char('0')));
    }
    // Removing item 101 removes that item and no other.
    ui::MsgBoxService::PushAnswers({ui::vbYes});
    Open(f, [](frmMultiIconEX &w) {
        w.lisIcons->setListIndex(100);
        w.cmdRemove->Click();
        w.cmdClose->Click();
    });
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(f, nullptr));
    ASSERT_EQ(m.Count(), 119);
    // Slot 99 still holds its old data and slot 100 now holds what was in 101, so exactly the item
    // at index 100 went and its neighbours on both sides are intact.
    EXPECT_EQ(m.mItemBytes[99], entries[99].data);
    EXPECT_EQ(m.mItemBytes[100], entries[101].data);
}

TEST_F(Picker, APNGItemSavedWithItsIconHeaderIsAOneItemIconOfThePNGData) {
    const QString f =
        Make(QStringLiteral("withpng.ico"), {"-b", "8", Png(32, 32, "blue"), "-r", Png(64, 64, "red")});
    const QString out = gDataFolder + QStringLiteral("hybrid.ico");
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbOK});
    Open(f, [](frmMultiIconEX &w) {
        ASSERT_TRUE(w.cmdSavePNG->Enabled());
        w.lisIcons->setListIndex(1);
        EXPECT_TRUE(w.lisIcons->Text().contains(QStringLiteral("(...PNG...)")));
        w.ckbRetainICOheader->setValue(ui::vbChecked);
        w.cmdSavePNG->Click();
        w.cmdClose->Click();
    });
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(1), QStringLiteral("Saved to ") + out);
    MultiIconFile src, one;
    ASSERT_TRUE(src.ReadIconFileDirectory(f, nullptr));
    ASSERT_TRUE(one.ReadIconFileDirectory(out, nullptr));
    ASSERT_EQ(one.Count(), 1);
    // An icon file starts with a 6-byte header and 16 bytes per directory entry, so the data of a
    // single item begins at 6 + 16 = 22.
    EXPECT_EQ(one.mEntries[0].dwImageOffset, 22u);
    // The item must be the PNG data byte for byte; decoding and encoding it again could give the
    // same picture and still fail here.
    EXPECT_EQ(one.mItemBytes[0], src.mItemBytes[1]);
    EXPECT_EQ(Entries(out), 1);
}

TEST_F(Picker, TheDiscrepancyQuestionIsAnOrdinaryBoxAndNoLeavesNothingToSave) {
    // Two 8-bit items, the second with a colour count of 16 in its entry: measured as a 16-colour
    // item, its byte count differs.
    icotest::BmpEntry b;
    b.w = b.h = 16;
    b.bpp = 8;
    b.palette = {icotest::Rgb(255, 0, 0), icotest::Rgb(0, 0, 255)};
    b.pixel = [](int32_t x, int32_t) { return uint32_t(x % 2); };
    const QString f = gDataFolder + QStringLiteral("odd.ico");
    ASSERT_TRUE(icotest::WriteBytes(f, icotest::IconFile(1, {icotest::Entry(b), icotest::Entry(b, 1, 16)})));
    const QString out = gDataFolder + QStringLiteral("one.ico");
    ui::DialogService::PushPath(out);
    ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbOK});
    Open(f, [](frmMultiIconEX &w) {
        ASSERT_EQ(w.lisIcons->ListCount(), 2);
        // The list shows both rows although the model is empty after the answer No. The rows alone
        // therefore do not mean there is data to save, which the failing save below shows.
        EXPECT_TRUE(w.mModel.Empty());
        w.cmdSaveSingleICO->Click();
        w.cmdClose->Click();
    });
    const auto &log = ui::MsgBoxService::Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].prompt.startsWith(
        QStringLiteral("Discrepancy found in coded figure in icon directory entry.\r\n(Index 1   ")));
    EXPECT_EQ(log[0].buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(log[1].prompt, "Failed to save to file.\r\n" + out + ": the file could not be written");
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
