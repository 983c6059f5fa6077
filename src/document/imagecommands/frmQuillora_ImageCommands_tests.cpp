// The document's image commands over a canvas stand-in: what they change, which hooks they call
// (commit, undo step, changed flag) and the dialogs they open by name.
#include "document/imagecommands/frmQuillora_Commands_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"

using namespace doctk;
using fxtest::Img;
using fxtest::kBlack;
using fxtest::kWhite;

namespace {

// Runs the menu handlers of ImageCommands on small pictures and checks both the pixels and the
// hooks called. A test fills the image or floats a region, sets up with Dialog whether a named
// window applies or cancels, and then clicks an item by its index. The callback given to Dialog
// plays the user's part by writing the globals the command reads afterwards. Hook counts add up
// through a test until calls is cleared, so a later expectation is a running total.
TEST_F(ImageCommandsTest, QuarterTurnOfTheWholeImageLaysOutAndAddsOneStep) {
    image = std::make_unique<Img>(300, 200, kWhite);
    target.DIB = &image->dib;
    image->set(0, 0, kBlack);
    cmd.mnuRotateSub_Click(2);
    // The picture is not square, so a turn that failed to swap the sides would show: 300 x 200
    // becomes 200 x 300.
    EXPECT_EQ(image->dib.DIBWidth(), 200);
    EXPECT_EQ(image->dib.DIBHeight(), 300);
    EXPECT_EQ(n("undo"), 1);
    EXPECT_EQ(n("dirty"), 1);
    EXPECT_EQ(n("resize"), 1);
    EXPECT_EQ(n("scroll"), 1);
    EXPECT_EQ(n("sizeStatus"), 1);
}

TEST_F(ImageCommandsTest, FlipWithAFloatingRegionFlipsOnlyTheRegion) {
    Float(4, 4, kWhite, false);
    region->set(0, 0, kBlack);
    const auto before = image->pixels();
    cmd.mnuRotateSub_Click(0);
    // In a region 4 wide, column 0 moves to 4 - 1 - 0 = 3.
    EXPECT_EQ(region->at(3, 0), kBlack);
    EXPECT_EQ(region->at(0, 0), kWhite);
    EXPECT_EQ(image->pixels(), before);
    // The region must stay afloat: a commit would write it into the image.
    EXPECT_EQ(n("commit"), 0);
    EXPECT_EQ(n("regionDragging"), 1);
    EXPECT_EQ(n("undo"), 1);
}

TEST_F(ImageCommandsTest, AnyAngleCommitsTheRegionAndACancelAddsNoStep) {
    Float(4, 4, kWhite, false);
    Dialog("frmQvRotatePro", false);
    cmd.mnuRotateSub_Click(5);
    // The commit and the change of tool come before the dialog, so they stand even when it is
    // cancelled.
    EXPECT_EQ(n("commit"), 1);
    EXPECT_EQ(n("handScroll"), 1) << "no tool while the dialog is open";
    EXPECT_EQ(opened["frmQvRotatePro"], 1);
    EXPECT_EQ(n("undo"), 0);
    EXPECT_EQ(n("dirty"), 0);
    // The size is handed over before the dialog runs; 30 is the width of the fixture's image.
    EXPECT_EQ(gImageWidth, 30);
    Dialog("frmQvRotatePro", true);
    cmd.mnuRotateSub_Click(5);
    EXPECT_EQ(n("undo"), 1);
    EXPECT_EQ(n("resize"), 1);
}

TEST_F(ImageCommandsTest, AnyAngleClearsTheOptionsAnotherWindowLeft) {
    // A GIF frame's tag, flag and transparent colour must not reach the document's rotation.
    gDialogString = QStringLiteral("QvGIFaniEditImage");
    // Values no document rotation would start with, so a global that is not reset shows up below.
    gDialogFlag = -1;
    gDesignatedColor = 0x00FF00;
    QString tag;
    int16_t flag = 1;
    int32_t colour = 0;
    // The globals are copied while the dialog is open, since that is the moment they matter. The
    // flag and colour start at values other than those expected, so the test also fails if the
    // callback never runs.
    Dialog("frmQvRotatePro", false, [&] {
        tag = gDialogString;
        flag = gDialogFlag;
        colour = gDesignatedColor;
    });
    cmd.mnuRotateSub_Click(5);
    EXPECT_TRUE(tag.isEmpty());
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(colour, -1);
}

TEST_F(ImageCommandsTest, WithoutAnImageNothingRunsOrIsOffered) {
    clsDIB empty;
    // The target points to a picture object without a bitmap, which has to count as no image just
    // as a null pointer does.
    target.DIB = &empty;
    Dialog("frmQvFilter", true);
    for (int16_t i = 0; i < 6; ++i)
        cmd.mnuRotateSub_Click(i);
    for (int16_t i = 0; i < 36; ++i) {
        cmd.mnuEffectsSub_Click(i);
        EXPECT_FALSE(cmd.EffectsItemEnabled(i, true)) << i;
    }
    cmd.mnuEffectsBrightenSub_Click(0);
    cmd.mnuEffectsSoftenSub_Click(0);
    // Not even a repaint, a commit or an abort of a shape may be called, so the check for an image
    // has to come first.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(ImageCommandsTest, ViewModeOffersOnlyBrightenDarkenSoftenSharpen) {
    for (int16_t i = 0; i < 36; ++i) {
        // These positions match the "-" captions of the Effects menu; an item added there shifts
        // them and the indexes in the tests below.
        const bool separator =
            i == 2 || i == 5 || i == 7 || i == 10 || i == 17 || i == 21 || i == 24 || i == 28 || i == 32;
        EXPECT_EQ(cmd.EffectsItemEnabled(i, true), !separator) << i;
        EXPECT_EQ(cmd.EffectsItemEnabled(i, false), i == 0 || i == 1 || i == 3 || i == 4) << i;
    }
}

TEST_F(ImageCommandsTest, InvertAndSepiaCommitTheRegionFirst) {
    for (int16_t index : {12, 13}) {
        // Each index starts from zero counts, so the expected 1 belongs to that command alone.
        calls.clear();
        Float(4, 4, kWhite, false);
        image->fill([](int, int) { return fxtest::Rgb(10, 200, 40); });
        cmd.mnuEffectsSub_Click(index);
        EXPECT_EQ(n("commit"), 1) << index;
        EXPECT_NE(image->at(5, 5), fxtest::Rgb(10, 200, 40)) << index;
        EXPECT_EQ(n("undo"), 1) << index;
        EXPECT_EQ(n("dirty"), 1) << index;
    }
    image->fill([](int, int) { return fxtest::Rgb(10, 200, 40); });
    cmd.mnuEffectsSub_Click(12);
    // Inverting takes each channel from 255: 10, 200, 40 become 245, 55, 215.
    EXPECT_EQ(image->at(0, 0), fxtest::Rgb(245, 55, 215));
}

TEST_F(ImageCommandsTest, BrightenAllColoursChangesBlackAndClipsWhite) {
    image->fill([](int x, int) { return x < 15 ? kBlack : kWhite; });
    cmd.mnuEffectsBrightenSub_Click(0);
    // The plain step adds 13 to a channel, so black becomes 13 and white stays at 255.
    EXPECT_EQ(image->at(0, 0), fxtest::Grey(13));
    EXPECT_EQ(image->at(20, 0), kWhite);
    EXPECT_EQ(n("undo"), 1);
    cmd.mnuEffectsDarkenSub_Click(0);
    // The second click starts from 0 already and shows that darkening stops there instead of
    // wrapping round.
    cmd.mnuEffectsDarkenSub_Click(0);
    EXPECT_EQ(image->at(0, 0), kBlack);
    EXPECT_FALSE(cmd.BusyFlag());
}

TEST_F(ImageCommandsTest, BrightenExcludingTheTopLeftColourKeepsIt) {
    image->fill([](int x, int) { return x < 15 ? fxtest::Grey(50) : fxtest::Grey(90); });
    // The fill makes the left part 50, so without this pixel the excluded colour would be 50 and
    // not 90.
    gdi::SetPixelV(image->dib.DIBhDC(), 0, 0, fxtest::Grey(90)); // the top-left pixel as shown
    cmd.mnuEffectsBrightenSub_Click(1);
    EXPECT_EQ(gdi::GetPixel(image->dib.DIBhDC(), 0, 0), gdi::COLORREF(fxtest::Grey(90)));
    EXPECT_EQ(image->at(20, 5), fxtest::Grey(90));
    // The left part is not the excluded colour and takes the plain step: 50 + 13 = 63.
    EXPECT_EQ(image->at(5, 5), fxtest::Grey(63));
}

TEST_F(ImageCommandsTest, BrightenAMaskedRegionKeepsTheBlackOutsideItsShape) {
    Float(4, 4, fxtest::Grey(100), true);
    // Black in the region with white at the same place in the mask is how a pixel outside the
    // shape is stored. Brightening it would make the surroundings visible.
    region->set(0, 0, kBlack);
    mask->set(0, 0, kWhite); // outside the shape
    const auto before = image->pixels();
    for (int16_t item : {0, 1}) {
        cmd.mnuEffectsBrightenSub_Click(item);
        EXPECT_EQ(region->at(0, 0), kBlack) << item;
    }
    // Both items ran on the same region, so the step is added twice: 100 + 13 + 13 = 126.
    EXPECT_EQ(region->at(2, 2), fxtest::Grey(126));
    EXPECT_EQ(image->pixels(), before);
    EXPECT_EQ(n("regionDragging"), 2);
    EXPECT_EQ(n("commit"), 0);
    cmd.mnuEffectsBrightenSub_Click(2); // not offered for a masked region
    // Still 2 from the loop: the refused item adds no undo step.
    EXPECT_EQ(n("undo"), 2);
}

TEST_F(ImageCommandsTest, OptionsPanelWithExcludeUntickedChangesBlackToo) {
    image->fill([](int x, int) { return x < 15 ? kBlack : fxtest::Grey(100); });
    Dialog("frmQvFilter", true, [] {
        gDialogString = QStringLiteral("10");
        gDesignatedColor = -1; // the panel's value with its Exclude box unticked
    });
    cmd.mnuEffectsBrightenSub_Click(4);
    EXPECT_EQ(modeSeen, 0);
    // An amount of 10 adds 26 to each channel, so 0 becomes 26 and 100 becomes 126.
    EXPECT_EQ(image->at(0, 0), fxtest::Grey(26));
    EXPECT_EQ(image->at(20, 0), fxtest::Grey(126));
    // Black picked as the colour to exclude stays black.
    Dialog("frmQvFilter", true, [] {
        gDialogString = QStringLiteral("10");
        // Black is colour 0 and "no colour" is -1, so the command must test for -1 and not for
        // zero.
        gDesignatedColor = 0;
    });
    image->fill([](int x, int) { return x < 15 ? kBlack : fxtest::Grey(100); });
    cmd.mnuEffectsBrightenSub_Click(4);
    EXPECT_EQ(image->at(0, 0), kBlack);
    EXPECT_EQ(image->at(20, 0), fxtest::Grey(126));
    // An excluded colour chosen in the panel stays as it is.
    Dialog("frmQvFilter", true, [] {
        // The darkening amount is negative here. The image still holds the last result, 0 on the
        // left and 126 on the right, so the excluded 126 is really present.
        gDialogString = QStringLiteral("-10");
        gDesignatedColor = fxtest::Grey(126);
    });
    cmd.mnuEffectsDarkenSub_Click(4);
    EXPECT_EQ(image->at(20, 0), fxtest::Grey(126));
    EXPECT_EQ(image->at(0, 0), fxtest::Grey(0));
    EXPECT_EQ(n("undo"), 3);
}

TEST_F(ImageCommandsTest, OptionsPanelChecksTheRegionsSizeForAMaskedRegion) {
    // A width of 5 is too small although the height of 40 is not.
    Float(5, 40, kWhite, true);
    Dialog("frmQvFilter", true, [] { gDialogString = QStringLiteral("10"); });
    cmd.mnuEffectsBrightenSub_Click(4);
    EXPECT_EQ(opened["frmQvFilter"], 0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), ImageCommands::kTooSmallRegion);
    target.RegionMasked = false; // the whole image's size counts: 30 x 20
    cmd.mnuEffectsBrightenSub_Click(4);
    EXPECT_EQ(opened["frmQvFilter"], 1);
    EXPECT_EQ(n("undo"), 1);
    // The mask is one row taller than the region. The region is still too narrow, yet the message
    // about the mismatch is the last one shown.
    mask = std::make_unique<Img>(5, 41, kBlack);
    target.DIBmask = &mask->dib;
    target.RegionMasked = true;
    cmd.mnuEffectsBrightenSub_Click(4);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              QStringLiteral("Size between region and its mask discrepant."));
}

