// The slant window: four directions, a slope of 5 to 35 per cent of the side.
#include "dialogs/geometry/frmQvSlant.h"

#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "dialogs/geometry/GeometryLines.h"
#include "platform/sys/Numbers.h"

#include <cmath>
#include <cstring>
#include <vector>

// Slants the work image by enlarging one side and shifting its columns or rows along a straight
// edge, with white in the uncovered corners. The position in the direction list is the code that
// SlantedSize, SlantImage and SlantStrips branch on: 0 and 2 shift columns downward and add
// height, 1 and 3 shift rows to the right and add width. SlantImage draws into a scratch image of
// the enlarged size, through GDI+ when it is available and otherwise through SlantStrips, and then
// replaces the work image.
frmQvSlant::frmQvSlant()
    : ShapeDialog(QStringLiteral("frmQvSlant"), QStringLiteral("Slant Image"), QStringLiteral("ucViewportA1"),
                  QStringLiteral("Orig size:   "), true),
      cboDirection(picContainer, QStringLiteral("cboDirection"), 2),
      cboSlopeAdj(picContainer, QStringLiteral("cboSlopeAdj"), 2),
      lblDirection(picContainer, QStringLiteral("lblDirection")),
      lblSlopeAdj(picContainer, QStringLiteral("lblSlopeAdj")),
      lblSlopeUnit(picContainer, QStringLiteral("lblSlopeUnit")) {
    AddOption(cboDirection, lblDirection, QStringLiteral("Direction"), 170);
    AddOption(cboSlopeAdj, lblSlopeAdj, QStringLiteral("Adj"), 56);
    lblSlopeUnit.setCaption(QStringLiteral("% of w or h"));
    lblSlopeUnit.Move(cboSlopeAdj.Left() + cboSlopeAdj.Width() + 4, 24, 80, 16);
}

void frmQvSlant::FillOptions() {
    cboDirection.Clear();
    // The order is fixed by the direction codes, so an entry cannot be moved without changing each
    // branch on them.
    for (const char *d :
         {"Slant right downward", "Slant top rightward", "Slant left downward", "Slant bottom rightward"})
        cboDirection.AddItem(QString::fromLatin1(d));
    cboDirection.setListIndex(0);
    cboSlopeAdj.Clear();
    for (int p = 5; p <= 35; ++p)
        cboSlopeAdj.AddItem(QString::number(p));
    // The list starts at 5, so index 10 selects 15 per cent.
    cboSlopeAdj.setListIndex(10);
}

// Adds the slope's share to the one side that grows: 200 x 100 at 15 gives 200 x 115 for
// directions 0 and 2, and 230 x 100 for 1 and 3.
std::pair<int64_t, int64_t> frmQvSlant::SlantedSize(int32_t w, int32_t h, int32_t inDirection,
                                                    int32_t inSlope) {
    // The float matters near halves: 5 / 100 is slightly above 0.05 as a float, so a height of 50
    // gives just over 52.5 and becomes 53, where an exact half would round to the even 52.
    const float c = float(inSlope) / 100.0f;
    if (inDirection == 0 || inDirection == 2)
        return {w, int64_t(std::nearbyint(double(h) + double(c) * h))};
    return {int64_t(std::nearbyint(double(w) + double(c) * w)), h};
}

// Uses the same formula as SlantImage, so the size told in advance agrees with the one drawn.
std::pair<int64_t, int64_t> frmQvSlant::ResultSize(int32_t w, int32_t h) const {
    return SlantedSize(w, h, cboDirection.ListIndex(), cboSlopeAdj.Text().toInt());
}

