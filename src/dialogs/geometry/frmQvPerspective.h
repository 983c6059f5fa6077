#pragma once
// The window that makes the whole image of the active document look turned away from the viewer:
// one side narrowed symmetrically towards the middle, the narrowing growing steadily from the
// opposite side, then the image compressed along the same axis. The uncovered corners are white.
#include "dialogs/geometry/ShapeDialog.h"

class frmQvPerspective : public ShapeDialog {
public:
    frmQvPerspective();

    ui::ComboBox cboDirection, cboSlopeAdj, cboSizeAdj;
    ui::Label lblDirection, lblSlopeAdj, lblSlopeUnit, lblSizeAdj;

    // The size of the result of a w x h image for a direction (0 to 3), slope and size factor.
    static std::pair<int64_t, int64_t> PerspectiveSize(int32_t w, int32_t h, int32_t inDirection,
                                                       int32_t inSlope, int32_t inFactor);
    // The strips: each column (or row) of the source stretched into the white scratch between its
    // insets along the slanted guide line.
    static void PerspectiveStrips(clsDIB &inSource, clsDIB &ioScratch, int32_t inDirection, int32_t inSlope);

protected:
    bool Transform(clsDIB &ioWork) override { return RenderPerspective(ioWork); }
    void FillOptions() override;

private:
    bool RenderPerspective(clsDIB &mDIBwork);
};
