// The shared window helpers: key filters, colour helpers, the memory reminder, picture-box sizing,
// the content scan and the drawn progress bar.
#include "app/AppTestSupport.h"
#include "app/basQvMainProUI.h"

#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

using apptest::AppTest;

// Both filters take the key code by reference: a refused key becomes 0, and the digit rows check
// that the return value and the changed argument agree. Backspace (8) must pass or the user could
// not delete; minus, point, blank and letters are refused as digits.
TEST(KeyFilters, DigitsAndHex) {
    const std::pair<int16_t, int16_t> digit[] = {{8, 8},  {48, 48}, {57, 57}, {45, 0},
                                                 {46, 0}, {32, 0},  {65, 0}};
    for (auto [in, out] : digit) {
        int16_t k = in;
        EXPECT_EQ(FilterDigitKeyAscii(k), out) << in;
        EXPECT_EQ(k, out);
    }
    // Lower-case hex letters come back in upper case: 102 (f) becomes 70 (F) and 97 (a) becomes 65
    // (A), while 103 (g) lies just past the range and gives 0.
    const std::pair<int16_t, int16_t> hex[] = {{102, 70}, {103, 0}, {71, 0},  {8, 8},
                                               {65, 65},  {53, 53}, {97, 65}, {32, 0}};
    for (auto [in, out] : hex) {
        int16_t k = in;
        EXPECT_EQ(FilterHexKeyAscii(k), out) << in;
    }
}

TEST(ColourHelpers, HexAndClamp) {
    // Red comes first and each component keeps two digits, so 16 gives "10" and 0 gives "00".
    EXPECT_EQ(RGBToHexString(255, 0, 16), QStringLiteral("FF0010"));
    EXPECT_EQ(RGBToHexString(0, 0, 0), QStringLiteral("000000"));
    // One value above the range, one below and one inside, so both limits and the untouched case
    // are covered.
    int16_t r = 300, g = -5, b = 128;
    ClampRGB(r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 128);
}

TEST(ScreenQueries, BitsAPixelOccupiesForEachColourDepth) {
    // An ordinary X display has colour depth 24 in 32-bit pixels; a 16-bit display stays below 32.
    const std::pair<int32_t, int32_t> cases[] = {{24, 32}, {32, 32}, {30, 32}, {16, 16},
                                                 {15, 16}, {8, 8},   {4, 4},   {0, 0}};
    // The 15 row expects 16, since such a pixel still fills two bytes; 0 stays 0 for an unknown
    // depth.
    for (auto [depth, bits] : cases)
        EXPECT_EQ(ScreenBitsPerPixelOfDepth(depth), bits) << depth;
}

TEST_F(AppTest, LowMemoryReminderBelowTheLevelsThreshold) {
    gWatchRAMLevel = 2;
    // Level 2 has its threshold at 20000 KB and the comparison is strict: exactly 20000 stays
    // silent, 19999 brings the reminder.
    SetFreeMemoryOverride(20000.0);
    CheckLowMemory();
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    SetFreeMemoryOverride(19999.0);
    CheckLowMemory();
    // Stops the test when the count is wrong, because the next check reads entry 0.
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(
        ui::MsgBoxService::Log()[0].prompt,
        QStringLiteral("Reminder: Your current RAM memory at 19999 KB is running low.\r\n"
                       "You may wish to try to reboot.\r\n\r\n(Note: You can change Option to remove RAM "
                       "monitoring)"));
    // A fraction is kept in the text, whereas the whole amount above is printed without decimals.
    EXPECT_TRUE(LowMemoryReminderText(9876.25).contains(QStringLiteral("at 9876.25 KB")));
    gWatchRAMLevel = 7; // not a level: off
    SetFreeMemoryOverride(5.0);
    CheckLowMemory();
    // With no value there is nothing to compare, so even a valid level must stay silent. The count
    // of 1 below covers this call and the one at level 7.
    SetFreeMemoryOverride(std::nullopt); // a failed query
    gWatchRAMLevel = 4;
    CheckLowMemory();
    EXPECT_EQ(ui::MsgBoxService::Log().size(), 1u);
    // The override and the watch level outlive the test, so both are put back for the tests that
    // follow.
    SetFreeMemoryOverride(std::nullopt, true);
    gWatchRAMLevel = 0;
}

TEST_F(AppTest, ErrorBoxLayout) {
    ShowErrorMessage(QStringLiteral("GetFolderSpec"), 53, QStringLiteral("File not found"));
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QStringLiteral("GetFolderSpec\r\n53     File not found"));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
}

