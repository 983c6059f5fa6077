#pragma once
// The canvas control of the paint program and of the windows that edit an image: it owns the image
// (DIB) and the floating selection (DIBregion, DIBmask, DIBsnap), shows the image zoomed in its view
// picDisp with scroll bars, rulers and resize grips, and runs the canvas tools.
//
// Two surfaces make the view: picDisp's persistent picture holds the zoomed visible part of the
// image as last painted (RenderViewport makes it from the visible part only), and its screen
// surface on top carries the temporary marks (marching ants, rubber bands, the lasso path), drawn
// by the raster layer in the toolkit's drawing modes; clearing picDisp (Cls) puts the picture back.
//
// Hosts drive the control through its properties and methods and listen to its events; the tools
// plug in per CanvasOp (ViewportTool.h). Positions inside the control are pixels of its client area;
// view pixels are image pixels times Magnify.
#include "core/clsDIB.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/painting/PictureBox.h"
#include "viewport/CanvasFilter.h"
#include "viewport/ViewportTool.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct ViewportPoint {
    int32_t x = 0, y = 0;
};

// The private state of the canvas that its view layer and its tools share (names as the tools use
// them). Hosts never touch it.
struct ViewportState {
    // view and scrolling
    int32_t ScrollX = 0, ScrollY = 0, ScrollMaxX = 0, ScrollMaxY = 0, LastScrollX = 0, LastScrollY = 0;
    // the scroll values last applied by a hand drag
    int32_t AppliedScrollX = 0, AppliedScrollY = 0;
    int32_t StretchDestX = 0, StretchDestY = 0, StretchDestW = 0, StretchDestH = 0;
    int32_t StretchSrcX = 0, StretchSrcY = 0, StretchSrcW = 0, StretchSrcH = 0;
    // a long operation of the control runs (layout, scroll-bar changes, colour replacement, the
    // lasso lift ...): the mouse handlers of picDisp return at once
    bool Busy = false;
    // a double click with the polygon tool: the next release counts as a right-button release
    bool DblClickPending = false;
    int32_t VisibleStartX = 0, VisibleStartY = 0;
    // the image pixel of the press
    int32_t ClickImageX = 0, ClickImageY = 0;
    // drag geometry (view pixels; the limits in image pixels)
    float DragX1 = 0, DragX2 = 0, DragY1 = 0, DragY2 = 0;
    // left and top of the dragged floating region or glass, and their offset from the snapped press
    float FloatPosX = 0, FloatPosY = 0, GrabOffsetX = 0, GrabOffsetY = 0;
    // the previous stroke point, or where the floating region was last composited
    float LastPointX = 0, LastPointY = 0;
    float DragMinX = 0, DragMinY = 0, DragMaxX = 0, DragMaxY = 0;
    int32_t RegionImageX = 0, RegionImageY = 0;
    float LastMouseX = 0, LastMouseY = 0;
    // the dragged edge of a floating region (0 none, 1 top, 2 right, 3 bottom, 4 left)
    int16_t RegionEdge = 0;
    bool RegionEdgeDragging = false;
    float EdgeRefX = 0, EdgeRefY = 0;
    // pointer, strokes and shapes
    int32_t CurPointX = 0, CurPointY = 0, SegmentEndX = 0, SegmentEndY = 0;
    int32_t AnchorX = 0, AnchorY = 0;
    float LineX1 = 0, LineX2 = 0, LineY1 = 0, LineY2 = 0;
    float OvalCenterX = 0, OvalCenterY = 0, OvalRadius = 0, OvalAspect = 0;
    int32_t PenRed = 0, PenGreen = 0, PenBlue = 0;
    // the in-progress flags of the tools
    bool FirstMovePending = false, StrokeInProgress = false, EraseInProgress = false, BezierDragging = false;
    bool RegionDragging = false, GlassDragging = false, FilterBrushing = false, HandDragging = false;
    bool HandReleaseSeen = false, StrokeMoved = false, PointOfClickShown = false;
    bool PolygonActive = false, PolygonAtFirstPoint = false;
    std::vector<ViewportPoint> PolygonPoints = std::vector<ViewportPoint>(1);
    int32_t PolygonPointCount = 0;
    std::array<ViewportPoint, 3> ArcPoints{};
    int16_t ArcPointCount = 0;
    bool ArcPreviewShown = false;
    std::array<ViewportPoint, 4> BezierPoints{};
    bool BezierInProgress = false, BezierNodeDragging = false;
    // lasso (points 1-based, snapped view pixels)
    bool LassoDrawing = false, LassoClosed = false, LassoStraightPending = false;
    std::vector<ViewportPoint> LassoPoints = std::vector<ViewportPoint>(1);
    int32_t LassoPointCount = 0;
    // others
    bool GripDragging = false;
    int32_t GripDragWidth = 0, GripDragHeight = 0;
    int32_t GlassWidth = 0, GlassHeight = 0, GlassKeyColor = 0;
    int32_t ScreenDpiX = 0, ScreenDpiY = 0;
    int16_t AntsPhase = 0;
    // cross-hair lines drawn on picDisp; a move over picDisp (the first move over the background
    // then raises NotifyViewportMouseMove)
    bool XYLinesShown = false, PointerOverPicture = false, NudgeAllowed = false;
    // rulers
    int32_t RulerMajorX = 0, RulerMajorY = 0, RulerMinorX = 0, RulerMinorY = 0, RulerMidX = 0, RulerMidY = 0;
    int32_t RulerMajorViewX = 0, RulerMajorViewY = 0;
};

