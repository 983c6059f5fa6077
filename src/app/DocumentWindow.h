#pragma once
// The image document window as the other windows see it: a window of the frame's client area that
// answers the members the main window calls on the active document (IDocumentWindow). The
// document window class derives from this and registers its factory with the window registry at
// start-up, so no window below it includes it.
#include "app/IDocumentWindow.h"
#include "platform/ui/forms/Form.h"

class DocumentWindow : public ui::Form, public virtual IDocumentWindow {
public:
    explicit DocumentWindow(const QString &name = QStringLiteral("frmQuillora")) : ui::Form(name) {
        setMDIChild(true);
    }
};
