// The filter class's rotation by any angle: a square work area large enough for the source at any
// angle, filled by inverse mapping with nearest or bilinear sampling, then cut down to the painted
// box or fitted to a canvas.
//
// The angle factor of the bitmap members is 0.017453292, a little less than pi / 180, so that a turn
// by 90 degrees is not pixel-exact; the picture-to-picture member uses 3.14159265359 / 180. Both are
// kept as they are: the results of the dialogs that use them depend on them.
#include "effects/clsDIBFilter.h"

#include "effects/clsDIBFilter_internal.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/painting/PictureBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace fx;

namespace {

constexpr double kDegToRadBitmap = 0.017453292;
constexpr double kDegToRadPicture = 3.14159265359 / 180.0;

// The side of the work square: the source's diagonal plus 2, rounded.
int32_t WorkSide(int32_t w, int32_t h) {
    return RoundI(std::sqrt(double(w) * w + double(h) * h) + 2.0);
}

struct RotateJob {
    const BGRA *src; // W x H pixels, row by row in the order the mapping addresses them
    int32_t W, H;
    BGRA *dst; // D x D pixels
    int32_t D;
    double k; // degrees to radians
    int32_t degree;
    bool antialias;
    bool transparent; // source pixels of the screen colour are taken as screen, unsampled
    uint32_t scnKey;  // the screen colour as Bgr() gives it
    BGRA scn;
};

inline int32_t FloorI(float v) {
    const int32_t i = int32_t(v);
    return v < float(i) ? i - 1 : i;
}

// Fills the work square; onRow(y) after each of its rows.
template <class OnRow> void RotateMap(const RotateJob &j, OnRow onRow) {
    const double theta = j.degree * j.k;
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    const double dc = c, ds = s;
    const int32_t half = j.D / 2, w2 = j.W / 2, h2 = j.H / 2;
    const int32_t wMax = j.W - 1, hMax = j.H - 1;
    std::vector<float> sxs(j.D), sys(j.D);
    for (int32_t y = 0; y < j.D; ++y) {
        const int32_t dy = y - half;
        const double sdy = ds * dy, cdy = dc * dy;
        // sx = c dx - s dy + W \ 2 and sy = s dx + c dy + H \ 2 in double, kept in single precision.
        for (int32_t x = 0; x < j.D; ++x) {
            const int32_t dx = x - half;
            sxs[x] = float(dc * dx - sdy + w2);
            sys[x] = float(ds * dx + cdy + h2);
        }
        BGRA *out = j.dst + size_t(y) * j.D;
        for (int32_t x = 0; x < j.D; ++x) {
            const float sx = sxs[x], sy = sys[x];
            const int32_t ix = FloorI(sx), iy = FloorI(sy);
            BGRA &o = out[x];
            if (ix < 0 || ix > wMax || iy < 0 || iy > hMax) {
                o.b = j.scn.b, o.g = j.scn.g, o.r = j.scn.r;
                continue;
            }
            const BGRA *r0 = j.src + size_t(iy) * j.W;
            const BGRA &p00 = r0[ix];
            if (j.transparent && Bgr(p00) == j.scnKey) {
                o.b = j.scn.b, o.g = j.scn.g, o.r = j.scn.r;
                continue;
            }
            if (!j.antialias) {
                o.b = p00.b, o.g = p00.g, o.r = p00.r;
                continue;
            }
            const float fx = sx - float(ix), fy = sy - float(iy);
            const bool right = ix + 1 <= wMax, up = iy + 1 <= hMax;
            const BGRA &p10 = right ? r0[ix + 1] : p00;
            const BGRA &p01 = up ? r0[ix + j.W] : p00;
            const BGRA &p11 = right && up ? r0[ix + 1 + j.W] : p00;
            const float gy = 1.0f - fy, gx = 1.0f - fx;
#if defined(__SSE2__)
            // The same single-precision products and sums for blue, green, red (and the unused
            // fourth byte) in the four lanes; conversions round to nearest, halves to even, and
            // the saturating packs clamp to 0..255.
            const __m128i zero = _mm_setzero_si128();
            auto lanes = [&](const BGRA &p) {
                const __m128i v = _mm_cvtsi32_si128(int32_t(Bgr(p)));
                return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero));
            };
            const __m128 vgy = _mm_set1_ps(gy), vfy = _mm_set1_ps(fy);
            const __m128 a = _mm_cvtepi32_ps(
                _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(vgy, lanes(p00)), _mm_mul_ps(vfy, lanes(p01)))));
            const __m128 b = _mm_cvtepi32_ps(
                _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(vgy, lanes(p10)), _mm_mul_ps(vfy, lanes(p11)))));
            __m128i v =
                _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(gx), a), _mm_mul_ps(_mm_set1_ps(fx), b)));
            v = _mm_packs_epi32(v, v);
            const uint32_t bgr = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
            o.b = uint8_t(bgr), o.g = uint8_t(bgr >> 8), o.r = uint8_t(bgr >> 16);
