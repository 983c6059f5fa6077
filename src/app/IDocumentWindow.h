#pragma once
// What the main window asks of the active document window: its toolbar and Edit commands, the
// tool-palette notifications (each makes the document copy a palette control's state into its
// canvas), the file commands of the toolbar, the operations with which the document refreshes the
// main window's controls, and the canvas members the main window reads or sets directly.
//
// The document window implements it; the main window calls it only while a document is open.
// Arguments the document receives "by reference" are plain values here: the document never hands
// a changed value back through them.
#include <QString>

#include <cstdint>

class clsDIB;

class IDocumentWindow {
public:
    virtual ~IDocumentWindow() = default;

    // ---- file life cycle ------------------------------------------------------------------------
    virtual bool LoadOpenFile(const QString &inFileSpec, int16_t inType,
                              bool inUpdateFileHistory = false) = 0;
    virtual void doFileNew() = 0;
    virtual void doFileOpen() = 0;
    virtual void mnuFileBrowseSub_Click(int16_t Index) = 0;
    virtual void mnuIconEditorSub_Click(int16_t Index) = 0;
    virtual void mnuAnimatedGIFNewSub_Click(int16_t Index) = 0;
    virtual void mnuAnimatedGIFOpen_Click() = 0;
    virtual void MarkDirty(bool inDirty) = 0;
    // Reads an image file of any format the document reads into inDIB (32 bits, over white),
    // silently; the full-screen viewer steps through a folder with it. A window without a loader
    // of its own reads nothing.
    virtual bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB) {
        (void)inFileSpec;
        (void)inDIB;
        return false;
    }
    // Before another file replaces the image: true when the image is unchanged or the user, asked
    // about the unsaved picture, goes on.
    virtual bool ConfirmReplaceImage() = 0;
    // Before the program asks whether it may leave the picture: a stroke or drag still being drawn
    // is finished as its release would finish it (so it is in the picture and in its undo and marks
    // the document changed); then true when the picture holds work in progress that no changed flag
    // records yet (a floating pasted or moved region, a shape in progress). A window without a
    // canvas holds none of its own.
    virtual bool SettleUnsavedWork() { return false; }
    virtual void prepareRedo() = 0;
    // The document window's left edge in the frame's client area, in twips.
    virtual double DocumentLeft() const = 0;
    virtual void setDocumentLeft(double inLeft) = 0;

    // ---- toolbar and Edit commands ------------------------------------------------------------------
    virtual void NotifyMDIFormMove() = 0;
    virtual void Do_imgToolsClick(int16_t Index) = 0;
    virtual void mnuEditUndoAll_Click() = 0;
    virtual void mnuEditUndo_Click() = 0;
    virtual void mnuEditRedo_Click() = 0;
    virtual void mnuEditCut_Click() = 0;
    virtual void mnuEditCopy_Click() = 0;
    virtual void mnuEditPaste_Click() = 0;
    virtual void mnuEditPasteTransparentSub_Click(int16_t Index) = 0;
    virtual void mnuEffectsBrightenSub_Click(int16_t Index) = 0;
    virtual void mnuEffectsDarkenSub_Click(int16_t Index) = 0;
    virtual void Do_mnuRotateSubClick(int16_t Index) = 0;
    // May fail (the zoomed image too large): the caller reports a false result.
    virtual bool Do_cmdZoomClick(int16_t Index) = 0;
    virtual bool Do_cboMagnifyClick() = 0;
    virtual void Do_cboGlassClick() = 0;
    virtual void Do_cmdGlassClick() = 0;
    virtual void Do_ckbFitInClick() = 0;
    virtual void Do_imgUpperLeftClick(int16_t Index) = 0;
    virtual void Do_imgLowerRightClick(int16_t Index) = 0;
    virtual void Do_imgPanoramicClick(int16_t Index) = 0;
    virtual void do_imgFullScreenViewClick() = 0;
    virtual void do_cmdPalette256Click() = 0;
    virtual void Do_cmdRegionOperation(int16_t Index) = 0;
    virtual void Do_cmdColorPickDesktop() = 0;

    // ---- tool-palette notifications --------------------------------------------------------------
    virtual void Notify_SetScrollOp_FromMDI() = 0;
    virtual void Notify_BrushSize_FromMDI() = 0;
    virtual void Notify_BrushStyle_FromMDI(int16_t Index) = 0;
    virtual void Notify_BrushTranslucencyPercent_FromMDI() = 0;
    virtual void Notify_CustomBrushShape_FromMDI() = 0;
    virtual void Notify_CustomBrushApplyManner_FromMDI() = 0;
    virtual void Do_cmdCustomBrushClick() = 0;
    virtual void Do_cmdCustomPatternClick() = 0;
    virtual void Do_cmdStampLoadClick(int16_t Index) = 0;
    virtual void Notify_EraseOrFilterPixels_FromMDI(int16_t Index) = 0;
    virtual void Notify_ErasePaintColorRef_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_FilterPixelsType_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_FilterPixelsWeight_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_SprayDensity_FromMDI() = 0;
    virtual void Notify_SprayTranslucencyPercent_FromMDI() = 0;
    virtual void Notify_FillPattern_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_LineType_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_LineOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_RectangleOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_OvalOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_PolygonOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_BezierOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_ArcOpacity_FromMDI(double inValue) = 0;
    virtual void Notify_BezierRoundCap_FromMDI(bool inRound) = 0;
    virtual void Notify_ArcType_FromMDI(int16_t Index) = 0;
    virtual void Notify_WavyLineAmptitude_FromMDI(double inValue) = 0;
    virtual void Notify_WavyLineNumOfCycle_FromMDI(double inValue) = 0;
    virtual void Notify_RectangleType_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_OvalType_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_OvalOverEdgeAllowed_FromMDI(bool inAllow) = 0;
    virtual void Notify_OvalSpanWidth_FromMDI(int16_t inVal) = 0;
    virtual void Notify_OvalShadeSpanWidth_FromMDI(int16_t inVal) = 0;
    virtual void Notify_LassoIsAlternate_FromMDI(bool inYesNo) = 0;
    virtual void Notify_LassoMarkPen_FromMDI(int16_t inIndex) = 0;
    virtual void Notify_StampTopLeft_FromMDI(bool inYesNo) = 0;
    virtual void Notify_StampStyle_FromMDI(int16_t Index) = 0;
    virtual void Notify_StampTextureWeight_FromMDI(float inWeight) = 0;
    virtual void Notify_PolygonOperationType_FromMDI() = 0;
    virtual void Notify_PolygonDrawMethod_FromMDI(int16_t Index) = 0;
    virtual void Notify_PolygonSetting_FromMDI(int16_t Index) = 0;
    virtual void Notify_ColorToUse_FromMDI() = 0;
    virtual void Notify_SecondColor_FromMDI() = 0;
    virtual void Notify_No_BezierOp_FromMDI() = 0;

    // ---- the document refreshes the main window -----------------------------------------------------
    virtual void updateEditButtons() = 0;
    virtual void UpdateAllowableMenusForScreenMode() = 0;
    virtual void Do_UpdateGlassButton() = 0;
    virtual void Do_UpdateModeChange() = 0;
    virtual void testSetZoomButtons() = 0;

    // ---- the canvas, read and set directly ----------------------------------------------------------
    virtual int16_t CanvasOp() const = 0;
    virtual bool RegionMoveReady() const = 0;
    virtual bool LassoIsAlternate() const = 0;
    virtual bool RegionPastedOrMoved() const = 0;
    virtual bool FitInView() const = 0;
    virtual void setFitInView(bool inFit) = 0;
    virtual void ViewportResize() = 0;
};
