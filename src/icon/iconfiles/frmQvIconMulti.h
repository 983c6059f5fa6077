#pragma once
// The multi-item window: opened by the icon editor on an .ico or .cur file of several items (or an
// animated cursor), in one of six modes chosen by gIconDialogMode, each with a panel of its own:
// 0 load items into the editor's containers, 1 choose where the editor's icon is added, 2 choose the
// item it replaces, 3 the full listing (save, convert, remove and add items), 4 reorder the items,
// 5 choose a group of an animated cursor. The result goes back in gDialogString; items reach the
// editor through IIconMultiTarget as one-item files in the private temporary folder.
//
// The file is held in the byte model (MultiIconFile); every change is made there, written back
// whole through a temporary file, and the file is read again, so that lists and model agree.
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "icon/iconfiles/MultiIconLists.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class frmQvIconMulti : public ui::Form {
public:
    frmQvIconMulti();

    // Window heights in twips: other-sizes panel hidden and shown.
    static constexpr double kClosedHeight = 7575, kOpenHeight = 8745;

    // ---- the six panels and what lies in them ----------------------------------------------------
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    ui::ControlArray<ui::ListBox> lisIcons{QStringLiteral("lisIcons")};
    ui::ControlArray<ui::PictureBox> picIconInFile{QStringLiteral("picIconInFile")};
    ui::ControlArray<ui::Label> lblIconInFile{QStringLiteral("lblIconInFile")};
    ui::ControlArray<ui::CommandButton> cmdUp{QStringLiteral("cmdUp")};
    ui::ControlArray<ui::CommandButton> cmdDown{QStringLiteral("cmdDown")};
    ui::ControlArray<ui::CommandButton> cmdClose{QStringLiteral("cmdClose")};
    // Panel 0.
    ui::ControlArray<ui::Label> lblFileToEdit{QStringLiteral("lblFileToEdit")};
    std::unique_ptr<ui::ComboBox> cboContainerRef;
    std::unique_ptr<ui::PictureBox> picPanelSelect;
    ui::ControlArray<ui::CommandButton> cmdLoad{QStringLiteral("cmdLoad")};
    ui::ControlArray<ui::CommandButton> cmdFullList{QStringLiteral("cmdFullList")};
    std::unique_ptr<ui::CommandButton> cmdSplitSave, cmdSaveSingle, cmdReposition, cmdConvertICOToPNG;
    std::unique_ptr<ui::Label> lblTotal;
    std::unique_ptr<ui::Image> imgShowOtherSizes, imgHideOtherSizes;
    // Panel 1.
    std::unique_ptr<ui::PictureBox> PicCurrIconAddTo;
    std::unique_ptr<ui::Label> lblCurrIconBaseAddTo, lblExistingFilespecAdd, lblAddNotice;
    ui::ControlArray<ui::Label> lblCurrIcon{QStringLiteral("lblCurrIcon")};
    ui::ControlArray<ui::Label> lblRemarksAdd{QStringLiteral("lblRemarksAdd")};
    std::unique_ptr<ui::ComboBox> cboAddToPosition;
    ui::ControlArray<ui::CommandButton> cmdSaveAdd{QStringLiteral("cmdSaveAdd")};
    // Panel 2.
    std::unique_ptr<ui::PictureBox> picCurrIconReplace;
    std::unique_ptr<ui::Label> lblCurrIconBaseReplace, lblExistingFilespecReplace, lblReplaceNotice;
    ui::ControlArray<ui::Label> lblRemarksReplace{QStringLiteral("lblRemarksReplace")};
    std::unique_ptr<ui::ComboBox> cboReplace;
    std::unique_ptr<ui::CommandButton> cmdSaveReplace;
    // Panel 3.
    ui::ControlArray<ui::Label> lblFullListHeader{QStringLiteral("lblFullListHeader")};
    std::unique_ptr<ui::Label> lblFullListRemarks, lblFullList, lblTotalCount_ForFullList;
    std::unique_ptr<ui::ListBox> lisFullList;
    std::unique_ptr<ui::PictureBox> picFullList;
    std::unique_ptr<ui::CommandButton> cmdUpFullList, cmdDownFullList, cmdFullListReturn, cmdSaveAll,
        cmdSaveItem, cmdConvertItem, cmdRemoveItem, cmdAddItem;
    std::unique_ptr<ui::Frame> fraOp;
    ui::ControlArray<ui::OptionButton> optAddBeforeAfter{QStringLiteral("optAddBeforeAfter")};
    // Panel 4.
    std::unique_ptr<ui::Label> lblRepositionHeader, lblReposition, lblTotalCount_ForReposition;
    std::unique_ptr<ui::ListBox> lisReposition;
    std::unique_ptr<ui::PictureBox> picReposition, picRepositionImage, picRepositionMask;
    std::unique_ptr<ui::CommandButton> cmdUpReposition, cmdDownReposition, cmdRepositionAbort,
        cmdRepositionProceed;
    ui::ControlArray<ui::CommandButton> cmdShift{QStringLiteral("cmdShift")};
    // Panel 5.
    ui::ControlArray<ui::Label> lblListANI{QStringLiteral("lblListANI")};
    std::unique_ptr<ui::ListBox> lisANI;
    std::unique_ptr<ui::PictureBox> picFrameImage;
    std::unique_ptr<ui::Label> lblFrameImage;
    std::unique_ptr<ui::CommandButton> cmdANIselect;
    // Outside the panels.
    std::unique_ptr<ui::Frame> fraOtherIcons;
    std::unique_ptr<ui::ListBox> lisOtherIcons;
    std::unique_ptr<ui::PictureBox> picImageX, picMaskX, picTemp;

    // ---- events --------------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdClose_Click(int16_t Index);
    void imgShowOtherSizes_Click();
    void imgHideOtherSizes_Click();
    void lisOtherIcons_Click();
    void cmdUp_Click(int16_t Index);
    void cmdDown_Click(int16_t Index);
    void cmdUpFullList_Click();
    void cmdDownFullList_Click();
    void cmdUpReposition_Click();
    void cmdDownReposition_Click();
    void picPanelSelect_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void lisIcons_Click(int16_t Index);
    void cmdLoad_Click(int16_t Index);
    // Saving and converting.
    void cmdSplitSave_Click();
    void cmdSaveAll_Click();
    void cmdSaveSingle_Click();
    void cmdSaveItem_Click();
    void cmdConvertICOToPNG_Click();
    void cmdConvertItem_Click();
    // Removing, adding and replacing.
    void cmdRemoveItem_Click();
    void cmdSaveAdd_Click(int16_t Index);
    void cmdSaveReplace_Click();
    // Reordering.
    void cmdReposition_Click();
    void cmdShift_Click(int16_t Index);
    void lisReposition_Click();
    void cmdRepositionAbort_Click();
    void cmdRepositionProceed_Click();
    // The full listing.
    void cmdFullList_Click(int16_t Index);
    void lisFullList_Click();
    void cmdFullListReturn_Click();
    void cmdAddItem_Click();
    // Animated cursors.
    void lisANI_Click();
    void cmdANIselect_Click();

    // ---- procedures ----------------------------------------------------------------------------------
    void BuildItemLists();
    void FillFullList();
    void FillRepositionList();
    void FillANIGroupList();
    void ToggleOtherSizesPanel(bool inShow);
    bool SaveItemToSingleFile(int32_t inIndex, const QString &inFileSpec);
    bool SavePNGItemToFile(const QString &inTarget, const QString &inSource, int32_t inIndex);
    void SplitSaveItems();
    QString GetFolderSpec();
    bool ValidatePNGForIcon(const std::vector<uint8_t> &inBytes);
    int16_t DecodePNGItem(const std::vector<uint8_t> &inBytes);
    // The row of the full listing and of the reposition list for item inIndex.
    QString ItemRow(int32_t inIndex) const;

    // ---- the window's state, open to tests -----------------------------------------------------------
    MultiIconFile mModel;
    multiicon::ItemLists mLists; // per-item values of the last list build
    clsICO mICO;
    clsCurANI mANI;
    QString mFileSpec, mFileExt;
    int16_t mMode = 0;
    bool mIsCursorFile = false, mNoEditableItems = false, mBusy = false, mFirstActivate = true,
         mFullListFirstFill = false, mRepositionFirstFill = false;
    int32_t mANIGroupCount = 0;
    int32_t mPNGWidth = 0, mPNGHeight = 0;
    int16_t mPNGBitDepth = 0, mPNGColorType = 0;
    bool mPNGInterlaced = false;
    bool mGdipStarted = false;
    uintptr_t mGdipToken = 0;

