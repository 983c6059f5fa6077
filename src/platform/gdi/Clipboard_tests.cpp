/*
 * Exercises the handle-based clipboard calls against the neutral picture that sys keeps, checking
 * pixels, handle lifetime and who owns a bitmap after success or refusal. Test bitmaps encode each
 * pixel's position in its colour, so a flipped or shifted row shows up as a wrong value. The
 * fixture empties the clipboard around each test and compares live object counts, which turns a
 * forgotten bitmap into a failure.
 */
#include "platform/gdi/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gdi;

namespace {

// A 32-bit section whose pixel (x, y) (y counted from the top) is blue x, green y, red 7, fourth
// byte 0.
HBITMAP MakeSection(int w, int h, bool topDown) {
    BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = topDown ? -h : h;
    bmi.bmiHeader.biBitCount = 32;
    uint8_t *bits = nullptr;
    const HBITMAP bmp = CreateDIBSection(0, bmi, DIB_RGB_COLORS, &bits);
    BitmapView v;
    if (!bmp || !GetBitmapView(bmp, v))
        return 0;
    for (int y = 0; y < h; ++y) {
        // Rows are addressed through the view, so pixel (x, y) means the same picture position for
        // both orientations; with h = 2 and bottom-up storage, y = 0 is written to memory row 1.
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int x = 0; x < w; ++x) {
            row[4 * x + 0] = uint8_t(x);
            row[4 * x + 1] = uint8_t(y);
            row[4 * x + 2] = 7;
            row[4 * x + 3] = 0;
        }
    }
    return bmp;
}

// The pixel (x, y from the top) of a 32-bit bitmap as blue, green, red, fourth byte.
uint32_t PixelAt(HBITMAP bmp, int x, int y) {
    BitmapView v;
    // The failure value has a nonzero fourth byte, so it can't equal a pixel written by
    // MakeSection.
    if (!GetBitmapView(bmp, v) || v.bpp != 32)
        return 0xDEADBEEF;
    const uint8_t *p = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride) + 4 * size_t(x);
    // On a little-endian machine blue lands in the low byte: pixel (2, 1) of a MakeSection bitmap
    // reads as 0x00070102.
    uint32_t out;
    std::memcpy(&out, p, 4);
    return out;
}

// Gives each test a closed, empty clipboard and a baseline object count. Tests must delete what
// they still own and close the clipboard before they end.
class GdiClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SimulateClipboardHeldByOtherWindow(0);
        // Closes until the call reports failure, so a clipboard left open by a test that stopped
        // at an ASSERT doesn't affect the next one.
        while (sys::CloseClipboard()) {
        }
        ASSERT_TRUE(sys::OpenClipboard(1));
        ASSERT_TRUE(sys::EmptyClipboard());
        ASSERT_TRUE(sys::CloseClipboard());
        // Counted after emptying, so a pasted bitmap cached by an earlier test isn't part of the
        // baseline.
        live_ = LiveObjectCount();
    }
    void TearDown() override {
        ASSERT_TRUE(sys::OpenClipboard(1));
        // Emptying frees the cached pasted bitmap, which would otherwise be counted as a leak.
        ASSERT_TRUE(sys::EmptyClipboard());
        ASSERT_TRUE(sys::CloseClipboard());
        EXPECT_EQ(LiveObjectCount(), live_) << "objects left behind";
    }
    size_t live_ = 0;
};

} // namespace

TEST_F(GdiClipboard, CopyAndPasteABitmap) {
    // Both orientations must give the same picture, since the row order in memory is not part of
    // what is copied.
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down source" : "bottom-up source");
        const HBITMAP src = MakeSection(3, 2, topDown);
        ASSERT_NE(src, 0u);
        ASSERT_TRUE(sys::OpenClipboard(1));
        ASSERT_TRUE(sys::EmptyClipboard());
        EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, src), src);
        EXPECT_EQ(GetObjectType(src), 0) << "the clipboard deleted the bitmap it took";
        ASSERT_TRUE(sys::CloseClipboard());
        EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));

        // The neutral picture: top row first, the pixels of the bitmap.
        ASSERT_TRUE(sys::OpenClipboard(2));
        sys::ClipImage img;
        ASSERT_TRUE(sys::GetClipboardImage(img));
        EXPECT_EQ(img.width, 3);
        EXPECT_EQ(img.height, 2);
        // Green holds y, so a picture stored upside down would give 1 here instead of 0.
        EXPECT_EQ(img.bgra[0 * 4 + 1], 0);
        // Pixel (2, 1) is at index 1 * 3 + 2 = 5, so its blue is byte 20 and its green byte 21.
        EXPECT_EQ(img.bgra[(1 * 3 + 2) * 4 + 0], 2);
        EXPECT_EQ(img.bgra[(1 * 3 + 2) * 4 + 1], 1);

        // Pasting: a 32-bit screen-format bitmap with the same pixels, the same handle until the
        // clipboard changes, freed when it is emptied.
        const HBITMAP pasted = GetClipboardData(sys::CF_BITMAP);
        ASSERT_NE(pasted, 0u);
        BITMAP bm;
        ASSERT_TRUE(GetObject(pasted, bm));
        EXPECT_EQ(bm.bmWidth, 3);
        EXPECT_EQ(bm.bmHeight, 2);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(PixelAt(pasted, x, y), uint32_t(x | (y << 8) | (7 << 16)));
        // Answered from the cache, because the sequence number hasn't changed since the first
        // paste.
        EXPECT_EQ(GetClipboardData(sys::CF_BITMAP), pasted);
        EXPECT_EQ(GetClipboardData(sys::CF_DIB), 0u) << "only bitmap handles are handed out";
        ASSERT_TRUE(sys::EmptyClipboard());
        EXPECT_EQ(GetObjectType(pasted), 0);
        EXPECT_EQ(GetClipboardData(sys::CF_BITMAP), 0u);
        ASSERT_TRUE(sys::CloseClipboard());
        // Checked inside the loop as well, so a leak is reported against the orientation that
        // caused it.
        EXPECT_EQ(LiveObjectCount(), live_);
    }
}

