// The extractor of icons in any file: the browser's pattern and counts, the scan's messages and
// limit, panels and pages, the hit test and the invalid entry, the saves read back by icotool, the
// save-all numbering, and the send to a container.
#include "icon/extractors/frmQvIconExtract.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "icon/extractors/IIconExtractTarget.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The sample library, found through a source directory macro set at build time. SetUp copies it
// under an .exe name, so the scan is shown to go by content and not by extension.
const QString kDll = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/icons64.dll");

// Gives the listing that icotool prints for a file, or a null string where the tool is not
// installed. Callers test for an empty result and then skip their comparison, so the tests also
// run on a machine without it.
QString IcotoolList(const QString &file) {
    if (QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty())
        return QString();
    QProcess p;
    p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), file});
    // The wait ends after 30 seconds at the latest; whatever was printed by then is what gets
    // compared.
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// Stands in for the icon editor and records what the extractor asks of it, in order. The position
// of each entry in calls therefore proves that the panel is chosen before the file is loaded.
class Editor : public IIconExtractTarget {
public:
    void picPanelShow_Click(int16_t i) override { calls << QStringLiteral("panel %1").arg(i); }
    void LoadFromExtract(const QString &f, int16_t i) override {
        calls << QStringLiteral("load %1 %2").arg(QFileInfo(f).fileName()).arg(i);
        // The listing is taken before the file is removed on the next line. The receiver deletes
        // the handed-over file, so nothing could be read from it afterwards.
        listed = IcotoolList(f);
        QFile::remove(f);
    }
    QStringList calls;
    QString listed;
};

// n images of 16 x 16 at 4 bits, one after another from offset 22.
std::vector<uint8_t> Packed(int n) {
    // One image takes 296 bytes: a 40-byte header, 16 palette entries of 4 bytes, 16 rows of 8
    // bytes for the image and 16 rows of 4 bytes for the mask. 85 images give a file of 22 + 85 *
    // 296 = 25182 bytes.
    const int32_t s = CalcIconEntryBytesByBPP(4, 16, 16);
    std::vector<uint8_t> b(size_t(22 + n * s), 0);
    for (int i = 0; i < n; ++i) {
        const size_t p = 22 + size_t(i) * size_t(s);
        // The low bytes of a BITMAPINFOHEADER: size 40, width 16, height 32, 1 plane, 4 bits. The
        // height is twice 16 because the rows of the image and of its mask are counted together.
        // Everything else stays zero, so all pixels use palette entry 0 and the mask is fully
        // opaque.
        b[p] = 40;
        b[p + 4] = 16;
        b[p + 8] = 32;
        b[p + 12] = 1;
        b[p + 14] = 4;
        b[p + 40 + 4] = 0xFF; // palette entry 1 white
        b[p + 41 + 4] = 0xFF;
        b[p + 42 + 4] = 0xFF;
    }
    return b;
}

