#pragma once
// The base of every control: a Qt widget inside a container, with the toolkit's common properties
// (Name, Index, Left/Top/Width/Height in the container's scale units, Enabled, Visible, Tag,
// ToolTipText, MousePointer, colours, font) and events (Click, DblClick, the mouse events with
// button, shift and x, y in scale units, the key events with key codes that handlers may change,
// GotFocus/LostFocus, OLEDragDrop of files).
//
// A control owns its widget. Events come from the user through the widget and from code through
// the property setters alike.
#include "platform/ui/CloneTag.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Event.h"
#include "platform/ui/forms/Container.h"

#include <QCursor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QEvent;

namespace ui {

class Form;

class Control {
public:
    Control(Container &parent, const QString &name);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    // ---- identity ----------------------------------------------------------------------------
    QString Name() const { return name_; }
    // The index in a control array; -1 for a control outside arrays.
    int16_t Index() const { return index_; }
    Container &ContainerOf() const { return parent_; }
    Form *Parent() const { return form_; }
    QWidget *widget() const { return widget_; }
    // A number that identifies the control's window for as long as it lives (never 0).
    uint32_t hWnd() const { return hwnd_; }
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }

    // ---- geometry, in the container's scale units ---------------------------------------------
    virtual double Left() const;
    virtual double Top() const;
    virtual double Width() const;
    virtual double Height() const;
    virtual void setLeft(double v);
    virtual void setTop(double v);
    virtual void setWidth(double v);
    virtual void setHeight(double v);
    void Move(double left, std::optional<double> top = std::nullopt,
              std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);

