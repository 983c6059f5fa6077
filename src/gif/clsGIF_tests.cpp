// The document model, the reader and the writer of clsGIF.
#include "gif/clsGIF.h"

#include "core/clsPal.h"
#include "gif/GIFMessageService.h"
#include "gif/GIFTestSupport.h"
#include "platform/gdi/gdi_testkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace giftest;

namespace {

std::vector<uint8_t> Fill(int n, uint8_t v) {
    return std::vector<uint8_t>(size_t(n), v);
}

// A three-frame animation on a 4-entry global palette: frame 2 transparent (index 3), frame 3 local.
std::vector<uint8_t> ThreeFrames() {
    return GifBuilder()
        .screen(10, 8, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 2, 49)
        .netscape({1, 0xE8, 0x03})
        .gce(1, 10)
        .image(0, 0, 10, 8, Fill(80, 1), {}, false, 2)
        .gce(2, 20, true, 3)
        .image(2, 1, 4, 3, {3, 0, 0, 3, 3, 1, 1, 3, 3, 3, 3, 3}, {}, true, 2)
        .gce(3, 30)
        .image(5, 4, 3, 2, {0, 1, 2, 3, 2, 1}, {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}}, false, 2)
        .trailer()
        .data();
}

QByteArray ReadAll(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void WriteAll(const QString &path, const std::vector<uint8_t> &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
}

} // namespace

// ---- the model -----------------------------------------------------------------------------------

TEST(clsGIFModel, NewAndEmptiedDocuments) {
    clsGIF g;
    EXPECT_EQ(g.FramesCount(), 0);
    EXPECT_EQ(g.MaxFrameCount(), 120);
    EXPECT_THROW(g.FrameWidth(1), GIFRangeError);
    EXPECT_EQ(g.GIFVersion(), QString(3, QChar(0)));

    g.setGlobalPaletteExists(true);
    g.setGlobalPaletteEntries(16);
    g.ClearUp();
    EXPECT_EQ(g.FramesCount(), 0);
    EXPECT_EQ(g.FrameWidth(1), 0);
    EXPECT_EQ(g.FrameDelay(1), 0);
    EXPECT_EQ(g.GIFVersion(), QStringLiteral("0  "));
    EXPECT_EQ(g.GlobalPaletteEntries(), 0);
    EXPECT_TRUE(g.GlobalPaletteExists()); // kept as it was
    EXPECT_THROW(g.FrameWidth(2), GIFRangeError);
    EXPECT_THROW(g.FrameWidth(0), GIFRangeError);
    EXPECT_THROW(g.LocalPaletteColor(1, 256), GIFRangeError);
    EXPECT_THROW(g.GlobalPaletteColor(-1), GIFRangeError);
}

TEST(clsGIFModel, PixelAspectRatioAndMaxFrameCount) {
    clsGIF g;
    g.ClearUp();
    EXPECT_FLOAT_EQ(g.PixelAspectRatio(), 0.234375f);
    g.setPixelAspectRatio(1.0f);
    EXPECT_FLOAT_EQ(g.PixelAspectRatio(), 1.0f); // byte 49
    g.setPixelAspectRatio(0.0f);
    g.setPixelAspectRatio(-3.0f);
    EXPECT_FLOAT_EQ(g.PixelAspectRatio(), 1.0f);
    EXPECT_THROW(g.setPixelAspectRatio(5.0f), std::overflow_error);
    EXPECT_FLOAT_EQ(g.PixelAspectRatio(), 1.0f);
    std::vector<uint8_t> out;
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out[12], 49);

    g.setMaxFrameCount(0);
    g.setMaxFrameCount(-5);
    EXPECT_EQ(g.MaxFrameCount(), 120);
    g.setMaxFrameCount(200);
    EXPECT_EQ(g.MaxFrameCount(), 200);
}

TEST(clsGIFModel, PaletteAndTransparencyLookups) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    EXPECT_EQ(g.GlobalPaletteColor(1), 0x00FF00);
    EXPECT_EQ(g.GlobalPaletteColor(2), 0xFF0000); // blue: red + 256 green + 65536 blue
    g.setGlobalPaletteExists(false);
    EXPECT_EQ(g.GlobalPaletteColor(3), 0);
    int16_t r = 0, gg = 0, b = 0;
    g.GlobalPaletteR_G_B_Get(3, r, gg, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(gg, 255);
    EXPECT_EQ(b, 255);
    g.GlobalPaletteR_G_B_Change(3, 1, 2, 3); // no global palette: nothing
    g.setGlobalPaletteExists(true);
    EXPECT_EQ(g.GlobalPaletteColor(3), 0xFFFFFF);
    EXPECT_EQ(g.GlobalPaletteR_G_B_Find(0, 0, 255), 2);
    EXPECT_EQ(g.GlobalPaletteR_G_B_Find(1, 2, 3), -1);

    // The first transparent frame in frame order, whatever its palette.
    EXPECT_EQ(g.GlobalTransparentColorIndex(), 3);
    g.setFrameUseTransparentColor(2, false);
    g.setFrameUseTransparentColor(3, true);
    g.setFrameTransparentColorIndex(3, 1);
    EXPECT_EQ(g.GlobalTransparentColorIndex(), 1);
    g.setFrameUseTransparentColor(3, false);
    EXPECT_EQ(g.GlobalTransparentColorIndex(), -1);

    // A frame on the global palette reads its transparent colour from the global palette.
    g.setFrameUseTransparentColor(2, true);
    g.LocalPaletteR_G_B_Change(2, 3, 10, 20, 30);
    EXPECT_EQ(g.FrameTransparentColor(2), 0xFFFFFF);
    EXPECT_EQ(g.LocalPaletteColor(2, 3), 10 + 20 * 256 + 30 * 65536);
    g.setFrameTransparentColorIndex(3, 2);
    EXPECT_EQ(g.FrameTransparentColor(3), 0x070707);

    // The Let of the count touches no record.
    g.setFramesCount(5);
    EXPECT_THROW(g.FrameDelay(4), GIFRangeError);
    EXPECT_THROW(g.FrameDelay(5), GIFRangeError);
}

