// The icon editor is the multi-item window's target exactly while it is open, and an item handed
// through the target lands in the chosen container with its source file and item index.
#include "icon/iconfiles/IIconMultiTarget.h"

#include "core/basGlobals.h"
#include "icon/editor/frmQvIconEdit_testkit.h"

namespace {

using icontest::IconEditTest;

TEST_F(IconEditTest, EditorIsTheMultiItemTargetWhileOpen) {
    ASSERT_EQ(IIconMultiTarget::Current(), static_cast<IIconMultiTarget *>(ed.get()));
    if (!icontest::Fx().ok)
        GTEST_SKIP() << icontest::Fx().why.toStdString();
    const QString temp = ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico");
    QFile::remove(temp);
    ASSERT_TRUE(QFile::copy(icontest::Fx().path("item32.ico"), temp));
    gFileToOpen = QStringLiteral("/some/where/multi.ico");
    gMultiIconEntryIndex = 2;
    IIconMultiTarget::Current()->picPanelShow_Click(3);
    IIconMultiTarget::Current()->LoadFromMultiIcon(temp, 3);
    EXPECT_EQ(ed->CurrentContainer, 3);
    EXPECT_EQ(ed->Containers[3].FileSpec, gFileToOpen);
    EXPECT_TRUE(ed->Containers[3].MultiItem);
    EXPECT_EQ(ed->Containers[3].MultiItemIndex, 2);
    EXPECT_FALSE(QFile::exists(temp)); // the one-item file is the editor's to delete
    ed->Unload();
    EXPECT_EQ(IIconMultiTarget::Current(), nullptr);
}

} // namespace