class ucViewport : public ui::PictureBox {
public:
    ucViewport(ui::Container &parent, const QString &name);
    ~ucViewport() override;

    // ---- child controls ---------------------------------------------------------------------
    ui::PictureBox picDisp;
    std::array<std::unique_ptr<ui::Image>, 4> imgNode;
    ui::HScrollBar HsbDisp;
    ui::VScrollBar VsbDisp;
    ui::PictureBox picJunctionScrollBars;
    ui::PictureBox picRulerHor;
    ui::PictureBox picRulerVer;
    ui::PictureBox picJunctionRulers;
    ui::Shape shpMarkerW;
    ui::Shape shpMarkerH;
    ui::PictureBox picVisualVertical;
    ui::PictureBox picVisualHorizontal;
    std::array<std::unique_ptr<ui::PictureBox>, 8> picGrip;
    ui::Shape shpDrag;
    ui::PictureBox picGlass;
    ui::PictureBox picLoadingMsg;
    ui::PictureBox picTemp;
    ui::PictureBox picTemp2;
    ui::Timer Timer1;
    std::array<std::unique_ptr<ui::Image>, 2> imgPattern;
    // The four 8 x 8 patterns of the patterned selection frame (white where a bit is 1).
    std::array<gdi::PicturePtr, 4> imgRgnBrush;

    // ---- images -----------------------------------------------------------------------------
    clsDIB DIB, DIBregion, DIBmask, DIBsnap;
    // The scratch bitmaps (backups of the image under a pending shape, the glass picture, blends).
    clsDIB ScratchDIB, ScratchDIB2;
    clsDIB DIBCustomBrush, DIBCustomBrushMask, DIBCustomPattern, DIBStamp, DIBStampMask;

    // ---- events (argument lists as the hosts connect them) ------------------------------------
    ui::Event<QString &> doLoadFileByDragDrop;
    ui::Event<> NotifyScroll;
    ui::Event<int32_t, int32_t, int32_t, int32_t> NotifyClickData; // inButton, inX, inY, inColor
    ui::Event<> NotifyRightClickOnPastedText;
    ui::Event<> NotifyRegionMoved;
    ui::Event<> NotifyToPrepareUndo;
    ui::Event<> NotifyDragResize;
    ui::Event<> NotifyCancelGlassOp;
    ui::Event<> NotifyRegionStatus;
    ui::Event<> NotifyBezierStatus;
    ui::Event<int32_t, int32_t> NotifyDragResizeProforma; // inW, inH
    ui::Event<int32_t, int32_t> NotifyFitInDisplaySize;   // inW, inH
    ui::Event<int32_t, int32_t, int32_t, int32_t> NotifyToGetGradientRectangle;
    ui::Event<int32_t, int32_t, int32_t, int32_t> NotifyToGetGradientOval;
    ui::Event<int32_t, int32_t, int32_t, int32_t> NotifyToGetGradientPolygon;
    ui::Event<> NotifyViewportMouseClick;
    ui::Event<> NotifyViewportMouseMove;
    ui::Event<int32_t, int32_t, int32_t> MonitorXYdata; // inX, inY, inColor
    ui::Event<> MonitorXYdataCtrlOff;
    ui::Event<> NotifyJunctionRulersDblClicked;
    ui::Event<> NoStamp;
    ui::Event<int32_t, int32_t, int32_t> DispPointOfClick;              // inX1, inY1, inColor
    ui::Event<int32_t, int32_t, int32_t, int32_t> DispMeasureRectangle; // inX1, inY1, inX2, inY2
    ui::Event<int32_t, int32_t, int32_t, int32_t, double> DispMeasureLine;
    ui::Event<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> DispMeasureArc;
    ui::Event<int32_t, int32_t, float, int32_t, int32_t> DispMeasureOval; // xc, yc, radius, inW, inH
    ui::Event<int32_t, int32_t, int32_t, double> DispMeasureOvalRotated;
    ui::Event<int32_t, double> DispMeasurePolygonLine;
    ui::Event<> DispMeasureClear;

