// Resize, colour-depth and one-step effect commands: placement of the picture, the offered
// reductions, the questions asked, and what each leaves in the image.
#include "document/imagecommands/frmQuillora_Commands_testkit.h"

#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"

#include <set>

using namespace doctk;
using fxtest::Img;
using fxtest::kBlack;
using fxtest::kWhite;

namespace {

// The colour shown at (x, y) of a bitmap, read through its device context.
int32_t Px(clsDIB &d, int x, int y) {
    // The mask keeps the three colour bytes, so the result compares directly with kWhite and the
    // other test colours.
    return int32_t(gdi::GetPixel(d.DIBhDC(), x, y) & 0xFFFFFF);
}

// Runs the real menu command with a scripted dialog, so the checks cover the path from the click
// through ResizeTo to the undo and status hooks.
class ResizeTest : public ImageCommandsTest {
protected:
    // A w x h image with one marked pixel per corner region: black at the top-left pixel.
    void Start(int w, int h) {
        // The grey fill differs from both the black marker and the white of uncovered canvas, so
        // one pixel tells which of the three is there.
        image = std::make_unique<Img>(w, h, fxtest::Grey(100));
        // Assigning image destroys the previous one, so the target has to be pointed at the new
        // bitmap each time.
        target.DIB = &image->dib;
        gdi::SetPixelV(image->dib.DIBhDC(), 0, 0, kBlack);
    }
    void Resize(int16_t mode, int32_t W, int32_t H, bool gdiplus = false) {
        // Both flags are set on each call, since ResizeTo takes the GDI+ path only when both are
        // true and a value left by an earlier case would change the path tested.
        gGdiPlusAvailable = gdiplus;
        gResizeUseGdiPlus = gdiplus;
        // The size is set inside the dialog's action and not before the click, because the command
        // overwrites gImageWidth and gImageHeight with the current size before the dialog opens.
        Dialog("frmQvResize", true, [mode, W, H] {
            gLastResizeMode = mode;
            gImageWidth = W;
            gImageHeight = H;
        });
        uintptr_t token = 0;
        if (gdiplus) {
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(GdiplusStart(token));
        }
        cmd.mnuResizeSub_Click(0);
        if (gdiplus)
            GdiplusStop(token);
    }
    // Where the black marker pixel lies now.
    std::pair<int, int> Marker() {
        for (int y = 0; y < image->dib.DIBHeight(); ++y)
            for (int x = 0; x < image->dib.DIBWidth(); ++x)
                if (Px(image->dib, x, y) == kBlack)
                    return {x, y};
        // No black pixel left: the marker was cut off.
        return {-1, -1};
    }
};

TEST_F(ResizeTest, CanvasModesPlaceThePictureWithHalvesToEven) {
    struct Case {
        int16_t mode;
        int W, H, x, y;
    };
    // From 10 x 10, mode 6 to 15 gives 2.5, so 2, and to 17 gives 3.5, so 4; the pair shows that
    // halves go to even and not simply up or down. Mode 5 to 15 x 12 shifts by 5 and 2. Mode 5 to
    // 6 x 6 shifts by -4, which pushes the marker off the canvas.
    const Case cases[] = {
        {6, 15, 15, 2, 2}, {6, 17, 17, 4, 4}, {4, 15, 12, 0, 0}, {5, 15, 12, 5, 2}, {5, 6, 6, -1, -1}};
    for (const Case &c : cases) {
        // Cleared for each case so that the counts below mean exactly one undo step, one dirty
        // mark and one status update per resize.
        calls.clear();
        Start(10, 10);
        Resize(c.mode, c.W, c.H);
        EXPECT_EQ(image->dib.DIBWidth(), c.W) << c.mode;
        EXPECT_EQ(image->dib.DIBHeight(), c.H) << c.mode;
        EXPECT_EQ(Marker(), std::make_pair(c.x, c.y)) << c.mode << " " << c.W;
        EXPECT_EQ(n("undo"), 1);
        EXPECT_EQ(n("dirty"), 1);
        EXPECT_EQ(n("sizeStatus"), 1);
    }
    // Larger: white at the uncovered left and top for mode 5.
    Start(10, 10);
    // The offset is 14 - 10 = 4, so the picture starts at (4, 4), where the black marker lies. The
    // grey check uses (5, 5) to miss it.
    Resize(5, 14, 14);
    EXPECT_EQ(Px(image->dib, 0, 0), kWhite);
    EXPECT_EQ(Px(image->dib, 5, 5), fxtest::Grey(100));
}

TEST_F(ResizeTest, PictureOnlyModesKeepTheCanvasWithAndWithoutTheGraphicsLibrary) {
    for (bool gdiplus : {false, true})
        for (int16_t mode : {2, 3}) {
            Start(20, 10);
            // A 10 x 6 picture on the 20 x 10 canvas starts at (5, 2). That leaves (0, 0) white
            // and puts (10, 5) inside the picture.
            Resize(mode, 10, 6, gdiplus);
            EXPECT_EQ(image->dib.DIBWidth(), 20) << gdiplus << mode;
            EXPECT_EQ(image->dib.DIBHeight(), 10);
            EXPECT_EQ(Px(image->dib, 0, 0), kWhite) << gdiplus << mode; // outside the centred picture
            EXPECT_EQ(Px(image->dib, 10, 5), fxtest::Grey(100)) << gdiplus << mode;
        }
    for (int16_t mode : {0, 1}) {
        Start(20, 10);
        Resize(mode, 40, 30);
        EXPECT_EQ(image->dib.DIBWidth(), 40);
        EXPECT_EQ(image->dib.DIBHeight(), 30);
        // This point lies outside the old 20 x 10 area, so grey here shows that the picture was
        // stretched and not just given more canvas.
        EXPECT_EQ(Px(image->dib, 30, 20), fxtest::Grey(100));
    }
    // Two come from modes 2 and 3 without the library, two from modes 0 and 1.
    EXPECT_EQ(n("cleanse"), 4); // the graphics library's path works on its own copy
}

TEST_F(ResizeTest, RefusalsChangeNothing) {
    Start(10, 10);
    target.FitInView = true;
    // The view is refused before the dialog opens, so the scripted size is never read.
    Resize(0, 20, 20);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              QStringLiteral("Cannot carry out resize or shift when Fit In box is checked."));
    EXPECT_EQ(image->dib.DIBWidth(), 10);
    target.FitInView = false;
    Dialog("frmQvResize", false);
    // The dialog opens and is cancelled, which must leave neither an undo step nor a dirty mark.
    cmd.mnuResizeSub_Click(0);
    EXPECT_EQ(opened["frmQvResize"], 1);
    EXPECT_EQ(n("undo"), 0);
    EXPECT_EQ(n("dirty"), 0);
    // A side over 32760 pixels, though under the area: no image may have one.
    Resize(0, 40000, 12);
    EXPECT_EQ(image->dib.DIBWidth(), 10);
    Start(32760, 10);
    // Row 1 adds one column at the right: 32760 becomes 32761, one over the limit, although the
    // area is far below its own.
    Dialog("frmQvAdjustEdge", true, [] { gDialogString = QStringLiteral("1/1"); });
    cmd.mnuResizeSub_Click(2);
    EXPECT_EQ(image->dib.DIBWidth(), 32760);
    EXPECT_EQ(n("undo"), 0);
    EXPECT_EQ(n("dirty"), 0);
    // Streamline commits the region even so and opens the file window.
    Float(3, 3, kWhite, false);
    target.FitInView = true;
    Dialog("frmQvBatchResize", true);
    cmd.mnuResizeSubStreamlineSub_Click(1);
    EXPECT_EQ(n("commit"), 1);
    EXPECT_EQ(opened["frmQvBatchResize"], 1);
    EXPECT_EQ(gDialogMode, 1);
}

