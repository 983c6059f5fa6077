// The acknowledgement window.
#include "shell/frmQvAcknowledge.h"

#include "core/basGlobals.h"
#include "platform/ui/Screen.h"
#include "platform/ui/forms/Forms.h"

frmQvAcknowledge::frmQvAcknowledge()
    : ui::Form(QStringLiteral("frmQvAcknowledge")), lblText(*this, QStringLiteral("lblText")),
      cmdOK(*this, QStringLiteral("cmdOK")) {
    setCaption(QStringLiteral("Acknowledgement"));
    setBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 6600, 2700);
    lblText.Move(240, 240, 6000, 1500);
    lblText.setWordWrap(true);
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.Move(2700, 1860, 1200, 375);
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.Click.connect([this] { cmdOK_Click(); });
}

QString frmQvAcknowledge::AcknowledgementText(const QString &inVersion) {
    return QStringLiteral("For loading of JP2/J2K, PSD, PICT, JNG, PDM, HDR and EXR, ") +
           QStringLiteral("the program uses the FreeImage open source image library - ") +
           QStringLiteral("FreeImage.dll  v") + inVersion + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("See ") + QStringLiteral("https://freeimage.sourceforge.io") +
           QStringLiteral(" for details.  FreeImage is used under the ") +
           QStringLiteral("GNU GPL, version 1.0.0.");
}

void frmQvAcknowledge::Form_Load() {
    lblText.setCaption(AcknowledgementText(gFreeImageVersion));
    CentreOn(ui::Forms::Find(QStringLiteral("frmQvMainPro")));
}

void frmQvAcknowledge::CentreOn(const ui::Form *inOwner) {
    // On the main window while it is on screen, else on the screen.
    if (inOwner && inOwner->IsLoaded() && inOwner->Visible())
        Move(inOwner->Left() + (inOwner->Width() - Width()) / 2,
             inOwner->Top() + (inOwner->Height() - Height()) / 2);
    else
        Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
}

void frmQvAcknowledge::cmdOK_Click() {
    Unload();
}
