#pragma once
// "Create Blank First Frame": a modal window that starts a new animated GIF file of one blank frame
// of a chosen size, colour and first-frame settings, asks for its name and writes it. After a build
// gDialogMode is 1 and gFileToOpen names the file (the caller opens it in the editor); Cancel sets
// gDialogMode 0. It works on a document of its own.
#include "controls/clsQvDialog.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

class frmQvGIFaniBlankFirst : public ui::Form {
public:
    frmQvGIFaniBlankFirst();

    ui::Frame fraNew, fraSet;
    ui::ControlArray<ui::OptionButton> optGIFaniSize{QStringLiteral("optGIFaniSize")};
    ui::TextBox txbGIFaniWidth, txbGIFaniHeight;
    ui::ComboBox cboDelay, cboDisposal, cboPosLeft, cboPosTop, cboTransparent, cboPaletteScope;
    ui::PictureBox picTranspColor;
    ui::ControlArray<ui::TextBox> txbLoop{QStringLiteral("txbLoop")};
    ui::TextBox txbComment;
    ui::CheckBox ckbInterlaced;
    ui::ControlArray<ui::CommandButton> cmdButton{QStringLiteral("cmdButton")};
    ui::ControlArray<ui::Label> lblCaption{QStringLiteral("lblCaption")};

    // The window's own objects.
    clsQvDialog mDialog;
    clsGIF mGIF;
    clsDIB mDIB, mDIB8;
    clsPal mPal;
    clsPalDither mPalDither;
    int16_t mWidth = 0, mHeight = 0;
    bool mLoading = false;

    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void txbGIFaniWidth_KeyPress(int16_t &KeyAscii);
    void txbGIFaniHeight_KeyPress(int16_t &KeyAscii);
    void txbGIFaniWidth_LostFocus();
    void txbGIFaniHeight_LostFocus();
    void picTranspColor_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cmdButton_Click(int16_t Index);

private:
    void Create();
};
