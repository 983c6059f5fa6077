#pragma once
// The window that shears the whole image of the active document into a parallelogram: columns
// moved down or rows moved right by an amount growing from one side to the other, the canvas grown
// by the largest shift and the uncovered corners white. With the graphics library present one
// parallelogram drawing does it, otherwise one strip of pixels at a time.
#include "dialogs/geometry/ShapeDialog.h"

class frmQvSlant : public ShapeDialog {
public:
    frmQvSlant();

    ui::ComboBox cboDirection, cboSlopeAdj;
    ui::Label lblDirection, lblSlopeAdj, lblSlopeUnit;

    // The new size of a w x h image for a direction (0 to 3) and slope in per cent.
    static std::pair<int64_t, int64_t> SlantedSize(int32_t w, int32_t h, int32_t inDirection,
                                                   int32_t inSlope);
    // The strip path: each column (or row) of the source copied unchanged into the white scratch at
    // its place along the slanted guide line.
    static void SlantStrips(clsDIB &inSource, clsDIB &ioScratch, int32_t inDirection, int32_t inSlope);

protected:
    bool Transform(clsDIB &ioWork) override { return SlantImage(ioWork); }
    std::pair<int64_t, int64_t> ResultSize(int32_t w, int32_t h) const override;
    void FillOptions() override;

private:
    bool SlantImage(clsDIB &mDIBwork);
};
