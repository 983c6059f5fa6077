#include "platform/ui/forms/Forms.h"

#include "platform/ui/forms/Form.h"

#include "platform/sys/EventPump.h"

#include <QGuiApplication>

#include <algorithm>

namespace ui {

namespace {
struct State {
    std::vector<Form *> loaded;
    std::vector<Form *> history; // most recently active last
    Form *active = nullptr;
    MDIForm *mdi = nullptr;
    Forms::ModalDriver modal;
    Forms::PopupDriver popup;
    int headless = -1; // -1: from the platform
};
State &st() {
    static State s;
    return s;
}
} // namespace

int Forms::Count() {
    return int(st().loaded.size());
}
Form *Forms::Item(int i) {
    return i >= 0 && i < Count() ? st().loaded[size_t(i)] : nullptr;
}
const std::vector<Form *> &Forms::All() {
    return st().loaded;
}

Form *Forms::Find(const QString &name) {
    const auto &l = st().loaded;
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

Form *Forms::ActiveForm() {
    return st().active;
}
MDIForm *Forms::MDI() {
    return st().mdi;
}

void Forms::setModalDriver(ModalDriver d) {
    st().modal = std::move(d);
}
void Forms::setPopupDriver(PopupDriver d) {
    st().popup = std::move(d);
}
const Forms::ModalDriver &Forms::modalDriver() {
    return st().modal;
}
const Forms::PopupDriver &Forms::popupDriver() {
    return st().popup;
}

bool Forms::Headless() {
    if (st().headless >= 0)
        return st().headless != 0;
    if (!qGuiApp)
        return true;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
void Forms::setHeadless(bool on) {
    st().headless = on ? 1 : 0;
}

void Forms::added(Form *f) {
    auto &l = st().loaded;
    if (std::find(l.begin(), l.end(), f) == l.end())
        l.push_back(f);
}

void Forms::removed(Form *f) {
    auto &l = st().loaded;
    l.erase(std::remove(l.begin(), l.end(), f), l.end());
    if (st().active == f)
        st().active = nullptr;
}

void Forms::setActive(Form *f) {
    st().active = f;
    auto &h = st().history;
    h.erase(std::remove(h.begin(), h.end(), f), h.end());
    if (f)
        h.push_back(f);
}

void Forms::setMDI(MDIForm *m) {
    st().mdi = m;
}

Form *Forms::previousActive(const Form *except) {
    const auto &h = st().history;
    for (auto it = h.rbegin(); it != h.rend(); ++it)
        if (*it != except && (*it)->IsLoaded() && (*it)->Visible() && !(*it)->MDIChild())
            return *it;
    return nullptr;
}

void Forms::DisposeLater(std::unique_ptr<Form> f) {
    if (!f)
        return;
    if (sys::LoopDepth() == 0)
        return; // f goes now
    // A handler of the form may wait beneath a pump or a nested loop (a modal form or a message
    // box it shows): the form goes on the main loop's turn. A std::function is copyable: the form
    // rides in a shared pointer to its act.
    auto held = std::make_shared<std::unique_ptr<Form>>(std::move(f));
    sys::AtMainLoopTurn([held] { held->reset(); });
}

void Forms::forget(Form *f) {
    removed(f);
    auto &h = st().history;
    h.erase(std::remove(h.begin(), h.end(), f), h.end());
}

} // namespace ui
