// The metafile players: pictures written by Inkscape (src/codecs/testdata/metafiles, see its
// README) compared with Inkscape's own PNG of the same drawing, records built here for what the
// fixtures do not use (text, clipping, saved states, embedded bitmaps, the object table), the
// writer read back by the player, and hostile bytes.
#include "platform/gdi/gdi_metafile.h"
#include "platform/gdi/gdi_testkit.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using namespace gdi;

namespace {

const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/metafiles/");
const QString kCorpus = QStringLiteral(QUILLORA_SOURCE_DIR "/fuzz/corpus/emf_player/");

std::vector<uint8_t> Bytes(const QString &name) {
    auto b = sys::ReadFileBytes(name.startsWith('/') ? name : kDir + name);
    return b ? *b : std::vector<uint8_t>{};
}

void EnsureGui() {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "gdi_metafile_tests";
        static char *argv[] = {arg0, nullptr};
        new QGuiApplication(argc, argv);
    }
}

struct Canvas {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ old = 0;
    uint8_t *bits = nullptr;
    int w, h;
    Canvas(int width, int height) : w(width), h(height) {
        dc = CreateCompatibleDC(0);
        BITMAPINFO bi;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        bmp = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &bits);
        old = SelectObject(dc, bmp);
        std::memset(bits, 0xFF, size_t(w) * h * 4);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    QImage image() const {
        QImage im(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            std::memcpy(im.scanLine(y), bits + size_t(y) * w * 4, size_t(w) * 4);
        return im;
    }
    // writes the picture where QUILLORA_METAFILE_DUMP points (for looking at it)
    void dump(const QString &name) const {
        const QByteArray dir = qgetenv("QUILLORA_METAFILE_DUMP");
        if (!dir.isEmpty())
            image().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
};

int DistRgb(COLORREF a, QRgb b) {
    return std::max({std::abs(int(GetRValue(a)) - qRed(b)), std::abs(int(GetGValue(a)) - qGreen(b)),
                     std::abs(int(GetBValue(a)) - qBlue(b))});
}
int Dist(COLORREF a, COLORREF b) {
    return DistRgb(a, qRgb(GetRValue(b), GetGValue(b), GetBValue(b)));
}

// The share of pixels that differ clearly (more than 96 in a channel) from the reference, and the
// share that differ once the reference may move by a pixel (antialiased edges).
double Mismatch(const Canvas &c, const QImage &ref) {
    int bad = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int rx = std::clamp(x + dx, 0, ref.width() - 1),
                              ry = std::clamp(y + dy, 0, ref.height() - 1);
                    best = std::min(best, DistRgb(c.at(x, y), ref.pixel(rx, ry)));
                }
            bad += best > 96;
        }
    return double(bad) / (c.w * c.h);
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Box BoxOf(const Canvas &c, COLORREF col, int tol) {
    Box b;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (Dist(c.at(x, y), col) <= tol) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Plays a fixture (a name in the fixtures' folder or a full path) onto `rect`, by default the
// whole canvas.
bool PlayFile(Canvas &c, const QString &name, const RECT *rect = nullptr) {
    const std::vector<uint8_t> b = Bytes(name);
    const RECT r = rect ? *rect : RECT{0, 0, c.w, c.h};
    if (name.endsWith(".emf")) {
        const HENHMETAFILE h = SetEnhMetaFileBits(b);
        if (!h)
            return false;
        const bool ok = PlayEnhMetaFile(c.dc, h, r);
        DeleteEnhMetaFile(h);
        return ok;
    }
    PlaceableHeader ph;
    const bool placeable = ReadPlaceableHeader(b, ph);
    const auto body = std::span<const uint8_t>(b).subspan(placeable ? 22 : 0);
    const RECT bounds{ph.left, ph.top, ph.right, ph.bottom};
    const HENHMETAFILE h = SetWinMetaFileBits(body, c.dc, nullptr, placeable ? &bounds : nullptr);
    if (!h)
        return false;
    const bool ok = PlayEnhMetaFile(c.dc, h, r);
    DeleteEnhMetaFile(h);
    return ok;
}

// ---- record builders -------------------------------------------------------------------------

struct Emf {
    io::ByteWriter w;
    uint32_t records = 0;
    Emf(RECT frameHiMetric, uint16_t handles = 8) {
        w.u32le(1);
        w.u32le(88);
        for (int32_t v : {0, 0, 99, 99})
            w.i32le(v);
        for (int32_t v : {frameHiMetric.left, frameHiMetric.top, frameHiMetric.right, frameHiMetric.bottom})
            w.i32le(v);
        w.u32le(0x464D4520);
        w.u32le(0x10000);
        w.u32le(0); // bytes, patched
        w.u32le(0); // records, patched
        w.u16le(handles);
        w.u16le(0);
        w.u32le(0);
        w.u32le(0);
        w.u32le(0);
        // a 96 dpi reference: 1000 x 1000 pixels on 264.58 mm
        w.i32le(1000);
        w.i32le(1000);
        w.i32le(264);
        w.i32le(264);
        records = 1;
    }
    void rec(uint32_t type, std::initializer_list<int32_t> v) {
        w.u32le(type);
        w.u32le(uint32_t(8 + 4 * v.size()));
        for (int32_t x : v)
            w.i32le(x);
        ++records;
    }
    void raw(uint32_t type, const std::vector<uint8_t> &body) {
        w.u32le(type);
        w.u32le(uint32_t(8 + body.size()));
        w.bytes(body);
        ++records;
    }
    std::vector<uint8_t> finish() {
        rec(14, {0, 16, 20});
        w.patch32le(48, uint32_t(w.size()));
        w.patch32le(52, records);
        return w.buffer();
    }
};

// 1000 px reference on 264 mm: a frame of f pixels is f * 26400 / 1000 hundredths of a mm
RECT FramePx(int wpx, int hpx) {
    return RECT{0, 0, wpx * 26400 / 1000, hpx * 26400 / 1000};
}

std::vector<uint8_t> Le32(std::initializer_list<int32_t> v) {
    io::ByteWriter w;
    for (int32_t x : v)
        w.i32le(x);
    return w.buffer();
}

} // namespace

TEST(GdiMetafileFixtures, InkscapeShapesMatchInkscapesRaster) {
    for (const char *name : {"shapes.emf", "shapes.wmf"}) {
        SCOPED_TRACE(name);
        Canvas c(200, 100);
        ASSERT_TRUE(PlayFile(c, name));
        c.dump(QString(name).replace('.', '_'));
        const QImage ref(kDir + "shapes.png");
        ASSERT_FALSE(ref.isNull());
        ASSERT_EQ(ref.width(), 200);
        EXPECT_LT(Mismatch(c, ref), 0.02);
        // colours inside each shape, and the shapes' extents within a pixel or two
        EXPECT_LE(Dist(c.at(40, 30), RGB(255, 0, 0)), 8);
        EXPECT_LE(Dist(c.at(130, 35), RGB(0, 0, 255)), 8);
        EXPECT_LE(Dist(c.at(60, 82), RGB(0, 192, 0)), 8);
        EXPECT_LE(Dist(c.at(155, 82), RGB(255, 0, 255)), 8);
        EXPECT_LE(Dist(c.at(190, 10), RGB(255, 255, 255)), 8);
        const Box red = BoxOf(c, RGB(255, 0, 0), 40);
        EXPECT_NEAR(red.x0, 10, 1);
        EXPECT_NEAR(red.y0, 10, 1);
        EXPECT_NEAR(red.x1, 69, 1);
        EXPECT_NEAR(red.y1, 49, 1);
        const Box blue = BoxOf(c, RGB(0, 0, 255), 40);
        EXPECT_NEAR(blue.x0, 90, 2);
        EXPECT_NEAR(blue.x1, 169, 2);
        EXPECT_NEAR(blue.y0, 10, 2);
        EXPECT_NEAR(blue.y1, 59, 2);
    }
}

TEST(GdiMetafileFixtures, InkscapeBitmapRotationDashesAndCurves) {
    for (const char *name : {"mixed.emf", "mixed.wmf"}) {
        SCOPED_TRACE(name);
        Canvas c(160, 120);
        ASSERT_TRUE(PlayFile(c, name));
        c.dump(QString(name).replace('.', '_'));
        const QImage ref(kDir + "mixed.png");
        ASSERT_FALSE(ref.isNull());
        EXPECT_LT(Mismatch(c, ref), 0.04);
        // the embedded 8 x 8 checker stretched to 40 x 40: black top left, yellow top right
        EXPECT_LE(Dist(c.at(18, 18), RGB(0, 0, 0)), 16);
        EXPECT_LE(Dist(c.at(42, 18), RGB(255, 255, 0)), 16);
        EXPECT_LE(Dist(c.at(42, 42), RGB(0, 0, 0)), 16);
        // the rotated teal rectangle
        EXPECT_LE(Dist(c.at(105, 30), RGB(0, 128, 128)), 16);
        EXPECT_GT(Dist(c.at(81, 16), RGB(0, 128, 128)), 64) << "its corner is turned away";
        // the dashed line: dashes and gaps along y = 110
        int on = 0, off = 0;
        for (int x = 12; x < 148; ++x)
            (Dist(c.at(x, 110), RGB(0, 0, 128)) < 64 ? on : off)++;
        EXPECT_GT(on, 60);
        EXPECT_GT(off, 30);
        // the lettering (as curves) in red
        EXPECT_GT(BoxOf(c, RGB(192, 0, 0), 60).x1, 55);
    }
}

TEST(GdiMetafileFixtures, HeadersAndBounds) {
    const std::vector<uint8_t> e = Bytes("shapes.emf");
    const HENHMETAFILE h = SetEnhMetaFileBits(e);
    ASSERT_NE(h, 0u);
    ENHMETAHEADER hd;
    EXPECT_EQ(GetEnhMetaFileHeader(h, &hd), 216u) << "Inkscape's header with its description";
    // a 200 x 100 pixel drawing: about 53 x 26.5 mm (Inkscape rounds its frame up a little)
    EXPECT_NEAR(hd.rclFrame.right - hd.rclFrame.left, 5292, 80);
    EXPECT_NEAR(hd.rclFrame.bottom - hd.rclFrame.top, 2646, 80);
    EXPECT_EQ(GetEnhMetaFileBits(h, 0, nullptr), e.size());
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    EXPECT_FALSE(DeleteEnhMetaFile(h));
    const std::vector<uint8_t> w = Bytes("shapes.wmf");
    PlaceableHeader ph;
    ASSERT_TRUE(ReadPlaceableHeader(w, ph));
    EXPECT_TRUE(ph.checksumOk);
    EXPECT_EQ(ph.inch, 1200);
    EXPECT_EQ(ph.right - ph.left, 2499);
    RECT b;
    ASSERT_TRUE(GetWmfBounds(std::span<const uint8_t>(w).subspan(22), b));
    EXPECT_EQ(b.right, 2499);
    EXPECT_EQ(b.bottom, 1249);
    EXPECT_FALSE(ReadPlaceableHeader(e, ph));
    EXPECT_EQ(SetEnhMetaFileBits(w), 0u) << "a WMF is no EMF";
    EXPECT_EQ(SetMetaFileBitsEx(e), 0u) << "an EMF is no WMF";
    EXPECT_EQ(GetMetaFile(kDir + "shapes.wmf"), 0u) << "placeable files are not taken by GetMetaFile";
    const HMETAFILE m = SetMetaFileBitsEx(std::span<const uint8_t>(w).subspan(22));
    ASSERT_NE(m, 0u);
    EXPECT_EQ(GetMetaFileBitsEx(m, 0, nullptr), w.size() - 22);
    EXPECT_TRUE(DeleteMetaFile(m));
}

TEST(GdiMetafileRecords, ClippingSavedStatesObjectsAndBitmaps) {
    Emf e(FramePx(40, 40));
    e.rec(39, {1, 0, int32_t(RGB(255, 0, 0)), 0}); // brush 1: red
    e.rec(37, {1});                                // select it
    e.rec(37, {int32_t(0x80000008)});              // the stock null pen
    e.rec(33, {});                                 // SaveDC
    e.rec(30, {0, 0, 20, 40});                     // IntersectClipRect: the left half
    e.rec(43, {0, 0, 40, 10});                     // a clipped band
    e.rec(34, {-1});                               // RestoreDC: clip gone
    e.rec(43, {0, 20, 40, 30});                    // an unclipped band
    e.rec(40, {1});                                // delete the brush (still selected)
    e.rec(43, {0, 30, 10, 40});                    // still red
    e.rec(34, {-5});                               // beyond the play's own state: ignored
    // StretchDIBits of a 2 x 2 bottom-up DIB (blue, green bottom row; black, white top row)
    {
        std::vector<uint8_t> body =
            Le32({0, 0, 0, 0, 30, 30, 0, 0, 2, 2, 80, 40, 120, 16, 0, int32_t(SRCCOPY), 10, 10});
        body.resize(72, 0);
        io::ByteWriter bi;
        bi.u32le(40);
        bi.i32le(2);
        bi.i32le(2);
        bi.u16le(1);
        bi.u16le(32);
        for (int i = 0; i < 6; ++i)
            bi.u32le(0);
        for (uint32_t px : {0x000000FFu, 0x0000FF00u, 0x00000000u, 0x00FFFFFFu}) // blue, green, black, white
            bi.u32le(px);
        body.insert(body.end(), bi.buffer().begin(), bi.buffer().end());
        e.raw(81, body);
    }
    // a pattern fill without a source: BitBlt of BLACKNESS
    e.rec(76, {0, 0, 0, 0, 12, 12, 4, 4, int32_t(0x00000042), 0, 0, 0x3F800000, 0, 0, 0x3F800000,
               0, 0, 0, 0, 0,  0,  0, 0});
    const std::vector<uint8_t> bytes = e.finish();
    const HENHMETAFILE h = SetEnhMetaFileBits(bytes);
    ASSERT_NE(h, 0u);
    Canvas c(40, 40);
    const size_t live = LiveObjectCount();
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 40, 40}));
    EXPECT_EQ(LiveObjectCount(), live) << "the play deletes what it made";
    c.dump("records");
    EXPECT_EQ(c.at(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(c.at(25, 5), RGB(255, 255, 255)) << "outside the clip";
    EXPECT_EQ(c.at(25, 25), RGB(255, 0, 0)) << "the clip went with RestoreDC";
    EXPECT_EQ(c.at(5, 35), RGB(255, 0, 0));
    // the DIB: its top row (black, white) at y 30..34, bottom row (blue, green) at 35..39
    EXPECT_EQ(c.at(31, 31), RGB(0, 0, 0));
    EXPECT_EQ(c.at(37, 31), RGB(255, 255, 255));
    EXPECT_EQ(c.at(31, 37), RGB(0, 0, 255));
    EXPECT_EQ(c.at(37, 37), RGB(0, 255, 0));
    EXPECT_EQ(c.at(13, 13), RGB(0, 0, 0));
    EXPECT_EQ(c.at(17, 13), RGB(255, 255, 255));
    // the context is as it was
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, r), 0);
    DeleteObject(r);
    // played into half the size, the picture scales
    Canvas s(20, 20);
    ASSERT_TRUE(PlayEnhMetaFile(s.dc, h, RECT{0, 0, 20, 20}));
    EXPECT_EQ(s.at(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(s.at(12, 2), RGB(255, 255, 255));
    EXPECT_EQ(s.at(16, 16), RGB(0, 0, 0));
    DeleteEnhMetaFile(h);
}

TEST(GdiMetafileRecords, TextRecords) {
    EnsureGui();
    Emf e(FramePx(200, 60));
    io::ByteWriter f;
    f.u32le(1);
    for (int32_t v : {-30, 0, 0, 0, 700})
        f.i32le(v);
    for (int i = 0; i < 8; ++i)
        f.u8(0);
    const QString face = "DejaVu Sans";
    for (int i = 0; i < 32; ++i)
        f.u16le(i < face.size() ? face.at(i).unicode() : 0);
    e.raw(82, f.buffer());
    e.rec(37, {1});
    e.rec(24, {int32_t(RGB(0, 0, 200))});
    e.rec(18, {TRANSPARENT});
    // ExtTextOutW "Hi" at (10, 10)
    {
        const QString s = "Hi";
        std::vector<uint8_t> body =
            Le32({0, 0, 0, 0, GM_COMPATIBLE, 0x3F800000, 0x3F800000, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0});
        for (int i = 0; i < 2; ++i)
            body.push_back(uint8_t(s.at(i).unicode())), body.push_back(0);
        e.raw(84, body);
    }
    const HENHMETAFILE h = SetEnhMetaFileBits(e.finish());
    ASSERT_NE(h, 0u);
    Canvas c(200, 60);
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 200, 60}));
    c.dump("text");
    const Box b = BoxOf(c, RGB(0, 0, 200), 60);
    EXPECT_GE(b.x0, 10);
    EXPECT_LE(b.x0, 14);
    EXPECT_GE(b.y0, 10);
    EXPECT_LE(b.y1, 45);
    EXPECT_GT(b.x1, 30);
    DeleteEnhMetaFile(h);
}

