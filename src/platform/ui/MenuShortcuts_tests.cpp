// A menu item's shortcut works whenever the item would be enabled: the opening code of its menu
// (the title's Click, and a sub-menu's) runs before the key is dispatched, also before the menu was
// ever opened.
#include "platform/ui/MenuShortcuts.h"

#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Menu.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ui;

namespace {

// A File menu whose Save item is enabled only when the menu opens and there is something to save,
// and a sub-menu whose Export item its own opening enables.
class SaveForm : public uitest::TestForm {
public:
    explicit SaveForm(const QString &name = QStringLiteral("frmSave")) : TestForm(name) {
        mnuFile.setCaption(QStringLiteral("&File"));
        mnuFileSave.setCaption(QStringLiteral("&Save"));
        mnuFileSave.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        mnuFileSave.setEnabled(false);
        mnuFileMore.setCaption(QStringLiteral("&More"));
        mnuFileMoreExport.setCaption(QStringLiteral("&Export"));
        mnuFileMoreExport.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        mnuFileMoreExport.setEnabled(false);
        mnuView.setCaption(QStringLiteral("&View"));
        mnuViewZoom.setCaption(QStringLiteral("&Zoom"));
        mnuViewZoom.setShortcut(QKeySequence(Qt::Key_F7));
        mnuFile.Click.connect([this] {
            opened.push_back(QStringLiteral("File"));
            mnuFileSave.setEnabled(canSave);
        });
        mnuFileMore.Click.connect([this] {
            opened.push_back(QStringLiteral("More"));
            mnuFileMoreExport.setEnabled(canSave);
        });
        mnuView.Click.connect([this] { opened.push_back(QStringLiteral("View")); });
        mnuFileSave.Click.connect([this] { saved++; });
        mnuFileMoreExport.Click.connect([this] { exported++; });
        mnuViewZoom.Click.connect([this] { zoomed++; });
    }
    Menu mnuFile{*this, QStringLiteral("mnuFile")};
    Menu mnuFileSave{mnuFile, QStringLiteral("mnuFileSave")};
    Menu mnuFileMore{mnuFile, QStringLiteral("mnuFileMore")};
    Menu mnuFileMoreExport{mnuFileMore, QStringLiteral("mnuFileMoreExport")};
    Menu mnuView{*this, QStringLiteral("mnuView")};
    Menu mnuViewZoom{mnuView, QStringLiteral("mnuViewZoom")};
    bool canSave = true;
    int saved = 0, exported = 0, zoomed = 0;
    std::vector<QString> opened;
};

} // namespace

TEST(MenuShortcuts, AShortcutWorksBeforeItsMenuWasOpenedAndFollowsTheItemsState) {
    uitest::MsgBoxGuard guard;
    SaveForm f;
    uitest::showActive(f);
    ASSERT_EQ(QApplication::activeWindow(), f.window());
    // Never opened: the menu's enabling code runs first, then the item.
    EXPECT_TRUE(uitest::pressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(f.saved, 1);
    EXPECT_EQ(f.opened, (std::vector<QString>{QStringLiteral("File")}));
    // In a sub-menu: the title's and the sub-menu's opening both run, top down.
    f.opened.clear();
    EXPECT_TRUE(uitest::pressKey(Qt::Key_T, Qt::ControlModifier));
    EXPECT_EQ(f.exported, 1);
    EXPECT_EQ(f.opened, (std::vector<QString>{QStringLiteral("File"), QStringLiteral("More")}));
    // When the item would be disabled the key does nothing, though the item was enabled before.
    f.canSave = false;
    f.opened.clear();
    EXPECT_TRUE(f.mnuFileSave.Enabled());
    uitest::pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.saved, 1);
    EXPECT_FALSE(f.mnuFileSave.Enabled());
    // A key of another menu opens that menu only; a key no item holds opens none.
    f.opened.clear();
    EXPECT_TRUE(uitest::pressKey(Qt::Key_F7));
    EXPECT_EQ(f.zoomed, 1);
    EXPECT_EQ(f.opened, (std::vector<QString>{QStringLiteral("View")}));
    f.opened.clear();
    uitest::pressKey(Qt::Key_Q, Qt::ControlModifier);
    uitest::pressKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(f.opened.empty());
    f.Unload();
}

TEST(MenuShortcuts, OnlyTheActiveWindowsShownMenusAreOpened) {
    uitest::MsgBoxGuard guard;
    SaveForm back(QStringLiteral("frmBack")), front(QStringLiteral("frmFront"));
    uitest::showActive(back);
    uitest::showActive(front);
    ASSERT_EQ(QApplication::activeWindow(), front.window());
    EXPECT_TRUE(uitest::pressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(front.saved, 1);
    EXPECT_EQ(back.saved, 0);
    EXPECT_TRUE(back.opened.empty());
    // The hook is the one route: asked directly, it opens the window's menus holding the key.
    EXPECT_EQ(MenuShortcuts::Prepare(back.window(), QKeySequence(Qt::CTRL | Qt::Key_T)), 2);
    EXPECT_EQ(MenuShortcuts::Prepare(back.window(), QKeySequence(Qt::CTRL | Qt::Key_Q)), 0);
    front.Unload();
    back.Unload();
}

// The opening code of a menu may unload what the key was sent to (a control of an array with the
// focus): the key reaches nothing of it, and the item of a window that stays still takes it. Or it
// may unload the window: the item then stays unclicked.
TEST(MenuShortcuts, OpeningCodeMayUnloadTheFocusedControlOrTheWindow) {
    uitest::MsgBoxGuard guard;
    SaveForm f;
    auto box = std::make_unique<TextBox>(f, QStringLiteral("txbName"));
    f.mnuFile.Click.connect([&] {
        if (box)
            box.reset();
        else
            f.Unload();
    });
    uitest::showActive(f);
    box->SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box->widget());
    uitest::pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(box);
    EXPECT_EQ(f.opened, (std::vector<QString>{QStringLiteral("File")}));
    uitest::activate(f);
    uitest::pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.opened.size(), 2u);
    EXPECT_EQ(f.saved, 1) << "only the key whose window stayed";
}
