// Flood fill: the four-connected area around a start pixel, bounded by a border colour
// (FLOODFILLBORDER) or made of one surface colour (FLOODFILLSURFACE), painted with the selected
// brush through the binary raster operation. Colours are compared as the bitmap stores them (a
// colour is first taken to the nearest the bitmap can hold). The fill stays inside the clip
// region and the bitmap.
#include "platform/gdi/gdi_draw_internal.h"

#include <algorithm>

namespace gdi {

using namespace detail;

bool ExtFloodFill(HDC hdc, int x, int y, COLORREF color, unsigned type) {
    DCObj *dc = FindDC(hdc);
    DrawDC *d = Draw(hdc);
    if (!dc || !d || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE))
        return false;
    Bitmap *bm = DCBitmap(dc);
    if (!bm)
        return false;
    const RECT lim = TargetLimit(dc, *d);
    const PtF p = Transform(*d).map(x, y);
    const int32_t sx = ToDev(p.x), sy = ToDev(p.y);
    if (sx < lim.left || sx >= lim.right || sy < lim.top || sy >= lim.bottom)
        return false;
    if (d->hasClip && !d->clip.contains(sx, sy))
        return false;
    const uint32_t key = NativeToArgb(*bm, BrushColorToNative(*bm, color)) & 0xFFFFFF;
    const int32_t w = lim.right - lim.left, h = lim.bottom - lim.top;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    // one bit per pixel of the limit: fillable and not yet taken
    std::vector<uint8_t> open(size_t(w) * size_t(h), 0);
    for (int32_t yy = 0; yy < h; ++yy) {
        ReadRow(*bm, lim.top + yy, lim.left, w, row.data());
        uint8_t *o = open.data() + size_t(yy) * size_t(w);
        for (int32_t xx = 0; xx < w; ++xx) {
            const bool same = (NativeToArgb(*bm, row[size_t(xx)]) & 0xFFFFFF) == key;
            o[xx] = (type == FLOODFILLSURFACE) == same ? 1 : 0;
        }
    }
    if (d->hasClip) {
        const Region outside =
            CombineRegions(Region::FromRect(lim.left, lim.top, lim.right, lim.bottom), d->clip, RGN_DIFF);
        for (const Band &b : outside.bands)
            for (int32_t yy = b.y0; yy < b.y1; ++yy)
                for (size_t k = 0; k + 1 < b.xs.size(); k += 2)
                    std::fill(open.begin() + (int64_t(yy - lim.top) * w + (b.xs[k] - lim.left)),
                              open.begin() + (int64_t(yy - lim.top) * w + (b.xs[k + 1] - lim.left)),
                              uint8_t(0));
    }
    auto at = [&](int32_t xx, int32_t yy) -> uint8_t & { return open[size_t(yy) * size_t(w) + size_t(xx)]; };
    const int32_t x0 = sx - lim.left, y0 = sy - lim.top;
    if (!at(x0, y0))
        return false;
    SpanBuilder sb(lim);
    std::vector<std::pair<int32_t, int32_t>> stack{{x0, y0}};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        if (!at(cx, cy))
            continue;
        int32_t l = cx, r = cx;
        while (l > 0 && at(l - 1, cy))
            --l;
        while (r + 1 < w && at(r + 1, cy))
            ++r;
        for (int32_t i = l; i <= r; ++i)
            at(i, cy) = 0;
        sb.add(lim.top + cy, int64_t(lim.left) + l, int64_t(lim.left) + r + 1);
        for (int32_t ny : {cy - 1, cy + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int32_t i = l; i <= r; ++i) {
                if (at(i, ny)) {
                    if (!inRun)
                        stack.emplace_back(i, ny);
                    inRun = true;
                } else {
                    inRun = false;
                }
            }
        }
    }
    PaintBrush(dc, *d, sb.finish(), FindBrush(dc->brush));
    return true;
}

bool FloodFill(HDC hdc, int x, int y, COLORREF color) {
    return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}

} // namespace gdi
