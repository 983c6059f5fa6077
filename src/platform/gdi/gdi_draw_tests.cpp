// Drawing half of the raster layer: exact pixels of lines, rectangles, ellipses, arcs, polygons
// in both fill modes, wide and styled pens, hatched brushes, the sixteen binary raster
// operations, regions and their combinations, clipping, paths, flood fill, mapping modes, world
// transforms, SaveDC/RestoreDC and text.
#include "platform/gdi/gdi.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace gdi;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
                   kBlue = RGB(0, 0, 255);

// A white 32-bit top-down section in a memory context of its own.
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
    uint32_t raw(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, bits + (size_t(y) * w + x) * 4, 4);
        return v;
    }
    // the pixels not of the background as a picture, for failure messages
    std::string dump(COLORREF back = kWhite) const {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                s += at(x, y) == back ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += at(x, y) == c;
        return n;
    }
};

// Selects an object for a scope and deletes it afterwards.
struct Using {
    HDC dc;
    HGDIOBJ obj, prev;
    Using(HDC d, HGDIOBJ o) : dc(d), obj(o), prev(SelectObject(d, o)) {}
    ~Using() {
        SelectObject(dc, prev);
        DeleteObject(obj);
    }
};

void EnsureGui() {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "gdi_draw_tests";
        static char *argv[] = {arg0, nullptr};
        new QGuiApplication(argc, argv); // lives for the whole run
    }
}

} // namespace

TEST(GdiLines, LeaveOutTheirLastPixel) {
    Canvas c(8, 8);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 5, 1);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(c.at(x, 1), kBlack) << x;
    EXPECT_EQ(c.at(5, 1), kWhite);
    EXPECT_EQ(c.at(0, 1), kWhite);
    // a diagonal, and the position moves to the end
    MoveToEx(c.dc, 0, 3, nullptr);
    LineTo(c.dc, 3, 6);
    EXPECT_EQ(c.at(0, 3), kBlack);
    EXPECT_EQ(c.at(2, 5), kBlack);
    EXPECT_EQ(c.at(3, 6), kWhite);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 6);
    // a closed polygon outline covers every vertex
    Canvas d(8, 8);
    Using nb(d.dc, GetStockObject(NULL_BRUSH));
    POINT tri[] = {{1, 1}, {6, 1}, {1, 6}};
    Polygon(d.dc, tri, 3);
    EXPECT_EQ(d.at(6, 1), kBlack);
    EXPECT_EQ(d.at(1, 6), kBlack);
}

TEST(GdiLines, HugeCoordinatesAreClippedWithoutWalkingThem) {
    Canvas c(10, 10);
    MoveToEx(c.dc, -2000000000, 5, nullptr);
    LineTo(c.dc, 2000000000, 5);
    EXPECT_EQ(c.count(kBlack), 10);
}

// A single line without a clip region is written as it is stepped; under a clip region that
// covers everything it goes through the region of its pixels. Both must give the same pixels in
// every octant, beyond the edges, and under mix modes that would show a pixel written twice.
TEST(GdiLines, SteppedAndRegionPathsGiveTheSamePixels) {
    const POINT ends[][2] = {{{2, 3}, {37, 11}}, {{37, 11}, {2, 3}},   {{5, 30}, {9, 1}},
                             {{9, 1}, {5, 30}},  {{-8, -5}, {50, 44}}, {{20, 20}, {20, 20}},
                             {{0, 39}, {39, 0}}, {{-3, 17}, {44, 19}}, {{17, -6}, {19, 45}},
                             {{30, 2}, {3, 29}}};
    for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_MERGEPEN}) {
        Canvas direct(40, 40, RGB(10, 200, 60)), viaRegion(40, 40, RGB(10, 200, 60));
        HRGN all = CreateRectRgn(-100, -100, 100, 100);
        SelectClipRgn(viaRegion.dc, all);
        DeleteObject(all);
        for (Canvas *c : {&direct, &viaRegion}) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 40, 120));
            Using up(c->dc, pen);
            SetROP2(c->dc, rop2);
            for (const auto &e : ends) {
                MoveToEx(c->dc, e[0].x, e[0].y, nullptr);
                LineTo(c->dc, e[1].x, e[1].y);
            }
        }
        EXPECT_EQ(std::memcmp(direct.bits, viaRegion.bits, 40 * 40 * 4), 0)
            << "mix mode " << rop2 << "\n"
            << direct.dump(RGB(10, 200, 60)) << "\n"
            << viaRegion.dump(RGB(10, 200, 60));
    }
}

