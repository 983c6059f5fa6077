// Frame list operations of clsGIF and the adding of frames from one-image files.
#include "gif/clsGIF.h"

#include "core/clsPal.h"
#include "gif/GIFTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Gives the expected pixel list of a one-colour picture, where n is width times height (12 for 4 x
// 3). It compares directly with PixelsOf, whose lists hold no row padding: a 5 x 2 frame matches
// Fill(10, 7).
std::vector<uint8_t> Fill(int n, uint8_t v) {
    return std::vector<uint8_t>(size_t(n), v);
}

// Five 4 x 3 frames told apart by their delays 1..5 and by their pixel value (the frame number).
std::vector<uint8_t> FiveFrames(bool local = false) {
    // With local set, the screen gets no colour table and each frame carries its own Ramp(8).
    // Either way the code size is 3, since pixel values 1 to 5 index an eight-entry table.
    GifBuilder b;
    b.screen(8, 6, local ? std::vector<RGB>{} : Ramp(8));
    for (int i = 1; i <= 5; ++i)
        b.gce(1, i).image(0, 0, 4, 3, Fill(12, uint8_t(i)), local ? Ramp(8) : std::vector<RGB>{}, false, 3);
    return b.trailer().data();
}

// Reads the frame order back as a list of delays. Positions are 1-based, and because FiveFrames
// gives frame i the delay i, the list shows which original frame stands where.
std::vector<int> Delays(const clsGIF &g) {
    std::vector<int> d;
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        d.push_back(g.FrameDelay(f));
    return d;
}

// The path lies inside dir, so it is valid only while the caller's QTemporaryDir lives. The QFile
// closes as the function returns, so the bytes are flushed before a test opens the path.
QString WriteFile(const QTemporaryDir &dir, const char *name, const std::vector<uint8_t> &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    return path;
}

// A one-image file of w x h pixels (value v) on the palette given.
std::vector<uint8_t> OneImage(int w, int h, uint8_t v, const std::vector<RGB> &pal, int sw = 0, int sh = 0) {
    // A zero sw or sh falls back to the image's own size. The control block asks for delay 99 and
    // transparent index 0, values that FrameInsertImage does not take over, so a test notices if
    // they leak into the document.
    return GifBuilder()
        .screen(sw ? sw : w, sh ? sh : h, pal)
        .gce(0, 99, true, 0)
        .image(0, 0, w, h, Fill(w * h, v), {}, false, 8)
        .trailer()
        .data();
}

} // namespace

TEST(clsGIFFrames, MoveSwapAndDelete) {
    clsGIF g;
    ASSERT_EQ(Load(g, FiveFrames()), 0);
    // A move takes the record out and puts it back at the target, so the frames between close up:
    // with 2 moved to 5, the old frames 3, 4 and 5 become 2, 3 and 4.
    EXPECT_TRUE(g.FrameMoveTo(2, 5));
    EXPECT_EQ(Delays(g), (std::vector<int>{1, 3, 4, 5, 2}));
    ASSERT_EQ(Load(g, FiveFrames()), 0);
    EXPECT_TRUE(g.FrameMoveTo(5, 2));
    EXPECT_EQ(Delays(g), (std::vector<int>{1, 5, 2, 3, 4}));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(12, 5)); // the whole record moves
    // Moving a frame onto itself and positions outside 1 to the frame count are reported by false,
    // not by an exception.
    EXPECT_FALSE(g.FrameMoveTo(2, 2));
    EXPECT_FALSE(g.FrameMoveTo(0, 2));
    EXPECT_FALSE(g.FrameMoveTo(2, 6));

    // Moving the first frame up or the last one down changes nothing, but a position past the end
    // throws, unlike FrameMoveTo.
    g.FrameMoveUp(1);
    g.FrameMoveDown(5);
    EXPECT_EQ(Delays(g), (std::vector<int>{1, 5, 2, 3, 4}));
    EXPECT_THROW(g.FrameMoveUp(6), GIFRangeError);
    EXPECT_TRUE(g.FrameSwap(1, 5));
    EXPECT_EQ(Delays(g), (std::vector<int>{4, 5, 2, 3, 1}));
    EXPECT_FALSE(g.FrameSwap(3, 3));

    g.FrameDelete(2);
    EXPECT_EQ(Delays(g), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_THROW(g.FrameDelete(5), GIFRangeError);
    EXPECT_THROW(g.FrameDelay(5), GIFRangeError);
    // Later frames shift down after each deletion, so deleting position 1 four times empties the
    // list.
    for (int i = 0; i < 4; ++i)
        g.FrameDelete(1);
    EXPECT_EQ(g.FramesCount(), 0);
    // With a count of 0, position 1 can still be read and gives zero sizes; position 2 already
    // throws.
    EXPECT_EQ(g.FrameWidth(1), 0); // one empty record stays
    EXPECT_THROW(g.FrameWidth(2), GIFRangeError);
}

