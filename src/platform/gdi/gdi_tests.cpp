// The raster layer: objects and their life cycle, sections and colour tables, the raster operation
// table on every depth against a bit-by-bit reference, clipping, overlap, depth conversions,
// stretching in its four modes, device-independent rows, pixels, palettes and system colours.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

using namespace gdi;

namespace {

// A section selected into a memory context of its own; pixels read and written directly in the
// section's memory (by code of its own, independent of the layer's).
struct Surf {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ prev = 0;
    uint8_t *bits = nullptr;
    int w, h, bpp;
    bool topDown;
    int stride;

    Surf(int w_, int h_, int bpp_, bool topDown_ = false, std::vector<RGBQUAD> colors = {},
         const uint32_t *masks = nullptr)
        : w(w_), h(h_), bpp(bpp_), topDown(topDown_) {
        BITMAPINFO bmi;
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = topDown ? -h : h;
        bmi.bmiHeader.biBitCount = uint16_t(bpp);
        if (masks) {
            bmi.bmiHeader.biCompression = BI_BITFIELDS;
            std::memcpy(bmi.masks, masks, sizeof bmi.masks);
        }
        bmi.bmiColors = std::move(colors);
        dc = CreateCompatibleDC(0);
        bmp = CreateDIBSection(dc, bmi, DIB_RGB_COLORS, &bits);
        prev = SelectObject(dc, bmp);
        stride = ((w * bpp + 31) / 32) * 4;
    }
    ~Surf() {
        SelectObject(dc, prev);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    uint8_t *row(int y) const { return bits + size_t(topDown ? y : h - 1 - y) * stride; }
    uint32_t get(int x, int y) const {
        const uint8_t *r = row(y);
        switch (bpp) {
        case 1:
            return (r[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 ? r[x / 2] & 15 : r[x / 2] >> 4;
        case 8:
            return r[x];
        case 16:
            return r[2 * x] | (r[2 * x + 1] << 8);
        case 24:
            return r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16);
        default:
            return uint32_t(r[4 * x]) | (r[4 * x + 1] << 8) | (r[4 * x + 2] << 16) |
                   (uint32_t(r[4 * x + 3]) << 24);
        }
    }
    void set(int x, int y, uint32_t v) {
        uint8_t *r = row(y);
        switch (bpp) {
        case 1:
            r[x / 8] = uint8_t((r[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8)));
            break;
        case 4:
            r[x / 2] =
                x % 2 ? uint8_t((r[x / 2] & 0xF0) | (v & 15)) : uint8_t((r[x / 2] & 0x0F) | ((v & 15) << 4));
            break;
        case 8:
            r[x] = uint8_t(v);
            break;
        case 16:
            r[2 * x] = uint8_t(v), r[2 * x + 1] = uint8_t(v >> 8);
            break;
        case 24:
            r[3 * x] = uint8_t(v), r[3 * x + 1] = uint8_t(v >> 8), r[3 * x + 2] = uint8_t(v >> 16);
            break;
        default:
            std::memcpy(r + 4 * x, &v, 4);
            break;
        }
    }
};

RGBQUAD Q(uint32_t colorref) {
    return RGBQUAD{GetBValue(colorref), GetGValue(colorref), GetRValue(colorref), 0};
}

std::vector<RGBQUAD> Table(int bpp, uint32_t seed = 1) {
    std::vector<RGBQUAD> t(size_t(1) << bpp);
    std::mt19937 rng(seed);
    for (auto &q : t)
        q = RGBQUAD{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    return t;
}

// BGRA value of a 32-bit pixel
constexpr uint32_t Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0) {
    return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
}

// ---- objects ---------------------------------------------------------------------------------

TEST(GdiObjects, LifeCycleSelectionAndStockObjects) {
    const size_t base = LiveObjectCount();
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(GetDC(0)), OBJ_DC);
    // a fresh context: stock 1x1 monochrome bitmap, default colours and modes
    HBITMAP stockBmp = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm;
    ASSERT_TRUE(GetObject(stockBmp, bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetTextColor(dc), 0u);
    EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));

