#include "shell/mainwindow/MainToolPalette.h"
#include "core/ProgramText.h"

#include "app/IDocumentWindow.h"
#include "app/IPaletteHost.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "shell/mainwindow/ColorValuesText.h"
#include "shell/mainwindow/PolygonSpecimen.h"
#include "shell/mainwindow/ShellPictures.h"

namespace {

// Places a control in pixels of its container.
void at(ui::Control &c, double x, double y, double w, double h) {
    const ui::Container &k = c.ContainerOf();
    c.Move(k.fromPixelX(x), k.fromPixelY(y), k.fromPixelW(w), k.fromPixelH(h));
}

void addRange(ui::ComboBox &cbo, int from, int to, int step) {
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        cbo.AddItem(QString::number(v));
}

void addItems(ui::ComboBox &cbo, std::initializer_list<const char *> items) {
    for (const char *i : items)
        cbo.AddItem(QString::fromUtf8(i));
}

double listValue(const ui::ComboBox &cbo) {
    return cbo.Text().trimmed().toDouble();
}

void showMessage(const QString &text) {
    ui::MsgBox(text, ui::vbOKOnly, ui::App::Title());
}

constexpr int32_t kWhite = 0xFFFFFF;

} // namespace

const std::array<const char *, MainToolPalette::kToolCount> MainToolPalette::kToolTips{
    "Paint  (Free hand.  For straight vertical or horizontal alignment of brush, +Shift or +Ctrl)",
    "To erase paint or to filter pixels  (For straight vertical or horizontal alignment of brush, +Shift or "
    "+Ctrl)",
    "Fill  (flood fill)",
    "Parallelogram or Polygon ( ...... right click last point to close up polygon)",
    "Line  (+Shift key if for a perfect straight line, non-antialiasing for vertical or horizontal  line if "
    "opacity 100%)",
    "Arc  (Click 3 points to form an arc.   You may drag last point, i.e. arc point,  to change size and "
    "direction before releasing mouse)",
    "Bezier curve  ( ...... right click to finalize curve)",
    "Filled Bezier curve  ( ...... right click to finalize curve)",
    "Rectangle   (+Shift key if for perfect square)",
    "Filled Rectangle   (+Shift key if for perfect square)",
    "Oval (+Shift key if for perfect circle)",
    "Filled Oval (+Shift key if for perfect circle)",
    "Stamp",
    "Spray",
    "Select rectangular region (+Shift if for perfect square)",
    "Select oval region (+Shift if for perfect circle)",
    "Lasso  (Free hand selection of a region).  If for a straight line between two points, hold and "
    "release Shift.",
    "Replace painted color",
    "Color picker (pick color from current image or from desktop.  +Shift if for 2nd color)",
    "Clear tool operation  (Ctrl+Z)",
};

QString MainToolPalette::RegionHelpText() {
    const char *lines[] = {"When there is a region  [(a) via Toolbox (rectangular region, oval",
                           "region or lasso); (b) through Paste operation or (c) Text ... etc],",
                           "you can also perform other operations such as: ",
                           "-- Drag to move the region (or by right click a point, see Help)",
                           "-- Resize by edge dragging (if rectangular or oval, see Help)",
                           "-- Brighten or Darken",
                           "-- Cut or Copy (to clipboard)",
                           "-- Crop",
                           "-- Flip/flap or Rotate",
                           "-- Mirror (copy, paste opaque/transp, flip/flag, drag to position)"};
    QString out;
    for (int i = 0; i < 10; ++i) {
        out += QString::fromUtf8(lines[i]) + kCrLf;
        if (i == 2)
            out += kCrLf;
    }
    return out + kCrLf;
}

bool MainToolPalette::buildFrames() {
    fraBrushAndColors.Add(0, host_);
    fraBrushAndColors.Add(1, host_);
    for (int16_t i = 0; i < kOptionFrameCount; ++i)
        fraOption.Add(i, host_);
    return true;
}

