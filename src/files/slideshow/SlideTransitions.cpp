#include "files/slideshow/SlideTransitions.h"

#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace slides {

namespace {

FramePacer::Clock &PacerClock() {
    static FramePacer::Clock clock;
    return clock;
}

} // namespace

void FramePacer::setClock(Clock inClock) {
    PacerClock() = std::move(inClock);
}

int64_t FramePacer::Now() {
    if (const Clock &c = PacerClock())
        return c();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FramePacer::Start() {
    due_ = Now();
}

void FramePacer::WaitForNextFrame(const std::function<void()> &idle, const std::function<bool()> &stopped) {
    // A frame that took longer than its time is not made up for by hurrying the next ones.
    int64_t now = Now();
    due_ = std::max(due_ + kFrameMs, now);
    for (;;) {
        if (idle)
            idle();
        if (stopped && stopped())
            return;
        now = Now();
        if (now >= due_)
            return;
        if (!PacerClock())
            QThread::msleep(static_cast<unsigned long>(std::min<int64_t>(due_ - now, 2)));
    }
}

namespace {

int32_t Half(int32_t v) {
    return num::CLng(double(v) / 2.0);
}

// A block of src at (sx, sy) copied to (dx, dy) of dst, both clipped to their pictures.
void Copy(clsDIB &dst, int32_t dx, int32_t dy, int32_t w, int32_t h, clsDIB &src, int32_t sx, int32_t sy,
          uint32_t rop = gdi::SRCCOPY) {
    if (sx < 0) {
        w += sx, dx -= sx, sx = 0;
    }
    if (dx < 0) {
        w += dx, sx -= dx, dx = 0;
    }
    if (sy < 0) {
        h += sy, dy -= sy, sy = 0;
    }
    if (dy < 0) {
        h += dy, sy -= dy, dy = 0;
    }
    w = std::min({w, dst.DIBWidth() - dx, src.DIBWidth() - sx});
    h = std::min({h, dst.DIBHeight() - dy, src.DIBHeight() - sy});
    if (w <= 0 || h <= 0)
        return;
    gdi::BitBlt(dst.DIBhDC(), dx, dy, w, h, src.DIBhDC(), sx, sy, rop);
}

void Whole(clsDIB &dst, clsDIB &src, uint32_t rop = gdi::SRCCOPY) {
    gdi::BitBlt(dst.DIBhDC(), 0, 0, dst.DIBWidth(), dst.DIBHeight(), src.DIBhDC(), 0, 0, rop);
}

// The memory of a 32-bit picture, or false.
bool Words(clsDIB &d, gdi::BitmapView &v) {
    return gdi::GetBitmapView(gdi::GetSelectedBitmap(d.DIBhDC()), v) && v.bpp == 32 && v.bits;
}

// One frame of the mask composition, T := NOT M; K := K AND T; M := M AND N; K := K OR M, over
// whole 32-bit pixels. Done in one pass over the three pictures when they share their layout (the
// result is the same as the four block transfers), else by the transfers themselves.
void ComposeThroughMask(clsDIB &K, clsDIB &M, clsDIB &N, clsDIB *T) {
    gdi::BitmapView k, m, n;
    if (Words(K, k) && Words(M, m) && Words(N, n) && k.stride == m.stride && k.stride == n.stride &&
        k.topDown == m.topDown && k.topDown == n.topDown && k.height == m.height && k.height == n.height) {
        const size_t count = size_t(k.stride) / 4 * size_t(k.height);
        auto *kw = reinterpret_cast<uint32_t *>(k.bits);
        auto *mw = reinterpret_cast<uint32_t *>(m.bits);
        const auto *nw = reinterpret_cast<const uint32_t *>(n.bits);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t mi = mw[i] & nw[i];
            kw[i] = (kw[i] & ~mw[i]) | mi;
            mw[i] = mi;
        }
        return;
    }
    clsDIB scratch;
    if (!T) {
        if (!scratch.CreateBlankDIB(K.DIBWidth(), K.DIBHeight(), 32, 0xFFFFFF, false))
            return;
        T = &scratch;
    }
    Whole(*T, M, gdi::NOTSRCCOPY);
    Whole(K, *T, gdi::SRCAND);
    Whole(M, N, gdi::SRCAND);
    Whole(K, M, gdi::SRCPAINT);
}

bool Matching(clsDIB &P, clsDIB &N, clsDIB &K) {
    return P.DIBhDIB() && N.DIBhDIB() && K.DIBhDIB() && P.DIBWidth() == K.DIBWidth() &&
           N.DIBWidth() == K.DIBWidth() && P.DIBHeight() == K.DIBHeight() && N.DIBHeight() == K.DIBHeight();
}

int32_t StepBySide(int32_t inSide, int32_t a, int32_t b, int32_t c) {
    return inSide > 400 ? a : inSide > 200 ? b : inSide > 60 ? c : 1;
}

} // namespace

