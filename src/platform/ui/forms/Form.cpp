#include "platform/ui/forms/Form.h"

#include "platform/sys/EventPump.h"
#include "platform/ui/App.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/dialogs/DialogOwner.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/FormWindow.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/forms/PlacementFollower.h"
#include "platform/ui/forms/WindowFrame.h"
#include "platform/ui/forms/WindowGeometry.h"
#include "platform/ui/painting/CanvasWidget.h"
#include "platform/ui/painting/PictureBox.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QVariant>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {
class FormClientFilter : public QObject {
public:
    explicit FormClientFilter(Form *f) : f_(f) {}
    bool eventFilter(QObject *obj, QEvent *e) override { return f_->handleClientEvent(obj, e); }

private:
    Form *f_;
};

uint32_t nextFormHwnd() {
    static uint32_t n = 0x10000;
    return ++n;
}

// A window of a fixed border keeps the size its code gives it: the window manager is told it cannot
// be resized, so it offers no sizing border and does not maximise it. Others are sized freely.
void holdSize(FormWindow &w, QSize size) {
    const Form *f = w.form();
    const int16_t border = f ? f->BorderStyle() : int16_t(vbSizable);
    if (border == vbFixedSingle || border == vbFixedDialog || border == vbFixedToolWindow) {
        w.setFixedSize(size);
    } else {
        w.setMinimumSize(0, 0);
        w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w.resize(size);
    }
}

// Gives a top-level window the width and height (twips; either may be left as it is) of the room
// its menu bar and client were laid out in: the window keeps that room, and the window manager's
// frame, whichever it is and whenever it comes, goes round it. A size read back (Width, Height) is
// the same room, so a size computed from a reading gives the window that room again.
void resizeOuter(FormWindow &w, std::optional<double> width, std::optional<double> height) {
    const int cw = width ? std::max(1, Twips::ToPixelsX(*width)) : w.width();
    const int ch = height ? std::max(1, Twips::ToPixelsY(*height)) : w.height();
    holdSize(w, QSize(cw, ch));
    w.relayout();
}

// A form takes its owner as a dialog does: its window is transient for the window that opens it
// (the window manager keeps it above that one), and stays on top while it is opened from a window
// that keeps above the others (an on-top or full-screen one), so that it never opens beneath its
// opener. A form its own code keeps on top stays so.
void TakeOwner(QWidget &window) {
    if (window.isVisible())
        return; // a shown window's owner and flags stay as they are
    const DialogOwnership o = DialogOwnerNow();
    QWidget *owner = o.owner ? o.owner->window() : nullptr;
    if (owner == &window)
        owner = nullptr;
    const bool lift = owner && KeepsAbove(owner);
    const char *const kLifted = "uiLiftedAboveOwner";
    if (lift && !window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window.setProperty(kLifted, true);
    } else if (!lift && window.property(kLifted).toBool()) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window.setProperty(kLifted, QVariant());
    }
    if (owner) {
        ApplyDialogOwnership(window, DialogOwnership{owner, false});
    } else if (QWindow *h = window.windowHandle()) {
        h->setTransientParent(nullptr);
    }
}

Control *controlOf(const QWidget *w) {
    for (; w; w = w->parentWidget())
        if (Control *c = Control::FromWidget(w))
            return c;
    return nullptr;
}
} // namespace

Form::Form(const QString &name) : name_(name), hwnd_(nextFormHwnd()) {
    font_ = DefaultUiFont();
    client_ = new CanvasWidget(this, nullptr);
    // The controls' widgets inherit the face from the client area.
    client_->setFont(ScreenFont(font_));
    client_->setFocusPolicy(Qt::ClickFocus);
    client_->setMouseTracking(true);
    window_ = new FormWindow(this, client_);
    window_->setObjectName(name);
    window_->resize(320, 240);
    client_->onResized = [this] { clientResized(); };
    clientFilter_ = std::make_unique<FormClientFilter>(this);
    client_->installEventFilter(clientFilter_.get());
    setCanvasWidget(client_);
    window_->relayout();
    resetBackground();
    applyWindowFlags();
    geometry_ = new WindowGeometry(window_);
}