MainToolPalette::MainToolPalette(ui::Container &host, IPaletteHost &window)
    : host_(host), window_(window), fraToolbox(host, QStringLiteral("fraToolbox")),
      picGridContainer(host, QStringLiteral("picGridContainer")),
      picCustomBrushMask(host, QStringLiteral("picCustomBrushMask")),
      picStampMask(host, QStringLiteral("picStampMask")),
      picGrid(picGridContainer, QStringLiteral("picGrid")),
      lblRGB(picGridContainer, QStringLiteral("lblRGB")),
      picGridColor(picGridContainer, QStringLiteral("picGridColor")),
      cboBrushSize(fraBrushAndColors(0), QStringLiteral("cboBrushSize"), 2),
      imgPencil(fraBrushAndColors(0), QStringLiteral("imgPencil")),
      shpFirstColor(fraBrushAndColors(1), QStringLiteral("shpFirstColor")),
      imgBlackAndWhite(fraBrushAndColors(1), QStringLiteral("imgBlackAndWhite")),
      imgSwapColor(fraBrushAndColors(1), QStringLiteral("imgSwapColor")),
      imgCopyColorValues(fraBrushAndColors(1), QStringLiteral("imgCopyColorValues")),
      lblBrushOpacity(fraOption(0), QStringLiteral("lblBrushOpacity")),
      cboBrushTranslucencyPercent(fraOption(0), QStringLiteral("cboBrushTranslucencyPercent"), 2),
      cboCustomBrushShape(fraOption(0), QStringLiteral("cboCustomBrushShape"), 2),
      cboCustomBrushApplyManner(fraOption(0), QStringLiteral("cboCustomBrushApplyManner"), 2),
      cmdCustomBrush(fraOption(0), QStringLiteral("cmdCustomBrush")),
      picCustomBrush(fraOption(0), QStringLiteral("picCustomBrush")),
      cboErasePaintColorRef(fraOption(1), QStringLiteral("cboErasePaintColorRef"), 2),
      imgToErasePaintWhite(fraOption(1), QStringLiteral("imgToErasePaintWhite")),
      lblEraseTool(fraOption(1), QStringLiteral("lblEraseTool")),
      cboFilterPixelsType(fraOption(1), QStringLiteral("cboFilterPixelsType"), 2),
      cboFilterPixelsWeight(fraOption(1), QStringLiteral("cboFilterPixelsWeight"), 2),
      cmdCustomPattern(fraOption(2), QStringLiteral("cmdCustomPattern")),
      picCustomPattern(fraOption(2), QStringLiteral("picCustomPattern")),
      lblPolygonOpacity(fraOption(3), QStringLiteral("lblPolygonOpacity")),
      cboPolygonOpacity(fraOption(3), QStringLiteral("cboPolygonOpacity"), 2),
      cboPolygonOperationType(fraOption(3), QStringLiteral("cboPolygonOperationType"), 2),
      picPolygonAutoSpecimen(fraOption(3), QStringLiteral("picPolygonAutoSpecimen")),
      lblAntialiased(fraOption(4), QStringLiteral("lblAntialiased")),
      lblLineOpacity(fraOption(4), QStringLiteral("lblLineOpacity")),
      cboLineOpacity(fraOption(4), QStringLiteral("cboLineOpacity"), 2),
      lblAmplitude(fraOption(4), QStringLiteral("lblAmplitude")),
      cboAmplitude(fraOption(4), QStringLiteral("cboAmplitude"), 2),
      lblNumOfCycle(fraOption(4), QStringLiteral("lblNumOfCycle")),
      cboNumOfCycle(fraOption(4), QStringLiteral("cboNumOfCycle"), 2),
      lblArcOpacity(fraOption(5), QStringLiteral("lblArcOpacity")),
      cboArcOpacity(fraOption(5), QStringLiteral("cboArcOpacity"), 2),
      lblBezierOpacity(fraOption(6), QStringLiteral("lblBezierOpacity")),
      cboBezierOpacity(fraOption(6), QStringLiteral("cboBezierOpacity"), 2),
      lblRectangleOpacity(fraOption(7), QStringLiteral("lblRectangleOpacity")),
      cboRectangleOpacity(fraOption(7), QStringLiteral("cboRectangleOpacity"), 2),
      lblRectangleNote(fraOption(7), QStringLiteral("lblRectangleNote")),
      lblOvalOpacity(fraOption(8), QStringLiteral("lblOvalOpacity")),
      cboOvalOpacity(fraOption(8), QStringLiteral("cboOvalOpacity"), 2),
      ckbOvalOverEdgeAllowed(fraOption(8), QStringLiteral("ckbOvalOverEdgeAllowed")),
      lblOvalSpanWidth(fraOption(8), QStringLiteral("lblOvalSpanWidth")),
      cboOvalSpanWidth(fraOption(8), QStringLiteral("cboOvalSpanWidth"), 2),
      lblOvalShadeSpanWidth(fraOption(8), QStringLiteral("lblOvalShadeSpanWidth")),
      cboOvalShadeSpanWidth(fraOption(8), QStringLiteral("cboOvalShadeSpanWidth"), 2),
      picStamp(fraOption(9), QStringLiteral("picStamp")),
      ckbStampTopLeft(fraOption(9), QStringLiteral("ckbStampTopLeft")),
      cboStampStyle(fraOption(9), QStringLiteral("cboStampStyle"), 2),
      lblStampTextureWeight(fraOption(9), QStringLiteral("lblStampTextureWeight")),
      cboStampTextureWeight(fraOption(9), QStringLiteral("cboStampTextureWeight"), 2),
      lblSprayDensity(fraOption(10), QStringLiteral("lblSprayDensity")),
      cboSprayDensity(fraOption(10), QStringLiteral("cboSprayDensity"), 2),
      lblSprayOpacity(fraOption(10), QStringLiteral("lblSprayOpacity")),
      cboSprayTranslucencyPercent(fraOption(10), QStringLiteral("cboSprayTranslucencyPercent"), 2),
      lblSprayNozzle(fraOption(10), QStringLiteral("lblSprayNozzle")),
      cboLassoMarkPen(fraOption(13), QStringLiteral("cboLassoMarkPen"), 2),
      cmdColorPickDesktop(fraOption(14), QStringLiteral("cmdColorPickDesktop")) {
    // Arrays inside the frames.
    for (int16_t i = 0; i < kToolCount; ++i)
        imgTools.Add(i, fraToolbox);
    shpTool.Add(0, fraToolbox);
    shpTool.Add(1, fraToolbox);
    cmdAdjBrushSize.Add(0, fraBrushAndColors(0));
    cmdAdjBrushSize.Add(1, fraBrushAndColors(0));
    for (int16_t i = 0; i < 2; ++i) {
        picColorToUse.Add(i, fraBrushAndColors(1));
        cmdColorChart.Add(i, fraBrushAndColors(1));
        cmdPalette256.Add(i, fraBrushAndColors(1));
        cmdPaletteWebSafe.Add(i, fraBrushAndColors(1));
    }
    for (int16_t i = 0; i <= 8; ++i)
        optBrushStyle.Add(i, fraOption(0));
    for (int16_t i = 0; i <= 7; ++i)
        imgBrushStyle.Add(i, fraOption(0));
    optEraseOrFilterPixels.Add(0, fraOption(1));
    optEraseOrFilterPixels.Add(1, fraOption(1));
    for (int16_t i = 0; i <= 9; ++i)
        optFillPattern.Add(i, fraOption(2));
    for (int16_t i = 0; i <= 8; ++i)
        imgPatternOption.Add(i, fraOption(2));
    optPolygonDrawMethod.Add(0, fraOption(3));
    optPolygonDrawMethod.Add(1, fraOption(3));
    for (int16_t i = 0; i < 4; ++i) {
        lblPolygonSetting.Add(i, fraOption(3));
        cboPolygonSetting.Add(i, fraOption(3), int16_t(2));
    }
    cmdAdjPolygonAngle.Add(0, fraOption(3));
    cmdAdjPolygonAngle.Add(1, fraOption(3));
    for (int16_t i = 0; i <= 11; ++i) {
        optLineType.Add(i, fraOption(4));
        imgToolOptionLine.Add(i, fraOption(4));
    }
    optArcType.Add(0, fraOption(5));
    optArcType.Add(1, fraOption(5));
    optBezierCap.Add(0, fraOption(6));
    optBezierCap.Add(1, fraOption(6));
    for (int16_t i = 0; i <= 3; ++i)
        optRectangleType.Add(i, fraOption(7));
    for (int16_t i = 0; i <= 7; ++i) {
        imgRectangleOption.Add(i, fraOption(7));
        imgOvalType.Add(i, fraOption(8));
    }
    for (int16_t i = 0; i <= 4; ++i)
        optOvalType.Add(i, fraOption(8));
    cmdStampLoad.Add(0, fraOption(9));
    cmdStampLoad.Add(1, fraOption(9));
    for (int16_t i = 0; i <= 2; ++i)
        cmdRegionOperation.Add(i, fraOption(11));
    imgHelpRegion.Add(0, fraOption(11));
    imgHelpRegion.Add(1, fraOption(12));
    imgHelpRegion.Add(2, fraOption(13));
    optLassoFillMode.Add(0, fraOption(13));
    optLassoFillMode.Add(1, fraOption(13));

    placeControls();
    setPictures();
    setTooltips();

    // Design-time state, before any handler is connected.
    optBrushStyle(0).setValue(true);
    optEraseOrFilterPixels(0).setValue(true);
    optFillPattern(0).setValue(true);
    optLineType(8).setValue(true);
    optArcType(0).setValue(true);
    optBezierCap(0).setValue(true);
    optRectangleType(0).setValue(true);
    optOvalType(0).setValue(true);
    optLassoFillMode(0).setValue(true);
    optPolygonDrawMethod(0).setValue(true);
    ckbOvalOverEdgeAllowed.setValue(1);
    ckbStampTopLeft.setValue(0);
    picColorToUse(0).setBackColor(8421631);
    picColorToUse(1).setBackColor(kWhite);
    cboBrushTranslucencyPercent.setEnabled(false);
    optPolygonDrawMethod(1).setEnabled(false);
    for (int16_t i = 0; i < 4; ++i)
        cboPolygonSetting(i).setEnabled(false);
    cmdAdjPolygonAngle(0).setEnabled(false);
    cmdAdjPolygonAngle(1).setEnabled(false);
    picPolygonAutoSpecimen.setVisible(false);
    cboStampTextureWeight.setVisible(false);
    lblStampTextureWeight.setVisible(false);
    picGridContainer.setVisible(false);
    picGridContainer.setBorderStyle(1);
    picGrid.setBorderStyle(0);
    lblRGB.Move(0, 0, 128, 14);
    picGridColor.Move(0, 0, 20, 20);
    for (int16_t i = 0; i < 3; ++i) {
        ui::PictureBox &c = PicRGB.Add(i, picGridContainer);
        c.Move(0, 0, 16, 16);
        c.setBackColor(i == 0 ? 0x0000FF : (i == 1 ? 0x00FF00 : 0xFF0000));
    }
    picCustomBrushMask.setVisible(false);
    picStampMask.setVisible(false);
    for (ui::ComboBox *c : {&cboLineOpacity, &cboArcOpacity, &cboBezierOpacity, &cboRectangleOpacity,
                            &cboOvalOpacity, &cboPolygonOpacity})
        c->setEnabled(gGdiPlusAvailable);

    connectHandlers();

    // What the main window's load does: sized highlights, no tool, every list filled.
    const ui::Image &t0 = imgTools(0);
    shpTool(0).Move(t0.Left(), t0.Top(), t0.Width() + 25, t0.Height() + 25);
    shpTool(1).Move(t0.Left(), t0.Top(), t0.Width() + 60, t0.Height() + 60);
    shpFirstColor.Move(picColorToUse(0).Left() - 25, picColorToUse(0).Top() - 25,
                       picColorToUse(0).Width() + 55, picColorToUse(0).Height() + 55);
    UnderSettingControls([this] {
        FlatAllToolsImages();
        fillLists();
    });
}

MainToolPalette::~MainToolPalette() = default;

void MainToolPalette::fillLists() {
    for (int i = 1; i <= 20; ++i)
        cboBrushSize.AddItem(QStringLiteral("  ") + QString::number(i));
    cboBrushSize.setListIndex(2);
    addRange(cboBrushTranslucencyPercent, 100, 5, -5);
    cboBrushTranslucencyPercent.setListIndex(0);
    addItems(cboCustomBrushShape, {"As Oval", "Rectangle"});
    cboCustomBrushShape.setListIndex(0);
    addItems(cboCustomBrushApplyManner, {"Normal", "Overlap"});
    cboCustomBrushApplyManner.setListIndex(0);
    addItems(cboErasePaintColorRef, {"Use White", "2nd Color"});
    cboErasePaintColorRef.setListIndex(0);
    addItems(cboFilterPixelsType, {"Smooth", "Brighten", "Darken"});
    cboFilterPixelsType.setListIndex(0);
    addItems(cboFilterPixelsWeight, {"Heavier", "Heavy", "Medium", "Light"});
    cboFilterPixelsWeight.setListIndex(1);
    for (ui::ComboBox *c : {&cboLineOpacity, &cboArcOpacity, &cboBezierOpacity, &cboRectangleOpacity,
                            &cboOvalOpacity, &cboPolygonOpacity}) {
        addRange(*c, 100, 10, -1);
        c->setListIndex(0);
    }
    addRange(cboAmplitude, 2, 30, 1);
    cboAmplitude.setListIndex(4);
    addRange(cboNumOfCycle, 1, 30, 1);
    cboNumOfCycle.setListIndex(4);
    for (ui::ComboBox *c : {&cboOvalSpanWidth, &cboOvalShadeSpanWidth}) {
        addRange(*c, 10, 400, 1);
        c->setListIndex(110);
    }
    addItems(cboStampStyle, {"Stamp Original", "Texture Embossed", "Texture Engraved"});
    cboStampStyle.setListIndex(0);
    for (int i = 1; i <= 9; ++i)
        cboStampTextureWeight.AddItem(QStringLiteral("0.") + QString::number(i));
    cboStampTextureWeight.AddItem(QStringLiteral("1"));
    cboStampTextureWeight.setListIndex(6);
    addItems(cboSprayDensity, {"Low", "Medium", "High"});
    cboSprayDensity.setListIndex(1);
    addRange(cboSprayTranslucencyPercent, 100, 5, -5);
    cboSprayTranslucencyPercent.setListIndex(0);
    addItems(cboLassoMarkPen, {"Use Fine Mark Pen", "Emphasize Mark Pen"});
    cboLassoMarkPen.setListIndex(0);
    addItems(cboPolygonOperationType,
             {"Unfilled Parallelogram", "Filled Parallelogram", "Gradient Unfilled Parallelogram",
              "Gradient Filled Parallelogram", "Unfilled Polygon", "Filled Polygon",
              "Gradient Unfilled Polygon", "Gradient Filled Polygon"});
    cboPolygonOperationType.setListIndex(0);
    addItems(cboPolygonSetting(0), {"3", "4", "5", "6", "8"});
    cboPolygonSetting(0).setListIndex(3);
    addRange(cboPolygonSetting(1), 15, 200, 1);
    cboPolygonSetting(1).setListIndex(35);
    addItems(cboPolygonSetting(2), {"1", "0.9", "0.8", "0.7", "0.6"});
    cboPolygonSetting(2).setListIndex(0);
    addRange(cboPolygonSetting(3), 0, 360, 1);
    cboPolygonSetting(3).setListIndex(180);
}

