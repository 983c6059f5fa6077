// The alpha window of the icon editor: planes, display, editing, creation, conversion and save.
#include "icon/editor/frmQvIconAlpha.h"
#include "icon/editor/CellStroke.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// In the mask plane white marks a transparent pixel and black an opaque one. The three channels
// are equal in both, so the byte order of a colour does not matter when comparing with them.
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;

// Puts v into the three colour channels: 94 becomes 0x5E5E5E. The value must lie in 0 to 255, as a
// larger one would spill into the next channel.
int32_t Grey(int32_t v) {
    return v | v << 8 | v << 16;
}

// Gives pixels provided that the box's scale mode is vbPixels, which the boxes of this window that
// are measured this way are set to.
int boxW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int boxH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// Clears the top byte so that the result can be compared with a plain 0x00BBGGRR colour such as
// kWhite.
uint32_t Px(const ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

// AutoRedraw gives the box a lasting surface, which lets the hidden boxes serve as image planes
// that are drawn on and read back without ever being seen.
void PixelBox(ui::PictureBox &p, bool inVisible) {
    p.setScaleMode(ui::vbPixels);
    p.setAutoRedraw(true);
    p.setBorderStyle(0);
    p.setVisible(inVisible);
}

// Pictures here hold colours only: alpha bytes that a copy from a 32-bit bitmap brought along would
// have a box lay its picture over its background colour, and black pixels would take that colour.
void DropAlphaBytes(ui::PictureBox &inBox) {
    gdi::BitmapView v;
    // A surface of another depth has no fourth byte per pixel, and one without reachable bits
    // cannot be edited here, so both are left as they are.
    if (!gdi::GetBitmapView(gdi::GetSelectedBitmap(inBox.hDC()), v) || v.bpp != 32 || !v.bits)
        return;
    // Rows are stepped by the stride, which may exceed four bytes times the width. Their order
    // does not matter, since the whole bitmap is cleared.
    for (int32_t r = 0; r < v.height; ++r) {
        uint8_t *row = v.bits + size_t(r) * size_t(v.stride);
        for (int32_t c = 0; c < v.width; ++c)
            row[4 * c + 3] = 0;
    }
}

// The pixels of a box's surface (32 bits, blue first), read and written as 0x00BBGGRR without a
// look-up of the context for each pixel; asking for the context schedules the box's repaint.
class SurfacePixels {
public:
    // When the surface cannot be viewed as 32 bits, ok_ stays false and inside() refuses every
    // coordinate, so a caller that asks it first simply does nothing.
    explicit SurfacePixels(const ui::PictureBox &inBox) {
        ok_ = gdi::GetBitmapView(gdi::GetSelectedBitmap(inBox.hDC()), v_) && v_.bpp == 32 && v_.bits;
    }
    // get and set do no range check of their own, so this test has to come before them.
    bool inside(int x, int y) const { return ok_ && x >= 0 && y >= 0 && x < v_.width && y < v_.height; }
    // Memory holds blue, green, red: the bytes 0x10, 0x20, 0x30 come back as 0x102030, with red in
    // the low byte.
    uint32_t get(int x, int y) const {
        const uint8_t *p = at(x, y);
        return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
    }
    // The fourth byte is written as 0 for the reason given at DropAlphaBytes.
    void set(int x, int y, uint32_t c) {
        uint8_t *p = at(x, y);
        p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 0;
    }

private:
    uint8_t *at(int x, int y) const {
        const int row = v_.topDown ? y : v_.height - 1 - y;
        return v_.bits + size_t(row) * size_t(v_.stride) + size_t(x) * 4;
    }
    // The view points into the box's current bitmap, so an object of this class is made for one
    // pass and not kept across a resize or a change of picture.
    gdi::BitmapView v_;
    bool ok_ = false;
};

// What is drawn becomes the box's picture (what a clearing of the surface keeps).
void MakePersistent(ui::PictureBox &inBox) {
    // The bytes are cleared before Image() is taken, so that the picture kept by the box is free
    // of them too.
    DropAlphaBytes(inBox);
    inBox.setPicture(inBox.Image());
}

// One-pixel lines of the grid colour at every multiple of the cell inside the box, drawn as
// one-pixel-wide rectangles (spans of the raster layer).
void DrawGridLines(ui::PictureBox &inBox, int32_t inCell) {
    const int w = boxW(inBox), h = boxH(inBox);
    // A cell of 0 would never advance the loops below.
    if (inCell <= 0)
        return;
    const gdi::HDC dc = inBox.hDC();
    // Starts at the first multiple, so the left edge gets no line: 32 cells of 12 pixels give 31
    // lines, at 12 to 372 in a width of 384. The rows below work alike.
    for (int x = inCell; x < w; x += inCell)
        FillRectColor(dc, frmQvIconAlpha::kGridColor, x, 0, 1, h);
    for (int y = inCell; y < h; y += inCell)
        FillRectColor(dc, frmQvIconAlpha::kGridColor, 0, y, w, 1);
}

// The hotspot (6, 6) is the centre of the lens, so the cell seen through the ring is the one that
// is painted or picked.
QCursor LensCursor() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1.5));
    g.drawEllipse(QPointF(6, 6), 4.5, 4.5);
    g.setPen(QPen(Qt::black, 2.5));
    g.drawLine(QPointF(9.5, 9.5), QPointF(15, 15));
    g.end();
    return QCursor(p, 6, 6);
}

// The hotspot lies on the middle column of the three, so the bar stands centred on the scale
// column that a click would take.
QCursor BarCursor() {
    QPixmap p(3, 18);
    p.fill(Qt::black);
    return QCursor(p, 1, 9);
}

// Runs draw on a grey image and turns the result into a picture. The painter is ended first, as
// the image must not be read while a painter is still active on it.
gdi::PicturePtr Glyph(int w, int h, const std::function<void(QPainter &)> &draw) {
    QImage q(w, h, QImage::Format_ARGB32);
    q.fill(QColor(192, 192, 192));
    QPainter g(&q);
    g.setRenderHint(QPainter::Antialiasing);
    draw(g);
    g.end();
    return ui::Pictures::FromQImage(q);
}

} // namespace