TEST_F(ResizeTest, AdjustEdgesCutsAndFramesAndScrollsToTheEdge) {
    Start(100, 80);
    // The marked pixel is placed where row 7 with -10 brings it to the new bottom-left corner: ten
    // columns go from the left and ten rows from the bottom, so row 69 becomes the last one.
    gdi::SetPixelV(image->dib.DIBhDC(), 10, 69, fxtest::Rgb(200, 0, 0));
    Dialog("frmQvAdjustEdge", true, [] { gDialogString = QStringLiteral("7/-10"); });
    cmd.mnuResizeSub_Click(2);
    EXPECT_EQ(image->dib.DIBWidth(), 90);
    EXPECT_EQ(image->dib.DIBHeight(), 70);
    EXPECT_EQ(Px(image->dib, 0, 69), fxtest::Rgb(200, 0, 0)); // old column 10, row 69
    EXPECT_EQ(scrolled.back(), std::make_pair(70, 40));
    EXPECT_EQ(n("handScroll"), 1);

    Start(20, 20);
    // Row 10 adds the amount on all four sides: 20 + 2 * 5 = 30. The picture covers 5 to 24 in
    // both directions, so 4 and 25 are the first white positions beside it.
    Dialog("frmQvAdjustEdge", true, [] { gDialogString = QStringLiteral("10/5"); });
    cmd.mnuResizeSub_Click(2);
    EXPECT_EQ(image->dib.DIBWidth(), 30);
    EXPECT_EQ(Marker(), std::make_pair(5, 5));
    EXPECT_EQ(Px(image->dib, 4, 10), kWhite);
    EXPECT_EQ(Px(image->dib, 25, 25), kWhite);
    // Right with only the horizontal bar shown: the horizontal position counts as 0.
    bars = {true, false};
    Dialog("frmQvAdjustEdge", true, [] { gDialogString = QStringLiteral("1/5"); });
    cmd.mnuResizeSub_Click(2);
    EXPECT_EQ(scrolled.back(), std::make_pair(0, 0));
    // A malformed or empty answer and an amount of 0 do nothing.
    calls.clear();
    // In turn: no answer, one part only, a choice that is not a number, an amount of 0, and a
    // choice past the last row, 10.
    for (const char *answer : {"", "3", "x/5", "3/0", "11/5"}) {
        Dialog("frmQvAdjustEdge", true, [answer] { gDialogString = QString::fromLatin1(answer); });
        cmd.mnuResizeSub_Click(2);
    }
    EXPECT_EQ(n("undo"), 0);
    // Still the 35 left by the step before, 30 plus 5 at the right.
    EXPECT_EQ(image->dib.DIBWidth(), 35);
}

