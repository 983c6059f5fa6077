// The colour chart window: its layout, loading and unloading, the 48- and 16-colour charts, the
// panel navigation, the sending of a colour and the colour report.
#include "dialogs/colour/frmQvColorChart.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/SwatchColorHook.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "controls/basNoContextMenu.h"
#include "controls/clsQvDialog.h"
#include "core/IsStandard16Color.h"
#include "core/basQvMainPro.h"
#include "core/clsPal.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <charconv>
#include <cmath>

namespace {

// Shared by the four selected-colour swatches, one on each chart panel, so that they read alike.
// The click it promises is handled on mouse release; for the general panel that is
// picColorToUse_MouseUp, which shows the colour report.
const QString kCurrentTip = QStringLiteral("Currently Selected Color (Click to display values)");

// Packs a colour with red in the lowest byte, the order the boxes' colour properties and Line
// calls take here. Rgb(176, 64, 0) is 176 + 256 * 64 = 16560, or 40B0 in hex, so the hex digits
// read blue, green, red, the reverse of HTML. Each part must lie in 0 to 255, as nothing is masked
// and a larger value would run into the next channel.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r + 256 * g + 65536 * b;
}

// The pictures of the image buttons: small glyphs drawn here.
enum class Glyph {
    Dialog,
    Chart16,
    Entry,
    WebSafe,
    Gray,
    Chart256,
    Back,
    Save,
    New,
    Load,
    Sort,
    Proceed,
    Lighten,
    Darken,
    Copy
};

// Draws one glyph in a 16 x 16 pixel space. The palette-like glyphs go through the cells helper;
// the others are drawn from rectangles, polygons, text or an ellipse. Each case sets the pen and
// brush its outlines or shapes depend on, so nothing relies on the painter's earlier state.
void DrawGlyph(QPainter &p, Glyph g) {
    const auto cells = [&](int n, const std::function<QColor(int)> &c) {
        // The grid gets 14 pixels inside the one-pixel frame, and the division drops the
        // remainder: n = 7 gives cells of 2 pixels and n = 2 cells of 7, both filling it, while n
        // = 4 gives cells of 3 and leaves 2 pixels over at the right and bottom.
        const int s = 14 / n;
        for (int i = 0; i < n * n; ++i)
            p.fillRect(1 + (i % n) * s, 1 + (i / n) * s, s, s, c(i));
        // The frame is drawn after the cells so that it stays on top. Qt's outline of a 15 x 15
        // rectangle covers 16 pixels each way, which is the full picture.
        p.setPen(Qt::black);
        p.drawRect(0, 0, 15, 15);
    };
    switch (g) {
    case Glyph::Dialog:
        cells(2, [](int i) { return QColor::fromHsv(i * 90, 255, 255); });
        break;
    case Glyph::Chart16:
        // The hue advances 22 degrees a cell and every second cell has half the brightness, so
        // cell 3 is hue 66 at brightness 128. Over 16 cells the hue ends at 330, short of a full
        // turn back to red.
        cells(4, [](int i) { return QColor::fromHsv((i * 22) % 360, 255, i % 2 ? 128 : 255); });
        break;
    case Glyph::Chart256:
        cells(7, [](int i) { return QColor::fromHsv((i * 7) % 360, 200, 255); });
        break;
    case Glyph::WebSafe:
        // Red falls by row and green by column through 255, 153 and 51, with blue held at 153.
        // Cell 5 is row 1, column 2, which gives (153, 51, 153).
        cells(3, [](int i) { return QColor(255 - 51 * (i / 3) * 2, 255 - 51 * (i % 3) * 2, 153); });
        break;
    case Glyph::Gray:
        // Sixteen steps of 17 run exactly from white to black: cell 0 is 255 and cell 15 is 255 -
        // 255 = 0.
        cells(4, [](int i) { return QColor(255 - i * 17, 255 - i * 17, 255 - i * 17); });
        break;
    case Glyph::Entry:
        p.setPen(Qt::black);
        p.drawRect(1, 4, 13, 8);
        p.drawText(QRect(1, 4, 14, 9), Qt::AlignCenter, QStringLiteral("#"));
        break;
    case Glyph::Back:
    case Glyph::Proceed:
        // Without a pen the triangle has no outline, so its size is that of the filled polygon.
        // Back points left in blue and Proceed points right in green.
        p.setPen(Qt::NoPen);
        p.setBrush(g == Glyph::Back ? QColor(0, 0, 160) : QColor(0, 128, 0));
        if (g == Glyph::Back)
            p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(10, 2), QPoint(10, 14)}));
        else
            p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
        break;
    case Glyph::Save:
        p.fillRect(2, 2, 12, 12, QColor(0, 0, 128));
        p.fillRect(4, 3, 8, 4, Qt::white);
        p.fillRect(5, 10, 6, 4, QColor(192, 192, 192));
        break;
    case Glyph::New:
        p.fillRect(3, 1, 10, 14, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(3, 1, 9, 13);
        break;
    case Glyph::Load:
        p.fillRect(1, 5, 14, 9, QColor(224, 192, 64));
        p.fillRect(1, 3, 6, 2, QColor(224, 192, 64));
        break;
    case Glyph::Sort:
        // Four bars, each 3 pixels shorter than the one above: widths 12, 9, 6 and 3.
        for (int i = 0; i < 4; ++i)
            p.fillRect(2, 2 + i * 3, 12 - i * 3, 2, Qt::black);
        break;
    case Glyph::Lighten:
    case Glyph::Darken:
    case Glyph::Copy:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (g == Glyph::Lighten)
            p.drawPolygon(QPolygon({QPoint(2, 11), QPoint(13, 11), QPoint(8, 4)}));
        else if (g == Glyph::Darken)
            p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(13, 4), QPoint(8, 11)}));
        else
            p.drawEllipse(QPoint(8, 8), 4, 4);
        break;
    }
}

// The picture is drawn on a light grey ground. Format_RGB32 carries no transparency, so the ground
// shows wherever a glyph leaves pixels untouched. The glyph is captured by value, which keeps the
// callback independent of this function's argument.
gdi::PicturePtr GlyphPicture(Glyph g) {
    return DrawnPictures::Picture(16, 16, [g](QPainter &p) { DrawGlyph(p, g); },
                                  {QColor(240, 240, 240), QImage::Format_RGB32, false});
}

// Gives an image control its glyph, tip and place in one step. The position is in twips of the
// containing frame; the fixed size of 240 twips is 16 pixels at 15 twips a pixel, the size of the
// glyph picture.
void SetImageButton(ui::Image &img, Glyph g, const QString &tip, double left, double top) {
    img.setPicture(GlyphPicture(g));
    img.setToolTipText(tip);
    img.Move(left, top, 240, 240);
}