int32_t StepFor(int32_t inStyle, int32_t inW, int32_t inH) {
    switch (inStyle) {
    case Slide:
        return StepBySide(inW, 40, 10, 2);
    case Page:
        return StepBySide(inW, 60, 20, 4);
    case Wipe:
    case Curtain:
        return StepBySide(inW, 30, 15, 3);
    case Radial:
    case Fan:
        return StepBySide(inW, 80, 10, 2);
    case Diagonal:
    case Porthole:
        return StepBySide(inH, 80, 10, 2);
    default:
        return 0;
    }
}

bool Run(int32_t inStyle, clsDIB &P, clsDIB &N, clsDIB &K, const ShowFrame &show) {
    if (!Matching(P, N, K))
        return false;
    const int32_t s = StepFor(inStyle, K.DIBWidth(), K.DIBHeight());
    switch (inStyle) {
    case Slide:
        SlideEffect(P, N, K, s, show);
        return true;
    case Page:
        PageEffect(P, N, K, s, show);
        return true;
    case Wipe:
        WipeEffect(P, N, K, 1, s, show);
        return true;
    case Curtain:
        WipeEffect(P, N, K, 5, s, show);
        return true;
    case Radial:
        return LineDiscEffect(P, N, K, 1, s, show);
    case Fan:
        return LineDiscEffect(P, N, K, 2, s, show);
    case Diagonal:
        return LineDiscEffect(P, N, K, 3, s, show);
    case Porthole:
        return LineDiscEffect(P, N, K, 4, s, show);
    default:
        return false;
    }
}

void SlideEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t s, const ShowFrame &show) {
    const int32_t W = K.DIBWidth(), H = K.DIBHeight();
    if (s < 1)
        return;
    const int32_t n = num::CLng(double(W) / 2.0 + 1.0);
    Whole(K, P);
    int32_t d = 0;
    for (; d < n; d += s) {
        Copy(K, 0, 0, W - 1, H, P, d, 0);
        Copy(K, W - d, 0, d, H, N, W - 2 * d, 0);
        if (!show())
            return;
    }
    for (; d >= 0; d -= s) {
        Copy(K, 0, 0, d, H, P, d, 0);
        Copy(K, d, 0, W - d, H, N, 0, 0);
        if (!show())
            return;
    }
}

void PageEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t s, const ShowFrame &show) {
    const int32_t W = K.DIBWidth(), H = K.DIBHeight();
    if (s < 1)
        return;
    const gdi::HDC k = K.DIBhDC();
    const int previous = gdi::SetStretchBltMode(k, gdi::HALFTONE);
    for (int32_t x = 0;;) {
        if (x > 0)
            gdi::StretchBlt(k, 0, 0, x, H, N.DIBhDC(), 0, 0, W, H, gdi::SRCCOPY);
        if (W - x > 0)
            gdi::StretchBlt(k, x, 0, W - x, H, P.DIBhDC(), 0, 0, W, H, gdi::SRCCOPY);
        x += s;
        // The composition in which the next picture reaches the whole width is not shown: the
        // caller's final paint completes it.
        if (x >= W || !show())
            break;
    }
    gdi::SetStretchBltMode(k, previous);
}

void WipeEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inCode, int32_t s, const ShowFrame &show) {
    const int32_t W = K.DIBWidth(), H = K.DIBHeight();
    if (s < 1)
        return;
    Whole(K, P);
    if (inCode == 5) {
        const int32_t c = Half(W);
        for (int32_t t = 0; t < c + s; t += s) {
            Copy(K, c - t, 0, t, H, N, c - t, 0);
            Copy(K, c, 0, t, H, N, c, 0);
            if (!show())
                return;
        }
        return;
    }
    for (int32_t t = 0; t < W + s; t += s) {
        Copy(K, 0, 0, t, H, N, 0, 0);
        if (!show())
            return;
    }
}