Form::~Form() {
    if (modalLoop_)
        modalLoop_->quit();
    if (mdiChild_)
        if (MDIForm *m = Forms::MDI())
            m->childGone(this);
    Forms::forget(this);
    if (client_) {
        client_->removeEventFilter(clientFilter_.get());
        client_->onResized = nullptr;
    }
    if (window_)
        window_->detach();
    if (bar_)
        delete bar_.data(); // it may sit in the MDI frame's window
    if (sub_)
        delete sub_.data(); // holds the window
    else if (window_)
        delete window_.data();
}

// ---- caption ------------------------------------------------------------------------------------
QString Form::Caption() const {
    return caption_;
}
void Form::setCaption(const QString &c) {
    caption_ = c;
    if (window_)
        window_->setWindowTitle(c);
    if (sub_)
        sub_->setWindowTitle(c);
}

QWidget *Form::window() const {
    return window_;
}
QMdiSubWindow *Form::subWindow() const {
    return sub_;
}
QWidget *Form::clientWidget() const {
    return client_;
}

// ---- life cycle ---------------------------------------------------------------------------------
void Form::Load() {
    if (loaded_ || loading_)
        return;
    loading_ = true;
    loaded_ = true;
    ++loads_;
    closeWaiting_ = false;
    Forms::added(this);
    try {
        Form_Load();
    } catch (...) {
        qWarning("ui: Form_Load of %s failed", qPrintable(name_));
    }
    loading_ = false;
}

void Form::Show(int16_t modal) {
    Load();
    if (!loaded_ || !window_)
        return;
    if (mdiChild_ && sub_) {
        MDIForm *mdi = Forms::MDI();
        if (mdi && !mdi->Visible())
            mdi->Show();
        if (mdi) {
            mdi->placeNewChild(this);
            mdi->showChild(this);
            activate();
            return;
        }
    }
    // The MDI frame is the program's main window: it opens where the platform puts it, owned by
    // nobody.
    if (!mdiChild_ && !dynamic_cast<MDIForm *>(this)) {
        if (!placed_) {
            const Form *opener = Forms::ActiveForm();
            placeOver(opener != this ? opener : nullptr);
        }
        TakeOwner(*window_);
    }
    if (modal != vbModal) {
        window_->show();
        if (!Forms::Headless())
            window_->raise();
        window_->activateWindow();
        activate();
        return;
    }
    // The window that had the keyboard before: it gets it back when the modal form is done, for
    // the X server gives the focus to no window when the focused one goes away.
    Form *opener = Forms::ActiveForm();
    QPointer<QWidget> openerFocus = QApplication::focusWidget();
    window_->setWindowModality(Qt::ApplicationModal);
    window_->show();
    if (!Forms::Headless())
        window_->raise();
    window_->activateWindow();
    activate();
    inModalShow_ = true;
    if (Forms::modalDriver() || Forms::Headless()) {
        if (const auto &d = Forms::modalDriver()) {
            try {
                d(*this);
            } catch (...) {
                qWarning("ui: modal driver of %s failed", qPrintable(name_));
            }
        }
        if (loaded_ && Visible() && !UnloadWith(vbFormControlMenu))
            Hide();
    } else if (Visible()) {
        QEventLoop loop;
        modalLoop_ = &loop;
        const sys::NestedLoop nested;
        loop.exec(QEventLoop::DialogExec);
        modalLoop_ = nullptr;
    }
    inModalShow_ = false;
    if (window_) {
        // Modality can only change on a hidden window.
        const bool vis = window_->isVisible();
        if (vis)
            window_->hide();
        window_->setWindowModality(Qt::NonModal);
        if (vis)
            window_->show();
    }
    if (!Visible())
        restoreFocusTo(opener, openerFocus);
}