#else
            auto lerp = [&](uint8_t v00, uint8_t v01, uint8_t v10, uint8_t v11) {
                const float a = float(RoundF(gy * v00 + fy * v01));
                const float b = float(RoundF(gy * v10 + fy * v11));
                return Clamp(RoundF(gx * a + fx * b));
            };
            o.b = lerp(p00.b, p01.b, p10.b, p11.b);
            o.g = lerp(p00.g, p01.g, p10.g, p11.g);
            o.r = lerp(p00.r, p01.r, p10.r, p11.r);
#endif
        }
        onRow(y);
    }
}

BGRA ScreenPixel(int32_t color) {
    return BGRA{uint8_t((color >> 16) & 0xFF), uint8_t((color >> 8) & 0xFF), uint8_t(color & 0xFF), 0};
}

// A picture box's pixels in device order (row 0 at the top), read through its context.
std::vector<BGRA> ReadBox(ui::PictureBox &box, int32_t w, int32_t h) {
    std::vector<BGRA> px(size_t(w) * h);
    const gdi::HDC dc = box.hDC();
    // A box's surface is a 32-bit section: its rows are read in place, as GetPixel reads them.
    gdi::DIBSECTION ds;
    const gdi::HGDIOBJ bmp = gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP);
    if (bmp && gdi::GetObject(gdi::HBITMAP(bmp), ds) && ds.dsBm.bmBitsPixel == 32 && ds.dsBm.bmBits &&
        ds.dsBm.bmWidth >= w && std::abs(ds.dsBm.bmHeight) >= h) {
        const auto *bits = static_cast<const uint8_t *>(ds.dsBm.bmBits);
        const int32_t rows = std::abs(ds.dsBm.bmHeight);
        for (int32_t y = 0; y < h; ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(
                bits + size_t(ds.dsBmih.biHeight < 0 ? y : rows - 1 - y) * size_t(ds.dsBm.bmWidthBytes));
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = row[x]; // 0x00RRGGBB
                px[size_t(y) * w + x] =
                    ScreenPixel(int32_t((v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF)));
            }
        }
        return px;
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = gdi::GetPixel(dc, x, y);
            px[size_t(y) * w + x] = ScreenPixel(int32_t(c & 0xFFFFFF));
        }
    return px;
}

// Gives a picture box an inner size of w x h pixels by changing its outer size by the difference.
void SizeBoxInner(ui::PictureBox &box, int32_t w, int32_t h) {
    const double ux = box.ContainerOf().unitsPerPixelX(), uy = box.ContainerOf().unitsPerPixelY();
    box.setWidth(box.Width() + (w - box.ScaleWidth()) * ux);
    box.setHeight(box.Height() + (h - box.ScaleHeight()) * uy);
}

// Puts the two columns and the two rows of a painted-area search in order.
void Order(int32_t &a, int32_t &b) {
    if (a > b)
        std::swap(a, b);
}

} // namespace