void MainToolPalette::LoadColors(int32_t inFirst, int32_t inSecond) {
    picColorToUse(0).setBackColor(inFirst);
    picColorToUse(1).setBackColor(inSecond);
    gNewSwatchColor = inFirst;
    gTextColor = inFirst;
}

// ---- the notification convention ---------------------------------------------------------------

IDocumentWindow *MainToolPalette::doc() const {
    return window_.ActiveDocument();
}

void MainToolPalette::divertFocus() {
    window_.MDI_DivertFocus();
}

// ---- tool selection ------------------------------------------------------------------------------

void MainToolPalette::imgTools_Click(int16_t Index) {
    if (IDocumentWindow *d = doc())
        d->Do_imgToolsClick(Index);
    else
        ui::MsgBox(QStringLiteral("No image loaded yet."), ui::vbInformation | ui::vbSystemModal,
                   ui::App::Title());
}

void MainToolPalette::FlatAllToolsImages() {
    for (int16_t i = 0; i <= imgTools.UBound() - 1; ++i)
        imgTools(i).setAppearance(0);
    shpTool(0).setVisible(false);
    shpTool(1).setVisible(false);
    if (picGridContainer.Visible())
        picGridContainer.setVisible(false);
    if (IDocumentWindow *d = doc())
        d->Notify_SetScrollOp_FromMDI();
    SetOptionFrame(-1);
}

int16_t MainToolPalette::SelectedTool() const {
    for (int16_t i = 0; i < kToolCount - 1; ++i)
        if (imgTools(i).Appearance() == 1)
            return i;
    return -1;
}

int16_t MainToolPalette::VisibleOptionFrame() const {
    for (int16_t i = 0; i < kOptionFrameCount; ++i)
        if (fraOption(i).Visible())
            return i;
    return -1;
}

int16_t MainToolPalette::SelectTool(int16_t Index) {
    IDocumentWindow *d = doc();
    if (!d)
        return 20;
    d->Do_imgToolsClick(Index);
    return d->CanvasOp();
}

void MainToolPalette::SetOptionFrame(int16_t inIndex) {
    for (int16_t i = 0; i < kOptionFrameCount; ++i)
        fraOption(i).setVisible(i == inIndex);
    if (fraOption(0).Visible()) {
        picCustomBrush.setScaleMode(ui::vbPixels);
        at(picCustomBrush, 100, 146, 36, 36);
        picCustomBrush.setScaleWidth(32);
        picCustomBrush.setScaleHeight(32);
        picCustomBrushMask.setScaleMode(ui::vbPixels);
        SizePictureBoxClient(picCustomBrushMask, 32, 32);
    } else if (fraOption(1).Visible()) {
        const bool white = cboErasePaintColorRef.ListIndex() == 0;
        imgToErasePaintWhite.setVisible(white);
        lblEraseTool.setCaption(white ? QStringLiteral("i.e. Use that as for new file")
                                      : QStringLiteral("i.e. Use 2nd selected color"));
    } else if (fraOption(2).Visible()) {
        picCustomPattern.setScaleMode(ui::vbPixels);
        at(picCustomPattern, 100, 132, 36, 36);
        picCustomPattern.setScaleWidth(32);
        picCustomPattern.setScaleHeight(32);
    } else if (fraOption(3).Visible()) {
        if (PolygonAutoChosen())
            DrawPolygonSpecimen();
    } else if (fraOption(9).Visible()) {
        picStamp.setScaleMode(ui::vbPixels);
        at(picStamp, 18, 16, 100, 100);
        picStamp.setScaleWidth(96);
        picStamp.setScaleHeight(96);
        picStampMask.setScaleMode(ui::vbPixels);
        SizePictureBoxClient(picStampMask, 96, 96);
    }
}

void MainToolPalette::cboBrushSize_Click() {
    const int32_t i = cboBrushSize.ListIndex();
    cmdAdjBrushSize(0).setEnabled(i < cboBrushSize.ListCount() - 1);
    cmdAdjBrushSize(1).setEnabled(i > 0);
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_BrushSize_FromMDI();
}

void MainToolPalette::cmdAdjBrushSize_Click(int16_t Index) {
    const int32_t i = cboBrushSize.ListIndex();
    if (Index == 0 && i < cboBrushSize.ListCount() - 1)
        cboBrushSize.setListIndex(i + 1);
    else if (Index == 1 && i > 0)
        cboBrushSize.setListIndex(i - 1);
}

void MainToolPalette::imgPencil_Click() {
    if (cboBrushSize.ListIndex() > 0) {
        cboBrushSize.setListIndex(0);
        cmdAdjBrushSize(0).setEnabled(true);
        cmdAdjBrushSize(1).setEnabled(false);
    }
}

// ---- frame 0: brush style ------------------------------------------------------------------------

void MainToolPalette::optBrushStyle_Click(int16_t Index) {
    IDocumentWindow *d = doc();
    if (!d || SettingControls() || mRevertingOption)
        return;
    cboBrushTranslucencyPercent.setEnabled(Index >= 2);
    if (!cboBrushTranslucencyPercent.Enabled())
        cboBrushTranslucencyPercent.setListIndex(0);
    if (Index == 8) {
        QString msg;
        if (!picCustomBrush.Picture()) {
            msg = QStringLiteral("No custom brush loaded yet.") + kCrLf +
                  QStringLiteral("(To load a custom brush, click the Button).");
        } else {
            int16_t l = 0, t = 0, r = -1, b = -1;
            GetContentBounds(picCustomBrushMask, l, t, r, b, kWhite);
            if (r - l + 1 >= 2 && b - t + 1 >= 2) {
                d->Notify_BrushStyle_FromMDI(8);
                return;
            }
            msg = QStringLiteral("Non-transparent area smaller than the minimum size") + kCrLf +
                  QStringLiteral("of ") + QString::number(2) + QStringLiteral(" x ") + QString::number(2) +
                  QStringLiteral(" pixels");
        }
        showMessage(msg);
        mRevertingOption = true;
        optBrushStyle(0).setValue(true);
        mRevertingOption = false;
        return;
    }
    d->Notify_BrushStyle_FromMDI(Index);
}

void MainToolPalette::imgBrushStyle_Click(int16_t Index) {
    optBrushStyle(Index).setValue(true);
    optBrushStyle_Click(Index);
}

void MainToolPalette::cboBrushTranslucencyPercent_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_BrushTranslucencyPercent_FromMDI();
}

void MainToolPalette::cboCustomBrushShape_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_CustomBrushShape_FromMDI();
}

void MainToolPalette::cboCustomBrushApplyManner_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_CustomBrushApplyManner_FromMDI();
}

void MainToolPalette::cmdCustomBrush_Click() {
    if (IDocumentWindow *d = doc())
        d->Do_cmdCustomBrushClick();
}

// ---- frame 1: erase or filter --------------------------------------------------------------------

void MainToolPalette::optEraseOrFilterPixels_Click(int16_t Index) {
    if (IDocumentWindow *d = doc())
        d->Notify_EraseOrFilterPixels_FromMDI(Index);
}

void MainToolPalette::cboErasePaintColorRef_Click() {
    if (SettingControls())
        return;
    divertFocus();
    const int32_t i = cboErasePaintColorRef.ListIndex();
    imgToErasePaintWhite.setVisible(i == 0);
    lblEraseTool.setCaption(i == 0 ? QStringLiteral("i.e. Use that as for new file")
                                   : QStringLiteral("i.e. Use 2nd selected color"));
    if (IDocumentWindow *d = doc())
        d->Notify_ErasePaintColorRef_FromMDI(int16_t(i));
}

