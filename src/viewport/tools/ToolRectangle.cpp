/*
 * Turns a mouse drag into a rectangle, first as a rubber band on the view and then as pixels in
 * the image. Press stores both ends of the drag in the ViewportState, Move overwrites the second
 * end and redraws the band, and Release works from those stored corners rather than from its own
 * coordinates. StrokeInProgress ties the three together: Move and Release do nothing until a press
 * has set it. Release converts view to image pixels and picks a raster routine by style, fill and
 * opacity. The blended and gradient routes also use the viewport's spare bitmaps, so their copies
 * must be made before the image is painted over.
 */
#include "viewport/tools/ToolRectangle.h"

#include "core/basGDIProc.h"
#include "platform/sys/Numbers.h"
#include "viewport/raster/ToolOvals.h"
#include "viewport/ucViewport.h"

#include <algorithm>
#include <cmath>
#include <utility>

// ---- raster routines ----------------------------------------------------------------------------

void PaintRectangleOutline(ToolPixels &tp, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour,
                           int32_t width) {
    // Each side starts where the previous one ended, so the nib covers all four corners.
    tp.PaintNibLine(x1, y1, x2, y1, colour, width, false);
    tp.PaintNibLine(x2, y1, x2, y2, colour, width, false);
    tp.PaintNibLine(x2, y2, x1, y2, colour, width, false);
    tp.PaintNibLine(x1, y2, x1, y1, colour, width, false);
}

void PaintSolidRectangle(clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    PixelArrayView v;
    MapDIBToPixelArray(v, dib);
    if (!v.attached())
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int32_t W = v.width(), H = v.height();
    // Red sits in the low byte of the colour: 0x0000FF gives r = 255, g = 0, b = 0.
    const uint8_t b = uint8_t((colour >> 16) & 0xFF), g = uint8_t((colour >> 8) & 0xFF),
                  r = uint8_t(colour & 0xFF);
    // Clipping happens in the loop bounds, so a rectangle wholly outside the image runs no
    // iteration.
    for (int32_t y = std::max(0, y1); y <= std::min(H - 1, y2); ++y) {
        // The pixel array holds its rows bottom up: in an image 150 high, y 10 is row 139.
        BGRA *row = v.row(H - 1 - y);
        for (int32_t x = std::max(0, x1); x <= std::min(W - 1, x2); ++x)
            row[x].b = b, row[x].g = g, row[x].r = r;
    }
}

void BlendRectangleOpacity(clsDIB &dib, clsDIB &snap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t opacity) {
    BlendOvalOpacity(
        dib, snap, OvalBox{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, opacity);
    snap.ClearUp();
}

// The inner corner shrinks with the border but stops at half the outer diameter: d = 12 gives 9
// for b = 3, and 6 for b = 8.
int32_t RoundedInnerDiameter(int32_t d, int32_t b) {
    return b >= d / 2 ? d / 2 : d - b;
}

void PaintRoundedRectangle(clsDIB &dib, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d,
                           bool filled, int32_t b, bool sharpInside, int32_t colour) {
    if (!dib.DIBhDIB())
        return;
    const gdi::HRGN shape = gdi::CreateRoundRectRgn(x1, y1, x2, y2, d, d);
    if (!shape)
        return;
    if (!filled) {
        const int32_t c = RoundedInnerDiameter(d, b);
        const gdi::HRGN inner = b >= 10 && sharpInside
                                    ? gdi::CreateRectRgn(x1 + b, y1 + b, x2 - b, y2 - b)
                                    : gdi::CreateRoundRectRgn(x1 + b, y1 + b, x2 - b, y2 - b, c, c);
        if (inner) {
            // Cutting the inner region out of the shape leaves only the border, so the single
            // FillRgn below serves both kinds.
            gdi::CombineRgn(shape, shape, inner, gdi::RGN_DIFF);
            gdi::DeleteObject(inner);
        }
    }
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(colour & 0xFFFFFF));
    gdi::FillRgn(dib.DIBhDC(), shape, brush);
    gdi::DeleteObject(brush);
    // Regions and brushes are GDI handles owned by this routine; each has to be deleted or it
    // leaks with every rectangle.
    gdi::DeleteObject(shape);
}

void TakeImageSnapshot(ucViewport &v) {
    if (v.DIBsnap.CreateBlankDIB(v.DIB.DIBWidth(), v.DIB.DIBHeight(), 32, 0xFFFFFF))
        v.DIB.PaintFromDIBtoDIB(v.DIB, v.DIBsnap);
}

namespace {

// A copy of (x, y, w, h) of `from` in a new white w x h bitmap.
bool CopyArea(clsDIB &to, clsDIB &from, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!to.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        return false;
    gdi::BitBlt(to.DIBhDC(), 0, 0, w, h, from.DIBhDC(), x, y, gdi::SRCCOPY);
    return true;
}

} // namespace

