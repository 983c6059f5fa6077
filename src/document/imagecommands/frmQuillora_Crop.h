#pragma once
// The two crops of the Edit menu on the canvas's bitmaps: to the floating selection, and the
// stencil crop that keeps the image under the opaque pixels of a floating text or transparent
// paste. Both leave their result in a bitmap the caller then makes the canvas's image.
#include <QString>

#include <cstdint>
#include <functional>

class clsDIB;

struct CropSelection {
    int32_t placeX = 0, placeY = 0; // the selection's top-left image pixel
    bool rectangleTool = false;     // the rectangular region tool is current
    bool transparent = false;       // RegionTransparent
    bool translucent = false;       // RegionTranslucent or TranslucentTransparent
    // GetTranslucentRegion of the canvas: fills the bitmap with the selection blended over the image.
    std::function<void(clsDIB &)> getTranslucentRegion;
};

// Crop to the selection: outResult becomes the new image (RW x RH of DIBregion). False, nothing
// made, when DIB or DIBregion holds no bitmap.
bool CropToSelection(clsDIB &inDIB, clsDIB &inRegion, clsDIB &inMask, const CropSelection &inSel,
                     clsDIB &outResult);

enum class StencilCropResult {
    Done,
    MissingBitmap,
    SnapshotSizeDiscrepant,
    MaskSizeDiscrepant,
    OutsideImage
};

// The stencil crop. outResult: the part of the selection's rectangle that lies on the image, white
// where the floating shape is transparent, the image under the selection elsewhere. A shape lying
// wholly outside the image is refused (OutsideImage) and nothing is made.
StencilCropResult StencilCrop(clsDIB &inDIB, clsDIB &inSnap, clsDIB &inRegion, clsDIB &inMask,
                              int32_t inPlaceX, int32_t inPlaceY, clsDIB &outResult,
                              const std::function<void()> &inYield = {});

namespace croptext {
QString SnapshotSizeDiscrepant(); // "Snapshot size discrepant"
QString MaskSizeDiscrepant();     // "Mask size discrepant"
QString WhiteSheetReminder();
QString OutsideImage();
} // namespace croptext
