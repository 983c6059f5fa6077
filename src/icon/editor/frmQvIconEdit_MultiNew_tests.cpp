// The editor's "Create New Multi-Icon File From Icons In Panel": its containers reach the window
// with their planes and depths, the joined file is read back by icotool, and the containers written
// count as saved.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/MultiIconFile.h"
#include "icon/iconfiles/frmQvIconMultiNew.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>
#include <QFileInfo>

using namespace icontest;

namespace {

TEST_F(IconEditTest, NewMultiIconFileFromTheContainers) {
    REQUIRE_FIXTURES();
    // A temporary folder of this test's own: suites before it may have left one that is gone.
    const QString tempBefore = gTempFolder;
    gTempFolder = gDataFolder + QStringLiteral("tmp/");
    ASSERT_TRUE(QDir().mkpath(gTempFolder));
    ed->picPanelShow_Click(0);
    ASSERT_TRUE(Load("b4.ico"));
    ed->picPanelShow_Click(1);
    ASSERT_TRUE(Load("s64.ico"));
    ed->Containers[1].Changed = true;
    const QString path = gDataFolder + QStringLiteral("panel.ico");
    std::vector<QString> lines;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        auto &w = static_cast<frmQvIconMultiNew &>(f);
        for (int32_t i = 0; i < w.lisEntries->ListCount(); ++i)
            lines.push_back(w.lisEntries->List(i));
        ui::DialogService::PushPath(path);
        w.cmdSave_Click();
    });
    ed->mnuFileSub_Click(11);
    ui::Forms::clearModalDriver();
    gTempFolder = tempBefore;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QStringLiteral("1       Size  32 x 32       BPP  4"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2       Size  64 x 64       BPP  ")))
        << lines[1].toStdString();
    EXPECT_EQ(gFileToOpen, path);
    EXPECT_EQ(gDialogString, QStringLiteral("0/1"));
    EXPECT_FALSE(ed->Containers[1].Changed) << "written: saved";
    MultiIconFile m;
    ASSERT_TRUE(m.ReadIconFileDirectory(path, [](const QString &) { return false; }));
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.mEntries[0].bWidth, 32);
    EXPECT_EQ(m.mEntries[1].bWidth, 64);
    QProcess p;
    p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), path});
    p.waitForFinished(30000);
    EXPECT_EQ(p.readAllStandardOutput().count('\n'), 2);
}

} // namespace