// Upper-case hex without leading zeros, so 0 gives "0" and 5 gives "5"; HTMLColorHex is the one
// that pads. The unsigned cast makes a negative value print as its 32-bit pattern instead of with
// a minus sign.
QString Hex(int32_t v) {
    return QString::number(uint32_t(v), 16).toUpper();
}

} // namespace

// Builds the frames that the constructor's initializer list passes as parents, so it has to run
// before the first control that names fraChart or fraofColorPanel. The charts come first because
// the three colour panels are children of chart 0. The panels are keyed 3, 4 and 5, and those keys
// are used as they are throughout the window.
bool frmQvColorChart::makeFrames() {
    for (int16_t i = 0; i < 4; ++i)
        fraChart.Add(i, *this);
    fraofColorPanel.Add(4, fraChart(0));
    fraofColorPanel.Add(3, fraChart(0));
    fraofColorPanel.Add(5, fraChart(0));
    return true;
}

// Each control is given its parent frame here, which decides what it is shown and hidden with:
// chart 0 is the general panel, 1 the custom palette, 2 the web-safe palette and 3 the grey scale.
// Within chart 0, panel 4 holds the 48-colour chart, panel 3 the 16-colour chart and panel 5 the
// direct entry.
frmQvColorChart::frmQvColorChart()
    : ui::Form(QStringLiteral("frmQvColorChart")),
      picColorToUse(fraChart(0), QStringLiteral("picColorToUse")),
      imgPopColorChart(fraofColorPanel(4), QStringLiteral("imgPopColorChart")),
      imgGet16ColorChart(fraofColorPanel(4), QStringLiteral("imgGet16ColorChart")),
      imgGetDirectEntryColor(fraofColorPanel(4), QStringLiteral("imgGetDirectEntryColor")),
      imgWebSafeColorChart(fraofColorPanel(4), QStringLiteral("imgWebSafeColorChart")),
      imgCreate256Gray(fraofColorPanel(4), QStringLiteral("imgCreate256Gray")),
      imgGet256ColorChart(fraofColorPanel(3), QStringLiteral("imgGet256ColorChart")),
      imgReturnTo256ColorChart(fraofColorPanel(5), QStringLiteral("imgReturnTo256ColorChart")),
      cmdClose(*this, QStringLiteral("cmdClose")),
      ckbAsHexColorValue(fraofColorPanel(5), QStringLiteral("ckbAsHexColorValue")),
      txbDirectEntryColorValue(fraofColorPanel(5), QStringLiteral("txbDirectEntryColorValue")),
      lblGeneral(fraofColorPanel(5), QStringLiteral("lblGeneral")),
      lblRGBDirectEntry(fraofColorPanel(5), QStringLiteral("lblRGBDirectEntry")),
      cmdDirectEntryColorValue(fraofColorPanel(5), QStringLiteral("cmdDirectEntryColorValue")),
      fraColorMixer(fraChart(0), QStringLiteral("fraColorMixer")),
      PicRGBMix(fraColorMixer, QStringLiteral("PicRGBMix")),
      picColorChartAdjBrightnessContainer(fraColorMixer,
                                          QStringLiteral("picColorChartAdjBrightnessContainer")),
      cboIntervalColor(picColorChartAdjBrightnessContainer, QStringLiteral("cboIntervalColor"), 2),
      picMixGradient(fraColorMixer, QStringLiteral("picMixGradient")),
      shpMix(picMixGradient, QStringLiteral("shpMix")), lblMix(fraColorMixer, QStringLiteral("lblMix")),
      lblCMYK(fraChart(0), QStringLiteral("lblCMYK")), picCustom(fraChart(1), QStringLiteral("picCustom")),
      picColorToUseCustom(fraChart(1), QStringLiteral("picColorToUseCustom")),
      imgNewPalCustom(fraChart(1), QStringLiteral("imgNewPalCustom")),
      imgLoadPalCustom(fraChart(1), QStringLiteral("imgLoadPalCustom")),
      imgSortPalCustom(fraChart(1), QStringLiteral("imgSortPalCustom")),
      imgSavePalCustom(fraChart(1), QStringLiteral("imgSavePalCustom")),
      lblCustomPaletteFileName(fraChart(1), QStringLiteral("lblCustomPaletteFileName")),
      lblRemarks(fraChart(1), QStringLiteral("lblRemarks")),
      picWebSafePalette(fraChart(2), QStringLiteral("picWebSafePalette")),
      picWebSafeSelected(fraChart(2), QStringLiteral("picWebSafeSelected")),
      imgSaveWebSafeColorChart(fraChart(2), QStringLiteral("imgSaveWebSafeColorChart")),
      picGrayscale(fraChart(3), QStringLiteral("picGrayscale")),
      picGrayscaleSelected(fraChart(3), QStringLiteral("picGrayscaleSelected")),
      imgSaveGrayScaleColorChart(fraChart(3), QStringLiteral("imgSaveGrayScaleColorChart")) {
    // The layout comes before the handlers are connected, so the texts, check values and scroll
    // ranges set there cannot reach this window's handlers while it is still being built. Swapping
    // the two calls would let the initial "255" of the CMYK boxes run txbCMYK_Change.
    placeControls();
    connectHandlers();
}

frmQvColorChart::~frmQvColorChart() = default;