    // ---- state -------------------------------------------------------------------------------
    bool Enabled() const;
    virtual void setEnabled(bool on);
    bool Visible() const;
    virtual void setVisible(bool on);
    QString ToolTipText() const;
    void setToolTipText(const QString &t);
    int16_t MousePointer() const { return mousePointer_; }
    void setMousePointer(int16_t p);
    // The picture of the custom pointer (vbCustom).
    QCursor MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QCursor &c);
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool on);
    int16_t OLEDropMode() const { return oleDropMode_; }
    void setOLEDropMode(int16_t mode);

    // ---- colours and font --------------------------------------------------------------------
    int32_t BackColor() const { return backColor_; }
    virtual void setBackColor(int32_t c);
    int32_t ForeColor() const { return foreColor_; }
    virtual void setForeColor(int32_t c);
    QFont Font() const { return font_; }
    virtual void setFont(const QFont &f);
    QString FontName() const { return font_.family(); }
    void setFontName(const QString &n);
    double FontSize() const { return font_.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void setFontItalic(bool on);
    bool FontUnderline() const { return font_.underline(); }
    void setFontUnderline(bool on);
    bool FontStrikethru() const { return font_.strikeOut(); }
    void setFontStrikethru(bool on);

    // ---- methods -----------------------------------------------------------------------------
    void SetFocus();
    virtual void Refresh();
    // The toolkit's manual drag: Drag(vbBeginDrag) while a mouse button is down over the control
    // makes it the dragged control; releasing the button over a control raises that control's
    // DragDrop with this one as Source (X, Y in the target's units). vbDragCancel ends the drag
    // without a drop, vbEndDrag drops at the pointer at once.
    void Drag(int16_t Action = 1);
    // The pointer shown while the control is dragged; none set: the toolkit's move pointer.
    QCursor DragIcon() const { return dragIcon_; }
    void setDragIcon(const QCursor &c) {
        dragIcon_ = c;
        hasDragIcon_ = true;
    }
    bool Dragging() const { return dragging_; }
    void ZOrder(int16_t position = 0); // 0 to the front, 1 to the back

    // ---- events ------------------------------------------------------------------------------
    Event<> Click;
    Event<> DblClick;
    Event<int16_t, int16_t, float, float> MouseDown; // Button, Shift, X, Y
    Event<int16_t, int16_t, float, float> MouseMove;
    Event<int16_t, int16_t, float, float> MouseUp;
    Event<int16_t &, int16_t> KeyDown; // KeyCode (0 swallows the key), Shift
    Event<int16_t &> KeyPress;         // KeyAscii (0 swallows, another code replaces the character)
    Event<int16_t &, int16_t> KeyUp;
    Event<> GotFocus;
    Event<> LostFocus;
    // The mouse wheel turned over the control: the vertical and the horizontal turn (120 a notch,
    // away from the user and to the left positive) and Shift. Only while a handler is connected does
    // the control keep the wheel from its container.
    Event<int32_t, int32_t, int16_t> MouseWheel;
    // Files dropped on the control (with OLEDropMode 1): the paths, Effect (in and out), Button,
    // Shift, X, Y.
    Event<const QStringList &, int32_t &, int16_t, int16_t, float, float> OLEDragDrop;
    // Files dragged over the control: paths, Effect, Button, Shift, X, Y, State (0 enter, 1 leave,
    // 2 over).
    Event<const QStringList &, int32_t &, int16_t, int16_t, float, float, int16_t> OLEDragOver;
    // A control dragged with Drag was released over this one: Source, X, Y.
    Event<Control &, float, float> DragDrop;

    // The control that owns a widget (the widget itself or one of its parts), or nullptr.
    static Control *FromWidget(const QWidget *w);
    // Whether the control is drawn on its container's surface rather than in a window of its own
    // (labels, images, shapes, lines): such controls stay below the windowed ones.
    virtual bool IsLightweight() const { return false; }

protected:
    // Makes w the control's widget (created as a child of the container's client widget).
    void attach(QWidget *w);
    // Runs after code changed the widget's size (hidden widgets get no resize event until shown).
    virtual void geometryChanged() {}
    // Runs after code gave the control a width or height (setWidth, setHeight, Move).
    virtual void sizeSet() { geometryChanged(); }
    // An inner widget that receives input for the control (a list's viewport, a box's client).
    void addPart(QWidget *part);
    // The mouse position of a point of the control's widget, in the units of its events: the
    // container's scale by default (origin at the control's top-left).
    virtual QPointF mouseUnits(const QWidget *part, QPointF pos) const;
    // Controls without a click of their own (labels, images, picture boxes, frames) raise Click
    // when a button is released over them.
    virtual bool clickOnMouseUp() const { return false; }
    // Mouse events the widget should not see after the control raised its events.
    virtual bool consumesMouse() const { return false; }
    // The key events of the control; the default raises KeyDown/KeyPress/KeyUp and lets a changed
    // KeyAscii through as the new character. Returns true when the event is swallowed.
    virtual bool handleKey(QObject *part, QEvent *e);
    // Whether the window takes a key before the control's key events (with neither Ctrl nor Alt
    // held): Tab and Shift+Tab move the focus, Enter and Escape press the window's default and
    // cancel buttons when it has them. Text boxes give it Tab, Enter (a multi-line box keeps Enter)
    // and Escape; no key by default.
    virtual bool windowTakesKey(int qtKey) const {
        (void)qtKey;
        return false;
    }
    // Whether the widget takes a button press before MouseDown is raised: a list or combo box moves
    // its selection (ListIndex, Click) first, as the desktop's do, so MouseDown reads the entry
    // pressed.
    virtual bool selectsBeforeMouseDown() const { return false; }
    // Inserts text typed as a replacement character (KeyPress changed KeyAscii), or the characters
    // of a paste that KeyPress kept.
    virtual void insertTypedText(const QString &) {}
    // The text a paste key would insert (passed through KeyPress first); null for a control that
    // does not take pastes of its own.
    virtual QString pastedText() const { return QString(); }
    // The palette roles that colours apply to; the widget's whole palette by default.
    virtual void applyColors();
    // Copies the common properties of another control (for the members of a control array made at
    // run time; the copy stays hidden until made visible).
    void copyCommon(const Control &proto);
    bool backColorSet() const { return backSet_; }
    // The colours a control has until code sets others (not applied to the widget).
    void setDefaultColors(int32_t back, int32_t fore) {
        backColor_ = back;
        foreColor_ = fore;
    }
    bool foreColorSet() const { return foreSet_; }

private:
    friend class ControlEventFilter;
    template <class T> friend class ControlArray;
    void setIndex(int16_t i) { index_ = i; }
    bool filter(QObject *obj, QEvent *e);
    bool ownsWidget(const QWidget *w) const;
    bool belongsToOtherControl(const QWidget *part, const QWidget *hit) const;

    Container &parent_;
    Form *form_;
    QString name_;
    int16_t index_ = -1;
    QPointer<QWidget> widget_;
    std::vector<QPointer<QWidget>> parts_;
    std::unique_ptr<QObject> filter_;
    QString tag_;
    int16_t mousePointer_ = 0;
    QCursor mouseIcon_;
    QCursor dragIcon_;
    bool hasDragIcon_ = false;
    bool tabStop_ = true;
    int16_t oleDropMode_ = 0;
    int32_t backColor_;
    int32_t foreColor_;
    bool backSet_ = false, foreSet_ = false;
    QFont font_;
    bool hasFocus_ = false;
    bool pressed_ = false;
    bool widgetTakingPress_ = false;
    bool dragging_ = false;
    void dropAt(QPoint inGlobal);
    uint32_t hwnd_;
};

// The button that Escape presses in a window: the one made its cancel button (Form::setCancelButton,
// CommandButton::setCancel), when it is shown and enabled as far as the window shows it; nullptr
// otherwise. A window marks the button that closes it (Cancel, Close or Exit); a button that only
// closes a panel inside a window is never marked, so Escape leaves such a panel alone.
Control *EscapeButton(const Form &f);

} // namespace ui
