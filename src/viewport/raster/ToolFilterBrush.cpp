/*
 * Lays round dabs that change pixels according to a copy taken just before. FilterPixelsBrush
 * locks the image, clips the disc to the allowed area, lets Pass compute it and unlocks again,
 * once for each pass. FilterPixelsStroke turns pointer positions into a chain of such dabs; since
 * each dab takes a new copy, overlapping dabs add up. Press has to come before Move, which
 * otherwise does nothing.
 */
#include "viewport/raster/ToolFilterBrush.h"

#include "core/basGDIProc.h"
#include "viewport/raster/ToolGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

int32_t FilterPixelsChange(int32_t weight) {
    // Single factors in extended precision: 0.3f x 255 is a little above 76.5 and rounds to 77.
    const float f = weight == 0 ? 0.3f : weight == 1 ? 0.2f : weight == 2 ? 0.1f : 0.05f;
    // The product is taken in double because in float it would land on exactly 76.5, which rounds
    // to the even 76.
    return static_cast<int32_t>(std::nearbyint(double(f) * 255.0));
}

namespace {

// Both ends are inclusive, so x0 == x1 is one column and not an empty box.
struct Box {
    int32_t x0, y0, x1, y1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

uint8_t Clamp(long v) {
    return static_cast<uint8_t>(std::clamp<long>(v, 0, 255));
}

// One pass over the disc of radius r clipped to `box`, reading from the lock's "before" picture.
void Pass(ToolPixels &tp, const Box &box, int32_t x, int32_t y, int32_t r, int32_t type, int32_t weight,
          bool plainAverage) {
    PixelArrayView &img = tp.ImagePixels;
    const SnapshotView &snap = tp.SnapPixels;
    const int32_t H = img.height();
    const int32_t change = type == 2 ? -FilterPixelsChange(weight) : FilterPixelsChange(weight);
    for (int32_t py = box.y0; py <= box.y1; ++py) {
        // Pixel rows are stored bottom-up: m is the memory row of py, and m + 1 is the row above
        // it in the picture.
        const int32_t j = py - y, m = H - 1 - py;
        for (int32_t px = box.x0; px <= box.x1; ++px) {
            const int32_t i = px - x;
            // Keeps i * i + j * j <= r * r. Radius 2 covers 13 pixels, radius 0 just the centre.
            if (i * i + j * j >= r * r + 1)
                continue;
            BGRA &out = img(px, m);
            const BGRA &s = snap(px, m);
            if (type != 0) {
                out.b = Clamp(long(s.b) + change), out.g = Clamp(long(s.g) + change),
                out.r = Clamp(long(s.r) + change);
                continue;
            }
            // Neighbours come from the copy, so pixels already written in this pass do not
            // influence the next ones. These reads are why the box must stay one pixel inside the
            // image for smoothing.
            const BGRA &l = snap(px - 1, m), &rt = snap(px + 1, m), &up = snap(px, m + 1),
                       &dn = snap(px, m - 1);
            auto mix = [&](uint8_t o, int sum) {
                const double a = std::nearbyint(sum / 5.0);
                if (plainAverage || weight == 1)
                    return Clamp(long(a));
                // An old value of 255 among four zeros averages 51; weight 2 gives 0.2 * 255 + 0.8
                // * 51, rounded to 92, and higher weights keep 0.4 of the old value, giving 133.
                const double k = weight == 2 ? 0.2 : 0.4;
                return Clamp(long(std::nearbyint(k * o + (1.0 - k) * a)));
            };
            out.b = mix(s.b, s.b + l.b + rt.b + up.b + dn.b);
            out.g = mix(s.g, s.g + l.g + rt.g + up.g + dn.g);
            out.r = mix(s.r, s.r + l.r + rt.r + up.r + dn.r);
        }
    }
}

} // namespace

void FilterPixelsBrush(ToolPixels &tp, int32_t x, int32_t y, int32_t size, int32_t type, int32_t weight,
                       bool wholeSnapshot) {
    const int32_t r = size / 2;
    // The lock is taken anew for each pass, so the second one smooths the result of the first.
    const int passes = (type == 0 && weight == 0) ? 2 : 1;
    for (int n = 0; n < passes; ++n) {
        // The "before" picture: the disc's box and the one-pixel ring its smoothing reads.
        if (wholeSnapshot)
            tp.LockDIBBits(0);
        else
            tp.LockDIBBitsRect(0, x - r - 1, y - r - 1, x + r + 1, y + r + 1);
        if (!tp.Locked())
            return;
        const int32_t W = tp.ImagePixels.width(), H = tp.ImagePixels.height();
        // The allowed area: smoothing needs all four neighbours.
        const int32_t hiX = type == 0 ? W - 2 : W - 1, hiY = type == 0 ? H - 2 : H - 1;
        // On an image 20 wide, centre 19 with radius 2 gives columns 17 to 19, or 17 to 18 when
        // smoothing.
        const Box box{std::max(1, x - r), std::max(1, y - r), std::min(hiX, x + r), std::min(hiY, y + r)};
        if (!box.empty())
            Pass(tp, box, x, y, r, type, weight, passes == 2);
        // Unlocks before the empty test, so that early return does not leave the image locked.
        tp.UnlockDIBBits();
        if (box.empty())
            return;
    }
}

void FilterPixelsStroke::Press(int32_t ix, int32_t iy) {
    FilterBrushing = true;
    CurPointX = ix, CurPointY = iy;
    FilterPixelsBrush(tp_, CurPointX, CurPointY, BrushSize + 2, FilterPixelsType, FilterPixelsWeight);
    if (tp_.RefreshViewFromDIB)
        tp_.RefreshViewFromDIB();
    LastPointX = CurPointX, LastPointY = CurPointY;
}

int32_t FilterPixelsStroke::Move(int32_t ix, int32_t iy, bool shift, bool ctrl) {
    if (!FilterBrushing)
        return 0;
    // A locked axis keeps the value of the previous move, not that of the press.
    if (!shift)
        CurPointX = ix;
    if (!ctrl)
        CurPointY = iy;
    const ToolPoint last{LastPointX, LastPointY}, cur{CurPointX, CurPointY};
    const int32_t d = PointDistance(last, cur);
    int32_t dabs = 0;
    if (d == 1) {
        FilterPixelsBrush(tp_, CurPointX, CurPointY, BrushSize + 2, FilterPixelsType, FilterPixelsWeight);
        dabs = 1;
    } else {
        // Starts at 1 because the last point already has its dab; a distance of 0 lays none.
        for (int32_t i = 1; i <= d; ++i) {
            const ToolPoint p = PointAlongSegment(last, cur, i);
            FilterPixelsBrush(tp_, p.x, p.y, BrushSize + 2, FilterPixelsType, FilterPixelsWeight);
            ++dabs;
        }
    }
    // One refresh serves all dabs of the move.
    if (tp_.RefreshViewFromDIB)
        tp_.RefreshViewFromDIB();
    LastPointX = CurPointX, LastPointY = CurPointY;
    return dabs;
}
