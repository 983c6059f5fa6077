#pragma once
// What the shell asks of an image document window: the members the main window calls on the
// active document by name. The document window class derives from this and registers its factory
// with the window registry at start-up, so the shell never includes it.
#include "platform/ui/Form.h"

#include <cstdint>

class DocumentWindow : public ui::Form {
public:
    explicit DocumentWindow(const QString &name = QStringLiteral("frmQuillora")) : ui::Form(name) {
        setMDIChild(true);
    }
    // Loads a file into the document's canvas; true on success. Type 2 stays silent about a
    // missing file.
    virtual bool LoadOpenFile(const QString &inFileSpec, int16_t inType,
                              bool inUpdateFileHistory = false) = 0;
    virtual void doFileNew() = 0;
    virtual void doFileOpen() = 0;
    virtual void mnuFileBrowseSub_Click(int16_t Index) = 0;
    virtual void mnuIconEditorSub_Click(int16_t Index) = 0;
    virtual void mnuAnimatedGIFNewSub_Click(int16_t Index) = 0;
    // The main window's progress strip saw the mouse.
    virtual void NotifyMDIFormMove() = 0;
};