    // compatible bitmaps: monochrome from a fresh memory context, 32 bits from the screen
    HBITMAP mono = CreateCompatibleBitmap(dc, 10, 3);
    HBITMAP screenBmp = CreateCompatibleBitmap(GetDC(0), 10, 3);
    ASSERT_TRUE(GetObject(mono, bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    ASSERT_TRUE(GetObject(screenBmp, bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DIBSECTION ds;
    EXPECT_FALSE(GetObject(screenBmp, ds)); // not a section

    // SelectObject returns the previous object; a bitmap lives in one context at a time
    EXPECT_EQ(SelectObject(dc, mono), stockBmp);
    HDC dc2 = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(dc2, mono), 0u);
    EXPECT_FALSE(DeleteObject(mono)); // selected
    EXPECT_EQ(SelectObject(dc, screenBmp), mono);
    // a context compatible with one holding a 32-bit bitmap makes 32-bit bitmaps
    HBITMAP b32 = CreateCompatibleBitmap(dc, 2, 2);
    ASSERT_TRUE(GetObject(b32, bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_EQ(GetObjectType(mono), 0);
    EXPECT_FALSE(DeleteObject(mono)); // already gone

    // deleting the context deselects its bitmap
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(screenBmp));
    EXPECT_TRUE(DeleteObject(b32));

    // stock objects survive deletion attempts
    for (int s : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, DEFAULT_GUI_FONT}) {
        EXPECT_NE(GetStockObject(s), 0u);
        EXPECT_FALSE(DeleteObject(GetStockObject(s)));
    }
    EXPECT_FALSE(DeleteObject(stockBmp));
    EXPECT_FALSE(DeleteDC(GetDC(0)));

    // a brush deleted while selected is invalid at once and freed when the context lets it go
    HBRUSH br = CreateSolidBrush(0x123456);
    EXPECT_EQ(SelectObject(dc2, br), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(br));
    EXPECT_EQ(GetObjectType(br), 0);
    EXPECT_EQ(LiveObjectCount(), base + 2); // dc2 and the brush it still holds
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFF);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_EQ(SelectObject(dc2, pen), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteDC(dc2));
    EXPECT_EQ(LiveObjectCount(), base + 1); // the pen
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(LiveObjectCount(), base);
    EXPECT_EQ(SelectObject(0, 0), 0u);
    EXPECT_EQ(GetObjectType(0), 0);
}

TEST(GdiObjects, SectionsLayoutAndColourTables) {
    struct Case {
        int w, h, bpp, stride;
    } cases[] = {{33, 10, 1, 8}, {3, 2, 4, 4},   {5, 2, 8, 8},
                 {3, 2, 16, 8},  {3, 2, 24, 12}, {100, 50, 32, 400}};
    for (auto c : cases) {
        for (bool td : {false, true}) {
            Surf s(c.w, c.h, c.bpp, td);
            ASSERT_NE(s.bmp, 0u) << c.bpp;
            DIBSECTION ds;
            ASSERT_TRUE(GetObject(s.bmp, ds));
            EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride) << c.bpp;
            EXPECT_EQ(ds.dsBm.bmBits, s.bits);
            EXPECT_EQ(ds.dsBmih.biHeight, td ? -c.h : c.h);
            EXPECT_EQ(ds.dsBmih.biSizeImage, uint32_t(c.stride * c.h));
            for (int i = 0; i < c.stride * c.h; ++i)
                ASSERT_EQ(s.bits[i], 0) << "zeroed memory";
            BitmapView v;
            ASSERT_TRUE(GetBitmapView(s.bmp, v));
            EXPECT_EQ(v.topDown, td);
            EXPECT_EQ(v.colors.size(), c.bpp <= 8 ? size_t(1) << c.bpp : 0u);
        }
    }
    // rows: SetPixel at the top row lands in memory row 0 of a top-down section, the last of a
    // bottom-up one
    for (bool td : {false, true}) {
        Surf s(2, 3, 24, td);
        SetPixel(s.dc, 1, 0, RGB(1, 2, 3));
        EXPECT_EQ(s.bits[size_t(td ? 0 : 2) * s.stride + 3], 3);
    }
    // colour tables touch only existing entries
    Surf p(4, 4, 4);
    std::vector<RGBQUAD> in(20, Q(0xABCDEF));
    EXPECT_EQ(SetDIBColorTable(p.dc, 10, 20, in.data()), 6u);
    EXPECT_EQ(SetDIBColorTable(p.dc, 16, 1, in.data()), 0u);
    std::vector<RGBQUAD> out(20, Q(0x111111));
    EXPECT_EQ(GetDIBColorTable(p.dc, 0, 20, out.data()), 16u);
    EXPECT_EQ(out[9].rgbRed, 0);
    EXPECT_EQ(out[10].rgbRed, 0xEF);
    EXPECT_EQ(out[15].rgbBlue, 0xAB);
    EXPECT_EQ(out[16].rgbRed, 0x11); // untouched beyond the table
    Surf t(2, 2, 24);
    EXPECT_EQ(SetDIBColorTable(t.dc, 0, 1, in.data()), 0u);
    EXPECT_EQ(GetDIBColorTable(t.dc, 0, 1, out.data()), 0u);

    // refused formats
    BITMAPINFO bad;
    bad.bmiHeader.biWidth = 4;
    bad.bmiHeader.biHeight = 4;
    uint8_t *bits = reinterpret_cast<uint8_t *>(1);
    for (uint16_t bpp : {0, 2, 15, 48}) {
        bad.bmiHeader.biBitCount = bpp;
        EXPECT_EQ(CreateDIBSection(0, bad, DIB_RGB_COLORS, &bits), 0u) << bpp;
        EXPECT_EQ(bits, nullptr);
    }
    bad.bmiHeader.biBitCount = 24;
    bad.bmiHeader.biCompression = BI_BITFIELDS;
    EXPECT_EQ(CreateDIBSection(0, bad, DIB_RGB_COLORS, &bits), 0u);
    bad.bmiHeader.biBitCount = 8;
    bad.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(CreateDIBSection(0, bad, DIB_RGB_COLORS, &bits), 0u);
    bad.bmiHeader.biCompression = BI_RGB;
    bad.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(0, bad, DIB_RGB_COLORS, &bits), 0u);
    bad.bmiHeader.biWidth = 1 << 20, bad.bmiHeader.biHeight = 1 << 20; // 4 TB
    EXPECT_EQ(CreateDIBSection(0, bad, DIB_RGB_COLORS, &bits), 0u);
}

TEST(GdiObjects, SixteenBitLayoutsExpandByReplication) {
    Surf s555(2, 1, 16);
    s555.set(0, 0, 0x7FFF);
    s555.set(1, 0, (1 << 10) | (2 << 5) | 31);
    EXPECT_EQ(GetPixel(s555.dc, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(s555.dc, 1, 0), RGB(8, 16, 255)); // 1 -> 00001000 | 000 = 8, 2 -> 16
    const uint32_t m565[3] = {0xF800, 0x07E0, 0x001F};
    Surf s565(1, 1, 16, false, {}, m565);
    ASSERT_NE(s565.bmp, 0u);
    s565.set(0, 0, (31u << 11) | (1u << 5) | 16u);
    EXPECT_EQ(GetPixel(s565.dc, 0, 0), RGB(255, 4, 132)); // 000001 -> 4, 10000 -> 132
    EXPECT_EQ(SetPixel(s565.dc, 0, 0, RGB(255, 255, 7)), RGB(255, 255, 0));
    EXPECT_EQ(s565.get(0, 0), 0xFFE0u);
    DIBSECTION ds;
    ASSERT_TRUE(GetObject(s565.bmp, ds));
    EXPECT_EQ(ds.dsBmih.biCompression, BI_BITFIELDS);
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    const uint32_t overlapping[3] = {0xF800, 0x0FE0, 0x001F};
    Surf bad(1, 1, 16, false, {}, overlapping);
    EXPECT_EQ(bad.bmp, 0u);
}

// ---- raster operations -----------------------------------------------------------------------

// The reference: each result bit looked up in the code's truth table.
uint32_t RefRop(uint8_t code, uint32_t p, uint32_t s, uint32_t d, int bits) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) {
        int idx = (((p >> b) & 1) << 2) | (((s >> b) & 1) << 1) | ((d >> b) & 1);
        r |= uint32_t((code >> idx) & 1) << b;
    }
    return r;
}

TEST(GdiRop, EveryCodeOnEveryDepthMatchesTheTruthTable) {
    std::mt19937 rng(7);
    const uint32_t named[] = {SRCCOPY,    SRCPAINT,    SRCAND,    SRCINVERT,  SRCERASE,
                              NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATCOPY,
                              PATPAINT,   PATINVERT,   DSTINVERT, BLACKNESS,  WHITENESS};
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        const int bits = bpp;
        const int W = 9, H = 3;
        std::vector<RGBQUAD> table = bpp <= 8 ? Table(bpp, 3) : std::vector<RGBQUAD>{};
        Surf src(W, H, bpp, false, table), dst(W, H, bpp, true, table);
        // the brush: a colour that is exactly an entry of the table (so its index is known)
        uint32_t brushColor, pNative;
        if (bpp <= 8) {
            // the last entry that is not a duplicate of an earlier one (nearest takes the first)
            unsigned k = (1u << bpp) - 1;
            brushColor = RGB(table[k].rgbRed, table[k].rgbGreen, table[k].rgbBlue);
            pNative = k;
        } else if (bpp == 16) {
            brushColor = RGB(0x80, 0x08, 0xF8);
            pNative = (16u << 10) | (1u << 5) | 31u;
        } else {
            brushColor = RGB(0x12, 0x34, 0x56);
            pNative = 0x123456;
        }
        HBRUSH br = CreateSolidBrush(brushColor);
        HGDIOBJ oldBr = SelectObject(dst.dc, br);
        const uint32_t mask = bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
        for (int code = 0; code < 256; ++code) {
            uint32_t rop = uint32_t(code) << 16;
            for (uint32_t n : named)
                if ((n >> 16) == uint32_t(code))
                    rop = n;
            std::vector<uint32_t> sv(W * H), dv(W * H);
            for (int i = 0; i < W * H; ++i) {
                sv[i] = rng() & mask, dv[i] = rng() & mask;
                src.set(i % W, i / W, sv[i]);
                dst.set(i % W, i / W, dv[i]);
            }
            ASSERT_TRUE(BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, rop));
            for (int i = 0; i < W * H; ++i) {
                uint32_t want = RefRop(uint8_t(code), pNative, sv[i], dv[i], bits);
                ASSERT_EQ(dst.get(i % W, i / W), want)
                    << "bpp " << bpp << " code " << std::hex << code << " pixel " << std::dec << i;
            }
        }
        // PatBlt takes the codes without a source
        for (uint32_t rop : {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS}) {
            dst.set(0, 0, 5 & mask);
            ASSERT_TRUE(PatBlt(dst.dc, 0, 0, 1, 1, rop));
            EXPECT_EQ(dst.get(0, 0), RefRop(uint8_t(rop >> 16), pNative, 0, 5 & mask, bits)) << bpp;
        }
        EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY));
        SelectObject(dst.dc, oldBr);
        DeleteObject(br);
    }
}

