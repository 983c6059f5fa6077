// The Rotate menu of the document: flips and quarter turns of the region or the whole image, and the
// rotation dialog for any angle.
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "document/imagecommands/frmQuillora_ImageCommands.h"

void ImageCommands::mnuRotateSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 5 || Index == 4)
        return;
    Call(h.AbortUnfinishedShape);
    if (Index == 5) {
        if (t.RegionMoveReady)
            Call(h.CommitFloatingRegion);
        t.RegionMoveReady = false;
        gImageWidth = t.DIB->DIBWidth();
        gImageHeight = t.DIB->DIBHeight();
        Call(h.SetCanvasOpHandScroll);
        Call(h.FlatAllToolsImages);
        Call(h.UnloadToolWindows);
        // Left by another window, these would give the document a GIF frame's options or another
        // fill colour in the preview than in the result.
        gDialogString.clear();
        gDialogFlag = 0;
        gDesignatedColor = -1;
        if (!RunDialog(QStringLiteral("frmQvRotatePro")))
            return;
        Call(h.ViewportResize);
        Call(h.RepaintViewport);
        Call(h.ScrollToOrigin);
    } else if (t.RegionMoveReady && t.DIBregion && t.DIBregion->DIBhDIB() != 0) {
        t.DIBregion->RotateDIB(*t.DIBregion, Index);
        if (t.DIBmask && t.DIBmask->DIBhDIB() != 0)
            t.DIBmask->RotateDIB(*t.DIBmask, Index);
        Call(h.UpdateRegionDragging);
    } else {
        Call(h.FlatAllToolsImages);
        Call(h.ViewportPicPaint);
        t.DIB->RotateDIB(*t.DIB, Index);
        Call(h.ViewportResize);
        Call(h.RepaintViewport);
        Call(h.ScrollToOrigin);
    }
    Call(h.MarkDirty); // before the undo step's writing yields
    Call(h.prepareRedo);
    Call(h.RepaintPanoramic);
    Call(h.UpdateSizeStatus);
}
