// The registrations of windows that other folders build.
#include "app/WindowRegistry.h"

#include "app/RegisteredForms.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDebug>
#include <QFileDialog>
#include <QStringList>

#include <map>
#include <utility>

namespace {

// Holds the registry's whole state in one object, so Clear can reset it by assigning a fresh one.
// An empty function means that nothing is registered for that entry.
struct Registrations {
    WindowRegistry::DocumentFactory document;
    std::map<QString, WindowRegistry::FormFactory> forms;
    WindowRegistry::PathHandler gifEditor;
    WindowRegistry::Action createDialog, releaseDialog;
    std::map<QString, std::unique_ptr<ui::Form>> modeless;
    WindowRegistry::FileBrowserHooks fileBrowser;
    WindowRegistry::ColorValuesViewer colorValues;
    WindowRegistry::OpenDialog openDialog;
};

// Built on first use, so a registration made from another file's static initialiser finds it
// ready.
Registrations &reg() {
    static Registrations r;
    return r;
}

// Makes lookups ignore case: frmQvIconEdit and FRMQVICONEDIT meet under one key. Code that looks
// up forms or modeless by name must go through it.
QString key(const QString &name) {
    return name.toUpper();
}

} // namespace

void WindowRegistry::setDocumentFactory(DocumentFactory f) {
    reg().document = std::move(f);
}

// Logs the lack of a factory without a message box, unlike NewForm, so the caller has to handle
// nullptr itself.
std::unique_ptr<DocumentWindow> WindowRegistry::NewDocumentWindow() {
    if (!reg().document) {
        qInfo("shell: no document window is registered");
        return nullptr;
    }
    return reg().document();
}

// An empty factory removes the entry, so NewForm never finds a name whose function can't be
// called.
void WindowRegistry::setFormFactory(const QString &name, FormFactory f) {
    if (f)
        reg().forms[key(name)] = std::move(f);
    else
        reg().forms.erase(key(name));
}

bool WindowRegistry::HasForm(const QString &name) {
    return reg().forms.count(key(name)) != 0;
}

// Gives the upper-cased keys in the map's sorted order, not the spelling used at registration.
QStringList RegisteredFormNames() {
    QStringList names;
    for (const auto &entry : reg().forms)
        names << entry.first;
    return names;
}

QString WindowRegistry::NotAvailableText() {
    return QStringLiteral("This window is not available in this version.");
}

void WindowRegistry::ReportNotAvailable(const QString &name) {
    qInfo("shell: no window %s is registered", qPrintable(name));
    ui::MsgBox(NotAvailableText(), ui::vbOKOnly | ui::vbExclamation);
}

std::unique_ptr<ui::Form> WindowRegistry::NewForm(const QString &name) {
    // The windows are going with the program: none is made any more, and nothing is said.
    if (ui::App::Ending())
        return nullptr;
    const auto it = reg().forms.find(key(name));
    if (it == reg().forms.end()) {
        ReportNotAvailable(name);
        return nullptr;
    }
    return it->second();
}

bool WindowRegistry::ShowModal(const QString &name) {
    auto form = NewForm(name);
    if (!form)
        return false;
    form->Show(ui::vbModal);
    // A form still loaded when Show returns is unloaded here, before the end of the scope destroys
    // it.
    if (form->IsLoaded())
        form->Unload();
    return true;
}

ui::Form *WindowRegistry::ShowModeless(const QString &name) {
    // May add an empty slot, which stays if NewForm fails; the null test below covers it next
    // time. The reference survives other insertions into the std::map while a factory runs.
    auto &slot = reg().modeless[key(name)];
    if (!slot || !slot->IsLoaded()) {
        // Made before the slot is touched, so a failure leaves the old form where it was.
        auto form = NewForm(name);
        if (!form)
            return nullptr;
        // The form unloaded before may still run code of its own beneath a pump.
        ui::Forms::DisposeLater(std::exchange(slot, std::move(form)));
    }
    slot->Show(ui::vbModeless);
    return slot.get();
}

void WindowRegistry::ReleaseModelessForms() {
    // Taken out first: a form going may look up another one.
    std::map<QString, std::unique_ptr<ui::Form>> kept;
    kept.swap(reg().modeless);
    kept.clear();
}

void WindowRegistry::setFileBrowserHooks(FileBrowserHooks h) {
    reg().fileBrowser = std::move(h);
}

void WindowRegistry::FileBrowserShowModeButton(int16_t index) {
    if (reg().fileBrowser.showModeButton)
        reg().fileBrowser.showModeButton(index);
}

void WindowRegistry::FileBrowserDoAlign() {
    if (reg().fileBrowser.doAlign)
        reg().fileBrowser.doAlign();
}

void WindowRegistry::setColorValuesViewer(ColorValuesViewer v) {
    reg().colorValues = std::move(v);
}

bool WindowRegistry::ShowColorValues(const ColorValuesRequest &r) {
    if (!reg().colorValues) {
        ReportNotAvailable(QStringLiteral("colour values"));
        return false;
    }
    reg().colorValues(r);
    return true;
}

void WindowRegistry::setOpenDialog(OpenDialog d) {
    reg().openDialog = std::move(d);
}

namespace {
// "(gif)|*.gif|(ico)|*.ico|" -> "(gif) (*.gif);;(ico) (*.ico)"
QString qtFilter(const QString &filter) {
    // A closing bar adds an empty last part: "(gif)|*.gif|" splits into three, and the loop stops
    // before the unpaired one.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Extra bars at the end give empty pairs, as in "(gif)|*.gif|||", which would otherwise
        // become a nameless filter.
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, so "*.jpg;*.jpeg" becomes "*.jpg *.jpeg".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
} // namespace

QString WindowRegistry::ShowOpenDialog(const QString &filter) {
    if (ui::App::Ending())
        return QString();
    // Asked before the scripted check, so a dialog registered by a test still runs while message
    // boxes are scripted.
    if (reg().openDialog)
        return reg().openDialog(filter);
    if (ui::MsgBoxService::Scripted())
        return QString();
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), qtFilter(filter));
}

// Passing an empty handler withdraws the editor: HasGIFEditor turns false and OpenGIFEditor
// reports it as not available.
void WindowRegistry::setGIFEditorOpener(PathHandler h) {
    reg().gifEditor = std::move(h);
}

bool WindowRegistry::HasGIFEditor() {
    return static_cast<bool>(reg().gifEditor);
}

bool WindowRegistry::OpenGIFEditor(const QString &path) {
    if (!reg().gifEditor) {
        ReportNotAvailable(QStringLiteral("GIF editor"));
        return false;
    }
    reg().gifEditor(path);
    return true;
}

// Either hook may be empty; the matching call then does nothing and shows no message.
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
    // Modeless forms left by a test are dropped before the factories that made them.
    ReleaseModelessForms();
    // Drops the hooks and dialogs along with the factories, so whatever a later test needs has to
    // be registered again.
    reg() = Registrations{};
}
