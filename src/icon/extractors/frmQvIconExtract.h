#pragma once
// The extractor of icon images found in any file: a file browser (pattern, drive, folder and file
// lists) whose file click scans the whole file for BMP-format icon images, the images found as
// 48 x 48 thumbnails on panels of 80 and pages of 20 with a red frame round the one selected, its
// full-size view, and the saves (one, or all into a folder) and the send to a container of the
// icon editor. Every file is written whole through a temporary name.
#include "codecs/icons/IconScan.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class frmQvIconExtract : public ui::Form {
public:
    frmQvIconExtract();
    ~frmQvIconExtract() override;

    // ---- controls -----------------------------------------------------------------------------------
    std::unique_ptr<ui::CommandButton> cmdClose;
    std::unique_ptr<ui::ComboBox> cboPattern;
    std::unique_ptr<ui::DriveListBox> drvList;
    std::unique_ptr<ui::PictureBox> picFilesCountContainer;
    std::unique_ptr<ui::Label> lblFilesCount;
    std::unique_ptr<ui::DirListBox> FolList;
    std::unique_ptr<ui::FileListBox> FilList;
    std::unique_ptr<ui::PictureBox> picFullSizeBase, picFullSize;
    std::unique_ptr<ui::ComboBox> cboSizeIndexAllowed;
    std::unique_ptr<ui::Label> lblLoading;
    ui::ControlArray<ui::Frame> fraImagesPanel{QStringLiteral("fraImagesPanel")};
    std::unique_ptr<ui::PictureBox> picIconsListBase, picIconsList;
    std::unique_ptr<ui::VScrollBar> VsrIconsList;
    std::unique_ptr<ui::WheelScroll> wheel; // over the list and its bar
    std::unique_ptr<ui::ComboBox> cboPanelNum;
    std::unique_ptr<ui::CommandButton> cmdNextPanel, cmdNextPage, cmdSave, cmdSaveAll;
    ui::ControlArray<ui::CommandButton> cmdPageRef{QStringLiteral("cmdPageRef")};
    ui::ControlArray<ui::CommandButton> cmdSelect{QStringLiteral("cmdSelect")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    std::unique_ptr<ui::Label> lblIconCount;
    std::unique_ptr<ui::ComboBox> cboSelect;
    std::unique_ptr<ui::PictureBox> picImageTemp, picMaskTemp, picAuto;

    // ---- events and handlers ----------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_KeyDown(int16_t &KeyCode, int16_t Shift) override;
    void cmdClose_Click();
    void drvList_Change();
    void FolList_Change();
    void cboPattern_Click();
    void FolList_MouseMove();
    void FilList_MouseMove();
    void FilList_Click();
    void cboSizeIndexAllowed_Click();
    void VsrIconsList_Change();
    void picIconsList_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cboPanelNum_Click();
    void cmdNextPanel_Click();
    void cmdNextPage_Click();
    void cmdPageRef_Click(int16_t Index);
    void cmdSave_Click();
    void cmdSaveAll_Click();
    void cmdSelect_Click(int16_t Index);

    // ---- operations (open to tests) ---------------------------------------------------------------------
    void ClearIconListing();
    void SetIconsListScrollRange();
    bool ScanFileForIconImages(const QString &inPath);
    bool DecodeIconDIB(int32_t inIndex, int16_t &outWidth, int16_t &outHeight, int16_t &outBPP);
    void DrawIconThumbnailPage();
    void HitTestIconsList(float X, float Y);
    void HighlightSelectedIcon();
    void ClearSelectedIconHighlight();
    void ShowFoundIconFullSize(int32_t inIndex);
    // The one-image .ico file of found image inIndex, written whole through a temporary name.
    bool WriteFoundIconFile(const QString &inPath, int32_t inIndex);
    // The page button in the current-page colour, -1 for none.
    int32_t CurrentPage();

    static constexpr int32_t kPageGrey = 0xC0C0C0, kPageLight = 0xFFFF80;
    static constexpr int32_t kPerPanel = 80, kPerPage = 20;

    // ---- state ------------------------------------------------------------------------------------------
    std::vector<uint8_t> FileBytes;
    std::vector<FoundIconEntry> FoundIcons;
    int32_t FoundIconCount = 0;
    int32_t LastFoundIndex = -1;
    int16_t SizeOption = 1;
    bool Busy = false;
    bool FillingPanelCombo = false;
    float CellGapX = 0, CellGapY = 0;
    int32_t SelectedIconNumber = 0;
    QString LastPattern;
    bool FirstActivation = true;
    int32_t PanelItemCount = 0;
    bool HighlightShown = false;
    int32_t HighlightLeft = 0, HighlightTop = 0;
    int32_t HitColumn = 0, HitRow = 0;
    FoundIconPlanes Planes;

private:
    // The decoded icon into a target box: over the colour at 32 bits, else mask AND, image XOR.
    void ShowDecodedIcon(ui::PictureBox &inTarget, int32_t inWidth, int32_t inHeight, int32_t inBPP,
                         int32_t inBackColor);
    void PaintPageButtons(int32_t inCurrent);
    void ScrollToPage(int32_t inPage);
    void GoToNextPanelKeepingBusy();
    int32_t PanelFirst() const;

    std::unique_ptr<PictureBoxIconPicture> mImage, mMask;
};