TEST(GdiMetafileRecords, WmfObjectTableTakesTheLowestFreeSlot) {
    io::ByteWriter w;
    for (int v : {1, 9, 0x300})
        w.u16le(uint16_t(v));
    w.u32le(0);
    w.u16le(2);
    w.u32le(0);
    w.u16le(0);
    auto rec = [&](uint16_t fn, std::initializer_list<int> words) {
        w.u32le(uint32_t(3 + words.size()));
        w.u16le(fn);
        for (int x : words)
            w.u16le(uint16_t(x));
    };
    rec(0x0103, {MM_ANISOTROPIC});
    rec(0x020B, {0, 0});                 // window origin (y, x)
    rec(0x020C, {10, 10});               // window extent
    rec(0x02FC, {0, 0x00FF, 0x0000, 0}); // brush 0: red
    rec(0x02FC, {0, 0xFF00, 0x0000, 0}); // brush 1: green
    rec(0x01F0, {0});                    // free slot 0
    rec(0x02FC, {0, 0x0000, 0x00FF, 0}); // blue, into slot 0
    rec(0x012D, {0});
    rec(0x02FA, {PS_NULL, 0, 0, 0, 0}); // pen: null (slot 2 does not exist: dropped)
    rec(0x041B, {10, 10, 0, 0});        // rectangle (b, r, t, l)
    rec(0x0000, {});
    std::vector<uint8_t> b = w.buffer();
    io::ByteWriter fix;
    fix.bytes(b);
    fix.patch32le(6, uint32_t(b.size() / 2));
    const HENHMETAFILE h = SetWinMetaFileBits(fix.buffer(), 0, nullptr);
    ASSERT_NE(h, 0u);
    Canvas c(20, 20);
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 20, 20}));
    EXPECT_EQ(c.at(10, 10), RGB(0, 0, 255)) << "the new brush went into the freed slot";
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0)) << "the pen was dropped: the black pen stays";
    DeleteEnhMetaFile(h);
}