void Form::restoreFocusTo(Form *opener, QWidget *focus) {
    const auto &loaded = Forms::All();
    if (!opener || opener == this || std::find(loaded.begin(), loaded.end(), opener) == loaded.end() ||
        !opener->Visible())
        return;
    QWidget *top = opener->window_ ? opener->window_->window() : nullptr;
    if (!top)
        return;
    top->activateWindow();
    opener->activate();
    if (focus && focus->window() == top && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

void Form::Hide() {
    StopFollowing(*this);
    if (!window_)
        return;
    MDIForm *mdi = mdiChild_ ? Forms::MDI() : nullptr;
    if (sub_ && mdi)
        mdi->hideChild(this);
    else if (sub_)
        sub_->hide();
    else
        window_->hide();
    if (modalLoop_)
        modalLoop_->quit();
    if (mdiChild_)
        return;
    if (Forms::ActiveForm() == this) {
        Forms::setActive(nullptr);
        if (!unloading_)
            Form_Deactivate();
        if (Form *p = Forms::previousActive(this))
            p->activate();
    }
}

bool Form::Unload() {
    return UnloadWith(vbFormCode);
}

bool Form::runUnloadHandlers(int16_t mode) {
    int16_t cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel != 0)
        return false;
    cancel = 0;
    Form_Unload(cancel);
    return cancel == 0;
}

bool Form::UnloadWith(int16_t mode) {
    if (!loaded_)
        return true;
    if (unloading_)
        return false;
    unloading_ = true;
    bool ok = false;
    try {
        ok = runUnloadHandlers(mode) && finishUnload();
    } catch (...) {
        qWarning("ui: unloading %s failed", qPrintable(name_));
    }
    unloading_ = false;
    return ok;
}

bool Form::finishUnload() {
    closeWaiting_ = false;
    const bool wasUnloading = unloading_;
    unloading_ = true;
    Hide();
    unloading_ = wasUnloading;
    loaded_ = false;
    Forms::removed(this);
    if (mdiChild_)
        if (MDIForm *m = Forms::MDI())
            m->childUnloaded(this);
    Unloaded();
    return true;
}

void Form::closeRequested() {
    if (!sys::InPump()) {
        UnloadWith(vbFormControlMenu);
        return;
    }
    // Inside a pump: the code that pumped is in the middle of its work, perhaps this form's own
    // or that of a window this one's unload takes along. The close is carried out once that code
    // has returned to the loop that called it; meanwhile the work can see it (CloseWaiting).
    if (!loaded_ || closeWaiting_)
        return;
    closeWaiting_ = true;
    WhenHandlersReturn([this, load = loads_] {
        if (loads_ != load || !closeWaiting_)
            return; // unloaded meanwhile (and perhaps loaded again)
        closeWaiting_ = false;
        if (loaded_)
            closeRequested();
    });
}

void Form::WhenHandlersReturn(std::function<void()> act) {
    sys::AfterHandlersReturn([life = std::weak_ptr<Form *>(life_), act = std::move(act)] {
        if (life.lock())
            act();
    });
}

bool Form::AfterWorkBeneath(std::function<void()> act, std::function<void()> ifGone) {
    if (!sys::InPump())
        return false;
    sys::AfterHandlersReturn([life = std::weak_ptr<Form *>(life_), load = loads_, content = ContentSerial(),
                              act = std::move(act), ifGone = std::move(ifGone)] {
        // The program's end came first (a close of the main window that waited for the same
        // work): the command goes with the windows, in whatever window it was chosen.
        if (App::Ending())
            return;
        const std::shared_ptr<Form *> form = life.lock();
        if (form && (*form)->loaded_ && (*form)->loads_ == load && (*form)->ContentSerial() == content)
            act();
        else if (ifGone)
            ifGone();
    });
    return true;
}

bool Form::CloseWaiting() const {
    if (closeWaiting_)
        return true;
    const Form *mdi = Forms::MDI();
    return mdi && mdi != this && mdi->closeWaiting_;
}

void Form::activate() {
    if (!loaded_)
        return;
    if (mdiChild_ && sub_) {
        if (MDIForm *m = Forms::MDI()) {
            m->activate();
            m->activateChild(this);
        }
        return;
    }
    Form *old = Forms::ActiveForm();
    if (old == this)
        return;
    Forms::setActive(this);
    if (old && old->IsLoaded())
        old->Form_Deactivate();
    Form_Activate();
}

// ---- window -------------------------------------------------------------------------------------
bool Form::Visible() const {
    if (!window_)
        return false;
    if (sub_)
        return !sub_->isHidden();
    return window_->isVisible();
}
void Form::setVisible(bool on) {
    if (on)
        Show();
    else
        Hide();
}
bool Form::Enabled() const {
    return window_ && !window_->testAttribute(Qt::WA_ForceDisabled);
}
void Form::setEnabled(bool on) {
    if (window_)
        window_->setEnabled(on);
}

int16_t Form::WindowState() const {
    const QWidget *w = sub_ ? static_cast<QWidget *>(sub_.data()) : window_.data();
    if (!w)
        return vbNormal;
    // (A top-level window's widget holds the state asked: an answer that shows another is asked
    // over before the widget takes it.)
    const Qt::WindowStates s = w->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}
void Form::setWindowState(int16_t s) {
    QWidget *w = sub_ ? static_cast<QWidget *>(sub_.data()) : window_.data();
    if (!w)
        return;
    const Qt::WindowStates ws = s == vbMinimized   ? Qt::WindowMinimized
                                : s == vbMaximized ? Qt::WindowMaximized
                                                   : Qt::WindowNoState;
    // The window system answers later; the road asks again until it shows what was asked.
    w->setWindowState((w->windowState() & Qt::WindowActive) | ws);
}

void Form::WhenSettled(std::function<void()> act) {
    if (geometry_)
        geometry_->whenSettled(std::move(act));
    else if (act)
        act();
}

double Form::Left() const {
    if (sub_)
        return Twips::FromPixelsX(sub_->x());
    return window_ ? Twips::FromPixelsX(window_->frameGeometry().x()) : 0.0;
}
double Form::Top() const {
    if (sub_)
        return Twips::FromPixelsY(sub_->y());
    return window_ ? Twips::FromPixelsY(window_->frameGeometry().y()) : 0.0;
}
double Form::Width() const {
    return window_ ? Twips::FromPixelsX(window_->width()) : 0.0;
}
double Form::Height() const {
    return window_ ? Twips::FromPixelsY(window_->height()) : 0.0;
}
QMargins Form::frame() const {
    const QWidget *outer = sub_ ? static_cast<QWidget *>(sub_.data()) : window_.data();
    return outer ? FrameOf(outer) : QMargins();
}
double Form::OuterWidth() const {
    return window_ ? OuterWidthFor(Twips::FromPixelsX(window_->width())) : 0.0;
}
double Form::OuterHeight() const {
    return window_ ? OuterHeightFor(Twips::FromPixelsY(window_->height())) : 0.0;
}
double Form::OuterWidthFor(double clientWidth) const {
    const QMargins m = frame();
    return Twips::FromPixelsX(Twips::ToPixelsX(clientWidth) + m.left() + m.right());
}
double Form::OuterHeightFor(double clientHeight) const {
    const QMargins m = frame();
    return Twips::FromPixelsY(Twips::ToPixelsY(clientHeight) + m.top() + m.bottom());
}
double Form::ClientWidthWithin(double outerWidth) const {
    const QMargins m = frame();
    return Twips::FromPixelsX(std::max(1, Twips::ToPixelsX(outerWidth) - m.left() - m.right()));
}
double Form::ClientHeightWithin(double outerHeight) const {
    const QMargins m = frame();
    return Twips::FromPixelsY(std::max(1, Twips::ToPixelsY(outerHeight) - m.top() - m.bottom()));
}
void Form::MoveOuter(double left, double top, double outerWidth, double outerHeight) {
    Move(left, top, ClientWidthWithin(outerWidth), ClientHeightWithin(outerHeight));
}
QRect Form::WorkAreaOnScreen() const {
    if (!client_ || !client_->isVisible())
        return QRect();
    return QRect(client_->mapToGlobal(QPoint(0, 0)), client_->size());
}

void Form::KeepInside(const QRect &area) {
    if (!window_ || sub_ || area.isEmpty())
        return;
    // The frame's corner and the outer size, the frame measured as it is or will be.
    const QRect frame(window_->frameGeometry().topLeft(), window_->size().grownBy(FrameOf(window_)));
    const int x = std::max(area.left(), std::min(frame.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.y(), area.bottom() + 1 - frame.height()));
    if (x != frame.x() || y != frame.y())
        MoveFrameTo(*window_, QPoint(x, y));
    markPlaced();
}

void Form::markPlaced() {
    placed_ = true;
    if (geometry_ && !sub_)
        geometry_->setPlacedByCode(true);
}

void Form::placeOver(const Form *opener) {
    markPlaced();
    if (!window_ || sub_ || !opener || opener->WorkAreaOnScreen().isEmpty())
        return;
    FollowPlacement(*this, opener, [this, opener] {
        const auto &loaded = Forms::All();
        if (std::find(loaded.begin(), loaded.end(), opener) == loaded.end())
            return; // unloaded (perhaps gone) since
        const QRect area = opener->WorkAreaOnScreen();
        if (area.isEmpty() || !window_)
            return;
        const QSize size = window_->size().grownBy(FrameOf(window_));
        MoveFrameTo(*window_, QPoint(area.x() + std::max(0, (area.width() - size.width()) / 2),
                                     area.y() + std::max(0, (area.height() - size.height()) / 2)));
        KeepInside(area);
    });
}

// A document window's place and client in the area, through its road (pixels; either half kept).
void Form::askChildRect(std::optional<QPoint> at, std::optional<QSize> client) {
    if (!sub_ || !geometry_)
        return;
    geometry_->askClientRect(at.value_or(geometry_->askedCorner()),
                             client.value_or(geometry_->askedClient()));
    if (window_)
        window_->relayout();
}

void Form::setLeft(double v) {
    if (sub_) {
        askChildRect(QPoint(Twips::ToPixelsX(v), geometry_ ? geometry_->askedCorner().y() : sub_->y()),
                     std::nullopt);
        return;
    }
    markPlaced();
    if (!window_)
        return;
    MovedByCode(*this, QPoint(Twips::ToPixelsX(v), window_->frameGeometry().y()));
    MoveFrameTo(*window_, QPoint(Twips::ToPixelsX(v), window_->frameGeometry().y()));
}
void Form::setTop(double v) {
    if (sub_) {
        askChildRect(QPoint(geometry_ ? geometry_->askedCorner().x() : sub_->x(), Twips::ToPixelsY(v)),
                     std::nullopt);
        return;
    }
    markPlaced();
    if (!window_)
        return;
    MovedByCode(*this, QPoint(window_->frameGeometry().x(), Twips::ToPixelsY(v)));
    MoveFrameTo(*window_, QPoint(window_->frameGeometry().x(), Twips::ToPixelsY(v)));
}
void Form::setWidth(double v) {
    if (sub_) {
        const QSize was = geometry_ ? geometry_->askedClient() : window_->size();
        askChildRect(std::nullopt, QSize(std::max(1, Twips::ToPixelsX(v)), was.height()));
    } else if (window_) {
        resizeOuter(*window_, v, std::nullopt);
    }
}
void Form::setHeight(double v) {
    if (sub_) {
        const QSize was = geometry_ ? geometry_->askedClient() : window_->size();
        askChildRect(std::nullopt, QSize(was.width(), std::max(1, Twips::ToPixelsY(v))));
    } else if (window_) {
        resizeOuter(*window_, std::nullopt, v);
    }
}
void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height) {
    if (!window_)
        return;
    if (sub_) {
        // One request for the place and the client of a document window.
        const QPoint was = geometry_ ? geometry_->askedCorner() : sub_->pos();
        const QSize room = geometry_ ? geometry_->askedClient() : window_->size();
        askChildRect(QPoint(Twips::ToPixelsX(left), top ? Twips::ToPixelsY(*top) : was.y()),
                     QSize(width ? std::max(1, Twips::ToPixelsX(*width)) : room.width(),
                           height ? std::max(1, Twips::ToPixelsY(*height)) : room.height()));
        return;
    }
    // One request for the place and one for the size: a window manager answers each request on
    // its own, later, and the answer to a first half of a move (the new left at the old top) would
    // put the window back there for a moment.
    markPlaced();
    const QPoint to(Twips::ToPixelsX(left), top ? Twips::ToPixelsY(*top) : window_->frameGeometry().y());
    MovedByCode(*this, to);
    MoveFrameTo(*window_, to);
    if (width || height)
        resizeOuter(*window_, width, height);
}