void clsDIBFilter::RotateDIB24_To_DIB24(clsDIB &inDIB1, clsDIB &inDIB2, int32_t inDegree,
                                        int16_t inViewportType, bool inAntialias, int32_t inScnColor,
                                        bool inBottomUp, bool inCenterImage) {
    if (inDIB1.DIBhDIB() == 0)
        return;
    // The same object as source and result: the source is read from a copy, as the result replaces it.
    clsDIB copy;
    clsDIB *source = &inDIB1;
    if (&inDIB1 == &inDIB2) {
        inDIB1.CloneDIB(inDIB1, copy);
        source = &copy;
    }
    PixelArrayView src;
    if (!Map(src, *source))
        return;
    const int32_t W = src.width(), H = src.height();
    const int32_t D = WorkSide(W, H);
    const BGRA scn = ScreenPixel(inScnColor);
    const uint32_t scnKey = BgrOf(inScnColor);
    if (!inDIB2.CreateBlankDIB(D, D, 32, 0xFFFFFF, false))
        return;
    PixelArrayView sq;
    if (!Map(sq, inDIB2))
        return;
    const RotateJob job{src.row(0), W,           H,     sq.row(0), D,  kDegToRadBitmap,
                        inDegree,   inAntialias, false, scnKey,    scn};
    RotateMap(job, [&](int32_t y) { RowProgress(y, D, false); });
    src.detach();
    ui::DoEvents();

    // The painted box of the square, and the trimmed image T: that box on a canvas at least as
    // large as the source, centred.
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    inDIB2.DIBNetPaintedArea(inDIB2, x1, y1, x2, y2, inScnColor, inBottomUp);
    Order(x1, x2), Order(y1, y2);
    x1 = std::clamp(x1, 0, D - 1), x2 = std::clamp(x2, 0, D - 1);
    y1 = std::clamp(y1, 0, D - 1), y2 = std::clamp(y2, 0, D - 1);
    int32_t w = x2 - x1 + 1, h = y2 - y1 + 1, ox = 0, oy = 0;
    if (w < W)
        ox = (W - w) / 2, w = W;
    if (h < H)
        oy = (H - h) / 2, h = H;
    clsDIB T;
    PixelArrayView tv;
    if (!T.CreateBlankDIB(w, h, 32, inScnColor & 0xFFFFFF, false) || !Map(tv, T)) {
        RaiseProgressEnd();
        return;
    }
    const int32_t cols = std::min(D - x1, w - ox), rows = std::min(D - y1, h - oy);
    for (int32_t j = 0; j < rows; ++j) {
        const BGRA *s = sq.row(y1 + j) + x1;
        BGRA *d = tv.row(oy + j) + ox;
        for (int32_t i = 0; i < cols; ++i)
            d[i].b = s[i].b, d[i].g = s[i].g, d[i].r = s[i].r;
    }

    if (inViewportType == 1) {
        sq.detach();
        tv.detach();
        inDIB2.CreateBlankDIB(w, h, 32, 0xFFFFFF, false);
        T.CloneDIB(T, inDIB2);
    } else if (inViewportType == 2) {
        sq.detach();
        tv.detach();
        int32_t bx = 0, by = 0, bw = 0, bh = 0;
        T.GetBestFitPointAndSize(W, H, bx, by, bw, bh, true);
        if (inDIB2.CreateBlankDIB(W, H, 32, inScnColor & 0xFFFFFF, false))
            inDIB2.StretchPaintFromDIBtoDIB(T, inDIB2, inAntialias, bx, by, bw, bh, 0, 0, w, h);
        ui::DoEvents();
    } else if (inCenterImage) {
        sq.detach();
        const int32_t cx = (w - W) / 2, cy = (h - H) / 2;
        PixelArrayView out;
        if (inDIB2.CreateBlankDIB(W, H, 32, inScnColor & 0xFFFFFF, false) && Map(out, inDIB2))
            for (int32_t j = 0; j < H; ++j)
                std::memcpy(out.row(j), tv.row(cy + j) + cx, size_t(W) * 4);
    } else {
        // The part of the square that lies over the source when the two centres coincide.
        clsDIB R;
        PixelArrayView rv;
        if (R.CreateBlankDIB(W, H, 32, inScnColor & 0xFFFFFF, false) && Map(rv, R)) {
            const int32_t offX = W / 2 - D / 2, offY = H / 2 - D / 2;
            for (int32_t y = y1; y <= y2; ++y) {
                const int32_t ry = y + offY;
                if (ry < 0 || ry > H - 1)
                    continue;
                const BGRA *s = sq.row(y);
                BGRA *d = rv.row(ry);
                for (int32_t x = std::max(x1, -offX); x <= std::min(x2, W - 1 - offX); ++x)
                    d[x + offX].b = s[x].b, d[x + offX].g = s[x].g, d[x + offX].r = s[x].r;
            }
            sq.detach();
            inDIB2.CreateBlankDIB(W, H, 32, 0xFFFFFF, false);
            R.CloneDIB(R, inDIB2);
        }
    }
    RaiseProgressEnd();
}