// The two frames differ in delay, disposal, position, size, palette and transparency, so a field
// that FrameCopy missed would still show frame 1's old value.
TEST(clsGIFFrames, CopyGivesTheTargetAnIndependentCopy) {
    clsGIF g;
    ASSERT_EQ(
        Load(g, GifBuilder()
                    .screen(6, 6, Ramp(4))
                    .gce(1, 10)
                    .image(0, 0, 3, 3, Fill(9, 1), {}, false, 2)
                    .gce(2, 40, true, 2)
                    .image(1, 2, 2, 2, {2, 0, 2, 3}, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}}, false, 2)
                    .trailer()
                    .data()),
        0);
    EXPECT_FALSE(g.FrameCopy(1, 1));
    EXPECT_FALSE(g.FrameCopy(0, 1));
    // The target must be an existing frame: with two frames, position 3 is refused, so a copy
    // cannot append.
    EXPECT_FALSE(g.FrameCopy(1, 3));
    // The source comes first and the target second: frame 1 is overwritten by frame 2.
    ASSERT_TRUE(g.FrameCopy(2, 1));
    EXPECT_EQ(g.FrameDelay(1), 40);
    EXPECT_EQ(g.FrameDisposalMethod(1), 2);
    EXPECT_EQ(g.FrameLeft(1), 1);
    EXPECT_EQ(g.FrameTop(1), 2);
    EXPECT_TRUE(g.LocalPaletteUsed(1));
    EXPECT_EQ(g.LocalPaletteColor(1, 3), 0x080808);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), (std::vector<uint8_t>{2, 0, 2, 3}));
    // The mask bit is set where the pixel equals the transparent index 2. The first row is 2, 0,
    // so column 0 is set and column 1 is clear.
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(1), 0, 0));
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(1), 1, 0));
    // The picture's own colour table holds 0 at the transparent index although the frame's palette
    // has (7, 7, 7) there; the other entries keep their colours.
    EXPECT_EQ(TableColour(g.FrameDIBXOR(1), 2), 0);
    EXPECT_EQ(TableColour(g.FrameDIBXOR(1), 3), 0x080808);
    // Independent: writing the copy leaves the source alone.
    clsGIF::PixelRow(g.FrameDIBXOR(1), 0)[0] = 3;
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{2, 0, 2, 3}));
    EXPECT_NE(g.FrameDIBXOR(1).DIBBitsPtr(), g.FrameDIBXOR(2).DIBBitsPtr());
}

