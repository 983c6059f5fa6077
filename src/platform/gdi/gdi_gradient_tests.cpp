// Gradient fills (rectangles both ways, triangles, alpha, mapping, clipping), masked transfers with
// two raster operations and transfers onto parallelograms, pixel by pixel on small canvases.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace gdi;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
                   kBlue = RGB(0, 0, 255);

// A 32-bit top-down section in a memory context of its own, filled with one colour.
struct Canvas {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ old = 0;
    uint8_t *bits = nullptr;
    int w, h;
    Canvas(int width, int height, COLORREF fill = kWhite) : w(width), h(height) {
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
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    uint8_t alpha(int x, int y) const { return bits[(size_t(y) * w + x) * 4 + 3]; }
    void set(int x, int y, COLORREF c) { SetPixelV(dc, x, y, c); }
    std::string dump(COLORREF back = kWhite) const {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                s += at(x, y) == back ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

TRIVERTEX V(int x, int y, COLORREF c, uint16_t a = 0) {
    return TRIVERTEX{
        x, y, uint16_t(GetRValue(c) << 8), uint16_t(GetGValue(c) << 8), uint16_t(GetBValue(c) << 8), a};
}

// A monochrome bitmap from rows of '1' and '0'.
HBITMAP Mono(std::initializer_list<const char *> rows) {
    const int w = int(std::strlen(*rows.begin())), h = int(rows.size());
    const int stride = (w + 15) / 16 * 2;
    std::vector<uint8_t> bits(size_t(stride) * h, 0);
    int y = 0;
    for (const char *r : rows) {
        for (int x = 0; x < w; ++x)
            if (r[x] == '1')
                bits[size_t(y) * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
        ++y;
    }
    return CreateBitmap(w, h, 1, 1, bits.data());
}

} // namespace

TEST(GdiGradientFill, RectanglesRunEdgeToEdgeInSixteenBitSteps) {
    // column d of 8 gets 0xFF00 * d / 8 (truncated), high byte
    const int expect[8] = {0, 31, 63, 95, 127, 159, 191, 223};
    // from red to black: 0xFF00 - 0xFF00 * d / 8
    const int fromRed[8] = {255, 223, 191, 159, 127, 95, 63, 31};
    struct Case {
        const char *name;
        uint32_t mode;
        TRIVERTEX a, b; // a is the first index of the mesh
        bool reversed;  // the ramp runs from the end of the axis
    } cases[] = {
        {"horizontal", GRADIENT_FILL_RECT_H, V(1, 1, kBlack), V(9, 9, kRed), false},
        {"vertical", GRADIENT_FILL_RECT_V, V(1, 1, kBlack), V(9, 9, kRed), false},
        // corners given the other way round: the colours stay with their places
        {"horizontal, corners swapped", GRADIENT_FILL_RECT_H, V(9, 9, kBlack), V(1, 1, kRed), true},
        {"vertical, right-left order", GRADIENT_FILL_RECT_V, V(9, 1, kRed), V(1, 9, kBlack), true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(11, 11, kBlue);
        TRIVERTEX v[2] = {k.a, k.b};
        GRADIENT_RECT m{0, 1};
        ASSERT_TRUE(GradientFill(c.dc, v, 2, &m, 1, k.mode));
        const bool vertical = k.mode == GRADIENT_FILL_RECT_V;
        for (int d = 0; d < 8; ++d) {
            const int want = k.reversed ? fromRed[d] : expect[d];
            for (int across = 1; across < 9; ++across) {
                const int x = vertical ? across : 1 + d, y = vertical ? 1 + d : across;
                ASSERT_EQ(c.at(x, y), RGB(uint8_t(want), 0, 0)) << x << "," << y;
            }
        }
        // right and bottom edges stay out
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(c.at(9, i), kBlue) << i;
            EXPECT_EQ(c.at(i, 9), kBlue) << i;
            EXPECT_EQ(c.at(0, i), kBlue) << i;
        }
    }
}

TEST(GdiGradientFill, AlphaGoesIntoThirtyTwoBitTargets) {
    Canvas c(4, 1);
    TRIVERTEX v[2] = {V(0, 0, kGreen, 0x8000), V(4, 1, kGreen, 0xFF00)};
    GRADIENT_RECT m{0, 1};
    ASSERT_TRUE(GradientFill(c.dc, v, 2, &m, 1, GRADIENT_FILL_RECT_H));
    const uint8_t want[4] = {0x80, 0x9F, 0xBF, 0xDF}; // 0x8000 + 0x7F00 d / 4
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(c.alpha(x, 0), want[x]) << x;
        EXPECT_EQ(c.at(x, 0), kGreen);
    }
}

TEST(GdiGradientFill, TrianglesCoverThePolygonAndMixBarycentrically) {
    // one colour: exactly the pixels a filled polygon region of the same corners covers
    const POINT tri[3] = {{2, 1}, {17, 6}, {5, 14}};
    Canvas c(20, 16), ref(20, 16);
    TRIVERTEX v[3] = {V(2, 1, kRed), V(17, 6, kRed), V(5, 14, kRed)};
    GRADIENT_TRIANGLE t{0, 1, 2};
    ASSERT_TRUE(GradientFill(c.dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
    HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
    HBRUSH red = CreateSolidBrush(kRed);
    FillRgn(ref.dc, rgn, red);
    DeleteObject(red);
    DeleteObject(rgn);
    EXPECT_EQ(c.dump(), ref.dump());
    // three colours: each dominates near its corner, the centroid is an even mix
    Canvas g(31, 31);
    TRIVERTEX w[3] = {V(0, 0, kRed), V(30, 0, kGreen), V(0, 30, kBlue)};
    ASSERT_TRUE(GradientFill(g.dc, w, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_GT(GetRValue(g.at(0, 0)), 240);
    EXPECT_GT(GetGValue(g.at(28, 0)), 220);
    EXPECT_GT(GetBValue(g.at(0, 28)), 220);
    // at the centre (9.5, 9.5) of pixel (9, 9): weights 11/30, 9.5/30, 9.5/30 of 0xFF00
    EXPECT_EQ(g.at(9, 9), RGB(93, 80, 80));
    EXPECT_EQ(g.at(20, 20), kWhite) << "outside the hypotenuse";
}

TEST(GdiGradientFill, MappingClippingAndRefusals) {
    // a window of 10 units on a viewport of 20 pixels: the rectangle doubles
    Canvas c(24, 24);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 20, 20, nullptr);
    TRIVERTEX v[2] = {V(1, 1, kRed), V(5, 5, kRed)};
    GRADIENT_RECT m{0, 1};
    ASSERT_TRUE(GradientFill(c.dc, v, 2, &m, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.at(2, 2), kRed);
    EXPECT_EQ(c.at(9, 9), kRed);
    EXPECT_EQ(c.at(10, 10), kWhite);
    EXPECT_EQ(c.at(1, 1), kWhite);
    // a turned world: a 90 degree rotation about the origin moved to (20, 0)
    Canvas t(24, 24);
    SetGraphicsMode(t.dc, GM_ADVANCED);
    XFORM x{0, 1, -1, 0, 20, 0};
    SetWorldTransform(t.dc, x);
    TRIVERTEX tv[2] = {V(0, 0, kBlack), V(10, 4, kRed)};
    ASSERT_TRUE(GradientFill(t.dc, tv, 2, &m, 1, GRADIENT_FILL_RECT_H));
    // logical x runs down the screen, logical y to the left
    EXPECT_LT(GetRValue(t.at(18, 0)), 30);
    EXPECT_GT(GetRValue(t.at(18, 9)), 210);
    EXPECT_EQ(t.at(15, 5), kWhite);
    EXPECT_EQ(t.at(20, 5), kWhite);
    // the clip region
    Canvas k(10, 10);
    IntersectClipRect(k.dc, 0, 0, 5, 10);
    TRIVERTEX kv[2] = {V(0, 0, kBlue), V(10, 10, kBlue)};
    ASSERT_TRUE(GradientFill(k.dc, kv, 2, &m, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(k.at(4, 4), kBlue);
    EXPECT_EQ(k.at(5, 4), kWhite);
    // refusals draw nothing
    Canvas r(4, 4);
    GRADIENT_RECT bad[2] = {{0, 1}, {0, 2}};
    EXPECT_FALSE(GradientFill(r.dc, kv, 2, bad, 2, GRADIENT_FILL_RECT_H)) << "vertex 2 does not exist";
    EXPECT_FALSE(GradientFill(r.dc, kv, 2, &m, 1, 3)) << "no such mode";
    EXPECT_FALSE(GradientFill(r.dc, nullptr, 2, &m, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(0, kv, 2, &m, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(r.at(0, 0), kWhite);
}

TEST(GdiMaskBlt, MaskChoosesBetweenForegroundAndBackgroundCodes) {
    Canvas src(4, 2, kRed);
    Canvas dst(4, 2, kWhite);
    dst.set(3, 1, kBlue);
    const HBITMAP mask = Mono({"1010", "0110"});
    ASSERT_TRUE(MaskBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, DSTINVERT)));
    const COLORREF want[2][4] = {{kRed, kBlack, kRed, kBlack}, {kBlack, kRed, kRed, RGB(255, 255, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.at(x, y), want[y][x]) << x << "," << y;
    // the mask's origin moves with xMask, yMask; beyond its edge counts as 0 (background)
    Canvas d2(4, 1, kWhite);
    ASSERT_TRUE(MaskBlt(d2.dc, 0, 0, 4, 1, src.dc, 0, 0, mask, 2, 1, MAKEROP4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(d2.at(0, 0), kRed);   // mask (2, 1) = 1
    EXPECT_EQ(d2.at(1, 0), kWhite); // mask (3, 1) = 0, the destination kept
    EXPECT_EQ(d2.at(2, 0), kWhite); // outside the mask
    // pattern codes need no source; the brush paints the foreground
    Canvas d3(4, 1, kWhite);
    HBRUSH green = CreateSolidBrush(kGreen);
    HGDIOBJ ob = SelectObject(d3.dc, green);
    ASSERT_TRUE(MaskBlt(d3.dc, 0, 0, 4, 1, 0, 0, 0, mask, 0, 0, MAKEROP4(PATCOPY, BLACKNESS)));
    EXPECT_EQ(d3.at(0, 0), kGreen);
    EXPECT_EQ(d3.at(1, 0), kBlack);
    SelectObject(d3.dc, ob);
    DeleteObject(green);
    // without a mask: BitBlt with the foreground code
    Canvas d4(4, 2, kWhite);
    ASSERT_TRUE(MaskBlt(d4.dc, 1, 0, 2, 2, src.dc, 0, 0, 0, 0, 0, MAKEROP4(SRCCOPY, BLACKNESS)));
    EXPECT_EQ(d4.at(0, 0), kWhite);
    EXPECT_EQ(d4.at(1, 1), kRed);
    EXPECT_EQ(d4.at(3, 0), kWhite);
    // the clip region holds; a colour mask or a missing source is refused
    Canvas d5(4, 1, kWhite);
    IntersectClipRect(d5.dc, 0, 0, 2, 1);
    ASSERT_TRUE(MaskBlt(d5.dc, 0, 0, 4, 1, src.dc, 0, 0, mask, 0, 1, MAKEROP4(SRCCOPY, SRCCOPY)));
    EXPECT_EQ(d5.at(1, 0), kRed);
    EXPECT_EQ(d5.at(2, 0), kWhite);
    EXPECT_FALSE(MaskBlt(d5.dc, 0, 0, 4, 1, src.dc, 0, 0, src.bmp, 0, 0, MAKEROP4(SRCCOPY, SRCCOPY)));
    EXPECT_FALSE(MaskBlt(d5.dc, 0, 0, 4, 1, 0, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, SRCCOPY)));
    DeleteObject(mask);
}

TEST(GdiPlgBlt, ParallelogramsTurnMirrorScaleAndMask) {
    // a 3 x 2 source of six colours
    Canvas src(3, 2);
    const COLORREF px[2][3] = {{kRed, kGreen, kBlue}, {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.set(x, y, px[y][x]);
    struct Case {
        const char *name;
        POINT pts[3];
        int dx, dy; // destination of source (sx, sy): x = dx + ax sx + bx sy, y = dy + ay sx + by sy
        int ax, bx, ay, by;
    } cases[] = {
        {"identity", {{1, 1}, {4, 1}, {1, 3}}, 1, 1, 1, 0, 0, 1},
        {"quarter turn", {{2, 0}, {2, 3}, {0, 0}}, 1, 0, 0, -1, 1, 0},
        {"mirrored", {{3, 0}, {0, 0}, {3, 2}}, 2, 0, -1, 0, 0, 1},
        {"upside down", {{0, 2}, {3, 2}, {0, 0}}, 0, 1, 1, 0, 0, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Canvas d(6, 6);
        ASSERT_TRUE(PlgBlt(d.dc, k.pts, src.dc, 0, 0, 3, 2, 0, 0, 0));
        int painted = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                painted += d.at(x, y) != kWhite;
        EXPECT_EQ(painted, 6) << d.dump();
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 3; ++sx)
                EXPECT_EQ(d.at(k.dx + k.ax * sx + k.bx * sy, k.dy + k.ay * sx + k.by * sy), px[sy][sx])
                    << sx << "," << sy;
    }
    // twice the size: every source pixel becomes a 2 x 2 block; a source offset picks the pixels
    Canvas big(4, 2);
    POINT p2[3] = {{0, 0}, {4, 0}, {0, 2}};
    ASSERT_TRUE(PlgBlt(big.dc, p2, src.dc, 1, 1, 2, 1, 0, 0, 0));
    EXPECT_EQ(big.at(0, 0), px[1][1]);
    EXPECT_EQ(big.at(1, 1), px[1][1]);
    EXPECT_EQ(big.at(2, 0), px[1][2]);
    EXPECT_EQ(big.at(3, 1), px[1][2]);
    // a mask lets through its 1 bits only (its origin at xMask, yMask)
    const HBITMAP mask = Mono({"0101", "1001"});
    Canvas m(3, 2);
    POINT p1[3] = {{0, 0}, {3, 0}, {0, 2}};
    ASSERT_TRUE(PlgBlt(m.dc, p1, src.dc, 0, 0, 3, 2, mask, 1, 0));
    EXPECT_EQ(m.at(0, 0), px[0][0]);
    EXPECT_EQ(m.at(1, 0), kWhite);
    EXPECT_EQ(m.at(2, 0), px[0][2]);
    EXPECT_EQ(m.at(0, 1), kWhite);
    EXPECT_EQ(m.at(1, 1), kWhite);
    EXPECT_EQ(m.at(2, 1), px[1][2]);
    // refusals
    POINT line[3] = {{0, 0}, {2, 2}, {4, 4}};
    EXPECT_FALSE(PlgBlt(m.dc, line, src.dc, 0, 0, 3, 2, 0, 0, 0)) << "corners on a line";
    EXPECT_FALSE(PlgBlt(m.dc, p1, src.dc, 0, 0, 0, 2, 0, 0, 0));
    EXPECT_FALSE(PlgBlt(m.dc, p1, src.dc, 0, 0, 3, 2, src.bmp, 0, 0)) << "a colour mask";
    DeleteObject(mask);
}

TEST(GdiPlgBlt, InPlaceAndClipped) {
    // the source is the destination: the copy reads what was there before
    Canvas c(4, 1);
    c.set(0, 0, kRed);
    c.set(1, 0, kGreen);
    POINT p[3] = {{1, 0}, {3, 0}, {1, 1}};
    ASSERT_TRUE(PlgBlt(c.dc, p, c.dc, 0, 0, 2, 1, 0, 0, 0));
    EXPECT_EQ(c.at(0, 0), kRed);
    EXPECT_EQ(c.at(1, 0), kRed);
    EXPECT_EQ(c.at(2, 0), kGreen);
    Canvas k(4, 1);
    IntersectClipRect(k.dc, 0, 0, 2, 1);
    POINT q[3] = {{0, 0}, {4, 0}, {0, 1}};
    Canvas red(4, 1, kRed);
    ASSERT_TRUE(PlgBlt(k.dc, q, red.dc, 0, 0, 4, 1, 0, 0, 0));
    EXPECT_EQ(k.at(1, 0), kRed);
    EXPECT_EQ(k.at(2, 0), kWhite);
}
