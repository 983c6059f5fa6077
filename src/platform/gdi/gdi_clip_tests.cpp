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