TEST(clsGIFFrames, InsertBlank) {
    clsGIF g;
    // At position 1 of three local frames without transparency: white, delay 10, the others shift.
    GifBuilder b;
    b.screen(8, 6);
    for (int i = 1; i <= 3; ++i)
        b.gce(1, i).image(0, 0, 4, 3, Fill(12, uint8_t(i)), Ramp(4), false, 2);
    ASSERT_EQ(Load(g, b.trailer().data()), 0);
    // Zero width and height ask for the screen's size, here 8 x 6, which gives the 48 pixels
    // checked below.
    ASSERT_TRUE(g.FrameInsertBlank(1, 0, 0));
    EXPECT_EQ(g.FramesCount(), 4);
    EXPECT_EQ(Delays(g), (std::vector<int>{10, 1, 2, 3}));
    EXPECT_EQ(g.FrameWidth(1), 8); // the screen's size
    EXPECT_TRUE(g.LocalPaletteUsed(1));
    // The blank frame gets a new 256-entry palette with white at 0 and black at 1, not a copy of
    // its neighbours' four-entry ones.
    EXPECT_EQ(g.LocalPaletteEntries(1), 256);
    EXPECT_EQ(g.LocalPaletteColor(1, 0), 0xFFFFFF);
    EXPECT_EQ(g.LocalPaletteColor(1, 1), 0);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(48, 0));
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(12, 1));

    // At position 3 after a transparent frame 2 on the global palette (index 7).
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(8, 6, Ramp(8))
                          .gce(1, 5)
                          .image(0, 0, 4, 3, Fill(12, 1), {}, false, 3)
                          .gce(1, 33, true, 7)
                          .image(0, 0, 4, 3, Fill(12, 2), {}, false, 3)
                          .trailer()
                          .data()),
              0);
    // Position 3 is one past the last frame, so this appends. The blank takes transparency, index
    // 7 and delay 33 from frame 2, and its pixels are filled with that index to make it fully
    // transparent.
    ASSERT_TRUE(g.FrameInsertBlank(3, 5, 2));
    EXPECT_FALSE(g.LocalPaletteUsed(3));
    EXPECT_EQ(g.FrameWidth(3), 5);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(3)), Fill(10, 7));
    EXPECT_TRUE(g.FrameUseTransparentColor(3));
    EXPECT_EQ(g.FrameTransparentColorIndex(3), 7);
    EXPECT_EQ(g.FrameDelay(3), 33);
    // Column 4 of row 1 is the last pixel of the 5 x 2 frame, so the mask is shown to reach its
    // far corner.
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(3), 4, 1));
    // No white in the global palette and no transparent neighbour: index 0.
    ASSERT_TRUE(g.FrameInsertBlank(1, 2, 2));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(4, 0));
    // Once entry 6 is white, an opaque blank on the global palette is filled with 6 instead of the
    // fallback index 0.
    g.GlobalPaletteR_G_B_Change(6, 255, 255, 255);
    g.setFrameUseTransparentColor(2, false);
    ASSERT_TRUE(g.FrameInsertBlank(2, 2, 2)); // after frame 1, which is not transparent
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(4, 6));

    // Without a global palette, after a frame whose transparent colour is (10, 20, 30).
    ASSERT_EQ(Load(g, GifBuilder()
                          .screen(4, 4)
                          .gce(0, 8, true, 1)
                          .image(0, 0, 2, 2, Fill(4, 1), {{0, 0, 0}, {10, 20, 30}}, false, 2)
                          .trailer()
                          .data()),
              0);
    ASSERT_TRUE(g.FrameInsertBlank(2, 0, 0));
    // Colours are packed with red in the lowest byte: 10 + 5120 + 1966080 = 1971210. The
    // transparent colour was entry 1 in frame 1, but it becomes entry 0 of the blank's new
    // palette, so the index changes too.
    EXPECT_EQ(g.LocalPaletteColor(2, 0), 10 + 20 * 256 + 30 * 65536);
    EXPECT_TRUE(g.FrameUseTransparentColor(2));
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 0);
    EXPECT_EQ(g.FrameWidth(2), 4);

    // Size from the screen, or refused when the screen has none.
    clsGIF e;
    e.ClearUp();
    EXPECT_FALSE(e.FrameInsertBlank(1, 0, 0));
    EXPECT_EQ(e.FramesCount(), 0);
    // Only positions 1 to count + 1 are accepted, so an empty document takes position 1 alone,
    // even when a size is given.
    EXPECT_FALSE(e.FrameInsertBlank(2, 5, 5));
    ASSERT_TRUE(e.FrameInsertBlank(1, 320, 200)); // the empty screen takes the frame's size
    EXPECT_EQ(e.BgdWidth(), 320);
    // Each zero dimension is replaced on its own: the width comes from the 320-pixel screen while
    // the height stays at the 50 asked for.
    ASSERT_TRUE(e.FrameInsertBlank(2, 0, 50));
    EXPECT_EQ(e.FrameWidth(2), 320);
    EXPECT_EQ(e.FrameHeight(2), 50);
}