TEST(clsGIFModel, TransparencyLetsDoNotRemask) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    clsDIB &img = g.FrameDIBXOR(1);
    EXPECT_EQ(TableColour(img, 1), 0x00FF00);
    g.setFrameUseTransparentColor(1, true);
    g.setFrameTransparentColorIndex(1, 1);
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(1), 0, 0));
    EXPECT_EQ(TableColour(img, 1), 0x00FF00);
    g.FrameMask(1, 1);
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(1), 0, 0));
    EXPECT_EQ(TableColour(img, 1), 0);
    EXPECT_EQ(g.LocalPaletteColor(1, 1), 0x00FF00);
}

// ---- masks and palette copies -----------------------------------------------------------------------

TEST(clsGIFMask, OnlyThePixelsOfTheTransparentIndexAreCutOut) {
    std::vector<RGB> pal = Ramp(16);
    pal[9] = pal[5];
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 2, pal)
                          .gce(0, 0, true, 5)
                          .image(0, 0, 4, 2, {5, 9, 1, 5, 0, 5, 9, 2}, {}, false, 4)
                          .trailer()
                          .data()),
              0);
    const clsDIB &mask = g.FrameDIBAND(1);
    const bool expected[8] = {true, false, false, true, false, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(MaskBit(mask, i % 4, i / 4), expected[i]) << i;
    EXPECT_EQ(TableColour(g.FrameDIBXOR(1), 5), 0);
    EXPECT_NE(TableColour(g.FrameDIBXOR(1), 9), 0);
    EXPECT_EQ(g.FrameTransparentColor(1), g.GlobalPaletteColor(5));

    // Without transparency: an all-zero mask and the plain palette, the named entry included.
    g.setFrameUseTransparentColor(1, false);
    g.FrameMask(1, 5);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(MaskBit(mask, i % 4, i / 4));
    EXPECT_EQ(TableColour(g.FrameDIBXOR(1), 5), g.GlobalPaletteColor(5));

    clsGIF empty;
    empty.ClearUp();
    EXPECT_FALSE(empty.Remask_All_Frames());
}

TEST(clsGIFMask, UpdateLocalPalettePerGlobalKeepsThePixels) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    const auto before = PixelsOf(g.FrameDIBXOR(3));
    ASSERT_TRUE(g.LocalPaletteUsed(3));
    g.UpdateLocalPalettePerGlobal(3);
    EXPECT_FALSE(g.LocalPaletteUsed(3));
    EXPECT_EQ(g.LocalPaletteEntries(3), g.GlobalPaletteEntries());
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3)), before);
    EXPECT_EQ(TableColour(g.FrameDIBXOR(3), 2), 0xFF0000);
}

// ---- drawing -------------------------------------------------------------------------------

namespace {
uint32_t At(clsDIB &d, int x, int y) {
    return gdi::GetPixel(d.DIBhDC(), x, y) & 0xFFFFFF;
}
} // namespace

TEST(clsGIFDraw, TransparentFramesOverATarget) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0); // frame 2: 4 x 3 at (2, 1), index 3 (white) transparent
    const uint32_t red = 0x0000FF;
    const uint32_t white = 0xFFFFFF, green = 0x00FF00;
    clsDIB target;
    ASSERT_TRUE(target.CreateBlankDIB(20, 20, 32, int32_t(red)));

    // Both flags false: the transparent pixels keep the target.
    g.FrameDraw(target.DIBhDC(), 2, 0, 0, false, false);
    EXPECT_EQ(At(target, 2, 1), red);       // index 3
    EXPECT_EQ(At(target, 3, 1), 0x0000FFu); // index 0: red in the palette too
    EXPECT_EQ(At(target, 3, 2), green);     // index 1
    EXPECT_EQ(At(target, 1, 1), red);       // outside the frame

    // Forced opaque over the frame's rectangle only.
    ASSERT_TRUE(target.CreateBlankDIB(20, 20, 32, int32_t(0x00FF00)));
    g.FrameDraw(target.DIBhDC(), 2, 0, 0, true, false);
    EXPECT_EQ(At(target, 2, 1), white);
    EXPECT_EQ(At(target, 5, 3), white);
    EXPECT_EQ(At(target, 6, 3), green);
    EXPECT_EQ(At(target, 0, 0), green);

    // Full background from the target's (0, 0), the frame at the offsets.
    ASSERT_TRUE(target.CreateBlankDIB(40, 40, 32, int32_t(red)));
    g.FrameDraw(target.DIBhDC(), 2, 20, 30, true, true);
    EXPECT_EQ(At(target, 0, 0), white);
    EXPECT_EQ(At(target, 9, 7), white);
    EXPECT_EQ(At(target, 10, 7), red);
    EXPECT_EQ(At(target, 23, 32), green); // (20 + 2 + 1, 30 + 1 + 1): index 1

    // Opaque frames ignore both flags; the stretched image at natural size for a width of 0.
    ASSERT_TRUE(target.CreateBlankDIB(20, 20, 32, int32_t(red)));
    g.FrameDraw(target.DIBhDC(), 1, 0, 0, true, true);
    EXPECT_EQ(At(target, 9, 7), green);
    EXPECT_EQ(At(target, 10, 8), red);
    ASSERT_TRUE(target.CreateBlankDIB(20, 20, 32, int32_t(red)));
    g.FrameDrawImage(target.DIBhDC(), 3, 0, 0, 0, 5, false);
    EXPECT_EQ(At(target, 5, 4), 0x090909u);
    EXPECT_EQ(At(target, 7, 5), 0x080808u);
    EXPECT_EQ(At(target, 8, 5), red);
    // The mask: white where the frame is transparent, black elsewhere.
    ASSERT_TRUE(target.CreateBlankDIB(20, 20, 32, int32_t(red)));
    g.FrameDrawMask(target.DIBhDC(), 2, 0, 0, -1, -1, true);
    EXPECT_EQ(At(target, 2, 1), white);
    EXPECT_EQ(At(target, 3, 1), 0u);
    EXPECT_EQ(At(target, 6, 1), red);
    g.FrameDrawImage(target.DIBhDC(), 3, 0, 0, 6, 4, false);
    EXPECT_EQ(At(target, 10, 7), 0x080808u); // (2, 1) of the image, stretched twice
    EXPECT_EQ(At(target, 5, 4), 0x090909u);
}

