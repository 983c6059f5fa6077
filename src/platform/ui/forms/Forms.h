#pragma once
// The list of loaded forms, in the order they were loaded, looked up by name (without regard to
// case, from the most recently loaded), the active form, and the drivers that stand in for the
// user where a window would wait for one: modal forms and pop-up menus.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Form;
class MDIForm;
class Menu;

class Forms {
public:
    static int Count();
    // The i-th loaded form (0 = the first loaded), nullptr out of range.
    static Form *Item(int i);
    static const std::vector<Form *> &All();
    // The most recently loaded form of that name, or nullptr.
    static Form *Find(const QString &name);
    static bool IsLoaded(const QString &name) { return Find(name) != nullptr; }
    // The active top-level form (the MDI frame when one of its children is active).
    static Form *ActiveForm();
    // The application's MDI frame (the one that exists), or nullptr.
    static MDIForm *MDI();

    // Runs in place of the event loop of a modal form: it can set the form's controls and call its
    // handlers; a form still loaded and visible when it returns is closed as by its close box.
    using ModalDriver = std::function<void(Form &)>;
    static void setModalDriver(ModalDriver d);
    static void clearModalDriver() { setModalDriver(nullptr); }
    // Chooses the item of a pop-up menu (headless platforms only): receives the menu, may raise an
    // item's Click.
    using PopupDriver = std::function<void(Menu &)>;
    static void setPopupDriver(PopupDriver d);
    // True on a platform without a screen to wait on (offscreen, minimal), or when set: modal
    // forms and message boxes never wait there.
    static bool Headless();
    static void setHeadless(bool on);

    // Destroys a form that its owner lets go: now when no pump and no nested loop runs, else on
    // the main loop's turn (a handler of the form, or a caller pumping for it, may be on the stack
    // still, beneath a pump or a modal form, message box, pop-up menu or common dialog it shows).
    // One left waiting at the program's end goes with the waiting acts (sys::DropActsAfterHandlers).
    static void DisposeLater(std::unique_ptr<Form> f);

    // ---- for the layer ------------------------------------------------------------------------
    static void added(Form *f);
    static void removed(Form *f);
    static void setActive(Form *f);
    static void setMDI(MDIForm *m);
    static const ModalDriver &modalDriver();
    static const PopupDriver &popupDriver();
    // The most recently active visible top-level form other than `except`.
    static Form *previousActive(const Form *except);
    static void forget(Form *f);
};

} // namespace ui