// Sets positions, captions, tips and glyphs, and adds the control-array elements that the
// initializer list does not make: the two charts, the mixer rows, the adjust buttons, the CMYK
// boxes and the two back buttons. Positions are in twips of the parent unless the parent has
// another scale. The chart colours are not drawn here but in Form_Load.
void frmQvColorChart::placeControls() {
    setCaption(QStringLiteral("Color Chart"));
    setBorderStyle(ui::vbFixedToolWindow);
    setMinButton(false);
    setMaxButton(false);
    // The client area is 2700 x 7065 twips; the window with its borders 2790 x 7440.
    setWidth(2790);
    setHeight(7440);

    fraChart(0).Move(30, 0, 2625, 6285);
    fraChart(1).Move(30, 30, 2625, 6255);
    fraChart(1).setCaption(QStringLiteral("Custom"));
    fraChart(2).Move(30, 30, 2625, 6225);
    fraChart(2).setCaption(QStringLiteral("Web safe palette"));
    fraChart(3).Move(30, 0, 2625, 6255);
    fraChart(3).setCaption(QStringLiteral("Grayscale"));
    // The four chart frames lie over each other, so one at a time may be visible. The general one
    // is left showing until Form_Load chooses by gDialogMode.
    for (int16_t i = 1; i < 4; ++i)
        fraChart(i).setVisible(false);

    // ---- general panel ---------------------------------------------------------------------------
    picColorToUse.Move(1140, 180, 420, 255);
    picColorToUse.setToolTipText(kCurrentTip);
    // The three colour panels share one rectangle in the general panel. Panel 4 starts visible and
    // the other two hidden; the navigation handlers keep that rule by hiding two whenever they
    // show the third.
    for (const int16_t i : {int16_t(3), int16_t(4), int16_t(5)})
        fraofColorPanel(i).Move(60, 540, 2535, 1395);
    fraofColorPanel(4).setCaption(QStringLiteral("256-Color"));
    fraofColorPanel(3).setCaption(QStringLiteral("16-Color Palette"));
    fraofColorPanel(5).setCaption(QStringLiteral("Direct entry of color value"));
    fraofColorPanel(3).setVisible(false);
    fraofColorPanel(5).setVisible(false);

    // The array index is what the shared mouse handlers go by: 0 is the 48-colour chart in panel 4
    // and 1 the 16-colour chart in panel 3. The element's parent differs from its index, so the
    // two must not be mixed up.
    ui::PictureBox &chart48 = picColorChart.Add(0, fraofColorPanel(4));
    chart48.Move(60, 360, 2385, 915);
    ui::PictureBox &chart16 = picColorChart.Add(1, fraofColorPanel(3));
    chart16.Move(240, 510, 2025, 555);
    // The charts are drawn once while the window loads and connectHandlers hooks up no paint
    // handler, so these boxes have to keep what was drawn in them.
    for (ui::PictureBox *b : {&chart48, &chart16}) {
        b->setAutoRedraw(true);
        b->setBackColor(0xFFFFFF);
    }
    SetImageButton(imgPopColorChart, Glyph::Dialog, QStringLiteral("System color chart dialog"), 1035, 105);
    SetImageButton(imgGet16ColorChart, Glyph::Chart16, QStringLiteral("Change to 16-color chart"), 1320, 105);
    SetImageButton(imgGetDirectEntryColor, Glyph::Entry, QStringLiteral("Direct entry of color value"), 1605,
                   105);
    SetImageButton(imgWebSafeColorChart, Glyph::WebSafe, QStringLiteral("Web safe color chart"), 1890, 105);
    SetImageButton(imgCreate256Gray, Glyph::Gray, QStringLiteral("Gray scale 256 colors palette"), 2175, 105);
    SetImageButton(imgGet256ColorChart, Glyph::Chart256, QStringLiteral("Change to 256-color palette"), 2175,
                   150);
    SetImageButton(imgReturnTo256ColorChart, Glyph::Back, QStringLiteral("Return to 256-color chart"), 2175,
                   1020);

    // Direct entry.
    txbDirectEntryColorValue.Move(120, 330, 1110, 315);
    ckbAsHexColorValue.Move(1335, 360, 690, 255);
    ckbAsHexColorValue.setCaption(QStringLiteral("Hex"));
    cmdDirectEntryColorValue.Move(2055, 315, 360, 345);
    cmdDirectEntryColorValue.setStyle(1);
    cmdDirectEntryColorValue.setPicture(GlyphPicture(Glyph::Proceed));
    cmdDirectEntryColorValue.setToolTipText(QStringLiteral("Proceed to select typed color"));
    lblGeneral.Move(120, 735, 2295, 210);
    lblRGBDirectEntry.Move(120, 1035, 1980, 210);

    // Mixer.
    fraColorMixer.Move(60, 2010, 2535, 3765);
    fraColorMixer.setCaption(QStringLiteral("Color Mixer"));
    PicRGBMix.Move(90, 450, 345, 285);
    PicRGBMix.setToolTipText(QStringLiteral("Dithered Color"));
    picColorChartAdjBrightnessContainer.Move(480, 450, 1455, 315);
    picColorChartAdjBrightnessContainer.setBorderStyle(0);
    cboIntervalColor.Move(0, 0, 600, 315);
    cboIntervalColor.setToolTipText(QStringLiteral("Interval value for darken/lighten"));
    const QString adjTips[3] = {QStringLiteral("To lighten"), QStringLiteral("To darken"),
                                QStringLiteral("Copy currently selected color")};
    const Glyph adjGlyphs[3] = {Glyph::Lighten, Glyph::Darken, Glyph::Copy};
    // The index chosen here is what cmdAdjMix_Click receives: 0 lightens, 1 darkens and 2 copies
    // the selected colour. Tips and glyphs are listed in that same order, so a change to one array
    // needs the other two changed with it.
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmdAdjMix.Add(i, picColorChartAdjBrightnessContainer);
        b.Move(630 + i * 285, 0, 270, 315);
        b.setStyle(1);
        b.setPicture(GlyphPicture(adjGlyphs[i]));
        b.setToolTipText(adjTips[i]);
    }
    // Each channel takes a row with its box and label and a scroll bar 270 twips below. One index
    // serves the box, label and bar of a channel, so HsrRGB_Change and PicRGB_MouseUp can find the
    // matching controls from the index they get.
    const double rows[3] = {1200, 2130, 3090}, bars[3] = {1470, 2400, 3360};
    for (int16_t i = 0; i < 3; ++i) {
        ui::PictureBox &box = PicRGB.Add(i, fraColorMixer);
        box.Move(90, rows[i], 345, 225);
        ui::Label &l = lblRGB.Add(i, fraColorMixer);
        l.Move(660, rows[i], 1140, 210);
        ui::HScrollBar &bar = HsrRGB.Add(i, fraColorMixer);
        bar.Move(90, bars[i], 1845, 255);
        // The bar's range is that of one colour channel, so its value can be used without scaling;
        // a click in the trough moves it by 16.
        bar.setMin(0);
        bar.setMax(255);
        bar.setLargeChange(16);
    }
    picMixGradient.Move(2080, 450, 365, 3195);
    picMixGradient.setAutoRedraw(true);
    // The pixel scale is set before shpMix is placed, because the marker's size of 20 by 4 is
    // meant in its container's units. In twips it would be little more than a pixel wide.
    picMixGradient.setScaleMode(ui::vbPixels);
    shpMix.setShape(ui::vbShapeRectangle);
    shpMix.setBackStyle(ui::vbTransparent);
    shpMix.setBorderColor(0x000000);
    shpMix.Move(0, 0, 20, 4);
    shpMix.setVisible(false);
    lblMix.Move(2010, 180, 390, 210);
    lblMix.setFontSize(7);

    // CMYK entry.
    lblCMYK.Move(60, 5940, 495, 225);
    lblCMYK.setCaption(QStringLiteral("CMYK"));
    const double cmykLefts[4] = {570, 1060, 1570, 2070};
    for (int16_t i = 0; i < 4; ++i) {
        ui::TextBox &t = txbCMYK.Add(i, fraChart(0));
        t.Move(cmykLefts[i], 5880, 435, 315);
        // Three characters are enough for the largest part, 255. The limit is on length alone, so
        // 999 still fits and the range has to be kept elsewhere.
        t.setMaxLength(3);
        t.setText(QStringLiteral("255"));
    }

    cmdClose.Move(840, 6510, 1155, 405);
    cmdClose.setCaption(QStringLiteral("&Close"));
    // Makes Escape act as a click on Close, so both ways out go through cmdClose_Click and then
    // Form_Unload.
    setCancelButton(&cmdClose);

    // ---- custom panel ----------------------------------------------------------------------------
    picCustom.Move(120, 690, 2385, 5235);
    picColorToUseCustom.Move(180, 330, 405, 225);
    picColorToUseCustom.setToolTipText(kCurrentTip);
    SetImageButton(imgNewPalCustom, Glyph::New, QStringLiteral("Create new palette file"), 1305, 45);
    SetImageButton(imgLoadPalCustom, Glyph::Load, QStringLiteral("Load palette from PAL file"), 1605, 45);
    SetImageButton(imgSortPalCustom, Glyph::Sort, QStringLiteral("Sort current palette"), 1905, 45);
    SetImageButton(imgSavePalCustom, Glyph::Save, QStringLiteral("Save palette to PAL file"), 2205, 45);
    lblCustomPaletteFileName.Move(810, 390, 1695, 195);
    lblCustomPaletteFileName.setFontName(QStringLiteral("Arial"));
    lblRemarks.Move(120, 5955, 2385, 210);
    lblRemarks.setCaption(QStringLiteral("(Right click if to change color)"));
    lblRemarks.setFontSize(7);

    // ---- web-safe and grey-scale panels ----------------------------------------------------------
    picWebSafePalette.Move(90, 630, 2445, 5415);
    picWebSafeSelected.Move(150, 270, 405, 225);
    picWebSafeSelected.setToolTipText(kCurrentTip);
    SetImageButton(imgSaveWebSafeColorChart, Glyph::Save, QStringLiteral("Save palette to PAL file"), 1890,
                   255);
    // Two back buttons share one array because the web-safe and grey-scale frames each need their
    // own child control. Both lead to the general panel, which is why imgToGeneralColorChart_Click
    // ignores the index.
    ui::Image &toGeneral0 = imgToGeneralColorChart.Add(0, fraChart(2));
    SetImageButton(toGeneral0, Glyph::Back, QStringLiteral("To general color charts"), 2190, 255);
    picGrayscale.Move(120, 720, 2385, 5235);
    picGrayscaleSelected.Move(180, 330, 435, 225);
    picGrayscaleSelected.setToolTipText(kCurrentTip);
    SetImageButton(imgSaveGrayScaleColorChart, Glyph::Save, QStringLiteral("Save palette to PAL file"), 1890,
                   315);
    ui::Image &toGeneral1 = imgToGeneralColorChart.Add(1, fraChart(3));
    SetImageButton(toGeneral1, Glyph::Back, QStringLiteral("To general color charts"), 2190, 315);
    for (ui::PictureBox *b : {&picCustom, &picWebSafePalette, &picGrayscale}) {
        b->setAutoRedraw(true);
        b->setBackColor(0xFFFFFF);
    }
}

