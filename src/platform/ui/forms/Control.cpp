#include "platform/ui/forms/Control.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Constants.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/WidgetMapping.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

namespace ui {

// Forwards the events of a control's widgets to the control.
class ControlEventFilter : public QObject {
public:
    explicit ControlEventFilter(Control *c) : c_(c) {}
    bool eventFilter(QObject *obj, QEvent *e) override { return c_->filter(obj, e); }

private:
    Control *c_;
};

namespace {
// Never destroyed, for the same reason as the list below. An entry goes with its widget, also when
// the toolkit deletes that widget before its control (a container's widget takes those of the
// controls inside it along): a widget made later at the same address must not find the old control.
QHash<const QWidget *, Control *> &registry() {
    static auto *r = new QHash<const QWidget *, Control *>;
    return *r;
}
void registerWidget(QWidget *w, Control *c) {
    registry().insert(w, c);
    QObject::connect(w, &QObject::destroyed, [w] { registry().remove(w); });
}
// The controls whose mouse or key events are being delivered to their handlers, and whether a handler
// has unloaded the control meanwhile.
struct Dispatching {
    int depth = 0;
    bool dead = false;
};
QHash<const Control *, Dispatching> &dispatching() {
    // Never destroyed: forms kept in static holders unload their controls after the statics of
    // this file are gone, at the program's exit.
    static auto *d = new QHash<const Control *, Dispatching>;
    return *d;
}
// Marks a control whose events are being delivered for as long as it lives.
struct Dispatch {
    const Control *c;
    explicit Dispatch(const Control *inC) : c(inC) { ++dispatching()[c].depth; }
    ~Dispatch() {
        const auto it = dispatching().find(c);
        if (--it->depth == 0)
            dispatching().erase(it);
    }
    Dispatch(const Dispatch &) = delete;
    Dispatch &operator=(const Dispatch &) = delete;
    bool gone() const { return dispatching().value(c).dead; }
};

// Select all, copy, cut, undo and redo, and Delete, whose character (127) the desktop the windows
// were made for never typed.
bool IsEditingKey(const QKeyEvent *ke) {
    for (const QKeySequence::StandardKey k : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::Undo, QKeySequence::Redo})
        if (ke->matches(k))
            return true;
    return ke->key() == Qt::Key_Delete || ke->text() == QString(QChar(127));
}

// Presses a window's default or cancel button; false when there is none to press.
bool PressWindowButton(Control *b) {
    if (!b || !b->Enabled() || !b->Visible())
        return false;
    b->Click();
    return true;
}

uint32_t nextHwnd() {
    static uint32_t n = 0x100;
    return ++n;
}

// Disabled, a control writes in the grey-text colour whatever its colours and its container's, as
// on the desktop; the colours of the toolkit's style would leave no text to see on the button face.
void GreyWhenDisabled(QPalette &pal) {
    const QColor grey = Colors::ToQColor(vbGrayText);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, r, grey);
}

QStringList filesOf(const QMimeData *m) {
    QStringList files;
    if (!m)
        return files;
    for (const QUrl &u : m->urls())
        if (u.isLocalFile())
            files << u.toLocalFile();
    return files;
}
} // namespace

Control *EscapeButton(const Form &f) {
    Control *c = f.cancelButton();
    QWidget *top = f.window();
    if (!c || !top || !c->widget())
        return nullptr;
    // A button the user cannot see or press (hidden with the panel that holds it, or greyed) is
    // not pressed by the key either.
    QWidget *b = c->widget();
    return b->isEnabled() && b->isVisibleTo(top) ? c : nullptr;
}

Control::Control(Container &parent, const QString &name)
    : parent_(parent), form_(parent.form()), name_(name), backColor_(vbButtonFace), foreColor_(vbButtonText),
      hwnd_(nextHwnd()) {
    filter_ = std::make_unique<ControlEventFilter>(this);
    font_ = DefaultUiFont();
}

Control::~Control() {
    for (auto &p : parts_)
        if (p)
            registry().remove(p.data());
    if (widget_) {
        registry().remove(widget_.data());
        if (const auto it = dispatching().find(this); it != dispatching().end()) {
            it->dead = true;
            // Unloaded by a handler of its own event: the widget goes once that event is over.
            widget_->hide();
            widget_->deleteLater();
        } else {
            delete widget_.data();
        }
    }
}

Control *Control::FromWidget(const QWidget *w) {
    return registry().value(w, nullptr);
}

