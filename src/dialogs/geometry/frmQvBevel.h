#pragma once
// The window that gives the whole image of the active document a bevelled border: a band of the
// chosen width along the four edges lightened on two sides and darkened on the other two, most at
// the outer edge, so that the image looks raised (type 1) or sunken (type 2). The size stays.
#include "dialogs/geometry/ShapeDialog.h"

class frmQvBevel : public ShapeDialog {
public:
    frmQvBevel();

    ui::ComboBox cboType, cboBorderWidth, cboBevelFactor;
    ui::Label lblType, lblBorderWidth, lblBevelFactor;

    // The change at the outermost ring for a bevel factor.
    static int32_t OuterChange(double inFactor);
    // Shades a working copy in place; false (unchanged) for no image or a border over a quarter
    // of a side, which the user is told.
    static bool Bevel(clsDIB &ioWork, int32_t inType, int32_t inBorder, double inFactor);

protected:
    bool Transform(clsDIB &ioWork) override { return BevelImage(ioWork); }
    void FillOptions() override;

private:
    bool BevelImage(clsDIB &mDIBwork);
};