TEST(GdiRop, BrushesAtThirtyTwoBitsHaveAlphaZeroAndNullBrushesDrawNothing) {
    Surf s(4, 2, 32);
    std::memset(s.bits, 0xFF, size_t(s.stride) * 2);
    HBRUSH br = CreateSolidBrush(RGB(10, 20, 30));
    RECT r;
    SetRect(r, 1, 0, 3, 1);
    EXPECT_NE(FillRect(s.dc, r, br), 0);
    EXPECT_EQ(s.get(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.get(1, 0), Px(10, 20, 30, 0));
    EXPECT_EQ(s.get(2, 0), Px(10, 20, 30, 0));
    EXPECT_EQ(s.get(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.get(1, 1), 0xFFFFFFFFu);
    // WHITENESS sets every bit, alpha too; BLACKNESS clears them
    EXPECT_TRUE(PatBlt(s.dc, 0, 1, 1, 1, BLACKNESS));
    EXPECT_EQ(s.get(0, 1), 0u);
    EXPECT_TRUE(PatBlt(s.dc, 0, 1, 1, 1, WHITENESS));
    EXPECT_EQ(s.get(0, 1), 0xFFFFFFFFu);
    // a system-colour brush resolves through the fixed table (button face: 0xC0C0C0)
    HBRUSH sys = CreateSolidBrush(0x8000000F);
    SetRect(r, 0, 0, 1, 1);
    FillRect(s.dc, r, sys);
    EXPECT_EQ(s.get(0, 0), Px(0xC0, 0xC0, 0xC0, 0));
    // null brush: nothing
    FillRect(s.dc, r, GetStockObject(NULL_BRUSH));
    SelectObject(s.dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(s.dc, 0, 0, 4, 2, PATCOPY));
    EXPECT_EQ(s.get(0, 0), Px(0xC0, 0xC0, 0xC0, 0));
    // empty and inverted rectangles fill nothing
    SetRect(r, 3, 1, 1, 0);
    FillRect(s.dc, r, br);
    EXPECT_EQ(s.get(2, 0), Px(10, 20, 30, 0));
    DeleteObject(br);
    DeleteObject(sys);
}

TEST(GdiRop, PatternBrushesTileFromTheBrushOrigin) {
    // a 2 x 2 colour pattern: red green / blue white
    Surf pat(2, 2, 24);
    SetPixel(pat.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(pat.dc, 1, 0, RGB(0, 255, 0));
    SetPixel(pat.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(pat.dc, 1, 1, RGB(255, 255, 255));
    HBRUSH br = CreatePatternBrush(pat.bmp);
    SetPixel(pat.dc, 0, 0, 0); // the brush keeps its own copy
    Surf s(5, 3, 32);
    RECT r;
    SetRect(r, 0, 0, 5, 3);
    FillRect(s.dc, r, br);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, 3, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(s.dc, 4, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(255, 255, 255));
    POINT old;
    SetBrushOrgEx(s.dc, 1, 0, &old);
    FillRect(s.dc, r, br);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(s.dc, 1, 0), RGB(255, 0, 0));
    DeleteObject(br);
    // a monochrome pattern draws 0 in the text colour and 1 in the background colour
    const uint8_t rows[2][2] = {{0x40, 0}, {0x80, 0}}; // row 0: 0 1, row 1: 1 0
    HBITMAP m = CreateBitmap(2, 2, 1, 1, rows);
    HBRUSH mb = CreatePatternBrush(m);
    SetBrushOrgEx(s.dc, 0, 0, nullptr);
    SetTextColor(s.dc, RGB(1, 2, 3));
    SetBkColor(s.dc, RGB(4, 5, 6));
    FillRect(s.dc, r, mb);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s.dc, 1, 0), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(s.dc, 0, 1), RGB(4, 5, 6));
    DeleteObject(mb);
    DeleteObject(m);
}

TEST(GdiBlit, ClipsAtBothBitmapsEdges) {
    Surf src(4, 4, 32), dst(6, 6, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.set(x, y, Px(uint8_t(x), uint8_t(y), 9, 200));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            dst.set(x, y, 0xEEEEEEEE);
    // destination (4, -1) .. (9, 4) from source (1, 0): only columns 4, 5 and rows 0..2 of the
    // destination get pixels; source pixels beyond column 3 do not exist
    ASSERT_TRUE(BitBlt(dst.dc, 4, -1, 6, 6, src.dc, 1, 0, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t want = 0xEEEEEEEE;
            if (x >= 4 && y <= 2)
                want = Px(uint8_t(1 + x - 4), uint8_t(y + 1), 9, 200);
            EXPECT_EQ(dst.get(x, y), want) << x << "," << y;
        }
    // a source origin to the left of the bitmap leaves those destination pixels alone
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 1, src.dc, -2, 0, SRCCOPY));
    EXPECT_EQ(dst.get(0, 0), 0xEEEEEEEEu);
    EXPECT_EQ(dst.get(1, 0), 0xEEEEEEEEu);
    EXPECT_EQ(dst.get(2, 0), Px(0, 0, 9, 200));
    // nothing at all: empty and fully outside rectangles, huge coordinates
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 0, 5, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc, 100, 0, 5, 5, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(
        BitBlt(dst.dc, INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MAX, src.dc, INT32_MIN, 0, SRCCOPY));
    EXPECT_EQ(dst.get(5, 5), 0xEEEEEEEEu);
    // a code with a source needs a source context
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, BLACKNESS));
}

TEST(GdiBlit, OverlappingRectanglesInOneBitmap) {
    for (int bpp : {4, 24, 32}) {
        for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {2, 0}, {0, -2}}) {
            Surf s(7, 6, bpp, false, bpp == 4 ? Table(4) : std::vector<RGBQUAD>{});
            const uint32_t mask = bpp == 4 ? 15 : 0xFFFFFF;
            auto val = [&](int x, int y) { return uint32_t(x * 7 + y * 3 + 1) & mask; };
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 7; ++x)
                    s.set(x, y, val(x, y));
            // move the block (1,1)-(5,4) by (dx, dy)
            ASSERT_TRUE(BitBlt(s.dc, 1 + dx, 1 + dy, 5, 4, s.dc, 1, 1, SRCCOPY));
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 7; ++x) {
                    int sx = x - dx, sy = y - dy;
                    bool inBlock = x >= 1 + dx && x < 6 + dx && y >= 1 + dy && y < 5 + dy;
                    EXPECT_EQ(s.get(x, y), inBlock ? val(sx, sy) : val(x, y)) << bpp << " " << x << "," << y;
                }
        }
    }
    // in place with a code reading the destination too
    Surf s(4, 1, 8, false, Table(8));
    for (int x = 0; x < 4; ++x)
        s.set(x, 0, uint32_t(1 << x));
    BitBlt(s.dc, 1, 0, 3, 1, s.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(s.get(1, 0), 3u);
    EXPECT_EQ(s.get(2, 0), 6u);
    EXPECT_EQ(s.get(3, 0), 12u);
}

// ---- depth conversions -----------------------------------------------------------------------