// Connects each control's events to the member function named after it. The handlers capture this,
// so they depend on the window outliving its controls' events, which holds as the controls are its
// members. Handlers of control arrays get the element's index as an extra first argument.
void frmQvColorChart::connectHandlers() {
    using ui::Control;
    cmdClose.Click.connect([this] { cmdClose_Click(); });
    picColorChart.connect(&Control::MouseMove, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picColorChart_MouseMove(i, b, s, x, y);
    });
    picColorChart.connect(&Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picColorChart_MouseUp(i, b, s, x, y);
    });
    picColorToUse.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picColorToUse_MouseUp(b, s, x, y); });
    imgPopColorChart.Click.connect([this] { imgPopColorChart_Click(); });
    imgGet16ColorChart.Click.connect([this] { imgGet16ColorChart_Click(); });
    imgGet256ColorChart.Click.connect([this] { imgGet256ColorChart_Click(); });
    imgReturnTo256ColorChart.Click.connect([this] { imgReturnTo256ColorChart_Click(); });
    imgGetDirectEntryColor.Click.connect([this] { imgGetDirectEntryColor_Click(); });
    imgWebSafeColorChart.Click.connect([this] { imgWebSafeColorChart_Click(); });
    imgToGeneralColorChart.connect(&Control::Click, [this](int16_t i) { imgToGeneralColorChart_Click(i); });

    // The key is passed on by reference, so the handler can change or cancel the typed character
    // before the box takes it. The CMYK boxes pass theirs in the same way.
    txbDirectEntryColorValue.KeyPress.connect([this](int16_t &k) { txbDirectEntryColorValue_KeyPress(k); });
    txbDirectEntryColorValue.Change.connect([this] { txbDirectEntryColorValue_Change(); });
    ckbAsHexColorValue.Click.connect([this] { ckbAsHexColorValue_Click(); });
    cmdDirectEntryColorValue.Click.connect([this] { cmdDirectEntryColorValue_Click(); });

    // Both events are needed: Scroll arrives while the thumb is being dragged, Change once the
    // value has settled or was set by a click or by code.
    HsrRGB.connect(&ui::ScrollBar::Change, [this](int16_t i) { HsrRGB_Change(i); });
    HsrRGB.connect(&ui::ScrollBar::Scroll, [this](int16_t i) { HsrRGB_Scroll(i); });
    cmdAdjMix.connect(&Control::Click, [this](int16_t i) { cmdAdjMix_Click(i); });
    PicRGB.connect(&Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        PicRGB_MouseUp(i, b, s, x, y);
    });
    PicRGBMix.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicRGBMix_MouseUp(b, s, x, y); });
    PicRGBMix.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicRGBMix_MouseMove(b, s, x, y); });
    picMixGradient.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseDown(b, s, x, y); });
    picMixGradient.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseMove(b, s, x, y); });
    picMixGradient.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseUp(b, s, x, y); });
    fraColorMixer.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { fraColorMixer_MouseMove(b, s, x, y); });

    txbCMYK.connect(&Control::KeyPress, [this](int16_t i, int16_t &k) { txbCMYK_KeyPress(i, k); });
    txbCMYK.connect(&ui::TextBox::Change, [this](int16_t i) { txbCMYK_Change(i); });

    imgCreate256Gray.Click.connect([this] { imgCreate256Gray_Click(); });
    picGrayscale.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picGrayscale_MouseMove(b, s, x, y); });
    picGrayscale.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picGrayscale_MouseUp(b, s, x, y); });
    picWebSafePalette.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picWebSafePalette_MouseMove(b, s, x, y); });
    picWebSafePalette.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picWebSafePalette_MouseUp(b, s, x, y); });
    picGrayscaleSelected.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picGrayscaleSelected_MouseUp(b, s, x, y); });
    picWebSafeSelected.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picWebSafeSelected_MouseUp(b, s, x, y); });
    imgSaveGrayScaleColorChart.Click.connect([this] { imgSaveGrayScaleColorChart_Click(); });
    imgSaveWebSafeColorChart.Click.connect([this] { imgSaveWebSafeColorChart_Click(); });

    imgNewPalCustom.Click.connect([this] { imgNewPalCustom_Click(); });
    imgLoadPalCustom.Click.connect([this] { imgLoadPalCustom_Click(); });
    imgSortPalCustom.Click.connect([this] { imgSortPalCustom_Click(); });
    imgSavePalCustom.Click.connect([this] { imgSavePalCustom_Click(); });
    picCustom.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCustom_MouseMove(b, s, x, y); });
    picCustom.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCustom_MouseUp(b, s, x, y); });
    picColorToUseCustom.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picColorToUseCustom_MouseUp(b, s, x, y); });
}

