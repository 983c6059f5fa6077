#pragma once
// The window that joins icons of the editor's containers into one new multi-image .ico file: one
// line with a tick box per occupied container, the ticked lines becoming the items in the order of
// the lines. Each ticked container is written as a one-image icon by the icon writer, read back
// through the byte model, and the items are joined in the contiguous layout; the joined file is
// written through a temporary file and a rename. The new file's path comes back in gFileToOpen and
// the written containers' indexes, joined by "/", in gDialogString.
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsICO.h"
#include "platform/sys/Array2D.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class frmQvIconMultiNew : public ui::Form {
public:
    frmQvIconMultiNew();

    ui::ControlArray<ui::PictureBox> picPanelShowContainer{QStringLiteral("picPanelShowContainer")};
    ui::ControlArray<ui::PictureBox> picPanelShow{QStringLiteral("picPanelShow")};
    ui::ControlArray<ui::Label> lblRef{QStringLiteral("lblRef")};
    ui::ControlArray<ui::PictureBox> picPanelImage{QStringLiteral("picPanelImage")};
    ui::ControlArray<ui::PictureBox> picPanelMask{QStringLiteral("picPanelMask")};
    std::unique_ptr<ui::ListBox> lisEntries;
    ui::ControlArray<ui::PictureBox> piccmdContainer{QStringLiteral("piccmdContainer")};
    ui::ControlArray<ui::CommandButton> cmdShift{QStringLiteral("cmdShift")};
    std::unique_ptr<ui::CommandButton> cmdSave, cmdExit;
    std::unique_ptr<ui::Label> lblRemarks;

    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void lisEntries_Click();
    void cmdShift_Click(int16_t Index);
    void cmdSave_Click();
    void cmdExit_Click();

    // inInfo: six rows of container index (-1 empty), width, height, bits per pixel.
    bool CopyIconInfo(const std::array<std::array<int32_t, 4>, 6> &inInfo);
    bool WritePanelIconsToFile(const QString &inFileSpec);
    bool ReadTempIconFile(const QString &inFileSpec);
    void SetControlsEnabled(bool inEnabled);

    std::array<std::array<int32_t, 4>, 6> mContainerInfo{};
    std::array<Array2D<uint8_t>, 6> mContainerAlpha;
    QString mTempFileSpec;
    MultiIconFile mTemp; // the one-image file as read back
    bool mCopyFailed = false, mFirstActivate = true;
    std::unique_ptr<clsICO> mICO;

private:
    int32_t LineContainer(int32_t inLine) const;
};