bool PrepareGradientHandOver(ucViewport &v, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2, int32_t grow,
                             bool bold, const std::function<void(int32_t width)> &drawMask) {
    clsDIB &dib = v.DIB, &kept = v.ScratchDIB, &boldMask = v.ScratchDIB2;
    if (!dib.DIBhDIB())
        return false;
    const int32_t W = dib.DIBWidth(), H = dib.DIBHeight();
    // The image must be in `kept` before it is whitened, since drawMask paints into the image
    // bitmap itself.
    if (!CopyArea(kept, dib, 0, 0, W, H) || !dib.CreateBlankDIB(W, H, 32, 0xFFFFFF))
        return false;
    if (bold) {
        drawMask(2);
        CopyArea(boldMask, dib, 0, 0, W, H);
        // White again, or the two-pixel outline would show through in the real mask.
        dib.CreateBlankDIB(W, H, 32, 0xFFFFFF);
    }
    // -1 stands for the real width, which only the caller's function knows.
    drawMask(-1);
    // Growing comes after the drawing and affects only the copied area. A one-pixel outline 20, 30
    // - 60, 70 with grow 6 becomes 14, 24 - 66, 76, which is 53 x 53 because both edges count.
    x1 = std::max(0, x1 - grow), y1 = std::max(0, y1 - grow);
    x2 = std::min(W - 1, x2 + grow), y2 = std::min(H - 1, y2 + grow);
    const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w > 0 && h > 0) {
        CopyArea(v.DIBregion, kept, x1, y1, w, h);
        CopyArea(v.DIBmask, dib, x1, y1, w, h);
        if (bold)
            CopyArea(v.DIBsnap, boldMask, x1, y1, w, h);
    }
    boldMask.ClearUp();
    // The image comes back as it was.
    dib.CreateBlankDIB(W, H, 32, 0xFFFFFF);
    gdi::BitBlt(dib.DIBhDC(), 0, 0, W, H, kept.DIBhDC(), 0, 0, gdi::SRCCOPY);
    kept.ClearUp();
    return true;
}

void DrawRubberBandBox(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (v.UseAlternativeRegionMarquee()) {
        v.ClearDispOverlay();
        v.DrawDashedRectOutline(x1, y1, x2, y2);
        return;
    }
    v.picDisp.setDrawMode(ui::vbInvert);
    v.picDisp.setDrawStyle(ui::vbDot);
    v.picDisp.Line(x1, y1, x2, y2, -1, ui::Canvas::LineKind::Box);
    // The canvas is shared, so the normal pen mode and style are put back for whatever draws next.
    v.picDisp.setDrawMode(ui::vbCopyPen);
    v.picDisp.setDrawStyle(ui::vbSolid);
}

void ShowRectanglePreview(ucViewport &v, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    DrawRubberBandBox(v, x1, y1, x2, y2);
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    // At least 1, as it divides below. At zoom 2 without scrolling, view x 61 is reported as image
    // x 30.
    const int32_t m = std::max<int32_t>(v.Magnify(), 1);
    v.DispMeasureRectangle(x1 / m + sx, y1 / m + sy, x2 / m + sx, y2 / m + sy);
}

// ---- the tool ---------------------------------------------------------------------------------------

void ToolRectangle::Press(ToolEngine &e, int16_t, int16_t, float X, float Y) {
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    const int32_t m = v.Magnify();
    e.StrokeInProgress = true;
    // Both ends start on the same point, so a click without a move leaves an empty span that
    // Release rejects.
    s.DragX1 = s.DragX2 = SnapViewValue(X, m);
    s.DragY1 = s.DragY2 = SnapViewValue(Y, m);
    float snapX = 0, snapY = 0;
    SnapViewPoint(X, Y, 1, m, snapX, snapY);
    s.LineX1 = s.LineX2 = snapX;
    s.LineY1 = s.LineY2 = snapY;
}

void ToolRectangle::Move(ToolEngine &e, int16_t, int16_t Shift, float &X, float &Y) {
    if (!e.StrokeInProgress)
        return;
    ucViewport &v = e.View();
    ViewportState &s = v.state();
    const int32_t m = v.Magnify();
    // The marquee variant clears the overlay itself in DrawRubberBandBox. The inverted box needs
    // it done here, before the early return, so that dragging back to the start removes the old
    // box.
    if (!v.UseAlternativeRegionMarquee())
        v.ClearDispOverlay();
    s.DragX2 = SnapViewValue(X, m);
    s.DragY2 = SnapViewValue(Y, m);
    SnapViewPoint(X, Y, 1, m, s.LineX2, s.LineY2);
    if (s.LineX2 == s.LineX1 && s.LineY2 == s.LineY1)
        return;
    // Any of the three modifier bits squares the drag. The change has to land in the stored
    // corners, because Release reads them from there.
    if (Shift & 7)
        e.ConstrainShapeDragToSquare();
    ShowRectanglePreview(v, num::CLng(s.DragX1), num::CLng(s.DragY1), num::CLng(s.DragX2),
                         num::CLng(s.DragY2));
}