// ---- the reader ----------------------------------------------------------------------------

TEST(clsGIFReader, ReadsTheDocument) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    EXPECT_EQ(g.GIFVersion(), QStringLiteral("89a"));
    EXPECT_EQ(g.BgdWidth(), 10);
    EXPECT_EQ(g.BgdHeight(), 8);
    EXPECT_EQ(g.BgdColorIndex(), 2);
    EXPECT_FLOAT_EQ(g.PixelAspectRatio(), 1.0f);
    EXPECT_EQ(g.NetscapeLoops(), 1000);
    EXPECT_EQ(g.StaticBackgroundWidth(), 10);
    EXPECT_EQ(g.StaticFirstFrameWidth(), 10);
    EXPECT_EQ(g.StaticFirstFrameHeight(), 8);
    EXPECT_EQ(g.FramesCount(), 3);
    EXPECT_TRUE(g.GlobalPaletteExists());
    EXPECT_EQ(g.GlobalPaletteEntries(), 4);
    EXPECT_EQ(g.FrameDelay(2), 20);
    EXPECT_EQ(g.FrameDisposalMethod(3), 3);
    EXPECT_TRUE(g.FrameInterlaced(2));
    EXPECT_EQ(g.FrameLeft(2), 2);
    EXPECT_EQ(g.FrameTop(2), 1);
    EXPECT_TRUE(g.FrameUseTransparentColor(2));
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 3);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{3, 0, 0, 3, 3, 1, 1, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(g.FrameDIBXOR(2).BottomUp()); // top-down
    EXPECT_FALSE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.LocalPaletteColor(2, 1), 0x00FF00);
    EXPECT_TRUE(g.LocalPaletteUsed(3));
    EXPECT_EQ(g.LocalPaletteEntries(3), 4);
    EXPECT_EQ(g.LocalPaletteColor(3, 0), 0x090909);
    EXPECT_EQ(g.LocalPaletteColor(3, 5), 0);
    EXPECT_EQ(g.FrameColorCount(3), 4);
    EXPECT_EQ(g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(3), 2, 1), 1);
    EXPECT_EQ(g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(3), -1, 0), 0);
    EXPECT_EQ(g.PaletteIndex_In_DIB_XY(g.FrameDIBXOR(3), 0, 2), 0);

    // Records and palettes only.
    clsGIF h;
    ASSERT_EQ(Load(h, ThreeFrames(), false), 0);
    EXPECT_EQ(h.FramesCount(), 3);
    EXPECT_EQ(h.FrameWidth(1), 0);
    EXPECT_EQ(h.FrameDelay(3), 30);
}

TEST(clsGIFReader, ScreenAndFrameSizeLimits) {
    struct Case {
        int sw, sh, fw, fh;
        int16_t code;
    };
    const Case firstFrame[] = {{32760, 763, 1, 1, 0}, {32761, 1, 1, 1, 6},     {5000, 5001, 1, 1, 6},
                               {0, 10, 1, 1, 6},      {10, 10, 3000, 3000, 0}, {10, 10, 0, 5, 6}};
    for (const Case &c : firstFrame) {
        clsGIF g;
        const auto bytes = GifBuilder()
                               .screen(c.sw, c.sh, Ramp(2))
                               .rawImage(0, 0, c.fw, c.fh, {0x44, 0x01}, 2)
                               .trailer()
                               .data();
        EXPECT_EQ(Load(g, bytes), c.code) << c.sw << "x" << c.sh << " " << c.fw << "x" << c.fh;
    }
    const Case laterFrame[] = {{10, 10, 2000, 1500, 0}, {10, 10, 2001, 10, 6}, {10, 10, 2000, 1501, 6}};
    for (const Case &c : laterFrame) {
        clsGIF g;
        const auto bytes = GifBuilder()
                               .screen(c.sw, c.sh, Ramp(2))
                               .rawImage(0, 0, 1, 1, {0x44, 0x01}, 2)
                               .rawImage(0, 0, c.fw, c.fh, {0x44, 0x01}, 2)
                               .trailer()
                               .data();
        EXPECT_EQ(Load(g, bytes), c.code) << c.fw << "x" << c.fh;
    }
    // Frames partly or wholly outside the screen, or larger than it, keep position and size.
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(5, 5, Ramp(2))
                          .image(3, 4, 8, 2, Fill(16, 1), {}, false, 2)
                          .image(100, 200, 2, 2, Fill(4, 0), {}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(g.FrameWidth(1), 8);
    EXPECT_EQ(g.FrameLeft(2), 100);
    EXPECT_EQ(g.FrameTop(2), 200);
}

TEST(clsGIFReader, AnnouncedSizeWithoutPixelsCostsNothing) {
    // 34 bytes: a 2 x 2 screen and a first frame of 5000 x 5000 pixels whose one data byte holds a
    // clear code and the end code. The image yields no pixel: it ends the file like an image
    // without data, and nothing of its announced size is allocated.
    const auto tiny =
        GifBuilder().screen(2, 2, Ramp(2)).rawImage(0, 0, 5000, 5000, {0x2C}, 2).trailer().data();
    ASSERT_EQ(tiny.size(), 34u);
    clsGIF g;
    const int16_t code = Load(g, tiny);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(Load(g, tiny, false), 13);
    // the same answer in a process that may grow by no more than 8 MB
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(8) << 20, [&] {
        clsGIF h;
        return Load(h, tiny) == code;
    }));
    // A later image that yields no pixel ends the file there, whether the images are decoded or not.
    const auto later = GifBuilder()
                           .screen(2, 2, Ramp(2))
                           .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                           .rawImage(0, 0, 2000, 1500, {0x2C}, 2)
                           .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
                           .trailer()
                           .data();
    for (const bool decode : {true, false}) {
        ASSERT_EQ(Load(g, later, decode), 0);
        EXPECT_EQ(g.FramesCount(), 1) << decode;
    }
    // One decoded pixel makes the frame at its announced size, the rest of it index 0.
    ASSERT_EQ(
        Load(g, GifBuilder().screen(2, 2, Ramp(2)).rawImage(0, 0, 300, 200, {0x44}, 2).trailer().data()), 0);
    EXPECT_EQ(g.FrameWidth(1), 300);
    EXPECT_EQ(g.FrameHeight(1), 200);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(300 * 200, 0));
}

