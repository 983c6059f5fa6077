// The icon editor's region: a rectangle of whole icon pixels drawn on the canvas with the Region
// tool, lifted into the region buffers and floating over the icon, dragged within its limits or
// resized by an edge, stamped into the planes at every accepted step, marked by a dotted frame and a
// blinking outline, and committed when it ends.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"

#include <cmath>
#include <utility>

namespace {

// The scale sizes are floating point; these two helpers round them to whole numbers, so that they
// can be used as pixel counts and compared exactly.
int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// To the nearest whole number, halves to even.
int32_t N(float v) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, while a plain cast would cut 3.9
    // down to 3.
    return int32_t(std::nearbyint(v));
}

// Canvas pixels per icon pixel, held at 1 or more so that the divisions by it cannot meet zero.
float cell() {
    return float(gIconCellSize < 1 ? 1 : gIconCellSize);
}

// An unfilled rectangle on the canvas, both corners included, in the draw mode and style given; the
// canvas is then set back to a solid pen that copies.
void canvasBox(ui::PictureBox &disp, float x1, float y1, float x2, float y2, int16_t style) {
    // Inverting makes the box its own eraser: a second call with the same corners and style
    // restores the canvas. The callers rely on this, so the mode must not become a plain copying
    // pen. The colour passed to Line has no effect in this mode.
    disp.setDrawMode(ui::vbInvert);
    disp.setDrawStyle(style);
    // The box would be filled with the current fill style, so that is made transparent for the
    // call and put back afterwards.
    const int16_t fs = disp.FillStyle();
    disp.setFillStyle(ui::vbFSTransparent);
    disp.Line(x1, y1, x2, y2, 0, ui::Canvas::LineKind::Box);
    disp.setFillStyle(fs);
    disp.setDrawMode(ui::vbCopyPen);
    disp.setDrawStyle(ui::vbSolid);
}

} // namespace

// ---- the rectangle ---------------------------------------------------------------------------------

void frmQvIconEdit::UpdateRegionIconRect() {
    // Turns canvas coordinates into icon pixels with an inclusive far corner. With cells of 10,
    // left 20 and right 50 give columns 2 to 4, which is 4 - 2 + 1 = 3 wide. An extent of one cell
    // or less counts as a single pixel. On a canvas 320 wide, a right edge of 319 is taken as the
    // icon's last column, 31, where the division would give 30.9.
    const float Z = cell();
    IconRectX1 = RegionLeft / Z;
    IconRectY1 = RegionTop / Z;
    if (std::fabs(RegionRight - RegionLeft) > Z)
        IconRectX2 =
            RegionRight == float(clientW(picDisp) - 1) ? float(clientW(PicIcon) - 1) : RegionRight / Z - 1;
    else
        IconRectX2 = IconRectX1;
    if (std::fabs(RegionBottom - RegionTop) > Z)
        IconRectY2 =
            RegionBottom == float(clientH(picDisp) - 1) ? float(clientH(PicIcon) - 1) : RegionBottom / Z - 1;
    else
        IconRectY2 = IconRectY1;
}

// A rectangle may be drawn towards the left or upwards. Each axis is put in order by itself, and
// the icon rectangle is recomputed if something was swapped, since LiftRegion needs the first
// corner to be the smaller one. The result tells the caller to refresh the status text.
bool frmQvIconEdit::NormaliseRegionRect() {
    bool swapped = false;
    if (RegionLeft > RegionRight) {
        std::swap(RegionLeft, RegionRight);
        swapped = true;
    }
    if (RegionTop > RegionBottom) {
        std::swap(RegionTop, RegionBottom);
        swapped = true;
    }
    if (swapped)
        UpdateRegionIconRect();
    return swapped;
}

// Draws by inversion, so a call with an unchanged rectangle removes the frame of the call before.
// Code that moves an edge calls it once before the change and once after.
void frmQvIconEdit::DrawRegionFrame() {
    int32_t L = N(RegionLeft), R = N(RegionRight), T = N(RegionTop), B = N(RegionBottom);
    if (RegionLeft > RegionRight) {
        std::swap(L, R);
        std::swap(T, B);
    }
    canvasBox(picDisp, float(L + 1), float(T + 1), float(R - 1), float(B - 1), ui::vbDot);
    ShowRegionStatus();
}

