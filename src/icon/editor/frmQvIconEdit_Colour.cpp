// The colour panel of the icon editor: the colour to use and its swatch and report, the palette
// sub-frames and the Palette menu, the colour dialog, the 48-colour and 16-colour charts, the RGB
// mixer with its mix-gradient strip, and the direct entry of a colour value.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "controls/clsQvDialog.h"
#include "core/IsStandard16Color.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

namespace {

// Packs a colour with red in the low byte, green in the next and blue above it, so RGB(204, 109,
// 61) becomes 0x3D6DCC. Nothing is masked: a channel outside 0 to 255 would spill into its
// neighbour, so the values have to be in range before the call.
int32_t rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

// Writes as many digits as the value needs: 10 gives "A" and 0 gives "0". Where a fixed width
// matters, as in the HTML notation, hex2 is used instead.
QString hexUpper(int64_t v) {
    return QString::number(v, 16).toUpper();
}

// Pads to two digits, so 5 gives "05". Without the padding the digits of an HTML colour would
// shift: #050A0F would come out as #5AF.
QString hex2(int v) {
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// The layout below is written in pixels while Move counts in twips, 15 to a pixel here: a width of
// 88 pixels is passed on as 1320.
void twipsMove(ui::Control &c, int x, int y, int w, int h) {
    c.Move(x * 15, y * 15, w * 15, h * 15);
}

// A small picture button with a drawn arrow or mark.
void imageButton(ui::PictureBox &b, const QString &tip, int32_t mark) {
    // The scale mode is set before the drawing because the corners given to Line, 4 to 12 across
    // and 4 to 10 down, are meant as pixels.
    b.setScaleMode(ui::vbPixels);
    b.setAutoRedraw(true);
    b.setBorderStyle(1);
    b.setBackColor(0xE0E0E0);
    b.setToolTipText(tip);
    b.Line(4, 4, 12, 10, mark, ui::Canvas::LineKind::BoxFill);
    // The finished drawing becomes the button's picture, so this has to follow the Line call.
    b.setPicture(b.Image());
}

} // namespace

// The first call creates all six frames on panel 0, with frame 0 as the sign that they exist, so
// callers need not care who comes first. The index must lie in 0 to 5. Frames 0 to 3 are the
// sub-frames that mnuPaletteSub_Click swaps; 4 (brush) and 5 (colour) stay in view.
ui::Frame &frmQvIconEdit::colourFrame(int16_t i) {
    if (!fraOfColorPanel.Exists(0))
        for (int16_t k = 0; k <= 5; ++k)
            fraOfColorPanel.Add(k, panelFrame(0));
    return fraOfColorPanel(i);
}

// Creates the members of the control arrays and lays them out. The chart painters and the mixer
// methods index these members and use shpMix without a check, so this has to run before them.
// Calls through twipsMove are in pixels; the direct Move calls on the charts and the strip give
// their sizes in twips.
void frmQvIconEdit::buildColourPanel() {
    static const char *caps[6] = {
        "16-Color Palette", "Palette", "Custom", "Direct entry of color value", "Brush", "Color"};
    for (int16_t i = 0; i <= 5; ++i) {
        ui::Frame &f = colourFrame(i);
        f.setCaption(QString::fromLatin1(caps[i]));
        // The four sub-frames share one rectangle because just one of them is shown at a time.
        if (i <= 3)
            twipsMove(f, 4, 62, 218, 272);
        // Start state: the 16-colour sub-frame with the brush and colour frames. The tick in the
        // Palette menu must agree with it, since mnuPaletteSub_Click ignores a choice that is
        // already ticked.
        f.setVisible(i == 0 || i >= 4);
    }
    twipsMove(fraOfColorPanel(4), 4, 12, 104, 46);
    twipsMove(fraOfColorPanel(5), 114, 12, 108, 46);
    fraOfColorPanel(4).setToolTipText(QStringLiteral("Brush Size"));
    twipsMove(cboBrushSize, 10, 16, 84, 22);
    cboBrushSize.setToolTipText(QStringLiteral("Brush Size"));
    const QString swatchTip = QStringLiteral("Currently Selected Color (Click to display values)");
    fraOfColorPanel(5).setToolTipText(swatchTip);
    picColorToUse.setScaleMode(ui::vbPixels);
    picColorToUse.setBorderStyle(1);
    twipsMove(picColorToUse, 10, 16, 88, 22);
    picColorToUse.setToolTipText(swatchTip);
    // The swatch starts from the value the field already holds, so ColorToUse has to be set before
    // the panel is built. From then on TakeColor keeps the two equal.
    picColorToUse.setBackColor(ColorToUse);

    // Sub-frame 0: the 16-colour chart and the button to the main colours panel.
    ui::PictureBox &c16 = picColorChart.Add(1, fraOfColorPanel(0));
    c16.setAutoRedraw(true);
    c16.setBorderStyle(0);
    // 2505 by 645 twips is 167 by 43 pixels. The handlers don't depend on this size, as
    // CreateColorChart16 lays its own 8 by 2 scale over the box.
    c16.Move(15 * 15, 24 * 15, 2505, 645);
    c16.setForeColor(0xC0C0C0);
    // The index of an imgGetColorChart button is the sub-frame it leads to, not the one it sits
    // on: button 1 sits on sub-frame 0 and opens sub-frame 1. Indexes above 3 lead back to
    // sub-frame 1, see imgGetColorChart_Click.
    imageButton(imgGetColorChart.Add(1, fraOfColorPanel(0)), QStringLiteral("Change to 256-color palette"),
                0x0080FF);
    twipsMove(imgGetColorChart(1), 15, 80, 20, 16);

    // Sub-frame 1: the main chart, the mixer and the four buttons on the frame's top edge.
    ui::PictureBox &c48 = picColorChart.Add(0, fraOfColorPanel(1));
    c48.setAutoRedraw(true);
    c48.setBorderStyle(0);
    // 3045 by 705 twips is 203 by 47 pixels, shared by 16 columns and 3 rows of colours. Note that
    // chart numbers and sub-frame numbers are crossed: chart 0 sits on sub-frame 1 and chart 1 on
    // sub-frame 0.
    c48.Move(6 * 15, 18 * 15, 3045, 705);
    c48.setForeColor(0xE0E0E0);
    imageButton(imgPopColorChart, QStringLiteral("Color chart dialog"), 0x00C000);
    twipsMove(imgPopColorChart, 122, 2, 20, 14);
    imageButton(imgGetColorChart.Add(3, fraOfColorPanel(1)), QStringLiteral("Direct entry of color value"),
                0x000000);
    twipsMove(imgGetColorChart(3), 146, 2, 20, 14);
    imageButton(imgGetColorChart.Add(2, fraOfColorPanel(1)), QStringLiteral("Custom 256-color palette"),
                0x808080);
    twipsMove(imgGetColorChart(2), 170, 2, 20, 14);
    imageButton(imgGetColorChart.Add(0, fraOfColorPanel(1)), QStringLiteral("Change to 16-color palette"),
                0x0000FF);
    twipsMove(imgGetColorChart(0), 194, 2, 20, 14);

    fraColorMixer.setCaption(QStringLiteral("Color Mixer"));
    twipsMove(fraColorMixer, 4, 72, 210, 196);
    PicRGBMix.setScaleMode(ui::vbPixels);
    PicRGBMix.setBorderStyle(0);
    twipsMove(PicRGBMix, 10, 18, 30, 30);
    shpRGBMix = std::make_unique<ui::Shape>(fraColorMixer, QStringLiteral("shpRGBMix"));
    // One pixel larger than PicRGBMix on each side, so the shape shows as a thin border around a
    // box that has none of its own.
    twipsMove(*shpRGBMix, 9, 17, 32, 32);
    shpRGBMix->setBorderColor(0x808080);
    static const char *adjTips[3] = {"To lighten", "To darken", "Copy currently selected color"};
    // Positions follow the button index, not the order on screen: copy (2) is leftmost, then the
    // interval list at 72, then darken (1) and lighten (0).
    static const int adjX[3] = {150, 122, 46};
    for (int16_t i = 0; i <= 2; ++i) {
        ui::CommandButton &b = cmdAdjMix.Add(i, fraColorMixer);
        b.setToolTipText(QString::fromLatin1(adjTips[i]));
        twipsMove(b, adjX[i], 22, 24, 24);
        // Lighten and darken: a bright and a dark sun; copy: the colour and its copy.
        DrawnPictures::ShowOn(b, DrawnPictures::Image(18, 18, [i](QPainter &p) {
                                  if (i < 2)
                                      DrawnPictures::Sun(p, QRectF(0, 0, 18, 18), i == 0);
                                  else
                                      DrawnPictures::CopyColour(p, QRectF(1, 1, 16, 16), DrawnPictures::kRed);
                              }));
    }
    twipsMove(cboIntervalColor, 72, 23, 48, 22);
    cboIntervalColor.setToolTipText(QStringLiteral("Interval value for darken/lighten"));
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &p = PicRGB.Add(i, fraColorMixer);
        p.setScaleMode(ui::vbPixels);
        p.setBorderStyle(1);
        // Each channel takes a strip 46 pixels high: the boxes stand at 56, 102 and 148, and each
        // bar lies 18 pixels below its box.
        twipsMove(p, 10, 56 + 46 * i, 16, 14);
        twipsMove(lblRGB.Add(i, fraColorMixer), 32, 56 + 46 * i, 90, 14);
        ui::HScrollBar &h = HsrRGB.Add(i, fraColorMixer);
        twipsMove(h, 10, 74 + 46 * i, 160, 14);
        // With the bars limited to 0 to 255 their values can go into rgb() as they are. The index
        // order red, green, blue is what mixRed, mixGreen and mixBlue rely on.
        h.setMin(0);
        h.setMax(255);
        h.setSmallChange(1);
        // 255 is 15 times 17, so paging from 0 lands exactly on 255 after fifteen steps.
        h.setLargeChange(17);
    }
    picMixGradient.setScaleMode(ui::vbPixels);
    picMixGradient.setAutoRedraw(true);
    picMixGradient.setBorderStyle(0);
    // 375 by 2835 twips is 25 by 189 pixels, so each of the 100 bands drawn by DrawMixGradient is
    // nearly two pixel rows high.
    picMixGradient.Move(180 * 15, 14 * 15, 375, 2835);
    shpMix = std::make_unique<ui::Shape>(picMixGradient, QStringLiteral("shpMix"));
    shpMix->setBorderColor(0x000000);
    // The marker lies inside the strip, so it is placed in the strip's own pixel scale and not in
    // twips. Its width of 24 is the strip's 25 less one, as in picMixGradient_MouseMove.
    shpMix->Move(0, 0, 24, 4);