TEST(clsGIFFrames, InsertAndReplaceFromFiles) {
    QTemporaryDir dir;
    clsGIF g;
    g.ClearUp();
    const QString red = WriteFile(dir, "red.gif", OneImage(6, 4, 1, {{0, 0, 0}, {255, 0, 0}}, 20, 10));
    // Into an empty document: the file's screen, version and palette; delay 20, no transparency.
    ASSERT_TRUE(g.FrameInsertImage(red, 1));
    EXPECT_EQ(g.FramesCount(), 1);
    EXPECT_EQ(g.BgdWidth(), 20);
    EXPECT_EQ(g.GIFVersion(), QStringLiteral("89a"));
    EXPECT_TRUE(g.GlobalPaletteExists());
    EXPECT_EQ(g.GlobalPaletteEntries(), 2);
    EXPECT_EQ(g.FrameDelay(1), 20);
    EXPECT_EQ(g.FrameDisposalMethod(1), 0);
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(1), 0, 0));
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(24, 1));

    // A screen of more than 3,000,000 pixels is refused; so is a short or foreign file.
    EXPECT_FALSE(g.FrameInsertImage(WriteFile(dir, "big.gif", OneImage(2, 2, 1, Ramp(2), 2000, 1600)), 1));
    EXPECT_FALSE(g.FrameInsertImage(WriteFile(dir, "short.gif", {'G', 'I', 'F', '8', '9', 'a', 1}), 1));
    EXPECT_FALSE(g.FrameInsertImage(dir.filePath("none.gif"), 1));
    EXPECT_FALSE(g.FrameInsertImage(red, 3));
    EXPECT_EQ(g.FramesCount(), 1);

    // A file without a usable image: the document stays as it was.
    const QString empty = WriteFile(
        dir, "empty.gif", GifBuilder().screen(4, 4, Ramp(2)).rawImage(0, 0, 2, 2, {}, 2).trailer().data());
    // This file has a valid header and screen but no image data, so the refusal must leave the
    // document's screen, frame count and pixels untouched.
    EXPECT_FALSE(g.FrameInsertImage(empty, 1));
    EXPECT_EQ(g.FramesCount(), 1);
    EXPECT_EQ(g.BgdWidth(), 20);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(24, 1));

    // Behind frame 1: the document's fields are put back, the delay taken from the frame before.
    g.UpdateLocalPalettePerGlobal(1);
    g.setFrameDelay(1, 45);
    g.setNetscapeLoops(3);
    const QString blue =
        WriteFile(dir, "blue.gif", OneImage(3, 3, 2, {{0, 0, 0}, {9, 9, 9}, {0, 0, 255}}, 50, 50));
    // The file's 50 x 50 screen must not replace the 20-pixel-wide one, nor its three colours the
    // two global ones. The delay of 45 can only come from frame 1.
    ASSERT_TRUE(g.FrameInsertImage(blue, 2));
    EXPECT_EQ(g.FramesCount(), 2);
    EXPECT_EQ(g.BgdWidth(), 20);
    EXPECT_EQ(g.NetscapeLoops(), 3);
    EXPECT_EQ(g.GlobalPaletteEntries(), 2);
    EXPECT_EQ(g.FrameDelay(2), 45);
    // Frame 1 is on the global palette; the new image's colours are not the global ones, so it keeps
    // the file's palette as its own and shows its own blue.
    EXPECT_TRUE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.LocalPaletteColor(2, 2), 0xFF0000);
    // A file on the same palette goes on the global palette.
    const QString same = WriteFile(dir, "same.gif", OneImage(2, 2, 0, {{0, 0, 0}, {255, 0, 0}}));
    // At position 1 there is no frame before it to give a delay, so the default of 20 applies
    // again. The red frame moves on to position 2.
    ASSERT_TRUE(g.FrameInsertImage(same, 1));
    EXPECT_EQ(g.FramesCount(), 3);
    EXPECT_FALSE(g.LocalPaletteUsed(1));
    EXPECT_EQ(g.FrameDelay(1), 20);
    EXPECT_EQ(g.LocalPaletteEntries(1), 2);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), Fill(24, 1));

    // Replace a transparent frame whose colour the new palette lacks: index 0, pixels 0 transparent.
    g.setFrameUseTransparentColor(2, true);
    g.setFrameTransparentColorIndex(2, 1); // red
    g.setFrameDisposalMethod(2, 3);
    g.setFrameLeft(2, 7);
    g.setFrameInterlaced(2, true);
    // The file is interlaced and has a loop count of 9 (low byte 9, high byte 0). Neither may
    // reach the document: the frame ends up not interlaced and the loops stay at 3.
    const QString grey = WriteFile(dir, "grey.gif",
                                   GifBuilder()
                                       .screen(9, 9, {{1, 1, 1}, {2, 2, 2}}, 0, 0)
                                       .netscape({1, 9, 0})
                                       .image(0, 0, 2, 3, {0, 1, 1, 0, 0, 1}, {}, true, 2)
                                       .trailer()
                                       .data());
    // Replacing takes size, pixels and palette from the file but keeps the frame's delay, disposal
    // and position. Transparency stays on, and as red is missing from the new palette its index
    // falls back from 1 to 0.
    ASSERT_TRUE(g.FrameReplaceImage(grey, 2));
    EXPECT_EQ(g.FrameWidth(2), 2);
    EXPECT_EQ(g.FrameHeight(2), 3);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), (std::vector<uint8_t>{0, 1, 1, 0, 0, 1}));
    EXPECT_TRUE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.FrameTransparentColorIndex(2), 0);
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(2), 0, 0));
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(2), 1, 0));
    EXPECT_EQ(g.FrameDisposalMethod(2), 3);
    EXPECT_EQ(g.FrameDelay(2), 45);
    EXPECT_EQ(g.FrameLeft(2), 7);
    EXPECT_FALSE(g.FrameInterlaced(2));
    EXPECT_EQ(g.BgdWidth(), 20);
    EXPECT_EQ(g.NetscapeLoops(), 3);
    // Unlike inserting, replacing needs an existing frame, so with three frames position 4 is
    // refused.
    EXPECT_FALSE(g.FrameReplaceImage(grey, 4));
    EXPECT_FALSE(g.FrameReplaceImage(empty, 2));
    EXPECT_EQ(g.FrameWidth(2), 2);
}

