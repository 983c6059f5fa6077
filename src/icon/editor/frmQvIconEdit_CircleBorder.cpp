// The circle border: an antialiased ring inscribed in the icon's square (a double ring with a light
// grey band, or one thin ring) in a chosen colour, everything outside it made transparent and the
// inside kept; previewed at 1:1 and applied on Proceed. Ring pixels are known by where the ellipses
// drew, so a pure black border colour gives the same ring as any other.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <exception>
#include <vector>

namespace {

// Fourteen columns of 10 pixels would need 140, but the last swatch is 9 wide, hence 139. The rows
// are 19 and 18 pixels high, which makes 37.
constexpr int32_t kChartW = 139, kChartH = 37;

// Red goes in the low byte and blue in the third, the order the GDI calls use: rgb(221, 0, 0) is
// 0x0000DD.
int32_t rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

// The swatches of the colour chart, top row then bottom row, left to right.
const int32_t kSwatches[2][14] = {
    {rgb(4, 4, 4), rgb(96, 96, 96), rgb(128, 128, 128), rgb(128, 0, 0), rgb(221, 0, 0), rgb(176, 64, 0),
     rgb(238, 143, 95), rgb(238, 204, 17), rgb(187, 17, 187), rgb(0, 128, 0), rgb(0, 128, 128),
     rgb(0, 192, 192), rgb(0, 0, 170), rgb(51, 51, 221)},
    {rgb(80, 80, 80), rgb(112, 112, 112), rgb(144, 144, 144), rgb(170, 0, 0), rgb(255, 0, 0),
     rgb(204, 109, 61), rgb(221, 158, 94), rgb(128, 0, 128), rgb(0, 94, 0), rgb(0, 204, 0), rgb(0, 160, 160),
     rgb(0, 0, 128), rgb(0, 0, 221), rgb(85, 85, 255)}};

} // namespace

QString frmQvIconEdit::RGBText(int32_t c) {
    int32_t r, g, b;
    SplitRGB(c, r, g, b);
    return QStringLiteral("RGB(%1, %2, %3)").arg(r).arg(g).arg(b);
}

// Positions and sizes are written as pixels times 15. The starting grey and its tooltip are set
// separately here, so a change to one needs the same change to the other.
void frmQvIconEdit::buildCircleBorderPanel() {
    ui::Frame &f = panelFrame(8);
    ui::Label &square = lblCircleBorder.Add(0, f);
    square.setBackStyle(1);
    square.setBackColor(0xE0E0E0);
    square.Move(46 * 15, 20 * 15, 133 * 15, 133 * 15);
    picCircleBorder.setScaleMode(ui::vbPixels);
    picCircleBorder.setAutoRedraw(true);
    picCircleBorder.setBorderStyle(0);
    picCircleBorder.setBackColor(kGrey);
    picCircleBorder.ZOrder(0);
    picCircleBorderColor.setBorderStyle(1);
    picCircleBorderColor.Move(10 * 15, 160 * 15, 27 * 15, 19 * 15);
    picCircleBorderColor.setBackColor(0x808080);
    picCircleBorderColor.setToolTipText(QStringLiteral("RGB(128, 128, 128)"));
    shpCircleBorder = std::make_unique<ui::Shape>(f, QStringLiteral("shpCircleBorder"));
    // One pixel larger than the chart on each side (9 against 10, 141 wide against 139), so the
    // shape shows as a frame around it.
    shpCircleBorder->Move(9 * 15, 184 * 15, (kChartW + 2) * 15, (kChartH + 2) * 15);
    picCircleBorderColorChart.setBorderStyle(0);
    picCircleBorderColorChart.setScaleMode(ui::vbPixels);
    picCircleBorderColorChart.setAutoRedraw(true);
    picCircleBorderColorChart.Move(10 * 15, 185 * 15, kChartW * 15, kChartH * 15);
    SizePictureBoxClient(picCircleBorderColorChart, kChartW, kChartH);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 14; ++k) {
            // The last column stops at 138 instead of 139 to stay inside the chart. The top row
            // fills y 0 to 18 and the bottom row 19 to 36, so the swatches touch without
            // overlapping.
            const int x1 = 10 * k, x2 = k == 13 ? kChartW - 1 : 10 * k + 9;
            const int y1 = row == 0 ? 0 : 19, y2 = row == 0 ? 18 : kChartH - 1;
            picCircleBorderColorChart.Line(x1, y1, x2, y2, kSwatches[row][k], ui::Canvas::LineKind::BoxFill);
        }
    // The mouse handlers read colours back from these drawn pixels with Point, so the chart itself
    // is the lookup table and no hit test on kSwatches is needed.
    picCircleBorderColorChart.setPicture(picCircleBorderColorChart.Image());
    ui::Label &hint = lblCircleBorder.Add(1, f);
    hint.setCaption(QStringLiteral("(Select border color)"));
    hint.Move(10 * 15, 226 * 15, 150 * 15, 16 * 15);
    for (int16_t i = 0; i <= 1; ++i)
        optCircleBorder(i).Move((10 + 105 * i) * 15, 250 * 15, 100 * 15, 20 * 15);
    optCircleBorder.connect(&ui::Control::Click, [this](int16_t i) { optCircleBorder_Click(i); });
    picCircleBorderColor.Click.connect([this] { picCircleBorderColor_Click(); });
    picCircleBorderColorChart.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCircleBorderColorChart_MouseMove(b, s, x, y); });
    picCircleBorderColorChart.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picCircleBorderColorChart_MouseUp(b, s, x, y); });
}

