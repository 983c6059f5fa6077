// The animated-cursor extraction window on .ani files made by our writer from icotool cursors: the
// open with its labels, the groups and the depth of a group's own image, the film strip's scrolling
// and clicks (the fiftieth cell too), Select's cursor file, Extract and Extract All with their names.
#include "icon/anicursor/frmQvIconAniExtract.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/frmDirDialog.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "platform/gdi/gdi_testkit.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

bool Tool(const QString &tool, const QStringList &args, QByteArray *out = nullptr) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

class AniExtract : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (QStandardPaths::findExecutable("icotool").isEmpty())
            GTEST_SKIP() << "icotool missing";
        keptTemp = gTempFolder;
        gTempFolder = gDataFolder;
        RegisterIconWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        gTempFolder = keptTemp;
        AppTest::TearDown();
    }
    // Frame i as icotool writes it: a 32 x 32 image at 8 bits, and with two groups a 48 x 48 one at
    // 32 bits, each of a colour of its own.
    std::vector<uint8_t> CursorFrame(int i, bool twoGroups) {
        QStringList args = {"-c", "--cursor", "-X", "2", "-Y", "3", "-o", gDataFolder + "f.cur"};
        for (int side : twoGroups ? std::vector<int>{32, 48} : std::vector<int>{32}) {
            QImage im(side, side, QImage::Format_ARGB32);
            im.fill(QColor((i * 37) % 256, side * 4, 90));
            const QString png = gDataFolder + QStringLiteral("p%1.png").arg(side);
            EXPECT_TRUE(im.save(png, "PNG"));
            args << "-b" << (side == 32 ? "8" : "32") << png;
        }
        EXPECT_TRUE(Tool("icotool", args));
        return *sys::ReadFileBytes(gDataFolder + "f.cur");
    }
    // An .ani of n frames written by our writer.
    QString Ani(const QString &name, int n, bool twoGroups) {
        std::vector<std::vector<uint8_t>> frames;
        std::vector<int32_t> rates;
        for (int i = 0; i < n; ++i) {
            frames.push_back(CursorFrame(i, twoGroups));
            rates.push_back(5);
        }
        const QString path = gDataFolder + name;
        EXPECT_TRUE(WriteANIFile(path, QString(), QString(), frames, rates));
        return path;
    }
    void Run(const std::function<void(frmQvIconAniExtract &)> &act,
             const std::function<void(frmDirDialog &)> &dir = nullptr) {
        bool ran = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() == QLatin1String("frmQvIconAniExtract")) {
                ran = true;
                act(static_cast<frmQvIconAniExtract &>(f));
                if (f.IsLoaded())
                    static_cast<frmQvIconAniExtract &>(f).cmdExit_Click();
            } else if (f.Name() == QLatin1String("frmDirDialog")) {
                if (dir)
                    dir(static_cast<frmDirDialog &>(f));
                if (f.IsLoaded())
                    f.Unload();
            }
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconAniExtract")));
        EXPECT_TRUE(ran);
    }
    QString keptTemp;
};

TEST_F(AniExtract, OpenGroupsAndTheFilmStrip) {
    const QString ani = Ani("two.ani", 8, true);
    Run([&](frmQvIconAniExtract &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Extract from ANI file"));
        EXPECT_FALSE(w.cmdSelect->Enabled());
        ui::DialogService::PushPath(ani);
        w.cmdOpenANI_Click();
        EXPECT_TRUE(ui::MsgBoxService::Log().empty());
        EXPECT_EQ(w.lblFrameCount->Caption(), QStringLiteral("Total frames:  8"));
        EXPECT_EQ(w.lblCursorInfo->Caption(),
                  QStringLiteral("Remarks:  No. of cursor groups in the file:  2"));
        EXPECT_EQ(w.lblHotSpot->Caption(), QStringLiteral("Hotspot:  [2, 3]"));
        EXPECT_EQ(w.cboGroup->ListCount(), 2);
        EXPECT_TRUE(w.cboGroup->Enabled());
        EXPECT_TRUE(w.cmdExtractGroup->Enabled());
        EXPECT_EQ(w.cboFrame->ListCount(), 8);
        EXPECT_EQ(w.SelectedCell, 1);
        EXPECT_FALSE(QFileInfo::exists(gTempFolder + "ANI_Tmp_00"));
        EXPECT_EQ(w.lblSize->Caption(), QStringLiteral("32 x 32 pixels"));
        EXPECT_EQ(w.lblBPP->Caption(), QStringLiteral("BPP 8"));
        // Group 2: its own 48 x 48 image at 32 bits (not frame 2's first image).
        w.cboGroup->setListIndex(1);
        EXPECT_EQ(w.lblSize->Caption(), QStringLiteral("48 x 48 pixels"));
        EXPECT_EQ(w.lblBPP->Caption(), QStringLiteral("BPP 32"));
        EXPECT_EQ(w.picFrame->ScaleWidth(), 48);
        // The strip: seven cells show; frame 8 scrolls by one cell, frame 7 back to the top.
        EXPECT_EQ(w.picFilm->ScaleHeight(), 402);
        EXPECT_EQ(w.vsbFilm->Max(), 52);
        for (int k = 0; k < 7; ++k)
            w.cmdUpDown_Click(0);
        EXPECT_EQ(w.cboFrame->ListIndex(), 7);
        EXPECT_EQ(w.vsbFilm->Value(), 50);
        EXPECT_FALSE(w.cmdUpDown(0).Enabled());
        w.cmdUpDown_Click(1);
        EXPECT_EQ(w.vsbFilm->Value(), 0);
        // A click on cell 3 selects frame 3 without scrolling; the edge does nothing.
        w.picFilm_MouseUp(1, 0, 20, 125);
        EXPECT_EQ(w.cboFrame->ListIndex(), 2);
        EXPECT_EQ(w.SelectedCell, 3);
        w.picFilm_MouseUp(1, 0, 0, 10);
        EXPECT_EQ(w.cboFrame->ListIndex(), 2);
        // Select: frame 3's 48 x 48 image alone, for the editor.
        w.cmdSelect_Click();
        EXPECT_FALSE(w.IsLoaded());
    });
    ASSERT_EQ(gDialogString, gTempFolder + "tmpExtractAni.cur");
    QByteArray out;
    ASSERT_TRUE(Tool("icotool", {"-l", gDialogString}, &out));
    EXPECT_EQ(out.trimmed().count('\n'), 0) << out.constData();
    EXPECT_TRUE(icotest::ListsOptions(out, "--cursor --index=1 --width=48 --height=48 --bit-depth=32 "
                                           "--palette-size=0 --hotspot-x=2 --hotspot-y=3"))
        << out.constData();
}

