// The canvas-resize grips: eight small squares around the image at zoom 1; dragging one proposes a
// new canvas size, and its release rebuilds the image at that size.
#include "viewport/ucViewport.h"

#include "platform/sys/CountWhile.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>
#include <cmath>

namespace {
// Turns a drag on a grip into a new image size. picGrip_MouseDown stores the pressed side in
// RegionEdge, picGrip_MouseMove shifts the grips of the moving sides, and PositionDragShape
// derives the outline from the grips. GripDragWidth and GripDragHeight are read back from that
// outline, and runGripRelease hands them to ResizeCanvasFromGrips, so DIB keeps its pixels until
// the release. RegionEdge is the grip index plus one, with 0 for none.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}

// Grips 0 to 3 are the top, right, bottom and left sides; 4 to 7 are the corners top left, top
// right, bottom right and bottom left. The same numbering runs through all the methods below.
int16_t GripPointer(int16_t index) {
    switch (index) {
    case 0:
    case 2:
        return ui::vbSizeNS;
    case 1:
    case 3:
        return ui::vbSizeWE;
    case 4:
    case 6:
        return ui::vbSizeNWSE;
    default:
        return ui::vbSizeNESW;
    }
}
} // namespace

void ucViewport::PositionResizeGrips() {
    const double L = picDisp.Left(), T = picDisp.Top(), W = picDisp.Width(), H = picDisp.Height();
    // The grips lie just outside the picture, 3 pixels before its left and top or directly after
    // its right and bottom. With L 10 and W 100 the middle grip goes to 10 + 48 = 58, as 48.5
    // rounds to the even number.
    const double pos[8][2] = {{L + Rounded((W - 3) / 2), T - 3},
                              {L + W, T + Rounded((H - 3) / 2)},
                              {L + Rounded((W - 3) / 2), T + H},
                              {L - 3, T + Rounded((H - 3) / 2)},
                              {L - 3, T - 3},
                              {L + W, T - 3},
                              {L + W, T + H},
                              {L - 3, T + H}};
    for (size_t i = 0; i < 8; ++i)
        picGrip[i]->Move(pos[i][0], pos[i][1], 3, 3);
}

void ucViewport::ShowResizeGrips(bool inShow) {
    bool show = inShow;
    // The size test needs both sides under 6, so an image of 5 by 40 still gets grips.
    if (VsbDisp.Visible() || HsbDisp.Visible() || fitInView_ != 0 || magnify_ != 1 || RegionMoveReady() ||
        (DIB.DIBWidth() < 6 && DIB.DIBHeight() < 6) || gripsMode_ == 2)
        show = false;
    if (!show)
        shpDrag.setVisible(false);
    for (size_t i = 0; i < 8; ++i) {
        // Mode 0 shows all eight grips, mode 1 the four sides without the corners, and other
        // values none.
        const bool on = gripsMode_ == 0 ? show : (gripsMode_ == 1 ? (i < 4 && show) : false);
        picGrip[i]->setVisible(on);
        if (on)
            picGrip[i]->ZOrder(0);
    }
}

