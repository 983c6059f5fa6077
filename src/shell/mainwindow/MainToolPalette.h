#pragma once
// The tool palette of the main window: the toolbox of tool pictures with its two highlight
// rectangles, the brush size, the two colour swatches with their buttons, and the fifteen tool
// option frames. It keeps no document state: every setting is a control's state, and each change
// is passed on to the active document (through IPaletteHost), which reads the controls back.
//
// While gSettingControls is -1 (code changing palette controls) the list handlers and some option
// handlers return without telling the document; the line, rectangle, oval and erase-or-filter
// option handlers, the polygon draw-method handler and the oval over-edge check box tell it
// regardless.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <array>
#include <cstdint>

class IDocumentWindow;
class IPaletteHost;

class MainToolPalette {
public:
    static constexpr int16_t kToolCount = 20;
    static constexpr int16_t kOptionFrameCount = 15;

    // The tooltip of each tool picture.
    static const std::array<const char *, kToolCount> kToolTips;

    // Builds the palette on its container (a picture box scaled in pixels, picContainerLeft).
    MainToolPalette(ui::Container &host, IPaletteHost &window);
    ~MainToolPalette();
    MainToolPalette(const MainToolPalette &) = delete;
    MainToolPalette &operator=(const MainToolPalette &) = delete;

    // The swatch colours from the settings file; gNewSwatchColor then holds the first colour.
    void LoadColors(int32_t inFirst, int32_t inSecond);
    // The text of the three region help pictures.
    static QString RegionHelpText();

private:
    ui::Container &host_;
    IPaletteHost &window_;

public:
    // ---- frames ----------------------------------------------------------------------------------
    ui::Frame fraToolbox;
    ui::ControlArray<ui::Frame> fraBrushAndColors{QStringLiteral("fraBrushAndColors")};
    ui::ControlArray<ui::Frame> fraOption{QStringLiteral("fraOption")};

private:
    bool buildFrames();
    bool framesBuilt_ = buildFrames(); // before the controls below are placed in the frames

public:
    // ---- toolbox ---------------------------------------------------------------------------------
    ui::ControlArray<ui::Image> imgTools{QStringLiteral("imgTools")};
    ui::ControlArray<ui::Shape> shpTool{QStringLiteral("shpTool")};
    ui::PictureBox picGridContainer;
    ui::PictureBox picCustomBrushMask;
    ui::PictureBox picStampMask;
    // The pixel readout inside picGridContainer (shown by the document for the fill and
    // replace-colour tools): the zoom box, the RGB text, the three channel boxes and the colour.
    ui::PictureBox picGrid;
    ui::Label lblRGB;
    ui::ControlArray<ui::PictureBox> PicRGB{QStringLiteral("PicRGB")};
    ui::PictureBox picGridColor;

    // ---- brush -----------------------------------------------------------------------------------
    ui::ComboBox cboBrushSize;
    ui::ControlArray<ui::CommandButton> cmdAdjBrushSize{QStringLiteral("cmdAdjBrushSize")};
    ui::Image imgPencil;

    // ---- colours ---------------------------------------------------------------------------------
    ui::ControlArray<ui::PictureBox> picColorToUse{QStringLiteral("picColorToUse")};
    ui::Shape shpFirstColor;
    ui::ControlArray<ui::CommandButton> cmdColorChart{QStringLiteral("cmdColorChart")};
    ui::ControlArray<ui::CommandButton> cmdPalette256{QStringLiteral("cmdPalette256")};
    ui::ControlArray<ui::CommandButton> cmdPaletteWebSafe{QStringLiteral("cmdPaletteWebSafe")};
    ui::Image imgBlackAndWhite;
    ui::Image imgSwapColor;
    ui::Image imgCopyColorValues;

    // ---- frame 0: brush style --------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optBrushStyle{QStringLiteral("optBrushStyle")};
    ui::ControlArray<ui::Image> imgBrushStyle{QStringLiteral("imgBrushStyle")};
    ui::Label lblBrushOpacity;
    ui::ComboBox cboBrushTranslucencyPercent;
    ui::ComboBox cboCustomBrushShape;
    ui::ComboBox cboCustomBrushApplyManner;
    ui::CommandButton cmdCustomBrush;
    ui::PictureBox picCustomBrush;

