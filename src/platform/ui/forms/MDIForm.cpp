#include "platform/ui/forms/MDIForm.h"

#include "platform/ui/Twips.h"
#include "platform/ui/forms/FormWindow.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/WindowFrame.h"
#include "platform/ui/forms/WindowGeometry.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVariant>

#include <algorithm>

namespace ui {

namespace {

// A child window whose size changed while the layout of its contents yielded to the event loop (the
// canvas does so while it lays itself out) keeps painting with the frame's shape of an earlier size:
// the style's rounded-corner mask of the frame lags behind, and the canvas stays grey outside the old
// size until something else repaints it. Once the events pending at a change of size have run, each
// window that changed gets its frame's shape for the size it has and is repainted whole, its
// contents with it.
void SettleChildFrame(QMdiSubWindow *sub) {
    if (!sub || sub->isHidden())
        return;
    if (!sub->mask().isEmpty()) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.rect = sub->rect();
        opt.titleBarState = int(sub->windowState());
        opt.titleBarFlags = sub->windowFlags();
        opt.text = sub->windowTitle();
        QStyleHintReturnMask frame;
        sub->clearMask();
        if (sub->style()->styleHint(QStyle::SH_WindowFrame_Mask, &opt, sub, &frame) &&
            !frame.region.isEmpty())
            sub->setMask(frame.region);
    }
    for (QWidget *w : sub->findChildren<QWidget *>())
        if (w->isVisible())
            w->update();
    sub->update();
}

class ChildFrameWatch : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::Resize && e->type() != QEvent::Move)
            return false;
        auto *sub = qobject_cast<QMdiSubWindow *>(o);
        if (!sub)
            return false;
        RepaintUncovered(sub);
        if (e->type() == QEvent::Resize) {
            if (std::find(resized_.begin(), resized_.end(), sub) == resized_.end())
                resized_.emplace_back(sub);
            // Once the events pending now have run (the resize's own layout and paints among them).
            if (!settlePosted_) {
                settlePosted_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { settle(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    // Qt repaints what a child window uncovers by the shape of its frame before the change, and
    // that shape lags while the window is resized by the pointer (the frame keeps the shape of the
    // size the drag began at): what the frames of the sizes in between covered kept their picture,
    // a stale copy of the frame on the work area and on the windows behind. The area's parts that
    // the window covered at its previous place and size are repainted here, whatever its shape.
    void RepaintUncovered(QMdiSubWindow *sub) {
        const QRect now = sub->geometry();
        const QVariant was = sub->property("uiLastGeometry");
        sub->setProperty("uiLastGeometry", now);
        QWidget *under = sub->parentWidget();
        if (!under || !was.isValid() || sub->isHidden())
            return;
        const QRegion uncovered = QRegion(was.toRect()) - QRegion(now);
        if (!uncovered.isEmpty())
            under->update(uncovered);
    }

    void settle() {
        settlePosted_ = false;
        const std::vector<QPointer<QMdiSubWindow>> resized = std::move(resized_);
        resized_.clear();
        for (const QPointer<QMdiSubWindow> &sub : resized)
            SettleChildFrame(sub);
    }

    std::vector<QPointer<QMdiSubWindow>> resized_;
    bool settlePosted_ = false;
};

} // namespace

MDIForm::MDIForm(const QString &name) : Form(name) {
    Forms::setMDI(this);
    area_ = new QMdiArea(clientWidget());
    area_->setGeometry(clientWidget()->rect());
    area_->show();
    QObject::connect(area_, &QMdiArea::subWindowActivated, area_,
                     [this](QMdiSubWindow *w) { subWindowActivated(w); });
    titleWatch_ = new QObject;
    frameWatch_ = new ChildFrameWatch;
    if (window())
        QObject::connect(window(), &QWidget::windowTitleChanged, titleWatch_,
                         [this] { refreshFrameTitle(); });
    layoutAligned();
}

MDIForm::~MDIForm() {
    delete titleWatch_;
    titleWatch_ = nullptr;
    delete frameWatch_;
    frameWatch_ = nullptr;
    if (Forms::MDI() == this)
        Forms::setMDI(nullptr);
    if (area_)
        QObject::disconnect(area_, nullptr, nullptr, nullptr);
}

void MDIForm::layoutRemainder(const QRect &r) {
    if (area_)
        area_->setGeometry(r);
}

double MDIForm::ScaleWidth() const {
    return area_ ? Twips::FromPixelsX(area_->viewport()->width()) : 0.0;
}
double MDIForm::ScaleHeight() const {
    return area_ ? Twips::FromPixelsY(area_->viewport()->height()) : 0.0;
}

std::vector<Form *> MDIForm::Children() const {
    std::vector<Form *> out;
    for (Form *f : Forms::All())
        if (std::find(children_.begin(), children_.end(), f) != children_.end())
            out.push_back(f);
    return out;
}

void MDIForm::Arrange(int16_t a) {
    if (!area_)
        return;
    if (a == vbCascade)
        cascade();
    else if (a == vbTileHorizontal || a == vbTileVertical)
        tile(a == vbTileHorizontal);
}

std::vector<Form *> MDIForm::arrangedChildren() const {
    std::vector<Form *> out;
    // In the order they were last active, the active one last.
    for (QMdiSubWindow *s : area_->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (Form *f = formOf(s); f && f->IsLoaded() && !s->isHidden() && !s->isMinimized())
            out.push_back(f);
    return out;
}

void MDIForm::cascade() {
    const std::vector<Form *> kids = arrangedChildren();
    const QSize room = area_->viewport()->size();
    if (kids.empty() || room.isEmpty())
        return;
    // One title bar below and right of the one before, the active window last and in front; each
    // keeps its client, within the work area, and a window that would leave the area starts again
    // at its top-left corner.
    QMdiSubWindow *first = kids.front()->subWindow();
    const int step = std::max(1, first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first));
    int k = 0;
    for (Form *f : kids) {
        QMdiSubWindow *s = f->subWindow();
        if (s->isMaximized())
            s->showNormal();
        const QMargins frame = FrameOf(s);
        const QSize outer = f->windowGeometry()->askedClient().grownBy(frame).boundedTo(room);
        QPoint at(k * step, k * step);
        if (k > 0 && (at.x() + outer.width() > room.width() || at.y() + outer.height() > room.height())) {
            k = 0;
            at = QPoint(0, 0);
        }
        f->askChildRect(at, outer.shrunkBy(frame));
        s->raise();
        ++k;
    }
}

void MDIForm::tile(bool horizontal) {
    const std::vector<Form *> kids = [this] {
        std::vector<Form *> out;
        for (QMdiSubWindow *s : area_->subWindowList(QMdiArea::CreationOrder))
            if (Form *f = formOf(s); f && f->IsLoaded() && !s->isHidden() && !s->isMinimized())
                out.push_back(f);
        return out;
    }();
    if (kids.empty())
        return;
    const QSize room = area_->viewport()->size();
    const int n = int(kids.size());
    // Horizontal tiling stacks the windows one above the other, each as wide as the work area;
    // vertical tiling sets them side by side, each as tall as it. Where the strips would be thinner
    // than a window can be, they wrap into more columns (rows).
    int smallest = 1;
    for (Form *f : kids) {
        const QMdiSubWindow *s = f->subWindow();
        const QSize m = s->minimumSize().expandedTo(s->minimumSizeHint());
        smallest = std::max(smallest, horizontal ? m.height() : m.width());
    }
    const int length = horizontal ? room.height() : room.width();
    const int lanes = std::clamp(length / smallest, 1, n); // strips across the tiling direction
    const int across = (n + lanes - 1) / lanes;            // windows side by side in each strip
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *s = kids[size_t(i)]->subWindow();
        if (s->isMaximized())
            s->showNormal();
        const int lane = i / across, pos = i % across;
        // The last strip shares its width among the windows left for it.
        const int inLane = lane == lanes - 1 ? n - lane * across : across;
        QRect r;
        if (horizontal) {
            const int y0 = room.height() * lane / lanes, y1 = room.height() * (lane + 1) / lanes;
            const int x0 = room.width() * pos / inLane, x1 = room.width() * (pos + 1) / inLane;
            r = QRect(x0, y0, x1 - x0, y1 - y0);
        } else {
            const int x0 = room.width() * lane / lanes, x1 = room.width() * (lane + 1) / lanes;
            const int y0 = room.height() * pos / inLane, y1 = room.height() * (pos + 1) / inLane;
            r = QRect(x0, y0, x1 - x0, y1 - y0);
        }
        kids[size_t(i)]->askChildRect(r.topLeft(), r.size().shrunkBy(FrameOf(s)));
    }
}

QRect MDIForm::WorkAreaOnScreen() const {
    if (!area_ || !area_->isVisible())
        return Form::WorkAreaOnScreen();
    return QRect(area_->mapToGlobal(QPoint(0, 0)), area_->size());
}

QMargins MDIForm::ChildFrame() const {
    if (!area_)
        return QMargins();
    for (QMdiSubWindow *s : area_->subWindowList())
        return FrameOf(s);
    // No child yet: one made for the measure has the frame every child gets.
    QMdiSubWindow probe(area_->viewport());
    probe.hide();
    return FrameOf(&probe);
}

void MDIForm::placeNewChild(Form *child) {
    QMdiSubWindow *sub = child ? child->subWindow() : nullptr;
    WindowGeometry *road = child ? child->windowGeometry() : nullptr;
    if (!area_ || !sub || !road || sub->property("uiPlaced").toBool())
        return;
    const QSize room = area_->viewport()->size();
    if (room.width() <= 0 || room.height() <= 0)
        return;
    sub->setProperty("uiPlaced", true);
    // Never larger than the work area, and never outside it: one title bar below and right of the
    // active window, or back at the top-left corner where that would leave the work area. The
    // client keeps the room it was given as far as the area lets it.
    const QMargins frame = FrameOf(sub);
    const QSize size = road->askedClient().grownBy(frame).boundedTo(room);
    QPoint at(0, 0);
    const QMdiSubWindow *active = activeChild_ && activeChild_ != child ? activeChild_->subWindow() : nullptr;
    if (active && !active->isHidden() && !active->isMinimized() && !active->isMaximized()) {
        const int step = std::max(1, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
        at = active->pos() + QPoint(step, step);
    }
    if (at.x() < 0 || at.x() + size.width() > room.width())
        at.setX(0);
    if (at.y() < 0 || at.y() + size.height() > room.height())
        at.setY(0);
    child->askChildRect(at, size.shrunkBy(frame));
}

void MDIForm::showChild(Form *child) {
    QMdiSubWindow *sub = child ? child->subWindow() : nullptr;
    if (!area_ || !sub)
        return;
    // The area activates the window it shows, from inside the show: the form's own activation runs
    // after it (Form::Show), once the area has settled the window's state (it maximises the window
    // while the active one is maximised), never inside the area's own work.
    Form *was = showing_;
    showing_ = child;
    sub->show();
    area_->setActiveSubWindow(sub);
    showing_ = was;
}

QMdiSubWindow *MDIForm::adoptChild(Form *child) {
    QWidget *w = child->window();
    const QSize client = w->size();
    // The sub-window sizes the form's window from now on (a fixed border held it to its size).
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The sub-window stays hidden until the form is shown: the area activates a child it shows,
    // and one activated now would take the active child's maximised state before its time. The
    // form's window is shown within it (it shows with the sub-window).
    auto *sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setParent(sub);
    w->show();
    sub->setWidget(w);
    sub->hide();
    area_->addSubWindow(sub);
    sub->installEventFilter(frameWatch_);
    // The window menu of a child keeps only Ctrl+F4 for Close: the platform's Ctrl+W there would make
    // that key ambiguous with the menus' own item, and then neither would run.
    if (QMenu *m = sub->systemMenu())
        for (QAction *a : m->actions())
            if (!a->shortcuts().isEmpty())
                a->setShortcuts(a->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_F4))
                                    ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F4)}
                                    : QList<QKeySequence>{});
    sub->setWindowTitle(child->Caption());
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, titleWatch_, [this] { refreshFrameTitle(); });
    QObject::connect(sub, &QWidget::windowTitleChanged, titleWatch_, [this] { refreshFrameTitle(); });
    children_.push_back(child);
    // The window's road is its sub-window's from now on: the client it had is its client there.
    delete child->geometry_;
    child->geometry_ = new WindowGeometry(sub);
    child->geometry_->askClientRect(QPoint(0, 0), client);
    return sub;
}

