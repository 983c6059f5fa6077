// Shift image: the pad's cells, the offsets with their wrap-around, the pixels drawn from the copies
// (plain transparent stays, inverting pixels become opaque, nothing lost over an edge), the alpha of
// the uncovered area, Restore with the alpha of the opening, the commit on Close, and the opening
// with nothing to commit, which keeps the planes (it used to return them to the oldest undo state).
#include "icon/editor/frmQvIconEdit_testkit.h"

using namespace icontest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class ShiftTest : public IconEditTest {
protected:
    // Clicks the middle of pad cell (column, row) in the pad's own units.
    void Click(int column, int row, int times = 1) {
        const float t = float(ed->imgShiftDirBase.Width()) / 3.0f;
        for (int k = 0; k < times; ++k)
            ed->imgShiftDirBase_MouseUp(1, 0, (float(column) + 0.5f) * t, (float(row) + 0.5f) * t);
    }
    void Arrow(int arrow, int times = 1) {
        static const int cells[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1},
                                        {2, 2}, {1, 2}, {0, 2}, {0, 1}};
        Click(cells[arrow][0], cells[arrow][1], times);
    }
    void Open() {
        ed->mnuEffectsSub_Click(22);
        ASSERT_EQ(ed->ShownPanel(), 16);
    }
    int OX() { return int(ed->ShiftOffsetX); }
    int OY() { return int(ed->ShiftOffsetY); }
    // Colour, with bit 24 for a white mask.
    std::vector<uint32_t> Planes(int n = 32) {
        std::vector<uint32_t> v;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                v.push_back(Px(ed->picImage, x, y) | (Px(ed->picMask, x, y) == kWhite ? 1u << 24 : 0u));
        return v;
    }
    std::vector<uint32_t> Alpha() {
        std::vector<uint32_t> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                v.push_back(Px(ed->picAlpha, x, y));
        return v;
    }
};

TEST_F(ShiftTest, PadCellsGiveTheirArrowsAndTheMiddleNone) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    const float t = float(ed->imgShiftDirBase.Width()) / 3.0f;
    struct Case {
        float x, y;
        int16_t arrow;
    } cases[] = {{0.5f * t, 0.5f * t, 1}, {1.5f * t, 0.5f * t, 2},
                 {2.5f * t, 0.5f * t, 3}, {2.5f * t, 1.5f * t, 4},
                 {2.5f * t, 2.5f * t, 5}, {1.5f * t, 2.5f * t, 6},
                 {0.5f * t, 2.5f * t, 7}, {0.5f * t, 1.5f * t, 8},
                 {1.5f * t, 1.5f * t, 0}, {t, t, 1},
                 {1.5f * t, t, 0},        {2 * t, 1.5f * t, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(ed->ShiftArrowAt(c.x, c.y), c.arrow) << c.x << "," << c.y;
        ed->imgShiftDirBase_MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(ed->imgShiftDirBase.Picture(), ed->imgShiftDir(c.arrow).Picture());
    }
    ed->fraPanel_MouseMove(16, 0, 0, 1, 1);
    EXPECT_EQ(ed->imgShiftDirBase.Picture(), ed->imgShiftDir(0).Picture());
    // The middle cell moves nothing but redraws and marks the icon.
    const std::vector<uint32_t> before = Planes();
    Click(1, 1);
    EXPECT_EQ(OX(), 0);
    EXPECT_EQ(OY(), 0);
    EXPECT_EQ(Planes(), before);
    EXPECT_TRUE(ed->Containers[0].Changed);
}

TEST_F(ShiftTest, OffsetsStepAndWrapAsTheArrowsSay) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    struct Step {
        int arrow, times, ox, oy;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"right 31 then the wrap", {{4, 31, -31, 0}, {4, 1, 31, 0}, {4, 1, 30, 0}}},
        {"up to the top then from the bottom", {{2, 31, 0, 31}, {2, 1, 0, -31}}},
        {"arrow 1 stops the axis at its limit",
         {{2, 31, 0, 31}, {1, 1, 1, 31}, {1, 30, 31, 31}, {1, 1, -31, -31}}},
        {"arrow 3 wraps at the top whatever x is", {{2, 31, 0, 31}, {3, 1, 31, -31}}},
        {"arrow 5 wraps when both are at their limits",
         {{6, 31, 0, -31}, {5, 1, -1, -31}, {5, 30, -31, -31}, {5, 1, 31, 31}}},
        {"arrow 7 wraps at the left edge", {{8, 31, 31, 0}, {7, 1, -31, 31}}},
        {"left and right again", {{8, 5, 5, 0}, {4, 5, 0, 0}}},
    };
    for (const Case &c : cases) {
        Open();
        for (const Step &s : c.steps) {
            Arrow(s.arrow, s.times);
            EXPECT_EQ(OX(), s.ox) << c.name;
            EXPECT_EQ(OY(), s.oy) << c.name;
        }
        ed->cmdShiftRestore_Click();
        ed->cmdCancel_Click(16);
    }
}

