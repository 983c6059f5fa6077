#pragma once
// A form: a top-level window (or a child window of the MDI frame) with a client area that is a
// drawing surface (Canvas) and the container of its controls, an optional menu bar, and the
// toolkit's life cycle:
//   Load       Form_Load once, and the form joins the list of loaded forms (Forms);
//   Show       modeless, or modal (a local event loop until the form hides or unloads; with a
//              modal driver installed, or on a headless platform, the driver runs in its place
//              and a form still open afterwards is closed as by its close box, so nothing blocks);
//   Activate   Form_Activate each time the form becomes the active one (Form_Deactivate for the
//              one that was), synchronously within Show;
//   Unload     Form_QueryUnload (Cancel, UnloadMode), then Form_Unload (Cancel); the window
//              hides and the form leaves the list. The object stays, with its controls, and a later
//              Show loads it again. The close box unloads with vbFormControlMenu; a close box
//              pressed while a pump runs (DoEvents, its caller waiting beneath in the middle of its
//              work) unloads once that caller has returned (CloseWaiting meanwhile).
// Positions and sizes of the form itself are in twips (of its MDI frame's client area for a
// child); controls on it are placed in its scale (ScaleMode twips by default).
//
// Window classes derive from Form, hold their controls as members and override the handlers.
#include "platform/ui/Event.h"
#include "platform/ui/forms/Container.h"
#include "platform/ui/forms/WindowGeometry.h"
#include "platform/ui/painting/Canvas.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class QMdiSubWindow;
class QEventLoop;

namespace ui {

class Control;
class Menu;
class MDIForm;
class FormWindow;
class PictureBox;

class Form : public Canvas, public Container {
public:
    explicit Form(const QString &name);
    ~Form() override;
    // The room a window manager's frame took round the last framed window, as the windows not
    // framed yet are measured with (tests stand in for a window manager with it).
    static void SetKnownFrameRoomForTests(QSize room);

    QString Name() const { return name_; }
    QString Caption() const;
    void setCaption(const QString &c);
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    uint32_t hWnd() const { return hwnd_; }

    // ---- life cycle ---------------------------------------------------------------------------
    void Load();
    void Show(int16_t modal = vbModeless);
    void Hide();
    // Unloads from code (vbFormCode); false when a handler cancelled.
    bool Unload();
    // Unloads for a reason; false when cancelled.
    virtual bool UnloadWith(int16_t unloadMode);
    bool IsLoaded() const { return loaded_; }
    // True while a close of this form, or of the MDI frame (which takes every window with it),
    // waits for the code beneath a pump to return: work that pumps ends at its next step.
    bool CloseWaiting() const;
    // Runs ACT once the code on the stack has returned (sys::AfterHandlersReturn), unless the form
    // has gone by then: for a command that would pull a window from under a pump's caller.
    void WhenHandlersReturn(std::function<void()> act);
    // For a command that leaves work behind it (an exit, a close): inside a pump, while work of
    // the program yields beneath the command, runs ACT once that work has returned, as
    // WhenHandlersReturn, and gives true; gives false when nothing pumps, for the command to go on
    // at once. The command then asks its questions after the work, as on an idle program. ACT runs
    // only on what the form showed when it was chosen: when the form was unloaded meanwhile (and
    // perhaps loaded again for something else), shows other content now (ContentSerial), or has
    // gone, IF_GONE runs in its place, when given (it must not touch the form), and otherwise
    // nothing. Once the program's end is under way (App::Ending) neither runs.
    bool AfterWorkBeneath(std::function<void()> act, std::function<void()> ifGone = {});
    // Counts the contents the form has shown, for a window whose content another can replace in
    // place (a document's picture, by a load); 0 for the others.
    virtual uint64_t ContentSerial() const { return 0; }
    // Called as the user chooses an item of one of the form's menus, or opens one of them (by the
    // pointer, the keyboard or a shortcut), before its Click: the moment a window finishes what the
    // user's hand is still doing on it (a stroke held on a canvas) before a command reads or
    // changes it.
    virtual void BeforeMenuCommand() {}
    bool IsModal() const { return modalLoop_ != nullptr || inModalShow_; }