Form *MDIForm::formOf(QMdiSubWindow *w) const {
    for (Form *f : children_)
        if (f->subWindow() == w)
            return f;
    return nullptr;
}

void MDIForm::subWindowActivated(QMdiSubWindow *w) {
    if (!w)
        return; // the frame lost the focus, or no child is left: our own bookkeeping decides
    Form *f = formOf(w);
    if (f && f != showing_ && f->IsLoaded() && !w->isHidden())
        f->activate();
}

void MDIForm::activateChild(Form *child) {
    if (!child || !child->IsLoaded())
        return;
    if (activeChild_ == child) {
        refreshMenuBar();
        return;
    }
    Form *old = activeChild_;
    activeChild_ = child;
    if (area_ && child->subWindow() && area_->activeSubWindow() != child->subWindow())
        area_->setActiveSubWindow(child->subWindow());
    refreshMenuBar();
    if (old && old->IsLoaded())
        old->Form_Deactivate();
    child->Form_Activate();
}

void MDIForm::activateNextChild(Form *except) {
    if (!area_)
        return;
    const auto list = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Form *f = formOf(*it);
        if (f && f != except && f->IsLoaded() && !(*it)->isHidden()) {
            activateChild(f);
            return;
        }
    }
}

void MDIForm::hideChild(Form *child) {
    QMdiSubWindow *sub = child ? child->subWindow() : nullptr;
    if (!sub)
        return;
    // The active child that goes maximised hands its state to the child activated after it, as the
    // area hands it on to a child activated over it: the windows keep the state they had before it
    // came (a document whose open failed leaves the one it opened over maximised still).
    const bool handsOn = !sub->isHidden() && sub->isMaximized() && (activeChild_ == child || !activeChild_);
    sub->hide();
    childHidden(child);
    if (!handsOn || !activeChild_ || activeChild_ == child)
        return;
    if (QMdiSubWindow *next = activeChild_->subWindow(); next && !next->isHidden() && !next->isMaximized())
        next->showMaximized();
}

