#pragma once
// The thumbnail listing of the library extractor's list on show: panels of 40 cells, 8 columns by
// 5 rows, each with the row's number, its picture fitted into 32 x 32 and a caption of its size and
// bit depth. gDialogString "1" lists single images (the window makes their pictures from the
// library), any other value the items of the current group (their pictures come from the
// extractor). Select leaves the chosen row (from 1) in gThumbnailPick; Close leaves 0.
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvIconLibExt;

class frmQvIconThumbnail : public ui::Form {
public:
    frmQvIconThumbnail();
    ~frmQvIconThumbnail() override;

    ui::ControlArray<ui::Frame> fraImagesPanel{QStringLiteral("fraImagesPanel")};
    std::unique_ptr<ui::PictureBox> picIconsListBase, picIconsList, picAuto;
    std::unique_ptr<ui::VScrollBar> VsrIconsList;
    std::unique_ptr<ui::WheelScroll> wheel; // over the list and its bar
    std::unique_ptr<ui::ComboBox> cboPanelNum;
    std::unique_ptr<ui::CommandButton> cmdNextPanel, cmdSelect, cmdClose;
    std::unique_ptr<ui::Label> lblTotal, lblRemarks;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_KeyDown(int16_t &KeyCode, int16_t Shift) override;
    void cmdSelect_Click();
    void cmdClose_Click();
    void cboPanelNum_Click();
    void cmdNextPanel_Click();
    void picIconsList_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void VsrIconsList_Change();
    void VsrIconsList_Scroll();

    // The cell caption of a row: "32x32 (8)", or "48x48" for a depth outside 1, 4, 8, 24 and 32.
    static QString CellCaption(int32_t inWidth, int32_t inHeight, int32_t inBPP);

    // ---- the window's state (open to tests) -----------------------------------------------------------
    float gapX = 0, gapY = 0;
    float baseCellWidth = 0, baseCellHeight = 0;
    int32_t rowCount = 0;
    int32_t lastRow = -1;
    int32_t startPosition = 0;
    int32_t panelItemCount = 0;
    int32_t hitColumn = 0, hitRow = 0;
    int32_t chosenItem = 0;
    bool outlineShown = false;
    int32_t outlineRect[4] = {0, 0, 0, 0};
    bool firstActivation = true;
    bool busyLoading = false;
    bool fillingPanels = false;

    void SetUpListScrollBar();
    void DrawListingPanel();
    bool LoadIndividualPicture(int32_t inRecord);
    bool MakeIndividualPicture(int32_t inRecord);
    void CellAtPoint(float X, float Y);
    void DrawChoiceOutline();
    void EraseChoiceOutline();

private:
    frmQvIconLibExt *Extractor() const;

    uintptr_t gdipToken = 0;
    bool gdipStarted = false;
};
