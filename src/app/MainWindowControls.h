#pragma once
// The main window's controls that a document window reads and sets while it turns the tool palette
// and the toolbar into the state of its canvas: the tool pictures and their highlights, the option
// frames and their lists, option buttons and pictures, the colour swatches, the pixel readout, the
// zoom, glass and quick-scroll controls, the edit and rotate buttons and the left tool panel. The
// main window host hands them over (IMainWindowHost::Controls); while it has none (nullptr) a
// document works on its canvas alone.
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <functional>

struct MainWindowControls {
    template <class T> using Array = ui::ControlArray<T>;

    ui::Form *mainForm = nullptr;
    // Shows option frame inIndex alone (-1 hides every frame), as the palette lays it out.
    std::function<void(int16_t)> SetOptionFrame;

    // ---- tool palette ----------------------------------------------------------------------------
    Array<ui::Image> *imgTools = nullptr;
    Array<ui::Shape> *shpTool = nullptr;
    Array<ui::Frame> *fraOption = nullptr;
    ui::PictureBox *picContainerLeft = nullptr;
    ui::PictureBox *picGridContainer = nullptr, *picGrid = nullptr, *picGridColor = nullptr;
    ui::Label *lblRGB = nullptr;
    Array<ui::PictureBox> *PicRGB = nullptr;
    ui::ComboBox *cboBrushSize = nullptr;
    Array<ui::PictureBox> *picColorToUse = nullptr;
    Array<ui::OptionButton> *optBrushStyle = nullptr;
    ui::ComboBox *cboBrushTranslucencyPercent = nullptr, *cboCustomBrushShape = nullptr,
                 *cboCustomBrushApplyManner = nullptr;
    ui::PictureBox *picCustomBrush = nullptr, *picCustomBrushMask = nullptr;
    Array<ui::OptionButton> *optEraseOrFilterPixels = nullptr;
    ui::ComboBox *cboErasePaintColorRef = nullptr, *cboFilterPixelsType = nullptr,
                 *cboFilterPixelsWeight = nullptr;
    Array<ui::OptionButton> *optFillPattern = nullptr;
    ui::PictureBox *picCustomPattern = nullptr;
    ui::ComboBox *cboPolygonOpacity = nullptr, *cboPolygonOperationType = nullptr;
    Array<ui::OptionButton> *optPolygonDrawMethod = nullptr;
    Array<ui::ComboBox> *cboPolygonSetting = nullptr;
    Array<ui::CommandButton> *cmdAdjPolygonAngle = nullptr;
    ui::PictureBox *picPolygonAutoSpecimen = nullptr;
    Array<ui::OptionButton> *optLineType = nullptr;
    Array<ui::Image> *imgToolOptionLine = nullptr;
    ui::ComboBox *cboLineOpacity = nullptr, *cboAmplitude = nullptr, *cboNumOfCycle = nullptr;
    Array<ui::OptionButton> *optArcType = nullptr;
    ui::ComboBox *cboArcOpacity = nullptr;
    Array<ui::OptionButton> *optBezierCap = nullptr;
    ui::ComboBox *cboBezierOpacity = nullptr;
    Array<ui::OptionButton> *optRectangleType = nullptr;
    Array<ui::Image> *imgRectangleOption = nullptr;
    ui::ComboBox *cboRectangleOpacity = nullptr;
    Array<ui::OptionButton> *optOvalType = nullptr;
    Array<ui::Image> *imgOvalType = nullptr;
    ui::ComboBox *cboOvalOpacity = nullptr;
    ui::CheckBox *ckbOvalOverEdgeAllowed = nullptr;
    ui::ComboBox *cboOvalSpanWidth = nullptr, *cboOvalShadeSpanWidth = nullptr;
    ui::Label *lblOvalShadeSpanWidth = nullptr;
    ui::PictureBox *picStamp = nullptr, *picStampMask = nullptr;
    ui::CheckBox *ckbStampTopLeft = nullptr;
    ui::ComboBox *cboStampStyle = nullptr, *cboStampTextureWeight = nullptr;
    ui::ComboBox *cboSprayDensity = nullptr, *cboSprayTranslucencyPercent = nullptr;
    Array<ui::OptionButton> *optLassoFillMode = nullptr;
    ui::ComboBox *cboLassoMarkPen = nullptr;

    // ---- frame: what the file browser's placement reads (toolbar strip, status bar, progress bar)
    ui::PictureBox *picToolBar = nullptr, *picStatusBar = nullptr;
    ui::Control *Progress = nullptr;

    // ---- toolbar ---------------------------------------------------------------------------------
    Array<ui::CommandButton> *cmdZoom = nullptr;
    ui::ComboBox *cboMagnify = nullptr;
    ui::TextBox *txbZoomScale = nullptr;
    ui::CheckBox *ckbFitIn = nullptr;
    ui::CommandButton *cmdGlass = nullptr;
    ui::ComboBox *cboGlass = nullptr;
    Array<ui::Image> *imgUpperLeft = nullptr, *imgLowerRight = nullptr, *imgPanoramic = nullptr,
                     *imgFullScreenView = nullptr;
    Array<ui::CommandButton> *cmdEditTB = nullptr, *cmdRotate = nullptr;
};
