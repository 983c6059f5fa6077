// Clipping of the block transfers (BitBlt, PatBlt, FillRect, SetPixel, StretchBlt, StretchDIBits,
// SetDIBitsToDevice) to the context's clip region, and regions selected with SelectObject.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace gdi;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0;

// A 32-bit top-down section filled with one colour in a memory context of its own.
struct Canvas {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ old = 0;
    uint8_t *bits = nullptr;
    int w, h;
    Canvas(int width, int height, COLORREF fill) : w(width), h(height) {
        dc = CreateCompatibleDC(0);
        BITMAPINFO bi;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        bmp = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits);
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, r, b);
        DeleteObject(b);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    std::string dump() const {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                s += GetPixel(dc, x, y) == kWhite ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

// An L-shaped clip region: [2, 6) x [2, 8) and [6, 10) x [5, 8).
HRGN LRegion() {
    HRGN a = CreateRectRgn(2, 2, 6, 8), b = CreateRectRgn(6, 5, 10, 8);
    CombineRgn(a, a, b, RGN_OR);
    DeleteObject(b);
    return a;
}

// What a black 12 x 10 transfer over the whole canvas leaves: black inside the region, white outside.
std::string Expected(HRGN clip) {
    std::string s;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x)
            s += (!clip || PtInRegion(clip, x, y)) ? '#' : '.';
        s += '\n';
    }
    return s;
}

struct Op {
    const char *name;
    std::function<void(HDC)> run; // paints the whole 12 x 10 canvas black
};

std::vector<Op> Ops() {
    static std::vector<uint32_t> black(12 * 10, 0);
    static BITMAPINFO bi = [] {
        BITMAPINFO b;
        b.bmiHeader.biWidth = 12;
        b.bmiHeader.biHeight = -10;
        b.bmiHeader.biBitCount = 32;
        return b;
    }();
    return {
        {"FillRect",
         [](HDC dc) {
             RECT r{0, 0, 12, 10};
             FillRect(dc, r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         }},
        {"PatBlt", [](HDC dc) { EXPECT_TRUE(PatBlt(dc, 12, 10, -12, -10, BLACKNESS)); }},
        {"BitBlt",
         [](HDC dc) {
             Canvas src(12, 10, kBlack);
             EXPECT_TRUE(BitBlt(dc, 0, 0, 12, 10, src.dc, 0, 0, SRCCOPY));
         }},
        {"StretchBlt mirrored",
         [](HDC dc) {
             Canvas src(3, 5, kBlack);
             EXPECT_TRUE(StretchBlt(dc, 11, 0, -12, 10, src.dc, 0, 0, 3, 5, SRCCOPY));
         }},
        {"StretchDIBits",
         [](HDC dc) {
             EXPECT_EQ(
                 StretchDIBits(dc, 0, 0, 12, 10, 0, 0, 12, 10, black.data(), bi, DIB_RGB_COLORS, SRCCOPY),
                 10);
         }},
        {"StretchDIBits without source",
         [](HDC dc) {
             EXPECT_EQ(StretchDIBits(dc, 0, 0, 12, 10, 0, 0, 12, 10, nullptr, bi, DIB_RGB_COLORS, BLACKNESS),
                       10);
         }},
        {"SetDIBitsToDevice",
         [](HDC dc) {
             EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 12, 10, 0, 0, 0, 10, black.data(), bi, DIB_RGB_COLORS),
                       10);
         }},
        {"SetPixel",
         [](HDC dc) {
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 12; ++x)
                     SetPixelV(dc, x, y, kBlack);
         }},
    };
}

TEST(GdiClip, TransfersWriteOnlyInsideTheClipRegion) {
    HRGN clip = LRegion();
    for (const Op &op : Ops()) {
        SCOPED_TRACE(op.name);
        Canvas c(12, 10, kWhite);
        ASSERT_EQ(SelectClipRgn(c.dc, clip), COMPLEXREGION);
        op.run(c.dc);
        EXPECT_EQ(c.dump(), Expected(clip));
    }
    DeleteObject(clip);
}

TEST(GdiClip, TransfersWithoutClipRegionReachEveryPixel) {
    HRGN clip = LRegion();
    for (const Op &op : Ops()) {
        SCOPED_TRACE(op.name);
        Canvas c(12, 10, kWhite);
        SelectClipRgn(c.dc, clip);
        SelectClipRgn(c.dc, 0); // removed again
        op.run(c.dc);
        EXPECT_EQ(c.dump(), Expected(0));
    }
    DeleteObject(clip);
}