void MainToolPalette::cboFilterPixelsType_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_FilterPixelsType_FromMDI(int16_t(cboFilterPixelsType.ListIndex()));
}

void MainToolPalette::cboFilterPixelsWeight_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_FilterPixelsWeight_FromMDI(int16_t(cboFilterPixelsWeight.ListIndex()));
}

// ---- frame 2: fill pattern -----------------------------------------------------------------------

void MainToolPalette::optFillPattern_Click(int16_t Index) {
    IDocumentWindow *d = doc();
    if (!d || SettingControls() || mRevertingOption)
        return;
    if (Index != 9 || picCustomPattern.Picture()) {
        d->Notify_FillPattern_FromMDI(Index);
        return;
    }
    showMessage(QStringLiteral("No custom Pattern loaded yet.") + kCrLf +
                QStringLiteral("(To load a custom Pattern, click the Button)."));
    mRevertingOption = true;
    optFillPattern(0).setValue(true);
    mRevertingOption = false;
}

void MainToolPalette::imgPatternOption_Click(int16_t Index) {
    optFillPattern(Index).setValue(true);
    optFillPattern_Click(Index);
}

void MainToolPalette::cmdCustomPattern_Click() {
    if (IDocumentWindow *d = doc())
        d->Do_cmdCustomPatternClick();
}

// ---- frame 4: line type --------------------------------------------------------------------------

void MainToolPalette::optLineType_Click(int16_t Index) {
    cboLineOpacity.setEnabled(gGdiPlusAvailable && (Index == 0 || Index == 1));
    if (!cboLineOpacity.Enabled())
        cboLineOpacity.setListIndex(0);
    if (IDocumentWindow *d = doc())
        d->Notify_LineType_FromMDI(Index);
}

void MainToolPalette::imgToolOptionLine_Click(int16_t Index) {
    optLineType(Index).setValue(true);
    optLineType_Click(Index);
}

void MainToolPalette::cboLineOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_LineOpacity_FromMDI(listValue(cboLineOpacity));
}

void MainToolPalette::cboAmplitude_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_WavyLineAmptitude_FromMDI(listValue(cboAmplitude));
}

void MainToolPalette::cboNumOfCycle_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_WavyLineNumOfCycle_FromMDI(listValue(cboNumOfCycle));
}

// ---- frames 5 and 6: arc and Bezier --------------------------------------------------------------

void MainToolPalette::optArcType_Click(int16_t Index) {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_ArcType_FromMDI(Index);
}

void MainToolPalette::cboArcOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_ArcOpacity_FromMDI(listValue(cboArcOpacity));
}

void MainToolPalette::optBezierCap_Click(int16_t Index) {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_BezierRoundCap_FromMDI(Index == 1);
}

void MainToolPalette::cboBezierOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_BezierOpacity_FromMDI(listValue(cboBezierOpacity));
}

// ---- frame 7: rectangle --------------------------------------------------------------------------

void MainToolPalette::optRectangleType_Click(int16_t Index) {
    cboRectangleOpacity.setEnabled(gGdiPlusAvailable);
    if (!cboRectangleOpacity.Enabled())
        cboRectangleOpacity.setListIndex(0);
    if (IDocumentWindow *d = doc())
        d->Notify_RectangleType_FromMDI(Index);
}

void MainToolPalette::imgRectangleOption_Click(int16_t Index) {
    const int16_t option = Index > 3 ? int16_t(Index - 4) : Index;
    optRectangleType(option).setValue(true);
    optRectangleType_Click(option);
}

void MainToolPalette::cboRectangleOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_RectangleOpacity_FromMDI(listValue(cboRectangleOpacity));
}

// ---- frame 8: oval -------------------------------------------------------------------------------

void MainToolPalette::optOvalType_Click(int16_t Index) {
    cboOvalOpacity.setEnabled(gGdiPlusAvailable);
    if (!cboOvalOpacity.Enabled())
        UnderSettingControls([this] { cboOvalOpacity.setListIndex(0); });
    if (IDocumentWindow *d = doc())
        d->Notify_OvalType_FromMDI(Index);
}

void MainToolPalette::imgOvalType_Click(int16_t Index) {
    const int16_t option = Index > 2 ? int16_t(Index - 3) : Index;
    optOvalType(option).setValue(true);
    optOvalType_Click(option);
}

void MainToolPalette::cboOvalOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_OvalOpacity_FromMDI(listValue(cboOvalOpacity));
}

void MainToolPalette::ckbOvalOverEdgeAllowed_Click() {
    if (IDocumentWindow *d = doc())
        d->Notify_OvalOverEdgeAllowed_FromMDI(ckbOvalOverEdgeAllowed.Value() == 1);
}

void MainToolPalette::cboOvalSpanWidth_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_OvalSpanWidth_FromMDI(int16_t(num::CLng(listValue(cboOvalSpanWidth))));
}

void MainToolPalette::cboOvalShadeSpanWidth_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_OvalShadeSpanWidth_FromMDI(int16_t(num::CLng(listValue(cboOvalShadeSpanWidth))));
}

// ---- frames 9 and 10: stamp and spray ------------------------------------------------------------

void MainToolPalette::cmdStampLoad_Click(int16_t Index) {
    if (IDocumentWindow *d = doc())
        d->Do_cmdStampLoadClick(Index);
}

void MainToolPalette::ckbStampTopLeft_Click() {
    if (SettingControls())
        return;
    if (IDocumentWindow *d = doc())
        d->Notify_StampTopLeft_FromMDI(ckbStampTopLeft.Value() == 1);
}

void MainToolPalette::cboStampStyle_Click() {
    if (SettingControls())
        return;
    divertFocus();
    const bool texture = cboStampStyle.ListIndex() > 0;
    cboStampTextureWeight.setVisible(texture);
    lblStampTextureWeight.setVisible(texture);
    if (IDocumentWindow *d = doc())
        d->Notify_StampStyle_FromMDI(int16_t(cboStampStyle.ListIndex()));
}

void MainToolPalette::cboStampTextureWeight_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_StampTextureWeight_FromMDI(float(listValue(cboStampTextureWeight)));
}

void MainToolPalette::cboSprayDensity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_SprayDensity_FromMDI();
}

void MainToolPalette::cboSprayTranslucencyPercent_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_SprayTranslucencyPercent_FromMDI();
}

// ---- frames 11 to 14 -----------------------------------------------------------------------------

void MainToolPalette::cmdRegionOperation_Click(int16_t Index) {
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Do_cmdRegionOperation(Index);
}

void MainToolPalette::imgHelpRegion_Click(int16_t) {
    ui::MsgBox(RegionHelpText(), ui::vbInformation, ui::App::Title());
}

void MainToolPalette::optLassoFillMode_Click(int16_t Index) {
    IDocumentWindow *d = doc();
    if (SettingControls() || !d)
        return;
    if (d->RegionMoveReady() && d->CanvasOp() == 15) {
        const int16_t actual = d->LassoIsAlternate() ? int16_t(1) : int16_t(0);
        UnderSettingControls([&] { optLassoFillMode(actual).setValue(true); });
        showMessage(QStringLiteral("Can't retroactively reset current lasso."));
        return;
    }
    d->Notify_LassoIsAlternate_FromMDI(Index == 1);
}

void MainToolPalette::cboLassoMarkPen_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_LassoMarkPen_FromMDI(int16_t(cboLassoMarkPen.ListIndex()));
}

void MainToolPalette::cmdColorPickDesktop_Click() {
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Do_cmdColorPickDesktop();
}

// ---- frame 3: polygon ----------------------------------------------------------------------------

void MainToolPalette::cboPolygonOperationType_Click() {
    if (SettingControls())
        return;
    divertFocus();
    const int32_t op = cboPolygonOperationType.ListIndex();
    optPolygonDrawMethod(1).setEnabled(op >= 4);
    if (!optPolygonDrawMethod(1).Enabled() && optPolygonDrawMethod(1).Value())
        UnderSettingControls([this] { optPolygonDrawMethod(0).setValue(true); });
    if (PolygonAutoChosen())
        DrawPolygonSpecimen();
    if (IDocumentWindow *d = doc())
        d->Notify_PolygonOperationType_FromMDI();
}

void MainToolPalette::optPolygonDrawMethod_Click(int16_t Index) {
    const bool autoMethod = PolygonAutoChosen();
    for (int16_t i = 0; i < 4; ++i)
        cboPolygonSetting(i).setEnabled(autoMethod);
    if (autoMethod) {
        const int32_t a = cboPolygonSetting(3).ListIndex();
        cmdAdjPolygonAngle(0).setEnabled(a < cboPolygonSetting(3).ListCount() - 1);
        cmdAdjPolygonAngle(1).setEnabled(a > 0);
    } else {
        cmdAdjPolygonAngle(0).setEnabled(false);
        cmdAdjPolygonAngle(1).setEnabled(false);
    }
    picPolygonAutoSpecimen.setVisible(autoMethod);
    if (Index == 1)
        DrawPolygonSpecimen();
    if (IDocumentWindow *d = doc())
        d->Notify_PolygonDrawMethod_FromMDI(Index);
}

