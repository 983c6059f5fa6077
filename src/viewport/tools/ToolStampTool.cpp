/*
 * Turns a button release into one print of the stamp. The view point is mapped to an image pixel,
 * StampPosition derives the block's top-left corner from it, and the block is printed through the
 * mask or handed to PressStampTexture. Release answers true only after printing and refreshing the
 * view.
 */
#include "viewport/tools/ToolStampTool.h"

#include "platform/gdi/gdi.h"
#include "viewport/raster/ToolShapes.h"
#include "viewport/ucViewport.h"

void PressStampTexture(clsDIB &dib, const clsDIB &stamp, const clsDIB &mask, int32_t X, int32_t Y,
                       bool engrave, float weight, clsDIB &relief, clsDIB &background,
                       CanvasFilterService &filter) {
    const int32_t w = stamp.DIBWidth(), h = stamp.DIBHeight();
    // Nothing has touched the image yet, so a failed bitmap leaves it unchanged.
    if (!background.CreateBlankDIB(w, h, 32, 0xFFFFFF, false) ||
        !relief.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
        return;
    // The white ground stays wherever the mask is transparent, so the relief's edges follow the
    // opaque shape.
    PrintMaskedBitmap(relief, stamp, mask, 0, 0);
    if (engrave)
        filter.Engrave(relief, weight, 128, 128, 128);
    else
        filter.Emboss(relief, weight, 128, 128, 128);
    gdi::BitBlt(background.DIBhDC(), 0, 0, w, h, dib.DIBhDC(), X, Y, gdi::SRCCOPY);
    filter.Texturize(relief, background);
    // The opaque part takes the textured copy; elsewhere the pixel is OR-ed with its own textured
    // copy, which keeps it wherever the relief is neutral.
    PrintMaskedBitmap(dib, background, mask, X, Y);
}

bool StampBranch::Release(ToolEngine &e, bool, bool, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    if (!v.StampPresent()) {
        v.NoStamp();
        return false;
    }
    if (!v.DIB.DIBhDIB())
        return false;
    int32_t px = 0, py = 0;
    e.ViewToImage(X, Y, px, py);
    const ToolPoint at =
        StampPosition(px, py, v.DIBStamp.DIBWidth(), v.DIBStamp.DIBHeight(), v.StampTopleft());
    // Styles of 0 and below print plainly; 1 embosses and larger ones engrave.
    if (v.StampStyle() < 1)
        PrintMaskedBitmap(v.DIB, v.DIBStamp, v.DIBStampMask, at.x, at.y);
    else
        PressStampTexture(v.DIB, v.DIBStamp, v.DIBStampMask, at.x, at.y, v.StampStyle() != 1,
                          v.StampTextureWeight(), v.DIBregion, e.ScratchDIB2, v.CanvasFilter());
    v.RefreshViewFromDIB();
    return true;
}