TEST(clsGIFAddOn, PositionsAndScreen) {
    QTemporaryDir dir;
    // The two images hold different values, 5 and 9, so the pixels show which of them was loaded.
    const QString one = WriteFile(dir, "one.gif",
                                  GifBuilder()
                                      .screen(30, 30, Ramp(16))
                                      .image(0, 0, 3, 2, Fill(6, 5), {}, false, 4)
                                      .image(0, 0, 3, 2, Fill(6, 9), {}, false, 4)
                                      .trailer()
                                      .data());
    clsGIF g;
    g.ClearUp();
    // Pairs the size requested for the first frame with the screen expected from it.
    struct Case {
        int16_t w, h;
        int sw, sh;
    };
    // If either dimension is zero, both fall back to 100, so 320 x 0 gives 100 x 100 and not 320 x
    // 100. The file's own 30 x 30 screen is not used in any of the cases.
    for (const Case c : {Case{0, 50, 100, 100}, Case{320, 0, 100, 100}, Case{320, 200, 320, 200}}) {
        g.SetFirstFrameBgdSize(c.w, c.h);
        ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 1, 7, 1, false, false, 0, 0, 0, false), 0);
        EXPECT_EQ(g.BgdWidth(), c.sw);
        EXPECT_EQ(g.BgdHeight(), c.sh);
        EXPECT_EQ(g.ScreenPackedFlags(), 0);
    }
    // Only the first image of the file becomes the frame; later positions keep the screen.
    EXPECT_EQ(g.FramesCount(), 1);
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(1)), Fill(6, 5));
    EXPECT_TRUE(g.LocalPaletteUsed(1));
    EXPECT_EQ(g.LocalPaletteEntries(1), 16);
    for (int16_t f = 2; f <= 5; ++f)
        ASSERT_EQ(g.LoadFromGIFFileAddOn(one, f, f, 2, false, false, 0, f, 1, true), 0);
    EXPECT_EQ(g.FramesCount(), 5);
    EXPECT_EQ(g.BgdWidth(), 320);
    EXPECT_EQ(g.FrameDelay(4), 4);
    EXPECT_EQ(g.FrameLeft(4), 4);
    EXPECT_TRUE(g.FrameInterlaced(4));
    EXPECT_EQ(g.FrameDisposalMethod(4), 2);

    // With five frames the highest position accepted is 6. The result is still 0, so only the
    // unchanged frame count tells a refusal from a success.
    EXPECT_EQ(g.LoadFromGIFFileAddOn(one, 7, 1, 1, false, false, 0, 0, 0, false), 0); // refused silently
    EXPECT_EQ(g.FramesCount(), 5);
    // Adding at an existing position cuts the list there: frame 3 is rewritten and frames 4 and 5
    // are dropped. Adding at position 1 therefore starts the document again.
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 3, 9, 5, false, false, 0, 0, 0, false), 0);
    EXPECT_EQ(g.FramesCount(), 3);
    EXPECT_EQ(g.FrameDelay(3), 9);
    EXPECT_EQ(g.FrameDisposalMethod(3), 2); // disposal 5 leaves the record's own
    EXPECT_THROW(g.FrameDelay(4), GIFRangeError);
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 4, 9, 5, false, false, 0, 0, 0, false), 0);
    EXPECT_EQ(g.FrameDisposalMethod(4), 0); // appended: an empty record
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 1, 9, 0, false, false, 0, 0, 0, false), 0);
    EXPECT_EQ(g.FramesCount(), 1);
}