TEST(clsGIFReader, FrameCountLimit) {
    auto many = [](int images, bool lastEmpty) {
        GifBuilder b;
        b.screen(2, 2, Ramp(2));
        for (int i = 0; i < images; ++i)
            b.gce(0, 1).image(0, 0, 2, 2, Fill(4, uint8_t(i & 1)), {}, false, 2);
        if (lastEmpty)
            b.rawImage(0, 0, 2, 2, {}, 2);
        return b.trailer().data();
    };
    clsGIF g;
    EXPECT_EQ(Load(g, many(120, false)), 0);
    EXPECT_EQ(g.FramesCount(), 120);
    EXPECT_EQ(Load(g, many(120, true)), 12); // the 121st descriptor, though its data is empty
    EXPECT_EQ(g.FramesCount(), 0);
    EXPECT_EQ(Load(g, many(121, false)), 12);
    EXPECT_EQ(g.LoadErrorText(12), QStringLiteral("No of frames exceeds 120, the max set for editing."));
    g.setMaxFrameCount(200);
    EXPECT_EQ(Load(g, many(121, false)), 0);
}

TEST(clsGIFReader, AControlExtensionBelongsToTheImageAfterIt) {
    // A GIF87a file of several images has no extension at all.
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder("87a")
                          .screen(2, 2, Ramp(2))
                          .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
                          .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(g.FramesCount(), 2);
    EXPECT_EQ(g.FrameDelay(1), 0);
    EXPECT_FALSE(g.FrameUseTransparentColor(2));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(4, 1));

    // An extension before the second image only: the first image has none.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(2))
                          .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
                          .gce(2, 55, true, 1, true)
                          .image(0, 0, 2, 2, {1, 0, 0, 1}, {}, false, 2)
                          .gce(3, 77) // after the last image: no effect
                          .trailer()
                          .data()),
              0);
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
    EXPECT_EQ(g.FrameDelay(1), 0);
    EXPECT_EQ(g.FrameDelay(2), 55);
    EXPECT_EQ(g.FrameDisposalMethod(2), 2);
    EXPECT_TRUE(g.FrameUserInput(2));
    EXPECT_TRUE(g.hasUserInput());
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(2), 0, 0));
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(2), 1, 0));

    // The index byte counts only when the transparency flag is set; disposal bits as stored (0..7).
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(2))
                          .gce(7, 1, false, 1)
                          .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    EXPECT_EQ(g.FrameDisposalMethod(1), 7);
}

TEST(clsGIFReader, CommentsAndLoopCounts) {
    const std::vector<uint8_t> first = {'H', 'i', 9, 200, 13, 10, '!'};
    auto file = [&](const char *version, std::vector<uint8_t> loops) {
        return GifBuilder(version)
            .screen(2, 2, Ramp(2))
            .netscape(std::move(loops))
            .comment(first)
            .comment({'n', 'o'})
            .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
            .trailer()
            .data();
    };
    clsGIF g;
    ASSERT_EQ(Load(g, file("89a", {1, 0, 0})), 0);
    EXPECT_EQ(g.CommentText(), QStringLiteral("Hi\r\n!"));
    EXPECT_TRUE(g.hasComment());
    EXPECT_EQ(g.NetscapeLoops(), 0);
    ASSERT_EQ(Load(g, file("87a", {1, 0xE8, 0x03})), 0);
    EXPECT_EQ(g.CommentText(), QString());
    EXPECT_FALSE(g.hasComment());
    EXPECT_EQ(g.NetscapeLoops(), 1000);
    ASSERT_EQ(Load(g, file("89a", {1, 0xFF, 0xFF})), 0);
    EXPECT_EQ(g.NetscapeLoops(), int16_t(-15536)); // stored as 50,000
    ASSERT_EQ(Load(g, file("89a", {1, 0x4F, 0xC3})), 0);
    EXPECT_EQ(uint16_t(g.NetscapeLoops()), 49999);
    EXPECT_EQ(Load(g, file("89a", {1, 0})), 20);
}

