// Outlines of the floating selection (the marching ants on Timer1) and the shape masks.
#include "viewport/ucViewport.h"

#include "core/DIBMask.h"

#include <algorithm>
#include <cmath>

namespace {
// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}

// The rows of the four ant patterns, the highest bit the leftmost pixel.
constexpr uint8_t kAntRows[4][8] = {{0x70, 0xE1, 0xC3, 0x87, 0x0E, 0x1C, 0x38, 0x70},
                                    {0x87, 0x0E, 0x1C, 0x38, 0x70, 0xE1, 0xC3, 0x87},
                                    {0xC3, 0x87, 0x0E, 0x1C, 0x38, 0x70, 0xE1, 0xC3},
                                    {0x3C, 0x78, 0xF1, 0xE3, 0xC7, 0x8F, 0x1E, 0x3C}};

// Expands one table row set into an 8 by 8 picture of black and white pixels. `phase` indexes the
// table unchecked, so it must be 0 to 3. For phase 0 the top row 0x70 is 01110000, so pixels 1 to
// 3 are white.
gdi::PicturePtr AntPattern(int phase) {
    gdi::BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 8;
    // The negative height makes the bitmap top-down, so table row 0 lands at the top.
    bmi.bmiHeader.biHeight = -8;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const gdi::HBITMAP bmp = gdi::CreateDIBSection(0, bmi, gdi::DIB_RGB_COLORS, &bits);
    if (!bmp || !bits)
        return nullptr;
    auto *px = reinterpret_cast<uint32_t *>(bits);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            px[y * 8 + x] = (kAntRows[phase][y] >> (7 - x)) & 1 ? 0x00FFFFFFu : 0u;
    return gdi::Picture::FromBitmap(bmp, true);
}

// Frames a region on a context with a one-pixel frame painted with ant pattern `phase`.
void FrameWithPattern(gdi::HDC dc, gdi::HRGN rgn, const gdi::Picture *pattern) {
    if (!pattern)
        return;
    const gdi::HBRUSH br = gdi::CreatePatternBrush(pattern->Handle());
    if (!br)
        return;
    gdi::FrameRgn(dc, rgn, br, 1, 1);
    gdi::DeleteObject(br);
}
} // namespace

// Timer1 draws the outline from here on. The interval is 600 for the lasso (15) or the alternative
// marquee, otherwise 300.
void ucViewport::StartMarchingAnts() {
    picDisp.setDrawStyle(ui::vbSolid);
    picDisp.setDrawMode(ui::vbCopyPen);
    picDisp.setDrawWidth(1);
    picDisp.setForeColor(0);
    // From 0, the first tick of the standard rectangle moves to 1 and draws at once.
    st_.AntsPhase = 0;
    Timer1.setInterval(canvasOp_ == 15 || useAlternativeRegionMarquee_ ? 600 : 300);
    Timer1.setEnabled(true);
}

void ucViewport::StopMarchingAnts() {
    Timer1.setEnabled(false);
}

