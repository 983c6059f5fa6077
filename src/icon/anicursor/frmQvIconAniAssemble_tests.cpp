// The animated-cursor assembler over a folder of icotool cursors: Add after a preview, the
// duplicate rule and the limit of 70, a drop from the file list, Remove, rates that move with their
// frames,
// the tooltip, and Create: the frames checked before the target is touched, the file read back
// frame by frame and rate by rate.
#include "icon/anicursor/frmQvIconAniAssemble.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "codecs/icons/clsCurANI.h"
#include "icon/RegisterIconWindows.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool Tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class Assemble : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (QStandardPaths::findExecutable("icotool").isEmpty())
            GTEST_SKIP() << "icotool missing";
        RegisterIconWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        folder = gDataFolder + "curs";
        ASSERT_TRUE(QDir().mkpath(folder));
        int k = 0;
        for (const char *name : {"a.cur", "b.cur", "c.cur", "d.cur", "e48.cur"}) {
            const int side = QString::fromLatin1(name).contains("48") ? 48 : 32;
            QImage im(side, side, QImage::Format_ARGB32);
            im.fill(QColor(50 * k, 100, 200));
            ASSERT_TRUE(im.save(gDataFolder + "p.png", "PNG"));
            ASSERT_TRUE(Tool("icotool", {"-c", "--cursor", "-X", QString::number(k), "-Y", "1", "-b", "8",
                                         "-o", folder + "/" + name, gDataFolder + "p.png"}));
            ++k;
        }
        kept = QDir::currentPath();
        QDir::setCurrent(folder);
    }
    void TearDown() override {
        QDir::setCurrent(kept);
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        AppTest::TearDown();
    }
    void Run(const std::function<void(frmQvIconAniAssemble &)> &act) {
        bool ran = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            ran = true;
            act(static_cast<frmQvIconAniAssemble &>(f));
            if (f.IsLoaded())
                f.Unload();
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconAniAssemble")));
        EXPECT_TRUE(ran);
    }
    // Highlights the files given (by row) and presses the first, as a user does before Add.
    static void Highlight(frmQvIconAniAssemble &w, std::initializer_list<int> rows) {
        for (int32_t i = 0; i < w.lisFiles->ListCount(); ++i)
            w.lisFiles->setSelected(i, false);
        for (int r : rows)
            w.lisFiles->setSelected(r, true);
        w.lisFiles->setListIndex(*rows.begin());
        w.lisFiles->setSelected(*rows.begin(), true);
        w.lisFiles_MouseDown(1, 0, 5, 5);
        w.lisFiles->Drag(ui::vbDragCancel);
    }
    QString folder, kept;
};

TEST_F(Assemble, AddDuplicatesRemoveRatesAndCreate) {
    Run([&](frmQvIconAniAssemble &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Assemble CUR Files Into ANI File  (Upto 32 BPP)"));
        ASSERT_EQ(w.lisFiles->ListCount(), 5);
        EXPECT_EQ(w.txbINAM->Text(), frmQvIconAniAssemble::kDefaultText);
        EXPECT_FALSE(w.cmdButton(2).Enabled());
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(0); // nothing previewed yet
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"No file yet or unable to load the file (size too big or unsuitable)"});
        Highlight(w, {0, 1, 2});
        EXPECT_EQ(w.lblFrameSize(0).Caption(), QStringLiteral("32 x 32    BPP:  8"));
        EXPECT_EQ(w.lblHotspot(0).Caption(), QStringLiteral("Hotspot:  [0, 1]"));
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries->ListCount(), 3);
        EXPECT_EQ(w.lisEntries->List(0), folder + "/a.cur");
        EXPECT_EQ(w.lblFileCount->Caption(), QStringLiteral("Frame Count:  3"));
        EXPECT_EQ(w.lisEntries->ListIndex(), 0);
        // The same files again, under another letter case in the list: skipped.
        w.lisEntries->setList(1, (folder + "/B.CUR"));
        Highlight(w, {1, 3});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries->ListCount(), 4);
        EXPECT_EQ(w.lisEntries->List(3), folder + "/d.cur");
        w.lisEntries->setList(1, folder + "/b.cur"); // the file's own name again
        // A drop adds each highlighted file once.
        Highlight(w, {2, 4});
        w.lisEntries_DragDrop(*w.lisFiles);
        ASSERT_EQ(w.lisEntries->ListCount(), 5);
        EXPECT_EQ(w.lisEntries->ListIndex(), 4);
        // A frame keeps its rate: set frame 2 alone to 33 and move it down; its rate goes with it.
        w.lisEntries->setListIndex(1);
        w.ckbSetSingly->setValue(ui::vbChecked);
        w.cboDelay->setListIndex(32);
        w.cmdSet_Click();
        EXPECT_EQ(w.JiffiesPerFrame[1], 33);
        w.cmdShift_Click(1);
        EXPECT_EQ(w.lisEntries->ListIndex(), 2);
        EXPECT_EQ(w.lisEntries->List(2), folder + "/b.cur");
        EXPECT_EQ(w.JiffiesPerFrame[1], 10);
        EXPECT_EQ(w.JiffiesPerFrame[2], 33);
        EXPECT_EQ(w.EntryTipAt(2), QStringLiteral("3---> ") + folder + "/b.cur");
        // Create: the 48-pixel frame is refused before anything is written; the old file stays.
        const QString target = gDataFolder + "out.ani";
        ASSERT_TRUE(sys::WriteFileAtomic(target, std::vector<uint8_t>(10, 1)));
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(target);
        w.cmdButton_Click(2);
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{"Item size 5  48 x 48\r\n\r\nSize different to first item 32 x 32."});
        EXPECT_EQ(sys::ReadFileBytes(target)->size(), 10u);
        // Remove the last entry and create.
        for (int32_t i = 0; i < w.lisEntries->ListCount(); ++i)
            w.lisEntries->setSelected(i, false);
        w.lisEntries->setListIndex(4);
        w.lisEntries->setSelected(4, true);
        w.cmdButton_Click(1);
        ASSERT_EQ(w.lisEntries->ListCount(), 4);
        EXPECT_EQ(w.lisEntries->ListIndex(), 3);
        // Every Remove returns the rates to 10; frame 2 gets 7 again.
        EXPECT_EQ(w.JiffiesPerFrame[1], 10);
        w.lisEntries->setListIndex(1);
        w.cboDelay->setListIndex(6);
        w.cmdSet_Click();
        w.txbINAM->setText(QStringLiteral("  Walk  "));
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(target);
        w.cmdButton_Click(2);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"ANI successfully created."});
    });
    clsCurANI reader;
    const QString target = gDataFolder + "out.ani";
    EXPECT_EQ(reader.GetFrameCount(target), 4);
    std::vector<uint8_t> rates;
    reader.GetJiffies(target, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{10, 7, 10, 10}));
    auto bytes = sys::ReadFileBytes(target);
    ASSERT_TRUE(bytes);
    // "Walk" with its zero byte, size 5, then the pad byte outside the chunk.
    const QByteArray b(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()));
    EXPECT_EQ(b.mid(24, 14), QByteArray("INAM\5\0\0\0Walk\0\0", 14));
    EXPECT_EQ(b.mid(38, 4), QByteArray("IART"));
}