    // Sub-frame 2: the custom palette (its own file).
    picCustomPalette.setAutoRedraw(true);
    picCustomPalette.setBorderStyle(0);
    picCustomPalette.Move(8 * 15, 18 * 15, 3075, 3915);
    static const char *palTips[3] = {"Load custom palette (PAL file)", "Save custom palette",
                                     "Gray scale 256 colors palette"};
    for (int16_t i = 0; i <= 2; ++i) {
        imageButton(imgPalette_PAL.Add(i, fraOfColorPanel(2)), QString::fromLatin1(palTips[i]),
                    i == 2 ? 0x808080 : 0x800000);
        twipsMove(imgPalette_PAL(i), 8 + 24 * i, 284 - 32, 20, 16);
    }
    twipsMove(lblCustomPaletteFileName, 84, 252, 100, 14);
    // Index 4 is no sub-frame number; imgGetColorChart_Click turns it into 1. Index 13 on the
    // direct entry sub-frame works the same way.
    imageButton(imgGetColorChart.Add(4, fraOfColorPanel(2)), QStringLiteral("Return to main colors panel "),
                0x0080FF);
    twipsMove(imgGetColorChart(4), 190, 252, 20, 16);

    // Sub-frame 3: direct entry.
    ckbAsHexColorValue.setCaption(QStringLiteral("Hex"));
    twipsMove(ckbAsHexColorValue, 12, 24, 50, 18);
    twipsMove(txbDirectEntryColorValue, 70, 22, 90, 22);
    twipsMove(cmdDirectEntryColorValue, 168, 21, 30, 24);
    cmdDirectEntryColorValue.setToolTipText(QStringLiteral("Proceed to select typed color"));
    // The typed value going into the colour to use.
    DrawnPictures::ShowOn(cmdDirectEntryColorValue, DrawnPictures::Image(22, 18, [](QPainter &p) {
                              DrawnPictures::Arrow(p, QPointF(1, 9), QPointF(12, 9), DrawnPictures::kGreen);
                              p.setPen(QPen(DrawnPictures::kInk, 1));
                              p.setBrush(DrawnPictures::kRed);
                              p.drawRect(QRectF(13.5, 4.5, 8, 9));
                          }));
    twipsMove(lblGeneral.Add(0, fraOfColorPanel(3)), 70, 50, 130, 14);
    twipsMove(lblRGBDirectEntry, 70, 70, 130, 14);
    ui::Label &info = lblGeneral.Add(1, fraOfColorPanel(3));
    twipsMove(info, 12, 100, 190, 60);
    info.setCaption(QStringLiteral("For entry of Color Value only.  If you are to set RGB values, go back to "
                                   "main Colors Panel and set them there instead"));
    imageButton(imgGetColorChart.Add(13, fraOfColorPanel(3)), QStringLiteral("Return to 256-color chart"),
                0x0080FF);
    twipsMove(imgGetColorChart(13), 190, 252, 20, 16);
}