TEST(GdiMetafileWriter, OneStretchBltReadsBack) {
    Canvas src(30, 20);
    HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
    RECT r{5, 5, 25, 15};
    FillRect(src.dc, r, b);
    DeleteObject(b);
    const QString path = QDir::tempPath() + "/quillora_emf_writer_test.emf";
    ASSERT_TRUE(WriteEnhMetaFileFromDC(path, src.dc, RECT{0, 0, 794, 529}, RECT{0, 0, 30, 20}, src.dc,
                                       RECT{0, 0, 30, 20}));
    const HENHMETAFILE h = GetEnhMetaFile(path);
    ASSERT_NE(h, 0u);
    Canvas c(30, 20);
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 30, 20}));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(c.at(x, y), src.at(x, y)) << x << "," << y;
    DeleteEnhMetaFile(h);
    QFile::remove(path);
}

TEST(GdiMetafileHostile, TruncatedAndCorruptedFilesNeverCrash) {
    for (const char *name : {"shapes.emf", "shapes.wmf", "mixed.emf", "mixed.wmf"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> good = Bytes(name);
        ASSERT_FALSE(good.empty());
        const bool emf = QString(name).endsWith(".emf");
        Canvas c(64, 48);
        auto play = [&](std::span<const uint8_t> b) {
            if (emf) {
                if (HENHMETAFILE h = SetEnhMetaFileBits(b)) {
                    PlayEnhMetaFile(c.dc, h, RECT{0, 0, 64, 48});
                    DeleteEnhMetaFile(h);
                }
            } else if (b.size() > 22) {
                if (HENHMETAFILE h = SetWinMetaFileBits(b.subspan(22), c.dc, nullptr)) {
                    PlayEnhMetaFile(c.dc, h, RECT{0, 0, 64, 48});
                    DeleteEnhMetaFile(h);
                }
            }
        };
        for (size_t n = 0; n < good.size(); n += 7)
            play(std::span<const uint8_t>(good).subspan(0, n));
        uint32_t seed = 12345;
        for (int round = 0; round < 150; ++round) {
            std::vector<uint8_t> b = good;
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245 + 12345;
                const size_t at = (seed >> 8) % b.size();
                seed = seed * 1103515245 + 12345;
                b[at] = uint8_t(seed >> 16);
            }
            play(b);
        }
        SUCCEED();
    }
    // records that lie about their sizes and counts
    Emf e(FramePx(10, 10), 0xFFFF);
    e.rec(86, {0, 0, 0, 0, 0x7FFFFFFF});             // 16-bit polygon of two billion points
    e.rec(91, {0, 0, 0, 0, 0x40000000, 3, 1, 1, 1}); // polypolygon counts beyond the bytes
    e.rec(81, {0, 0, 0, 0, 0, 0, 0, 0, 100000, 100000, 80, 40, 120, 0, 0, int32_t(SRCCOPY), 10,
               10});                                         // DIB past the end
    e.rec(42, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}); // an ellipse of the whole plane
    e.rec(75, {int32_t(0x7FFFFFF0), RGN_COPY});              // region data past the end
    std::vector<uint8_t> b = e.finish();
    const HENHMETAFILE h = SetEnhMetaFileBits(b);
    ASSERT_NE(h, 0u);
    Canvas c(10, 10);
    EXPECT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 10, 10}));
    DeleteEnhMetaFile(h);
    // a record of size 0 ends the play without an end-of-file record
    Emf z(FramePx(10, 10));
    z.w.u32le(43);
    z.w.u32le(0);
    std::vector<uint8_t> zb = z.w.buffer();
    io::ByteWriter fix;
    fix.bytes(zb);
    fix.patch32le(48, uint32_t(zb.size()));
    const HENHMETAFILE hz = SetEnhMetaFileBits(fix.buffer());
    ASSERT_NE(hz, 0u);
    EXPECT_FALSE(PlayEnhMetaFile(c.dc, hz, RECT{0, 0, 10, 10}));
    DeleteEnhMetaFile(hz);
}