void Control::attach(QWidget *w) {
    widget_ = w;
    registerWidget(w, this);
    w->setObjectName(name_);
    w->installEventFilter(filter_.get());
    w->setMouseTracking(true);
    // A control inside a picture box or frame starts with its container's face.
    if (const auto *c = dynamic_cast<const Control *>(&parent_))
        font_ = c->Font();
    w->setFont(ScreenFont(font_));
    QPalette pal = w->palette();
    GreyWhenDisabled(pal);
    w->setPalette(pal);
    if (IsLightweight()) {
        // Drawn on the container: below every windowed sibling, above earlier lightweight ones.
        if (QWidget *pw = w->parentWidget()) {
            for (QObject *o : pw->children()) {
                auto *sib = qobject_cast<QWidget *>(o);
                if (!sib || sib == w)
                    continue;
                Control *c = FromWidget(sib);
                if (c && !c->IsLightweight()) {
                    w->stackUnder(sib);
                    break;
                }
            }
        }
    }
    w->setVisible(true);
}

void Control::addPart(QWidget *part) {
    if (!part)
        return;
    parts_.emplace_back(part);
    registerWidget(part, this);
    part->installEventFilter(filter_.get());
    part->setMouseTracking(true);
}

bool Control::ownsWidget(const QWidget *w) const {
    if (!w)
        return false;
    if (w == widget_)
        return true;
    for (const auto &p : parts_)
        if (p == w)
            return true;
    return false;
}

// True when the widget hit lies inside another control that sits within this one (the event
// travelled up from a child control).
bool Control::belongsToOtherControl(const QWidget *part, const QWidget *hit) const {
    for (const QWidget *w = hit; w && w != part; w = w->parentWidget()) {
        Control *c = FromWidget(w);
        if (c && c != this)
            return true;
    }
    return false;
}

// ---- geometry -----------------------------------------------------------------------------------
double Control::Left() const {
    return widget_ ? parent_.fromPixelX(widget_->x()) : 0.0;
}
double Control::Top() const {
    return widget_ ? parent_.fromPixelY(widget_->y()) : 0.0;
}
double Control::Width() const {
    return widget_ ? parent_.fromPixelW(widget_->width()) : 0.0;
}
double Control::Height() const {
    return widget_ ? parent_.fromPixelH(widget_->height()) : 0.0;
}
void Control::setLeft(double v) {
    if (widget_)
        widget_->move(parent_.toPixelX(v), widget_->y());
}
void Control::setTop(double v) {
    if (widget_)
        widget_->move(widget_->x(), parent_.toPixelY(v));
}
void Control::setWidth(double v) {
    if (widget_)
        widget_->resize(std::max(0, parent_.toPixelW(v)), widget_->height());
    sizeSet();
}
void Control::setHeight(double v) {
    if (widget_)
        widget_->resize(widget_->width(), std::max(0, parent_.toPixelH(v)));
    sizeSet();
}
// One geometry change: the control gets a single resize event with its final size. Set one side
// at a time, a handler that yields to the event loop in between (a canvas laying itself out) could
// take a newer move of the container first and then be finished with this one's older size.
void Control::Move(double left, std::optional<double> top, std::optional<double> width,
                   std::optional<double> height) {
    if (widget_) {
        QRect g = widget_->geometry();
        g.moveTo(parent_.toPixelX(left), top ? parent_.toPixelY(*top) : g.y());
        if (width)
            g.setWidth(std::max(0, parent_.toPixelW(*width)));
        if (height)
            g.setHeight(std::max(0, parent_.toPixelH(*height)));
        widget_->setGeometry(g);
    }
    if (width || height)
        sizeSet();
}