void MDIForm::childHidden(Form *child) {
    if (activeChild_ != child)
        return;
    activeChild_ = nullptr;
    activateNextChild(child);
    refreshMenuBar();
}

void MDIForm::childUnloaded(Form *child) {
    childHidden(child);
}

void MDIForm::childGone(Form *child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (activeChild_ == child) {
        activeChild_ = nullptr;
        refreshMenuBar();
    }
}

void MDIForm::refreshMenuBar() {
    auto *win = static_cast<FormWindow *>(window());
    if (!win)
        return;
    QMenuBar *bar = nullptr;
    if (activeChild_ && activeChild_->hasVisibleMenus())
        bar = activeChild_->menuBar();
    else if (hasVisibleMenus())
        bar = menuBar();
    win->showMenuBar(bar);
    refreshFrameTitle();
}

void MDIForm::refreshFrameTitle() {
    QWidget *win = window();
    if (!win || !titleWatch_)
        return;
    QString title = Caption();
    const QMdiSubWindow *sub = activeChild_ ? activeChild_->subWindow() : nullptr;
    if (sub && sub->isMaximized() && !activeChild_->Caption().isEmpty())
        title += QStringLiteral(" - [") + activeChild_->Caption() + QLatin1Char(']');
    if (win->windowTitle() != title)
        win->setWindowTitle(title);
}

bool MDIForm::UnloadWith(int16_t mode) {
    if (!IsLoaded())
        return true;
    if (unloading_)
        return false;
    unloading_ = true;
    bool ok = false;
    try {
        int16_t cancel = 0;
        Form_QueryUnload(cancel, mode);
        bool stop = cancel != 0;
        const std::vector<Form *> kids = Children();
        for (size_t i = 0; !stop && i < kids.size(); ++i) {
            int16_t c = 0;
            kids[i]->Form_QueryUnload(c, vbFormMDIForm);
            stop = c != 0;
        }
        for (size_t i = 0; !stop && i < kids.size(); ++i) {
            Form *k = kids[i];
            if (!k->IsLoaded())
                continue;
            k->unloading_ = true;
            int16_t c = 0;
            k->Form_Unload(c);
            if (c != 0)
                stop = true;
            else
                k->finishUnload();
            k->unloading_ = false;
        }
        if (!stop) {
            cancel = 0;
            Form_Unload(cancel);
            if (cancel == 0)
                ok = finishUnload();
        }
    } catch (...) {
        qWarning("ui: unloading the MDI frame failed");
    }
    unloading_ = false;
    return ok;
}

} // namespace ui