TEST(GdiShapes, RectangleFillsInsideItsFrameAndLeavesOutRightAndBottom) {
    Canvas c(10, 10);
    Using br(c.dc, CreateSolidBrush(kRed));
    Rectangle(c.dc, 2, 2, 7, 6);
    for (int x = 2; x <= 6; ++x) {
        EXPECT_EQ(c.at(x, 2), kBlack);
        EXPECT_EQ(c.at(x, 5), kBlack);
    }
    EXPECT_EQ(c.at(2, 3), kBlack);
    EXPECT_EQ(c.at(6, 4), kBlack);
    EXPECT_EQ(c.at(3, 3), kRed);
    EXPECT_EQ(c.at(5, 4), kRed);
    EXPECT_EQ(c.at(7, 3), kWhite);
    EXPECT_EQ(c.at(3, 6), kWhite);
    // the null pen: the fill alone, one pixel smaller to the right and below
    Canvas d(10, 10);
    Using br2(d.dc, CreateSolidBrush(kRed));
    Using np(d.dc, GetStockObject(NULL_PEN));
    Rectangle(d.dc, 2, 2, 7, 6);
    EXPECT_EQ(d.count(kRed), 4 * 3) << d.dump();
    EXPECT_EQ(d.at(2, 2), kRed);
    EXPECT_EQ(d.at(5, 4), kRed);
    EXPECT_EQ(d.at(6, 4), kWhite);
}

// Without a clip region an ellipse is painted row by row; under a clip region that covers
// everything it goes through the regions of its fill and outline. The pixels must agree for even
// and odd boxes, thin ones, boxes beyond the edges, solid and hollow brushes and mix modes.
TEST(GdiShapes, EllipseRowsAndRegionPathsGiveTheSamePixels) {
    const RECT boxes[] = {{2, 3, 30, 17},   {5, 5, 6, 40},    {1, 1, 3, 3},     {0, 0, 40, 40},
                          {-9, -4, 21, 13}, {25, 20, 55, 47}, {10, 30, 11, 31}, {33, 2, 36, 9},
                          {7, 22, 30, 24},  {20, 10, 12, 2},  {3, 3, 38, 4},    {17, 12, 26, 21},
                          {16, 12, 26, 22}};
    for (int rop2 : {R2_COPYPEN, R2_XORPEN, R2_NOT})
        for (bool hollow : {false, true}) {
            Canvas direct(40, 40, RGB(10, 200, 60)), viaRegion(40, 40, RGB(10, 200, 60));
            HRGN all = CreateRectRgn(-100, -100, 100, 100);
            SelectClipRgn(viaRegion.dc, all);
            DeleteObject(all);
            for (Canvas *c : {&direct, &viaRegion}) {
                Using up(c->dc, CreatePen(PS_SOLID, 1, RGB(200, 40, 120)));
                Using ub(c->dc, hollow ? GetStockObject(NULL_BRUSH) : CreateSolidBrush(RGB(30, 60, 250)));
                SetROP2(c->dc, rop2);
                for (const RECT &b : boxes)
                    Ellipse(c->dc, b.left, b.top, b.right, b.bottom);
            }
            EXPECT_EQ(std::memcmp(direct.bits, viaRegion.bits, 40 * 40 * 4), 0)
                << "mix mode " << rop2 << (hollow ? " hollow" : " filled") << "\n"
                << direct.dump(RGB(10, 200, 60)) << "\n"
                << viaRegion.dump(RGB(10, 200, 60));
        }
}

TEST(GdiShapes, EllipseReachesItsBoxAndIsSymmetric) {
    Canvas c(14, 9);
    Using nb(c.dc, GetStockObject(NULL_BRUSH));
    Ellipse(c.dc, 1, 1, 12, 8); // columns 1..11, rows 1..7
    EXPECT_EQ(c.at(1, 4), kBlack) << c.dump();
    EXPECT_EQ(c.at(11, 4), kBlack);
    EXPECT_EQ(c.at(6, 1), kBlack);
    EXPECT_EQ(c.at(6, 7), kBlack);
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(c.at(0, y), kWhite);
        EXPECT_EQ(c.at(12, y), kWhite);
        for (int x = 1; x <= 11; ++x)
            EXPECT_EQ(c.at(x, y), c.at(12 - x, y)) << "mirror " << x << "," << y << "\n" << c.dump();
    }
    for (int x = 0; x < 14; ++x) {
        EXPECT_EQ(c.at(x, 0), kWhite);
        EXPECT_EQ(c.at(x, 8), kWhite);
    }
    EXPECT_EQ(c.at(6, 4), kWhite) << "hollow inside";
    // filled: the inside in the brush, the outline in the pen
    Canvas d(14, 9);
    Using br(d.dc, CreateSolidBrush(kBlue));
    Ellipse(d.dc, 1, 1, 12, 8);
    EXPECT_EQ(d.at(6, 4), kBlue);
    EXPECT_EQ(d.at(1, 4), kBlack);
}

