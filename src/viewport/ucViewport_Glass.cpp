// The magnifying glass: a round lens painted into DIB over a snapshot of the image (DIBsnap), and
// the drop of files onto the canvas.
#include "viewport/ucViewport.h"

#include "core/basQvMainPro.h"

#include <cmath>

namespace {
// Shows and moves the lens by rewriting DIB itself. ToggleMagnifyGlass copies DIB into DIBsnap,
// sizes ScratchDIB to the lens and sets the start box and drag limits. DrawMagnifyGlass then puts
// the snapshot back, has StretchGlassSource enlarge a part of it into ScratchDIB, and merges that
// into DIB through the DIBGlass template. Switching off copies the snapshot over the lens. The
// drop handlers are separate and pass an accepted first file to doLoadFileByDragDrop.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}

// Neither x nor y is checked here, so callers must keep them inside d, which must have 4 bytes per
// pixel.
uint8_t *Pixel(clsDIB &d, int32_t x, int32_t y) {
    const int32_t row = d.BottomUp() ? y : d.DIBHeight() - 1 - y;
    return d.DIBBitsPtr() + size_t(row) * size_t(d.BytesPerScanline()) + size_t(x) * 4;
}
} // namespace

void ucViewport::ToggleMagnifyGlass(bool inOn) {
    if (!inOn) {
        if (DIBsnap.DIBhDIB()) {
            blitDIB(DIBsnap, DIB, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
            ViewportPicPaint();
        }
        return;
    }
    if (!hasImage())
        return;
    const int32_t W = DIB.DIBWidth(), H = DIB.DIBHeight();
    const int32_t GW = st_.GlassWidth, GH = st_.GlassHeight;
    // A glass 200 wide needs an image at least 40 wide; the same share holds for the height.
    if (W < 0.2 * GW || H < 0.2 * GH)
        return;
    if (!DIBsnap.CreateBlankDIB(W, H, 32, 0xFFFFFF, false))
        return;
    blitDIB(DIB, DIBsnap, 0, 0, W, H, 0, 0, gdi::SRCCOPY);
    ScratchDIB.CreateBlankDIB(GW, GH, 32, 0xFFFFFF, false);
    // With W 500 and GW 200 the lens's left edge may run from -400 to 300 + 400 = 700.
    st_.DragMinX = -(float(W) * 0.8f);
    st_.DragMinY = -(float(H) * 0.8f);
    st_.DragMaxX = float(W - GW) - st_.DragMinX;
    st_.DragMaxY = float(H - GH) - st_.DragMinY;
    // A lens wider than the image starts centred on it: W 100 and GW 200 give -50.
    st_.DragX1 = W < GW ? float(W - GW) / 2.0f : 0.0f;
    st_.DragY1 = H < GH ? float(H - GH) / 2.0f : 0.0f;
    st_.DragX2 = st_.DragX1 + float(GW - 1);
    st_.DragY2 = st_.DragY1 + float(GH - 1);
    ResetDragPoints(st_.DragX1, st_.DragY1);
    DrawMagnifyGlass();
}

void ucViewport::DrawMagnifyGlass() {
    if (!hasImage() || magnifyGlassFactor_ < 1)
        return;
    const int32_t W = DIB.DIBWidth(), H = DIB.DIBHeight();
    const int32_t GW = st_.GlassWidth, GH = st_.GlassHeight;
    if (W < 0.2 * GW || H < 0.2 * GH)
        return;
    // The merge reads DIBGlass and ScratchDIB at the same i and j, so their sizes must match.
    if (DIBGlass.DIBWidth() != ScratchDIB.DIBWidth() || DIBGlass.DIBHeight() != ScratchDIB.DIBHeight() ||
        !ScratchDIB.DIBhDIB() || !DIBsnap.DIBhDIB())
        return;
    RefreshVisibleStart();
    const double gx = double(st_.DragX1) / magnify_ + st_.VisibleStartX;
    const double gy = double(st_.DragY1) / magnify_ + st_.VisibleStartY;
    st_.RegionImageX = Rounded(gx);
    st_.RegionImageY = Rounded(gy);
    // The snapshot must go back before the stretch: it wipes the lens drawn last time, and
    // StretchGlassSource reads from DIB.
    blitDIB(DIBsnap, DIB, 0, 0, W, H, 0, 0, gdi::SRCCOPY);
    StretchGlassSource(ScratchDIB);
    const uint32_t key = uint32_t(st_.GlassKeyColor);
    for (int32_t j = 0; j < GH; ++j) {
        const int32_t ty = Rounded(gy + j);
        if (ty < 0 || ty > H - 1)
            continue;
        for (int32_t i = 0; i < GW; ++i) {
            const int32_t tx = Rounded(gx + i);
            if (tx < 0 || tx > W - 1)
                continue;
            const uint8_t *t = Pixel(DIBGlass, i, j);
            // The stored bytes run blue, green, red; they are turned round here so that red is
            // lowest, as the comparison with the key needs.
            const uint32_t c = uint32_t(t[2]) | uint32_t(t[1]) << 8 | uint32_t(t[0]) << 16;
            if (c == key)
                continue;
            // Key-coloured pixels were skipped and keep the image, which gives the lens its
            // outline. White marks the window onto the enlarged picture; other colours are drawn
            // as they stand.
            const uint8_t *src = c == 0xFFFFFF ? Pixel(ScratchDIB, i, j) : t;
            uint8_t *d = Pixel(DIB, tx, ty);
            d[0] = src[0];
            d[1] = src[1];
            d[2] = src[2];
        }
    }
    ViewportPicPaint();
}

void ucViewport::StretchGlassSource(clsDIB &d) {
    RefreshVisibleStart();
    const int32_t GW = st_.GlassWidth, GH = st_.GlassHeight;
    const int32_t sw = Rounded(double(GW) / magnifyGlassFactor_),
                  sh = Rounded(double(GH) / magnifyGlassFactor_);
    // Centres the smaller source under the lens: DragX1 40, GW 200, a factor of 2 and no scroll
    // offset give sw 100 and sx 90, so both are centred on 140.
    const int32_t sx = Rounded(st_.DragX1 + (GW - sw) / 2.0 + st_.VisibleStartX);
    const int32_t sy = Rounded(st_.DragY1 + (GH - sh) / 2.0 + st_.VisibleStartY);
    const int old = gdi::SetStretchBltMode(d.DIBhDC(), gdi::COLORONCOLOR);
    gdi::StretchBlt(d.DIBhDC(), 0, 0, GW, GH, DIB.DIBhDC(), sx, sy, sw, sh, gdi::SRCCOPY);
    gdi::SetStretchBltMode(d.DIBhDC(), old);
    st_.LastPointX = st_.FloatPosX;
    st_.LastPointY = st_.FloatPosY;
}

// ---- file drop ----------------------------------------------------------------------------------------
bool ucViewport::DroppedFileAccepted(const QString &inPath) const {
    if (inPath.size() <= 4)
        return false;
    const QString e = ParseFilePath(inPath, 6);
    // The empty test comes first because contains() is true for an empty string.
    return !e.isEmpty() && fileExtAllowed_.toUpper().contains(e.toUpper());
}

// Only the first path is judged, and Effect is left alone when that one is acceptable.
void ucViewport::picDisp_OLEDragOver(const QStringList &Data, int32_t &Effect, int16_t, int16_t, float, float,
                                     int16_t) {
    if (!(allowDragDropFile_ && !Data.isEmpty() && DroppedFileAccepted(Data.first())))
        Effect = ui::vbDropEffectNone;
}

void ucViewport::picDisp_OLEDragDrop(const QStringList &Data, int32_t &, int16_t, int16_t, float, float) {
    if (!allowDragDropFile_ || Data.isEmpty())
        return;
    QString path = Data.first();
    if (!DroppedFileAccepted(path))
        return;
    doLoadFileByDragDrop(path);
}