// Creates the controls with the geometry that does not depend on the icon. Form_Load fills the
// lists, and Form_Activate sizes the planes and the display once the icon's size is known. The
// event handlers are connected at the end, so the settings made here do not run them.
frmQvIconAlpha::frmQvIconAlpha() : Form(QStringLiteral("frmQvIconAlpha")) {
    setCaption(QStringLiteral("View/Edit/Create Alpha Channel"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setBackColor(kScreenColor);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 790);
    setHeight(ty * 670);

    // The display in its frame, the scroll bars and the buttons below it.
    static const char *modes[2] = {"Icon with alpha efffects screen", "Alpha value representation screen"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::OptionButton &o = optEditMode.Add(i, *this);
        o.Move(i == 0 ? 8 : 222, 10, i == 0 ? 212 : 232, 22);
        o.setCaption(QString::fromLatin1(modes[i]));
        o.setBackColor(kScreenColor);
    }
    // Set before the handlers are connected: optEditMode_Click uses cmdAlphaHoldView2, which does
    // not exist yet at this point.
    optEditMode(0).setValue(true);
    picDispContainer = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picDispContainer"));
    picDispContainer->setScaleMode(ui::vbPixels);
    picDispContainer->setBackColor(kScreenColor);
    picDispContainer->setAppearance(0);
    picDispContainer->Move(10, 40, 404, 404);
    // The display is a child of the frame box, so scrolling is done by giving it a negative left
    // or top, and the frame clips the rest.
    picDisp = std::make_unique<ui::PictureBox>(*picDispContainer, QStringLiteral("picDisp"));
    PixelBox(*picDisp, true);
    picDisp->setBackColor(kScreenColor);
    PicGrid = std::make_unique<ui::PictureBox>(*this, QStringLiteral("PicGrid"));
    PixelBox(*PicGrid, false);
    // White is the neutral ground for the AND copy in OverlayGridAndTiles: where the grid picture
    // is white, the icon's colours pass unchanged.
    PicGrid->setBackColor(kWhite);
    vsrDisp = std::make_unique<ui::VScrollBar>(*this, QStringLiteral("vsrDisp"));
    hsrDisp = std::make_unique<ui::HScrollBar>(*this, QStringLiteral("hsrDisp"));
    vsrDisp->Move(414, 40, 17, 404);
    hsrDisp->Move(10, 444, 404, 17);
    // The callback hands over the visible width or height of the frame box, and the wheel works
    // over the display as well as over the empty border around it.
    wheel = std::make_unique<ui::WheelScroll>(
        hsrDisp.get(), vsrDisp.get(),
        [this](Qt::Orientation o) {
            return o == Qt::Horizontal ? boxW(*picDispContainer) : boxH(*picDispContainer);
        },
        std::initializer_list<ui::Control *>{picDisp.get(), picDispContainer.get()});
    picOptEnlargeContainer =
        std::make_unique<ui::PictureBox>(*this, QStringLiteral("picOptEnlargeContainer"));
    picOptEnlargeContainer->setScaleMode(ui::vbPixels);
    picOptEnlargeContainer->setBorderStyle(0);
    picOptEnlargeContainer->setBackColor(kScreenColor);
    picOptEnlargeContainer->Move(10, 468, 60, 26);
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdMoveTo.Add(i, *picOptEnlargeContainer);
        b.Move(30 * i, 0, 28, 26);
        b.setCaption(i == 0 ? QStringLiteral("<<") : QStringLiteral(">>"));
        b.setToolTipText(i == 0 ? QStringLiteral("To top left") : QStringLiteral("To bottom right"));
    }
    picAlphaHoldViewContainer2 =
        std::make_unique<ui::PictureBox>(*this, QStringLiteral("picAlphaHoldViewContainer2"));
    picAlphaHoldViewContainer2->setScaleMode(ui::vbPixels);
    picAlphaHoldViewContainer2->setBorderStyle(0);
    picAlphaHoldViewContainer2->setBackColor(kScreenColor);
    picAlphaHoldViewContainer2->Move(174, 468, 240, 26);
    cmdAlphaHoldView2 =
        std::make_unique<ui::CommandButton>(*picAlphaHoldViewContainer2, QStringLiteral("cmdAlphaHoldView2"));
    cmdAlphaHoldView2->Move(0, 0, 240, 26);
    cmdAlphaHoldView2->setCaption(QStringLiteral("Show alpha values (hold down mouse)"));
    cmdAlphaHoldView2->setToolTipText(QStringLiteral("Show alpha values (hold down mouse)"));
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label &l = lblDispXY.Add(i, *this);
        l.Move(10 + 140 * i, 504, 135 + 20 * (i == 1), 18);
        l.setBackColor(kScreenColor);
    }

    // The two previews.
    lblPreview.Add(0, *this).setCaption(QStringLiteral("Icon"));
    lblPreview(0).Move(460, 10, 40, 18);
    lblMaskAlpha = std::make_unique<ui::Label>(*this, QStringLiteral("lblMaskAlpha"));
    lblMaskAlpha->setBorderStyle(1);
    lblMaskAlpha->Move(450, 32, 140, 140);
    lblImageAlpha = std::make_unique<ui::Label>(*this, QStringLiteral("lblImageAlpha"));
    lblImageAlpha->setBorderStyle(1);
    lblImageAlpha->Move(610, 32, 140, 140);
    for (int16_t i = 0; i < 2; ++i) {
        ui::Shape &s = shpPreview.Add(i, *this);
        s.setShape(ui::vbShapeRectangle);
        s.setBorderColor(kGridColor);
        // Stands three pixels outside the label it surrounds: 450 - 3 = 447 and 140 + 6 = 146,
        // with the second one 160 further right, as the labels are.
        s.Move(447 + 160 * i, 29, 146, 146);
    }
    // Both previews are also working data. picMaskAlpha holds the alpha values as greys and is
    // read back when saving, and picIconAlpha supplies the colours of the 24 BPP conversion.
    picMaskAlpha = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picMaskAlpha"));
    picIconAlpha = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picIconAlpha"));
    for (ui::PictureBox *p : {picMaskAlpha.get(), picIconAlpha.get()}) {
        PixelBox(*p, true);
        p->setBackColor(kScreenColor);
    }
    lblPreview.Add(1, *this).setCaption(QStringLiteral("Alpha Values (>0 and <255)"));
    lblPreview(1).Move(440, 176, 168, 18);
    lblPreview(1).setAlignment(2);
    lblPreview.Add(2, *this).setCaption(QStringLiteral("With Alpha Channel"));
    lblPreview(2).Move(610, 176, 140, 18);
    lblPreview(2).setAlignment(2);
    for (int16_t i = 0; i < 3; ++i)
        lblPreview(i).setBackColor(kScreenColor);

    // The edit panel (a frame measures in twips).
    fraAlphaValuePanel = std::make_unique<ui::Frame>(*this, QStringLiteral("fraAlphaValuePanel"));
    fraAlphaValuePanel->setCaption(QStringLiteral("Edit alpha value"));
    fraAlphaValuePanel->Move(450, 198, 300, 150);
    ui::Frame &ep = *fraAlphaValuePanel;
    cboAlphaValue = std::make_unique<ui::ComboBox>(ep, QStringLiteral("cboAlphaValue"), 2);
    cboAlphaValue->Move(tx * 10, ty * 22, tx * 64, ty * 22);
    hsrAlphaValue = std::make_unique<ui::HScrollBar>(ep, QStringLiteral("hsrAlphaValue"));
    hsrAlphaValue->Move(tx * 82, ty * 25, tx * 170, ty * 17);
    picAlphaValue = std::make_unique<ui::PictureBox>(ep, QStringLiteral("picAlphaValue"));
    picAlphaValue->Move(tx * 260, ty * 20, tx * 28, ty * 26);
    picAlphaValue->setToolTipText(QStringLiteral("Alpha value representation"));
    static const char *steps[2] = {"Step alpha value up", "Step alpha value down"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::Image &m = imgIncDecAlpha.Add(i, ep);
        m.Move(tx * (10 + 26 * i), ty * 54, tx * 22, ty * 22);
        m.setToolTipText(QString::fromLatin1(steps[i]));
        m.setPicture(Glyph(22, 22, [i](QPainter &g) {
            g.setPen(Qt::NoPen);
            g.setBrush(Qt::black);
            const QPolygonF up{QPointF(11, 5), QPointF(18, 16), QPointF(4, 16)};
            const QPolygonF down{QPointF(4, 6), QPointF(18, 6), QPointF(11, 17)};
            g.drawPolygon(i == 0 ? up : down);
        }));
    }
    cmdDefaultScaler = std::make_unique<ui::CommandButton>(ep, QStringLiteral("cmdDefaultScaler"));
    cmdDefaultScaler->Move(tx * 64, ty * 54, tx * 26, ty * 22);
    cmdDefaultScaler->setCaption(QStringLiteral("="));
    cmdDefaultScaler->setToolTipText(QStringLiteral("Default scaler"));
    cmdUndoAll = std::make_unique<ui::CommandButton>(ep, QStringLiteral("cmdUndoAll"));
    cmdUndoAll->Move(tx * 98, ty * 54, tx * 86, ty * 24);
    cmdUndoAll->setCaption(QStringLiteral("Undo All"));
    cmdUndoAll->setToolTipText(QStringLiteral("Restore to original alpha values"));
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &p = picColorLastClicked.Add(i, ep);
        p.Move(tx * (200 + 44 * i), ty * 52, tx * 36, ty * 28);
    }
    lblAlpha.Add(6, ep).setCaption(
        QStringLiteral("(Optional scaler -- you may right click on image to select any color)"));
    lblAlpha(6).setWordWrap(true);
    lblAlpha(6).Move(tx * 10, ty * 88, tx * 280, ty * 34);

    PicGradient = std::make_unique<ui::PictureBox>(*this, QStringLiteral("PicGradient"));
    PicGradient->setScaleMode(ui::vbPixels);
    PicGradient->setAutoRedraw(true);
    PicGradient->setAppearance(0);
    PicGradient->setToolTipText(QStringLiteral(
        "Available scale for 0 to 255 alpha values for a preselected pixel, on while screen color."));
    // The scale needs 256 columns, one per alpha value, since the mouse handlers take the column
    // number as the value.
    PicGradient->Move(450, 354, 258, 18);
    PicGradient->setMouseIcon(BarCursor());
    PicGradient->setMousePointer(ui::vbCustom);
    picCutOffContainer = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picCutOffContainer"));
    picApplyCutOffContainer =
        std::make_unique<ui::PictureBox>(*this, QStringLiteral("picApplyCutOffContainer"));
    for (ui::PictureBox *p : {picCutOffContainer.get(), picApplyCutOffContainer.get()}) {
        p->setScaleMode(ui::vbPixels);
        p->setBorderStyle(0);
        p->setBackColor(kScreenColor);
    }
    picCutOffContainer->Move(450, 380, 70, 26);
    picCutOffContainer->setToolTipText(QStringLiteral("Remove insignificant alpha values to clean up image"));
    cboCutOff = std::make_unique<ui::ComboBox>(*picCutOffContainer, QStringLiteral("cboCutOff"), 2);
    cboCutOff->Move(0, 2, 68, 22);
    picApplyCutOffContainer->Move(526, 380, 110, 26);
    cmdApplyCutOff =
        std::make_unique<ui::CommandButton>(*picApplyCutOffContainer, QStringLiteral("cmdApplyCutOff"));
    cmdApplyCutOff->Move(0, 0, 108, 26);
    cmdApplyCutOff->setCaption(QStringLiteral("Apply Cutoff"));
    cmdApplyCutOff->setToolTipText(QStringLiteral("Set alpha values at or below cutoff to 0"));

    // The creation frame, in the edit panel's place.
    fraCreateAlpha = std::make_unique<ui::Frame>(*this, QStringLiteral("fraCreateAlpha"));
    fraCreateAlpha->Move(450, 198, 300, 100);
    ui::Frame &cf = *fraCreateAlpha;
    lblWeight = std::make_unique<ui::Label>(cf, QStringLiteral("lblWeight"));
    lblWeight->setCaption(QStringLiteral("Weight                         %"));
    lblWeight->Move(tx * 10, ty * 26, tx * 200, ty * 18);
    cboWeight = std::make_unique<ui::ComboBox>(cf, QStringLiteral("cboWeight"), 2);
    cboWeight->Move(tx * 66, ty * 22, tx * 64, ty * 22);
    ckbAutoDefaultAlphaValues =
        std::make_unique<ui::CheckBox>(cf, QStringLiteral("ckbAutoDefaultAlphaValues"));
    ckbAutoDefaultAlphaValues->setCaption(
        QStringLiteral("Auto default initial alpha values (if image exists)"));
    ckbAutoDefaultAlphaValues->Move(tx * 10, ty * 56, tx * 284, ty * 22);
    ckbAutoDefaultAlphaValues->setValue(ui::vbChecked);

    // Legend and remarks.
    lblLegend.Add(0, *this).setCaption(QStringLiteral("Legend:"));
    lblLegend(0).Move(450, 414, 300, 18);
    for (int16_t i = 0; i < 2; ++i) {
        ui::PictureBox &p = picLegend.Add(i, *this);
        PixelBox(p, true);
        p.setBorderStyle(1);
        p.setBackColor(kScreenColor);
        p.Move(450, 436 + 24 * i, 20, 20);
    }
    lblLegend.Add(1, *this).setCaption(QStringLiteral("Screen color"));
    lblLegend(1).Move(478, 438, 280, 18);
    lblLegend.Add(2, *this).setCaption(
        QStringLiteral("Transparent parts in editing area   (alpha values therein will be reset to 0 on "
                       "save to file)"));
    lblLegend(2).setWordWrap(true);
    lblLegend(2).Move(478, 460, 300, 34);
    lblRemarks = std::make_unique<ui::Label>(*this, QStringLiteral("lblRemarks"));
    lblRemarks->setWordWrap(true);
    lblRemarks->Move(10, 528, 420, 110);
    lblRemarks->setCaption(QStringLiteral(
        "Remarks:\n(1) Transparent areas (white in the mask) stay transparent whatever their alpha "
        "values; those values count if the area is made opaque in the editor.\n(2) Opaque pixels whose "
        "alpha is set to 0 here are made transparent.\n(3) On saving to a file, alpha values in "
        "transparent areas are cleared to 0."));
    for (ui::Label *l : {&lblLegend(0), &lblLegend(1), &lblLegend(2), lblRemarks.get()})
        l->setBackColor(kScreenColor);

    // The hidden planes and scratch pictures, and the hatch tile.
    PicIconOrig = std::make_unique<ui::PictureBox>(*this, QStringLiteral("PicIconOrig"));
    picMaskOrig = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picMaskOrig"));
    picImageOrig = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picImageOrig"));
    picImageAlpha = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picImageAlpha"));
    picTemp = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picTemp"));
    picTemp2 = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picTemp2"));
    for (ui::PictureBox *p : {PicIconOrig.get(), picMaskOrig.get(), picImageOrig.get(), picImageAlpha.get(),
                              picTemp.get(), picTemp2.get()})
        PixelBox(*p, false);
    picTemp->setBackColor(kWhite);
    picTemp2->setBackColor(kWhite);
    ui::PictureBox &tile = picTileSource.Add(0, *this);
    PixelBox(tile, false);
    SizePictureBoxClient(tile, 36, 36);
    // The diagonal hatch comes from the sum of the coordinates: (0, 2), (1, 1) and (2, 0) are
    // dark, then those with sum 7, and so on. The tile is larger than a cell's inside, at most 10
    // pixels, so one copy from its corner fills a cell.
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x)
            gdi::SetPixelV(tile.hDC(), x, y, (x + y) % 5 == 2 ? uint32_t(Grey(94)) : uint32_t(kScreenColor));
    MakePersistent(tile);
    SizePictureBoxClient(picLegend(1), 18, 18);
    // The legend is cut from the same tile that marks the cells, so the two look alike.
    gdi::BitBlt(picLegend(1).hDC(), 0, 0, 18, 18, tile.hDC(), 0, 0, gdi::SRCCOPY);
    MakePersistent(picLegend(1));

    // The command buttons.
    static const char *tips[4] = {"Convert to 24 BPP retaining alphaed colors",
                                  "Change current icon to 32 BPP applying default alpha values",
                                  "Save session and exit", "Abort session and exit"};
    // The index ties each button to its tip here, its picture in MakeButtonPictures and its case
    // in cmdAlpha_Click, so the orders must stay in step.
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdAlpha.Add(i, *this);
        b.Move(450 + 76 * i, 580, 68, 44);
        b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    MakeButtonPictures();

    optEditMode.connect(&ui::Control::Click, [this](int16_t i) { optEditMode_Click(i); });
    vsrDisp->Change.connect([this] { vsrDisp_Change(); });
    // Scroll is handled like Change so that the display follows while the thumb is still being
    // dragged. The other scroll bars are wired the same way.
    vsrDisp->Scroll.connect([this] { vsrDisp_Change(); });
    hsrDisp->Change.connect([this] { hsrDisp_Change(); });
    hsrDisp->Scroll.connect([this] { hsrDisp_Change(); });
    cmdMoveTo.connect(&ui::Control::Click, [this](int16_t i) { cmdMoveTo_Click(i); });
    picDisp->MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseDown(b, s, x, y); });
    picDisp->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseMove(b, s, x, y); });
    picDisp->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    picDispContainer->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDispContainer_MouseMove(b, s, x, y); });
    cmdAlphaHoldView2->MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { cmdAlphaHoldView2_MouseDown(b, s, x, y); });
    cmdAlphaHoldView2->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { cmdAlphaHoldView2_MouseUp(b, s, x, y); });
    cboAlphaValue->Click.connect([this] { cboAlphaValue_Click(); });
    hsrAlphaValue->Change.connect([this] { hsrAlphaValue_Change(); });
    hsrAlphaValue->Scroll.connect([this] { hsrAlphaValue_Change(); });
    imgIncDecAlpha.connect(&ui::Control::Click, [this](int16_t i) { imgIncDecAlpha_Click(i); });
    cmdDefaultScaler->Click.connect([this] { cmdDefaultScaler_Click(); });
    PicGradient->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicGradient_MouseMove(b, s, x, y); });
    PicGradient->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { PicGradient_MouseUp(b, s, x, y); });
    cmdUndoAll->Click.connect([this] { cmdUndoAll_Click(); });
    cmdApplyCutOff->Click.connect([this] { cmdApplyCutOff_Click(); });
    cboCutOff->Click.connect([this] { cboCutOff_Click(); });
    cboWeight->Click.connect([this] { cboWeight_Click(); });
    cmdAlpha.connect(&ui::Control::Click, [this](int16_t i) { cmdAlpha_Click(i); });
}

