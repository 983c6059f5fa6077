#pragma once
// The save-as-icon-or-cursor window: the paint document's image (or region) in DIBtemp becomes a
// single-image icon of a chosen size or a 32 x 32 cursor with a chosen hotspot: fitted without
// enlarging and centred, with transparent margins, an optional exact transparent colour picked from
// the magnified view, and written by clsICO at the depth its colours need (never reduced, no alpha).
// gDialogString "0" is icon mode, anything else cursor mode; the written path comes back in
// gFileToOpen with gDialogFlag True, or "" and False.
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "icon/HotspotBlink.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvFileSaveICOorCUR : public ui::Form {
public:
    frmQvFileSaveICOorCUR();

    // The bitmap the document fills before the window is shown (registered in app at start-up).
    static clsDIB &SharedDIBtemp();
    // The second colour of the hotspot flash: yellow.
    static constexpr int32_t kFlashColor2 = 0x00FFFF;

    clsDIB &DIBtemp;
    std::unique_ptr<clsICO> cICO;

    std::unique_ptr<ui::Frame> fraIcon, fraCursor, fraHowToTake;
    ui::ControlArray<ui::Label> lblIcon{QStringLiteral("lblIcon")};
    ui::ControlArray<ui::Label> lblIconRemarks{QStringLiteral("lblIconRemarks")};
    std::unique_ptr<ui::ComboBox> cboIconSize;
    ui::ControlArray<ui::Label> lblCursor{QStringLiteral("lblCursor")};
    ui::ControlArray<ui::ComboBox> cboCursorHotSpot{QStringLiteral("cboCursorHotSpot")};
    std::unique_ptr<ui::CommandButton> cmdShowHotspot, cmdProceed, cmdCancel;
    std::unique_ptr<ui::CheckBox> ckbUseTransparent;
    std::unique_ptr<ui::PictureBox> picTranspColor;
    ui::ControlArray<ui::Label> lblTranspColor{QStringLiteral("lblTranspColor")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::Label> lblMark{QStringLiteral("lblMark")};
    std::unique_ptr<ui::Label> lblActual, lblMagnified, lblDispXY;
    std::unique_ptr<ui::PictureBox> picActual, picMask, picImage, picBase, picMagnified, PicGrid, picCopy,
        picTemp;
    std::unique_ptr<ui::VScrollBar> vsrDisp;
    std::unique_ptr<ui::HScrollBar> hsrDisp;
    std::unique_ptr<ui::WheelScroll> wheel; // over the magnified view and its bars

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cboIconSize_Click();
    void ckbUseTransparent_Click();
    void picMagnified_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMagnified_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cmdShowHotspot_Click();
    void vsrDisp_Change();
    void hsrDisp_Change();
    void cmdProceed_Click();
    void cmdCancel_Click();

    void RefreshForSize();
    void GetCellSizeFromList();
    void GetIconSizeFromList();
    void LayoutMagnifiedView();
    void SetScrollRanges();
    void MakeIconImage();
    void ApplyTransparentColor();
    void ComposeActualPreview();
    void ShowMagnifiedPreview();
    void OverlayGrid();
    void FlashHotspot(int32_t inX, int32_t inY);

    // The window's state, open to tests.
    QString mDefaultFileName;
    bool mFromMultiImageFile = false, mViewLaidOut = false, mBusy = false;
    HotspotBlink mHotspotBlink; // the hotspot's flash
    int32_t mIconWidth = 32, mIconHeight = 32;
    int16_t mCellSize = 6;
    int32_t mBackColor = 0xC0C0C0;
    // Where the fitted picture lies in the icon (set by MakeIconImage).
    int32_t mFitLeft = 0, mFitTop = 0, mFitWidth = 0, mFitHeight = 0;

private:
    bool IconMode() const;
};
