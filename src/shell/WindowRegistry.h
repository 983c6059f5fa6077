#pragma once
// The windows that the shell opens but other folders build: the document window, the icon editor,
// the GIF editor and the common-dialog object. Each registers itself here at start-up; until one
// is registered the shell's call does nothing (and says so in the log).
#include "shell/DocumentWindow.h"

#include <QString>

#include <functional>
#include <memory>

class WindowRegistry {
public:
    using DocumentFactory = std::function<std::unique_ptr<DocumentWindow>()>;
    using FormFactory = std::function<std::unique_ptr<ui::Form>()>;
    using PathHandler = std::function<void(const QString &)>;
    using Action = std::function<void()>;

    // A new (not yet loaded) document window, or nullptr when no factory is registered.
    static void setDocumentFactory(DocumentFactory f);
    static std::unique_ptr<DocumentWindow> NewDocumentWindow();

    // Forms made on demand by name ("frmQvIconEdit", ...).
    static void setFormFactory(const QString &name, FormFactory f);
    static bool HasForm(const QString &name);
    static std::unique_ptr<ui::Form> NewForm(const QString &name);
    // Makes the named form and shows it modally; false when no factory is registered.
    static bool ShowModal(const QString &name);

    // The GIF editor on a file ("" for none).
    static void setGIFEditorOpener(PathHandler h);
    static bool OpenGIFEditor(const QString &path);

    // The common-dialog object: made by the start-up, released by the main window's unload.
    static void setCommonDialogHooks(Action create, Action release);
    static void CreateCommonDialog();
    static void ReleaseCommonDialog();

    // Forgets every registration (tests).
    static void Clear();
};