TEST(GdiConvert, ColourToMonochromeByTheSourceBackgroundColour) {
    Surf src(4, 1, 32);
    src.set(0, 0, Px(255, 0, 0, 0));
    src.set(1, 0, Px(255, 0, 0, 77)); // alpha does not matter
    src.set(2, 0, Px(254, 0, 0, 0));
    src.set(3, 0, Px(255, 255, 255, 0));
    HDC mdc = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(mdc, 4, 1);
    HGDIOBJ old = SelectObject(mdc, mono);
    SetBkColor(src.dc, RGB(255, 0, 0));
    SetBkColor(mdc, RGB(0, 0, 255)); // the destination's colours play no part
    ASSERT_TRUE(BitBlt(mdc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mdc, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(mdc, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(mdc, 2, 0), 0u);
    EXPECT_EQ(GetPixel(mdc, 3, 0), 0u);
    // the same from a palette source and into a 1-bit section
    Surf pal(2, 1, 8, false, {Q(0x0000FF), Q(0x00FF00)});
    pal.set(0, 0, 1);
    Surf m1(2, 1, 1, false, {Q(0), Q(0xFFFFFF)});
    SetBkColor(pal.dc, RGB(0, 255, 0));
    BitBlt(m1.dc, 0, 0, 2, 1, pal.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(m1.get(0, 0), 1u);
    EXPECT_EQ(m1.get(1, 0), 0u);

    // monochrome to colour: 0 the destination's text colour, 1 its background colour
    Surf dst(4, 1, 32);
    SetTextColor(dst.dc, RGB(1, 2, 3));
    SetBkColor(dst.dc, RGB(4, 5, 6));
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.get(0, 0), Px(4, 5, 6));
    EXPECT_EQ(dst.get(2, 0), Px(1, 2, 3));
    // into a palette section: the nearest entries of those colours
    Surf p8(2, 1, 8, false, {Q(0), Q(0x0000F0), Q(0xF00000)});
    SetTextColor(p8.dc, RGB(200, 0, 0));
    SetBkColor(p8.dc, RGB(0, 0, 200));
    BitBlt(p8.dc, 0, 0, 2, 1, mdc, 1, 0, SRCCOPY); // 1, 0
    EXPECT_EQ(p8.get(0, 0), 2u);
    EXPECT_EQ(p8.get(1, 0), 1u);
    // between 1-bit bitmaps the bits go unchanged
    Surf inv(4, 1, 1, false, {Q(0xFFFFFF), Q(0)});
    BitBlt(inv.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(inv.get(0, 0), 1u);
    EXPECT_EQ(inv.get(2, 0), 0u);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(GdiConvert, PaletteTrueColourAndSixteenBits) {
    // palette -> true colour through the table; alpha 0 at 32 bits
    Surf p4(3, 1, 4, false, {Q(0x102030), Q(0x405060), Q(0x708090)});
    p4.set(0, 0, 2), p4.set(1, 0, 0), p4.set(2, 0, 1);
    Surf t32(3, 1, 32);
    std::memset(t32.bits, 0xFF, 12);
    BitBlt(t32.dc, 0, 0, 3, 1, p4.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(t32.get(0, 0), Px(0x90, 0x80, 0x70, 0));
    EXPECT_EQ(t32.get(1, 0), Px(0x30, 0x20, 0x10, 0));
    // true colour -> palette: the nearest entry, the first of equals
    Surf p8(6, 1, 8, false, {Q(0x000000), Q(0x0000FF), Q(0x0000FF), Q(0xFFFFFF), Q(0x000080)});
    Surf src(6, 1, 24);
    const uint32_t cols[6] = {Px(250, 0, 0),     Px(255, 0, 0), Px(10, 10, 10),
                              Px(200, 200, 200), Px(64, 0, 0),  Px(65, 0, 0)};
    for (int x = 0; x < 6; ++x)
        src.set(x, 0, cols[x]);
    BitBlt(p8.dc, 0, 0, 6, 1, src.dc, 0, 0, SRCCOPY);
    const uint32_t want[6] = {1, 1, 0, 3, 0, 4}; // 64 is as near to 0 as to 128: the first wins
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(p8.get(x, 0), want[x]) << x;
    // same depth and same table: the indices themselves (even duplicates)
    Surf q8(6, 1, 8, false, {Q(0x000000), Q(0x0000FF), Q(0x0000FF), Q(0xFFFFFF), Q(0x000080)});
    p8.set(0, 0, 2);
    BitBlt(q8.dc, 0, 0, 6, 1, p8.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(q8.get(0, 0), 2u);
    // 16 bits -> 32: fields widened by repeating their bits; 32 -> 32 keeps alpha
    Surf s16(2, 1, 16);
    s16.set(0, 0, (31u << 10) | (16u << 5) | 1u);
    BitBlt(t32.dc, 0, 0, 1, 1, s16.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(t32.get(0, 0), Px(255, 132, 8, 0));
    Surf a32(1, 1, 32);
    a32.set(0, 0, Px(1, 2, 3, 99));
    BitBlt(t32.dc, 0, 0, 1, 1, a32.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(t32.get(0, 0), Px(1, 2, 3, 99));
    // 32 -> 16 keeps the high bits; 32 -> 24 drops alpha
    BitBlt(s16.dc, 1, 0, 1, 1, a32.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s16.get(1, 0), 0u);
    a32.set(0, 0, Px(0xFF, 0x87, 0x0F, 5));
    BitBlt(s16.dc, 1, 0, 1, 1, a32.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(s16.get(1, 0), (31u << 10) | (16u << 5) | 1u);
    Surf t24(1, 1, 24);
    BitBlt(t24.dc, 0, 0, 1, 1, a32.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(t24.get(0, 0), 0xFF870Fu);
}

TEST(GdiConvert, NearestEntryOfManyColoursIsTheFirstOfTheLeastDistance) {
    // random tables with many duplicate and equidistant entries, random and grey colours; the
    // answer must be the plain search's: least squared distance, the lowest index on ties
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round) {
        std::vector<RGBQUAD> table(256);
        for (auto &q : table) {
            uint8_t levels[4] = {0, 85, 170, 255};
            q = round % 2 ? RGBQUAD{levels[rng() % 4], levels[rng() % 4], levels[rng() % 4], 0}
                          : RGBQUAD{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
        }
        const int W = 64, H = 16;
        Surf src(W, H, 24), dst(W, H, 8, false, table);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t v = rng() & 0xFFFFFF;
                if (x % 4 == 0)
                    v = (v & 0xFF) * 0x010101; // greys, often equidistant
                src.set(x, y, v);
            }
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SRCCOPY));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t v = src.get(x, y);
                const int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
                int best = INT32_MAX;
                uint32_t idx = 0;
                for (uint32_t i = 0; i < 256; ++i) {
                    int d = (r - table[i].rgbRed) * (r - table[i].rgbRed) +
                            (g - table[i].rgbGreen) * (g - table[i].rgbGreen) +
                            (b - table[i].rgbBlue) * (b - table[i].rgbBlue);
                    if (d < best)
                        best = d, idx = i;
                }
                ASSERT_EQ(dst.get(x, y), idx) << round << " " << x << "," << y;
            }
    }
}

// ---- stretching ------------------------------------------------------------------------------

TEST(GdiStretch, MirroringIdiomAndExactCopies) {
    for (int bpp : {1, 4, 8, 24, 32}) {
        Surf s(5, 4, bpp, false, bpp <= 8 ? Table(bpp) : std::vector<RGBQUAD>{});
        const uint32_t mask = bpp == 32 ? 0xFFFFFFFF : (bpp == 24 ? 0xFFFFFF : (1u << bpp) - 1);
        std::mt19937 rng(bpp);
        std::vector<uint32_t> v(20);
        for (int i = 0; i < 20; ++i)
            s.set(i % 5, i / 5, v[i] = rng() & mask);
        SetStretchBltMode(s.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(s.dc, 4, 0, -5, 4, s.dc, 0, 0, 5, 4, SRCCOPY));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(s.get(4 - i % 5, i / 5), v[i]) << bpp;
        ASSERT_TRUE(StretchBlt(s.dc, 4, 0, -5, 4, s.dc, 0, 0, 5, 4, SRCCOPY));
        ASSERT_TRUE(StretchBlt(s.dc, 0, 3, 5, -4, s.dc, 0, 0, 5, 4, SRCCOPY));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(s.get(i % 5, 3 - i / 5), v[i]) << bpp;
        // mirrored source extents mirror too
        ASSERT_TRUE(StretchBlt(s.dc, 0, 0, 5, 4, s.dc, 4, 3, -5, -4, SRCCOPY));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(s.get(4 - i % 5, i / 5), v[i]) << bpp;
        // equal extents copy exactly in every mode
        Surf d(5, 4, bpp, true, bpp <= 8 ? Table(bpp) : std::vector<RGBQUAD>{});
        for (int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE}) {
            SetStretchBltMode(d.dc, mode);
            ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 5, 4, s.dc, 0, 0, 5, 4, SRCCOPY));
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(d.get(i % 5, i / 5), s.get(i % 5, i / 5)) << bpp << " " << mode;
        }
    }
}

TEST(GdiStretch, NearestSamplingPositions) {
    Surf src(4, 1, 32);
    for (int x = 0; x < 4; ++x)
        src.set(x, 0, uint32_t(x + 1));
    Surf dst(5, 1, 32);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    // 4 -> 3: floor((d + 0.5) * 4 / 3) = 0, 2, 3
    StretchBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.get(0, 0), 1u);
    EXPECT_EQ(dst.get(1, 0), 3u);
    EXPECT_EQ(dst.get(2, 0), 4u);
    // 3 -> 5: floor((d + 0.5) * 3 / 5) = 0, 0, 1, 2, 2 (enlarging samples in every mode)
    for (int mode : {COLORONCOLOR, HALFTONE, BLACKONWHITE}) {
        SetStretchBltMode(dst.dc, mode);
        StretchBlt(dst.dc, 0, 0, 5, 1, src.dc, 0, 0, 3, 1, SRCCOPY);
        const uint32_t want[5] = {1, 1, 2, 3, 3};
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst.get(x, 0), want[x]) << mode;
    }
    // mirrored enlarging: destination (4 .. 0) from source 0 .. 2
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 4, 0, -5, 1, src.dc, 0, 0, 3, 1, SRCCOPY);
    const uint32_t mir[5] = {3, 3, 2, 1, 1};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(dst.get(x, 0), mir[x]);
    // a sample outside the source leaves the destination pixel
    for (int x = 0; x < 5; ++x)
        dst.set(x, 0, 0xAA);
    StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 2, 0, 4, 1, SRCCOPY); // 1:1 path
    EXPECT_EQ(dst.get(1, 0), 4u);
    EXPECT_EQ(dst.get(2, 0), 0xAAu);
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 2, 0, 4, 1, SRCCOPY); // samples 3 and 5
    EXPECT_EQ(dst.get(0, 0), 4u);
    EXPECT_EQ(dst.get(1, 0), 4u); // untouched from before
    for (int x = 0; x < 5; ++x)
        dst.set(x, 0, 0xAA);
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 2, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.get(0, 0), 4u);
    EXPECT_EQ(dst.get(1, 0), 0xAAu);
}