TEST_F(AniExtract, StepsOfASequenceAndOddFramesExtractAsTheyShow) {
    // Two frames, the first of odd length; five steps show frames 1, 0, 1, 1, 0. And three frames
    // of odd length as our writer (the assembler's) writes them.
    std::vector<std::vector<uint8_t>> frames = {CursorFrame(0, false), CursorFrame(1, false)};
    frames[0].push_back(0);
    const std::vector<uint32_t> seq = {1, 0, 1, 1, 0};
    const QString seqAni = gDataFolder + "Seq.ani";
    ASSERT_TRUE(sys::WriteFileAtomic(
        seqAni, icotest::Riff({icotest::Anih(2, 5, 5, 3), icotest::Chunk("seq ", icotest::U32s(seq)),
                               icotest::FrameList(frames)})));
    std::vector<std::vector<uint8_t>> odd = {frames[0], frames[0], frames[1]};
    odd[1].push_back(1);
    odd[1].push_back(2);
    const QString written = gDataFolder + "Odd.ani";
    ASSERT_TRUE(WriteANIFile(written, QString(), QString(), odd, {5, 5, 5}));
    const QString bad = gDataFolder + "Bad.ani";
    ASSERT_TRUE(sys::WriteFileAtomic(
        bad, icotest::Riff({icotest::Anih(2, 3, 5, 3), icotest::Chunk("seq ", icotest::U32s({0, 1, 2})),
                            icotest::FrameList(frames)})));
    const QString out = gDataFolder + "steps";
    ASSERT_TRUE(QDir().mkpath(out));
    ui::MsgBoxService::setResponder([](const ui::MsgBoxRecord &) { return int16_t(ui::vbYes); });
    auto chooseOut = [&](frmDirDialog &d) {
        ASSERT_TRUE(d.DirListBox1.setPath(QDir::cleanPath(out)));
        d.cmdOK.setValue(true);
    };
    Run(
        [&](frmQvIconAniExtract &w) {
            // A step that would show a frame past the frame list: the file does not open.
            ui::DialogService::PushPath(bad);
            w.cmdOpenANI_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
                      bad + QStringLiteral("\r\n\r\nFailed to open file"));
            EXPECT_EQ(w.cboFrame->ListCount(), 0);

            ui::DialogService::PushPath(written);
            w.cmdOpenANI_Click();
            ASSERT_EQ(w.cboFrame->ListCount(), 3);
            ui::MsgBoxService::ClearLog();
            w.cmdExtractAll_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
                      QStringLiteral("Completed. 3 cursor files saved."));

            ui::DialogService::PushPath(seqAni);
            w.cmdOpenANI_Click();
            ASSERT_EQ(w.cboFrame->ListCount(), 5);
            ui::MsgBoxService::ClearLog();
            w.cmdExtractAll_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
                      QStringLiteral("Completed. 5 cursor files saved."));
            // Extract and Select take the frame of the chosen step.
            w.cboFrame->setListIndex(1);
            ui::DialogService::PushPath(gDataFolder + "step2.cur");
            w.cmdExtractSingle_Click();
            w.cboFrame->setListIndex(3);
            w.cmdSelect_Click();
            EXPECT_FALSE(w.IsLoaded());
        },
        chooseOut);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(*sys::ReadFileBytes(out + QStringLiteral("/Odd_0%1.cur").arg(k + 1)), odd[size_t(k)]) << k;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(*sys::ReadFileBytes(out + QStringLiteral("/Seq_0%1.cur").arg(k + 1)),
                  frames[seq[size_t(k)]])
            << k;
    EXPECT_EQ(*sys::ReadFileBytes(gDataFolder + "step2.cur"), frames[0]);
    ASSERT_EQ(gDialogString, gTempFolder + "tmpExtractAni.cur");
    EXPECT_EQ(*sys::ReadFileBytes(gDialogString), frames[1]);
}