private:
    bool OpenModel();
    bool ReadModel();
    // The item of a list line (its whole "Ref" number less one), -1 when it has none in the model's
    // per-item arrays.
    int32_t LineItem(const QString &inLine) const;
    int32_t ItemWidth(int32_t inIndex) const;
    int32_t ItemHeight(int32_t inIndex) const;
    void Refuse();
    // Draws item inIndex into inBox (inW x inH shown) centred on inLabel; false when a cursor item
    // could not be read (the message is the caller's).
    bool DrawItemPreview(int32_t inIndex, ui::PictureBox &inBox, ui::Label &inLabel, int32_t inW, int32_t inH,
                         ui::PictureBox &inImage, ui::PictureBox &inMask);
    void PreviewListRow(ui::ListBox &inList, ui::PictureBox &inBox, ui::Label &inLabel,
                        ui::PictureBox &inImage, ui::PictureBox &inMask, bool inFullList);
    void ShowPanel(int16_t inPanel);
    void DrawContainerStrip();
    void Navigate(ui::ListBox &inList, bool inUp);
    void SaveSelected(ui::ListBox &inList, bool inFromFullList);
    void ConvertSelected(ui::ListBox &inList);
    void UpdateShiftButtons();
    bool ReloadAfterRewrite(const QString &inReopenMessage, const QString &inReloadMessage);
    QString SaveDialog(const QString &inName, const QString &inFilter, const QString &inExt);
    void AddItemBytes(std::vector<uint8_t> inBytes, IconDirEntry inEntry);

    clsDIB mDIB;
};