    // ---- public methods: layout and scrolling ---------------------------------------------------
    void ShowLoadingMsg();
    void RemoveLoadingMsg();
    void ViewportResize();
    void ViewportPicPaint();
    int32_t ViewportBackColor() const { return viewportBackColor_; }
    void GetScrollValues(int32_t &inXpos, int32_t &inYpos) const;
    void SetScrollValues(int32_t inXpos, int32_t inYpos, bool inMoveBarButton = true,
                         bool inToRepaint = true);
    void GetScrollBarVisibilityInfo(bool &inV, bool &inH) const;
    bool HasScrollBarVisible() const;
    void CanvasEmpty();
    void ViewportCleanse();

    // ---- public methods: the floating region ----------------------------------------------------
    void PrepareRegionDragging(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2);
    void UpdateRegionDragging();
    void UpdateRegionDragging_Process_Translucent();
    void GetTranslucentRegion(clsDIB &inDest);
    void AdjRegionDispPos_After_FormMax();
    void GetCurrentSaveDIBSize(int32_t &inW, int32_t &inH) const;
    void GetPicdispStartPos(int32_t &x1, int32_t &y1) const;
    void GetVisibleStartInfo(int32_t &x1, int32_t &y1) const;
    void GetVisibleInfo(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2) const;
    void GetScrollMaxInfo(int32_t &inW, int32_t &inH) const;
    void GetLineInfo(int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2) const;
    void GetDIBRegionData(int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2) const;
    void doRotateOperation(int16_t inOperation);
    void ClearAreasOutsideImageShape(clsDIB &inDIB, clsDIB &inDIBmask, int32_t inColor);
    void CutRegionOval(clsDIB &inDIB, int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2,
                       int32_t inColor);
    void doLassoCut();
    void doLassoCopy(clsDIB &inDIB);

    // ---- public methods: shapes, glass, cross-hair ----------------------------------------------
    void PolygonAbort();
    void BezierAbort();
    void ArcAbort();
    bool ArcInProgress() const;
    void ClearXYlines();
    void GetMagnifyGlassSizeInfo(int32_t &inW, int32_t &inH) const;
    void updateBezierNodePositions();
    // Draws a pending Bezier curve again over its backup (the Bezier tool provides the drawing);
    // the setters of the curve's colour, width, opacity and cap call it before they repaint.
    void DrawBezierCurve() {
        if (bezierRenderer_)
            bezierRenderer_();
    }
    void setBezierCurveRenderer(std::function<void()> f) { bezierRenderer_ = std::move(f); }
    void BitsLineAAThinnest(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2, int32_t inColor,
                            float inThickness, float inAlphaFactor);