void MainToolPalette::cboPolygonSetting_Click(int16_t Index) {
    if (SettingControls())
        return;
    divertFocus();
    if (PolygonAutoChosen()) {
        if (Index == 0) {
            UnderSettingControls([this] { cboPolygonSetting(3).setListIndex(180); });
            if (IDocumentWindow *d = doc())
                d->Notify_PolygonSetting_FromMDI(3);
        } else if (Index == 3) {
            const int32_t a = cboPolygonSetting(3).ListIndex();
            cmdAdjPolygonAngle(0).setEnabled(a < cboPolygonSetting(3).ListCount() - 1);
            cmdAdjPolygonAngle(1).setEnabled(a > 0);
        }
        DrawPolygonSpecimen();
    }
    if (IDocumentWindow *d = doc())
        d->Notify_PolygonSetting_FromMDI(Index);
}

void MainToolPalette::cmdAdjPolygonAngle_Click(int16_t Index) {
    divertFocus();
    const int32_t n = cboPolygonSetting(0).Text().toInt();
    const int32_t a = cboPolygonSetting(3).Text().toInt();
    cboPolygonSetting(3).setListIndex(PolygonSpecimen::StepAngle(n, a, Index));
}

void MainToolPalette::cboPolygonOpacity_Click() {
    if (SettingControls())
        return;
    divertFocus();
    if (IDocumentWindow *d = doc())
        d->Notify_PolygonOpacity_FromMDI(listValue(cboPolygonOpacity));
}

void MainToolPalette::DrawPolygonSpecimen() {
    ui::PictureBox &box = picPolygonAutoSpecimen;
    box.Cls();
    const int32_t op = cboPolygonOperationType.ListIndex();
    if (!PolygonAutoChosen() || op < 4)
        return;
    const int32_t w = num::CLng(box.ScaleWidth()), h = num::CLng(box.ScaleHeight());
    const PolygonSpecimen::Geometry g =
        PolygonSpecimen::Compute(w, h, cboPolygonSetting(0).Text().toInt(),
                                 cboPolygonSetting(2).Text().toFloat(), cboPolygonSetting(3).Text().toInt());
    PolygonSpecimen::Draw(box.hDC(), g, PolygonSpecimen::Filled(op),
                          PolygonSpecimen::DrawColor(picColorToUse(0).BackColor()));
    box.Refresh();
}

// ---- colours -------------------------------------------------------------------------------------

void MainToolPalette::updateColorToUse() {
    if (gEditFirstColor == -1) {
        picColorToUse(0).setBackColor(gNewSwatchColor);
        gTextColor = gNewSwatchColor;
        if (fraOption(3).Visible() && PolygonAutoChosen())
            DrawPolygonSpecimen();
        if (IDocumentWindow *d = doc())
            d->Notify_ColorToUse_FromMDI();
    } else if (gEditSecondColor == -1) {
        picColorToUse(1).setBackColor(gNewSwatchColor);
        if (IDocumentWindow *d = doc())
            d->Notify_SecondColor_FromMDI();
    }
}

void MainToolPalette::imgBlackAndWhite_Click() {
    gNewSwatchColor = 0;
    gEditFirstColor = -1;
    gEditSecondColor = 0;
    updateColorToUse();
    gNewSwatchColor = kWhite;
    gEditSecondColor = -1;
    gEditFirstColor = 0;
    updateColorToUse();
}

void MainToolPalette::imgSwapColor_Click() {
    const int32_t first = picColorToUse(0).BackColor();
    const int32_t remembered = first < 0 || first > kWhite ? 0 : first;
    gNewSwatchColor = picColorToUse(1).BackColor();
    gEditFirstColor = -1;
    gEditSecondColor = 0;
    updateColorToUse();
    gNewSwatchColor = remembered;
    gEditFirstColor = 0;
    gEditSecondColor = -1;
    updateColorToUse();
}

void MainToolPalette::cmdColorChart_Click(int16_t Index) {
    if (window_.IsColorChartLoaded())
        window_.UnloadColorChart();
    divertFocus();
    if (Index == 0)
        if (IDocumentWindow *d = doc())
            d->Notify_No_BezierOp_FromMDI();
    gEditFirstColor = Index == 0 ? int16_t(-1) : int16_t(0);
    gDialogMode = 0;
    gEditSecondColor = Index == 1 ? int16_t(-1) : int16_t(0);
    window_.ShowColorChart();
}

void MainToolPalette::cmdPalette256_Click(int16_t Index) {
    if (window_.IsColorChartLoaded())
        window_.UnloadColorChart();
    divertFocus();
    gEditFirstColor = Index == 0 ? int16_t(-1) : int16_t(0);
    gEditSecondColor = Index == 1 ? int16_t(-1) : int16_t(0);
    if (IDocumentWindow *d = doc()) {
        if (Index == 0)
            d->Notify_No_BezierOp_FromMDI();
        d->do_cmdPalette256Click();
    } else {
        gFileToOpen.clear();
        gDialogMode = 2;
        window_.ShowColorChart();
    }
}

void MainToolPalette::cmdPaletteWebSafe_Click(int16_t Index) {
    if (window_.IsColorChartLoaded())
        window_.UnloadColorChart();
    divertFocus();
    if (Index == 0)
        if (IDocumentWindow *d = doc())
            d->Notify_No_BezierOp_FromMDI();
    gEditFirstColor = Index == 0 ? int16_t(-1) : int16_t(0);
    gEditSecondColor = Index == 1 ? int16_t(-1) : int16_t(0);
    if (window_.IsColorChartLoaded()) {
        window_.ActivateColorChart();
    } else {
        gDialogMode = 3;
        window_.ShowColorChart();
    }
}

void MainToolPalette::picColorToUse_MouseUp(int16_t Index, int16_t Button, int16_t, float, float) {
    if (Button == ui::vbRightButton)
        imgSwapColor_Click();
    else
        ShowColorValues(Index, false);
}

void MainToolPalette::imgCopyColorValues_Click() {
    ShowColorValues(0, true);
}

void MainToolPalette::ShowColorValues(int16_t inSwatch, bool inCopyMode) {
    window_.UnloadToolWindows();
    ColorValuesRequest r;
    r.color = picColorToUse(inSwatch == 1 ? 1 : 0).BackColor() & kWhite;
    r.red = r.color % 256;
    r.green = (r.color / 256) % 256;
    r.blue = (r.color / 65536) % 256;
    r.lines = ColorValuesText::Lines(r.color);
    r.copyMode = inCopyMode;
    window_.ShowColorValues(r);
}

// ---- construction ----------------------------------------------------------------------------------