namespace {

// A device-independent bitmap of a record: the header with its table, and the rows (bottom-up).
struct Dib {
    std::vector<uint8_t> bmi, bits;
};
Dib MakeDib(int w, int h, int bpp, const std::vector<uint32_t> &table, const std::vector<uint8_t> &rows,
            bool indexTable = false) {
    io::ByteWriter b;
    b.u32le(40);
    b.i32le(w);
    b.i32le(h);
    b.u16le(1);
    b.u16le(uint16_t(bpp));
    for (int i = 0; i < 4; ++i)
        b.u32le(0);
    b.u32le(uint32_t(table.size()));
    b.u32le(0);
    for (uint32_t t : table)
        indexTable ? b.u16le(uint16_t(t)) : b.u32le(t);
    return Dib{b.buffer(), rows};
}

// The fixed part of a masked (78) or parallelogram (79) transfer, then the source and mask.
std::vector<uint8_t> TransferBody(std::initializer_list<int32_t> head, const Dib &src, const Dib *mask,
                                  int32_t xm, int32_t ym, uint32_t usage = 0) {
    const uint32_t fixed = uint32_t(8 + 16 + 4 * head.size() + 24 + 8 + 16 + 8 + 4 + 16);
    io::ByteWriter w;
    for (int i = 0; i < 4; ++i)
        w.i32le(0); // bounds
    const auto h = std::vector<int32_t>(head);
    for (int32_t v : h)
        w.i32le(v);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        w.u32le(u);
    }
    w.u32le(0xFFFFFF); // the source's background colour
    w.u32le(usage);
    const uint32_t offBmi = fixed, offBits = offBmi + uint32_t(src.bmi.size());
    w.u32le(offBmi);
    w.u32le(uint32_t(src.bmi.size()));
    w.u32le(offBits);
    w.u32le(uint32_t(src.bits.size()));
    w.i32le(xm);
    w.i32le(ym);
    w.u32le(0);
    const uint32_t offMask = offBits + uint32_t(src.bits.size());
    w.u32le(mask ? offMask : 0);
    w.u32le(mask ? uint32_t(mask->bmi.size()) : 0);
    w.u32le(mask ? offMask + uint32_t(mask->bmi.size()) : 0);
    w.u32le(mask ? uint32_t(mask->bits.size()) : 0);
    w.bytes(src.bmi);
    w.bytes(src.bits);
    if (mask) {
        w.bytes(mask->bmi);
        w.bytes(mask->bits);
    }
    return w.buffer();
}

std::vector<uint8_t> Px32(std::initializer_list<uint32_t> px) {
    io::ByteWriter w;
    for (uint32_t p : px)
        w.u32le(p);
    return w.buffer();
}