// Zoomed copies between 32-bit sections (whole rows repeat) against the sampling rule, pixel by
// pixel: enlarging by whole and uneven factors, mirrored, partly outside the destination, source
// rows outside the source, and top-down and bottom-up rows mixed.
TEST(GdiStretch, Enlarged32BitCopiesFollowTheSamplingRule) {
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
        bool srcTopDown, dstTopDown;
    };
    const Case cases[] = {
        {0, 0, 28, 20, 2, 1, 7, 5, true, true},     // factor 4
        {-5, -3, 28, 20, 0, 0, 7, 5, false, true},  // cut at the left and top
        {10, 12, 28, 20, 3, 2, 7, 5, true, false},  // cut at the right and bottom
        {1, 2, 23, 17, 1, 0, 6, 5, false, false},   // uneven factors
        {26, 19, -27, -19, 0, 0, 9, 6, true, true}, // mirrored both ways
        {0, 0, 24, 20, 0, 6, 6, 5, true, true},     // the last source rows lie below the source
        {0, 0, 24, 20, 2, -2, 6, 5, false, true},   // the first source rows lie above it
    };
    Surf src(10, 8, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            src.set(x, y, uint32_t(0x01000000 * (x + 1) + 0x010203 * (y * 10 + x)));
    auto sampled = [](int d, int ext, int origin, int srcExt) {
        // destination pixel d (from the origin in the extent's direction) samples origin +
        // floor((d + 0.5) * srcExt / ext)
        return origin + int((2 * int64_t(d) + 1) * srcExt / (2 * int64_t(ext)));
    };
    for (const Case &c : cases) {
        Surf s(10, 8, 32, c.srcTopDown);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                s.set(x, y, src.get(x, y));
        Surf d(30, 22, 32, c.dstTopDown);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 30; ++x)
                d.set(x, y, 0xEE);
        SetStretchBltMode(d.dc, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(d.dc, c.x, c.y, c.w, c.h, s.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        const int W = std::abs(c.w), H = std::abs(c.h);
        const int left = c.w > 0 ? c.x : c.x + c.w + 1, top = c.h > 0 ? c.y : c.y + c.h + 1;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 30; ++x) {
                uint32_t want = 0xEE;
                if (x >= left && x < left + W && y >= top && y < top + H) {
                    const int dx = c.w > 0 ? x - left : left + W - 1 - x;
                    const int dy = c.h > 0 ? y - top : top + H - 1 - y;
                    const int px = sampled(dx, W, c.sx, c.sw), py = sampled(dy, H, c.sy, c.sh);
                    if (px >= 0 && px < 10 && py >= 0 && py < 8)
                        want = src.get(px, py);
                }
                ASSERT_EQ(d.get(x, y), want) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

TEST(GdiStretch, HalftoneSqueezeOfTheWidthAloneIsTheExactRoundedAreaMean) {
    // Against a brute-force reference: source pixel o weighs its overlap with destination pixel d
    // (in units of 1 / W, reduced by gcd(W, SW)), the sum rounded half up.
    // The widths cover columns of one to hundreds of pixels, and divisors (SW / gcd) up to and
    // beyond the largest that the single-precision quotient admits (8192).
    const int H = 3;
    const struct {
        int SW;
        std::vector<int> widths;
    } cases[] = {{997, {1, 2, 3, 7, 64, 333, 500, 996}}, {8191, {6000, 4095, 63, 62}}, {8209, {8000, 100}}};
    for (const auto &cs : cases)
        for (int W : cs.widths) {
            const int SW = cs.SW;
            Surf src(SW, H, 32);
            std::mt19937 rng(54);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < SW; ++x)
                    src.set(x, y, uint32_t(rng()));
            SCOPED_TRACE(std::to_string(SW) + " -> " + std::to_string(W));
            Surf dst(W, H, 32);
            SetStretchBltMode(dst.dc, HALFTONE);
            StretchBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, SW, H, SRCCOPY);
            const int64_t g = std::gcd(int64_t(W), int64_t(SW));
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int d = 0; d < W; ++d) {
                    uint64_t sum[4] = {0, 0, 0, 0}, total = 0;
                    for (int o = int(int64_t(d) * SW / W); o < SW && int64_t(o) * W < int64_t(d + 1) * SW;
                         ++o) {
                        const int64_t a0 = std::max(int64_t(d) * SW, int64_t(o) * W);
                        const int64_t a1 = std::min(int64_t(d + 1) * SW, int64_t(o + 1) * W);
                        const uint64_t wgt = uint64_t((a1 - a0) / g);
                        const uint32_t c = src.get(o, y);
                        for (int ch = 0; ch < 4; ++ch)
                            sum[ch] += wgt * ((c >> (8 * ch)) & 0xFF);
                        total += wgt;
                    }
                    uint32_t want = 0;
                    for (int ch = 0; ch < 4; ++ch)
                        want |= uint32_t((sum[ch] + total / 2) / total) << (8 * ch);
                    wrong += dst.get(d, y) != want;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(GdiStretch, HalftoneOverBothAxesIsTheExactRoundedAreaMean) {
    // Against a brute-force reference: per axis, a shrinking destination pixel d weighs source
    // pixel o by their overlap (in units of 1 / D, reduced by gcd(D, S)), an enlarging or equal
    // one takes the sample floor((d + 0.5) * S / D) with weight 1; the product of both weights,
    // summed and rounded half up. Reductions on both axes, on each alone, one axis enlarged,
    // both enlarged, odd sizes, divisors on both sides of the largest the fast path admits, 32- and
    // 24-bit.
    struct Tap {
        int o;
        uint64_t w;
    };
    auto taps = [](int d, int D, int S) {
        std::vector<Tap> t;
        if (S <= D) {
            t.push_back({int((2 * int64_t(d) + 1) * S / (2 * int64_t(D))), 1});
            return t;
        }
        const int64_t g = std::gcd(int64_t(D), int64_t(S));
        for (int o = int(int64_t(d) * S / D); o < S && int64_t(o) * D < int64_t(d + 1) * S; ++o) {
            const int64_t a0 = std::max(int64_t(d) * S, int64_t(o) * D);
            const int64_t a1 = std::min(int64_t(d + 1) * S, int64_t(o + 1) * D);
            t.push_back({o, uint64_t((a1 - a0) / g)});
        }
        return t;
    };
    const struct {
        int SW, SH;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {64,
         48,
         {{17, 11}, {63, 47}, {32, 24}, {1, 1}, {64, 13}, {5, 48}, {100, 7}, {9, 90}, {3, 47}, {150, 100}}},
        {203, 97, {{200, 96}, {101, 33}, {37, 96}, {203, 2}, {71, 150}, {203, 200}, {411, 97}}},
        {997, 300, {{500, 7}, {996, 299}, {13, 299}}}, // divisors up to 997 x 300
    };
    for (const auto &cs : cases)
        for (const int bpp : {32, 24}) {
            Surf src(cs.SW, cs.SH, bpp);
            std::mt19937 rng(77);
            for (int y = 0; y < cs.SH; ++y)
                for (int x = 0; x < cs.SW; ++x)
                    src.set(x, y, bpp == 32 ? uint32_t(rng()) : uint32_t(rng()) & 0xFFFFFF);
            for (const auto &[W, H] : cs.sizes) {
                SCOPED_TRACE(std::to_string(cs.SW) + "x" + std::to_string(cs.SH) + " -> " +
                             std::to_string(W) + "x" + std::to_string(H) + " at " + std::to_string(bpp));
                Surf dst(W, H, bpp);
                SetStretchBltMode(dst.dc, HALFTONE);
                ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, cs.SW, cs.SH, SRCCOPY));
                int wrong = 0;
                for (int dy = 0; dy < H; ++dy) {
                    const std::vector<Tap> ty = taps(dy, H, cs.SH);
                    for (int dx = 0; dx < W; ++dx) {
                        const std::vector<Tap> tx = taps(dx, W, cs.SW);
                        uint64_t sum[4] = {0, 0, 0, 0}, total = 0;
                        for (const Tap &a : ty)
                            for (const Tap &b : tx) {
                                const uint32_t c = src.get(b.o, a.o);
                                for (int ch = 0; ch < 4; ++ch)
                                    sum[ch] += a.w * b.w * ((c >> (8 * ch)) & 0xFF);
                                total += a.w * b.w;
                            }
                        uint32_t want = 0;
                        for (int ch = 0; ch < (bpp == 32 ? 4 : 3); ++ch)
                            want |= uint32_t((sum[ch] + total / 2) / total) << (8 * ch);
                        wrong += dst.get(dx, dy) != want;
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
}

TEST(GdiStretch, HalftoneAveragesTheCoveredArea) {
    // 4 x 2 -> 2 x 1: each destination pixel the rounded mean of a 2 x 2 block, alpha included
    Surf src(4, 2, 32);
    const uint32_t px[2][4] = {{Px(10, 0, 0, 255), Px(20, 1, 0, 255), Px(200, 9, 9, 0), Px(100, 9, 9, 0)},
                               {Px(30, 0, 1, 255), Px(41, 2, 0, 0), Px(0, 9, 9, 0), Px(0, 9, 10, 2)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.set(x, y, px[y][x]);
    Surf dst(2, 1, 32);
    SetStretchBltMode(dst.dc, HALFTONE);
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY);
    // red (10+20+30+41)/4 = 25.25 -> 25; green 3/4 -> 1; blue 1/4 -> 0; alpha 765/4 = 191.25 -> 191
    EXPECT_EQ(dst.get(0, 0), Px(25, 1, 0, 191));
    // red 300/4 = 75; blue 37/4 = 9.25 -> 9; alpha 2/4 = 0.5 -> 1 (halves up)
    EXPECT_EQ(dst.get(1, 0), Px(75, 9, 9, 1));
    // 3 -> 2: weights 2/3 and 1/3 of the middle pixel
    Surf s3(3, 1, 24);
    s3.set(0, 0, Px(0, 0, 0)), s3.set(1, 0, Px(90, 0, 0)), s3.set(2, 0, Px(255, 0, 0));
    Surf d2(2, 1, 24);
    SetStretchBltMode(d2.dc, HALFTONE);
    StretchBlt(d2.dc, 0, 0, 2, 1, s3.dc, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(d2.get(0, 0), Px(30, 0, 0));  // (2*0 + 90) / 3
    EXPECT_EQ(d2.get(1, 0), Px(200, 0, 0)); // (90 + 2*255) / 3
    // mirrored: the same averages in the other order
    StretchBlt(d2.dc, 1, 0, -2, 1, s3.dc, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(d2.get(0, 0), Px(200, 0, 0));
    EXPECT_EQ(d2.get(1, 0), Px(30, 0, 0));
    // shrinking on one axis, enlarging on the other: average across, nearest down
    Surf tall(2, 1, 24);
    tall.set(0, 0, Px(10, 0, 0)), tall.set(1, 0, Px(21, 0, 0));
    Surf wide(1, 3, 24);
    SetStretchBltMode(wide.dc, HALFTONE);
    StretchBlt(wide.dc, 0, 0, 1, 3, tall.dc, 0, 0, 2, 1, SRCCOPY);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(wide.get(0, y), Px(16, 0, 0)); // 15.5 -> 16
    // into a palette destination: the nearest entry of the average
    Surf p(1, 1, 8, false, {Q(0), Q(0x000064), Q(0x0000C8)});
    SetStretchBltMode(p.dc, HALFTONE);
    StretchBlt(p.dc, 0, 0, 1, 1, s3.dc, 0, 0, 3, 1, SRCCOPY); // red mean 115 -> entry 1 (100)
    EXPECT_EQ(p.get(0, 0), 1u);
    // from a palette source: the colours of its table are averaged
    Surf ps(2, 1, 4, false, {Q(0x000000), Q(0x0000FF)});
    ps.set(0, 0, 1);
    StretchBlt(d2.dc, 0, 0, 1, 1, ps.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(d2.get(0, 0), Px(128, 0, 0)); // 127.5 -> 128
}

TEST(GdiStretch, HalftoneInPlaceAndAtTheSourceEdges) {
    // shrinking a bitmap onto its own top-left quarter gives what shrinking into another gives
    Surf a(8, 6, 32), b(8, 6, 32), c(4, 3, 32);
    std::mt19937 rng(5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t v = rng();
            a.set(x, y, v), b.set(x, y, v);
        }
    SetStretchBltMode(a.dc, HALFTONE);
    SetStretchBltMode(c.dc, HALFTONE);
    StretchBlt(a.dc, 3, 2, -4, -3, a.dc, 0, 0, 8, 6, SRCCOPY); // mirrored both ways, in place
    StretchBlt(c.dc, 3, 2, -4, -3, b.dc, 0, 0, 8, 6, SRCCOPY);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(a.get(x, y), c.get(x, y)) << x << "," << y;
    EXPECT_EQ(a.get(5, 4), b.get(5, 4)); // outside the destination: unchanged
    // a source rectangle reaching past the bitmap averages the pixels that exist
    Surf s(2, 1, 24), d(2, 1, 24);
    s.set(0, 0, Px(10, 0, 0)), s.set(1, 0, Px(21, 0, 0));
    d.set(1, 0, 0x123456);
    SetStretchBltMode(d.dc, HALFTONE);
    StretchBlt(d.dc, 0, 0, 2, 1, s.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(d.get(0, 0), Px(16, 0, 0));
    EXPECT_EQ(d.get(1, 0), 0x123456u); // covers only columns 2 and 3
}

TEST(GdiStretch, BlackOnWhiteAndWhiteOnBlackMergeShrunkPixels) {
    const uint8_t row[2] = {0x60, 0}; // 0 1 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, row);
    HDC sdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(sdc, mono);
    Surf d(2, 1, 1, false, {Q(0), Q(0xFFFFFF)});
    EXPECT_EQ(GetStretchBltMode(d.dc), BLACKONWHITE);
    StretchBlt(d.dc, 0, 0, 2, 1, sdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(d.get(0, 0), 0u); // 0 AND 1
    EXPECT_EQ(d.get(1, 0), 0u);
    SetStretchBltMode(d.dc, WHITEONBLACK);
    StretchBlt(d.dc, 0, 0, 2, 1, sdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(d.get(0, 0), 1u);
    EXPECT_EQ(d.get(1, 0), 1u);
    SetStretchBltMode(d.dc, COLORONCOLOR);
    StretchBlt(d.dc, 0, 0, 2, 1, sdc, 0, 0, 4, 1, SRCCOPY); // samples 1 and 3
    EXPECT_EQ(d.get(0, 0), 1u);
    EXPECT_EQ(d.get(1, 0), 0u);
    // vertically, and on colour values (3 -> 1 merges all three)
    Surf c(1, 3, 24), e(1, 1, 24);
    c.set(0, 0, 0xF0F0F0), c.set(0, 1, 0x3C3C3C), c.set(0, 2, 0xFFFF0F);
    StretchBlt(e.dc, 0, 0, 1, 1, c.dc, 0, 0, 1, 3, SRCCOPY);
    EXPECT_EQ(e.get(0, 0), 0x303000u);
    SetStretchBltMode(e.dc, WHITEONBLACK);
    StretchBlt(e.dc, 0, 0, 1, 1, c.dc, 0, 0, 1, 3, SRCCOPY);
    EXPECT_EQ(e.get(0, 0), 0xFFFFFFu);
    SelectObject(sdc, old);
    DeleteObject(mono);
    DeleteDC(sdc);
}

TEST(GdiStretch, RasterOperationAppliesToTheStretchedResult) {
    Surf src(2, 1, 32), dst(4, 1, 32);
    src.set(0, 0, 0x0F0F0F0F), src.set(1, 0, 0xF0F0F0F0);
    for (int x = 0; x < 4; ++x)
        dst.set(x, 0, 0xFF00FF00);
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCINVERT);
    EXPECT_EQ(dst.get(0, 0), 0xF00FF00Fu);
    EXPECT_EQ(dst.get(3, 0), 0x0FF00FF0u);
    // codes without a source fill the destination rectangle, mirrored extents included
    StretchBlt(dst.dc, 3, 0, -2, 1, 0, 0, 0, 0, 0, BLACKNESS);
    EXPECT_EQ(dst.get(1, 0), 0xF00FF00Fu);
    EXPECT_EQ(dst.get(2, 0), 0u);
    EXPECT_EQ(dst.get(3, 0), 0u);
    // in place, enlarging a part of the bitmap over itself
    Surf s(4, 1, 8, false, Table(8));
    for (int x = 0; x < 4; ++x)
        s.set(x, 0, uint32_t(x + 10));
    SetStretchBltMode(s.dc, COLORONCOLOR);
    StretchBlt(s.dc, 0, 0, 4, 1, s.dc, 1, 0, 2, 1, SRCCOPY);
    const uint32_t want[4] = {11, 11, 12, 12};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.get(x, 0), want[x]);
}

// ---- device-independent rows, pixels, palettes -----------------------------------------------

TEST(GdiDIB, GetDIBitsRowOrderDepthsAndHeaderOnly) {
    Surf s(3, 2, 32);
    s.set(0, 0, Px(1, 2, 3, 4)), s.set(2, 0, Px(7, 8, 9, 10));
    s.set(0, 1, Px(11, 12, 13, 14));
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biBitCount = 24;
    std::vector<uint8_t> out(24, 0xCD);
    ASSERT_EQ(GetDIBits(s.dc, s.bmp, 0, 2, out.data(), bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bi.bmiHeader.biSizeImage, 24u);
    // bottom row first: (11,12,13) then the top row
    EXPECT_EQ(out[0], 13);
    EXPECT_EQ(out[1], 12);
    EXPECT_EQ(out[2], 11);
    EXPECT_EQ(out[9], 0); // padding of row 0
    EXPECT_EQ(out[12], 3);
    EXPECT_EQ(out[18], 9);
    EXPECT_EQ(out[20], 7);
    // top-down and 32 bits: alpha kept
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biBitCount = 32;
    ASSERT_EQ(GetDIBits(s.dc, s.bmp, 0, 2, out.data(), bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(out[12], 13);
    EXPECT_EQ(out[15], 14);
    // lines from a start, clipped at the height
    bi.bmiHeader.biHeight = 2;
    std::fill(out.begin(), out.end(), 0xCD);
    ASSERT_EQ(GetDIBits(s.dc, s.bmp, 1, 5, out.data(), bi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[12], 0xCD);
    EXPECT_EQ(GetDIBits(s.dc, s.bmp, 2, 1, out.data(), bi, DIB_RGB_COLORS), 0);

    // a palette bitmap gives the colours of its table at 24 bits, its indices and table at 8
    Surf p(2, 1, 8, false, {Q(0x010203), Q(0x0000FF), Q(0x0000FF)});
    p.set(0, 0, 2);
    BITMAPINFO b8;
    b8.bmiHeader.biWidth = 2;
    b8.bmiHeader.biHeight = 1;
    b8.bmiHeader.biBitCount = 24;
    std::vector<uint8_t> o8(8, 0xCD);
    ASSERT_EQ(GetDIBits(p.dc, p.bmp, 0, 1, o8.data(), b8, DIB_RGB_COLORS), 1);
    EXPECT_EQ(o8[2], 0xFF);
    EXPECT_EQ(o8[3], 0x01);
    EXPECT_EQ(o8[5], 0x03);
    b8.bmiHeader.biBitCount = 8;
    ASSERT_EQ(GetDIBits(p.dc, p.bmp, 0, 1, o8.data(), b8, DIB_RGB_COLORS), 1);
    EXPECT_EQ(o8[0], 2);
    EXPECT_EQ(o8[1], 0);
    ASSERT_EQ(b8.bmiColors.size(), 256u);
    EXPECT_EQ(b8.bmiColors[0].rgbRed, 3);
    // without bits: only the header and the colour table
    BITMAPINFO h4;
    h4.bmiHeader.biWidth = 2;
    h4.bmiHeader.biHeight = 1;
    h4.bmiHeader.biBitCount = 4;
    EXPECT_EQ(GetDIBits(s.dc, s.bmp, 0, 1, nullptr, h4, DIB_RGB_COLORS), 0); // not the bitmap's width
    h4.bmiHeader.biWidth = 3;
    h4.bmiHeader.biHeight = 2;
    EXPECT_EQ(GetDIBits(s.dc, s.bmp, 0, 2, nullptr, h4, DIB_RGB_COLORS), 2);
    EXPECT_EQ(h4.bmiHeader.biSizeImage, 8u);
    ASSERT_EQ(h4.bmiColors.size(), 16u);
    EXPECT_EQ(h4.bmiColors[7].rgbRed, 192); // the VGA table
    EXPECT_EQ(h4.bmiColors[8].rgbRed, 128);
    // a zero depth asks for the bitmap's own format
    BITMAPINFO q;
    EXPECT_NE(GetDIBits(p.dc, p.bmp, 0, 0, nullptr, q, DIB_RGB_COLORS), 0);
    EXPECT_EQ(q.bmiHeader.biBitCount, 8);
    EXPECT_EQ(q.bmiHeader.biWidth, 2);
    // a bitmap selected into another context is refused
    HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(GetDIBits(other, p.bmp, 0, 1, o8.data(), b8, DIB_RGB_COLORS), 0);
    DeleteDC(other);
}

TEST(GdiDIB, SetDIBitsAndStretchDIBitsAreTheInverse) {
    // two bottom-up 24-bit rows: bottom (1,2,3) (4,5,6), top (7,8,9) (10,11,12)
    const uint8_t rows[16] = {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biBitCount = 24;
    Surf s(2, 2, 32, true);
    EXPECT_EQ(SetDIBits(s.dc, s.bmp, 0, 2, rows, bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(7, 8, 9));
    EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(4, 5, 6));
    // one scan line from start 1 (counted from the bottom): the top row
    Surf t(2, 2, 32);
    EXPECT_EQ(SetDIBits(t.dc, t.bmp, 1, 1, rows, bi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetPixel(t.dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(t.dc, 0, 1), 0u);
    // StretchDIBits: the source origin of bottom-up rows is the lower-left corner
    Surf d(2, 2, 32);
    EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 1, 1, 1, 0, 1, 1, rows, bi, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(4, 5, 6));
    StretchDIBits(d.dc, 0, 0, 2, 2, 0, 0, 2, 2, rows, bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(7, 8, 9));
    EXPECT_EQ(GetPixel(d.dc, 1, 1), RGB(4, 5, 6));
    // flipped with a negative destination height
    StretchDIBits(d.dc, 0, 1, 2, -2, 0, 0, 2, 2, rows, bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(1, 2, 3));
    // SetDIBitsToDevice at its own size
    Surf e(3, 3, 32);
    EXPECT_EQ(SetDIBitsToDevice(e.dc, 1, 1, 2, 2, 0, 0, 0, 2, rows, bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(e.dc, 1, 1), RGB(7, 8, 9));
    EXPECT_EQ(GetPixel(e.dc, 2, 2), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(e.dc, 0, 0), 0u);
    // colour rows into a monochrome bitmap: the nearest of black and white
    HDC mdc = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(mdc, 2, 2);
    const uint8_t grey[16] = {200, 200, 200, 20, 20, 20, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0};
    EXPECT_EQ(SetDIBits(mdc, mono, 0, 2, grey, bi, DIB_RGB_COLORS), 2);
    HGDIOBJ old = SelectObject(mdc, mono);
    EXPECT_EQ(GetPixel(mdc, 0, 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(mdc, 1, 1), 0u);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(GdiPixels, GetAndSetPixel) {
    Surf p(2, 2, 4, false, {Q(0x000000), Q(0x0000FE), Q(0xFFFFFF)});
    EXPECT_EQ(GetPixel(p.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(p.dc, 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(p.dc, 0, 2), CLR_INVALID);
    EXPECT_EQ(SetPixel(p.dc, 0, -1, 0), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(p.dc, 5, 5, 0));
    EXPECT_EQ(int32_t(GetPixel(p.dc, 5, 0)), -1);
    // a palette bitmap takes the nearest entry and reports the colour set
    EXPECT_EQ(SetPixel(p.dc, 1, 0, RGB(250, 0, 0)), RGB(0xFE, 0, 0));
    EXPECT_EQ(p.get(1, 0), 1u);
    EXPECT_EQ(GetPixel(p.dc, 1, 0), RGB(0xFE, 0, 0));
    EXPECT_TRUE(SetPixelV(p.dc, 0, 1, 0x80000005)); // the window colour, white
    EXPECT_EQ(p.get(0, 1), 2u);
    Surf t(1, 1, 32);
    t.set(0, 0, 0xFF000000);
    EXPECT_EQ(SetPixel(t.dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(t.get(0, 0), Px(1, 2, 3, 0));
    // the screen has no pixels
    EXPECT_EQ(GetPixel(GetDC(0), 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
}

TEST(GdiPalette, NearestIndexAndEntries) {
    const PALETTEENTRY e[4] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 0, 100, 0}, {100, 0, 0, 0}};
    HPALETTE pal = CreatePalette(e);
    EXPECT_EQ(GetObjectType(pal), OBJ_PAL);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(100, 0, 0)), 1u); // first of the equal entries
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(50, 0, 50)), 0u); // ties: the first
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 60)), 2u);
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
    PALETTEENTRY out[6] = {};
    EXPECT_EQ(GetPaletteEntries(pal, 2, 6, out), 2u);
    EXPECT_EQ(out[0].peBlue, 100);
    const PALETTEENTRY w = {1, 2, 3, 0};
    EXPECT_EQ(SetPaletteEntries(pal, 3, 5, &w), 1u);
    EXPECT_EQ(SetPaletteEntries(pal, 4, 1, &w), 0u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(1, 2, 3)), 3u);
    HPALETTE empty = CreatePalette({});
    EXPECT_EQ(GetNearestPaletteIndex(empty, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_TRUE(DeleteObject(empty));
    EXPECT_EQ(GetNearestPaletteIndex(pal, 0), CLR_INVALID);
}

TEST(GdiColours, SystemColoursAndTranslation) {
    EXPECT_EQ(GetSysColor(15), 0xC0C0C0u); // button face
    EXPECT_EQ(GetSysColor(5), 0xFFFFFFu);  // window
    EXPECT_EQ(GetSysColor(8), 0u);         // window text
    EXPECT_EQ(GetSysColor(31), 0u);
    COLORREF c = 7;
    EXPECT_TRUE(OleTranslateColor(0x8000000F, c));
    EXPECT_EQ(c, 0xC0C0C0u);
    EXPECT_TRUE(OleTranslateColor(0x123456, c));
    EXPECT_EQ(c, 0x123456u);
    c = 7;
    EXPECT_FALSE(OleTranslateColor(0x80000020, c)); // no such system colour
    EXPECT_FALSE(OleTranslateColor(0x01000000, c));
    EXPECT_FALSE(OleTranslateColor(0xFFFFFFFF, c));
    EXPECT_EQ(c, 7u);
    EXPECT_EQ(ResolveColor(0x80000005), 0xFFFFFFu);
    EXPECT_EQ(ResolveColor(0x02123456), 0x123456u);
}

TEST(GdiPicture, PictureOwnershipAndMemorySurface) {
    const size_t base = LiveObjectCount();
    {
        MemorySurface surf(3, 2, RGB(10, 20, 30));
        EXPECT_EQ(surf.ScaleWidth(), 3);
        EXPECT_EQ(GetPixel(surf.hDC(), 2, 1), RGB(10, 20, 30));
        BitmapView v;
        ASSERT_TRUE(GetBitmapView(surf.bitmap(), v));
        EXPECT_EQ(v.bpp, 32);
        EXPECT_EQ(v.bits[3], 0); // alpha 0
        // a bitmap picture is drawn at (0, 0), even while the bitmap is selected elsewhere
        Surf pic(2, 1, 24);
        SetPixel(pic.dc, 1, 0, RGB(1, 1, 1));
        surf.setPicture(Picture::FromBitmap(pic.bmp, false));
        EXPECT_EQ(GetPixel(surf.hDC(), 0, 0), 0u);
        EXPECT_EQ(GetPixel(surf.hDC(), 1, 0), RGB(1, 1, 1));
        EXPECT_EQ(GetPixel(surf.hDC(), 2, 0), RGB(10, 20, 30));
        surf.setPicture(nullptr); // back to the back colour
        EXPECT_EQ(GetPixel(surf.hDC(), 1, 0), RGB(10, 20, 30));
        // an owning picture deletes its bitmap
        HBITMAP b = CreateCompatibleBitmap(GetDC(0), 4, 4);
        { auto p = Picture::FromBitmap(b); }
        EXPECT_EQ(GetObjectType(b), 0);
        MemorySurface empty(0, 5);
        EXPECT_EQ(empty.bitmap(), 0u);
    }
    EXPECT_EQ(LiveObjectCount(), base);
}

TEST(GdiObjects, NoLeaksAcrossTheWholeApi) {
    const size_t base = LiveObjectCount();
    for (int i = 0; i < 3; ++i) {
        Surf a(8, 8, 32), b(8, 8, 8, false, Table(8));
        HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
        HGDIOBJ o = SelectObject(a.dc, br);
        PatBlt(a.dc, 0, 0, 8, 8, PATCOPY);
        SetStretchBltMode(b.dc, HALFTONE);
        StretchBlt(b.dc, 0, 0, 4, 4, a.dc, 0, 0, 8, 8, SRCCOPY);
        StretchBlt(a.dc, 7, 0, -8, 8, a.dc, 0, 0, 8, 8, SRCCOPY);
        BITMAPINFO bi;
        bi.bmiHeader.biWidth = 8;
        bi.bmiHeader.biHeight = 8;
        bi.bmiHeader.biBitCount = 24;
        std::vector<uint8_t> buf(24 * 8);
        GetDIBits(a.dc, a.bmp, 0, 8, buf.data(), bi, DIB_RGB_COLORS);
        SelectObject(a.dc, o);
        DeleteObject(br);
    }
    EXPECT_EQ(LiveObjectCount(), base);
}

} // namespace
