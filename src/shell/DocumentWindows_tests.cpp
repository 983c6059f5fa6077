// Document windows inside the main frame as a user meets them: every shortcut of the frame's and
// the document's menus reaches one item while a document is open, a new window opens wholly inside
// the work area, and the two tilings stack the windows or set them side by side.
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/MainFrameHost.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "app/IMainWindowHost.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora.h"
#include "platform/ui/Constants.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/forms/MDIForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

#include <algorithm>
#include <map>
#include <set>

// Qt's own entry for a key press that may be a shortcut (what a key from the window system goes
// through before the focus widget sees it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

void pump() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class DocumentWindowsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gGdiPlusAvailable = true;
        gFreeImageAvailable = false;
        gTempFolder = ProgramTempFolder();
        gRemindColorSetting = 0;
        gSettingControls = 0;
        WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
        SetMainWindow(std::make_unique<frmQvMainPro>());
        InstallMainWindowHost();
        w = MainWindow();
        w->Load();
        w->Move(0, 0, 15000, 11000);
        w->Show();
        w->window()->activateWindow();
        pump();
    }
    void TearDown() override {
        ShellTest::TearDown();
        SetMainWindowHost(nullptr);
        SetMainWindow(nullptr);
    }
    frmQuillora *Image(int32_t width = 300, int32_t height = 200) {
        gImageWidth = width;
        gImageHeight = height;
        gOpenMode = 4;
        auto *doc =
            dynamic_cast<frmQuillora *>(ShowDocumentInSlot(AllocDocumentSlot(), QStringLiteral("doc")));
        pump();
        return doc;
    }
    QMdiArea *area() const { return ui::Forms::MDI()->area(); }
    QRect workArea() const { return QRect(QPoint(0, 0), area()->viewport()->size()); }
    frmQvMainPro *w = nullptr;
};

// Records the shortcut events that reach actions and keeps them from running their commands.
class ShortcutSpy : public QObject {
public:
    struct Hit {
        QAction *action;
        bool ambiguous;
    };
    std::vector<Hit> hits;
    void watch(QAction *a) {
        if (watched_.insert(a).second)
            a->installEventFilter(this);
    }
    void watchMenu(const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            watch(a);
            if (a->menu())
                watchMenu(a->menu()->actions());
        }
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::Shortcut)
            return false;
        hits.push_back({qobject_cast<QAction *>(o), static_cast<QShortcutEvent *>(e)->isAmbiguous()});
        return true;
    }

private:
    std::set<QAction *> watched_;
};

// The items with a shortcut of a menu bar, by their shortcut, and those a user can choose (the item
// and every menu above it enabled).
void collectShortcuts(const QList<QAction *> &actions, std::map<QKeySequence, std::vector<QAction *>> &out,
                      std::set<QAction *> &choosable, bool enabled = true) {
    for (QAction *a : actions) {
        for (const QKeySequence &k : a->shortcuts())
            out[k].push_back(a);
        if (enabled && a->isEnabled())
            choosable.insert(a);
        if (a->menu())
            collectShortcuts(a->menu()->actions(), out, choosable, enabled && a->isEnabled());
    }
}

} // namespace