void MainToolPalette::placeControls() {
    constexpr double W = 136; // frame width in pixels
    fraToolbox.setCaption(QStringLiteral("Toolbox"));
    at(fraToolbox, 2, 0, W, 124);
    for (int16_t i = 0; i < kToolCount; ++i)
        at(imgTools(i), 7 + (i % 5) * 25, 18 + (i / 5) * 25, 24, 24);
    for (int16_t i = 0; i < 2; ++i) {
        shpTool(i).setShape(ui::vbShapeRectangle);
        shpTool(i).setBackStyle(ui::vbTransparent);
        shpTool(i).setBorderColor(i == 0 ? 0x000000 : 0x808080);
    }

    fraBrushAndColors(0).setCaption(QStringLiteral("Brush"));
    at(fraBrushAndColors(0), 2, 126, W, 44);
    at(imgPencil, 6, 18, 20, 20);
    at(cboBrushSize, 30, 17, 58, 22);
    at(cmdAdjBrushSize(0), 92, 17, 20, 22);
    at(cmdAdjBrushSize(1), 112, 17, 20, 22);
    cmdAdjBrushSize(0).setCaption(QStringLiteral("+"));
    cmdAdjBrushSize(1).setCaption(QStringLiteral("-"));

    fraBrushAndColors(1).setCaption(QStringLiteral("Color chart"));
    at(fraBrushAndColors(1), 2, 172, W, 92);
    at(picColorToUse(0), 10, 20, 34, 26);
    at(picColorToUse(1), 28, 52, 34, 26);
    for (int16_t i = 0; i < 2; ++i) {
        const double y = 20 + i * 34;
        at(cmdColorChart(i), 70, y, 20, 22);
        at(cmdPalette256(i), 90, y, 20, 22);
        at(cmdPaletteWebSafe(i), 110, y, 20, 22);
        cmdColorChart(i).setCaption(QStringLiteral("C"));
        cmdPalette256(i).setCaption(QStringLiteral("P"));
        cmdPaletteWebSafe(i).setCaption(QStringLiteral("W"));
    }
    at(imgBlackAndWhite, 6, 56, 16, 16);
    at(imgSwapColor, 48, 20, 16, 16);
    at(imgCopyColorValues, 6, 74, 16, 16);
    shpFirstColor.setShape(ui::vbShapeRectangle);
    shpFirstColor.setBackStyle(ui::vbTransparent);

    static const char *const captions[kOptionFrameCount] = {"Paint brush style",
                                                            "Erase / Filter pixels",
                                                            "Fill pattern",
                                                            "Polygon",
                                                            "Line type",
                                                            "Arc option",
                                                            "Bezier options",
                                                            "Rectangle type",
                                                            "Oval enhancement",
                                                            "Stamp source",
                                                            "Spray option",
                                                            "Region extra option",
                                                            "Region extra options",
                                                            "Lasso Fill Mode",
                                                            "Color picker option"};
    for (int16_t i = 0; i < kOptionFrameCount; ++i) {
        fraOption(i).setCaption(QString::fromUtf8(captions[i]));
        at(fraOption(i), 2, 266, W, 250);
    }
    const auto row = [](ui::Control &c, double y, double x = 6, double w = 124, double h = 20) {
        at(c, x, y, w, h);
    };

    // Frame 0.
    for (int16_t i = 0; i < 8; ++i) {
        at(optBrushStyle(i), 6 + (i % 2) * 64, 18 + (i / 2) * 24, 16, 20);
        at(imgBrushStyle(i), 24 + (i % 2) * 64, 18 + (i / 2) * 24, 20, 20);
    }
    optBrushStyle(8).setCaption(QStringLiteral("Custom"));
    row(optBrushStyle(8), 114, 6, 70);
    lblBrushOpacity.setCaption(QStringLiteral("Opacity %"));
    row(lblBrushOpacity, 140, 6, 60);
    row(cboBrushTranslucencyPercent, 136, 66, 64, 22);
    row(cboCustomBrushShape, 162, 6, 90, 22);
    row(cboCustomBrushApplyManner, 188, 6, 90, 22);
    cmdCustomBrush.setCaption(QStringLiteral("..."));
    row(cmdCustomBrush, 214, 6, 40, 24);
    at(picCustomBrush, 100, 146, 36, 36);

    // Frame 1.
    optEraseOrFilterPixels(0).setCaption(QStringLiteral("Erase paint"));
    optEraseOrFilterPixels(1).setCaption(QStringLiteral("Filter pixels"));
    row(optEraseOrFilterPixels(0), 18);
    row(cboErasePaintColorRef, 40, 20, 84, 22);
    row(imgToErasePaintWhite, 42, 108, 20, 20);
    lblEraseTool.setCaption(QStringLiteral("i.e. Use that as for new file"));
    lblEraseTool.setWordWrap(true);
    row(lblEraseTool, 64, 20, 110, 28);
    row(optEraseOrFilterPixels(1), 96);
    row(cboFilterPixelsType, 118, 20, 100, 22);
    row(cboFilterPixelsWeight, 144, 20, 100, 22);

    // Frame 2.
    for (int16_t i = 0; i < 9; ++i) {
        at(optFillPattern(i), 6 + (i % 3) * 42, 18 + (i / 3) * 24, 16, 20);
        at(imgPatternOption(i), 22 + (i % 3) * 42, 18 + (i / 3) * 24, 20, 20);
    }
    optFillPattern(9).setCaption(QStringLiteral("Custom"));
    row(optFillPattern(9), 96, 6, 70);
    cmdCustomPattern.setCaption(QStringLiteral("..."));
    row(cmdCustomPattern, 122, 6, 40, 24);
    at(picCustomPattern, 100, 132, 36, 36);

    // Frame 3.
    lblPolygonOpacity.setCaption(QStringLiteral("Opacity %"));
    row(lblPolygonOpacity, 20, 6, 60);
    row(cboPolygonOpacity, 16, 66, 64, 22);
    // As wide as the frame lets it be: the palette's width is fixed.
    row(cboPolygonOperationType, 42, 4, 130, 22);
    optPolygonDrawMethod(0).setCaption(QStringLiteral("Manual"));
    optPolygonDrawMethod(1).setCaption(QStringLiteral("Auto "));
    row(optPolygonDrawMethod(0), 68, 6, 60);
    row(optPolygonDrawMethod(1), 68, 70, 60);
    static const char *const settingLabels[4] = {"Vertices", "Radius", "(Concave)", "Angle"};
    for (int16_t i = 0; i < 4; ++i) {
        lblPolygonSetting(i).setCaption(QString::fromUtf8(settingLabels[i]));
        row(lblPolygonSetting(i), 96 + i * 26, 6, 56);
        row(cboPolygonSetting(i), 92 + i * 26, 62, 52, 22);
    }
    cmdAdjPolygonAngle(0).setCaption(QStringLiteral("+"));
    cmdAdjPolygonAngle(1).setCaption(QStringLiteral("-"));
    row(cmdAdjPolygonAngle(0), 196, 62, 24, 22);
    row(cmdAdjPolygonAngle(1), 196, 88, 24, 22);
    at(picPolygonAutoSpecimen, 6, 196, 42, 42);
    picPolygonAutoSpecimen.setBorderStyle(0);
    picPolygonAutoSpecimen.setAutoRedraw(true);
    picPolygonAutoSpecimen.setScaleMode(ui::vbPixels);
    picPolygonAutoSpecimen.setScaleWidth(42);
    picPolygonAutoSpecimen.setScaleHeight(42);

    // Frame 4.
    for (int16_t i = 0; i < 12; ++i) {
        at(optLineType(i), 6 + (i % 2) * 64, 18 + (i / 2) * 22, 16, 20);
        at(imgToolOptionLine(i), 24 + (i % 2) * 64, 18 + (i / 2) * 22, 40, 20);
    }
    lblAntialiased.setCaption(QStringLiteral("(Antialiased)"));
    row(lblAntialiased, 152);
    lblLineOpacity.setCaption(QStringLiteral("Opacify %"));
    row(lblLineOpacity, 176, 6, 60);
    row(cboLineOpacity, 172, 66, 64, 22);
    lblAmplitude.setCaption(QStringLiteral("Am"));
    row(lblAmplitude, 204, 6, 20);
    row(cboAmplitude, 200, 26, 40, 22);
    lblNumOfCycle.setCaption(QStringLiteral("Cy"));
    row(lblNumOfCycle, 204, 70, 20);
    row(cboNumOfCycle, 200, 90, 40, 22);

    // Frames 5 and 6.
    optArcType(0).setCaption(QStringLiteral("No cap"));
    optArcType(1).setCaption(QStringLiteral("Round caps"));
    row(optArcType(0), 18);
    row(optArcType(1), 40);
    lblArcOpacity.setCaption(QStringLiteral("Opacify %"));
    row(lblArcOpacity, 68, 6, 60);
    row(cboArcOpacity, 64, 66, 64, 22);
    optBezierCap(0).setCaption(QStringLiteral("No cap"));
    optBezierCap(1).setCaption(QStringLiteral("Round caps"));
    row(optBezierCap(0), 18);
    row(optBezierCap(1), 40);
    lblBezierOpacity.setCaption(QStringLiteral("Opacify %"));
    row(lblBezierOpacity, 68, 6, 60);
    row(cboBezierOpacity, 64, 66, 64, 22);

    // Frame 7.
    for (int16_t i = 0; i < 4; ++i)
        at(optRectangleType(i), 6, 18 + i * 24, 16, 20);
    for (int16_t i = 0; i < 8; ++i)
        at(imgRectangleOption(i), 24, 18 + (i % 4) * 24, 40, 20);
    lblRectangleOpacity.setCaption(QStringLiteral("Opacify %"));
    row(lblRectangleOpacity, 118, 6, 60);
    row(cboRectangleOpacity, 114, 66, 64, 22);
    lblRectangleNote.setCaption(QStringLiteral("Note: For parallelogram, use Parallelogram / Polygon tool"));
    lblRectangleNote.setWordWrap(true);
    row(lblRectangleNote, 142, 6, 124, 44);

    // Frame 8.
    static const char *const ovalCaptions[4] = {"Ordinary", "Rotated", "Gradient", "Shade"};
    for (int16_t i = 0; i < 5; ++i) {
        if (i < 4)
            optOvalType(i).setCaption(QString::fromUtf8(ovalCaptions[i]));
        row(optOvalType(i), 18 + i * 22, 6, 86);
    }
    for (int16_t i = 0; i < 8; ++i)
        at(imgOvalType(i), 96, 18 + (i < 3 ? i : i - 3) * 22, 34, 20);
    lblOvalOpacity.setCaption(QStringLiteral("Opacify %"));
    row(lblOvalOpacity, 134, 6, 60);
    row(cboOvalOpacity, 130, 66, 64, 22);
    ckbOvalOverEdgeAllowed.setCaption(QStringLiteral("Allow over edge"));
    row(ckbOvalOverEdgeAllowed, 156);
    lblOvalSpanWidth.setCaption(QStringLiteral("Span "));
    row(lblOvalSpanWidth, 184, 6, 40);
    row(cboOvalSpanWidth, 180, 50, 60, 22);
    lblOvalShadeSpanWidth.setCaption(QStringLiteral("Span "));
    row(lblOvalShadeSpanWidth, 210, 6, 40);
    row(cboOvalShadeSpanWidth, 206, 50, 60, 22);

    // Frame 9.
    at(picStamp, 18, 16, 100, 100);
    cmdStampLoad(0).setCaption(QStringLiteral("T"));
    cmdStampLoad(1).setCaption(QStringLiteral("..."));
    row(cmdStampLoad(0), 120, 6, 40, 24);
    row(cmdStampLoad(1), 120, 50, 40, 24);
    ckbStampTopLeft.setCaption(QStringLiteral("Top-left"));
    row(ckbStampTopLeft, 148);
    row(cboStampStyle, 172, 6, 124, 22);
    lblStampTextureWeight.setCaption(QStringLiteral("Weight"));
    row(lblStampTextureWeight, 202, 6, 50);
    row(cboStampTextureWeight, 198, 60, 60, 22);

    // Frame 10.
    lblSprayDensity.setCaption(QStringLiteral("Density"));
    row(lblSprayDensity, 22, 6, 56);
    row(cboSprayDensity, 18, 62, 68, 22);
    lblSprayOpacity.setCaption(QStringLiteral("Opacity %"));
    row(lblSprayOpacity, 48, 6, 56);
    row(cboSprayTranslucencyPercent, 44, 62, 68, 22);
    lblSprayNozzle.setCaption(QStringLiteral("(Nozzle per brush size)"));
    row(lblSprayNozzle, 72);

    // Frames 11 to 14.
    cmdRegionOperation(0).setCaption(QStringLiteral("Fill gradient"));
    cmdRegionOperation(1).setCaption(QStringLiteral("Create Border"));
    for (int16_t i = 0; i < 3; ++i)
        row(cmdRegionOperation(i), 18 + i * 28, 6, 100, 24);
    for (int16_t i = 0; i < 3; ++i)
        at(imgHelpRegion(i), 110, i == 0 ? 104 : 18, 20, 20);
    optLassoFillMode(0).setCaption(QStringLiteral("Lasso including inner loops if any [as in PhotoShop]"));
    optLassoFillMode(1).setCaption(
        QStringLiteral("Lasso excluding inner loops if any [as in Paint Shop Pro]"));
    // Three lines of the interface face each.
    row(optLassoFillMode(0), 40, 6, 124, 39);
    row(optLassoFillMode(1), 80, 6, 124, 39);
    row(cboLassoMarkPen, 122, 6, 124, 22);
    cmdColorPickDesktop.setCaption(QStringLiteral("From Desktop"));
    row(cmdColorPickDesktop, 18, 6, 100, 24);

    at(picGridContainer, 2, 520, W, 60);
}

