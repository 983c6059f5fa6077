#pragma once
// "Summary of settings of individual frames": one line per frame of an animation, the chosen frame's
// image, its palette as a grid of 16 x 16 cells with a tooltip per cell, its size, place and
// transparent colour, its colour count on request and, for the editor's animation, a printout of
// the list. gDialogMode names the animation it reads: 1 the assembler's, 2 the GIF editor's cGIF,
// 3 the colour-depth window's. It only reads the animation and hands nothing back.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class clsGIF;
namespace ui {
class Printer;
}

class frmQvGIFaniDataSummary : public ui::Form {
public:
    frmQvGIFaniDataSummary();

    // The animations of modes 1 and 3, entered by the windows that own them while they show this
    // one (nullptr takes it back); mode 2 is the loaded editor's cGIF.
    static void SetSource(int16_t inMode, clsGIF *inGIF);
    static clsGIF *Source(int16_t inMode);

    ui::ListBox lisDataSummary;
    ui::ComboBox cboFrame;
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    ui::ControlArray<ui::OptionButton> optFrameDispSize{QStringLiteral("optFrameDispSize")};
    ui::PictureBox picDisp, picTemp, picPalette, picTranspColor;
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::TextBox txbDetailComment;
    ui::ControlArray<ui::PictureBox> imgComment{QStringLiteral("imgComment")};
    ui::PictureBox picColorCountContainer;
    ui::CommandButton cmdColorCount, cmdPrint, cmdOK;

    int16_t SourceFrameCount = 0, SourceBgdWidth = 0, SourceBgdHeight = 0, StartFrame = 0;
    QString PrintTitle;
    int16_t PaletteColumns = 16, PaletteRows = 16, PaletteCellWidth = 0, PaletteCellHeight = 0;
    int16_t PaletteEntries = 0;
    std::array<std::array<int16_t, 3>, 256> PaletteRGB{};
    bool Busy = false, CloseOnActivate = false;

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOK_Click();
    void cboFrame_Click();
    void lisDataSummary_Click();
    void cmdUpDown_Click(int16_t Index);
    void optFrameDispSize_Click(int16_t Index);
    void cmdColorCount_Click();
    void cmdPrint_Click();
    void picPalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);

    // The lines of the two layouts (mode 1, and modes 2 and 3).
    static QStringList BuildSummaryLines(clsGIF &inGIF);
    static QStringList BuildDetailedSummaryLines(clsGIF &inGIF);

private:
    clsGIF *Animation() const;
    void DrawSelectedFrame();
    void DrawFramePalette();
    void PrintPageNumber(ui::Printer &inPrinter, double inTop, int32_t inPage);
    bool mActivated = false;
};