// Built on first use and kept until Form_Unload drops it; a later call then builds a new one. Code
// should go through this accessor and not the pointer, which may be empty. The ycbcr and pal
// accessors work the same way, and the reference each returns is good until the unload.
clsCMYK &frmQvColorChart::cmyk() {
    if (!mCMYK)
        mCMYK = std::make_unique<clsCMYK>();
    return *mCMYK;
}

clsYCbCr &frmQvColorChart::ycbcr() {
    if (!mYCbCr)
        mYCbCr = std::make_unique<clsYCbCr>();
    return *mYCbCr;
}

clsPal &frmQvColorChart::pal() {
    if (!mPal)
        mPal = std::make_unique<clsPal>();
    return *mPal;
}

// ---- loading and unloading -------------------------------------------------------------------------

void frmQvColorChart::Form_Load() {
    // Stays raised for the whole load, during which code fills the controls, and has to be lowered
    // on each way out: here that is the early return for a palette that could not be loaded and
    // the end of the method.
    mSettingControls = true;
    if (IsFormLoaded(QStringLiteral("frmQvPanoramic")))
        UnloadFormByName(QStringLiteral("frmQvPanoramic"));
    if (IsFormLoaded(QStringLiteral("frmQvFileBrowser")))
        UnloadFormByName(QStringLiteral("frmQvFileBrowser"));

    // The position in 32-bit twips, held on the screen with the window manager's frame round the
    // window.
    if (gColorChartLeft < 0)
        gColorChartLeft = 0;
    if (gColorChartTop < 0)
        gColorChartTop = 0;
    // The limit uses the outer size, frame included, so that the far edge stays on the screen too.
    // On a screen 28800 twips wide with an outer width of 2850 the limit is 25950, and a saved
    // left of 27000 is pulled back to that.
    const int32_t maxLeft = num::CLng(ui::Screen::Width() - OuterWidth());
    const int32_t maxTop = num::CLng(ui::Screen::Height() - OuterHeight());
    if (gColorChartLeft > maxLeft)
        gColorChartLeft = maxLeft;
    if (gColorChartTop > maxTop)
        gColorChartTop = maxTop;
    // The start value 0, 0 is no place of the user's (the screen's corner lies under the main
    // window's menu): a chart never placed opens as the toolkit opens any window its code has not
    // placed, inside the work area of the window that opens it.
    if (gColorChartLeft != 0 || gColorChartTop != 0)
        Move(gColorChartLeft, gColorChartTop);

    // Mode 0 opens on the general panel, 1 and 2 on the custom palette and 3 on the web-safe
    // palette. The grey scale is not an opening panel; it is reached from its button in panel 4.
    fraChart(0).setVisible(gDialogMode == 0);
    fraChart(1).setVisible(gDialogMode == 1 || gDialogMode == 2);
    fraChart(2).setVisible(gDialogMode == 3);
    fraChart(3).setVisible(false);
    // Lets pending paints run so that the chosen panel appears before the charts are built. Other
    // waiting events may be handled here as well, which is one more reason for mSettingControls to
    // be raised already.
    ui::DoEvents();

    if (gDialogMode == 1 || gDialogMode == 2) {
        // Both custom modes start from a new palette. Mode 2 stops there, while mode 1 goes on to
        // load gFileToOpen over it.
        imgNewPalCustom_Click();
        if (gDialogMode == 1) {
            // The existence test comes first, so LoadPalFile is not called for an absent file. The
            // file is deleted after a successful load and not before, so mode 1 consumes its
            // input; a file that failed to load is left in place.
            if (FileExists(gFileToOpen) && LoadPalFile(gFileToOpen)) {
                DeleteFileIfAllowed(gFileToOpen);
            } else {
                // The window is not unloaded in the middle of its own loading. The flag leaves
                // that to Form_Activate, which runs once the window is up.
                mCloseOnActivate = true;
                mSettingControls = false;
                return;
            }
        }
    } else {
        // This branch serves mode 3 as well as mode 0: the web-safe panel has a button back to the
        // general one, so the general charts, mixer and CMYK boxes must be ready even when they
        // start hidden.
        CreateColorChart16();
        CreateColorChart256();
        // The check box, the length limit, the range text and mHexEntry together describe hex
        // entry and must agree: FFFFFF is the largest colour and has six digits.
        ckbAsHexColorValue.setValue(1);
        txbDirectEntryColorValue.setMaxLength(6);
        lblGeneral.setCaption(QStringLiteral("0 to FFFFFF"));
        mHexEntry = true;
        // The colour being edited decides the start: swatch 0 if gEditFirstColor is set, otherwise
        // swatch 1 if gEditSecondColor is. With neither set, picColorToUse keeps the background it
        // has. The mixer and the CMYK boxes are then filled from the swatch, so this must come
        // before both.
        if (gEditFirstColor != 0)
            picColorToUse.setBackColor(MainWindowHost().SwatchColor(0));
        else if (gEditSecondColor != 0)
            picColorToUse.setBackColor(MainWindowHost().SwatchColor(1));
        mixerFromColor(picColorToUse.BackColor());
        fraofColorPanel(3).setVisible(false);
        fraofColorPanel(5).setVisible(false);
        fraofColorPanel(4).setVisible(true);
        fraColorMixer.setVisible(true);
        lblMix.setCaption(QString());
        CreateWebSafeChart();
        cmyk().setRGB(picColorToUse.BackColor() & 0xFFFFFF);
        ShowCMYKValues();
    }
    // Above every window that is not itself kept on top.
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DisableContextMenu(txbDirectEntryColorValue.widget());
    mSettingControls = false;
}