TEST(GdiShapes, PiesChordsAndArcsKeepToTheirAngles) {
    Canvas c(21, 21);
    Using br(c.dc, CreateSolidBrush(kRed));
    Using np(c.dc, GetStockObject(NULL_PEN));
    // a quarter from the right (3 o'clock) counterclockwise to the top (12 o'clock)
    Pie(c.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(c.at(15, 5), kRed) << c.dump();
    EXPECT_EQ(c.at(5, 5), kWhite);
    EXPECT_EQ(c.at(5, 15), kWhite);
    EXPECT_EQ(c.at(15, 15), kWhite);
    SetArcDirection(c.dc, AD_CLOCKWISE);
    Pie(c.dc, 0, 0, 21, 21, 0, 10, 10, 0); // 9 o'clock clockwise to 12
    EXPECT_EQ(c.at(5, 5), kRed);
    EXPECT_EQ(c.at(5, 15), kWhite);
    Canvas a(21, 21);
    Arc(a.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    EXPECT_EQ(a.at(20, 10), kBlack) << a.dump();
    EXPECT_EQ(a.at(0, 10), kWhite);
    EXPECT_EQ(a.at(10, 20), kWhite);
}

TEST(GdiShapes, PolygonFillModes) {
    // a five-pointed star drawn in one stroke: its centre is inside twice
    POINT star[5];
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star[i] = POINT{int(std::lround(20 + 18 * std::cos(a))), int(std::lround(20 + 18 * std::sin(a)))};
    }
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(40, 40);
        Using br(c.dc, CreateSolidBrush(kGreen));
        Using np(c.dc, GetStockObject(NULL_PEN));
        EXPECT_EQ(SetPolyFillMode(c.dc, mode), ALTERNATE);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(c.at(20, 21), mode == WINDING ? kGreen : kWhite) << c.dump();
        EXPECT_EQ(c.at(20, 6), kGreen);
    }
    // a square with integer corners covers its left and top edges, not its right and bottom ones
    Canvas s(8, 8);
    Using br(s.dc, CreateSolidBrush(kGreen));
    Using np(s.dc, GetStockObject(NULL_PEN));
    POINT sq[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    Polygon(s.dc, sq, 4);
    EXPECT_EQ(s.count(kGreen), 16) << s.dump();
    EXPECT_EQ(s.at(2, 2), kGreen);
    EXPECT_EQ(s.at(6, 5), kWhite);
}

TEST(GdiPens, WideRoundStyledAndInsideFrame) {
    Canvas c(40, 20);
    {
        Using p(c.dc, CreatePen(PS_SOLID, 5, kBlack));
        MoveToEx(c.dc, 10, 10, nullptr);
        LineTo(c.dc, 30, 10);
    }
    for (int y = 8; y <= 12; ++y)
        EXPECT_EQ(c.at(20, y), kBlack) << y << "\n" << c.dump();
    EXPECT_EQ(c.at(20, 7), kWhite);
    EXPECT_EQ(c.at(20, 13), kWhite);
    EXPECT_EQ(c.at(8, 10), kBlack) << "round cap";
    EXPECT_EQ(c.at(6, 10), kWhite);
    // a flat-ended geometric pen stops at its ends
    Canvas f(40, 20);
    {
        LOGBRUSH lb{0, kBlack, 0};
        Using p(f.dc, ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT, 5, lb, 0, nullptr));
        MoveToEx(f.dc, 10, 10, nullptr);
        LineTo(f.dc, 30, 10);
    }
    EXPECT_EQ(f.at(10, 10), kBlack) << f.dump();
    EXPECT_EQ(f.at(9, 10), kWhite);
    // dotted: three on, three off; the gaps take the background colour when opaque
    Canvas d(20, 3);
    {
        Using p(d.dc, CreatePen(PS_DOT, 1, kBlack));
        SetBkMode(d.dc, TRANSPARENT);
        MoveToEx(d.dc, 0, 0, nullptr);
        LineTo(d.dc, 20, 0);
        SetBkMode(d.dc, OPAQUE);
        SetBkColor(d.dc, kRed);
        MoveToEx(d.dc, 0, 2, nullptr);
        LineTo(d.dc, 20, 2);
    }
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(d.at(x, 0), (x % 6) < 3 ? kBlack : kWhite) << x;
        EXPECT_EQ(d.at(x, 2), (x % 6) < 3 ? kBlack : kRed) << x;
    }
    // an inside-frame pen keeps its width inside the box
    Canvas i(20, 20);
    {
        Using p(i.dc, CreatePen(PS_INSIDEFRAME, 4, kBlack));
        Using nb(i.dc, GetStockObject(NULL_BRUSH));
        Rectangle(i.dc, 2, 2, 18, 18);
    }
    EXPECT_EQ(i.at(2, 10), kBlack) << i.dump();
    EXPECT_EQ(i.at(5, 10), kBlack);
    EXPECT_EQ(i.at(6, 10), kWhite);
    EXPECT_EQ(i.at(1, 10), kWhite);
    EXPECT_EQ(i.at(17, 10), kBlack);
    EXPECT_EQ(i.at(18, 10), kWhite);
}

