#pragma once
// The small modal window that acknowledges the optional FreeImage library.
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"

class frmQvAcknowledge : public ui::Form {
public:
    frmQvAcknowledge();
    ui::Label lblText;
    ui::CommandButton cmdOK;
    void Form_Load() override;
    void cmdOK_Click();
    // Places the window in the middle of another (the main window), or of the screen without one.
    void CentreOn(const ui::Form *inOwner);
    // The acknowledgement text for a library version.
    static QString AcknowledgementText(const QString &inVersion);
};
