// The main window's palette and toolbar controls handed to the document windows.
#include "shell/MainWindowControlsOf.h"

#include "shell/frmQvMainPro.h"

// Gathers into one MainWindowControls the addresses of the main window, its palette's and
// toolbar's controls, and a callable that switches the palette's option frame. Nothing is copied
// but pointers, so the result is only usable while the frmQvMainPro it was built from exists.
// InstallMainWindowControls keeps one such set and registers it through SetMainControls, or
// withdraws it when given null.
MainWindowControls MainWindowControlsOf(frmQvMainPro &w) {
    MainToolPalette &p = w.palette;
    MainToolbar &t = w.toolbar;
    MainWindowControls c;
    c.mainForm = &w;
    // The capture refers to the palette object inside the window, not to a local of this function,
    // so the callable still works after the return, for as long as the window lives.
    c.SetOptionFrame = [&p](int16_t i) { p.SetOptionFrame(i); };
    c.imgTools = &p.imgTools;
    c.shpTool = &p.shpTool;
    c.fraOption = &p.fraOption;
    // The left container belongs to the window itself; the controls around it come from the
    // palette.
    c.picContainerLeft = &w.picContainerLeft;
    c.picGridContainer = &p.picGridContainer;
    c.picGrid = &p.picGrid;
    c.picGridColor = &p.picGridColor;
    c.lblRGB = &p.lblRGB;
    c.PicRGB = &p.PicRGB;
    c.cboBrushSize = &p.cboBrushSize;
    c.picColorToUse = &p.picColorToUse;
    c.optBrushStyle = &p.optBrushStyle;
    c.cboBrushTranslucencyPercent = &p.cboBrushTranslucencyPercent;
    c.cboCustomBrushShape = &p.cboCustomBrushShape;
    c.cboCustomBrushApplyManner = &p.cboCustomBrushApplyManner;
    c.picCustomBrush = &p.picCustomBrush;
    c.picCustomBrushMask = &p.picCustomBrushMask;
    c.optEraseOrFilterPixels = &p.optEraseOrFilterPixels;
    c.cboErasePaintColorRef = &p.cboErasePaintColorRef;
    c.cboFilterPixelsType = &p.cboFilterPixelsType;
    c.cboFilterPixelsWeight = &p.cboFilterPixelsWeight;
    c.optFillPattern = &p.optFillPattern;
    c.picCustomPattern = &p.picCustomPattern;
    c.cboPolygonOpacity = &p.cboPolygonOpacity;
    c.cboPolygonOperationType = &p.cboPolygonOperationType;
    c.optPolygonDrawMethod = &p.optPolygonDrawMethod;
    c.cboPolygonSetting = &p.cboPolygonSetting;
    c.cmdAdjPolygonAngle = &p.cmdAdjPolygonAngle;
    c.picPolygonAutoSpecimen = &p.picPolygonAutoSpecimen;
    c.optLineType = &p.optLineType;
    c.imgToolOptionLine = &p.imgToolOptionLine;
    c.cboLineOpacity = &p.cboLineOpacity;
    c.cboAmplitude = &p.cboAmplitude;
    c.cboNumOfCycle = &p.cboNumOfCycle;
    c.optArcType = &p.optArcType;
    c.cboArcOpacity = &p.cboArcOpacity;
    c.optBezierCap = &p.optBezierCap;
    c.cboBezierOpacity = &p.cboBezierOpacity;
    c.optRectangleType = &p.optRectangleType;
    c.imgRectangleOption = &p.imgRectangleOption;
    c.cboRectangleOpacity = &p.cboRectangleOpacity;
    c.optOvalType = &p.optOvalType;
    c.imgOvalType = &p.imgOvalType;
    c.cboOvalOpacity = &p.cboOvalOpacity;
    c.ckbOvalOverEdgeAllowed = &p.ckbOvalOverEdgeAllowed;
    c.cboOvalSpanWidth = &p.cboOvalSpanWidth;
    c.cboOvalShadeSpanWidth = &p.cboOvalShadeSpanWidth;
    c.lblOvalShadeSpanWidth = &p.lblOvalShadeSpanWidth;
    c.picStamp = &p.picStamp;
    c.picStampMask = &p.picStampMask;
    c.ckbStampTopLeft = &p.ckbStampTopLeft;
    c.cboStampStyle = &p.cboStampStyle;
    c.cboStampTextureWeight = &p.cboStampTextureWeight;
    c.cboSprayDensity = &p.cboSprayDensity;
    c.cboSprayTranslucencyPercent = &p.cboSprayTranslucencyPercent;
    c.optLassoFillMode = &p.optLassoFillMode;
    c.cboLassoMarkPen = &p.cboLassoMarkPen;
    c.cmdZoom = &t.cmdZoom;
    c.cboMagnify = &t.cboMagnify;
    c.txbZoomScale = &t.txbZoomScale;
    c.ckbFitIn = &t.ckbFitIn;
    c.cmdGlass = &t.cmdGlass;
    c.cboGlass = &t.cboGlass;
    c.imgUpperLeft = &t.imgUpperLeft;
    c.imgLowerRight = &t.imgLowerRight;
    c.imgPanoramic = &t.imgPanoramic;
    c.imgFullScreenView = &t.imgFullScreenView;
    c.cmdEditTB = &t.cmdEditTB;
    c.cmdRotate = &t.cmdRotate;
    return c;
}

// Call it with null before the window is destroyed, since the registered pointers lead into that
// window.
void InstallMainWindowControls(frmQvMainPro *w) {
    // Static because its address is handed on and has to stay valid after this call. A second
    // install overwrites the same object, so whoever holds the pointer then sees the new window's
    // controls.
    static MainWindowControls controls;
    if (!w) {
        SetMainControls(nullptr);
        return;
    }
    controls = MainWindowControlsOf(*w);
    SetMainControls(&controls);
}
