/*
 * Stands in for a document window by turning the calls made on it into text. An acting override
 * passes its name and arguments to record, whose text overloads format the values, and the entry
 * is appended to calls. A test then compares the log, picks out one member's entries with callsOf,
 * or empties it with clear between steps. The const queries read public fields and leave no entry.
 * Just two overrides, setDocumentLeft and setFitInView, change what a query later answers.
 */
#pragma once
// A document window for tests of the windows that call the active document: it writes down every
// call it receives, as the member's name followed by its arguments in brackets
// ("Notify_LineType_FromMDI(8)"), and answers the canvas queries from fields a test sets.
#include "app/IDocumentWindow.h"

#include <QString>
#include <QStringList>

// The virtual base lets a class that also reaches IDocumentWindow by a second virtual path share
// one interface object with this one.
class RecordingDocument : public virtual IDocumentWindow {
public:
    // Entries stand in the order of the calls, so comparing the whole list checks sequence as well
    // as content.
    QStringList calls;
    // Answers of the canvas queries and of the members that return a result.
    int16_t canvasOp = 20;
    // A test sets the region and lasso answers itself; neither Do_cmdRegionOperation nor
    // Notify_LassoIsAlternate_FromMDI updates them.
    bool regionMoveReady = false;
    bool lassoIsAlternate = false;
    bool regionPastedOrMoved = false;
    // Written by setFitInView too, so a value set by a test lasts until the code under test calls
    // that.
    bool fitInView = false;
    double left = 0;
    bool loadResult = true;
    bool replaceAnswer = true; // ConfirmReplaceImage's answer
    // Shared by Do_cmdZoomClick and Do_cboMagnifyClick: to let one succeed and the other fail,
    // change it between the calls.
    bool zoomResult = true;

    // Empties the log and nothing else: the answers, left and fitInView keep their values, so a
    // test that reuses the object must reset those itself.
    void clear() { calls.clear(); }
    // The calls of one member (by name, without arguments).
    QStringList callsOf(const QString &name) const;