// Setting an option's value from code also lands here, so the guard keeps a preview from running
// while the panel is busy or another panel is showing.
void frmQvIconEdit::optCircleBorder_Click(int16_t) {
    if (PanelBusy || ShownPanel() != 8)
        return;
    PreviewCircleBorder();
}

void frmQvIconEdit::picCircleBorderColor_Click() {
    if (!gDialog)
        return;
    int32_t start = 0;
    const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), start, true, 0);
    // A negative result means no colour was chosen, and the colour and preview stay as they were.
    // Black is 0 and a valid choice, so the test must not include zero.
    if (chosen < 0)
        return;
    picCircleBorderColor.setBackColor(chosen);
    picCircleBorderColor.setToolTipText(RGBText(chosen));
    PreviewCircleBorder();
}

// At X 5, Y 30 the point lies in the first column of the bottom row, so the tooltip reads RGB(80,
// 80, 80).
void frmQvIconEdit::picCircleBorderColorChart_MouseMove(int16_t, int16_t, float X, float Y) {
    picCircleBorderColorChart.setToolTipText(
        RGBText(picCircleBorderColorChart.Point(num::CLng(X), num::CLng(Y)) & 0xFFFFFF));
}

void frmQvIconEdit::picCircleBorderColorChart_MouseUp(int16_t, int16_t, float X, float Y) {
    // A release on column 0, on row 0 or beyond the chart picks nothing; the colour already chosen
    // stays.
    if (!(X > 0 && X < kChartW && Y > 0 && Y < kChartH))
        return;
    const int32_t c = picCircleBorderColorChart.Point(num::CLng(X), num::CLng(Y)) & 0xFFFFFF;
    picCircleBorderColor.setBackColor(c);
    picCircleBorderColor.setToolTipText(RGBText(c));
    PreviewCircleBorder();
}