TEST(clsGIFReader, BlockWalkEdges) {
    clsGIF g;
    // Stray bytes between blocks are stepped over; an unknown extension is skipped.
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(2, 2, Ramp(2))
                          .bytes({0x00, 0x55, 0x99})
                          .bytes({0x21, 0x01, 0x03, 'a', 'b', 'c', 0x00})
                          .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                          .bytes({0x07})
                          .trailer()
                          .data()),
              0);
    EXPECT_EQ(g.FramesCount(), 1);

    // Without a trailer: 11.
    auto noTrailer = GifBuilder().screen(2, 2, Ramp(2)).image(0, 0, 2, 2, Fill(4, 1), {}, false, 2).data();
    EXPECT_EQ(Load(g, noTrailer), 11);
    // A sub-block chain running past the data: 20.
    auto cut = noTrailer;
    cut.resize(cut.size() - 3);
    EXPECT_EQ(Load(g, cut), 20);

    // An image with an empty data chain ends the file there.
    const auto withEmpty = GifBuilder()
                               .screen(2, 2, Ramp(2))
                               .image(0, 0, 2, 2, Fill(4, 1), {}, false, 2)
                               .rawImage(0, 0, 2, 2, {}, 2)
                               .image(0, 0, 2, 2, Fill(4, 0), {}, false, 2)
                               .trailer()
                               .data();
    ASSERT_EQ(Load(g, withEmpty), 0);
    EXPECT_EQ(g.FramesCount(), 1);
    EXPECT_THROW(g.FrameDelay(2), GIFRangeError);
    EXPECT_EQ(Load(g, GifBuilder().screen(2, 2, Ramp(2)).rawImage(0, 0, 2, 2, {}, 2).trailer().data()), 13);
    EXPECT_EQ(Load(g, GifBuilder().screen(2, 2, Ramp(2)).trailer().data()), 13);

    // Signature, version, sizes; a failure empties the stream and the document.
    std::vector<uint8_t> bad = ThreeFrames();
    bad[0] = 'g';
    EXPECT_EQ(Load(g, bad), 3);
    bad = ThreeFrames();
    bad[4] = '0';
    EXPECT_EQ(Load(g, bad), 4);
    std::vector<uint8_t> stream = ThreeFrames();
    stream[10] = 0x87; // claims a 256-entry table the file does not hold
    EXPECT_EQ(g.LoadStream(stream, true), 20);
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(g.FramesCount(), 0);
    EXPECT_EQ(g.StaticBackgroundWidth(), 0);
    std::vector<uint8_t> tiny = {'G', 'I', 'F', '8'};
    EXPECT_EQ(g.LoadStream(tiny, true), 11);
}

TEST(clsGIFReader, FileLoadersAndPreliminaryTest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("a.gif");
    clsGIF g;
    EXPECT_EQ(g.PreliminaryTest(dir.filePath("missing.gif")), 1);
    EXPECT_EQ(g.LoadFromGIFFile(dir.filePath("missing.gif")), 1);

    // Small files are judged by their structure: a blank 8 x 8 two-colour frame as we write it is
    // well under 100 bytes and opens again.
    clsDIB blank;
    ASSERT_TRUE(blank.CreateBlankDIB(8, 8, 8, 0xFFFFFF, true));
    clsPal two;
    two.CreatePalette2();
    ASSERT_TRUE(g.SaveGIFFrom_BPP8_DIB(path, blank, two));
    EXPECT_LT(QFile(path).size(), 100);
    EXPECT_EQ(g.PreliminaryTest(path), 0);
    EXPECT_EQ(g.LoadFromGIFFile(path), 0);
    EXPECT_EQ(g.FrameWidth(1), 8);

    WriteAll(path, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
    EXPECT_EQ(g.PreliminaryTest(path), 2);
    EXPECT_EQ(g.LoadFromGIFFile(path), 2);
    auto bytes = ThreeFrames();
    bytes[1] = 'X';
    WriteAll(path, bytes);
    EXPECT_EQ(g.PreliminaryTest(path), 3);
    bytes = ThreeFrames();
    bytes[3] = '9';
    WriteAll(path, bytes);
    EXPECT_EQ(g.PreliminaryTest(path), 4);
    bytes = ThreeFrames();
    bytes[6] = 0x88;
    bytes[7] = 0x13; // 5000
    bytes[8] = 0x89;
    bytes[9] = 0x13; // 5001
    WriteAll(path, bytes);
    EXPECT_EQ(g.PreliminaryTest(path), 6);
    EXPECT_EQ(g.LoadFromGIFFile(path), 6);
    bytes[8] = 0x88;
    bytes[9] = 0x13; // 5000 x 5000 passes the header test; the reader's side limit is 32,760
    WriteAll(path, bytes);
    EXPECT_EQ(g.PreliminaryTest(path), 0);
    EXPECT_EQ(g.LoadFromGIFFile2(path), 0);
    EXPECT_EQ(g.FrameWidth(1), 0); // not decoded
    EXPECT_EQ(g.FramesCount(), 3);

    WriteAll(path, ThreeFrames());
    EXPECT_EQ(g.LoadFromGIFFile(path), 0);
    EXPECT_EQ(g.FramesCount(), 3);
}

// The load of the roads that show frame 1 alone answers as the whole load does, with the same
// records and frame 1, but decodes no later image: 120 frames of 2,000 x 1,500 (the largest a later
// frame may be) cost it one frame, where the whole load makes them all (400 MB).
TEST(clsGIFReader, TheFirstFrameLoadAnswersAsTheWholeLoadAndDecodesFrameOneAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Frames of w x h of a few pixels each (the rest index 0), the last one of the data given.
    const auto many = [](int images, int w, int h, std::vector<uint8_t> lastData = {}, int lastCodeSize = 2) {
        GifBuilder b;
        b.screen(w, h, Ramp(4));
        for (int i = 0; i < images; ++i)
            b.gce(i % 4, 1 + i, i % 3 == 0, uint8_t(i % 4)).rawImage(0, 0, w, h, {0x44, 0x01}, 2);
        if (!lastData.empty())
            b.rawImage(0, 0, 2, 2, lastData, lastCodeSize);
        return b.trailer().data();
    };
    auto cut = ThreeFrames();
    cut.resize(cut.size() - 4);
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        int16_t code;
    } cases[] = {
        {"three frames", ThreeFrames(), 0},
        {"120 frames", many(120, 200, 150), 0},
        {"a later frame of no pixel", many(3, 20, 15, {0x2C}), 0},
        {"a later frame of code size 31", many(3, 20, 15, {0x44, 0x01}, 31), 20},
        {"cut in its last frame", cut, 20},
        {"121 frames", many(121, 20, 15), 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("f.gif"));
        WriteAll(path, c.bytes);
        clsGIF whole, first;
        ASSERT_EQ(whole.LoadFromGIFFile(path), c.code);
        ASSERT_EQ(first.LoadFirstFrameFromGIFFile(path), c.code);
        ASSERT_EQ(first.FramesCount(), whole.FramesCount());
        if (c.code != 0)
            continue;
        EXPECT_EQ(PixelsOf(first.FrameDIBXOR(1)), PixelsOf(whole.FrameDIBXOR(1)));
        const clsDIB &m1 = first.FrameDIBAND(1), &m2 = whole.FrameDIBAND(1);
        ASSERT_EQ(m1.DIBHeight() * m1.BytesPerScanline(), m2.DIBHeight() * m2.BytesPerScanline());
        EXPECT_EQ(
            std::memcmp(m1.DIBBitsPtr(), m2.DIBBitsPtr(), size_t(m1.DIBHeight() * m1.BytesPerScanline())), 0);
        for (int16_t k = 1; k <= whole.FramesCount(); ++k) {
            EXPECT_EQ(first.FrameLeft(k), whole.FrameLeft(k)) << k;
            EXPECT_EQ(first.FrameDelay(k), whole.FrameDelay(k)) << k;
            EXPECT_EQ(first.FrameDisposalMethod(k), whole.FrameDisposalMethod(k)) << k;
            EXPECT_EQ(first.FrameUseTransparentColor(k), whole.FrameUseTransparentColor(k)) << k;
            EXPECT_EQ(first.FrameTransparentColorIndex(k), whole.FrameTransparentColorIndex(k)) << k;
            EXPECT_EQ(first.LocalPaletteEntries(k), whole.LocalPaletteEntries(k)) << k;
            EXPECT_EQ(first.LocalPaletteColor(k, 1), whole.LocalPaletteColor(k, 1)) << k;
            if (k > 1) {
                EXPECT_EQ(first.FrameWidth(k), 0) << "frame " << k << " decoded";
            }
        }
    }
    const QString large = dir.filePath(QStringLiteral("large.gif"));
    WriteAll(large, many(120, 2000, 1500));
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(48) << 20, [&] {
        clsGIF g;
        return g.LoadFirstFrameFromGIFFile(large) == 0 && g.FramesCount() == 120 && g.FrameWidth(1) == 2000;
    })) << "failed, or took 48 MB or more";
}

