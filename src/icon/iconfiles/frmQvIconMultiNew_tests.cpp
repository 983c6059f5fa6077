// The new multi-icon file window: the lines and their ticks, ordering, the one-item question, the
// duplicate rule, a read-only target, and the joined file in the contiguous layout with the
// writer's entries, read back by the byte model and icotool.
#include "icon/iconfiles/frmQvIconMultiNew.h"

#include "app/AppTestSupport.h"
#include "codecs/icons/clsICO_testkit.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "icon/RegisterIconWindows.h"
#include "icon/iconfiles/IIconMultiTarget.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct AlphaEditor : IIconMultiTarget {
    void picPanelShow_Click(int16_t) override {}
    void LoadFromMultiIcon(const QString &, int16_t) override {}
    void copyAlphaBytes(int32_t inRef, Array2D<uint8_t> &a) override {
        asked.push_back(inRef);
        a.redim(0, 31, 0, 31);
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                a(x, y) = uint8_t(x * 8);
    }
    std::vector<int32_t> asked;
};

using Info = std::array<std::array<int32_t, 4>, 6>;

class MultiNew : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        ui::DialogService::setScripted(true);
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        dialogBefore = gDialog;
        gDialog = &dialog;
        tempBefore = gTempFolder;
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        IIconMultiTarget::setCurrent(&editor);
    }
    void TearDown() override {
        IIconMultiTarget::setCurrent(nullptr);
        gDialog = dialogBefore;
        gTempFolder = tempBefore;
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        ui::MsgBoxService::Reset();
        AppTest::TearDown();
    }
    // Fills container k of the window with a w x h icon of colour c (one transparent pixel).
    static void Fill(frmQvIconMultiNew &w, int16_t k, int32_t side, int32_t c) {
        SizePictureBoxClientLike(w.picPanelImage(k), side);
        SizePictureBoxClientLike(w.picPanelMask(k), side);
        gdi::PatBlt(w.picPanelMask(k).hDC(), 0, 0, side, side, gdi::BLACKNESS);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                gdi::SetPixelV(w.picPanelImage(k).hDC(), x, y, gdi::COLORREF(x == 0 && y == 0 ? 0 : c));
        gdi::SetPixelV(w.picPanelMask(k).hDC(), 0, 0, 0xFFFFFF);
    }
    static void SizePictureBoxClientLike(ui::PictureBox &p, int32_t side) {
        p.setPicture(nullptr);
        p.Move(0, 0, side, side);
    }
    QString Run(const Info &info, const std::function<void(frmQvIconMultiNew &)> &fill,
                const std::function<void(frmQvIconMultiNew &)> &act) {
        gFileToOpen = QStringLiteral("kept");
        gDialogString.clear();
        auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconMultiNew"));
        auto &w = static_cast<frmQvIconMultiNew &>(*form);
        fill(w);
        EXPECT_TRUE(w.CopyIconInfo(info));
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmQvIconMultiNew &>(f)); });
        form->Show(ui::vbModal);
        if (form->IsLoaded())
            form->Unload();
        return gDialogString;
    }
    AlphaEditor editor;
    clsQvDialog dialog;
    clsQvDialog *dialogBefore = nullptr;
    QString tempBefore;
};