bool LineDiscEffect(clsDIB &P, clsDIB &N, clsDIB &K, int32_t inCode, int32_t L, const ShowFrame &show) {
    const int32_t W = K.DIBWidth(), H = K.DIBHeight();
    clsDIB M;
    if (!M.CreateBlankDIB(W, H, 32, 0x000000, false))
        return false;
    const gdi::HDC m = M.DIBhDC();
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(m, gdi::GetStockObject(gdi::WHITE_PEN));
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(m, gdi::GetStockObject(gdi::WHITE_BRUSH));
    int32_t Z = 0;
    switch (inCode) {
    case 1:
        Z = 2 * (W + H);
        break;
    case 2:
        Z = num::CLng(std::sqrt(double(W) / 2.0 * double(W) / 2.0 + double(H) / 2.0 * double(H) / 2.0));
        break;
    case 3:
        Z = W + H;
        break;
    default:
        Z = num::CLng(double(std::max(W, H)) / 2.0);
        break;
    }
    Whole(K, P);
    int32_t x = 0, phase = 0, f = 0;
    const int32_t cx = Half(W), cy = Half(H);
    auto line = [m](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        gdi::MoveToEx(m, x1, y1, nullptr);
        gdi::LineTo(m, x2, y2);
    };
    while (f < Z && phase != -1) {
        if (inCode == 4) {
            // The frame's L discs, of radii f - 1 to f + L - 2, each in its own rounded box. With an
            // odd side the rounding moves neighbouring boxes by a pixel, so a larger disc does not
            // cover all of a smaller one; but a disc's pixels one inside its outline lie well
            // inside every larger disc. The largest disc is filled and the others give their
            // outlines only, the same pixels without painting every disc whole; a disc whose box
            // is the next one's less a pixel all round is that disc's inside and adds nothing (the
            // boxes of radius -1 and 0 are turned round and empty, and are drawn).
            const auto box = [&](int32_t r) {
                return std::array<int32_t, 4>{num::CLng(double(W) / 2.0 - r), num::CLng(double(H) / 2.0 - r),
                                              num::CLng(double(W) / 2.0 + r), num::CLng(double(H) / 2.0 + r)};
            };
            const auto disc = [&](const std::array<int32_t, 4> &b) {
                gdi::Ellipse(m, b[0], b[1], b[2], b[3]);
            };
            const int32_t largest = f + L - 2;
            disc(box(largest));
            gdi::SelectObject(m, gdi::GetStockObject(gdi::NULL_BRUSH));
            for (int32_t r = f - 1; r < largest; ++r) {
                const auto b = box(r), next = box(r + 1);
                if (r < 1 || b[0] != next[0] + 1 || b[1] != next[1] + 1 || b[2] != next[2] - 1 ||
                    b[3] != next[3] - 1)
                    disc(b);
            }
            gdi::SelectObject(m, gdi::GetStockObject(gdi::WHITE_BRUSH));
        } else {
            for (int32_t i = 0; i < L; ++i) {
                if (inCode == 1) {
                    bool turned = false;
                    switch (phase) {
                    case 0:
                        line(cx, cy, x, -1);
                        if (x > W)
                            phase = 1, x = 1, turned = true;
                        break;
                    case 1:
                        line(cx, cy, W, x);
                        if (x > H)
                            phase = 2, x = 1, turned = true;
                        break;
                    case 2:
                        line(cx, cy, W - x, H);
                        if (x > W)
                            phase = 3, x = 1, turned = true;
                        break;
                    case 3:
                        line(cx, cy, -1, H - x);
                        if (x > H)
                            phase = -1;
                        break;
                    default:
                        break;
                    }
                    if (!turned)
                        ++x;
                } else if (inCode == 2) {
                    if (phase == 0) {
                        if (x > W)
                            x = 0, phase = 1;
                        line(0, 0, x, H);
                    } else if (phase == 1) {
                        if (x > H)
                            x = 0, phase = -1;
                        line(0, 0, W, H - x);
                    }
                    ++x;
                } else if (phase == 0) {
                    if (x == W + H)
                        phase = -1;
                    const int32_t y = W > 0 ? num::CLng(double(H) * double(x) / double(W)) : 0;
                    line(W - x, -1, -1, H - y);
                    line(W, y, x, H);
                    ++x;
                }
            }
        }
        ComposeThroughMask(K, M, N, nullptr);
        const bool go = show();
        f += inCode == 4 ? L : 1;
        if (!go)
            break;
    }
    gdi::SelectObject(m, oldBrush);
    gdi::SelectObject(m, oldPen);
    return true;
}

} // namespace slides