// Carries out the close that Form_Load asked for when mode 1 had no usable palette file. In the
// other cases the flag is not raised by the load and activation does nothing.
void frmQvColorChart::Form_Activate() {
    if (mCloseOnActivate)
        Unload();
}

void frmQvColorChart::Form_GotFocus() {
    Refresh();
}

void frmQvColorChart::cmdClose_Click() {
    Unload();
}

// Gives back what loading and use have built and remembers the window's place. The position goes
// to the globals that Form_Load reads, so the next chart opens where this one was closed, subject
// to the limits applied there.
void frmQvColorChart::Form_Unload(int16_t &) {
    RestoreContextMenu(txbDirectEntryColorValue.widget());
    mCMYK.reset();
    // The pointer is tested directly because pal() would build a palette object just to clear it.
    // ClearUp has to come before the reset, which destroys the object.
    mYCbCr.reset();
    if (mPal)
        mPal->ClearUp();
    mPal.reset();
    mChartColors.fill(0);
    mPalette.clear();
    mWebSafe.clear();
    gColorChartLeft = num::CLng(Left());
    gColorChartTop = num::CLng(Top());
}

// ---- sending a colour ------------------------------------------------------------------------------

void frmQvColorChart::SetCurrentColor() {
    ::updateColorToUse();
}

// The common path for a colour picked in this window: it is stored, shown in the panel's swatch
// and then sent on. updateColorToUse takes no argument, so gNewSwatchColor has to hold the new
// colour before SetCurrentColor is called. The caller names the swatch, as each chart panel has
// its own.
void frmQvColorChart::choose(ui::PictureBox &inSwatch, int32_t inColor) {
    gNewSwatchColor = inColor;
    inSwatch.setBackColor(inColor);
    SetCurrentColor();
}

// ---- the 48- and 16-colour charts ------------------------------------------------------------------

void frmQvColorChart::CreateColorChart256() {
    // Listed column by column, three entries from top to bottom: entries 0 to 2 are the leftmost
    // column and 45 to 47 the rightmost. The drawing below and the hit tests in the mouse handlers
    // rely on this order.
    static constexpr int32_t kColors[48][3] = {
        {255, 255, 255}, {224, 224, 224}, {192, 192, 192}, {128, 128, 128}, {64, 64, 64},   {0, 0, 0},
        {240, 192, 192}, {255, 128, 128}, {255, 0, 0},     {221, 0, 0},     {170, 0, 0},    {128, 0, 0},
        {255, 224, 192}, {238, 208, 144}, {221, 158, 94},  {238, 143, 95},  {204, 109, 61}, {176, 64, 0},
        {255, 224, 255}, {255, 176, 255}, {255, 0, 255},   {221, 0, 255},   {170, 0, 170},  {128, 0, 128},
        {255, 255, 221}, {255, 255, 170}, {255, 255, 0},   {255, 187, 0},   {238, 143, 0},  {187, 92, 0},
        {192, 255, 192}, {128, 255, 128}, {0, 255, 0},     {0, 221, 0},     {0, 128, 0},    {0, 94, 0},
        {221, 255, 255}, {170, 255, 255}, {0, 255, 255},   {0, 192, 192},   {0, 160, 160},  {0, 128, 128},
        {192, 192, 255}, {128, 128, 255}, {0, 0, 255},     {0, 0, 221},     {0, 0, 170},    {0, 0, 128}};
    ui::PictureBox &box = picColorChart(0);
    box.Cls();
    // Sets the box's own units to one per cell, 16 across and 3 down. Mouse positions then arrive
    // in cells, so the handlers need no knowledge of the box's size in pixels.
    box.Scale(0, 0, 16, 3);
    // The colours are kept in a member so that the mouse handlers look up the same values that are
    // drawn. Form_Unload clears them to 0, and this method fills them again.
    for (int k = 0; k < 48; ++k)
        mChartColors[k] = Rgb(kColors[k][0], kColors[k][1], kColors[k][2]);
    for (int k = 0; k < 48; ++k) {
        const int c = k / 3, r = k % 3;
        box.Line(c, r, c + 1, r + 1, mChartColors[k], ui::Canvas::LineKind::BoxFill);
    }
    // The black lines between the rows come after the fills, which would otherwise paint over
    // them.
    for (int y = 1; y <= 2; ++y)
        box.Line(0, y, 16, y, 0);
    box.Refresh();
}

void frmQvColorChart::CreateColorChart16() {
    // Listed row by row, unlike the 48 colours: the first eight are the top row and the last eight
    // the bottom one. The index is therefore row * 8 + column, and entry i + 8 lies under entry i.
    static const Standard16 kRows[16] = {
        {Rgb(255, 255, 255), QStringLiteral("White")},  {Rgb(128, 128, 128), QStringLiteral("Gray")},
        {Rgb(255, 0, 255), QStringLiteral("Magenta")},  {Rgb(255, 0, 0), QStringLiteral("Red")},
        {Rgb(255, 255, 0), QStringLiteral("Yellow")},   {Rgb(0, 255, 0), QStringLiteral("Lime")},
        {Rgb(0, 255, 255), QStringLiteral("Cyan")},     {Rgb(0, 0, 255), QStringLiteral("Blue")},
        {Rgb(192, 192, 192), QStringLiteral("Silver")}, {Rgb(0, 0, 0), QStringLiteral("Black")},
        {Rgb(128, 0, 128), QStringLiteral("Purple")},   {Rgb(128, 0, 0), QStringLiteral("Maroon")},
        {Rgb(128, 128, 0), QStringLiteral("Olive")},    {Rgb(0, 128, 0), QStringLiteral("Green")},
        {Rgb(0, 128, 128), QStringLiteral("Teal")},     {Rgb(0, 0, 128), QStringLiteral("Navy")}};
    ui::PictureBox &box = picColorChart(1);
    box.Cls();
    box.Scale(0, 0, 8, 2);
    for (int i = 0; i < 16; ++i)
        mStandard16[i] = kRows[i];
    for (int i = 0; i < 8; ++i) {
        box.Line(i, 0, i + 1, 1, mStandard16[i].color, ui::Canvas::LineKind::BoxFill);
        box.Line(i, 1, i + 1, 2, mStandard16[i + 8].color, ui::Canvas::LineKind::BoxFill);
        // Column 0 has no line at its left, since that is the edge of the box. The line is drawn
        // after this column's fills, and the next column's fills start one unit further right.
        if (i >= 1)
            box.Line(i, 0, i, 2, 0);
    }
    box.Line(0, 1, 8, 1, 0);
    box.Refresh();
}