TEST(GdiPens, BinaryRasterOperationsOnNativeValues) {
    const uint32_t pen = 0x00C3A50F; // 0x00RRGGBB of RGB(0xC3, 0xA5, 0x0F)
    const uint32_t dst = 0x005A3CF0;
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        Canvas c(4, 1, RGB(0x5A, 0x3C, 0xF0));
        Using p(c.dc, CreatePen(PS_SOLID, 1, RGB(0xC3, 0xA5, 0x0F)));
        EXPECT_EQ(SetROP2(c.dc, rop), R2_COPYPEN);
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 2, 0);
        // the table: bit (P << 1 | D) of rop - 1, bitwise over the whole 32-bit value
        uint32_t want = 0;
        for (int bit = 0; bit < 32; ++bit) {
            const unsigned P = (pen >> bit) & 1, D = (dst >> bit) & 1;
            if (((rop - 1) >> ((P << 1) | D)) & 1)
                want |= 1u << bit;
        }
        EXPECT_EQ(c.raw(0, 0), want) << "rop " << rop;
        EXPECT_EQ(c.raw(2, 0), dst) << "rop " << rop << " beyond the line";
    }
    // XOR twice restores
    Canvas x(6, 1);
    Using p(x.dc, CreatePen(PS_SOLID, 1, kRed));
    SetROP2(x.dc, R2_XORPEN);
    for (int k = 0; k < 2; ++k) {
        MoveToEx(x.dc, 0, 0, nullptr);
        LineTo(x.dc, 6, 0);
    }
    EXPECT_EQ(x.count(kWhite), 6);
}

TEST(GdiBrushes, HatchLinesGapsAndBrushOrigin) {
    Canvas c(16, 16, kGreen);
    Using br(c.dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
    Using np(c.dc, GetStockObject(NULL_PEN));
    SetBkMode(c.dc, TRANSPARENT);
    Rectangle(c.dc, 0, 0, 17, 17);
    EXPECT_EQ(c.at(3, 0), kRed);
    EXPECT_EQ(c.at(3, 8), kRed);
    EXPECT_EQ(c.at(3, 1), kGreen) << "transparent gaps";
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, kBlue);
    SetBrushOrgEx(c.dc, 0, 3, nullptr);
    Rectangle(c.dc, 0, 0, 17, 17);
    EXPECT_EQ(c.at(3, 3), kRed);
    EXPECT_EQ(c.at(3, 0), kBlue) << "opaque gaps, lines moved with the origin";
}