// A gradient record: vertices (x, y, 16-bit red, green, blue, alpha) and mesh indices.
std::vector<uint8_t> GradientBody(uint32_t mode, const std::vector<std::array<int32_t, 6>> &v,
                                  const std::vector<uint32_t> &idx, uint32_t nMeshes) {
    io::ByteWriter w;
    for (int i = 0; i < 4; ++i)
        w.i32le(0);
    w.u32le(uint32_t(v.size()));
    w.u32le(nMeshes);
    w.u32le(mode);
    for (const auto &t : v) {
        w.i32le(t[0]);
        w.i32le(t[1]);
        for (int k = 2; k < 6; ++k)
            w.u16le(uint16_t(t[k]));
    }
    for (uint32_t i : idx)
        w.u32le(i);
    return w.buffer();
}

bool PlayEmf(Canvas &c, const std::vector<uint8_t> &bytes) {
    const HENHMETAFILE h = SetEnhMetaFileBits(bytes);
    if (!h)
        return false;
    const bool ok = PlayEnhMetaFile(c.dc, h, RECT{0, 0, c.w, c.h});
    DeleteEnhMetaFile(h);
    return ok;
}

// A bare WMF built record by record: words(function, parameters, trailing bytes), then finish()
// adds the end record and gives the bytes with the header's size filled in.
struct Wmf {
    io::ByteWriter w;
    Wmf() {
        for (int v : {1, 9, 0x300})
            w.u16le(uint16_t(v));
        w.u32le(0);
        w.u16le(1);
        w.u32le(0);
        w.u16le(0);
    }
    void words(uint16_t fn, std::initializer_list<int> v, const std::vector<uint8_t> &tail = {}) {
        w.u32le(uint32_t(3 + v.size() + tail.size() / 2));
        w.u16le(fn);
        for (int x : v)
            w.u16le(uint16_t(x));
        w.bytes(tail);
    }
    std::vector<uint8_t> finish() {
        words(0x0000, {});
        std::vector<uint8_t> bytes = w.buffer();
        io::ByteWriter fix;
        fix.bytes(bytes);
        fix.patch32le(6, uint32_t(bytes.size() / 2));
        return fix.buffer();
    }
};

} // namespace

TEST(GdiMetafileFixtures, EmptyMetafilesHoldNothingToPlay) {
    EnsureGui();
    Emf drawn(FramePx(40, 30));
    drawn.rec(17, {MM_TEXT});
    std::vector<uint8_t> noEnd = Emf(FramePx(40, 30)).finish();
    noEnd.resize(88); // the header alone
    Wmf wmfDrawn;
    wmfDrawn.words(0x0103, {MM_ANISOTROPIC});
    std::vector<uint8_t> wmfHeader = Wmf().finish();
    wmfHeader.resize(18);
    wmfHeader[6] = 9; // a size of the header alone
    const struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        bool wmf, empty;
    } cases[] = {
        {"EMF header and end record", Emf(FramePx(40, 30)).finish(), false, true},
        {"EMF with one record", drawn.finish(), false, false},
        {"EMF header without end record", noEnd, false, false},
        {"WMF header and end record", Wmf().finish(), true, true},
        {"WMF header alone", wmfHeader, true, true},
        {"WMF with one record", wmfDrawn.finish(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RECT window{0, 0, 40, 30};
        const HENHMETAFILE h =
            c.wmf ? SetWinMetaFileBits(c.bytes, 0, nullptr, &window) : SetEnhMetaFileBits(c.bytes);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(IsEmptyEnhMetaFile(h), c.empty);
        if (c.empty) {
            // an empty metafile plays, and its play leaves every pixel as it was
            Canvas canvas(40, 30);
            EXPECT_TRUE(PlayEnhMetaFile(canvas.dc, h, RECT{0, 0, 40, 30}));
            EXPECT_TRUE(
                std::all_of(canvas.bits, canvas.bits + 40 * 30 * 4, [](uint8_t b) { return b == 0xFF; }));
        }
        DeleteEnhMetaFile(h);
    }
    EXPECT_FALSE(IsEmptyEnhMetaFile(0));
}

TEST(GdiMetafileRecords, GradientFills) {
    Emf e(FramePx(20, 10));
    // a horizontal ramp from black to red over columns 0..7, rows 0..3
    e.raw(118, GradientBody(GRADIENT_FILL_RECT_H, {{0, 0, 0, 0, 0, 0}, {8, 4, 0xFF00, 0, 0, 0}}, {0, 1}, 1));
    // a blue triangle
    e.raw(118, GradientBody(GRADIENT_FILL_TRIANGLE,
                            {{10, 0, 0, 0, 0xFF00, 0}, {20, 0, 0, 0, 0xFF00, 0}, {10, 10, 0, 0, 0xFF00, 0}},
                            {0, 1, 2}, 1));
    Canvas c(20, 10);
    const size_t live = LiveObjectCount();
    ASSERT_TRUE(PlayEmf(c, e.finish()));
    EXPECT_EQ(LiveObjectCount(), live);
    const int ramp[8] = {0, 31, 63, 95, 127, 159, 191, 223};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.at(x, 2), RGB(uint8_t(ramp[x]), 0, 0)) << x;
    EXPECT_EQ(c.at(8, 2), RGB(255, 255, 255));
    EXPECT_EQ(c.at(3, 4), RGB(255, 255, 255));
    EXPECT_EQ(c.at(11, 1), RGB(0, 0, 255));
    EXPECT_EQ(c.at(18, 8), RGB(255, 255, 255)) << "beyond the hypotenuse";
}

TEST(GdiMetafileRecords, MaskedAndParallelogramTransfers) {
    Emf e(FramePx(8, 4));
    // a 4 x 1 source: red, green, blue, yellow; a 1-bit mask 1 0 1 0 (table black, white)
    const Dib src = MakeDib(4, 1, 32, {}, Px32({0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00}));
    const Dib mask = MakeDib(4, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0});
    e.raw(78, TransferBody({0, 0, 4, 1, int32_t(MAKEROP4(SRCCOPY, BLACKNESS)), 0, 0}, src, &mask, 0, 0));
    // the source mirrored onto row 2 through a parallelogram (upper-left corner on the right)
    e.raw(79, TransferBody({4, 2, 0, 2, 4, 3, 0, 0, 4, 1}, src, nullptr, 0, 0));
    // a mask whose table is white, black: its 0 bits are the white ones
    const Dib inverted = MakeDib(4, 1, 1, {0xFFFFFF, 0x000000}, {0xA0, 0, 0, 0});
    e.raw(78, TransferBody({4, 0, 4, 1, int32_t(MAKEROP4(SRCCOPY, 0x00AA0029)), 0, 0}, src, &inverted, 0, 0));
    Canvas c(8, 4);
    const size_t live = LiveObjectCount();
    ASSERT_TRUE(PlayEmf(c, e.finish()));
    EXPECT_EQ(LiveObjectCount(), live);
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255),
                   yellow = RGB(255, 255, 0), black = 0, white = RGB(255, 255, 255);
    const COLORREF row0[8] = {red, black, blue, black, white, green, white, yellow};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.at(x, 0), row0[x]) << x;
    const COLORREF row2[4] = {yellow, blue, green, red};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(c.at(x, 2), row2[x]) << x;
    EXPECT_EQ(c.at(0, 3), white);
}