frmQvIconAlpha::~frmQvIconAlpha() = default;

void frmQvIconAlpha::MakeButtonPictures() {
    const auto text = [](const QString &t, QColor c) {
        // The text and colour are captured by value, because the returned function runs after the
        // parameters of this lambda are gone.
        return [t, c](QPainter &g) {
            QFont f = g.font();
            f.setBold(true);
            f.setPixelSize(15);
            g.setFont(f);
            g.setPen(c);
            g.drawText(QRect(0, 0, 60, 36), Qt::AlignCenter, t);
        };
    };
    cmdAlpha(0).setPicture(Glyph(60, 36, text(QStringLiteral("24"), QColor(0, 0, 160))));
    cmdAlpha(1).setPicture(Glyph(60, 36, text(QStringLiteral("+32"), QColor(0, 110, 0))));
    cmdAlpha(2).setPicture(Glyph(60, 36, [](QPainter &g) {
        g.setPen(QPen(QColor(0, 120, 0), 4));
        g.drawPolyline(QPolygonF{QPointF(18, 18), QPointF(27, 27), QPointF(43, 9)});
    }));
    cmdAlpha(3).setPicture(Glyph(60, 36, [](QPainter &g) {
        g.setPen(QPen(QColor(170, 0, 0), 4));
        g.drawLine(QPointF(21, 8), QPointF(39, 28));
        g.drawLine(QPointF(39, 8), QPointF(21, 28));
    }));
    for (int16_t i = 0; i < 4; ++i)
        cmdAlpha(i).setStyle(1);
}

// ---- life cycle -----------------------------------------------------------------------------------

void frmQvIconAlpha::Form_Load() {
    // Held during the whole set-up: selecting list entries raises Click, and the handlers would
    // otherwise redraw swatches or move the focus to the display before the window is ready.
    SettingControls = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    PicIconOrig->setBackColor(kScreenColor);
    picDisp->setBackColor(kScreenColor);
    CellSize = 12;
    cboAlphaValue->Clear();
    // The entries run from 0 to 255 in order, so an index equals its alpha value. The slider, the
    // step buttons, the scale and the colour picker all select by index on that ground.
    for (int v = 0; v <= 255; ++v)
        cboAlphaValue->AddItem(QString::number(v));
    cboAlphaValue->setListIndex(255);
    hsrAlphaValue->setMin(0);
    hsrAlphaValue->setMax(255);
    hsrAlphaValue->setSmallChange(1);
    // The step of 17 divides the range evenly: 15 steps lead from 0 to 255.
    hsrAlphaValue->setLargeChange(17);
    hsrAlphaValue->setValue(255);
    picAlphaValue->setBackColor(Grey(255));
    cboCutOff->Clear();
    // This list runs downwards, so index 0 stands for 128 and an index is not its value.
    // cmdApplyCutOff_Click therefore reads the text.
    for (int v = 128; v >= 10; --v)
        cboCutOff->AddItem(QString::number(v));
    cboCutOff->setListIndex(0);
    cboWeight->Clear();
    for (int v = 80; v <= 120; ++v)
        cboWeight->AddItem(QString::number(v));
    // Index 20 is a weight of 100, as the list starts at 80.
    cboWeight->setListIndex(20);
    ClearReadout();
    PicGradient->Move(PicGradient->Left(), PicGradient->Top(), 258, 18);
    // Comes after the list has its selection, because the second swatch takes its grey from the
    // selected value.
    ResetScaler();
    // A placeholder of a single element. Form_Activate or CreateAlphaValues replaces it with the
    // values that Undo All returns to.
    EntryAlpha.redim(0, 0, 0, 0);
    mFirstActivate = true;
    SettingControls = false;
}

