// Members of the icon editor that belong to its tools, region, toolbar, colour panel, Inquiry and
// Options menus, icons list and savers. Each keeps the editor consistent until its own work lands:
// the display and selection members do nothing, and the savers write nothing and say so, so that no
// command reports a save that did not happen.
#include "icon/frmQvIconEdit.h"

#include "app/WindowRegistry.h"

void frmQvIconEdit::UpdateToolbarState() {}

void frmQvIconEdit::EndRegion() {}

void frmQvIconEdit::DrawRegionFrame() {}

void frmQvIconEdit::mnuPaletteSub_Click(int16_t Index) {
    for (int16_t i = 0; i <= 3; ++i)
        mnuPaletteSub(i).setChecked(i == Index);
}

void frmQvIconEdit::imgGetColorChart_Click(int16_t Index) {
    mnuPaletteSub_Click(Index);
}

void frmQvIconEdit::mnuInquirySub_Click(int16_t) {}

void frmQvIconEdit::BeginShiftImage() {}

void frmQvIconEdit::SetDefaultOptions() {
    for (int16_t i = 0; i <= 2; ++i)
        mnuOptionsStartScreenSub(i).setChecked(i == 0);
    for (int16_t i = 0; i <= 6; ++i)
        mnuOptionsSubGrid(i).setChecked(i == 0);
    mnuOptionsSub(4).setChecked(false);
    mnuOptionsSub(6).setChecked(false);
    mnuOptionsSub(8).setChecked(true);
    mnuOptionsSub(9).setChecked(true);
    ApplyGridChoice();
}

void frmQvIconEdit::ApplyGridChoice() {
    static const int32_t styles[7] = {kGridLight,     kGridDark,           kGridDotted, kGridHatchGray,
                                      kGridHatchBlue, kGridHatchTurquoise, kGridNone};
    for (int16_t i = 0; i <= 6; ++i)
        if (mnuOptionsSubGrid(i).Checked()) {
            GridStyle = styles[i];
            return;
        }
    GridStyle = kGridLight;
}