TEST(clsGIFReader, MessagesOfTheCodes) {
    clsGIF g;
    const std::pair<int16_t, const char *> texts[] = {
        {1, "File not found."},
        {2, "Not a GIF file."},
        {3, "No GIF signature."},
        {4, "Unknown GIF version."},
        {5, "No GIF trailer found."},
        {6, "Unallowed GIF size or max width/height excceded, refer Help."},
        {7, "Failed to open this file as animated GIF."},
        {8, "Unknown error on loading GIF file."},
        {11, "Invalid/corrupted file - failed to read within boundary"},
        {12, "No of frames exceeds 120, the max set for editing."},
        {13, "No frame found."},
        {20, "Invalid GIF file/failed to read GIF image."},
        {9, "Invalid GIF file/failed to read GIF image."},
        {0, "Invalid GIF file/failed to read GIF image."}};
    for (const auto &[code, text] : texts)
        EXPECT_EQ(g.LoadErrorText(code), QString::fromLatin1(text)) << code;

    QString shown, title;
    GIFMessageService::Icon icon = GIFMessageService::Icon::Critical;
    GIFMessageService::setHook([&](const QString &t, const QString &ti, GIFMessageService::Icon i) {
        shown = t, title = ti, icon = i;
    });
    g.FlagErrMessage(13, QStringLiteral("x.gif"), QStringLiteral("Quillora"));
    EXPECT_EQ(shown, QStringLiteral("x.gif\nNo frame found.\n"));
    EXPECT_EQ(title, QStringLiteral("Quillora"));
    EXPECT_EQ(icon, GIFMessageService::Icon::Information);
    g.FlagErrMessage(1, QString(), QStringLiteral("Quillora"));
    EXPECT_EQ(shown, QStringLiteral("File not found.\n"));
    GIFMessageService::setHook(nullptr);
    g.FlagErrMessage(1, QString(), QStringLiteral("Quillora")); // no hook: nothing, no crash
}

// ---- the writer ----------------------------------------------------------------------------