bool ToolRectangle::Release(ToolEngine &e, bool, bool right, int16_t, float, float) {
    ucViewport &v = e.View();
    if (!e.StrokeInProgress)
        return false;
    e.StrokeInProgress = false;
    // Repainting comes before the right-button test, so a cancelled drag loses its band too.
    v.RenderViewport();
    if (right)
        return false;
    const ViewportState &s = v.state();
    const int32_t m = v.Magnify();
    int32_t sx = 0, sy = 0;
    v.GetVisibleStartInfo(sx, sy);
    int32_t x1 = ViewToImageValue(s.DragX1, m, sx), y1 = ViewToImageValue(s.DragY1, m, sy);
    int32_t x2 = ViewToImageValue(s.DragX2, m, sx), y2 = ViewToImageValue(s.DragY2, m, sy);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Both spans must be tiny to be dropped: 20, 20 - 21, 21 draws nothing, while 20, 20 - 22, 20
    // gives a flat line of three pixels.
    if (x2 - x1 <= 1 && y2 - y1 <= 1)
        return false;
    const bool filled = v.CanvasOp() == 8;
    const int16_t type = v.RectangleType();
    const int32_t size = v.BrushSize(), colour = v.ColorToUse();
    const int16_t opacity = v.RectangleOpacity();
    // A filled shape of brush size 5 dragged over 10 - 40 covers 8 - 42. The plain outline is left
    // out because its nib is centred on the edges and already reaches outward.
    if (type == 1 || type == 2 || filled)
        e.InflateRectForBrush(x1, y1, x2, y2, size);
    ToolPixels &tp = e.Pixels();
    if (type == 0) {
        // 50 percent is 127.5, rounded to the even 128; 99 percent is 252. Only full opacity
        // reaches 255 and takes the plain routines, which also serve when GDI+ is absent and then
        // ignore the opacity.
        const int32_t alpha = num::CLng(opacity * 255.0 / 100.0);
        if (v.GDIplusAvailable() && alpha < 255) {
            GdipDrawRectangleAA(v.DIB, x1, y1, x2, y2, size, colour, alpha, filled);
            v.RenderViewport();
        } else if (filled) {
            PaintSolidRectangle(v.DIB, x1, y1, x2, y2, colour);
            v.RenderViewport();
        } else {
            PaintRectangleOutline(tp, x1, y1, x2, y2, colour, size);
            v.RenderViewport();
        }
        return true;
    }
    if (type == 1 || type == 2) {
        const bool blend = opacity < 100;
        // The snapshot must precede the painting, as the blend finds the shape by comparing the
        // two.
        if (blend)
            TakeImageSnapshot(v);
        PaintRoundedRectangle(v.DIB, x1, y1, x2, y2, type == 1 ? 12 : 30, filled, size,
                              v.SharpCornersInsideUnfilledRectangle(), colour);
        if (blend)
            BlendRectangleOpacity(v.DIB, v.DIBsnap, x1, y1, x2, y2, opacity);
        v.RenderViewport();
        return true;
    }
    // The gradient style (and any later one): the host fills the shape through the mask.
    const int32_t grow = filled ? size / 2 + 5 : size + 5;
    // Only a one-pixel outline gets the extra two-pixel mask.
    const bool bold = !filled && size == 1;
    const int32_t r1 = x1, r2 = y1, r3 = x2, r4 = y2;
    if (!PrepareGradientHandOver(v, x1, y1, x2, y2, grow, bold, [&](int32_t w) {
            if (filled)
                PaintSolidRectangle(v.DIB, r1, r2, r3, r4, 0);
            else
                PaintRectangleOutline(tp, r1, r2, r3, r4, 0, w < 0 ? size : w);
        }))
        return false;
    v.ViewportResize();
    // The band was wiped at the start of the release; it is drawn again after the resize, before
    // the host is notified.
    ShowRectanglePreview(v, num::CLng(s.DragX1), num::CLng(s.DragY1), num::CLng(s.DragX2),
                         num::CLng(s.DragY2));
    v.NotifyToGetGradientRectangle(x1, y1, x2, y2);
    // False although the shape was accepted: the image is unchanged here, and the host paints it
    // and keeps the undo step.
    return false;
}