// Pointers that were all set beforehand are kept. Otherwise the loaded editor form is looked up by
// name and its three planes are borrowed, not owned. When there is none, the pointers stay as they
// were and Form_Activate works with blank planes.
void frmQvIconAlpha::FindEditorPlanes() {
    if (EditorPicIcon && EditorPicMask && EditorPicImage)
        return;
    auto *ed = dynamic_cast<frmQvIconEdit *>(ui::Forms::Find(QStringLiteral("frmQvIconEdit")));
    if (!ed)
        return;
    EditorPicIcon = &ed->PicIcon;
    EditorPicMask = &ed->picMask;
    EditorPicImage = &ed->picImage;
}

// Does its work on the first activation after a load, so coming back from a message box does not
// reset the session. It copies the editor's planes, fits the layout to the icon and then chooses
// between the edit and the creation panels by the state of gAlphaPlane.
void frmQvIconAlpha::Form_Activate() {
    if (!mFirstActivate)
        return;
    mFirstActivate = false;
    // gDialogString is the window's answer: "1" after a conversion, "2" for updated alpha values,
    // "3" for newly created ones. Emptied here, it stays empty when the session is given up.
    gDialogString.clear();
    gFileToOpen.clear();
    FindEditorPlanes();
    IconW = std::clamp<int32_t>(gImageWidth, 1, 256);
    IconH = std::clamp<int32_t>(gImageHeight, 1, 256);
    // Up to 48 pixels the magnified icon is at most 384 pixels wide or high and needs no
    // scrolling, so the bars and jump buttons are hidden and the frame is moved a little inwards.
    if (IconW <= 48 && IconH <= 48) {
        vsrDisp->setVisible(false);
        hsrDisp->setVisible(false);
        picOptEnlargeContainer->setVisible(false);
        picDispContainer->Move(picDispContainer->Left() + 8, picDispContainer->Top() + 8);
        picAlphaHoldViewContainer2->setTop(picAlphaHoldViewContainer2->Top() + 8);
    }
    // 32 cells of 12 pixels and 48 cells of 8 both make 384. Larger icons keep the 8 and scroll:
    // 256 pixels give a display of 2048.
    CellSize = IconW > 32 || IconH > 32 ? 8 : 12;

    // The copies of the editor's planes.
    ui::PictureBox *const from[3] = {EditorPicIcon, EditorPicMask, EditorPicImage};
    // Both arrays list icon, mask and image in the same order, as they are paired by index. The
    // session edits these copies, so the editor's own planes stay untouched until a conversion or
    // a save writes back.
    ui::PictureBox *const to[3] = {PicIconOrig.get(), picMaskOrig.get(), picImageOrig.get()};
    for (int i = 0; i < 3; ++i) {
        SizePictureBoxClient(*to[i], IconW, IconH);
        if (from[i])
            CopyPicture(*from[i], *to[i]);
    }
    for (ui::PictureBox *p : {picMaskAlpha.get(), picIconAlpha.get(), picImageAlpha.get()})
        SizePictureBoxClient(*p, IconW, IconH);
    // Centres the preview on its label: a 32 pixel icon in the 140 pixel label starts (140 - 32) /
    // 2 = 54 pixels in.
    picMaskAlpha->Move(lblMaskAlpha->Left() + (lblMaskAlpha->Width() - picMaskAlpha->Width()) / 2,
                       lblMaskAlpha->Top() + (lblMaskAlpha->Height() - picMaskAlpha->Height()) / 2);
    picIconAlpha->Move(lblImageAlpha->Left() + (lblImageAlpha->Width() - picIconAlpha->Width()) / 2,
                       lblImageAlpha->Top() + (lblImageAlpha->Height() - picIconAlpha->Height()) / 2);
    // The frame may have been moved above, so the bars are placed against its present edges.
    vsrDisp->Move(picDispContainer->Left() + picDispContainer->Width(), picDispContainer->Top(),
                  vsrDisp->Width(), picDispContainer->Height());
    hsrDisp->Move(picDispContainer->Left(), picDispContainer->Top() + picDispContainer->Height(),
                  picDispContainer->Width(), hsrDisp->Height());

    // The display, centred in its frame when it is the smaller.
    SizePictureBoxClient(*picDisp, IconW * CellSize, IconH * CellSize);
    const double cw = picDispContainer->Width(), ch = picDispContainer->Height();
    const double dw = picDisp->Width(), dh = picDisp->Height();
    // A display of 384 in a frame of 404 gets floor(20 / 2) - 1 = 9 as its offset. The lower limit
    // of 0 keeps a display that is barely smaller from starting outside the frame.
    picDisp->Move(dw < cw ? std::max(0.0, std::floor((cw - dw) / 2) - 1) : 0,
                  dh < ch ? std::max(0.0, std::floor((ch - dh) / 2) - 1) : 0);
    SizePictureBoxClient(*PicGrid, IconW * CellSize, IconH * CellSize);
    // Takes its size from picIconAlpha and the cell from CellSize, so both have to be settled by
    // now.
    DrawGridPicture();

    Changed = false;
    cmdUndoAll->setEnabled(false);
    SetScrollRanges();
    const bool big = boxW(*picDisp) > 384 || boxH(*picDisp) > 384;
    cmdMoveTo(0).setEnabled(big);
    cmdMoveTo(1).setEnabled(big);

    // With no alpha plane there is nothing to view, convert or save. The creation frame is shown,
    // and CreateAlphaValues enables these controls again.
    if (gAlphaPlane.ubound(1) <= 0) {
        HadAlpha = HasAlpha = false;
        cmdAlpha(0).setEnabled(false);
        cmdAlpha(2).setEnabled(false);
        optEditMode(0).setEnabled(false);
        optEditMode(1).setEnabled(false);
        cmdAlphaHoldView2->setEnabled(false);
        ShowAlphaPanels(false);
    } else if (AlphaFitsIcon()) {
        HadAlpha = HasAlpha = true;
        cmdAlpha(1).setEnabled(false);
        // ShowAlphaPanels ends in cboAlphaValue_Click, which returns at once under this flag, so
        // the swatches keep the state Form_Load gave them.
        SettingControls = true;
        ShowAlphaPanels(true);
        SettingControls = false;
        // Taken before any edit, as this copy is what Undo All restores.
        EntryAlpha = gAlphaPlane;
        RedrawDisplay();
    } else {
        // A plane of another size cannot be matched to the pixels, so the icon is treated as
        // having no alpha and the user may create a new plane.
        HadAlpha = HasAlpha = false;
        cmdAlpha(0).setEnabled(false);
        optEditMode(0).setEnabled(false);
        optEditMode(1).setEnabled(false);
        cmdAlphaHoldView2->setEnabled(false);
        ShowAlphaPanels(false);
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    // Mode 0 opens in the effects view. Mode 1 goes straight to the conversion with its question,
    // which may close the window from here, so nothing may follow that relies on it being open.
    if (gIconDialogMode == 0)
        optEditMode(0).setValue(true);
    else if (gIconDialogMode == 1)
        cmdAlpha_Click(0);
}

// Asks before edits are lost. A conversion or a save has put its code into gDialogString before
// unloading and so passes without the question, while the abort button empties the string and is
// asked.
void frmQvIconAlpha::Form_QueryUnload(int16_t &Cancel, int16_t) {
    if (gDialogString.isEmpty() && Changed &&
        ui::MsgBox(QStringLiteral("Exit without saving?") + kCrLf, ui::vbYesNo | ui::vbQuestion, kTitle) ==
            ui::vbNo)
        Cancel = 1;
}

void frmQvIconAlpha::Form_Unload(int16_t &) {
    EntryAlpha.clear();
    Painting = false;
}

void frmQvIconAlpha::Form_MouseMove(int16_t, int16_t, float, float) {
    ClearReadout();
}

void frmQvIconAlpha::picDispContainer_MouseMove(int16_t, int16_t, float, float) {
    ClearReadout();
}

// Besides emptying the labels it forgets the last cell. -1 means there is none, so the next move
// is reported even for the same cell, and a stroke that re-enters the display is not joined to the
// place where it left.
void frmQvIconAlpha::ClearReadout() {
    for (int16_t i = 0; i < 3; ++i)
        lblDispXY(i).setCaption(QString());
    LastCellX = LastCellY = -1;
}

// True when the plane starts at 0 and has exactly the icon's size, such as upper bounds of 31 for
// 32 by 32. Code that indexes gAlphaPlane by icon coordinates without a check of its own relies on
// this.
bool frmQvIconAlpha::AlphaFitsIcon() const {
    return gAlphaPlane.dimensioned() && gAlphaPlane.lbound(1) == 0 && gAlphaPlane.lbound(2) == 0 &&
           gAlphaPlane.ubound(1) == IconW - 1 && gAlphaPlane.ubound(2) == IconH - 1;
}

// ---- display --------------------------------------------------------------------------------------

void frmQvIconAlpha::ShowAlphaPanels(bool inVisible) {
    for (int16_t i = 0; i < 3; ++i)
        lblPreview(i).setVisible(inVisible);
    for (int16_t i = 0; i < 2; ++i)
        shpPreview(i).setVisible(inVisible);
    for (ui::Control *c : std::initializer_list<ui::Control *>{lblMaskAlpha.get(), lblImageAlpha.get(),
                                                               picMaskAlpha.get(), picIconAlpha.get()})
        c->setVisible(inVisible);
    // The edit panel and the creation frame share one place, and exactly one of them is shown. In
    // conversion mode the edit controls stay hidden even though the previews are visible.
    const bool edit = gIconDialogMode == 1 ? false : inVisible;
    fraAlphaValuePanel->setVisible(edit);
    PicGradient->setVisible(edit);
    picCutOffContainer->setVisible(edit);
    picApplyCutOffContainer->setVisible(edit);
    fraCreateAlpha->setVisible(!edit);
    if (edit)
        cboAlphaValue_Click();
}

// Paints the alpha values as greys, 0 as black and 255 as white. Pixels outside the box are
// skipped. The result becomes the box's picture, from which the magnified view and the save read.
void frmQvIconAlpha::DrawAlphaPlane(ui::PictureBox &inPic) {
    SurfacePixels px(inPic);
    if (gAlphaPlane.dimensioned())
        for (int32_t x = 0; x <= gAlphaPlane.ubound(1); ++x)
            for (int32_t y = 0; y <= gAlphaPlane.ubound(2); ++y)
                if (px.inside(x, y))
                    px.set(x, y, uint32_t(Grey(gAlphaPlane.inside(x, y) ? gAlphaPlane(x, y) : 0)));
    MakePersistent(inPic);
}

void frmQvIconAlpha::RedrawDisplay() {
    if (!HasAlpha)
        return;
    // Refreshed in both views, because the hold-down button shows this picture while the effects
    // view is on.
    DrawAlphaPlane(*picMaskAlpha);
    if (optEditMode(0).Value()) {
        PictureBoxIconPicture out(*picIconAlpha);
        DrawAlphaPreviewOnColor(*picMaskOrig, *picImageOrig, out, kScreenColor);
        DropAlphaBytes(*picIconAlpha);
        DrawEffectsView();
    } else if (optEditMode(1).Value()) {
        const int w = boxW(*picDisp), h = boxH(*picDisp);
        // Enlarges the small grey picture so that one pixel fills one cell, and the grid is then
        // drawn over it.
        gdi::StretchBlt(picDisp->hDC(), 0, 0, w, h, picMaskAlpha->hDC(), 0, 0, boxW(*picMaskAlpha),
                        boxH(*picMaskAlpha), gdi::SRCCOPY);
        DrawGridLines(*picDisp, CellSize);
        KeepDisplay();
    }
}

// The display draws into its persistent surface, which covers it whole at every redraw; it takes a
// copy of that surface as its picture only when it has none (after it was cleared or resized), so a
// painted cell costs no copy of the whole display.
void frmQvIconAlpha::KeepDisplay() {
    if (!picDisp->Picture())
        MakePersistent(*picDisp);
}

// Enlarges picIconAlpha as it stands, so the caller must have rendered the current alpha values
// into it first. Grid and hatch go on top of the enlarged colours.
void frmQvIconAlpha::DrawEffectsView() {
    // The stretch covers the whole display, so clearing it first would change nothing.
    if (boxW(*picDisp) != IconW * CellSize || boxH(*picDisp) != IconH * CellSize)
        picDisp->setPicture(nullptr);
    gdi::StretchBlt(picDisp->hDC(), 0, 0, IconW * CellSize, IconH * CellSize, picIconAlpha->hDC(), 0, 0,
                    IconW, IconH, gdi::SRCCOPY);
    OverlayGridAndTiles();
}

void frmQvIconAlpha::OverlayGridAndTiles() {
    const gdi::HDC d = picDisp->hDC();
    // The AND copy leaves pixels alone under the white parts of the grid picture and changes those
    // under its lines.
    gdi::BitBlt(d, 0, 0, boxW(*PicGrid), boxH(*PicGrid), PicGrid->hDC(), 0, 0, gdi::SRCAND);
    const gdi::HDC tile = picTileSource(0).hDC();
    const SurfacePixels mask(*picMaskOrig);
    // The hatch covers the inside of a cell: with 12 pixel cells it takes pixels 1 to 10, leaving
    // pixel 0 to the grid line.
    const int side = CellSize - 2;
    // Checked once ahead of the loop, so that a plane of another size is not indexed and the mask
    // alone decides.
    const bool plane = AlphaFitsIcon();
    // A cell is hatched when its mask is white or its alpha is 0, so an opaque pixel whose alpha
    // was just set to 0 already looks transparent, which is what saving makes of it.
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y)
            if ((mask.inside(x, y) && mask.get(x, y) == uint32_t(kWhite)) ||
                (plane && gAlphaPlane(x, y) == 0))
                gdi::BitBlt(d, x * CellSize + 1, y * CellSize + 1, side, side, tile, 0, 0, gdi::SRCCOPY);
    // Drawn last with plain fills, so the lines have their exact colour, which the AND copy alone
    // would not give over coloured cells.
    DrawGridLines(*picDisp, CellSize);
    KeepDisplay();
}