    // ---- properties --------------------------------------------------------------------------
    bool FormIsActive() const { return formIsActive_; }
    void setFormIsActive(bool v) { formIsActive_ = v; }
    bool ViewportEnabled() const { return Enabled(); }
    bool HandScrollEnabled() const { return handScrollEnabled_; }
    void setHandScrollEnabled(bool v) { handScrollEnabled_ = v; }
    int32_t ViewportWidth() const;
    int32_t ViewportHeight() const;
    int32_t ViewportScaleWidth() const { return clientWidthPx(); }
    int32_t ViewportScaleHeight() const { return clientHeightPx(); }
    int32_t ViewportNetScaleWidth() const;
    int32_t ViewportNetScaleHeight() const;
    int32_t picDispScaleWidth() const { return picDisp.clientWidthPx(); }
    int32_t picDispScaleHeight() const { return picDisp.clientHeightPx(); }
    int32_t ViewportMargin() const { return viewportMargin_; }
    void setViewportMargin(int32_t v);
    int32_t RulerWH() const { return 17; }
    bool UseAlternativeRegionMarquee() const { return useAlternativeRegionMarquee_; }
    void setUseAlternativeRegionMarquee(bool v) { useAlternativeRegionMarquee_ = v; }
    bool SuspendCanvasResizeByEdgeDragging() const { return suspendCanvasResize_; }
    void setSuspendCanvasResizeByEdgeDragging(bool v);
    bool SuspendRegionResizeByEdgeDragging() const { return suspendRegionResize_; }
    void setSuspendRegionResizeByEdgeDragging(bool v) { suspendRegionResize_ = v; }
    bool SharpCornersInsideUnfilledRectangle() const { return sharpCorners_; }
    void setSharpCornersInsideUnfilledRectangle(bool v) { sharpCorners_ = v; }
    bool LassoIsAlternate() const { return lassoIsAlternate_; }
    void setLassoIsAlternate(bool v) { lassoIsAlternate_ = v; }
    int16_t LassoMarkPen() const { return lassoMarkPen_; }
    void setLassoMarkPen(int16_t v) { lassoMarkPen_ = v; }
    bool TurnOnXYlines() const { return turnOnXYlines_; }
    void setTurnOnXYlines(bool v) { turnOnXYlines_ = v; }
    bool XYlinesExist() const { return st_.XYLinesShown; }
    bool AllowAntialiasing() const { return allowAntialiasing_; }
    void setAllowAntialiasing(bool v) { allowAntialiasing_ = v; }
    int32_t TransparentColor() const { return transparentColor_; }
    void setTransparentColor(int32_t v) { transparentColor_ = v; }
    int16_t Magnify() const { return magnify_; }
    void setMagnify(int16_t v) { magnify_ = v; }
    int16_t BrushStyle() const { return brushStyle_; }
    void setBrushStyle(int16_t v) { brushStyle_ = v; }
    int16_t CustomBrushShape() const { return customBrushShape_; }
    void setCustomBrushShape(int16_t v) { customBrushShape_ = v; }
    int16_t CustomBrushApplyManner() const { return customBrushApplyManner_; }
    void setCustomBrushApplyManner(int16_t v) { customBrushApplyManner_ = v; }
    int16_t BrushTranslucencyPercent() const { return brushTranslucencyPercent_; }
    void setBrushTranslucencyPercent(int16_t v) { brushTranslucencyPercent_ = v; }
    bool CustomBrushPresent() const { return DIBCustomBrush.DIBhDIB() && DIBCustomBrushMask.DIBhDIB(); }
    int16_t SprayDensity() const { return sprayDensity_; }
    void setSprayDensity(int16_t v) { sprayDensity_ = v; }
    int16_t SprayTranslucencyPercent() const { return sprayTranslucencyPercent_; }
    void setSprayTranslucencyPercent(int16_t v) { sprayTranslucencyPercent_ = v; }
    bool PolygonInProgress() const;
    int16_t PolygonOperationType() const { return polygonOperationType_; }
    void setPolygonOperationType(int16_t v) { polygonOperationType_ = v; }
    int16_t PolygonDrawMethod();
    void setPolygonDrawMethod(int16_t v);
    int16_t PolygonNumPoints() const { return polygonNumPoints_; }
    void setPolygonNumPoints(int16_t v) { polygonNumPoints_ = v; }
    int16_t PolygonRadius() const { return polygonRadius_; }
    void setPolygonRadius(int16_t v) { polygonRadius_ = v; }
    float PolygonConcaveFactor() const { return polygonConcaveFactor_; }
    void setPolygonConcaveFactor(float v) { polygonConcaveFactor_ = v; }
    int16_t PolygonAngle() const { return polygonAngle_; }
    void setPolygonAngle(int16_t v) { polygonAngle_ = v; }
    int16_t FillPattern() const { return fillPattern_; }
    void setFillPattern(int16_t v) { fillPattern_ = v; }
    bool CustomPatternPresent() const { return DIBCustomPattern.DIBhDIB() != 0; }
    int16_t LineType() const { return lineType_; }
    void setLineType(int16_t v) { lineType_ = v; }
    bool GDIplusAvailable() const { return gdiplusAvailable_; }
    void setGDIplusAvailable(bool v) { gdiplusAvailable_ = v; }
    int16_t LineOpacity() const { return lineOpacity_; }
    void setLineOpacity(int16_t v) { lineOpacity_ = v; }
    int16_t RectangleOpacity() const { return rectangleOpacity_; }
    void setRectangleOpacity(int16_t v) { rectangleOpacity_ = v; }
    int16_t OvalOpacity() const { return ovalOpacity_; }
    void setOvalOpacity(int16_t v) { ovalOpacity_ = v; }
    int16_t PolygonOpacity() const { return polygonOpacity_; }
    void setPolygonOpacity(int16_t v) { polygonOpacity_ = v; }
    int16_t BezierOpacity() const { return bezierOpacity_; }
    void setBezierOpacity(int16_t v);
    bool BezierRoundCap() const { return bezierRoundCap_; }
    void setBezierRoundCap(bool v);
    int16_t ArcType() const { return arcType_; }
    void setArcType(int16_t v) { arcType_ = v; }
    int16_t ArcOpacity() const { return arcOpacity_; }
    void setArcOpacity(int16_t v) { arcOpacity_ = v; }
    int16_t WavyLineAmplitude() const { return wavyLineAmplitude_; }
    void setWavyLineAmplitude(int16_t v) { wavyLineAmplitude_ = v; }
    int16_t WavyLineNumOfCycle() const { return wavyLineNumOfCycle_; }
    void setWavyLineNumOfCycle(int16_t v) { wavyLineNumOfCycle_ = v; }
    int16_t RectangleType() const { return rectangleType_; }
    void setRectangleType(int16_t v) { rectangleType_ = v; }
    int16_t MagnifyGlassFactor() const { return magnifyGlassFactor_; }
    void setMagnifyGlassFactor(int16_t v);
    int16_t FitInView() const { return fitInView_; }
    void setFitInView(int16_t v);
    bool FitInEvenIfSmaller() const { return fitInEvenIfSmaller_; }
    void setFitInEvenIfSmaller(bool v);
    void setToNotifyViewportMouseClick(bool v) { toNotifyViewportMouseClick_ = v; }
    void setToNotifyViewportMouseMove(bool v) { toNotifyViewportMouseMove_ = v; }
    void setToReportRightClickDataInScrollMode(bool v) { toReportRightClickData_ = v; }
    void setToReportLeftClickDataInScrollMode(bool v) { toReportLeftClickData_ = v; }
    void setToMonitorXYdata(bool v) { toMonitorXYdata_ = v; }
    void setToShowPixelRGB(bool v);
    void setToShowXYlines(bool v) { toShowXYlines_ = v; }
    bool ToNotifyViewportMouseClick() const { return toNotifyViewportMouseClick_; }
    bool ToNotifyViewportMouseMove() const { return toNotifyViewportMouseMove_; }
    bool ToReportRightClickDataInScrollMode() const { return toReportRightClickData_; }
    bool ToReportLeftClickDataInScrollMode() const { return toReportLeftClickData_; }
    bool ToShowPixelRGB() const { return toShowPixelRGB_; }
    int32_t ViewportScreenMode() const { return viewportScreenMode_; }
    void setViewportScreenMode(int32_t v);
    int32_t CanvasMaxWidth() const { return canvasMaxWidth_; }
    int32_t CanvasMaxHeight() const { return canvasMaxHeight_; }
    int32_t CanvasOp() const { return canvasOp_; }
    void setCanvasOp(int32_t v);
    bool RegionMoveReady() const;
    void setRegionMoveReady(bool v);
    bool RegionPastedOrMoved() const;
    void setRegionPastedOrMoved(bool v);
    bool BezierInProgress() const { return canvasOp_ == 6 && st_.BezierInProgress; }
    bool RegionTransparent() const { return regionTransparent_; }
    void setRegionTransparent(bool v) { regionTransparent_ = v; }
    bool RegionTranslucent() const { return regionTranslucent_; }
    void setRegionTranslucent(bool v) { regionTranslucent_ = v; }
    bool TranslucentTransparent() const { return translucentTransparent_; }
    void setTranslucentTransparent(bool v) { translucentTransparent_ = v; }
    int16_t TranslucentPercent() const { return translucentPercent_; }
    void setTranslucentPercent(int16_t v) { translucentPercent_ = v; }
    bool TranslucencyPending() const { return translucencyPending_; }
    void setTranslucencyPending(bool v) { translucencyPending_ = v; }
    bool PasteOn() const { return pasteOn_; }
    void setPasteOn(bool v);
    bool PasteOnText() const { return pasteOnText_; }
    void setPasteOnText(bool v);
    void setAllowDragDropFile(bool v) { allowDragDropFile_ = v; }
    bool AllowDragDropFile() const { return allowDragDropFile_; }
    QString FileExtAllowed() const { return fileExtAllowed_; }
    void setFileExtAllowed(const QString &v) { fileExtAllowed_ = v; }
    int32_t ColorToUse() const { return colorToUse_; }
    void setColorToUse(int32_t v);
    int32_t SecondColor() const { return secondColor_; }
    void setSecondColor(int32_t v) { secondColor_ = v; }
    int16_t BezierType() const { return bezierType_; }
    void setBezierType(int16_t v);
    int32_t BrushSize() const { return brushSize_; }
    void setBrushSize(int32_t v);
    int32_t ErasePaintColorRef() const { return erasePaintColorRef_; }
    void setErasePaintColorRef(int32_t v) { erasePaintColorRef_ = v; }
    int32_t FilterPixelsType() const { return filterPixelsType_; }
    void setFilterPixelsType(int32_t v) { filterPixelsType_ = v; }
    int32_t FilterPixelsWeight() const { return filterPixelsWeight_; }
    void setFilterPixelsWeight(int32_t v) { filterPixelsWeight_ = v; }
    int16_t OvalType() const { return ovalType_; }
    void setOvalType(int16_t v) { ovalType_ = v; }
    bool OvalEnhancement() const { return ovalEnhancement_; }
    void setOvalEnhancement(bool v) { ovalEnhancement_ = v; }
    bool OvalRotatedEnhancement() const { return ovalRotatedEnhancement_; }
    void setOvalRotatedEnhancement(bool v) { ovalRotatedEnhancement_ = v; }
    bool OvalOverEdgeAllowed() const { return ovalOverEdgeAllowed_; }
    void setOvalOverEdgeAllowed(bool v) { ovalOverEdgeAllowed_ = v; }
    int16_t OvalSpanWidth() const { return ovalSpanWidth_; }
    void setOvalSpanWidth(int16_t v) { ovalSpanWidth_ = v; }
    int16_t OvalShadeSpanWidth() const { return ovalShadeSpanWidth_; }
    void setOvalShadeSpanWidth(int16_t v) { ovalShadeSpanWidth_ = v; }
    bool StampTopleft() const { return stampTopleft_; }
    void setStampTopleft(bool v) { stampTopleft_ = v; }
    int16_t StampStyle() const { return stampStyle_; }
    void setStampStyle(int16_t v) { stampStyle_ = v; }
    float StampTextureWeight() const { return stampTextureWeight_; }
    void setStampTextureWeight(float v) { stampTextureWeight_ = v; }
    bool StampPresent() const { return DIBStamp.DIBhDIB() && DIBStampMask.DIBhDIB(); }
    int32_t GripsForViewportResizeByDragging() const { return gripsMode_; }
    void setGripsForViewportResizeByDragging(int32_t v);
    bool ShowRulers() const { return showRulers_; }
    void setShowRulers(bool v);
    int32_t RulerUnit() const { return rulerUnit_; }
    void setRulerUnit(int32_t v) { rulerUnit_ = v; }
    int16_t Ruler_CM_MarkMM() const { return rulerCmMarkMM_; }
    void setRuler_CM_MarkMM(int16_t v) { rulerCmMarkMM_ = v; }

