#pragma once
// The canvas of the document window. With the canvas folder present this is its ucViewport; until
// it joins the build, a plain canvas of the same name and members stands in: it owns the image in
// DIB and shows it at the zoom (or fitted) from its scroll position, without tools.
#if __has_include("viewport/ucViewport.h")
#include "viewport/ucViewport.h"
#else
#include "core/clsDIB.h"
#include "platform/ui/Event.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>

class ucViewport : public ui::PictureBox {
public:
    ucViewport(ui::Container &parent, const QString &name);

    clsDIB DIB, DIBregion, DIBmask, DIBsnap;
    ui::Event<> NotifyToPrepareUndo;

    void ShowLoadingMsg() { loadingMsg_ = true; }
    void RemoveLoadingMsg() { loadingMsg_ = false; }
    bool LoadingMsgShown() const { return loadingMsg_; }
    // Shows the image (zoomed or fitted) from the scroll position.
    void ViewportResize();
    void ViewportPicPaint() { ViewportResize(); }
    void GetScrollValues(int32_t &inXpos, int32_t &inYpos) const;
    void SetScrollValues(int32_t inXpos, int32_t inYpos, bool inMoveBarButton = true,
                         bool inToRepaint = true);
    bool HasScrollBarVisible() const;
    // Drops the tool state, the zoom and the scroll position of the previous image.
    void ViewportCleanse();
    // The displayed size when fitted in view mode, else the image size.
    void GetCurrentSaveDIBSize(int32_t &inW, int32_t &inH) const;
    void ClearXYlines() {}
    void AdjRegionDispPos_After_FormMax() {}
    void updateBezierNodePositions() {}
    void PolygonAbort() {}
    void BezierAbort() {}
    void ArcAbort() {}
    bool ArcInProgress() const { return false; }
    bool BezierInProgress() const { return false; }
    bool PolygonInProgress() const { return false; }
    bool TranslucencyPending() const { return false; }
    // No tools: no gesture is ever in flight, and only a floating region can be pending.
    bool FinishGestureInFlight() { return false; }
    bool ChangePending() const { return regionMoveReady_ && regionPastedOrMoved_; }
    void UpdateRegionDragging_Process_Translucent() {}

    bool FormIsActive() const { return formIsActive_; }
    void setFormIsActive(bool v) { formIsActive_ = v; }
    bool HandScrollEnabled() const { return handScroll_; }
    void setHandScrollEnabled(bool v) { handScroll_ = v; }
    int16_t Magnify() const { return magnify_; }
    void setMagnify(int16_t v) { magnify_ = v < 1 ? int16_t(1) : (v > 8 ? int16_t(8) : v); }
    int16_t FitInView() const { return fitInView_; }
    void setFitInView(int16_t v) { fitInView_ = v ? 1 : 0; }
    int32_t ViewportScreenMode() const { return screenMode_; }
    void setViewportScreenMode(int32_t v) { screenMode_ = v; }
    int32_t CanvasMaxWidth() const { return 32760 * 15; }
    int32_t CanvasMaxHeight() const { return 32760 * 15; }
    int32_t CanvasOp() const { return canvasOp_; }
    void setCanvasOp(int32_t v);
    bool RegionMoveReady() const { return regionMoveReady_; }
    void setRegionMoveReady(bool v) { regionMoveReady_ = v; }
    bool RegionPastedOrMoved() const { return regionPastedOrMoved_; }
    void setRegionPastedOrMoved(bool v) { regionPastedOrMoved_ = v; }
    bool LassoIsAlternate() const { return false; }
    bool AllowDragDropFile() const { return allowDrop_; }
    void setAllowDragDropFile(bool v) { allowDrop_ = v; }
    QString FileExtAllowed() const { return fileExt_; }
    void setFileExtAllowed(const QString &v) { fileExt_ = v; }

private:
    // The fitted size of the image in the client area.
    void fittedSize(int32_t &w, int32_t &h) const;

    bool loadingMsg_ = false, formIsActive_ = false, handScroll_ = false;
    bool regionMoveReady_ = false, regionPastedOrMoved_ = false, allowDrop_ = false;
    int16_t magnify_ = 1, fitInView_ = 0;
    int32_t screenMode_ = 1, canvasOp_ = 20, scrollX_ = 0, scrollY_ = 0;
    QString fileExt_;
};
#endif