// Must run after the grips have been moved, since it reads the outline from corner grips 4, 5 and
// 6.
void ucViewport::PositionDragShape() {
    auto L = [this](int i) { return Rounded(picGrip[size_t(i)]->Left()); };
    auto T = [this](int i) { return Rounded(picGrip[size_t(i)]->Top()); };
    auto Wd = [this](int i) { return Rounded(picGrip[size_t(i)]->Width()); };
    auto Ht = [this](int i) { return Rounded(picGrip[size_t(i)]->Height()); };
    // The outline starts on the last pixel of the top left grip and ends on the first of the
    // opposite ones, so it is 2 larger than the canvas. For a picture at 10 with width 100, grip 4
    // stands at 7 and grip 5 at 110: a is 9 and f is 110 - 9 + 1 = 102.
    const int32_t a = L(4) + Wd(4) - 1, d = T(5) + Ht(5) - 1;
    const int32_t f = L(5) - a + 1, h = T(6) - d + 1;
    // The outline never starts left of or above 0 and never gets smaller than 14, which is 12 once
    // the 2 border pixels are taken off.
    const int32_t oL = std::max(a, 0), oT = std::max(d, 0), oW = std::max(f, 14), oH = std::max(h, 14);
    shpDrag.Move(oL, oT, oW, oH);
    // Pending events, repaints among them, run here before the guide lines are moved.
    ui::DoEvents();
    picVisualVertical.Move(picVisualVertical.Left(), oT, 2, oH);
    picVisualHorizontal.Move(oL, picVisualHorizontal.Top(), oW, 2);
    bool hor = false, ver = false;
    // A side drag gets one guide line along the moving side, a corner drag gets both.
    switch (st_.RegionEdge) {
    case 1:
        picVisualHorizontal.setTop(T(0) + Ht(0) - 1);
        hor = true;
        break;
    case 2:
        picVisualVertical.setLeft(L(1));
        ver = true;
        break;
    case 3:
        picVisualHorizontal.setTop(T(2));
        hor = true;
        break;
    case 4:
        picVisualVertical.setLeft(L(3) + Wd(3) - 1);
        ver = true;
        break;
    case 5:
        picVisualHorizontal.setTop(T(4) + Ht(4) - 1);
        picVisualVertical.setLeft(L(4) + Wd(4) - 1);
        hor = ver = true;
        break;
    case 6:
        picVisualHorizontal.setTop(T(5) + Ht(5) - 1);
        picVisualVertical.setLeft(L(5) + Wd(5) - 3);
        hor = ver = true;
        break;
    case 7:
        picVisualHorizontal.setTop(T(6) + Ht(6) - 3);
        picVisualVertical.setLeft(L(6) + Wd(6) - 3);
        hor = ver = true;
        break;
    case 8:
        picVisualHorizontal.setTop(T(7) + Ht(7) - 3);
        picVisualVertical.setLeft(L(7) + Wd(7) - 1);
        hor = ver = true;
        break;
    default:
        break;
    }
    // With no side pressed, the guide lines keep whatever visibility they had.
    if (st_.RegionEdge != 0) {
        picVisualHorizontal.setVisible(hor);
        picVisualVertical.setVisible(ver);
    }
}

void ucViewport::ShowResizeDragOutline(bool inShow) {
    // Showing leaves the visibility of the guide lines to PositionDragShape, while hiding takes
    // them away along with the outline.
    shpDrag.setVisible(inShow);
    if (inShow) {
        shpDrag.ZOrder(0);
        if (st_.RegionEdge == 1 || st_.RegionEdge == 3)
            picVisualHorizontal.ZOrder(0);
        else
            picVisualVertical.ZOrder(0);
    } else {
        picVisualHorizontal.setVisible(false);
        picVisualVertical.setVisible(false);
    }
}

void ucViewport::picGrip_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    beginGesture(Index, Button, Shift, X, Y);
    // The measuring lines are cleared ahead of the checks below, so they go even when the press
    // starts no drag.
    if (st_.XYLinesShown) {
        ClearDispOverlay();
        st_.XYLinesShown = false;
        DispMeasureClear();
    }
    if (suspendCanvasResize_ || HasScrollBarVisible() || fitInView_ != 0 || magnify_ != 1 ||
        RegionMoveReady() || !hasImage() || !dispHasPicture_)
        return;
    if (Index < 0 || Index > 7) {
        st_.RegionEdge = 0;
        return;
    }
    st_.RegionEdge = int16_t(Index + 1);
    // X and Y count from the grip's own corner, so this is the spot on the grip that was caught.
    st_.LastMouseX = X;
    st_.LastMouseY = Y;
    // The 2 taken off is the outline's border: an outline of 102 reports a canvas of 100. A press
    // without movement therefore relies on the outline already standing around the image.
    st_.GripDragWidth = int32_t(std::floor(shpDrag.Width() - 2));
    st_.GripDragHeight = int32_t(std::floor(shpDrag.Height() - 2));
    NotifyDragResizeProforma(st_.GripDragWidth, st_.GripDragHeight);
    ShowResizeDragOutline(true);
    st_.GripDragging = true;
}