TEST_F(ShiftTest, PixelsComeFromTheCopiesAndNothingIsLostOverAnEdge) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    // An opaque black pixel and a screen-inverting one.
    gdi::SetPixelV(ed->picImage.hDC(), 4, 4, 0);
    gdi::SetPixelV(ed->picMask.hDC(), 4, 4, 0);
    gdi::SetPixelV(ed->picImage.hDC(), 28, 28, 0x00FF00);
    ed->ComposeIcon();
    const std::vector<uint32_t> before = Planes();
    Open();
    Arrow(4, 31); // only the first column is left, at the right edge
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t e = x == 31 ? before[size_t(y * 32)] : (1u << 24);
            ASSERT_EQ(Planes()[size_t(y * 32 + x)], e) << x << "," << y;
        }
    Arrow(4);                                     // back from the left with only the last column showing
    EXPECT_EQ(Px(ed->picImage, 0, 5), 0x00FF00u); // green column 31
    EXPECT_EQ(Px(ed->picMask, 1, 5), kWhite);     // uncovered
    EXPECT_EQ(Px(ed->picImage, 0, 28), 0u);       // plain transparent (31, 28) stays so
    EXPECT_EQ(Px(ed->picMask, 0, 28), kWhite);
    Arrow(4, 31);
    EXPECT_EQ(OX(), 0);
    std::vector<uint32_t> expected = before;
    expected[size_t(28 * 32 + 28)] = 0x00FF00; // the inverting pixel is now opaque
    EXPECT_EQ(Planes(), expected) << "all the way round restores the icon";
    Arrow(8, 10);
    Arrow(4, 10);
    EXPECT_EQ(Planes(), expected) << "left and then right by as many clicks";
    EXPECT_EQ(Px(ed->picMask, 4, 4), 0u) << "opaque black stays opaque";
    EXPECT_EQ(Px(ed->picImage, 4, 4), 0u);
}

TEST_F(ShiftTest, AlphaOfTheUncoveredAreaAndRestoreWithTheAlphaOfTheOpening) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    ASSERT_TRUE(ed->Containers[0].HasAlpha);
    // An opaque pixel of alpha 0.
    gdi::SetPixelV(ed->picAlpha.hDC(), 2, 2, 0);
    ed->picAlpha.setPicture(ed->picAlpha.Image());
    ed->AlphaPlaneToArray();
    const std::vector<uint32_t> planes = Planes(), alpha = Alpha();
    Open();
    Arrow(6, 3); // down three rows
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(Px(ed->picAlpha, x, y), kWhite) << "uncovered " << x << "," << y;
            EXPECT_EQ(Px(ed->picMask, x, y), kWhite);
        }
    EXPECT_EQ(Px(ed->picAlpha, 2, 5), kWhite) << "alpha 0 moved becomes 255";
    EXPECT_EQ(Px(ed->picAlpha, 20, 23), alpha[size_t(20 * 32 + 20)]) << "the translucent square moved down";
    EXPECT_EQ(ed->WorkingAlpha[0](20, 23), uint8_t(alpha[size_t(20 * 32 + 20)] & 0xFF));
    ed->cmdShiftRestore_Click();
    EXPECT_EQ(OX(), 0);
    EXPECT_EQ(OY(), 0);
    EXPECT_EQ(Planes(), planes);
    EXPECT_EQ(Alpha(), alpha) << "colour, mask and alpha match again";
    EXPECT_EQ(ed->WorkingAlpha[0](20, 20), uint8_t(alpha[size_t(20 * 32 + 20)] & 0xFF));
    Arrow(4);
    EXPECT_EQ(OX(), -1) << "a shift after Restore starts from 0";
}

TEST_F(ShiftTest, CloseCommitsAndTheHistoryStartsFromTheShiftedIcon) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    Open();
    Arrow(2, 2);
    const std::vector<uint32_t> shifted = Planes();
    ed->cmdCancel_Click(16);
    EXPECT_EQ(ed->ShownPanel(), 0);
    EXPECT_EQ(ed->UndoList.size(), 1u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Px(ed->picPanelImage(0), x, y), shifted[size_t(y * 32 + x)] & 0xFFFFFF)
                << x << "," << y;
    ed->mnuEffectsSub_Click(22);
    EXPECT_EQ(Planes(), shifted);
}

// The fault: when nothing is to be committed (the container not marked changed) while the undo
// list holds several states, the old opening returned the planes to the oldest of them; now they
// stay and only the redo list is emptied.
TEST_F(ShiftTest, OpeningWithNothingToCommitKeepsThePlanes) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b24.ico"));
    ed->mnuEffectsSub_Click(16); // invert
    ed->cmdProceed_Click(14);
    ed->mnuEffectsSub_Click(15); // grayscale
    ed->cmdProceed_Click(14);
    ed->mnuEditSub_Click(1); // undo the grayscale: one redo state
    ASSERT_EQ(ed->RedoList.size(), 1u);
    ASSERT_EQ(ed->UndoList.size(), 2u);
    ed->Containers[0].Changed = false;
    const std::vector<uint32_t> inverted = Planes();
    EXPECT_EQ(Px(ed->picImage, 5, 5), 0xFFFF00u);
    Open();
    EXPECT_EQ(Planes(), inverted);
    EXPECT_TRUE(ed->RedoList.empty());
    Arrow(8);
    ed->cmdShiftRestore_Click();
    EXPECT_EQ(Planes(), inverted);
}

TEST_F(ShiftTest, APadClickWithoutAnIconSaysSo) {
    ed->imgShiftDirBase_MouseUp(1, 0, 1, 1);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("No icon in Editing Area yet")});
}

} // namespace