TEST(clsGIFWriter, TableSizesPackedBytesAndBackgroundIndex) {
    clsGIF g;
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(3, 2, Ramp(8), 9)
                          .image(0, 0, 3, 2, {0, 1, 2, 3, 4, 0}, {}, false, 3)
                          .image(1, 0, 2, 2, {0, 1, 1, 0}, {{1, 2, 3}, {4, 5, 6}}, false, 2)
                          .trailer()
                          .data()),
              0);
    g.setGlobalPaletteEntries(5);
    std::vector<uint8_t> out;
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out[10], 0xA2);
    EXPECT_EQ(out[11], 0); // the index 9 beyond the table becomes 0, also in the document
    EXPECT_EQ(g.BgdColorIndex(), 0);
    EXPECT_EQ(g.ScreenPackedFlags(), 0xA2);
    // Entries 5 to 7 written as zero.
    for (int i = 13 + 15; i < 13 + 24; ++i)
        EXPECT_EQ(out[size_t(i)], 0) << i;
    g.setGlobalPaletteSorted(true);
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out[10], 0xAA);

    // The loop block right after the table, then frame 1's extension and descriptor.
    size_t at = 13 + 24;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + long(at), out.begin() + long(at + 19)),
              (std::vector<uint8_t>{0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                    3, 1, 0, 0, 0}));
    clsGIF back;
    std::vector<uint8_t> copy = out;
    ASSERT_EQ(back.LoadStream(copy, true), 0);
    EXPECT_EQ(back.GlobalPaletteEntries(), 8);
    EXPECT_EQ(PixelsOf(back.FrameDIBXOR(1)), (std::vector<uint8_t>{0, 1, 2, 3, 4, 0}));
    // The two-entry local table: size bits 0, minimum code size 2.
    EXPECT_TRUE(back.LocalPaletteUsed(2));
    EXPECT_EQ(back.LocalPaletteEntries(2), 2);
    EXPECT_EQ(back.LocalPaletteColor(2, 1), 4 + 5 * 256 + 6 * 65536);

    g.setNetscapeLoops(1000);
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out[at + 16], 0xE8);
    EXPECT_EQ(out[at + 17], 0x03);
}

TEST(clsGIFWriter, LocalTableAndOneFrameSaves) {
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    // Frame 3 has a local table of 4; shrink its count to 2: table of two entries, code size 2.
    g.setLocalPaletteEntries(3, 2);
    g.setFrameTransparentColorIndex(1, 1); // not transparent: written as 0
    std::vector<uint8_t> one;
    ASSERT_TRUE(g.SaveToBytes(one, 3, QString()));
    clsGIF back;
    std::vector<uint8_t> copy = one;
    ASSERT_EQ(back.LoadStream(copy, true), 0);
    EXPECT_EQ(back.FramesCount(), 1);
    EXPECT_EQ(back.FrameLeft(1), 5);
    EXPECT_EQ(back.FrameTop(1), 4);
    EXPECT_EQ(back.BgdWidth(), 10);
    EXPECT_EQ(back.LocalPaletteEntries(1), 2);
    EXPECT_EQ(back.FrameDisposalMethod(1), 3);
    EXPECT_EQ(back.FrameDelay(1), 30);
    EXPECT_EQ(back.NetscapeLoops(), 1000);
    EXPECT_EQ(PixelsOf(back.FrameDIBXOR(1)),
              (std::vector<uint8_t>{0, 1, 2, 3, 2, 1})); // below the clear code
    // In the bytes: descriptor packed 0x80 (local, size bits 0), then 2 entries, then code size 2.
    const std::vector<uint8_t> desc = {0x2C, 5, 0, 4, 0, 3, 0, 2, 0, 0x80, 9, 9, 9, 8, 8, 8, 2};
    EXPECT_NE(std::search(one.begin(), one.end(), desc.begin(), desc.end()), one.end());
    // The bytes of the image data as the writer writes them: header, screen, global table, loop
    // block, control extension, descriptor, local table, data, trailer. Through a map that leaves
    // every index as it is, the same.
    EXPECT_EQ(clsGIF::ColourTableBits(2), 1);
    EXPECT_EQ(clsGIF::ColourTableBits(129), 8);
    const size_t data = clsGIF::ImageDataBytes(g.FrameDIBXOR(3), clsGIF::ColourTableBits(2), false);
    EXPECT_EQ(one.size(), size_t(13 + 12 + 19 + 8 + 10 + 6) + data + 1);
    std::array<uint8_t, 256> same{};
    for (int i = 0; i < 256; ++i)
        same[size_t(i)] = uint8_t(i);
    EXPECT_EQ(clsGIF::ImageDataBytes(g.FrameDIBXOR(3), 1, false, &same), data);

    // Frame 2 alone (interlaced, transparent) at its place on the full screen.
    ASSERT_TRUE(g.SaveToBytes(one, 2, QString()));
    copy = one;
    ASSERT_EQ(back.LoadStream(copy, true), 0);
    EXPECT_EQ(back.FramesCount(), 1);
    EXPECT_EQ(back.FrameLeft(1), 2);
    EXPECT_TRUE(back.FrameInterlaced(1));
    EXPECT_TRUE(back.FrameUseTransparentColor(1));
    EXPECT_EQ(back.FrameTransparentColorIndex(1), 3);
    EXPECT_EQ(PixelsOf(back.FrameDIBXOR(1)), PixelsOf(g.FrameDIBXOR(2)));

    // A frame number past the frames: header, screen, table, loop block and trailer only.
    ASSERT_TRUE(g.SaveToBytes(one, 9, QString()));
    EXPECT_EQ(one.size(), size_t(13 + 12 + 19 + 1));
    EXPECT_EQ(one.back(), 0x3B);

    // A frame on the global palette of a document without one cannot be saved.
    g.setGlobalPaletteExists(false);
    EXPECT_FALSE(g.SaveToBytes(one));
    EXPECT_TRUE(g.SaveToBytes(one, 3, QString()));
}