TEST(clsGIFAddOn, TransparencyGlobalPaletteAndFailures) {
    QTemporaryDir dir;
    const QString one = WriteFile(dir, "one.gif",
                                  GifBuilder()
                                      .screen(4, 4, Ramp(16))
                                      .netscape({1, 0x10, 0x27})
                                      .image(0, 0, 2, 2, {3, 3, 4, 3}, {}, false, 4)
                                      .trailer()
                                      .data());
    clsGIF g;
    g.ClearUp();
    // The requested colour is not in the file's palette, so index 0 is used. The loop count is
    // read low byte first: 0x10, 0x27 is 0x2710, or 10000.
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 1, 5, 0, false, true, 0x123456, 0, 0, false), 0);
    EXPECT_TRUE(g.FrameUseTransparentColor(1));
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 0);
    EXPECT_EQ(g.NetscapeLoops(), 10000);
    // The colour is read back from the loaded frame, so the next call asks for one that surely
    // exists and must find index 4. Of the pixels 3, 3, 4, 3 only column 0 of row 1 is then
    // masked.
    const int32_t c4 = g.LocalPaletteColor(1, 4);
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 1, 5, 0, false, true, c4, 0, 0, false), 0);
    EXPECT_EQ(g.FrameTransparentColorIndex(1), 4);
    EXPECT_TRUE(MaskBit(g.FrameDIBAND(1), 0, 1));
    EXPECT_FALSE(MaskBit(g.FrameDIBAND(1), 0, 0));

    // Here the frame is put on the global palette, which has 256 entries although the file's table
    // has 16; entry 4 still holds the same colour.
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 2, 5, 0, true, false, 0, 0, 0, false), 0);
    EXPECT_EQ(g.GlobalPaletteEntries(), 256);
    EXPECT_TRUE(g.GlobalPaletteExists());
    EXPECT_FALSE(g.LocalPaletteUsed(2));
    EXPECT_EQ(g.GlobalPaletteColor(4), c4);

    // A large image is accepted at any position.
    clsDIB big;
    // This makes 6,000,000 pixels, twice what FrameInsertImage allows for a screen, to show that
    // LoadFromGIFFileAddOn has no such limit.
    ASSERT_TRUE(big.CreateBlankDIB(3000, 2000, 8, 0xFFFFFF, true));
    clsPal two;
    two.CreatePalette2();
    const QString bigPath = dir.filePath("big.gif");
    ASSERT_TRUE(g.SaveGIFFrom_BPP8_DIB(bigPath, big, two));
    // Positions must be filled without gaps, so 3 to 6 come first. A refused position also returns
    // 0, which is why the width of frame 7 is checked afterwards.
    for (int16_t f = 3; f <= 6; ++f)
        ASSERT_EQ(g.LoadFromGIFFileAddOn(one, f, 5, 0, false, false, 0, 0, 0, false), 0);
    ASSERT_EQ(g.LoadFromGIFFileAddOn(bigPath, 7, 5, 0, false, false, 0, 0, 0, false), 0);
    EXPECT_EQ(g.FrameWidth(7), 3000);

    // Failures empty the document.
    const QString empty = WriteFile(
        dir, "empty.gif", GifBuilder().screen(4, 4, Ramp(2)).rawImage(0, 0, 2, 2, {}, 2).trailer().data());
    // In contrast to FrameInsertImage, which keeps the document when given the same kind of file,
    // this call discards the frame already loaded.
    EXPECT_EQ(g.LoadFromGIFFileAddOn(empty, 2, 5, 0, false, false, 0, 0, 0, false), 13);
    EXPECT_EQ(g.FramesCount(), 0);
    EXPECT_EQ(g.FrameWidth(1), 0);
    // so does one whose data yields no pixel
    ASSERT_EQ(g.LoadFromGIFFileAddOn(one, 1, 5, 0, false, false, 0, 0, 0, false), 0);
    // With code size 2 the codes start 3 bits wide, lowest bits first: 0x2C holds 4 (clear) and
    // then 5 (end), a well-formed stream without a single pixel.
    const QString noPixel =
        WriteFile(dir, "nopixel.gif",
                  GifBuilder().screen(4, 4, Ramp(2)).rawImage(0, 0, 2, 2, {0x2C}, 2).trailer().data());
    EXPECT_EQ(g.LoadFromGIFFileAddOn(noPixel, 2, 5, 0, false, false, 0, 0, 0, false), 13);
    EXPECT_EQ(g.FramesCount(), 0);
    // The result tells the failures apart: 1 for a file that cannot be opened, 2 for one too
    // short, 13 for one without a usable image.
    EXPECT_EQ(g.LoadFromGIFFileAddOn(dir.filePath("none.gif"), 1, 5, 0, false, false, 0, 0, 0, false), 1);
    EXPECT_EQ(g.LoadFromGIFFileAddOn(WriteFile(dir, "s.gif", {'G', 'I', 'F'}), 1, 5, 0, false, false, 0, 0, 0,
                                     false),
              2);
}