void ucViewport::Timer1_Timer() {
    if (canvasOp_ == 15) {
        // A polygon needs three points; with an open or shorter lasso the timer turns itself off.
        if (st_.LassoClosed && st_.LassoPointCount > 2) {
            if (st_.AntsPhase > 3)
                st_.AntsPhase = 0;
            std::vector<gdi::POINT> pts;
            // The lasso points count from 1, so slot 0 is skipped; the size test keeps the index
            // inside the vector.
            for (int32_t i = 1; i <= st_.LassoPointCount && size_t(i) < st_.LassoPoints.size(); ++i)
                pts.push_back(gdi::POINT{st_.LassoPoints[size_t(i)].x, st_.LassoPoints[size_t(i)].y});
            const gdi::HRGN rgn = gdi::CreatePolygonRgn(pts.data(), int(pts.size()),
                                                        lassoIsAlternate_ ? gdi::ALTERNATE : gdi::WINDING);
            if (rgn) {
                FrameWithAnts(rgn);
                gdi::DeleteObject(rgn);
            }
        } else {
            StopMarchingAnts();
        }
        return;
    }
    if (!RegionMoveReady() || st_.RegionDragging)
        return;
    // The drag may run in either direction, so the corners are put in order first.
    const int32_t left = Rounded(std::min(st_.DragX1, st_.DragX2)),
                  right = Rounded(std::max(st_.DragX1, st_.DragX2));
    const int32_t top = Rounded(std::min(st_.DragY1, st_.DragY2)),
                  bottom = Rounded(std::max(st_.DragY1, st_.DragY2));
    // The far edges move out by one magnified pixel: right 40 at magnification 4 gives 44.
    int32_t r2 = right + magnify_, b2 = bottom + magnify_;
    if (right == (picDisp.clientWidthPx() - 1) * magnify_)
        r2 = right;
    if (bottom == (picDisp.clientHeightPx() - 1) * magnify_)
        b2 = bottom;
    // Tiny selections get no outline. A rectangle needs both sides above 10, so 10 to 20 is
    // skipped and 10 to 21 is drawn.
    if (canvasOp_ == 12) {
        if (ComputeOvalGeometry(float(left), float(top), float(right), float(bottom)) == 0.0f ||
            st_.OvalRadius <= 10.0f)
            return;
    } else if (right - left <= 10 || bottom - top <= 10) {
        return;
    }
    if (useAlternativeRegionMarquee_)
        DrawAlternativeMarquee(left, top, right, bottom);
    else
        DrawStandardMarquee(left, top, r2, b2);
}

void ucViewport::DrawStandardMarquee(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (canvasOp_ != 12) {
        // Inverting twice restores the pixels, so no repaint is needed. The box is drawn on every
        // second tick: tick 1 shows it, tick 3 takes it away, tick 5 shows it again.
        st_.AntsPhase = st_.AntsPhase == 0 ? 1 : 0;
        picDisp.setDrawStyle(st_.AntsPhase == 1 ? ui::vbInsideSolid : ui::vbInvisible);
        picDisp.setDrawMode(ui::vbInvert);
        if (st_.AntsPhase == 1)
            picDisp.Line(x1, y1, x2, y2, -1, ui::Canvas::LineKind::Box);
        picDisp.setDrawMode(ui::vbCopyPen);
        picDisp.setDrawStyle(ui::vbSolid);
        return;
    }
    if (ComputeOvalGeometry(float(x1), float(y1), float(x2), float(y2)) == 0.0f)
        return;
    // The dash style changes on each tick, so a second inversion would not cancel the first; the
    // view is rendered anew instead.
    RenderViewport();
    // The phase runs 1, 2, 0 after a start, and each value picks its own dash style.
    st_.AntsPhase = st_.AntsPhase > 1 ? 0 : int16_t(st_.AntsPhase + 1);
    const int style =
        st_.AntsPhase == 0 ? gdi::PS_DOT : (st_.AntsPhase == 1 ? gdi::PS_DASHDOT : gdi::PS_DASHDOTDOT);
    const gdi::HDC dc = picDisp.hDC();
    const gdi::HPEN pen = gdi::CreatePen(style, 1, 0x808080);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    // R2_NOT inverts what is already there, so the pen's colour does not matter, only its dashes.
    const int oldRop = gdi::SetROP2(dc, gdi::R2_NOT);
    gdi::Ellipse(dc, x1, y1, x2, y2);
    gdi::SetROP2(dc, oldRop);
    gdi::SelectObject(dc, oldBrush);
    // The old pen goes back before the delete, because a pen still selected into a context must
    // not be deleted.
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void ucViewport::DrawAlternativeMarquee(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    RenderViewport();
    if (canvasOp_ == 12)
        DrawPatternOvalOutline(x1, y1, x2, y2);
    else
        DrawDashedRectOutline(x1, y1, x2, y2);
}

// Each 8-pixel step holds a dash in each grey, and the greys swap from tick to tick. Only dashes
// that fit whole are drawn: from 0 to 18 the last one ends at 16.
void ucViewport::DrawDashedRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (st_.AntsPhase > 1)
        st_.AntsPhase = 0;
    const int32_t first = st_.AntsPhase == 0 ? 0x606060 : 0xC0C0C0;
    const int32_t second = st_.AntsPhase == 0 ? 0xC0C0C0 : 0x606060;
    using K = ui::Canvas::LineKind;
    for (int32_t x = x1; x <= x2; x += 8) {
        if (x + 4 <= x2) {
            picDisp.Line(x, y1, x + 4, y1, first, K::Box);
            picDisp.Line(x, y2, x + 4, y2, first, K::Box);
            if (x + 8 <= x2) {
                picDisp.Line(x + 5, y1, x + 8, y1, second, K::Box);
                picDisp.Line(x + 5, y2, x + 8, y2, second, K::Box);
            }
        }
    }
    for (int32_t y = y1; y <= y2; y += 8) {
        if (y + 4 <= y2) {
            picDisp.Line(x2, y, x2, y + 4, first, K::Box);
            picDisp.Line(x1, y, x1, y + 4, first, K::Box);
            if (y + 8 <= y2) {
                picDisp.Line(x2, y + 5, x2, y + 8, second, K::Box);
                picDisp.Line(x1, y + 5, x1, y + 8, second, K::Box);
            }
        }
    }
    ++st_.AntsPhase;
}