// Gives each test a folder with one file per case: a real library, 85 packed images, a text
// without icons and an empty file. It also installs the scripted dialogs and the recording editor
// that the tests read.
class Extract : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        keptTemp = gTempFolder;
        // The temporary folder is redirected to the data folder of the test, and TearDown puts the
        // kept value back for the tests that follow.
        gTempFolder = gDataFolder;
        RegisterIconWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        IIconExtractTarget::setCurrent(&editor);
        folder = gDataFolder + "files";
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(kDll, folder + "/icons.exe"));
        ASSERT_TRUE(sys::WriteFileAtomic(folder + "/many.res", Packed(85)));
        ASSERT_TRUE(sys::WriteFileAtomic(folder + "/text.icl", std::vector<uint8_t>(500, 'a')));
        // Opening for writing is enough to create a file of zero bytes; the destructor closes it.
        QFile empty(folder + "/empty.exe");
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    void TearDown() override {
        // The global target points at a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        IIconExtractTarget::setCurrent(nullptr);
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        gTempFolder = keptTemp;
        AppTest::TearDown();
    }
    // Opens the extractor modally and runs act inside the modal driver, with the browser already
    // set to the prepared folder. The window is closed afterwards unless act has unloaded it, as
    // the send with exit does. The ran flag catches the case where the driver was not called for
    // this window, in which no check in act would have run.
    void Run(const std::function<void(frmQvIconExtract &)> &act) {
        bool ran = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() != QLatin1String("frmQvIconExtract"))
                return;
            ran = true;
            auto &w = static_cast<frmQvIconExtract &>(f);
            ASSERT_TRUE(w.FolList->setPath(folder));
            act(w);
            if (f.IsLoaded())
                w.cmdClose_Click();
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconExtract")));
        EXPECT_TRUE(ran);
    }
    // Selects a file by name as a user would. A row that is already current gets its handler
    // called directly, since setting the same index again is no change of selection.
    static void Click(frmQvIconExtract &w, const QString &name) {
        for (int32_t i = 0; i < w.FilList->ListCount(); ++i)
            if (w.FilList->List(i) == name) {
                if (w.FilList->ListIndex() == i)
                    w.FilList_Click();
                else
                    w.FilList->setListIndex(i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    QString keptTemp, folder;
    Editor editor;
};

TEST_F(Extract, BrowserPatternsAndTheScanOfAnExecutable) {
    Run([&](frmQvIconExtract &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Extract Individual Icons"));
        EXPECT_EQ(w.cboSizeIndexAllowed->ListIndex(), 1);
        EXPECT_EQ(w.cboPattern->Text(), QStringLiteral("*.exe"));
        // The two files are icons.exe and empty.exe; the pattern leaves out many.res and text.icl.
        EXPECT_EQ(w.lblFilesCount->Caption(), QStringLiteral("Files in dir:  2"));
        EXPECT_TRUE(w.fraImagesPanel(1).Visible());
        EXPECT_FALSE(w.cmdSave->Enabled());
        // The log is cleared before each action so that the exact comparison of the prompts covers
        // that action alone.
        ui::MsgBoxService::ClearLog();
        Click(w, "empty.exe");
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"File is empty."});
        Click(w, "icons.exe");
        // The bitmap images of the DLL (16, 32 and 48 pixels at 4, 8 and 32 bits) and its cursor.
        ASSERT_GT(w.FoundIconCount, 0);
        EXPECT_EQ(w.lblIconCount->Caption(), QStringLiteral("Total %1").arg(w.FoundIconCount));
        EXPECT_EQ(w.cboPanelNum->ListCount(), 1);
        EXPECT_TRUE(w.fraImagesPanel(0).Visible());
        EXPECT_TRUE(w.cmdSave->Enabled());
        EXPECT_EQ(w.SelectedIconNumber, 1);
        EXPECT_TRUE(w.HighlightShown);
        EXPECT_EQ(gFileToOpen, folder + "/icons.exe");
        EXPECT_FALSE(w.Busy);
        EXPECT_FALSE(w.lblLoading->Visible());
        // Selected numbers count from 1 and FoundIcons from 0, so the selected number 1 is entry
        // 0.
        EXPECT_EQ(w.picFullSize->ScaleWidth(), w.FoundIcons[0].Width);

        // Size option 0 with a listing asks first; No keeps the listing.
        const int32_t kept = w.FoundIconCount;
        ui::MsgBoxService::ClearLog();
        // The answer is queued first because the question is asked and answered inside the
        // setListIndex call.
        ui::MsgBoxService::PushAnswer(ui::vbNo);
        w.cboSizeIndexAllowed->setListIndex(0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Refresh current listing of icons?"});
        EXPECT_EQ(w.FoundIconCount, kept);
        // The option itself changes even though the refresh was refused; the listing on show is
        // what No preserves.
        EXPECT_EQ(w.SizeOption, 0);

        // Another pattern clears the listing; the text file holds no icon.
        w.cboPattern->setListIndex(2);
        EXPECT_TRUE(w.fraImagesPanel(1).Visible());
        EXPECT_EQ(w.lblFilesCount->Caption(), QStringLiteral("Files in dir:  1"));
        ui::MsgBoxService::ClearLog();
        Click(w, "text.icl");
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"No 16x16, 24x24, 32x32 or 48x48 icon found in this file"});
        EXPECT_EQ(w.FoundIconCount, 0);
    });
}