void frmQvIconEdit::ShowRegionStatus() {
    const float dx = std::fabs(IconRectX2 - IconRectX1), dy = std::fabs(IconRectY2 - IconRectY1);
    // During an edge resize the icon rectangle is not updated until the button is released, so the
    // text stays blank in place of showing old numbers.
    if ((dx < 1 && dy < 1) || IsResizingRegionEdge) {
        lblDispXY(2).setCaption(QString());
        return;
    }
    // The correction depends on the drag direction because the far corner is always reckoned as
    // edge / cell - 1. With cells of 10, 20 to 50 gives 2 and 4, so 2 + 1 = 3; drawn backwards, 50
    // to 20 gives 5 and 1, so 4 - 1 = 3.
    int32_t W = IconRectX2 < IconRectX1 ? N(dx - 1) : N(dx + 1);
    int32_t H = IconRectY2 < IconRectY1 ? N(dy - 1) : N(dy + 1);
    W = std::min(W, clientW(PicIcon));
    H = std::min(H, clientH(PicIcon));
    auto num = [](float v) { return QString::number(double(v), 'g', 7); };
    lblDispXY(2).setCaption(QStringLiteral("Region: Start [") + num(IconRectX1) + QStringLiteral(", ") +
                            num(IconRectY1) + QStringLiteral("]") + QStringLiteral("   W=") +
                            QString::number(W) + QStringLiteral(" H=") + QString::number(H));
}

void frmQvIconEdit::Timer1_Timer() {
    // The timer switches itself off on the first tick after the region has gone, so EndRegion need
    // not stop it.
    if (!RegionExists) {
        Timer1.setEnabled(false);
        return;
    }
    float L = RegionLeft, R = RegionRight, T = RegionTop, B = RegionBottom;
    if (RegionLeft > RegionRight) {
        std::swap(L, R);
        std::swap(T, B);
    }
    const float R1 = R - 1, B1 = B - 1;
    // Small regions do not blink: a single cell of 10 from 20 to 30 gives 29 - 20 = 9 and is
    // skipped.
    if (R1 - L <= 10 || B1 - T <= 10)
        return;
    // The invisible style draws nothing, so the inverted outline changes on every second tick:
    // phase 1 shows it, phase 0 leaves it, and the next phase 1 takes it away.
    MarqueePhase = int16_t(1 - MarqueePhase);
    canvasBox(picDisp, L, T, R1, B1, MarqueePhase == 1 ? ui::vbInsideSolid : ui::vbInvisible);
}

// ---- lifting, placing and ending ---------------------------------------------------------------------