// With a document open, each shortcut of the main window's menus and of the document's menus
// reaches exactly one item of the menu bar on show, the document's, and never an ambiguous pair (a
// key that two actions hold runs neither). Without a document the main window's own items take them.
TEST_F(DocumentWindowsTest, EveryMenuShortcutReachesOneItemWithADocumentOpen) {
    QMenuBar *mainBar = w->existingMenuBar();
    ASSERT_NE(mainBar, nullptr);
    std::map<QKeySequence, std::vector<QAction *>> mainKeys;
    std::set<QAction *> mainChoosable;
    collectShortcuts(mainBar->actions(), mainKeys, mainChoosable);
    ASSERT_TRUE(mainKeys.count(QKeySequence(Qt::CTRL | Qt::Key_W)));

    frmQuillora *doc = Image();
    ASSERT_NE(doc, nullptr);
    frmQuillora *second = Image();
    ASSERT_NE(second, nullptr);
    QMenuBar *docBar = second->existingMenuBar();
    ASSERT_NE(docBar, nullptr);
    ASSERT_TRUE(docBar->isVisible());
    std::map<QKeySequence, std::vector<QAction *>> docKeys;
    std::set<QAction *> docChoosable;
    collectShortcuts(docBar->actions(), docKeys, docChoosable);
    std::set<QAction *> docActions;
    for (const auto &[k, list] : docKeys)
        docActions.insert(list.begin(), list.end());

    ShortcutSpy spy;
    for (QWidget *wid : QApplication::allWidgets()) {
        spy.watchMenu(wid->actions());
        if (auto *sub = qobject_cast<QMdiSubWindow *>(wid); sub && sub->systemMenu())
            spy.watchMenu(sub->systemMenu()->actions());
    }
    second->Viewport.picDisp.SetFocus();
    pump();
    std::map<QKeySequence, bool> keys;
    for (const auto &[k, list] : mainKeys)
        keys[k] = true;
    for (const auto &[k, list] : docKeys)
        keys[k] = true;
    for (const auto &[k, unused] : keys) {
        const QKeyCombination kc = k[0];
        // The items as their menus would show them: a menu's opening code runs before its keys.
        ui::MenuShortcuts::Prepare(QApplication::focusWidget()->window(), k);
        docKeys.clear();
        docChoosable.clear();
        collectShortcuts(docBar->actions(), docKeys, docChoosable);
        for (const auto &[dk, list] : docKeys)
            docActions.insert(list.begin(), list.end());
        spy.hits.clear();
        qt_sendShortcutOverrideEvent(QApplication::focusWidget(), 0, int(kc.key()), kc.keyboardModifiers(),
                                     QString(), false, 1);
        const QString name = k.toString();
        // A disabled item takes no key (Paste Transparent with nothing to paste, for one).
        const auto held = docKeys.find(k);
        const bool enabled =
            held != docKeys.end() && std::any_of(held->second.begin(), held->second.end(),
                                                 [&](QAction *a) { return docChoosable.count(a) != 0; });
        if (!enabled) {
            EXPECT_TRUE(spy.hits.empty()) << name.toStdString();
            continue;
        }
        ASSERT_EQ(spy.hits.size(), 1u) << name.toStdString();
        EXPECT_FALSE(spy.hits[0].ambiguous) << name.toStdString();
        EXPECT_TRUE(docActions.count(spy.hits[0].action))
            << name.toStdString() << " reached an action " << spy.hits[0].action->text().toStdString();
    }

    // The last document closed: the main window's menu takes its keys back.
    gClosingAll = -1;
    second->Unload();
    doc->Unload();
    gClosingAll = 0;
    pump();
    w->window()->activateWindow();
    w->SetFocus();
    pump();
    std::set<QAction *> mainActions;
    for (const auto &[k, list] : mainKeys)
        mainActions.insert(list.begin(), list.end());
    for (const auto &[k, unused] : std::map<QKeySequence, std::vector<QAction *>>(mainKeys)) {
        const QKeyCombination kc = k[0];
        ui::MenuShortcuts::Prepare(w->window(), k);
        std::map<QKeySequence, std::vector<QAction *>> now;
        mainChoosable.clear();
        collectShortcuts(mainBar->actions(), now, mainChoosable);
        const std::vector<QAction *> list = now[k];
        mainActions.insert(list.begin(), list.end());
        spy.hits.clear();
        qt_sendShortcutOverrideEvent(w->window(), 0, int(kc.key()), kc.keyboardModifiers(), QString(), false,
                                     1);
        if (std::none_of(list.begin(), list.end(), [&](QAction *a) { return mainChoosable.count(a) != 0; })) {
            EXPECT_TRUE(spy.hits.empty()) << k.toString().toStdString();
            continue;
        }
        ASSERT_EQ(spy.hits.size(), 1u) << k.toString().toStdString();
        EXPECT_FALSE(spy.hits[0].ambiguous) << k.toString().toStdString();
        EXPECT_TRUE(mainActions.count(spy.hits[0].action)) << k.toString().toStdString();
    }
}