void ucViewport::DrawPatternOvalOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const gdi::HRGN rgn = gdi::CreateEllipticRgn(x1, y1, x2, y2);
    if (!rgn)
        return;
    // FrameWithAnts clamps the phase but never wraps it, so without this reset the outline would
    // stay on pattern 3.
    if (st_.AntsPhase > 3)
        st_.AntsPhase = 0;
    FrameWithAnts(rgn);
    gdi::DeleteObject(rgn);
}

// Patterns are built on first use and kept in imgRgnBrush; a failed one stays null, draws nothing
// and is tried again at its next turn. The caller still owns `rgn` and must delete it.
void ucViewport::FrameWithAnts(gdi::HRGN rgn) {
    const size_t phase = size_t(std::clamp<int16_t>(st_.AntsPhase, 0, 3));
    if (imgRgnBrush[phase] == nullptr)
        imgRgnBrush[phase] = AntPattern(int(phase));
    FrameWithPattern(picDisp.hDC(), rgn, imgRgnBrush[phase].get());
    picDisp.widget()->update();
    ++st_.AntsPhase;
}

// ---- masks --------------------------------------------------------------------------------------------
void ucViewport::CutRegionOval(clsDIB &inDIB, int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2,
                               int32_t inColor) {
    if (!inDIB.DIBhDIB())
        return;
    // The oval is fitted to the clamped box: x from -20 to 100 gives an oval 100 wide, not a
    // cropped one of 120.
    inX1 = std::max(inX1, 0);
    inY1 = std::max(inY1, 0);
    inX2 = std::min(inX2, inDIB.DIBWidth());
    inY2 = std::min(inY2, inDIB.DIBHeight());
    const gdi::HRGN rgn = gdi::CreateEllipticRgn(inX1, inY1, inX2, inY2);
    if (!rgn)
        return;
    const gdi::HBRUSH br = gdi::CreateSolidBrush(gdi::COLORREF(inColor));
    gdi::FillRgn(inDIB.DIBhDC(), rgn, br);
    gdi::DeleteObject(br);
    gdi::DeleteObject(rgn);
}

void ucViewport::ClearAreasOutsideImageShape(clsDIB &inDIB, clsDIB &inDIBmask, int32_t inColor) {
    ::ClearAreasOutsideImageShape(inDIB, inDIBmask, inColor);
}
