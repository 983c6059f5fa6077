#pragma once
// The library icon extractor: the icons stored in an executable or library, read as data through
// our own PE reader. "Open - Groups" shows the icon groups as a grid of thumbnails, cut into panels
// of 72 and pages of 18, and lists the items of the group clicked; "Open - Individuals" lists the
// single icon (or cursor) images with a filter by size. The item on show can be saved (a whole
// group as one file, each item apart, one item, every listed single image) or handed to a
// container of the icon editor; the thumbnail window shows the list on show as pictures.
//
// Every file is written whole through a temporary name; a group is read whole before its file is
// written, and a failure is reported.
#include "controls/clsQvDialog.h"
#include "core/clsDIB.h"
#include "icon/extractors/basIEDLLlib.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class frmQvIconLibExt : public ui::Form {
public:
    frmQvIconLibExt();
    ~frmQvIconLibExt() override;

    // ---- controls -------------------------------------------------------------------------------
    std::unique_ptr<ui::PictureBox> picToolbar;
    std::unique_ptr<ui::CommandButton> cmdOpenGroupIcons, cmdOpenIndividualIcons, cmdClose;
    ui::ControlArray<ui::OptionButton> optIconOrCursor{QStringLiteral("optIconOrCursor")};
    std::unique_ptr<ui::Label> lblFileSpec, lblLoading, lblTotal;
    std::unique_ptr<ui::Frame> fraLogo, fraByIcon;
    std::unique_ptr<ui::Label> lblLogo;
    std::unique_ptr<ui::PictureBox> picGroupBase, picGroup;
    std::unique_ptr<ui::VScrollBar> VsrIconsList;
    std::unique_ptr<ui::WheelScroll> wheel; // over the list and its bar
    std::unique_ptr<ui::ComboBox> cboPanelNum;
    std::unique_ptr<ui::CommandButton> cmdNextPanel, cmdNextPage;
    ui::ControlArray<ui::CommandButton> cmdPageRef{QStringLiteral("cmdPageRef")};
    std::unique_ptr<ui::PictureBox> picAllGroupItemsContainer;
    std::unique_ptr<ui::CommandButton> cmdThumbnailsPerGroup, cmdListItemsPerSize;
    std::unique_ptr<ui::ListBox> lisIcons, lisIconsFiltered;
    std::unique_ptr<ui::Label> lblIconGroupRef, lblFilteredCount, lblBPPRemarks;
    std::unique_ptr<ui::ComboBox> cboFilter;
    std::unique_ptr<ui::PictureBox> picLIBSingleIconListCmdContainer;
    std::unique_ptr<ui::CommandButton> cmdSaveDLLIndividualListed, cmdThumbnailList;
    std::unique_ptr<ui::PictureBox> picBase, picDisp;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    std::unique_ptr<ui::CommandButton> cmdSaveGroup, cmdSaveOne, cmdSaveSeparate, cmdUp, cmdDown;
    ui::ControlArray<ui::PictureBox> picCmdContainer{QStringLiteral("picCmdContainer")};
    std::unique_ptr<ui::ComboBox> cboSelect;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::ControlArray<ui::CommandButton> cmdSelect{QStringLiteral("cmdSelect")};
    std::unique_ptr<ui::PictureBox> picImageTemp, picMaskTemp, picAuto;

    // ---- window events and handlers ----------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void optIconOrCursor_Click(int16_t Index);
    void cmdOpenGroupIcons_Click();
    void cmdOpenIndividualIcons_Click();
    void cmdClose_Click();
    void picGroup_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cboPanelNum_Click();
    void cmdNextPanel_Click();
    void cmdNextPage_Click();
    void cmdPageRef_Click(int16_t Index);
    void VsrIconsList_Change();
    void VsrIconsList_Scroll();
    void cboFilter_Click();
    void cmdThumbnailList_Click();
    void cmdThumbnailsPerGroup_Click();
    void cmdListItemsPerSize_Click();
    void cmdSaveDLLIndividualListed_Click();
    void lisIcons_Click();
    void lisIconsFiltered_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdSelect_Click(int16_t Index);
    void cmdSaveGroup_Click();
    void cmdSaveSeparate_Click();
    void cmdSaveOne_Click();

    // ---- operations (open to tests) ------------------------------------------------------------
    // The thumbnail window's picture of group item inIndex (from 0): the box takes the item's size
    // and picture; false (with a beep) when the item has none.
    bool DispImageOfSelectedOnListForGroup(int32_t inIndex, ui::PictureBox &inPic);
    // The one-image file of individual record inRTpos in gIndividualFileBytes (unchanged when it
    // cannot be read), with its picture in gItemPictures(0) when inShowPic; false when unreadable.
    bool FormIconInIndividual(int32_t inRTpos, int32_t &inWidth, int32_t &inHeight, int32_t &inColorDepth,
                              int32_t &inBPP, bool &inIsPNG, bool inShowPic);
    // Item inIndex of group inGroup (-1: every item) built into the item tables and gItemPictures
    // (a PNG item stating more than 256 x 256 gets no picture); false when an item cannot be read
    // or has none, the items before it built. Every item of a group whose pictures together would
    // pass the picture limit is refused before anything is built: the tables stay empty.
    bool BuildIconFileFromResource(int32_t inGroup, int32_t inIndex);
    bool ShowGroupItems(int32_t inGroup);
    void ListGroupItems(int32_t inGroup);
    // One row per individual record that reads, in record order; returns the number left out.
    int32_t ListIndividualItems();
    void ShowIndividualItem(int32_t inListIndex);
    // The items over the groups that read; the records of those that do not go to outUnreadable.
    int32_t ListIconGroups(std::vector<int32_t> *outUnreadable = nullptr);
    void OpenLibraryGroups();
    void OpenLibraryIndividuals();
    void ReleaseLibrary();
    // The captions, group picture and page controls of the library on show cleared (the library
    // itself stays mapped).
    void ClearLibraryView();
    void ResetItemLists();
    void ShowFrame(ui::Frame &inFrame);
    int32_t BuildGroupView(const QString &inPath);
    // Draws the panel's group thumbnails, letting events through after each; false when it stopped
    // part way because the window went or a close of it waits for the code beneath (Stopped).
    bool DrawGroupThumbnails();
    bool Stopped() const { return !IsLoaded() || CloseWaiting(); }
    void HitTestGroupCell(float X, float Y);
    void DrawSelectionFrame();
    void EraseSelectionFrame();
    void SetGroupScrollRange();
    void EnablePageControls(bool inEnabled);
    void ShowThumbnailList();
    void TabulateGroupItems();
    void SaveGroupAsMultiIcon();
    void SaveGroupItemsSeparately();
    bool SaveGroupItem(const QString &inPath);
    bool SaveIndividualItem(const QString &inPath);
    // The list on show: lisIcons when visible, else lisIconsFiltered when visible, else none.
    ui::ListBox *VisibleList() const;
    // The page button painted in the highlight colour, -1 for none.
    int32_t HighlightedPage() const;

    static constexpr int32_t kPageGrey = 0xC0C0C0;  // RGB 192, 192, 192
    static constexpr int32_t kPageLight = 0xFFFF80; // RGB 128, 255, 255
    static constexpr int32_t kGroupsPerPanel = 72, kGroupsPerPage = 18;

    // ---- the window's state ----------------------------------------------------------------------
    bool mBusy = false;
    QString mDefaultLibrary;
    QString mLastLibraryExt;
    QString mIndividualsFile;
    int32_t mGroupCount = 0;
    int32_t mGroupIconCount = 0;
    uintptr_t mGdipToken = 0;
    bool mGdipStarted = false;
    // The group grid.
    float mCellGapX = 0, mCellGapY = 0;
    int32_t mLastGroupIndex = -1;
    int32_t mPanelGroupCount = 0;
    int32_t mSelCol = 1, mSelRow = 1;
    int32_t mSelGroup = 0;
    int32_t mCurrentGroup = 0;
    float mFrameLeft = 0, mFrameTop = 0;
    bool mFrameDrawn = false;
    bool mSuppressPanelClick = false;
    std::vector<uint8_t> mSavedItemBytes;
    // Per row of lisIcons (single images): its bit depth and record number; and the number listed.
    std::vector<int32_t> mRowBPP, mRowRecord;
    int32_t mIndividualCount = 0;
    // The current group's directory and item tables.
    GroupDirHeader mGroupDirHeader;
    std::vector<int32_t> ItemWidths, ItemHeights, ItemBPPs, ItemColors;
    std::vector<bool> ItemIsPNG;
    bool CurrentItemIsPNG = false;

private:
    // A picture of a PNG image decoded over white, or nothing without the graphics library or for an
    // image stating more than an icon item's 256 x 256 (which is not decoded).
    std::shared_ptr<clsDIB> PNGPicture(std::span<const uint8_t> inPNG);
    // The picture of a one-image file built from a resource: its PNG, or its icon drawn over white.
    std::shared_ptr<clsDIB> ItemPicture(const ItemImage &inItem);
    void ShowPictureIn(ui::PictureBox &inPic, const std::shared_ptr<clsDIB> &inDIB, int32_t inW, int32_t inH);
    void PaintPageButtons(int32_t inHighlight);
    void ScrollToPage(int32_t inPage);
    bool IconsOption() const { return gResIconsOption; }

    clsQvDialog mDialog;
};