TEST_F(AniExtract, ExtractOneAndAllAndTheFiftiethCell) {
    const QString ani = Ani("Many.ani", 55, false);
    const QString out = gDataFolder + "frames";
    ASSERT_TRUE(QDir().mkpath(out));
    ui::MsgBoxService::setResponder([](const ui::MsgBoxRecord &) { return int16_t(ui::vbYes); });
    Run(
        [&](frmQvIconAniExtract &w) {
            ui::DialogService::PushPath(ani);
            w.cmdOpenANI_Click();
            ASSERT_EQ(w.cboFrame->ListCount(), 55);
            EXPECT_EQ(w.cboGroup->ListCount(), 1);
            EXPECT_FALSE(w.cboGroup->Enabled());
            EXPECT_FALSE(w.cmdExtractGroup->Enabled());
            w.picFilm_MouseUp(1, 0, 20, 49 * 50 + 25);
            EXPECT_EQ(w.cboFrame->ListIndex(), 49);
            // Extract aimed at the source in other letters is refused.
            ui::MsgBoxService::ClearLog();
            ui::DialogService::PushPath(gDataFolder + "MANY.ANI");
            w.cmdExtractSingle_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts(),
                      QStringList{"Cannot extract to the original source file spec."});
            ui::DialogService::PushPath(gDataFolder + "one.cur");
            w.cmdExtractSingle_Click();
            QByteArray listed;
            ASSERT_TRUE(Tool("icotool", {"-l", gDataFolder + "one.cur"}, &listed));
            EXPECT_TRUE(icotest::ListsOptions(listed, "--width=32 --height=32")) << listed.constData();
            ui::MsgBoxService::ClearLog();
            w.cmdExtractAll_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
                      QStringLiteral("Completed. 55 cursor files saved."));
        },
        [&](frmDirDialog &d) {
            ASSERT_TRUE(d.DirListBox1.setPath(QDir::cleanPath(out)));
            d.cmdOK.setValue(true);
        });
    EXPECT_TRUE(QFileInfo::exists(out + "/Many_01.cur"));
    EXPECT_TRUE(QFileInfo::exists(out + "/Many_09.cur"));
    EXPECT_TRUE(QFileInfo::exists(out + "/Many_55.cur"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 55);
}

// A cursor of 100 frames of 255 legal entries (the frame's own 32 x 32 bitmap, then 254 entries
// naming one 256 x 256 PNG, 8 KB a frame) opens in a child whose resident memory may rise by 64 MB
// and which is ended after 60 s (decoding every entry took 77 s), and shows what the same cursor of
// one-entry frames shows: the labels, the lists, the large view and the film strip, pixel for
// pixel, at the first frame and after a step.
TEST_F(AniExtract, ACursorOfManyLegalEntriesOpensAsItsOrdinaryTwin) {
    const QString many = gDataFolder + "many.ani", plain = gDataFolder + "plain.ani";
    ASSERT_TRUE(icotest::WriteBytes(many, icotest::ManyEntryCursor(100)));
    ASSERT_TRUE(icotest::WriteBytes(plain, icotest::ManyEntryCursor(100, 1)));
    // PNG entries are decoded, as in a session with the graphics library.
    const bool keptGdiPlus = std::exchange(gGdiPlusAvailable, true);
    auto shown = [](const ui::PictureBox &box) {
        return ui::Pictures::ToQImage(box.Image().get()).convertToFormat(QImage::Format_RGB32);
    };
    Run([&](frmQvIconAniExtract &w) {
        auto state = [&] {
            QStringList texts;
            for (const ui::Label *l : {w.lblFrameCount.get(), w.lblSize.get(), w.lblBPP.get(),
                                       w.lblHotSpot.get(), w.lblCursorInfo.get()})
                texts << l->Caption();
            texts << QString::number(w.cboFrame->ListCount()) << QString::number(w.cboGroup->ListCount());
            return std::pair{texts, QList<QImage>{shown(*w.picFrame), shown(*w.picFilm)}};
        };
        auto openAndStep = [&](const QString &path) {
            ui::DialogService::PushPath(path);
            w.cmdOpenANI_Click();
            const auto first = state();
            w.cmdUpDown_Click(0);
            return std::pair{first, state()};
        };
        const auto want = openAndStep(plain);
        ASSERT_TRUE(ui::MsgBoxService::Log().empty());
        ASSERT_EQ(want.first.first.value(0), QStringLiteral("Total frames:  100"));
        ASSERT_EQ(want.first.first.value(5), QStringLiteral("70"));
        EXPECT_TRUE(gditest::RunsWithinResident(size_t(64) << 20, [&] {
            alarm(60);
            return openAndStep(many) == want && ui::MsgBoxService::Log().empty();
        }));
    });
    gGdiPlusAvailable = keptGdiPlus;
}

} // namespace