namespace {
// A loaded form with two picture boxes, all measuring in pixels, so the sizes and coordinates the
// tests expect are plain pixel numbers.
class BoxTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        form.setScaleMode(ui::vbPixels);
        form.Load();
        for (ui::PictureBox *b : {&a, &c}) {
            b->setScaleMode(ui::vbPixels);
            b->setAutoRedraw(true);
        }
    }
    // The form stands before the boxes because they are constructed with it; members are destroyed
    // in reverse order, so it also outlives them.
    ui::Form form{QStringLiteral("frmBoxes")};
    ui::PictureBox a{form, QStringLiteral("picA")};
    ui::PictureBox c{form, QStringLiteral("picC")};
};
} // namespace

TEST_F(BoxTest, SizingFittingAndCheckers) {
    SizePictureBoxClient(a, 40, 30);
    EXPECT_EQ(a.ScaleWidth(), 40);
    EXPECT_EQ(a.ScaleHeight(), 30);
    SizePictureBoxClient(c, 100, 100);
    FitPictureInFrame(c, a, 20, 10, false); // smaller than the frame: its own size
    EXPECT_EQ(a.ScaleWidth(), 20);
    EXPECT_EQ(a.ScaleHeight(), 10);
    // A frame of 100 leaves 92 usable pixels, and force enlarges the 20 x 20 image to fill them.
    FitPictureInFrame(c, a, 20, 20, true); // forced and square: the usable area
    EXPECT_EQ(a.ScaleWidth(), 92);
    EXPECT_EQ(a.ScaleHeight(), 92);
    // Too wide for the frame, so the width is cut to 92 and the height follows in proportion: 92 *
    // 100 / 400 = 23.
    FitPictureInFrame(c, a, 400, 100, false);
    EXPECT_EQ(a.ScaleWidth(), 92);
    EXPECT_EQ(a.ScaleHeight(), 92 * 100 / 400);

    SizePictureBoxClient(a, 10, 6);
    DrawCheckerPattern(a, 20, 0x0000FF, 0xFFFFFF); // one cell, clipped
    EXPECT_EQ(a.Point(0, 0), 0x0000FF);
    EXPECT_EQ(a.Point(9, 5), 0x0000FF);
    // Cells alternate along both axes: one step right or down changes the colour, and a step in
    // both directions brings the first one back.
    DrawCheckerPattern(a, 2, 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(a.Point(0, 0), 0x0000FF);
    EXPECT_EQ(a.Point(2, 0), 0xFFFFFF);
    EXPECT_EQ(a.Point(2, 2), 0x0000FF);
    EXPECT_EQ(a.Point(0, 2), 0xFFFFFF);
}

TEST_F(BoxTest, ContentBoundsAndGrey) {
    SizePictureBoxClient(a, 10, 8);
    DrawCheckerPattern(a, 100, 0xFFFFFF, 0xFFFFFF); // all background, and a picture
    int16_t l = -1, t = -1, r = -1, b = -1;
    GetContentBounds(a, l, t, r, b, 0xFFFFFF);
    // With no content the bounds come back inverted, left and top at the last column and row (9,
    // 7) and right and bottom at 0, so left > right marks an empty picture.
    EXPECT_EQ(l, 9);
    EXPECT_EQ(t, 7);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b, 0);
    a.PSet(3, 2, 0x0000FF);
    a.PSet(6, 5, 0x00FF00);
    // Two opposite corners are enough to fix the box, and right and bottom are inclusive: the
    // pixel at (6, 5) gives 6 and 5.
    GetContentBounds(a, l, t, r, b, 0xFFFFFF);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(r, 6);
    EXPECT_EQ(b, 5);
    GrayscalePictureBox(a);
    // Grey is the plain mean of the three components, not a weighted one: (255 + 0 + 0) / 3 = 85 =
    // 0x55. White stays white.
    EXPECT_EQ(a.Point(3, 2), 0x555555);
    EXPECT_EQ(a.Point(0, 0), 0xFFFFFF);
    FillRectRGB(a.hDC(), 0, 0, 2, 2, -1);
    EXPECT_EQ(a.Point(0, 0), 0xFFFFFF);
    FillRectRGB(a.hDC(), 0, 0, 2, 2, 0x123456);
    EXPECT_EQ(a.Point(1, 1), 0x123456);
}

TEST_F(BoxTest, ProgressBarClampsItsPercentage) {
    SizePictureBoxClient(c, 200, 16);
    UpdateProgressBar(c, a, 0, true);
    // The container is 200 pixels wide, so 0 raised to 1 percent gives 2 pixels and 150 lowered to
    // 99 percent gives 198.
    EXPECT_EQ(a.Width(), 2); // 1 percent
    UpdateProgressBar(c, a, 150, true);
    EXPECT_EQ(a.Width(), 198); // 99 percent
    ResetProgressBar(c, a, false, true);
    // A reset leaves a bar 5 pixels wide, whatever was drawn before, and the first flag hides it.
    EXPECT_EQ(a.Width(), 5);
    EXPECT_FALSE(a.Visible());
}
