// The perspective window: the far side, a slope of 5 to 35 per cent and a size factor of 0 to 10.
#include "dialogs/geometry/frmQvPerspective.h"

#include "core/DIBViews.h"
#include "dialogs/geometry/GeometryLines.h"
#include "platform/sys/Numbers.h"

#include <cmath>
#include <vector>

frmQvPerspective::frmQvPerspective()
    : ShapeDialog(QStringLiteral("frmQvPerspective"), QStringLiteral("Render perspective"),
                  QStringLiteral("ucViewportA1"), QStringLiteral("Orig size:   "), true),
      cboDirection(picContainer, QStringLiteral("cboDirection"), 2),
      cboSlopeAdj(picContainer, QStringLiteral("cboSlopeAdj"), 2),
      cboSizeAdj(picContainer, QStringLiteral("cboSizeAdj"), 2),
      lblDirection(picContainer, QStringLiteral("lblDirection")),
      lblSlopeAdj(picContainer, QStringLiteral("lblSlopeAdj")),
      lblSlopeUnit(picContainer, QStringLiteral("lblSlopeUnit")),
      lblSizeAdj(picContainer, QStringLiteral("lblSizeAdj")) {
    AddOption(cboDirection, lblDirection, QStringLiteral("Direction"), 120);
    AddOption(cboSlopeAdj, lblSlopeAdj, QStringLiteral("Adj"), 56);
    lblSlopeUnit.setCaption(QStringLiteral("% of w or h"));
    lblSlopeUnit.Move(cboSlopeAdj.Left() + cboSlopeAdj.Width() + 4, 24, 76, 16);
    // The third list starts after the unit label.
    AddOption(cboSizeAdj, lblSizeAdj, QStringLiteral("Size factor"), 0);
    cboSizeAdj.Move(lblSlopeUnit.Left() + 84, 20, 56, 24);
    lblSizeAdj.Move(lblSlopeUnit.Left() + 84, 2, 90, 16);
}

void frmQvPerspective::FillOptions() {
    cboDirection.Clear();
    for (const char *d : {"Right side", "Top side", "Left side", "Bottom side"})
        cboDirection.AddItem(QString::fromLatin1(d));
    cboDirection.setListIndex(0);
    cboSlopeAdj.Clear();
    for (int p = 5; p <= 35; ++p)
        cboSlopeAdj.AddItem(QString::number(p));
    cboSlopeAdj.setListIndex(10);
    cboSizeAdj.Clear();
    for (int f = 0; f <= 10; ++f)
        cboSizeAdj.AddItem(QString::number(f));
    cboSizeAdj.setListIndex(3);
}

std::pair<int64_t, int64_t> frmQvPerspective::PerspectiveSize(int32_t w, int32_t h, int32_t inDirection,
                                                              int32_t inSlope, int32_t inFactor) {
    const float k = float(inFactor) * 0.1f;
    const float c = 1.0f - (k + 1.5f) * (float(inSlope) / 100.0f);
    int64_t W = w, H = h;
    if (inDirection == 0 || inDirection == 2)
        W = int64_t(std::nearbyint(double(c) * w));
    else
        H = int64_t(std::nearbyint(double(c) * h));
    return {std::max<int64_t>(1, W), std::max<int64_t>(1, H)};
}

bool frmQvPerspective::RenderPerspective(clsDIB &mDIBwork) {
    const int32_t dir = std::max(0, cboDirection.ListIndex());
    const int32_t s = cboSlopeAdj.Text().toInt(), f = cboSizeAdj.Text().toInt();
    const int32_t w = mDIBwork.DIBWidth(), h = mDIBwork.DIBHeight();
    if (!mDIBscratch.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        TellNoMemory();
        return false;
    }
    PerspectiveStrips(mDIBwork, mDIBscratch, dir, s);
    const auto [W, H] = PerspectiveSize(w, h, dir, s, f);
    const bool made = ReplaceWork(mDIBwork, int32_t(W), int32_t(H), true);
    mDIBscratch.ClearUp();
    if (!made)
        return false;
    ucViewportA1.ViewportResize();
    ShowNewSize(int32_t(W), int32_t(H));
    return true;
}

void frmQvPerspective::PerspectiveStrips(clsDIB &inSource, clsDIB &ioScratch, int32_t inDirection,
                                         int32_t inSlope) {
    const int32_t w = inSource.DIBWidth(), h = inSource.DIBHeight(), s = inSlope;
    const bool columns = inDirection == 0 || inDirection == 2;
    const int32_t d = num::CLng(double(columns ? h : w) * s / 100.0);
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
    if (!from.attached() || !to.attached() || ioScratch.DIBWidth() < w || ioScratch.DIBHeight() < h)
        return;
    // Rows as shown, whatever the order in memory.
    const int32_t sh = ioScratch.DIBHeight();
    auto srcRow = [&](int32_t y) { return from.row(inSource.BottomUp() ? y : h - 1 - y); };
    auto dstRow = [&](int32_t y) { return to.row(ioScratch.BottomUp() ? y : sh - 1 - y); };
    // Each strip shrunk to its target extent T from the source extent S as a nearest-sample stretch
    // does: target pixel t takes source pixel floor((t + 0.5) * S / T). Columns are worked row by
    // row, so that memory is read and written along its rows.
    if (columns) {
        std::vector<int32_t> top(static_cast<size_t>(w)), extent(static_cast<size_t>(w));
        for (int32_t x = 0; x < w; ++x) {
            const int32_t inset = GetPointAlongLine(start.x, start.y, E.x, E.y, x).y;
            top[size_t(x)] = inset;
            extent[size_t(x)] = h - 2 * inset;
        }
        std::vector<const BGRA *> rows(static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y)
            rows[size_t(y)] = srcRow(y);
        for (int32_t r = 0; r < h; ++r) {
            BGRA *out = dstRow(r);
            for (int32_t x = 0; x < w; ++x) {
                const int64_t t = int64_t(r) - top[size_t(x)], T = extent[size_t(x)];
                if (t < 0 || t >= T)
                    continue;
                out[x] = rows[size_t(((2 * t + 1) * h) / (2 * T))][x];
            }
        }
    } else {
        for (int32_t i = 0; i < h; ++i) {
            const int32_t y = inDirection == 1 ? h - 1 - i : i;
            const int32_t inset = GetPointAlongLine(start.x, start.y, E.x, E.y, i).x;
            const int64_t T = w - 2 * inset;
            const BGRA *in = srcRow(y);
            BGRA *out = dstRow(y) + inset;
            for (int64_t t = 0; t < T; ++t)
                out[t] = in[((2 * t + 1) * w) / (2 * T)];
        }
    }
}