void ucViewport::picGrip_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) {
    if (Index < 0 || Index > 7)
        return;
    followGesture(Index, Button, Shift, X, Y);
    ui::PictureBox &grip = *picGrip[size_t(Index)];
    if (!hasImage() || !dispHasPicture_) {
        grip.setMousePointer(ui::vbDefault);
        return;
    }
    // Set anew on each move, because the band and limit tests below may have switched it to the
    // default pointer.
    grip.setMousePointer(GripPointer(Index));
    // As coordinates are relative to the grip, a pointer back at the caught spot means the grip
    // has caught up and there is nothing to move.
    if (!st_.GripDragging || (X == st_.LastMouseX && Y == st_.LastMouseY))
        return;
    const int16_t kind = st_.RegionEdge;
    if (kind < 1 || kind > 8)
        return;
    // A grip at 110 caught at X 1 and now reporting X 6 is wanted at 110 + 6 - 1 = 115.
    double px = grip.Left() + X - st_.LastMouseX;
    double py = grip.Top() + Y - st_.LastMouseY;
    // 4: edge kinds follow only a pointer that stays in a band along the outline.
    if (kind <= 4) {
        const double cx = grip.Left() + X, cy = grip.Top() + Y;
        const double oL = shpDrag.Left(), oT = shpDrag.Top(), oW = shpDrag.Width(), oH = shpDrag.Height();
        bool in = false;
        if (kind == 1) {
            const double m = oT > 7 ? 7 : oT;
            in = cx >= oL + 5 && cx <= oL + oW - 5 && cy >= oT - m && cy <= oT + 7;
        } else if (kind == 2) {
            // The outer half of the band shrinks to the room left in the client area. An outline
            // ending at 111 in a client width of 115 gives m 4, so cx may run from 104 to 115.
            const double s = std::floor(clientWidthPx() - (oL + oW)), m = s > 7 ? 7 : s;
            in = cy >= oT + 5 && cy <= oT + oH - 5 && cx >= oL + oW - 7 && cx <= oL + oW + m;
        } else if (kind == 3) {
            const double s = std::floor(clientHeightPx() - (oT + oH)), m = s > 7 ? 7 : s;
            in = cx >= oL + 5 && cx <= oL + oW - 5 && cy >= oT + oH - 7 && cy <= oT + oH + m;
        } else {
            const double m = oL > 7 ? 7 : oL;
            in = cy >= oT + 5 && cy <= oT + oH - 5 && cx >= oL - m && cx <= oL + 7;
        }
        // Leaving the band only pauses the drag: GripDragging stays set, and the grips follow
        // again once the pointer is back.
        if (!in) {
            grip.setMousePointer(ui::vbDefault);
            return;
        }
    }
    // 5: limits of each moving side.
    const bool top = kind == 1 || kind == 5 || kind == 6, bottom = kind == 3 || kind == 7 || kind == 8;
    const bool right = kind == 2 || kind == 6 || kind == 7, left = kind == 4 || kind == 5 || kind == 8;
    // An axis that this grip does not move keeps false, and the tests further down depend on that.
    bool vOk = false, hOk = false;
    const double gh = picGrip[0]->Height(), gw = picGrip[0]->Width();
    if (top) {
        if (py < 0) {
            py = 0;
            grip.setMousePointer(ui::vbDefault);
        }
        // Measures the gap to the opposite grip, which must stay above 14. With that grip at 110
        // and gh 3, py 91 leaves 15 and is taken, while 92 leaves 14 and is refused.
        vOk = std::floor(picGrip[2]->Top() - (py + gh + 1)) > 14;
    }
    if (bottom) {
        // The limit is the last client pixel, so at least the first row of the grip stays within
        // the client area.
        if (py > clientHeightPx() - 1) {
            py = clientHeightPx() - 1;
            grip.setMousePointer(ui::vbDefault);
        }
        vOk = std::floor(py - (picGrip[0]->Top() + gh + 1)) > 14;
    }
    if (right) {
        if (px > clientWidthPx() - 1) {
            px = clientWidthPx() - 1;
            grip.setMousePointer(ui::vbDefault);
        }
        hOk = std::floor(px - (picGrip[3]->Left() + gw + 1)) > 14;
    }
    if (left) {
        if (px < 0) {
            px = 0;
            grip.setMousePointer(ui::vbDefault);
        }
        // The left side is held at a limit instead of being refused, hence hOk is true without a
        // test. A picture at 10 with width 100 and gw 3 gives 91, so the grip covers 91 to 93 and
        // 16 pixels remain up to 109.
        const double most = picDisp.Left() + picDisp.clientWidthPx() - 16 - gw;
        if (px > most)
            px = most;
        hOk = true;
    }
    // 6
    if (kind <= 4) {
        // A side that would get too close to the opposite one stays at its last accepted place. A
        // corner gives up only when neither axis may move.
        if ((kind == 1 || kind == 3) && !vOk)
            return;
        if ((kind == 2 || kind == 4) && !hOk)
            return;
    } else if (!vOk && !hOk) {
        return;
    }
    // 7: the grips of the moving sides follow.
    auto setTop = [this](int i, double v) { picGrip[size_t(i)]->setTop(v); };
    auto setLeft = [this](int i, double v) { picGrip[size_t(i)]->setLeft(v); };
    const bool corner = kind >= 5;
    // A corner moves each axis on its own, so it can still follow sideways while its height is at
    // the limit.
    const bool doV = (kind == 1 || kind == 3) || (corner && vOk);
    const bool doH = (kind == 2 || kind == 4) || (corner && hOk);
    if (doV) {
        switch (kind) {
        case 1:
            // The side's middle grip and both its corners move together, which keeps the side
            // straight.
            for (int i : {0, 4, 5})
                setTop(i, py);
            break;
        case 3:
            for (int i : {2, 6, 7})
                setTop(i, py);
            break;
        case 5:
            for (int i : {4, 0, 5})
                setTop(i, py);
            break;
        case 6:
            for (int i : {5, 0, 4})
                setTop(i, py);
            break;
        case 7:
            setTop(6, py);
            setTop(7, py);
            setTop(2, py + 2);
            break;
        case 8:
            setTop(7, py);
            setTop(6, py);
            setTop(2, py + 2);
            break;
        default:
            break;
        }
    }
    if (doH) {
        switch (kind) {
        case 2:
            for (int i : {1, 5, 6})
                setLeft(i, px);
            break;
        case 4:
            for (int i : {3, 4, 7})
                setLeft(i, px);
            break;
        case 5:
            for (int i : {4, 3, 7})
                setLeft(i, px);
            break;
        case 6:
            setLeft(5, px);
            setLeft(6, px);
            setLeft(1, px + 2);
            break;
        case 7:
            setLeft(6, px);
            setLeft(5, px);
            setLeft(1, px + 2);
            break;
        case 8:
            setLeft(7, px);
            setLeft(4, px);
            setLeft(3, px - 1);
            break;
        default:
            break;
        }
    }
    if (kind == 1 || kind == 3 || corner) {
        // Runs after the moves, so the side grips are centred between the new corners: tops of 7
        // and 110 give 58.5, rounded to 58.
        const double t1 = picGrip[5]->Top() + (picGrip[6]->Top() - picGrip[5]->Top()) / 2;
        picGrip[1]->setTop(Rounded(t1));
        picGrip[3]->setTop(picGrip[1]->Top());
    }
    if (kind == 2 || kind == 4 || corner) {
        const double l0 = picGrip[4]->Left() + (picGrip[5]->Left() - picGrip[4]->Left()) / 2;
        picGrip[0]->setLeft(Rounded(l0));
        picGrip[2]->setLeft(picGrip[0]->Left());
    }
    // 8
    PositionDragShape();
    // Raised last so that the outline and guide lines do not cover the grip being dragged.
    grip.ZOrder(0);
    // The release takes its size from these two values and not from the pointer, so limits and
    // refused moves are already in them.
    st_.GripDragWidth = int32_t(std::floor(shpDrag.Width() - 2));
    st_.GripDragHeight = int32_t(std::floor(shpDrag.Height() - 2));
    NotifyDragResizeProforma(st_.GripDragWidth, st_.GripDragHeight);
}