// For control arrays the signal hands over the member's index first, so one handler serves the
// whole array. The lambdas hold a bare pointer to the form, which therefore has to outlive the
// connections.
void frmQvIconEdit::connectColourHandlers() {
    picColorToUse.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picColorToUse_MouseUp(b, s, x, y); });
    imgPopColorChart.Click.connect([this] { imgPopColorChart_Click(); });
    imgGetColorChart.connect(&ui::Control::Click, [this](int16_t i) { imgGetColorChart_Click(i); });
    mnuPalette.Click.connect([this] { mnuPalette_Click(); });
    picColorChart.connect(&ui::Control::MouseMove, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picColorChart_MouseMove(i, b, s, x, y);
    });
    picColorChart.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        picColorChart_MouseUp(i, b, s, x, y);
    });
    // Both signals of the bars are needed: Scroll keeps the labels and boxes current during a
    // drag, and Change also redraws the strip.
    HsrRGB.connect(&ui::HScrollBar::Change, [this](int16_t i) { HsrRGB_Change(i); });
    HsrRGB.connect(&ui::HScrollBar::Scroll, [this](int16_t i) { HsrRGB_Scroll(i); });
    cmdAdjMix.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjMix_Click(i); });
    cboIntervalColor.Click.connect([this] { cboIntervalColor_Click(); });
    PicRGB.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        PicRGB_MouseUp(i, b, s, x, y);
    });
    PicRGBMix.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicRGBMix_MouseUp(b, s, x, y); });
    PicRGBMix.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicRGBMix_MouseMove(b, s, x, y); });
    // The strip has three parts to play: a press takes the colour, a move just shows it, and a
    // release takes it again at the final place.
    picMixGradient.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseDown(b, s, x, y); });
    picMixGradient.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseMove(b, s, x, y); });
    picMixGradient.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMixGradient_MouseUp(b, s, x, y); });
    fraColorMixer.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { fraColorMixer_MouseMove(b, s, x, y); });
    ckbAsHexColorValue.Click.connect([this] { ckbAsHexColorValue_Click(); });
    txbDirectEntryColorValue.Change.connect([this] { txbDirectEntryColorValue_Change(); });
    // The key code goes by reference so that the filter can alter it or drop it by setting it to 0
    // before it reaches the box.
    txbDirectEntryColorValue.KeyPress.connect([this](int16_t &k) { txbDirectEntryColorValue_KeyPress(k); });
    cmdDirectEntryColorValue.Click.connect([this] { cmdDirectEntryColorValue_Click(); });
    imgPalette_PAL.connect(&ui::Control::Click, [this](int16_t i) { imgPalette_PAL_Click(i); });
    picCustomPalette.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCustomPalette_MouseUp(b, s, x, y); });
    picCustomPalette.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCustomPalette_MouseMove(b, s, x, y); });
}