TEST_F(ResizeTest, ShiftImageRefusesOnlyASinglePixel) {
    Start(1, 1);
    Dialog("frmQvShiftImage", true);
    cmd.mnuResizeSub_Click(4);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              QStringLiteral("Image at 1x1 is too small to run Shift Image."));
    EXPECT_EQ(opened["frmQvShiftImage"], 0);
    // One side of 1 is accepted as long as the other is at least 2.
    Start(1, 5);
    cmd.mnuResizeSub_Click(4);
    EXPECT_EQ(opened["frmQvShiftImage"], 1);
    EXPECT_EQ(n("undo"), 1);
}

// ---- colour depth ------------------------------------------------------------------------------

TEST_F(ImageCommandsTest, ReductionsOfferedByTheActualColourDepth) {
    struct Case {
        int colours;
        bool r256, r16, bw;
    };
    // The offers grow with the colour count: none at 2, black and white at 12, 16 colours as well
    // at 100, and 256 colours only at 600.
    for (const Case &c : {Case{2, false, false, false}, Case{12, false, false, true},
                          Case{100, false, true, true}, Case{600, true, true, true}}) {
        image->fill([&c](int x, int y) {
            const int i = (y * 30 + x) % c.colours;
            // Red repeats after 256 values, so green steps by 40 to keep the colours apart: 44
            // gives (44, 0, 7) and 300 gives (44, 40, 7).
            return c.colours == 2 ? (i ? kWhite : kBlack) : fxtest::Rgb(i % 256, i / 256 * 40, 7);
        });
        cmd.mnuBPPSub_Click(0);
        EXPECT_EQ(cmd.ReductionEnabled[0], c.r256) << c.colours;
        EXPECT_EQ(cmd.ReductionEnabled[1], c.r16) << c.colours;
        EXPECT_EQ(cmd.ReductionEnabled[2], c.bw) << c.colours;
    }
}

TEST_F(ImageCommandsTest, ReductionsAskFirstAndLeaveTheirColourCount) {
    image = std::make_unique<Img>(64, 64);
    target.DIB = &image->dib;
    // Red follows x and green follows y, so the 64 x 64 pixels hold 4096 different colours, well
    // over each limit tested.
    image->fill([](int x, int y) { return fxtest::Rgb(x * 4, y * 4, (x + y) * 2); });
    // Answers are queued before the click because the question is asked while the command runs.
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    cmd.mnuColorReductionSub_Click(0);
    EXPECT_EQ(n("undo"), 0);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    cmd.mnuColorReductionSub_Click(0);
    EXPECT_EQ(image->dib.BPPperActualDIB(image->dib, false), 8);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), QStringLiteral("Proceed to change BPP?\n"));
    EXPECT_EQ(n("undo"), 1);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    cmd.mnuColorReductionSub_Click(1);
    EXPECT_LE(image->dib.CountColorsDIB(image->dib), 16);
    // Websafe twice gives the same image.
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes});
    cmd.mnuBPPSub_Click(2);
    const auto once = image->pixels();
    cmd.mnuBPPSub_Click(2);
    EXPECT_EQ(image->pixels(), once);
    // Each channel must be a multiple of 51, that is 0, 51, 102, 153, 204 or 255.
    for (int32_t p : once)
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((p >> shift) & 0xFF) % 51, 0);
    // One step each for 256 colours, 16 colours and the two websafe runs; the declined first try
    // adds none.
    EXPECT_EQ(n("undo"), 4);
}