// A new window opens wholly inside the work area: one title bar below and right of the active
// window where it fits there, at the top-left corner where it does not.
TEST_F(DocumentWindowsTest, NewWindowsOpenWhollyInsideTheWorkArea) {
    frmQuillora *first = Image();
    ASSERT_NE(first, nullptr);
    QMdiSubWindow *s1 = first->subWindow();
    ASSERT_NE(s1, nullptr);
    EXPECT_TRUE(workArea().contains(s1->geometry())) << s1->geometry().x() << "," << s1->geometry().y();

    s1->setGeometry(QRect(10, 10, s1->width(), s1->height()));
    frmQuillora *second = Image();
    QMdiSubWindow *s2 = second->subWindow();
    EXPECT_TRUE(workArea().contains(s2->geometry()));
    EXPECT_GT(s2->x(), s1->x());
    EXPECT_GT(s2->y(), s1->y());
    EXPECT_EQ(s2->x() - s1->x(), s2->y() - s1->y());
    const QPoint step = s2->pos() - s1->pos();

    // Beside an enlarged window the next one still cascades from it, inside the work area.
    const QRect room = workArea();
    s2->setGeometry(QRect(20, 15, room.width() - 30, room.height() - 20));
    frmQuillora *third = Image();
    QMdiSubWindow *s3 = third->subWindow();
    EXPECT_TRUE(room.contains(s3->geometry()))
        << s3->x() << "," << s3->y() << " " << s3->width() << "x" << s3->height();
    EXPECT_EQ(s3->pos(), s2->pos() + step);
    // Where one more step would leave the work area, the new window starts at the corner.
    s3->move(room.width() - s3->width() - 2, room.height() - s3->height() - 2);
    frmQuillora *fourth = Image();
    QMdiSubWindow *s4 = fourth->subWindow();
    EXPECT_TRUE(room.contains(s4->geometry()));
    EXPECT_EQ(s4->pos(), QPoint(0, 0));
    EXPECT_TRUE(fourth->Visible());
}

// Tile Horizontal stacks the windows one above the other across the whole width; Tile Vertical sets
// them side by side over the whole height. Both fill the work area without overlap.
TEST_F(DocumentWindowsTest, TheTwoTilingsStackOrSetSideBySide) {
    std::vector<frmQuillora *> docs = {Image(), Image(), Image()};
    for (frmQuillora *d : docs)
        ASSERT_NE(d, nullptr);
    const QRect room = workArea();
    for (const bool horizontal : {true, false}) {
        docs[1]->mnuWindowsSub_Click(horizontal ? 4 : 5);
        pump();
        int covered = 0;
        std::vector<QRect> rects;
        for (frmQuillora *d : docs)
            rects.push_back(d->subWindow()->geometry());
        for (size_t i = 0; i < rects.size(); ++i) {
            const QRect &r = rects[i];
            EXPECT_TRUE(room.contains(r)) << horizontal << " " << i;
            if (horizontal) {
                EXPECT_EQ(r.x(), 0) << i;
                EXPECT_EQ(r.width(), room.width()) << i;
            } else {
                EXPECT_EQ(r.y(), 0) << i;
                EXPECT_EQ(r.height(), room.height()) << i;
            }
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(rects[j])) << horizontal << " " << i << " " << j;
            covered += r.width() * r.height();
        }
        EXPECT_EQ(covered, room.width() * room.height()) << horizontal;
    }
}