TEST(GdiClip, SetPixelOutsideTheClipRegionFails) {
    Canvas c(12, 10, kWhite);
    HRGN clip = LRegion();
    SelectClipRgn(c.dc, clip);
    EXPECT_EQ(SetPixel(c.dc, 0, 0, kBlack), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(c.dc, 9, 2, kBlack));
    EXPECT_EQ(SetPixel(c.dc, 9, 7, kBlack), kBlack);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), kWhite);
    DeleteObject(clip);
}

TEST(GdiClip, BlitWithinOneBitmapReadsTheUnclippedSource) {
    // the whole source row is read before the clipped write, also when source and target overlap
    Canvas c(12, 10, kWhite);
    RECT r{0, 0, 4, 10};
    FillRect(c.dc, r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    HRGN clip = CreateRectRgn(6, 0, 12, 10);
    SelectClipRgn(c.dc, clip);
    EXPECT_TRUE(BitBlt(c.dc, 4, 0, 8, 10, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.dump().substr(0, 13), "####..##....\n");
    DeleteObject(clip);
}

} // namespace

namespace {

TEST(GdiClip, SelectObjectWithARegionSetsTheClipRegion) {
    Canvas c(12, 10, kWhite);
    HRGN clip = LRegion();
    EXPECT_EQ(SelectObject(c.dc, clip), HGDIOBJ(COMPLEXREGION));
    HRGN rect = CreateRectRgn(0, 0, 3, 3);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(SelectObject(c.dc, rect), HGDIOBJ(SIMPLEREGION));
    EXPECT_EQ(SelectObject(c.dc, empty), HGDIOBJ(NULLREGION));
    EXPECT_EQ(SelectObject(c.dc, clip), HGDIOBJ(COMPLEXREGION));
    // the context keeps a copy: the region may go at once
    DeleteObject(clip);
    PatBlt(c.dc, 0, 0, 12, 10, BLACKNESS);
    HRGN again = LRegion();
    EXPECT_EQ(c.dump(), Expected(again));
    DeleteObject(again);
    DeleteObject(rect);
    DeleteObject(empty);
}

} // namespace

namespace {

// A 32-bit section of distinct colours in a memory context of its own.
struct Colourful : Canvas {
    Colourful(int width, int height) : Canvas(width, height, kWhite) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixelV(dc, x, y,
                          RGB((x * 53 + y * 17) & 0xFF, (x * 29 + y * 71) & 0xFF, (x * 11 + y * 41) & 0xFF));
    }
};

// The pixels of `cut` that differ from those of `whole` moved by (ox, oy), or (outside `clip`, when
// given) from white.
int Mismatches(const Canvas &whole, const Canvas &cut, int ox, int oy, HRGN clip = 0) {
    int bad = 0;
    for (int y = 0; y < cut.h; ++y)
        for (int x = 0; x < cut.w; ++x) {
            const bool inside = !clip || PtInRegion(clip, x, y);
            bad += GetPixel(cut.dc, x, y) != (inside ? GetPixel(whole.dc, x + ox, y + oy) : kWhite);
        }
    return bad;
}

// Runs `op(dc, ox, oy)` (a transfer whose destination is moved by (-ox, -oy)) once onto a canvas that
// holds all of it, then onto smaller canvases that cut it at several places, and through a clip
// region: what lands inside must be what the whole transfer drew there.
template <class Op> void ExpectCutsKeepPixels(Op op) {
    constexpr int W = 60, H = 44, CW = 23, CH = 17;
    Canvas whole(W, H, kWhite);
    op(whole.dc, 0, 0);
    ASSERT_GT(Mismatches(whole, Canvas(W, H, kWhite), 0, 0), 0) << "the transfer draws something";
    const int offsets[][2] = {{0, 0}, {W - CW, H - CH}, {19, 11}, {3, H - CH}, {W - CW, 6}, {-5, -4}};
    for (const auto &o : offsets) {
        SCOPED_TRACE(testing::Message() << "cut at " << o[0] << ", " << o[1]);
        Canvas cut(CW, CH, kWhite);
        op(cut.dc, o[0], o[1]);
        // a cut reaching before the whole canvas compares only what both hold
        Canvas ref(CW, CH, kWhite);
        BitBlt(ref.dc, 0, 0, CW, CH, whole.dc, o[0], o[1], SRCCOPY);
        EXPECT_EQ(Mismatches(ref, cut, 0, 0), 0);
    }
    Canvas clipped(W, H, kWhite);
    const HRGN rgn = CreateEllipticRgn(9, 5, 47, 38);
    SelectClipRgn(clipped.dc, rgn);
    op(clipped.dc, 0, 0);
    EXPECT_EQ(Mismatches(whole, clipped, 0, 0, rgn), 0) << "through a clip region";
    DeleteObject(rgn);
}

} // namespace