// ---- the colour to use --------------------------------------------------------------------------------

void frmQvIconEdit::TakeColor(int32_t inColor) {
    // The field and the swatch are set together because both are read: the report and the mixer's
    // copy button take the colour from the swatch, not from the field. Setting one alone would
    // make them disagree.
    ColorToUse = inColor;
    picColorToUse.setBackColor(inColor);
}

// Builds seven lines, every second one blank. The packed value and the HTML form run in opposite
// orders: 985605 is 0x0F0A05, with blue on top, and reads RGB ( 5,  10,  15 ) and #050A0F. The hex
// channels are unpadded ("5"), the HTML ones padded ("05").
QString frmQvIconEdit::ColorReportText(int32_t c) {
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(c, r, g, b);
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Currently selected color:      ") + nl + nl + QStringLiteral("Color Value ") +
           QString::number(c) + nl + nl + QStringLiteral("RGB ( ") + QString::number(r) +
           QStringLiteral(",  ") + QString::number(g) + QStringLiteral(",  ") + QString::number(b) +
           QStringLiteral(" )   /   hex  ") + hexUpper(r) + QStringLiteral(",  ") + hexUpper(g) +
           QStringLiteral(",  ") + hexUpper(b) + nl + nl + QStringLiteral("HTML #") + hex2(r) + hex2(g) +
           hex2(b);
}

void frmQvIconEdit::picColorToUse_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ColorReportText(picColorToUse.BackColor()), ui::vbInformation | ui::vbOKOnly, kTitle);
}

// The dialog is opened with black, whatever the current colour is. Without a dialog object the
// click does nothing.
void frmQvIconEdit::imgPopColorChart_Click() {
    if (!gDialog)
        return;
    int32_t c = 0;
    const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), c, true, 0);
    // A negative result means cancelled. The test can't be "not positive", because 0 is black, a
    // valid choice.
    if (chosen < 0)
        return;
    TakeColor(chosen);
}

void frmQvIconEdit::imgGetColorChart_Click(int16_t Index) {
    // Buttons 0 to 3 name their sub-frame; the return buttons, 4 and 13, go to the main colours.
    // The switch itself is left to mnuPaletteSub_Click, so its guards and the menu ticks apply
    // here too.
    mnuPaletteSub_Click(Index <= 3 ? Index : int16_t(1));
    // On the first visit the custom palette has neither picture nor file name, so the grey scale
    // is made for it. Once there is either, a later visit leaves the palette alone.
    if (Index == 2 && !picCustomPalette.Picture() && lblCustomPaletteFileName.Caption().isEmpty())
        imgPalette_PAL_Click(2);
}

// Refreshes the items as the menu opens: they can be chosen just while the colour panel, panel 0,
// is the one shown.
void frmQvIconEdit::mnuPalette_Click() {
    const bool on = fraPanel(0).Visible();
    for (int16_t i = 0; i <= 3; ++i)
        mnuPaletteSub(i).setEnabled(on);
}

void frmQvIconEdit::mnuPaletteSub_Click(int16_t Index) {
    // The ticked item counts as the current sub-frame. Choosing it again returns here, which also
    // keeps a value half typed on the direct entry sub-frame from being emptied below.
    if (PanelBusy || !fraPanel(0).Visible() || Index < 0 || Index > 3 || mnuPaletteSub(Index).Checked())
        return;
    for (int16_t i = 0; i <= 3; ++i) {
        mnuPaletteSub(i).setChecked(i == Index);
        fraOfColorPanel(i).setVisible(i == Index);
    }
    if (Index == 3) {
        // PanelBusy makes the Change handler return at once while the box is emptied by code. The
        // read-out is therefore cleared by hand on the line after.
        PanelBusy = true;
        txbDirectEntryColorValue.setText(QString());
        PanelBusy = false;
        lblRGBDirectEntry.setCaption(QString());
        txbDirectEntryColorValue.SetFocus();
    }
}

// ---- colour charts ------------------------------------------------------------------------------------

void frmQvIconEdit::CreateColorChart256() {
    ui::PictureBox &c = picColorChart(0);
    // One unit per cell: the mouse handlers get column and row just by cutting off the fractions
    // of X and Y.
    c.Scale(0, 0, 16, 3);
    // The colours run down the columns, three to a column. Entry 16, {204, 109, 61}, lies in
    // column 16 / 3 = 5, row 16 % 3 = 1. The mouse handlers reverse this with column * 3 + row, so
    // the order of the table and that formula must change together.
    static const uint8_t t[48][3] = {
        {255, 255, 255}, {224, 224, 224}, {192, 192, 192}, {128, 128, 128}, {64, 64, 64},   {0, 0, 0},
        {240, 192, 192}, {255, 128, 128}, {255, 0, 0},     {221, 0, 0},     {170, 0, 0},    {128, 0, 0},
        {255, 224, 192}, {238, 208, 144}, {221, 158, 94},  {238, 143, 95},  {204, 109, 61}, {176, 64, 0},
        {255, 224, 255}, {255, 176, 255}, {255, 0, 255},   {221, 0, 255},   {170, 0, 170},  {128, 0, 128},
        {255, 255, 221}, {255, 255, 170}, {255, 255, 0},   {255, 187, 0},   {238, 143, 0},  {187, 92, 0},
        {192, 255, 192}, {128, 255, 128}, {0, 255, 0},     {0, 221, 0},     {0, 128, 0},    {0, 94, 0},
        {221, 255, 255}, {170, 255, 255}, {0, 255, 255},   {0, 192, 192},   {0, 160, 160},  {0, 128, 128},
        {192, 192, 255}, {128, 128, 255}, {0, 0, 255},     {0, 0, 221},     {0, 0, 170},    {0, 0, 128}};
    for (int i = 0; i < 48; ++i)
        MainChartColors[size_t(i)] = rgb(t[i][0], t[i][1], t[i][2]);
    for (int i = 0; i < 48; ++i) {
        // The integer division is intended: it gives the whole column number before the value
        // becomes a double.
        const double col = i / 3, row = i % 3;
        c.Line(col, row, col + 1, row + 1, MainChartColors[size_t(i)], ui::Canvas::LineKind::BoxFill);
    }
    // The row lines come after the cells, which would otherwise paint over them.
    for (int y = 1; y <= 2; ++y)
        c.Line(0, y, 16, y, c.ForeColor());
    c.setPicture(c.Image());
}