void clsDIBFilter::RotatePic_To_Pic(ui::PictureBox &inPic, ui::PictureBox &inPicDest,
                                    ui::PictureBox &inPicWork, int32_t inDegree, bool inTrimdownBlank,
                                    bool inAntialias, bool isTransparent, int32_t inScnColor,
                                    bool inOrginalSizeAsMin) {
    if (!inPic.Picture())
        return;
    inPicWork.setPicture(nullptr);
    inPicDest.setPicture(nullptr);
    const int32_t W = int32_t(inPic.ScaleWidth()), H = int32_t(inPic.ScaleHeight());
    if (W <= 0 || H <= 0)
        return;
    const int32_t D = WorkSide(W, H);
    SizeBoxInner(inPicWork, D, D);
    inPicWork.setScaleWidth(D);
    inPicWork.setScaleHeight(D);

    const std::vector<BGRA> src = ReadBox(inPic, W, H);
    clsDIB square; // top-down, so that its rows are the work box's device rows
    PixelArrayView sq;
    if (!square.CreateBlankDIB(D, D, 32, 0xFFFFFF, true) || !Map(sq, square))
        return;
    const RotateJob job{src.data(),
                        W,
                        H,
                        sq.row(0),
                        D,
                        kDegToRadPicture,
                        inDegree,
                        inAntialias,
                        isTransparent,
                        BgrOf(inScnColor),
                        ScreenPixel(inScnColor)};
    RotateMap(job, [](int32_t) {});
    gdi::BitBlt(inPicWork.hDC(), 0, 0, D, D, square.DIBhDC(), 0, 0, gdi::SRCCOPY);

    int32_t minX = 0, minY = 0, w = W, h = H, ox = 0, oy = 0;
    if (inTrimdownBlank) {
        const uint32_t key = BgrOf(inScnColor);
        int32_t x0 = D - 1, y0 = D - 1, xm = 0, ym = 0;
        bool any = false;
        for (int32_t y = 0; y < D; ++y) {
            const BGRA *r = sq.row(y);
            for (int32_t x = 0; x < D; ++x)
                if (Bgr(r[x]) != key) {
                    any = true;
                    x0 = std::min(x0, x), xm = std::max(xm, x), y0 = std::min(y0, y), ym = std::max(ym, y);
                }
        }
        if (!any) // nothing turned but screen colour: the whole square
            x0 = y0 = 0, xm = ym = D - 1;
        minX = x0, minY = y0;
        w = std::abs(xm - x0) + 1, h = std::abs(ym - y0) + 1;
        if (inOrginalSizeAsMin) {
            if (w < W)
                ox = RoundI((W - w) / 2.0), w = W;
            if (h < H)
                oy = RoundI((H - h) / 2.0), h = H;
        }
    } else {
        // The source's size, the block of the square centred on the turning centre.
        minX = D / 2 - W / 2, minY = D / 2 - H / 2;
    }
    SizeBoxInner(inPicDest, w, h);
    gdi::BitBlt(inPicDest.hDC(), ox, oy, w, h, inPicWork.hDC(), minX, minY, gdi::SRCCOPY);
    inPicWork.setPicture(nullptr);
}

void clsDIBFilter::RotatePic_To_DIB(ui::PictureBox &inPic, clsDIB &inDIB, int32_t inDegree,
                                    bool inTrimdownBlank, bool inAntialias, bool isTransparent,
                                    int32_t inScnColor, bool inOrginalSizeAsMin, bool inBottomUp) {
    if (!inPic.Picture() || inPic.ScaleWidth() < 5 || inPic.ScaleHeight() < 5)
        return;
    const int32_t W = int32_t(inPic.ScaleWidth()), H = int32_t(inPic.ScaleHeight());
    const int32_t D = WorkSide(W, H);
    const std::vector<BGRA> src = ReadBox(inPic, W, H);
    PixelArrayView sq;
    if (!inDIB.CreateBlankDIB(D, D, 32, 0xFFFFFF, false) || !Map(sq, inDIB))
        return;
    const RotateJob job{src.data(),
                        W,
                        H,
                        sq.row(0),
                        D,
                        kDegToRadBitmap,
                        inDegree,
                        inAntialias,
                        isTransparent,
                        BgrOf(inScnColor),
                        ScreenPixel(inScnColor)};
    RotateMap(job, [&](int32_t y) { RowProgress(y, D); });
    sq.detach();

    if (inTrimdownBlank) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        inDIB.DIBNetPaintedArea(inDIB, x1, y1, x2, y2, 0xFFFFFF, false);
        if (inBottomUp) // rows counted from the top as shown
            y1 = D - 1 - y1, y2 = D - 1 - y2;
        Order(x1, x2), Order(y1, y2);
        int32_t w = x2 - x1 + 1, h = y2 - y1 + 1, ox = 0, oy = 0;
        if (inOrginalSizeAsMin) {
            if (w < W)
                ox = RoundI((W - w) / 2.0), w = W;
            if (h < H)
                oy = RoundI((H - h) / 2.0), h = H;
        }
        clsDIB T;
        if (T.CreateBlankDIB(w, h, 32, 0xFFFFFF, false)) {
            T.PaintFromDIBtoDIB(inDIB, T, ox, oy, w, h, x1, y1);
            if (inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
                inDIB.PaintFromDIBtoDIB(T, inDIB, 0, 0, -1, -1, 0, 0);
        }
    }
    RaiseProgressEnd();
}