void frmQvIconEdit::LiftRegion() {
    // The new region has not been stamped yet, and CommitRegion takes no undo snapshot until
    // PlaceRegionOnImage sets this flag again.
    RegionPlaced = false;
    UpdateRegionIconRect();
    const int32_t w = N(IconRectX2 - IconRectX1 + 1), h = N(IconRectY2 - IconRectY1 + 1);
    const int32_t x0 = N(IconRectX1), y0 = N(IconRectY1);
    if (w < 1 || h < 1)
        return;
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    // The alpha under the region travels in a buffer of its own, and its place is filled with
    // white until CommitRegion writes it back. A pasted region does not come from this icon, so
    // nothing is lifted for it.
    if (r.HasAlpha && !RegionIsPasted) {
        SizePictureBoxClient(picAlphaRegion, w, h);
        gdi::BitBlt(picAlphaRegion.hDC(), 0, 0, w, h, picAlpha.hDC(), x0, y0, gdi::SRCCOPY);
        picAlpha.Line(x0, y0, x0 + w - 1, y0 + h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        picAlphaRegion.setPicture(picAlphaRegion.Image());
        picAlpha.setPicture(picAlpha.Image());
    }
    SizePictureBoxClient(picImageRegion, w, h);
    SizePictureBoxClient(picMaskRegion, w, h);
    MatchPictureBoxSize(picImage, picImageSnap);
    MatchPictureBoxSize(picMask, picMaskSnap);
    // The snapshots are the background for each later step: copies of the planes in which the
    // lifted rectangle is cleared further down.
    CopyPictureBoxImage(picImage, picImageSnap);
    CopyPictureBoxImage(picMask, picMaskSnap);
    // Both buffers start fully transparent, black image and white mask. The loop then copies just
    // the pixels whose mask is black, so whatever colour lies under a white mask is left behind as
    // black.
    picImageRegion.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMaskRegion.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
    const gdi::HDC ri = picImageRegion.hDC(), rm = picMaskRegion.hDC();
    const gdi::HDC si = picImage.hDC(), sm = picMask.hDC();
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j)
            if ((gdi::GetPixel(sm, x0 + i, y0 + j) & 0xFFFFFF) == 0) {
                gdi::SetPixelV(ri, i, j, gdi::GetPixel(si, x0 + i, y0 + j) & 0xFFFFFF);
                gdi::SetPixelV(rm, i, j, 0);
            }
    picImageRegion.setPicture(picImageRegion.Image());
    picMaskRegion.setPicture(picMaskRegion.Image());
    // The hole is cut into the snapshots, not into picImage and picMask. The visible planes
    // therefore stay unchanged until the first accepted drag step stamps the region.
    picImageSnap.Line(x0, y0, x0 + w - 1, y0 + h - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMaskSnap.Line(x0, y0, x0 + w - 1, y0 + h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
    picImageSnap.setPicture(picImageSnap.Image());
    picMaskSnap.setPicture(picMaskSnap.Image());
    // The limits are worked out from the size of picImageRegion, so this has to follow the
    // resizing of that buffer.
    ComputeRegionDragLimits();
    SetRegionStartPoint(RegionLeft, RegionTop);
    Timer1.setEnabled(true);
}

void frmQvIconEdit::ComputeRegionDragLimits() {
    const int32_t w = clientW(picImageRegion), h = clientH(picImageRegion);
    const int32_t W = clientW(picImage), H = clientH(picImage);
    const int32_t Z = int32_t(cell());
    // How many pixels of the region may hang over the icon's edge: 8 stay inside for a larger
    // region, 4 for one of 5 to 8 pixels, and one of up to 4 stays inside whole. A region 20 wide
    // on a 32-pixel icon with cells of 10 gets a margin of 12, so its left edge may range from
    // -120 to (32 - 20 + 12) * 10 = 240.
    auto margin = [](int32_t n) { return n > 8 ? n - 8 : (n > 4 ? n - 4 : 0); };
    const int32_t mx = margin(w), my = margin(h);
    DragLimitLeft = int16_t(-mx * Z);
    DragLimitRight = int16_t((W - w + mx) * Z);
    DragLimitTop = int16_t(-my * Z);
    DragLimitBottom = int16_t((H - h + my) * Z);
}

void frmQvIconEdit::SetRegionStartPoint(float x, float y) {
    // The origin is the region's top left corner on the canvas as of the last accepted step; drag
    // steps are compared with it.
    RegionOriginX = x;
    RegionOriginY = y;
    RegionDragOffsetX = RegionDragOffsetY = 0;
}

void frmQvIconEdit::SetRegionRectFromPicture(ui::PictureBox &inPicture, float x, float y) {
    const float Z = cell();
    const float W = float(clientW(inPicture)), H = float(clientH(inPicture));
    IconRectX1 = x;
    IconRectY1 = y;
    // Here the far corner lies one past the last pixel, unlike in UpdateRegionIconRect. For a
    // picture 16 wide at x = 4 it is 20; PlaceRegionOnImage recomputes it from the canvas edges as
    // 19 before using it.
    IconRectX2 = x + W;
    IconRectY2 = y + H;
    RegionLeft = Z * x;
    RegionTop = Z * y;
    RegionRight = Z * (x + W);
    RegionBottom = Z * (y + H);
    RegionOriginX = Z * x;
    RegionOriginY = Z * y;
    RegionDragOffsetX = RegionDragOffsetY = 0;
}

void frmQvIconEdit::PlaceRegionOnImage() {
    UpdateRegionIconRect();
    const int32_t w = N(IconRectX2 - IconRectX1 + 1), h = N(IconRectY2 - IconRectY1 + 1);
    const int32_t x0 = N(IconRectX1), y0 = N(IconRectY1);
    // Each stamp starts from the snapshots, so the region leaves no trail at the places it was
    // dragged over.
    CopyPictureBoxImage(picImageSnap, picImage);
    CopyPictureBoxImage(picMaskSnap, picMask);
    if (RegionIsTransparent) {
        // An opaque pixel has a black mask, so the AND clears the target and the XOR then sets the
        // region's colour. A transparent one has a white mask and black image, so both steps keep
        // the background. The order matters: the XOR needs the cleared target. The mask AND leaves
        // a pixel opaque where either the region or the background is.
        gdi::BitBlt(picImage.hDC(), x0, y0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(picImage.hDC(), x0, y0, w, h, picImageRegion.hDC(), 0, 0, gdi::SRCINVERT);
        gdi::BitBlt(picMask.hDC(), x0, y0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
    } else {
        // The whole rectangle is copied, so transparent pixels of the region also wipe out what
        // lies beneath them.
        gdi::BitBlt(picImage.hDC(), x0, y0, w, h, picImageRegion.hDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(picMask.hDC(), x0, y0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCCOPY);
    }
    ComposeIcon();
    MagnifyIcon();
    RegionPlaced = true;
    ui::DoEvents();
}

void frmQvIconEdit::CommitRegion() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea || !RegionExists)
        return;
    // Colour and mask were already written by the last stamp, so a region that was never moved
    // adds no undo step.
    if (RegionPlaced)
        SaveUndoSnapshot();
    // The alpha buffer is used only if its size matches the image buffer, which keeps one left
    // over from a region of another size out of the alpha plane.
    if (r.HasAlpha && !RegionIsPasted && clientW(picAlphaRegion) == clientW(picImageRegion) &&
        clientH(picAlphaRegion) == clientH(picImageRegion)) {
        const int32_t w = N(IconRectX2 - IconRectX1 + 1), h = N(IconRectY2 - IconRectY1 + 1);
        gdi::BitBlt(picAlpha.hDC(), N(IconRectX1), N(IconRectY1), w, h, picAlphaRegion.hDC(), 0, 0,
                    gdi::SRCCOPY);
        picAlpha.setPicture(picAlpha.Image());
        AlphaPlaneToArray();
    }
}

void frmQvIconEdit::EndRegion() {
    finishStrokeBeforeChange();
    // CommitRegion needs RegionExists, RegionPlaced and RegionIsPasted as they stand, so the flags
    // are cleared after it.
    if (RegionExists)
        CommitRegion();
    if (!Containers[size_t(CurrentContainer)].Occupied)
        return;
    picDisp.Cls();
    lblDispXY(2).setCaption(QString());
    RegionIsPasted = RegionExists = RegionPlaced = false;
    UpdateToolbarState();
    if (imgTool.Exists(kToolRegion))
        imgTool(kToolRegion).setAppearance(0);
    if (shpGeneral)
        shpGeneral->setVisible(false);
}

// ---- the gestures -----------------------------------------------------------------------------------

void frmQvIconEdit::RegionMouseDown(float X, float Y) {
    IsRegionPressed = true;
    IsResizingRegionEdge = false;
    SnapToCanvasGrid(X, Y, 2, GridPointX, GridPointY);
    if (!RegionExists) {
        picDisp.Cls();
        // Both corners begin at the same point, and the frame drawn here is the one that the first
        // RegionMouseMove inverts away.
        RegionLeft = RegionRight = GridPointX;
        RegionTop = RegionBottom = GridPointY;
        UpdateRegionIconRect();
        DrawRegionFrame();
        return;
    }
    // The pointer shape set by SetRegionPointer decides whether this press takes hold of an edge;
    // any other shape leads on to a drag or to leaving the region.
    const int16_t pointer = picDisp.MousePointer();
    if (pointer == ui::vbSizeWE || pointer == ui::vbSizeNS) {
        // The pressed point has been snapped to the grid and may lie off the edge, hence the
        // tolerance: an edge at 80 accepts 76 to 88. The edge numbers are 1 left, 2 right, 3 top,
        // 4 bottom and 0 for none.
        auto near = [](float edge, float v) { return edge - 4 <= v && v <= edge + 8; };
        if (near(RegionLeft, GridPointX))
            ResizedEdge = 1;
        else if (near(RegionRight, GridPointX))
            ResizedEdge = 2;
        else if (near(RegionTop, GridPointY))
            ResizedEdge = 3;
        else if (near(RegionBottom, GridPointY))
            ResizedEdge = 4;
        else
            ResizedEdge = 0;
        LastEdgePointer = ResizedEdge >= 3 ? Y : X;
        IsResizingRegionEdge = true;
        return;
    }
    if (RegionLeft <= GridPointX && GridPointX <= RegionRight && RegionTop <= GridPointY &&
        GridPointY <= RegionBottom) {
        // The distance from the pressed point back to the origin keeps the grip under the pointer.
        // With the origin at 40 and a press at 60 it is -20, so a move to 90 puts the region at
        // 70.
        RegionDragOffsetX = RegionOriginX - GridPointX;
        RegionDragOffsetY = RegionOriginY - GridPointY;
        return;
    }
    // Read before the tools are deselected, so that the choice below rests on the region that was
    // just clicked away from. After an ordinary region the Region tool is pressed again, ready for
    // the next rectangle.
    const bool wasText = RegionIsText, wasPasted = RegionIsPasted;
    DeselectAllTools();
    if (!wasText && !wasPasted) {
        imgTool(kToolRegion).setAppearance(1);
        HighlightToolButton(imgTool(kToolRegion));
    }
}

void frmQvIconEdit::RegionMouseMove(int16_t Shift, float X, float Y) {
    const float Z = cell();
    if (!RegionExists) {
        float sx = 0, sy = 0;
        if (RegionRight > RegionLeft)
            SnapToCanvasGrid(X + Z, Y + Z, 2, sx, sy);
        else
            SnapToCanvasGrid(X - Z, Y - Z, 2, sx, sy);
        // The old frame has to be inverted away before the corner changes. The icon rectangle is
        // updated before the new frame, because drawing it also writes the status text.
        DrawRegionFrame();
        RegionRight = sx;
        RegionBottom = sy;
        if (Shift & 7)
            ConstrainToSquare();
        UpdateRegionIconRect();
        DrawRegionFrame();
        return;
    }
    if (IsResizingRegionEdge) {
        // The blinking outline would be drawn with a moving edge and could not erase itself, so
        // the timer rests until LiftRegion starts it again on release.
        Timer1.setEnabled(false);
        DrawRegionFrame();
        switch (ResizedEdge) {
        case 1:
            RegionLeft += X - LastEdgePointer;
            break;
        case 2:
            RegionRight += X - LastEdgePointer;
            break;
        case 3:
            RegionTop += Y - LastEdgePointer;
            break;
        case 4:
            RegionBottom += Y - LastEdgePointer;
            break;
        default:
            break;
        }
        if (ResizedEdge != 0)
            LastEdgePointer = ResizedEdge >= 3 ? Y : X;
        DrawRegionFrame();
        return;
    }
    float SX = 0, SY = 0;
    SnapToCanvasGrid(X, Y, 2, SX, SY);
    const float NX = RegionDragOffsetX + SX, NY = RegionDragOffsetY + SY;
    // A step is refused as a whole when the region already stands at or past a limit and would go
    // further out. At a left limit of -120, a region at -120 refuses -130 but accepts -110.
    if ((RegionLeft <= DragLimitLeft && NX < RegionOriginX) ||
        (RegionLeft >= DragLimitRight && NX > RegionOriginX) ||
        (RegionTop <= DragLimitTop && NY < RegionOriginY) ||
        (RegionTop >= DragLimitBottom && NY > RegionOriginY))
        return;
    // The size is taken before the near edges move, since the far edges are rebuilt from it.
    const int32_t width = N(RegionRight - RegionLeft), height = N(RegionBottom - RegionTop);
    RegionOriginX = RegionLeft = NX;
    RegionOriginY = RegionTop = NY;
    RegionRight = NX + float(width);
    RegionBottom = NY + float(height);
    PlaceRegionOnImage();
}

void frmQvIconEdit::RegionMouseUp() {
    // A click without a real drag, at most 1 canvas pixel on either axis, makes no region; a later
    // press can start afresh.
    if (std::fabs(RegionRight - RegionLeft) <= 1 || std::fabs(RegionBottom - RegionTop) <= 1) {
        picDisp.setDrawMode(ui::vbCopyPen);
        picDisp.setDrawStyle(ui::vbSolid);
        return;
    }
    if (!RegionExists) {
        RegionExists = true;
        if (NormaliseRegionRect())
            ShowRegionStatus();
        // A new region starts out transparent, so the background shows through wherever its mask
        // is white.
        RegionIsTransparent = true;
        LiftRegion();
        return;
    }
    if (IsResizingRegionEdge) {
        const float Z = cell();
        DrawRegionFrame();
        // Cuts towards zero to a whole cell: with cells of 10 an edge released at 57 goes to 50.
        // The frame is erased before this, while the edges still match the drawn one.
        auto snap = [Z](float &edge) { edge = std::trunc(edge / Z) * Z; };
        switch (ResizedEdge) {
        case 1:
            snap(RegionLeft);
            break;
        case 2:
            snap(RegionRight);
            break;
        case 3:
            snap(RegionTop);
            break;
        case 4:
            snap(RegionBottom);
            break;
        default:
            break;
        }
        // Cleared before the status is shown, which would otherwise stay blank. The icon rectangle
        // is then updated and the text written again, as the frame drawing used the old numbers.
        IsResizingRegionEdge = false;
        DrawRegionFrame();
        UpdateRegionIconRect();
        ShowRegionStatus();
        // The changed rectangle is lifted anew from the current planes, which gives the buffers,
        // snapshots and drag limits their new size.
        LiftRegion();
        ui::DoEvents();
        return;
    }
    IsResizingRegionEdge = false;
}

void frmQvIconEdit::SetRegionPointer(float X, float Y) {
    if (!RegionExists) {
        picDisp.setMousePointer(ui::vbCrosshair);
        return;
    }
    const bool inside = RegionLeft <= X && X <= RegionRight && RegionTop <= Y && Y <= RegionBottom;
    // Pasted or transformed regions get no sizing pointer, and since RegionMouseDown goes by the
    // pointer, their edges cannot be pulled.
    if (RegionIsPasted || RegionTransformed) {
        if (inside) {
            picDisp.setMouseIcon(imgTool(kToolRegion).MouseIcon());
            picDisp.setMousePointer(ui::vbCustom);
        } else {
            picDisp.setMousePointer(ui::vbDefault);
        }
        return;
    }
    const bool rows = RegionTop <= Y && Y <= RegionBottom, cols = RegionLeft <= X && X <= RegionRight;
    // The grip reaches 8 pixels outwards and 2 inwards, so a left edge at 80 answers from 72 to
    // 82. The left and right edges are tested first and win at the corners.
    if ((RegionLeft - 8 <= X && X <= RegionLeft + 2 && rows) ||
        (RegionRight - 2 <= X && X <= RegionRight + 8 && rows))
        picDisp.setMousePointer(ui::vbSizeWE);
    else if ((RegionTop - 8 <= Y && Y <= RegionTop + 2 && cols) ||
             (RegionBottom - 2 <= Y && Y <= RegionBottom + 8 && cols))
        picDisp.setMousePointer(ui::vbSizeNS);
    else if (inside)
        picDisp.setMousePointer(ui::vbSizeAll);
    else
        picDisp.setMousePointer(ui::vbDefault);
}
