#pragma once
// The palette window: the colours of the active document's image (an image of 8 bits per pixel or
// less) as a grid of 256 cells, 8 columns by 32 rows, with the values of the cell under the pointer
// in a tooltip. Read-only; the grid is rebuilt each time the window is activated.
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <vector>

class frmQvPalette : public ui::Form {
public:
    frmQvPalette();

    ui::PictureBox picPalette;
    ui::CommandButton cmdExit;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdExit_Click();
    void picPalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void DrawPaletteGrid();

    int32_t mCellWidth = 0, mCellHeight = 0;
    std::vector<uint8_t> mColorTable; // 256 entries of blue, green, red, 0
    int32_t mColorsUsed = 0;
};