    // Opens nothing, so the path need not exist. With "a.gif", 1 and true the entry is
    // "LoadOpenFile(a.gif, 1, true)", and the caller gets loadResult.
    bool LoadOpenFile(const QString &inFileSpec, int16_t inType, bool inUpdateFileHistory) override {
        record(QStringLiteral("LoadOpenFile"), inFileSpec, inType, inUpdateFileHistory);
        return loadResult;
    }
    // Without arguments the entry is the bare name, "doFileNew" and not "doFileNew()", which an
    // exact comparison has to match.
    void doFileNew() override { record(QStringLiteral("doFileNew")); }
    void doFileOpen() override { record(QStringLiteral("doFileOpen")); }
    void mnuFileBrowseSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuFileBrowseSub_Click"), Index);
    }
    void mnuIconEditorSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuIconEditorSub_Click"), Index);
    }
    void mnuAnimatedGIFNewSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuAnimatedGIFNewSub_Click"), Index);
    }
    void mnuAnimatedGIFOpen_Click() override { record(QStringLiteral("mnuAnimatedGIFOpen_Click")); }
    // No dirty state is kept; the last MarkDirty entry in the log tells which value came last.
    void MarkDirty(bool inDirty) override { record(QStringLiteral("MarkDirty"), inDirty); }
    // Replies at once without asking anyone, so a test takes the refusal path by setting
    // replaceAnswer to false beforehand.
    bool ConfirmReplaceImage() override {
        record(QStringLiteral("ConfirmReplaceImage"));
        return replaceAnswer;
    }
    void prepareRedo() override { record(QStringLiteral("prepareRedo")); }
    // A const member can't append to calls, so reading the position leaves no entry.
    double DocumentLeft() const override { return left; }
    // Stores the value as well as logging it, so code that moves the document and reads it back
    // sees its own change: 12.5 logs "setDocumentLeft(12.5)" and DocumentLeft() then returns 12.5.
    void setDocumentLeft(double inLeft) override {
        record(QStringLiteral("setDocumentLeft"), inLeft);
        left = inLeft;
    }
    void NotifyMDIFormMove() override { record(QStringLiteral("NotifyMDIFormMove")); }
    // Picking a tool here does not change canvasOp; a test that needs CanvasOp() to follow the
    // click sets the field itself.
    void Do_imgToolsClick(int16_t Index) override { record(QStringLiteral("Do_imgToolsClick"), Index); }
    void mnuEditUndoAll_Click() override { record(QStringLiteral("mnuEditUndoAll_Click")); }
    void mnuEditUndo_Click() override { record(QStringLiteral("mnuEditUndo_Click")); }
    void mnuEditRedo_Click() override { record(QStringLiteral("mnuEditRedo_Click")); }
    void mnuEditCut_Click() override { record(QStringLiteral("mnuEditCut_Click")); }
    void mnuEditCopy_Click() override { record(QStringLiteral("mnuEditCopy_Click")); }
    void mnuEditPaste_Click() override { record(QStringLiteral("mnuEditPaste_Click")); }
    void mnuEditPasteTransparentSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuEditPasteTransparentSub_Click"), Index);
    }
    void mnuEffectsBrightenSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuEffectsBrightenSub_Click"), Index);
    }
    void mnuEffectsDarkenSub_Click(int16_t Index) override {
        record(QStringLiteral("mnuEffectsDarkenSub_Click"), Index);
    }
    void Do_mnuRotateSubClick(int16_t Index) override {
        record(QStringLiteral("Do_mnuRotateSubClick"), Index);
    }
    bool Do_cmdZoomClick(int16_t Index) override {
        record(QStringLiteral("Do_cmdZoomClick"), Index);
        return zoomResult;
    }
    bool Do_cboMagnifyClick() override {
        record(QStringLiteral("Do_cboMagnifyClick"));
        return zoomResult;
    }
    void Do_cboGlassClick() override { record(QStringLiteral("Do_cboGlassClick")); }
    void Do_cmdGlassClick() override { record(QStringLiteral("Do_cmdGlassClick")); }
    void Do_ckbFitInClick() override { record(QStringLiteral("Do_ckbFitInClick")); }
    void Do_imgUpperLeftClick(int16_t Index) override {
        record(QStringLiteral("Do_imgUpperLeftClick"), Index);
    }
    void Do_imgLowerRightClick(int16_t Index) override {
        record(QStringLiteral("Do_imgLowerRightClick"), Index);
    }
    void Do_imgPanoramicClick(int16_t Index) override {
        record(QStringLiteral("Do_imgPanoramicClick"), Index);
    }
    void do_imgFullScreenViewClick() override { record(QStringLiteral("do_imgFullScreenViewClick")); }
    void do_cmdPalette256Click() override { record(QStringLiteral("do_cmdPalette256Click")); }
    void Do_cmdRegionOperation(int16_t Index) override {
        record(QStringLiteral("Do_cmdRegionOperation"), Index);
    }
    void Do_cmdColorPickDesktop() override { record(QStringLiteral("Do_cmdColorPickDesktop")); }
    void Notify_SetScrollOp_FromMDI() override { record(QStringLiteral("Notify_SetScrollOp_FromMDI")); }
    // The call carries no value, so the entry proves that the notice came but not which size was
    // in force.
    void Notify_BrushSize_FromMDI() override { record(QStringLiteral("Notify_BrushSize_FromMDI")); }
    void Notify_BrushStyle_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_BrushStyle_FromMDI"), Index);
    }
    void Notify_BrushTranslucencyPercent_FromMDI() override {
        record(QStringLiteral("Notify_BrushTranslucencyPercent_FromMDI"));
    }
    void Notify_CustomBrushShape_FromMDI() override {
        record(QStringLiteral("Notify_CustomBrushShape_FromMDI"));
    }
    void Notify_CustomBrushApplyManner_FromMDI() override {
        record(QStringLiteral("Notify_CustomBrushApplyManner_FromMDI"));
    }
    void Do_cmdCustomBrushClick() override { record(QStringLiteral("Do_cmdCustomBrushClick")); }
    void Do_cmdCustomPatternClick() override { record(QStringLiteral("Do_cmdCustomPatternClick")); }
    void Do_cmdStampLoadClick(int16_t Index) override {
        record(QStringLiteral("Do_cmdStampLoadClick"), Index);
    }
    void Notify_EraseOrFilterPixels_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_EraseOrFilterPixels_FromMDI"), Index);
    }
    void Notify_ErasePaintColorRef_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_ErasePaintColorRef_FromMDI"), inIndex);
    }
    void Notify_FilterPixelsType_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_FilterPixelsType_FromMDI"), inIndex);
    }
    void Notify_FilterPixelsWeight_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_FilterPixelsWeight_FromMDI"), inIndex);
    }
    void Notify_SprayDensity_FromMDI() override { record(QStringLiteral("Notify_SprayDensity_FromMDI")); }
    void Notify_SprayTranslucencyPercent_FromMDI() override {
        record(QStringLiteral("Notify_SprayTranslucencyPercent_FromMDI"));
    }
    void Notify_FillPattern_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_FillPattern_FromMDI"), inIndex);
    }
    void Notify_LineType_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_LineType_FromMDI"), inIndex);
    }
    // Whole doubles are logged without a decimal point: 0.5 gives
    // "Notify_LineOpacity_FromMDI(0.5)", but 1.0 gives "Notify_LineOpacity_FromMDI(1)".
    void Notify_LineOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_LineOpacity_FromMDI"), inValue);
    }
    void Notify_RectangleOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_RectangleOpacity_FromMDI"), inValue);
    }
    void Notify_OvalOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_OvalOpacity_FromMDI"), inValue);
    }
    void Notify_PolygonOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_PolygonOpacity_FromMDI"), inValue);
    }
    void Notify_BezierOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_BezierOpacity_FromMDI"), inValue);
    }
    void Notify_ArcOpacity_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_ArcOpacity_FromMDI"), inValue);
    }
    void Notify_BezierRoundCap_FromMDI(bool inRound) override {
        record(QStringLiteral("Notify_BezierRoundCap_FromMDI"), inRound);
    }
    void Notify_ArcType_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_ArcType_FromMDI"), Index);
    }
    void Notify_WavyLineAmptitude_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_WavyLineAmptitude_FromMDI"), inValue);
    }
    void Notify_WavyLineNumOfCycle_FromMDI(double inValue) override {
        record(QStringLiteral("Notify_WavyLineNumOfCycle_FromMDI"), inValue);
    }
    void Notify_RectangleType_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_RectangleType_FromMDI"), inIndex);
    }
    void Notify_OvalType_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_OvalType_FromMDI"), inIndex);
    }
    void Notify_OvalOverEdgeAllowed_FromMDI(bool inAllow) override {
        record(QStringLiteral("Notify_OvalOverEdgeAllowed_FromMDI"), inAllow);
    }
    void Notify_OvalSpanWidth_FromMDI(int16_t inVal) override {
        record(QStringLiteral("Notify_OvalSpanWidth_FromMDI"), inVal);
    }
    void Notify_OvalShadeSpanWidth_FromMDI(int16_t inVal) override {
        record(QStringLiteral("Notify_OvalShadeSpanWidth_FromMDI"), inVal);
    }
    void Notify_LassoIsAlternate_FromMDI(bool inYesNo) override {
        record(QStringLiteral("Notify_LassoIsAlternate_FromMDI"), inYesNo);
    }
    void Notify_LassoMarkPen_FromMDI(int16_t inIndex) override {
        record(QStringLiteral("Notify_LassoMarkPen_FromMDI"), inIndex);
    }
    void Notify_StampTopLeft_FromMDI(bool inYesNo) override {
        record(QStringLiteral("Notify_StampTopLeft_FromMDI"), inYesNo);
    }
    void Notify_StampStyle_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_StampStyle_FromMDI"), Index);
    }
    // The float picks its own text overload; 0.1f is logged as 0.1, since six significant digits
    // hide the float's rounding error.
    void Notify_StampTextureWeight_FromMDI(float inWeight) override {
        record(QStringLiteral("Notify_StampTextureWeight_FromMDI"), inWeight);
    }
    void Notify_PolygonOperationType_FromMDI() override {
        record(QStringLiteral("Notify_PolygonOperationType_FromMDI"));
    }
    void Notify_PolygonDrawMethod_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_PolygonDrawMethod_FromMDI"), Index);
    }
    void Notify_PolygonSetting_FromMDI(int16_t Index) override {
        record(QStringLiteral("Notify_PolygonSetting_FromMDI"), Index);
    }
    void Notify_ColorToUse_FromMDI() override { record(QStringLiteral("Notify_ColorToUse_FromMDI")); }
    void Notify_SecondColor_FromMDI() override { record(QStringLiteral("Notify_SecondColor_FromMDI")); }
    void Notify_No_BezierOp_FromMDI() override { record(QStringLiteral("Notify_No_BezierOp_FromMDI")); }
    void updateEditButtons() override { record(QStringLiteral("updateEditButtons")); }
    void UpdateAllowableMenusForScreenMode() override {
        record(QStringLiteral("UpdateAllowableMenusForScreenMode"));
    }
    void Do_UpdateGlassButton() override { record(QStringLiteral("Do_UpdateGlassButton")); }
    void Do_UpdateModeChange() override { record(QStringLiteral("Do_UpdateModeChange")); }
    void testSetZoomButtons() override { record(QStringLiteral("testSetZoomButtons")); }
    int16_t CanvasOp() const override { return canvasOp; }
    bool RegionMoveReady() const override { return regionMoveReady; }
    bool LassoIsAlternate() const override { return lassoIsAlternate; }
    bool RegionPastedOrMoved() const override { return regionPastedOrMoved; }
    bool FitInView() const override { return fitInView; }
    // Logs even when the value is unchanged, so two calls with true give two entries.
    void setFitInView(bool inFit) override {
        record(QStringLiteral("setFitInView"), inFit);
        fitInView = inFit;
    }
    void ViewportResize() override { record(QStringLiteral("ViewportResize")); }

private:
    static QString text(int16_t v) { return QString::number(v); }
    static QString text(int32_t v) { return QString::number(v); }
    // QString::number formats a double with six significant digits by default, so 0.12345678 is
    // logged as 0.123457 and values that differ beyond that look the same.
    static QString text(double v) { return QString::number(v); }
    static QString text(float v) { return QString::number(v); }
    // Without this overload a bool would be promoted to int32_t and logged as 1 or 0.
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // Strings go in unquoted: an empty path leaves a gap, as in "LoadOpenFile(, 1, true)", and a
    // comma inside a path looks like a separator.
    static QString text(const QString &v) { return v; }
    // Chosen over the template for a lone name, because a non-template function wins when both
    // match equally; that keeps empty brackets out of the log.
    void record(const QString &name) { calls << name; }
    // Argument types must suit a text overload. A string literal would turn into bool and be
    // logged as true, so pass a QString; a type such as int64_t fits no overload best and fails to
    // compile.
    template <class... A> void record(const QString &name, const A &...a) {
        // Expansion inside braces is evaluated left to right, so parts follow the order of the
        // arguments.
        QStringList parts{text(a)...};
        // callsOf looks for the name followed directly by this opening bracket, so a change to the
        // format must be made there too.
        calls << name + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
};