bool frmQvSlant::SlantImage(clsDIB &mDIBwork) {
    // No selection, -1, is drawn as direction 0.
    const int32_t dir = std::max(0, cboDirection.ListIndex());
    const int32_t p = cboSlopeAdj.Text().toInt();
    const int32_t w = mDIBwork.DIBWidth(), h = mDIBwork.DIBHeight();
    const auto [W64, H64] = SlantedSize(w, h, dir, p);
    const int32_t W = int32_t(W64), H = int32_t(H64);
    if (!mDIBscratch.CreateBlankDIB(W, H, 32, 0xFFFFFF)) {
        TellNoMemory();
        return false;
    }
    const gdi::HDC dc = mDIBscratch.DIBhDC();
    gdi::SetStretchBltMode(dc, gdi::COLORONCOLOR);
    if (gGdiPlusAvailable) {
        // One of the two is 0, as a single side grows. The numbers passed below are the target
        // places of the upper left, upper right and lower left corners. For 200 x 100 at 15 in
        // direction 0, dh is 15 and the corners are (0,0), (200,15) and (0,100), so the right edge
        // hangs 15 lower.
        const int32_t dw = std::abs(w - W), dh = std::abs(h - H);
        switch (dir) {
        case 0:
            GdipDrawImageParallelogram(mDIBwork, mDIBscratch, 0, 0, W, dh, 0, H - dh);
            break;
        case 1:
            GdipDrawImageParallelogram(mDIBwork, mDIBscratch, dw, 0, W, 0, 0, H);
            break;
        case 2:
            GdipDrawImageParallelogram(mDIBwork, mDIBscratch, 0, dh, W, 0, 0, H);
            break;
        default:
            GdipDrawImageParallelogram(mDIBwork, mDIBscratch, 0, 0, W - dw, 0, dw, H);
            break;
        }
    } else {
        SlantStrips(mDIBwork, mDIBscratch, dir, p);
    }
    const bool made = ReplaceWork(mDIBwork, W, H, false);
    // Cleared before the result is looked at, so the scratch image is not kept after a failed
    // replacement either.
    mDIBscratch.ClearUp();
    if (!made)
        return false;
    ucViewportA1.ViewportResize();
    ShowNewSize(W, H);
    return true;
}

// Copies whole pixels without blending. A guide line runs from the unshifted end to the shifted
// one, or the reverse for direction 2, and each column or row takes its shift from the point at
// its own distance along that line.
void frmQvSlant::SlantStrips(clsDIB &inSource, clsDIB &ioScratch, int32_t inDirection, int32_t inSlope) {
    const int32_t w = inSource.DIBWidth(), h = inSource.DIBHeight(), p = inSlope;
    const bool columns = inDirection == 0 || inDirection == 2;
    // The full shift at the far end: 15 for a height of 100 at 15 per cent.
    const int32_t d = num::CLng(double(columns ? h : w) * p / 100.0);
    gdi::POINT start{0, 0}, aim{0, 0};
    switch (inDirection) {
    case 0:
        start = {0, 0}, aim = {w, d};
        break;
    case 1:
        start = {0, h}, aim = {d, 0};
        break;
    case 2:
        start = {0, d}, aim = {w, 0};
        break;
    default:
        start = {0, 0}, aim = {d, h};
        break;
    }
    const double gx = double(aim.x) - start.x, gy = double(aim.y) - start.y;
    const int32_t L = num::CLng(std::sqrt(gx * gx + gy * gy));
    const gdi::POINT E = GetPointAlongLine(start.x, start.y, aim.x, aim.y, L);
    PixelArrayView from, to;
    MapDIBToPixelArray(from, inSource);
    MapDIBToPixelArray(to, ioScratch);
    if (!from.attached() || !to.attached())
        return;
    // Rows as shown, whatever the order in memory.
    const int32_t SW = ioScratch.DIBWidth(), SH = ioScratch.DIBHeight();
    auto srcRow = [&](int32_t y) { return from.row(inSource.BottomUp() ? y : h - 1 - y); };
    auto dstRow = [&](int32_t y) { return to.row(ioScratch.BottomUp() ? y : SH - 1 - y); };
    if (columns) {
        // Column x moves down by its place on the guide line; the copy runs along the rows.
        std::vector<int32_t> down(static_cast<size_t>(w));
        // Looked up once per column here, as the copy below needs the same shifts again for each
        // row.
        for (int32_t x = 0; x < w; ++x)
            down[size_t(x)] = GetPointAlongLine(start.x, start.y, E.x, E.y, x).y;
        for (int32_t y = 0; y < h; ++y) {
            const BGRA *in = srcRow(y);
            for (int32_t x = 0; x < w && x < SW; ++x) {
                const int32_t to_y = y + down[size_t(x)];
                // The shift and the scratch size are rounded by separate calculations, so a pixel
                // could land just outside; this test keeps the write within the image.
                if (to_y >= 0 && to_y < SH)
                    dstRow(to_y)[x] = in[x];
            }
        }
    } else {
        // Rows of direction 1 run from the bottom up, each at its distance from the bottom.
        for (int32_t i = 0; i < h && i < SH; ++i) {
            const int32_t y = inDirection == 1 ? h - 1 - i : i;
            const int32_t right = GetPointAlongLine(start.x, start.y, E.x, E.y, i).x;
            const int32_t n = std::min(w, SW - right);
            // Tested before the cast, because a negative n would turn into a huge byte count.
            if (right >= 0 && n > 0)
                std::memcpy(dstRow(y) + right, srcRow(y), size_t(n) * sizeof(BGRA));
        }
    }
}
