#pragma once
// Extraction from an animated cursor: the frames in a large view and a film strip of whole-cell
// scrolling, the size, bit depth and hotspot of each cursor group, and the extraction of one frame,
// one group as a new animated cursor, every frame into a folder, or one frame of one group for the
// icon editor (its path left in gDialogString). The file is read through clsCurANI alone.
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <memory>

class frmQvIconAniExtract : public ui::Form {
public:
    frmQvIconAniExtract();
    ~frmQvIconAniExtract() override;

    std::unique_ptr<ui::Label> lblNote, lblFrameCount, lblSize, lblBPP, lblHotSpot, lblCursorInfo, lblGroup;
    std::unique_ptr<ui::TextBox> txbFileSpec;
    std::unique_ptr<ui::CommandButton> cmdOpenANI, cmdExtractSingle, cmdSelect, cmdExtractGroup,
        cmdExtractAll, cmdExit;
    std::unique_ptr<ui::ComboBox> cboGroup, cboFrame;
    ui::ControlArray<ui::Label> lblFrameANI{QStringLiteral("lblFrameANI")};
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    std::unique_ptr<ui::PictureBox> picFrameBase, picFrame, picFilmBase, picFilm, picTemp;
    ui::ControlArray<ui::PictureBox> picOuterFrame{QStringLiteral("picOuterFrame")};
    std::unique_ptr<ui::VScrollBar> vsbFilm;
    std::unique_ptr<ui::WheelScroll> wheel; // over the film strip and its bar

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdOpenANI_Click();
    void cboGroup_Click();
    void cboFrame_Click();
    void cmdUpDown_Click(int16_t Index);
    void vsbFilm_Change();
    void picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void cmdSelect_Click();
    void cmdExtractSingle_Click();
    void cmdExtractGroup_Click();
    void cmdExtractAll_Click();
    void cmdExit_Click();

    // ---- operations (open to tests) ---------------------------------------------------------------------
    void ResetExtractWindow();
    void DrawFilmStrip();
    void ClearFilmStrip();
    void SetFilmScrollRange();
    void TileFilmCells();
    void DrawFilmCell(int32_t inCell);
    void DrawSelectedFilmCell(int32_t inCell);
    void ScrollFilmToSelection();
    // The bit depth of group index inGroup's own image in the first frame, 0 when it cannot be read.
    int32_t GroupBPP(int32_t inGroup);
    // Writes the frame that step inStep (from 0) of the open file shows as a cursor file
    // (clsCurANI::ExtractFrame with that frame); false when the step shows no frame.
    bool ExtractStep(const QString &inDest, const QString &inSource, int32_t inStep, int32_t inGroup);

    static constexpr int32_t kCellW = 60, kCellH = 50, kMaxListed = 70;

    int32_t FrameWidth = 32, FrameHeight = 32;
    int32_t SelectedCell = 0;
    bool ScrollToSelection = false;
    QString AniFileSpec;
    clsCurANI cANI;

private:
    void ComposeCell(int32_t inCell, int16_t inTemplate);
    void CentreFrame();

    clsICO cICO;
    clsDIB cDIB;
};