// Rebuilds the white picture with the grid lines, sized by the icon preview, and brings the
// display to the same size where it differs.
void frmQvIconAlpha::DrawGridPicture() {
    const int w = boxW(*picIconAlpha), h = boxH(*picIconAlpha);
    PicGrid->setPicture(nullptr);
    if (boxW(*PicGrid) != w * CellSize || boxH(*PicGrid) != h * CellSize)
        SizePictureBoxClient(*PicGrid, w * CellSize, h * CellSize);
    if (boxW(*picDisp) != w * CellSize || boxH(*picDisp) != h * CellSize)
        SizePictureBoxClient(*picDisp, w * CellSize, h * CellSize);
    DrawGridLines(*PicGrid, CellSize);
    MakePersistent(*PicGrid);
}

void frmQvIconAlpha::SetScrollRanges() {
    // The range is the hidden part in pixels: a display 512 high in a frame with 400 visible gives
    // 112. A maximum of 0 tells the scroll handlers that there is nothing to move.
    const int v = boxH(*picDisp) - boxH(*picDispContainer);
    if (v > 0) {
        vsrDisp->setMax(v);
        vsrDisp->setSmallChange(16);
        vsrDisp->setLargeChange(48);
    } else {
        vsrDisp->setMax(0);
    }
    const int h = boxW(*picDisp) - boxW(*picDispContainer);
    if (h > 0) {
        hsrDisp->setMax(h);
        hsrDisp->setSmallChange(16);
        hsrDisp->setLargeChange(48);
    } else {
        hsrDisp->setMax(0);
    }
}

void frmQvIconAlpha::vsrDisp_Change() {
    // Nothing to scroll: the display keeps its centred place.
    if (vsrDisp->Max() <= 0)
        return;
    // The value is the offset in pixels, so the display moves up by it. At the maximum it goes 6
    // pixels further than the hidden part, which leaves a small margin below the last row. The
    // horizontal handler does the same.
    const int v = vsrDisp->Value();
    picDisp->setTop(v < vsrDisp->Max() ? -v : -(boxH(*picDisp) - boxH(*picDispContainer) + 6));
}

void frmQvIconAlpha::hsrDisp_Change() {
    if (hsrDisp->Max() <= 0)
        return;
    const int v = hsrDisp->Value();
    picDisp->setLeft(v < hsrDisp->Max() ? -v : -(boxW(*picDisp) - boxW(*picDispContainer) + 6));
}

void frmQvIconAlpha::cmdMoveTo_Click(int16_t Index) {
    for (ui::ScrollBar *s : std::initializer_list<ui::ScrollBar *>{vsrDisp.get(), hsrDisp.get()}) {
        // Setting the value runs the bar's Change handler, which does the moving. A bar already at
        // its end is left alone.
        const int target = Index == 0 ? s->Min() : s->Max();
        if (s->Value() != target)
            s->setValue(target);
    }
    picDisp->SetFocus();
}

void frmQvIconAlpha::optEditMode_Click(int16_t Index) {
    // The value view has no colour picking, so a scale made for a picked colour is put back to the
    // default one.
    if (Index == 1)
        ResetScaler();
    // The hold-down button shows the alpha values over the effects view, so it makes no sense in
    // the view that shows them anyway.
    cmdAlphaHoldView2->setEnabled(optEditMode(0).Value() && HasAlpha);
    RedrawDisplay();
}

// Runs on mouse moves, so it compares the present pointer first and builds a new cursor only when
// the pointer has to change.
void frmQvIconAlpha::SetEditPointer() {
    if (fraAlphaValuePanel->Visible()) {
        if (picDisp->MousePointer() != ui::vbCustom) {
            picDisp->setMouseIcon(LensCursor());
            picDisp->setMousePointer(ui::vbCustom);
        }
    } else if (picDisp->MousePointer() != ui::vbDefault) {
        picDisp->setMousePointer(ui::vbDefault);
    }
}

