#pragma once
// The entry picker for windows outside the icon editor: lists the items of a multi-image .ico or
// .cur file that may be picked (the others in a panel of their own), previews the selected one,
// hands the pick back in gDialogString ("0/index/width/height/colours/bits/png"), and saves one
// item, a PNG item, every listed item, or removes an item from the file for good.
//
// The lists come from the decoded file (clsICO); saving and removing use the byte model, which is
// written back whole through a temporary file and read again after every change.
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsICO.h"
#include "controls/clsQvDialog.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class frmMultiIconEX : public ui::Form {
public:
    frmMultiIconEX();

    ui::ControlArray<ui::Label> lblFileToEdit{QStringLiteral("lblFileToEdit")};
    std::unique_ptr<ui::ListBox> lisIcons;
    std::unique_ptr<ui::PictureBox> picDispContainer;
    std::unique_ptr<ui::PictureBox> picIconInFile;
    std::unique_ptr<ui::CommandButton> cmdSelect, cmdClose, cmdUp, cmdDown, cmdSaveSingleICO, cmdSavePNG,
        cmdSplitSave, cmdRemove;
    std::unique_ptr<ui::CheckBox> ckbRetainICOheader;
    std::unique_ptr<ui::Frame> fraOtherIcons;
    std::unique_ptr<ui::ListBox> lisOtherIcons;
    std::unique_ptr<ui::Label> lblExclusionCount;
    std::unique_ptr<ui::Image> imgShowOtherSizes, imgHideOtherSizes;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void lisIcons_Click();
    void lisOtherIcons_Click();
    void cmdSelect_Click();
    void cmdClose_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdSaveSingleICO_Click();
    void cmdSavePNG_Click();
    void cmdSplitSave_Click();
    void cmdRemove_Click();
    void imgShowOtherSizes_Click();
    void imgHideOtherSizes_Click();
    // Rebuilds both lists and the per-item arrays from mICO.
    void FillPickerItemLists();

    // The window's state, open to tests.
    clsICO mICO;
    MultiIconFile mModel;
    std::vector<bool> mItemIsPNG;
    std::vector<int16_t> mItemBPP;
    std::vector<int32_t> mItemColors;
    QString mFileSpec, mFileExt;
    int32_t mPickMode = 0;
    bool mAcceptPNG = false, mFileHasPNG = false, mSaveICOAllowed = false, mBusy = false,
         mFirstActivate = true;

    static constexpr double kClosedHeight = 5900, kOpenHeight = 7065;

private:
    bool ReadIconFileDirectoryForPicker(const QString &inFileSpec);
    void ToggleOtherSizesPanel(bool inShow);
    bool OpenFile();
    // The item of the selected row of the pick list, -1 for none.
    int32_t SelectedItem() const;
    QString ColorText(int32_t inItem) const;
    bool IsIconFile() const { return mFileExt == QLatin1String("ICO"); }

    clsDIB mDIB;
    clsQvDialog mDialog;
};