    // ---- the tools --------------------------------------------------------------------------------
    // Registers the tool that handles picDisp's mouse for one CanvasOp (nullptr removes it); the
    // tool registered for kAnyOtherCanvasOp handles the values that have none of their own.
    static constexpr int32_t kAnyOtherCanvasOp = -1;
    void setTool(int32_t canvasOp, std::shared_ptr<ViewportTool> tool);
    ViewportTool *tool(int32_t canvasOp) const;
    // Replaces the blends of translucent selections (the filter class's BlendIn and BlendIn_Masked).
    void setCanvasFilter(std::unique_ptr<CanvasFilterService> f);

    // ---- handlers (what the user's input raises; tests call them as a user acts) -------------------
    void picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picDisp_DblClick();
    void picDisp_KeyDown(int16_t &KeyCode, int16_t Shift);
    void picDisp_KeyUp(int16_t &KeyCode, int16_t Shift);
    void UserControl_Click();
    void UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void UserControl_Resize();
    // The mouse wheel over the canvas or its bars: each notch moves the vertical bar (with Shift, or
    // a sideways wheel, the horizontal one) by the desktop's wheel lines of a twentieth of the view
    // (ui::WheelScroll), through the bar's Change. Page Up and Page Down on picDisp move the vertical
    // bar by its LargeChange in the same way.
    void UserControl_MouseWheel(int32_t DeltaY, int32_t DeltaX, int16_t Shift);
    void HsbDisp_Change();
    void VsbDisp_Change();
    void picGrip_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picGrip_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picGrip_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picJunctionRulers_DblClick();
    void picDisp_OLEDragOver(const QStringList &Data, int32_t &Effect, int16_t Button, int16_t Shift, float X,
                             float Y, int16_t State);
    void picDisp_OLEDragDrop(const QStringList &Data, int32_t &Effect, int16_t Button, int16_t Shift, float X,
                             float Y);
    void Timer1_Timer();