TEST(GdiBrushes, BlockTransfersWithAHatchedBrushHonourTheBackground) {
    Canvas c(16, 16, kGreen);
    HBRUSH br = CreateHatchBrush(HS_VERTICAL, kRed);
    const RECT all{0, 0, 16, 16};
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, kBlue);
    FillRect(c.dc, all, br);
    EXPECT_EQ(c.at(0, 5), kRed);
    EXPECT_EQ(c.at(8, 5), kRed);
    EXPECT_EQ(c.at(3, 5), kBlue) << "gaps in the background colour";
    SetBkMode(c.dc, TRANSPARENT);
    Using sel(c.dc, CreateHatchBrush(HS_HORIZONTAL, kWhite));
    PatBlt(c.dc, 0, 0, 16, 16, PATCOPY);
    EXPECT_EQ(c.at(3, 0), kWhite);
    EXPECT_EQ(c.at(3, 5), kBlue) << "transparent gaps leave what was there";
    EXPECT_EQ(c.at(0, 5), kRed);
    DeleteObject(br);
}

TEST(GdiRegions, CombinationsKindsAndQueries) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), r = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode, kind;
        POINT in, out;
        RECT box;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}, {5, 5, 10, 10}},
        {RGN_OR, COMPLEXREGION, {2, 2}, {12, 2}, {0, 0, 15, 15}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}, {0, 0, 10, 10}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}, {0, 0, 10, 10}},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(CombineRgn(r, a, b, k.mode), k.kind) << k.mode;
        EXPECT_TRUE(PtInRegion(r, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(r, k.out.x, k.out.y)) << k.mode;
        RECT box;
        GetRgnBox(r, &box);
        EXPECT_EQ(box.left, k.box.left) << k.mode;
        EXPECT_EQ(box.top, k.box.top) << k.mode;
        EXPECT_EQ(box.right, k.box.right) << k.mode;
        EXPECT_EQ(box.bottom, k.box.bottom) << k.mode;
    }
    EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(r, a, 0, RGN_AND), RGN_ERROR);
    EXPECT_EQ(OffsetRgn(a, 3, -2), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 12, 7));
    EXPECT_FALSE(PtInRegion(a, 12, 8));
    EXPECT_FALSE(EqualRgn(a, b));
    SetRectRgn(r, 3, -2, 13, 8);
    EXPECT_TRUE(EqualRgn(a, r));
    // an ellipse and a polygon
    HRGN e = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(e, 10, 5));
    EXPECT_TRUE(PtInRegion(e, 0, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_FALSE(PtInRegion(e, 20, 5));
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 1, 1));
    EXPECT_FALSE(PtInRegion(t, 8, 8));
    for (HRGN h : {a, b, r, e, t})
        EXPECT_TRUE(DeleteObject(h));
}

TEST(GdiRegions, FillAndFrame) {
    Canvas c(12, 12);
    HRGN r = CreateRectRgn(2, 2, 10, 10);
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    FillRgn(c.dc, r, red);
    EXPECT_EQ(c.count(kRed), 64);
    FrameRgn(c.dc, r, blue, 2, 1);
    EXPECT_EQ(c.at(2, 5), kBlue);
    EXPECT_EQ(c.at(3, 5), kBlue);
    EXPECT_EQ(c.at(4, 5), kRed);
    EXPECT_EQ(c.at(5, 2), kBlue);
    EXPECT_EQ(c.at(5, 3), kRed);
    InvertRgn(c.dc, r);
    EXPECT_EQ(c.at(5, 5), RGB(0, 255, 255));
    DeleteObject(r);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(GdiClipping, AppliesToEveryDrawingCall) {
    Canvas c(20, 20);
    HRGN r = CreateRectRgn(5, 5, 15, 15);
    EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
    DeleteObject(r); // the context keeps its own copy
    Using br(c.dc, CreateSolidBrush(kRed));
    Rectangle(c.dc, 0, 0, 20, 20);
    MoveToEx(c.dc, 0, 10, nullptr);
    LineTo(c.dc, 20, 10);
    EXPECT_EQ(c.at(4, 10), kWhite);
    EXPECT_EQ(c.at(5, 10), kBlack);
    EXPECT_EQ(c.at(10, 6), kRed);
    EXPECT_EQ(c.at(15, 15), kWhite);
    EXPECT_EQ(c.count(kWhite), 400 - 100);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(ExcludeClipRect(c.dc, 5, 5, 10, 15), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(c.dc, 7, 7));
    EXPECT_TRUE(PtVisible(c.dc, 12, 7));
    EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 12, 12), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(c.dc, 13, 7));
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, got), 1);
    GetRgnBox(got, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 12);
    SelectClipRgn(c.dc, 0);
    EXPECT_EQ(GetClipRgn(c.dc, got), 0);
    EXPECT_TRUE(PtVisible(c.dc, 0, 0));
    DeleteObject(got);
}