// Unlike the main chart this one runs along the rows: entries 0 to 7 form the upper row and 8 to
// 15 the lower, so a cell's entry is row * 8 + column. The name stored with a colour is the
// tooltip shown for it.
void frmQvIconEdit::CreateColorChart16() {
    ui::PictureBox &c = picColorChart(1);
    c.Scale(0, 0, 8, 2);
    static const struct {
        uint8_t r, g, b;
        const char *name;
    } t[16] = {{255, 255, 255, "White / RGB(255, 255, 255)"},  {128, 128, 128, "Gray / RGB(128, 128, 128)"},
               {255, 0, 255, "Magenta / RGB(255, 0, 255)"},    {255, 0, 0, "Red / RGB(255, 0, 0)"},
               {255, 255, 0, "Yellow / RGB(255, 255, 0)"},     {0, 255, 0, "Lime / RGB(0, 255, 0)"},
               {0, 255, 255, "Cyan / RGB(0, 255, 255)"},       {0, 0, 255, "Blue / RGB(0, 0, 255"},
               {192, 192, 192, "Silver / RGB(192, 192, 192)"}, {0, 0, 0, "Black / RGB(0, 0, 0)"},
               {128, 0, 128, "Purple / RGB(128, 0, 128)"},     {128, 0, 0, "Maroon / RGB(128, 0, 0)"},
               {128, 128, 0, "Olive / RGB(128, 128, 0)"},      {0, 128, 0, "Green / RGB(0, 128, 0)"},
               {0, 128, 128, "Teal / RGB(0, 128, 128)"},       {0, 0, 128, "Navy / RGB(0, 0, 128)"}};
    for (int i = 0; i < 16; ++i)
        Chart16Colors[size_t(i)] = {rgb(t[i].r, t[i].g, t[i].b), QString::fromLatin1(t[i].name)};
    for (int i = 0; i <= 7; ++i) {
        c.Line(i, 0, i + 1, 1, Chart16Colors[size_t(i)].Color, ui::Canvas::LineKind::BoxFill);
        c.Line(i, 1, i + 1, 2, Chart16Colors[size_t(i + 8)].Color, ui::Canvas::LineKind::BoxFill);
    }
    for (int i = 1; i <= 7; ++i)
        c.Line(i, 0, i, 2, c.ForeColor());
    c.Line(0, 1, 8, 1, c.ForeColor());
    c.setPicture(c.Image());
}

void frmQvIconEdit::picColorChart_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &c = picColorChart(Index);
    // Truncation goes towards zero, so -0.5 would become cell 0. That is why X and Y themselves
    // are tested for being negative below, not just the cell numbers.
    const int fx = int(std::trunc(X)), fy = int(std::trunc(Y));
    if (Index == 1) {
        const int i = fy * 8 + fx;
        // The column test matters although the index is bounded: X = 8.5 in the upper row would
        // give entry 8, the first colour of the lower row.
        c.setToolTipText(X >= 0 && Y >= 0 && i >= 0 && i < 16 && fx < 8 ? Chart16Colors[size_t(i)].Name
                                                                        : QString());
        return;
    }
    // Tooltips on the main chart depend on this ticked option; those of the 16-colour chart don't.
    if (!mnuOptionsSub(6).Checked()) {
        c.setToolTipText(QString());
        return;
    }
    const int i = fx * 3 + fy;
    // The row has to be tested on its own: at column 3, row 4 the index is 3 * 3 + 4 = 13, within
    // the table but the colour of another cell.
    if (X < 0 || Y < 0 || fy > 2 || i < 0 || i >= 48) {
        c.setToolTipText(QString());
        return;
    }
    const int32_t v = MainChartColors[size_t(i)];
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(v, r, g, b);
    bool standard = false;
    IsStandard16Color(v, standard);
    // The hex number is the packed value, so blue comes first: RGB(240, 192, 192) shows as
    // hC0C0F0. Two asterisks mark one of the standard 16 colours.
    c.setToolTipText(QStringLiteral("h") + hexUpper(v) + QStringLiteral("  RGB(") + QString::number(r) +
                     QStringLiteral(", ") + QString::number(g) + QStringLiteral(", ") + QString::number(b) +
                     (standard ? QStringLiteral(") ** ") : QStringLiteral(") ")));
}

