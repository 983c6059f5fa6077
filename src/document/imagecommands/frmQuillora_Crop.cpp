/*
 * Builds the cropped picture in a separate bitmap and leaves the source image as it is.
 * CropToSelection picks one of four sources by tool and transparency, and its result has the
 * region's full size. StencilCrop first checks its bitmaps and the overlap with the image, then
 * composes a sheet of the region's size pixel by pixel, and lastly cuts out the part that lies on
 * the image. Refusals that come from those checks leave outResult untouched.
 */
#include "document/imagecommands/frmQuillora_Crop.h"

#include "core/DIBMask.h"
#include "core/clsDIB.h"

#include <algorithm>

namespace croptext {
QString SnapshotSizeDiscrepant() {
    return QStringLiteral("Snapshot size discrepant");
}
QString MaskSizeDiscrepant() {
    return QStringLiteral("Mask size discrepant");
}
QString WhiteSheetReminder() {
    return QStringLiteral("Reminder:  If the cropped image is invisible, it is because you have cropped\r\n"
                          "a white sheet, i.e. cropped white image is put back on a white sheet.");
}
QString OutsideImage() {
    return QStringLiteral("The region lies wholly outside the image: nothing to crop.");
}
} // namespace croptext

namespace {

// A 32-bit pixel's (y = 0 the top row) blue, green and red bytes (the bitmaps here are all 32-bit).
uint8_t *Px(clsDIB &d, int32_t x, int32_t y) {
    // With 20 rows, y = 0 is stored row 0 when BottomUp() is true and row 19 otherwise.
    const int32_t row = d.BottomUp() ? y : d.DIBHeight() - 1 - y; // BottomUp(): rows top-down
    return d.DIBBitsPtr() + int64_t(row) * d.BytesPerScanline() + int64_t(x) * 4;
}

} // namespace

bool CropToSelection(clsDIB &inDIB, clsDIB &inRegion, clsDIB &inMask, const CropSelection &inSel,
                     clsDIB &outResult) {
    if (inDIB.DIBhDIB() == 0 || inRegion.DIBhDIB() == 0)
        return false;
    const int32_t RW = inRegion.DIBWidth(), RH = inRegion.DIBHeight();
    if (!outResult.CreateBlankDIB(RW, RH, 32, 0xFFFFFF))
        return false;
    // The order matters: with both flags set, transparent wins over translucent. This branch
    // copies the image under the selection, not the region's own pixels.
    if (inSel.rectangleTool && inSel.transparent) {
        inDIB.PaintFromDIBtoDIB(inDIB, outResult, 0, 0, RW, RH, inSel.placeX, inSel.placeY);
    } else if (inSel.rectangleTool && inSel.translucent) {
        // Without a callback the result stays the white sheet made above, and the function still
        // returns true.
        if (inSel.getTranslucentRegion)
            inSel.getTranslucentRegion(outResult);
    } else if (inSel.rectangleTool) {
        inRegion.PaintFromDIBtoDIB(inRegion, outResult);
    } else {
        // For other tools the region is a full rectangle, so everything outside the mask's shape
        // is then whitened. The mask is used in this branch alone.
        inRegion.PaintFromDIBtoDIB(inRegion, outResult);
        ClearAreasOutsideImageShape(outResult, inMask, 0xFFFFFF);
    }
    return true;
}

StencilCropResult StencilCrop(clsDIB &inDIB, clsDIB &inSnap, clsDIB &inRegion, clsDIB &inMask,
                              int32_t inPlaceX, int32_t inPlaceY, clsDIB &outResult,
                              const std::function<void()> &inYield) {
    if (inDIB.DIBhDIB() == 0 || inSnap.DIBhDIB() == 0 || inRegion.DIBhDIB() == 0 || inMask.DIBhDIB() == 0)
        return StencilCropResult::MissingBitmap;
    // The placement is given in image pixels but is applied to the snapshot, so the two must be
    // the same size.
    if (inSnap.DIBWidth() != inDIB.DIBWidth() || inSnap.DIBHeight() != inDIB.DIBHeight())
        return StencilCropResult::SnapshotSizeDiscrepant;
    if (inMask.DIBWidth() != inRegion.DIBWidth() || inMask.DIBHeight() != inRegion.DIBHeight())
        return StencilCropResult::MaskSizeDiscrepant;
    const int32_t RW = inRegion.DIBWidth(), RH = inRegion.DIBHeight();
    const int32_t W = inDIB.DIBWidth(), H = inDIB.DIBHeight();

    // The part of the rectangle on the image, found before anything is made: none means refusal.
    const int32_t x0 = std::max(0, -inPlaceX), y0 = std::max(0, -inPlaceY);
    // The bounds are inclusive and in region coordinates. With RW = 50 and W = 100, inPlaceX = -10
    // gives 10 to 49, inPlaceX = 80 gives 0 to 19, and inPlaceX = 100 gives x1 = -1, which is
    // refused.
    const int32_t x1 = std::min(RW - 1, W - 1 - inPlaceX), y1 = std::min(RH - 1, H - 1 - inPlaceY);
    if (x1 < x0 || y1 < y0)
        return StencilCropResult::OutsideImage;

    clsDIB temp, stencil;
    if (!stencil.CreateBlankDIB(RW, RH, 32, 0xFFFFFF) || !temp.CreateBlankDIB(RW, RH, 32, 0xFFFFFF))
        return StencilCropResult::MissingBitmap;
    // Shifts the snapshot so that temp, region, mask and stencil all share the same x and y in the
    // loop below.
    inSnap.PaintFromDIBtoDIB(inSnap, temp, 0, 0, RW, RH, inPlaceX, inPlaceY);
    clsDIB region32, mask32; // the canvas's pictures at 32 bits, whatever depth they hold
    region32.CreateBlankDIB(RW, RH, 32, 0xFFFFFF);
    mask32.CreateBlankDIB(RW, RH, 32, 0xFFFFFF);
    inRegion.PaintFromDIBtoDIB(inRegion, region32);
    inMask.PaintFromDIBtoDIB(inMask, mask32);
    for (int32_t y = 0; y < RH; ++y)
        for (int32_t x = 0; x < RW; ++x) {
            const uint8_t *r = Px(region32, x, y);
            const uint8_t *m = Px(mask32, x, y);
            uint8_t *d = Px(stencil, x, y);
            // Both tests are needed: black in the region alone may be part of the shape. A black
            // pixel under a black mask therefore takes the image's colour, and only black under
            // pure white becomes white.
            if ((r[0] | r[1] | r[2]) == 0 && m[0] == 255 && m[1] == 255 && m[2] == 255) {
                d[0] = d[1] = d[2] = 255;
            } else {
                const uint8_t *t = Px(temp, x, y);
                d[0] = t[0];
                d[1] = t[1];
                d[2] = t[2];
            }
        }
    // The inputs are no longer read after this point; what follows uses local bitmaps and bounds.
    if (inYield)
        inYield();
    // One is added because both ends count: 10 to 49 is 40 pixels wide.
    const int32_t w2 = x1 - x0 + 1, h2 = y1 - y0 + 1;
    if (!outResult.CreateBlankDIB(w2, h2, 32, 0xFFFFFF))
        return StencilCropResult::MissingBitmap;
    stencil.PaintFromDIBtoDIB(stencil, outResult, 0, 0, w2, h2, x0, y0);
    return StencilCropResult::Done;
}