    // ---- window -------------------------------------------------------------------------------
    bool Visible() const;
    void setVisible(bool on);
    bool Enabled() const;
    void setEnabled(bool on);
    int16_t WindowState() const;
    void setWindowState(int16_t s);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void Move(double left, std::optional<double> top = std::nullopt,
              std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt);
    // Left and Top place the frame's corner; Width and Height are the room of the menu bar and the
    // client, which the window keeps whatever frame goes round it: the window manager's round a
    // top-level window, the title bar and border round a document window, at every state. A state
    // asked is read back at once; the window system shows it later (see WindowGeometry.h).
    //
    // The window with its frame (twips; a top-level window not framed yet is measured with the
    // frame the last framed window had, nothing without a window manager), for a window that must
    // fit its frame into a place; the client room a frame of the given outer size leaves; and a
    // move that gives the frame's rectangle.
    double OuterWidth() const;
    double OuterHeight() const;
    double ClientWidthWithin(double outerWidth) const;
    double ClientHeightWithin(double outerHeight) const;
    double OuterWidthFor(double clientWidth) const;
    double OuterHeightFor(double clientHeight) const;
    void MoveOuter(double left, double top, double outerWidth, double outerHeight);
    // Runs ACT once the window system shows the state asked of the window (now when it does, or
    // without a window manager): for code that acts on the settled window.
    void WhenSettled(std::function<void()> act);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t s);
    bool ControlBox() const { return controlBox_; }
    void setControlBox(bool on);
    bool MinButton() const { return minButton_; }
    void setMinButton(bool on);
    bool MaxButton() const { return maxButton_; }
    void setMaxButton(bool on);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    QIcon Icon() const { return icon_; }
    void setIcon(const QIcon &i);
    // A child window of the application's MDI frame (set before the form is first shown).
    bool MDIChild() const { return mdiChild_; }
    void setMDIChild(bool on);
    int16_t MousePointer() const { return mousePointer_; }
    void setMousePointer(int16_t p);
    QCursor MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QCursor &c);
    int16_t OLEDropMode() const { return oleDropMode_; }
    void setOLEDropMode(int16_t m);

    // ---- colours and font ---------------------------------------------------------------------
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t c);
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t c) { foreColor_ = c; }
    QFont Font() const { return font_; }
    void setFont(const QFont &f);
    QString FontName() const { return font_.family(); }
    void setFontName(const QString &n);
    double FontSize() const { return font_.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void setFontItalic(bool on);

    // ---- methods ------------------------------------------------------------------------------
    void SetFocus();
    void Refresh() { canvasRefresh(); }
    void ZOrder(int16_t position = 0);
    // Shows a menu as a pop-up at (x, y) of the client (scale units) or at the pointer. On a
    // headless platform the pop-up driver (Forms::setPopupDriver) picks the item instead.
    void PopupMenu(Menu &menu, int32_t flags = 0, std::optional<double> x = std::nullopt,
                   std::optional<double> y = std::nullopt);
    // The control with the keyboard focus, or nullptr.
    Control *ActiveControl() const;
    // The buttons that Enter and Escape press.
    void setDefaultButton(Control *c) { defaultButton_ = c; }
    void setCancelButton(Control *c) { cancelButton_ = c; }
    Control *defaultButton() const { return defaultButton_; }
    Control *cancelButton() const { return cancelButton_; }

    // ---- handlers -----------------------------------------------------------------------------
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int16_t &Cancel) { (void)Cancel; }
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int16_t, int16_t, float, float) {}
    virtual void Form_MouseMove(int16_t, int16_t, float, float) {}
    virtual void Form_MouseUp(int16_t, int16_t, float, float) {}
    virtual void Form_KeyDown(int16_t &, int16_t) {}
    virtual void Form_KeyPress(int16_t &) {}
    virtual void Form_KeyUp(int16_t &, int16_t) {}
    virtual void Form_OLEDragDrop(const QStringList &, int32_t &, int16_t, int16_t, float, float) {}
    // Raised after the form has unloaded (for the owners of its object).
    Event<> Unloaded;

    // ---- Container ----------------------------------------------------------------------------
    QWidget *clientWidget() const override;
    double unitsPerPixelX() const override { return unitsPerPixelXOf(); }
    double unitsPerPixelY() const override { return unitsPerPixelYOf(); }
    double originX() const override { return ScaleLeft(); }
    double originY() const override { return ScaleTop(); }
    Form *form() const override { return const_cast<Form *>(this); }
    void alignedChanged(Control *c) override;

    // ---- placement ----------------------------------------------------------------------------
    // Where windows opened from this form belong, in screen pixels: the client area below the
    // menu bar (the MDI frame: its work area, below and beside its aligned bars).
    virtual QRect WorkAreaOnScreen() const;
    // Moves the top-level window so that it lies inside `area` (screen pixels) as far as its size
    // lets it: a window larger than the area keeps to the area's left or top edge.
    void KeepInside(const QRect &area);

    // ---- for the layer ------------------------------------------------------------------------
    // The form's own window (top-level, or inside its MDI sub-window).
    QWidget *window() const;
    QMdiSubWindow *subWindow() const;
    // The geometry road of the form's window (of its sub-window for a document window).
    WindowGeometry *windowGeometry() const { return geometry_; }
    // The menu bar of the form's menus (made on first use).
    QMenuBar *menuBar();
    QMenuBar *existingMenuBar() const;
    bool hasVisibleMenus() const;
    void registerMenu(Menu *m);
    void unregisterMenu(Menu *m);
    // The registered menu of that name (letter case ignored), or nullptr.
    Menu *FindMenu(const QString &name) const;
    void menusChanged();
    // Becomes the active form (raising Activate/Deactivate as needed).
    void activate();
    // Handles the close box.
    void closeRequested();
    void clientResized();
    void windowStateChanged();
    bool handleFormKey(QEvent *e);
    // A key a control had that travels on to the window after its handlers took the focus from the
    // control's PART: the form's handling goes by that control, not by the focus of the moment, and
    // so does not take the key a second time.
    void keyOfControl(const QKeyEvent *e, QWidget *part);
    bool handleClientEvent(QObject *obj, QEvent *e);