TEST_F(Extract, PanelsPagesAndHits) {
    Run([&](frmQvIconExtract &w) {
        w.cboPattern->setListIndex(1);
        Click(w, "many.res");
        ASSERT_EQ(w.FoundIconCount, 85);
        // 85 images at 80 to a panel make two panels, the second with 5.
        ASSERT_EQ(w.cboPanelNum->ListCount(), 2);
        EXPECT_EQ(w.PanelItemCount, 80);
        EXPECT_TRUE(w.cmdNextPanel->Enabled());
        for (int16_t k = 0; k < 4; ++k)
            EXPECT_TRUE(w.cmdPageRef(k).Enabled());
        // The thumbnail of image 1 (palette index 0, black) is drawn unscaled, 16 pixels in.
        const int numX = int(std::nearbyint(w.CellGapX / 4)), numY = int(std::nearbyint(w.CellGapY / 4 - 4));
        const int imgX = numX + 6,
                  imgY = int(std::nearbyint(numY + w.picIconsList->TextHeight(QStringLiteral("X")) + 4));
        EXPECT_EQ(gdi::GetPixel(w.picIconsList->hDC(), imgX + 24, imgY + 24) & 0xFFFFFF, 0u);
        EXPECT_EQ(gdi::GetPixel(w.picIconsList->hDC(), imgX + 14, imgY + 24) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(gdi::GetPixel(w.picIconsList->hDC(), imgX + 16, imgY + 16) & 0xFFFFFF, 0u);
        w.cmdNextPage_Click();
        EXPECT_EQ(w.CurrentPage(), 1);
        // Four pages divide the scroll range in three steps, so the second page starts at a third
        // of Max.
        EXPECT_EQ(w.VsrIconsList->Value(), w.VsrIconsList->Max() / 3);
        w.cmdPageRef_Click(3);
        w.cmdNextPage_Click(); // the last page goes to the next panel, whose first icon is selected
        EXPECT_EQ(w.cboPanelNum->ListIndex(), 1);
        EXPECT_EQ(w.PanelItemCount, 5);
        EXPECT_EQ(w.SelectedIconNumber, 81);
        EXPECT_TRUE(w.cmdPageRef(0).Enabled());
        EXPECT_FALSE(w.cmdPageRef(1).Enabled());
        // An empty cell selects nothing; past the fifth column is the next row's first cell.
        const float cw = float(w.picIconsList->ScaleWidth() / 5),
                    ch = float(w.picIconsList->ScaleHeight() / 16);
        w.picIconsList_MouseUp(ui::vbLeftButton, 0, cw / 2, ch * 1.5f);
        EXPECT_EQ(w.SelectedIconNumber, 0);
        w.picIconsList_MouseUp(ui::vbLeftButton, 0, cw * 4.5f, ch / 2);
        EXPECT_EQ(w.SelectedIconNumber, 85);
        w.picIconsList_MouseUp(ui::vbRightButton, 0, cw / 2, ch / 2);
        EXPECT_EQ(w.SelectedIconNumber, 85);
        // An entry that failed to decode is refused with its message.
        w.FoundIcons[81].Valid = false;
        ui::MsgBoxService::ClearLog();
        w.picIconsList_MouseUp(ui::vbLeftButton, 0, cw * 1.5f, ch / 2);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"This one appears to be an invalid icon file.\r\n"});
        ui::MsgBoxService::ClearLog();
        w.cmdSave_Click();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"This one appears to be an invalid icon file.\r\n"});
        // Save all skips the invalid one and keeps the numbers of the others.
        const QString out = gDataFolder + "all";
        ASSERT_TRUE(QDir().mkpath(out));
        ui::DialogService::PushPath(out);
        ui::MsgBoxService::ClearLog();
        w.cmdSaveAll_Click();
        // 85 found less the one marked invalid. Number 82 is left as a gap in the file names and
        // not given to the next image.
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"84 file saved successfully"});
        EXPECT_TRUE(QFileInfo::exists(out + "/many_81.ico"));
        EXPECT_FALSE(QFileInfo::exists(out + "/many_82.ico"));
        EXPECT_TRUE(QFileInfo::exists(out + "/many_85.ico"));
        // 6 + 16 + 296 bytes: the entry reads 16, 16, 16 colours, 1 plane, 4 bits, 296, 22.
        QFile f(out + "/many_1.ico");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(b.size(), 318);
        // The length of 22 is passed because the literal holds zero bytes and would otherwise end
        // at the first. The bytes 28 01 read as 296 and 16 as offset 22.
        EXPECT_EQ(b.left(22), QByteArray("\0\0\1\0\1\0\x10\x10\x10\0\1\0\4\0\x28\1\0\0\x16\0\0\0", 22));
        if (!IcotoolList(out + "/many_1.ico").isEmpty()) {
            EXPECT_TRUE(icotest::ListsOptions(IcotoolList(out + "/many_1.ico"),
                                              "--icon --index=1 --width=16 --height=16 --bit-depth=4 "
                                              "--palette-size=16"))
                << IcotoolList(out + "/many_1.ico").toStdString();
        }
    });
}