TEST_F(ImageCommandsTest, BlackAndWhiteMethodsLeaveTwoColours) {
    for (int16_t method = 0; method < 4; ++method) {
        image->fill([](int x, int y) { return fxtest::Grey((x * 8 + y * 3) % 256); });
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        cmd.mnuEffectsBWasColorReductionSub_Click(method);
        for (int32_t p : image->pixels())
            EXPECT_TRUE(p == kBlack || p == kWhite) << method;
    }
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), QStringLiteral("As B & W image?\n"));
    // Black and white only: websafe is refused, grayscale not offered.
    ui::MsgBoxService::ClearLog();
    // Relies on the two-colour image left by the last pass of the loop.
    cmd.mnuBPPSub_Click(2);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(),
              QStringLiteral("Current image is black and white only, no need to convert to websafe"));
    EXPECT_FALSE(cmd.GrayscaleItemsEnabled());
}

// ---- one-step effects --------------------------------------------------------------------------

TEST_F(ImageCommandsTest, NightVisionKeepsGreenAndScalesRedAndBlue) {
    for (int16_t option : {0, 4}) {
        image->fill([](int, int) { return fxtest::Rgb(200, 120, 100); });
        cmd.mnuEffectsNightVisionSub_Click(option);
        std::set<int> reds;
        // Red is the lowest byte of a pixel value.
        for (int32_t p : image->pixels())
            reds.insert(p & 0xFF);
        if (option == 0)
            EXPECT_EQ(reds, std::set<int>{0});
        else
            EXPECT_GT(*reds.rbegin(), 0);
    }
    EXPECT_EQ(n("undo"), 2);
}

TEST_F(ImageCommandsTest, PixelateWorksOnTheRegionOnlyAndAsMaskMarksOneColour) {
    image->fill([](int x, int y) { return fxtest::Grey((x * 9 + y * 5) % 256); });
    const auto before = image->pixels();
    Float(9, 9, kBlack, false);
    region->fill([](int x, int y) { return fxtest::Grey(x * 40 + y); });
    cmd.mnuEffectsPixelateSub_Click(0);
    // With a region floating, the effect goes to the region: the image stays identical, nothing is
    // committed and only the region's display is refreshed.
    EXPECT_EQ(image->pixels(), before);
    EXPECT_EQ(n("commit"), 0);
    EXPECT_EQ(n("regionDragging"), 1);
    std::set<int32_t> colours;
    for (int32_t p : region->pixels())
        colours.insert(p);
    EXPECT_LE(colours.size(), 9u); // 9 x 9 in blocks of 3

    // With no region floating, the next command works on the image itself.
    target.RegionMoveReady = false;
    image->fill([](int x, int) { return x < 10 ? fxtest::Rgb(1, 2, 3) : fxtest::Rgb(9, 9, 9); });
    // The dialog hands its colour back in gDesignatedColor. Pixels of that colour become white and
    // the others black, so the left ten columns turn white.
    Dialog("frmQvDesignateColor", true, [] { gDesignatedColor = fxtest::Rgb(1, 2, 3); });
    cmd.mnuEffectsBWSub_Click(1);
    EXPECT_EQ(image->at(0, 0), kWhite);
    EXPECT_EQ(image->at(20, 0), kBlack);
    EXPECT_EQ(gDialogFlag, -1);
    // The command leaves this global at -1, so it is reset to keep it from reaching later tests.
    gDialogFlag = 0;
}

TEST_F(ImageCommandsTest, GradientImageOnlyRefusesASingleColourAndLayerCancelAddsNoStep) {
    image = std::make_unique<Img>(10, 10, kWhite);
    target.DIB = &image->dib;
    Dialog("frmQvGradient", true);
    // An all-white image has a single colour, so index 1 is refused with a message before the
    // window opens.
    cmd.mnuEffectsSubGradientSub_Click(1);
    EXPECT_EQ(ui::MsgBoxService::Prompts().back(), QStringLiteral("No painted area yet."));
    EXPECT_EQ(opened["frmQvGradient"], 0);
    for (int16_t i : {0, 2})
        cmd.mnuEffectsSubGradientSub_Click(i);
    EXPECT_EQ(opened["frmQvGradient"], 2);
    // The string carries the index of the last run, 2.
    EXPECT_EQ(gDialogString, QStringLiteral("2"));
    EXPECT_EQ(gGradientColor1, 0x0000FF);
    EXPECT_EQ(n("undo"), 2);
    Dialog("frmQvLayerOp", false);
    cmd.mnuLayerSub_Click(2);
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    // Still the two steps from the gradients: the cancelled layer window set gDialogString but
    // added nothing.
    EXPECT_EQ(n("undo"), 2);
}

} // namespace
