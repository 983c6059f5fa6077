#pragma once
// Fixtures of the automatic builder's tests: base pictures of four flat quadrants (which the optimal
// palette keeps exactly), written as one-image GIF files by our own writer, made in microseconds.
#include "app/basQvMainProUI.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"

#include <QString>

#include <cstdint>

namespace autotest {

// Red, lime / blue, yellow (no white); swapColours: navy, orange / teal, purple. W x H.
inline QString MakeQuadrants(const QString &dir, const QString &name, int W, int H,
                             bool swapColours = false) {
    const QString path = dir + QStringLiteral("/") + name;
    const uint32_t c[4] = {swapColours ? 0x800000u : 0x0000FFu, swapColours ? 0x00A5FFu : 0x00FF00u,
                           swapColours ? 0x808000u : 0xFF0000u, swapColours ? 0x800080u : 0x00FFFFu};
    clsDIB d, d8;
    d.CreateBlankDIB(W, H, 32, 0);
    const int hx = W / 2, hy = H / 2;
    FillRectColor(d.DIBhDC(), int32_t(c[0]), 0, 0, hx, hy);
    FillRectColor(d.DIBhDC(), int32_t(c[1]), hx, 0, W - hx, hy);
    FillRectColor(d.DIBhDC(), int32_t(c[2]), 0, hy, hx, H - hy);
    FillRectColor(d.DIBhDC(), int32_t(c[3]), hx, hy, W - hx, H - hy);
    clsPal pal;
    clsPalDither dither;
    clsGIF g;
    if (!d.ConvertDIB_To_DIB8BPP(d, d8, pal, dither) || !g.SaveGIFFrom_BPP8_DIB(path, d8, pal))
        return QString();
    return path;
}

} // namespace autotest