TEST_F(Extract, SaveOneAndSendToTheEditor) {
    Run([&](frmQvIconExtract &w) {
        Click(w, "icons.exe");
        ASSERT_GT(w.FoundIconCount, 4);
        // Select image 5 (the first row's last cell).
        const float cw = float(w.picIconsList->ScaleWidth() / 5),
                    ch = float(w.picIconsList->ScaleHeight() / 16);
        w.picIconsList_MouseUp(ui::vbLeftButton, 0, cw * 4.5f, ch / 2);
        ASSERT_EQ(w.SelectedIconNumber, 5);
        // Copied by value, so the comparisons after the window has closed do not lean on its
        // listing.
        const FoundIconEntry e = w.FoundIcons[4];
        const QString one = gDataFolder + "one.ico";
        QFile old(one);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x')); // a longer file of that name is replaced whole
        old.close();
        ui::DialogService::PushPath(one);
        ui::MsgBoxService::ClearLog();
        w.cmdSave_Click();
        EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("icons_5"));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"File saved successfully"});
        // EndOffset is the last byte of the image and not the one after it, hence the + 1. An
        // image from 22 to 317 has 296 bytes and gives a file of 318.
        EXPECT_EQ(QFileInfo(one).size(), 22 + e.EndOffset - e.StartOffset + 1);
        if (!IcotoolList(one).isEmpty()) {
            EXPECT_TRUE(IcotoolList(one).contains(
                QStringLiteral("--width=%1 --height=%1 --bit-depth=%2").arg(e.Width).arg(e.BPP)));
        }
        // The send: container 6, then the window closes with Index 1.
        w.cboSelect->setListIndex(5);
        w.cmdSelect_Click(1);
        EXPECT_EQ(editor.calls, (QStringList{"panel 5", "load tmpExtractIco.Ico 5"}));
        if (!editor.listed.isEmpty()) {
            EXPECT_TRUE(editor.listed.contains(QStringLiteral("--width=%1").arg(e.Width)));
        }
        EXPECT_FALSE(w.IsLoaded());
    });
}

// The limit itself is already refused: a file of exactly 100,000,000 bytes must bring the message,
// and Busy must be clear again after this early exit.
TEST_F(Extract, AFileOfTheLimitIsRefusedWithItsLength) {
    QFile big(folder + "/big.exe");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length without writing the content, which keeps this test quick.
    ASSERT_TRUE(big.resize(100000000));
    big.close();
    Run([&](frmQvIconExtract &w) {
        ui::MsgBoxService::ClearLog();
        Click(w, "big.exe");
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"File size too big; 100,000,000 exceeded 100,000,000 bytes limit."});
        EXPECT_FALSE(w.Busy);
    });
}

} // namespace