void Form::applyWindowFlags() {
    if (!window_ || sub_)
        return;
    Qt::WindowFlags f = Qt::Window;
    switch (borderStyle_) {
    case vbBSNone:
        f |= Qt::FramelessWindowHint;
        break;
    case vbFixedDialog:
        f = Qt::Dialog;
        break;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
        f = Qt::Tool;
        break;
    default:
        break;
    }
    if (borderStyle_ != vbBSNone) {
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (controlBox_) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_ && borderStyle_ != vbFixedDialog)
                f |= Qt::WindowMinimizeButtonHint;
            if (maxButton_ && borderStyle_ != vbFixedDialog)
                f |= Qt::WindowMaximizeButtonHint;
        }
    }
    const bool wasVisible = window_->isVisible();
    window_->setWindowFlags(f);
    holdSize(*window_, window_->size());
    if (wasVisible)
        window_->show();
}
void Form::setBorderStyle(int16_t s) {
    borderStyle_ = s;
    applyWindowFlags();
}
void Form::setControlBox(bool on) {
    controlBox_ = on;
    applyWindowFlags();
}
void Form::setMinButton(bool on) {
    minButton_ = on;
    applyWindowFlags();
}
void Form::setMaxButton(bool on) {
    maxButton_ = on;
    applyWindowFlags();
}
void Form::setIcon(const QIcon &i) {
    icon_ = i;
    if (window_)
        window_->setWindowIcon(i);
}
void Form::setMDIChild(bool on) {
    if (!on || mdiChild_ || !window_)
        return;
    MDIForm *m = Forms::MDI();
    if (!m)
        return;
    mdiChild_ = true;
    sub_ = m->adoptChild(this);
    if (bar_)
        bar_->hide();
    window_->showMenuBar(nullptr);
}
void Form::setMousePointer(int16_t p) {
    mousePointer_ = p;
    if (!client_)
        return;
    if (p == vbDefault)
        client_->unsetCursor();
    else
        client_->setCursor(p == vbCustom ? mouseIcon_ : Screen::CursorFor(p));
}
void Form::setMouseIcon(const QCursor &c) {
    mouseIcon_ = c;
    if (mousePointer_ == vbCustom)
        setMousePointer(vbCustom);
}
void Form::setOLEDropMode(int16_t m) {
    oleDropMode_ = m;
    if (client_)
        client_->setAcceptDrops(m != vbOLEDropNone);
}