TEST_F(MultiNew, JoinsTheTickedContainersInTheOrderOfTheLines) {
    const Info info = {
        {{0, 16, 16, 4}, {-1, 0, 0, 0}, {2, 32, 32, 32}, {3, 48, 48, 24}, {-1, 0, 0, 0}, {-1, 0, 0, 0}}};
    const QString path = gDataFolder + QStringLiteral("joined.ico");
    const QString r = Run(
        info,
        [](frmQvIconMultiNew &w) {
            Fill(w, 0, 16, 0x0000FF);
            Fill(w, 2, 32, 0x00FF00);
            Fill(w, 3, 48, 0x123456);
        },
        [&](frmQvIconMultiNew &w) {
            ASSERT_EQ(w.lisEntries->ListCount(), 3);
            EXPECT_EQ(w.lisEntries->List(1), QStringLiteral("3       Size  32 x 32       BPP  32"));
            EXPECT_TRUE(w.lisEntries->Selected(0) && w.lisEntries->Selected(1) && w.lisEntries->Selected(2));
            // Container 4 above container 1; the tick moves with its line.
            w.lisEntries->setListIndex(2);
            w.cmdShift_Click(0);
            w.cmdShift_Click(0);
            EXPECT_EQ(w.lisEntries->List(0).left(1), QStringLiteral("4"));
            EXPECT_TRUE(w.lisEntries->Selected(0));
            EXPECT_FALSE(w.cmdShift(0).Enabled());
            w.cmdShift_Click(0); // up on the first line: nothing
            EXPECT_EQ(w.lisEntries->List(0).left(1), QStringLiteral("4"));
            ui::DialogService::PushPath(path);
            w.cmdSave_Click();
            EXPECT_FALSE(w.IsLoaded());
        });
    EXPECT_EQ(editor.asked, (std::vector<int32_t>{2}));
    EXPECT_EQ(r, QStringLiteral("3/0/2"));
    EXPECT_EQ(gFileToOpen, path);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Ref 4, 1, 3   File created \r\n") + path);
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(path, [](const QString &) { return false; }));
    ASSERT_EQ(m.Count(), 3);
    EXPECT_TRUE(m.IsContiguous());
    EXPECT_EQ(m.mEntries[0].dwImageOffset, 6u + 16u * 3u);
    EXPECT_EQ(m.mEntries[0].bWidth, 48);
    EXPECT_EQ(m.mEntries[1].bWidth, 16);
    EXPECT_EQ(m.mEntries[1].bColorCount, 16) << "the writer's own entry";
    EXPECT_EQ(m.mItemBytes[1][14], 4);
    EXPECT_EQ(m.mItemBytes[2][14], 32) << "the alpha plane fits: 32 bits";
    EXPECT_EQ(m.mItemBytes[0][14], 8) << "two colours, not of the standard 16";
    EXPECT_FALSE(QFile::exists(gTempFolder + QStringLiteral("tmpmultinew.ico")));
    if (!QStandardPaths::findExecutable(QStringLiteral("icotool")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), path});
        p.waitForFinished(30000);
        const QStringList l =
            QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(l.size(), 3);
        EXPECT_TRUE(icotest::ListsOptions(l[0], "--width=48 --height=48 --bit-depth=8"))
            << l[0].toStdString();
        EXPECT_TRUE(icotest::ListsOptions(l[2], "--width=32 --height=32 --bit-depth=32"))
            << l[2].toStdString();
    }
}

TEST_F(MultiNew, RefusalsLeaveNothingWritten) {
    const Info info = {
        {{0, 32, 32, 8}, {1, 32, 32, 8}, {2, 32, 32, 4}, {-1, 0, 0, 0}, {-1, 0, 0, 0}, {-1, 0, 0, 0}}};
    const QString path = gDataFolder + QStringLiteral("dup.ico");
    const QString locked = gDataFolder + QStringLiteral("locked.ico");
    ASSERT_TRUE(QFile(locked).open(QIODevice::WriteOnly));
    QFile::setPermissions(locked, QFile::ReadOwner);
    Run(
        info, [](frmQvIconMultiNew &) {},
        [&](frmQvIconMultiNew &w) {
            w.cmdSave_Click();
            EXPECT_TRUE(
                ui::MsgBoxService::Prompts().last().startsWith(QStringLiteral("Found item duplicated")));
            for (int32_t i = 0; i < 3; ++i)
                w.lisEntries->setSelected(i, false);
            w.cmdSave_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("No icon selected yet."));
            w.lisEntries->setSelected(2, true);
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            w.cmdSave_Click();
            EXPECT_TRUE(
                ui::MsgBoxService::Prompts().last().startsWith(QStringLiteral("Only one item selected.")));
            w.lisEntries->setSelected(0, true); // 32 x 32 at 8 and at 4 bits: no duplicates
            ui::DialogService::PushPath(locked);
            w.cmdSave_Click();
            EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
                      QStringLiteral("File is Read-Only, please change file attribute first."));
            EXPECT_TRUE(w.IsLoaded());
            w.cmdExit_Click();
        });
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QFile(locked).size(), 0);
}

} // namespace
