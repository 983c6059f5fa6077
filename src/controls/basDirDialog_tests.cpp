// The folder browser's answers and status line, and the context-menu suppression.
#include "app/QtTestEnvironment.h"
#include "controls/basDirDialog.h"
#include "controls/basNoContextMenu.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Answers are pushed ahead of the calls that use them. Two paths are pushed for three calls, so
// the last call finds no answer and returns the empty string of a cancelled dialog.
TEST(BrowseForFolder, AnswersAndWhatItWasAsked) {
    ui::DialogService::Reset();
    ui::DialogService::setScripted(true);
    // The trailing "/" is there on purpose: the expected answer lacks it.
    ui::DialogService::PushPath(QStringLiteral("/data/pictures/"));
    EXPECT_EQ(BrowseForFolder(0, QString(), QStringLiteral("/data")), QStringLiteral("/data/pictures"));
    const ui::FileDialogRequest r = ui::DialogService::LastFileRequest();
    EXPECT_EQ(r.kind, ui::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(r.initDir, QStringLiteral("/data"));
    EXPECT_EQ(r.flags, 7);
    EXPECT_EQ(gBrowseStartFolder, QStringLiteral("/data"));
    ui::DialogService::PushPath(QStringLiteral("/"));
    EXPECT_EQ(BrowseForFolder(0, QString(), QString(), true), QStringLiteral("/"));
    // Asking for files as well adds 0x4000 to the base flags 7.
    EXPECT_EQ(ui::DialogService::LastFileRequest().flags, 7 | 0x4000);
    EXPECT_TRUE(BrowseForFolder(0, QString(), QStringLiteral("/data")).isEmpty()); // Cancel
    ui::DialogService::Reset();
}

TEST(BrowseForFolder, ShortensTheStatusPath) {
    const QString deep = QStringLiteral("/Documents and Settings/User/My Documents/Pictures/Holiday 2008");
    // Were the path 50 characters or shorter it would come back unchanged, and the next check
    // would say nothing about shortening.
    ASSERT_GT(deep.size(), 50);
    EXPECT_EQ(ShortenBrowsePath(deep), QStringLiteral("/Documents and Settings/...../Holiday 2008"));
    // Only two separators, so the middle is not replaced and the plain cut applies: 3 + 6 + 41 =
    // 50 characters out of 62.
    const QString flat = QStringLiteral("/a very long folder name that goes on/and on for ever and ever");
    const QString s = ShortenBrowsePath(flat);
    EXPECT_EQ(s.size(), 50);
    EXPECT_EQ(s, flat.left(3) + QStringLiteral("......") + flat.right(41));
    EXPECT_EQ(ShortenBrowsePath(QStringLiteral("/short/path")), QStringLiteral("/short/path"));
}

namespace {
// Sends a context-menu request straight to the widget and tells from its accepted flag whether the
// widget handled it.
bool menuSwallowed(QWidget *w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    // A new event starts out accepted, so the flag must be cleared first or it would show nothing.
    e.setAccepted(false);
    // Swallowed before the box sees it, the request stays unaccepted (the box's own handler would
    // accept it and show its menu).
    QApplication::sendEvent(w, &e);
    return !e.isAccepted();
}
} // namespace

TEST(NoContextMenu, OneBoxAtATime) {
    auto a = std::make_unique<QLineEdit>();
    auto b = std::make_unique<QLineEdit>();
    RestoreContextMenu(a.get()); // nothing to restore
    EXPECT_EQ(ContextMenuSuppressedWindow(), nullptr);
    DisableContextMenu(a.get());
    // The second request is ignored, not queued: b does not take over when a is restored, as the
    // null check further down shows.
    DisableContextMenu(b.get()); // already one: b keeps its menu
    EXPECT_EQ(ContextMenuSuppressedWindow(), a.get());
    EXPECT_TRUE(menuSwallowed(a.get()));
    // Typing still works.
    a->setFocus();
    a->insert(QStringLiteral("abc"));
    EXPECT_EQ(a->text(), QStringLiteral("abc"));
    RestoreContextMenu(a.get());
    EXPECT_EQ(ContextMenuSuppressedWindow(), nullptr);
    // The box destroyed without a restore frees the suppression for another.
    DisableContextMenu(a.get());
    // Destroys the box while its menu is still suppressed.
    a.reset();
    EXPECT_EQ(ContextMenuSuppressedWindow(), nullptr);
    DisableContextMenu(b.get());
    EXPECT_EQ(ContextMenuSuppressedWindow(), b.get());
    // The suppression state is shared by the whole process, so the test leaves it empty.
    RestoreContextMenu(b.get());
}