// ---- colours and font ---------------------------------------------------------------------------
void Form::setBackColor(int32_t c) {
    backColor_ = c;
    resetBackground();
}
void Form::setFont(const QFont &f) {
    font_ = f;
}
void Form::setFontName(const QString &n) {
    font_.setFamily(n);
}
void Form::setFontSize(double points) {
    if (points > 0)
        font_.setPointSizeF(points);
}
void Form::setFontBold(bool on) {
    font_.setBold(on);
}
void Form::setFontItalic(bool on) {
    font_.setItalic(on);
}

// ---- methods ------------------------------------------------------------------------------------
void Form::SetFocus() {
    if (!window_)
        return;
    window_->activateWindow();
    if (client_)
        client_->setFocus(Qt::OtherFocusReason);
    activate();
}

void Form::ZOrder(int16_t position) {
    QWidget *w = sub_ ? static_cast<QWidget *>(sub_.data()) : window_.data();
    if (!w)
        return;
    if (position == 0)
        w->raise();
    else
        w->lower();
}

void Form::PopupMenu(Menu &menu, int32_t, std::optional<double> x, std::optional<double> y) {
    if (Forms::Headless()) {
        if (const auto &d = Forms::popupDriver()) {
            menu.Click();
            d(menu);
        }
        return;
    }
    QMenu *m = menu.submenu();
    if (!m)
        return;
    QPoint pt = QCursor::pos();
    if (x && y && client_)
        pt = client_->mapToGlobal(QPoint(toPixelX(*x), toPixelY(*y)));
    const sys::NestedLoop nested;
    m->exec(pt);
}