TEST_F(ImageCommandsTest, DialogItemsHandOverTheirModeAndCheckTheSize) {
    struct Case {
        int16_t index;
        const char *name;
        int16_t mode;
    };
    const Case cases[] = {
        {6, "frmQvFilter", 3},        {8, "frmQvFilter", 4},       {9, "frmQvFilter", 5},
        {16, "frmQvCast", -99},       {18, "frmQvAdjEle", -99},    {19, "frmQvSwapEle", -99},
        {20, "frmQvColorTheme", -99}, {22, "frmQvTile", -99},      {29, "frmQvTraceEdges", -99},
        {30, "frmQvGrid", -99},       {31, "frmQvAddShadow", -99}, {33, "frmQvPerspective", -99},
        {34, "frmQvSlant", -99},      {35, "frmQvBevel", -99}};
    for (const Case &c : cases) {
        calls.clear();
        opened.clear();
        // A marker no command sets: items expected to show -99 leave gDialogMode alone, while the
        // filter items write 3, 4 or 5.
        gDialogMode = -99;
        Dialog(c.name, false);
        cmd.mnuEffectsSub_Click(c.index);
        EXPECT_EQ(opened[c.name], 1) << c.index;
        EXPECT_EQ(modeSeen, c.mode) << c.index;
        EXPECT_EQ(n("undo"), 0) << c.index;
        Dialog(c.name, true);
        cmd.mnuEffectsSub_Click(c.index);
        EXPECT_EQ(n("undo"), 1) << c.index;
        EXPECT_EQ(n("dirty"), 1) << c.index;
        // Only perspective and slant refresh the size shown in the status.
        EXPECT_EQ(n("sizeStatus"), c.index == 33 || c.index == 34 ? 1 : 0) << c.index;
    }
    // Contrast, gamma and fade refuse an image under 8 pixels wide.
    image = std::make_unique<Img>(7, 100, kWhite);
    target.DIB = &image->dib;
    opened.clear();
    for (int16_t index : {6, 8, 9})
        cmd.mnuEffectsSub_Click(index);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), ImageCommands::kTooSmall);
}

TEST_F(ImageCommandsTest, SoftenAndSharpenWorkOnTheWholeImageWithProgress) {
    // On a checkerboard a pixel's direct neighbours have the opposite colour, so softening has to
    // change it.
    image->fill([](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
    Float(4, 4, kWhite, false);
    cmd.mnuEffectsSoftenSub_Click(0);
    EXPECT_EQ(n("commit"), 1);
    EXPECT_NE(image->at(10, 10), kBlack);
    EXPECT_FALSE(progress.empty());
    // The last report must be 0, or the progress bar would stay filled after the command.
    EXPECT_EQ(progress.back(), 0);
    cmd.mnuEffectsSharpenSub_Click(0);
    EXPECT_EQ(n("undo"), 2);
    Dialog("frmQvFilter", false);
    // The options panel sits at 5 in the Soften menu and at 3 in the Sharpen menu, because the
    // separators count. Mode 2, seen last, is the sharpen panel.
    cmd.mnuEffectsSoftenSub_Click(5);
    cmd.mnuEffectsSharpenSub_Click(3);
    EXPECT_EQ(opened["frmQvFilter"], 2);
    EXPECT_EQ(modeSeen, 2);
    EXPECT_EQ(n("undo"), 2);
}

} // namespace