TEST_F(Assemble, AMovedFrameTakesItsRateAlong) {
    const QString target = gDataFolder + "moved.ani";
    Run([&](frmQvIconAniAssemble &w) {
        Highlight(w, {0, 1, 2});
        w.cmdButton_Click(0);
        ASSERT_EQ(w.lisEntries->ListCount(), 3);
        // 5, 10 and 30 jiffies on the three frames, one by one.
        w.ckbSetSingly->setValue(ui::vbChecked);
        const int rates[] = {5, 10, 30};
        for (int i = 0; i < 3; ++i) {
            w.lisEntries->setListIndex(i);
            w.lisEntries_Click();
            w.cboDelay->setListIndex(rates[i] - 1);
            w.cmdSet_Click();
        }
        // The third frame up: it shows its own 30 there, and the one it passed keeps 10.
        w.cmdShift_Click(0);
        EXPECT_EQ(w.lisEntries->List(1), folder + "/c.cur");
        EXPECT_EQ(w.cboDelay->Text(), QStringLiteral("30"));
        w.cmdNavigate_Click(1);
        EXPECT_EQ(w.cboDelay->Text(), QStringLiteral("10"));
        w.cmdNavigate_Click(0);
        EXPECT_EQ(w.cboDelay->Text(), QStringLiteral("30"));
        // Then the first frame down, past it.
        w.cmdNavigate_Click(0);
        w.cmdShift_Click(1);
        EXPECT_EQ(w.lisEntries->List(1), folder + "/a.cur");
        EXPECT_EQ(w.cboDelay->Text(), QStringLiteral("5"));
        ui::MsgBoxService::ClearLog();
        ui::DialogService::PushPath(target);
        w.cmdButton_Click(2);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"ANI successfully created."});
    });
    // c, a, b with their own rates.
    clsCurANI reader;
    ASSERT_EQ(reader.GetFrameCount(target), 3);
    std::vector<uint8_t> rates;
    reader.GetJiffies(target, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{30, 5, 10}));
}

TEST_F(Assemble, TheLimitOfSeventy) {
    Run([&](frmQvIconAniAssemble &w) {
        w.ckbDisallowDuplicateFiles->setValue(ui::vbUnchecked);
        for (int i = 0; i < 69; ++i)
            w.lisEntries->AddItem(folder + "/a.cur");
        Highlight(w, {1, 2, 3});
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(0);
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        ASSERT_EQ(w.lisEntries->ListCount(), 70);
        EXPECT_EQ(w.lisEntries->List(69), folder + "/b.cur");
        Highlight(w, {1});
        w.cmdButton_Click(0);
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{"Maximum is 70\r\n"});
    });
}

} // namespace