// Tracks the cell under the pointer, fills the readout and, during a drag, paints. picDisp_MouseUp
// also calls it to take the release point as the last sample, so it must work without a real
// motion event.
void frmQvIconAlpha::picDisp_MouseMove(int16_t, int16_t, float X, float Y) {
    const int w = boxW(*picDisp), h = boxH(*picDisp);
    if (!HasAlpha || X < 0 || Y < 0 || X > w - 1 || Y > h - 1) {
        ClearReadout();
        return;
    }
    if (!AlphaFitsIcon())
        return;
    SetEditPointer();
    // Pixels to cells: with a cell of 12, X = 25 lies in column 2.
    CurCellX = std::trunc(X / CellSize);
    CurCellY = std::trunc(Y / CellSize);
    // Moves within one cell change neither readout nor plane, so they end here.
    if (CurCellX == LastCellX && CurCellY == LastCellY)
        return;
    // The previous cell is saved before it is overwritten, since the stroke below starts from it.
    const int fromX = int(LastCellX), fromY = int(LastCellY);
    LastCellX = CurCellX;
    LastCellY = CurCellY;
    const int x = int(CurCellX), y = int(CurCellY);
    if (x >= IconW || y >= IconH)
        return;
    lblDispXY(0).setCaption(QStringLiteral("X=%1   Y=%2").arg(x).arg(y));
    const int a = gAlphaPlane(x, y);
    // During a stroke the colour and alpha fields are emptied, and the position alone is kept up
    // to date.
    if (Painting) {
        lblDispXY(1).setCaption(QString());
        lblDispXY(2).setCaption(QString());
    } else if (optEditMode(0).Value()) {
        int32_t r = 0, g = 0, b = 0;
        SplitRGB(int32_t(Px(*picImageOrig, x, y)), r, g, b);
        lblDispXY(1).setCaption(QStringLiteral("RGB: %1, %2, %3").arg(r).arg(g).arg(b));
        lblDispXY(2).setCaption(QStringLiteral("Alpha = %1").arg(a));
    } else {
        lblDispXY(1).setCaption(QString());
        lblDispXY(2).setCaption(QStringLiteral("Alpha = %1").arg(a));
    }
    if (fraAlphaValuePanel->Visible() && Painting) {
        // Every cell from the last one to this, so that a quick drag leaves no gaps; back from
        // outside the display (no last cell) the stroke goes on from here.
        Changed = true;
        const uint8_t v = uint8_t(ValueOfList());
        // The present cell is set on its own, because the joining line is skipped when there is no
        // previous cell. From (2, 3) to (5, 3) the line adds columns 3, 4 and 5.
        gAlphaPlane(x, y) = v;
        if (fromX >= 0 && fromY >= 0)
            iconcells::forEachCellAfter(fromX, fromY, x, y, [&](int32_t cx, int32_t cy) {
                if (cx < IconW && cy < IconH)
                    gAlphaPlane(cx, cy) = v;
            });
        // The redraw is requested instead of done for the sample at hand. picDisp_MouseUp flushes
        // it at the end of the stroke.
        StrokeRedrawWork.request();
    }
}

void frmQvIconAlpha::cmdAlphaHoldView2_MouseDown(int16_t, int16_t, float, float) {
    if (!picDisp->Picture())
        return;
    const int w = boxW(*picDisp), h = boxH(*picDisp);
    // The display is saved in picTemp so that the release can put it back without rendering it
    // again.
    SizePictureBoxClient(*picTemp, w, h);
    gdi::BitBlt(picTemp->hDC(), 0, 0, w, h, picDisp->hDC(), 0, 0, gdi::SRCCOPY);
    MakePersistent(*picTemp);
    mHoldSaved = true;
    picDisp->setPicture(nullptr);
    // Shows the values from picMaskAlpha, which RedrawDisplay keeps current, enlarged to the
    // display with the grid over them.
    gdi::StretchBlt(picDisp->hDC(), 0, 0, w, h, picMaskAlpha->hDC(), 0, 0, boxW(*picMaskAlpha),
                    boxH(*picMaskAlpha), gdi::SRCCOPY);
    DrawGridLines(*picDisp, CellSize);
    MakePersistent(*picDisp);
}

void frmQvIconAlpha::cmdAlphaHoldView2_MouseUp(int16_t, int16_t, float, float) {
    // picTemp also serves as scratch in CreateAlphaValues, so the flag makes sure that what is
    // copied back was saved by the matching press.
    if (!mHoldSaved || !picTemp->Picture())
        return;
    mHoldSaved = false;
    picDisp->setPicture(nullptr);
    gdi::BitBlt(picDisp->hDC(), 0, 0, boxW(*picTemp), boxH(*picTemp), picTemp->hDC(), 0, 0, gdi::SRCCOPY);
    MakePersistent(*picDisp);
    picDisp->SetFocus();
}

// ---- editing --------------------------------------------------------------------------------------

int32_t frmQvIconAlpha::BlendOverColor(int32_t inFore, int32_t inBack, int32_t inAlpha) {
    // Mixes each channel as alpha parts of the front colour and 255 - alpha parts of the ground:
    // 200 over 100 at alpha 51 is 40 + 80 = 120. Alpha 0 gives the ground and 255 the front
    // colour. Both colours must use the same byte order, which the result keeps.
    const double a = std::clamp(inAlpha, 0, 255);
    int32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double f = (inFore >> s) & 0xFF, b = (inBack >> s) & 0xFF;
        const int32_t c = int32_t(std::nearbyint(a * f / 255.0 + b * (255.0 - a) / 255.0));
        out |= std::clamp(c, 0, 255) << s;
    }
    return out;
}

int32_t frmQvIconAlpha::ValueOfList() const {
    // Reads the text of the list. Should it not be a number, the index stands in, as it equals the
    // value here, and no selection counts as 0.
    bool ok = false;
    const int v = cboAlphaValue->Text().trimmed().toInt(&ok);
    return std::clamp(ok ? v : std::max(0, cboAlphaValue->ListIndex()), 0, 255);
}

// Puts the scale back to white over black, so that column i is simply grey i, and sets the
// swatches to match: white as the base colour and the grey of the selected value as its effect.
void frmQvIconAlpha::ResetScaler() {
    const int32_t v = ValueOfList();
    picColorLastClicked(0).setBackColor(kWhite);
    picColorLastClicked(1).setBackColor(Grey(v));
    PicGradient->setPicture(nullptr);
    const gdi::HDC dc = PicGradient->hDC();
    const int h = boxH(*PicGradient);
    for (int i = 0; i <= 255; ++i)
        FillRectColor(dc, BlendOverColor(kWhite, kBlack, i), i, 0, 1, h);
    MakePersistent(*PicGradient);
    picColorLastClicked(0).setToolTipText(
        QStringLiteral("(Current one is default representation, you may right-click on image for any "
                       "preselected pixel color)"));
    picColorLastClicked(1).setToolTipText(
        QStringLiteral("Color with alpha effect at currently selected level."));
}

void frmQvIconAlpha::cboAlphaValue_Click() {
    if (SettingControls)
        return;
    const int32_t v = ValueOfList();
    picAlphaValue->setBackColor(Grey(v));
    // The slider is moved to the new value under the flag, as its Change handler would otherwise
    // select in this list again.
    SettingControls = true;
    hsrAlphaValue->setValue(v);
    SettingControls = false;
    // Before the display has a picture no colour can have been picked, so the default scale is
    // drawn.
    if (!picDisp->Picture()) {
        ResetScaler();
        return;
    }
    // Column 0 of the scale is alpha 0, that is the pure ground colour. Reading it back makes the
    // blend right for the default black ground and for the screen colour of a picked pixel alike.
    picColorLastClicked(1).setBackColor(
        BlendOverColor(picColorLastClicked(0).BackColor(), int32_t(Px(*PicGradient, 0, 0)), v));
}

void frmQvIconAlpha::hsrAlphaValue_Change() {
    if (SettingControls)
        return;
    // Selecting in the list raises its Click, and cboAlphaValue_Click then updates the swatches,
    // so slider and list share one path.
    cboAlphaValue->setListIndex(hsrAlphaValue->Value());
}

void frmQvIconAlpha::imgIncDecAlpha_Click(int16_t Index) {
    const int i = cboAlphaValue->ListIndex();
    // Steps stop at the ends of the range: 250 goes up to 255 and 10 goes down to 0.
    cboAlphaValue->setListIndex(Index == 0 ? std::min(i + 17, 255) : std::max(i - 17, 0));
}

void frmQvIconAlpha::cmdDefaultScaler_Click() {
    ResetScaler();
}

void frmQvIconAlpha::PicGradient_MouseMove(int16_t, int16_t, float X, float) {
    const int x = int(std::nearbyint(X));
    PicGradient->setToolTipText(x >= 0 && x <= 255 ? QStringLiteral("   %1   ").arg(x) : QString());
}

void frmQvIconAlpha::PicGradient_MouseUp(int16_t, int16_t, float X, float) {
    const int x = int(std::nearbyint(X));
    if (x < 0 || x > 255)
        return;
    // Any Click raised by the selection is ignored under the flag and the handler is called once
    // by hand, so the swatches are updated exactly once for the chosen column.
    SettingControls = true;
    cboAlphaValue->setListIndex(x);
    SettingControls = false;
    cboAlphaValue_Click();
}

// Starts a stroke and paints its first cell at once, so a click without any motion has its effect.
// The right button is left to picDisp_MouseUp, which picks a colour with it.
void frmQvIconAlpha::picDisp_MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (Button == ui::vbRightButton)
        return;
    if (!HasAlpha || !AlphaFitsIcon() || !fraAlphaValuePanel->Visible())
        return;
    CurCellX = std::trunc(X / CellSize);
    CurCellY = std::trunc(Y / CellSize);
    const int x = int(CurCellX), y = int(CurCellY);
    // X and Y are tested themselves because truncation turns a small negative position into cell
    // 0.
    if (X < 0 || Y < 0 || x >= IconW || y >= IconH)
        return;
    // Remembered as the stroke's first sample, from which the next move draws its joining line.
    LastCellX = CurCellX;
    LastCellY = CurCellY;
    Painting = true;
    gAlphaPlane(x, y) = uint8_t(ValueOfList());
    RedrawDisplay();
    Changed = true;
}