// The release work runs here only when endGesture returns false.
void ucViewport::picGrip_MouseUp(int16_t Index, int16_t, int16_t, float, float) {
    if (!endGesture(Index))
        runGripRelease();
}

void ucViewport::runGripRelease() {
    if (!hasImage() || !gripsWanted())
        return;
    // This local lives to the end of the method, so it also spans the events that
    // ResizeCanvasFromGrips lets run.
    const sys::CountWhile running(releasesRunning_);
    const int32_t oldW = DIB.DIBWidth(), oldH = DIB.DIBHeight();
    const int32_t W = st_.GripDragWidth, H = st_.GripDragHeight;
    // A press that left the size as it was must not rebuild the image.
    if (st_.GripDragging && W > 0 && H > 0 && (W != oldW || H != oldH))
        ResizeCanvasFromGrips(W, H, st_.RegionEdge);
    // Sent even if the size did not change, and before RegionEdge and GripDragging are cleared.
    NotifyDragResize();
    st_.RegionEdge = 0;
    ShowResizeDragOutline(false);
    st_.GripDragging = false;
}

// The new canvas is made in memory from DIB (its colours and alpha bytes kept exactly): new area is
// white, the old image stands at the offset that keeps the edges that did not move.
void ucViewport::ResizeCanvasFromGrips(int32_t W, int32_t H, int16_t kind) {
    const int32_t oldW = DIB.DIBWidth(), oldH = DIB.DIBHeight();
    int32_t x = 0, y = 0;
    // Only a moving left or top side shifts the old image. Dragging the left side from 100 to 120
    // gives x 20, while kinds 2, 3 and 7 keep it at the origin.
    switch (kind) {
    case 1:
    case 6:
        y = H - oldH;
        break;
    case 4:
    case 8:
        x = W - oldW;
        break;
    case 5:
        x = W - oldW;
        y = H - oldH;
        break;
    default:
        break;
    }
    // Built apart because making DIB anew discards its pixels; if this creation fails, DIB is
    // still unchanged.
    clsDIB grown;
    if (!grown.CreateBlankDIB(W, H, 32, 0xFFFFFF, false))
        return;
    // The white of new area has alpha 0, as CreateBlankDIB gives it.
    const int32_t sx = std::max(0, -x), sy = std::max(0, -y);
    const int32_t dx = std::max(0, x), dy = std::max(0, y);
    const int32_t cw = std::min(oldW - sx, W - dx), ch = std::min(oldH - sy, H - dy);
    if (cw > 0 && ch > 0)
        blitDIB(DIB, grown, dx, dy, cw, ch, sx, sy, gdi::SRCCOPY);
    // Read before DIB is created again and put back once the pixels are in place, so the flag
    // outlasts the rebuild.
    const bool alpha = DIB.DIBhasAlpha();
    if (!DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF, false))
        return;
    blitDIB(grown, DIB, 0, 0, W, H, 0, 0, gdi::SRCCOPY);
    DIB.setDIBhasAlpha(alpha);
    // Grips work only at zoom 1, so the picture box takes the image size pixel for pixel.
    picDisp.Move(picDisp.Left(), picDisp.Top(), W, H);
    ui::DoEvents();
    ViewportResize();
}