Control *Form::ActiveControl() const {
    Control *c = controlOf(QApplication::focusWidget());
    return c && c->Parent() == this ? c : nullptr;
}

// ---- menus --------------------------------------------------------------------------------------
QMenuBar *Form::menuBar() {
    if (!bar_ && window_) {
        bar_ = new QMenuBar(window_);
        bar_->setNativeMenuBar(false);
        bar_->hide();
    }
    return bar_;
}
QMenuBar *Form::existingMenuBar() const {
    return bar_;
}

bool Form::hasVisibleMenus() const {
    return std::any_of(menus_.begin(), menus_.end(), [](const Menu *m) { return m->Visible(); });
}
void Form::registerMenu(Menu *m) {
    menus_.push_back(m);
    menusChanged();
}
Menu *Form::FindMenu(const QString &name) const {
    for (Menu *m : menus_)
        if (m->Name().compare(name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}
void Form::unregisterMenu(Menu *m) {
    menus_.erase(std::remove(menus_.begin(), menus_.end(), m), menus_.end());
    menusChanged();
}
void Form::menusChanged() {
    if (!window_)
        return;
    if (auto *self = dynamic_cast<MDIForm *>(this)) {
        self->refreshMenuBar();
        return;
    }
    if (mdiChild_) {
        if (MDIForm *m = Forms::MDI())
            m->refreshMenuBar();
        return;
    }
    window_->showMenuBar(hasVisibleMenus() ? menuBar() : nullptr);
}

// ---- layout and events --------------------------------------------------------------------------
void Form::alignedChanged(Control *c) {
    auto *p = dynamic_cast<PictureBox *>(c);
    if (!p)
        return;
    // Boxes dock in the order they were first aligned; a change of size or edge keeps that order.
    const auto it = std::find(aligned_.begin(), aligned_.end(), p);
    if (p->Align() == vbAlignNone) {
        if (it != aligned_.end())
            aligned_.erase(it);
    } else if (it == aligned_.end()) {
        aligned_.push_back(p);
    }
    layoutAligned();
}

void Form::layoutAligned() {
    if (!client_)
        return;
    // A box's Resize handler may yield to the event loop while the boxes after it still have the
    // old size: what measures them (a window placed beside the form's column) waits for the end.
    LayingOut(client_, true);
    QRect r = client_->rect();
    // A hidden box takes no room but keeps the size it has in the layout, so that what measures it
    // (a window placed beside the form's column) gets the form's present size.
    for (PictureBox *p : aligned_) {
        QWidget *w = p->widget();
        if (!w)
            continue;
        const bool shown = !w->isHidden();
        switch (p->Align()) {
        case vbAlignTop:
            w->setGeometry(r.left(), r.top(), r.width(), w->height());
            if (shown)
                r.setTop(r.top() + w->height());
            break;
        case vbAlignBottom:
            w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
            if (shown)
                r.setBottom(r.bottom() - w->height());
            break;
        case vbAlignLeft:
            w->setGeometry(r.left(), r.top(), w->width(), r.height());
            if (shown)
                r.setLeft(r.left() + w->width());
            break;
        case vbAlignRight:
            w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
            if (shown)
                r.setRight(r.right() - w->width());
            break;
        default:
            break;
        }
        p->geometryChanged();
    }
    layoutRemainder(r);
    LayingOut(client_, false);
}

void Form::clientResized() {
    layoutAligned();
    if (loaded_)
        Form_Resize();
}

void Form::windowStateChanged() {
    if (loaded_ && (WindowState() == vbMinimized || lastState_ == vbMinimized))
        Form_Resize();
    lastState_ = WindowState();
}

void Form::canvasPaint() {
    if (loaded_)
        Form_Paint();
}

void Form::keyOfControl(const QKeyEvent *e, QWidget *part) {
    controlKey_ = {e, int(e->type()), e->key(), e->timestamp(), part};
}

bool Form::handleFormKey(QEvent *e) {
    auto *ke = static_cast<QKeyEvent *>(e);
    const bool ofControl = controlKey_.event == ke && controlKey_.type == int(e->type()) &&
                           controlKey_.key == ke->key() && controlKey_.time == ke->timestamp();
    const QPointer<QWidget> had = ofControl ? controlKey_.part : QPointer<QWidget>();
    controlKey_ = {};
    if (ofControl && !had)
        return false; // the control went with its handlers
    Control *focused = controlOf(ofControl ? had.data() : QApplication::focusWidget());
    if (e->type() == QEvent::KeyPress) {
        const int k = ke->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (auto *b = dynamic_cast<CommandButton *>(focused); b && b->Enabled()) {
                b->Click();
                return true;
            }
            if (defaultButton_ && defaultButton_->Enabled() && defaultButton_->Visible()) {
                defaultButton_->Click();
                return true;
            }
        }
        if (k == Qt::Key_Escape) {
            if (Control *b = EscapeButton(*this); b && b->Enabled() && b->Visible()) {
                b->Click();
                return true;
            }
        }
    }
    if (focused)
        return false; // the control had its key events already
    const int16_t shift = KeyMap::Shift(ke->modifiers());
    int16_t code = KeyMap::KeyCode(ke);
    if (e->type() == QEvent::KeyRelease) {
        if (code)
            Form_KeyUp(code, shift);
        return code == 0;
    }
    if (code)
        Form_KeyDown(code, shift);
    if (ke->text().size() == 1) {
        int16_t ascii = int16_t(ke->text().at(0).unicode());
        Form_KeyPress(ascii);
    }
    return true;
}

bool Form::handleClientEvent(QObject *obj, QEvent *e) {
    auto *w = qobject_cast<QWidget *>(obj);
    if (!w || !loaded_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        const QPointF pos = me->position();
        if (!pressed_ || e->type() == QEvent::MouseButtonPress)
            if (controlOf(w->childAt(pos.toPoint())))
                return false; // travelled up from a control
        const float x = float(unitsX(pos.x())), y = float(unitsY(pos.y()));
        const int16_t shift = KeyMap::Shift(me->modifiers());
        const int16_t b = KeyMap::Button(me->button());
        if (e->type() == QEvent::MouseButtonPress) {
            pressed_ = true;
            Form_MouseDown(b, shift, x, y);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const bool was = pressed_;
            pressed_ = me->buttons() != Qt::NoButton;
            Form_MouseUp(b, shift, x, y);
            if (was && b != vbMiddleButton && w->rect().contains(pos.toPoint()))
                Form_Click();
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            pressed_ = true;
            Form_DblClick();
        } else {
            Form_MouseMove(KeyMap::Buttons(me->buttons()), shift, x, y);
        }
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (oleDropMode_ == vbOLEDropNone)
            return false;
        auto *de = static_cast<QDragMoveEvent *>(e);
        if (de->mimeData() && de->mimeData()->hasUrls())
            de->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        if (oleDropMode_ == vbOLEDropNone)
            return false;
        auto *de = static_cast<QDropEvent *>(e);
        QStringList files;
        if (de->mimeData())
            for (const QUrl &u : de->mimeData()->urls())
                if (u.isLocalFile())
                    files << u.toLocalFile();
        if (files.isEmpty())
            return true;
        int32_t effect = vbDropEffectCopy;
        Form_OLEDragDrop(files, effect, KeyMap::Buttons(de->buttons()), KeyMap::Shift(de->modifiers()),
                         float(unitsX(de->position().x())), float(unitsY(de->position().y())));
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void Form::SetKnownFrameRoomForTests(QSize room) {
    SetKnownFrame(room);
}

} // namespace ui