TEST(GdiMetafileRecords, PaletteIndexBitmapsUseTheSelectedPalette) {
    Emf e(FramePx(4, 2));
    // palette 1: red, green, blue
    e.rec(49, {1, int32_t(0x00030300), int32_t(0x000000FF), int32_t(0x0000FF00), int32_t(0x00FF0000)});
    e.rec(48, {1});
    // StretchDIBits of an 8-bit 4 x 1 DIB whose table holds palette indices 2, 0, 99 (past the end)
    const Dib d = MakeDib(4, 1, 8, {2, 0, 99}, {0, 1, 2, 0}, true);
    std::vector<uint8_t> body =
        Le32({0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 80, int32_t(d.bmi.size()), 80 + int32_t(d.bmi.size()),
              int32_t(d.bits.size()), 1, int32_t(SRCCOPY), 4, 1});
    body.resize(72, 0);
    body.insert(body.end(), d.bmi.begin(), d.bmi.end());
    body.insert(body.end(), d.bits.begin(), d.bits.end());
    e.raw(81, body);
    // the same rows without a palette-index table the record claims: refused, row 1 untouched
    std::vector<uint8_t> shortBody =
        Le32({0, 0, 0, 0, 0, 1, 0, 0, 4, 1, 80, 40, 120, 4, 1, int32_t(SRCCOPY), 4, 1});
    shortBody.resize(72, 0);
    shortBody.insert(shortBody.end(), d.bmi.begin(), d.bmi.begin() + 40);
    shortBody.insert(shortBody.end(), d.bits.begin(), d.bits.end());
    e.raw(81, shortBody);
    Canvas c(4, 2);
    ASSERT_TRUE(PlayEmf(c, e.finish()));
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.at(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.at(2, 0), RGB(0, 0, 0)) << "an index past the palette's end is black";
    EXPECT_EQ(c.at(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.at(0, 1), RGB(255, 255, 255));
}

TEST(GdiMetafileRecords, WmfOldTransfersDrawTheirDeviceBitmaps) {
    Wmf m;
    const auto words = [&m](uint16_t fn, std::initializer_list<int> v,
                            const std::vector<uint8_t> &tail = {}) { m.words(fn, v, tail); };
    words(0x0103, {MM_ANISOTROPIC});
    words(0x020B, {0, 0});
    words(0x020C, {8, 4});           // window extent (y, x)
    words(0x0209, {0x00FF, 0x0000}); // text colour red: the 0 bits
    words(0x0201, {0xFF00, 0x0000}); // background colour green: the 1 bits
    // BitBlt of a monochrome 4 x 2 bitmap (rows 1010, 0101), 10-byte header
    {
        io::ByteWriter b;
        for (int v : {0, 4, 2, 2})
            b.i16le(int16_t(v));
        b.u8(1);
        b.u8(1);
        for (int v : {0xA0, 0, 0x50, 0})
            b.u8(uint8_t(v));
        words(0x0922, {0x0020, 0x00CC, 0, 0, 2, 4, 0, 0}, b.buffer()); // rop, ySrc, xSrc, h, w, yDest, xDest
    }
    // StretchBlt of a 24-bit 1 x 1 bitmap (blue) with the pointer field, onto 4 x 2 at row 2
    {
        io::ByteWriter b;
        for (int v : {0, 1, 1, 4})
            b.i16le(int16_t(v));
        b.u8(1);
        b.u8(24);
        b.u32le(0); // pointer field
        for (int v : {0xFF, 0, 0, 0})
            b.u8(uint8_t(v));
        words(0x0B23, {0x0020, 0x00CC, 1, 1, 0, 0, 2, 4, 2, 0}, b.buffer());
    }
    // a bitmap whose rows are cut short: skipped
    {
        io::ByteWriter b;
        for (int v : {0, 100, 100, 14})
            b.i16le(int16_t(v));
        b.u8(1);
        b.u8(1);
        words(0x0922, {0x0020, 0x00CC, 0, 0, 2, 4, 4, 0}, b.buffer());
    }
    const HENHMETAFILE h = SetWinMetaFileBits(m.finish(), 0, nullptr);
    ASSERT_NE(h, 0u);
    Canvas c(4, 8);
    const size_t live = LiveObjectCount();
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 4, 8}));
    EXPECT_EQ(LiveObjectCount(), live);
    const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0);
    const COLORREF want[2][4] = {{g, r, g, r}, {r, g, r, g}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.at(x, y), want[y][x]) << x << "," << y;
    EXPECT_EQ(c.at(0, 2), RGB(0, 0, 255));
    EXPECT_EQ(c.at(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(c.at(0, 4), RGB(255, 255, 255)) << "the cut-short bitmap draws nothing";
    DeleteEnhMetaFile(h);
}

TEST(GdiMetafileRecords, WmfOldPatternBrushUsesItsBitmap) {
    Wmf m;
    const auto words = [&m](uint16_t fn, std::initializer_list<int> v,
                            const std::vector<uint8_t> &tail = {}) { m.words(fn, v, tail); };
    words(0x0103, {MM_ANISOTROPIC});
    words(0x020B, {0, 0});
    words(0x020C, {8, 8});
    words(0x0209, {0x00FF, 0x0000}); // text colour red: the 0 bits
    words(0x0201, {0xFF00, 0x0000}); // background colour green: the 1 bits
    {
        // a monochrome 8 x 8 pattern, every row 10101010: header, pointer field, 18 reserved bytes
        io::ByteWriter b;
        for (int v : {0, 8, 8, 2})
            b.i16le(int16_t(v));
        b.u8(1);
        b.u8(1);
        b.u32le(0);
        for (int i = 0; i < 18; ++i)
            b.u8(0);
        for (int row = 0; row < 8; ++row) {
            b.u8(0xAA);
            b.u8(0);
        }
        words(0x01F9, {}, b.buffer());
    }
    words(0x012D, {0});                          // select object 0
    words(0x061D, {0x0021, 0x00F0, 8, 8, 0, 0}); // PATCOPY over the whole window
    const HENHMETAFILE h = SetWinMetaFileBits(m.finish(), 0, nullptr);
    ASSERT_NE(h, 0u);
    Canvas c(8, 8);
    ASSERT_TRUE(PlayEnhMetaFile(c.dc, h, RECT{0, 0, 8, 8}));
    EXPECT_EQ(c.at(0, 3), RGB(0, 255, 0));
    EXPECT_EQ(c.at(1, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.at(6, 7), RGB(0, 255, 0));
    DeleteEnhMetaFile(h);
}

TEST(GdiMetafileHostile, NewRecordsThatLieAboutTheirContents) {
    Emf e(FramePx(10, 10));
    // two billion vertices, and meshes beyond the bytes
    e.raw(118, GradientBody(GRADIENT_FILL_RECT_H, {}, {}, 0));
    {
        std::vector<uint8_t> b =
            GradientBody(GRADIENT_FILL_RECT_H, {{0, 0, 0xFF00, 0, 0, 0}}, {}, 0x40000000);
        io::ByteWriter f;
        f.bytes(b);
        f.patch32le(16, 0x7FFFFFFF);
        e.raw(118, f.buffer());
        e.raw(118, b);
    }
    // a mesh naming a vertex that does not exist: nothing drawn
    e.raw(118, GradientBody(GRADIENT_FILL_RECT_H, {{0, 0, 0xFF00, 0, 0, 0}, {10, 10, 0xFF00, 0, 0, 0}},
                            {0, 7}, 1));
    // masked and parallelogram transfers whose bitmaps lie past the record's end
    const Dib src = MakeDib(4, 1, 32, {}, Px32({0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
    std::vector<uint8_t> m =
        TransferBody({0, 0, 4, 1, int32_t(MAKEROP4(SRCCOPY, BLACKNESS)), 0, 0}, src, &src, 0, 0);
    m.resize(m.size() - 8);
    e.raw(78, m);
    std::vector<uint8_t> p =
        TransferBody({0, 0, 1000000, 0, 0, 1000000, 4, 0, 30000, 30000}, src, nullptr, 0, 0);
    e.raw(79, p); // a huge source rectangle starting past the 4 x 1 bitmap: nothing to sample
    Canvas c(10, 10);
    const size_t live = LiveObjectCount();
    EXPECT_TRUE(PlayEmf(c, e.finish()));
    EXPECT_EQ(LiveObjectCount(), live);
    EXPECT_EQ(c.at(5, 5), RGB(255, 255, 255));
    // a gradient record cut short by the file's end: the play stops without an end record
    Emf t(FramePx(10, 10));
    const std::vector<uint8_t> g =
        GradientBody(GRADIENT_FILL_RECT_H, {{0, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0}}, {0, 1}, 1);
    t.w.u32le(118);
    t.w.u32le(uint32_t(8 + g.size()));
    t.w.bytes(std::span<const uint8_t>(g).subspan(0, g.size() - 6));
    std::vector<uint8_t> tb = t.w.buffer();
    io::ByteWriter fix;
    fix.bytes(tb);
    fix.patch32le(48, uint32_t(tb.size()));
    EXPECT_FALSE(PlayEmf(c, fix.buffer()));
}

namespace {

// A stretched (77), alpha-blended (114) or transparent (116) transfer: destination, rop (or the
// blend function, or the transparent colour), source origin and extent, then the bitmap.
std::vector<uint8_t> BlitBody(std::initializer_list<int32_t> dest, uint32_t rop, int32_t xs, int32_t ys,
                              int32_t cxs, int32_t cys, const Dib &src) {
    const uint32_t fixed = 8 + 16 + 16 + 4 + 8 + 24 + 4 + 4 + 16 + 8;
    io::ByteWriter w;
    for (int i = 0; i < 4; ++i)
        w.i32le(0); // bounds
    for (int32_t v : dest)
        w.i32le(v);
    w.u32le(rop);
    w.i32le(xs);
    w.i32le(ys);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        w.u32le(u);
    }
    w.u32le(0xFFFFFF);
    w.u32le(0);
    w.u32le(fixed);
    w.u32le(uint32_t(src.bmi.size()));
    w.u32le(fixed + uint32_t(src.bmi.size()));
    w.u32le(uint32_t(src.bits.size()));
    w.i32le(cxs);
    w.i32le(cys);
    w.bytes(src.bmi);
    w.bytes(src.bits);
    return w.buffer();
}

// Every pixel of `cut` against the reference play moved by (ox, oy); outside `clip` (when given)
// the cut canvas must have kept its white.
int CutMismatches(const Canvas &ref, const Canvas &cut, int ox, int oy, HRGN clip = 0) {
    int bad = 0;
    for (int y = 0; y < cut.h; ++y)
        for (int x = 0; x < cut.w; ++x) {
            const bool inside = !clip || PtInRegion(clip, x, y);
            const COLORREF want = inside ? ref.at(x + ox, y + oy) : RGB(255, 255, 255);
            bad += cut.at(x, y) != want;
        }
    return bad;
}

// Plays `play` (a metafile onto a rectangle of a canvas) once onto the whole of a large canvas,
// then onto smaller canvases that cut it at several places and onto the large one through an
// elliptic clip region: the pixels that land inside must be those of the whole play.
template <class Play> void ExpectCutsKeepPixels(int w, int h, Play play) {
    Canvas ref(w, h);
    ASSERT_TRUE(play(ref, RECT{0, 0, w, h}));
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            drawn += ref.at(x, y) != RGB(255, 255, 255);
    ASSERT_GT(drawn, 0) << "the reference play draws something";
    const int cw = w * 2 / 5 + 1, ch = h * 2 / 5 + 1;
    const int offsets[][2] = {{0, 0}, {w - cw, h - ch}, {w / 3, h / 4}, {w / 7, h - ch}, {w - cw, 1}};
    for (const auto &o : offsets) {
        SCOPED_TRACE(testing::Message() << "cut at " << o[0] << ", " << o[1]);
        Canvas cut(cw, ch);
        ASSERT_TRUE(play(cut, RECT{-o[0], -o[1], w - o[0], h - o[1]}));
        EXPECT_EQ(CutMismatches(ref, cut, o[0], o[1]), 0);
    }
    Canvas clipped(w, h);
    const HRGN rgn = CreateEllipticRgn(w / 5, h / 6, w - w / 4, h - h / 5);
    SelectClipRgn(clipped.dc, rgn);
    ASSERT_TRUE(play(clipped, RECT{0, 0, w, h}));
    EXPECT_EQ(CutMismatches(ref, clipped, 0, 0, rgn), 0) << "through a clip region";
    DeleteObject(rgn);
}

} // namespace

TEST(GdiMetafileRecords, TransfersCutByTheTargetKeepTheirPixels) {
    // a 10 x 8 source of distinct colours (rows bottom-up), a mask of stripes and a checker
    std::vector<uint32_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            px.push_back(uint32_t(((x * 53 + y * 17) & 0xFF) << 16 | ((x * 29 + y * 71) & 0xFF) << 8 |
                                  ((x * 11 + y * 41) & 0xFF)));
    io::ByteWriter pw;
    for (uint32_t p : px)
        pw.u32le(p);
    const Dib src = MakeDib(10, 8, 32, {}, pw.buffer());
    std::vector<uint8_t> mrows;
    for (int y = 0; y < 8; ++y)
        for (uint8_t b : {uint8_t(y & 1 ? 0xB5 : 0x6A), uint8_t(0xC0), uint8_t(0), uint8_t(0)})
            mrows.push_back(b);
    const Dib mask = MakeDib(10, 8, 1, {0x000000, 0xFFFFFF}, mrows);
    const uint32_t key = px[3 * 10 + 4] & 0xFFFFFF; // a colour the transparent transfer leaves out
    const uint32_t keyRef = ((key & 0xFF) << 16) | (key & 0xFF00) | (key >> 16);
    // destination rectangles of the 16 x 12 frame (either sign of extent) and source rectangles
    const struct Dest {
        int32_t x, y, cx, cy;
    } dests[] = {{2, 1, 9, 7},    {13, 11, -9, -7}, {3, 10, 11, -8},
                 {14, 2, -12, 5}, {0, 0, 16, 12},   {5, 4, 3, 2}};
    const struct Src { int32_t x, y, cx, cy; } srcs[] = {{1, 1, 7, 5}, {8, 6, -7, -5}, {0, 0, 10, 8}};
    for (const Dest &d : dests)
        for (const Src &sr : srcs) {
            SCOPED_TRACE(testing::Message()
                         << "destination " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy
                         << "; source " << sr.x << ", " << sr.y << ", " << sr.cx << ", " << sr.cy);
            const struct Record {
                const char *name;
                uint32_t type;
                std::vector<uint8_t> body;
            } records[] = {
                {"stretch", 77, BlitBody({d.x, d.y, d.cx, d.cy}, SRCCOPY, sr.x, sr.y, sr.cx, sr.cy, src)},
                {"alpha blend", 114,
                 BlitBody({d.x, d.y, d.cx, d.cy}, 0x00800000, sr.x, sr.y, sr.cx, sr.cy, src)},
                {"transparent", 116, BlitBody({d.x, d.y, d.cx, d.cy}, keyRef, sr.x, sr.y, sr.cx, sr.cy, src)},
                {"masked", 78,
                 TransferBody(
                     {d.x, d.y, d.cx, d.cy, int32_t(MAKEROP4(SRCCOPY, 0x00AA0029)), sr.x & 3, sr.y & 1}, src,
                     &mask, sr.x & 1, 0)},
                {"masked, pattern behind", 78,
                 TransferBody({d.x, d.y, d.cx, d.cy, int32_t(MAKEROP4(SRCINVERT, PATCOPY)), 0, 0}, src, &mask,
                              0, 1)},
                {"parallelogram", 79,
                 // (its source extents are positive: the corners do the mirroring)
                 TransferBody({d.x, d.y, d.x + d.cx, d.y + 1, d.x + 2, d.y + d.cy,
                               std::min(sr.x, sr.x + sr.cx + 1), std::min(sr.y, sr.y + sr.cy + 1),
                               std::abs(sr.cx), std::abs(sr.cy)},
                              src, &mask, 0, 0)},
            };
            for (const Record &rec : records) {
                SCOPED_TRACE(rec.name);
                Emf e(FramePx(16, 12));
                e.rec(39, {1, 0, int32_t(RGB(0, 90, 200)), 0}); // a blue brush for the pattern codes
                e.rec(37, {1});
                e.raw(rec.type, rec.body);
                const std::vector<uint8_t> bytes = e.finish();
                ExpectCutsKeepPixels(48, 36, [&](Canvas &c, const RECT &r) {
                    const HENHMETAFILE h = SetEnhMetaFileBits(bytes);
                    const bool ok = h && PlayEnhMetaFile(c.dc, h, r);
                    DeleteEnhMetaFile(h);
                    return ok;
                });
            }
        }
}

TEST(GdiMetafileFixtures, PicturesCutByTheTargetKeepTheirPixels) {
    const struct Case {
        QString file;
        int w, h;
    } cases[] = {
        {"shapes.emf", 200, 100},
        {"shapes.wmf", 200, 100},
        {"mixed.emf", 160, 120},
        {"mixed.wmf", 160, 120},
        {kCorpus + "maskblt-plgblt.emf", 64, 48},
        {kCorpus + "gradients.emf", 64, 48},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ExpectCutsKeepPixels(c.w, c.h,
                             [&](Canvas &canvas, const RECT &r) { return PlayFile(canvas, c.file, &r); });
    }
}

TEST(GdiMetafileHostile, HugelyScaledTransfersPlayInBoundedMemory) {
    // files whose header scales the play by tens of thousands, with transfers stretched across the
    // whole scaled device: only what lands on the few pixels of the target may cost memory
    EnsureGui();
    gditest::ExpectFoundMetafilesWithinMemory(size_t(16) << 20, [](const QString &file) {
        const HENHMETAFILE h = SetEnhMetaFileBits(Bytes(file));
        if (!h)
            return false;
        bool ok = true;
        for (const RECT &r : {RECT{0, 0, 48, 40}, RECT{40, 30, 4, 2}, RECT{0, 0, 400, 300}}) {
            Canvas c(std::max(r.left, r.right), std::max(r.top, r.bottom));
            ok = ok && PlayEnhMetaFile(c.dc, h, r);
        }
        DeleteEnhMetaFile(h);
        return ok;
    });
}
