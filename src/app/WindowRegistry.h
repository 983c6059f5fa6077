#pragma once
// The windows that are opened from below the folder that builds them: the document window, the icon
// editor, the GIF editor, the tool windows (file browser, colour chart, colour values) and the
// common-dialog object with its open dialog. Each folder registers its own here at start-up (the
// shell's start-up calls every folder's registration). Opening a window that no folder registered
// tells the user once, through the message-box service, that it is not available, and reports
// failure to the caller; HasForm and HasGIFEditor only ask, silently.
#include "app/DocumentWindow.h"
#include "app/IPaletteHost.h"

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
    // A new form of that name; nullptr, after the not-available message, when none is registered,
    // and nullptr without a message once the program's end is under way (ui::App::Ending).
    static std::unique_ptr<ui::Form> NewForm(const QString &name);
    // Makes the named form and shows it modally; false when NewForm makes none.
    static bool ShowModal(const QString &name);

    // Makes the named form and shows it modeless; the registry keeps it until it is shown again
    // (a form unloaded meanwhile is replaced by a new one). Returns nullptr when NewForm makes none.
    static ui::Form *ShowModeless(const QString &name);
    // Destroys the modeless forms kept: the program's end does it while the application object
    // still exists (a form left to the end of the statics would outlive the toolkit and the tables
    // of its controls).
    static void ReleaseModelessForms();

    // The file browser's own members the main window calls: its two mode buttons (index 0 shows
    // button 0, as the main window shows cmdMode(0)) and its placement beside the main window.
    struct FileBrowserHooks {
        std::function<void(int16_t)> showModeButton;
        Action doAlign;
    };
    static void setFileBrowserHooks(FileBrowserHooks h);
    static void FileBrowserShowModeButton(int16_t index);
    static void FileBrowserDoAlign();

    // The colour-values window, filled and shown modally.
    using ColorValuesViewer = std::function<void(const ColorValuesRequest &)>;
    static void setColorValuesViewer(ColorValuesViewer v);
    static bool ShowColorValues(const ColorValuesRequest &r);

    // The open dialog with preview for a filter ("(gif)|*.gif|"): the chosen path, "" when cancelled
    // (and, with no dialog shown, once the program's end is under way).
    // Until the common dialog registers itself a plain file dialog stands in (none while the
    // message-box service is scripted, so tests never block).
    using OpenDialog = std::function<QString(const QString &filter)>;
    static void setOpenDialog(OpenDialog d);
    static QString ShowOpenDialog(const QString &filter);

    // The GIF editor on a file ("" for none); false (after the message) when none is registered.
    static void setGIFEditorOpener(PathHandler h);
    static bool HasGIFEditor();
    static bool OpenGIFEditor(const QString &path);

    // The common-dialog object: made by the start-up, released by the main window's unload.
    static void setCommonDialogHooks(Action create, Action release);
    static void CreateCommonDialog();
    static void ReleaseCommonDialog();

    // "This window is not available in this version.", the message of a window not registered.
    static QString NotAvailableText();
    static void ReportNotAvailable(const QString &name);

    // Forgets every registration (tests).
    static void Clear();
};