void frmQvIconEdit::picColorChart_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &c = picColorChart(Index);
    const double sw = num::CLng(c.ScaleWidth()), sh = num::CLng(c.ScaleHeight());
    // A release beyond the chart, or exactly on its left or top edge, picks nothing. Past this
    // test a main chart cell is at most column 15, row 2, which is entry 47.
    if (!(X > 0 && X < sw && Y > 0 && Y < sh))
        return;
    const int fx = int(std::trunc(X)), fy = int(std::trunc(Y));
    if (Index == 0) {
        const int i = fx * 3 + fy;
        // The colour comes from the stored table and not from the painted pixel, so a click on a
        // row line still gives the cell's colour.
        if (i >= 0 && i < 48)
            TakeColor(MainChartColors[size_t(i)]);
    } else {
        const int i = fy * 8 + fx;
        if (i >= 0 && i < 16)
            TakeColor(Chart16Colors[size_t(i)].Color);
    }
}

// ---- RGB mixer ----------------------------------------------------------------------------------------

int32_t frmQvIconEdit::mixRed() const {
    // The bars hold the mixer's state, 0 red, 1 green, 2 blue; the labels, the boxes and the mixed
    // colour are derived from them.
    return HsrRGB(0).Value();
}
int32_t frmQvIconEdit::mixGreen() const {
    return HsrRGB(1).Value();
}
int32_t frmQvIconEdit::mixBlue() const {
    return HsrRGB(2).Value();
}

// inRepaint: the channel box to repaint, or -1 for all three.
void frmQvIconEdit::MixerRefresh(int16_t inRepaint) {
    const int32_t r = mixRed(), g = mixGreen(), b = mixBlue();
    const bool white = r == 255 && g == 255 && b == 255, black = r == 0 && g == 0 && b == 0;
    // Lighten stops at white and darken at black, where all three channels are at their limit.
    // With (255, 255, 0) lighten stays enabled, since blue can still rise.
    cmdAdjMix(0).setEnabled(!white);
    cmdAdjMix(1).setEnabled(!black);
    cmdAdjMix(2).setEnabled(true);
    PicRGBMix.setBackColor(rgb(r, g, b));
    const int32_t v[3] = {r, g, b};
    for (int16_t i = 0; i <= 2; ++i)
        lblRGB(i).setCaption(QString::number(v[i]) + QStringLiteral(" / ") + hexUpper(v[i]));
    // Each box shows its channel alone. These back colours are also the input of DrawMixGradient,
    // so this method has to run before the strip is redrawn.
    const int32_t boxes[3] = {rgb(r, 0, 0), rgb(0, g, 0), rgb(0, 0, b)};
    for (int16_t i = 0; i <= 2; ++i)
        if (inRepaint < 0 || inRepaint == i)
            PicRGB(i).setBackColor(boxes[i]);
    // The read-out belonged to the strip as it was before the change.
    lblMix.setCaption(QString());
}

void frmQvIconEdit::HsrRGB_Change(int16_t Index) {
    // PanelBusy is up while cmdAdjMix_Click sets the three bars. It refreshes once at the end,
    // instead of once per bar here.
    if (PanelBusy)
        return;
    // The bar is disabled because DrawMixGradient and the DoEvents below handle waiting events:
    // another move of this bar could otherwise start a second redraw inside the first.
    HsrRGB(Index).setEnabled(false);
    MixerRefresh(Index);
    DrawMixGradient();
    ui::DoEvents();
    HsrRGB(Index).setEnabled(true);
}

void frmQvIconEdit::HsrRGB_Scroll(int16_t Index) {
    // The strip with its 100 bands is left alone during a drag; the Change handler redraws it.
    MixerRefresh(Index);
}

void frmQvIconEdit::cmdAdjMix_Click(int16_t Index) {
    if (Index < 0 || Index > 2)
        return;
    PanelBusy = true;
    // A text that is no number gives 0, and the bars then keep their values.
    const int32_t step = cboIntervalColor.Text().toInt();
    if (Index == 2) {
        int32_t r = 0, g = 0, b = 0;
        SplitRGB(picColorToUse.BackColor(), r, g, b);
        HsrRGB(0).setValue(r);
        HsrRGB(1).setValue(g);
        HsrRGB(2).setValue(b);
    } else {
        for (int16_t i = 0; i <= 2; ++i) {
            int32_t v = HsrRGB(i).Value() + (Index == 0 ? step : -step);
            // Each channel is held to 0 to 255 by itself: lightening (250, 100, 0) by 17 gives
            // (255, 117, 17). The proportions of the colour can shift at the limits, so darkening
            // again need not bring the old colour back.
            v = v > 255 ? 255 : v < 0 ? 0 : v;
            HsrRGB(i).setValue(v);
        }
    }
    PanelBusy = false;
    // PanelBusy is down again and the boxes are refreshed first, since both the strip and the
    // TakeColor call below read colours that MixerRefresh sets.
    MixerRefresh(-1);
    DrawMixGradient();
    // Copy loads the bars from the colour to use, so there is nothing to take back.
    if (Index != 2)
        TakeColor(PicRGBMix.BackColor());
    PicRGBMix.SetFocus();
}

void frmQvIconEdit::cboIntervalColor_Click() {
    if (PanelBusy)
        return;
    // The list needs no further work when an interval is chosen: cmdAdjMix_Click reads its text at
    // each click. The focus just leaves the list.
    picContainerMiddle.SetFocus();
}

