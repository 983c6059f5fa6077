#pragma once
// The properties of the animated cursor the icon editor builds or edits: its frames with rates and
// hotspots (filled by the editor), the frame size, the selected frame with its colour count and bit
// depth when the animation exists as a file, and the name and artist texts, which every way of
// closing keeps (trimmed) in gAniTitle and gAniAuthor.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <memory>

class frmQvIconAniInfo : public ui::Form {
public:
    frmQvIconAniInfo();
    ~frmQvIconAniInfo() override;

    std::unique_ptr<ui::Frame> fraTnfo;
    ui::ControlArray<ui::Label> lblSetting{QStringLiteral("lblSetting")};
    std::unique_ptr<ui::TextBox> txbINAM, txbIART;
    std::unique_ptr<ui::ListBox> lisJiffies;
    std::unique_ptr<ui::PictureBox> PicIcon;
    ui::ControlArray<ui::Label> lblInfo{QStringLiteral("lblInfo")};
    std::unique_ptr<ui::Label> lblCursorCount;
    std::unique_ptr<ui::CommandButton> cmdOK;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdOK_Click();
    void lisJiffies_Click();

    bool mFirstActivation = true;
    bool mTextsShown = false;
};