// Ends the stroke. The last sample is taken while Painting is still set, since picDisp_MouseMove
// would otherwise only update the readout.
void frmQvIconAlpha::picDisp_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (Button == ui::vbRightButton)
        PickColorAt(X, Y);
    if (!Painting)
        return;
    // The release is the drag's last sample, also where the motion that went there was never
    // reported.
    if (Button != ui::vbRightButton)
        picDisp_MouseMove(Button, 0, X, Y);
    // Carries out a redraw still waiting from the last moves, so the finished stroke is on the
    // display when the drag ends.
    StrokeRedrawWork.flush();
    Painting = false;
    if (HasAlpha && AlphaFitsIcon() && Button != ui::vbRightButton && fraAlphaValuePanel->Visible() &&
        Changed)
        cmdUndoAll->setEnabled(true);
}

// Takes the colour and alpha of an opaque pixel as the base of the scale. It works in the effects
// view with the edit panel open, and refuses pixels that the mask makes transparent.
void frmQvIconAlpha::PickColorAt(float X, float Y) {
    if (optEditMode(1).Value() || !fraAlphaValuePanel->Visible() || !AlphaFitsIcon())
        return;
    const int x = int(std::trunc(X / CellSize)), y = int(std::trunc(Y / CellSize));
    if (X < 0 || Y < 0 || x >= IconW || y >= IconH)
        return;
    if (Px(*picMaskOrig, x, y) == uint32_t(kWhite)) {
        ui::MsgBox(QStringLiteral("Cannot select a color from transparent area"), ui::vbOKOnly, kTitle);
        return;
    }
    cboAlphaValue_Click();
    if (SettingControls)
        return;
    // List and slider are set further down. Under the flag their handlers stay out, so they cannot
    // recompute the swatches from a half-updated state.
    SettingControls = true;
    const int32_t c = int32_t(Px(*picImageOrig, x, y));
    const int32_t a = gAlphaPlane(x, y);
    int32_t r = 0, g = 0, b = 0;
    SplitRGB(c, r, g, b);
    picColorLastClicked(0).setBackColor(c);
    picColorLastClicked(0).setToolTipText(
        QStringLiteral("Color before alpha = RGB(%1, %2, %3)     Last clicked "
                       "alpha = %4     Last clicked pos = [%5, %6]")
            .arg(r)
            .arg(g)
            .arg(b)
            .arg(a)
            .arg(x)
            .arg(y));
    // The second swatch shows the pixel as it looks now, its colour laid over the screen colour by
    // its own alpha.
    picColorLastClicked(1).setBackColor(BlendOverColor(c, kScreenColor, a));
    picColorLastClicked(1).setToolTipText(
        QStringLiteral("Color with alpha effect at currently selected level."));
    PicGradient->setPicture(nullptr);
    const gdi::HDC dc = PicGradient->hDC();
    const int h = boxH(*PicGradient);
    // The scale now runs from the screen colour at column 0 to the picked colour at column 255,
    // showing beforehand what each alpha value would make of this pixel.
    for (int i = 0; i <= 255; ++i)
        FillRectColor(dc, BlendOverColor(c, kScreenColor, i), i, 0, 1, h);
    MakePersistent(*PicGradient);
    // The picked pixel's alpha becomes the value that the next stroke paints with.
    cboAlphaValue->setListIndex(a);
    // The slider and the value swatch follow the picked value at once.
    hsrAlphaValue->setValue(a);
    picAlphaValue->setBackColor(Grey(a));
    SettingControls = false;
}

void frmQvIconAlpha::cmdUndoAll_Click() {
    // Restores only when the saved values have the same bounds as the plane, so a placeholder
    // cannot replace it.
    if (gAlphaPlane.ubound(1) != EntryAlpha.ubound(1) || gAlphaPlane.ubound(2) != EntryAlpha.ubound(2) ||
        gAlphaPlane.lbound(1) != EntryAlpha.lbound(1) || gAlphaPlane.lbound(2) != EntryAlpha.lbound(2))
        return;
    if (ui::MsgBox(QStringLiteral("Restore to original alpha values?") + kCrLf, ui::vbYesNo | ui::vbQuestion,
                   kTitle) == ui::vbNo)
        return;
    gAlphaPlane = EntryAlpha;
    // Alpha that came with the icon is back to its state at entry, so there is nothing left to
    // save. Newly created alpha stays marked as changed, because the editor does not have it yet.
    if (HasAlpha && HadAlpha)
        Changed = false;
    cmdUndoAll->setEnabled(false);
    RedrawDisplay();
    ResetScaler();
}

