#pragma once
// "Report on GIF data discrepancy": the editor window's animation examined for duplicate palette
// entries (gDialogMode 1) or for data discrepancies (gDialogMode 2), the findings written into one
// text box. It only reads the animation; the Minimize panel does the repairs.
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"

class clsGIF;

class frmQvGIFaniDiscrepReport : public ui::Form {
public:
    frmQvGIFaniDiscrepReport();

    ui::TextBox txbReport;
    ui::CommandButton cmdOK;

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOK_Click();

    // The two reports as texts (the window writes them into txbReport).
    static QString ReportDuplicateEntries(clsGIF &inGIF);
    static QString ReportDiscrepancies(clsGIF &inGIF);

private:
    bool mReported = false;
};
