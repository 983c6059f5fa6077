#pragma once
// The colour values window: one colour of the main window's swatches in six rows of text, with a
// swatch of the colour and its three channel boxes. In copy mode the ticked rows go to the clipboard
// as text and the swatch as a bitmap; the ticked set is kept in gColorValuesOrder. In view mode only
// the OK button shows.
#include "app/IPaletteHost.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

class frmQvColorValues : public ui::Form {
public:
    frmQvColorValues();

    ui::PictureBox picColor;
    ui::ControlArray<ui::CheckBox> ckbToCopy{QStringLiteral("ckbToCopy")};
    ui::ControlArray<ui::Label> lblColorValue{QStringLiteral("lblColorValue")};
    ui::ControlArray<ui::PictureBox> PicRGB{QStringLiteral("PicRGB")};
    ui::ControlArray<ui::CommandButton> cmdCopy{QStringLiteral("cmdCopy")};

    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdCopy_Click(int16_t Index);

    // The main window's filling: the six rows, the swatch drawn as its picture, the channel boxes,
    // and in view mode the tick boxes and Copy hidden with OK centred.
    void Fill(const ColorValuesRequest &inRequest);
};

// Makes the window, fills it and shows it modally (the registry's colour-values viewer).
void ShowColorValuesWindow(const ColorValuesRequest &inRequest);