protected:
    int32_t canvasBackColor() const override { return backColor_; }
    int32_t canvasForeColor() const override { return foreColor_; }
    QFont canvasFont() const override { return font_; }
    void canvasPaint() override;
    // The rectangle of the client left to the MDI area after the aligned boxes.
    virtual void layoutRemainder(const QRect &) {}
    void layoutAligned();
    bool finishUnload();
    // Gives the activation and the keyboard focus back to the form that opened a modal form.
    void restoreFocusTo(Form *opener, QWidget *focus);
    // A top-level window shown for the first time that its code has not placed opens centred on
    // the work area of the form that opens it.
    void placeOver(const Form *opener);
    // The window's place is its code's from now on.
    void markPlaced();
    // The frame round the window's client (pixels).
    QMargins frame() const;
    // Asks a document window's place (its frame's corner in the area) and client size, in pixels,
    // either kept as asked before when not given.
    void askChildRect(std::optional<QPoint> at, std::optional<QSize> client);
    bool runUnloadHandlers(int16_t unloadMode);
    void applyWindowFlags();

private:
    friend class MDIForm;
    QString name_;
    QString tag_;
    QString caption_;
    uint32_t hwnd_;
    QPointer<FormWindow> window_;
    QPointer<CanvasWidget> client_; // owned by the window, which Qt may delete first
    QPointer<QMenuBar> bar_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<WindowGeometry> geometry_; // the road of the top-level window or of the sub-window
    std::vector<Menu *> menus_;
    std::vector<PictureBox *> aligned_;
    std::unique_ptr<QObject> clientFilter_;
    QEventLoop *modalLoop_ = nullptr;
    bool inModalShow_ = false;
    bool placed_ = false; // moved by code, or placed at its first show
    bool loaded_ = false;
    uint32_t loads_ = 0;        // times loaded: a close asked of one load never unloads a later one
    bool closeWaiting_ = false; // a close box pressed inside a pump waits for its caller
    // Expires with the form: what waits for the code beneath a pump finds a form gone.
    std::shared_ptr<Form *> life_ = std::make_shared<Form *>(this);
    bool loading_ = false;
    bool unloading_ = false;
    bool mdiChild_ = false;
    bool keyPreview_ = false;
    bool controlBox_ = true, minButton_ = true, maxButton_ = true;
    int16_t borderStyle_ = vbSizable;
    int16_t mousePointer_ = 0;
    QCursor mouseIcon_;
    int16_t oleDropMode_ = 0;
    QIcon icon_;
    int32_t backColor_ = vbButtonFace;
    int32_t foreColor_ = vbButtonText;
    QFont font_;
    Control *defaultButton_ = nullptr;
    Control *cancelButton_ = nullptr;
    bool pressed_ = false;
    int16_t lastState_ = 0;
    struct ControlKey {
        const QKeyEvent *event = nullptr;
        int type = 0;
        int key = 0;
        quint64 time = 0;
        QPointer<QWidget> part;
    } controlKey_;
};

} // namespace ui