void frmQvIconEdit::PicRGB_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &p = PicRGB(Index);
    // The release may arrive with the pointer dragged off the box, which cancels the choice.
    if (X < 0 || Y < 0 || X >= p.ScaleWidth() || Y >= p.ScaleHeight())
        return;
    TakeColor(p.BackColor());
}

void frmQvIconEdit::PicRGBMix_MouseUp(int16_t, int16_t, float, float) {
    TakeColor(PicRGBMix.BackColor());
}

void frmQvIconEdit::PicRGBMix_MouseMove(int16_t, int16_t, float, float) {
    const int32_t c = PicRGBMix.BackColor();
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(c, r, g, b);
    PicRGBMix.setToolTipText(QStringLiteral("h") + hexUpper(c) + QStringLiteral("  RGB(") +
                             QString::number(r) + QStringLiteral(", ") + QString::number(g) +
                             QStringLiteral(", ") + QString::number(b) + QStringLiteral(")"));
}

// Paints four blends from top to bottom: red box, red with green, green box, green with blue, blue
// box. With all bars at 255 that runs through red, yellow, green, cyan and blue.
void frmQvIconEdit::DrawMixGradient() {
    ui::PictureBox &s = picMixGradient;
    int32_t s1[3], s2[3], s3[3];
    SplitRGB(PicRGB(0).BackColor(), s1[0], s1[1], s1[2]);
    SplitRGB(PicRGB(1).BackColor(), s2[0], s2[1], s2[2]);
    SplitRGB(PicRGB(2).BackColor(), s3[0], s3[1], s3[2]);
    int32_t m12[3], m23[3];
    for (int i = 0; i < 3; ++i) {
        // Each box has a single channel, so the larger value per channel is simply the two
        // together: (200, 0, 0) and (0, 90, 0) give (200, 90, 0).
        m12[i] = std::max(s1[i], s2[i]);
        m23[i] = std::max(s2[i], s3[i]);
    }
    const int w = num::CLng(s.ScaleWidth()), h = num::CLng(s.ScaleHeight());
    // Band k covers the rows from (k - 1) h / 100 to k h / 100; later bands paint over shared rows.
    for (int k = 1; k <= 100; ++k) {
        const int32_t *a, *b;
        int t;
        // The first blend counts t from 0 to 24, the others from 1 to 25. As the divisor is 26, a
        // blend stops just short of its end colour: with bars at 255, band 25 has green 255 * 24 /
        // 26 = 235 and band 26 has red 245.
        if (k <= 25)
            a = s1, b = m12, t = k - 1;
        else if (k <= 50)
            a = m12, b = s2, t = k - 25;
        else if (k <= 75)
            a = s2, b = m23, t = k - 50;
        else
            a = m23, b = s3, t = k - 75;
        int c[3];
        // nearbyint rounds halves to the even neighbour in the default rounding mode: 12.5 gives
        // 12 and 11.5 gives 12 as well.
        for (int i = 0; i < 3; ++i)
            c[i] = int(std::nearbyint(a[i] + double(b[i] - a[i]) * t / 26.0));
        const int y1 = int(std::floor((k - 1) * double(h) / 100.0));
        int y2 = int(std::floor(k * double(h) / 100.0));
        // On a strip lower than 100 pixels a band can round to no height at all; it then still
        // gets one row.
        if (y2 <= y1)
            y2 = y1 + 1;
        s.Line(0, y1, w, y2, rgb(c[0], c[1], c[2]), ui::Canvas::LineKind::BoxFill);
    }
    s.setPicture(s.Image());
    ui::DoEvents();
}

void frmQvIconEdit::picMixGradient_MouseDown(int16_t, int16_t, float X, float Y) {
    // A press on row 0 or column 0 counts, whereas the move and release handlers want X and Y
    // above 0.
    if (X < 0 || Y < 0 || X >= picMixGradient.ScaleWidth() || Y >= picMixGradient.ScaleHeight()) {
        lblMix.setCaption(QString());
        return;
    }
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(picMixGradient.Point(X, Y), r, g, b);
    TakeColor(rgb(r, g, b));
}

void frmQvIconEdit::picMixGradient_MouseMove(int16_t, int16_t, float X, float Y) {
    ui::PictureBox &s = picMixGradient;
    if (!(X > 0 && X < s.ScaleWidth() && Y > 0 && Y < s.ScaleHeight()))
        return;
    // The marker is 4 pixels high, so starting at Y - 2 centres it on the pointer.
    shpMix->Move(0, Y - 2, s.ScaleWidth() - 1, 4);
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(s.Point(X, Y), r, g, b);
    lblMix.setCaption(QStringLiteral("RGB: ") + QString::number(r) + QStringLiteral(", ") +
                      QString::number(g) + QStringLiteral(", ") + QString::number(b));
}

void frmQvIconEdit::picMixGradient_MouseUp(int16_t, int16_t, float X, float Y) {
    ui::PictureBox &s = picMixGradient;
    // A release off the strip leaves the colour that the press took.
    if (!(X > 0 && X < s.ScaleWidth() && Y > 0 && Y < s.ScaleHeight()))
        return;
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(s.Point(X, Y), r, g, b);
    TakeColor(rgb(r, g, b));
}

void frmQvIconEdit::fraColorMixer_MouseMove(int16_t, int16_t, float, float) {
    // Reached when the pointer leaves the strip for the frame around it, so no stale read-out
    // remains.
    lblMix.setCaption(QString());
}

// ---- direct entry ---------------------------------------------------------------------------------------