TEST_F(GdiClipboard, OtherDepthsAreTakenAsTheirColours) {
    // An 8-bit section with a colour table, and a monochrome bitmap (0 black, 1 white).
    BITMAPINFO bmi;
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = -1;
    bmi.bmiHeader.biBitCount = 8;
    bmi.bmiColors.resize(256);
    // RGBQUAD lists blue, green, red, which is the byte order expected from the picture below.
    bmi.bmiColors[3] = RGBQUAD{10, 20, 30, 0};
    uint8_t *bits = nullptr;
    const HBITMAP pal = CreateDIBSection(0, bmi, DIB_RGB_COLORS, &bits);
    ASSERT_NE(pal, 0u);
    // The second pixel uses table entry 3; the first keeps index 0, which is black.
    bits[1] = 3;
    // The leftmost pixel is the highest bit: 0x40 is binary 01000000, so pixel 0 is 0 and pixel 1
    // is 1. CreateBitmap rows are padded to 16 bits, hence two bytes.
    const uint8_t mono[2] = {0x40, 0};
    const HBITMAP bw = CreateBitmap(2, 1, 1, 1, mono);
    ASSERT_NE(bw, 0u);

    ASSERT_TRUE(sys::OpenClipboard(1));
    sys::ClipImage img;
    ASSERT_EQ(SetClipboardData(sys::CF_BITMAP, pal), pal);
    ASSERT_TRUE(sys::GetClipboardImage(img));
    // Just the three colour bytes are compared; the fourth is left out of the check.
    EXPECT_EQ(std::vector<uint8_t>(img.bgra.begin(), img.bgra.begin() + 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(img.bgra.begin() + 4, img.bgra.begin() + 7),
              (std::vector<uint8_t>{10, 20, 30}));

    // Placed without emptying first, so this also shows that a new placement replaces the earlier
    // picture.
    ASSERT_EQ(SetClipboardData(sys::CF_BITMAP, bw), bw);
    ASSERT_TRUE(sys::GetClipboardImage(img));
    EXPECT_EQ(std::vector<uint8_t>(img.bgra.begin(), img.bgra.begin() + 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(img.bgra.begin() + 4, img.bgra.begin() + 7),
              (std::vector<uint8_t>{255, 255, 255}));
    ASSERT_TRUE(sys::CloseClipboard());
}

TEST_F(GdiClipboard, RefusalsLeaveTheBitmapWithTheCaller) {
    const HBITMAP src = MakeSection(2, 2, false);
    ASSERT_NE(src, 0u);
    EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, src), 0u) << "clipboard not open";
    EXPECT_EQ(GetObjectType(src), OBJ_BITMAP);
    EXPECT_EQ(GetClipboardData(sys::CF_BITMAP), 0u) << "clipboard not open";

    ASSERT_TRUE(sys::OpenClipboard(1));
    EXPECT_EQ(SetClipboardData(sys::CF_DIB, src), 0u);
    EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, 0), 0u);
    // A live handle of the wrong kind must be refused and stay deletable by its creator, unlike
    // the zero handle above.
    const HBRUSH brush = CreateSolidBrush(0x123456);
    EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, brush), 0u);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetClipboardData(sys::CF_BITMAP), 0u) << "nothing on the clipboard";
    EXPECT_EQ(GetObjectType(src), OBJ_BITMAP);
    ASSERT_TRUE(sys::CloseClipboard());

    // With another window holding the clipboard, opening fails, and a placement after that failed
    // attempt must be refused too.
    sys::SimulateClipboardHeldByOtherWindow(42);
    EXPECT_FALSE(sys::OpenClipboard(1));
    EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, src), 0u);
    sys::SimulateClipboardHeldByOtherWindow(0);
    // Deleting succeeds because none of the refusals above took ownership of the bitmap.
    EXPECT_TRUE(DeleteObject(src));
}

TEST_F(GdiClipboard, ANewPlacementFreesThePastedBitmap) {
    ASSERT_TRUE(sys::OpenClipboard(1));
    // The section's handle isn't kept: a successful placement deletes it, leaving nothing for the
    // test to free.
    ASSERT_NE(SetClipboardData(sys::CF_BITMAP, MakeSection(2, 2, false)), 0u);
    const HBITMAP first = GetClipboardData(sys::CF_BITMAP);
    ASSERT_NE(first, 0u);
    // The 4 by 1 size differs from the first 2 by 2 bitmap, so the checks below can tell a fresh
    // paste from a stale one.
    ASSERT_NE(SetClipboardData(sys::CF_BITMAP, MakeSection(4, 1, true)), 0u);
    EXPECT_EQ(GetObjectType(first), 0);
    const HBITMAP second = GetClipboardData(sys::CF_BITMAP);
    ASSERT_NE(second, 0u);
    BITMAP bm;
    ASSERT_TRUE(GetObject(second, bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 1);
    // Placing the handed-out bitmap itself is a placement like any other.
    EXPECT_EQ(SetClipboardData(sys::CF_BITMAP, second), second);
    // Here the change listener frees the bitmap as the old contents go, and SetClipboardData skips
    // its own delete.
    EXPECT_EQ(GetObjectType(second), 0);
    sys::ClipImage img;
    // The picture survives its source, since the pixels were read out before the handle was freed.
    ASSERT_TRUE(sys::GetClipboardImage(img));
    EXPECT_EQ(img.width, 4);
    ASSERT_TRUE(sys::CloseClipboard());
}