void MainToolPalette::setPictures() {
    for (int16_t i = 0; i < kToolCount; ++i) {
        imgTools(i).setBorderStyle(1);
        imgTools(i).setPicture(ShellPictures::Picture(ShellPictures::Tool(i)));
    }
    for (int16_t i = 0; i < 8; ++i)
        imgBrushStyle(i).setPicture(ShellPictures::Picture(ShellPictures::BrushStyle(i)));
    for (int16_t i = 0; i < 9; ++i)
        imgPatternOption(i).setPicture(ShellPictures::Picture(ShellPictures::FillPattern(i)));
    for (int16_t i = 0; i < 12; ++i)
        imgToolOptionLine(i).setPicture(ShellPictures::Picture(ShellPictures::LineType(i)));
    for (int16_t i = 0; i < 8; ++i) {
        imgRectangleOption(i).setPicture(ShellPictures::Picture(ShellPictures::RectangleOption(i)));
        imgOvalType(i).setPicture(ShellPictures::Picture(ShellPictures::OvalType(i)));
    }
    for (int16_t i = 0; i < 3; ++i)
        imgHelpRegion(i).setPicture(ShellPictures::Picture(ShellPictures::HelpRegion()));
    imgPencil.setPicture(ShellPictures::Picture(ShellPictures::Pencil()));
    imgBlackAndWhite.setPicture(ShellPictures::Picture(ShellPictures::BlackAndWhite()));
    imgSwapColor.setPicture(ShellPictures::Picture(ShellPictures::SwapColor()));
    imgCopyColorValues.setPicture(ShellPictures::Picture(ShellPictures::CopyColorValues()));
    imgToErasePaintWhite.setPicture(ShellPictures::Picture(ShellPictures::EraseWhite()));
    cmdRegionOperation(2).setStyle(1);
    cmdRegionOperation(2).setPicture(ShellPictures::Picture(ShellPictures::DropShadow()));
}

void MainToolPalette::setTooltips() {
    for (int16_t i = 0; i < kToolCount; ++i)
        imgTools(i).setToolTipText(QString::fromUtf8(kToolTips[i]));
    cboBrushSize.setToolTipText(QStringLiteral("Brush size (applicable to Paint, Line and Spray, etc)"));
    imgPencil.setToolTipText(QStringLiteral("Pencil / single pixel brush"));
    picColorToUse(0).setToolTipText(
        QStringLiteral("First color  i.e. current color  (click for color value)"));
    picColorToUse(1).setToolTipText(QStringLiteral("Second color  (click for color value)"));
    cmdPalette256(0).setToolTipText(QStringLiteral("Custom 256-color palette (to select first color)"));
    cmdPalette256(1).setToolTipText(QStringLiteral("Custom 256-color palette (to select second color)"));
    imgBlackAndWhite.setToolTipText(QStringLiteral("Black and white"));
    imgSwapColor.setToolTipText(QStringLiteral("Swap first and second color"));
    imgCopyColorValues.setToolTipText(QStringLiteral("Copy color values to clipboard"));

    static const char *const brush[9] = {"Smooth round point OR Round brush",
                                         "Square point OR Round  brush",
                                         "Ordinary round point OR  Round brush with translucency",
                                         "Spray brush",
                                         "Horizontal brush",
                                         "Vertical brush",
                                         "Forward diagonal brush",
                                         "Backward diagonal brush",
                                         "Custom brush"};
    for (int16_t i = 0; i < 9; ++i) {
        optBrushStyle(i).setToolTipText(QString::fromUtf8(brush[i]));
        if (i < 8)
            imgBrushStyle(i).setToolTipText(QString::fromUtf8(brush[i]));
    }
    optEraseOrFilterPixels(0).setToolTipText(QStringLiteral("Erase paint with brush"));
    optEraseOrFilterPixels(1).setToolTipText(QStringLiteral("Filter adjacent pixels under brush"));
    static const char *const pattern[10] = {
        "Solid",          "Dot - style 1",    "Dot - style 2",     "Horizontal line",
        "Vertical line",  "Forward diagonal", "Backward diagonal", "Cross",
        "Diagonal cross", "Custom pattern"};
    for (int16_t i = 0; i < 10; ++i) {
        optFillPattern(i).setToolTipText(QString::fromUtf8(pattern[i]));
        if (i < 9)
            imgPatternOption(i).setToolTipText(QString::fromUtf8(pattern[i]));
    }
    static const char *const line[12] = {"Translucent line -- with round head",
                                         "Translucent line -- with square head",
                                         "Dash",
                                         "Dotted line",
                                         "Dash Dot",
                                         "Dash Dot Dot",
                                         "Solid - arrow at one end",
                                         "Solid  - arrow at both ends",
                                         "Antialiased solid line - round cap applied to bigger brush sizes",
                                         "Antialiased solid line --  Square cap",
                                         "Gradient line of two selected colors",
                                         "Wavy line"};
    for (int16_t i = 0; i < 12; ++i) {
        optLineType(i).setToolTipText(QString::fromUtf8(line[i]));
        imgToolOptionLine(i).setToolTipText(QString::fromUtf8(line[i]));
    }
    imgToolOptionLine(9).setToolTipText(QStringLiteral("Antialiased solid line --  square cap"));
    optLineType(5).setCaption(QStringLiteral("Dash Dot Dot"));
    optLineType(6).setCaption(QStringLiteral("Solid  (> one end)"));
    static const char *const rect[4] = {"Normal", "Small rounded corners", "Large rounded",
                                        "Gradient rectangle"};
    for (int16_t i = 0; i < 4; ++i)
        optRectangleType(i).setToolTipText(QString::fromUtf8(rect[i]));
    for (int16_t i = 0; i < 8; ++i)
        imgRectangleOption(i).setToolTipText(i % 4 == 1 ? QStringLiteral("Small rounded")
                                                        : QString::fromUtf8(rect[i % 4]));
    static const char *const oval[5] = {"Ordinary oval", "Rotated oval", "Gradient oval", "Oval shade",
                                        "Rotated oval shade"};
    for (int16_t i = 0; i < 5; ++i)
        optOvalType(i).setToolTipText(QString::fromUtf8(oval[i]));
    for (int16_t i = 0; i < 8; ++i)
        imgOvalType(i).setToolTipText(QString::fromUtf8(oval[i < 3 ? i : i - 3]));

    cboCustomBrushShape.setToolTipText(QStringLiteral("Custom brush shape"));
    cboCustomBrushApplyManner.setToolTipText(QStringLiteral("Custom brush apply manner"));
    cmdCustomBrush.setToolTipText(QStringLiteral("Load custom brush image"));
    picCustomBrush.setToolTipText(QStringLiteral("Brush image"));
    picCustomBrushMask.setToolTipText(QStringLiteral("Brush image"));
    cmdCustomPattern.setToolTipText(QStringLiteral("Load custom pattern image"));
    picCustomPattern.setToolTipText(QStringLiteral("Pattern image"));
    cboLineOpacity.setToolTipText(QStringLiteral("Opacify of translucent line"));
    cboAmplitude.setToolTipText(QStringLiteral("Amplitude (in pixels)"));
    cboNumOfCycle.setToolTipText(QStringLiteral("No. of cycles"));
    cboArcOpacity.setToolTipText(QStringLiteral("Opacify"));
    cboBezierOpacity.setToolTipText(QStringLiteral("Opacify"));
    cboRectangleOpacity.setToolTipText(QStringLiteral("Opacify of rectangle"));
    cboOvalOpacity.setToolTipText(QStringLiteral("Opacify of oval"));
    cboOvalSpanWidth.setToolTipText(QStringLiteral("Rotated oval span (in pixels)"));
    picStamp.setToolTipText(QStringLiteral("Stamp image"));
    cmdStampLoad(1).setToolTipText(QStringLiteral("Load image"));
    cmdStampLoad(0).setToolTipText(QStringLiteral("Load text"));
    ckbStampTopLeft.setToolTipText(QStringLiteral("Stamp top-left at click point"));
    cmdRegionOperation(1).setToolTipText(QStringLiteral("Create border of region"));
    cmdRegionOperation(2).setToolTipText(QStringLiteral("Add dropdown shadow to region"));
    for (int16_t i = 0; i < 3; ++i)
        imgHelpRegion(i).setToolTipText(QStringLiteral("Remarks of other available region operations"));

    cboPolygonOpacity.setToolTipText(QStringLiteral("Opacity"));
    cboPolygonOperationType.setToolTipText(QStringLiteral("Polygon operation option"));
    cboPolygonSetting(0).setToolTipText(QStringLiteral("No. of angles/sides"));
    cboPolygonSetting(1).setToolTipText(QStringLiteral("Distance from center (pixels)"));
    cboPolygonSetting(2).setToolTipText(QStringLiteral("(Set only if for concave)"));
    cboPolygonSetting(3).setToolTipText(QStringLiteral("Rotate polygon (degrees)"));
    cmdAdjPolygonAngle(0).setToolTipText(QStringLiteral("Increase in step per vertices"));
    cmdAdjPolygonAngle(1).setToolTipText(QStringLiteral("Decrease in step per vertices"));
}