TEST(clsGIFWriter, VersionsCommentsAndEmptyDocuments) {
    clsGIF g;
    g.ClearUp();
    std::vector<uint8_t> out;
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out, (std::vector<uint8_t>{'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0, 0, 0, 0x3B}));
    g.setFrameUseTransparentColor(1, true);
    ASSERT_TRUE(g.SaveToBytes(out));
    EXPECT_EQ(out[4], '9');
    g.setFrameUseTransparentColor(1, false);
    ASSERT_TRUE(g.SaveToBytes(out, 0, QStringLiteral("x")));
    EXPECT_EQ(out[4], '9');

    // A comment of 255 characters goes in one sub-block, longer ones in several; both read back.
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    for (int len : {255, 256, 600}) {
        const QString text(len, QChar('c'));
        ASSERT_TRUE(g.SaveToBytes(out, 0, text));
        const std::vector<uint8_t> head = {0x21, 0xFE, 0xFF};
        auto it = std::search(out.begin(), out.end(), head.begin(), head.end());
        ASSERT_NE(it, out.end());
        const size_t at = size_t(it - out.begin()) + 3 + 255;
        if (len == 255) {
            EXPECT_EQ(out[at], 0);
        } else {
            EXPECT_EQ(out[at], uint8_t(std::min(len - 255, 255)));
        }
        clsGIF back;
        std::vector<uint8_t> copy = out;
        ASSERT_EQ(back.LoadStream(copy, true), 0);
        EXPECT_EQ(back.CommentText(), text);
    }
    // Characters go out in Windows-1252.
    ASSERT_TRUE(g.SaveToBytes(out, 0, QString::fromUtf8("a\xE2\x82\xAC\xC3\xA9")));
    const std::vector<uint8_t> ansi = {0x21, 0xFE, 3, 'a', 0x80, 0xE9, 0};
    EXPECT_NE(std::search(out.begin(), out.end(), ansi.begin(), ansi.end()), out.end());
}

TEST(clsGIFWriter, OneImageWriter) {
    clsDIB img;
    ASSERT_TRUE(img.CreateBlankDIB(5, 4, 8, 0xFFFFFF, true));
    SetPixels(img, {0, 1, 2, 3, 19, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    clsPal pal;
    pal.CreateBlankPalette(20);
    for (int i = 0; i < 20; ++i) {
        pal.setrgbR(uint8_t(i), uint8_t(i * 10));
        pal.setrgbG(uint8_t(i), uint8_t(i));
        pal.setrgbB(uint8_t(i), 7);
    }
    std::vector<uint8_t> out;
    ASSERT_TRUE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, img, pal, false, -1, false, QString(), false));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF87a");
    EXPECT_EQ(out[10], 0xF4);
    const size_t afterTable = 13 + 3 * 32;
    // The control extension comes in an 87a file too: 21 F9 04 00 00 00 00 00.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + long(afterTable), out.begin() + long(afterTable + 8)),
              (std::vector<uint8_t>{0x21, 0xF9, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(out[afterTable + 8 + 9], 4);  // descriptor packed: size bits 4, not interlaced
    EXPECT_EQ(out[afterTable + 8 + 10], 5); // minimum code size
    clsGIF back;
    std::vector<uint8_t> copy = out;
    ASSERT_EQ(back.LoadStream(copy, true), 0);
    EXPECT_EQ(back.GlobalPaletteEntries(), 32);
    EXPECT_EQ(PixelsOf(back.FrameDIBXOR(1)), PixelsOf(img));
    EXPECT_EQ(back.GlobalPaletteColor(19), 190 + 19 * 256 + 7 * 65536);

    ASSERT_TRUE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, img, pal, false, -1, true, QString(), true));
    EXPECT_EQ(out[10], 0xF7);
    EXPECT_EQ(out[13 + 768 + 8 + 9], 0x47);
    EXPECT_EQ(out[13 + 768 + 8 + 10], 8);
    copy = out;
    ASSERT_EQ(back.LoadStream(copy, true), 0);
    EXPECT_TRUE(back.FrameInterlaced(1));
    EXPECT_EQ(PixelsOf(back.FrameDIBXOR(1)), PixelsOf(img));

    // Transparent without a colour: index 0 in an 89a file; with one, the first entry of that colour.
    ASSERT_TRUE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, img, pal, true, -1, false, QString(), false));
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "GIF89a");
    EXPECT_EQ(out[afterTable + 3], 1);
    EXPECT_EQ(out[afterTable + 6], 0);
    ASSERT_TRUE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, img, pal, true, 30 + 3 * 256 + 7 * 65536, false,
                                                     QString(), false));
    EXPECT_EQ(out[afterTable + 6], 3);

    // A 4-colour palette still gets a 16-entry table.
    pal.setMaxCount(4);
    ASSERT_TRUE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, img, pal, false, -1, false, QString(), false));
    EXPECT_EQ(out[10], 0xF3);

    clsDIB deep;
    ASSERT_TRUE(deep.CreateBlankDIB(2, 2, 32));
    EXPECT_FALSE(clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(out, deep, pal, false, -1, false, QString(), false));
}

TEST(clsGIFWriter, AFailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.gif");
    clsGIF g;
    ASSERT_EQ(Load(g, ThreeFrames()), 0);
    ASSERT_TRUE(g.Save(path, 0, QStringLiteral("first")));
    const QByteArray before = ReadAll(path);
    g.setGlobalPaletteExists(false); // frames on a global palette the document lacks: the save fails
    EXPECT_FALSE(g.Save(path));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind

    // Saving over the open file keeps it readable and loads back the same.
    g.setGlobalPaletteExists(true);
    ASSERT_EQ(g.LoadFromGIFFile(path), 0);
    ASSERT_TRUE(g.Save(path, 0, g.CommentText()));
    clsGIF back;
    ASSERT_EQ(back.LoadFromGIFFile(path), 0);
    EXPECT_EQ(back.CommentText(), QStringLiteral("first"));
    EXPECT_EQ(back.FramesCount(), 3);
    for (int16_t f = 1; f <= 3; ++f)
        EXPECT_EQ(PixelsOf(back.FrameDIBXOR(f)), PixelsOf(g.FrameDIBXOR(f)));
}