// ---- state --------------------------------------------------------------------------------------
bool Control::Enabled() const {
    return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void Control::setEnabled(bool on) {
    if (widget_)
        widget_->setEnabled(on);
}
bool Control::Visible() const {
    return widget_ && !widget_->isHidden();
}
void Control::setVisible(bool on) {
    if (widget_)
        widget_->setVisible(on);
    // An aligned box that becomes visible takes its place along the container's edge again (the
    // container may have changed its size while the box was hidden); one that hides frees it.
    if (auto *box = dynamic_cast<PictureBox *>(this); box && box->Align() != vbAlignNone)
        ContainerOf().alignedChanged(this);
}
QString Control::ToolTipText() const {
    return widget_ ? widget_->toolTip() : QString();
}
void Control::setToolTipText(const QString &t) {
    if (widget_)
        widget_->setToolTip(t);
}
void Control::setMousePointer(int16_t p) {
    mousePointer_ = p;
    auto apply = [&](QWidget *w) {
        if (!w)
            return;
        if (p == vbDefault)
            w->unsetCursor();
        else
            w->setCursor(p == vbCustom ? mouseIcon_ : Screen::CursorFor(p));
    };
    apply(widget_);
    for (auto &part : parts_)
        apply(part);
}
void Control::setMouseIcon(const QCursor &c) {
    mouseIcon_ = c;
    if (mousePointer_ == vbCustom)
        setMousePointer(vbCustom);
}
void Control::setTabStop(bool on) {
    tabStop_ = on;
    if (widget_ && widget_->focusPolicy() != Qt::NoFocus)
        widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}
void Control::setOLEDropMode(int16_t mode) {
    oleDropMode_ = mode;
    if (widget_)
        widget_->setAcceptDrops(mode != vbOLEDropNone);
    for (auto &part : parts_)
        if (part)
            part->setAcceptDrops(mode != vbOLEDropNone);
}

// ---- colours and font ---------------------------------------------------------------------------
void Control::setBackColor(int32_t c) {
    backColor_ = c;
    backSet_ = true;
    applyColors();
}
void Control::setForeColor(int32_t c) {
    foreColor_ = c;
    foreSet_ = true;
    applyColors();
}
void Control::applyColors() {
    if (!widget_)
        return;
    QPalette pal = widget_->palette();
    if (backSet_) {
        const QColor b = Colors::ToQColor(backColor_);
        pal.setColor(QPalette::Window, b);
        pal.setColor(QPalette::Button, b);
        pal.setColor(QPalette::Base, b);
        widget_->setAutoFillBackground(true);
    }
    if (foreSet_) {
        const QColor f = Colors::ToQColor(foreColor_);
        pal.setColor(QPalette::WindowText, f);
        pal.setColor(QPalette::ButtonText, f);
        pal.setColor(QPalette::Text, f);
    }
    GreyWhenDisabled(pal);
    widget_->setPalette(pal);
}
void Control::setFont(const QFont &f) {
    font_ = f;
    if (widget_)
        widget_->setFont(ScreenFont(f));
}
void Control::setFontName(const QString &n) {
    QFont f = font_;
    f.setFamily(n);
    setFont(f);
}
void Control::setFontSize(double points) {
    if (points <= 0)
        return;
    QFont f = font_;
    f.setPointSizeF(points);
    setFont(f);
}
void Control::setFontBold(bool on) {
    QFont f = font_;
    f.setBold(on);
    setFont(f);
}
void Control::setFontItalic(bool on) {
    QFont f = font_;
    f.setItalic(on);
    setFont(f);
}
void Control::setFontUnderline(bool on) {
    QFont f = font_;
    f.setUnderline(on);
    setFont(f);
}
void Control::setFontStrikethru(bool on) {
    QFont f = font_;
    f.setStrikeOut(on);
    setFont(f);
}

// ---- methods ------------------------------------------------------------------------------------
void Control::SetFocus() {
    if (!widget_)
        return;
    QWidget *target = widget_->focusProxy() ? widget_->focusProxy() : widget_.data();
    target->setFocus(Qt::OtherFocusReason);
    // Without a window system that moves the focus (or before the window shows), the control still
    // learns that it has the focus.
    if (!hasFocus_ && QApplication::focusWidget() != target) {
        hasFocus_ = true;
        GotFocus();
    }
}
void Control::Refresh() {
    if (widget_)
        widget_->update();
}
void Control::ZOrder(int16_t position) {
    if (!widget_)
        return;
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

void Control::copyCommon(const Control &p) {
    if (p.widget_ && widget_) {
        widget_->setGeometry(p.widget_->geometry());
        widget_->setEnabled(p.Enabled());
        widget_->setToolTip(p.ToolTipText());
    }
    tag_ = p.tag_;
    if (p.backSet_)
        setBackColor(p.backColor_);
    if (p.foreSet_)
        setForeColor(p.foreColor_);
    setFont(p.font_);
    mouseIcon_ = p.mouseIcon_;
    setMousePointer(p.mousePointer_);
    setTabStop(p.tabStop_);
    setOLEDropMode(p.oleDropMode_);
    setVisible(false);
}

// ---- events -------------------------------------------------------------------------------------
QPointF MapBetween(const QWidget *from, const QWidget *to, QPointF pos) {
    if (!from || !to || from == to)
        return pos;
    if (to->isAncestorOf(from))
        return from->mapTo(to, pos.toPoint());
    if (from->isAncestorOf(to))
        return to->mapFrom(from, pos.toPoint());
    return to->mapFromGlobal(from->mapToGlobal(pos.toPoint()));
}

QPointF Control::mouseUnits(const QWidget *part, QPointF pos) const {
    const QPointF p = MapBetween(part, widget_, pos);
    return {p.x() * std::fabs(parent_.unitsPerPixelX()), p.y() * std::fabs(parent_.unitsPerPixelY())};
}

bool Control::handleKey(QObject *, QEvent *e) {
    auto *ke = static_cast<QKeyEvent *>(e);
    Form *f = form_;
    const int16_t shift = KeyMap::Shift(ke->modifiers());
    // A handler (a button's, the form's or the control's own) may unload this control: nothing of it
    // is touched after that, and its widget goes once the key is over.
    const Dispatch d(this);
    // The window's keys never reach the control's key events (nor the form's preview of them).
    if (e->type() == QEvent::KeyPress && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        windowTakesKey(ke->key())) {
        switch (ke->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false; // the widget moves the focus
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (f && PressWindowButton(f->defaultButton()))
                return true;
            break;
        case Qt::Key_Escape:
            if (f && PressWindowButton(EscapeButton(*f)))
                return true;
            break;
        default:
            break;
        }
    }
    if (e->type() == QEvent::KeyRelease) {
        if (ke->isAutoRepeat())
            return false;
        int16_t code = KeyMap::KeyCode(ke);
        if (f && f->KeyPreview())
            f->Form_KeyUp(code, shift);
        if (d.gone())
            return true;
        if (code != 0)
            KeyUp(code, shift);
        return d.gone();
    }
    int16_t code = KeyMap::KeyCode(ke);
    const int16_t original = code;
    if (f && f->KeyPreview())
        f->Form_KeyDown(code, shift);
    if (d.gone())
        return true;
    if (code != 0)
        KeyDown(code, shift);
    if (d.gone())
        return true;
    // The editing keys are the widget's own: their control characters never reach the character
    // filters, which would drop them. A paste passes through the filters character by character,
    // unless KeyDown swallowed its key.
    if (ke->matches(QKeySequence::Paste)) {
        if (original != 0 && code == 0)
            return true;
        const QString pasted = pastedText();
        if (pasted.isNull())
            return false;
        QString kept;
        for (const QChar ch : pasted) {
            if (ch.unicode() < 32) {
                kept += ch; // a line break or tab of a multi-line box
                continue;
            }
            int16_t a = int16_t(ch.unicode());
            if (f && f->KeyPreview())
                f->Form_KeyPress(a);
            if (a != 0 && !d.gone())
                KeyPress(a);
            if (d.gone())
                return true; // the rest of the paste goes nowhere
            if (a != 0)
                kept += QChar(char16_t(a));
        }
        if (kept == QGuiApplication::clipboard()->text())
            return false; // nothing filtered: the widget pastes as ever
        if (!kept.isEmpty())
            insertTypedText(kept);
        return true;
    }
    const QString text = ke->text();
    if (text.size() != 1) // no character: a zeroed code swallows the key
        return original != 0 && code == 0;
    if (IsEditingKey(ke))
        return false;
    int16_t ascii = int16_t(text.at(0).unicode());
    const int16_t before = ascii;
    if (f && f->KeyPreview())
        f->Form_KeyPress(ascii);
    if (ascii != 0 && !d.gone())
        KeyPress(ascii);
    if (ascii == 0 || d.gone())
        return true;
    if (ascii != before) {
        insertTypedText(QString(QChar(char16_t(ascii))));
        return true;
    }
    return false;
}

void Control::Drag(int16_t Action) {
    if (Action == vbBeginDrag) {
        if (!dragging_ && widget_) {
            dragging_ = true;
            if (hasDragIcon_)
                widget_->setCursor(dragIcon_);
            else
                widget_->setCursor(Qt::DragMoveCursor);
        }
    } else if (dragging_) {
        if (Action == vbEndDrag)
            dropAt(QCursor::pos());
        else {
            dragging_ = false;
            if (widget_)
                widget_->unsetCursor();
        }
    }
}

void Control::dropAt(QPoint inGlobal) {
    dragging_ = false;
    if (widget_)
        widget_->unsetCursor();
    QWidget *hit = QApplication::widgetAt(inGlobal);
    Control *target = hit ? FromWidget(hit) : nullptr;
    if (!target || !target->widget_)
        return;
    const QPointF u = target->mouseUnits(hit, QPointF(hit->mapFromGlobal(inGlobal)));
    target->DragDrop(*this, float(u.x()), float(u.y()));
}

bool Control::filter(QObject *obj, QEvent *e) {
    auto *part = qobject_cast<QWidget *>(obj);
    if (!part)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (widgetTakingPress_)
            return false;
        auto *me = static_cast<QMouseEvent *>(e);
        const QPointF pos = me->position();
        if (!pressed_ || e->type() == QEvent::MouseButtonPress) {
            const QWidget *hit = part->childAt(pos.toPoint());
            if (hit && belongsToOtherControl(part, hit))
                return false; // it travelled up from a control inside this one
        }
        const QPointF u = mouseUnits(part, pos);
        const int16_t shift = KeyMap::Shift(me->modifiers());
        const float x = float(u.x()), y = float(u.y());
        // A handler may unload this control: nothing of it is touched after that.
        const Dispatch d(this);
        if (e->type() == QEvent::MouseButtonPress) {
            pressed_ = true;
            if (selectsBeforeMouseDown()) {
                // The widget has the press first (and passes it on as it would); MouseDown follows.
                widgetTakingPress_ = true;
                QCoreApplication::sendEvent(part, e);
                if (d.gone())
                    return true;
                widgetTakingPress_ = false;
                e->accept();
                MouseDown(KeyMap::Button(me->button()), shift, x, y);
                return true;
            }
            MouseDown(KeyMap::Button(me->button()), shift, x, y);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (dragging_)
                dropAt(me->globalPosition().toPoint());
            if (d.gone())
                return true;
            const bool wasPressed = pressed_;
            pressed_ = me->buttons() != Qt::NoButton;
            const int16_t b = KeyMap::Button(me->button());
            MouseUp(b, shift, x, y);
            if (d.gone())
                return true;
            if (wasPressed && clickOnMouseUp() && b != vbMiddleButton && part->rect().contains(pos.toPoint()))
                Click();
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            pressed_ = true;
            if (clickOnMouseUp())
                DblClick();
            else
                MouseDown(KeyMap::Button(me->button()), shift, x, y);
        } else {
            MouseMove(KeyMap::Buttons(me->buttons()), shift, x, y);
            // A dragged control keeps its selection as it was when the drag began.
            if (d.gone() || dragging_)
                return true;
        }
        if (d.gone())
            return true;
        return consumesMouse();
    }
    case QEvent::Wheel: {
        if (!MouseWheel.connected())
            return false;
        auto *we = static_cast<QWheelEvent *>(e);
        MouseWheel(we->angleDelta().y(), we->angleDelta().x(), KeyMap::Shift(we->modifiers()));
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Only the widget with the focus: a key that travelled up to a parent is not the parent's.
        if (part != QApplication::focusWidget())
            return false;
        Form *f = form_;
        const bool taken = handleKey(obj, e);
        // A key whose handlers took the focus away (a message box shown meanwhile) travels on to
        // the window as this control's key all the same.
        if (!taken && f && QApplication::focusWidget() != part)
            f->keyOfControl(static_cast<QKeyEvent *>(e), part);
        return taken;
    }
    case QEvent::FocusIn: {
        auto *fe = static_cast<QFocusEvent *>(e);
        if (!hasFocus_ && fe->reason() != Qt::PopupFocusReason) {
            hasFocus_ = true;
            GotFocus();
        }
        return false;
    }
    case QEvent::FocusOut: {
        auto *fe = static_cast<QFocusEvent *>(e);
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            return false;
        if (hasFocus_ && !ownsWidget(QApplication::focusWidget())) {
            hasFocus_ = false;
            LostFocus();
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (oleDropMode_ == vbOLEDropNone)
            return false;
        auto *de = static_cast<QDragMoveEvent *>(e);
        const QStringList files = filesOf(de->mimeData());
        if (files.isEmpty()) {
            de->ignore();
            return true;
        }
        int32_t effect = vbDropEffectCopy;
        const QPointF u = mouseUnits(part, de->position());
        OLEDragOver(files, effect, KeyMap::Buttons(de->buttons()), KeyMap::Shift(de->modifiers()),
                    float(u.x()), float(u.y()), int16_t(e->type() == QEvent::DragEnter ? 0 : 2));
        if (effect == vbDropEffectNone)
            de->ignore();
        else
            de->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave: {
        if (oleDropMode_ == vbOLEDropNone)
            return false;
        int32_t effect = vbDropEffectNone;
        OLEDragOver(QStringList(), effect, 0, 0, 0.0f, 0.0f, int16_t(1));
        return true;
    }
    case QEvent::Drop: {
        if (oleDropMode_ == vbOLEDropNone)
            return false;
        auto *de = static_cast<QDropEvent *>(e);
        const QStringList files = filesOf(de->mimeData());
        if (files.isEmpty())
            return true;
        int32_t effect = vbDropEffectCopy;
        const QPointF u = mouseUnits(part, de->position());
        OLEDragDrop(files, effect, KeyMap::Buttons(de->buttons()), KeyMap::Shift(de->modifiers()),
                    float(u.x()), float(u.y()));
        de->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace ui
