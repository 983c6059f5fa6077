// Members of the icon editor that belong to its colour panel and icons list. Each keeps the editor
// consistent until its own work lands.
#include "icon/frmQvIconEdit.h"

#include "app/WindowRegistry.h"

void frmQvIconEdit::mnuPaletteSub_Click(int16_t Index) {
    for (int16_t i = 0; i <= 3; ++i)
        mnuPaletteSub(i).setChecked(i == Index);
}

void frmQvIconEdit::imgGetColorChart_Click(int16_t Index) {
    mnuPaletteSub_Click(Index);
}

void frmQvIconEdit::BeginShiftImage() {}

void frmQvIconEdit::ClearIconsList() {
    picIconsList.setPicture(nullptr);
    cboPanelNum.Clear();
}