// Shows the name or the values of the cell under the pointer as the box's tip. Positions come in
// cell units from the Scale calls. In the 16-colour chart X = 2.5, Y = 1.2 gives 1 * 8 + 2 = 10,
// Purple. An index outside the table leaves the earlier tip standing.
void frmQvColorChart::picColorChart_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &box = picColorChart(Index);
    const int32_t ix = num::IntL(X), iy = num::IntL(Y);
    if (Index == 1) {
        const int32_t i = iy * 8 + ix;
        if (i >= 0 && i < 16)
            box.setToolTipText(mStandard16[i].name);
        return;
    }
    // The 48 colours run down the columns, hence column * 3 + row. X = 5.4, Y = 2.1 gives 17, the
    // colour (176, 64, 0), with the tip "h40B0  RGB(176, 64, 0) ". The hex is that of the packed
    // value, so blue leads.
    const int32_t k = ix * 3 + iy;
    if (k < 0 || k >= 48)
        return;
    const int32_t c = mChartColors[k];
    bool standard = false;
    IsStandard16Color(c, standard);
    // Two asterisks after the values mark a colour that IsStandard16Color reports as one of the
    // standard sixteen.
    box.setToolTipText(QStringLiteral("h") + Hex(c) + QStringLiteral("  RGB(") + QString::number(c & 255) +
                       QStringLiteral(", ") + QString::number((c >> 8) & 255) + QStringLiteral(", ") +
                       QString::number((c >> 16) & 255) +
                       (standard ? QStringLiteral(") ** ") : QStringLiteral(") ")));
}

void frmQvColorChart::picColorChart_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &box = picColorChart(Index);
    // A drag can be released outside the box, and such a release picks nothing. The index test
    // further down could not catch this alone: X = 8.2 in the top row of the 16-colour chart gives
    // index 8, which is Silver at the start of the bottom row. Positions exactly on the edge are
    // left out too.
    if (!(X > 0 && X < box.ScaleWidth() && Y > 0 && Y < box.ScaleHeight()))
        return;
    const int32_t ix = num::IntL(X), iy = num::IntL(Y);
    int32_t c = 0;
    if (Index == 1) {
        const int32_t i = iy * 8 + ix;
        if (i < 0 || i >= 16)
            return;
        c = mStandard16[i].color;
    } else {
        const int32_t k = ix * 3 + iy;
        if (k < 0 || k >= 48)
            return;
        c = mChartColors[k];
    }
    choose(picColorToUse, c);
}

void frmQvColorChart::imgPopColorChart_Click() {
    int32_t color = 0;
    const int32_t c = dialog().ShowColor(int32_t(hWnd()), color, true, 0);
    // -1 means that no colour was chosen, so the swatch and the sent colour stay as they were. It
    // has to be tested before the mask below, which would turn -1 into white.
    if (c == -1)
        return;
    choose(picColorToUse, c & 0xFFFFFF);
}

// ---- panel navigation ------------------------------------------------------------------------------

void frmQvColorChart::imgGet16ColorChart_Click() {
    if (fraofColorPanel(3).Visible())
        return;
    fraofColorPanel(5).setVisible(false);
    fraofColorPanel(4).setVisible(false);
    fraofColorPanel(3).setVisible(true);
    choose(picColorToUse, 0xFFFFFF);
}

// Shows panel 4 in place of the other two. The selected colour is not touched, so the swatch may
// hold a colour picked in the panel just left.
void frmQvColorChart::imgGet256ColorChart_Click() {
    if (fraofColorPanel(4).Visible())
        return;
    fraofColorPanel(3).setVisible(false);
    fraofColorPanel(5).setVisible(false);
    fraofColorPanel(4).setVisible(true);
    fraColorMixer.setVisible(true);
}

void frmQvColorChart::imgReturnTo256ColorChart_Click() {
    fraofColorPanel(3).setVisible(false);
    fraofColorPanel(5).setVisible(false);
    fraofColorPanel(4).setVisible(true);
}

void frmQvColorChart::imgGetDirectEntryColor_Click() {
    fraofColorPanel(3).setVisible(false);
    fraofColorPanel(4).setVisible(false);
    fraofColorPanel(5).setVisible(true);
    fraColorMixer.setVisible(true);
    // Entry starts afresh each time the panel is opened: both the typed text and the RGB text
    // shown for it are emptied.
    txbDirectEntryColorValue.setText(QString());
    lblRGBDirectEntry.setCaption(QString());
    // The focus is set last because a control in a hidden frame cannot take it; panel 5 has to be
    // visible by now.
    txbDirectEntryColorValue.SetFocus();
}

void frmQvColorChart::imgWebSafeColorChart_Click() {
    // Walks through all four frames instead of switching two, so one frame is left visible
    // whichever was showing before.
    for (int16_t i = 0; i < 4; ++i)
        fraChart(i).setVisible(i == 2);
}

void frmQvColorChart::imgToGeneralColorChart_Click(int16_t) {
    for (int16_t i = 0; i < 4; ++i)
        fraChart(i).setVisible(i == 0);
}

// ---- the colour report -----------------------------------------------------------------------------

void frmQvColorChart::MaxOfThree(float a, float b, float c, float &m) {
    m = a;
    if (b > m)
        m = b;
    if (c > m)
        m = c;
}

void frmQvColorChart::MinOfThree(float a, float b, float c, float &m) {
    m = a;
    if (b < m)
        m = b;
    if (c < m)
        m = c;
}