TEST(GdiClip, CutTransfersAreTheWholeOnesCutToTheTarget) {
    const Colourful src(9, 7);
    std::vector<uint32_t> rows(9 * 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const COLORREF c = GetPixel(src.dc, x, y);
            rows[size_t(y) * 9 + size_t(x)] =
                uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 9;
    bi.bmiHeader.biHeight = -7;
    bi.bmiHeader.biBitCount = 32;
    // destination and source rectangles of either sign of extent, enlarged and shrunk
    const struct Pair {
        int x, y, w, h, sx, sy, sw, sh;
    } pairs[] = {
        {3, 2, 50, 37, 0, 0, 9, 7},    {52, 38, -47, -33, 0, 0, 9, 7}, {5, 40, 40, -30, 8, 0, -9, 7},
        {10, 5, 5, 3, 0, 0, 9, 7},     {20, 30, -6, -4, 8, 6, -9, -7}, {1, 1, 58, 42, 2, 1, 5, 5},
        {4, 4, 40, 30, -2, -1, 12, 9}, {30, 20, 9, 7, 0, 0, 9, 7},     {38, 26, -9, -7, 0, 0, 9, 7},
    };
    for (const Pair &p : pairs)
        for (int mode : {COLORONCOLOR, HALFTONE, BLACKONWHITE, WHITEONBLACK}) {
            SCOPED_TRACE(testing::Message()
                         << p.x << ", " << p.y << ", " << p.w << ", " << p.h << " from " << p.sx << ", "
                         << p.sy << ", " << p.sw << ", " << p.sh << ", mode " << mode);
            ExpectCutsKeepPixels([&](HDC dc, int ox, int oy) {
                SetStretchBltMode(dc, mode);
                StretchBlt(dc, p.x - ox, p.y - oy, p.w, p.h, src.dc, p.sx, p.sy, p.sw, p.sh, SRCCOPY);
            });
            ExpectCutsKeepPixels([&](HDC dc, int ox, int oy) {
                SetStretchBltMode(dc, mode);
                StretchDIBits(dc, p.x - ox, p.y - oy, p.w, p.h, p.sx, p.sy, p.sw, p.sh, rows.data(), bi,
                              DIB_RGB_COLORS, SRCINVERT);
            });
        }
    // a masked transfer, parallelograms (one mirrored, one turned) and gradient fills
    const uint8_t maskBits[] = {0xB5, 0x80, 0x6A, 0x00, 0xF0, 0x80, 0x0F,
                                0x00, 0xAA, 0x80, 0x55, 0x00, 0xC3, 0x00};
    const HBITMAP mask = CreateBitmap(9, 7, 1, 1, maskBits);
    ExpectCutsKeepPixels([&](HDC dc, int ox, int oy) {
        MaskBlt(dc, 25 - ox, 17 - oy, 30, 20, src.dc, -1, 0, mask, 0, 0, MAKEROP4(SRCCOPY, SRCINVERT));
    });
    const POINT plgs[][3] = {{{50, 3}, {8, 6}, {52, 40}}, {{5, 20}, {30, 2}, {28, 42}}};
    for (const auto &pts : plgs)
        ExpectCutsKeepPixels([&](HDC dc, int ox, int oy) {
            const POINT moved[3] = {{pts[0].x - ox, pts[0].y - oy},
                                    {pts[1].x - ox, pts[1].y - oy},
                                    {pts[2].x - ox, pts[2].y - oy}};
            PlgBlt(dc, moved, src.dc, 0, 0, 9, 7, mask, 0, 0);
        });
    for (uint32_t mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V, GRADIENT_FILL_TRIANGLE})
        ExpectCutsKeepPixels([&](HDC dc, int ox, int oy) {
            TRIVERTEX v[3] = {{55 - ox, 2 - oy, 0xFF00, 0x2000, 0, 0},
                              {4 - ox, 41 - oy, 0, 0x8000, 0xFF00, 0},
                              {8 - ox, 3 - oy, 0x4000, 0xFF00, 0x1000, 0}};
            const GRADIENT_RECT r{0, 1};
            const GRADIENT_TRIANGLE t{0, 1, 2};
            GradientFill(dc, v, 3, mode == GRADIENT_FILL_TRIANGLE ? static_cast<const void *>(&t) : &r, 1,
                         mode);
        });
    DeleteObject(mask);
}