    // ---- the gesture in flight ------------------------------------------------------------------
    // A press over picDisp or a resize grip whose release has not come (the button is held): a
    // stroke, a shape or selection being dragged, a region or a grip being moved.
    bool GestureInFlight() const { return gesture_.active; }
    // Finishes the gesture in flight as its release would, at the pointer's last reported place:
    // the stroke or shape goes into DIB and the host hears of it (NotifyToPrepareUndo ...) as at a
    // real release. The button may still be held: its later motions reach the tool as motions
    // without a button and its release is dropped, so the tool stays ready for the next press.
    // False when no gesture was in flight.
    bool FinishGestureInFlight();
    // A nested loop (a modal window, a message box, a menu) is about to take the pointer: a
    // gesture in flight is finished as its release would finish it, unless its own tool is the
    // one handling the press, motion or key that opens the loop.
    void FinishBeforeNestedLoop();
    // A change of the image that the host has not recorded yet: a release still being handled (a
    // pump inside it may run before its change reaches the host), a pasted or moved region still
    // floating, or a polygon with an edge or a Bezier curve in progress, drawn into DIB over its
    // backup.
    bool ChangePending() const;

    // ---- operations of the view layer that the tools call ------------------------------------------
    ViewportState &state() { return st_; }
    // PolygonDrawMethod as stored (reading the property abandons an open polygon).
    int16_t StoredPolygonDrawMethod() const { return polygonDrawMethod_; }
    const ViewportState &state() const { return st_; }
    void RenderViewport();
    void RefreshViewFromDIB();
    // At a 1:1 view that the image covers, picDisp's persistent picture is the visible part of the
    // image without a copy until something reads or draws on picDisp (on by default); off, every
    // repaint copies it, as the zoomed views do.
    bool ViewCopiedOnDemand() const { return viewCopiedOnDemand_; }
    void setViewCopiedOnDemand(bool on) { viewCopiedOnDemand_ = on; }
    void ClampScrollValues();
    void ResetViewportToolState();
    void AbortPendingShapes(bool &outAborted);
    void UpdateCanvasCursor(float &x, float &y);
    // picDisp's pointer: a resource cursor by name ("" the arrow, "SIZENS", "SIZEWE" the sizing
    // arrows), or none of the control's own (the default pointer).
    void SetDispCursor(const QString &name);
    void RemoveDispCursor();
    // The ruler markers stand at the pointer (when the rulers are shown).
    void MoveRulerMarkers(float X, float Y);
    void ViewToImagePoint(int32_t x, int32_t y, int32_t &outX, int32_t &outY);
    void RefreshVisibleStart();
    // Region tools and lasso (the tool engine's services and the view's own operations).
    void ResetDragPoints(float x, float y);
    void GetRegionDragLimits(clsDIB &inRegion, clsDIB &inImage);
    float ComputeOvalGeometry(float x1, float y1, float x2, float y2);
    bool IsPointInDragOval(float x, float y) const;
    void NormalizeDragRect();
    void DrawShapePreview(bool inFlag = false);
    void SetBezierNodesVisible(bool visible);
    void PaintFloatingRegion();
    // Moves the points of the lasso path by dx, dy view pixels.
    void ShiftLassoPoints(int32_t dx, int32_t dy);
    // Frames a region on picDisp with the patterned frame of the current ant phase, then steps it.
    void FrameWithAnts(gdi::HRGN rgn);
    void ShiftRegionWithScroll(int32_t oldStartX, int32_t oldStartY);
    void ShiftRegionForViewChange(int32_t oldX, int32_t oldY, int32_t newX, int32_t newY);
    void StartMarchingAnts();
    void StopMarchingAnts();
    void DrawStandardMarquee(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawAlternativeMarquee(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawDashedRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawPatternOvalOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DrawLassoPath();
    bool MakeRegionFromLasso();
    void ClearLassoSelection();
    bool IsPointInLasso(float x, float y) const;
    void ToggleMagnifyGlass(bool inOn);
    void DrawMagnifyGlass();
    void StretchGlassSource(clsDIB &d);
    void PositionResizeGrips();
    void ShowResizeGrips(bool inShow);
    void PositionDragShape();
    void ShowResizeDragOutline(bool inShow);
    void LayoutRulers();
    void DrawRulers();
    void HideRulerMarkers();
    void GetScreenDPI(int32_t &outX, int32_t &outY) const;
    // Clears picDisp's temporary drawing (the screen surface back to the persistent picture).
    void ClearDispOverlay();
    // Whether picDisp holds the picture of a paint.
    bool picDispHasPicture() const { return dispHasPicture_; }
    // The name of the cursor picDisp shows now ("" for the arrow, or a system sizing arrow's
    // "SIZENS", "SIZEWE").
    QString CurrentCursorName() const { return cursorName_; }
    // Whether a file path passes the extension test of dropped files.
    bool DroppedFileAccepted(const QString &inPath) const;
    // The blends (the filter object of the canvas).
    CanvasFilterService &CanvasFilter() { return *canvasFilter_; }

private:
    friend class ToolRegionBranch;
    friend class ToolLassoBranch;
    void buildChildren();
    bool LayoutScrollBars();
    void SetScrollSteps();
    void PaintViewportSurround();
    void ScrollBarChanged(ui::ScrollBar &bar);
    // Moves a visible bar's value by delta (kept within its range), raising its Change.
    static bool StepScrollBar(ui::ScrollBar &bar, int32_t delta);
    void DrawLoadingBox();
    void TakeBackPaste(bool v, bool wasOn);
    void RegionPlacement(int32_t &w, int32_t &h, int32_t &dx, int32_t &dy);
    void ResetDispDrawing();
    void RestoreUnderRegion(int32_t w, int32_t h, bool opaqueAt, int32_t nx, int32_t ny);
    void ResizeCanvasFromGrips(int32_t inW, int32_t inH, int16_t inKind);
    bool gripsWanted() const;
    void DrawVerticalRulerLabels(ui::PictureBox &strip, int32_t sy, int32_t s, int32_t t);
    // The image pixel of a view coordinate (rounded, divided by Magnify, plus the visible start).
    int32_t ToImageX(float v) const;
    int32_t ToImageY(float v) const;
    bool hasImage() const { return DIB.DIBhDIB() != 0; }
    bool storedRegionMoveReady() const { return regionMoveReady_; }
    void blitDIB(clsDIB &src, clsDIB &dst, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                 int32_t sy, uint32_t rop);

    // The press whose release has not come: on picDisp (kOnView) or on grip 0 to 7.
    static constexpr int16_t kOnView = -1, kNoSource = -2;
    struct Gesture {
        bool active = false;
        int16_t source = kNoSource, button = 0, shift = 0;
        float x = 0, y = 0;
    };
    void beginGesture(int16_t source, int16_t button, int16_t shift, float x, float y);
    // The release of a source: true when the gesture was finished before it (nothing more to do).
    bool endGesture(int16_t source);
    // A motion of a source: the place of its gesture in flight; after a finished one the held
    // button drags nothing (Button becomes 0); without the button the gesture is over.
    void followGesture(int16_t source, int16_t &Button, int16_t Shift, float X, float Y);
    void runViewRelease(int16_t Button, int16_t Shift, float X, float Y);
    void runGripRelease();
    // Before the tool or the view changes under a gesture in flight (a command, the palette, the
    // zoom): the gesture is finished as its release would finish it, so nothing drawn is lost.
    // A change the gesture's own tool makes while it handles a press, motion or key is its own
    // business (the glass ends itself on a press).
    void finishGestureBeforeChange();
    // Takes this canvas off the list of those whose button is held.
    void forgetHeld();
    // Before a fit setting changes: the tools' state ends without leaving a figure in the image.
    void endToolStateForFit();

    Gesture gesture_;
    // The source whose gesture was finished while its button was held (kNoSource: none).
    int16_t finishedHeld_ = kNoSource;
    // The buttons held over picDisp whose release reaches no tool: one pressed while another's
    // gesture was held, or the one whose gesture a left press ended.
    int16_t droppedButtons_ = 0;
    int32_t releasesRunning_ = 0;
    int32_t toolHandlersRunning_ = 0; // a tool's press, motion or key handler runs
    ViewportState st_;
    clsDIB DIBGlass;
    std::unique_ptr<CanvasFilterService> canvasFilter_;
    std::map<int32_t, std::shared_ptr<ViewportTool>> tools_;
    std::function<void()> bezierRenderer_;
    bool dispHasPicture_ = false;
    bool viewCopiedOnDemand_ = true;
    QString cursorName_;

    int32_t canvasOp_ = 20;
    int16_t magnify_ = 1;
    int16_t fitInView_ = 0;
    bool fitInEvenIfSmaller_ = false;
    int32_t viewportMargin_ = 1;
    int32_t viewportScreenMode_ = 0;
    int32_t viewportBackColor_ = 0;
    int32_t canvasMaxWidth_ = 0, canvasMaxHeight_ = 0;
    bool handScrollEnabled_ = true;
    bool showRulers_ = false;
    int32_t rulerUnit_ = 0;
    int16_t rulerCmMarkMM_ = 0;
    int32_t gripsMode_ = 0;
    bool suspendCanvasResize_ = false, suspendRegionResize_ = false;
    bool useAlternativeRegionMarquee_ = false, sharpCorners_ = false, lassoIsAlternate_ = false;
    int16_t lassoMarkPen_ = 0;
    bool turnOnXYlines_ = false, allowAntialiasing_ = true, gdiplusAvailable_ = false;
    int32_t transparentColor_ = 0xFFFFFF, colorToUse_ = 0xFFFFFF, secondColor_ = 0, erasePaintColorRef_ = 0;
    int32_t brushSize_ = 3;
    int16_t brushStyle_ = 0, customBrushShape_ = 0, customBrushApplyManner_ = 0,
            brushTranslucencyPercent_ = 100;
    int16_t sprayDensity_ = 2, sprayTranslucencyPercent_ = 100, fillPattern_ = 0;
    int16_t lineType_ = 0, lineOpacity_ = 100, wavyLineAmplitude_ = 2, wavyLineNumOfCycle_ = 1;
    int16_t rectangleType_ = 0, rectangleOpacity_ = 100;
    int16_t ovalType_ = 0, ovalOpacity_ = 100, ovalSpanWidth_ = 0, ovalShadeSpanWidth_ = 0;
    bool ovalEnhancement_ = false, ovalRotatedEnhancement_ = false, ovalOverEdgeAllowed_ = false;
    int16_t polygonOperationType_ = 0, polygonDrawMethod_ = 0, polygonNumPoints_ = 3, polygonRadius_ = 50;
    float polygonConcaveFactor_ = 1.0f;
    int16_t polygonAngle_ = 0, polygonOpacity_ = 100;
    int16_t arcType_ = 0, arcOpacity_ = 100, bezierType_ = 0, bezierOpacity_ = 100;
    bool bezierRoundCap_ = false;
    int32_t filterPixelsType_ = 0, filterPixelsWeight_ = 0;
    bool stampTopleft_ = false;
    int16_t stampStyle_ = 0;
    float stampTextureWeight_ = 1.0f;
    int16_t magnifyGlassFactor_ = 2;
    bool regionMoveReady_ = false, regionPastedOrMoved_ = false, pasteOn_ = false, pasteOnText_ = false;
    bool regionTransparent_ = false, regionTranslucent_ = false, translucentTransparent_ = false;
    int16_t translucentPercent_ = 0;
    bool translucencyPending_ = false;
    ui::WheelScroll wheel_{&HsbDisp, &VsbDisp, [this](Qt::Orientation o) {
                               return double(o == Qt::Horizontal ? picDisp.clientWidthPx()
                                                                 : picDisp.clientHeightPx());
                           }};
    QString fileExtAllowed_;
    bool allowDragDropFile_ = false;
    bool formIsActive_ = false;
    bool toNotifyViewportMouseClick_ = false, toNotifyViewportMouseMove_ = false;
    bool toReportRightClickData_ = false, toReportLeftClickData_ = false, toMonitorXYdata_ = false;
    bool toShowPixelRGB_ = false, toShowXYlines_ = false;
};