// Gives lightness and saturation as 0 to 1 and the hue in sixths of a turn, from -1 to 5; the
// caller turns it into degrees. For (255, 128, 0) the largest part is 1 and the smallest 0, so L =
// 0.5, S = 1 and H = 0.502, which is about 30 degrees.
void frmQvColorChart::RGBtoHLS(int32_t R, int32_t G, int32_t B, float &H, float &L, float &S) {
    const float r = float(R) / 255.0f, g = float(G) / 255.0f, b = float(B) / 255.0f;
    float mx = 0, mn = 0;
    MaxOfThree(r, g, b, mx);
    MinOfThree(r, g, b, mn);
    L = (mx + mn) / 2.0f;
    // Greys, black and white have no hue, and the steps below would divide by zero for them, so
    // hue and saturation are set to 0 and the method ends here.
    if (mx == mn) {
        S = 0;
        H = 0;
        return;
    }
    S = L <= 0.5f ? (mx - mn) / (mx + mn) : (mx - mn) / (2.0f - mx - mn);
    const float d = mx - mn;
    // Exact comparison works because mx is a copy of one of the three values. The largest channel
    // picks the section: around 0 for red, 2 for green and 4 for blue, and the difference of the
    // other two shifts it by up to 1 either way. On a tie red goes before green and green before
    // blue.
    if (r == mx)
        H = (g - b) / d;
    else if (g == mx)
        H = 2.0f + (b - r) / d;
    else
        H = 4.0f + (r - g) / d;
}

// Takes the complements of the channels and moves their common part into K, so at least one of C,
// M and Y is always 0. The results are on a scale of 0 to 255 and not percentages. (200, 100, 50)
// has complements 55, 155 and 205, which gives K = 55, C = 0, M = 100 and Y = 150.
void frmQvColorChart::RGBtoCMYK(int32_t R, int32_t G, int32_t B, float &C, float &M, float &Y, float &K) {
    const float c = float(255 - R), m = float(255 - G), y = float(255 - B);
    MinOfThree(c, m, y, K);
    C = c - K;
    M = m - K;
    Y = y - K;
}

// Red comes first and each part has two digits, as HTML colours need: (0, 128, 255) gives
// "0080FF". Without the padding the parts could not be told apart. Values beyond a byte are cut to
// their low eight bits.
QString frmQvColorChart::HTMLColorHex(int32_t R, int32_t G, int32_t B) {
    const auto two = [](int32_t v) {
        return QStringLiteral("%1").arg(v & 255, 2, 16, QLatin1Char('0')).toUpper();
    };
    return two(R) + two(G) + two(B);
}

// Rounds to a whole number by way of the shortest decimal text that stands for the float, so the
// rounding works on the value as it would be printed. 2.5 gives "3" and -2.5 gives "-3".
QString frmQvColorChart::FormatWhole(float v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the text is bounded by res.ptr before strtod reads
    // it.
    const double d = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    const double r = std::round(d); // half away from zero
    // A small negative value such as -0.3 rounds to minus zero, which would print as "-0"; the
    // test replaces it with plain zero.
    return QString::number(r == 0 ? 0.0 : r, 'f', 0);
}

// Builds the full text for the message box from a packed colour. The mask drops the byte above the
// three channels, which also makes the value non-negative, so the divisions below act as plain
// shifts. The conversions are done first and the lines then joined with an empty line between
// them.
QString frmQvColorChart::ColorReportText(int32_t inColor) {
    const int32_t v = inColor & 0xFFFFFF;
    const int32_t R = v & 255, G = (v / 256) & 255, B = (v / 65536) & 255;
    const QString nl = QStringLiteral("\r\n");
    float H = 0, L = 0, S = 0;
    RGBtoHLS(R, G, B, H, L, S);
    // Sixths of a turn become degrees, and a negative hue is brought into the circle. (255, 0,
    // 128) gives H = -0.502, about -30 degrees, and so is shown as 330.
    float deg = H * 60.0f;
    if (deg < 0)
        deg += 360.0f;
    float C = 0, M = 0, Y = 0, K = 0;
    RGBtoCMYK(R, G, B, C, M, Y, K);
    float yy = 0, cb = 0, cr = 0;
    ycbcr().RGBToYUV(R, G, B, yy, cb, cr);
    QStringList lines;
    lines << QStringLiteral("Currently selected color");
    lines << QStringLiteral("Color Value:  ") + QString::number(v);
    lines << QStringLiteral("RGB ( ") + QString::number(R) + QStringLiteral(",  ") + QString::number(G) +
                 QStringLiteral(",  ") + QString::number(B) + QStringLiteral(" )   /   hex  ") + Hex(R) +
                 QStringLiteral(",  ") + Hex(G) + QStringLiteral(",  ") + Hex(B) + QStringLiteral("      ");
    // Lightness and saturation are shown on a scale of 0 to 240, so a value of 0.5 reads 120; the
    // hue is in degrees.
    lines << QStringLiteral("HLS:     H = ") + FormatWhole(deg) + QStringLiteral("   L = ") +
                 FormatWhole(L * 240.0f) + QStringLiteral("   S = ") + FormatWhole(S * 240.0f);
    lines << QStringLiteral("CMYK:   C = ") + FormatWhole(C) + QStringLiteral("   M = ") + FormatWhole(M) +
                 QStringLiteral("   Y = ") + FormatWhole(Y) + QStringLiteral("   K = ") + FormatWhole(K) +
                 QStringLiteral("       ");
    lines << QStringLiteral("YCbCr:   Y = ") + FormatWhole(yy) + QStringLiteral("   Cb = ") +
                 FormatWhole(cb) + QStringLiteral("   Cr = ") + FormatWhole(cr);
    lines << QStringLiteral("HTML   #") + HTMLColorHex(R, G, B);
    return lines.join(nl + nl);
}

// The short form gives the packed value in decimal and hex, the three channels and the HTML code.
// For 16560 these are "16560 / h40B0", "RGB(176, 64, 0)" and "HTML #B04000": the first hex starts
// from blue and the HTML code from red, so they differ for the same colour.
QString frmQvColorChart::ShortReportText(int32_t inColor) {
    const int32_t v = inColor & 0xFFFFFF;
    const int32_t r = v % 256, g = (v / 256) % 256, b = (v / 65536) % 256;
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Currently selected color:      ") + nl + nl + QString::number(v) +
           QStringLiteral(" / h") + Hex(v) + nl + nl + QStringLiteral("RGB(") + QString::number(r) +
           QStringLiteral(", ") + QString::number(g) + QStringLiteral(", ") + QString::number(b) +
           QStringLiteral(")") + QStringLiteral(" ") + nl + nl + QStringLiteral("HTML #") +
           HTMLColorHex(r, g, b);
}

// Reports what the swatch shows, read back from its background, so the text matches the swatch
// however its colour was set. The button and position are ignored: a release of either mouse
// button opens the report.
void frmQvColorChart::picColorToUse_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ColorReportText(picColorToUse.BackColor()), ui::vbOKOnly | ui::vbInformation, kTitle);
}