TEST(GdiFloodFill, BorderAndSurface) {
    Canvas c(12, 12);
    {
        Using nb(c.dc, GetStockObject(NULL_BRUSH));
        Rectangle(c.dc, 2, 2, 10, 10);
    }
    Using br(c.dc, CreateSolidBrush(kRed));
    EXPECT_TRUE(ExtFloodFill(c.dc, 5, 5, kBlack, FLOODFILLBORDER));
    EXPECT_EQ(c.count(kRed), 36);
    EXPECT_EQ(c.at(2, 5), kBlack);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_FALSE(ExtFloodFill(c.dc, 2, 2, kBlack, FLOODFILLBORDER)) << "the start is the border";
    // the surface: every white pixel reachable from the corner, around the frame
    Using bl(c.dc, CreateSolidBrush(kBlue));
    EXPECT_TRUE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(c.count(kBlue), 144 - 64);
    EXPECT_FALSE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
}

TEST(GdiMapping, ModesExtentsOriginsAndWorldTransform) {
    Canvas c(40, 40);
    Using br(c.dc, CreateSolidBrush(kRed));
    Using np(c.dc, GetStockObject(NULL_PEN));
    EXPECT_EQ(SetMapMode(c.dc, MM_ANISOTROPIC), MM_TEXT);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 10, 20, nullptr);
    SetViewportOrgEx(c.dc, 5, 0, nullptr);
    POINT p[2] = {{0, 0}, {100, 100}};
    LPtoDP(c.dc, p, 2);
    EXPECT_EQ(p[0].x, 5);
    EXPECT_EQ(p[1].x, 15);
    EXPECT_EQ(p[1].y, 20);
    DPtoLP(c.dc, p, 2);
    EXPECT_EQ(p[1].x, 100);
    Rectangle(c.dc, 0, 0, 100, 100); // device (5, 0) - (15, 20); the null pen fills one pixel less
    EXPECT_EQ(c.count(kRed), 9 * 19);
    EXPECT_EQ(c.at(5, 0), kRed);
    // isotropic keeps units square
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 10, 20, nullptr);
    SIZE s;
    GetViewportExtEx(c.dc, &s);
    EXPECT_EQ(s.cx, 10);
    EXPECT_EQ(s.cy, 10);
    // HIMETRIC: y upwards, 2540 units an inch at 96 pixels
    SetMapMode(c.dc, MM_HIMETRIC);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    POINT q{2540, -2540};
    LPtoDP(c.dc, &q, 1);
    EXPECT_EQ(q.x, 96);
    EXPECT_EQ(q.y, 96);
    // the world transform needs the advanced mode and comes before the mapping
    SetMapMode(c.dc, MM_TEXT);
    XFORM x{1, 0, 0, 1, 7, 3};
    EXPECT_FALSE(SetWorldTransform(c.dc, x));
    SetGraphicsMode(c.dc, GM_ADVANCED);
    EXPECT_TRUE(SetWorldTransform(c.dc, x));
    XFORM scale{2, 0, 0, 2, 0, 0};
    ModifyWorldTransform(c.dc, &scale, MWT_RIGHTMULTIPLY);
    POINT o{1, 1};
    LPtoDP(c.dc, &o, 1);
    EXPECT_EQ(o.x, 16);
    EXPECT_EQ(o.y, 8);
    XFORM bad{0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(SetWorldTransform(c.dc, bad));
}

TEST(GdiMapping, FiguresFarBeyondTheSurfaceDrawNothing) {
    // A huge scale puts the figure billions of pixels away, above and below the 32-bit range.
    for (float s : {4.2e6f, -4.2e6f}) {
        Canvas c(16, 16);
        SetGraphicsMode(c.dc, GM_ADVANCED);
        XFORM x{s, 0, 0, s, 0, 0};
        ASSERT_TRUE(SetWorldTransform(c.dc, x));
        Using br(c.dc, CreateSolidBrush(kRed));
        const POINT pts[] = {{1000, 1000}, {1010, 1000}, {1010, 1010}};
        Polygon(c.dc, pts, 3);
        EXPECT_EQ(c.count(kRed), 0) << s;
    }
}