void MainToolPalette::connectHandlers() {
    using ui::Control;
    imgTools.connect(&Control::Click, [this](int16_t i) { imgTools_Click(i); });
    cboBrushSize.Click.connect([this] { cboBrushSize_Click(); });
    cmdAdjBrushSize.connect(&Control::Click, [this](int16_t i) { cmdAdjBrushSize_Click(i); });
    imgPencil.Click.connect([this] { imgPencil_Click(); });

    optBrushStyle.connect(&Control::Click, [this](int16_t i) { optBrushStyle_Click(i); });
    imgBrushStyle.connect(&Control::Click, [this](int16_t i) { imgBrushStyle_Click(i); });
    cboBrushTranslucencyPercent.Click.connect([this] { cboBrushTranslucencyPercent_Click(); });
    cboCustomBrushShape.Click.connect([this] { cboCustomBrushShape_Click(); });
    cboCustomBrushApplyManner.Click.connect([this] { cboCustomBrushApplyManner_Click(); });
    cmdCustomBrush.Click.connect([this] { cmdCustomBrush_Click(); });
    optEraseOrFilterPixels.connect(&Control::Click, [this](int16_t i) { optEraseOrFilterPixels_Click(i); });
    cboErasePaintColorRef.Click.connect([this] { cboErasePaintColorRef_Click(); });
    cboFilterPixelsType.Click.connect([this] { cboFilterPixelsType_Click(); });
    cboFilterPixelsWeight.Click.connect([this] { cboFilterPixelsWeight_Click(); });
    optFillPattern.connect(&Control::Click, [this](int16_t i) { optFillPattern_Click(i); });
    imgPatternOption.connect(&Control::Click, [this](int16_t i) { imgPatternOption_Click(i); });
    cmdCustomPattern.Click.connect([this] { cmdCustomPattern_Click(); });
    optLineType.connect(&Control::Click, [this](int16_t i) { optLineType_Click(i); });
    imgToolOptionLine.connect(&Control::Click, [this](int16_t i) { imgToolOptionLine_Click(i); });
    cboLineOpacity.Click.connect([this] { cboLineOpacity_Click(); });
    cboAmplitude.Click.connect([this] { cboAmplitude_Click(); });
    cboNumOfCycle.Click.connect([this] { cboNumOfCycle_Click(); });
    optArcType.connect(&Control::Click, [this](int16_t i) { optArcType_Click(i); });
    cboArcOpacity.Click.connect([this] { cboArcOpacity_Click(); });
    optBezierCap.connect(&Control::Click, [this](int16_t i) { optBezierCap_Click(i); });
    cboBezierOpacity.Click.connect([this] { cboBezierOpacity_Click(); });
    optRectangleType.connect(&Control::Click, [this](int16_t i) { optRectangleType_Click(i); });
    imgRectangleOption.connect(&Control::Click, [this](int16_t i) { imgRectangleOption_Click(i); });
    cboRectangleOpacity.Click.connect([this] { cboRectangleOpacity_Click(); });
    optOvalType.connect(&Control::Click, [this](int16_t i) { optOvalType_Click(i); });
    imgOvalType.connect(&Control::Click, [this](int16_t i) { imgOvalType_Click(i); });
    cboOvalOpacity.Click.connect([this] { cboOvalOpacity_Click(); });
    ckbOvalOverEdgeAllowed.Click.connect([this] { ckbOvalOverEdgeAllowed_Click(); });
    cboOvalSpanWidth.Click.connect([this] { cboOvalSpanWidth_Click(); });
    cboOvalShadeSpanWidth.Click.connect([this] { cboOvalShadeSpanWidth_Click(); });
    cmdStampLoad.connect(&Control::Click, [this](int16_t i) { cmdStampLoad_Click(i); });
    ckbStampTopLeft.Click.connect([this] { ckbStampTopLeft_Click(); });
    cboStampStyle.Click.connect([this] { cboStampStyle_Click(); });
    cboStampTextureWeight.Click.connect([this] { cboStampTextureWeight_Click(); });
    cboSprayDensity.Click.connect([this] { cboSprayDensity_Click(); });
    cboSprayTranslucencyPercent.Click.connect([this] { cboSprayTranslucencyPercent_Click(); });
    cmdRegionOperation.connect(&Control::Click, [this](int16_t i) { cmdRegionOperation_Click(i); });
    imgHelpRegion.connect(&Control::Click, [this](int16_t i) { imgHelpRegion_Click(i); });
    optLassoFillMode.connect(&Control::Click, [this](int16_t i) { optLassoFillMode_Click(i); });
    cboLassoMarkPen.Click.connect([this] { cboLassoMarkPen_Click(); });
    cmdColorPickDesktop.Click.connect([this] { cmdColorPickDesktop_Click(); });

    cboPolygonOperationType.Click.connect([this] { cboPolygonOperationType_Click(); });
    optPolygonDrawMethod.connect(&Control::Click, [this](int16_t i) { optPolygonDrawMethod_Click(i); });
    cboPolygonSetting.connect(&Control::Click, [this](int16_t i) { cboPolygonSetting_Click(i); });
    cmdAdjPolygonAngle.connect(&Control::Click, [this](int16_t i) { cmdAdjPolygonAngle_Click(i); });
    cboPolygonOpacity.Click.connect([this] { cboPolygonOpacity_Click(); });

    cmdColorChart.connect(&Control::Click, [this](int16_t i) { cmdColorChart_Click(i); });
    cmdPalette256.connect(&Control::Click, [this](int16_t i) { cmdPalette256_Click(i); });
    cmdPaletteWebSafe.connect(&Control::Click, [this](int16_t i) { cmdPaletteWebSafe_Click(i); });
    imgBlackAndWhite.Click.connect([this] { imgBlackAndWhite_Click(); });
    imgSwapColor.Click.connect([this] { imgSwapColor_Click(); });
    imgCopyColorValues.Click.connect([this] { imgCopyColorValues_Click(); });
    picColorToUse.connect(&Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picColorToUse_MouseUp(i, b, s, x, y);
    });
}