    // ---- frame 1: erase or filter ----------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optEraseOrFilterPixels{QStringLiteral("optEraseOrFilterPixels")};
    ui::ComboBox cboErasePaintColorRef;
    ui::Image imgToErasePaintWhite;
    ui::Label lblEraseTool;
    ui::ComboBox cboFilterPixelsType;
    ui::ComboBox cboFilterPixelsWeight;

    // ---- frame 2: fill pattern -------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optFillPattern{QStringLiteral("optFillPattern")};
    ui::ControlArray<ui::Image> imgPatternOption{QStringLiteral("imgPatternOption")};
    ui::CommandButton cmdCustomPattern;
    ui::PictureBox picCustomPattern;

    // ---- frame 3: polygon ------------------------------------------------------------------------
    ui::Label lblPolygonOpacity;
    ui::ComboBox cboPolygonOpacity;
    ui::ComboBox cboPolygonOperationType;
    ui::ControlArray<ui::OptionButton> optPolygonDrawMethod{QStringLiteral("optPolygonDrawMethod")};
    ui::ControlArray<ui::Label> lblPolygonSetting{QStringLiteral("lblPolygonSetting")};
    ui::ControlArray<ui::ComboBox> cboPolygonSetting{QStringLiteral("cboPolygonSetting")};
    ui::ControlArray<ui::CommandButton> cmdAdjPolygonAngle{QStringLiteral("cmdAdjPolygonAngle")};
    ui::PictureBox picPolygonAutoSpecimen;

    // ---- frame 4: line type ----------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optLineType{QStringLiteral("optLineType")};
    ui::ControlArray<ui::Image> imgToolOptionLine{QStringLiteral("imgToolOptionLine")};
    ui::Label lblAntialiased;
    ui::Label lblLineOpacity;
    ui::ComboBox cboLineOpacity;
    ui::Label lblAmplitude;
    ui::ComboBox cboAmplitude;
    ui::Label lblNumOfCycle;
    ui::ComboBox cboNumOfCycle;

    // ---- frame 5: arc ----------------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optArcType{QStringLiteral("optArcType")};
    ui::Label lblArcOpacity;
    ui::ComboBox cboArcOpacity;

    // ---- frame 6: Bezier -------------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optBezierCap{QStringLiteral("optBezierCap")};
    ui::Label lblBezierOpacity;
    ui::ComboBox cboBezierOpacity;

    // ---- frame 7: rectangle ----------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optRectangleType{QStringLiteral("optRectangleType")};
    ui::ControlArray<ui::Image> imgRectangleOption{QStringLiteral("imgRectangleOption")};
    ui::Label lblRectangleOpacity;
    ui::ComboBox cboRectangleOpacity;
    ui::Label lblRectangleNote;

    // ---- frame 8: oval ---------------------------------------------------------------------------
    ui::ControlArray<ui::OptionButton> optOvalType{QStringLiteral("optOvalType")};
    ui::ControlArray<ui::Image> imgOvalType{QStringLiteral("imgOvalType")};
    ui::Label lblOvalOpacity;
    ui::ComboBox cboOvalOpacity;
    ui::CheckBox ckbOvalOverEdgeAllowed;
    ui::Label lblOvalSpanWidth;
    ui::ComboBox cboOvalSpanWidth;
    ui::Label lblOvalShadeSpanWidth;
    ui::ComboBox cboOvalShadeSpanWidth;

    // ---- frame 9: stamp --------------------------------------------------------------------------
    ui::PictureBox picStamp;
    ui::ControlArray<ui::CommandButton> cmdStampLoad{QStringLiteral("cmdStampLoad")};
    ui::CheckBox ckbStampTopLeft;
    ui::ComboBox cboStampStyle;
    ui::Label lblStampTextureWeight;
    ui::ComboBox cboStampTextureWeight;

    // ---- frame 10: spray -------------------------------------------------------------------------
    ui::Label lblSprayDensity;
    ui::ComboBox cboSprayDensity;
    ui::Label lblSprayOpacity;
    ui::ComboBox cboSprayTranslucencyPercent;
    ui::Label lblSprayNozzle;

    // ---- frames 11 to 14: regions, lasso, colour picker --------------------------------------------
    ui::ControlArray<ui::CommandButton> cmdRegionOperation{QStringLiteral("cmdRegionOperation")};
    ui::ControlArray<ui::Image> imgHelpRegion{QStringLiteral("imgHelpRegion")};
    ui::ControlArray<ui::OptionButton> optLassoFillMode{QStringLiteral("optLassoFillMode")};
    ui::ComboBox cboLassoMarkPen;
    ui::CommandButton cmdColorPickDesktop;