void frmQvIconAlpha::cmdApplyCutOff_Click() {
    if (!HasAlpha || !AlphaFitsIcon())
        return;
    if (ui::MsgBox(QStringLiteral("Apply cutoff alpha values (i.e. turn them to 0)?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    // The cutoff itself is included: with 128, a value of 128 becomes 0 and 129 stays. Unreadable
    // text counts as 0 and is raised to 10.
    const int c = std::clamp(cboCutOff->Text().trimmed().toInt(), 10, 128);
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y)
            if (gAlphaPlane(x, y) <= c)
                gAlphaPlane(x, y) = 0;
    RedrawDisplay();
    Changed = true;
    // The cutoff is one more edit that Undo All can take back, together with the strokes made
    // before it.
    cmdUndoAll->setEnabled(true);
    picDisp->SetFocus();
}

void frmQvIconAlpha::cboCutOff_Click() {
    // After a choice the focus returns to the display. The flag keeps the initial selection in
    // Form_Load from doing so.
    if (!SettingControls)
        picDisp->SetFocus();
}

void frmQvIconAlpha::cboWeight_Click() {
    if (!SettingControls)
        picDisp->SetFocus();
}

void frmQvIconAlpha::CopyPicture(ui::PictureBox &inSource, ui::PictureBox &inTarget) {
    // The old picture is dropped before the copy. The target is not resized here, so the caller
    // has to give it the source's size first.
    inTarget.setPicture(nullptr);
    gdi::BitBlt(inTarget.hDC(), 0, 0, boxW(inSource), boxH(inSource), inSource.hDC(), 0, 0, gdi::SRCCOPY);
    MakePersistent(inTarget);
}

void frmQvIconAlpha::BlurPicture(ui::PictureBox &inSource, ui::PictureBox &inTarget, int32_t inWeight,
                                 int32_t inEdgeColor) {
    if (!inSource.Picture())
        return;
    const int W = boxW(inSource), H = boxH(inSource);
    SizePictureBoxClient(inTarget, W, H);
    // Seven samples are summed and divided by 8 at weight 100, by 6 at 80 (6.4 rounded) and by 10
    // at 120 (9.6 rounded). Plain white thus becomes 1785 / 8 = 223 at weight 100 and is capped at
    // 255 at weight 80. Black stays 0.
    const int32_t divisor = std::max(1, int32_t(std::nearbyint(float(inWeight) / 100.0f * 8.0f)));
    // The source is read once into an array, so the seven samples per pixel are taken from memory
    // and not through the device context.
    std::vector<uint32_t> src(size_t(W) * size_t(H));
    const gdi::HDC s = inSource.hDC(), t = inTarget.hDC();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            src[size_t(y) * size_t(W) + size_t(x)] = gdi::GetPixel(s, x, y) & 0xFFFFFF;
    // Positions beyond the border count as the edge colour. With white, the surroundings of the
    // icon behave as transparent area and soften pixels at its rim.
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= W || y >= H ? uint32_t(inEdgeColor) & 0xFFFFFF
                                                  : src[size_t(y) * size_t(W) + size_t(x)];
    };
    // The pixel itself, its four direct neighbours and two of the four diagonal ones.
    static constexpr int kSamples[7][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t out = 0;
            for (int ch = 0; ch < 24; ch += 8) {
                int32_t sum = 0;
                for (const auto &d : kSamples)
                    sum += int32_t((at(x + d[0], y + d[1]) >> ch) & 0xFF);
                out |= uint32_t(std::min(sum / divisor, 255)) << ch;
            }
            gdi::SetPixelV(t, x, y, out);
        }
    MakePersistent(inTarget);
}

// Builds an alpha plane for an icon that came without one: fully opaque at first, then, if wished,
// softened along the edges of the shape by blurring the mask. Nothing reaches the editor's planes
// until the save.
void frmQvIconAlpha::CreateAlphaValues() {
    if (HadAlpha)
        return;
    ResetScaler();
    cmdAlpha(1).setEnabled(false);
    cmdAlpha(2).setEnabled(true);
    gAlphaPlane.redim(0, IconW - 1, 0, IconH - 1);
    std::fill(gAlphaPlane.raw().begin(), gAlphaPlane.raw().end(), uint8_t(255));
    EntryAlpha = gAlphaPlane;
    bool image = false;
    // Looks for one pixel that the mask does not make transparent. An empty icon has no edges to
    // soften and keeps 255 throughout.
    for (int32_t y = 0; y < IconH && !image; ++y)
        for (int32_t x = 0; x < IconW && !image; ++x)
            image = Px(*picMaskOrig, x, y) != uint32_t(kWhite);
    if (ckbAutoDefaultAlphaValues->Value() == ui::vbChecked && image) {
        const int32_t weight = std::clamp(cboWeight->Text().trimmed().toInt(), 80, 120);
        SizePictureBoxClient(*picTemp, IconW, IconH);
        SizePictureBoxClient(*picTemp2, IconW, IconH);
        CopyPicture(*picMaskOrig, *picTemp2);
        // The second pass blurs the result of the first, so the softening reaches two pixels into
        // the shape. The final picture is left in picTemp.
        for (int pass = 0; pass < 2; ++pass) {
            BlurPicture(*picTemp2, *picTemp, weight, kWhite);
            CopyPicture(*picTemp, *picTemp2);
        }
        // Makes the three channels equal, so the low byte alone can be read as the grey value
        // below.
        GrayscalePictureBox(*picTemp);
        for (int32_t x = 0; x < IconW; ++x)
            for (int32_t y = 0; y < IconH; ++y) {
                const uint32_t g = Px(*picTemp, x, y);
                // Only opaque pixels reached by the blur are changed: a grey of 31 gives alpha
                // 224. Pixels deep inside stay black and keep 255. The same value goes into
                // EntryAlpha, so Undo All returns to these defaults and not to a fully opaque
                // plane.
                if (Px(*picMaskOrig, x, y) == uint32_t(kBlack) && g != 0)
                    gAlphaPlane(x, y) = EntryAlpha(x, y) = uint8_t(255 - (g % 256));
            }
    }
    // The creation itself counts as an edit, so it can be saved without a further stroke, and
    // leaving without a save is questioned.
    Changed = true;
    ShowAlphaPanels(true);
    // Has to be set before the redraw, which does nothing for an icon without alpha.
    HasAlpha = true;
    RedrawDisplay();
    cmdAlpha(0).setEnabled(true);
    optEditMode(0).setEnabled(true);
    optEditMode(1).setEnabled(true);
    cmdAlphaHoldView2->setEnabled(optEditMode(0).Value());
    for (ui::ScrollBar *s : std::initializer_list<ui::ScrollBar *>{vsrDisp.get(), hsrDisp.get()})
        if (s->Visible())
            s->setValue(0);
}

// ---- the commands and the write-back ----------------------------------------------------------------

void frmQvIconAlpha::cmdAlpha_Click(int16_t Index) {
    switch (Index) {
    case 0:
        ConvertTo24BPP();
        break;
    case 1:
        CreateAlphaValues();
        break;
    case 2:
        SaveAlphaValues();
        break;
    case 3:
        // With the answer emptied, Form_QueryUnload asks before it lets changes go.
        gDialogString.clear();
        Unload();
        break;
    default:
        break;
    }
}

// The planes are borrowed and the copies below use the icon's size, so a missing plane or one of
// another size must be caught before the first of them is touched.
bool frmQvIconAlpha::EditorPlanesFit() const {
    for (const ui::PictureBox *p : {EditorPicMask, EditorPicImage})
        if (!p || boxW(*p) != IconW || boxH(*p) != IconH)
            return false;
    return true;
}

// Replaces the editor's image and mask with the given planes and reports whether both copies
// succeeded. It touches neither plane when their sizes do not fit.
bool frmQvIconAlpha::WriteBackPlanes(ui::PictureBox &inImage, ui::PictureBox &inMask) {
    if (!EditorPlanesFit())
        return false;
    bool ok = true;
    for (auto [from, to] : {std::pair{&inImage, EditorPicImage}, std::pair{&inMask, EditorPicMask}}) {
        to->setPicture(nullptr);
        // The copy stands before "&& ok", so the mask is still copied after a failed image copy,
        // and one failure is enough to make the result false.
        ok = gdi::BitBlt(to->hDC(), 0, 0, IconW, IconH, from->hDC(), 0, 0, gdi::SRCCOPY) && ok;
        MakePersistent(*to);
    }
    return ok;
}

void frmQvIconAlpha::ConvertTo24BPP() {
    if (!HasAlpha)
        return;
    if (ui::MsgBox(
            QStringLiteral("Change the current icon to 24 BPP.  Have you run Apply CutOff yet?") + kCrLf +
                kCrLf +
                QStringLiteral("(If you haven't run Apply CutOff yet, it is adviseable to run a cutoff "
                               "of say 128 first.)") +
                kCrLf + kCrLf,
            ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    fraAlphaValuePanel->setVisible(false);
    picCutOffContainer->setVisible(false);
    picApplyCutOffContainer->setVisible(false);
    if (!ApplyAlphaToMask()) {
        ui::MsgBox(QStringLiteral("Processes encountered an error."), ui::vbOKOnly, kTitle);
        return;
    }
    // The code is set after the planes were written and before Unload, as the closing handler
    // takes a filled string as a finished session.
    gDialogString = QStringLiteral("1");
    Unload();
}

// Turns the alpha into plain colours and a mask: pixels keep the colour they have over the screen
// colour, and nearly clear ones become transparent. The result goes to the editor in the usual
// pairing of black image pixels under white mask pixels. It works on picMaskOrig itself, the
// session's copy.
bool frmQvIconAlpha::ApplyAlphaToMask() {
    if (!HasAlpha || !AlphaFitsIcon() || !EditorPlanesFit())
        return false;
    // The effects rendering as the values stand now: edits made in the alpha-value view have not
    // redrawn it.
    DrawAlphaPlane(*picMaskAlpha);
    {
        PictureBoxIconPicture out(*picIconAlpha);
        DrawAlphaPreviewOnColor(*picMaskOrig, *picImageOrig, out, kScreenColor);
    }
    const gdi::HDC ia = picIconAlpha->hDC(), mo = picMaskOrig->hDC(), ma = picMaskAlpha->hDC();
    const auto white = [](gdi::HDC dc, int x, int y) {
        return (gdi::GetPixel(dc, x, y) & 0xFFFFFF) == uint32_t(kWhite);
    };
    // In the rendering a transparent pixel shows the screen colour. Where the mask confirms it,
    // the pixel is set to black, while an opaque pixel that merely has that colour is kept.
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y)
            if ((gdi::GetPixel(ia, x, y) & 0xFFFFFF) == uint32_t(kScreenColor) && white(mo, x, y))
                gdi::SetPixelV(ia, x, y, kBlack);
    MakePersistent(*picIconAlpha);
    // Alpha values up to 25 are dropped from the shape: 25 makes the pixel transparent, 26 leaves
    // it opaque with its blended colour.
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y)
            if ((gdi::GetPixel(ma, x, y) & 0xFF) <= 25) {
                gdi::SetPixelV(ia, x, y, kBlack);
                gdi::SetPixelV(mo, x, y, kWhite);
            }
    MakePersistent(*picIconAlpha);
    MakePersistent(*picMaskOrig);
    picImageAlpha->setPicture(nullptr);
    const gdi::HDC out = picImageAlpha->hDC();
    // Where the mask is black, AND clears the target to 0 and XOR then brings in the icon's
    // colour. Where it is white, the icon is black and the box's ground remains, which the loop
    // below turns to black.
    gdi::BitBlt(out, 0, 0, IconW, IconH, mo, 0, 0, gdi::SRCAND);
    gdi::BitBlt(out, 0, 0, IconW, IconH, ia, 0, 0, gdi::SRCINVERT);
    MakePersistent(*picImageAlpha);
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y)
            if (white(mo, x, y))
                gdi::SetPixelV(out, x, y, kBlack);
    MakePersistent(*picImageAlpha);
    return WriteBackPlanes(*picImageAlpha, *picMaskOrig);
}

void frmQvIconAlpha::SaveAlphaValues() {
    // Creating alpha values sets Changed as well, so this stops only a session in which nothing
    // was done or everything was undone.
    if (!Changed) {
        ui::MsgBox(QStringLiteral("There has not been any change made."), ui::vbInformation, kTitle);
        return;
    }
    if (!HasAlpha)
        return;
    // The code tells whether the icon already had alpha at entry or got it in this session.
    const QString code = HadAlpha ? QStringLiteral("2") : QStringLiteral("3");
    const QString q = HadAlpha
                          ? QStringLiteral("Update alpha values of current icon in main screen?")
                          : QStringLiteral("Save newly created alpha values to current icon in main screen?");
    if (ui::MsgBox(q + kCrLf, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    // The code is set only once the editor's planes have taken the result.
    if (!AlphaFitsIcon() || !EditorPlanesFit()) {
        ui::MsgBox(QStringLiteral("Processes encountered an error."), ui::vbOKOnly, kTitle);
        return;
    }
    // Brings the grey picture up to date, as the values to be saved are read from its pixels
    // below.
    DrawAlphaPlane(*picMaskAlpha);
    // The new values are gathered apart, so gAlphaPlane keeps the session's state if the
    // write-back fails.
    Array2D<uint8_t> values(0, IconW - 1, 0, IconH - 1);
    const gdi::HDC ma = picMaskAlpha->hDC(), mo = picMaskOrig->hDC(), io = picImageOrig->hDC();
    bool cleared = false;
    for (int32_t x = 0; x < IconW; ++x)
        for (int32_t y = 0; y < IconH; ++y) {
            values(x, y) = uint8_t(gdi::GetPixel(ma, x, y) & 0xFF);
            if (values(x, y) != 0)
                continue;
            // An alpha of 0 is turned into mask transparency: the mask pixel becomes white, the
            // image pixel black, and the stored alpha is filled with 255. A value of 1 is kept as
            // it is and stays opaque in the mask.
            values(x, y) = 255;
            gdi::SetPixelV(mo, x, y, kWhite);
            gdi::SetPixelV(io, x, y, kBlack);
            cleared = true;
        }
    // Without a cleared pixel, image and mask are the same as in the editor, so the write-back is
    // left out and the alpha plane alone is replaced.
    if (cleared) {
        MakePersistent(*picMaskOrig);
        MakePersistent(*picImageOrig);
        if (!WriteBackPlanes(*picImageOrig, *picMaskOrig)) {
            ui::MsgBox(QStringLiteral("Processes encountered an error."), ui::vbOKOnly, kTitle);
            return;
        }
    }
    gAlphaPlane = std::move(values);
    // Set before Unload, so that the closing handler does not ask about changes that have just
    // been saved.
    gDialogString = code;
    Unload();
}