// Builds the result in picImageRegion, picMaskRegion and CircleBorderRing, which ApplyCircleBorder
// later reads; picImage and picMask are only copied from. CircleBorderReady is cleared first and
// set by the last statement of the try block, so any early return or exception leaves Proceed
// refusing.
void frmQvIconEdit::PreviewCircleBorder() {
    CircleBorderReady = false;
    const IconContainer &rec = Containers[size_t(CurrentContainer)];
    const int w = rec.IconWidth, h = rec.IconHeight;
    const Array2D<uint8_t> &working = WorkingAlpha[size_t(CurrentContainer)];
    if (rec.HasAlpha) {
        // For a 32 pixel wide icon the upper bound must be 31. Only the first dimension is
        // compared; a pixel the array does not cover counts as opaque (255) in the copy below.
        if (working.ubound(1) != w - 1) {
            ui::MsgBox(QStringLiteral("Alpha bytes for this icon discrepant.  Operation aborted."),
                       ui::vbOKOnly | ui::vbSystemModal, kTitle);
            ShowPanel(0);
            return;
        }
        // A copy for blending the preview, so that WorkingAlpha is untouched if the user cancels.
        CircleBorderAlpha.redim(0, w - 1, 0, h - 1);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                CircleBorderAlpha(x, y) = working.inside(x, y) ? working(x, y) : uint8_t(255);
    }
    try {
        PrepareSamplePicture(picCircleBorder, lblCircleBorder(0));
        SizePictureBoxClient(picImageRegion, w, h);
        SizePictureBoxClient(picMaskRegion, w, h);
        CopyPictureBoxImage(picImage, picImageRegion);
        CopyPictureBoxImage(picMask, picMaskRegion);
        SizePictureBoxClient(picImageTemp, w, h);
        SizePictureBoxClient(picMaskTemp, w, h);
        // The ring on black, and the same ellipses on white: a pixel the two agree on is one that an
        // ellipse drew, whatever its colour.
        clsDIB probe;
        // Where nothing is drawn the two stay 0 and 0xFFFFFF and so differ. The comparison relies
        // on fringe pixels coming out equal on both backgrounds.
        if (!ScratchDIB.CreateBlankDIB(w, h, 32, 0) || !probe.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return;
        const int32_t border = picCircleBorderColor.BackColor() & 0xFFFFFF;
        // Each ellipse must go to both bitmaps with the same arguments; one drawn on a single
        // bitmap would break the comparison that finds the ring.
        auto ellipse = [&](int x1, int y1, int x2, int y2, int pen, int32_t colour) {
            GdipDrawEllipseOnDIB(ScratchDIB, x1, y1, x2, y2, pen, colour);
            GdipDrawEllipseOnDIB(probe, x1, y1, x2, y2, pen, colour);
        };
        if (optCircleBorder(1).Value()) {
            ellipse(0, 0, w - 1, h - 1, 1, border);
        } else {
            // The band is drawn first so that both border rings lie over its edges. Along the
            // middle row this gives the outer ring at 0, the band around 1 and 2, and the inner
            // ring at 3.
            ellipse(1, 1, w - 2, h - 2, 2, rgb(212, 212, 212));
            ellipse(0, 0, w - 1, h - 1, 1, border);
            ellipse(3, 3, w - 4, h - 4, 1, border);
        }
        // An exception thrown by this hook is caught below with CircleBorderReady still false,
        // just like a real drawing failure.
        if (CircleBorderFaultForTest)
            CircleBorderFaultForTest();
        picImageTemp.setPicture(nullptr);
        ScratchDIB.PaintFromDIBToPic(ScratchDIB, &picImageTemp);
        picImageTemp.setPicture(picImageTemp.Image());
        // picAuto is borrowed to hold the white-background drawing for the pixel comparison and is
        // emptied again afterwards.
        SizePictureBoxClient(picAuto, w, h);
        picAuto.setPicture(nullptr);
        probe.PaintFromDIBToPic(probe, &picAuto);
        // Stored row by row, index y * w + x: in a 32 pixel wide icon, pixel (8, 16) is entry 520.
        // The band counts as ring too.
        CircleBorderRing.assign(size_t(w) * size_t(h), 0);
        const gdi::HDC ring = picImageTemp.hDC(), other = picAuto.hDC();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((gdi::GetPixel(ring, x, y) & 0xFFFFFF) == (gdi::GetPixel(other, x, y) & 0xFFFFFF))
                    CircleBorderRing[size_t(y) * size_t(w) + size_t(x)] = 1;
        picAuto.setPicture(nullptr);
        auto isRing = [&](int x, int y) { return CircleBorderRing[size_t(y) * size_t(w) + size_t(x)] != 0; };
        const gdi::HDC rm = picMaskTemp.hDC();
        // White everywhere except black ring pixels. ANDed into the image it blacks out the ring
        // and keeps the rest; the XOR then puts the ring colours in, since 0 ^ c is c. This needs
        // the drawing on black, whose zero background leaves the other pixels unchanged.
        picMaskTemp.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (isRing(x, y))
                    gdi::SetPixelV(rm, x, y, 0);
        picMaskTemp.setPicture(picMaskTemp.Image());
        gdi::BitBlt(picImageRegion.hDC(), 0, 0, w, h, rm, 0, 0, gdi::SRCAND);
        gdi::BitBlt(picImageRegion.hDC(), 0, 0, w, h, ring, 0, 0, gdi::SRCINVERT);
        const gdi::HDC ri = picImageRegion.hDC(), rk = picMaskRegion.hDC();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (isRing(x, y))
                    gdi::SetPixelV(rk, x, y, 0);
        // Outside the ring: each row walked in from both ends up to its first ring pixel.
        std::vector<uint8_t> outside(size_t(w) * size_t(h), 0);
        // The walks stop at the first ring pixel, so the inside is never reached. A gap in
        // CircleBorderRing would let them run on and clear the icon, and a row with no ring pixel
        // would be cleared entirely.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w && !isRing(x, y); ++x)
                outside[size_t(y) * size_t(w) + size_t(x)] = 1;
            for (int x = w - 1; x >= 0 && !isRing(x, y); --x)
                outside[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (outside[size_t(y) * size_t(w) + size_t(x)]) {
                    // Transparent means white in the mask and black in the image: the AND then
                    // keeps the background and the XOR adds nothing.
                    gdi::SetPixelV(ri, x, y, 0);
                    gdi::SetPixelV(rk, x, y, 0xFFFFFF);
                }
        picImageRegion.setPicture(picImageRegion.Image());
        picMaskRegion.setPicture(picMaskRegion.Image());
        if (rec.HasAlpha) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Inside pixels match neither case and keep their copied alpha.
                    if (isRing(x, y))
                        CircleBorderAlpha(x, y) = 255;
                    else if (outside[size_t(y) * size_t(w) + size_t(x)])
                        CircleBorderAlpha(x, y) = 0;
                }
            BlendAlphaOnColor(CircleBorderAlpha, picMaskRegion, picImageRegion, picTemp, kGrey);
            CopyPictureBoxImage(picTemp, picCircleBorder);
        } else {
            picCircleBorder.setPicture(nullptr);
            picCircleBorder.Cls();
            // The usual mask-then-image drawing over the grey. A cleared corner gives grey &
            // 0xFFFFFF, then ^ 0, which is the grey again.
            gdi::BitBlt(picCircleBorder.hDC(), 0, 0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
            gdi::BitBlt(picCircleBorder.hDC(), 0, 0, w, h, ri, 0, 0, gdi::SRCINVERT);
        }
        picCircleBorder.setPicture(picCircleBorder.Image());
        CircleBorderReady = true;
    } catch (const std::exception &) {
        // The preview ends here; the panel stays open and Proceed has nothing to apply.
    }
}

// Copies the previewed planes into the icon. The size checks refuse a preview whose ring or plane
// widths do not match the current icon.
void frmQvIconEdit::ApplyCircleBorder() {
    const IconContainer &rec0 = Containers[size_t(CurrentContainer)];
    const int w = rec0.IconWidth, h = rec0.IconHeight;
    if (!CircleBorderReady || CircleBorderRing.size() != size_t(w) * size_t(h) ||
        num::CLng(picImageRegion.ScaleWidth()) != w || num::CLng(picMaskRegion.ScaleWidth()) != w) {
        ui::MsgBox(QStringLiteral("The circle border could not be prepared; nothing was applied."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    try {
        picImage.setPicture(nullptr);
        picMask.setPicture(nullptr);
        // After this black fill the AND leaves 0, so the XOR brings in the colours of
        // picImageRegion exactly.
        picImage.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
        picMask.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        gdi::BitBlt(picImage.hDC(), 0, 0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(picImage.hDC(), 0, 0, w, h, picImageRegion.hDC(), 0, 0, gdi::SRCINVERT);
        const gdi::HDC rk = picMaskRegion.hDC(), m = picMask.hDC();
        // Only pure black counts as opaque; any other value stays white, so the mask ends up
        // strictly two-valued.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((gdi::GetPixel(rk, x, y) & 0xFFFFFF) == 0)
                    gdi::SetPixelV(m, x, y, 0);
        picImage.setPicture(picImage.Image());
        picMask.setPicture(picMask.Image());
        IconContainer &rec = Containers[size_t(CurrentContainer)];
        if (rec.HasAlpha) {
            auto isRing = [&](int x, int y) {
                return CircleBorderRing[size_t(y) * size_t(w) + size_t(x)] != 0;
            };
            const gdi::HDC a = picAlpha.hDC();
            // The alpha plane shows 255 as white and 0 as black. It is edited directly, with the
            // same walks as the preview, and inside pixels are not written.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x)
                    if (isRing(x, y))
                        gdi::SetPixelV(a, x, y, 0xFFFFFF);
                for (int x = 0; x < w && !isRing(x, y); ++x)
                    gdi::SetPixelV(a, x, y, 0);
                for (int x = w - 1; x >= 0 && !isRing(x, y); --x)
                    gdi::SetPixelV(a, x, y, 0);
            }
            picAlpha.setPicture(picAlpha.Image());
            // Must follow the plane edits, as it rebuilds the working alpha array from them.
            AlphaPlaneToArray();
        }
        rec.Changed = true;
        // The snapshot comes after the planes are final, so it records the icon with its border.
        // Closing the panel comes last, so an exception before it leaves the panel open.
        ComposeIcon();
        MagnifyIcon();
        SaveUndoSnapshot();
        ShowPanel(0);
    } catch (const std::exception &e) {
        ShowErrorMessage(QString(), 0, QString::fromLocal8Bit(e.what()));
    }
}