    // ---- state -----------------------------------------------------------------------------------
    // -1 while a rejected "Custom" choice is put back to option 0.
    bool mRevertingOption = false;

    // ---- tool selection ------------------------------------------------------------------------------
    void imgTools_Click(int16_t Index);
    void FlatAllToolsImages();
    void SetOptionFrame(int16_t inIndex);
    // The selected tool picture, or -1.
    int16_t SelectedTool() const;
    // The visible option frame, or -1.
    int16_t VisibleOptionFrame() const;
    // A tool picture chosen by the active document's own rule (its Do_imgToolsClick): it toggles
    // the picture (picture 19 clears every tool), places the highlights, adjusts and shows the
    // tool's option frame and selects the canvas tool. Returns that canvas tool (20 when no tool is
    // left selected, or no document is open).
    int16_t SelectTool(int16_t Index);
    void cboBrushSize_Click();
    void cmdAdjBrushSize_Click(int16_t Index);
    void imgPencil_Click();

    // ---- option frames -------------------------------------------------------------------------------
    void optBrushStyle_Click(int16_t Index);
    void imgBrushStyle_Click(int16_t Index);
    void cboBrushTranslucencyPercent_Click();
    void cboCustomBrushShape_Click();
    void cboCustomBrushApplyManner_Click();
    void cmdCustomBrush_Click();
    void optEraseOrFilterPixels_Click(int16_t Index);
    void cboErasePaintColorRef_Click();
    void cboFilterPixelsType_Click();
    void cboFilterPixelsWeight_Click();
    void optFillPattern_Click(int16_t Index);
    void imgPatternOption_Click(int16_t Index);
    void cmdCustomPattern_Click();
    void optLineType_Click(int16_t Index);
    void imgToolOptionLine_Click(int16_t Index);
    void cboLineOpacity_Click();
    void cboAmplitude_Click();
    void cboNumOfCycle_Click();
    void optArcType_Click(int16_t Index);
    void cboArcOpacity_Click();
    void optBezierCap_Click(int16_t Index);
    void cboBezierOpacity_Click();
    void optRectangleType_Click(int16_t Index);
    void imgRectangleOption_Click(int16_t Index);
    void cboRectangleOpacity_Click();
    void optOvalType_Click(int16_t Index);
    void imgOvalType_Click(int16_t Index);
    void cboOvalOpacity_Click();
    void ckbOvalOverEdgeAllowed_Click();
    void cboOvalSpanWidth_Click();
    void cboOvalShadeSpanWidth_Click();
    void cmdStampLoad_Click(int16_t Index);
    void ckbStampTopLeft_Click();
    void cboStampStyle_Click();
    void cboStampTextureWeight_Click();
    void cboSprayDensity_Click();
    void cboSprayTranslucencyPercent_Click();
    void cmdRegionOperation_Click(int16_t Index);
    void imgHelpRegion_Click(int16_t Index);
    void optLassoFillMode_Click(int16_t Index);
    void cboLassoMarkPen_Click();
    void cmdColorPickDesktop_Click();

    // ---- polygon -------------------------------------------------------------------------------------
    void cboPolygonOperationType_Click();
    void optPolygonDrawMethod_Click(int16_t Index);
    void cboPolygonSetting_Click(int16_t Index);
    void cmdAdjPolygonAngle_Click(int16_t Index);
    void cboPolygonOpacity_Click();
    void DrawPolygonSpecimen();
    bool PolygonAutoChosen() const { return optPolygonDrawMethod(1).Value(); }

    // ---- colours -------------------------------------------------------------------------------------
    void updateColorToUse();
    void imgBlackAndWhite_Click();
    void imgSwapColor_Click();
    void cmdColorChart_Click(int16_t Index);
    void cmdPalette256_Click(int16_t Index);
    void cmdPaletteWebSafe_Click(int16_t Index);
    void picColorToUse_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgCopyColorValues_Click();
    void ShowColorValues(int16_t inSwatch, bool inCopyMode);

private:
    IDocumentWindow *doc() const;
    void divertFocus();
    void placeControls();
    void fillLists();
    void setTooltips();
    void connectHandlers();
    void setPictures();
};