TEST(GdiMapping, RotatedShapesAreDrawnAsPolygons) {
    Canvas c(40, 40);
    SetGraphicsMode(c.dc, GM_ADVANCED);
    const float k = float(std::sqrt(0.5));
    XFORM rot{k, k, -k, k, 20, 4}; // 45 degrees about the origin, then moved
    SetWorldTransform(c.dc, rot);
    Using br(c.dc, CreateSolidBrush(kRed));
    Using np(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 0, 0, 20, 20);
    // a diamond: its top near (20, 4), its centre near (20, 18)
    EXPECT_EQ(c.at(20, 18), kRed) << c.dump();
    EXPECT_EQ(c.at(8, 6), kWhite);
    EXPECT_NEAR(c.count(kRed), 400, 30);
}

TEST(GdiState, SaveAndRestore) {
    Canvas c(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const HGDIOBJ black = SelectObject(c.dc, red);
    EXPECT_EQ(SaveDC(c.dc), 1);
    SelectObject(c.dc, black);
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetViewportOrgEx(c.dc, 3, 3, nullptr);
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(c.dc, r);
    EXPECT_EQ(SaveDC(c.dc), 2);
    EXPECT_FALSE(RestoreDC(c.dc, 3));
    EXPECT_TRUE(RestoreDC(c.dc, -2)); // back to the first, dropping both
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), red);
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetClipRgn(c.dc, r), 0);
    EXPECT_FALSE(RestoreDC(c.dc, -1));
    MoveToEx(c.dc, 0, 5, nullptr);
    LineTo(c.dc, 10, 5);
    EXPECT_EQ(c.at(0, 5), kRed);
    SelectObject(c.dc, black);
    DeleteObject(red);
    DeleteObject(r);
}

TEST(GdiPaths, FillStrokeRegionAndClip) {
    Canvas c(20, 20);
    Using br(c.dc, CreateSolidBrush(kRed));
    EXPECT_FALSE(EndPath(c.dc));
    ASSERT_TRUE(BeginPath(c.dc));
    MoveToEx(c.dc, 2, 2, nullptr);
    LineTo(c.dc, 12, 2);
    LineTo(c.dc, 12, 12);
    LineTo(c.dc, 2, 12);
    CloseFigure(c.dc);
    EXPECT_EQ(c.count(kBlack), 0) << "nothing drawn while recording";
    ASSERT_TRUE(EndPath(c.dc));
    HRGN r = PathToRegion(c.dc);
    ASSERT_NE(r, 0u);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 12);
    EXPECT_EQ(box.bottom, 12);
    EXPECT_FALSE(FillPath(c.dc)) << "the path is gone";
    DeleteObject(r);
    // stroke and fill: the outline in the pen, the inside in the brush
    BeginPath(c.dc);
    Rectangle(c.dc, 2, 2, 12, 12);
    EndPath(c.dc);
    EXPECT_TRUE(StrokeAndFillPath(c.dc));
    EXPECT_EQ(c.at(2, 6), kBlack) << c.dump();
    EXPECT_EQ(c.at(6, 6), kRed);
    EXPECT_EQ(c.at(14, 6), kWhite);
    // a path as the clip
    Canvas d(20, 20);
    Using br2(d.dc, CreateSolidBrush(kBlue));
    Using np(d.dc, GetStockObject(NULL_PEN));
    BeginPath(d.dc);
    Ellipse(d.dc, 0, 0, 20, 20);
    EndPath(d.dc);
    EXPECT_TRUE(SelectClipPath(d.dc, RGN_COPY));
    Rectangle(d.dc, 0, 0, 21, 21);
    EXPECT_EQ(d.at(10, 10), kBlue);
    EXPECT_EQ(d.at(0, 0), kWhite);
}

TEST(GdiPaths, BezierCurvesPassThroughTheirEnds) {
    Canvas c(30, 30);
    POINT b[] = {{2, 2}, {2, 27}, {27, 27}, {27, 2}};
    EXPECT_TRUE(PolyBezier(c.dc, b, 4));
    EXPECT_EQ(c.at(2, 2), kBlack);
    EXPECT_EQ(c.at(14, 21), kBlack) << c.dump(); // the curve's lowest point is at y 20.75
    EXPECT_EQ(c.at(14, 22), kWhite);
    EXPECT_EQ(c.at(27, 3), kBlack);
    EXPECT_FALSE(PolyBezier(c.dc, b, 3));
}

