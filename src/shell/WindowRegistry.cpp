// The registrations of windows that other folders build.
#include "shell/WindowRegistry.h"

#include "platform/ui/Constants.h"

#include <QDebug>

#include <map>

namespace {

// Keeps one process-wide set of callbacks through which the shell obtains windows and dialog
// services without knowing who builds them. Setters move a callback in, and callers look it up at
// each call, so a later registration replaces an earlier one. With nothing registered, requests
// return null or false and the dialog hooks do nothing.
struct Registrations {
    WindowRegistry::DocumentFactory document;
    std::map<QString, WindowRegistry::FormFactory> forms;
    WindowRegistry::PathHandler gifEditor;
    WindowRegistry::Action createDialog, releaseDialog;
};

Registrations &reg() {
    static Registrations r;
    return r;
}

// Upper-casing makes names case-insensitive: frmQvResize and FRMQVRESIZE share one entry.
QString key(const QString &name) {
    return name.toUpper();
}

} // namespace

void WindowRegistry::setDocumentFactory(DocumentFactory f) {
    reg().document = std::move(f);
}

std::unique_ptr<DocumentWindow> WindowRegistry::NewDocumentWindow() {
    if (!reg().document) {
        qInfo("shell: no document window is registered");
        return nullptr;
    }
    return reg().document();
}

void WindowRegistry::setFormFactory(const QString &name, FormFactory f) {
    // An empty factory removes the entry, so the map holds only callable ones and NewForm need not
    // test what it finds.
    if (f)
        reg().forms[key(name)] = std::move(f);
    else
        reg().forms.erase(key(name));
}

bool WindowRegistry::HasForm(const QString &name) {
    return reg().forms.count(key(name)) != 0;
}

std::unique_ptr<ui::Form> WindowRegistry::NewForm(const QString &name) {
    // Unlike operator[], find adds no empty entry that HasForm would then count.
    const auto it = reg().forms.find(key(name));
    if (it == reg().forms.end()) {
        qInfo("shell: no window %s is registered", qPrintable(name));
        return nullptr;
    }
    return it->second();
}

bool WindowRegistry::ShowModal(const QString &name) {
    auto form = NewForm(name);
    if (!form)
        return false;
    form->Show(ui::vbModal);
    // A form that was only hidden is still loaded when Show returns; one already unloaded is
    // skipped.
    if (form->IsLoaded())
        form->Unload();
    return true;
}

void WindowRegistry::setGIFEditorOpener(PathHandler h) {
    reg().gifEditor = std::move(h);
}

bool WindowRegistry::OpenGIFEditor(const QString &path) {
    if (!reg().gifEditor) {
        qInfo("shell: no GIF editor is registered");
        return false;
    }
    reg().gifEditor(path);
    return true;
}

void WindowRegistry::setCommonDialogHooks(Action create, Action release) {
    reg().createDialog = std::move(create);
    reg().releaseDialog = std::move(release);
}

void WindowRegistry::CreateCommonDialog() {
    if (reg().createDialog)
        reg().createDialog();
}

void WindowRegistry::ReleaseCommonDialog() {
    if (reg().releaseDialog)
        reg().releaseDialog();
}

void WindowRegistry::Clear() {
    reg() = Registrations{};
}