bool frmQvIconEdit::ParseDirectEntry(const QString &inText, bool inHex, int64_t &outValue) {
    // Eight characters suffice for the largest decimal value, 16777215, and keep any result far
    // within 64 bits. Values above 0xFFFFFF still pass, FFFFFFFF for one, so callers have to hold
    // them to the limit.
    if (inText.isEmpty() || inText.size() > 8)
        return false;
    // The characters are checked first because toLongLong alone would accept a sign or surrounding
    // spaces, and "-1" would come through as a number.
    for (const QChar ch : inText) {
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const bool hexLetter = (ch >= QLatin1Char('A') && ch <= QLatin1Char('F')) ||
                               (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'));
        if (!digit && !(inHex && hexLetter))
            return false;
    }
    bool ok = false;
    outValue = inText.toLongLong(&ok, inHex ? 16 : 10);
    return ok;
}

void frmQvIconEdit::ckbAsHexColorValue_Click() {
    if (PanelBusy)
        return;
    lblRGBDirectEntry.setCaption(QString());
    const bool hex = ckbAsHexColorValue.Value() == 1;
    // Both ranges end at the same 24-bit value: six characters in hex, eight in decimal.
    lblGeneral(0).setCaption(hex ? QStringLiteral("0 to FFFFFF") : QStringLiteral("0 to 16777215"));
    txbDirectEntryColorValue.setMaxLength(hex ? 6 : 8);
    PanelBusy = true;
    const QString t = txbDirectEntryColorValue.Text();
    if (!t.isEmpty()) {
        int64_t v = 0;
        // The tick box already shows the new mode, while DirectEntryIsHex still names the one the
        // text was written in. Parsing has to use the old mode: "255" read as hex would be 597.
        if (ParseDirectEntry(t, DirectEntryIsHex, v)) {
            if (v > 0xFFFFFF)
                v = 0xFFFFFF;
            // The old mode decides the direction: from hex, "FF" becomes "255"; from decimal,
            // "255" becomes "FF".
            txbDirectEntryColorValue.setText(DirectEntryIsHex ? QString::number(v) : hexUpper(v));
        } else {
            // Text that is no number of the old mode (pasted) is dropped rather than converted.
            txbDirectEntryColorValue.setText(QString());
        }
    }
    PanelBusy = false;
    // The mode is switched after the conversion and before the Change handler is called, which
    // reads the new text by this flag. PanelBusy must be down by then too, or that call would
    // return without updating the read-out.
    DirectEntryIsHex = hex;
    txbDirectEntryColorValue_Change();
    txbDirectEntryColorValue.SetFocus();
}

void frmQvIconEdit::txbDirectEntryColorValue_Change() {
    if (PanelBusy)
        return;
    const QString t = txbDirectEntryColorValue.Text();
    if (t.isEmpty()) {
        lblRGBDirectEntry.setCaption(QString());
        return;
    }
    int64_t v = 0;
    if (!ParseDirectEntry(t, DirectEntryIsHex, v)) {
        // Pasted text escapes the key filter: it is no value, so the read-out says nothing.
        lblRGBDirectEntry.setCaption(QString());
        return;
    }
    if (v > 0xFFFFFF) {
        v = 0xFFFFFF;
        // Setting the text raises Change again; PanelBusy stops that inner call, and this one goes
        // on to show the limited value.
        PanelBusy = true;
        txbDirectEntryColorValue.setText(DirectEntryIsHex ? QStringLiteral("FFFFFF")
                                                          : QStringLiteral("16777215"));
        PanelBusy = false;
    }
    // Takes the packed value apart from the low end, red first. A typed hex value is thus not in
    // HTML order: FF0000 gives RGB 00, 00, FF, which is blue.
    const int r = int(v % 256), g = int((v / 256) % 256), b = int((v / 65536) % 256);
    if (DirectEntryIsHex)
        lblRGBDirectEntry.setCaption(QStringLiteral("RGB  ") + hex2(r) + QStringLiteral(", ") + hex2(g) +
                                     QStringLiteral(", ") + hex2(b));
    else
        lblRGBDirectEntry.setCaption(QStringLiteral("RGB  ") + QString::number(r) + QStringLiteral(", ") +
                                     QString::number(g) + QStringLiteral(", ") + QString::number(b));
}

void frmQvIconEdit::txbDirectEntryColorValue_KeyPress(int16_t &KeyAscii) {
    // This filters typed keys by the current mode. Text that arrives otherwise is caught by
    // ParseDirectEntry.
    if (ckbAsHexColorValue.Value() == 1)
        FilterHexKeyAscii(KeyAscii);
    else
        FilterDigitKeyAscii(KeyAscii);
}

void frmQvIconEdit::cmdDirectEntryColorValue_Click() {
    const QString t = txbDirectEntryColorValue.Text();
    if (t.isEmpty()) {
        txbDirectEntryColorValue.SetFocus();
        return;
    }
    const bool hex = ckbAsHexColorValue.Value() == 1;
    int64_t v = 0;
    if (!ParseDirectEntry(t, hex, v)) {
        // Not a number of the current mode: the colour to use stays.
        txbDirectEntryColorValue.SetFocus();
        return;
    }
    if (v > 0xFFFFFF) {
        v = 0xFFFFFF;
        if (!hex)
            txbDirectEntryColorValue.setText(QStringLiteral("16777215"));
    }
    // The value is at most 0xFFFFFF here, so narrowing it to 32 bits loses nothing.
    TakeColor(int32_t(v));
    txbDirectEntryColorValue.SetFocus();
}