TEST(GdiText, DrawsInTheTextColourWhereTheExtentSays) {
    EnsureGui();
    Canvas c(200, 60);
    Using f(c.dc, CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"));
    SetTextColor(c.dc, kRed);
    SetBkMode(c.dc, TRANSPARENT);
    SIZE ext;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, "HHHH", &ext));
    SIZE one;
    GetTextExtentPoint32(c.dc, "H", &one);
    EXPECT_GT(one.cx, 5);
    EXPECT_NEAR(ext.cx, 4 * one.cx, 2);
    EXPECT_GE(ext.cy, 24);
    ASSERT_TRUE(TextOut(c.dc, 10, 10, "HHHH"));
    // red pixels lie inside the cell from (10, 10), none outside
    int inside = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            if (c.at(x, y) == kWhite)
                continue;
            const bool in = x >= 9 && x <= 10 + ext.cx && y >= 10 && y <= 10 + ext.cy;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(c.count(kRed), 20) << "solid glyph cores in the text colour";
    // right alignment ends the text at the reference point; opaque mode fills the cell
    Canvas r(200, 60);
    Using f2(r.dc, CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"));
    SetTextAlign(r.dc, TA_RIGHT | TA_TOP);
    SetBkColor(r.dc, kBlue);
    TextOut(r.dc, 150, 10, "HHHH");
    EXPECT_EQ(r.at(150 - ext.cx + 1, 11), kBlue);
    EXPECT_EQ(r.at(152, 11), kWhite);
    EXPECT_EQ(r.at(150 - ext.cx - 2, 11), kWhite);
    // clipped to the ETO rectangle
    Canvas e(200, 60);
    Using f3(e.dc, CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans"));
    RECT cr{0, 0, 20, 60};
    ExtTextOut(e.dc, 10, 10, ETO_CLIPPED, &cr, "HHHH", nullptr);
    for (int y = 0; y < 60; ++y)
        for (int x = 20; x < 200; ++x)
            ASSERT_EQ(e.at(x, y), kWhite) << x << "," << y;
}

// Text between BeginPath and EndPath adds its glyph outlines to the path and draws nothing; the
// path then strokes as outlines (hollow letters) or fills with the brush inside a stroked border.
TEST(GdiText, InsideAPathAddsTheGlyphOutlines) {
    EnsureGui();
    auto draw = [](Canvas &c, bool fill) {
        Using f(c.dc, CreateFont(-60, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 3, 0, "DejaVu Sans"));
        Using pen(c.dc, CreatePen(PS_SOLID, 1, kRed));
        Using brush(c.dc, CreateSolidBrush(kBlue));
        SetBkMode(c.dc, TRANSPARENT);
        ASSERT_TRUE(BeginPath(c.dc));
        ASSERT_TRUE(TextOut(c.dc, 10, 5, "O"));
        ASSERT_EQ(c.count(kWhite), c.w * c.h) << "nothing drawn while the path is open";
        ASSERT_TRUE(EndPath(c.dc));
        ASSERT_TRUE(fill ? StrokeAndFillPath(c.dc) : StrokePath(c.dc));
    };
    Canvas solid(100, 80), hollow(100, 80), bordered(100, 80);
    {
        Using f(solid.dc, CreateFont(-60, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 3, 0, "DejaVu Sans"));
        SetTextColor(solid.dc, kRed);
        SetBkMode(solid.dc, TRANSPARENT);
        TextOut(solid.dc, 10, 5, "O");
    }
    draw(hollow, false);
    draw(bordered, true);
    const int glyph = solid.count(kRed), outline = hollow.count(kRed);
    EXPECT_GT(outline, 60);
    EXPECT_LT(outline, glyph) << "only the outlines of the thick ring";
    EXPECT_EQ(hollow.count(kBlue), 0);
    // Inside and outside the outlines: the filled ring is blue within its red border, and the
    // hole of the O (its centre) stays white as the alternate fill rule leaves it.
    EXPECT_GT(bordered.count(kBlue), glyph / 3);
    EXPECT_EQ(bordered.count(kRed), outline);
    int cx = 0, cy = 0, n = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            if (solid.at(x, y) == kRed)
                cx += x, cy += y, ++n;
    ASSERT_GT(n, 0);
    EXPECT_EQ(bordered.at(cx / n, cy / n), kWhite);
    // Where the solid glyph has ink, the bordered one has ink (blue or red).
    int missing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            missing += solid.at(x, y) == kRed && bordered.at(x, y) == kWhite;
    EXPECT_LT(missing, glyph / 20);
}
